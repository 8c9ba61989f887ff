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
#include "simulation/town/household/InventoryItems.h"
#include "simulation/town/services/NeighborServices.h"

#include <cstddef>
#include <map>
#include <set>
#include <unordered_set>
#include <vector>

class ENeighborhoodCustomChar;
class Family;
class ITavDescription;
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
        kBabyGender = 97,
        kTimesMarried = 99,
        kKiteSurfMileage = 100,
        kFastForward = 101,
        kCurfewFirstBroken = 105,
        kCurfewLastCheck = 106,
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
    // Tutorials and the town progression hear of a rise (NeighborDailyRules.cpp).
    void SetLifetimeHappinessScore(float score);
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
    void SetMotherDescription(ITavDescription* description);
    void SetFatherDescription(ITavDescription* description);
    ITavDescription* GetMotherDescription() const { return mpMotherDescription; }
    ITavDescription* GetFatherDescription() const { return mpFatherDescription; }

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
    void CopyDataFromTavDescription(ITavDescription* description);
    void CopyWeightMorphData(ITavDescription* description);

    // Ageing and life stages (NeighborAgeing.cpp).
    void UpdateAge();
    void DayPassed();
    void ChangeAgeType(int ageType);
    Neighbor* ManageBabyToChildTransition();
    void ManageTeenToYoungAdultTransition();
    void ShowAgedUpTutorial(int ageType);
    void TutorialAgedUpCallback(int button);
    void TutorialAgedUpTraitsCallback(int button);
    // The record's own wishes hear a notification with its id.
    void NotifyOwnWishes(unsigned short id, int value = 0);

    // Family ties, partners and romance (NeighborFamilyTies.cpp).
    int GetFatherGUID() const { return mFamilyRelationships.mFatherGUID; }
    void SetFatherGUID(int guid) { mFamilyRelationships.mFatherGUID = guid; }
    std::set<int>& SiblingGUIDs() { return mFamilyRelationships.mSiblings; }
    void AddChildGUID(int guid) { mFamilyRelationships.mChildren.insert(guid); }
    void AddSiblingGUID(int guid) { mFamilyRelationships.mSiblings.insert(guid); }
    void SetParentTo(Neighbor* child);
    void SetSiblingTo(Neighbor* other);
    bool IsParentTo(const Neighbor* other) const;
    bool IsSiblingTo(const Neighbor* other) const;
    bool IsBloodRelated(const Neighbor* other) const;
    bool IsSingleParent() const;
    void AddTopicToParent(int topic);
    void RemoveAllRelationships();
    void SetPartner(Neighbor* other);
    void ClearPartner();
    Neighbor* GetPartner() const;
    bool IsEngaged() const;
    bool IsMarried() const;
    bool IsEngagedTo(const Neighbor* other) const;
    bool IsMarriedTo(const Neighbor* other) const;
    bool CanGetEngagedWith(const Neighbor* other) const;
    bool CanGetMarriedWith(const Neighbor* other, bool atParty) const;
    bool CanMoveInWith(const Neighbor* other) const;
    bool MoveInWith(Neighbor* other, int& movedKids);
    bool LivesInSameHome(const Neighbor* other) const;
    bool CanHaveRomanceWith(const Neighbor* other) const;
    bool CanHaveAutonomousRomance(const Neighbor* other) const;
    bool CheckAutonomousGenderPreference(const Neighbor* other) const;
    bool CanAutonomouslyBeRomanticWithGender(bool male) const;
    bool NotOpposedToRomanceWithGender(bool male) const;
    int GetGenderPreference() const;
    bool IsPreferedGender(bool male) const;
    void IncreaseGenderPreference(bool towardMale);
    bool HadFirstRomance() const { return mPersonData[kFirstRomance] == 1; }
    void SetFirstRomance(Neighbor* other);
    // The relationship level of a value and a memory value, and toward
    // another person through the relationship matrix.
    static int CalculateRelationshipLevel(int value, int memory);
    int CalculateRelationshipLevel(const Neighbor* other) const;
    static bool RelCountsAsRel(int level, int type);
    short CountRelationshipsOfType(int type, bool charactersOnly) const;
    bool GetRelationshipById(int id, int& value) const;
    // The table behind the levels, filled once from behaviour-constants
    // block 306; tests and a reloaded catalogue may empty it.
    static void GatherRelationshipLevelValues();
    static void ResetRelationshipLevelValues() { sRelationshipLevelsGathered = false; }
    static int sRelationshipLevelMin[10];
    static int sRelationshipLevelMax[10];
    static int sCrushMemoryThreshold;
    static int sLoverMemoryThreshold;
    static bool sRelationshipLevelsGathered;
    // Whether the person belongs to the household the player controls.
    bool IsInPlayerHousehold() const;
    bool IsInSelectedHousehold() const;

    // Pregnancy and babies under care (NeighborPregnancy.cpp).
    bool MakePregnant(int fatherGuid);
    void UpdatePregnancy();
    void UpdatePregnancyHourly(int hour);
    int GetTimeSinceConception() const;
    bool ShouldDecayHungerAndBladderFasterForPregnancy() const;
    bool ShouldWearPregnancyClothes() const;
    bool ShouldUsePregnantWalk() const;
    void WearRandomPregnancyClothes();
    void SetPregnancyMorphValue(float value);
    void AddBabyUnderCare(Neighbor* baby);
    void RemoveBabyUnderCare(Neighbor* baby);
    void ClearBabiesUnderCare();
    void GetBabiesIAmCurrentlyResponsibleFor(std::vector<Neighbor*>& babies) const;
    bool IsToddlerDependingOnMe(bool testCarried, bool countMe) const;

    // Death (NeighborDeath.cpp).
    void OnDeath();

    // Curfew, visits, sight and daily rules (NeighborDailyRules.cpp).
    int GetCurfewStartTime() const;
    int GetCurfewEndTime() const;
    bool IsTimeViolatingCurfew(int hour) const;
    bool IsAboutToViolateCurfew() const;
    // Lot 0 means the lot the person stands on.
    bool IsViolatingCurfew(int lot) const;
    void ApplyCurfew();
    void RestrictToLot(int lot, int status);
    void SetRestrictedLotStatus(int status) { mPersonData[kRestrictedLotStatus] = static_cast<short>(status); }
    bool IsAVisitor() const;
    bool IsAVisitorToLot(int lot) const;
    bool IsVisitingAtTargetHome(const Neighbor* host) const;
    bool IsInSameRoomWithAChild() const;
    bool CanSeeObject(const cXObject* object) const;
    bool CanSeeTav(const Neighbor* other) const;
    void SocializeWhileDrinkingAlone(short* kind, short* otherId);
    short GetNbTimeMarried() const { return mPersonData[kTimesMarried]; }
    void IncreaseNbTimeMarried();
    short GetNbKiteSurfMilage() const { return mPersonData[kKiteSurfMileage]; }
    void AddKiteSurfMilage(short miles);
    void UpdateTraitAtMidnight(int trait);
    void ResetFlammability();

    // What the person carries: at most kInventoryCapacity items.
    InventoryItems& GetInventory() { return mInventory; }
    // The first inventory of the person's household; null without one.
    InventoryItems* GetFamilyInventory() const;

    // Recipes, compositions, books and what the person buys, sells and
    // moves between inventories (NeighborPossessions.cpp).
    void AddRecipe(short id);
    void RemoveRecipe(short id);
    bool HasRecipe(short id) const;
    int GetNumberOfKnownRecipes() const { return static_cast<int>(mKnownRecipes.size()); }
    // The rows of the catalogue's recipe table; 0 without one.
    static int GetMaxNumberOfRecipe();
    bool HasLearnedAllRecipes() const { return GetNumberOfKnownRecipes() >= GetMaxNumberOfRecipe(); }
    // The recipe row of an id; invalid when none.
    static ERQRow GetRecipeData(short id);
    bool GetRecipeForOtherTavToLearn(const Neighbor* other, short& id) const;
    bool HasRecipeForOtherTavToLearn(const Neighbor* other) const;
    void UpdateRecipeKnowledge();
    void AddComposition(short index);
    bool KnowsComposition(short index) const;
    void UpdateCompositionKnowledge();
    short GetBookProgress(short id) const;
    void SetBookProgress(short id, short progress);
    bool HasReadOnce(short id) const;
    void SetReadOnce(short id);
    bool IsReadSkillBook(short id) const;
    // Counted once the catalogue has any; tests reset the count.
    static int GetNbSkillBookAvailable();
    static void ResetNbSkillBookAvailable() { sNbSkillBooks = 0; }
    bool BuyBook(ERQRow book, int price);
    // An "Ingredient" row.
    bool BuyIngredient(ERQRow token, int count, int price, eToken_Quality quality);
    bool BuySupermarketExtraItem(int guid, int quality, int price);
    void SellInventoryItemByInstanceID(short id);
    void SellIngredient(const InventoryItem* item);
    bool TakeOutIngredientFromFridge(short kind, int count, eToken_Quality quality);
    bool PutIngredientIntoFridge(const InventoryItem* item, short kind, eToken_Quality quality);
    bool TakeOutBookFromBookshelf(short objectId, short instanceId);
    bool PutBookIntoBookshelf(short objectId, short instanceId);
    bool SpawnInventoryItemInHand(int index);
    // A furniture object of the category on the lot the live person is on.
    bool PossessObjectCategory(short group) const;
    void OnStartSwimming();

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
    static int sNbSkillBooks;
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
    ITavDescription* mpMotherDescription = nullptr;
    ITavDescription* mpFatherDescription = nullptr;
    bool mAgeInitialized = false;
    GameTime mLastAgeUpdate;
    InventoryItems mInventory;
};

// The birth time of a person who starts in the stage of `ageType`.
GameTime InitTimeOfBirth(int ageType);

// The first baby in the carer's care, still a baby, whose commodities hold
// `kind`, with its value; null when none.
Neighbor* FindBabyFromCommodity(const Neighbor* carer, unsigned int kind, float& value);
