// What the simulator core needs of the subsystems above it: the simulated
// objects and their registry, persons, social life, careers and story, the
// house, and the game shell and its screens. Each is an interface whose
// default does nothing (or answers "none"), so the core runs alone; the
// subsystems install their implementations with SetSimServices and
// SetObjectModule when a game is set up.
#pragma once

#include "simulation/base/tree/AlarmManager.h"
#include "simulation/base/tree/IsoHelpers.h"
#include "simulation/base/tree/TreeTav.h"

#include <vector>

class EController;
class ReconBuffer;
class cXObject;

namespace Weather
{
struct DamageEvent;
}

// Object entry points the simulator core runs.
enum ObjEntryPoint : short
{
    kEntryInputListener = 33,
    kEntryBuildModeChange = 34,
};

// The part of a simulated object that the simulator core drives. The object
// class derives from it and answers from its definition and its data.
class SimObject : public TreeTav
{
public:
    virtual short GetID() const = 0;
    // The GUID of the object's definition.
    virtual unsigned int GetGUID() const { return 0; }
    virtual short GetAttr(int index) const;
    virtual FTilePt GetLocation() const { return {}; }
    virtual short GetData(int index) const;
    // The definition's threshold against which data field 41 is compared
    // before the object depreciates.
    virtual short GetDepreciationThreshold() const { return 0; }
    virtual SimObject* GetNext() const { return nullptr; }
    virtual bool IsPerson() const { return false; }
    // The object class's part of this object; null for anything the
    // object class did not make. The hot paths ask it instead of a
    // dynamic_cast: the object knows its own class.
    virtual cXObject* AsXObject() { return nullptr; }
    virtual void ApplyDamage(const Weather::DamageEvent& event, int amount);
    virtual void ApplyDepreciation() {}
    // 0 when the object has no tree for the entry point.
    virtual short GetTreeID(ObjEntryPoint entry) const;
    // Runs the entry point's tree to its end at once.
    virtual void RunTree(ObjEntryPoint entry, short argument, short* params);
    virtual bool IsMultiTile() const { return false; }
    virtual SimObject* GetInteractionLeader() { return this; }
    virtual Behavior* GetBehavior() = 0;
    // A live person's 16-bit person data; other objects hold none, read 0
    // and keep nothing.
    virtual short GetPersonData(int index) const;
    virtual void SetPersonData(int index, short value);
};

// The object registry.
class SimObjectModule
{
public:
    enum TavFlag
    {
        kTavFlagSimulated = 1,
        kTavFlagRunsWhilePaused = 2,
        kTavFlagCheckError = 4,
    };

    virtual ~SimObjectModule();
    // Walked every tick, persons first.
    virtual const std::vector<SimObject*>& GetPersonList() = 0;
    virtual const std::vector<SimObject*>& GetSecondObjectList() = 0;
    // The whole object list, continued through SimObject::GetNext.
    virtual SimObject* GetFirstObject() = 0;
    virtual bool GetTavFlag(int id, TavFlag flag) = 0;
    virtual void SetTavFlag(int id, TavFlag flag, bool on) = 0;
    // Ticks the object still skips.
    virtual int GetIdleStatus(int id) = 0;
    virtual void SetIdleStatus(int id, int count) = 0;
    virtual SimObject* GetObjectFromID(int id) = 0;
    // The highest id to scan.
    virtual int GetNumObjects() = 0;
    // After each tick; non-zero asks the simulator to drop its accumulated
    // time.
    virtual int PostTav(bool pausedAtAll);
    virtual void DayChanged() {}
};

SimObjectModule* GetObjectModule();
void SetObjectModule(SimObjectModule* module);

// What an object's tree asks to radiate: two influence codes, the reach in
// tiles, the flags that say what the influence carries (a trigger tree and
// a lockout object, a moodlet with its origin, or a person template), and
// whether it keeps to the room (1) or the lot (2).
struct PassiveInfluenceRequest
{
    signed char kind = 0;
    signed char shape = 0;
    signed char radius = 0;
    signed char flags = 0;
    short triggerTree = 0;
    short lockoutObject = 0;
    unsigned int moodletName = 0;
    unsigned int moodletOrigin = 0;
    unsigned short templateIndex = 0;
    int limitation = 0;
};

// Persons' influence on the objects around them; created and owned by the
// simulator.
class PassiveInfluenceSystem
{
public:
    virtual ~PassiveInfluenceSystem();
    // An object's influence as its tree asks for it. False when refused.
    virtual bool AddObjectToMap(SimObject*, const PassiveInfluenceRequest&) { return false; }
    virtual void CheckObjects(int) {}
    virtual void DoStream(ReconBuffer*, int) {}
    // A person's influence from the tuning (a moodlet's, a state's): shape,
    // radius in tiles, the tuning's influence id and the room (1) or lot (2)
    // it keeps to. False when refused.
    virtual bool AddObjectToMap(SimObject*, signed char /*shape*/, signed char /*radius*/,
                                unsigned short /*templateIndex*/, int /*limitation*/)
    {
        return false;
    }
    // Every influence of the object.
    virtual void RemoveObjectFromMap(SimObject*) {}
    // Only the person's influence of that tuning id.
    virtual void RemoveMovable(SimObject*, unsigned short /*templateIndex*/) {}
    virtual void MoveObjectInWorld(SimObject*) {}
    virtual void FlushSystem() {}
};

class SimHouseServices
{
public:
    virtual ~SimHouseServices();
    // Once per game day.
    virtual void ComputeAndStoreLotData() {}
};

class SimPersonServices
{
public:
    virtual ~SimPersonServices();
    // Null when persons bring none.
    virtual PassiveInfluenceSystem* CreatePassiveInfluenceSystem() { return nullptr; }
    // The per-frame routed and trapped counters of persons.
    virtual void ResetPerFrameCounters() {}
    virtual void QueueInteraction(const InteractionAlarmParam&) {}
};

class SimSocialServices
{
public:
    virtual ~SimSocialServices();
    virtual bool HasConversationManager() { return false; }
    virtual void UpdateConversations() {}
    virtual void StreamConversations(ReconBuffer*, int) {}
    virtual bool HasRelationshipManager() { return false; }
    virtual void StreamRelationships(ReconBuffer*, int) {}
    virtual void CheckRelationships() {}
};

class SimCareerServices
{
public:
    virtual ~SimCareerServices();
    virtual bool HasSpawnerManager() { return false; }
    virtual void UpdateSpawnerManager() {}
    virtual void StreamSpawnerManager(ReconBuffer*, int) {}
    virtual void UpdateCommunityEvents() {}
    virtual void CreateStoryProgression() {}
    // The simulator's record was read: owners of alarms set them again.
    virtual void OnSimulatorLoaded() {}
    // What trees read of careers and skills: whether a career id exists,
    // its data for a level and query, the career constants, and a person's
    // data for a skill; false when the query is refused.
    virtual bool HasCareer(int) { return false; }
    virtual bool GetBehCareerData(int /*career*/, int /*level*/, int /*query*/, short*) { return false; }
    virtual bool GetCareerConstant(int, short*) { return false; }
    virtual bool GetSkillData(SimObject* /*person*/, int /*skill*/, int /*query*/, short*) { return false; }
};

// The game shell, its record of the game and its screens.
class SimGameServices
{
public:
    virtual ~SimGameServices();
    virtual SimObject* GetSelectedPerson() { return nullptr; }
    // The loaded objects of the viewable regions, persons included.
    virtual void GetLoadedObjects(std::vector<SimObject*>&) {}
    virtual int GetPlayerCheatsValue() { return 0; }
    virtual bool IsWeatherDamageOff() { return false; }
    virtual unsigned char GetFreeWill() { return 1; }
    virtual void SetOverrideDialogReturnCode(short) {}
    virtual bool IsBuildBuyMode() { return false; }
    // Null when there is no player.
    virtual EController* GetPlayersController() { return nullptr; }
    virtual int GetCurrentLanguage() { return 0; }
    // Speed states: 0 normal, 1 fast, 2 paused.
    virtual void NotifySimulatorSpeedChanged(unsigned int) {}
    virtual void ShowLifetimeHappinessWindow(int, void (*)()) {}
    virtual void SetFlowRequest(int) {}
};

struct SimServices
{
    SimHouseServices* house = nullptr;
    SimPersonServices* person = nullptr;
    SimSocialServices* social = nullptr;
    SimCareerServices* career = nullptr;
    SimGameServices* game = nullptr;
};

// Every entry is set: a null one given to SetSimServices stands for the
// default that does nothing.
const SimServices& GetSimServices();
void SetSimServices(const SimServices& services);
