/*
 * Keeps a curve as breakpoints plus one slope per segment, and answers height, change, slope and
 * area queries by walking the points from the left. The loading paths end in Initialize(), which
 * has to run after the points change because the queries read the stored slopes. The walks take x
 * as ascending and do not sort or check it. Delta merges two curves through a pair of MergeRecord
 * cursors, and Distance integrates the square of the result.
 */
#include "simulation/person/motives/DesireCurve.h"

#include <algorithm>
#include <cfloat>
#include <memory>

namespace Simulation
{

DesireCurve::DesireCurve(const std::vector<EVec2>& points) : mPoints(points)
{
    Initialize();
}

DesireCurve* DesireCurve::Clone() const
{
    return new DesireCurve(*this);
}

void DesireCurve::Initialize()
{
    if (mPoints.empty())
        return;
    const std::size_t count = mPoints.size();
    // The last point starts no segment, so its slope stays 0; SlopeAt reads that entry when x lies
    // on the last breakpoint.
    mSlopes.assign(count, 0.0f);
    for (std::size_t i = 0; i + 1 < count; ++i)
    {
        const float width = mPoints[i + 1].x - mPoints[i].x;
        // Two points at one x form a vertical step; slope 0 avoids dividing by zero.
        mSlopes[i] = width != 0.0f ? (mPoints[i + 1].y - mPoints[i].y) / width : 0.0f;
    }
}

void DesireCurve::Initialize(const VECTOR<float>& list, float xScale, float yScale)
{
    const unsigned int size = list.size();
    // Clearing both arrays first matters for a short list: Initialize() returns early without
    // points and would leave old slopes behind.
    mPoints.clear();
    mSlopes.clear();
    mPoints.reserve(size / 2);
    for (unsigned int i = 0; i + 1 < size; i += 2)
        mPoints.emplace_back(xScale * list[i], yScale * list[i + 1]);
    Initialize();
}

void DesireCurve::Initialize(const std::vector<float>& list, float xScale, float yScale)
{
    mPoints.clear();
    mSlopes.clear();
    mPoints.reserve(list.size() / 2);
    for (std::size_t i = 0; i + 1 < list.size(); i += 2)
        mPoints.emplace_back(xScale * list[i], yScale * list[i + 1]);
    Initialize();
}

// Holds the end heights outside the points. With (0,0) and (10,20) the slope is 2, so x = 4 gives
// 0 + 2 * 4 = 8.
float DesireCurve::GetYFromX(float x) const
{
    if (mPoints.empty())
        return 0.0f;
    if (x < mPoints[0].x)
        return mPoints[0].y;
    for (std::size_t i = 1; i < mPoints.size(); ++i)
    {
        if (x < mPoints[i].x)
            return mPoints[i - 1].y + mSlopes[i - 1] * (x - mPoints[i - 1].x);
    }
    return mPoints.back().y;
}

float DesireCurve::GetDYFromDX(float x, float dx) const
{
    if (mPoints.empty())
        return 0.0f;
    // The walk goes left to right whatever the sign of dx, and the sign is put back at the end. On
    // a segment of slope 2 from 0 to 10, x = 8 and dx = -5 cover 3 to 8, sum to 10 and return -10.
    const float lo = std::min(x, x + dx);
    const float hi = std::max(x, x + dx);
    float sum = 0.0f;
    for (std::size_t i = 0; i + 1 < mPoints.size(); ++i)
    {
        const float e = mPoints[i].x;
        const float f = mPoints[i + 1].x;
        // The range began at or before this segment, so the part inside it starts at e; the other
        // branch starts at lo. A segment wholly left of lo matches neither and is passed over.
        if (lo <= e)
        {
            if (hi <= e)
                break;
            if (hi <= f)
            {
                sum += (hi - e) * mSlopes[i];
                break;
            }
            sum += (f - e) * mSlopes[i];
        }
        else if (lo < f)
        {
            if (hi <= f)
            {
                sum += (hi - lo) * mSlopes[i];
                break;
            }
            sum += (f - lo) * mSlopes[i];
        }
    }
    return dx > 0.0f ? sum : -sum;
}

float DesireCurve::SlopeAt(float x) const
{
    if (mPoints.empty() || x < mPoints[0].x)
        return 0.0f;
    for (std::size_t i = 1; i < mPoints.size(); ++i)
    {
        // On an inner breakpoint the result is the mean of both neighbouring slopes: 2 and 4 give
        // 3. The first breakpoint has no left neighbour and returns the first slope alone.
        if (x <= mPoints[i].x)
            return x != mPoints[i].x ? mSlopes[i - 1] : 0.5f * (mSlopes[i - 1] + mSlopes[i]);
    }
    return 0.0f;
}

float DesireCurve::RegionUnder() const
{
    float sum = 0.0f;
    for (std::size_t i = 0; i + 1 < mPoints.size(); ++i)
        sum += (mPoints[i + 1].x - mPoints[i].x) * 0.5f * (mPoints[i].y + mPoints[i + 1].y);
    return sum;
}

float DesireCurve::RegionUnderHeightSquared() const
{
    float sum = 0.0f;
    for (std::size_t i = 0; i + 1 < mPoints.size(); ++i)
        sum += AreaHeightSquared(mPoints[i].x, mPoints[i].y, mPoints[i + 1].x, mPoints[i + 1].y);
    return sum;
}

float DesireCurve::AreaHeightSquared(float x0, float y0, float x1, float y1)
{
    // Closed form of the integral of a squared line, width / 3 * (y0² + y0*y1 + y1²). Width 3
    // rising from 1 to 2 gives 7.
    return (1.0f / 3.0f) * (x1 - x0) * (y0 * (y0 + y1) + y1 * y1);
}

DesireCurve::MergeRecord::MergeRecord(const DesireCurve* curve, float scale)
    : mState(curve && !curve->mPoints.empty() ? kBefore : kDone), mScale(scale)
{
    if (curve)
        mPoints = curve->mPoints;
}

EVec2 DesireCurve::MergeRecord::GetNextPoint() const
{
    const int next = mIndex + 1;
    // FLT_MAX makes a finished record lose each x comparison in Delta, so the other one runs on
    // alone.
    if (mState == kDone || next >= static_cast<int>(mPoints.size()))
        return EVec2(FLT_MAX, FLT_MAX);
    const EVec2& point = mPoints[static_cast<std::size_t>(next)];
    return EVec2(point.x, mState == kOnCurve ? point.y * mScale : 0.0f);
}

float DesireCurve::MergeRecord::Evaluate(float x) const
{
    // An index of -1 while on the curve means the entry step at the first x is still being taken,
    // so the curve counts as 0.
    if (mState != kOnCurve || mIndex < 0 || mIndex + 1 >= static_cast<int>(mPoints.size()))
        return 0.0f;
    const EVec2& a = mPoints[static_cast<std::size_t>(mIndex)];
    const EVec2& b = mPoints[static_cast<std::size_t>(mIndex) + 1];
    return mScale * LinearInterpolate(a.x, b.x, a.y, b.y, x);
}

void DesireCurve::MergeRecord::MoveNext()
{
    switch (mState)
    {
    case kBefore:
        // The index stays at -1 here, so the first x is visited twice: once with y = 0, then with
        // its real height. A single point spans no width and finishes at once.
        mState = mPoints.size() >= 2 ? kOnCurve : kDone;
        break;
    case kOnCurve:
        if (mIndex + 2 < static_cast<int>(mPoints.size()))
            ++mIndex;
        else
            mState = kAfter;
        break;
    case kAfter:
        mState = kDone;
        break;
    default:
        break;
    }
}

float DesireCurve::MergeRecord::LinearInterpolate(float x0, float x1, float y0, float y1, float x)
{
    if (x0 > x)
        return y0;
    if (x1 < x || x0 == x1)
        return y1;
    return y0 + (x - x0) / (x1 - x0) * (y1 - y0);
}

DesireCurve* DesireCurve::Delta(const DesireCurve* a, const DesireCurve* b, float scaleA, float scaleB)
{
    MergeRecord first(a, scaleA);
    MergeRecord second(b, scaleB);
    std::vector<EVec2> points;
    bool firstPass = true;
    // Each pass retires at least one point of one record, so the walk ends.
    while (!(first.IsDone() && second.IsDone()))
    {
        const EVec2 pa = first.GetNextPoint();
        const EVec2 pb = second.GetNextPoint();
        EVec2 p;
        if (pa.x < pb.x)
        {
            p = EVec2(pa.x, pa.y - second.Evaluate(pa.x));
            first.MoveNext();
        }
        else if (pb.x < pa.x)
        {
            p = EVec2(pb.x, first.Evaluate(pb.x) - pb.y);
            second.MoveNext();
        }
        else
        {
            p = EVec2(pa.x, pa.y - pb.y);
            first.MoveNext();
            second.MoveNext();
        }
        if (first.IsDone() && second.IsDone())
            break;
        // The first point is where a curve enters at height 0 and the last, dropped by the break
        // above, is where one leaves at 0. For a = (0,1)(10,1) and b = (0,0)(10,2) the result is
        // (0,1)(10,-1).
        if (!firstPass)
            points.push_back(p);
        firstPass = false;
    }
    return new DesireCurve(points);
}

float DesireCurve::Distance(const DesireCurve* a, const DesireCurve* b, float scaleA, float scaleB)
{
    std::unique_ptr<DesireCurve> delta(Delta(a, b, scaleA, scaleB));
    return delta->RegionUnderHeightSquared();
}

} // namespace Simulation
