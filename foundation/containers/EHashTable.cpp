/*
 * Keeps each node in two structures at once: a singly linked bucket chain for lookup and a doubly
 * linked list in insertion order. An insert puts the node at the front of its chain and the end of
 * the list, and a resize drops the chains and rebuilds them from the list. Both leave newer nodes
 * ahead of older ones in a chain, so Find followed by FindNext visits equal keys from newest to
 * oldest.
 */
#include "foundation/containers/EHashTable.h"

#include "foundation/memory/QZHeap.h"

#include <new>

namespace
{

// The array has to start zeroed, since every chain walk stops at a null pointer.
EHashTableNode** NewBuckets(int count)
{
    // An array of node pointers, so sizeof of a pointer is meant.
    return static_cast<EHashTableNode**>(MainHeap()->CallocWrapper(
        static_cast<unsigned long>(count), sizeof(EHashTableNode*), 0)); // NOLINT(bugprone-sizeof-expression)
}

} // namespace

EHashTable::EHashTable(int buckets)
{
    InitTable(buckets);
}

EHashTable::~EHashTable()
{
    RemoveAll();
    if (mppBuckets)
        MainHeap()->Free(mppBuckets);
}

bool EHashTable::InitTable(int buckets)
{
    // On a table that already has buckets this is a resize, and the nodes stay.
    if (mppBuckets)
        return SetTableSize(buckets);
    if (buckets < 1)
        return false;
    mppBuckets = NewBuckets(buckets);
    if (!mppBuckets)
        return false;
    mBucketCount = buckets;
    return true;
}

EHashTableNode* EHashTable::Insert(Key key, Value value, bool allowDuplicate)
{
    // Without buckets the count is 0, and hashing would divide by zero.
    if (!mppBuckets)
        return nullptr;
    if (!allowDuplicate && Find(key))
        return nullptr;
    return InsertNew(key, value);
}

EHashTableNode* EHashTable::InsertNew(Key key, Value value)
{
    if (!mppBuckets)
        return nullptr;
    auto* node = new (std::nothrow) EHashTableNode;
    if (!node)
        return nullptr;
    // A reference to the slot, so the node can take the old head as its chain successor before
    // replacing it.
    EHashTableNode*& bucket = mppBuckets[Hash(key)];
    *node = EHashTableNode{nullptr, nullptr, bucket, key, value};
    bucket = node;
    mList.AddTail(node);
    return node;
}

EHashTableNode* EHashTable::Find(Key key, Value* value) const
{
    if (!mppBuckets)
        return nullptr;
    for (EHashTableNode* node = mppBuckets[Hash(key)]; node; node = node->mpChainNext)
    {
        if (node->mKey == key)
        {
            if (value)
                *value = node->mValue;
            return node;
        }
    }
    return nullptr;
}

EHashTableNode* EHashTable::FindNext(const EHashTableNode* it, Value* value) const
{
    for (EHashTableNode* node = it->mpChainNext; node; node = node->mpChainNext)
    {
        // A chain mixes keys that share a bucket: with 7 buckets, 3 and 10 both land in bucket 3.
        if (node->mKey == it->mKey)
        {
            if (value)
                *value = node->mValue;
            return node;
        }
    }
    return nullptr;
}

void EHashTable::Remove(EHashTableNode* it)
{
    if (!mppBuckets || !it)
        return;
    // A node not found in its chain is not this table's: leave it alone.
    for (EHashTableNode** link = &mppBuckets[Hash(it->mKey)]; *link; link = &(*link)->mpChainNext)
    {
        // The link is the pointer that leads to the node, so a chain's first node and a later one
        // unlink the same way.
        if (*link == it)
        {
            *link = it->mpChainNext;
            mList.Remove(it);
            delete it;
            return;
        }
    }
}

void EHashTable::RemoveAll()
{
    mList.DeleteAll();
    // The slots would otherwise still point at the removed nodes. The array itself stays for new
    // inserts.
    for (int i = 0; i < mBucketCount; ++i)
        mppBuckets[i] = nullptr;
}

bool EHashTable::SetTableSize(int buckets)
{
    if (buckets < 1)
        return false;
    if (buckets == mBucketCount)
        return true;
    EHashTableNode** fresh = NewBuckets(buckets);
    if (!fresh)
        return false;
    if (mppBuckets)
        MainHeap()->Free(mppBuckets);
    mppBuckets = fresh;
    // Must be set before the loop, because Hash divides by it.
    mBucketCount = buckets;
    for (EHashTableNode* node = mList.GetHead(); node; node = node->mpNext)
    {
        EHashTableNode*& bucket = mppBuckets[Hash(node->mKey)];
        node->mpChainNext = bucket;
        bucket = node;
    }
    return true;
}

bool EHashTable::AutoSizeTable()
{
    int count = GetSize();
    int power = 1;
    while (power < count)
        power <<= 1;
    // 9 nodes raise power to 16 and ask for 15 buckets; an empty table leaves it at 1, where
    // subtracting would ask for none.
    return SetTableSize(power == 1 ? 1 : power - 1);
}
