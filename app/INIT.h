// The factory-reset question of the tools menu: a red warning, one sentence,
// OK and Cancel. Cancel is the default button, so Enter never confirms the
// reset; Esc and the close box decline as well.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

class INIT : public QDialog {
public:
    static constexpr int IDD = 1214;
    static constexpr int IDC_TEXT = 2857;
    static constexpr int IDC_WARNING = 2856;

    explicit INIT(QWidget* parent = nullptr);

    // Fonts and the texts of the current language.
    void OnInitDialog();

private:
    QPushButton* m_btnOK = nullptr;
    QPushButton* m_btnCancel = nullptr;
    QLabel* m_stcText = nullptr;
    QLabel* m_stcWarning = nullptr;
};
