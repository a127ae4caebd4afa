// A radio or check button whose background is left to the parent's skin,
// with a text colour of the owner's choice.
#pragma once

#include "Colors.h"

#include <QRadioButton>

class CButtonRadio : public QRadioButton {
    Q_OBJECT
public:
    explicit CButtonRadio(QWidget* parent = nullptr);
    ~CButtonRadio() override;

    // Template style bits: a check-box type makes a check button that is
    // checked on its own; every other type a radio button of its group.
    void SetButtonStyle(unsigned style);
    // A check button is the one not exclusive within its group.
    bool IsCheckButton() const { return !autoExclusive(); }

    void SetTextColor(COLORREF colour);
    COLORREF GetTextColor() const { return m_textColor; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    COLORREF m_textColor = RGB(0, 0, 0);
};
