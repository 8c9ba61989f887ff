// The social tables of the demo disc, made by the social subsystem's hook as
// the game sets up, and read by the object primitives through it.
#include "simulation/social/services/SocialGameHooks.h"
#include "simulation/objects/registry/ObjectFolder.h"
#include "simulation/objects/services/ObjectSocialServices.h"
#include "simulation/social/data/SocialManagerData.h"
#include "simulation/social/relationships/RelationshipManager.h"
#include "tests/support/ResourceDisc.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{

using namespace Simulation::Socializing;

// Starts the object managers on the demo content and installs an object folder, which the base
// fixture does not own and TearDown must take down again.
class DemoSocials : public ResourceDisc
{
protected:
    void SetUp() override
    {
        // Ends the setup when the content cannot be started; a plain call would carry on after a
        // failed assertion inside it.
        ASSERT_NO_FATAL_FAILURE(StartOnContent(TAVS_CONTENT_DIR));
        StartObjectManagers();
        folder = std::make_unique<ObjectFolder>();
        SetObjectFolder(folder.get());
        folder->Init("./", true);
        ASSERT_TRUE(folder->IsInitialised());
    }
    void TearDown() override
    {
        // The global pointers are cleared before what they point to is used again or freed. The
        // action source was a local of the test, and the folder is unset before it is deleted. The
        // base class comes last, as the object managers stand on its disc.
        SetSocialActionSource(nullptr);
        SetObjectFolder(nullptr);
        folder.reset();
        ReleaseTreeSets();
        ResourceDisc::TearDown();
    }

    std::unique_ptr<ObjectFolder> folder;
};

// Copies the action numbers into a standard vector in their order, so a mismatch prints as a
// readable list and the order is compared too.
std::vector<int> Actions(const VECTOR<SocialWord>& list)
{
    std::vector<int> out;
    for (unsigned int i = 0; i < list.size(); ++i)
        out.push_back(list[i].Value());
    return out;
}

TEST_F(DemoSocials, TheHookIndexesTheDemosTablesAndTheObjectsReadItsActions)
{
    SocialGameHooks hooks;
    // The conversations, the topic tests and the callbacks are the
    // subsystem's too.
    for (GameManager which :
         {GameManager::kConversation, GameManager::kActiveTopicTests, GameManager::kSocialCallbacks})
    {
        // Managers are passed as untyped pointers, so each must be destroyed under the kind it was
        // made with, and the casts below must match that kind.
        void* made = hooks.CreateManager(which);
        EXPECT_NE(made, nullptr);
        hooks.DestroyManager(which, made);
    }
    auto* relationships = static_cast<RelationshipManager*>(hooks.CreateManager(GameManager::kRelationship));
    ASSERT_NE(relationships, nullptr);
    EXPECT_NE(relationships->GetLongTermRelationshipQuickData().GetLTRData(LTR::kSpouse), nullptr);
    EXPECT_NE(relationships->GetShortTermContextQuickData().GetSTCData(STC::kOK), nullptr);
    hooks.DestroyManager(GameManager::kRelationship, relationships);
    // Stays alive to the end of the test, because the row pointers and the action source below
    // read from it.
    auto* data = static_cast<SocialManagerData*>(hooks.CreateManager(GameManager::kSocialManagerData));
    ASSERT_NE(data, nullptr);

    const ActionQuickData& actions = data->GetActionQuickData();
    for (int greeting : {191, 194, 198, 202})
    {
        EXPECT_TRUE(actions.ActionExists(static_cast<Action::Names>(greeting))) << greeting;
        EXPECT_EQ(actions.GetActionCommodity(static_cast<Action::Names>(greeting)), Commodity::kNeutral);
    }
    EXPECT_EQ(actions.GetActionCommodity(static_cast<Action::Names>(12)), Commodity::kFriendly);
    EXPECT_EQ(actions.GetActionCommodity(static_cast<Action::Names>(20)), Commodity::kFunny);
    EXPECT_EQ(actions.GetActionCommodity(static_cast<Action::Names>(31)), Commodity::kAmorous);
    // The loop includes kLast, so a commodity missing anywhere in the range fails.
    for (int commodity = Commodity::kFirst; commodity <= Commodity::kLast; ++commodity)
        EXPECT_TRUE(data->GetCommodityDefQuickData().CommodityExists(static_cast<Commodity::Names>(commodity)));
    EXPECT_TRUE(data->GetCommodityDefQuickData().IsCommodityPositive(Commodity::kFriendly));
    EXPECT_FALSE(data->GetCommodityDefQuickData().IsCommodityPositive(Commodity::kInsulting));
    EXPECT_FLOAT_EQ(
        data->GetCommodityTabQuickData().GetSocialScoreFromCommodityTab(Commodity::kFriendly, Commodity::kSteamed),
        0.1f);
    ASSERT_NE(data->GetActiveTopicQuickData().GetActiveTopicData(static_cast<ActiveTopics::Names>(2)), nullptr);

    // Strangers greet; a spouse's flirty exchange offers a kiss, anyone
    // else's a flirt.
    const STCActionDataRow* ok = data->GetSTCActionQuickData().GetSTCAction(STC::kOK, LTR::kStranger);
    // The row is dereferenced next, so a missing one has to stop the test here.
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(Actions(ok->FirstActions()), (std::vector<int>{191, 194, 198, 202, 10}));
    EXPECT_EQ(Actions(data->GetSTCActionQuickData().GetSTCAction(STC::kFlirty, LTR::kSpouse)->FirstActions()),
              (std::vector<int>{31}));
    EXPECT_EQ(Actions(data->GetSTCActionQuickData().GetSTCAction(STC::kFlirty, LTR::kFriend)->FirstActions()),
              (std::vector<int>{30}));
    EXPECT_EQ(Actions(data->GetATActionQuickData()
                          .GetATAction(static_cast<ActiveTopics::Names>(2), LTR::kBestFriend)
                          ->FirstActions()),
              (std::vector<int>{11}));

    // The balloon and the conversation primitives read the same rows.
    SocialActionRows rows(data);
    // FindSocialAction takes no table argument and asks the installed source, so this has to come
    // before the first lookup.
    SetSocialActionSource(&rows);
    SocialActionView view;
    ASSERT_TRUE(FindSocialAction(191, &view));
    EXPECT_EQ(view.balloon, 1101u);
    EXPECT_FALSE(view.leaveAfter);
    ASSERT_TRUE(FindSocialAction(40, &view));
    EXPECT_TRUE(view.leaveAfter);
    // Neither lookup may find a row: 363 lies just past 362, the highest action the rules accept,
    // and 50 is within the range but has no row in the demo's table.
    EXPECT_FALSE(FindSocialAction(363, &view));
    EXPECT_FALSE(FindSocialAction(50, &view));

    // Comes after the last lookup, since the rows read straight from this data.
    hooks.DestroyManager(GameManager::kSocialManagerData, data);
}

// Without a game's tables the objects see no action.
TEST(SocialActionRows, AnswerNothingWithoutTables)
{
    // Built without data, it must answer false even for action 191, which the demo's tables do
    // have.
    SocialActionRows rows;
    SocialActionView view;
    EXPECT_FALSE(rows.GetSocialAction(191, &view));
}

} // namespace
