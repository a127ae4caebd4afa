/*
 * Helps in-place grid editors: it maps Qt keys to the grid's key codes, keeps Tab inside the
 * editor, and hands the finished text back to the owner as an end-of-edit notification.
 */
#include "EditorSupport.h"

#include "WindowEvent.h"

#include <QKeyEvent>
#include <QWidget>

UINT NavigationKeyCode(int qtKey)
{
    static constexpr std::pair<int, UINT> kKeys[] = {
        {Qt::Key_PageUp, VK_PRIOR}, {Qt::Key_PageDown, VK_NEXT}, {Qt::Key_End, VK_END}, {Qt::Key_Home, VK_HOME},
        {Qt::Key_Left, VK_LEFT},    {Qt::Key_Up, VK_UP},         {Qt::Key_Right, VK_RIGHT}, {Qt::Key_Down, VK_DOWN},
    };
    // Any other key gives 0, e.g. Key_Insert.
    for (const auto& [key, code] : kKeys)
        if (key == qtKey)
            return code;
    return 0;
}

UINT EndKeyCode(const QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        // Backtab counts as shifted even without a modifier, so Shift+Tab and Backtab both give
        // VK_TAB with GRID_KEY_SHIFT.
        return VK_TAB | ((e->modifiers() & Qt::ShiftModifier) || e->key() == Qt::Key_Backtab ? GRID_KEY_SHIFT : 0);
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return VK_RETURN;
    case Qt::Key_Escape:
        return VK_ESCAPE;
    default:
        return 0;
    }
}

bool RouteEditorKey(QWidget* editor, QEvent* e, void (*keyPress)(QWidget*, QEvent*))
{
    // Accepting the override makes Qt deliver the key as a key press to the editor instead of
    // using it as a shortcut.
    if (e->type() == QEvent::ShortcutOverride) {
        e->accept();
        return true;
    }
    if (e->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent*>(e)->key();
    // Only Tab and Backtab are routed; false lets every other event follow normal processing.
    if (key != Qt::Key_Tab && key != Qt::Key_Backtab)
        return false;
    keyPress(editor, e);
    return true;
}

void HandEditToGrid(QWidget* editor, QWidget* owner, int row, int col, const QString& text, UINT lastKey)
{
    NMGRIDITEM done;
    done.hdr = {editor, IDC_GRID_EDITOR, GRIDN_ENDLABELEDIT};
    done.item.row = row;
    done.item.col = col;
    done.item.mask = GRIDIF_TEXT | GRIDIF_PARAM;
    done.item.szText = text;
    // lParam carries the key that ended the edit, so the grid can tell Tab, Enter and Escape
    // apart.
    done.item.lParam = lastKey;
    editor->hide();
    // deleteLater rather than delete, so the editor still exists while the event that ended the
    // edit is being handled.
    editor->deleteLater();
    if (owner)
        SendWindowMessage(owner, WM_NOTIFY, IDC_GRID_EDITOR, reinterpret_cast<intptr_t>(&done));
}
