/*
 * Thins out and reshapes a route's points in place, then tries the result with a simulated walk to
 * learn which segments are too tight. The interpolator merges near points first and drops needless
 * ones next, asking the tester whether spots are passable and whether a pushed corner can still be
 * walked. The tester moves in tiles and seconds with the animator's current style speed, so the
 * style has to be chosen before smoothing starts. The segments that failed are kept as indexes
 * into the trimmed list and hold until the next route is smoothed.
 */
#include "anim/person/route/SmoothRoute.h"

#include "anim/person/core/SAnimator2.h"
#include "simulation/objects/placement/CCollisionGrid.h"
#include "simulation/person/person/cXPerson.h"

#include <algorithm>
#include <cmath>

namespace
{

constexpr float kPi = 3.14159265358979323846f;
constexpr float kTwoPi = 2.0f * kPi;
// Three sixteenths of a tile. The test is strict, so points exactly three units apart stay
// separate.
constexpr float kMergeDistance = 0.1875f;
// Six degrees in radians.
constexpr float kStraightAngle = 0.10471976f;
constexpr float kCornerAngle = kPi / 4.0f;
constexpr float kCoarseStep = 0.25f;
constexpr float kCornerPush = 0.1f;
constexpr float kRouteStep = 0.1f;
constexpr float kCornerStep = 0.2f;

// Route points count sixteenths of a tile; the geometry here is done in tiles.
EVec2 ToTiles(const FTilePt& p)
{
    return EVec2(static_cast<float>(p.x) / 16.0f, static_cast<float>(p.y) / 16.0f);
}

float Length(const EVec2& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y);
}

// A vector of no length comes back unchanged, so callers have to allow for a zero result.
EVec2 Unit(const EVec2& v)
{
    const float length = Length(v);
    return length > 0.0f ? EVec2(v.x / length, v.y / length) : v;
}

// The minus turns the map's downward y into angles that grow counter-clockwise, as in the
// animator's own headings.
float Heading(const EVec2& v)
{
    return std::atan2(-v.y, v.x);
}

// Erases from the back, so that the indexes still to come stay valid: with 2 and 5 marked, erasing
// 2 first would move the other point to 4. Duplicates go first, or a second point would be erased
// in their place.
void RemoveMarked(std::vector<FTilePt>* list, std::vector<int>& marked)
{
    std::sort(marked.begin(), marked.end());
    marked.erase(std::unique(marked.begin(), marked.end()), marked.end());
    for (auto it = marked.rbegin(); it != marked.rend(); ++it)
        list->erase(list->begin() + *it);
}

} // namespace

// Brings an angle into the range above -pi up to and including pi, so a difference of headings
// names the shorter way round: 3 pi / 2 becomes -pi / 2.
float SmoothRouteTester::FixAngle(float angle)
{
    while (angle > kPi)
        angle -= kTwoPi;
    while (angle <= -kPi)
        angle += kTwoPi;
    return angle;
}

// Cuts the fraction off instead of rounding: 1.99 tiles is 31.84 units and becomes 31.
FTilePt SmoothRouteTester::GetFTilePt(const EVec2& p)
{
    return FTilePt(static_cast<int>(p.x * 16.0f), static_cast<int>(p.y * 16.0f));
}

bool SmoothRouteTester::CanPlace(const EVec2& p) const
{
    const CCollisionGrid* grid = cXPerson::GetStaticCollisionGrid();
    if (!grid)
        return true;
    const FTilePt at = GetFTilePt(p);
    return !grid->PointIsWithinImpassableRect(&at);
}

float SmoothRouteTester::GetAngularVelocity(float speed, float distance, float delta, bool& ok)
{
    ok = true;
    const float c = 1.0f - std::cos(2.0f * delta);
    // Close to zero when the target lies nearly straight ahead or straight behind; the radius
    // would then grow without limit, so a fixed rate is returned.
    if (c <= 0.01f)
        return kTwoPi;
    const float radius = distance / std::sqrt(2.0f * c);
    const float omega = radius > 0.0f ? speed / radius : kTwoPi + 1.0f;
    if (omega > kTwoPi)
    {
        ok = false;
        return omega;
    }
    if (omega < kPi)
        return kPi;
    return omega + 0.1f;
}

float SmoothRouteTester::SimulateWalk(const EVec2& from, const EVec2& to, float heading, bool& ok, float step)
{
    ok = true;
    // The style's velocity is in sixteenths of a tile, hence the division.
    const float v = mAnimator->GetTrackScaleVelocityFactor() *
                    mAnimator->MovementVelocityOfStyle(mAnimator->GetWalkRunStyle()) / 16.0f;
    EVec2 pos = from;
    float want = Heading(EVec2(to.x - pos.x, to.y - pos.y));
    float delta = FixAngle(want - heading);
    bool turnOk = true;
    const float distance = Length(EVec2(to.x - from.x, to.y - from.y));
    const float omega = GetAngularVelocity(v, distance, delta, turnOk);
    if (!turnOk)
    {
        ok = false;
        return heading;
    }
    const float stride = step * v;
    const float turn = delta == 0.0f ? 0.0f : step * omega;
    float sign = delta < 0.0f ? -1.0f : 1.0f;
    // Enough steps to cover the segment twice over and to turn full circle:
    // a target inside the turning circle is never reached, and counts as a
    // failed walk.
    const float fullTurn = turn > 0.0f ? kTwoPi / turn : 0.0f;
    // With distance 2, stride 0.1 and turn 0.3 the bound is 40 + 20.9, cut to 60, plus 2. A stride
    // of 0 gives a bound of 0 and the walk fails after one round.
    const int bound = stride > 0.0f ? static_cast<int>(2.0f * distance / stride + fullTurn) + 2 : 0;
    for (int i = 0; i <= bound; ++i)
    {
        const float remaining = Length(EVec2(to.x - pos.x, to.y - pos.y));
        // Less than a stride away counts as arrived; a further step would overshoot.
        if (remaining < stride && stride > 0.0f)
            return heading;
        pos = EVec2(pos.x + std::cos(heading) * stride, pos.y - std::sin(heading) * stride);
        if (!CanPlace(pos))
        {
            ok = false;
            return heading;
        }
        // Takes the wanted heading itself when less than one turn is missing, so that the heading
        // does not swing to and fro around it.
        if (std::fabs(delta) <= turn)
            heading = want;
        else
            heading = FixAngle(heading + sign * turn);
        delta = FixAngle(want - heading);
        sign = delta < 0.0f ? -1.0f : 1.0f;
        want = Heading(EVec2(to.x - pos.x, to.y - pos.y));
    }
    ok = false;
    return heading;
}

// The heading is carried from one segment into the next, which is what makes a sharp bend fail.
// The segment to the last point is not tried, as it only gives the final direction.
bool SmoothRouteTester::MomentumSmooth(std::vector<FTilePt>* list, std::vector<int>& notSmoothed, int start)
{
    const int n = static_cast<int>(list->size());
    if (start < 0 || n - 1 - start < 2)
        return false;
    const auto at = [&](int i) { return ToTiles((*list)[static_cast<std::size_t>(i)]); };
    float heading = Heading(EVec2(at(start + 1).x - at(start).x, at(start + 1).y - at(start).y));
    for (int i = start + 1; i < n - 2; ++i)
    {
        bool ok = true;
        heading = SimulateWalk(at(i), at(i + 1), heading, ok, kRouteStep);
        if (!ok)
        {
            // With five points and start 0 the walks are 1 to 2 and 2 to 3; a failure of the
            // second stores 1. The heading then restarts along the failed segment, so that one bad
            // bend does not spoil the segments after it.
            notSmoothed.push_back(i - 1);
            heading = Heading(EVec2(at(i + 1).x - at(i).x, at(i + 1).y - at(i).y));
        }
    }
    return true;
}

// The trimming has to come first: mNotSmoothed holds indexes that any later removal would shift.
void SmoothRouteInterpolator::SmoothRouteList(std::vector<FTilePt>* list)
{
    if (!list)
        return;
    const int start = mAnimator->GetShortRoute();
    mNotSmoothed.clear();
    TrimTileList(start, list);
    mTester.MomentumSmooth(list, mNotSmoothed, start);
}

bool SmoothRouteInterpolator::SmoothThisSegment(int k) const
{
    return std::find(mNotSmoothed.begin(), mNotSmoothed.end(), k) == mNotSmoothed.end();
}

void SmoothRouteInterpolator::TrimTileList(int start, std::vector<FTilePt>* list)
{
    TrimNearPoints(start, list);
    TrimNearLinearSegments(start, list);
}

void SmoothRouteInterpolator::TrimNearPoints(int start, std::vector<FTilePt>* list)
{
    const int n = static_cast<int>(list->size());
    std::vector<int> marked;
    // Stops while four points are still left, counting out the ones already marked.
    for (int i = std::max(start, 0); i < n - 1 && n - static_cast<int>(marked.size()) - 1 > 3; ++i)
    {
        const EVec2 a = ToTiles((*list)[static_cast<std::size_t>(i)]);
        const EVec2 b = ToTiles((*list)[static_cast<std::size_t>(i + 1)]);
        if (Length(EVec2(b.x - a.x, b.y - a.y)) >= kMergeDistance)
            continue;
        EVec2 mid((a.x + b.x) / 2.0f, (a.y + b.y) / 2.0f);
        if (i > start && i + 2 < n - 1)
            mid = MoveMiddlePoint(ToTiles((*list)[static_cast<std::size_t>(i - 1)]), mid,
                                  ToTiles((*list)[static_cast<std::size_t>(i + 2)]));
        (*list)[static_cast<std::size_t>(i + 1)] = SmoothRouteTester::GetFTilePt(mid);
        marked.push_back(i);
    }
    RemoveMarked(list, marked);
}

// Slides a window of three points along the list. When the middle one goes, a stays, so a long
// straight run shrinks to one segment. b stops short of the last entry, which keeps the last two
// points, the end of the walk and its facing point, from being removed.
void SmoothRouteInterpolator::TrimNearLinearSegments(int start, std::vector<FTilePt>* list)
{
    const int n = static_cast<int>(list->size());
    std::vector<int> marked;
    int a = std::max(start, 0);
    int m = a + 1;
    int b = a + 2;
    while (b < n - 1)
    {
        const EVec2 pa = ToTiles((*list)[static_cast<std::size_t>(a)]);
        EVec2 pm = ToTiles((*list)[static_cast<std::size_t>(m)]);
        const EVec2 pb = ToTiles((*list)[static_cast<std::size_t>(b)]);
        if (ShouldRemoveMiddle(pa, pm, pb))
        {
            marked.push_back(m);
            m = b;
            ++b;
        }
        else
        {
            (*list)[static_cast<std::size_t>(m)] = SmoothRouteTester::GetFTilePt(pm);
            a = m;
            m = b;
            ++b;
        }
    }
    RemoveMarked(list, marked);
}

// The middle point goes if it is nearly on the line and the ground near it is passable, or if
// samples along the whole line are passable whatever the angle. Otherwise a corner sharper than 45
// degrees may be pushed outwards, which changes m for the caller.
bool SmoothRouteInterpolator::ShouldRemoveMiddle(const EVec2& a, EVec2& m, const EVec2& b)
{
    const EVec2 u(m.x - a.x, m.y - a.y);
    const EVec2 w(b.x - m.x, b.y - m.y);
    const float total = Length(u) + Length(w);
    const float share = total > 0.0f ? Length(u) / total : 0.0f;
    const EVec2 uu = Unit(u);
    const EVec2 ww = Unit(w);
    // Rounding can bring the product just past 1, where acos has no result; the clamp prevents
    // that.
    const float angle = std::acos(std::clamp(uu.x * ww.x + uu.y * ww.y, -1.0f, 1.0f));
    if (angle < kStraightAngle && ClearPathBetweenEndPoints(a, b, share))
        return true;
    if (ClearPathBetweenEndPointsApproximateTest(a, b, kCoarseStep))
        return true;
    if (angle > kCornerAngle)
        m = MoveMiddlePoint(a, m, b);
    return false;
}

// Points to the outer side of the bend: in (1, 0) and out (0, 1) give (1, -1), scaled to length 1.
// The longer of the two segments weighs more, as neither is scaled first.
EVec2 SmoothRouteInterpolator::FindIntermediateUnitVector(const EVec2& in, const EVec2& out)
{
    const EVec2 sum(in.x - out.x, in.y - out.y);
    return Length(in) > 0.0f ? Unit(sum) : sum;
}

// Moves the corner a tenth of a tile outwards, giving the turn more room. It needs passable ground
// half a tile outwards and a tile straight ahead, and a simulated walk from the new point to b has
// to succeed; otherwise m is returned unchanged.
EVec2 SmoothRouteInterpolator::MoveMiddlePoint(const EVec2& a, const EVec2& m, const EVec2& b)
{
    const EVec2 in(m.x - a.x, m.y - a.y);
    const EVec2 v = FindIntermediateUnitVector(in, EVec2(b.x - m.x, b.y - m.y));
    if (Length(v) == 0.0f)
        return m;
    const EVec2 ahead = Unit(in);
    if (!mTester.CanPlace(EVec2(m.x + 0.5f * v.x, m.y + 0.5f * v.y)) ||
        !mTester.CanPlace(EVec2(m.x + ahead.x, m.y + ahead.y)))
        return m;
    const EVec2 p(m.x + kCornerPush * v.x, m.y + kCornerPush * v.y);
    bool ok = true;
    mTester.SimulateWalk(p, b, Heading(EVec2(p.x - a.x, p.y - a.y)), ok, kCornerStep);
    return ok ? p : m;
}

// Tests eleven spots around the place where the middle point divides the way, not the whole line:
// a share of 0.5 tests 0.40 to 0.60 in steps of 0.02.
bool SmoothRouteInterpolator::ClearPathBetweenEndPoints(const EVec2& a, const EVec2& b, float share)
{
    const float s0 = std::max(share, 0.1f) - 0.1f;
    for (int k = 0; k <= 10; ++k)
    {
        const float s = s0 + 0.02f * static_cast<float>(k);
        if (!mTester.CanPlace(EVec2(a.x + s * (b.x - a.x), a.y + s * (b.y - a.y))))
            return false;
    }
    return true;
}

bool SmoothRouteInterpolator::ClearPathBetweenEndPointsApproximateTest(const EVec2& a, const EVec2& b, float step)
{
    const EVec2 d(b.x - a.x, b.y - a.y);
    // The end points themselves are not tested. A line one tile long is tested at 0.25, 0.5 and
    // 0.75; one shorter than half a tile has no samples and counts as clear.
    const int count = static_cast<int>(Length(d) / step);
    const EVec2 u = Unit(d);
    for (int k = 1; k < count; ++k)
    {
        const float t = static_cast<float>(k) * step;
        if (!mTester.CanPlace(EVec2(a.x + t * u.x, a.y + t * u.y)))
            return false;
    }
    return true;
}
