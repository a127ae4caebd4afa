#include "InPlaceList.h"

#include "EditorSupport.h"
#include "InPlaceListEdit.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QStyle>

namespace {

QWidget* ClientOf(QWidget* parent)
{
    auto* area = qobject_cast<QAbstractScrollArea*>(parent);
    return area ? area->viewport() : parent;
}

}  // namespace

CInPlaceList::CInPlaceList(QWidget* pParent, const QRect& rect, unsigned dwStyle, int nID, int nRow, int nColumn,
                           const QStringList& options, const QString& sInitText, UINT nFirstKey)
    : QComboBox(ClientOf(pParent)), m_pOwner(pParent), m_strInitText(sInitText), m_nRow(nRow), m_nColumn(nColumn)
{
    setObjectName(QStringLiteral("CInPlaceList"));
    setProperty("ctrlId", nID);
    const bool dropDownList = (dwStyle & 3) == CBS_DROPDOWNLIST;
    setEditable(!dropDownList);
    if (!dropDownList) {
        m_editPart = new CInPlaceListEdit(this);
        setLineEdit(m_editPart);
    }
    addItems(options);
    setMaxVisibleItems(m_nDropRows);
    if (pParent)
        setFont(pParent->font());

    // Wide enough for the widest option, a scroll bar and two spaces.
    const QFontMetrics metrics(font());
    int widest = 0;
    for (const QString& option : options)
        widest = std::max(widest, metrics.horizontalAdvance(option));
    const int dropWidth = widest + style()->pixelMetric(QStyle::PM_ScrollBarExtent) +
                          2 * metrics.horizontalAdvance(QLatin1Char(' '));
    QRect placed = rect;
    if (placed.width() < dropWidth)
        placed.setWidth(dropWidth);
    setGeometry(placed);
    view()->setMinimumWidth(dropWidth);

    const int found = findText(sInitText, Qt::MatchStartsWith);
    if (found >= 0)
        setCurrentIndex(found);
    else if (isEditable())
        setEditText(sInitText);
    show();
    setFocus(Qt::OtherFocusReason);
    if (dropDownList)
        return;

    if (nFirstKey == (GRID_KEY_VIRTUAL | VK_LBUTTON) || nFirstKey == VK_RETURN) {
        m_editPart->end(false);
    } else if (nFirstKey == VK_BACK) {
        m_editPart->end(false);
        m_editPart->backspace();
    } else if (nFirstKey & GRID_KEY_VIRTUAL) {
        m_editPart->selectAll();
    } else {
        m_editPart->selectAll();
        // A control character (Esc) sent to the box types nothing.
        const char32_t typed = nFirstKey;
        if (nFirstKey >= VK_SPACE)
            m_editPart->insert(QString::fromUcs4(&typed, 1));
    }
}

CInPlaceList::~CInPlaceList() = default;

bool CInPlaceList::event(QEvent* e)
{
    // A Tab that reaches the box is its own key, not a move to the next
    // control (in a dialog the dialog's own handling has taken it already);
    // it ends the edit when let go. Shortcuts stay free here, unlike in the
    // editors that type text.
    if (e->type() == QEvent::KeyPress && IsTabKey(static_cast<QKeyEvent*>(e)))
        return true;
    return QComboBox::event(e);
}

void CInPlaceList::keyPressEvent(QKeyEvent* e)
{
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    if (const UINT key = NavigationKeyCode(e->key()); key && key != VK_HOME && key != VK_END && (m_bArrowsEnd || ctrl)) {
        EndWithKey(key);
        return;
    }
    // Tab, Enter and Esc end the edit when they are let go.
    if (EndKeyCode(e))
        return;
    QComboBox::keyPressEvent(e);
}

void CInPlaceList::keyReleaseEvent(QKeyEvent* e)
{
    const UINT end = e->isAutoRepeat() ? 0 : EndKeyCode(e);
    if (!end) {
        QComboBox::keyReleaseEvent(e);
        return;
    }
    if (end == VK_ESCAPE)
        RestoreInitText();
    EndWithKey(end);
}

bool CInPlaceList::PreTranslateMessage(QKeyEvent* key)
{
    return m_editPart && m_editPart->PreTranslateMessage(key);
}

void CInPlaceList::EndWithKey(UINT key)
{
    m_nLastKey = key;
    if (m_pOwner)
        m_pOwner->setFocus(Qt::OtherFocusReason);
    FinishEdit();
}

void CInPlaceList::focusOutEvent(QFocusEvent* e)
{
    QComboBox::focusOutEvent(e);
    if (e->reason() == Qt::PopupFocusReason)
        return;
    if (!isEditable())
        FinishEdit();
}

void CInPlaceList::FinishEdit()
{
    if (m_bFinished)
        return;
    m_bFinished = true;
    HandEditToGrid(this, m_pOwner, m_nRow, m_nColumn, currentText(), m_nLastKey);
}
