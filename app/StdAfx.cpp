/*
 * Holds the product variant, its reset along with the clock rate, and formatting of integers in
 * any radix.
 */
#include "StdAfx.h"

int g_nProductVariant = 1;

void ResetSharedStartUpObjects()
{
    g_perfFreq = 0;
    g_nProductVariant = 1;
}

QString FormatRadix(int value, int radix)
{
    constexpr int kMinRadix = 2;
    constexpr int kMaxRadix = 36;
    constexpr int kHexDigits = 4;
    if (radix < kMinRadix || radix > kMaxRadix)
        return {};
    // In radix 16, -1 becomes FFFFFFFF and 255 becomes 00FF; radix 10 keeps the sign.
    QString text = radix == 10 ? QString::number(value) : QString::number(static_cast<uint32_t>(value), radix);
    if (radix == 16 && text.size() < kHexDigits)
        text = text.rightJustified(kHexDigits, QLatin1Char('0'));
    return text.toUpper();
}

