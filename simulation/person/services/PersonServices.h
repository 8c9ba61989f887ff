// What a person needs of the subsystems that sit above it: the population
// manager that decides who is simulated in full, and the town's keeping of
// person records, moodlets, commodities and the clock. Those subsystems
// install their implementation when a game is set up. The headless defaults
// keep the least behaviour a person needs to live and step, and note every
// call they receive so that a run can be checked.
#pragma once

#include "foundation/math/EVector.h"
#include "simulation/person/mood/MoodletWithOrigin.h"
#include "simulation/person/motives/SkillIncrement.h"

#include <cstddef>
#include <string>
#include <vector>

class cXObject;
class Neighbor;
class AbstractLot;

// A log of the calls a headless default received, one line per call. Only
// the latest calls are kept: a headless game notes some calls every tick,
// and a month of ticks must not fill the heap with them. The game keeps a
// few thousand; the default keeps enough for a test to count the calls of
// a few game hours.
class CallLog
{
public:
    static void SetKeptCalls(std::size_t kept) { sKeptCalls = kept < 2 ? 2 : kept; }
    static std::size_t GetKeptCalls() { return sKeptCalls; }

    void Note(const std::string& call)
    {
        // Dropping the older half at once keeps each note cheap on average.
        if (mCalls.size() >= sKeptCalls)
            mCalls.erase(mCalls.begin(), mCalls.begin() + static_cast<std::ptrdiff_t>(sKeptCalls / 2));
        mCalls.push_back(call);
    }
    const std::vector<std::string>& Calls() const { return mCalls; }
    int Count(const std::string& call) const;
    void Clear() { mCalls.clear(); }

private:
    static inline std::size_t sKeptCalls = std::size_t{1} << 17;
    std::vector<std::string> mCalls;
};

// The population manager. The default spawns every registered person and
// lists them in registration order.
class SpawnerManager
{
public:
    virtual ~SpawnerManager();
    virtual void RegisterTav(cXObject* person, bool permanent);
    virtual void UnregisterTav(cXObject* person);
    virtual bool IsTavSpawned(const cXObject* person);
    // The id of the spawned person after `previous` (0 starts); 0 at the end.
    virtual short GetNextSpawnedTavID(short previous);
    // Every live person the spawner knows; here the spawned ones.
    virtual short GetNextTavID(short previous) { return GetNextSpawnedTavID(previous); }
    // Persons the spawner keeps across lots; none here.
    virtual bool IsPersistent(short) { return false; }
    // Both take the person off the spawner's list.
    virtual void UnassignTav(short id, bool);
    virtual void DespawnTav(short id, bool);
    // Careers are never at work here.
    virtual bool IsAtWork(const cXObject*) { return false; }
    // The lot a person out of the world is counted on; none here, where
    // every registered person is spawned.
    virtual AbstractLot* GetLimboTavLot(unsigned int) const { return nullptr; }
    // Spawns a person where it is expected; here it joins the spawned
    // persons wherever it stands.
    virtual void AssignTav(short id, const EVec3& position, bool, int priority, int, int, int, int);
    // Where the person is expected to be: here where it stands, the origin
    // for an id that names no object.
    virtual EVec3 GetTavExpectedPos(short id);
    // How far apart two positions are on the ground, the height left out: a
    // diagonal step counts one and a half.
    static float GetPositionDelta(const EVec3& a, const EVec3& b);

    const std::vector<cXObject*>& GetSpawned() const { return mSpawned; }
    CallLog log;

private:
    std::vector<cXObject*> mSpawned;
};

SpawnerManager& GetSpawnerManager();
// Null restores the default.
void SetSpawnerManager(SpawnerManager* spawner);

// The town's records and the managers each record owns.
class PersonTownServices
{
public:
    virtual ~PersonTownServices();
    // The record with an id; null when none. The default looks among the
    // records added to it.
    virtual Neighbor* FindNeighbor(short id);
    void AddNeighbor(Neighbor* record) { mRecords.push_back(record); }
    // The record leaves the town's present persons; deleting it forgets it.
    virtual void RemoveNeighbor(Neighbor* record);
    virtual void DeleteNeighbor(Neighbor* record);
    // The record leaves its household.
    virtual void RemoveFromFamily(Neighbor*) { log.Note("RemoveFromFamily"); }

    // Both also run the record's own step.
    virtual void UpdateAge(Neighbor* record);
    virtual void UpdatePregnancy(Neighbor* record);
    // The selected person's curfew, every step, and the record's day.
    virtual void ApplyCurfew(Neighbor* record);
    virtual void DayPassed(Neighbor* record);
    // The four moodlet and mood calls also reach the record's managers.
    virtual void AddMoodlet(Neighbor*, int moodlet, int origin);
    virtual void RemoveMoodlet(Neighbor*, int moodlet);
    virtual void UpdateMoodlets(Neighbor*, int elapsedSeconds);
    virtual void UpdateMood(Neighbor*, float elapsedSeconds);
    // What the passive influences around the person gave it this step: the
    // moodlets replace its passive moodlets, the topics its passive topics,
    // and each skill gain (skill, points an hour) is worth the game hours
    // since the previous check. Moodlets and skill gains also reach the
    // record's managers.
    virtual void HandlePassiveMoodlets(Neighbor*, const std::vector<Simulation::Moodlets::MoodletWithOrigin>& moodlets);
    virtual void HandlePassiveActiveTopics(Neighbor*, const std::vector<unsigned int>& topics);
    virtual void HandlePassiveSkillIncrements(Neighbor*, const std::vector<Simulation::Skills::SkillIncrement>& gains,
                                              float hours);
    // Both also reach the record's commodity manager when it has one.
    virtual void UpdateCommodities(Neighbor* record, int tick);
    virtual void AutoSatisfyCommodities(Neighbor* record);
    // The careers' school decision.
    virtual void ContinueInSchool(Neighbor*) { log.Note("ContinueInSchool"); }
    virtual void GraduateFromSchool(Neighbor*) { log.Note("GraduateFromSchool"); }
    // The record's opportunities: refreshed once a game day and when the
    // person comes into the world, updated every full step. There are no
    // opportunities here.
    virtual void UpdateOpportunities(Neighbor*) { log.Note("UpdateOpportunities"); }
    virtual void UpdateOpportunityManager(Neighbor*) { log.Note("UpdateOpportunityManager"); }
    // The record's career, every full step of a record that has one.
    virtual void UpdateCareer(Neighbor*) { log.Note("UpdateCareer"); }
    // The game clock in game seconds; the default's is settable.
    virtual unsigned int NowSeconds() { return mNow; }
    void SetNowSeconds(unsigned int now) { mNow = now; }
    // Whether the player may select the person; settable, none by default.
    virtual bool IsSelectableByPlayer(const cXObject* person) { return person && person == mSelectable; }
    void SetSelectable(const cXObject* person) { mSelectable = person; }
    // The camera's rotation in degrees, as the game copies it into its
    // globals every frame; settable, 0 by default.
    virtual float GetCameraRotationDegrees() { return mCameraDegrees; }
    void SetCameraRotationDegrees(float degrees) { mCameraDegrees = degrees; }

    CallLog log;

private:
    std::vector<Neighbor*> mRecords;
    unsigned int mNow = 0;
    const cXObject* mSelectable = nullptr;
    float mCameraDegrees = 0.0f;
};

PersonTownServices& GetPersonTownServices();
// Null restores the default.
void SetPersonTownServices(PersonTownServices* services);
