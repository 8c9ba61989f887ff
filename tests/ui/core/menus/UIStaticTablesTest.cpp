/*
 * Compares the menus' constant tables with values written out by hand: row counts, title keys,
 * icons and the table chosen for a layout type. Tests that read icon or shader ids call
 * UITables::Startup first, since each test must also pass when run alone. Ids are expected by name
 * through Id, which hashes the name with the resource manager's own function. One test walks a
 * list of menu tables with the same checks for each, and the rest pick out single rows.
 */
#include "ui/core/menus/UIStaticTables.h"

#include "engine/resource/EResourceManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tabletest
{

unsigned int Id(const char* name)
{
    return EResourceManager::CalcId(name, true);
}

// A view of one table, so that arrays of different lengths fit in one vector. It points at the
// rows and does not own them.
struct MenuTable
{
    const char* name;
    const UITables::Row* rows;
    std::size_t size;
    // Written by hand in MenuTables, while size comes from the array's type. A row added to a
    // table therefore fails the test until this count is changed as well.
    std::size_t expected;
};

// N is deduced from the array passed in, so the real length cannot be mistyped. The reference
// matters: rows.data() must point into the table itself, not into a copy that ends with the call.
template <std::size_t N>
MenuTable Table(const char* name, const std::array<UITables::Row, N>& rows, std::size_t expected)
{
    return {name, rows.data(), N, expected};
}

// The names label failures, but "tav tabs" is also compared in the test below to pick the one
// table without icons. Rename it in both places.
std::vector<MenuTable> MenuTables()
{
    using namespace UITables;
    return {
        Table("supermarket", ShoppingLayout::kLayoutLevel0Supermarket, 3),
        Table("bookstore", ShoppingLayout::kLayoutLevel0Bookstore, 3),
        Table("bookshelf", ShoppingLayout::kLayoutLevel0Bookshelf, 2),
        Table("fridge", ShoppingLayout::kLayoutLevel0Fridge, 2),
        Table("tav tabs", TavMenuLayout::kLayoutLevel0, 10),
        Table("needs", TavMenuLayout::kLayoutLevel1Needs, 1),
        Table("moodlets", TavMenuLayout::kLayoutLevel1Moodlets, 1),
        Table("wishes", TavMenuLayout::kLayoutLevel1WishesNOpportunities, 3),
        Table("skills", TavMenuLayout::kLayoutLevel1Skills, 1),
        Table("career", TavMenuLayout::kLayoutLevel1Career, 2),
        Table("relationships", TavMenuLayout::kLayoutLevel1Relationships, 4),
        Table("tavology", TavMenuLayout::kLayoutLevel1Tavology, 2),
        Table("rewards", TavMenuLayout::kLayoutLevel1Rewards, 2),
        Table("inventory", TavMenuLayout::kLayoutLevel1Inventory, 5),
        Table("happiness", TavMenuLayout::kLayoutLevel1LifetimeHappiness, 1),
        Table("cas all", CreateATavLayout::kLayoutLevel0_All, 5),
        Table("cas looks", CreateATavLayout::kLayoutLevel0_Looks, 3),
        Table("cas clothes tabs", CreateATavLayout::kLayoutLevel0_Clothes, 2),
        Table("cas wish tabs", CreateATavLayout::kLayoutLevel0_Wish, 2),
        Table("cas trait tabs", CreateATavLayout::kLayoutLevel0_Traits, 2),
        Table("basics", CreateATavLayout::kLayoutLevel1Basics, 4),
        Table("basics wish", CreateATavLayout::kLayoutLevel1Basics_Wish, 2),
        Table("basics traits", CreateATavLayout::kLayoutLevel1Basics_Traits, 1),
        Table("hair", CreateATavLayout::kLayoutLevel1Hair, 4),
        Table("face", CreateATavLayout::kLayoutLevel1Face, 6),
        Table("clothes", CreateATavLayout::kLayoutLevel1Clothes, 5),
    };
}

} // namespace tabletest

using namespace tabletest;

TEST(UITables, MenuTablesHaveTheirRowsKeysAndIcons)
{
    UITables::Startup();
    for (const MenuTable& table : MenuTables())
    {
        SCOPED_TRACE(table.name);
        // The loop below runs to the real size, so a wrong count is reported and the rows are
        // still checked without reading past the end.
        EXPECT_EQ(table.size, table.expected);
        for (std::size_t i = 0; i < table.size; ++i)
        {
            // A first character of zero means an empty key, which would leave the row without a
            // title to look up.
            EXPECT_NE(table.rows[i].titleKey[0], 0) << i;
            // Only the Tav menu's tabs leave their icons to the screen.
            EXPECT_EQ(table.rows[i].iconId == 0, std::string(table.name) == "tav tabs") << i;
        }
    }
}

TEST(UITables, TheBookstoreReusesTheBuyAndSellKeysWithItsOwnIcons)
{
    UITables::Startup();
    const auto& market = UITables::ShoppingLayout::kLayoutLevel0Supermarket;
    const auto& books = UITables::ShoppingLayout::kLayoutLevel0Bookstore;
    // The first two rows are the shared ones. The third is checked by its icon further down.
    for (int i = 0; i < 2; ++i)
    {
        // Compares the characters, so the two tables may hold separate copies of the same key.
        EXPECT_STREQ(books[i].titleKey, market[i].titleKey);
        EXPECT_NE(books[i].iconId, market[i].iconId);
    }
    EXPECT_STREQ(books[0].titleKey, "SHP_buy");
    EXPECT_EQ(books[0].iconId, Id("SHOPPING_BOOKSHELF"));
    EXPECT_EQ(books[2].iconId, Id("MAK_LVL0_DONE"));
    for (const auto& tab : UITables::TavMenuLayout::kLayoutLevel0)
        EXPECT_EQ(tab.menuType, -1) << tab.titleKey;
}

// Needs no Startup, as it reads keys, counts and table pointers but no icon ids.
TEST(UITables, LayoutTypesChooseTheLevel0Tables)
{
    struct Case
    {
        // Both menus' choosers have this signature, so one loop can run the cases of either.
        UITables::Level0Choice (*choose)(unsigned int);
        unsigned int type;
        // Null when the type has no table. The choice must then have null rows and a count of 0,
        // as for shopping type 4 and create-a-Tav type 5.
        const char* firstKey;
        unsigned int count;
    };
    // Keys are compared with their case, so "cs1_hair" and "CS1_basics" must stay spelled as they
    // are.
    const Case cases[] = {
        {&UITables::ShoppingLayout::Level0ForType, 0, "SHP_buy", 3},
        {&UITables::ShoppingLayout::Level0ForType, 2, "SHP_in", 2},
        {&UITables::ShoppingLayout::Level0ForType, 4, nullptr, 0},
        {&UITables::CreateATavLayout::Level0ForType, 1, "cs1_hair", 3},
        {&UITables::CreateATavLayout::Level0ForType, 4, "CS1_basics", 2},
        {&UITables::CreateATavLayout::Level0ForType, 5, nullptr, 0},
    };
    for (const Case& c : cases)
    {
        const UITables::Level0Choice choice = c.choose(c.type);
        EXPECT_EQ(choice.count, c.count) << c.type;
        if (c.firstKey)
            EXPECT_STREQ(choice.rows[0].titleKey, c.firstKey) << c.type;
        else
            EXPECT_EQ(choice.rows, nullptr) << c.type;
    }
    // Key and count cannot tell the bookstore from the supermarket, as both start with "SHP_buy"
    // and have three rows. The address can.
    EXPECT_EQ(UITables::ShoppingLayout::Level0ForType(0).rows, UITables::ShoppingLayout::kLayoutLevel0Bookstore.data());
    // One level-1 table per Tav-menu tab, in the tabs' order.
    const auto& tabs = UITables::TavMenuLayout::kLayoutLevel0;
    // An assertion that stops the test, because the lines after it read rows[0] of entries 2, 4
    // and 9.
    for (std::size_t i = 0; i < tabs.size(); ++i)
        ASSERT_NE(UITables::TavMenuLayout::kLevel1Tables[i].rows, nullptr) << i;
    EXPECT_STREQ(UITables::TavMenuLayout::kLevel1Tables[2].rows[0].titleKey, "sm1_opportunities");
    EXPECT_EQ(UITables::TavMenuLayout::kLevel1Tables[9].rows[0].menuType, 6);
    EXPECT_EQ(UITables::TavMenuLayout::kLevel1Tables[4].rows[0].parameter, 20);
}

TEST(UITables, OtherTablesHaveTheirRowsAndIcons)
{
    using namespace UITables;
    Startup();
    EXPECT_EQ(PauseMenuTarget::kPauseMenuLayout[1].menuType, 6);
    EXPECT_STREQ(PauseMenuTarget::kPauseMenuLayout[5].titleKey, "PA1_Lifespan");
    EXPECT_EQ(CreateAFamilyTarget::kLevel0[0].iconId, Id("EMPTY"));
    EXPECT_STREQ(CreateAFamilyTarget::kLevel1AddTav[1].titleKey, "cf1_create_from_parents");
    EXPECT_EQ(CreateAFamilyTarget::kMarkerModelId, Id("DIAMOND"));

    // Six accessory rows share index 4.
    const int clothIndices[10] = {0, 1, 2, 3, 4, 4, 4, 4, 4, 4};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(CSClothTarget::kClothCat[i].index, clothIndices[i]) << i;
    EXPECT_EQ(CSClothTarget::kClothCat[9].parts[2], 46);
    // This row's title key is empty, which the menu tables above do not allow.
    EXPECT_EQ(CSClothTarget::kHairCat[0].titleKey[0], 0);
    EXPECT_EQ(CSClothTarget::kBeardCat[0].parts[0], 2);
    EXPECT_EQ(CSFaceTarget::kEyesCat[0].parts[0], 127);
    EXPECT_EQ(CSFaceTarget::s_colorShaderIds[7], Id("MAK_EYECOLOR_HAZEL"));
    EXPECT_EQ(CSHairColorTarget::s_colorShaderIds[0], Id("MAK_HAIRCOLOR_BLONDE"));

    EXPECT_EQ(ShoppingTarget::kSampleMusicsSupermarket[1], Id("ui_music_grocery02"));
    EXPECT_EQ(TavMenu::kSampleMusics[0], Id("ui_music_sm01"));

    for (int i = 0; i < 8; ++i)
    {
        // Here the index does equal the row number, so the table must stay in this order.
        EXPECT_EQ(SMWondersTarget::kLayoutWonders[i].index, i);
        EXPECT_NE(SMWondersTarget::kLayoutWonders[i].iconId, 0u);
    }
    // The number in a key does not follow the row: row 3 names karma12 and row 7 describes karma7.
    EXPECT_STREQ(SMWondersTarget::kLayoutWonders[3].nameKey, "objectsdb/misc:KarmaPowers.karma12.Name");
    EXPECT_STREQ(SMWondersTarget::kLayoutWonders[7].descriptionKey, "objectsdb/misc:KarmaPowers.karma7.Description");
    EXPECT_EQ(SMWondersTarget::kLayoutWonders[6].cost, 500);

    EXPECT_EQ(NeedTable::kNeedData[6].number, 0x0100000Bu);
    EXPECT_EQ(NeedTable::kNeedData[2].iconId, Id("MOODLET_WELLRESTED"));
    // Two flag types share one icon, so an icon id does not identify its flag type.
    EXPECT_EQ(TownViewTable::kFlagTypeInfo[4].iconId, TownViewTable::kFlagTypeInfo[2].iconId);
    EXPECT_EQ(TownViewTable::kFlagTypeInfo[6].number, 9u);
    EXPECT_EQ(BABObjectInfoForHutObjects.iconId, Id("ICO_HUTS"));
    EXPECT_EQ(BABObjectInfoForHutObjects.word, 0x000A0000u);
}
