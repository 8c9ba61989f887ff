// What changes a record as a whole: outfits, colours, content checks, skin
// damage, random looks, names, wishes, costumes; and the texture names the
// record gives the compositor and the prebaked looks.
#include "tests/appearance/record/MakRecordFixture.h"

#include "appearance/record/LooksRandom.h"

#include "appearance/record/MakUtils.h"
#include "engine/resource/EResourceManager.h"
#include "foundation/io/EChecksum.h"
#include "simulation/life/wishes/WishesManager.h"
#include "simulation/town/household/FamilyImpl.h"
#include "simulation/town/record/NameBank.h"
#include "simulation/town/record/Neighbor.h"
#include "simulation/town/services/HouseholdServices.h"
#include "tests/simulation/life/WishesFixture.h"

using namespace recordtest;

namespace
{

TEST_F(Record, OutfitsKeepTheirOwnParts)
{
    MakTavDescription record(Character::kAdultFemale);
    // Choosing the worn outfit again does not throw away unsaved changes.
    record.SetTextureIndex(Character::kTorso, 1);
    record.SetCurrentDressSet(Tav::kCasual);
    EXPECT_EQ(record.GetTextureIndex(Character::kTorso), 1);

    // A hair colour reaches the beard and the eyebrows in every outfit.
    record.SetHairColor(3);
    for (int d = 0; d < kDressSets; ++d)
        for (int part : {Character::kHair, Character::kFacialFeature, Character::kEyebrows})
            EXPECT_EQ(record.GetDressSet(d).texture[part], 3) << d << " " << part;

    // A formal torso stays in the formal outfit; a hair style is everyone's.
    record.SetCurrentDressSet(Tav::kFormal);
    Tav::DressSetInfo others[Tav::kNumDressSets];
    for (int d = 0; d < kDressSets; ++d)
        others[d] = record.GetDressSet(d);
    record.SetClothingSetIndex(Character::kTorso, 2);
    record.SetStyleIndex(Character::kHair, 1);
    record.SaveCurrentDressSet();
    EXPECT_EQ(record.GetDressSet(Tav::kFormal).clothingSet[Character::kTorso], 2);
    for (int d = 0; d < kDressSets; ++d)
    {
        if (d != Tav::kFormal)
        {
            EXPECT_EQ(record.GetDressSet(d).clothingSet[Character::kTorso], others[d].clothingSet[Character::kTorso]);
        }
        EXPECT_EQ(record.GetDressSet(d).style[Character::kHair], 1) << d;
    }
    record.SetCurrentDressSet(Tav::kCasual);
    EXPECT_EQ(record.GetStyleIndex(Character::kHair), 1);
}

TEST_F(Record, ContentChecksCoverWhatTheyMust)
{
    // A male's nude torso is fine.
    MakTavDescription male(Character::kAdultMale);
    for (int d = 0; d < kDressSets; ++d)
        male.DressSet(d).clothingSet[Character::kTorso] = 0;
    male.DressSet(Tav::kCasual).clothingSet[Character::kLowerBody] = 1;
    hooks.npcClothes = 0;
    male.VerifyESRB();
    EXPECT_EQ(hooks.npcClothes, 0);

    // A female's is not, in any outfit.
    MakTavDescription female(Character::kAdultFemale);
    for (int d = 0; d < kDressSets; ++d)
    {
        female.DressSet(d).clothingSet[Character::kTorso] = 1;
        female.DressSet(d).clothingSet[Character::kLowerBody] = 1;
    }
    hooks.npcClothes = 0;
    female.VerifyESRB();
    EXPECT_EQ(hooks.npcClothes, 0);
    female.DressSet(Tav::kSwim).clothingSet[Character::kTorso] = 0;
    female.VerifyESRB();
    EXPECT_EQ(hooks.npcClothes, 1);
    EXPECT_EQ(female.GetCurrentDressSet(), Tav::kCasual);

    // Legs under a one-piece outfit (set 6, "dress", flag 0x40) may stay bare.
    female.DressSet(Tav::kSwim).clothingSet[Character::kTorso] = 6;
    female.DressSet(Tav::kSwim).clothingSet[Character::kLowerBody] = 0;
    hooks.npcClothes = 0;
    female.VerifyESRB();
    EXPECT_EQ(hooks.npcClothes, 0);
    female.DressSet(Tav::kSwim).clothingSet[Character::kTorso] = 1;
    female.VerifyESRB();
    EXPECT_EQ(hooks.npcClothes, 1);
}

class OneHousehold : public HouseholdServices
{
public:
    Neighbor* FindNeighborByID(short id) override { return id == record.GetID() ? &record : nullptr; }
    Neighbor record{5, nullptr};
};

TEST_F(Record, WeatherWearsTheSkin)
{
    FamilyImpl family(1);
    OneHousehold household;
    household.record.SetFamily(&family);
    SetHouseholdServices(&household);
    MakTavDescription record(Character::kAdultMale);

    struct Case
    {
        unsigned char state;
        short points;
        short damage;
        unsigned char expectedState;
        short expectedPoints;
    };
    // 100 points a state, three states.
    const Case cases[] = {{0, 50, 10, 0, 40}, {0, 5, 10, 1, 95}, {2, 4, 10, 2, 4}, {0, 5, 250, 2, 0}};
    for (const Case& c : cases)
    {
        record.SetSkinDegradationState(c.state);
        record.SetSkinHitPoints(c.points);
        Weather::DamageEvent damage;
        damage.amounts[3] = c.damage;
        // No clothes: the skin takes it all.
        for (int d = 0; d < 1; ++d)
            for (int part : {Character::kTorso, Character::kLowerBody, Character::kShoes})
                record.SetClothingSetIndex(part, 0);
        const BitFlags<unsigned int> changed = record.ApplyDamage(5, damage, 1);
        EXPECT_EQ(record.GetSkinDegradationState(), c.expectedState) << c.points << " " << c.damage;
        EXPECT_EQ(record.GetSkinHitPoints(), c.expectedPoints) << c.points << " " << c.damage;
        EXPECT_EQ(changed.testFlag(1), c.expectedState != c.state);
    }
    // An unknown person takes nothing.
    record.SetSkinHitPoints(50);
    Weather::DamageEvent damage;
    damage.amounts[3] = 10;
    record.ApplyDamage(6, damage, 1);
    EXPECT_EQ(record.GetSkinHitPoints(), 50);
    SetHouseholdServices(nullptr);
}

TEST_F(Record, RandomLooksOfTheFamilyScreens)
{
    hooks.flowState = 6;
    MakTavDescription record(Character::kAdultMale);
    const unsigned char noneArm = record.GetBodyPart(Character::kTattooLeftArm)->GetNoneClothingSetIndex(0);
    const unsigned char noneLeg = record.GetBodyPart(Character::kTattooLeftLeg)->GetNoneClothingSetIndex(0);
    for (int i = 0; i < 40; ++i)
    {
        record.Randomize(true);
        ASSERT_EQ(record.GetClothingSetIndex(Character::kTattooLeftArm), noneArm);
        ASSERT_EQ(record.GetClothingSetIndex(Character::kTattooLeftLeg), noneLeg);
        EXPECT_LT(record.GetSkinColor(), 3);
        for (int r = 0; r < 4; ++r)
        {
            const float value = record.GetMorphTargetValue(r);
            EXPECT_EQ(value, std::floor(value));
            EXPECT_LT(value, 10.0f);
            // Within the region's range, which a load holds it to: the
            // look saved is the look loaded.
            EXPECT_EQ(value, MorphTargetParam::HeldToRegion(Character::kAdultMale, r, value)) << r;
        }
        EXPECT_GE(record.GetMorphTargetValue(4), MorphTargetParam::GetMorphValStart(0, 4));
        EXPECT_LT(record.GetMorphTargetValue(4), MorphTargetParam::GetMorphValEnd(0, 4));
    }
    EXPECT_EQ(hooks.npcLooks, 0);
    // Elsewhere the look is a non-player's.
    hooks.flowState = 3;
    record.Randomize(false);
    EXPECT_EQ(hooks.npcLooks, 1);
}

// A repeatable run seeds the looks' own generator: a seed gives the same
// random look again, and drawing it leaves the C library's generator, which
// the careers and the weather draw from, where it was.
TEST_F(Record, ASeededRunsRandomLooksRepeatAndLeaveTheLibrarysGeneratorAlone)
{
    hooks.flowState = 6;
    struct Unseed
    {
        ~Unseed() { Appearance::UnseedLooksRand(); }
    } unseed;
    const auto look = [](unsigned int seed) {
        Appearance::SeedLooksRand(seed);
        MakTavDescription record(Character::kAdultMale);
        record.Randomize(true);
        return Write(record);
    };
    std::srand(3);
    const int next = std::rand();
    std::srand(3);
    const std::vector<unsigned char> drawn = look(9);
    EXPECT_EQ(std::rand(), next);
    EXPECT_EQ(look(9), drawn);
    bool other = false;
    for (unsigned int seed = 10; seed < 15; ++seed)
        other = other || look(seed) != drawn;
    EXPECT_TRUE(other) << "another seed draws another look";
}

TEST_F(Record, NamesKeepTheFamilyName)
{
    Simulation::NameBank::sLastNames = {EString("Stone")};
    Simulation::NameBank::sMaleFirstNames = {EString("Bo")};
    Simulation::NameBank::sFemaleFirstNames = {EString("Ida")};
    MakTavDescription record(Character::kAdultMale);
    // Without UI texts the family name's key is its text.
    record.SetLastName(Units("FamilyName").data());
    record.RandomizeName();
    EXPECT_EQ(Narrow(record.GetLastName()), "FamilyName");
    EXPECT_EQ(Narrow(record.GetFirstName()), "Bo");
    record.SetLastName(Units("Other").data());
    record.RandomizeName();
    EXPECT_EQ(Narrow(record.GetLastName()), "Stone");
    Simulation::NameBank::sLastNames.clear();
    Simulation::NameBank::sMaleFirstNames.clear();
    Simulation::NameBank::sFemaleFirstNames.clear();
}

TEST_F(Record, ChildrenAndTeensDrawNoLifetimeWish)
{
    wishtest::InstalledWishes wishes(wishtest::Bytes());
    struct Case
    {
        int species;
        bool wish;
    };
    const Case cases[] = {{Character::kAdultFemale, true},
                          {Character::kChildFemale, false},
                          {Character::kTeenFemale, false},
                          {Character::kElderMale, true}};
    for (const Case& c : cases)
    {
        MakTavDescription looked(c.species);
        EXPECT_FALSE(looked.GetWishesManager().IsLifetimeWishChosen());
        looked.Randomize(false);
        EXPECT_EQ(looked.GetWishesManager().IsLifetimeWishChosen(), c.wish) << c.species;
        MakTavDescription aged(c.species);
        aged.RandomizeNPCDescForNewAgeType();
        EXPECT_EQ(aged.GetWishesManager().IsLifetimeWishChosen(), c.wish) << c.species;
    }
}

TEST_F(Record, CostumesByName)
{
    MakTavDescription record(Character::kAdultFemale);
    const std::vector<unsigned char> before = Write(record);
    unsigned char live[Character::kNumBodyParts];
    for (int i = 0; i < Character::kNumBodyParts; ++i)
        live[i] = record.GetClothingSetIndex(i);
    EXPECT_FALSE(record.ChangeToCostume("astronaut"));
    EXPECT_FALSE(record.ChangeToCostume(nullptr));
    EXPECT_EQ(Write(record), before);
    for (int i = 0; i < Character::kNumBodyParts; ++i)
        EXPECT_EQ(record.GetClothingSetIndex(i), live[i]) << i;

    ASSERT_TRUE(record.ChangeToCostume("maid"));
    EXPECT_STREQ(record.GetBodyPart(Character::kTorso)->GetClothingSetName(), "maid_uniform");
    // The costume is worn, not saved into an outfit.
    EXPECT_EQ(Write(record), before);
}

// The footsteps hear bare feet where the shoes are the species' nude set.
TEST_F(Record, BareFeetAreTheNudeSetOfTheShoes)
{
    MakTavDescription record(Character::kAdultMale);
    record.SetClothingSetIndex(Character::kShoes, 1);
    EXPECT_FALSE(record.AreFeetBare());
    ASSERT_TRUE(record.ChangeToCostume("naked"));
    EXPECT_TRUE(record.AreFeetBare());
}

TEST_F(Record, TexturesOfTheSkin)
{
    MakTavDescription record(Character::kAdultMale);
    record.SkinTone() = 0;
    const unsigned int light = EChecksum::ComputeSymbol("am_skin_light", 0);
    EXPECT_EQ(record.GetSkinTextureID(0, false), light);
    EXPECT_EQ(record.GetSkinTextureID(0, true), EChecksum::ComputeSymbol("_GAME", light));
    EXPECT_EQ(std::string(record.GetSkinTextureName(0, false).c_str()), "light_0");
    EXPECT_EQ(std::string(record.GetSkinTextureName(0, true).c_str()), "light_0_GAME");
    EXPECT_EQ(record.GetSkinTexturesDatasetID(false), EResourceManager::CalcId("am_sk_light", true));
    // The game's assets shown in the tav maker: the game version always.
    hooks.options.insert("display_game_assets_in_mak");
    EXPECT_EQ(record.GetSkinTextureID(0, false), EChecksum::ComputeSymbol("_GAME", light));
    EXPECT_EQ(record.GetSkinTexturesDatasetID(false), EResourceManager::CalcId("am_sk_light_GAME", true));
    hooks.options.clear();

    record.SkinColor() = 4;
    EXPECT_EQ(record.GetSkinTextureID(0, false), 0u);
    EXPECT_EQ(record.GetSkinTexturesDatasetID(false), 0u);
    EXPECT_EQ(std::string(record.GetSkinTextureName(0, false).c_str()), "0");
}

TEST_F(Record, LayersAndPrebakedNames)
{
    MakTavDescription record(Character::kAdultFemale);
    TextureBlendInfo infos[32];
    EXPECT_EQ(record.GetBodyPartTextureInfo(3, infos, false), 0);
    EXPECT_EQ(record.GetBodyPartTextureInfo(2, infos, false), 1);
    EXPECT_EQ(infos[0].bodyPart, Character::kHair);
    ASSERT_EQ(record.GetBodyPartTextureInfo(1, infos, false), 11);
    EXPECT_EQ(infos[0].bodyPart, Character::kTattooBack);
    EXPECT_EQ(infos[10].bodyPart, Character::kTorso);

    // The names list only the layers that show a texture, in layer order:
    // the skin's texture and the tattoos, the rest as the overlay.
    record.SkinColor() = 3;
    record.SetClothingSetIndex(Character::kTorso, 1);
    record.SetClothingSetIndex(Character::kLowerBody, 1);
    // A texture variation past the set's list shows nothing.
    record.SetTextureIndex(Character::kGloves, 50);
    record.GetBodyPartTextureInfo(1, infos, false);
    std::string skin = std::to_string(record.GetSkinTextureID(1, false));
    ASSERT_NE(skin, "0");
    std::string overlay;
    int zero = 0;
    for (int i = 0; i < 11; ++i)
    {
        if (infos[i].textureId == 0)
        {
            ++zero;
            continue;
        }
        const bool tattoo =
            infos[i].bodyPart >= Character::kTattooBack && infos[i].bodyPart <= Character::kTattooRightLeg;
        std::string& name = tattoo ? skin : overlay;
        name += (name.empty() ? "" : "_") + std::to_string(infos[i].textureId);
    }
    EXPECT_EQ(zero, 1);
    EXPECT_EQ(infos[6].textureId, 0u);
    EXPECT_EQ(record.GetPrebakedTextureName(false, 1), overlay);
    EXPECT_EQ(record.GetPrebakedTextureName(true, 1), skin);
    EXPECT_NE(overlay.find(std::to_string(infos[9].textureId)), std::string::npos);
    // A quadrant without layers names its skin alone.
    EXPECT_EQ(record.GetPrebakedTextureName(true, 3), std::to_string(record.GetSkinTextureID(3, false)));

    // Under a one-piece outfit the legs are left out.
    record.SetClothingSetIndex(Character::kTorso, 6);
    record.GetBodyPartTextureInfo(1, infos, false);
    ASSERT_NE(infos[9].textureId, 0u);
    EXPECT_EQ(record.GetPrebakedTextureName(false, 1).find(std::to_string(infos[9].textureId)), std::string::npos);
}

TEST_F(Record, CompositeNames)
{
    MakTavDescription record(Character::kAdultFemale);
    record.SetFirstName(Units("Ann Marie").data());
    record.SetLastName(Units("Lee").data());
    const EString base = record.GetCompositeTextureBaseName();
    const std::string name = record.GetCompositeTextureName(base.c_str(), 1).c_str();
    EXPECT_EQ(name.rfind("af_body_", 0), 0u) << name;
    EXPECT_EQ(name.find(' '), std::string::npos) << name;
    EXPECT_EQ(record.GetCompositeTextureID(base.c_str(), 1), EResourceManager::CalcId(name.c_str(), true));
}

} // namespace
