// Before the output page links the left/right output pairs, the user chooses
// the copy direction: 0 from the left output to its partner, 1 from the
// partner to the left output. Return confirms, Escape cancels.
//
// Window thread only.
#pragma once

#include <QDialog>

class CButtonRadio;
class CTransparentStatic;
class QPushButton;

class CAll_Link_Dlg : public QDialog {
public:
    static constexpr int IDD = 369;
    static constexpr int IDC_LEFT_TO_RIGHT = 2251;
    static constexpr int IDC_RIGHT_TO_LEFT = 2252;
    static constexpr int IDC_PROMPT = 2754;

    explicit CAll_Link_Dlg(QWidget* parent = nullptr);
    ~CAll_Link_Dlg() override;

    QString PromptText() const;

    // The chosen direction, 0 or 1; the caller reads it after OK.
    int m_nSyncMode = 0;

private:
    void OnInitDialog();
    void OnRadioClicked();

    QPushButton* m_btnOK = nullptr;            // children of the dialog
    QPushButton* m_btnCancel = nullptr;
    CTransparentStatic* m_stcPrompt = nullptr;
    CButtonRadio* m_rdoLeftToRight = nullptr;
    CButtonRadio* m_rdoRightToLeft = nullptr;
};
