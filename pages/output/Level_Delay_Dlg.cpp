/*
 * Builds and drives a page of level and delay controls. It has a master level, six input strips of
 * which the first four carry music-input gains, eight output columns (gain, on, polarity, meter
 * and position picture), and a delay side with one edit per speaker position, group-link buttons
 * and unit buttons. Create builds every control once from the template rectangles and tables
 * below. RefreshAll and RefreshInputs copy m_pData and the g_sys globals into the controls, and
 * the handlers write user changes back and ask m_pView to send them. Control notifications arrive
 * as WindowEvents in customEvent and are dispatched by control id. Each refresh binds every
 * output, in m_outDelay, to the delay edit, spin and icon of its speaker position, and the delay
 * handlers act only through that binding.
 */
#include "Level_Delay_Dlg.h"

#include "BitButton.h"
#include "BitmapSlider.h"
#include "BtnPng.h"
#include "DataDefine.h"
#include "DialogSetup.h"
#include "Drawing.h"
#include "FrameRequest.h"
#include "KTV_Data.h"
#include "Language.h"
#include "NumEdit.h"
#include "NumSpin.h"
#include "OutputMap.h"
#include "ScaledPictures.h"
#include "Skins.h"
#include "SLamp.h"
#include "SpeakerGroups.h"
#include "SpinBtn.h"
#include "StaticControl.h"
#include "TwoLanguageText.h"
#include "Units.h"
#include "WindowEvent.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>

#include <algorithm>
#include <iterator>

// Set by Create and cleared by the destructor, so it points at a built page or is null.
CLevel_Delay_Dlg* g_pLevelDelayPage = nullptr;
InputPageLink* g_pInputPageLink = nullptr;
// The delay unit 1..3, in kUnits order. It outlives the page and is applied to the delay edits
// when they are made and at each refresh.
int g_levelDelayUnit = 1;

// Puts all three globals back to their start values.
void ResetLevelDelayGlobals()
{
    g_pLevelDelayPage = nullptr;
    g_pInputPageLink = nullptr;
    g_levelDelayUnit = 1;
}

namespace {

// Template 522: Arial 8, 855 x 382 dialog units.
constexpr DialogTemplate kTemplate{8, 855, 382};
// Background pictures, one per language, drawn by paintEvent.
constexpr int kBackEn = 523;
constexpr int kBackCn = 7030;
// The picture RefreshAll shows while g_lrLinkActive is nonzero.
constexpr int kLinkPictureImage = 710;
constexpr int kMasterMax = 66;
// The spin range of the input and output gains.
constexpr int kGainMax = 600;
// The spin range of the delays. The out data holds twice the spin value, so 960 is stored as 1920.
constexpr int kDelayMax = 960;
constexpr int kMusicInputs = 4;   // strips 5 and 6 have no level channel
// Their select buttons have no pictures: the captions, named as strip 4's picture names it.
constexpr TwoLanguageText kBareStripCaptions[] = {{"辅助2", "AUX2"}, {"辅助3", "AUX3"}};
constexpr int kInputFlag = 4;     // g_sysMaster byte: the input flag
constexpr int kLayoutVariant = 1; // g_sysMisc byte: the input layout variant
// Edit kinds passed to SetKind for the gain edits and the master edit.
constexpr int kGainKind = 23;
constexpr int kMasterKind = 25;
constexpr int kFocusNext = 39;    // VK_RIGHT
// VK_LEFT; OnFocusNext takes it as a step back through m_keyOrder.
constexpr int kFocusPrevious = 37;

// Master strip.
constexpr TemplateRect kMasterEditRect{231, 91, 42, 10};
constexpr TemplateRect kMasterSliderRect{234, 12, 15, 12};
constexpr TemplateRect kMasterEnableRect{216, 105, 19, 10};
constexpr TemplateRect kLinkPictureRect{355, 134, 20, 7};

// Input strips 1..6.
constexpr int kInputEditX[] = {352, 431, 510, 589, 668, 747};
constexpr int kInputSliderX[] = {354, 433, 512, 591, 670, 750};
constexpr int kInputButtonX[] = {335, 415, 495, 575, 655, 735};

// Output columns 1..8.
constexpr int kColumnEditX[] = {322, 384, 447, 510, 572, 635, 697, 760};
constexpr int kColumnSliderX[] = {321, 383, 446, 509, 571, 634, 696, 759};
constexpr int kColumnSwitchX[] = {321, 384, 447, 510, 572, 635, 697, 760};
constexpr int kColumnMeterX[] = {323, 385, 448, 511, 573, 636, 698, 761};

// The fifteen delay edits' places.
constexpr TemplateRect kDelayEditRects[CLevel_Delay_Dlg::kDelayEdits] = {
    {22, 193, 44, 10}, {22, 215, 44, 10}, {22, 236, 44, 10}, {230, 193, 44, 10}, {230, 215, 44, 10},
    {230, 236, 44, 10}, {127, 150, 44, 10}, {127, 211, 44, 10}, {22, 267, 44, 10}, {22, 289, 44, 10},
    {230, 267, 44, 10}, {230, 289, 44, 10}, {98, 347, 44, 10}, {158, 347, 44, 10}, {127, 347, 44, 10},
};

// Each speaker position's delay edit (0..14), icon and pictures.
struct PositionRow {
    // Several positions can name the same edit; for example positions 2, 4, 5 and 6 all use edit
    // 1, and InitDelayControls gives each of them an own edit as well.
    int edit;
    int icon;
    TemplateRect iconRect;
    int normal, hover, pressed;
};
// Indexed by speaker position. Row 0 is position 0 (no speaker) and is never built, since every
// loop over it starts at 1.
constexpr PositionRow kPositions[POSITION_COUNT] = {
    {-1, 0, {0, 0, 0, 0}, 0, 0, 0},
    {0, 6040, {69, 190, 10, 10}, 7100, 7101, 7102},
    {1, 6041, {69, 211, 10, 10}, 7103, 7104, 7105},
    {2, 6042, {69, 234, 10, 10}, 7106, 7107, 7108},
    {1, 6043, {69, 211, 10, 10}, 7103, 7104, 7105},
    {1, 6044, {69, 211, 10, 10}, 7103, 7104, 7105},
    {1, 6045, {69, 211, 10, 10}, 7103, 7104, 7105},
    {3, 6046, {212, 190, 10, 10}, 7110, 7111, 7112},
    {4, 6047, {212, 211, 10, 10}, 7113, 7114, 7115},
    {5, 6048, {212, 234, 10, 10}, 7116, 7117, 7118},
    {4, 6049, {212, 211, 10, 10}, 7113, 7114, 7115},
    {4, 6050, {212, 211, 10, 10}, 7113, 7114, 7115},
    {4, 6051, {212, 211, 10, 10}, 7113, 7114, 7115},
    {8, 6055, {69, 264, 10, 10}, 7100, 7101, 7102},
    {9, 6056, {69, 287, 10, 10}, 7106, 7107, 7108},
    {9, 6057, {69, 287, 10, 10}, 7106, 7107, 7108},
    {10, 6058, {212, 264, 10, 10}, 7110, 7111, 7112},
    {11, 6059, {212, 287, 10, 10}, 7116, 7117, 7118},
    {11, 6060, {212, 287, 10, 10}, 7116, 7117, 7118},
    {6, 6052, {140, 174, 10, 13}, 7120, 7121, 7122},
    {7, 6053, {137, 192, 10, 13}, 7123, 7124, 7125},
    {7, 6054, {137, 194, 10, 13}, 7123, 7124, 7125},
    {12, 6061, {105, 327, 10, 13}, 585, 586, 587},
    {13, 6062, {166, 327, 10, 13}, 588, 589, 590},
    {14, 6063, {136, 327, 10, 13}, 582, 583, 584},
};

// The delay-group link buttons 6800..6811: group, front kind (0: any) and
// pictures (normal, hover, pressed; checked normal, hover, pressed).
struct GroupLinkRow {
    int group;
    int kind;
    TemplateRect rect;
    int first;      // normal..pressed = first..first+2, checked = first+3..first+5
};
// Row i is control IDC_GROUP_LINK + i. The front groups have one row per front kind, sharing a
// place, and RefreshGroupLinks shows only the row whose kind matches.
constexpr GroupLinkRow kGroupLinks[12] = {
    {GROUP_FRONT_LEFT, 4, {85, 199, 10, 10}, 7340},  {GROUP_FRONT_LEFT, 1, {85, 199, 10, 10}, 7400},
    {GROUP_FRONT_LEFT, 2, {85, 199, 10, 10}, 7390},  {GROUP_FRONT_LEFT, 3, {85, 221, 10, 10}, 7410},
    {GROUP_FRONT_RIGHT, 4, {199, 199, 10, 10}, 7350}, {GROUP_FRONT_RIGHT, 1, {199, 199, 10, 10}, 7430},
    {GROUP_FRONT_RIGHT, 2, {199, 199, 10, 10}, 7420}, {GROUP_FRONT_RIGHT, 3, {199, 221, 10, 10}, 7440},
    {GROUP_REAR_LEFT, 0, {85, 273, 10, 10}, 7360},   {GROUP_REAR_RIGHT, 0, {199, 273, 10, 10}, 7370},
    {GROUP_CENTRE, 0, {159, 181, 10, 10}, 7330},     {GROUP_SUBWOOFER, 0, {123, 317, 10, 10}, 7380},
};

// Unit buttons by unit 1..3: the id and the English and Chinese first picture.
struct UnitRow {
    int id;
    TemplateRect rect;
    int english;
    int chinese;
};
// Row u-1 is unit u (ms, cm, inch), and u-1 is also the edit kind passed to SetKind.
constexpr UnitRow kUnits[3] = {
    {CLevel_Delay_Dlg::IDC_UNIT_MS, {231, 323, 50, 9}, 4320, 4330},
    {CLevel_Delay_Dlg::IDC_UNIT_CM, {231, 335, 50, 9}, 4323, 4333},
    {CLevel_Delay_Dlg::IDC_UNIT_INCH, {231, 347, 50, 9}, 4326, 4336},
};

// The keyboard order of the page's edits; each position's own delay edit
// follows the edit it shares (CLevel_Delay_Dlg::BuildKeyOrder).
constexpr int kKeyOrder[30] = {2568, 3000, 3001, 3002, 3003, 3004, 3005, 6000, 6001, 6002, 6003, 6004, 6005, 6006, 6007,
                               6008, 6009, 6010, 6011, 6012, 6013, 6014, 3030, 3031, 3032, 3033, 3034, 3035, 3036, 3037};

// The front kind of a delay group of the model's table; 0 for the others.
int KindOf(const SpeakerGroupRef& g)
{
    return g.front ? g.front->kind : 0;
}

// Widens a stored signed 16-bit value so it can be compared with int spin values, keeping its
// sign.
int Int16(int16_t v)
{
    return v;
}

} // namespace

// Nothing is built until Create.
CLevel_Delay_Dlg::CLevel_Delay_Dlg(QWidget* parent) : QWidget(parent) {}

CLevel_Delay_Dlg::~CLevel_Delay_Dlg()
{
    // Nobody may reach the page once it is gone.
    if (g_pLevelDelayPage == this)
        g_pLevelDelayPage = nullptr;
}

void CLevel_Delay_Dlg::Create()
{
    // Create runs once; later calls return at once.
    if (m_bCreated)
        return;
    m_bCreated = true;
    m_backEn = LoadBitmap(kBackEn);
    m_backCn = LoadBitmap(kBackCn);
    g_pLevelDelayPage = this;
    InitControls();
    // Needs the meters that InitControls makes.
    ClearOutputLevels();
    if (QWidget* edit = Ctrl(IDC_MASTER_EDIT))
        edit->setFocus();
}

QWidget* CLevel_Delay_Dlg::Ctrl(int id) const
{
    return FindCtrl(this, id);
}

CNumSpin* CLevel_Delay_Dlg::SpinById(int id) const
{
    // Returns nullptr when the control with this id is not a CNumSpin.
    return dynamic_cast<CNumSpin*>(Ctrl(id));
}

// --- Set-up -------------------------------------------------------------------------------

void CLevel_Delay_Dlg::InitControls()
{
    const QFont font = SetUpDialog(this, kTemplate);
    // Every edit gets a hidden CNumSpin that holds its range and value, and the handlers read
    // values from that spin. The spin is handed back through the spin reference, which the callers
    // below reuse.
    auto edit = [&](int id, const TemplateRect& r, int kind, double scale, double offset, CNumSpin*& spin, int spinId,
                    int lo, int hi) {
        auto* e = new CNumEdit(this);
        e->setGeometry(DluToPixels(r, font));
        e->setAlignment(Qt::AlignCenter);
        SetCtrlId(e, id);
        spin = new CNumSpin(this);
        SetCtrlId(spin, spinId);
        spin->hide();
        spin->SetBuddy(e);
        spin->SetRange(lo, hi);
        e->SetScale(scale);
        e->SetOffset(offset);
        e->SetKind(kind, "");
        e->setMaxLength(6);
        return e;
    };
    // Slider and edit are tied to each other both ways, so moving either one updates the other.
    auto slider = [&](int id, const TemplateRect& r, int channel, int thumb, int lo, int hi, CNumEdit* buddy,
                      std::array<int, 4> margins) {
        auto* s = new CBitmapSlider(this);
        s->move(DluToPixels(r, font).topLeft());
        SetCtrlId(s, id);
        s->SetChannelBitmaps(channel, channel, false, 0, 0, 0);
        s->SetThumbBitmaps(thumb, 282, true, CBitmapSlider::kKeyFromPixel, 0, 0);
        s->SetRange(lo, hi, false);
        s->SetMargins(margins[0], margins[1], margins[2], margins[3]);
        s->SetBuddyEdit(buddy);
        buddy->SetBuddySlider(s);
        s->EnableMouseNotify(true);
        // The channel reaches down to its edit in our font; the value stays on top.
        buddy->raise();
        return s;
    };
    // Clicks go to OnCommand with the control id, the same path a WM_COMMAND takes through
    // customEvent.
    auto button = [&](int id, const TemplateRect& r) {
        auto* b = new CBitButton(this);
        b->setGeometry(DluToPixels(r, font));
        SetCtrlId(b, id);
        b->EnableMouseNotify(true);
        connect(b, &QAbstractButton::clicked, this, [this, id] { OnCommand(id); });
        return b;
    };

    auto* picture = new QLabel(this);
    picture->setGeometry(DluToPixels(kLinkPictureRect, font));
    SetStaticBitmap(picture, LoadBitmap(kLinkPictureImage));
    SetCtrlId(picture, IDC_LINK_PICTURE);
    // Stays hidden until RefreshAll finds g_lrLinkActive set.
    picture->hide();

    // Master strip: 0..66 shown as -60..+6 dB, OFF at 0.
    CNumSpin* spin = nullptr;
    CNumEdit* master = edit(IDC_MASTER_EDIT, kMasterEditRect, kMasterKind, 1.0, 60.0, spin, IDC_MASTER_SPIN, 0, kMasterMax);
    slider(IDC_MASTER_SLIDER, kMasterSliderRect, 357, 358, 0, kMasterMax, master, {33, 10, 1, 7});
    button(IDC_MASTER_ENABLE, kMasterEnableRect);

    for (int k = 0; k < kInputStrips; ++k) {
        const TemplateRect editRect{kInputEditX[k], 91, 42, 10};
        const TemplateRect sliderRect{kInputSliderX[k], 12, 20, 20};
        // Strip 6's select button is 63 units wide; the others are 42.
        const TemplateRect buttonRect{kInputButtonX[k], 105, k == 5 ? 63 : 42, 10};
        CNumEdit* e = edit(IDC_INPUT_EDIT + k, editRect, kGainKind, 0.1, 60.0, spin, IDC_INPUT_SPIN + k, 0, kGainMax);
        CBitmapSlider* s = nullptr;
        // Only strips 1..4 get a working slider tied to their edit.
        if (k < kMusicInputs) {
            s = slider(IDC_INPUT_SLIDER + k, sliderRect, 388, 387, 0, kGainMax, e, {38, 0, 1, 2});
        } else {
            // No level channel: a bare slider that only keeps its place.
            s = new CBitmapSlider(this);
            s->setGeometry(DluToPixels(sliderRect, font));
            SetCtrlId(s, IDC_INPUT_SLIDER + k);
        }
        CBitButton* b = button(IDC_INPUT_SELECT + k, buttonRect);
        if (k < kMusicInputs)
            b->SetBitmaps(4810 + k, 4820 + k, 4830 + k, 4830 + k, 4830 + k, 4830 + k);
        else
            b->setText(Shown(kBareStripCaptions[k - kMusicInputs]));
        // Records each strip's pixel rectangles as first laid out; LayoutInputStrips later moves
        // strips into these slots.
        m_inputSlots[k] = {s->geometry(), e->geometry(), b->geometry()};
    }

    // Each column gets a gain edit and slider, on and polarity switches, and a level meter. It
    // also gets a disabled picture of its position, which RefreshAll sets, and a disabled
    // placeholder that ShowColumnsByPosition shows when the output has no position.
    for (int j = 0; j < kColumns; ++j) {
        CNumEdit* e = edit(IDC_GAIN_EDIT + j, {kColumnEditX[j], 264, 40, 10}, kGainKind, 0.1, 60.0, spin,
                           IDC_GAIN_SPIN + j, 0, kGainMax);
        slider(IDC_GAIN_SLIDER + j, {kColumnSliderX[j], 147, 40, 84}, 539, 538, 0, kGainMax, e, {35, 4, 1, 4});
        CBitButton* on = button(IDC_ON + j, {kColumnSwitchX[j], 279, 40, 14});
        on->SetBitmaps(529, 530, 531, 526, 527, 528);
        on->SetDisabledBitmaps(4376, 4377);
        CBitButton* polarity = button(IDC_POLARITY + j, {kColumnSwitchX[j], 297, 40, 14});
        polarity->SetBitmaps(4370, 4371, 4372, 4373, 4374, 4375);
        polarity->SetDisabledBitmaps(4378, 4379);
        auto* meter = new CSLamp(this);
        meter->setGeometry(DluToPixels({kColumnMeterX[j], 349, 40, 8}, font));
        SetCtrlId(meter, IDC_METER + j);
        meter->CalcLayout();
        CBitButton* name = button(IDC_NAME_IMAGE + j, {kColumnEditX[j], 325, 40, 14});
        name->setEnabled(false);
        CBitButton* none = button(IDC_NO_POSITION + j, {kColumnEditX[j], 315, 40, 14});
        none->SetBitmaps(4200, 4200, 4200, 0, 0, 0);
        none->SetDisabledBitmaps(4200, 4200);
        none->setEnabled(false);
    }
    // The order matters: BuildKeyOrder checks m_ownEdits, which InitDelayControls fills.
    InitDelayControls(font);
    BuildKeyOrder();
}

void CLevel_Delay_Dlg::BuildKeyOrder()
{
    m_keyOrder.clear();
    // Each of the fifteen delay edits in the order is followed by the own edits of the positions
    // that share it. When edit 1 is in the order, its entry is followed by the own edits of
    // positions 2, 4, 5 and 6.
    for (int id : kKeyOrder) {
        m_keyOrder.push_back(id);
        if (id < IDC_DELAY_EDIT || id >= IDC_DELAY_EDIT + kDelayEdits)
            continue;
        for (int p = 1; p <= MAX_POSITION; ++p)
            if (kPositions[p].edit == id - IDC_DELAY_EDIT && m_ownEdits[p])
                m_keyOrder.push_back(IDC_OWN_DELAY_EDIT + p);
    }
}

CNumSpin* CLevel_Delay_Dlg::MakeDelayEdit(int editId, int spinId, int stepId, const QRect& rect)
{
    auto* e = new CNumEdit(this);
    e->setGeometry(rect);
    e->setAlignment(Qt::AlignCenter);
    SetCtrlId(e, editId);
    auto* spin = new CNumSpin(this);
    SetCtrlId(spin, spinId);
    spin->hide();
    // The edit's visible step button drives the hidden spin, which holds the delay index 0..960 in
    // delay step mode.
    e->CreateSpinButton(stepId);
    if (CSpinBtn* step = e->SpinButton())
        step->SetBitmaps(800, 801, 802, 803);
    e->SetSpinTarget(spinId, spin);
    spin->SetBuddy(e);
    spin->SetRange(0, kDelayMax);
    spin->SetStepMode(CNumSpin::kDelayStepMode);
    // The display format follows the current unit; an out-of-range unit leaves the edit's kind as
    // made.
    if (g_levelDelayUnit >= 1 && g_levelDelayUnit <= 3)
        e->SetKind(g_levelDelayUnit - 1, "");
    e->setMaxLength(10);
    e->SetValue(0);
    return spin;
}

void CLevel_Delay_Dlg::InitDelayControls(const QFont& font)
{
    for (int p = 1; p <= MAX_POSITION; ++p) {
        const PositionRow& row = kPositions[p];
        auto* icon = new CBtnPng(this);
        icon->move(DluToPixels(row.iconRect, font).topLeft());
        SetCtrlId(icon, row.icon);
        icon->SetPngImages(row.normal, row.hover, row.pressed);
        // A checked icon shows the pressed picture in every state; the selected output's icon is
        // the one checked.
        icon->SetPngCheckedImages(row.pressed, row.pressed, row.pressed);
        icon->EnableMouseNotify(true);
        connect(icon, &QAbstractButton::clicked, this, [this, icon] { OnIcon(icon); });
        m_icons[p] = icon;
    }
    for (int i = 0; i < 12; ++i) {
        const GroupLinkRow& row = kGroupLinks[i];
        auto* link = new CBtnPng(this);
        link->move(DluToPixels(row.rect, font).topLeft());
        SetCtrlId(link, IDC_GROUP_LINK + i);
        link->SetPngImages(row.first, row.first + 1, row.first + 2);
        link->SetPngCheckedImages(row.first + 3, row.first + 4, row.first + 5);
        connect(link, &QAbstractButton::clicked, this, [this, i] { OnGroupLink(i); });
        m_groupLinks[i] = link;
    }
    for (const UnitRow& unit : kUnits) {
        auto* b = new CBitButton(this);
        b->setGeometry(DluToPixels(unit.rect, font));
        SetCtrlId(b, unit.id);
        const int id = unit.id;
        connect(b, &QAbstractButton::clicked, this, [this, id] { OnCommand(id); });
    }
    for (int g = 0; g < kDelayEdits; ++g) {
        m_delaySpins[g] = MakeDelayEdit(IDC_DELAY_EDIT + g, IDC_DELAY_SPIN + g, IDC_DELAY_STEP + g,
                                        DluToPixels(kDelayEditRects[g], font));
        // m_delayEdits keeps each spin's buddy so that SetDelayUnit can reformat the edits.
        m_delayEdits[g] = m_delaySpins[g]->GetBuddy();
    }
    // A second edit, just below the shared one, for each position that shares
    // it: whichever of them an output holds first, the others have their own.
    for (int p = 1; p <= MAX_POSITION; ++p) {
        const int g = kPositions[p].edit;
        // Example: edit 1 is named by positions 2, 4, 5 and 6, so each of them gets an own edit at
        // the same place, one pixel below edit 1. Positions whose edit no other position shares
        // get none and keep null slots.
        const bool shares = std::count_if(std::begin(kPositions) + 1, std::end(kPositions),
                                          [g](const PositionRow& r) { return r.edit == g; }) > 1;
        if (!shares)
            continue;
        QRect rect = DluToPixels(kDelayEditRects[g], font);
        rect.translate(0, rect.height() + 1);
        m_ownSpins[p] = MakeDelayEdit(IDC_OWN_DELAY_EDIT + p, IDC_OWN_DELAY_SPIN + p, IDC_OWN_DELAY_STEP + p, rect);
        m_ownEdits[p] = m_ownSpins[p]->GetBuddy();
        // The template's edits show until the first refresh; these extra ones only when needed.
        m_ownEdits[p]->ShowEdit(SW_HIDE);
    }
}

// --- Refresh ------------------------------------------------------------------------------

void CLevel_Delay_Dlg::RefreshAll()
{
    if (!m_bCreated || !m_pData)
        return;
    // Bytes 0 and 1 form a signed little-endian 16-bit value: 0x2A, 0x00 gives 42.
    const int master = static_cast<int16_t>(g_sysMaster[0] | (g_sysMaster[1] << 8));
    SpinById(IDC_MASTER_SPIN)->SetPos(master);
    static_cast<CBitmapSlider*>(Ctrl(IDC_MASTER_SLIDER))->SetPos(master);
    static_cast<CBitButton*>(Ctrl(IDC_MASTER_ENABLE))->SetCheck(g_sysMaster[SYS_MASTER_ENABLE]);
    Ctrl(IDC_LINK_PICTURE)->setVisible(g_lrLinkActive != 0);
    // Only music inputs have gains; strips 5 and 6 are shown or hidden by ShowExtraInputs.
    for (int k = 0; k < kMusicInputs; ++k) {
        const int v = m_pData->GetMusic(k).GetGain();
        SpinById(IDC_INPUT_SPIN + k)->SetPos(v);
        auto* s = static_cast<CBitmapSlider*>(Ctrl(IDC_INPUT_SLIDER + k));
        s->SetPos(v);
        s->Enable(true);
        SpinById(IDC_INPUT_SPIN + k)->setEnabled(true);
    }
    ShowExtraInputs();
    // No output is selected after a refresh; RefreshDelaySide unchecks every icon below.
    m_nSelOutput = -1;
    for (int j = 0; j < kColumns; ++j) {
        const CKTV_OutData& out = m_pData->GetOut(j);
        const int v = Int16(out.GetGain());
        SpinById(IDC_GAIN_SPIN + j)->SetPos(v);
        auto* s = static_cast<CBitmapSlider*>(Ctrl(IDC_GAIN_SLIDER + j));
        s->SetPos(v);
        // Every column control is shown here; ShowColumnsByPosition then hides the controls of
        // outputs with no position.
        Ctrl(IDC_GAIN_EDIT + j)->show();
        s->show();
        auto* on = static_cast<CBitButton*>(Ctrl(IDC_ON + j));
        on->show();
        on->SetCheck(out.GetOn());
        auto* polarity = static_cast<CBitButton*>(Ctrl(IDC_POLARITY + j));
        polarity->show();
        polarity->SetCheck(out.GetPolarity());
        const int p = MapPosition(j);
        auto* name = static_cast<CBitButton*>(Ctrl(IDC_NAME_IMAGE + j));
        // The picture id is the language base plus the position.
        name->SetDisabledBitmaps((g_bChinese ? 4230 : 4200) + p, (g_bChinese ? 4230 : 4200) + p);
    }
    ShowColumnsByPosition();
    RefreshDelaySide();
}

void CLevel_Delay_Dlg::ShowColumnsByPosition()
{
    for (int j = 0; j < kColumns; ++j) {
        // Position 0 means the output drives no speaker.
        const bool placed = MapPosition(j) != 0;
        if (placed) {
            Ctrl(IDC_METER + j)->show();
            Ctrl(IDC_NO_POSITION + j)->hide();
            continue;
        }
        // A placed column only needs its meter shown, since RefreshAll already showed the rest.
        for (int id : {IDC_GAIN_EDIT, IDC_GAIN_SLIDER, IDC_ON, IDC_POLARITY, IDC_METER})
            Ctrl(id + j)->hide();
        Ctrl(IDC_NO_POSITION + j)->show();
    }
}

void CLevel_Delay_Dlg::ShowExtraInputs()
{
    // Mode 0 shows strips 5 and 6, mode 1 shows only strip 5, and any other mode shows neither.
    const bool strip5 = g_inputMode == 0 || g_inputMode == 1;
    const bool strip6 = g_inputMode == 0;
    const bool shown[2] = {strip5, strip6};
    for (int k = 4; k < kInputStrips; ++k)
        for (int id : {IDC_INPUT_EDIT, IDC_INPUT_SLIDER, IDC_INPUT_SELECT})
            Ctrl(id + k)->setVisible(shown[k - 4]);
}

void CLevel_Delay_Dlg::LayoutInputStrips()
{
    struct Move {
        int strip, slot;
    };
    struct Variant {
        std::array<int, 2> hidden;   // strips 1..6, 0 none
        std::array<int, 2> shown;
        std::array<Move, 5> moves;   // slot 1..6; strip 0 ends
    };
    // Each variant lists the strips to hide, the strips to show, then the strip-to-slot moves.
    // Variant 0 hides strips 1 and 3 and packs strips 2, 4, 5 and 6 into slots 1..4. Variant 3
    // puts every strip in its own slot; its sixth move is added below because the table holds only
    // five.
    static constexpr Variant kVariants[4] = {
        {{1, 3}, {0, 0}, {{{2, 1}, {4, 2}, {5, 3}, {6, 4}, {0, 0}}}},
        {{1, 0}, {3, 0}, {{{2, 1}, {3, 2}, {4, 3}, {5, 4}, {6, 5}}}},
        {{3, 0}, {1, 0}, {{{2, 2}, {4, 3}, {5, 4}, {6, 5}, {0, 0}}}},
        {{0, 0}, {1, 3}, {{{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}}}},
    };
    const int variant = g_sysMisc[kLayoutVariant];
    // A variant outside 0..3 leaves the strips where they are.
    if (variant < 0 || variant > 3)
        return;
    const Variant& v = kVariants[variant];
    auto showStrip = [this](int strip, bool show) {
        for (int id : {IDC_INPUT_EDIT, IDC_INPUT_SLIDER, IDC_INPUT_SELECT})
            Ctrl(id + strip - 1)->setVisible(show);
    };
    for (int strip : v.hidden)
        if (strip)
            showStrip(strip, false);
    for (int strip : v.shown)
        if (strip)
            showStrip(strip, true);
    std::array<Move, 6> moves{};
    std::copy(v.moves.begin(), v.moves.end(), moves.begin());
    if (variant == 3)
        moves[5] = {6, 6};
    for (const Move& m : moves) {
        if (!m.strip)
            continue;
        const InputSlot& slot = m_inputSlots[m.slot - 1];
        Ctrl(IDC_INPUT_SLIDER + m.strip - 1)->setGeometry(slot.slider);
        Ctrl(IDC_INPUT_EDIT + m.strip - 1)->setGeometry(slot.edit);
        Ctrl(IDC_INPUT_SELECT + m.strip - 1)->setGeometry(slot.button);
    }
}

void CLevel_Delay_Dlg::SkinInputButtons()
{
    // The input flag selects a second set of checked pictures.
    const bool flagged = g_sysMaster[kInputFlag] != 0;
    for (int k = 0; k < kMusicInputs; ++k) {
        auto* b = static_cast<CBitButton*>(Ctrl(IDC_INPUT_SELECT + k));
        const int base = g_bChinese ? 4850 : 4810;
        // Example, English with the flag set, strip k = 2: pictures 4812, 4822 and 4832, checked
        // 4842.
        const int checked = g_bChinese ? (flagged ? 4880 : 4870) + k : (flagged ? 4840 : 4830) + k;
        b->SetBitmaps(base + k, base + 10 + k, base + 20 + k, checked, checked, checked);
    }
}

void CLevel_Delay_Dlg::RefreshInputs()
{
    if (!m_bCreated)
        return;
    LayoutInputStrips();
    SkinInputButtons();
    // With g_curInput at 4 or 5, none of the four music buttons is checked.
    for (int k = 0; k < kMusicInputs; ++k)
        static_cast<CBitButton*>(Ctrl(IDC_INPUT_SELECT + k))->SetCheck(k == g_curInput);
}

void CLevel_Delay_Dlg::ShowOutputLevels()
{
    for (int j = 0; j < kColumns; ++j)
        static_cast<CSLamp*>(Ctrl(IDC_METER + j))->SetLevel(g_deviceStatus[6 + j]);
}

void CLevel_Delay_Dlg::ClearOutputLevels()
{
    for (int j = 0; j < kColumns; ++j)
        static_cast<CSLamp*>(Ctrl(IDC_METER + j))->Clear();
}

void CLevel_Delay_Dlg::FocusDefault()
{
    // Does nothing while a line edit has the focus; otherwise the focus goes to the master edit
    // and the output selection is cleared.
    if (!qobject_cast<QLineEdit*>(QApplication::focusWidget())) {
        // Focus given into another window brings that window forward.
        QWidget* master = Ctrl(IDC_MASTER_EDIT);
        master->setFocus();
        master->activateWindow();
        SelectOutput(-1);
    }
}

void CLevel_Delay_Dlg::ApplyLanguage()
{
    if (!m_bCreated)
        return;
    // The picture sets switch with g_bChinese. The input buttons' checked pictures here are the
    // pressed ones, not the flag-dependent set that SkinInputButtons uses.
    const bool cn = g_bChinese != 0;
    for (CNumEdit* e : findChildren<CNumEdit*>())
        e->RefreshOffText();
    for (int k = 0; k < kMusicInputs; ++k) {
        const int base = cn ? 4850 : 4810;
        const int pressed = base + 20 + k;
        static_cast<CBitButton*>(Ctrl(IDC_INPUT_SELECT + k))
            ->SetBitmaps(base + k, base + 10 + k, pressed, pressed, pressed, pressed);
    }
    for (int k = kMusicInputs; k < kInputStrips; ++k)
        static_cast<CBitButton*>(Ctrl(IDC_INPUT_SELECT + k))->setText(Shown(kBareStripCaptions[k - kMusicInputs]));
    const int enable = cn ? 4900 : 4890;
    static_cast<CBitButton*>(Ctrl(IDC_MASTER_ENABLE))
        ->SetBitmaps(enable, enable + 1, enable + 2, enable + 3, enable + 4, enable + 5);
    for (int j = 0; j < kColumns; ++j) {
        const int p = MapPosition(j);
        static_cast<CBitButton*>(Ctrl(IDC_NAME_IMAGE + j))
            ->SetDisabledBitmaps((cn ? 4230 : 4200) + p, (cn ? 4230 : 4200) + p);
        auto* polarity = static_cast<CBitButton*>(Ctrl(IDC_POLARITY + j));
        const int first = cn ? 4380 : 4370;
        polarity->SetBitmaps(first, first + 1, first + 2, first + 3, first + 4, first + 5);
        polarity->SetDisabledBitmaps(cn ? 4388 : 4378, cn ? 4389 : 4379);
    }
    for (const UnitRow& unit : kUnits) {
        const int first = cn ? unit.chinese : unit.english;
        static_cast<CBitButton*>(Ctrl(unit.id))
            ->SetBitmaps(first, first + 1, first + 2, first + 2, first + 2, first + 2);
    }
    update();
}

// --- Output highlight -------------------------------------------------------------------

// The icon of the position the output drives now, which may differ from the
// one the last refresh bound; none for position 0.
CBtnPng* CLevel_Delay_Dlg::PositionIcon(int output) const
{
    if (output < 0 || output >= kOutputs)
        return nullptr;
    const int p = MapPosition(output);
    return p >= 1 && p <= MAX_POSITION ? m_icons[p] : nullptr;
}

void CLevel_Delay_Dlg::MarkOutputIcon(int output)
{
    if (CBtnPng* icon = PositionIcon(output))
        icon->SetCheck(1);
}

void CLevel_Delay_Dlg::UnmarkOutputIcon(int output)
{
    if (CBtnPng* icon = PositionIcon(output))
        icon->SetCheck(0);
}

void CLevel_Delay_Dlg::SelectOutput(int a)
{
    // Unmarks the previous output and every output that shares its g_linkGroup value, then marks
    // a. An a outside 0..kOutputs-1 only clears the marks, and m_nSelOutput keeps the last valid
    // output. The outputs linked to a are marked by ShowLinkedGains, not here.
    const int s = m_nSelOutput;
    if (s >= 0 && s < kOutputs) {
        UnmarkOutputIcon(s);
        for (int i = 0; i < kOutputs; ++i)
            if (i != s && g_linkGroup[i] == g_linkGroup[s])
                UnmarkOutputIcon(i);
    }
    if (a >= 0 && a < kOutputs) {
        m_nSelOutput = a;
        MarkOutputIcon(a);
    }
}

void CLevel_Delay_Dlg::SelectOutputIfOther(int a)
{
    // Skips the unmark-and-mark when a is already selected.
    if (a != m_nSelOutput)
        SelectOutput(a);
}

void CLevel_Delay_Dlg::ShowLinkedGains(int output)
{
    if (!m_pData || output < 0 || output >= kOutputs)
        return;
    for (int i = 0; i < kOutputs; ++i) {
        if (i == output || g_linkGroup[i] != g_linkGroup[output])
            continue;
        // Outputs past the eight columns have no gain controls; only their icons are marked.
        if (i < kColumns) {
            const int v = Int16(m_pData->GetOut(i).GetGain());
            SpinById(IDC_GAIN_SPIN + i)->SetPos(v);
            static_cast<CBitmapSlider*>(Ctrl(IDC_GAIN_SLIDER + i))->SetPos(v);
        }
        MarkOutputIcon(i);
    }
}

// --- Delay side ---------------------------------------------------------------------------

void CLevel_Delay_Dlg::RefreshDelaySide()
{
    // Every edit is first unbound, hidden and made writable, so an output that lost its position
    // leaves nothing behind.
    for (CNumSpin* spin : m_delaySpins) {
        spin->GetBuddy()->ShowEdit(SW_HIDE);
        spin->GetBuddy()->SetEditReadOnly(false);
        spin->SetChannel(-1);
    }
    for (CNumSpin* spin : m_ownSpins)
        if (spin) {
            spin->GetBuddy()->ShowEdit(SW_HIDE);
            spin->GetBuddy()->SetEditReadOnly(false);
            spin->SetChannel(-1);
        }
    for (CBtnPng* icon : m_icons)
        if (icon) {
            icon->setVisible(false);
            icon->SetCheck(0);
        }
    // Outputs bind in number order, so of two outputs whose positions share an edit, the
    // lower-numbered one takes the shared edit and the other takes its position's own edit. The
    // stored delay is halved for the spin: 1920 shows as 960.
    for (int o = 0; o < kOutputs; ++o) {
        const int d = Int16(m_pData->GetOut(o).GetDelay()) / 2;
        ShowPositionDelay(MapPosition(o), o);
        if (m_outDelay[o].spin)
            m_outDelay[o].spin->SetPos(d);
    }
    // Group links are refreshed after the unbinding, so the read-only state they set stays.
    // SetDelayUnit then reformats the newly bound edits.
    RefreshGroupLinks();
    SetDelayUnit(g_levelDelayUnit);
}

void CLevel_Delay_Dlg::ShowPositionDelay(int p, int o)
{
    if (o < 0 || o >= kOutputs)
        return;
    // Position 0, or one outside the table, leaves the output unbound, so the delay handlers
    // ignore it.
    if (p <= 0 || p > MAX_POSITION) {
        m_outDelay[o] = {};
        return;
    }
    // Example: outputs 1 and 3 at positions 2 and 4 share edit 1. Output 1 binds it first, so
    // output 3 gets position 4's own edit.
    CNumSpin* spin = m_delaySpins[kPositions[p].edit];
    // Another output holds the shared edit already: this one gets its own.
    if (spin->GetChannel() >= 0 && spin->GetChannel() != o && m_ownSpins[p])
        spin = m_ownSpins[p];
    spin->SetChannel(o);
    spin->GetBuddy()->ShowEdit(SW_SHOW);
    m_icons[p]->setVisible(true);
    m_outDelay[o] = {spin->GetBuddy(), spin, m_icons[p]};
}

void CLevel_Delay_Dlg::SetDelayUnit(int u)
{
    if (u < 1 || u > 3)
        return;
    // The old unit's button is unchecked before the new one is checked. The spins keep their
    // values; only the display changes.
    if (g_levelDelayUnit >= 1 && g_levelDelayUnit <= 3)
        static_cast<CBitButton*>(Ctrl(kUnits[g_levelDelayUnit - 1].id))->SetCheck(0);
    g_levelDelayUnit = u;
    static_cast<CBitButton*>(Ctrl(kUnits[u - 1].id))->SetCheck(1);
    for (CNumEdit* e : m_delayEdits)
        e->SetKind(u - 1, "");
    for (CNumEdit* e : m_ownEdits)
        if (e)
            e->SetKind(u - 1, "");
}

void CLevel_Delay_Dlg::StepOutputDelay(int m, int step)
{
    if (m < 0 || m >= kOutputs || !m_outDelay[m].spin || !m_pData)
        return;
    CNumSpin* s = m_outDelay[m].spin;
    int v = s->GetValue();
    // Kind 0 (ms) steps the index directly; cm and inch go through their step helpers. Example in
    // ms: 959 + 5 = 964, which is clamped to 960 and stored as 1920.
    switch (s->GetBuddyKind()) {
    case 0: v += step; break;
    case 1: v = StepDelayIndexCm(v, step); break;
    case 2: v = StepDelayIndexInch(v, step); break;
    default: break;
    }
    v = std::clamp(v, 0, kDelayMax);
    CKTV_OutData& out = m_pData->GetOut(m);
    // Only a real change is written and moves the spin.
    if (2 * v != Int16(out.GetDelay())) {
        out.SetDelay(static_cast<int16_t>(2 * v));
        s->SetPos(v);
    }
}

void CLevel_Delay_Dlg::SetGroupStepOnly(const int members[12], bool on)
{
    // Member slots holding -1, and unbound outputs, are skipped. on makes the bound edits
    // read-only; off makes them writable again.
    for (int i = 0; i < 12; ++i) {
        const int m = members[i];
        if (m >= 0 && m < kOutputs && m_outDelay[m].edit)
            m_outDelay[m].edit->SetEditReadOnly(on);
    }
}

void CLevel_Delay_Dlg::RefreshGroupLinks()
{
    // All twelve buttons are hidden first; a flag below 0 means the group is not in use.
    for (int i = 0; i < 12; ++i)
        m_groupLinks[i]->setVisible(false);
    for (int i = 0; i < 12; ++i) {
        const GroupLinkRow& row = kGroupLinks[i];
        const SpeakerGroupRef g = SpeakerGroupById(row.group);
        // A kind-0 row ignores the front kind; any other row shows only when the front kind
        // matches.
        if (*g.flag < 0 || (row.kind != 0 && row.kind != KindOf(g)))
            continue;
        m_groupLinks[i]->setVisible(true);
        m_groupLinks[i]->SetCheck(*g.flag == 1);
        // Read-only is set only for checked groups; RefreshDelaySide has made every edit writable
        // beforehand.
        if (*g.flag == 1)
            SetGroupStepOnly(g.member, true);
    }
}

// --- Handlers -----------------------------------------------------------------------------

void CLevel_Delay_Dlg::OnCommand(int id)
{
    // Edits read their value from their hidden spin, whose id has the same offset in the spin
    // range. The own-edit ranges start just above the base id because positions start at 1.
    if (id == IDC_MASTER_EDIT || id == IDC_MASTER_SPIN)
        OnMasterValue(SpinById(IDC_MASTER_SPIN)->GetValue(), false, false);
    else if (id == IDC_MASTER_ENABLE)
        OnMasterEnable();
    else if (id >= IDC_INPUT_EDIT && id < IDC_INPUT_EDIT + kInputStrips)
        OnInputLevel(id - IDC_INPUT_EDIT, SpinById(IDC_INPUT_SPIN + id - IDC_INPUT_EDIT)->GetValue(), false, false);
    else if (id >= IDC_INPUT_SPIN && id < IDC_INPUT_SPIN + kInputStrips)
        OnInputLevel(id - IDC_INPUT_SPIN, SpinById(id)->GetValue(), false, false);
    else if (id >= IDC_GAIN_EDIT && id < IDC_GAIN_EDIT + kColumns)
        OnOutputGain(id - IDC_GAIN_EDIT, SpinById(IDC_GAIN_SPIN + id - IDC_GAIN_EDIT)->GetValue(), false, false);
    else if (id >= IDC_GAIN_SPIN && id < IDC_GAIN_SPIN + kColumns)
        OnOutputGain(id - IDC_GAIN_SPIN, SpinById(id)->GetValue(), false, false);
    else if (id >= IDC_ON && id < IDC_ON + kColumns)
        OnOutputOn(id - IDC_ON);
    else if (id >= IDC_POLARITY && id < IDC_POLARITY + kColumns)
        OnOutputPolarity(id - IDC_POLARITY);
    else if (id >= IDC_INPUT_SELECT && id < IDC_INPUT_SELECT + kInputStrips)
        OnInputSelect(id - IDC_INPUT_SELECT);
    else if (id >= IDC_DELAY_EDIT && id < IDC_DELAY_EDIT + kDelayEdits)
        OnDelayChange(id - IDC_DELAY_EDIT + IDC_DELAY_SPIN);
    else if (id >= IDC_DELAY_SPIN && id < IDC_DELAY_SPIN + kDelayEdits)
        OnDelayChange(id);
    else if (id > IDC_OWN_DELAY_EDIT && id <= IDC_OWN_DELAY_EDIT + MAX_POSITION)
        OnDelayChange(id - IDC_OWN_DELAY_EDIT + IDC_OWN_DELAY_SPIN);
    else if (id > IDC_OWN_DELAY_SPIN && id <= IDC_OWN_DELAY_SPIN + MAX_POSITION)
        OnDelayChange(id);
    else if (id == IDC_UNIT_MS || id == IDC_UNIT_CM || id == IDC_UNIT_INCH)
        OnUnitButton(id - IDC_UNIT_MS + 1);
}

void CLevel_Delay_Dlg::OnSlider(unsigned msg, int id)
{
    // WM_SLIDER_MOVED ends a drag; the handlers then give the focus to the slider's edit.
    const bool moved = msg == WM_SLIDER_MOVED;
    auto* slider = dynamic_cast<CBitmapSlider*>(Ctrl(id));
    if (!slider)
        return;
    if (id == IDC_MASTER_SLIDER)
        OnMasterValue(slider->GetPos(), true, moved);
    else if (id >= IDC_INPUT_SLIDER && id < IDC_INPUT_SLIDER + kInputStrips)
        OnInputLevel(id - IDC_INPUT_SLIDER, slider->GetPos(), true, moved);
    else if (id >= IDC_GAIN_SLIDER && id < IDC_GAIN_SLIDER + kColumns)
        OnOutputGain(id - IDC_GAIN_SLIDER, slider->GetPos(), true, moved);
}

void CLevel_Delay_Dlg::OnMasterValue(int v, bool fromSlider, bool moved)
{
    // Decodes the level as RefreshAll does. Writing back splits v into its low and high bytes: 66
    // becomes 0x42, 0x00.
    const int master = static_cast<int16_t>(g_sysMaster[0] | (g_sysMaster[1] << 8));
    if (v != master) {
        g_sysMaster[0] = static_cast<uint8_t>(v & 0xFF);
        g_sysMaster[1] = static_cast<uint8_t>((v >> 8) & 0xFF);
        // Changing the level turns a disabled master on.
        if (g_sysMaster[SYS_MASTER_ENABLE] == 0) {
            g_sysMaster[SYS_MASTER_ENABLE] = 1;
            static_cast<CBitButton*>(Ctrl(IDC_MASTER_ENABLE))->SetCheck(1);
        }
        // Only the control that didn't make the change is updated.
        if (fromSlider)
            SpinById(IDC_MASTER_SPIN)->SetPos(v);
        else
            static_cast<CBitmapSlider*>(Ctrl(IDC_MASTER_SLIDER))->SetPos(v);
        if (m_pView)
            m_pView->RequestSystemDataSend(true);
    }
    SelectOutput(-1);
    if (moved)
        Ctrl(IDC_MASTER_EDIT)->setFocus();
}

void CLevel_Delay_Dlg::OnMasterEnable()
{
    auto* b = static_cast<CBitButton*>(Ctrl(IDC_MASTER_ENABLE));
    // The new state is the opposite of the button's check. It is written to the global and sent
    // before the button is updated.
    const int e = b->GetCheck() ? 0 : 1;
    g_sysMaster[SYS_MASTER_ENABLE] = static_cast<uint8_t>(e);
    if (m_pView)
        m_pView->RequestSystemDataSend(true);
    b->SetCheck(e);
    SelectOutput(-1);
}

void CLevel_Delay_Dlg::OnInputLevel(int k, int v, bool fromSlider, bool moved)
{
    // Strips 5 and 6 have no music input behind them.
    if (k < 0 || k >= kMusicInputs || !m_pData)
        return;
    CMusic_InData& in = m_pData->GetMusic(k);
    // A slider change updates the spin only when the gain really changed; an edit change always
    // brings the slider in line.
    const bool changed = in.GetGain() != v;
    if (changed)
        in.SetGain(v);
    if (!fromSlider)
        static_cast<CBitmapSlider*>(Ctrl(IDC_INPUT_SLIDER + k))->SetPos(v);
    else if (changed)
        SpinById(IDC_INPUT_SPIN + k)->SetPos(v);
    SelectOutput(-1);
    if (moved)
        Ctrl(IDC_INPUT_EDIT + k)->setFocus();
}

void CLevel_Delay_Dlg::OnOutputGain(int j, int v, bool fromSlider, bool moved)
{
    if (!m_pData)
        return;
    CKTV_OutData& out = m_pData->GetOut(j);
    // Changing a column's gain turns the output on if it was off.
    if (Int16(out.GetGain()) != v) {
        out.SetGain(static_cast<int16_t>(v));
        if (fromSlider)
            SpinById(IDC_GAIN_SPIN + j)->SetPos(v);
        else
            static_cast<CBitmapSlider*>(Ctrl(IDC_GAIN_SLIDER + j))->SetPos(v);
        if (out.GetOn() == 0) {
            out.SetOn(1);
            static_cast<CBitButton*>(Ctrl(IDC_ON + j))->SetCheck(1);
        }
    }
    // The linked outputs' gains are redisplayed from m_pData whether or not this gain changed.
    ShowLinkedGains(j);
    SelectOutputIfOther(j);
    if (moved)
        Ctrl(IDC_GAIN_EDIT + j)->setFocus();
}

void CLevel_Delay_Dlg::OnOutputOn(int j)
{
    auto* b = static_cast<CBitButton*>(Ctrl(IDC_ON + j));
    // Toggles the output from the button's current check.
    const int on = b->GetCheck() ? 0 : 1;
    if (m_pData)
        m_pData->GetOut(j).SetOn(static_cast<uint8_t>(on));
    b->SetCheck(on);
    SelectOutput(j);
}

void CLevel_Delay_Dlg::OnOutputPolarity(int j)
{
    auto* b = static_cast<CBitButton*>(Ctrl(IDC_POLARITY + j));
    const int p = b->GetCheck() ? 0 : 1;
    if (m_pData)
        m_pData->GetOut(j).SetPolarity(static_cast<uint8_t>(p));
    b->SetCheck(p);
    SelectOutput(j);
}

void CLevel_Delay_Dlg::ClearInputFlag()
{
    // Does nothing when the flag is already clear. Otherwise the cleared flag is sent and the
    // buttons take their unflagged pictures.
    if (g_sysMaster[kInputFlag] == 0)
        return;
    g_sysMaster[kInputFlag] = 0;
    if (m_pView)
        m_pView->SendSystemCommand(SYS_SYSTEM_DATA, 0);
    SkinInputButtons();
}

void CLevel_Delay_Dlg::OnInputSelect(int k)
{
    // Only a page that exists hears of it.
    if (g_pInputPageLink)
        PostWindowMessage(g_pInputPageLink->InputPageWindow(), WM_INPUT_CHANGED, g_sysMaster[kInputFlag], g_curInput);
    ClearInputFlag();
    // Choosing strip 5 or 6 (k = 4 or 5) matches none of the four music buttons, so all four are
    // unchecked.
    if (k != g_curInput) {
        for (int i = 0; i < kMusicInputs; ++i)
            static_cast<CBitButton*>(Ctrl(IDC_INPUT_SELECT + i))->SetCheck(i == k);
        g_curInput = k;
        g_sysInput[SYS_INPUT_SOURCE] = static_cast<uint8_t>(k);
        if (g_pInputPageLink)
            g_pInputPageLink->UpdateRoutePicture(k, g_inputMode);
        if (m_pView)
            m_pView->SendSystemCommand(SYS_SOURCE_SET, 0);
    }
    SelectOutput(-1);
}

void CLevel_Delay_Dlg::OnInputSelectMessage(int input)
{
    // Only a message that names the current input rechecks the buttons.
    if (input != g_curInput)
        return;
    for (int i = 0; i < kMusicInputs; ++i)
        static_cast<CBitButton*>(Ctrl(IDC_INPUT_SELECT + i))->SetCheck(i == g_curInput);
}

void CLevel_Delay_Dlg::OnInputChanged(int flag, int input)
{
    // Reskins the buttons when the sender's flag differs from the one held here, and rechecks them
    // when its input differs.
    if (flag != g_sysMaster[kInputFlag])
        SkinInputButtons();
    if (input != g_curInput)
        for (int i = 0; i < kMusicInputs; ++i)
            static_cast<CBitButton*>(Ctrl(IDC_INPUT_SELECT + i))->SetCheck(i == g_curInput);
}

void CLevel_Delay_Dlg::OnDelayChange(int spinId)
{
    CNumSpin* spin = SpinById(spinId);
    if (!spin || !m_pData)
        return;
    const int o = spin->GetChannel();
    // Acts only when the spin is bound to an output and that output is still bound to this spin.
    if (o < 0 || o >= kOutputs || m_outDelay[o].spin != spin)
        return;
    const int v = spin->GetValue();
    CKTV_OutData& out = m_pData->GetOut(o);
    // The stored delay is twice the spin value.
    if (2 * v != Int16(out.GetDelay()))
        out.SetDelay(static_cast<int16_t>(2 * v));
    SelectOutput(o);
}

void CLevel_Delay_Dlg::OnSpinDelta(int spinId, int step)
{
    CNumSpin* spin = SpinById(spinId);
    if (!spin)
        return;
    const int o = spin->GetChannel();
    if (o < 0 || o >= kOutputs)
        return;
    // Only an output whose position belongs to a speaker group with link flag 1 passes the step
    // on.
    const int group = SpeakerGroupOf(MapPosition(o));
    if (group == GROUP_NONE)
        return;
    const SpeakerGroupRef g = SpeakerGroupById(group);
    if (*g.flag != 1)
        return;
    for (int i = 0; i < 12; ++i) {
        const int m = g.member[i];
        // The spun output itself is skipped; each other member steps by the same amount through
        // StepOutputDelay.
        if (m >= 0 && m != o)
            StepOutputDelay(m, step);
    }
}

void CLevel_Delay_Dlg::OnUnitButton(int unit)
{
    // Pressing the current unit's button does nothing.
    if (unit == g_levelDelayUnit)
        return;
    SetDelayUnit(unit);
    SelectOutput(-1);
}

void CLevel_Delay_Dlg::OnIcon(CBtnPng* icon)
{
    // Several outputs can hold the same icon when they share a position. Each is selected in turn,
    // so the last one stays selected with its edit focused.
    for (int o = 0; o < kOutputs; ++o) {
        if (m_outDelay[o].icon != icon)
            continue;
        SelectOutput(m_outDelay[o].spin->GetChannel());
        m_outDelay[o].edit->setFocus();
    }
}

void CLevel_Delay_Dlg::OnGroupLink(int index)
{
    const GroupLinkRow& row = kGroupLinks[index];
    const SpeakerGroupRef g = SpeakerGroupById(row.group);
    *g.flag = *g.flag == 0 ? 1 : 0;
    // The flag toggles: 0 becomes 1 and any other value becomes 0. Bound members' edits become
    // read-only when the group is linked and writable otherwise.
    SetGroupStepOnly(g.member, *g.flag == 1);
    m_groupLinks[index]->SetCheck(*g.flag == 1);
    SelectOutput(-1);
}

void CLevel_Delay_Dlg::OnMouseOver(int id)
{
    int output = -1;
    // Only the on and polarity switches select their output on hover and take the focus.
    if (id >= IDC_ON && id < IDC_ON + kColumns)
        output = id - IDC_ON;
    else if (id >= IDC_POLARITY && id < IDC_POLARITY + kColumns)
        output = id - IDC_POLARITY;
    if (output < 0)
        return;
    SelectOutput(output);
    Ctrl(id)->setFocus();
}

void CLevel_Delay_Dlg::OnFocusNext(int id, int direction)
{
    if (direction != kFocusNext && direction != kFocusPrevious)
        return;
    const int count = static_cast<int>(m_keyOrder.size());
    const auto at = std::find(m_keyOrder.begin(), m_keyOrder.end(), id);
    // An id that is not in the order counts as the first entry.
    const int p = at == m_keyOrder.end() ? 0 : static_cast<int>(at - m_keyOrder.begin());
    auto visible = [this](int i) {
        QWidget* w = Ctrl(m_keyOrder[i]);
        return w && w->isVisibleTo(this);
    };
    int target = -1;
    // Forward: takes the next visible entry after p. If there is none, or p is the last entry, it
    // wraps to entry 0 whether or not that entry is visible.
    if (direction == kFocusNext) {
        target = 0;
        if (p != count - 1)
            for (int i = p + 1; i < count; ++i)
                if (visible(i)) {
                    target = i;
                    break;
                }
    } else {
        // Backward: searches from the entry before p, or from the last entry when p is 0. If no
        // entry is visible, the focus stays where it is.
        const int from = p == 0 ? count - 1 : p - 1;
        for (int i = from; i >= 0; --i)
            if (visible(i)) {
                target = i;
                break;
            }
        if (target < 0)
            return;
    }
    const int x = m_keyOrder[target];
    Ctrl(x)->setFocus();
    // The focused control decides the selection. A gain edit selects its column and marks its
    // linked outputs, a delay edit selects the output bound to it (an unbound one clears the
    // selection), and anything else clears it.
    if (x >= IDC_GAIN_EDIT && x < IDC_GAIN_EDIT + kColumns) {
        ShowLinkedGains(x - IDC_GAIN_EDIT);
        SelectOutputIfOther(x - IDC_GAIN_EDIT);
        MarkOutputIcon(x - IDC_GAIN_EDIT);
    } else if (x >= IDC_DELAY_EDIT && x < IDC_DELAY_EDIT + kDelayEdits) {
        SelectOutput(m_delaySpins[x - IDC_DELAY_EDIT]->GetChannel());
    } else if (x > IDC_OWN_DELAY_EDIT && x <= IDC_OWN_DELAY_EDIT + MAX_POSITION) {
        SelectOutput(m_ownSpins[x - IDC_OWN_DELAY_EDIT]->GetChannel());
    } else {
        SelectOutput(-1);
    }
}

// --- Window -------------------------------------------------------------------------------

void CLevel_Delay_Dlg::customEvent(QEvent* event)
{
    if (event->type() != WindowEvent::EventType()) {
        QWidget::customEvent(event);
        return;
    }
    auto* message = static_cast<WindowEvent*>(event);
    // WM_SPIN_DELTA carries the spin id and the step, WM_FOCUS_NEXT the control id and the
    // direction, and WM_INPUT_CHANGED the flag and the input.
    const int w = static_cast<int>(message->WParam());
    const int l = static_cast<int>(message->LParam());
    switch (message->Message()) {
    case WM_COMMAND:
        // A zero id from ClickedId is ignored.
        if (const int id = ClickedId(w))
            OnCommand(id);
        break;
    case WM_SLIDER_MOVING:
    case WM_SLIDER_MOVED:
        OnSlider(message->Message(), w);
        // Slider messages report 1 back to their sender.
        message->SetResult(1);
        break;
    case WM_SPIN_DELTA:
        OnSpinDelta(w, l);
        break;
    case WM_CTRL_MOUSEOVER:
        OnMouseOver(l);
        break;
    case WM_FOCUS_NEXT:
        OnFocusNext(w, l);
        break;
    case WM_INPUT_SELECT:
        OnInputSelectMessage(l);
        break;
    case WM_INPUT_CHANGED:
        OnInputChanged(w, l);
        break;
    default:
        break;
    }
}

void CLevel_Delay_Dlg::paintEvent(QPaintEvent*)
{
    WindowPainter painter(this);
    // The template is wider than the picture: the strip beyond it continues
    // the picture's dark background.
    painter.fillRect(rect(), FromColorref(SKIN_DARK_FILL));
    DrawPicture(painter, QPoint(0, 0), g_bChinese ? m_backCn : m_backEn);
}

bool CLevel_Delay_Dlg::PreTranslateMessage(QKeyEvent* key)
{
    // Returns true when the key is used up here, and false to let it go on.
    if (IsEnterKey(key)) {
        // Enter is a Tab for the window with the focus: the walk comes back
        // for it.
        if (QWidget* focus = KeyFocus())
            QCoreApplication::postEvent(focus, new QKeyEvent(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier));
        return true;
    }
    // Neither Tab nor Escape gets the dialog's own navigation.
    if (IsTabKey(key)) {
        // Tab in a line edit moves along m_keyOrder through WM_FOCUS_NEXT, which is posted so it
        // runs after the key is handled.
        if (auto* edit = qobject_cast<QLineEdit*>(KeyFocus()))
            PostWindowMessage(this, WM_FOCUS_NEXT, CtrlId(edit), kFocusNext);
        return false;
    }
    if (IsEscapeKey(key)) {
        // Escape takes the focus from any control to the page itself.
        setFocus(Qt::OtherFocusReason);
        return false;
    }
    return DialogKeys(this, key);
}
