/*
 * Forwards allocation and release to VurHeap's heap, with null ignored on release.
 */
#include "ui/core/base/TavsVurHeap.h"

#include "foundation/memory/QZHeap.h"

void* TavsVurMalloc(unsigned int size)
{
    return VurHeap()->Malloc(size, 0);
}

void TavsVurFreeFunc(void* memory)
{
    if (memory)
        VurHeap()->Free(memory);
}
