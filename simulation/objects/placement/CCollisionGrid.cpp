/*
 * Sorts penalty rectangles into a square array of buckets and answers overlap and point queries
 * from the buckets a query touches. Initialize has to run first, as it sizes the buckets and the
 * coordinate lookup; each round then clears, adds and queries. Adding stores a rectangle's pointer
 * and a copy of its corners at the same position of two parallel lists, and an overlap query reads
 * the copies until one hits. A bucket's index is column + row * buckets per side, with columns
 * taken from left and right and rows from top and bottom.
 */
#include "simulation/objects/placement/CCollisionGrid.h"

#include <set>

int g_CollisionBucketSize = 100;
int g_CollisionGridSize = 1000;

namespace
{

int CellsPerSide(int bucketSize, int gridSize)
{
    // Sizes 100 and 1000 give 10. A size of zero or less gives 0, with which adding does nothing
    // and overlap queries find nothing.
    return bucketSize > 0 && gridSize > 0 ? gridSize / bucketSize : 0;
}

bool Overlaps(const IRect& q, const IRect& r)
{
    // The strict comparisons suit exclusive maxima: a rectangle that ends at 16 does not overlap
    // one that starts at 16.
    return q.left < r.right && q.right > r.left && q.top < r.bottom && q.bottom > r.top;
}

} // namespace

CCollisionGrid::CCollisionGrid()
    : mBucketSize(g_CollisionBucketSize), mGridSize(g_CollisionGridSize),
      mBucketsPerSide(CellsPerSide(mBucketSize, mGridSize))
{
}

CCollisionGrid::~CCollisionGrid() = default;

void CCollisionGrid::Initialize(int bucketSize, int gridSize)
{
    mBucketSize = bucketSize;
    mGridSize = gridSize;
    mBucketsPerSide = CellsPerSide(bucketSize, gridSize);
    mAdded.clear();
    mBuckets.clear();
    mBoxes.clear();
    const size_t side = static_cast<size_t>(mBucketsPerSide) + 1;
    mBuckets.resize(side * side);
    mBoxes.resize(side * side);
    mCellOf.clear();
    if (mBucketsPerSide > 0)
    {
        // With buckets of 100 and ten per side the table has 1000 entries, and coordinate 250
        // reads 2.
        mCellOf.resize(static_cast<size_t>(mBucketsPerSide) * static_cast<size_t>(mBucketSize));
        for (size_t c = 0; c < mCellOf.size(); ++c)
            mCellOf[c] = static_cast<std::uint16_t>(c / static_cast<size_t>(mBucketSize));
    }
    mInitialised = true;
}

void CCollisionGrid::ClearAllBuckets()
{
    mAdded.clear();
    // Indexes are built with mBucketsPerSide as the stride and stay below its square, so the extra
    // entries from Initialize are not filled and need no clearing.
    const size_t used = static_cast<size_t>(mBucketsPerSide) * static_cast<size_t>(mBucketsPerSide);
    for (size_t i = 0; i < used && i < mBuckets.size(); ++i)
    {
        mBuckets[i].clear();
        mBoxes[i].clear();
    }
}

size_t CCollisionGrid::GetRectCount() const
{
    // A vector added twice since the last clear still counts once, because the set holds
    // addresses.
    std::set<const PenaltyRect*> distinct;
    for (const auto& [first, last] : mAdded)
        for (const PenaltyRect* r = first; r != last; ++r)
            distinct.insert(r);
    return distinct.size();
}

int CCollisionGrid::ClampCell(int coordinate) const
{
    if (coordinate < 0)
        return 0;
    // Past the table every coordinate is in the last bucket or beyond it.
    if (static_cast<size_t>(coordinate) < mCellOf.size())
        return mCellOf[static_cast<size_t>(coordinate)];
    return mBucketsPerSide - 1;
}

void CCollisionGrid::AddRectsToBuckets(const std::vector<PenaltyRect>& rects)
{
    if (!mInitialised || mBucketsPerSide <= 0)
        return;
    if (!rects.empty())
        mAdded.emplace_back(rects.data(), rects.data() + rects.size());
    for (const PenaltyRect& rect : rects)
    {
        auto* r = const_cast<PenaltyRect*>(&rect);
        // The copy is taken now, so corners changed later through the stored pointer would not
        // reach the overlap test.
        const IRect box = *r;
        const int rowEnd = ClampCell(r->bottom);
        const int columnEnd = ClampCell(r->right);
        for (int row = ClampCell(r->top); row <= rowEnd; ++row)
            for (int column = ClampCell(r->left); column <= columnEnd; ++column)
            {
                const auto index = static_cast<size_t>(column + row * mBucketsPerSide);
                mBuckets[index].push_back(r);
                mBoxes[index].push_back(box);
            }
    }
}

PenaltyRect* CCollisionGrid::GetIntersectingRectOld(const IRect* q) const
{
    if (!q || !mInitialised || mBucketsPerSide <= 0)
        return nullptr;
    PenaltyRect* found = nullptr;
    const int rowEnd = ClampCell(q->bottom);
    const int columnEnd = ClampCell(q->right);
    for (int row = ClampCell(q->top); row <= rowEnd; ++row)
    {
        for (int column = ClampCell(q->left); column <= columnEnd; ++column)
        {
            const auto index = static_cast<size_t>(column + row * mBucketsPerSide);
            const IRect* boxes = mBoxes[index].data();
            const size_t count = mBoxes[index].size();
            for (size_t i = 0; i < count; ++i)
            {
                if (!Overlaps(*q, boxes[i]))
                    continue;
                PenaltyRect* r = mBuckets[index][i];
                if (r->IsImpassable())
                    return r;
                found = r;
            }
        }
    }
    return found;
}

int CCollisionGrid::GetBucketIndex(int x, int y) const
{
    // Negatives have to go before the division, which would round -5 / 100 to 0 and place the
    // point in the first bucket.
    if (x < 0 || y < 0 || mBucketsPerSide <= 0)
        return -1;
    // The column comes from y because left and right hold y: with ten buckets of 100 per side, x
    // 250 and y 130 give column 1, row 2 and index 21.
    const int column = y / mBucketSize;
    const int row = x / mBucketSize;
    if (column >= mBucketsPerSide || row >= mBucketsPerSide)
        return -1;
    return column + row * mBucketsPerSide;
}

const CCollisionGrid::CBucket* CCollisionGrid::GetBucket(int index) const
{
    if (index < 0 || static_cast<size_t>(index) >= mBuckets.size())
        return nullptr;
    return &mBuckets[static_cast<size_t>(index)];
}

bool CCollisionGrid::PointIsWithinImpassableRect(const FTilePt* p) const
{
    if (!p || !mInitialised)
        return true;
    const int index = GetBucketIndex(p->x, p->y);
    if (index < 0)
        return true;
    for (const PenaltyRect* r : mBuckets[static_cast<size_t>(index)])
    {
        if (r->IsImpassable() && r->left <= p->y && p->y < r->right && r->top <= p->x && p->x < r->bottom)
            return true;
    }
    return false;
}
