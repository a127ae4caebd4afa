// The input routing variants: per input type a table of flag rows; the row in
// use is selected by the view from the input type and mode.
#pragma once

#include <cstdint>

constexpr int ROUTE_FLAGS = 7;
constexpr int ROUTE_INPUT_TYPES = 3;
constexpr int ROUTE_DEFAULT_VARIANT = 6;
constexpr uint8_t ROUTE_NO_VARIANT = 255;   // stored: no variant chosen

class CInputRoute {
public:
    // Current variant 6, the three tables filled, current row = type 0 row 0.
    void Reset();
    // Copies row `row` of input type `type`'s table into the current row;
    // returns 1 when the stored variant was already that row. Out-of-range
    // arguments change nothing and return 0.
    int Select(int type, int row);

    static int RowCount(int type);
    const int* Row(int type, int row) const;

    int m_nVariant = ROUTE_DEFAULT_VARIANT;
    int m_currentRow[ROUTE_FLAGS] = {};
    int m_table0[6][ROUTE_FLAGS] = {};
    int m_table1[5][ROUTE_FLAGS] = {};
    int m_table2[4][ROUTE_FLAGS] = {};
};

extern CInputRoute g_inputRouteTables;

void ResetInputRouteTables();
