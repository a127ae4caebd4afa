// One mixer column: the levels (0..100) at which the sixteen inputs are mixed
// into one output, a row of edit, slider, hidden spin and hidden button per
// input. Every change goes to the output's channel object at once and is
// reported to the mixer page; the page relays it to the view. Rows 7..10 lie
// below the column's visible part.
//
// Window thread only.
#pragma once

#include "KeyWalk.h"
#include "MouseButtons.h"

#include <QPixmap>
#include <QWidget>

#include <array>

class CBitButton;
class CBitmapSlider;
class CKTV_OutData;
class CNumEdit;
class CNumSpin;

// The column's output and the row of its last level change.
struct MixLevelRef {
    int output = 0;
    int input = 0;
};

class CRouteMixCom : public QWidget, public KeyPreTranslator, public MousePreTranslator {
public:
    static constexpr int IDD = 966;
    static constexpr int kRows = 16;
    static constexpr int kLevelMax = 100;

    // Control ids of row k (1..16).
    static constexpr int EditId(int k) { return k <= 10 ? 2818 + 2 * (k - 1) : 2860 + 4 * (k - 11); }
    static constexpr int SliderId(int k) { return k <= 10 ? 2837 + 2 * (k - 1) : 2858 + 4 * (k - 11); }
    static constexpr int SpinId(int k) { return k <= 10 ? 2838 + 2 * (k - 1) : 2859 + 4 * (k - 11); }
    static constexpr int ButtonId(int k)
    {
        return k <= 9 ? 2819 + 2 * (k - 1) : k == 10 ? 2857 : 2861 + 4 * (k - 11);
    }
    // The row whose slider has this id; 0 for none.
    static int RowOfSlider(int id);
    // Rows 1..6 and 11..16 are in view.
    static constexpr bool IsVisibleRow(int k) { return (k >= 1 && k <= 6) || (k >= 11 && k <= kRows); }

    explicit CRouteMixCom(QWidget* parent = nullptr);

    // Set by the page before InitColumn, before any row can report; nothing
    // checks them.
    QWidget* m_pMixPage = nullptr;
    int m_nOutput = 0;
    CKTV_OutData* m_pOutData = nullptr;

    // Once: backgrounds, tooltips, slider skins, the rows' ranges and links.
    void InitColumn();
    // The sixteen levels of the channel object, which holds unsent edits too.
    void LoadLevels();
    // Tooltips and row-button faces in the current language.
    void RelabelRows();
    // The default mix of a speaker position, written to the channel object.
    void SetDefaultMix(int position);
    void ClearSliderSkins();
    void ApplySliderSkins();

    // The view's access to a row: the level a strip's toggle restores, and
    // the row's edit, spin and slider.
    int RowLevel(int k) const;
    void SetRowLevel(int k, int level);
    void ShowRow(int k, int level);
    // The level the row's edit shows.
    int ShownLevel(int k) const;
    bool IsCurrent() const;
    const MixLevelRef& LevelRef() const { return m_mixLevelRef; }

    CNumEdit* RowEdit(int k) const { return m_rows[k - 1].edit; }
    CBitmapSlider* RowSlider(int k) const { return m_rows[k - 1].slider; }
    CNumSpin* RowSpin(int k) const { return m_rows[k - 1].spin; }
    CBitButton* RowButton(int k) const { return m_rows[k - 1].button; }

    // Enter, Escape and Tab focus the column; Ctrl+C and Ctrl+V tell it.
    bool PreTranslateMessage(QKeyEvent* key) override;
    // A left press anywhere in the column runs OnLButtonDown and focuses the
    // column before it goes on to its control.
    bool PreTranslateMouse(QWidget* target, QMouseEvent* event) override;

protected:
    void customEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    struct Row {
        CNumEdit* edit = nullptr;
        CBitmapSlider* slider = nullptr;
        CNumSpin* spin = nullptr;
        CBitButton* button = nullptr;
    };
    void CreateRows();
    // Each row's edit and slider show the row's name in the current language.
    void SetRowTips();
    void OnCommand(int id);
    void OnRowEdit(int k);
    void OnRowSpin(int k);
    void OnRowSliderClick(int k);
    void OnRowButton(int k);
    // During a drag and at its end alike.
    void OnSliderMoving(int id);
    void OnSliderMoved(int id);
    void OnLButtonDown();
    // Stores the level of row k in the channel and tells the page.
    void ApplyLevel(int k, int level);
    void Post(unsigned msg, intptr_t wParam, intptr_t lParam);

    MixLevelRef m_mixLevelRef;
    std::array<Row, kRows> m_rows{};
    QPixmap m_bmpNormal;    // both loaded by InitColumn
    QPixmap m_bmpCurrent;
    int m_nLevel = 0;                       // the level of the change being applied
    std::array<int, kRows> m_rowLevel{};    // remembered levels
};
