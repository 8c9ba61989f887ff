/*
 * Reduces an image's colours to a small palette with a tree that halves each colour axis at every
 * level, then matches pixels to that palette. The calls run in order: Init builds the pool and
 * root, AddPixel gathers pixels, Compute merges nodes and fixes the palette, and GetPaletteEntry
 * and GetClosestColor read it. mState enforces this order: 0 has no tree, 1 accepts pixels, 2
 * answers queries. One cache serves both phases, holding pixel counts before Compute and palette
 * indices after it.
 */
#include "render/console/texture/ERTQuantize.h"

#include "foundation/memory/QZHeap.h"
#include "platform/os/OS.h"

#include <algorithm>
#include <cfloat>
#include <cstring>

void* ERTQuantizeDefaultAlloc(unsigned int bytes)
{
    return MainHeap()->MallocAlignedWrapper(bytes, 16, 0, 0);
}

void ERTQuantizeDefaultFree(void* pointer)
{
    if (pointer)
        MainHeap()->Free(pointer);
}

namespace
{

// The 4-D tree keeps its centres in 16-bit fixed point: 256 units a step.
std::uint16_t ToFixed(float value)
{
    // 1.5 becomes 384. The comparison is written negated so that a NaN also gives 0, and the upper
    // limit keeps the cast within 16 bits.
    float scaled = value * 256.0f;
    if (!(scaled > 0.0f))
        return 0;
    if (scaled >= 65535.0f)
        return 65535;
    return static_cast<std::uint16_t>(scaled);
}

float Clamp255(float value)
{
    // Converting an out-of-range float to a byte is undefined, so results pass through here first.
    // With this argument order a NaN comes out as 0.
    return std::min(255.0f, std::max(0.0f, value));
}

} // namespace

// Panics when the heap is exhausted, whereas the nothrow form below returns null for the caller to
// test.
template <typename Node, int D>
void* TRTQuantize<Node, D>::operator new(std::size_t size)
{
    void* pointer = MainHeap()->MallocAlignedWrapper(size, 16, 0, 0);
    if (!pointer)
        OSPanic(__FILE__, __LINE__, "no memory for a quantizer");
    return pointer;
}

template <typename Node, int D>
void* TRTQuantize<Node, D>::operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return MainHeap()->MallocAlignedWrapper(size, 16, 0, 0);
}

template <typename Node, int D>
void TRTQuantize<Node, D>::operator delete(void* pointer)
{
    if (pointer)
        MainHeap()->Free(pointer);
}

// Packs the bytes with the first one lowest: 1, 2, 3 gives 0x030201. The three-component form
// leaves the fourth byte out, so pixels differing only there share a key.
template <typename Node, int D>
std::uint32_t TRTQuantize<Node, D>::Key(const unsigned char* pixel)
{
    std::uint32_t key =
        pixel[0] | static_cast<std::uint32_t>(pixel[1]) << 8 | static_cast<std::uint32_t>(pixel[2]) << 16;
    if constexpr (D == 4)
        key |= static_cast<std::uint32_t>(pixel[3]) << 24;
    return key;
}

template <typename Node, int D>
bool TRTQuantize<Node, D>::Init(unsigned int maxColours, unsigned int memoryBytes, void* (*alloc)(unsigned int),
                                void (*free)(void*), bool useYuv)
{
    // Must run before the function pointers change, because an old pool has to go back through the
    // free function paired with its allocator.
    Deallocate();
    mState = 0;
    // The two are taken only as a pair, so memory from one allocator is never released by another.
    if (alloc && free)
    {
        mAlloc = alloc;
        mFree = free;
    }
    else
    {
        mAlloc = &ERTQuantizeDefaultAlloc;
        mFree = &ERTQuantizeDefaultFree;
    }
    // No palette can hold the pixels: a request for none is refused.
    if (maxColours == 0)
        return false;
    mMaxColours = static_cast<int>(std::min(maxColours, static_cast<unsigned int>(kMaxColours)));

    // Node indices are 16 bits and 0 means none; a pool without room for
    // the root and a child holds no tree.
    unsigned int count = memoryBytes / sizeof(Node);
    // Memory for 100 nodes gives a count of 99. Slot 0 stays unused as the null index, which
    // leaves 1 to 98 to hand out.
    count = count > 0 ? count - 1 : 0;
    count = std::min(count, 65535u);
    if (count < 3)
        return false;
    mpNodes = static_cast<Node*>(mAlloc(count * static_cast<unsigned int>(sizeof(Node))));
    if (!mpNodes)
        return false;
    mNodeCount = static_cast<int>(count);
    std::memset(static_cast<void*>(mpNodes), 0, count * sizeof(Node));
    // Free nodes are chained through their parent field; the last one holds 0, which ends the
    // list.
    for (unsigned int i = 1; i < count; ++i)
        mpNodes[i].parent = static_cast<std::uint16_t>(i + 1 < count ? i + 1 : 0);
    mFreeHead = 1;
    mNodesInUse = 0;

    mTransform.Id();
    // Rows are red, green and blue, columns the brightness and two colour differences, for a row
    // vector times the matrix.
    static const float kYuv[3][3] = {
        {0.299f, -0.1474f, 0.615f},
        {0.587f, -0.2895f, -0.515f},
        {0.114f, 0.4369f, -0.1f},
    };
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            mTransform.m[r][c] = kYuv[r][c];
    mTransform.m[3][1] += 127.5f;
    mTransform.m[3][2] += 127.5f;
    // Shrinking the colour differences to a third makes them weigh less than brightness in splits
    // and distances. The offsets are added first so that they shrink too: grey 100, 100, 100 maps
    // to about 100, 42.5, 42.5. The inverse is taken last, to undo all the steps.
    static const float kColumnScale[3] = {1.0f, 1.0f / 3.0f, 1.0f / 3.0f};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c)
            mTransform.m[r][c] *= kColumnScale[c];
    mInverse.Invert(mTransform);

    InitializeCube();
    for (CacheSlot& slot : mCache)
        slot = CacheSlot{0, 0};
    mUseYuv = useYuv;
    mState = 1;
    return true;
}

template <typename Node, int D>
void TRTQuantize<Node, D>::InitializeCube()
{
    mDepth = kMaxDepth;
    // Weight of a pixel by level, as a shift. It never grows with depth, so a parent's error is at
    // least that of each child; Reduce depends on this.
    static const int kShifts[kMaxDepth + 1] = {8, 7, 6, 5, 4, 3, 2, 1, 0, 0, 0};
    std::memcpy(mShift, kShifts, sizeof(mShift));
    mRoot = AllocNode();
    Node& root = N(mRoot);
    // The centre lies above the largest byte value, 255, so every colour enters child 0 and the
    // level-1 centre is 128 on each axis.
    for (int k = 0; k < D; ++k)
    {
        if constexpr (D == 4)
            root.centre[k] = ToFixed(255.997f);
        else
            root.centre[k] = 256.0f;
    }
    // Being its own parent lets GetClosestColor step up from the root without a special case.
    root.parent = mRoot;
    root.error = 0xFFFFFFFFu;
    mColours = 0;
    mThreshold = 0;
    mNextThreshold = 1;
}

// Returns 0 when the pool is empty. The next free index must be read before the node is cleared,
// as both use the parent field.
template <typename Node, int D>
std::uint16_t TRTQuantize<Node, D>::AllocNode()
{
    if (mFreeHead == 0 || !mpNodes)
        return 0;
    std::uint16_t index = mFreeHead;
    Node& node = N(index);
    mFreeHead = node.parent;
    std::memset(static_cast<void*>(&node), 0, sizeof(Node));
    ++mNodesInUse;
    return index;
}

// Overwrites the parent link, so a caller needing the parent must fetch it beforehand.
template <typename Node, int D>
void TRTQuantize<Node, D>::FreeNode(std::uint16_t index)
{
    N(index).parent = mFreeHead;
    mFreeHead = index;
    --mNodesInUse;
}

template <typename Node, int D>
typename TRTQuantize<Node, D>::Vec TRTQuantize<Node, D>::ToSpace(const unsigned char* pixel) const
{
    Vec v{};
    float r = pixel[0];
    float g = pixel[1];
    float b = pixel[2];
    if (mUseYuv)
    {
        for (int c = 0; c < 3; ++c)
            v.c[c] =
                Clamp255(r * mTransform.m[0][c] + g * mTransform.m[1][c] + b * mTransform.m[2][c] + mTransform.m[3][c]);
    }
    else
    {
        v.c[0] = r;
        v.c[1] = g;
        v.c[2] = b;
    }
    // Alpha is quartered, so it counts for less than the other components; FromSpace multiplies it
    // by 4 again. Alpha 200 is stored as 50.
    if constexpr (D == 4)
        v.c[3] = static_cast<float>(pixel[3]) * 0.25f;
    return v;
}

template <typename Node, int D>
typename TRTQuantize<Node, D>::Vec TRTQuantize<Node, D>::ToSpace(std::uint32_t key) const
{
    unsigned char pixel[4] = {static_cast<unsigned char>(key), static_cast<unsigned char>(key >> 8),
                              static_cast<unsigned char>(key >> 16), static_cast<unsigned char>(key >> 24)};
    return ToSpace(pixel);
}

template <typename Node, int D>
void TRTQuantize<Node, D>::FromSpace(const Vec& v, unsigned char* out) const
{
    if (mUseYuv)
    {
        for (int c = 0; c < 3; ++c)
            out[c] = static_cast<unsigned char>(Clamp255(v.c[0] * mInverse.m[0][c] + v.c[1] * mInverse.m[1][c] +
                                                         v.c[2] * mInverse.m[2][c] + mInverse.m[3][c]));
    }
    else
    {
        for (int c = 0; c < 3; ++c)
            out[c] = static_cast<unsigned char>(Clamp255(v.c[c]));
    }
    if constexpr (D == 4)
        out[3] = static_cast<unsigned char>(Clamp255(4.0f * v.c[3]));
}

// Each axis above the centre sets its bit: 200, 50, 130 against centres of 128 gives 1 + 4 = 5. A
// value equal to the centre counts as below. Classify and GetClosestColor share this rule, so a
// lookup retraces the path taken when adding.
template <typename Node, int D>
int TRTQuantize<Node, D>::ChildNumber(const Node& node, const Vec& v) const
{
    int number = 0;
    for (int k = 0; k < D; ++k)
    {
        bool above = false;
        if constexpr (D == 4)
            above = ToFixed(v.c[k]) > node.centre[k];
        else
            above = v.c[k] > node.centre[k];
        if (above)
            number |= 1 << k;
    }
    return number;
}

// Runs of one colour only raise a counter; the tree is walked when a different colour claims the
// slot, or in Compute.
template <typename Node, int D>
void TRTQuantize<Node, D>::AddPixel(const unsigned char* pixel)
{
    if (mState != 1)
        return;
    std::uint32_t key = Key(pixel);
    CacheSlot& slot = mCache[key % kCacheSize];
    if (slot.count != 0 && slot.key == key)
    {
        ++slot.count;
        return;
    }
    if (slot.count != 0)
        FlushAdd(slot);
    slot.key = key;
    slot.count = 1;
}

template <typename Node, int D>
void TRTQuantize<Node, D>::FlushAdd(CacheSlot& slot)
{
    Classify(ToSpace(slot.key), slot.count);
    slot.count = 0;
}

template <typename Node, int D>
void TRTQuantize<Node, D>::Classify(const Vec& v, std::uint32_t count)
{
    // A pool running low makes the tree coarser, a whole level at a time;
    // the root's children always stay.
    while (mNodesInUse >= mNodeCount - 10 && mDepth > 1)
    {
        // The level is pruned before the depth drops, since PruneLevel picks its nodes by
        // comparing with mDepth.
        PruneLevel(mRoot);
        --mDepth;
    }
    const float base = D == 4 ? 255.997f : 256.0f;
    std::uint16_t index = mRoot;
    for (int level = 1; level <= mDepth; ++level)
    {
        int number = ChildNumber(N(index), v);
        std::uint16_t child = N(index).child[number];
        if (child == 0)
        {
            child = AllocNode();
            if (child == 0)
                return;
            Node& parent = N(index);
            Node& made = N(child);
            // The step halves with each level: 128 at level 1, 64 at level 2, so children of the
            // node centred on 128 sit at 64 and 192.
            float half = base / static_cast<float>(1 << level);
            for (int k = 0; k < D; ++k)
            {
                float step = (number >> k & 1) ? half : -half;
                if constexpr (D == 4)
                    made.centre[k] = ToFixed(static_cast<float>(parent.centre[k]) / 256.0f + step);
                else
                    made.centre[k] = parent.centre[k] + step;
            }
            made.parent = index;
            made.level = static_cast<std::uint8_t>(level);
            made.childNumber = static_cast<std::uint8_t>(number);
            parent.child[number] = child;
            parent.childMask = static_cast<decltype(parent.childMask)>(parent.childMask | 1u << number);
            if (level == mDepth)
                ++mColours;
        }
        // Five equal pixels add 640 at level 1, 320 at level 2 and 5 at level 8.
        N(child).error += count << mShift[level];
        index = child;
    }
    // Only the last node of the walk receives the count and sums; inner nodes gain theirs when
    // children are merged into them.
    Node& leaf = N(index);
    leaf.count += count;
    for (int k = 0; k < D; ++k)
        leaf.sum[k] += v.c[k] * static_cast<float>(count);
}

template <typename Node, int D>
void TRTQuantize<Node, D>::PruneLevel(std::uint16_t index)
{
    for (int i = 0; i < kChildren; ++i)
        if (std::uint16_t child = N(index).child[i])
            PruneLevel(child);
    if (index != mRoot && N(index).level == mDepth)
        PruneChild(index);
}

// Folds a node into its parent, which keeps the count and sums, so the average stays exact. The
// node must have no children left, or they would be lost with it, and must not be the root.
template <typename Node, int D>
void TRTQuantize<Node, D>::PruneChild(std::uint16_t index)
{
    Node& node = N(index);
    Node& parent = N(node.parent);
    parent.childMask = static_cast<decltype(parent.childMask)>(parent.childMask & ~(1u << node.childNumber));
    parent.child[node.childNumber] = 0;
    parent.count += node.count;
    for (int k = 0; k < D; ++k)
        parent.sum[k] += node.sum[k];
    FreeNode(index);
}

template <typename Node, int D>
void TRTQuantize<Node, D>::Reduce(std::uint16_t index)
{
    // Children go first: their errors do not exceed the node's, so when the node itself is pruned
    // they are already gone, and its count includes what they passed up.
    for (int i = 0; i < kChildren; ++i)
        if (std::uint16_t child = N(index).child[i])
            Reduce(child);
    Node& node = N(index);
    if (index != mRoot && node.error <= mThreshold)
    {
        PruneChild(index);
        return;
    }
    if (node.count != 0)
        ++mColours;
    // Collects the smallest error still above the threshold, which is the least the next pass
    // needs in order to merge something.
    if (node.error > mThreshold && node.error < mNextThreshold)
        mNextThreshold = node.error;
}

template <typename Node, int D>
void TRTQuantize<Node, D>::AssignPalette(std::uint16_t index)
{
    for (int i = 0; i < kChildren; ++i)
        if (std::uint16_t child = N(index).child[i])
            AssignPalette(child);
    Node& node = N(index);
    // An inner node holding merged pixels gets an entry of its own beside those of its surviving
    // children.
    if (node.count != 0 && mColours < kMaxColours)
    {
        for (int k = 0; k < D; ++k)
            mPalette[mColours].c[k] = node.sum[k] / static_cast<float>(node.count);
        node.paletteIndex = static_cast<std::uint8_t>(mColours);
        ++mColours;
    }
}

template <typename Node, int D>
void TRTQuantize<Node, D>::Compute()
{
    if (mState != 1)
        return;
    for (CacheSlot& slot : mCache)
    {
        // Pixels still waiting in the cache must reach the tree before it is reduced. The slot is
        // then marked unanswered with a special value, because 0 is a valid palette index.
        if (slot.count != 0)
            FlushAdd(slot);
        slot.count = kNoAnswer;
    }
    // Each pass raises the threshold and recounts from zero. It ends at the latest when everything
    // has merged into the root, which is one colour, and Init refuses a limit of 0.
    while (mColours > mMaxColours)
    {
        mThreshold = mNextThreshold;
        mNextThreshold = 0xFFFFFFFFu;
        mColours = 0;
        Reduce(mRoot);
    }
    // From here mColours is the next free palette index, and finally the palette's size.
    mColours = 0;
    AssignPalette(mRoot);
    mState = 2;
}

// Writes three or four bytes, as the tree has dimensions; a bad index or a call before Compute
// gives zeros.
template <typename Node, int D>
void TRTQuantize<Node, D>::GetPaletteEntry(int index, unsigned char* out)
{
    if (mState != 2 || index < 0 || index >= mColours)
    {
        std::memset(out, 0, D);
        return;
    }
    FromSpace(mPalette[index], out);
}

template <typename Node, int D>
bool TRTQuantize<Node, D>::IsCached(const unsigned char* pixel) const
{
    std::uint32_t key = Key(pixel);
    const CacheSlot& slot = mCache[key % kCacheSize];
    // The state matters, because before Compute the same field holds a pixel count.
    return mState == 2 && slot.key == key && slot.count != kNoAnswer;
}

// Expects mTarget and mBestDistance to be set by GetClosestColor. Nodes without pixels have no
// palette entry and are skipped.
template <typename Node, int D>
void TRTQuantize<Node, D>::ClosestInSubtree(std::uint16_t index)
{
    for (int i = 0; i < kChildren; ++i)
        if (std::uint16_t child = N(index).child[i])
            ClosestInSubtree(child);
    const Node& node = N(index);
    if (node.count == 0)
        return;
    const Vec& entry = mPalette[node.paletteIndex];
    float distance = 0.0f;
    for (int k = 0; k < D; ++k)
    {
        float d = entry.c[k] - mTarget.c[k];
        distance += d * d;
    }
    if (distance < mBestDistance)
    {
        mBestDistance = distance;
        mLastIndex = node.paletteIndex;
    }
}

template <typename Node, int D>
int TRTQuantize<Node, D>::GetClosestColor(const unsigned char* pixel)
{
    if (mState != 2)
        return 0;
    std::uint32_t key = Key(pixel);
    CacheSlot& slot = mCache[key % kCacheSize];
    if (slot.key == key && slot.count != kNoAnswer)
        return static_cast<int>(slot.count);
    mTarget = ToSpace(pixel);
    mBestDistance = FLT_MAX;
    mLastIndex = 0;
    // Small palettes are compared entry by entry, which gives the true nearest. Larger ones search
    // only around the place the pixel falls in the tree.
    if (mColours <= 16)
    {
        for (int i = 0; i < mColours; ++i)
        {
            float distance = 0.0f;
            for (int k = 0; k < D; ++k)
            {
                float d = mPalette[i].c[k] - mTarget.c[k];
                distance += d * d;
            }
            if (distance < mBestDistance)
            {
                mBestDistance = distance;
                mLastIndex = i;
            }
        }
    }
    else
    {
        std::uint16_t index = mRoot;
        for (int level = 1; level <= mDepth; ++level)
        {
            std::uint16_t child = N(index).child[ChildNumber(N(index), mTarget)];
            if (child == 0)
                break;
            index = child;
        }
        // Starting one node higher brings in the siblings, as a close colour may lie just across a
        // splitting plane.
        ClosestInSubtree(N(index).parent);
    }
    // Replaces whatever colour held the slot, so repeats of this pixel skip the search.
    slot.key = key;
    slot.count = static_cast<std::uint32_t>(mLastIndex);
    return mLastIndex;
}

// Can be called repeatedly: the pointer is cleared after the free, and state 0 makes the other
// calls do nothing or return zeros until Init succeeds.
template <typename Node, int D>
void TRTQuantize<Node, D>::Deallocate()
{
    if (mpNodes && mFree)
        mFree(mpNodes);
    mpNodes = nullptr;
    mFreeHead = 1;
    mNodeCount = 0;
    mNodesInUse = 0;
    mRoot = 0;
    mColours = 0;
    // Without the tree there is nothing to answer from.
    mState = 0;
}

// The template bodies live in this source file, so other files can link only against the versions
// instantiated here.
template class TRTQuantize<ERTQNode, 3>;
template class TRTQuantize<ERTQ4Node, 4>;
