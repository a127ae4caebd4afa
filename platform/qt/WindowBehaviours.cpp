#include "WindowBehaviours.h"

#include "DialogFocus.h"
#include "KeyWalk.h"
#include "PopupFocus.h"
#include "WindowEnable.h"

void InstallWindowBehaviours()
{
    InstallKeyWalk();
    InstallDialogFocus();
    InstallPopupFocus();
    // Last, so that it looks at input first: a disabled window's input must
    // reach no other behaviour.
    InstallWindowEnable();
}
