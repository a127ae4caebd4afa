// The output page's editing handlers: the band rows' link copies and
// all-bypass send, the pass-band marks, the crossover and the channel-wide
// settings. Each takes the current output afresh, changes the model under
// g_csCommand through its setters and repeats the change on the outputs of
// the same link group.
#include "OutputDlg.h"

#include "BitButton.h"
#include "BitmapSlider.h"
#include "ComBoxBtn.h"
#include "DataDefine.h"
#include "KTV_Data.h"
#include "KTV_OutData.h"
#include "NumEdit.h"
#include "NumSpin.h"
#include "OutRoute_Dlg.h"
#include "OutputMap.h"
#include "OutputPageHost.h"
#include "SpeakerGroups.h"
#include "Sync.h"
#include "Units.h"
#include "WindowEvent.h"
#include "XPButton.h"

#include <algorithm>

namespace {
// Thumb bitmaps of a band's gain bar. A band inside the crossover's pass band gets kThumb and
// kThumbActive; a band outside it gets kThumbOutsidePassBand for both states (see MarkPassBand).
constexpr int kThumb = 611;
constexpr int kThumbActive = 613;
constexpr int kThumbOutsidePassBand = 612;
constexpr COLORREF kKeyFromPixel = 0xFF000000;
// The graph passes the high-pass and low-pass corners as these band numbers. ApplyCurveBandDrag
// and OnEqBandFocus test the band range 0..kBands-1 first, so these values must lie outside it.
constexpr int kHpfCorner = 31;
constexpr int kLpfCorner = 32;

using LinkedValue = CKTV_OutData::LinkedValue;
} // namespace

// --- Band rows -----------------------------------------------------------------------

CFilter* COutputDlg::RowBand(int b)
{
    // The current output is read again on every row call, so a row edit acts on whatever
    // g_curOutput names now. The copy helpers below then use the same m_pOut. It is null when
    // g_curOutput has no output.
    m_pOut = OutputAt(g_curOutput);
    return m_pOut ? m_pOut->GetBand(b) : nullptr;
}

// Maps the rows' Value onto the per-field copies. Band copies the whole band and redraws the
// graph.
void COutputDlg::CopyToLinked(Value what, int b)
{
    switch (what) {
    case Value::Freq: CopyBandFreqToLinked(b); break;
    case Value::Q: CopyBandQToLinked(b); break;
    case Value::Gain: CopyBandGainToLinked(b); break;
    case Value::Bypass: CopyBandBypassToLinked(b); break;
    case Value::Band: CopyBandToLinked(b); break;
    }
}

// The model's CopyFilterToLinked does the copy for band b. m_pOut must already be set, as RowBand
// leaves it.
void COutputDlg::CopyBandFreqToLinked(int b)
{
    m_pOut->CopyFilterToLinked(b, LinkedValue::Freq);
}

void COutputDlg::CopyBandQToLinked(int b)
{
    // The band's Q is the model's Width field.
    m_pOut->CopyFilterToLinked(b, LinkedValue::Width);
}

void COutputDlg::CopyBandGainToLinked(int b)
{
    m_pOut->CopyFilterToLinked(b, LinkedValue::Gain);
}

void COutputDlg::CopyBandBypassToLinked(int b)
{
    m_pOut->CopyFilterToLinked(b, LinkedValue::Bypass);
}

void COutputDlg::CopyBandToLinked(int b)
{
    // A whole-band copy redraws with -1, as the mode and reset handlers do, instead of one band's
    // index.
    m_pOut->CopyBandToLinked(b);
    GraphRedraw(-1);
}

void COutputDlg::BypassAllBands(int on)
{
    // Acts on every band of the current output that RowBand last stored.
    m_pOut->BypassAllBands(on);
}

int COutputDlg::UpdateAllBypassed()
{
    // Returns the model's recomputed all-bypassed state, which the rows use for the all-bypass
    // button.
    return m_pOut->UpdateAllBypassed();
}

void COutputDlg::SendAllBypassed(int bypassed)
{
    // Sends to the device only with a host that reports a connection. The model change stands
    // either way.
    if (m_pHost && m_pHost->IsConnected()) {
        // First the output's on state, then its whole block.
        m_pHost->SendOutputOnState(g_curOutput);
        m_pHost->SendOutputBlock(g_curOutput);
    }
    // Linked outputs take the same state whether or not a device is connected.
    SendAllBypassToLinked(bypassed);
}

void COutputDlg::SendAllBypassToLinked(int on)
{
    // The current output went to the device just before: each output once.
    for (int i = 0; i < OUTPUT_COUNT; ++i) {
        // Skips the current output (sent above), outputs of another link group and slots with no
        // linked output. Example: current output 2 in group 1, output 5 in group 1, output 7 in
        // group 3: only 5 is changed.
        if (i == g_curOutput || g_linkGroup[i] != g_linkGroup[g_curOutput] || !g_linkOutputs[i])
            continue;
        g_linkOutputs[i]->BypassAllBands(on);
        // Members are sent whenever a host exists, without the IsConnected test used for the
        // current output.
        if (m_pHost)
            m_pHost->SendOutputBlockLocked(i);
    }
}

void COutputDlg::MarkPassBand()
{
    if (!m_pOut)
        return;
    // Only a non-zero mode marks bands. In mode 0 every bar gets the normal thumbs.
    const bool graphic = m_pOut->GetEqMode() != 0;
    const int h = m_pOut->GetHpf()->GetFreq();
    const int l = m_pOut->GetLpf()->GetFreq();
    for (int b = 0; b < kBands; ++b) {
        CBitmapSlider* bar = m_rows.RowAt(b).bar;
        // Comparisons are strict. With h 80 and l 12000, bands at 63 or 16000 are outside, while
        // bands at exactly 80 or 12000 stay inside.
        const bool outside = graphic && (g_isoBandFreq[b] < h || g_isoBandFreq[b] > l);
        if (outside)
            bar->SetThumbBitmaps(kThumbOutsidePassBand, kThumbOutsidePassBand, true, kKeyFromPixel, 0, 0);
        else
            bar->SetThumbBitmaps(kThumb, kThumbActive, true, kKeyFromPixel, 0, 0);
        // Keeps the mark on the bar as a Qt property as well as in its thumbs.
        bar->setProperty("outsidePassBand", outside);
    }
}

void COutputDlg::SetEqModeLook(int mode)
{
    for (int b = 0; b < kBands; ++b) {
        // Frequency and Q edits are enabled only in mode 0. Gain edits are not touched here.
        m_rows.RowAt(b).freq->EnableEdit(mode == 0);
        m_rows.RowAt(b).q->EnableEdit(mode == 0);
    }
}

// --- Crossover -----------------------------------------------------------------------

void COutputDlg::OnDropListSelect(int listId, int)
{
    // The index is unused: each handler reads the choice from its list control.
    switch (listId) {
    case LIST_HPF_FAMILY: OnHpfFamilyChanged(); break;
    case LIST_HPF_SLOPE: OnHpfSlopeChanged(); break;
    case LIST_LPF_FAMILY: OnLpfFamilyChanged(); break;
    case LIST_LPF_SLOPE: OnLpfSlopeChanged(); break;
    default: break;
    }
    // Every crossover edit ends with MarkBandLabel(-1, false) on the band labels.
    MarkBandLabel(-1, false);
}

void COutputDlg::OnCrossoverListChanged(bool high, bool slope)
{
    m_pOut = OutputAt(g_curOutput);
    if (!m_pOut)
        return;
    CrossoverControls& c = high ? m_hpf : m_lpf;
    // The list index is stored as the family or slope value.
    const int v = (slope ? c.slope : c.family)->GetCurSel();
    {
        // The read, the write and the link copy all run under one hold of g_csCommand.
        CommandLock lock(g_csCommand);
        CFilter* filter = high ? m_pOut->GetHpf() : m_pOut->GetLpf();
        // Choosing the entry already stored writes and copies nothing, but the graph is still
        // redrawn and the edit marked.
        if ((slope ? filter->GetSlope() : filter->GetFamily()) != v) {
            if (slope) {
                // A 6 dB/oct filter has no family to choose.
                c.family->setVisible(v != 0);
                filter->SetSlope(v, 1);
            } else {
                filter->SetFamily(v, 1);
            }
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
    // The value comes from the spin, not from the edit's text.
    int v = BandRows::ReadSpin(c.spin);
    {
        CommandLock lock(g_csCommand);
        CFilter* filter = high ? m_pOut->GetHpf() : m_pOut->GetLpf();
        if (filter->GetFreq() != v) {
            // The high-pass stays at or below the low-pass.
            const int other = high ? m_pOut->GetLpf()->GetFreqValue() : m_pOut->GetHpf()->GetFreqValue();
            // Example: a high-pass of 5000 with the low-pass at 3000 becomes 3000, and the spin is
            // set back to 3000. Equal corners are allowed.
            if (high ? v > other : v < other) {
                v = other;
                BandRows::ShowSpinValue(c.spin, other);
            }
            filter->SetFreq(v, 1);
            // The bars' pass-band marks follow the new corner before the linked outputs take it.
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
    const LinkedValue value = what == 0 ? LinkedValue::Family : what == 1 ? LinkedValue::Slope : LinkedValue::Freq;
    // Crossover filters are copied through the same indexed call as EQ bands, using the output's
    // high-pass or low-pass index. what 0 is family, 1 is slope, anything else is frequency.
    m_pOut->CopyFilterToLinked(high ? m_pOut->GetHpfIndex() : m_pOut->GetLpfIndex(), value);
}

// --- Channel settings ----------------------------------------------------------------

void COutputDlg::ShowSwitchedOn(const GainEdit& edit)
{
    // Any changed gain sets m_nLastOn to 1, whether or not the output was off.
    if (edit.changed)
        m_nLastOn = 1;
    // The strip is updated only when the edit switched the output on and the host returns a strip.
    if (COutRoute_Dlg* strip = edit.switchedOn && m_pHost ? m_pHost->Strip(g_curOutput) : nullptr)
        strip->SetOn(true);
}

void COutputDlg::OnGainChanged()
{
    m_pOut = OutputAt(g_curOutput);
    if (!m_pOut)
        return;
    // m_edits must hold a value; it is not checked here.
    const int g = BandRows::ReadSpin(m_spinGain);
    const GainEdit edit = m_edits->SetGain(g_curOutput, g);
    // An unchanged gain leaves m_nGain and the slider as they were.
    if (!edit.changed)
        return;
    m_nGain = g;
    ShowSwitchedOn(edit);
    m_sliderGain->SetPos(g);
}

void COutputDlg::OnSliderMoving(int id, int)
{
    m_pOut = OutputAt(g_curOutput);
    if (!m_pOut)
        return;
    OnSlider(id, false);
}

void COutputDlg::OnSliderMoved(int id, int)
{
    m_pOut = OutputAt(g_curOutput);
    if (!m_pOut)
        return;
    OnSlider(id, true);
    // When the page gain slider is released, focus goes to the gain edit.
    if (id == IDC_GAIN_SLIDER)
        m_edtGain->setFocus(Qt::OtherFocusReason);
}

void COutputDlg::OnSlider(int id, bool moved)
{
    // OnBarMessage is true when id belongs to a band bar. Only otherwise is the page gain slider
    // handled. Both moving and moved write the gain.
    if (!m_rows.OnBarMessage(id, moved) && id == IDC_GAIN_SLIDER) {
        const int g = m_sliderGain->GetPos();
        const GainEdit edit = m_edits->SetGain(g_curOutput, g);
        if (edit.changed) {
            m_nGain = g;
            BandRows::ShowSpinValue(m_spinGain, g);
            ShowSwitchedOn(edit);
        }
    }
    // Marks the page edited for every slider message, changed or not.
    MarkEdited();
}

void COutputDlg::OnPolarityButton()
{
    m_pOut = OutputAt(g_curOutput);
    if (!m_pOut)
        return;
    // The new check state is also the polarity value written. It flips whatever the button showed.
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
    const int v = BandRows::ReadSpin(m_spinDelay[unit]);
    // All three unit spins end up holding the one value v.
    for (int u = 0; u < 3; ++u)
        if (u != unit)
            BandRows::ShowSpinValue(m_spinDelay[u], v);
    m_nDelay = v;
    // The strip scale is 0..960; the model keeps twice that.
    m_edits->SetDelay(g_curOutput, v);
}

void COutputDlg::OnSpinDelta(int id, int step)
{
    // The current output's map position gives its speaker group.
    const SpeakerGroupRef group = SpeakerGroupById(SpeakerGroupOf(MapPosition(g_curOutput)));
    // Only a linked group (state 1) steps its members together.
    if (!group.flag || *group.flag != 1)
        return;
    // The current output is skipped; its own spin has already changed it.
    for (int m = 0; m < OUTPUT_COUNT; ++m)
        if (group.member[m] == m && m != g_curOutput)
            StepOutputDelay(m, step, id);
}

void COutputDlg::StepOutputDelay(int output, int step, int id)
{
    CKTV_OutData* out = OutputAt(output);
    if (!out)
        return;
    // The model keeps twice the strip value. Example: a model delay of 300 is 150; a ms step of +1
    // gives 151, stored as 302. cm and inch steps go through their index helpers.
    int v = out->GetDelay() / 2;
    if (id == IDC_DELAY_MS_SPIN)
        v += step;
    else if (id == IDC_DELAY_MS_SPIN + 1)
        v = StepDelayIndexCm(v, step);
    else if (id == IDC_DELAY_MS_SPIN + 2)
        v = StepDelayIndexInch(v, step);
    // A member keeps stepping with the others until it reaches an end.
    m_edits->SetDelay(output, std::clamp(v, 0, STRIP_DELAY_MAX));
}

void COutputDlg::UpdateDelayStepOnly()
{
    // While the step-only picture is visible, the delay edits are read-only.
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
    // The new mode is the opposite of the button. If AskEqMode is declined, button, look and model
    // stay unchanged.
    const int m = m_btnEqMode->GetCheck() ? 0 : 1;
    if (!BandRows::AskEqMode(m))
        return;
    m_btnEqMode->SetCheck(m);
    m_nEqMode = m;
    SetEqModeLook(m);
    {
        CommandLock lock(g_csCommand);
        m_pOut->SetEqMode(static_cast<uint8_t>(m));
        // The marks depend on the mode, so they are recomputed after it is set.
        MarkPassBand();
    }
    ResetBandsOfGroup();
    GraphRedraw(-1);
}

void COutputDlg::OnResetEqButton()
{
    // Nothing is reset unless the reset is confirmed.
    if (!BandRows::AskEqReset())
        return;
    ResetBandsOfGroup();
    GraphRedraw(-1);
}

void COutputDlg::ResetBandsOfGroup()
{
    // The view resets and sends the group's bands, then reloads the rows.
    if (m_pHost)
        m_pHost->ResetOutputEq();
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
    // For an EQ band the graph has already changed the model, so only the row is reloaded.
    if (band >= 0 && band < kBands) {
        m_rows.ReloadBand(band);
        return;
    }
    // Other band numbers from the graph are ignored.
    if (band != kHpfCorner && band != kLpfCorner)
        return;
    const bool high = band == kHpfCorner;
    CrossoverControls& c = high ? m_hpf : m_lpf;
    MarkBandLabel(-1, false);
    {
        CommandLock lock(g_csCommand);
        const int v = (high ? m_pOut->GetHpf() : m_pOut->GetLpf())->GetFreq();
        // The graph reports every tick of a drag; the linked outputs take a change.
        const bool changed = c.spin->GetPos() != v;
        // The spin always shows the model's corner, even when it has not changed.
        BandRows::ShowSpinValue(c.spin, v);
        if (changed)
            CopyCrossoverToLinked(high, 2);
        MarkPassBand();
    }
    GraphRedraw(band);
    m_rows.HighlightEdit(c.freq);
    // Focus moves to the frequency edit only when GraphTakeReleased reports true.
    if (GraphTakeReleased())
        c.freq->setFocus(Qt::OtherFocusReason);
}

void COutputDlg::OnEqBandFocus(int band)
{
    if (band >= 0 && band < kBands) {
        m_rows.FocusBand(band);
    } else if (band == kHpfCorner || band == kLpfCorner) {
        MarkBandLabel(-1, false);
        (band == kHpfCorner ? m_hpf : m_lpf).freq->setFocus(Qt::OtherFocusReason);
    }
}

void COutputDlg::OnDelayUnit(int id, int unit)
{
    // The host carries the unit change to the strips.
    if (m_pHost)
        m_pHost->SetStripsDelayUnit(id, unit);
}

// --- Operations no command of the program calls --------------------------------------

void COutputDlg::SetGain(int output, int gain)
{
    // Outputs with no data are ignored.
    if (!OutputAt(output))
        return;
    if (m_edits->SetGain(output, gain).changed)
        m_nLastOn = 1;
    // The model gave the gain to the linked outputs; their strips follow.
    for (int i : StripEdits::LinkGroupMembers(StripEdits::LinkGroupOf(output)))
        if (COutRoute_Dlg* strip = i != output && m_pHost ? m_pHost->Strip(i) : nullptr)
            strip->SetGain(OutputAt(i)->GetGain());
}

void COutputDlg::ToggleOutputOn(int output)
{
    CKTV_OutData* out = OutputAt(output);
    if (!out)
        return;
    // The new state is the opposite of the model's. It is kept in m_nLastOn so that
    // CopyOnStateToLinked can give it to the link group afterwards.
    m_nLastOn = out->GetOn() ? 0 : 1;
    m_edits->SetOn(output, m_nLastOn);
    if (COutRoute_Dlg* strip = m_pHost ? m_pHost->Strip(output) : nullptr)
        strip->SetOn(m_nLastOn != 0);
}

void COutputDlg::CopyOnStateToLinked(int output)
{
    if (!OutputAt(output))
        return;
    // Every other member gets m_nLastOn, the state the page set last (initially 1). Call this
    // after ToggleOutputOn or a gain edit.
    for (int i : StripEdits::LinkGroupMembers(StripEdits::LinkGroupOf(output))) {
        if (i == output)
            continue;
        m_edits->SetOn(i, m_nLastOn);
        if (COutRoute_Dlg* strip = m_pHost ? m_pHost->Strip(i) : nullptr)
            strip->SetOn(m_nLastOn != 0);
    }
}
