// The tests that need the X window system itself, run on a private X
// server (see tests/CMakeLists.txt): x11_tests with no window manager,
// x11_wm_tests under one, started here before the tests. Run as
// "--own-selection TEXT", the program is instead another client that owns
// the X primary selection with TEXT until it is ended.
#include "TestFolders.h"
#include "WindowBehaviours.h"
#ifdef X11_WINDOW_MANAGER
#include "x11/WindowManager.h"
#endif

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
#ifdef X11_WINDOW_MANAGER
    x11::WindowManager windowManager;
    if (!windowManager.Start()) {
        std::fputs("x11_wm_tests: the window manager did not start\n", stderr);
        return 1;
    }
#endif
    return RUN_ALL_TESTS();
}
