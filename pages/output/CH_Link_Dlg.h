// Asks which channel of a fixed pair (CH1/CH2, CH3/CH4 or CH5/CH6) is to be
// applied: 0 the first, 1 the second. The texts are English in both
// languages. Nothing in the program opens it yet.
//
// Window thread only.
#pragma once

#include <QDialog>

class QRadioButton;

class CCH_Link_Dlg : public QDialog {
public:
    static constexpr int IDD = 370;
    static constexpr int IDC_FIRST = 2259;
    static constexpr int IDC_SECOND = 2258;

    explicit CCH_Link_Dlg(QWidget* parent = nullptr);
    ~CCH_Link_Dlg() override;

    // The chosen channel, 0 or 1; the caller reads it after OK.
    int m_nChoice = 0;
    // 0 CH1/CH2, 1 CH3/CH4, 2 CH5/CH6; the caller sets it before the dialog
    // runs. None set: the template's empty texts.
    int m_nPair = -1;

private:
    void OnInitDialog();
    void OnRadioClicked();

    QRadioButton* m_rdoFirst = nullptr;    // children of the dialog
    QRadioButton* m_rdoSecond = nullptr;
};
