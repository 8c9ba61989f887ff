#include "foundation/memory/QZHeap.h"

#include "foundation/memory/AllocPoolManager.h"
#include "foundation/text/Printf.h"
#include "foundation/thread/ESyncObject.h"

#include <atomic>
#include <cstdarg>
#include <cstddef>
#include <cstring>
#include <thread>

unsigned char QZHeap::s_nNextHeapID = 1;

int QZHeap::s_WarnHeapFullCount = 0;
unsigned long QZHeap::s_WarnHeapFullFirstSize = 0;
double QZHeap::s_WarnHeapFullFirstTime = 0.0;
QZ::Thread::ThreadId QZHeap::s_WarnHeapFullFirstThread = nullptr;
unsigned long QZHeap::s_WarnHeapFullLastSize = 0;
double QZHeap::s_WarnHeapFullLastTime = 0.0;
QZ::Thread::ThreadId QZHeap::s_WarnHeapFullLastThread = nullptr;

namespace
{

// The MEM2 heaps take this much of the arena, times the host factor; the
// console left the rest of the bank to the system.
constexpr unsigned long kMem2HeapSpace = 0x3600000;
// Sizes of the MEM2 heaps other than the resource heap, which takes the rest.
constexpr unsigned long kMem2MainHeapSize = 0xBB8000;
constexpr unsigned long kModelHeapSize = 0x9C4000;
constexpr unsigned long kTextureHeapSize = 0xA8C000;
constexpr unsigned long kShaderHeapSize = 0x28000;
constexpr unsigned long kAnimationHeapSize = 0xFA000;
constexpr unsigned long kVurHeapSize = 0x9E000;
constexpr unsigned long kFlashesHeapSize = 0xC8000;
constexpr unsigned long kAudioHeapSize = 0x271000;
constexpr unsigned long kFixedMem2HeapsSize = 0x2501000;
static_assert(kMem2MainHeapSize + kModelHeapSize + kTextureHeapSize + kShaderHeapSize + kAnimationHeapSize +
                  kVurHeapSize + kFlashesHeapSize + kAudioHeapSize ==
              kFixedMem2HeapsSize);

// ---------------------------------------------------------------------------
// Start-up guard

enum MemoryManagerState : int
{
    kUnset,
    kCarving,
    kCarved,
};

constinit std::atomic<int> gMemoryManagerState{kUnset};
constinit std::atomic<OSThread*> gCarvingThread{nullptr};

// The pool manager once built, so that the hot paths need not pass the
// guard of its function-local static.
constinit std::atomic<AllocPoolManager<ProtectedAllocPool>*> gPools{nullptr};

AllocPoolManager<ProtectedAllocPool>& Pools()
{
    AllocPoolManager<ProtectedAllocPool>* pools = gPools.load(std::memory_order_acquire);
    return pools ? *pools : QZHeap::GetProtectedPoolManager();
}

void CarveHeaps()
{
    OSInit();
    OSInitFastCast();

    auto* mem1Lo = static_cast<char*>(OSGetMEM1ArenaLo());
    auto* mem1Hi = static_cast<char*>(OSGetMEM1ArenaHi());
    auto* mem2Lo = static_cast<char*>(OSGetMEM2ArenaLo());
    auto* mem2Hi = static_cast<char*>(OSGetMEM2ArenaHi());
    auto mem1Size = static_cast<unsigned long>(mem1Hi - mem1Lo);
    auto mem2Size = static_cast<unsigned long>(mem2Hi - mem2Lo);
    // The host arenas are the console's banks times the host factor, and so
    // is the share of MEM2 the heaps may take: the room the factor adds for
    // wider pointers goes to the resource heap, which every MEM2 heap falls
    // back on, while every other heap keeps its size.
    unsigned long mem2Cap = kMem2HeapSpace * OSHostGetArenaScale();
    if (mem2Size > mem2Cap)
        mem2Size = mem2Cap;
    if (mem2Size < kFixedMem2HeapsSize + QZHeap::kPageSize)
        OSPanic(__FILE__, __LINE__, "the MEM2 arena holds %lu bytes; the heaps need at least %lu", mem2Size,
                kFixedMem2HeapsSize + QZHeap::kPageSize);

    // Addresses are host-wide; the low digits are what a reader compares.
    OSReport("   OSGetArenaLo   = 0x%08lX\n", reinterpret_cast<unsigned long>(mem1Lo));
    OSReport("   OSGetArenaHi   = 0x%08lX\n", reinterpret_cast<unsigned long>(mem1Hi));
    OSReport("Memory available from OS MEM1 is %d KB\n", static_cast<int>(mem1Size / 1024));
    OSReport("Memory available from OS MEM2 is %d KB\n", static_cast<int>(mem2Size / 1024));

    struct Carving
    {
        QZHeap* heap;
        unsigned long size;
    };
    const Carving mem2Heaps[] = {
        {Mem2MainHeap(), kMem2MainHeapSize}, {ResourceHeap(), mem2Size - kFixedMem2HeapsSize},
        {ModelHeap(), kModelHeapSize},       {TextureHeap(), kTextureHeapSize},
        {ShaderHeap(), kShaderHeapSize},     {AnimationHeap(), kAnimationHeapSize},
        {VurHeap(), kVurHeapSize},           {FlashesHeap(), kFlashesHeapSize},
        {AudioHeap(), kAudioHeapSize},
    };
    char* place = mem2Lo;
    for (const Carving& carving : mem2Heaps)
    {
        OSReport("Initializing %s:\n", carving.heap->GetName());
        OSReport("   start       = 0x%08lX\n", reinterpret_cast<unsigned long>(place));
        OSReport("   size        = 0%08d\n", static_cast<int>(carving.size));
        carving.heap->Init(place, carving.size);
        place += carving.size;
    }

    QZHeap* main = MainHeap();
    OSReport("Initializing %s:\n", main->GetName());
    OSReport("   start       = 0x%08lX\n", reinterpret_cast<unsigned long>(mem1Lo));
    OSReport("   size        = 0%08d\n", static_cast<int>(mem1Size));
    main->Init(mem1Lo, mem1Size);
    OSSetMEM1ArenaLo(mem1Hi);

    QZHeap::InitializeHeapStatics();
    FPHeap::InitializeHeapStatics();
}

inline void EnsureMemoryManager()
{
    if (gMemoryManagerState.load(std::memory_order_acquire) != kCarved)
        InitMemoryManager();
}

// The system clock lives in the engine, above this library; until the
// engine hands its reading down, the heap-full record times failures by the
// time base, in seconds.
double SysClockSecondsFromTimeBase()
{
    return static_cast<double>(OSGetTime()) / OS_TIMER_CLOCK;
}

} // namespace

bool InitMemoryManager()
{
    int state = kUnset;
    if (gMemoryManagerState.compare_exchange_strong(state, kCarving, std::memory_order_acq_rel))
    {
        gCarvingThread.store(OSGetCurrentThread());
        CarveHeaps();
        gMemoryManagerState.store(kCarved, std::memory_order_release);
        return true;
    }
    // The carving allocates through the heaps, which land here again: let
    // those calls through. Any other thread waits until the heaps exist.
    if (state == kCarving && gCarvingThread.load() != OSGetCurrentThread())
    {
        while (gMemoryManagerState.load(std::memory_order_acquire) != kCarved)
            std::this_thread::yield();
    }
    return true;
}

// ---------------------------------------------------------------------------
// Heaps

QZHeap::QZHeap(const char* name, void* region, unsigned long size, QZHeap* parent, QZHeap* sibling)
    : mpName(name), mpParent(parent), mpSibling(sibling)
{
    Clear();
    SetHeapID(s_nNextHeapID++);
    Init(region, size);
    SetAllocatorName(name);
}

void QZHeap::Init(void* region, unsigned long size)
{
    if (region && size)
        GeneralAllocator::Init(region, size, false, false, nullptr, nullptr);
}

void QZHeap::Clear()
{
    mExtra = 0;
    SetOption(kOptionCoreExtension, 0);
    SetOption(10, 0);
}

AllocPoolManager<ProtectedAllocPool>& QZHeap::GetProtectedPoolManager()
{
    // Never destroyed: blocks are freed through it until the process ends.
    alignas(AllocPoolManager<ProtectedAllocPool>) static unsigned char
        storage[sizeof(AllocPoolManager<ProtectedAllocPool>)];
    static auto* manager = [] {
        auto* built = new (storage) AllocPoolManager<ProtectedAllocPool>;
        gPools.store(built, std::memory_order_release);
        return built;
    }();
    return *manager;
}

void QZHeap::InitializeHeapStatics()
{
    ResourceHeap()->SetOption(kOptionEnableFastBins, 0);
    ModelHeap()->SetOption(kOptionEnableFastBins, 0);
    // The main and MEM2 main heaps have no out-of-memory function; the
    // resource managers install the others' when they start.
    QZHeap* heaps[] = {MainHeap(),   Mem2MainHeap(),  ResourceHeap(), ModelHeap(), TextureHeap(),
                       ShaderHeap(), AnimationHeap(), FlashesHeap(),  AudioHeap()};
    for (QZHeap* heap : heaps)
        heap->SetAssertionFailureFunction(AssertionFailureFunctionDefault, nullptr);
    GetProtectedPoolManager().InitAllocPools(kAllocPoolBlockCounts);
}

void FPHeap::InitializeHeapStatics()
{
    VurHeap()->SetAssertionFailureFunction(AssertionFailureFunctionDefault, nullptr);
}

inline void* QZHeap::MallocStep(unsigned long size, unsigned int flags)
{
    if (void* data = GeneralAllocator::Malloc(size, flags))
        return data;
    return MallocElsewhere(size, flags);
}

void* QZHeap::MallocWrapper(unsigned long size, unsigned int flags)
{
    EnsureMemoryManager();
    if (size == 0)
        return nullptr;
    if (!(flags & kFlagNoPool))
    {
        if (void* block = Pools().AttemptPoolAlloc(size, 8))
            return block;
    }
    return MallocStep(size, flags);
}

void* QZHeap::MallocAlignedWrapper(unsigned long size, unsigned long alignment, unsigned long offset,
                                   unsigned int flags)
{
    EnsureMemoryManager();
    if (alignment == 0 || (alignment & (alignment - 1)))
        alignment = alignment == 0 ? 1 : 1ul << (64 - __builtin_clzl(alignment));
    if (size > static_cast<unsigned long>(-1) - (alignment - 1))
        return nullptr;
    size = (size + alignment - 1) & ~(alignment - 1);
    if (size == 0)
        return nullptr;
    if (alignment <= 8)
        return MallocWrapper(size, flags);
    if (!(flags & kFlagNoPool))
    {
        if (void* block = Pools().AttemptPoolAlloc(size, alignment))
            return block;
    }
    return MallocAligned(size, alignment, offset, flags);
}

void* QZHeap::CallocWrapper(unsigned long count, unsigned long size, unsigned int flags)
{
    EnsureMemoryManager();
    if (size != 0 && count > static_cast<unsigned long>(-1) / size)
        return nullptr;
    unsigned long bytes = count * size;
    if (bytes == 0)
        return nullptr;
    if (!(flags & kFlagNoPool))
    {
        if (void* block = Pools().AttemptPoolAlloc(bytes, 8))
        {
            std::memset(block, 0, bytes);
            return block;
        }
    }
    return Calloc(count, size);
}

void* QZHeap::Malloc(unsigned long size, unsigned int flags)
{
    EnsureMemoryManager();
    return MallocStep(size, flags);
}

void* QZHeap::MallocElsewhere(unsigned long size, unsigned int flags)
{
    if (mpParent)
        return mpParent->Malloc(size, flags);
    if (mpSibling)
        return mpSibling->Malloc(size, flags);
    WarnHeapFull(size);
}

void* QZHeap::MallocAligned(unsigned long size, unsigned long alignment, unsigned long offset, unsigned int flags)
{
    EnsureMemoryManager();
    if (void* data = GeneralAllocator::MallocAligned(size, alignment, offset, flags))
        return data;
    if (mpParent)
        return mpParent->MallocAligned(size, alignment, offset, flags);
    if (mpSibling)
        return mpSibling->MallocAligned(size, alignment, offset, flags);
    WarnHeapFull(size);
}

void* QZHeap::Calloc(unsigned long count, unsigned long size)
{
    EnsureMemoryManager();
    if (size != 0 && count > static_cast<unsigned long>(-1) / size)
        return nullptr;
    if (void* data = GeneralAllocator::Calloc(count, size))
        return data;
    if (mpParent)
        return mpParent->Calloc(count, size);
    if (mpSibling)
        return mpSibling->Calloc(count, size);
    WarnHeapFull(count * size);
}

void QZHeap::Free(void* pointer)
{
    if (!pointer)
        return;
    if (ProtectedAllocPool* pool = Pools().FindPoolForBlock(pointer))
    {
        pool->Free(pointer);
        return;
    }
    // The heap's own blocks first, without the walk through its relatives.
    if (QZHeap* heap = BlockIsInHeap(pointer) ? this : FindHeapForAddress(pointer))
        heap->GeneralAllocator::Free(pointer);
}

QZHeap* QZHeap::FindHeapForAddress(const void* pointer)
{
    if (BlockIsInHeap(pointer))
        return this;
    if (mpParent)
    {
        if (QZHeap* heap = mpParent->FindHeapForAddress(pointer))
            return heap;
    }
    if (mpSibling)
        return mpSibling->FindHeapForAddress(pointer);
    return nullptr;
}

void QZHeap::Compact()
{
    PPMAutoMutex lock(GetMutex());
    if (GetFastBinChunksExist())
        ClearFastBins();
}

void* FPHeap::Malloc(unsigned long size, unsigned int)
{
    if (size == 0)
        return nullptr;
    EnsureMemoryManager();
    if (void* block = Pools().AttemptPoolAlloc(size, 8))
        return block;
    return QZHeap::Malloc(size, 0);
}

void FPHeap::Free(void* pointer)
{
    if (pointer)
        QZHeap::Free(pointer);
}

// ---------------------------------------------------------------------------
// Heap-full report

namespace
{

constexpr int kReportWidth = 58;

// One line of the report, padded with blanks to the report's width.
void ReportLine(const char* format, ...)
{
    char line[160];
    va_list arguments;
    va_start(arguments, format);
    int length = Vsnprintf(line, sizeof(line) - 1, format, arguments);
    va_end(arguments);
    if (length < 0)
        length = 0;
    if (length > static_cast<int>(sizeof(line)) - 2)
        length = static_cast<int>(sizeof(line)) - 2;
    while (length < kReportWidth)
        line[length++] = ' ';
    line[length] = '\0';
    Printf("%s\n", line);
}

void ReportRule()
{
    char rule[kReportWidth + 1];
    std::memset(rule, '=', kReportWidth);
    rule[kReportWidth] = '\0';
    ReportLine("%s", rule);
}

} // namespace

void QZHeap::WarnHeapFull(unsigned long size)
{
    static EMutex warnHeapFullMutex;
    warnHeapFullMutex.Acquire(kWaitForever);
    double now = SysClockSecondsFromTimeBase();
    QZ::Thread::ThreadId thread = QZ::Thread::GetThreadId();
    if (++s_WarnHeapFullCount == 1)
    {
        s_WarnHeapFullFirstSize = size;
        s_WarnHeapFullFirstTime = now;
        s_WarnHeapFullFirstThread = thread;
    }
    s_WarnHeapFullLastSize = size;
    s_WarnHeapFullLastTime = now;
    s_WarnHeapFullLastThread = thread;
    warnHeapFullMutex.Release();

    static const char kTitle[] = "TAVS NGC Heap Full";
    int indent = (kReportWidth - static_cast<int>(sizeof(kTitle) - 1)) / 2;
    ReportRule();
    ReportLine("%*s%s", indent, "", kTitle);
    ReportRule();
    ReportLine("Trying to allocate : %f KB in %s", static_cast<double>(size) / 1024.0, GetName());
    ReportLine("");

    struct Entry
    {
        QZHeap* heap;
        const char* label;
    };
    const Entry entries[] = {
        {MainHeap(), "Main Heap"},       {Mem2MainHeap(), "Mem2 Main Heap"}, {ResourceHeap(), "Ressource Heap"},
        {AudioHeap(), "Audio Heap"},     {ShaderHeap(), "Shader Heap"},      {AnimationHeap(), "Animation Heap"},
        {FlashesHeap(), "Flashes Heap"}, {TextureHeap(), "Texture Heap"},    {ModelHeap(), "Model Heap"},
    };
    for (const Entry& entry : entries)
        ReportLine("Space Left in %s : %f KB", entry.label, entry.heap->GetRuntimeFreeMem() / 1024.0);
    ReportLine("");
    for (const Entry& entry : entries)
        ReportLine("Largest Block Left in %s : %f KB", entry.label,
                   static_cast<double>(entry.heap->GetLargestFreeBlock(false)) / 1024.0);
    ReportRule();

    OSPanic("e_standard_heap", 1179, "QZ_DEBUG_BREAK");
}

// ---------------------------------------------------------------------------
// Getters. Each heap is built in static storage and never destroyed: host
// threads and late static destructors may still free into it while the
// process ends.

namespace
{

// One static block of storage for each heap (the tag tells them apart).
template <typename Type, int Tag>
Type* BuildHeap(const char* name, QZHeap* parent, QZHeap* sibling)
{
    alignas(Type) static unsigned char storage[sizeof(Type)];
    return new (storage) Type(name, nullptr, 0, parent, sibling);
}

} // namespace

QZHeap* ResourceHeap()
{
    static QZHeap* heap = BuildHeap<QZHeap, 0>("ResourceHeap", nullptr, nullptr);
    return heap;
}

QZHeap* ModelHeap()
{
    static QZHeap* heap = BuildHeap<QZHeap, 1>("ModelHeap", ResourceHeap(), nullptr);
    return heap;
}

QZHeap* TextureHeap()
{
    static QZHeap* heap = BuildHeap<QZHeap, 2>("TextureHeap", ModelHeap(), nullptr);
    return heap;
}

QZHeap* FlashesHeap()
{
    static QZHeap* heap = BuildHeap<QZHeap, 3>("FlashesHeap", ResourceHeap(), TextureHeap());
    return heap;
}

QZHeap* AnimationHeap()
{
    static QZHeap* heap = BuildHeap<QZHeap, 4>("AnimationHeap", ResourceHeap(), FlashesHeap());
    return heap;
}

QZHeap* ShaderHeap()
{
    static QZHeap* heap = BuildHeap<QZHeap, 5>("ShaderHeap", ResourceHeap(), AnimationHeap());
    return heap;
}

QZHeap* AudioHeap()
{
    static QZHeap* heap = BuildHeap<QZHeap, 6>("AudioHeap", ResourceHeap(), ShaderHeap());
    return heap;
}

QZHeap* Mem2MainHeap()
{
    static QZHeap* heap = BuildHeap<QZHeap, 7>("Mem2MainHeap", ResourceHeap(), AudioHeap());
    return heap;
}

FPHeap* VurHeap()
{
    static FPHeap* heap = BuildHeap<FPHeap, 8>("VurHeap", FlashesHeap(), nullptr);
    return heap;
}

constinit std::atomic<QZHeap*> heap_detail::gMainHeap{nullptr};

QZHeap* heap_detail::BuildMainHeap()
{
    static QZHeap* heap = [] {
        QZHeap* built = BuildHeap<QZHeap, 9>("MainHeap", Mem2MainHeap(), nullptr);
        gMainHeap.store(built, std::memory_order_release);
        return built;
    }();
    return heap;
}

// ---------------------------------------------------------------------------
// Operator new on a heap

namespace
{
// Plain operator new answers memory aligned to the host's default new
// alignment (16) whatever the size: the compilers take every result of plain
// operator new to be aligned so (they clear a fresh 136-byte object with
// 16-byte aligned moves), and the replaced global operator new also serves
// every C++ library in the process, the graphics driver's code generator
// among them. Heap chunks and the odd-sized pools are only 8-aligned, so
// every size is asked for at 16.
// The host's malloc alignment, not __STDCPP_DEFAULT_NEW_ALIGNMENT__: a build
// that tells its own compiler to assume less (-fnew-alignment) still serves
// libraries compiled to assume this much.
constexpr std::size_t kDefaultNewAlignment = alignof(std::max_align_t);
} // namespace

void* HeapOperatorNew(QZHeap* heap, std::size_t size, unsigned int flags)
{
    if (size == 0)
        size = 1;
    return heap->MallocAlignedWrapper(size, kDefaultNewAlignment, 0, flags);
}

void* HeapOperatorNewAligned(QZHeap* heap, std::size_t size, std::size_t alignment)
{
    if (size == 0)
        size = 1;
    if (alignment <= kDefaultNewAlignment)
        return HeapOperatorNew(heap, size);
    return heap->MallocAlignedWrapper(size, alignment, 0, 0);
}

void* operator new(std::size_t size, QZHeap* heap)
{
    return HeapOperatorNew(heap, size);
}

void* operator new[](std::size_t size, QZHeap* heap)
{
    return HeapOperatorNew(heap, size);
}

void* operator new(std::size_t size, std::align_val_t alignment, QZHeap* heap)
{
    return HeapOperatorNewAligned(heap, size, static_cast<std::size_t>(alignment));
}

void* operator new[](std::size_t size, std::align_val_t alignment, QZHeap* heap)
{
    return HeapOperatorNewAligned(heap, size, static_cast<std::size_t>(alignment));
}

void operator delete(void* pointer, QZHeap* heap) noexcept
{
    heap->Free(pointer);
}

void operator delete[](void* pointer, QZHeap* heap) noexcept
{
    heap->Free(pointer);
}

void operator delete(void* pointer, std::align_val_t, QZHeap* heap) noexcept
{
    heap->Free(pointer);
}

void operator delete[](void* pointer, std::align_val_t, QZHeap* heap) noexcept
{
    heap->Free(pointer);
}

void* operator new[](std::size_t size, const char*, int flags, unsigned int, const char*, int)
{
    return HeapOperatorNew(MainHeap(), size, static_cast<unsigned int>(flags));
}

void* operator new[](std::size_t size, std::size_t alignment, std::size_t offset, const char*, int flags, unsigned int,
                     const char*, int)
{
    return MainHeap()->MallocAlignedWrapper(size, alignment, offset, static_cast<unsigned int>(flags));
}
