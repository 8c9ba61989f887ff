// Intrusive doubly linked list: the node type carries its own previous and
// next links, named here by member pointers, so a node sits in a list with no
// wrapper and no allocation per link.
#pragma once

template <typename T, T* T::*PrevLink, T* T::*NextLink>
class TLinkedList
{
public:
    TLinkedList() = default;
    TLinkedList(const TLinkedList&) = delete;
    TLinkedList& operator=(const TLinkedList&) = delete;

    void Init()
    {
        mpHead = nullptr;
        mpTail = nullptr;
    }

    T* GetHead() const { return mpHead; }
    T* GetTail() const { return mpTail; }
    static T* Next(const T* node) { return node->*NextLink; }
    static T* Last(const T* node) { return node->*PrevLink; }
    bool IsEmpty() const { return mpHead == nullptr; }

    int GetSize() const
    {
        int size = 0;
        for (T* node = mpHead; node; node = node->*NextLink)
            ++size;
        return size;
    }

    void AddHead(T* node)
    {
        node->*NextLink = mpHead;
        node->*PrevLink = nullptr;
        if (mpHead)
            mpHead->*PrevLink = node;
        else
            mpTail = node;
        mpHead = node;
    }

    void AddTail(T* node)
    {
        node->*PrevLink = mpTail;
        node->*NextLink = nullptr;
        if (mpTail)
            mpTail->*NextLink = node;
        else
            mpHead = node;
        mpTail = node;
    }

    void InsertBefore(T* position, T* node)
    {
        T* previous = position->*PrevLink;
        if (!previous)
        {
            AddHead(node);
            return;
        }
        node->*PrevLink = previous;
        node->*NextLink = position;
        previous->*NextLink = node;
        position->*PrevLink = node;
    }

    void InsertAfter(T* position, T* node)
    {
        T* next = position->*NextLink;
        if (!next)
        {
            AddTail(node);
            return;
        }
        node->*NextLink = next;
        node->*PrevLink = position;
        next->*PrevLink = node;
        position->*NextLink = node;
    }

    // Unlinks only; the node's memory stays the caller's.
    void Remove(T* node)
    {
        if (node == mpHead)
            mpHead = node->*NextLink;
        else
            (node->*PrevLink)->*NextLink = node->*NextLink;
        if (node == mpTail)
            mpTail = node->*PrevLink;
        else
            (node->*NextLink)->*PrevLink = node->*PrevLink;
    }

    void SetHeadAndTail(T* head, T* tail)
    {
        mpHead = head;
        mpTail = tail;
    }

    // Deletes every node, walking from the tail, for lists that own them.
    void DeleteAll()
    {
        T* node = mpTail;
        while (node)
        {
            T* previous = node->*PrevLink;
            delete node;
            node = previous;
        }
        Init();
    }

private:
    T* mpHead = nullptr;
    T* mpTail = nullptr;
};
