#include "Changnal_Line.h"

#include "BitButton.h"
#include "DataDefine.h"
#include "Drawing.h"
#include "KeyWalk.h"
#include "OutputPageCommands.h"
#include "ScaledPictures.h"
#include "Skins.h"

#include <QPainter>

namespace {

// One row per output: its control id, its place in dialog units and its
// normal, hover and pressed pictures; the set look is the pressed picture.
struct OutputButtonRow {
    int id;
    TemplateRect rect;
    int normal, hover, pressed;
};

constexpr OutputButtonRow kRows[CChangnal_Line::kOutputs] = {
    {2839, {2, 5, 16, 9}, 969, 970, 971},     {2840, {2, 15, 16, 9}, 972, 973, 974},
    {2819, {2, 25, 16, 9}, 975, 976, 977},    {2820, {2, 35, 16, 9}, 978, 979, 980},
    {2821, {2, 45, 16, 9}, 981, 982, 983},    {2822, {2, 55, 16, 9}, 984, 985, 987},
    {2823, {2, 65, 16, 9}, 988, 989, 986},    {2824, {2, 75, 16, 9}, 990, 991, 992},
    {2825, {2, 85, 16, 9}, 1193, 1194, 1195}, {2826, {2, 95, 16, 9}, 1196, 1197, 1198},
    {2827, {0, 160, 16, 9}, 1199, 1200, 1201}, {2828, {0, 169, 16, 9}, 1202, 1203, 1204},
};

constexpr int kTemplateFontPoints = 10;

// The click handler of each row's button.
constexpr void (CChangnal_Line::*kHandlers[CChangnal_Line::kOutputs])() = {
    &CChangnal_Line::OnToggleOutput1,  &CChangnal_Line::OnToggleOutput2,  &CChangnal_Line::OnToggleOutput3,
    &CChangnal_Line::OnToggleOutput4,  &CChangnal_Line::OnToggleOutput5,  &CChangnal_Line::OnToggleOutput6,
    &CChangnal_Line::OnToggleOutput7,  &CChangnal_Line::OnToggleOutput8,  &CChangnal_Line::OnToggleOutput9,
    &CChangnal_Line::OnToggleOutput10, &CChangnal_Line::OnToggleOutput11, &CChangnal_Line::OnToggleOutput12,
};

} // namespace

CChangnal_Line::CChangnal_Line(QWidget* parent) : QWidget(parent)
{
    OnInitDialog();
}

CChangnal_Line::~CChangnal_Line() = default;

int CChangnal_Line::ButtonId(int n)
{
    return n >= 1 && n <= kOutputs ? kRows[n - 1].id : 0;
}

CBitButton* CChangnal_Line::OutputButton(int n) const
{
    return n >= 1 && n <= kOutputs ? m_btnOutput[n - 1] : nullptr;
}

void CChangnal_Line::OnInitDialog()
{
    m_bmBackground = LoadBitmap(kBackgroundBitmap);
    const QFont templateFont = DialogFont(kTemplateFontPoints);
    for (int i = 0; i < kOutputs; ++i) {
        const OutputButtonRow& row = kRows[i];
        auto* button = new CBitButton(this);
        SetCtrlId(button, row.id);
        button->move(DluToPixels(row.rect, templateFont).topLeft());
        button->SetBitmaps(row.normal, row.hover, row.pressed, row.pressed, row.pressed, row.pressed);
        connect(button, &CBitButton::clicked, this, kHandlers[i]);
        m_btnOutput[i] = button;
    }
    m_btnOutput[0]->setFocus();   // the template's default button
    // The dialog's own keys: Enter and Escape reach its OnOK and OnCancel,
    // which do nothing.
    MarkDialogWindow(this);
}

void CChangnal_Line::OnToggleOutput(int n)
{
    CBitButton* button = OutputButton(n);
    if (!button)
        return;
    const int i = n - 1;
    const int on = button->GetCheck() ? 0 : 1;
    g_graphOutputFlags[i] = on;
    button->SetCheck(on);
    // The current output's own curve is always drawn in blue, never in grey.
    if (g_curOutput != i && m_pOutputPage)
        m_pOutputPage->RefreshChannel();
}

void CChangnal_Line::paintEvent(QPaintEvent*)
{
    WindowPainter p(this);
    DrawPicture(p, QPoint(0, 0), m_bmBackground);
}
