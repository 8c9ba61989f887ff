// The program's one fixed ring queue: N entries held by value, refused when
// full. Position i lives in slot (head + i) mod N. The head is kept inside
// the ring and the number held beside it, so the ring stays whole however
// many entries pass through; counters that only grew would break it once
// they wrapped at a total that is no multiple of N.
#pragma once

template <class T, unsigned N>
class Queue
{
public:
    static constexpr unsigned kCapacity = N;

    unsigned Count() const { return mCount; }
    bool IsEmpty() const { return mCount == 0; }
    bool IsFull() const { return mCount >= N; }

    // Puts a copy of item at position pos; the entries from pos on move one
    // place back. False when full or when pos lies past the end.
    bool Insert(const T& item, unsigned pos)
    {
        if (IsFull() || pos > mCount)
            return false;
        for (unsigned i = mCount; i > pos; --i)
            Slot(i) = Slot(i - 1);
        Slot(pos) = item;
        ++mCount;
        return true;
    }
    bool Enqueue(const T& item) { return Insert(item, mCount); }
    // Takes n entries out from position pos; those behind move n places
    // forward. False, nothing changed, when they are not all there.
    bool Remove(unsigned pos, unsigned n)
    {
        if (n > mCount || pos > mCount - n)
            return false;
        if (pos == 0)
        {
            for (unsigned i = 0; i < n; ++i)
                Slot(i) = T();
            mHead = (mHead + n) % N;
        }
        else
        {
            for (unsigned i = pos; i + n < mCount; ++i)
                Slot(i) = Slot(i + n);
            for (unsigned i = mCount - n; i < mCount; ++i)
                Slot(i) = T();
        }
        mCount -= n;
        return true;
    }
    // Takes the head into out; false when empty.
    bool Dequeue(T& out)
    {
        if (IsEmpty())
            return false;
        out = Slot(0);
        return Remove(0, 1);
    }
    // The entry at position i, or null past the queued entries: a position
    // that names no entry reads nothing stale.
    T* Peek(unsigned i) { return i < mCount ? &Slot(i) : nullptr; }
    const T* Peek(unsigned i) const { return i < mCount ? &mSlots[(mHead + i) % N] : nullptr; }
    // Copies position i into out; false, out unchanged, past the entries.
    bool Peek(unsigned i, T& out) const
    {
        if (i >= mCount)
            return false;
        out = mSlots[(mHead + i) % N];
        return true;
    }
    void Clear()
    {
        for (T& slot : mSlots)
            slot = T();
        mHead = 0;
        mCount = 0;
    }

protected:
    T& Slot(unsigned i) { return mSlots[(mHead + i) % N]; }

    T mSlots[N] = {};
    unsigned mHead = 0; // always below N
    unsigned mCount = 0;
};
