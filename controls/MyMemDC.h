// The off-screen surface the progress bar draws its ramp through: the
// controls' one memory DC serves it as it is.
#pragma once

#include "MemDC.h"

using CMyMemDC = CMemDC;
