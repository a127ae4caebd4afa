// The strip link groups' tables. The application object owns them; the link
// logic reads and writes them through these pointers, each to twelve entries.
// Window thread only.
#pragma once

// An output clicked out of its link group, waiting to join the group.
struct LinkPendingEntry {
    int pending;
    int group;
};

struct LinkGroupTables {
    int* outEdited;              // 1 once output n was edited since it left a group
    int* groupUsed;              // 1 while group g has an active member
    int* groupSize;              // active members of group g
    int* groupMask;              // bit n: output n is an active or suspended member of group g
    LinkPendingEntry* pending;   // per output
};
