// A piecewise-linear curve over sorted breakpoints with the slope of each
// segment precomputed: the desire and time-of-day curves of the commodity
// tuning, read for every commodity of every person while autonomy scores
// objects, so evaluation walks a handful of points and never allocates.
#pragma once

#include "engine/formats/data/ERQuickdata.h"
#include "foundation/math/EVector.h"

#include <vector>

namespace Simulation
{

class DesireCurve
{
public:
    // A cursor over one curve's breakpoints for the curve difference: it
    // enters through y = 0 at the first x and leaves through y = 0 at the
    // last, so a curve counts as 0 outside its own range.
    class MergeRecord
    {
    public:
        enum State
        {
            kBefore = 0,
            kOnCurve = 1,
            kAfter = 2,
            kDone = 3,
        };

        MergeRecord(const DesireCurve* curve, float scale);
        EVec2 GetNextPoint() const;
        float Evaluate(float x) const;
        void MoveNext();
        bool IsDone() const { return mState == kDone; }
        static float LinearInterpolate(float x0, float x1, float y0, float y1, float x);

    private:
        int mState;
        std::vector<EVec2> mPoints;
        int mIndex = -1;
        float mScale;
    };

    DesireCurve() = default;
    explicit DesireCurve(const std::vector<EVec2>& points);
    DesireCurve(const DesireCurve&) = default;
    DesireCurve& operator=(const DesireCurve&) = default;
    ~DesireCurve() = default;
    // A copy the caller owns.
    DesireCurve* Clone() const;

    // Recomputes the slopes from the points.
    void Initialize();
    // Points (xScale * list[i], yScale * list[i + 1]); an unpaired last
    // value is ignored.
    void Initialize(const VECTOR<float>& list, float xScale, float yScale);
    void Initialize(const std::vector<float>& list, float xScale, float yScale);

    float GetYFromX(float x) const;
    // The change of the curve from x to x + dx; flat outside its points.
    float GetDYFromDX(float x, float dx) const;
    float SlopeAt(float x) const;
    // The signed area under the curve, by trapezoids.
    float RegionUnder() const;
    // The integral of the curve's square.
    float RegionUnderHeightSquared() const;
    static float AreaHeightSquared(float x0, float y0, float x1, float y1);

    // scaleA * a minus scaleB * b, as a new curve the caller owns.
    static DesireCurve* Delta(const DesireCurve* a, const DesireCurve* b, float scaleA, float scaleB);
    // The integral of the square of that difference.
    static float Distance(const DesireCurve* a, const DesireCurve* b, float scaleA, float scaleB);

    const std::vector<EVec2>& GetPoints() const { return mPoints; }
    const std::vector<float>& GetSlopes() const { return mSlopes; }
    bool IsEmpty() const { return mPoints.empty(); }

private:
    std::vector<EVec2> mPoints;
    std::vector<float> mSlopes;
};

} // namespace Simulation
