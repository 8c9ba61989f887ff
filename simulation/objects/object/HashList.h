// A hash list of intrusive chains: an item's bucket is its key modulo the
// bucket count, and each bucket is a singly linked chain through the item's
// link (its mpNext). Lookups by key move a hit to the front of its chain, so
// kinds asked for often are found first; iteration walks buckets in order,
// each chain from its front.
#pragma once

#include <cstddef>

template <typename T, typename Key, int kBuckets>
class HashList
{
public:
    struct iterator
    {
        int bucket = kBuckets;
        T* item = nullptr;
        bool operator==(const iterator& o) const { return bucket == o.bucket && item == o.item; }
    };

    HashList() = default;
    HashList(const HashList&) = delete;
    HashList& operator=(const HashList&) = delete;

    static int BucketOf(Key key) { return static_cast<int>(static_cast<unsigned int>(key) % kBuckets); }

    void addNode(T* item)
    {
        T*& head = mHeads[BucketOf(item->hash())];
        item->mpNext = head;
        head = item;
    }

    // Moves a hit to the front of its chain.
    T* findItem(Key key)
    {
        T*& head = mHeads[BucketOf(key)];
        T* previous = nullptr;
        for (T* item = head; item; previous = item, item = item->mpNext)
        {
            if (!item->compare(key))
                continue;
            if (previous)
            {
                previous->mpNext = item->mpNext;
                item->mpNext = head;
                head = item;
            }
            return item;
        }
        return nullptr;
    }

    // The same walk without reordering.
    iterator find(Key key) const
    {
        const int bucket = BucketOf(key);
        for (T* item = mHeads[bucket]; item; item = item->mpNext)
        {
            if (item->compare(key))
                return iterator{bucket, item};
        }
        return end();
    }

    // The position of that very item (not just of its key); end when absent.
    iterator locate(const T* wanted) const
    {
        const int bucket = BucketOf(wanted->hash());
        for (T* item = mHeads[bucket]; item; item = item->mpNext)
        {
            if (item == wanted)
                return iterator{bucket, item};
        }
        return end();
    }

    // False when the item is in no chain of its bucket.
    bool removeNode(T* item)
    {
        for (T** link = &mHeads[BucketOf(item->hash())]; *link; link = &(*link)->mpNext)
        {
            if (*link == item)
            {
                *link = item->mpNext;
                item->mpNext = nullptr;
                return true;
            }
        }
        return false;
    }

    int getSize(int bucket) const
    {
        int count = 0;
        for (T* item = mHeads[bucket]; item; item = item->mpNext)
            ++count;
        return count;
    }
    int size() const
    {
        int count = 0;
        for (int bucket = 0; bucket < kBuckets; ++bucket)
            count += getSize(bucket);
        return count;
    }
    // Forgets every chain; the items are not freed.
    void clear()
    {
        for (T*& head : mHeads)
            head = nullptr;
    }
    void resetHash() { clear(); }

    iterator begin() const { return FirstFrom(0); }
    iterator end() const { return iterator{}; }
    iterator next(const iterator& at) const
    {
        if (at.item && at.item->mpNext)
            return iterator{at.bucket, at.item->mpNext};
        return FirstFrom(at.bucket + 1);
    }

private:
    iterator FirstFrom(int bucket) const
    {
        for (; bucket < kBuckets; ++bucket)
        {
            if (mHeads[bucket])
                return iterator{bucket, mHeads[bucket]};
        }
        return end();
    }

    T* mHeads[kBuckets] = {};
};
