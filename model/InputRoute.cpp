/*
 * Holds the routing flag tables for input types 0 to 2 in the global g_inputRouteTables. Reset
 * copies the built-in rows into the object and makes type 0 row 0 current; Select copies a chosen
 * row into the current row. Row and RowCount bound every lookup by the fixed row counts 6, 5 and
 * 4.
 */
#include "InputRoute.h"

#include <algorithm>
#include <cstddef>

CInputRoute g_inputRouteTables;

namespace {

constexpr int kRows0[6][ROUTE_FLAGS] = {
    {0, 1, 1, 1, 1, 1, 1},
    {1, 0, 1, 1, 0, 0, 1},
    {1, 1, 0, 0, 1, 1, 1},
    {1, 1, 0, 0, 1, 1, 1},
    {1, 0, 1, 1, 0, 1, 1},
    {1, 0, 1, 1, 1, 0, 1},
};
constexpr int kRows1[5][ROUTE_FLAGS] = {
    {0, 1, 1, 1, 1, 0, 1},
    {1, 0, 1, 0, 0, 0, 1},
    {1, 1, 0, 0, 1, 0, 1},
    {1, 0, 0, 0, 1, 0, 1},
    {1, 0, 1, 1, 0, 0, 1},
};
constexpr int kRows2[4][ROUTE_FLAGS] = {
    {0, 1, 1, 1, 0, 0, 1},
    {1, 0, 1, 0, 0, 0, 1},
    {1, 1, 0, 0, 0, 0, 1},
    {1, 0, 0, 0, 0, 0, 1},
};

constexpr int kRowCounts[ROUTE_INPUT_TYPES] = {6, 5, 4};

template <std::size_t N>
void CopyRows(int (&to)[N][ROUTE_FLAGS], const int (&from)[N][ROUTE_FLAGS])
{
    for (std::size_t row = 0; row < N; ++row)
        std::copy_n(from[row], ROUTE_FLAGS, to[row]);
}

}  // namespace

void CInputRoute::Reset()
{
    m_nVariant = ROUTE_DEFAULT_VARIANT;
    CopyRows(m_table0, kRows0);
    CopyRows(m_table1, kRows1);
    CopyRows(m_table2, kRows2);
    std::copy_n(m_table0[0], ROUTE_FLAGS, m_currentRow);
}

int CInputRoute::RowCount(int type)
{
    return type >= 0 && type < ROUTE_INPUT_TYPES ? kRowCounts[type] : 0;
}

const int* CInputRoute::Row(int type, int row) const
{
    if (row < 0 || row >= RowCount(type))
        return nullptr;
    // An array of row pointers lets one index pick among tables of differing row counts; RowCount
    // has already bounded row.
    const int (*const tables[ROUTE_INPUT_TYPES])[ROUTE_FLAGS] = {m_table0, m_table1, m_table2};
    return tables[type][row];
}

// The input source type comes from the device (0..3) and only types 0..2 have
// a table, so anything outside is ignored.
int CInputRoute::Select(int type, int row)
{
    const int* flags = Row(type, row);
    if (!flags)
        return 0;
    std::copy_n(flags, ROUTE_FLAGS, m_currentRow);
    // 1 only when the stored variant equals the selected row; the default 6 matches no row, since
    // the largest table's rows are 0 to 5.
    return m_nVariant == row ? 1 : 0;
}

void ResetInputRouteTables()
{
    g_inputRouteTables.Reset();
}
