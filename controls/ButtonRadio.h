// A radio button whose background is left to the parent's skin, with a text
// colour of the owner's choice.
#pragma once

#include "Colors.h"

#include <QRadioButton>

class CButtonRadio : public QRadioButton {
    Q_OBJECT
public:
    explicit CButtonRadio(QWidget* parent = nullptr);
    ~CButtonRadio() override;

    void SetTextColor(COLORREF colour);
    COLORREF GetTextColor() const { return m_textColor; }

private:
    COLORREF m_textColor = RGB(0, 0, 0);
};
