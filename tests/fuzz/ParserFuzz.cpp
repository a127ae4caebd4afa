// The reply scanner and parser fed arbitrary bytes, as each transport hands
// them over: network receives of any size, 65-byte HID reports, single serial
// bytes. The first two input bytes choose the transport, the frame waiting at
// the head of the queue and the flags the parser looks at, so replies meet
// every kind of head. Whatever arrives, nothing may be read or written out of
// bounds.
#include "DataDefine.h"
#include "FrameBuilder.h"
#include "HidDevice.h"
#include "KTVCommand.h"
#include "LinkFlags.h"
#include "Net_Socket.h"
#include "Sync.h"
#include "TransferProgress.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

struct NullView : MessageTarget {
    void Post(unsigned, intptr_t, intptr_t) override {}
    intptr_t Send(unsigned, intptr_t, intptr_t) override { return 0; }
};

struct Bar : TransferProgressSink, UpdateProgressSink {
    int pos = 0;
    void SetPos(int p) override { pos = p; }
    int GetPos() override { return pos; }
    int GetUpper() override { return 100; }
};

struct Tip : UpdateStatusSink {
    void SetText(const std::string&) override {}
};

// The HID read handle, open, so that reports reach the parser.
struct ReadHandle : HidPort {
    int Write(const uint8_t*, size_t) override { return -1; }
    int ReadTimeout(uint8_t*, size_t, int) override { return 0; }
    std::string Error() override { return {}; }
};

NullView g_view;
Bar g_bar;
Tip g_tip;
ReadHandle g_readHandle;
CKTVCommand* g_command = nullptr;

// Firmware step codes of the update, and one the parser does not know.
constexpr int kFirmwareCodes[] = {'6', '7', '8', '9', ':', ';', '<', 0xFF};

std::unique_ptr<CSendData> HeadFrame(uint8_t choice)
{
    CommandLock lock(g_csCommand);
    switch (choice & 3) {
    case 0:
        return nullptr;
    case 1:
        return BuildRequestedFrame(FrameRequest::Status());
    case 2: {
        std::unique_ptr<CSendData> frame = BuildSystemFrame(SYS_WIFI_RESET, 0);
        frame->SetLongWait(true);
        return frame;
    }
    default: {
        std::unique_ptr<CSendData> frame = BuildBlockReadFrame((choice >> 5) % (PRESET_COUNT + 1), BLOCK_OUTPUT, 11, true, true);
        frame->SetProgress(1 + (choice >> 2 & 7));
        frame->SetEndOfRead(choice & 0x10);
        frame->SetEndOfWrite(choice & 0x20);
        frame->SetDoneMark(choice & 0x40 ? 1 : 0);
        if (choice & 0x80)
            frame->SetFirmwareCode(kFirmwareCodes[choice >> 2 & 7]);
        return frame;
    }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The command object reads its settings; keep them away from the user's.
    const std::string dir = (std::filesystem::temp_directory_path() / "rvt-fuzz").string();
    setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
    ClearProgramState();
    InitData();
    static CKTVCommand command(&g_view);
    g_command = &command;
    g_pNotifyView = &g_view;
    g_pTransferProgress = &g_bar;
    g_pUpdateProgress = &g_bar;
    g_pUpdateStatus = &g_tip;
    g_hHidRead = &g_readHandle;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const uint8_t transport = data[0];
    const uint8_t setup = data[1];
    data += 2;
    size -= 2;

    g_command->ClearQueue();
    ClearCommFlags();
    g_statusFlags[SF_HANDSHAKE_PENDING] = setup & 1;
    g_statusFlags[SF_FW_HAS_MCU] = setup >> 1 & 1;
    g_bLinkPaused = setup >> 2 & 1;
    g_command->AddCommand(HeadFrame(setup >> 3 | (transport & 0xE0)));

    switch (transport % 3) {
    case 0: {
        // Network receives of one size, up to the receive buffer's 400 bytes.
        const size_t chunk = 1 + transport % NET_RECV_BUFFER_SIZE;
        for (size_t at = 0; at < size; at += chunk) {
            const size_t n = std::min(chunk, size - at);
            std::memcpy(g_netRecvBuf, data + at, n);
            g_command->OnNetworkData(static_cast<int>(n));
        }
        break;
    }
    case 1: {
        // HID input reports: report id, then 64 bytes.
        for (size_t at = 0; at < size; at += HID_CHUNK_SIZE) {
            std::memset(g_hidInReport, 0, sizeof g_hidInReport);
            std::memcpy(g_hidInReport + 1, data + at, std::min<size_t>(HID_CHUNK_SIZE, size - at));
            g_command->OnUsbReport(HID_REPORT_SIZE);
        }
        break;
    }
    default:
        for (size_t i = 0; i < size; ++i)
            g_command->OnSerialByte(data[i]);
        break;
    }
    return 0;
}
