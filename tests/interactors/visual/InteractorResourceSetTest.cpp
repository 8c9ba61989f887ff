/*
 * Checks the reference accounting of a tool's resource set and how the visualizer builds, hands
 * out and drops such sets. Counting sources take the place of the model, shader and texture
 * managers, so a test sees which references a set takes and drops, and decides itself when a load
 * finishes. Later tests move up to the resource lists per tool type, the visualizer's entries for
 * two players and the callback that draws the active interactor. Sources, creators and hooks are
 * installed through static calls, so they go in first and are cleared at the end.
 */
#include "interactors/visual/InteractorResourceSet.h"

#include "engine/formats/graphics/ERModel.h"
#include "engine/formats/graphics/ERShader.h"
#include "engine/formats/graphics/ERTexture.h"
#include "engine/resource/EResourceManager.h"
#include "interactors/core/InteractorManager.h"
#include "interactors/visual/InteractorVisualizer.h"
#include "tests/interactors/core/TestInteractor.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

using namespace InteractorModule;

namespace
{

// A resource manager that counts the references each id holds; an id
// answers at once when it is loaded, else its load stays pending until the
// test loads it; the resources are real objects of the kind the set casts
// them to.
template <class Resource>
class Ledger : public InteractorResourceSource
{
public:
    // Takes the reference even while the load is pending: the count goes up, yet the answer is
    // null until the id is in loaded. A caller that got null therefore still owes one DelRefAsync.
    EResource* AddRefAsync(unsigned int id) override
    {
        ++refs[id];
        ++asked;
        return GetRef(id);
    }
    // Leaves the counts alone. Ids equal modulo 16 share one object (3 and 19 both give
    // storage[3]), so the pointer tells loaded from pending, but not one id from another.
    EResource* GetRef(unsigned int id) override { return loaded.contains(id) ? &storage[id % 16] : nullptr; }
    // Nothing stops a count at 0, so a reference dropped twice shows as a negative number.
    void DelRefAsync(unsigned int id) override
    {
        --refs[id];
        ++dropped;
    }
    int Held() const
    {
        int total = 0;
        for (const auto& [id, count] : refs)
            total += count;
        return total;
    }

    std::map<unsigned int, int> refs;
    std::set<unsigned int> loaded;
    int asked = 0;
    int dropped = 0;
    Resource storage[16];
};

} // namespace

class ResourceSetTest : public testing::Test
{
protected:
    void SetUp() override { InteractorResourceSource::SetSources(&models, &shaders, &textures); }
    // The ledgers die with the fixture, so the static pointers to them are cleared here. The sets
    // are locals of the test bodies and have dropped their references by then.
    void TearDown() override { InteractorResourceSource::SetSources(nullptr, nullptr, nullptr); }

    Ledger<ERModel> models;
    Ledger<ERShader> shaders;
    Ledger<ERTexture> textures;
};

TEST_F(ResourceSetTest, ACachedIdTakesOneReferenceAPendingOneIsListedAgain)
{
    models.loaded.insert(1);
    {
        InteractorResourceSet set;
        EXPECT_TRUE(set.AddModel(1));
        EXPECT_FALSE(set.AddModel(1)) << "cached: no second reference";
        EXPECT_EQ(models.refs[1], 1);

        EXPECT_FALSE(set.AddModel(2)) << "pending";
        // A null answer leaves nothing to cache, so each add asks anew and lists the id once per
        // reference taken; ClearSet can then drop exactly as many.
        EXPECT_FALSE(set.AddModel(2)) << "still pending: asked again";
        EXPECT_EQ(set.GetModelIds(), (std::vector<unsigned int>{1, 2, 2}));
        EXPECT_EQ(models.refs[2], 2);
        EXPECT_EQ(set.GetModel(2), nullptr);
        // Picking up the finished load must take no reference of its own, or the two drops in
        // ClearSet would leave refs[2] at 1.
        models.loaded.insert(2);
        EXPECT_NE(set.GetModel(2), nullptr) << "picked up on its first use after the load";

        set.ClearSet();
        EXPECT_EQ(models.refs[1], 0);
        EXPECT_EQ(models.refs[2], 0) << "both listed references dropped";
        EXPECT_TRUE(set.GetModelIds().empty());
        set.ClearSet();
        // One drop for id 1 and two for id 2.
        EXPECT_EQ(models.dropped, 3) << "a cleared set drops nothing more";
    }
    EXPECT_EQ(models.dropped, 3) << "nor does its end";
}

TEST_F(ResourceSetTest, ShadersComeAndGoOneReferenceAtATime)
{
    InteractorResourceSet set;
    // Removing an id the set does not list must not reach the source, where it would drop a
    // reference the set never took.
    EXPECT_FALSE(set.RemoveShader(7)) << "never added";
    EXPECT_EQ(shaders.dropped, 0);

    EXPECT_FALSE(set.AddShader(7)) << "its load is pending";
    EXPECT_EQ(set.GetShaderIds(), std::vector<unsigned int>{7});
    shaders.loaded.insert(7);
    // This call caches the shader, so the add that follows takes no reference and 7 stays listed
    // once.
    EXPECT_NE(set.GetShader(7), nullptr);
    EXPECT_FALSE(set.AddShader(7)) << "cached now";

    shaders.loaded.insert(9);
    EXPECT_TRUE(set.AddShader(9));
    EXPECT_TRUE(set.RemoveShader(9));
    EXPECT_EQ(shaders.refs[9], 0);
    EXPECT_EQ(set.GetShaderIds(), std::vector<unsigned int>{7});

    set.ClearSet();
    EXPECT_EQ(shaders.Held(), 0);
}

TEST_F(ResourceSetTest, WhatASetStillHoldsIsDroppedWhenItGoesAndAMoveTakesItAlong)
{
    models.loaded.insert(1);
    {
        InteractorResourceSet first;
        first.AddModel(1);
        first.AddModel(2);
        // The destructor of a moved-from set still runs, so the move has to leave it without ids;
        // a second drop of 1 and 2 would take Held below 0.
        InteractorResourceSet second(std::move(first));
        EXPECT_EQ(models.Held(), 2);
        InteractorResourceSet third;
        third.AddModel(3);
        third = std::move(second);
        EXPECT_EQ(models.refs[3], 0) << "the overwritten set let go of its own";
        EXPECT_EQ(models.Held(), 2);
    }
    EXPECT_EQ(models.Held(), 0);
}

TEST_F(ResourceSetTest, EntriesAreStoredUnchainedAndMissingOnesAreNull)
{
    InteractorResourceSet set;
    EXPECT_EQ(set.GetOrderTableData(0), nullptr);
    EOrderTableData other;
    EOrderTableData entry;
    // The stored copy must not keep this link, or the set's entry would lead into a list of its
    // caller's locals.
    entry.next = &other;
    entry.sortKey = 5;
    set.AddOrderTableData(entry);
    ASSERT_NE(set.GetOrderTableData(0), nullptr);
    EXPECT_EQ(set.GetOrderTableData(0)->next, nullptr);
    EXPECT_EQ(set.GetOrderTableData(0)->sortKey, 5);
    EXPECT_EQ(set.GetOrderTableData(1), nullptr);
}

TEST_F(ResourceSetTest, EveryToolsSetNetsZeroOverItsLife)
{
    // Only this model answers at once. The other ids stay pending, so cached and pending
    // references both have to balance at the end.
    models.loaded.insert(EResourceManager::CalcId("CURSOR_BEAM"));
    InteractorVisualizer visualizer;
    visualizer.Initialize();
    // Declared after the visualizer, the tools are destroyed before it. Object tools' entries
    // point into their tool, so the resources are destroyed explicitly while the tools still live.
    std::vector<std::unique_ptr<testsupport::TestInteractor>> tools;
    for (InteractorType slot = 0; slot < 14; ++slot)
        if (GetToolResources(slot))
            tools.push_back(std::make_unique<testsupport::TestInteractor>(slot));
    // Two of the 14 slots have no resource list and are skipped, so an index into tools is not in
    // general the slot number.
    ASSERT_EQ(tools.size(), 12u);
    for (auto& tool : tools)
        EXPECT_TRUE(visualizer.CreateResources(*tool)) << tool->GetType();
    EXPECT_EQ(visualizer.GetResourceSetCount(), 11u) << "direct control keeps no set";
    EXPECT_EQ(visualizer.GetInteractorResourceSet(tools[0].get()), nullptr);
    EXPECT_GT(models.Held(), 0);
    EXPECT_GT(shaders.Held(), 0);
    EXPECT_FALSE(visualizer.CreateResources(*tools[1])) << "a second load changes nothing";
    // Taken after the loads, so the comparison at the end covers only what destroying asks for.
    const int asked = models.asked + shaders.asked;

    // The wall tool: three models, ten shaders and one entry at the far point.
    InteractorResourceSet* wall = visualizer.GetInteractorResourceSet(tools[4].get());
    ASSERT_NE(wall, nullptr);
    EXPECT_EQ(wall->GetModelIds().size(), 3u);
    EXPECT_EQ(wall->GetShaderIds().size(), 10u);
    ASSERT_NE(wall->GetOrderTableData(0), nullptr);
    EXPECT_EQ(wall->GetOrderTableData(0)->flags, 0x2000u);
    EXPECT_EQ(InteractorVisualizer::GetEntryDrawFlag(*wall->GetOrderTableData(0)), 1u);
    EXPECT_EQ(wall->GetOrderTableData(0)->callback, &InteractorVisualizer::InteractorOrderTableCallback);
    // An object tool's entry follows the tool.
    InteractorResourceSet* grab = visualizer.GetInteractorResourceSet(tools[3].get());
    ASSERT_NE(grab, nullptr);
    // The addresses are compared: the entry points at the tool's own position field, so a moved
    // tool needs no update of its entry.
    EXPECT_EQ(grab->GetOrderTableData(0)->position, tools[3]->GetPositionField());
    // The pointers draw through the player's entry.
    EXPECT_EQ(visualizer.GetInteractorResourceSet(tools[1].get())->GetOrderTableData(0), nullptr);

    for (auto& tool : tools)
        visualizer.DestroyResources(*tool);
    EXPECT_FALSE(visualizer.DestroyResources(*tools[4])) << "destroyed already";
    EXPECT_EQ(models.Held(), 0);
    EXPECT_EQ(shaders.Held(), 0);
    EXPECT_EQ(models.asked + shaders.asked, asked) << "destroying loads nothing";
    EXPECT_EQ(visualizer.GetResourceSetCount(), 0u);
}

// A tool that draws the blueprint grid while it shows holds the grid's
// shader: without it the grid's draw finds no shader and draws nothing.
TEST(ToolResources, EveryToolThatDrawsTheGridHoldsItsShader)
{
    const InteractorType gridTools[] = {
        kGrabManipulator, kPlaceManipulator,        kWallManipulator,           kWallPainter,
        kFloorPainter,    kShellPreviewManipulator, kBuildBuyDefaultManipulator};
    for (InteractorType slot : gridTools)
    {
        const ToolResources* list = GetToolResources(slot);
        ASSERT_NE(list, nullptr) << slot;
        bool grid = false;
        // The names are C strings; std::string makes this compare their text and not their
        // addresses.
        for (const char* name : list->shaders)
            grid = grid || std::string(name) == "TAVS_FLOOR_GRID";
        EXPECT_TRUE(grid) << slot;
    }
}

TEST_F(ResourceSetTest, PlayerEntriesStartUnfiledForEachOfTwoPlayers)
{
    InteractorVisualizer visualizer;
    EXPECT_EQ(visualizer.GetPlayerOrderTableData(0), nullptr);
    visualizer.Initialize();
    for (int player : {0, 1})
    {
        const EOrderTableData* entry = visualizer.GetPlayerOrderTableData(player);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->flags, 0x4000u);
        EXPECT_EQ(entry->sortKey, -3);
        EXPECT_EQ(entry->position, nullptr);
        EXPECT_EQ(InteractorVisualizer::GetEntryDrawFlag(*entry), 0u);
        // Holds for player 1's entry too: the index used to fetch an entry is not stored in it
        // here, and the callback goes by the stored number.
        EXPECT_EQ(InteractorVisualizer::GetEntryPlayer(*entry), 0);
    }
    EXPECT_EQ(visualizer.GetPlayerOrderTableData(2), nullptr);
    visualizer.Shutdown();
    EXPECT_EQ(visualizer.GetPlayerOrderTableData(0), nullptr);
}

// The manager makes the installed visualizer; the level's callback draws
// the active interactor of the entry's player, with the entry's draw flag.
TEST(InteractorVisualizerTest, TheCallbackDrawsTheActiveInteractorOfTheEntrysPlayer)
{
    InstallInteractorVisualizer();
    // The cast gives the lambda the return type Interactor*, the base pointer, where it would
    // otherwise return TestInteractor*.
    InteractorManager::SetCreator(kDirectControl,
                                  [] { return static_cast<Interactor*>(new testsupport::TestInteractor()); });
    InteractorManager::InteractorParams params{1, 2};
    InteractorManager& manager = *InteractorManager::GetSingleton();
    manager.Initialize(params);
    InteractorVisualizer* visualizer = InteractorManager::GetVisualizer();
    ASSERT_NE(visualizer, nullptr);
    EOrderTableData* entry = visualizer->GetPlayerOrderTableData(0);
    ASSERT_NE(entry, nullptr);

    ELevelDrawData data;
    EMat4 matrix;
    // A known address serves as a marker: the callback must leave it when nobody draws and null it
    // after a draw, since an interactor may have changed the matrix the level believes is set.
    data.ForceModelMatrix(&matrix);
    InteractorVisualizer::InteractorOrderTableCallback(data, entry);
    EXPECT_EQ(data.GetLastModelMatrix(), &matrix) << "nobody active: the caches stay";

    Interactor::InteractorParams start;
    start.type = kDirectControl;
    start.player = 0;
    ASSERT_TRUE(manager.ChangeActiveInteractor(&start));
    manager.Update(0.0f);
    auto& active = *static_cast<testsupport::TestInteractor*>(manager.GetPlayerInteractor(0, kAnyInteractor));
    visualizer->SetupDrawCallback(nullptr, 0);
    EXPECT_EQ(active.preDraws, 1);
    InteractorVisualizer::SetEntryDrawFlag(*entry, 1);
    InteractorVisualizer::InteractorOrderTableCallback(data, entry);
    EXPECT_EQ(active.draws, 1);
    EXPECT_EQ(active.drawFlagSeen, 1u);
    EXPECT_EQ(data.GetLastModelMatrix(), nullptr) << "the level sets its state again";
    InteractorVisualizer::SetEntryPlayer(*entry, 1);
    InteractorVisualizer::InteractorOrderTableCallback(data, entry);
    EXPECT_EQ(active.draws, 1) << "player 1 has nobody";

    // The manager goes first, then the creator and the hooks are reset, because these static
    // settings would otherwise reach later tests.
    InteractorManager::DestroySingleton();
    EXPECT_EQ(InteractorManager::GetVisualizer(), nullptr);
    InteractorManager::SetCreator(kDirectControl, nullptr);
    InteractorManager::SetVisualizerHooks({});
}
