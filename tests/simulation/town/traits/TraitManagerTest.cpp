// The trait catalogue and a trait list: what a row says, one-way conflicts,
// the list's rules, and its save record.
#include "simulation/town/traits/TraitManager.h"

#include "engine/resource/EResourceManager.h"
#include "simulation/base/save/ReconBuffer.h"
#include "simulation/base/tree/SimRand.h"
#include "tests/simulation/town/TraitTable.h"

#include <gtest/gtest.h>

#include <vector>

using Simulation::Trait;
using Simulation::TraitManager;

namespace
{

// A, B, C and E get a row in the fixture's table, D and F do not. The lists below accept D and F
// all the same: holding a trait needs a valid kind, not a row.
constexpr unsigned int kA = 0x11000001;
constexpr unsigned int kB = 0x11000002;
constexpr unsigned int kC = 0x11000003;
constexpr unsigned int kD = 0x11000005;
constexpr unsigned int kE = 0x11000006;
constexpr unsigned int kF = 0x11000007;
// One of the five no person may hold.
constexpr unsigned int kUnavailable = 0x11000010;

// A lists B and the flip-flopper lists nothing; E lists C.
class Traits : public testing::Test
{
protected:
    // Only A's row fills in the fields that the first test reads back. C's "learnable" of 2 is
    // there to show that a value other than 1 does not count.
    towntest::TraitTable table{
        towntest::TraitTable::Row(kA, "[" + std::to_string(kB) + "]",
                                  R"(, "nameKey": 77, "visible": 4, "topic": 36, "learnable": 1, "intimacy": 3,
                                     "icon": 1234, "smallIcon": 1235, "increased": 5, "decreased": 10,
                                     "resource0": "trait_a_idle", "resource7": "trait_a_walk")") +
        "," + towntest::TraitTable::Row(kB) + "," + towntest::TraitTable::Row(kC, "[]", R"(, "learnable": 2)") + "," +
        towntest::TraitTable::Row(kE, "[" + std::to_string(kC) + "]") + "," +
        // A second row of A is not read.
        towntest::TraitTable::Row(kA, "[]", R"(, "icon": 99)")};

    // Streams the list twice: first into a buffer without storage, whose position then gives the
    // size, and then into bytes of exactly that size. Both passes must therefore stream the same
    // amount; two traits, for example, take 1 + 2 * 4 = 9 bytes.
    static std::vector<unsigned char> Write(TraitManager& traits)
    {
        ReconBuffer counter;
        traits.DoStream(&counter, 226);
        std::vector<unsigned char> bytes(static_cast<std::size_t>(counter.GetPosition()));
        ReconBuffer writer(bytes.data(), static_cast<int>(bytes.size()), ReconBuffer::kWrite);
        traits.DoStream(&writer, 226);
        EXPECT_FALSE(writer.Failed());
        return bytes;
    }
};

TEST_F(Traits, ARowIsReadOnceWithEveryField)
{
    const Trait& a = TraitManager::GetTrait(kA);
    ASSERT_TRUE(a.HasRow());
    EXPECT_EQ(a.GetCommodityKind(), kA);
    EXPECT_EQ(a.GetNameKey(), 77u);
    EXPECT_EQ(a.GetAgeGroupVisible(), 4);
    EXPECT_EQ(a.GetActiveTopic(), 36);
    EXPECT_TRUE(a.CanBeLearnedRandomly());
    EXPECT_EQ(a.GetIntimacyLevel(), 3);
    EXPECT_EQ(a.GetThumbnailIcon(), 1234u) << "the first row of a kind is the one read";
    EXPECT_EQ(TraitManager::GetTraitIconSmall(kA), 1235u);
    EXPECT_EQ(a.GetResourceId(0), EResourceManager::CalcId("trait_a_idle", true));
    EXPECT_EQ(a.GetResourceId(7), EResourceManager::CalcId("trait_a_walk", true));
    // Slot 1 is not named in the row and slot 8 lies past the last one it names; both answer 0
    // rather than the id of some other slot.
    EXPECT_EQ(a.GetResourceId(1), 0u);
    EXPECT_EQ(a.GetResourceId(8), 0u);
    // Only the value 1 makes a trait learnable.
    EXPECT_FALSE(TraitManager::GetTrait(kC).CanBeLearnedRandomly());

    // Starts at 0x100 to show that the trait's 5 is added to the caller's total, giving 0x105, and
    // does not replace it.
    unsigned short increased = 0x100;
    unsigned short decreased = 0;
    TraitManager::AddSocialEffectiveness(kA, increased, decreased);
    EXPECT_EQ(increased, 0x105);
    EXPECT_EQ(decreased, 10);
}

TEST_F(Traits, AKindWithoutARowIsAnEmptyTraitThatTheLookupKeeps)
{
    const unsigned int before = TraitManager::GetDictionarySize();
    const Trait& missing = TraitManager::GetTrait(0x11000040u);
    EXPECT_FALSE(missing.HasRow());
    EXPECT_EQ(missing.GetName(), nullptr);
    // An empty trait answers 0 here, not the kind it was looked up by, so HasRow is the way to
    // tell it from a real one.
    EXPECT_EQ(missing.GetCommodityKind(), 0u);
    EXPECT_EQ(missing.GetThumbnailIcon(), 0u);
    EXPECT_FALSE(missing.IsConflicting(TraitManager::GetTrait(kA)));
    // The first lookup of an unknown kind adds an entry and the second finds it again, so even a
    // read through GetTrait can grow the dictionary.
    EXPECT_EQ(TraitManager::GetDictionarySize(), before + 1);
    TraitManager::GetTrait(0x11000040u);
    EXPECT_EQ(TraitManager::GetDictionarySize(), before + 1);
}

TEST_F(Traits, TheNameComesFromTheTextSourceOnlyForARow)
{
    // Static because the captureless lambda below returns it. The checks compare addresses, so the
    // name has to be the very pointer the text source gave.
    static const unsigned short kText[] = {'B', 'r', 'a', 'v', 'e', 0};
    TraitManager::SetTextSource([](unsigned int key) -> const unsigned short* { return key == 77 ? kText : nullptr; });
    EXPECT_EQ(TraitManager::GetTraitName(kA), kText);
    EXPECT_EQ(TraitManager::GetTraitName(kB), nullptr);
    EXPECT_EQ(TraitManager::GetTraitName(0x11000040), nullptr);
    TraitManager::SetTextSource(nullptr);
    // A's name was found a moment ago and is gone with the source: it is asked for at each call
    // and not kept in the trait.
    EXPECT_EQ(TraitManager::GetTraitName(kA), nullptr);
}

TEST_F(Traits, MaximumCountByAgeFlags)
{
    // Flags 1, 0x10 and 0x40 each allow five traits and do not add up, as 0xFF still gives 5. The
    // bits 0x80 and 0x100 allow none on their own.
    const struct
    {
        unsigned int flags;
        int expected;
    } cases[] = {{0, 0}, {0x80, 0}, {0x100, 0}, {1, 5}, {0x40, 5}, {0x10, 5}, {0xFF, 5}};
    for (const auto& c : cases)
        EXPECT_EQ(TraitManager::GetMaxTraits(c.flags), c.expected) << std::hex << c.flags;
}

TEST_F(Traits, ConflictsGoOneWayFromTheHeldTrait)
{
    TraitManager holderOfA;
    ASSERT_TRUE(holderOfA.AddTrait(kA));
    EXPECT_TRUE(holderOfA.IsConflictingTrait(kB, -1));
    EXPECT_FALSE(holderOfA.AddTrait(kB));
    EXPECT_FALSE(holderOfA.IsConflictingTrait(kB, 0)) << "the ignored position does not count";
    EXPECT_TRUE(holderOfA.CanAddTrait(kB, 0));

    // The same pair in the other order: B lists nothing, so A may join it although A lists B.
    // Whether two traits can be held together thus depends on which came first.
    TraitManager holderOfB;
    ASSERT_TRUE(holderOfB.AddTrait(kB));
    EXPECT_TRUE(holderOfB.AddTrait(kA));
    EXPECT_EQ(holderOfB.GetTraits(), (std::vector<unsigned int>{kB, kA}));
}

TEST_F(Traits, AddingRefusesNonTraitsHeldAndUnavailableTraitsButNotASixth)
{
    TraitManager traits;
    // Five is the highest answer GetMaxTraits gives above, so the add after this loop goes beyond
    // it.
    for (unsigned int kind : {0x11000020u, 0x11000021u, 0x11000022u, 0x11000023u, 0x11000024u})
        ASSERT_TRUE(traits.AddTrait(kind));
    EXPECT_TRUE(traits.AddTrait(0x11000025)) << "the count is the caller's to keep";
    EXPECT_EQ(traits.GetNumTraits(), 6);
    // In order: a kind already held, an unavailable one, the first past the last kind 0x11000034,
    // one below the trait range, and zero.
    for (unsigned int refused : {0x11000020u, kUnavailable, 0x11000035u, 0x10000001u, 0u})
        EXPECT_FALSE(traits.AddTrait(refused)) << std::hex << refused;
    EXPECT_EQ(traits.GetNumTraits(), 6);
    // The second call finds nothing to remove and must leave the others alone. The later traits
    // move up, so five remain at 0 to 4 and position 5 reads as 0.
    traits.RemoveTrait(0x11000022);
    traits.RemoveTrait(0x11000022);
    EXPECT_EQ(traits.GetTraits(),
              (std::vector<unsigned int>{0x11000020, 0x11000021, 0x11000023, 0x11000024, 0x11000025}));
    EXPECT_EQ(traits.GetTrait(5), 0u);
}

TEST_F(Traits, ReplacingKeepsTheOrderAndARefusalKeepsTheList)
{
    // A stands at 0, D at 1, E at 2 and F at 3. The trait being replaced is left out of the
    // conflict check, but a refusal must still leave it in its place.
    TraitManager traits;
    for (unsigned int kind : {kA, kD, kE, kF})
        ASSERT_TRUE(traits.AddTrait(kind));
    const std::vector<unsigned int> before = traits.GetTraits();
    // E at 2 goes, but A, still held, lists B.
    EXPECT_FALSE(traits.ReplaceTrait(2, kB));
    EXPECT_EQ(traits.GetTraits(), before);
    EXPECT_FALSE(traits.ReplaceTrait(2, kD)) << "already held";
    EXPECT_FALSE(traits.ReplaceTrait(2, kUnavailable));
    EXPECT_FALSE(traits.ReplaceTrait(4, kC)) << "no trait at 4";
    EXPECT_EQ(traits.GetTraits(), before);
    // C conflicts with E only, which is the one replaced.
    EXPECT_TRUE(traits.ReplaceTrait(2, kC));
    EXPECT_EQ(traits.GetTraits(), (std::vector<unsigned int>{kA, kD, kC, kF}));
}

TEST_F(Traits, ARandomTraitIsNeverUnavailable)
{
    // A fixed seed makes the 500 draws the same in every run. The generator is shared, so it is
    // seeded again at the end rather than left partway through this sequence.
    SeedRand(7);
    for (int i = 0; i < 500; ++i)
    {
        const unsigned int kind = TraitManager::GetRandomTraitKind();
        EXPECT_TRUE(kind >= 0x11000000 && kind <= 0x11000034) << std::hex << kind;
        // The range holds 0x35 = 53 kinds; without these five, 48 can be drawn.
        EXPECT_FALSE(kind == 0x11000010 || kind == 0x11000013 || kind == 0x1100001C || kind == 0x1100002A ||
                     kind == 0x11000030)
            << std::hex << kind;
    }
    SeedRand(1);
}

TEST_F(Traits, TheRecordIsACountByteAndTheKinds)
{
    TraitManager traits;
    ASSERT_TRUE(traits.AddTrait(kA));
    ASSERT_TRUE(traits.AddTrait(0x11000022));
    // The count 2, then each kind as four bytes, low byte first: 0x11000001 becomes 01 00 00 11.
    const std::vector<unsigned char> expected = {0x02, 0x01, 0x00, 0x00, 0x11, 0x22, 0x00, 0x00, 0x11};
    EXPECT_EQ(Write(traits), expected);

    TraitManager read;
    std::vector<unsigned char> bytes = expected;
    ReconBuffer stream(bytes.data(), static_cast<int>(bytes.size()), ReconBuffer::kRead);
    read.DoStream(&stream, 226);
    EXPECT_FALSE(stream.Failed());
    EXPECT_EQ(stream.GetPosition(), 9);
    EXPECT_EQ(read, traits);

    TraitManager none;
    EXPECT_EQ(Write(none), std::vector<unsigned char>{0x00});
}

// A count the bytes cannot hold, or a negative one, refuses the record and
// keeps the list that was there.
TEST_F(Traits, ARecordWithABadCountIsRefusedAndTheListKept)
{
    // The count is a signed byte, so 0xFF is -1. A count of 2 needs 8 more bytes where 4 follow,
    // 0x7F needs 127 * 4 = 508, and the cut record has 2 of the 4 bytes of its only kind. The
    // empty one lacks even the count.
    const struct
    {
        const char* name;
        std::vector<unsigned char> bytes;
    } cases[] = {
        {"negative", {0xFF, 0x01, 0x00, 0x00, 0x11}},
        {"beyond the bytes", {0x02, 0x01, 0x00, 0x00, 0x11}},
        {"large", {0x7F, 0x01, 0x00, 0x00, 0x11}},
        {"cut in a kind", {0x01, 0x01, 0x00}},
        {"empty", {}},
    };
    for (const auto& c : cases)
    {
        TraitManager traits;
        // The list starts with D so that keeping it can be told from clearing it or from taking
        // the kind 0x11000001 that most of the cases carry.
        ASSERT_TRUE(traits.AddTrait(kD));
        std::vector<unsigned char> bytes = c.bytes;
        ReconBuffer stream(bytes.data(), static_cast<int>(bytes.size()), ReconBuffer::kRead);
        traits.DoStream(&stream, 226);
        EXPECT_TRUE(stream.Failed()) << c.name;
        EXPECT_EQ(traits.GetTraits(), std::vector<unsigned int>{kD}) << c.name;
    }
}

// A look-up before the table is read leaves an empty entry; the table then
// fills it rather than keeping it empty.
TEST(TraitCatalogue, AKindLookedUpBeforeTheTableTakesItsRow)
{
    towntest::TraitTable table(towntest::TraitTable::Row(kA, "[]", R"(, "icon": 1234)"));
    // Building the table has already filled the catalogue, so it is emptied by hand to get back to
    // the state before any row was read.
    TraitManager::ClearDictionary();
    EXPECT_FALSE(TraitManager::GetTrait(kA).HasRow());
    // The first row of a kind wins over later ones, but an entry without a row must not count as
    // that first one, or A would stay empty.
    TraitManager::InitData(&table.compiled.Tables());
    EXPECT_TRUE(TraitManager::GetTrait(kA).HasRow());
    EXPECT_EQ(TraitManager::GetTraitIcon(kA), 1234u);
}

TEST(TraitCatalogue, AShortOrMissingTableLeavesTheCatalogueEmpty)
{
    {
        towntest::TraitTable shortRows(towntest::TraitTable::Row(kA), 104);
        EXPECT_FALSE(TraitManager::GetTrait(kA).HasRow());
    }
    // The lookup above kept an empty entry for A; a size of 0 after this call means that such
    // entries are gone as well.
    TraitManager::InitData(nullptr);
    EXPECT_EQ(TraitManager::GetDictionarySize(), 0u);
}

} // namespace
