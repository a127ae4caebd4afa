// The program's most used button: one bitmap per state (normal, hover,
// pressed, each unchecked and checked, two disabled), a text colour and font
// per state, and a check state that only its owner sets. The button takes the
// size of the bitmap it shows. Control 2830 (the output strip's link-group
// button) also reports single, double and right clicks with WM_BITBTN_CLICK.
#pragma once

#include "ControlBehaviour.h"

#include "Colors.h"
#include "MouseButtons.h"

#include <QAbstractButton>
#include <QPointer>

#include <memory>

class CBitButton : public QAbstractButton, public MousePreTranslator {
    Q_OBJECT
public:
    // How the button draws, from its template style.
    enum Mode {
        OwnerDrawn = BUTTON_DRAWN_BY_ITSELF,
        SystemCheckBox = BUTTON_SYSTEM_CHECKBOX,
        SystemRadio = BUTTON_SYSTEM_RADIO,
    };

    // The control that reports its clicks, and the timer that tells a single
    // click from the first half of a double click.
    static constexpr int kClickReportId = 2830;
    static constexpr int kClickTimerMs = 200;

    explicit CBitButton(QWidget* parent = nullptr);
    ~CBitButton() override;

    // Template style bits (BS_ type in the low byte): the automatic check box
    // and radio button stay system-drawn, every other type is skinned.
    void SetButtonStyle(unsigned style);
    Mode ButtonMode() const { return m_mode; }

    // A checked id of 0 takes the matching unchecked id.
    void SetBitmaps(int normal, int hover, int pressed, int checkedNormal, int checkedHover, int checkedPressed);
    void SetCheckedBitmap(int id);
    void SetDisabledBitmaps(int unchecked, int checked);
    void SetHighlightBitmaps(int unchecked, int checked);

    void SetTextColors(COLORREF normal, COLORREF hover, COLORREF pressed, COLORREF checkedNormal,
                       COLORREF checkedHover, COLORREF checkedPressed);
    // Fonts belong to the caller; null means the button's own font. A null
    // checked font takes the matching unchecked font.
    void SetFonts(const QFont* normal, const QFont* hover, const QFont* pressed, const QFont* checkedNormal,
                  const QFont* checkedHover, const QFont* checkedPressed);
    void SetDisabledTextColor(COLORREF colour) { m_disabledTextColor = colour; }
    void SetDisabledFont(const QFont* font) { m_disabledFont = font; }
    // DrawText horizontal flags: DT_LEFT 0, DT_CENTER 1, DT_RIGHT 2.
    void SetDisabledTextAlign(unsigned format) { m_disabledTextFormat = format; }
    void SetDisabledTextIndent(int pixels) { m_disabledTextIndent = pixels; }
    void SetTextTopOffset(bool on, int offset);

    void SetCheck(int check);
    int GetCheck() const { return m_check; }
    void SetHighlight(bool on);
    void SetTag(int tag) { m_tag = tag; }
    int GetTag() const { return m_tag; }

    void EnableMouseNotify(bool on) { m_behaviour.EnableMouseNotify(on); }
    void SetLinkedButtons(CBitButton* first, CBitButton* second) { m_links.Set(first, second); }
    // The show command: 0 hides and forgets the linked buttons, any other
    // shows. Qt's own show and hide keep the links.
    virtual void ShowWindow(int nCmdShow);

    // The hover look given by a linked button; not passed on.
    void SetLinkedHover(bool hover);
    bool IsHover() const { return m_behaviour.Hover(); }
    bool IsPressed() const { return m_pressed; }

    // The bitmap id and text look of the current state (0: button-face fill).
    int CurrentBitmapId() const;
    // Where the button's own text stands, and its font there: the state's
    // font, smaller when the text would not fit.
    QRect CaptionRoom() const;
    QFont CaptionFont() const;

    // Replaces the click timer (tests fire it by hand).
    void SetClickTimer(std::unique_ptr<ControlTimer> timer) { m_clickTimer = std::move(timer); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct StateLook {
        int bitmap;
        COLORREF colour;
        const QFont* font;
    };
    // Indexes of the per-state arrays: unchecked states, then checked ones.
    enum Slot { Normal, Hover, Pressed, CheckedNormal, CheckedHover, CheckedPressed, SlotCount };

    StateLook ChooseLook() const;
    void Refresh();
    void ChangeHover(bool hover);
    bool PreTranslateMouse(QWidget* target, QMouseEvent* event) override;

    ControlBehaviour m_behaviour;
    LinkedButtons<CBitButton> m_links;
    Mode m_mode = OwnerDrawn;
    int m_nStyleAlign = 1;   // 0 left, 1 centre, 2 right, from the style; the text is always centred
    int m_bitmaps[SlotCount] = {};
    COLORREF m_textColors[SlotCount] = {};
    const QFont* m_fonts[SlotCount] = {};
    int m_highlightBitmap = 0;
    int m_highlightCheckedBitmap = 0;
    int m_disabledBitmap = 0;
    int m_disabledCheckedBitmap = 0;
    COLORREF m_disabledTextColor = RGB(0, 0, 0);
    const QFont* m_disabledFont = nullptr;
    unsigned m_disabledTextFormat = 1;   // DT_CENTER
    int m_disabledTextIndent = 0;
    int m_check = 0;
    bool m_highlight = false;
    bool m_pressed = false;
    bool m_topOffsetMode = false;
    int m_topOffset = 4;
    int m_tag = -1;
    std::unique_ptr<ControlTimer> m_clickTimer;
    QPointer<QWidget> m_notifyParent;
};
