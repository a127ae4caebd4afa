#include "DataDefine.h"
#include "DevsimClient.h"
#include "DevsimServer.h"
#include "FrameBuilder.h"
#include "HidDevice.h"
#include "KTVCommand.h"
#include "Language.h"
#include "LinkFlags.h"
#include "LinkTestSupport.h"
#include "Settings.h"
#include "Sync.h"
#include "TestReset.h"
#include "TransferProgress.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <future>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
using linktest::WireFrame;

// Replies as the device sends them.
Bytes Ack() { return WireFrame(0x51, 0, 4, 0, 31); }
// Nak is built exactly like Ack except for its type byte. Data frames carry a payload addressed by
// preset, block, channel and item, in the same framing.
Bytes Nak() { return WireFrame(0x52, 0, 4, 0, 31); }
Bytes Data(int preset, int block, int channel, int item, const Bytes& payload)
{
    return WireFrame(0x53, preset, block, channel, item, payload);
}

// Joins the parts in the order given. Cat({ack, ack}) is two replies back to back, as one read.
Bytes Cat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

// A half-open range [from, to). Only `to` is clamped to the size, so 99 means "to the end" for any
// short reply; `from` must already lie within the bytes.
Bytes Part(const Bytes& b, size_t from, size_t to) { return Bytes(b.begin() + from, b.begin() + std::min(to, b.size())); }

// Byte i is (7i + 31·seed + 1) mod 256. For seed 7, bytes 0 and 1 are 218 and 225. Each seed
// shifts the whole run, so blocks filled from different seeds differ at every position and a block
// written to the wrong place shows.
Bytes Pattern(size_t n, int seed)
{
    Bytes b(n);
    for (size_t i = 0; i < n; ++i)
        b[i] = static_cast<uint8_t>((i * 7 + seed * 31 + 1) & 0xFF);
    return b;
}

// The characters only, with no terminating zero, so the length is exactly that of the text.
Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }

// `sent` tells Send from Post, so a case can require one dispatch kind. The defaulted == compares
// all four fields.
struct Message {
    unsigned msg;
    intptr_t wParam;
    intptr_t lParam;
    bool sent;
    bool operator==(const Message&) const = default;
};

// gtest uses this to print a mismatched message, as its offset from WM_USER and its two
// parameters.
std::ostream& operator<<(std::ostream& os, const Message& m)
{
    return os << (m.sent ? "sent " : "posted ") << "WM_USER+" << (m.msg - WM_USER) << " (" << m.wParam << ", "
              << m.lParam << ")";
}

Message Posted(unsigned msg, intptr_t w = 0, intptr_t l = 0) { return {msg, w, l, false}; }
Message Sent(unsigned msg, intptr_t w = 0, intptr_t l = 0) { return {msg, w, l, true}; }

// The view as the link sees it: records every message and whether the lock
// was free for another thread when it came.
class RecordingTarget : public MessageTarget {
public:
    void Post(unsigned msg, intptr_t w, intptr_t l) override { Record({msg, w, l, false}); }
    // Sent messages are recorded like posted ones and always answer 0.
    intptr_t Send(unsigned msg, intptr_t w, intptr_t l) override
    {
        Record({msg, w, l, true});
        return 0;
    }
    // Returns a copy taken under the mutex, so a test can compare it while another thread may
    // still be recording.
    std::vector<Message> Messages()
    {
        std::lock_guard lock(m_mutex);
        return m_messages;
    }
    // Checked in TearDown, so every test also fails if any message arrived while g_csCommand was
    // held.
    bool LockWasAlwaysFree() const { return m_lockAlwaysFree; }
    void Clear()
    {
        std::lock_guard lock(m_mutex);
        m_messages.clear();
    }

private:
    void Record(const Message& m)
    {
        // The view's handlers take g_csCommand; a receiver that still held it
        // would deadlock a sent message.
        const bool free = std::async(std::launch::async, [] {
                              if (!g_csCommand.try_lock())
                                  return false;
                              g_csCommand.unlock();
                              return true;
                          }).get();
        std::lock_guard lock(m_mutex);
        // Once a message has found the lock held, the flag stays false for the rest of the test.
        m_lockAlwaysFree = m_lockAlwaysFree && free;
        m_messages.push_back(m);
    }
    std::mutex m_mutex;
    std::vector<Message> m_messages;
    bool m_lockAlwaysFree = true;
};

struct RecordingBar : TransferProgressSink {
    // Keeps every position in call order, so a case can require no move, one move, or several.
    void SetPos(int pos) override { positions.push_back(pos); }
    std::vector<int> positions;
};

struct UpdateBar : UpdateProgressSink {
    // The parser can read the bar's position and upper end as well as set it. `upper` is the end
    // value each case chooses.
    int GetPos() override { return pos; }
    int GetUpper() override { return upper; }
    void SetPos(int p) override { pos = p; }
    int pos = 0;
    int upper = 0;
};

struct UpdateTip : UpdateStatusSink {
    void SetText(const std::string& text) override { texts.push_back(text); }
    std::vector<std::string> texts;
};

// The update dialog's bar and tip text, shown to the parser while it lives.
struct UpdateDialog {
    // Puts the bar and the tip into the globals the parser reports to. The destructor clears them
    // again, so no global is left pointing at a destroyed dialog.
    explicit UpdateDialog(int upper)
    {
        bar.upper = upper;
        g_pUpdateProgress = &bar;
        g_pUpdateStatus = &tip;
    }
    ~UpdateDialog() { ResetTransferProgressSinks(); }
    UpdateBar bar;
    UpdateTip tip;
};

// Everything a reply may write.
struct DeviceState {
    // Copies of every global that a reply may write: images, version, system bytes, status table
    // and current preset number.
    Bytes current, store, version, block64, input, master, outputMap;
    std::vector<int> status;
    uint8_t curPreset;

    // Takes copies by value, so a later snapshot compared with == catches any write anywhere in
    // these globals.
    static DeviceState Take()
    {
        return {Bytes(g_curPresetImage, g_curPresetImage + IMAGE_SIZE),
                Bytes(g_presetStore, g_presetStore + sizeof g_presetStore),
                Bytes(g_deviceVersion, g_deviceVersion + VERSION_TEXT_SIZE),
                Bytes(g_sysBlock64, g_sysBlock64 + SYS_BLOCK64_SIZE),
                Bytes(g_sysInput, g_sysInput + 8),
                Bytes(g_sysMaster, g_sysMaster + 8),
                Bytes(g_sysOutputMap, g_sysOutputMap + 16),
                std::vector<int>(g_deviceStatus, g_deviceStatus + DEVICE_STATUS_COUNT),
                g_curPresetNo};
    }
    // Preset 0 is the current image; every other preset lives in the store.
    Bytes& Image(int preset) { return preset == 0 ? current : store; }
    // Preset p ≥ 1 starts at (p−1)·IMAGE_SIZE in the store. For example, preset 4 starts at
    // 3·IMAGE_SIZE, where the "stored name" case writes. Preset 0 starts at 0 of the current
    // image.
    size_t ImageBase(int preset) const { return preset == 0 ? 0 : (preset - 1) * IMAGE_SIZE; }
    // Overwrites in place. `where` must hold at least at + bytes.size() bytes.
    void Put(Bytes& where, size_t at, const Bytes& bytes) { std::copy(bytes.begin(), bytes.end(), where.begin() + at); }
    bool operator==(const DeviceState&) const = default;
};

size_t BlockAt(int block, int channel)
{
    // Output channel c starts at 1448 + 296c and music channel c at 296 + 288c. Music channel 3
    // ends at 1448, where output channel 0 begins. Output channel 11 starts at 4704, and the
    // whole-block test shows that its 296 bytes reach exactly IMAGE_SIZE.
    return block == BLOCK_OUTPUT ? 1448 + 296 * channel : 296 + 288 * channel;
}

// An open HID read handle: the parser takes reports only while there is one.
struct OpenReadHandle : HidPort {
    // Writes fail and reads time out. Only the handle's presence in g_hHidRead matters, as the
    // test with a null handle shows.
    int Write(const uint8_t*, size_t) override { return -1; }
    int ReadTimeout(uint8_t*, size_t, int) override { return 0; }
    std::string Error() override { return {}; }
};

class KTVCommandTest : public StartUpTest {
protected:
    void SetUp() override
    {
        // With a read handle in place, OnUsbReport parses reports instead of leaving them alone.
        g_hHidRead = &readHandle;
        g_linkType = LinkType::Network;
        // Distinct bytes everywhere, so a write in the wrong place shows.
        for (int p = 0; p <= PRESET_COUNT; ++p) {
            const Bytes fill = Pattern(IMAGE_SIZE, 100 + p);
            std::copy(fill.begin(), fill.end(), PresetImage(p));
        }
    }
    void TearDown() override
    {
        // State is reset before the lock check, so the check also covers messages sent during the
        // reset.
        ResetAllProgramState();
        EXPECT_TRUE(view.LockWasAlwaysFree());
    }

    // A frame to stand in the queue; which request it is does not matter here.
    std::unique_ptr<CSendData> Request()
    {
        // The frame is built with g_csCommand held, as the emulator test does when it builds and
        // queues frames.
        CommandLock lock(g_csCommand);
        return BuildSystemReadFrame(SYS_VERSION, 0);
    }
    // A firmware frame of this step at the end of the queue.
    void QueueFirmware(int code)
    {
        std::unique_ptr<CSendData> f = Request();
        f->SetFirmwareCode(code);
        f->SetProgress(1);
        cmd.AddCommand(std::move(f));
    }
    // Returns the queue head. This is the first frame added here only if the queue was empty
    // before.
    CSendData* Queue(int n = 1)
    {
        for (int i = 0; i < n; ++i)
            cmd.AddCommand(Request());
        return cmd.GetHead();
    }
    // The bytes as one network receive.
    int Feed(const Bytes& bytes)
    {
        // At most NET_RECV_BUFFER_SIZE bytes are passed on. The result is 1 when these bytes
        // completed a reply that was taken, and 0 for a partial, bad, dropped or refused one.
        const size_t n = std::min<size_t>(bytes.size(), NET_RECV_BUFFER_SIZE);
        std::memcpy(g_netRecvBuf, bytes.data(), n);
        return cmd.OnNetworkData(static_cast<int>(n));
    }
    // The bytes as consecutive 65-byte HID input reports.
    std::vector<int> FeedReports(const Bytes& bytes)
    {
        std::vector<int> results;
        // Each report carries up to HID_CHUNK_SIZE frame bytes after the id byte. The 312-byte
        // output reply therefore needs 5 reports, and only the last completes it.
        for (size_t at = 0; at < bytes.size(); at += HID_CHUNK_SIZE) {
            // Zeroes the report first, so the last, short chunk is padded with zeros instead of
            // bytes left over from the report before.
            std::memset(g_hidInReport, 0, sizeof g_hidInReport);
            const size_t n = std::min<size_t>(HID_CHUNK_SIZE, bytes.size() - at);
            std::memcpy(g_hidInReport + 1, bytes.data() + at, n);
            // Always passes the full report size, padding included, as a device report would
            // arrive.
            results.push_back(cmd.OnUsbReport(HID_REPORT_SIZE));
        }
        return results;
    }

    OpenReadHandle readHandle;
    RecordingTarget view;
    // Declared after `view`, so the pointer handed to the parser refers to a constructed target
    // and is destroyed after the parser.
    CKTVCommand cmd{&view};
};

// --- Scanner --------------------------------------------------------------------

struct ScanCase {
    const char* what;
    std::vector<Bytes> reads;
    std::vector<int> results;   // what each read returns
    // 3 minus the queue count afterwards, since each case queues three frames.
    int removed;                // queued frames answered
    // Compared with g_commFlags[CF_FRAME_BAD] only when 0 or above.
    int badFlag;                // commFlags[5] afterwards; -1 not looked at
};

Bytes WithByte(Bytes b, size_t at, uint8_t value)
{
    // Changes a copy, so the shared ack stays intact for the other cases.
    b[at] = value;
    return b;
}

std::vector<Bytes> OneByteReads(const Bytes& b)
{
    std::vector<Bytes> reads;
    // One read per byte, so the scanner must carry its state across every call.
    for (uint8_t x : b)
        reads.push_back({x});
    return reads;
}

// Zeros with `last` at the end: only the final read completes a reply. n must be at least 1.
std::vector<int> Results(size_t n, int last)
{
    std::vector<int> r(n, 0);
    r.back() = last;
    return r;
}

TEST_F(KTVCommandTest, ScannerFindsEachReplyOnceWhateverTheReadsLookLike)
{
    const Bytes ack = Ack();
    // A header that declares 8 payload bytes but is cut short by the next reply.
    const Bytes cutShort = Part(Data(0, 4, 0, 0x77, Bytes(8, 1)), 0, 14);
    // A header whose length field is larger than any reply, followed by no payload.
    const Bytes oversized = {0x82, 0x82, 0x82, 0xEE, 0x53, 0x01, 0x00, 0x04, 0x00, 0x77, 0x00, 0x00, 0x29, 0x01};
    // An extra leading 0x82 loses the reply it precedes, so two acks after it remove only one
    // frame. A changed checksum byte (the one before the end byte) or a changed end byte removes
    // nothing and sets CF_FRAME_BAD.
    const ScanCase cases[] = {
        {"preamble split across reads", {Part(ack, 0, 3), Part(ack, 3, 99)}, {0, 1}, 1, -1},
        {"82 82 82 in one report, EE in the next", {Part(ack, 0, 2), Part(ack, 2, 3), Part(ack, 3, 99)}, {0, 0, 1}, 1, -1},
        {"four 0x82 before EE start nothing; the reply after does", {Cat({{0x82}, ack, ack})}, {1}, 1, -1},
        {"four 0x82 before EE, alone", {Cat({{0x82}, ack})}, {0}, 0, 0},
        {"a reply byte by byte", OneByteReads(ack), Results(ack.size(), 1), 1, -1},
        {"bad checksum", {WithByte(ack, ack.size() - 2, ack[ack.size() - 2] ^ 1)}, {0}, 0, 1},
        {"bad end byte", {WithByte(ack, ack.size() - 1, 0xAB)}, {0}, 0, 1},
        {"two replies in one read", {Cat({ack, ack})}, {1}, 2, -1},
        {"a reply and the start of the next in one read", {Cat({ack, Part(ack, 0, 9)}), Part(ack, 9, 99)}, {1, 1}, 2, -1},
        {"a length beyond any reply is dropped, the reply behind it is kept", {Cat({oversized, ack})}, {1}, 1, -1},
        {"a cut-short frame does not swallow the reply behind it", {Cat({cutShort, ack})}, {1}, 1, -1},
        {"noise around a reply", {Cat({{0x00, 0xEE, 0x82, 0x82, 0x13}, ack, {0xAA, 0x82}})}, {1}, 1, -1},
    };
    for (const ScanCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from an empty queue and clear flags, so counts and the bad-frame flag
        // reflect this case alone.
        cmd.ClearQueue();
        ClearCommFlags();
        Queue(3);
        std::vector<int> results;
        for (const Bytes& read : c.reads)
            results.push_back(Feed(read));
        EXPECT_EQ(results, c.results);
        EXPECT_EQ(cmd.GetCount(), 3 - c.removed);
        if (c.badFlag >= 0) {
            EXPECT_EQ(g_commFlags[CF_FRAME_BAD], c.badFlag);
        }
    }
}

TEST_F(KTVCommandTest, WholeOutputBlockOverFiveReportsIsHandledOnceWhenComplete)
{
    const Bytes block = Pattern(296, 7);
    const Bytes reply = Data(0, 4, 11, 0x77, block);
    ASSERT_EQ(reply.size(), 312u);   // 82 82 82 + 309 from the start byte
    Queue(2);

    // 312 bytes over five reports: the first four only collect bytes, and the fifth completes the
    // reply.
    EXPECT_EQ(FeedReports(reply), (std::vector<int>{0, 0, 0, 0, 1}));

    // Channel 11's block is the last 296 bytes of the current image.
    EXPECT_EQ(Bytes(g_curPresetImage + 1448 + 296 * 11, g_curPresetImage + IMAGE_SIZE), block);
    EXPECT_EQ(view.Messages(), std::vector<Message>{Posted(WM_PRESET_RECEIVED, 0, 0)});
    // The data reply answers the head, so one of the two queued frames leaves.
    EXPECT_EQ(cmd.GetCount(), 1);
}

TEST_F(KTVCommandTest, ReceivedBytesAreConsumedFromTheTransportBuffer)
{
    Queue();
    const Bytes ack = Ack();
    std::memset(g_netRecvBuf, 0x33, sizeof g_netRecvBuf);
    std::memcpy(g_netRecvBuf, ack.data(), ack.size());
    cmd.OnNetworkData(static_cast<int>(ack.size()));
    // The parser zeroes exactly the bytes it was given; the byte after them keeps its 0x33.
    EXPECT_EQ(Bytes(g_netRecvBuf, g_netRecvBuf + ack.size()), Bytes(ack.size(), 0));
    EXPECT_EQ(g_netRecvBuf[ack.size()], 0x33) << "only the bytes received";

    std::memset(g_hidInReport, 0x11, sizeof g_hidInReport);
    cmd.OnUsbReport(HID_REPORT_SIZE);
    // The 64 bytes after the id are consumed and zeroed. The id byte at 0 is left as it was.
    EXPECT_EQ(g_hidInReport[0], 0x11);   // the report id is not a frame byte
    EXPECT_EQ(Bytes(g_hidInReport + 1, g_hidInReport + HID_REPORT_SIZE), Bytes(64, 0));

    // An empty report does nothing and counts as done.
    std::memset(g_hidInReport, 0x11, sizeof g_hidInReport);
    // A zero-length report touches nothing at all, not even the id byte, and counts as done.
    EXPECT_EQ(cmd.OnUsbReport(0), 1);
    EXPECT_EQ(Bytes(g_hidInReport, g_hidInReport + HID_REPORT_SIZE), Bytes(HID_REPORT_SIZE, 0x11));
}

TEST_F(KTVCommandTest, AReportWithTheReadHandleClosedIsLeftAloneAndCountsAsDone)
{
    Queue(2);
    const Bytes ack = Ack();
    std::memset(g_hidInReport, 0, sizeof g_hidInReport);
    std::memcpy(g_hidInReport + 1, ack.data(), ack.size());
    const Bytes report(g_hidInReport, g_hidInReport + HID_REPORT_SIZE);
    g_hHidRead = nullptr;

    // With no read handle, the report is reported as done without being parsed: its bytes stay,
    // and the ack inside it answers nothing.
    EXPECT_EQ(cmd.OnUsbReport(HID_REPORT_SIZE), 1);
    EXPECT_EQ(Bytes(g_hidInReport, g_hidInReport + HID_REPORT_SIZE), report);
    EXPECT_EQ(cmd.GetCount(), 2) << "the head still waits for its reply";
}

TEST_F(KTVCommandTest, SerialBytesAssembleAReply)
{
    Queue();
    int last = 0;
    for (uint8_t b : Ack())
        last = cmd.OnSerialByte(b);
    EXPECT_EQ(last, 1);
    EXPECT_EQ(cmd.GetCount(), 0);
}

TEST_F(KTVCommandTest, ResetReceiverDropsAPartialFrame)
{
    Queue(2);
    const Bytes ack = Ack();
    Feed(Part(ack, 0, 8));
    // Drops the 8 bytes already collected. Their remainder, fed alone, is not a reply, while the
    // next whole ack is.
    cmd.ResetReceiver();
    EXPECT_EQ(Feed(Part(ack, 8, 99)), 0);
    EXPECT_EQ(Feed(ack), 1);
    EXPECT_EQ(cmd.GetCount(), 1);
}

TEST_F(KTVCommandTest, ResetReceiverKeepsThePreambleBytesAlreadyCounted)
{
    Queue(2);
    const Bytes ack = Ack();
    Feed(Part(ack, 0, 3));   // 82 82 82
    // Unlike the reset after 8 bytes, a reset after only 82 82 82 keeps that count, so the
    // remaining bytes still complete the reply.
    cmd.ResetReceiver();
    EXPECT_EQ(Feed(Part(ack, 3, 99)), 1);
    EXPECT_EQ(cmd.GetCount(), 1);
}

// --- Data replies ---------------------------------------------------------------

struct StoreCase {
    int block;
    int channel;
    int item;
    int preset;
    // For preset ≥ 1 the block lands in the store at that preset's base; 0 means the current
    // image.
    int storedIn;                     // image the block lands in; -1 nothing stored
    std::vector<Message> messages;
};

TEST_F(KTVCommandTest, DataRepliesLandInTheirImageAndTellTheView)
{
    // Item 0x77 stores into the image of the frame's preset, while item 0 stores into the current
    // image whatever the preset. Only output channel 11 tells the view: preset 6 with item 0x77
    // posts WM_ALLPRESETS_RECEIVED with 6, and a block landing in the current image posts
    // WM_PRESET_RECEIVED with the frame's preset. Mic and effect blocks store nothing.
    const StoreCase cases[] = {
        {BLOCK_OUTPUT, 11, 0x77, 6, 6, {Posted(WM_ALLPRESETS_RECEIVED, 6, 0)}},
        {BLOCK_OUTPUT, 11, 0x77, 0, 0, {Posted(WM_PRESET_RECEIVED, 0, 0)}},
        {BLOCK_OUTPUT, 11, 0x77, 3, 3, {}},
        {BLOCK_OUTPUT, 11, 0x77, 1, 1, {}},
        {BLOCK_OUTPUT, 11, 0, 2, 0, {Posted(WM_PRESET_RECEIVED, 2, 0)}},
        {BLOCK_OUTPUT, 11, 0, 0, 0, {Posted(WM_PRESET_RECEIVED, 0, 0)}},
        {BLOCK_OUTPUT, 4, 0x77, 0, 0, {}},
        {BLOCK_OUTPUT, 0, 0x77, 5, 5, {}},
        {BLOCK_OUTPUT, 10, 0, 4, 0, {}},
        {BLOCK_MUSIC_IN, 3, 0x77, 5, 5, {}},
        {BLOCK_MUSIC_IN, 0, 0x77, 0, 0, {}},
        {BLOCK_MUSIC_IN, 2, 0, 4, 0, {}},
        {BLOCK_MIC_IN, 0, 0x77, 0, -1, {}},
        {BLOCK_EFFECT, 0, 0x77, 2, -1, {}},
    };
    for (const StoreCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "block " << c.block << " channel " << c.channel << " item " << c.item
                                        << " preset " << c.preset);
        view.Clear();
        Queue(2);
        // Block lengths: output 296, music 288, mic 112, others 96.
        const int size = c.block == BLOCK_OUTPUT ? 296 : c.block == BLOCK_MUSIC_IN ? 288 : c.block == BLOCK_MIC_IN ? 112 : 96;
        // The seed mixes channel, preset and item, so each case writes different bytes.
        const Bytes payload = Pattern(size, c.channel + 3 * c.preset + c.item);
        DeviceState expected = DeviceState::Take();
        // Only the predicted write is applied to the snapshot; any other change makes the
        // comparison fail. Output channel 11 of preset 6, for example, lands at 5·IMAGE_SIZE +
        // 4704 in the store.
        if (c.storedIn >= 0)
            expected.Put(expected.Image(c.storedIn), expected.ImageBase(c.storedIn) + BlockAt(c.block, c.channel), payload);

        EXPECT_EQ(Feed(Data(c.preset, c.block, c.channel, c.item, payload)), 1);

        EXPECT_TRUE(DeviceState::Take() == expected);
        EXPECT_EQ(view.Messages(), c.messages);
        EXPECT_EQ(cmd.GetCount(), 1);
        cmd.ClearQueue();
    }
}

struct SystemCase {
    const char* what;
    int subType;
    int preset;
    Bytes payload;
    std::function<void(DeviceState&)> change;
    std::vector<Message> messages;
};

TEST_F(KTVCommandTest, SystemRepliesFillTheSystemBytesAndTellTheView)
{
    const Bytes eight = {1, 2, 3, 4, 5, 6, 7, 8};
    // The first 15 bytes of preset 3's pattern, taken before any case runs. The "current preset 3"
    // case expects the current name to become these bytes.
    const Bytes storedName3(PresetImage(3), PresetImage(3) + 15);
    // Names are 15 bytes. Bytes 0x01 and 0x80 become zero, so do bytes 13 and 14, and short names
    // are padded with zeros. A 16-byte stored name writes only 15 bytes, at preset 4's base.
    // Status stores five values and posts their count. Speaker types A and B fill map bytes 0–7
    // and 8–15 and are sent, not posted, with 0 or 1.
    const SystemCase cases[] = {
        {"source set", SYS_SOURCE_SET, 0, eight, [&](DeviceState& s) { s.input = eight; }, {}},
        {"status", SYS_STATUS, 0, {9, 8, 7, 255, 0},
         [](DeviceState& s) { std::copy_n(std::vector<int>{9, 8, 7, 255, 0}.begin(), 5, s.status.begin()); },
         {Posted(WM_INPUTSTATUS_RECEIVED, 0, 5)}},
        {"version", SYS_VERSION, 0, Text("MPQV-CV1.00"), [](DeviceState& s) { s.version = Text("MPQV-CV1.00"); },
         {Posted(WM_VERSION_RECEIVED)}},
        {"master", SYS_SYSTEM_DATA, 0, eight, [&](DeviceState& s) { s.master = eight; }, {}},
        {"positions 1..8", SYS_SPK_TYPE_A, 0, eight,
         [&](DeviceState& s) { s.Put(s.outputMap, 0, eight); }, {Sent(WM_OUTMAP_RECEIVED, 0)}},
        {"positions 9..16", SYS_SPK_TYPE_B, 0, eight,
         [&](DeviceState& s) { s.Put(s.outputMap, 8, eight); }, {Sent(WM_OUTMAP_RECEIVED, 1)}},
        {"system block", SYS_MODE_BLOCK, 0, Pattern(98, 4), [](DeviceState& s) { s.block64 = Pattern(98, 4); },
         {Posted(WM_OUTMAP_RECEIVED, 0)}},
        {"current name, bad characters zeroed, bytes 13 and 14 zero", SYS_PRESET_NAME, 0,
         Cat({Text("Custom"), {0x01, 0x80}, Text("ABCDEFGH")}),
         [](DeviceState& s) { s.Put(s.current, 0, Cat({Text("Custom"), {0, 0}, Text("ABCDE"), {0, 0}})); }, {}},
        {"stored name", SYS_PRESET_NAME, 4, Cat({Text("Hall"), Bytes(12, 0)}),
         [](DeviceState& s) { s.Put(s.store, 3 * IMAGE_SIZE, Cat({Text("Hall"), Bytes(11, 0)})); }, {}},
        {"short name", SYS_PRESET_NAME, 0, Text("Car"),
         [](DeviceState& s) { s.Put(s.current, 0, Cat({Text("Car"), Bytes(12, 0)})); }, {}},
        {"current preset 3 takes its stored name", SYS_CUR_PRESET, 0, {3},
         [&](DeviceState& s) {
             s.Put(s.current, 0, storedName3);
             s.curPreset = 3;
         },
         {}},
        {"current preset 0 keeps the name", SYS_CUR_PRESET, 0, {0}, [](DeviceState& s) { s.curPreset = 0; }, {}},
        {"unknown sub-type stores nothing", 0x30, 0, eight, [](DeviceState&) {}, {}},
    };
    for (const SystemCase& c : cases) {
        SCOPED_TRACE(c.what);
        view.Clear();
        // Set to 5 before each case, so a SYS_CUR_PRESET reply that changes it is seen.
        g_curPresetNo = 5;
        Queue(2);
        DeviceState expected = DeviceState::Take();
        c.change(expected);

        EXPECT_EQ(Feed(Data(c.preset, BLOCK_SYSTEM, c.subType, 0, c.payload)), 1);

        EXPECT_TRUE(DeviceState::Take() == expected);
        EXPECT_EQ(view.Messages(), c.messages);
        EXPECT_EQ(cmd.GetCount(), 1);
        cmd.ClearQueue();
    }
}

struct BoundsCase {
    const char* what;
    Bytes reply;
};

TEST_F(KTVCommandTest, RepliesThatDoNotFitAreDroppedWithoutWriting)
{
    // Presets above 6, output channel 12, music channel 4, blocks longer than their places, a
    // status longer than its table, and a current preset of 7 are all refused without a write.
    const BoundsCase cases[] = {
        {"preset 7", Data(7, BLOCK_OUTPUT, 11, 0x77, Pattern(296, 1))},
        {"preset 255 of a name", Data(255, BLOCK_SYSTEM, SYS_PRESET_NAME, 0, Text("Name"))},
        {"output channel 12", Data(0, BLOCK_OUTPUT, 12, 0x77, Pattern(296, 1))},
        {"music channel 4", Data(0, BLOCK_MUSIC_IN, 4, 0x77, Pattern(288, 1))},
        {"music block one byte too long", Data(1, BLOCK_MUSIC_IN, 3, 0x77, Pattern(289, 1))},
        {"status longer than its table", Data(0, BLOCK_SYSTEM, SYS_STATUS, 0, Pattern(36, 1))},
        {"system block one byte too long", Data(0, BLOCK_SYSTEM, SYS_MODE_BLOCK, 0, Pattern(99, 1))},
        {"current preset 7", Data(0, BLOCK_SYSTEM, SYS_CUR_PRESET, 0, {7})},
        {"output block longer than any reply", Data(0, BLOCK_OUTPUT, 0, 0x77, Pattern(297, 1))},
        {"length beyond the frame buffer", Data(0, BLOCK_OUTPUT, 0, 0x77, Pattern(390, 1))},
    };
    for (const BoundsCase& c : cases) {
        SCOPED_TRACE(c.what);
        Queue(1);
        const DeviceState before = DeviceState::Take();
        int handled = 0;
        // Fed in 400-byte reads, so the longest reply still arrives whole. OR-ing the results
        // shows that no read counted as a handled reply.
        for (size_t at = 0; at < c.reply.size(); at += 400)
            handled |= Feed(Part(c.reply, at, at + 400));
        EXPECT_EQ(handled, 0);
        EXPECT_TRUE(DeviceState::Take() == before);
        EXPECT_TRUE(view.Messages().empty());
        EXPECT_EQ(cmd.GetCount(), 1);
        // The receiver is hunting again: the next reply is taken.
        EXPECT_EQ(Feed(Ack()), 1);
        EXPECT_EQ(cmd.GetCount(), 0);
    }
}

TEST_F(KTVCommandTest, AReplyOfABlockTypeNobodyKnowsIsReadAndLetGoWithTheHeadStaying)
{
    for (int block : {0, 5, 8, 10}) {
        SCOPED_TRACE(block);
        Queue(1);
        const DeviceState before = DeviceState::Take();
        // The frame is read to its end and counts as done, yet nothing is stored and the head
        // still waits for its own reply.
        EXPECT_EQ(Feed(Data(0, block, 0, 0x77, Pattern(16, 1))), 1);
        EXPECT_TRUE(DeviceState::Take() == before);
        EXPECT_TRUE(view.Messages().empty());
        EXPECT_EQ(cmd.GetCount(), 1);
        EXPECT_EQ(Feed(Ack()), 1);
        EXPECT_EQ(cmd.GetCount(), 0);
    }
}

// --- Acknowledge, refusal, progress ---------------------------------------------

TEST_F(KTVCommandTest, RefusedFrameStaysQueuedRewoundAndMarked)
{
    CSendData* head = Queue(2);
    // The head fits in one chunk: the first call copies it and the second has nothing left.
    ASSERT_EQ(head->CopyNextChunk(), 1);   // sent whole
    ASSERT_EQ(head->CopyNextChunk(), 0);

    // A refusal returns 0. The head is neither removed nor reported, but rewound so it can be sent
    // again from its first byte.
    EXPECT_EQ(Feed(Nak()), 0);

    EXPECT_EQ(cmd.GetHead(), head);
    EXPECT_TRUE(linktest::NextChunkStartsTheFrame(*head));
    EXPECT_TRUE(head->IsRefused());
    EXPECT_TRUE(view.Messages().empty());
}

TEST_F(KTVCommandTest, LongWaitFrameReportsItsResultAndLeavesTheQueue)
{
    // Unlike an ordinary frame, a long-wait frame leaves the queue on a refusal too. The view
    // learns the result as lParam: 1 for an ack, 0 for a refusal.
    for (auto [reply, result] : {std::pair{Ack(), 1}, std::pair{Nak(), 0}}) {
        SCOPED_TRACE(result);
        view.Clear();
        Queue(2)->SetLongWait(true);
        Feed(reply);
        EXPECT_EQ(cmd.GetCount(), 1);
        EXPECT_EQ(view.Messages(), std::vector<Message>{Posted(WM_WIFI_RESET_DONE, 0, result)});
        cmd.ClearQueue();
    }
}

struct ProgressCase {
    const char* what;
    std::function<void(CSendData&)> mark;
    Bytes reply;
    std::vector<int> bar;
    std::vector<Message> messages;
};

TEST_F(KTVCommandTest, ProgressMovesOnlyWhenTheDeviceAcceptsOrDelivers)
{
    RecordingBar bar;
    g_pTransferProgress = &bar;
    // Output channel 11 of preset 6, which also posts WM_ALLPRESETS_RECEIVED.
    const Bytes lastOutput = Data(6, BLOCK_OUTPUT, 11, 0x77, Pattern(296, 2));
    // The bar moves to the frame's progress value only on an ack or a stored data reply. End of
    // write posts WM_PACKET_DONE with 1, and end of read posts it with 0 before the data message.
    // A done mark posts it with 0 but leaves the bar still, even with progress set. Refusals,
    // empty replies and dropped replies move nothing.
    const ProgressCase cases[] = {
        {"numbered write acknowledged", [](CSendData& f) { f.SetProgress(5); }, Ack(), {5}, {}},
        {"end of a write sequence", [](CSendData& f) { f.SetProgress(117); f.SetEndOfWrite(true); }, Ack(), {117},
         {Posted(WM_PACKET_DONE, 0, 1)}},
        {"end of a read sequence: done before the data message",
         [](CSendData& f) { f.SetProgress(96); f.SetEndOfRead(true); }, lastOutput, {96},
         {Posted(WM_PACKET_DONE, 0, 0), Posted(WM_ALLPRESETS_RECEIVED, 6, 0)}},
        {"done mark alone", [](CSendData& f) { f.SetDoneMark(1); f.SetProgress(3); }, Ack(), {},
         {Posted(WM_PACKET_DONE, 0, 0)}},
        {"unnumbered frame", [](CSendData&) {}, Ack(), {}, {}},
        {"refused end of write", [](CSendData& f) { f.SetProgress(117); f.SetEndOfWrite(true); }, Nak(), {}, {}},
        {"refused done mark", [](CSendData& f) { f.SetDoneMark(1); }, Nak(), {}, {}},
        {"empty data reply", [](CSendData& f) { f.SetProgress(4); f.SetEndOfRead(true); },
         Data(0, BLOCK_OUTPUT, 0, 0x77, {}), {}, {Posted(WM_DEVICE_ABNORMAL)}},
        {"dropped data reply", [](CSendData& f) { f.SetProgress(4); f.SetEndOfRead(true); },
         Data(7, BLOCK_OUTPUT, 0, 0x77, Pattern(296, 1)), {}, {}},
    };
    for (const ProgressCase& c : cases) {
        SCOPED_TRACE(c.what);
        view.Clear();
        bar.positions.clear();
        c.mark(*Queue(1));
        Feed(c.reply);
        EXPECT_EQ(bar.positions, c.bar);
        EXPECT_EQ(view.Messages(), c.messages);
        cmd.ClearQueue();
    }
}

TEST_F(KTVCommandTest, EmptyDataReplyMarksTheDeviceFaultyAndKeepsTheHead)
{
    Queue(1);
    // An empty payload still counts as a handled reply. It marks the device faulty, posts
    // WM_DEVICE_ABNORMAL, and leaves the head queued.
    EXPECT_EQ(Feed(Data(0, BLOCK_SYSTEM, SYS_VERSION, 0, {})), 1);
    EXPECT_EQ(g_bDeviceFault, 1);
    EXPECT_EQ(cmd.GetCount(), 1);
    EXPECT_EQ(view.Messages(), std::vector<Message>{Posted(WM_DEVICE_ABNORMAL)});
}

TEST_F(KTVCommandTest, WhileTheHandshakeIsPendingOnlyTheRightAnswerCounts)
{
    // While this flag is set, only an SYS_HANDSHAKE data reply carrying exactly the answer byte
    // removes the head and clears the flag. Other data replies are consumed without storing, and
    // an ack still removes the head.
    g_statusFlags[SF_HANDSHAKE_PENDING] = 1;
    Queue(4);
    const Bytes version = Text("MPQV-CV1.00");
    const DeviceState before = DeviceState::Take();

    struct Step {
        const char* what;
        Bytes reply;
        int result;
        int left;
    };
    const Step steps[] = {
        // Read and let go: the reply is done with, the head stays for its answer.
        {"another data reply is ignored", Data(0, BLOCK_SYSTEM, SYS_VERSION, 0, version), 1, 4},
        {"a wrong answer byte", Data(0, BLOCK_SYSTEM, SYS_HANDSHAKE, 0, {0x54}), 1, 4},
        {"a longer answer", Data(0, BLOCK_SYSTEM, SYS_HANDSHAKE, 0, {0x55, 0x55}), 1, 4},
        {"an acknowledge still answers the head", Ack(), 1, 3},
        {"the answer", Data(0, BLOCK_SYSTEM, SYS_HANDSHAKE, 0, {0x55}), 1, 2},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        EXPECT_EQ(Feed(s.reply), s.result);
        EXPECT_EQ(cmd.GetCount(), s.left);
    }
    EXPECT_EQ(g_statusFlags[SF_HANDSHAKE_PENDING], 0);
    EXPECT_TRUE(DeviceState::Take() == before);
    EXPECT_TRUE(view.Messages().empty());

    // Once it has been given, data replies count again.
    EXPECT_EQ(Feed(Data(0, BLOCK_SYSTEM, SYS_VERSION, 0, version)), 1);
    // With the flag cleared, the same version reply that was ignored before is now stored.
    EXPECT_EQ(Bytes(g_deviceVersion, g_deviceVersion + 11), version);
}

TEST_F(KTVCommandTest, HandshakeAnswerComesFromTheSettings)
{
    // nullptr: the setting removed, the default answer.
    for (auto [stored, expected] : {std::pair{"0x5A", 0x5A}, std::pair{"90", 90}, std::pair{"junk", 0x55},
                                    std::pair{"300", 0x55}, std::pair{(const char*)nullptr, 0x55}}) {
        SCOPED_TRACE(stored ? stored : "removed");
        if (stored)
            OpenSettings()->setValue("Device/HandshakeAnswer", stored);
        else
            OpenSettings()->remove("Device/HandshakeAnswer");
        // A new parser is built after each change to the setting.
        CKTVCommand command(&view);
        const auto feed = [&command](uint8_t answer) {
            const Bytes reply = Data(0, BLOCK_SYSTEM, SYS_HANDSHAKE, 0, {answer});
            std::memcpy(g_netRecvBuf, reply.data(), reply.size());
            return command.OnNetworkData(static_cast<int>(reply.size()));
        };
        g_statusFlags[SF_HANDSHAKE_PENDING] = 1;
        command.AddCommand(Request());
        // Flipping the lowest bit gives a wrong answer, such as 0x54 for 0x55. It is consumed, but
        // the head stays.
        feed(static_cast<uint8_t>(expected ^ 1));
        EXPECT_EQ(command.GetCount(), 1) << "another answer is not the handshake";
        EXPECT_EQ(feed(static_cast<uint8_t>(expected)), 1);
        EXPECT_EQ(command.GetCount(), 0);
        EXPECT_EQ(g_statusFlags[SF_HANDSHAKE_PENDING], 0);
    }
}

TEST_F(KTVCommandTest, RepliesWithAnEmptyQueueStoreButChangeNoFrame)
{
    const Bytes block = Pattern(296, 9);
    // With nothing queued, a data reply is still stored and still returns 1. Channel 2's block
    // lies at 1448 + 592.
    EXPECT_EQ(Feed(Data(0, BLOCK_OUTPUT, 2, 0x77, block)), 1);
    EXPECT_EQ(Bytes(g_curPresetImage + 1448 + 2 * 296, g_curPresetImage + 1448 + 3 * 296), block);
    EXPECT_EQ(Feed(Ack()), 1);
    // Acks still return 1 and refusals 0, although there is no frame to remove or rewind.
    EXPECT_EQ(Feed(Nak()), 0);
    EXPECT_EQ(cmd.GetCount(), 0);
}

TEST_F(KTVCommandTest, QueueOperations)
{
    EXPECT_EQ(cmd.GetHead(), nullptr);
    // On an empty queue these calls do nothing, and a null frame is not added.
    cmd.SendNext();   // nothing to remove
    cmd.RewindHead();
    cmd.AddCommand(nullptr);
    EXPECT_EQ(cmd.GetCount(), 0);

    CSendData* first = Queue(3);
    first->CopyNextChunk();
    cmd.RewindHead();
    EXPECT_TRUE(linktest::NextChunkStartsTheFrame(*first));

    g_commFlags[CF_FRAME_BAD] = 1;
    g_statusFlags[SF_SERIAL_IN_FLIGHT] = 1;
    // Drops the head, then clears the bad-frame and serial in-flight flags for the next frame.
    cmd.SendNext();
    EXPECT_EQ(cmd.GetCount(), 2);
    EXPECT_NE(cmd.GetHead(), first);
    EXPECT_EQ(g_commFlags[CF_FRAME_BAD], 0);
    EXPECT_EQ(g_statusFlags[SF_SERIAL_IN_FLIGHT], 0);

    cmd.ClearQueue();
    EXPECT_EQ(cmd.GetCount(), 0);
}

// --- Firmware -----------------------------------------------------------------

struct FirmwareStep {
    int code;
    // The bar's position after this step's ack.
    int pos;             // bar afterwards
    const char* text;    // tip text shown, "" none
    bool done;           // WM_FWUPDATE_DONE posted
};

struct FirmwareCase {
    const char* what;
    // Copied into SF_FW_HAS_MCU; it decides whether '<' ends the update.
    bool mcuFollows;
    // The bar's end. '9' moves the bar here, and ';' stops one short of it.
    int upper;
    std::vector<FirmwareStep> steps;
};

TEST_F(KTVCommandTest, FirmwareRepliesMoveTheUpdateDialog)
{
    const char* begin = "Firmware update begins Do not interrupt";
    const char* programming = "Programming Do not interrupt";
    const char* done = "Update successfully";
    // '6' shows the start text. ':' and the first '8' show the programming text, and ';' repeats
    // it. '7' and later '8's only count. Each step adds 1, and ';' stops at upper − 1. '9', and
    // '<' unless an MCU image follows, fill the bar, show the done text and post WM_FWUPDATE_DONE.
    const FirmwareCase cases[] = {
        {"DSP image: data capped below the end", false, 5,
         {{'6', 1, begin, false}, {':', 2, programming, false}, {';', 3, programming, false},
          {';', 4, programming, false}, {';', 4, programming, false}, {'9', 5, done, true}}},
        {"MCU image: the first data frame alone shows the text", false, 9,
         {{'6', 1, begin, false}, {'7', 2, "", false}, {'8', 3, programming, false}, {'8', 4, "", false},
          {'9', 9, done, true}}},
        {"'<' ends the update unless an MCU image follows", false, 9, {{'<', 9, done, true}}},
        {"'<' before an MCU image", true, 9, {{'<', 1, "", false}}},
        {"an unknown code just counts", false, 9, {{0xFF, 1, "", false}}},
    };
    UpdateBar bar;
    UpdateTip tip;
    g_pUpdateProgress = &bar;
    g_pUpdateStatus = &tip;
    for (const FirmwareCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh bar per case, so positions never carry over from the case before.
        bar = UpdateBar{};
        bar.upper = c.upper;
        g_statusFlags[SF_FW_HAS_MCU] = c.mcuFollows;
        g_bUpdateDone = 0;
        for (const FirmwareStep& s : c.steps) {
            SCOPED_TRACE(s.code);
            view.Clear();
            tip.texts.clear();
            CSendData* f = Queue(1);
            f->SetFirmwareCode(s.code);
            f->SetProgress(1);
            EXPECT_EQ(Feed(Ack()), 1);
            EXPECT_EQ(bar.pos, s.pos);
            EXPECT_EQ(tip.texts, *s.text ? std::vector<std::string>{s.text} : std::vector<std::string>{});
            EXPECT_EQ(view.Messages(), s.done ? std::vector<Message>{Posted(WM_FWUPDATE_DONE, 0, 57)}
                                              : std::vector<Message>{});
            // g_bUpdateDone is set only by '9'. A '<' that ends the update posts the message
            // without setting it.
            EXPECT_EQ(g_bUpdateDone, s.done && s.code == '9');
        }
    }
}

TEST_F(KTVCommandTest, WhileAnUpdateIsBeingCancelledTheDialogStandsStill)
{
    UpdateDialog dialog(9);
    // While paused, acks leave bar and tip alone, but '9' still posts the done message and sets
    // g_bUpdateDone.
    g_bLinkPaused = 1;
    for (int code : {'6', ':', '9'}) {
        QueueFirmware(code);
        Feed(Ack());
    }
    EXPECT_EQ(dialog.bar.pos, 0);
    EXPECT_TRUE(dialog.tip.texts.empty());
    EXPECT_EQ(view.Messages(), std::vector<Message>{Posted(WM_FWUPDATE_DONE, 0, 57)});
    EXPECT_EQ(g_bUpdateDone, 1);
}

TEST_F(KTVCommandTest, TheNetworkUpdateFinishesWithoutAReplyToItsEndFrame)
{
    UpdateDialog dialog(9);
    QueueFirmware('8');
    // This first '8' ack starts the data phase; its frame leaves the queue, leaving '9' then '8'.
    ASSERT_EQ(Feed(Ack()), 1);   // the data phase begins
    QueueFirmware('9');
    QueueFirmware('8');
    dialog.tip.texts.clear();
    view.Clear();

    // Finishes as if '9' had been acknowledged: full bar, done text, done flag, message. It
    // removes only the '9' frame.
    cmd.FinishFirmwareOverNetwork();
    EXPECT_EQ(dialog.bar.pos, 9);
    EXPECT_EQ(dialog.tip.texts, std::vector<std::string>{"Update successfully"});
    EXPECT_EQ(g_bUpdateDone, 1);
    EXPECT_EQ(view.Messages(), std::vector<Message>{Posted(WM_FWUPDATE_DONE, 0, 57)});
    ASSERT_EQ(cmd.GetCount(), 1) << "the end frame alone leaves the queue";
    // The data phase ended with the update: the next data reply shows its text again.
    ASSERT_EQ(Feed(Ack()), 1);
    // Finishing also ended the data phase, so the next '8' ack shows the programming text again as
    // a first data frame.
    EXPECT_EQ(dialog.tip.texts.back(), "Programming Do not interrupt");
}

// --- Against the emulator -------------------------------------------------------

// Sends the head frame, feeds what comes back to the parser, until the queue
// is empty; the transports' cycle without their waits.
bool RunQueue(CKTVCommand& cmd, devsim::DevsimClient& client)
{
    // A head that is refused stays queued and is sent again on the next turn. The 200-turn limit
    // turns a run that never empties into a failure.
    for (int turns = 0; cmd.GetCount() > 0; ++turns) {
        if (turns > 200)
            return false;
        Bytes frame;
        {
            CommandLock lock(g_csCommand);
            const CSendData* head = cmd.GetHead();
            // The head's bytes are copied with the lock held, so sending and waiting happen
            // without it.
            frame.assign(head->GetBuffer(), head->GetBuffer() + head->GetLength());
        }
        if (!client.Send(frame))
            return false;
        for (int handled = 0; !handled;) {
            std::optional<Bytes> got = client.ReadSome(RX_BUFFER_SIZE);
            // No data, or an empty read, means the emulator went quiet or closed, and the run
            // fails.
            if (!got || got->empty())
                return false;
            const size_t n = std::min<size_t>(got->size(), NET_RECV_BUFFER_SIZE);
            std::memcpy(g_netRecvBuf, got->data(), n);
            // Reads continue until the parser reports a handled reply. A partial reply, or one
            // that is split, only collects bytes.
            handled = cmd.OnNetworkData(static_cast<int>(n));
        }
    }
    return true;
}

TEST_F(KTVCommandTest, ConnectionToTheEmulatorReadsVersionAndPresetsIntoPlace)
{
    devsim::DeviceSim sim;
    devsim::DevsimServer server(sim);
    ASSERT_TRUE(server.Start("127.0.0.1", 0));
    devsim::DevsimClient client;
    ASSERT_TRUE(client.Connect(server.Port()));
    for (int p = 0; p <= PRESET_COUNT; ++p)
        sim.SetImageBytes(p, 296, Pattern(IMAGE_SIZE - 296, 40 + p));
    sim.SetSplit(5, std::chrono::milliseconds(1));
    sim.SetFault(devsim::Fault::Split, 2);

    // The connection start: handshake, then version.
    {
        CommandLock lock(g_csCommand);
        g_statusFlags[SF_HANDSHAKE_PENDING] = 1;
        // The handshake goes first, with the pending flag set, so the version read that follows is
        // only stored after the handshake clears it.
        cmd.AddCommand(BuildSystemReadFrame(SYS_HANDSHAKE, 0));
        cmd.AddCommand(BuildSystemReadFrame(SYS_VERSION, 0));
    }
    ASSERT_TRUE(RunQueue(cmd, client));
    EXPECT_EQ(g_statusFlags[SF_HANDSHAKE_PENDING], 0);
    EXPECT_EQ(Bytes(g_deviceVersion, g_deviceVersion + 11), Text("MPQV-CV1.00"));
    EXPECT_EQ(view.Messages(), std::vector<Message>{Posted(WM_VERSION_RECEIVED)});

    // The current data, then stored preset 2 into the store.
    {
        CommandLock lock(g_csCommand);
        for (int preset : {0, 2}) {
            for (int k = 0; k < MUSIC_COUNT; ++k)
                cmd.AddCommand(BuildBlockReadFrame(preset, BLOCK_MUSIC_IN, k, preset == 0, true));
            for (int k = 0; k < OUTPUT_COUNT; ++k)
                cmd.AddCommand(BuildBlockReadFrame(preset, BLOCK_OUTPUT, k, preset == 0, true));
        }
    }
    view.Clear();
    ASSERT_TRUE(RunQueue(cmd, client));
    const Bytes current = sim.Image(0);
    const Bytes stored = sim.Image(2);
    // Only bytes from 296 on are compared, since only music and output blocks were read.
    EXPECT_EQ(Bytes(g_curPresetImage + 296, g_curPresetImage + IMAGE_SIZE), Bytes(current.begin() + 296, current.end()));
    EXPECT_EQ(Bytes(PresetImage(2) + 296, PresetImage(2) + IMAGE_SIZE), Bytes(stored.begin() + 296, stored.end()));
    // Only the current read tells the view; reading preset 2 into the store posts nothing.
    EXPECT_EQ(view.Messages(), std::vector<Message>{Posted(WM_PRESET_RECEIVED, 0, 0)});
    // 2 system reads plus 2 × (4 music + 12 output) block reads. Any resend would raise the count.
    EXPECT_EQ(sim.ReceivedFrames().size(), 34u);
}

} // namespace
