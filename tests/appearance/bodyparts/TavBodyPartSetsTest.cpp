// The clothing sets of modelled and textured parts: binding, streams of
// old records, counts, lists offered in the tav maker and their
// positions, dyes and icons.
#include "tests/appearance/MakFixture.h"

#include "simulation/base/save/ReconBuffer.h"

#include <vector>

namespace
{

using maktest::MakTables;

// Two different sets are asked for in turn. The part first sits on set 2, so ending on 0 shows
// that 200 was turned into the nude set and not simply ignored, which would have left 2.
TEST_F(MakTables, AnIndexPastTheSetsSelectsTheNudeSet)
{
    auto torso = Make(Character::kTorso);
    torso->SetClothingSetIndex(2);
    torso->SetClothingSetIndex(200);
    EXPECT_EQ(torso->GetClothingSetIndex(), 0);
    EXPECT_STREQ(torso->GetClothingSetName(), "nude");
    EXPECT_EQ(torso->GetClothingFlags(), 0x1Fu);
    EXPECT_EQ(torso->GetClothingFlagsWord(), 0x1Fu);
}

// One part stream as old records hold it: the flag word (little-endian),
// then the indices.
struct StreamCase
{
    // Becomes the end of the generated test's name, so it has to be unique within the suite and
    // made of letters, digits or underscores, as GoogleTest demands.
    const char* name;
    // Parts below 11 are the modelled ones, which have a style and a model; the others are
    // textured.
    int bodyPart;
    // Given to DoStream for both writing and reading, and decides which fields the stream holds.
    int version;
    std::vector<unsigned char> bytes; // empty: nothing is streamed
};

class PartStreams : public MakTables, public testing::WithParamInterface<StreamCase>
{
};

// Checks both directions against the same literal bytes. A filled part is written and compared
// with them, then a fresh part reads them, so an error made alike in writing and reading cannot
// cancel itself out.
TEST_P(PartStreams, WriteAndReadTheirBytes)
{
    const StreamCase& c = GetParam();
    auto part = Make(c.bodyPart);
    part->SetClothingSetIndex(1);
    part->TextureIndex() = 1;
    part->DegradationState() = 2;
    // The textured parts keep style and model at 0 here, and the check of the style after reading
    // expects the same split at 11.
    if (c.bodyPart < 11)
    {
        part->StyleIndex() = 1;
        part->ModelIndex() = 1;
    }
    // These values are set for version 6 as well, where the expected bytes have no room for them;
    // that is how the case shows that they are written only from version 7 on. 0x0102 has two
    // different low bytes, so the order 0x02, 0x01 in the stream proves it little-endian.
    if (c.bodyPart == Character::kHair)
    {
        part->SetCurrentHitPoints(0x0102);
        part->SetIsDamaged(true);
    }
    // The filler 0xEE occurs in no expected stream, so a byte the writer skipped over would show
    // up in the comparison, where a zero could pass for data.
    std::vector<unsigned char> written(64, 0xEE);
    ReconBuffer writer(written.data(), static_cast<int>(written.size()), ReconBuffer::kWrite);
    part->DoStream(&writer, c.version);
    ASSERT_FALSE(writer.Failed());
    // Cuts the buffer to what was really written. When the version streams nothing the position is
    // 0, and the empty vector equals the empty expectation.
    written.resize(static_cast<std::size_t>(writer.GetPosition()));
    EXPECT_EQ(written, c.bytes);

    auto read = Make(c.bodyPart);
    // 9 is in none of the streams. If it is still there after DoStream, the texture index was not
    // touched.
    read->TextureIndex() = 9;
    std::vector<unsigned char> bytes = c.bytes;
    // The four spare bytes let a reader that takes too much go on without failing, so that the
    // position check below catches it with an exact number. They also keep the buffer from being
    // empty in the cases without bytes.
    bytes.resize(bytes.size() + 4, 0);
    ReconBuffer reader(bytes.data(), static_cast<int>(bytes.size()), ReconBuffer::kRead);
    read->DoStream(&reader, c.version);
    ASSERT_FALSE(reader.Failed());
    EXPECT_EQ(reader.GetPosition(), static_cast<int>(c.bytes.size()));
    if (c.bytes.empty())
    {
        EXPECT_EQ(read->GetTextureIndex(), 9) << "nothing read";
        return;
    }
    EXPECT_EQ(read->GetClothingSetIndex(), 1);
    EXPECT_EQ(read->GetTextureIndex(), 1);
    EXPECT_EQ(read->GetDegradationState(), 2);
    EXPECT_EQ(read->GetStyleIndex(), c.bodyPart < 11 ? 1 : 0);
    EXPECT_EQ(read->GetClothingFlagsWord(), part->GetClothingFlags()) << "the set is applied";
    if (c.bodyPart == Character::kHair && c.version >= 7)
    {
        EXPECT_EQ(read->GetCurrentHitPoints(), 0x0102);
        EXPECT_TRUE(read->GetIsDamaged());
    }
}

// The cases stand on both sides of each change of format: 2 and 3 for modelled parts, 6 and 7 for
// hair, 7 and 8 for textured parts. HairSeven adds up to 15 bytes: 4 of flags, 6 of indices ending
// in the degradation state 2, 4 of hit points and 1 for the damage mark. TexturedEight has only 3
// indices after its flags, 7 bytes in all.
INSTANTIATE_TEST_SUITE_P(
    Versions, PartStreams,
    testing::Values(StreamCase{"ModelledTwo", Character::kTorso, 2, {}},
                    StreamCase{"ModelledThree", Character::kTorso, 3, {0x03, 0, 0, 0, 1, 0, 1, 1, 1, 2}},
                    StreamCase{"HairSix", Character::kHair, 6, {0x01, 0x01, 0, 0, 1, 0, 1, 1, 1, 2}},
                    StreamCase{
                        "HairSeven", Character::kHair, 7, {0x01, 0x01, 0, 0, 1, 0, 1, 1, 1, 2, 0x02, 0x01, 0, 0, 1}},
                    StreamCase{"TexturedSeven", Character::kEyebrows, 7, {}},
                    StreamCase{"TexturedEight", Character::kEyebrows, 8, {0x01, 0, 0, 0, 1, 1, 2}}),
    [](const testing::TestParamInfo<StreamCase>& param) { return param.param.name; });

// The possible styles count the entries of the set, the valid ones only those that have a model.
// Set 0 has gaps and answers 4 and 2; set 1 has none, so its valid count is the full 4.
TEST_F(MakTables, ValidStylesSkipStylesWithoutAModel)
{
    auto shoes = Make(Character::kShoes);
    shoes->SetClothingSetIndex(0);
    EXPECT_EQ(shoes->GetNumPossibleStyles(0), 4);
    EXPECT_EQ(shoes->GetNumValidStyles(0), 2) << "styles 1 and 3 have no model";
    shoes->SetClothingSetIndex(1);
    EXPECT_EQ(shoes->GetNumValidStyles(0), 4);
    auto eyes = Make(Character::kEyes);
    // A textured part still answers one possible model, not 0.
    EXPECT_EQ(eyes->GetNumPossibleModels(), 1);
    EXPECT_FALSE(eyes->IsGeneric());
}

TEST_F(MakTables, SwitchingToTheFirstStageOfATexturedPartClearsAllButTheSet)
{
    auto eyes = Make(Character::kEyes);
    // Each field gets a value other than 0 first, so the zeros below can come only from the
    // switch.
    eyes->TextureIndex() = 2;
    eyes->StyleIndex() = 3;
    eyes->DegradationState() = 1;
    eyes->SwitchToFirstAvailableDegradationStage();
    EXPECT_EQ(eyes->GetTextureIndex(), 0);
    EXPECT_EQ(eyes->GetStyleIndex(), 0);
    EXPECT_EQ(eyes->GetDegradationState(), 0);
}

TEST_F(MakTables, SwitchingToTheFirstStageTakesTheFirstModel)
{
    auto shoes = Make<TavModeledBodyPart>(Character::kShoes);
    shoes->SetClothingSetIndex(1);
    shoes->StyleIndex() = 3;
    shoes->ModelIndex() = 3;
    shoes->SwitchToFirstAvailableDegradationStage();
    EXPECT_EQ(shoes->GetModelIndex(), 0);
    EXPECT_EQ(shoes->GetModelID(), 3u);
    // Repair and reports are both off in this call, so it shows that the switch itself left a
    // valid part and not that the check mended it.
    EXPECT_TRUE(shoes->IsValid(false, false));
}

TEST_F(MakTables, TheTorsoListsOnePieceSetsApart)
{
    auto torso = Make(Character::kTorso);
    std::vector<Tav::ClothingSetIndexInfo> onePiece;
    // The last argument picks one-piece sets or separates. Set 2, the dress, is the torso's one
    // casual one-piece set, and it is missing from the separates below.
    EXPECT_EQ(torso->GetValidClothingSetIndexes(onePiece, Tav::kCasual, true), 1);
    ASSERT_EQ(onePiece.size(), 1u);
    EXPECT_EQ(onePiece[0], (Tav::ClothingSetIndexInfo{94, 0, 2, 0x41}));
    std::vector<Tav::ClothingSetIndexInfo> separates;
    torso->GetValidClothingSetIndexes(separates, Tav::kCasual, false);
    std::vector<int> sets;
    for (const auto& entry : separates)
        sets.push_back(entry.clothingSetIndex);
    // Set 4 is in neither list, as it is not offered for casual wear at all. Positions in the list
    // therefore differ from set indices: separates[3] is set 5.
    EXPECT_EQ(sets, (std::vector<int>{0, 1, 3, 5}));
    EXPECT_EQ(separates[1].iconTextureId, 91u);
    EXPECT_EQ(separates[3].iconTextureId, 0u) << "a set without icons shows none";

    // Another part ignores the last argument.
    auto lower = Make(Character::kLowerBody);
    std::vector<Tav::ClothingSetIndexInfo> a;
    std::vector<Tav::ClothingSetIndexInfo> b;
    lower->GetValidClothingSetIndexes(a, Tav::kCasual, true);
    lower->GetValidClothingSetIndexes(b, Tav::kCasual, false);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.size(), 2u);
}

TEST_F(MakTables, TheNoneSetIsOfferedFirstWithItsIcon)
{
    auto tattoo = Make(Character::kTattooRightArm);
    std::vector<Tav::ClothingSetIndexInfo> list;
    // A blank entry goes in first to show that the method appends. It answers 3, the number of
    // sets it added, while the list grows to 4, so callers who reuse a list have to clear it
    // themselves.
    list.push_back({});
    EXPECT_EQ(tattoo->GetValidClothingSetIndexes(list, Tav::kSwim), 3);
    ASSERT_EQ(list.size(), 4u) << "the list is not cleared";
    EXPECT_EQ(list[1].clothingSetIndex, 0);
    EXPECT_EQ(list[1].iconTextureId, MakUtils::GetNoneIconTextureID());
    EXPECT_EQ(MakUtils::GetNoneIconTextureID(), EResourceManager::CalcId("MAK_none_ICON", true));
    auto gloves = Make(Character::kGloves);
    // Gloves have a none icon of their own, so the part has to be asked for it; the one from
    // MakUtils is the general icon.
    EXPECT_EQ(gloves->GetNoneIconTextureID(), EResourceManager::CalcId("mak_none_icon_gloves", true));
}

TEST_F(MakTables, CataloguePositionsSkipTheNudeAndGenericSets)
{
    services.makScreen = true;
    services.ints["MAK_mode"] = 0;
    auto torso = Make(Character::kTorso);
    // Indexed by set. Sets 0 (nude) and 3 (generic) have no position and answer 0, and the rest
    // are numbered from 1 without gaps, so set 4 comes third.
    const int expected[] = {0, 1, 2, 0, 3, 4};
    for (unsigned char set = 0; set < 6; ++set)
    {
        torso->SetClothingSetIndex(set);
        EXPECT_EQ(torso->GetClothingSetUIIndex(), expected[set]) << int(set);
    }
    // The cheat also shows the catalogue; without either the edited person
    // has no inventory here.
    services.makScreen = false;
    // Set 4 had position 3 in the catalogue above. The same set answers 0 once the catalogue is
    // closed, and 3 again with the cheat.
    torso->SetClothingSetIndex(4);
    EXPECT_EQ(torso->GetClothingSetUIIndex(), 0);
    services.cheat = true;
    EXPECT_EQ(torso->GetClothingSetUIIndex(), 3);
    torso->SetClothingSetIndex(0);
    EXPECT_EQ(torso->GetClothingSetUIIndex(), 0);
}

struct DyeCase
{
    // Index of a texture variation within set 1 of the torso.
    unsigned char variation;
    // One entry for each of the nine dye slots, 1 where the dye is needed. A shorter list would
    // never compare equal.
    std::vector<short> dyes;
};

class Dyes : public MakTables, public testing::WithParamInterface<DyeCase>
{
};

TEST_P(Dyes, FollowTheLettersOfTheVariationName)
{
    auto torso = Make<TavModeledBodyPart>(Character::kTorso);
    torso->SetClothingSetIndex(1);
    // The array starts without values, so the method has to write all nine slots, also for a
    // variation that does not exist.
    short dyes[TavModeledBodyPart::kDyeCount];
    torso->GetRequiredDyesForTextureVariation(GetParam().variation, dyes);
    EXPECT_EQ(std::vector<short>(dyes, dyes + 9), GetParam().dyes);
}

// "bw" marks slots 1 and 7, while "red" marks slot 6 alone, so the number of letters is not the
// number of dyes. Set 1 has three variations, and index 3 is the first one past them.
INSTANTIATE_TEST_SUITE_P(Names, Dyes,
                         testing::Values(DyeCase{0, {0, 1, 0, 0, 0, 0, 0, 1, 0}},   // "bw"
                                         DyeCase{1, {0, 0, 0, 0, 0, 0, 0, 0, 1}},   // "xyz"
                                         DyeCase{2, {0, 0, 0, 0, 0, 0, 1, 0, 0}},   // "red"
                                         DyeCase{3, {0, 0, 0, 0, 0, 0, 0, 0, 0}})); // no such variation

TEST_F(MakTables, TheNudeSetNeedsNoDyes)
{
    auto torso = Make<TavModeledBodyPart>(Character::kTorso);
    torso->SetClothingSetIndex(0);
    // Filled with 5 so that the zeros must have been written by the method and not just left
    // there.
    short dyes[TavModeledBodyPart::kDyeCount] = {5, 5, 5, 5, 5, 5, 5, 5, 5};
    torso->GetRequiredDyesForTextureVariation(0, dyes);
    EXPECT_EQ(std::vector<short>(dyes, dyes + 9), std::vector<short>(9, 0));
}

TEST_F(MakTables, LeftSideTattoosAreNeverDrawnAtRandom)
{
    auto leftArm = Make(Character::kTattooLeftArm);
    auto leftLeg = Make(Character::kTattooLeftLeg);
    auto rightArm = Make(Character::kTattooRightArm);
    // The right arm serves as the control: its draws reach sets 1 and 2, so the zeros of the left
    // side do not come from a lack of sets. At equal odds, 60 draws miss one of three sets less
    // than once in a billion runs.
    std::set<int> right;
    for (int i = 0; i < 60; ++i)
    {
        ASSERT_EQ(leftArm->GetRandomClothingSetIndex(0, Tav::kSwim), 0);
        ASSERT_EQ(leftLeg->GetRandomClothingSetIndex(0, Tav::kFormal), 0);
        right.insert(rightArm->GetRandomClothingSetIndex(0, Tav::kSwim));
    }
    EXPECT_EQ(right, (std::set<int>{0, 1, 2}));
}

TEST_F(MakTables, EyebrowIconsDependOnTheirVariations)
{
    auto eyebrows = Make(Character::kEyebrows);
    eyebrows->SetClothingSetIndex(1);
    EXPECT_EQ(eyebrows->GetIconTextureID(), 325u) << "six variations";
    eyebrows->SetClothingSetIndex(2);
    EXPECT_EQ(eyebrows->GetIconTextureID(), 330u) << "five variations";
    std::vector<unsigned int> ids;
    // The set asked about is the argument, not the one the part wears: it wears set 2 by now, yet
    // the icons are those of set 1. The last of the six, 325, is the single icon answered for set
    // 1 above.
    EXPECT_EQ(eyebrows->GetTextureVariationsIconID(ids, 1), 6u);
    EXPECT_EQ(ids, (std::vector<unsigned int>{320, 321, 322, 323, 324, 325}));
}

// An icon list shorter than the variations answers 0 past its end.
TEST_F(MakTables, IconsPastTheirListAreNone)
{
    auto torso = Make(Character::kTorso);
    std::vector<unsigned int> ids;
    // Set 5 has one variation and no icons, so the list still gets one entry, a 0. Set 50 does not
    // exist and counts no variations.
    EXPECT_EQ(torso->GetTextureVariationsIconID(ids, 5), 1u);
    EXPECT_EQ(ids, std::vector<unsigned int>{0});
    EXPECT_EQ(torso->GetTextureVariationsIconID(ids, 50), 0u);
    torso->SetClothingSetIndex(5);
    EXPECT_EQ(torso->GetIconTextureID(), 0u);
}

TEST_F(MakTables, GenericStylesFollowTheSetFlags)
{
    auto torso = Make(Character::kTorso);
    // The set stays the same through the test, so the answer turns on the style alone: 1 is
    // generic, 2 and 0 are not.
    torso->SetClothingSetIndex(1); // flags 0x03
    torso->StyleIndex() = 1;
    EXPECT_TRUE(torso->IsGeneric());
    torso->StyleIndex() = 2;
    EXPECT_FALSE(torso->IsGeneric());
    torso->StyleIndex() = 0;
    EXPECT_FALSE(torso->IsGeneric());
}

} // namespace
