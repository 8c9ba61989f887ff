// The demo disc's social rules, skills and traits: every social of the demo
// has a rule for two strangers, the skill table a row for each of the
// fourteen skills, and the trait table names every trait a person may hold.
#include "simulation/objects/registry/ObjectFolder.h"
#include "simulation/person/motives/SkillManager.h"
#include "simulation/social/data/SocialManagerData.h"
#include "simulation/social/relationships/RelationshipManager.h"
#include "simulation/social/rules/SocialRuleManager.h"
#include "simulation/social/services/SocialCallbacks.h"
#include "simulation/town/record/Neighbor.h"
#include "simulation/town/traits/TraitManager.h"
#include "tests/support/ResourceDisc.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

namespace
{

using namespace Simulation::Socializing;

class DemoRuleTables : public ResourceDisc
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(StartOnContent(TAVS_CONTENT_DIR));
        StartObjectManagers();
        folder = std::make_unique<ObjectFolder>();
        folder->Init("./", true);
        ASSERT_TRUE(folder->IsInitialised());
    }
    void TearDown() override
    {
        SocialRuleManager::DestroyDataStructures();
        Simulation::Skills::SkillManager::DestroySkillTable();
        Simulation::TraitManager::ClearDictionary();
        folder.reset();
        ReleaseTreeSets();
        ResourceDisc::TearDown();
    }

    std::unique_ptr<ObjectFolder> folder;
};

TEST_F(DemoRuleTables, EverySocialHasARuleForStrangers)
{
    const EQTableSet* tables = folder->GetObjectsDatabase();
    const SocialManagerData data(tables);
    RelationshipHooks hooks;
    RelationshipManager relationships(tables, &data.GetCommodityDefQuickData(), &hooks);
    SocialRuleManager::CreateDataStructures(tables, &data, &relationships);
    Neighbor actor(1, nullptr);
    Neighbor target(2, nullptr);
    for (int action : {191, 194, 198, 202, 10, 11, 12, 20, 21, 30, 31, 40, 360, 133})
    {
        const SocialRule rule =
            SocialRuleManager::FindMostSuitableRule(&actor, &target, static_cast<Action::Names>(action), nullptr);
        ASSERT_TRUE(rule.IsValid()) << action;
        EXPECT_TRUE(rule.GetRHS().IsValid()) << action;
    }
    // Romance between strangers, who like each other 0, is awkward.
    const SocialRule flirt =
        SocialRuleManager::FindMostSuitableRule(&actor, &target, static_cast<Action::Names>(30), nullptr);
    EXPECT_EQ(flirt.GetLHS().Outcome(), Commodity::kAwkward);
    EXPECT_FALSE(flirt.IsSocialAccepted());
}

// The opportunity socials: asking a giver ends by offering its request, a
// delivery by marking it done; both go well between strangers, whom a
// giver may not know yet, and autonomy never picks them on its own.
TEST_F(DemoRuleTables, TheOpportunitySocialsEndInTheirCallbacks)
{
    const EQTableSet* tables = folder->GetObjectsDatabase();
    const SocialManagerData data(tables);
    RelationshipHooks hooks;
    RelationshipManager relationships(tables, &data.GetCommodityDefQuickData(), &hooks);
    SocialRuleManager::CreateDataStructures(tables, &data, &relationships);
    Neighbor actor(1, nullptr);
    Neighbor target(2, nullptr);
    const struct
    {
        int action;
        const char* callback;
    } kSocials[] = {{360, "FinishRequestOpportunity"}, {133, "FinishDeliverOpportunity"}};
    for (const auto& social : kSocials)
    {
        const auto action = static_cast<Action::Names>(social.action);
        const SocialActionDataRow* row = data.GetActionQuickData().GetSocialAction(action);
        ASSERT_NE(row, nullptr) << social.action;
        const SocialRule rule = SocialRuleManager::FindMostSuitableRule(&actor, &target, action, nullptr);
        ASSERT_TRUE(rule.IsValid()) << social.action;
        EXPECT_TRUE(rule.IsSocialAccepted()) << social.action;
        EXPECT_STREQ(rule.GetRHS().CallbackAfter(), social.callback);
        EXPECT_TRUE(row->NeverAutonomous()) << social.action;
    }
}

TEST_F(DemoRuleTables, SkillsAndTraitsHaveTheirRows)
{
    Simulation::Skills::SkillManager::ParseSkillData(folder->GetObjectsDatabase());
    for (int skill = 0; skill < Simulation::Skills::kSkillCount; ++skill)
        EXPECT_NE(Simulation::Skills::SkillManager::GetSkillQData(skill), nullptr) << skill;
    Simulation::TraitManager::InitData(folder->GetObjectsDatabase());
    for (unsigned int kind = 0x11000000; kind <= 0x11000034; ++kind)
    {
        const bool unavailable = Simulation::IsTraitUnavailable(static_cast<Simulation::CommodityKind>(kind));
        EXPECT_EQ(Simulation::TraitManager::GetTrait(kind).HasRow(), !unavailable) << std::hex << kind;
    }
    // Cheerful and Grumpy exclude each other.
    EXPECT_TRUE(
        Simulation::TraitManager::GetTrait(0x11000002u).IsConflicting(Simulation::TraitManager::GetTrait(0x11000003u)));
}

// Every callback a right-hand row names is registered, the demo names the
// fight and some of the gentler ones, and its talks reveal traits.
TEST_F(DemoRuleTables, TheRightHandRowsNameRegisteredCallbacksAndRevealTraits)
{
    const SocialCallbacks callbacks;
    std::set<std::string> named;
    bool reveals = false;
    const ERQCheckedTable<SocialRHSDataRow> table(folder->GetObjectsDatabase());
    for (unsigned int i = 0; i < table.rowCount(); ++i)
    {
        const SocialRHSDataRow row = table[i];
        for (const char* name : {row.CallbackBefore(), row.CallbackAfter()})
            if (name && *name)
            {
                EXPECT_NE(callbacks.Find(name), nullptr) << name;
                named.insert(name);
            }
        reveals = reveals || row.TraitsActorLearns().size() > 0 || row.TraitsTargetLearns().size() > 0;
    }
    for (const char* name : {"OnApologize", "GetToKnow", "OnKiss", "Goodbye", "DecideWinnerOfFight", "AfterFight"})
        EXPECT_EQ(named.count(name), 1u) << name;
    EXPECT_TRUE(reveals);
}

} // namespace
