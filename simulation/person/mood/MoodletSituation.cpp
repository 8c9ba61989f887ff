// The moodlets that no interaction gives: they follow how low or high the
// tav's motives are and where it is, and the manager sets them right at the
// start of every update.
#include "simulation/base/common/CommodityKind.h"
#include "simulation/base/common/KnownCast.h"
#include "simulation/base/tree/GameTime.h"
#include "simulation/base/tree/cSimulator.h"
#include "simulation/person/mood/MoodletManager.h"
#include "simulation/person/motives/CommodityManager.h"
#include "simulation/person/person/cXPerson.h"
#include "simulation/town/record/Neighbor.h"
#include "simulation/world/grid/LotsLayout.h"

namespace Simulation
{
namespace Moodlets
{

namespace
{

constexpr MoodletNames kNoAddition = kNoMoodlet;

// Person data of the live person: the water state (1 swimming, 2 standing
// in water) and whether it is undressed.
constexpr int kWaterStateEntry = 29;
constexpr int kUndressedEntry = 2;

constexpr int kTraitWaterLover = 0x11000018;
constexpr int kTraitNightOwl = 0x11000009;
constexpr int kTraitNatureLover = 0x1100001F;
constexpr int kTraitNatureHater = 0x11000016;
constexpr int kTraitNeedsWater = 0x11000020;

constexpr int kNightLotKind = 14;
constexpr short kNight = 2;

bool IsSwimming(const cXPerson* person)
{
    return person->GetPersonData(kWaterStateEntry) == 1;
}

bool IsInWater(const cXPerson* person)
{
    const short state = person->GetPersonData(kWaterStateEntry);
    return state == 1 || state == 2;
}

int RoomOf(const cXObject* person)
{
    return person->GetData(kFieldRoom) & 0xFF;
}

// Outside every room, and not away in a rabbit hole.
bool IsOutdoors(cXPerson* person)
{
    const Neighbor* record = person->GetNeighbor();
    return record && RoomOf(person) == 0 && record->GetNeighborPersonData(Neighbor::kRabbitHole) == 0;
}

} // namespace

void MoodletManager::UpdateWithCurrentMotives()
{
    const CommodityManager* commodities = GetCommodityManager(mpOwner);
    if (!commodities)
        return;
    const float hygiene = commodities->GetCommodity(kMotiveHygiene);
    const float bladder = commodities->GetCommodity(kMotiveBladder);
    const float energy = commodities->GetCommodity(kMotiveEnergy);
    const float fun = commodities->GetCommodity(kMotiveFun);
    const float hunger = commodities->GetCommodity(kMotiveHunger);
    const float social = commodities->GetCommodity(kMotiveSocial);
    const float motive7 = commodities->GetCommodity(kMotive7);

    // One row of a ladder. The row's other moodlets go first, so that a step
    // down the ladder is not refused by the one it replaces.
    // The names come as separate constants, not a list, so that each check
    // is a load at a fixed place: the rows run for every tav on every step.
    const auto row = [this](MoodletNames added, auto... removed) __attribute__((always_inline))
    {
        // A name with neither a moodlet nor a source held leaves nothing
        // for RemoveElement to do: every step of every ladder names a few,
        // and a tav holds few of them.
        const bool anyListed = !mSources.empty();
        const auto take = [&](MoodletNames name) __attribute__((always_inline))
        {
            if (MayHold(name) || (anyListed && mSources.contains(name)))
                RemoveElement(name);
        };
        (take(removed), ...);
        if (added != kNoAddition)
            AddElement(added, 0u);
    };

    if (hygiene <= -60)
        row(165, 169u, 85u);
    else if (hygiene <= -30)
        row(85, 169u, 165u);
    else if (hygiene <= 70)
        row(kNoAddition, 169u, 85u, 165u);
    else if (hygiene >= 90)
        row(169, 85u, 165u);

    if (bladder <= -90)
        row(146, 87u);
    else if (bladder <= -60)
        row(87, 146u);
    else
        row(kNoAddition, 87u, 146u);

    if (energy <= -90)
        row(57, 164u, 188u);
    else if (energy <= -70)
        row(188, 164u, 57u);
    else if (energy <= -50)
        row(164, 188u, 57u);
    else if (energy <= 0)
        row(kNoAddition, 203u, 164u, 188u, 57u);
    else if (energy >= 90)
        row(kNoAddition, 164u, 188u, 57u);

    if (fun >= 0)
        RemoveElement(139);
    if (fun <= -50)
        row(174, 173u, 3u, 41u);
    else if (fun <= -20)
        row(173, 174u, 3u, 41u);
    else if (fun <= 10)
        row(kNoAddition, 173u, 174u, 3u, 41u);
    else if (fun <= 50)
        row(3, 173u, 174u, 41u);
    else
        row(41, 173u, 174u, 3u);

    if (hunger <= -80)
        row(170, 93u, 195u);
    else if (hunger <= -60)
        row(195, 93u, 170u);
    else if (hunger <= -30)
        row(93, 195u, 170u);
    else
        row(kNoAddition, 93u, 195u, 170u);

    if (social <= -90)
        row(42, 112u);
    else if (social <= -60)
        row(112, 42u);
    else
        row(kNoAddition, 112u, 42u);

    if (motive7 <= -100)
        AddElement(64, 65u);
    else if (motive7 >= 25)
        RemoveElement(64);
}

void MoodletManager::UpdateWithCurrentTavContext()
{
    cXPerson* person = mpOwner ? KnownCast<cXPerson>(mpOwner->GetPerson()) : nullptr;
    if (!person)
        return;

    if (!mpOwner->IsPregnant())
        RemoveElement(142);

    // Too tired to keep afloat.
    if (IsSwimming(person) && (HasElement(57) || HasElement(64)))
    {
        if (!HasElement(49))
            AddElement(49, 145u);
    }
    else
        RemoveElement(49);

    if (IsInWater(person) && mpOwner->HasTrait(kTraitWaterLover))
        AddElement(94, 0u);

    // Undressed where others can see.
    AbstractLot* lot = person->GetCurrentLot();
    const bool onLot = lot && !lot->IsRoot();
    if (person->GetPersonData(kUndressedEntry) == 1 && !HasElement(52) && onLot)
    {
        const int room = RoomOf(person);
        bool seen = room == 0;
        for (const cXObject* other : lot->GetTavs())
            seen = seen || (other != person && RoomOf(other) == room);
        if (seen)
            AddElement(52, 16u);
    }

    // The trait is asked only where its answer changes what happens: taking
    // away a moodlet neither held nor listed does nothing.
    const cSimulator* simulator = GetSimulator();
    if (onLot && lot->GetLotKind() == kNightLotKind && simulator && simulator->GetTimeOfDay() == kNight)
    {
        if (!mpOwner->HasTrait(kTraitNightOwl))
            AddElement(37, 77u);
    }
    else if (HoldsOrLists(37) && !mpOwner->HasTrait(kTraitNightOwl))
        RemoveElement(37);

    const bool outdoors = IsOutdoors(person);
    // The clock stands still through the update: one reading serves all three.
    const GameTime now = GameTime::Now();
    UpdateDelayedPermanentMoodlet(kTraitNatureLover, 135, 17, mOutdoorsTime, kMinimumOutdoorDurationInSeconds, outdoors,
                                  now);
    UpdateDelayedPermanentMoodlet(kTraitNatureHater, 140, 17, mOutdoorsTime, kMinimumOutdoorDurationInSeconds, outdoors,
                                  now);
    UpdateDelayedPermanentMoodlet(kTraitNeedsWater, 118, 0, mDryTime, kMinimumMissingWaterDurationInSeconds,
                                  !IsInWater(person), now);
}

// The time counts how long the condition has held, whoever holds the trait:
// the two outdoors moodlets share one time, and a tav with only one of the
// two traits must not have it reset by the other's call.
void MoodletManager::UpdateDelayedPermanentMoodlet(unsigned int trait, MoodletNames name, Origin origin,
                                                   GameTime& since, unsigned int minimum, bool condition, GameTime now)
{
    // Without the condition, or before it has held long enough, the
    // moodlet can only go, and the trait is asked only when there is one to
    // take away.
    if (!condition)
    {
        since = now;
        RemoveElement(name);
        return;
    }
    const auto lacksTrait = [&] { return trait != 0 && !(mpOwner && mpOwner->HasTrait(static_cast<int>(trait))); };
    if (static_cast<unsigned int>(since.GetDeltaSeconds(now)) < minimum)
    {
        if (HoldsOrLists(name) && lacksTrait())
            RemoveElement(name);
        return;
    }
    if (lacksTrait())
        RemoveElement(name);
    else
        AddElement(name, origin);
}

} // namespace Moodlets
} // namespace Simulation
