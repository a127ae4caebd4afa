// Colour values as the skins and curves give them: COLORREF (red in the low
// byte) and ARGB (alpha in the high byte), and the shared colours of the curves.
#pragma once

#include <cstdint>

using COLORREF = uint32_t;
using ARGBColor = uint32_t;

constexpr COLORREF RGB(int r, int g, int b)
{
    return static_cast<COLORREF>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr int GetRValue(COLORREF c) { return c & 0xFF; }
constexpr int GetGValue(COLORREF c) { return (c >> 8) & 0xFF; }
constexpr int GetBValue(COLORREF c) { return (c >> 16) & 0xFF; }

constexpr ARGBColor ARGB(int a, int r, int g, int b)
{
    return (static_cast<ARGBColor>(a & 0xFF) << 24) | ((r & 0xFF) << 16) | ((g & 0xFF) << 8) | (b & 0xFF);
}

constexpr COLORREF DIALOG_BACK_COLOR = RGB(0xE3, 0xE4, 0xEE);
// The system's colour of a disabled control's text.
constexpr COLORREF GRAY_TEXT_COLOR = RGB(109, 109, 109);

constexpr ARGBColor g_clrOutput[12] = {
    ARGB(255, 255, 0, 0),     ARGB(255, 0, 192, 0),   ARGB(255, 128, 128, 192), ARGB(255, 255, 64, 255),
    ARGB(255, 0, 192, 192),   ARGB(255, 192, 168, 0), ARGB(255, 125, 128, 0),   ARGB(255, 0, 0, 255),
    ARGB(255, 125, 128, 0),   ARGB(255, 0, 0, 255),   ARGB(150, 50, 0, 255),    ARGB(100, 0, 50, 255),
};
constexpr ARGBColor g_musicColors[7] = {
    ARGB(255, 0, 255, 255),   ARGB(255, 223, 18, 123), ARGB(255, 2, 123, 192), ARGB(255, 255, 255, 0),
    ARGB(255, 255, 102, 102), ARGB(255, 153, 0, 153),  ARGB(255, 153, 255, 0),
};
constexpr ARGBColor g_micColors[2] = {ARGB(255, 255, 128, 51), ARGB(255, 204, 153, 51)};
constexpr ARGBColor g_effectColor = ARGB(220, 255, 0, 0);
constexpr ARGBColor g_graphCurrentColor = ARGB(255, 58, 130, 255);
constexpr ARGBColor g_graphOtherColor = ARGB(255, 100, 100, 100);
// Three more colours of the shared set; nothing draws with them.
constexpr ARGBColor g_spareColors[3] = {ARGB(255, 255, 153, 204), ARGB(255, 153, 255, 0), ARGB(255, 255, 153, 204)};
