// Persons with an action queue over a small catalogue: a person kind whose
// own tree table offers the wind-down entry, a desk with ordinary,
// consecutive, immediate and must-run entries and a tree that notes who
// skipped it, and a plain lamp. Trees are assembled in the test; the person
// class adds one primitive that waits for ever, so a person can idle on its
// main tree while the queue is driven around it.
#pragma once

#include "simulation/base/common/Queue.h"
#include "simulation/base/tree/AlarmManager.h"
#include "simulation/objects/registry/ObjectModule.h"
#include "simulation/objects/services/ObjectWorldServices.h"
#include "simulation/person/person/PersonScreens.h"
#include "simulation/person/person/cXPerson.h"
#include "simulation/person/services/PersonServices.h"
#include "tests/simulation/base/tree/TreeFixture.h"
#include "tests/simulation/objects/RegistryFixture.h"
#include "tests/support/RecordingUpperLeft.h"

#include <gtest/gtest.h>

namespace queuetest
{

enum Guid : unsigned int
{
    kTav = 0x2400,
    kDesk = 0x2500,
    kLamp = 0x2600,
    kDoor = 0x2700,
};

// Entries of the desk's tree table.
enum DeskEntry : int
{
    kWork = 0,
    kChat = 1,    // may follow itself
    kCheck = 2,   // immediate: sets person data 14 to -100
    kMustRun = 3, // must run
    kGlance = 4,  // immediate: sets person data 14 to 7
};

// Trees.
enum Tree : short
{
    kWorkTree = 4100,
    kCheckTree = 4102,
    kGlanceTree = 4104,
    kSkippedTree = 4110, // the desk's temp 0 = its stack object's id: the skipping person
    kMainTree = 4300,    // waits for ever on its one node
    kWindDownTree = 4301,
};

constexpr short kWaitOpcode = 200;

inline const char* kKinds = R"(,
    {"name": "tav", "definitions": [{"id": 1, "guid": 9216, "type": 2, "treeTable": 5}],
     "functionTables": [{"id": 1, "trees": {"1": 4300}}],
     "treeTables": [{"id": 5, "entries": [{"index": 33, "name": "Wind Down", "actionTree": 4301}]}]},
    {"name": "desk", "definitions": [{"id": 1, "guid": 9472, "treeTable": 5}],
     "functionTables": [{"id": 1, "trees": {"4": 4110}}],
     "treeTables": [{"id": 5, "entries": [
        {"index": 0, "name": "Work", "actionTree": 4100},
        {"index": 1, "name": "Chat", "actionTree": 4100, "flags": ["allowConsecutive"]},
        {"index": 2, "name": "Check", "actionTree": 4102, "flags": ["immediate"]},
        {"index": 3, "name": "Fix", "actionTree": 4100, "flags": ["mustRun"]},
        {"index": 4, "name": "Glance", "actionTree": 4104, "flags": ["immediate"]}]}]},
    {"name": "door", "definitions": [{"id": 1, "guid": 9984, "type": 8}],
     "functionTables": [{"id": 1, "trees": {"15": 4300}}]},
    {"name": "lamp", "definitions": [{"id": 1, "guid": 9728, "treeTable": 5}],
     "treeTables": [{"id": 5, "entries": [{"index": 0, "name": "Switch", "actionTree": 4100}]}]})";

class TestPerson : public cXPerson
{
public:
    using cXPerson::cXPerson;
    static cXObject* Construct(ObjSelector* selector, cXMTObject*) { return new TestPerson(selector); }
    int TryElement(StackElem* frame, short opcode, XPrimParam* operands) override
    {
        return opcode == kWaitOpcode ? kPrimWait : cXPerson::TryElement(frame, opcode, operands);
    }
    // One motive a test sets, without a record behind the person.
    float* GetCommodityRef(int kind) override
    {
        return kind == motive ? &motiveValue : cXPerson::GetCommodityRef(kind);
    }
    int motive = 0;
    float motiveValue = 0.0f;
};

// An expression node: left scope and index, operator, right scope and index.
inline treetest::NodeSpec Expression(short leftScope, short left, short op, short rightScope, short right)
{
    return treetest::Node(2, treetest::T, treetest::F,
                          {left, right, op, static_cast<short>((leftScope << 8) | rightScope)});
}
constexpr short kAssign = 5;
constexpr short kScopeTemps = 8;
constexpr short kScopeStackObjectID = 10;
constexpr short kScopeLiteral = 7;
constexpr short kScopeMyRawPersonData = 48;

class Queued : public testing::Test
{
protected:
    Queued()
    {
        SetObjectModule(&registry);
        registry.Init();
        SetObjectConstructor(ObjectClass::kPerson, &TestPerson::Construct);
        SetSpawnerManager(&spawner);
        SetPersonTownServices(&town);
        SetInGameActionScreens(&inGame);
        inGame.SetAction(&upperLeft);
        Interaction::sLastUniqueID = 0;

        treetest::TreeSpec wait;
        wait.nodes = {treetest::Node(kWaitOpcode, 0, 0)};
        tavTrees.Add(kMainTree, wait);
        tavTrees.Add(kWindDownTree, wait);
        Add(deskTrees, kWorkTree, Expression(kScopeTemps, 1, kAssign, kScopeLiteral, 1));
        Add(deskTrees, kCheckTree, Expression(kScopeMyRawPersonData, 14, kAssign, kScopeLiteral, -100));
        Add(deskTrees, kGlanceTree, Expression(kScopeMyRawPersonData, 14, kAssign, kScopeLiteral, 7));
        Add(deskTrees, kSkippedTree, Expression(kScopeTemps, 0, kAssign, kScopeStackObjectID, 0));
        catalog.Guid(kTav)->mpBehavior = &tavTrees;
        catalog.Guid(kDesk)->mpBehavior = &deskTrees;
        catalog.Guid(kLamp)->mpBehavior = &deskTrees;
        for (unsigned int guid : {kTav, kDesk, kLamp})
            catalog.folder.GetTreeTable(catalog.Guid(guid));
    }
    ~Queued() override
    {
        registry.KillAllObjects();
        for (unsigned int guid : {kTav, kDesk, kLamp})
            catalog.Guid(guid)->mpBehavior = nullptr;
        SetInGameActionScreens(nullptr);
        SetObjectConstructor(ObjectClass::kPerson, nullptr);
        SetSpawnerManager(nullptr);
        SetPersonTownServices(nullptr);
        cXPerson::DeleteCollisionGrid();
        cXPerson::SetAvailabilityTest(nullptr);
        registry.Destroy();
        SetObjectModule(nullptr);
        Interaction::sLastUniqueID = 0;
    }

    static void Add(treetest::TestBehavior& behavior, short id, const treetest::NodeSpec& node)
    {
        treetest::TreeSpec spec;
        spec.nodes = {node};
        behavior.Add(id, spec);
    }

    cXObject* AddObject(unsigned int guid)
    {
        cXObject* object = registry.ConstructObject(catalog.Guid(guid), nullptr);
        EXPECT_NE(registry.AddObject(object, 0), 0);
        object->Initialize();
        return object;
    }
    // A person idling on its main tree.
    cXPerson* AddPerson()
    {
        auto* person = dynamic_cast<cXPerson*>(AddObject(kTav));
        EXPECT_NE(person, nullptr);
        person->TreeTav::Reset(&tavTrees, kMainTree);
        return person;
    }
    static Interaction Make(cXPerson* person, cXObject* object, int entry, int priority)
    {
        return Interaction(person, object, entry, priority);
    }
    // Queued through AddAction; the result is AddAction's.
    static bool Queue(cXPerson* person, cXObject* object, int entry, int priority)
    {
        Interaction interaction(person, object, entry, priority);
        return person->AddAction(&interaction, false);
    }
    // The interaction at the head starts running, as the person's tree
    // starts it.
    static void Start(cXPerson* person)
    {
        person->SetHasCurrentAction(true);
        person->ResetCurrentAction();
    }

    regtest::World world;
    regtest::WorldInstaller installer{&world};
    cattest::Catalog catalog{cattest::Database(kKinds)};
    ObjectModule registry;
    SpawnerManager spawner;
    PersonTownServices town;
    InGameActionScreens inGame;
    RecordingUpperLeft upperLeft;
    treetest::TestBehavior tavTrees;
    treetest::TestBehavior deskTrees;
};

} // namespace queuetest
