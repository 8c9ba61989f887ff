// A chained hash table from unsigned keys to one-word values. Every node also
// sits on an intrusive list in insertion order, which iteration walks. Key and
// value slots are pointer-sized here; the hash is the key modulo the bucket
// count, as it always was.
#pragma once

#include "foundation/containers/TLinkedList.h"

#include <cstdint>

struct EHashTableNode
{
    EHashTableNode* mpPrev; // insertion order
    EHashTableNode* mpNext;
    EHashTableNode* mpChainNext; // same bucket
    std::uintptr_t mKey;
    std::uintptr_t mValue;
};

class EHashTable
{
public:
    using HTIteratorPtrType = EHashTableNode;
    using Key = std::uintptr_t;
    using Value = std::uintptr_t;

    // A table whose bucket array cannot be had (or a count below 1) has no
    // buckets: inserts then fail and lookups find nothing.
    explicit EHashTable(int buckets);
    ~EHashTable();
    EHashTable(const EHashTable&) = delete;
    EHashTable& operator=(const EHashTable&) = delete;

    bool InitTable(int buckets);
    Key Hash(Key key) const { return key % static_cast<Key>(mBucketCount); }

    // Null when the key is present and duplicates are not allowed, or when
    // no node can be had.
    EHashTableNode* Insert(Key key, Value value, bool allowDuplicate);
    // Front of its bucket chain, end of the list.
    EHashTableNode* InsertNew(Key key, Value value);
    // The most recently inserted node of the key.
    EHashTableNode* Find(Key key, Value* value = nullptr) const;
    // The next older node with the same key.
    EHashTableNode* FindNext(const EHashTableNode* it, Value* value = nullptr) const;
    void Remove(EHashTableNode* it);
    void RemoveAll();

    EHashTableNode* Head() const { return mList.GetHead(); }
    static EHashTableNode* Next(const EHashTableNode* it) { return it->mpNext; }
    static Key GetKey(const EHashTableNode* it) { return it->mKey; }
    static Value GetValue(const EHashTableNode* it) { return it->mValue; }
    int GetSize() const { return mList.GetSize(); }
    int GetBucketCount() const { return mBucketCount; }

    // Relinks every node, in list order, at the front of its new bucket.
    // Answers false, keeping the old buckets, when the array cannot be had.
    bool SetTableSize(int buckets);
    // One bucket for up to 2 nodes, else one fewer than the smallest power
    // of two not below the count: 3 for 3-4 nodes, 7 for 5-8, 15 for 9-16.
    bool AutoSizeTable();

private:
    TLinkedList<EHashTableNode, &EHashTableNode::mpPrev, &EHashTableNode::mpNext> mList;
    EHashTableNode** mppBuckets = nullptr;
    int mBucketCount = 0;
};
