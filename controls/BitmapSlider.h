// The program's fader: a channel bitmap (the track) and a thumb bitmap, each
// with an optional active variant and a transparency key colour. Position 0
// is the top of the travel (the left end when horizontal); a value-mapping
// code converts between the owner's values and the stored position. Changes
// are posted to the parent: WM_SLIDER_MOVING while the position moves (at
// most every 50 ms during a drag) and WM_SLIDER_MOVED when a change is final,
// wParam = the control id, lParam = the stored position. A numeric edit may
// be its buddy: the two show each other's focus. Its static has the notify
// style (its owner may make it a plain picture, MouseButtons.h): a left press
// also tells the parent, WM_COMMAND with STN_CLICKED.
#pragma once

#include "Colors.h"
#include "ControlBehaviour.h"
#include "KeyWalk.h"

#include <QBitmap>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <memory>

class CNumEdit;

class CBitmapSlider : public QWidget, public DialogCodeControl {
    Q_OBJECT
public:
    static constexpr int kMovingTimerMs = 50;
    // Key colour that stands for the colour of the bitmap's pixel at key x, y.
    static constexpr COLORREF kKeyFromPixel = 0xFF000000;

    explicit CBitmapSlider(QWidget* parent = nullptr);
    ~CBitmapSlider() override;

    // Every key but Tab, enabled or not: Enter and Escape never reach the
    // dialog from here.
    bool WantsDialogKey(const QKeyEvent* key) const override { return !IsTabKey(key); }

    // The range is 0..maximum; the first argument does not move the minimum.
    void SetRange(int first, int maximum, bool redraw);
    void EnableMouseNotify(bool on) { m_behaviour.EnableMouseNotify(on); }
    void SetValueMapping(int code) { m_nMapping = code; }
    // Stores the mapped value as it is, unclamped, and repaints at once when
    // the thumb moves.
    void SetPos(int value);
    int GetPos() const;
    void SetPosFromFrequency(int hz);
    void SetMargins(int left, int top, int right, int bottom);
    void SetVertical(bool vertical) { m_bVertical = vertical; }
    // The slider's own enable state; the window stays enabled.
    void Enable(bool enable);
    bool SetChannelBitmaps(int channelId, int activeChannelId, bool transparent, COLORREF keyColour, int keyX,
                           int keyY);
    bool SetThumbBitmaps(int thumbId, int activeThumbId, bool transparent, COLORREF keyColour, int keyX, int keyY);
    // Also rebuilds the thumb mask from it, keyed on its top-left pixel.
    void SetDisabledThumbBitmap(int id);
    void SetBuddyEdit(CNumEdit* edit);
    // Called by the buddy edit as it gains and loses the focus.
    void SetFocusMark(bool on);

    // The whole frequency of the grid point the position stands for.
    int GetPosFrequency() const;
    int GetInvertedPos() const { return m_nMax - m_nPos; }
    void SetInvertedPos(int value);
    int SetPageSize(int size);
    // The focus shows as the active thumb; the flag is kept but no focus
    // rectangle is drawn over it.
    void SetDrawFocusRect(bool draw, bool redraw);

    int StoredPos() const { return m_nPos; }
    int Maximum() const { return m_nMax; }
    bool IsDragging() const { return m_bDragging; }
    bool HasFocusMark() const { return m_bFocusMark; }
    bool IsSliderEnabled() const { return m_bEnabled; }
    // Where the thumb (or the disabled thumb) is drawn, and whether the
    // active thumb is shown.
    QRect ThumbRect() const;
    bool ShowsActiveThumb() const;

    // Replaces the 50 ms drag report timer (tests fire it by hand).
    void SetMovingTimer(std::unique_ptr<ControlTimer> timer) { m_movingTimer = std::move(timer); }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // The travel along the slider's axis: y, the height, the top and bottom
    // margins and the thumb height when vertical; x and widths otherwise.
    struct Axis {
        int length;
        int marginLow;
        int marginHigh;
        int thumb;
    };
    Axis MainAxis() const;
    int Along(const QPoint& pos) const { return m_bVertical ? pos.y() : pos.x(); }
    int Travel() const;
    int Centre(int pos) const;
    int PositionAt(int coordinate) const;
    // The press or drag point less the grab offset, kept on the travel.
    int DragTarget(int coordinate) const;
    void SetClampedPos(int pos);
    // Stores pos and repaints at once, unless the thumb stays where it is drawn.
    void MoveThumb(int pos);
    void Post(unsigned msg);
    QSize SliderSize() const;
    void DrawChannel(QPainter& painter) const;
    static QBitmap MakeMask(const QPixmap& bitmap, COLORREF keyColour, int keyX, int keyY);

    ControlBehaviour m_behaviour;
    QPointer<CNumEdit> m_pBuddyEdit;
    int m_nMapping = 0;
    int m_nMax = 100;
    int m_nMin = 0;
    int m_nPos = 0;
    int m_nPage = 13;
    QRect m_rcClient;       // read when the channel (or, without one, the thumb) is set
    int m_nWidth = 0;       // the channel's size, or the client size without a channel
    int m_nHeight = 0;
    int m_nThumbWidth = 0;
    int m_nThumbHeight = 0;
    int m_nMarginLeft = 0;
    int m_nMarginRight = 0;
    int m_nMarginTop = 0;
    int m_nMarginBottom = 0;
    int m_nDragOffset = 0;
    bool m_bMovingPending = false;
    bool m_bVertical = true;
    bool m_bHasActiveChannel = false;
    bool m_bHasActiveThumb = false;
    bool m_bChannelTransparent = false;
    bool m_bThumbTransparent = false;
    bool m_bThumbLoaded = false;
    bool m_bChannelLoaded = false;
    bool m_bDragging = false;
    bool m_bFocusMark = false;
    bool m_bDrawFocusRect = true;
    bool m_bEnabled = true;
    bool m_bRangeUnshown = false;   // the range changed without a redraw since the last SetPos
    QPixmap m_channel;
    QBitmap m_channelMask;
    QPixmap m_activeChannel;
    QBitmap m_activeChannelMask;
    QPixmap m_thumb;
    QBitmap m_thumbMask;
    QPixmap m_activeThumb;
    QPixmap m_disabledThumb;
    int m_nCurThumbId = -1;
    std::unique_ptr<ControlTimer> m_movingTimer;
};
