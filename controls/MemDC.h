// Off-screen painting for one paint: draw on the memory surface with the
// target's coordinates, and the result reaches the target in a single copy.
// On a printer (or PDF page) drawing goes straight to the target.
#pragma once

#include <QPainter>
#include <QPixmap>
#include <QRect>

class CMemDC : public QPainter {
public:
    // target must be an active painter. rect (in the target's logical
    // coordinates) defaults to the target's clip box: in a paint event the
    // area being painted, else the whole device. Drawing lands as it would on
    // the target, whatever scaling the target's painter has.
    // With copyBackground the target's current pixels under rect are taken
    // over when they can be read from the device (an image or pixmap); else
    // the surface starts filled with the target's background colour. Of the
    // target's drawing state only the mapping and the render hints are taken
    // over.
    explicit CMemDC(QPainter* target, const QRect* rect = nullptr, bool copyBackground = false);
    ~CMemDC();

    CMemDC(const CMemDC&) = delete;
    CMemDC& operator=(const CMemDC&) = delete;

    // Copies the surface to the target now; the destructor then copies nothing.
    void CopyToTarget();

    // The object is itself the surface drawn on. Over a printer it is the
    // target's own painter instead: a device takes one active painter only.
    QPainter* operator->() { return &Painter(); }
    operator CMemDC*() { return this; }
    QPainter& Painter() { return m_offscreen ? *this : *m_targetDC; }

    bool IsOffscreen() const { return m_offscreen; }
    const QRect& PaintRect() const { return m_paintRect; }

private:
    QPainter* m_targetDC;
    QRect m_paintRect;
    QRect m_surfaceRect;   // the device pixels m_paintRect covers on the target
    bool m_offscreen;
    bool m_copied = false;
    QPixmap m_offscreenBitmap;
};
