#include "PrimarySelection.h"

#include "ApplicationFilter.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSignalBlocker>
#include <QTextEdit>

#include <algorithm>
#include <functional>
#include <utility>

namespace {

// The keys after which Qt copies the selection they leave.
constexpr QKeySequence::StandardKey kSelectingKeys[] = {
    QKeySequence::SelectAll,
    QKeySequence::SelectNextChar,
    QKeySequence::SelectPreviousChar,
    QKeySequence::SelectNextWord,
    QKeySequence::SelectPreviousWord,
    QKeySequence::SelectNextLine,
    QKeySequence::SelectPreviousLine,
    QKeySequence::SelectNextPage,
    QKeySequence::SelectPreviousPage,
    QKeySequence::SelectStartOfLine,
    QKeySequence::SelectEndOfLine,
    QKeySequence::SelectStartOfBlock,
    QKeySequence::SelectEndOfBlock,
    QKeySequence::SelectStartOfDocument,
    QKeySequence::SelectEndOfDocument,
    QKeySequence::Copy,
};
// These drop the selection they start from themselves.
constexpr QKeySequence::StandardKey kUndoKeys[] = {QKeySequence::Undo, QKeySequence::Redo};
// These change the text of a writable line edit; a read-only one handles
// them by changing nothing, and copies the selection they leave.
constexpr QKeySequence::StandardKey kEditingKeys[] = {
    QKeySequence::Delete,
    QKeySequence::Cut,
    QKeySequence::Paste,
    QKeySequence::DeleteStartOfWord,
    QKeySequence::DeleteEndOfWord,
    QKeySequence::DeleteEndOfLine,
    QKeySequence::DeleteCompleteLine,
};

template <class Keys>
bool IsOneOf(const QKeyEvent* key, const Keys& keys)
{
    return std::ranges::any_of(keys, [key](QKeySequence::StandardKey k) { return key->matches(k); });
}

// The edit Qt copies from, for a widget given input: a line edit that shows
// its text (Qt copies no hidden text), or a text window, whose viewport
// takes the mouse.
QWidget* CopyingEdit(QWidget* w)
{
    if (auto* line = qobject_cast<QLineEdit*>(w))
        return line->echoMode() == QLineEdit::Normal ? line : nullptr;
    QWidget* area = StandIn(w);
    return qobject_cast<QPlainTextEdit*>(area) || qobject_cast<QTextEdit*>(area) ? area : nullptr;
}

// The edit a widget's keys go to: a completion list hands the keys it does
// not use itself straight to the edit it completes, its focus proxy.
QWidget* KeysEdit(QWidget* w)
{
    QWidget* completed = w->windowType() == Qt::Popup ? w->focusProxy() : nullptr;
    return CopyingEdit(completed ? completed : w);
}

bool IsReadOnlyLineEdit(const QWidget* edit)
{
    const auto* line = qobject_cast<const QLineEdit*>(edit);
    return line && line->isReadOnly();
}

QTextCursor TextCursor(QWidget* text)
{
    if (auto* plain = qobject_cast<QPlainTextEdit*>(text))
        return plain->textCursor();
    return static_cast<QTextEdit*>(text)->textCursor();
}

// An edit's selection (from its anchor to its caret, equal when nothing is
// selected) and its text (a text window's by its document's revision).
struct EditState {
    int anchor = 0;
    int caret = 0;
    QString text;
    int revision = 0;

    bool operator==(const EditState&) const = default;
    bool HasSelection() const { return anchor != caret; }
    // The same with nothing selected.
    EditState Deselected() const
    {
        EditState d = *this;
        d.anchor = caret;
        return d;
    }
};

EditState StateOf(QWidget* edit)
{
    if (auto* line = qobject_cast<QLineEdit*>(edit)) {
        const int caret = line->cursorPosition();
        const int start = line->selectionStart();
        const int anchor = !line->hasSelectedText() ? caret : caret == start ? line->selectionEnd() : start;
        return {anchor, caret, line->text(), 0};
    }
    const QTextCursor cursor = TextCursor(edit);
    return {cursor.anchor(), cursor.position(), QString(), cursor.document()->revision()};
}

// Sets the selection of state with the edit's signals held.
void Select(QWidget* edit, const EditState& state)
{
    const QSignalBlocker quiet(edit);
    if (auto* line = qobject_cast<QLineEdit*>(edit)) {
        if (state.HasSelection())
            line->setSelection(state.anchor, state.caret - state.anchor);
        else
            line->setCursorPosition(state.caret);
        return;
    }
    QTextCursor cursor = TextCursor(edit);
    cursor.setPosition(state.anchor);
    cursor.setPosition(state.caret, QTextCursor::KeepAnchor);
    if (auto* plain = qobject_cast<QPlainTextEdit*>(edit))
        plain->setTextCursor(cursor);
    else
        static_cast<QTextEdit*>(edit)->setTextCursor(cursor);
}

// Runs news whenever the edit says its selection or text changed.
QList<QMetaObject::Connection> OnEditChange(QWidget* edit, const std::function<void()>& news)
{
    if (auto* line = qobject_cast<QLineEdit*>(edit))
        return {QObject::connect(line, &QLineEdit::selectionChanged, news),
                QObject::connect(line, &QLineEdit::textChanged, news)};
    if (auto* plain = qobject_cast<QPlainTextEdit*>(edit))
        return {QObject::connect(plain, &QPlainTextEdit::selectionChanged, news),
                QObject::connect(plain, &QPlainTextEdit::textChanged, news)};
    auto* rich = static_cast<QTextEdit*>(edit);
    return {QObject::connect(rich, &QTextEdit::selectionChanged, news),
            QObject::connect(rich, &QTextEdit::textChanged, news)};
}

// A label tells of no selection it makes, so none could be held aside: its
// text is not selected (the framework's statics select none); its links work.
void SelectNoText(QLabel* label)
{
    constexpr Qt::TextInteractionFlags selecting = Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard;
    if (label->textInteractionFlags() & selecting)
        label->setTextInteractionFlags(label->textInteractionFlags() & ~selecting);
}

bool IsLeft(const QEvent* event)
{
    return static_cast<const QMouseEvent*>(event)->button() == Qt::LeftButton;
}

class NoPrimarySelection : public WidgetFilter {
public:
    using WidgetFilter::WidgetFilter;

protected:
    bool WidgetEvent(QWidget* w, QEvent* event) override
    {
        if (event == m_delivering || !QGuiApplication::clipboard()->supportsSelection())
            return false;
        if (event->type() == QEvent::Polish) {
            if (auto* label = qobject_cast<QLabel*>(w))
                SelectNoText(label);
            return false;
        }
        QWidget* edit = event->type() == QEvent::KeyPress ? KeysEdit(w) : CopyingEdit(w);
        if (!edit)
            return false;
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            if (!IsLeft(event))
                return false;
            // A press with Shift extends the selection; it drags nothing out.
            m_pressed = static_cast<QMouseEvent*>(event)->modifiers() & Qt::ShiftModifier ? nullptr : edit;
            m_beforePress = StateOf(edit);
            // A text window selects the double-clicked word and copies it.
            if (event->type() == QEvent::MouseButtonDblClick && edit != w)
                return Deliver(w, event, edit, Start::AsItIs);
            return false;
        case QEvent::MouseButtonRelease:
            return IsLeft(event) && EndsSelection(edit) && Deliver(w, event, edit, Start::HeldAside);
        case QEvent::KeyPress: {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (IsOneOf(key, kUndoKeys)
                || (IsReadOnlyLineEdit(edit) && (key->key() == Qt::Key_Backspace || IsOneOf(key, kEditingKeys))))
                return Deliver(w, event, edit, Start::HeldAside);
            return IsOneOf(key, kSelectingKeys) && Deliver(w, event, edit, Start::AsItIs);
        }
        default:
            return false;
        }
    }

private:
    enum class Start { AsItIs, HeldAside };

    // Qt copies what a release ends on, unless the press was on selected
    // text that can be dragged out: the release then leaves it or drops it.
    bool EndsSelection(QWidget* edit) const
    {
        const EditState now = StateOf(edit);
        if (!now.HasSelection())
            return false;
        if (auto* line = qobject_cast<QLineEdit*>(edit); line && !line->dragEnabled())
            return true;
        return !(m_pressed == edit && m_beforePress == now);
    }

    // Delivers the input again, the edit's selection held aside while Qt
    // could copy it, and puts it back, unless the input went on to change
    // the edit after that.
    bool Deliver(QWidget* w, QEvent* event, QWidget* edit, Start start)
    {
        const QPointer<QWidget> alive(edit);
        EditState kept = StateOf(edit);
        EditState held = kept.Deselected();
        if (start == Start::HeldAside)
            Select(edit, held);
        const auto holdAside = [&] {
            if (!alive || StateOf(edit) == held)
                return;
            kept = StateOf(edit);
            held = kept.Deselected();
            Select(edit, held);
        };
        const QList<QMetaObject::Connection> watched = OnEditChange(edit, holdAside);
        // A copy to the clipboard comes just before the one to the selection.
        const QMetaObject::Connection copied
            = QObject::connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, holdAside);
        QEvent* const outer = std::exchange(m_delivering, event);
        QCoreApplication::sendEvent(w, event);
        m_delivering = outer;
        for (const QMetaObject::Connection& c : watched)
            QObject::disconnect(c);
        QObject::disconnect(copied);
        if (alive && StateOf(edit) == held)
            Select(edit, kept);
        // It went to the parents already, if the edit left it.
        event->accept();
        return true;
    }

    QEvent* m_delivering = nullptr;
    QPointer<QWidget> m_pressed;
    EditState m_beforePress;
};

// Whatever a window still puts on the primary selection is taken back.
void TakeBackPrimarySelection()
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard || !clipboard->supportsSelection())
        return;
    QObject::connect(
        clipboard, &QClipboard::selectionChanged, clipboard,
        [clipboard] {
            if (clipboard->ownsSelection())
                clipboard->clear(QClipboard::Selection);
        },
        Qt::QueuedConnection);
}

} // namespace

void InstallPrimarySelection()
{
    static QPointer<QObject> installedFor;
    if (installedFor == QCoreApplication::instance())
        return;
    installedFor = QCoreApplication::instance();
    InstallApplicationFilter<NoPrimarySelection>();
    TakeBackPrimarySelection();
}
