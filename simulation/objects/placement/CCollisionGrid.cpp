#include "simulation/objects/placement/CCollisionGrid.h"

int g_CollisionBucketSize = 100;
int g_CollisionGridSize = 1000;

namespace
{

int CellsPerSide(int bucketSize, int gridSize)
{
    return bucketSize > 0 && gridSize > 0 ? gridSize / bucketSize : 0;
}

bool Overlaps(const IRect& q, const IRect& r)
{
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
    mAllRects.clear();
    mBuckets.clear();
    const size_t side = static_cast<size_t>(mBucketsPerSide) + 1;
    mBuckets.resize(side * side);
    mInitialised = true;
}

void CCollisionGrid::ClearAllBuckets()
{
    mAllRects.clear();
    const size_t used = static_cast<size_t>(mBucketsPerSide) * static_cast<size_t>(mBucketsPerSide);
    for (size_t i = 0; i < used && i < mBuckets.size(); ++i)
        mBuckets[i].clear();
}

int CCollisionGrid::ClampCell(int coordinate) const
{
    if (coordinate < 0)
        return 0;
    const int cell = coordinate / mBucketSize;
    return cell >= mBucketsPerSide ? mBucketsPerSide - 1 : cell;
}

void CCollisionGrid::AddRectsToBuckets(const std::vector<PenaltyRect>& rects)
{
    if (!mInitialised || mBucketsPerSide <= 0)
        return;
    for (const PenaltyRect& rect : rects)
    {
        auto* r = const_cast<PenaltyRect*>(&rect);
        mAllRects.insert(r);
        const int rowEnd = ClampCell(r->bottom);
        const int columnEnd = ClampCell(r->right);
        for (int row = ClampCell(r->top); row <= rowEnd; ++row)
            for (int column = ClampCell(r->left); column <= columnEnd; ++column)
                mBuckets[static_cast<size_t>(column + row * mBucketsPerSide)].push_back(r);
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
            for (PenaltyRect* r : mBuckets[static_cast<size_t>(column + row * mBucketsPerSide)])
            {
                if (!Overlaps(*q, *r))
                    continue;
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
    if (x < 0 || y < 0 || mBucketsPerSide <= 0)
        return -1;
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
