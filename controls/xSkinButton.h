// A bitmap-skinned button: one picture per state (normal, pressed, hover,
// focus, disabled) and a black-and-white mask that gives the button its
// shape, so that clicks outside the shape miss it. It keeps its own check
// state to act as a check box or as a radio button of a group of skin
// buttons, and can post a repeat message to its parent while held. A click
// is reported through QAbstractButton::clicked.
#pragma once

#include "ControlBehaviour.h"

#include "Colors.h"

#include <QAbstractButton>
#include <QFont>
#include <QImage>
#include <QPixmap>
#include <QRegion>

#include <memory>

class CxSkinButton : public QAbstractButton {
    Q_OBJECT
public:
    // The kind taken from the template's button style.
    enum Kind {
        PushButton = BUTTON_DRAWN_BY_ITSELF,
        CheckBox = BUTTON_SYSTEM_CHECKBOX,
        RadioButton = BUTTON_SYSTEM_RADIO,
    };
    // How the pictures fill the button.
    enum DrawMode { DrawOwnSize = 0, DrawStretched = 1, DrawTiled = 2 };

    static constexpr int kRepeatMs = 200;

    explicit CxSkinButton(QWidget* parent = nullptr);
    ~CxSkinButton() override;

    // Template style bits (BS_ type in the low bits): an automatic check box
    // or radio button keeps that kind; any other button is a push button.
    void SetButtonStyle(unsigned style);
    Kind ButtonKind() const { return m_kind; }

    // Picture ids, 0 for none. Without a disabled picture the normal one is
    // shown disabled. A mask id shapes the button: white is outside.
    void SetSkin(int normal, int pressed, int hover, int disabled, int focus, int mask, short drawMode, short border,
                 short focusMargin);
    int GetDrawMode() const { return m_drawMode; }
    int GetFocusMargin() const { return m_focusMargin; }
    // The shape made from the mask; whether a mask has shaped the button.
    const QRegion& WindowRegion() const { return m_region; }
    bool HasWindowRegion() const { return m_hasRegion; }

    void SetToolTipText(const QString& text);
    // Takes effect once a tooltip text has been set.
    void SetToolTipColors(COLORREF text, COLORREF background);
    // Returns the previous colour.
    COLORREF SetTextColor(COLORREF colour);
    void SetRepeat(int value);
    void ClearState();
    void ReleasePress();

    // A push button's check state stays 0. Checking a radio button unchecks
    // the other skin buttons of its group (its button group, else its
    // siblings) through a posted WM_SKINBTN_UNCHECK.
    void SetCheck(int check);
    int GetCheck() const { return m_check; }

    bool IsHover() const { return m_behaviour.Hover(); }
    bool IsPressed() const { return m_pressed; }

    // Our black-and-white mask of a picture: white where the picture is white
    // or transparent, black where it shows anything else.
    static QImage MaskFromPicture(const QPixmap& picture);
    // The union of every run of pixels in a row that differ from transparent.
    static QRegion RegionFromMask(const QImage& mask, QRgb transparent = qRgb(255, 255, 255));

    // Replaces the repeat timer (tests fire it by hand).
    void SetRepeatTimer(std::unique_ptr<ControlTimer> timer) { m_repeatTimer = std::move(timer); }

protected:
    bool event(QEvent* event) override;
    bool hitButton(const QPoint& pos) const override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void DrawBitmap(QPainter& dc, const QPixmap& bitmap, const QRect& rect) const;
    void DrawFace(QPainter& dc, const QPixmap& bitmap, const QRect& rect) const;
    void StopRepeat();

    ControlBehaviour m_behaviour;   // hand cursor and hover flag
    int m_check = 0;
    Kind m_kind = PushButton;
    bool m_pressed = false;
    bool m_toolTipCreated = false;
    QPixmap m_bmpNormal;
    QPixmap m_bmpPressed;
    QPixmap m_bmpDisabled;
    QImage m_bmpMask;
    QPixmap m_bmpHover;
    QPixmap m_bmpFocus;
    int m_focusMargin = 0;
    COLORREF m_textColor = RGB(0, 0, 0);
    COLORREF m_hoverTextColor = RGB(255, 0, 0);
    QRegion m_region;
    bool m_hasRegion = false;
    int m_border = 0;
    int m_drawMode = DrawStretched;
    QFont m_font;
    bool m_repeat = false;
    int m_repeatValue = 0;
    std::unique_ptr<ControlTimer> m_repeatTimer;
};
