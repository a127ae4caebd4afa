#include "InPlaceEdit.h"

#include "EditLimit.h"
#include "EditorSupport.h"
#include "GridCtrl.h"

#include <QAbstractScrollArea>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>

CInPlaceEdit::CInPlaceEdit(QWidget* pParent, const QRect& rect, Qt::Alignment style, int nID, int nRow,
                           int nColumn, const QString& sInitText, UINT nFirstKey)
    : QLineEdit(pParent ? (qobject_cast<QAbstractScrollArea*>(pParent)
                               ? qobject_cast<QAbstractScrollArea*>(pParent)->viewport()
                               : pParent)
                        : nullptr),
      m_pOwner(pParent), m_nRow(nRow), m_nColumn(nColumn), m_strInitText(sInitText),
      m_bArrowsEnd(nFirstKey != (GRID_KEY_VIRTUAL | VK_LBUTTON)), m_rcEdit(rect)
{
    setObjectName(QStringLiteral("CInPlaceEdit"));
    setProperty("ctrlId", nID);
    setFrame(true);
    setAlignment(style | Qt::AlignVCenter);
    setGeometry(rect);
    if (pParent)
        setFont(pParent->font());
    const auto* grid = qobject_cast<const CGridCtrl*>(pParent);
    m_nByteLimit = grid ? grid->GetColumnEditLimit(nColumn) : 8;
    LimitText(this, m_nByteLimit);
    setText(sInitText);
    show();
    setFocus(Qt::OtherFocusReason);

    // The first key: the mouse and Enter keep the text; Backspace takes its
    // last character; Tab, navigation keys and Space select it; Esc ends the edit;
    // any other character replaces it.
    if (nFirstKey == (GRID_KEY_VIRTUAL | VK_LBUTTON) || nFirstKey == VK_RETURN) {
        end(false);
    } else if (nFirstKey == VK_BACK) {
        end(false);
        backspace();
        Widen();
    } else if ((nFirstKey & GRID_KEY_VIRTUAL) || nFirstKey == VK_SPACE || nFirstKey == VK_TAB) {
        selectAll();
    } else if (nFirstKey == VK_ESCAPE) {
        // Esc typed into the box restores its text and ends the edit at once.
        selectAll();
        EndWithKey(VK_ESCAPE);
    } else {
        selectAll();
        const char32_t typed = nFirstKey;
        insert(QString::fromUcs4(&typed, 1));
        Widen();
    }
}

CInPlaceEdit::~CInPlaceEdit() = default;

bool CInPlaceEdit::event(QEvent* e)
{
    auto press = [](QWidget* w, QEvent* k) { static_cast<CInPlaceEdit*>(w)->keyPressEvent(static_cast<QKeyEvent*>(k)); };
    if (RouteEditorKey(this, e, press))
        return true;
    return QLineEdit::event(e);
}

void CInPlaceEdit::keyPressEvent(QKeyEvent* e)
{
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    if (const UINT key = NavigationKeyCode(e->key()); key && key != VK_HOME && key != VK_END) {
        if (m_bArrowsEnd || ctrl) {
            EndWithKey(key);
            return;
        }
        QLineEdit::keyPressEvent(e);
        return;
    }
    if (const UINT end = EndKeyCode(e)) {
        // Ctrl+Enter types a line feed, which is no Enter: the box goes on.
        if (end == VK_RETURN && ctrl)
            return;
        if (end == VK_ESCAPE)
            setText(m_strInitText);
        EndWithKey(end);
        return;
    }
    QLineEdit::keyPressEvent(e);
    if (!e->text().isEmpty())
        Widen();
}

// A text wider than the box widens it to the right, up to the grid's edge; it never shrinks.
void CInPlaceEdit::Widen()
{
    const int width = QFontMetrics(font()).horizontalAdvance(text() + QStringLiteral("  "));
    if (width <= m_rcEdit.width())
        return;
    int right = m_rcEdit.left() + width;   // the first column past the box
    if (parentWidget())
        right = std::min(right, parentWidget()->width());
    m_rcEdit.setRight(std::max(m_rcEdit.right(), right - 1));
    setGeometry(m_rcEdit);
}

void CInPlaceEdit::EndWithKey(UINT key)
{
    m_nLastKey = key;
    if (m_pOwner)
        m_pOwner->setFocus(Qt::OtherFocusReason);
    // Without an owner to take the focus the edit still ends.
    FinishEdit();
}

void CInPlaceEdit::focusOutEvent(QFocusEvent* e)
{
    QLineEdit::focusOutEvent(e);
    FinishEdit();
}

void CInPlaceEdit::contextMenuEvent(QContextMenuEvent*)
{
}

void CInPlaceEdit::FinishEdit()
{
    if (m_bFinished)
        return;
    m_bFinished = true;
    HandEditToGrid(this, m_pOwner, m_nRow, m_nColumn, text(), m_nLastKey);
}

bool CInPlaceEdit::PreTranslateMessage(QKeyEvent* key)
{
    // Alt with a character does nothing while editing.
    return IsSystemKey(key) && !key->text().isEmpty();
}
