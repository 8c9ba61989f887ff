/*
 * Places display lists in memory, frees them, and carries validation down through referenced
 * lists. Allocation tries the engine's fixed-block pool before the model heap, and deletion asks
 * the pool whether it owns the address, so the two operators have to change together.
 */
#include "render/context/EDL.h"

#include "engine/console/ENgcEngine.h"
#include "engine/core/EGraphics.h"
#include "foundation/memory/FastAllocPool.h"
#include "foundation/memory/QZHeap.h"

#include <cstddef>

// A list larger than a block would still allocate, but operator new would then send it to the heap
// every time.
static_assert(sizeof(EDL) <= ENgcEngine::kDLPoolBlockSize, "a display list must fit a block of the list pool");
static_assert(sizeof(ENgcDL) <= ENgcEngine::kDLPoolBlockSize, "a display list must fit a block of the list pool");

EDL::EDL(int blockSize) : mPayload(blockSize), mBlocks(blockSize) {}

EDL::~EDL() = default;

// Being noexcept, a null return makes the new expression yield null without running the
// constructor.
void* EDL::operator new(std::size_t size) noexcept
{
    ProtectedAllocPool* pool = ENgcEngine::GetDLProtectedPool();
    if (pool && size <= pool->GetBlockSize())
    {
        if (void* block = pool->Alloc())
            return block;
    }
    return ModelHeap()->MallocAlignedWrapper(size, alignof(std::max_align_t), 0, 0);
}

void EDL::operator delete(void* p)
{
    if (!p)
        return;
    ProtectedAllocPool* pool = ENgcEngine::GetDLProtectedPool();
    if (pool && pool->BlockIsInPool(p))
        pool->Free(p);
    else
        ModelHeap()->Free(p);
}

void EDL::AddDisplayListReference(EDL* list)
{
    mLists.AddTail(list);
    mTextures.AddTail(nullptr);
}

void EDL::Validate()
{
    // The console texture has nothing to check; the called lists may.
    for (ENodeListNode* it = mLists.Head(); it; it = ENodeList::Next(it))
    {
        if (EDL* list = TNodeList<EDL*>::GetData(it))
            list->Validate();
    }
}

void DeallocateDisplayList(EDL* list, bool wait)
{
    if (wait)
        _pGfx->Flush();
    _pGfx->Destroy(list);
}
