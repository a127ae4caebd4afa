#include "ButtonRadio.h"

#include "Drawing.h"

CButtonRadio::CButtonRadio(QWidget* parent) : QRadioButton(parent)
{
    // Nothing of the background is painted: the parent shows through.
    setAutoFillBackground(false);
    setAttribute(Qt::WA_NoSystemBackground);
    SetTextColor(m_textColor);
}

CButtonRadio::~CButtonRadio() = default;

void CButtonRadio::SetTextColor(COLORREF colour)
{
    m_textColor = colour;
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, FromColorref(colour));
    pal.setColor(QPalette::ButtonText, FromColorref(colour));
    setPalette(pal);
}
