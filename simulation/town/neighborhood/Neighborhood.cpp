/*
 * Owns the town's person records, its households and its lists of the dead, and answers lookups
 * over them. A person's id is its slot in mNeighbors plus one, and a removed person leaves an
 * empty slot, so the other ids stay valid. Household membership lives in the family's member list
 * and is mirrored in the record's family pointer and person data, which the joining and leaving
 * methods update along with it. Work on wishes, relationships and house presentation is passed to
 * service objects. TownHouseholdServices exposes the installed town to other code and answers
 * null, false or zero, or does nothing, when there is no town.
 */
#include "simulation/town/neighborhood/Neighborhood.h"

#include "simulation/base/common/StringBuffer2.h"
#include "simulation/base/save/NghResFile.h"
#include "simulation/base/save/ReconBuilder.h"
#include "simulation/base/tree/Commander.h"
#include "simulation/base/tree/cSimulator.h"
#include "simulation/objects/object/cXObject.h"
#include "simulation/objects/registry/ObjectFolder.h"
#include "simulation/objects/registry/ObjectModule.h"
#include "simulation/town/household/FamilyImpl.h"
#include "simulation/town/neighborhood/NeighborhoodConstants.h"
#include "simulation/town/record/Neighbor.h"
#include "simulation/town/services/NeighborServices.h"

#include <algorithm>

namespace
{

// Borrowed, not owned: whoever installs a town with SetNeighborhood also deletes it.
Neighborhood* s_town = nullptr;

constexpr int kLotPositions[10][2] = {{162, 122}, {636, 102}, {359, 230}, {209, 305}, {522, 381},
                                      {105, 482}, {376, 454}, {672, 477}, {277, 555}, {527, 548}};

} // namespace

Neighborhood::Neighborhood() : mLots(std::make_unique<LotHelper>())
{
    mVars[18] = 1;
}

Neighborhood::~Neighborhood()
{
    // Unload calls the neighbourhood services and the object folder, so both should outlive the
    // town.
    Unload();
}

void Neighborhood::Unload()
{
    GetNeighborhoodServices().UnloadPlayerFamilyThumbnails();
    // The records go before the user-made selectors below, because they point at them. A slot is
    // nulled as soon as its record is deleted, so a search made meanwhile skips it.
    for (Neighbor*& record : mNeighbors)
    {
        delete record;
        record = nullptr;
    }
    mNeighbors.clear();
    // The user-made kinds belong to this town's records: they go with them.
    if (ObjectFolder* folder = GetObjectFolder())
    {
        folder->DeleteUserSelectors();
        folder->DeleteSelectorAnimLists();
    }
    for (FamilyImpl* family : mFamilies)
        delete family;
    mFamilies.clear();
    // The dead belong to the town unloaded: a load reads them anew and
    // appends the player's.
    mDeadNeighbors.clear();
    mPlayerDead.clear();
}

Neighbor* Neighborhood::FindNeighborByID(int id) const
{
    // Ids start at 1 and 0 means nobody. With five slots, ids 1 to 5 are in range, and id 1 reads
    // slot 0. The answer may still be null when the slot was emptied.
    if (id <= 0 || static_cast<std::size_t>(id) > mNeighbors.size())
        return nullptr;
    return mNeighbors[static_cast<std::size_t>(id) - 1];
}

Neighbor* Neighborhood::FindNeighborByGUID(int guid) const
{
    if (guid == 0)
        return nullptr;
    for (Neighbor* record : mNeighbors)
        if (record && record->GetGUID() == guid)
            return record;
    return nullptr;
}

Neighbor* Neighborhood::FindNeighborByType(const ObjSelector* selector) const
{
    // Compares selector pointers, not GUIDs, so two selectors with equal contents count as
    // different.
    for (Neighbor* record : mNeighbors)
        if (record && record->GetSelector() == selector)
            return record;
    return nullptr;
}

ObjSelector* Neighborhood::GetNeighborSelector(int id) const
{
    const Neighbor* record = FindNeighborByID(id);
    return record ? record->GetSelector() : nullptr;
}

short Neighborhood::GetNextNeighborID(short id) const
{
    // The slot after person `id` has index `id`, because ids run one ahead of slots: from id 2 the
    // search starts at index 2, which is person 3. Start a walk with 0 and stop when 0 comes back.
    for (std::size_t i = id < 0 ? 0 : static_cast<std::size_t>(id); i < mNeighbors.size(); ++i)
        if (mNeighbors[i])
            return static_cast<short>(i + 1);
    return 0;
}

Neighbor* Neighborhood::AddNewNeighbor(ObjSelector* selector)
{
    if (!selector)
        return nullptr;
    std::size_t slot = mNeighbors.size();
    // Reuses the empty slot with the highest index before growing the table. With slots 1 and 3 of
    // four empty, the newcomer takes slot 3 and id 4. Ids are therefore recycled, which is why a
    // removed person's relationships must be cleaned up.
    for (std::size_t i = mNeighbors.size(); i > 0; --i)
        if (!mNeighbors[i - 1])
        {
            slot = i - 1;
            break;
        }
    if (slot == mNeighbors.size())
    {
        // The limit applies to growth alone: a table of full size with an empty slot still takes a
        // person.
        if (mNeighbors.size() >= static_cast<std::size_t>(kMaxFamilyNumber))
            return nullptr;
        mNeighbors.push_back(nullptr);
    }
    auto* record = new Neighbor(static_cast<short>(slot + 1), selector);
    mNeighbors[slot] = record;
    return record;
}

void Neighborhood::RemoveNeighbor(Neighbor* record)
{
    if (!record)
        return;
    // Sent first, while the id still finds the record. The record is detached here but not freed;
    // DeleteNeighbor does that afterwards.
    GlobalDispatch(kNeighborRemovedEvent, record->GetID());
    for (Neighbor*& slot : mNeighbors)
        if (slot == record)
            slot = nullptr;
    RemoveNeighborRelationships(record);
}

void Neighborhood::RemoveNeighborRelationships(Neighbor* record)
{
    if (!record)
        return;
    NeighborhoodServices& services = GetNeighborhoodServices();
    const short id = record->GetID();
    // Clears both directions: what others hold about this person, then what the person holds.
    // Anything left under the old id would attach itself to the next person given that slot.
    for (Neighbor* other : mNeighbors)
    {
        if (!other)
            continue;
        services.RemoveRelationshipsTo(other, id);
        services.CleanUpWishesReferencingNeighbor(other, id);
    }
    services.RemoveAllRelationships(record);
}

Neighbor* Neighborhood::LoadPersistentData(cXObject* person)
{
    if (!person)
        return nullptr;
    // A person whose selector is already known gets its old record back; otherwise a record is
    // made. When the table is full the person is left unlinked and the answer is null.
    Neighbor* record = FindNeighborByType(person->GetSelector());
    if (!record)
        record = AddNewNeighbor(person->GetSelector());
    if (record)
        GetNeighborhoodServices().SetPersonNeighbor(person, record);
    return record;
}

void Neighborhood::SavePersistentData(cXObject* person)
{
    if (!person)
        return;
    if (Neighbor* record = FindNeighborByID(GetNeighborhoodServices().GetPersonNeighborID(person)))
        record->SetPersonDataVersion(kSavedPersonDataVersion);
}

bool Neighborhood::CanNeighborSeeOtherNeighbor(const Neighbor* viewer, bool ghost) const
{
    return FindNeighborSeenBy(viewer, ghost) != nullptr;
}

Neighbor* Neighborhood::FindNeighborSeenBy(const Neighbor* viewer, bool ghost) const
{
    if (!viewer)
        return nullptr;
    std::vector<Neighbor*> live;
    GetNeighborServices().GetLivePersonRecords(live);
    NeighborhoodServices& services = GetNeighborhoodServices();
    // Returns the first match in the order of the live list, which need not be the nearest person.
    // Ghosts and living persons are searched separately, by the caller's flag.
    for (Neighbor* other : live)
        if (other && other != viewer && other->IsGhost() == ghost && services.CanSeeTav(viewer, other))
            return other;
    return nullptr;
}

void Neighborhood::DeleteNeighbor(Neighbor* record)
{
    delete record;
}

Family* Neighborhood::GetFamily(int number) const
{
    for (FamilyImpl* family : mFamilies)
        if (family->GetFamilyNumber() == number)
            return family;
    return nullptr;
}

Family* Neighborhood::GetFamilyInHouse(int house) const
{
    for (FamilyImpl* family : mFamilies)
        if (family->GetHouseNumber() == house)
            return family;
    return nullptr;
}

Family* Neighborhood::GetFamilyByIndex(int i) const
{
    return i >= 0 && i < GetNumFamilies() ? mFamilies[static_cast<std::size_t>(i)] : nullptr;
}

int Neighborhood::GetNextUnusedFamilyNum() const
{
    const int last = static_cast<int>(NghResFile::GetNumModifiableFamilies());
    for (int number = 1; number <= last; ++number)
        if (!GetFamily(number))
            return number;
    return -1;
}

Family* Neighborhood::MakeNewFreePlayFamily(int number)
{
    // A negative number matches no existing family here and makes BaseMakeNewFamily pick a free
    // one.
    return GetFamily(number) ? nullptr : BaseMakeNewFamily(true, number);
}

Family* Neighborhood::BaseMakeNewFamily(bool playable, int number)
{
    // A negative number asks for the first free one. A number of 0 or more is used as given,
    // without a test for duplicates, so the caller has to make sure that it is free.
    if (number < 0)
    {
        // A plain household never takes a number a load reads as a
        // playable one: it would come back as the player's.
        number = playable ? 1 : static_cast<int>(NghResFile::s_nNumModifiableFamilies) + 1;
        while (number <= kMaxFamilyNumber && GetFamily(number))
            ++number;
        if (number > kMaxFamilyNumber)
            return nullptr;
    }
    // The new family gets one more than the highest creation order so far: after orders 3 and 7 it
    // gets 8, and the sort puts it in front. The first family of a town gets 1.
    int order = 0;
    for (FamilyImpl* family : mFamilies)
        order = std::max(order, family->GetCreationOrder());
    FamilyImpl* family = playable ? new PlayerFamilyImpl(number) : new FamilyImpl(number);
    family->ClearFamily();
    // Number, order and funds are set after ClearFamily, so they hold whatever the clear resets.
    family->SetFamilyNumber(number);
    family->SetCreationOrder(order + 1);
    family->SetFunds(gMoneyForNewFamily, nullptr);
    mFamilies.push_back(family);
    if (mFamilies.size() > 1)
        SortFamilyByCreation();
    return family;
}

void Neighborhood::SortFamilyByCreation()
{
    // Newest first, with the higher family number winning a tie. Indexes passed to
    // GetFamilyByIndex can shift when a family is made.
    std::stable_sort(mFamilies.begin(), mFamilies.end(), [](const FamilyImpl* a, const FamilyImpl* b) {
        if (a->GetCreationOrder() != b->GetCreationOrder())
            return a->GetCreationOrder() > b->GetCreationOrder();
        return a->GetFamilyNumber() > b->GetFamilyNumber();
    });
}

int Neighborhood::RemoveFamily(Family* family)
{
    // A household that still has a house number is refused, so a caller has to take it off its lot
    // first. Family number 0 cannot be removed at all.
    if (!family || family->GetFamilyNumber() == 0 || family->GetHouseNumber() != 0)
        return -1;
    const auto at = std::find(mFamilies.begin(), mFamilies.end(), family);
    if (at == mFamilies.end())
        return -1;
    // The family is deleted below, so no record may keep pointing at it.
    for (Neighbor* record : mNeighbors)
        if (record && record->GetFamily() == family)
            record->SetFamily(nullptr);
    family->RemoveAllMembers();
    mFamilies.erase(at);
    delete family;
    return 0;
}

int Neighborhood::AddToFamily(Neighbor* record, Family* family)
{
    if (!record || !family || record->GetFamily() == family)
        return -1;
    family->AddMember(record->GetGUID());
    record->SetFamily(family);
    // Membership is checked by looking the person up again, since AddMember's own result is not
    // used here.
    if (!family->GetMemberByGUID(record->GetGUID()))
        return -1;
    // Caregivers are updated after the person has joined. RemoveFromFamily does it before the
    // person leaves, so in both cases the person is a member at that moment.
    if (auto* impl = dynamic_cast<FamilyImpl*>(family))
        impl->UpdateCaregivers(record, true);
    record->SetNeighborPersonData(kFamilyNumberData, static_cast<short>(family->GetFamilyNumber()));
    record->SetNeighborPersonData(kFamilyData41, 0);
    // Marks the stored count as out of date; GetFamilyFriendsCount recounts the next time it is
    // asked.
    family->SetFriendCountStale(true);
    record->SetNeighborPersonData(kHouseNumberData, static_cast<short>(family->GetHouseNumber()));
    return 0;
}

int Neighborhood::RemoveFromFamily(Neighbor* record, bool deleteEmpty)
{
    if (!record)
        return -1;
    // The household is found through the number in the person data, not the record's family
    // pointer. A record whose number is 0 or out of date is refused, even when the pointer is set.
    const short number = record->GetNeighborPersonData(kFamilyNumberData);
    Family* family = number != 0 ? GetFamily(number) : nullptr;
    if (!family || !family->TestMember(record->GetGUID()))
        return -1;
    if (auto* impl = dynamic_cast<FamilyImpl*>(family))
        impl->UpdateCaregivers(record, false);
    record->SetNeighborPersonData(kFamilyNumberData, 0);
    family->RemoveMember(record->GetGUID());
    family->SetFriendCountStale(true);
    record->SetNeighborPersonData(kHouseNumberData, 0);
    if (deleteEmpty && family->CountMembers() == 0)
    {
        // The household goes: nothing may still name it.
        if (record->GetFamily() == family)
            record->SetFamily(nullptr);
        family->RemoveFamilyFromLot();
        RemoveFamily(family);
    }
    return 0;
}

int Neighborhood::RemoveGoneFromFamily(Neighbor* record)
{
    // The household is looked up before the removal, because RemoveFromFamily sets the family
    // number in the person data to 0.
    const short number = record ? record->GetNeighborPersonData(kFamilyNumberData) : 0;
    auto* family = dynamic_cast<FamilyImpl*>(number != 0 ? GetFamily(number) : nullptr);
    if (RemoveFromFamily(record, false) != 0)
        return -1;
    // Nobody is left to live on the lot, and a household of nobody holding
    // it would keep every move-in away for good. A household taking its
    // persons off its lot is being destroyed by its caller already; the
    // played household stays for the game to end it.
    if (!family || family->CountMembers() != 0 || family->IsLeavingLot() ||
        family->GetFamilyNumber() == GetHouseholdServices().GetSelectedFamilyNumber())
        return 0;
    // RemoveFamily refuses a household that has a house number, so the number is cleared before
    // that call.
    family->SetHouseNumber(0);
    family->RemoveFamilyFromLot();
    RemoveFamily(family);
    return 0;
}

void Neighborhood::UpdateFamilyNumbers()
{
    // The member lists are the authority: all numbers are reset first, then written again from the
    // lists. A person in no household ends with 0, and one listed twice keeps the number of the
    // later family.
    for (Neighbor* record : mNeighbors)
        if (record)
            record->SetNeighborPersonData(kFamilyNumberData, 0);
    for (FamilyImpl* family : mFamilies)
        for (int i = 0; i < family->CountMembers(); ++i)
            if (Neighbor* record = FindNeighborByGUID(family->GetIndexedMember(i)->guid))
                record->SetNeighborPersonData(kFamilyNumberData, static_cast<short>(family->GetFamilyNumber()));
}

int Neighborhood::GetFamilyFriendsCount(Family* family)
{
    auto* impl = dynamic_cast<FamilyImpl*>(family);
    if (!impl)
        return 0;
    if (impl->IsFriendCountStale())
        UpdateFamilyFriendsCount(impl);
    return impl->GetStoredFriendCount();
}

void Neighborhood::UpdateFamilyFriendsCount(Family* family)
{
    if (!family)
        return;
    NeighborhoodServices& services = GetNeighborhoodServices();
    std::vector<Neighbor*> members;
    for (int i = 0; i < family->CountMembers(); ++i)
        if (FamilyMember* member = family->GetIndexedMember(i))
            if (Neighbor* record = FindNeighborByGUID(member->guid))
                members.push_back(record);
    int count = 0;
    for (const Neighbor* other : mNeighbors)
    {
        // Counts outsiders who belong to some household. The break below counts an outsider once,
        // however many members are friends with them: three members who share one friend give 1,
        // not 3.
        if (!other || family->TestMember(other->GetGUID()) || other->GetNeighborPersonData(kFamilyNumberData) == 0)
            continue;
        for (Neighbor* member : members)
            if (services.RelCountsAsRel(services.CalculateRelationshipLevel(member, other), kFriendRelType))
            {
                ++count;
                break;
            }
    }
    family->SetFriendCount(count);
}

int Neighborhood::GetHousePrice(const cSimulator* simulator)
{
    if (!simulator)
        return 0;
    // Lot and object values count in full, while the architecture value is scaled and loses its
    // fraction: 1001 at a multiplier of 0.5 would add 500.
    return simulator->GetLotValue() + simulator->GetObjectsValue() +
           static_cast<int>(static_cast<float>(simulator->GetArchValue()) * gArchValueMultiplier);
}

int Neighborhood::GetFamilyNetWorth(Family* family) const
{
    if (!family)
        return 0;
    // For the house now loaded the price comes from the running simulator, which follows changes
    // made during play. Other households use their stored lot value. House 0 means that none is
    // loaded.
    const bool loaded = mCurrentHouse != 0 && family->GetHouseNumber() == mCurrentHouse;
    return family->GetFunds() + (loaded ? GetHousePrice(GetSimulator()) : family->GetLotValue());
}

int Neighborhood::MoveIn(Family* family, int house, bool justMovedIn)
{
    if (!family || house < kFirstHouse || house > kLastHouse)
        return -1;
    if (GetNeighborhoodServices().HasHousePresentation())
    {
        Family* there = GetFamilyInHouse(house);
        // The test against `family` keeps a household that moves into its own house again from
        // being sent out of town. The previous occupants are moved out only when there is a house
        // presentation.
        if (there && there != family)
            MoveFamilyOutOfTown(there);
    }
    // The house number is set before the teleport below, which reads its destination from the
    // family. MoveFamilyOutOfTown depends on the same order.
    family->SetHouseNumber(house);
    family->SetJustMovedIn(justMovedIn);
    family->SetHasFinishedCaf(true);
    family->UpdateMoveInTime();
    family->AddTopic(93);
    TeleportFamilyMemberToTheirHomeLot(family);
    return 0;
}

void Neighborhood::MoveFamilyOutOfTown(Family* family)
{
    if (!family)
        return;
    family->SetHouseNumber(GetNeighborhoodServices().GetRandomOutOfTownLot());
    TeleportFamilyMemberToTheirHomeLot(family);
}

void Neighborhood::TeleportFamilyMemberToTheirHomeLot(Family* family)
{
    NeighborhoodServices& services = GetNeighborhoodServices();
    if (!family || !services.HasHousePresentation())
        return;
    const int house = family->GetHouseNumber();
    EVec3 position;
    if (!services.GetLotEntrancePosition(house, &position))
        return;
    const bool player = family->GetFamilyNumber() == GetHouseholdServices().GetSelectedFamilyNumber();
    // Positions follow the member index, also past a member without a record: members 0, 1 and 2
    // stand 0, 0.5 and 1.0 along x from the entrance.
    for (int i = 0; i < family->CountMembers(); ++i)
    {
        FamilyMember* member = family->GetIndexedMember(i);
        if (Neighbor* record = member ? FindNeighborByGUID(member->guid) : nullptr)
            services.TeleportMemberHome(record, position, house, player);
        // Side by side, so nobody lands on another.
        position.x += 0.5f;
    }
    services.OnChangeStory();
}

namespace
{

// The largest answer heard; 0 when nobody answered.
class LargestAnswer
{
public:
    void Hear(int answer)
    {
        // The first answer replaces the initial 0 instead of competing with it, so negative
        // answers survive: -3 and -1 give -1.
        mLargest = mHeard ? std::max(mLargest, answer) : answer;
        mHeard = true;
    }
    int Get() const { return mLargest; }

private:
    int mLargest = 0;
    bool mHeard = false;
};

} // namespace

int Neighborhood::NotifyAllNeighbors(Wishes::Notification& notification)
{
    NeighborhoodServices& services = GetNeighborhoodServices();
    LargestAnswer largest;
    // Reaches all records that have a wishes manager, on the lot or not, whereas NotifyAllPersons
    // asks just the live ones.
    for (Neighbor* record : mNeighbors)
        if (record && record->GetWishesManager())
            largest.Hear(services.NotifyWishes(record, notification));
    return largest.Get();
}

int Neighborhood::NotifyFamily(const Family* family, Wishes::Notification& notification)
{
    if (!family)
        return 0;
    NeighborhoodServices& services = GetNeighborhoodServices();
    LargestAnswer largest;
    // Matches on the house number and not on the household itself, so persons of another household
    // with the same number hear it as well.
    for (Neighbor* record : mNeighbors)
        if (record && record->GetFamily() && record->GetFamily()->GetHouseNumber() == family->GetHouseNumber() &&
            record->GetWishesManager())
            largest.Hear(services.NotifyWishes(record, notification));
    return largest.Get();
}

int Neighborhood::NotifyAllResidents(Wishes::Notification& notification)
{
    // The residents here are the selected person's household. Without a selected person, or one
    // without a family, nobody is told and the answer is 0.
    const Neighbor* selected = GetHouseholdServices().GetSelectedRecord();
    return selected && selected->GetFamily() ? NotifyFamily(selected->GetFamily(), notification) : 0;
}

int Neighborhood::NotifyAllPersons(Wishes::Notification& notification)
{
    std::vector<Neighbor*> live;
    GetNeighborServices().GetLivePersonRecords(live);
    NeighborhoodServices& services = GetNeighborhoodServices();
    LargestAnswer largest;
    for (Neighbor* record : live)
        if (record && record->GetWishesManager())
            largest.Hear(services.NotifyWishes(record, notification));
    return largest.Get();
}

void Neighborhood::NotifyBuyObject(short objectId, int price)
{
    const Neighbor* selected = GetHouseholdServices().GetSelectedRecord();
    Family* controlled = selected ? selected->GetFamily() : nullptr;
    if (!controlled)
        return;
    NeighborhoodServices& services = GetNeighborhoodServices();
    for (int i = 0; i < controlled->CountMembers(); ++i)
        if (FamilyMember* member = controlled->GetIndexedMember(i))
            if (Neighbor* record = FindNeighborByGUID(member->guid))
                services.NotifyBuyObject(record, objectId, price);
}

DeadNeighborInfo::DeadNeighborInfo(const Neighbor* record)
{
    if (!record || !record->GetSelector())
        return;
    const std::u16string full = record->GetSelector()->GetUserFullName();
    // The name is copied unit by unit because BString2 takes unsigned short, a type distinct from
    // char16_t. A record without a selector leaves the name as it was constructed.
    std::vector<unsigned short> wide(full.begin(), full.end());
    name = BString2(wide.data(), static_cast<std::uint32_t>(wide.size()));
}

void Neighborhood::AddDeadNeighborInfo(const Neighbor* record)
{
    if (!record)
        return;
    // Keyed by the 16-bit form of the GUID, not the neighbour id; a second entry under the same
    // key replaces the first.
    mDeadNeighbors[ObjectFolder::GetGuid16FromGuid(record->GetGUID())] = std::make_shared<DeadNeighborInfo>(record);
    HouseholdServices& households = GetHouseholdServices();
    const Neighbor* selected = households.GetSelectedRecord();
    // The fuller entry is kept only for members of the selected person's household, so this has to
    // run before the dead person is taken out of the family.
    if (!selected || !selected->GetFamily() || !selected->GetFamily()->TestMember(record->GetGUID()))
        return;
    PlayerDeadTavInfo info;
    if (record->GetSelector())
    {
        // The managers' counts are read through the record, which stays as it is.
        auto* counted = const_cast<Neighbor*>(record);
        info.lifetimeHappinessPoints = record->GetLifetimeHappinessScore();
        // A negative answer is not taken as a count and leaves the default in place. The wish flag
        // is likewise read only together with a valid wish count.
        if (const int done = households.GetCompletedOpportunityCount(counted); done >= 0)
            info.completedOpportunities = done;
        if (const int done = households.GetCompletedWishesCount(counted); done >= 0)
        {
            info.completedWishes = done;
            info.lifetimeWishCompleted = households.IsLifetimeWishCompleted(counted);
        }
    }
    // Added even for a record without a selector, with the default values, so the list still
    // counts that death.
    mPlayerDead.push_back(info);
}

const DeadNeighborInfo* Neighborhood::GetDeadNeighbor(short id) const
{
    // `id` is the 16-bit GUID key used by AddDeadNeighborInfo; a neighbour id would find the wrong
    // person or nobody.
    const auto at = mDeadNeighbors.find(id);
    return at != mDeadNeighbors.end() ? at->second.get() : nullptr;
}

bool Neighborhood::GetHouseFileInfo(NghResFile* file, int* price, bool* flagA, bool* flagB, bool* flagC) const
{
    if (!file)
        return false;
    // A scratch simulator: reading a summary must not move the running
    // game's clock or globals.
    cSimulator scratch;
    scratch.Init();
    SimpleReconObject<cSimulator> record(&scratch, static_cast<int>(MakeMagic("TAVI")));
    // Nonzero means that the read failed, and the outputs are then left untouched. Flags A and C
    // cannot both be set: A needs global 26 to be nonzero, while C needs globals 26 and 21 both to
    // be zero.
    if (ReconBuilder::Reconstitute(&record, file, kSimulatorResourceID, nullptr) != 0)
        return false;
    *flagB = scratch.GetGlobal(22) != 0;
    *flagA = scratch.GetGlobal(26) != 0;
    *flagC = scratch.GetGlobal(26) == 0 && scratch.GetGlobal(21) == 0;
    *price = GetHousePrice(&scratch);
    return true;
}

bool Neighborhood::GetHouseInfo(NghResFile* file, HouseInfo* info) const
{
    return GetHouseFileInfo(file, &info->price, &info->flagA, &info->flagB, &info->flagC);
}

bool Neighborhood::GetHouseInfo(NghResFile* file, int house, HouseInfo* info) const
{
    if (!file || house < kFirstHouse || house > kLastHouse)
        return false;
    // A file with fewer houses keeps its current one, whose summary is not
    // this house's. The file's house is put back, so the next save goes to
    // the house the game has loaded.
    const unsigned previous = file->GetCurrentHouse();
    file->SetCurrentHouse(static_cast<unsigned>(house));
    const bool read = file->GetCurrentHouse() == static_cast<unsigned>(house) && GetHouseInfo(file, info);
    file->SetCurrentHouse(previous);
    if (!read)
        return false;
    // An empty house gets family number -1, and `familyInfo` then keeps what the caller passed in,
    // so the number should be tested first.
    if (Family* family = GetFamilyInHouse(house))
    {
        info->familyNumber = family->GetFamilyNumber();
        GetFamilyInfo(family, &info->familyInfo, true);
    }
    else
        info->familyNumber = -1;
    info->houseNumber = house;
    return true;
}

void Neighborhood::GetLotPosition(int index, int* x, int* y)
{
    // Accepts 1 to 9 and gives 0, 0 for anything else. Index 3 gives 209, 305; row 0 of the table
    // is not reachable from here.
    const bool known = index >= 1 && index <= 9;
    *x = known ? kLotPositions[index][0] : 0;
    *y = known ? kLotPositions[index][1] : 0;
}

Neighborhood* GetNeighborhood()
{
    return s_town;
}

void SetNeighborhood(Neighborhood* town)
{
    s_town = town;
}

Family* Neighborhood::FamilyOfMember(int guid) const
{
    // Searches the member lists, so it finds the household even when the number in the person data
    // is out of date.
    for (FamilyImpl* family : mFamilies)
        if (family->TestMember(guid))
            return family;
    return nullptr;
}

short Neighborhood::GetNeighborData(short id, short kind, const short** out)
{
    // The value comes back as the result, and `out` is set to null for all kinds, also when the
    // person is not found.
    if (out)
        *out = nullptr;
    Neighbor* record = FindNeighborByID(id);
    if (!record)
        return 0;
    // Kinds 7 and 8 use this family, found through the person data. Kinds 5, 6 and 9 search the
    // member lists instead, so the two can differ while the numbers are out of date.
    const Family* family = GetFamily(record->GetNeighborPersonData(kFamilyNumberData));
    switch (kind)
    {
    case 0:
    {
        ObjectModule* registry = ObjectModule::Get();
        // Kind 0 turns a record into its live object, matched by selector. A person with no object
        // gives 0.
        for (cXObject* at = registry ? registry->GetFirstXObject() : nullptr; at; at = at->GetNextObject())
            if (at->IsPerson() && at->GetSelector() == record->GetSelector())
                return at->GetID();
        return 0;
    }
    case 1:
    {
        const Family* home = mCurrentHouse != 0 ? GetFamilyInHouse(mCurrentHouse) : nullptr;
        return home && home->TestMember(record->GetGUID()) ? 1 : 0;
    }
    case 2:
        return record->GetNeighborPersonData(Neighbor::kAgeInDays);
    case 5:
    case 9:
    {
        Family* own = FamilyOfMember(record->GetGUID());
        return own ? static_cast<short>(own->GetFriendCount()) : 0;
    }
    case 6:
    {
        const Family* own = FamilyOfMember(record->GetGUID());
        return own ? static_cast<short>(own->GetHouseNumber()) : 0;
    }
    case 7:
        return family && family->GetHouseNumber() != 0 && family->GetHasPhone() ? 1 : 0;
    case 8:
        return family && family->GetHouseNumber() != 0 && family->GetHasBaby() ? 1 : 0;
    default:
        return 0;
    }
}

Family* TownHouseholdServices::GetFamilyFromObject(cXObject* object)
{
    const Neighborhood* town = GetNeighborhood();
    if (!object || !town || town->GetCurrentHouse() == 0)
        return nullptr;
    // The object is only tested for null: the answer is the household of the loaded house,
    // whichever object was passed.
    return town->GetFamilyInHouse(town->GetCurrentHouse());
}

bool TownHouseholdServices::HasNeighborhood()
{
    return GetNeighborhood() != nullptr;
}

Neighbor* TownHouseholdServices::FindNeighborByGUID(int guid)
{
    Neighborhood* town = GetNeighborhood();
    return town ? town->FindNeighborByGUID(guid) : nullptr;
}

Neighbor* TownHouseholdServices::FindNeighborByID(short id)
{
    Neighborhood* town = GetNeighborhood();
    return town ? town->FindNeighborByID(id) : nullptr;
}

Family* TownHouseholdServices::FindFamily(int familyNumber)
{
    Neighborhood* town = GetNeighborhood();
    return town ? town->GetFamily(familyNumber) : nullptr;
}

void TownHouseholdServices::RemoveFamily(Family* family)
{
    if (Neighborhood* town = GetNeighborhood())
        town->RemoveFamily(family);
}

int TownHouseholdServices::GetFamilyNetWorth(Family* family)
{
    Neighborhood* town = GetNeighborhood();
    return town ? town->GetFamilyNetWorth(family) : 0;
}

int TownHouseholdServices::GetFamilyFriendsCount(Family* family)
{
    Neighborhood* town = GetNeighborhood();
    return town ? town->GetFamilyFriendsCount(family) : 0;
}

const std::vector<PlayerDeadTavInfo>* TownHouseholdServices::GetDeadPlayerInfos()
{
    Neighborhood* town = GetNeighborhood();
    // Points into the town's own list, so it must not be kept past the town. A later death changes
    // what it shows, and unloading empties it.
    return town ? &town->GetPlayerDeadTavVector() : nullptr;
}

int Neighborhood::AddNewCharacter(Neighbor** out, bool baby)
{
    ObjectFolder* folder = GetObjectFolder();
    // Without a folder the selector is null, AddNewNeighbor then makes no record, and the caller
    // gets -1 with `out` set to null.
    ObjSelector* selector = folder ? folder->CreateNewUserSelector(baby) : nullptr;
    Neighbor* record = AddNewNeighbor(selector);
    if (out)
        *out = record;
    if (!record)
        return -1;
    record->InitDefaultValues();
    GetNeighborhoodServices().InitWishes(record);
    return 0;
}

int Neighborhood::DeleteCharacter(Neighbor* record)
{
    // Refuses persons that were not user-made and those still listed in a household, who have to
    // leave it first.
    if (!record || !record->GetSelector() || record->GetSelector()->mLocation != ObjSelector::kUserMade ||
        FamilyOfMember(record->GetGUID()))
        return -1;
    bool found = false;
    if (ObjectModule* registry = ObjectModule::Get())
    {
        // The ids are collected before anything is killed, because killing an object during the
        // walk could break the chain that GetNextObject follows.
        std::vector<short> ids;
        for (cXObject* at = registry->GetFirstXObject(); at; at = at->GetNextObject())
            if (static_cast<int>(at->GetGUID()) == record->GetGUID())
                ids.push_back(at->GetID());
        found = !ids.empty();
        for (short id : ids)
            registry->KillObject(id);
    }
    // A record is freed here only when no live object had its GUID. RemoveNeighbor goes first
    // because it still reads the id and empties the slot.
    if (!found)
    {
        RemoveNeighbor(record);
        DeleteNeighbor(record);
    }
    return 0;
}

int Neighborhood::GetFamilyInfo(Family* family, FamilyInfo* info, bool withFriends) const
{
    *info = FamilyInfo{};
    // The buffer size is given in characters, not bytes, hence the division.
    StringBuffer2 name(info->name, sizeof info->name / sizeof info->name[0]);
    family->GetName(&name);
    info->netWorth = family->GetNetWorth();
    info->friendCount = withFriends ? family->GetFriendCount() : 0;
    info->houseNumber = family->GetHouseNumber();
    return 1;
}

int Neighborhood::GetFamilyInfo(int number, FamilyInfo* info) const
{
    Family* family = GetFamily(number);
    // A family number that is not found gives 0 and leaves `info` untouched; otherwise the result
    // is 1.
    return family ? GetFamilyInfo(family, info, true) : 0;
}

int Neighborhood::GetNeighborHouseByIndex(int i) const
{
    if (mNeighborHouses.empty())
        return 0;
    const auto last = mNeighborHouses.size() - 1;
    // Clamps the index to the list: for houses 4, 7 and 9, index -1 gives 4 and index 5 gives 9.
    // An empty list has already answered 0, which also keeps `last` from wrapping around.
    return mNeighborHouses[i < 0 ? 0 : std::min(static_cast<std::size_t>(i), last)];
}
