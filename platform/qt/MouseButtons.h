// Mouse buttons reach the program's windows the way the original framework
// sent them, not the way Qt does.
//
// A press is first looked at by the PreTranslateMessage of each window on
// the way out from its target (innermost first, as for keys, KeyWalk.h); the
// first that takes it ends it there.
//
// Focus on a press: a press gives a window the focus only where that kind of
// window takes it, and only for that button. The framework's own push, check
// and radio buttons, edits, list boxes, list views and combo boxes take it
// on their left press; a static or a window of the program's own class takes
// it only where its own press handler sets it. Qt's click focus focuses on
// any button's press before any filter sees the press, so it is taken off
// every widget of the program's windows as the widget is polished or shown,
// and the focus is given here in its place.
//
// Double clicks: the second press of a double click reaches each kind of
// window as the framework delivers it to that kind. A window whose class asks
// for double clicks gets a double-click message (its handler's, or nothing
// when it has none); every window class of the program asks for them, so the
// table below is mostly about what each kind does with it:
//
//   kind               | focus on a press           | second press of a double click
//   -------------------+----------------------------+---------------------------------------------
//   PushButton         | its left press             | a press: a plain push button or check box
//                      |                            | is clicked again
//   NotifyingButton    | its left press, not the    | BN_DOUBLECLICKED to its parent; no press
//                      | second of a double click   |
//   Control            | its left press             | its double-click handler
//   HandlesDoubleClick | what its own handler takes | its double-click handler
//   NotifyingStatic    | what its own handler takes | STN_DBLCLK to its parent; no press
//   Static             | none                       | goes on to the window beneath
//   Window             | what its own handler takes | nothing: it has no double-click handler
//   SingleClickWindow  | what its own handler takes | a press: its class asks for no double clicks
//
// The program's windows by kind:
//   PushButton         QPushButton, QCheckBox; a bitmap button drawn as the
//                      system check box; CxSkinButton (it takes the double
//                      click as a second press)
//   NotifyingButton    every owner-drawn button (CBitButton, CXPButton,
//                      CBtnPng, CComBoxBtn, CDropBtn, CShow_Link), every
//                      radio button (CButtonRadio of the radio style)
//   Control            QLineEdit, CChEnEdit, CPassWordEdit, the grid's in-place
//                      editors; the list views and list boxes (CListCtrlCl,
//                      CColorListCtrl, CDropListBox, QTableWidget); combo boxes
//   HandlesDoubleClick CNumEdit (its press and double click are its own),
//                      CSpinBtn (one step), CGridCtrl, CJodeListCtrl (keeps
//                      both from the list), Adv_ComBox (its press is its own,
//                      its double click the combo box's), the list header
//   NotifyingStatic    CBitmapSlider, CFontStatic, CMuteStatic, CHyLink, the
//                      response graph CFStatic, the limiter curve
//   Static             QLabel, CTransparentStatic, CSLamp, CSxGroupBox, the
//                      progress bar
//   Window             dialogs, pages, strips, panels, the view and the frames
//   SingleClickWindow  the drop list's popup window, scroll bars, the arrows
//                      of CNumSpin (each click of a double click steps)
//
// A widget that is not marked takes its kind from its Qt class: a push button
// or check box of Qt's is a PushButton, a radio button or a button that draws
// itself a NotifyingButton, an edit, item view or combo box a Control, a
// header HandlesDoubleClick, a label, group box or progress bar a Static, a
// slider or scroll bar a SingleClickWindow, anything else a Window. A scroll
// area's viewport stands for its scroll area.
//
// A press outside a popup closes it. Qt's popups keep Qt's behaviour (on X11
// the press acts nowhere). A popup of the program's that closes on the loss
// of its focus (PopupFocus.h) hands the press on: it closes, since the press
// takes its focus, and the press then reaches the window under the pointer
// as above; a press on the popup's own button only closes it. The second
// press of a double click that is no press for the window under it (a
// notice, or nothing) moves no focus: the popup stays open and the window
// hears of the double click as its kind does.
//
// Qt's own windows (file dialogs, Qt's message boxes, menus, popups of Qt's
// widgets) take no part: they keep Qt's behaviour.
//
// Window thread only.
#pragma once

class QMouseEvent;
class QWidget;

enum class MouseKind {
    Inferred,   // from the Qt class, as above
    PushButton,
    NotifyingButton,
    Control,
    HandlesDoubleClick,
    NotifyingStatic,
    Static,
    Window,
    SingleClickWindow,
};

// The kind of a window of one of the program's classes, where its Qt class
// does not tell it.
void SetMouseKind(QWidget* window, MouseKind kind);
// The kind the mouse buttons treat the window as.
MouseKind MouseKindOf(const QWidget* window);

// A window with a PreTranslateMessage of its own for mouse button messages:
// it sees a press of any button and a double click bound for itself or one of
// its children before they reach it and before the focus moves.
class MousePreTranslator {
public:
    // true: the message is taken; its target does not see it.
    virtual bool PreTranslateMouse(QWidget* target, QMouseEvent* event) = 0;

protected:
    ~MousePreTranslator() = default;
};

// Installs the behaviour for every window; called by InstallWindowBehaviours.
void InstallMouseButtons();
