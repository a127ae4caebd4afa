/*
 * Builds a frameless control panel whose seventeen bitmap buttons are laid out from the kButtons
 * table. m_buttons holds them at the same indices, so Button finds a control by scanning the table
 * for its id. Clicks go to the view (connect, preset recall, language texts) or switch between
 * preset mode and password mode, which ShowModeButtons applies by showing one button set and
 * hiding the other. Window events from the view highlight a received preset or clear the connect
 * marks. The panel is dragged by its background.
 */
#include "AddSet_Dlg.h"

#include "Add_PW_Dlg.h"
#include "BitButton.h"
#include "DialogSetup.h"
#include "DisplayDlg.h"
#include "Drawing.h"
#include "Language.h"
#include "MsgBox.h"
#include "ScaledPictures.h"
#include "ShellDialogHost.h"
#include "ShellGlobals.h"
#include "Skins.h"
#include "WindowEvent.h"
#include "WindowSize.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {

// Template 874 in dialog units of the 10-point system font.
constexpr DialogTemplate kTemplate{10, 187, 316, DialogTemplate::Size::Initial};
constexpr int IDB_PRESETS_CN = 875;
constexpr int IDB_PRESETS_EN = 876;
constexpr int IDB_PLAIN = 877;

// Six bitmaps per state set: normal, hover, pressed, then the checked three.
using Looks = std::array<int, 6>;
// One row of kButtons: control id, rectangle in dialog units, and six bitmap ids per language. A
// Looks whose first id is 0 gives the button no bitmaps.
struct PanelButton {
    int id;
    TemplateRect rect;
    Looks chinese;
    Looks english;
};

// Looks for a button with only normal, hover and pressed pictures; the three checked ids are 0.
constexpr Looks Three(int normal, int hover, int pressed) { return {normal, hover, pressed, 0, 0, 0}; }
// A preset's normal bitmap plus one other bitmap for hover, pressed and every checked look, so a
// highlighted preset shows the same picture as a hovered one.
constexpr Looks Preset(int normal, int others) { return {normal, others, others, others, others, others}; }
// Two presets to a row: odd n in the left column, even n in the right. Preset 3 gives column 0 and
// row 1, so {22, 104, 37, 15}; preset 10 gives {96, 244, 37, 15}.
constexpr TemplateRect PresetRect(int n)
{
    constexpr int kColumns[] = {22, 96};
    constexpr int kRows[] = {62, 104, 160, 202, 244};
    return {kColumns[(n - 1) % 2], kRows[(n - 1) / 2], 37, 15};
}

// In the order of the members.
constexpr PanelButton kButtons[] = {
    {2830, PresetRect(9), {}, {}},
    {2829, PresetRect(8), {}, {}},
    {2828, PresetRect(7), {}, {}},
    {2827, PresetRect(6), Preset(901, 911), Preset(901, 911)},
    {2826, PresetRect(5), Preset(900, 910), Preset(900, 910)},
    {2825, PresetRect(4), Preset(899, 909), Preset(919, 923)},
    {2824, PresetRect(3), Preset(898, 908), Preset(918, 922)},
    {2822, PresetRect(1), Preset(896, 906), Preset(916, 920)},
    {2823, PresetRect(2), Preset(897, 907), Preset(917, 921)},
    {2831, PresetRect(10), {}, {}},
    {2833, {36, 248, 37, 15}, Three(930, 931, 931), Three(932, 933, 933)},
    {2834, {55, 286, 37, 15}, Three(888, 889, 889), Three(894, 895, 895)},
    {2832, {36, 224, 37, 15}, Three(924, 925, 926), Three(927, 928, 929)},
    {2820, {139, 12, 8, 10}, Three(934, 935, 935), Three(934, 935, 935)},
    {2835, {59, 295, 37, 15}, {878, 879, 880, 881, 882, 883}, {878, 879, 880, 881, 882, 883}},
    {2819, {11, 7, 20, 15}, {884, 885, 885, 886, 887, 887}, {890, 891, 891, 892, 893, 893}},
    {2821, {150, 9, 11, 11}, Three(936, 937, 937), Three(936, 937, 937)},
};

// Buttons shown only in preset mode; kModeHidden lists those shown only outside it. Presets 7 to
// 10 are in neither list.
constexpr int kModeShown[] = {2822, 2823, 2824, 2825, 2826, 2827, AddSet_Dlg::IDC_HIDE_PRESETS};
constexpr int kModeHidden[] = {AddSet_Dlg::IDC_PASSWORD, AddSet_Dlg::IDC_SHOW_PRESETS, AddSet_Dlg::IDC_LANGUAGE};

} // namespace

AddSet_Dlg::AddSet_Dlg(ShellDialogHost* view, QWidget* parent) : QDialog(parent), m_pView(view)
{
    const QFont font = SetUpDialog(this, kTemplate);
    // m_buttons[i] is the button made from kButtons[i]; Button and SetLanguageBitmaps depend on
    // this shared index.
    for (size_t i = 0; i < std::size(kButtons); ++i) {
        auto* button = new CBitButton(this);
        button->setGeometry(DluToPixels(kButtons[i].rect, font));
        SetCtrlId(button, kButtons[i].id);
        m_buttons[i] = button;
    }
    // Each preset button passes its 1-based number; OnPreset ignores numbers above kDevicePresets.
    for (int n = 1; n <= kPresetButtons; ++n)
        connect(Button(IDC_PRESET_FIRST + n - 1), &QAbstractButton::clicked, this, [this, n] { OnPreset(n); });
    connect(Button(IDC_CONNECT), &QAbstractButton::clicked, this, &AddSet_Dlg::OnConnect);
    connect(Button(IDC_MINIMIZE), &QAbstractButton::clicked, this, &QWidget::showMinimized);
    connect(Button(IDC_CLOSE), &QAbstractButton::clicked, this, &AddSet_Dlg::OnClose);
    connect(Button(IDC_PASSWORD), &QAbstractButton::clicked, this, &AddSet_Dlg::OnPassword);
    connect(Button(IDC_SHOW_PRESETS), &QAbstractButton::clicked, this, [this] { SetPresetMode(true); });
    connect(Button(IDC_HIDE_PRESETS), &QAbstractButton::clicked, this, [this] { SetPresetMode(false); });
    connect(Button(IDC_LANGUAGE), &QAbstractButton::clicked, this, &AddSet_Dlg::OnLanguage);
    OnInitDialog();
}

// Linear search of the table that returns null for an unknown id. Every id this file passes is in
// the table.
CBitButton* AddSet_Dlg::Button(int id) const
{
    for (size_t i = 0; i < std::size(kButtons); ++i)
        if (kButtons[i].id == id)
            return m_buttons[i];
    return nullptr;
}

void AddSet_Dlg::OnInitDialog()
{
    m_bmpPresetsCn = LoadBitmap(IDB_PRESETS_CN);
    m_bmpPresetsEn = LoadBitmap(IDB_PRESETS_EN);
    m_bmpPlain = LoadBitmap(IDB_PLAIN);
    g_pAddSetDlg = this;
    m_bUnlocked = 0;
    m_nCurPreset = 0;
    // The window takes the size of the Chinese preset picture. When that picture fails to load,
    // the template size stays.
    if (!m_bmpPresetsCn.isNull())
        SetWindowSize(this, m_bmpPresetsCn.size(), WindowSizing::Resizable);
    SetLanguageBitmaps();
    for (CBitButton* b : m_buttons)
        b->SetCheck(0);
    // A window of its own, without a caption, with the minimise and
    // maximise boxes.
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowMaximizeButtonHint);
    setWindowTitle(QString::fromUtf8(g_strProductTitle));
    ShowModeButtons();
    Button(IDC_LANGUAGE)->SetCheck(g_bChinese ? 1 : 0);
}

void AddSet_Dlg::SetLanguageBitmaps()
{
    for (size_t i = 0; i < std::size(kButtons); ++i) {
        const Looks& l = g_bChinese ? kButtons[i].chinese : kButtons[i].english;
        // Buttons whose looks are empty in both languages (presets 7 to 10) get no bitmaps from
        // this table.
        if (l[0])
            m_buttons[i]->SetBitmaps(l[0], l[1], l[2], l[3], l[4], l[5]);
    }
}

void AddSet_Dlg::ShowModeButtons()
{
    for (int id : kModeShown)
        Button(id)->setVisible(m_bPresetMode != 0);
    for (int id : kModeHidden)
        Button(id)->setVisible(m_bPresetMode == 0);
}

void AddSet_Dlg::SetPresetMode(bool on)
{
    m_bPresetMode = on ? 1 : 0;
    ShowModeButtons();
    update();
}

void AddSet_Dlg::HighlightPreset(int preset)
{
    // Numbers outside 1..10 are ignored, so a stray value from a window event cannot index past
    // the preset buttons.
    if (preset < 1 || preset > kPresetButtons)
        return;
    // m_nCurPreset is 0-based. Preset 4 clears the previous highlight, stores 3 and checks
    // IDC_PRESET_FIRST + 3, which is 2825.
    Button(IDC_PRESET_FIRST + m_nCurPreset)->SetCheck(0);
    m_nCurPreset = preset - 1;
    Button(IDC_PRESET_FIRST + m_nCurPreset)->SetCheck(1);
}

void AddSet_Dlg::OnPreset(int preset)
{
    // Only the device's six presets are read; 7 to 10 return without any message.
    if (preset < 1 || preset > kDevicePresets)
        return;
    // With no view or no connection, a message is shown and nothing is read or highlighted.
    if (!m_pView || !m_pView->IsConnected()) {
        AfxMessageBox(QString::fromUtf8(Tr("连接失败  请检查USB线缆是否插好或重启计算机和设备后再尝试连接!",
                                           "Connection failure!")),
                      0, 0);
        return;
    }
    m_pView->ReadCurrentData(preset, 1);
    HighlightPreset(preset);
}

void AddSet_Dlg::OnConnect()
{
    // A null view counts as not connected, so the connect and preset marks are cleared.
    const bool connected = m_pView && m_pView->ToggleConnection() != 0;
    if (connected)
        Button(IDC_CONNECT)->SetCheck(1);
    else
        ClearConnectMarks();
}

void AddSet_Dlg::ClearConnectMarks()
{
    Button(IDC_CONNECT)->SetCheck(0);
    // The preset highlight is cleared with the connect mark, but m_nCurPreset keeps its value for
    // the next highlight.
    Button(IDC_PRESET_FIRST + m_nCurPreset)->SetCheck(0);
}

void AddSet_Dlg::OnClose()
{
    // A transfer in progress keeps the panel; the transfer window is the
    // view's and stays with it.
    if (g_pDisplayDlg && g_pDisplayDlg->isVisible())
        return;
    reject();
}

void AddSet_Dlg::OnPassword()
{
    // The box is modal, and its m_bCodeOk is read after exec returns. Its close button rejects it
    // with the 0 that its OnInitDialog set.
    Add_PW_Dlg box(this);
    box.exec();
    if (box.m_bCodeOk != 1)
        return;
    // An unlock ends the panel with accept, while the close button rejects, so the caller can tell
    // the two apart.
    m_bUnlocked = 1;
    accept();
}

void AddSet_Dlg::OnLanguage()
{
    // Flips the global language that other windows read as well; paintEvent also picks the panel's
    // background by it.
    g_bChinese = g_bChinese ? 0 : 1;
    Button(IDC_LANGUAGE)->SetCheck(g_bChinese ? 1 : 0);
    SetLanguageBitmaps();
    if (m_pView)
        m_pView->ApplyLanguageTexts();
}

void AddSet_Dlg::customEvent(QEvent* event)
{
    if (event->type() != WindowEvent::EventType())
        return;
    const auto* message = static_cast<WindowEvent*>(event);
    // WParam carries the preset number, 1-based as HighlightPreset expects.
    if (message->Message() == WM_PRESET_RECEIVED)
        HighlightPreset(static_cast<int>(message->WParam()));
    else if (message->Message() == WM_LINK_LOST)
        ClearConnectMarks();
}

void AddSet_Dlg::paintEvent(QPaintEvent*)
{
    WindowPainter painter(this);
    // Outside preset mode, the plain picture is drawn whatever the language.
    const QPixmap& back = m_bPresetMode ? (g_bChinese ? m_bmpPresetsCn : m_bmpPresetsEn) : m_bmpPlain;
    DrawPicture(painter, QPoint(0, 0), back);
}

// The panel moves with any press on its background.
void AddSet_Dlg::mousePressEvent(QMouseEvent* event)
{
    // Stores the cursor's offset from the frame's corner. A press at global (300, 200) on a panel
    // at (100, 50) stores (200, 150).
    m_ptDrag = event->globalPosition().toPoint() - frameGeometry().topLeft();
}

void AddSet_Dlg::mouseMoveEvent(QMouseEvent* event)
{
    // Moving to (310, 205) with the left button down places the frame at (110, 55), so the panel
    // follows the cursor without a jump.
    if (event->buttons() & Qt::LeftButton)
        move(event->globalPosition().toPoint() - m_ptDrag);
}

bool AddSet_Dlg::PreTranslateMessage(QKeyEvent* key)
{
    // No key reaches the dialog's own handling: nothing closes, Tab moves nothing.
    if (IsEnterKey(key) || IsEscapeKey(key))
        setFocus(Qt::OtherFocusReason);
    // Every key, Enter and Escape included, returns false here; those two first move the focus to
    // the panel itself.
    return false;
}
