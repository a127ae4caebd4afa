/*
 * Builds and drives a page's band rows and the keyboard walk over them. Each row has a label,
 * frequency, Q and gain edits with hidden spins, a gain bar and a bypass button. An edit's value
 * is read through its spin, clamped to the spin's range, and written under g_csCommand into the
 * CFilter the page's RowBand gives. CopyToLinked then copies it to the linked channel, and
 * ShowEdited redraws the graph and marks the band. ShowRowValues and ReloadBand run the other way,
 * from filter to controls, and attach each row's BandBarLink so the filter moves the bar during
 * graph drags. Keys post focus messages whose handlers ask BandFocusCycle for the step and apply
 * it.
 */
#include "BandRows.h"

#include "BandBarLink.h"
#include "BitButton.h"
#include "BitmapSlider.h"
#include "CFStatic.h"
#include "Drawing.h"
#include "Filter.h"
#include "FontStatic.h"
#include "KeyWalk.h"
#include "Language.h"
#include "NumEdit.h"
#include "NumSpin.h"
#include "Prompt.h"
#include "Sync.h"
#include "WindowEvent.h"
#include "XPButton.h"

#include <QKeyEvent>
#include <QLineEdit>

#include <algorithm>

namespace {
constexpr COLORREF kSelectedColour = RGB(255, 0, 0);
constexpr int kLabelHeight = 14;
constexpr int kKeyLeft = 37;    // VK_LEFT: backward
constexpr int kKeyRight = 39;   // VK_RIGHT: forward
// The graph's indexes of the two crossover corners.
constexpr int kHighPassCorner = 31;
constexpr int kLowPassCorner = 32;

// Value kinds of the edits: a plain integer, the Q table, a gain with one decimal.
constexpr int kKindInteger = 4;
constexpr int kKindQ = 11;
constexpr int kKindBandGain = 10;
constexpr double kGainScale = 0.1;
constexpr double kGainOffset = 20.0;
// The bar's positions, 320 - gain step: +12 dB at the top.
constexpr int kBarRange = 240;
constexpr int kBarMappingGain = 10;
constexpr std::array kBypassSkin{8832, 8833, 8833, 8830, 8831, 8831};

// The all-bypass and mode buttons can be either button type the CheckButton variant holds;
// std::visit calls GetCheck on whichever pointer it carries.
int CheckOf(const BandRows::CheckButton& button)
{
    return std::visit([](auto* b) { return b->GetCheck(); }, button);
}

void SetCheckOf(const BandRows::CheckButton& button, int check)
{
    std::visit([check](auto* b) { b->SetCheck(check); }, button);
}

// Tr picks the text by language; any answer but Yes gives false.
bool AskYes(const char* chinese, const char* english)
{
    return ShowPrompt(Tr(chinese, english), MB_YESNO, PromptCaption()) == IDYES;
}

// Any kind other than frequency or Q, kGainEdit included, reads the gain index.
int ValueOf(const CFilter& band, int kind)
{
    switch (kind) {
    case BandRows::kFreqEdit: return band.GetFreq();
    case BandRows::kQEdit: return band.GetBandwidthIndex();
    default: return band.GetGainIndex();
    }
}

// The spin's position once the value is shown in it.
int Shown(CNumSpin* spin, int value)
{
    int lower = 0;
    int upper = 0;
    spin->GetRange32(lower, upper);
    // GetRange32 fills both bounds. With a range of 0..100, 130 gives 100 and -5 gives 0.
    return std::clamp(value, lower, upper);
}
} // namespace

// Only stores its arguments. The two check buttons hold null pointers, and no control exists,
// until Create.
BandRows::BandRows(QWidget& window, BandRowsPage& page, const BandRowIds& ids, const BandFocusCycle& walk,
                   int shownBands, COLORREF labelColour, SpinSetUp spins)
    : m_window(window), m_page(page), m_ids(ids), m_walk(walk), m_nShownBands(shownBands),
      m_labelColour(labelColour), m_spins(spins), m_allBypass(static_cast<CXPButton*>(nullptr)),
      m_eqMode(static_cast<CXPButton*>(nullptr))
{
}

BandRows::~BandRows()
{
    // The filters outlive the page; none may keep a bar of it.
    for (CFilter* band : m_attached)
        if (band)
            band->AttachSlider(nullptr);
}

// Creates the controls of all kBands rows, not only the shown ones. Each control's id is the first
// id in m_ids plus the band.
void BandRows::Create(CFStatic* graph, CheckButton allBypass, CheckButton eqMode)
{
    m_graph = graph;
    m_allBypass = allBypass;
    m_eqMode = eqMode;
    const auto make = [this]<class Control>(Control*& control, int id) {
        control = new Control(&m_window);
        SetCtrlId(control, id);
    };
    // The spin stays hidden and buddied to its edit. KindFirst sets the edit's kind before the
    // spin's range, RangeFirst after it.
    const auto makeEdit = [&](CNumEdit*& edit, CNumSpin*& spin, int editId, int spinId, int min, int max,
                              const auto& setKind) {
        make(edit, editId);
        make(spin, spinId);
        spin->hide();
        spin->SetBuddy(edit);
        if (m_spins == SpinSetUp::KindFirst)
            setKind(*edit);
        spin->SetRange(min, max);
        if (m_spins == SpinSetUp::RangeFirst)
            setKind(*edit);
    };
    for (int b = 0; b < kBands; ++b) {
        Row& row = m_rows[b];
        make(row.label, m_ids.label + b);
        row.label->SetTextEx(QString::number(b + 1), kLabelHeight, m_labelColour, 0);
        makeEdit(row.freq, row.freqSpin, m_ids.freq + b, m_ids.freqSpin + b, FILTER_MIN_FREQ, FILTER_MAX_FREQ,
                 [](CNumEdit& e) { e.SetKind(kKindInteger, ""); });
        makeEdit(row.q, row.qSpin, m_ids.q + b, m_ids.qSpin + b, 0, BANDWIDTH_INDEX_MAX,
                 [](CNumEdit& e) { e.SetKind(kKindQ, ""); });
        makeEdit(row.gain, row.gainSpin, m_ids.gain + b, m_ids.gainSpin + b, kGainMin, kGainMax, [](CNumEdit& e) {
            e.SetScale(kGainScale);
            e.SetOffset(kGainOffset);
            e.SetKind(kKindBandGain, "");
        });

        make(row.bar, m_ids.bar + b);
        row.bar->SetRange(0, kBarRange, false);
        row.bar->SetValueMapping(kBarMappingGain);
        // Bar and gain edit are buddies both ways. The link made here moves nothing until
        // ShowRowValues attaches it to a filter.
        row.bar->SetBuddyEdit(row.gain);
        row.gain->SetBuddySlider(row.bar);
        row.bar->EnableMouseNotify(true);
        m_barLinks[b] = std::make_unique<BandBarLink>(row.bar);

        make(row.bypass, m_ids.bypass + b);
        row.bypass->SetBitmaps(kBypassSkin[0], kBypassSkin[1], kBypassSkin[2], kBypassSkin[3], kBypassSkin[4],
                               kBypassSkin[5]);
        row.bypass->EnableMouseNotify(true);
        // The lambda captures b, so one handler serves every row.
        QObject::connect(row.bypass, &QAbstractButton::clicked, &m_window, [this, b] { OnBypass(b); });
    }
}

// --- Questions -------------------------------------------------------------------------

bool BandRows::AskEqMode(int graphic)
{
    // A nonzero graphic asks the PEQ-to-GEQ question; zero asks the reverse.
    return graphic ? AskYes("是否把参量均衡模式转换为图示均衡模式?", "Whether the PEQ Mode convert to GEQ Mode?")
                   : AskYes("是否把图示均衡模式转换为参量均衡模式?", "Whether the GEQ Mode convert to PEQ Mode?");
}

bool BandRows::AskEqReset()
{
    return AskYes("是否重置所有均衡?", "Whether the reset All EQ?");
}

// --- Spins -----------------------------------------------------------------------------

void BandRows::ShowSpinValue(CNumSpin* spin, int value)
{
    // Only the display is clamped; the filter keeps its own value.
    spin->SetPos(Shown(spin, value));
}

// Reads what was typed and clamps it to the spin's range. If clamping changed it, the clamped
// value is written back, so the edit shows what will be applied. With a range of 0..100, typing
// 130 shows and returns 100.
int BandRows::ReadSpin(CNumSpin* spin)
{
    const int v = spin->GetValue();
    const int clamped = Shown(spin, v);
    if (clamped != v)
        spin->SetPos(clamped);
    return clamped;
}

// --- Refresh ---------------------------------------------------------------------------

void BandRows::ShowRows()
{
    CommandLock lock(g_csCommand);
    UpdateAllBypassButton();
    ShowRowValues();
    MarkLabel(0, false);
    HighlightEdit(0, kFreqEdit, false);
}

void BandRows::ShowRowValues()
{
    CommandLock lock(g_csCommand);
    // Only the first m_nShownBands rows are refreshed; rows past them keep what they showed.
    for (int b = 0; b < m_nShownBands; ++b) {
        CFilter* band = m_page.RowBand(b);
        if (!band) {
            ShowNoBand(b);
            continue;
        }
        ShowSpinValue(m_rows[b].freqSpin, band->GetFreq());
        ShowSpinValue(m_rows[b].qSpin, band->GetBandwidthIndex());
        ShowGain(b, band->GetGainIndex());
        // Only the shown channel's bands move the bars.
        if (m_attached[b] != band) {
            if (m_attached[b])
                m_attached[b]->AttachSlider(nullptr);
            // The previous filter is detached first, so it no longer moves this row's bar.
            band->AttachSlider(m_barLinks[b].get());
            m_attached[b] = band;
        }
        // Comes after ShowGain, so a bypassed band's spin and bar end at 0 dB.
        ShowBypass(band->GetBypass() != 0, b);
    }
}

// A channel without bands (an input kind with no equaliser): the row keeps
// nothing of the channel shown before, and no filter moves its bar.
void BandRows::ShowNoBand(int b)
{
    if (m_attached[b])
        m_attached[b]->AttachSlider(nullptr);
    m_attached[b] = nullptr;
    for (CNumEdit* edit : {m_rows[b].freq, m_rows[b].q, m_rows[b].gain})
        edit->clear();
    m_rows[b].bar->SetPos(GAIN_INDEX_0DB);
    m_rows[b].bypass->SetCheck(0);
}

void BandRows::ShowGain(int b, int step)
{
    ShowSpinValue(m_rows[b].gainSpin, step);
    // The spin is clamped to its own range, the bar to kGainMin..kGainMax.
    m_rows[b].bar->SetPos(std::clamp(step, kGainMin, kGainMax));
}

void BandRows::ShowBypass(bool bypassed, int b)
{
    // A band index outside the rows is ignored.
    if (b < 0 || b >= kBands)
        return;
    m_rows[b].bypass->SetCheck(bypassed);
    // A bypassed band shows 0 dB; its own gain stays in the model.
    if (bypassed)
        ShowGain(b, GAIN_INDEX_0DB);
}

void BandRows::UpdateAllBypassButton()
{
    // With no band in row 0, the button and m_bAllBypassed keep their last state.
    if (!m_page.RowBand(0))
        return;
    CommandLock lock(g_csCommand);
    m_bAllBypassed = m_page.UpdateAllBypassed();
    SetCheckOf(m_allBypass, m_bAllBypassed);
}

// --- The selected band -----------------------------------------------------------------

int BandRows::SelectedBand() const
{
    // Found by comparing label pointers; -1 when no label is marked.
    for (int b = 0; m_pHiLabel && b < kBands; ++b)
        if (m_rows[b].label == m_pHiLabel)
            return b;
    return -1;
}

void BandRows::MarkLabel(int b, bool on)
{
    // Repaints any marked label in its normal colour first, so at most one label is red. With on
    // false or b out of range, it only clears.
    if (const int marked = SelectedBand(); marked >= 0)
        m_pHiLabel->SetTextEx(QString::number(marked + 1), kLabelHeight, m_labelColour, 0);
    m_pHiLabel = nullptr;
    if (!on || b < 0 || b >= kBands)
        return;
    m_pHiLabel = m_rows[b].label;
    m_pHiLabel->SetTextEx(QString::number(b + 1), kLabelHeight, kSelectedColour, 0);
}

void BandRows::SelectBand(int b)
{
    MarkLabel(b, true);
    m_graph->Redraw(b);
}

void BandRows::HighlightEdit(int b, int kind, bool on)
{
    // A kind other than frequency or Q highlights the gain edit. Off or an out-of-range b just
    // removes the highlight.
    if (!on || b < 0 || b >= kBands) {
        HighlightEdit(nullptr);
        return;
    }
    const Row& row = m_rows[b];
    HighlightEdit(kind == kFreqEdit ? row.freq : kind == kQEdit ? row.q : row.gain);
}

// One edit is highlighted at a time; the previous one is switched off first.
void BandRows::HighlightEdit(CNumEdit* edit)
{
    if (m_pHiEdit)
        m_pHiEdit->SetHighlight(false);
    m_pHiEdit = edit;
    if (m_pHiEdit)
        m_pHiEdit->SetHighlight(true);
}

void BandRows::ClearSelection()
{
    MarkLabel(0, false);
    HighlightEdit(nullptr);
    // Besides the label and edit, drops the graph's m_pHitFilter and redraws the graph with -1
    // instead of a band.
    m_graph->m_pHitFilter = nullptr;
    m_graph->Redraw(-1);
}

// --- Edits -----------------------------------------------------------------------------

CFilter* BandRows::BandAt(int b)
{
    // Null for an out-of-range b, before Create, or when the page has no filter for the row; each
    // handler below returns early on null.
    return b >= 0 && b < kBands && IsCreated() ? m_page.RowBand(b) : nullptr;
}

CNumSpin* BandRows::SpinOf(int b, int kind) const
{
    const Row& row = m_rows[b];
    return kind == kFreqEdit ? row.freqSpin : kind == kQEdit ? row.qSpin : row.gainSpin;
}

bool BandRows::OnCommand(int id)
{
    // Each row's edit and its spin report the same change.
    const auto in = [id](int first) { return id >= first && id < first + kBands; };
    if (in(m_ids.freq) || in(m_ids.freqSpin))
        OnFreq(in(m_ids.freq) ? id - m_ids.freq : id - m_ids.freqSpin);
    else if (in(m_ids.q) || in(m_ids.qSpin))
        OnQ(in(m_ids.q) ? id - m_ids.q : id - m_ids.qSpin);
    else if (in(m_ids.gain) || in(m_ids.gainSpin))
        OnGain(in(m_ids.gain) ? id - m_ids.gain : id - m_ids.gainSpin);
    else
        return false;
    return true;
}

void BandRows::OnFreq(int b)
{
    OnValue(b, kFreqEdit);
}

void BandRows::OnQ(int b)
{
    OnValue(b, kQEdit);
}

void BandRows::OnValue(int b, int kind)
{
    CFilter* band = BandAt(b);
    if (!band)
        return;
    // The value is written and copied to the linked channel only if it differs. ShowEdited and
    // MarkEdited run even when nothing changed.
    const int v = ReadSpin(SpinOf(b, kind));
    {
        CommandLock lock(g_csCommand);
        if (ValueOf(*band, kind) != v) {
            if (kind == kFreqEdit)
                band->SetFreq(v, 1);
            else
                band->SetBandwidthIndex(v);
            m_page.CopyToLinked(kind == kFreqEdit ? BandRowsPage::Value::Freq : BandRowsPage::Value::Q, b);
        }
    }
    ShowEdited(b, kind);
    m_page.MarkEdited();
}

void BandRows::OnGain(int b)
{
    if (!BandAt(b))
        return;
    const int v = ReadSpin(m_rows[b].gainSpin);
    // The bar follows the clamped value before ApplyGain compares it with the filter's gain.
    m_rows[b].bar->SetPos(v);
    ApplyGain(b, v);
    m_page.MarkEdited();
}

void BandRows::OnBar(int b)
{
    CFilter* band = BandAt(b);
    if (!band)
        return;
    const int s = m_rows[b].bar->GetPos();
    // The bar's range 0..kBarRange is wider than the gain limits, so the position is clamped
    // before it reaches the filter.
    if (m_page.BarSetsUnchangedGain() || band->GetGainIndex() != s)
        ShowSpinValue(m_rows[b].gainSpin, s);
    ApplyGain(b, std::clamp(s, kGainMin, kGainMax));
}

// No BandAt check here; its callers have already made sure the row has a filter.
void BandRows::ApplyGain(int b, int step)
{
    {
        CommandLock lock(g_csCommand);
        CFilter* band = m_page.RowBand(b);
        if (band->GetGainIndex() != step) {
            band->SetGainIndex(step);   // 0 dB bypasses the band
            // Setting the gain can change the band's bypass, so the row's button and the
            // all-bypass button are refreshed with it.
            ShowBypass(band->GetBypass() != 0, b);
            m_page.CopyToLinked(BandRowsPage::Value::Gain, b);
            UpdateAllBypassButton();
        }
    }
    ShowEdited(b, kGainEdit);
}

void BandRows::OnBypass(int b)
{
    CFilter* band = BandAt(b);
    if (!band)
        return;
    Row& row = m_rows[b];
    // The button never toggles itself: the click asks for the opposite of what it shows.
    const int asked = row.bypass->GetCheck() ? 0 : 1;
    {
        CommandLock lock(g_csCommand);
        // The filter's bypass is read back rather than taking asked as set.
        band->SetBypass(asked);
        if (band->GetBypass()) {
            ShowBypass(true, b);
        } else {
            // On restore the row shows the filter's own gain again, since only the 0 dB display
            // was changed while bypassed.
            ShowGain(b, band->GetGainIndex());
            row.bypass->SetCheck(0);
        }
        m_page.CopyToLinked(BandRowsPage::Value::Bypass, b);
        UpdateAllBypassButton();
    }
    ShowEdited(b, kGainEdit);
    row.gain->setFocus(Qt::OtherFocusReason);
    m_page.MarkEdited();
}

void BandRows::ShowEdited(int b, int kind)
{
    m_graph->Redraw(b);
    MarkLabel(b, true);
    HighlightEdit(b, kind, true);
}

bool BandRows::OnBarMessage(int id, bool moved)
{
    // Ids outside the bar range return false. When moved is set, the focus goes back to the
    // highlighted edit.
    if (id < m_ids.bar || id >= m_ids.bar + kBands)
        return false;
    OnBar(id - m_ids.bar);
    if (moved && m_pHiEdit)
        m_pHiEdit->setFocus(Qt::OtherFocusReason);
    return true;
}

void BandRows::ToggleAllBypass()
{
    if (!BandAt(0))
        return;
    ClearSelection();
    // The opposite of what the button shows. It is applied to the model before the question, and a
    // No below rolls it back with !a.
    int a = CheckOf(m_allBypass) ? 0 : 1;
    {
        CommandLock lock(g_csCommand);
        m_page.BypassAllBands(a);
        // Restoring a channel whose every filter is bypassed in its own right
        // changes nothing: the button stays checked and nothing is asked.
        if (!a && m_page.UpdateAllBypassed()) {
            m_page.BypassAllBands(1);
            SetCheckOf(m_allBypass, 1);
            return;
        }
        // Read back after applying, so the question asked follows the state the channel actually
        // reached.
        a = m_page.UpdateAllBypassed();
        m_bAllBypassed = a;
    }
    // The first lock ended with its block, so g_csCommand is not held while the question is open.
    const bool yes = a ? AskYes("是否直通所有均衡?", "Whether ByPass All EQ?")
                       : AskYes("是否恢复所有均衡?", "Whether Restore All EQ?");
    CommandLock lock(g_csCommand);
    if (!yes) {
        m_page.BypassAllBands(!a);
        SetCheckOf(m_allBypass, !a);
        return;
    }
    for (int b = 0; b < kBands; ++b) {
        const CFilter* band = m_page.RowBand(b);
        // On restore each row shows its filter's gain before ShowBypass puts bypassed rows back to
        // 0 dB.
        if (!a)
            ShowGain(b, band->GetGainIndex());
        ShowBypass(band->GetBypass() != 0, b);
    }
    m_page.SendAllBypassed(a);
    SetCheckOf(m_allBypass, a);
    m_graph->Redraw(-1);
    m_page.MarkEdited();
}

void BandRows::ReloadBand(int b)
{
    CFilter* band = BandAt(b);
    if (!band)
        return;
    Row& row = m_rows[b];
    {
        CommandLock lock(g_csCommand);
        // The graph reports a drag every tick; one that moved nothing is no edit.
        bool changed = false;
        // Each spin is compared with the filter's clamped value before the spins are updated. Only
        // a difference counts as a change to copy.
        for (int kind : {kFreqEdit, kQEdit, kGainEdit}) {
            CNumSpin* spin = SpinOf(b, kind);
            changed = changed || spin->GetPos() != Shown(spin, ValueOf(*band, kind));
        }
        ShowSpinValue(row.freqSpin, band->GetFreq());
        ShowSpinValue(row.qSpin, band->GetBandwidthIndex());
        ShowGain(b, band->GetGainIndex());
        ShowBypass(band->GetBypass() != 0, b);
        if (changed)
            m_page.CopyToLinked(BandRowsPage::Value::Band, b);
        UpdateAllBypassButton();
    }
    MarkLabel(b, true);
    HighlightEdit(b, kGainEdit, true);
    // The gain edit takes the focus only once, when the graph reports a release, and the flag is
    // reset.
    if (m_graph->m_bReleased) {
        m_graph->m_bReleased = false;
        row.gain->setFocus(Qt::OtherFocusReason);
    }
    m_page.MarkEdited();
}

void BandRows::FocusBand(int b)
{
    if (b < 0 || b >= kBands || !IsCreated())
        return;
    MarkLabel(b, true);
    HighlightEdit(b, kGainEdit, true);
    m_rows[b].gain->setFocus(Qt::OtherFocusReason);
}

// --- Keys ------------------------------------------------------------------------------

bool BandRows::IsGraphic() const
{
    return CheckOf(m_eqMode) != 0;
}

bool BandRows::TranslateKey(QKeyEvent* key)
{
    auto* edit = qobject_cast<QLineEdit*>(KeyFocus());
    const int id = edit ? CtrlId(edit) : 0;
    // Returns true for Enter, Tab and Escape even when no edit has the focus, and false for any
    // other key. In graphic mode Enter walks forward; in parametric mode it walks by band.
    if (IsEnterKey(key)) {
        // The edit still takes the key, so it commits what was typed first.
        if (edit)
            PostWindowMessage(&m_window, IsGraphic() ? WM_FOCUS_NEXT : WM_FOCUS_PAIR, id, IsGraphic() ? kKeyRight : 0);
    } else if (IsTabKey(key)) {
        // Shift+Tab is still the Tab key: it walks on. The backward walk
        // answers only a WM_FOCUS_NEXT that asks for it.
        if (edit)
            PostWindowMessage(&m_window, WM_FOCUS_NEXT, id, kKeyRight);
    } else if (IsEscapeKey(key)) {
        // The focus moves to the page itself, so no edit keeps it.
        m_window.setFocus(Qt::OtherFocusReason);
    } else {
        return false;
    }
    return true;
}

void BandRows::BeginWalk()
{
    QWidget* focus = KeyFocus();
    // An edit inside the page already has the focus, so the walk goes on from there instead.
    if (qobject_cast<QLineEdit*>(focus) && m_window.isAncestorOf(focus))
        return;
    // Start is the first edit's id minus one, and the step after it lands on the first band's gain
    // edit in graphic mode or its frequency edit in parametric mode.
    PostWindowMessage(&m_window, WM_FOCUS_NEXT, m_walk.Start(IsGraphic()), kKeyRight);
    HighlightEdit(nullptr);
}

void BandRows::OnFocusNext(int id, int key)
{
    // A key other than left or right moves no focus, but the pointer check below still runs.
    if (key == kKeyRight)
        FocusNext(id);
    else if (key == kKeyLeft)
        FocusPrevious(id);
    // The pointer leaves the graph, so its hover marks no band meanwhile.
    const QRect graph = m_graph->GetWindowRect();
    if (graph.contains(m_pWarp->Position()))
        m_pWarp->MoveTo(QPoint(graph.left(), m_graph->GetClientRect().height()));
}

void BandRows::OnFocusPair(int id)
{
    ApplyStep(m_walk.Pair(id, IsGraphic(), ShownEdits()));
}

void BandRows::FocusNext(int id)
{
    ApplyStep(m_walk.Next(id, IsGraphic(), ShownEdits()));
}

void BandRows::FocusPrevious(int id)
{
    ApplyStep(m_walk.Previous(id, IsGraphic(), ShownEdits()));
}

BandFocusCycle::Shown BandRows::ShownEdits() const
{
    // An id with no control counts as hidden, as does a control that is hidden or disabled.
    return [this](int id) {
        const QWidget* w = FindCtrl(&m_window, id);
        return w && !w->isHidden() && w->isEnabled();
    };
}

void BandRows::ApplyStep(const std::optional<BandFocusCycle::Step>& step)
{
    // A walk that returns no step changes neither the focus nor any mark.
    if (!step)
        return;
    // The focus first: an edit left with typed text commits it, and the mark
    // then shows the band arrived at.
    if (QWidget* w = FindCtrl(&m_window, step->edit))
        w->setFocus(Qt::TabFocusReason);
    using Mark = BandFocusCycle::Mark;
    switch (step->mark) {
    case Mark::Band: SelectBand(step->band); break;
    case Mark::HighPass: m_graph->Redraw(kHighPassCorner); break;
    case Mark::LowPass: m_graph->Redraw(kLowPassCorner); break;
    case Mark::ClearBand: ClearSelection(); break;
    case Mark::None: break;
    }
}
