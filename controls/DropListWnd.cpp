#include "DropListWnd.h"

#include "ComBoxBtn.h"
#include "Drawing.h"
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

class DropItemDelegate : public QStyledItemDelegate {
public:
    explicit DropItemDelegate(CDropListBox* list) : QStyledItemDelegate(list), m_list(list) {}

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        return QSize(m_list->viewport()->width(), m_list->ItemHeight());
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const bool highlighted = option.state & (QStyle::State_Selected | QStyle::State_HasFocus);
        // One pixel larger on every side, so neighbouring frames overlap into one line.
        const QRect frame = option.rect.adjusted(-1, -1, 1, 1);
        painter->save();
        painter->fillRect(frame, FromColorref(highlighted ? kHighlightColour : kItemColour));
        painter->setPen(FromColorref(kItemColour));
        painter->drawRect(frame.adjusted(0, 0, -1, -1));

        QRect text = frame;
        text.setLeft(kTextLeft);
        text.setRight(frame.right() - kTextRightGap);
        painter->setFont(m_list->font());
        painter->setPen(FromColorref(highlighted ? kItemHighlightText : kItemText));
        const QString elided = QFontMetrics(m_list->font())
                                   .elidedText(index.data().toString(), Qt::ElideRight, text.width());
        painter->drawText(text, Qt::AlignCenter | Qt::TextSingleLine, elided);
        painter->restore();
    }

private:
    CDropListBox* m_list;
};

}

CDropListBox::CDropListBox(CDropListWnd* popup) : QListWidget(popup), m_popup(popup)
{
    SetCtrlId(this, kListBoxId);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setItemDelegate(new DropItemDelegate(this));
    setMouseTracking(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Base, FromColorref(kItemColour));
    setPalette(pal);
}

CDropListBox::~CDropListBox() = default;

void CDropListBox::SetListFont(const QFont& font)
{
    if (m_fontSet)
        return;
    m_fontSet = true;
    setFont(font);
    m_itemHeight = QFontMetrics(font).height();
}

void CDropListBox::AddString(const QString& text)
{
    addItem(text);
}

void CDropListBox::InsertString(int index, const QString& text)
{
    insertItem(index, text);
}

void CDropListBox::ResetContent()
{
    clear();
    m_remembered = 0;
}

// The item under the pointer is selected as it moves, without a choice.
void CDropListBox::mouseMoveEvent(QMouseEvent* event)
{
    const int row = indexAt(event->position().toPoint()).row();
    if (row >= 0 && row != currentRow())
        setCurrentRow(row);
    QListWidget::mouseMoveEvent(event);
}

void CDropListBox::mousePressEvent(QMouseEvent* event)
{
    const int row = indexAt(event->position().toPoint()).row();
    if (event->button() != Qt::LeftButton || row < 0) {
        QListWidget::mousePressEvent(event);
        return;
    }
    setCurrentRow(row);
    m_popup->OnSelChange(event->globalPosition().toPoint());
}

CDropListWnd::CDropListWnd(CComBoxBtn* owner)
    : QWidget(owner, Qt::Popup | Qt::FramelessWindowHint), m_owner(owner), m_listBox(new CDropListBox(this))
{
}

CDropListWnd::~CDropListWnd() = default;

void CDropListWnd::OnSelChange(const QPoint& globalPos)
{
    const int index = m_listBox->currentRow();
    const bool pointerInside = geometry().contains(globalPos);
    hide();
    if (pointerInside)
        SendWindowMessage(m_owner, WM_DROPLIST_SELECT, index, 0);
}

void CDropListWnd::resizeEvent(QResizeEvent* event)
{
    m_listBox->setGeometry(rect());
    QWidget::resizeEvent(event);
}

// A press on the owner button while the list is open only closes the list;
// it must not reach the button again and reopen it.
void CDropListWnd::mousePressEvent(QMouseEvent* event)
{
    const QPoint ownerPos = m_owner->mapFromGlobal(event->globalPosition().toPoint());
    setAttribute(Qt::WA_NoMouseReplay, m_owner->rect().contains(ownerPos));
    QWidget::mousePressEvent(event);
}

// Closing without a choice leaves the list on the item last chosen, not on
// the one the mouse passed over.
void CDropListWnd::hideEvent(QHideEvent* event)
{
    const int remembered = m_listBox->RememberedSelection();
    if (remembered < m_listBox->count())
        m_listBox->setCurrentRow(remembered);
    QWidget::hideEvent(event);
}
