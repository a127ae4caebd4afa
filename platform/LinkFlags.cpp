/*
 * Defines the shared link flags, all starting at 0 and LinkType::None, and the resets that return
 * them there; ClearLinkFlags covers every one, the narrower resets one transport's state.
 */
#include "LinkFlags.h"

std::atomic<int> g_bLinkRunning{0};
std::atomic<int> g_bLinkPaused{0};
std::atomic<int> g_bDeviceFault{0};
std::atomic<int> g_bUpdateDone{0};
std::atomic<int> g_netLinkOpen{0};
std::atomic<LinkType> g_linkType{LinkType::None};
std::atomic<int> g_bTransferActive{0};
std::atomic<int> g_statusFlags[STATUS_FLAG_COUNT];
std::atomic<int> g_usbTransferState[3];
std::atomic<int> g_netTransferState[2];
HexParseState g_hexParseState;

void ResetTransferState()
{
    ResetUsbTransferState();
    ResetNetTransferState();
}

void ResetUsbTransferState()
{
    for (auto& state : g_usbTransferState)
        state = 0;
}

void ResetNetTransferState()
{
    g_netLinkOpen = 0;
    for (auto& state : g_netTransferState)
        state = 0;
}

void ResetHexParseState()
{
    // Value-initialising zeroes the address, both counts and every record byte.
    g_hexParseState = HexParseState{};
}

void ClearLinkFlags()
{
    // Pointers are listed because atomics cannot be copied into an initializer list.
    for (std::atomic<int>* f : {&g_bLinkRunning, &g_bLinkPaused, &g_bDeviceFault, &g_bUpdateDone,
                                &g_netLinkOpen, &g_bTransferActive})
        f->store(0);
    g_linkType = LinkType::None;
    for (auto& f : g_statusFlags)
        f.store(0);
    for (auto& f : g_usbTransferState)
        f.store(0);
    for (auto& f : g_netTransferState)
        f.store(0);
    ResetHexParseState();
}
