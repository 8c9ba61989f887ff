// The demo town's wish source compiles, loads, and holds what the demo
// asks of it.
#include "engine/resource/EResourceManager.h"
#include "simulation/life/wishes/WishesDatabase.h"
#include "tests/simulation/life/WishesFixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace
{

std::string DemoSource()
{
    std::ifstream in(std::string(TAVS_CONTENT_DIR) + "/binaries/WANTDATA_GC_WFN.wishes");
    EXPECT_TRUE(in.good());
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(DemoWishes, HoldTheEventsTheDemosTreesSendAndItsTrees)
{
    const auto bytes = wishtest::Bytes(3, DemoSource());
    const WishesDatabase db(bytes.data(), bytes.size());
    ASSERT_TRUE(db.IsLoaded()) << db.GetLoadReason().GetText();
    // The fridge's snack tree sends event 1, which carries neither a target
    // nor a number.
    ASSERT_NE(db.GetEvent(1), nullptr);
    EXPECT_EQ(db.GetEvent(1)->GetTargetType(), 0);
    EXPECT_EQ(db.GetEvent(1)->GetNumberType(), 0);

    // Meet someone, then befriend that tav; a career, then a promotion; a
    // first skill level, then another; hungry, then a snack.
    const struct
    {
        unsigned short tree;
        unsigned short root;
        unsigned short next;
    } trees[] = {{1, 41000, 41001}, {2, 50318, 63116}, {3, 23847, 11235}, {4, 2095, 1}};
    for (const auto& t : trees)
    {
        const Wishes::Tree* tree = db.GetTree(t.tree);
        ASSERT_NE(tree, nullptr) << t.tree;
        EXPECT_EQ(tree->GetRoot()->GetEventID(), t.root) << t.tree;
        const Wishes::Node* next = tree->GetNthChildOfNode(tree->GetRoot(), 0);
        ASSERT_NE(next, nullptr) << t.tree;
        EXPECT_EQ(next->GetEventID(), t.next) << t.tree;
        for (short n = 0; n < tree->GetNodeCount(); ++n)
            EXPECT_NE(tree->GetNodeById(n)->GetEvent(), nullptr) << "tree " << t.tree << " node " << n;
    }
    EXPECT_EQ(db.GetEvent(2095)->GetWishType(), 95u);
    EXPECT_TRUE(db.GetTree(1)->GetNodeById(1)->InheritsTarget()) << "the friend is the tav met";
    EXPECT_EQ(db.GetNumLifetimeWish(), 2);
    EXPECT_EQ(db.GetCategoryShader(2, 18), EResourceManager::CalcId("wf_career_business", true));
    EXPECT_EQ(db.GetCategoryShader(3, 3), EResourceManager::CalcId("WF_INVALID", true));
}

} // namespace
