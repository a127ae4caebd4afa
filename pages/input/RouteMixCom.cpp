#include "RouteMixCom.h"

#include "BitButton.h"
#include "BitmapSlider.h"
#include "DataDefine.h"
#include "DialogSetup.h"
#include "Drawing.h"
#include "KTV_OutData.h"
#include "Language.h"
#include "MixRowNames.h"
#include "NumEdit.h"
#include "NumSpin.h"
#include "ScaledPictures.h"
#include "Skins.h"
#include "WindowEvent.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <iterator>

namespace {
// Template 966: Arial 7, 114 x 462 dialog units; the page sizes it to 92 x 441.
constexpr DialogTemplate kTemplate{7, 114, 462, DialogTemplate::Size::Initial};
constexpr int kBackNormal = 995;
constexpr int kBackCurrent = 1172;

// The visible controls of each row in the template: the edit, then the slider.
constexpr TemplateRect kEditRects[CRouteMixCom::kRows] = {
    {3, 3, 22, 9},    {3, 30, 22, 9},   {3, 55, 22, 9},   {3, 80, 22, 9},   {3, 106, 22, 9},  {3, 129, 22, 9},
    {0, 395, 22, 9},  {0, 412, 22, 9},  {73, 394, 22, 9}, {73, 412, 22, 9}, {2, 155, 22, 9},  {2, 181, 22, 9},
    {3, 205, 22, 9},  {3, 229, 22, 9},  {3, 254, 22, 9},  {2, 280, 22, 9},
};
constexpr TemplateRect kSliderRects[CRouteMixCom::kRows] = {
    {27, 3, 11, 11},   {27, 30, 11, 11},  {27, 54, 11, 11},  {27, 80, 11, 11},  {27, 104, 11, 11},
    {27, 128, 11, 11}, {24, 394, 18, 14}, {24, 412, 18, 14}, {97, 392, 18, 14}, {97, 411, 18, 14},
    {26, 153, 18, 14}, {26, 179, 18, 14}, {27, 204, 11, 11}, {27, 228, 11, 11}, {27, 253, 11, 11},
    {27, 279, 11, 11},
};
// The visible rows sit on their bands of the background (rows 1..6 then
// 11..16): the level in the band's field, the slider to its right.
constexpr int kSliderX = 36;

// The band of a visible row; -1 for rows 7..10.
int BandOfRow(int k)
{
    if (k >= 1 && k <= 6)
        return k - 1;
    if (k >= 11 && k <= CRouteMixCom::kRows)
        return k - 5;
    return -1;
}

// The hidden spins and buttons: near the right edge, out of sight.
constexpr TemplateRect kSpinRect{80, 0, 3, 14};
constexpr int kButtonX = 93;
constexpr int kButtonFirstY = 10;
constexpr int kButtonStepY = 17;

// Slider channels by row group, in the normal and the current skin.
struct ChannelSkin {
    int lastRow;
    int normal;
    int current;
};
constexpr ChannelSkin kChannelSkins[] = {{10, 1096, 1182}, {12, 1095, 1183}, {14, 1097, 1184}, {16, 1098, 1185}};
constexpr int kThumbNormal = 1192;
constexpr int kThumbCurrent = 1099;
constexpr int kThumbCurrentActive = 1100;

// Row-button faces: normal, hover, pressed, checked normal, hover, pressed.
constexpr int kButtonFacesCn[6] = {996, 997, 998, 998, 999, 996};
constexpr int kButtonFacesEn[6] = {1000, 1001, 1002, 1002, 1003, 1000};

constexpr int kEditKindPlain = 33;        // the integer clamped to the range
constexpr int kSliderMappingPlain = 33;   // position = value

int ChannelOfRow(int k, bool current)
{
    for (const ChannelSkin& skin : kChannelSkins)
        if (k <= skin.lastRow)
            return current ? skin.current : skin.normal;
    return 0;
}
} // namespace

int CRouteMixCom::RowOfSlider(int id)
{
    for (int k = 1; k <= kRows; ++k)
        if (SliderId(k) == id)
            return k;
    return 0;
}

CRouteMixCom::CRouteMixCom(QWidget* parent) : QWidget(parent)
{
    SetUpDialog(this, kTemplate);
    SetCtrlId(this, IDD);
    // The column draws its background and erases nothing; its last row,
    // which the background does not reach, shows the page below, never
    // what another page left there.
    CreateRows();
}

void CRouteMixCom::CreateRows()
{
    const QFont font = DialogFont(kTemplate.fontPoints);
    for (int k = 1; k <= kRows; ++k) {
        Row& row = m_rows[k - 1];
        row.edit = new CNumEdit(this);
        row.edit->setGeometry(DluToPixels(kEditRects[k - 1], font));
        row.edit->setAlignment(Qt::AlignCenter);
        SetCtrlId(row.edit, EditId(k));
        row.slider = new CBitmapSlider(this);
        row.slider->setGeometry(DluToPixels(kSliderRects[k - 1], font));
        SetCtrlId(row.slider, SliderId(k));
        row.spin = new CNumSpin(this);
        row.spin->setGeometry(DluToPixels(kSpinRect, font));
        row.spin->hide();
        SetCtrlId(row.spin, SpinId(k));
        row.button = new CBitButton(this);
        row.button->move(DluToPixelsX(kButtonX, font), DluToPixelsY(kButtonFirstY + kButtonStepY * (k - 1), font));
        row.button->hide();
        SetCtrlId(row.button, ButtonId(k));
        QObject::connect(row.button, &CBitButton::clicked, this, [this, k] { OnRowButton(k); });
        if (const int band = BandOfRow(k); band >= 0) {
            const QRect field = MixLevelField(band);
            row.edit->setGeometry(field);
            row.slider->move(kSliderX, field.top());
        }
    }
}

void CRouteMixCom::InitColumn()
{
    m_bmpNormal = LoadBitmap(kBackNormal);
    m_bmpCurrent = LoadBitmap(kBackCurrent);
    SetRowTips();
    ApplySliderSkins();
    for (int k = 1; k <= kRows; ++k) {
        Row& row = m_rows[k - 1];
        row.spin->SetBuddy(row.edit);
        row.spin->SetRange(0, kLevelMax);
        row.edit->SetScale(1.0);
        row.edit->SetKind(kEditKindPlain, "");
        row.edit->SetBuddySlider(row.slider);
        row.edit->setFont(g_font14);
        row.edit->SetMixerOutput(&m_nOutput);
        row.slider->SetValueMapping(kSliderMappingPlain);
        row.slider->SetVertical(false);
        row.slider->SetRange(0, kLevelMax, false);
        row.slider->SetMargins(2, 2, 1, 2);
        row.slider->SetBuddyEdit(row.edit);
    }
    m_mixLevelRef = {m_nOutput, 0};
}

void CRouteMixCom::LoadLevels()
{
    for (int k = 1; k <= kRows; ++k) {
        // A level above the range (only the device could send one) shows as the top.
        const int level = std::min<int>(m_pOutData->GetMixInLevel(k), kLevelMax);
        m_rowLevel[k - 1] = level;
        ShowRow(k, level);
    }
    update();
}

void CRouteMixCom::SetRowTips()
{
    for (int k = 1; k <= kRows; ++k) {
        const QString name = Shown(MixRowName(k));
        m_rows[k - 1].edit->setToolTip(name);
        m_rows[k - 1].slider->setToolTip(name);
    }
}

void CRouteMixCom::RelabelRows()
{
    SetRowTips();
    const int* faces = g_bChinese ? kButtonFacesCn : kButtonFacesEn;
    for (const Row& row : m_rows)
        row.button->SetBitmaps(faces[0], faces[1], faces[2], faces[3], faces[4], faces[5]);
}

void CRouteMixCom::SetDefaultMix(int position)
{
    // The model keeps the default rows as block bytes; a scratch block reads them.
    uint8_t block[OUTPUT_SIZE] = {};
    for (int k = 1; k <= kRows; ++k)
        block[OUT_MIX_1_8 + k - 1] = static_cast<uint8_t>(m_rowLevel[k - 1]);
    SetDefaultMixRow(block, position);
    for (int k = 1; k <= kRows; ++k) {
        m_rowLevel[k - 1] = block[OUT_MIX_1_8 + k - 1];
        ShowRow(k, m_rowLevel[k - 1]);
        m_pOutData->SetMixInLevel(k, static_cast<uint8_t>(m_rowLevel[k - 1]));
    }
}

void CRouteMixCom::ClearSliderSkins()
{
    for (Row& row : m_rows) {
        row.slider->SetChannelBitmaps(0, 0, false, 0, 0, 0);
        row.slider->SetThumbBitmaps(0, 0, false, 0, 0, 0);
    }
}

void CRouteMixCom::ApplySliderSkins()
{
    const bool current = IsCurrent();
    for (int k = 1; k <= kRows; ++k) {
        CBitmapSlider* slider = m_rows[k - 1].slider;
        const int channel = ChannelOfRow(k, current);
        slider->SetChannelBitmaps(channel, channel, false, 0, 0, 0);
        if (current)
            slider->SetThumbBitmaps(kThumbCurrent, kThumbCurrentActive, false, 0, 0, 0);
        else
            slider->SetThumbBitmaps(kThumbNormal, kThumbNormal, false, 0, 0, 0);
    }
    update();
}

int CRouteMixCom::RowLevel(int k) const
{
    return k >= 1 && k <= kRows ? m_rowLevel[k - 1] : 0;
}

void CRouteMixCom::SetRowLevel(int k, int level)
{
    if (k >= 1 && k <= kRows)
        m_rowLevel[k - 1] = std::clamp(level, 0, kLevelMax);
}

void CRouteMixCom::ShowRow(int k, int level)
{
    if (k < 1 || k > kRows)
        return;
    level = std::clamp(level, 0, kLevelMax);
    Row& row = m_rows[k - 1];
    row.spin->SetPos(level);
    row.edit->SetValue(level);
    row.slider->SetPos(level);
}

int CRouteMixCom::ShownLevel(int k) const
{
    return k >= 1 && k <= kRows ? m_rows[k - 1].edit->GetValue() : 0;
}

bool CRouteMixCom::IsCurrent() const
{
    return m_nOutput == g_curOutput;
}

void CRouteMixCom::customEvent(QEvent* event)
{
    if (event->type() != WindowEvent::EventType())
        return;
    auto* message = static_cast<WindowEvent*>(event);
    switch (message->Message()) {
    case WM_COMMAND:
        if (const int id = ClickedId(message->WParam()))
            OnCommand(id);
        break;
    case WM_SLIDER_MOVING:
        OnSliderMoving(static_cast<int>(message->WParam()));
        message->SetResult(1);
        break;
    case WM_SLIDER_MOVED:
        OnSliderMoved(static_cast<int>(message->WParam()));
        message->SetResult(1);
        break;
    default:
        break;   // WM_CHANNEL_COPY and WM_CHANNEL_PASTE: the column copies nothing
    }
}

void CRouteMixCom::OnCommand(int id)
{
    for (int k = 1; k <= kRows; ++k) {
        if (id == EditId(k))
            OnRowEdit(k);
        else if (id == SpinId(k))
            OnRowSpin(k);
        else if (id == SliderId(k))
            OnRowSliderClick(k);
    }
}

void CRouteMixCom::OnRowEdit(int k)
{
    Post(WM_MIX_HILITE_INPUT, k, 0);
    Row& row = m_rows[k - 1];
    m_nLevel = row.edit->GetValue();
    row.spin->SetPos(m_nLevel);
    row.slider->SetPos(m_nLevel);
    ApplyLevel(k, m_nLevel);
}

void CRouteMixCom::OnRowSpin(int k)
{
    Row& row = m_rows[k - 1];
    m_nLevel = row.spin->GetValue();
    row.edit->SetValue(m_nLevel);
    row.slider->SetPos(m_nLevel);
    ApplyLevel(k, m_nLevel);
}

void CRouteMixCom::OnSliderMoving(int id)
{
    OnSliderMoved(id);
}

void CRouteMixCom::OnSliderMoved(int id)
{
    const int k = RowOfSlider(id);
    if (k == 0)
        return;
    Row& row = m_rows[k - 1];
    m_nLevel = row.slider->GetPos();
    row.edit->SetValue(m_nLevel);
    row.spin->SetPos(m_nLevel);
    ApplyLevel(k, m_nLevel);
}

void CRouteMixCom::ApplyLevel(int k, int level)
{
    // The setter marks the mix group pending only when the level is new; the
    // page hears of every report all the same.
    m_pOutData->SetMixInLevel(k, static_cast<uint8_t>(level));
    m_rowLevel[k - 1] = level;
    m_mixLevelRef.input = k;
    // The message carries the row itself: a later change of another row
    // cannot alter what this one reports.
    Post(WM_MIX_LEVEL, MakeWParam(static_cast<unsigned>(m_mixLevelRef.output), static_cast<unsigned>(k)), level);
}

void CRouteMixCom::OnRowSliderClick(int k)
{
    Post(WM_MIX_HILITE_INPUT, k, 0);
}

void CRouteMixCom::OnRowButton(int k)
{
    CBitButton* button = m_rows[k - 1].button;
    button->SetCheck(button->GetCheck() ? 0 : 1);
}

void CRouteMixCom::OnLButtonDown()
{
    if (IsCurrent())
        return;
    Post(WM_MIX_COLUMN_CLICK, m_nOutput, 0);
    Post(WM_MIX_HILITE_INPUT, 0, 0);
}

bool CRouteMixCom::PreTranslateMouse(QWidget*, QMouseEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress && event->button() == Qt::LeftButton) {
        OnLButtonDown();
        setFocus(Qt::MouseFocusReason);
    }
    return false;
}

void CRouteMixCom::Post(unsigned msg, intptr_t wParam, intptr_t lParam)
{
    PostWindowMessage(m_pMixPage, msg, wParam, lParam);
}

void CRouteMixCom::paintEvent(QPaintEvent*)
{
    WindowPainter painter(this);
    DrawPicture(painter, QPoint(0, 0), IsCurrent() ? m_bmpCurrent : m_bmpNormal);
}

bool CRouteMixCom::PreTranslateMessage(QKeyEvent* key)
{
    // Ctrl+C and Ctrl+V tell the column itself, which has no handler for
    // either; the key then goes on as any other.
    if ((key->key() == Qt::Key_C || key->key() == Qt::Key_V) && (key->modifiers() & Qt::ControlModifier))
        PostWindowMessage(this, key->key() == Qt::Key_C ? WM_CHANNEL_COPY : WM_CHANNEL_PASTE, 0, 0);
    if (IsEnterKey(key) || IsEscapeKey(key) || IsTabKey(key)) {
        // A value being typed is committed as its edit loses the focus; the
        // key reaches its control without the dialog's own handling.
        setFocus(Qt::OtherFocusReason);
        DispatchKey(key);
        return true;
    }
    return DialogKeys(this, key);
}
