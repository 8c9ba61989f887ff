// What households and inventories need of the subsystems above the town and
// of the parts of the town that come later: the neighbourhood's records and
// households, the game data's selected household, the live-mode screens,
// the per-person managers (topics, moodlets, wishes, opportunities), the
// lots, the appearance tables and the relationship matrix of objects. Each
// default answers "none" or does nothing, so households stand alone in a
// headless run; the owners install their implementation with
// SetHouseholdServices when a game is set up.
#pragma once

#include <utility>
#include <vector>

class Family;
class Neighbor;
class cXObject;

// What the neighbourhood keeps of a dead member of the player's household.
struct PlayerDeadTavInfo
{
    float lifetimeHappinessPoints = 0.0f;
    int completedOpportunities = 0;
    int completedWishes = 0;
    bool lifetimeWishCompleted = false;
};

class HouseholdServices
{
public:
    virtual ~HouseholdServices();

    // The neighbourhood.
    virtual bool HasNeighborhood() { return false; }
    virtual Neighbor* FindNeighborByGUID(int /*guid*/) { return nullptr; }
    virtual Neighbor* FindNeighborByID(short /*id*/) { return nullptr; }
    virtual Family* FindFamily(int /*familyNumber*/) { return nullptr; }
    // The household whose house is the lot under the object; null when no
    // household lives there.
    virtual Family* GetFamilyFromObject(cXObject*) { return nullptr; }
    virtual void RemoveFamily(Family*) {}
    // Recounts through Family::SetFriendCount while the count is stale.
    virtual int GetFamilyFriendsCount(Family*) { return 0; }
    virtual int GetFamilyNetWorth(Family*) { return 0; }
    // The records of the player household's dead; null when none are kept.
    virtual const std::vector<PlayerDeadTavInfo>* GetDeadPlayerInfos() { return nullptr; }

    // The game data and the live-mode screens.
    virtual int GetSelectedFamilyNumber() { return -1; }
    virtual bool IsAuthorMode() { return false; }
    // The record of the person the player has selected; null when none.
    virtual Neighbor* GetSelectedRecord() { return nullptr; }
    virtual void NotifyFamilyFundChanged() {}
    virtual void NotifyTownProgression(int /*event*/) {}

    // A record's managers.
    virtual void AddTopic(Neighbor*, int /*topic*/) {}
    virtual void RemoveEventTopic(Neighbor*, int /*topic*/) {}
    virtual void AddMoodlet(Neighbor*, int /*name*/, int /*origin*/) {}
    virtual void NotifyWish(Neighbor*, int /*event*/) {}
    virtual void NotifyWish(Neighbor*, int /*event*/, short /*param*/, int /*value*/) {}
    // -1 for a record without a wishes (opportunity) manager.
    virtual int GetCompletedWishesCount(Neighbor*) { return -1; }
    virtual int GetCompletedOpportunityCount(Neighbor*) { return -1; }
    virtual bool IsLifetimeWishCompleted(Neighbor*) { return false; }
    virtual int GetSkillLevel(Neighbor*, int /*skill*/) { return 0; }
    virtual bool KnowsComposition(Neighbor*, int /*composition*/) { return false; }

    // Lots: the objects standing on the buildable lot of a house number, and
    // their current value.
    virtual void GetLotObjects(int /*houseNumber*/, std::vector<cXObject*>&) {}
    virtual int ComputeLotValue(int /*houseNumber*/) { return 0; }

    // Appearance tables. A body part of 25 is none; a clothing-set index of 0
    // is none.
    virtual int GetBodyPartByName(const char*) { return 25; }
    virtual unsigned char GetClothingSetIndexByName(int /*species*/, int /*bodyPart*/, const char*) { return 0; }
    // The seventh word of a clothing-set record; false when the set has none.
    virtual bool GetClothingSetValue(int /*species*/, int /*bodyPart*/, int /*setIndex*/, unsigned int*)
    {
        return false;
    }
    // The body part can be dyed and the set lists more than one geometry.
    virtual bool IsClothingSetDyable(int /*species*/, int /*bodyPart*/, int /*setIndex*/) { return false; }

    // False for the GUIDs of objects a household keeps when evicted: the
    // town's fixed list by default.
    virtual bool GuidIsOk(int guid);

    // The relationship matrix of an object, read as ownership: (person id,
    // points) for every key, and one point value written back.
    virtual void GetOwnership(cXObject*, std::vector<std::pair<short, short>>&) {}
    virtual void SetOwnership(cXObject*, short /*owner*/, short /*points*/) {}
};

HouseholdServices& GetHouseholdServices();
// Null restores the defaults.
void SetHouseholdServices(HouseholdServices* services);
