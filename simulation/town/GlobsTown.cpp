/*
 * Stands in for a town with none: creation and both lookups give null.
 */
#include "simulation/town/GlobsTown.h"

Neighborhood* CreateTown()
{
    return nullptr;
}

void DestroyTown(Neighborhood*) {}

Family* GetTownFamily(Neighborhood*, int)
{
    return nullptr;
}

Neighbor* FindTownNeighborByGUID(Neighborhood*, int)
{
    return nullptr;
}
