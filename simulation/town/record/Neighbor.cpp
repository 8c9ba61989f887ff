/*
 * Implements the town's lasting record of one person: its person data, managers, relationship
 * matrix, inventory and parents' descriptions. Much of the state sits in the person data array,
 * and setters for fields with side effects keep related entries in step or notify the neighbor
 * services. Construction sets identity and life stage; InitDefaultValues then fills in a new
 * person's defaults and creates the managers. The destructor undoes this through the same
 * services, which must therefore still be available when a neighbor goes away.
 */
#include "simulation/town/record/Neighbor.h"

#include "simulation/base/common/CommodityKind.h"
#include "simulation/objects/catalog/ObjSelector.h"
#include "simulation/town/household/Family.h"
#include "simulation/town/life/LifeSpan.h"
#include "simulation/town/neighborhood/ENeighborhoodCustomChar.h"
#include "simulation/town/record/ITavDescription.h"
#include "simulation/town/record/Interests.h"
#include "simulation/town/services/TownServices.h"

#include <cstring>
#include <new>

void FamilyRelationships::Reset()
{
    mPartnerGUID = 0;
    mMotherGUID = 0;
    mFatherGUID = 0;
    mChildren.clear();
    mSiblings.clear();
}

// Indexed by the old person data number; -1 marks one without a new place.
const signed char Neighbor::sOldNeighborPersondataIndexArray[kOldPersonDataCount] = {
    -1, -1, 1,  2,  3,  4,  5,  6,  -1, 8,  9,  10, 11, 12, 13, 14, 15, 16, 17, -1, 0,  -1, -1, -1, 34, -1, 43,
    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 18, 19, 20, 21, 22, 23, 24, 25,
    26, 27, 32, 49, 37, -1, 38, 40, -1, 35, -1, 39, -1, 41, 44, 36, 7,  -1, -1, -1, 42, -1, 28, 29, 30, 31,
};

// Hands out zeroed memory, but only to neighbors made with new; one on the stack or inside another
// object does not pass through here. The global operator throws on failure, so the block is not
// null when it is cleared.
void* Neighbor::operator new(std::size_t size)
{
    void* block = ::operator new(size);
    std::memset(block, 0, size);
    return block;
}

void Neighbor::operator delete(void* block)
{
    ::operator delete(block);
}

Neighbor::Neighbor() : mpRelMatrix(RelMatrix::CreateInstance())
{
    mInventory.SetOwningPerson(this);
    mInventory.SetMaxItems(kInventoryCapacity);
}

// The life stage comes from the first source that applies: the service role of the selector, its
// appearance record, or adult. Without a selector the person is an adult too, and neither GUID nor
// name is set here.
Neighbor::Neighbor(short id, ObjSelector* selector)
    : mLifetimeHappinessScore(0.0f), mID(id), mpSelector(selector), mpRelMatrix(RelMatrix::CreateInstance()),
      mRelationshipDataDirty(false)
{
    mInventory.SetOwningPerson(this);
    mInventory.SetMaxItems(kInventoryCapacity);
    if (selector)
    {
        mGUID = static_cast<int>(selector->GetGUID());
        // The short file name: the name past its last folder.
        const char* name = selector->mName.c_str();
        // "folder/sub/name" gives "name"; a name without a slash is taken whole.
        const char* slash = std::strrchr(name, '/');
        mName.append(slash ? slash + 1 : name);
        const TavNPC service = GetServiceNPC(selector);
        if (service)
        {
            // A stage the record cannot hold leaves the baby stage: neither
            // the appearance nor the adult default stands in.
            const int stage = service.GetLifeStage();
            if (stage >= kBaby && stage <= kTavBuddy)
                mPersonData[kTavTypeIndex] = static_cast<short>(stage);
        }
        else if (const ITavDescription* description = GetSelectorTavDescription(selector))
        {
            mPersonData[kTavTypeIndex] = static_cast<short>(description->GetTavType());
        }
        else
        {
            mPersonData[kTavTypeIndex] = kAdult;
        }
    }
    else
    {
        mPersonData[kTavTypeIndex] = kAdult;
    }
    mLifetimeHappinessScore = static_cast<float>(GetNeighborServices().GetStartingLifetimeHappiness());
}

InventoryItems* Neighbor::GetFamilyInventory() const
{
    return mpFamily ? mpFamily->GetFamilyInventory() : nullptr;
}

// The family and the selector are not deleted here, as the neighbor merely refers to them. The
// matrix, the managers and the parents' descriptions do end with it.
Neighbor::~Neighbor()
{
    mBabiesUnderCare.clear();
    delete mpRelMatrix;
    mpRelMatrix = nullptr;
    NeighborServices& services = GetNeighborServices();
    services.DeleteTavRelationships(this);
    // The commodity manager is created first but destroyed after the seven listed before it, so it
    // is still in place while they are torn down.
    static constexpr NeighborManager::Kind kDeleteOrder[] = {
        NeighborManager::kMood,        NeighborManager::kMoodlet,   NeighborManager::kWishes,
        NeighborManager::kOpportunity, NeighborManager::kSkill,     NeighborManager::kSocial,
        NeighborManager::kCareer,      NeighborManager::kCommodity, NeighborManager::kLifetimeReward,
    };
    for (NeighborManager::Kind kind : kDeleteOrder)
    {
        if (mpManagers[kind])
            services.DestroyManager(mpManagers[kind]);
        // Clearing the slot at once keeps later teardown steps from reaching a destroyed manager
        // through this neighbor.
        mpManagers[kind] = nullptr;
    }
    delete mpMotherDescription;
    delete mpFatherDescription;
}

void Neighbor::InitializeManagers()
{
    static constexpr NeighborManager::Kind kCreateOrder[] = {
        NeighborManager::kCommodity,   NeighborManager::kMood,   NeighborManager::kMoodlet,
        NeighborManager::kOpportunity, NeighborManager::kWishes, NeighborManager::kSkill,
        NeighborManager::kCareer,      NeighborManager::kSocial, NeighborManager::kLifetimeReward,
    };
    NeighborServices& services = GetNeighborServices();
    for (NeighborManager::Kind kind : kCreateOrder)
    {
        // Filling only empty slots makes a second call harmless: existing managers and their state
        // stay.
        if (!mpManagers[kind])
            mpManagers[kind] = services.CreateManager(kind, this);
    }
}

// Forgets the managers without destroying them, so something else must hold or have disposed of
// them; the destructor will then skip the empty slots.
void Neighbor::ClearManagers()
{
    for (NeighborManager*& manager : mpManagers)
        manager = nullptr;
}

void Neighbor::ResetInterests()
{
    Interests::SetInterests(mPersonData);
}

// Gives a person its starting values, overwriting what the touched entries held. IsMale is asked
// on the way, so whatever decides the sex must be in place before the call.
void Neighbor::InitDefaultValues()
{
    ResetInterests();
    for (int i = 8; i <= 17; ++i)
        mPersonData[i] = 0;
    mPersonData[kPaintingBoost] = 1;
    mPersonData[kPaintingBoost2] = 0;
    mPersonData[kFirstRomance] = 0;
    const bool female = !IsMale();
    mPersonData[kPrefersMales] = female ? 1 : 0;
    mPersonData[kPrefersFemales] = female ? 0 : 1;
    mPersonData[63] = 0;
    mPersonData[kInDetention] = 0;
    mPersonData[kHourlySalary] = 0;
    mPersonData[kCareerID] = kUnemployedCareerID;
    for (int i :
         {33, 34, 35, static_cast<int>(kPregnant), static_cast<int>(kMaternityLeave), static_cast<int>(kLabourStarted)})
        mPersonData[i] = 0;
    // The managers are created before the job and relationship services are handed this neighbor,
    // so they are there if needed.
    InitializeManagers();
    NeighborServices& services = GetNeighborServices();
    services.InitializeJobData(this, true, true, true);
    services.RemoveNeighborRelationships(this);
    SetNeedsWishesShuffle(true);
    SetJustCreated(true);
}

// Takes ownership of the description and deletes the one it replaces. Passing the pointer already
// held changes nothing, and null drops the current description.
void Neighbor::SetMotherDescription(ITavDescription* description)
{
    if (description != mpMotherDescription)
        delete mpMotherDescription;
    mpMotherDescription = description;
}

void Neighbor::SetFatherDescription(ITavDescription* description)
{
    if (description != mpFatherDescription)
        delete mpFatherDescription;
    mpFatherDescription = description;
}

// Writes one entry; an age also brings the life stage along and notifies the services, even if the
// stage stays the same. The index is used as given, so the caller must pass a valid one.
void Neighbor::SetNeighborPersonData(int index, short value)
{
    if (index == kAgeInDays)
    {
        const int ageType = GetAgeType(static_cast<unsigned int>(static_cast<int>(value)));
        SetTavType(GetTavTypeFromAgeType(ageType));
        GetNeighborServices().AgeTypeChanged(this, ageType);
        // This compares with the old age, so it has to come before the write below; storing the
        // same age again leaves the update time alone.
        if (value != mPersonData[kAgeInDays])
            mLastAgeUpdate = GameTime::Now();
    }
    mPersonData[index] = value;
}

int Neighbor::TranslasteToNewNeighborPersonDataIndex(int oldIndex, bool)
{
    // An index outside the table gets the same -1 as an entry without a new place, so callers need
    // one test for both.
    if (oldIndex < 0 || oldIndex >= kOldPersonDataCount)
        return -1;
    return sOldNeighborPersondataIndexArray[oldIndex];
}

bool Neighbor::isValidNeighborPersonDataField(int oldIndex)
{
    return TranslasteToNewNeighborPersonDataIndex(oldIndex, true) != -1;
}

// Goes through the services after the write, so flammability is worked out from the new stage.
// Writing the entry directly would skip that.
void Neighbor::SetTavType(int type)
{
    mPersonData[kTavTypeIndex] = static_cast<short>(type);
    GetNeighborServices().RefreshFlammability(this);
}

// Walks the stages in order, keeping a running start day. With first stages of 3 and 7 days, day 3
// is past 0 to 2, falls within 3 to 9 and gives 1 << 1. A stage of no days cannot match, as its
// start equals its end.
int Neighbor::GetAgeType(unsigned int days)
{
    // Asked several times a tick for each person: the stages' bounds are
    // summed in one walk of the setting's table rather than each from the
    // first stage.
    const int* lengths = LifeSpan::s_ageSpan[LifeSpan::GetSingleton().GetLifespan()];
    int start = 0;
    for (int stage = LifeSpan::kBaby; stage < LifeSpan::kElder; ++stage)
    {
        const int end = start + lengths[stage];
        if (days >= static_cast<unsigned int>(start) && days < static_cast<unsigned int>(end))
            return 1 << stage;
        start = end;
    }
    // Elder has no upper bound. A negative age also ends here, because it wraps to a huge unsigned
    // number.
    return kAgeElder;
}

int Neighbor::GetAgeType() const
{
    return GetAgeType(static_cast<unsigned int>(static_cast<int>(mPersonData[kAgeInDays])));
}

// The age flags are successive bits, so doubling one gives the next stage. Elder has no successor
// and falls to the default.
int Neighbor::GetNextAgeType(int ageType)
{
    switch (ageType)
    {
    case kAgeBaby:
    case kAgeChild:
    case kAgeTeen:
    case kAgeYoungAdult:
    case kAgeAdult:
        return ageType << 1;
    default:
        return kAgeNone;
    }
}

short Neighbor::GetStartingAge(int ageType)
{
    // kAgeNone is answered here, before the life span table is asked.
    if (ageType == kAgeNone)
        return -1;
    return static_cast<short>(LifeSpan::GetSingleton().GetStartingAge(ageType));
}

short Neighbor::GetEndingAge(int ageType)
{
    if (ageType == kAgeNone)
        return -1;
    return static_cast<short>(LifeSpan::GetSingleton().GetEndingAge(ageType));
}

int Neighbor::GetTavTypeFromAgeType(int ageType)
{
    const int stage = LifeSpan::StageOfAgeFlag(ageType);
    return stage < 0 ? kNoStage : stage;
}

// Turns a stage number into its flag, so stage 2 gives 4. A type above kElder has no age flag and
// gives -1.
int Neighbor::GetAgeTypeFromTavType(int tavType)
{
    return tavType >= kBaby && tavType <= kElder ? 1 << tavType : -1;
}

// Changes the given bits and keeps the others: clearing 4 in a value of 5 leaves 1.
void Neighbor::SetFlag(int flag, bool on)
{
    if (on)
        mPersonData[kStateFlags] = static_cast<short>(mPersonData[kStateFlags] | flag);
    else
        mPersonData[kStateFlags] = static_cast<short>(mPersonData[kStateFlags] & ~flag);
}

void Neighbor::SetIsGhost(bool on)
{
    SetFlag(kFlagGhost, on);
    // Becoming a ghost unlocks the feature, while ceasing to be one does not lock it again. The
    // false means an unregistered name is not added.
    if (on)
        GetNeighborServices().UnlockFeature(kGhostUnlock, false);
}

void Neighbor::SetIsSleeping(bool on)
{
    SetFlag(kFlagSleeping, on);
    // Fast forward follows the sleeping flag, so waking a person also switches it off.
    mPersonData[kFastForward] = on ? 1 : 0;
}

void Neighbor::SetServiceNPCType(short type)
{
    mPersonData[kServiceType] = type;
    GetNeighborServices().RefreshFlammability(this);
}

bool Neighbor::HasTrait(int kind) const
{
    // The trait's number; any other kind wraps to a large one.
    const unsigned int trait = static_cast<unsigned int>(kind) - Simulation::kFirstTrait;
    if (trait >= static_cast<unsigned int>(Simulation::kTraitCount))
        return false;
    NeighborServices& services = GetNeighborServices();
    // Traits are kept in one of two ways. Unless they are held as bits, the services are asked for
    // the commodity of that kind.
    if (!services.TraitsAreHeldBits())
        return services.HasCommodity(this, kind);
    const NeighborManager* commodities = GetCommodityManager();
    // The shift brings the trait's bit to the bottom: trait 3 in a mask of 8 gives 1. Without a
    // commodity manager the answer is false.
    return commodities && (commodities->GetHeldTraits() >> trait & 1) != 0;
}

void Neighbor::GetTraits(std::vector<int>& traits) const
{
    GetNeighborServices().GetTraits(this, traits);
}

// Replaces the person's traits instead of adding to them, so an empty list leaves none of the old
// ones. A kind the person already has is skipped.
void Neighbor::CopyTraitsFromTraitList(const std::vector<int>& traits)
{
    NeighborServices& services = GetNeighborServices();
    services.RemoveAllTraits(this);
    for (int kind : traits)
    {
        if (!services.HasCommodity(this, kind))
            services.AddCommodity(this, kind);
    }
}

bool Neighbor::IsCharacter() const
{
    return mpSelector && mpSelector->FromUserObject();
}

void Neighbor::UpdateWishes()
{
    // Wishes are refreshed for the selected person alone; for others the call does nothing.
    NeighborServices& services = GetNeighborServices();
    if (services.IsSelectedPerson(this))
        services.UpdateWishes(this);
}

// Refreshes both counts together, which is why a single dirty flag can serve the two getters.
void Neighbor::RecalculateRelationshipData()
{
    NeighborServices& services = GetNeighborServices();
    mFriendCount = services.CountRelationshipsOfType(this, 6, false);
    mType2Count = services.CountRelationshipsOfType(this, 2, false);
    mRelationshipDataDirty = false;
}

short Neighbor::GetFriendCount()
{
    // Counting waits until someone asks, so several relationship changes in a row cost one
    // recount. Code that changes relationships must set the flag, or the old count is returned.
    if (mRelationshipDataDirty)
        RecalculateRelationshipData();
    return mFriendCount;
}

short Neighbor::GetType2Count()
{
    if (mRelationshipDataDirty)
        RecalculateRelationshipData();
    return mType2Count;
}
