/*
 * Builds the input-connector picture as eleven image buttons, each made from one row of
 * kButtonRows with its template place, first visibility, pictures and the input kind it stands
 * for. Which buttons show and which one is checked follow the globals g_inputMode and g_curInput,
 * looked up in kKindButtons, kModeAuxButtons and kModeButtons. The page calls OnInitDialog after
 * construction to load the background and skins, and sets m_pPage only after that call. A click
 * goes through OnKindButton, which checks the button and posts the kind to the page. Painting lays
 * the page's own pixels under the PNG background.
 */
#include "InMode_Dlg.h"

#include "BtnPng.h"
#include "DataDefine.h"
#include "DialogSetup.h"
#include "Drawing.h"
#include "ScaledPictures.h"
#include "Skins.h"
#include "WindowEvent.h"

#include <QKeyEvent>
#include <QPainter>

namespace {
// Template 653: Arial 8, 601 x 112 dialog units, not visible at creation.
constexpr DialogTemplate kTemplate{8, 601, 112, DialogTemplate::Size::Initial};
constexpr int kBackgroundPng = 654;
constexpr int kNone = 0;
// Turns a bool into the command ShowWindow takes, so every show-or-hide call below is one line.
int ShowCommand(bool show)
{
    return show ? SW_SHOW : SW_HIDE;
}

struct ButtonRow {
    int id;
    int kind;                // posted when clicked
    TemplateRect rect;
    bool visible;            // in the template
    int images[3];           // normal, hover, pressed; checked shows pressed
    int chinese[3];          // 0: the same pictures in both languages
};
// The row order is also the order of m_buttons, and Button(id) searches these rows one by one. The
// two spare AUX buttons start hidden and are in no entry of kModeButtons, so nothing in this file
// shows them.
constexpr ButtonRow kButtonRows[CInMode_Dlg::kButtons] = {
    {CInMode_Dlg::IDC_BLUETOOTH, 2, {501, 31, 30, 14}, true, {688, 689, 690}, {4454, 4455, 4456}},
    {CInMode_Dlg::IDC_AUX1_SIX, 3, {191, 31, 66, 14}, false, {670, 671, 672}, {4445, 4446, 4447}},
    {CInMode_Dlg::IDC_AUX2_SPARE, 4, {402, 92, 56, 14}, false, {710, 711, 712}, {kNone, kNone, kNone}},
    {CInMode_Dlg::IDC_AUX1_FOUR, 3, {191, 31, 50, 14}, false, {667, 668, 669}, {4439, 4440, 4441}},
    {CInMode_Dlg::IDC_AUX2_OF_FOUR, 4, {343, 31, 50, 14}, false, {700, 701, 702}, {4442, 4443, 4444}},
    {CInMode_Dlg::IDC_AUX3_SPARE, 5, {402, 92, 39, 14}, false, {703, 704, 705}, {kNone, kNone, kNone}},
    {CInMode_Dlg::IDC_AUX1, 3, {191, 31, 30, 14}, true, {655, 656, 657}, {4430, 4431, 4432}},
    {CInMode_Dlg::IDC_AUX2, 4, {267, 31, 30, 14}, true, {658, 659, 660}, {4433, 4434, 4435}},
    {CInMode_Dlg::IDC_AUX3, 5, {343, 31, 30, 14}, true, {661, 662, 663}, {4436, 4437, 4438}},
    {CInMode_Dlg::IDC_DIGITAL, 0, {424, 31, 30, 14}, true, {673, 674, 675}, {4448, 4449, 4450}},
    {CInMode_Dlg::IDC_HI_LEVEL, 1, {62, 25, 50, 14}, true, {676, 677, 678}, {4451, 4452, 4453}},
};

constexpr int kModes = 3;
constexpr int kKinds = 6;
// The button checked for a kind (rows) in each input mode (columns).
constexpr int kKindButtons[kKinds][kModes] = {
    {CInMode_Dlg::IDC_DIGITAL, CInMode_Dlg::IDC_DIGITAL, CInMode_Dlg::IDC_DIGITAL},
    {CInMode_Dlg::IDC_HI_LEVEL, CInMode_Dlg::IDC_HI_LEVEL, CInMode_Dlg::IDC_HI_LEVEL},
    {CInMode_Dlg::IDC_BLUETOOTH, CInMode_Dlg::IDC_BLUETOOTH, CInMode_Dlg::IDC_BLUETOOTH},
    {CInMode_Dlg::IDC_AUX1, CInMode_Dlg::IDC_AUX1_FOUR, CInMode_Dlg::IDC_AUX1_SIX},
    {CInMode_Dlg::IDC_AUX2, CInMode_Dlg::IDC_AUX2_OF_FOUR, CInMode_Dlg::IDC_AUX1_SIX},
    {CInMode_Dlg::IDC_AUX3, CInMode_Dlg::IDC_AUX1_FOUR, kNone},
};
// The AUX buttons of each mode, as ClearChecks unchecks them.
constexpr int kModeAuxButtons[kModes][3] = {
    {CInMode_Dlg::IDC_AUX1, CInMode_Dlg::IDC_AUX2, CInMode_Dlg::IDC_AUX3},
    {CInMode_Dlg::IDC_AUX1_FOUR, CInMode_Dlg::IDC_AUX2_OF_FOUR, CInMode_Dlg::IDC_AUX3_SPARE},
    {CInMode_Dlg::IDC_AUX1_SIX, CInMode_Dlg::IDC_AUX2_SPARE, kNone},
};
// The mode buttons and the mode that shows each.
struct ModeButton {
    int id;
    int mode;
};
constexpr ModeButton kModeButtons[] = {{CInMode_Dlg::IDC_AUX1, 0},      {CInMode_Dlg::IDC_AUX2, 0},
                                       {CInMode_Dlg::IDC_AUX3, 0},      {CInMode_Dlg::IDC_AUX1_FOUR, 1},
                                       {CInMode_Dlg::IDC_AUX2_OF_FOUR, 1}, {CInMode_Dlg::IDC_AUX1_SIX, 2}};
// The buttons RedrawButtons repaints after a language switch; the two spare AUX buttons are not
// among them.
constexpr int kRedrawn[] = {CInMode_Dlg::IDC_HI_LEVEL, CInMode_Dlg::IDC_AUX1,         CInMode_Dlg::IDC_AUX2,
                            CInMode_Dlg::IDC_AUX3,     CInMode_Dlg::IDC_AUX1_FOUR,    CInMode_Dlg::IDC_AUX2_OF_FOUR,
                            CInMode_Dlg::IDC_AUX1_SIX, CInMode_Dlg::IDC_DIGITAL,      CInMode_Dlg::IDC_BLUETOOTH};

// Whether mode is one of the three; a mode outside them has no buttons of its own.
bool IsMode(int mode)
{
    return mode >= 0 && mode < kModes;
}
} // namespace

// Places are turned from dialog units to pixels with the template's font, so the buttons line up
// with the PNG. Each lambda captures its own row's id and kind.
CInMode_Dlg::CInMode_Dlg(QWidget* parent) : QWidget(parent)
{
    SetUpDialog(this, kTemplate);
    SetCtrlId(this, IDD);
    setAttribute(Qt::WA_OpaquePaintEvent);
    const QFont font = DialogFont(kTemplate.fontPoints);
    for (int i = 0; i < kButtons; ++i) {
        const ButtonRow& row = kButtonRows[i];
        auto* button = new CBtnPng(this);
        button->setGeometry(DluToPixels(row.rect, font));
        button->setVisible(row.visible);
        SetCtrlId(button, row.id);
        QObject::connect(button, &CBtnPng::clicked, this, [this, id = row.id, kind = row.kind] { OnKindButton(id, kind); });
        m_buttons[i] = button;
    }
}

void CInMode_Dlg::OnInitDialog()
{
    // If the PNG does not load, m_pImage keeps what it had, which is null the first time, and the
    // window is then sized 0 x 0.
    if (std::unique_ptr<QImage> image; LoadResourceImage(kBackgroundPng, "png", &image))
        m_pImage = QPixmap::fromImage(*image);
    m_nHeight = m_pImage.height();
    m_nWidth = m_pImage.width();
    resize(m_nWidth, m_nHeight);
    // This clears the receiver, so the page has to set m_pPage again after each call.
    m_pPage = nullptr;
    LoadSkins();
}

void CInMode_Dlg::LoadSkins()
{
    for (int i = 0; i < kButtons; ++i) {
        const ButtonRow& row = kButtonRows[i];
        CBtnPng* button = m_buttons[i];
        button->SetPngImages(row.images[0], row.images[1], row.images[2]);
        // A checked button shows the pressed picture whatever the mouse does.
        button->SetPngCheckedImages(row.images[2], row.images[2], row.images[2]);
        // Rows without Chinese pictures keep the English ones in both languages.
        if (row.chinese[0] != kNone)
            button->SetChinesePngImages(row.chinese[0], row.chinese[1], row.chinese[2], row.chinese[2],
                                        row.chinese[2], row.chinese[2]);
    }
}

// Returns null for an id that is not in the table.
CBtnPng* CInMode_Dlg::Button(int id) const
{
    for (int i = 0; i < kButtons; ++i)
        if (kButtonRows[i].id == id)
            return m_buttons[i];
    return nullptr;
}

// Returns 0 (kNone) for a kind or mode outside the tables, and callers read that 0 as no button.
int CInMode_Dlg::ButtonOfKind(int kind, int mode)
{
    if (kind < 0 || kind >= kKinds || !IsMode(mode))
        return kNone;
    return kKindButtons[kind][mode];
}

void CInMode_Dlg::CopyParentBackground(const QPixmap& parentPixels)
{
    // Copied again only when it changes: the same copy keeps its scaled one.
    if (parentPixels.cacheKey() == m_backSource && geometry() == m_backPlace)
        return;
    m_backSource = parentPixels.cacheKey();
    m_backPlace = geometry();
    // geometry() is in the parent's coordinates, so this cuts out exactly the part of the page
    // that lies under the selector.
    m_dcBack = parentPixels.copy(m_backPlace);
}

// Example: in mode 1 AUX1_FOUR and AUX2_OF_FOUR are shown, while AUX1, AUX2, AUX3 and AUX1_SIX are
// hidden. An unknown mode leaves everything as it is.
void CInMode_Dlg::ShowModeButtons()
{
    if (!IsMode(g_inputMode))
        return;
    for (const ModeButton& b : kModeButtons)
        Button(b.id)->ShowWindow(ShowCommand(b.mode == g_inputMode));
}

void CInMode_Dlg::ShowBluetoothButton(bool show)
{
    Button(IDC_BLUETOOTH)->ShowWindow(ShowCommand(show));
}

void CInMode_Dlg::ShowDigitalButton(bool show)
{
    Button(IDC_DIGITAL)->ShowWindow(ShowCommand(show));
}

// Only the current mode's AUX buttons are unchecked, so a check left on another mode's button
// stays until that mode is current.
void CInMode_Dlg::ClearChecks()
{
    for (int id : {int(IDC_DIGITAL), int(IDC_HI_LEVEL), int(IDC_BLUETOOTH)})
        Button(id)->SetCheck(0);
    if (!IsMode(g_inputMode))
        return;
    for (int id : kModeAuxButtons[g_inputMode])
        if (id != kNone)
            Button(id)->SetCheck(0);
}

void CInMode_Dlg::ShowCurrentKind()
{
    ClearChecks();
    if (const int id = ButtonOfKind(g_curInput, g_inputMode))
        Button(id)->SetCheck(1);
}

// Unchecks only the current kind's button, which is all that can be checked once ShowCurrentKind
// has run.
void CInMode_Dlg::ClearCurrentKind()
{
    if (const int id = ButtonOfKind(g_curInput, g_inputMode))
        Button(id)->SetCheck(0);
}

void CInMode_Dlg::RedrawButtons()
{
    for (int id : kRedrawn)
        Button(id)->Redraw();
}

void CInMode_Dlg::OnKindButton(int id, int kind)
{
    // A click on the kind already in force changes no check, but the kind is still posted.
    if (g_curInput != kind) {
        ClearCurrentKind();
        Button(id)->SetCheck(1);
    }
    // The page sets the receiver after creating the selector; a click before
    // that has nobody to tell.
    if (m_pPage)
        PostWindowMessage(m_pPage, WM_INPUTKIND_CHOSEN, 0, kind);
}

void CInMode_Dlg::paintEvent(QPaintEvent*)
{
    WindowPainter painter(this);
    // The page's pixels go first because the widget paints opaquely, so the PNG's transparent
    // parts show the page and not stale pixels.
    DrawPicture(painter, QPoint(0, 0), m_dcBack);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!m_pImage.isNull())
        DrawPicture(painter, QRect(0, 0, m_nWidth, m_nHeight), m_pImage);
}

bool CInMode_Dlg::PreTranslateMessage(QKeyEvent* key)
{
    // Returning false leaves the key unconsumed after focus moves here.
    if (IsEnterKey(key) || IsEscapeKey(key) || IsTabKey(key)) {
        setFocus(Qt::OtherFocusReason);
        return false;
    }
    return DialogKeys(this, key);
}
