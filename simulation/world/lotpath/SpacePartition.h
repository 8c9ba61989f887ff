// The lot path search. Free space is split lazily into axis-aligned free
// rectangles, grown from a seed cell only when the search first asks what
// lies there; A* runs over the graph of those rectangles towards a set of
// goal rectangles, and the crossing points between consecutive rectangles
// are then slid along the shared edges to shorten the route. Both stages
// run one step per call so a driver can spread a search over several
// frames.
//
// The router's rectangles keep their fields in the order minimum y, minimum
// x, maximum y, maximum x (see PenaltyRect); the helpers below read them as
// x and y so the geometry reads the way it is drawn.
#pragma once

#include "foundation/math/EMath.h"
#include "simulation/objects/placement/CCollisionGrid.h"

#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

inline int& RectX0(IRect& r)
{
    return r.top;
}
inline int& RectY0(IRect& r)
{
    return r.left;
}
inline int& RectX1(IRect& r)
{
    return r.bottom;
}
inline int& RectY1(IRect& r)
{
    return r.right;
}
inline int RectX0(const IRect& r)
{
    return r.top;
}
inline int RectY0(const IRect& r)
{
    return r.left;
}
inline int RectX1(const IRect& r)
{
    return r.bottom;
}
inline int RectY1(const IRect& r)
{
    return r.right;
}
inline IRect MakeRect(int x0, int y0, int x1, int y1)
{
    return IRect{y0, x0, y1, x1};
}
inline bool RectsOverlap(const IRect& a, const IRect& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}
// True when b is null or a lies within b.
inline bool IsRectInside(const IRect& a, const IRect* b)
{
    return !b || (a.left >= b->left && a.right <= b->right && a.top >= b->top && a.bottom <= b->bottom);
}
inline void InflateRect(IRect& r, int dx, int dy)
{
    RectX0(r) -= dx;
    RectX1(r) += dx;
    RectY0(r) -= dy;
    RectY1(r) += dy;
}
inline void OffsetRect(IRect& r, int dx, int dy)
{
    RectX0(r) += dx;
    RectX1(r) += dx;
    RectY0(r) += dy;
    RectY1(r) += dy;
}
inline bool RectPointIn(const IRect& r, const IPoint& p)
{
    return RectX0(r) <= p.x && p.x < RectX1(r) && RectY0(r) <= p.y && p.y < RectY1(r);
}
inline IPoint RectCentre(const IRect& r)
{
    return IPoint{(RectX0(r) + RectX1(r)) / 2, (RectY0(r) + RectY1(r)) / 2};
}
inline float PointDistance(const IPoint& a, const IPoint& b)
{
    const float dx = static_cast<float>(a.x) - static_cast<float>(b.x);
    const float dy = static_cast<float>(a.y) - static_cast<float>(b.y);
    return fastsqrtf(dx * dx + dy * dy);
}

// The index of the first rectangle of rects that overlaps r, or -1.
int FindIntersectingRect(const IRect* r, const std::vector<PenaltyRect>& rects);

// The settings of one search; the driver fills them and keeps them alive.
struct RoutingParams
{
    const std::vector<PenaltyRect>* mGoalRects = nullptr;
    const std::vector<PenaltyRect>* mObstacleRects = nullptr;
    const std::vector<PenaltyRect>* mRoomPartition = nullptr;
    IPoint mStart;
    bool mFlag0 = false;
    bool mFlag1 = false;
    bool mFlag2 = false;
    int mMaxAspect = 0;
    bool mLimitFreeRects = false;
    int mFreeRectCap = 0;
    int mOpenGroundPenalty = 0;
    bool mSmooth = false;
    CCollisionGrid* mCollisionGrid = nullptr;
};

struct ASTNode
{
    int tag = -1;
    int rect = -1;
    int successorCount = -1;
    int successorStart = 0;
    int penalty = 0;
    IPoint point;
    int parent = -1;
    float f = 0.0f;
    float g = 0.0f;
    float h = 0.0f;
};

class ASTNodeRefList : public std::vector<int>
{
public:
    bool ContainsValue(int value) const;
    void RemoveValue(int value);
};

class SpacePartition
{
public:
    SpacePartition();
    virtual ~SpacePartition() = default;
    SpacePartition(const SpacePartition&) = delete;
    SpacePartition& operator=(const SpacePartition&) = delete;

    void Init(const RoutingParams* params);
    void Clear();

    ASTNode* GetNode(int index);
    const ASTNode* GetNode(int index) const;
    int GetNodeCount() const { return static_cast<int>(mNodes.size()); }
    void GetTerminals(int* start, int* goal) const
    {
        *start = 0;
        *goal = 1;
    }
    int CountSuccessors(int node);
    int GetNthSuccessor(int node, int i);

    bool ExpandRect(PenaltyRect* r);
    // The first free rectangle that overlaps r, or -1.
    int GetIntersectingFreeRect(const IRect* r) const;
    const PenaltyRect* GetIntersectingPartitionRect(const IRect* r) const;
    bool FindInterfaceRect(int rectA, int rectB, IRect* out) const;
    IPoint FindInterfacePoint(int rectA, int rectB) const;

    const std::vector<PenaltyRect>& GetFreeRects() const { return mFreeRects; }
    const ASTNodeRefList& GetGoalRectNodes() const { return mGoalRectNodes; }
    const ASTNodeRefList& GetGoalEntryNodes() const { return mGoalEntryNodes; }

protected:
    void BuildSpatialSuccessorList(int node);
    int AppendFreeRect(const PenaltyRect& r);
    int AppendNode(int tag, int rect, int penalty);
    // The first node with this tag and rectangle, or -1.
    int FindNode(int tag, int rect) const;
    // Whether any free rectangle overlaps r; r may be a thin strip.
    bool AnyFreeRectOverlaps(const IRect& r) const;

    const RoutingParams* mPartitionParams = nullptr;
    const std::vector<PenaltyRect>* mPenaltyRects = nullptr;
    const std::vector<PenaltyRect>* mPartition = nullptr;
    std::vector<PenaltyRect> mFreeRects;
    ASTNodeRefList mGoalRectNodes;
    ASTNodeRefList mGoalEntryNodes;
    ASTNodeRefList mSuccessors;
    std::vector<ASTNode> mNodes;

private:
    // Free rectangles by the cells of a coarse grid they cover; every cell
    // lists its rectangles in index order, so the first overlap found in a
    // cell is that cell's lowest.
    static constexpr int kCellShift = 5;
    static constexpr size_t kScanLimit = 48;
    void IndexFreeRect(int index);
    static uint64_t CellKey(int cx, int cy)
    {
        return (static_cast<uint64_t>(static_cast<uint32_t>(cx)) << 32) | static_cast<uint32_t>(cy);
    }
    std::unordered_map<uint64_t, std::vector<int>> mFreeCells;
    // Nodes by (tag, rectangle): open addressing over a power-of-two table,
    // each slot a key and the first node index with it, -1 when empty.
    struct NodeSlot
    {
        uint64_t key = 0;
        int node = -1;
    };
    std::vector<NodeSlot> mNodeIndex;
    size_t mNodeIndexUsed = 0;
    size_t FindNodeSlot(uint64_t key) const;
    void GrowNodeIndex();
    bool mStartRectGrown = false;
};

class Path : public SpacePartition
{
public:
    enum State
    {
        kComplete = 0,
        kSearching = 1,
        kSmoothing = 2,
        kNew = -1,
    };

    void InitPath(const RoutingParams* params);
    int OpenANode();
    int DoOneSmooth();
    void AdvancePath();
    bool PathComplete() const { return mState == kComplete; }

    int GetState() const { return mState; }
    int GetStepCount() const { return mStepCount; }
    int GetGoalIndexReached() const { return mGoalReached; }
    const std::vector<IPoint>& GetPoints() const { return mPoints; }
    const ASTNodeRefList& GetNodeChain() const { return mNodeChain; }
    const ASTNodeRefList& GetRectChain() const { return mRectChain; }
    int GetSmoothingLevel() const { return mSmoothLevel; }

private:
    bool InitAST();
    float EstimateDistanceToGoal(int node) const;
    // The cost of stepping from node from into node to, and where to enters.
    float StepCost(int from, int to, IPoint* entry) const;
    void BuildResult();

    // The open list is a heap ordered by f, then by when a node entered the
    // list: the node a linear scan for the smallest f would take first.
    bool OpenLess(int a, int b) const;
    void OpenPush(int node);
    void OpenUpdate(int node);
    void OpenRemove(int node);
    void SiftUp(size_t pos);
    void SiftDown(size_t pos);
    void PlaceInHeap(size_t pos, int node);

    const RoutingParams* mParams = nullptr;
    ASTNodeRefList mNodeChain;
    ASTNodeRefList mRectChain;
    std::vector<IPoint> mPoints;
    int mState = kNew;
    int mStepCount = 0;
    std::vector<int> mOpenHeap;
    std::vector<int> mHeapPos;      // per node, -1 when not open
    std::vector<uint64_t> mOpenSeq; // per node, when it last entered the open list
    std::vector<unsigned char> mClosed;
    uint64_t mNextSeq = 0;
    int mStart = 0;
    int mGoal = 1;
    int mCurrent = -1;
    int mGoalReached = -1;
    int mSmoothLevel = 0;
};
