// The lot path search written the plain way: every free-rectangle query,
// node lookup and open-list choice is a linear scan, the open and closed
// lists are plain lists. It answers what the search must answer, so the
// fast search is checked against it and measured beside it.
#pragma once

#include "simulation/world/lotpath/SpacePartition.h"

#include <vector>

namespace lotpath_oracle
{

struct Result
{
    std::vector<IPoint> points;
    int goal = -1;
    int steps = 0;
    int freeRects = 0;
};

// Runs the search (and the smoothing when the parameters ask for it) to the
// end or until the step budget is spent, as the driver does.
Result Run(const RoutingParams& params, int budget);

} // namespace lotpath_oracle
