#include "WindowBehaviours.h"

#include "ControlDefaults.h"
#include "DialogFocus.h"
#include "KeyWalk.h"
#include "ModalForward.h"
#include "MouseButtons.h"
#include "MouseCapture.h"
#include "PopupFocus.h"
#include "PrimarySelection.h"
#include "WindowActivation.h"
#include "WindowEnable.h"
#include "WindowOwner.h"

void InstallWindowBehaviours()
{
    // Qt runs the application's filters last installed first: a behaviour
    // that must see an event before another is installed after it.
    // First of all: it takes as the mouse's holder only a control that a
    // press reached, and the release it hands a control that lost the mouse
    // passes every other behaviour as a real one does.
    InstallMouseCapture();
    // Next, so that it sees only what the others let through: no focus
    // change held back for a popup, no input of a disabled window.
    InstallControlDefaults();
    InstallWindowActivation();
    InstallWindowOwner();
    InstallKeyWalk();
    InstallDialogFocus();
    InstallPopupFocus();
    InstallMouseButtons();
    InstallModalForward();
    // After those, so that it looks at input before them: a disabled
    // window's input must reach no other behaviour.
    InstallWindowEnable();
    // Last: it looks at an edit's input before even that, only to deliver it
    // again, once, to all of the above with the edit's selection held aside.
    InstallPrimarySelection();
}
