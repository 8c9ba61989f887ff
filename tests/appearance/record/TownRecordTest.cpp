// The town's life on the appearance records: a baby's inheritance, a
// resident's new clothes at an age change, and maternity clothes.
#include "appearance/record/MakCatalogServices.h"
#include "tests/appearance/record/MakRecordFixture.h"
#include "tests/simulation/town/LifeFixture.h"

namespace
{

using lifetest::kAdultStart;
using lifetest::kChildStart;
using lifetest::kTeenStart;

// The town's small world with the appearance records as its catalogue's
// descriptions. The services and the tables outlive the fixture's town,
// whose records go only when the base fixture unloads it.
class TownRecords : public lifetest::Life
{
protected:
    TownRecords()
    {
        SetMakGameServices(&Database());
        SetMakRecordServices(&hooks);
        InstallTownServices(&Catalog(), &objectServices);
    }
    ~TownRecords() override
    {
        SetMakRecordServices(nullptr);
        SetMakGameServices(nullptr);
    }

    static MakCatalogServices& Catalog()
    {
        static MakCatalogServices catalog;
        return catalog;
    }
    static recordtest::Database& Database()
    {
        static recordtest::Database database;
        return database;
    }
    static MakTavDescription* Look(const Neighbor* record)
    {
        return dynamic_cast<MakTavDescription*>(GetSelectorTavDescription(record->GetSelector()));
    }

    // Counts the non-player clothes drawn.
    class Hooks : public MakRecordServices
    {
    public:
        void NpcRandomizeClothes(MakTavDescription& record) override
        {
            ++clothes;
            MakRecordServices::NpcRandomizeClothes(record);
        }
        int clothes = 0;
    } hooks;
};

TEST_F(TownRecords, ABabyGrowingIntoAChildInheritsFromItsParentsRecords)
{
    Neighbor* mother = Person(kAdultStart, true);
    Neighbor* father = Person(kAdultStart);
    Neighbor* baby = Person(kChildStart - 1, true);
    Family* home = Household({mother, father, baby});
    MakTavDescription* mum = Look(mother);
    MakTavDescription* dad = Look(father);
    ASSERT_TRUE(mum && dad);
    mum->ClearTav(Character::kAdult | ITavDescription::kGenderFemale, false, true);
    dad->ClearTav(Character::kAdult | ITavDescription::kGenderMale, false, true);
    // Colour 3 passes colour and tone from one parent, and parents alike in
    // a region pass exactly their value: the child's look is foreseeable.
    const int species = mum->GetSpecies();
    const float face = MorphTargetParam::ConvertScaleToMorphVal(0.3f, species, 0);
    const float body = MorphTargetParam::ConvertScaleToMorphVal(0.7f, species, 5);
    for (MakTavDescription* parent : {mum, dad})
    {
        parent->SkinColor() = 3;
        parent->SkinTone() = 1;
        parent->SetMorphTargetValue(0, face);
        parent->SetMorphTargetValue(5, body);
    }
    baby->SetMotherDescription(CopyTavDescription(mum));
    baby->SetFatherDescription(CopyTavDescription(dad));
    Live(baby);
    baby->UpdateAge();
    SetClock(2, 12, 0);
    baby->UpdateAge();

    Neighbor* child = baby->ManageBabyToChildTransition();
    ASSERT_NE(child, nullptr);
    const MakTavDescription* look = Look(child);
    ASSERT_NE(look, nullptr);
    EXPECT_EQ(look->GetAge(), static_cast<unsigned int>(Character::kChild));
    EXPECT_EQ(look->GetGender(), static_cast<unsigned int>(ITavDescription::kGenderFemale));
    EXPECT_EQ(look->GetSkinColor(), 3);
    EXPECT_EQ(look->GetSkinTone(), 1);
    EXPECT_FLOAT_EQ(look->GetMorphTargetValue(0), face);
    EXPECT_FLOAT_EQ(look->GetMorphTargetValue(5), body);
    home->RemoveAllMembers();
}

TEST_F(TownRecords, OnlyAResidentWhoIsNeitherPlayableNorAServicePersonGetsNewClothesWhenItAges)
{
    Neighbor* outsider = Person(kTeenStart - 1);
    Neighbor* player = Person(kTeenStart - 1);
    Family* home = Household({player});
    households.controlled = home->GetFamilyNumber();
    Live(player);
    // A record's own dress check re-dresses a bare outfit at any change;
    // only the re-roll comes on top of it.
    int before = hooks.clothes;
    player->SetNeighborPersonData(Neighbor::kAgeInDays, kTeenStart);
    const int playerDraws = hooks.clothes - before;
    before = hooks.clothes;
    outsider->SetNeighborPersonData(Neighbor::kAgeInDays, kTeenStart);
    const int outsiderDraws = hooks.clothes - before;
    EXPECT_EQ(outsiderDraws, playerDraws + 1) << playerDraws << " for the player's tav";
    ASSERT_NE(Look(outsider), nullptr);
    EXPECT_EQ(Look(outsider)->GetAge(), static_cast<unsigned int>(Character::kTeen));
    home->RemoveAllMembers();
}

TEST_F(TownRecords, PregnancyPutsMaternityClothesOfTheCurrentDressSetOnTorsoAndLowerBody)
{
    Neighbor* mother = Person(kAdultStart, true);
    MakTavDescription* look = Look(mother);
    ASSERT_NE(look, nullptr);
    look->ClearTav(Character::kAdult | ITavDescription::kGenderFemale, false, true);
    look->SetCurrentDressSet(Tav::kCasual);
    mother->WearRandomPregnancyClothes();
    EXPECT_EQ(look->GetBodyPart(Character::kTorso)->GetClothingFlags() & Tav::kMaternity, 0u)
        << "only a pregnant mother changes";
    mother->SetNeighborPersonData(Neighbor::kPregnant, 1);
    mother->WearRandomPregnancyClothes();
    for (int part : {Character::kTorso, Character::kLowerBody})
        EXPECT_NE(look->GetBodyPart(part)->GetClothingFlags() & Tav::kMaternity, 0u) << part;
    EXPECT_EQ(look->GetCurrentDressSet(), static_cast<unsigned int>(Tav::kCasual));
}

} // namespace
