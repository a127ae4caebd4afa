// The mixer page: one column of sixteen input levels per output. The view
// creates it in its page container; CreateColumns places the columns (the
// view takes their places for its repaints) and LoadColumns reads their
// levels from the current image. The columns' controls come later and show
// the levels kept here.
//
// Window thread only.
#pragma once

#include <QRect>
#include <QWidget>

#include <array>
#include <cstdint>

class CKTV_Data;
class CQMX540View;

class CMixInPutCom : public QWidget {
public:
    static constexpr int IDD = 965;
    static constexpr int kColumns = 12;
    static constexpr int kVisibleColumns = 10;
    static constexpr int kInputs = 16;

    explicit CMixInPutCom(QWidget* parent);

    void SetView(CQMX540View* view) { m_pView = view; }
    void SetData(CKTV_Data* data) { m_pKtvData = data; }

    // Places the twelve columns (ten in view) and loads them.
    void CreateColumns();
    // Page coordinates of column i; empty for the two columns out of view
    // and before CreateColumns.
    QRect ColumnRect(int column) const;
    // Every column's sixteen levels from the current image.
    void LoadColumns();
    // Level of input 1..16 into output `column`; 0 outside the ranges.
    int ColumnLevel(int column, int input) const;
    // Row texts in the current language.
    void RelabelColumns();

    // The level a column keeps for a row switched off, to give it back when
    // the row is switched on again; 0 when none (or outside the ranges).
    int RememberedLevel(int column, int input) const;
    void SetRememberedLevel(int column, int input, int level);
    // Shows level on row `input` of `column` (the row's edit, spin and slider).
    void ShowRowLevel(int column, int input, int level);
    // The column's levels after the default mix of `position` was applied to
    // its output: read back from the output's channel object.
    void SetDefaultMix(int column, int position);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CQMX540View* m_pView = nullptr;
    CKTV_Data* m_pKtvData = nullptr;
    std::array<QRect, kColumns> m_rcColumn{};
    std::array<std::array<uint8_t, kInputs>, kColumns> m_levels{};
    std::array<std::array<int, kInputs>, kColumns> m_rowLevel{};   // remembered levels
};
