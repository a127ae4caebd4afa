// The input page: the equaliser of the current music input (bands 1..15 in
// view, 16..31 hidden), the input kind, the input mode with its connector
// picture, the routed source and one- or two-way. The view holds one for its
// whole life but never makes it a window; an owner that does sets its view,
// attaches the data, creates it (OnInitDialog), applies the language and then
// refreshes it. Kinds 4 and 5 have no music input: the page then shows no
// equaliser and sends no input block. The band rows are the unit both
// equaliser pages share (BandRows); the page's members of their names are
// one-line entries to it.
//
// Window thread only.
#pragma once

#include "BandRows.h"
#include "InMode_Dlg.h"
#include "KeyWalk.h"
#include "Level_Delay_Dlg.h"

#include <QPixmap>
#include <QRect>
#include <QWidget>

#include <array>

class CBitButton;
class CBitmapSlider;
class CFilter;
class CFontStatic;
class CKTV_Data;
class CMusic_InData;
class CNumEdit;
class CNumSpin;
class CXPButton;
class CFStatic;
class InputPagesHost;
class QAction;
class QMenu;

class CInPutDlg : public QWidget, public InputPageLink, public KeyPreTranslator, private BandRowsPage {
public:
    static constexpr int IDD = 382;
    static constexpr int kBands = 31;
    static constexpr int kShownBands = 15;
    static constexpr int kSourceButtons = 6;
    enum : int {
        IDC_GRAPH = 3952,
        IDC_LABEL_FIRST = 3500,
        IDC_FREQ_FIRST = 3550,
        IDC_Q_FIRST = 3600,
        IDC_GAIN_FIRST = 3650,
        IDC_FREQ_SPIN_FIRST = 3700,
        IDC_Q_SPIN_FIRST = 3750,
        IDC_GAIN_SPIN_FIRST = 3800,
        IDC_SLIDER_FIRST = 3850,
        IDC_BYPASS_FIRST = 3900,
        IDC_GAIN_CAPTION = 3881,
        IDC_EQ_MODE = 3940,
        IDC_ALL_BYPASS = 3950,
        IDC_RESET = 3951,
        IDC_SOURCE_PICTURE = 3953,
        IDC_MODE_FIRST = 3956,     // 3956..3958: input modes 0..2
        IDC_SOURCE_FIRST = 3960,   // 3960..3965: kinds 0..5
        IDC_ROUTE = 3967,
        IDC_ONE_WAY = 3980,
        IDC_TWO_WAY = 3981,
        ID_ROUTE_FIRST = 174,      // menu items 174..180: route variants 0..6
    };
    static constexpr int kRouteItems = 7;

    explicit CInPutDlg(QWidget* parent = nullptr);
    ~CInPutDlg() override;

    void SetView(InputPagesHost* view) { m_pView = view; }
    void AttachData(CKTV_Data* data);
    // The window's set-up: backgrounds, g_pInputPage, the controls.
    void OnInitDialog();
    void InitControls();
    void ApplyLanguage();

    // --- Refresh ---
    void RefreshInput(bool flag);
    void RefreshBands();
    void SetEqLayout(int graphic);
    void ShowBandBypass(bool bypass, int b) { m_rows.ShowBypass(bypass, b); }
    void UpdateAllBypassButton() { m_rows.UpdateAllBypassButton(); }
    void HighlightBandLabel(int b, bool on) { m_rows.MarkLabel(b, on); }
    void SelectBand(int b) { m_rows.SelectBand(b); }
    // row 0 frequency, 1 Q, 2 gain.
    void HighlightEdit(int b, int row, bool on) { m_rows.HighlightEdit(b, row, on); }
    void ShowSourcePicture();
    void ShowRouteVariant();
    void ArrangeSourceButtons();
    void ResetSourceLayout();

    // --- Input selection ---
    void NotifyInputChange();
    void ApplyInputFlag();
    // Runs the messages waiting for the view now, with the view's guard
    // against input-status reports started first: a report of the input
    // before this change, already queued, is dropped instead of switching the
    // input back.
    void FlushViewMessages();
    void UpdateRoutePicture();
    // --- What the level and delay page reaches ---
    QWidget* InputPageWindow() override { return this; }
    void UpdateRoutePicture(int input, int mode) override;
    void SetRouteVariant(int v);
    void SelectInput(int k);
    void SelectInputMode(int m);
    void SelectModeAndInput(int m, int k);
    void OnSourceButton(int k);
    void OnInputKindChosen(int kind);
    void OnInputChanged(int flag, int previous);
    void OnRouteButton();
    void OnOneWay();
    void OnTwoWay();

    // --- Band editing ---
    void OnBandFreq(int b) { m_rows.OnFreq(b); }
    void OnBandQ(int b) { m_rows.OnQ(b); }
    void OnBandGain(int b) { m_rows.OnGain(b); }
    void OnBandSlider(int b) { m_rows.OnBar(b); }
    void OnBandBypass(int b) { m_rows.OnBypass(b); }
    // A gain bar's report (the position is read from the bar); 1 for every id.
    int OnSliderMoving(int id, int /*position*/)
    {
        m_rows.OnBarMessage(id, false);
        return 1;
    }
    int OnSliderMoved(int id, int /*position*/)
    {
        m_rows.OnBarMessage(id, true);
        return 1;
    }
    void OnCtrlMouseOver(int /*keys*/, int /*id*/) {}
    void OnAllBypass() { m_rows.ToggleAllBypass(); }
    void OnResetEq();
    void OnEqMode();
    void OnCurveBandDrag(int b, int channel);
    void ReloadBand(int b) { m_rows.ReloadBand(b); }
    void OnEqBandFocus(int b, int channel);
    void OnFocusNext(int id, int key) { m_rows.OnFocusNext(id, key); }
    void FocusNextEdit(int id) { m_rows.FocusNext(id); }
    void FocusPrevEdit(int id) { m_rows.FocusPrevious(id); }
    void OnFocusPair(int id) { m_rows.OnFocusPair(id); }
    void FocusFirstEdit() { m_rows.BeginWalk(); }
    // Enter, Tab and Escape walk the bands without the dialog's own handling.
    bool PreTranslateMessage(QKeyEvent* key) override;
    // The walk of the fifteen shown bands.
    static const BandFocusCycle& KeyCycle();

    // Shows a popup menu and returns the chosen item (null when none).
    // Tests choose without a menu on screen.
    virtual QAction* RunPopupMenu(QMenu& menu, const QPoint& at);

    // What tests and the owner read.
    CMusic_InData* CurrentInput() const { return m_pInput; }
    CBitButton* Button(int id) const;
    CNumEdit* Edit(int id) const;
    CNumSpin* Spin(int id) const;
    CBitmapSlider* Slider(int b) const { return m_rows.RowAt(b).bar; }
    CXPButton* BypassButton(int b) const { return m_rows.RowAt(b).bypass; }
    CFontStatic* Label(int b) const { return m_rows.RowAt(b).label; }
    CFStatic* Graph() const { return m_pGraph; }
    CInMode_Dlg& ModeSelector() { return m_modeSelector; }
    CFontStatic* HighlightedLabel() const;
    CNumEdit* HighlightedEdit() const { return m_rows.HighlightedEdit(); }
    QMenu& RouteMenu() const { return *m_menuRoute; }

protected:
    void customEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void CreateControls();
    void OnCommand(int id);
    void EnableEqControls(bool enable);
    void ChooseWay(int way);
    void SkinSourceButtons(bool flagged, bool chinese);
    // The route button's pictures of the current variant.
    void SkinRouteButton();
    void UncheckSource(int kind);
    void ChooseKind(int kind);
    void RestoreModeButtons(int oldMode);
    CFilter* Band(int b) const;

    // What the band rows ask of the page: the current music input.
    CFilter* RowBand(int b) override { return Band(b); }
    void BypassAllBands(int on) override;
    int UpdateAllBypassed() override;
    void SendAllBypassed(int bypassed) override;
    bool BarSetsUnchangedGain() const override { return false; }

    InputPagesHost* m_pView = nullptr;
    std::array<CBitButton*, 17> m_buttons{};
    CFStatic* m_graph = nullptr;
    BandRows m_rows;   // made with the window
    QPixmap m_bmpBackEn;
    QPixmap m_bmpBackCn;

    CKTV_Data* m_pData = nullptr;
    CMusic_InData* m_pInput = nullptr;   // null for kinds without a music input
    CFStatic* m_pGraph = nullptr;
    int m_nEqMode = 0;
    CInMode_Dlg m_modeSelector;
    std::array<QRect, kSourceButtons> m_rcSource{};
    std::array<QRect, kBands> m_rcColumn{};
    std::array<QRect, kBands> m_rcSlider{};
    std::array<QRect, kBands> m_rcGainEdit{};
    std::array<QRect, kBands> m_rcFreqEdit{};
    QMenu* m_menuRoute = nullptr;
};

// The input page while its window exists; null otherwise.
extern CInPutDlg* g_pInputPage;
