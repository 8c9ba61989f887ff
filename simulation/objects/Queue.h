// A fixed ring of N entries counted by a head and an end that only grow:
// the number queued is end - head and position i lives in slot
// (head + i) mod N. Entries are held by value.
#pragma once

template <class T, unsigned N> class Queue
{
public:
    static constexpr unsigned kCapacity = N;

    unsigned Count() const { return mEnd - mHead; }
    bool IsEmpty() const { return mEnd == mHead; }
    bool IsFull() const { return Count() >= N; }

    // False when the ring is full.
    bool Push(const T& item)
    {
        if (IsFull())
            return false;
        mSlots[mEnd % N] = item;
        ++mEnd;
        return true;
    }
    // Takes the entry at the head into out; false when empty.
    bool Pop(T& out)
    {
        if (IsEmpty())
            return false;
        out = mSlots[mHead % N];
        mSlots[mHead % N] = T();
        ++mHead;
        return true;
    }
    // The entry at position i, or null past the queued entries: a position
    // that names no entry reads nothing stale.
    T* Peek(unsigned i) { return i < Count() ? &mSlots[(mHead + i) % N] : nullptr; }
    const T* Peek(unsigned i) const { return i < Count() ? &mSlots[(mHead + i) % N] : nullptr; }
    // Copies position i into out; false, out unchanged, past the entries.
    bool Peek(unsigned i, T& out) const
    {
        if (i >= Count())
            return false;
        out = mSlots[(mHead + i) % N];
        return true;
    }
    void Clear()
    {
        for (T& slot : mSlots)
            slot = T();
        mHead = mEnd = 0;
    }

private:
    T mSlots[N] = {};
    unsigned mHead = 0;
    unsigned mEnd = 0;
};
