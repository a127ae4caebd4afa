#include <gtest/gtest.h>

#include <QApplication>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

int main(int argc, char** argv)
{
    // The widgets run without a display unless the caller asks for one.
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    if (!std::getenv("XDG_CONFIG_HOME")) {
        std::string dir = (std::filesystem::temp_directory_path() / "rvt-test-XXXXXX").string();
        if (mkdtemp(dir.data()))
            setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
    }
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
