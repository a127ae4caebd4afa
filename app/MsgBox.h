// The message-box service: every box of the program goes through
// AfxMessageBox and is shown as CMessageBoxDlg. Code without windows reaches
// it through the prompt hook, from any thread. Beside it stands CMsgBox, the
// view's hidden window that can close a box by pressing Enter.
#pragma once

#include <QBasicTimer>
#include <QString>
#include <QWidget>

#include <functional>

class CMessageBoxDlg;

// Shows the box (text, button type, code) and returns the answer: IDOK,
// IDCANCEL, IDYES or IDNO. Without a code's caption the box shows the product
// name. Window thread only.
int AfxMessageBox(const QString& text, unsigned type = 0, int code = 0);
// The string-id form: the box of string stringId; with helpId left at -1 the
// string id is the code. The program keeps its texts where it shows them, so
// no id names a string here and the box is empty.
int AfxMessageBox(unsigned stringId, unsigned type, int helpId = -1);
// A box with a caption of its own, which a code of 0 keeps (the Help command's).
int CaptionedMessageBox(const QString& text, unsigned type, const QString& caption, int code);

// The timed box of the link and the pages: owner, caption and language are
// not used; the milliseconds travel as the code (2000 a prompt, 2001 a warning).
int MsgBoxTimeout(QWidget* owner, const QString& text, const QString& caption, unsigned type, int languageId,
                  int milliseconds);

// How a prepared box is run: by default modally, until a button or its timer
// ends it. Tests put in a recorder that answers, so no box ever blocks them.
// An empty runner restores the modal run.
using MessageBoxRunner = std::function<void(CMessageBoxDlg& box)>;
void SetMessageBoxRunner(MessageBoxRunner runner);

// Installs the prompt hook of the core code and its error box (the serial
// port's failed calls, in the system's own critical box): both are shown on
// the window thread; a caller on another thread waits there for the answer.
// Needs the application object.
void InstallMessageBoxService();

// A hidden child of the view. ShowAutoClose shows a plain box and presses
// Enter for it a second later; the view creates the window at start-up but
// nothing shows a box through it. Window thread only.
class CMsgBox : public QWidget {
    Q_OBJECT
public:
    static constexpr int IDC_MSGBOX = 1000;
    static constexpr int kAutoCloseMs = 1000;

    CMsgBox();
    explicit CMsgBox(QWidget* parent);   // created at once

    // Makes the hidden, empty window under parent; later calls do nothing.
    void CreateOnce(QWidget* parent);
    bool IsCreated() const { return m_bCreated != 0; }

    // Shows text in an OK box (the product name as caption) that closes
    // itself after kAutoCloseMs as if Enter had been pressed.
    void ShowAutoClose(const QString& text);

    // An Enter key press and release to whatever has the focus.
    static void PressEnter();

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    QString m_strText;   // kept empty: nothing reads it
    int m_bCreated = 0;
    QBasicTimer m_autoCloseTimer;
};
