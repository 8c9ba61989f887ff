// A list of one-word values (integers or pointers), one allocated node per
// value, and its typed form. The value slot is pointer-sized so that it holds
// a host pointer whole.
#pragma once

#include "foundation/containers/TLinkedList.h"

#include <cstdint>
#include <type_traits>

struct ENodeListNode
{
    std::uintptr_t mValue;
    ENodeListNode* mpPrev;
    ENodeListNode* mpNext;
};

class ENodeList
{
public:
    using NLIteratorPtrType = ENodeListNode;
    using Value = std::uintptr_t;

    ENodeList() = default;
    ~ENodeList() { RemoveAll(); }
    ENodeList(const ENodeList&) = delete;
    ENodeList& operator=(const ENodeList&) = delete;

    ENodeListNode* Head() const { return mList.GetHead(); }
    ENodeListNode* Tail() const { return mList.GetTail(); }
    static ENodeListNode* Next(const ENodeListNode* it) { return it->mpNext; }
    static ENodeListNode* Last(const ENodeListNode* it) { return it->mpPrev; }
    static bool IsValid(const ENodeListNode* it) { return it != nullptr; }
    bool IsEmpty() const { return mList.IsEmpty(); }
    int GetSize() const { return mList.GetSize(); }

    // Each answers the new node, or null when it cannot be allocated (the
    // list is then unchanged).
    ENodeListNode* AddHead(Value value);
    ENodeListNode* AddTail(Value value);
    ENodeListNode* InsertBefore(ENodeListNode* it, Value value);
    ENodeListNode* InsertAfter(ENodeListNode* it, Value value);
    // Appends a copy of every value of other, in order. Answers false when a
    // node could not be had; the values copied so far stay.
    bool AddTail(const ENodeList& other);

    void Remove(ENodeListNode* it);
    void RemoveAll();
    ENodeListNode* Search(Value value) const;
    // Empties this list and takes over other's nodes; other is left empty.
    void MoveContents(ENodeList& other);

protected:
    static ENodeListNode* NewNode(Value value);

    TLinkedList<ENodeListNode, &ENodeListNode::mpPrev, &ENodeListNode::mpNext> mList;
};

// Values of type T, usually pointers, kept in the word slots. When the list
// owns the objects its values point to, DeleteAll and SafeDeleteAll release
// them; otherwise those only empty the list.
template <typename T>
class TNodeList : public ENodeList
{
    static_assert(sizeof(T) <= sizeof(Value) && (std::is_pointer_v<T> || std::is_integral_v<T>),
                  "TNodeList holds pointers or integers");

public:
    explicit TNodeList(bool ownsObjects = false) : mOwnsObjects(ownsObjects) {}

    ENodeListNode* AddHead(T value) { return ENodeList::AddHead(ToSlot(value)); }
    ENodeListNode* AddTail(T value) { return ENodeList::AddTail(ToSlot(value)); }
    ENodeListNode* InsertBefore(ENodeListNode* it, T value) { return ENodeList::InsertBefore(it, ToSlot(value)); }
    ENodeListNode* InsertAfter(ENodeListNode* it, T value) { return ENodeList::InsertAfter(it, ToSlot(value)); }
    static T GetData(const ENodeListNode* it) { return FromSlot(it->mValue); }
    ENodeListNode* Search(T value) const { return ENodeList::Search(ToSlot(value)); }
    void Remove(ENodeListNode* it) { ENodeList::Remove(it); }
    void MoveContents(TNodeList& other) { ENodeList::MoveContents(other); }
    bool OwnsObjects() const { return mOwnsObjects; }

    void DeleteAll()
    {
        if (mOwnsObjects)
        {
            for (ENodeListNode* it = Tail(); it; it = Last(it))
                delete GetData(it);
        }
        RemoveAll();
    }

    void SafeDeleteAll()
    {
        if (mOwnsObjects)
        {
            for (ENodeListNode* it = Tail(); it; it = Last(it))
            {
                if (T object = GetData(it))
                    object->SafeDelete();
            }
        }
        RemoveAll();
    }

private:
    static Value ToSlot(T value)
    {
        if constexpr (std::is_pointer_v<T>)
            return reinterpret_cast<Value>(value);
        else
            return static_cast<Value>(value);
    }
    static T FromSlot(Value slot)
    {
        if constexpr (std::is_pointer_v<T>)
            return reinterpret_cast<T>(slot);
        else
            return static_cast<T>(slot);
    }

    bool mOwnsObjects;
};
