/*
 * Queues command frames for the device, each added under g_csCommand through the command object's
 * AddCommand: whole-preset writes and reads, device-information requests, system commands and
 * channel sends. Bulk transfers number their frames with m_nProgressCount and mark the last one
 * end-of-write or end-of-read. The window's transfer range is then set to the count and
 * g_bTransferActive raised. MuteMaster(false) saves and clears the master enable and
 * MuteMaster(true) puts the saved value back, so the two must pair. Most senders queue nothing
 * without a connection, though several still change the model first.
 */
#include "SendSequences.h"

#include "ByteOrder.h"
#include "DataDefine.h"
#include "FrameBuilder.h"
#include "KTVCommand.h"
#include "KTV_Data.h"
#include "LinkFlags.h"
#include "Sync.h"
#include "Units.h"

#include <algorithm>
#include <iterator>

namespace {

// Both ends count: InRange(p, 0, LAST_PRESET) admits 0 as well as LAST_PRESET.
constexpr bool InRange(int value, int lowest, int highest)
{
    return value >= lowest && value <= highest;
}

// The loops take stored presets 1 to PRESET_COUNT and use 0 for the current data, so the last
// preset number is the count itself, while outputs and music inputs are zero-based.
constexpr int LAST_PRESET = PRESET_COUNT;
constexpr int LAST_OUTPUT = OUTPUT_COUNT - 1;
constexpr int LAST_MUSIC_INPUT = MUSIC_COUNT - 1;

// The channel blocks of a preset in the order the device takes them.
struct PresetBlocks {
    int blockType;
    int count;
};
// The frames of a preset go out in this table's order, and IsLastBlock treats the final entry's
// last channel as the preset's last frame.
constexpr PresetBlocks kPresetBlocks[] = {
    {BLOCK_MUSIC_IN, MUSIC_COUNT},
    {BLOCK_OUTPUT, OUTPUT_COUNT},
};

// Compares addresses, so blocks must be an element of kPresetBlocks itself, not a copy; only the
// last channel of the output entry gives true.
bool IsLastBlock(const PresetBlocks& blocks, int channel)
{
    return &blocks == std::prev(std::end(kPresetBlocks)) && channel == blocks.count - 1;
}

// Positions whose speaker plays only high frequencies: their high-pass must
// stay on and at 20 Hz or above.
constexpr int kTweeterPositions[] = {POS_FL_TWEETER, POS_FR_TWEETER, POS_RL_TWEETER, POS_RR_TWEETER,
                                     POS_C_TWEETER};
constexpr uint16_t kLowestHighPassHz = 20;
constexpr uint16_t kHighestLowPassHz = 20000;
constexpr uint8_t kSlope12dB = 1;

bool IsTweeterPosition(int position)
{
    return std::find(std::begin(kTweeterPositions), std::end(kTweeterPositions), position) !=
           std::end(kTweeterPositions);
}

// A high-pass below 20 Hz is raised to 20, and only then a low-pass also below 20 becomes 20000 so
// the band stays open. For example, HP 10 and LP 15 become 20 and 20000, while HP 10 and LP 5000
// become 20 and 5000. A high-pass slope that is off is switched to the 12 dB value.
void ClampTweeterCrossover(BandSlot& xover)
{
    if (ReadU16LE(&xover[XO_HP_FREQ]) < kLowestHighPassHz) {
        WriteU16LE(&xover[XO_HP_FREQ], kLowestHighPassHz);
        if (ReadU16LE(&xover[XO_LP_FREQ]) < kLowestHighPassHz)
            WriteU16LE(&xover[XO_LP_FREQ], kHighestLowPassHz);
    }
    if (xover[XO_HP_SLOPE] == SLOPE_OFF)
        xover[XO_HP_SLOPE] = kSlope12dB;
}

} // namespace

// Only references are kept; the command object, data, connected flag and window must outlive this
// object.
SendSequences::SendSequences(CKTVCommand& command, CKTV_Data& data, const std::atomic<int>& connected,
                             Window& window)
    : m_command(command), m_data(data), m_connected(connected), m_window(window)
{
}

// --- Building blocks ------------------------------------------------------------------

void SendSequences::Queue(std::unique_ptr<CSendData> frame)
{
    m_command.AddCommand(std::move(frame));
}

// An empty request queues nothing, and a null frame from the builder is dropped by the queue.
void SendSequences::QueueRequest(const std::optional<FrameRequest>& request)
{
    if (request)
        Queue(BuildRequestedFrame(*request));
}

// A null frame returns before counting, so a refused frame takes no number. Otherwise it gets the
// current count as its progress, and Advance moves the count on afterwards.
void SendSequences::QueueNumbered(std::unique_ptr<CSendData> frame, EndMark mark, Count count)
{
    if (!frame)
        return;
    frame->SetBulkMark(true);
    frame->SetProgress(m_nProgressCount);
    frame->SetEndOfWrite(mark == EndMark::EndOfWrite);
    frame->SetEndOfRead(mark == EndMark::EndOfRead);
    Queue(std::move(frame));
    if (count == Count::Advance)
        ++m_nProgressCount;
}

// Every frame but the last advances the count; the last takes the caller's mark and count. With n
// blocks and Count::Keep, starting at 0, the frames are numbered 0 to n-1 and the count ends at
// n-1, so the range ends on the last frame's number.
void SendSequences::QueueChannelBlocks(int preset, bool fromCurrent, EndMark mark, Count count)
{
    for (const PresetBlocks& blocks : kPresetBlocks)
        for (int channel = 0; channel < blocks.count; ++channel) {
            const bool last = IsLastBlock(blocks, channel);
            QueueNumbered(BuildBlockFrame(preset, blocks.blockType, channel, fromCurrent, !fromCurrent),
                          last ? mark : EndMark::None, last ? count : Count::Advance);
        }
}

void SendSequences::QueueChannelReads(int preset, bool toCurrent, EndMark mark, Count count)
{
    for (const PresetBlocks& blocks : kPresetBlocks)
        for (int channel = 0; channel < blocks.count; ++channel) {
            const bool last = IsLastBlock(blocks, channel);
            QueueNumbered(BuildBlockReadFrame(preset, blocks.blockType, channel, toCurrent, true),
                          last ? mark : EndMark::None, last ? count : Count::Advance);
        }
}

// The range is taken from the count before the transfer is flagged active and shown.
void SendSequences::FinishSequence(int ownerMode)
{
    SetTransferRange();
    g_bTransferActive = 1;
    m_window.ShowTransfer(ownerMode);
}

void SendSequences::SetTransferRange()
{
    m_window.SetTransferRange(m_nProgressCount);
}

// Step 1 of a whole-channel send: the channel goes quiet while its block is rewritten.
template <class Channel>
void SendSequences::QueueOffState(Channel& channel)
{
    // The saved switch lives in a member, so a second QueueOffState before the restore overwrites
    // it.
    m_nSavedOnState = channel.GetOn();
    channel.SetOn(0);
    channel.SetBasicPending(0);
    QueueRequest(channel.WriteBasicToImage(true));
}

template <class Channel>
void SendSequences::QueueWholeChannel(Channel& channel, int blockType, int index)
{
    // The block frame is built while the model's switch is still 0; the original switch goes back
    // afterwards in its own basic frame.
    QueueOffState(channel);
    channel.WriteAllToImage();
    Queue(BuildBlockFrame(0, blockType, index, true, false));
    channel.SetOn(m_nSavedOnState);
    channel.SetBasicPending(0);
    QueueRequest(channel.WriteBasicToImage(true));
}

// Unlike QueueWholeChannel, no off and on frames surround the block.
void SendSequences::QueueWholeOutput(int output)
{
    m_data.GetOut(output).WriteAllToImage();
    Queue(BuildBlockFrame(0, BLOCK_OUTPUT, output, true, false));
}

// --- Whole presets --------------------------------------------------------------------

void SendSequences::SendAllPresets()
{
    if (!IsConnected())
        return;
    CommandLock lock(g_csCommand);
    // The enable is copied before MuteMaster(false) clears it and is written straight back before
    // the final system-data frame, so that frame carries the original value.
    const uint8_t masterEnable = g_sysMaster[SYS_MASTER_ENABLE];
    MuteMaster(false);
    Queue(BuildSystemFrame(SYS_SPK_TYPE_A, 0));
    Queue(BuildSystemFrame(SYS_SPK_TYPE_B, 0));

    // Preset 0's blocks come from the current data; each stored preset then sends its name frame
    // and blocks. With P presets and B blocks each, the range ends at B + P·(1 + B). The
    // speaker-type frames above stay unnumbered.
    m_nProgressCount = 0;
    QueueChannelBlocks(0, true, EndMark::None, Count::Advance);
    for (int preset = 1; preset <= LAST_PRESET; ++preset) {
        QueueNumbered(BuildSystemFrame(SYS_PRESET_NAME, preset));
        QueueChannelBlocks(preset, false, preset == LAST_PRESET ? EndMark::EndOfWrite : EndMark::None,
                           Count::Advance);
    }

    g_sysMaster[SYS_MASTER_ENABLE] = masterEnable;
    Queue(BuildSystemFrame(SYS_SOURCE_SET, 0));
    Queue(BuildSystemFrame(SYS_SYSTEM_DATA, 0));
    // A whole-preset write is no edit: the preset keeps its name.
    g_bChangeSent = 0;
    FinishSequence(1);
}

void SendSequences::SendCurrentAsPreset(int preset, bool whole)
{
    if (!InRange(preset, 0, LAST_PRESET))
        return;
    // Preset 0 fails silently without a connection; any other preset shows the failure.
    if (!IsConnected()) {
        if (preset != 0)
            m_window.ShowConnectFailure();
        return;
    }
    CommandLock lock(g_csCommand);
    // A whole store writes the full model into the image; otherwise the master is muted around the
    // blocks.
    if (whole)
        m_data.WriteAllToImage();
    else
        MuteMaster(false);
    // A whole store carries the number itself; otherwise the scan sends it.
    SetCurPresetNo(preset, whole ? CurPresetNotice::DeviceKnows : CurPresetNotice::Send);

    m_nProgressCount = 0;
    QueueNumbered(BuildSystemFrame(SYS_PRESET_NAME, preset));
    if (whole) {
        QueueNumbered(BuildSystemFrame(SYS_PRESET_NAME, 0));
        QueueNumbered(BuildSystemFrame(SYS_CUR_PRESET, 0));
    }
    // The last block carries the number that ends the range.
    QueueChannelBlocks(preset, true, EndMark::EndOfWrite, Count::Keep);
    if (!whole)
        MuteMaster(true);
    g_bChangeSent = 0;
    FinishSequence(1);
}

// Each stored preset is read into the image, not the current data, and only the last block of the
// last preset carries the end-of-read mark.
void SendSequences::ReadAllPresets()
{
    if (!IsConnected()) {
        m_window.ShowConnectFailure();
        return;
    }
    // The file comes first: a cancelled choice reads nothing. The link may
    // have gone while the question was open.
    if (!m_window.ChooseAllPresetsFile() || !IsConnected())
        return;
    CommandLock lock(g_csCommand);
    m_nProgressCount = 0;
    for (int preset = 1; preset <= LAST_PRESET; ++preset)
        QueueChannelReads(preset, false, preset == LAST_PRESET ? EndMark::EndOfRead : EndMark::None,
                          Count::Advance);
    FinishSequence(1);
}

void SendSequences::ReadCurrentData(int preset)
{
    if (!InRange(preset, 0, LAST_PRESET))
        return;
    if (!IsConnected()) {
        g_editFlag = 0;
        m_window.ShowConnectFailure();
        return;
    }
    CommandLock lock(g_csCommand);
    g_editFlag = 0;
    g_bChangeSent = 0;
    // Reading a stored preset makes it the device's current one; after a
    // connect the device's own number arrives with the information read.
    SetCurPresetNo(preset, CurPresetNotice::DeviceKnows);
    // After a connect the numbers go on from the device-information read.
    if (preset != 0) {
        m_nProgressCount = 0;
        MuteMaster(false);
    }
    QueueChannelReads(preset, true, EndMark::EndOfRead, Count::Keep);
    // The range is set before the name frame below is queued.
    SetTransferRange();
    g_bTransferActive = 1;
    if (preset != 0) {
        QueueNumbered(BuildSystemFrame(SYS_PRESET_NAME, 0));
        MuteMaster(true);
        m_window.ShowTransfer(1);
    } else {
        m_window.ShowTransfer(0);
    }
    g_bChangeSent = 0;
}

void SendSequences::RequestDeviceInfo(bool all)
{
    CommandLock lock(g_csCommand);
    // The version is the last entry of the read order; the connect asks for
    // it alone, the rest follow once it was accepted.
    constexpr int versionEntry = SYS_READ_ORDER_COUNT - 1;
    // The handshake and version reads are unnumbered and the pending flag is raised before them;
    // the full request numbers its frames without resetting the count.
    if (!all) {
        g_statusFlags[SF_HANDSHAKE_PENDING] = 1;
        Queue(BuildSystemReadFrame(SYS_HANDSHAKE, 0));
        Queue(BuildSystemReadFrame(g_sysReadOrder[versionEntry], 0));
        return;
    }
    for (int preset = 1; preset <= LAST_PRESET; ++preset)
        QueueNumbered(BuildSystemReadFrame(SYS_PRESET_NAME, preset));
    for (int entry = 0; entry < versionEntry; ++entry)
        QueueNumbered(BuildSystemReadFrame(g_sysReadOrder[entry], 0));
}

// --- System commands --------------------------------------------------------------------

void SendSequences::AddSystemFrame(int subType, int preset)
{
    CommandLock lock(g_csCommand);
    if (std::unique_ptr<CSendData> frame = BuildSystemFrame(subType, preset))
        Queue(std::move(frame));
}

void SendSequences::SendSystemCommand(int subType, int preset)
{
    if (!IsConnected() || !InRange(preset, 0, LAST_PRESET))
        return;
    CommandLock lock(g_csCommand);
    std::unique_ptr<CSendData> frame = BuildSystemFrame(subType, preset);
    if (!frame)
        return;
    // Any other subtype is queued as a plain frame with no progress display.
    if (subType != SYS_WIFI_RESET) {
        Queue(std::move(frame));
        return;
    }
    // The WiFi module restarts and answers late or not at all; the window
    // runs its own bar until the result arrives.
    frame->SetLongWait(true);
    g_bTransferActive = 1;
    Queue(std::move(frame));
    m_window.StartProgress();
    m_window.ShowTransfer(1);
}

// The master value changes even without a connection; only the frame needs one.
void SendSequences::MuteMaster(bool restore)
{
    CommandLock lock(g_csCommand);
    if (restore) {
        g_sysMaster[SYS_MASTER_ENABLE] = static_cast<uint8_t>(m_nSavedMasterEnable);
    } else {
        m_nSavedMasterEnable = g_sysMaster[SYS_MASTER_ENABLE];
        g_sysMaster[SYS_MASTER_ENABLE] = 0;
    }
    if (IsConnected())
        Queue(BuildSystemFrame(SYS_SYSTEM_DATA, 0));
}

// Stored presets 1 and up only; the name frame goes out before the current-preset number is set to
// 0 and sent.
void SendSequences::RecallPreset(int preset)
{
    if (!IsConnected() || !InRange(preset, 1, LAST_PRESET))
        return;
    CommandLock lock(g_csCommand);
    Queue(BuildSystemFrame(SYS_PRESET_NAME, preset));
    SetCurPresetNo(0, CurPresetNotice::DeviceKnows);
    Queue(BuildSystemFrame(SYS_CUR_PRESET, 0));
}

void SendSequences::RequestSystemDataSend(bool on)
{
    // Without a connection the flag is cleared whatever on says.
    g_statusFlags[SF_SEND_MASTER] = IsConnected() && on ? 1 : 0;
}

void SendSequences::RequestSourceSetSend(bool on)
{
    g_statusFlags[SF_SEND_INPUT] = IsConnected() && on ? 1 : 0;
}

void SendSequences::SendPositionFrames(const PositionFrames& frames)
{
    // Only positions whose entry is set send a frame, each through SendSystemCommand with its own
    // checks.
    for (int i = 0; i < POSITION_FRAME_COUNT; ++i)
        if (frames[i])
            SendSystemCommand(PositionFrameSubType(i), 0);
}

// --- Channels -----------------------------------------------------------------------

void SendSequences::SendChannelData(int output, int mode)
{
    CommandLock lock(g_csCommand);
    // Mode 0 handles one output and mode 1 all of them; any other mode queues nothing.
    if (mode == 0) {
        if (!InRange(output, 0, LAST_OUTPUT))
            return;
        // The position's crossover preset applies whether or not a device listens.
        CKTV_OutData& out = m_data.GetOut(output);
        out.SetOutputMapPreset(MapPosition(output));
        if (!IsConnected())
            return;
        Queue(BuildSystemFrame(SYS_SPK_TYPE_A, 0));
        Queue(BuildSystemFrame(SYS_SPK_TYPE_B, 0));
        Queue(BuildRequestedFrame(out.CommitCrossover()));
    } else if (mode == 1 && IsConnected()) {
        Queue(BuildSystemFrame(SYS_SPK_TYPE_A, 0));
        Queue(BuildSystemFrame(SYS_SPK_TYPE_B, 0));
        for (int k = 0; k < OUTPUT_COUNT; ++k)
            Queue(BuildRequestedFrame(m_data.GetOut(k).CommitCrossover()));
    }
}

void SendSequences::SendOutputBlock(int output)
{
    if (!IsConnected() || !InRange(output, 0, LAST_OUTPUT))
        return;
    CommandLock lock(g_csCommand);
    QueueWholeChannel(m_data.GetOut(output), BLOCK_OUTPUT, output);
}

// Bit k selects output k, so 0b101 sends outputs 0 and 2; bits from OUTPUT_COUNT up are ignored.
void SendSequences::SendOutputCrossovers(int outputs)
{
    if (!IsConnected())
        return;
    CommandLock lock(g_csCommand);
    for (int k = 0; k < OUTPUT_COUNT; ++k)
        if (outputs & (1 << k))
            Queue(BuildRequestedFrame(m_data.GetOut(k).CommitCrossover()));
}

void SendSequences::SendMusicInputBlock(int input)
{
    if (!IsConnected() || !InRange(input, 0, LAST_MUSIC_INPUT))
        return;
    CommandLock lock(g_csCommand);
    MuteMaster(false);
    QueueWholeChannel(m_data.GetMusic(input), BLOCK_MUSIC_IN, input);
    MuteMaster(true);
}

void SendSequences::SendOutputOnState(int output)
{
    if (!IsConnected() || !InRange(output, 0, LAST_OUTPUT))
        return;
    CommandLock lock(g_csCommand);
    CKTV_OutData& out = m_data.GetOut(output);
    // Only the off-state frame is queued; the model gets its switch back without a frame.
    QueueOffState(out);
    // The model keeps its switch; the block send that follows carries it.
    out.SetOn(static_cast<uint8_t>(m_nSavedOnState));
    out.SetBasicPending(0);
}

void SendSequences::CopyOutputAndSend(int from, int to)
{
    if (!InRange(from, 0, LAST_OUTPUT) || !InRange(to, 0, LAST_OUTPUT))
        return;
    CommandLock lock(g_csCommand);
    // With from equal to to nothing is copied, but the output is still sent.
    if (from != to)
        m_data.GetOut(to).CopyEqAndDynamics(m_data.GetOut(from));
    if (IsConnected())
        QueueWholeOutput(to);
}

void SendSequences::CopyOutputAndSendChecked(int from, int to)
{
    if (!InRange(from, 0, LAST_OUTPUT) || !InRange(to, 0, LAST_OUTPUT))
        return;
    CommandLock lock(g_csCommand);
    CKTV_OutData& out = m_data.GetOut(to);
    if (from != to)
        out.CopyEqAndDynamics(m_data.GetOut(from));
    // The clamp works on a copy of the crossover that is then written back to the output.
    if (IsTweeterPosition(MapPosition(to))) {
        BandSlot xover = out.GetCrossover();
        ClampTweeterCrossover(xover);
        out.SetCrossover(xover.data());
    }
    if (!IsConnected())
        return;
    MuteMaster(false);
    QueueWholeOutput(to);
    MuteMaster(true);
}

void SendSequences::ResetOutputEq()
{
    const int current = g_curOutput;
    if (!InRange(current, 0, LAST_OUTPUT))
        return;
    {
        CommandLock lock(g_csCommand);
        // One mute covers the current output and every other output in its link group, and each
        // gets the third-octave frequencies.
        MuteMaster(false);
        auto reset = [this](int output) {
            CKTV_OutData& out = m_data.GetOut(output);
            for (int band = 0; band < OUTPUT_BAND_COUNT; ++band)
                out.GetBand(band)->ResetBand(g_isoBandFreq[band]);
            if (IsConnected())
                QueueWholeOutput(output);
        };
        reset(current);
        for (int k = 0; k < OUTPUT_COUNT; ++k)
            if (k != current && g_linkGroup[k] == g_linkGroup[current])
                reset(k);
        MuteMaster(true);
    }
}

void SendSequences::ResetMusicInputEq(int input)
{
    if (!InRange(input, 0, LAST_MUSIC_INPUT))
        return;
    CommandLock lock(g_csCommand);
    CMusic_InData& music = m_data.GetMusic(input);
    // The lower half spreads over the axis' log-spaced points, the upper half
    // keeps the third-octave frequencies.
    for (int band = 0; band < MUSIC_BAND_COUNT; ++band)
        music.GetBand(band)->ResetBand(band < AXIS_FREQ_COUNT ? g_axisFreq[band] : g_isoBandFreq[band]);
    if (!IsConnected())
        return;
    MuteMaster(false);
    // The whole input goes as a single block frame for the current data, between a mute and its
    // restore.
    Queue(BuildRequestedFrame(music.WriteAllToBlockFrame(0)));
    MuteMaster(true);
}
