// The tests that need the X window system itself, run on a private X
// server with no window manager (see tests/CMakeLists.txt). Run as
// "--own-selection TEXT", the program is instead another client that owns
// the X primary selection with TEXT until it is ended.
#include "TestFolders.h"
#include "WindowBehaviours.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>

#include <cstdio>
#include <cstring>

namespace {

int OwnSelection(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    QGuiApplication::clipboard()->setText(QString::fromUtf8(argv[2]), QClipboard::Selection);
    std::puts("owned");
    std::fflush(stdout);
    return app.exec();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--own-selection") == 0)
        return OwnSelection(argc, argv);
    // Static, so the folders also go when a test ends the process by exit().
    static TestFolders folders;
    QApplication app(argc, argv);
    InstallWindowBehaviours();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
