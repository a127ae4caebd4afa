// The three pictures of a skinned button (normal, hover, pressed), and the
// polarity button's looks, which the output strip and its phase dialog share.
#pragma once

struct ButtonLook {
    int normal, hover, pressed;
};

// Pol+ / Pol- (Chinese: 正相 / 反相); pressing shows the other state's picture.
constexpr ButtonLook PolarityLook(bool chinese, bool inverted)
{
    constexpr ButtonLook kLooks[2][2] = {{{4370, 4371, 4373}, {4373, 4374, 4370}},
                                         {{4380, 4381, 4383}, {4383, 4384, 4380}}};
    return kLooks[chinese ? 1 : 0][inverted ? 1 : 0];
}
