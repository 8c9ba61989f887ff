/*
 * Checks how influence tuning rows are read from compiled table bytes into entries by id, each
 * holding effects by trait. Most tests describe rows with Row, compile and load them with Load,
 * and look at single effects through Effect; others read or change the compiled bytes directly.
 * The fixture owns the whole chain, with the bytes behind the image and the image behind the table
 * set, so a change to the bytes is seen by the next Initialize.
 */
#include "simulation/person/influence/PassiveInfluenceTuning.h"
#include "tests/simulation/person/MoodletTable.h"
#include "tools/disc/gamedata/PassiveInfluenceWriter.h"
#include "tools/disc/gamedata/QuickdataCompiler.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace Simulation;
using Moodlets::MoodletWithOrigin;
using Skills::SkillIncrement;

namespace
{

// The two traits share the top byte 0x11 and the motive has 0x01. A row filed under the motive is
// skipped when loading.
constexpr unsigned int kTrait = 0x11000004;
constexpr unsigned int kOtherTrait = 0x11000007;
constexpr unsigned int kMotive = 0x01000001;

// The tuning is declared first and so is destroyed last, after the bytes it was loaded from.
// Clearing it in the destructor body empties it while they still exist.
class InfluenceTuning : public ::testing::Test
{
protected:
    ~InfluenceTuning() override { tuning.Clear(); }

    // Compiles the rows, wraps the bytes in the image and loads them. Only the result of
    // Initialize is returned; a failed compile or fixup is reported here as a test failure. The
    // vector must not be resized after image.Set, because the image reads straight from its
    // storage.
    bool Load(const std::vector<tavsdisc::PassiveInfluenceSourceRow>& rows)
    {
        std::string error;
        EXPECT_TRUE(tavsdisc::CompileCompactTables(tavsdisc::PassiveInfluenceSource(rows), bytes, error)) << error;
        // The extra zero lies just past the image, whose size is given without it.
        bytes.push_back(0);
        image.Set(bytes.data(), static_cast<unsigned int>(bytes.size() - 1));
        EXPECT_TRUE(ERQuickdata::FixupExQuickdata(image, bytes.data()).IsValid());
        return tuning.Initialize(&set);
    }

    // Finds the effect for exactly this kind, without the step back to the default that GetEffect
    // takes, so tests can tell a missing effect from an inherited one. The pointer leads into the
    // tuning and is not to be kept past Clear or another Load.
    const PassiveInfluenceEffect* Effect(unsigned short id, unsigned int kind)
    {
        const PassiveInfluenceEntry* entry = tuning.GetPassiveInfluenceEntry(id);
        if (!entry)
            return nullptr;
        auto found = entry->mEffects.find(kind);
        return found == entry->mEffects.end() ? nullptr : &found->second;
    }

    PassiveInfluenceTuning tuning;
    std::vector<unsigned char> bytes;
    EQImage image;
    EQTableSet set{&image, 16};
};

tavsdisc::PassiveInfluenceSourceRow Row(unsigned int id, unsigned int trait, std::vector<unsigned int> moodlets,
                                        std::vector<unsigned int> topics, unsigned int skill = 100,
                                        unsigned int points = 0, unsigned int animation = 0)
{
    tavsdisc::PassiveInfluenceSourceRow row;
    row.id = id;
    row.trait = trait;
    row.moodlets = std::move(moodlets);
    row.topics = std::move(topics);
    row.skill = skill;
    row.points = points;
    row.animation = animation;
    return row;
}

} // namespace

// All three rows have id 7, so they share one entry, and kind 0 is its default effect. The
// motive's row adds neither an effect nor an entry, which leaves two effects.
TEST_F(InfluenceTuning, RowsFillEffectsByIdAndTrait)
{
    ASSERT_TRUE(Load({Row(7, 0, {10, 1, 11, 2}, {1, 0, 254, 255}, 3, 20, 2), Row(7, kTrait, {12, 3}, {5}),
                      Row(7, kMotive, {40, 4}, {6}, 4, 9)}));
    const PassiveInfluenceEffect* fallback = Effect(7, 0);
    ASSERT_NE(fallback, nullptr);
    EXPECT_EQ(fallback->mAnimation, 2);
    EXPECT_EQ(fallback->mMoodlets, (std::vector<MoodletWithOrigin>{{10, 1}, {11, 2}}));
    // Topic 0 and anything past 254 are no topics.
    EXPECT_EQ(fallback->mActiveTopics, (std::vector<unsigned int>{1, 254}));
    EXPECT_EQ(fallback->mSkillIncrement, (SkillIncrement{3, 20}));
    ASSERT_NE(Effect(7, kTrait), nullptr);
    // A row for a motive is no trait's row and is ignored.
    EXPECT_EQ(Effect(7, kMotive), nullptr);
    EXPECT_EQ(tuning.GetPassiveInfluenceEntry(7)->mEffects.size(), 2u);
    EXPECT_EQ(tuning.GetPassiveInfluenceEntry(8), nullptr);
}

// Moodlets are read as pairs until one is out of range, and that ends the reading of the whole
// row. In the first case (9, 1) is kept, (12, 200) stops, and (13, 1), the topics and the skill
// are not read. The effect itself still exists. An odd count is treated differently: not even (9,
// 1) is taken, but topics and skill are.
TEST_F(InfluenceTuning, AnOutOfRangePairEndsItsRow)
{
    struct Case
    {
        const char* name;
        std::vector<unsigned int> moodlets;
        std::vector<MoodletWithOrigin> kept;
        bool restRead;
    };
    const Case cases[] = {
        {"origin 200 stops", {9, 1, 12, 200, 13, 1}, {{9, 1}}, false},
        {"name 208 stops", {208, 0}, {}, false},
        {"last valid name and origin", {207, 170}, {{207, 170}}, true},
        {"odd byte count reads no pairs", {9, 1, 12}, {}, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        tuning.Clear();
        bytes.clear();
        ASSERT_TRUE(Load({Row(1, 0, c.moodlets, {33}, 5, 40)}));
        const PassiveInfluenceEffect* effect = Effect(1, 0);
        ASSERT_NE(effect, nullptr);
        EXPECT_EQ(effect->mMoodlets, c.kept);
        EXPECT_EQ(effect->mActiveTopics.empty(), !c.restRead);
        EXPECT_EQ(effect->mSkillIncrement, c.restRead ? (SkillIncrement{5, 40}) : SkillIncrement{});
    }
}

// Lists grow and single values are overwritten: the moodlets and topics of both rows are kept in
// row order, while skill 7 with 30 points takes the place of skill 4 with 10.
TEST_F(InfluenceTuning, SecondRowOfAnEffectAppendsAndReplaces)
{
    ASSERT_TRUE(Load({Row(3, 0, {1, 1}, {2}, 4, 10, 3), Row(3, 0, {5, 5}, {6}, 7, 30, 9)}));
    const PassiveInfluenceEffect* effect = Effect(3, 0);
    ASSERT_NE(effect, nullptr);
    // An animation kind of 5 or more leaves the first row's.
    EXPECT_EQ(effect->mAnimation, 3);
    EXPECT_EQ(effect->mMoodlets, (std::vector<MoodletWithOrigin>{{1, 1}, {5, 5}}));
    EXPECT_EQ(effect->mActiveTopics, (std::vector<unsigned int>{2, 6}));
    EXPECT_EQ(effect->mSkillIncrement, (SkillIncrement{7, 30}));
}

// GetEffect looks for the trait's own effect and then for the default of kind 0. Influence 2 has
// both, so another trait gets the default's moodlet 10. Influence 4 has no default, and callers
// must be ready for null.
TEST_F(InfluenceTuning, ATraitWithoutAnEffectTakesTheDefault)
{
    ASSERT_TRUE(Load({Row(2, 0, {10, 1}, {}), Row(2, kTrait, {20, 1}, {}), Row(4, kTrait, {30, 1}, {})}));
    const PassiveInfluenceEntry* entry = tuning.GetPassiveInfluenceEntry(2);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->GetEffect(static_cast<CommodityKind>(kTrait))->mMoodlets[0].mName, 20u);
    EXPECT_EQ(entry->GetEffect(static_cast<CommodityKind>(kOtherTrait))->mMoodlets[0].mName, 10u);
    EXPECT_EQ(entry->GetEffect(kNoCommodity)->mMoodlets[0].mName, 10u);
    // Without a default effect a trait of its own is all there is.
    EXPECT_EQ(tuning.GetPassiveInfluenceEntry(4)->GetEffect(static_cast<CommodityKind>(kOtherTrait)), nullptr);
}

// The first load only produces valid bytes to spoil. One bad row fails the whole load: influence 1
// is sound, yet it is not kept either.
TEST_F(InfluenceTuning, RefusesListsOutsideTheImageAndKeepsNothing)
{
    ASSERT_TRUE(Load({Row(1, 0, {10, 1}, {}), Row(2, 0, {}, {4, 5})}));
    tuning.Clear();
    // Topics of the second row: make their count reach past the image.
    const unsigned int rows = ERQTable<PassiveInfluenceData>(set.getTable(PassiveInfluenceData::kTableName)).rows();
    // Rows lie one after another, so one row size past the start is the second row, which the
    // reason text calls row 1, counting from 0. The word found there is the offset of the list's
    // first element, and the count sits in the 4 bytes before it.
    const unsigned int topicsWord = rows + PassiveInfluenceData::kSize + PassiveInfluenceData::kTopicsOffset;
    const unsigned int first = image.U32(topicsWord);
    ASSERT_GE(first, 4u);
    unsigned char* count = bytes.data() + first - 4;
    // Numbers are big-endian, so this sets the top byte: a count of 2 becomes 0x7F000002, far past
    // the end.
    count[0] = 0x7F;
    EXPECT_FALSE(tuning.Initialize(&set));
    EXPECT_EQ(tuning.GetLoadReason().GetCode(), EReadCode::kBadCount);
    EXPECT_NE(std::string(tuning.GetLoadReason().GetText()).find("row 1"), std::string::npos)
        << tuning.GetLoadReason().GetText();
    EXPECT_EQ(tuning.GetPassiveInfluenceEntry(1), nullptr);
}

namespace
{

// The demo set's influence while it is on: the tuning's row 10; the
// influences the moodlets place on their person: a bad mood's (1) and a
// smell's (2). Every moodlet an influence gives has its definition, or the
// person near it would be given nothing.
TEST_F(InfluenceTuning, TheDemoDiscCarriesTheSetsInfluence)
{
    // The text is kept as a string because it is used twice, for the influence table here and for
    // the moodlet definitions further down.
    std::ifstream file(std::string(TAVS_CONTENT_DIR) + "/quickdatas/TAVSOBJECTS.json");
    const std::string source((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::string error;
    ASSERT_TRUE(tavsdisc::CompileCompactTables(source, bytes, error)) << error;
    bytes.push_back(0);
    image.Set(bytes.data(), static_cast<unsigned int>(bytes.size() - 1));
    ASSERT_TRUE(ERQuickdata::FixupExQuickdata(image, bytes.data()).IsValid());
    ASSERT_TRUE(tuning.Initialize(&set)) << tuning.GetLoadReason().GetText();
    const PassiveInfluenceEffect* television = Effect(10, 0);
    ASSERT_NE(television, nullptr);
    ASSERT_EQ(television->mMoodlets.size(), 1u);
    EXPECT_EQ(television->mMoodlets[0].mName, 99u);
    EXPECT_NE(Effect(1, 0), nullptr);
    const PassiveInfluenceEffect* smell = Effect(2, 0);
    ASSERT_NE(smell, nullptr);
    ASSERT_EQ(smell->mMoodlets.size(), 1u);
    EXPECT_EQ(smell->mMoodlets[0].mName, 46u);

    persontest::MoodletTable moodlets;
    moodlets.LoadSource(source);
    // Looks at ids 0 to 255 and, for each, at every trait's effect and not just the default.
    for (unsigned short id = 0; id < 256; ++id)
        if (const PassiveInfluenceEntry* entry = tuning.GetPassiveInfluenceEntry(id))
            for (const auto& [trait, effect] : entry->mEffects)
                for (const MoodletWithOrigin& given : effect.mMoodlets)
                {
                    EXPECT_NE(Moodlets::MoodletManager::FindPrototype(given.mName), nullptr)
                        << "influence " << id << " gives moodlet " << given.mName;
                }
}

} // namespace

namespace
{

// The row's bytes as the game reads them: big-endian fields, and lists
// packed one byte or one word an element behind a 32-bit count.
TEST_F(InfluenceTuning, ARowsBytes)
{
    // Multi-byte fields get different bytes, such as 0x0102 and 0x0405, so a swapped order would
    // show. Three moodlet bytes make no pairs, but the row still loads.
    ASSERT_TRUE(Load({Row(0x0102, 0x11000004, {7, 9, 11}, {0x0A0B}, 3, 0x0405, 2)}));
    const ERQTable<PassiveInfluenceData> table(set.getTable(PassiveInfluenceData::kTableName));
    ASSERT_TRUE(table);
    const unsigned int at = table.rows();
    const unsigned char* row = bytes.data() + at;
    const unsigned int moodlets = image.U32(at + PassiveInfluenceData::kMoodletsOffset);
    const unsigned int topics = image.U32(at + PassiveInfluenceData::kTopicsOffset);
    const std::vector<unsigned char> fixed(row, row + PassiveInfluenceData::kSize);
    std::vector<unsigned char> expected = {0x01, 0x02, 0, 0, 0, 0, 0,    0, 2, 0, 0, 0, 0,    0,
                                           0,    0,    0, 0, 0, 0, 0x11, 0, 0, 4, 3, 0, 0x04, 0x05};
    // Where the lists land is up to the compiler, so both offsets are copied from the image, high
    // byte first: 0x0120 would give 0, 0, 1, 0x20. The other bytes of the row are fixed.
    for (int i = 0; i < 4; ++i)
    {
        expected[12 + i] = static_cast<unsigned char>(moodlets >> (24 - 8 * i));
        expected[16 + i] = static_cast<unsigned char>(topics >> (24 - 8 * i));
    }
    EXPECT_EQ(fixed, expected);
    // Starts 4 bytes early to take in the count. It counts elements, not bytes: the one topic has
    // a count of 1 and fills two bytes.
    EXPECT_EQ(std::vector<unsigned char>(bytes.data() + moodlets - 4, bytes.data() + moodlets + 3),
              (std::vector<unsigned char>{0, 0, 0, 3, 7, 9, 11}));
    EXPECT_EQ(std::vector<unsigned char>(bytes.data() + topics - 4, bytes.data() + topics + 2),
              (std::vector<unsigned char>{0, 0, 0, 1, 0x0A, 0x0B}));
}

} // namespace
