/*
 * Holds a household's members, money, possessions and save record. Members are stored as GUIDs
 * only; Record looks each one up through the household services when it is needed, and a GUID may
 * find no record. Loading streams into a scratch household and AdoptStreamed then takes the result
 * over, so a failed read leaves the streamed fields of the live household alone. The player's
 * household adds its stats to that path by overriding MakeScratch, DoStream and AdoptStreamed.
 * DoStream and AdoptStreamed must agree on the versions that gate each field.
 */
#include "simulation/town/household/FamilyImpl.h"

#include "simulation/base/common/StringBuffer2.h"
#include "simulation/base/save/ReconBuilder.h"
#include "simulation/base/tree/cSimulator.h"
#include "simulation/objects/catalog/ObjSelector.h"
#include "simulation/objects/object/cXObject.h"
#include "simulation/objects/placement/cXMTObject.h"
#include "simulation/objects/registry/ObjectModule.h"
#include "simulation/town/household/HouseholdRecord.h"
#include "simulation/town/record/Neighbor.h"
#include "simulation/town/services/HouseholdServices.h"
#include "simulation/town/services/LifeServices.h"
#include "simulation/town/services/TownServices.h"

#include <algorithm>
#include <climits>
#include <memory>

namespace
{
constexpr int kStartingFunds = 33000;
constexpr int kTownEventRich = 4;
constexpr int kRichFunds = 500000;
constexpr int kWishFundsChanged = 0xFFEF;
constexpr int kWishFundsGained = 0xC281;
constexpr short kWishGenericParam = 0;

// Sums are made in 64 bits and brought back here, so an overflow stops at the int limit instead of
// wrapping to the other sign.
int ClampToInt(long long value)
{
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

// Converting a float outside the int range is undefined, so both ends are cut off first, and NaN,
// the one value unequal to itself, gives 0. 2147483520 is the largest float below 2^31: it and
// everything above give INT_MAX, while 1234.9 gives 1234.
int TruncateFloat(float value)
{
    if (!(value == value))
        return 0;
    if (value >= 2147483520.0f)
        return INT_MAX;
    if (value <= -2147483648.0f)
        return INT_MIN;
    return static_cast<int>(value);
}
} // namespace

Family::~Family() = default;

// Each inventory is told its owner here. The copying constructor delegates to this one, so the
// inventories of a scratch household name the scratch as their owner.
FamilyImpl::FamilyImpl(int familyNumber) : mFamilyNumber(familyNumber)
{
    mFamilyInventory.SetOwningFamily(this);
    mFridgeInventory.SetOwningFamily(this);
    mCraftingInventory.SetOwningFamily(this);
}

// Copies the plain fields and the member list but not the inventories, the owned objects or the
// move-in time. A null source gives a household numbered kNoRecord.
FamilyImpl::FamilyImpl(FamilyImpl* other) : FamilyImpl(other ? other->mFamilyNumber : kNoRecord)
{
    if (!other)
        return;
    mHouseNumber = other->mHouseNumber;
    mCreationOrder = other->mCreationOrder;
    mFunds = other->mFunds;
    mPetPoints = other->mPetPoints;
    mLotValue = other->mLotValue;
    mFriendCount = other->mFriendCount;
    mFlags = other->mFlags;
    mMembers = other->mMembers;
    mName = other->mName;
    mFriendCountStale = true;
}

FamilyImpl::~FamilyImpl() = default;

// A swap, not a copy: `from` is left with what this household held before, so no item ends up in
// both.
void FamilyImpl::TakeOverPossessions(FamilyImpl& from)
{
    mFamilyInventory.Swap(from.mFamilyInventory);
    mFridgeInventory.Swap(from.mFridgeInventory);
    mCraftingInventory.Swap(from.mCraftingInventory);
    mOwnedObjects.swap(from.mOwnedObjects);
}

Neighbor* FamilyImpl::Record(int guid) const
{
    return GetHouseholdServices().FindNeighborByGUID(guid);
}

// Presence in the world -----------------------------------------------------

void FamilyImpl::CreateFamilyInLot()
{
    // Takes out persons already spawned, so that calling this twice does not put a member into the
    // world twice.
    RemoveFamilyFromLot();
    ObjectModule* registry = ObjectModule::Get();
    if (!registry)
        return;
    for (std::size_t i = 0; i < mMembers.size(); ++i)
        if (Neighbor* record = Record(mMembers[i].guid))
            registry->CreateNeighbor(record);
}

// Kills the spawned persons of the members; it does not itself change the member list. While
// mLeavingLot is set a nested call does nothing, so a kill that leads back here cannot start a
// second walk.
void FamilyImpl::RemoveFamilyFromLot()
{
    ObjectModule* registry = ObjectModule::Get();
    if (!registry || mLeavingLot)
        return;
    mLeavingLot = true;
    std::size_t count = mMembers.size();
    for (std::size_t i = 0; i < mMembers.size(); ++i)
    {
        Neighbor* record = Record(mMembers[i].guid);
        if (record && record->GetPerson())
            registry->KillObject(record->GetPerson()->GetID());
        if (mMembers.size() != count)
        {
            // Killing a person may take it out of the household: walk again.
            count = mMembers.size();
            // The unsigned index wraps to 0 at the loop's ++i. With three members and one lost at
            // i = 1, the walk starts over at the first of the two left instead of stepping past
            // one.
            i = static_cast<std::size_t>(-1);
        }
    }
    mLeavingLot = false;
}

void FamilyImpl::DestroyFamily()
{
    // The walk over mMembers has to come before RemoveFamily. After that call `this` may be gone,
    // so nothing that uses it can follow.
    RemoveFamilyFromLot();
    // The neighbourhood may delete this household.
    GetHouseholdServices().RemoveFamily(this);
}

// Members -------------------------------------------------------------------

void FamilyImpl::AddMember(int guid)
{
    // A GUID is held once, so adding it again changes nothing. The record's own link to its
    // household is not set here.
    if (!TestMember(guid))
        mMembers.push_back(FamilyMember{guid});
}

// Unlike AddMember, this also touches the record, whose link to the household is cleared. A GUID
// that is not a member returns first, so the link of a person in another household is kept.
void FamilyImpl::RemoveMember(int guid)
{
    const auto at =
        std::find_if(mMembers.begin(), mMembers.end(), [guid](const FamilyMember& m) { return m.guid == guid; });
    if (at == mMembers.end())
        return;
    if (Neighbor* record = Record(guid))
        record->SetFamily(nullptr);
    mMembers.erase(at);
}

// Each pass takes out the first member, whose GUID is passed by value and so survives the erase.
// The loop ends because RemoveMember erases the entry even when there is no record for it.
void FamilyImpl::RemoveAllMembers()
{
    while (CountMembers() > 0)
        RemoveMember(mMembers.front().guid);
}

// A pregnant member counts as 2 and any other as 1, including one without a record: three members,
// one of them pregnant, give 4.
int FamilyImpl::CountMembersIncludingPregnancy() const
{
    int count = 0;
    for (const FamilyMember& member : mMembers)
    {
        const Neighbor* record = Record(member.guid);
        count += record && record->IsPregnant() ? 2 : 1;
    }
    return count;
}

// With exactly one member of young adult age or above, everyone else counts as a kid: one adult
// and three others give 3. No adult, or two and more, gives 0. A member without a record is never
// the adult, so it falls among the kids.
int FamilyImpl::CountNumKidsWithSingleParent() const
{
    int adults = 0;
    for (const FamilyMember& member : mMembers)
        if (const Neighbor* record = Record(member.guid); record && record->IsYoungAdultOrAbove())
            ++adults;
    return adults == 1 ? CountMembers() - 1 : 0;
}

// The pointer goes into mMembers, so it must not be kept across a change to the list. An index
// outside the list gives null.
FamilyMember* FamilyImpl::GetIndexedMember(int i)
{
    return i >= 0 && i < CountMembers() ? &mMembers[static_cast<std::size_t>(i)] : nullptr;
}

FamilyMember* FamilyImpl::GetMemberByGUID(int guid)
{
    for (FamilyMember& member : mMembers)
        if (member.guid == guid)
            return &member;
    return nullptr;
}

bool FamilyImpl::TestMember(const cXObject* person) const
{
    return person && person->GetSelector() && TestMember(static_cast<int>(person->GetSelector()->GetGUID()));
}

bool FamilyImpl::TestMember(int guid) const
{
    return std::any_of(mMembers.begin(), mMembers.end(), [guid](const FamilyMember& m) { return m.guid == guid; });
}

short FamilyImpl::FindInstancedFamilyMember() const
{
    ObjectModule* registry = ObjectModule::Get();
    if (!registry)
        return 0;
    for (const FamilyMember& member : mMembers)
        if (cXObject* person = registry->GetObjectByGUID(member.guid))
            return person->GetID();
    return 0;
}

// Name and numbers ----------------------------------------------------------

void FamilyImpl::GetName(StringBuffer2* out) const
{
    if (!out)
        return;
    out->erase();
    out->append(mName.c_str());
}

void FamilyImpl::SetName(const StringBuffer2* name)
{
    mName = name ? name->c_str() : nullptr;
}

void FamilyImpl::GetExportName(StringBuffer2* out) const
{
    // GetName erases `out` first, so the number can only be added after it: household 12 with the
    // name Oak becomes Oak_12.
    GetName(out);
    if (!out)
        return;
    out->appendChar(u'_');
    out->appendNum(mFamilyNumber);
}

// The house is kept both here and in the person data of each member, and this sets the two
// together. Someone added later is not covered, since AddMember leaves person data alone.
void FamilyImpl::SetHouseNumber(int number)
{
    mHouseNumber = number;
    for (const FamilyMember& member : mMembers)
        if (Neighbor* record = Record(member.guid))
            record->SetNeighborPersonData(Neighbor::kHouseNumber, static_cast<short>(number));
}

void FamilyImpl::UpdateMoveInTime()
{
    mMoveInTime = GameTime::Now();
}

// Money ---------------------------------------------------------------------

void FamilyImpl::SetFunds(int amount, Neighbor* person)
{
    HouseholdServices& services = GetHouseholdServices();
    // Taken in 64 bits, as the difference of two ints can overflow, and before mFunds is
    // overwritten.
    const long long gain = static_cast<long long>(amount) - mFunds;
    const int previous = mFunds;
    mFunds = amount > kMaxFunds ? kMaxFunds : amount;
    // For any other household the change ends with the stored sum; the notices, globals, wishes
    // and topics below are for the selected one.
    if (mFamilyNumber != services.GetSelectedFamilyNumber())
        return;
    services.NotifyFamilyFundChanged();
    // Through the life services, which the town progression listens to.
    if (amount >= kRichFunds)
        GetLifeServices().NotifyTownProgression(kTownEventRich);
    // Trees read what the household holds, never more than the cap.
    if (cSimulator* simulator = GetSimulator())
    {
        // A global holds a short, so the sum is split in two: 123456 goes out as 3456 in the low
        // part and 12 in the high part.
        simulator->SetGlobal(kGlobalFundsLow, static_cast<short>(mFunds % 10000));
        simulator->SetGlobal(kGlobalFundsHigh, static_cast<short>(mFunds / 10000));
    }
    // Wishes hear only of gains that name a person. SellObject passes null, so a sale does not
    // reach them.
    if (person && gain > 0)
    {
        services.NotifyWish(person, kWishFundsChanged);
        services.NotifyWish(person, kWishFundsGained, kWishGenericParam, ClampToInt(gain));
    }
    // The topic is added at each change that ends below kLowFunds, but removed only by a change
    // that started at or below it. A household well above the limit therefore does not send
    // removals each time it spends.
    if (mFunds < kLowFunds)
        AddTopic(kTopicLowFunds);
    else if (previous <= kLowFunds)
        RemoveTopic(kTopicLowFunds);
}

void FamilyImpl::SetInitialFunds()
{
    // Indexed by the number of the bit set in the age type. Two members with age types 1 and 8
    // give 33000 + 500 + 2000 = 35500; an age type with none of the six bits adds nothing.
    static constexpr int kAmounts[6] = {500, 1000, 1000, 2000, 2000, 2000};
    long long funds = kStartingFunds;
    for (const FamilyMember& member : mMembers)
    {
        const Neighbor* record = Record(member.guid);
        if (!record)
            continue;
        const int age = record->GetAgeType();
        for (int bit = 0; bit < 6; ++bit)
            if (age & (1 << bit))
                funds += kAmounts[bit];
    }
    mFunds = ClampToInt(funds);
}

int FamilyImpl::GetNetWorth()
{
    return GetHouseholdServices().GetFamilyNetWorth(this);
}

int FamilyImpl::GetMergedFamiliesLiquidities(Family* a, Family* b)
{
    if (!a || !b)
        return 0;
    HouseholdServices& services = GetHouseholdServices();
    Neighbor* selected = services.GetSelectedRecord();
    // The side the selected record's household is on decides which sum is made; with no selected
    // household, or one that is neither a nor b, the result is 0.
    Family* s = selected ? selected->GetFamily() : nullptr;
    const auto na = static_cast<float>(a->GetNetWorth());
    const auto nb = static_cast<float>(b->GetNetWorth());
    const int members = b->CountMembers();
    // A household without members has no share to give.
    if (s == a)
        return TruncateFloat(na + (members > 0 ? 0.1f * nb / static_cast<float>(members) : 0.0f));
    if (s == b)
        return TruncateFloat(0.1f * na +
                             (members > 0 ? static_cast<float>(b->GetFunds()) / static_cast<float>(members) : 0.0f));
    return 0;
}

// Only the money moves here. The object itself stays until the caller removes it, as
// CopyLotObjectsToInventory does straight afterwards.
void FamilyImpl::SellObject(cXObject* object)
{
    if (!object)
        return;
    SetFunds(ClampToInt(static_cast<long long>(mFunds) + object->GetCurrentValue()), nullptr);
}

void FamilyImpl::AddMoneyForLotObjects()
{
    // Added in 64 bits and cut to kMaxFunds before it is narrowed, so a high lot value cannot wrap
    // the funds to a negative sum.
    const long long sum = static_cast<long long>(mFunds) + GetHouseholdServices().ComputeLotValue(mHouseNumber);
    mFunds = ClampToInt(std::min<long long>(sum, kMaxFunds));
}

// Friends -------------------------------------------------------------------

int FamilyImpl::GetFriendCount()
{
    // Goes through the services rather than straight to mFriendCount, which is the number
    // SetFriendCount stores and DoStream streams.
    return GetHouseholdServices().GetFamilyFriendsCount(this);
}

void FamilyImpl::SetFriendCount(int count)
{
    mFriendCount = count;
    mFriendCountStale = false;
}

// Members' managers ---------------------------------------------------------

bool FamilyImpl::IsUnusableFamily()
{
    if (mFamilyNumber == 0)
        return true;
    // An empty household is usable. This has to be settled before the loop, which would otherwise
    // find nobody and fall through to true.
    if (mMembers.empty())
        return false;
    for (const FamilyMember& member : mMembers)
    {
        const Neighbor* record = Record(member.guid);
        // One member who is not a service NPC makes the household usable. Members without a record
        // are skipped, so a household of nothing but those comes out unusable.
        if (record && !GetServiceNPC(record->GetSelector()))
            return false;
    }
    return true;
}

void FamilyImpl::AddTopic(int topic)
{
    HouseholdServices& services = GetHouseholdServices();
    if (services.IsAuthorMode())
        return;
    for (const FamilyMember& member : mMembers)
        if (Neighbor* record = Record(member.guid); record && record->IsYoungAdultOrAbove())
            services.AddTopic(record, topic);
}

// AddTopic reaches only members of young adult age or above, while removal goes to every member
// with a record, whatever the age.
void FamilyImpl::RemoveTopic(int topic)
{
    HouseholdServices& services = GetHouseholdServices();
    if (services.IsAuthorMode())
        return;
    for (const FamilyMember& member : mMembers)
        if (Neighbor* record = Record(member.guid))
            services.RemoveEventTopic(record, topic);
}

void FamilyImpl::AddMoodlet(int name, int origin)
{
    for (const FamilyMember& member : mMembers)
        if (Neighbor* record = Record(member.guid))
            GetHouseholdServices().AddMoodlet(record, name, origin);
}

bool FamilyImpl::HasAdult()
{
    for (int i = 0; i < CountMembers(); ++i)
    {
        const Neighbor* record = Record(GetIndexedMember(i)->guid);
        if (record && record->IsYoungAdultOrAbove() && record->GetNeighborPersonData(Neighbor::kDying) == 0)
            return true;
    }
    return false;
}

// Keeps the carers' mBabiesUnderCare in step for one member, from either side: a baby is entered
// with each member of teen age or above, and a teen or older gets each baby of the household. One
// baby and two such carers make two entries. A child is neither carer nor baby, hence the early
// return.
void FamilyImpl::UpdateCaregivers(Neighbor* record, bool add)
{
    if (!record || record->IsChild())
        return;
    auto change = [add](Neighbor* carer, const Neighbor* baby) {
        if (add)
            carer->mBabiesUnderCare.insert(baby->GetGUID());
        else
            carer->mBabiesUnderCare.erase(baby->GetGUID());
    };
    for (const FamilyMember& member : mMembers)
    {
        Neighbor* other = Record(member.guid);
        if (!other)
            continue;
        if (record->IsBaby() && other->IsTeenOrAbove())
            change(other, record);
        else if (record->IsTeenOrAbove() && other->IsBaby())
            change(record, other);
    }
}

// Going through the babies alone is enough, since each of them reaches all its carers. Entries are
// only added; those already present are not dropped.
void FamilyImpl::RefreshCaregivers()
{
    for (const FamilyMember& member : mMembers)
        if (Neighbor* record = Record(member.guid); record && record->IsBaby())
            UpdateCaregivers(record, true);
}

// Adds up the members that have a record and then the town's dead players, who come from one list
// whichever household asks. Without a town the total is zero. Total sets the width of the sum:
// wishes and opportunities use long long and are clamped afterwards.
template <typename Total, typename OfMember, typename OfDead>
Total FamilyImpl::HouseholdTotal(OfMember ofMember, OfDead ofDead) const
{
    HouseholdServices& services = GetHouseholdServices();
    if (!services.HasNeighborhood())
        return Total{};
    Total total{};
    for (const FamilyMember& member : mMembers)
        if (Neighbor* record = Record(member.guid))
            total += ofMember(services, record);
    if (const std::vector<PlayerDeadTavInfo>* dead = services.GetDeadPlayerInfos())
        for (const PlayerDeadTavInfo& info : *dead)
            total += ofDead(info);
    return total;
}

int FamilyImpl::GetCompletedWishesTotalCount()
{
    return ClampToInt(HouseholdTotal<long long>(
        [](HouseholdServices& services, Neighbor* record) {
            // A negative count is taken as 0, so it cannot lower what the others add.
            return std::max(services.GetCompletedWishesCount(record), 0);
        },
        [](const PlayerDeadTavInfo& info) { return info.completedWishes; }));
}

int FamilyImpl::GetCompletedOpportunityTotalCount()
{
    return ClampToInt(HouseholdTotal<long long>(
        [](HouseholdServices& services, Neighbor* record) {
            return std::max(services.GetCompletedOpportunityCount(record), 0);
        },
        [](const PlayerDeadTavInfo& info) { return info.completedOpportunities; }));
}

int FamilyImpl::GetCompletedLifetimeWishCount()
{
    return HouseholdTotal<int>(
        [](HouseholdServices& services, Neighbor* record) { return services.IsLifetimeWishCompleted(record) ? 1 : 0; },
        [](const PlayerDeadTavInfo& info) { return info.lifetimeWishCompleted ? 1 : 0; });
}

float FamilyImpl::GetCompletedLifetimeHappinessPointsTotalCount()
{
    return HouseholdTotal<float>(
        [](HouseholdServices&, Neighbor* record) { return record->GetLifetimeHappinessScore(); },
        [](const PlayerDeadTavInfo& info) { return info.lifetimeHappinessPoints; });
}

// Owned objects -------------------------------------------------------------

bool FamilyImpl::CheckForOwnedObject(short id) const
{
    return std::find(mOwnedObjects.begin(), mOwnedObjects.end(), id) != mOwnedObjects.end();
}

void FamilyImpl::AddOwnedObject(short id)
{
    if (!CheckForOwnedObject(id))
        mOwnedObjects.push_back(id);
}

void FamilyImpl::RemoveOwnedObject(short id)
{
    const auto at = std::find(mOwnedObjects.begin(), mOwnedObjects.end(), id);
    if (at != mOwnedObjects.end())
        mOwnedObjects.erase(at);
}

// Lot objects ---------------------------------------------------------------

void FamilyImpl::GetQualifyingLotObjects(std::vector<cXObject*>& out)
{
    std::vector<cXObject*> all;
    GetHouseholdServices().GetLotObjects(mHouseNumber, all);
    for (cXObject* object : all)
    {
        if (!object || !object->CanBePicked())
            continue;
        auto* multi = dynamic_cast<cXMTObject*>(object);
        // A multi-tile object is let through only by its first tile, so one covering four tiles is
        // counted, moved or sold once.
        if (!multi || object->GetDef().IsSingleTile() || multi->GetFirstMultiTileObject() == multi)
            out.push_back(object);
    }
}

// `movable` is how many objects could go in and `room` how many of them will fit. With a maximum
// of 30, 25 held and 8 movable, 30 is less than 33, so room is 5 and the result false; with 4
// movable, room is 4 and the result true.
bool FamilyImpl::CanCopyLotObjectsToInventory(int& movable, int& room)
{
    std::vector<cXObject*> objects;
    GetQualifyingLotObjects(objects);
    movable = static_cast<int>(std::count_if(objects.begin(), objects.end(), [](cXObject* object) {
        return InventoryItems::CanBeMovedToInventory(object);
    }));
    const long long most = mFamilyInventory.GetMaxItems();
    const long long held = mFamilyInventory.CountItems();
    if (most >= movable + held)
    {
        room = movable;
        return true;
    }
    // More may be held than the maximum allows; room is then 0 rather than negative.
    room = most > held ? static_cast<int>(most - held) : 0;
    return false;
}

void FamilyImpl::CopyLotObjectsToInventory()
{
    std::vector<cXObject*> objects;
    GetQualifyingLotObjects(objects);
    ObjectModule* registry = ObjectModule::Get();
    if (!registry)
        return;
    // Killing an object may take others with it (what it holds), so each is
    // looked up again by id before it is used.
    std::vector<short> ids;
    for (cXObject* object : objects)
        ids.push_back(object->GetID());
    for (short id : ids)
    {
        cXObject* object = registry->GetXObjectFromID(id);
        if (!object)
            continue;
        // What the inventory does not take is sold. The price is read from the object, so storing
        // or selling it has to come before the kill.
        if (mFamilyInventory.AddObjectItem(object, 0) == InventoryItems::kInvalidIndex)
            SellObject(object);
        registry->KillObject(id);
    }
}

// Save record ---------------------------------------------------------------

void FamilyImpl::ClearFamily()
{
    // Uses the setter so that the members' person data loses the house as well. Members, name,
    // flags and possessions are kept.
    SetHouseNumber(0);
    mFunds = 0;
    mPetPoints = 0;
    mLotValue = 0;
    mFriendCount = 0;
}

// A household numbered kNoRecord is not written. ReconSaveObject reports success as 0, which
// becomes true here.
bool FamilyImpl::SaveFamily(iResFile* file, int version)
{
    if (mFamilyNumber == kNoRecord || !file)
        return false;
    return ReconSaveObject(this, file, kHouseholdRecordType, GetResfileStorageId(static_cast<short>(mFamilyNumber)),
                           version) == 0;
}

bool FamilyImpl::LoadFamily(iResFile* file, int familyNumber)
{
    if (familyNumber < 0)
    {
        mFamilyNumber = kNoRecord;
        mName = static_cast<const unsigned short*>(nullptr);
        return false;
    }
    // Set before the read so that the scratch household is copied with the new number; it stays
    // set even when the read fails.
    mFamilyNumber = familyNumber;
    return LoadByResID(file, GetResfileStorageId(static_cast<short>(familyNumber)));
}

bool FamilyImpl::LoadByResID(iResFile* file, short id)
{
    if (!file)
        return false;
    // MakeScratch is virtual, so a player's household gets a scratch that reads the stats as well.
    std::unique_ptr<FamilyImpl> scratch(MakeScratch());
    // The scratch begins as a copy of this household, and its members are dropped so that only
    // those in the record can be adopted.
    scratch->mMembers.clear();
    scratch->mMembers.shrink_to_fit();
    int version = 0;
    if (ReconLoadObject(scratch.get(), file, kHouseholdRecordType, id, &version) != 0)
        return false;
    AdoptStreamed(*scratch, version);
    return true;
}

FamilyImpl* FamilyImpl::MakeScratch()
{
    return new FamilyImpl(this);
}

// The version gates repeat those of DoStream. Without them an old record, which carries no
// inventories, would swap the household's own for the scratch's unfilled ones. A record of version
// 120 replaces the family inventory but leaves the fridge, crafting and owned objects alone.
void FamilyImpl::AdoptStreamed(FamilyImpl& from, int version)
{
    mHouseNumber = from.mHouseNumber;
    mCreationOrder = from.mCreationOrder;
    mFunds = from.mFunds;
    if (version >= 102)
        mPetPoints = from.mPetPoints;
    mLotValue = from.mLotValue;
    mFriendCount = from.mFriendCount;
    mFlags = from.mFlags;
    mMembers.swap(from.mMembers);
    mName = from.mName;
    if (version >= 102)
        mFamilyInventory.Swap(from.mFamilyInventory);
    if (version >= 135)
    {
        mFridgeInventory.Swap(from.mFridgeInventory);
        mCraftingInventory.Swap(from.mCraftingInventory);
    }
    if (version >= 221)
        mOwnedObjects.swap(from.mOwnedObjects);
}

// One body serves reading and writing, so the order of the calls is the layout of the record.
// Moving a field breaks existing saves, and a new one needs a version gate both here and in
// AdoptStreamed.
void FamilyImpl::DoStream(ReconBuffer* buffer, int version)
{
    buffer->Recon32(&mHouseNumber);
    buffer->Recon32(&mCreationOrder);
    SetFunds(mFunds, nullptr);
    buffer->Recon32(&mFunds);
    // Money from a save keeps the cap every other path keeps.
    if (buffer->IsReading() && mFunds > kMaxFunds)
        mFunds = kMaxFunds;
    if (version >= 102)
    {
        SetPetPoints(mPetPoints);
        buffer->Recon32(&mPetPoints);
    }
    buffer->Recon32(&mLotValue);
    buffer->Recon32(&mFriendCount);
    buffer->Recon32(&mFlags);

    int members = static_cast<int>(mMembers.size());
    buffer->Recon32(&members);
    if (buffer->IsReading())
    {
        // After a failed read the count means nothing, so this test comes before the count is
        // looked at.
        if (buffer->Failed())
            return;
        if (members < 0)
        {
            buffer->Refuse(EReadCode::kBadCount, "household: %d members stored", members);
            return;
        }
        // A count that CheckCount turns down ends the read before the resize allocates memory for
        // it.
        if (!buffer->CheckCount(members))
            return;
        mMembers.resize(static_cast<std::size_t>(members));
    }
    for (FamilyMember& member : mMembers)
        buffer->Recon32(&member.guid);

    buffer->ReconString(mName);
    if (buffer->IsReading() && !buffer->Failed())
        CleanHouseholdName(mName);
    if (version >= 102)
        mFamilyInventory.DoStream(buffer, version);
    if (version >= 135)
    {
        mFridgeInventory.DoStream(buffer, version);
        mCraftingInventory.DoStream(buffer, version);
    }
    // A record older than 115 is loaded as finished, whatever its flags say.
    if (version < 115 && buffer->IsReading())
        SetHasFinishedCaf(true);
    if (version >= 221)
    {
        int owned = static_cast<int>(mOwnedObjects.size());
        buffer->Recon32(&owned);
        if (!buffer->IsReading())
        {
            // The count of 0 has already gone out, and an empty vector may have no data to point
            // at.
            if (!mOwnedObjects.empty())
                buffer->Recon16(mOwnedObjects.data(), owned);
            return;
        }
        if (buffer->Failed())
            return;
        if (owned < 0)
        {
            buffer->Refuse(EReadCode::kBadCount, "household: %d owned objects stored", owned);
            return;
        }
        if (!buffer->CheckCount(owned))
            return;
        // Ids are read one at a time, so a failure part way adds no id that was not read. They are
        // appended, which relies on the list being empty at the start, as it is in a new scratch
        // household.
        for (int i = 0; i < owned && !buffer->Failed(); ++i)
        {
            short id = 0;
            buffer->Recon16(&id);
            if (!buffer->Failed())
                mOwnedObjects.push_back(id);
        }
    }
}

// The player's household ----------------------------------------------------

PlayerFamilyImpl::PlayerFamilyImpl(FamilyImpl* other) : FamilyImpl(other)
{
    // The cast gives null for a plain household and for a null pointer; the stats then keep their
    // initial values.
    if (auto* player = dynamic_cast<PlayerFamilyImpl*>(other))
    {
        std::copy(std::begin(player->mStats), std::end(player->mStats), std::begin(mStats));
        mStoredWord = player->mStoredWord;
    }
}

void PlayerFamilyImpl::ClearFamily()
{
    FamilyImpl::ClearFamily();
    std::fill(std::begin(mStats), std::end(mStats), short(0));
}

void PlayerFamilyImpl::DoStream(ReconBuffer* buffer, int version)
{
    FamilyImpl::DoStream(buffer, version);
    // The stats come after everything the base class streams, so they form the tail of a player's
    // record.
    buffer->Recon16(mStats, kStatCount);
}

// An index out of range reads as 0, which a caller cannot tell from a stored 0; GetStatRef and
// SetStatValue report it as false.
short PlayerFamilyImpl::GetStatValue(int index) const
{
    return index >= 0 && index < kStatCount ? mStats[index] : 0;
}

// The pointer goes into mStats, so it shows later changes and must not outlive the household. A
// bad index sets `out` to null, so the caller is not left with an old pointer.
bool PlayerFamilyImpl::GetStatRef(int index, const short** out)
{
    if (!out)
        return false;
    if (index < 0 || index >= kStatCount)
    {
        *out = nullptr;
        return false;
    }
    *out = &mStats[index];
    return true;
}

bool PlayerFamilyImpl::SetStatValue(int index, short value)
{
    if (index < 0 || index >= kStatCount)
        return false;
    mStats[index] = value;
    return true;
}

FamilyImpl* PlayerFamilyImpl::MakeScratch()
{
    return new PlayerFamilyImpl(this);
}

// mStoredWord is not part of the record, so the stats are all there is to take over beyond the
// base class.
void PlayerFamilyImpl::AdoptStreamed(FamilyImpl& from, int version)
{
    FamilyImpl::AdoptStreamed(from, version);
    if (auto* player = dynamic_cast<PlayerFamilyImpl*>(&from))
        std::copy(std::begin(player->mStats), std::end(player->mStats), std::begin(mStats));
}
