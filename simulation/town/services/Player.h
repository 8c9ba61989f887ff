// The player as the simulation sees it: the person it directs.
#pragma once

class Neighbor;

class Player
{
public:
    // The record of the selected person; null while none is selected.
    static Neighbor* GetSelectedNeighbor();
};
