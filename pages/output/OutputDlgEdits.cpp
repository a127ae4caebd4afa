// The output page's editing handlers: the band rows, the all-bypass, the
// crossover and the channel-wide settings. Each takes the current output
// afresh, changes the model under g_csCommand through its setters and repeats
// the change on the outputs of the same link group.
#include "OutputDlg.h"

#include "BitButton.h"
#include "BitmapSlider.h"
#include "ComBoxBtn.h"
#include "DataDefine.h"
#include "FontStatic.h"
#include "KTV_Data.h"
#include "KTV_OutData.h"
#include "Language.h"
#include "NumEdit.h"
#include "NumSpin.h"
#include "OutRoute_Dlg.h"
#include "OutputMap.h"
#include "OutputPageHost.h"
#include "Prompt.h"
#include "SpeakerGroups.h"
#include "Sync.h"
#include "Units.h"
#include "WindowEvent.h"
#include "XPButton.h"

#include <algorithm>

namespace {
constexpr int kDelayMax = 960;
constexpr COLORREF kLabelColour = RGB(178, 177, 176);
constexpr COLORREF kSelectedColour = RGB(255, 0, 0);
constexpr int kLabelHeight = 14;
constexpr int kThumb = 611;
constexpr int kThumbActive = 613;
constexpr int kThumbOutsidePassBand = 612;
constexpr COLORREF kKeyFromPixel = 0xFF000000;
constexpr int kHpfCorner = 31;
constexpr int kLpfCorner = 32;


bool AskYes(const char* chinese, const char* english)
{
    return ShowPrompt(Tr(chinese, english), MB_YESNO, PromptCaption()) == IDYES;
}

// A spin's value as the user left it, brought into the spin's range.
int ReadSpin(CNumSpin* spin)
{
    int lower = 0;
    int upper = 0;
    spin->GetRange32(lower, upper);
    const int v = spin->GetValue();
    const int clamped = std::clamp(v, lower, upper);
    if (clamped != v)
        spin->SetPos(clamped);
    return clamped;
}

} // namespace

template <class Fn>
void COutputDlg::ForEachLinked(Fn fn)
{
    for (int i = 0; i < OUTPUT_COUNT; ++i)
        if (i != g_curOutput && g_linkGroup[i] == g_linkGroup[g_curOutput] && g_linkOutputs[i])
            fn(*g_linkOutputs[i]);
}

// --- Band rows -----------------------------------------------------------------------

void COutputDlg::OnBandFreqChanged(int b)
{
    m_pOut = OutputAt(g_curOutput);
    if (!m_pOut || b < 0 || b >= kBands)
        return;
    const int v = ReadSpin(m_rows[b].freqSpin);
    {
        CommandLock lock(g_csCommand);
        if (Band(b)->GetFreq() != v) {
            Band(b)->SetFreq(v, 1);
            ForEachLinked([&](CKTV_OutData& o) { o.GetBand(b)->SetFreq(v, 1); });
        }
    }
    m_nFreq = v;
    GraphRedraw(b);
    MarkBandLabel(b, true);
    SetFocusedEdit(b, 0, true);
    MarkEdited();
}

void COutputDlg::OnBandQChanged(int b)
{
    m_pOut = OutputAt(g_curOutput);
    if (!m_pOut || b < 0 || b >= kBands)
        return;
    const int v = ReadSpin(m_rows[b].qSpin);
    {
        CommandLock lock(g_csCommand);
        if (Band(b)->GetBandwidthIndex() != v) {
            Band(b)->SetBandwidthIndex(v);
            ForEachLinked([&](CKTV_OutData& o) { o.GetBand(b)->SetBandwidthIndex(v); });
        }
    }
    m_nBandwidth = v;
    GraphRedraw(b);
    MarkBandLabel(b, true);
    SetFocusedEdit(b, 1, true);
    MarkEdited();
}

// Steps 2 and 3 of a gain edit, shared by the gain edit and the gain bar.
void COutputDlg::ApplyBandGain(int b, int v)
{
    {
        CommandLock lock(g_csCommand);
        if (Band(b)->GetGainIndex() != v) {
            Band(b)->SetGainIndex(v);   // 0 dB bypasses the band
            ShowBandBypass(Band(b)->GetBypass() != 0, b);
            ForEachLinked([&](CKTV_OutData& o) { o.GetBand(b)->SetGainIndex(v); });
            UpdateAllBypassButton();
        }
    }
    m_nGainStep = v;
    GraphRedraw(b);
    MarkBandLabel(b, true);
    SetFocusedEdit(b, 2, true);
}

void COutputDlg::OnBandGainChanged(int b)
{
    m_pOut = OutputAt(g_curOutput);
    if (!m_pOut || b < 0 || b >= kBands)
        return;
    const int v = ReadSpin(m_rows[b].gainSpin);
    m_rows[b].bar->SetPos(v);
    ApplyBandGain(b, v);
    MarkEdited();
}

void COutputDlg::OnGainBarChanged(int b)
{
    m_pOut = OutputAt(g_curOutput);
    if (!m_pOut || b < 0 || b >= kBands)
        return;
    const int s = m_rows[b].bar->GetPos();
    ShowSpinValue(m_rows[b].gainSpin, s);
    ApplyBandGain(b, std::clamp(s, kBandGainMin, kBandGainMax));
}

void COutputDlg::OnBandBypassButton(int b)
{
    m_pOut = OutputAt(g_curOutput);
    if (!m_pOut || b < 0 || b >= kBands)
        return;
    BandRow& row = m_rows[b];
    int v = !row.bypass->GetCheck();
    {
        CommandLock lock(g_csCommand);
        Band(b)->SetBypass(v);
        v = Band(b)->GetBypass();
        if (v) {
            ShowBandBypass(true, b);
        } else {
            ShowSpinValue(row.gainSpin, Band(b)->GetGainIndex());
            row.bar->SetPos(Band(b)->GetGainIndex());
            row.bypass->SetCheck(0);
        }
        ForEachLinked([&](CKTV_OutData& o) { o.GetBand(b)->SetBypass(v); });
        UpdateAllBypassButton();
    }
    m_bBypass = v;
    GraphRedraw(b);
    MarkBandLabel(b, true);
    SetFocusedEdit(b, 2, true);
    row.gain->setFocus(Qt::OtherFocusReason);
    MarkEdited();
}

void COutputDlg::ToggleAllBypass()
{
    ClearBandSelection();
    m_pOut = OutputAt(g_curOutput);
    if (!m_pOut)
        return;
    int a = !m_btnAllBypass->GetCheck();
    {
        CommandLock lock(g_csCommand);
        m_pOut->BypassAllBands(a);
        // Restoring an output whose every filter is bypassed in its own right
        // changes nothing: the button stays checked and nothing is asked.
        if (!a && m_pOut->UpdateAllBypassed()) {
            m_pOut->BypassAllBands(1);
            m_btnAllBypass->SetCheck(1);
            return;
        }
        a = m_pOut->UpdateAllBypassed();
    }
    const bool yes = a ? AskYes("是否直通所有均衡?", "Whether ByPass All EQ?")
                       : AskYes("是否恢复所有均衡?", "Whether Restore All EQ?");
    CommandLock lock(g_csCommand);
    if (!yes) {
        m_pOut->BypassAllBands(!a);
        m_btnAllBypass->SetCheck(!a);
        return;
    }
    for (int b = 0; b < kBands; ++b) {
        if (!a) {
            ShowSpinValue(m_rows[b].gainSpin, Band(b)->GetGainIndex());
            m_rows[b].bar->SetPos(Band(b)->GetGainIndex());
        }
        ShowBandBypass(Band(b)->GetBypass() != 0, b);
    }
    if (m_pHost && m_pHost->IsConnected()) {
        m_pHost->SendOutputOnState(g_curOutput);
        m_pHost->SendOutputBlock(g_curOutput);
    }
    SendAllBypassToLinked(a);
    m_bAllBypassed = a;
    m_btnAllBypass->SetCheck(a);
    GraphRedraw(-1);
    MarkEdited();
}

void COutputDlg::SendAllBypassToLinked(int on)
{
    // The current output went to the device just before: each output once.
    for (int i = 0; i < OUTPUT_COUNT; ++i) {
        if (i == g_curOutput || g_linkGroup[i] != g_linkGroup[g_curOutput] || !g_linkOutputs[i])
            continue;
        g_linkOutputs[i]->BypassAllBands(on);
        if (m_pHost)
            m_pHost->SendOutputBlockLocked(i);
    }
}

void COutputDlg::ShowBandBypass(bool bypassed, int b)
{
    BandRow& row = m_rows[b];
    row.bypass->SetCheck(bypassed);
    if (!bypassed)
        return;
    ShowSpinValue(row.gainSpin, GAIN_INDEX_0DB);
    row.bar->SetPos(GAIN_INDEX_0DB);
}

void COutputDlg::MarkPassBand()
{
    if (!m_pOut)
        return;
    const bool graphic = m_pOut->GetEqMode() != 0;
    const int h = m_pOut->GetHpf()->GetFreq();
    const int l = m_pOut->GetLpf()->GetFreq();
    for (int b = 0; b < kBands; ++b) {
        const bool outside = graphic && (g_isoBandFreq[b] < h || g_isoBandFreq[b] > l);
        if (outside)
            m_rows[b].bar->SetThumbBitmaps(kThumbOutsidePassBand, kThumbOutsidePassBand, true, kKeyFromPixel, 0, 0);
        else
            m_rows[b].bar->SetThumbBitmaps(kThumb, kThumbActive, true, kKeyFromPixel, 0, 0);
        m_rows[b].bar->setProperty("outsidePassBand", outside);
    }
}

void COutputDlg::SetEqModeLook(int mode)
{
    for (BandRow& row : m_rows) {
        row.freq->EnableEdit(mode == 0);
        row.q->EnableEdit(mode == 0);
    }
}

void COutputDlg::MarkBandLabel(int b, bool on)
{
    if (m_nSelectedLabel >= 0)
        m_rows[m_nSelectedLabel].label->SetTextEx(QString::number(m_nSelectedLabel + 1), kLabelHeight,
                                                  kLabelColour, 0);
    m_nSelectedLabel = -1;
    if (!on || b < 0 || b >= kBands)
        return;
    m_nSelectedLabel = b;
    m_rows[b].label->SetTextEx(QString::number(b + 1), kLabelHeight, kSelectedColour, 0);
}

void COutputDlg::SelectBandLabel(int b)
{
    MarkBandLabel(b, true);
    GraphRedraw(b);
}

void COutputDlg::SetFocusedEdit(int b, int kind, bool on)
{
    if (m_pFocusedEdit)
        m_pFocusedEdit->SetHighlight(false);
    m_pFocusedEdit = nullptr;
    if (!on || b < 0 || b >= kBands)
        return;
    BandRow& row = m_rows[b];
    m_pFocusedEdit = kind == 0 ? row.freq : kind == 1 ? row.q : row.gain;
    m_pFocusedEdit->SetHighlight(true);
}

void COutputDlg::ClearBandSelection()
{
    MarkBandLabel(0, false);
    SetFocusedEdit(0, 0, false);
    GraphForgetBand();
    GraphRedraw(-1);
}

void COutputDlg::UpdateAllBypassButton()
{
    m_bAllBypassed = m_pOut->UpdateAllBypassed();
    m_btnAllBypass->SetCheck(m_bAllBypassed);
}

void COutputDlg::CopyBandToLinked(int b)
{
    const CFilter* band = Band(b);
    ForEachLinked([&](CKTV_OutData& o) {
        o.GetBand(b)->SetFreq(band->GetFreq(), 1);
        o.GetBand(b)->SetBandwidthIndex(band->GetBandwidthIndex());
        o.GetBand(b)->SetGainIndex(band->GetGainIndex());
    });
    GraphRedraw(-1);
}

// --- Crossover -----------------------------------------------------------------------

void COutputDlg::OnDropListSelect(int listId, int)
{
    switch (listId) {
    case LIST_HPF_FAMILY: OnHpfFamilyChanged(); break;
    case LIST_HPF_SLOPE: OnHpfSlopeChanged(); break;
    case LIST_LPF_FAMILY: OnLpfFamilyChanged(); break;
    case LIST_LPF_SLOPE: OnLpfSlopeChanged(); break;
    default: break;
    }
    MarkBandLabel(-1, false);
}

void COutputDlg::OnCrossoverListChanged(bool high, bool slope)
{
    m_pOut = OutputAt(g_curOutput);
    if (!m_pOut)
        return;
    CrossoverControls& c = high ? m_hpf : m_lpf;
    const int v = (slope ? c.slope : c.family)->GetCurSel();
    {
        CommandLock lock(g_csCommand);
        CFilter* filter = high ? m_pOut->GetHpf() : m_pOut->GetLpf();
        if (v >= 0 && (slope ? filter->GetSlope() : filter->GetFamily()) != v) {
            if (slope) {
                // A 6 dB/oct filter has no family to choose.
                c.family->setVisible(v != 0);
                filter->SetSlope(v, 1);
            } else {
                filter->SetFamily(v, 1);
            }
            m_nListSel[(high ? 0 : 2) + (slope ? 1 : 0)] = v;
            CopyCrossoverToLinked(high, slope ? 1 : 0);
        }
    }
    GraphRedraw(c.corner);
    MarkEdited();
}

void COutputDlg::OnCrossoverFreqChanged(bool high)
{
    m_pOut = OutputAt(g_curOutput);
    if (!m_pOut)
        return;
    CrossoverControls& c = high ? m_hpf : m_lpf;
    int v = ReadSpin(c.spin);
    {
        CommandLock lock(g_csCommand);
        CFilter* filter = high ? m_pOut->GetHpf() : m_pOut->GetLpf();
        if (filter->GetFreq() != v) {
            // The high-pass stays at or below the low-pass.
            const int other = high ? m_pOut->GetLpf()->GetFreqValue() : m_pOut->GetHpf()->GetFreqValue();
            if (high ? v > other : v < other) {
                v = other;
                ShowSpinValue(c.spin, other);
            }
            filter->SetFreq(v, 1);
            (high ? m_nHpfFreq : m_nLpfFreq) = v;
            MarkPassBand();
            CopyCrossoverToLinked(high, 2);
        }
    }
    GraphRedraw(c.corner);
    MarkBandLabel(-1, false);
    MarkEdited();
}

void COutputDlg::CopyCrossoverToLinked(bool high, int what)
{
    ForEachLinked([&](CKTV_OutData& o) {
        CFilter* filter = high ? o.GetHpf() : o.GetLpf();
        switch (what) {
        case 0: filter->SetFamily(m_nListSel[high ? 0 : 2], 1); break;
        case 1: filter->SetSlope(m_nListSel[high ? 1 : 3], 1); break;
        default: {
            // Each output is bounded by its own other filter.
            const int v = high ? std::min(m_nHpfFreq, o.GetLpf()->GetFreqValue())
                               : std::max(m_nLpfFreq, o.GetHpf()->GetFreqValue());
            filter->SetFreq(v, 1);
            break;
        }
        }
    });
}

// --- Channel settings ----------------------------------------------------------------

void COutputDlg::SwitchOnAfterGain()
{
    if (m_pOut->GetOn())
        return;
    m_pOut->SetOn(1);
    m_nLastOn = 1;
    if (COutRoute_Dlg* strip = m_pHost ? m_pHost->Strip(g_curOutput) : nullptr)
        strip->SetOn(true);
}

void COutputDlg::OnGainChanged()
{
    m_pOut = OutputAt(g_curOutput);
    if (!m_pOut)
        return;
    const int g = ReadSpin(m_spinGain);
    CommandLock lock(g_csCommand);
    if (g == m_pOut->GetGain())
        return;
    m_pOut->SetGain(static_cast<int16_t>(g));
    m_nGain = g;
    SwitchOnAfterGain();
    m_sliderGain->SetPos(g);
}

void COutputDlg::OnSliderMoving(int id, int)
{
    m_pOut = OutputAt(g_curOutput);
    if (!m_pOut)
        return;
    if (id >= IDC_BAND_BAR && id < IDC_BAND_BAR + kBands) {
        OnGainBarChanged(id - IDC_BAND_BAR);
    } else if (id == IDC_GAIN_SLIDER) {
        const int g = m_sliderGain->GetPos();
        CommandLock lock(g_csCommand);
        if (g != m_pOut->GetGain()) {
            m_pOut->SetGain(static_cast<int16_t>(g));
            m_nGain = g;
            ShowSpinValue(m_spinGain, g);
            SwitchOnAfterGain();
        }
    }
    MarkEdited();
}

void COutputDlg::OnSliderMoved(int id, int position)
{
    OnSliderMoving(id, position);
    if (id >= IDC_BAND_BAR && id < IDC_BAND_BAR + kBands) {
        if (m_pFocusedEdit)
            m_pFocusedEdit->setFocus(Qt::OtherFocusReason);
    } else if (id == IDC_GAIN_SLIDER) {
        m_edtGain->setFocus(Qt::OtherFocusReason);
    }
}

void COutputDlg::OnPolarityButton()
{
    m_pOut = OutputAt(g_curOutput);
    if (!m_pOut)
        return;
    const int p = m_btnPolarity->GetCheck() ? 0 : 1;
    m_btnPolarity->SetCheck(p);
    m_nPolarity = p;
    CommandLock lock(g_csCommand);
    m_pOut->SetPolarity(static_cast<uint8_t>(p));
}

void COutputDlg::OnDelayChanged(int unit)
{
    m_pOut = OutputAt(g_curOutput);
    if (!m_pOut)
        return;
    const int v = ReadSpin(m_spinDelay[unit]);
    for (int u = 0; u < 3; ++u)
        if (u != unit)
            ShowSpinValue(m_spinDelay[u], v);
    m_nDelay = v;
    CommandLock lock(g_csCommand);
    if (2 * v != m_pOut->GetDelay())
        m_pOut->SetDelay(static_cast<int16_t>(2 * v));
}

void COutputDlg::OnSpinDelta(int id, int step)
{
    const SpeakerGroupRef group = SpeakerGroupById(SpeakerGroupOf(MapPosition(g_curOutput)));
    // Only a linked group (state 1) steps its members together.
    if (!group.flag || *group.flag != 1)
        return;
    for (int m = 0; m < OUTPUT_COUNT; ++m)
        if (group.member[m] == m && m != g_curOutput)
            StepOutputDelay(m, step, id);
}

void COutputDlg::StepOutputDelay(int output, int step, int id)
{
    CKTV_OutData* out = OutputAt(output);
    if (!out)
        return;
    int v = out->GetDelay() / 2;
    if (id == IDC_DELAY_MS_SPIN)
        v += step;
    else if (id == IDC_DELAY_MS_SPIN + 1)
        v = StepDelayIndexCm(v, step);
    else if (id == IDC_DELAY_MS_SPIN + 2)
        v = StepDelayIndexInch(v, step);
    v = std::clamp(v, 0, kDelayMax);
    CommandLock lock(g_csCommand);
    if (2 * v != out->GetDelay())
        out->SetDelay(static_cast<int16_t>(2 * v));
}

void COutputDlg::UpdateDelayStepOnly()
{
    const bool stepOnly = m_picStepOnly->isVisible();
    for (CNumEdit* e : m_edtDelay)
        e->SetEditReadOnly(stepOnly);
}

void COutputDlg::RefreshGroupControls()
{
    UpdateDelayStepOnly();
}

void COutputDlg::OnEqModeButton()
{
    m_pOut = OutputAt(g_curOutput);
    if (!m_pOut)
        return;
    const int m = m_btnEqMode->GetCheck() ? 0 : 1;
    const bool yes = m ? AskYes("是否把参量均衡模式转换为图示均衡模式?", "Whether the PEQ Mode convert to GEQ Mode?")
                       : AskYes("是否把图示均衡模式转换为参量均衡模式?", "Whether the GEQ Mode convert to PEQ Mode?");
    if (!yes)
        return;
    m_btnEqMode->SetCheck(m);
    m_nEqMode = m;
    SetEqModeLook(m);
    {
        CommandLock lock(g_csCommand);
        m_pOut->SetEqMode(static_cast<uint8_t>(m));
        MarkPassBand();
    }
    ResetBandsOfGroup();
    GraphRedraw(-1);
}

void COutputDlg::OnResetEqButton()
{
    if (!AskYes("是否重置所有均衡?", "Whether the reset All EQ?"))
        return;
    ResetBandsOfGroup();
    GraphRedraw(-1);
}

void COutputDlg::ResetBandsOfGroup()
{
    // The view resets and sends the group's bands, then reloads the rows.
    if (m_pHost)
        m_pHost->ResetOutputEq();
    RefreshBands();
}

void COutputDlg::OnShowPage2Button()
{
    if (m_pHost)
        m_pHost->PostShowPage2();
}

void COutputDlg::OnCurveBandDrag(int band)
{
    ApplyCurveBandDrag(band);
}

void COutputDlg::ApplyCurveBandDrag(int band)
{
    m_pOut = OutputAt(g_curOutput);
    if (!m_pOut)
        return;
    if (band >= 0 && band < kBands) {
        BandRow& row = m_rows[band];
        {
            CommandLock lock(g_csCommand);
            const CFilter* f = Band(band);
            ShowSpinValue(row.freqSpin, f->GetFreq());
            ShowSpinValue(row.qSpin, f->GetBandwidthIndex());
            ShowSpinValue(row.gainSpin, f->GetGainIndex());
            row.bar->SetPos(std::clamp(f->GetGainIndex(), kBandGainMin, kBandGainMax));
            ShowBandBypass(f->GetBypass() != 0, band);
            CopyBandToLinked(band);
            UpdateAllBypassButton();
        }
        MarkBandLabel(band, true);
        SetFocusedEdit(band, 2, true);
        if (GraphTakeReleased())
            row.gain->setFocus(Qt::OtherFocusReason);
        MarkEdited();
        return;
    }
    if (band != kHpfCorner && band != kLpfCorner)
        return;
    const bool high = band == kHpfCorner;
    CrossoverControls& c = high ? m_hpf : m_lpf;
    MarkBandLabel(-1, false);
    {
        CommandLock lock(g_csCommand);
        const int v = (high ? m_pOut->GetHpf() : m_pOut->GetLpf())->GetFreq();
        ShowSpinValue(c.spin, v);
        (high ? m_nHpfFreq : m_nLpfFreq) = v;
        CopyCrossoverToLinked(high, 2);
        MarkPassBand();
    }
    GraphRedraw(band);
    if (m_pFocusedEdit)
        m_pFocusedEdit->SetHighlight(false);
    m_pFocusedEdit = c.freq;
    c.freq->SetHighlight(true);
    if (GraphTakeReleased())
        c.freq->setFocus(Qt::OtherFocusReason);
}

void COutputDlg::OnEqBandFocus(int band)
{
    if (band >= 0 && band < kBands) {
        MarkBandLabel(band, true);
        SetFocusedEdit(band, 2, true);
        m_rows[band].gain->setFocus(Qt::OtherFocusReason);
    } else if (band == kHpfCorner || band == kLpfCorner) {
        MarkBandLabel(-1, false);
        (band == kHpfCorner ? m_hpf : m_lpf).freq->setFocus(Qt::OtherFocusReason);
    }
}

void COutputDlg::OnDelayUnit(int id, int unit)
{
    if (m_pHost)
        m_pHost->SetStripsDelayUnit(id, unit);
}

// --- Operations no command of the program calls --------------------------------------

void COutputDlg::SetGain(int output, int gain)
{
    CKTV_OutData* out = OutputAt(output);
    if (!out)
        return;
    {
        CommandLock lock(g_csCommand);
        if (gain != out->GetGain()) {
            out->SetGain(static_cast<int16_t>(gain));
            out->SetOn(1);
            m_nLastOn = 1;
        }
    }
    for (int i = 0; i < OUTPUT_COUNT; ++i)
        if (i != output && g_linkGroup[i] == g_linkGroup[output])
            if (COutRoute_Dlg* strip = m_pHost ? m_pHost->Strip(i) : nullptr)
                strip->SetGain(OutputAt(i)->GetGain());
}

void COutputDlg::ToggleOutputOn(int output)
{
    CKTV_OutData* out = OutputAt(output);
    if (!out)
        return;
    m_nLastOn = out->GetOn() ? 0 : 1;
    {
        CommandLock lock(g_csCommand);
        out->SetOn(static_cast<uint8_t>(m_nLastOn));
    }
    if (COutRoute_Dlg* strip = m_pHost ? m_pHost->Strip(output) : nullptr)
        strip->SetOn(m_nLastOn != 0);
}

void COutputDlg::CopyOnStateToLinked(int output)
{
    if (!OutputAt(output))
        return;
    for (int i = 0; i < OUTPUT_COUNT; ++i) {
        if (i == output || g_linkGroup[i] != g_linkGroup[output])
            continue;
        {
            CommandLock lock(g_csCommand);
            OutputAt(i)->SetOn(static_cast<uint8_t>(m_nLastOn));
        }
        if (COutRoute_Dlg* strip = m_pHost ? m_pHost->Strip(i) : nullptr)
            strip->SetOn(m_nLastOn != 0);
    }
}
