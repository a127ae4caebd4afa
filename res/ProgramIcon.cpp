#include "ProgramIcon.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {
// All coordinates below are on a 64 x 64 grid, scaled to the size asked for.
constexpr double kGrid = 64.0;
constexpr double kCornerRadius = 12.0;
constexpr int kIconSizes[] = {16, 24, 32, 48, 64, 128, 256};
}

QImage DrawProgramIcon(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / kGrid, size / kGrid);

    QLinearGradient back(0, 0, 0, kGrid);
    back.setColorAt(0, QColor(0x2A, 0x3C, 0x66));
    back.setColorAt(1, QColor(0x10, 0x17, 0x2B));
    p.setPen(Qt::NoPen);
    p.setBrush(back);
    p.drawRoundedRect(QRectF(2, 2, kGrid - 4, kGrid - 4), kCornerRadius, kCornerRadius);

    // A few grid lines, as on the program's response graph.
    p.setPen(QPen(QColor(255, 255, 255, 45), 1.0));
    for (double x : {16.0, 32.0, 48.0})
        p.drawLine(QPointF(x, 10), QPointF(x, 54));
    for (double y : {22.0, 32.0, 42.0})
        p.drawLine(QPointF(8, y), QPointF(56, y));

    // A boost, a cut and a roll-off: what an equaliser curve looks like.
    QPainterPath curve(QPointF(8, 36));
    curve.cubicTo(QPointF(14, 36), QPointF(16, 18), QPointF(22, 18));
    curve.cubicTo(QPointF(28, 18), QPointF(29, 32), QPointF(33, 32));
    curve.cubicTo(QPointF(38, 32), QPointF(39, 42), QPointF(44, 42));
    curve.cubicTo(QPointF(49, 42), QPointF(50, 28), QPointF(56, 28));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0x4F, 0xD1, 0xFF), 3.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(curve);

    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xFF, 0xB3, 0x3B));
    p.drawEllipse(QPointF(22, 18), 4, 4);
    return image;
}

QIcon ProgramIcon()
{
    QIcon icon;
    for (int size : kIconSizes)
        icon.addPixmap(QPixmap::fromImage(DrawProgramIcon(size)));
    return icon;
}
