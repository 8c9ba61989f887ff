// The town's data on the demo disc: the catalogue made through the resource
// managers brings the town constants, the name bank and the service rows.
#include "engine/formats/data/ERBinary.h"
#include "engine/formats/data/EROrvikTreeSet.h"
#include "engine/formats/data/ERQuickdata.h"
#include "foundation/text/ELocString.h"
#include "simulation/objects/registry/ObjectFolder.h"
#include "simulation/town/household/InventoryItems.h"
#include "simulation/town/neighborhood/NeighborhoodConstants.h"
#include "simulation/town/record/NameBank.h"
#include "simulation/town/record/Neighbor.h"
#include "tests/support/ResourceDisc.h"

namespace
{

// Runs on real disc content instead of a made-up catalogue. The tree sets and name lists loaded on
// the way are global and outlive a test unless TearDown releases them.
class DemoTown : public ResourceDisc
{
protected:
    void SetUp() override
    {
        // A fatal failure inside the helper would only leave the helper. The wrapper ends SetUp
        // too, so the object managers are not started without content.
        ASSERT_NO_FATAL_FAILURE(StartOnContent(TAVS_CONTENT_DIR));
        StartObjectManagers();
    }
    void TearDown() override
    {
        // The name lists are static and are emptied by hand. The tree sets go before the base
        // class takes down the resource side they were loaded through.
        Simulation::NameBank::sLastNames.clear();
        Simulation::NameBank::sMaleFirstNames.clear();
        Simulation::NameBank::sFemaleFirstNames.clear();
        ReleaseTreeSets();
        ResourceDisc::TearDown();
    }
};

TEST_F(DemoTown, ReadsItsConstantsNamesAndServiceRows)
{
    ObjectFolder folder;
    folder.Init("./", true);
    ASSERT_TRUE(folder.IsInitialised());
    // The constants are looked up through the registered folder, so it has to be initialised and
    // registered before UpdateConstants.
    SetObjectFolder(&folder);

    NeighborhoodConstants_sTheClient.UpdateConstants();
    EXPECT_FLOAT_EQ(gArchValueMultiplier, 0.75f);
    EXPECT_EQ(gNewFamilyStartHour, 8);
    EXPECT_FLOAT_EQ(gPerfectFriendCount, 12.0f);
    EXPECT_FLOAT_EQ(gHouseSizeWeight, 2.5f);
    // The disc's own value. Without a folder the same constant is 20000, as the end of the test
    // shows, so this one was really read.
    EXPECT_EQ(gMoneyForNewFamily, 18500);
    EXPECT_FLOAT_EQ(gYardScoreMultiplier, 0.3f);

    Simulation::NameBank::InitData();
    ASSERT_EQ(Simulation::NameBank::sLastNames.size(), 6u);
    EXPECT_STREQ(Simulation::NameBank::sLastNames[0].c_str(), "Marlowe");
    EXPECT_EQ(Simulation::NameBank::sMaleFirstNames.size(), 12u);
    EXPECT_EQ(Simulation::NameBank::sFemaleFirstNames.size(), 12u);

    // The person template carries the "Adult" row, the baby template the "Baby" row.
    Neighbor adult(1, folder.GetSelectorByName("template_person"));
    EXPECT_EQ(adult.GetTavType(), Neighbor::kAdult);
    Neighbor baby(2, folder.GetSelectorByName("qlm7_baby"));
    EXPECT_EQ(baby.GetTavType(), Neighbor::kBaby);
    // A new record takes its name from the template it was made from.
    EXPECT_STREQ(baby.GetName(), "qlm7_baby");

    // The inventory tables: tokens with their texts, ingredients, clothes,
    // books and compositions.
    EXPECT_EQ(InventoryItems::JournalWordCount(), 1);
    const InventoryTokens carrot = InventoryItems::GetTokenFromID(1);
    // A lookup by id returns a handle that tests false when there is no such token, so it is
    // checked before use.
    ASSERT_TRUE(carrot);
    EXPECT_TRUE(carrot.IsIngredient());
    ELocString name;
    ASSERT_TRUE(carrot.GetName(name));
    // The text arrives as a localisation key and not as translated words.
    EXPECT_STREQ(name.GetKey(), "ui:Token_Carrot");
    EXPECT_EQ(TokenItem(1, 1, 0).GetCost(), 8);
    EXPECT_TRUE(TokenItem(2, 1, 0).IsFish());
    EXPECT_TRUE(TokenItem(4, 1, 0).IsDye());
    EXPECT_EQ(ClothingItem::FindClothingItemID("Shoes", "RopeSandals"), 3);
    EXPECT_EQ(GetBookGuidFromBookData(GetBookDataFromID(2)), 0xF39BD267u);
    EXPECT_EQ(GetUnlearnedComposition(&adult), 1);

    // The global pointer is cleared before the folder is destroyed, so the update that follows
    // finds no folder and falls back to the built-in values.
    SetObjectFolder(nullptr);
    folder.Destroy();
    NeighborhoodConstants_sTheClient.UpdateConstants();
    EXPECT_EQ(gMoneyForNewFamily, 20000);
}

} // namespace
