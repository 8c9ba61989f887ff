#include "render/model/RaycastLastHit.h"

#include "engine/formats/graphics/ERModel.h"
#include "engine/formats/graphics/ERShader.h"
#include "engine/formats/graphics/EShader.h"
#include "engine/formats/graphics/ESubModel.h"
#include "render/model/EQuadTree.h"
#include "render/model/ESubModelDraw.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace
{

std::atomic<unsigned long long> gTriangleTests{0};
RaycastLastHit::LevelGroundModel gLevelGroundModel = nullptr;

constexpr float kParallel = 1e-05f;

// Corner `i` of a strip's list: its position index, then the position in
// the part's format.
EVec3 ListCorner(const ESubModelShader& part, const ESMSStrip& strip, unsigned int i)
{
    const int at = static_cast<int>(strip.ListIndex(i)) * part.GetComponents();
    if (part.IsCompressed())
        return EVec3(strip.positions16[at] / 4096.0f, strip.positions16[at + 1] / 4096.0f,
                     strip.positions16[at + 2] / 4096.0f);
    return EVec3(strip.positionsF[at], strip.positionsF[at + 1], strip.positionsF[at + 2]);
}

// The corners of one strip's list as ListCorner reads them, with what it
// looks up per corner looked up once for the strip.
class ListCorners
{
public:
    ListCorners(const ESubModelShader& part, const ESMSStrip& strip)
        : mIndex(strip.IndexData()), mStride(2ull * strip.indexStride), mComponents(part.GetComponents()),
          mCompressed(part.IsCompressed()), mShorts(strip.positions16.GetData()), mFloats(strip.positionsF.GetData())
    {
    }
    EVec3 operator()(unsigned int i) const
    {
        const unsigned char* at = mIndex + mStride * i;
        const int k = static_cast<int>((static_cast<unsigned int>(at[0]) << 8) | at[1]) * mComponents;
        if (mCompressed)
            return EVec3(mShorts[k] / 4096.0f, mShorts[k + 1] / 4096.0f, mShorts[k + 2] / 4096.0f);
        return EVec3(mFloats[k], mFloats[k + 1], mFloats[k + 2]);
    }

private:
    const unsigned char* mIndex;
    unsigned long long mStride;
    int mComponents;
    bool mCompressed;
    const short* mShorts;
    const float* mFloats;
};

bool HasList(const ESMSStrip& strip)
{
    return strip.hasIndexData && strip.listVertexCount >= 3 && strip.indexStride != 0;
}

// Whether the triangle ending at list position i can be read.
bool TriangleInList(const ESMSStrip& strip, int i)
{
    return HasList(strip) && i >= 2 && static_cast<unsigned int>(i) < strip.listVertexCount;
}

void RecordTriangle(const ESMSStrip& strip, int i, RaycastLastHit* lastHit)
{
    if (!lastHit)
        return;
    lastHit->m_triangle = i;
    lastHit->m_vertexFlags = i < strip.vertexFlags.GetSize() ? strip.vertexFlags[i] : 0u;
}

bool TestTriangle(const ESubModelShader& part, const ESMSStrip& strip, int i, const EVec3& origin,
                  const EVec3& direction, EVec3& hitPoint, float& distance)
{
    const auto u = static_cast<unsigned int>(i);
    return _RayTriIntersection(origin, direction, ListCorner(part, strip, u - 2), ListCorner(part, strip, u - 1),
                               ListCorner(part, strip, u), distance, hitPoint, true);
}

void ReadTriangle(ERModel* model, const RaycastLastHit& hit, EVec3* triangle)
{
    if (!model || !triangle || hit.m_subModelIndex < 0 || hit.m_subModelIndex >= model->GetSubModelCount())
        return;
    const ESubModel& sub = model->GetSubModel(hit.m_subModelIndex);
    if (hit.m_partIndex < 0 || hit.m_partIndex >= sub.GetShaderCount())
        return;
    const ESubModelShader& part = sub.GetPart(hit.m_partIndex);
    if (hit.m_stripIndex < 0 || hit.m_stripIndex >= part.GetStripCount())
        return;
    const ESMSStrip& strip = part.GetStrip(hit.m_stripIndex);
    if (!TriangleInList(strip, hit.m_triangle))
        return;
    const auto i = static_cast<unsigned int>(hit.m_triangle);
    for (unsigned int k = 0; k < 3; ++k)
        triangle[k] = ListCorner(part, strip, i - 2 + k);
}

} // namespace

void RaycastLastHit::Reset()
{
    m_modelId = -1;
    m_instanceSlot = -1;
    m_subModelIndex = -1;
    m_partIndex = -1;
    m_stripIndex = -1;
    m_triangle = 0;
    m_shaderRenderFlags = 0;
    m_shaderId = 0;
    m_levelValue = 0;
    m_vertexFlags = 0;
    m_point = EVec3(0.0f, 0.0f, 3.402823e38f);
    m_valid = true;
}

void RaycastLastHit::SetLevelGroundModel(LevelGroundModel find)
{
    gLevelGroundModel = find;
}

void RaycastLastHit::ExtractVertexData(RaycastLastHit a, RaycastLastHit b, EVec3* triangleA, EVec3* triangleB,
                                       ERLevel* level)
{
    if (a.m_instanceSlot == -1 || b.m_instanceSlot == -1)
        return;
    ExtractVertexData(a, b, triangleA, triangleB, gLevelGroundModel && level ? gLevelGroundModel(level) : nullptr);
}

int RaycastLastHit::CoincidenceTest(RaycastLastHit a, RaycastLastHit b, EVec3* shared, ERLevel* level)
{
    return CoincidenceTest(a, b, shared, gLevelGroundModel && level ? gLevelGroundModel(level) : nullptr);
}

void RaycastLastHit::ExtractVertexData(const RaycastLastHit& a, const RaycastLastHit& b, EVec3* triangleA,
                                       EVec3* triangleB, ERModel* model)
{
    if (a.m_instanceSlot == -1 || b.m_instanceSlot == -1 || !model)
        return;
    ReadTriangle(model, a, triangleA);
    ReadTriangle(model, b, triangleB);
}

int RaycastLastHit::CoincidenceTest(const RaycastLastHit& a, const RaycastLastHit& b, EVec3* shared, ERModel* model)
{
    if (!a.m_valid || !b.m_valid)
        return 0;
    // Corners that cannot be read compare as two different far points.
    EVec3 triangleA[3] = {EVec3(1e30f, 0, 0), EVec3(1e30f, 0, 0), EVec3(1e30f, 0, 0)};
    EVec3 triangleB[3] = {EVec3(-1e30f, 0, 0), EVec3(-1e30f, 0, 0), EVec3(-1e30f, 0, 0)};
    ExtractVertexData(a, b, triangleA, triangleB, model);
    int count = 0;
    for (const EVec3& p : triangleA)
    {
        for (const EVec3& q : triangleB)
        {
            if (count < 3 && p == q)
            {
                if (shared)
                    shared[count] = p;
                ++count;
            }
        }
    }
    return count;
}

bool _RayTriIntersection(const EVec3& origin, const EVec3& direction, const EVec3& cornerA, const EVec3& cornerB,
                         const EVec3& cornerC, float& distance, EVec3& hitPoint, bool twoSided)
{
    gTriangleTests.fetch_add(1, std::memory_order_relaxed);
    const EVec3 ab = cornerB - cornerA;
    const EVec3 ac = cornerC - cornerA;
    const EVec3 n = ab / ac;
    const float d = -(cornerA * n);
    const float denom = n * direction;
    if (std::fabs(denom) < kParallel)
        return false;
    if (!twoSided && denom > 0.0f)
        return false;
    const float t = -(d + n * origin) / denom;
    if (!(t > 0.0f) || t > distance)
        return false;
    const EVec3 p = origin + direction * t;

    // Project onto the plane of the two coordinates other than the normal's
    // largest.
    const float nx = std::fabs(n.x), ny = std::fabs(n.y), nz = std::fabs(n.z);
    int first = 0, second = 1;
    if (nx >= ny && nx >= nz)
        first = 1, second = 2;
    else if (ny >= nz)
        first = 0, second = 2;
    const EVec3 q = p - cornerA;
    const float u0 = q[first], u1 = ab[first], u2 = ac[first];
    const float w0 = q[second], w1 = ab[second], w2 = ac[second];
    float alpha = 0.0f, beta = 0.0f;
    if (std::fabs(u1) < kParallel)
    {
        beta = u0 / u2;
        if (!(beta >= 0.0f && beta <= 1.0f))
            return false;
        alpha = (w0 - beta * w2) / w1;
    }
    else
    {
        beta = (w0 * u1 - u0 * w1) / (w2 * u1 - u2 * w1);
        if (!(beta >= 0.0f && beta <= 1.0f))
            return false;
        alpha = (u0 - beta * u2) / u1;
    }
    if (!(alpha >= 0.0f && alpha + beta <= 1.0f))
        return false;
    distance = t;
    hitPoint = p;
    return true;
}

unsigned long long RaycastTriangleTests()
{
    return gTriangleTests.load(std::memory_order_relaxed);
}

bool RaycastIntersectionStrip(ESubModelShader& part, ESMSStrip* strip, const EVec3& origin, const EVec3& direction,
                              EVec3& hitPoint, float& distance, bool firstHit, RaycastLastHit* lastHit)
{
    if (!strip || ESubModelDraw::NoRayCast(part) || !HasList(*strip))
        return false;
    // People cast straight down through the ground every frame: a triangle
    // whose plan misses the ray's point cannot be hit, which spares the full
    // test for nearly every triangle of the strip. Each corner is read once,
    // as the window slides along the list.
    const bool vertical = direction.x == 0.0f && direction.y == 0.0f;
    // Nor can any triangle of a strip whose whole plan misses it.
    if (vertical && strip->MissesPlan(origin.x, origin.y))
        return false;
    bool hit = false;
    const ListCorners corner(part, *strip);
    EVec3 a = corner(0), b = corner(1);
    for (int i = 2; static_cast<unsigned int>(i) < strip->listVertexCount; ++i)
    {
        const EVec3 c = corner(static_cast<unsigned int>(i));
        const bool missesPlan = vertical && ((origin.x < a.x && origin.x < b.x && origin.x < c.x) ||
                                             (origin.x > a.x && origin.x > b.x && origin.x > c.x) ||
                                             (origin.y < a.y && origin.y < b.y && origin.y < c.y) ||
                                             (origin.y > a.y && origin.y > b.y && origin.y > c.y));
        if (!missesPlan && _RayTriIntersection(origin, direction, a, b, c, distance, hitPoint, true))
        {
            hit = true;
            RecordTriangle(*strip, i, lastHit);
            if (firstHit)
                return true;
        }
        a = b;
        b = c;
    }
    return hit;
}

bool RaycastIntersectionStripLast(ESubModelShader& part, ESMSStrip* strip, const EVec3& origin, const EVec3& direction,
                                  EVec3& hitPoint, float& distance, RaycastLastHit* lastHit)
{
    if (!strip || !lastHit || !lastHit->m_valid || lastHit->m_triangle == 0 || !part.IsCompressed() ||
        ESubModelDraw::NoRayCast(part) || !TriangleInList(*strip, lastHit->m_triangle))
        return false;
    if (!TestTriangle(part, *strip, lastHit->m_triangle, origin, direction, hitPoint, distance))
        return false;
    RecordTriangle(*strip, lastHit->m_triangle, lastHit);
    return true;
}

bool RaycastIntersection(ESubModelShader& part, const EVec3& origin, const EVec3& direction, EVec3& hitPoint,
                         float& distance, bool firstHit, bool full, RaycastLastHit* lastHit)
{
    if (ESubModelDraw::NoRayCast(part))
        return false;
    int skip = -1;
    if (firstHit && lastHit && lastHit->m_stripIndex != -1 && !full && lastHit->m_stripIndex < part.GetStripCount())
    {
        ESMSStrip* strip = &part.GetStrip(lastHit->m_stripIndex);
        if (RaycastIntersectionStripLast(part, strip, origin, direction, hitPoint, distance, lastHit) ||
            RaycastIntersectionStrip(part, strip, origin, direction, hitPoint, distance, firstHit, lastHit))
            return true;
        skip = lastHit->m_stripIndex;
    }
    bool hit = false;
    for (int s = 0; s < part.GetStripCount(); ++s)
    {
        if (s == skip)
            continue;
        if (RaycastIntersectionStrip(part, &part.GetStrip(s), origin, direction, hitPoint, distance, firstHit, lastHit))
        {
            hit = true;
            if (lastHit)
                lastHit->m_stripIndex = s;
            if (firstHit)
                return true;
        }
    }
    return hit;
}

namespace
{
// The sub-model's trees in the order ESubModelDraw::TreesInKeyOrder gives
// them, kept on the stack: every ray asks for them, a sub-model has a
// handful, and two heap lists and a sort per ray cost more than a short
// ray's triangles.
class KeyOrderedTrees
{
public:
    explicit KeyOrderedTrees(const ESubModel& sub)
    {
        if (sub.GetTreeCount() > kInline)
        {
            mMany = ESubModelDraw::TreesInKeyOrder(sub);
            mBegin = mMany.data();
            mEnd = mBegin + mMany.size();
            return;
        }
        int count = 0;
        for (int i = 0; i < sub.GetTreeCount(); ++i)
        {
            const ESMTreeBound& entry = sub.GetTree(i);
            if (!entry.tree)
                continue;
            // Past every equal key, as the stable sort keeps them.
            int at = count;
            for (; at > 0 && mKeys[at - 1] > entry.key; --at)
            {
                mKeys[at] = mKeys[at - 1];
                mTrees[at] = mTrees[at - 1];
            }
            mKeys[at] = entry.key;
            mTrees[at] = entry.tree;
            ++count;
        }
        mBegin = mTrees.data();
        mEnd = mBegin + count;
    }
    KeyOrderedTrees(const KeyOrderedTrees&) = delete;
    KeyOrderedTrees& operator=(const KeyOrderedTrees&) = delete;
    EQuadTree* const* begin() const { return mBegin; }
    EQuadTree* const* end() const { return mEnd; }

private:
    static constexpr int kInline = 16;
    std::array<EQuadTree*, kInline> mTrees{};
    std::array<unsigned int, kInline> mKeys{};
    std::vector<EQuadTree*> mMany;
    EQuadTree* const* mBegin = nullptr;
    EQuadTree* const* mEnd = nullptr;
};

// A full cast straight down at (x, y) tests, leaf by leaf of the trees in key
// order, the triangles of each leaf's part whose corners do not all lie on
// one side of the point, and keeps the last nearest hit. The cells name
// those triangles ahead: each cell lists, in the order the cast would come
// to them, the (leaf, strip, triangle) whose leaf region and corners' plan
// box both reach into the cell. A triangle is placed from the cell of the
// low corner of that overlap to the cell of its high one, and a point's
// cell is rounded the same way: rounding keeps the order of what it
// rounds, so every triangle the cast would test at a point is in the
// point's cell. The cast then tests exactly those, in the same order, with
// the same arithmetic.
class DownCasts : public ESubModel::RendererData
{
public:
    // Cells that answer nothing (the cast walks the trees) when the
    // corners or the regions are not all finite numbers.
    static std::unique_ptr<DownCasts> Make(ESubModel& sub);
    bool Usable() const { return mUsable; }

    bool Cast(const EVec3& origin, const EVec3& direction, EVec3& hitPoint, float& distance,
              RaycastLastHit* lastHit) const;

private:
    struct Leaf
    {
        // Where every node on the way down from the root holds the point.
        float low[2];
        float high[2];
        ESubModelShader* part;
    };
    struct Entry
    {
        std::uint16_t leaf;
        std::uint16_t strip;
        std::uint32_t triangle;
    };
    int CellOf(float x, float y) const
    {
        const int column = std::min(static_cast<int>((x - mLow[0]) * mScale[0]), mColumns - 1);
        const int row = std::min(static_cast<int>((y - mLow[1]) * mScale[1]), mRows - 1);
        return row * mColumns + column;
    }
    static bool Holds(const float* low, const float* high, float x, float y)
    {
        return x >= low[0] && x <= high[0] && y >= low[1] && y <= high[1];
    }

    bool mUsable = false;
    std::vector<Leaf> mLeaves;
    float mLow[2] = {};
    float mHigh[2] = {};
    float mScale[2] = {};
    int mColumns = 1;
    int mRows = 1;
    // Cell c's entries are mEntries[mStarts[c]] up to mEntries[mStarts[c + 1]].
    std::vector<unsigned int> mStarts;
    std::vector<Entry> mEntries;
};

constexpr int kMaxCellsAside = 256;
constexpr std::size_t kMaxNamed = 0xFFFF;

bool Finite(float v)
{
    return std::isfinite(v);
}

std::unique_ptr<DownCasts> DownCasts::Make(ESubModel& sub)
{
    auto made = std::make_unique<DownCasts>();
    auto unusable = [] { return std::make_unique<DownCasts>(); };
    // The leaves in the order the trees' point queries give them.
    const KeyOrderedTrees trees(sub);
    for (EQuadTree* root : trees)
    {
        struct Step
        {
            const EQuadTree* node;
            float low[2];
            float high[2];
        };
        std::vector<Step> stack{{root, {-INFINITY, -INFINITY}, {INFINITY, INFINITY}}};
        while (!stack.empty())
        {
            Step step = stack.back();
            stack.pop_back();
            const EBound3& box = step.node->m_actualBounds;
            if (!Finite(box.min.x) || !Finite(box.min.y) || !Finite(box.max.x) || !Finite(box.max.y))
                return unusable();
            step.low[0] = std::max(step.low[0], box.min.x);
            step.low[1] = std::max(step.low[1], box.min.y);
            step.high[0] = std::min(step.high[0], box.max.x);
            step.high[1] = std::min(step.high[1], box.max.y);
            // A node no point is in hides all below it.
            if (step.low[0] > step.high[0] || step.low[1] > step.high[1])
                continue;
            if (step.node->IsLeaf())
            {
                made->mLeaves.push_back(
                    {{step.low[0], step.low[1]}, {step.high[0], step.high[1]}, step.node->m_shader});
                continue;
            }
            // Children go on the stack last first, so the first comes off first.
            for (int c = 3; c >= 0; --c)
                if (const EQuadTree* child = step.node->m_children[c])
                    stack.push_back({child, {step.low[0], step.low[1]}, {step.high[0], step.high[1]}});
        }
    }
    // Each triangle's cell rectangle, in the cast's order.
    struct Placed
    {
        Entry entry;
        float low[2];
        float high[2];
    };
    std::vector<Placed> placed;
    bool any = false;
    // An entry names its leaf and strip in 16 bits each.
    if (made->mLeaves.size() > kMaxNamed)
        return unusable();
    for (unsigned int l = 0; l < made->mLeaves.size(); ++l)
    {
        const Leaf& leaf = made->mLeaves[l];
        ESubModelShader& part = *leaf.part;
        if (part.GetStripCount() > static_cast<int>(kMaxNamed))
            return unusable();
        for (int s = 0; s < part.GetStripCount(); ++s)
        {
            const ESMSStrip& strip = part.GetStrip(s);
            if (!HasList(strip))
                continue;
            const ListCorners corner(part, strip);
            EVec3 a = corner(0), b = corner(1);
            if (!Finite(a.x) || !Finite(a.y) || !Finite(b.x) || !Finite(b.y))
                return unusable();
            for (unsigned int i = 2; i < strip.listVertexCount; ++i)
            {
                const EVec3 c = corner(i);
                if (!Finite(c.x) || !Finite(c.y))
                    return unusable();
                Placed p{{static_cast<std::uint16_t>(l), static_cast<std::uint16_t>(s), i},
                         {std::max(std::min({a.x, b.x, c.x}), leaf.low[0]),
                          std::max(std::min({a.y, b.y, c.y}), leaf.low[1])},
                         {std::min(std::max({a.x, b.x, c.x}), leaf.high[0]),
                          std::min(std::max({a.y, b.y, c.y}), leaf.high[1])}};
                a = b;
                b = c;
                // No point is in both the leaf's region and the corners' box.
                if (p.low[0] > p.high[0] || p.low[1] > p.high[1])
                    continue;
                for (int k = 0; k < 2; ++k)
                {
                    made->mLow[k] = any ? std::min(made->mLow[k], p.low[k]) : p.low[k];
                    made->mHigh[k] = any ? std::max(made->mHigh[k], p.high[k]) : p.high[k];
                }
                any = true;
                placed.push_back(p);
            }
        }
    }
    // Twice as many cells as triangles, as square as the extent allows: a
    // ground's triangle then reaches into a few, and a cell holds little
    // more than the triangles over its points.
    const float width = made->mHigh[0] - made->mLow[0];
    const float depth = made->mHigh[1] - made->mLow[1];
    const double cells = std::max(1.0, static_cast<double>(placed.size()) * 2.0);
    const double side = std::sqrt(cells * std::max(width, 1e-3f) / std::max(depth, 1e-3f));
    made->mColumns = static_cast<int>(std::clamp(side, 1.0, static_cast<double>(kMaxCellsAside)));
    made->mRows = static_cast<int>(std::clamp(cells / made->mColumns, 1.0, static_cast<double>(kMaxCellsAside)));
    made->mScale[0] = width > 0.0f ? static_cast<float>(made->mColumns) / width : 0.0f;
    made->mScale[1] = depth > 0.0f ? static_cast<float>(made->mRows) / depth : 0.0f;
    const auto count = static_cast<std::size_t>(made->mColumns) * static_cast<std::size_t>(made->mRows);
    std::vector<unsigned int> starts(count + 1, 0);
    auto each = [&](const Placed& p, auto&& visit) {
        const int first = made->CellOf(p.low[0], p.low[1]);
        const int last = made->CellOf(p.high[0], p.high[1]);
        for (int row = first / made->mColumns; row <= last / made->mColumns; ++row)
            for (int column = first % made->mColumns; column <= last % made->mColumns; ++column)
                visit(static_cast<std::size_t>(row * made->mColumns + column));
    };
    for (const Placed& p : placed)
        each(p, [&](std::size_t cell) { ++starts[cell + 1]; });
    for (std::size_t k = 1; k <= count; ++k)
        starts[k] += starts[k - 1];
    made->mEntries.resize(starts[count]);
    std::vector<unsigned int> next(starts.begin(), starts.end() - 1);
    for (const Placed& p : placed)
        each(p, [&](std::size_t cell) { made->mEntries[next[cell]++] = p.entry; });
    made->mStarts = std::move(starts);
    if (!any)
        made->mLow[0] = made->mLow[1] = INFINITY;
    made->mUsable = true;
    return made;
}

bool DownCasts::Cast(const EVec3& origin, const EVec3& direction, EVec3& hitPoint, float& distance,
                     RaycastLastHit* lastHit) const
{
    const float x = origin.x, y = origin.y;
    // Outside every triangle's box (or not a number) the cast tests none.
    if (!Holds(mLow, mHigh, x, y))
        return false;
    const auto cell = static_cast<std::size_t>(CellOf(x, y));
    bool hit = false;
    const ESubModelShader* lastPart = nullptr;
    bool partCasts = false;
    for (unsigned int k = mStarts[cell]; k < mStarts[cell + 1]; ++k)
    {
        const Entry& entry = mEntries[k];
        const Leaf& leaf = mLeaves[entry.leaf];
        if (!Holds(leaf.low, leaf.high, x, y))
            continue;
        ESubModelShader& part = *leaf.part;
        if (&part != lastPart)
        {
            lastPart = &part;
            partCasts = !ESubModelDraw::NoRayCast(part);
        }
        if (!partCasts || static_cast<int>(entry.strip) >= part.GetStripCount())
            continue;
        ESMSStrip& strip = part.GetStrip(static_cast<int>(entry.strip));
        if (entry.triangle >= strip.listVertexCount || !HasList(strip))
            continue;
        const ListCorners corner(part, strip);
        const EVec3 a = corner(entry.triangle - 2), b = corner(entry.triangle - 1), c = corner(entry.triangle);
        const bool missesPlan = (x < a.x && x < b.x && x < c.x) || (x > a.x && x > b.x && x > c.x) ||
                                (y < a.y && y < b.y && y < c.y) || (y > a.y && y > b.y && y > c.y);
        if (missesPlan || !_RayTriIntersection(origin, direction, a, b, c, distance, hitPoint, true))
            continue;
        hit = true;
        RecordTriangle(strip, static_cast<int>(entry.triangle), lastHit);
        if (lastHit)
        {
            lastHit->m_stripIndex = static_cast<int>(entry.strip);
            lastHit->m_partIndex = part.m_index;
            lastHit->m_shaderId = part.GetShaderId();
            lastHit->m_shaderRenderFlags = ESubModelDraw::RenderFlags(part);
        }
    }
    return hit;
}

} // namespace

bool RaycastIntersection(ESubModel& sub, const EVec3& treeOrigin, const EVec3& origin, const EVec3& direction,
                         EVec3& hitPoint, float& distance, bool firstHit, bool full, RaycastLastHit* lastHit)
{
    if (lastHit && lastHit->m_partIndex != -1 && !full && lastHit->m_partIndex >= 0 &&
        lastHit->m_partIndex < sub.GetShaderCount())
    {
        if (RaycastIntersection(sub.GetPart(lastHit->m_partIndex), origin, direction, hitPoint, distance, firstHit,
                                false, lastHit))
            return true;
    }
    const bool vertical = direction.x == 0.0f && direction.y == 0.0f;
    // A full cast straight down (the ground under a person, a car or a
    // dropped object) goes through the submodel's cells.
    if (vertical && full && !firstHit && treeOrigin.x == origin.x && treeOrigin.y == origin.y)
    {
        if (!sub.mpRendererData)
            sub.mpRendererData = DownCasts::Make(sub);
        const auto* cells = static_cast<const DownCasts*>(sub.mpRendererData.get());
        if (cells->Usable())
            return cells->Cast(origin, direction, hitPoint, distance, lastHit);
    }
    bool hit = false;
    TArray<ESubModelShader*> candidates;
    const KeyOrderedTrees trees(sub);
    for (EQuadTree* tree : trees)
    {
        candidates.RemoveAll();
        if (vertical)
            tree->GetSMSListForRayIntersection2D(treeOrigin, candidates);
        else
            tree->GetSMSListForRayIntersection(treeOrigin, direction, candidates);
        for (int c = 0; c < candidates.GetSize(); ++c)
        {
            ESubModelShader& part = *candidates[c];
            if (!RaycastIntersection(part, origin, direction, hitPoint, distance, firstHit, true, lastHit))
                continue;
            hit = true;
            if (lastHit)
            {
                lastHit->m_partIndex = part.m_index;
                lastHit->m_shaderId = part.GetShaderId();
                lastHit->m_shaderRenderFlags = ESubModelDraw::RenderFlags(part);
            }
            if (firstHit)
                return true;
        }
    }
    return hit;
}

void ForgetDownCasts(ESubModel& sub)
{
    sub.mpRendererData.reset();
}
