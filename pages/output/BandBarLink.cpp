/*
 * Passes each bar move the filter asks for straight to the slider.
 */
#include "BandBarLink.h"

#include "BitmapSlider.h"

void BandBarLink::SetPos(int gainIndex)
{
    m_bar->SetPos(gainIndex);
}

void BandBarLink::SetPosFromFrequency(int hz)
{
    m_bar->SetPosFromFrequency(hz);
}
