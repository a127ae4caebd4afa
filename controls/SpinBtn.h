// The companion button of a read-only numeric field: it lies over the whole
// field, shows the field's text on a skin of three zones (left, middle,
// right) and, while its field has the focus, steps a CNumSpin down or up
// while the left or right zone is held.
#pragma once

#include "ControlBehaviour.h"

#include "Colors.h"

#include <QAbstractButton>
#include <QPointer>
#include <QRect>

#include <array>
#include <cstdint>
#include <memory>

class CNumSpin;

class CSpinBtn : public QAbstractButton {
    Q_OBJECT
public:
    enum Zone { ZoneNone = 0, ZoneLeft = 1, ZoneMiddle = 2, ZoneRight = 3 };

    static constexpr int kRepeatPeriodMs = 100;
    static constexpr int kRepeatTimerId = 2;
    static constexpr int kHoverAfterPressMs = 1000;

    explicit CSpinBtn(QWidget* parent = nullptr);
    ~CSpinBtn() override;

    // The skins of no zone lit, then the left, middle and right zone lit.
    // The button takes the size of the first and divides itself into zones.
    void SetBitmaps(int none, int left, int middle, int right);
    void SetDisabledBitmap(int id) { m_nDisabledBitmap = id; }
    void SetSpinTarget(int id, CNumSpin* target);
    // Template style bits: an automatic check box or radio button is left to
    // the system to draw; every other style is drawn from the skins.
    void SetButtonStyle(unsigned style);
    int DrawMode() const { return m_nDrawMode; }
    // Active while its field has the focus: only then it follows the mouse.
    void SetActive(bool active);

    bool IsActive() const { return m_bActive; }
    Zone CurrentZone() const { return m_nZone; }
    QRect ZoneRect(Zone zone) const;
    int CurrentBitmapId() const;
    // Where the field's text stands, and its font: smaller only when the
    // text would not fit the button.
    QRect CaptionRoom() const;
    QFont CaptionFont() const;

    // Replace the repeat timer and the hover wait (tests fire them by hand).
    void SetRepeatTimer(std::unique_ptr<ControlTimer> timer) { m_repeatTimer = std::move(timer); }
    void SetHoverTimer(std::unique_ptr<ControlTimer> timer) { m_behaviour.SetHoverTimer(std::move(timer)); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    bool DrawnEnabled() const;
    Zone ZoneAt(const QPoint& pos) const;
    void SetZone(Zone zone);
    // The mouse rests after a move (or a press): a held button starts repeating.
    void RequestHover(int ms);
    void OnHover();
    void OneStep();

    ControlBehaviour m_behaviour;   // its hand-cursor flag is off and nothing sets it: the arrow shows
    int m_nDrawMode = BUTTON_DRAWN_BY_ITSELF;   // a ButtonDrawMode; the field makes it owner-drawn
    std::array<int, 4> m_nBitmap{};
    int m_nDisabledBitmap = 0;
    COLORREF m_crText = RGB(255, 255, 255);
    COLORREF m_crDisabledText = RGB(155, 155, 155);
    bool m_bEngaged = false;
    bool m_bActive = false;
    bool m_bHeld = false;
    std::array<QRect, 3> m_rcZone{};
    Zone m_nZone = ZoneNone;
    int m_nTargetId = 0;
    QPointer<CNumSpin> m_pTarget;
    bool m_bHasTarget = false;
    unsigned m_nRepeatPeriod = kRepeatPeriodMs;
    unsigned m_nRepeatTimer = kRepeatTimerId;   // the id the repeat timer is known by
    std::int16_t m_nWheel = 0;                   // cleared after each wheel message
    std::unique_ptr<ControlTimer> m_repeatTimer;
};
