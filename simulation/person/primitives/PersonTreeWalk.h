// The town as the tree primitives walk it, with the spawner's persons: the
// world's lots and the town's records, and the live persons the population
// manager lists, unassigns and despawns.
#pragma once

#include "simulation/world/primitives/WorldTreeWalk.h"

class PersonTreeWalk : public WorldTreeWalk
{
public:
    short GetNextTavID(short previous) override;
    short GetNextSpawnedTavID(short previous) override;
    bool IsPersistent(short id) override;
    void UnassignTav(short id, bool flag) override;
    void DespawnTav(short id, bool flag) override;
    // A person visits when it stands off its home lot; anything else never.
    bool IsVisitor(cXObject* object) override;
};

// Installs one PersonTreeWalk for the tree primitives.
void InstallPersonTreeWalk();
