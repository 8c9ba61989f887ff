// The household: its number, name, house, money, members (by person GUID,
// in joining order), the objects it owns and its three inventories
// (household, fridge and crafting). The player's household adds 25
// statistics and saves under its number with bit 0x4000.
#pragma once

#include "simulation/base/common/BString.h"
#include "simulation/town/household/Family.h"
#include "simulation/town/household/InventoryItems.h"

#include <vector>

class FamilyImpl : public Family
{
public:
    static constexpr int kMaxFunds = 9999999;
    static constexpr int kNoRecord = -1;
    // The conversation topic of a household short of money.
    static constexpr int kTopicLowFunds = 247;
    static constexpr int kLowFunds = 500;
    static constexpr int kRichNetWorth = 50000;
    // Globals that show the selected household's funds to behaviour trees.
    static constexpr int kGlobalFundsLow = 13;
    static constexpr int kGlobalFundsHigh = 14;

    enum Flag : unsigned int
    {
        kHasPhone = 0x1,
        kHasBaby = 0x2,
        kJustMovedIn = 0x4,
        kFreeplay = 0x8,
        kFinishedCaf = 0x10,
    };

    explicit FamilyImpl(int familyNumber);
    // Copies the numbers, money, flags, members and name; the inventories,
    // owned objects and move-in time start empty.
    explicit FamilyImpl(FamilyImpl* other);
    // Moves the three inventories' items and the owned objects of `from`
    // here; each inventory keeps this household as its owner.
    void TakeOverPossessions(FamilyImpl& from);
    ~FamilyImpl() override;

    void CreateFamilyInLot() override;
    void RemoveFamilyFromLot() override;
    // True while the household takes its persons off the lot: the members
    // that go meanwhile must not take the household with them.
    bool IsLeavingLot() const { return mLeavingLot; }

    void AddMember(int guid) override;
    void RemoveMember(int guid) override;
    void RemoveAllMembers() override;
    void DestroyFamily() override;
    void ReservedSlot() override {}

    int CountMembers() const override { return static_cast<int>(mMembers.size()); }
    int CountMembersIncludingPregnancy() const override;
    int CountNumKidsWithSingleParent() const override;
    FamilyMember* GetIndexedMember(int i) override;
    short GetResfileStorageId(short familyNumber) const override { return familyNumber; }
    FamilyMember* GetMemberByGUID(int guid) override;
    bool TestMember(const cXObject* person) const override;
    bool TestMember(int guid) const override;

    bool LoadFamily(iResFile* file, int familyNumber) override;
    bool SaveFamily(iResFile* file, int version) override;
    void ClearFamily() override;
    void DoStream(ReconBuffer* buffer, int version) override;
    // Reads the record of that id; the household is left as it was when the
    // record is missing or damaged.
    bool LoadByResID(iResFile* file, short id);

    void GetName(StringBuffer2* out) const override;
    const unsigned short* GetName() const { return mName.c_str(); }
    void SetName(const StringBuffer2* name) override;
    void GetExportName(StringBuffer2* out) const override;

    int GetFamilyNumber() const override { return mFamilyNumber; }
    void SetFamilyNumber(int number) override { mFamilyNumber = number; }
    int GetHouseNumber() const override { return mHouseNumber; }
    void SetHouseNumber(int number) override;
    int GetCreationOrder() const override { return mCreationOrder; }
    void SetCreationOrder(int order) override { mCreationOrder = order; }

    int GetFunds() const override { return mFunds; }
    void SetFunds(int amount, Neighbor* person) override;
    void SetInitialFunds() override;
    int GetLotValue() const override { return mLotValue; }
    void SetLotValue(int value) override { mLotValue = value; }
    int GetNetWorth() override;
    int GetMergedFamiliesLiquidities(Family* a, Family* b) override;

    int GetFriendCount() override;
    void SetFriendCount(int count) override;
    void SetFriendCountStale(bool stale) override { mFriendCountStale = stale; }
    bool IsFriendCountStale() const { return mFriendCountStale; }
    // The count as last stored, stale or not.
    int GetStoredFriendCount() const { return mFriendCount; }

    void SetHasPhone(bool on) override { SetFlag(kHasPhone, on); }
    bool GetHasPhone() const override { return HasFlag(kHasPhone); }
    void SetHasBaby(bool on) override { SetFlag(kHasBaby, on); }
    bool GetHasBaby() const override { return HasFlag(kHasBaby); }
    void SetJustMovedIn(bool on) override { SetFlag(kJustMovedIn, on); }
    bool GetJustMovedIn() const override { return HasFlag(kJustMovedIn); }
    void UpdateMoveInTime() override;
    GameTime GetMoveInTime() const override { return mMoveInTime; }

    int GetPetPoints() const override { return mPetPoints; }
    void SetPetPoints(int points) override { mPetPoints = points > kMaxFunds ? kMaxFunds : points; }
    void SetIsFreeplay(bool on) override { SetFlag(kFreeplay, on); }
    bool GetIsFreeplay() const override { return HasFlag(kFreeplay); }
    void SetHasFinishedCaf(bool on) override { SetFlag(kFinishedCaf, on); }
    bool GetHasFinishedCaf() const override { return HasFlag(kFinishedCaf); }
    bool IsUnusableFamily() override;
    unsigned int GetFlags() const { return mFlags; }

    InventoryItems* GetFamilyInventory() override { return &mFamilyInventory; }
    InventoryItems* GetFridgeInventory() override { return &mFridgeInventory; }
    InventoryItems* GetCraftingInventory() override { return &mCraftingInventory; }

    void AddTopic(int topic) override;
    void RemoveTopic(int topic) override;

    short GetStatValue(int) const override { return 0; }
    bool GetStatRef(int, const short**) override { return false; }
    short FindInstancedFamilyMember() const override;
    int GetStoredWord() const override { return 0; }

    bool CheckForOwnedObject(short id) const override;
    void AddOwnedObject(short id) override;
    void RemoveOwnedObject(short id) override;
    const std::vector<short>& GetOwnedObjects() const { return mOwnedObjects; }

    bool CanCopyLotObjectsToInventory(int& movable, int& room) override;
    void CopyLotObjectsToInventory() override;
    void SellObject(cXObject* object) override;
    void AddMoneyForLotObjects() override;

    bool IsRich() override { return GetNetWorth() >= kRichNetWorth; }
    bool HasAdult() override;
    void AddMoodlet(int name, int origin) override;

    int GetCompletedWishesTotalCount() override;
    int GetCompletedOpportunityTotalCount() override;
    int GetCompletedLifetimeWishCount() override;
    float GetCompletedLifetimeHappinessPointsTotalCount() override;

    // Called by the neighbourhood as a person joins (add) or leaves.
    void UpdateCaregivers(Neighbor* record, bool add);
    void RefreshCaregivers();

    const std::vector<FamilyMember>& GetMembers() const { return mMembers; }

protected:
    // An empty copy of this household's class, of the same number, that a
    // record is read into before it replaces this household's state.
    virtual FamilyImpl* MakeScratch();
    // Takes what a record of the version streamed from a household it was
    // read into.
    virtual void AdoptStreamed(FamilyImpl& from, int version);

private:
    bool HasFlag(unsigned int flag) const { return (mFlags & flag) != 0; }
    void SetFlag(unsigned int flag, bool on) { mFlags = on ? mFlags | flag : mFlags & ~flag; }
    Neighbor* Record(int guid) const;
    // The household's total of `ofMember` over its members that have a
    // record and of `ofDead` over its dead player tavs; zero without a
    // neighbourhood.
    template <typename Total, typename OfMember, typename OfDead>
    Total HouseholdTotal(OfMember ofMember, OfDead ofDead) const;
    // The lot's objects that may go to the inventory: pickable, and single
    // or the first tile of their group.
    void GetQualifyingLotObjects(std::vector<cXObject*>& out);

    BString2 mName;
    int mFamilyNumber = kNoRecord;
    int mHouseNumber = 0;
    int mCreationOrder = -1;
    int mFunds = 0;
    int mPetPoints = 0;
    int mLotValue = 0;
    int mFriendCount = 0;
    bool mFriendCountStale = true;
    bool mLeavingLot = false;
    unsigned int mFlags = 0;
    InventoryItems mFamilyInventory;
    std::vector<FamilyMember> mMembers;
    InventoryItems mFridgeInventory;
    InventoryItems mCraftingInventory;
    std::vector<short> mOwnedObjects;
    GameTime mMoveInTime;
};

class PlayerFamilyImpl : public FamilyImpl
{
public:
    static constexpr int kStatCount = 25;
    static constexpr short kStorageBit = 0x4000;

    explicit PlayerFamilyImpl(int familyNumber) : FamilyImpl(familyNumber) {}
    explicit PlayerFamilyImpl(FamilyImpl* other);

    short GetResfileStorageId(short familyNumber) const override
    {
        return static_cast<short>(familyNumber | kStorageBit);
    }
    void ClearFamily() override;
    void DoStream(ReconBuffer* buffer, int version) override;
    short GetStatValue(int index) const override;
    bool GetStatRef(int index, const short** out) override;
    int GetStoredWord() const override { return mStoredWord; }
    virtual bool SetStatValue(int index, short value);

protected:
    FamilyImpl* MakeScratch() override;
    void AdoptStreamed(FamilyImpl& from, int version) override;

private:
    short mStats[kStatCount] = {};
    int mStoredWord = 0;
};
