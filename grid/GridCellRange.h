// A rectangle of cells, minima and maxima inclusive.
#pragma once

#include "GridCellID.h"

#include <algorithm>

// A range built with no arguments holds -1 in every bound, so IsValid is false for it whatever the
// grid size.
class CGridCellRange {
public:
    CGridCellRange() = default;
    CGridCellRange(int minRow, int minCol, int maxRow, int maxCol)
        : m_nMinRow(minRow), m_nMinCol(minCol), m_nMaxRow(maxRow), m_nMaxCol(maxCol)
    {
    }

    // Inside a grid of that many rows and columns.
    bool IsValid(int rowCount, int colCount) const
    {
        // Only the maxima are checked against the counts; with every bound at least 0 and each
        // minimum not above its maximum, the minima are then inside too.
        return m_nMinRow >= 0 && m_nMinCol >= 0 && m_nMaxRow >= 0 && m_nMaxCol >= 0 && m_nMaxRow < rowCount &&
               m_nMaxCol < colCount && m_nMinRow <= m_nMaxRow && m_nMinCol <= m_nMaxCol;
    }
    bool InRange(int row, int col) const
    {
        return row >= m_nMinRow && row <= m_nMaxRow && col >= m_nMinCol && col <= m_nMaxCol;
    }
    // Disjoint ranges give a minimum above the maximum: rows 0..2 with rows 5..7 give 5..2, which
    // IsValid rejects, so check the result before use.
    CGridCellRange Intersect(const CGridCellRange& other) const
    {
        return {std::max(m_nMinRow, other.m_nMinRow), std::max(m_nMinCol, other.m_nMinCol),
                std::min(m_nMaxRow, other.m_nMaxRow), std::min(m_nMaxCol, other.m_nMaxCol)};
    }
    CGridCellID GetTopLeft() const { return {m_nMinRow, m_nMinCol}; }
    // Both bounds count: rows 1..2 and columns 1..3 give 2 * 3 = 6 cells.
    int Count() const { return (m_nMaxRow - m_nMinRow + 1) * (m_nMaxCol - m_nMinCol + 1); }

    int GetMinRow() const { return m_nMinRow; }
    int GetMinCol() const { return m_nMinCol; }
    int GetMaxRow() const { return m_nMaxRow; }
    int GetMaxCol() const { return m_nMaxCol; }
    bool operator==(const CGridCellRange&) const = default;

private:
    int m_nMinRow = -1;
    int m_nMinCol = -1;
    int m_nMaxRow = -1;
    int m_nMaxCol = -1;
};
