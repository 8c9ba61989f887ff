// What the town keeps of a dead person: its full name, for the texts that
// still speak of it.
#pragma once

#include "simulation/base/common/BString.h"

class Neighbor;

struct DeadNeighborInfo
{
    DeadNeighborInfo() = default;
    // The name of the record's user-made kind; empty without record or kind.
    explicit DeadNeighborInfo(const Neighbor* record);

    BString2 name;
};
