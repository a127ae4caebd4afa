// A popup with a thin frame and no caption that shows a cell's whole text
// over the cell when the text does not fit; it hides itself as soon as the mouse leaves the hover
// area or a key or button is pressed, handing that input on.
#pragma once

#include "KeyWalk.h"

#include <QFont>
#include <QRect>
#include <QString>
#include <QWidget>

class CTitleTip : public QWidget, public KeyPreTranslator {
    Q_OBJECT
public:
    CTitleTip();
    ~CTitleTip() override;

    // Remembers the parent (the grid); the tip stays hidden until ShowTip.
    virtual bool Create(QWidget* pParentWnd);
    // rectTitle and pHoverRect in the parent's client coordinates.
    void ShowTip(QRect rectTitle, const QString& text, int xoffset = 0, const QRect* pHoverRect = nullptr,
                 const QFont* pFont = nullptr);
    void HideTip();
    QString ShownText() const { return m_strText; }

    // A key press hides the tip and goes to the grid.
    bool PreTranslateMessage(QKeyEvent* key) override;

protected:
    // With no window holding the keyboard focus, the mouse's other input
    // and paints hide the tip and go no further.
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    QWidget* m_pParentWnd = nullptr;   // not owned
    QRect m_rcTitle;
    QRect m_rcHover;
    QString m_strText;
    QFont m_font;
};
