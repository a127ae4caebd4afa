// Every window the view opens over the main window, as the window manager
// has it: its frame centred on the main window's frame, at pixel ratio 1
// and 1.5, and no taskbar or pager entry of its own, while the main window
// keeps its entry.
#include "x11/WindowManager.h"
#include "x11wm/ConnectedView.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTest>

#include <cstdlib>
#include <string>

namespace {

class OwnedWindows : public x11wm::ConnectedView {};

// The centres of two frames, as the framework takes them (right and bottom
// edges exclusive), lie within 2 device pixels of each other.
bool CentredOn(const QRect& frame, const QRect& owner)
{
    constexpr int kSlack = 2;
    // Midpoints doubled, to stay in whole pixels.
    const auto close = [](int twiceA, int twiceB) { return std::abs(twiceA - twiceB) <= 2 * kSlack; };
    return close(2 * frame.left() + frame.width(), 2 * owner.left() + owner.width())
           && close(2 * frame.top() + frame.height(), 2 * owner.top() + owner.height());
}

std::string Text(const QRect& r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.left()).arg(r.top()).arg(r.width()).arg(r.height()).toStdString();
}

// The window manager frames each window where the program asked for it;
// one that tells the frame only once it has framed the window has the
// window centred again then.
TEST_F(OwnedWindows, EachFrameIsCentredOnTheMainWindowsFrame)
{
    // Run scaled, the windows are at the scale asked for.
    if (const QByteArray scale = qgetenv("QT_SCALE_FACTOR"); !scale.isEmpty()) {
        ASSERT_DOUBLE_EQ(frame.devicePixelRatio(), scale.toDouble());
    }
    EachOwnedWindow([this](QWidget& window) {
        const auto centred = [&] { return CentredOn(x11::FrameOnScreen(&window), x11::FrameOnScreen(&frame)); };
        EXPECT_TRUE(viewtest::WaitFor(centred))
            << Text(x11::FrameOnScreen(&window)) << " on " << Text(x11::FrameOnScreen(&frame));
    });
}

// The same on a desktop that Qt scales by 1.5: the test runs again in a
// process of its own on the same display, under the same window manager.
TEST(OwnedWindowsScaled, EachFrameIsCentredOnTheMainWindowsFrameAtPixelRatioOneAndAHalf)
{
    QProcess scaled;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("1.5"));
    scaled.setProcessEnvironment(environment);
    scaled.setProcessChannelMode(QProcess::MergedChannels);
    scaled.start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--gtest_filter=OwnedWindows.EachFrameIsCentredOnTheMainWindowsFrame")});
    ASSERT_TRUE(scaled.waitForFinished(300000));
    const QString output = QString::fromUtf8(scaled.readAll());
    EXPECT_EQ(scaled.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test."))) << output.toStdString();
}

TEST_F(OwnedWindows, EachAsksForNoTaskbarOrPagerEntryAndTheMainWindowKeepsItsOwn)
{
    const QStringList skips = {QStringLiteral("_NET_WM_STATE_SKIP_TASKBAR"), QStringLiteral("_NET_WM_STATE_SKIP_PAGER")};
    EachOwnedWindow([&skips](QWidget& window) {
        const QStringList states = x11::NetWmStates(&window);
        for (const QString& skip : skips)
            EXPECT_TRUE(states.contains(skip)) << skip.toStdString() << " in " << states.join(", ").toStdString();
    });
    const QStringList mainStates = x11::NetWmStates(&frame);
    for (const QString& skip : skips)
        EXPECT_FALSE(mainStates.contains(skip)) << skip.toStdString();
}

} // namespace
