// Texture names, weather damage, wear and repair.
#include "tests/appearance/MakFixture.h"

#include "simulation/town/household/InventoryItem.h"

#include <string>

namespace
{

using maktest::MakTables;

// The texture name joins a prefix, the set's name and the variation's name: "amTO", "shirt" and
// "red". The mask name has a number in place of the variation, the degradation state plus one, so
// state 0 gives 1 and state 2 gives 3. Its argument adds "_GAME".
TEST_F(MakTables, NamesAreBuiltFromTheirPieces)
{
    auto torso = Make(Character::kTorso);
    torso->SetClothingSetIndex(1);
    torso->TextureIndex() = 2;
    EXPECT_STREQ(torso->GetTextureName(true).c_str(), "amTOshirt_red");
    EXPECT_STREQ(torso->GetIconTextureName().c_str(), "amTOshirt_red_ICON");
    EXPECT_STREQ(torso->GetReflectionMaskName(false).c_str(), "amTOshirt_1_RFL");
    torso->DegradationState() = 2;
    EXPECT_STREQ(torso->GetReflectionMaskName(true).c_str(), "amTOshirt_3_RFL_GAME");
    EXPECT_EQ(torso->GetReflectionMaskID(true), EResourceManager::CalcId("amTOshirt_3_RFL_GAME", true));
    // The head puts its style in the name.
    auto head = Make(Character::kHead);
    EXPECT_STREQ(head->GetTextureName(false).c_str(), "amHDface_HDs0_pale");
}

TEST_F(MakTables, ANudePartHasNoReflectionMask)
{
    auto torso = Make(Character::kTorso);
    torso->SetClothingSetIndex(0);
    EXPECT_STREQ(torso->GetReflectionMaskName(true).c_str(), "");
    EXPECT_EQ(torso->GetReflectionMaskID(true), EResourceManager::CalcId("", true));
}

struct ArmorCase
{
    const char* name;
    // The set worn, which decides the armour.
    unsigned char set;
    Weather::DamageEvent event;
    short multiplier;
    // Out of the 10 points the item starts with; 10 means that nothing got through.
    int hitPointsLeft;
};

class Armor : public MakTables, public testing::WithParamInterface<ArmorCase>
{
};

// A shirt (armour 2 against type 0) or a dress (255 against type 0) worn
// with 10 hit points.
TEST_P(Armor, TakesOffWhatItHolds)
{
    ClothingItem item;
    item.SetCurrentHitPoints(10);
    auto torso = Make(Character::kTorso);
    torso->SetClothingSetIndex(GetParam().set);
    // With an item set, the damage is taken from the item's hit points, which is why the checks
    // read the item and not the torso.
    torso->SetClothingItem(&item);
    // The answer reports changes of state, not lost points, so it is 0 even where points are lost.
    EXPECT_EQ(torso->ApplyDamage(GetParam().event, GetParam().multiplier).Value(), 0u);
    EXPECT_EQ(item.GetCurrentHitPoints(), GetParam().hitPointsLeft);
    EXPECT_EQ(item.GetIsDamaged(), GetParam().hitPointsLeft != 10);
}

// Each type loses its armour times the multiplier, and what is left is added up: 5 - 2 = 3 leaves
// 7, and 5 - 2 * 2 = 1 leaves 9. In TypesAddUp the 1 against armour 2 counts as 0, not as -1, so 2
// + 3 = 5 leaves 5. Armour 255 blocks its type whole, since a mere subtraction from 5000 would let
// 4745 through. The fourth amount is left out.
INSTANTIATE_TEST_SUITE_P(Events, Armor,
                         testing::Values(ArmorCase{"ArmourTwoAgainstFive", 1, {{5, 0, 0, 0}}, 1, 7},
                                         ArmorCase{"TwiceTheArmour", 1, {{5, 0, 0, 0}}, 2, 9},
                                         ArmorCase{"TypesAddUp", 1, {{1, 2, 3, 0}}, 1, 5},
                                         ArmorCase{"SkinDamageIsNotTheClothes", 1, {{0, 0, 0, 9}}, 1, 10},
                                         ArmorCase{"ImmuneAgainstTypeZero", 2, {{5000, 0, 0, 0}}, 1, 10},
                                         ArmorCase{"ImmuneButNotToOthers", 2, {{5000, 4, 0, 0}}, 1, 6}),
                         [](const testing::TestParamInfo<ArmorCase>& param) { return param.param.name; });

TEST_F(MakTables, DamageWearsAPieceThroughItsStates)
{
    ClothingItem item;
    auto torso = Make(Character::kTorso);
    torso->SetClothingSetIndex(3); // no armour, 10 points a state, 3 states
    torso->SetClothingItem(&item);

    item.SetCurrentHitPoints(10);
    Weather::DamageEvent small;
    small.amounts[0] = 4;
    EXPECT_EQ(torso->ApplyDamage(small, 1).Value(), 0u);
    EXPECT_EQ(item.GetCurrentHitPoints(), 6);
    EXPECT_TRUE(item.GetIsDamaged());
    EXPECT_EQ(torso->GetDegradationState(), 0);

    item.SetCurrentHitPoints(10);
    Weather::DamageEvent big;
    // The first 10 of the 25 use up state 0, the next 10 use up the refilled state 1, and the last
    // 5 come off the 10 points of state 2, leaving 5. One event can thus cross several states.
    big.amounts[1] = 25;
    EXPECT_EQ(torso->ApplyDamage(big, 1).Value(), 0x2u);
    EXPECT_EQ(torso->GetDegradationState(), 2);
    EXPECT_EQ(item.GetCurrentHitPoints(), 5);

    // At the last state the piece wears no further and keeps its points.
    EXPECT_EQ(torso->ApplyDamage(big, 1).Value(), 0u);
    EXPECT_EQ(torso->GetDegradationState(), 2);
    EXPECT_EQ(item.GetCurrentHitPoints(), 5);
}

TEST_F(MakTables, PartsThatDoNotWearTakeNoDamage)
{
    Weather::DamageEvent event;
    event.amounts[0] = 50;
    // No clothing item is set on these parts, so damage and state are read from the part itself.
    for (int part : {Character::kHead, Character::kScalp, Character::kGlasses, Character::kEyes, Character::kGloves})
    {
        auto made = Make(part);
        EXPECT_EQ(made->ApplyDamage(event, 1).Value(), 0u) << part;
        EXPECT_FALSE(made->GetIsDamaged()) << part;
        EXPECT_EQ(made->GetDegradationState(), 0) << part;
    }
}

TEST_F(MakTables, RepairResetsTheStateThenMovesToTheRepairedStyle)
{
    auto torso = Make(Character::kTorso);
    torso->SetClothingSetIndex(1);
    torso->StyleIndex() = 2; // its repaired style is 1
    torso->ModelIndex() = 2;
    torso->DegradationState() = 2;
    // A repair takes one step at a time. While the piece is worn it resets the state and answers
    // 0x2; only an unworn piece moves to its repaired style, which answers 0x1 and takes the model
    // along.
    EXPECT_EQ(torso->Repair().Value(), 0x2u);
    EXPECT_EQ(torso->GetDegradationState(), 0);
    EXPECT_EQ(torso->GetStyleIndex(), 2);
    EXPECT_EQ(torso->Repair().Value(), 0x1u);
    EXPECT_EQ(torso->GetStyleIndex(), 1);
    EXPECT_EQ(torso->GetModelIndex(), 1);
    // Style 1 names style 0 as its repair; from style 0 a repair moves on no more.
    EXPECT_EQ(torso->Repair().Value(), 0x1u);
    EXPECT_EQ(torso->GetStyleIndex(), 0);
    EXPECT_EQ(torso->Repair().Value(), 0u) << "style 0 stays";
}

TEST_F(MakTables, DegradeAndRepairOfABadStyleChangeNothing)
{
    auto torso = Make(Character::kTorso);
    torso->SetClothingSetIndex(1);
    // A style the set does not have. Both calls must leave it standing and answer 0; bringing it
    // back into range is not their task.
    torso->StyleIndex() = 7;
    EXPECT_EQ(torso->Degrade().Value(), 0u);
    EXPECT_EQ(torso->Repair().Value(), 0u);
    EXPECT_EQ(torso->GetStyleIndex(), 7);
    EXPECT_EQ(torso->GetDegradationState(), 0);
}

TEST_F(MakTables, TheFacialFeatureIsWornOnlyByTypeTwo)
{
    auto beard = Make(Character::kFacialFeature);
    beard->SetClothingSetIndex(1);
    // Gives the beard its 8 hit points, which the damage below needs to start from. It has no
    // clothing item, so the part keeps the points itself.
    beard->SwitchToFirstAvailableDegradationStage();
    EXPECT_EQ(beard->GetCurrentHitPoints(), 8);
    for (int type : {0, 1, 3})
        EXPECT_EQ(beard->GetArmorValue(type), 255) << type;
    EXPECT_EQ(beard->GetArmorValue(2), 4);
    // A type past the known ones answers 0, no armour, and not the 255 of immunity.
    EXPECT_EQ(beard->GetArmorValue(7), 0);
    Weather::DamageEvent event;
    event.amounts[0] = 100;
    event.amounts[1] = 100;
    event.amounts[2] = 7;
    // The two hundreds meet armour 255 and do nothing. Of the 7 of type 2, armour 4 lets 3
    // through, and 8 - 3 leaves 5.
    EXPECT_EQ(beard->ApplyDamage(event, 1).Value(), 0u);
    EXPECT_EQ(beard->GetCurrentHitPoints(), 5);
    EXPECT_TRUE(beard->GetIsDamaged());
    EXPECT_EQ(beard->GetReflectionMaskID(false), 0u);
}

} // namespace
