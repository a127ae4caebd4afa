// A label drawn over its parent's background in a colour of its own; the
// alignment, ellipsis and word break follow its static styles.
#pragma once

#include "Colors.h"

#include <QLabel>
#include <QString>

class QPainter;

// Static styles of the dialog templates that decide how a label's text is laid out.
constexpr unsigned SS_LEFT = 0x0000;
constexpr unsigned SS_CENTER = 0x0001;
constexpr unsigned SS_RIGHT = 0x0002;
constexpr unsigned SS_NOPREFIX = 0x0080;
constexpr unsigned SS_CENTERIMAGE = 0x0200;
constexpr unsigned SS_ENDELLIPSIS = 0x4000;
constexpr unsigned SS_PATHELLIPSIS = 0x8000;
constexpr unsigned SS_WORDELLIPSIS = 0xC000;

// Draws a label's text in the painter's font and pen as its static styles lay it out.
void DrawStaticText(QPainter& painter, const QRect& rect, const QString& text, unsigned staticStyle);

class CTransparentStatic : public QLabel {
public:
    explicit CTransparentStatic(QWidget* parent = nullptr, unsigned staticStyle = SS_LEFT);

    void SetTextColor(COLORREF colour);
    // Touches the window only when the text differs from the one it holds.
    virtual void SetText(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    COLORREF m_textColor = RGB(0, 0, 0);
    QString m_strText;
    unsigned m_staticStyle;
};
