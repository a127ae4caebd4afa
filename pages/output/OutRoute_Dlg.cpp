#include "OutRoute_Dlg.h"

#include "DialogSetup.h"
#include "OutputMap.h"
#include "Skins.h"

#include <QPainter>

#include <algorithm>

namespace {
// Template 110: Arial 7, 98 x 173 dialog units; the view sizes the strip.
constexpr DialogTemplate kTemplate{7, 98, 173, DialogTemplate::Size::Initial};
constexpr int kFirstUnit = 1;   // milliseconds
constexpr int kLastUnit = 3;    // inches
}

COutRoute_Dlg::COutRoute_Dlg(QWidget* parent) : QWidget(parent)
{
    SetUpDialog(this, kTemplate);
    // The background covers the strip; nothing is erased under it.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void COutRoute_Dlg::SetBackBitmap(int id)
{
    m_nBackBitmap = id;
    m_background = LoadBitmap(id);
    update();
}

void COutRoute_Dlg::SetSelectBitmaps(int normal, int hover, int pressed)
{
    m_selectBitmaps = {normal, hover, pressed};
}

void COutRoute_Dlg::UpdateCaption()
{
    m_strCaption = QString::fromUtf8(SpeakerPositionName(MapPosition(m_nIndex)));
}

void COutRoute_Dlg::SetGain(int gain)
{
    m_nShownGain = std::clamp(gain, 0, kGainMax);
}

void COutRoute_Dlg::SetDelay(int delay)
{
    m_nShownDelay = std::clamp(delay, 0, kDelayMax);
}

void COutRoute_Dlg::SetDelayUnit(int unit)
{
    if (unit >= kFirstUnit && unit <= kLastUnit)
        m_nDelayUnit = unit;
}

void COutRoute_Dlg::SetMixButton(int input, bool on)
{
    if (input >= 1 && input <= kMixInputs)
        m_bMixOn[input - 1] = on;
}

bool COutRoute_Dlg::IsMixOn(int input) const
{
    return input >= 1 && input <= kMixInputs && m_bMixOn[input - 1];
}

void COutRoute_Dlg::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_background);
}
