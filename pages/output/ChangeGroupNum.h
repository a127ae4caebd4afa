// Lets the user pick one of four link groups to join: buttons "1" to "3" and
// the default button "4" end the dialog with that group; Escape ends it with
// none (0). A group the caller disabled cannot be chosen, not even by Return.
// Nothing in the program opens it yet.
//
// Window thread only.
#pragma once

#include <QDialog>

#include <array>

class CTransparentStatic;
class QPushButton;

class CChangeGroupNum : public QDialog {
public:
    static constexpr int IDD = 964;
    static constexpr int IDC_GROUP1 = 2819;
    static constexpr int IDC_GROUP2 = 2820;
    static constexpr int IDC_GROUP3 = 2821;
    static constexpr int IDC_PROMPT = 2834;
    static constexpr int kGroups = 4;

    explicit CChangeGroupNum(QWidget* parent = nullptr);
    ~CChangeGroupNum() override;

    QPushButton* GroupButton(int group) const;

    // Button "4" is the default button: it chooses group 4 when enabled.
    void accept() override;

    // The chosen group 1..4, 0 for none; the caller reads it after the dialog.
    int m_nGroup = 0;
    // Whether group button 1..4 may be pressed; the caller sets them before
    // the dialog runs.
    int m_bEnable1 = 1;
    int m_bEnable2 = 1;
    int m_bEnable3 = 1;
    int m_bEnable4 = 1;

private:
    void OnInitDialog();
    void OnGroup(int group);

    // Group g's button and enable flag, 1..4.
    static const std::array<QPushButton* CChangeGroupNum::*, kGroups> kButtons;
    static const std::array<int CChangeGroupNum::*, kGroups> kEnables;

    QPushButton* m_btnGroup4 = nullptr;   // the dialog's OK button; children of the dialog
    QPushButton* m_btnGroup3 = nullptr;
    QPushButton* m_btnGroup2 = nullptr;
    QPushButton* m_btnGroup1 = nullptr;
    CTransparentStatic* m_stcPrompt = nullptr;
};
