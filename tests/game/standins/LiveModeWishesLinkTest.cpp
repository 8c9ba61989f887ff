// The game's wishes display while a live-mode display is linked in: the
// wishes of the tav it is there for reach its lists in place of the headless
// ones; what became of each wish is still written down for the report.
#include "game/standins/WishesStandIns.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace
{

// Compared by address with the tav of each call; the link answers only for this one neighbour.
const Neighbor* gWishesThereFor = nullptr;
std::vector<std::string> gWishesShown;

// Each callback writes down a short text in call order. The two removals are given a node
// identifier and no tav, so their texts cannot tell whose wish it was.
const GameStandIns::LiveModeWishesLink kWishesLink = {
    [](const Neighbor* tav) { return tav == gWishesThereFor; },
    [](const Neighbor*, const Wishes::Bookmark&) {
        gWishesShown.emplace_back("pending");
        return true;
    },
    [](const Wishes::NodeIdentifier&) {
        gWishesShown.emplace_back("no longer pending");
        return true;
    },
    [](const Neighbor*, const Wishes::Bookmark&) {
        gWishesShown.emplace_back("current");
        return true;
    },
    [](const Wishes::NodeIdentifier&, int mode) {
        gWishesShown.push_back("no longer current " + std::to_string(mode));
    },
    [] { gWishesShown.emplace_back("reset"); },
    [] { gWishesShown.emplace_back("lifetime wish"); },
    [] { gWishesShown.emplace_back("lifetime wish come true"); },
};

TEST(LiveModeWishes, TheDisplayShowsTheWishesOfItsTavAndTheHeadlessListsKeepTheRest)
{
    // A wish node of event 0: enough for the lists, which compare nodes.
    const std::uint8_t record[64] = {};
    const Wishes::Node node(nullptr, record);
    // The wish is given the node's address, so the node is declared first and outlives it.
    const Wishes::Bookmark wish(3, 0, 0, 0, &node, false, GameTime(0));
    Neighbor tav;
    Neighbor other;
    struct Case
    {
        const char* name;
        bool linked;
        const Neighbor* thereFor;
        std::vector<std::string> shown;
        std::size_t headlessPending;
        std::size_t headlessCurrent;
    };
    // In the last row all eight calls reach the link, in the order made below, and the headless
    // lists stay empty. The 0 in "no longer current 0" is the mode passed for kFulfilled.
    const Case cases[] = {
        {"no display", false, nullptr, {}, 1, 1},
        {"the display of another tav", true, &other, {}, 1, 1},
        {"her display",
         true,
         &tav,
         {"pending", "no longer pending", "pending", "current", "no longer current 0", "reset", "lifetime wish",
          "lifetime wish come true"},
         0,
         0},
    };
    for (const Case& c : cases)
    {
        gWishesShown.clear();
        gWishesThereFor = c.thereFor;
        GameStandIns::SetLiveModeWishesLink(c.linked ? &kWishesLink : nullptr);
        GameStandIns::HeadlessWishesDisplay display;
        // Adding, removing and adding again leaves one pending wish in the headless list only if
        // the removal worked; without it, the second add could not be told from the first.
        EXPECT_TRUE(display.AddPendingWish(&tav, wish)) << c.name;
        display.RemovePendingWish(&tav, wish.GetIdentifier());
        EXPECT_TRUE(display.AddPendingWish(&tav, wish)) << c.name;
        EXPECT_TRUE(display.AddCurrentWish(&tav, wish)) << c.name;
        // The sizes are taken here because the calls below remove and reset the current wishes,
        // after which a headless count of 1 could no longer be seen.
        const std::size_t pending = display.pending.size();
        const std::size_t current = display.current.size();
        display.RemoveCurrentWish(&tav, wish.GetIdentifier(), Simulation::WishesDisplay::kFulfilled);
        display.ResetCurrentWishes(&tav);
        display.OnLifetimeWishChanged(&tav);
        display.OnLifetimeWishCompletion(&tav);
        EXPECT_EQ(gWishesShown, c.shown) << c.name;
        EXPECT_EQ(pending, c.headlessPending) << c.name;
        EXPECT_EQ(current, c.headlessCurrent) << c.name;
        // The report hears the same, whoever showed the wish.
        std::string whats;
        for (const GameStandIns::HeadlessWishesDisplay::Note& note : display.notes)
            whats.push_back(note.what);
        // One letter per note, in the order written: four notes in each case, with or without the
        // link.
        EXPECT_EQ(whats, "owof") << c.name;
        // These two are also filled when the link got the lifetime wish calls, so one entry each
        // is expected even in the last row.
        EXPECT_EQ(display.lifetimeShown.size(), 1u) << c.name;
        EXPECT_EQ(display.stings.size(), 1u) << c.name;
    }
    // The link points to this test's callbacks and outlives the display objects, so it is taken
    // out before other tests run.
    GameStandIns::SetLiveModeWishesLink(nullptr);
}

} // namespace
