#include "simulation/world/XRoute.h"

// The lot path search lands on its own; until it does, a lot route finds no
// path and says so.
bool XRoute::FindPath(TileList&, int, bool)
{
    mShallContinue = false;
    mRouteResult = kResultNoPath;
    return false;
}
