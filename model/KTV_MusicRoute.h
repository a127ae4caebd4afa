// The data set's four music inputs, created with their names, colours and
// band sets, in channel order. The route owns them for its whole life, so
// pointers to an input stay valid.
#pragma once

#include "DataDefine.h"
#include "FrameRequest.h"
#include "Music_InData.h"

#include <array>
#include <cstdint>
#include <optional>

class CArchive;

class CKTV_MusicRoute {
public:
    // Built while g_editFlag is 0, the inputs start with nothing pending.
    CKTV_MusicRoute();
    CKTV_MusicRoute(const CKTV_MusicRoute&) = delete;
    CKTV_MusicRoute& operator=(const CKTV_MusicRoute&) = delete;

    int GetCount() const { return MUSIC_COUNT; }
    CMusic_InData& GetAt(int index);   // 0..3
    const CMusic_InData& GetAt(int index) const;

    // Input index from its 288-byte block.
    void LoadChannel(int index, const uint8_t* block);
    // All four from their blocks of a 5000-byte image; raises no pending flag.
    void LoadFromImage(const uint8_t* image);
    // All four into the current image; no frame.
    void WriteAllToImage();
    // Every input's flags and filters take value (see CMusic_InData::SetAllPending).
    void SetAllPending(int value);
    // The first pending group of inputs 0..3 in order, packed, as its frame;
    // nothing when no input has one. The caller marks the change as sent.
    std::optional<FrameRequest> NextPendingFrame();
    void SetCurveRect(const PlotRect& rect);

    // The four records in order. A load stops at the first record that runs
    // short and returns false; the inputs before it have taken their records.
    bool Serialize(CArchive& ar);

private:
    std::array<CMusic_InData, MUSIC_COUNT> m_inputs;
};
