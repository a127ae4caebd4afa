// A push button that shows one of six bitmaps, chosen by its check state
// (on or off) and by the mouse, and takes the size of the bitmap. It draws no
// caption. With auto-repeat it posts WM_XPBTN_REPEAT ticks while held.
#pragma once

#include "ControlBehaviour.h"

#include "Colors.h"

#include <QAbstractButton>
#include <QFont>
#include <QPointer>

#include <memory>

class CXPButton : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int kRepeatMs = 80;

    explicit CXPButton(QWidget* parent = nullptr);
    ~CXPButton() override;

    void SetBitmaps(int onNormal, int onHover, int onPressed, int offNormal, int offHover, int offPressed);
    void SetDisabledBitmaps(int on, int off);
    void SetFixedBitmaps(int on, int off);
    void SetFixedLook(bool on);
    bool GetFixedLook() const { return m_bFixedLook; }
    // Stores the disabled look and enables or disables the window with it.
    void SetDisabled(bool disabled);

    void SetCheck(int check);
    int GetCheck() const { return m_nCheck; }

    // The text colours are kept for owners; the button draws no text.
    void SetTextColor(COLORREF colour);
    void SetTextColorOn(COLORREF colour);
    void SetTextColorHover(COLORREF colour);
    COLORREF GetTextColor() const { return m_crText; }
    COLORREF GetTextColorOn() const { return m_crTextOn; }
    COLORREF GetTextColorHover() const { return m_crTextHover; }

    void SetHandCursor(bool on) { m_behaviour.SetHandCursor(on); }
    // The system beep when the mouse enters.
    void SetHoverSound(bool on) { m_bHoverSound = on; }
    // An empty name is the system beep; a named sound plays as the beep too,
    // as the program carries no sound files.
    void SetSound(bool on, const QString& name = QString());
    void SetAutoRepeat(bool on) { m_bAutoRepeat = on; }
    // A window whose area in its parent is refreshed after every redraw of a captioned button.
    void SetLinkedWindow(QWidget* window) { m_pLinkedWnd = window; }
    int GetRepeatCount() const { return m_nRepeatCount; }
    bool IsHover() const { return m_behaviour.Hover(); }
    void EnableMouseNotify(bool on) { m_behaviour.EnableMouseNotify(on); }

    // The bitmap id of the current state; 0 keeps the last picture.
    int CurrentBitmapId() const;

    // Replaces the repeat timer (tests fire it by hand).
    void SetRepeatTimer(std::unique_ptr<ControlTimer> timer) { m_repeatTimer = std::move(timer); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void TakeCurrentPicture();
    void Redraw();
    void OnRepeatTick();
    void StopRepeat();
    void PlayHoverSound();
    // The window text, or the caption member when it is in use.
    QString Caption() const { return m_bUseCaption ? m_strCaption : text(); }

    COLORREF m_crText = RGB(0, 0, 0);
    COLORREF m_crTextOn = RGB(255, 0, 0);
    COLORREF m_crTextHover = RGB(255, 0, 0);
    QFont m_font;   // bold Arial 15; the button draws no text with it
    int m_nBmpNormal = 0, m_nBmpHover = 0, m_nBmpPressed = 0;
    int m_nBmpOnNormal = 0, m_nBmpOnHover = 0, m_nBmpOnPressed = 0;
    int m_nBmpDisabledOn = 0, m_nBmpDisabled = 0;
    int m_nBmpFixed = 0, m_nBmpFixedOn = 0;
    bool m_bHoverSound = false;
    int m_nCheck = 1;
    bool m_bFixedLook = false;
    QString m_strCaption;   // nothing sets it; kept with its flag
    bool m_bUseCaption = false;
    bool m_bPressed = false;
    QString m_strSound;
    bool m_bSound = false;
    bool m_bDisabled = false;
    bool m_bAutoRepeat = false;
    QPointer<QWidget> m_pLinkedWnd;
    int m_nRepeatCount = 0;
    ControlBehaviour m_behaviour;
    QPixmap m_picture;   // what the button shows; kept when the state has no bitmap
    std::unique_ptr<ControlTimer> m_repeatTimer;
};
