// The delay text of the data log, kept where the log reaches it; the program's
// shared helpers (StdAfx.h) include it.
#pragma once

#include <QString>

#include <cstdint>

// Ticks per second of the clock that times transfers; read once at start-up.
extern int64_t g_perfFreq;

// "延时(秒)=<seconds with six decimals> " for an interval of clock ticks.
QString FormatDelayText(const int64_t* interval);
