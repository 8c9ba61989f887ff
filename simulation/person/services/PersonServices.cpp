/*
 * Implements the headless spawner and town, and the two global pointers through which the rest of
 * the game reaches them. The spawner keeps a list of raw person pointers that registering and
 * assigning fill and that unregistering, unassigning and despawning empty. The town mostly notes a
 * call in its log first and then forwards it to the record or to the manager found through it, so
 * the log also holds calls that had no effect. Neither class owns the objects it lists.
 */
#include "simulation/person/services/PersonServices.h"

#include "simulation/base/tree/SimRand.h"
#include "simulation/objects/object/cXObject.h"
#include "simulation/person/mood/MoodManager.h"
#include "simulation/person/mood/MoodletManager.h"
#include "simulation/person/motives/CommodityManager.h"
#include "simulation/person/motives/SkillManager.h"
#include "simulation/town/record/Neighbor.h"

#include <algorithm>
#include <cmath>

// Matches whole lines, arguments included: a note "AssignTav 5" is not counted when asked for
// "AssignTav". Calls already dropped from the log are not counted either.
int CallLog::Count(const std::string& call) const
{
    return static_cast<int>(std::count(mCalls.begin(), mCalls.end(), call));
}

SpawnerManager::~SpawnerManager() = default;

void SpawnerManager::RegisterTav(cXObject* person, bool permanent)
{
    log.Note(permanent ? "RegisterTav permanent" : "RegisterTav");
    // A person is listed once however often it registers; a second entry would make the walk by id
    // below go round without end. The note above is written even for a null or repeated person.
    if (person && std::find(mSpawned.begin(), mSpawned.end(), person) == mSpawned.end())
        mSpawned.push_back(person);
}

void SpawnerManager::UnregisterTav(cXObject* person)
{
    log.Note("UnregisterTav");
    mSpawned.erase(std::remove(mSpawned.begin(), mSpawned.end(), person), mSpawned.end());
}

bool SpawnerManager::IsTavSpawned(const cXObject* person)
{
    return std::find(mSpawned.begin(), mSpawned.end(), person) != mSpawned.end();
}

// Finds `previous` by its id and steps one on. With ids 3, 7 and 9 listed, 0 gives 3, 3 gives 7
// and 9 gives 0. An id that is no longer listed also gives 0, so a loop that removes persons must
// fetch the next id before removing the current one.
short SpawnerManager::GetNextSpawnedTavID(short previous)
{
    auto it = mSpawned.begin();
    if (previous != 0)
    {
        it = std::find_if(mSpawned.begin(), mSpawned.end(), [previous](cXObject* p) { return p->GetID() == previous; });
        if (it == mSpawned.end())
            return 0;
        ++it;
    }
    return it == mSpawned.end() ? 0 : (*it)->GetID();
}

void SpawnerManager::AssignTav(short id, const EVec3&, bool, int priority, int, int, int, int)
{
    log.Note("AssignTav " + std::to_string(priority));
    // Unlike RegisterTav this starts from an id, so an id that names no object is noted but adds
    // nobody.
    if (cXObject* person = cXObject::GetObjectFromID(id); person && !IsTavSpawned(person))
        mSpawned.push_back(person);
}

EVec3 SpawnerManager::GetTavExpectedPos(short id)
{
    const cXObject* person = cXObject::GetObjectFromID(id);
    return person ? person->GetLocationVec() : EVec3(0.0f, 0.0f, 0.0f);
}

float SpawnerManager::GetPositionDelta(const EVec3& a, const EVec3& b)
{
    const float dx = std::fabs(a.x - b.x);
    const float dy = std::fabs(a.y - b.y);
    // Approximates the straight distance without a square root: the longer side plus half the
    // shorter. Sides of 3 and 4 give 3 + 4 - 1.5 = 5.5, where the true distance is 5; along one
    // axis it is exact.
    return dx + dy - 0.5f * std::min(dx, dy);
}

void SpawnerManager::UnassignTav(short id, bool)
{
    log.Note("UnassignTav");
    // Reads the id of each listed person, so a person must leave the list before its object is
    // destroyed.
    std::erase_if(mSpawned, [id](cXObject* p) { return p->GetID() == id; });
}

void SpawnerManager::DespawnTav(short id, bool)
{
    log.Note("DespawnTav");
    std::erase_if(mSpawned, [id](cXObject* p) { return p->GetID() == id; });
}

namespace
{
SpawnerManager s_defaultSpawner;
SpawnerManager* s_spawner = &s_defaultSpawner;
PersonTownServices s_defaultTown;
PersonTownServices* s_town = &s_defaultTown;
} // namespace

SpawnerManager& GetSpawnerManager()
{
    return *s_spawner;
}

void SetSpawnerManager(SpawnerManager* spawner)
{
    // The pointer is kept, not the object, so an installed spawner must outlive its use or be
    // replaced with null first.
    s_spawner = spawner ? spawner : &s_defaultSpawner;
}

PersonTownServices::~PersonTownServices() = default;

Neighbor* PersonTownServices::FindNeighbor(short id)
{
    // The id is read from each record, so no null may be added. When two records share an id, the
    // one added first is found.
    for (Neighbor* record : mRecords)
        if (record->GetID() == id)
            return record;
    return nullptr;
}

// The record stays known to the town; only its presence ends.
void PersonTownServices::RemoveNeighbor(Neighbor*)
{
    log.Note("RemoveNeighbor");
}

void PersonTownServices::DeleteNeighbor(Neighbor* record)
{
    log.Note("DeleteNeighbor");
    // Takes out each entry for the record but does not free it; the memory stays with its owner.
    mRecords.erase(std::remove(mRecords.begin(), mRecords.end(), record), mRecords.end());
}

void PersonTownServices::UpdateAge(Neighbor* record)
{
    log.Note("UpdateAge");
    if (record)
        record->UpdateAge();
}

void PersonTownServices::UpdatePregnancy(Neighbor* record)
{
    log.Note("UpdatePregnancy");
    if (record)
        record->UpdatePregnancy();
}

// Leaves no note in the log, unlike the steps around it, so a run cannot count curfew calls there.
void PersonTownServices::ApplyCurfew(Neighbor* record)
{
    if (record)
        record->ApplyCurfew();
}

void PersonTownServices::DayPassed(Neighbor* record)
{
    log.Note("DayPassed");
    if (record)
        record->DayPassed();
}

void PersonTownServices::AddMoodlet(Neighbor* record, int moodlet, int origin)
{
    // Moodlet 12 with origin 3 is noted as "AddMoodlet 12 3", the text to pass when counting.
    log.Note("AddMoodlet " + std::to_string(moodlet) + " " + std::to_string(origin));
    if (auto* moodlets = Simulation::Moodlets::GetMoodletManager(record))
        moodlets->AddElement(static_cast<Simulation::Moodlets::MoodletNames>(moodlet),
                             static_cast<Simulation::Moodlets::Origin>(origin));
}

void PersonTownServices::RemoveMoodlet(Neighbor* record, int moodlet)
{
    log.Note("RemoveMoodlet " + std::to_string(moodlet));
    if (auto* moodlets = Simulation::Moodlets::GetMoodletManager(record))
        moodlets->RemoveElement(static_cast<Simulation::Moodlets::MoodletNames>(moodlet));
}

void PersonTownServices::UpdateMoodlets(Neighbor* record, int elapsedSeconds)
{
    log.Note("UpdateMoodlets");
    if (auto* moodlets = Simulation::Moodlets::GetMoodletManager(record))
        moodlets->UpdateMoodlets(elapsedSeconds);
}

void PersonTownServices::UpdateMood(Neighbor* record, float elapsedSeconds)
{
    log.Note("UpdateMood");
    if (auto* mood = Simulation::Mood::GetMoodManager(record))
        mood->UpdateMood(elapsedSeconds, false);
}

void PersonTownServices::HandlePassiveMoodlets(Neighbor* record,
                                               const std::vector<Simulation::Moodlets::MoodletWithOrigin>& moodlets)
{
    // Builds one line for the whole list, such as "PassiveMoodlets 12/3 15/1". An empty list is
    // noted as the bare word and is still passed to the manager.
    std::string call = "PassiveMoodlets";
    for (const Simulation::Moodlets::MoodletWithOrigin& moodlet : moodlets)
        call += " " + std::to_string(moodlet.mName) + "/" + std::to_string(moodlet.mOrigin);
    log.Note(call);
    if (auto* held = Simulation::Moodlets::GetMoodletManager(record))
        held->HandlePassiveMoodlets(moodlets);
}

// The topics end in the log; nothing is forwarded to the record.
void PersonTownServices::HandlePassiveActiveTopics(Neighbor*, const std::vector<unsigned int>& topics)
{
    std::string call = "PassiveTopics";
    for (unsigned int topic : topics)
        call += " " + std::to_string(topic);
    log.Note(call);
}

void PersonTownServices::HandlePassiveSkillIncrements(Neighbor* record,
                                                      const std::vector<Simulation::Skills::SkillIncrement>& gains,
                                                      float hours)
{
    std::string call = "PassiveSkills";
    // The note holds the points earned, not the rate: 60 points an hour over 0.5 hours for skill 4
    // reads "4+30.000000". The manager below gets the rates and the hours separately and must do
    // its own multiplying.
    for (const Simulation::Skills::SkillIncrement& gain : gains)
        call += " " + std::to_string(gain.mSkill) + "+" + std::to_string(static_cast<float>(gain.mPoints) * hours);
    log.Note(call);
    if (auto* skills = Simulation::Skills::GetSkillManager(record))
        skills->HandlePassiveSkillIncrements(gains, hours);
}

PersonTownServices& GetPersonTownServices()
{
    return *s_town;
}

void SetPersonTownServices(PersonTownServices* services)
{
    // As with the spawner, the services are not owned, and null brings back the default with the
    // records and log it already had.
    s_town = services ? services : &s_defaultTown;
}

void PersonTownServices::UpdateCommodities(Neighbor* record, int tick)
{
    log.Note("UpdateCommodities");
    if (Simulation::CommodityManager* commodities = Simulation::GetCommodityManager(record))
        commodities->UpdateCommodities(tick);
}

void PersonTownServices::AutoSatisfyCommodities(Neighbor* record)
{
    log.Note("AutoSatisfyCommodities");
    // A record without a commodity manager leaves just the note.
    if (Simulation::CommodityManager* commodities = Simulation::GetCommodityManager(record))
        commodities->AutoSatisfyCommodities();
}
