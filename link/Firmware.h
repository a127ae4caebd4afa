// The device's firmware update from an image file. The file holds an MCU
// image, or a DSP image optionally followed by an MCU image; both go to the
// device in firmware frames (block type 9, the step code in the sub-type
// byte). Once the link is open in firmware mode the worker runs one firmware
// step per turn instead of a data cycle: it queues the next frames when the
// queue is empty, writes the head frame and waits for the device's answer,
// which the ordinary reply parser turns into progress and, for the end frame,
// into WM_FWUPDATE_DONE.
//
// Threads: the file is loaded and the completion handled on the window
// thread; the generators and the steps run on the worker. The images and the
// generator state are under g_csCommand.
#pragma once

#include "Transport.h"
#include "WindowMessage.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class CDeviceLink;
class CSendData;

// Firmware step codes: the sub-type byte of a firmware frame.
constexpr int FW_PREAMBLE = 0xFF;   // marks the pattern burst; the frame itself never goes out
constexpr int FW_START = '6';
constexpr int FW_MCU_HEADER = '7';
constexpr int FW_MCU_DATA = '8';
constexpr int FW_END = '9';         // also the lParam of WM_FWUPDATE_DONE
constexpr int FW_DSP_ERASE = ':';
constexpr int FW_DSP_DATA = ';';
constexpr int FW_DSP_END = '<';     // never generated; the device may still answer it

// The update file.
constexpr int FW_TAG_SIZE = 4;
constexpr int FW_DSP_SIZE = 0x3FFFF;
constexpr int FW_MCU_TAG_OFFSET = 0x40004;   // also the smallest file that carries a DSP image
constexpr int FW_MCU_HEADER_BYTES = 4;
// The MCU image's header frame carries its first four bytes; an image that
// ends within them has nothing to start the device's loader with.
constexpr int FW_MIN_MCU_SIZE = FW_MCU_HEADER_BYTES;
// No image of the device comes near this; a larger file is not an update file.
constexpr long long FW_MAX_FILE_SIZE = 16LL << 20;

// Data bytes per frame.
constexpr int FW_DSP_DATA_BYTES = 44;   // behind the 4-byte target address
constexpr int FW_MCU_DATA_BYTES = 48;

// Seed of the MCU checksum that the end frame carries, unless the settings
// (Device/ChecksumSeed) say otherwise.
constexpr uint8_t FW_CHECKSUM_SEED_DEFAULT = 0xA5;

// What an update file holds.
struct FirmwareFile {
    std::vector<uint8_t> dsp;   // empty when the file holds none
    std::vector<uint8_t> mcu;
    long long countedLength = 0;   // the length the progress range is counted from
};

// The images of a whole file, or nothing when it is no update file (too
// short, too large, no tag where one must be, an MCU part shorter than
// FW_MIN_MCU_SIZE). A long file without its DSP tag may carry its MCU tag
// right behind the first four bytes.
std::optional<FirmwareFile> ClassifyFirmwareFile(const std::vector<uint8_t>& bytes);
// XOR of the MCU image from its fifth byte on, starting from seed.
uint8_t McuChecksum(const std::vector<uint8_t>& mcu, uint8_t seed);
// Upper bound of the update dialog's progress bar for the file.
int FirmwareTotalSteps(const FirmwareFile& file);
uint8_t ChecksumSeedSetting();

// The file chosen in the file dialog becomes the update file. Only a ".bin"
// file (exactly that case) also makes its folder the firmware folder and
// answers true, so the caller stores the choice; any other answers false,
// the folder unchanged.
bool AcceptFirmwareFileChoice(const std::string& path, std::string& folder);

// Firmware images in Intel HEX form, read a line at a time into image
// (state in g_hexParseState, window thread). Nothing calls either.
// One record ":LLAAAATT<data>CC": data records (type 0) append their bytes
// and note their address, in mode 1 preceded by the two address bytes;
// extended linear address records (type 4) note the upper address and, in
// mode 0, append it. The record at 0x0800:8000 carries the version text
// (its first 11 bytes). False, and nothing changed, for a line that is no
// well-formed record (bad characters, length or checksum).
bool ParseHexLine(int mode, const std::string& line, std::vector<uint8_t>& image);
// The image read so far must end at the noted address 08 00 50 00 and carry
// a version text of this program's line; then asks whether to update to it.
// True only for Yes; the two refusals are shown.
bool CheckUpdateFileVersion();
constexpr uint32_t HEX_EXPECTED_ADDRESS = 0x08005000;
constexpr uint16_t HEX_VERSION_UPPER = 0x0800;
constexpr uint16_t HEX_VERSION_ADDRESS = 0x8000;

// Path of the update file (registry value Name). Window thread only.
extern std::string g_strFirmwareFile;
// Upper bound of the update dialog's bar, set when a file is loaded.
extern std::atomic<int> g_fwTotalSteps;
// Code of the head frame of the current firmware step (0 before the first
// update); the USB removal handling reads it.
extern std::atomic<int> g_nFwStepCode;

// Generator state, under g_csCommand.
extern int g_fwDspStage;      // 0 start, 1 data, 2 end frame due, 3 DSP done and MCU follows, 4 done
extern int g_fwMcuStage;      // 0 start, 1 header due, 2 data, 3 end frame due, 4 done
extern uint32_t g_fwAddress;  // target address of the next DSP data frame
extern int g_bFwPreamble;     // the pattern burst is still due
// Start of the current firmware step. Worker only.
extern std::chrono::steady_clock::time_point g_fwStepStart;
// The update file and the generator state as at program load.
void ResetFirmwareGlobals();

// The waits of the firmware steps. Tests shorten them; the program keeps these.
struct FirmwareTimings {
    using ms = std::chrono::milliseconds;
    ms usbPreamble{1000};        // pattern reports before the first frame
    ms netPreamble{4000};
    ms preamblePace{5};          // after every pattern report, over both links
    ms usbRestart{5000};         // the device leaves the bus after the start frame and comes back
    ms slice{1000};              // the unit of the per-code reply waits
    ms noFrameWait{50};          // nothing to send, or the USB device away
    ms beforeGivingUp{10};       // a device that answered, but not the step, in time
    ms unreachableWait{100};     // the network device does not count as reachable
    ms netReconnectPause{2000};  // the connection was reset or timed out
    ms netResendPause{1000};     // a send failed
    ms step{20};                 // longest single wait: every wait looks at the stop flags this often
};

class CFirmware {
public:
    // Installs its two steps as the link's firmware steps. view receives
    // WM_LINK_LOST (not owned). The link must be stopped before this goes.
    CFirmware(CDeviceLink& link, MessageTarget* view);
    ~CFirmware();
    CFirmware(const CFirmware&) = delete;
    CFirmware& operator=(const CFirmware&) = delete;

    void SetTimings(const FirmwareTimings& timings) { m_timings = timings; }

    // Reads g_strFirmwareFile and prepares a new update. A missing file or
    // one that is no update file shows "Update file error!" and returns false
    // (a missing one also clears the name). The argument is not used. Window
    // thread.
    bool LoadUpdateFile(int ignored);
    // Queues the next frames: the preamble, else the DSP part, else the MCU part.
    void QueueNextFirmwareFrames();
    // One firmware step over USB or the network. Worker thread.
    bool FirmwareStepUsb();
    bool FirmwareStepNetwork();
    // WM_FWUPDATE_DONE (lParam 57): stops the worker (stopLink), leaves
    // firmware mode, closes the link by its type (closeLink) and tells the
    // user. Window thread.
    void OnFirmwareDone(intptr_t lParam, const std::function<void()>& closeLink,
                        const std::function<void()>& stopLink);

    uint8_t GetChecksum() const { return m_nFwChecksum; }

private:
    struct HeadFrame {
        int code = 0;
        int attempt = 0;
        bool refusedBefore = false;   // the device refused the sending before this one
        std::vector<uint8_t> bytes;
    };
    enum class Link { Usb, Network };

    std::optional<HeadFrame> TakeHead();
    // The head frame with this attempt counted; nothing when there is none to
    // send now or its attempts are used up (then the update is lost).
    std::optional<HeadFrame> NextAttempt(Link link);
    bool UsbWritePart();
    bool UsbReadPart();
    bool RestartAfterStart();
    bool NetWritePart();
    bool NetReadPart();
    bool SendPreambleBurst(Link link);
    bool SendNetReports(const std::vector<uint8_t>& frame);
    // One receive of at most 16 bytes within the socket's receive time-out.
    IoResult ReceiveReply() const;
    // Closes and connects again while the module counts as reachable; else
    // the update is lost. Whether it connected.
    bool Reconnect();
    void QueueDspFrames();
    void QueueMcuFrames();
    // Under g_csCommand: the preamble leaves the queue.
    void DropPreamble();
    bool HeadRefused() const;
    // Reports the update lost and keeps the worker from further steps.
    void Fail(Link link);
    // The worker's link flag is down, an update is being cancelled or the
    // worker asked to stop: the steps' waits end.
    bool Halted(Link link) const;
    // Nothing is to be written: USB stopped, or the module no longer reachable.
    bool Stopped(Link link) const;
    // Sleeps up to wait in short steps; true when stop() came true meanwhile.
    bool WaitUnless(std::chrono::milliseconds wait, const std::function<bool()>& stop) const;
    std::chrono::milliseconds Left(std::chrono::milliseconds limit) const;

    CDeviceLink& m_link;
    MessageTarget* m_pView;
    FirmwareTimings m_timings;

    // Under g_csCommand: what is still to be sent; frames take bytes from the front.
    std::vector<uint8_t> m_dspImage;
    std::vector<uint8_t> m_mcuImage;
    uint8_t m_nFwChecksum = FW_CHECKSUM_SEED_DEFAULT;

    int m_nFwCode = 0;   // worker only: code of the head frame of the current step
};
