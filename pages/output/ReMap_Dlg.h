// The output-map reset question: empty the map, restore the start-up
// positions, or leave it. The page reads m_nResult, not the dialog's code.
//
// Window thread only.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

class CReMap_Dlg : public QDialog {
public:
    static constexpr int IDD = 711;
    static constexpr int IDC_EMPTIED = 1;    // IDOK, the default button
    static constexpr int IDC_DEFAULT = 2768;
    static constexpr int IDC_CANCEL = 2;     // IDCANCEL
    static constexpr int IDC_TEXT = 2769;

    enum Result { Cancel = 0, Emptied = 1, Default = 2 };

    explicit CReMap_Dlg(QWidget* parent = nullptr);

    int m_nResult = Cancel;

protected:
    void reject() override;

private:
    void OnInitDialog();
    void OnOK();
    void OnCancel();
    void OnDefaultButton();

    QLabel* m_stcText = nullptr;
    QPushButton* m_btnEmptied = nullptr;
    QPushButton* m_btnDefault = nullptr;
    QPushButton* m_btnCancel = nullptr;
};
