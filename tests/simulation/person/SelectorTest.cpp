/*
 * Checks what a selector derives from its data: the tree table a group member ends up with, the
 * full and skin names built from a user's names, and the animation table index for a life stage.
 * The first test takes its selectors from a catalog built from kGroup, while the others need a
 * bare selector or a static call.
 */
#include "foundation/text/EString.h"
#include "simulation/objects/ObjSelector.h"
#include "tests/simulation/objects/CatalogFixture.h"

namespace
{

// A group whose master has tree table 40 and whose parts ask for the
// master's (-1) or for none (-2).
const char* kGroup = R"(,
    {"name": "desk", "definitions": [
        {"id": 1, "guid": 8192, "group": 3, "subIndex": -1, "treeTable": 40},
        {"id": 2, "guid": 8193, "group": 3, "subIndex": [0, 0], "treeTable": -1},
        {"id": 3, "guid": 8194, "group": 3, "subIndex": [1, 0], "treeTable": -2},
        {"id": 4, "guid": 8195, "group": 3, "subIndex": [0, 1], "treeTable": 7}]})";

} // namespace

TEST(Selector, TreeTableIdFollowsTheMaster)
{
    cattest::Catalog catalog{cattest::Database(kGroup)};
    const struct
    {
        unsigned int guid;
        // Member 8193 asks for -1 and gets the master's 40, 8194 turns -2 into 0, and 8195 keeps
        // its own 7.
        short id;
    } cases[] = {{8192, 40}, {8193, 40}, {8194, 0}, {8195, 7}};
    for (const auto& c : cases)
    {
        ObjSelector* selector = catalog.Guid(c.guid);
        ASSERT_NE(selector, nullptr) << c.guid;
        EXPECT_EQ(selector->GetEffectiveTreeTableID(), c.id) << c.guid;
    }
}

TEST(Selector, NamesAndSkin)
{
    ObjSelector selector;
    EXPECT_TRUE(selector.GetUserName().empty());
    EXPECT_EQ(selector.GetUserFullName(), u"");
    EString skin;
    selector.GetSkinName(skin, true);
    EXPECT_STREQ(skin.c_str(), "00000000_NPC");

    selector.mUserName = u"Ada";
    EXPECT_EQ(selector.GetUserFullName(), u"Ada");
    selector.mUserLastName = u"van Dyke";
    EXPECT_EQ(selector.GetUserFullName(), u"Ada van Dyke");
    selector.GetSkinName(skin, false);
    EXPECT_STREQ(skin.c_str(), "ADA_VAN_DYKE");
    // Names are cut to what fits a 32-byte buffer.
    selector.mUserName = std::u16string(40, u'a');
    selector.GetSkinName(skin, false);
    // The cut applies to the first name alone: 40 letters shrink to 31, which leaves a byte for
    // the terminator, and the last name still follows whole.
    EXPECT_EQ(std::string(skin.c_str()), std::string(31, 'A') + "_VAN_DYKE");
}

TEST(Selector, AnimationTableByLifeStage)
{
    const int expected[] = {0, 1, 0, 0, 0, 0, 6, 0, 0};
    for (int stage = 0; stage < 9; ++stage)
        EXPECT_EQ(ObjSelector::GetNewAnimTableIndex(stage), expected[stage]) << stage;
    // A stage below the range gives table 0.
    EXPECT_EQ(ObjSelector::GetNewAnimTableIndex(-1), 0);
}
