/*
 * Attaches a reader to a tree record, checking the record's size first because the inline
 * accessors rely on it, and frees the record on detaching if the reader owns it.
 */
#include "simulation/base/tree/BehaviorTree.h"

#include "foundation/memory/QZHeap.h"

// All sixteen bytes must be 0xFF; a single other byte makes the operands explicit.
bool BehaviorParams::IsDefaultParam(const BehaviorNodeParam* operands)
{
    for (int i = 0; i < 16; ++i)
        if (operands->bytes[i] != 0xFF)
            return false;
    return true;
}

ObjectDataBehaviorTree::~ObjectDataBehaviorTree()
{
    ClearTreeData();
}

int ObjectDataBehaviorTree::QueryInterface(unsigned int iid, void** out)
{
    if (!out)
        return 0;
    if (iid == kIID_BehaviorTree)
        *out = this;
    else if (iid == kIID_IConsoleUnknown)
        *out = static_cast<IConsoleUnknown*>(this);
    else
        return 0;
    AddRef();
    return 1;
}

bool ObjectDataBehaviorTree::SetTreeData(std::uint8_t* data, int size, bool owns)
{
    // The old record goes first, so a refused one leaves the reader empty.
    ClearTreeData();
    if (!data || size < kHeaderSize)
        return false;
    int nodes = static_cast<short>(ReadU16BE(data + 2));
    // A 52-byte record has room for (52 - 12) / 20 = 2 nodes, so a header counting 3 is refused.
    if (nodes < 0 || nodes > (size - kHeaderSize) / kNodeSize)
        return false;
    mpTreeData = data;
    mOwnsData = owns;
    return true;
}

void ObjectDataBehaviorTree::ClearTreeData()
{
    if (mOwnsData)
        MainHeap()->Free(mpTreeData);
    mpTreeData = nullptr;
    mOwnsData = false;
}

bool ObjectDataBehaviorTree::GetResourceName(StringBuffer& out) const
{
    out.copy(mResourceName);
    return mResourceName.length() != 0;
}

bool ObjectDataBehaviorTree::SetResourceName(const StringBuffer& name)
{
    mResourceName.copy(name);
    return true;
}

BehaviorFinder::~BehaviorFinder() = default;
