/*
 * Holds a fixed number of text-loaded curves, sized once by the constructor and refilled by either
 * loader. Strings count from 1 while the array counts from 0.
 */
#include "simulation/person/motives/MotiveCurveSet.h"

#include "simulation/base/objectdata/ObjectDataTables.h"

MotiveCurveSet::MotiveCurveSet(int count, int maxPoints)
    : mCount(count > 0 ? count : 0), mpCurves(std::make_unique<PiecewiseFn[]>(static_cast<std::size_t>(mCount)))
{
    // A new PiecewiseFn has no room, and AddPoint drops points until this gives it some.
    for (int i = 0; i < mCount; ++i)
        mpCurves[static_cast<std::size_t>(i)].SetMaxPoints(maxPoints);
}

bool MotiveCurveSet::LoadFromFile(unsigned int resourceId, short subId)
{
    struct Release
    {
        void operator()(StringSet* set) const { StringSet::DestroyInstance(set); }
    };
    std::unique_ptr<StringSet, Release> set(StringSet::CreateInstance());
    // Failing here leaves the curves as they were, since none has been reset yet.
    if (!set || set->LoadRes(resourceId, subId) != 0)
        return false;
    for (int i = 1; i <= mCount; ++i)
    {
        PiecewiseFn& curve = mpCurves[static_cast<std::size_t>(i - 1)];
        // Resetting before looking for the string empties a curve whose string is missing.
        curve.Reset();
        if (const char* text = set->GetString(i, -1))
            curve.AddPointsFromText(text);
    }
    return true;
}

void MotiveCurveSet::LoadFromStrings(const char* const* strings, int count)
{
    for (int i = 1; i <= mCount; ++i)
    {
        PiecewiseFn& curve = mpCurves[static_cast<std::size_t>(i - 1)];
        curve.Reset();
        if (i <= count && strings[i - 1])
            curve.AddPointsFromText(strings[i - 1]);
    }
}
