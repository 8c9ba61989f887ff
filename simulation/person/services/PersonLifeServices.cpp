/*
 * Carries the life rules' requests to the live game. Changes to moodlets, commodities and traits
 * go to the managers found through the record, while actions, caregivers and places go to the
 * person behind the object. Most changing calls run the LifeServices base first and then act if a
 * manager or person is found, so a missing one is skipped quietly. Questions fall back to false or
 * 0 instead. The two list queries walk the spawner's ids, so they see spawned persons and nobody
 * else.
 */
#include "simulation/person/services/PersonLifeServices.h"

#include "simulation/objects/interaction/Interaction.h"
#include "simulation/objects/registry/ObjectModule.h"
#include "simulation/person/mood/MoodletManager.h"
#include "simulation/person/motives/CommodityManager.h"
#include "simulation/person/motives/EventManager.h"
#include "simulation/person/person/cXPerson.h"
#include "simulation/person/services/PersonServices.h"
#include "simulation/town/record/Neighbor.h"
#include "simulation/world/grid/LotsLayout.h"

namespace
{
// The cast drops const because PersonCast is given a mutable object; this lets the const queries
// below share one helper with the calls that change the person.
cXPerson* AsPerson(const cXObject* object)
{
    return PersonCast(const_cast<cXObject*>(object));
}
} // namespace

void PersonLifeServices::AddMoodlet(Neighbor* record, int moodlet, int origin)
{
    // The base is called before the manager lookup, so it hears of the request even when the
    // record has no moodlet manager.
    LifeServices::AddMoodlet(record, moodlet, origin);
    if (auto* moodlets = Simulation::Moodlets::GetMoodletManager(record))
        moodlets->AddElement(static_cast<Simulation::Moodlets::MoodletNames>(moodlet),
                             static_cast<Simulation::Moodlets::Origin>(origin));
}

void PersonLifeServices::RemoveMoodlet(Neighbor* record, int moodlet)
{
    LifeServices::RemoveMoodlet(record, moodlet);
    if (auto* moodlets = Simulation::Moodlets::GetMoodletManager(record))
        moodlets->RemoveElement(static_cast<Simulation::Moodlets::MoodletNames>(moodlet));
}

void PersonLifeServices::RandomizeExistingTraits(Neighbor* record, int count)
{
    LifeServices::RandomizeExistingTraits(record, count);
    // The count must be positive before the cast: -1 would become 4294967295 as an unsigned
    // number.
    if (Simulation::CommodityManager* commodities = Simulation::GetCommodityManager(record); commodities && count > 0)
        commodities->RandomizeExistingTraits(static_cast<unsigned int>(count));
}

void PersonLifeServices::SetCommodity(Neighbor* record, int kind, float value)
{
    LifeServices::SetCommodity(record, kind, value);
    if (Simulation::CommodityManager* commodities = Simulation::GetCommodityManager(record))
    {
        const auto commodity = static_cast<Simulation::CommodityKind>(kind);
        // A commodity the record does not hold yet is added first, so the value set next has
        // somewhere to land.
        if (!commodities->HasCommodity(commodity))
            commodities->AddCommodity(commodity);
        commodities->SetCommodity(commodity, value);
    }
}

bool PersonLifeServices::GetBabyCommodity(const Neighbor* baby, int kind, float& value)
{
    const Simulation::CommodityManager* commodities = Simulation::GetCommodityManager(baby);
    const auto commodity = static_cast<Simulation::CommodityKind>(kind);
    // On false the caller's value is left untouched, so it must not be read without checking the
    // result.
    if (!commodities || !commodities->HasCommodity(commodity))
        return false;
    value = commodities->GetCommodity(commodity);
    return true;
}

bool PersonLifeServices::HasActionPending(const cXObject* person)
{
    const cXPerson* live = AsPerson(person);
    return live && live->GetPendingAction() != 0;
}

bool PersonLifeServices::IsSpawned(const cXObject* person)
{
    return GetSpawnerManager().IsTavSpawned(person);
}

bool PersonLifeServices::IsAtWork(const Neighbor* record)
{
    // The record is checked here, but its person is handed on as it is, even when the record has
    // none.
    return record && GetSpawnerManager().IsAtWork(record->GetPerson());
}

bool PersonLifeServices::HasCaregiverOnTheLot(const cXObject* baby, const Neighbor* excluding)
{
    cXPerson* live = AsPerson(baby);
    return live && live->HasACaregiverOnTheLot(excluding);
}

void PersonLifeServices::AddCaregiver(cXObject* baby, int guid)
{
    LifeServices::AddCaregiver(baby, guid);
    if (cXPerson* live = AsPerson(baby))
        live->AddCaregiver(guid);
}

void PersonLifeServices::RemoveCaregiver(cXObject* baby, int guid)
{
    LifeServices::RemoveCaregiver(baby, guid);
    if (cXPerson* live = AsPerson(baby))
        live->RemoveCaregiver(guid);
}

void PersonLifeServices::CancelAllActions(cXObject* person)
{
    LifeServices::CancelAllActions(person);
    if (cXPerson* live = AsPerson(person))
        live->CancelAllActions();
}

bool PersonLifeServices::QueueHospitalTrip(cXObject* person)
{
    // The base's own answer is dropped; the result comes from the live queue below.
    LifeServices::QueueHospitalTrip(person);
    cXPerson* live = AsPerson(person);
    ObjectModule* registry = ObjectModule::Get();
    if (!live || !registry)
        return false;
    // Walks the whole object list and stops at the first object with the hospital's GUID. If
    // several exist, the one listed first is used; if none does, the walk ends and the answer is
    // false.
    for (cXObject* at = registry->GetFirstXObject(); at; at = at->GetNextObject())
    {
        if (at->GetGUID() != kHospitalGuid)
            continue;
        Interaction trip(live, at, 0, 100);
        const short values[Interaction::kStackArgs] = {1, 0, 0, 0};
        trip.SetStackVars(values);
        // The result is the queue's own, so finding a hospital does not by itself mean true.
        return live->AddAction(&trip, true);
    }
    return false;
}

void PersonLifeServices::CreateAnimator(cXObject* person)
{
    LifeServices::CreateAnimator(person);
    if (cXPerson* live = AsPerson(person))
        live->CreateSAnimator();
}

// The mailbox position comes in the engine's order, y before x, and the
// person is reset where it lands, as a caught curfew breaker is.
void PersonLifeServices::Teleport(cXObject* person, const EVec3& position)
{
    LifeServices::Teleport(person, position);
    if (cXPerson* live = AsPerson(person))
        live->Teleport(position, true, true, true, false, nullptr, false);
}

bool PersonLifeServices::IsInVehicle(const cXObject* person)
{
    const cXPerson* live = AsPerson(person);
    return live && live->IsInVehicle();
}

int PersonLifeServices::GetHomeLot(const cXObject* person)
{
    const cXPerson* live = AsPerson(person);
    AbstractLot* lot = live ? live->GetHomeLot() : nullptr;
    // 0 stands for no lot, whether the object is no person or the person has no home.
    return lot ? lot->GetLogicalLotID() : 0;
}

int PersonLifeServices::GetCurrentLot(const cXObject* person)
{
    cXPerson* live = AsPerson(person);
    AbstractLot* lot = live ? live->GetCurrentLot() : nullptr;
    return lot ? lot->GetLogicalLotID() : 0;
}

int PersonLifeServices::GetRoom(const cXObject* object)
{
    const cXPerson* live = AsPerson(object);
    // The person's marker for an unknown room is turned into 0, the same answer as for an object
    // that is no person, so callers never see the marker.
    if (!live || live->GetCurrentRoom() == cXPerson::kNoRoomKnown)
        return 0;
    return live->GetCurrentRoom();
}

bool PersonLifeServices::GetMailBoxPosition(int lot, EVec3* position)
{
    const LogicalLot* logical = GetLotsLayout().GetLogicalLotFromID(lot);
    // An unknown lot or a null target gives false and writes nothing.
    if (!logical || !position)
        return false;
    *position = logical->GetMailBoxPosition();
    return true;
}

void PersonLifeServices::NotifyEvent(int id, cXObject* object)
{
    if (Simulation::Events::EventManager* events = Simulation::Events::GetEventManager())
        events->Notify(static_cast<Simulation::Events::EventID>(id), 0, object);
}

// Matches are appended and the vector is not cleared first. GetCurrentLot answers 0 for a person
// on no lot, so asking for lot 0 also gathers those persons.
void PersonLifeServices::GetTavsOnLot(int lot, std::vector<cXObject*>& persons)
{
    for (short id = GetSpawnerManager().GetNextSpawnedTavID(0); id != 0;
         id = GetSpawnerManager().GetNextSpawnedTavID(id))
        if (cXObject* person = cXObject::GetObjectFromID(id); person && GetCurrentLot(person) == lot)
            persons.push_back(person);
}

void PersonLifeServices::GetTavsInRabbitHole(const EVec3&, int hole, std::vector<Neighbor*>& records)
{
    // 0 means no rabbit hole. Without this return, the records whose stored hole is 0 would all
    // match.
    if (hole == 0)
        return;
    SpawnerManager& spawner = GetSpawnerManager();
    for (short id = spawner.GetNextSpawnedTavID(0); id != 0; id = spawner.GetNextSpawnedTavID(id))
    {
        // An id may name no object and an object may have no record; both are passed over. The
        // position argument plays no part in the match.
        cXObject* person = cXObject::GetObjectFromID(id);
        Neighbor* record = person ? person->GetNeighbor() : nullptr;
        if (record && record->GetNeighborPersonData(Neighbor::kRabbitHole) == hole)
            records.push_back(record);
    }
}

void InstallPersonLifeServices()
{
    // A function static lives until the program ends, so the pointer handed over stays valid, and
    // a second call installs the same object again.
    static PersonLifeServices services;
    SetLifeServices(&services);
}
