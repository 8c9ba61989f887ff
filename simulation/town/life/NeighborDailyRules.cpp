// Small rules of the person record that the live person's tick, trees,
// socials and screens call: curfew, lots and visits, sight, drinking alone,
// lifetime happiness, counters, midnight traits and flammability.
#include "simulation/base/tree/SimRand.h"
#include "simulation/base/tree/cSimulator.h"
#include "simulation/objects/object/cXObject.h"
#include "simulation/town/record/Neighbor.h"
#include "simulation/town/record/Relationships.h"
#include "simulation/town/services/HouseholdServices.h"
#include "simulation/town/services/LifeServices.h"

#include <vector>

namespace
{
constexpr int kChildCurfewStart = 22;
constexpr int kTeenCurfewStart = 23;
constexpr int kCurfewEnd = 6;
constexpr int kCurfewCheckMinutes = 30;
constexpr int kCurfewCatchMinutes = 600;
constexpr int kMinutesInADay = GameTime::MinutesInAnHour * GameTime::HoursInADay;
constexpr int kCurfewNotification = 22;
// Stamps are packed as hour * 256 + minute, so this is 24:00, or 6144.
constexpr short kMidnightAsDayEnd = 24 * 256;
// Compared with a squared distance, so sight reaches 6 units without a square root.
constexpr float kSightSquared = 36.0f;
constexpr int kTraitLoner = 0x1100001D;
constexpr int kTraitSocial = 0x1100002B;
constexpr int kTraitFlirty = 0x1100000C;
constexpr int kFlirtyContext = 18;
constexpr int kFriendlyContext = 13;
constexpr int kStrangerState = 1;
constexpr float kHappinessProgression = 100000.0f;
constexpr int kMarriagesForProgression = 3;
constexpr int kKiteSurfMilesForProgression = 5000;
constexpr int kMidnightTraitA = 0x11000021;
constexpr int kMidnightTraitB = 0x11000031;

bool Chance(float p)
{
    // Dividing by kRandMax + 1 keeps the draw below 1, so a chance of 1 always succeeds and a
    // chance of 0 never does.
    return static_cast<float>(Rand()) / static_cast<float>(kRandMax + 1) < p;
}

float RandomLiking()
{
    // Gives a value from 25 to 40, both ends included.
    return 25.0f + 15.0f * static_cast<float>(Rand()) / static_cast<float>(kRandMax);
}

int CurrentHour()
{
    const cSimulator* simulator = GetSimulator();
    return simulator ? simulator->GetGlobal(cSimulator::kGlobalHour) : 0;
}

int CurrentMinute()
{
    const cSimulator* simulator = GetSimulator();
    return simulator ? simulator->GetGlobal(cSimulator::kGlobalMinute) : 0;
}

// Minutes from one hour*256+minute stamp to another, across midnight.
int MinutesBetween(int from, int to)
{
    int minutes = ((to >> 8) * GameTime::MinutesInAnHour + (to & 0xFF)) -
                  ((from >> 8) * GameTime::MinutesInAnHour + (from & 0xFF));
    // From 23:50 to 0:10 the difference is 10 - 1430 = -1420, and adding 1440 gives 20 minutes.
    // This holds only for stamps less than a day apart.
    if (minutes < 0)
        minutes += kMinutesInADay;
    return minutes;
}
} // namespace

// Zero here, together with a zero end, means that the person has no curfew.
int Neighbor::GetCurfewStartTime() const
{
    if (IsChild())
        return kChildCurfewStart;
    return IsTeen() ? kTeenCurfewStart : 0;
}

int Neighbor::GetCurfewEndTime() const
{
    return IsChild() || IsTeen() ? kCurfewEnd : 0;
}

bool Neighbor::IsTimeViolatingCurfew(int hour) const
{
    const int start = GetCurfewStartTime();
    const int end = GetCurfewEndTime();
    if (start == 0 && end == 0)
        return false;
    // The curfew runs past midnight, so either side of it counts: for a child 23 and 5 are inside,
    // while 6 is already outside. The plain range test below serves a curfew within one day.
    if (start >= end)
        return hour >= start || hour < end;
    return start <= hour && hour < end;
}

bool Neighbor::IsAboutToViolateCurfew() const
{
    int hour = CurrentHour();
    // Past the half hour the next hour is judged instead. At 21:31 a child counts as late already,
    // at 23:45 the hour wraps to 0, and at 5:31 the curfew counts as over.
    if (CurrentMinute() > 30)
        hour = (hour + 1) % GameTime::HoursInADay;
    return IsTimeViolatingCurfew(hour);
}

// Lot 0 asks about the lot where the person is now. Unlike IsAboutToViolateCurfew, this goes by
// the current hour alone, and a person without a home lot never violates it.
bool Neighbor::IsViolatingCurfew(int lot) const
{
    LifeServices& life = GetLifeServices();
    if (!mpPerson)
        return false;
    const int home = life.GetHomeLot(mpPerson);
    if (home == 0)
        return false;
    const int at = lot != 0 ? lot : life.GetCurrentLot(mpPerson);
    return at != home && IsTimeViolatingCurfew(CurrentHour());
}

// Called repeatedly while the person lives. The first call that finds it out late gives a warning
// and stores the time; later calls draw at intervals whether it is caught. Two stamps in the
// person data carry this state from call to call, with 0 meaning no open violation.
void Neighbor::ApplyCurfew()
{
    if (!mpPerson)
        return;
    if (!IsAboutToViolateCurfew())
    {
        mPersonData[kCurfewFirstBroken] = 0;
        mPersonData[kCurfewLastCheck] = 0;
        return;
    }
    LifeServices& life = GetLifeServices();
    const int home = life.GetHomeLot(mpPerson);
    // Being at home ends the call but leaves the stamps alone; they are cleared when the curfew
    // hours are over or the person is caught.
    if (life.GetCurrentLot(mpPerson) == home)
        return;
    short now = static_cast<short>(CurrentHour() * 256 + CurrentMinute());
    // 0 stands for no violation, so midnight is kept as the day's end; the
    // minutes between two times count the same either way.
    if (now == 0)
        now = kMidnightAsDayEnd;
    if (mPersonData[kCurfewFirstBroken] == 0)
    {
        mPersonData[kCurfewFirstBroken] = now;
        mPersonData[kCurfewLastCheck] = now;
        life.AddNotification(kCurfewNotification, IsChild() ? "CS1_Curfew_Message_Child_Description"
                                                            : "CS1_Curfew_Message_Teen_Description");
        return;
    }
    // At least 30 minutes must pass between draws, so the odds do not depend on how often this is
    // called.
    if (MinutesBetween(mPersonData[kCurfewLastCheck], now) < kCurfewCheckMinutes)
        return;
    const int sinceFirst = MinutesBetween(mPersonData[kCurfewFirstBroken], now);
    // The chance of being caught grows with the time since the warning: 30 of 600 after half an
    // hour, which is 5 percent, and 300 of 600 after five hours. Being let off only moves the last
    // check, so the count from the first stamp keeps running.
    if (Rand() % kCurfewCatchMinutes >= sinceFirst)
    {
        mPersonData[kCurfewLastCheck] = now;
        return;
    }
    EVec3 mailbox;
    // Without a mailbox position the person stays where it is, but the window still appears and
    // the violation is closed.
    if (life.GetMailBoxPosition(home, &mailbox))
        life.Teleport(mpPerson, mailbox);
    life.ShowTutorialWindow(IsChild() ? "CS1_Curfew_Message_Child_Busted" : "CS1_Curfew_Message_Teen_Busted",
                            LifeServices::kNoCallback);
    // With both stamps cleared, a later violation starts again with a warning.
    mPersonData[kCurfewFirstBroken] = 0;
    mPersonData[kCurfewLastCheck] = 0;
}

// The lot and status are kept in the record even without a live person; the live object is flagged
// only if there is one.
void Neighbor::RestrictToLot(int lot, int status)
{
    mPersonData[kRestrictedLot] = static_cast<short>(lot);
    mPersonData[kRestrictedLotStatus] = static_cast<short>(status);
    if (mpPerson)
        GetLifeServices().SetRestricted(mpPerson, true);
}

bool Neighbor::IsAVisitor() const
{
    const short status = mPersonData[kRestrictedLotStatus];
    // Only statuses 2 to 4 make a visitor; a person restricted to a lot with another status is not
    // one.
    return mPersonData[kRestrictedLot] != 0 && status >= 2 && status <= 4;
}

bool Neighbor::IsAVisitorToLot(int lot) const
{
    return IsAVisitor() && mPersonData[kRestrictedLot] == lot;
}

bool Neighbor::IsVisitingAtTargetHome(const Neighbor* host) const
{
    if (!host || !mpPerson || !host->GetPerson())
        return false;
    LifeServices& life = GetLifeServices();
    const int hostHome = life.GetHomeLot(host->GetPerson());
    // Being on the host's lot is not enough: the lot must not be the person's own home, and the
    // visit must have been recorded for it by the restriction fields.
    return hostHome != 0 && hostHome == life.GetCurrentLot(mpPerson) && hostHome != life.GetHomeLot(mpPerson) &&
           IsAVisitorToLot(hostHome);
}

bool Neighbor::IsInSameRoomWithAChild() const
{
    if (!mpPerson)
        return false;
    LifeServices& life = GetLifeServices();
    const int lot = life.GetCurrentLot(mpPerson);
    // Without a lot there is nobody to compare rooms with.
    if (lot == 0)
        return false;
    const int room = life.GetRoom(mpPerson);
    std::vector<cXObject*> persons;
    life.GetTavsOnLot(lot, persons);
    for (cXObject* person : persons)
    {
        if (!person || person == mpPerson)
            continue;
        const Neighbor* record = person->GetNeighbor();
        // Babies and children both count, as the test takes every type up to kChild. The room is
        // compared last, only for records that pass.
        if (record && record->GetTavType() <= kChild && life.GetRoom(person) == room)
            return true;
    }
    return false;
}

bool Neighbor::CanSeeObject(const cXObject* object) const
{
    if (!mpPerson || !object)
        return false;
    LifeServices& life = GetLifeServices();
    const int room = life.GetRoom(mpPerson);
    // In a numbered room the object must share both lot and room, since room numbers are compared
    // only within one lot. In room 0 distance alone decides.
    if (room != 0)
    {
        const int lot = life.GetCurrentLot(mpPerson);
        if (lot == 0 || object->GetData(kFieldLotID) != lot || life.GetRoom(object) != room)
            return false;
    }
    const EVec3 from = mpPerson->GetLocationVec();
    const EVec3 to = object->GetLocationVec();
    const float dx = to.x - from.x;
    const float dy = to.y - from.y;
    const float dz = to.z - from.z;
    return dx * dx + dy * dy + dz * dz <= kSightSquared;
}

bool Neighbor::CanSeeTav(const Neighbor* other) const
{
    return other && other->GetPerson() && CanSeeObject(other->GetPerson());
}

// Picks one other person in the same rabbit hole and changes their relationship. The result in
// kind is 0 for nothing to report, 1 for time with an acquaintance, 2 for a flirt and 3 for a
// friendly turn. The other's ID is written only when kind is not 0, so callers must check kind
// first.
void Neighbor::SocializeWhileDrinkingAlone(short* kind, short* otherId)
{
    *kind = 0;
    if (HasTrait(kTraitLoner))
        return;
    LifeServices& life = GetLifeServices();
    TownRelationships& store = GetTownRelationships();
    std::vector<Neighbor*> present;
    // A record without a live person searches from a zero position, with its stored rabbit hole.
    life.GetTavsInRabbitHole(mpPerson ? mpPerson->GetLocationVec() : EVec3{}, mPersonData[kRabbitHole], present);
    std::vector<Neighbor*> acquaintances;
    std::vector<Neighbor*> strangers;
    for (Neighbor* other : present)
    {
        if (!other || other == this || other->HasTrait(kTraitLoner))
            continue;
        const int state = store.GetState(this, other);
        // No relationship and the stranger state are treated alike.
        if (state != 0 && state != kStrangerState)
            acquaintances.push_back(other);
        else
            strangers.push_back(other);
    }
    auto idOf = [](const Neighbor* other) { return other->GetPerson() ? other->GetPerson()->GetID() : 0; };

    // Acquaintances come first: if there is at least one, strangers are not considered and no
    // chance is drawn.
    if (!acquaintances.empty())
    {
        Neighbor* other = acquaintances[static_cast<std::size_t>(Rand()) % acquaintances.size()];
        store.UpdateLiking(this, other, RandomLiking());
        *kind = 1;
        *otherId = idOf(other);
        return;
    }
    if (strangers.empty())
        return;
    // The chance to approach a stranger is 0.1, or 0.6 with one of the two traits. Both give 1.1,
    // which is cut to 1 below.
    float chance = 0.1f;
    if (HasTrait(kTraitSocial))
        chance += 0.5f;
    if (HasTrait(kTraitFlirty))
        chance += 0.5f;
    if (!Chance(chance > 1.0f ? 1.0f : chance))
        return;
    Neighbor* other = strangers[static_cast<std::size_t>(Rand()) % strangers.size()];
    // From here on the two know each other and the liking has moved, even if both draws below fail
    // and kind stays 0.
    store.MakeAcquaintances(this, other);
    store.UpdateLiking(this, other, RandomLiking());

    float spark = HasTrait(kTraitFlirty) ? 1.0f : 0.1f;
    // A partner on either side, or no possible attraction, brings the chance of a flirt to 0,
    // which leaves only the friendly draw.
    if (GetPartnerGUID() != 0 || other->GetPartnerGUID() != 0 || !CanHaveRomanceWith(other) ||
        !CheckAutonomousGenderPreference(other))
        spark = 0.0f;
    if (Chance(spark))
    {
        store.MoveTowardContext(this, other, kFlirtyContext);
        *kind = 2;
        *otherId = idOf(other);
    }
    else if (Chance(HasTrait(kTraitSocial) ? 1.0f : 0.15f))
    {
        store.MoveTowardContext(this, other, kFriendlyContext);
        *kind = 3;
        *otherId = idOf(other);
    }
}

void Neighbor::SetLifetimeHappinessScore(float score)
{
    LifeServices& life = GetLifeServices();
    // Compares with the old score, so the new one must not be stored before this. Only a rise for
    // the selected person shows the tutorials.
    if (score > mLifetimeHappinessScore && GetHouseholdServices().GetSelectedRecord() == this)
    {
        life.ShowTutorial(2, "Tutorial_LifetimeHappiness", false);
        if (score >= life.GetLifetimeRewardThreshold(this))
            life.ShowTutorial(26, "tutorial.lifetimerewardunlocked", false);
    }
    // Tests the new score alone, so each call at or above the mark reports again, even without a
    // rise.
    if (score >= kHappinessProgression && IsInPlayerHousehold())
        life.NotifyTownProgression(1);
    mLifetimeHappinessScore = score;
    life.NotifyLTHappinessScoreChanged();
}

void Neighbor::IncreaseNbTimeMarried()
{
    mPersonData[kTimesMarried] = static_cast<short>(mPersonData[kTimesMarried] + 1);
    // Equality lets the third marriage report and keeps later ones silent.
    if (IsInPlayerHousehold() && mPersonData[kTimesMarried] == kMarriagesForProgression)
        GetLifeServices().NotifyTownProgression(0);
}

void Neighbor::AddKiteSurfMilage(short miles)
{
    mPersonData[kKiteSurfMileage] = static_cast<short>(mPersonData[kKiteSurfMileage] + miles);
    // A step may jump past the mark, as 4990 + 20 does, so reaching it is tested with at least.
    // Further miles report again.
    if (mPersonData[kKiteSurfMileage] >= kKiteSurfMilesForProgression)
        GetLifeServices().NotifyTownProgression(2);
}

void Neighbor::UpdateTraitAtMidnight(int trait)
{
    // Each midnight a person with the trait has one chance in four of the moodlet; the caller
    // tries both traits in turn.
    if (!HasTrait(trait) || !Chance(0.25f))
        return;
    if (trait == kMidnightTraitA)
        GetLifeServices().AddMoodlet(this, 67, 96);
    else if (trait == kMidnightTraitB)
        GetLifeServices().AddMoodlet(this, 68, 154);
}

void Neighbor::ResetFlammability()
{
    if (!mpPerson)
        return;
    // Service persons, babies, children and pregnant persons cannot burn. The rule is worked out
    // afresh from the present state, so it must be called again when one of these changes.
    mpPerson->SetCanBurn(!(IsServiceNPC() || GetTavType() <= kChild || IsPregnant()));
    // Someone already on fire is put out as soon as the rule protects them.
    if (!mpPerson->CanBurn())
        mpPerson->SetIsBurning(false);
}
