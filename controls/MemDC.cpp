#include "MemDC.h"

#include "ScaledPictures.h"

#include <QImage>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QRegion>

#include <optional>

namespace {

// A printer, or a PDF page (what printing writes on Linux).
bool IsPrinting(QPainter* painter)
{
    return painter->device()->devType() == QInternal::Printer
        || (painter->paintEngine() && painter->paintEngine()->type() == QPaintEngine::Pdf);
}

// The device's pixels under rect, when the device keeps them readable.
std::optional<QPixmap> ReadBack(QPaintDevice* device, const QRect& rect)
{
    switch (device->devType()) {
    case QInternal::Image:
        return QPixmap::fromImage(static_cast<QImage*>(device)->copy(rect));
    case QInternal::Pixmap:
        return static_cast<QPixmap*>(device)->copy(rect);
    default:
        return std::nullopt;   // a window: Qt composes it from the parent
    }
}

// The target's clip box in its logical coordinates: the area its paint event
// paints (the engine's system clip), within the painter's own clip.
QRect ClipBox(QPainter* target)
{
    const QPaintEngine* engine = target->paintEngine();
    const QRegion painting = engine ? engine->systemClip() : QRegion();
    QPaintDevice* device = target->device();
    QRectF box = painting.isEmpty()
        ? target->combinedTransform().inverted().mapRect(QRectF(0, 0, device->width(), device->height()))
        : target->deviceTransform().inverted().mapRect(QRectF(painting.boundingRect()));
    if (target->hasClipping())
        box &= target->clipBoundingRect();
    return box.toAlignedRect();
}

}

CMemDC::CMemDC(QPainter* target, const QRect* rect, bool copyBackground)
    : m_targetDC(target), m_offscreen(!IsPrinting(target))
{
    m_paintRect = rect ? *rect : ClipBox(target);

    if (!m_offscreen)
        return;

    // The surface has the target's resolution: it covers the device pixels Qt
    // gives the rectangle on the target (its pixel ratio and place included),
    // and takes the target's mapping over. Pictures drawn on it round their
    // edges alike (ScaledPictures.h), so they cover the same pixels.
    const QTransform mapping = target->deviceTransform();
    m_surfaceRect = DevicePixels(mapping, QRectF(m_paintRect));
    std::optional<QPixmap> background;
    if (copyBackground)
        background = ReadBack(target->device(), m_surfaceRect);
    if (background) {
        m_offscreenBitmap = *background;
        m_offscreenBitmap.setDevicePixelRatio(1);
    } else {
        m_offscreenBitmap = QPixmap(m_surfaceRect.size());
        m_offscreenBitmap.fill(copyBackground ? QColor(Qt::transparent) : target->background().color());
    }
    // A fresh surface: only the mapping and the render hints (how pictures
    // are scaled) are the target's; the caller chooses its own font, pen and
    // brush.
    begin(&m_offscreenBitmap);
    setTransform(mapping * QTransform::fromTranslate(-m_surfaceRect.left(), -m_surfaceRect.top()));
    setRenderHints(renderHints(), false);
    setRenderHints(target->renderHints());
}

CMemDC::~CMemDC()
{
    CopyToTarget();
}

void CMemDC::CopyToTarget()
{
    if (!m_offscreen || m_copied)
        return;
    m_copied = true;
    end();
    // Pixel for pixel: the surface already carries the target's mapping.
    DrawDevicePixels(*m_targetDC, m_surfaceRect.topLeft(), m_offscreenBitmap, m_offscreenBitmap.rect());
}
