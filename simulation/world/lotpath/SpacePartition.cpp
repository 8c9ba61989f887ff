/*
 * Finds a route by an A* search over free rectangles grown on demand. Init grows one around the
 * start and each goal it can; expanding a node probes the cells along its rectangle's border and
 * reuses or grows the neighbours there. A node pairs a goal's tag with a rectangle, so each goal
 * has its own layer of nodes over shared rectangles. After InitPath, each AdvancePath call does
 * one step: first expanding a node, later, when asked, shortening the found points. Rectangles and
 * nodes refer to each other by index, because their vectors move as they grow.
 */
#include "simulation/world/lotpath/SpacePartition.h"

#include <algorithm>
#include <cstdint>

namespace
{

// Bounds the turns counted in ExpandRect: steps that held and visits to a side with no step left.
// Refused tries are not counted.
constexpr int kMaxExpandMoves = 200;

// The four fields of a rectangle in storage order: minimum y, minimum x,
// maximum y, maximum x. Growing walks them in this order.
int& Side(IRect& r, int side)
{
    switch (side)
    {
    case 0:
        return r.left;
    case 1:
        return r.top;
    case 2:
        return r.right;
    default:
        return r.bottom;
    }
}

int Width(const IRect& r)
{
    return RectX1(r) - RectX0(r);
}
int Height(const IRect& r)
{
    return RectY1(r) - RectY0(r);
}

uint64_t NodeKey(int tag, int rect)
{
    // Both halves pass through uint32_t, so that a tag or rectangle of -1 fills only its own 32
    // bits. Tag 2 with rectangle 5 gives 0x0000000200000005.
    return (static_cast<uint64_t>(static_cast<uint32_t>(tag)) << 32) | static_cast<uint32_t>(rect);
}

int CellOf(int v, int shift)
{
    // The shift rounds towards minus infinity, so coordinate -1 falls in cell -1 and not in cell 0
    // with the small positive ones, as a division would have it.
    return v >> shift;
}

} // namespace

int FindIntersectingRect(const IRect* r, const std::vector<PenaltyRect>& rects)
{
    // Returns the lowest index that overlaps; GetIntersectingFreeRect gives the same answer when
    // it uses cells.
    for (size_t i = 0; i < rects.size(); ++i)
        if (RectsOverlap(*r, rects[i]))
            return static_cast<int>(i);
    return -1;
}

bool ASTNodeRefList::ContainsValue(int value) const
{
    return std::find(begin(), end(), value) != end();
}

void ASTNodeRefList::RemoveValue(int value)
{
    // Removes the first occurrence only; a value that is not there is ignored.
    auto it = std::find(begin(), end(), value);
    if (it != end())
        erase(it);
}

SpacePartition::SpacePartition()
{
    mFreeRects.reserve(1000);
    mSuccessors.reserve(20000);
    mNodes.reserve(6000);
}

void SpacePartition::Clear()
{
    mFreeRects.clear();
    mNodes.clear();
    mGoalRectNodes.clear();
    mGoalEntryNodes.clear();
    mSuccessors.clear();
    mFreeCells.clear();
    // The table keeps its size for the next search and is wiped only if something was entered.
    if (mNodeIndexUsed > 0)
        std::fill(mNodeIndex.begin(), mNodeIndex.end(), NodeSlot{});
    mNodeIndexUsed = 0;
}

ASTNode* SpacePartition::GetNode(int index)
{
    // The pointer holds only until the next AppendNode, which may move the vector.
    return index >= 0 && static_cast<size_t>(index) < mNodes.size() ? &mNodes[static_cast<size_t>(index)] : nullptr;
}

const ASTNode* SpacePartition::GetNode(int index) const
{
    return index >= 0 && static_cast<size_t>(index) < mNodes.size() ? &mNodes[static_cast<size_t>(index)] : nullptr;
}

void SpacePartition::IndexFreeRect(int index)
{
    const PenaltyRect& r = mFreeRects[static_cast<size_t>(index)];
    if (r.IsEmpty())
        return;
    // Maximum edges are exclusive, so the last cell is that of the maximum minus one. Rectangles
    // are entered in rising index order, which leaves each cell's list sorted;
    // GetIntersectingFreeRect depends on that.
    for (int cx = CellOf(RectX0(r), kCellShift); cx <= CellOf(RectX1(r) - 1, kCellShift); ++cx)
        for (int cy = CellOf(RectY0(r), kCellShift); cy <= CellOf(RectY1(r) - 1, kCellShift); ++cy)
            mFreeCells[CellKey(cx, cy)].push_back(index);
}

int SpacePartition::AppendFreeRect(const PenaltyRect& r)
{
    const int index = static_cast<int>(mFreeRects.size());
    mFreeRects.push_back(r);
    // A short list is scanned faster than cells are looked up.
    if (mFreeRects.size() == kScanLimit + 1)
    {
        for (int i = 0; i <= index; ++i)
            IndexFreeRect(i);
    }
    else if (mFreeRects.size() > kScanLimit)
    {
        IndexFreeRect(index);
    }
    return index;
}

int SpacePartition::AppendNode(int tag, int rect, int penalty)
{
    const int index = static_cast<int>(mNodes.size());
    ASTNode node;
    node.tag = tag;
    node.rect = rect;
    node.penalty = penalty;
    mNodes.push_back(node);
    // Keeps the table at most half full, so that probing always meets a free slot. A table of 1024
    // slots doubles when entry 513 is about to go in.
    if ((mNodeIndexUsed + 1) * 2 > mNodeIndex.size())
        GrowNodeIndex();
    NodeSlot& slot = mNodeIndex[FindNodeSlot(NodeKey(tag, rect))];
    // When the key is taken, the earlier node stays the one FindNode returns. This happens for a
    // goal inside the start's rectangle, whose goal node and entry node share tag and rectangle.
    if (slot.node == -1)
    {
        slot.key = NodeKey(tag, rect);
        slot.node = index;
        ++mNodeIndexUsed;
    }
    return index;
}

int SpacePartition::FindNode(int tag, int rect) const
{
    // Without slots the mask would wrap round and the probe would read outside the table.
    if (mNodeIndex.empty())
        return -1;
    return mNodeIndex[FindNodeSlot(NodeKey(tag, rect))].node;
}

size_t SpacePartition::FindNodeSlot(uint64_t key) const
{
    // The mask needs a power of two, which 1024 and its doublings are. The upper half of the
    // product is used because its low bits depend only on the rectangle: nodes of different tags
    // on one rectangle would all start probing at the same slot.
    const size_t mask = mNodeIndex.size() - 1;
    size_t i = static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> 32) & mask;
    while (mNodeIndex[i].node != -1 && mNodeIndex[i].key != key)
        i = (i + 1) & mask;
    return i;
}

void SpacePartition::GrowNodeIndex()
{
    std::vector<NodeSlot> old = std::move(mNodeIndex);
    mNodeIndex.assign(old.empty() ? 1024 : old.size() * 2, NodeSlot{});
    // A slot's place depends on the table size, so each entry is placed anew.
    for (const NodeSlot& slot : old)
        if (slot.node != -1)
            mNodeIndex[FindNodeSlot(slot.key)] = slot;
}

int SpacePartition::GetIntersectingFreeRect(const IRect* r) const
{
    if (r->IsEmpty())
        return -1;
    if (mFreeRects.size() <= kScanLimit)
        return FindIntersectingRect(r, mFreeRects);
    // Looks for the lowest overlapping index over all cells the rectangle touches. The lists are
    // sorted, so a cell is done at its first overlap or once its indices reach the best so far.
    int best = -1;
    for (int cx = CellOf(RectX0(*r), kCellShift); cx <= CellOf(RectX1(*r) - 1, kCellShift); ++cx)
    {
        for (int cy = CellOf(RectY0(*r), kCellShift); cy <= CellOf(RectY1(*r) - 1, kCellShift); ++cy)
        {
            auto it = mFreeCells.find(CellKey(cx, cy));
            if (it == mFreeCells.end())
                continue;
            for (int index : it->second)
            {
                if (best != -1 && index >= best)
                    break;
                if (RectsOverlap(*r, mFreeRects[static_cast<size_t>(index)]))
                {
                    best = index;
                    break;
                }
            }
        }
    }
    return best;
}

bool SpacePartition::AnyFreeRectOverlaps(const IRect& r) const
{
    return GetIntersectingFreeRect(&r) != -1;
}

const PenaltyRect* SpacePartition::GetIntersectingPartitionRect(const IRect* r) const
{
    // Without a grid everything counts as open ground.
    if (!mPartitionParams || !mPartitionParams->mCollisionGrid)
        return nullptr;
    return mPartitionParams->mCollisionGrid->GetIntersectingRect(r);
}

bool SpacePartition::ExpandRect(PenaltyRect* r)
{
    const RoutingParams& params = *mPartitionParams;
    const bool limit = params.mLimitFreeRects;
    const int cap = params.mFreeRectCap;
    // The three refusals up here leave r untouched: already over the cap, on impassable ground, or
    // overlapping a free rectangle.
    if (limit && (Width(*r) > cap || Height(*r) > cap))
        return false;
    const PenaltyRect* region = GetIntersectingPartitionRect(r);
    if ((region && region->IsImpassable()) || AnyFreeRectOverlaps(*r))
        return false;

    const IRect passedIn = *r;
    const int s = limit ? std::max(cap / 4, 1) : 32;
    // Each side keeps its own step, halved on every refusal until the integer division makes it 0,
    // for negative steps as well. A side with 13 units of room refuses 32 and 16, takes 8, later
    // 4, then 1, and ends flush with the obstacle.
    int step[4] = {-s, -s, s, s};
    int moves = 0;
    int zeroRun = 0;
    int side = 0;
    while (moves < kMaxExpandMoves)
    {
        if (step[side] == 0)
        {
            ++moves;
            // Four idle sides in a row mean that nothing can grow any more. A step that holds sets
            // the count back to zero.
            if (++zeroRun >= 4)
                break;
            side = (side + 1) & 3;
            continue;
        }
        int& field = Side(*r, side);
        field += step[side];
        // A rectangle begun inside a penalty region must stay within it, so that one penalty holds
        // for its whole area.
        bool refused = (limit && (Width(*r) > cap || Height(*r) > cap)) || (region && !IsRectInside(*r, region));
        // The part r just gained; before the move r overlapped no free
        // rectangle, and in open ground no penalty rectangle either, so
        // only this strip can bring one in.
        IRect gained = *r;
        if (side == 0)
            gained.right = gained.left - step[side];
        else if (side == 1)
            gained.bottom = gained.top - step[side];
        else if (side == 2)
            gained.left = gained.right - step[side];
        else
            gained.top = gained.bottom - step[side];
        if (!refused)
        {
            // In a region the lookup must keep returning that same region; in open ground, where
            // region is null, the new strip must meet nothing.
            const PenaltyRect* met = GetIntersectingPartitionRect(region ? r : &gained);
            refused = met != region || (met && met->IsImpassable());
        }
        if (!refused)
            refused = AnyFreeRectOverlaps(gained);
        if (refused)
        {
            // Takes the move back and tries the same side again with half the step.
            field -= step[side];
            step[side] /= 2;
            continue;
        }
        ++moves;
        zeroRun = 0;
        side = (side + 1) & 3;
    }

    // Cuts an overlong rectangle down to the allowed aspect, centred on the cell it grew from and
    // then pushed back inside the grown area. With height 10, aspect 4, a grown span of 0 to 100
    // and a cell at 5, the width becomes 40, the span -15 to 25, and after the push 0 to 40.
    if (params.mFlag2)
    {
        const int w = Width(*r);
        const int h = Height(*r);
        const float aspect = static_cast<float>(params.mMaxAspect);
        if (w > h && h > 0 && static_cast<float>(w) / static_cast<float>(h) > aspect)
        {
            const IRect grown = *r;
            const int newW = static_cast<int>(static_cast<float>(h) * aspect);
            const int centre = (RectX0(passedIn) + RectX1(passedIn)) / 2;
            RectX0(*r) = centre - newW / 2;
            RectX1(*r) = RectX0(*r) + newW;
            if (RectX0(*r) < RectX0(grown))
                OffsetRect(*r, RectX0(grown) - RectX0(*r), 0);
            else if (RectX1(*r) > RectX1(grown))
                OffsetRect(*r, RectX1(grown) - RectX1(*r), 0);
        }
        else if (h >= w && w > 0 && static_cast<float>(h) / static_cast<float>(w) > aspect)
        {
            const IRect grown = *r;
            const int newH = static_cast<int>(static_cast<float>(w) * aspect);
            const int centre = (RectY0(passedIn) + RectY1(passedIn)) / 2;
            RectY0(*r) = centre - newH / 2;
            RectY1(*r) = RectY0(*r) + newH;
            if (RectY0(*r) < RectY0(grown))
                OffsetRect(*r, 0, RectY0(grown) - RectY0(*r));
            else if (RectY1(*r) > RectY1(grown))
                OffsetRect(*r, 0, RectY1(grown) - RectY1(*r));
        }
    }
    return !r->IsEmpty();
}

void SpacePartition::Init(const RoutingParams* params)
{
    Clear();
    // Only the pointer is kept, so params must outlive the search.
    mPartitionParams = params;
    mPenaltyRects = params->mObstacleRects;
    mPartition = params->mRoomPartition;

    PenaltyRect start(params->mStart.x, params->mStart.y, params->mStart.x + 1, params->mStart.y + 1, 0);
    // The start cell is kept even when it cannot grow, for instance on impassable ground, so that
    // the search has somewhere to begin. The flag lets the neighbour probing know that rectangle 0
    // may lie on such ground.
    mStartRectGrown = ExpandRect(&start);
    const int startRect = AppendFreeRect(start);
    // The order fixes the numbers: node 0 is the start and node 1 the common end of all goals,
    // which has no rectangle. CountSuccessors tests for both numbers.
    AppendNode(-1, startRect, 0);
    AppendNode(-1, -1, 0);

    if (!params->mGoalRects)
        return;
    const std::vector<PenaltyRect>& goals = *params->mGoalRects;
    for (size_t k = 0; k < goals.size(); ++k)
    {
        // Both lists get an entry for each goal, so that their index is the goal's tag; -1 stays
        // for a goal that cannot be used.
        mGoalRectNodes.push_back(-1);
        mGoalEntryNodes.push_back(-1);
        const PenaltyRect& goal = goals[k];
        const PenaltyRect* region = GetIntersectingPartitionRect(&goal);
        if (region && region->IsImpassable())
            continue;
        // A goal lying in a rectangle that already exists, the start's or an earlier goal's,
        // shares it, because free rectangles must not overlap.
        int rect = GetIntersectingFreeRect(&goal);
        if (rect == -1)
        {
            PenaltyRect grown = goal;
            grown.penalty = region ? region->penalty : 0;
            if (!ExpandRect(&grown))
                continue;
            rect = AppendFreeRect(grown);
        }
        const int tag = static_cast<int>(k);
        mGoalRectNodes.back() = AppendNode(tag, rect, mFreeRects[static_cast<size_t>(rect)].penalty);
        // The way into this goal's layer: the start's rectangle under the goal's tag. It carries
        // the goal's own penalty, which StepCost charges on the step from the start.
        mGoalEntryNodes.back() = AppendNode(tag, startRect, goal.penalty);
    }
}

int SpacePartition::CountSuccessors(int n)
{
    ASTNode* node = GetNode(n);
    if (!node)
        return 0;
    // Successors are built once, on first demand, and read from mSuccessors afterwards.
    if (node->successorCount >= 0)
        return node->successorCount;
    // The node's successors must lie in one unbroken run from here, so no other node's list may be
    // built in between.
    node->successorStart = static_cast<int>(mSuccessors.size());
    node->successorCount = 0;
    if (n == 0)
    {
        for (int entry : mGoalEntryNodes)
        {
            if (entry != -1)
            {
                mSuccessors.push_back(entry);
                ++mNodes[0].successorCount;
            }
        }
    }
    else if (n != 1)
    {
        BuildSpatialSuccessorList(n);
        // Building the list can append nodes and move mNodes, so the node is read again by index
        // and the pointer above is not used any more.
        const int tag = mNodes[static_cast<size_t>(n)].tag;
        const int rect = mNodes[static_cast<size_t>(n)].rect;
        if (tag >= 0 && static_cast<size_t>(tag) < mGoalRectNodes.size())
        {
            if (mGoalRectNodes[static_cast<size_t>(tag)] == n)
            {
                // The goal's rectangle leads on to the common end, node 1.
                mSuccessors.push_back(1);
                ++mNodes[static_cast<size_t>(n)].successorCount;
            }
            if (mGoalEntryNodes[static_cast<size_t>(tag)] == n)
            {
                // Links the entry node to the goal node when both lie on the same rectangle, that
                // is, when the goal is within the start's. No border has to be crossed then, so
                // the probing would not find the goal.
                for (size_t k = 0; k < mGoalRectNodes.size(); ++k)
                {
                    const int a = mGoalRectNodes[k];
                    if (a != -1 && mNodes[static_cast<size_t>(a)].tag == tag &&
                        mNodes[static_cast<size_t>(a)].rect == rect)
                    {
                        mSuccessors.push_back(a);
                        ++mNodes[static_cast<size_t>(n)].successorCount;
                    }
                }
            }
        }
    }
    return mNodes[static_cast<size_t>(n)].successorCount;
}

int SpacePartition::GetNthSuccessor(int n, int i)
{
    const int count = CountSuccessors(n);
    if (i < 0 || i >= count)
        return -1;
    return mSuccessors[static_cast<size_t>(mNodes[static_cast<size_t>(n)].successorStart + i)];
}

void SpacePartition::BuildSpatialSuccessorList(int n)
{
    // A copy, since growing neighbours appends to mFreeRects and can move it. Only cells sharing
    // an edge are probed, so rectangles that meet at a corner alone are not linked.
    const IRect around = mFreeRects[static_cast<size_t>(mNodes[static_cast<size_t>(n)].rect)];
    const int tag = mNodes[static_cast<size_t>(n)].tag;
    const int x0 = RectX0(around);
    const int y0 = RectY0(around);
    const int x1 = RectX1(around);
    const int y1 = RectY1(around);

    // Four sides: the row above left to right, the column right top to
    // bottom, the row below right to left, the column left bottom to top.
    for (int side = 0; side < 4; ++side)
    {
        int pos;
        int end;
        int dir;
        switch (side)
        {
        case 0:
            pos = x0, end = x1, dir = 1;
            break;
        case 1:
            pos = y0, end = y1, dir = 1;
            break;
        case 2:
            pos = x1 - 1, end = x0 - 1, dir = -1;
            break;
        default:
            pos = y1 - 1, end = y0 - 1, dir = -1;
            break;
        }
        while (dir > 0 ? pos < end : pos > end)
        {
            int px;
            int py;
            if (side == 0)
                px = pos, py = y0 - 1;
            else if (side == 1)
                px = x1, py = pos;
            else if (side == 2)
                px = pos, py = y1;
            else
                px = x0 - 1, py = pos;
            const PenaltyRect probe(px, py, px + 1, py + 1, 0);
            const IRect* jumpPast = nullptr;
            // A grown free rectangle never overlaps impassable space, so a
            // probe that lands in one needs no penalty lookup; only the start
            // cell may have been kept without growing.
            int rect = GetIntersectingFreeRect(&probe);
            const PenaltyRect* region = nullptr;
            if (rect == -1 || (rect == 0 && !mStartRectGrown))
                region = GetIntersectingPartitionRect(&probe);
            if (region && region->IsImpassable())
            {
                jumpPast = region;
            }
            else
            {
                if (rect == -1)
                {
                    PenaltyRect grown = probe;
                    grown.penalty = region ? region->penalty : mPartitionParams->mOpenGroundPenalty;
                    // If growing fails, rect stays -1 and the cell is merely stepped over.
                    if (ExpandRect(&grown))
                        rect = AppendFreeRect(grown);
                }
                if (rect != -1)
                {
                    // The neighbour stays in this node's goal layer; a node already made for the
                    // same tag and rectangle is reused.
                    int node = FindNode(tag, rect);
                    if (node == -1)
                        node = AppendNode(tag, rect, mFreeRects[static_cast<size_t>(rect)].penalty);
                    mSuccessors.push_back(node);
                    ++mNodes[static_cast<size_t>(n)].successorCount;
                    // Taken after any append, and used only before the next one, so the pointer is
                    // still good.
                    jumpPast = &mFreeRects[static_cast<size_t>(rect)];
                }
            }
            if (!jumpPast)
            {
                // A cell that could not be grown is stepped over.
                pos += dir;
                continue;
            }
            const bool alongX = side == 0 || side == 2;
            // Skips everything the rectangle covers along this side. Going up, a neighbour
            // spanning 4 to 12 sends the probe on to 12; going down, to 3.
            const int next = dir > 0 ? (alongX ? RectX1(*jumpPast) : RectY1(*jumpPast))
                                     : (alongX ? RectX0(*jumpPast) : RectY0(*jumpPast)) - 1;
            // Never stand still or step back, whatever shape the rectangle.
            pos = dir > 0 ? std::max(next, pos + 1) : std::min(next, pos - 1);
        }
    }
}

bool SpacePartition::FindInterfaceRect(int rectA, int rectB, IRect* out) const
{
    IRect a = mFreeRects[static_cast<size_t>(rectA)];
    IRect b = mFreeRects[static_cast<size_t>(rectB)];
    // Growing both by one cell makes neighbours overlap in a strip two wide across their common
    // edge. With x spans 0 to 10 and 10 to 20 and y spans 0 to 8, the strip is x 9 to 11, y -1 to
    // 9.
    InflateRect(a, 1, 1);
    InflateRect(b, 1, 1);
    *out = MakeRect(std::max(RectX0(a), RectX0(b)), std::max(RectY0(a), RectY0(b)), std::min(RectX1(a), RectX1(b)),
                    std::min(RectY1(a), RectY1(b)));
    if (out->IsEmpty())
    {
        *out = IRect{};
        return false;
    }
    return true;
}

IPoint SpacePartition::FindInterfacePoint(int rectA, int rectB) const
{
    IRect strip;
    // The result is not checked, so the two rectangles must be neighbours.
    FindInterfaceRect(rectA, rectB, &strip);
    return RectCentre(strip);
}

// ---------------------------------------------------------------------------

void Path::InitPath(const RoutingParams* params)
{
    mParams = params;
    // Resets the partition and creates the start and goal nodes, so it has to come before InitAST,
    // which sizes its arrays by the node count.
    Init(params);
    mNodeChain.clear();
    mRectChain.clear();
    mPoints.clear();
    mSmoothLevel = 0;
    mStepCount = 0;
    mState = 0;
    mGoalReached = -1;
    if (InitAST())
        mState = kSearching;
}

bool Path::InitAST()
{
    mOpenHeap.clear();
    // Kept per node: the place in the heap, -1 when not open; the order of opening; and whether
    // the node is closed.
    mHeapPos.assign(mNodes.size(), -1);
    mOpenSeq.assign(mNodes.size(), 0);
    mClosed.assign(mNodes.size(), 0);
    mNextSeq = 0;
    GetTerminals(&mStart, &mGoal);
    ASTNode& start = mNodes[static_cast<size_t>(mStart)];
    start.point = mParams->mStart;
    start.h = EstimateDistanceToGoal(mStart);
    start.g = 0.0f;
    start.f = start.h;
    start.parent = -1;
    mCurrent = mStart;
    OpenPush(mStart);
    return true;
}

float Path::EstimateDistanceToGoal(int n) const
{
    if (n == mStart || n == mGoal)
        return 0.0f;
    const ASTNode& node = mNodes[static_cast<size_t>(n)];
    if (node.rect < 0 || node.tag < 0 || !mParams->mGoalRects ||
        static_cast<size_t>(node.tag) >= mParams->mGoalRects->size())
        return 0.0f;
    // Measured from the node's point to the centre of its goal, so the point must be set before
    // this is called.
    return PointDistance(node.point, RectCentre((*mParams->mGoalRects)[static_cast<size_t>(node.tag)]));
}

float Path::StepCost(int from, int to, IPoint* entry) const
{
    const ASTNode& x = mNodes[static_cast<size_t>(from)];
    const ASTNode& y = mNodes[static_cast<size_t>(to)];
    // Leaving the start costs only the entry node's penalty, as the mover has not moved yet.
    if (from == mStart)
    {
        *entry = mParams->mStart;
        return static_cast<float>(y.penalty);
    }
    if (to == mGoal)
    {
        *entry = x.point;
        return 0.0f;
    }
    *entry = x.rect == y.rect ? x.point : FindInterfacePoint(x.rect, y.rect);
    // Penalties as large as the impassable mark must not wrap.
    const int64_t weight = (static_cast<int64_t>(x.penalty) + y.penalty + 2) >> 1;
    // Weighs the distance by the mean of both penalties plus one. Penalties 4 and 10 give (4 + 10
    // + 2) >> 1 = 8, and a distance of 9 then costs (1 + 9) * 8 = 80. The added 1 makes a crossing
    // cost something even over no distance.
    return (1.0f + PointDistance(*entry, x.point)) * static_cast<float>(weight);
}

int Path::OpenANode()
{
    // Returns 1 when the search is over, with or without a route, and 0 while there is more to do.
    if (mCurrent == mGoal)
    {
        BuildResult();
        return 1;
    }
    if (mCurrent < 0)
        return 1;
    const int c = mCurrent;
    const int count = CountSuccessors(c);
    // CountSuccessors may just have created nodes, and the arrays must cover them before they are
    // indexed below.
    if (mHeapPos.size() < mNodes.size())
    {
        mHeapPos.resize(mNodes.size(), -1);
        mOpenSeq.resize(mNodes.size(), 0);
        mClosed.resize(mNodes.size(), 0);
    }
    for (int i = 0; i < count; ++i)
    {
        const int s = GetNthSuccessor(c, i);
        IPoint entry;
        const float g = mNodes[static_cast<size_t>(c)].g + StepCost(c, s, &entry);
        ASTNode& node = mNodes[static_cast<size_t>(s)];
        bool isOpen = mHeapPos[static_cast<size_t>(s)] != -1;
        if (mClosed[static_cast<size_t>(s)])
        {
            // A closed node reached more cheaply is opened again, since its point, and with it the
            // cost of going on from there, depends on the way in.
            if (!(g < node.g))
                continue;
            mClosed[static_cast<size_t>(s)] = 0;
        }
        else if (isOpen && !(g < node.g))
        {
            continue;
        }
        node.g = g;
        // The point goes in before the estimate, which reads it.
        node.point = entry;
        node.h = EstimateDistanceToGoal(s);
        node.f = node.g + node.h;
        node.parent = c;
        if (isOpen)
            OpenUpdate(s);
        else
            OpenPush(s);
    }
    // The node stays in the heap while its successors are handled, then leaves by its recorded
    // position, because a cheaper one may have taken the front.
    OpenRemove(c);
    mClosed[static_cast<size_t>(c)] = 1;
    // Every reachable node is used up: mGoalReached stays -1 and mPoints stays empty.
    if (mOpenHeap.empty())
        return 1;
    mCurrent = mOpenHeap.front();
    return 0;
}

void Path::BuildResult()
{
    // Follows the parents back, so mNodeChain runs from the end to the start. The first tag met on
    // the way is the goal reached; the end node itself has tag -1.
    for (int n = mCurrent; n != -1; n = mNodes[static_cast<size_t>(n)].parent)
    {
        mNodeChain.push_back(n);
        if (mGoalReached == -1 && mNodes[static_cast<size_t>(n)].tag >= 0)
            mGoalReached = mNodes[static_cast<size_t>(n)].tag;
    }
    mCurrent = -1;
    int lastRect = -1;
    for (auto it = mNodeChain.rbegin(); it != mNodeChain.rend(); ++it)
    {
        const int rect = mNodes[static_cast<size_t>(*it)].rect;
        // Drops the end node, which has no rectangle, and merges neighbours on the same one, such
        // as the start and its entry node, keeping the earlier.
        if (rect != -1 && rect != lastRect)
        {
            mRectChain.push_back(*it);
            lastRect = rect;
        }
    }
    for (int n : mRectChain)
        mPoints.push_back(mNodes[static_cast<size_t>(n)].point);
    // mNodeChain[1] is the node just before the end. Its goal's centre is added as a last point,
    // so mPoints can be one longer than mRectChain.
    if (mNodeChain.size() >= 2 && !mParams->mFlag0)
    {
        const int tag = mNodes[static_cast<size_t>(mNodeChain[1])].tag;
        if (tag >= 0 && mParams->mGoalRects && static_cast<size_t>(tag) < mParams->mGoalRects->size())
            mPoints.push_back(RectCentre((*mParams->mGoalRects)[static_cast<size_t>(tag)]));
    }
}

int Path::DoOneSmooth()
{
    const size_t n = mRectChain.size();
    if (n < 2)
        return 1;
    for (;;)
    {
        // The step shrinks with the level: 100, 25, 11, 6, 4, 2, 2, 1. A level is left only after
        // a pass that improved nothing.
        const int a = std::max(100 / ((mSmoothLevel + 1) * (mSmoothLevel + 1)), 1);
        bool improved = false;
        // Starts at 1 because the route must begin where the mover stands. The added goal centre
        // lies beyond n and stays put too.
        for (size_t i = 1; i < n; ++i)
        {
            IRect strip;
            FindInterfaceRect(mNodes[static_cast<size_t>(mRectChain[i - 1])].rect,
                              mNodes[static_cast<size_t>(mRectChain[i])].rect, &strip);
            const IPoint prev = mPoints[i - 1];
            const IPoint cur = mPoints[i];
            const IPoint next = i + 1 < mPoints.size() ? mPoints[i + 1] : cur;
            IPoint best = cur;
            float bestLength = PointDistance(prev, cur) + PointDistance(cur, next);
            auto tryPoint = [&](IPoint candidate) {
                // A last point without a successor is measured against its predecessor alone.
                const IPoint last = i + 1 < mPoints.size() ? next : candidate;
                const float length = PointDistance(prev, candidate) + PointDistance(candidate, last);
                // Strictly shorter, so a point cannot swing between two equal places and keep the
                // smoothing going for ever.
                if (length < bestLength)
                {
                    best = candidate;
                    bestLength = length;
                }
            };
            // The strip is two wide across the common edge, so a side longer than that runs along
            // it, and the point may slide only that way.
            if (RectX1(strip) - RectX0(strip) > 2)
            {
                if (cur.x < RectX1(strip) - a)
                    tryPoint(IPoint{cur.x + a, cur.y});
                if (RectX0(strip) + a < cur.x)
                    tryPoint(IPoint{cur.x - a, cur.y});
            }
            if (RectY1(strip) - RectY0(strip) > 2)
            {
                if (cur.y < RectY1(strip) - a)
                    tryPoint(IPoint{cur.x, cur.y + a});
                if (RectY0(strip) + a < cur.y)
                    tryPoint(IPoint{cur.x, cur.y - a});
            }
            if (!(best == cur))
                improved = true;
            mPoints[i] = best;
        }
        // One improving pass ends the call, which keeps each step of the search short.
        if (improved)
            return 0;
        ++mSmoothLevel;
        if (a <= 1)
            return 1;
    }
}

void Path::AdvancePath()
{
    // Does one step per call and nothing in any other state, so the caller repeats it until the
    // path is complete or its budget is spent.
    if (mState == kSearching)
    {
        ++mStepCount;
        if (OpenANode() == 1)
            mState = mParams->mSmooth ? kSmoothing : kComplete;
    }
    else if (mState == kSmoothing)
    {
        ++mStepCount;
        if (DoOneSmooth() == 1)
            mState = kComplete;
    }
}

// ---------------------------------------------------------------------------

bool Path::OpenLess(int a, int b) const
{
    const float fa = mNodes[static_cast<size_t>(a)].f;
    const float fb = mNodes[static_cast<size_t>(b)].f;
    if (fa < fb)
        return true;
    if (fb < fa)
        return false;
    // On equal f the node opened first goes first, which keeps the order the same from run to run.
    return mOpenSeq[static_cast<size_t>(a)] < mOpenSeq[static_cast<size_t>(b)];
}

void Path::PlaceInHeap(size_t pos, int node)
{
    // Heap and recorded position change together here; OpenUpdate and OpenRemove find nodes by
    // that position.
    mOpenHeap[pos] = node;
    mHeapPos[static_cast<size_t>(node)] = static_cast<int>(pos);
}

void Path::SiftUp(size_t pos)
{
    const int node = mOpenHeap[pos];
    while (pos > 0)
    {
        const size_t parent = (pos - 1) / 2;
        if (!OpenLess(node, mOpenHeap[parent]))
            break;
        PlaceInHeap(pos, mOpenHeap[parent]);
        pos = parent;
    }
    // The moving node is written once, at its final place. This also records the position of one
    // that did not move, on which OpenPush relies.
    PlaceInHeap(pos, node);
}

void Path::SiftDown(size_t pos)
{
    const int node = mOpenHeap[pos];
    const size_t size = mOpenHeap.size();
    for (;;)
    {
        size_t child = pos * 2 + 1;
        if (child >= size)
            break;
        if (child + 1 < size && OpenLess(mOpenHeap[child + 1], mOpenHeap[child]))
            ++child;
        if (!OpenLess(mOpenHeap[child], node))
            break;
        PlaceInHeap(pos, mOpenHeap[child]);
        pos = child;
    }
    PlaceInHeap(pos, node);
}

void Path::OpenPush(int node)
{
    if (mHeapPos.size() < mNodes.size())
    {
        mHeapPos.resize(mNodes.size(), -1);
        mOpenSeq.resize(mNodes.size(), 0);
        mClosed.resize(mNodes.size(), 0);
    }
    mOpenSeq[static_cast<size_t>(node)] = mNextSeq++;
    mOpenHeap.push_back(node);
    SiftUp(mOpenHeap.size() - 1);
}

void Path::OpenUpdate(int node)
{
    const size_t pos = static_cast<size_t>(mHeapPos[static_cast<size_t>(node)]);
    // The new f may send the node either way, and at most one of the two calls moves it. The
    // position is read again because the first may have changed it.
    SiftUp(pos);
    SiftDown(static_cast<size_t>(mHeapPos[static_cast<size_t>(node)]));
}

void Path::OpenRemove(int node)
{
    const int at = mHeapPos[static_cast<size_t>(node)];
    if (at < 0)
        return;
    const size_t pos = static_cast<size_t>(at);
    mHeapPos[static_cast<size_t>(node)] = -1;
    const int last = mOpenHeap.back();
    mOpenHeap.pop_back();
    // The last entry fills the gap. Coming from another branch of the heap, it may have to go up
    // or down. If the removed node was itself the last, nothing is left to fill.
    if (pos < mOpenHeap.size())
    {
        PlaceInHeap(pos, last);
        SiftUp(pos);
        SiftDown(static_cast<size_t>(mHeapPos[static_cast<size_t>(last)]));
    }
}
