// The output page's frame: its controls from tables, the refreshes, the
// language, painting and the message map. The editing handlers are in
// OutputDlgEdits.cpp, the positions, map, linking and keys in OutputDlgMap.cpp.
#include "OutputDlg.h"

#include "BitButton.h"
#include "BitmapSlider.h"
#include "BtnPng.h"
#include "CFStatic.h"
#include "Changnal_Line.h"
#include "ComBoxBtn.h"
#include "DataDefine.h"
#include "DelayDlg.h"
#include "DialogSetup.h"
#include "Drawing.h"
#include "FontStatic.h"
#include "KTV_Data.h"
#include "KTV_OutData.h"
#include "Language.h"
#include "NumEdit.h"
#include "NumSpin.h"
#include "OutputMap.h"
#include "OutputPageHost.h"
#include "OutRoute_Dlg.h"
#include "ScaledPictures.h"
#include "Skins.h"
#include "SpeakerMenu.h"
#include "SpinBtn.h"
#include "Sync.h"
#include "TwoLanguageText.h"
#include "WindowEvent.h"
#include "XPButton.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPainter>

#include <algorithm>

namespace {
// Template 136: Arial 7, 1037 x 460 dialog units; the view fits the page
// into its page container.
constexpr DialogTemplate kTemplate{7, 1037, 460, DialogTemplate::Size::Initial};
// The page's background pictures, one per language. OnInitDialog loads both once, and paintEvent
// picks one by g_bChinese, so a language switch needs only a repaint, not a reload.
constexpr int kBackChinese = 287;
constexpr int kBackEnglish = 286;

// Band rows: column x = 116 + 29 b dialog units; the rows' y and heights.
constexpr BandRowIds kRowIds{COutputDlg::IDC_BAND_LABEL, COutputDlg::IDC_BAND_FREQ, COutputDlg::IDC_BAND_FREQ_SPIN,
                             COutputDlg::IDC_BAND_Q,     COutputDlg::IDC_BAND_Q_SPIN, COutputDlg::IDC_BAND_GAIN,
                             COutputDlg::IDC_BAND_GAIN_SPIN, COutputDlg::IDC_BAND_BAR, COutputDlg::IDC_BAND_BYPASS};
// BandRect turns a band index into its column. Band 0 starts at x 116 and band 3 at 116 + 3 * 29 =
// 203. Each column is 26 units wide, which leaves 3 units between neighbours.
constexpr int kBandX = 116;
constexpr int kBandStepX = 29;
constexpr int kBandWidth = 26;
// Each band row's y in dialog units. PlaceBandRow gives the label, frequency, Q, gain and bypass
// rows a height of kRowHeight. The bar takes only its top-left from kBarY and keeps its own size.
constexpr int kLabelY = 167;
constexpr int kFreqY = 178;
constexpr int kQY = 193;
constexpr int kGainY = 207;
constexpr int kBarY = 220;
constexpr int kBypassY = 286;
constexpr int kRowHeight = 11;
// Handed to m_rows in the constructor as the colour of the band labels.
constexpr COLORREF kLabelColour = RGB(178, 177, 176);

// Kinds handed to CNumEdit::SetKind: kKindHz for both crossover frequency edits, kKindOutputGain
// for the hidden gain edit.
constexpr int kKindHz = 8;
constexpr int kKindOutputGain = 23;
// Upper end of the hidden gain spin and slider, which both run from 0. At the edit's scale of 0.1,
// the 600 steps span 60 units.
constexpr int kOutputGainMax = 600;

// Skins of the rows and sliders.
constexpr int kBarChannel = 615;
// The band bars' pictures. PlaceBandRow gives every bar the same channel pair and thumb pair, both
// without a transparent key.
constexpr int kBarChannelActive = 610;
constexpr int kBarThumb = 611;
constexpr int kBarThumbActive = 613;
// Normal and hover pictures given to each crossover list by makeList.
constexpr int kListNormal = 701;
constexpr int kListHover = 702;
// Used only for the hidden gain slider's thumb, the one place here where transparency is switched
// on.
constexpr COLORREF kKeyFromPixel = 0xFF000000;   // transparent colour taken from a pixel

// Template places (dialog units) of the controls the Parts do not place by row.
constexpr TemplateRect kGraphRect{90, 21, 886, 139};
// Top-row buttons, converted with the template font by makeXp. Reset, all-bypass and EQ mode sit
// side by side at x 848, 889 and 930, 41 units apart.
constexpr TemplateRect kAllBypassRect{889, 7, 38, 11};
constexpr TemplateRect kEqModeRect{930, 7, 38, 11};
constexpr TemplateRect kEqResetRect{848, 7, 38, 11};
// The two child panels, in pixels.
constexpr QRect kCurveStripRect{1223, 20, 46, 222};
constexpr int kCurveStripRaise = 8;
// The delay panel, also in pixels, placed unconverted in SetupControls.
constexpr QRect kDelayPanelRect{5, 333, 93, 111};

// Template places of one crossover corner's family list, slope list and frequency edit. Each
// high-pass place sits 60 units above its low-pass counterpart.
struct CrossoverPlace {
    TemplateRect family, slope, freq;
};
// Looked up only through PlaceOf; CrossoverControls::corner records which of the two a control set
// uses.
constexpr CrossoverPlace kHpfPlace{{5, 30, 64, 13}, {5, 46, 64, 13}, {5, 62, 50, 12}};
constexpr CrossoverPlace kLpfPlace{{5, 90, 64, 13}, {5, 106, 64, 13}, {5, 122, 50, 12}};

// Corner 31 is the high-pass, 32 the low-pass.
const CrossoverPlace& PlaceOf(int corner)
{
    // Only 31 selects the high-pass places. 32 and any other value get kLpfPlace.
    return corner == 31 ? kHpfPlace : kLpfPlace;
}

// The hidden settings controls (no code shows them).
constexpr TemplateRect kPolarityRect{5, 140, 38, 11};
// The gain edit and slider rects. Only the slider's top-left is used, because
// CreateSettingsControls moves it rather than sizing it.
constexpr TemplateRect kGainEditRect{5, 160, 40, 11};
constexpr TemplateRect kGainSliderRect{50, 160, 20, 80};
// The ms, cm and inch delay edits, 14 units apart, in the order of the index u in
// CreateSettingsControls.
constexpr std::array<TemplateRect, 3> kDelayRects{{{5, 180, 60, 11}, {5, 194, 60, 11}, {5, 208, 60, 11}}};
// Each delay edit's kind text. The same index u also becomes the edit's kind number, so ms is kind
// 0, cm 1 and inch 2.
constexpr std::array<const char*, 3> kDelayUnits{"MS", "CM", "INCH"};

// Language-dependent skins: six ids in the control's own order.
struct LanguageSkin {
    // Control id, then the six pictures handed to SetBitmaps in order for each language.
    int id;
    std::array<int, 6> chinese;
    std::array<int, 6> english;
};
// ApplyLanguageSkins walks every row on each language switch. Rows ending in three zeros pass 0
// for their last three pictures.
constexpr LanguageSkin kLanguageSkins[] = {
    {COutputDlg::IDC_POLARITY, {4360, 4361, 4362, 4363, 4364, 4365}, {4350, 4351, 4352, 4353, 4354, 4355}},
    {COutputDlg::IDC_EQ_RESET, {7004, 7003, 7003, 7004, 7003, 7003}, {359, 360, 360, 359, 360, 360}},
    {COutputDlg::IDC_ALL_BYPASS, {7002, 7001, 7001, 7000, 7005, 7005}, {8822, 8823, 8823, 8820, 8821, 8821}},
    {COutputDlg::IDC_EQ_MODE, {746, 745, 745, 744, 747, 747}, {742, 743, 743, 740, 741, 741}},
    {COutputDlg::IDC_MAP_LOCK, {4394, 4392, 4390, 4411, 4393, 4393}, {600, 599, 597, 4412, 607, 607}},
    {COutputDlg::IDC_LINK_LR, {4399, 4397, 4395, 4413, 4398, 4398}, {604, 603, 601, 4414, 608, 608}},
    {COutputDlg::IDC_SPARE_STATE, {4403, 4402, 4402, 0, 0, 0}, {4407, 4406, 4406, 0, 0, 0}},
    {COutputDlg::IDC_MAP_LOAD, {4930, 4931, 4932, 0, 0, 0}, {4940, 4941, 4942, 0, 0, 0}},
    {COutputDlg::IDC_MAP_SAVE, {4933, 4934, 4935, 0, 0, 0}, {4943, 4944, 4945, 0, 0, 0}},
};

// The hidden state and picture buttons.
struct StateButton {
    // enabled is applied once, at creation. Every state button is hidden whatever its flag.
    int id;
    TemplateRect rect;
    bool enabled;
};
// CreateStateButtons builds these in table order and stores each by id. Any id its switch does not
// name lands in m_btnShowPage2 through the default branch, so an added row would replace that
// member.
constexpr StateButton kStateButtons[] = {
    {COutputDlg::IDC_MAP_LOCK, {5, 230, 40, 11}, false},
    {COutputDlg::IDC_LINK_LR, {50, 230, 40, 11}, false},
    {COutputDlg::IDC_SPARE_STATE, {5, 244, 40, 11}, false},
    {COutputDlg::IDC_MAP_LOAD, {50, 244, 40, 11}, true},
    {COutputDlg::IDC_MAP_SAVE, {5, 258, 40, 11}, true},
    {COutputDlg::IDC_LANGUAGE_PICTURE, {50, 258, 40, 11}, false},
    {COutputDlg::IDC_INPUT_PICTURE, {5, 272, 40, 11}, false},
    {COutputDlg::IDC_SHOW_PAGE2, {50, 272, 40, 11}, true},
};
// The lock and link state pictures until the language gives its own: one
// checked picture for all three checked looks.
constexpr std::array<int, 6> kMapLockPictures{600, 599, 597, 597, 597, 597};
// Given once in CreateStateButtons. When ApplyLanguageSkins runs, it replaces both with the
// IDC_MAP_LOCK and IDC_LINK_LR rows of kLanguageSkins.
constexpr std::array<int, 6> kLinkPictures{604, 603, 601, 601, 601, 601};
// The delay edits' companion step buttons: no zone, left, middle, right lit.
constexpr std::array<int, 4> kDelayStepPictures{804, 805, 806, 807};
// The language picture's two disabled pictures, set in SetupControls. ApplyLanguage then only
// changes its check.
constexpr int kLanguagePictureOff = 797;
constexpr int kLanguagePictureOn = 796;
// Base ids for the input picture. ShowInputPicture adds g_curInput, so with g_curInput at 3 in
// Chinese it shows 459 + 3 = 462.
constexpr int kInputPictureChinese = 459;
constexpr int kInputPictureEnglish = 452;

// Crossover list texts; index = the filter's family or slope index.
constexpr TwoLanguageText kFamilies[] = {{"宁克-锐", "Link_Ril"}, {"巴特沃斯", "Butter_W"}, {"贝塞尔", "Bessel"}};
// Slope texts in list order. FillSlopeList appends kSlopeOff after them, so the OFF item is index
// 8 of 9 in either language.
constexpr const char* kSlopes[] = {"6dB/Oct", "12dB/Oct", "18dB/Oct", "24dB/Oct",
                                   "30dB/Oct", "36dB/Oct", "42dB/Oct", "48dB/Oct"};
constexpr TwoLanguageText kSlopeOff{"关闭", "OFF"};

// The car picture: each position's button, its PNG set and its template place.
// The rear row and the subwoofers sit in the last row the page shows.
struct PositionPlace {
    // png is the normal picture. CreatePositionButtons uses png + 1 for hover and png + 2 for
    // pressed and for all three checked looks, so positions with the same png share one set.
    int position;
    int id;
    int png;          // normal; hover and pressed follow
    TemplateRect place;
};
// The button of position p is stored at m_btnPosition[p - 1], so the positions must cover
// 1..kPositions once each.
constexpr PositionPlace kPositionButtons[] = {
    {1, 4605, 7100, {350, 312, 24, 16}},  {2, 4604, 7103, {380, 312, 24, 16}},
    {3, 4603, 7106, {410, 312, 24, 16}},  {4, 4606, 7103, {350, 332, 24, 16}},
    {5, 4607, 7103, {380, 332, 24, 16}},  {6, 4608, 7103, {410, 332, 24, 16}},
    {7, 4611, 7110, {640, 312, 24, 16}},  {8, 4610, 7113, {610, 312, 24, 16}},
    {9, 4609, 7116, {580, 312, 24, 16}},  {10, 4612, 7113, {640, 332, 24, 16}},
    {11, 4613, 7113, {610, 332, 24, 16}}, {12, 4614, 7113, {580, 332, 24, 16}},
    {13, 4616, 7100, {350, 352, 24, 16}}, {14, 4615, 7106, {380, 352, 24, 16}},
    {15, 4619, 7106, {410, 352, 24, 16}}, {16, 4618, 7110, {640, 352, 24, 16}},
    {17, 4617, 7116, {610, 352, 24, 16}}, {18, 4620, 7116, {580, 352, 24, 16}},
    {19, 4601, 7120, {480, 312, 24, 16}}, {20, 4600, 7123, {510, 312, 24, 16}},
    {21, 4602, 7123, {495, 332, 24, 16}}, {22, 4621, 585, {465, 352, 24, 16}},
    {23, 4622, 588, {525, 352, 24, 16}},  {24, 4623, 582, {495, 352, 24, 16}},
};
// Checks only the count. Duplicate or missing positions still compile.
static_assert(std::size(kPositionButtons) == COutputDlg::kPositions);

// Used for every band row. A height of 0 is passed for the bar, whose rect only supplies a
// top-left.
TemplateRect BandRect(int b, int y, int height)
{
    return {kBandX + kBandStepX * b, y, kBandWidth, height};
}

} // namespace

// m_rows gets this page as both of its first two arguments. Its controls are created only later,
// by m_rows.Create in SetupControls.
COutputDlg::COutputDlg(QWidget* parent)
    : QWidget(parent), m_rows(*this, *this, kRowIds, KeyCycle(), kBands, kLabelColour, BandRows::SpinSetUp::KindFirst)
{
    // The font SetUpDialog returns is kept for every later DluToPixels call, so it must be set
    // before OnInitDialog converts any template rect.
    m_templateFont = SetUpDialog(this, kTemplate);
    // paintEvent covers the page with its background picture, so Qt need not clear it before
    // painting.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // A press on the page, or on a control that takes no focus of its own,
    // leaves the focus where it is; Escape gives it to the page.
    setFocusPolicy(Qt::NoFocus);
    // Builds all the controls. SetData must follow before any refresh, since m_pGraph gets its
    // data there.
    OnInitDialog();
}

// Controls are created with this page as parent, so QWidget deletes them. m_edits and the pictures
// end with their own destructors.
COutputDlg::~COutputDlg() = default;

// m_edits is built only for non-null data, so the strip setters below do nothing until then. Null
// data also leaves m_pOut null, because OutputAt returns null without data. The graph is pointed
// at output 0 whatever g_curOutput holds.
void COutputDlg::SetData(CKTV_Data* data)
{
    m_pData = data;
    if (data)
        m_edits.emplace(*data);
    m_pOut = OutputAt(0);
    m_pGraph->SetOwner(this);
    m_pGraph->AttachData(data, CFStatic::KIND_OUTPUT);
    m_pGraph->ShowOutput(0);
    m_pGraph->SetGraphKind(CFStatic::KIND_OUTPUT);
}

// Returns whether the page was visible before the call. Any nonzero show shows it.
bool COutputDlg::ShowPage(int show)
{
    const bool wasShown = !isHidden();
    setVisible(show != 0);
    return wasShown;
}

// --- Set-up --------------------------------------------------------------------------

// No band is selected before the controls exist.
void COutputDlg::OnInitDialog()
{
    // Both languages' backgrounds load before the controls, so the first paint can draw either.
    m_bmpBackCn = LoadBitmap(kBackChinese);
    m_bmpBackEn = LoadBitmap(kBackEnglish);
    SetupControls();
}

void COutputDlg::SetupControls()
{
    // Must precede the language picture's SetDisabledBitmaps call further down, which uses
    // m_btnLanguage as created here.
    CreateStateButtons();
    CreateSettingsControls();
    // The high-pass lists, the two frequencies (low-pass first), the
    // low-pass lists, then the lists' font.
    CreateCrossoverLists(m_hpf, IDC_HPF_FAMILY, IDC_HPF_SLOPE, LIST_HPF_FAMILY, LIST_HPF_SLOPE, 31);
    CreateCrossoverFreq(m_lpf, IDC_LPF_FREQ, IDC_LPF_FREQ_SPIN, 32);
    CreateCrossoverFreq(m_hpf, IDC_HPF_FREQ, IDC_HPF_FREQ_SPIN, 31);
    CreateCrossoverLists(m_lpf, IDC_LPF_FAMILY, IDC_LPF_SLOPE, LIST_LPF_FAMILY, LIST_LPF_SLOPE, 32);
    // All four lists exist only after both CreateCrossoverLists calls, so the fonts are set here
    // rather than in makeList.
    for (CComBoxBtn* list : {m_hpf.family, m_hpf.slope, m_lpf.family, m_lpf.slope})
        list->SetFonts(g_font14, g_font14);

    // The graph and the all-bypass and EQ-mode buttons are handed to m_rows.Create, so all three
    // must exist before it.
    m_pGraph = new CFStatic(this);
    SetCtrlId(m_pGraph, IDC_GRAPH);
    m_pGraph->setGeometry(DluToPixels(kGraphRect, m_templateFont));

    // Creates an XP button with its id, at its template place converted with the template font.
    const auto makeXp = [this](int id, const TemplateRect& r) {
        auto* b = new CXPButton(this);
        SetCtrlId(b, id);
        b->setGeometry(DluToPixels(r, m_templateFont));
        return b;
    };
    m_btnAllBypass = makeXp(IDC_ALL_BYPASS, kAllBypassRect);
    m_btnEqMode = makeXp(IDC_EQ_MODE, kEqModeRect);
    m_btnEqReset = makeXp(IDC_EQ_RESET, kEqResetRect);
    connect(m_btnAllBypass, &QAbstractButton::clicked, this, [this] { OnAllBypassButton(); });
    connect(m_btnEqMode, &QAbstractButton::clicked, this, [this] { OnEqModeButton(); });
    connect(m_btnEqReset, &QAbstractButton::clicked, this, [this] { OnResetEqButton(); });

    m_rows.Create(m_pGraph, m_btnAllBypass, m_btnEqMode);
    // The rows' controls exist only after Create, so placement follows it.
    for (int b = 0; b < kBands; ++b)
        PlaceBandRow(b);

    // Hidden widgets that carry only a control id, so Ctrl can find them by id.
    auto makePicture = [this](int id) {
        auto* w = new QWidget(this);
        SetCtrlId(w, id);
        w->hide();
        return w;
    };
    m_picStepOnly = makePicture(IDC_STEP_ONLY_PICTURE);
    m_pic712 = makePicture(IDC_PICTURE_712);
    m_pic713 = makePicture(IDC_PICTURE_713);

    m_pCurveStrip = new CChangnal_Line(this);
    m_pCurveStrip->SetOutputPage(this);
    // The last band's column reaches under the strip's lower end, which holds
    // no button: the strip lies beneath the band rows, so the band's number and
    // fields show over it. It moves up a little, so that CH10 ends above them.
    m_pCurveStrip->setGeometry(kCurveStripRect.translated(0, -kCurveStripRaise));
    // Created after the band rows, the strip would otherwise stack above them. lower() puts it
    // beneath all its siblings.
    m_pCurveStrip->lower();
    m_pCurveStrip->show();

    // Safe only because CreateStateButtons has already set m_btnLanguage.
    m_btnLanguage->SetDisabledBitmaps(kLanguagePictureOff, kLanguagePictureOn);
    CreatePositionButtons();

    // The delay panel starts with ms selected. ApplyLanguage later reads these selections back and
    // reapplies them.
    m_pDelayDlg = new CDelayDlg(this);
    m_pDelayDlg->SetOutputPage(this);
    m_pDelayDlg->setGeometry(kDelayPanelRect);
    m_pDelayDlg->show();
    m_pDelayDlg->SetMsSelected(true);
}

void COutputDlg::CreateStateButtons()
{
    // One hidden CBitButton per table row, with its id, place and enabled flag.
    for (const StateButton& s : kStateButtons) {
        auto* b = new CBitButton(this);
        SetCtrlId(b, s.id);
        b->setGeometry(DluToPixels(s.rect, m_templateFont));
        b->setEnabled(s.enabled);
        b->hide();
        switch (s.id) {
        case IDC_MAP_LOCK: m_btnMapLock = b; break;
        case IDC_LINK_LR: m_btnLinkLR = b; break;
        case IDC_SPARE_STATE: m_btnSpareState = b; break;
        case IDC_MAP_LOAD: m_btnMapLoad = b; break;
        case IDC_MAP_SAVE: m_btnMapSave = b; break;
        case IDC_LANGUAGE_PICTURE: m_btnLanguage = b; break;
        case IDC_INPUT_PICTURE: m_btnInput = b; break;
        default: m_btnShowPage2 = b; break;
        }
    }
    // Until a language is applied, each button shows one picture for all three checked looks.
    m_btnMapLock->SetBitmaps(kMapLockPictures[0], kMapLockPictures[1], kMapLockPictures[2], kMapLockPictures[3],
                             kMapLockPictures[4], kMapLockPictures[5]);
    m_btnLinkLR->SetBitmaps(kLinkPictures[0], kLinkPictures[1], kLinkPictures[2], kLinkPictures[3], kLinkPictures[4],
                            kLinkPictures[5]);
    // Only the three enabled buttons are connected. The others stay hidden and disabled with no
    // click handler.
    connect(m_btnMapLoad, &QAbstractButton::clicked, this, [this] { OnLoadMapButton(); });
    connect(m_btnMapSave, &QAbstractButton::clicked, this, [this] { OnSaveMapButton(); });
    connect(m_btnShowPage2, &QAbstractButton::clicked, this, [this] { OnShowPage2Button(); });
}

void COutputDlg::CreateSettingsControls()
{
    // Hidden, with its click routed to OnPolarityButton. Its check is set from the model in
    // RefreshChannel.
    m_btnPolarity = new CBitButton(this);
    SetCtrlId(m_btnPolarity, IDC_POLARITY);
    m_btnPolarity->setGeometry(DluToPixels(kPolarityRect, m_templateFont));
    m_btnPolarity->hide();
    connect(m_btnPolarity, &QAbstractButton::clicked, this, [this] { OnPolarityButton(); });

    // The gain edit, spin and slider are tied as buddies both ways (spin to edit, edit to slider,
    // slider to edit), then the edit and slider are hidden. The spin is hidden from the start.
    m_edtGain = new CNumEdit(this);
    SetCtrlId(m_edtGain, IDC_GAIN);
    m_edtGain->setGeometry(DluToPixels(kGainEditRect, m_templateFont));
    m_spinGain = new CNumSpin(this);
    SetCtrlId(m_spinGain, IDC_GAIN_SPIN);
    m_spinGain->hide();
    m_spinGain->SetBuddy(m_edtGain);
    // The spin and the slider share the range 0..kOutputGainMax.
    m_spinGain->SetRange(0, kOutputGainMax);
    m_edtGain->SetScale(0.1);
    m_edtGain->SetOffset(60.0);
    m_edtGain->SetKind(kKindOutputGain, "");
    m_edtGain->setMaxLength(6);
    m_edtGain->setFont(g_font14);
    m_sliderGain = new CBitmapSlider(this);
    SetCtrlId(m_sliderGain, IDC_GAIN_SLIDER);
    // Only the top-left comes from the rect; the slider keeps its own size.
    m_sliderGain->move(DluToPixels(kGainSliderRect, m_templateFont).topLeft());
    m_edtGain->SetBuddySlider(m_sliderGain);
    // The channel is drawn opaque. The thumb is transparent, with its key taken from pixel 0,0
    // through kKeyFromPixel.
    m_sliderGain->SetChannelBitmaps(281, 283, false, 0, 0, 0);
    m_sliderGain->SetThumbBitmaps(280, 282, true, kKeyFromPixel, 0, 0);
    m_sliderGain->SetRange(0, kOutputGainMax, false);
    m_sliderGain->SetMargins(11, 4, 1, 4);
    m_sliderGain->SetBuddyEdit(m_edtGain);
    m_sliderGain->EnableMouseNotify(true);
    m_edtGain->ShowEdit(SW_HIDE);
    m_sliderGain->hide();

    // Unit u gets edit IDC_DELAY_MS + u, spin IDC_DELAY_MS_SPIN + u and step button
    // IDC_DELAY_MS_STEP + u. OnCommand relies on this ms, cm, inch order of the id families.
    for (int u = 0; u < 3; ++u) {
        auto* edit = new CNumEdit(this);
        SetCtrlId(edit, IDC_DELAY_MS + u);
        edit->setGeometry(DluToPixels(kDelayRects[u], m_templateFont));
        auto* spin = new CNumSpin(this);
        SetCtrlId(spin, IDC_DELAY_MS_SPIN + u);
        spin->hide();
        edit->SetKind(u, kDelayUnits[u]);
        spin->SetBuddy(edit);
        // The same upper bound as the output strips' delay. Each edit starts at 0 until a refresh
        // fills it.
        spin->SetRange(0, STRIP_DELAY_MAX);
        spin->SetStepMode(CNumSpin::kDelayStepMode);
        edit->SetValue(0);
        edit->setFont(g_font14);
        edit->setMaxLength(10);
        edit->CreateSpinButton(IDC_DELAY_MS_STEP + u);
        edit->SpinButton()->SetBitmaps(kDelayStepPictures[0], kDelayStepPictures[1], kDelayStepPictures[2],
                                       kDelayStepPictures[3]);
        // Ties the step button to the spin of the same unit, then hides the edit like the other
        // settings controls.
        edit->SetSpinTarget(IDC_DELAY_MS_SPIN + u, spin);
        edit->ShowEdit(SW_HIDE);
        m_edtDelay[u] = edit;
        m_spinDelay[u] = spin;
    }
}

// Builds one corner's family and slope lists at that corner's places. The corner number is
// recorded in c.
void COutputDlg::CreateCrossoverLists(CrossoverControls& c, int familyId, int slopeId, int familyList,
                                      int slopeList, int corner)
{
    const CrossoverPlace& place = PlaceOf(corner);
    c.corner = corner;
    // Each list gets its own drop list, owned by this page under listId, and reports mouse hover.
    const auto makeList = [this](int id, int listId, const TemplateRect& r) {
        auto* list = new CComBoxBtn(this);
        SetCtrlId(list, id);
        list->setGeometry(DluToPixels(r, m_templateFont));
        list->SetBitmaps(kListNormal, kListHover);
        list->CreateDropList(this, listId);
        list->EnableMouseNotify(true);
        return list;
    };
    c.family = makeList(familyId, familyList, place.family);
    c.slope = makeList(slopeId, slopeList, place.slope);
    // The set-up texts: the families in Chinese, the slopes ending in "OFF";
    // the language step gives both the language shown.
    FillFamilyList(c.family, true);
    FillSlopeList(c.slope, false);
}

// Builds one corner's frequency edit and hidden spin. The low-pass corner is built before the
// high-pass one.
void COutputDlg::CreateCrossoverFreq(CrossoverControls& c, int freqId, int spinId, int corner)
{
    const CrossoverPlace& place = PlaceOf(corner);
    c.freq = new CNumEdit(this);
    SetCtrlId(c.freq, freqId);
    c.freq->setGeometry(DluToPixels(place.freq, m_templateFont));
    c.spin = new CNumSpin(this);
    SetCtrlId(c.spin, spinId);
    c.spin->hide();
    c.spin->SetBuddy(c.freq);
    // The edit's kind before the spin's range: the spin steps along the grid.
    c.freq->SetKind(kKindHz, "");
    // FILTER_MIN_FREQ..FILTER_MAX_FREQ bounds both corners. Max length 7 limits the typed text.
    c.spin->SetRange(FILTER_MIN_FREQ, FILTER_MAX_FREQ);
    c.freq->setFont(g_font14);
    c.freq->setMaxLength(7);
}

void COutputDlg::PlaceBandRow(int b)
{
    // Row b's controls, already created by m_rows.Create.
    const BandRows::Row& row = m_rows.RowAt(b);
    const auto place = [&](QWidget* w, int y) {
        w->setGeometry(DluToPixels(BandRect(b, y, kRowHeight), m_templateFont));
    };
    place(row.freq, kFreqY);
    place(row.q, kQY);
    place(row.gain, kGainY);
    // Band edits use the smaller font; the crossover and delay edits use g_font14.
    for (CNumEdit* edit : {row.freq, row.q, row.gain})
        edit->setFont(g_font12);
    // A height-0 rect gives only the bar's top-left, at kBarY in band b's column.
    row.bar->move(DluToPixels(BandRect(b, kBarY, 0), m_templateFont).topLeft());
    row.bar->SetChannelBitmaps(kBarChannel, kBarChannelActive, false, 0, 0, 0);
    // Opaque: the pass-band marking asks for this thumb again, keyed, and a
    // thumb given again stays as it is.
    row.bar->SetThumbBitmaps(kBarThumb, kBarThumbActive, false, 0, 0, 0);
    // Margins for the bar's thumb travel; the gain slider uses 11, 4, 1, 4 instead.
    row.bar->SetMargins(4, 1, 1, 1);
    place(row.label, kLabelY);
    place(row.bypass, kBypassY);
}

// Builds the position buttons from kPositionButtons, each clicking through to OnPositionButton
// with its 1-based position.
void COutputDlg::CreatePositionButtons()
{
    for (const PositionPlace& p : kPositionButtons) {
        auto* b = new CBtnPng(this);
        SetCtrlId(b, p.id);
        b->move(DluToPixels(p.place, m_templateFont).topLeft());
        b->SetPngImages(p.png, p.png + 1, p.png + 2);
        b->SetPngCheckedImages(p.png + 2, p.png + 2, p.png + 2);
        b->EnableMouseNotify(true);
        // Only the button whose id is IDC_POSITION_FIRST + 2 starts visible.
        b->setVisible(p.id == IDC_POSITION_FIRST + 2);
        m_btnPosition[p.position - 1] = b;
        // The position is captured by value, so each lambda keeps its own number after the loop.
        connect(b, &QAbstractButton::clicked, this, [this, position = p.position] { OnPositionButton(position); });
    }
    // The geometries of positions 19 and 20 are saved once, after those buttons are placed.
    m_rcCentreTweeter = PositionButton(19)->geometry();
    m_rcCentreWoofer = PositionButton(20)->geometry();
}

// ResetContent first, so a refill never doubles the items. The selection is lost and must be
// restored by the caller, as ApplyLanguage does.
void COutputDlg::FillFamilyList(CComBoxBtn* list, bool chinese)
{
    list->ResetContent();
    for (const TwoLanguageText& t : kFamilies)
        list->AddString(QString::fromUtf8(chinese ? t.chinese : t.english));
}

// The eight slope texts are the same in both languages; only the final OFF item follows the
// chinese argument.
void COutputDlg::FillSlopeList(CComBoxBtn* list, bool chinese)
{
    list->ResetContent();
    for (const char* s : kSlopes)
        list->AddString(QString::fromUtf8(s));
    list->AddString(QString::fromUtf8(chinese ? kSlopeOff.chinese : kSlopeOff.english));
}

// Unlike FillSlopeList, the language comes from g_bChinese here, so a refresh always matches the
// current language.
void COutputDlg::FillHighPassSlopeList()
{
    FillSlopeList(m_hpf.slope, g_bChinese);
}

// --- Language ------------------------------------------------------------------------

void COutputDlg::ApplyLanguageSkins()
{
    // For each row, picks the six ids for the current language and hands them to the control's
    // SetBitmaps.
    for (const LanguageSkin& s : kLanguageSkins) {
        const std::array<int, 6>& ids = g_bChinese ? s.chinese : s.english;
        // XP buttons are tried first, then bit buttons; a control of neither type is skipped.
        if (auto* xp = dynamic_cast<CXPButton*>(Ctrl(s.id)))
            xp->SetBitmaps(ids[0], ids[1], ids[2], ids[3], ids[4], ids[5]);
        else if (auto* bit = dynamic_cast<CBitButton*>(Ctrl(s.id)))
            bit->SetBitmaps(ids[0], ids[1], ids[2], ids[3], ids[4], ids[5]);
    }
}

// Refilling a list clears its selection, so each list's index is read first and restored
// afterwards. The index stays valid because both languages give the same item count.
void COutputDlg::ApplyLanguage()
{
    for (CrossoverControls* c : {&m_hpf, &m_lpf}) {
        const int family = c->family->GetCurSel();
        const int slope = c->slope->GetCurSel();
        FillFamilyList(c->family, g_bChinese);
        if (c == &m_hpf)
            FillHighPassSlopeList();
        else
            FillSlopeList(c->slope, g_bChinese);
        c->family->SetCurSel(family);
        c->slope->SetCurSel(slope);
    }
    LoadSpeakerMenu();
    ApplyLanguageSkins();
    m_btnLanguage->SetCheck(g_bChinese);
    for (CNumEdit* e : m_edtDelay)
        e->RefreshOffText();
    m_edtGain->RefreshOffText();
    ShowInputPicture();
    // Reapplies the panel's own current unit states, so its pictures follow the new language.
    m_pDelayDlg->SetUnitStates(m_pDelayDlg->IsMsSelected(), m_pDelayDlg->IsCmSelected(),
                               m_pDelayDlg->IsInchSelected());
    // Repaints so that paintEvent draws the other language's background.
    update();
}

void COutputDlg::ShowInputPicture()
{
    // The picture follows both the current input and the language; it is called again on each
    // channel refresh.
    const int id = g_curInput + (g_bChinese ? kInputPictureChinese : kInputPictureEnglish);
    m_btnInput->SetDisabledBitmaps(id, id);
}

// --- Refreshes -----------------------------------------------------------------------

void COutputDlg::ShowBands()
{
    // Rereads the current output on every call. Without data, or with g_curOutput out of range,
    // nothing is shown and m_pOut stays null.
    m_pOut = OutputAt(g_curOutput);
    if (!m_pOut)
        return;
    // g_csCommand is held while the model's EQ values are read and shown, and released on return.
    CommandLock lock(g_csCommand);
    UpdateAllBypassButton();
    m_nEqMode = m_pOut->GetEqMode();
    m_btnEqMode->SetCheck(m_nEqMode);
    SetEqModeLook(m_nEqMode);
    m_rows.ShowRowValues();
}

// ShowBands may leave m_pOut null; the check then skips the band-0 marking and focus.
void COutputDlg::RefreshBands()
{
    ShowBands();
    if (!m_pOut)
        return;
    MarkBandLabel(0, false);
    SetFocusedEdit(0, 0, false);
}

// The family list is visible only while the slope index is not 0: slope 3 shows it, slope 0 hides
// it.
void COutputDlg::ShowCrossover(CrossoverControls& c, CFilter* filter)
{
    BandRows::ShowSpinValue(c.spin, filter->GetFreq());
    c.family->SetCurSel(filter->GetFamily());
    c.slope->SetCurSel(filter->GetSlope());
    c.family->setVisible(filter->GetSlope() != 0);
}

// Takes g_csCommand twice: ShowBands takes and releases it, then the block below takes it again.
// The graph, input picture and group refresh run after the second release.
void COutputDlg::RefreshChannel()
{
    ShowBands();
    if (!m_pOut)
        return;
    {
        CommandLock lock(g_csCommand);
        // The high-pass slope list is refilled in the current language before ShowCrossover sets
        // its selection.
        FillHighPassSlopeList();
        ShowCrossover(m_hpf, m_pOut->GetHpf());
        MarkPassBand();
        ShowCrossover(m_lpf, m_pOut->GetLpf());
        MarkBandLabel(0, false);
        SetFocusedEdit(0, 0, false);
        m_nPolarity = m_pOut->GetPolarity();
        m_btnPolarity->SetCheck(m_nPolarity);
    }
    GraphShowOutput(g_curOutput);
    ShowInputPicture();
    RefreshGroupControls();
}

// Crossover only: the band rows are left as they are, and the graph is redrawn with -1 rather than
// a band index.
void COutputDlg::RefreshCrossover()
{
    m_pOut = OutputAt(g_curOutput);
    if (!m_pOut)
        return;
    {
        CommandLock lock(g_csCommand);
        FillHighPassSlopeList();
        ShowCrossover(m_hpf, m_pOut->GetHpf());
        ShowCrossover(m_lpf, m_pOut->GetLpf());
        MarkPassBand();
    }
    GraphRedraw(-1);
}

// After the channel refresh, hides the position buttons and sets the link and lock states from the
// globals; any nonzero global counts as set.
void COutputDlg::RefreshAll()
{
    RefreshChannel();
    HideAllPositionButtons();
    SetLinkState(g_lrLinkActive != 0);
    SetMapLockState(g_outputMapLocked != 0);
}

bool COutputDlg::IsLinkChecked() const
{
    return m_btnLinkLR->GetCheck() != 0;
}

bool COutputDlg::IsMapLockChecked() const
{
    return m_btnMapLock->GetCheck() != 0;
}

// Keeps the hidden link button and the delay panel's link check in step. IsLinkChecked reads the
// hidden one.
void COutputDlg::SetLinkState(bool linked)
{
    m_btnLinkLR->SetCheck(linked);
    m_pDelayDlg->SetLinkLRCheck(linked);
}

// Likewise for the map lock: the hidden button and the delay panel's check always change together.
void COutputDlg::SetMapLockState(bool locked)
{
    m_btnMapLock->SetCheck(locked);
    m_pDelayDlg->SetMapLockCheck(locked);
}

// Ignores a reselect of the current output and any index outside 0..OUTPUT_COUNT - 1. The second
// argument is unused.
void COutputDlg::SelectOutput(int output, int)
{
    if (output == g_curOutput || output < 0 || output >= OUTPUT_COUNT)
        return;
    // An output's group: its strip's member mask, or only its own bit when there is no host or
    // strip. Output 3 alone gives 1 << 3 = 8.
    const auto mask = [this](int o) {
        COutRoute_Dlg* strip = m_pHost ? m_pHost->Strip(o) : nullptr;
        return strip ? strip->MemberMask() : 1 << o;
    };
    // Only bits 0..7 of a mask are walked, so members above output 7 are neither cleared nor
    // marked here.
    constexpr int kMaskedOutputs = 8;
    const int oldMask = mask(g_curOutput);
    // Clears the old group while g_curOutput still names it: strips deselected, position buttons
    // unchecked, linked curves redrawn.
    for (int i = 0; i < kMaskedOutputs; ++i) {
        if (!(oldMask & (1 << i)))
            continue;
        if (COutRoute_Dlg* strip = m_pHost ? m_pHost->Strip(i) : nullptr)
            strip->SetSelected(false);
        CheckPositionButton(MapPosition(i), false);
        RedrawLinkedCurves(i);
    }
    // Must change between the loops, because RefreshChannel in the second loop reads g_curOutput.
    // With a new mask of 0b101, outputs 0 and 2 are checked and RefreshChannel runs twice.
    g_curOutput = output;
    const int newMask = mask(output);
    for (int i = 0; i < kMaskedOutputs; ++i) {
        if (!(newMask & (1 << i)))
            continue;
        CheckPositionButton(MapPosition(i), true);
        RefreshChannel();
        if (COutRoute_Dlg* strip = m_pHost ? m_pHost->Strip(i) : nullptr)
            strip->SetSelected(true);
    }
}

// --- Painting and messages -----------------------------------------------------------

void COutputDlg::paintEvent(QPaintEvent*)
{
    WindowPainter painter(this);
    DrawPicture(painter, QPoint(0, 0), g_bChinese ? m_bmpBackCn : m_bmpBackEn);
}

void COutputDlg::customEvent(QEvent* event)
{
    // Only WindowEvent messages are handled here; any other custom event goes to QWidget.
    if (event->type() != WindowEvent::EventType()) {
        QWidget::customEvent(event);
        return;
    }
    auto* m = static_cast<WindowEvent*>(event);
    // Both parameters are narrowed to int before dispatch.
    const int w = static_cast<int>(m->WParam());
    const int l = static_cast<int>(m->LParam());
    switch (m->Message()) {
    case WM_COMMAND:
        // An id of 0 from ClickedId is taken as no command and ignored.
        if (const int id = ClickedId(w))
            OnCommand(id);
        break;
    case WM_DROPLIST_SELECT: OnDropListSelect(w, l); break;
    // Only the two slider messages set a result, 1, after handling; the others leave it as it is.
    case WM_SLIDER_MOVING: OnSliderMoving(w, l); m->SetResult(1); break;
    case WM_SLIDER_MOVED: OnSliderMoved(w, l); m->SetResult(1); break;
    case WM_SPIN_DELTA: OnSpinDelta(w, l); break;
    case WM_CURVE_BAND_DRAG: OnCurveBandDrag(w); break;
    case WM_CURVE_LOSTFOCUS: OnCurveLostFocus(); break;
    case WM_CTRL_MOUSEOVER: OnCtrlMouseOver(); break;
    case WM_EQ_BAND_FOCUS: OnEqBandFocus(w); break;
    case WM_DELAY_UNIT: OnDelayUnit(w, l); break;
    case WM_FOCUS_NEXT: OnFocusNext(w, l); break;
    case WM_FOCUS_PAIR: OnFocusPair(w); break;
    case WM_LINKGROUP_COPY: OnLinkGroupCopy(w); break;
    case WM_CHANNEL_PASTE: OnChannelPaste(w, l); break;
    default: break;
    }
}

// Each band family spans kBands ids from its first, so id - first is the band: IDC_BAND_Q + 2
// calls OnBandQChanged(2). An edit and its spin share a handler, and ids that match nothing are
// ignored.
void COutputDlg::OnCommand(int id)
{
    // One handler per family: the band rows' edits and spins by their first id.
    const auto inRow = [id](int first) { return id >= first && id < first + kBands; };
    if (inRow(IDC_BAND_FREQ))
        OnBandFreqChanged(id - IDC_BAND_FREQ);
    else if (inRow(IDC_BAND_FREQ_SPIN))
        OnBandFreqChanged(id - IDC_BAND_FREQ_SPIN);
    else if (inRow(IDC_BAND_Q))
        OnBandQChanged(id - IDC_BAND_Q);
    else if (inRow(IDC_BAND_Q_SPIN))
        OnBandQChanged(id - IDC_BAND_Q_SPIN);
    else if (inRow(IDC_BAND_GAIN))
        OnBandGainChanged(id - IDC_BAND_GAIN);
    else if (inRow(IDC_BAND_GAIN_SPIN))
        OnBandGainChanged(id - IDC_BAND_GAIN_SPIN);
    else if (id == IDC_HPF_FREQ || id == IDC_HPF_FREQ_SPIN)
        OnHpfFreqChanged();
    else if (id == IDC_LPF_FREQ || id == IDC_LPF_FREQ_SPIN)
        OnLpfFreqChanged();
    else if (id == IDC_GAIN || id == IDC_GAIN_SPIN)
        OnGainChanged();
    else if (id == IDC_DELAY_MS || id == IDC_DELAY_MS_SPIN)
        OnDelayMsChanged();
    else if (id == IDC_DELAY_MS + 1 || id == IDC_DELAY_MS_SPIN + 1)
        OnDelayCmChanged();
    else if (id == IDC_DELAY_MS + 2 || id == IDC_DELAY_MS_SPIN + 2)
        OnDelayInchChanged();
}

// --- Small accessors -----------------------------------------------------------------

CKTV_OutData* COutputDlg::OutputAt(int output) const
{
    // Null without data or for an index outside 0..OUTPUT_COUNT - 1. Otherwise it is the address
    // of the data set's own output, not a copy.
    if (!m_pData || output < 0 || output >= OUTPUT_COUNT)
        return nullptr;
    return &m_pData->GetOut(output);
}

QWidget* COutputDlg::Ctrl(int id) const
{
    // Finds a child by the id SetCtrlId gave it.
    return FindCtrl(this, id);
}

CBtnPng* COutputDlg::PositionButton(int position) const
{
    // Positions are 1-based; 0 or anything above kPositions gives null.
    if (position < 1 || position > kPositions)
        return nullptr;
    return m_btnPosition[position - 1];
}

QWidget* COutputDlg::FocusedEdit() const
{
    // The band edit m_rows currently highlights.
    return m_rows.HighlightedEdit();
}

void COutputDlg::MarkEdited()
{
    // Marks g_curOutput, not a chosen output, and only when a host is set.
    if (m_pHost)
        m_pHost->MarkOutputEdited(g_curOutput);
}

// --- The graph -----------------------------------------------------------------------

void COutputDlg::GraphRedraw(int band)
{
    m_pGraph->Redraw(band);
}

void COutputDlg::GraphShowOutput(int output)
{
    m_pGraph->ShowOutput(output);
}

// Reads and clears the graph's release flag in one step, so each release is reported once; later
// calls return false until the graph sets it again.
bool COutputDlg::GraphTakeReleased()
{
    if (!m_pGraph->m_bReleased)
        return false;
    m_pGraph->m_bReleased = false;
    return true;
}

// --- Strip-set values (not redrawn, not linked, not marked edited) -------------------
// StripEdits writes a value only when it differs, and refuses a delay outside
// the strip's range; the view's own strip handlers write through it too.

void COutputDlg::SetPolarity(int output, int polarity)
{
    // A no-op until SetData has built m_edits with non-null data; SetDelay and SetOutputOn behave
    // alike.
    if (m_edits)
        m_edits->SetPolarity(output, polarity);
}

void COutputDlg::SetDelay(int output, int value)
{
    if (m_edits)
        m_edits->SetDelay(output, value);
}

void COutputDlg::SetOutputOn(int output, bool on)
{
    // The bool is stored as 1 or 0.
    if (m_edits)
        m_edits->SetOn(output, on ? 1 : 0);
}

// Inputs are 1-based; any input outside 1..kMixInputsOnPage is ignored.
void COutputDlg::SetPendingMixLevel(int input, int level)
{
    if (input >= 1 && input <= kMixInputsOnPage)
        m_mixLevel[input - 1] = level;
}

int COutputDlg::PendingMixLevel(int input) const
{
    // Returns 0 for an input outside the page's range, the same as an input with nothing pending.
    return input >= 1 && input <= kMixInputsOnPage ? m_mixLevel[input - 1] : 0;
}

// Writes the level kept by SetPendingMixLevel when on, and 0 when off; a pending 300 reaches the
// output as 300 - 256 = 44. A missing output or an input outside the page's range changes nothing.
void COutputDlg::SetMixLevel(int input, int output, bool on)
{
    CKTV_OutData* out = OutputAt(output);
    if (!out || input < 1 || input > kMixInputsOnPage)
        return;
    // The level the view left, as given: only its low byte is stored.
    out->SetMixInLevel(input, on ? static_cast<uint8_t>(m_mixLevel[input - 1]) : 0);
}
