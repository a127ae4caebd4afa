/*
 * A radio button that can also act as a check box. A check-box style type turns off
 * auto-exclusivity, and paint then draws the style's check-box control instead of the radio mark.
 * The background is left unpainted, and the text colour is set through the palette.
 */
#include "ButtonRadio.h"

#include "Drawing.h"

#include <QStyleOptionButton>
#include <QStylePainter>

#include <algorithm>
#include <iterator>

namespace {
// Button types of a template style that are check boxes: plain, automatic,
// three-state and automatic three-state.
constexpr unsigned kButtonTypeMask = 0x0F;
constexpr unsigned kCheckBoxTypes[] = {0x02, 0x03, 0x05, 0x06};
}

CButtonRadio::CButtonRadio(QWidget* parent) : QRadioButton(parent)
{
    // Nothing of the background is painted: the parent shows through.
    setAutoFillBackground(false);
    setAttribute(Qt::WA_NoSystemBackground);
    SetTextColor(m_textColor);
}

CButtonRadio::~CButtonRadio() = default;

void CButtonRadio::SetButtonStyle(unsigned style)
{
    // Only the low four bits give the type: 0x03 makes a check button, while 0x04 or 0x09 makes a
    // radio button.
    const unsigned type = style & kButtonTypeMask;
    const bool checkButton =
        std::find(std::begin(kCheckBoxTypes), std::end(kCheckBoxTypes), type) != std::end(kCheckBoxTypes);
    setAutoExclusive(!checkButton);
    update();
}

void CButtonRadio::SetTextColor(COLORREF colour)
{
    m_textColor = colour;
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, FromColorref(colour));
    pal.setColor(QPalette::ButtonText, FromColorref(colour));
    setPalette(pal);
}

void CButtonRadio::paintEvent(QPaintEvent* event)
{
    if (autoExclusive()) {
        QRadioButton::paintEvent(event);
        return;
    }
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    painter.drawControl(QStyle::CE_CheckBox, option);
}
