// The town: every person record and household, the 36 town-wide values
// trees read and write, which datasets stand on which lot, and the moves of
// households into houses. Records are kept by id: slot i holds the record
// of id i + 1, and an empty slot is a free id.
#pragma once

#include "foundation/io/EMagic.h"
#include "simulation/base/common/StackString.h"
#include "simulation/base/tree/GameTime.h"
#include "simulation/objects/registry/LotHelper.h"
#include "simulation/town/life/DeadNeighborInfo.h"
#include "simulation/town/neighborhood/TavCache.h"
#include "simulation/town/services/HouseholdServices.h"
#include "simulation/town/services/NeighborhoodServices.h"

#include <memory>
#include <unordered_map>
#include <vector>

class NghResFile;
class cSimulator;
class ReconBuffer;
class cXObject;
class StringBuffer2;
class Family;
class FamilyImpl;
class Neighbor;
class ObjSelector;

class Neighborhood
{
public:
    static constexpr int kVarCount = 36;
    static constexpr int kFirstHouse = 1;
    static constexpr int kLastHouse = 75;
    static constexpr int kMaxFamilyNumber = 32767;
    // Person data the town keeps up to date.
    static constexpr int kFamilyNumberData = 40;
    static constexpr int kFamilyData41 = 41;
    static constexpr int kHouseNumberData = 47;
    // Announced with the id of a record leaving the town.
    static constexpr short kNeighborRemovedEvent = 145;
    // The person-data version a saved live person's record takes.
    static constexpr int kSavedPersonDataVersion = 9;
    // The id of a house's simulator record in the save file.
    static constexpr short kSimulatorResourceID = 1;
    // The town record in the save file.
    static constexpr int kRecordType = static_cast<int>(MakeMagic("NGBH"));
    static constexpr short kRecordID = 1;
    // Persons beyond this many are dropped on load.
    static constexpr int kMaxLoadedPersons = 106;
    // The town value saved as it was last loaded.
    static constexpr int kLoadedOnlyVar = 35;
    // The relationship type that makes a friend.
    static constexpr int kFriendRelType = 6;

    Neighborhood();
    Neighborhood(const Neighborhood&) = delete;
    Neighborhood& operator=(const Neighborhood&) = delete;
    virtual ~Neighborhood();

    // Person records.
    Neighbor* FindNeighborByID(int id) const;
    Neighbor* FindNeighborByGUID(int guid) const;
    Neighbor* FindNeighborByType(const ObjSelector* selector) const;
    // Null for an id without a record.
    ObjSelector* GetNeighborSelector(int id) const;
    // Slot by slot: an empty slot reads null.
    std::vector<Neighbor*>::const_iterator NeighborsBegin() const { return mNeighbors.begin(); }
    std::vector<Neighbor*>::const_iterator NeighborsEnd() const { return mNeighbors.end(); }
    // The next used id above `id`; 0 when none.
    short GetNextNeighborID(short id) const;
    // Into the last free slot, or a new one at the end; null without a kind.
    Neighbor* AddNewNeighbor(ObjSelector* selector);
    // Empties the record's slot and every relationship and wish naming it;
    // the record itself lives on until deleted.
    void RemoveNeighbor(Neighbor* record);
    void RemoveNeighborRelationships(Neighbor* record);
    void DeleteNeighbor(Neighbor* record);

    // Links a live person to its kind's record, made when missing; returns it.
    Neighbor* LoadPersistentData(cXObject* person);
    // The record of a live person being saved takes the current person-data
    // version.
    void SavePersistentData(cXObject* person);
    // Whether `viewer` sees another record's live person whose ghost state
    // is `ghost`; the first such record of the live persons, or null.
    bool CanNeighborSeeOtherNeighbor(const Neighbor* viewer, bool ghost) const;
    Neighbor* FindNeighborSeenBy(const Neighbor* viewer, bool ghost) const;

    // A new user-made kind in the catalogue with its record: 0, or -1 when
    // no record could be made.
    int AddNewCharacter(Neighbor** out, bool baby);
    // -1 for a record that is not a user-made kind's or that a household
    // holds; otherwise its live persons are killed and, when it had none,
    // the record goes; 0.
    int DeleteCharacter(Neighbor* record);

    // Town variables 0..35; the index is the caller's to keep in range.
    short GetNeighborhoodVar(int i) const { return mVars[i]; }
    void SetNeighborhoodVar(int i, short value) { mVars[i] = value; }
    short* GetNeighborhoodVarRef(int i) { return &mVars[i]; }

    // Households, kept newest first.
    Family* GetFamily(int number) const;
    Family* GetFamilyInHouse(int house) const;
    int GetNumFamilies() const { return static_cast<int>(mFamilies.size()); }
    Family* GetFamilyByIndex(int i) const;
    const std::vector<FamilyImpl*>& GetFamilyList() const { return mFamilies; }
    // The lowest number of 1..N (the save file's playable households) no
    // household uses; -1 when all are taken.
    int GetNextUnusedFamilyNum() const;
    Family* MakeNewFamily() { return BaseMakeNewFamily(false, -1); }
    Family* MakeNewFreePlayFamily(int number);
    // A negative number takes the lowest one free; null past 32767.
    Family* BaseMakeNewFamily(bool playable, int number);
    // -1 for a household numbered 0, one that lives in a house, or one the
    // town does not hold.
    int RemoveFamily(Family* family);
    int AddToFamily(Neighbor* record, Family* family);
    // With `deleteEmpty`, a household left without members is deleted and
    // the person's link to it is cleared; without, the link is kept.
    int RemoveFromFamily(Neighbor* record, bool deleteEmpty);
    // A person gone from the town in play leaves its household; a household
    // it leaves without members goes too and frees its lot. -1 as for
    // RemoveFromFamily.
    int RemoveGoneFromFamily(Neighbor* record);
    void UpdateFamilyNumbers();
    // The stored count, counted again while stale.
    int GetFamilyFriendsCount(Family* family);
    // Persons of other households that some member counts as a friend, each
    // once.
    void UpdateFamilyFriendsCount(Family* family);
    // Funds plus the house: the loaded house is priced by the simulator,
    // the others by their stored lot value.
    int GetFamilyNetWorth(Family* family) const;
    static int GetHousePrice(const cSimulator* simulator);
    int GetCurrentHouse() const { return mCurrentHouse; }
    void SetCurrentHouse(int house) { mCurrentHouse = house; }

    // What trees may read of a person by neighbour id: 0 the spawned
    // person's object id, 1 whether it belongs to the loaded house's
    // household, 2 its age in days, 5 and 9 its household's friend count, 6
    // its household's house, 7 and 8 whether that household has a house and
    // a phone or a baby; anything else 0, as is any id without a record.
    // `out`, when given, is set to null.
    virtual short GetNeighborData(short id, short kind, const short** out);

    // The household summary of the household and house screens.
    struct FamilyInfo
    {
        unsigned short name[128] = {};
        int netWorth = 0;
        int friendCount = 0;
        int houseNumber = 0;
    };
    int GetFamilyInfo(Family* family, FamilyInfo* info, bool withFriends) const;
    // 0 when there is no such household.
    int GetFamilyInfo(int number, FamilyInfo* info) const;

    // The other houses, nearest first; an index past the end reads the last.
    std::vector<int>& GetNeighborHouses() { return mNeighborHouses; }
    int GetNumNeighborHouses() const { return static_cast<int>(mNeighborHouses.size()); }
    int GetNeighborHouseByIndex(int i) const;

    // The town record, both ways.
    void DoStream(ReconBuffer* stream, int version);
    // 0, or the first failed write of the town, its persons, a household or
    // the catalogue.
    int Save(NghResFile* file, int version);
    // 0, or why the town or its persons could not be read; a missing person
    // list counts as success. Households are read only into a whole town.
    int Load(NghResFile* file);
    // The loaded house, then, when it is written, the town.
    int SaveHouse(NghResFile* file);
    int LoadHouse(NghResFile* file, int house, int transition);
    // The household the player controls: the selected person's; null when
    // no person is selected.
    static Family* ControlledFamily();
    // The town's constants are read on the first load after start-up.
    static bool sConstantsRead;
    std::vector<Neighbor*>& GetNeighbors() { return mNeighbors; }

    // A house's summary for the house screens, read from the save file.
    struct HouseInfo
    {
        bool flagC = false; // neither simulator global 26 nor 21 set
        bool flagA = false; // simulator global 26 set
        bool flagB = false; // simulator global 22 set
        int price = 0;
        int familyNumber = -1; // -1: nobody lives there
        FamilyInfo familyInfo;
        int houseNumber = 0;
    };
    // Reads the file's current house's simulator record into a scratch
    // simulator, so the running game keeps its clock and globals; false when
    // it cannot be read.
    bool GetHouseFileInfo(NghResFile* file, int* price, bool* flagA, bool* flagB, bool* flagC) const;
    bool GetHouseInfo(NghResFile* file, HouseInfo* info) const;
    // Selects the house (1..75 only) in the file, then adds who lives there;
    // the file's current house is restored afterwards.
    bool GetHouseInfo(NghResFile* file, int house, HouseInfo* info) const;

    // -1 for a house outside 1..75. With a house presentation, a household
    // already there moves out of town.
    int MoveIn(Family* family, int house, bool justMovedIn);
    void MoveFamilyOutOfTown(Family* family);
    // Only while a house presentation exists.
    void TeleportFamilyMemberToTheirHomeLot(Family* family);

    // Wish events; each returns the largest answer of the wishes it reached.
    virtual int NotifyAllNeighbors(Wishes::Notification& notification);
    // Every record whose household lives in the same house as `family`.
    virtual int NotifyFamily(const Family* family, Wishes::Notification& notification);
    // The selected person's household.
    virtual int NotifyAllResidents(Wishes::Notification& notification);
    virtual int NotifyAllPersons(Wishes::Notification& notification);
    // Every member of the household the player controls.
    void NotifyBuyObject(short objectId, int price);

    // The dead: a name under each dead kind's 16-bit id, and the summaries
    // of the player household's dead.
    void AddDeadNeighborInfo(const Neighbor* record);
    const DeadNeighborInfo* GetDeadNeighbor(short id) const;
    std::unordered_map<short, std::shared_ptr<DeadNeighborInfo>>& GetDeadNeighbors() { return mDeadNeighbors; }
    std::vector<PlayerDeadTavInfo>& GetPlayerDeadTavVector() { return mPlayerDead; }

    TavCache& GetTavCache() { return mTavCache; }
    const GameTime& GetLastTransitionSimulatorTime() const { return mLastTransitionTime; }
    void SetLastTransitionSimulatorTime(const GameTime& time) { mLastTransitionTime = time; }
    // Two words saved with the town for no reader of their own.
    int GetSavedWord(int i) const { return mSavedWords[i & 1]; }
    void SetSavedWord(int i, int value) { mSavedWords[i & 1] = value; }
    // What variable 35 held when the town was loaded: saves write it in the
    // variable's place, so play never changes the stored value.
    short GetLoadedVar35() const { return mLoadedVar35; }
    void SetLoadedVar35(short value) { mLoadedVar35 = value; }
    bool ShouldCheckRelationshipConsistency() const { return mCheckRelationshipConsistency; }
    void SetCheckRelationshipConsistency(bool check) { mCheckRelationshipConsistency = check; }
    // The town's own name, at most 31 characters.
    StackString2<32>& GetName() { return mName; }

    // Houses 1..9 on the town map; (0, 0) for any other.
    static void GetLotPosition(int index, int* x, int* y);

    // The town's table of datasets on lots.
    bool FlagDatasetForLot(unsigned int datasetId, int lot, bool set)
    {
        return mLots->FlagDatasetForLot(datasetId, lot, set);
    }
    void ResetFlagsForLot(int lot) { mLots->ResetFlagsForLot(lot); }
    void AddRefObjectsInLot(int lot) { mLots->AddRefObjectsInLot(lot); }
    void DelRefObjectsInLot(int lot) { mLots->DelRefObjectsInLot(lot); }
    LotHelper& GetLotHelper() { return *mLots; }

    // Deletes every record, the catalogue's user-made kinds and every
    // household.
    void Unload();

private:
    void SortFamilyByCreation();
    Family* FamilyOfMember(int guid) const;

    std::vector<Neighbor*> mNeighbors;
    short mVars[kVarCount] = {};
    bool mCheckRelationshipConsistency = true;
    StackString2<32> mName;
    std::vector<int> mNeighborHouses;
    std::vector<FamilyImpl*> mFamilies;
    int mCurrentHouse = 0;
    int mSavedWords[2] = {};
    short mLoadedVar35 = 0;
    TavCache mTavCache;
    GameTime mLastTransitionTime;
    // Large: kept apart from the town object.
    std::unique_ptr<LotHelper> mLots;
    std::unordered_map<short, std::shared_ptr<DeadNeighborInfo>> mDeadNeighbors;
    std::vector<PlayerDeadTavInfo> mPlayerDead;
};

// The legacy plan block of older town records: read and dropped, written
// as an empty count.
void PlanManager_DoStream(ReconBuffer* stream, int version);

// The town of the game; null while none is set up.
Neighborhood* GetNeighborhood();
void SetNeighborhood(Neighborhood* town);

// The households' way to the town of the game, when there is one.
class TownHouseholdServices : public HouseholdServices
{
public:
    bool HasNeighborhood() override;
    Neighbor* FindNeighborByGUID(int guid) override;
    Neighbor* FindNeighborByID(short id) override;
    Family* FindFamily(int familyNumber) override;
    void RemoveFamily(Family* family) override;
    // Every object of the world stands on the loaded house's lot.
    Family* GetFamilyFromObject(cXObject* object) override;
    int GetFamilyNetWorth(Family* family) override;
    int GetFamilyFriendsCount(Family* family) override;
    const std::vector<PlayerDeadTavInfo>* GetDeadPlayerInfos() override;
};
