// The control panel's password box: a six-character entry checked against
// the configured access code. It always ends as OK; the panel reads the
// answer from m_bCodeOk.
#pragma once

#include "KeyWalk.h"

#include <QDialog>
#include <QPixmap>
#include <QPoint>

class CBitButton;
class CPassWordEdit;

class Add_PW_Dlg : public QDialog, public KeyPreTranslator {
public:
    static constexpr int IDD = 938;
    static constexpr int IDC_CLOSE = 2819;
    static constexpr int IDC_MINIMIZE = 2820;
    static constexpr int IDC_PASSWORD = 2818;
    static constexpr int IDC_OK = 1;
    static constexpr int IDB_BACK = 939;
    static constexpr int kCodeLength = 6;

    explicit Add_PW_Dlg(QWidget* parent = nullptr);

    void OnInitDialog();
    // Button 1, or Enter in the entry: checks the code and ends as OK.
    void OnOK();

    int m_bCodeOk = 0;

    // Escape focuses the box; Enter presses OK.
    bool PreTranslateMessage(QKeyEvent* key) override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CBitButton* m_btnClose = nullptr;
    CBitButton* m_btnMinimize = nullptr;
    CPassWordEdit* m_edtPassword = nullptr;
    CBitButton* m_btnOK = nullptr;
    QPixmap m_bmpBack;
};
