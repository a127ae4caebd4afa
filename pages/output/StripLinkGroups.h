// The output strips' numbered link groups: what a single, double or right
// click on an output's link button does to the groups, the outputs' link ids,
// the image byte that carries the group number to the device and the
// selection of the strips. Groups 0..11 show as numbers 1..12.
//
// An output is free (button unchecked, own id), an active member of a group
// (button checked) or suspended from one (unchecked, free id, may rejoin while
// it has not been edited). A group lives while it has an active member; when
// its last one goes, its suspended members are released too.
//
// Window thread only. The image byte is written under g_csCommand.
#pragma once

#include "LinkGroupTables.h"

#include <array>
#include <vector>

class CKTV_Data;
class StripLinkHost;

// Entry of g_statusFlags set while a group is being formed.
constexpr int SF_LINK_GROUP_FORMING = 27;

// The output that started the group most recently formed; -1 at first.
extern int g_linkStarter;
void ResetStripLinkGlobals();

// How the link button was clicked: the button's WM_BITBTN_CLICK wParam.
enum class LinkClick { Single = 0x0201, Double = 0x0203, Right = 0x0204 };

// One strip's new member mask after a joint-debug command.
struct MaskChange {
    int output;
    int mask;
    bool operator==(const MaskChange&) const = default;
};

class StripLinkGroups {
public:
    static constexpr int kOutputs = 12;

    // Neither is owned; both outlive this object.
    StripLinkGroups(const LinkGroupTables& tables, CKTV_Data& data, StripLinkHost& host);

    // The click on output n's button (0..11); other outputs change nothing.
    // A click of another kind than the three counts as the last click did.
    void Click(int output, LinkClick click);

    // Whether output n's button shows checked, and the group 0..11 whose
    // picture it shows when checked (-1: the unchecked picture).
    bool IsChecked(int output) const;
    int ShownGroup(int output) const;
    bool IsPending(int output) const;
    int LastClick(int output) const;

    // The first group 0..11 not in use; -1 when all twelve are.
    int FindFreeSlot() const;

    // Output n was edited: a suspended output then no longer rejoins its group.
    void MarkEdited(int output);

    // Joint-debug commands of the strip of output index: leave its group,
    // or dissolve it. Outputs 1..8 only; the masks are the strips' masks.
    static std::vector<MaskChange> LeaveJointGroup(const std::array<int, kOutputs>& masks, int index);
    static std::vector<MaskChange> DissolveJointGroup(const std::array<int, kOutputs>& masks, int index);

private:
    enum class LeaveKind { Leave, Suspend, Move };

    void ClickUnchecked(int n);
    void ClickChecked(int n);
    void Join(int n, int source);
    void Leave(int n, LeaveKind kind);
    // False when every group is in use: the output stays free.
    bool StartGroup(int n, bool select);
    void Finish(int n, bool checked);
    int LowestActiveMember(int group) const;
    bool AnyGroupUsed() const;

    LinkGroupTables m_t;
    CKTV_Data& m_data;
    StripLinkHost& m_host;
    std::array<bool, kOutputs> m_checked{};
    std::array<int, kOutputs> m_lastClick{};
};
