// The equaliser band rows the output page and the input page share: per band
// a number label, frequency, Q and gain edits with their hidden spins, a gain
// bar and a bypass button; the selected band (its label red, one edit
// highlighted); the rows' edit handlers, the all-bypass command, the
// Enter/Tab walk and the pointer moved off the graph while the keys walk.
// Each page gives its ids, its walk and its label colour as data, places and
// skins the controls itself, and answers what differs (BandRowsPage).
//
// Every model write here holds g_csCommand, so the device worker never packs
// a band halfway through an edit. Window thread only.
#pragma once

#include "BandFocusCycle.h"
#include "Colors.h"
#include "PointerWarp.h"

#include <array>
#include <memory>
#include <variant>

class BandBarLink;
class CBitButton;
class CBitmapSlider;
class CFStatic;
class CFilter;
class CFontStatic;
class CNumEdit;
class CNumSpin;
class CXPButton;
class QKeyEvent;
class QObject;
class QWidget;

// What the rows ask of the page they are on.
class BandRowsPage {
public:
    // What a band edit changed: one value, or frequency, Q and gain at once
    // (a drag in the graph).
    enum class Value { Freq, Q, Gain, Bypass, Band };

    // Band b (0..30) of the channel the page shows; null while it shows none.
    // Every handler asks first, so the page can take its channel afresh.
    virtual CFilter* RowBand(int b) = 0;
    // A value of band b changed through the rows; called under g_csCommand.
    virtual void CopyToLinked(Value /*what*/, int /*b*/) {}
    // After every band edit, whether it changed a value or not.
    virtual void MarkEdited() {}
    // A bar's step goes into the gain spin only when it is not the band's
    // step already (the input page); otherwise every time.
    virtual bool BarSetsUnchangedGain() const { return true; }
    // The channel's temporary bypass of every band, its all-bypassed state
    // read back, and the channel's send after the user confirmed.
    virtual void BypassAllBands(int on) = 0;
    virtual int UpdateAllBypassed() = 0;
    virtual void SendAllBypassed(int bypassed) = 0;

protected:
    ~BandRowsPage() = default;
};

// The first control id of each kind; band b's control is that id + b.
struct BandRowIds {
    int label;
    int freq;
    int freqSpin;
    int q;
    int qSpin;
    int gain;
    int gainSpin;
    int bar;
    int bypass;
};

class BandRows {
public:
    static constexpr int kBands = 31;
    // The edit kinds, as the highlight and the keys name them.
    static constexpr int kFreqEdit = 0;
    static constexpr int kQEdit = 1;
    static constexpr int kGainEdit = 2;
    // The gain edits' range in gain steps (GAIN_INDEX_0DB is 0 dB).
    static constexpr int kGainMin = 80;
    static constexpr int kGainMax = 320;

    // The all-bypass and equaliser-mode buttons are one of these on each page.
    using CheckButton = std::variant<CXPButton*, CBitButton*>;

    struct Row {
        CFontStatic* label = nullptr;
        CNumEdit* freq = nullptr;
        CNumSpin* freqSpin = nullptr;
        CNumEdit* q = nullptr;
        CNumSpin* qSpin = nullptr;
        CNumEdit* gain = nullptr;
        CNumSpin* gainSpin = nullptr;
        CBitmapSlider* bar = nullptr;
        CXPButton* bypass = nullptr;
    };

    // Which each row's edit gets first: its kind or its spin's range. A spin
    // takes its buddy's kind as its step mode when it gets its range, so a
    // frequency spin set up after its edit steps along the grid.
    enum class SpinSetUp { RangeFirst, KindFirst };

    // shownBands: the rows a refresh loads (the keys walk as `walk` says).
    BandRows(QWidget& window, BandRowsPage& page, const BandRowIds& ids, const BandFocusCycle& walk, int shownBands,
             COLORREF labelColour, SpinSetUp spins);
    ~BandRows();
    BandRows(const BandRows&) = delete;
    BandRows& operator=(const BandRows&) = delete;

    // Makes the rows' controls as children of the window, unplaced, with
    // their kinds, ranges, buddies and the bypass skin; the page places and
    // dresses them. The graph and buttons belong to the page.
    void Create(CFStatic* graph, CheckButton allBypass, CheckButton eqMode);
    bool IsCreated() const { return m_rows[0].label != nullptr; }
    const Row& RowAt(int b) const { return m_rows[b]; }
    // Tests replace the pointer warp of the keyboard walk (not owned; null
    // brings the real pointer back).
    void SetPointerWarp(PointerWarp* warp) { m_pWarp = warp ? warp : &m_defaultWarp; }

    // --- The questions of the equaliser-wide commands: Yes or not ---
    static bool AskEqMode(int graphic);
    static bool AskEqReset();

    // --- What a spin shows and reads: held within its range, silently ---
    static void ShowSpinValue(CNumSpin* spin, int value);
    static int ReadSpin(CNumSpin* spin);

    // --- Refresh (the model is never changed) ---
    // The shown rows from the model, the all-bypass button, no band selected.
    void ShowRows();
    // The shown rows alone.
    void ShowRowValues();
    void ShowBypass(bool bypassed, int b);
    void UpdateAllBypassButton();

    // --- The selected band ---
    void MarkLabel(int b, bool on);
    // The label marked and the band highlighted in the graph.
    void SelectBand(int b);
    // kind: kFreqEdit, kQEdit or kGainEdit. Moves no keyboard focus.
    void HighlightEdit(int b, int kind, bool on);
    // Any numeric edit of the page as the highlighted one; null: none.
    void HighlightEdit(CNumEdit* edit);
    void ClearSelection();
    // The band whose label is red; -1 for none.
    int SelectedBand() const;
    CNumEdit* HighlightedEdit() const { return m_pHiEdit; }
    CFontStatic* HighlightedLabel() const { return m_pHiLabel; }

    // --- Edits ---
    // WM_COMMAND of a row's edit or spin; false for any other id.
    bool OnCommand(int id);
    void OnFreq(int b);
    void OnQ(int b);
    void OnGain(int b);
    void OnBar(int b);
    void OnBypass(int b);
    // WM_SLIDER_MOVING (moved false) or WM_SLIDER_MOVED of a gain bar;
    // false for another slider.
    bool OnBarMessage(int id, bool moved);
    void ToggleAllBypass();
    // The graph moved band b: the row shows the model again, and the page
    // copies the band only when the move changed what the row showed.
    void ReloadBand(int b);
    // The band's gain edit takes the keyboard focus, marked.
    void FocusBand(int b);

    // --- Keys ---
    // Enter, Tab (Shift held or not) and Escape on the window or a control
    // of it: true for those keys, which then go on without the dialog's own
    // handling.
    bool TranslateKey(QKeyEvent* key);
    // Tab with no edit focused: the walk starts at the first band.
    void BeginWalk();
    // key 39 forward, 37 backward; then the pointer leaves the graph.
    void OnFocusNext(int id, int key);
    void OnFocusPair(int id);
    void FocusNext(int id);
    void FocusPrevious(int id);

private:
    CFilter* BandAt(int b);
    CNumSpin* SpinOf(int b, int kind) const;
    void OnValue(int b, int kind);
    // Steps 2 and 3 of a gain edit, shared by the gain edit and the bar.
    void ApplyGain(int b, int step);
    // The gain spin and bar at a gain step.
    void ShowGain(int b, int step);
    // Row b empty: the page shows no channel with bands.
    void ShowNoBand(int b);
    void ShowEdited(int b, int kind);
    bool IsGraphic() const;
    void ApplyStep(const std::optional<BandFocusCycle::Step>& step);
    BandFocusCycle::Shown ShownEdits() const;

    QWidget& m_window;
    BandRowsPage& m_page;
    BandRowIds m_ids;
    BandFocusCycle m_walk;
    int m_nShownBands;
    COLORREF m_labelColour;
    SpinSetUp m_spins;
    CFStatic* m_graph = nullptr;
    CheckButton m_allBypass;
    CheckButton m_eqMode;
    PointerWarp m_defaultWarp;
    PointerWarp* m_pWarp = &m_defaultWarp;

    std::array<Row, kBands> m_rows{};
    // Let a graph drag move the bars; each knows the filter it is attached to.
    std::array<std::unique_ptr<BandBarLink>, kBands> m_barLinks;
    std::array<CFilter*, kBands> m_attached{};
    CFontStatic* m_pHiLabel = nullptr;   // the red band label, or none
    CNumEdit* m_pHiEdit = nullptr;       // the highlighted edit, any of the page's
    int m_bAllBypassed = 0;
};
