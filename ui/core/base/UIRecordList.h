// The record pool every UI table is built on: all records allocated at
// construction, a doubly linked used list and a singly walked free list.
// Nothing is allocated after construction, so a table is full when its free
// list is empty. A record type has `prev` and `next` pointers to its own
// type and a `Clear()` that resets its payload.
#pragma once

#include <cstring>
#include <memory>

// Names in the tables match by the same pointer or the same text.
inline bool SameUIName(const char* a, const char* b)
{
    return a == b || (a && b && std::strcmp(a, b) == 0);
}

template <class Record>
class UIRecordList
{
public:
    explicit UIRecordList(int count) : mCount(count), mRecords(std::make_unique<Record[]>(count))
    {
        // The free list keeps the records in array order.
        for (int i = 0; i < count; ++i)
        {
            mRecords[i].prev = i > 0 ? &mRecords[i - 1] : nullptr;
            mRecords[i].next = i + 1 < count ? &mRecords[i + 1] : nullptr;
        }
        mFree = count > 0 ? &mRecords[0] : nullptr;
    }
    UIRecordList(const UIRecordList&) = delete;
    UIRecordList& operator=(const UIRecordList&) = delete;

    Record* Head() const { return mHead; }
    Record* Tail() const { return mTail; }
    bool IsFull() const { return mFree == nullptr; }
    int Capacity() const { return mCount; }
    int UsedCount() const
    {
        int n = 0;
        for (const Record* r = mHead; r; r = r->next)
            ++n;
        return n;
    }

    // The first free record, taken off the free list but not yet linked
    // into the used list; null when the table is full.
    Record* Take()
    {
        Record* record = mFree;
        if (!record)
            return nullptr;
        mFree = record->next;
        if (mFree)
            mFree->prev = nullptr;
        record->prev = record->next = nullptr;
        return record;
    }

    void Append(Record* record) { InsertBefore(record, nullptr); }

    // Links a taken record in front of `before` (at the tail for null).
    void InsertBefore(Record* record, Record* before)
    {
        record->next = before;
        record->prev = before ? before->prev : mTail;
        if (record->prev)
            record->prev->next = record;
        else
            mHead = record;
        if (before)
            before->prev = record;
        else
            mTail = record;
    }

    void MoveToFront(Record* record)
    {
        if (record == mHead)
            return;
        Unlink(record);
        InsertBefore(record, mHead);
    }

    // Unlinks a used record, clears it and puts it at the front of the free
    // list.
    void Release(Record* record)
    {
        Unlink(record);
        record->Clear();
        record->prev = nullptr;
        record->next = mFree;
        if (mFree)
            mFree->prev = record;
        mFree = record;
    }

private:
    void Unlink(Record* record)
    {
        if (record->prev)
            record->prev->next = record->next;
        else
            mHead = record->next;
        if (record->next)
            record->next->prev = record->prev;
        else
            mTail = record->prev;
        record->prev = record->next = nullptr;
    }

    int mCount;
    std::unique_ptr<Record[]> mRecords;
    Record* mHead = nullptr;
    Record* mTail = nullptr;
    Record* mFree = nullptr;
};
