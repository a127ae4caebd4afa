// The program's one message box: a fixed-size modal dialog with OK, OK and
// Cancel, Yes and No, or a single Quit button. The code chooses the caption
// and, when positive, the milliseconds after which the box closes itself.
#pragma once

#include <QBasicTimer>
#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;

class CMessageBoxDlg : public QDialog {
public:
    static constexpr int IDC_TEXT = 1001;

    CMessageBoxDlg(const QString& text, unsigned type, const QString& caption, int code, QWidget* parent = nullptr);
    explicit CMessageBoxDlg(QWidget* parent);

    // The caption argument is not used: the box shows the product name unless
    // the code chooses a caption.
    void SetMessage(const QString& text, unsigned type, const QString& caption, int code);

    // Runs the box; IDOK when it ended by the OK path (also when it closed
    // itself), IDCANCEL otherwise. The answer is Result().
    int DoModal();
    int Result() const { return m_nResult; }

    // OK button or Enter; Cancel button, Esc or the close box.
    void accept() override;
    void reject() override;

    // A box of one button shows it centred; each moves the button sideways only.
    void CenterOkButton();
    void CenterCancelButton();
    // The answer of a box that closed itself: what Cancel, Esc or the close box gives.
    void SetTimeoutResult();

protected:
    void hideEvent(QHideEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    void BuildControls();
    void InitDialog(const QString& text, unsigned type, const QString& caption, int code);
    // The self-closing time starts at each opening.
    void StartCloseTimer();
    void SetButtonTexts();
    void ArrangeButtons();
    void CenterButton(QPushButton* button);
    bool HasIconBits() const;

    QPushButton* m_btnCancel = nullptr;
    QPushButton* m_btnOK = nullptr;
    QLabel* m_stcText = nullptr;
    unsigned m_nType = 0;
    int m_nTimeout = 0;
    int m_nResult = 0;
    QBasicTimer m_closeTimer;
};

// The message-box source's spare function: nothing calls it; always 0.
int MessageBoxSpare();
