#include "ChEnEdit.h"

#include "EditLimit.h"
#include "TextCodec.h"

#include <QInputMethodEvent>
#include <QKeyEvent>

namespace {

// The characters of a text one at a time, a surrogate pair kept together.
template <class Visit>
void ForEachCharacter(const QString& text, Visit visit)
{
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype n = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        visit(text.mid(i, n));
        i += n;
    }
}

// The bytes a character takes in the stored GBK name; a character GBK
// cannot hold is stored as single-byte '?'s.
std::string StoredBytes(const QString& character)
{
    return Utf8ToGbk(character.toStdString());
}

bool IsDoubleByte(const QString& character)
{
    const std::string bytes = StoredBytes(character);
    return bytes.size() == 2 && static_cast<unsigned char>(bytes[0]) > 0x80;
}
}

CChEnEdit::CChEnEdit(bool allowDoubleByte, QWidget* parent) : QLineEdit(parent), m_bAllowDoubleByte(allowDoubleByte)
{
}

CChEnEdit::~CChEnEdit() = default;

int CChEnEdit::ByteLength(const QString& text)
{
    return LimitedLength(text);
}

// Counts the single bytes since the last inserted space; a double-byte
// character meeting an odd count gets a space in front.
QString CChEnEdit::AlignDoubleBytes(const QString& text)
{
    QString aligned;
    int singles = 0;
    ForEachCharacter(text, [&](const QString& character) {
        if (IsDoubleByte(character)) {
            if (singles % 2 == 1) {
                aligned += QLatin1Char(' ');
                singles = 0;
            }
        } else {
            singles += static_cast<int>(StoredBytes(character).size());
        }
        aligned += character;
    });
    return aligned;
}

void CChEnEdit::keyPressEvent(QKeyEvent* event)
{
    if (!IsDoubleByte(event->text())) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    if (!m_bAllowDoubleByte) {
        event->accept();
        return;
    }
    if (ByteLength(text()) % 2 == 1) {
        QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
        QLineEdit::keyPressEvent(&space);
    }
    QLineEdit::keyPressEvent(event);
}

// The committed text goes through the same rule as typed characters, one at a time.
void CChEnEdit::inputMethodEvent(QInputMethodEvent* event)
{
    const QString commit = event->commitString();
    if (commit.isEmpty()) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    QString accepted;
    int length = ByteLength(text());
    ForEachCharacter(commit, [&](const QString& character) {
        if (IsDoubleByte(character)) {
            if (!m_bAllowDoubleByte)
                return;
            if (length % 2 == 1) {
                accepted += QLatin1Char(' ');
                ++length;
            }
        }
        accepted += character;
        length += ByteLength(character);
    });
    QInputMethodEvent filtered(event->preeditString(), event->attributes());
    filtered.setCommitString(accepted, event->replacementStart(), event->replacementLength());
    QLineEdit::inputMethodEvent(&filtered);
}

// Text that arrived another way (pasted, set by code) is put right on leaving.
void CChEnEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    if (!m_bAllowDoubleByte)
        return;
    setText(AlignDoubleBytes(text()));
}
