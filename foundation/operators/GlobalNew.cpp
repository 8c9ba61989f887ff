// Plain new and delete of the whole program: new takes memory from the main
// heap (carving every heap on the first call, which may come from a static
// initialiser before main), and delete hands any block back to the pool or
// heap that owns it.
#include "foundation/memory/QZHeap.h"

#include <cstddef>
#include <new>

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
    MainHeap()->Free(pointer);
}

void operator delete(void* pointer, std::size_t) noexcept
{
    MainHeap()->Free(pointer);
}

void operator delete[](void* pointer, std::size_t) noexcept
{
    MainHeap()->Free(pointer);
}

void operator delete(void* pointer, const std::nothrow_t&) noexcept
{
    MainHeap()->Free(pointer);
}

void operator delete[](void* pointer, const std::nothrow_t&) noexcept
{
    MainHeap()->Free(pointer);
}

void operator delete(void* pointer, std::align_val_t) noexcept
{
    MainHeap()->Free(pointer);
}

void operator delete[](void* pointer, std::align_val_t) noexcept
{
    MainHeap()->Free(pointer);
}

void operator delete(void* pointer, std::size_t, std::align_val_t) noexcept
{
    MainHeap()->Free(pointer);
}

void operator delete[](void* pointer, std::size_t, std::align_val_t) noexcept
{
    MainHeap()->Free(pointer);
}

void operator delete(void* pointer, std::align_val_t, const std::nothrow_t&) noexcept
{
    MainHeap()->Free(pointer);
}

void operator delete[](void* pointer, std::align_val_t, const std::nothrow_t&) noexcept
{
    MainHeap()->Free(pointer);
}
