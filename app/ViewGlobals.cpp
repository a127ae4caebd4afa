#include "ViewGlobals.h"

#include "QMX540View.h"

CQMX540View* g_pView = nullptr;
std::vector<std::string> g_freeHidPaths;
int g_nLinkRetries = 0;

void ResetViewGlobals()
{
    g_pView = nullptr;
    g_freeHidPaths.clear();
    g_nLinkRetries = 0;
}
