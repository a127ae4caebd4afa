// Asks for the name under which the current data are stored as machine
// preset m_nPreset: at most 13 single-byte characters typed, proposed as the
// preset's stored name (which may be longer).
//
// Window thread only.
#pragma once

#include <QDialog>
#include <QString>

class CChEnEdit;
class QLabel;
class QPushButton;

class CSaveDlg : public QDialog {
public:
    static constexpr int IDD = 666;
    static constexpr int IDC_NAME = 2726;
    static constexpr int IDC_NUMBER = 2725;
    static constexpr int IDC_OK = 1;
    static constexpr int IDC_CANCEL = 2;
    static constexpr int kNameLimit = 13;

    explicit CSaveDlg(QWidget* parent = nullptr);

    // The edit's limits and the texts; at each opening, after m_nPreset is set.
    void OnInitDialog();
    void SetTexts();
    void OnOK();

    int m_nPreset = 1;     // 1..6, set by the caller
    QString m_strName;     // the entered name after OK
    QString m_strNumber;   // the label's text

private:
    QPushButton* m_btnOK = nullptr;
    QPushButton* m_btnCancel = nullptr;
    CChEnEdit* m_edtName = nullptr;
    QLabel* m_stcNumber = nullptr;
};
