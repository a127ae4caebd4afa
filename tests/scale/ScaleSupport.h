// What the scale tests share: one offscreen screen per pixel ratio a
// desktop's scaling gives the program (integer and fractional), a window
// shown on the screen of a ratio, a picture of a window at a ratio held
// against the same window at ratio 1 scaled, and a press at a device pixel
// of a scaled screen, delivered as the window system delivers it.
//
// The screens are Qt's own scaled screens (QT_SCREEN_SCALE_FACTORS, set by
// the tests' main): a window on one gets its pixel ratio, its backing store
// in device pixels, its painters' mapping and its mouse positions from Qt's
// high-DPI scaling, as on an X11 desktop run with QT_SCALE_FACTOR or
// QT_SCREEN_SCALE_FACTORS.
#pragma once

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace scaletest {

// The pixel ratios of the table: ratio 1 first, the one every other is held against.
inline constexpr std::array kRatios = {1.0, 1.25, 1.5, 1.75, 2.0, 3.0};

// Each screen has room for the main window; they lie apart, so that no
// window's logical place falls on another screen.
inline constexpr int kScreenWidth = 2000;
inline constexpr int kScreenHeight = 1200;
inline constexpr int kScreenSpacing = 10000;

struct ScreenPlace {
    std::string name;
    QRect native;
};

inline ScreenPlace PlaceOf(qreal ratio)
{
    const auto index = std::ranges::find(kRatios, ratio) - kRatios.begin();
    return {"ratio" + std::to_string(std::lround(ratio * 100)),
            QRect(static_cast<int>(index) * kScreenSpacing, 0, static_cast<int>(kScreenWidth * ratio),
                  static_cast<int>(kScreenHeight * ratio))};
}

inline QScreen* ScreenOf(qreal ratio)
{
    const QString name = QString::fromStdString(PlaceOf(ratio).name);
    for (QScreen* screen : QGuiApplication::screens())
        if (screen->name() == name)
            return screen;
    return nullptr;
}

// Shows a top-level window on the screen of ratio and waits until it is
// there, at that ratio, and painted.
inline void ShowAt(QWidget& window, qreal ratio)
{
    QScreen* screen = ScreenOf(ratio);
    ASSERT_NE(screen, nullptr) << "no screen of ratio " << ratio;
    window.setScreen(screen);
    window.move(screen->geometry().topLeft() + QPoint(20, 20));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_EQ(window.screen(), screen) << "the window left its screen";
    ASSERT_EQ(window.devicePixelRatio(), ratio);
}

// What a window shows, in device pixels.
inline QImage Picture(QWidget& widget)
{
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// How far a picture at some ratio is from the same at ratio 1: the picture is
// brought to the logical size, smoothly, and the mean colour of every block
// of logical pixels (overlapping by half) is held against the other's.
// Antialiasing and the hinting of texts move a block's mean a little; a part
// that is clipped, drawn twice, shifted or missing moves it a lot.
struct Difference {
    int worst = 0;   // the largest difference of a block's mean in one channel, 0..255
    QRect block;     // where, in logical pixels
};

inline constexpr int kBlock = 8;

inline Difference Compare(const QImage& atOne, const QImage& atRatio)
{
    const QImage a = atOne.convertToFormat(QImage::Format_RGB32);
    const QImage b = atRatio.scaled(a.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                         .convertToFormat(QImage::Format_RGB32);
    // Sums of the difference per channel over every rectangle from the origin.
    const int w = a.width(), h = a.height();
    std::vector<std::array<long, 3>> sums(static_cast<size_t>((w + 1) * (h + 1)));
    const auto at = [&](int x, int y) -> std::array<long, 3>& { return sums[static_cast<size_t>(y * (w + 1) + x)]; };
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            const std::array<int, 3> d = {qRed(p) - qRed(q), qGreen(p) - qGreen(q), qBlue(p) - qBlue(q)};
            for (size_t c = 0; c < 3; ++c)
                at(x + 1, y + 1)[c] = d[c] + at(x, y + 1)[c] + at(x + 1, y)[c] - at(x, y)[c];
        }
    }
    Difference worst;
    for (int top = 0; top + kBlock <= h; top += kBlock / 2) {
        for (int left = 0; left + kBlock <= w; left += kBlock / 2) {
            for (size_t c = 0; c < 3; ++c) {
                const long sum = at(left + kBlock, top + kBlock)[c] - at(left, top + kBlock)[c] -
                                 at(left + kBlock, top)[c] + at(left, top)[c];
                const int mean = static_cast<int>(std::labs(sum) / (kBlock * kBlock));
                if (mean > worst.worst)
                    worst = {mean, QRect(left, top, kBlock, kBlock)};
            }
        }
    }
    return worst;
}

// A mouse event at a point given in the widget's logical coordinates,
// delivered through the widget's window as the window system delivers one:
// Qt takes it from device pixels, picks the widget under it and hands it on
// with the logical position it falls at.
inline void MouseAt(QWidget* widget, const QPointF& at, QEvent::Type type, Qt::MouseButton button,
                    Qt::MouseButtons buttons)
{
    QWindow* window = widget->window()->windowHandle();
    const QPointF local = widget->mapTo(widget->window(), at);
    const QPointF global = widget->mapToGlobal(at);
    qt_handleMouseEvent(window, local, global, buttons, button, type, {}, ++QTest::lastMouseTimestamp);
}

// A press and its release without a move.
inline void ClickAt(QWidget* widget, const QPointF& at)
{
    QTest::lastMouseTimestamp += QTest::mouseDoubleClickInterval;
    MouseAt(widget, at, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton);
    MouseAt(widget, at, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton);
    QTest::lastMouseTimestamp += QTest::mouseDoubleClickInterval;
    QCoreApplication::processEvents();
}

} // namespace scaletest
