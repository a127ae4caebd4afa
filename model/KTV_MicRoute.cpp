/*
 * Creates the microphone inputs with their band sets, channel indices, colours and names, then
 * runs bulk operations over them: loading from an image, packing into the current image, setting
 * every pending flag and archiving. Image loads, packs and flag changes each hold g_csCommand
 * across the whole loop, so the pending-change scan never sees the inputs half-updated.
 */
#include "KTV_MicRoute.h"

#include "Colors.h"
#include "Sync.h"

#include <algorithm>
#include <cassert>

namespace {

constexpr int MIC_CROSSOVER_SLOT = 10;

struct MicSetup {
    const char* name;
    COLORREF color;
};

constexpr MicSetup kMicSetup[MIC_COUNT] = {
    {"Mic 1", RGB(255, 128, 51)},
};

} // namespace

CKTV_MicRoute::CKTV_MicRoute()
{
    for (int k = 0; k < MIC_COUNT; ++k) {
        CMIC_InData& mic = m_mics[k];
        mic.BuildEq(MIC_LAST_BAND, MIC_CROSSOVER_SLOT);
        mic.SetChannelIndex(k);
        mic.SetColor(kMicSetup[k].color);
        mic.SetArgbColor(g_micColors[k]);
        mic.SetName(kMicSetup[k].name);
        // The set-up is no edit.
        mic.SetNamePending(0);
    }
}

CMIC_InData& CKTV_MicRoute::GetAt(int index)
{
    assert(index >= 0 && index < MIC_COUNT);
    // The clamp keeps the index inside the array when the assert is compiled out, so an index of 3
    // still returns the last microphone.
    return m_mics[std::clamp(index, 0, MIC_COUNT - 1)];
}

const CMIC_InData& CKTV_MicRoute::GetAt(int index) const
{
    assert(index >= 0 && index < MIC_COUNT);
    return m_mics[std::clamp(index, 0, MIC_COUNT - 1)];
}

void CKTV_MicRoute::LoadChannel(int index, const uint8_t* block)
{
    GetAt(index).LoadFromImage(block);
}

void CKTV_MicRoute::LoadFromImage(const uint8_t* image)
{
    CommandLock lock(g_csCommand);
    for (int k = 0; k < MIC_COUNT; ++k)
        m_mics[k].LoadFromImage(image + MIC_OFFSET + MIC_SIZE * k);
}

void CKTV_MicRoute::WriteAllToImage()
{
    CommandLock lock(g_csCommand);
    for (CMIC_InData& mic : m_mics)
        mic.WriteAllToImage();
}

void CKTV_MicRoute::SetAllPending(int value)
{
    CommandLock lock(g_csCommand);
    for (CMIC_InData& mic : m_mics)
        mic.SetAllPending(value);
}

bool CKTV_MicRoute::Serialize(CArchive& ar)
{
    for (CMIC_InData& mic : m_mics) {
        if (!mic.Serialize(ar))
            return false;
    }
    return true;
}
