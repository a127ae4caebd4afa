/*
 * Runs the password dialog in lock or unlock mode through a replaceable runner, then acts on its
 * answer. A lock needs acceptance and a successful LockData, and an unlock needs the matching
 * password. A reset resets the locked data, refreshes the channel views and sends the whole
 * current data. Every change ends with ApplyLockState.
 */
#include "LockCommands.h"

#include "DataLock.h"
#include "FileHost.h"
#include "Language.h"
#include "Prompt.h"
#include "QMX540Doc.h"
#include "TwoLanguageText.h"
#include "UnEncryption.h"

namespace {
constexpr int kLockMode = 0;
constexpr int kUnlockMode = 1;
constexpr TwoLanguageText kWrongPassword = {"输入密码与加密文件密码不匹配!",
                                            "Password and enter the password to encrypt the file does not match!"};
} // namespace

LockCommands::LockCommands(FileHost& host, CQMX540Doc& doc)
    : m_host(host), m_doc(doc), m_runDialog([](CUnEncryption& dialog) { return dialog.exec(); })
{
}

void LockCommands::OnLockData()
{
    ToggleDataLock(!m_host.IsLockButtonChecked());
}

void LockCommands::ToggleDataLock(bool lock)
{
    // The lock, the unlock and the reset each go to the device: without one
    // none is offered, and the link may go while the dialog is open.
    if (!m_host.RequireConnection())
        return;
    CUnEncryption dialog(m_host.DialogParent());
    dialog.m_nMode = lock ? kLockMode : kUnlockMode;
    const int result = m_runDialog(dialog);
    // Asked again only when something would be done, since the link may go while the dialog is
    // open; a plain cancel returns without a message.
    if ((result == QDialog::Accepted || dialog.m_bReset) && !m_host.RequireConnection())
        return;
    const std::string entered = dialog.m_strPassword.toStdString();
    if (lock) {
        if (result != QDialog::Accepted || !LockData(m_doc.m_ktvData, entered))
            return;
    } else if (result == QDialog::Accepted) {
        if (!UnlockData(m_doc.m_ktvData, entered)) {
            ShowPrompt(kWrongPassword.Current(), MB_OK, PROMPT_TIMED);
            return;
        }
    } else if (dialog.m_bReset) {
        ResetLockedData(m_doc.m_ktvData);
        m_host.RefreshChannelViews();
        m_host.SendCurrentAsPreset(0, true);
    } else {
        return;
    }
    m_host.ApplyLockState();
}
