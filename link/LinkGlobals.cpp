#include "LinkGlobals.h"

#include "Firmware.h"
#include "FrameBuilder.h"
#include "HidDevice.h"
#include "KTVCommand.h"
#include "Net_Socket.h"
#include "SendData.h"
#include "Sync.h"
#include "TransferProgress.h"

#include <cstring>

void ResetLinkGlobals()
{
    CommandLock lock(g_csCommand);
    g_pLastBuiltFrame = nullptr;
    std::memset(g_hidOutReport, 0, sizeof g_hidOutReport);
    std::memset(g_hidInReport, 0, sizeof g_hidInReport);
    g_hidPaths.clear();
    g_strHidPath.clear();
    std::memset(g_netRecvBuf, 0, sizeof g_netRecvBuf);
    ResetDeviceAddress();
    ClearCommFlags();

    g_pTransferProgress = nullptr;
    g_pUpdateProgress = nullptr;
    g_pUpdateStatus = nullptr;

    g_strFirmwareFile.clear();
    g_fwTotalSteps = 0;
    g_nFwStepCode = 0;
    g_fwDspStage = 0;
    g_fwMcuStage = 0;
    g_fwAddress = 0;
    g_bFwPreamble = 0;
    g_fwStepStart = {};
}
