// The application's About box: the program icon, a version line and OK.
// Nothing in the program opens it; the tools menu has its own version dialog.
#pragma once

#include <QDialog>

class QLabel;

class CAboutDlg : public QDialog {
public:
    static constexpr int IDC_VERSION = 1867;

    explicit CAboutDlg(QWidget* parent = nullptr);

    // Caption and version text in the current language.
    void OnInitDialog();

private:
    QLabel* m_stcVersion = nullptr;
};
