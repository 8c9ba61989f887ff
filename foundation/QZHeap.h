// Named heaps. Every allocation of the program names the heap it comes from;
// plain new uses the main heap.
#pragma once

#include <cstddef>

class QZHeap
{
public:
    explicit QZHeap(const char* name) : mpName(name) {}
    QZHeap(const QZHeap&) = delete;
    QZHeap& operator=(const QZHeap&) = delete;

    // Flag bit that keeps a request out of the block pools.
    static constexpr unsigned int kFlagNoPool = 16;

    void* MallocWrapper(unsigned long size, unsigned int flags);
    void* MallocAlignedWrapper(unsigned long size, unsigned long alignment, unsigned long offset, unsigned int flags);
    void* CallocWrapper(unsigned long count, unsigned long size, unsigned int flags);
    void Free(void* pointer);
    const char* GetName() const { return mpName; }

private:
    const char* mpName;
};

class FPHeap : public QZHeap
{
public:
    using QZHeap::QZHeap;
};

QZHeap* MainHeap();
QZHeap* Mem2MainHeap();
QZHeap* ResourceHeap();
QZHeap* ModelHeap();
QZHeap* TextureHeap();
QZHeap* ShaderHeap();
QZHeap* AnimationHeap();
QZHeap* FlashesHeap();
QZHeap* AudioHeap();
FPHeap* VurHeap();
