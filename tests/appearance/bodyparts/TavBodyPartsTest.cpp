// The head, hair, facial feature and torso rules.
#include "tests/appearance/MakFixture.h"

#include "appearance/record/MakTavDescription.h"
#include "platform/os/OS.h"
#include "simulation/town/neighborhood/Neighborhood.h"
#include "simulation/town/record/Neighbor.h"

#include <string>
#include <vector>

namespace
{

using maktest::MakTables;

// One row pairs a code and a style within that code with the model number that counts across the
// codes.
struct HeadModelCase
{
    unsigned char code;
    unsigned char style;
    unsigned char model;
};

// MakTables is already a test fixture, so only WithParamInterface is added; TestWithParam would
// bring in a second testing::Test base.
class HeadModels : public MakTables, public testing::WithParamInterface<HeadModelCase>
{
};

// The head's codes have 1, 4, 2, 3 and 2 styles: 12 models in all.
TEST_P(HeadModels, AreNumberedAcrossItsCodes)
{
    auto head = Make(Character::kHead);
    const HeadModelCase& c = GetParam();
    // Model 12 is one past the last. It falls back to code 0, style 0, and that pair maps forward
    // to model 0, so only the way back can be checked for it.
    if (c.model < 12)
    {
        EXPECT_EQ(head->CalculateModelIndexFromModelCodeIndexAndStyleIndex(c.code, c.style), c.model);
    }
    EXPECT_EQ(head->CalculateModelCodeIndexFromModelIndex(c.model), c.code);
    EXPECT_EQ(head->CalculateStyleIndexFromModelIndex(c.model), c.style);
}

// A code's first model is the sum of the style counts before it. Code 1 starts at 1, so its style
// 3 is model 4; code 2 starts at 1 + 4 = 5, so style 1 is model 6; code 4 starts at 1 + 4 + 2 + 3
// = 10, so style 1 is model 11.
INSTANTIATE_TEST_SUITE_P(Models, HeadModels,
                         testing::Values(HeadModelCase{0, 0, 0}, HeadModelCase{1, 0, 1}, HeadModelCase{1, 3, 4},
                                         HeadModelCase{2, 1, 6}, HeadModelCase{4, 1, 11}, HeadModelCase{0, 0, 12}));

TEST_F(MakTables, HeadIconsOfAFaceRegion)
{
    auto head = Make<TavBodyPartHead>(Character::kHead);
    EXPECT_EQ(head->CalculateStartingIconIndexFromModelCodeIndex(0), 0);
    // Code 0 adds no icons, so code 1 starts at 0 as well.
    EXPECT_EQ(head->CalculateStartingIconIndexFromModelCodeIndex(1), 0);
    EXPECT_EQ(head->CalculateStartingIconIndexFromModelCodeIndex(3), 8);
    std::vector<unsigned int> ids;
    // The argument is a morph region, not a code. Region 5 is code 3, which starts at icon 8 and
    // has 4 icons, so icons 8 to 11 give ids 108 to 111.
    head->GetFacePresetShaderIds(5, ids);
    EXPECT_EQ(ids, (std::vector<unsigned int>{108, 109, 110, 111}));
    // Emptied so that the next comparison holds whether the call appends to the vector or replaces
    // it.
    ids.clear();
    head->GetFacePresetShaderIds(4, ids); // code 4: starts at 5 + 3 + 4 = 12, 3 icons
    EXPECT_EQ(ids, (std::vector<unsigned int>{112, 113, 114}));
    EXPECT_EQ(head->GetIconTextureID(40), 0u) << "past the icon list";
    EXPECT_EQ(head->ConvertModelCodeToMorphRegion(3), 5);
    EXPECT_EQ(head->ConvertMorphRegionToModelCode(5), 3);
    EXPECT_EQ(head->ConvertMorphRegionToModelCode(0), 0);
    EXPECT_STREQ(head->GetSpecialIconTextureName(2).c_str(), "amHDface_HDs0_pale_2_ICON");
}

TEST_F(MakTables, AHeadWithATextureIsResetWithItsMessage)
{
    MakTavDescription record(Character::kAdultMale);
    // The record takes 16-bit units as unsigned short, while a u"" literal is char16_t, a distinct
    // type of the same width here, hence the cast. Both names reappear at the end of the expected
    // message.
    record.SetFirstName(reinterpret_cast<const unsigned short*>(u"Bo"));
    record.SetLastName(reinterpret_cast<const unsigned short*>(u"Reed"));
    auto head = Make(Character::kHead);
    head->Init(&record);
    // This is the only index the test sets, and a texture index of 1 is enough to make Validate
    // reset the head.
    head->TextureIndex() = 1;
    const bool wasOn = OSHostReportEnabled();
    // The report switch is shared by the whole program. It has to be on for the message to reach
    // stderr, and the old value is put back afterwards so that other tests run with the setting
    // they expect.
    OSHostSetReportEnabled(true);
    testing::internal::CaptureStderr();
    head->Validate();
    const std::string text = testing::internal::GetCapturedStderr();
    OSHostSetReportEnabled(wasOn);
    EXPECT_EQ(text, "Head has invalid model or model code index of non-zero.  Resetting. Bo Reed\n");
    EXPECT_EQ(head->GetTextureIndex(), 0);
    EXPECT_EQ(head->GetClothingSetIndex(), 0);
    EXPECT_EQ(head->GetCurrentHitPoints(), 0);
}

TEST_F(MakTables, HairCannotWearItsBottomCode)
{
    auto hair = Make<TavBodyPartHair>(Character::kHair);
    hair->SetClothingSetIndex(1);
    hair->ModelCodeIndex() = 1;
    hair->StyleIndex() = 2;
    hair->ModelIndex() = 4;
    // Code 1 is the hair's bottom code, which may not be stored. Validate puts the code back to 0
    // and moves the model index from 4 to 2, whose id is 53.
    hair->Validate();
    EXPECT_EQ(hair->GetStoredModelCodeIndex(), 0);
    EXPECT_EQ(hair->GetModelIndex(), 2);
    EXPECT_STREQ(hair->GetModelCode(), "HH");
    EXPECT_EQ(hair->GetModelID(), 53u);
    // Only the record's flag shows the bottom code.
    hair->SetCharacterFlags(1 << MakTavDescription::kHairBottomDisplayed);
    // The flag changes only the name that GetModelCode reports. The name used for textures stays
    // "HH" and the code index stays 0, so code that builds texture names must not use GetModelCode
    // for hair.
    EXPECT_STREQ(hair->GetModelCode(), "HB");
    EXPECT_STREQ(hair->GetModelCodeForTexture(), "HH");
    EXPECT_EQ(hair->GetModelCodeIndex(), 0);
    // The mask's name is built with "HH" even while the bottom code is displayed.
    EXPECT_STREQ(hair->GetReflectionMaskName(true).c_str(), "am_HH_short_1_RFL_GAME");
    hair->SetClothingSetIndex(0);
    // Set 0 has no reflection mask, which is reported as an empty name rather than a null pointer.
    EXPECT_STREQ(hair->GetReflectionMaskName(true).c_str(), "");
}

TEST_F(MakTables, HairScalpLayersFollowItsTextures)
{
    auto hair = Make(Character::kHair);
    hair->SetClothingSetIndex(1); // flag 0x100, three variations
    hair->TextureIndex() = 1;
    EXPECT_EQ(hair->GetCompositedTextureID(false, Tav::kMapScalp), 22u);
    // The layer belongs to the scalp map alone; asked for another map, the hair answers 0, meaning
    // no texture.
    EXPECT_EQ(hair->GetCompositedTextureID(false, Tav::kMapBody), 0u);
    EXPECT_EQ(hair->GetTextureID(false), 12u) << "the hair model's own texture";
    hair->SetClothingSetIndex(2); // no scalp layers
    hair->TextureIndex() = 0;
    EXPECT_EQ(hair->GetCompositedTextureID(false, Tav::kMapScalp), 0u);
}

TEST_F(MakTables, CorrespondingHairKeepsItsCurls)
{
    auto hair = Make(Character::kHair);
    hair->SetClothingSetIndex(1);
    EXPECT_EQ(hair->GetCorrespondingClothingSetIndex(Character::kAdultFemale, 0), 2) << "SHORT by name";
    hair->SetClothingSetIndex(2); // curly: no curly set for the adult female
    // Where no set of the other species fits, the answer is set 0, so a caller can't tell "no
    // match" from a real match with set 0.
    EXPECT_EQ(hair->GetCorrespondingClothingSetIndex(Character::kAdultFemale, 0), 0);
    hair->SetClothingSetIndex(3); // straight "generic"
    // More than one set may answer for a generic one, so a single call would prove little. Twenty
    // calls check that the answer stays within sets 1 and 2 even if it varies from call to call.
    for (int i = 0; i < 20; ++i)
    {
        const unsigned char set = hair->GetCorrespondingClothingSetIndex(Character::kAdultFemale, 0);
        ASSERT_TRUE(set == 1 || set == 2) << int(set);
    }
}

// A skin layer, like a modelled part, finds the set of its name in the
// other species' list of its own body part.
TEST_F(MakTables, ACorrespondingSkinLayerIsTheSetOfItsName)
{
    auto tattoo = Make(Character::kTattooRightArm);
    tattoo->SetClothingSetIndex(2);
    EXPECT_EQ(tattoo->GetCorrespondingClothingSetIndex(Character::kAdultMale, 0), 2) << "rose";
    // The last argument names the set to look up in place of the worn one: the tattoo still wears
    // set 2, yet passing 1 finds the dragon.
    EXPECT_EQ(tattoo->GetCorrespondingClothingSetIndex(Character::kAdultMale, 0, 1), 1) << "dragon";
    EXPECT_EQ(tattoo->GetCorrespondingClothingSetIndex(Character::kAdultFemale, 0), 0) << "she has no tattoo sets";
}

TEST_F(MakTables, TheTorsoChecksItsModelAndNamesOnePieceBody)
{
    auto torso = Make(Character::kTorso);
    torso->SetClothingSetIndex(1);
    EXPECT_STREQ(torso->GetModelCode(), "TO");
    torso->SetClothingSetIndex(2);
    EXPECT_STREQ(torso->GetModelCode(), "Body");
    // The torso has no code 3, and the answer is an empty string, not a neighbouring code's name.
    torso->ModelCodeIndex() = 3;
    EXPECT_STREQ(torso->GetModelCode(), "");

    // The suit has four models for the three styles of the torso's code.
    MakTavDescription record(Character::kAdultMale);
    // Validate takes the names in its message from this record. None were set on it, so the
    // default names are expected below.
    torso->Init(&record);
    torso->SetClothingSetIndex(6);
    torso->ModelCodeIndex() = 0;
    // Index 3 is within the suit's own four models, 0 to 3, but outside the three styles of the
    // torso's code, 0 to 2. The styles set the limit, so Validate resets the index to 0.
    torso->ModelIndex() = 3;
    const bool wasOn = OSHostReportEnabled();
    OSHostSetReportEnabled(true);
    testing::internal::CaptureStderr();
    torso->Validate();
    const std::string text = testing::internal::GetCapturedStderr();
    OSHostSetReportEnabled(wasOn);
    EXPECT_EQ(text, "Torso Model Index 3 is invalid.  Must be in the range [0,2] default_player1_first_name "
                    "default_player1_last_name\n");
    EXPECT_EQ(torso->GetModelIndex(), 0);
}

TEST_F(MakTables, TheFacialFeatureInItsNoneSetTakesAnyColour)
{
    auto beard = Make(Character::kFacialFeature);
    beard->SetClothingSetIndex(0);
    beard->TextureIndex() = 9;
    // Index 9 passes in set 0 and fails in set 2 below, so the same stored index can become
    // invalid merely by changing the set.
    EXPECT_TRUE(beard->IsValidTextureIndex(false, false));
    beard->SetClothingSetIndex(2);
    EXPECT_FALSE(beard->IsValidTextureIndex(false, false));
    beard->SetClothingSetIndex(1);
    beard->TextureIndex() = 1;
    beard->DegradationState() = 1;
    EXPECT_STREQ(beard->GetTextureName(true).c_str(), "amFFbeard_brown_2_GAME");
    EXPECT_EQ(beard->GetIconTextureID(), 71u);
}

// The beard unlocks at level 3, which the edited person's person data 14
// must reach as 300; the archetype mode offers it to anyone.
TEST_F(MakTables, LockedFacialFeaturesAreOfferedFromTheirLevel)
{
    Neighborhood town;
    Neighbor person;
    // The town's list holds a bare pointer to a local object. As the only neighbour, this person
    // is the one that id 1 below resolves to.
    town.GetNeighbors().push_back(&person);
    SetNeighborhood(&town);
    services.ints["MAK_neighborID"] = 1;
    auto beard = Make(Character::kFacialFeature);
    beard->SetClothingSetIndex(2); // the goatee, after the beard in the list

    struct Case
    {
        short level;
        int goatee;
        int beard;
    };
    // The boundary is 3 * 100 = 300, so 299 still hides the beard. A hidden set takes no position:
    // the goatee moves up from 2 to 1, and the beard itself answers 0, the same as the nude set.
    for (const Case& c : {Case{0, 1, 0}, Case{299, 1, 0}, Case{300, 2, 1}})
    {
        person.GetNeighborPersonDataArray()[14] = c.level;
        beard->SetClothingSetIndex(2);
        EXPECT_EQ(beard->GetClothingSetUIIndex(), c.goatee) << c.level;
        beard->SetClothingSetIndex(1);
        EXPECT_EQ(beard->GetClothingSetUIIndex(), c.beard) << c.level;
    }
    // The level goes back to 0 so that only the mode can be what unlocks the beard.
    person.GetNeighborPersonDataArray()[14] = 0;
    services.makScreen = true;
    services.ints["MAK_mode"] = 6;
    EXPECT_EQ(beard->GetClothingSetUIIndex(), 1) << "archetype mode";
    beard->SetClothingSetIndex(0);
    EXPECT_EQ(beard->GetClothingSetUIIndex(), 0) << "the nude set";

    // The town must stop being the current one before it goes out of scope. The list is emptied
    // too, because the person is destroyed before the town and would leave a dangling pointer in
    // it.
    SetNeighborhood(nullptr);
    town.GetNeighbors().clear();
}

TEST_F(MakTables, HairPositionsCountFromZeroAndSkipGeneric)
{
    services.makScreen = true;
    services.ints["MAK_mode"] = 0;
    auto hair = Make(Character::kHair);
    // Indexed by set. Sets 0 to 2 keep their own numbers; set 3 is the generic one, which has no
    // position of its own and answers 0.
    const int expected[] = {0, 1, 2, 0};
    for (unsigned char set = 0; set < 4; ++set)
    {
        hair->SetClothingSetIndex(set);
        EXPECT_EQ(hair->GetClothingSetUIIndex(), expected[set]) << int(set);
    }
}

} // namespace
