/*
 * Paints a horizontal header whose cells hold a stepped vertical gradient and heading texts, and
 * turns a double click on a divider into a section-handle signal. AppendHeading stores texts and
 * alignment codes in parallel, so the i-th appended entry belongs to column i. HeadingRoom centres
 * a band one text line high in the cell and insets it by the alignment code, and HeadingFont fits
 * the language font to that band. A column without a heading gets only its gradient.
 */
#include "HeaderCtrlCl.h"

#include "Drawing.h"
#include "Language.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

#include <algorithm>
#include <cstdlib>

namespace {

// Left- and right-aligned headings keep this far from the cell's edges.
constexpr int kHeadingInset = 3;

}

const QFont& ListLanguageFont()
{
    // The font is chosen anew on each call, so a change of g_bChinese shows from the next paint.
    return g_bChinese ? g_font16Bold : g_font16B;
}

Qt::Alignment AlignmentOfCode(QChar code)
{
    // '1' and any unknown code both fall to the centre.
    switch (code.unicode()) {
    case '0':
        return Qt::AlignLeft;
    case '2':
        return Qt::AlignRight;
    default:
        return Qt::AlignHCenter;
    }
}

CHeaderCtrlCl::CHeaderCtrlCl(QWidget* parent) : QHeaderView(Qt::Horizontal, parent)
{
}

CHeaderCtrlCl::~CHeaderCtrlCl() = default;

void CHeaderCtrlCl::AppendHeading(const QString& text, QChar alignCode)
{
    m_headings.append(text);
    m_alignCodes.append(alignCode);
}

bool CHeaderCtrlCl::ClearHeadingTexts()
{
    // Only the texts go; the alignment codes appended so far stay.
    m_headings.clear();
    return true;
}

void CHeaderCtrlCl::SetGradient(int red, int green, int blue, int step)
{
    m_red = red;
    m_green = green;
    m_blue = blue;
    m_gradientStep = step;
}

// Stored for the next layout of the list.
void CHeaderCtrlCl::SetHeightFactor(float factor)
{
    m_heightFactor = factor;
}

void CHeaderCtrlCl::SetTextColor(COLORREF colour)
{
    m_textColor = colour;
}

COLORREF CHeaderCtrlCl::GradientLine(int n) const
{
    const auto channel = [&](int start) { return std::clamp(start - n * m_gradientStep, 0, 255); };
    return RGB(channel(m_red), channel(m_green), channel(m_blue));
}

QSize CHeaderCtrlCl::sizeHint() const
{
    QSize size = QHeaderView::sizeHint();
    // A default height of 21 with factor 1.25 gives 26.25, truncated to 26.
    size.setHeight(static_cast<int>(size.height() * m_heightFactor));
    return size;
}

void CHeaderCtrlCl::FillGradient(QPainter& dc, const QRect& rect) const
{
    for (int n = 0; n < rect.height(); ++n)
        dc.fillRect(QRect(rect.left(), rect.top() + n, rect.width(), 1), FromColorref(GradientLine(n)));
}

QRect CHeaderCtrlCl::HeadingRoom(int column) const
{
    const QRect cell(sectionViewportPosition(column), 0, sectionSize(column), viewport()->height());
    const int textHeight = QFontMetrics(ListLanguageFont()).height();
    // The band is centred: a cell 30 high with text 16 high puts its top at 7.
    QRect text(cell.left(), cell.top() + (cell.height() - textHeight) / 2, cell.width(), textHeight);
    // A column past the stored codes counts as centred and has no inset.
    const QChar code = column < m_alignCodes.size() ? m_alignCodes[column] : QChar('1');
    if (code == QChar('0'))
        text.setLeft(text.left() + kHeadingInset);
    else if (code == QChar('2'))
        text.setRight(text.right() - kHeadingInset);
    return text;
}

QFont CHeaderCtrlCl::HeadingFont(int column) const
{
    // A heading wider than its column is drawn smaller, never cut.
    if (column >= m_headings.size())
        return ListLanguageFont();
    return FitFont(ListLanguageFont(), PrefixedTextShown(m_headings[column]), HeadingRoom(column).size());
}

void CHeaderCtrlCl::paintEvent(QPaintEvent*)
{
    QPainter dc(viewport());
    dc.fillRect(viewport()->rect(), palette().color(QPalette::Button));
    const int items = count();
    if (items == 0)
        return;

    dc.setPen(FromColorref(m_textColor));
    QRect last;
    for (int i = 0; i < items; ++i) {
        const QRect cell(sectionViewportPosition(i), 0, sectionSize(i), viewport()->height());
        // The cell's leftmost pixel column keeps the button colour as a divider.
        FillGradient(dc, cell.adjusted(1, 0, 0, 0));
        if (i < m_headings.size()) {
            const QChar code = i < m_alignCodes.size() ? m_alignCodes[i] : QChar('1');
            dc.setFont(HeadingFont(i));
            // AlignTop works because HeadingRoom has already centred the band vertically.
            dc.drawText(HeadingRoom(i), AlignmentOfCode(code) | Qt::AlignTop | kPrefixProcessing, m_headings[i]);
        }
        last = cell;
    }
    // The gradient goes on past the last column; its right edge stays a divider.
    const int after = last.left() + last.width() + 1;
    if (after < viewport()->width())
        FillGradient(dc, QRect(after, 0, viewport()->width() - after, last.height()));
}

// A double click on a divider sizes the column left of it to its content,
// as the list does; dragging stays refused.
void CHeaderCtrlCl::mouseDoubleClickEvent(QMouseEvent* event)
{
    const int x = event->position().toPoint().x();
    const int grip = style()->pixelMetric(QStyle::PM_HeaderGripMargin, nullptr, this);
    for (int i = 0; i < count(); ++i) {
        const int divider = sectionViewportPosition(i) + sectionSize(i);
        // The first divider within the grip margin takes the click; a click near no divider goes
        // to the base handling.
        if (std::abs(x - divider) <= grip) {
            emit sectionHandleDoubleClicked(i);
            return;
        }
    }
    QHeaderView::mouseDoubleClickEvent(event);
}
