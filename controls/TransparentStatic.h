// A label drawn over its parent's background in a colour of its own; the
// alignment, ellipsis and word break follow its static styles.
#pragma once

#include "Colors.h"
#include "StaticControl.h"

#include <QLabel>
#include <QString>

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
