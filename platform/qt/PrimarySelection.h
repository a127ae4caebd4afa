// The framework's controls never hold the X primary selection, so no window
// of the program takes it from another program: neither the program's edits
// nor those of Qt's own windows (the file dialogs).
//
// Qt puts an edit's selection there as it ends some input:
// - a left release after a click that selected (a numeric field's first
//   click selects its whole text), a double or triple click or a drag;
// - a double click on a text window, which selects the word;
// - a key that selects (Shift with a move, select all), copies or undoes: a
//   line edit copies after any key it handles, and these are the ones that
//   leave a selection; in a read-only one, also those that would change a
//   writable one's text, as they change nothing. Keys a completion list
//   hands to its edit count as the edit's own.
// Such input is delivered with the edit's selection held aside at the moment
// Qt would copy it, from the start where the input does not use it (a
// release, an undo), else from the moment the input makes it (Qt tells of a
// new selection, or of a copy to the clipboard, before it copies), and put
// back at once. The edit ends as Qt leaves it: its selection, caret and
// text; nothing sees the holding (the edit's signals are held meanwhile,
// nothing is painted in between). Whatever still reaches the primary
// selection another way is taken back at once.
//
// A label's text (Qt's message boxes let it be selected) is not selected:
// Qt tells of no selection it makes there.
//
// A middle click pastes nothing either (ControlDefaults.h).
//
// Window thread only.
#pragma once

// The application-wide filter; called by InstallWindowBehaviours, after the
// others, so that it sees input first: it delivers it again, once, through
// all of them.
void InstallPrimarySelection();
