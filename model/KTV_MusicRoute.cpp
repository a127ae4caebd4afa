/*
 * Creates the music inputs from the table below, each with its band set, channel index, colours,
 * spare flag, name and gain. It then passes the route's bulk operations on to them in channel
 * order. Image loads, packs, flag changes and the pending-frame scan hold g_csCommand across the
 * whole loop. The curve rectangle is passed on without it.
 */
#include "KTV_MusicRoute.h"

#include "Colors.h"
#include "Sync.h"

#include <algorithm>
#include <cassert>

namespace {

constexpr int MUSIC_CROSSOVER_SLOT = 32;

struct MusicSetup {
    const char* name;
    COLORREF color;
    int gain;
    int spareFlag;
};

constexpr MusicSetup kMusicSetup[MUSIC_COUNT] = {
    {"Music 1", RGB(0, 255, 255), 450, 1},
    {"Music 2", RGB(223, 18, 123), 600, 0},
    {"Music 3", RGB(2, 123, 192), 600, 0},
    {"Music 4", RGB(255, 255, 0), 600, 0},
};

} // namespace

CKTV_MusicRoute::CKTV_MusicRoute()
{
    for (int k = 0; k < MUSIC_COUNT; ++k) {
        CMusic_InData& in = m_inputs[k];
        const MusicSetup& setup = kMusicSetup[k];
        in.BuildEq(MUSIC_LAST_BAND, MUSIC_CROSSOVER_SLOT, FILTER_MAX_FREQ);
        in.SetChannelIndex(k);
        in.SetColor(setup.color);
        in.SetArgbColor(g_musicColors[k]);
        in.SetSpareFlag(setup.spareFlag);
        in.SetName(setup.name);
        in.SetGain(setup.gain);
        // The set-up is no edit.
        in.SetNamePending(0);
        in.SetBasicPending(0);
    }
}

CMusic_InData& CKTV_MusicRoute::GetAt(int index)
{
    assert(index >= 0 && index < MUSIC_COUNT);
    // As in the microphone route, the clamp keeps a bad index in range when asserts are off, so 7
    // returns input 3.
    return m_inputs[std::clamp(index, 0, MUSIC_COUNT - 1)];
}

const CMusic_InData& CKTV_MusicRoute::GetAt(int index) const
{
    assert(index >= 0 && index < MUSIC_COUNT);
    return m_inputs[std::clamp(index, 0, MUSIC_COUNT - 1)];
}

void CKTV_MusicRoute::LoadChannel(int index, const uint8_t* block)
{
    GetAt(index).LoadFromImage(block);
}

void CKTV_MusicRoute::LoadFromImage(const uint8_t* image)
{
    CommandLock lock(g_csCommand);
    for (int k = 0; k < MUSIC_COUNT; ++k)
        m_inputs[k].LoadFromImage(image + MusicOffset(k));
}

void CKTV_MusicRoute::WriteAllToImage()
{
    CommandLock lock(g_csCommand);
    for (CMusic_InData& in : m_inputs)
        in.WriteAllToImage();
}

void CKTV_MusicRoute::SetAllPending(int value)
{
    CommandLock lock(g_csCommand);
    for (CMusic_InData& in : m_inputs)
        in.SetAllPending(value);
}

std::optional<FrameRequest> CKTV_MusicRoute::NextPendingFrame()
{
    CommandLock lock(g_csCommand);
    // Inputs are asked in order 0..3 and the first frame wins, so input 2's change waits while
    // input 0 still has one. Each call yields at most one frame.
    for (CMusic_InData& in : m_inputs) {
        if (auto frame = in.NextPendingFrame())
            return frame;
    }
    return std::nullopt;
}

void CKTV_MusicRoute::SetCurveRect(const PlotRect& rect)
{
    for (CMusic_InData& in : m_inputs)
        in.SetCurveRect(rect);
}

bool CKTV_MusicRoute::Serialize(CArchive& ar)
{
    for (CMusic_InData& in : m_inputs) {
        // A failing record ends the loop at once, and the later inputs keep what they held.
        if (!in.Serialize(ar))
            return false;
    }
    return true;
}
