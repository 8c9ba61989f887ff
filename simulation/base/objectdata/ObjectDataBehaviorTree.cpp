/*
 * Fills behaviour-tree readers from two sources: a tree set, where the tree is a view into the
 * set's bytes, and a chunk of a chunk file, where the tree is a private copy. For the set form, a
 * load finds the file's set, owns or borrows a reference to it, and then picks one tree in it by
 * id. The held set and the file part of mDataID belong together, because a later load compares
 * that part to decide whether the set can be reused. The chunk form can also build a new chunk
 * from its tree and hand it to a file.
 */
#include "simulation/base/objectdata/ObjectDataBehaviorTree.h"

#include "engine/formats/data/EROrvikTreeSet.h"
#include "foundation/memory/QZHeap.h"
#include "simulation/base/chunk/iResFile.h"
#include "simulation/base/objectdata/ObjectDataIFF.h"
#include "simulation/base/objectdata/ObjectDataPool.h"

#include <cstring>

namespace
{
ObjectDataPool<sizeof(ResourceBehaviorTree), ResourceBehaviorTree::kPoolBlocks> s_treePool("ResBehavTree");
}

void* ResourceBehaviorTree::operator new(std::size_t size)
{
    return s_treePool.Alloc(size);
}

void ResourceBehaviorTree::operator delete(void* block)
{
    s_treePool.Free(block);
}

int ResourceBehaviorTree::GetPoolUsedBlocks()
{
    return s_treePool.GetUsedBlocks();
}

ResourceBehaviorTree::~ResourceBehaviorTree()
{
    // The tree points into the set: forget it before the set can go.
    ClearTreeData();
    DropSet();
}

void ResourceBehaviorTree::DropSet()
{
    // A reference is given back when this reader took it with AddRef. A set borrowed from the
    // namespace record is just forgotten, since releasing it would take away a reference the
    // reader does not own.
    if (mpSet && mOwnsSet)
        _orviktreesetman.DelRef(mpSet, kDelRefDefault);
    mpSet = nullptr;
    mOwnsSet = false;
}

bool ResourceBehaviorTree::TakeTree(int treeId)
{
    // Clearing first means a failed search leaves the reader without a tree but still holding its
    // set, ready for the next load of the same file.
    ClearTreeData();
    const EROrvikTreeSet::TreeRecord* record = mpSet ? mpSet->GetTreeRecord(treeId) : nullptr;
    if (!record || !record->code)
        return false;
    // The set is only read; SetTreeData refuses a record shorter than its
    // nodes.
    return SetTreeData(const_cast<std::uint8_t*>(record->code), static_cast<int>(record->codeSize), false);
}

bool ResourceBehaviorTree::LoadFromDataID(const ObjectDataID& id)
{
    // With the set of file 7 held, a request for another tree of file 7 searches it at once. If
    // the tree is not there, the code below drops the set, fetches it again and searches a second
    // time before it reports failure.
    if (mpSet && id.id == mDataID.id)
    {
        mDataID = id;
        if (TakeTree(id.subId))
            return true;
    }
    ClearTreeData();
    DropSet();
    mDataID = id;
    const ResFile record = FindObjectFileRecord(id.id);
    if (!record)
        return false;
    mpSet = static_cast<EROrvikTreeSet*>(_orviktreesetman.AddRef(record.GetTreeSetID()));
    if (!mpSet)
        return false;
    mOwnsSet = true;
    return TakeTree(id.subId);
}

bool ResourceBehaviorTree::LoadFromIndex(unsigned int fileId, int index)
{
    if (mpSet && fileId == mDataID.id)
    {
        const int treeId = mpSet->GetTreeIDByIndex(index);
        mDataID = ObjectDataID{fileId, static_cast<std::uint16_t>(treeId)};
        if (treeId != 0 && TakeTree(treeId))
            return true;
    }
    ClearTreeData();
    DropSet();
    // The sub id stays 0 until the set has turned the index into a tree id, so a load that fails
    // before that names the file but no tree.
    mDataID = ObjectDataID{fileId, 0};
    const ResFile record = FindObjectFileRecord(fileId);
    if (!record)
        return false;
    mpSet = static_cast<EROrvikTreeSet*>(_orviktreesetman.AddRef(record.GetTreeSetID()));
    if (!mpSet)
        return false;
    mOwnsSet = true;
    const int treeId = mpSet->GetTreeIDByIndex(index);
    mDataID.subId = static_cast<std::uint16_t>(treeId);
    return treeId != 0 && TakeTree(treeId);
}

bool ResourceBehaviorTree::GetFromDataID(const ObjectDataID& id)
{
    ClearTreeData();
    DropSet();
    mDataID = id;
    ObjectDataFolder* folder = GetObjectDataFolder();
    NamespaceSelector* selector = folder ? folder->GetNamespaceSelector(id.id) : nullptr;
    if (!selector)
        return false;
    // The first request for a file stores its set in the namespace record; later ones find it
    // there and skip the lookup of the file's record.
    EROrvikTreeSet* set = selector->GetTreeSetResource();
    if (!set)
    {
        const ResFile record = FindObjectFileRecord(id.id);
        if (!record)
            return false;
        set = static_cast<EROrvikTreeSet*>(_orviktreesetman.GetRef(record.GetTreeSetID()));
        selector->SetTreeSetResource(set);
    }
    mpSet = set;
    mOwnsSet = false;
    return TakeTree(id.subId);
}

bool IFFBehaviorTree::Take(iResFile* file, Memory::HandleNode* handle)
{
    ClearTreeData();
    if (!handle || !handle->data || handle->size < kHeaderSize)
        return false;
    // A copy of our own: saving the tree back under the id it came from
    // replaces, and so frees, the chunk it was read from.
    const auto size = static_cast<unsigned long>(handle->size);
    auto* copy = static_cast<std::uint8_t*>(MainHeap()->MallocWrapper(size, 0));
    if (!copy)
        return false;
    std::memcpy(copy, handle->data, size);
    if (!SetTreeData(copy, handle->size, true))
    {
        // SetTreeData takes over the copy when it succeeds, so a refused copy is still ours to
        // free.
        MainHeap()->Free(copy);
        return false;
    }
    file->GetName(handle, mResourceName);
    short id = 0;
    file->GetID(handle, &id);
    mTreeID = static_cast<unsigned short>(id);
    return true;
}

bool IFFBehaviorTree::LoadFromDataID(const ObjectDataID& id)
{
    mDataID = id;
    iResFile* file = FindObjectFile(id.id);
    return file && Take(file, file->GetByID(kResourceType, static_cast<short>(id.subId), nullptr));
}

bool IFFBehaviorTree::LoadFromIndex(unsigned int fileId, int index)
{
    iResFile* file = FindObjectFile(fileId);
    // The chunk file takes a 16-bit index, so values outside that range are refused before the
    // cast; 32768 would otherwise turn into -32768.
    if (!file || index < -32768 || index > 32767)
        return false;
    if (!Take(file, file->GetByIndex(kResourceType, static_cast<short>(index), nullptr)))
        return false;
    mDataID = ObjectDataID{fileId, mTreeID};
    return true;
}

bool IFFBehaviorTree::SaveDataByID(const ObjectDataID& id)
{
    iResFile* file = FindObjectFile(id.id);
    if (!file || !HasTreeData())
        return false;
    const int nodes = GetNumNodes();
    Memory::HandleNode* handle = Memory::HAlloc_nodbg(MainHeap(), kHeaderSize + kNodeSize * nodes);
    if (!handle)
        return false;
    auto* block = static_cast<std::uint8_t*>(handle->data);
    // The header fields lie at fixed offsets, the wider ones big-endian: version at 0, node count
    // at 2, four single bytes from 4, tree version at 8. The nodes follow as raw bytes, without
    // conversion.
    WriteU16BE(block, static_cast<std::uint16_t>(GetStructVersion()));
    WriteU16BE(block + 2, static_cast<std::uint16_t>(nodes));
    block[4] = GetType();
    block[5] = static_cast<std::uint8_t>(GetNumParams());
    block[6] = static_cast<std::uint8_t>(GetNumLocals());
    block[7] = 0;
    WriteU32BE(block + 8, GetTreeVersion());
    for (int i = 0; i < nodes; ++i)
        std::memcpy(block + kHeaderSize + kNodeSize * i, GetNode(static_cast<unsigned int>(i)), kNodeSize);
    return AddAndWrite(file, handle, kResourceType, static_cast<short>(id.subId), mResourceName);
}
