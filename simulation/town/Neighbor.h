// The persistent record of one person of the town. It outlives the live
// person made from it: identity (definition GUID and selector), 109 person-
// data values that nearly every system reads and writes by index, family
// ties by GUID, and the nine per-person managers of motives, mood,
// moodlets, wishes, skills, careers, socialising, opportunities and
// lifetime rewards.
#pragma once

#include "foundation/io/EMagic.h"
#include "simulation/base/common/StackString.h"
#include "simulation/base/tree/GameTime.h"
#include "simulation/town/InventoryItems.h"
#include "simulation/town/NeighborServices.h"

#include <cstddef>
#include <map>
#include <set>
#include <unordered_set>
#include <vector>

class ENeighborhoodCustomChar;
class Family;
class MakTavDescription;
class ObjSelector;
class ReconBuffer;
class cXObject;

// Reading progress of one book.
struct BookData
{
    short progress = 0;
    unsigned char readOnce = 0;
};

// A person's family ties, all by GUID (0 for none), so a record can go
// without leaving a dangling tie.
class FamilyRelationships
{
public:
    void Reset();
    // Partner, mother, father, then each set as a signed-byte count and its
    // GUIDs; a set is written with at most kMaxStreamedTies of them so the
    // count and the GUIDs agree. Reading adds to the sets.
    void DoStream(ReconBuffer* stream, int version);
    static constexpr int kMaxStreamedTies = 127;

    int mPartnerGUID = 0;
    int mMotherGUID = 0;
    int mFatherGUID = 0;
    std::set<int> mChildren;
    std::set<int> mSiblings;
};

class Neighbor
{
public:
    static constexpr int kPersonDataCount = 109;
    static constexpr int kOldPersonDataCount = 80;
    static constexpr int kInventoryCapacity = 25;
    static constexpr const char* kGhostUnlock = "MPGhostNotified";
    // Every record of the town is saved in one resource.
    static constexpr int kRecordType = static_cast<int>(MakeMagic("NBRS"));
    static constexpr short kRecordID = 1;

    // Person-data indexes with a meaning outside behaviour trees.
    enum PersonDataIndex
    {
        kOutfitState = 2,
        kClothingSet = 14,
        kFirstInterest = 18,
        kLastInterest = 31,
        kMainCareer = 32,
        kAgeInDays = 37,
        kOutfit = 38,
        kGender = 39,
        kFamilyNumber = 40,
        kHouseholdFlag = 41,
        kStateFlags = 42,
        kTravellingFromLot = 43,
        kTavTypeIndex = 44,
        kPreviousFamilyNumber = 45,
        kTransitionID = 46,
        kHouseNumber = 47,
        kMainJobLevel = 49,
        kPregnant = 64,
        kMaternityLeave = 65,
        kLabourStarted = 66,
        kInDetention = 67,
        kPaintingBoost = 68,
        kPaintingBoost2 = 69,
        kHourlySalary = 70,
        kCareerID = 71,
        kServiceType = 72,
        kFirstRomance = 73,
        kPrefersMales = 74,
        kPrefersFemales = 75,
        kSchoolGrade = 76,
        kRestrictedLot = 77,
        kRestrictedLotStatus = 78,
        kRabbitHole = 80,
        kMaximumAge = 93,
        kWeight = 94,
        kServiceAssignedLot = 95,
        kFastForward = 101,
        kDying = 107,
    };

    // Bits of person data 42.
    enum StateFlag
    {
        kFlagInvisible = 1 << 0,
        kFlagGreen = 1 << 1,
        kFlagGhost = 1 << 2,
        kFlagInMotiveFailure = 1 << 4,
        kFlagNeedsWishesShuffle = 1 << 5,
        kFlagJustCreated = 1 << 6,
        kFlagSleeping = 1 << 9,
    };

    // Age flags (one bit a stage; kAgeNone past the elder).
    enum AgeType
    {
        kAgeBaby = 1,
        kAgeChild = 2,
        kAgeTeen = 4,
        kAgeYoungAdult = 8,
        kAgeAdult = 16,
        kAgeElder = 32,
        kAgeNone = 33,
    };

    // Life stages (person data 44).
    enum TavType
    {
        kBaby = 0,
        kChild = 1,
        kTeen = 2,
        kYoungAdult = 3,
        kAdult = 4,
        kElder = 5,
        kTavBuddy = 6,
        kNoStage = 7,
    };

    static constexpr int kUnemployedCareerID = 0;

    // Records are allocated zeroed, so every member no constructor sets
    // starts at zero wherever the record lives.
    static void* operator new(std::size_t size);
    static void operator delete(void* block);

    Neighbor();
    Neighbor(short id, ObjSelector* selector);
    Neighbor(const Neighbor&) = delete;
    Neighbor& operator=(const Neighbor&) = delete;
    ~Neighbor();

    void InitializeManagers();

    // The record in the town's save, both ways; the version decides which
    // fields exist. Reading ends by bringing the age into the life stage.
    void DoStream(ReconBuffer* stream, int version);
    // How many person-data values a record of the version holds: the first
    // block, and a second streamed over the start of the array (0 when the
    // version has none).
    static void GetPersonDataLengths(int version, int* first, int* second);
    // Forgets the managers without deleting them.
    void ClearManagers();
    void InitDefaultValues();
    void ResetInterests();

    // Identity and links.
    short GetID() const { return mID; }
    void SetID(short id) { mID = id; }
    int GetGUID() const { return mGUID; }
    ObjSelector* GetSelector() const { return mpSelector; }
    cXObject* GetPerson() const { return mpPerson; }
    void SetPerson(cXObject* person) { mpPerson = person; }
    Family* GetFamily() const { return mpFamily; }
    void SetFamily(Family* family) { mpFamily = family; }
    int GetPersonDataVersion() const { return mPersonDataVersion; }
    void SetPersonDataVersion(int version) { mPersonDataVersion = version; }
    float GetLifetimeHappinessScore() const { return mLifetimeHappinessScore; }
    void SetLifetimeHappinessScore(float score) { mLifetimeHappinessScore = score; }
    const char* GetName() const { return mName.c_str(); }
    RelMatrix* GetRelMatrix() const { return mpRelMatrix; }
    GameTime GetLastAgeUpdate() const { return mLastAgeUpdate; }
    void SetLastAgeUpdate(const GameTime& time) { mLastAgeUpdate = time; }
    bool IsAgeInitialized() const { return mAgeInitialized; }
    bool IsRelationshipDataDirty() const { return mRelationshipDataDirty; }

    // Managers.
    NeighborManager* GetManager(NeighborManager::Kind kind) const { return mpManagers[kind]; }
    NeighborManager* GetMoodletManager() const { return mpManagers[NeighborManager::kMoodlet]; }
    NeighborManager* GetMoodManager() const { return mpManagers[NeighborManager::kMood]; }
    NeighborManager* GetWishesManager() const { return mpManagers[NeighborManager::kWishes]; }
    NeighborManager* GetSkillManager() const { return mpManagers[NeighborManager::kSkill]; }
    NeighborManager* GetCareerManager() const { return mpManagers[NeighborManager::kCareer]; }
    NeighborManager* GetCommodityManager() const { return mpManagers[NeighborManager::kCommodity]; }
    NeighborManager* GetSocialManager() const { return mpManagers[NeighborManager::kSocial]; }
    NeighborManager* GetOpportunityManager() const { return mpManagers[NeighborManager::kOpportunity]; }
    NeighborManager* GetLifetimeRewardManager() const { return mpManagers[NeighborManager::kLifetimeReward]; }

    // Family ties.
    FamilyRelationships& GetFamilyRelationships() { return mFamilyRelationships; }
    int GetMotherGUID() const { return mFamilyRelationships.mMotherGUID; }
    void SetMotherGUID(int guid) { mFamilyRelationships.mMotherGUID = guid; }
    int GetPartnerGUID() const { return mFamilyRelationships.mPartnerGUID; }
    void SetPartnerGUID(int guid) { mFamilyRelationships.mPartnerGUID = guid; }
    std::set<int>& ChildrenGUIDs() { return mFamilyRelationships.mChildren; }
    int GetNumberOfChildren() const { return static_cast<int>(mFamilyRelationships.mChildren.size()); }
    void ResetFamilyRelationships() { mFamilyRelationships.Reset(); }
    int GetBabyBiologicalFatherGuid() const { return mBabyBiologicalFatherGUID; }
    void SetBabyBiologicalFatherGuid(int guid) { mBabyBiologicalFatherGUID = guid; }
    // Each replaces, and deletes, the record held before.
    void SetMotherDescription(MakTavDescription* description);
    void SetFatherDescription(MakTavDescription* description);
    MakTavDescription* GetMotherDescription() const { return mpMotherDescription; }
    MakTavDescription* GetFatherDescription() const { return mpFatherDescription; }

    // Person data. Indexes must lie in 0..108: callers check.
    short* GetNeighborPersonDataArray() { return mPersonData; }
    const short* GetNeighborPersonDataArray() const { return mPersonData; }
    short GetNeighborPersonData(int index) const { return mPersonData[index]; }
    // Writing the age also re-derives the life stage.
    void SetNeighborPersonData(int index, short value);

    // The older 80-entry layout.
    static const signed char sOldNeighborPersondataIndexArray[kOldPersonDataCount];
    // -1 for an index that no longer exists or lies outside the old layout.
    static int TranslasteToNewNeighborPersonDataIndex(int oldIndex, bool);
    static bool isValidNeighborPersonDataField(int oldIndex);

    // Life stage.
    int GetTavType() const { return mPersonData[kTavTypeIndex]; }
    void SetTavType(int type);
    bool IsBaby() const { return GetTavType() == kBaby; }
    bool IsChild() const { return GetTavType() == kChild; }
    bool IsTeen() const { return GetTavType() == kTeen; }
    bool IsYoungAdult() const { return GetTavType() == kYoungAdult; }
    bool IsAdult() const { return GetTavType() == kAdult; }
    bool IsElder() const { return GetTavType() == kElder; }
    bool IsTavBuddy() const { return GetTavType() == kTavBuddy; }
    bool IsMale() const { return mPersonData[kGender] == 0; }

    // Ages.
    static int GetAgeType(unsigned int days);
    int GetAgeType() const;
    static int GetNextAgeType(int ageType);
    int GetNextAgeType() const { return GetNextAgeType(GetAgeType()); }
    // -1 for kAgeNone.
    static short GetStartingAge(int ageType);
    static short GetEndingAge(int ageType);
    // 7 for a value that is not one of the six flags.
    static int GetTavTypeFromAgeType(int ageType);
    // -1 for a stage outside 0..5.
    static int GetAgeTypeFromTavType(int tavType);
    bool IsChildOrBelow() const { return static_cast<unsigned int>(GetAgeType()) < 3u; }
    bool IsTeenOrBelow() const { return static_cast<unsigned int>(GetAgeType()) < 5u; }
    bool IsAdultOrBelow() const { return static_cast<unsigned int>(GetAgeType()) <= 16u; }
    bool IsChildOrAbove() const { return static_cast<unsigned int>(GetAgeType()) > 1u; }
    bool IsTeenOrAbove() const { return static_cast<unsigned int>(GetAgeType()) > 3u; }
    bool IsYoungAdultOrAbove() const { return static_cast<unsigned int>(GetAgeType()) > 7u; }

    // State flags.
    bool IsInvisible() const { return HasFlag(kFlagInvisible); }
    bool IsGreen() const { return HasFlag(kFlagGreen); }
    bool IsGhost() const { return HasFlag(kFlagGhost); }
    void SetIsGhost(bool on);
    bool IsInMotiveFailure() const { return HasFlag(kFlagInMotiveFailure); }
    bool NeedsWishesShuffle() const { return HasFlag(kFlagNeedsWishesShuffle); }
    void SetNeedsWishesShuffle(bool on) { SetFlag(kFlagNeedsWishesShuffle, on); }
    void SetJustCreated(bool on) { SetFlag(kFlagJustCreated, on); }
    bool IsJustCreated() const { return HasFlag(kFlagJustCreated); }
    bool IsSleeping() const { return HasFlag(kFlagSleeping); }
    // Also permits fast-forward while asleep.
    void SetIsSleeping(bool on);

    // Other readers of the person data.
    bool IsInRabbitHole() const { return mPersonData[kRabbitHole] != 0; }
    bool IsPregnant() const { return mPersonData[kPregnant] == 1; }
    bool IsOnMaternityLeave() const { return mPersonData[kMaternityLeave] > 0; }
    bool IsFat() const { return mPersonData[kWeight] >= 50; }
    short GetRestrictedLotID() const { return mPersonData[kRestrictedLot]; }
    short GetRestrictedLotStatus() const { return mPersonData[kRestrictedLotStatus]; }
    short GetServiceNPCType() const { return mPersonData[kServiceType]; }
    void SetServiceNPCType(short type);
    bool IsServiceNPC() const { return GetServiceNPCType() != 0; }
    bool IsActiveServiceNPC() const { return IsServiceNPC() && GetRestrictedLotStatus() == 1; }
    bool IsDismissedServiceNPC() const { return IsServiceNPC() && GetRestrictedLotStatus() == 0; }
    short GetServiceNPCAssignedLotID() const { return mPersonData[kServiceAssignedLot]; }
    void SetServiceNPCAssignedLotID(short lot) { mPersonData[kServiceAssignedLot] = lot; }

    // Traits, through the commodity manager.
    bool HasTrait(int kind) const;
    void GetTraits(std::vector<int>& traits) const;
    void CopyTraitsFromTraitList(const std::vector<int>& traits);

    // The selector holds an appearance record (a user-made person).
    bool IsCharacter() const;
    void UpdateWishes();

    // The cached count of friends, counted again while the relationship data
    // is dirty.
    short GetFriendCount();
    short GetType2Count();
    void RecalculateRelationshipData();

    // Custom characters and appearance records.
    void SaveToCharacter(ENeighborhoodCustomChar& character) const;
    void CopyDataFromTavDescription(MakTavDescription* description);
    void CopyWeightMorphData(MakTavDescription* description);

    // What the person carries: at most kInventoryCapacity items.
    InventoryItems& GetInventory() { return mInventory; }
    // The first inventory of the person's household; null without one.
    InventoryItems* GetFamilyInventory() const;

    // Books, recipes and compositions the person knows.
    std::vector<short> mKnownRecipes;
    std::map<short, BookData> mBooks;
    std::vector<short> mKnownCompositions;
    std::unordered_set<int> mBabiesUnderCare;
    int mCarriedWord = 0;
    short mFriendCount = 0;
    short mType2Count = 0;
    GameTime mConceptionTime;
    int mPregnancyHour = 0;
    int mPregnancyMinute = 0;

private:
    bool HasFlag(int flag) const { return (mPersonData[kStateFlags] & flag) != 0; }
    void SetFlag(int flag, bool on);

    NeighborManager* mpManagers[NeighborManager::kKindCount] = {};
    FamilyRelationships mFamilyRelationships;
    Family* mpFamily = nullptr;
    int mPersonDataVersion = 0;
    float mLifetimeHappinessScore = 0.0f;
    short mID = 0;
    int mGUID = 0;
    ObjSelector* mpSelector = nullptr;
    RelMatrix* mpRelMatrix = nullptr;
    cXObject* mpPerson = nullptr;
    bool mRelationshipDataDirty = true;
    StackString<64> mName;
    short mPersonData[kPersonDataCount] = {};
    int mBabyBiologicalFatherGUID = 0;
    MakTavDescription* mpMotherDescription = nullptr;
    MakTavDescription* mpFatherDescription = nullptr;
    bool mAgeInitialized = false;
    GameTime mLastAgeUpdate;
    InventoryItems mInventory;
};
