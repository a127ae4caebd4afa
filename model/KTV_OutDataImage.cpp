// The output's block of the device image: loading from it, packing each
// parameter group into its 8-byte item, and the pending-change scan's step
// that picks the next group to send.
#include "KTV_OutData.h"

#include "ByteOrder.h"
#include "Sync.h"
#include "TextFields.h"

#include <cstring>

namespace {

// Byte offsets within item 31.
enum BasicByte { BASIC_ON = 0, BASIC_POLARITY = 1, BASIC_GAIN = 2, BASIC_DELAY = 4, BASIC_EQ_MODE = 6, BASIC_POSITION = 7 };
// Byte offsets within item 35; its bytes 6 and 7 (block bytes 286, 287) are not ours.
enum LimiterByte { LIM_THRESHOLD = 0, LIM_ATTACK = 2, LIM_RELEASE = 4 };

// Reads the two bytes as an unsigned little-endian value and reinterprets it as signed, so bytes
// FF FF give -1. The gain, delay and limiter fields go through this pair.
int16_t ReadS16LE(const uint8_t* p) { return static_cast<int16_t>(ReadU16LE(p)); }
void WriteS16LE(uint8_t* p, int16_t v) { WriteU16LE(p, static_cast<uint16_t>(v)); }

// Items sit back to back in the output block, so item n starts ITEM_SIZE × n bytes in. Band j is
// item j, which is why the band loops use the band index as the item index.
constexpr int ItemOffset(int item) { return ITEM_SIZE * item; }

// The bytes of item 36 that read as the output's name: output 1's lock text
// (the password) is never part of it.
int NameBytes(int channel)
{
    // For channel 0 the count is the distance from the name's start to where the lock text begins.
    // Every other channel reads the whole item.
    return channel == 0 ? OUT_LOCK_TEXT - OUT_FILE_LOCK : ITEM_SIZE;
}

// Builds a request that names only the block, channel and item. The bytes are taken from the
// image, so the item must be packed before the frame is sent.
FrameRequest ItemFrame(int channel, int item)
{
    return FrameRequest::ItemWrite(BLOCK_OUTPUT, channel, item);
}

} // namespace

// Every output writes into the one shared image at its own channel's offset. The channel index
// must therefore be set before anything is packed.
uint8_t* CKTV_OutData::Block() const
{
    return g_curPresetImage + OutputOffset(m_nChannelIndex);
}

// Overwrites a whole item slot, so bytes must hold at least ITEM_SIZE bytes.
void CKTV_OutData::PackItem(int item, const uint8_t* bytes) const
{
    std::memcpy(Block() + ItemOffset(item), bytes, ITEM_SIZE);
}

// --- Loading ------------------------------------------------------------------------------

void CKTV_OutData::LoadFromImage(const uint8_t* block)
{
    // A null block loads nothing and leaves the pending flags as they were.
    if (!block)
        return;
    // NextPendingFrame takes the same lock. Holding it for the whole load keeps the scan from
    // packing a half-loaded state.
    CommandLock lock(g_csCommand);
    for (int j = 0; j < OUTPUT_BAND_COUNT; ++j)
        m_eq.UnpackBand(block + ItemOffset(j), j);
    m_strName = FixedToCStringN(block + OUT_FILE_LOCK, NameBytes(m_nChannelIndex));
    // OUT_ON is the start of the basic item. SetBasic reads it with the BasicByte offsets.
    SetBasic(block + OUT_ON);
    m_eq.UnpackCrossover(block + OUT_XOVER);
    m_lim = {ReadS16LE(block + OUT_LIM_THRESHOLD), ReadS16LE(block + OUT_LIM_ATTACK),
             ReadS16LE(block + OUT_LIM_RELEASE)};
    // The mix rows are kept as raw bytes, MIX_ROW_SIZE each, with no decoding.
    std::memcpy(m_mixRow1.data(), block + OUT_MIX_1_8, MIX_ROW_SIZE);
    std::memcpy(m_mixRow2.data(), block + OUT_MIX_9_16, MIX_ROW_SIZE);
    // The object now holds what the image holds: nothing is left to send.
    m_bNamePending = m_bSidePending = m_bBasicPending = 0;
    m_bLimPending = m_bMixRow2Pending = m_bMixRow1Pending = 0;
}

// Gain, EQ mode and position pass through StoreGain, ApplyEqMode and KnownPosition rather than
// being stored raw. Bytes 3 and 5 are the high bytes of gain and delay.
void CKTV_OutData::SetBasic(const uint8_t* item)
{
    if (!item)
        return;
    CommandLock lock(g_csCommand);
    m_nOn = item[BASIC_ON];
    m_nPolarity = item[BASIC_POLARITY];
    m_nDelay = ReadS16LE(item + BASIC_DELAY);
    StoreGain(ReadS16LE(item + BASIC_GAIN));
    ApplyEqMode(item[BASIC_EQ_MODE]);
    m_nPosition = KnownPosition(item[BASIC_POSITION]);
}

// --- Group writers ------------------------------------------------------------------------

std::optional<FrameRequest> CKTV_OutData::WriteBasicToImage(bool send)
{
    CommandLock lock(g_csCommand);
    // The six fields fill bytes 0 to 7, so no uninitialised stack byte reaches the image.
    uint8_t item[ITEM_SIZE];
    item[BASIC_ON] = m_nOn;
    item[BASIC_POLARITY] = m_nPolarity;
    WriteS16LE(item + BASIC_GAIN, GetGain());
    WriteS16LE(item + BASIC_DELAY, m_nDelay);
    item[BASIC_EQ_MODE] = m_nEqMode;
    item[BASIC_POSITION] = m_nPosition;
    PackItem(OUT_ITEM_BASIC, item);
    // With send false only the image changes. WriteAllToImage relies on this to pack every group
    // without queuing frames.
    return send ? std::optional(ItemFrame(m_nChannelIndex, OUT_ITEM_BASIC)) : std::nullopt;
}

std::optional<FrameRequest> CKTV_OutData::WriteCrossoverToImage(bool send)
{
    CommandLock lock(g_csCommand);
    PackItem(OUT_ITEM_CROSSOVER, m_eq.PackCrossover().data());
    return send ? std::optional(ItemFrame(m_nChannelIndex, OUT_ITEM_CROSSOVER)) : std::nullopt;
}

std::optional<FrameRequest> CKTV_OutData::WriteMixRow1ToImage(bool send)
{
    CommandLock lock(g_csCommand);
    PackItem(OUT_ITEM_MIX_1_8, m_mixRow1.data());
    return send ? std::optional(ItemFrame(m_nChannelIndex, OUT_ITEM_MIX_1_8)) : std::nullopt;
}

std::optional<FrameRequest> CKTV_OutData::WriteMixRow2ToImage(bool send)
{
    CommandLock lock(g_csCommand);
    PackItem(OUT_ITEM_MIX_9_16, m_mixRow2.data());
    return send ? std::optional(ItemFrame(m_nChannelIndex, OUT_ITEM_MIX_9_16)) : std::nullopt;
}

std::optional<FrameRequest> CKTV_OutData::WriteLimiterToImage(bool send)
{
    CommandLock lock(g_csCommand);
    // Written in place instead of through PackItem, so bytes 6 and 7 of the item keep whatever the
    // image already holds.
    uint8_t* item = Block() + ItemOffset(OUT_ITEM_LIMITER);
    WriteS16LE(item + LIM_THRESHOLD, m_lim.threshold);
    WriteS16LE(item + LIM_ATTACK, m_lim.attack);
    WriteS16LE(item + LIM_RELEASE, m_lim.release);
    return send ? std::optional(ItemFrame(m_nChannelIndex, OUT_ITEM_LIMITER)) : std::nullopt;
}

// Packs into slot band but sends item. The caller passes the band's own number, which need not
// equal its index.
FrameRequest CKTV_OutData::WriteBandToImage(int band, int item)
{
    CommandLock lock(g_csCommand);
    PackItem(band, m_eq.PackBand(band).data());
    return ItemFrame(m_nChannelIndex, item);
}

// Packs nothing: the frame sends the name bytes the image already holds.
FrameRequest CKTV_OutData::WriteNameToImage() const
{
    return ItemFrame(m_nChannelIndex, OUT_ITEM_NAME);
}

// Records the current HPF and LPF frequencies as the sent ones before packing.
// WriteCrossoverToImage(true) always returns a frame, so the dereference holds a value.
FrameRequest CKTV_OutData::CommitCrossover()
{
    CommandLock lock(g_csCommand);
    for (CFilter* f : {&m_eq.GetHpf(), &m_eq.GetLpf()}) {
        f->SetSentFreq(f->GetFreq());
        f->StepSentFreq(0);
    }
    return *WriteCrossoverToImage(true);
}

// Packs every group except the name, in the scan's order. No pending flag is touched.
void CKTV_OutData::WriteAllToImage()
{
    CommandLock lock(g_csCommand);
    for (int j = 0; j < OUTPUT_BAND_COUNT; ++j)
        PackItem(j, m_eq.PackBand(j).data());
    WriteBasicToImage(false);
    WriteCrossoverToImage(false);
    WriteMixRow2ToImage(false);
    WriteLimiterToImage(false);
    WriteMixRow1ToImage(false);
}

// The whole block is packed first, because the block frame sends it from the image.
FrameRequest CKTV_OutData::WriteAllToBlockFrame(int preset)
{
    CommandLock lock(g_csCommand);
    WriteAllToImage();
    return FrameRequest::BlockWrite(BLOCK_OUTPUT, m_nChannelIndex, preset);
}

// --- The scan's step ------------------------------------------------------------------------

bool CKTV_OutData::CrossoverPending()
{
    CommandLock lock(g_csCommand);
    return m_eq.StepPendingCrossover();
}

// Each flag is cleared before its group is packed: an edit landing in
// between raises it again and is sent on a later call.
std::optional<FrameRequest> CKTV_OutData::NextPendingFrame()
{
    // At most one frame is returned per call, in a fixed priority: name, basic, crossover, mix row
    // 2, limiter, mix row 1, then bands in index order. For example, with basic and limiter both
    // pending, the first call sends basic and the second sends the limiter. Callers repeat until
    // nullopt.
    CommandLock lock(g_csCommand);
    if (m_bNamePending) {
        m_bNamePending = 0;
        return WriteNameToImage();
    }
    if (m_bBasicPending) {
        m_bBasicPending = 0;
        return WriteBasicToImage(true);
    }
    if (CrossoverPending())
        return WriteCrossoverToImage(true);
    if (m_bMixRow2Pending) {
        m_bMixRow2Pending = 0;
        return WriteMixRow2ToImage(true);
    }
    if (m_bLimPending) {
        m_bLimPending = 0;
        return WriteLimiterToImage(true);
    }
    if (m_bMixRow1Pending) {
        m_bMixRow1Pending = 0;
        return WriteMixRow1ToImage(true);
    }
    // The lowest pending band index is sent first. Its pending state is not cleared here.
    for (int j = 0; j < OUTPUT_BAND_COUNT; ++j) {
        CFilter& band = m_eq.GetAt(j);
        if (band.GetPending()) {
            // A frequency far from the sent one travels an octave per frame.
            band.StepSentFreq(0);
            return WriteBandToImage(j, band.GetBandNumber());
        }
    }
    return std::nullopt;
}
