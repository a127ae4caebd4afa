#include "ControlDefaults.h"

#include "ApplicationFilter.h"
#include "Drawing.h"
#include "MouseButtons.h"
#include "MouseCapture.h"
#include "StaticControl.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QScrollBar>
#include <QTableView>
#include <QTextEdit>

#include <typeinfo>

namespace {

bool IsEdit(const QWidget* w)
{
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w)
           || qobject_cast<const QTextEdit*>(w);
}

// A static without the notify style, or a group box: the framework's hit
// test passes the mouse through it to the window beneath. A progress bar
// takes the mouse (and does nothing with it).
bool TakesNoMouse(const QWidget* w)
{
    return MouseKindOf(w) == MouseKind::Static && !qobject_cast<const QProgressBar*>(w);
}

void SelectWholeText(QWidget* control)
{
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        edit->selectAll();
    else if (auto* text = qobject_cast<QPlainTextEdit*>(control))
        text->selectAll();
    else if (auto* rich = qobject_cast<QTextEdit*>(control))
        rich->selectAll();
}

// The framework draws a disabled edit's text in the system's grey, whatever
// colour its owner gives the text; the background stays the owner's.
void GreyWhenDisabled(QWidget* edit)
{
    const QColor grey = FromColorref(GRAY_TEXT_COLOR);
    QPalette colours = edit->palette();
    if (colours.color(QPalette::Disabled, QPalette::Text) == grey)
        return;
    colours.setColor(QPalette::Disabled, QPalette::Text, grey);
    edit->setPalette(colours);
}

// The framework's edit takes the focus before it opens its context menu: its
// own focus-gain steps run and the whole text is selected, as a first focus
// selects it, so that a paste from the menu replaces the text and leaving
// the edit takes it. An edit with no menu of its own takes no focus.
void FocusBeforeMenu(QWidget* w)
{
    QWidget* edit = StandIn(w);
    const Qt::ContextMenuPolicy menu = edit->contextMenuPolicy();
    if (!IsEdit(edit) || edit->hasFocus() || !edit->isEnabled() || menu == Qt::NoContextMenu
        || menu == Qt::PreventContextMenu || !IsProgramWindow(edit->window()))
        return;
    edit->setFocus(Qt::MouseFocusReason);
    if (edit->hasFocus())
        SelectWholeText(edit);
}

// The framework's edit opens its context menu on Shift+F10 as on the Menu
// key, where Qt's takes only the Menu key; the menu opens at the caret, as Qt
// opens one the Menu key asks for.
bool MenuOnShiftF10(QWidget* w, QKeyEvent* key)
{
    if (key->key() != Qt::Key_F10 || key->modifiers() != Qt::ShiftModifier || !IsEdit(w))
        return false;
    const QPoint at = w->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
    QContextMenuEvent menu(QContextMenuEvent::Keyboard, at, w->mapToGlobal(at), key->modifiers());
    QCoreApplication::sendEvent(w, &menu);
    key->accept();
    return true;
}

// The framework's multi-line edit drags no text out: a press inside the
// selection puts the caret there and starts a selection anew, where Qt's
// text window would start a drag of the selected text. A press with Shift
// extends the selection from its anchor, inside it too.
template <class TextWindow>
bool PressWithoutDragOut(TextWindow* text, const QMouseEvent* press)
{
    if (!text)
        return false;
    QTextCursor cursor = text->textCursor();
    const int at = text->cursorForPosition(press->position().toPoint()).position();
    if (cursor.hasSelection() && at >= cursor.selectionStart() && at <= cursor.selectionEnd()) {
        cursor.setPosition(at);
        text->setTextCursor(cursor);
    }
    return true;
}

void NoDragOut(QWidget* w, const QMouseEvent* press)
{
    QWidget* area = StandIn(w);
    if (w == area || press->button() != Qt::LeftButton || (press->modifiers() & Qt::ShiftModifier))
        return;
    PressWithoutDragOut(qobject_cast<QPlainTextEdit*>(area), press)
        || PressWithoutDragOut(qobject_cast<QTextEdit*>(area), press);
}

// A heading of a list view is a button that tells the list; it selects
// nothing. (Qt connects these by name, so they are taken off by name.)
void StopHeadingSelection(QTableView* view)
{
    QObject::disconnect(view->horizontalHeader(), SIGNAL(sectionPressed(int)), view, SLOT(selectColumn(int)));
    QObject::disconnect(view->verticalHeader(), SIGNAL(sectionPressed(int)), view, SLOT(selectRow(int)));
    QObject::disconnect(view->horizontalHeader(), SIGNAL(sectionEntered(int)), view, nullptr);
    QObject::disconnect(view->verticalHeader(), SIGNAL(sectionEntered(int)), view, nullptr);
}

void Polish(QWidget* w)
{
    if (IsEdit(w)) {
        w->setAcceptDrops(false);
        if (auto* area = qobject_cast<QAbstractScrollArea*>(w))
            area->viewport()->setAcceptDrops(false);
        GreyWhenDisabled(w);
    }
    if (auto* label = qobject_cast<QLabel*>(w)) {
        // A label of a class of its own lays out its text itself.
        if (typeid(*label) == typeid(QLabel) && !HasStaticStyle(label))
            SetStaticStyle(label, SS_LEFT);
        label->setTextFormat(Qt::PlainText);
    }
    if (TakesNoMouse(w))
        w->setAttribute(Qt::WA_TransparentForMouseEvents);
    if (auto* view = qobject_cast<QTableView*>(w)) {
        view->setEditTriggers(QAbstractItemView::NoEditTriggers);
        StopHeadingSelection(view);
    }
}

bool IsMiddle(const QEvent* event)
{
    return static_cast<const QMouseEvent*>(event)->button() == Qt::MiddleButton;
}

bool IsLeft(const QEvent* event)
{
    return static_cast<const QMouseEvent*>(event)->button() == Qt::LeftButton;
}

class ControlDefaults : public WidgetFilter {
public:
    using WidgetFilter::WidgetFilter;

protected:
    bool WidgetEvent(QWidget* w, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Polish:
            if (IsProgramWindow(w->window()))
                Polish(w);
            return false;
        case QEvent::PaletteChange:
            // An owner's colours for every state leave the disabled text grey.
            if (IsEdit(w) && w->testAttribute(Qt::WA_WState_Polished) && IsProgramWindow(w->window()))
                GreyWhenDisabled(w);
            return false;
        case QEvent::Paint:
            // The framework's static draws its own text; Qt's label would
            // show '&' as it is, and scale a picture unsmoothed.
            if (auto* label = qobject_cast<QLabel*>(w); label && typeid(*label) == typeid(QLabel))
                return PaintStaticBitmap(label) || PaintStaticText(label);
            return false;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            return Button(w, event);
        case QEvent::ContextMenu:
            FocusBeforeMenu(w);
            return false;
        case QEvent::KeyPress:
            return MenuOnShiftF10(w, static_cast<QKeyEvent*>(event));
        case QEvent::FocusIn:
            SelectOnDialogKey(w, static_cast<QFocusEvent*>(event));
            return false;
        case QEvent::FocusOut:
            if (w == m_pressed)
                EndPress(w);
            return false;
        default:
            return false;
        }
    }

private:
    bool Button(QWidget* w, QEvent* event)
    {
        const bool program = IsProgramWindow(w->window());
        QWidget* control = StandIn(w);
        // No edit pastes the primary selection, not even in Qt's own windows.
        if (IsMiddle(event) && (IsEdit(control) || (program && qobject_cast<QScrollBar*>(control)))) {
            event->accept();
            return true;
        }
        if (!program)
            return false;
        if (event->type() == QEvent::MouseButtonPress)
            NoDragOut(w, static_cast<QMouseEvent*>(event));
        if (IsLeft(event) && qobject_cast<QAbstractButton*>(w))
            m_pressed = event->type() == QEvent::MouseButtonRelease ? nullptr : w;
        return false;
    }

    // The framework's button ends its press when the focus leaves it: a
    // release outside it tells Qt's button that no click follows.
    void EndPress(QWidget* button)
    {
        m_pressed = nullptr;
        ReleaseOutside(button);
    }

    static void SelectOnDialogKey(QWidget* w, const QFocusEvent* event)
    {
        const Qt::FocusReason reason = event->reason();
        if ((reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason)
            && IsProgramWindow(w->window()))
            SelectWholeText(w);
    }

    QPointer<QWidget> m_pressed;
};

} // namespace

void SelectTextOnDialogFocus(QWidget* control)
{
    SelectWholeText(control);
}

void InstallControlDefaults()
{
    static QPointer<QObject> installedFor;
    if (installedFor == QCoreApplication::instance())
        return;
    installedFor = QCoreApplication::instance();
    InstallApplicationFilter<ControlDefaults>();
}
