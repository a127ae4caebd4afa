// The device command object: the queue of outgoing frames, whose head is the
// frame in flight, and the receiver that turns the bytes a transport read into
// replies. A reply is checked, what it carries is stored into the device
// image, the preset store or the system bytes, the head frame is removed or
// rewound, and the view is told by private messages.
//
// The queue, the receiver and everything a reply writes are guarded by
// g_csCommand; every operation below takes it itself (it is recursive). The
// receiving operations post and send to the view only after releasing it, so
// they must be called without holding it.
#pragma once

#include "DataDefine.h"
#include "SendDataQueue.h"
#include "WindowMessage.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

class CHidDevice;

// Byte flags of the receiver that the serial transport watches.
constexpr int COMM_FLAG_COUNT = 14;
enum CommFlag {
    CF_FRAME_COMPLETE = 1,   // a complete frame went to the check
    CF_FRAME_BAD = 5,        // a frame failed the check
    CF_PREAMBLE_BYTE = 10,   // a 0x82 byte was seen
};
extern std::atomic<int> g_commFlags[COMM_FLAG_COUNT];
void ClearCommFlags();

// The byte the device answers the handshake read with, unless the settings
// say otherwise.
constexpr uint8_t HANDSHAKE_ANSWER_DEFAULT = 0x55;

constexpr int RX_BUFFER_SIZE = 400;
// The largest reply the protocol has is a whole output block; a frame that
// declares more is noise and is dropped.
constexpr int MAX_REPLY_PAYLOAD = OUTPUT_SIZE;

// A message for the view. The receiver collects them while it holds
// g_csCommand and delivers them once it has let go.
struct ViewNotice {
    enum class Via { Post, Send };
    Via via;
    unsigned msg;
    intptr_t wParam;
    intptr_t lParam;
};

class CKTVCommand;
// The view's command object while its link lives (not owned); nothing reads it.
extern std::atomic<CKTVCommand*> g_pKtvCommand;

class CKTVCommand {
public:
    // view: receives the reply messages (not owned; may be null, then
    // nothing is told). Reads the handshake answer from the settings (group Device).
    explicit CKTVCommand(MessageTarget* view);
    CKTVCommand(const CKTVCommand&) = delete;
    CKTVCommand& operator=(const CKTVCommand&) = delete;

    // --- The queue ---
    // Appends a frame; the queue owns it from then on. A null frame is ignored.
    void AddCommand(std::unique_ptr<CSendData> frame);
    int GetCount() const;
    // The frame in flight, or null. Valid only while the caller holds g_csCommand.
    CSendData* GetHead() const;
    // Deletes the head frame and clears the receiver's flags for the next one.
    void SendNext();
    void ClearQueue();
    // The head goes out whole again.
    void RewindHead();
    // The head frame's next 64 bytes, as CopyNextChunk puts them into the
    // output report; false when there is no head or it is all out.
    bool TakeHeadChunk(uint8_t* chunk);
    // Writes the head frame's next 64-byte chunk to the device as one report.
    // 0 when the device is not open or the write fails; 1 otherwise, also
    // when nothing is left to write (no head, or the whole frame is out).
    int WriteUsbReport(CHidDevice& hid);

    // --- Receiving, on the thread that reads the transport ---
    // Each returns 1 when a received reply was handled, else 0 (a frame the
    // bounds checks drop). Handled is an answer to the frame in flight, or a
    // data reply read and let go (passed over by the handshake gate, or of a
    // block type the program does not know): the read ends, the head stays.
    // The HID input report g_hidInReport, length bytes with the report id
    // first; its frame bytes are consumed (zeroed). With the HID read handle
    // closed or a length of 0 nothing happens and it is done.
    int OnUsbReport(int length);
    // The first length bytes of g_netRecvBuf, consumed (zeroed); at most 400 count.
    int OnNetworkData(int length);
    int OnSerialByte(uint8_t byte);
    // Back to hunting for a frame start; the partial frame is dropped.
    void ResetReceiver();

    // The network update's end: the WiFi module passes the end frame on and
    // the device restarts without answering it, so the update is done once
    // the frame is out. Shows the done text and the full bar, posts
    // WM_FWUPDATE_DONE and drops the end frame. Call without holding the lock.
    void FinishFirmwareOverNetwork();

private:
    enum class Check { Handled, Unhandled, Failed };

    // Scans the count bytes in m_rx, then lets go of the lock and delivers.
    int ScanReceived(std::unique_lock<std::recursive_mutex>& lock, int count);
    int ScanLocked(int count);
    void ReturnToHunting();
    void FeedHunting(uint8_t byte);
    Check HandleFrame();
    Check HandleDataReply();
    bool DataReplyFits() const;
    static bool IsKnownBlockType(int blockType);
    void StoreDataReply();
    void HandleSystemReply();
    void UpdateProgress();
    void UpdateFirmwareProgress(const CSendData& head);
    const uint8_t* Payload() const { return m_frame + m_nReadPos; }
    void Notify(ViewNotice::Via via, unsigned msg, intptr_t wParam, intptr_t lParam);
    void Deliver(const std::vector<ViewNotice>& notices);

    // m_frame index k holds frame byte k + 3: the start byte 0xEE comes first.
    static constexpr int PAYLOAD_START = 11;
    static constexpr int HEADER_BYTES = 11;    // 0xEE through the length field
    static constexpr int FRAME_EXTRA = 13;     // frame length from 0xEE = payload + 13

    MessageTarget* const m_pOwner;
    [[maybe_unused]] MessageTarget* m_pAuxWnd = nullptr;   // nothing uses it

    // All below but the handshake answer under g_csCommand.
    int m_nFrameLength = 0;
    uint8_t m_frame[RX_BUFFER_SIZE] = {};
    uint8_t m_rx[RX_BUFFER_SIZE] = {};
    CSendDataQueue m_queue;
    int m_nSyncCount = 0;
    int m_nCollected = 0;
    // Where the payload of the frame being applied is read from.
    int m_nReadPos = 0;
    // Fields of the last frame that passed the check.
    int m_nPayloadLength = 0;
    int m_nReplyCode = 0;
    int m_nBlockType = 0;
    int m_nPreset = 0;
    int m_nChannel = 0;
    int m_nItem = 0;
    [[maybe_unused]] int m_nReserved = 1;   // nothing uses it
    uint8_t m_xor = 0;                       // checksum of the frame being checked
    bool m_bInFrame = false;
    bool m_bFwDataPhase = false;
    [[maybe_unused]] int m_nFwReplies = 0;   // counted, read by nothing
    const uint8_t m_handshakeAnswer;         // from the settings, fixed for the object's life
    std::vector<ViewNotice> m_notices;
};
