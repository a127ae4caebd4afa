/*
 * Checks the raw image bytes before a load. Band slots and crossover items are read at fixed
 * offsets. The block checks combine the slot and item checks, and IsLoadableImage checks the
 * microphone before delegating to AreMusicAndOutputBlocksValid. Every check stops at the first
 * field out of range.
 */
#include "FieldChecks.h"

#include "ByteOrder.h"
#include "DataDefine.h"
#include "Filter.h"
#include "InputRoute.h"
#include "KTV_Data.h"
#include "OutputMap.h"

namespace {


// Read little-endian as a signed word, so values of 0x8000 and above are negative and fail. For
// example 40000 is refused, as is 0.
bool IsFrequency(const uint8_t* p)
{
    // The model reads frequencies as signed words.
    return static_cast<int16_t>(ReadU16LE(p)) > 0;
}

// count slots ITEM_SIZE bytes apart; a count of 0 passes.
bool AreBandsValid(const uint8_t* first, int count)
{
    for (int i = 0; i < count; ++i)
        if (!IsBandSlotValid(first + i * ITEM_SIZE))
            return false;
    return true;
}

} // namespace

bool IsBandSlotValid(const uint8_t* slot)
{
    // Read as signed, so a width word of 0x8000 or above is negative and fails.
    const int width = static_cast<int16_t>(ReadU16LE(slot + BAND_WIDTH));
    return IsFrequency(slot + BAND_FREQ) && width >= 0 && width <= BANDWIDTH_INDEX_MAX &&
           slot[BAND_SLOPE] <= FILTER_SLOPE_MAX && slot[BAND_TYPE] <= FILTER_TYPE_MAX;
}

bool IsCrossoverItemValid(const uint8_t* item)
{
    // Both halves are read with the high-pass half's internal offsets, applied from each half's
    // frequency field.
    for (const int half : {XO_HP_FREQ, XO_LP_FREQ}) {
        const uint8_t* filter = item + half;
        if (!IsFrequency(filter) || filter[XO_HP_FAMILY - XO_HP_FREQ] > FILTER_FAMILY_MAX ||
            filter[XO_HP_SLOPE - XO_HP_FREQ] > FILTER_SLOPE_MAX)
            return false;
    }
    return true;
}

bool IsSpeakerPositionValid(int position)
{
    // Inclusive at both ends.
    return position >= POS_NONE && position <= MAX_POSITION;
}

bool IsMusicBlockValid(const uint8_t* block)
{
    return AreBandsValid(block + MUS_BANDS, MUSIC_BAND_COUNT) && IsCrossoverItemValid(block + MUS_XOVER);
}

bool IsOutputBlockValid(const uint8_t* block)
{
    return AreBandsValid(block + OUT_BANDS, OUTPUT_BAND_COUNT) && IsCrossoverItemValid(block + OUT_XOVER) &&
           IsSpeakerPositionValid(block[OUT_POSITION]);
}

bool IsLoadableImage(const uint8_t* image)
{
    if (!AreBandsValid(image + MIC_OFFSET + MIC_BANDS, MIC_BAND_COUNT) ||
        !IsCrossoverItemValid(image + MIC_OFFSET + MIC_XOVER))
        return false;
    return AreMusicAndOutputBlocksValid(image);
}

bool AreMusicAndOutputBlocksValid(const uint8_t* image)
{
    for (int k = 0; k < MUSIC_COUNT; ++k)
        if (!IsMusicBlockValid(image + MusicOffset(k)))
            return false;
    for (int k = 0; k < OUTPUT_COUNT; ++k)
        if (!IsOutputBlockValid(image + OutputOffset(k)))
            return false;
    return true;
}

bool IsInputSettingValid(int sourceType, int inputMode, int routeVariant)
{
    // The routing variant passes either inside its range or as exactly ROUTE_NO_VARIANT.
    return IsSourceType(sourceType) && inputMode >= 0 && inputMode < ROUTE_INPUT_TYPES &&
           ((routeVariant >= 0 && routeVariant <= ROUTE_DEFAULT_VARIANT) || routeVariant == ROUTE_NO_VARIANT);
}
