// What the user interface sends besides live edits: whole-preset transfers in
// both directions, the device-information read after a connect, single system
// commands, whole-block sends of one channel and the equaliser resets. Each
// builds its frames and queues them on the command object; the worker (or
// the serial driver) carries them.
//
// Every operation holds g_csCommand from its first image change to its last
// queued frame, so the worker never sends half a sequence or a half-packed
// image. "Not connected" queues nothing. Arguments that select a preset,
// channel or output outside their range are ignored.
//
// Threads: the window thread calls these; the window they show is reached
// through Window, on the same thread.
#pragma once

#include "FrameRequest.h"
#include "OutputMap.h"

#include <atomic>
#include <memory>
#include <optional>

class CKTVCommand;
class CKTV_Data;
class CSendData;

class SendSequences {
public:
    // What a sequence shows of itself; the view implements it.
    class Window {
    public:
        // The transfer window with its bar at 0..upper.
        virtual void SetTransferRange(int upper) = 0;
        // Owner mode 0 holds the main view while the window is up; 1 the
        // open machine-preset dialog instead, when there is one.
        virtual void ShowTransfer(int ownerMode) = 0;
        // A bar that runs by itself until the command's result arrives.
        virtual void StartProgress() = 0;
        // The timed "connection failure" message of the current link type.
        virtual void ShowConnectFailure() = 0;
        // The file a read of all presets goes to; false: the user cancelled.
        virtual bool ChooseAllPresetsFile() = 0;

    protected:
        ~Window() = default;
    };

    // None is owned; all outlive the sequences. connected: the link is up.
    SendSequences(CKTVCommand& command, CKTV_Data& data, const std::atomic<int>& connected, Window& window);
    SendSequences(const SendSequences&) = delete;
    SendSequences& operator=(const SendSequences&) = delete;

    // --- Whole presets ---
    void SendAllPresets();
    void SendCurrentAsPreset(int preset, bool whole);
    void ReadAllPresets();
    void ReadCurrentData(int preset);
    // all false: the handshake and the version; true: the rest of the
    // device's information once the version was accepted.
    void RequestDeviceInfo(bool all);

    // --- System commands ---
    void SendSystemCommand(int subType, int preset);
    // The system frame at the end of the queue, whether or not a device listens.
    void AddSystemFrame(int subType, int preset);
    // The position frames marked in frames, in frame order.
    void SendPositionFrames(const PositionFrames& frames);
    // false: the master enable byte is saved and cleared; true: put back.
    // Both queue the master block.
    void MuteMaster(bool restore);
    void RecallPreset(int preset);
    void RequestSystemDataSend(bool on);
    void RequestSourceSetSend(bool on);

    // --- Channels ---
    // mode 0: one output's speaker position and crossover; 1: all outputs'.
    void SendChannelData(int output, int mode);
    void SendMusicInputBlock(int input);
    void SendOutputBlock(int output);
    // The crossover item of each output whose bit is set (bit k: output k),
    // as the data set holds it.
    void SendOutputCrossovers(int outputs);
    void SendOutputOnState(int output);
    void CopyOutputAndSend(int from, int to);
    // The same, keeping a tweeter's high-pass on, between master off and on.
    void CopyOutputAndSendChecked(int from, int to);
    // The current output's equaliser and those of its link group.
    void ResetOutputEq();
    void ResetMusicInputEq(int input);

    // --- Progress of a bulk sequence ---
    void SetTransferRange();
    // A new link numbers its frames from 0.
    void ResetProgress() { m_nProgressCount = 0; }
    int GetProgressCount() const { return m_nProgressCount; }

    // The link's connected flag, which every send asks first.
    bool IsConnected() const { return m_connected.load() != 0; }

private:
    enum class EndMark { None, EndOfWrite, EndOfRead };
    enum class Count { Advance, Keep };

    void Queue(std::unique_ptr<CSendData> frame);
    void QueueRequest(const std::optional<FrameRequest>& request);
    void QueueNumbered(std::unique_ptr<CSendData> frame, EndMark mark = EndMark::None, Count count = Count::Advance);
    // The 4 music-input blocks, then the 12 output blocks, numbered; the last
    // carries mark and count. From the current image with preset byte preset,
    // or from stored preset preset.
    void QueueChannelBlocks(int preset, bool fromCurrent, EndMark mark, Count count);
    void QueueChannelReads(int preset, bool toCurrent, EndMark mark, Count count);
    void FinishSequence(int ownerMode);
    template <class Channel>
    void QueueOffState(Channel& channel);
    template <class Channel>
    void QueueWholeChannel(Channel& channel, int blockType, int index);
    void QueueWholeOutput(int output);

    CKTVCommand& m_command;
    CKTV_Data& m_data;
    const std::atomic<int>& m_connected;
    Window& m_window;

    // Window thread only.
    int m_nProgressCount = 0;       // number of the next frame of a bulk sequence
    int m_nSavedOnState = 0;        // on switch of the channel whose block is being sent
    int m_nSavedMasterEnable = 0;   // master enable byte saved by MuteMaster
};
