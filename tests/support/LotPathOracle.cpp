/*
 * Finds a route by growing obstacle-free rectangles on demand and running A* over them, then
 * shortens it by sliding its points along the borders between rectangles. Run calls Init and
 * InitAST once, repeats OpenANode until it reports the end and then, if asked, Smooth until it
 * does the same. A node pairs a goal tag with a free rectangle, so each goal has its own layer of
 * nodes over one shared set of rectangles. Nodes, rectangles and successors refer to one another
 * by index and are never removed, because their vectors grow during the search.
 */
#include "tests/support/LotPathOracle.h"

#include <algorithm>
#include <cstdint>

namespace lotpath_oracle
{
namespace
{

struct Node
{
    int tag = -1;
    int rect = -1;
    // -1 means not expanded yet; 0 is a real answer for a node that leads nowhere.
    int successorCount = -1;
    int successorStart = 0;
    int penalty = 0;
    // Where the route enters this node's rectangle, not the rectangle's centre.
    IPoint point;
    int parent = -1;
    float f = 0.0f;
    float g = 0.0f;
    float h = 0.0f;
};

// The order left, top, right, bottom must match the signs of the step array in Expand.
int& Field(IRect& r, int i)
{
    return i == 0 ? r.left : i == 1 ? r.top : i == 2 ? r.right : r.bottom;
}

class Search
{
public:
    explicit Search(const RoutingParams& params) : p(params) {}

    const RoutingParams& p;
    std::vector<PenaltyRect> freeRects;
    // This and goalEntryNodes run parallel to mGoalRects; -1 stands for a goal that got no nodes.
    std::vector<int> goalRectNodes;
    std::vector<int> goalEntryNodes;
    // Holds each expanded node's successors as one unbroken run, found through successorStart and
    // successorCount.
    std::vector<int> successors;
    std::vector<Node> nodes;
    std::vector<int> nodeChain;
    std::vector<int> rectChain;
    std::vector<IPoint> points;
    std::vector<int> open;
    std::vector<int> closed;
    int current = 0;
    int goalReached = -1;
    int level = 0;

    const PenaltyRect* Partition(const IRect& r) const
    {
        return p.mCollisionGrid ? p.mCollisionGrid->GetIntersectingRect(&r) : nullptr;
    }
    int FreeRect(const IRect& r) const
    {
        for (size_t i = 0; i < freeRects.size(); ++i)
            if (RectsOverlap(r, freeRects[i]))
                return static_cast<int>(i);
        return -1;
    }
    // The first match counts: a goal inside the start's rectangle has two nodes with the same tag
    // and rectangle, and Init appends the goal's node before the entry node.
    int FindNode(int tag, int rect) const
    {
        for (size_t i = 0; i < nodes.size(); ++i)
            if (nodes[i].tag == tag && nodes[i].rect == rect)
                return static_cast<int>(i);
        return -1;
    }
    int Append(int tag, int rect, int penalty)
    {
        Node n;
        n.tag = tag;
        n.rect = rect;
        n.penalty = penalty;
        nodes.push_back(n);
        return static_cast<int>(nodes.size()) - 1;
    }

    // Grows the rectangle in place, one side at a time, as far as the partition, the other free
    // rectangles and the size cap allow. False means that it was blocked from the outset or ended
    // up empty. It must not be in freeRects yet, or it would collide with itself.
    bool Expand(PenaltyRect* r)
    {
        auto tooBig = [&] {
            return p.mLimitFreeRects &&
                   (RectX1(*r) - RectX0(*r) > p.mFreeRectCap || RectY1(*r) - RectY0(*r) > p.mFreeRectCap);
        };
        if (tooBig())
            return false;
        const PenaltyRect* P = Partition(*r);
        if ((P && P->IsImpassable()) || FreeRect(*r) != -1)
            return false;
        const IRect passed = *r;
        // With a cap of 128 the first step is 32, the same as without a cap; a cap below 4 still
        // gives 1.
        const int s = p.mLimitFreeRects ? std::max(p.mFreeRectCap / 4, 1) : 32;
        int step[4] = {-s, -s, s, s};
        int count = 0;
        int zeros = 0;
        int side = 0;
        // Sides take turns. The count bounds the turns, and four spent sides in a row end the
        // growth early.
        while (count < 200)
        {
            if (step[side] == 0)
            {
                ++count;
                if (++zeros == 4)
                    break;
                side = (side + 1) % 4;
                continue;
            }
            Field(*r, side) += step[side];
            const PenaltyRect* met = Partition(*r);
            // The step is undone if the rectangle would meet a different partition rectangle than
            // the one it began in, so that a single penalty holds for its whole area.
            if (tooBig() || met != P || (met && met->IsImpassable()) || FreeRect(*r) != -1 ||
                (P && !IsRectInside(*r, P)))
            {
                Field(*r, side) -= step[side];
                // The same side tries again with half the step: 32, 16, 8, 4, 2, 1, then 0, which
                // marks it as spent. Division truncates toward zero, so the negative steps end at
                // 0 too.
                step[side] /= 2;
                continue;
            }
            ++count;
            zeros = 0;
            side = (side + 1) % 4;
        }
        // Trims only the longer side, so the result lies within the grown area and needs no new
        // collision test.
        if (p.mFlag2)
        {
            const int w = RectX1(*r) - RectX0(*r);
            const int h = RectY1(*r) - RectY0(*r);
            const float aspect = static_cast<float>(p.mMaxAspect);
            if (w > h && h > 0 && static_cast<float>(w) / static_cast<float>(h) > aspect)
            {
                const IRect grown = *r;
                const int nw = static_cast<int>(static_cast<float>(h) * aspect);
                // Centres the trimmed span on the rectangle passed in, then shifts it back inside
                // the grown one. With height 20, aspect 4 and a seed at x 10 to 11 grown to 0 to
                // 200, the width becomes 80, the span -30 to 50, and the shift makes it 0 to 80.
                RectX0(*r) = (RectX0(passed) + RectX1(passed)) / 2 - nw / 2;
                RectX1(*r) = RectX0(*r) + nw;
                if (RectX0(*r) < RectX0(grown))
                    OffsetRect(*r, RectX0(grown) - RectX0(*r), 0);
                else if (RectX1(*r) > RectX1(grown))
                    OffsetRect(*r, RectX1(grown) - RectX1(*r), 0);
            }
            else if (h >= w && w > 0 && static_cast<float>(h) / static_cast<float>(w) > aspect)
            {
                const IRect grown = *r;
                const int nh = static_cast<int>(static_cast<float>(w) * aspect);
                RectY0(*r) = (RectY0(passed) + RectY1(passed)) / 2 - nh / 2;
                RectY1(*r) = RectY0(*r) + nh;
                if (RectY0(*r) < RectY0(grown))
                    OffsetRect(*r, 0, RectY0(grown) - RectY0(*r));
                else if (RectY1(*r) > RectY1(grown))
                    OffsetRect(*r, 0, RectY1(grown) - RectY1(*r));
            }
        }
        return !r->IsEmpty();
    }

    // Fixes the indexes that the rest relies on: rectangle 0 holds the start, node 0 is the start
    // and node 1 is the common end behind all goals.
    void Init()
    {
        PenaltyRect start(p.mStart.x, p.mStart.y, p.mStart.x + 1, p.mStart.y + 1, 0);
        // The result is ignored on purpose of indexing: the start's rectangle goes in even when it
        // could not grow, as a single cell.
        Expand(&start);
        freeRects.push_back(start);
        Append(-1, 0, 0);
        Append(-1, -1, 0);
        for (size_t k = 0; p.mGoalRects && k < p.mGoalRects->size(); ++k)
        {
            // Pushed before any continue, so that a skipped goal keeps its place as -1.
            goalRectNodes.push_back(-1);
            goalEntryNodes.push_back(-1);
            const PenaltyRect& G = (*p.mGoalRects)[k];
            const PenaltyRect* P = Partition(G);
            if (P && P->IsImpassable())
                continue;
            // A goal already covered by a free rectangle shares it, since free rectangles must not
            // overlap.
            int rect = FreeRect(G);
            if (rect == -1)
            {
                PenaltyRect grown = G;
                grown.penalty = P ? P->penalty : 0;
                if (!Expand(&grown))
                    continue;
                freeRects.push_back(grown);
                rect = static_cast<int>(freeRects.size()) - 1;
            }
            goalRectNodes.back() = Append(static_cast<int>(k), rect, freeRects[static_cast<size_t>(rect)].penalty);
            // The entry node stands in the start's rectangle but in this goal's layer, and carries
            // the goal's own penalty.
            goalEntryNodes.back() = Append(static_cast<int>(k), 0, G.penalty);
        }
    }

    // Walks the cells just outside the four edges, growing a free rectangle wherever none exists,
    // and adds the nodes found to the successors of n. New nodes keep the tag of n, so the search
    // never changes layers here.
    void Spatial(int n)
    {
        // A copy, because visit may push to freeRects and move its storage.
        const IRect R = freeRects[static_cast<size_t>(nodes[static_cast<size_t>(n)].rect)];
        const int tag = nodes[static_cast<size_t>(n)].tag;
        // Returns the obstacle or free rectangle covering the cell so that the walk can jump past
        // it, or null when nothing could be grown there. The pointer holds only until the next
        // visit.
        auto visit = [&](int x, int y) -> const IRect* {
            const PenaltyRect cell(x, y, x + 1, y + 1, 0);
            const PenaltyRect* P = Partition(cell);
            if (P && P->IsImpassable())
                return P;
            int rect = FreeRect(cell);
            if (rect == -1)
            {
                PenaltyRect grown = cell;
                grown.penalty = P ? P->penalty : p.mOpenGroundPenalty;
                if (!Expand(&grown))
                    return nullptr;
                freeRects.push_back(grown);
                rect = static_cast<int>(freeRects.size()) - 1;
            }
            int node = FindNode(tag, rect);
            if (node == -1)
                node = Append(tag, rect, freeRects[static_cast<size_t>(rect)].penalty);
            successors.push_back(node);
            ++nodes[static_cast<size_t>(n)].successorCount;
            return &freeRects[static_cast<size_t>(rect)];
        };
        for (int x = RectX0(R); x < RectX1(R);)
        {
            const IRect* met = visit(x, RectY0(R) - 1);
            // Jumps to the far end of what was met, but by one cell at least, so the loop always
            // advances. A neighbour ending at x 40 makes 40 the next cell.
            x = met ? std::max(RectX1(*met), x + 1) : x + 1;
        }
        for (int y = RectY0(R); y < RectY1(R);)
        {
            const IRect* met = visit(RectX1(R), y);
            y = met ? std::max(RectY1(*met), y + 1) : y + 1;
        }
        for (int x = RectX1(R) - 1; x >= RectX0(R);)
        {
            const IRect* met = visit(x, RectY1(R));
            // Going backwards, the next cell is the one before the neighbour: one starting at x 20
            // leads to 19.
            x = met ? std::min(RectX0(*met) - 1, x - 1) : x - 1;
        }
        for (int y = RectY1(R) - 1; y >= RectY0(R);)
        {
            const IRect* met = visit(RectX0(R) - 1, y);
            y = met ? std::min(RectY0(*met) - 1, y - 1) : y - 1;
        }
    }

    // Builds the successors on the first call and returns the stored count afterwards. One node is
    // finished before another begins, which keeps its run in successors unbroken.
    int Count(int n)
    {
        if (nodes[static_cast<size_t>(n)].successorCount >= 0)
            return nodes[static_cast<size_t>(n)].successorCount;
        nodes[static_cast<size_t>(n)].successorStart = static_cast<int>(successors.size());
        nodes[static_cast<size_t>(n)].successorCount = 0;
        if (n == 0)
        {
            for (int b : goalEntryNodes)
                if (b != -1)
                {
                    successors.push_back(b);
                    ++nodes[0].successorCount;
                }
        }
        else if (n != 1)
        {
            Spatial(n);
            // Taken after Spatial, which can append nodes and move their storage.
            const Node node = nodes[static_cast<size_t>(n)];
            for (size_t k = 0; k < goalRectNodes.size(); ++k)
                if (goalRectNodes[k] == n)
                {
                    successors.push_back(1);
                    ++nodes[static_cast<size_t>(n)].successorCount;
                }
            // When the goal lies in the start's rectangle no border leads to it, so the entry node
            // is linked to the goal's node directly.
            for (size_t k = 0; k < goalEntryNodes.size(); ++k)
                if (goalEntryNodes[k] == n)
                    for (int a : goalRectNodes)
                        if (a != -1 && nodes[static_cast<size_t>(a)].tag == node.tag &&
                            nodes[static_cast<size_t>(a)].rect == node.rect)
                        {
                            successors.push_back(a);
                            ++nodes[static_cast<size_t>(n)].successorCount;
                        }
        }
        return nodes[static_cast<size_t>(n)].successorCount;
    }

    // Growing both by one makes touching rectangles overlap in a strip two units wide along their
    // border. Squares 0 to 64 and 64 to 128 in x, both 0 to 64 in y, give x 63 to 65 and y -1 to
    // 65.
    IRect Interface(int a, int b) const
    {
        IRect ra = freeRects[static_cast<size_t>(a)];
        IRect rb = freeRects[static_cast<size_t>(b)];
        InflateRect(ra, 1, 1);
        InflateRect(rb, 1, 1);
        IRect out = MakeRect(std::max(RectX0(ra), RectX0(rb)), std::max(RectY0(ra), RectY0(rb)),
                             std::min(RectX1(ra), RectX1(rb)), std::min(RectY1(ra), RectY1(rb)));
        return out.IsEmpty() ? IRect{} : out;
    }

    // Straight distance to the centre of the node's own goal; the start and the end have no goal
    // and get 0.
    float Estimate(int n) const
    {
        const Node& node = nodes[static_cast<size_t>(n)];
        if (n <= 1 || node.tag < 0 || node.rect < 0)
            return 0.0f;
        return PointDistance(node.point, RectCentre((*p.mGoalRects)[static_cast<size_t>(node.tag)]));
    }

    void InitAST()
    {
        open.clear();
        closed.clear();
        nodes[0].point = p.mStart;
        nodes[0].h = Estimate(0);
        nodes[0].g = 0.0f;
        nodes[0].f = nodes[0].h;
        nodes[0].parent = -1;
        current = 0;
        open.push_back(0);
    }

    // Expands the current node and picks the next one. Returns 0 while there is more to do and 1
    // when the end was reached or the open list ran dry; in the latter case points stays empty and
    // goalReached stays -1.
    int OpenANode()
    {
        if (current == 1)
        {
            // The chain runs backwards from the end, so the first tag met is that of the goal
            // reached.
            for (int n = current; n != -1; n = nodes[static_cast<size_t>(n)].parent)
            {
                nodeChain.push_back(n);
                if (goalReached == -1 && nodes[static_cast<size_t>(n)].tag != -1)
                    goalReached = nodes[static_cast<size_t>(n)].tag;
            }
            current = -1;
            for (size_t i = nodeChain.size(); i-- > 0;)
            {
                const int rect = nodes[static_cast<size_t>(nodeChain[i])].rect;
                // Drops the end node and repeats of the same rectangle: rectangles 0, 0, 3, 5, -1
                // from start to end leave 0, 3, 5.
                if (rect != -1 && (rectChain.empty() || nodes[static_cast<size_t>(rectChain.back())].rect != rect))
                    rectChain.push_back(nodeChain[i]);
            }
            for (int n : rectChain)
                points.push_back(nodes[static_cast<size_t>(n)].point);
            // nodeChain[0] is the end, so nodeChain[1] is the goal's node. The extra point makes
            // points one longer than rectChain, which Smooth allows for.
            if (!nodeChain.empty() && !p.mFlag0)
                points.push_back(
                    RectCentre((*p.mGoalRects)[static_cast<size_t>(nodes[static_cast<size_t>(nodeChain[1])].tag)]));
            return 1;
        }
        const int c = current;
        // Must come before the references below are taken, as it can append nodes.
        const int count = Count(c);
        for (int i = 0; i < count; ++i)
        {
            const int s = successors[static_cast<size_t>(nodes[static_cast<size_t>(c)].successorStart + i)];
            const Node& X = nodes[static_cast<size_t>(c)];
            const Node& Y = nodes[static_cast<size_t>(s)];
            IPoint entry;
            float cost;
            if (c == 0)
            {
                entry = p.mStart;
                // The first edge charges the goal's penalty, which is how one goal is preferred
                // over another.
                cost = static_cast<float>(Y.penalty);
            }
            else if (s == 1)
            {
                entry = X.point;
                cost = 0.0f;
            }
            else
            {
                entry = X.rect == Y.rect ? X.point : RectCentre(Interface(X.rect, Y.rect));
                // The factor is the mean penalty plus one, rounded down: 10 and 0 give 6, so a
                // distance of 9 costs 60. The sum is 64 bits wide to keep large penalties from
                // overflowing.
                cost = (1.0f + PointDistance(entry, X.point)) *
                       static_cast<float>((static_cast<int64_t>(X.penalty) + Y.penalty + 2) >> 1);
            }
            const float g = X.g + cost;
            auto inClosed = std::find(closed.begin(), closed.end(), s);
            if (inClosed != closed.end())
            {
                // A closed node is opened again only for a strictly cheaper way; equal costs keep
                // the earlier parent.
                if (!(g < Y.g))
                    continue;
                closed.erase(inClosed);
            }
            const bool inOpen = std::find(open.begin(), open.end(), s) != open.end();
            if (inOpen && !(g < Y.g))
                continue;
            if (!inOpen)
                open.push_back(s);
            Node& S = nodes[static_cast<size_t>(s)];
            S.g = g;
            S.point = entry;
            S.h = Estimate(s);
            S.f = S.g + S.h;
            S.parent = c;
        }
        open.erase(std::find(open.begin(), open.end(), c));
        closed.push_back(c);
        if (open.empty())
            return 1;
        int best = open[0];
        // The strict comparison gives ties to the node nearest the front of the list.
        for (int n : open)
            if (nodes[static_cast<size_t>(n)].f < nodes[static_cast<size_t>(best)].f)
                best = n;
        current = best;
        return 0;
    }

    // Makes passes over the route until one shortens it, then returns 0 to be called again.
    // Returns 1 once a pass with step 1 changes nothing.
    int Smooth()
    {
        const size_t n = rectChain.size();
        if (n < 2)
            return 1;
        for (;;)
        {
            // Successive levels give steps of 100, 25, 11, 6, 4, 2, 2 and 1.
            const int a = std::max(100 / ((level + 1) * (level + 1)), 1);
            bool improved = false;
            // The start and an appended goal centre are never moved.
            for (size_t i = 1; i < n; ++i)
            {
                const IRect strip = Interface(nodes[static_cast<size_t>(rectChain[i - 1])].rect,
                                              nodes[static_cast<size_t>(rectChain[i])].rect);
                const IPoint prev = points[i - 1];
                const IPoint cur = points[i];
                const bool hasNext = i + 1 < points.size();
                auto length = [&](IPoint q) {
                    return PointDistance(prev, q) + PointDistance(q, hasNext ? points[i + 1] : q);
                };
                IPoint best = cur;
                float bestLength = PointDistance(prev, cur) + PointDistance(cur, hasNext ? points[i + 1] : cur);
                std::vector<IPoint> candidates;
                // The strip is two units wide across the border, so points slide only along it,
                // staying strictly inside. For y -1 to 65 and a point at 32, step 100 fits neither
                // way, while step 25 offers 57 and 7.
                if (RectX1(strip) - RectX0(strip) > 2)
                {
                    if (cur.x < RectX1(strip) - a)
                        candidates.push_back(IPoint{cur.x + a, cur.y});
                    if (RectX0(strip) + a < cur.x)
                        candidates.push_back(IPoint{cur.x - a, cur.y});
                }
                if (RectY1(strip) - RectY0(strip) > 2)
                {
                    if (cur.y < RectY1(strip) - a)
                        candidates.push_back(IPoint{cur.x, cur.y + a});
                    if (RectY0(strip) + a < cur.y)
                        candidates.push_back(IPoint{cur.x, cur.y - a});
                }
                for (const IPoint& q : candidates)
                    if (length(q) < bestLength)
                    {
                        best = q;
                        bestLength = length(q);
                    }
                if (!(best == cur))
                    improved = true;
                points[i] = best;
            }
            if (improved)
                return 0;
            ++level;
            if (a <= 1)
                return 1;
        }
    }
};

} // namespace

Result Run(const RoutingParams& params, int budget)
{
    Search search(params);
    search.Init();
    search.InitAST();
    Result result;
    int state = 1;
    // The test precedes the increment, so a budget of 10 allows up to 11 steps. Stopping during
    // the search leaves no points; stopping during smoothing keeps the route as shortened so far.
    while (state != 0 && result.steps <= budget)
    {
        ++result.steps;
        if (state == 1)
        {
            if (search.OpenANode() == 1)
                state = params.mSmooth ? 2 : 0;
        }
        else if (search.Smooth() == 1)
        {
            state = 0;
        }
    }
    result.points = search.points;
    result.goal = search.goalReached;
    result.freeRects = static_cast<int>(search.freeRects.size());
    return result;
}

} // namespace lotpath_oracle
