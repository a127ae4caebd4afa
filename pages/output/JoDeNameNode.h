// A node of the joint-debug dialog's list of channel names. The dialog keeps
// the list's head; nothing adds to it.
#pragma once

#include <QString>

#include <memory>

struct CJoDeNameNode {
    QString name;
    std::unique_ptr<CJoDeNameNode> next;
};

// A node with an empty name and no next.
std::unique_ptr<CJoDeNameNode> CreateNameNode();
// node goes behind the last node of the chain that head starts.
void AppendNameNode(std::unique_ptr<CJoDeNameNode>& head, std::unique_ptr<CJoDeNameNode> node);
// Frees the chain that head starts, node by node; head is empty afterwards.
void FreeNameNodes(std::unique_ptr<CJoDeNameNode>& head);
