/*
 * A strip widget for one master level: a level edit, a hidden spin that holds its value, a bitmap
 * slider, a mute button, and a unit drop list and page toggle that are created hidden and
 * disabled. After construction, Create builds the controls and then links and skins them. Typing
 * and dragging reach customEvent as window messages, while button clicks arrive through signals.
 * Each handler brings the other controls into line and posts the level, unit or toggle to the
 * view, tagged with this strip's control id. Mute writes the system master byte under g_csCommand
 * and then asks the view to send the system data.
 */
#include "GainDlg.h"

#include "BitButton.h"
#include "BitmapSlider.h"
#include "ComBoxBtn.h"
#include "DataDefine.h"
#include "DialogSetup.h"
#include "Drawing.h"
#include "InputPagesHost.h"
#include "InputSource.h"
#include "Language.h"
#include "LinkFlags.h"
#include "LockState.h"
#include "NumEdit.h"
#include "NumSpin.h"
#include "ScaledPictures.h"
#include "Skins.h"
#include "Sync.h"
#include "WindowEvent.h"

#include <QKeyEvent>
#include <QPainter>

#include <algorithm>

namespace {
// Template 737: 8 pt, 53 x 140 dialog units; the view moves it to 94 x 203.
constexpr DialogTemplate kTemplate{8, 53, 140, DialogTemplate::Size::Initial};

// Backgrounds: open and locked, Chinese and English. While open the strip
// shows the picture the view gives, the language's own until it gives one.
constexpr int kBackCn = 739;
constexpr int kBackEn = 1153;
constexpr int kLockedCn = 1211;
constexpr int kLockedEn = 1212;

// Dialog units are converted to pixels with the template's 8 pt font, so the controls scale with
// that font.
constexpr TemplateRect kEditRect{18, 20, 25, 9};
constexpr TemplateRect kSpinRect{13, 67, 11, 14};
constexpr TemplateRect kSliderRect{1, 37, 15, 15};
constexpr TemplateRect kUnitRect{12, 97, 25, 13};
constexpr TemplateRect kMuteRect{16, 120, 20, 10};
constexpr TemplateRect kPageToggleRect{4, 1, 13, 10};

// Six bitmap ids per button, passed in this order to SetBitmaps by SetSixBitmaps.
constexpr int kMuteBitmaps[6] = {1007, 1006, 1008, 1008, 1009, 1007};
constexpr int kPageToggleCn[6] = {1011, 1010, 1012, 1012, 1016, 1011};
constexpr int kPageToggleEn[6] = {1013, 1014, 1015, 1015, 1017, 1013};

// The level shown as L - 60 dB, OFF at the bottom.
constexpr int kEditKindDbOff = 25;
// With SetScale(1.0) in OnInitDialog, a level of 48 reads as -12 dB and a level of 60 reads as 0
// dB.
constexpr double kLevelOffset = 60.0;

void SetSixBitmaps(CBitButton* button, const int (&ids)[6])
{
    button->SetBitmaps(ids[0], ids[1], ids[2], ids[3], ids[4], ids[5]);
}
} // namespace

CGainDlg::CGainDlg(QWidget* parent) : QWidget(parent)
{
    SetUpDialog(this, kTemplate);
    SetCtrlId(this, IDD);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// OnInitDialog uses every control pointer, so CreateControls has to run first.
void CGainDlg::Create()
{
    CreateControls();
    OnInitDialog();
}

// The template's controls, as the window's creation makes them.
void CGainDlg::CreateControls()
{
    const QFont font = DialogFont(kTemplate.fontPoints);
    m_editLevel = new CNumEdit(this);
    m_editLevel->setGeometry(DluToPixels(kEditRect, font));
    m_editLevel->setAlignment(Qt::AlignCenter);
    SetCtrlId(m_editLevel, IDC_LEVEL_EDIT);
    // The spin stays hidden but is the edit's buddy, and OnLevelEdit takes the typed level from
    // it.
    m_spinLevel = new CNumSpin(this);
    m_spinLevel->setGeometry(DluToPixels(kSpinRect, font));
    m_spinLevel->hide();
    SetCtrlId(m_spinLevel, IDC_LEVEL_SPIN);
    m_sliderLevel = new CBitmapSlider(this);
    m_sliderLevel->setGeometry(DluToPixels(kSliderRect, font));
    // A static on the template: no tab stop; its own left press takes the focus.
    m_sliderLevel->setFocusPolicy(Qt::NoFocus);
    SetCtrlId(m_sliderLevel, IDC_LEVEL_SLIDER);
    m_btnUnit = new CComBoxBtn(this);
    m_btnUnit->setGeometry(DluToPixels(kUnitRect, font));
    m_btnUnit->hide();
    m_btnUnit->setEnabled(false);
    SetCtrlId(m_btnUnit, IDC_UNIT);
    m_btnMute = new CBitButton(this);
    m_btnMute->setGeometry(DluToPixels(kMuteRect, font));
    SetCtrlId(m_btnMute, IDC_MUTE);
    m_btnPageToggle = new CBitButton(this);
    m_btnPageToggle->setGeometry(DluToPixels(kPageToggleRect, font));
    m_btnPageToggle->hide();
    m_btnPageToggle->setEnabled(false);
    SetCtrlId(m_btnPageToggle, IDC_PAGE_TOGGLE);

    // Only the two buttons report through signals; the edit, spin, slider and drop list report
    // through customEvent.
    QObject::connect(m_btnMute, &CBitButton::clicked, this, [this] { OnMasterMute(); });
    QObject::connect(m_btnPageToggle, &CBitButton::clicked, this, [this] { OnPageToggle(); });
}

void CGainDlg::OnInitDialog()
{
    m_bmpBackCn = LoadBitmap(kBackCn);
    m_bmpBackEn = LoadBitmap(kBackEn);
    m_bmpLockedCn = LoadBitmap(kLockedCn);
    m_bmpLockedEn = LoadBitmap(kLockedEn);
    // The spin mirrors the edit, and the edit drives the slider.
    m_spinLevel->SetBuddy(m_editLevel);
    m_spinLevel->SetRange(0, MASTER_LEVEL_MAX);
    m_editLevel->SetScale(1.0);
    m_editLevel->SetOffset(kLevelOffset);
    m_editLevel->SetKind(kEditKindDbOff, "");
    m_editLevel->SetBuddySlider(m_sliderLevel);
    m_sliderLevel->SetRange(0, MASTER_LEVEL_MAX, false);
    m_sliderLevel->SetMargins(33, -1, 1, 1);
    // m_nLast matches the slider's top, so SetLevel clamps to the same range until SetLevelRange
    // changes it.
    m_nLast = MASTER_LEVEL_MAX;
    SetSixBitmaps(m_btnMute, kMuteBitmaps);
    m_btnUnit->CreateDropList(this, IDC_UNIT);
    m_btnUnit->EnableMouseNotify(true);
    // The page toggle starts with the Chinese bitmaps; SetLanguageBitmaps later switches them by
    // g_bChinese.
    SetSixBitmaps(m_btnPageToggle, kPageToggleCn);
}

void CGainDlg::SetBackgroundBitmap(int id)
{
    // An id of 0 makes paintEvent fall back to the language's own background; a nonzero id is
    // loaded on every paint.
    m_nBackground = id;
    update();
}

void CGainDlg::SetUnitButtonBitmaps(int normal, int hover)
{
    m_btnUnit->SetBitmaps(normal, hover);
}

void CGainDlg::AddUnitText(const QString& text)
{
    // The texts are kept beside the button's list, and ResetUnits clears both so they stay in
    // step.
    m_unitTexts.push_back(text);
    m_btnUnit->AddString(text);
}

void CGainDlg::SelectUnit(int index)
{
    m_btnUnit->SetCurSel(index);
}

int CGainDlg::GetUnitSel() const
{
    return m_btnUnit->GetCurSel();
}

void CGainDlg::ResetUnits()
{
    m_unitTexts.clear();
    m_btnUnit->ResetContent();
}

void CGainDlg::SetSliderChannelBitmaps(int channel, int active, bool transparent, COLORREF keyColour, int keyX,
                                       int keyY)
{
    m_sliderLevel->SetChannelBitmaps(channel, active, transparent, keyColour, keyX, keyY);
}

void CGainDlg::SetSliderThumbBitmaps(int thumb, int active, bool transparent, COLORREF keyColour, int keyX, int keyY)
{
    m_sliderLevel->SetThumbBitmaps(thumb, active, transparent, keyColour, keyX, keyY);
}

void CGainDlg::SetSliderDisabledThumb(int id)
{
    m_sliderLevel->SetDisabledThumbBitmap(id);
}

void CGainDlg::SetLevelRange(int first, int last, bool redraw)
{
    m_nFirst = first;
    m_nLast = last;
    m_sliderLevel->SetRange(first, last, redraw);
}

void CGainDlg::SetLevel(int level)
{
    // The upper bound is raised to m_nFirst so that an inverted range still gives a valid clamp:
    // with first 10 and last 5, any level becomes 10.
    level = std::clamp(level, m_nFirst, std::max(m_nFirst, m_nLast));
    m_sliderLevel->SetPos(level);
    m_editLevel->SetValue(level);
}

int CGainDlg::GetLevel() const
{
    // The slider is the one control that every input path updates, so the level is read from it.
    return m_sliderLevel->GetPos();
}

void CGainDlg::SetLanguageBitmaps()
{
    SetSixBitmaps(m_btnPageToggle, g_bChinese ? kPageToggleCn : kPageToggleEn);
    update();
}

void CGainDlg::RefreshOffText()
{
    m_editLevel->RefreshOffText();
}

void CGainDlg::SetMuteCheck(bool checked)
{
    m_btnMute->SetCheck(checked ? 1 : 0);
}

bool CGainDlg::GetMuteCheck() const
{
    return m_btnMute->GetCheck() != 0;
}

void CGainDlg::customEvent(QEvent* event)
{
    if (event->type() != WindowEvent::EventType())
        return;
    auto* message = static_cast<WindowEvent*>(event);
    switch (message->Message()) {
    case WM_COMMAND: {
        // Commands from any control other than the edit or the spin are ignored.
        const int id = ClickedId(message->WParam());
        if (id == IDC_LEVEL_EDIT || id == IDC_LEVEL_SPIN)
            OnLevelEdit();
        break;
    }
    case WM_SLIDER_MOVING:
        OnSliderMoving(static_cast<int>(message->WParam()));
        // A result of 1 tells the sender the message was handled.
        message->SetResult(1);
        break;
    case WM_SLIDER_MOVED:
        OnSliderMoved(static_cast<int>(message->WParam()));
        message->SetResult(1);
        break;
    case WM_DROPLIST_SELECT:
        OnUnitSelect();
        message->SetResult(1);
        break;
    default:
        break;
    }
}

void CGainDlg::OnLevelEdit()
{
    const int level = m_spinLevel->GetValue();
    m_sliderLevel->SetPos(level);
    PostToView(WM_MASTER_LEVEL, level);
}

void CGainDlg::OnSliderMoving(int id)
{
    // A drag in progress reports like a finished move, so the view gets each intermediate level.
    OnSliderMoved(id);
}

void CGainDlg::OnSliderMoved(int id)
{
    if (id != IDC_LEVEL_SLIDER)
        return;
    const int level = m_sliderLevel->GetPos();
    m_spinLevel->SetPos(level);
    // With the focus on the edit, a following Tab can pass to the view (see PreTranslateMessage).
    m_editLevel->setFocus(Qt::OtherFocusReason);
    PostToView(WM_MASTER_LEVEL, level);
}

void CGainDlg::OnMasterMute()
{
    // Locked data keep the master as they keep its level.
    if (EditsRefused())
        return;
    // The new state is the inverse of the shown check, and the check is set only after the write,
    // so a refused edit leaves the button as it was.
    const bool mute = !GetMuteCheck();
    // A status report the device gave before it had the click would copy
    // the old enable byte back: it waits as it does after a level change.
    if (m_pView)
        m_pView->StartInputChangeGuard();
    {
        // The enable byte is 0 when muted and 1 when playing; the lock's scope ends before the
        // send request.
        CommandLock lock(g_csCommand);
        g_sysMaster[SYS_MASTER_ENABLE] = mute ? 0 : 1;
    }
    if (m_pView)
        m_pView->RequestSystemDataSend(true);
    SetMuteCheck(mute);
}

void CGainDlg::OnPageToggle()
{
    // show is 1 when the toggle was unchecked; the view is told before the check flips.
    const int show = m_btnPageToggle->GetCheck() ? 0 : 1;
    PostToView(WM_MIXPAGE_TOGGLE, show);
    m_btnPageToggle->SetCheck(show);
}

void CGainDlg::OnUnitSelect()
{
    // The view receives the selection counted from 1.
    PostToView(WM_DELAY_UNIT, GetUnitSel() + 1);
}

void CGainDlg::PostToView(unsigned msg, intptr_t lParam)
{
    // With no view set, the message is dropped; the control id lets the view tell this strip from
    // others.
    if (m_pView)
        m_pView->Post(msg, CtrlId(this), lParam);
}

void CGainDlg::paintEvent(QPaintEvent*)
{
    WindowPainter painter(this);
    // The locked picture takes precedence over any background the view gave.
    if (g_bDataLocked)
        DrawPicture(painter, QPoint(0, 0), g_bChinese ? m_bmpLockedCn : m_bmpLockedEn);
    else if (m_nBackground)
        DrawPicture(painter, QPoint(0, 0), LoadBitmap(m_nBackground));
    else
        DrawPicture(painter, QPoint(0, 0), g_bChinese ? m_bmpBackCn : m_bmpBackEn);
}

bool CGainDlg::PreTranslateMessage(QKeyEvent* key)
{
    // Enter and Escape stay in the strip: its edit commits what was typed.
    if (IsEnterKey(key) || IsEscapeKey(key)) {
        // Taking the focus off the edit is what makes it commit; returning true stops the key from
        // going further.
        setFocus(Qt::OtherFocusReason);
        return true;
    }
    // Tab in the level field goes on to the view, which starts the output
    // page's band walk while that page is in sight; any other Tab moves
    // among the strip's own controls.
    if (IsTabKey(key) && m_pView && m_pView->OutputPageInSight()
        && KeyFocus() == m_editLevel)
        return false;
    // All other keys, including Tab inside the strip, get the dialog's standard key handling.
    return DialogKeys(this, key);
}
