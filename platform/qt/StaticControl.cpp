/*
 * Turns a static's style bits into a set of text-format bits, and those into Qt alignment and wrap
 * flags and an elide mode. SetStaticStyle stores the style as a property on a QLabel and applies
 * alignment, wrapping and mouse handling from it. PaintStaticText reads that property back to draw
 * the text itself, and returns false when no style is stored or the label holds a pixmap, so that
 * Qt paints. SetStaticBitmap marks a label with a second property and sizes it to its bitmap;
 * PaintStaticBitmap draws only labels marked this way.
 */
#include "StaticControl.h"

#include "Drawing.h"
#include "MouseButtons.h"
#include "ScaledPictures.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QPixmap>

namespace {

// The paint functions decide whether to act by whether these label properties are present.
constexpr char kStaticStyle[] = "staticStyle";
constexpr char kStaticBitmap[] = "staticBitmap";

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
// A row adds its format bits when the style shares any bit with the row, so SS_RIGHT | SS_NOPREFIX
// gives DT_RIGHT | DT_NOPREFIX.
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
    // Wrapping is the default: SS_CENTER alone gives DT_CENTER | DT_WORDBREAK.
    if (!(style & kNoWordBreakStyles))
        format |= DT_WORDBREAK;
    return format;
}

// Qt's alignment and text flags for a text format.
int TextFlags(unsigned format)
{
    // Right wins when both right and centre bits are set; left applies when neither is.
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
        flags |= kPrefixProcessing;
    return flags;
}

Qt::TextElideMode ElideMode(unsigned format)
{
    // The path ellipsis is checked first, so it wins when end or word ellipsis bits are also set.
    if (format & DT_PATH_ELLIPSIS)
        return Qt::ElideMiddle;   // a path keeps its file name at the end
    if (format & (DT_END_ELLIPSIS | DT_WORD_ELLIPSIS))
        return Qt::ElideRight;
    return Qt::ElideNone;
}

} // namespace

void DrawStaticText(QPainter& painter, const QRect& rect, const QString& text, unsigned staticStyle)
{
    const unsigned format = TextFormat(staticStyle);
    QString shown = text;
    const Qt::TextElideMode elide = ElideMode(format);
    // Each line is elided on its own to the rectangle's width, which keeps the text's line breaks.
    if (elide != Qt::ElideNone) {
        const QFontMetrics metrics(painter.font());
        QStringList lines = text.split(QLatin1Char('\n'));
        for (QString& line : lines)
            line = metrics.elidedText(line, elide, rect.width());
        shown = lines.join(QLatin1Char('\n'));
    }
    painter.drawText(rect, TextFlags(format), shown);
}

void SetStaticStyle(QLabel* label, unsigned staticStyle)
{
    // The label takes only the alignment and word-wrap parts of the flags; prefix handling and
    // eliding happen only in PaintStaticText.
    const int flags = TextFlags(TextFormat(staticStyle));
    label->setProperty(kStaticStyle, staticStyle);
    // A static shows its text as it is: Qt would read markup in it.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(static_cast<Qt::Alignment>(flags & (Qt::AlignHorizontal_Mask | Qt::AlignVertical_Mask)));
    label->setWordWrap(flags & Qt::TextWordWrap);
    const bool notify = staticStyle & SS_NOTIFY;
    SetMouseKind(label, notify ? MouseKind::NotifyingStatic : MouseKind::Static);
    // Without SS_NOTIFY the label ignores the mouse, so clicks fall through to the widget beneath.
    label->setAttribute(Qt::WA_TransparentForMouseEvents, !notify);
}

bool HasStaticStyle(const QLabel* label)
{
    return label->property(kStaticStyle).isValid();
}

bool PaintStaticText(QLabel* label)
{
    const QVariant style = label->property(kStaticStyle);
    // A label showing a pixmap returns false, so Qt's own painting draws the picture.
    if (!style.isValid() || !label->pixmap().isNull())
        return false;
    QPainter painter(label);
    painter.setFont(label->font());
    // When the label is disabled, its colour comes from the Disabled group of its palette.
    painter.setPen(label->palette().color(label->isEnabled() ? QPalette::Active : QPalette::Disabled,
                                          label->foregroundRole()));
    DrawStaticText(painter, label->contentsRect(), label->text(), style.toUInt());
    return true;
}

void SetStaticBitmap(QLabel* label, const QPixmap& bitmap)
{
    label->setProperty(kStaticBitmap, true);
    label->setPixmap(bitmap);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The device-independent size keeps a high-ratio pixmap at its logical size.
    label->resize(bitmap.deviceIndependentSize().toSize());
}

bool PaintStaticBitmap(QLabel* label)
{
    // The label needs both the bitmap mark and a non-null pixmap.
    if (!label->property(kStaticBitmap).toBool() || label->pixmap().isNull())
        return false;
    WindowPainter painter(label);
    DrawPicture(painter, QPoint(0, 0), label->pixmap());
    return true;
}
