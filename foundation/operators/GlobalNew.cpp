// Plain new and delete of the whole program: new takes memory from the main
// heap (carving every heap on the first call, which may come from a static
// initialiser before main), and delete hands any block back to the pool or
// heap that owns it.
#include "foundation/memory/QZHeap.h"

#include <cstddef>
#include <new>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TAVS_NEW_UNDER_ASAN 1
#endif
#endif
#if !defined(TAVS_NEW_UNDER_ASAN) && defined(__SANITIZE_ADDRESS__)
#define TAVS_NEW_UNDER_ASAN 1
#endif
#ifdef TAVS_NEW_UNDER_ASAN
#include <sanitizer/asan_interface.h>
#endif

namespace
{

// The address sanitizer poisons the cookie a new[] expression keeps in front
// of its elements, and only its own allocator clears that again. The heap
// reuses the block for whatever comes next, which would then trip over the
// old cookie: the block's cookie is cleared as the array goes. An
// over-aligned array keeps its cookie just before the first element, one
// alignment into the block.
inline void* ArrayGone(void* pointer, std::size_t alignment = sizeof(std::size_t))
{
#ifdef TAVS_NEW_UNDER_ASAN
    if (pointer)
        ASAN_UNPOISON_MEMORY_REGION(pointer, alignment < sizeof(std::size_t) ? sizeof(std::size_t) : alignment);
#else
    (void)alignment;
#endif
    return pointer;
}

} // namespace

void* operator new(std::size_t size)
{
    return HeapOperatorNew(MainHeap(), size);
}

void* operator new[](std::size_t size)
{
    return HeapOperatorNew(MainHeap(), size);
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return HeapOperatorNew(MainHeap(), size);
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return HeapOperatorNew(MainHeap(), size);
}

void* operator new(std::size_t size, std::align_val_t alignment)
{
    return HeapOperatorNewAligned(MainHeap(), size, static_cast<std::size_t>(alignment));
}

void* operator new[](std::size_t size, std::align_val_t alignment)
{
    return HeapOperatorNewAligned(MainHeap(), size, static_cast<std::size_t>(alignment));
}

void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return HeapOperatorNewAligned(MainHeap(), size, static_cast<std::size_t>(alignment));
}

void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return HeapOperatorNewAligned(MainHeap(), size, static_cast<std::size_t>(alignment));
}

void operator delete(void* pointer) noexcept
{
    MainHeap()->Free(pointer);
}

void operator delete[](void* pointer) noexcept
{
    MainHeap()->Free(ArrayGone(pointer));
}

void operator delete(void* pointer, std::size_t) noexcept
{
    MainHeap()->Free(pointer);
}

void operator delete[](void* pointer, std::size_t) noexcept
{
    MainHeap()->Free(ArrayGone(pointer));
}

void operator delete(void* pointer, const std::nothrow_t&) noexcept
{
    MainHeap()->Free(pointer);
}

void operator delete[](void* pointer, const std::nothrow_t&) noexcept
{
    MainHeap()->Free(ArrayGone(pointer));
}

void operator delete(void* pointer, std::align_val_t) noexcept
{
    MainHeap()->Free(pointer);
}

void operator delete[](void* pointer, std::align_val_t alignment) noexcept
{
    MainHeap()->Free(ArrayGone(pointer, static_cast<std::size_t>(alignment)));
}

void operator delete(void* pointer, std::size_t, std::align_val_t) noexcept
{
    MainHeap()->Free(pointer);
}

void operator delete[](void* pointer, std::size_t, std::align_val_t alignment) noexcept
{
    MainHeap()->Free(ArrayGone(pointer, static_cast<std::size_t>(alignment)));
}

void operator delete(void* pointer, std::align_val_t, const std::nothrow_t&) noexcept
{
    MainHeap()->Free(pointer);
}

void operator delete[](void* pointer, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    MainHeap()->Free(ArrayGone(pointer, static_cast<std::size_t>(alignment)));
}
