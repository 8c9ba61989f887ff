// What the life rules of a person record (ageing, ties, pregnancy, death,
// curfew and the daily rules) need of the subsystems above the town: the
// live person, careers, wishes, social topics, the appearance screens and
// the live-mode and message screens. The person, social, career and UI
// subsystems install their implementation when a game is set up.
//
// The headless default keeps the least behaviour: no live person acts, no
// screen opens but the naming of a newborn (which goes to the game's
// screens), and every call is written down in `calls`, one line each, so
// that a run (and a test) can read what the rules asked for.
#pragma once

#include "foundation/math/EVector.h"

#include <set>
#include <string>
#include <vector>

class Neighbor;
class ITavDescription;
class cXObject;

class LifeServices
{
public:
    virtual ~LifeServices();

    // Career calls.
    static constexpr int kSchoolCareerID = 4;
    static constexpr int kMinimumJobLevel = 0;
    static constexpr int kMaximumJobLevel = 9;
    static constexpr int kStartingSchoolLevelForTeens = 5;
    virtual bool IsInSchoolCareer(const Neighbor*) { return false; }
    virtual void JoinCareer(Neighbor* record, int career, int level, bool school);
    virtual void GraduateFromSchool(Neighbor* record);
    virtual void AskContinueInSchool(Neighbor* record);
    virtual void PayPension(Neighbor* record);
    virtual void KickOutFromWork(Neighbor* record);
    virtual bool IsAtWork(const Neighbor*) { return false; }
    // Both at the same wedding-kind party that one of them organised.
    virtual bool AreAtTheirWeddingParty(const Neighbor*, const Neighbor*) { return false; }

    // Wishes and town progression.
    virtual void SetRandomLifetimeWish(Neighbor* record);
    virtual void NotifyNewPartner(Neighbor* record, int partnerGuid);
    virtual void NotifySpouseDead(Neighbor* record, const Neighbor* dead);
    // A work or school day of the record's is over.
    virtual void WorkOrSchoolDayOver(Neighbor* record);
    virtual void NotifyJustBorn(Neighbor* record);
    // A record married (or its marriage ended); the wishes hear of it.
    virtual void NotifySpouseChange(Neighbor*, const Neighbor* /*spouse*/, bool /*married*/) {}
    virtual void NotifyTownProgression(int event);
    // A simulation event about an object, for the listeners of the events
    // manager; there are none by default.
    virtual void NotifyEvent(int, cXObject*) {}
    // The lifetime reward manager's threshold; no reward is ever in reach
    // until the rewards arrive.
    virtual float GetLifetimeRewardThreshold(const Neighbor*) { return 3.0e38f; }

    // Social: conversation topics and a partner's jealousy.
    virtual void AddTopic(Neighbor* record, int topic, const Neighbor* about);
    virtual void OnIWasCheatedOn(Neighbor* record, const Neighbor* cheater, int jealousy);

    // Moodlets.
    virtual void AddMoodlet(Neighbor* record, int moodlet, int origin);
    virtual void RemoveMoodlet(Neighbor* record, int moodlet);

    // Traits and motives.
    virtual void RandomizeExistingTraits(Neighbor* record, int count);
    virtual void SetCommodity(Neighbor* record, int kind, float value);
    virtual bool GetBabyCommodity(const Neighbor*, int /*kind*/, float& /*value*/) { return false; }

    // The live person of a record (null when none).
    virtual bool HasActionPending(const cXObject*) { return false; }
    virtual bool IsInVehicle(const cXObject*) { return false; }
    virtual bool IsSpawned(const cXObject*) { return true; }
    virtual bool IsCarriedByPerson(const cXObject*) { return false; }
    virtual bool HasCaregiverOnTheLot(const cXObject*, const Neighbor* /*excluding*/) { return false; }
    virtual void AddCaregiver(cXObject* baby, int guid);
    virtual void RemoveCaregiver(cXObject* baby, int guid);
    virtual void CancelAllActions(cXObject* person);
    // A forced interaction toward the hospital; false when the town has no
    // hospital object to go to.
    virtual bool QueueHospitalTrip(cXObject* person);
    virtual void Teleport(cXObject* person, const EVec3& position);
    virtual void CreateAnimator(cXObject* person);
    virtual void UpdateTavModel(cXObject* person);
    // The logical lot ids: home 0 and current 0 mean none.
    virtual int GetHomeLot(const cXObject*) { return 0; }
    virtual int GetCurrentLot(const cXObject*) { return 0; }
    // The room an object or person stands in; 0 outdoors.
    virtual int GetRoom(const cXObject*) { return 0; }
    // Where a lot sends its people to its mailbox, tile y first; false
    // without such a lot.
    virtual bool GetMailBoxPosition(int /*lot*/, EVec3*) { return false; }
    // The persons in a rabbit hole near a position.
    virtual void GetTavsInRabbitHole(const EVec3&, int /*hole*/, std::vector<Neighbor*>&) {}
    // Persons standing on a lot.
    virtual void GetTavsOnLot(int /*lot*/, std::vector<cXObject*>&) {}
    virtual cXObject* CreateLivePerson(Neighbor* record);
    virtual void AddToKillQueue(cXObject* person);
    virtual void SetNewFamilyMember(cXObject* person);
    virtual void SwitchPerson(cXObject* person);
    virtual void SetRestricted(cXObject* person, bool on);

    // Appearance: a random outfit for the current dress set.
    virtual void WearRandomPregnancyClothes(cXObject* person);

    // Screens: tutorials, notifications, the live-mode screen and the naming
    // of a newborn.
    enum TutorialCallback
    {
        kNoCallback = 0,
        kAgedUpCallback = 1,
        kAgedUpTraitsCallback = 2,
    };
    virtual void ShowTutorialWindow(const char* key, TutorialCallback callback);
    virtual void ShowTutorial(int tutorial, const char* key, bool force);
    virtual void AddNotification(int type, const char* key);
    virtual void SetUIString(const char* key, const std::u16string& text);
    virtual void NotifyLTWishChanged();
    virtual void NotifyLTHappinessScoreChanged();
    virtual void OnSelectedPlayerDeath();
    virtual void SetNeighborToBeNamed(Neighbor* record);
    virtual void CustomUiMode(int mode);

    // The calls received, one line each, the latest kKeptCalls of them: a
    // long run must not fill the heap with its log. A tutorial is noted once
    // unless forced, as it is shown once; the live-mode screen's happiness
    // refresh comes with every mood step and is not noted.
    static constexpr std::size_t kKeptCalls = 4096;
    std::vector<std::string> calls;
    std::set<int> tutorialsShown;
    int Count(const std::string& call) const;
    void Note(const std::string& call)
    {
        // Dropping the older half at once keeps each note cheap on average.
        if (calls.size() >= kKeptCalls)
            calls.erase(calls.begin(), calls.begin() + kKeptCalls / 2);
        calls.push_back(call);
    }
    // What the player is shown (tutorials and notifications), also kept
    // apart: they are few, and a busy town's other calls must not push an
    // early one out of the report. The latest kKeptCalls of them.
    std::vector<std::string> notices;
    void NoteNotice(const std::string& call)
    {
        Note(call);
        if (notices.size() >= kKeptCalls)
            notices.erase(notices.begin(), notices.begin() + kKeptCalls / 2);
        notices.push_back(call);
    }
};

LifeServices& GetLifeServices();
// Null restores the headless default.
void SetLifeServices(LifeServices* services);
