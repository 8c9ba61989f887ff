/*
 * Keeps the directory as a vector of lists by type, each with its own vector of nodes, and answers
 * lookups by scanning from the front, so the first match wins. Lookups by id, name or index also
 * leave the caller's conversion callback on the type's list. Nodes live inside the vectors, so a
 * pointer handed out may go stale once nodes or lists are added or removed. DoStream saves and
 * loads the whole directory through one path, with the buffer deciding the direction.
 */
#include "simulation/base/chunk/IFFResMap.h"

#include "simulation/base/save/ReconBuffer.h"

#include <algorithm>

// A null callback leaves the kept one in place, so a lookup that passes none does not undo an
// earlier one.
void IFFResMap::KeepCallback(IFFResList* list, ResConvertCallback callback)
{
    if (list && callback)
        list->callback = callback;
}

IFFResList* IFFResMap::GetResList(unsigned int type, bool create)
{
    for (IFFResList& list : mLists)
        if (list.type == type)
            return &list;
    if (!create)
        return nullptr;
    // Appending can move the other lists in memory, so a list pointer fetched earlier must be
    // fetched again.
    mLists.emplace_back();
    mLists.back().type = type;
    return &mLists.back();
}

IFFResNode* IFFResMap::MakeNewNode(unsigned int type)
{
    IFFResList* list = GetResList(type, true);
    list->nodes.emplace_back();
    return &list->nodes.back();
}

IFFResNode* IFFResMap::GetNode(unsigned int type, short id, ResConvertCallback callback)
{
    return GetNodeWithLanguage(type, id, 0, callback);
}

IFFResNode* IFFResMap::GetNodeWithLanguage(unsigned int type, short id, char language, ResConvertCallback callback)
{
    IFFResList* list = GetResList(type, false);
    if (!list)
        return nullptr;
    // Kept before the search, so the callback stays on the list even when no node matches.
    KeepCallback(list, callback);
    if (language != 0)
        for (IFFResNode& node : list->nodes)
            if (static_cast<short>(node.id) == id && ::GetLanguage(node.flags) == language)
                return &node;
    // Reached for language 0, or when no node carries the tag. With id 5 stored untagged and
    // tagged 2, asking for language 2 gives the tagged node and asking for 3 gives the untagged
    // one.
    for (IFFResNode& node : list->nodes)
        if (static_cast<short>(node.id) == id && ::GetLanguage(node.flags) == 0)
            return &node;
    return nullptr;
}

IFFResNode* IFFResMap::GetNode(unsigned int type, const StringBuffer& name, ResConvertCallback callback)
{
    IFFResList* list = GetResList(type, false);
    if (!list)
        return nullptr;
    KeepCallback(list, callback);
    for (IFFResNode& node : list->nodes)
        if (::GetLanguage(node.flags) == 0 && node.name.compareNoCase(name) == 0)
            return &node;
    return nullptr;
}

IFFResNode* IFFResMap::GetIndNode(unsigned int type, short index, ResConvertCallback callback)
{
    IFFResList* list = GetResList(type, false);
    if (!list)
        return nullptr;
    KeepCallback(list, callback);
    // Index 1 is the first node. Tagged nodes count here too, unlike in the lookup by name.
    if (index < 1 || static_cast<std::size_t>(index) > list->nodes.size())
        return nullptr;
    return &list->nodes[static_cast<std::size_t>(index - 1)];
}

IFFResNode* IFFResMap::GetNode(const Memory::HandleNode* handle, unsigned int* type)
{
    if (type)
        *type = 0;
    // Nodes that are not loaded hold a null handle, so a null argument would otherwise match the
    // first of them.
    if (!handle)
        return nullptr;
    for (IFFResList& list : mLists)
    {
        for (IFFResNode& node : list.nodes)
        {
            if (node.handle == handle)
            {
                if (type)
                    *type = list.type;
                return &node;
            }
        }
    }
    return nullptr;
}

void IFFResMap::RemoveNode(const IFFResNode* node)
{
    for (auto list = mLists.begin(); list != mLists.end(); ++list)
    {
        for (auto at = list->nodes.begin(); at != list->nodes.end(); ++at)
        {
            // Matched by address, not by content, so the pointer must come from this map and still
            // be current; null matches nothing.
            if (&*at != node)
                continue;
            list->nodes.erase(at);
            if (list->nodes.empty())
                mLists.erase(list);
            // The erase has invalidated the iterators of both loops, so the walk cannot go on.
            return;
        }
    }
}

void IFFResMap::RemoveAllNodesOfType(unsigned int type)
{
    std::erase_if(mLists, [type](const IFFResList& list) { return list.type == type; });
}

// Handles are not freed and the fragment size is kept; FreeAllHandles has to run first if the
// handles are to go too, since their pointers are lost here.
void IFFResMap::RemoveAllNodes()
{
    mLists.clear();
}

void IFFResMap::FreeAllHandles()
{
    for (IFFResList& list : mLists)
    {
        for (IFFResNode& node : list.nodes)
        {
            Memory::HFree(node.handle);
            // Cleared so that a second call, or a lookup by handle, does not meet the freed
            // pointer.
            node.handle = nullptr;
        }
    }
}

unsigned int IFFResMap::GetIndexedType(short index) const
{
    if (index < 1 || static_cast<std::size_t>(index) > mLists.size())
        return 0;
    return mLists[static_cast<std::size_t>(index - 1)].type;
}

short IFFResMap::CountNodes(unsigned int type) const
{
    for (const IFFResList& list : mLists)
        if (list.type == type)
            return static_cast<short>(list.nodes.size());
    return 0;
}

// With floor 100, ids 12 and 140 give 140, while a missing type or only lower ids give 100 back.
short IFFResMap::GetHighestID(unsigned int type, short floor) const
{
    short highest = floor;
    for (const IFFResList& list : mLists)
        if (list.type == type)
            for (const IFFResNode& node : list.nodes)
                highest = std::max(highest, static_cast<short>(node.id));
    return highest;
}

void IFFResMap::UpdateOffset(int offset, int delta)
{
    if (delta < 0)
        return;
    for (IFFResList& list : mLists)
    {
        for (IFFResNode& node : list.nodes)
        {
            if (node.offset == offset)
            {
                // A block at 1000 moved down by 200 is found under 1000 and becomes 800. Only the
                // first node with the offset changes.
                node.offset = offset - delta;
                return;
            }
        }
    }
}

void IFFResMap::DoStream(ReconBuffer* buffer, int)
{
    buffer->Recon32(&mFragSize, 1);
    int listCount = static_cast<int>(mLists.size());
    buffer->Recon32(&listCount, 1);
    if (buffer->IsReading())
    {
        // Each list takes at least its type and count.
        if (!buffer->CheckCount(listCount) || !buffer->CheckCount(listCount * 2))
            return;
        // Replaces whatever the map held, without freeing handles. The count has passed CheckCount
        // by now, so a damaged stream does not choose the allocation freely.
        mLists.assign(static_cast<std::size_t>(listCount), IFFResList());
    }
    for (IFFResList& list : mLists)
    {
        buffer->Recon32(&list.type, 1);
        int nodeCount = static_cast<int>(list.nodes.size());
        buffer->Recon32(&nodeCount, 1);
        if (buffer->IsReading())
        {
            if (!buffer->CheckCount(nodeCount))
                return;
            list.nodes.assign(static_cast<std::size_t>(nodeCount), IFFResNode());
        }
        for (IFFResNode& node : list.nodes)
        {
            // The node keeps its id in an int while the stream holds 16 bits, so the value passes
            // through a short and is put back only when reading.
            short id = static_cast<short>(node.id);
            buffer->Recon32(&node.offset, 1);
            buffer->Recon16(&id, 1);
            buffer->Recon16(&node.storedFlags, 1);
            buffer->ReconString(node.name);
            // Leaves the map partly filled, and nothing is returned, so a caller that reads has to
            // ask the buffer whether it failed.
            if (buffer->Failed())
                return;
            if (buffer->IsReading())
            {
                node.id = id;
                node.flags = node.storedFlags;
                node.handle = nullptr;
            }
        }
    }
}
