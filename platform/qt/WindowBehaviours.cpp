#include "WindowBehaviours.h"

#include "DialogFocus.h"
#include "KeyWalk.h"
#include "MouseButtons.h"
#include "PopupFocus.h"
#include "WindowEnable.h"

void InstallWindowBehaviours()
{
    // Qt runs the application's filters last installed first: a behaviour
    // that must see an event before another is installed after it.
    InstallKeyWalk();
    InstallDialogFocus();
    InstallPopupFocus();
    InstallMouseButtons();
    // Last, so that it looks at input first: a disabled window's input must
    // reach no other behaviour.
    InstallWindowEnable();
}
