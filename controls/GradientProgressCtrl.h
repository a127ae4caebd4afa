// A progress bar whose filled part is a red-to-blue ramp laid over the whole
// bar and cut off at the position. SetPos may be called from any thread.
#pragma once

#include "Colors.h"

#include <QProgressBar>

#include <atomic>

class CGradientProgressCtrl : public QProgressBar {
public:
    explicit CGradientProgressCtrl(QWidget* parent = nullptr);

    void SetRange(int lower, int upper);
    // Any thread: stores the position (at most the upper bound) and posts
    // PBM_SETPOS to the bar, which repaints on its own thread.
    void SetPos(int position);
    int GetCurrentPos() const { return m_nPos; }
    int GetRangeUpper() const { return m_nUpper; }
    void SetBkColor(COLORREF colour) { m_bkColor = colour; }   // shows from the next paint
    COLORREF GetBkColor() const { return m_bkColor; }
    // The part of the bar the ramp covers at the current position, as painted;
    // empty when none.
    QRect RampRect() const;
    void SetStep(int step);
    void StepIt();

protected:
    void paintEvent(QPaintEvent* event) override;
    void customEvent(QEvent* event) override;

private:
    // Where the painted ramp ends along the bar: the end of the first band
    // that passes the position; 0 for an empty bar.
    int RampEnd() const;

    int m_nLower = 0;
    std::atomic<int> m_nUpper{100};   // read by SetPos on any thread
    int m_nStep = 10;
    std::atomic<int> m_nPos{0};       // written on any thread, painted on the window's
    COLORREF m_bkColor;
};
