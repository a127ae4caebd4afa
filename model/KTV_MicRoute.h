// The data set's one microphone input ("Mic 1"), created with its colour and
// band set. The route owns it for its whole life.
#pragma once

#include "DataDefine.h"
#include "MIC_InData.h"

#include <array>
#include <cstdint>

class CArchive;

class CKTV_MicRoute {
public:
    // Built while g_editFlag is 0, the microphone starts with nothing pending.
    CKTV_MicRoute();
    CKTV_MicRoute(const CKTV_MicRoute&) = delete;
    CKTV_MicRoute& operator=(const CKTV_MicRoute&) = delete;

    int GetCount() const { return MIC_COUNT; }
    CMIC_InData& GetAt(int index);   // only 0
    const CMIC_InData& GetAt(int index) const;

    // Microphone index from its 112-byte block.
    void LoadChannel(int index, const uint8_t* block);
    // From the microphone block of a 5000-byte image; raises no pending flag.
    void LoadFromImage(const uint8_t* image);
    // Into the current image; no frame.
    void WriteAllToImage();
    // The flags and filters take value (see CMIC_InData::SetAllPending).
    void SetAllPending(int value);

    // The records in order; false when one runs short.
    bool Serialize(CArchive& ar);

private:
    std::array<CMIC_InData, MIC_COUNT> m_mics;
};
