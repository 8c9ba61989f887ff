/*
 * Chooses the rule that governs a social action between two people. Condition rows are read into
 * lists by action and commodity, strongest priority first, and result rows are indexed by action
 * and outcome commodity. FindMostSuitableRule merges the generic and the specific list, takes the
 * first row that IsSuitable accepts and joins it with its result row. The tables and pointers are
 * static, so CreateDataStructures must run before a search and DestroyDataStructures before a
 * rebuild. The hooks are kept separately and survive both.
 */
#include "simulation/social/rules/SocialRuleManager.h"

#include "simulation/objects/registry/ObjectFolder.h"
#include "simulation/person/mood/MoodManager.h"
#include "simulation/person/mood/MoodletManager.h"
#include "simulation/person/motives/SkillManager.h"
#include "simulation/social/data/SocialManagerData.h"
#include "simulation/social/relationships/Relationship.h"
#include "simulation/social/relationships/RelationshipManager.h"
#include "simulation/social/relationships/RelationshipQuickData.h"
#include "simulation/town/neighborhood/Globs.h"
#include "simulation/town/record/Neighbor.h"
#include "simulation/town/traits/TraitManager.h"

#include <cstdlib>

namespace Simulation::Socializing
{

namespace
{

// The chances column's trait: its holders never wait for their chances at
// friendly and funny actions.
constexpr int kChanceTrait = 0x11000004;
// The lifetime reward that does the same for every action.
constexpr int kChanceReward = 6;

SocialRuleHooks gDefaultHooks;
// Never null: SetHooks falls back to the default object, so the code below uses it without a test.
SocialRuleHooks* gHooks = &gDefaultHooks;

bool IsCommodity(int commodity)
{
    return commodity >= Commodity::kFirst && commodity <= Commodity::kLast;
}

// A signed column: v > 0 requires the value, v < 0 any other, 0 nothing.
bool SignedHolds(int v, int value)
{
    // With v = 5 only the value 5 passes, and with v = -5 all but 5 do. A value of 0 cannot be
    // asked for, since 0 means no condition.
    if (v > 0)
        return value == v;
    if (v < 0)
        return value != -v;
    return true;
}

// A three-way column holds unless it is set and the condition disagrees.
bool ThreeWayHolds(int v, bool condition)
{
    // Test is given the opposite of the condition, so it is true exactly when the column is
    // contradicted. A column of kNo with a true condition becomes Test(kNo, false), which is true,
    // and the row fails.
    return v == 0 || !Test(static_cast<MaybeBool::Value>(v), !condition);
}

bool TraitsHold(const VECTOR<int>& conditions, const Neighbor* tav)
{
    for (unsigned int i = 0; i < conditions.size(); ++i)
    {
        // A positive entry is a trait the person must have, a negative one a trait the person must
        // lack, and 0 is skipped. All entries must agree, so an empty list holds for everyone.
        const int w = conditions[i];
        if (w > 0 && !tav->HasTrait(w))
            return false;
        if (w < 0 && tav->HasTrait(-w))
            return false;
    }
    return true;
}

bool AgesHold(const char* letters, const Neighbor* tav)
{
    const int mask = CharStringToAgeGenderType(letters);
    // Letters that give no mask set no condition; otherwise one bit in common with the person's
    // age is enough.
    return mask == 0 || (mask & tav->GetAgeType()) != 0;
}

void EffectivenessOf(Neighbor* tav, unsigned short& increased, unsigned short& decreased)
{
    // The masks are cleared first because traits and moodlets are then gathered into the same two.
    // A person without a moodlet manager is judged by traits alone.
    increased = 0;
    decreased = 0;
    std::vector<int> traits;
    tav->GetTraits(traits);
    for (int trait : traits)
        TraitManager::AddSocialEffectiveness(static_cast<unsigned int>(trait), increased, decreased);
    if (const Moodlets::MoodletManager* moodlets = Moodlets::GetMoodletManager(tav))
        moodlets->AddSocialEffectiveness(increased, decreased);
}

int ActionCommodity(const SocialManagerData* data, int action)
{
    return data ? data->GetActionQuickData().GetActionCommodity(static_cast<Action::Names>(action)) : 0;
}

bool IsPositive(const SocialManagerData* data, int commodity)
{
    return data && data->GetCommodityDefQuickData().IsCommodityPositive(static_cast<Commodity::Names>(commodity));
}

} // namespace

bool Test(MaybeBool::Value v, bool b)
{
    // Everything other than kNo is treated as yes, so an unset column has to be sorted out
    // beforehand, as ThreeWayHolds does.
    return v == MaybeBool::kNo ? !b : b;
}

// ---------------------------------------------------------------- hooks

SocialRuleHooks::~SocialRuleHooks() = default;

bool SocialRuleHooks::SpecificActionTest(const char*, Neighbor*, Neighbor*, const std::shared_ptr<ActiveTopic>&)
{
    // By default a named test passes, so the test column blocks no rule until other hooks are set.
    return true;
}

int SocialRuleHooks::GetNumChancesLeft(Neighbor*, Action::Names action)
{
    const SocialManagerData* data = SocialRuleManager::GetData();
    const SocialActionDataRow* row = data ? data->GetActionQuickData().GetSocialAction(action) : nullptr;
    // The default reports the full number from the action's row, as if none had been used. An
    // action without a row has 0 left.
    return row ? row->Chances() : 0;
}

bool SocialRuleHooks::HasIncreasedEffectiveness(Neighbor* tav, unsigned short bits)
{
    unsigned short increased = 0;
    unsigned short decreased = 0;
    EffectivenessOf(tav, increased, decreased);
    // One of the asked bits is enough: asking for 6 succeeds for a person who has only bit 2.
    return (increased & bits) != 0;
}

bool SocialRuleHooks::HasDecreasedEffectiveness(Neighbor* tav, unsigned short bits)
{
    unsigned short increased = 0;
    unsigned short decreased = 0;
    EffectivenessOf(tav, increased, decreased);
    return (decreased & bits) != 0;
}

bool SocialRuleHooks::HasLifetimeReward(Neighbor*, int)
{
    return false;
}

int SocialRuleHooks::GetMoodValue(Neighbor* tav)
{
    const Mood::MoodManager* mood = Mood::GetMoodManager(tav);
    // A person without a mood manager reads as 0, which meets a threshold of 0 but neither 20 nor
    // -20.
    return mood ? mood->GetMoodValue() : 0;
}

// ---------------------------------------------------------------- a rule

SocialRule::SocialRule(Action::Names action, const SocialLHSDataRow& lhs)
    : mLHS(lhs), mRHS(SocialRuleManager::GetRHS(action, lhs))
{
}

int SocialRule::GetIntendedCommodity() const
{
    const int action = mLHS.Action();
    // A generic row has action 0 and is read by its own commodity column; a specific row takes the
    // commodity of its action.
    return action != 0 ? ActionCommodity(SocialRuleManager::GetData(), action) : mLHS.Commodity();
}

int SocialRule::GetActionOutcome() const
{
    const SocialManagerData* data = SocialRuleManager::GetData();
    // The result combines what was meant with what was received: 0 when both are positive, 1 when
    // neither is, 2 when only the reception is positive and 3 when only the intention is.
    const bool meant = IsPositive(data, GetIntendedCommodity());
    const bool received = IsPositive(data, mLHS.Outcome());
    if (meant && received)
        return 0;
    if (!meant && !received)
        return 1;
    return meant ? 3 : 2;
}

bool SocialRule::IsSocialAccepted() const
{
    const SocialManagerData* data = SocialRuleManager::GetData();
    const int intended = GetIntendedCommodity();
    const int outcome = mLHS.Outcome();
    // A neutral intention is judged by the outcome alone. Any other needs a positive intention and
    // a positive outcome that is not neutral.
    if (intended == Commodity::kNeutral)
        return IsPositive(data, outcome);
    return IsPositive(data, intended) && outcome != Commodity::kNeutral && IsPositive(data, outcome);
}

// ---------------------------------------------------------------- the manager

SocialRuleManager::LHSMap SocialRuleManager::smLHSData;
SocialRuleManager::RHSMap SocialRuleManager::smRHSData;
bool SocialRuleManager::mDataStructureCreated = false;
const SocialManagerData* SocialRuleManager::smpData = nullptr;
RelationshipManager* SocialRuleManager::smpRelationships = nullptr;

void SocialRuleManager::CreateDataStructures()
{
    const ObjectFolder* folder = GetObjectFolder();
    CreateDataStructures(folder ? folder->GetObjectsDatabase() : nullptr, ::GetSocialManagerData(),
                         ::GetRelationshipManager());
}

void SocialRuleManager::CreateDataStructures(const EQTableSet* tables, const SocialManagerData* data,
                                             RelationshipManager* relationships)
{
    // A second call does nothing, even with other tables, until DestroyDataStructures has run.
    if (mDataStructureCreated)
        return;
    // The data pointer must be set before the parsing, which looks up each action's commodity
    // through it.
    smpData = data;
    smpRelationships = relationships;
    ParseLHSData(tables);
    ParseRHSData(tables);
    mDataStructureCreated = true;
}

void SocialRuleManager::DestroyDataStructures()
{
    smLHSData.clear();
    smRHSData.clear();
    // The pointers are let go but not deleted; their objects belong to others.
    smpData = nullptr;
    smpRelationships = nullptr;
    mDataStructureCreated = false;
}

void SocialRuleManager::SetHooks(SocialRuleHooks* hooks)
{
    // The hooks are borrowed, so an object given here must stay alive until it is replaced. Null
    // brings back the defaults.
    gHooks = hooks ? hooks : &gDefaultHooks;
}

SocialRuleHooks& SocialRuleManager::GetHooks()
{
    return *gHooks;
}

void SocialRuleManager::ParseLHSData(const EQTableSet* tables)
{
    const ERQCheckedTable<SocialLHSDataRow> table(tables);
    for (unsigned int i = 0; i < table.rowCount(); ++i)
    {
        const SocialLHSDataRow row = table[i];
        const int action = row.Action();
        // Action 0 marks a generic row, open to every action of its commodity; other numbers must
        // be valid actions.
        if (action != 0 && !Action::IsValid(action))
            continue;
        int commodity = row.Commodity();
        // The action's own commodity overrides the row's column, because the search looks lists up
        // by the action's commodity. Filed under a differing column, the row would not be found.
        if (action != 0 && smpData && smpData->GetActionQuickData().ActionExists(static_cast<Action::Names>(action)))
            commodity = ActionCommodity(smpData, action);
        if (action == 0 && !IsCommodity(commodity))
            continue;
        // Only a priority above 0 takes part: the search takes the generic
        // head while its priority is above the specific one's, and a head
        // of 0 or below (or not a number) would never be taken.
        const float priority = row.Priority();
        // A NaN compares false, so the negated form drops it too, where a test for priority <=
        // 0.0f would let it in.
        if (!(priority > 0.0f))
            continue;
        LHSList& list = smLHSData[action][commodity];
        auto at = list.begin();
        // The strict comparison stops at the first equal priority, so of two equal rows the later
        // one stands ahead. Adding a 5 to 10, 5, 2 puts it right after the 10.
        while (at != list.end() && at->priority > priority)
            ++at;
        list.insert(at, LHSEntry{row, priority, row.Outcome()});
    }
}

void SocialRuleManager::ParseRHSData(const EQTableSet* tables)
{
    const ERQCheckedTable<SocialRHSDataRow> table(tables);
    for (unsigned int i = 0; i < table.rowCount(); ++i)
    {
        const SocialRHSDataRow row = table[i];
        const int action = row.Action();
        const int commodity = row.Commodity();
        if (!Action::IsValid(action) || !IsCommodity(commodity))
            continue;
        const unsigned int loops = row.ActorLoops().size();
        const unsigned int third = row.ThirdLoops().size();
        // The loop lists run in parallel, so actor and target need the same number, and the third
        // list must match or be empty. Lengths 3, 3 and 0 are kept; 3, 2 and 0 are dropped.
        if (row.TargetLoops().size() != loops || (third != 0 && third != loops))
            continue;
        // The first row of a pair wins.
        smRHSData[action].emplace(commodity, row);
    }
}

SocialRHSDataRow SocialRuleManager::GetRHS(Action::Names action, const SocialLHSDataRow& lhs)
{
    const auto byAction = smRHSData.find(action);
    if (!lhs.IsValid() || byAction == smRHSData.end())
        return SocialRHSDataRow();
    // A condition row's outcome is the commodity key of the result row, which is what links the
    // two tables.
    const auto found = byAction->second.find(lhs.Outcome());
    return found != byAction->second.end() ? found->second : SocialRHSDataRow();
}

SocialRule SocialRuleManager::FindMostSuitableRule(Neighbor* actor, Neighbor* target, Action::Names action,
                                                   const std::shared_ptr<ActiveTopic>& topic)
{
    const SocialLHSDataRow lhs = FindMostSuitableRuleLHS(actor, target, action, topic);
    // No suitable condition row gives a default-made rule, and acceptance is left unset by this
    // method.
    if (!lhs.IsValid())
        return SocialRule();
    SocialRule rule(action, lhs);
    // Acceptance follows the commodity of the result row, not that of the condition row.
    rule.SetAccepted(IsPositive(smpData, rule.GetRHS().Commodity()));
    return rule;
}

SocialLHSDataRow SocialRuleManager::FindMostSuitableRuleLHS(Neighbor* actor, Neighbor* target, Action::Names action,
                                                            const std::shared_ptr<ActiveTopic>& topic)
{
    const bool hasRow = smpData && smpData->GetActionQuickData().ActionExists(action);
    // An action without a row in the data is searched under the neutral commodity.
    const int commodity = hasRow ? ActionCommodity(smpData, action) : static_cast<int>(Commodity::kNeutral);
    // Static because listOf returns a reference, and an absent list must still refer to something
    // that exists.
    static const LHSList kNone;
    auto listOf = [&](int key) -> const LHSList& {
        const auto byAction = smLHSData.find(key);
        if (byAction == smLHSData.end())
            return kNone;
        const auto found = byAction->second.find(commodity);
        return found != byAction->second.end() ? found->second : kNone;
    };
    const LHSList& generic = listOf(0);
    // Action 0 would find the generic list a second time, so its specific list is empty.
    const LHSList& specific = action != 0 ? listOf(action) : kNone;
    const auto rhs = smRHSData.find(action);
    const std::map<int, SocialRHSDataRow>* outcomes = rhs != smRHSData.end() ? &rhs->second : nullptr;

    std::size_t g = 0;
    std::size_t s = 0;
    // A priority of 0.0 means that the next head has not been read yet, or that the list is used
    // up. This works because the parsing keeps only priorities above 0.
    float genericPriority = 0.0f;
    float specificPriority = 0.0f;
    while (g < generic.size() || s < specific.size())
    {
        if (g < generic.size() && genericPriority == 0.0f)
            genericPriority = generic[g].priority;
        if (s < specific.size() && specificPriority == 0.0f)
            specificPriority = specific[s].priority;
        // Merges the two descending lists, a tie going to the specific one. With generic 9 and 4
        // and specific 7 and 4, the order is generic 9, specific 7, specific 4, generic 4.
        if (g < generic.size() && genericPriority > specificPriority)
        {
            const LHSEntry& head = generic[g++];
            genericPriority = 0.0f;
            // A generic row serves many actions, so it counts only when this action has a result
            // row for its outcome. That lookup also spares the longer suitability test.
            if (outcomes && outcomes->count(head.outcome) != 0 && IsSuitable(action, actor, target, head.row, topic))
                return head.row;
        }
        else if (s < specific.size())
        {
            const LHSEntry& head = specific[s++];
            specificPriority = 0.0f;
            if (IsSuitable(action, actor, target, head.row, topic))
                return head.row;
        }
        else
            // Only reached by a generic head that is not above 0, which the
            // reading drops; it ends the search rather than spinning.
            break;
    }
    // A default-made row tells the caller that nothing fitted; it is recognised through IsValid.
    return SocialLHSDataRow();
}

// All conditions must hold, and the first that fails ends the test. A row is thus as strict as the
// columns it sets, and list order, not the number of matches, decides between suitable rows.
bool SocialRuleManager::IsSuitable(Action::Names action, Neighbor* actor, Neighbor* target, const SocialLHSDataRow& lhs,
                                   const std::shared_ptr<ActiveTopic>& topic)
{
    if (!actor || !target || !lhs.IsValid())
        return false;
    // 1. The pair's relationship as it stands, made by nobody here.
    Relationship* relationship = smpRelationships ? smpRelationships->GetRelationship(actor, target, false) : nullptr;
    // These values stand for a pair without a relationship: strangers in the OK context with a
    // liking of 0.
    int context = STC::kOK;
    int state = LTR::kStranger;
    float liking = 0.0f;
    if (relationship)
    {
        context = relationship->GetSTC().GetCurrent();
        state = relationship->GetLTR().GetState();
        liking = relationship->GetLTR().GetLiking();
    }
    // 2. The context's row and commodity.
    const ShortTermContextQuickData* contexts =
        smpRelationships ? &smpRelationships->GetShortTermContextQuickData() : nullptr;
    // A context row is required even when the rule sets no context condition, so without a
    // relationship manager no rule is suitable.
    if (!contexts || !contexts->GetSTCData(static_cast<STC::Names>(context)))
        return false;
    const int contextCommodity = contexts->GetCommodity(static_cast<STC::Names>(context));
    // 3. Rule group.
    if (const int group = lhs.RuleGroup(); group != 0)
    {
        const SocialActionDataRow* row = smpData ? smpData->GetActionQuickData().GetSocialAction(action) : nullptr;
        // A rule with a group accepts only actions whose own row names the same group; group 0 is
        // open to all.
        if (!row || row->RuleGroup() != group)
            return false;
    }
    // 4. The context commodity's sign.
    if (const int positive = lhs.STCPositive(); positive != 0)
    {
        const CommodityDefQuickData* definitions = smpData ? &smpData->GetCommodityDefQuickData() : nullptr;
        const auto name = static_cast<Commodity::Names>(contextCommodity);
        // A commodity without a definition has no sign to compare, so a row that asks for one is
        // refused.
        if (!definitions || !definitions->CommodityExists(name) ||
            !ThreeWayHolds(positive, definitions->IsCommodityPositive(name)))
            return false;
    }
    // 5. Context commodity and context.
    if (!SignedHolds(lhs.STCCommodity(), contextCommodity) || !SignedHolds(lhs.STC(), context))
        return false;
    // 6. The target's mood.
    if (const int threshold = lhs.TargetMood(); threshold != SocialLHSDataRow::kNoMoodCondition)
    {
        const int value = gHooks->GetMoodValue(target);
        // The sign of the threshold gives its direction: 20 needs a mood of at least 20, while -20
        // needs one of -20 or lower.
        if (threshold >= 0 ? value < threshold : value > threshold)
            return false;
    }
    // 7, 8. Long-term state and liking.
    if (!SignedHolds(lhs.LTR(), state))
        return false;
    // Both ends are allowed, so a liking equal to either bound passes.
    if (liking < static_cast<float>(lhs.LowestLiking()) || liking > static_cast<float>(lhs.HighestLiking()))
        return false;
    // 9. Traits.
    if (!TraitsHold(lhs.ActorTraits(), actor) || !TraitsHold(lhs.TargetTraits(), target))
        return false;
    // 10. The actor's skill.
    if (const int skill = lhs.Skill(); skill != SocialLHSDataRow::kNoSkill)
    {
        const Skills::SkillManager* skills = Skills::GetSkillManager(actor);
        const int level = skills ? skills->GetCurrentLevel(std::abs(skill)) : 0;
        // A negative skill turns the test round: with skill level 5, skill 3 needs level 5 or more
        // and skill -3 needs less than 5. An actor without a skill manager counts as level 0.
        if (skill >= 0 ? level < lhs.SkillLevel() : level >= lhs.SkillLevel())
            return false;
    }
    // 11. Effectiveness.
    if ((lhs.ActorIncreased() && !gHooks->HasIncreasedEffectiveness(actor, lhs.ActorIncreased())) ||
        (lhs.ActorDecreased() && !gHooks->HasDecreasedEffectiveness(actor, lhs.ActorDecreased())) ||
        (lhs.TargetIncreased() && !gHooks->HasIncreasedEffectiveness(target, lhs.TargetIncreased())) ||
        (lhs.TargetDecreased() && !gHooks->HasDecreasedEffectiveness(target, lhs.TargetDecreased())))
        return false;
    // 12. The specific test.
    if (const char* test = lhs.Test(); test && *test && !gHooks->SpecificActionTest(test, actor, target, topic))
        return false;
    // 13. A target committed to someone else.
    const int partner = target->GetPartnerGUID();
    // A partner GUID of 0 means no partner, and a target whose partner is the actor does not count
    // as committed.
    if (!ThreeWayHolds(lhs.Committed(), partner != 0 && partner != actor->GetGUID()))
        return false;
    // 14. Chances.
    if (const int chances = lhs.Chances(); chances == 1)
    {
        // A column of 1 is for an actor whose chances are used up. It fails while any are left,
        // and also for those whose trait or reward frees them from waiting. A column of -1, below,
        // asks for at least one chance left.
        const int commodity = ActionCommodity(smpData, action);
        if ((actor->HasTrait(kChanceTrait) && (commodity == Commodity::kFriendly || commodity == Commodity::kFunny)) ||
            gHooks->HasLifetimeReward(actor, kChanceReward) || gHooks->GetNumChancesLeft(actor, action) > 0)
            return false;
    }
    else if (chances == -1 && gHooks->GetNumChancesLeft(actor, action) <= 0)
        return false;
    // 15. Ages.
    if (!AgesHold(lhs.ActorAges(), actor) || !AgesHold(lhs.TargetAges(), target))
        return false;
    // 16. The target's taste for the actor's gender.
    const int preference =
        target->GetNeighborPersonData(actor->IsMale() ? Neighbor::kPrefersMales : Neighbor::kPrefersFemales);
    // Only a preference below 0 meets the condition; 0 is treated like a positive one.
    if (!ThreeWayHolds(lhs.GenderPreference(), preference < 0))
        return false;
    // 17. Betrayal.
    return ThreeWayHolds(lhs.Betrayed(), relationship && relationship->GetLTR().WasTavBetrayed(target));
}

} // namespace Simulation::Socializing
