#include "InPlaceListEdit.h"

#include "EditorSupport.h"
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
    auto press = [](QWidget* w, QEvent* k) {
        static_cast<CInPlaceListEdit*>(w)->keyPressEvent(static_cast<QKeyEvent*>(k));
    };
    if (RouteEditorKey(this, e, press))
        return true;
    return QLineEdit::event(e);
}

void CInPlaceListEdit::keyPressEvent(QKeyEvent* e)
{
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    if (const UINT key = NavigationKeyCode(e->key()); key && key != VK_HOME && key != VK_END && ctrl) {
        m_pList->keyPressEvent(e);
        return;
    }
    // Tab, Enter and Esc act when let go; pressed, they do nothing here.
    if (EndKeyCode(e))
        return;
    QLineEdit::keyPressEvent(e);
}

void CInPlaceListEdit::keyReleaseEvent(QKeyEvent* e)
{
    if (EndKeyCode(e)) {
        m_pList->keyReleaseEvent(e);
        return;
    }
    QLineEdit::keyReleaseEvent(e);
}

void CInPlaceListEdit::focusOutEvent(QFocusEvent* e)
{
    QLineEdit::focusOutEvent(e);
    // Opening the list is no loss of focus.
    if (e->reason() != Qt::PopupFocusReason)
        m_pList->FinishEdit();
}

bool CInPlaceListEdit::PreTranslateMessage(QKeyEvent* key)
{
    // Alt with a character does nothing; every other key reaches the edit
    // part at once, even inside a dialog.
    if (!IsSystemKey(key) || key->text().isEmpty())
        DispatchKey(key);
    return true;
}
