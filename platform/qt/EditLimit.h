// An edit control's text limit (LimitText) as the framework's edit keeps it.
// The program is a multi-byte one, so the limit counts the bytes the text
// takes in its code page, GBK: one for an ASCII character, two for a Chinese
// one.
// - What the user puts in (a typed key, a paste, a drop, an input method's
//   commit) is cut to what still fits after the selection it replaces has
//   gone, whole characters only; an input of which nothing fits changes
//   nothing. A paste so cut is still one step of the edit's undo.
// - What the program puts in (SetWindowText, here setText) is shown whole,
//   however long; the user may then delete from it but not make it longer.
// - Deleting is never limited.
// A validator the edit already has (a character filter) still decides first.
//
// Window thread only.
#pragma once

#include <QString>

class QLineEdit;

// Sets the edit's limit; a later call changes it.
void LimitText(QLineEdit* edit, int limit);

// The limit in force, 0 when none was set.
int TextLimit(const QLineEdit* edit);

// The length a limit counts: the text's bytes in GBK.
int LimitedLength(const QString& text);
