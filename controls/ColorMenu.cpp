/*
 * Owner-drawn menu items are measured and painted by the menu itself, through a proxy style
 * installed on it. initStyleOption marks each owner-drawn item by putting its action in the
 * option's styleObject. ColorMenuStyle checks that action's ownerDraw property and sends size
 * requests to MeasureItem and paint requests to DrawItem. Every other item falls through to the
 * base style. The menu owns the style and detaches it in its destructor.
 */
#include "ColorMenu.h"

#include "Drawing.h"

#include <QAction>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOptionMenuItem>

namespace {

constexpr COLORREF kSelectedFill = RGB(182, 189, 210);
constexpr COLORREF kSelectedFrame = RGB(10, 36, 106);
// The dynamic property that AppendOwnerDrawItem sets and IsOwnerDrawn reads; both must use this
// one name.
const char* const kOwnerDrawProperty = "ownerDraw";

// Hands the menu's owner-drawn items to the menu's own measuring and drawing.
// The menu marks them by setting the item's action as the option's style object.
class ColorMenuStyle : public QProxyStyle {
public:
    explicit ColorMenuStyle(const CColorMenu* menu) : m_menu(menu) {}

    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override
    {
        // Every owner-drawn item gets MeasureItem's fixed size, not one the style would work out
        // from its empty text.
        if (type == CT_MenuItem && IsOwnerDrawnItem(option))
            return m_menu->MeasureItem();
        return QProxyStyle::sizeFromContents(type, option, size, widget);
    }

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        if (element == CE_MenuItem && IsOwnerDrawnItem(option)) {
            m_menu->DrawItem(*painter, option->rect, option->state & State_Selected);
            // Returning here skips the base drawing, so no text, check mark or icon is painted
            // over the item.
            return;
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }

private:
    static bool IsOwnerDrawnItem(const QStyleOption* option)
    {
        const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        // Either cast can fail, and then the item counts as ordinary: the option may not be a menu
        // item, or its styleObject may not be an action carrying the property.
        return item && CColorMenu::IsOwnerDrawn(qobject_cast<const QAction*>(item->styleObject));
    }

    const CColorMenu* m_menu;
};

}

CColorMenu::CColorMenu(QWidget* parent) : QMenu(parent), m_style(std::make_unique<ColorMenuStyle>(this))
{
    // setStyle does not take ownership; m_style keeps the style alive as long as the menu.
    setStyle(m_style.get());
}

// The style must not outlive its use by the widget.
CColorMenu::~CColorMenu()
{
    setStyle(nullptr);
}

QAction* CColorMenu::AppendOwnerDrawItem(int id)
{
    // The text stays empty because DrawItem paints none; the id rides in the action's data for
    // whoever handles the trigger.
    QAction* action = addAction(QString());
    action->setData(id);
    action->setProperty(kOwnerDrawProperty, true);
    return action;
}

bool CColorMenu::IsOwnerDrawn(const QAction* action)
{
    return action && action->property(kOwnerDrawProperty).toBool();
}

void CColorMenu::initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const
{
    QMenu::initStyleOption(option, action);
    // Set after the base call so the base filling of the option cannot overwrite the marker.
    if (IsOwnerDrawn(action))
        option->styleObject = const_cast<QAction*>(action);
}

QSize CColorMenu::MeasureItem() const
{
    return QSize(kItemWidth, kMenuBarHeight);
}

void CColorMenu::DrawItem(QPainter& dc, const QRect& rect, bool selected) const
{
    const QColor menu = palette().color(QPalette::Window);
    // When not selected, both fill and frame take the menu's window colour, so the frame blends
    // into the background.
    const QColor fill = selected ? FromColorref(kSelectedFill) : menu;
    const QColor frame = selected ? FromColorref(kSelectedFrame) : menu;
    // save and restore keep this pen, brush and hint from leaking into the style's drawing of
    // later items.
    dc.save();
    dc.setRenderHint(QPainter::Antialiasing, false);
    dc.setBackground(fill);
    dc.fillRect(rect, fill);
    dc.setPen(frame);
    dc.setBrush(Qt::NoBrush);
    // With a one-pixel pen, drawRect covers width+1 pixels; shrinking by one keeps the frame
    // inside rect, e.g. 150x20 at the origin is framed over x 0..149 and y 0..19.
    dc.drawRect(rect.adjusted(0, 0, -1, -1));
    dc.restore();
}
