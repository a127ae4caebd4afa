#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

int main(int argc, char** argv)
{
    // Settings of the program under test go to a fresh folder, never the user's.
    if (!std::getenv("XDG_CONFIG_HOME")) {
        std::string dir = (std::filesystem::temp_directory_path() / "rvt-test-XXXXXX").string();
        if (mkdtemp(dir.data()))
            setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
