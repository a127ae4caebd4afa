#include "StdAfx.h"

int64_t g_perfFreq = 0;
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
    QString text = radix == 10 ? QString::number(value) : QString::number(static_cast<uint32_t>(value), radix);
    if (radix == 16 && text.size() < kHexDigits)
        text = text.rightJustified(kHexDigits, QLatin1Char('0'));
    return text.toUpper();
}

QString FormatDelayText(const int64_t* interval)
{
    const double seconds = static_cast<double>(*interval) / static_cast<double>(g_perfFreq);
    // Six decimals with a point, whatever number format the desktop's locale uses.
    return QStringLiteral("延时(秒)=") + QString::number(seconds, 'f', 6) + QLatin1Char(' ');
}
