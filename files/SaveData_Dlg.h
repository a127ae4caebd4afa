// The exit question "Whether to save the current Presets file?" with Yes, No
// and Cancel. Nothing in the program opens it.
//
// Window thread only.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

class CSaveData_Dlg : public QDialog {
public:
    static constexpr int IDD = 719;
    static constexpr int IDC_YES = 1;
    static constexpr int IDC_NO = 2790;
    static constexpr int IDC_CANCEL = 2;
    static constexpr int IDC_TEXT = 2774;

    explicit CSaveData_Dlg(QWidget* parent = nullptr);

    // Texts by language; the answer starts as 1. At each opening.
    void OnInitDialog();
    void OnOK();       // Yes: 6
    void OnNo();       // No: 7
    void OnCancel();   // Cancel: 2

    int m_nResult = 1;   // IDYES 6, IDNO 7 or IDCANCEL 2 once answered

protected:
    void reject() override;

private:
    QPushButton* m_btnYes = nullptr;
    QPushButton* m_btnCancel = nullptr;
    QPushButton* m_btnNo = nullptr;
    QLabel* m_stcText = nullptr;
};
