/*
 * Checks the bookmark, the pointer to one node of a wish tree together with its own target, number
 * and countdown, and the records that save it. The fixture installs a small set of wishes and
 * picks out the nodes that differ in what they inherit. The first tests cover how a bookmark
 * combines its own values with the node's, scores notifications and moves along branches. The
 * later ones write records to memory, compare them byte by byte and read them back, including
 * older versions and ids that the wishes no longer hold.
 */
#include "simulation/life/wishes/WishBookmark.h"
#include "simulation/base/save/ReconBuffer.h"
#include "tests/simulation/life/WishesFixture.h"
#include "tests/support/RecordWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using Wishes::Bookmark;
using Wishes::Notification;

class WishBookmarks : public testing::Test
{
protected:
    // Must stay the first member: the pointers below are initialised in order of declaration and
    // lead into the data installed here.
    wishtest::InstalledWishes wishes{wishtest::Bytes()};
    const Wishes::Tree* tree = wishes.Get().GetTree(3);
    const Wishes::Node* root = tree->GetNodeById(0);                 // event 10, target 9, number 5, compare >=
    const Wishes::Node* inheriting = tree->GetNodeById(1);           // event 20, inherits both
    const Wishes::Node* countdown = tree->GetNodeById(2);            // event 30, a countdown, number 65016
    const Wishes::Node* career = wishes.Get().GetTree(8)->GetRoot(); // 63116, inherits its target, level 4

    // Takes the bookmark by non-const reference because DoStream serves for both saving and
    // loading.
    std::vector<std::uint8_t> Write(Bookmark& b, int version)
    {
        return recordtest::WriteRecord([&](ReconBuffer* s) { b.DoStream(s, version); });
    }
    // Takes the bytes by value, since the buffer wants memory it may write to. The stream must not
    // report a failure even for ids that cannot be resolved, so callers can test how those load.
    Bookmark Read(std::vector<std::uint8_t> bytes, int version)
    {
        ReconBuffer in(bytes.data(), static_cast<int>(bytes.size()), ReconBuffer::kRead);
        Bookmark b;
        b.DoStream(&in, version);
        EXPECT_FALSE(in.Failed());
        return b;
    }
};

// Both bookmarks are given target 77 and number 8. The root ignores them and reports its defaults
// 9 and 5, while the inheriting node reports the bookmark's own pair.
TEST_F(WishBookmarks, TargetsAndNumbersComeFromTheNodeUnlessInherited)
{
    const Bookmark own(3, 77, 8, 0, root, false, GameTime());
    EXPECT_EQ(own.GetTarget(), 9) << "a node that does not inherit reports its default target";
    EXPECT_EQ(own.GetNumber(), 5);
    const Bookmark inherited(3, 77, 8, 0, inheriting, false, GameTime());
    EXPECT_EQ(inherited.GetTarget(), 77);
    EXPECT_EQ(inherited.GetNumber(), 8);
    EXPECT_TRUE(inherited.IsAssigned());
    EXPECT_FALSE(Bookmark().IsAssigned());
}

// The score is the share of three matches: event, target and value. The return value needs just
// the first two, so {10, 9, 4} against the root, which wants at least 5, returns true with a score
// of 2/3. A wrong target also scores 2/3 but returns false, and a wrong event scores 0. On a
// countdown node any value passes, even -40, and an inherited target of 0 accepts any target.
TEST_F(WishBookmarks, SatisfiedByComparesTargetAndValue)
{
    struct Case
    {
        const char* name;
        const Wishes::Node* node;
        short target;
        int countdown;
        Notification notification;
        bool satisfied;
        float score;
    } cases[] = {
        {"met", root, 0, 0, {10, 9, 5}, true, 1.0f},
        {"value fails the compare", root, 0, 0, {10, 9, 4}, true, 2.0f / 3.0f},
        {"other target", root, 0, 0, {10, 8, 5}, false, 2.0f / 3.0f},
        {"other event", root, 0, 0, {11, 9, 5}, false, 0.0f},
        {"countdown 0 met by any value", countdown, 0, 0, {30, 0, -40}, true, 1.0f},
        {"countdown left", countdown, 0, 7, {30, 0, 1}, true, 1.0f},
        {"career 4 is wish career 18", career, 18, 0, {63116, 4, 4}, true, 1.0f},
        {"career level below", career, 18, 0, {63116, 4, 3}, true, 2.0f / 3.0f},
        {"another career", career, 18, 0, {63116, 5, 4}, false, 2.0f / 3.0f},
        {"any target", inheriting, 0, 0, {20, 41, 2}, true, 1.0f},
    };
    for (const Case& c : cases)
    {
        // The career node belongs to tree 8, the others to tree 3, and the bookmark's tree id has
        // to fit its node.
        const Bookmark b(c.node == career ? 8 : 3, c.target, 0, c.countdown, c.node, false, GameTime());
        // No case expects -1, so a score that was never written shows up as a failure.
        float score = -1.0f;
        EXPECT_EQ(b.SatisfiedBy(c.notification, score), c.satisfied) << c.name;
        EXPECT_FLOAT_EQ(score, c.score) << c.name;
    }
    float score = 0.0f;
    EXPECT_FALSE(Bookmark().SatisfiedBy({10, 9, 5}, score));
}

// The codes change in place, and the return value tells whether the number was one of them. The
// neighbours 65000 and 65018 are plain numbers and must come through untouched.
TEST_F(WishBookmarks, SpecialNumbersStandForLargeAmounts)
{
    const std::pair<int, int> cases[] = {{65001, 100000}, {65015, 1000000}, {65016, 75000},
                                         {65017, 90000},  {65000, 65000},   {65018, 65018}};
    for (const auto& [code, amount] : cases)
    {
        int value = code;
        EXPECT_EQ(Wishes::HandleSpecialValues(value), code != amount) << code;
        EXPECT_EQ(value, amount) << code;
    }
    // The countdown node's number is the code 65016, which a reset turns into the amount 75000. A
    // node that is no countdown resets to 0, whatever the bookmark held before.
    Bookmark b(3, 0, 0, 0, countdown, false, GameTime());
    b.ResetCountdown();
    EXPECT_EQ(b.GetCountdown(), 75000);
    Bookmark plain(3, 0, 0, 12, root, false, GameTime());
    plain.ResetCountdown();
    EXPECT_EQ(plain.GetCountdown(), 0);
}

TEST_F(WishBookmarks, ABranchPassesTheParentsTargetAndNumberOn)
{
    // The parent's own target and number are 0, but its root does not inherit, so the values
    // passed on are the root's 9 and 5. Its shown flag and start time of 500 are set to prove that
    // the child does not take them over.
    const Bookmark parent(3, 0, 0, 0, root, true, GameTime(500));
    const Bookmark first = parent.GetNextBookmarkAlongBranch(0);
    EXPECT_EQ(first.GetNode(), inheriting);
    EXPECT_EQ(first.GetTarget(), 9);
    EXPECT_EQ(first.GetNumber(), 5);
    EXPECT_FALSE(first.IsShown());
    EXPECT_EQ(first.GetStartTime(), GameTime());
    const Bookmark second = parent.GetNextBookmarkAlongBranch(1);
    EXPECT_EQ(second.GetNode(), countdown);
    // A new bookmark starts with the code as it stands in the node. Just ResetCountdown turns it
    // into 75000.
    EXPECT_EQ(second.GetCountdown(), 65016);
    // The root has two branches, and an index beyond them gives an unassigned bookmark.
    EXPECT_FALSE(parent.GetNextBookmarkAlongBranch(2).IsAssigned());
    // The inheriting child's own target passes on before its default.
    const Bookmark own(3, 33, 6, 0, inheriting, false, GameTime());
    const Bookmark back = own.GetNextBookmarkAlongBranch(0);
    EXPECT_EQ(back.GetNode(), root);
    EXPECT_EQ(back.GetTarget(), 9) << "the root does not inherit";
}

// IsSameNode ignores the target. IsDuplicate compares it too, but only where the node inherits it:
// two identifiers on the root with targets 1 and 2 are still duplicates, as the root reports its
// own default for both. CanBeSatisfiedBy reads target 0 as anyone, and needs the same node even
// when the targets agree.
TEST_F(WishBookmarks, IdentifiersMatchByNodeAndInheritedTarget)
{
    Wishes::NodeIdentifier a{3, inheriting, 4};
    Wishes::NodeIdentifier b{3, inheriting, 5};
    Wishes::NodeIdentifier anyTarget{3, inheriting, 0};
    EXPECT_TRUE(a.IsSameNode(b));
    EXPECT_FALSE(a.IsDuplicate(b));
    EXPECT_TRUE(a.IsDuplicate(Wishes::NodeIdentifier{3, inheriting, 4}));
    EXPECT_TRUE((Wishes::NodeIdentifier{3, root, 1}.IsDuplicate(Wishes::NodeIdentifier{3, root, 2})));
    EXPECT_TRUE(anyTarget.CanBeSatisfiedBy(a));
    EXPECT_FALSE(a.CanBeSatisfiedBy(b));
    EXPECT_FALSE(a.CanBeSatisfiedBy(Wishes::NodeIdentifier{3, root, 4}));
}

// The bookmark record: which fields each save version holds.
struct RecordCase
{
    int version;
    // The length of the whole record in bytes, which shows when a version gains or loses a field.
    std::size_t size;
    // From here on, the values expected after loading. A field that the version does not hold
    // comes back as 0 or false.
    unsigned short number;
    int countdown;
    bool shown;
    int start;
    bool satisfied;
};

// The fixture already derives from testing::Test, so the parameter comes from the interface class,
// which avoids a second Test base.
class BookmarkRecords : public WishBookmarks, public testing::WithParamInterface<RecordCase>
{
};

// The sizes follow from the fields. Version 95 holds tree, target and node, 6 bytes. Version 96
// adds a 2-byte countdown for 8, and version 104 a 2-byte number for 10. The record of version 160
// also has the shown flag and a 4-byte start time for 15, and that of 218 the satisfied flag for
// 16. The pairs 95 and 96, 103 and 104 sit on either side of a change.
TEST_P(BookmarkRecords, KeepTheFieldsOfTheirVersion)
{
    const RecordCase& c = GetParam();
    // Every field differs from its default, so one that is not saved shows after loading. The
    // countdown of 100000 does not fit in 16 bits and is stored as 65535.
    Bookmark b(3, 12, 3, 100000, inheriting, true, GameTime(5000));
    b.SetSatisfied(true);
    const auto bytes = Write(b, c.version);
    EXPECT_EQ(bytes.size(), c.size);
    const Bookmark back = Read(bytes, c.version);
    EXPECT_EQ(back.GetNode(), inheriting);
    EXPECT_EQ(back.GetTarget(), 12);
    EXPECT_EQ(back.GetNumber(), c.number);
    EXPECT_EQ(back.GetCountdown(), c.countdown);
    EXPECT_EQ(back.IsShown(), c.shown);
    EXPECT_EQ(back.GetStartTime().GetSeconds(), c.start);
    EXPECT_EQ(back.IsSatisfied(), c.satisfied);
}

// A countdown above the 16-bit slot comes back as the slot's largest value.
INSTANTIATE_TEST_SUITE_P(
    Versions, BookmarkRecords,
    testing::Values(RecordCase{95, 6, 0, 0, false, 0, false}, RecordCase{96, 8, 0, 65535, false, 0, false},
                    RecordCase{103, 8, 0, 65535, false, 0, false}, RecordCase{104, 10, 3, 65535, false, 0, false},
                    RecordCase{160, 15, 3, 65535, true, 5000, false}, RecordCase{218, 16, 3, 65535, true, 5000, true}),
    [](const auto& row) { return "Version" + std::to_string(row.param.version); });

// Fixes the field order and the low byte first layout: the start time 5000 is 0x1388 and is
// written as 88 13 00 00. The node comes after the countdown, not beside its tree.
TEST_F(WishBookmarks, TheBookmarkRecordsBytes)
{
    Bookmark b(3, 12, 3, 40, inheriting, true, GameTime(5000));
    b.SetSatisfied(true);
    const std::vector<std::uint8_t> expected = {
        0x03, 0x00,             // tree
        0x0C, 0x00,             // own target
        0x03, 0x00,             // own number
        0x28, 0x00,             // countdown
        0x01, 0x00,             // node
        0x01,                   // shown
        0x88, 0x13, 0x00, 0x00, // start time
        0x01,                   // satisfied
    };
    EXPECT_EQ(Write(b, 218), expected);
}

TEST_F(WishBookmarks, ASavedNodeTheTreeLacksLoadsCleared)
{
    struct Case
    {
        const char* name;
        short tree;
        short node;
    } cases[] = {{"beyond the count", 3, 3}, {"negative", 3, -1}, {"missing tree", 99, 0}};
    // Each round writes a valid record and then overwrites just the tree id in bytes 0 and 1 and
    // the node id in bytes 8 and 9. Tree 3 has nodes 0 to 2, so 3 is the first id past its end.
    // The other fields stay valid in the bytes, yet the loaded bookmark must drop them too.
    for (const Case& c : cases)
    {
        Bookmark b(3, 12, 3, 40, inheriting, true, GameTime(5000));
        auto bytes = Write(b, 218);
        bytes[0] = static_cast<std::uint8_t>(c.tree);
        bytes[1] = static_cast<std::uint8_t>(c.tree >> 8);
        bytes[8] = static_cast<std::uint8_t>(c.node);
        bytes[9] = static_cast<std::uint8_t>(c.node >> 8);
        const Bookmark back = Read(bytes, 218);
        EXPECT_FALSE(back.IsAssigned()) << c.name;
        EXPECT_EQ(back.GetTarget(), 0) << c.name;
        EXPECT_EQ(back.GetCountdown(), 0) << c.name;
        EXPECT_FALSE(back.IsShown()) << c.name;
    }
}

// The values make width and order visible: the target -2 is stored as FE FF, and the time
// 0x01020304 appears with its bytes reversed. The dismiss count takes 2 bytes, the type and the
// state 4 each, which makes 20 bytes in all.
TEST_F(WishBookmarks, TheInactiveWishRecordsBytes)
{
    InactiveWish wish;
    wish.identifier = Wishes::NodeIdentifier{3, inheriting, -2};
    wish.time = GameTime(0x01020304);
    wish.dismissCount = 2;
    wish.wishType = 1;
    wish.state = InactiveWish::kFulfilled;
    const auto bytes = recordtest::WriteRecord([&](ReconBuffer* s) { wish.DoStream(s, 160); });
    const std::vector<std::uint8_t> expected = {
        0x03, 0x00,             // tree
        0xFE, 0xFF,             // own target
        0x01, 0x00,             // node
        0x04, 0x03, 0x02, 0x01, // time
        0x02, 0x00,             // dismiss count
        0x01, 0x00, 0x00, 0x00, // wish type
        0x02, 0x00, 0x00, 0x00, // state
    };
    EXPECT_EQ(bytes, expected);
    // Before version 160 the record does not exist, so nothing at all is written.
    EXPECT_TRUE(recordtest::WriteRecord([&](ReconBuffer* s) { wish.DoStream(s, 159); }).empty());

    auto copy = bytes;
    ReconBuffer in(copy.data(), static_cast<int>(copy.size()), ReconBuffer::kRead);
    InactiveWish back;
    back.DoStream(&in, 160);
    EXPECT_TRUE(back.identifier.IsDuplicate(wish.identifier));
    EXPECT_EQ(back.time, wish.time);
    EXPECT_EQ(back.dismissCount, 2);
    EXPECT_EQ(back.state, InactiveWish::kFulfilled);

    // A missing tree keeps the node the identifier held.
    copy[0] = 99;
    // A fresh buffer starts again from the first byte, as the one above has been read to its end.
    ReconBuffer again(copy.data(), static_cast<int>(copy.size()), ReconBuffer::kRead);
    InactiveWish kept;
    // Set beforehand, so the check can tell a node left alone from one that was cleared. This
    // differs from a bookmark, which loads cleared when its tree is missing.
    kept.identifier.node = root;
    kept.DoStream(&again, 160);
    EXPECT_EQ(kept.identifier.node, root);
}

// The record is a 4-byte presence flag followed by a 2-byte id, here 500 as F4 01. When the flag
// is 0 no id follows, so that record is 4 bytes long. Any score comes from the installed wishes
// again, not from the record.
TEST_F(WishBookmarks, ALifetimeWishIsSavedByItsId)
{
    Wishes::LifetimeWish wish(wishes.Get().GetLifetimeWish(500));
    auto bytes = recordtest::WriteRecord([&](ReconBuffer* s) { wish.DoStream(s, 218); });
    EXPECT_EQ(bytes, (std::vector<std::uint8_t>{0x01, 0x00, 0x00, 0x00, 0xF4, 0x01}));
    ReconBuffer in(bytes.data(), static_cast<int>(bytes.size()), ReconBuffer::kRead);
    Wishes::LifetimeWish back;
    back.DoStream(&in, 218);
    EXPECT_EQ(back.GetEventId(), 500);
    EXPECT_EQ(back.GetScore(), 2500);
    // An absent one leaves the handle as it was; an unknown id gives none.
    std::vector<std::uint8_t> absent = {0, 0, 0, 0};
    ReconBuffer none(absent.data(), 4, ReconBuffer::kRead);
    back.DoStream(&none, 218);
    EXPECT_EQ(back.GetEventId(), 500);
    // The flag 7 counts as present because it is not 0. The id 0x012C is 300, which the installed
    // wishes lack, and this time the old wish 500 must not survive.
    std::vector<std::uint8_t> unknown = {7, 0, 0, 0, 0x2C, 0x01};
    ReconBuffer gone(unknown.data(), 6, ReconBuffer::kRead);
    back.DoStream(&gone, 218);
    EXPECT_EQ(back.Get(), nullptr);
}

} // namespace
