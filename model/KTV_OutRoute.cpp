/*
 * Builds twelve outputs from a per-channel setup table and owns each through a unique_ptr, so
 * their addresses stay fixed. Loading, serialising, pending marks and plot rectangles are
 * forwarded to each output. On destruction, global link pointers to these outputs are cleared
 * under the command lock.
 */
#include "KTV_OutRoute.h"

#include "OutputMap.h"
#include "Sync.h"

#include <cassert>

namespace {

struct OutputSetup {
    const char* name;       // outputs 7 to 12 keep an empty name
    COLORREF color;         // pen of the plots drawn without antialiasing
    int hpHandleMode;
};

// Entry i configures channel i. hpHandleMode goes to the output's constructor.
constexpr OutputSetup g_outputSetups[OUTPUT_COUNT] = {
    {"FL", RGB(255, 0, 0), 11},       {"FR", RGB(0, 192, 0), 10},     {"SL", RGB(128, 128, 192), 9},
    {"SR", RGB(255, 64, 255), 11},    {"Center", RGB(0, 192, 192), 10}, {"ULF", RGB(192, 168, 0), 9},
    {"", RGB(125, 128, 0), 9},        {"", RGB(0, 0, 255), 9},        {"", RGB(125, 128, 0), 9},
    {"", RGB(0, 0, 255), 9},          {"", RGB(0, 40, 200), 9},       {"", RGB(40, 0, 150), 9},
};

} // namespace

CKTV_OutRoute::CKTV_OutRoute()
{
    for (int i = 0; i < OUTPUT_COUNT; ++i) {
        const OutputSetup& setup = g_outputSetups[i];
        auto out = std::make_unique<CKTV_OutData>(setup.hpHandleMode);
        out->SetName(setup.name);
        out->SetColor(setup.color);
        out->SetArgbColor(g_clrOutput[i]);
        out->SetOutputMapPreset(MapPosition(i));
        out->SetChannelIndex(i);
        // A new set holds nothing the device has not been told.
        out->ResetPendingState();
        m_outputs[i] = std::move(out);
    }
}

CKTV_OutRoute::~CKTV_OutRoute()
{
    // Any g_linkOutputs entry that still pointed here would dangle once m_outputs frees the
    // outputs.
    CommandLock lock(g_csCommand);
    for (CKTV_OutData*& linked : g_linkOutputs)
        for (const auto& out : m_outputs)
            if (linked == out.get())
                linked = nullptr;
}

CKTV_OutData& CKTV_OutRoute::GetAt(int index)
{
    // The range check is an assert, so it runs only when NDEBUG is not defined.
    assert(index >= 0 && index < OUTPUT_COUNT);
    return *m_outputs[static_cast<size_t>(index)];
}

const CKTV_OutData& CKTV_OutRoute::GetAt(int index) const
{
    assert(index >= 0 && index < OUTPUT_COUNT);
    return *m_outputs[static_cast<size_t>(index)];
}

void CKTV_OutRoute::LoadChannel(int index, const uint8_t* block)
{
    GetAt(index).LoadFromImage(block);
}

// Stops at the first output that fails. Outputs before it have already been processed.
bool CKTV_OutRoute::Serialize(CArchive& ar)
{
    for (const auto& out : m_outputs)
        if (!out->Serialize(ar))
            return false;
    return true;
}

void CKTV_OutRoute::SetAllPending(int value)
{
    for (const auto& out : m_outputs)
        out->SetAllPending(value);
}

void CKTV_OutRoute::SetCurveRect(const PlotRect& rect)
{
    for (const auto& out : m_outputs)
        out->SetCurveRect(rect);
}
