// What a person's commodities ask of the subsystems above them: careers,
// skills, traits, lifetime rewards, relationships, autonomy's sense of home
// and bed time, the person queries, the debug options, the icon groups and
// the household. The owners install their implementation when a game is set
// up; each default answers as a person with no career, rewards, household,
// relationships or special state would, so a record lives headless.
#pragma once

#include "simulation/base/common/CommodityKind.h"

class Neighbor;
class cXPerson;

namespace Simulation
{

// What the moodlet manager of a record answers; the record's moodlet
// manager implements it.
class MoodletQuery
{
public:
    virtual ~MoodletQuery();
    virtual bool HasElement(int moodlet) const = 0;
};

// The learning multipliers of a record's skill manager.
class SkillMultiplierHolder
{
public:
    virtual ~SkillMultiplierHolder();
    virtual void ChangeSkillMultiplier(int skill, float change) = 0;
    virtual float GetSkillMultiplier(int skill) const = 0;
};

class CommodityServices
{
public:
    virtual ~CommodityServices();

    // Careers.
    virtual bool IsAtWork(const Neighbor*) { return false; }
    // The start hour of the current job; -1 without a job.
    virtual int GetCurrentJobStartHour(const Neighbor*) { return -1; }

    // Lifetime rewards: the multiplier of a loss; 1 for a gain.
    virtual float GetRewardModifier(const Neighbor*, CommodityKind, float /*delta*/) { return 1.0f; }

    // Skills: the learning multiplier moves by `change`. The default asks
    // the record's skill manager.
    virtual void ChangeSkillMultiplier(Neighbor* owner, int skill, float change);
    virtual float GetSkillMultiplier(const Neighbor* owner, int skill);

    // Traits.
    virtual bool IsConflicting(CommodityKind, CommodityKind) { return false; }
    // The age flag from which a trait shows; the default shows every trait
    // from birth.
    virtual int GetAgeGroupVisible(CommodityKind) { return 1; }
    virtual int GetMaxTraits(int /*ageType*/) { return 5; }
    // A trait drawn from the trait table; the default draws any of the 53.
    virtual CommodityKind GetRandomTraitFromDictionary();
    // Everyone with a relationship to the owner forgets that it has the trait.
    virtual void ForgetTrait(Neighbor* owner, CommodityKind trait);

    // Autonomy.
    virtual bool NeedToReturnHome(const Neighbor*) { return false; }
    // Hours since the person should have gone to bed; negative when not.
    virtual int ShouldBeInBedSinceWhen(const Neighbor*) { return -1; }

    // The live person. The default reads the record's sleep flag.
    virtual bool IsSleeping(const Neighbor* owner);
    virtual bool IsHome(const Neighbor*) { return false; }
    virtual bool IsInVehicle(const Neighbor*) { return false; }
    virtual bool IsAutonomous(const Neighbor*) { return false; }
    // Whether the lot the person stands on is a buildable lot.
    virtual bool IsOnLogicalLot(const Neighbor*) { return true; }
    virtual bool IsKiteSurfing(const Neighbor*) { return false; }
    // 0 other, 1 sand, 2 wet sand, 3 water.
    // The default asks the record's live person.
    virtual int GetCurrentSurfaceType(const Neighbor* owner);
    virtual bool IsSelected(const Neighbor* owner);
    // The current lot's id; false when the person stands on none.
    virtual bool GetCurrentLotID(const Neighbor* owner, int& id);
    // Lifts a restricted visit.
    virtual void RestrictToLot(Neighbor* owner, int lot, int status);

    // The record's moodlets, through its moodlet manager.
    virtual bool HasMoodlet(const Neighbor* owner, int moodlet);

    // Pregnancy's faster decay of Hunger and Bladder.
    virtual bool ShouldDecayHungerAndBladderFasterForPregnancy(const Neighbor*) { return true; }

    // Debug options: a selected person's motives kept at 80 and up, and the
    // stress test's floor.
    virtual bool AlwaysGoodMotiveOnSelectedTav() { return false; }
    virtual int StressTestApp() { return 0; }
    // "stress_test_app_autonomy": autonomy runs the selected person too.
    virtual bool StressTestAppAutonomy() { return false; }
    // Live mode's intro camera holds autonomy back while it runs.
    virtual bool IsIntroCameraRunning() { return false; }

    // Icons of group 3 and balloon backgrounds, by the icon table.
    virtual int GetMotiveIconSprite(int icon);
    virtual int GetBalloonSprite(int balloonType);
    // No household, or one with an adult.
    virtual bool HouseholdAllowsBalloons(const Neighbor*) { return true; }
};

CommodityServices& GetCommodityServices();
// Null restores the defaults.
void SetCommodityServices(CommodityServices* services);

} // namespace Simulation
