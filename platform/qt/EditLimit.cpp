#include "EditLimit.h"

#include "TextCodec.h"

#include <QChildEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QValidator>

#include <algorithm>
#include <optional>
#include <utility>

namespace {

// The code units of the character at at: two for a surrogate pair.
qsizetype CharacterLength(const QString& text, qsizetype at)
{
    return text[at].isHighSurrogate() && at + 1 < text.size() ? 2 : 1;
}

// The longest start of text, in whole characters, that takes at most room bytes.
QString FittingStart(const QString& text, int room)
{
    int used = 0;
    qsizetype end = 0;
    while (end < text.size()) {
        const qsizetype n = CharacterLength(text, end);
        used += LimitedLength(text.mid(end, n));
        if (used > room)
            break;
        end += n;
    }
    return text.left(end);
}

bool IsPasteKey(const QEvent* event)
{
    return event->type() == QEvent::KeyPress && static_cast<const QKeyEvent*>(event)->matches(QKeySequence::Paste);
}

// The events that follow a paste at once (its key's release, the next key,
// a click, a focus change): what fits of it goes in before the edit takes
// any of them.
bool EndsPaste(QEvent::Type type)
{
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::InputMethod:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::FocusIn:
    case QEvent::FocusOut:
    case QEvent::ContextMenu:
        return true;
    default:
        return false;
    }
}

// Stands between the edit and whatever the user puts in. It knows the text
// as it was before the change (the edit's text after the last accepted
// one), so it can tell what a change inserted: the caret ends the inserted
// part, the text after the caret is the old text's untouched end.
//
// A text cut here replaces the edit's text, which costs the edit its undo.
// So a paste (from the keyboard or the edit's own menu) is let in only
// whole; what fits of a longer one then goes in through the edit's own
// insertion, one step of its undo like any paste.
class TextLimitValidator : public QValidator {
public:
    TextLimitValidator(QLineEdit* edit, int limit, const QValidator* filter)
        : QValidator(edit), m_edit(edit), m_limit(limit), m_filter(filter), m_before(edit->text())
    {
        connect(edit, &QLineEdit::textChanged, this, [this](const QString& text) { m_before = text; });
        edit->installEventFilter(this);
    }

    void SetLimit(int limit) { m_limit = limit; }
    int Limit() const { return m_limit; }

    State validate(QString& input, int& pos) const override
    {
        const State filtered = m_filter ? m_filter->validate(input, pos) : Acceptable;
        // The program's own text (setText leaves the edit unmodified) is shown whole.
        if (filtered == Invalid || !m_edit->isModified())
            return filtered;
        return Limit(input, pos) ? filtered : Invalid;
    }

    void fixup(QString& input) const override
    {
        if (m_filter)
            m_filter->fixup(input);
    }

protected:
    // The key goes on to the edit, whose own handling decides whether it
    // pastes at all.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (EndsPaste(event->type()))
            EndPaste();
        if (IsPasteKey(event)) {
            m_bPasting = true;
            // Should nothing follow the key at once, the paste still ends.
            QMetaObject::invokeMethod(this, [this] { EndPaste(); }, Qt::QueuedConnection);
        } else if (event->type() == QEvent::ChildPolished) {
            if (auto* menu = qobject_cast<QMenu*>(static_cast<QChildEvent*>(event)->child()))
                FollowMenu(menu);
        }
        return false;
    }

private:
    // The edit's own menu is about to show; its paste, when chosen, has run
    // by the time the menu is gone.
    void FollowMenu(QMenu* menu)
    {
        m_bMenuOpen = true;
        connect(menu, &QMenu::aboutToHide, this, [this] {
            QMetaObject::invokeMethod(
                this,
                [this] {
                    m_bMenuOpen = false;
                    EndPaste();
                },
                Qt::QueuedConnection);
        });
    }

    // What fits of a paste let in only whole goes in as the edit's own
    // insertion: Qt's paste closed its undo step, so this is a step of its own.
    void EndPaste()
    {
        m_bPasting = false;
        if (const std::optional<QString> fitting = std::exchange(m_fitting, std::nullopt))
            m_edit->insert(*fitting);
    }

    // Cuts what the change inserted to what fits; false when nothing of it fits
    // and nothing else changed either.
    bool Limit(QString& input, int& pos) const
    {
        const int total = LimitedLength(input);
        if (total <= m_limit || input == m_before)
            return true;
        const QString tail = input.mid(pos);
        if (pos < 0 || !m_before.endsWith(tail))
            return total <= LimitedLength(m_before);   // not an insertion at the caret: no growth
        const QString head = input.left(pos);
        const QString oldHead = m_before.left(m_before.size() - tail.size());
        qsizetype kept = 0;
        while (kept < head.size() && kept < oldHead.size() && head[kept] == oldHead[kept])
            ++kept;
        if (kept > 0 && head[kept - 1].isHighSurrogate())
            --kept;
        const QString inserted = head.mid(kept);
        const int room = m_limit - (total - LimitedLength(inserted));
        const QString fitting = FittingStart(inserted, std::max(room, 0));
        const QString cut = head.left(kept) + fitting + tail;
        if (cut == m_before)
            return false;
        if (m_bPasting || m_bMenuOpen) {
            m_fitting = fitting;
            return false;
        }
        input = cut;
        pos = static_cast<int>(kept + fitting.size());
        return true;
    }

    QLineEdit* m_edit;
    int m_limit;
    QPointer<const QValidator> m_filter;
    QString m_before;
    bool m_bPasting = false;    // a paste key is with the edit
    bool m_bMenuOpen = false;   // the edit's own menu is open
    // What fits of the paste under way, waiting for the paste to end; the
    // check of a change is const to Qt, this is its one record.
    mutable std::optional<QString> m_fitting;
};

TextLimitValidator* LimitOf(const QLineEdit* edit)
{
    return dynamic_cast<TextLimitValidator*>(const_cast<QValidator*>(edit->validator()));
}

} // namespace

void LimitText(QLineEdit* edit, int limit)
{
    if (TextLimitValidator* existing = LimitOf(edit)) {
        existing->SetLimit(limit);
        return;
    }
    edit->setValidator(new TextLimitValidator(edit, limit, edit->validator()));
}

int TextLimit(const QLineEdit* edit)
{
    const TextLimitValidator* limit = LimitOf(edit);
    return limit ? limit->Limit() : 0;
}

int LimitedLength(const QString& text)
{
    return static_cast<int>(Utf8ToGbk(text.toStdString()).size());
}
