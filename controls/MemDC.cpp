#include "MemDC.h"

#include <QImage>
#include <QPaintDevice>
#include <QPaintEngine>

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

}

CMemDC::CMemDC(QPainter* target, const QRect* rect, bool copyBackground)
    : m_targetDC(target), m_offscreen(!IsPrinting(target))
{
    if (rect)
        m_paintRect = *rect;
    else if (target->hasClipping())
        m_paintRect = target->clipBoundingRect().toAlignedRect();
    else
        m_paintRect = QRect(0, 0, target->device()->width(), target->device()->height());

    if (!m_offscreen)
        return;

    const qreal ratio = target->device()->devicePixelRatioF();
    m_offscreenBitmap = QPixmap(m_paintRect.size() * ratio);
    m_offscreenBitmap.setDevicePixelRatio(ratio);
    std::optional<QPixmap> background;
    if (copyBackground) {
        // Device pixels of the rectangle, so that a transform on the target is honoured.
        const QRect deviceRect = target->transform().mapRect(m_paintRect);
        background = ReadBack(target->device(), deviceRect);
    }
    if (background) {
        m_offscreenBitmap = *background;
        m_offscreenBitmap.setDevicePixelRatio(ratio);
    } else if (copyBackground) {
        m_offscreenBitmap.fill(Qt::transparent);
    } else {
        m_offscreenBitmap.fill(target->background().color());
    }
    begin(&m_offscreenBitmap);
    setFont(target->font());
    setPen(target->pen());
    setBrush(target->brush());
    setBackground(target->background());
    translate(-m_paintRect.topLeft());   // same logical coordinates as the target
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
    m_targetDC->drawPixmap(m_paintRect.topLeft(), m_offscreenBitmap);
}
