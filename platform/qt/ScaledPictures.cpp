#include "ScaledPictures.h"

#include <QCoreApplication>
#include <QHash>
#include <QPaintEngine>
#include <QPainter>
#include <QRegion>

#include <list>

namespace {

struct Key {
    qint64 picture;
    qint64 mask;
    QSize size;
    bool operator==(const Key&) const = default;
};

size_t qHash(const Key& key, size_t seed = 0)
{
    return qHashMulti(seed, key.picture, key.mask, key.size.width(), key.size.height());
}

qint64 BytesOf(const QPixmap& pixmap)
{
    return static_cast<qint64>(pixmap.width()) * pixmap.height() * pixmap.depth() / 8;
}

// The scaled copies, the one painted last at the front of the list.
class ScaledCopies {
public:
    ScaledCopies()
    {
        // No pixmap may outlive the application's window system.
        qAddPostRoutine([] { Instance().Clear(); });
    }
    static ScaledCopies& Instance()
    {
        static ScaledCopies copies;
        return copies;
    }

    const QPixmap& Get(const QPixmap& picture, const QBitmap& mask, const QSize& size)
    {
        const Key key{picture.cacheKey(), mask.isNull() ? 0 : mask.cacheKey(), size};
        if (const auto found = m_index.find(key); found != m_index.end()) {
            m_order.splice(m_order.begin(), m_order, *found);
            return m_order.front().second;
        }
        QPixmap copy = picture;
        if (!mask.isNull())
            copy.setMask(mask);
        if (copy.size() != size)
            copy = copy.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        copy.setDevicePixelRatio(1);
        m_bytes += BytesOf(copy);
        ++m_made;
        m_order.emplace_front(key, std::move(copy));
        m_index.insert(key, m_order.begin());
        // The copy just made stays, whatever its size.
        while (m_bytes > kScaledPicturesMostBytes && m_order.size() > 1) {
            m_bytes -= BytesOf(m_order.back().second);
            m_index.remove(m_order.back().first);
            m_order.pop_back();
        }
        return m_order.front().second;
    }
    int Made() const { return m_made; }
    qint64 Bytes() const { return m_bytes; }
    void Clear()
    {
        m_index.clear();
        m_order.clear();
        m_bytes = 0;
    }

private:
    using Entry = std::pair<Key, QPixmap>;
    std::list<Entry> m_order;
    QHash<Key, std::list<Entry>::iterator> m_index;
    qint64 m_bytes = 0;
    int m_made = 0;
};

// Pixels copied as they are. The smoothing hint would send a picture with an
// alpha channel through the painter's general, slower path even unscaled.
class Unsmoothed {
public:
    explicit Unsmoothed(QPainter& painter)
        : m_painter(painter), m_smooth(painter.testRenderHint(QPainter::SmoothPixmapTransform))
    {
        m_painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    }
    ~Unsmoothed() { m_painter.setRenderHint(QPainter::SmoothPixmapTransform, m_smooth); }
    Unsmoothed(const Unsmoothed&) = delete;
    Unsmoothed& operator=(const Unsmoothed&) = delete;

private:
    QPainter& m_painter;
    bool m_smooth;
};

// Whether what the painter may paint is a paint event's region of several
// rectangles (as when many children of a window changed), no clip of the
// painter's own narrowing it.
bool PaintsManyRects(QPainter& painter)
{
    return !painter.hasClipping() && painter.paintEngine() && painter.paintEngine()->systemClip().rectCount() > 1;
}

// Calls draw once for each rectangle of that region within deviceArea
// (device pixels), clipped to it; else once, as the painter stands. Under
// one rectangle at a time the engine copies a picture's rows whole; under
// the whole region it would blend it span by span.
template <typename Draw>
void ForEachRectPainted(QPainter& painter, const QRect& deviceArea, Draw draw)
{
    if (!PaintsManyRects(painter)) {
        draw();
        return;
    }
    const QRegion parts = painter.paintEngine()->systemClip() & deviceArea;
    const QTransform toWorld = painter.deviceTransform().inverted();
    painter.save();
    for (const QRect& part : parts) {
        painter.setClipRect(toWorld.mapRect(QRectF(part)));
        draw();
    }
    painter.restore();
}

}

// A painter whose device transform only scales and moves, on a device of
// plain pixels: there a picture is drawn from a copy in device pixels. A
// printer gets the picture itself.
bool DrawsDevicePixels(QPainter& painter)
{
    const QPaintEngine* engine = painter.paintEngine();
    const QTransform& t = painter.deviceTransform();
    return engine && engine->type() == QPaintEngine::Raster && t.type() <= QTransform::TxScale && t.m11() > 0 &&
        t.m22() > 0;
}


QRect DevicePixels(const QTransform& deviceTransform, const QRectF& logical)
{
    const QPointF topLeft = deviceTransform.map(logical.topLeft());
    const QPointF bottomRight = deviceTransform.map(logical.bottomRight());
    return QRect(QPoint(qRound(topLeft.x()), qRound(topLeft.y())),
                 QPoint(qRound(bottomRight.x()) - 1, qRound(bottomRight.y()) - 1));
}

void DrawDevicePixels(QPainter& painter, const QPoint& at, const QPixmap& pixels, const QRect& source)
{
    painter.save();
    // What is left without a world transform maps to the device (its pixel
    // ratio, a widget's place); undone, the copy lands pixel for pixel.
    painter.resetTransform();
    painter.setTransform(QTransform::fromTranslate(at.x(), at.y()) * painter.deviceTransform().inverted());
    const Unsmoothed unsmoothed(painter);
    ForEachRectPainted(painter, QRect(at, source.size()),
                       [&] { painter.drawPixmap(QPointF(0, 0), pixels, QRectF(source)); });
    painter.restore();
}

void DrawPicture(QPainter& painter, const QRect& target, const QPixmap& picture, const QRect& source,
                 const QBitmap& mask)
{
    if (picture.isNull() || target.isEmpty() || source.isEmpty())
        return;
    if (!DrawsDevicePixels(painter)) {
        QPixmap masked = picture;
        if (!mask.isNull())
            masked.setMask(mask);
        painter.drawPixmap(target, masked, source);
        return;
    }
    // The whole picture as the target places it, in device pixels; the part
    // drawn is cut from it with the same rounding, so that parts drawn side
    // by side meet without a gap.
    const QTransform toDevice = painter.deviceTransform();
    const qreal scaleX = static_cast<qreal>(target.width()) / source.width();
    const qreal scaleY = static_cast<qreal>(target.height()) / source.height();
    const QRectF whole(target.left() - source.left() * scaleX, target.top() - source.top() * scaleY,
                       picture.width() * scaleX, picture.height() * scaleY);
    const QRect wholeDevice = DevicePixels(toDevice, whole);
    const QRect partDevice = DevicePixels(toDevice, QRectF(target)) & wholeDevice;
    if (partDevice.isEmpty())
        return;
    const QRect sourceDevice = partDevice.translated(-wholeDevice.topLeft());
    if (mask.isNull() && wholeDevice.size() == picture.size()) {
        // Unscaled, as at ratio 1: the picture itself, where the painter puts it.
        if (toDevice.type() <= QTransform::TxTranslate && !PaintsManyRects(painter)) {
            const Unsmoothed unsmoothed(painter);
            painter.drawPixmap(target.topLeft(), picture, source);
        } else {
            DrawDevicePixels(painter, partDevice.topLeft(), picture, sourceDevice);
        }
        return;
    }
    const QPixmap& copy = ScaledCopies::Instance().Get(picture, mask, wholeDevice.size());
    DrawDevicePixels(painter, partDevice.topLeft(), copy, sourceDevice);
}

void DrawPicture(QPainter& painter, const QPoint& at, const QPixmap& picture, const QBitmap& mask)
{
    DrawPicture(painter, QRect(at, picture.deviceIndependentSize().toSize()), picture, picture.rect(), mask);
}

void DrawPicture(QPainter& painter, const QPoint& at, const QPixmap& picture, const QRect& source,
                 const QBitmap& mask)
{
    DrawPicture(painter, QRect(at, source.size()), picture, source, mask);
}

void DrawPicture(QPainter& painter, const QRect& target, const QPixmap& picture)
{
    DrawPicture(painter, target, picture, picture.rect());
}

int PicturesScaled()
{
    return ScaledCopies::Instance().Made();
}

qint64 ScaledPictureBytes()
{
    return ScaledCopies::Instance().Bytes();
}
