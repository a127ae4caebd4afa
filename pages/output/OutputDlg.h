// The output page: the 31 equaliser bands, the crossover, the settings and
// the speaker positions of the current output (g_curOutput). The view creates
// it in its page container, gives it the data set and its host (what the page
// needs of the view) and calls the members below. Every edit goes through
// the model's setters under g_csCommand and is repeated on the outputs of
// the same link group; the model's pending flags carry it to the device.
// The band rows are the unit both equaliser pages share (BandRows); the
// page's members of their names are one-line entries to it.
//
// Window thread only.
#pragma once

#include "BandRows.h"
#include "DataDefine.h"
#include "KeyWalk.h"
#include "OutputPageCommands.h"
#include "StripEdits.h"

#include <QFont>
#include <QPixmap>
#include <QRect>
#include <QString>
#include <QWidget>

#include <array>
#include <memory>
#include <optional>

class CBitButton;
class CBitmapSlider;
class CBtnPng;
class CChangnal_Line;
class CDelayDlg;
class CFStatic;
class CComBoxBtn;
class CFilter;
class CKTV_Data;
class CKTV_OutData;
class CNumEdit;
class CNumSpin;
class CQMX540View;
class CXPButton;
class OutputPageHost;
class QKeyEvent;

class COutputDlg : public QWidget, public OutputPageCommands, public KeyPreTranslator, private BandRowsPage {
public:
    static constexpr int IDD = 136;
    static constexpr int kBands = BandRows::kBands;
    static constexpr int kPositions = 24;
    static constexpr int kMixInputsOnPage = MIX_PAGE_INPUT_COUNT;

    // Control ids of template 136; a band row's control is its first id + b.
    static constexpr int IDC_GRAPH = 4000;
    static constexpr int IDC_BAND_LABEL = 5280;
    static constexpr int IDC_BAND_FREQ = 5200;
    static constexpr int IDC_BAND_FREQ_SPIN = 5240;
    static constexpr int IDC_BAND_Q = 4500;
    static constexpr int IDC_BAND_Q_SPIN = 4540;
    static constexpr int IDC_BAND_GAIN = 5000;
    static constexpr int IDC_BAND_GAIN_SPIN = 5040;
    static constexpr int IDC_BAND_BAR = 5100;
    static constexpr int IDC_BAND_BYPASS = 5320;
    static constexpr int IDC_ALL_BYPASS = 1976;
    static constexpr int IDC_EQ_MODE = 5686;
    static constexpr int IDC_EQ_RESET = 5687;
    static constexpr int IDC_HPF_FAMILY = 1010;
    static constexpr int IDC_LPF_FAMILY = 1011;
    static constexpr int IDC_HPF_SLOPE = 1012;
    static constexpr int IDC_LPF_SLOPE = 1013;
    static constexpr int LIST_HPF_FAMILY = 1014;
    static constexpr int LIST_HPF_SLOPE = 1015;
    static constexpr int LIST_LPF_FAMILY = 1016;
    static constexpr int LIST_LPF_SLOPE = 1017;
    static constexpr int IDC_HPF_FREQ = 1004;
    static constexpr int IDC_LPF_FREQ = 1005;
    static constexpr int IDC_HPF_FREQ_SPIN = 1351;
    static constexpr int IDC_LPF_FREQ_SPIN = 1352;
    static constexpr int IDC_POLARITY = 4001;
    static constexpr int IDC_GAIN = 4002;
    static constexpr int IDC_GAIN_SPIN = 4003;
    static constexpr int IDC_GAIN_SLIDER = 4004;
    static constexpr int IDC_DELAY_MS = 4010;     // 4011 cm, 4012 inch
    static constexpr int IDC_DELAY_MS_SPIN = 4013;
    static constexpr int IDC_DELAY_MS_STEP = 4016;
    static constexpr int IDC_POSITION_FIRST = 4600;   // 4600..4623
    static constexpr int IDC_MAP_LOCK = 4700;
    static constexpr int IDC_LINK_LR = 4701;
    static constexpr int IDC_SPARE_STATE = 4702;
    static constexpr int IDC_MAP_LOAD = 4703;
    static constexpr int IDC_MAP_SAVE = 4704;
    static constexpr int IDC_LANGUAGE_PICTURE = 5311;
    static constexpr int IDC_INPUT_PICTURE = 5688;
    static constexpr int IDC_SHOW_PAGE2 = 5689;
    static constexpr int IDC_STEP_ONLY_PICTURE = 5083;
    static constexpr int IDC_PICTURE_712 = 5084;
    static constexpr int IDC_PICTURE_713 = 5085;

    explicit COutputDlg(QWidget* parent);
    ~COutputDlg() override;

    void SetView(CQMX540View* view) { m_pView = view; }
    // What the page needs of the view; not owned, may stay null (tests of
    // the page alone): then nothing is queued and no strip is touched.
    void SetHost(OutputPageHost* host) { m_pHost = host; }
    // Tests replace the pointer warp of the keyboard walk (not owned).
    void SetPointerWarp(PointerWarp* warp) { m_rows.SetPointerWarp(warp); }
    // Stores the data set and shows output 1. data outlives the page.
    void SetData(CKTV_Data* data);
    // Shows (any non-zero command) or hides the page; nothing else. True
    // when the page was shown before, as the window call answers.
    virtual bool ShowPage(int show);

    // --- Refreshes (the model is never changed by them) ---
    void RefreshAll();
    void RefreshChannel() override;
    void RefreshBands();
    void RefreshCrossover();
    void ApplyLanguage();
    void ShowInputPicture();
    void SelectOutput(int output, int ignored = 0);
    CKTV_OutData* CurrentOutput() const { return m_pOut; }
    int Polarity() const { return m_nPolarity; }
    int EqMode() const { return m_nEqMode; }
    bool IsLinkChecked() const;
    bool IsMapLockChecked() const;
    // The link and map-lock buttons of the page and of its delay-unit panel.
    void SetLinkState(bool linked);
    void SetMapLockState(bool locked);

    // --- Band rows ---
    void OnBandFreqChanged(int b) { m_rows.OnFreq(b); }
    void OnBandQChanged(int b) { m_rows.OnQ(b); }
    void OnBandGainChanged(int b) { m_rows.OnGain(b); }
    void OnBandBypassButton(int b) { m_rows.OnBypass(b); }
    void OnGainBarChanged(int b) { m_rows.OnBar(b); }
    void OnAllBypassButton() { ToggleAllBypass(); }
    void ToggleAllBypass() { m_rows.ToggleAllBypass(); }
    void ShowBandBypass(bool bypassed, int b) { m_rows.ShowBypass(bypassed, b); }
    void MarkPassBand();
    void SetEqModeLook(int mode);
    void MarkBandLabel(int b, bool on) { m_rows.MarkLabel(b, on); }
    void SelectBandLabel(int b) { m_rows.SelectBand(b); }
    void SetFocusedEdit(int b, int kind, bool on) { m_rows.HighlightEdit(b, kind, on); }
    void ClearBandSelection() { m_rows.ClearSelection(); }
    void UpdateAllBypassButton() { m_rows.UpdateAllBypassButton(); }
    // Band b's value, or frequency, Q and gain, given to the linked outputs.
    void CopyBandFreqToLinked(int b);
    void CopyBandQToLinked(int b);
    void CopyBandGainToLinked(int b);
    void CopyBandBypassToLinked(int b);
    void CopyBandToLinked(int b);
    void SendAllBypassToLinked(int on);
    int SelectedBand() const { return m_rows.SelectedBand(); }
    QWidget* FocusedEdit() const;

    // --- Crossover ---
    void OnDropListSelect(int listId, int index);
    void OnHpfFamilyChanged() { OnCrossoverListChanged(true, false); }
    void OnHpfSlopeChanged() { OnCrossoverListChanged(true, true); }
    void OnLpfFamilyChanged() { OnCrossoverListChanged(false, false); }
    void OnLpfSlopeChanged() { OnCrossoverListChanged(false, true); }
    void OnHpfFreqChanged() { OnCrossoverFreqChanged(true); }
    void OnLpfFreqChanged() { OnCrossoverFreqChanged(false); }
    void FillHighPassSlopeList();
    void CopyHpfFamilyToLinked() { CopyCrossoverToLinked(true, 0); }
    void CopyHpfSlopeToLinked() { CopyCrossoverToLinked(true, 1); }
    void CopyHpfFreqToLinked() { CopyCrossoverToLinked(true, 2); }
    void CopyLpfFamilyToLinked() { CopyCrossoverToLinked(false, 0); }
    void CopyLpfSlopeToLinked() { CopyCrossoverToLinked(false, 1); }
    void CopyLpfFreqToLinked() { CopyCrossoverToLinked(false, 2); }

    // --- Channel settings ---
    void OnGainChanged();
    void OnPolarityButton();
    void OnDelayMsChanged() { OnDelayChanged(0); }
    void OnDelayCmChanged() { OnDelayChanged(1); }
    void OnDelayInchChanged() { OnDelayChanged(2); }
    void OnSpinDelta(int id, int step);
    void StepOutputDelay(int output, int step, int id);
    void UpdateDelayStepOnly();
    void RefreshGroupControls();
    void OnEqModeButton();
    void OnResetEqButton();
    void OnShowPage2Button();
    void OnSliderMoving(int id, int position);
    void OnSliderMoved(int id, int position);
    void OnCurveBandDrag(int band);
    void ApplyCurveBandDrag(int band);
    void OnCurveLostFocus() {}
    void OnCtrlMouseOver() {}
    void OnEqBandFocus(int band);
    void OnDelayUnit(int id, int unit);

    // A strip's edit of output `output` (0..11), written to the model when it
    // differs; the model raises the pending flag. Other outputs are ignored.
    void SetPolarity(int output, int polarity);
    // value: the strip's delay, 0..960; the output keeps twice that.
    void SetDelay(int output, int value);
    void SetOutputOn(int output, bool on);
    void SetGain(int output, int gain);
    void ToggleOutputOn(int output);
    void CopyOnStateToLinked(int output);

    // A second master strip object the page holds and never creates a window
    // for; the view builds it, as the strip's library lies above the page's.
    void HoldGainDlg(std::unique_ptr<QWidget> strip) { m_gainDlg = std::move(strip); }

    // The page's own entry for a strip's toggle of input 1..6: the level it
    // applies, set first. The view applies strip toggles through StripEdits,
    // which stores the same level, so nothing in the program calls these.
    void SetPendingMixLevel(int input, int level);
    int PendingMixLevel(int input) const;
    // Input k (1..6) into `output`: the pending level when on, 0 when off.
    void SetMixLevel(int input, int output, bool on);
    void SetMixLevel1(int output, bool on) { SetMixLevel(1, output, on); }
    void SetMixLevel2(int output, bool on) { SetMixLevel(2, output, on); }
    void SetMixLevel3(int output, bool on) { SetMixLevel(3, output, on); }
    void SetMixLevel4(int output, bool on) { SetMixLevel(4, output, on); }
    void SetMixLevel5(int output, bool on) { SetMixLevel(5, output, on); }
    void SetMixLevel6(int output, bool on) { SetMixLevel(6, output, on); }

    // --- Speaker positions and the output map ---
    void ShowPositionButton(int position, bool checked, int output);
    void CheckPositionButton(int position, bool checked);
    void HidePositionButton(int position);
    void SetPositionButtonShown(int position, bool show);
    void HideAllPositionButtons();
    void ReleaseAllPositions();
    void OnPositionButton(int position);
    void ResetOutputMap() override;
    void OnLoadMapButton();
    void OnSaveMapButton();
    bool ToggleMapLock() override;
    void CheckMapLock();
    void ApplyMapLock();
    void SetOutputPosition(int output, int position);
    // The skinned box; 6 Yes, 7 No, 1 OK.
    int MessageDialog(const QString& text, int type, int caption);
    CBtnPng* PositionButton(int position) const;
    CFStatic* Graph() const { return m_pGraph; }
    CDelayDlg* DelayPanel() const { return m_pDelayDlg; }
    CChangnal_Line* CurveStrip() const { return m_pCurveStrip; }

    // --- Linking ---
    bool ToggleLRLink() override;
    void RedrawLinkedCurves(int output);
    void RedrawGraph();
    void SelectLinkedPartners(int output);
    void MuteLinkMembers(int output, bool begin);
    void ShowGroupOnStrips(int output, int mask);
    void CopyToLinkGroup(int output);
    void OnLinkGroupCopy(int output);
    void OnChannelPaste(int from, int to);

    // --- Keyboard ---
    // Enter, Tab and Escape walk the bands and go on to the view.
    bool PreTranslateMessage(QKeyEvent* key) override;
    void BeginKeyNavigation() { m_rows.BeginWalk(); }
    void OnFocusNext(int id, int key) { m_rows.OnFocusNext(id, key); }
    void OnFocusPair(int id) { m_rows.OnFocusPair(id); }
    void FocusNext(int id) { m_rows.FocusNext(id); }
    void FocusPrevious(int id) { m_rows.FocusPrevious(id); }
    // The walk: the band rows, then the page gain, the crossover and the delays.
    static const BandFocusCycle& KeyCycle();

    // The left/right link direction dialog (no parent): false when not confirmed.
    bool RunLinkDialog(int& direction);

    std::array<int, 12> m_savedOn{};   // on switches kept while a group copy runs

protected:
    void paintEvent(QPaintEvent* event) override;
    void customEvent(QEvent* event) override;

private:
    struct CrossoverControls {
        CComBoxBtn* family = nullptr;
        CComBoxBtn* slope = nullptr;
        CNumEdit* freq = nullptr;
        CNumSpin* spin = nullptr;
        int corner = 0;                        // the graph's corner index
    };

    void OnInitDialog();
    void SetupControls();
    // The first part of a channel refresh: the all-bypass and mode buttons and the rows.
    void ShowBands();
    void PlaceBandRow(int b);
    void CreateCrossoverLists(CrossoverControls& c, int familyId, int slopeId, int familyList, int slopeList,
                              int corner);
    void CreateCrossoverFreq(CrossoverControls& c, int freqId, int spinId, int corner);
    void CreateSettingsControls();
    void CreatePositionButtons();
    void CreateStateButtons();
    void FillFamilyList(CComBoxBtn* list, bool chinese);
    void FillSlopeList(CComBoxBtn* list, bool chinese);
    void ShowCrossover(CrossoverControls& c, CFilter* filter);
    void ApplyLanguageSkins();
    void OnCommand(int id);
    void OnDelayChanged(int unit);
    // A strip shows the output on once a gain edit has switched it on.
    void ShowSwitchedOn(const GainEdit& edit);
    // A slider's moving (moved false) or moved message: a band's bar or the page gain's.
    void OnSlider(int id, bool moved);
    void ResetBandsOfGroup();
    // A family (slope false) or slope chosen in a list of the high-pass or low-pass.
    void OnCrossoverListChanged(bool high, bool slope);
    void OnCrossoverFreqChanged(bool high);
    void CopyCrossoverToLinked(bool high, int what);   // 0 family, 1 slope, 2 frequency
    // A car-picture click: the view makes output current everywhere.
    void SelectFromPage(int output);
    void MarkEdited() override;

    // What the band rows ask of the page: the current output, taken afresh.
    CFilter* RowBand(int b) override;
    void CopyToLinked(Value what, int b) override;
    void BypassAllBands(int on) override;
    int UpdateAllBypassed() override;
    void SendAllBypassed(int bypassed) override;

    // The response graph (Redraw and its band); kept in one place.
    void GraphRedraw(int band);
    void GraphShowOutput(int output);
    bool GraphTakeReleased();

    CKTV_OutData* OutputAt(int output) const;
    QWidget* Ctrl(int id) const;

    CQMX540View* m_pView = nullptr;
    OutputPageHost* m_pHost = nullptr;
    CKTV_Data* m_pData = nullptr;      // the view's data set
    CKTV_OutData* m_pOut = nullptr;    // the current output, re-read by the refreshes and handlers
    std::optional<StripEdits> m_edits;   // the strip setters' writes, on the data set
    std::unique_ptr<QWidget> m_gainDlg;   // parentless, never shown: no window
    QFont m_templateFont;

    BandRows m_rows;
    CrossoverControls m_hpf;
    CrossoverControls m_lpf;
    CFStatic* m_pGraph = nullptr;
    CChangnal_Line* m_pCurveStrip = nullptr;   // the curve-visibility strip
    CDelayDlg* m_pDelayDlg = nullptr;          // the delay-unit panel
    CXPButton* m_btnAllBypass = nullptr;
    CXPButton* m_btnEqMode = nullptr;
    CXPButton* m_btnEqReset = nullptr;
    CBitButton* m_btnPolarity = nullptr;
    CNumEdit* m_edtGain = nullptr;
    CNumSpin* m_spinGain = nullptr;
    CBitmapSlider* m_sliderGain = nullptr;
    std::array<CNumEdit*, 3> m_edtDelay{};    // ms, cm, inch
    std::array<CNumSpin*, 3> m_spinDelay{};
    std::array<CBtnPng*, kPositions> m_btnPosition{};
    QRect m_rcCentreTweeter;                  // template places of 4601 and 4600
    QRect m_rcCentreWoofer;
    CBitButton* m_btnMapLock = nullptr;
    CBitButton* m_btnLinkLR = nullptr;
    CBitButton* m_btnSpareState = nullptr;
    CBitButton* m_btnMapLoad = nullptr;
    CBitButton* m_btnMapSave = nullptr;
    CBitButton* m_btnLanguage = nullptr;
    CBitButton* m_btnInput = nullptr;
    CBitButton* m_btnShowPage2 = nullptr;
    QWidget* m_picStepOnly = nullptr;
    QWidget* m_pic712 = nullptr;
    QWidget* m_pic713 = nullptr;
    QPixmap m_bmpBackCn;   // bitmap 287
    QPixmap m_bmpBackEn;   // bitmap 286

    // Last values read from or shown in the controls.
    int m_nPolarity = 0;
    int m_nEqMode = 0;
    int m_nGain = 0;
    int m_nDelay = 0;
    int m_nLastOn = 1;                 // the on state the page set last

    std::array<int, kMixInputsOnPage> m_mixLevel{};   // pending levels by input
};
