#include "WindowBehaviours.h"

void InstallWindowBehaviours()
{
}
