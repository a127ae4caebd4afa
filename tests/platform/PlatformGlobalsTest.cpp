/*
 * Checks that ResetPlatformGlobals returns each platform global and hook to its load-time state.
 * Each case changes one global and confirms the change is visible, then resets and checks again. A
 * second test checks that the USB and network transfer resets each clear only their own state,
 * while ResetTransferState clears both.
 */
#include "Language.h"
#include "LinkFlags.h"
#include "PlatformGlobals.h"
#include "Prompt.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

struct GlobalCase {
    const char* name;
    std::function<void()> change;
    std::function<bool()> atLoadState;
};

TEST(PlatformGlobals, ResetPutsBackEveryGlobalOfThePlatform)
{
    // Static, so the capture-less lambdas below can set and read it.
    static bool boxShown = false;
    const GlobalCase cases[] = {
        {"language", [] { g_bChinese = 1; }, [] { return g_bChinese == 0; }},
        {"prompt hook", [] { InstallPrompt([](const std::string&, int, int) { return IDCANCEL; }); },
         [] { return ShowPrompt("", MB_OK, PROMPT_CAPTION_EN) == IDOK; }},
        {"error box hook", [] { InstallErrorBox([](const std::string&, const std::string&) { boxShown = true; }); },
         [] {
             boxShown = false;
             ShowErrorBox("", "");
             return !boxShown;
         }},
        {"link type", [] { g_linkType = LinkType::Serial; }, [] { return g_linkType == LinkType::None; }},
        {"transfer active", [] { g_bTransferActive = 1; }, [] { return g_bTransferActive == 0; }},
        {"status flag", [] { g_statusFlags[SF_FIRMWARE_MODE] = 1; }, [] { return g_statusFlags[SF_FIRMWARE_MODE] == 0; }},
        {"network link", [] { g_netLinkOpen = 1; g_netTransferState[1] = 2; },
         [] { return g_netLinkOpen == 0 && g_netTransferState[1] == 0; }},
        {"USB transfer", [] { g_usbTransferState[2] = 5; }, [] { return g_usbTransferState[2] == 0; }},
        {"HEX reader", [] { g_hexParseState.address = 0x8000; g_hexParseState.record[10] = 7; },
         [] { return g_hexParseState.address == 0 && g_hexParseState.record[10] == 0; }},
    };
    for (const GlobalCase& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        // Fails if the change did not take, so that passing after the reset proves the reset did
        // the work.
        ASSERT_FALSE(c.atLoadState());
        ResetPlatformGlobals();
        EXPECT_TRUE(c.atLoadState());
    }
}

TEST(PlatformGlobals, TransferStateResetsClearOnlyTheirOwnTransport)
{
    // Every cell of both transports, and the link flag, are set before each reset, so that any
    // cell left at 1 shows which transport a reset skipped.
    auto setAll = [] {
        for (auto& s : g_usbTransferState)
            s = 1;
        for (auto& s : g_netTransferState)
            s = 1;
        g_netLinkOpen = 1;
    };
    setAll();
    ResetUsbTransferState();
    for (auto& s : g_usbTransferState)
        EXPECT_EQ(s, 0);
    // The network link flag belongs to the network side, so the USB reset leaves it open.
    EXPECT_EQ(g_netLinkOpen, 1);
    EXPECT_EQ(g_netTransferState[1], 1);

    setAll();
    ResetNetTransferState();
    EXPECT_EQ(g_netLinkOpen, 0);
    for (auto& s : g_netTransferState)
        EXPECT_EQ(s, 0);
    EXPECT_EQ(g_usbTransferState[2], 1);

    // Runs after the network reset left USB state at 1, so it shows the combined reset clears USB
    // too.
    ResetTransferState();
    EXPECT_EQ(g_usbTransferState[2], 0);
}

} // namespace
