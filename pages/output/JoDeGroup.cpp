/*
 * Holds eight channel membership flags and a member text; GetMemberText appends each member's name
 * to the stored text on every call, and only Clear empties it.
 */
#include "JoDeGroup.h"

#include "Language.h"

void CJoDeGroup::Clear()
{
    m_member.fill(0);
    m_strText.clear();
}

void CJoDeGroup::SetMember(int c)
{
    if (c >= 0 && c < kChannels)
        m_member[c] = 1;
}

int CJoDeGroup::IsMember(int c) const
{
    return c >= 0 && c < kChannels ? m_member[c] : 0;
}

QString CJoDeGroup::GetMemberText()
{
    for (int c = 0; c < kChannels; ++c)
        if (m_member[c])
            m_strText += QString::fromUtf8(Tr("通道%1 ", "channel%1 ")).arg(c + 1);
    return m_strText;
}

int CJoDeGroup::HasMembers() const
{
    for (int member : m_member)
        if (member)
            return 1;
    return 0;
}
