/*
 * The gate byte serves as both the on flag and the current threshold, and the other byte lets a
 * gate that was switched off return at its old step. Each step holds g_csCommand while it reads or
 * writes either byte.
 */
#include "NoiseGateByte.h"

#include "DataDefine.h"
#include "Sync.h"

namespace {
bool IsThresholdStep(int value)
{
    // Leaves out 20 itself, because that step means the gate is off rather than a threshold.
    return value > NOISE_THRESHOLD_OFF && value <= NOISE_THRESHOLD_LAST;
}
} // namespace

bool IsNoiseGateOn()
{
    CommandLock lock(g_csCommand);
    return g_sysMaster[NOISE_GATE_BYTE] != 0;
}

void SetNoiseGateOn(bool on)
{
    CommandLock lock(g_csCommand);
    if (!on) {
        g_sysMaster[NOISE_GATE_BYTE] = 0;
        return;
    }
    // The bottom of the scale would mean "off"; the last threshold is what
    // the user had.
    const int last = g_sysMaster[NOISE_THRESHOLD_BYTE];
    g_sysMaster[NOISE_GATE_BYTE] = static_cast<uint8_t>(IsThresholdStep(last) ? last : NOISE_THRESHOLD_DEFAULT);
}

int StoredNoiseThreshold()
{
    CommandLock lock(g_csCommand);
    const int gate = g_sysMaster[NOISE_GATE_BYTE];
    if (gate == 0)
        return NOISE_THRESHOLD_OFF;
    if (IsThresholdStep(gate))
        return gate;
    const int last = g_sysMaster[NOISE_THRESHOLD_BYTE];
    return IsThresholdStep(last) ? last : NOISE_THRESHOLD_DEFAULT;
}

bool SetNoiseThreshold(int step)
{
    if (step < NOISE_THRESHOLD_OFF || step > NOISE_THRESHOLD_LAST)
        return false;
    CommandLock lock(g_csCommand);
    if (step == g_sysMaster[NOISE_GATE_BYTE])
        return false;
    // Step 20 clears the gate byte but is still kept as the last choice, so 20 stores 0 and 20. A
    // later SetNoiseGateOn(true) then falls back to 55.
    g_sysMaster[NOISE_GATE_BYTE] = static_cast<uint8_t>(step == NOISE_THRESHOLD_OFF ? 0 : step);
    g_sysMaster[NOISE_THRESHOLD_BYTE] = static_cast<uint8_t>(step);
    return true;
}
