#include "simulation/town/life/LifeSpan.h"
#include "simulation/town/neighborhood/ENeighborhoodCustomChar.h"
#include "simulation/town/neighborhood/NeighborhoodConstants.h"
#include "simulation/town/record/Neighbor.h"
#include "simulation/town/record/TownTavDescription.h"
#include "simulation/town/services/TownServices.h"
#include "tests/simulation/town/TownFixtures.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

void ExpectDefaults()
{
    EXPECT_FLOAT_EQ(gArchValueMultiplier, 0.7f);
    EXPECT_EQ(gNewFamilyStartHour, 7);
    EXPECT_FLOAT_EQ(gPerfectFriendCount, 15.0f);
    EXPECT_FLOAT_EQ(gHouseSizeWeight, 3.0f);
    EXPECT_EQ(gMoneyForNewFamily, 20000);
    EXPECT_FLOAT_EQ(gYardScoreMultiplier, 0.33f);
}

void Scramble()
{
    gArchValueMultiplier = gPerfectFriendCount = gHouseSizeWeight = gYardScoreMultiplier = -1.0f;
    gNewFamilyStartHour = gMoneyForNewFamily = -1;
}

TEST(NeighborhoodConstants, WithoutConstantDataTheDefaultsHold)
{
    EXPECT_EQ(NeighborhoodConstants_sTheClient.GetBlock(), 4);
    Scramble();
    NeighborhoodConstants_sTheClient.UpdateConstants();
    ExpectDefaults();

    // A catalogue whose global file has no set 4.
    CompiledCatalog catalog("");
    EXPECT_EQ(NeighborhoodConstants_sTheClient.GetNamespaceID(), catalog.folder.GetGlobNamespaceID());
    Scramble();
    NeighborhoodConstants_sTheClient.UpdateConstants();
    ExpectDefaults();
}

TEST(NeighborhoodConstants, SetFourIsReadByNameAndTruncatedWhereWhole)
{
    {
        CompiledCatalog catalog(R"(, "floatConstants": [
            {"id": 3, "constants": [{"name": "money for new family", "value": 1.0}]},
            {"id": 4, "constants": [{"name": "yard score multiplier", "value": 0.5},
                                    {"name": "money for new family", "value": 12345.9},
                                    {"name": "new family start hour", "value": 9.75},
                                    {"name": "architecture value multiplier", "value": 1.25}]}])");
        NeighborhoodConstants_sTheClient.UpdateConstants();
        EXPECT_FLOAT_EQ(gYardScoreMultiplier, 0.5f);
        EXPECT_EQ(gMoneyForNewFamily, 12345);
        EXPECT_EQ(gNewFamilyStartHour, 9);
        EXPECT_FLOAT_EQ(gArchValueMultiplier, 1.25f);
        EXPECT_FLOAT_EQ(gPerfectFriendCount, 15.0f) << "a constant missing from the set keeps its default";
        EXPECT_FLOAT_EQ(gHouseSizeWeight, 3.0f);
    }
    EXPECT_EQ(NeighborhoodConstants_sTheClient.GetNamespaceID(), 0xFFFFFFFFu) << "the catalogue's end forgets it";
    NeighborhoodConstants_sTheClient.UpdateConstants();
    ExpectDefaults();
}

TEST(NeighborWeight, TheWeightMorphScalesToMinusOneHundredToOneHundred)
{
    struct Case
    {
        float scale;
        short weight;
    };
    const Case cases[] = {{1.0f, 100}, {0.5f, 0},     {0.0f, -100},    {0.75f, 50},
                          {1.5f, 100}, {-0.5f, -100}, {40000.0f, 100}, {-1e30f, -100}};
    for (const Case& c : cases)
    {
        TownTavDescription description;
        description.SetMorphTargetValue(TownTavDescription::kWeightRegion, c.scale);
        Neighbor record;
        record.CopyWeightMorphData(&description);
        EXPECT_EQ(record.GetNeighborPersonData(Neighbor::kWeight), c.weight) << c.scale;
    }
}

TEST(NeighborDescription, CopyingADescriptionSetsAgeMaximumAgeTraitsAndWeight)
{
    LifeSpan::DestroySingleton();
    TownTavDescription description;
    description.SetAgeInDays(30);
    description.SetMorphTargetValue(TownTavDescription::kWeightRegion, 0.8f);
    Simulation::TraitManager traits;
    ASSERT_TRUE(traits.AddTrait(0x11000002));
    description.SetTraitManager(traits);
    Neighbor record;
    record.CopyDataFromTavDescription(&description);
    EXPECT_EQ(record.GetNeighborPersonData(Neighbor::kAgeInDays), 30);
    EXPECT_EQ(record.GetTavType(), Neighbor::kAdult);
    EXPECT_EQ(record.GetNeighborPersonData(Neighbor::kMaximumAge), 48);
    EXPECT_EQ(record.GetNeighborPersonData(Neighbor::kWeight), 60);
    EXPECT_TRUE(record.IsFat());
}

TEST(CustomCharacter, CopiesOnlyWithinThePersonDataBounds)
{
    Neighbor record;
    for (int i = 0; i < Neighbor::kPersonDataCount; ++i)
        if (i != Neighbor::kAgeInDays)
            record.SetNeighborPersonData(i, static_cast<short>(i + 1000));

    ENeighborhoodCustomChar character;
    character.CopyFromNeighborData(&record, 0, 109);
    character.CopyFromNeighborData(&record, -1, 5);
    character.CopyFromNeighborData(nullptr, 0, 5);
    EXPECT_TRUE(character.GetNeighborData().empty());
    character.CopyFromNeighborData(&record, 100, 108);
    EXPECT_EQ(character.GetNeighborData().size(), 9u);
    EXPECT_EQ(character.GetNeighborData().at(108), 1108);

    Neighbor target;
    target.SetNeighborPersonData(99, 5);
    character.SetNeighborData(3, 77);
    character.CopyToNeighborData(&target, 0, 109);
    EXPECT_EQ(target.GetNeighborPersonData(3), 0);
    character.CopyToNeighborData(&target, 0, 108);
    EXPECT_EQ(target.GetNeighborPersonData(3), 77);
    EXPECT_EQ(target.GetNeighborPersonData(0), 0) << "an index never stored writes 0";
    EXPECT_EQ(target.GetNeighborPersonData(108), 1108);
    EXPECT_EQ(target.GetNeighborPersonData(100), 1100);
    EXPECT_EQ(target.GetNeighborPersonData(99), 0) << "overwritten with 0 too";
}

TEST(CustomCharacter, StartsEmptyAndHoldsOneDescription)
{
    EXPECT_EQ(ENeighborhoodCustomChar().GetCustomTavDescription(), nullptr)
        << "the catalogue's services make the description, and none are installed";
    TownCatalogServices catalog;
    TownObjectServices objects;
    InstallTownServices(&catalog, &objects);
    ENeighborhoodCustomChar character;
    InstallTownServices(nullptr, nullptr);
    ASSERT_NE(character.GetCustomTavDescription(), nullptr);
    EXPECT_EQ(character.GetCustomTavDescription()->GetSpecies(), 0);
    EXPECT_EQ(character.GetThumbnail(), nullptr);
    EXPECT_EQ(character.GetFamily(), nullptr);
    EXPECT_EQ(character.GetStartingLot(), 0);
    EXPECT_FALSE(character.IsTavInSlot());
    EXPECT_FALSE(character.IsNewTavInSlot());
    EXPECT_TRUE(character.GetRelations().empty());
    character.AddRelation(7, static_cast<eConstructRelationType>(2));
    character.AddRelation(7, static_cast<eConstructRelationType>(3));
    EXPECT_EQ(character.GetRelations().at(7), 3);
    character.SetCustomTavDescription(new TownTavDescription(1));
    EXPECT_EQ(character.GetCustomTavDescription()->GetSpecies(), 1);
}

TEST(CustomCharacter, SavingARecordTakesItsDataNamesAndAppearance)
{
    TownCatalogServices catalog;
    TownObjectServices objects;
    InstallTownServices(&catalog, &objects);
    {
        ObjSelector selector;
        auto* appearance =
            static_cast<TownTavDescription*>(static_cast<ITavDescription*>(catalog.CreateTavDescription(0)));
        appearance->SetMorphTargetValue(2, 0.25f);
        appearance->SetTavType(Neighbor::kTeen);
        selector.mpTavDescription = appearance;
        selector.mUserName = u"Ada";
        selector.mUserLastName = u"Brandt";
        Neighbor record(1, &selector);
        for (int i = 0; i < Neighbor::kPersonDataCount; ++i)
            if (i != Neighbor::kAgeInDays)
                record.SetNeighborPersonData(i, static_cast<short>(i + 1));
        record.SetNeighborPersonData(Neighbor::kAgeInDays, 12);

        ENeighborhoodCustomChar character;
        record.SaveToCharacter(character);
        ASSERT_NE(character.GetCustomTavDescription(), nullptr);
        std::vector<int> stored;
        for (const auto& entry : character.GetNeighborData())
            stored.push_back(entry.first);
        EXPECT_EQ(stored,
                  (std::vector<int>{0, 1, 2, 4, 5, 6, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 32, 33, 34, 35, 37, 48}));
        EXPECT_EQ(character.GetNeighborData().at(37), 12);
        EXPECT_EQ(character.GetCustomTavDescription()->GetTavType(), Neighbor::kTeen);
        EXPECT_FLOAT_EQ(character.GetCustomTavDescription()->GetMorphTargetValue(2), 0.25f);
        EXPECT_EQ(TavFirstName(*character.GetCustomTavDescription()), u"Ada");
        EXPECT_EQ(TavLastName(*character.GetCustomTavDescription()), u"Brandt");
        catalog.DestroyTavDescription(appearance);
        selector.mpTavDescription = nullptr;
    }
    InstallTownServices(nullptr, nullptr);
}

} // namespace
