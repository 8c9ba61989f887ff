// Interim heaps over the host allocator, so that the threads and queues can
// name their heap before the carved heaps exist. Replaced by the general
// allocator over the memory arenas.
#include "foundation/QZHeap.h"

#include <cstdlib>
#include <cstring>

// A zero size yields null instead of the host allocator's own choice; the flags are ignored.
void* QZHeap::MallocWrapper(unsigned long size, unsigned int)
{
    return size ? std::malloc(size) : nullptr;
}

void* QZHeap::MallocAlignedWrapper(unsigned long size, unsigned long alignment, unsigned long, unsigned int flags)
{
    if (alignment <= 8)
        return MallocWrapper(size, flags);
    // aligned_alloc is given a size that is a multiple of the alignment: 20 bytes at 16 become 32.
    // The mask works only for powers of two.
    size = (size + alignment - 1) & ~(alignment - 1);
    return size ? std::aligned_alloc(alignment, size) : nullptr;
}

void* QZHeap::CallocWrapper(unsigned long count, unsigned long size, unsigned int)
{
    // Dividing instead of multiplying keeps the overflow test itself from overflowing; size is
    // checked for zero first, so the division is valid.
    if (count == 0 || size == 0 || count > static_cast<unsigned long>(-1) / size)
        return nullptr;
    return std::calloc(count, size);
}

void QZHeap::Free(void* pointer)
{
    std::free(pointer);
}

// Each getter builds its heap on the first call and returns the same object afterwards, so a heap
// can be asked for during static initialization.
#define TAVS_HEAP_GETTER(Type, Getter, Name) \
    Type* Getter()                           \
    {                                        \
        static Type heap(Name);              \
        return &heap;                        \
    }

TAVS_HEAP_GETTER(QZHeap, MainHeap, "MainHeap")
TAVS_HEAP_GETTER(QZHeap, Mem2MainHeap, "Mem2MainHeap")
TAVS_HEAP_GETTER(QZHeap, ResourceHeap, "ResourceHeap")
TAVS_HEAP_GETTER(QZHeap, ModelHeap, "ModelHeap")
TAVS_HEAP_GETTER(QZHeap, TextureHeap, "TextureHeap")
TAVS_HEAP_GETTER(QZHeap, ShaderHeap, "ShaderHeap")
TAVS_HEAP_GETTER(QZHeap, AnimationHeap, "AnimationHeap")
TAVS_HEAP_GETTER(QZHeap, FlashesHeap, "FlashesHeap")
TAVS_HEAP_GETTER(QZHeap, AudioHeap, "AudioHeap")
TAVS_HEAP_GETTER(FPHeap, VurHeap, "VurHeap")
