// What the skinned controls share: the hand cursor, hover tracking, the
// mouse-move report to the parent, hover shared with linked buttons, the
// bitmap stretch, the hover notice and a timer that tests can drive by hand.
// Each control holds one ControlBehaviour and keeps its own paint and clicks.
#pragma once

#include <QPixmap>
#include <QPoint>
#include <QPointer>
#include <QTimer>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QAbstractButton;
class QEvent;
class QMouseEvent;
class QPainter;
class QWidget;

// Key flags of a mouse message, as WM_CTRL_MOUSEOVER carries them in wParam.
constexpr intptr_t MK_LBUTTON = 0x0001;
constexpr intptr_t MK_RBUTTON = 0x0002;
constexpr intptr_t MK_SHIFT = 0x0004;
constexpr intptr_t MK_CONTROL = 0x0008;
constexpr intptr_t MK_MBUTTON = 0x0010;
constexpr intptr_t MK_XBUTTON1 = 0x0020;
constexpr intptr_t MK_XBUTTON2 = 0x0040;

intptr_t MouseKeyFlags(const QMouseEvent& event);

// The show commands the controls' own show operations take.
constexpr int SW_HIDE = 0;
constexpr int SW_SHOW = 5;

enum class HoverChange { None, Entered, Left };

// A control's periodic timer. Controls own a QtControlTimer by default;
// tests put in one they fire by hand.
class ControlTimer {
public:
    virtual ~ControlTimer() = default;
    // Runs onTick every intervalMs until Stop; a second Start restarts it.
    virtual void Start(int intervalMs, std::function<void()> onTick) = 0;
    virtual void Stop() = 0;
    virtual bool IsActive() const = 0;
};

class QtControlTimer final : public ControlTimer {
public:
    QtControlTimer();
    void Start(int intervalMs, std::function<void()> onTick) override;
    void Stop() override;
    bool IsActive() const override { return m_timer.isActive(); }

private:
    QTimer m_timer;
    std::function<void()> m_onTick;
};

class ControlBehaviour {
public:
    // Shows the hand cursor and turns on mouse tracking, so that moves
    // without a held button reach the control.
    explicit ControlBehaviour(QWidget* control);

    void SetHandCursor(bool on);
    bool HandCursor() const { return m_handCursor; }

    bool Hover() const { return m_hover; }
    void SetHover(bool on) { m_hover = on; }

    // Hover set on the first move over the control; a move outside it while a
    // held button keeps the mouse counts as leaving.
    HoverChange TrackMove(const QPoint& pos);
    HoverChange TrackLeave();

    void EnableMouseNotify(bool on) { m_mouseNotify = on; }
    bool MouseNotify() const { return m_mouseNotify; }

    // Sends WM_CTRL_MOUSEOVER (wParam, the control id) to the parent when the
    // notify flag is set and pos differs from the last reported point; the
    // first move after creation is always reported. Returns whether it sent.
    bool NotifyMouseMove(const QPoint& pos, intptr_t wParam);

    // How long the mouse rests on a control before it is noticed hovering.
    static constexpr int kHoverNoticeMs = 1;
    // Runs onHover once, after the mouse has rested ms; a new request restarts the wait.
    void RequestHoverNotice(int ms, std::function<void()> onHover);
    void StopHoverNotice();
    // Replaces the hover wait (tests fire it by hand).
    void SetHoverTimer(std::unique_ptr<ControlTimer> timer) { m_hoverTimer = std::move(timer); }

private:
    QWidget* m_control;
    bool m_handCursor = true;
    bool m_hover = false;
    bool m_mouseNotify = false;
    std::optional<QPoint> m_lastNotified;
    std::unique_ptr<ControlTimer> m_hoverTimer;   // made on the first request
};

// Two sibling buttons of the same class that show the hover look together
// with their owner. Not owned; a destroyed sibling simply drops out.
template <class Button>
class LinkedButtons {
public:
    void Set(Button* first, Button* second) { m_buttons = {first, second}; }
    void Forget() { m_buttons = {}; }

    // The siblings take the hover flag and repaint; they pass nothing on.
    void ShareHover(bool hover)
    {
        for (const QPointer<Button>& button : m_buttons)
            if (button)
                button->SetLinkedHover(hover);
    }

private:
    std::array<QPointer<Button>, 2> m_buttons;
};

// A static of the notify style takes its left button's clicks itself and
// tells its parent, as the system's statics do: WM_COMMAND with its id and
// STN_CLICKED on the press (its double click is the mouse buttons' own,
// MouseButtons.h). Returns whether the event was such a click (then nothing
// else is to see it).
bool TakeStaticClick(QWidget* label, QEvent* event);

// How a button of a template style draws (its low byte is the button type):
// by itself, as the system's automatic check box, or as its automatic radio
// button. The buttons' own draw-mode enums take these values.
constexpr int BUTTON_DRAWN_BY_ITSELF = 0;
constexpr int BUTTON_SYSTEM_CHECKBOX = 2;
constexpr int BUTTON_SYSTEM_RADIO = 4;
int ButtonDrawMode(unsigned style);
// The text alignment a button style asks for: 0 left, 1 centre (also when it
// names none), 2 right.
int ButtonStyleAlign(unsigned style);
// A button of draw mode 2 or 4, drawn as the system draws that kind.
void DrawSystemButton(QPainter& painter, QAbstractButton* button, int mode, bool checked);

// The source stretched to width x height without smoothing (a pixel copy when
// the size is the source's own). The source is left unchanged.
QPixmap StretchBitmap(const QPixmap& source, int width, int height);

// Bitmap controls take the size of the picture they show, in place. Returns
// the picture of id; null (and no resize) for id 0 or an id without one.
QPixmap FitToBitmap(QWidget* control, int id);

// The picture of id over the whole control, or the button face when it has none.
void DrawBitmapOrFace(QPainter& painter, const QWidget* control, int id);
// The same with the picture loaded already (null: the face).
void DrawBitmapOrFace(QPainter& painter, const QWidget* control, const QPixmap& bitmap);
