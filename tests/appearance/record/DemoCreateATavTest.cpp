// The demo disc's tav-making database: it compiles, and every body
// part of the demo town's species dresses in its default, none and nude
// sets and in the outfits without a repair.
#include "appearance/bodyparts/TavBodyParts.h"
#include "appearance/record/MakGameServices.h"
#include "appearance/record/MakTavDescription.h"
#include "appearance/record/MakUtils.h"
#include "tests/support/CheckedTables.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace
{

// Reads the demo disc's database source, serves it to the record code through DemoDatabase, and
// checks what body parts, outfits, skins and hair resolve to. The lookups take no database
// argument, so each test installs one with SetMakGameServices before its first lookup. It takes it
// out again while the database still exists, as the test owns it. The parameterized tests do this
// in their fixture, the others by hand.
std::string DemoSource()
{
    std::ifstream in(std::string(TAVS_CONTENT_DIR) + "/quickdatas/CREATEATAV.json");
    EXPECT_TRUE(in.good());
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class DemoDatabase : public MakGameServices
{
public:
    const EQTableSet* GetCreateATavDatabase() override { return &tables.Tables(); }
    // Built from the file along with the object, so every test that makes a DemoDatabase reads the
    // source anew. The pointer handed out above is good only while this object lives.
    CheckedTables tables{DemoSource()};
};

class DemoCreateATav : public testing::TestWithParam<int>
{
protected:
    // Members are constructed before this body runs, so the tables are complete when the service
    // is installed. In the destructor the body runs first, so the service is gone before the
    // tables are.
    DemoCreateATav() { SetMakGameServices(&database); }
    ~DemoCreateATav() override { SetMakGameServices(nullptr); }

    // Whether a part in the set that `choose` picks passes its checks
    // untouched.
    template <typename Choose>
    void ExpectValid(const char* what, Choose choose)
    {
        for (int part = 0; part < Character::kNumBodyParts; ++part)
        {
            std::unique_ptr<TavBodyPart> made(TavBodyPart::CreateInstance(part, GetParam()));
            ASSERT_NE(made, nullptr);
            // `choose` both picks the set and says whether the part has one of that sort; a part
            // without it is skipped and does not fail.
            if (!choose(*made))
                continue;
            // Remembered before the check. If IsValid repaired the part by switching its set, the
            // comparison afterwards would show it even with a true result.
            const unsigned char set = made->GetClothingSetIndex();
            EXPECT_TRUE(made->IsValid(false, false)) << what << " " << MakUtils::GetBodyPartName(part);
            EXPECT_EQ(made->GetClothingSetIndex(), set);
        }
    }

    DemoDatabase database;
};

TEST_P(DemoCreateATav, EveryPartHasItsSets)
{
    ASSERT_TRUE(MakUtils::GetBodyData(GetParam()));
    ExpectValid("default", [](TavBodyPart& part) {
        part.SetToDefault();
        return true;
    });
    ExpectValid("nude", [](TavBodyPart& part) {
        // Asked first because not every part has a nude set, and SetToNude is meant for those that
        // do. The "none" case below follows the same pattern.
        if (!part.HasNudeSet())
            return false;
        part.SetToNude();
        return true;
    });
    ExpectValid("none", [](TavBodyPart& part) {
        if (!part.HasNoneSet())
            return false;
        part.SetToNone();
        return true;
    });
}

TEST_P(DemoCreateATav, OutfitsNameSetsTheSpeciesHas)
{
    for (const char* outfit : {"maid", "firefighter", "grimreaper", "repairman", "burglar", "career_cop", "repoman"})
    {
        const Tav::CostumesQLM6 costume = MakUtils::GetCostumeData(outfit);
        ASSERT_TRUE(costume) << outfit;
        // The position in this list is the body part number, so `part` serves both as index and as
        // argument to the lookups below.
        const VECTOR<const char*> names = MakUtils::GetClothingSetNames(GetParam(), costume);
        for (unsigned int part = 0; part < names.size(); ++part)
        {
            const char* name = names[part];
            // A null or empty name means that the outfit names no set for this part.
            if (!name || !name[0])
                continue;
            const unsigned char set = MakUtils::GetClothingSetIndexByName(GetParam(), static_cast<int>(part), name);
            // Goes from name to index and back to name. Checking the index alone would not tell a
            // real match from some other set's index.
            EXPECT_STREQ(MakUtils::GetClothingSetData(GetParam(), static_cast<int>(part), set).name(), name)
                << outfit << " " << part;
        }
    }
}

// Runs both parameterized tests once for each of these four species, eight tests in all.
INSTANTIATE_TEST_SUITE_P(Species, DemoCreateATav,
                         testing::Values(Character::kAdultMale, Character::kAdultFemale, Character::kChildFemale,
                                         Character::kTeenFemale));

// A skin row is read at wear state + wear states x quadrant + 3 x tone: a
// row too short for a high tone left that person's body (the only skin a
// dressed person shows is the hands) or scalp without a texture, drawn
// black. Every species, colour, tone, quadrant and wear state finds one.
TEST(DemoCreateATavSkins, EveryColourToneQuadrantAndWearStateHasATexture)
{
    DemoDatabase database;
    SetMakGameServices(&database);
    // Each species gets 4 colours x 6 tones x 3 wear states x 3 quadrants, which is 216 lookups.
    for (int species = 0; species < Character::kNumSpecies; ++species)
        for (unsigned char colour = 0; colour < 4; ++colour)
            for (unsigned char tone = 0; tone < 6; ++tone)
            {
                // Made anew for each colour and tone, because the wear added below would otherwise
                // carry over into the next one.
                MakTavDescription record(species);
                record.SkinColor() = colour;
                record.SkinTone() = tone;
                for (int wear = 0; wear < 3; ++wear)
                {
                    for (int quadrant = 0; quadrant < 3; ++quadrant)
                        EXPECT_NE(record.GetSkinTextureID(quadrant, false), 0u)
                            << "species " << species << " colour " << int(colour) << " tone " << int(tone)
                            << " quadrant " << quadrant << " wear " << wear;
                    // Wear can only be moved on step by step, so it is the outer loop and all
                    // quadrants are read before each step. `wear` itself just counts the steps for
                    // the message.
                    record.DegradeSkin();
                }
            }
    SetMakGameServices(nullptr);
}

TEST(DemoCreateATavTypes, IdsAreTheNamesHashes)
{
    DemoDatabase database;
    SetMakGameServices(&database);
    std::unique_ptr<TavBodyPart> hair(TavBodyPart::CreateInstance(Character::kHair, Character::kAdultFemale));
    // The 3 is the body part, which has to be the hair's number for the index to suit the part
    // made above.
    hair->SetClothingSetIndex(MakUtils::GetClothingSetIndexByName(Character::kAdultFemale, 3, "short"));
    // Picks the texture within the set; number 1 of "short" is the brown one, as the names
    // expected below show.
    hair->TextureIndex() = 1;
    EXPECT_EQ(hair->GetTextureID(false), EResourceManager::CalcId("af_hair_short_brown", true));
    // The scalp map has a texture of its own, named like the hair texture with "_scalp" added.
    EXPECT_EQ(hair->GetCompositedTextureID(false, Tav::kMapScalp),
              EResourceManager::CalcId("af_hair_short_brown_scalp", true));
    // The cast is needed because the model is asked for through TavModeledBodyPart, while
    // CreateInstance returns the general part.
    EXPECT_EQ(dynamic_cast<TavModeledBodyPart*>(hair.get())->GetModelID(),
              EResourceManager::CalcId("af_hair_short_m0", true));
    EXPECT_STREQ(MakUtils::GetBodyPartTypeInfoTable().typeCodes().VectorGetByIndex(6), "tf");
    SetMakGameServices(nullptr);
}

} // namespace
