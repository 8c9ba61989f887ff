// Named heaps. Every allocation of the program names the heap it comes from;
// plain new uses the main heap. The ten heaps are carved from the two memory
// arenas by the first allocation of the run, and the block pools sit in
// front of them for requests of up to 128 bytes.
//
// A heap that cannot meet a request, even after its out-of-memory function
// has made room, passes it to its parent heap (or, without one, its sibling);
// a request nothing can meet ends in the heap-full report, which halts. So
// no caller ever sees a null from an exhausted heap; only a request of 0
// bytes (or a count × size that overflows) gives null.
#pragma once

#include "foundation/memory/GeneralAllocator.h"
#include "foundation/thread/QZThread.h"

#include <atomic>
#include <cstddef>
#include <new>

template <typename Pool>
class AllocPoolManager;
class ProtectedAllocPool;

class QZHeap : public QZ::Allocator::GeneralAllocator
{
public:
    // Flag bit that keeps a request out of the block pools.
    static constexpr unsigned int kFlagNoPool = 16;

    // Built with no memory; `Init` gives it its region.
    explicit QZHeap(const char* name, void* region = nullptr, unsigned long size = 0, QZHeap* parent = nullptr,
                    QZHeap* sibling = nullptr);
    QZHeap(const QZHeap&) = delete;
    QZHeap& operator=(const QZHeap&) = delete;

    // The region becomes one core block that is never released or trimmed.
    void Init(void* region, unsigned long size);
    void Clear();

    // Pools first (unless kFlagNoPool), then the heap step.
    void* MallocWrapper(unsigned long size, unsigned int flags);
    // The size is rounded up to a multiple of the alignment first; the offset
    // applies only to blocks that come from the heap rather than a pool.
    void* MallocAlignedWrapper(unsigned long size, unsigned long alignment, unsigned long offset, unsigned int flags);
    void* CallocWrapper(unsigned long count, unsigned long size, unsigned int flags);

    // The heap step: this heap's allocator, then the parent or sibling, then
    // the heap-full report.
    void* Malloc(unsigned long size, unsigned int flags);
    void* MallocAligned(unsigned long size, unsigned long alignment, unsigned long offset, unsigned int flags);
    void* Calloc(unsigned long count, unsigned long size);

    // Returns a block to the pool or heap that owns it: this heap, its
    // parents and siblings and theirs. Null and unknown addresses are ignored.
    void Free(void* pointer);

    // Merges the chunks waiting in the fast bins.
    void Compact();

    QZHeap* FindHeapForAddress(const void* pointer);
    bool BlockIsInHeap(const void* pointer) const { return FindCoreBlockForAddress(pointer) != nullptr; }
    const char* GetName() const { return mpName; }
    QZHeap* GetParent() const { return mpParent; }
    QZHeap* GetSibling() const { return mpSibling; }

    // Prints the heap-full report and halts.
    [[noreturn]] void WarnHeapFull(unsigned long size);

    static void InitializeHeapStatics();
    static AllocPoolManager<ProtectedAllocPool>& GetProtectedPoolManager();

    // Shared by heaps and pools: each takes the next id.
    static unsigned char s_nNextHeapID;

    static int s_WarnHeapFullCount;
    static unsigned long s_WarnHeapFullFirstSize;
    static double s_WarnHeapFullFirstTime;
    static QZ::Thread::ThreadId s_WarnHeapFullFirstThread;
    static unsigned long s_WarnHeapFullLastSize;
    static double s_WarnHeapFullLastTime;
    static QZ::Thread::ThreadId s_WarnHeapFullLastThread;

private:
    // The heap step once the memory manager is known to be set up, and its
    // part after this heap's own allocator has failed.
    void* MallocStep(unsigned long size, unsigned int flags);
    void* MallocElsewhere(unsigned long size, unsigned int flags);

    const char* mpName;
    QZHeap* mpParent;
    QZHeap* mpSibling;
    unsigned int mExtra = 0;
};

// The heap of the UI player: always tries the pools first.
class FPHeap : public QZHeap
{
public:
    using QZHeap::QZHeap;

    void* Malloc(unsigned long size, unsigned int flags);
    void Free(void* pointer);
    void Init(void* region, unsigned long size) { QZHeap::Init(region, size); }

    static void InitializeHeapStatics();
};

// Each builds its heap (and the heaps it falls back on) on first call. The
// out-of-memory functions of the resource heaps belong to the resource
// managers, which install them with SetMallocFailureFunction.
namespace heap_detail
{
// The main heap once built: plain new and delete ask for it every time.
extern std::atomic<QZHeap*> gMainHeap;
QZHeap* BuildMainHeap();
} // namespace heap_detail

inline QZHeap* MainHeap()
{
    QZHeap* heap = heap_detail::gMainHeap.load(std::memory_order_acquire);
    return heap ? heap : heap_detail::BuildMainHeap();
}

QZHeap* Mem2MainHeap();
QZHeap* ResourceHeap();
QZHeap* ModelHeap();
QZHeap* TextureHeap();
QZHeap* ShaderHeap();
QZHeap* AnimationHeap();
QZHeap* FlashesHeap();
QZHeap* AudioHeap();
FPHeap* VurHeap();

// Carves the heaps from the arenas and sets up the pools, once; later calls
// (and calls made by the carving itself) return at once. Every heap entry
// point calls it, so the first allocation of the run does the carving, even
// from a static initialiser before main. Returns true.
bool InitMemoryManager();

// Memory for operator new on a heap, aligned to 16
// (__STDCPP_DEFAULT_NEW_ALIGNMENT__) whatever the size: the compilers take
// every result of plain operator new to be aligned so, while heap chunks and
// the odd-sized pools are only 8-aligned. Never null: 0 bytes are served as
// 1, and an exhausted heap halts.
void* HeapOperatorNew(QZHeap* heap, std::size_t size, unsigned int flags = 0);
void* HeapOperatorNewAligned(QZHeap* heap, std::size_t size, std::size_t alignment);

void* operator new(std::size_t size, QZHeap* heap);
void* operator new[](std::size_t size, QZHeap* heap);
void* operator new(std::size_t size, std::align_val_t alignment, QZHeap* heap);
void* operator new[](std::size_t size, std::align_val_t alignment, QZHeap* heap);
// Called only when a constructor run by the matching new throws.
void operator delete(void* pointer, QZHeap* heap) noexcept;
void operator delete[](void* pointer, QZHeap* heap) noexcept;
void operator delete(void* pointer, std::align_val_t alignment, QZHeap* heap) noexcept;
void operator delete[](void* pointer, std::align_val_t alignment, QZHeap* heap) noexcept;

// The container allocator's forms, on the main heap; name, debug flags, file
// and line are not used.
void* operator new[](std::size_t size, const char* name, int flags, unsigned int debugFlags, const char* file,
                     int line);
void* operator new[](std::size_t size, std::size_t alignment, std::size_t offset, const char* name, int flags,
                     unsigned int debugFlags, const char* file, int line);
