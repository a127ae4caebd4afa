/*
 * Draws and manages the popup list of a drop-down button, and the button-side owner that feeds it.
 * CDropListBox keeps its items in a QListWidget, with a heading flag and two text colours stored
 * in each item's data, and its delegate paints rows from those roles. Mouse movement moves the
 * current row, and each SelChange from the list box reaches CDropListWnd::OnSelChange, which hides
 * the popup and sends WM_DROPLIST_SELECT with the index to the owner. CDropListOwner catches that
 * message in event() and passes it to OnListChoice; ReportChoice sends the control id and index on
 * to the parent.
 */
#include "DropListWnd.h"

#include "Drawing.h"
#include "MouseButtons.h"
#include "PopupFocus.h"
#include "WindowEvent.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

namespace {

constexpr COLORREF kItemColour = RGB(27, 34, 50);          // list background, item fill and border
constexpr COLORREF kHighlightColour = RGB(13, 133, 138);   // the item under the mouse or chosen
constexpr COLORREF kItemText = RGB(255, 255, 255);
constexpr COLORREF kItemHighlightText = RGB(255, 255, 255);
constexpr int kTextLeft = 4;
constexpr int kTextRightGap = 5;
constexpr int kHeadingLineGap = 2;

// Each item's record, kept in its data.
constexpr int kHeadingRole = Qt::UserRole;
constexpr int kTextColourRole = Qt::UserRole + 1;
constexpr int kHighlightTextRole = Qt::UserRole + 2;

// Reads a colour stored under the role by MakeItem; an item with no value for that role is drawn
// with the fallback.
COLORREF RoleColour(const QModelIndex& index, int role, COLORREF fallback)
{
    const QVariant value = index.data(role);
    return value.isValid() ? static_cast<COLORREF>(value.toUInt()) : fallback;
}

class DropItemDelegate : public QStyledItemDelegate {
public:
    // The delegate is a Qt child of the list, so the list deletes it. m_list is read on every
    // paint for the brushes, fonts and viewport width.
    explicit DropItemDelegate(CDropListBox* list) : QStyledItemDelegate(list), m_list(list) {}

    // Every row is the viewport's width and the list's item height, whatever the option says, so
    // rows stay uniform as setUniformItemSizes expects.
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        return QSize(m_list->viewport()->width(), m_list->ItemHeight());
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const bool heading = index.data(kHeadingRole).toBool();
        // A heading never takes the highlight colours, even when it is the current row.
        const bool highlighted = !heading && (option.state & (QStyle::State_Selected | QStyle::State_HasFocus));
        // The frame is the row grown by one pixel on every side. Its border
        // would lie wholly on the neighbours' rows and cover the foot of their
        // text, so each item draws within its own row only and its border
        // pen never shows; the frame still places the text.
        const QRect frame = option.rect.adjusted(-1, -1, 1, 1);
        painter->save();
        painter->setClipRect(option.rect);
        painter->fillRect(option.rect, FromColorref(highlighted ? m_list->HighlightBrush() : m_list->ItemBrush()));

        QRect text = frame;
        // kTextLeft is an absolute x, not an offset from the row. For a row spanning x 0 to 199,
        // the frame reaches 200 and the text box spans 4 to 195, which is 192 pixels wide.
        text.setLeft(kTextLeft);
        text.setRight(frame.right() - kTextRightGap);
        const QColor colour = FromColorref(highlighted ? RoleColour(index, kHighlightTextRole, kItemHighlightText)
                                                       : RoleColour(index, kTextColourRole, kItemText));
        painter->setPen(colour);
        if (heading)
            DrawHeading(*painter, text, index.data().toString());
        else
            DrawItemText(*painter, text, index.data().toString());
        painter->restore();
    }

private:
    void DrawItemText(QPainter& painter, const QRect& text, const QString& label) const
    {
        painter.setFont(m_list->font());
        // Text wider than the box is cut with an ellipsis on the right, then centred.
        const QString elided = QFontMetrics(m_list->font()).elidedText(label, Qt::ElideRight, text.width());
        painter.drawText(text, Qt::AlignCenter | Qt::TextSingleLine, elided);
    }

    // A heading is bold and left-aligned, with a line to the list's edge.
    void DrawHeading(QPainter& painter, const QRect& text, const QString& label) const
    {
        painter.setFont(m_list->BoldFont());
        QRect drawn;
        // drawn receives the rectangle the label actually used. The line therefore starts two
        // pixels past the label and ends two pixels short of the viewport's right edge, at the
        // label's vertical centre.
        painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, label, &drawn);
        const int y = drawn.center().y();
        painter.drawLine(drawn.right() + kHeadingLineGap, y, m_list->viewport()->width() - kHeadingLineGap, y);
    }

    CDropListBox* m_list;
};

}

CDropListBox::CDropListBox(CDropListWnd* popup)
    : CListBox(popup), m_itemBrush(kItemColour), m_borderPen(kItemColour),
      m_highlightBrush(kHighlightColour)
{
    // The list box always carries the fixed control id kListBoxId.
    SetCtrlId(this, kListBoxId);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setUniformItemSizes(true);
    setItemDelegate(new DropItemDelegate(this));
    // Mouse tracking delivers mouseMoveEvent with no button held, which lets the current row
    // follow the pointer.
    setMouseTracking(true);
    QPalette pal = palette();
    // Base is set to the item colour so that the viewport area below the last row matches the
    // rows.
    pal.setColor(QPalette::Base, FromColorref(kItemColour));
    setPalette(pal);
    // Every selection change goes to the popup, which decides whether it counts as a choice.
    connect(this, &CListBox::SelChange, popup, &CDropListWnd::OnSelChange);
}

CDropListBox::~CDropListBox() = default;

void CDropListBox::SetListFont(const QFont& font)
{
    // Later calls return here, so the bold font and item height always come from the first font
    // given.
    if (m_fontSet)
        return;
    m_fontSet = true;
    setFont(font);
    m_boldFont = font;
    m_boldFont.setBold(true);
    // Until this runs, the item height stays kDefaultItemHeight, which is 16.
    m_itemHeight = QFontMetrics(font).height();
}

QListWidgetItem* CDropListBox::MakeItem(const QString& text, bool heading, COLORREF textColour,
                                        COLORREF highlightTextColour)
{
    // Every item made here carries all three roles, so RoleColour falls back only for an item not
    // made here.
    auto* item = new QListWidgetItem(text);
    item->setData(kHeadingRole, heading);
    item->setData(kTextColourRole, static_cast<uint>(textColour));
    item->setData(kHighlightTextRole, static_cast<uint>(highlightTextColour));
    return item;
}

void CDropListBox::AddString(const QString& text)
{
    addItem(MakeItem(text, false, kItemText, kItemHighlightText));
    // Plain items count as group 1 without a heading. After one, AddGroupItem(1, ...) appends to
    // them and AddGroupItem(2, ...) starts the first heading.
    if (m_nHeadings == 0)
        m_nHeadings = 1;
}

void CDropListBox::InsertString(int index, const QString& text)
{
    insertItem(index, MakeItem(text, false, kItemText, kItemHighlightText));
}

void CDropListBox::ResetContent()
{
    clear();
    m_nHeadings = 0;
    // The remembered choice also returns to row 0.
    m_remembered = 0;
}

bool CDropListBox::IsHeading(int index) const
{
    const QListWidgetItem* entry = item(index);
    // An index with no item, such as -1 or one past the end, is not a heading.
    return entry && entry->data(kHeadingRole).toBool();
}

// The index just past the last entry of the group: the next group's heading,
// or the end. Items added before any heading make group 1 without one.
int CDropListBox::GroupEnd(int group) const
{
    // When the first item is not a heading, plain items form group 1, so one heading fewer comes
    // before the group. Example: for [H, a, H, b] and group 1, headingsBefore is 1; the scan
    // passes the heading at 0 and returns 2, so a new item lands after a.
    const int headingsBefore = count() > 0 && !IsHeading(0) ? group - 1 : group;
    int headingsSeen = 0;
    for (int i = 0; i < count(); ++i) {
        if (IsHeading(i) && ++headingsSeen > headingsBefore)
            return i;
    }
    return count();
}

int CDropListBox::AddGroupItem(int group, const QString& text, COLORREF textColour, COLORREF highlightTextColour)
{
    // Groups 1 up to the heading count exist, and one above it makes a new heading appended at the
    // end; any other group is refused.
    if (group < 1 || group > m_nHeadings + 1)
        return -1;
    const bool heading = group == m_nHeadings + 1;
    const int index = heading ? count() : GroupEnd(group);
    insertItem(index, MakeItem(text, heading, textColour, highlightTextColour));
    if (heading)
        ++m_nHeadings;
    return index;
}

int CDropListBox::DeleteItem(int index)
{
    if (index < 0 || index >= count())
        return -1;
    if (IsHeading(index)) {
        int end = index + 1;
        while (end < count() && !IsHeading(end))
            ++end;
        // The items under a heading are taken from the back, so the indices still to be removed do
        // not shift.
        for (int i = end - 1; i > index; --i)
            delete takeItem(i);
        --m_nHeadings;
    }
    // The row itself goes last, and the return is the count left.
    delete takeItem(index);
    return count();
}

void CDropListBox::SetItemColors(COLORREF itemBrush, COLORREF borderPen)
{
    m_itemBrush = itemBrush;
    m_borderPen = borderPen;
    QPalette pal = palette();
    // The palette's Base keeps following the item fill, as in the constructor.
    pal.setColor(QPalette::Base, FromColorref(itemBrush));
    setPalette(pal);
    viewport()->update();
}

void CDropListBox::SetHighlightColor(COLORREF colour)
{
    m_highlightBrush = colour;
    viewport()->update();
}

// The item under the pointer is selected as it moves, without a choice.
void CDropListBox::mouseMoveEvent(QMouseEvent* event)
{
    // Over empty space below the rows, indexAt gives -1 and the current row stays where it was.
    const int row = indexAt(event->position().toPoint()).row();
    if (row >= 0 && row != currentRow())
        setCurrentRow(row);
    CListBox::mouseMoveEvent(event);
}

// A Qt::Popup window; the list box is sized to fill it in resizeEvent.
CDropListWnd::CDropListWnd(QWidget* owner)
    : QWidget(owner, Qt::Popup | Qt::FramelessWindowHint), m_owner(owner), m_listBox(new CDropListBox(this))
{
    // Its window class asks for no double clicks.
    SetMouseKind(this, MouseKind::SingleClickWindow);
    // The framework's list is a top-level window that hides when its list
    // box loses the focus, and takes no press from elsewhere.
    SetClosesOnFocusLoss(this);
}

CDropListWnd::~CDropListWnd() = default;

void CDropListWnd::OnSelChange(const QPoint& globalPos)
{
    // The index is read before hide() because hideEvent puts the current row back on the
    // remembered choice.
    const int index = m_listBox->currentRow();
    // Picking a heading neither closes the popup nor chooses.
    if (m_listBox->IsHeading(index))
        return;
    // A selection made while the pointer is outside the popup, as by a key, only closes it.
    const bool pointerInside = geometry().contains(globalPos);
    hide();
    // The owner gets the index as wParam, and CDropListOwner::event turns it into OnListChoice.
    if (pointerInside)
        SendWindowMessage(m_owner, WM_DROPLIST_SELECT, index, 0);
}

void CDropListWnd::resizeEvent(QResizeEvent* event)
{
    m_listBox->setGeometry(rect());
    QWidget::resizeEvent(event);
}

// Closing without a choice leaves the list on the item last chosen, not on
// the one the mouse passed over.
void CDropListWnd::hideEvent(QHideEvent* event)
{
    const int remembered = m_listBox->RememberedSelection();
    // An empty list has no row 0, so the remembered 0 is not applied then.
    if (remembered < m_listBox->count())
        m_listBox->setCurrentRow(remembered);
    QWidget::hideEvent(event);
}

QString CDropListBox::SelectRow(int index)
{
    setCurrentRow(index);
    // Remembering the row keeps it current when the popup later closes without a choice.
    RememberSelection(index);
    const QListWidgetItem* row = item(index);
    return row ? row->text() : QString();
}

CDropListOwner::CDropListOwner(QWidget* parent) : QAbstractButton(parent) {}

CDropListOwner::~CDropListOwner() = default;

void CDropListOwner::MakeDropList(int ctrlId, const QFont& font)
{
    // The popup is made on the first call only. Later calls keep its items, and, since SetListFont
    // ignores repeats, its font, but take the new id.
    if (!m_dropList)
        m_dropList = new CDropListWnd(this);
    m_dropList->ListBox()->SetListFont(font);
    m_ctrlId = ctrlId;
}

void CDropListOwner::AddString(const QString& text)
{
    if (m_dropList)
        m_dropList->ListBox()->AddString(text);
}

void CDropListOwner::ResetContent()
{
    if (m_dropList)
        m_dropList->ListBox()->ResetContent();
}

int CDropListOwner::GetCurSel() const
{
    return m_dropList ? m_dropList->ListBox()->currentRow() : -1;
}

bool CDropListOwner::IsListShown() const
{
    return m_dropList && m_dropList->isVisible();
}

void CDropListOwner::ReportChoice(int index)
{
    // wParam is the id from MakeDropList, or 0 if it was never called.
    PostWindowMessage(parentWidget(), WM_DROPLIST_SELECT, m_ctrlId, index);
}

bool CDropListOwner::event(QEvent* event)
{
    if (event->type() == WindowEvent::EventType()) {
        const auto* message = static_cast<WindowEvent*>(event);
        // Without a list the message is left to QAbstractButton.
        if (message->Message() == WM_DROPLIST_SELECT && m_dropList) {
            OnListChoice(static_cast<int>(message->WParam()));
            return true;
        }
    }
    return QAbstractButton::event(event);
}
