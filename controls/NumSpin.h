// The up-down arrows paired with a CNumEdit (its buddy). It keeps its own copy
// of the range and position, steps the buddy's value by the arrows or the
// buddy's Up and Down keys, and tells its parent with the edit's WM_COMMAND
// (with its own id), plus WM_SPIN_DELTA for delay spins. The step follows
// the buddy's kind: plain, ratio steps, frequency-grid steps, or delay steps
// by the unit the buddy shows. While an arrow is held the value follows at
// once and the parent is told every notify period and at the release.
#pragma once

#include "ControlBehaviour.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class CNumEdit;

class CNumSpin : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDelayStepMode = 2;
    static constexpr int kRatioStepMode = 40;
    static constexpr int kNotifyPeriodMs = 400;
    // The arrows' own repeat: the first repeat after the delay, then one per
    // interval, larger steps the longer the arrow is held.
    static constexpr int kRepeatIntervalMs = 100;
    static constexpr int kRepeatDelayMs = 500;

    explicit CNumSpin(QWidget* parent = nullptr);
    ~CNumSpin() override;

    virtual void SetBuddy(CNumEdit* buddy);
    virtual CNumEdit* GetBuddy() const;
    virtual void GetRange32(int& lower, int& upper) const;
    // Also the buddy's range (its value becomes min) and the step mode; the
    // spin's own position stays until the next SetPos or step.
    virtual void SetRange(int min, int max);
    // The buddy's value, with text typed into it read first.
    virtual int GetValue();
    // A position outside the range is reported in a message box and limited.
    virtual void SetPos(int pos);
    virtual bool IsBuddyPending() const;

    void SetStepMode(int mode) { m_nStepMode = mode; }
    int GetStepMode() const { return m_nStepMode; }
    int GetBuddyKind() const;
    void SetChannel(int channel) { m_nChannel = channel; }
    int GetChannel() const { return m_nChannel; }
    int GetPos() const { return m_nPos; }
    // One step from outside (the companion button): no ratio steps, no snapping.
    void StepBy(int delta);
    int ReparseDelay();

    // Replace the notify and repeat timers (tests fire them by hand).
    void SetNotifyTimer(std::unique_ptr<ControlTimer> timer) { m_notifyTimer = std::move(timer); }
    void SetRepeatTimer(std::unique_ptr<ControlTimer> timer) { m_repeatTimer = std::move(timer); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // An arrow's step: +1 the upper arrow, -1 the lower one.
    int ArrowAt(const QPoint& pos) const;
    void OnDeltaPos(int delta);
    void ApplyStep(int from, int delta, bool ratioSteps);
    void SnapToGrid();
    // Shows a step not taken with the mouse held, and tells the parent.
    void FinishStep(int from, int delta);
    void ShowDelayStep(int from, int delta);
    void OnRepeat();
    void OnNotifyTimer();
    bool IsGridMode() const;

    QPointer<CNumEdit> m_pBuddy;
    int m_nPos = 0;
    int m_nMin = 0;
    int m_nMax = 0;
    int m_nNotifyPeriod = kNotifyPeriodMs;
    bool m_bHeld = false;
    bool m_bChanged = false;
    int m_nStepMode = 0;
    int m_nChannel = -1;
    int m_heldArrow = 0;
    bool m_overHeldArrow = false;
    int m_repeatTicks = 0;
    std::unique_ptr<ControlTimer> m_notifyTimer;
    std::unique_ptr<ControlTimer> m_repeatTimer;
};
