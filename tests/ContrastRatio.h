// How well a text stands out from what it stands on: the contrast ratio of
// two colours' relative luminances (Drawing.h), as the web's accessibility
// guidelines define them; 4.5:1 is the least a person reads with ease.
#pragma once

#include "Drawing.h"

#include <QColor>

#include <algorithm>

namespace readability {

constexpr double kReadable = 4.5;

inline double Contrast(QRgb a, QRgb b)
{
    const double la = RelativeLuminance(a);
    const double lb = RelativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace readability
