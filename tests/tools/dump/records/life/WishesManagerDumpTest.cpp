// The dumper's view of a tav's wishes manager record: the wishes named by
// the resource, the promises by their slots, and the reason of a refusal.
#include "tools/dump/records/life/WishesManagerDump.h"

#include "simulation/life/wishes/WishesManager.h"
#include "tests/simulation/life/WishesFixture.h"
#include "tools/dump/records/RecordBytes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using Bytes = std::vector<unsigned char>;

// An empty manager's record with the first slot holding the root of tree 3
// (event 10, target 9, shown) and promised first.
Bytes OnePromise(const std::vector<std::uint8_t>& resource)
{
    Simulation::WishesManager empty;
    Bytes record = records::CountAndWrite([&](ReconBuffer* s) { empty.DoStream(s, 208); }).bytes;
    WishesDatabase database(resource.data(), resource.size());
    const Wishes::Tree* tree = database.GetTree(3);
    EXPECT_TRUE(tree && tree->GetRoot());
    const unsigned short node = tree && tree->GetRoot() ? tree->GetRoot()->GetNodeId() : 0;
    // Tree, target, number, countdown, node, shown, start; then the first
    // promise names slot 0.
    const Bytes slot = {0x03,
                        0x00,
                        0x09,
                        0x00,
                        0x05,
                        0x00,
                        0x00,
                        0x00,
                        static_cast<unsigned char>(node & 0xFF),
                        static_cast<unsigned char>(node >> 8),
                        0x01,
                        0x10,
                        0x0E,
                        0x00,
                        0x00};
    std::copy(slot.begin(), slot.end(), record.begin());
    std::fill(record.begin() + 6 * 15, record.begin() + 6 * 15 + 4, 0x00);
    return record;
}

TEST(WishesManagerDump, NamesThePromisedWishAndTheEmptyOnes)
{
    const std::vector<std::uint8_t> resource = wishtest::Bytes();
    bool passes = false;
    const std::string text = DescribeWishesManagerRecord(OnePromise(resource), 208, resource, &passes);
    EXPECT_TRUE(passes) << text;
    EXPECT_NE(text.find("slot 0 promised 0: tree 3 event 10 target 9 number 5 countdown 0 shown since 3600 s"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("slot 5: empty"), std::string::npos) << text;
    EXPECT_NE(text.find("gone: 0"), std::string::npos) << text;
}

// Without the tree the wish reads as an empty slot, whose promise the game
// drops; a cut record is refused with its reason.
TEST(WishesManagerDump, AnUnknownTreeAndACutRecord)
{
    const std::vector<std::uint8_t> resource = wishtest::Bytes();
    const Bytes record = OnePromise(resource);
    bool passes = false;
    const std::string unknown =
        DescribeWishesManagerRecord(record, 208, wishtest::Bytes(3, "event 1 0 0 0\n"), &passes);
    EXPECT_TRUE(passes) << unknown;
    EXPECT_NE(unknown.find("slot 0: empty"), std::string::npos) << unknown;

    const std::string cut =
        DescribeWishesManagerRecord(Bytes(record.begin(), record.begin() + 100), 208, resource, &passes);
    EXPECT_FALSE(passes);
    EXPECT_NE(cut.find("refused: "), std::string::npos) << cut;
}

} // namespace
