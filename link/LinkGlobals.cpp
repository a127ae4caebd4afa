/*
 * Puts every link global back to its load state. g_csCommand is held across the whole sequence, so
 * code that takes the lock sees either none or all of the resets.
 */
#include "LinkGlobals.h"

#include "Firmware.h"
#include "FrameBuilder.h"
#include "HidDevice.h"
#include "KTVCommand.h"
#include "Net_Socket.h"
#include "SendData.h"
#include "SerialPort.h"
#include "Sync.h"
#include "TransferProgress.h"

void ResetLinkGlobals()
{
    CommandLock lock(g_csCommand);
    ResetFrameBuilderGlobals();
    ResetSendDataGlobals();
    ResetHidGlobals();
    ResetNetGlobals();
    ResetSerialGlobals();
    ClearCommFlags();
    ResetTransferProgressSinks();
    ResetFirmwareGlobals();
}
