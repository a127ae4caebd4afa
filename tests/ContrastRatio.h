// How well a text stands out from what it stands on: the relative luminance
// of a colour and the contrast ratio of two, as the web's accessibility
// guidelines define them; 4.5:1 is the least a person reads with ease.
#pragma once

#include <QColor>

#include <algorithm>
#include <cmath>

namespace readability {

constexpr double kReadable = 4.5;

inline double Linear(int channel)
{
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

inline double Luminance(QRgb c)
{
    return 0.2126 * Linear(qRed(c)) + 0.7152 * Linear(qGreen(c)) + 0.0722 * Linear(qBlue(c));
}

inline double Contrast(QRgb a, QRgb b)
{
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace readability
