// A picture on a scaled device: it and its parts cover exactly the device
// pixels of their rectangle, wherever a fractional place puts its edges, and
// of a paint's region of several rectangles; the scaled copies kept stay
// within their bound.
#include "ScaledPictures.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QRegion>
#include <QWidget>

namespace {

constexpr QRgb kBackground = 0xFF000000;
constexpr QRgb kTop = 0xFFFF0000;
constexpr QRgb kBottom = 0xFF0000FF;

// A picture of two flat halves, top and bottom.
QPixmap TwoHalves(const QSize& size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(kBottom);
    for (int y = 0; y < size.height() / 2; ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, kTop);
    return QPixmap::fromImage(image);
}

TEST(ScaledPictures, APictureDrawnInPartsCoversExactlyTheDevicePixelsOfItsRectangle)
{
    const QPixmap picture = TwoHalves(QSize(30, 40));
    const struct {
        qreal ratio;
        QPointF place;   // the painter's origin, as a widget's place in its window
    } cases[] = {
        {1.0, {3, 5}},       {1.25, {117 * 3, 2}}, {1.25, {117 * 4, 7}}, {1.5, {3, 3}},
        {1.75, {117, 1}},    {2.0, {5, 5}},        {3.0, {7, 2}},
    };
    for (const auto& c : cases) {
        QImage device(QSize(800, 100) * c.ratio, QImage::Format_RGB32);
        device.setDevicePixelRatio(c.ratio);
        device.fill(kBackground);
        QPainter painter(&device);
        painter.translate(c.place);
        // The bottom part, then the top part, as a slider splits its channel.
        DrawPicture(painter, QPoint(0, 17), picture, QRect(0, 17, 30, 23));
        DrawPicture(painter, QPoint(0, 0), picture, QRect(0, 0, 30, 17));
        const QRect covered = DevicePixels(painter.deviceTransform(), QRectF(0, 0, 30, 40));
        painter.end();
        // The parts meet without a gap and end where the rectangle ends.
        const std::string where = "ratio " + std::to_string(c.ratio) + " at " + std::to_string(c.place.x());
        for (int y = covered.top() - 1; y <= covered.bottom() + 1; ++y) {
            for (int x = covered.left() - 1; x <= covered.right() + 1; ++x) {
                const bool inside = covered.contains(x, y);
                ASSERT_EQ(device.pixel(x, y) == kBackground, !inside) << where << ", pixel " << x << "," << y;
            }
        }
        // Each part shows its own part of the picture.
        EXPECT_EQ(device.pixel(covered.center().x(), covered.top()), kTop) << where;
        EXPECT_EQ(device.pixel(covered.center().x(), covered.bottom()), kBottom) << where;
    }
}

TEST(ScaledPictures, TheCopiesKeptStayWithinTheirBoundHoweverManyPicturesAreDrawn)
{
    QImage device(QSize(1000, 1000) * 2, QImage::Format_RGB32);
    device.setDevicePixelRatio(2);
    QPainter painter(&device);
    const qint64 eachScaled = 4LL * 2000 * 2000;
    for (int i = 0; i < 2 * kScaledPicturesMostBytes / eachScaled + 1; ++i) {
        QPixmap picture(1000, 1000);
        picture.fill(QColor::fromHsv(i * 7 % 360, 200, 200));
        DrawPicture(painter, QPoint(0, 0), picture);
        EXPECT_LE(ScaledPictureBytes(), kScaledPicturesMostBytes) << i;
    }
    EXPECT_GE(ScaledPictureBytes(), eachScaled);
}

// A window whose paint is its picture, as a page's background.
class PictureWindow : public QWidget {
public:
    explicit PictureWindow(const QPixmap& picture) : m_picture(picture) { resize(picture.size()); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        DrawPicture(painter, QPoint(0, 0), m_picture);
    }

private:
    QPixmap m_picture;
};

TEST(ScaledPictures, APicturePaintedUnderARegionOfSeveralRectanglesFillsExactlyThem)
{
    // Every pixel its own colour, so that a part out of place shows.
    QImage pattern(120, 80, QImage::Format_RGB32);
    for (int y = 0; y < pattern.height(); ++y)
        for (int x = 0; x < pattern.width(); ++x)
            pattern.setPixel(x, y, qRgb(x * 2, y * 3, (x * 7 + y * 5) % 256));
    PictureWindow window(QPixmap::fromImage(pattern));
    // As the children of a window that changed leave it to be painted.
    const QRegion region = QRegion(5, 5, 20, 30) + QRegion(40, 10, 30, 12) + QRegion(60, 50, 45, 25);
    for (const qreal ratio : {1.0, 1.25, 1.5, 2.0, 3.0}) {
        SCOPED_TRACE(ratio);
        const auto painted = [&](const QRegion& area) {
            QImage device(window.size() * ratio, QImage::Format_RGB32);
            device.setDevicePixelRatio(ratio);
            device.fill(kBackground);
            window.render(&device, area.boundingRect().topLeft(), area);
            return device;
        };
        const QImage whole = painted(QRegion(window.rect()));
        const QImage parts = painted(region);
        QRegion covered;
        for (const QRect& r : region)
            covered += DevicePixels(QTransform::fromScale(ratio, ratio), QRectF(r));
        for (int y = 0; y < parts.height(); ++y) {
            for (int x = 0; x < parts.width(); ++x) {
                const QRgb expected = covered.contains(QPoint(x, y)) ? whole.pixel(x, y) : kBackground;
                ASSERT_EQ(parts.pixel(x, y), expected) << "pixel " << x << "," << y;
            }
        }
    }
}

} // namespace
