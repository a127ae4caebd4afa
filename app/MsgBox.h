// The message-box service: every box of the program goes through
// AfxMessageBox and is shown as CMessageBoxDlg. Code without windows reaches
// it through the prompt hook, from any thread.
#pragma once

#include <QString>

#include <functional>

class CMessageBoxDlg;
class QWidget;

// Shows the box (text, button type, code) and returns the answer: IDOK,
// IDCANCEL, IDYES or IDNO. Without a code's caption the box shows the product
// name. Window thread only.
int AfxMessageBox(const QString& text, unsigned type = 0, int code = 0);

// The timed box of the link and the pages: owner, caption and language are
// not used; the milliseconds travel as the code (2000 a prompt, 2001 a warning).
int MsgBoxTimeout(QWidget* owner, const QString& text, const QString& caption, unsigned type, int languageId,
                  int milliseconds);

// How a prepared box is run: by default modally, until a button or its timer
// ends it. Tests put in a recorder that answers, so no box ever blocks them.
// An empty runner restores the modal run.
using MessageBoxRunner = std::function<void(CMessageBoxDlg& box)>;
void SetMessageBoxRunner(MessageBoxRunner runner);

// Installs the prompt hook of the core code: its boxes are shown on the
// window thread; a caller on another thread waits there for the answer.
// Needs the application object.
void InstallMessageBoxService();
