/*
 * Checks the order and the limits of the tables that run updates and draws around the movie, and
 * of the table that calls user draws by name. Small callers write their labels to one shared run
 * log, and the tests add markers where the movie would advance or render, so one list shows the
 * order of both sides. Each test uses local tables, so nothing carries over except the log, which
 * is cleared before it is compared.
 */
#include "ui/core/base/UIFrameTables.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{

// Written by the callers' functors and cleared before each sequence that is checked.
std::vector<std::string> gRuns;

// A caller of the tables: its functors note its label when called, and it
// can be told to act from inside the call.
struct Caller
{
    explicit Caller(std::string name) : label(std::move(name))
    {
        // The functors are bound to this object's address, so a Caller must stay where it was
        // built; the tests that keep callers in a vector therefore hold them by unique_ptr.
        update = makeFunctor(&update, *this, &Caller::OnUpdate);
        draw = makeFunctor(&draw, *this, &Caller::OnDraw);
    }
    void OnUpdate()
    {
        // The label is noted before the action runs, so a caller that removes itself still shows
        // up in that pass.
        gRuns.push_back(label);
        if (then)
            then();
    }
    void OnDraw(ERC*) { gRuns.push_back(label); }
    void OnUserDraw(ERC*, structDrawCBparams* params)
    {
        // Comparing addresses tells whether the callback was given the shared parameter block
        // itself and not some other one.
        gRuns.push_back(label + (params == &s_drawCBparams ? " params" : " other"));
    }

    std::string label;
    UIUpdateFunctor update;
    UIDrawFunctor draw;
    std::function<void()> then;
};

std::vector<std::string> RunUpdates(UIUpdateTable& table)
{
    gRuns.clear();
    table.ExecuteUpdatesPreFlash();
    // Splits the list into the runs before and after the movie's advance.
    gRuns.push_back("advance");
    table.ExecuteUpdatesPostFlash();
    return gRuns;
}

TEST(UIFrameTables, UpdatesRunAroundTheAdvanceInPriorityOrder)
{
    UIUpdateTable table;
    std::vector<std::unique_ptr<Caller>> callers;
    const std::vector<std::pair<int, const char*>> installs = {{75, "75a"}, {60, "60"}, {75, "75b"}, {20, "20"}};
    for (const auto& [priority, label] : installs)
    {
        callers.push_back(std::make_unique<Caller>(label));
        ASSERT_TRUE(table.InstallEntry(priority, callers.back()->update, "owner"));
    }
    // Priorities 60 and 75 fall before the advance and 20 after it. Within a pass the lower number
    // runs first, and the two entries at 75 keep the order they were installed in.
    EXPECT_EQ(RunUpdates(table), (std::vector<std::string>{"60", "75a", "75b", "advance", "20"}));
}

TEST(UIFrameTables, DrawsRunInDescendingPriorityAroundTheRendering)
{
    UIDrawTable table;
    Caller low("25"), high("40"), early("90");
    table.InstallEntry(25, low.draw, "owner");
    table.InstallEntry(40, high.draw, "owner");
    gRuns.clear();
    table.ExecuteDrawsPreFlash(nullptr);
    gRuns.push_back("render");
    table.ExecuteDrawsPostFlash(nullptr);
    // Draws go the other way from updates: 40 comes before 25. Both belong after the rendering, so
    // the first pass adds nothing.
    EXPECT_EQ(gRuns, (std::vector<std::string>{"render", "40", "25"}));

    table.InstallEntry(90, early.draw, "owner");
    gRuns.clear();
    table.ExecuteDrawsPreFlash(nullptr);
    EXPECT_EQ(gRuns, (std::vector<std::string>{"90"}));
}

TEST(UIFrameTables, TheSixtyFifthUpdateAndASecondInstallOfOneFunctorAreRefused)
{
    UIUpdateTable table;
    std::vector<std::unique_ptr<Caller>> callers;
    // Fills every record, which makes the next install the first one over the limit.
    for (int i = 0; i < UIUpdateTable::kRecords; ++i)
    {
        callers.push_back(std::make_unique<Caller>(std::to_string(i)));
        ASSERT_TRUE(table.InstallEntry(75, callers.back()->update, "owner")) << i;
    }
    Caller last("last");
    EXPECT_FALSE(table.InstallEntry(75, last.update, "owner"));
    EXPECT_TRUE(table.UnInstallEntry(callers[3]->update));
    EXPECT_FALSE(table.UnInstallEntry(callers[3]->update));
    // The removal of one entry freed its record, so the same functor that was refused for lack of
    // room is now accepted.
    EXPECT_TRUE(table.InstallEntry(75, last.update, "owner"));
    EXPECT_FALSE(table.InstallEntry(20, last.update, "owner"));
}

TEST(UIFrameTables, ACallbackThatUninstallsItselfDoesNotStopTheWalk)
{
    UIUpdateTable table;
    Caller first("first"), self("self"), after("after"), post("post");
    // Runs inside the table's walk and removes the entry being executed, so the walk must still
    // find its way to the entry after it.
    self.then = [&] { table.UnInstallEntry(self.update); };
    table.InstallEntry(75, first.update, "owner");
    table.InstallEntry(75, self.update, "owner");
    table.InstallEntry(75, after.update, "owner");
    table.InstallEntry(20, post.update, "owner");
    EXPECT_EQ(RunUpdates(table), (std::vector<std::string>{"first", "self", "after", "advance", "post"}));
    // The second frame shows that the removal took effect and the other entries kept their order.
    EXPECT_EQ(RunUpdates(table), (std::vector<std::string>{"first", "after", "advance", "post"}));
}

TEST(UIFrameTables, UserDrawsAreCalledByNameAndTheFirstOfANameStays)
{
    {
        UIUserDrawCBTable table;
        Caller portrait("portrait"), impostor("impostor");
        UIUserDrawFunctor f1 = makeFunctor(&f1, portrait, &Caller::OnUserDraw);
        UIUserDrawFunctor f2 = makeFunctor(&f2, impostor, &Caller::OnUserDraw);
        EXPECT_TRUE(table.InstallEntry("PORTRAIT", new UIUserDrawFunctor(f1), "Screen"));
        // The same text at another address is refused too, so names are compared by content and
        // not by pointer.
        const std::string sameText = "PORTRAIT";
        EXPECT_FALSE(table.InstallEntry(sameText.c_str(), new UIUserDrawFunctor(f2), "Other"));

        gRuns.clear();
        table.ExecuteCallback(nullptr, "PORTRAIT");
        table.ExecuteCallback(nullptr, "NOBODY");
        // The first functor answered, with the shared parameters, and calling an unknown name did
        // nothing.
        EXPECT_EQ(gRuns, (std::vector<std::string>{"portrait params"}));

        EXPECT_TRUE(table.InstallEntry("VIEW", new UIUserDrawFunctor(f1), "Screen"));
        EXPECT_TRUE(table.InstallEntry("MAP", new UIUserDrawFunctor(f2), "Other"));
        table.ExecuteCallback(nullptr, "MAP");
        EXPECT_STREQ(table.GetHead()->name, "MAP");
        // The owner is matched by its text.
        const std::string owner = "Screen";
        // Takes out both of Screen's entries, PORTRAIT and VIEW, in one call, so the second call
        // finds nothing to remove and returns false.
        EXPECT_TRUE(table.UnInstallAllName(owner.c_str()));
        EXPECT_FALSE(table.UnInstallAllName(owner.c_str()));
        EXPECT_EQ(table.FindEntry("PORTRAIT"), nullptr);
        EXPECT_NE(table.FindEntry("MAP"), nullptr);
    }
}

} // namespace
