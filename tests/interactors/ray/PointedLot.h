// A small lot for the pointer: a person kind with an object slot (what it
// holds), a desk and a lamp whose tree tables offer interactions, the
// selected person and the loaded objects as the world says, and the
// interactor module with the pointer and direct control in their slots.
#pragma once

#include "interactors/core/InteractorManager.h"
#include "interactors/pointer/DirectInteractor.h"
#include "interactors/pointer/RayInteractor.h"
#include "simulation/objects/interaction/Interaction.h"
#include "simulation/town/record/Neighbor.h"
#include "simulation/world/grid/FixedWorld.h"
#include "simulation/world/services/WorldServices.h"
#include "tests/simulation/person/ActionQueueFixture.h"
#include "tests/support/RecordingInteractorHost.h"
#include "tests/support/RecordingUpperLeft.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace raytest
{

using namespace queuetest;

// Begins with a comma because it continues a list of kinds and is not a complete JSON text by
// itself. Work and Chat run the same action tree and differ in the allowConsecutive flag, which
// Chat carries; the queue test adds Chat twice in a row.
inline const char* kLotKinds = R"(,
    {"name": "tav", "definitions": [{"id": 1, "guid": 9216, "type": 2, "treeTable": 5, "slotResource": 6}],
     "slots": [{"id": 6, "slots": [{"type": "object", "z": 1.0}]}],
     "functionTables": [{"id": 1, "trees": {"1": 4300}}],
     "treeTables": [{"id": 5, "entries": [{"index": 33, "name": "Wind Down", "actionTree": 4301}]}]},
    {"name": "desk", "definitions": [{"id": 1, "guid": 9472, "treeTable": 5}],
     "functionTables": [{"id": 1, "trees": {"4": 4110}}],
     "treeTables": [{"id": 5, "entries": [
        {"index": 0, "name": "Work", "actionTree": 4100},
        {"index": 1, "name": "Chat", "actionTree": 4100, "flags": ["allowConsecutive"]}]}]},
    {"name": "lamp", "definitions": [{"id": 1, "guid": 9728, "treeTable": 5}],
     "treeTables": [{"id": 5, "entries": [{"index": 0, "name": "Switch", "actionTree": 4100}]}]})";

// A 24 x 20 world grid.
class LotWorldServices : public WorldServices
{
public:
    int GetWorldLayoutWidth() const override { return 24; }
    int GetWorldLayoutHeight() const override { return 20; }
};

// The world of the registry fixture, listing the registry's objects.
class LotWorld : public regtest::World
{
public:
    void GetLoadedObjects(std::vector<cXObject*>& out) override { out = loaded; }
    // Filled by AddObject and cleared by the lot's destructor before the registry kills the
    // objects, so the world does not list dead ones.
    std::vector<cXObject*> loaded;
};

// The screens: the recording host with an action menu that records the
// lists it is opened with.
class MenuHost : public testsupport::RecordingInteractorHost
{
public:
    bool IsActionMenuAvailable() override { return menuAvailable; }
    // An available menu is always ready too; menuReady matters only while menuAvailable is false.
    bool IsActionMenuReady() override { return menuAvailable || menuReady; }
    bool OpenObjectMenu(const std::vector<cXObject*>& objects) override
    {
        menus.push_back(objects);
        return true;
    }
    cXObject* GetActionMenuObject() override { return menuObject; }
    void CloseActionMenu() override { ++closed; }
    void SetFastForwardEnable(bool on) override { fastForward.push_back(on); }
    bool GetTutorialPlayed(int tutorial) override { return played.count(tutorial) != 0; }
    bool WasTutorialDisplayedSince(int tutorial, int seconds) override
    {
        // Answers for one span only, 25 * 60 = 1500 seconds. A question about any other span gets
        // false, even for a tutorial in shownLongAgo.
        return seconds == 25 * 60 && shownLongAgo.count(tutorial) != 0;
    }
    void ShowTutorial(int tutorial, const char* key) override
    {
        tutorials.push_back(std::to_string(tutorial) + " " + key);
    }

    bool menuAvailable = true;
    // The movie of the menu is loaded even while the heads-up display
    // cannot open one.
    bool menuReady = false;
    std::vector<bool> fastForward;
    std::set<int> played;
    std::set<int> shownLongAgo;
    std::vector<std::string> tutorials;
    cXObject* menuObject = nullptr;
    std::vector<std::vector<cXObject*>> menus;
    int closed = 0;
};

// Public, so that a picture fixture can keep a lot of its own.
class PointedLot : public testing::Test
{
public:
    PointedLot()
    {
        // The globals set in this constructor point at members of the lot, so the destructor has
        // to set each of them back to null before the members go.
        SetObjectWorldServices(&world);
        SetObjectModule(&registry);
        registry.Init();
        SetObjectConstructor(ObjectClass::kPerson, &TestPerson::Construct);
        SetSpawnerManager(&spawner);
        SetPersonTownServices(&town);
        SetInGameActionScreens(&inGame);
        inGame.SetAction(&upperLeft);
        // The counter is static; starting it at 0 gives interactions the same IDs whichever tests
        // ran before.
        Interaction::sLastUniqueID = 0;
        treetest::TreeSpec wait;
        wait.nodes = {treetest::Node(kWaitOpcode, 0, 0)};
        tavTrees.Add(kMainTree, wait);
        tavTrees.Add(kWindDownTree, wait);
        treetest::TreeSpec work;
        // The two desk trees write to different temps: this one puts 1 in temp 1, the skipped one
        // puts the stack object's ID in temp 0. That tells apart which of them ran.
        work.nodes = {Expression(kScopeTemps, 1, kAssign, kScopeLiteral, 1)};
        deskTrees.Add(kWorkTree, work);
        treetest::TreeSpec skipped;
        skipped.nodes = {Expression(kScopeTemps, 0, kAssign, kScopeStackObjectID, 0)};
        deskTrees.Add(kSkippedTree, skipped);
        catalog.Guid(kTav)->mpBehavior = &tavTrees;
        catalog.Guid(kDesk)->mpBehavior = &deskTrees;
        // The lamp has no trees of its own and shares the desk's, where its Switch entry finds the
        // same action tree as Work.
        catalog.Guid(kLamp)->mpBehavior = &deskTrees;
        for (unsigned int guid : {kTav, kDesk, kLamp})
            catalog.folder.GetTreeTable(catalog.Guid(guid));

        // The services that give the 24 x 20 size are in place before the world is created, and
        // the destructor removes them only after the world is destroyed.
        SetWorldServices(&worldServices);
        cFixedWorld::CreateTheWorld();
        InteractorModule::SetInteractorHost(&host);
        InteractorModule::InstallDirectInteractor();
        InteractorModule::InstallRayInteractor();
        InteractorModule::InteractorManager::InteractorParams players{1, 2};
        manager = InteractorModule::InteractorManager::GetSingleton();
        manager->Initialize(players);
        InteractorModule::RayInteractor::ResetPickCounter();
    }
    // testing::Test leaves TestBody pure virtual, so this empty one lets a lot be created as a
    // plain object. Such a lot gets no SetUp or TearDown call from the test runner, but the
    // constructor and destructor do that work.
    void TestBody() override {}
    ~PointedLot() override
    {
        // The interactors end first, while the host, the world and the objects they work with
        // still exist.
        InteractorModule::ShutdownInteractorModule();
        InteractorModule::InteractorManager::DestroySingleton();
        InteractorModule::InteractorManager::SetCreator(InteractorModule::kDirectControl, nullptr);
        InteractorModule::InteractorManager::SetCreator(InteractorModule::kRayInteractor, nullptr);
        InteractorModule::SetInteractorHost(nullptr);
        cFixedWorld::DestroyTheWorld();
        SetWorldServices(nullptr);
        // The record belongs to the lot, so the persons let go of it before they are killed.
        for (cXObject* person : world.loaded)
            if (auto* p = dynamic_cast<cXPerson*>(person))
                p->SetNeighbor(nullptr);
        world.loaded.clear();
        world.selected = nullptr;
        registry.KillAllObjects();
        // The catalog is declared before the two sets of trees and is destroyed after them, so its
        // entries must stop pointing at them here.
        for (unsigned int guid : {kTav, kDesk, kLamp})
            catalog.Guid(guid)->mpBehavior = nullptr;
        SetInGameActionScreens(nullptr);
        SetObjectConstructor(ObjectClass::kPerson, nullptr);
        SetSpawnerManager(nullptr);
        SetPersonTownServices(nullptr);
        cXPerson::DeleteCollisionGrid();
        registry.Destroy();
        SetObjectModule(nullptr);
        SetObjectWorldServices(nullptr);
        Interaction::sLastUniqueID = 0;
    }

    cXObject* AddObject(unsigned int guid)
    {
        // The object is registered before it is initialised and is listed in the world last, so
        // the world shows only initialised objects. A registry result of 0 is reported as a
        // failure, but the function goes on.
        cXObject* object = registry.ConstructObject(catalog.Guid(guid), nullptr);
        EXPECT_NE(registry.AddObject(object, 0), 0);
        object->Initialize();
        world.loaded.push_back(object);
        return object;
    }
    // The selected person, idling on its main tree, with a record that says
    // whether it sleeps.
    cXPerson* AddSelectedPerson()
    {
        auto* person = dynamic_cast<cXPerson*>(AddObject(kTav));
        EXPECT_NE(person, nullptr);
        // The qualified name calls TreeTav's Reset directly, without virtual dispatch.
        person->TreeTav::Reset(&tavTrees, kMainTree);
        // Persons added in one test share this single record, so a change to it, such as sleeping,
        // applies to them all. The person added last is the selected one.
        person->SetNeighbor(&record);
        world.selected = person;
        return person;
    }
    static bool Queue(cXPerson* person, cXObject* object, int entry)
    {
        // The interaction is a local and ends with this call. The result of AddAction is passed on
        // so that a test can assert the entry was accepted.
        Interaction interaction(person, object, entry, 10);
        return person->AddAction(&interaction, false);
    }
    // The pointer, active for player 0.
    InteractorModule::RayInteractor* StartPointer()
    {
        InteractorModule::Interactor::InteractorParams params;
        params.type = InteractorModule::kRayInteractor;
        params.player = 0;
        EXPECT_TRUE(manager->ChangeActiveInteractor(&params));
        manager->Update(0.0f);
        // Null when player 0 has no pointer after the update, so callers check the result before
        // using it.
        return dynamic_cast<InteractorModule::RayInteractor*>(
            manager->GetPlayerInteractor(0, InteractorModule::kRayInteractor));
    }

    LotWorldServices worldServices;
    LotWorld world;
    cattest::Catalog catalog{cattest::Database(kLotKinds)};
    ObjectModule registry;
    SpawnerManager spawner;
    PersonTownServices town;
    InGameActionScreens inGame;
    RecordingUpperLeft upperLeft;
    treetest::TestBehavior tavTrees;
    treetest::TestBehavior deskTrees;
    Neighbor record;
    MenuHost host;
    // Not owned: this is the singleton, which the destructor ends through DestroySingleton.
    InteractorModule::InteractorManager* manager = nullptr;
};

} // namespace raytest
