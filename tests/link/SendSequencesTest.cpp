// The send sequences: the frames each queues (order, numbering, end marks,
// transfer range), what each shows, what happens without a link or with
// arguments out of range. No window and no device: the frames are read back
// from the command object's queue.
#include "SendSequences.h"

#include "ByteOrder.h"
#include "DataDefine.h"
#include "DeviceSim.h"
#include "FrameBuilder.h"
#include "KTVCommand.h"
#include "KTV_Data.h"
#include "LinkFlags.h"
#include "OutputMap.h"
#include "Sync.h"
#include "TestReset.h"
#include "TextFields.h"
#include "Units.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace {

using namespace std::chrono_literals;
using devsim::Bytes;
using devsim::DeviceSim;

// These are short aliases for the command bytes the run tables compare against. UNNUMBERED marks a
// frame without a bulk mark, whose progress number is not compared.
constexpr uint8_t W = CMD_WRITE;
constexpr uint8_t R = CMD_READ;
constexpr int UNNUMBERED = -1;

// One queued frame as the tests look at it.
struct QueuedFrame {
    uint8_t command;
    int preset;
    int block;
    int channel;   // or the system sub-type
    int item;
    bool bulk;
    int number;
    bool endOfWrite;
    bool endOfRead;
    bool longWait;
    Bytes payload;
};

// Empties the queue into a list, head first.
std::vector<QueuedFrame> TakeQueue(CKTVCommand& command)
{
    // g_csCommand guards the command object's queue, so it is held for the whole walk.
    CommandLock lock(g_csCommand);
    std::vector<QueuedFrame> frames;
    while (const CSendData* f = command.GetHead()) {
        // Header bytes: 4 command, 6 preset, 7 block, 8 channel, 9 item, 12..13 payload length.
        const uint8_t* b = f->GetBuffer();
        // The payload length sits in the header's last two bytes, little-endian. The payload
        // copied is that many bytes after FRAME_HEADER_SIZE.
        const int length = ReadU16LE(b + FRAME_HEADER_SIZE - 2);
        // Only bulk-marked frames carry a number, their progress. Others get UNNUMBERED so a run
        // can ask for none.
        const int number = f->GetBulkMark() ? f->GetProgress() : UNNUMBERED;
        frames.push_back({b[4], b[6], b[7], b[8], b[9], f->GetBulkMark(), number,
                          f->IsEndOfWrite(), f->IsEndOfRead(), f->IsLongWait(),
                          Bytes(b + FRAME_HEADER_SIZE, b + FRAME_HEADER_SIZE + length)});
        // SendNext moves the queue past the head. Without it GetHead would return the same frame
        // and the loop would never end.
        command.SendNext();
    }
    return frames;
}

// A run of frames that differ only in their channel (counting up from first)
// and their number (counting up from number, or none).
struct FrameRun {
    int count;
    uint8_t command;
    int preset;
    int block;
    int first;
    int number;
    int item = 0;
};

// Frames are matched run by run from one shared cursor, so the runs must list every frame in queue
// order. ASSERT_LT stops on too few frames, and the final check catches extra ones.
void ExpectRuns(const std::vector<QueuedFrame>& frames, const std::vector<FrameRun>& runs)
{
    size_t at = 0;
    for (const FrameRun& run : runs)
        for (int i = 0; i < run.count; ++i, ++at) {
            SCOPED_TRACE(testing::Message() << "frame " << at);
            ASSERT_LT(at, frames.size());
            const QueuedFrame& f = frames[at];
            EXPECT_EQ(f.command, run.command);
            EXPECT_EQ(f.preset, run.preset);
            EXPECT_EQ(f.block, run.block);
            EXPECT_EQ(f.channel, run.first + i);
            EXPECT_EQ(f.item, run.item);
            // A numbered run counts up one per frame: number 16 with count 4 expects 16, 17, 18
            // and 19.
            EXPECT_EQ(f.number, run.number == UNNUMBERED ? UNNUMBERED : run.number + i);
        }
    EXPECT_EQ(frames.size(), at);
}

// Indexes of the frames that carry an end mark.
std::vector<size_t> EndMarked(const std::vector<QueuedFrame>& frames, bool write)
{
    std::vector<size_t> marked;
    for (size_t i = 0; i < frames.size(); ++i)
        if (write ? frames[i].endOfWrite : frames[i].endOfRead)
            marked.push_back(i);
    return marked;
}

// The channel blocks of one preset: 4 music inputs, then 12 outputs.
void AddPresetBlocks(std::vector<FrameRun>& runs, uint8_t command, int preset, int firstNumber, int item = 0)
{
    // A preset's 16 blocks take numbers firstNumber..firstNumber+15: the music inputs from
    // firstNumber, the outputs from firstNumber + MUSIC_COUNT.
    runs.push_back({MUSIC_COUNT, command, preset, BLOCK_MUSIC_IN, 0, firstNumber, item});
    runs.push_back({OUTPUT_COUNT, command, preset, BLOCK_OUTPUT, 0, firstNumber + MUSIC_COUNT, item});
}

FrameRun System(uint8_t command, int preset, int subType, int number = UNNUMBERED)
{
    // This is a single frame whose channel field holds the system sub-type.
    return {1, command, preset, BLOCK_SYSTEM, subType, number};
}

// What the sequences showed.
class RecordingWindow : public SendSequences::Window {
public:
    // The window keeps a reference to the command object, so ChooseAllPresetsFile can record how
    // many frames were queued when the file was asked for.
    explicit RecordingWindow(const CKTVCommand& command) : m_command(command) {}
    void SetTransferRange(int upper) override { range = upper; }
    void ShowTransfer(int ownerMode) override { ownerModes.push_back(ownerMode); }
    void StartProgress() override { ++progressStarts; }
    void ShowConnectFailure() override { ++failures; }
    bool ChooseAllPresetsFile() override
    {
        queuedWhenAsked.push_back(m_command.GetCount());
        return chooseFile;
    }

    // The range stays at -1 until a sequence sets the transfer range.
    int range = -1;
    std::vector<int> ownerModes;   // of each ShowTransfer
    int progressStarts = 0;
    int failures = 0;
    bool chooseFile = true;
    std::vector<int> queuedWhenAsked;

private:
    const CKTVCommand& m_command;
};

// A USB link that is up, with no worker behind it.
class BulkSequences : public StartUpTest {
protected:
    // Each test starts with a USB link up; tests that need no link, or a link that is down, change
    // g_linkType or connected.
    BulkSequences() { g_linkType = LinkType::Usb; }
    void TearDown() override
    {
        CommandLock lock(g_csCommand);
        // The queue is cleared under the lock even when a test stops before reading it, so no
        // frames carry into the next test.
        command.ClearQueue();
    }
    std::vector<QueuedFrame> Queued() { return TakeQueue(command); }
    int Range() const { return window.range; }

    // Members initialise in declaration order, so command and dataSet exist before window and
    // sends take references to them.
    CKTVCommand command{nullptr};
    CKTV_Data dataSet;
    CKTV_Data* data = &dataSet;
    // SendSequences reads this connected count; setting it to 0 makes the sequences act as if the
    // link were down.
    std::atomic<int> connected{1};
    RecordingWindow window{command};
    SendSequences sends{command, dataSet, connected, window};
};

TEST_F(BulkSequences, SendAllPresetsQueues123FramesNumbered0To117AndEndsTheWriteOnce)
{
    // Master is on and an edit is marked beforehand, so the test can see the sequence turn master
    // off and back on and clear the edit mark.
    g_sysMaster[SYS_MASTER_ENABLE] = 1;
    // A distinct gain byte in stored preset 3, output 5, gives the test something to find in the
    // queued frames.
    PresetImage(3)[OutputOffset(5) + OUT_GAIN] = 0x5A;
    g_bChangeSent = 1;

    sends.SendAllPresets();
    const std::vector<QueuedFrame> frames = Queued();

    std::vector<FrameRun> runs = {System(W, 0, SYS_SYSTEM_DATA), System(W, 0, SYS_SPK_TYPE_A),
                                  System(W, 0, SYS_SPK_TYPE_B)};
    AddPresetBlocks(runs, W, 0, 0);
    for (int p = 1; p <= PRESET_COUNT; ++p) {
        // Preset 0's blocks take numbers 0..15, and each stored preset then takes 17: a name and
        // 16 blocks. So preset 1 starts at 16 and preset 6 at 101, and its last block is 117.
        const int first = 16 + 17 * (p - 1);
        runs.push_back(System(W, p, SYS_PRESET_NAME, first));
        AddPresetBlocks(runs, W, p, first + 1);
    }
    runs.push_back(System(W, 0, SYS_SOURCE_SET));
    runs.push_back(System(W, 0, SYS_SYSTEM_DATA));
    ExpectRuns(frames, runs);
    // 123 = 3 leading system frames + 16 preset 0 blocks + 6 × 17 stored frames + 2 closing system
    // frames.
    ASSERT_EQ(frames.size(), 123u);

    // Only the last stored block, index 3 + 16 + 102 − 1 = 120, ends the write; the two system
    // frames after it are unmarked.
    EXPECT_EQ(EndMarked(frames, true), std::vector<size_t>{120});
    EXPECT_EQ(frames[120].number, 117);
    EXPECT_TRUE(EndMarked(frames, false).empty());
    // The range is the count of numbered frames, 0..117.
    EXPECT_EQ(Range(), 118);
    // Master off around the transfer, back on at the end.
    EXPECT_EQ(frames.front().payload[SYS_MASTER_ENABLE], 0);
    EXPECT_EQ(frames.back().payload[SYS_MASTER_ENABLE], 1);
    EXPECT_EQ(g_sysMaster[SYS_MASTER_ENABLE], 1);
    // Stored preset blocks come from the store.
    const QueuedFrame& p3out5 = frames[3 + 16 + 17 * 2 + 1 + 4 + 5];
    ASSERT_EQ(p3out5.preset, 3);
    ASSERT_EQ(p3out5.channel, 5);
    EXPECT_EQ(p3out5.payload[OUT_GAIN], 0x5A);
    // A whole-preset write is no edit, and the machine-preset dialog's owner mode is used.
    EXPECT_EQ(g_bChangeSent, 0);
    EXPECT_EQ(g_bTransferActive, 1);
    EXPECT_EQ(window.ownerModes, std::vector<int>{1});
}

TEST_F(BulkSequences, SendCurrentAsPresetWritesTheCurrentImageUnderThePresetNumber)
{
    struct Case {
        bool whole;
        std::vector<FrameRun> runs;
        size_t endIndex;
        int range;
    };
    // Plain: a preset name numbered 0 and blocks 1..16 sit between two system-data frames, so the
    // end mark falls at index 17 with number 16. Whole: two names and the current-preset frame
    // take 0..2 and the blocks 3..18, so the end mark falls at index 18 with number 18.
    std::vector<FrameRun> plain = {System(W, 0, SYS_SYSTEM_DATA), System(W, 3, SYS_PRESET_NAME, 0)};
    AddPresetBlocks(plain, W, 3, 1);
    plain.push_back(System(W, 0, SYS_SYSTEM_DATA));
    std::vector<FrameRun> whole = {System(W, 3, SYS_PRESET_NAME, 0), System(W, 0, SYS_PRESET_NAME, 1),
                              System(W, 0, SYS_CUR_PRESET, 2)};
    AddPresetBlocks(whole, W, 3, 3);
    const Case cases[] = {{false, plain, 17, 16}, {true, whole, 18, 18}};

    for (const Case& c : cases) {
        SCOPED_TRACE(c.whole);
        // The image and the model agree, so the packing of a whole send keeps it.
        WriteU16LE(g_curPresetImage + OutputOffset(11) + OUT_GAIN, 0x133);
        {
            CommandLock lock(g_csCommand);
            data->GetOut(11).SetGain(0x133);
        }
        sends.SendCurrentAsPreset(3, c.whole);
        const std::vector<QueuedFrame> frames = Queued();
        ExpectRuns(frames, c.runs);
        // The last block keeps the count: its number ends the range.
        EXPECT_EQ(EndMarked(frames, true), std::vector<size_t>{c.endIndex});
        EXPECT_EQ(frames[c.endIndex].number, c.range);
        EXPECT_EQ(Range(), c.range);
        // 0x133 written little-endian puts 0x33 at OUT_GAIN and 0x01 after it. The end-marked
        // frame is output 11's block, so its low gain byte shows the packed value.
        EXPECT_EQ(frames[c.endIndex].payload[OUT_GAIN], 0x33);
        // Either way, preset 3 becomes the program's current preset.
        EXPECT_EQ(g_curPresetNo, 3);
    }
}

// What the device hears of its current preset: each case starts on stored
// preset 3, as the device and the program both have it, and after each step
// the step's frames go out and the change scan serves every request left,
// as the worker does once the queue has run empty. The device must hear of
// each change of the number once, each number right after a name.
TEST_F(BulkSequences, TheDeviceHearsOfEachChangeOfTheCurrentPresetOnceAfterAName)
{
    int16_t gain = 100;
    const std::function<void()> edit = [&] {
        CommandLock lock(g_csCommand);
        // Each edit sets a new gain on output 2, so every call is a change the scan must report.
        data->GetOut(2).SetGain(++gain);
    };
    // As the machine-preset dialog stores the current data: the name shown
    // for the preset, then the whole store.
    const auto saveAs = [&](int preset) {
        return [&, preset] {
            // The KeepPreset name request is set before the whole store of the given preset.
            g_bPresetNamePending = PresetNameRequest::KeepPreset;
            sends.SendCurrentAsPreset(preset, true);
        };
    };
    // As the dialog loads a stored preset; its data arriving allow edits again.
    const auto load = [&](int preset) {
        return [&, preset] {
            sends.ReadCurrentData(preset);
            g_editFlag = 1;
        };
    };
    const std::function<void()> fileLoad = [&] {
        CommandLock lock(g_csCommand);
        // The file load changes the name under the lock, then sends the image as preset 0 without
        // the whole store.
        data->SetPresetName("Studio");
        sends.SendCurrentAsPreset(0, false);
    };
    const auto recall = [&](int preset) { return [&, preset] { sends.RecallPreset(preset); }; };
    struct Case {
        const char* name;
        std::vector<std::function<void()>> steps;
        std::vector<int> heard;   // the number of each current-preset frame, in order
        int number;               // the program's at the end
    };
    // In the two-edits case the second edit adds no number frame, because the device has already
    // heard 0.
    const Case cases[] = {
        {"a save as keeps the saved preset", {saveAs(2)}, {2}, 2},
        {"an edit after a save as", {saveAs(2), edit}, {2, 0}, 0},
        {"two edits after a save as", {saveAs(2), edit, edit}, {2, 0}, 0},
        {"an edit after a machine-preset load", {load(4), edit}, {0}, 0},
        {"a preset file load", {fileLoad}, {0}, 0},
        {"the current preset's delete after a save as", {saveAs(5), recall(5)}, {5, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case restarts from stored preset 3, known to the device, with its name in the
        // image, no pending changes or name request, and edits allowed.
        data->SetAllPending(0);
        SetCurPresetNo(3, CurPresetNotice::DeviceKnows);
        CStringToFixed(g_curPresetImage + PRESET_NAME_OFFSET, PRESET_NAME_SIZE, "Preset 3");
        g_strLastPresetName = g_strCustom;
        g_bPresetNamePending = PresetNameRequest::None;
        g_bChangeSent = 0;
        g_editFlag = 1;

        std::vector<QueuedFrame> frames;
        for (const std::function<void()>& step : c.steps) {
            step();
            {
                CommandLock lock(g_csCommand);
                // This drains the change scan: each request is built and queued until
                // SendNextChange returns StatusPoll, meaning nothing is left.
                for (FrameRequest next = data->SendNextChange(); next.kind != FrameRequest::StatusPoll;
                     next = data->SendNextChange())
                    command.AddCommand(BuildRequestedFrame(next));
            }
            const std::vector<QueuedFrame> sent = Queued();
            frames.insert(frames.end(), sent.begin(), sent.end());
        }
        std::vector<int> heard;
        for (size_t i = 0; i < frames.size(); ++i) {
            // Only current-preset frames count as heard, and payload byte 0 is the number.
            if (frames[i].block != BLOCK_SYSTEM || frames[i].channel != SYS_CUR_PRESET)
                continue;
            heard.push_back(frames[i].payload.at(0));
            // A number frame can never come first, since a preset-name frame must go right before
            // it.
            ASSERT_GT(i, 0u);
            EXPECT_EQ(std::make_pair(frames[i - 1].block, frames[i - 1].channel),
                      std::make_pair(BLOCK_SYSTEM, SYS_PRESET_NAME))
                << "before number " << heard.back();
        }
        EXPECT_EQ(heard, c.heard);
        EXPECT_EQ(g_curPresetNo, c.number);
    }
}

TEST_F(BulkSequences, ReadAllPresetsAsksForTheFileFirstAndQueues96Reads)
{
    sends.ReadAllPresets();
    const std::vector<QueuedFrame> frames = Queued();

    // The file is chosen before any frame is queued: the count was 0 when it was asked for.
    EXPECT_EQ(window.queuedWhenAsked, std::vector<int>{0});
    std::vector<FrameRun> runs;
    for (int p = 1; p <= PRESET_COUNT; ++p)
        AddPresetBlocks(runs, R, p, 16 * (p - 1), ITEM_WHOLE_BLOCK);
    ExpectRuns(frames, runs);
    // Only the last of the 96 reads, at index 95, ends the read.
    EXPECT_EQ(EndMarked(frames, false), std::vector<size_t>{95});
    EXPECT_EQ(Range(), 96);
    EXPECT_EQ(g_bTransferActive, 1);
    EXPECT_EQ(window.ownerModes, std::vector<int>{1});
}

TEST_F(BulkSequences, ACancelledFileChoiceReadsNothing)
{
    // With the file choice cancelled, nothing is queued and no transfer is marked active.
    window.chooseFile = false;
    sends.ReadAllPresets();
    EXPECT_EQ(command.GetCount(), 0);
    EXPECT_EQ(g_bTransferActive, 0);
}

TEST_F(BulkSequences, TheReadAfterTheVersionNumbersOnFromTheInformationReadAndHoldsTheMainView)
{
    sends.RequestDeviceInfo(false);
    // The call with false leaves the handshake marked pending. The queued frames then open with
    // the handshake and version reads, both unnumbered.
    EXPECT_EQ(g_statusFlags[SF_HANDSHAKE_PENDING], 1);
    sends.RequestDeviceInfo(true);
    sends.ReadCurrentData(0);
    const std::vector<QueuedFrame> frames = Queued();
    // 30 = handshake + version + 6 preset names + 6 system blocks + 16 channel blocks.
    ASSERT_EQ(frames.size(), 30u);

    ExpectRuns(std::vector<QueuedFrame>(frames.begin(), frames.begin() + 2),
               {System(R, 0, SYS_HANDSHAKE), System(R, 0, SYS_VERSION)});
    // The names of presets 1..6, numbered from 0.
    for (int p = 1; p <= PRESET_COUNT; ++p) {
        SCOPED_TRACE(p);
        // Preset p's name is frame 1 + p, so the names sit at indexes 2..7.
        const QueuedFrame& name = frames[1 + p];
        EXPECT_EQ(name.command, R);
        EXPECT_EQ(name.preset, p);
        EXPECT_EQ(name.channel, SYS_PRESET_NAME);
        EXPECT_EQ(name.number, p - 1);
    }
    // The system blocks in the read order, the version left out.
    const int systemOrder[] = {SYS_PRESET_NAME, SYS_CUR_PRESET, SYS_SOURCE_SET,
                               SYS_SYSTEM_DATA, SYS_SPK_TYPE_A,  SYS_SPK_TYPE_B};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        // The system reads sit at indexes 8..13 and number on from the names, 6..11.
        const QueuedFrame& f = frames[8 + i];
        EXPECT_EQ(f.preset, 0);
        EXPECT_EQ(f.channel, systemOrder[i]);
        EXPECT_EQ(f.number, 6 + i);
    }
    std::vector<FrameRun> reads;
    // The channel reads of the current data then take numbers 12..27 at indexes 14..29.
    AddPresetBlocks(reads, R, 0, 12, ITEM_WHOLE_BLOCK);
    ExpectRuns(std::vector<QueuedFrame>(frames.begin() + 14, frames.end()), reads);
    EXPECT_EQ(EndMarked(frames, false), std::vector<size_t>{29});
    EXPECT_EQ(frames[29].number, 27);
    // Here the range equals the last number, 27, not the frame count.
    EXPECT_EQ(Range(), 27);
    EXPECT_EQ(g_editFlag, 0);
    // The main view waits for the read (owner mode 0).
    EXPECT_EQ(window.ownerModes, std::vector<int>{0});
}

TEST_F(BulkSequences, LoadingADevicePresetMutesAroundItsReadsAndNumbersTheNameLikeTheLastRead)
{
    g_editFlag = 1;
    sends.ReadCurrentData(2);
    const std::vector<QueuedFrame> frames = Queued();

    // Item 0: the device delivers its preset 2 as the current data. The last
    // read keeps its count, so the name write shares number 15 with it.
    ExpectRuns(frames, {System(W, 0, SYS_SYSTEM_DATA),
                        {MUSIC_COUNT, R, 2, BLOCK_MUSIC_IN, 0, 0},
                        {OUTPUT_COUNT - 1, R, 2, BLOCK_OUTPUT, 0, 4},
                        {1, R, 2, BLOCK_OUTPUT, OUTPUT_COUNT - 1, 15},
                        System(W, 0, SYS_PRESET_NAME, 15),
                        System(W, 0, SYS_SYSTEM_DATA)});
    // Index 16 is the last read, output 11, after 1 system frame, 4 music inputs and 11 outputs.
    // The name write at index 17 shares its number but carries no end-of-read mark.
    EXPECT_EQ(EndMarked(frames, false), std::vector<size_t>{16});
    // The range stops at 15, the number the last read and the name share.
    EXPECT_EQ(Range(), 15);
    // The load clears the edit flag and makes preset 2 current.
    EXPECT_EQ(g_editFlag, 0);
    EXPECT_EQ(g_curPresetNo, 2);
    // The machine-preset dialog's owner mode: the main view stays enabled.
    EXPECT_EQ(window.ownerModes, std::vector<int>{1});
}

TEST_F(BulkSequences, WithoutALinkNothingIsQueuedAndOnlyTheTransfersThatNeedOneSaySo)
{
    struct Call {
        const char* name;
        std::function<void(SendSequences&)> run;
        bool tellsTheUser;
    };
    const Call calls[] = {
        {"SendAllPresets", [](SendSequences& s) { s.SendAllPresets(); }, false},
        {"SendCurrentAsPreset 0", [](SendSequences& s) { s.SendCurrentAsPreset(0, false); }, false},
        {"SendCurrentAsPreset 3", [](SendSequences& s) { s.SendCurrentAsPreset(3, true); }, true},
        {"ReadAllPresets", [](SendSequences& s) { s.ReadAllPresets(); }, true},
        {"ReadCurrentData", [](SendSequences& s) { s.ReadCurrentData(2); }, true},
        {"SendSystemCommand", [](SendSequences& s) { s.SendSystemCommand(SYS_WIFI_RESET, 0); }, false},
        {"SendChannelData", [](SendSequences& s) { s.SendChannelData(3, 1); }, false},
        {"RecallPreset", [](SendSequences& s) { s.RecallPreset(2); }, false},
        {"MuteMaster", [](SendSequences& s) { s.MuteMaster(false); }, false},
        {"SendMusicInputBlock", [](SendSequences& s) { s.SendMusicInputBlock(1); }, false},
        {"SendOutputBlock", [](SendSequences& s) { s.SendOutputBlock(4); }, false},
        {"SendOutputOnState", [](SendSequences& s) { s.SendOutputOnState(4); }, false},
        {"CopyOutputAndSend", [](SendSequences& s) { s.CopyOutputAndSendChecked(1, 2); }, false},
        {"ResetOutputEq", [](SendSequences& s) { s.ResetOutputEq(); }, false},
        {"ResetMusicInputEq", [](SendSequences& s) { s.ResetMusicInputEq(0); }, false},
    };
    // With connected at 0, each call runs under every link type, USB and Network included.
    connected = 0;
    for (LinkType type : {LinkType::None, LinkType::Usb, LinkType::Network})
        for (const Call& call : calls) {
            SCOPED_TRACE(testing::Message() << call.name << " link " << static_cast<int>(type));
            g_linkType = type;
            g_editFlag = 1;
            window.failures = 0;
            call.run(sends);
            EXPECT_EQ(command.GetCount(), 0);
            EXPECT_EQ(g_bTransferActive, 0);
            // Only SendCurrentAsPreset with preset 3, ReadAllPresets and ReadCurrentData report
            // the failure; the others give up without a word.
            EXPECT_EQ(window.failures, call.tellsTheUser ? 1 : 0);
            EXPECT_TRUE(window.ownerModes.empty());
        }
    // ReadAllPresets never asked for a file, so the link is checked before the dialog.
    EXPECT_TRUE(window.queuedWhenAsked.empty());
}

TEST_F(BulkSequences, ArgumentsOutOfRangeAreIgnored)
{
    const std::function<void(SendSequences&)> calls[] = {
        [](SendSequences& v) { v.SendCurrentAsPreset(-1, false); },
        [](SendSequences& v) { v.SendCurrentAsPreset(7, true); },
        [](SendSequences& v) { v.ReadCurrentData(7); },
        [](SendSequences& v) { v.ReadCurrentData(-1); },
        [](SendSequences& v) { v.SendSystemCommand(SYS_SOURCE_SET, 7); },
        [](SendSequences& v) { v.SendSystemCommand(1, 0); },   // no such sub-type
        [](SendSequences& v) { v.RecallPreset(0); },
        [](SendSequences& v) { v.RecallPreset(7); },
        [](SendSequences& v) { v.SendChannelData(12, 0); },
        [](SendSequences& v) { v.SendChannelData(-1, 0); },
        [](SendSequences& v) { v.SendMusicInputBlock(4); },
        [](SendSequences& v) { v.SendOutputBlock(12); },
        [](SendSequences& v) { v.SendOutputOnState(-1); },
        [](SendSequences& v) { v.CopyOutputAndSend(0, 12); },
        [](SendSequences& v) { v.CopyOutputAndSendChecked(12, 0); },
        [](SendSequences& v) { v.ResetMusicInputEq(4); },
        [](SendSequences& v) {
            // An out-of-range current output makes ResetOutputEq refuse as well.
            g_curOutput = OUTPUT_COUNT;
            v.ResetOutputEq();
        },
    };
    // The master byte is saved so the loop can show that a refused call does not even switch
    // master off.
    const uint8_t masterEnable = g_sysMaster[SYS_MASTER_ENABLE];
    for (size_t i = 0; i < std::size(calls); ++i) {
        SCOPED_TRACE(i);
        calls[i](sends);
        EXPECT_EQ(command.GetCount(), 0);
        EXPECT_EQ(g_bTransferActive, 0);
        EXPECT_EQ(g_sysMaster[SYS_MASTER_ENABLE], masterEnable);
    }
    // None of the refusals is shown as a link failure.
    EXPECT_EQ(window.failures, 0);
}

// --- Whole channels --------------------------------------------------------------------

// The basic item starts at the on byte.
uint8_t OnByteOfBasicItem(const QueuedFrame& f)
{
    return f.payload[0];
}

TEST_F(BulkSequences, TheOffStateBeforeAnOutputBlockGoesOutTwiceAndTheBlockEndsWithTheSwitchBack)
{
    {
        CommandLock lock(g_csCommand);
        data->GetOut(4).SetOn(1);
    }
    // Output 4 is on in the model, and the two calls together queue four frames.
    sends.SendOutputOnState(4);
    sends.SendOutputBlock(4);
    const std::vector<QueuedFrame> frames = Queued();

    ASSERT_EQ(frames.size(), 4u);
    const int basicItem = data->GetOut(4).GetBasicSlot();
    for (size_t i : {0u, 1u, 3u}) {
        EXPECT_EQ(frames[i].block, BLOCK_OUTPUT);
        EXPECT_EQ(frames[i].channel, 4);
        EXPECT_EQ(frames[i].item, basicItem);
    }
    // The first two frames carry the basic item with the on byte at 0, switching the output off
    // before its block.
    EXPECT_EQ(OnByteOfBasicItem(frames[0]), 0);
    EXPECT_EQ(OnByteOfBasicItem(frames[1]), 0);
    EXPECT_EQ(frames[2].payload.size(), static_cast<size_t>(OUTPUT_SIZE));
    // The whole block goes out with the on byte cleared, though the model still holds 1.
    EXPECT_EQ(frames[2].payload[OUT_ON], 0);
    // The closing basic item switches output 4 back on.
    EXPECT_EQ(OnByteOfBasicItem(frames[3]), 1);
    CommandLock lock(g_csCommand);
    EXPECT_EQ(data->GetOut(4).GetOn(), 1);
    // Afterwards the model keeps on = 1 and has no basic item left pending.
    EXPECT_EQ(data->GetOut(4).GetBasicPending(), 0);
}

TEST_F(BulkSequences, AMusicInputBlockIsSentBetweenMasterOffAndBackOn)
{
    sends.SendMusicInputBlock(1);
    const std::vector<QueuedFrame> frames = Queued();
    // There are five frames: system data, three frames of music input 1 (the middle one the whole
    // MUSIC_SIZE block), then system data again.
    ASSERT_EQ(frames.size(), 5u);
    EXPECT_EQ(frames[0].channel, SYS_SYSTEM_DATA);
    EXPECT_EQ(frames[1].block, BLOCK_MUSIC_IN);
    EXPECT_EQ(frames[2].block, BLOCK_MUSIC_IN);
    EXPECT_EQ(frames[2].payload.size(), static_cast<size_t>(MUSIC_SIZE));
    EXPECT_EQ(frames[3].block, BLOCK_MUSIC_IN);
    EXPECT_EQ(frames[4].channel, SYS_SYSTEM_DATA);
    for (const QueuedFrame& f : frames)
        EXPECT_EQ(f.channel, f.block == BLOCK_MUSIC_IN ? 1 : SYS_SYSTEM_DATA);
}

TEST_F(BulkSequences, ACheckedCopyKeepsATweetersHighPassOn)
{
    // The filters hold their frequencies at 20 Hz and above, so of the
    // tweeter rule only the switched-off high-pass can show.
    struct Case {
        int position;
        uint8_t highPassSlope;
    };
    const Case cases[] = {
        {POS_FR_TWEETER, 1},
        {POS_C_TWEETER, 1},
        {POS_FL_WOOFER, SLOPE_OFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        {
            CommandLock lock(g_csCommand);
            // Output 6 is given the case's speaker position before output 1's crossover is copied
            // onto it.
            MapPosition(6) = static_cast<uint8_t>(c.position);
            BandSlot xover{};
            // The source crossover has its high-pass at 15 and switched off and its low-pass at
            // 18, both below the 20 the check enforces.
            WriteU16LE(&xover[XO_HP_FREQ], 15);
            xover[XO_HP_SLOPE] = SLOPE_OFF;
            WriteU16LE(&xover[XO_LP_FREQ], 18);
            data->GetOut(1).SetCrossover(xover.data());
        }
        sends.CopyOutputAndSendChecked(1, 6);
        const std::vector<QueuedFrame> frames = Queued();

        const BandSlot result = data->GetOut(6).GetCrossover();
        // The checked copy lifts the high-pass frequency to at least 20. A tweeter position gets
        // slope 1, while the woofer keeps SLOPE_OFF.
        EXPECT_GE(ReadU16LE(&result[XO_HP_FREQ]), 20);
        EXPECT_EQ(result[XO_HP_SLOPE], c.highPassSlope);
        ExpectRuns(frames, {System(W, 0, SYS_SYSTEM_DATA), {1, W, 0, BLOCK_OUTPUT, 6, UNNUMBERED},
                            System(W, 0, SYS_SYSTEM_DATA)});
        // The queued block of output 6 carries the same slope byte as the model.
        EXPECT_EQ(frames[1].payload[OUT_XOVER + static_cast<int>(XO_HP_SLOPE)], c.highPassSlope);
    }
}

TEST_F(BulkSequences, ResettingTheOutputEqualiserCoversItsLinkGroupInIndexOrder)
{
    g_curOutput = 5;
    // Output 2 joins output 5's link group, while output 3 is left as it was.
    g_linkGroup[2] = g_linkGroup[5];
    {
        CommandLock lock(g_csCommand);
        // Band 7 of outputs 2, 3 and 5 is moved to 5000, so a reset shows.
        for (int k : {2, 3, 5})
            data->GetOut(k).GetBand(7)->SetFreq(5000, 1);
    }
    sends.ResetOutputEq();
    const std::vector<QueuedFrame> frames = Queued();

    // The current output 5 goes first, then its group member 2, each as one unnumbered block
    // between system-data frames.
    ExpectRuns(frames, {System(W, 0, SYS_SYSTEM_DATA), {1, W, 0, BLOCK_OUTPUT, 5, UNNUMBERED},
                        {1, W, 0, BLOCK_OUTPUT, 2, UNNUMBERED}, System(W, 0, SYS_SYSTEM_DATA)});
    CommandLock lock(g_csCommand);
    for (int band = 0; band < OUTPUT_BAND_COUNT; ++band) {
        EXPECT_EQ(data->GetOut(5).GetBand(band)->GetFreq(), g_isoBandFreq[band]);
        EXPECT_EQ(data->GetOut(2).GetBand(band)->GetFreq(), g_isoBandFreq[band]);
    }
    // Output 3 is not covered by the reset and keeps 5000.
    EXPECT_EQ(data->GetOut(3).GetBand(7)->GetFreq(), 5000);
}

TEST_F(BulkSequences, ResettingAMusicInputEqualiserSpreadsTheLowerBandsOverTheAxis)
{
    sends.ResetMusicInputEq(2);
    const std::vector<QueuedFrame> frames = Queued();

    ExpectRuns(frames, {System(W, 0, SYS_SYSTEM_DATA), {1, W, 0, BLOCK_MUSIC_IN, 2, UNNUMBERED},
                        System(W, 0, SYS_SYSTEM_DATA)});
    CommandLock lock(g_csCommand);
    CMusic_InData& music = data->GetMusic(2);
    // Bands 0..14 span 20 to 20000; band 15 starts again at 630, and band 30 reaches 20000.
    EXPECT_EQ(music.GetBand(0)->GetFreq(), 20);
    EXPECT_EQ(music.GetBand(14)->GetFreq(), 20000);
    EXPECT_EQ(music.GetBand(15)->GetFreq(), 630);
    EXPECT_EQ(music.GetBand(30)->GetFreq(), 20000);
}

TEST_F(BulkSequences, SystemCommandsRecallAndSpeakerPositions)
{
    sends.SendSystemCommand(SYS_WIFI_RESET, 0);
    std::vector<QueuedFrame> frames = Queued();
    ASSERT_EQ(frames.size(), 1u);
    // The WiFi reset frame asks for a long wait. It also marks a transfer active, with its own
    // progress bar in a transfer window of owner mode 1.
    EXPECT_TRUE(frames[0].longWait);
    EXPECT_EQ(g_bTransferActive, 1);
    // The WiFi reset runs its own bar in the transfer window.
    EXPECT_EQ(window.progressStarts, 1);
    EXPECT_EQ(window.ownerModes, std::vector<int>{1});
    // The flag is cleared by hand, so the next command's effect on it can be seen.
    g_bTransferActive = 0;

    sends.SendSystemCommand(SYS_SOURCE_SET, 0);
    frames = Queued();
    ASSERT_EQ(frames.size(), 1u);
    // The source set is an ordinary write: no long wait and no transfer.
    EXPECT_FALSE(frames[0].longWait);
    EXPECT_EQ(g_bTransferActive, 0);

    g_curPresetNo = 3;
    sends.RecallPreset(4);
    frames = Queued();
    // Recalling preset 4 writes its name, then a current-preset frame; that frame carries 0, not
    // 4.
    ExpectRuns(frames, {System(W, 4, SYS_PRESET_NAME), System(W, 0, SYS_CUR_PRESET)});
    EXPECT_EQ(frames[1].payload[0], 0);

    sends.SendChannelData(3, 0);
    frames = Queued();
    ASSERT_EQ(frames.size(), 3u);
    // The channel data starts with both speaker-type frames, then output 3's crossover item, at
    // OUT_XOVER / ITEM_SIZE.
    ExpectRuns({frames[0], frames[1]}, {System(W, 0, SYS_SPK_TYPE_A), System(W, 0, SYS_SPK_TYPE_B)});
    EXPECT_EQ(frames[2].channel, 3);
    EXPECT_EQ(frames[2].item, OUT_XOVER / ITEM_SIZE);

    sends.SendChannelData(0, 1);
    frames = Queued();
    // With 1 as the second argument, every output's crossover item follows the two speaker-type
    // frames, in order 0..11.
    ASSERT_EQ(frames.size(), 2u + OUTPUT_COUNT);
    for (int k = 0; k < OUTPUT_COUNT; ++k) {
        EXPECT_EQ(frames[2 + k].channel, k);
        EXPECT_EQ(frames[2 + k].item, OUT_XOVER / ITEM_SIZE);
    }
}

TEST_F(BulkSequences, ThePositionFramesGoOutInFrameOrderAndOnlyThoseMarked)
{
    struct Case {
        PositionFrames marked;
        std::vector<int> subTypes;
    };
    const Case cases[] = {
        {{false, false}, {}},
        {{true, false}, {SYS_SPK_TYPE_A}},
        {{false, true}, {SYS_SPK_TYPE_B}},
        {{true, true}, {SYS_SPK_TYPE_A, SYS_SPK_TYPE_B}},
    };
    for (const Case& c : cases) {
        // Each case queues only the marked frames, A before B, and none when neither is marked.
        sends.SendPositionFrames(c.marked);
        std::vector<int> subTypes;
        for (const QueuedFrame& f : Queued()) {
            EXPECT_EQ(f.command, W);
            EXPECT_EQ(f.block, BLOCK_SYSTEM);
            subTypes.push_back(f.channel);
        }
        EXPECT_EQ(subTypes, c.subTypes);
    }
    connected = 0;
    // With the link down nothing is queued, even with both frames marked.
    sends.SendPositionFrames({true, true});
    EXPECT_EQ(command.GetCount(), 0);
}

} // namespace
