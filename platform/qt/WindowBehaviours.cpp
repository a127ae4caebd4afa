#include "WindowBehaviours.h"

#include "MouseButtons.h"

void InstallWindowBehaviours()
{
    // Qt runs the application's filters last installed first: a behaviour
    // that must see an event before another is installed after it.
    InstallMouseButtons();
}
