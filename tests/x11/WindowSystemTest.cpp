// The window system the program chooses on a Wayland session, the program
// itself started as a desktop starts it: beside this test's X server runs a
// Wayland compositor of its own (weston, without a screen), and the program
// is told the session is Wayland's. Where its window goes is read from the
// X server (a shown window of its process) and from the Wayland client's
// own trace of what it asks the compositor (WAYLAND_DEBUG).
#include "x11/WindowManager.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString kSocket = QStringLiteral("rvt-test-wayland");

// A Wayland compositor without a screen, on a socket of its own in a
// runtime folder of its own.
class Compositor {
public:
    Compositor() : m_runtime(QDir::temp().filePath(QStringLiteral("wayland-XXXXXX")))
    {
        // The compositor refuses a runtime folder others may read.
        QFile::setPermissions(m_runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
        m_process.setProcessEnvironment(env);
        m_process.start(QStringLiteral("weston"), {QStringLiteral("--backend=headless-backend.so"),
                                                   QStringLiteral("--socket=") + kSocket,
                                                   QStringLiteral("--idle-time=0")});
        m_started = m_process.waitForStarted(10000)
                    && QTest::qWaitFor([this] { return QFileInfo::exists(m_runtime.filePath(kSocket)); }, 10000);
    }
    ~Compositor()
    {
        m_process.terminate();
        if (!m_process.waitForFinished(5000))
            m_process.kill();
        m_process.waitForFinished();
    }
    bool Started() const { return m_started; }
    QString RuntimeFolder() const { return m_runtime.path(); }

private:
    QTemporaryDir m_runtime;
    QProcess m_process;
    bool m_started = false;
};

enum class Shown { OnX11, OnWayland, Nowhere };

// Starts the program in env and tells where its window showed first.
Shown WhereTheWindowShows(const QProcessEnvironment& env)
{
    QProcess program;
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(RVT_PROGRAM), {});
    if (!program.waitForStarted(10000))
        return Shown::Nowhere;
    const QString pid = QString::number(program.processId());
    QString trace;
    Shown shown = Shown::Nowhere;
    (void)QTest::qWaitFor(
        [&] {
            trace += QString::fromLocal8Bit(program.readAllStandardError());
            if (trace.contains(QStringLiteral(".get_toplevel(")))
                shown = Shown::OnWayland;
            else if (!x11::Run(QStringLiteral("xdotool"),
                               {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"), pid})
                          .isEmpty())
                shown = Shown::OnX11;
            return shown != Shown::Nowhere;
        },
        30000);
    program.kill();
    program.waitForFinished();
    return shown;
}

// On a Wayland session the program shows its window on the X server the
// desktop provides; with Wayland alone, on Wayland; and a platform the user
// chose is kept. The test runner's own platform is no user's choice.
TEST(WaylandSession, TheProgramShowsItsWindowOnTheXServerWhenOneIsThereAndKeepsTheUsersPlatform)
{
    Compositor compositor;
    ASSERT_TRUE(compositor.Started());
    struct Session {
        const char* name;
        bool xServer;
        const char* userPlatform;   // null: none set
        Shown expected;
    };
    const Session sessions[] = {
        {"Wayland with an X server", true, nullptr, Shown::OnX11},
        {"Wayland alone", false, nullptr, Shown::OnWayland},
        {"Wayland with an X server, the user's platform Wayland", true, "wayland", Shown::OnWayland},
    };
    for (const Session& s : sessions) {
        SCOPED_TRACE(s.name);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        if (s.userPlatform)
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QString::fromLatin1(s.userPlatform));
        if (!s.xServer)
            env.remove(QStringLiteral("DISPLAY"));
        env.insert(QStringLiteral("XDG_SESSION_TYPE"), QStringLiteral("wayland"));
        env.insert(QStringLiteral("WAYLAND_DISPLAY"), kSocket);
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), compositor.RuntimeFolder());
        env.insert(QStringLiteral("WAYLAND_DEBUG"), QStringLiteral("client"));
        EXPECT_EQ(WhereTheWindowShows(env), s.expected);
    }
}

} // namespace
