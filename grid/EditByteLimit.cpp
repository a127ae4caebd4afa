/*
 * Measures each proposed text with CChEnEdit::ByteLength against the limit and against the last
 * accepted text, which Attach and Propose keep current.
 */
#include "EditByteLimit.h"

#include "ChEnEdit.h"

#include <QLineEdit>

QValidator::State EditByteLimit::validate(QString& input, int&) const
{
    const int length = CChEnEdit::ByteLength(input);
    // With limit 13 and an accepted text of 16 bytes, deleting to 15 is acceptable and typing to
    // 17 is not.
    if (length <= m_limit || length <= CChEnEdit::ByteLength(m_accepted))
        return Acceptable;
    return Invalid;
}

EditByteLimit* EditByteLimit::Attach(QLineEdit* edit, int limit)
{
    auto* byteLimit = new EditByteLimit(limit, edit);
    byteLimit->Accept(edit->text());
    edit->setValidator(byteLimit);
    connect(edit, &QLineEdit::textChanged, byteLimit, [byteLimit](const QString& text) { byteLimit->Accept(text); });
    return byteLimit;
}

void EditByteLimit::Propose(QLineEdit* edit, const QString& text)
{
    Accept(text);
    edit->setText(text);
}
