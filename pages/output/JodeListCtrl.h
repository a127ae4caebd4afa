// A report list that keeps left clicks, double clicks and mouse moves from
// its rows: each of them stops at the control. Nothing in the program builds
// one; the joint-debug dialog uses plain lists.
#pragma once

#include "Colors.h"

#include <QTableWidget>

class CJodeListCtrl : public QTableWidget {
public:
    explicit CJodeListCtrl(QWidget* parent = nullptr);

    // Always 0.
    int GetSelectedRowCount() const { return 0; }

    // Opaque black; nothing reads them.
    ARGBColor m_colour1;
    ARGBColor m_colour2;
    ARGBColor m_colour3;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
};
