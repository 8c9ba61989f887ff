// A household as every other subsystem sees it. The virtual operations keep
// this slot order, which the household classes share:
//   destructor;
//   CreateFamilyInLot, RemoveFamilyFromLot;
//   AddMember, RemoveMember, RemoveAllMembers, DestroyFamily, ReservedSlot;
//   CountMembers, CountMembersIncludingPregnancy, CountNumKidsWithSingleParent,
//   GetIndexedMember, GetResfileStorageId, GetMemberByGUID, TestMember (person),
//   TestMember (GUID);
//   LoadFamily, SaveFamily, ClearFamily, DoStream;
//   GetName, SetName, GetExportName;
//   GetFamilyNumber, SetFamilyNumber, GetHouseNumber, SetHouseNumber,
//   GetCreationOrder, SetCreationOrder;
//   GetFunds, SetFunds, SetInitialFunds, GetLotValue, SetLotValue, GetNetWorth,
//   GetMergedFamiliesLiquidities;
//   GetFriendCount, SetFriendCount, SetFriendCountStale;
//   SetHasPhone, GetHasPhone, SetHasBaby, GetHasBaby, SetJustMovedIn,
//   GetJustMovedIn, UpdateMoveInTime, GetMoveInTime;
//   GetPetPoints, SetPetPoints, SetIsFreeplay, GetIsFreeplay, SetHasFinishedCaf,
//   GetHasFinishedCaf, IsUnusableFamily;
//   GetFamilyInventory, GetFridgeInventory, GetCraftingInventory;
//   AddTopic, RemoveTopic;
//   GetStatValue, GetStatRef, FindInstancedFamilyMember, GetStoredWord;
//   CheckForOwnedObject, AddOwnedObject, RemoveOwnedObject;
//   CanCopyLotObjectsToInventory, CopyLotObjectsToInventory, SellObject,
//   AddMoneyForLotObjects;
//   IsRich, HasAdult, AddMoodlet;
//   GetCompletedWishesTotalCount, GetCompletedOpportunityTotalCount,
//   GetCompletedLifetimeWishCount, GetCompletedLifetimeHappinessPointsTotalCount.
// ReservedSlot and GetStoredWord have no callers; they hold their places.
#pragma once

#include "simulation/base/tree/GameTime.h"

class InventoryItems;
class Neighbor;
class ReconBuffer;
class StringBuffer2;
class cXObject;
class cXPerson;
class iResFile;

// One member: the person's GUID.
struct FamilyMember
{
    int guid = 0;
};

class Family
{
public:
    Family() = default;
    Family(const Family&) = delete;
    Family& operator=(const Family&) = delete;
    virtual ~Family();

    virtual void CreateFamilyInLot() = 0;
    virtual void RemoveFamilyFromLot() = 0;

    virtual void AddMember(int guid) = 0;
    virtual void RemoveMember(int guid) = 0;
    virtual void RemoveAllMembers() = 0;
    virtual void DestroyFamily() = 0;
    virtual void ReservedSlot() = 0;

    virtual int CountMembers() const = 0;
    virtual int CountMembersIncludingPregnancy() const = 0;
    virtual int CountNumKidsWithSingleParent() const = 0;
    virtual FamilyMember* GetIndexedMember(int i) = 0;
    virtual short GetResfileStorageId(short familyNumber) const = 0;
    virtual FamilyMember* GetMemberByGUID(int guid) = 0;
    virtual bool TestMember(const cXObject* person) const = 0;
    virtual bool TestMember(int guid) const = 0;

    virtual bool LoadFamily(iResFile* file, int familyNumber) = 0;
    virtual bool SaveFamily(iResFile* file, int version) = 0;
    virtual void ClearFamily() = 0;
    virtual void DoStream(ReconBuffer* buffer, int version) = 0;

    virtual void GetName(StringBuffer2* out) const = 0;
    virtual void SetName(const StringBuffer2* name) = 0;
    virtual void GetExportName(StringBuffer2* out) const = 0;

    virtual int GetFamilyNumber() const = 0;
    virtual void SetFamilyNumber(int number) = 0;
    virtual int GetHouseNumber() const = 0;
    virtual void SetHouseNumber(int number) = 0;
    virtual int GetCreationOrder() const = 0;
    virtual void SetCreationOrder(int order) = 0;

    virtual int GetFunds() const = 0;
    virtual void SetFunds(int amount, Neighbor* person) = 0;
    virtual void SetInitialFunds() = 0;
    virtual int GetLotValue() const = 0;
    virtual void SetLotValue(int value) = 0;
    virtual int GetNetWorth() = 0;
    virtual int GetMergedFamiliesLiquidities(Family* a, Family* b) = 0;

    virtual int GetFriendCount() = 0;
    virtual void SetFriendCount(int count) = 0;
    virtual void SetFriendCountStale(bool stale) = 0;

    virtual void SetHasPhone(bool on) = 0;
    virtual bool GetHasPhone() const = 0;
    virtual void SetHasBaby(bool on) = 0;
    virtual bool GetHasBaby() const = 0;
    virtual void SetJustMovedIn(bool on) = 0;
    virtual bool GetJustMovedIn() const = 0;
    virtual void UpdateMoveInTime() = 0;
    virtual GameTime GetMoveInTime() const = 0;

    virtual int GetPetPoints() const = 0;
    virtual void SetPetPoints(int points) = 0;
    virtual void SetIsFreeplay(bool on) = 0;
    virtual bool GetIsFreeplay() const = 0;
    virtual void SetHasFinishedCaf(bool on) = 0;
    virtual bool GetHasFinishedCaf() const = 0;
    virtual bool IsUnusableFamily() = 0;

    virtual InventoryItems* GetFamilyInventory() = 0;
    virtual InventoryItems* GetFridgeInventory() = 0;
    virtual InventoryItems* GetCraftingInventory() = 0;

    virtual void AddTopic(int topic) = 0;
    virtual void RemoveTopic(int topic) = 0;

    virtual short GetStatValue(int index) const = 0;
    virtual bool GetStatRef(int index, const short** out) = 0;
    virtual short FindInstancedFamilyMember() const = 0;
    virtual int GetStoredWord() const = 0;

    virtual bool CheckForOwnedObject(short id) const = 0;
    virtual void AddOwnedObject(short id) = 0;
    virtual void RemoveOwnedObject(short id) = 0;

    virtual bool CanCopyLotObjectsToInventory(int& movable, int& room) = 0;
    virtual void CopyLotObjectsToInventory() = 0;
    virtual void SellObject(cXObject* object) = 0;
    virtual void AddMoneyForLotObjects() = 0;

    virtual bool IsRich() = 0;
    virtual bool HasAdult() = 0;
    virtual void AddMoodlet(int name, int origin) = 0;

    virtual int GetCompletedWishesTotalCount() = 0;
    virtual int GetCompletedOpportunityTotalCount() = 0;
    virtual int GetCompletedLifetimeWishCount() = 0;
    virtual float GetCompletedLifetimeHappinessPointsTotalCount() = 0;
};
