// The town: every person record and household, the 36 town-wide values
// trees read and write, which datasets stand on which lot, and the moves of
// households into houses. Records are kept by id: slot i holds the record
// of id i + 1, and an empty slot is a free id.
#pragma once

#include "foundation/io/EMagic.h"
#include "simulation/base/common/BString.h"
#include "simulation/objects/LotHelper.h"
#include "simulation/town/HouseholdServices.h"

#include <map>
#include <memory>
#include <vector>

class cSimulator;
class NghResFile;
class ReconBuffer;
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
    // The town record in the save file.
    static constexpr int kRecordType = static_cast<int>(MakeMagic("NGBH"));
    static constexpr short kRecordID = 1;
    // Persons beyond this many are dropped on load.
    static constexpr int kMaxLoadedPersons = 106;
    // The town value saved as it was last loaded.
    static constexpr int kLoadedOnlyVar = 35;

    // A dead person: the name; the map key is its definition id.
    struct DeadNeighborInfo
    {
        BString2 name;
        void DoStream(ReconBuffer* stream, int version);
    };
    struct PlayerDeadTavInfo
    {
        float happiness = 0.0f;
        int completedOpportunities = 0;
        int completedWishes = 0;
        bool lifetimeWishCompleted = false;
        void DoStream(ReconBuffer* stream, int version);
    };

    // The town record, both ways.
    void DoStream(ReconBuffer* stream, int version);
    // 0, or the first failed write of the town, its persons, a household or
    // the catalogue.
    int Save(NghResFile* file, int version);
    // 0, or why the town or its persons could not be read; a missing person
    // list counts as success. Households are read only into a whole town.
    int Load(NghResFile* file);
    int SaveHouse(NghResFile* file);
    int LoadHouse(NghResFile* file, int house, int transition);


    std::map<short, DeadNeighborInfo>& GetDeadNeighbors() { return mDeadNeighbors; }
    std::vector<PlayerDeadTavInfo>& GetPlayerDead() { return mPlayerDead; }
    const BString2& GetName() const { return mName; }
    void SetName(const unsigned short* name) { mName = name; }
    short GetLoadedVar35() const { return mLoadedVar35; }
    std::vector<Neighbor*>& GetNeighbors() { return mNeighbors; }

    Neighborhood();
    Neighborhood(const Neighborhood&) = delete;
    Neighborhood& operator=(const Neighborhood&) = delete;
    virtual ~Neighborhood();

    // Person records.
    Neighbor* FindNeighborByID(int id) const;
    Neighbor* FindNeighborByGUID(int guid) const;
    Neighbor* FindNeighborByType(const ObjSelector* selector) const;
    // The next used id above `id`; 0 when none.
    short GetNextNeighborID(short id) const;
    // Into the last free slot, or a new one at the end; null without a kind.
    Neighbor* AddNewNeighbor(ObjSelector* selector);
    // Empties the record's slot; the record itself lives on until deleted.
    void RemoveNeighbor(Neighbor* record);
    void DeleteNeighbor(Neighbor* record);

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
    void UpdateFamilyNumbers();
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

    struct HouseInfo
    {
        bool flagC = false;
        bool flagA = false;
        bool flagB = false;
        int price = 0;
        int familyNumber = -1;
        FamilyInfo familyInfo;
        int houseNumber = 0;
    };
    // The summary of the file's current house, read into a scratch
    // simulator; false when its simulator record cannot be read.
    bool GetHouseFileInfo(NghResFile* file, int* price, bool* flagA, bool* flagB, bool* flagC) const;
    bool GetHouseInfo(NghResFile* file, HouseInfo* info) const;
    // Houses 1..75; the file's current house is restored afterwards.
    bool GetHouseInfo(NghResFile* file, int house, HouseInfo* info) const;

    // The other houses, nearest first; an index past the end reads the last.
    std::vector<int>& GetNeighborHouses() { return mNeighborHouses; }
    int GetNumNeighborHouses() const { return static_cast<int>(mNeighborHouses.size()); }
    int GetNeighborHouseByIndex(int i) const;

    // -1 for a house outside 1..75.
    int MoveIn(Family* family, int house, bool justMovedIn);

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

    // Deletes every record and household.
    void Unload();

private:
    void SortFamilyByCreation();
    Family* FamilyOfMember(int guid) const;

    std::vector<Neighbor*> mNeighbors;
    short mVars[kVarCount] = {};
    std::vector<FamilyImpl*> mFamilies;
    int mCurrentHouse = 0;
    std::vector<int> mNeighborHouses;
    BString2 mName;
    int mSavedWords[2] = {};
    std::map<short, DeadNeighborInfo> mDeadNeighbors;
    std::vector<PlayerDeadTavInfo> mPlayerDead;
    bool mCheckRelationshipConsistency = false;
    short mLoadedVar35 = 0;
    // Large: kept apart from the town object.
    std::unique_ptr<LotHelper> mLots;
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
    int GetFamilyNetWorth(Family* family) override;
};
