/*
 * Checks the MakUtils conversions and look-ups in three settings: pure value tables that need no
 * data, a run with no database installed, and the rows that the MakTables fixture supplies. The
 * parameterised suites pair an input with its expected answer, so a new case is one more entry in
 * their value lists. A failed look-up is reported by a none value, which differs between
 * functions: 25, 127, 0, an empty string, null or a false handle. The tests without a fixture rely
 * on no other test leaving a database installed.
 */
#include "tests/appearance/MakFixture.h"

#include <string>

namespace
{

using maktest::MakTables;

struct IndexCase
{
    int bodyPart;
    int index;
    int dbIndex;
};

class BodyPartIndexes : public testing::TestWithParam<IndexCase>
{
};

TEST_P(BodyPartIndexes, AnswerTheNoneValuesAbove24)
{
    EXPECT_EQ(MakUtils::GetBodyPartIndex(GetParam().bodyPart), GetParam().index);
    EXPECT_EQ(MakUtils::GetBodyPartDBIndex(GetParam().bodyPart), GetParam().dbIndex);
}

// 24 is the last real part. Anything outside 0 to 24, including -1, becomes 25 as an index but 127
// as a database index, so the two none values must not be mixed.
INSTANTIATE_TEST_SUITE_P(Values, BodyPartIndexes,
                         testing::Values(IndexCase{0, 0, 0}, IndexCase{24, 24, 24}, IndexCase{25, 25, 127},
                                         IndexCase{200, 25, 127}, IndexCase{-1, 25, 127}));

struct SpeciesCase
{
    unsigned int flags;
    int species;
};

class SpeciesOfFlags : public testing::TestWithParam<SpeciesCase>
{
};

TEST_P(SpeciesOfFlags, OnlyExactWordsHaveASpecies)
{
    EXPECT_EQ(MakUtils::ConvertAgeGenderFlagsToSpecies(GetParam().flags), GetParam().species);
}

// Two words can share a species, as 0x1001 and 0x1002 both give 1. The last four give 11: 0x100C
// has two low bits, 0x3008 has both high ones, 0x0008 has neither, and 0x11008 is 0x1008 with one
// extra bit.
INSTANTIATE_TEST_SUITE_P(Words, SpeciesOfFlags,
                         testing::Values(SpeciesCase{0x1001, 1}, SpeciesCase{0x1002, 1}, SpeciesCase{0x1004, 2},
                                         SpeciesCase{0x1008, 0}, SpeciesCase{0x1010, 0}, SpeciesCase{0x1020, 3},
                                         SpeciesCase{0x2001, 5}, SpeciesCase{0x2002, 5}, SpeciesCase{0x2004, 6},
                                         SpeciesCase{0x2008, 4}, SpeciesCase{0x2010, 4}, SpeciesCase{0x2020, 7},
                                         SpeciesCase{0x100C, 11}, SpeciesCase{0x3008, 11}, SpeciesCase{0x0008, 11},
                                         SpeciesCase{0x11008, 11}));

TEST(MakUtilsConversions, SpeciesFlagsRoundTripAndOthersGiveNone)
{
    // The trip starts from the species because the flags do not map one to one: species 1 may come
    // back from either of two words, so only this direction has a single right answer.
    for (int species = 0; species < 8; ++species)
        EXPECT_EQ(MakUtils::ConvertAgeGenderFlagsToSpecies(MakUtils::ConvertSpeciesToAgeGenderFlags(species)), species);
    EXPECT_EQ(MakUtils::ConvertSpeciesToAgeGenderFlags(8), 0u);
    EXPECT_EQ(MakUtils::ConvertSpeciesToAgeGenderFlags(11), 0u);
}

TEST(MakUtilsConversions, ProbabilityZeroNeverPassesAndHundredAlways)
{
    // Repeated because the result is drawn: a bound wrong by one draw in a hundred would slip
    // through a single call but hardly through a thousand.
    for (int i = 0; i < 1000; ++i)
    {
        ASSERT_FALSE(MakUtils::PassesProbabilityTest(0));
        ASSERT_TRUE(MakUtils::PassesProbabilityTest(100));
    }
}

TEST(MakUtilsConversions, BodyPartStringsComeFromTheRecordTable)
{
    EXPECT_STREQ(MakTavDescriptionNS::BodyPartToBodyPartString(2), "facial feature");
    EXPECT_STREQ(MakTavDescriptionNS::BodyPartToBodyPartString(24), "stockings");
    EXPECT_EQ(MakTavDescriptionNS::BodyPartToBodyPartString(25), nullptr);
}

// Without a database every look-up answers its none value.
TEST(MakUtilsWithoutDatabase, AnswerNoneValues)
{
    // Fatal on purpose, since with a database present the none values below would mean nothing.
    ASSERT_EQ(MakUtils::GetDatabase(), nullptr);
    EXPECT_FALSE(MakUtils::GetBodyPartTypeInfoTable());
    EXPECT_FALSE(MakUtils::GetBodyData(0));
    EXPECT_FALSE(MakUtils::GetClothingSetData(0, 3, 0));
    EXPECT_FALSE(MakUtils::GetCostumeData("default"));
    EXPECT_STREQ(MakUtils::GetBodyPartName(3), "");
    EXPECT_EQ(MakUtils::GetBodyPartByName("hair"), 25);
    // Set 0 is also a real set, so a caller cannot tell a miss from a hit on the first set.
    EXPECT_EQ(MakUtils::GetClothingSetIndexByName(0, 3, "short"), 0);
    EXPECT_EQ(MakUtils::GetRandomClothingSetIndexByFlag(0, 3, 2), 0);
}

TEST_F(MakTables, BodyPartByNameIgnoresCaseAndComparesSixtyFourCharacters)
{
    EXPECT_EQ(MakUtils::GetBodyPartByName("HAIR"), 3);
    EXPECT_EQ(MakUtils::GetBodyPartByName("Lower Body"), 5);
    EXPECT_EQ(MakUtils::GetBodyPartByName("wig"), 25);
    const std::string stored = maktest::LongStockingsName();
    // Equal in the first 64 characters and different after them, so it still matches part 24. One
    // character fewer ends inside the compared range and misses.
    const std::string sameStart = stored.substr(0, 64) + "different";
    EXPECT_EQ(MakUtils::GetBodyPartByName(sameStart.c_str()), 24);
    EXPECT_EQ(MakUtils::GetBodyPartByName(stored.substr(0, 63).c_str()), 25);
    EXPECT_STREQ(MakUtils::GetBodyPartName(3), "hair");
}

TEST_F(MakTables, ClothingSetDataEndsAtTheRowCount)
{
    // The adult male torso has seven sets.
    EXPECT_TRUE(MakUtils::GetClothingSetData(0, 4, 6));
    EXPECT_FALSE(MakUtils::GetClothingSetData(0, 4, 7));
    EXPECT_FALSE(MakUtils::GetClothingSetData(0, 25, 0));
    EXPECT_FALSE(MakUtils::GetClothingSetData(1, 4, 0)) << "no body data";
    EXPECT_STREQ(MakUtils::GetClothingSetData(4, 3, 1).name(), "long");
}

TEST_F(MakTables, ClothingSetIndexByNameIgnoresCase)
{
    EXPECT_EQ(MakUtils::GetClothingSetIndexByName(0, 4, "DRESS"), 2);
    EXPECT_EQ(MakUtils::GetClothingSetIndexByName(0, 4, "cape"), 0);
    EXPECT_EQ(MakUtils::GetClothingSetIndexByName(0, 30, "dress"), 0);
    // The name exists in the target, at 4, so the flag in the last argument does not come into
    // play.
    EXPECT_EQ(MakUtils::GetCorrespondingClothingSetIndexByName(0, 4, "Pajama", 1), 4);
    // No set of that name: a random one-piece set, and the dress is the only one.
    EXPECT_EQ(MakUtils::GetCorrespondingClothingSetIndexByName(0, 4, "cape", 6), 2);
}

TEST_F(MakTables, RandomSetsByFlag)
{
    // The casual draw is set 0 whatever the flags say: the adult female's
    // set 0 of the hair is not casual, yet it comes back.
    for (int i = 0; i < 20; ++i)
        ASSERT_EQ(MakUtils::GetRandomClothingSetIndexByFlag(4, 3, 0), 0);
    for (int i = 0; i < 20; ++i)
    {
        // Either the first set or the sleep set may come back, so the loop accepts both.
        const unsigned char sleep = MakUtils::GetRandomClothingSetIndexByFlag(0, 4, 2);
        ASSERT_TRUE(sleep == 0 || sleep == 4) << int(sleep);
    }
    EXPECT_EQ(MakUtils::GetRandomClothingSetIndexByFlag(0, 4, 40), 0) << "a bit past the word";
}

TEST_F(MakTables, CostumeNamesBySpecies)
{
    const Tav::CostumesQLM6 naked = MakUtils::GetCostumeData("naked");
    ASSERT_TRUE(naked);
    EXPECT_STREQ(MakUtils::GetClothingSetNames(0, naked).VectorGetByIndex(4), "nude");
    EXPECT_STREQ(MakUtils::GetClothingSetNames(4, naked).VectorGetByIndex(3), "bald");
    EXPECT_TRUE(MakUtils::GetClothingSetNames(1, naked).empty());
    EXPECT_TRUE(MakUtils::GetClothingSetNames(11, naked).empty());
    EXPECT_FALSE(MakUtils::GetCostumeData("pirate"));
}

TEST_F(MakTables, ArchetypeNeedsAScreenAndACatalogueMode)
{
    services.ints["MAK_mode"] = 5;
    // Wider than 16 bits on purpose: 0x10003 keeps only its low half, 3. Without the screen the
    // answer is 0 whatever is stored.
    services.ints["MAK_neighborID"] = 0x10003;
    EXPECT_FALSE(MakUtils::UseArchetype());
    EXPECT_EQ(MakUtils::GetMAKNeighborID(), 0);
    services.makScreen = true;
    EXPECT_TRUE(MakUtils::UseArchetype());
    EXPECT_EQ(MakUtils::GetMAKNeighborID(), 3) << "taken as 16 bits";
    services.ints["MAK_mode"] = 8;
    EXPECT_FALSE(MakUtils::UseArchetype());
}

} // namespace
