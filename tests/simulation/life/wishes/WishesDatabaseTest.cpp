/*
 * Builds wishes resources in memory and checks how the database reads them: the same content at
 * three stored versions, lookups by id and by index, category icons, trait bits, and resources
 * with one field damaged. The fixture writes the big-endian bytes, a test may overwrite a few of
 * them, and the database then loads them from a pointer and a size. Loading is all or nothing: a
 * refused resource leaves a reason with a code and a text, and the lookups tested afterwards
 * answer as if nothing were there. The last test reuses one database for a good, a bad and again a
 * good load.
 */
#include "engine/resource/EResourceManager.h"
#include "foundation/io/ByteOrder.h"
#include "simulation/life/wishes/WishesFormat.h"
#include "tests/simulation/life/WishesFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace
{

using namespace wishesformat;

// Icons are compared by the id computed from their names, the same way the expected ids are made
// in the other wish tests.
unsigned int Id(const char* name)
{
    return EResourceManager::CalcId(name, true);
}

class WishesVersions : public testing::TestWithParam<std::uint32_t>
{
};

TEST_P(WishesVersions, TheSameDataLoadsAlikeAtEveryVersion)
{
    const auto bytes = wishtest::Bytes(GetParam());
    const WishesDatabase db(bytes.data(), bytes.size());
    // ASSERT, because the checks below follow pointers that are null after a failed load; the
    // reason is printed so that a failure explains itself.
    ASSERT_TRUE(db.IsLoaded()) << db.GetLoadReason().GetText();
    EXPECT_EQ(db.GetStoredVersion(), GetParam());
    EXPECT_EQ(db.GetNumEvents(), 5);
    ASSERT_NE(db.GetEvent(10), nullptr);
    EXPECT_EQ(db.GetEvent(10)->GetTargetType(), Wishes::kTargetTav);
    EXPECT_EQ(db.GetEvent(10)->GetStringSetId(), 7);
    EXPECT_EQ(db.GetEvent(30)->GetNumberType(), Wishes::kNumberCountdown);
    EXPECT_TRUE(Wishes::IsCondition(db.GetEvent(95)->GetWishType()));
    EXPECT_FALSE(Wishes::IsCondition(db.GetEvent(30)->GetWishType()));

    const Wishes::Tree* tree = db.GetTree(3);
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->GetNodeCount(), 3);
    const Wishes::Node* root = tree->GetRoot();
    EXPECT_EQ(root->GetEventID(), 10);
    EXPECT_EQ(root->GetEvent(), db.GetEvent(10));
    EXPECT_EQ(root->GetHappinessPoints(), 40);
    // The timeout is answered in seconds, so six hours read as 21600.
    EXPECT_EQ(root->GetTimeOut(), 6 * 3600);
    // A child is found through the tree's child entries, not by its place in the node array. The
    // root has two, so asking for child 2 gives null.
    EXPECT_EQ(tree->GetNthChildOfNode(root, 0), tree->GetNodeById(1));
    EXPECT_EQ(tree->GetNthChildOfNode(root, 1), tree->GetNodeById(2));
    EXPECT_EQ(tree->GetNthChildOfNode(root, 2), nullptr);
    // Node 1 leads back to the root through its own child entry.
    EXPECT_EQ(tree->GetNthChildOfNode(tree->GetNodeById(1), 0), root);
    // Node 2 sets the opposite flags to those it lacks, so a flag read from the wrong bit fails on
    // one of these two lines.
    const Wishes::Node* last = tree->GetNodeById(2);
    EXPECT_TRUE(last->IsHidden() && last->IsRepeatable() && last->IsTimerNode());
    EXPECT_FALSE(last->InheritsTarget() || last->InheritsNumber());
    EXPECT_EQ(last->GetRepeatDelayHours(), 12);
    // The tree has three nodes with ids 0 to 2; 3 is the first one outside, and a negative id must
    // not be used as an index.
    EXPECT_EQ(tree->GetNodeById(3), nullptr);
    EXPECT_EQ(tree->GetNodeById(-1), nullptr);
    // The second tree's node 0 is the node array's fourth.
    ASSERT_NE(db.GetTree(8), nullptr);
    // Both trees share one node array. The first tree takes entries 0 to 2, so the second begins
    // at entry 3, and a lookup that forgot the tree's first node would return event 10 here.
    EXPECT_EQ(db.GetTree(8)->GetRoot()->GetEventID(), 63116);

    if (GetParam() == kVersion3)
    {
        EXPECT_EQ(db.GetNumLifetimeWish(), 2);
        EXPECT_EQ(db.GetLifetimeWish(500)->GetScore(), 2500);
        EXPECT_EQ(db.GetCategoryShader(Wishes::kTargetSkill, 1), Id("skill_one"));
    }
    else
    {
        // No lifetime wishes and no icons before version 3.
        EXPECT_EQ(db.GetNumLifetimeWish(), 0);
        // The older versions have to answer these lookups with none or the invalid icon, without
        // reading header words that belong to version 3.
        EXPECT_EQ(db.GetLifetimeWish(500), nullptr);
        EXPECT_EQ(db.GetCategoryShader(Wishes::kTargetSkill, 1), Id("WF_INVALID"));
        EXPECT_EQ(db.GetCategoryShader(Wishes::kTargetCareer, 18), Id("WF_INVALID"));
    }
}

// The parameter becomes part of the test's name, which GoogleTest allows only letters, digits and
// underscores in: "Version1" to "Version3".
INSTANTIATE_TEST_SUITE_P(Versions, WishesVersions, testing::Values(1u, 2u, 3u),
                         [](const auto& row) { return "Version" + std::to_string(row.param); });

TEST(WishesDatabase, LooksUpIdsBelowAboveAndBetweenAsNone)
{
    const auto bytes = wishtest::Bytes();
    const WishesDatabase db(bytes.data(), bytes.size());
    struct Case
    {
        unsigned short id;
        // The ids tried lie before the first event, between events and after the last. 63116
        // matters most: read as a signed 16-bit number it would be -2420, sort before 10 and be
        // lost to the binary search.
        bool found;
    } cases[] = {{0, false}, {9, false}, {10, true},  {15, false},   {20, true},
                 {30, true}, {95, true}, {96, false}, {63116, true}, {65535, false}};
    for (const Case& c : cases)
    {
        const Wishes::Event* e = db.GetEvent(c.id);
        EXPECT_EQ(e != nullptr, c.found) << c.id;
        if (e)
        {
            EXPECT_EQ(e->GetEventId(), c.id);
        }
    }
    // The trees are 3 and 8, so 2, 5 and 9 fall below, between and above them. By index only 0 and
    // 1 exist.
    EXPECT_EQ(db.GetTree(2), nullptr);
    EXPECT_EQ(db.GetTree(5), nullptr);
    EXPECT_EQ(db.GetTree(9), nullptr);
    EXPECT_EQ(db.GetTreeByIndex(2), nullptr);
    EXPECT_EQ(db.GetTreeByIndex(-1), nullptr);
}

TEST(WishesDatabase, AOneRecordListFindsItsRecordAndAnEmptyTreeTableNone)
{
    // With a single record the search begins with both ends on the same entry, so it has to probe
    // once before giving up. The tables for trees and lifetime wishes have no entries at all, and
    // id 0 must not match anything there.
    const auto bytes = wishtest::Bytes(3, "event 40 0 0 0\n");
    const WishesDatabase db(bytes.data(), bytes.size());
    ASSERT_TRUE(db.IsLoaded()) << db.GetLoadReason().GetText();
    EXPECT_NE(db.GetEvent(40), nullptr);
    EXPECT_EQ(db.GetEvent(39), nullptr);
    EXPECT_EQ(db.GetEvent(41), nullptr);
    EXPECT_EQ(db.GetNumTrees(), 0);
    EXPECT_EQ(db.GetTree(0), nullptr);
    EXPECT_EQ(db.GetLifetimeWish(0), nullptr);
}

TEST(WishesDatabase, TheBinarySearchEndsAtProbeZero)
{
    // Below the first of two: high falls to -1, which unsigned arithmetic
    // would turn into the largest index.
    const std::vector<unsigned short> ids = {5, 9};
    // The search takes the way to read an id as an argument, so plain numbers can stand in for the
    // records.
    const auto idOf = [](unsigned short id) { return id; };
    EXPECT_EQ(WishesDatabase::FindById(ids, 1, idOf), nullptr);
    EXPECT_EQ(*WishesDatabase::FindById(ids, 9, idOf), 9);
    EXPECT_EQ(WishesDatabase::FindById(std::vector<unsigned short>{}, 1, idOf), nullptr);
}

TEST(WishesDatabase, CategoryIconsTakeTheFirstTableOfTheType)
{
    const auto bytes = wishtest::Bytes();
    const WishesDatabase db(bytes.data(), bytes.size());
    // Type 3 has more than one table. Only the first is consulted, so a key found just in a later
    // one, such as 5, counts as having no icon.
    EXPECT_EQ(db.GetCategoryShader(3, 1), Id("skill_one"));
    EXPECT_EQ(db.GetCategoryShader(3, 2), Id("WF_INVALID")) << "UNDEFINED answers as WF_INVALID";
    EXPECT_EQ(db.GetCategoryShader(3, 5), Id("WF_INVALID")) << "a later table of the type is not searched";
    EXPECT_EQ(db.GetCategoryShader(2, 18), Id("career_law"));
    EXPECT_EQ(db.GetCategoryShader(7, 1), Id("WF_INVALID"));
}

TEST(WishesDatabase, TraitMasksExchangeTraits24And25)
{
    // The two traits trade places in the mask, each on the other's bit. Elsewhere in the first
    // mask the bit equals the trait, as with 30. The second mask starts again at trait 31, so 52
    // is on bit 52 - 31 = 21. Traits 19 and 53 have no bit and give -1.
    EXPECT_EQ(TraitBit(24), 25);
    EXPECT_EQ(TraitBit(25), 24);
    EXPECT_EQ(TraitBit(19), -1);
    EXPECT_EQ(TraitBit(30), 30);
    EXPECT_FALSE(TraitInSecondMask(30));
    EXPECT_EQ(TraitBit(31), 0);
    EXPECT_TRUE(TraitInSecondMask(52));
    EXPECT_EQ(TraitBit(52), 21);
    EXPECT_EQ(TraitBit(53), -1);
}

// Damaged resources: each is refused whole, with its reason, and reads
// nothing outside its bytes (the vector is exactly the resource's size).
struct Damage
{
    // Also used as the last part of the test's name, so it can't contain spaces.
    const char* name;
    EReadCode code;
    const char* numbers; // a piece of the reason
    // Changes a fresh copy of the good resource in place; it may also shorten it, as the first and
    // third rows do.
    std::function<void(std::vector<std::uint8_t>&)> apply;
};

// Finds tree record t in two steps: a header word gives the offset of the tree table, and entry t
// of that table gives the offset of the record. Nothing is checked on the way, so it's meant for
// bytes whose header and table are still whole.
std::size_t TreeAt(const std::vector<std::uint8_t>& b, std::size_t t)
{
    return ReadU32BE(b.data() + ReadU32BE(b.data() + kTreeTableOffsetWord * 4) + t * 4);
}

class DamagedWishes : public testing::TestWithParam<Damage>
{
};

TEST_P(DamagedWishes, AreRefusedAsMissing)
{
    auto bytes = wishtest::Bytes();
    GetParam().apply(bytes);
    const WishesDatabase db(bytes.data(), bytes.size());
    EXPECT_FALSE(db.IsLoaded());
    EXPECT_EQ(db.GetLoadReason().GetCode(), GetParam().code);
    // The code alone is shared by many rows. Looking for the row's numbers in the text proves that
    // the load stopped at the intended check and not at an earlier one.
    EXPECT_NE(std::string(db.GetLoadReason().GetText()).find(GetParam().numbers), std::string::npos)
        << db.GetLoadReason().GetText();
    // Events, trees, lifetime wishes and icons are all asked, because the damage may lie in a
    // later table than the ones already read.
    EXPECT_EQ(db.GetEvent(10), nullptr);
    EXPECT_EQ(db.GetTree(3), nullptr);
    EXPECT_EQ(db.GetNumLifetimeWish(), 0);
    EXPECT_EQ(db.GetCategoryShader(3, 1), Id("WF_INVALID"));
}

// Header fields are named by 32-bit word, hence the factor 4 to get a byte offset. The values are
// picked to sit at an edge or to overflow: 0xFFFFFFFF events times a record size would wrap in 32
// bits and could look small enough to fit. A tree of 2 nodes from node 3 needs entries 3 and 4,
// while the array of 4 ends at entry 3.
const Damage kDamages[] = {
    {"TooShortForAVersion", EReadCode::kTruncated, "3 bytes", [](auto& b) { b.resize(3); }},
    {"UnknownVersion", EReadCode::kBadVersion, "version 4", [](auto& b) { WriteU32BE(b.data(), 4); }},
    {"HeaderCutShort", EReadCode::kTruncated, "needs 52 bytes, 40", [](auto& b) { b.resize(40); }},
    {"EventsPastTheEnd", EReadCode::kBadOffset, "5 events",
     [](auto& b) { WriteU32BE(b.data() + kEventsOffsetWord * 4, static_cast<std::uint32_t>(b.size() - 40)); }},
    {"EventCountWraps", EReadCode::kBadOffset, "4294967295 events",
     [](auto& b) { WriteU32BE(b.data() + kEventCountWord * 4, 0xFFFFFFFFu); }},
    {"NodesPastTheEnd", EReadCode::kBadOffset, "nodes",
     [](auto& b) { WriteU32BE(b.data() + kNodesOffsetWord * 4, 0x7FFFFFF0u); }},
    {"TreeRecordPastTheEnd", EReadCode::kBadOffset, "tree 1",
     [](auto& b) {
         // The second table entry, 4 bytes in, is pointed at the last 8 bytes of the resource. The
         // offset itself is inside, so only a check of the whole record's length can refuse it.
         const std::size_t table = ReadU32BE(b.data() + kTreeTableOffsetWord * 4);
         WriteU32BE(b.data() + table + 4, static_cast<std::uint32_t>(b.size() - 8));
     }},
    {"FirstNodePastTheArray", EReadCode::kBadCount, "from node 100, the array holds 4",
     [](auto& b) { WriteU32BE(b.data() + TreeAt(b, 0) + tree::kFirstNode, 100); }},
    {"TreeRunsPastTheArray", EReadCode::kBadCount, "2 nodes from node 3",
     [](auto& b) { WriteU16BE(b.data() + TreeAt(b, 1) + tree::kNodeCount, 2); }},
    {"NegativeNodeCount", EReadCode::kBadCount, "-1 nodes",
     [](auto& b) { WriteU16BE(b.data() + TreeAt(b, 0) + tree::kNodeCount, 0xFFFF); }},
    {"ChildIndexPastItsTree", EReadCode::kBadValue, "is node 3, the tree has 3",
     [](auto& b) {
         // Child entries are 16-bit node ids within their own tree. Node 3 exists in the shared
         // array but belongs to the next tree, so the check has to use the tree's count of 3 and
         // not the array's.
         const std::size_t children = ReadU32BE(b.data() + TreeAt(b, 0) + tree::kChildIndexOffset);
         WriteU16BE(b.data() + children, 3);
     }},
    {"ChildEntriesPastTheEnd", EReadCode::kBadCount, "children from entry",
     [](auto& b) {
         // Two bytes from the end there is room for one 16-bit entry only. The offset is valid and
         // the first child fits, but the root's second child doesn't.
         WriteU32BE(b.data() + TreeAt(b, 0) + tree::kChildIndexOffset, static_cast<std::uint32_t>(b.size() - 2));
     }},
    {"ChildIndexOffsetPastTheEnd", EReadCode::kBadOffset, "child index at offset",
     [](auto& b) { WriteU32BE(b.data() + TreeAt(b, 0) + tree::kChildIndexOffset, 0xFFFFFF00u); }},
    {"NegativeFirstChild", EReadCode::kBadCount, "from entry -2",
     [](auto& b) {
         // The first child is a signed 16-bit field: 0xFFFE reads as -2, which would step back
         // before the child entries.
         const std::size_t nodes = ReadU32BE(b.data() + kNodesOffsetWord * 4);
         WriteU16BE(b.data() + nodes + node::kFirstChild, 0xFFFE);
     }},
    {"IconKeysPastTheEnd", EReadCode::kBadOffset, "1000 keys",
     [](auto& b) {
         const std::size_t icons = ReadU32BE(b.data() + kCategoryIconTableOffsetWord * 4);
         WriteU32BE(b.data() + icons + icons::kKeyCount, 1000);
     }},
    {"IconTablePastTheEnd", EReadCode::kBadOffset, "icon tables",
     [](auto& b) { WriteU32BE(b.data() + kCategoryIconCountWord * 4, 0x20000000u); }},
};

INSTANTIATE_TEST_SUITE_P(Resources, DamagedWishes, testing::ValuesIn(kDamages),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(WishesDatabase, AFailedReloadLeavesNothingOfTheLastResource)
{
    const auto good = wishtest::Bytes();
    WishesDatabase db(good.data(), good.size());
    ASSERT_TRUE(db.IsLoaded());
    auto bad = good;
    // The second tree is the one damaged, so the first has already been read when the load fails.
    // The array has 4 nodes and 50 is far beyond them.
    WriteU32BE(bad.data() + TreeAt(bad, 1) + tree::kFirstNode, 50);
    EXPECT_FALSE(db.LoadWishes(bad.data(), bad.size()));
    EXPECT_EQ(db.GetEvent(10), nullptr);
    EXPECT_EQ(db.GetTree(3), nullptr) << "the tree read before the failure is gone too";
    // A failed load doesn't spoil the object: the good bytes load again, and the old reason is
    // cleared.
    EXPECT_TRUE(db.LoadWishes(good.data(), good.size()));
    EXPECT_FALSE(db.GetLoadReason().IsSet());
}

} // namespace
