// The program's pictures on a scaled screen. A picture has the pixels of a
// 96-DPI screen and is drawn at its logical size; at any other pixel ratio it
// is scaled smoothly once to the device pixels it covers, and that copy is
// kept for the next paint. Its edges fall on the device pixels Qt gives a
// widget of the same logical rectangle, so that a picture, an off-screen
// surface and the widget they fill cover the same pixels at any ratio.
//
// Window thread only.
#pragma once

#include <QBitmap>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QTransform>

class QPainter;

// The device pixels a logical rectangle covers under a painter's device
// transform (scale and translation): each edge rounded to the nearest pixel
// boundary, as Qt rounds a widget's area on a scaled screen.
QRect DevicePixels(const QTransform& deviceTransform, const QRectF& logical);

// Copies source of a picture of device pixels unscaled to the painter's
// device, its top-left corner at the device pixel at.
void DrawDevicePixels(QPainter& painter, const QPoint& at, const QPixmap& pixels, const QRect& source);

// Draws source of picture over target (logical coordinates), as drawPixmap
// does; with a mask, only where the mask is set.
void DrawPicture(QPainter& painter, const QRect& target, const QPixmap& picture, const QRect& source,
                 const QBitmap& mask = QBitmap());
// The picture at its own size, its top-left corner at at.
void DrawPicture(QPainter& painter, const QPoint& at, const QPixmap& picture, const QBitmap& mask = QBitmap());
// The source part of the picture at its own size, its top-left corner at at.
void DrawPicture(QPainter& painter, const QPoint& at, const QPixmap& picture, const QRect& source,
                 const QBitmap& mask = QBitmap());
// The whole picture stretched over target.
void DrawPicture(QPainter& painter, const QRect& target, const QPixmap& picture);

// Whether the painter draws onto plain pixels through a transform that only
// scales and moves: there pictures are drawn from copies in device pixels.
bool DrawsDevicePixels(QPainter& painter);

// How many scaled copies were made since the start, and the bytes of those
// kept. The main window's pictures take about 40 MB at ratio 2 and 90 MB at
// ratio 3 (both pages); beyond the bound the copies painted longest ago go
// first, the other language's among them.
int PicturesScaled();
qint64 ScaledPictureBytes();
constexpr qint64 kScaledPicturesMostBytes = 128LL * 1024 * 1024;
