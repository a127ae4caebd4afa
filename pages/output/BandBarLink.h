// A band's gain bar as its filter sees it: while the band is dragged in the
// graph the filter moves the bar itself.
#pragma once

#include "Filter.h"

class CBitmapSlider;

class BandBarLink final : public IBandSlider {
public:
    explicit BandBarLink(CBitmapSlider* bar) : m_bar(bar) {}
    void SetPos(int gainIndex) override;
    void SetPosFromFrequency(int hz) override;

private:
    CBitmapSlider* m_bar;   // a child of the page, which owns this link too
};
