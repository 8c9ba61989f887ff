/*
 * Creates and destroys handles: a node and, for sizes above 0, a separate data block, both taken
 * from the heap that the node remembers so that HFree can give them back.
 */
#include "simulation/base/MemoryHandle.h"

#include "foundation/QZHeap.h"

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
            // Placement new built the node, so its destructor is called by hand before the memory
            // goes back.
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
    // Copied out first, because the node that holds the pointer is destroyed before its memory is
    // freed.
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
