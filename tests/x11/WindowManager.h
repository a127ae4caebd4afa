// A window manager on the tests' private X server, and what a person does
// through it: minimise a window with its frame's button or a taskbar, bring
// it back, see which window it made active. openbox stands for the desktop
// every user has; xdotool and xprop speak to it as a taskbar would.
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QWidget>

namespace x11 {

// Runs a command-line X client to its end and returns what it printed.
inline QString Run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(10000))
        return {};
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

inline QString WindowId(const QWidget* window)
{
    return QString::number(window->window()->winId());
}

// The window manager's own answer: the window its WM_STATE says is iconic.
inline bool IsIconic(const QWidget* window)
{
    return Run(QStringLiteral("xprop"), {QStringLiteral("-id"), WindowId(window), QStringLiteral("WM_STATE")})
        .contains(QStringLiteral("Iconic"));
}

// The window the window manager made active (0 when none).
inline unsigned long ActiveWindow()
{
    return Run(QStringLiteral("xdotool"), {QStringLiteral("getactivewindow")}).toULong();
}

inline bool IsActiveForTheWindowManager(const QWidget* window)
{
    return ActiveWindow() == window->window()->winId();
}

// A taskbar's or the frame button's minimise: a request to the window
// manager, not to the program. Returns once the window manager has done it.
inline bool Minimise(const QWidget* window)
{
    Run(QStringLiteral("xdotool"), {QStringLiteral("windowminimize"), WindowId(window)});
    return QTest::qWaitFor([window] { return IsIconic(window) && window->window()->isMinimized(); }, 5000);
}

// A taskbar's click on an iconic window: the window manager restores it and
// makes it active.
inline bool Restore(const QWidget* window)
{
    Run(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), WindowId(window)});
    return QTest::qWaitFor(
        [window] { return !IsIconic(window) && !window->window()->isMinimized() && window->window()->isVisible(); },
        5000);
}

// The window manager, started on the display before the tests and ended
// with them.
class WindowManager {
public:
    bool Start()
    {
        m_process.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
        if (!m_process.waitForStarted(10000))
            return false;
        // It manages the screen once it has named itself on the root window.
        return QTest::qWaitFor(
            [] {
                return Run(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")})
                    .contains(QStringLiteral("window id"));
            },
            10000);
    }
    ~WindowManager()
    {
        m_process.terminate();
        if (!m_process.waitForFinished(5000))
            m_process.kill();
        m_process.waitForFinished();
    }

private:
    QProcess m_process;
};

} // namespace x11
