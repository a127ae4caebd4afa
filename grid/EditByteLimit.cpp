#include "EditByteLimit.h"

#include "TextCodec.h"

int EditByteLimit::ByteLength(const QString& text)
{
    return static_cast<int>(Utf8ToGbk(text.toStdString()).size());
}

QValidator::State EditByteLimit::validate(QString& input, int&) const
{
    const int length = ByteLength(input);
    if (length <= m_limit || length <= ByteLength(m_accepted))
        return Acceptable;
    return Invalid;
}
