#include "JoDeNameNode.h"

std::unique_ptr<CJoDeNameNode> CreateNameNode()
{
    return std::make_unique<CJoDeNameNode>();
}

void AppendNameNode(std::unique_ptr<CJoDeNameNode>& head, std::unique_ptr<CJoDeNameNode> node)
{
    std::unique_ptr<CJoDeNameNode>* tail = &head;
    while (*tail)
        tail = &(*tail)->next;
    *tail = std::move(node);
}

void FreeNameNodes(std::unique_ptr<CJoDeNameNode>& head)
{
    // One at a time, so a long chain never recurses through its destructors.
    while (head)
        head = std::move(head->next);
}
