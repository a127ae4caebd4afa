// A two-state On/OFF indicator with a text and a colour pair per state.
#pragma once

#include "Colors.h"

#include <QString>
#include <QWidget>

class CMuteStatic : public QWidget {
public:
    explicit CMuteStatic(QWidget* parent = nullptr);

    void SetTextColors(COLORREF on, COLORREF off);
    void SetBkColors(COLORREF on, COLORREF off);
    void SetTexts(const QString& on, const QString& off);
    void SetState(int state);   // non-zero shows the on state
    int GetState() const { return m_nState; }
    void SetFontSize(int height, int weight);
    // Both languages show "On" and "OFF".
    void SetLanguage(int chinese);

protected:
    // It has the notify style: its clicks are its own, told to the parent.
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    COLORREF m_bkOn = RGB(100, 105, 109);
    COLORREF m_bkOff = RGB(200, 201, 205);
    COLORREF m_textOn = RGB(255, 255, 255);
    COLORREF m_textOff = RGB(255, 0, 0);
    QString m_strOn = QStringLiteral("On");
    QString m_strOff = QStringLiteral("OFF");
    int m_nState = 1;
    int m_nFontHeight = 16;
    int m_nFontWeight = 900;
    int m_nLanguage = 0;
};
