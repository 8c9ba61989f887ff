// Curves written as text, one string of a string set per curve, for the
// live-mode display of motives.
#pragma once

#include "simulation/person/motives/PiecewiseFn.h"

#include <memory>

class MotiveCurveSet
{
public:
    // `count` curves of up to `maxPoints` points each.
    MotiveCurveSet(int count, int maxPoints);

    // Curve i - 1 takes string i of the set; a curve without its string is
    // left empty. False when the set cannot be loaded.
    bool LoadFromFile(unsigned int resourceId, short subId);
    // The same from strings already at hand; a null string leaves its curve
    // empty.
    void LoadFromStrings(const char* const* strings, int count);

    int GetCount() const { return mCount; }
    const PiecewiseFn& GetCurve(int i) const { return mpCurves[i]; }

private:
    int mCount;
    std::unique_ptr<PiecewiseFn[]> mpCurves;
};
