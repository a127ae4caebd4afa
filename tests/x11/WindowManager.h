// A window manager on the tests' private X server, and what a person does
// through it: minimise a window with its frame's button or a taskbar, bring
// it back, close it, see which window it made active, where it framed a
// window and which states it gave it. openbox stands for the desktop every
// user has; xdotool, wmctrl and xprop speak to it as a taskbar would.
#pragma once

#include "x11/X11TestSupport.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QList>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <memory>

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

// The window manager shows the window as a window on the screen.
inline bool IsShownNormal(const QWidget* window)
{
    return Run(QStringLiteral("xprop"), {QStringLiteral("-id"), WindowId(window), QStringLiteral("WM_STATE")})
        .contains(QStringLiteral("Normal"));
}

// The window a window is transient for, as the window manager reads it (0 when none).
inline unsigned long TransientFor(const QWidget* window)
{
    const QString hint =
        Run(QStringLiteral("xprop"), {QStringLiteral("-id"), WindowId(window), QStringLiteral("WM_TRANSIENT_FOR")});
    return hint.section(QLatin1Char('#'), 1).trimmed().toULong(nullptr, 16);
}

// A window's outer rectangle as the window manager has framed it, in the
// screen's device pixels: where the window is (xwininfo), grown by the
// frame the manager reports round it (_NET_FRAME_EXTENTS; none without one).
inline QRect FrameOnScreen(const QWidget* window)
{
    const QString info = Run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), WindowId(window)});
    const auto value = [&info](const QString& label) {
        const int at = info.indexOf(label);
        return at < 0 ? 0 : info.mid(at + label.size()).section(QLatin1Char('\n'), 0, 0).trimmed().toInt();
    };
    const QRect client(value(QStringLiteral("Absolute upper-left X:")), value(QStringLiteral("Absolute upper-left Y:")),
                       value(QStringLiteral("Width:")), value(QStringLiteral("Height:")));
    // left, right, top, bottom
    const QStringList extents =
        Run(QStringLiteral("xprop"), {QStringLiteral("-id"), WindowId(window), QStringLiteral("_NET_FRAME_EXTENTS")})
            .section(QLatin1Char('='), 1)
            .split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (extents.size() != 4)
        return client;
    return client.adjusted(-extents[0].trimmed().toInt(), -extents[2].trimmed().toInt(), extents[1].trimmed().toInt(),
                           extents[3].trimmed().toInt());
}

// The states the window asks the window manager for, or it gave the window
// (_NET_WM_STATE).
inline QStringList NetWmStates(const QWidget* window)
{
    QStringList states;
    for (const QString& state :
         Run(QStringLiteral("xprop"), {QStringLiteral("-id"), WindowId(window), QStringLiteral("_NET_WM_STATE")})
             .section(QLatin1Char('='), 1)
             .split(QLatin1Char(','), Qt::SkipEmptyParts))
        states << state.trimmed();
    return states;
}

// The managed windows from the bottom of the stack to its top.
inline QList<unsigned long> StackingOrder()
{
    const QString list = Run(QStringLiteral("xprop"),
                             {QStringLiteral("-root"), QStringLiteral("_NET_CLIENT_LIST_STACKING")});
    QList<unsigned long> windows;
    for (const QString& id : list.section(QLatin1Char('#'), 1).split(QLatin1Char(','), Qt::SkipEmptyParts))
        windows << id.trimmed().toULong(nullptr, 16);
    return windows;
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

// The window has the focus for the program and for the window manager alike.
inline bool IsActive(const QWidget* window)
{
    return x11test::HasFocus(window) && IsActiveForTheWindowManager(window);
}

inline bool WaitForActive(const QWidget* window)
{
    return viewtest::WaitFor([window] { return IsActive(window); });
}

// A taskbar's or the frame button's minimise: a request to the window
// manager, not to the program. Returns once the window manager has done it.
// An activation still on its way to the window manager (a window just
// shown hands it to the modal one it is blocked by) gives the window back
// at once; the minimise is then asked for again, as a user would.
inline bool Minimise(const QWidget* window)
{
    // Asked again in short turns: a window the manager has not taken over
    // yet ignores the request, and a self-closing box leaves no time for a
    // long one. Asked of an iconic window, it changes nothing.
    constexpr int kTurnMs = 500;
    for (int waited = 0; waited < viewtest::kPatienceMs; waited += kTurnMs) {
        Run(QStringLiteral("xdotool"), {QStringLiteral("windowminimize"), WindowId(window)});
        if (QTest::qWaitFor([window] { return IsIconic(window) && window->window()->isMinimized(); }, kTurnMs))
            return true;
    }
    return false;
}

// A taskbar's click on an iconic window: the window manager restores it and
// makes it active.
inline bool Restore(const QWidget* window)
{
    Run(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), WindowId(window)});
    return viewtest::WaitFor(
        [window] { return !IsIconic(window) && !window->window()->isMinimized() && window->window()->isVisible(); });
}

// A taskbar's close (or the frame's close button, Alt+F4): a request to the
// window manager, which asks the program to close the window.
inline void CloseFromTheTaskbar(const QWidget* window)
{
    Run(QStringLiteral("wmctrl"), {QStringLiteral("-i"), QStringLiteral("-c"), WindowId(window)});
}

// A window manager has named itself on the root window: it manages the screen.
inline bool WindowManagerRuns()
{
    return Run(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")})
        .contains(QStringLiteral("window id"));
}

// The window manager, started on the display before the tests and ended
// with them. A test program that another one runs on its display (at
// another pixel ratio) uses the one that runs there.
class WindowManager {
public:
    bool Start()
    {
        if (WindowManagerRuns())
            return true;
        m_process.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
        if (!m_process.waitForStarted(10000))
            return false;
        s_pid = m_process.processId();
        return QTest::qWaitFor(WindowManagerRuns, 10000);
    }
    // The manager this process started; 0 when it uses one that ran already.
    static qint64 Pid() { return s_pid; }
    ~WindowManager()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.terminate();
        if (!m_process.waitForFinished(5000))
            m_process.kill();
        m_process.waitForFinished();
    }

private:
    QProcess m_process;
    static inline qint64 s_pid = 0;
};

// The window manager stopped while this lives, as a manager on a busy
// machine falls behind the program: what the program does meanwhile waits
// for it, and it goes through all of it at once when it goes on.
class WindowManagerBehind {
public:
    WindowManagerBehind() : m_pid(WindowManager::Pid())
    {
        if (m_pid)
            ::kill(static_cast<pid_t>(m_pid), SIGSTOP);
    }
    ~WindowManagerBehind()
    {
        if (m_pid)
            ::kill(static_cast<pid_t>(m_pid), SIGCONT);
    }
    WindowManagerBehind(const WindowManagerBehind&) = delete;
    WindowManagerBehind& operator=(const WindowManagerBehind&) = delete;
    bool Stopped() const { return m_pid != 0; }

private:
    qint64 m_pid;
};

// The restacks the window manager reports while this lives: it lists the
// stacking anew on the root window (_NET_CLIENT_LIST_STACKING) at each one,
// also at one that leaves the order as it was. The program hears of every
// change of the root window's properties.
class Restacks : public QAbstractNativeEventFilter {
public:
    Restacks()
    {
        auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        if (xcb_connection_t* connection = x11 ? x11->connection() : nullptr) {
            static constexpr char kName[] = "_NET_CLIENT_LIST_STACKING";
            const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
                xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, std::strlen(kName), kName), nullptr),
                &std::free);
            m_stacking = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
        }
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~Restacks() override { QCoreApplication::instance()->removeNativeEventFilter(this); }
    Restacks(const Restacks&) = delete;
    Restacks& operator=(const Restacks&) = delete;

    int Count() const { return m_count; }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        constexpr uint8_t kSentBit = 0x80;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if (eventType == "xcb_generic_event_t" && (event->response_type & ~kSentBit) == XCB_PROPERTY_NOTIFY
            && reinterpret_cast<const xcb_property_notify_event_t*>(event)->atom == m_stacking)
            ++m_count;
        return false;
    }

private:
    xcb_atom_t m_stacking = XCB_ATOM_NONE;
    int m_count = 0;
};

} // namespace x11
