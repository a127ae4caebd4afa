// The default behaviours of the framework's controls, decided once per kind
// of control for every window of the program. Each control stands on a Qt
// class; where the two behave otherwise by default, the framework's way
// holds: what Qt adds that the framework's control lacks is switched off (or
// kept, with the reason), and what the framework's control does that Qt's
// does not is built here or in the unit named.
//
// | kind (Qt class)                  | default                                            | decision, where built             |
// |----------------------------------|----------------------------------------------------|-----------------------------------|
// | edit (QLineEdit: CNumEdit,       | Qt: a middle click pastes the X primary selection  | off: a middle press, release or   |
// |   CChEnEdit, CPassWordEdit, the  |                                                    |   double click reaches no edit,   |
// |   grid's editors; QPlainTextEdit)|                                                    |   in Qt's own windows too         |
// |                                  | Qt: takes text dropped on it                       | off, as it is polished            |
// |                                  | Qt: drags its selected text out                    | off: already in Qt's line edit; a |
// |                                  |                                                    |   press in a text window's        |
// |                                  |                                                    |   selection starts a selection    |
// |                                  |                                                    |   anew, a Shift press extends it  |
// |                                  |                                                    |   from its anchor (here)          |
// |                                  | Qt: a selection made with the mouse or the keys    | off: no window of the program     |
// |                                  |   goes onto the X primary selection, so another    |   takes it, Qt's own included,    |
// |                                  |   program loses its own (also the keys an open     |   nor a read-only edit's editing  |
// |                                  |   completion list hands on to its edit)            |   keys (PrimarySelection)         |
// |                                  | Qt: a key with Alt types its character             | off: a system key reaches no      |
// |                                  |                                                    |   control; in Qt's windows no edit|
// |                                  |                                                    |   types it; AltGr types (KeyWalk) |
// |                                  | framework: Shift+F10 opens its context menu, as    | built, for every edit, Qt's       |
// |                                  |   the Menu key does (Qt's: only the Menu key)      |   windows' too (here)             |
// |                                  | Qt: its context menu (undo, redo, cut, copy,       | kept: the framework's edit has    |
// |                                  |   paste, delete, select all)                       |   the same menu; redo only takes  |
// |                                  |                                                    |   back an undo, as a second undo  |
// |                                  |                                                    |   does there                      |
// |                                  | framework: a right click on an edit without the    | built: its own focus-gain steps   |
// |                                  |   focus gives it the focus, then opens the menu    |   run, the whole text selected as |
// |                                  |   (Qt's leaves the focus where it was)             |   a first focus selects it; an    |
// |                                  |                                                    |   edit with no menu takes none    |
// |                                  |                                                    |   (here)                          |
// |                                  | framework: a disabled edit draws its text in the   | built: every edit's disabled text |
// |                                  |   system's grey, whatever colour its owner gives;  |   colour, kept through the        |
// |                                  |   the background stays the owner's (Qt's keeps the |   owner's later colours (here);   |
// |                                  |   owner's colour where it set it for every state)  |   the grey in Colors.h            |
// |                                  | Qt: undo of several steps, word-wise deletion, a   | kept: they edit only the text on  |
// |                                  |   triple click selecting the line                  |   show; a field commits as before |
// |                                  | framework: the whole text is selected when the     | built: first focus (DialogFocus), |
// |                                  |   dialog gives the edit the focus                  |   Tab, arrows (KeyWalk) and       |
// |                                  |                                                    |   mnemonics (here)                |
// | static (QLabel: CTransparent-    | Qt: reads markup in a label's text                 | off: shown as it is               |
// |   Static, CFontStatic, CHyLink;  |                                                    |   (StaticControl)                 |
// |   CSLamp; group boxes)           | framework: text from the top, wrapped at words     | built (StaticControl)             |
// |                                  | framework: a bitmap static takes its bitmap's size | built (SetStaticBitmap)           |
// |                                  | Qt: scales a picture to the screen's pixel ratio   | off: at its logical size, scaled  |
// |                                  |   pixel by pixel                                   |   smoothly (PaintStaticBitmap)    |
// |                                  | Qt: text selected in a label (Qt's message boxes   | off: no label's text is selected  |
// |                                  |   allow it) goes onto the X primary selection      |   there (PrimarySelection)        |
// |                                  | framework: without the notify style (and a group   | built: transparent to the mouse   |
// |                                  |   box) it takes no mouse: it goes to the window    |   as it is polished               |
// |                                  |   beneath                                          |                                   |
// | push, check and radio buttons    | framework: a pressed button loses its press when   | built: the press ends, no click   |
// |   (QAbstractButton)              |   it loses the focus                               |   follows                         |
// |                                  | Qt: Enter, Escape and the arrows act on buttons    | the dialog's own keys (KeyWalk)   |
// |                                  | framework: a button takes no arrows; the dialog    | built: the group marks of each    |
// |                                  |   moves to the next (Down, Right) or previous (Up, |   template (MarkGroupStart; none: |
// |                                  |   Left) control of the template's group, round at  |   the whole dialog), statics      |
// |                                  |   its ends, and checks a radio button it reaches   |   passed as for Tab (KeyWalk)     |
// | slider (CBitmapSlider)           | framework: a static of the notify style sends its  | built (BitmapSlider)              |
// |                                  |   click notice (STN_CLICKED) on a left press       |                                   |
// | numeric spin (CNumSpin arrows)   | framework: the up-down control steps on each click | built: the second press is a press|
// |                                  |   of a double click                                |   (MouseButtons)                  |
// | combo box (QComboBox)            | framework: Alt+Up and Alt+Down open and close its  | built: nothing is chosen by them  |
// |                                  |   list (Qt's Alt+Up moves the choice)              |   (KeyWalk)                       |
// |                                  | Qt: the wheel changes the choice without the focus | the same: the framework's combo   |
// |                                  |                                                    |   box steps on the wheel it gets  |
// |                                  |                                                    |   (see the wheel, below)          |
// |                                  | Qt: typed letters choose an item                   | the same in the framework's       |
// | list box (QListWidget: CListBox) | Qt: typed letters select the next item that starts | kept: the framework's list box of |
// |                                  |   with them                                        |   strings does so too             |
// | list view and header             | Qt: a click on a heading selects its column, on a  | off: a heading selects nothing    |
// |   (QTableWidget, QHeaderView)    |   row heading its row                              |                                   |
// |                                  | Qt: a double click or a key edits a cell           | off: no cell is edited in place   |
// |                                  | Qt: typed letters select a matching row            | kept: the framework's list view   |
// |                                  |                                                    |   searches typed text too         |
// | tab bar (CBaseTabCtrl)           | none: a window of its own class                    |                                   |
// | scroll bar (QScrollBar)          | Qt: a middle click jumps to the point              | off: no middle press reaches it   |
// |                                  | Qt: its context menu                               | kept: the framework's has the same|
// | menu (QMenu)                     | Qt's own window: mnemonics and the right button    | Qt's (as the framework's menus)   |
// |                                  | framework: an item no device is there for is       | built: every presets item can be  |
// |                                  |   disabled without grey; Qt's skips it for keys    |   chosen; one that needs a device |
// |                                  |   and hover                                        |   says so (ViewCommands)          |
// | dialog (QDialog), message box,   | framework: the owner is active again when it ends, | built, also for a window closed   |
// |   file dialog (QFileDialog)      |   whatever ended it; a window shown is active      |   before the window system made it|
// |                                  |                                                    |   active (WindowActivation)       |
// |                                  | framework: the template font's size is rounded     | built (Drawing: DialogFont)       |
// |                                  | file dialog: the system's title, extension and     | built (FileDialogs)               |
// |                                  |   overwrite question                               |                                   |
// |                                  | framework: its start (OnInitDialog) and first      | built: once per exec() or show of |
// |                                  |   focus run once per opening; Qt shows it again at |   a hidden window, never at the   |
// |                                  |   a restore                                        |   window system's (DialogStart)   |
// |                                  | framework: a template without a minimise box has   | built: no minimise asked for      |
// |                                  |   none; a modal window comes forward at a click on |   (SetTemplateFrame); a press on  |
// |                                  |   its blocked owner; Qt drops that click           |   a blocked window restores the   |
// |                                  |                                                    |   minimised modal (ModalForward)  |
// | main window (QMainWindow)        | framework: active when it is first shown           | built (WindowActivation)          |
// | every window's texts: buttons,   | framework: "&&" shows one "&" and makes no         | built: Qt's setters get the       |
// |   statics, group boxes, menus,   |   mnemonic, "&x" makes x a mnemonic; a window's    |   framework's text as it is (Qt   |
// |   owner-drawn controls and lists |   caption and a plain list show text literally.    |   reads "&&" and "&x" alike); an  |
// |                                  |   Qt's setters read "&" alike, but a control that  |   owner-drawn control draws with  |
// |                                  |   draws its own text shows it literally            |   kPrefixProcessing unless its    |
// |                                  |                                                    |   style says no prefix (Drawing.h)|
// | Qt's own windows (file dialogs,  | framework: the system's dialogs and edit menu      | built: Qt's translations for the  |
// |   Qt's boxes, an edit's menu)    |   speak the desktop's language; Qt's speak English |   desktop's locale, loaded at the |
// |                                  |   unless its translations are loaded               |   start (QMX540App); the program's|
// |                                  |                                                    |   language switch leaves them     |
// | every window                     | Qt: the wheel goes to the window under the         | the same: the framework gives it  |
// |                                  |   pointer, focused or not                          |   to the window under the pointer,|
// |                                  |                                                    |   whose own wheel rules expect it |
// |                                  | framework: a font notice on every set-font call    | built (FontNotice)                |
// |                                  | framework: messages posted to a window are taken   | built (KeyWalk)                   |
// |                                  |   before the next key                              |                                   |
// |                                  | framework: a key with Alt (without Ctrl) is a      | built: the windows' PreTranslate- |
// |                                  |   system key: no key-down rule, no dialog key and  |   Message see it, no control gets |
// |                                  |   no control's own key handling takes it; the      |   it but a combo box's list keys  |
// |                                  |   mnemonics and accelerators do                    |   (KeyWalk); Qt's shortcuts act   |
// |                                  | framework: a control that holds the mouse and      | built: its mode ends once, with a |
// |                                  |   loses it (a modal window or a popup opens, it is |   release where the pointer last  |
// |                                  |   hidden or disabled, the system takes it) is told |   was (a button's outside it, no  |
// |                                  |   and ends its mode; Qt tells it nothing           |   click); a hover grab is let go  |
// |                                  |                                                    |   (MouseCapture)                  |
// | print dialogs                    | framework: the application keeps the printer and   | built: one application printer    |
// |                                  |   settings chosen for the next job of the run      |   (AppPrinter)                    |
//
// Qt's own windows (file dialogs, Qt's message boxes, menus) keep Qt's
// behaviour but for the primary selection, the middle-click paste, Alt with
// a character in an edit, Shift+F10 and their owner's activation.
//
// Window thread only.
#pragma once

class QWidget;

// The dialog gives the control the focus: an edit's whole text is selected.
void SelectTextOnDialogFocus(QWidget* control);

// Installs the behaviours above that watch every window; called by
// InstallWindowBehaviours.
void InstallControlDefaults();
