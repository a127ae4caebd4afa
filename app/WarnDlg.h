// A one-message dialog with a Quit button. Its owner sets m_strMessage
// before running it; nothing in the program does.
#pragma once

#include <QDialog>
#include <QString>

class CTransparentStatic;
class QPushButton;

class CWarnDlg : public QDialog {
public:
    static constexpr int IDD = 676;
    static constexpr int IDC_MESSAGE = 2753;

    explicit CWarnDlg(QWidget* parent = nullptr);

    // The message and the button's caption; at each opening.
    void OnInitDialog();

    QString m_strMessage;

private:
    QPushButton* m_btnOK = nullptr;
    CTransparentStatic* m_stcMessage = nullptr;
};
