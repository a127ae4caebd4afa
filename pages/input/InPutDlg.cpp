/*
 * Shows and edits the current music input's equaliser (31 bands, the first 15 on screen) and holds
 * the source-kind, input-mode, route and one/two-way buttons, with the connector selector
 * CInMode_Dlg as a child. The graph is made in the constructor so AttachData can come first;
 * OnInitDialog then makes every other control through CreateControls and sets them up in
 * InitControls. The selection lives in the globals g_curInput and g_inputMode. A source button, a
 * mode button or the selector's WM_INPUTKIND_CHOSEN stores the new choice, tells the view with
 * SYS_SOURCE_SET, refreshes through RefreshInput and RefreshBands, and flushes the view's queue.
 * Clicks arrive through OnCommand, which hands ids it does not know to the band rows, and other
 * messages arrive as WindowEvents in customEvent.
 */
#include "InPutDlg.h"

#include "BitButton.h"
#include "BitmapSlider.h"
#include "CFStatic.h"
#include "DataDefine.h"
#include "DialogSetup.h"
#include "Drawing.h"
#include "Filter.h"
#include "FontStatic.h"
#include "FrameRequest.h"
#include "InputPagesHost.h"
#include "InputSelection.h"
#include "KTV_Data.h"
#include "Language.h"
#include "Level_Delay_Dlg.h"
#include "Music_InData.h"
#include "NumEdit.h"
#include "NumSpin.h"
#include "ScaledPictures.h"
#include "Skins.h"
#include "Sync.h"
#include "WindowEvent.h"
#include "XPButton.h"

#include <QKeyEvent>
#include <QMenu>
#include <QPainter>

#include <initializer_list>
#include <iterator>

// Set in OnInitDialog, and cleared by the destructor only while it still points at this page.
CInPutDlg* g_pInputPage = nullptr;

namespace {
// Template 382: Arial 7, 1024 x 431 dialog units, a child without caption.
constexpr DialogTemplate kTemplate{7, 1024, 431, DialogTemplate::Size::Initial};
constexpr int kBackEn = 383;
constexpr int kBackCn = 389;

constexpr TemplateRect kGraphRect{5, 9, 814, 156};
// Columns of the visible bands 1..15: label, edits, slider, bypass x.
struct BandColumn {
    int label, edits, slider, bypass;
};
// Dialog-unit x of each control kind for one band; all bands in a block share that block's y
// lines.
constexpr BandColumn kShownColumns[CInPutDlg::kShownBands] = {
    {30, 34, 38, 38},     {85, 89, 80, 94},     {138, 142, 134, 146}, {193, 198, 189, 193}, {246, 250, 240, 244},
    {301, 305, 296, 300}, {354, 358, 348, 353}, {409, 413, 404, 408}, {462, 466, 457, 461}, {517, 522, 514, 518},
    {570, 574, 565, 570}, {625, 630, 622, 624}, {678, 685, 676, 678}, {733, 738, 729, 730}, {786, 792, 782, 784},
};
// The hidden block of bands 16..31.
constexpr BandColumn kHiddenColumns[CInPutDlg::kBands - CInPutDlg::kShownBands] = {
    {402, 407, 408, 411}, {428, 432, 434, 437}, {454, 458, 458, 461}, {478, 483, 484, 487},
    {506, 508, 510, 513}, {531, 532, 534, 537}, {556, 558, 559, 562}, {582, 582, 584, 587},
    {608, 607, 610, 613}, {634, 632, 634, 637}, {659, 658, 659, 662}, {686, 682, 684, 687},
    {710, 708, 710, 713}, {735, 734, 734, 737}, {760, 758, 759, 762}, {786, 784, 784, 787},
};
// The y of each kind of control in a block of rows.
struct RowLines {
    int label, freq, q, gain, slider, bypass;
};
// The y lines of bands 1..15 and of the hidden bands 16..31, in dialog units.
constexpr RowLines kShownRows{187, 201, 215, 229, 241, 297};
constexpr RowLines kHiddenRows{348, 362, 376, 390, 402, 417};
constexpr int kLabelW = 29, kLabelH = 8, kEditW = 21, kEditH = 8, kSliderW = 18, kSliderH = 14;
constexpr int kButtonW = 16, kButtonH = 12;
// Every band's three spins get this one rect.
constexpr TemplateRect kSpinRect{986, 0, 14, 14};

struct ButtonPlace {
    int id;
    int x, y;
    bool visible;
    bool enabled;
};
// The order here is the order of m_buttons. The gain caption and the source picture are disabled,
// so what they show comes from their disabled bitmaps.
constexpr ButtonPlace kButtonPlaces[17] = {
    {CInPutDlg::IDC_ONE_WAY, 998, 256, true, true},      {CInPutDlg::IDC_TWO_WAY, 998, 283, true, true},
    {CInPutDlg::IDC_GAIN_CAPTION, 8, 199, true, false},  {CInPutDlg::IDC_MODE_FIRST, 38, 342, true, true},
    {CInPutDlg::IDC_MODE_FIRST + 1, 38, 368, true, true}, {CInPutDlg::IDC_MODE_FIRST + 2, 38, 394, true, true},
    {CInPutDlg::IDC_EQ_MODE, 891, 361, true, true},      {CInPutDlg::IDC_RESET, 891, 339, true, true},
    {CInPutDlg::IDC_ALL_BYPASS, 891, 316, true, true},   {CInPutDlg::IDC_SOURCE_FIRST, 911, 22, true, true},
    {CInPutDlg::IDC_SOURCE_FIRST + 1, 911, 49, true, true},  {CInPutDlg::IDC_SOURCE_FIRST + 2, 911, 76, true, true},
    {CInPutDlg::IDC_SOURCE_FIRST + 3, 911, 103, true, true}, {CInPutDlg::IDC_SOURCE_FIRST + 4, 911, 130, true, true},
    {CInPutDlg::IDC_SOURCE_FIRST + 5, 911, 157, true, true}, {CInPutDlg::IDC_ROUTE, 998, 201, true, true},
    {CInPutDlg::IDC_SOURCE_PICTURE, 887, 405, true, false},
};

// Skins: six bitmaps (normal, hover, pressed, checked normal, hover, pressed).
using Six = std::array<int, 6>;
struct LanguageSkin {
    int id;
    Six chinese, english;
    int disabledCn[2], disabledEn[2];   // 0: none
};
constexpr LanguageSkin kLanguageSkins[] = {
    {CInPutDlg::IDC_RESET, {7004, 7003, 7003, 7004, 7003, 7003}, {359, 360, 360, 359, 360, 360}, {7012, 7013},
     {7022, 7023}},
    {CInPutDlg::IDC_ALL_BYPASS, {7000, 7005, 7005, 7002, 7001, 7001}, {8820, 8821, 8821, 8822, 8823, 8823},
     {7010, 7011}, {7020, 7021}},
    {CInPutDlg::IDC_EQ_MODE, {744, 747, 747, 746, 745, 745}, {740, 743, 743, 742, 741, 741}, {753, 755}, {749, 751}},
    {CInPutDlg::IDC_MODE_FIRST, {4420, 4421, 4422, 4422, 4422, 4422}, {679, 680, 681, 681, 681, 681}, {}, {}},
    {CInPutDlg::IDC_MODE_FIRST + 1, {4423, 4424, 4425, 4425, 4425, 4425}, {682, 683, 684, 684, 684, 684}, {}, {}},
    {CInPutDlg::IDC_MODE_FIRST + 2, {4426, 4427, 4428, 4428, 4428, 4428}, {685, 686, 687, 687, 687, 687}, {}, {}},
    // Three pictures each: checked, the way in force looks as it does unchecked.
    {CInPutDlg::IDC_ONE_WAY, {3140, 3141, 3142, 3140, 3141, 3142}, {3150, 3151, 3152, 3150, 3151, 3152}, {}, {}},
    {CInPutDlg::IDC_TWO_WAY, {3143, 3144, 3145, 3143, 3144, 3145}, {3153, 3154, 3155, 3153, 3154, 3155}, {}, {}},
};

// Example: a Chinese kind 3 button gets 8133, 8143 and 8153 as normal, hover and pressed.
constexpr int kSourceSkinCn[3] = {8130, 8140, 8150};   // + kind: normal, hover, pressed
constexpr int kSourceSkinEn[3] = {8100, 8110, 8120};
constexpr int kSourceFlaggedCn = 8200;
constexpr int kSourceFlaggedEn = 8210;
constexpr int kRouteSkinCn[2] = {3100, 3110};          // + variant: normal, hover and pressed
constexpr int kRouteSkinEn[2] = {3120, 3130};
constexpr int kSourcePictureCn = 459;                  // + kind
constexpr int kSourcePictureEn = 452;

// Band controls.
constexpr BandRowIds kRowIds{CInPutDlg::IDC_LABEL_FIRST,     CInPutDlg::IDC_FREQ_FIRST, CInPutDlg::IDC_FREQ_SPIN_FIRST,
                             CInPutDlg::IDC_Q_FIRST,         CInPutDlg::IDC_Q_SPIN_FIRST, CInPutDlg::IDC_GAIN_FIRST,
                             CInPutDlg::IDC_GAIN_SPIN_FIRST, CInPutDlg::IDC_SLIDER_FIRST, CInPutDlg::IDC_BYPASS_FIRST};
constexpr int kSliderChannel = 610;
constexpr int kThumb = 626;
constexpr int kThumbActive = 627;
constexpr int kThumbDisabled = 628;
constexpr int kGraphicChannel[3] = {621, 620, 622};     // first, middle, last band
constexpr int kParametricChannel[3] = {624, 623, 625};
// The most characters each band's frequency, Q and gain edit takes.
constexpr int kTextLimit = 5;
constexpr COLORREF kLabelBlack = RGB(0, 0, 0);
// In pixels, since it goes straight to move().
const QPoint kModeSelectorAt{221, 462};

struct RouteText {
    int item;
    const char* chinese;
    const char* english;
};
// item is stored as each menu action's data, and OnRouteButton subtracts ID_ROUTE_FIRST from it to
// get the route variant.
constexpr RouteText kRouteTexts[CInPutDlg::kRouteItems] = {
    {174, "数字", "S/PDIF"}, {175, "高电平", "Hi.Level"}, {176, "蓝牙", "Phone"}, {177, "AUX1", "AUX1"},
    {178, "AUX2", "AUX2"},   {179, "AUX3", "AUX3"},       {180, "关闭", "OFF"},
};

// Picks which of the three channel pictures a shown band uses: 0 for band 0, 2 for the last shown
// band (14), 1 for the rest. Example: band 14 with the graphic layout gets channel 622.
int BandGroup(int b)
{
    return b == 0 ? 0 : b == CInPutDlg::kShownBands - 1 ? 2 : 1;
}

// Example: band 15 is the first hidden band and reads kHiddenColumns[0].
const BandColumn& ColumnOf(int b)
{
    return b < CInPutDlg::kShownBands ? kShownColumns[b] : kHiddenColumns[b - CInPutDlg::kShownBands];
}

const RowLines& RowsOf(int b)
{
    return b < CInPutDlg::kShownBands ? kShownRows : kHiddenRows;
}

void SetSix(CBitButton* button, const Six& ids)
{
    button->SetBitmaps(ids[0], ids[1], ids[2], ids[3], ids[4], ids[5]);
}

void Place(QWidget* control, const QRect& rect, bool visible, bool enabled = true)
{
    control->setGeometry(rect);
    control->setVisible(visible);
    control->setEnabled(enabled);
}

// Every control is made with its id set before it is placed, so FindCtrl and CtrlId can find it.
template <class Control>
Control* Make(QWidget* page, int id, const QRect& rect, bool visible, bool enabled = true)
{
    auto* control = new Control(page);
    SetCtrlId(control, id);
    Place(control, rect, visible, enabled);
    return control;
}
} // namespace

CInPutDlg::CInPutDlg(QWidget* parent)
    : QWidget(parent), m_rows(*this, *this, kRowIds, KeyCycle(), kShownBands, kLabelBlack, BandRows::SpinSetUp::RangeFirst)
{
    SetUpDialog(this, kTemplate);
    SetCtrlId(this, IDD);
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_modeSelector.setParent(this);
    // Kept hidden until InitControls has set it up and placed it.
    m_modeSelector.hide();
    // The graph now, so the data can be attached before the window is made;
    // the other controls come with the window (the view never makes it).
    m_graph = Make<CFStatic>(this, IDC_GRAPH, DluToPixels(kGraphRect, DialogFont(kTemplate.fontPoints)), true);
}

CInPutDlg::~CInPutDlg()
{
    if (g_pInputPage == this)
        g_pInputPage = nullptr;
    if (g_pInputPageLink == this)
        g_pInputPageLink = nullptr;
}

// Must run before InitControls and before any Button, Edit or Spin lookup, which return null until
// then.
void CInPutDlg::CreateControls()
{
    const QFont font = DialogFont(kTemplate.fontPoints);
    auto place = [&font](int x, int y, int w, int h) { return DluToPixels(TemplateRect{x, y, w, h}, font); };
    for (int i = 0; i < static_cast<int>(std::size(kButtonPlaces)); ++i) {
        const ButtonPlace& p = kButtonPlaces[i];
        m_buttons[i] = Make<CBitButton>(this, p.id, place(p.x, p.y, kButtonW, kButtonH), p.visible, p.enabled);
    }
    m_rows.Create(m_graph, Button(IDC_ALL_BYPASS), Button(IDC_EQ_MODE));
    for (int b = 0; b < kBands; ++b) {
        const BandColumn& c = ColumnOf(b);
        const RowLines& r = RowsOf(b);
        const bool shown = b < kShownBands;
        const BandRows::Row& row = m_rows.RowAt(b);
        // A hidden band's label, slider and bypass are also disabled; its edits are only hidden.
        Place(row.label, place(c.label, r.label, kLabelW, kLabelH), shown, shown);
        row.label->setText(QString::number(b + 1));
        row.label->setAlignment(Qt::AlignCenter);
        Place(row.freq, place(c.edits, r.freq, kEditW, kEditH), shown);
        Place(row.q, place(c.edits, r.q, kEditW, kEditH), shown);
        Place(row.gain, place(c.edits, r.gain, kEditW, kEditH), shown);
        for (CNumEdit* edit : {row.freq, row.q, row.gain})
            edit->setAlignment(Qt::AlignCenter);
        Place(row.bar, place(c.slider, r.slider, kSliderW, kSliderH), shown, shown);
        Place(row.bypass, place(c.bypass, r.bypass, kButtonW, kButtonH), shown, shown);
        row.bypass->setText(QStringLiteral("BY"));
        for (CNumSpin* spin : {row.freqSpin, row.qSpin, row.gainSpin})
            spin->setGeometry(DluToPixels(kSpinRect, font));
    }
    // Connected after m_rows.Create, so that only the page buttons route their clicks to OnCommand
    // here.
    for (CBitButton* button : m_buttons) {
        const int id = CtrlId(button);
        QObject::connect(button, &CBitButton::clicked, this, [this, id] { OnCommand(id); });
    }
    // The menu is built with the English texts; OnRouteButton puts in the current language's each
    // time it opens.
    m_menuRoute = new QMenu(this);
    for (const RouteText& item : kRouteTexts)
        m_menuRoute->addAction(QString::fromUtf8(item.english))->setData(item.item);
}

// The graph starts on music input 0 as a music plot; RefreshBands later switches it to the current
// input or to the empty plot.
void CInPutDlg::AttachData(CKTV_Data* data)
{
    m_pData = data;
    m_graph->SetOwner(this);
    m_graph->AttachData(data, CFStatic::KIND_MUSIC);
    m_graph->ShowMusicInput(0);
    m_graph->SetGraphKind(CFStatic::KIND_MUSIC);
    m_pGraph = m_graph;
}

void CInPutDlg::OnInitDialog()
{
    m_bmpBackEn = LoadBitmap(kBackEn);
    m_bmpBackCn = LoadBitmap(kBackCn);
    g_pInputPage = this;
    g_pInputPageLink = this;   // the level and delay page tells this page of input changes
    CreateControls();
    InitControls();
}

// Stores each band's edit, slider and column geometry as laid out by the template; SetEqLayout
// moves controls back and forth between these places.
void CInPutDlg::InitControls()
{
    Button(IDC_ROUTE)->setFont(g_font16Heavy);
    for (int b = 0; b < kBands; ++b) {
        const BandRows::Row& row = m_rows.RowAt(b);
        for (CNumEdit* edit : {row.freq, row.q, row.gain})
            edit->setMaxLength(kTextLimit);
        m_rcFreqEdit[b] = row.freq->geometry();
        m_rcGainEdit[b] = row.gain->geometry();

        CBitmapSlider* slider = row.bar;
        slider->SetChannelBitmaps(kSliderChannel, kSliderChannel, false, 0, 0, 0);
        slider->SetThumbBitmaps(kThumb, kThumbActive, true, CBitmapSlider::kKeyFromPixel, 0, 0);
        slider->SetDisabledThumbBitmap(kThumbDisabled);
        // Band 0 gets no left margin; every other band's slider gets 15.
        slider->SetMargins(b == 0 ? 0 : 15, 1, 1, 1);
        m_rcSlider[b] = slider->geometry();
        m_rcColumn[b] = m_rcSlider[b];
        // The column spans from the Q edit's top down to the slider, the place the slider moves to
        // in the graphic layout.
        m_rcColumn[b].setTop(row.q->geometry().top());

        // From band 2 on, the bypass button is lined up with its slider: 17 pixels to the right,
        // 18 for band 10. Bands 0 and 1 keep their template x.
        if (b >= 2)
            row.bypass->move(slider->x() + (b == 10 ? 18 : 17), row.bypass->y());
    }
    Button(IDC_GAIN_CAPTION)->SetDisabledBitmaps(797, 796);
    SetSix(Button(IDC_ROUTE), {722, 723, 723, 722, 723, 723});
    Button(IDC_SOURCE_PICTURE)->SetDisabledBitmaps(452, 452);
    // The English pictures until ApplyLanguage gives the language's own.
    SkinSourceButtons(false, false);
    // The template places of the six source buttons, recorded before ArrangeSourceButtons moves
    // them; its slots index into this array.
    for (int k = 0; k < kSourceButtons; ++k)
        m_rcSource[k] = Button(IDC_SOURCE_FIRST + k)->geometry();
    m_modeSelector.OnInitDialog();
    // Set after OnInitDialog, because that call clears m_pPage.
    m_modeSelector.m_pPage = this;
    m_modeSelector.move(kModeSelectorAt);
    m_modeSelector.show();
    ArrangeSourceButtons();
}

namespace {
// The control with id among some rows of controls; null for none (and
// before the window made them).
template <class Control, std::size_t N>
Control* WithId(std::initializer_list<const std::array<Control*, N>*> rows, int id)
{
    // Null entries are skipped, so lookups work before the controls exist.
    for (const std::array<Control*, N>* row : rows)
        for (Control* control : *row)
            if (control && CtrlId(control) == id)
                return control;
    return nullptr;
}
} // namespace

CBitButton* CInPutDlg::Button(int id) const
{
    return WithId({&m_buttons}, id);
}

CNumEdit* CInPutDlg::Edit(int id) const
{
    return m_rows.IsCreated() ? qobject_cast<CNumEdit*>(FindCtrl(this, id)) : nullptr;
}

CNumSpin* CInPutDlg::Spin(int id) const
{
    return m_rows.IsCreated() ? qobject_cast<CNumSpin*>(FindCtrl(this, id)) : nullptr;
}

CFontStatic* CInPutDlg::HighlightedLabel() const
{
    return m_rows.HighlightedLabel();
}

// Null while there is no current music input or when b is outside 0..30.
CFilter* CInPutDlg::Band(int b) const
{
    return m_pInput && b >= 0 && b < kBands ? m_pInput->GetBand(b) : nullptr;
}

// Example: English, not flagged, kind 2 gives 8102, 8112 and 8122, with 8122 for all three checked
// states. When flagged, the checked states use 8212 instead.
void CInPutDlg::SkinSourceButtons(bool flagged, bool chinese)
{
    const int* skin = chinese ? kSourceSkinCn : kSourceSkinEn;
    const int checkedBase = flagged ? (chinese ? kSourceFlaggedCn : kSourceFlaggedEn) : skin[2];
    for (int k = 0; k < kSourceButtons; ++k)
        SetSix(Button(IDC_SOURCE_FIRST + k), {skin[0] + k, skin[1] + k, skin[2] + k, checkedBase + k,
                                              checkedBase + k, checkedBase + k});
}

void CInPutDlg::ApplyLanguage()
{
    for (const LanguageSkin& s : kLanguageSkins) {
        CBitButton* button = Button(s.id);
        SetSix(button, g_bChinese ? s.chinese : s.english);
        const int* disabled = g_bChinese ? s.disabledCn : s.disabledEn;
        // A zero first entry keeps whatever disabled pictures the button already had.
        if (disabled[0])
            button->SetDisabledBitmaps(disabled[0], disabled[1]);
    }
    SkinSourceButtons(IsInputFlagSet(), g_bChinese);
    SkinRouteButton();
    Button(IDC_GAIN_CAPTION)->SetCheck(g_bChinese ? 1 : 0);
    ShowSourcePicture();
    m_modeSelector.RedrawButtons();
    update();
}

// --- Refresh ------------------------------------------------------------------------------

void CInPutDlg::RefreshInput(bool)
{
    ShowSourcePicture();
    for (int m = 0; m < INPUT_MODE_COUNT; ++m)
        Button(IDC_MODE_FIRST + m)->SetCheck(0);
    m_modeSelector.ShowModeButtons();
    switch (g_inputMode) {
    case 1:
        Button(IDC_SOURCE_FIRST + 5)->hide();
        break;
    case 2:
        Button(IDC_SOURCE_FIRST + 4)->hide();
        Button(IDC_SOURCE_FIRST + 5)->hide();
        break;
    default:
        break;
    }
    if (g_inputMode >= 0 && g_inputMode < INPUT_MODE_COUNT)
        Button(IDC_MODE_FIRST + g_inputMode)->SetCheck(1);
    m_modeSelector.ShowCurrentKind();
    if (g_curInput >= 0 && g_curInput < kSourceButtons)
        Button(IDC_SOURCE_FIRST + g_curInput)->SetCheck(1);
    RefreshBands();
}

void CInPutDlg::RefreshBands()
{
    // With no data, or a kind that has no music input, m_pInput is null and m_nEqMode keeps its
    // earlier value.
    m_pInput = m_pData && HasMusicInput(g_curInput) ? &m_pData->GetMusic(g_curInput) : nullptr;
    if (m_pInput)
        m_nEqMode = m_pInput->GetEqMode();
    Button(IDC_EQ_MODE)->SetCheck(m_nEqMode);
    SetEqLayout(m_nEqMode);
    m_rows.ShowRows();
    // Kinds without a music input have no equaliser; a music input's come
    // back unless the input flag holds them, which ApplyInputFlag decides.
    if (!m_pInput)
        EnableEqControls(false);
    else if (!IsInputFlagSet())
        EnableEqControls(true);
    ShowSourcePicture();
    ShowRouteVariant();
    // Without a music input the graph shows the plot alone, no curve.
    m_graph->ShowMusicInput(m_pInput ? g_curInput : -1);
    m_graph->SetGraphKind(m_pInput ? CFStatic::KIND_MUSIC : CFStatic::KIND_EMPTY);
}

// In the graphic layout (graphic non-zero) the frequency and Q edits hide, the gain edit moves up
// to the frequency edit's place and the slider to the top of its column. The parametric layout
// puts both back at their template places. Only the 15 shown bands are changed.
void CInPutDlg::SetEqLayout(int graphic)
{
    const int* channels = graphic ? kGraphicChannel : kParametricChannel;
    for (int b = 0; b < kShownBands; ++b) {
        const BandRows::Row& row = m_rows.RowAt(b);
        row.freq->setVisible(!graphic);
        row.q->setVisible(!graphic);
        row.gain->move(graphic ? m_rcFreqEdit[b].topLeft() : m_rcGainEdit[b].topLeft());
        row.bar->move(graphic ? m_rcColumn[b].topLeft() : m_rcSlider[b].topLeft());
        if (graphic)
            row.bar->SetThumbBitmaps(kThumb, kThumbActive, true, CBitmapSlider::kKeyFromPixel, 0, 0);
        const int channel = channels[BandGroup(b)];
        row.bar->SetChannelBitmaps(channel, channel, false, 0, 0, 0);
    }
    Button(IDC_GAIN_CAPTION)->setVisible(graphic != 0);
}

void CInPutDlg::ShowSourcePicture()
{
    // Example: English with kind 3 shows picture 455.
    const int id = (g_bChinese ? kSourcePictureCn : kSourcePictureEn) + g_curInput;
    Button(IDC_SOURCE_PICTURE)->SetDisabledBitmaps(id, id);
}

void CInPutDlg::SkinRouteButton()
{
    const int v = RouteVariant();
    const int* skin = g_bChinese ? kRouteSkinCn : kRouteSkinEn;
    // Hover and pressed share one picture, and the checked states look the same as the unchecked
    // ones.
    SetSix(Button(IDC_ROUTE), {skin[0] + v, skin[1] + v, skin[1] + v, skin[0] + v, skin[1] + v, skin[1] + v});
}

// Checks the button for way 0 or way 1 and never unchecks the other one, so a caller that needs a
// clean state unchecks both first, as ResetSourceLayout does. Any other way checks nothing.
void CInPutDlg::ShowRouteVariant()
{
    SkinRouteButton();
    if (Way() == 0)
        Button(IDC_ONE_WAY)->SetCheck(1);
    else if (Way() == 1)
        Button(IDC_TWO_WAY)->SetCheck(1);
}

// Example: options 0 hides the digital and Bluetooth buttons and moves buttons 1, 3, 4 and 5 to
// slots 0, 1, 2 and 3, closing the gaps. Options 3 leaves every button where it is.
void CInPutDlg::ArrangeSourceButtons()
{
    // Which source buttons show, and the slots the shown ones move to.
    struct Arrangement {
        bool bluetooth;
        bool digital;
        std::array<int, kSourceButtons> slot;   // -1: stays where it is
    };
    static constexpr Arrangement kArrangements[] = {
        {false, false, {-1, 0, -1, 1, 2, 3}},
        {true, false, {-1, 0, 1, 2, 3, 4}},
        {false, true, {-1, -1, -1, 2, 3, 4}},
        {true, true, {-1, -1, -1, -1, -1, -1}},
    };
    const int options = InputOptions();
    // An options value outside the four arrangements leaves the layout as it is.
    if (options < 0 || options >= static_cast<int>(std::size(kArrangements)))
        return;
    const Arrangement& a = kArrangements[options];
    Button(IDC_SOURCE_FIRST + 0)->setVisible(a.digital);
    Button(IDC_SOURCE_FIRST + 2)->setVisible(a.bluetooth);
    m_modeSelector.ShowBluetoothButton(a.bluetooth);
    m_modeSelector.ShowDigitalButton(a.digital);
    for (int k = 0; k < kSourceButtons; ++k)
        if (a.slot[k] >= 0)
            Button(IDC_SOURCE_FIRST + k)->move(m_rcSource[a.slot[k]].topLeft());
}

void CInPutDlg::ResetSourceLayout()
{
    Button(IDC_ONE_WAY)->SetCheck(0);
    Button(IDC_TWO_WAY)->SetCheck(0);
    ShowRouteVariant();
    ArrangeSourceButtons();
    RestoreModeButtons(g_inputMode);
    UncheckSource(g_curInput);
    ShowRouteVariant();
}

// --- Input selection ----------------------------------------------------------------------

void CInPutDlg::NotifyInputChange()
{
    if (g_pLevelDelayPage) {
        int flag = 0;
        int input = 0;
        {
            CommandLock lock(g_csCommand);
            flag = g_sysMaster[SYS_MASTER_MUTE_ALL];
            input = g_curInput;
        }
        PostWindowMessage(g_pLevelDelayPage, WM_INPUT_CHANGED, flag, input);
    }
    // The rest runs only when ClearInputFlag reports true: the route button is unchecked, the
    // system data go to the view and the flag's effects are reapplied.
    if (!ClearInputFlag())
        return;
    Button(IDC_ROUTE)->SetCheck(0);
    if (m_pView)
        m_pView->SendSystemCommand(SYS_SYSTEM_DATA, 0);
    ApplyInputFlag();
}

void CInPutDlg::ApplyInputFlag()
{
    m_pInput = m_pData && HasMusicInput(g_curInput) ? &m_pData->GetMusic(g_curInput) : nullptr;
    if (m_pInput)
        m_nEqMode = m_pInput->GetEqMode();
    const bool flagged = IsInputFlagSet();
    // Band highlights are dropped while the flag holds the controls.
    if (flagged) {
        HighlightBandLabel(0, false);
        HighlightEdit(0, 0, false);
    }
    // Controls come on only when the flag is clear and there is a current music input.
    EnableEqControls(!flagged && m_pInput);
    SkinSourceButtons(flagged, g_bChinese);
}

// Covers all 31 bands, the hidden ones too, as well as the graph.
void CInPutDlg::EnableEqControls(bool enable)
{
    for (int id : {int(IDC_ALL_BYPASS), int(IDC_EQ_MODE), int(IDC_RESET)})
        Button(id)->setEnabled(enable);
    for (int b = 0; b < kBands; ++b) {
        const BandRows::Row& row = m_rows.RowAt(b);
        for (CNumEdit* edit : {row.freq, row.q, row.gain})
            edit->EnableEdit(enable);
        row.bar->Enable(enable);
        row.bypass->setEnabled(enable);
    }
    m_graph->EnableGraph(enable);
}

void CInPutDlg::FlushViewMessages()
{
    if (!m_pView)
        return;
    // A status reply that was on its way before the change still reports the
    // old input; with the guard running the view does not apply it.
    m_pView->StartInputChangeGuard();
    m_pView->DeliverQueuedMessages();
}

void CInPutDlg::UpdateRoutePicture()
{
    // A true result from CheckRouteVariant returns here without reskinning the route button.
    if (CheckRouteVariant())
        return;
    SkinRouteButton();
}

void CInPutDlg::UpdateRoutePicture(int, int)
{
    UpdateRoutePicture();
}

void CInPutDlg::SetRouteVariant(int v)
{
    // When StoreRouteVariant refuses the variant, neither the buttons nor the device are touched.
    if (!StoreRouteVariant(v))
        return;
    ShowRouteVariant();
    if (m_pView)
        m_pView->SendSystemCommand(SYS_SOURCE_SET, 0);
}

void CInPutDlg::UncheckSource(int kind)
{
    if (kind >= 0 && kind < kSourceButtons)
        Button(IDC_SOURCE_FIRST + kind)->SetCheck(0);
}

// A kind chosen on the page: stored, the route checked, the device told.
void CInPutDlg::ChooseKind(int kind)
{
    StoreInputKind(kind);
    UpdateRoutePicture();
    if (m_pView)
        m_pView->SendSystemCommand(SYS_SOURCE_SET, 0);
}

// The level page hears of the input (and the flag is cleared) even when the kind clicked is
// already current. The old button is unchecked before ChooseKind changes g_curInput, because
// UncheckSource reads the kind it is given.
void CInPutDlg::OnSourceButton(int k)
{
    NotifyInputChange();
    if (g_curInput == k)
        return;
    UncheckSource(g_curInput);
    ChooseKind(k);
    RefreshInput(false);
    FlushViewMessages();
}

// Shows again what RefreshInput hid for oldMode. Example: oldMode 2 shows the sixth and the fifth
// source buttons.
void CInPutDlg::RestoreModeButtons(int oldMode)
{
    if (oldMode >= 1)
        Button(IDC_SOURCE_FIRST + 5)->show();
    if (oldMode == 2)
        Button(IDC_SOURCE_FIRST + 4)->show();
}

void CInPutDlg::SelectInputMode(int m)
{
    NotifyInputChange();
    if (m == g_inputMode)
        return;
    RestoreModeButtons(g_inputMode);
    for (int i = 0; i < INPUT_MODE_COUNT; ++i)
        Button(IDC_MODE_FIRST + i)->SetCheck(0);
    // Worked out from the old kind and the new mode, before StoreInputMode changes g_inputMode.
    const int kind = KindForMode(g_curInput, m);
    UncheckSource(g_curInput);
    StoreInputMode(m);
    ChooseKind(kind);
    RefreshInput(true);
    FlushViewMessages();
}

// Reached through WM_INPUTKIND_CHOSEN from the selector; the kind is stored and sent to the device
// even when it is already current.
void CInPutDlg::OnInputKindChosen(int kind)
{
    NotifyInputChange();
    if (g_curInput != kind)
        UncheckSource(g_curInput);
    ChooseKind(kind);
    RefreshInput(true);
    FlushViewMessages();
}

// Handles WM_INPUT_SELECT: only the page is updated, and the view is not told. Nothing happens
// when g_curInput is above ROUTE_VARIANT_OFF.
void CInPutDlg::SelectInput(int k)
{
    if (k == g_curInput || g_curInput > ROUTE_VARIANT_OFF)
        return;
    UncheckSource(g_curInput);
    StoreInputKind(k);
    RefreshInput(false);
}

// Handles WM_INPUT_CHANGED: a non-zero flag unchecks the route button and reapplies the flag. A
// previous kind in 0..ROUTE_VARIANT_OFF that differs from the current one is unchecked and the
// page is refreshed.
void CInPutDlg::OnInputChanged(int flag, int previous)
{
    if (flag) {
        Button(IDC_ROUTE)->SetCheck(0);
        ApplyInputFlag();
    }
    if (previous != g_curInput && previous >= 0 && previous <= ROUTE_VARIANT_OFF) {
        UncheckSource(previous);
        RefreshInput(false);
    }
}

// Stores the mode and kind as given, without KindForMode, NotifyInputChange or a flush of the
// view's queue.
void CInPutDlg::SelectModeAndInput(int m, int k)
{
    UncheckSource(g_curInput);
    RestoreModeButtons(g_inputMode);
    StoreInputMode(m);
    StoreInputKind(k);
    if (m_pView)
        m_pView->SendSystemCommand(SYS_SOURCE_SET, 0);
    RefreshInput(true);
}

QAction* CInPutDlg::RunPopupMenu(QMenu& menu, const QPoint& at)
{
    // exec blocks until the menu closes and returns null when it is dismissed without a choice.
    return menu.exec(at);
}

void CInPutDlg::OnRouteButton()
{
    for (QAction* action : m_menuRoute->actions()) {
        const int item = action->data().toInt();
        for (const RouteText& text : kRouteTexts)
            if (text.item == item)
                action->setText(QString::fromUtf8(Tr(text.chinese, text.english)));
    }
    CBitButton* button = Button(IDC_ROUTE);
    // The menu opens 2 pixels below the route button's bottom edge.
    const QPoint at = button->mapToGlobal(QPoint(0, button->height() + 2));
    QAction* chosen = RunPopupMenu(*m_menuRoute, at);
    if (!chosen)
        return;
    // Variants the row does not offer look as the others but do nothing.
    const int v = chosen->data().toInt() - ID_ROUTE_FIRST;
    if (IsRouteChoosable(v))
        SetRouteVariant(v);
}

void CInPutDlg::OnOneWay()
{
    ChooseWay(0);
}

void CInPutDlg::OnTwoWay()
{
    ChooseWay(1);
}

void CInPutDlg::ChooseWay(int way)
{
    // When StoreWay refuses, the checks stay as they were and nothing is sent.
    if (!StoreWay(way))
        return;
    Button(IDC_ONE_WAY)->SetCheck(way == 0 ? 1 : 0);
    Button(IDC_TWO_WAY)->SetCheck(way == 1 ? 1 : 0);
    if (m_pView)
        m_pView->SendSystemCommand(SYS_SOURCE_SET, 0);
}

void CInPutDlg::OnCommand(int id)
{
    // The id ranges are tested first; any id not matched here belongs to the band rows.
    if (id >= IDC_SOURCE_FIRST && id < IDC_SOURCE_FIRST + kSourceButtons)
        OnSourceButton(id - IDC_SOURCE_FIRST);
    else if (id >= IDC_MODE_FIRST && id < IDC_MODE_FIRST + INPUT_MODE_COUNT)
        SelectInputMode(id - IDC_MODE_FIRST);
    else if (id == IDC_ROUTE)
        OnRouteButton();
    else if (id == IDC_ONE_WAY)
        OnOneWay();
    else if (id == IDC_TWO_WAY)
        OnTwoWay();
    else if (id == IDC_ALL_BYPASS)
        OnAllBypass();
    else if (id == IDC_RESET)
        OnResetEq();
    else if (id == IDC_EQ_MODE)
        OnEqMode();
    else
        m_rows.OnCommand(id);
}

// --- Band editing -------------------------------------------------------------------------

void CInPutDlg::BypassAllBands(int on)
{
    m_pInput->BypassAllBands(on);
}

int CInPutDlg::UpdateAllBypassed()
{
    return m_pInput->UpdateAllBypassed();
}

void CInPutDlg::SendAllBypassed(int)
{
    // The whole block of the current input goes to the view.
    if (m_pView)
        m_pView->SendMusicInputBlock(g_curInput);
}

void CInPutDlg::OnResetEq()
{
    // Nothing happens without a current music input or when the user declines the reset.
    if (!m_pInput || !BandRows::AskEqReset())
        return;
    if (m_pView)
        m_pView->ResetMusicInputEq(g_curInput);
    // The rows show the reset bands at once, not at the next refresh.
    RefreshBands();
}

void CInPutDlg::OnEqMode()
{
    if (!m_pInput)
        return;
    // The new layout is the opposite of the button's check: checked asks for parametric (0),
    // unchecked for graphic (1).
    const int graphic = Button(IDC_EQ_MODE)->GetCheck() ? 0 : 1;
    if (!BandRows::AskEqMode(graphic))
        return;
    Button(IDC_EQ_MODE)->SetCheck(graphic);
    // The layout and the stored mode change before the view resets the equaliser, and the graph
    // and rows are redrawn from the reset data last.
    SetEqLayout(graphic);
    m_pInput->SetEqMode(graphic);
    if (m_pView)
        m_pView->ResetMusicInputEq(g_curInput);
    m_graph->Redraw(-1);
    RefreshBands();
}

// Drags and focus changes that concern another input than the current one are ignored.
void CInPutDlg::OnCurveBandDrag(int b, int channel)
{
    if (channel == g_curInput)
        ReloadBand(b);
}

void CInPutDlg::OnEqBandFocus(int b, int channel)
{
    if (channel == g_curInput)
        m_rows.FocusBand(b);
}

// --- Keyboard -----------------------------------------------------------------------------

const BandFocusCycle& CInPutDlg::KeyCycle()
{
    static constexpr BandFocusCycle kCycle{IDC_FREQ_FIRST, IDC_Q_FIRST, IDC_GAIN_FIRST, kShownBands, {}};
    return kCycle;
}

bool CInPutDlg::PreTranslateMessage(QKeyEvent* key)
{
    // A key the band rows take ends here; any other key goes to DialogKeys.
    if (m_rows.TranslateKey(key))
        return false;
    return DialogKeys(this, key);
}

void CInPutDlg::customEvent(QEvent* event)
{
    if (event->type() != WindowEvent::EventType())
        return;
    auto* message = static_cast<WindowEvent*>(event);
    // wParam and lParam are cut down to int; the messages handled here carry band numbers, kinds
    // and ids.
    const int w = static_cast<int>(message->WParam());
    const int l = static_cast<int>(message->LParam());
    switch (message->Message()) {
    case WM_COMMAND:
        if (const int id = ClickedId(message->WParam()))
            OnCommand(id);
        break;
    case WM_INPUTKIND_CHOSEN:
        OnInputKindChosen(l);
        break;
    case WM_INPUT_SELECT:
        SelectInput(l);
        break;
    case WM_INPUT_CHANGED:
        OnInputChanged(w, l);
        break;
    case WM_SLIDER_MOVING:
        // The slider handlers' results go back to the sender through the event.
        message->SetResult(OnSliderMoving(w, l));
        break;
    case WM_SLIDER_MOVED:
        message->SetResult(OnSliderMoved(w, l));
        break;
    case WM_CURVE_BAND_DRAG:
        OnCurveBandDrag(w, l);
        break;
    case WM_EQ_BAND_FOCUS:
        OnEqBandFocus(w, l);
        break;
    case WM_FOCUS_NEXT:
        OnFocusNext(w, l);
        break;
    case WM_FOCUS_PAIR:
        OnFocusPair(w);
        break;
    case WM_CTRL_MOUSEOVER:
        OnCtrlMouseOver(w, l);
        break;
    default:
        break;
    }
}

void CInPutDlg::paintEvent(QPaintEvent*)
{
    WindowPainter painter(this);
    const QPixmap& back = g_bChinese ? m_bmpBackCn : m_bmpBackEn;
    DrawPicture(painter, QPoint(0, 0), back);
    // The selector copies its part of the page's background only when this pixmap or its own place
    // has changed.
    m_modeSelector.CopyParentBackground(back);
}
