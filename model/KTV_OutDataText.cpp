// The output's values as the parameter report shows them. The scales are
// those of the pages that edit the values, so the report reads as they do.
#include "KTV_OutData.h"

#include "Language.h"
#include "Units.h"

namespace {

constexpr double GAIN_DB_PER_STEP = 0.1;
constexpr double GAIN_DB_OFFSET = 60.0;
constexpr double LIM_DBU_PER_STEP = 0.1;
constexpr double LIM_DBU_OFFSET = 30.0;

// Attack steps 0..6 are tenths of a millisecond from 0.3 ms; above, whole
// milliseconds from 1 ms.
constexpr int ATTACK_FINE_STEPS = 6;
constexpr int ATTACK_FINE_OFFSET = 3;
constexpr double ATTACK_FINE_MS = 0.1;

// The limiter pages show the release as the stored value plus 50 ms.
constexpr int RELEASE_MS_OFFSET = 50;

// The stored delay is twice the count of 1/48 ms steps; the pages halve it
// (toward zero) and show the steps in milliseconds with three decimals.
constexpr int DELAY_STORE_FACTOR = 2;
constexpr int MILLI = 1000;

const char* const OFF_TEXT = "OFF";

std::string Percent(int value) { return std::to_string(value) + "%"; }

// Thousandths of a millisecond of a step count, rounded half up as the
// delay edits round.
long long DelayThousandths(int steps)
{
    const long long scaled = static_cast<long long>(steps) * MILLI + DELAY_STEPS_PER_MS / 2;
    long long q = scaled / DELAY_STEPS_PER_MS;
    if (scaled % DELAY_STEPS_PER_MS != 0 && scaled < 0)
        --q;   // floor, so negative values round the same way
    return q;
}

std::string LevelText(int off, int level)
{
    return off ? Percent(0) : Percent(level);
}

} // namespace

std::string CKTV_OutData::GetGainText() const
{
    if (m_bMuted)
        return FormatFixed(-GAIN_DB_OFFSET, 1) + "dB";
    return FormatFixed(m_nGain * GAIN_DB_PER_STEP - GAIN_DB_OFFSET, 1) + "dB";
}

std::string CKTV_OutData::GetPolarityText() const
{
    if (m_nPolarity == 0)
        return Tr("正相", "Pol+");
    return Tr("反相", "Pol-");
}

std::string CKTV_OutData::GetOnText() const
{
    return m_nOn ? "On" : OFF_TEXT;
}

std::string CKTV_OutData::GetDelayText() const
{
    const int steps = m_nDelay / DELAY_STORE_FACTOR;
    return FormatFixed(static_cast<double>(DelayThousandths(steps)) / MILLI, 3) + "ms";
}

std::string CKTV_OutData::GetLimThresholdText() const
{
    return FormatFixed(m_lim.threshold * LIM_DBU_PER_STEP - LIM_DBU_OFFSET, 1) + "dBu";
}

std::string CKTV_OutData::GetLimAttackText() const
{
    if (m_lim.attack > ATTACK_FINE_STEPS)
        return std::to_string(m_lim.attack - ATTACK_FINE_STEPS) + "ms";
    return FormatFixed((m_lim.attack + ATTACK_FINE_OFFSET) * ATTACK_FINE_MS, 1) + "ms";
}

std::string CKTV_OutData::GetLimReleaseText() const
{
    return std::to_string(m_lim.release + RELEASE_MS_OFFSET) + "ms";
}

std::string CKTV_OutData::GetInLText() const { return LevelText(m_bInLOff, m_nInL); }
std::string CKTV_OutData::GetInRText() const { return LevelText(m_bInROff, m_nInR); }
std::string CKTV_OutData::GetIn3Text() const { return LevelText(m_bLevel5Off, m_nSideLevel5); }
std::string CKTV_OutData::GetLevel3Text() const { return Percent(m_nSideLevel3); }
std::string CKTV_OutData::GetLevel4Text() const { return Percent(m_nSideLevel4); }

std::string CKTV_OutData::GetBalanceText() const
{
    return Percent(m_nSideBalance) + ":" + Percent(100 - m_nSideBalance);
}

std::string CKTV_OutData::GetInLOnText() const { return m_nInL ? "ON" : OFF_TEXT; }
std::string CKTV_OutData::GetInROnText() const { return m_nInR ? "ON" : OFF_TEXT; }

std::string CKTV_OutData::GetSwitchText(int bit) const
{
    return (m_nSideSwitches >> bit) & 1 ? "On" : OFF_TEXT;
}
