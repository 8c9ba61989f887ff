// A coarse square grid of buckets over the lot that holds a route search's
// penalty rectangles, so an overlap or point test looks only at the
// rectangles of the few buckets it touches. One grid is shared by every
// person; each lot route search clears it and fills it anew.
#pragma once

#include "simulation/base/tree/IsoHelpers.h"

#include <cstdint>
#include <utility>
#include <vector>

// The lot router's rectangles are in grid points (sixteenths of a tile) with
// exclusive maxima, and their four fields in order are minimum y, minimum x,
// maximum y, maximum x: IRect's left and right hold y, top and bottom hold x.
struct PenaltyRect : IRect
{
    static constexpr int kImpassable = 0x7FFFFFFF;

    int penalty = 0;

    PenaltyRect() = default;
    // Corners in x and y order, as the router thinks of them.
    PenaltyRect(int x0, int y0, int x1, int y1, int p) : IRect{y0, x0, y1, x1}, penalty(p) {}

    bool IsImpassable() const { return penalty == kImpassable; }
};

extern int g_CollisionBucketSize;
extern int g_CollisionGridSize;

class CCollisionGrid
{
public:
    using CBucket = std::vector<PenaltyRect*>;

    CCollisionGrid();
    ~CCollisionGrid();
    CCollisionGrid(const CCollisionGrid&) = delete;
    CCollisionGrid& operator=(const CCollisionGrid&) = delete;

    void Initialize(int bucketSize, int gridSize);
    bool IsInitialized() const { return mInitialised; }
    int GetBucketSize() const { return mBucketSize; }
    int GetGridSize() const { return mGridSize; }
    int GetBucketsPerSide() const { return mBucketsPerSide; }

    void ClearAllBuckets();
    // Keeps pointers into rects: the caller keeps the vector alive and
    // unchanged until the next ClearAllBuckets.
    void AddRectsToBuckets(const std::vector<PenaltyRect>& rects);

    // The first impassable rectangle that overlaps q, else the last
    // overlapping one seen, else null.
    PenaltyRect* GetIntersectingRect(const IRect* q) const { return GetIntersectingRectOld(q); }
    PenaltyRect* GetIntersectingRectOld(const IRect* q) const;
    // Points off the grid count as blocked.
    bool PointIsWithinImpassableRect(const FTilePt* p) const;

    // The bucket of a point in grid units, or -1 off the grid.
    int GetBucketIndex(int x, int y) const;
    const CBucket* GetBucket(int index) const;
    // The distinct rectangles added since the last clear.
    size_t GetRectCount() const;

private:
    // A row or column index kept inside the grid: past the last bucket, a
    // coordinate would otherwise land in the next row's buckets, and a huge
    // rectangle would walk a huge range.
    int ClampCell(int coordinate) const;

    int mBucketSize;
    int mGridSize;
    int mBucketsPerSide;
    std::vector<CBucket> mBuckets;
    // The cell of each coordinate within the grid's buckets, looked up
    // rather than divided: a route search asks for thousands a step.
    std::vector<std::uint16_t> mCellOf;
    // Each bucket's rectangles' corners beside its pointers, in the same
    // order: a query reads them in a row and follows a pointer only to a
    // rectangle it overlaps.
    std::vector<std::vector<IRect>> mBoxes;
    bool mInitialised = false;
    // The vectors added since the last clear, as [first, last) ranges.
    std::vector<std::pair<const PenaltyRect*, const PenaltyRect*>> mAdded;
};
