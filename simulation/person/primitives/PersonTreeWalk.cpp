/*
 * Hands the tree primitives' questions about persons on to the spawner manager and keeps no state
 * of its own. InstallPersonTreeWalk registers the one walk they are answered through.
 */
#include "simulation/person/primitives/PersonTreeWalk.h"

#include "simulation/person/person/cXPerson.h"
#include "simulation/person/services/PersonServices.h"

short PersonTreeWalk::GetNextTavID(short previous)
{
    return GetSpawnerManager().GetNextTavID(previous);
}

short PersonTreeWalk::GetNextSpawnedTavID(short previous)
{
    return GetSpawnerManager().GetNextSpawnedTavID(previous);
}

bool PersonTreeWalk::IsPersistent(short id)
{
    return GetSpawnerManager().IsPersistent(id);
}

void PersonTreeWalk::UnassignTav(short id, bool flag)
{
    GetSpawnerManager().UnassignTav(id, flag);
}

void PersonTreeWalk::DespawnTav(short id, bool flag)
{
    GetSpawnerManager().DespawnTav(id, flag);
}

bool PersonTreeWalk::IsVisitor(cXObject* object)
{
    auto* person = PersonCast(object);
    return person && person->IsVisitor(nullptr);
}

void InstallPersonTreeWalk()
{
    // Static, so the pointer handed over stays good after this call; a repeated install passes the
    // same object.
    static PersonTreeWalk walk;
    SetTreeWalkServices(&walk);
}
