/*
 * Keeps a byte block and its bookkeeping node as two separate allocations from one heap. The node
 * records that heap, so resizing and freeing need nothing but the handle.
 */
#include "simulation/base/chunk/MemoryHandle.h"

#include "foundation/memory/QZHeap.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace Memory
{

HandleNode* HAlloc_nodbg(QZHeap* heap, int size)
{
    if (!heap || size < 0)
        return nullptr;
    void* memory = heap->MallocWrapper(sizeof(HandleNode), 0);
    if (!memory)
        return nullptr;
    auto* node = new (memory) HandleNode;
    node->heap = heap;
    if (size > 0)
    {
        node->data = heap->MallocWrapper(static_cast<unsigned long>(size), 0);
        if (!node->data)
        {
            // Placement new built the node, so it is destroyed by hand before its memory goes back
            // to the heap.
            node->~HandleNode();
            heap->Free(memory);
            return nullptr;
        }
        node->ownsBlock = true;
    }
    node->size = size;
    return node;
}

void HFree(HandleNode* handle)
{
    if (!handle)
        return;
    // Copied out first, because the heap is still needed after the node's destructor has run.
    QZHeap* heap = handle->heap;
    if (handle->ownsBlock && handle->data)
        heap->Free(handle->data);
    handle->~HandleNode();
    heap->Free(handle);
}

int HGetSize(const HandleNode* handle)
{
    return handle ? handle->size : 0;
}

} // namespace Memory

namespace Memory
{

int HSetSize_nodbg(HandleNode* handle, unsigned int size)
{
    // The size is stored as a signed int, so anything above its maximum is refused.
    if (!handle || !handle->heap || size > 0x7FFFFFFFu)
        return -1;
    void* block = nullptr;
    if (size > 0)
    {
        block = handle->heap->MallocWrapper(size, 0);
        if (!block)
            return -1;
        unsigned keep = std::min(size, static_cast<unsigned>(handle->size > 0 ? handle->size : 0));
        if (keep && handle->data)
            std::memcpy(block, handle->data, keep);
    }
    // Freed only after the copy; a block the handle does not own is left alone.
    if (handle->ownsBlock && handle->data)
        handle->heap->Free(handle->data);
    handle->data = block;
    handle->size = static_cast<int>(size);
    handle->ownsBlock = block != nullptr;
    return 0;
}

} // namespace Memory
