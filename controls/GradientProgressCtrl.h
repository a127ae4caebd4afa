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
    // PBM_SETPOS to the bar, unless one is still queued; the bar asks for a
    // paint on its own thread, which shows the position stored by then.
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
    // Takes value into the progress bar and asks for one paint, never
    // painting at once.
    void ShowValue(int value);

    int m_nLower = 0;
    std::atomic<int> m_nUpper{100};   // read by SetPos on any thread
    int m_nStep = 10;
    std::atomic<int> m_nPos{0};       // written on any thread, painted on the window's
    std::atomic<bool> m_bNoticeQueued{false};   // a PBM_SETPOS waits for the window thread
    int m_nShownEnd = 0;   // the ramp's end as last painted or asked to paint; window thread
    COLORREF m_bkColor;
};
