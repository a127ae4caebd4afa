#include "SxGroupBox.h"

#include "Drawing.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QPalette>

#include <algorithm>
#include <array>

namespace {
// The title font unless the owner gives one; and the font the title line's
// height is measured in (the height of the system font, 16 pixels at 96 DPI).
constexpr int kDefaultTitleTenths = 100;
constexpr int kDefaultTitleWeight = 700;
constexpr int kSystemFontHeight = 16;

// Button style bits of the title alignment.
constexpr unsigned BS_ALIGN_MASK = 0x300;
constexpr unsigned BS_RIGHT = 0x200;
constexpr unsigned BS_CENTER = 0x300;
// Extended styles that hide the title.
constexpr unsigned kTitleHidingStyles = 0x40 | 0x80;

// Edge and border sizes of the system's window frames.
constexpr int kEdge = 2;
constexpr int kBorder = 1;
constexpr unsigned WS_EX_DLGMODALFRAME = 0x00001;
constexpr unsigned WS_EX_CLIENTEDGE = 0x00200;
constexpr unsigned WS_EX_STATICEDGE = 0x20000;

struct FrameNarrowing {
    unsigned exStyle;
    int deflate;           // on every side
    bool rightWithModal;   // the right edge goes back out by one with a modal frame
};
constexpr std::array<FrameNarrowing, 3> kNarrowings = {{
    {WS_EX_DLGMODALFRAME, 2 * kEdge, false},
    {WS_EX_CLIENTEDGE, kEdge + 1, true},
    {WS_EX_STATICEDGE, 2 * kBorder, false},
}};

COLORREF ToColorref(const QColor& c)
{
    return RGB(c.red(), c.green(), c.blue());
}

COLORREF SystemShadow()
{
    return ToColorref(QApplication::palette().color(QPalette::Dark));
}

COLORREF SystemHighlight()
{
    return ToColorref(QApplication::palette().color(QPalette::Light));
}
}

CSxGroupBox::CSxGroupBox(QWidget* parent, unsigned style, unsigned exStyle)
    : QGroupBox(parent),
      m_shadow(SystemShadow()),
      m_highlight(SystemHighlight()),
      m_shadowDisabled(m_shadow),
      m_highlightDisabled(m_highlight),
      m_titleFont(CSxLogFont(kDefaultTitleTenths, kDefaultTitleWeight, false, QStringLiteral("Arial")).Font()),
      m_style(style),
      m_exStyle(exStyle)
{
    Attach();
}

void CSxGroupBox::Attach()
{
    m_strTitle = title();
    const unsigned align = m_style & BS_ALIGN_MASK;
    m_nTitleAlign = align == BS_CENTER ? TITLE_CENTRE : align == BS_RIGHT ? TITLE_RIGHT : TITLE_LEFT;
    m_nFrameLook = FRAME_ETCHED;
    m_bTitleHidden = (m_exStyle & kTitleHidingStyles) != 0;
}

// The window's rectangle narrowed by its extended styles.
CSxGroupBox::Edges CSxGroupBox::FrameRect() const
{
    Edges e{0, 0, width(), height()};
    for (const FrameNarrowing& n : kNarrowings) {
        if (!(m_exStyle & n.exStyle))
            continue;
        e = {e.l + n.deflate - 1, e.t + n.deflate, e.r - n.deflate, e.b - n.deflate};
        if (n.rightWithModal && (m_exStyle & WS_EX_DLGMODALFRAME))
            e.r += 1;
    }
    return e;
}

void CSxGroupBox::SetText(const QString& text, bool redraw)
{
    m_strTitle = text;
    setTitle(text);
    if (redraw)
        repaint();
}

void CSxGroupBox::SetFrameColors(COLORREF shadow, COLORREF highlight, bool redraw)
{
    m_shadow = shadow ? shadow : m_shadowDisabled;
    m_highlight = highlight ? highlight : m_highlightDisabled;
    if (redraw)
        update();
}

void CSxGroupBox::SetTitleColor(COLORREF colour, bool redraw)
{
    m_titleColor = colour;
    if (redraw)
        update();
}

void CSxGroupBox::SetTitleFont(const CSxLogFont* font)
{
    m_titleFont = font ? font->Font() : CSxLogFont(80, 400, false, QStringLiteral("MS Sans Serif")).Font();
}

void CSxGroupBox::SetTitleAlign(int align)
{
    m_nTitleAlign = (align == TITLE_RIGHT || align == TITLE_CENTRE) ? align : TITLE_LEFT;
}

void CSxGroupBox::SetTitleOffsets(int horizontal, int vertical)
{
    m_nOffsetX = horizontal;
    m_nOffsetY = vertical;
}

void CSxGroupBox::SetFrameLook(int look)
{
    m_nFrameLook = (look == FRAME_RAISED || look == FRAME_SINGLE) ? look : FRAME_ETCHED;
}

void CSxGroupBox::Reattach()
{
    Attach();
    m_frame = FrameRect();
    m_bFramePlaced = true;
    repaint();
}

// Made before its owner places it, the box takes its frame from the first
// size it is given, as from the template's rectangle; a later resize keeps
// that frame until Reattach.
void CSxGroupBox::resizeEvent(QResizeEvent* event)
{
    QGroupBox::resizeEvent(event);
    if (m_bFramePlaced)
        return;
    m_frame = FrameRect();
    m_bFramePlaced = true;
}

void CSxGroupBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QFontMetrics metrics(m_titleFont);
    const int titleWidth = metrics.horizontalAdvance(PrefixedTextShown(m_strTitle));
    const auto [l, t, r, b] = Frame();
    const int w = m_nLineWidth;

    // The frame's top line runs through the middle of the title; the title
    // leaves a gap from xs to xe.
    const int y = t + kSystemFontHeight / 2 - 1;
    int xs = l + m_nOffsetX;
    if (m_nTitleAlign == TITLE_RIGHT)
        xs = r - m_nOffsetX - titleWidth;
    else if (m_nTitleAlign == TITLE_CENTRE)
        xs = (r - l - titleWidth) / 2;
    const int xe = xs + titleWidth;

    const bool enabled = isEnabled();
    const QPen shadow(FromColorref(enabled ? m_shadow : m_shadowDisabled), w, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
    const QPen highlight(FromColorref(enabled ? m_highlight : m_highlightDisabled), w, Qt::SolidLine, Qt::SquareCap,
                         Qt::MiterJoin);
    auto stroke = [&painter](const QPen& pen, std::initializer_list<QPoint> points) {
        painter.setPen(pen);
        painter.drawPolyline(points.begin(), static_cast<int>(points.size()));
    };

    if (m_nFrameLook == FRAME_SINGLE) {
        stroke(shadow, {{xs, y}, {l, y}, {l, b}, {r, b}, {r, y}, {xe, y}});
    } else if (m_nFrameLook == FRAME_RAISED) {
        stroke(shadow, {{xs, y}, {l, y}, {l, b}, {r, b}, {r, y}, {xe, y}});
        stroke(highlight, {{xs, y - w}, {l - w, y - w}, {l - w, b + w}, {r + w, b + w}, {r + w, y - w}, {xe, y - w}});
    } else {
        stroke(shadow, {{xs, y}, {l, y}, {l, b - w}, {r - w, b - w}, {r - w, y}, {xe, y}});
        stroke(highlight, {{xs, y + w}, {l + w, y + w}, {l + w, b - 2 * w}});
        stroke(highlight, {{l + w, b}, {r, b}, {r, y + w}});
        stroke(highlight, {{r - 2 * w, y + w}, {xe, y + w}});
    }

    // A disabled box shows its frame without the title.
    if (enabled && !m_strTitle.isEmpty() && !m_bTitleHidden) {
        painter.setFont(m_titleFont);
        painter.setPen(FromColorref(m_titleColor));
        painter.drawText(QRect(xs, y - m_nOffsetY, titleWidth, m_nOffsetY),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip | kPrefixProcessing,
                         m_strTitle);
    }
}
