// Palette builders: pixels are classified into a colour-space tree, the tree
// is pruned by least weight until its leaves fit the palette, each leaf's mean
// becomes an entry, and any pixel is then mapped to its nearest entry by
// walking the tree. Work happens in a luminance-chrominance space with the
// chrominance weighted down, so entries go to brightness differences first.
// ERTQuantize reads red, green and blue; ERTQuantize4D alpha as well.
#pragma once

#include "foundation/math/EMat4.h"

#include <cstddef>
#include <cstdint>
#include <new>

class IRTQuantize
{
public:
    virtual ~IRTQuantize() = default;
    // False when the node pool cannot be had (or holds no tree), or for a
    // maximum of 0 colours. Releases what an earlier Init took.
    virtual bool Init(unsigned int maxColours, unsigned int memoryBytes, void* (*alloc)(unsigned int),
                      void (*free)(void*), bool useYuv) = 0;
    // Red, green, blue (and alpha for the 4-D form) bytes.
    virtual void AddPixel(const unsigned char* pixel) = 0;
    virtual void Compute() = 0;
    virtual int GetPaletteSize() = 0;
    virtual void GetPaletteEntry(int index, unsigned char* out) = 0;
    virtual int GetClosestColor(const unsigned char* pixel) = 0;
    virtual void Deallocate() = 0;
};

// The main heap, 16-byte aligned; the pair used unless both are given.
void* ERTQuantizeDefaultAlloc(unsigned int bytes);
void ERTQuantizeDefaultFree(void* pointer);

struct ERTQNode
{
    float centre[3];
    float sum[3];
    std::uint32_t error;
    std::uint32_t count;
    std::uint16_t parent; // the next free node while the node is free
    std::uint16_t child[8];
    std::uint8_t childMask;
    std::uint8_t level;
    std::uint8_t paletteIndex;
    std::uint8_t childNumber;
};
static_assert(sizeof(ERTQNode) == 56);

struct ERTQ4Node
{
    float sum[4];
    std::uint32_t error;
    std::uint32_t count;
    std::uint16_t parent;
    std::uint16_t child[16];
    std::uint16_t childMask;
    // Fixed point, value × 256.
    std::uint16_t centre[4];
    std::uint8_t level;
    std::uint8_t paletteIndex;
    std::uint8_t childNumber;
};
static_assert(sizeof(ERTQ4Node) == 72);

// The tree and cache common to both forms; Node is one of the two above and
// D its number of components.
template <typename Node, int D>
class TRTQuantize : public IRTQuantize
{
public:
    static constexpr int kCacheSize = 511;
    static constexpr int kMaxColours = 256;
    static constexpr int kMaxDepth = 10;
    static constexpr int kChildren = 1 << D;
    static constexpr std::uint32_t kNoAnswer = 0xFFFFFFFFu;

    TRTQuantize() = default;
    ~TRTQuantize() override { Deallocate(); }
    TRTQuantize(const TRTQuantize&) = delete;
    TRTQuantize& operator=(const TRTQuantize&) = delete;

    // Objects live in the main heap, 16-byte aligned.
    static void* operator new(std::size_t size);
    static void* operator new(std::size_t size, const std::nothrow_t&) noexcept;
    static void operator delete(void* pointer);

    bool Init(unsigned int maxColours, unsigned int memoryBytes, void* (*alloc)(unsigned int), void (*free)(void*),
              bool useYuv) override;
    void AddPixel(const unsigned char* pixel) override;
    void Compute() override;
    int GetPaletteSize() override { return mState == 2 ? mColours : 0; }
    void GetPaletteEntry(int index, unsigned char* out) override;
    int GetClosestColor(const unsigned char* pixel) override;
    void Deallocate() override;

    int GetFullPaletteSize() const { return mMaxColours; }
    int GetState() const { return mState; }
    int GetNodesInUse() const { return mNodesInUse; }
    int GetNodeCount() const { return mNodeCount; }
    int GetDepth() const { return mDepth; }
    // Tests: whether the cache slot of this pixel's key holds a memoised
    // answer for it.
    bool IsCached(const unsigned char* pixel) const;
    static std::uint32_t Key(const unsigned char* pixel);

private:
    struct Vec
    {
        float c[D];
    };
    struct CacheSlot
    {
        std::uint32_t key;
        std::uint32_t count; // the palette index once computed
    };

    Vec ToSpace(const unsigned char* pixel) const;
    Vec ToSpace(std::uint32_t key) const;
    void FromSpace(const Vec& v, unsigned char* out) const;
    int ChildNumber(const Node& node, const Vec& v) const;
    void InitializeCube();
    std::uint16_t AllocNode();
    void FreeNode(std::uint16_t index);
    void FlushAdd(CacheSlot& slot);
    void Classify(const Vec& v, std::uint32_t count);
    void PruneLevel(std::uint16_t index);
    void PruneChild(std::uint16_t index);
    void Reduce(std::uint16_t index);
    void AssignPalette(std::uint16_t index);
    void ClosestInSubtree(std::uint16_t index);
    Node& N(std::uint16_t index) { return mpNodes[index]; }

    EMat4 mTransform;
    EMat4 mInverse;
    CacheSlot mCache[kCacheSize] = {};
    void* (*mAlloc)(unsigned int) = nullptr;
    void (*mFree)(void*) = nullptr;
    std::uint16_t mRoot = 0;
    std::uint16_t mFreeHead = 1;
    Node* mpNodes = nullptr;
    int mState = 0;
    int mNodesInUse = 0;
    int mMaxColours = 0;
    int mNodeCount = 0;
    int mDepth = 0;
    int mColours = 0;
    std::uint32_t mThreshold = 0;
    std::uint32_t mNextThreshold = 1;
    int mShift[kMaxDepth + 1] = {};
    int mLastIndex = 0;
    Vec mPalette[kMaxColours] = {};
    Vec mTarget = {};
    float mBestDistance = 0.0f;
    bool mUseYuv = false;
};

class ERTQuantize final : public TRTQuantize<ERTQNode, 3>
{
};

class ERTQuantize4D final : public TRTQuantize<ERTQ4Node, 4>
{
};

extern template class TRTQuantize<ERTQNode, 3>;
extern template class TRTQuantize<ERTQ4Node, 4>;
