#include "InPlaceListEdit.h"

#include "InPlaceList.h"

#include <QFocusEvent>
#include <QKeyEvent>

CInPlaceListEdit::CInPlaceListEdit(CInPlaceList* pList) : QLineEdit(pList), m_pList(pList)
{
}

CInPlaceListEdit::~CInPlaceListEdit() = default;

bool CInPlaceListEdit::event(QEvent* e)
{
    // Every key reaches the edit part, Tab included, even inside a dialog.
    if (e->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(e);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            keyPressEvent(key);
            return true;
        }
    }
    if (e->type() == QEvent::ShortcutOverride) {
        e->accept();
        return true;
    }
    return QLineEdit::event(e);
}

void CInPlaceListEdit::keyPressEvent(QKeyEvent* e)
{
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    switch (e->key()) {
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down:
        if (ctrl) {
            m_pList->event(e);
            return;
        }
        break;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        m_pList->event(e);
        return;
    default:
        if ((e->modifiers() & Qt::AltModifier) && !e->text().isEmpty())
            return;
        break;
    }
    QLineEdit::keyPressEvent(e);
}

void CInPlaceListEdit::focusOutEvent(QFocusEvent* e)
{
    QLineEdit::focusOutEvent(e);
    // Opening the list is no loss of focus.
    if (e->reason() != Qt::PopupFocusReason)
        m_pList->FinishEdit();
}
