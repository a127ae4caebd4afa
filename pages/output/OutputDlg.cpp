#include "OutputDlg.h"

#include "DataDefine.h"
#include "DialogSetup.h"
#include "KTV_Data.h"
#include "Language.h"
#include "OutputMap.h"
#include "Skins.h"

#include <QPainter>

#include <algorithm>

namespace {
// Template 136: Arial 7, 1037 x 460 dialog units; the view fits the page
// into its page container.
constexpr DialogTemplate kTemplate{7, 1037, 460, DialogTemplate::Size::Initial};
constexpr int kBackChinese = 287;
constexpr int kBackEnglish = 286;
constexpr int kMixLevelMax = 100;
constexpr int kDelayMax = 960;
}

COutputDlg::COutputDlg(QWidget* parent) : QWidget(parent)
{
    SetUpDialog(this, kTemplate);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void COutputDlg::SetData(CKTV_Data* data)
{
    m_pData = data;
    m_pOut = OutputAt(0);
}

void COutputDlg::ShowPage(int show)
{
    setVisible(show != 0);
}

void COutputDlg::RefreshAll()
{
    RefreshChannel();
    m_bLinkChecked = g_lrLinkActive != 0;
    m_bMapLockChecked = g_outputMapLocked != 0;
}

void COutputDlg::RefreshChannel()
{
    m_pOut = OutputAt(g_curOutput);
    if (!m_pOut)
        return;
    m_nPolarity = m_pOut->GetPolarity();
    m_nEqMode = m_pOut->GetEqMode();
    update();
}

void COutputDlg::ResetOutputMap() {}

bool COutputDlg::ToggleLRLink()
{
    return false;
}

void COutputDlg::BeginKeyNavigation() {}

void COutputDlg::ApplyLanguage()
{
    update();
}

void COutputDlg::RefreshCrossover()
{
    RefreshChannel();
}

void COutputDlg::RedrawLinkedCurves(int)
{
    update();
}

void COutputDlg::RedrawGraph()
{
    update();
}

void COutputDlg::SetPolarity(int output, int polarity)
{
    CKTV_OutData* out = OutputAt(output);
    if (out && out->GetPolarity() != polarity)
        out->SetPolarity(static_cast<uint8_t>(polarity != 0));
}

void COutputDlg::SetDelay(int output, int value)
{
    CKTV_OutData* out = OutputAt(output);
    const int stored = 2 * std::clamp(value, 0, kDelayMax);
    if (out && out->GetDelay() != stored)
        out->SetDelay(static_cast<int16_t>(stored));
}

void COutputDlg::SetOutputOn(int output, bool on)
{
    CKTV_OutData* out = OutputAt(output);
    if (out && (out->GetOn() != 0) != on)
        out->SetOn(on ? 1 : 0);
}

void COutputDlg::SetPendingMixLevel(int input, int level)
{
    if (input >= 1 && input <= kMixInputs)
        m_mixLevel[input - 1] = std::clamp(level, 0, kMixLevelMax);
}

int COutputDlg::PendingMixLevel(int input) const
{
    return input >= 1 && input <= kMixInputs ? m_mixLevel[input - 1] : 0;
}

void COutputDlg::SetMixLevel(int input, int output, bool on)
{
    CKTV_OutData* out = OutputAt(output);
    if (!out || input < 1 || input > kMixInputsOnPage)
        return;
    // The model marks the mix row pending only when the level changes.
    out->SetMixInLevel(input, static_cast<uint8_t>(on ? m_mixLevel[input - 1] : 0));
}

CKTV_OutData* COutputDlg::OutputAt(int output) const
{
    if (!m_pData || output < 0 || output >= OUTPUT_COUNT)
        return nullptr;
    return &m_pData->GetOut(output);
}

void COutputDlg::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawPixmap(0, 0, LoadBitmap(g_bChinese ? kBackChinese : kBackEnglish));
}
