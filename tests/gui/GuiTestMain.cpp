#include "TestFolders.h"
#include "WindowBehaviours.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <cstdlib>

int main(int argc, char** argv)
{
    // Static, so the folders also go when a test ends the process by exit(),
    // and only after the application has written its settings.
    static TestFolders folders;
    // The widgets run without a display unless the caller asks for one.
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    InstallWindowBehaviours();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
