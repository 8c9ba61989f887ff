/*
 * Adds a record of a person kind to the town, has the registry build the live person from it, then
 * ties the two together. If no person comes of it, the new record is taken out again.
 */
#include "simulation/person/person/ServiceNpcFactory.h"

#include "simulation/objects/registry/ObjectModule.h"
#include "simulation/person/person/cXPerson.h"
#include "simulation/town/neighborhood/Neighborhood.h"
#include "simulation/town/record/Neighbor.h"

namespace Simulation
{

cXPerson* ServiceNpcFactory::CreateInstance(int type, Neighbor* caller)
{
    Neighborhood* town = GetNeighborhood();
    ObjectModule* registry = ObjectModule::Get();
    if (!town || !registry)
        return nullptr;
    ObjSelector* kind = caller ? caller->GetSelector() : nullptr;
    // Once a kind is set the loop changes nothing more, so a caller's kind is never replaced.
    for (SimObject* live : registry->GetPersonList())
        if (auto* person = dynamic_cast<cXPerson*>(live); person && !kind)
            kind = person->GetSelector();
    Neighbor* record = kind ? town->AddNewNeighbor(kind) : nullptr;
    if (!record)
        return nullptr;
    record->SetServiceNPCType(static_cast<short>(type));
    auto* person = dynamic_cast<cXPerson*>(registry->CreateNeighbor(record));
    if (!person)
    {
        town->RemoveNeighbor(record);
        town->DeleteNeighbor(record);
        return nullptr;
    }
    // The person looks its record up by this id, for instance on deletion, so it must agree with
    // the pointers set below.
    person->SetPersonData(cXPerson::kRecordIdEntry, record->GetID());
    person->SetNeighbor(record);
    record->SetPerson(person);
    record->InitializeManagers();
    return person;
}

} // namespace Simulation
