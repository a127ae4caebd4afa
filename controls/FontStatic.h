// A label in its own Arial font of a settable height, with a text colour, an
// optional background fill, left/right/centred alignment and a red/white blink.
#pragma once

#include "Colors.h"

#include <QBasicTimer>
#include <QFont>
#include <QLabel>
#include <QString>

class CFontStatic : public QLabel {
public:
    explicit CFontStatic(QWidget* parent = nullptr);

    void SetText(const QString& text);
    // Stores text and height; only a new colour also takes the alignment bits
    // (0x20 centred, else 0x80 right, else 0x40 left) and repaints.
    void SetTextEx(const QString& text, int height, COLORREF colour, int flags);
    void SetTextColor(COLORREF colour);
    void SetBkColor(COLORREF colour);
    void SetFontHeight(int height);
    void SetLeftAlign(bool left) { m_bLeft = left; }
    void SetRightAlign(bool right) { m_bRight = right; }
    void SetNumberFormat(int, int, int offset, const QString& unit);
    void SetNumber(int value);
    // The font of the next paint: the label's height, smaller when its text
    // would not fit the label.
    QFont PaintFont() const;
    void StartBlink();
    void StopBlink();

protected:
    // It has the notify style: its clicks are its own, told to the parent.
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    void InvalidateParentArea();

    bool m_bLeft = false;
    bool m_bRight = false;
    bool m_bFill = false;
    QString m_strText = QStringLiteral("Arial");   // remembered, not painted
    COLORREF m_textColor = RGB(0, 0, 0);
    COLORREF m_bkColor = RGB(0, 0, 0);
    int m_nFontHeight = 14;
    int m_nNumberOffset = 0;
    QString m_strUnit;
    bool m_bBlinking = false;
    int m_nBlinkPhase = 0;
    QBasicTimer m_blinkTimer;
};
