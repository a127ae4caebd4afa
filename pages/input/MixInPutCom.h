// The mixer page: one column of sixteen input levels per output, and at its
// left the names of the inputs in view, the one last touched in red. The
// view creates it in its page container; CreateColumns places the columns
// (the view takes their places for its repaints) and loads them. The page
// edits nothing itself: it relays the columns' level changes and clicks to
// the view.
//
// Window thread only.
#pragma once

#include <QPixmap>
#include <QRect>
#include <QWidget>

#include <array>
#include <cstdint>

class CKTV_Data;
class CRouteMixCom;
class InputPagesHost;

class CMixInPutCom : public QWidget {
public:
    static constexpr int IDD = 965;
    static constexpr int kColumns = 12;
    static constexpr int kVisibleColumns = 10;
    static constexpr int kInputs = 16;
    // The area of the name column that a highlight change repaints.
    static constexpr QRect kNameArea{10, 10, 70, 438};

    explicit CMixInPutCom(QWidget* parent);
    ~CMixInPutCom() override;

    void SetView(InputPagesHost* view) { m_pView = view; }
    void SetData(CKTV_Data* data) { m_pKtvData = data; }

    // Creates, places and loads the twelve columns (ten in view); the view
    // learns where the ten stand.
    void CreateColumns();
    // Every column's sixteen levels from the channel objects.
    void LoadColumns();
    // Level shown on row `input` (1..16) of `column`; 0 outside the ranges.
    int ColumnLevel(int column, int input) const;
    // Row tooltips and button faces in the current language.
    void RelabelColumns();
    // Column i (0..11); CreateColumns has made it.
    CRouteMixCom& Column(int column) const { return *m_column[column]; }

    // The level a column keeps for a row switched off, to give it back when
    // the row is switched on again; 0 when none (or outside the ranges).
    int RememberedLevel(int column, int input) const;
    void SetRememberedLevel(int column, int input, int level);
    // Shows level on row `input` of `column` (the row's edit, spin and slider).
    void ShowRowLevel(int column, int input, int level);
    // The default mix of `position` on the column and its output.
    void SetDefaultMix(int column, int position);

    // The input whose name is red: 1..16, 0 none.
    void SetHiliteInput(int input);
    int HiliteInput() const { return m_nHiliteInput; }

protected:
    void customEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // Each answers what its post (or the highlight's repaint) answered.
    intptr_t OnMixHiliteInput(intptr_t wParam);
    intptr_t OnMixColumnClick(intptr_t wParam, intptr_t lParam);
    intptr_t OnMixLevel(intptr_t wParam, intptr_t lParam);
    bool HasColumn(int column) const;

    InputPagesHost* m_pView = nullptr;
    CKTV_Data* m_pKtvData = nullptr;
    QPixmap m_bmpBackCn;   // both loaded by CreateColumns
    QPixmap m_bmpBackEn;
    std::array<CRouteMixCom*, kColumns> m_column{};   // children of the page
    int m_nHiliteInput = 0;
};
