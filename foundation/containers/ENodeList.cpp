/*
 * Lets callers store plain values in an intrusive list. Each insert allocates its node first and
 * links it only on success, and removal unlinks a node before deleting it. MoveContents hands over
 * a whole chain without allocating or copying.
 */
#include "foundation/containers/ENodeList.h"

#include <new>

ENodeListNode* ENodeList::NewNode(Value value)
{
    ENodeListNode* node = new (std::nothrow) ENodeListNode;
    if (node)
        *node = ENodeListNode{value, nullptr, nullptr};
    return node;
}

ENodeListNode* ENodeList::AddHead(Value value)
{
    ENodeListNode* node = NewNode(value);
    if (node)
        mList.AddHead(node);
    return node;
}

ENodeListNode* ENodeList::AddTail(Value value)
{
    ENodeListNode* node = NewNode(value);
    if (node)
        mList.AddTail(node);
    return node;
}

ENodeListNode* ENodeList::InsertBefore(ENodeListNode* it, Value value)
{
    ENodeListNode* node = NewNode(value);
    if (node)
        mList.InsertBefore(it, node);
    return node;
}

ENodeListNode* ENodeList::InsertAfter(ENodeListNode* it, Value value)
{
    ENodeListNode* node = NewNode(value);
    if (node)
        mList.InsertAfter(it, node);
    return node;
}

bool ENodeList::AddTail(const ENodeList& other)
{
    // Appending a list to itself would never reach the end: stop at the tail
    // it had on entry.
    ENodeListNode* last = other.Tail();
    for (ENodeListNode* it = other.Head(); it; it = Next(it))
    {
        if (!AddTail(it->mValue))
            return false;
        // Appending 1, 2 to itself stops at the original 2 and gives 1, 2, 1, 2.
        if (it == last)
            break;
    }
    return true;
}

void ENodeList::Remove(ENodeListNode* it)
{
    // The node must belong to this list; nothing here checks it.
    mList.Remove(it);
    delete it;
}

void ENodeList::RemoveAll()
{
    mList.DeleteAll();
}

ENodeListNode* ENodeList::Search(Value value) const
{
    for (ENodeListNode* it = Head(); it; it = Next(it))
    {
        if (it->mValue == value)
            return it;
    }
    return nullptr;
}

void ENodeList::MoveContents(ENodeList& other)
{
    // Moving a list onto itself would delete its own nodes below.
    if (&other == this)
        return;
    RemoveAll();
    mList.SetHeadAndTail(other.Head(), other.Tail());
    // Makes other forget the nodes; otherwise both lists would delete them.
    other.mList.Init();
}
