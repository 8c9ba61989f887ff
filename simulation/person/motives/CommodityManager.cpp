/*
 * Keeps the values of a person's motives, skills and traits, lets them fall with time and picks
 * which low motive to show in a balloon. CommodityManager holds the Commodity objects in a map,
 * and SetSlot keeps a slot table and the trait bits in step with it. UpdateCommodities drives the
 * person that is live: each Commodity works out its fall from its tuning and the owner's state,
 * and UpdateValue applies the modifier, the floors and the limits. AutoSatisfyCommodities sets
 * values from time-of-day curves or at random instead, then restarts the update clock. DoStream
 * stores kinds with values and fills up missing traits after a load.
 */
#include "simulation/person/motives/CommodityManager.h"
#include "simulation/base/common/KnownCast.h"

#include "simulation/base/objectdata/SlotDescriptor.h"
#include "simulation/base/save/ReconBuffer.h"
#include "simulation/base/tree/SimRand.h"
#include "simulation/person/motives/CommodityTuning.h"
#include "simulation/person/person/cXPerson.h"
#include "simulation/person/services/CommodityServices.h"
#include "simulation/town/record/Neighbor.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace Simulation
{

namespace
{

constexpr CommodityKind kSocialHalfDecayTrait = TraitKind(0x1D);
constexpr CommodityKind kFunAtWorkTrait = TraitKind(0x34);
constexpr CommodityKind kSlowFunAtWorkTrait = TraitKind(0x08);
// Added when a trait comes and taken off when RemoveCommodity drops it, so the two cancel out.
constexpr float kSkillMultiplierStep = 0.25f;
// Divides the hours a whole fall takes: 12 hours become 8.
constexpr float kPregnancyDecaySpeed = 1.5f;
constexpr float kPregnancyFloor = -95.0f;
constexpr float kGoodMotiveFloor = 80.0f;
constexpr float kStressTestThreshold = -80.0f;
constexpr float kSlowDecayBelow = -75.0f;
constexpr float kNoEnergyDecayBelow = -90.0f;
constexpr int kWetSand = 2;

// Traits that speed the learning of skills.
struct TraitSkills
{
    CommodityKind trait;
    // A value of -1 marks an unused place, which ChangeTraitSkills skips.
    int skills[2];
};
constexpr TraitSkills kTraitSkills[] = {
    {TraitKind(0x00), {3, -1}}, {TraitKind(0x01), {8, 5}},  {TraitKind(0x02), {0, 11}},
    {TraitKind(0x04), {1, -1}}, {TraitKind(0x0D), {6, -1}}, {TraitKind(0x0E), {7, 10}},
    {TraitKind(0x15), {6, -1}}, {TraitKind(0x24), {2, -1}}, {TraitKind(0x33), {5, -1}},
};

// Each manager gets these in its constructor, whatever its owner; the other kinds are added when
// something calls for them.
constexpr CommodityKind kStandardMotives[] = {
    kMotiveBladder, kMotiveHunger, kMotiveEnergy, kMotiveHygiene, kMotiveSocial, kMotive15,
    kMotiveVisit,   kMotiveFun,    kMotiveMoods,  kMotiveWork,    kMotive7,      kMotiveRoom,
};

// Both ends can come up: a draw of 0 gives low and a draw of kRandMax gives high.
float RandomFloat(float low, float high)
{
    return low + (high - low) * static_cast<float>(Rand()) / static_cast<float>(kRandMax);
}

bool CoinFlip()
{
    return (Rand() & 1) != 0;
}

void ChangeTraitSkills(Neighbor* owner, CommodityKind trait, float change)
{
    for (const TraitSkills& row : kTraitSkills)
    {
        if (row.trait != trait)
            continue;
        for (int skill : row.skills)
        {
            if (skill >= 0)
                GetCommodityServices().ChangeSkillMultiplier(owner, skill, change);
        }
    }
}

bool OwnerHasTrait(const Neighbor* owner, CommodityKind trait)
{
    const CommodityManager* manager = GetCommodityManager(owner);
    return manager && manager->HasCommodity(trait);
}

// Without an owner the age counts as adult, so the trait choices below still have an age to
// compare with.
int OwnerAgeType(const Neighbor* owner)
{
    return owner ? owner->GetAgeType() : Neighbor::kAgeAdult;
}

} // namespace

// Factors on the hours a whole fall of Energy takes, chosen by how long the owner should have been
// in bed. Smaller means faster: entry 3 turns 10 hours into 4. The last entry serves 7 and
// everything above.
const float gkFastEnergyDecayModifier[8] = {0.6f, 0.5f, 0.45f, 0.4f, 0.45f, 0.5f, 0.6f, 0.7f};

// The moodlets are the ones MoodletManager::UpdateWithCurrentMotives gives for the lowest step of
// each motive: 170 comes at a Hunger of -80 or less, while the critical table's 195 covers the
// step above it, down from -60. The urgent rows must stay in front in both tables, because
// GetAMotiveInCriticalCondition skips other rows once an urgent one has matched.
const CommodityManager::MoodletMotivePair gkDesperateMoodletMotivePairs[CommodityManager::kPairCount] = {
    {170, kMotiveHunger, 0, 0, 1, true},   {146, kMotiveBladder, 6, 0, 1, true}, {57, kMotiveEnergy, 4, 0, 1, true},
    {165, kMotiveHygiene, 3, 0, 1, false}, {174, kMotiveFun, 1, 0, 1, false},    {42, kMotiveSocial, 10, 0, 1, false},
};
const CommodityManager::MoodletMotivePair gkCriticalMoodletMotivePairs[CommodityManager::kPairCount] = {
    {195, kMotiveHunger, 0, SpriteSlot::kPopIn, 0, true}, {87, kMotiveBladder, 6, SpriteSlot::kPopIn, 0, true},
    {188, kMotiveEnergy, 4, SpriteSlot::kPopIn, 0, true}, {85, kMotiveHygiene, 3, SpriteSlot::kPopIn, 0, false},
    {173, kMotiveFun, 1, SpriteSlot::kPopIn, 0, false},   {112, kMotiveSocial, 10, SpriteSlot::kPopIn, 0, false},
};

CommodityManager* GetCommodityManager(const Neighbor* owner)
{
    return owner ? ManagerCast<CommodityManager>(owner->GetCommodityManager()) : nullptr;
}

// ---------------------------------------------------------------- Commodity

Commodity::Commodity(CommodityKind kind, int tavType)
    : mKind(kind), mpTuningEntry(CommodityTuning::GetCommodityTuningEntry(kind, tavType)),
      mHourOffset(RandomFloat(-1.0f, 1.0f))
{
    // Work starts full and, as ShouldDecay refuses it, does not fall with time. Visit starts at
    // the bottom.
    if (kind == kMotiveWork)
        SetValue(kMaxValue);
    else if (kind == kMotiveVisit)
        SetValue(kMinValue);
}

void Commodity::SetValue(float value)
{
    // NaN must be caught before the clamp: its comparisons are all false, so std::clamp would hand
    // it through unchanged.
    if (std::isnan(value))
        value = kMinValue;
    mValue = std::clamp(value, kMinValue, kMaxValue);
}

// Moves from the base towards the target, with the way scaled by the reward modifier. From 20 with
// target 40 and modifier 0.5 the result is 30. With fromFull the way is measured from the maximum,
// so a modifier of 1 gives the target itself, whatever the old value was.
float Commodity::UpdateValue(float target, bool fromFull, const Neighbor* owner)
{
    CommodityServices& services = GetCommodityServices();
    const float base = fromFull ? kMaxValue : mValue;
    const float delta = target - base;
    float result = base + delta * services.GetRewardModifier(owner, mKind, delta);
    // The floors look at the value before the change.
    if (owner && services.AlwaysGoodMotiveOnSelectedTav() && services.IsSelected(owner) && base < kGoodMotiveFloor)
        result = kGoodMotiveFloor;
    // Since the value before the change is tested, a motive can drop from -79 to -82 and stay
    // there until the next change lifts it to 80.
    if (services.StressTestApp() == 1 && base < kStressTestThreshold)
        result = kGoodMotiveFloor;
    if (owner && owner->IsPregnant() && base < kPregnancyFloor)
        result = kPregnancyFloor;
    SetValue(result);
    return mValue;
}

// A row of reasons to stand still; a motive that meets none of them decays. The tests that need no
// live person come first, because without one the answer is yes and the rest is not asked.
bool Commodity::ShouldDecay(const Neighbor* owner) const
{
    if (!owner || mKind == kMotiveWork)
        return false;
    CommodityServices& services = GetCommodityServices();
    if (services.IsAtWork(owner) && (mKind == kMotiveSocial || mKind == kMotiveHygiene))
        return false;
    if (mKind == kMotiveHunger && services.HasMoodlet(owner, CommodityManager::kMoodletStuffed))
        return false;
    if (owner->IsSleeping() && mKind != kMotiveBladder && mKind != kMotiveHunger)
        return false;
    const cXObject* person = owner->GetPerson();
    if (!person)
        return true;
    if (services.IsInVehicle(owner) || (services.IsAutonomous(owner) && !services.IsOnLogicalLot(owner)))
        return false;
    if (mKind == kMotiveEnergy && mValue < kNoEnergyDecayBelow &&
        (services.IsKiteSurfing(owner) || services.GetCurrentSurfaceType(owner) == kWetSand))
        return false;
    if (const auto* live = PersonCast(person))
    {
        // While the person has an increment running for this motive, the motive does not decay, so
        // the two do not work against each other.
        for (const cXPerson::MotiveInc& increment : live->GetMotiveIncs())
        {
            if (static_cast<unsigned int>(increment.commodity) == mKind)
                return false;
        }
    }
    return true;
}

// Starts from the hours a fall through the whole range of 200 points takes and multiplies them by
// the owner's circumstances. A factor above 1 slows the fall, one below 1 speeds it up and a
// negative one makes the motive rise. With 20 hours for the whole fall, one hour costs 10 points
// before the later adjustments.
void Commodity::Update(float hours, const Neighbor* owner)
{
    if (!owner || !ShouldDecay(owner))
        return;
    CommodityServices& services = GetCommodityServices();
    float hoursForFall = mpTuningEntry ? mpTuningEntry->mDecayTime : kDefaultDecayHours;
    const bool atWork = services.IsAtWork(owner);
    if (services.IsSleeping(owner))
        hoursForFall *= 2.0f;
    else
    {
        if (mKind == kMotiveVisit)
        {
            // Having to go home halves the time, so Visit falls twice as fast; being at home turns
            // the fall into a rise of the same speed.
            if (services.NeedToReturnHome(owner))
                hoursForFall *= 0.5f;
            else if (services.IsHome(owner))
                hoursForFall *= -1.0f;
        }
        else if (mKind == kMotiveSocial)
        {
            if (OwnerHasTrait(owner, kSocialHalfDecayTrait))
                hoursForFall *= 2.0f;
        }
        else if (mKind == kMotiveEnergy && services.IsHome(owner))
        {
            const int since = services.ShouldBeInBedSinceWhen(owner);
            // A negative answer leaves the rate as it is and must not reach the table as an index.
            // An answer of 10 uses entry 7.
            if (since >= 0)
                hoursForFall *= gkFastEnergyDecayModifier[std::min(since, 7)];
        }
        if (atWork && mKind == kMotiveFun)
        {
            if (OwnerHasTrait(owner, kFunAtWorkTrait))
                hoursForFall *= -1.0f;
            else if (OwnerHasTrait(owner, kSlowFunAtWorkTrait))
                hoursForFall *= 1.4f;
            else
                hoursForFall *= 1.2f;
        }
    }
    // Pregnancy makes Hunger and Bladder fall faster: fewer hours for the
    // whole fall.
    if (owner->IsPregnant() && services.ShouldDecayHungerAndBladderFasterForPregnancy(owner) &&
        (mKind == kMotiveHunger || mKind == kMotiveBladder))
        hoursForFall /= kPregnancyDecaySpeed;
    // A time of zero means no decay here, and it must not reach the division.
    if (hoursForFall == 0.0f)
        return;
    float share = hours / hoursForFall;
    // One step moves at most the whole range, however long the gap was. NaN would pass through the
    // clamp, so it is replaced first, by -1, a full rise.
    share = std::isnan(share) ? -1.0f : std::clamp(share, -1.0f, 1.0f);
    float fall = 200.0f * share;
    if (mKind == kMotiveHunger || mKind == kMotiveEnergy)
    {
        // The slowdown applies to a fall and not to a rise, and it takes the place of the one at
        // work. A fall of 6 becomes 2 below -75; above that, at work, it becomes 3.
        if (mValue < kSlowDecayBelow && fall > 0.0f)
            fall *= 0.3333333f;
        else if (atWork)
            fall *= 0.5f;
    }
    UpdateValue(mValue - fall, false, owner);
}

bool Commodity::ShouldAutoSatisfy(const Neighbor* owner) const
{
    return owner && mKind != kMotiveWork;
}

// Sets the motive to what the tuning curve gives for the hour of day, so it does not depend on the
// old value. The motive's own offset, up to an hour either way, keeps the motives from all reading
// the curve at the same hour.
void Commodity::AutoSatisfy(Neighbor* owner)
{
    if (!owner || !mpTuningEntry || !ShouldAutoSatisfy(owner))
        return;
    const int startHour = GetCommodityServices().GetCurrentJobStartHour(owner);
    // Shifts the day so that work begins at hour 8 of the curve. With a start at 22 the shift is
    // -14: at 3 o'clock, five hours into work, the hour is -11, which wraps to 13. A negative
    // start hour means no shift.
    const float shift = startHour >= 0 ? static_cast<float>(8 - startHour) : 0.0f;
    float hour =
        std::fmod(shift + (mHourOffset + GameTime::Now().GetTimeInHours()), static_cast<float>(GameTime::HoursInADay));
    // std::fmod keeps the sign of its first argument, so a negative hour has to be brought back
    // into the day.
    if (hour < 0.0f)
        hour += static_cast<float>(GameTime::HoursInADay);
    UpdateValue(mpTuningEntry->mTimeOfDayCurve.GetYFromX(hour), true, owner);
}

// --------------------------------------------------------- CommodityManager

CommodityManager::CommodityManager(Neighbor* owner) : NeighborManager(kCommodity, &kExactClass), mpOwner(owner)
{
    // AddCommodity reads mpOwner for the tuning and the traits, so the owner must already be set,
    // as the initializer list does.
    for (CommodityKind kind : kStandardMotives)
        AddCommodity(kind);
    if (owner && owner->GetTavType() == Neighbor::kBaby)
    {
        for (unsigned int kind = kFirstBabyMotive; kind <= kLastBabyMotive; ++kind)
            AddCommodity(static_cast<CommodityKind>(kind));
    }
}

CommodityManager::~CommodityManager() = default;

// Asks for the skill event once for each skill, with the skill as the sub id that ProcessEvent
// gets back. It runs at each update, and the flag keeps the events from being registered twice.
void CommodityManager::InitialSetup()
{
    if (mRegistered)
        return;
    // Without a bus yet, the next update tries again.
    Events::EventManager* events = Events::GetEventManager();
    if (!events)
        return;
    for (unsigned int skill = 0; skill < static_cast<unsigned int>(kSkillCount); ++skill)
        events->AddEvent(this, kSkillEvent, skill);
    mRegistered = true;
}

// Returns false and changes nothing when the kind is held already, or is a trait that conflicts or
// is unavailable. The skill multipliers are raised after these tests, so a refused trait leaves no
// trace in them.
bool CommodityManager::AddCommodity(CommodityKind kind)
{
    if (HasCommodity(kind))
        return false;
    if (IsTrait(kind))
    {
        if (IsConflictingTrait(kind) || IsTraitUnavailable(kind))
            return false;
        ChangeTraitSkills(mpOwner, kind, kSkillMultiplierStep);
    }
    const auto added = mCommodities.emplace(kind, Commodity(kind, mpOwner ? mpOwner->GetTavType() : Neighbor::kAdult));
    // The slot keeps the address of the element inside the map, so it is valid as long as that
    // element stays there.
    SetSlot(kind, &added.first->second);
    return true;
}

bool CommodityManager::RemoveCommodity(CommodityKind kind)
{
    auto found = mCommodities.find(kind);
    if (found == mCommodities.end())
        return false;
    if (IsTrait(kind))
        ChangeTraitSkills(mpOwner, kind, -kSkillMultiplierStep);
    mCommodities.erase(found);
    // Clears the slot and the trait bit; otherwise a lookup would follow a pointer to the erased
    // element.
    SetSlot(kind, nullptr);
    return true;
}

const Commodity* CommodityManager::FindUnslotted(CommodityKind kind) const
{
    auto found = mCommodities.find(kind);
    return found != mCommodities.end() ? &found->second : nullptr;
}

// Has to run whenever an element enters or leaves the map, since lookups use the slots and
// GetTraits uses the bits. Kinds without a slot give a negative index and are found by searching
// the map.
void CommodityManager::SetSlot(CommodityKind kind, Commodity* commodity)
{
    if (const int slot = SlotOf(kind); slot >= 0)
        mSlots[static_cast<std::size_t>(slot)] = commodity;
    static_assert(kTraitCount <= 64, "a trait's bit must fit the held traits' word");
    if (IsTrait(kind))
        SetTraitHeld(kind - kFirstTrait, commodity != nullptr);
}

// A kind that is not held gives 0, the same as one held at 0; HasCommodity tells them apart.
float CommodityManager::operator[](CommodityKind kind) const
{
    const Commodity* commodity = FindCommodity(kind);
    return commodity ? commodity->GetValue() : 0.0f;
}

// The result is null when the kind is not held. A write through the pointer does not pass
// SetValue, so the caller has to keep to the limits, and the pointer ends with the commodity.
float* CommodityManager::GetCommodityRef(CommodityKind kind)
{
    if (kind == kNoCommodity)
        return &mSeparateValue;
    Commodity* commodity = FindHeld(kind);
    return commodity ? commodity->GetValueRef() : nullptr;
}

void CommodityManager::SetCommodity(CommodityKind kind, float value)
{
    if (kind == kNoCommodity)
    {
        mSeparateValue = 100.0f;
        return;
    }
    // Sets the value without the modifier and the floors that UpdateCommodity applies. A kind that
    // is not held is ignored, so DoStream adds it first.
    if (Commodity* commodity = FindHeld(kind))
        commodity->SetValue(value);
}

void CommodityManager::UpdateCommodity(CommodityKind kind, float value, bool fromFull)
{
    if (kind == kNoCommodity)
    {
        mSeparateValue = 100.0f;
        return;
    }
    if (Commodity* commodity = FindHeld(kind))
        commodity->UpdateValue(value, fromFull, mpOwner);
}

int CommodityManager::GetTraitCount() const
{
    return static_cast<int>(std::count_if(mCommodities.begin(), mCommodities.end(),
                                          [](const auto& entry) { return IsTrait(entry.first); }));
}

// Replaces what the vector held. Each round takes the lowest set bit and clears it with held - 1:
// the bits 1010 give the second trait, then the fourth.
void CommodityManager::GetTraits(std::vector<CommodityKind>& traits) const
{
    traits.clear();
    // The held bits in rising order are the held traits in the map's order.
    for (std::uint64_t held = GetHeldTraits(); held != 0; held &= held - 1)
        traits.push_back(static_cast<CommodityKind>(kFirstTrait + static_cast<unsigned int>(std::countr_zero(held))));
}

void CommodityManager::RemoveAllTraits()
{
    for (auto it = mCommodities.begin(); it != mCommodities.end();)
    {
        if (!IsTrait(it->first))
        {
            ++it;
            continue;
        }
        // The key belongs to the element, so the slot is cleared before the erase; the erase
        // returns the next place to go on from.
        SetSlot(it->first, nullptr);
        it = mCommodities.erase(it);
    }
}

CommodityKind CommodityManager::GetRandomTrait() const
{
    std::vector<CommodityKind> traits;
    GetTraits(traits);
    // An empty list would make the remainder below a division by zero.
    if (traits.empty())
        return kNoCommodity;
    return traits[static_cast<std::size_t>(Rand()) % traits.size()];
}

bool CommodityManager::IsConflictingTrait(CommodityKind kind) const
{
    CommodityServices& services = GetCommodityServices();
    for (const auto& entry : mCommodities)
    {
        if (IsTrait(entry.first) && services.IsConflicting(entry.first, kind))
            return true;
    }
    return false;
}

// Drops up to n random traits and draws up to n new ones. The candidates are gathered before
// anything is dropped, so a trait that was just removed cannot come back in the same call.
void CommodityManager::RandomizeExistingTraits(unsigned int n)
{
    CommodityServices& services = GetCommodityServices();
    const int ageType = OwnerAgeType(mpOwner);
    std::vector<CommodityKind> candidates;
    candidates.reserve(kTraitCount);
    for (CommodityKind kind = kFirstTrait; kind != kFirstSkill; ++kind)
    {
        if (!HasCommodity(kind) && services.GetAgeGroupVisible(kind) <= ageType && !IsTraitUnavailable(kind))
            candidates.push_back(kind);
    }
    std::vector<CommodityKind> held;
    GetTraits(held);
    for (unsigned int i = 0; i < n && !held.empty(); ++i)
    {
        const std::size_t pick = static_cast<unsigned int>(Rand()) % held.size();
        const CommodityKind trait = held[pick];
        RemoveCommodity(trait);
        services.ForgetTrait(mpOwner, trait);
        held.erase(held.begin() + static_cast<std::ptrdiff_t>(pick));
    }
    // A draw refused for a conflict does not count, but it leaves the candidates like any other.
    // So the loop ends, with fewer than n added if the candidates run out.
    for (unsigned int added = 0; added < n && !candidates.empty();)
    {
        const std::size_t pick = static_cast<std::size_t>(Rand() % static_cast<int>(candidates.size()));
        if (AddCommodity(candidates[pick]))
            ++added;
        candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(pick));
    }
}

void CommodityManager::UpdateCommodities(int now)
{
    InitialSetup();
    // Zero means that no time has been taken yet: this call just starts the clock and nothing
    // decays.
    if (mLastUpdate == 0)
    {
        mLastUpdate = now;
        return;
    }
    // Each game hour counts as two: 1800 seconds give 1.0. The clock moves on before the owner is
    // tested, so time without a live person is not charged later.
    const float hours = 2.0f * static_cast<float>(now - mLastUpdate) / static_cast<float>(GameTime::SecondsInAnHour);
    mLastUpdate = now;
    if (!mpOwner || !mpOwner->GetPerson())
        return;
    CommodityServices& services = GetCommodityServices();
    bool removeInvitation = false;
    for (auto& [kind, commodity] : mCommodities)
    {
        if (kind == kMotiveInvitation)
        {
            int lot = 0;
            if (!services.GetCurrentLotID(mpOwner, lot))
                return;
            // The removal waits until the loop is over, because erasing the element the loop
            // stands on would break the iteration.
            if (lot == mpOwner->GetRestrictedLotID())
                removeInvitation = true;
            continue;
        }
        const short status = mpOwner->GetRestrictedLotStatus();
        // The exact comparison works because SetValue clamps to this very value. At the bottom,
        // with such a status and away from home, the restriction is changed instead of letting
        // Visit decay.
        if (kind == kMotiveVisit && commodity.GetValue() == Commodity::kMinValue && (status == 3 || status == 4) &&
            !services.IsHome(mpOwner))
        {
            services.RestrictToLot(mpOwner, 0, 0);
            continue;
        }
        commodity.Update(hours, mpOwner);
    }
    if (removeInvitation)
        RemoveCommodity(kMotiveInvitation);

    SpriteSlot* slot = mpOwner->GetPerson()->GetSpriteSlot();
    if (!slot || slot->IsActive())
        return;
    // Desperate motives come first, and an urgent one is shown at once. Any other pair is just
    // remembered for ShowCurrentCriticalMotiveThoughtBalloon. A busy slot returned above, so the
    // remembered pair stays as it was.
    const MoodletMotivePair* pair = GetAMotiveInCriticalCondition(gkDesperateMoodletMotivePairs, kPairCount);
    if (pair && pair->urgent)
    {
        mpCurrentCriticalPair = pair;
        ShowCurrentCriticalMotiveThoughtBalloon();
        return;
    }
    if (pair)
    {
        // Half of the time a critical motive takes the place of the desperate one; if none
        // matches, the desperate one stays.
        if (CoinFlip())
        {
            if (const MoodletMotivePair* critical =
                    GetAMotiveInCriticalCondition(gkCriticalMoodletMotivePairs, kPairCount))
                pair = critical;
        }
    }
    else
        pair = GetAMotiveInCriticalCondition(gkCriticalMoodletMotivePairs, kPairCount);
    mpCurrentCriticalPair = pair;
}

// Picks at random among the rows whose moodlet the owner has. Rows that are not urgent count for
// the selected person alone, and just while no urgent row has matched: with both Hunger and Fun
// desperate, Hunger is the answer.
const CommodityManager::MoodletMotivePair*
CommodityManager::GetAMotiveInCriticalCondition(const MoodletMotivePair* pairs, int count) const
{
    CommodityServices& services = GetCommodityServices();
    const MoodletMotivePair* matches[kPairCount] = {};
    int matched = 0;
    bool urgentMatched = false;
    for (int i = 0; i < count && matched < kPairCount; ++i)
    {
        const MoodletMotivePair& row = pairs[i];
        if (!row.urgent && (urgentMatched || !services.IsSelected(mpOwner)))
            continue;
        if (!services.HasMoodlet(mpOwner, row.moodlet))
            continue;
        matches[matched++] = &row;
        urgentMatched = urgentMatched || row.urgent;
    }
    if (matched == 0)
        return nullptr;
    return matches[Rand() % matched];
}

// Without moodletRequired this is a plain lookup of the motive's row; null means the table has
// none, or the required moodlet is missing.
const CommodityManager::MoodletMotivePair*
CommodityManager::GetSpecificMotiveInCriticalCondition(const MoodletMotivePair* pairs, int count, CommodityKind kind,
                                                       bool moodletRequired) const
{
    for (int i = 0; i < count; ++i)
    {
        if (pairs[i].motive != kind)
            continue;
        if (moodletRequired && !GetCommodityServices().HasMoodlet(mpOwner, pairs[i].moodlet))
            continue;
        return &pairs[i];
    }
    return nullptr;
}

bool CommodityManager::IsMotiveInDesperateCondition(CommodityKind kind) const
{
    return GetSpecificMotiveInCriticalCondition(gkDesperateMoodletMotivePairs, kPairCount, kind, true) != nullptr;
}

bool CommodityManager::IsMotiveInCriticalCondition(CommodityKind kind) const
{
    // The desperate table is asked as well because the worse moodlet replaces the milder one: at a
    // Hunger of -85 the owner has 170 and no longer 195.
    return GetSpecificMotiveInCriticalCondition(gkCriticalMoodletMotivePairs, kPairCount, kind, true) ||
           IsMotiveInDesperateCondition(kind);
}

void CommodityManager::ShowMotiveThoughtBalloon(CommodityKind kind, bool desperate, bool setCurrent)
{
    const MoodletMotivePair* table = desperate ? gkDesperateMoodletMotivePairs : gkCriticalMoodletMotivePairs;
    // The moodlet is not required here, so the balloon can be shown for a motive that is not low.
    // A kind without a row gives null, which the other overload ignores.
    ShowMotiveThoughtBalloon(GetSpecificMotiveInCriticalCondition(table, kPairCount, kind, false), setCurrent);
}

void CommodityManager::ShowMotiveThoughtBalloon(const MoodletMotivePair* pair, bool setCurrent)
{
    if (!pair || !mpOwner || !mpOwner->GetPerson())
        return;
    SpriteSlot* slot = mpOwner->GetPerson()->GetSpriteSlot(0);
    if (!slot)
        return;
    CommodityServices& services = GetCommodityServices();
    slot->Reset();
    slot->SetFadedValue(-1);
    slot->SetStyle(pair->slotFlags);
    slot->SetPopSize(1.2f);
    slot->SetSprite(services.GetMotiveIconSprite(pair->icon), 1, false);
    slot->SetBalloonBackground(services.GetBalloonSprite(pair->balloonType), 0);
    slot->SetShowOverInactivePeople(false);
    slot->ActivateForTicks(kBalloonTicks);
    // A pair that is not urgent is remembered for the selected person alone, the same rule by
    // which GetAMotiveInCriticalCondition chooses.
    if (setCurrent && (pair->urgent || services.IsSelected(mpOwner)))
        mpCurrentCriticalPair = pair;
}

void CommodityManager::ShowCurrentCriticalMotiveThoughtBalloon()
{
    if (mpCurrentCriticalPair && GetCommodityServices().HouseholdAllowsBalloons(mpOwner))
        ShowMotiveThoughtBalloon(mpCurrentCriticalPair, false);
}

void CommodityManager::AutoSatisfyCommodities()
{
    if (!(GameTime::Now() > mNextAutoSatisfy))
        return;
    SetNextAutoSatisfyUpdate();
    for (auto& [kind, commodity] : mCommodities)
    {
        // These two are drawn at random and not read from a curve: this one from -100 to 100,
        // Social from 0 to 100. Each is a target measured from full, so the reward modifier still
        // applies.
        if (kind == kMotive15)
            commodity.UpdateValue(static_cast<float>(-100 + Rand() % 201), true, mpOwner);
        else if (kind == kMotiveSocial)
            commodity.UpdateValue(static_cast<float>(Rand() % 101), true, mpOwner);
        else
            commodity.AutoSatisfy(mpOwner);
    }
}

void CommodityManager::SetNextAutoSatisfyUpdate()
{
    // Keeps the low six bits, 0 to 63, so the wait is 5 to 68 minutes.
    const int minutes = (Rand() & 63) + 5;
    mNextAutoSatisfy = GameTime::Now() + minutes * GameTime::SecondsInAMinute;
    // The next update starts its clock afresh instead of decaying the gap.
    mLastUpdate = 0;
}

int CommodityManager::ProcessEvent(Events::EventID id, unsigned int subId, const Events::EventNotifyParams& params)
{
    // Events about other objects are passed over, so a skill is added just for the person this
    // manager belongs to, the first time its event arrives.
    if (id != kSkillEvent || !params.object || !mpOwner || params.object != mpOwner->GetPerson())
        return 1;
    const CommodityKind skill = SkillKind(static_cast<int>(subId));
    if (IsSkill(skill) && !HasCommodity(skill))
        AddCommodity(skill);
    return 1;
}

void CommodityManager::DoStream(ReconBuffer* stream, int version)
{
    if (!stream || version < kFirstStreamVersion)
        return;
    static constexpr int kPairBytes = 8;
    if (!stream->IsReading())
    {
        int count = GetCount();
        stream->ReconInt(&count);
        for (auto& [kind, commodity] : mCommodities)
        {
            int id = static_cast<int>(kind);
            float value = commodity.GetValue();
            unsigned int bits = 0;
            // The float travels as its 32 bits, copied byte by byte, so it comes back exactly as
            // it was.
            std::memcpy(&bits, &value, sizeof bits);
            stream->ReconInt(&id);
            stream->Recon32(&bits);
        }
        return;
    }

    int count = 0;
    stream->ReconInt(&count);
    // A count the rest of the record cannot hold is refused before any pair.
    if (stream->Failed() || !stream->CheckCount(count, kPairBytes))
        return;
    std::vector<std::pair<int, unsigned int>> pairs(static_cast<std::size_t>(count));
    for (auto& [id, bits] : pairs)
    {
        stream->ReconInt(&id);
        stream->Recon32(&bits);
    }
    // All pairs are read before the first is applied, so a record that breaks off leaves the
    // manager unchanged.
    if (stream->Failed())
        return;
    for (const auto& [id, bits] : pairs)
    {
        const auto kind = static_cast<CommodityKind>(id);
        if (!IsValidCommodity(kind) || IsTraitUnavailable(kind))
            continue;
        float value = 0.0f;
        std::memcpy(&value, &bits, sizeof value);
        // AddCommodity can refuse a trait that conflicts with one already held; SetCommodity then
        // finds nothing to set and the pair is dropped. Kinds held now but not in the record are
        // kept, and SetValue brings each loaded value within the limits.
        if (!HasCommodity(kind))
            AddCommodity(kind);
        SetCommodity(kind, value);
    }
    AddMissingTraits();
}

void CommodityManager::AddMissingTraits()
{
    CommodityServices& services = GetCommodityServices();
    const int ageType = OwnerAgeType(mpOwner);
    // With as many traits as the age allows, or more, this is zero or negative: the loop does not
    // run and no trait is taken away.
    int missing = services.GetMaxTraits(ageType) - GetTraitCount();
    // Each refused draw counts, so a person to whom no trait can be added
    // does not hold the load up for ever.
    for (int refused = 0; missing > 0 && refused < kMaxTraitDraws;)
    {
        const CommodityKind trait = services.GetRandomTraitFromDictionary();
        if (services.GetAgeGroupVisible(trait) <= ageType && AddCommodity(trait))
            --missing;
        else
            ++refused;
    }
}

} // namespace Simulation
