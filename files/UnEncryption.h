// The small password dialog of the data lock. In the lock dialog (mode 0)
// button 3 is a plain Cancel; in the unlock dialog (mode 1) it asks for the
// reset, which discards the locked output settings. OK accepts only a
// password of six printable characters without spaces; anything else gets
// the length message and an empty field to try again.
//
// The typed password is never logged or shown: the field hides it.
//
// Window thread only.
#pragma once

#include <QDialog>
#include <QString>

class CTransparentStatic;
class QLineEdit;
class QPushButton;

class CUnEncryption : public QDialog {
public:
    static constexpr int IDD = 1133;
    static constexpr int IDC_PASSWORD = 2818;
    static constexpr int IDC_PROMPT = 2846;
    static constexpr int IDC_RESET = 3;
    static constexpr int IDC_OK = 1;

    explicit CUnEncryption(QWidget* parent = nullptr);

    // Texts by mode and language, the field emptied; at each opening, after m_nMode is set.
    void OnInitDialog();
    void OnOK();
    void OnButton3();

    QString m_strPassword;   // the text last read; the accepted one after IDOK
    int m_bEmpty = 0;        // 1 when the accepted text is empty; never with six required
    int m_bReset = 0;        // the reset was asked for
    int m_nMode = 0;         // 0 lock, 1 unlock

private:
    QPushButton* m_btnReset = nullptr;
    QPushButton* m_btnOK = nullptr;
    QLineEdit* m_edtPassword = nullptr;
    CTransparentStatic* m_stcPrompt = nullptr;
};
