/*
 * Implements the parts every input channel shares: value and flag stores under the g_csCommand
 * lock, bypass-all over the first filters, the settled crossover item, curve recomputation and the
 * report texts of input values. Curve work updates the zero line, fills the band set's curve (the
 * whole sum or one band), then lets the plot take the points. The report texts turn the device's
 * step values into labelled strings.
 */
#include "InputChannel.h"

#include "Archive.h"
#include "ByteOrder.h"
#include "DataDefine.h"
#include "Language.h"
#include "Sync.h"
#include "TextCodec.h"
#include "TextFields.h"
#include "Units.h"

#include <algorithm>
#include <cstring>

namespace {

// Gain and volume: 0.1 dB steps, 600 = 0 dB.
constexpr int GAIN_0DB = 600;
constexpr int NOISE_GATE_0DBU = 120;
constexpr int GROUP_LEVEL_0 = 300;     // 0.1 steps from -30
constexpr int DELAY_FINE_BELOW = 100;  // 0.1 ms steps below, whole ms above
constexpr int DELAY_COARSE_OFFSET = 90;

} // namespace

// --- Shared by the inputs -------------------------------------------------------------

void CInputChannel::StoreSlot(uint8_t& field, uint8_t slot, int blockSize)
{
    // The item from slot x ITEM_SIZE to its end must lie inside the block; a slot past the end
    // leaves the field unchanged.
    if ((slot + 1) * ITEM_SIZE > blockSize)
        return;
    CommandLock lock(g_csCommand);
    field = slot;
}

void CInputChannel::SetAndMark(int& member, int value, int& pending)
{
    // Value and flag change under one lock, so a reader holding g_csCommand sees both or neither.
    CommandLock lock(g_csCommand);
    member = value;
    pending = g_editFlag;
}

void CInputChannel::SetAllPending(int value)
{
    CommandLock lock(g_csCommand);
    m_bBasicPending = value;
    m_bNamePending = value;
    m_bNoiseGatePending = value;
    m_bGroupPending = value;
    for (int i = 0; i < m_eq.GetCount(); ++i)
        m_eq.GetAt(i).StepSentFreq(value);
}

bool CInputChannel::CrossoverPending()
{
    CommandLock lock(g_csCommand);
    return m_eq.StepPendingCrossover();
}

void CInputChannel::BypassFilters(int count, int on)
{
    for (int i = 0; i < count; ++i)
        m_eq.GetAt(i).SetTempBypass(on);
}

int CInputChannel::AllBypassed(int count)
{
    // The result is kept in m_bAllBypassed as well as returned.
    m_bAllBypassed = m_eq.AllBypassed(count);
    return m_bAllBypassed;
}

BandSlot CInputChannel::PackSettledCrossover()
{
    for (CFilter* f : {&m_eq.GetHpf(), &m_eq.GetLpf()}) {
        // The sent frequency takes the set one first, so stepping with 0 leaves the filter not
        // pending.
        f->SetSentFreq(f->GetFreq());
        f->StepSentFreq(0);
    }
    return m_eq.PackCrossover();
}

void CInputChannel::SetCurveRect(const PlotRect& rect)
{
    m_plot.SetPlot(rect);
    m_eq.SetPlotRect(rect);
    RecalcCurve();
}

void CInputChannel::UpdateZeroLine()
{
    m_plot.UpdateZeroLine();
}

void CInputChannel::RecalcCurve()
{
    UpdateZeroLine();
    // The sum must be built before TakePoints, which copies the band set's curve.
    m_eq.SumCurve();
    m_plot.TakePoints(m_eq);
    m_plot.TakeSmooth(m_eq);
}

void CInputChannel::RecalcBandCurve(int band)
{
    UpdateZeroLine();
    // Only the integer points are taken; the smooth curve keeps the last full sum.
    m_eq.BandCurve(band);
    m_plot.TakePoints(m_eq);
}

namespace InputText {

std::string Gain(int gain)
{
    // In whole tenths, so no rounding can show "-0.0".
    return FormatFixed((gain - GAIN_0DB) / 10.0, 1) + "dB";
}

std::string OnOff(int on)
{
    return on ? "On" : "OFF";
}

std::string NoiseGate(int gate)
{
    // 0 means off; otherwise 120 is 0 dBu in 1 dB steps, so 100 shows -20.0dBu.
    return gate == 0 ? "OFF" : FormatFixed(gate - NOISE_GATE_0DBU, 1) + "dBu";
}

std::string Polarity(int polarity)
{
    return polarity == 1 ? Tr("反相", "Pol-") : Tr("正相", "Pol+");
}

std::string Delay(int delay)
{
    // Below 100 the value counts tenths: 55 shows 5.5ms. From 100 up it counts whole ms less 90:
    // 100 shows 10.0ms, 150 shows 60.0ms.
    const double ms = delay < DELAY_FINE_BELOW ? delay / 10.0 : delay - DELAY_COARSE_OFFSET;
    return FormatFixed(ms, 1) + "ms";
}

std::string GroupLevel(int level)
{
    // 300 is 0 in 0.1 steps, so 250 shows -5.0.
    return FormatFixed((level - GROUP_LEVEL_0) / 10.0, 1);
}

} // namespace InputText

