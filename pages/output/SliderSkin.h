// The pictures a skinned slider is given: its channel (or thumb) in the
// normal and active look, and the colour its mask leaves out. The strips
// keep them for the slider their later controls build.
#pragma once

#include "Colors.h"

struct SliderSkin {
    int normal = 0;
    int active = 0;
    bool transparent = false;
    COLORREF keyColour = 0;

    bool operator==(const SliderSkin&) const = default;
};
