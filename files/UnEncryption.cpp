/*
 * Builds the password dialog's controls at template positions converted from dialog units, and
 * sets the mode's texts at each opening. OK reads the field and accepts only a text that
 * IsLockPasswordValid passes; otherwise it shows a timed message chosen by length and clears the
 * field for another try. Button 3 always rejects, raising m_bReset only while the data are locked.
 * The caller sets m_nMode before opening and reads m_strPassword, m_bEmpty and m_bReset
 * afterwards.
 */
#include "UnEncryption.h"

#include "DataDefine.h"
#include "DataLock.h"
#include "DialogSetup.h"
#include "DialogStart.h"
#include "Drawing.h"
#include "EditLimit.h"
#include "KeyWalk.h"
#include "LinkFlags.h"
#include "Prompt.h"
#include "TransparentStatic.h"
#include "TwoLanguageText.h"

#include <QLineEdit>
#include <QPushButton>

namespace {
// Template 1133, in dialog units of Arial 9.
constexpr int kTemplateFontPoints = 9;
// Size and rectangles are in dialog units of the 9-point font; DluToPixels converts them with the
// font SetUpDialog returns.
constexpr int kDialogWidth = 139;
constexpr int kDialogHeight = 72;
constexpr TemplateRect kPasswordRect = {18, 17, 102, 16};
constexpr TemplateRect kOkRect = {18, 45, 43, 15};
constexpr TemplateRect kPromptRect = {18, 3, 102, 11};
constexpr TemplateRect kResetRect = {75, 45, 43, 15};

constexpr TwoLanguageText kCaption = {"提示", "Prompted"};
// Index 0 is the lock dialog, index 1 the unlock dialog, chosen by ModeIndex.
constexpr TwoLanguageText kOkText[] = {{"确定", "OK"}, {"确定", "Unlock"}};
constexpr TwoLanguageText kButton3Text[] = {{"取消", "Cancel"}, {"清除数据", "reset"}};
constexpr TwoLanguageText kPrompt = {"请输入6位数密码:", "Enter password(6-digit):"};
// One Chinese text says both: it speaks of the password's format.
constexpr const char* kFormatMessageCn = "输入密码格式不正确,请输入6位数密码!";
constexpr TwoLanguageText kLengthMessage = {kFormatMessageCn,
                                            "The password length is incorrect, Please enter a 6-digit password!"};
constexpr TwoLanguageText kFormatMessage = {kFormatMessageCn,
                                            "The password format is incorrect, Please enter a 6-digit password!"};

// Any value but 1 gives 0, so m_nMode 2 shows the lock texts and the index never leaves the
// two-entry arrays.
int ModeIndex(int mode)
{
    return mode == 1 ? 1 : 0;
}

// A refused password of the right length has a character the lock cannot take.
const TwoLanguageText& RefusalOf(const QString& password)
{
    // toUcs4 counts code points, so a character outside the basic plane counts as one. "12345"
    // gets the length message; "12 456", six long, gets the format message.
    return password.toUcs4().size() == LOCK_TEXT_SIZE ? kFormatMessage : kLengthMessage;
}
} // namespace

CUnEncryption::CUnEncryption(QWidget* parent) : QDialog(parent)
{
    const QFont font = SetUpDialog(this, {kTemplateFontPoints, kDialogWidth, kDialogHeight});

    m_edtPassword = new QLineEdit(this);
    m_edtPassword->setGeometry(DluToPixels(kPasswordRect, font));
    m_edtPassword->setEchoMode(QLineEdit::Password);
    m_edtPassword->setAlignment(Qt::AlignCenter);
    SetCtrlId(m_edtPassword, IDC_PASSWORD);

    m_btnOK = new QPushButton(this);
    m_btnOK->setGeometry(DluToPixels(kOkRect, font));
    SetDefaultButton(m_btnOK);
    SetCtrlId(m_btnOK, IDC_OK);
    connect(m_btnOK, &QPushButton::clicked, this, [this] { OnOK(); });

    m_stcPrompt = new CTransparentStatic(this);
    m_stcPrompt->setGeometry(DluToPixels(kPromptRect, font));
    SetCtrlId(m_stcPrompt, IDC_PROMPT);

    m_btnReset = new QPushButton(this);
    m_btnReset->setGeometry(DluToPixels(kResetRect, font));
    SetCtrlId(m_btnReset, IDC_RESET);
    connect(m_btnReset, &QPushButton::clicked, this, [this] { OnButton3(); });
    // Deferred to the dialog's start so it runs at each opening, after the caller has set m_nMode.
    SetDialogStart(this, [this] { OnInitDialog(); });
}

void CUnEncryption::OnInitDialog()
{
    const int mode = ModeIndex(m_nMode);
    setWindowTitle(Shown(kCaption));
    m_btnOK->setText(Shown(kOkText[mode]));
    m_btnReset->setText(Shown(kButton3Text[mode]));
    m_stcPrompt->setText(Shown(kPrompt));
    LimitText(m_edtPassword, LOCK_TEXT_SIZE);
    m_edtPassword->clear();
    m_edtPassword->setFocus();
    // Results are cleared so nothing from an earlier opening is read after this one.
    m_strPassword.clear();
    m_bEmpty = 0;
    m_bReset = 0;
}

void CUnEncryption::OnOK()
{
    m_strPassword = m_edtPassword->text();
    // toStdString hands the check the text as UTF-8.
    if (IsLockPasswordValid(m_strPassword.toStdString())) {
        m_bEmpty = m_strPassword.isEmpty() ? 1 : 0;
        accept();
        return;
    }
    ShowPrompt(RefusalOf(m_strPassword).Current(), MB_OK, PROMPT_TIMED);
    m_edtPassword->clear();
    m_edtPassword->setFocus();
}

void CUnEncryption::OnButton3()
{
    // In either mode the dialog closes; a reset is flagged only while g_bDataLocked is set.
    if (g_bDataLocked)
        m_bReset = 1;
    reject();
}
