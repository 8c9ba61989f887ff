// The game layer's town: made and ended with the other game singletons.
#pragma once

class Family;
class Neighbor;
class Neighborhood;

Neighborhood* CreateTown();
void DestroyTown(Neighborhood* town);
// Null without a town or without such a household or record.
Family* GetTownFamily(Neighborhood* town, int number);
Neighbor* FindTownNeighborByGUID(Neighborhood* town, int guid);
