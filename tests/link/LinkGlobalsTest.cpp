/*
 * Checks that ResetLinkGlobals returns each link-wide global to its load-time value. Each case
 * pairs a mutation with a predicate that recognises the load state. The loop first asserts that
 * the predicate fails after the mutation, so a case whose change leaves the defaults untouched
 * cannot pass. It then resets and expects the predicate to hold again. The cases share the same
 * globals, so each one starts from the state the previous reset left.
 */
#include "Firmware.h"
#include "FrameBuilder.h"
#include "HidDevice.h"
#include "KTVCommand.h"
#include "LinkGlobals.h"
#include "Net_Socket.h"
#include "SendData.h"
#include "TransferProgress.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// One global or group of related globals: change writes non-default values, and atLoadState is
// true only when every one of them is back at its default.
struct GlobalCase {
    const char* name;
    std::function<void()> change;
    std::function<bool()> atLoadState;
};

struct NoBar : TransferProgressSink {
    void SetPos(int) override {}
};

TEST(LinkGlobals, ResetPutsBackEveryGlobalOfTheLink)
{
    // These are static so the addresses stored into the globals never dangle, whatever the reset
    // does with them.
    static NoBar bar;
    static CSendData frame;
    const GlobalCase cases[] = {
        {"last-built frame", [] { g_pLastBuiltFrame = &frame; }, [] { return g_pLastBuiltFrame == nullptr; }},
        {"HID reports", [] { g_hidOutReport[64] = 1; g_hidInReport[3] = 2; },
         [] { return g_hidOutReport[64] == 0 && g_hidInReport[3] == 0; }},
        {"HID paths", [] { g_hidPaths = {"/dev/hidraw3"}; g_strHidPath = "/dev/hidraw3"; },
         [] { return g_hidPaths.empty() && g_strHidPath.empty(); }},
        {"network receive buffer", [] { g_netRecvBuf[399] = 9; }, [] { return g_netRecvBuf[399] == 0; }},
        {"module address", [] { SetDeviceAddress("127.0.0.1", 5000); },
         [] { return GetDeviceIp() == DEFAULT_DEVICE_IP && g_nDevicePort == DEFAULT_DEVICE_PORT; }},
        {"receiver flags", [] { g_commFlags[CF_FRAME_BAD] = 1; }, [] { return g_commFlags[CF_FRAME_BAD] == 0; }},
        {"progress sink", [] { g_pTransferProgress = &bar; }, [] { return g_pTransferProgress == nullptr; }},
        {"firmware file", [] { g_strFirmwareFile = "/images/update.bin"; g_fwTotalSteps = 40; },
         [] { return g_strFirmwareFile.empty() && g_fwTotalSteps == 0; }},
        {"firmware steps", [] { g_nFwStepCode = '7'; g_fwDspStage = 2; g_fwMcuStage = 3; g_fwAddress = 0x400; g_bFwPreamble = 1; },
         [] { return g_nFwStepCode == 0 && g_fwDspStage == 0 && g_fwMcuStage == 0 && g_fwAddress == 0 && g_bFwPreamble == 0; }},
    };
    for (const GlobalCase& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        ASSERT_FALSE(c.atLoadState());
        ResetLinkGlobals();
        EXPECT_TRUE(c.atLoadState());
    }
}

} // namespace
