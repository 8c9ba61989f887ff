// Smoothing a route before an adult walks it: points too close together
// merge, points nearly on a passable straight line go, sharp corners are
// pushed outwards where there is room, and a walk with momentum finds the
// segments that cannot be walked smoothly.
#pragma once

#include "foundation/math/EVector.h"
#include "simulation/base/tree/IsoHelpers.h"

#include <vector>

class SAnimator2;

class SmoothRouteTester
{
public:
    explicit SmoothRouteTester(SAnimator2* animator) : mAnimator(animator) {}
    virtual ~SmoothRouteTester() = default;

    static float FixAngle(float angle);
    static FTilePt GetFTilePt(const EVec2& p);
    // Marks the segments (k: point k + 1 to k + 2) whose walk with momentum
    // fails; false when fewer than two segments follow `start`.
    bool MomentumSmooth(std::vector<FTilePt>* list, std::vector<int>& notSmoothed, int start);
    // Walks from `from` to `to` starting with heading `heading` in steps of
    // `step` seconds; the heading on arrival. A walk that leaves passable
    // ground, needs too fast a turn or does not arrive within its bound
    // sets ok false.
    float SimulateWalk(const EVec2& from, const EVec2& to, float heading, bool& ok, float step);
    static float GetAngularVelocity(float speed, float distance, float delta, bool& ok);
    bool CanPlace(const EVec2& p) const;

private:
    SAnimator2* mAnimator;
};

class SmoothRouteInterpolator
{
public:
    explicit SmoothRouteInterpolator(SAnimator2* animator) : mAnimator(animator), mTester(animator) {}
    virtual ~SmoothRouteInterpolator() = default;

    void SmoothRouteList(std::vector<FTilePt>* list);
    bool SmoothThisSegment(int k) const;
    const std::vector<int>& GetNotSmoothed() const { return mNotSmoothed; }

    void TrimTileList(int start, std::vector<FTilePt>* list);
    void TrimNearPoints(int start, std::vector<FTilePt>* list);
    void TrimNearLinearSegments(int start, std::vector<FTilePt>* list);
    bool ShouldRemoveMiddle(const EVec2& a, EVec2& m, const EVec2& b);
    EVec2 MoveMiddlePoint(const EVec2& a, const EVec2& m, const EVec2& b);
    static EVec2 FindIntermediateUnitVector(const EVec2& in, const EVec2& out);
    bool ClearPathBetweenEndPoints(const EVec2& a, const EVec2& b, float share);
    bool ClearPathBetweenEndPointsApproximateTest(const EVec2& a, const EVec2& b, float step);

private:
    SAnimator2* mAnimator;
    SmoothRouteTester mTester;
    std::vector<int> mNotSmoothed;
};
