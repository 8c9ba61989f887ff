// The red-black tree shared by the ordered maps: every node also sits on an
// intrusive list kept in key order, so iteration is a list walk and never a
// tree walk.
//
// One static sentinel per node type stands for every missing child. It is
// never written: removal carries the parent of the node that moves up in a
// local rather than in the sentinel, so any number of trees of the same type
// may be changed at once on different threads.
#pragma once

#include "foundation/containers/TLinkedList.h"
#include "platform/os/OS.h"

#include <new>

template <typename Node, typename Ordering>
class TRedBlackTreeCore
{
public:
    using KeyType = decltype(Node::mKey);
    using ValueType = decltype(Node::mValue);

    static constexpr int kBlack = 0;
    static constexpr int kRed = 1;

    static Node m_sentinel;

    TRedBlackTreeCore() { Init(); }
    ~TRedBlackTreeCore() { RemoveAll(); }
    TRedBlackTreeCore(const TRedBlackTreeCore&) = delete;

    TRedBlackTreeCore& operator=(const TRedBlackTreeCore& other)
    {
        if (&other != this)
        {
            RemoveAll();
            SetValues(other, true);
        }
        return *this;
    }

    // Forgets every node without freeing it; for a tree that has none.
    void Init()
    {
        mList.Init();
        mpRoot = Sentinel();
    }

    // Null when the key is present and duplicates are not allowed (the
    // existing value stays), or when no node can be had. A duplicate follows
    // the existing equal keys.
    Node* Insert(KeyType key, ValueType value, bool allowDuplicate)
    {
        if (!allowDuplicate && Find(key))
            return nullptr;
        Node* parent = FindParent(key);
        Node* node = new (std::nothrow) Node;
        if (!node)
            return nullptr;
        node->mpLeft = Sentinel();
        node->mpRight = Sentinel();
        node->mpParent = parent;
        node->mpPrev = nullptr;
        node->mpNext = nullptr;
        node->mColour = kRed;
        node->mKey = key;
        node->mValue = value;
        if (!parent)
        {
            mpRoot = node;
            mList.AddHead(node);
        }
        else if (Ordering::Less(key, parent->mKey))
        {
            parent->mpLeft = node;
            mList.InsertBefore(parent, node);
        }
        else
        {
            parent->mpRight = node;
            mList.InsertAfter(parent, node);
        }
        InsertFixup(node);
        return node;
    }

    // Replaces the value of an existing key, else inserts it.
    Node* SetValue(KeyType key, ValueType value)
    {
        if (Node* node = Find(key))
        {
            node->mValue = value;
            return node;
        }
        return Insert(key, value, false);
    }

    // The value of the key, inserted with value 0 when missing. Running out
    // of memory here halts, as every exhausted heap does.
    ValueType& operator[](KeyType key)
    {
        Node* node = Find(key);
        if (!node)
            node = Insert(key, ValueType{}, false);
        if (!node)
            OSPanic(__FILE__, __LINE__, "ordered tree: no memory for a new node\n");
        return node->mValue;
    }

    Node* Find(KeyType key, ValueType* value = nullptr) const
    {
        Node* node = mpRoot;
        while (node != Sentinel())
        {
            if (Ordering::Equal(key, node->mKey))
            {
                if (value)
                    *value = node->mValue;
                return node;
            }
            node = Ordering::Less(key, node->mKey) ? node->mpLeft : node->mpRight;
        }
        return nullptr;
    }

    // The node with the key, else the last node visited; null when empty.
    Node* FindKeyOrParent(KeyType key) const
    {
        Node* parent = nullptr;
        for (Node* node = mpRoot; node != Sentinel();)
        {
            if (Ordering::Equal(key, node->mKey))
                return node;
            parent = node;
            node = Ordering::Less(key, node->mKey) ? node->mpLeft : node->mpRight;
        }
        return parent;
    }

    // The node under which the key would be inserted; null when empty.
    Node* FindParent(KeyType key) const
    {
        Node* parent = nullptr;
        for (Node* node = mpRoot; node != Sentinel();)
        {
            parent = node;
            node = Ordering::Less(key, node->mKey) ? node->mpLeft : node->mpRight;
        }
        return parent;
    }

    static ValueType GetValue(const Node* it) { return it->mValue; }
    static KeyType GetKey(const Node* it) { return it->mKey; }
    Node* Head() const { return mList.GetHead(); }
    Node* Tail() const { return mList.GetTail(); }
    static Node* Next(const Node* it) { return it->mpNext; }
    static Node* Last(const Node* it) { return it->mpPrev; }
    int GetSize() const { return mList.GetSize(); }
    bool IsEmpty() const { return mList.IsEmpty(); }

    bool Remove(KeyType key)
    {
        Node* node = Find(key);
        if (!node)
            return false;
        Remove(node);
        return true;
    }

    // Every other node keeps its place in memory, so other iterators stay
    // valid.
    void Remove(Node* z)
    {
        Node* const nil = Sentinel();
        mList.Remove(z);

        Node* y = (z->mpLeft == nil || z->mpRight == nil) ? z : Minimum(z->mpRight);
        Node* x = y->mpLeft != nil ? y->mpLeft : y->mpRight;
        Node* xParent = y->mpParent;
        if (x != nil)
            x->mpParent = xParent;
        ReplaceChild(y->mpParent, y, x);
        bool removedBlack = y->mColour == kBlack;

        if (y != z)
        {
            if (xParent == z)
                xParent = y;
            y->mpLeft = z->mpLeft;
            y->mpRight = z->mpRight;
            y->mpParent = z->mpParent;
            y->mColour = z->mColour;
            if (y->mpLeft != nil)
                y->mpLeft->mpParent = y;
            if (y->mpRight != nil)
                y->mpRight->mpParent = y;
            ReplaceChild(z->mpParent, z, y);
        }
        if (removedBlack)
            RemoveFixup(x, xParent);
        delete z;
    }

    void RemoveAll()
    {
        mList.DeleteAll();
        mpRoot = Sentinel();
    }

    // Every node of other in key order: inserted as a duplicate when allowed,
    // else through SetValue.
    void SetValues(const TRedBlackTreeCore& other, bool allowDuplicate)
    {
        if (&other == this)
            return;
        for (Node* it = other.Head(); it; it = Next(it))
        {
            if (allowDuplicate)
                Insert(it->mKey, it->mValue, true);
            else
                SetValue(it->mKey, it->mValue);
        }
    }

protected:
    static Node* Sentinel() { return &m_sentinel; }

private:
    static Node* Minimum(Node* node)
    {
        while (node->mpLeft != Sentinel())
            node = node->mpLeft;
        return node;
    }

    void ReplaceChild(Node* parent, Node* child, Node* replacement)
    {
        if (!parent)
            mpRoot = replacement;
        else if (parent->mpLeft == child)
            parent->mpLeft = replacement;
        else
            parent->mpRight = replacement;
    }

    void RotateLeft(Node* x)
    {
        Node* y = x->mpRight;
        x->mpRight = y->mpLeft;
        if (y->mpLeft != Sentinel())
            y->mpLeft->mpParent = x;
        y->mpParent = x->mpParent;
        ReplaceChild(x->mpParent, x, y);
        y->mpLeft = x;
        x->mpParent = y;
    }

    void RotateRight(Node* x)
    {
        Node* y = x->mpLeft;
        x->mpLeft = y->mpRight;
        if (y->mpRight != Sentinel())
            y->mpRight->mpParent = x;
        y->mpParent = x->mpParent;
        ReplaceChild(x->mpParent, x, y);
        y->mpRight = x;
        x->mpParent = y;
    }

    void InsertFixup(Node* z)
    {
        while (z->mpParent && z->mpParent->mColour == kRed)
        {
            Node* parent = z->mpParent;
            Node* grandparent = parent->mpParent;
            if (parent == grandparent->mpLeft)
            {
                Node* uncle = grandparent->mpRight;
                if (uncle->mColour == kRed)
                {
                    parent->mColour = kBlack;
                    uncle->mColour = kBlack;
                    grandparent->mColour = kRed;
                    z = grandparent;
                    continue;
                }
                if (z == parent->mpRight)
                {
                    z = parent;
                    RotateLeft(z);
                    parent = z->mpParent;
                }
                parent->mColour = kBlack;
                grandparent->mColour = kRed;
                RotateRight(grandparent);
            }
            else
            {
                Node* uncle = grandparent->mpLeft;
                if (uncle->mColour == kRed)
                {
                    parent->mColour = kBlack;
                    uncle->mColour = kBlack;
                    grandparent->mColour = kRed;
                    z = grandparent;
                    continue;
                }
                if (z == parent->mpLeft)
                {
                    z = parent;
                    RotateRight(z);
                    parent = z->mpParent;
                }
                parent->mColour = kBlack;
                grandparent->mColour = kRed;
                RotateLeft(grandparent);
            }
        }
        mpRoot->mColour = kBlack;
    }

    // x may be the sentinel; its parent is passed beside it for that case.
    // While x is short of one black, its sibling is a real node.
    void RemoveFixup(Node* x, Node* xParent)
    {
        while (x != mpRoot && x->mColour == kBlack)
        {
            if (x == xParent->mpLeft)
            {
                Node* w = xParent->mpRight;
                if (w->mColour == kRed)
                {
                    w->mColour = kBlack;
                    xParent->mColour = kRed;
                    RotateLeft(xParent);
                    w = xParent->mpRight;
                }
                if (w->mpLeft->mColour == kBlack && w->mpRight->mColour == kBlack)
                {
                    w->mColour = kRed;
                    x = xParent;
                    xParent = x->mpParent;
                    continue;
                }
                if (w->mpRight->mColour == kBlack)
                {
                    w->mpLeft->mColour = kBlack;
                    w->mColour = kRed;
                    RotateRight(w);
                    w = xParent->mpRight;
                }
                w->mColour = xParent->mColour;
                xParent->mColour = kBlack;
                w->mpRight->mColour = kBlack;
                RotateLeft(xParent);
                x = mpRoot;
            }
            else
            {
                Node* w = xParent->mpLeft;
                if (w->mColour == kRed)
                {
                    w->mColour = kBlack;
                    xParent->mColour = kRed;
                    RotateRight(xParent);
                    w = xParent->mpLeft;
                }
                if (w->mpRight->mColour == kBlack && w->mpLeft->mColour == kBlack)
                {
                    w->mColour = kRed;
                    x = xParent;
                    xParent = x->mpParent;
                    continue;
                }
                if (w->mpLeft->mColour == kBlack)
                {
                    w->mpRight->mColour = kBlack;
                    w->mColour = kRed;
                    RotateLeft(w);
                    w = xParent->mpLeft;
                }
                w->mColour = xParent->mColour;
                xParent->mColour = kBlack;
                w->mpLeft->mColour = kBlack;
                RotateRight(xParent);
                x = mpRoot;
            }
        }
        if (x != Sentinel())
            x->mColour = kBlack;
    }

    TLinkedList<Node, &Node::mpPrev, &Node::mpNext> mList;
    Node* mpRoot;
};

// Both links point at the sentinel itself; black; zero key and value.
template <typename Node, typename Ordering>
constinit Node TRedBlackTreeCore<Node, Ordering>::m_sentinel{
    &m_sentinel, &m_sentinel, nullptr, nullptr, nullptr, TRedBlackTreeCore<Node, Ordering>::kBlack, {}, {}};
