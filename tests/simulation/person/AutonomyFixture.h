// A lot of nine by nine tiles with a fridge that advertises Hunger, a bed
// that advertises Energy and a television that advertises Fun, a chair whose
// entries exercise the availability rules, and persons with records whose
// commodities a test sets. The person's tree asks autonomy for an action
// and runs it; each object's action tree notes in the person's temp 0 which
// object it ran on, and finishes.
#pragma once

#include "simulation/base/tree/SimRand.h"
#include "simulation/base/tree/cSimulator.h"
#include "simulation/objects/placement/WorldGrid.h"
#include "simulation/objects/registry/ObjectModule.h"
#include "simulation/objects/services/InteractionHooks.h"
#include "simulation/objects/services/ObjectWorldServices.h"
#include "simulation/person/autonomy/FBA.h"
#include "simulation/person/autonomy/ObjTestTav.h"
#include "simulation/person/motives/CommodityManager.h"
#include "simulation/person/motives/CommodityTuning.h"
#include "simulation/person/motives/EventManager.h"
#include "simulation/person/person/PersonManagers.h"
#include "simulation/person/person/cXPerson.h"
#include "simulation/person/services/AutonomyServices.h"
#include "simulation/person/services/CommodityServices.h"
#include "simulation/person/services/PersonServices.h"
#include "simulation/person/services/PersonShellServices.h"
#include "simulation/town/record/Neighbor.h"
#include "simulation/world/grid/LotsLayout.h"
#include "tests/simulation/base/tree/TreeFixture.h"
#include "tests/simulation/objects/RegistryFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace autotest
{

// kKinds writes the same ids in decimal, so 0x3500 here is guid 13568 there. A changed id has to
// be changed in both places, or the catalogue lookup by these names no longer meets the
// definition.
enum Guid : unsigned int
{
    kTav = 0x3400,
    kFridge = 0x3500,
    kBed = 0x3600,
    kTv = 0x3700,
    kChair = 0x3800,
    kDesk = 0x3900,
    kToilet = 0x3B00,
};

// Entries of the chair.
enum ChairEntry : int
{
    // The values are the "index" numbers of the chair's entries in kKinds, so the two lists have
    // to stay in step.
    kPlain = 0,       // no trees, adults only
    kForKids = 1,     // children only
    kFireExit = 2,    // advertises what a burning person may do
    kHideMe = 3,      // check tree: code 1
    kGreyMe = 4,      // check tree: code 2
    kColourMe = 5,    // check tree: code 3
    kOwnItems = 6,    // check tree: adds two items of its own
    kTempsWriter = 7, // check tree: writes the person's temps, passes
    kManual = 8,      // manual only
};

// The 51xx and 52xx ids are named as action and check trees in kKinds and live in objectTrees. The
// 53xx ones are run by the person itself and live in tavTrees.
enum Tree : short
{
    kActionTree = 5100, // the person's temp 0 = the stack object's id
    kAutonomyTree = 5300,
    kHideTree = 5201,
    kGreyTree = 5202,
    kColourTree = 5203,
    kItemsTree = 5204,
    kTempsTree = 5205,
    kWaitTree = 5301, // waits for ever
};

constexpr short kExpression = 2;
constexpr short kAssign = 5;
constexpr short kScopeData = 3;
constexpr short kScopeLiteral = 7;
constexpr short kScopeTemps = 8;
constexpr short kScopeStackObjectID = 10;
constexpr short kFindBestAction = 3;
constexpr short kGosubFoundAction = 30;
// This opcode and kWaitOpcode are answered by TestPerson::TryElement before the person class sees
// them.
constexpr short kAddItemOpcode = 201;
constexpr short kWaitOpcode = 200; // the test person's stand-in for the action-string primitive

// The text starts with a comma because it is appended to a list of kinds. Index and orderIndex
// agree except on the desk, where the second entry has index 3 and order 1, so a test can tell the
// two apart. The last kind holds a tuning constant and has no name in Guid.
inline const char* kKinds = R"(,
    {"name": "autonomy_tav", "definitions": [{"id": 1, "guid": 13312, "type": 2}]},
    {"name": "autonomy_fridge", "definitions": [{"id": 1, "guid": 13568, "treeTable": 5}],
     "treeTables": [{"id": 5, "entries": [{"index": 0, "orderIndex": 0, "name": "Eat", "actionTree": 5100,
        "ads": [{"motive": 16777217, "min": 20, "range": 30}]}]}]},
    {"name": "autonomy_bed", "definitions": [{"id": 1, "guid": 13824, "treeTable": 5}],
     "treeTables": [{"id": 5, "entries": [{"index": 0, "orderIndex": 0, "name": "Sleep", "actionTree": 5100,
        "ads": [{"motive": 16777218, "min": 20, "range": 30}]}]}]},
    {"name": "autonomy_tv", "definitions": [{"id": 1, "guid": 14080, "treeTable": 5}],
     "treeTables": [{"id": 5, "entries": [{"index": 0, "orderIndex": 0, "name": "Watch", "actionTree": 5100,
        "ads": [{"motive": 16777220, "min": 20, "range": 30}]}]}]},
    {"name": "autonomy_chair", "definitions": [{"id": 1, "guid": 14336, "treeTable": 5}],
     "treeTables": [{"id": 5, "entries": [
        {"index": 0, "orderIndex": 0, "name": "Sit", "actionTree": 5100},
        {"index": 1, "orderIndex": 1, "name": "Climb", "actionTree": 5100, "flags": ["children", "notAdults"]},
        {"index": 2, "orderIndex": 2, "name": "Flee", "actionTree": 5100, "ads": [{"motive": 16777228, "min": 1, "range": 1}]},
        {"index": 3, "orderIndex": 3, "name": "Hide", "actionTree": 5100, "checkTree": 5201},
        {"index": 4, "orderIndex": 4, "name": "Grey", "actionTree": 5100, "checkTree": 5202},
        {"index": 5, "orderIndex": 5, "name": "Colour", "actionTree": 5100, "checkTree": 5203},
        {"index": 6, "orderIndex": 6, "name": "Items", "actionTree": 5100, "checkTree": 5204},
        {"index": 7, "orderIndex": 7, "name": "Temps", "actionTree": 5100, "checkTree": 5205},
        {"index": 8, "orderIndex": 8, "name": "Manual", "actionTree": 5100, "autonomyThreshold": 100}]}]},
    {"name": "autonomy_desk", "definitions": [{"id": 1, "guid": 14592, "treeTable": 5}],
     "treeTables": [{"id": 5, "entries": [
        {"index": 0, "orderIndex": 0, "name": "Tidy", "actionTree": 5100},
        {"index": 3, "orderIndex": 1, "name": "Go to Work", "actionTree": 5100,
         "ads": [{"motive": 16777224, "min": 50, "range": 10}]}]}]},
    {"name": "autonomy_toilet", "definitions": [{"id": 1, "guid": 15104, "treeTable": 5}],
     "treeTables": [{"id": 5, "entries": [{"index": 0, "orderIndex": 0, "name": "Use", "actionTree": 5100,
        "flags": ["children"], "ads": [{"motive": 16777216, "min": 20, "range": 30}]}]}]},
    {"name": "autonomy_tuning", "definitions": [{"id": 1, "guid": 14848}],
     "floatConstants": [{"id": 2, "constants": [{"name": "high attenuation", "value": 0.5}]}]})";

// The lot: tiles 1 to 9 in both directions are lot 1.
class LotGrid : public WorldGrid
{
public:
    // The upper bound is exclusive: 9.9 is still on lot 1, while 10.0 and 0.9 give lot 0. The
    // bounds match the logical lot that the fixture's constructor adds.
    int GetLotIDAt(const EVec3& p) const override { return p.x >= 1 && p.x < 10 && p.y >= 1 && p.y < 10 ? 1 : 0; }
};

// A person whose extra opcode names a menu item "x" as the action-string
// primitive does once it has read its text.
class TestPerson : public cXPerson
{
public:
    using cXPerson::cXPerson;
    // Registered as the constructor for the person class, so that the registry builds a TestPerson
    // wherever a person is asked for.
    static cXObject* Construct(ObjSelector* selector, cXMTObject*) { return new TestPerson(selector); }
    int TryElement(StackElem* frame, short opcode, XPrimParam* operands) override
    {
        if (opcode == kWaitOpcode)
            return kPrimWait;
        // Opcodes the test does not add go on to the person class, which is how the autonomy
        // primitives still run.
        if (opcode != kAddItemOpcode)
            return cXPerson::TryElement(frame, opcode, operands);
        // The text is 16-bit and ends in a zero. Each call makes one item, so kItemsTree, which
        // runs the opcode twice, adds two with the same name and arguments.
        const unsigned short name[] = {'x', 0};
        const short args[4] = {7, 0, 0, 0};
        MakeNewActionString(BString2(name), args, frame, 0, 0, false);
        return kPrimTrue;
    }
};

// Everybody lives on the lot, so nobody is a visitor to its objects.
class HomeShell : public PersonShellServices
{
public:
    // Lot 1 is the one LotGrid reports for the tiles objects stand on. No record means lot 0.
    int GetHouseholdLotID(const Neighbor* record) override { return record ? 1 : 0; }
};

// Installs the services autonomy needs, then lets a test add objects and persons, change
// commodities and call Choose. The services are global pointers to members of the fixture, so the
// destructor has to take out again what the constructor put in.
class Autonomy : public testing::Test
{
protected:
    Autonomy()
    {
        SetObjectModule(&registry);
        registry.Init();
        SetObjectConstructor(ObjectClass::kPerson, &TestPerson::Construct);
        SetSpawnerManager(&spawner);
        SetPersonTownServices(&town);
        SetWorldGrid(&grid);
        lots.AddLogicalLot(std::make_unique<LogicalLot>(1, 1.0f, 1.0f, 10.0f, 10.0f));
        SetLotsLayout(&lots);
        SetPersonShellServices(&homeShell);
        Simulation::InstallPersonNeighborServices();
        Simulation::Events::CreateEventManager();
        cXPerson::InstallAutonomyHooks(true);
        Globs::pSimulator = &simulator;
        // The free will settings, the hour and the random seed are all fixed, so that a choice
        // does not vary from run to run.
        simulator.SetGlobal(FBA::kFreeWillOverrideGlobal, -1);
        simulator.SetGlobal(FBA::kClassicFreeWillGlobal, 1);
        simulator.SetGlobal(cSimulator::kGlobalHour, 12);
        SeedRand(5);

        // Only the adult stage is tuned, which is the stage AddPerson gives its records. The curve
        // runs from 0 at -100 to 1 at 100; on a straight line between them the starting value of
        // 80 comes to 0.9. The table is static, hence the Clear in the destructor.
        for (auto kind : {Simulation::kMotiveBladder, Simulation::kMotiveHunger, Simulation::kMotiveEnergy,
                          Simulation::kMotiveHygiene, Simulation::kMotiveFun, Simulation::kMotiveSocial})
        {
            Simulation::CommodityTuningEntry& entry =
                Simulation::CommodityTuning::smCommodityTuningEntries[Neighbor::kAdult][kind];
            entry.mWeight = 10.0f;
            entry.mDesireCurve = Simulation::DesireCurve({{-100.0f, 0.0f}, {100.0f, 1.0f}});
        }

        treetest::TreeSpec autonomy;
        // Node 0 looks for an action and goes to node 1 when it finds one; otherwise the tree ends
        // false without running anything. Node 1 then calls the chosen action's tree.
        autonomy.nodes = {treetest::Node(kFindBestAction, 1, treetest::F),
                          treetest::Node(kGosubFoundAction, treetest::T, treetest::F)};
        tavTrees.Add(kAutonomyTree, autonomy);
        treetest::TreeSpec wait;
        // Both targets lead back to node 0 but are not taken, as the opcode keeps answering wait.
        wait.nodes = {treetest::Node(kWaitOpcode, 0, 0)};
        tavTrees.Add(kWaitTree, wait);
        Add(objectTrees, kActionTree, Expression(kScopeTemps, 0, kScopeStackObjectID, 0));
        // The three check trees differ only in the code they leave in the result field: 1, 2 or 3.
        Add(objectTrees, kHideTree, Expression(kScopeData, ObjTestTav::kResultField, kScopeLiteral, 1));
        Add(objectTrees, kGreyTree, Expression(kScopeData, ObjTestTav::kResultField, kScopeLiteral, 2));
        Add(objectTrees, kColourTree, Expression(kScopeData, ObjTestTav::kResultField, kScopeLiteral, 3));
        treetest::TreeSpec items;
        items.nodes = {treetest::Node(kAddItemOpcode, 1, treetest::F),
                       treetest::Node(kAddItemOpcode, treetest::T, treetest::F)};
        objectTrees.Add(kItemsTree, items);
        treetest::TreeSpec temps;
        temps.nodes = {Expression(kScopeTemps, 0, kScopeLiteral, 99), Expression(kScopeTemps, 5, kScopeLiteral, -4)};
        // Expression builds a node that ends the tree when true. Without this change the tree
        // would stop after temp 0 and temp 5 would not be written.
        temps.nodes[0].trueTarget = 1;
        objectTrees.Add(kTempsTree, temps);
        catalog.Guid(kTav)->mpBehavior = &tavTrees;
        for (unsigned int guid : {kFridge, kBed, kTv, kChair, kDesk, kToilet})
        {
            catalog.Guid(guid)->mpBehavior = &objectTrees;
            catalog.folder.GetTreeTable(catalog.Guid(guid));
        }
    }
    ~Autonomy() override
    {
        // Objects go first, while their trees, records and services are all still in place.
        registry.KillAllObjects();
        // The catalogue is declared before the tree sets and so outlives them. Clearing the
        // pointers keeps its selectors from pointing at destroyed behaviours.
        for (unsigned int guid : {kTav, kFridge, kBed, kTv, kChair, kDesk, kToilet})
            catalog.Guid(guid)->mpBehavior = nullptr;
        // Cleared by hand after the persons linked to them are gone. Left to the member's own
        // destruction, the records would outlive the event manager and the services taken down
        // below.
        records.clear();
        cXPerson::InstallAutonomyHooks(false);
        Simulation::Events::DestroyEventManager();
        SetNeighborServices(nullptr);
        Simulation::CommodityTuning::Clear();
        SetPersonShellServices(nullptr);
        SetLotsLayout(nullptr);
        SetWorldGrid(nullptr);
        SetObjectConstructor(ObjectClass::kPerson, nullptr);
        SetSpawnerManager(nullptr);
        SetPersonTownServices(nullptr);
        SetAutonomyServices(nullptr);
        Globs::pSimulator = nullptr;
        cXPerson::DeleteCollisionGrid();
        registry.Destroy();
        SetObjectModule(nullptr);
    }

    // Builds "left = right" as one node. The last operand packs both scopes, the left one in the
    // high byte: temps (8) and stack object id (10) give 8 * 256 + 10 = 2058.
    static treetest::NodeSpec Expression(short leftScope, short left, short rightScope, short right)
    {
        return treetest::Node(kExpression, treetest::T, treetest::F,
                              {left, right, kAssign, static_cast<short>((leftScope << 8) | rightScope)});
    }
    static void Add(treetest::TestBehavior& behavior, short id, const treetest::NodeSpec& node)
    {
        treetest::TreeSpec spec;
        spec.nodes = {node};
        behavior.Add(id, spec);
    }

    // An initialised object standing on the tile.
    cXObject* AddObject(unsigned int guid, int x, int y)
    {
        cXObject* object = registry.ConstructObject(catalog.Guid(guid), nullptr);
        EXPECT_NE(registry.AddObject(object, 0), 0);
        object->Initialize();
        // A tile is 16 units wide and the 8 puts the object in its middle, so tile 4 gives 72.
        object->SetLocation(FTilePt{static_cast<short>(x * 16 + 8), static_cast<short>(y * 16 + 8)}, 1);
        object->UpdateTavFlags();
        return object;
    }
    // A spawned adult on the lot, free to choose, with the motives at 80.
    cXPerson* AddPerson(int x = 4, int y = 4)
    {
        // Ids run 700, 701 and so on. They stay unique because records only grows until the
        // destructor.
        const short id = static_cast<short>(700 + records.size());
        auto record = std::make_unique<Neighbor>(id, catalog.Guid(kTav));
        record->SetTavType(Neighbor::kAdult);
        // The town is given a plain pointer; ownership moves to records on the next line. The
        // record itself stays where it is when the vector grows.
        town.AddNeighbor(record.get());
        records.push_back(std::move(record));
        auto* person = dynamic_cast<cXPerson*>(registry.ConstructObject(catalog.Guid(kTav), nullptr));
        EXPECT_NE(person, nullptr);
        EXPECT_NE(registry.AddObject(person, 0), 0);
        // Ties the person to the record just added. The id has to be in place before the
        // commodities are fetched below, since that goes through GetNeighbor.
        person->SetPersonData(cXPerson::kRecordIdEntry, id);
        person->Initialize();
        person->PostInit();
        person->SetLocation(FTilePt{static_cast<short>(x * 16 + 8), static_cast<short>(y * 16 + 8)}, 1);
        person->SetPersonData(FBA::kMayChooseEntry, 1);
        Simulation::CommodityManager* commodities = Simulation::GetCommodityManager(person->GetNeighbor());
        EXPECT_NE(commodities, nullptr);
        // Social is tuned above but gets no commodity here, so a test that needs it has to add it.
        for (auto kind : {Simulation::kMotiveBladder, Simulation::kMotiveHunger, Simulation::kMotiveEnergy,
                          Simulation::kMotiveHygiene, Simulation::kMotiveFun})
        {
            commodities->AddCommodity(kind);
            commodities->SetCommodity(kind, 80.0f);
        }
        town.SetSelectable(person);
        return person;
    }
    // The person must come from AddPerson, which checks that the manager exists; it is
    // dereferenced here without a check.
    static Simulation::CommodityManager& Commodities(cXPerson* person)
    {
        return *Simulation::GetCommodityManager(person->GetNeighbor());
    }
    // One run of the person's autonomy tree; the object the chosen action
    // ran on, or 0.
    short Choose(cXPerson* person)
    {
        // Cleared so that a value left by an earlier run is not taken for an answer. If the fridge
        // is chosen, its action tree writes the fridge's id here; if no action tree runs, 0
        // remains.
        person->SetTemp(0, 0);
        // The qualified names call the base class versions directly, bypassing any override in the
        // person class, so that just the autonomy tree is restarted and run.
        person->TreeTav::Reset(&tavTrees, kAutonomyTree);
        person->cXObject::Simulate(1);
        return person->GetTemp(0);
    }

    regtest::World world;
    // Takes the address of world, so it has to be declared after it.
    regtest::WorldInstaller installer{&world};
    cattest::Catalog catalog{cattest::Database(kKinds)};
    ObjectModule registry;
    SpawnerManager spawner;
    PersonTownServices town;
    LotGrid grid;
    LotsLayout lots;
    HomeShell homeShell;
    cSimulator simulator;
    treetest::TestBehavior tavTrees;
    treetest::TestBehavior objectTrees;
    // Owns the records that the town and the persons refer to.
    std::vector<std::unique_ptr<Neighbor>> records;
};

} // namespace autotest
