/*
 * Turns clicks on an output's link button into changes to the numbered link groups. Click picks a
 * path by the kind of click and the checked state. Join, Leave and StartGroup update the outputs'
 * link ids, the strip selection and a private copy of the group tables (sizes, member masks,
 * in-use flags, pending entries, edited marks). Finish then writes the group number into the
 * preset image. The joint-debug functions only compute new strip masks.
 */
#include "StripLinkGroups.h"

#include "DataDefine.h"
#include "KTV_Data.h"
#include "LinkFlags.h"
#include "LinkIds.h"
#include "OutputMap.h"
#include "StripLinkHost.h"
#include "Sync.h"

int g_linkStarter = -1;

// With the starter back at -1, an unchecked click joins no former starter and starts its own
// group, unless the current output is checked.
void ResetStripLinkGlobals()
{
    g_linkStarter = -1;
}

namespace {
constexpr int kJointDebugOutputs = 8;   // the joint-debug groups gather outputs 1..8
}

StripLinkGroups::StripLinkGroups(const LinkGroupTables& tables, CKTV_Data& data, StripLinkHost& host)
    : m_t(tables), m_data(data), m_host(host)
{
}

bool StripLinkGroups::IsChecked(int output) const
{
    return output >= 0 && output < kOutputs && m_checked[output];
}

int StripLinkGroups::ShownGroup(int output) const
{
    return output >= 0 && output < kOutputs ? StripGroupOfLinkId(g_linkGroup[output]) : -1;
}

bool StripLinkGroups::IsPending(int output) const
{
    return output >= 0 && output < kOutputs && m_t.pending[output].pending != 0;
}

int StripLinkGroups::LastClick(int output) const
{
    return output >= 0 && output < kOutputs ? m_lastClick[output] : 0;
}

int StripLinkGroups::FindFreeSlot() const
{
    for (int g = 0; g < kStripGroupCount; ++g)
        if (m_t.groupUsed[g] == 0)
            return g;
    return -1;
}

void StripLinkGroups::MarkEdited(int output)
{
    if (output >= 0 && output < kOutputs)
        m_t.outEdited[output] = 1;
}

void StripLinkGroups::Click(int n, LinkClick click)
{
    if (n < 0 || n >= kOutputs)
        return;
    switch (click) {
    case LinkClick::Single:
        m_lastClick[n] = 1;
        break;
    case LinkClick::Double:
        m_lastClick[n] = 2;
        break;
    case LinkClick::Right:
        // A right click only frees an active member.
        if (m_checked[n]) {
            Leave(n, LeaveKind::Leave);
            Finish(n, false);
        }
        return;
    default:
        // Another kind of click counts as the last one did.
        break;
    }
    if (m_checked[n])
        ClickChecked(n);
    else
        ClickUnchecked(n);
}

void StripLinkGroups::ClickUnchecked(int n)
{
    LinkPendingEntry& pending = m_t.pending[n];
    // A double click drops the output from a group it was suspended from and starts a new group,
    // selected and current; with every group in use it stays free.
    if (m_lastClick[n] == 2) {
        if (pending.pending)
            m_t.groupMask[pending.group] &= ~(1 << n);
        Finish(n, StartGroup(n, true));
        return;
    }
    // Suspended and untouched since: back into the same group.
    if (pending.pending && m_t.outEdited[n] == 0) {
        const int source = LowestActiveMember(pending.group);
        if (source >= 0) {
            g_linkGroup[n] = StripGroupLinkId(pending.group);
            Join(n, source);
            Finish(n, true);
            return;
        }
    }
    // Not rejoining, so any old suspension is dropped from that group's mask.
    if (pending.pending)
        m_t.groupMask[pending.group] &= ~(1 << n);
    const int cur = g_curOutput;
    bool joined = true;
    // Join targets in order: the checked current output's group, then the latest starter while a
    // group is still forming, else a new unselected group.
    if (cur >= 0 && cur < kOutputs && m_checked[cur]) {
        g_linkGroup[n] = g_linkGroup[cur];
        Join(n, cur);
    } else if (n != cur && g_linkStarter >= 0 && g_statusFlags[SF_LINK_GROUP_FORMING] == 1) {
        g_linkGroup[n] = g_linkGroup[g_linkStarter];
        Join(n, g_linkStarter);
    } else {
        joined = StartGroup(n, false);
    }
    Finish(n, joined);
}

void StripLinkGroups::ClickChecked(int n)
{
    if (m_lastClick[n] == 2) {
        Leave(n, LeaveKind::Move);
        Finish(n, StartGroup(n, true));
        return;
    }
    Leave(n, LeaveKind::Suspend);
    if (!AnyGroupUsed())
        for (int i = 0; i < kOutputs; ++i)
            m_t.pending[i].pending = 0;
    Finish(n, false);
}

void StripLinkGroups::Join(int n, int source)
{
    const int id = g_linkGroup[n];
    m_host.MuteLinkMembers(source, true);
    m_host.CopyOutputAndSend(source, n);
    m_host.MuteLinkMembers(source, false);
    m_host.RefreshGroupStrips(source, id);
    g_lrLinkActive = 1;
    m_host.RedrawGraph();
    // A source in a grouping of another kind lends its id but no group.
    const int g = StripGroupOfLinkId(id);
    if (g < 0)
        return;
    m_t.groupSize[g] += 1;
    m_t.groupMask[g] |= 1 << n;
    m_t.pending[n] = {0, g};
}

void StripLinkGroups::Leave(int n, LeaveKind kind)
{
    const int g = StripGroupOfLinkId(g_linkGroup[n]);
    g_linkGroup[n] = n;
    // A move keeps the selection because StartGroup reselects right after; otherwise n is
    // deselected, or, when n is current, every other strip is.
    if (kind != LeaveKind::Move) {
        if (n != g_curOutput)
            m_host.SetStripSelected(n, false);
        else
            for (int i = 0; i < kOutputs; ++i)
                if (i != n)
                    m_host.SetStripSelected(i, false);
    }
    m_t.outEdited[n] = 0;
    // Any leave ends the forming state, so a later unchecked click no longer joins g_linkStarter.
    g_statusFlags[SF_LINK_GROUP_FORMING] = 0;
    if (g < 0) {
        m_t.pending[n].pending = 0;
        return;
    }
    m_t.groupSize[g] -= 1;
    // Clamped at zero; an empty group frees its slot for FindFreeSlot.
    if (m_t.groupSize[g] <= 0) {
        m_t.groupSize[g] = 0;
        m_t.groupUsed[g] = 0;
    }
    // A suspended member keeps its mask bit and a pending entry, which is what lets it rejoin;
    // leaving or moving clears the bit.
    if (kind == LeaveKind::Suspend)
        m_t.pending[n] = {1, g};
    else {
        m_t.groupMask[g] &= ~(1 << n);
        m_t.pending[n] = {0, g};
    }
    // The last active member gone: the group ends and lets its suspended members go.
    if (m_t.groupUsed[g] == 0) {
        for (int i = 0; i < kOutputs; ++i)
            if (m_t.groupMask[g] & (1 << i))
                m_t.pending[i].pending = 0;
        m_t.groupMask[g] = 0;
    }
}

bool StripLinkGroups::StartGroup(int n, bool select)
{
    // Example: groups 0 and 1 in use and 2 free gives g = 2, link id StripGroupLinkId(2), and
    // Finish later sends number 3.
    const int g = FindFreeSlot();
    if (g < 0) {
        g_linkGroup[n] = n;
        m_t.pending[n].pending = 0;
        return false;
    }
    g_linkGroup[n] = StripGroupLinkId(g);
    if (select) {
        for (int i = 0; i < kOutputs; ++i)
            m_host.SetStripSelected(i, i == n);
        m_host.MakeCurrentOutput(n);
    }
    // Until some output leaves a group, unchecked clicks on outputs other than the current one
    // join n when the current output is not checked.
    g_statusFlags[SF_LINK_GROUP_FORMING] = 1;
    g_linkStarter = n;
    m_t.groupUsed[g] = 1;
    m_t.groupSize[g] += 1;
    m_t.groupMask[g] |= 1 << n;
    m_t.pending[n] = {0, g};
    return true;
}

void StripLinkGroups::Finish(int n, bool checked)
{
    // The device reads the group number, 0 for none; an id another grouping
    // lent to a join goes out as it is.
    const int id = g_linkGroup[n];
    const int g = StripGroupOfLinkId(id);
    // Example: strip group 4 goes out as 5, the output's own id as 0, and an id lent by another
    // grouping, say 14, as 14, cut to one byte.
    const int number = g >= 0 ? g + 1 : id == n ? 0 : id;
    {
        CommandLock lock(g_csCommand);
        g_curPresetImage[OutputOffset(n) + OUT_LINK_GROUP] = static_cast<uint8_t>(number & 0xFF);
        m_data.GetOut(n).SetLimPending(1);
    }
    m_checked[n] = checked;
}

int StripLinkGroups::LowestActiveMember(int group) const
{
    for (int i = 0; i < kOutputs; ++i)
        if ((m_t.groupMask[group] & (1 << i)) && !m_t.pending[i].pending && m_checked[i])
            return i;
    return -1;
}

bool StripLinkGroups::AnyGroupUsed() const
{
    for (int g = 0; g < kStripGroupCount; ++g)
        if (m_t.groupUsed[g])
            return true;
    return false;
}

std::vector<MaskChange> StripLinkGroups::LeaveJointGroup(const std::array<int, kOutputs>& masks, int index)
{
    std::vector<MaskChange> changes;
    if (index < 0 || index >= kOutputs)
        return changes;
    // Example: masks[2] = 0b1101 gives outputs 0 and 3 the mask 0b1001 and output 2 its own
    // 0b0100.
    const int m = masks[index];
    const int own = 1 << index;
    // Only the bits of outputs 1..8 are visited, whatever other bits the mask holds.
    for (int i = 0; i < kJointDebugOutputs; ++i)
        if (m & (1 << i))
            changes.push_back({i, i == index ? own : m & ~own});
    return changes;
}

std::vector<MaskChange> StripLinkGroups::DissolveJointGroup(const std::array<int, kOutputs>& masks, int index)
{
    std::vector<MaskChange> changes;
    if (index < 0 || index >= kOutputs)
        return changes;
    for (int i = 0; i < kJointDebugOutputs; ++i)
        if (masks[index] & (1 << i))
            changes.push_back({i, 1 << i});
    return changes;
}
