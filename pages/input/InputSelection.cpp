/*
 * Holds each input choice twice, as a global the pages read and as its byte in the system arrays,
 * and writes both inside one hold of g_csCommand. Setters that may change nothing report whether
 * they wrote, so the caller can skip queuing a frame.
 */
#include "InputSelection.h"

#include "DataDefine.h"
#include "InputRoute.h"
#include "KTV_Data.h"
#include "Sync.h"

void StoreInputKind(int kind)
{
    CommandLock lock(g_csCommand);
    g_curInput = kind;
    g_sysInput[SYS_INPUT_SOURCE] = static_cast<uint8_t>(kind);
}

void StoreInputMode(int mode)
{
    CommandLock lock(g_csCommand);
    g_inputMode = mode;
    g_sysInput[SYS_INPUT_MODE] = static_cast<uint8_t>(mode);
}

int KindForMode(int kind, int mode)
{
    constexpr int kAux1 = 3;
    constexpr int kLastKind = 6;
    // Mode 1 lacks AUX3, mode 2 AUX2 and AUX3; kind 6 goes with them. Any
    // other kind stays, even one no button offers.
    const int firstLacking = mode == 1 ? 5 : mode == 2 ? 4 : kLastKind + 1;
    // Example: mode 1 gives firstLacking 5, so kinds 5 and 6 return 3 (AUX1) and kind 4 stays.
    // Mode 0, or any other mode, gives 7, so every kind stays.
    return kind >= firstLacking && kind <= kLastKind ? kAux1 : kind;
}

bool CheckRouteVariant()
{
    CommandLock lock(g_csCommand);
    // The row for the current mode and kind is chosen first, and the stored variant is then
    // checked against that row.
    g_inputRouteTables.Select(g_inputMode, g_curInput);
    if (IsRouteChoosable(g_inputRouteTables.m_nVariant))
        return true;
    g_inputRouteTables.m_nVariant = ROUTE_VARIANT_OFF;
    g_sysMisc[SYS_MISC_ROUTE_VARIANT] = ROUTE_BYTE_NONE;
    return false;
}

int RouteVariant()
{
    CommandLock lock(g_csCommand);
    return g_inputRouteTables.m_nVariant;
}

bool IsRouteChoosable(int v)
{
    CommandLock lock(g_csCommand);
    return v >= 0 && v < ROUTE_FLAGS && g_inputRouteTables.m_currentRow[v] != 0;
}

bool StoreRouteVariant(int v)
{
    CommandLock lock(g_csCommand);
    if (v == g_inputRouteTables.m_nVariant)
        return false;
    g_inputRouteTables.m_nVariant = v;
    // Off, or any value above it, is written as the none byte: v = 6 stores 255, while v = 2
    // stores 2.
    g_sysMisc[SYS_MISC_ROUTE_VARIANT] = v >= ROUTE_VARIANT_OFF ? ROUTE_BYTE_NONE : static_cast<uint8_t>(v);
    return true;
}

int Way()
{
    CommandLock lock(g_csCommand);
    return g_sysMisc[SYS_MISC_WAY];
}

bool StoreWay(int way)
{
    CommandLock lock(g_csCommand);
    if (g_sysMisc[SYS_MISC_WAY] == way)
        return false;
    g_sysMisc[SYS_MISC_WAY] = static_cast<uint8_t>(way);
    return true;
}

bool IsInputFlagSet()
{
    CommandLock lock(g_csCommand);
    return g_sysMaster[SYS_MASTER_MUTE_ALL] != 0;
}

bool ClearInputFlag()
{
    CommandLock lock(g_csCommand);
    if (g_sysMaster[SYS_MASTER_MUTE_ALL] == 0)
        return false;
    g_sysMaster[SYS_MASTER_MUTE_ALL] = 0;
    return true;
}

int InputOptions()
{
    CommandLock lock(g_csCommand);
    return g_sysMisc[SYS_MISC_OPTIONS];
}
