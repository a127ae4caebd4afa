#include "PassWordEdit.h"

#include <QKeyEvent>
#include <QValidator>

#include <algorithm>

namespace {

// Refuses any text with a character the password may not hold, so a refused
// key, paste or drop leaves the edit as it was.
class PasswordValidator : public QValidator {
public:
    using QValidator::QValidator;

    State validate(QString& input, int&) const override
    {
        return std::all_of(input.cbegin(), input.cend(), CPassWordEdit::IsAccepted) ? Acceptable : Invalid;
    }
};

}

CPassWordEdit::CPassWordEdit(QWidget* parent) : QLineEdit(parent)
{
    // Password echo also keeps copy and cut from reaching the clipboard.
    setEchoMode(QLineEdit::Password);
    setContextMenuPolicy(Qt::NoContextMenu);
    setDragEnabled(false);
    setAcceptDrops(false);
    setValidator(new PasswordValidator(this));
}

CPassWordEdit::~CPassWordEdit() = default;

bool CPassWordEdit::IsAccepted(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z');
}

QVariant CPassWordEdit::inputMethodQuery(Qt::InputMethodQuery query) const
{
    switch (query) {
    case Qt::ImSurroundingText:
    case Qt::ImCurrentSelection:
    case Qt::ImTextBeforeCursor:
    case Qt::ImTextAfterCursor:
        return QString();
    default:
        return QLineEdit::inputMethodQuery(query);
    }
}

void CPassWordEdit::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    const bool controlCharacter = (event->modifiers() & Qt::ControlModifier) && !(event->modifiers() & Qt::AltModifier)
                                  && key >= Qt::Key_At && key <= Qt::Key_Underscore;
    if (controlCharacter) {
        // Ctrl+H types the backspace character, which the password takes.
        if (key == Qt::Key_H)
            backspace();
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}
