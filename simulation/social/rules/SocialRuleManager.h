// The rules that decide how a social is received. A rule's left-hand side
// (conditions on the two people, their relationship and the action, a
// priority and an outcome commodity) is matched against the pair; its
// right-hand side, found by the action and the outcome, lists the effects.
// The manager indexes both tables once per game: left-hand rows by action
// (0 for the generic rules of a commodity) and commodity, in descending
// priority; right-hand rows by action and outcome.
#pragma once

#include "simulation/social/rules/SocialRuleRows.h"
#include "simulation/social/vocabulary/SocialNames.h"

#include <map>
#include <memory>
#include <vector>

class EQTableSet;
class Neighbor;

namespace Simulation::Socializing
{

class ActiveTopic;
class RelationshipManager;
class SocialManagerData;

namespace MaybeBool
{
enum Value : int
{
    kNo = -1,
    kDontCare = 0,
    kYes = 1,
};
} // namespace MaybeBool

// !b for kNo, b for any other value.
bool Test(MaybeBool::Value v, bool b);

// What the rules ask of the per-person social state (the specific tests,
// the chance budgets, the effectiveness masks) and of the lifetime
// rewards. The defaults answer as for a person that has done nothing: every
// specific test passes, an action's chances are its row's full budget, the
// effectiveness masks are those the person's traits and moodlets give, no
// reward is held (until the rewards come), and the mood is the mood
// manager's.
class SocialRuleHooks
{
public:
    virtual ~SocialRuleHooks();
    virtual bool SpecificActionTest(const char* name, Neighbor* actor, Neighbor* target,
                                    const std::shared_ptr<ActiveTopic>& topic);
    virtual int GetNumChancesLeft(Neighbor* actor, Action::Names action);
    virtual bool HasIncreasedEffectiveness(Neighbor* tav, unsigned short bits);
    virtual bool HasDecreasedEffectiveness(Neighbor* tav, unsigned short bits);
    virtual bool HasLifetimeReward(Neighbor* tav, int reward);
    // The mood manager's value; 0 without one.
    virtual int GetMoodValue(Neighbor* tav);
};

class SocialRule
{
public:
    SocialRule() = default;
    // The right-hand row is looked up; not accepted.
    SocialRule(Action::Names action, const SocialLHSDataRow& lhs);

    bool IsValid() const { return mLHS.IsValid(); }
    const SocialLHSDataRow& GetLHS() const { return mLHS; }
    // An invalid row (every field reads 0 or null) when the rule has none.
    const SocialRHSDataRow& GetRHS() const { return mRHS; }
    bool IsAccepted() const { return mAccepted; }
    void SetAccepted(bool accepted) { mAccepted = accepted; }

    // The commodity the actor meant: the action's, or the row's column for
    // a generic rule.
    int GetIntendedCommodity() const;
    // 0 both positive, 1 neither, 3 meant positive but received not, 2 the
    // other way round.
    int GetActionOutcome() const;
    bool IsSocialAccepted() const;

private:
    SocialLHSDataRow mLHS;
    SocialRHSDataRow mRHS;
    bool mAccepted = false;
};

// Declared a struct where the game's singletons name it.
struct SocialRuleManager
{
public:
    // A left-hand row with what the search reads of it on every pass.
    struct LHSEntry
    {
        SocialLHSDataRow row;
        float priority = 0.0f;
        int outcome = 0;
    };
    using LHSList = std::vector<LHSEntry>;
    using LHSMap = std::map<int, std::map<int, LHSList>>;
    using RHSMap = std::map<int, std::map<int, SocialRHSDataRow>>;

    // From the game's objects database, social tables and relationships.
    static void CreateDataStructures();
    // From the tables given; `data` gives the actions' commodities and
    // `relationships` the pairs' state. Once until destroyed.
    static void CreateDataStructures(const EQTableSet* tables, const SocialManagerData* data,
                                     RelationshipManager* relationships);
    static void DestroyDataStructures();
    static bool IsCreated() { return mDataStructureCreated; }
    // Null restores the defaults.
    static void SetHooks(SocialRuleHooks* hooks);
    static SocialRuleHooks& GetHooks();

    static void ParseLHSData(const EQTableSet* tables);
    static void ParseRHSData(const EQTableSet* tables);

    static SocialRHSDataRow GetRHS(Action::Names action, const SocialLHSDataRow& lhs);
    static SocialRule FindMostSuitableRule(Neighbor* actor, Neighbor* target, Action::Names action,
                                           const std::shared_ptr<ActiveTopic>& topic);
    // The best left-hand row; invalid when none.
    static SocialLHSDataRow FindMostSuitableRuleLHS(Neighbor* actor, Neighbor* target, Action::Names action,
                                                    const std::shared_ptr<ActiveTopic>& topic);
    static bool IsSuitable(Action::Names action, Neighbor* actor, Neighbor* target, const SocialLHSDataRow& lhs,
                           const std::shared_ptr<ActiveTopic>& topic);

    static const LHSMap& GetLHSData() { return smLHSData; }
    static const RHSMap& GetRHSData() { return smRHSData; }
    static const SocialManagerData* GetData() { return smpData; }

private:
    static LHSMap smLHSData;
    static RHSMap smRHSData;
    static bool mDataStructureCreated;
    static const SocialManagerData* smpData;
    static RelationshipManager* smpRelationships;
};

} // namespace Simulation::Socializing
