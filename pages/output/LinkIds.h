// The link-group ids the outputs carry in g_linkGroup. Outputs with equal ids
// are edited together, so every kind of grouping draws its ids from its own
// range: an output in no group holds its own index (0..11), a strip link
// group g (0..11) holds kStripGroupIdBase + g + 1, and a joint-debug group
// holds kMaskIdBase + its member mask. No id of one kind equals an id of
// another, so a group never takes in an ungrouped output by accident.
#pragma once

constexpr int kStripGroupCount = 12;
constexpr int kStripGroupIdBase = 0x100;
constexpr int kMaskIdBase = 0x1000;

constexpr int StripGroupLinkId(int group) { return kStripGroupIdBase + group + 1; }
// The strip group 0..11 an id stands for; -1 for any other id.
constexpr int StripGroupOfLinkId(int id)
{
    return id > kStripGroupIdBase && id <= kStripGroupIdBase + kStripGroupCount ? id - kStripGroupIdBase - 1 : -1;
}
// The id of output's joint-debug group: its own index while it is alone.
constexpr int MaskLinkId(int output, int mask)
{
    return mask == 0 || mask == (1 << output) ? output : kMaskIdBase + mask;
}
