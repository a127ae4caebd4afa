// The preset data set: the effect set, the microphone, the four music inputs
// and the twelve outputs as editable objects. It loads itself from a device
// image, writes itself back into the current image, saves itself in archives
// and answers the worker's "what next?" with one frame request at a time, in
// a fixed order.
//
// Setters run on the window thread, the scan on the worker; both hold
// g_csCommand, so the scan never packs a group half-written.
#pragma once

#include "Effect_Data.h"
#include "FrameRequest.h"
#include "KTV_MicRoute.h"
#include "KTV_MusicRoute.h"
#include "KTV_OutRoute.h"
#include "OutputMap.h"

#include <optional>
#include <string>

class CArchive;

// LoadFromImage modes: the preset number the image came from, or a file load.
constexpr int LOAD_FROM_FILE = -1;

// The device's system bytes as the data set reads them.
constexpr int SYS_INPUT_SOURCE = 0;       // g_sysInput: source type
constexpr int SYS_INPUT_MODE = 1;         //             input mode
constexpr int SYS_INPUT_FIRST_LEVEL = 2;  //             levels, bytes 2..7
constexpr int SYS_MASTER_MUTE_ALL = 4;    // g_sysMaster: mute-all flag

// Source types the device knows: 0 digital, 1 high level, 2 Bluetooth,
// 3 AUX, 4 and 5 without an entry in the source list.
constexpr int SOURCE_TYPE_COUNT = 6;
constexpr bool IsSourceType(int type)
{
    return type >= 0 && type < SOURCE_TYPE_COUNT;
}

// What a received output map changed: the position frames to send back
// corrected, and the device's source type when it is one.
struct OutputMapReceipt {
    PositionFrames corrected{};
    std::optional<int> sourceType;
};

// What a status report changed.
struct InputStatusReceipt {
    bool sourceChanged = false;
    bool levelsChanged = false;
    int sourceType = 0;
};

class CKTV_Data {
public:
    // Builds every channel with nothing pending, whatever g_editFlag is, its
    // outputs mixing as the current image does, then publishes the outputs
    // for link propagation (InitLinkGroups).
    CKTV_Data();
    // The output route clears the g_linkOutputs entries that point into it.
    ~CKTV_Data() = default;
    // Channels are reached through pointers (g_linkOutputs, the pages).
    CKTV_Data(const CKTV_Data&) = delete;
    CKTV_Data& operator=(const CKTV_Data&) = delete;

    // Each output in a group of its own, published in g_linkOutputs; the
    // left/right link is off.
    void InitLinkGroups();

    // Clears every pending flag of every channel (groups and bands); a band
    // still walking toward its set frequency ends there without a frame. The
    // master block is requested when requestMaster is 1, the input block and
    // the current preset number not.
    void SetAllPending(int requestMaster);

    void SetOutCurveRect(const PlotRect& rect);
    void SetMusicCurveRect(const PlotRect& rect);
    // One plot rectangle for the music inputs and the outputs alike; nothing
    // in the program calls it.
    void SetCurveRect(const PlotRect& rect);

    // Every channel from a 5000-byte image; raises no pending flag. The effect
    // set is taken only for mode 0 (the current data) and 6; a file load
    // (LOAD_FROM_FILE) keeps it.
    void LoadFromImage(const uint8_t* image, int mode);
    // Every channel into the current image; queues nothing.
    void WriteAllToImage();

    // The pending-change scan: packs the first pending group into the current
    // image and returns the request for its frame, or the status read when
    // nothing is pending. Called by the worker while it holds g_csCommand.
    FrameRequest SendNextChange();

    // index 0 only; 0..3; 0..11. Indexes outside are held at the nearest channel.
    CMIC_InData& GetMic(int index);
    CMusic_InData& GetMusic(int index);
    CKTV_OutData& GetOut(int index);
    CEffect_Data& GetEffect() { return m_effect; }

    // Each output's crossover item into its entry of g_xoverTable.
    void CopyCrossoversToTable();

    // The effect record, then the microphone, music and output routes; the
    // preset name is not saved. A load changes the set only when every record
    // is whole, and returns false (the set as it was) otherwise.
    bool Serialize(CArchive& ar);

    // The preset name as the scan last read it from the image; empty at first.
    std::string GetPresetName() const;

    // --- The device's system data, applied under g_csCommand ---
    // The speaker positions of outputs 1..8 (half 0) or 1..12 (half 1) as
    // the device sent them, duplicates removed, with the input side the
    // device reported; the map lock ends. Queues nothing.
    OutputMapReceipt ApplyReceivedOutputMap(int half);
    // The device's input status report of byteCount bytes (g_deviceStatus):
    // the source type and the levels and master enable it carries.
    InputStatusReceipt ApplyInputStatus(int byteCount);
    // The user chose source type type: stored, and mute-all cleared. True
    // when mute-all was set (the master block must follow). Refused (false,
    // nothing stored) for a type the device does not know.
    bool StoreInputSource(int type);

    // --- Preset name ---
    // The name of the current image.
    std::string CurrentPresetName() const;
    // The name as the user typed it (single-byte characters only, "Custom"
    // when none are left) into the current image, for the next scan to send.
    // An over-long name is refused with its message and sets nothing.
    // shownName, when given, is the name the user sees and later edits (a
    // title of Chinese characters alone is stored as "Custom").
    bool SetPresetName(const std::string& text, const std::optional<std::string>& shownName = std::nullopt);
    // The view has shown the "Custom" name the scan sent for a stored
    // preset: the scan sends it once more, as the name of the current data.
    void RepeatPresetNameAsCurrent();

private:
    struct Unpublished {};
    // A set nobody edits (an archive being checked): its outputs stay out of
    // g_linkOutputs.
    explicit CKTV_Data(Unpublished);

    // Every group and band not pending, each sent frequency at its set one.
    void SettleChannels();
    // Each output's mix levels from its block of the current image; marks nothing.
    void TakeImageMixLevels();
    // Step 4 of the scan: after a change has gone out, the preset is "Custom".
    std::optional<FrameRequest> RenameToCustom();
    bool SerializeRecords(CArchive& ar);

    CEffect_Data m_effect;
    CKTV_MicRoute m_micRoute;
    CKTV_MusicRoute m_musicRoute;
    CKTV_OutRoute m_outRoute;
    std::string m_strPresetName;   // guarded by g_csCommand
};
