#include "tools/disc/gamedata/WishesWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using tavsdisc::CompileWishesText;
using tavsdisc::WishesDesc;

std::vector<std::uint8_t> Compiled(const std::string& text, std::uint32_t version)
{
    WishesDesc desc;
    std::string error;
    EXPECT_TRUE(CompileWishesText(text, desc, error)) << error;
    return tavsdisc::WriteWishes(desc, version);
}

std::vector<std::uint8_t> Range(const std::vector<std::uint8_t>& b, std::size_t at, std::size_t n)
{
    return std::vector<std::uint8_t>(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at + n));
}

// One event, one tree of one node that is its own child: the layout of the
// oldest and the current version, byte for byte where it matters.
TEST(WishesWriter, LaysTheResourceOutByVersion)
{
    const std::string text = "event 5 2 4 -1 strings=258 flags=1\n"
                             "tree 7\n"
                             "node 5 target=-3 number=9 happiness=120 timeout=2 repeat=4 compare=5 children=0 "
                             "inherit-number timer\n";
    const auto v1 = Compiled(text, 1);
    ASSERT_EQ(v1.size(), 172u);
    // Version, events, trees, reserved, events at 28, tree table at 68,
    // nodes at 124.
    EXPECT_EQ(Range(v1, 0, 28), (std::vector<std::uint8_t>{0, 0, 0, 1, 0, 0,  0, 1, 0, 0,  0, 1, 0, 0,
                                                           0, 0, 0, 0, 0, 28, 0, 0, 0, 68, 0, 0, 0, 124}));
    // The event: id, type, flags, string set, four bytes, target and number
    // types.
    EXPECT_EQ(Range(v1, 28, 12), (std::vector<std::uint8_t>{0, 5, 2, 1, 1, 2, 0, 0, 0, 0, 4, 0xFF}));
    // The tree table points at the tree: id 7, one node from node 0, its
    // child index at 120 holding node 0.
    EXPECT_EQ(Range(v1, 68, 4), (std::vector<std::uint8_t>{0, 0, 0, 72}));
    EXPECT_EQ(Range(v1, 72, 2), (std::vector<std::uint8_t>{0, 7}));
    EXPECT_EQ(Range(v1, 108, 12), (std::vector<std::uint8_t>{0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 120}));
    EXPECT_EQ(Range(v1, 120, 2), (std::vector<std::uint8_t>{0, 0}));
    // The node from its reward on: happiness / 10, node id, event, target,
    // number, first child, branches, timeout, a spare byte, repeat delay,
    // compare mode, flags.
    EXPECT_EQ(Range(v1, 124 + 28, 20),
              (std::vector<std::uint8_t>{0, 12, 0, 0, 0, 5, 0xFF, 0xFD, 0, 9, 0, 0, 0, 1, 0, 2, 0, 4, 5, 0x14}));

    const auto v3 = Compiled(text, 3);
    ASSERT_EQ(v3.size(), 172u + 24u);
    // Lifetime wishes and icon tables: none, at the offsets where they
    // would stand.
    EXPECT_EQ(Range(v3, 0, 16), (std::vector<std::uint8_t>{0, 0, 0, 3, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1}));
    EXPECT_EQ(Range(v3, 24, 28), (std::vector<std::uint8_t>{0, 0,   0, 52, 0, 0,   0, 92, 0, 0, 0, 92, 0, 0,
                                                            0, 148, 0, 0,  0, 148, 0, 0,  0, 0, 0, 0,  0, 148}));
}

TEST(WishesWriter, RefusesWithTheLine)
{
    const struct
    {
        const char* text;
        const char* error;
    } kCases[] = {
        {"event 1 0 0\n", "line 1: event takes ID TYPE TARGETTYPE NUMBERTYPE"},
        {"event 70000 0 0 0\n", "line 1: event takes ID TYPE TARGETTYPE NUMBERTYPE"},
        {"event 1 0 0 0 colour=red\n", "line 1: 'colour=red' is not an option of event"},
        {"\nnode 1\n", "line 2: a node belongs to a tree"},
        {"tree 1\nnode 1 happiness=15\n", "line 2: 'happiness=15' is not an option of node"},
        {"tree 1\nnode 1 weight=3\n", "line 2: 'weight=3' is not an option of node"},
        {"key 1 x\n", "line 1: a key belongs to an icons table"},
        {"version 4\n", "line 1: version takes 1, 2 or 3"},
        {"wish 1\n", "line 1: unknown statement 'wish'"},
        {"tree 1\nnode 1 children=1\n", "tree 1 node 0 names child 1 of 1 nodes"},
    };
    for (const auto& c : kCases)
    {
        WishesDesc desc;
        std::string error;
        EXPECT_FALSE(CompileWishesText(c.text, desc, error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

} // namespace
