// The twelve output channels of a preset data set, created in channel order
// with their names, colours and default crossovers, and owned for the set's
// whole life.
#pragma once

#include "KTV_OutData.h"

#include <array>
#include <memory>

class CArchive;

class CKTV_OutRoute {
public:
    CKTV_OutRoute();
    // Clears the g_linkOutputs entries that point to these outputs.
    ~CKTV_OutRoute();
    // Outputs are reached through pointers (g_linkOutputs, the pages): they stay put.
    CKTV_OutRoute(const CKTV_OutRoute&) = delete;
    CKTV_OutRoute& operator=(const CKTV_OutRoute&) = delete;

    int GetCount() const { return OUTPUT_COUNT; }
    // index 0..11.
    CKTV_OutData& GetAt(int index);
    const CKTV_OutData& GetAt(int index) const;

    // Loads output index from its 296-byte block.
    void LoadChannel(int index, const uint8_t* block);
    // The twelve output records in index order; false when a load ran short
    // (the outputs before the short one have loaded).
    bool Serialize(CArchive& ar);
    // SetAllPending(value) on every output.
    void SetAllPending(int value);
    void SetCurveRect(const PlotRect& rect);

private:
    std::array<std::unique_ptr<CKTV_OutData>, OUTPUT_COUNT> m_outputs;
};
