#include "DelayText.h"

int64_t g_perfFreq = 0;

QString FormatDelayText(const int64_t* interval)
{
    const double seconds = static_cast<double>(*interval) / static_cast<double>(g_perfFreq);
    // Six decimals with a point, whatever number format the desktop's locale uses.
    return QStringLiteral("延时(秒)=") + QString::number(seconds, 'f', 6) + QLatin1Char(' ');
}
