#include "MessageBox.h"

#include "DialogFocus.h"
#include "DialogSetup.h"
#include "DialogStart.h"
#include "Drawing.h"
#include "KeyWalk.h"
#include "Language.h"
#include "Prompt.h"
#include "SharedTexts.h"
#include "StaticControl.h"
#include "WindowSize.h"

#include <QHideEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimerEvent>

#include <algorithm>
#include <iterator>

namespace {
// The box's template, in dialog units of Arial 9.
constexpr int kTemplateFontPoints = 9;
constexpr int kDialogWidth = 183;
constexpr int kDialogHeight = 78;
constexpr TemplateRect kOkRect = {37, 56, 50, 14};
constexpr TemplateRect kCancelRect = {101, 56, 50, 14};
constexpr TemplateRect kTextRect = {-1, 25, 184, 27};

// Bits 4-7 of the type are icon bits; the box lays out only types without them.
constexpr unsigned kIconBits = 0xF0;
constexpr unsigned kButtonSetBits = 0x0F;
constexpr int MB_QUIT = 6;

struct ButtonSet {
    int type;
    bool showOk;
    bool showCancel;
    const char* okCn;
    const char* okEn;
    const char* cancelCn;
    const char* cancelEn;
    int okAnswer;       // OK button or Enter
    int cancelAnswer;   // Cancel button, Esc, the close box, and the self-closing timer
};
constexpr ButtonSet kButtonSets[] = {
    {MB_OK, true, false, "确定", "OK", nullptr, nullptr, IDOK, IDOK},
    {MB_OKCANCEL, true, true, "确定", "OK", "取消", "Cancel", IDOK, IDCANCEL},
    {MB_YESNO, true, true, "是", "YES", "否", "NO", IDYES, IDNO},
    {MB_QUIT, false, true, nullptr, nullptr, "退出", "Quit", IDCANCEL, IDCANCEL},
};
// Every other type keeps the template's "OK" and "Cancel" and answers as they read.
constexpr ButtonSet kTemplateButtons = {-1, true, true, nullptr, nullptr, nullptr, nullptr, IDOK, IDCANCEL};

const ButtonSet& ButtonSetOf(unsigned type)
{
    if (type & kIconBits)
        return kTemplateButtons;
    const auto* it = std::find_if(std::begin(kButtonSets), std::end(kButtonSets),
                                  [type](const ButtonSet& set) { return set.type == static_cast<int>(type & kButtonSetBits); });
    return it != std::end(kButtonSets) ? *it : kTemplateButtons;
}

// Codes that choose the caption: 2000 and 2001 follow the language, the
// negative codes fix it.
struct CaptionCode {
    int code;
    TwoLanguageText caption;
};
constexpr CaptionCode kCaptionCodes[] = {
    {PROMPT_TIMED, {g_strPromptCn, g_strPromptEn}},
    {WARNING_TIMED, {g_strWarningCn, g_strWarningEn}},
    {PROMPT_CAPTION_CN, {g_strPromptCn, g_strPromptCn}},
    {PROMPT_CAPTION_EN, {g_strPromptEn, g_strPromptEn}},
    {WARNING_CAPTION_CN, {g_strWarningCn, g_strWarningCn}},
    {WARNING_CAPTION_EN, {g_strWarningEn, g_strWarningEn}},
};

}

CMessageBoxDlg::CMessageBoxDlg(const QString& text, unsigned type, const QString& caption, int code, QWidget* parent)
    : QDialog(parent)
{
    BuildControls();
    InitDialog(text, type, caption, code);
}

CMessageBoxDlg::CMessageBoxDlg(QWidget* parent) : QDialog(parent)
{
    BuildControls();
}

void CMessageBoxDlg::SetMessage(const QString& text, unsigned type, const QString&, int code)
{
    InitDialog(text, type, QString::fromUtf8(g_strProductName), code);
}

void CMessageBoxDlg::BuildControls()
{
    SetTemplateFrame(this);
    MarkTemplateDialog(this);
    const QFont font = DialogFont(kTemplateFontPoints);
    setFont(font);
    // The size is the template's: no text is measured, a long text wraps.
    setFixedSize(DluToPixelsX(kDialogWidth, font), DluToPixelsY(kDialogHeight, font));

    m_btnOK = new QPushButton(QStringLiteral("OK"), this);
    SetDefaultButton(m_btnOK);
    SetCtrlId(m_btnOK, IDOK);
    connect(m_btnOK, &QPushButton::clicked, this, &CMessageBoxDlg::accept);

    m_btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    SetCtrlId(m_btnCancel, IDCANCEL);
    connect(m_btnCancel, &QPushButton::clicked, this, &CMessageBoxDlg::reject);

    m_stcText = new QLabel(this);
    m_stcText->setGeometry(DluToPixels(kTextRect, font));
    SetStaticStyle(m_stcText, SS_CENTER);
    SetCtrlId(m_stcText, IDC_TEXT);
    MarkGroupStart(m_stcText);
    ArrangeButtons();
    // The window system frames the box only once it is shown.
    FollowWindowFrame(this, [this] { ArrangeButtons(); });
    SetDialogStart(this, [this] { StartCloseTimer(); });
}

void CMessageBoxDlg::InitDialog(const QString& text, unsigned type, const QString& caption, int code)
{
    m_nType = type;
    m_nTimeout = code;
    m_stcText->setText(text);

    QString shownCaption = caption;
    for (const CaptionCode& entry : kCaptionCodes) {
        if (entry.code == code)
            shownCaption = Shown(entry.caption);
    }
    setWindowTitle(shownCaption);

    SetButtonTexts();
    ArrangeButtons();
}

bool CMessageBoxDlg::HasIconBits() const
{
    return (m_nType & kIconBits) != 0;
}

void CMessageBoxDlg::SetButtonTexts()
{
    const ButtonSet& set = ButtonSetOf(m_nType);
    if (set.okCn)
        m_btnOK->setText(QString::fromUtf8(Tr(set.okCn, set.okEn)));
    if (set.cancelCn)
        m_btnCancel->setText(QString::fromUtf8(Tr(set.cancelCn, set.cancelEn)));
}

void CMessageBoxDlg::ArrangeButtons()
{
    const ButtonSet& set = ButtonSetOf(m_nType);
    m_btnOK->setGeometry(DluToPixels(kOkRect, font()));
    m_btnCancel->setGeometry(DluToPixels(kCancelRect, font()));
    m_btnOK->setVisible(set.showOk);
    m_btnCancel->setVisible(set.showCancel);
    if (HasIconBits())
        return;
    if (!set.showCancel)
        CenterOkButton();
    else if (!set.showOk)
        CenterCancelButton();
}

void CMessageBoxDlg::CenterOkButton()
{
    CenterButton(m_btnOK);
}

void CMessageBoxDlg::CenterCancelButton()
{
    CenterButton(m_btnCancel);
}

// Centred on the box's outer width, frame included, in client coordinates.
void CMessageBoxDlg::CenterButton(QPushButton* button)
{
    button->move((WindowOuterSize(this).width() - button->width()) / 2, button->y());
}

int CMessageBoxDlg::DoModal()
{
    return exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}

void CMessageBoxDlg::accept()
{
    m_nResult = ButtonSetOf(m_nType).okAnswer;
    QDialog::accept();
}

void CMessageBoxDlg::reject()
{
    m_nResult = ButtonSetOf(m_nType).cancelAnswer;
    QDialog::reject();
}

// A positive code is the box's lifetime in milliseconds, counted from its
// opening; the negative codes only choose a caption and leave the box
// waiting for a button.
void CMessageBoxDlg::StartCloseTimer()
{
    if (m_nTimeout > 0)
        m_closeTimer.start(m_nTimeout, this);
}

// Only the box's end stops the time: a minimise leaves it running.
void CMessageBoxDlg::hideEvent(QHideEvent* event)
{
    if (!event->spontaneous())
        m_closeTimer.stop();
    QDialog::hideEvent(event);
}

// Closing by itself answers as Cancel or No would, but ends by the OK path.
void CMessageBoxDlg::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_closeTimer.timerId()) {
        QDialog::timerEvent(event);
        return;
    }
    m_closeTimer.stop();
    SetTimeoutResult();
    QDialog::accept();
}

void CMessageBoxDlg::SetTimeoutResult()
{
    m_nResult = ButtonSetOf(m_nType).cancelAnswer;
}

int MessageBoxSpare()
{
    return 0;
}
