#include "DisplayDlg.h"

#include "DialogSetup.h"
#include "Drawing.h"
#include "FontStatic.h"
#include "GradientProgressCtrl.h"
#include "Language.h"
#include "LinkFlags.h"
#include "Sync.h"
#include "WindowCentre.h"
#include "WindowEnable.h"
#include "WindowOwner.h"

#include <QKeyEvent>
#include <QCloseEvent>
#include <QPainter>
#include <QTimerEvent>

CDisplayDlg* g_pDisplayDlg = nullptr;
QWidget* g_pProgramDlg = nullptr;
QWidget* g_pAdvSeting = nullptr;

void ResetLinkWindowGlobals()
{
    g_pDisplayDlg = nullptr;
    g_pProgramDlg = nullptr;
    g_pAdvSeting = nullptr;
}

namespace {
// Template 104, in dialog units of Arial 10.
constexpr int kTemplateFontPoints = 10;
constexpr int kDialogWidth = 191;
constexpr int kDialogHeight = 50;
constexpr TemplateRect kLabelRect = {22, 10, 136, 12};
constexpr TemplateRect kProgressRect = {22, 30, 136, 10};

constexpr COLORREF kDialogBack = RGB(229, 229, 229);
constexpr COLORREF kLabelBack = RGB(230, 230, 230);
constexpr COLORREF kLabelBlue = RGB(0, 0, 128);
constexpr COLORREF kLabelRed = RGB(255, 0, 0);
constexpr int kLabelFontHeight = 18;
constexpr int kLabelFlags = 0x21;   // centred

using Text = TwoLanguageText;
constexpr Text kTextTransfer = {"数据正在传输中", "Data transmission"};
constexpr Text kCaptionTransfer = {"数据传输", "Data transmission"};
constexpr Text kTextTransferEnd = {"数据传输结束", "End of data transmission"};
constexpr Text kTextFactory = {"正在恢复出厂设置", "Load factory defaults"};
constexpr Text kCaptionFactory = {"高级", "Advanced"};
constexpr Text kTextFactoryDone = {"恢复出厂设置成功", "Load factory default success"};

// After the command ends the bar stands full for this many ticks beyond the
// upper bound, so that the user sees it complete before the window goes.
constexpr int kFullBarTicks = 10;
// While the command runs the bar creeps to this distance below full and waits.
constexpr int kCreepGap = 2;

}

CDisplayDlg::CDisplayDlg(QWidget* parent) : QDialog(parent), m_pParent(parent)
{
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::WindowStaysOnTopHint);
    setWindowTitle(QStringLiteral("Data transmission"));
    const QFont font = SetUpDialog(this, {kTemplateFontPoints, kDialogWidth, kDialogHeight});

    m_label = new CFontStatic(this);
    m_label->setGeometry(DluToPixels(kLabelRect, font));
    SetCtrlId(m_label, IDC_LABEL);

    m_progress = new CGradientProgressCtrl(this);
    m_progress->setGeometry(DluToPixels(kProgressRect, font));
    SetCtrlId(m_progress, IDC_PROGRESS);

    OnInitDialog();
}

CDisplayDlg::~CDisplayDlg()
{
    ReleaseProgressDisplay();
    if (g_pDisplayDlg == this)
        g_pDisplayDlg = nullptr;
}

void CDisplayDlg::OnInitDialog()
{
    m_brush = QBrush(FromColorref(kDialogBack));
    m_label->SetTextEx(QString(), kLabelFontHeight, kLabelBlue, kLabelFlags);
    m_label->SetBkColor(kLabelBack);
    m_strTextCn = QString::fromUtf8(kTextTransfer.chinese);
    m_strTextEn = QString::fromUtf8(kTextTransfer.english);
    m_nOwnerMode = 0;
    m_bProgressMode = 0;
}

void CDisplayDlg::StartProgress(int)
{
    m_bProgressMode = 1;
    m_progress->SetRange(0, kProgressUpper);
    m_progress->SetPos(0);
    // A position left from the last command would end this one early.
    m_nPos = 0;
}

void CDisplayDlg::ShowTransfer(int ownerMode)
{
    m_nOwnerMode = ownerMode;

    if (m_bProgressMode) {
        m_label->SetText(Shown(kTextFactory));
        setWindowTitle(Shown(kCaptionFactory));
    } else {
        m_label->SetText(g_bChinese ? m_strTextCn : m_strTextEn);
        setWindowTitle(Shown(kCaptionTransfer));
    }

    // A window disabled by an earlier showing that is still up must not stay
    // disabled when this one chooses another.
    QWidget* owner = WindowToDisable();
    if (m_pDisabled != owner)
        EnableDisabledWindow();
    m_pDisabled = owner;
    EnableWindow(owner, false);

    m_bBlinkOn = 1;
    // The framework's centring on the owner: a hidden window is centred as it
    // is shown, once its frame is known.
    CentreWindow(this);
    // Restored: a window manager minimises the window though it offers no
    // minimise, and a window shown again comes back as it was hidden.
    showNormal();
    // Kept above every window: X leaves a window shown again at its old place
    // in the stack, under a dialog opened since, where no window manager
    // lifts it.
    raise();
    m_transferTimer.start(kTransferTickMs, this);
}

void CDisplayDlg::HideTransfer()
{
    m_transferTimer.stop();
    EnableDisabledWindow();
    m_nOwnerMode = 0;
    m_bProgressMode = 0;
    m_bBlinkOn = 0;
    HideShowingAgainItsTree(this);
}

QWidget* CDisplayDlg::WindowToDisable() const
{
    // No transfer leaves the main view taking input, where a click would cut
    // it or start a second one: with no dialog of the mode's kind open, the
    // parent (the main view) is held, as in mode 0.
    QWidget* dialog = nullptr;
    if (m_nOwnerMode != 0)
        dialog = m_bProgressMode ? g_pAdvSeting : g_pProgramDlg;
    return dialog ? dialog : m_pParent.data();
}

// The window remembered at showing, not chosen again by the modes: a mode or
// a dialog pointer changed meanwhile would leave the real one disabled.
void CDisplayDlg::EnableDisabledWindow()
{
    EnableWindow(m_pDisabled, true);
    m_pDisabled = nullptr;
}

void CDisplayDlg::OnTimer(int id)
{
    if (id != TIMER_TRANSFER)
        return;
    const int upper = m_progress->GetRangeUpper();

    if (g_bTransferActive) {
        m_bBlinkOn = !m_bBlinkOn;
        m_label->SetTextColor(m_bBlinkOn ? kLabelBlue : kLabelRed);
        if (m_bProgressMode) {
            m_nPos = m_progress->GetCurrentPos();
            if (m_nPos < upper - kCreepGap)
                ++m_nPos;
            m_progress->SetPos(m_nPos);
        }
        return;
    }

    if (!m_bProgressMode) {
        m_label->SetText(Shown(kTextTransferEnd));
        HideTransfer();
        return;
    }
    if (m_nPos > upper + kFullBarTicks) {
        m_label->SetText(Shown(kTextFactoryDone));
        HideTransfer();
    } else if (m_nPos >= upper) {
        ++m_nPos;
    } else {
        m_nPos = upper;
        m_progress->SetPos(m_nPos);
    }
}

void CDisplayDlg::Destroy()
{
    ReleaseProgressDisplay();
    m_transferTimer.stop();
    if (g_pDisplayDlg == this)
        g_pDisplayDlg = nullptr;
    deleteLater();
}

void CDisplayDlg::SetPos(int pos)
{
    m_progress->SetPos(pos);
}

// The parser calls through the pointer holding the lock, so once it is
// cleared under the lock no call can still be running.
void CDisplayDlg::ReleaseProgressDisplay()
{
    CommandLock lock(g_csCommand);
    TransferProgressSink* self = this;
    g_pTransferProgress.compare_exchange_strong(self, nullptr);
}

void CDisplayDlg::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_brush);
}

void CDisplayDlg::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_transferTimer.timerId()) {
        OnTimer(TIMER_TRANSFER);
        return;
    }
    QDialog::timerEvent(event);
}

// The window leaves only when its transfer has ended.
void CDisplayDlg::closeEvent(QCloseEvent* event)
{
    event->ignore();
}

bool CDisplayDlg::PreTranslateMessage(QKeyEvent* key)
{
    // No key reaches the dialog's own handling: nothing closes, Tab moves nothing.
    if (IsEnterKey(key) || IsEscapeKey(key))
        setFocus(Qt::OtherFocusReason);
    return false;
}
