// The shared start-up objects that are not drawing objects, and the small
// helpers kept beside them. Window thread unless a function says otherwise.
// The delay text and the clock rate it divides by live with the data log that
// writes it (DelayText.h). ClearCommFlags lives with the flags it clears in the
// link (KTVCommand.h), so that pages including this header reach no link
// header; LoadResourceImage lives with the pictures (Skins.h), where the
// pages that load a resource reach it.
#pragma once

#include "DelayText.h"

#include <QString>

#include <cstdint>

// The product variant the graph and the export follow: 1 from the start; only
// the main frame's two start-page commands would change it.
extern int g_nProductVariant;

// g_perfFreq and g_nProductVariant back to their state at program load.
void ResetSharedStartUpObjects();

// The value in radix 2..36, upper case: radix 10 signed, any other radix the
// 32-bit pattern unsigned; radix 16 padded to at least four digits. Empty for
// a radix outside 2..36. Any thread.
QString FormatRadix(int value, int radix);

