// The data log window: what was sent to the device on the left, what came
// back on the right, and a Clear button. The view keeps it hidden.
#pragma once

#include <QDialog>
#include <QString>

class QPlainTextEdit;

class CLockDataDlg : public QDialog {
public:
    static constexpr int IDC_EDIT_SENT = 1221;
    static constexpr int IDC_EDIT_RECEIVED = 1024;
    static constexpr int IDC_CLEAR = 1222;
    static constexpr int IDC_EDIT_SMALL1 = 1884;
    static constexpr int IDC_EDIT_SMALL2 = 1885;

    explicit CLockDataDlg(QWidget* parent);

    void OnClear();
    void ShowLog();
    // withTime = 1: followed by " (", the elapsed-time text and ")";
    // newLine = 1: then by a line break. The edit scrolls to its last line.
    void AppendSent(const QString& text, int withTime, int newLine);
    void AppendReceived(const QString& text, int withTime, int newLine);

    QPlainTextEdit* SentEdit() const { return m_editSent; }
    QPlainTextEdit* ReceivedEdit() const { return m_editReceived; }

private:
    static void Append(QPlainTextEdit* edit, const QString& text, int withTime, int newLine);

    QPlainTextEdit* m_editSent = nullptr;
    QPlainTextEdit* m_editReceived = nullptr;
};
