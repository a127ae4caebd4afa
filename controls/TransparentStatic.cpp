#include "TransparentStatic.h"

#include "Drawing.h"

#include <QFontMetrics>
#include <QPainter>

namespace {
// Text format bits of the system's text drawing, as the styles translate to them.
constexpr unsigned DT_CENTER = 0x0001;
constexpr unsigned DT_RIGHT = 0x0002;
constexpr unsigned DT_VCENTER = 0x0004;
constexpr unsigned DT_WORDBREAK = 0x0010;
constexpr unsigned DT_SINGLELINE = 0x0020;
constexpr unsigned DT_NOPREFIX = 0x0800;
constexpr unsigned DT_PATH_ELLIPSIS = 0x4000;
constexpr unsigned DT_END_ELLIPSIS = 0x8000;
constexpr unsigned DT_WORD_ELLIPSIS = 0x40000;

struct StyleFormat {
    unsigned styleBits;    // any of these set
    unsigned formatBits;   // adds these
};
constexpr StyleFormat kStyleFormats[] = {
    {SS_RIGHT, DT_RIGHT},
    {SS_CENTER, DT_CENTER},
    {SS_CENTERIMAGE, DT_SINGLELINE | DT_VCENTER},
    {SS_NOPREFIX, DT_NOPREFIX},
    {SS_WORDELLIPSIS, DT_WORD_ELLIPSIS},
    {SS_ENDELLIPSIS, DT_END_ELLIPSIS},
    {SS_PATHELLIPSIS, DT_PATH_ELLIPSIS},
};
// Styles that keep the text from wrapping: centre image, the ellipses and
// the no-word-wrap types.
constexpr unsigned kNoWordBreakStyles = 0xC20C;

unsigned TextFormat(unsigned style)
{
    unsigned format = 0;
    for (const StyleFormat& entry : kStyleFormats) {
        if (style & entry.styleBits)
            format |= entry.formatBits;
    }
    if (!(style & kNoWordBreakStyles))
        format |= DT_WORDBREAK;
    return format;
}

Qt::TextElideMode ElideMode(unsigned format)
{
    if (format & DT_PATH_ELLIPSIS)
        return Qt::ElideMiddle;   // a path keeps its file name at the end
    if (format & (DT_END_ELLIPSIS | DT_WORD_ELLIPSIS))
        return Qt::ElideRight;
    return Qt::ElideNone;
}
}

void DrawStaticText(QPainter& painter, const QRect& rect, const QString& text, unsigned staticStyle)
{
    const unsigned format = TextFormat(staticStyle);
    int flags = Qt::AlignLeft;
    if (format & DT_RIGHT)
        flags = Qt::AlignRight;
    else if (format & DT_CENTER)
        flags = Qt::AlignHCenter;
    if (format & DT_SINGLELINE)
        flags |= Qt::AlignVCenter | Qt::TextSingleLine;
    else
        flags |= Qt::AlignTop;
    if (format & DT_WORDBREAK)
        flags |= Qt::TextWordWrap;
    if (!(format & DT_NOPREFIX))
        flags |= Qt::TextShowMnemonic;

    QString shown = text;
    const Qt::TextElideMode elide = ElideMode(format);
    if (elide != Qt::ElideNone) {
        const QFontMetrics metrics(painter.font());
        QStringList lines = text.split(QLatin1Char('\n'));
        for (QString& line : lines)
            line = metrics.elidedText(line, elide, rect.width());
        shown = lines.join(QLatin1Char('\n'));
    }
    painter.drawText(rect, flags, shown);
}

CTransparentStatic::CTransparentStatic(QWidget* parent, unsigned staticStyle)
    : QLabel(parent), m_staticStyle(staticStyle)
{
}

void CTransparentStatic::SetTextColor(COLORREF colour)
{
    m_textColor = colour;
    update();
}

void CTransparentStatic::SetText(const QString& text)
{
    if (text == m_strText)
        return;
    m_strText = text;
    setText(text);
}

// No background: Qt composes the parent's own painting under the label, so
// an old text leaves no trace.
void CTransparentStatic::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(FromColorref(m_textColor));
    DrawStaticText(painter, rect(), text(), m_staticStyle);
}
