#include "EditByteLimit.h"

#include "ChEnEdit.h"

QValidator::State EditByteLimit::validate(QString& input, int&) const
{
    const int length = CChEnEdit::ByteLength(input);
    if (length <= m_limit || length <= CChEnEdit::ByteLength(m_accepted))
        return Acceptable;
    return Invalid;
}
