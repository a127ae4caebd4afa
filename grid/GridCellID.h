// One cell of the grid by row and column; (-1, -1) is no cell.
#pragma once

class CGridCellID {
public:
    CGridCellID() = default;
    CGridCellID(int nRow, int nCol) : row(nRow), col(nCol) {}

    bool IsValid() const { return row >= 0 && col >= 0; }
    bool operator==(const CGridCellID&) const = default;

    int row = -1;
    int col = -1;
};
