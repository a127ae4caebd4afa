/*
 * Builds the delay-unit panel from template rects converted with an 8-point dialog font: three
 * visible unit buttons whose three pictures come from a base chosen by g_bChinese, and three
 * hidden, disabled buttons with fixed six-picture sets per language. A unit click selects that
 * unit, clears whichever other one shows selected and posts WM_DELAY_UNIT to the parent; the lock
 * and link handlers ask the output page and flip their check only on success. The background is
 * one of two bitmaps, chosen at each paint.
 */
#include "DelayDlg.h"

#include "BitButton.h"
#include "Drawing.h"
#include "Language.h"
#include "OutputPageCommands.h"
#include "ScaledPictures.h"
#include "Skins.h"
#include "WindowEvent.h"

#include <QKeyEvent>
#include <QPainter>

namespace {

constexpr int kTemplateFontPoints = 8;
constexpr int kBackCn = 873;
constexpr int kBackEn = 1005;

// A unit shows the pictures b-2, b-1 and b of its base b in the language.
struct UnitRow {
    int id;
    TemplateRect rect;
    int baseCn, baseEn;
};
// Example: milliseconds in English has base 4322, so unselected shows 4320, 4321, 4322 and
// selected 4322, 4322, 4320.
constexpr UnitRow kMsRow = {CDelayDlg::IDC_UNIT_MS, {9, 16, 13, 10}, 4332, 4322};
constexpr UnitRow kCmRow = {CDelayDlg::IDC_UNIT_CM, {9, 36, 13, 10}, 4335, 4325};
constexpr UnitRow kInchRow = {CDelayDlg::IDC_UNIT_INCH, {9, 57, 13, 10}, 4338, 4328};

// The hidden buttons: normal, hover, pressed, then the checked three, per language.
struct HiddenRow {
    int id;
    TemplateRect rect;
    std::array<int, 6> cn, en;
};
constexpr HiddenRow kHiddenRows[] = {
    {CDelayDlg::IDC_RESET_MAP, {11, 97, 26, 12}, {1166, 1167, 1168, 0, 0, 0}, {1169, 1170, 1171, 0, 0, 0}},
    {CDelayDlg::IDC_LOCK_MAP, {12, 105, 26, 12}, {1146, 1150, 1156, 1160, 1161, 1146},
     {1157, 1158, 1159, 1162, 1163, 1157}},
    {CDelayDlg::IDC_LINK_LR, {11, 108, 26, 12}, {1138, 1139, 1140, 1140, 1141, 1138},
     {1142, 1143, 1144, 1144, 1145, 1142}},
};

} // namespace

CDelayDlg::CDelayDlg(QWidget* parent) : QWidget(parent)
{
    const QFont templateFont = DialogFont(kTemplateFontPoints);
    auto make = [this, &templateFont](int id, const TemplateRect& r) {
        auto* button = new CBitButton(this);
        SetCtrlId(button, id);
        button->move(DluToPixels(r, templateFont).topLeft());
        return button;
    };
    // Creation order is the binding order: reset, link, lock, then the units.
    m_btnResetMap = make(kHiddenRows[0].id, kHiddenRows[0].rect);
    m_btnLinkLR = make(kHiddenRows[2].id, kHiddenRows[2].rect);
    m_btnLockMap = make(kHiddenRows[1].id, kHiddenRows[1].rect);
    m_btnMs = make(kMsRow.id, kMsRow.rect);
    m_btnCm = make(kCmRow.id, kCmRow.rect);
    m_btnInch = make(kInchRow.id, kInchRow.rect);
    // Hidden and disabled, so they take no clicks from the user.
    for (CBitButton* hidden : {m_btnResetMap, m_btnLinkLR, m_btnLockMap}) {
        hidden->hide();
        hidden->setEnabled(false);
    }
    connect(m_btnMs, &CBitButton::clicked, this, &CDelayDlg::OnUnitMs);
    connect(m_btnCm, &CBitButton::clicked, this, &CDelayDlg::OnUnitCm);
    connect(m_btnInch, &CBitButton::clicked, this, &CDelayDlg::OnUnitInch);
    connect(m_btnResetMap, &CBitButton::clicked, this, &CDelayDlg::OnResetMap);
    connect(m_btnLockMap, &CBitButton::clicked, this, &CDelayDlg::OnLockMap);
    connect(m_btnLinkLR, &CBitButton::clicked, this, &CDelayDlg::OnLinkLR);
    // Runs in the constructor, before SetOutputPage; all three flags are still false, so every
    // unit starts unselected.
    OnInitDialog();
}

CDelayDlg::~CDelayDlg() = default;

void CDelayDlg::OnInitDialog()
{
    SetMsSelected(m_bMs);
    SetCmSelected(m_bCm);
    SetInchSelected(m_bInch);
    m_bmpBackCn = LoadBitmap(kBackCn);
    m_bmpBackEn = LoadBitmap(kBackEn);
    SetHiddenButtonImages();
}

CBitButton* CDelayDlg::Button(int id) const
{
    // The cast assumes the id belongs to a CBitButton child; SetHiddenButtonImages passes only the
    // hidden buttons' ids.
    return static_cast<CBitButton*>(FindCtrl(this, id));
}

void CDelayDlg::SetUnitSelected(CBitButton* button, int baseCn, int baseEn, bool selected)
{
    // The language is read at each call, so a change shows only after SetUnitStates or a
    // Set*Selected call. When selected, normal and hover both show b and pressed shows b-2.
    const int b = g_bChinese ? baseCn : baseEn;
    // No checked pictures: the selection shows by swapping the three.
    if (selected)
        button->SetBitmaps(b, b, b - 2, 0, 0, 0);
    else
        button->SetBitmaps(b - 2, b - 1, b, 0, 0, 0);
}

void CDelayDlg::SetMsSelected(bool selected)
{
    m_bMs = selected;
    SetUnitSelected(m_btnMs, kMsRow.baseCn, kMsRow.baseEn, selected);
}

void CDelayDlg::SetCmSelected(bool selected)
{
    m_bCm = selected;
    SetUnitSelected(m_btnCm, kCmRow.baseCn, kCmRow.baseEn, selected);
}

void CDelayDlg::SetInchSelected(bool selected)
{
    m_bInch = selected;
    SetUnitSelected(m_btnInch, kInchRow.baseCn, kInchRow.baseEn, selected);
}

void CDelayDlg::SetUnitStates(bool ms, bool cm, bool inch)
{
    SetMsSelected(ms);
    SetCmSelected(cm);
    SetInchSelected(inch);
    // The hidden images follow the language too, then update() redraws the background.
    SetHiddenButtonImages();
    update();
}

void CDelayDlg::SetHiddenButtonImages()
{
    for (const HiddenRow& row : kHiddenRows) {
        const std::array<int, 6>& ids = g_bChinese ? row.cn : row.en;
        Button(row.id)->SetBitmaps(ids[0], ids[1], ids[2], ids[3], ids[4], ids[5]);
    }
}

void CDelayDlg::SetMapLockCheck(bool checked)
{
    m_btnLockMap->SetCheck(checked);
}

void CDelayDlg::SetLinkLRCheck(bool checked)
{
    m_btnLinkLR->SetCheck(checked);
}

bool CDelayDlg::IsMapLockChecked() const
{
    return m_btnLockMap->GetCheck();
}

bool CDelayDlg::IsLinkLRChecked() const
{
    return m_btnLinkLR->GetCheck();
}

void CDelayDlg::PostUnit(Unit unit)
{
    // wParam is the panel's own id (none, so 0); the page does not use it.
    if (QWidget* page = parentWidget())
        PostWindowMessage(page, WM_DELAY_UNIT, CtrlId(this), unit);
}

// The chosen unit selected, then any other one that shows selected cleared.
void CDelayDlg::OnUnitMs()
{
    SetMsSelected(true);
    // Others are cleared only while flagged, so an unselected button is not given its pictures
    // again; clicking the selected unit posts it once more.
    if (m_bCm)
        SetCmSelected(false);
    if (m_bInch)
        SetInchSelected(false);
    PostUnit(UNIT_MS);
}

void CDelayDlg::OnUnitCm()
{
    SetCmSelected(true);
    if (m_bMs)
        SetMsSelected(false);
    if (m_bInch)
        SetInchSelected(false);
    PostUnit(UNIT_CM);
}

void CDelayDlg::OnUnitInch()
{
    SetInchSelected(true);
    if (m_bCm)
        SetCmSelected(false);
    if (m_bMs)
        SetMsSelected(false);
    PostUnit(UNIT_INCH);
}

void CDelayDlg::OnResetMap()
{
    if (m_pOutputPage)
        m_pOutputPage->ResetOutputMap();
}

void CDelayDlg::OnLockMap()
{
    // The new state is taken before the toggle; with no page, or when the page answers false, the
    // check stays as it was.
    const bool checked = !m_btnLockMap->GetCheck();
    if (m_pOutputPage && m_pOutputPage->ToggleMapLock())
        m_btnLockMap->SetCheck(checked);
}

void CDelayDlg::OnLinkLR()
{
    const bool checked = !m_btnLinkLR->GetCheck();
    if (m_pOutputPage && m_pOutputPage->ToggleLRLink())
        m_btnLinkLR->SetCheck(checked);
}

void CDelayDlg::paintEvent(QPaintEvent*)
{
    WindowPainter p(this);
    // The picture is chosen at each paint, so a language change shows on the next repaint.
    DrawPicture(p, QPoint(0, 0), g_bChinese ? m_bmpBackCn : m_bmpBackEn);
}

bool CDelayDlg::OnEraseBkgnd(QPainter*)
{
    return true;
}

bool CDelayDlg::PreTranslateMessage(QKeyEvent* key)
{
    if (IsEnterKey(key) || IsEscapeKey(key)) {
        setFocus(Qt::OtherFocusReason);
        // Returning true ends the key at the panel, unlike the System dialog, which lets it go on.
        return true;
    }
    return DialogKeys(this, key);
}
