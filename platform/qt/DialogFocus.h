// A dialog's first focus as the original framework gives it. At each
// opening of a dialog window (its first show; each modal run; each show the
// program makes of a dialog with a start, DialogStart.h; never a show the
// window system makes), right after its initialisation, the
// focus goes to the first tab stop of its template: the first visible,
// enabled control with a tab stop, in template order (the order in which
// the dialog makes its controls). A dialog whose initialisation puts the
// focus somewhere itself (the framework's OnInitDialog that returns FALSE
// after a SetFocus) says so with SetInitialFocus, and that control has it.
//
// Nothing else of the set-up counts: a scroll or a layout that gave a
// control the focus meanwhile, Qt's rule that gives the default push button
// the focus when a dialog shows, and the focus-in Qt sends then to a control
// that does not have the focus.
//
// | kind of window                                 | first focus                                     |
// |------------------------------------------------|-------------------------------------------------|
// | top-level dialog of a template (SetUpDialog,   | its first tab stop, or SetInitialFocus's control;|
// |   MarkTemplateDialog)                           | with neither, the dialog itself                 |
// | form view of a frame (SetActiveView)           | its first tab stop, else the view itself        |
// | child window of a template (page, panel, strip)| none: it is no dialog window of its own         |
// | Qt's own dialogs (file dialogs)                | Qt's                                             |
// | a modeless dialog shown again (the data log)   | none: it keeps the focus it had                  |
//
// Window thread only.
#pragma once

class QWidget;

// The window is a dialog built from a template; SetUpDialog marks its
// dialogs, a dialog that sets itself up otherwise calls this.
void MarkTemplateDialog(QWidget* dialog);

// The dialog's initialisation gives control the focus and keeps it there.
void SetInitialFocus(QWidget* control);

// The view becomes its frame's active view, as when a frame opens a view:
// the view takes the focus, and a form view hands it on to its first tab
// stop (or keeps it itself when it has none). In a window not yet shown this
// happens at the window's first showing, where the framework activates it.
void SetActiveView(QWidget* view);

// The application-wide filter; called by InstallWindowBehaviours.
void InstallDialogFocus();
