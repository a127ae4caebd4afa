// One joint-debug group as the joint-debug dialog finds it when it opens:
// which of the channels 0..7 (outputs 1 to 8) belong to it.
#pragma once

#include <QString>

#include <array>

class CJoDeGroup {
public:
    static constexpr int kChannels = 8;

    void Clear();
    // c 0..7; any other value is ignored.
    void SetMember(int c);
    // 1 for a member; 0 otherwise and for c outside 0..7.
    int IsMember(int c) const;
    // Appends "通道%d " / "channel%d " per member to the text and returns it.
    QString GetMemberText();
    int HasMembers() const;

private:
    std::array<int, kChannels> m_member{};
    QString m_strText;
};
