/*
 * Walks the registry's live persons by id and passes despawns to the world services, behind a
 * pointer that is never null.
 */
#include "simulation/objects/services/TreeWalkServices.h"

#include "simulation/objects/object/cXObject.h"
#include "simulation/objects/registry/ObjectModule.h"
#include "simulation/objects/services/ObjectWorldServices.h"

TreeWalkServices::~TreeWalkServices() = default;

short TreeWalkServices::GetNextTavID(short previous)
{
    ObjectModule* registry = ObjectModule::Get();
    if (!registry)
        return 0;
    const std::vector<SimObject*>& persons = registry->GetPersonList();
    std::size_t next = 0;
    if (previous != 0)
    {
        // No state is kept between calls: the previous id is searched for each time. With ids 5, 9
        // and 12, previous 9 stops at index 1 and yields 12. An id no longer listed ends the walk
        // with 0, so fetch the next id before removing a person.
        while (next < persons.size() && persons[next]->GetID() != previous)
            ++next;
        if (next == persons.size())
            return 0;
        ++next;
    }
    return next < persons.size() ? persons[next]->GetID() : 0;
}

void TreeWalkServices::DespawnTav(short id, bool flag)
{
    GetObjectWorldServices().DespawnTav(id, flag);
}

namespace
{
TreeWalkServices s_defaultWalk;
TreeWalkServices* s_walk = &s_defaultWalk;
} // namespace

TreeWalkServices& GetTreeWalkServices()
{
    return *s_walk;
}

void SetTreeWalkServices(TreeWalkServices* services)
{
    s_walk = services ? services : &s_defaultWalk;
}
