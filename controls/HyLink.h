// A hyperlink label: another colour under the pointer, the hand cursor, and a
// click opens its own text with the desktop's handler.
#pragma once

#include "TransparentStatic.h"

#include <QLabel>

class CHyLink : public QLabel {
public:
    explicit CHyLink(QWidget* parent = nullptr, unsigned staticStyle = SS_LEFT);

    bool IsHover() const { return m_bHover; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void SetHover(bool hover);

    bool m_bHover = false;
    unsigned m_staticStyle;
};
