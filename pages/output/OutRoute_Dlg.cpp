/*
 * Builds and runs one output strip of the routing view: a select button, a speaker-position button
 * with a shared popup menu, a gain slider tied to a hidden spin and an edit, a delay edit with its
 * own hidden spin, on and polarity buttons, one mix toggle per input, and a link-group button.
 * User edits are not applied here. Each one is posted to the view as a window message carrying the
 * strip's output index, and the view pushes the output's state back in through the setters. The
 * speaker-position map and the link ids in g_linkGroup are global and shared by every strip, and
 * the map is read under g_csCommand. Link-group work goes through the StripLinkGroups and
 * StripLinkHost given to SetLinkGroups, through the joint-debug dialog, and through sibling strips
 * found among the parent's children by index.
 */
#include "OutRoute_Dlg.h"

#include "BitButton.h"
#include "BitmapSlider.h"
#include "ButtonLook.h"
#include "ColorMenu.h"
#include "DataDefine.h"
#include "DialogSetup.h"
#include "Drawing.h"
#include "JoDeSet_Dlg.h"
#include "KTV_OutData.h"
#include "Language.h"
#include "LinkIds.h"
#include "NumEdit.h"
#include "NumSpin.h"
#include "OutputMap.h"
#include "PhaseSettingDlg.h"
#include "ScaledPictures.h"
#include "Skins.h"
#include "SpeakerMenu.h"
#include "StripLinkGroups.h"
#include "StripLinkHost.h"
#include "Sync.h"
#include "WindowEvent.h"

#include <QKeyEvent>
#include <QMenu>
#include <QPainter>

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <iterator>

namespace {
// Template 110: Arial 7, 98 x 173 dialog units; the view sizes the strip.
constexpr DialogTemplate kTemplate{7, 98, 173, DialogTemplate::Size::Initial};
// SetDelayUnit rejects any unit outside this range and hands the delay edit the unit less
// kFirstUnit as its kind, so milliseconds become kind 0.
constexpr int kFirstUnit = 1;   // milliseconds
constexpr int kLastUnit = 3;    // inches

// Pairs a control id with its template rectangle in dialog units; BuildControls turns the
// rectangle into pixels with the dialog font, so the strip scales with that font.
struct ControlPlace {
    int id;
    TemplateRect rect;
};
constexpr TemplateRect kSelectRect{6, 4, 45, 10};
constexpr TemplateRect kPositionRect{6, 25, 50, 10};
constexpr TemplateRect kGainSliderRect{1, 47, 40, 65};
constexpr TemplateRect kGainEditRect{37, 50, 28, 9};
constexpr TemplateRect kPolarityRect{37, 71, 24, 11};
constexpr TemplateRect kOnRect{37, 96, 25, 10};
constexpr TemplateRect kDelayEditRect{30, 122, 34, 9};
constexpr TemplateRect kLinkRect{78, 163, 21, 10};

// The mix toggles of inputs 1..16: the ids and the template's stacked places.
constexpr ControlPlace kMixButtons[COutRoute_Dlg::kMixInputs] = {
    {2819, {81, 110, 11, 9}}, {2820, {81, 110, 11, 9}}, {2821, {81, 110, 11, 9}}, {2822, {83, 110, 11, 9}},
    {2823, {81, 122, 11, 9}}, {2824, {81, 122, 11, 9}}, {2831, {81, 122, 11, 9}}, {2832, {83, 122, 11, 9}},
    {2833, {81, 135, 11, 9}}, {2834, {81, 135, 11, 9}}, {2835, {81, 135, 11, 9}}, {2836, {83, 135, 11, 9}},
    {2837, {81, 148, 11, 9}}, {2838, {81, 148, 11, 9}}, {2839, {81, 148, 11, 9}}, {2840, {83, 148, 11, 9}},
};
// Toggle k's pictures a, b, c, h: on shows c / h / b, off b / a / c.
struct MixLook {
    int a, b, c, h;
};
// Indexed by input - 1, like kMixButtons; SkinMixButton takes the normal, hover and pressed
// pictures of one toggle from one entry.
constexpr MixLook kMixLooks[COutRoute_Dlg::kMixInputs] = {
    {1059, 1060, 1061, 1117}, {1062, 1063, 1064, 1118}, {1065, 1066, 1067, 1119}, {1068, 1069, 1070, 1120},
    {1071, 1072, 1073, 1121}, {1074, 1075, 1076, 1122}, {1077, 1088, 1078, 1123}, {1079, 1080, 1081, 1124},
    {1048, 1047, 1049, 1109}, {1050, 1051, 1052, 1110}, {1053, 1054, 1055, 1111}, {1056, 1057, 1058, 1112},
    {1089, 1090, 1091, 1115}, {1092, 1093, 1094, 1116}, {1082, 1083, 1084, 1113}, {1085, 1086, 1087, 1114},
};

// The on button shows kOnLook while the output is on and kMutedLook otherwise; the muted look
// swaps the normal and pressed pictures of the on look.
constexpr ButtonLook kOnLook{526, 527, 528};
constexpr ButtonLook kMutedLook{528, 530, 526};
constexpr ButtonLook kPositionLook{594, 595, 596};
constexpr int kPositionDisabled = 641;
// Index 0 is English and 1 is Chinese, the way ShowLinkGroup indexes this table by g_bChinese.
constexpr int kLinkUnchecked[2] = {1019, 1018};   // [Chinese]
// The checked link picture of groups 1..12, by [Chinese].
constexpr int kGroupBitmaps[2][kStripGroupCount] = {
    {1028, 1029, 1030, 1031, 1032, 1033, 1034, 1035, 1105, 1106, 1107, 1108},
    {1020, 1021, 1022, 1023, 1024, 1025, 1026, 1027, 1101, 1102, 1103, 1104},
};

struct LinkMenuItem {
    int id;
    const char* text;   // the menu is Chinese only
};
// Each item carries its command id in its QAction data, and the triggered handler hands that id to
// OnLinkMenuCommand.
constexpr LinkMenuItem kLinkMenu[] = {
    {COutRoute_Dlg::ID_NEW_LINK_GROUP, "生成新联调组"},
    {COutRoute_Dlg::ID_JOIN_LINK_GROUP, "加入已有联调组"},
    {COutRoute_Dlg::ID_LEAVE_LINK_GROUP, "退出联调组"},
    {COutRoute_Dlg::ID_DISSOLVE_LINK_GROUP, "撤销联调组"},
};

constexpr int kGainEditKind = 23;
constexpr double kGainScale = 0.1;
constexpr double kGainOffset = 60.0;

// ButtonLook has only three states, so the pressed picture also fills CBitButton's three remaining
// bitmap slots.
void SetLook(CBitButton* button, const ButtonLook& look)
{
    button->SetBitmaps(look.normal, look.hover, look.pressed, look.pressed, look.pressed, look.pressed);
}

} // namespace

// Maps input 1..kMixInputs to its toggle's control id; any other input yields 0.
int COutRoute_Dlg::MixButtonId(int input)
{
    return input >= 1 && input <= kMixInputs ? kMixButtons[input - 1].id : 0;
}

// OnInitDialog sets ranges, buddies and skins on the controls that BuildControls makes, so the two
// must run in this order. The parent is kept as the view that receives every posted message.
COutRoute_Dlg::COutRoute_Dlg(QWidget* parent) : QWidget(parent), m_pView(parent)
{
    BuildControls();
    OnInitDialog();
}

COutRoute_Dlg::~COutRoute_Dlg() = default;

void COutRoute_Dlg::BuildControls()
{
    // SetUpDialog returns the template's dialog font, which each rectangle below is converted
    // with.
    const QFont font = SetUpDialog(this, kTemplate);
    // The background covers the strip; nothing is erased under it.
    setAttribute(Qt::WA_OpaquePaintEvent);

    // Every bitmap button is made the same way: placed from its template rectangle and tagged with
    // its control id.
    auto button = [&](int id, const TemplateRect& rect) {
        auto* b = new CBitButton(this);
        b->setGeometry(DluToPixels(rect, font));
        SetCtrlId(b, id);
        return b;
    };
    m_selectButton = button(IDC_SELECT, kSelectRect);
    m_posButton = button(IDC_POSITION, kPositionRect);
    m_polarityButton = button(IDC_POLARITY, kPolarityRect);
    m_onButton = button(IDC_ON, kOnRect);
    m_linkButton = button(IDC_LINK, kLinkRect);
    for (int k = 0; k < kMixInputs; ++k)
        m_mixButtons[k] = button(kMixButtons[k].id, kMixButtons[k].rect);

    m_gainSlider = new CBitmapSlider(this);
    m_gainSlider->setGeometry(DluToPixels(kGainSliderRect, font));
    SetCtrlId(m_gainSlider, IDC_GAIN_SLIDER);
    m_gainEdit = new CNumEdit(this);
    m_gainEdit->setGeometry(DluToPixels(kGainEditRect, font));
    m_gainEdit->setAlignment(Qt::AlignCenter);
    SetCtrlId(m_gainEdit, IDC_GAIN_EDIT);
    m_delayEdit = new CNumEdit(this);
    m_delayEdit->setGeometry(DluToPixels(kDelayEditRect, font));
    m_delayEdit->setAlignment(Qt::AlignCenter);
    SetCtrlId(m_delayEdit, IDC_DELAY_EDIT);
    // The spins have no visible place; they hold the numeric position and range that the edits and
    // the slider are tied to through SetBuddy.
    m_gainSpin = new CNumSpin(this);
    SetCtrlId(m_gainSpin, IDC_GAIN_SPIN);
    m_gainSpin->hide();
    m_delaySpin = new CNumSpin(this);
    SetCtrlId(m_delaySpin, IDC_DELAY_SPIN);
    m_delaySpin->hide();
    // Tab and the arrows go in the template's order, which is not the order
    // the controls are made in (that order keeps the slider above the
    // buttons it overlaps).
    QWidget* previous = m_selectButton;
    for (QWidget* w : std::initializer_list<QWidget*>{m_posButton, m_gainSlider, m_gainEdit, m_polarityButton,
                                                      m_onButton, m_delayEdit, m_gainSpin, m_delaySpin}) {
        setTabOrder(previous, w);
        previous = w;
    }
    // The mix toggles follow the delay spin in input order, and the link button comes last.
    for (CBitButton* toggle : m_mixButtons) {
        setTabOrder(previous, toggle);
        previous = toggle;
    }
    setTabOrder(previous, m_linkButton);

    connect(m_onButton, &QAbstractButton::clicked, this, [this] { OnOnButton(); });
    connect(m_polarityButton, &QAbstractButton::clicked, this, [this] { OnPolarityButton(); });
    connect(m_selectButton, &QAbstractButton::clicked, this, [this] { OnSelectButton(); });
    connect(m_posButton, &QAbstractButton::clicked, this, [this] { OnPositionButton(); });
    // The link button's clicks arrive as WM_BITBTN_CLICK; its clicked signal does nothing.
    for (int k = 0; k < kMixInputs; ++k)
        connect(m_mixButtons[k], &QAbstractButton::clicked, this, [this, k] { OnMixButton(k + 1); });

    m_linkMenu = new CColorMenu(this);
    for (const LinkMenuItem& item : kLinkMenu)
        m_linkMenu->addAction(QString::fromUtf8(item.text))->setData(item.id);
    connect(m_linkMenu, &QMenu::triggered, this, [this](QAction* a) { OnLinkMenuCommand(a->data().toInt()); });
}

void COutRoute_Dlg::OnInitDialog()
{
    // The gain spin holds the value, the edit is its buddy and shows it scaled and offset, and the
    // slider is the edit's buddy, so all three share the range 0..kGainMax.
    m_gainSpin->SetBuddy(m_gainEdit);
    m_gainSpin->SetRange(0, kGainMax);
    m_gainEdit->SetScale(kGainScale);
    m_gainEdit->SetOffset(kGainOffset);
    m_gainEdit->setFont(g_font12);
    m_gainEdit->SetKind(kGainEditKind, "");
    m_gainEdit->setMaxLength(6);
    m_gainEdit->SetBuddySlider(m_gainSlider);
    m_gainSlider->SetRange(0, kGainMax, false);
    m_gainSlider->SetMargins(6, 6, 1, 5);

    // The delay edit starts as kind 0 until SetDelayUnit picks the unit's kind.
    m_delaySpin->SetBuddy(m_delayEdit);
    m_delaySpin->SetRange(0, kDelayMax);
    m_delayEdit->setMaxLength(5);
    m_delayEdit->SetKind(0, "");
    m_delayEdit->setFont(g_font12);
    m_delaySpin->SetPos(0);

    SkinOnButton();
    // Until ShowLinkGroup runs, the link button shows the Chinese unchecked picture in its first
    // three states and none in the rest.
    const int linkUnchecked = kLinkUnchecked[1];
    m_linkButton->SetBitmaps(linkUnchecked, linkUnchecked, linkUnchecked, 0, 0, 0);
    SetLook(m_posButton, kPositionLook);
    m_posButton->SetDisabledBitmaps(kPositionDisabled, kPositionDisabled);
    const COLORREF grey = RGB(220, 220, 220);
    const COLORREF orange = RGB(255, 102, 0);
    m_posButton->SetTextColors(grey, orange, orange, grey, grey, grey);
    m_posButton->SetDisabledTextColor(RGB(210, 210, 210));
    m_posButton->SetFonts(&g_font14, &g_font14, &g_font14, &g_font14, &g_font14, &g_font14);
    m_posButton->SetDisabledFont(&g_font14);
    // Both languages' group pictures are kept, so ShowLinkGroup can choose by language each time
    // it runs.
    std::copy(std::begin(kGroupBitmaps[1]), std::end(kGroupBitmaps[1]), m_groupBitmapsCn.begin());
    std::copy(std::begin(kGroupBitmaps[0]), std::end(kGroupBitmaps[0]), m_groupBitmapsEn.begin());

    // Nothing shows or enables the mix toggles and the link button.
    for (int k = 1; k <= kMixInputs; ++k) {
        SkinMixButton(k);
        m_mixButtons[k - 1]->setEnabled(false);
        m_mixButtons[k - 1]->hide();
    }
    m_linkButton->setEnabled(false);
    m_linkButton->hide();
}

void COutRoute_Dlg::SetLinkGroups(StripLinkGroups* groups, StripLinkHost* host)
{
    m_pLinkGroups = groups;
    m_pLinkHost = host;
}

// --- Skins --------------------------------------------------------------------------------

void COutRoute_Dlg::SetBackBitmap(int id, int, int, int)
{
    // Only the bitmap id is used; the other three arguments are ignored.
    m_nBackBitmap = id;
    m_background = LoadBitmap(id);
    update();
}

void COutRoute_Dlg::SetSelectBitmaps(int normal, int hover, int pressed)
{
    m_selectBitmaps = {normal, hover, pressed};
    SetLook(m_selectButton, {normal, hover, pressed});
}

void COutRoute_Dlg::SetGainSliderBitmaps(int channelId, int activeChannelId, bool transparent, COLORREF keyColour,
                                         int keyX, int keyY)
{
    m_gainSlider->SetChannelBitmaps(channelId, activeChannelId, transparent, keyColour, keyX, keyY);
    // After the channel bitmaps change, the slider is put back at its template place, with the
    // font rebuilt from the template's point size.
    m_gainSlider->move(DluToPixels(kGainSliderRect, DialogFont(kTemplate.fontPoints)).topLeft());
}

void COutRoute_Dlg::SetGainThumbBitmaps(int thumbId, int activeThumbId, bool transparent, COLORREF keyColour, int keyX,
                                        int keyY)
{
    m_gainSlider->SetThumbBitmaps(thumbId, activeThumbId, transparent, keyColour, keyX, keyY);
}

void COutRoute_Dlg::ApplyLanguage(bool chinese)
{
    // Of the pictures here, only the polarity button's depends on the language kept in m_bChinese;
    // ShowLinkGroup reads g_bChinese instead.
    m_bChinese = chinese;
    SkinPolarityButton();
}

void COutRoute_Dlg::RefreshOffText()
{
    m_gainEdit->RefreshOffText();
}

void COutRoute_Dlg::SkinOnButton()
{
    SetLook(m_onButton, m_bOn ? kOnLook : kMutedLook);
}

void COutRoute_Dlg::SkinPolarityButton()
{
    SetLook(m_polarityButton, PolarityLook(m_bChinese, m_bInverted));
}

void COutRoute_Dlg::SkinMixButton(int input)
{
    // input is 1-based and not range-checked here; every caller passes 1..kMixInputs.
    const MixLook& look = kMixLooks[input - 1];
    CBitButton* b = m_mixButtons[input - 1];
    if (m_bMixOn[input - 1])
        b->SetBitmaps(look.c, look.h, look.b, 0, 0, 0);
    else
        b->SetBitmaps(look.b, look.a, look.c, 0, 0, 0);
}

void COutRoute_Dlg::ShowLinkGroup()
{
    const int chinese = g_bChinese ? 1 : 0;
    const int unchecked = kLinkUnchecked[chinese];
    m_linkButton->SetBitmaps(unchecked, unchecked, unchecked, unchecked, unchecked, unchecked);
    // Only a strip link id gives a group: for example, id kStripGroupIdBase + 3 gives group 2 and
    // its picture groupBitmaps[2]. An output's own index or a joint-debug mask id gives -1, so the
    // checked picture stays the unchecked one.
    const int group = m_nIndex >= 0 && m_nIndex < OUTPUT_COUNT ? StripGroupOfLinkId(g_linkGroup[m_nIndex]) : -1;
    const std::array<int, 12>& groupBitmaps = chinese ? m_groupBitmapsCn : m_groupBitmapsEn;
    m_linkButton->SetCheckedBitmap(group >= 0 ? groupBitmaps[group] : unchecked);
    // The check state comes from the link groups, not from g_linkGroup, and is left as it was
    // while no groups are set.
    if (m_pLinkGroups)
        m_linkButton->SetCheck(m_pLinkGroups->IsChecked(m_nIndex) ? 1 : 0);
}

// --- What the view shows on the strip -----------------------------------------------------

void COutRoute_Dlg::UpdateCaption()
{
    int position = 0;
    {
        CommandLock lock(g_csCommand);
        // The position is read under the command lock because the output map is shared with the
        // other strips and the view.
        position = MapPosition(m_nIndex);
    }
    m_strCaption = QString::fromUtf8(SpeakerPositionName(position));
    // As it is: the button draws a doubled "&&" as one "&", which makes no shortcut.
    m_posButton->setText(m_strCaption);
}

void COutRoute_Dlg::SetSelected(bool selected)
{
    m_selectButton->SetCheck(selected ? 1 : 0);
}

bool COutRoute_Dlg::IsSelected() const
{
    return m_selectButton->GetCheck() != 0;
}

// Sets what the strip shows without posting anything, so the view can push an output's gain back
// in without an echo.
void COutRoute_Dlg::SetGain(int gain)
{
    m_gainSlider->SetPos(gain);
    m_gainSpin->SetPos(gain);
}

int COutRoute_Dlg::ShownGain() const
{
    // Reads the spin, which is what the strip shows, not m_nGain, which only user edits update.
    return m_gainSpin->GetPos();
}

void COutRoute_Dlg::SetDelay(int delay)
{
    m_delaySpin->SetPos(delay);
}

int COutRoute_Dlg::ShownDelay() const
{
    return m_delaySpin->GetPos();
}

void COutRoute_Dlg::SetOn(bool on)
{
    m_bOn = on;
    SkinOnButton();
}

void COutRoute_Dlg::SetPolarity(bool inverted)
{
    m_bInverted = inverted;
    SkinPolarityButton();
}

void COutRoute_Dlg::SetDelayUnit(int unit)
{
    // For example, unit 2 (centimetres) gives the delay edit kind 1; unit 0 or 4 changes nothing.
    if (unit < kFirstUnit || unit > kLastUnit)
        return;
    m_nDelayUnit = unit;
    m_delayEdit->SetKind(unit - kFirstUnit, "");
}

void COutRoute_Dlg::SetMixButton(int input, int level)
{
    if (input < 1 || input > kMixInputs)
        return;
    // The level is stored as given; IsMixOn treats any nonzero level as on.
    m_bMixOn[input - 1] = level;
    SkinMixButton(input);
}

bool COutRoute_Dlg::IsMixOn(int input) const
{
    return input >= 1 && input <= kMixInputs && m_bMixOn[input - 1] != 0;
}

// --- Handlers -----------------------------------------------------------------------------

void COutRoute_Dlg::Post(unsigned msg, intptr_t lParam)
{
    // wParam is always this strip's output index; nothing is posted while the strip has no view.
    if (m_pView)
        PostWindowMessage(m_pView, msg, m_nIndex, lParam);
}

void COutRoute_Dlg::MarkEdited()
{
    // Tells the link groups that this output was edited, which their tables record per output.
    if (m_pLinkGroups)
        m_pLinkGroups->MarkEdited(m_nIndex);
}

// The on and polarity clicks post the opposite of what the output holds, so a
// strip never works from a stale copy of its own.
void COutRoute_Dlg::OnOnButton()
{
    // With output data attached, the toggle starts from the output's own state; without it, from
    // the strip's copy.
    const bool on = m_pOut ? m_pOut->GetOn() != 0 : m_bOn;
    SetOn(!on);
    Post(WM_OUTSTRIP_ONOFF, m_bOn ? 1 : 0);
}

void COutRoute_Dlg::OnPolarityButton()
{
    const bool inverted = m_pOut ? m_pOut->GetPolarity() != 0 : m_bInverted;
    SetPolarity(!inverted);
    Post(WM_OUTSTRIP_POLARITY, m_bInverted ? 1 : 0);
}

void COutRoute_Dlg::OnSelectButton()
{
    Post(WM_OUTPUT_SELECT, 0);
}

void COutRoute_Dlg::OnMixButton(int input)
{
    SetMixButton(input, m_bMixOn[input - 1] ? 0 : 1);
    // The message is offset by input: input 3 posts WM_OUTSTRIP_INPUT1 + 2 with the new level 0 or
    // 1.
    Post(WM_OUTSTRIP_INPUT1 + input - 1, m_bMixOn[input - 1]);
}

void COutRoute_Dlg::OnCommand(int id)
{
    switch (id) {
    case IDC_GAIN_EDIT:
    case IDC_GAIN_SPIN:
        // A gain change from the edit or the spin is read back from the spin, the slider follows
        // it, and the link groups hear of the edit.
        m_nGain = m_gainSpin->GetValue();
        m_gainSlider->SetPos(m_nGain);
        Post(WM_OUTSTRIP_GAIN, m_nGain);
        MarkEdited();
        break;
    case IDC_DELAY_SPIN:
        // A spin step already moved the spin and its edit, so only the value is posted.
        Post(WM_OUTSTRIP_DELAY, m_delaySpin->GetValue());
        break;
    case IDC_DELAY_EDIT: {
        const int value = m_delayEdit->GetValue();
        // A typed delay is pushed into the spin first, so the spin and the edit agree before the
        // view hears of it.
        SetDelay(value);
        Post(WM_OUTSTRIP_DELAY, value);
        break;
    }
    default:
        break;
    }
}

void COutRoute_Dlg::OnSlider(unsigned msg, int id)
{
    if (id == IDC_GAIN_SLIDER) {
        m_nGain = m_gainSlider->GetPos();
        m_gainSpin->SetPos(m_nGain);
        // Both moving and moved post the gain, but only the final WM_SLIDER_MOVED moves the focus
        // to the gain edit.
        if (msg == WM_SLIDER_MOVED)
            m_gainEdit->setFocus();
        Post(WM_OUTSTRIP_GAIN, m_nGain);
    }
    // MarkEdited runs whatever the slider id is.
    MarkEdited();
}

void COutRoute_Dlg::OnPositionButton()
{
    PreparePositionMenu();
    const QRect r = m_posButton->rect();
    // The popup opens at the button's left edge, two pixels below its lower edge.
    const QPoint at = m_posButton->mapToGlobal(QPoint(r.left(), r.bottom() + 1 + 2));
    if (QAction* chosen = SpeakerMenu()->exec(at))
        OnPositionCommand(chosen->data().toInt());
}

// Fills the shared speaker popup for this output. It frees the output's own position on a trial
// copy of the map, lets ChooseSpeakerPosition mark every position as disabled, chosen or free, and
// then checks and enables each menu item from that copy.
void COutRoute_Dlg::PreparePositionMenu()
{
    if (m_nIndex < 0 || m_nIndex >= OUTPUT_COUNT)
        return;
    int own = 0;
    {
        // The rules work on the shared map: under the lock, and the map put
        // back byte for byte, so nobody ever sees the trial.
        CommandLock lock(g_csCommand);
        uint8_t saved[OUTPUT_MAP_SIZE];
        std::memcpy(saved, g_outputMap, sizeof saved);
        own = MapPosition(m_nIndex);
        ReleaseSpeakerPosition(own, m_nIndex);
        MapPosition(m_nIndex) = 0;
        ChooseSpeakerPosition(0, 0);
        std::memcpy(m_mapCopy.data(), g_outputMap, OUTPUT_MAP_SIZE);
        std::memcpy(g_outputMap, saved, sizeof saved);
    }
    // Only the copy gets the output's own position back; g_outputMap was already restored.
    m_mapCopy[MAP_POSITIONS + m_nIndex] = static_cast<uint8_t>(own);

    // The strips share the popup: "NULL" is checked only for an output without a position.
    SpeakerMenuItem(0)->setEnabled(true);
    SpeakerMenuItem(0)->setChecked(own == 0);
    // The output's own position is always checked and selectable; the others follow their state,
    // and an item with any other state keeps what it last showed.
    for (int p = 1; p <= MAX_POSITION; ++p) {
        QAction* item = SpeakerMenuItem(p);
        if (p == own) {
            item->setChecked(true);
            item->setEnabled(true);
            continue;
        }
        switch (m_mapCopy[p]) {
        case STATE_DISABLED:
            item->setChecked(false);
            item->setEnabled(false);
            break;
        case STATE_CHOSEN:
            item->setChecked(true);
            item->setEnabled(false);
            break;
        case STATE_FREE:
            item->setChecked(false);
            item->setEnabled(true);
            break;
        default:
            break;
        }
    }
}

void COutRoute_Dlg::OnPositionCommand(int id)
{
    // Item 0 stands for no position, so p is in 0..MAX_POSITION. A choice equal to the current
    // position posts nothing.
    const int p = id - POSITION_MENU_ID_BASE;
    if (p < 0 || p > MAX_POSITION || m_nIndex < 0 || m_nIndex >= OUTPUT_COUNT)
        return;
    int current = 0;
    {
        CommandLock lock(g_csCommand);
        current = MapPosition(m_nIndex);
    }
    if (p != current)
        Post(WM_OUTSTRIP_POSITION, p);
}

// --- Link groups ------------------------------------------------------------------------

void COutRoute_Dlg::OnLinkClick(int code)
{
    // The kind of click is recorded before the groups are checked, so it is kept even while no
    // link groups are set.
    if (code == static_cast<int>(LinkClick::Single))
        m_nLinkClick = 1;
    else if (code == static_cast<int>(LinkClick::Double))
        m_nLinkClick = 2;
    if (!m_pLinkGroups)
        return;
    // Any other code repeats the kind of the last click.
    m_pLinkGroups->Click(m_nIndex, static_cast<LinkClick>(code));
    // The picture is refreshed after the groups have handled the click, so it shows the group that
    // the click produced.
    ShowLinkGroup();
}

void COutRoute_Dlg::OnLinkMenuCommand(int id)
{
    switch (id) {
    case ID_NEW_LINK_GROUP:
        OnNewLinkGroup();
        break;
    case ID_JOIN_LINK_GROUP:
        OnJoinLinkGroup();
        break;
    case ID_LEAVE_LINK_GROUP:
        OnLeaveLinkGroup();
        break;
    case ID_DISSOLVE_LINK_GROUP:
        OnDissolveLinkGroup();
        break;
    default:
        break;
    }
}

void COutRoute_Dlg::OnNewLinkGroup()
{
    RunJointDebugDialog(true);
}

void COutRoute_Dlg::OnJoinLinkGroup()
{
    RunJointDebugDialog(false);
}

// Opens the joint-debug dialog for this output, with the new and join flags always opposite and
// the strip's group number. Only a new group also receives the strip's member mask.
void COutRoute_Dlg::RunJointDebugDialog(bool newGroup)
{
    CJoDeSet_Dlg dlg(nullptr);
    dlg.m_pStrip = this;
    dlg.m_nCurChannel = m_nIndex;
    dlg.m_bNewGroup = newGroup ? 1 : 0;
    dlg.m_bJoinGroup = newGroup ? 0 : 1;
    dlg.m_nStripGroupNo = m_nGroupNo;
    if (newGroup)
        dlg.m_nOpenerMask = m_nMemberMask;
    dlg.Run();
}

COutRoute_Dlg* COutRoute_Dlg::SiblingStrip(int i) const
{
    // The strip itself is returned without a search; any other strip is found by its index among
    // the parent's children, and null comes back when there is no parent or no such strip.
    if (i == m_nIndex)
        return const_cast<COutRoute_Dlg*>(this);
    if (!parentWidget())
        return nullptr;
    for (QObject* child : parentWidget()->children())
        if (auto* strip = dynamic_cast<COutRoute_Dlg*>(child); strip && strip->Index() == i)
            return strip;
    return nullptr;
}

void COutRoute_Dlg::ApplyMaskChanges(const std::vector<MaskChange>& changes)
{
    for (const MaskChange& change : changes) {
        if (COutRoute_Dlg* strip = SiblingStrip(change.output))
            strip->SetMemberMask(change.mask);
        // The id follows the new mask: output 2 alone (mask 0b100) gets id 2, while outputs 1 and
        // 2 with mask 0b110 both get kMaskIdBase + 6, so they are edited together.
        g_linkGroup[change.output] = MaskLinkId(change.output, change.mask);
        if (m_pLinkHost)
            m_pLinkHost->ShowGroupOnStrips(change.output, change.mask);
    }
}

std::array<int, 12> COutRoute_Dlg::SiblingMasks() const
{
    // Outputs with no strip keep mask 0, which the group rules see as ungrouped.
    std::array<int, OUTPUT_COUNT> masks{};
    for (int i = 0; i < OUTPUT_COUNT; ++i)
        if (const COutRoute_Dlg* strip = SiblingStrip(i))
            masks[i] = strip->MemberMask();
    return masks;
}

void COutRoute_Dlg::OnLeaveLinkGroup()
{
    const std::vector<MaskChange> changes = StripLinkGroups::LeaveJointGroup(SiblingMasks(), m_nIndex);
    ApplyMaskChanges(changes);
    // When this strip is the current output, every other strip the change touches is deselected;
    // otherwise this strip deselects itself.
    for (const MaskChange& change : changes) {
        if (m_nIndex == g_curOutput) {
            if (change.output != m_nIndex)
                if (COutRoute_Dlg* strip = SiblingStrip(change.output))
                    strip->SetSelected(false);
        }
    }
    if (m_nIndex != g_curOutput)
        SetSelected(false);
}

void COutRoute_Dlg::OnDissolveLinkGroup()
{
    const std::vector<MaskChange> changes = StripLinkGroups::DissolveJointGroup(SiblingMasks(), m_nIndex);
    ApplyMaskChanges(changes);
    // Every strip the dissolve touches is deselected except the current output's.
    for (const MaskChange& change : changes)
        if (change.output != g_curOutput)
            if (COutRoute_Dlg* strip = SiblingStrip(change.output))
                strip->SetSelected(false);
}

CPhaseSettingDlg* COutRoute_Dlg::PhaseDialog()
{
    // Made on the first call after output data is attached and kept for the strip's life; it stays
    // null while there is no output data.
    if (!m_phaseDlg && m_pOut)
        m_phaseDlg = std::make_unique<CPhaseSettingDlg>(nullptr, m_pOut, m_nIndex, QString());
    return m_phaseDlg.get();
}

// --- Window -------------------------------------------------------------------------------

void COutRoute_Dlg::customEvent(QEvent* event)
{
    if (event->type() != WindowEvent::EventType()) {
        QWidget::customEvent(event);
        return;
    }
    auto* message = static_cast<WindowEvent*>(event);
    // For each message handled here, wParam is a control id or a click code.
    const int w = static_cast<int>(message->WParam());
    switch (message->Message()) {
    case WM_COMMAND:
        // ClickedId gives 0 when there is no click to act on, and then nothing happens.
        if (const int id = ClickedId(w))
            OnCommand(id);
        break;
    case WM_SLIDER_MOVING:
    case WM_SLIDER_MOVED:
        OnSlider(message->Message(), w);
        // A result of 1 tells the sender that the slider message was handled.
        message->SetResult(1);
        break;
    case WM_BITBTN_CLICK:
        OnLinkClick(w);
        break;
    case WM_CHANNEL_COPY:
    case WM_CHANNEL_PASTE:
        // Nothing is copied between strips.
        break;
    default:
        break;
    }
}

bool COutRoute_Dlg::PreTranslateMouse(QWidget*, QMouseEvent* event)
{
    // An edit left this way commits; the press then goes on to take the
    // focus where its control takes it.
    if (event->type() == QEvent::MouseButtonPress && event->button() == Qt::LeftButton && !hasFocus())
        setFocus(Qt::MouseFocusReason);
    return false;
}

void COutRoute_Dlg::paintEvent(QPaintEvent*)
{
    WindowPainter painter(this);
    DrawPicture(painter, QPoint(0, 0), m_background);
}

bool COutRoute_Dlg::PreTranslateMessage(QKeyEvent* key)
{
    if (key->modifiers() & Qt::ControlModifier) {
        // These are posted to the strip itself, and customEvent then ignores them.
        if (key->key() == Qt::Key_C)
            PostWindowMessage(this, WM_CHANNEL_COPY, 0, 0);
        else if (key->key() == Qt::Key_V)
            PostWindowMessage(this, WM_CHANNEL_PASTE, 0, 0);
    }
    // An edit left this way commits; no default button, no tab order,
    // nothing closes, and the view does not see the key.
    if (IsEnterKey(key) || IsEscapeKey(key) || IsTabKey(key)) {
        setFocus(Qt::OtherFocusReason);
        return true;
    }
    // Keys other than Enter, Escape and Tab go to the shared dialog key handling.
    return DialogKeys(this, key);
}
