/*
 * Builds a QFont from a stored point-size description at 96 DPI; the face name is cut to 31
 * characters.
 */
#include "SxLogFont.h"

#include <algorithm>

CSxLogFont::CSxLogFont(int tenthsOfPoint, int weight, bool italic, const QString& face)
    : height(tenthsOfPoint), weight(weight), italic(italic), face(face.left(31))
{
}

// A point font at the layout's fixed 96 DPI.
QFont CSxLogFont::Font() const
{
    QFont font(face);
    font.setStyleHint(QFont::SansSerif);
    // Tenths of a point to pixels, rounded to nearest: 90 (9 pt) gives (8640 + 360) / 720 = 12;
    // the result is never below 1.
    font.setPixelSize(std::max(1, (height * 96 + 360) / 720));
    font.setWeight(static_cast<QFont::Weight>(std::clamp(weight, 100, 900)));
    font.setItalic(italic);
    return font;
}
