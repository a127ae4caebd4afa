#include "BaseTabCtrl.h"

#include "Drawing.h"

#include <QEvent>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionTab>
#include <QStyleOptionTabWidgetFrame>
#include <QTabBar>

namespace {

// Tabs start this far from the control's top-left corner.
constexpr int kTabLeft = 2;
constexpr int kTabTop = 2;
// What an image adds to a tab's width.
constexpr int kImageAdvance = 19;
// The display area keeps clear of the frame on the sides and the bottom.
constexpr int kDisplayInset = 4;
// The main frame starts this far above the display area.
constexpr int kFrameAboveDisplay = 2;
// The tab that is never offered as a choice: the pointer over it stays an arrow.
constexpr int kNeverChosenTab = 3;

COLORREF ToColorref(const QColor& colour)
{
    return RGB(colour.red(), colour.green(), colour.blue());
}

}

CBaseTabCtrl::CBaseTabCtrl(int drawMode, QWidget* parent) : QWidget(parent)
{
    setMouseTracking(true);
    SetDrawMode(drawMode);
}

CBaseTabCtrl::~CBaseTabCtrl() = default;

void CBaseTabCtrl::SetBkgndColor(COLORREF colour)
{
    m_crBack = colour;
    update();
}

bool CBaseTabCtrl::SetDrawMode(int mode)
{
    if (mode < SystemDrawn || mode > OwnerDrawnAll)
        return false;
    m_nDrawMode = mode;
    // Before the control is attached the style follows in PreSubclassWindow.
    if (m_attached) {
        SetOwnerDrawStyle(mode != SystemDrawn);
        update();
    }
    return true;
}

void CBaseTabCtrl::SetOwnerDrawStyle(bool on)
{
    m_ownerDrawStyle = on;
}

void CBaseTabCtrl::PreSubclassWindow()
{
    if (m_nDrawMode != SystemDrawn)
        SetOwnerDrawStyle(true);
}

// Qt's counterpart of attaching the control to its dialog item: the first
// polish, which comes before the first show.
bool CBaseTabCtrl::event(QEvent* event)
{
    if (event->type() == QEvent::Polish && !m_attached) {
        m_attached = true;
        PreSubclassWindow();
    }
    return QWidget::event(event);
}

int CBaseTabCtrl::InsertItem(int index, const QString& text, int image)
{
    if (index < 0)
        return -1;
    index = std::min(index, GetItemCount());
    m_tabs.insert(m_tabs.begin() + index, Tab{text, image});
    if (m_curSel < 0)
        m_curSel = 0;
    else if (index <= m_curSel)
        ++m_curSel;
    update();
    return index;
}

QString CBaseTabCtrl::GetItemText(int index) const
{
    return index >= 0 && index < GetItemCount() ? m_tabs[index].text : QString();
}

int CBaseTabCtrl::GetImage(int index) const
{
    return index >= 0 && index < GetItemCount() ? m_tabs[index].image : -1;
}

void CBaseTabCtrl::SetImageList(std::vector<QPixmap> images)
{
    m_images = std::move(images);
    update();
}

int CBaseTabCtrl::SetCurSel(int index)
{
    const int previous = m_curSel;
    m_curSel = index >= 0 && index < GetItemCount() ? index : -1;
    update();
    return previous;
}

QSize CBaseTabCtrl::SetItemSize(QSize size)
{
    const QSize previous = m_itemSize;
    m_itemSize = size;
    update();
    return previous;
}

// The system sizes the tabs from the control's font with the style's room
// around the text, unless owner-drawn tabs were given their height.
int CBaseTabCtrl::TabHeight() const
{
    if (m_ownerDrawStyle && m_itemSize.height() > 0)
        return m_itemSize.height();
    return QFontMetrics(font()).height() + style()->pixelMetric(QStyle::PM_TabBarTabVSpace, nullptr, this);
}

int CBaseTabCtrl::TabWidth(const Tab& tab) const
{
    const int image = !m_images.empty() && tab.image >= 0 ? kImageAdvance : 0;
    return QFontMetrics(font()).horizontalAdvance(tab.text) + style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, this)
        + image;
}

QRect CBaseTabCtrl::GetItemRect(int index) const
{
    if (index < 0 || index >= GetItemCount())
        return QRect();
    int left = kTabLeft;
    for (int i = 0; i < index; ++i)
        left += TabWidth(m_tabs[i]);
    return QRect(left, kTabTop, TabWidth(m_tabs[index]), TabHeight());
}

int CBaseTabCtrl::HitTest(const QPoint& pos) const
{
    for (int i = GetItemCount() - 1; i >= 0; --i)
        if (GetItemRect(i).contains(pos))
            return i;
    return -1;
}

QRect CBaseTabCtrl::DisplayRect() const
{
    const int tabRowBottom = m_tabs.empty() ? 0 : kTabTop + TabHeight();
    QRect display = rect();
    display.setLeft(display.left() + kDisplayInset);
    display.setRight(display.right() - kDisplayInset);
    display.setBottom(display.bottom() - kDisplayInset);
    display.setTop(tabRowBottom + kFrameAboveDisplay);
    return display;
}

QSize CBaseTabCtrl::FitTextToWidth(QString& text, const QFontMetrics& metrics, int width)
{
    text = metrics.elidedText(text, Qt::ElideRight, std::max(0, width));
    return QSize(metrics.horizontalAdvance(text), metrics.height());
}

COLORREF CBaseTabCtrl::ButtonFaceColor() const
{
    return ToColorref(palette().color(QPalette::Button));
}

COLORREF CBaseTabCtrl::EffectiveBkgndColor() const
{
    return m_crBack == kDefaultColor ? ButtonFaceColor() : m_crBack;
}

void CBaseTabCtrl::DrawItem(QPainter&, const DrawItemInfo&)
{
}

void CBaseTabCtrl::PaintMainFrame(QPainter&, const QRect&)
{
}

void CBaseTabCtrl::PaintTabEdges(QPainter&, const DrawItemInfo&)
{
}

COLORREF CBaseTabCtrl::TabFillColor(bool)
{
    return RGB(255, 0, 0);
}

COLORREF CBaseTabCtrl::TabTextColor(bool)
{
    return ToColorref(palette().color(QPalette::WindowText));
}

// The button face everywhere, then the background colour above the tabs and
// left and right of them, so that only the tabs and the frame stand out.
void CBaseTabCtrl::EraseBackground(QPainter& dc)
{
    dc.fillRect(rect(), FromColorref(ButtonFaceColor()));

    // The union of the tabs (empty without tabs) at the tab height, inflated
    // by 2 across and 3 down, in exclusive right/bottom coordinates.
    int left = 0, top = 0, right = 0;
    for (int i = 0; i < GetItemCount(); ++i) {
        const QRect tab = GetItemRect(i);
        if (i == 0) {
            left = tab.left();
            top = tab.top();
            right = tab.left() + tab.width();
        } else {
            left = std::min(left, tab.left());
            top = std::min(top, tab.top());
            right = std::max(right, tab.left() + tab.width());
        }
    }
    left -= 2;
    right += 2;
    top -= 3;
    // The union's height: none without tabs.
    const int tabHeight = GetItemCount() > 0 ? TabHeight() : 0;

    const QColor back = FromColorref(EffectiveBkgndColor());
    const int clientRight = width();
    dc.fillRect(QRect(0, 0, clientRight, std::max(0, top + 3)), back);
    dc.fillRect(QRect(0, 0, 2, tabHeight + 2), back);
    const int rightStrip = (right - left) - 2;
    dc.fillRect(QRect(rightStrip, 0, std::max(0, clientRight - rightStrip), tabHeight + 2), back);
}

void CBaseTabCtrl::paintEvent(QPaintEvent*)
{
    WindowPainter dc(this);
    dc.setFont(font());
    EraseBackground(dc);
    if (m_nDrawMode == OwnerDrawnAll)
        PaintOwnerDrawnAll(dc);
    else
        PaintSystemDrawn(dc);
}

// The style draws the frame; the tabs go to DrawItem while the owner-draw
// style is set, else the style draws them too.
void CBaseTabCtrl::PaintSystemDrawn(QPainter& dc)
{
    QStyleOptionTabWidgetFrame frame;
    frame.initFrom(this);
    frame.rect = rect();
    frame.rect.setTop(DisplayRect().top() - kFrameAboveDisplay);
    frame.shape = QTabBar::RoundedNorth;
    style()->drawPrimitive(QStyle::PE_FrameTabWidget, &frame, &dc, this);

    auto drawTab = [&](int index) {
        const bool selected = index == m_curSel;
        const DrawItemInfo item{index, selected ? ODS_SELECTED : 0u, GetItemRect(index)};
        if (m_ownerDrawStyle) {
            DrawItem(dc, item);
            return;
        }
        QStyleOptionTab tab;
        tab.initFrom(this);
        tab.rect = item.rcItem;
        tab.text = m_tabs[index].text;
        tab.shape = QTabBar::RoundedNorth;
        if (selected)
            tab.state |= QStyle::State_Selected;
        style()->drawControl(QStyle::CE_TabBarTab, &tab, &dc, this);
    };
    for (int i = GetItemCount() - 1; i >= 0; --i)
        if (i != m_curSel)
            drawTab(i);
    if (m_curSel >= 0)
        drawTab(m_curSel);
}

// The main frame, the other tabs from the last to the first, then the
// selected tab raised over the frame.
void CBaseTabCtrl::PaintOwnerDrawnAll(QPainter& dc)
{
    QRect frame = rect();
    frame.setTop(DisplayRect().top() - kFrameAboveDisplay);
    PaintMainFrame(dc, frame);
    if (m_tabs.empty())
        return;

    for (int i = GetItemCount() - 1; i >= 0; --i) {
        if (i == m_curSel)
            continue;
        const DrawItemInfo item{i, 0u, GetItemRect(i).adjusted(0, 0, 0, -2)};
        DrawItem(dc, item);
        PaintTabEdges(dc, item);
    }
    if (m_curSel >= 0) {
        const DrawItemInfo item{m_curSel, ODS_SELECTED, GetItemRect(m_curSel).adjusted(0, -2, 0, 2)};
        DrawItem(dc, item);
        PaintTabEdges(dc, item);
    }
}

void CBaseTabCtrl::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    const int tab = HitTest(pos);
    m_showHand = tab >= 0 && tab != kNeverChosenTab && tab != m_curSel;
    setCursor(m_showHand ? Qt::PointingHandCursor : Qt::ArrowCursor);
    if (tab < 0)
        QWidget::mouseMoveEvent(event);
}

void CBaseTabCtrl::mousePressEvent(QMouseEvent* event)
{
    const int tab = event->button() == Qt::LeftButton ? HitTest(event->position().toPoint()) : -1;
    if (tab < 0 || tab == m_curSel) {
        QWidget::mousePressEvent(event);
        return;
    }
    SetCurSel(tab);
    m_showHand = false;
    setCursor(Qt::ArrowCursor);
    emit SelChange(tab);
}
