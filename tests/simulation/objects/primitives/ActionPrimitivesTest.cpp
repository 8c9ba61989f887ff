// Queueing actions on persons, naming actions, calling trees by name and
// scheduling trees and actions for later game time.
#include "simulation/base/tree/AlarmManager.h"
#include "simulation/base/tree/cSimulator.h"
#include "simulation/objects/catalog/CatalogTables.h"
#include "simulation/objects/catalog/ObjSelector.h"
#include "simulation/objects/interaction/Interaction.h"
#include "simulation/objects/placement/cXMTObject.h"
#include "simulation/objects/registry/ObjectModule.h"
#include "simulation/objects/services/ObjectTownServices.h"
#include "tests/simulation/base/tree/TreeFixture.h"
#include "tests/simulation/objects/CatalogFixture.h"
#include "tests/simulation/objects/OperandBlocks.h"
#include "tests/simulation/objects/RegistryFixture.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace
{

// The kinds below repeat these values in decimal, for example 0x2100 as 8448 and 0x2202 as 8706,
// so a change has to be made in both places.
enum Guid : unsigned int
{
    kKiosk = 0x2100,
    kCounter = 0x2200,
    kCounterLeader = 0x2201,
    kCounterPart = 0x2202,
    kShopper = 0x2300,
};

// The text opens with a comma because it continues a list and is not a JSON document by itself.
// Set 300 exists in both the kiosk and the counter with different contents: string 1 is empty in
// the kiosk but "Restock" in the counter, which the namespace tests depend on.
const char* kKinds = R"(,
    {"name": "kiosk", "definitions": [{"id": 1, "guid": 8448, "treeTable": 5}],
     "treeTables": [{"id": 5, "entries": [
        {"index": 0, "checkTree": 0, "actionTree": 4096, "name": "Buy"},
        {"index": 1, "checkTree": 0, "actionTree": 4097, "name": "Sell"}]}],
     "stringSets": [{"id": 300, "strings": ["", "Restock"]}, {"id": 301, "strings": ["Polish"]}],
     "locStringSets": [{"id": 400, "strings": ["Serve $Neighbor", "Plain"]}]},
    {"name": "counter", "definitions": [
        {"id": 1, "guid": 8704, "group": 4, "subIndex": -1},
        {"id": 2, "guid": 8705, "group": 4, "subIndex": [0, 0], "lead": 1, "leadValue": -1, "treeTable": 5},
        {"id": 3, "guid": 8706, "group": 4, "subIndex": [1, 0], "leadValue": 1, "treeTable": 5}],
     "treeTables": [{"id": 5, "entries": [{"index": 0, "checkTree": 0, "actionTree": 4096, "name": "Wipe"}]}],
     "stringSets": [{"id": 300, "strings": ["Restock"]}]},
    {"name": "shopper", "definitions": [{"id": 1, "guid": 8960, "type": 2}]})";

using operandtest::Bytes;

// A person as the primitives see one: a queue, an idle state, person data.
class Shopper : public cXObject
{
public:
    using cXObject::cXObject;
    InteractionQueue* GetActionQueue() override { return &queue; }
    // Null means the person is idle, which is the state a new Shopper starts in; tests set busy to
    // change it.
    const Interaction* GetCurrentAction() override { return busy ? &current : nullptr; }
    // Only index 14 carries a value, and every other index reads as 0.
    short GetPersonDataField(int index) const override { return index == 14 ? field14 : short{0}; }
    bool IsAutonomous() override { return true; }
    InteractionQueue queue;
    Interaction current;
    bool busy = false;
    short field14 = 33;
};

// A behaviour whose trees the test lists, found by their names too.
class NamedBehavior : public treetest::TestBehavior
{
public:
    short GetTreeIDByName(const char* name) override
    {
        auto found = names.find(name);
        // 0 stands for a name without a tree, so no listed tree may use that id.
        return found == names.end() ? 0 : found->second;
    }
    std::map<std::string, short> names;
};

// Records what the pie menu was told.
class MenuWorld : public regtest::World
{
public:
    bool IsMenuInProgress() override { return building; }
    void MakeNewMenuItem(const BString2& text, const short* values, StackElem*, short flags, unsigned int,
                         bool) override
    {
        std::string narrow;
        // Cutting each character down to a char keeps plain ASCII text intact, which is all these
        // tests put in a menu.
        for (std::uint32_t i = 0; i < text.length(); ++i)
            narrow.push_back(static_cast<char>(text[i]));
        // The four values are copied during the call because only a pointer to them is passed in.
        items.push_back({narrow, {values[0], values[1], values[2], values[3]}, flags});
    }
    struct Item
    {
        std::string text;
        std::vector<short> values;
        short flags;
    };
    bool building = false;
    std::vector<Item> items;
};

class ActionPrimitives : public testing::Test
{
protected:
    // The services and the module are installed before the registry is initialised and objects are
    // made. The frame then stands for a running tree: its stack object is the person who receives
    // actions, and parameter 0 is the kiosk they are aimed at.
    ActionPrimitives()
    {
        SetObjectDataServices(&services);
        SetObjectModule(&registry);
        registry.Init();
        runner = Add(registry.ConstructObject(catalog.Guid(kKiosk), nullptr));
        kiosk = Add(registry.ConstructObject(catalog.Guid(kKiosk), nullptr));
        shopper = new Shopper(catalog.Guid(kShopper));
        Add(shopper);
        // The qualified name picks the TreeTav version of Initialize, which is a different call
        // from the one made in Add. It comes before the first frame is taken from the stack.
        runner->TreeTav::Initialize(4, runner->GetTemps());
        frame = runner->GetStack().GetNewFrame();
        frame->stackObject = shopper->GetID();
        // Two parameters and two locals make index 2 the first invalid one, which the error tests
        // use.
        frame->SetNbParams(2);
        frame->SetNbLocals(2);
        frame->params[0] = kiosk->GetID();
    }
    // The registry is emptied while the module and the data services are still installed; only
    // then are the global pointers cleared, so that they do not outlive this fixture's members.
    // The assert switch is global too and is put back for the next test.
    ~ActionPrimitives() override
    {
        registry.Destroy();
        SetObjectModule(nullptr);
        SetObjectDataServices(nullptr);
        g_bTreeAssert = false;
    }
    template <class T>
    T* Add(T* object)
    {
        // An id of 0 means that the registry did not take the object. Initialize follows only
        // after the object has been added.
        EXPECT_NE(registry.AddObject(object, 0), 0);
        object->Initialize();
        return object;
    }
    // The block is taken by value, so a primitive that writes to its operands cannot alter the
    // caller's copy or a table of cases.
    int Run(short opcode, XPrimParam block) { return runner->TryElement(frame, opcode, &block); }

    ObjectClassDataServices services;
    MenuWorld world;
    // Member order matters here: the installer needs the world above it, and the registry is
    // declared after the catalog so that it is destroyed first.
    regtest::WorldInstaller installer{&world};
    cattest::Catalog catalog{cattest::Database(kKinds)};
    ObjectModule registry;
    cXObject* runner = nullptr;
    cXObject* kiosk = nullptr;
    Shopper* shopper = nullptr;
    StackElem* frame = nullptr;
};

TEST_F(ActionPrimitives, PushActionPriorities)
{
    struct Case
    {
        int code;
        int priority;
    };
    // Byte 2 of the block is a priority code and not the priority itself, and the codes are not in
    // rising order: 1 gives 100, 3 gives 50, 2 gives 2 and 0 gives 1. Byte 0 is the entry index
    // and byte 1 the parameter that holds the target.
    for (const Case& c : {Case{1, 100}, Case{2, 2}, Case{3, 50}, Case{0, 1}})
    {
        // An empty queue ensures that the action at position 0 is the one just pushed.
        shopper->queue.Clear();
        ASSERT_EQ(Run(13, Bytes({1, 0, c.code, 0})), TreeTav::kPrimTrue) << c.code;
        ASSERT_EQ(shopper->queue.Count(), 1u);
        const Interaction* queued = shopper->queue.Peek(0);
        EXPECT_EQ(queued->GetPriority(), c.priority) << c.code;
        EXPECT_EQ(queued->GetObject(), kiosk);
        EXPECT_EQ(queued->GetPerson(), shopper);
        EXPECT_EQ(queued->GetEntryIndex(), 1);
    }
    // Code 4 is the first one beyond the table, and it raises an error instead of falling back to
    // a default priority.
    EXPECT_EQ(Run(13, Bytes({1, 0, 4, 0})), TreeTav::kPrimError);
    EXPECT_EQ(runner->GetError(), 46);
}

TEST_F(ActionPrimitives, PushActionFlagsAndStackValues)
{
    frame->locals[1] = kiosk->GetID();
    // With flag 0x40, byte 0 names a temp and not an entry: temp 3 holds 1, so entry 1 is queued
    // and not entry 3.
    runner->SetTemp(3, 1);
    // Target in local 1, entry in temp 3, pushed to the head as a sub-action
    // with the name carried over and stack values from three literals.
    XPrimParam block = Bytes({3, 1, 1, 0x02 | 0x08 | 0x10 | 0x20 | 0x40 | 0x80, 0, 7, 7, 7});
    // The literals are stored high byte first, two bytes each, from byte 8 on.
    WriteU16BE(block.bytes + 8, 11);
    WriteU16BE(block.bytes + 10, 12);
    WriteU16BE(block.bytes + 12, 13);
    ASSERT_EQ(Run(13, block), TreeTav::kPrimTrue);
    const Interaction* queued = shopper->queue.Peek(0);
    ASSERT_NE(queued, nullptr);
    EXPECT_EQ(queued->GetEntryIndex(), 1);
    EXPECT_TRUE(queued->GetPushToHead());
    EXPECT_TRUE(queued->GetRunAsSub());
    EXPECT_TRUE(queued->GetCarryNameOver());
    // 0x04, the continuation flag, is the one left out of the block.
    EXPECT_FALSE(queued->GetContinuation());
    const short* values = queued->GetStackVars();
    EXPECT_EQ((std::vector<short>{values[0], values[1], values[2], values[3]}), (std::vector<short>{1, 11, 12, 13}));
}

TEST_F(ActionPrimitives, PushActionErrors)
{
    struct Case
    {
        const char* name;
        XPrimParam block;
        short error;
    };
    // No object has the id 999, so a block that names parameter 1 has a valid index but finds no
    // target.
    frame->params[1] = 999;
    // Each block breaks one rule. Index 2 is out of range for two parameters or locals, temps end
    // at 7, and the kiosk's table has only the entries 0 and 1. The same bad index gives 8 for a
    // parameter but 52 for a local, so the flag chooses both the source and the error.
    const Case cases[] = {
        {"parameter index", Bytes({0, 2, 1, 0}), 8}, {"local index", Bytes({0, 2, 1, 0x02}), 52},
        {"no target", Bytes({0, 1, 1, 0}), 23},      {"temp index", Bytes({8, 0, 1, 0x40}), 2},
        {"entry missing", Bytes({7, 0, 1, 0}), 22},  {"icon local", Bytes({0, 0, 1, 0x01, 5}), 52},
    };
    for (const Case& c : cases)
    {
        // Clearing first keeps the error of one case from passing for that of the next.
        runner->ClearError();
        EXPECT_EQ(Run(13, c.block), TreeTav::kPrimError) << c.name;
        EXPECT_EQ(runner->GetError(), c.error) << c.name;
    }
    // The receiver is checked as well: an object that is not a person gives 28, and no stack
    // object at all gives 21.
    frame->stackObject = kiosk->GetID();
    runner->ClearError();
    EXPECT_EQ(Run(13, Bytes({0, 0, 1, 0})), TreeTav::kPrimError);
    EXPECT_EQ(runner->GetError(), 28);
    frame->stackObject = 0;
    runner->ClearError();
    EXPECT_EQ(Run(13, Bytes({0, 0, 1, 0})), TreeTav::kPrimError);
    EXPECT_EQ(runner->GetError(), 21);
    // No failed push may leave a half-made action behind in the queue.
    EXPECT_TRUE(shopper->queue.IsEmpty());
}

TEST_F(ActionPrimitives, AContinuationOnAnIdlePersonIsRefused)
{
    runner->ClearError();
    // Flag 0x04 asks for a continuation, which needs a current action to continue. The same block
    // succeeds once the shopper is busy.
    EXPECT_EQ(Run(13, Bytes({0, 0, 1, 0x04})), TreeTav::kPrimError);
    EXPECT_EQ(runner->GetError(), 75);
    EXPECT_TRUE(shopper->queue.IsEmpty());
    shopper->busy = true;
    EXPECT_EQ(Run(13, Bytes({0, 0, 1, 0x04})), TreeTav::kPrimTrue);
    ASSERT_EQ(shopper->queue.Count(), 1u);
    EXPECT_TRUE(shopper->queue.Peek(0)->GetContinuation());
}

TEST_F(ActionPrimitives, PushingOntoAMultiTilePartQueuesOnItsLeader)
{
    const short id = registry.MakeNewOutOfWorldObject(catalog.Guid(kCounter), nullptr);
    auto* lead = dynamic_cast<cXMTObject*>(registry.GetXObjectFromID(id));
    ASSERT_NE(lead, nullptr);
    cXMTObject* part = nullptr;
    cXMTObject* leader = nullptr;
    // The order of the chain is not assumed: the part is recognised by its GUID, and the other
    // member is taken as the leader.
    for (cXMTObject* at = lead; at; at = at->GetNextMultiTileObject())
        (at->GetGUID() == kCounterPart ? part : leader) = at;
    ASSERT_NE(part, nullptr);
    ASSERT_NE(leader, nullptr);
    EXPECT_EQ(part->GetInteractionLeader(), leader);
    // The target is the part, yet the queued action must name the leader.
    frame->params[0] = part->GetID();
    ASSERT_EQ(Run(13, Bytes({0, 0, 3, 0})), TreeTav::kPrimTrue);
    EXPECT_EQ(shopper->queue.Peek(0)->GetObject(), leader);
}

TEST_F(ActionPrimitives, AQueueThatRefusesAnswersFalse)
{
    // Twelve actions fill the queue. One more is an ordinary false answer that a tree can branch
    // on, not an error.
    for (unsigned i = 0; i < 12; ++i)
        ASSERT_EQ(Run(13, Bytes({0, 0, 2, 0})), TreeTav::kPrimTrue);
    EXPECT_EQ(Run(13, Bytes({0, 0, 2, 0})), TreeTav::kPrimFalse);
}

class NamedCalls : public ActionPrimitives
{
protected:
    // Replaces the kiosk kind's behaviour with one whose trees and names the test controls. Tree
    // 4200 is reached by name and has a single node, and 4096 plays the calling tree. The stack
    // object changes from the shopper to the kiosk, since the named tree is looked up there.
    NamedCalls()
    {
        // The running tree is a private one: the kiosk's own names first,
        // then the counter's file as its semi-global namespace.
        behavior.SetNamespaces(catalog.Guid(kKiosk)->mNamespace, catalog.Guid(kCounter)->mNamespace);
        treetest::TreeSpec returnsTrue;
        returnsTrue.nodes = {treetest::Node(26, treetest::T, treetest::F)};
        behavior.Add(4200, returnsTrue);
        behavior.names["Restock"] = 4200;
        behavior.names["Polish"] = 4200;
        treetest::TreeSpec caller;
        caller.nodes = {treetest::Node(26, treetest::T, treetest::F)};
        behavior.Add(4096, caller);
        kindBehavior = catalog.Guid(kKiosk)->mpBehavior;
        catalog.Guid(kKiosk)->mpBehavior = &behavior;
        frame->behavior = &behavior;
        frame->SetTreeID(4096);
        frame->stackObject = kiosk->GetID();
    }
    // The kind gets its own behaviour back before the base destructor empties the registry and
    // before the test's behaviour is destroyed, so the kind is never left with a dangling pointer.
    ~NamedCalls() override { catalog.Guid(kKiosk)->mpBehavior = kindBehavior; }
    // Packs the operands: set and scope as two-byte values with the high byte first, then the
    // string index, which counts from 1, and the mode.
    static XPrimParam Call(int set, int scope, int index, int mode)
    {
        XPrimParam block{};
        WriteU16BE(block.bytes, static_cast<std::uint16_t>(set));
        WriteU16BE(block.bytes + 2, static_cast<std::uint16_t>(scope));
        block.bytes[4] = static_cast<std::uint8_t>(index);
        block.bytes[5] = static_cast<std::uint8_t>(mode);
        return block;
    }

    NamedBehavior behavior;
    Behavior* kindBehavior = nullptr;
};

TEST_F(NamedCalls, PushedTreeAnswersAfterItReturns)
{
    // Set 300 string 2 of the private file is "Restock".
    EXPECT_EQ(Run(28, Call(300, 3, 2, 2)), TreeTav::kPrimContinue);
    // State 1 records that the tree has been pushed, so that the next run of this node does not
    // push it again.
    EXPECT_EQ(frame->primitiveState, 1);
    ASSERT_EQ(runner->GetStackSize(), 2);
    EXPECT_EQ(runner->GetCurElem()->GetTreeID(), 4200);
    // The pushed tree runs to its end; the node then runs again.
    EXPECT_EQ(runner->DoNodeAction(runner->GetCurElem()), TreeTav::kActionContinue);
    EXPECT_EQ(runner->DoNodeAction(runner->GetCurElem()), TreeTav::kActionContinue);
    ASSERT_EQ(runner->GetCurElem(), frame);
    // With the state still at 1, the same call now counts as the return from the tree and gives
    // the answer.
    EXPECT_EQ(Run(28, Call(300, 3, 2, 2)), TreeTav::kPrimTrue);
}

TEST_F(NamedCalls, NamesAndModes)
{
    struct Case
    {
        const char* name;
        XPrimParam block;
        int answer;
        short error;
    };
    // A name that leads nowhere answers 0 without an error, while an invalid mode answers -1 with
    // error 45. Scope 0 goes on to the second namespace when the private string is empty; scope 3
    // stops at the private file, so the same string 1 finds nothing there.
    const Case cases[] = {
        // String 1 of the private set is empty; the semi-global one names it.
        {"fallback namespace", Call(300, 0, 1, 0), 1, 0},
        {"private only, empty", Call(300, 3, 1, 0), 0, 0},
        {"set 301 in the private file", Call(301, 3, 1, 1), 1, 0},
        {"no such set", Call(302, 3, 1, 0), 0, 0},
        {"unknown name", Call(300, 2, 2, 0), 0, 0},
        {"bad mode", Call(300, 3, 2, 4), -1, 45},
    };
    for (const Case& c : cases)
    {
        runner->ClearError();
        // Without this reset a case could be taken for the return from a tree pushed by the case
        // before.
        frame->primitiveState = 0;
        EXPECT_EQ(Run(28, c.block), c.answer) << c.name;
        EXPECT_EQ(runner->GetError(), c.error) << c.name;
    }
    // A global tree calling with the class scope has no namespace.
    frame->SetTreeID(300);
    runner->ClearError();
    EXPECT_EQ(Run(28, Call(300, 0, 1, 0)), TreeTav::kPrimError);
    EXPECT_EQ(runner->GetError(), 45);
    frame->SetTreeID(4096);
    // Without a stack object only mode 3 goes on; mode 3 takes the kind
    // from temps 6 and 7.
    frame->stackObject = 0;
    runner->ClearError();
    EXPECT_EQ(Run(28, Call(300, 3, 2, 0)), TreeTav::kPrimError);
    EXPECT_EQ(runner->GetError(), 21);
    // Temp 7 holds the low half of the GUID, so the pair 0 and 0x2100 names the kiosk's kind.
    runner->SetTemp(6, 0);
    runner->SetTemp(7, static_cast<short>(kKiosk));
    runner->ClearError();
    EXPECT_EQ(Run(28, Call(300, 3, 2, 3)), TreeTav::kPrimContinue);
    // The second call finds the state left by the first and answers true; the state is then
    // cleared so that the next call looks up its kind afresh.
    EXPECT_EQ(Run(28, Call(300, 3, 2, 3)), TreeTav::kPrimTrue);
    frame->primitiveState = 0;
    // No kind has the GUID 0x7777, so mode 3 fails with an error and not with a plain false.
    runner->SetTemp(7, 0x7777);
    EXPECT_EQ(Run(28, Call(300, 3, 2, 3)), TreeTav::kPrimError);
    EXPECT_EQ(runner->GetError(), 45);
    // The debug switch turns a missing set into an error.
    frame->stackObject = kiosk->GetID();
    TreeTav::sBreakOnCallTreeStringFailure = true;
    runner->ClearError();
    // The same block answered 0 in the table above while the switch was off.
    EXPECT_EQ(Run(28, Call(302, 3, 1, 0)), TreeTav::kPrimError);
    EXPECT_EQ(runner->GetError(), 44);
    // The switch is static and would carry over into later tests.
    TreeTav::sBreakOnCallTreeStringFailure = false;
}

// The shopper's record names it "Pat".
class Town : public ObjectTownServices
{
public:
    Neighbor* GetRecordByPersonID(short id) override { return id == personId ? Record() : nullptr; }
    ObjSelector* GetRecordSelector(Neighbor* record) override { return record == Record() ? kind : nullptr; }
    // The address of a member serves as the record's identity. It is only compared here and must
    // not be read as a Neighbor.
    Neighbor* Record() { return reinterpret_cast<Neighbor*>(&cell); }
    short personId = 0;
    ObjSelector* kind = nullptr;
    int cell = 0;
};

TEST_F(NamedCalls, ActionStringsNameMenuItems)
{
    Town town;
    town.personId = shopper->GetID();
    town.kind = catalog.Guid(kShopper);
    town.kind->mUserName = u"Pat";
    SetObjectTownServices(&town);
    // The flag is static, so its value is kept and put back at the end.
    const bool saved = TreeTav::sInMainTav;
    // Data field 50 supplies the flags of the menu items, which is why they are expected to be 6.
    runner->SetData(50, 6);
    runner->SetTemp(0, 10);
    runner->SetTemp(1, 11);
    runner->SetTemp(2, 12);
    auto text = [](int string) {
        XPrimParam block{};
        WriteU16BE(block.bytes, 400);
        block.bytes[4] = static_cast<std::uint8_t>(string);
        return block;
    };

    // Outside menu building and outside the tick nothing happens.
    TreeTav::sInMainTav = false;
    // The primitive still answers true when it does nothing, so the calling tree goes on as usual.
    EXPECT_EQ(Run(50, text(1)), TreeTav::kPrimTrue);
    EXPECT_TRUE(world.items.empty());

    world.building = true;
    // The fixture left the kiosk here. The shopper is needed both as the first value of each item
    // and as the person whose name replaces $Neighbor.
    frame->stackObject = shopper->GetID();
    EXPECT_EQ(Run(50, text(1)), TreeTav::kPrimTrue);
    EXPECT_EQ(Run(50, text(2)), TreeTav::kPrimTrue);
    ASSERT_EQ(world.items.size(), 2u);
    EXPECT_EQ(world.items[0].text, "Serve Pat");
    // The item with the neighbour's name carries zeros after the id, whereas the plain one carries
    // temps 0 to 2.
    EXPECT_EQ(world.items[0].values, (std::vector<short>{shopper->GetID(), 0, 0, 0}));
    EXPECT_EQ(world.items[0].flags, 6);
    EXPECT_EQ(world.items[1].text, "Plain");
    EXPECT_EQ(world.items[1].values, (std::vector<short>{shopper->GetID(), 10, 11, 12}));
    // The index from an operand is its value plus one.
    XPrimParam fromOperand = text(0);
    // Byte 4 is 0 here, so the index comes from the operand instead: the value 1 selects string 2,
    // "Plain".
    WriteU16BE(fromOperand.bytes + 2, 1);
    fromOperand.bytes[5] = 7;
    WriteU16BE(fromOperand.bytes + 6, 1);
    EXPECT_EQ(Run(50, fromOperand), TreeTav::kPrimTrue);
    ASSERT_EQ(world.items.size(), 3u);
    EXPECT_EQ(world.items[2].text, "Plain");
    // The set has two strings, so index 3 is past its end and is an error.
    EXPECT_EQ(Run(50, text(3)), TreeTav::kPrimError);
    EXPECT_EQ(runner->GetError(), 99);

    TreeTav::sInMainTav = saved;
    town.kind->mUserName.clear();
    // The town is a local of this test, so the global pointer must be cleared before it goes away.
    SetObjectTownServices(nullptr);
}

class TreeAlarms : public ActionPrimitives
{
protected:
    // A fixed start time lets the tests compare alarm times exactly.
    TreeAlarms() { simulator.SetGameTime(GameTime(1000)); }
    // Packs the target index, the flags, the five delay bytes and a final two-byte value. That
    // value is a tree id for a tree alarm, but an entry index when flag 0x04 asks for an
    // interaction. The function hides the type of the same name inside the fixture, hence ::Alarm
    // in the tests.
    static XPrimParam Alarm(int index, int flags, int delay[5], int tree)
    {
        XPrimParam block = Bytes({index, flags, 0, 3, 1, delay[0], delay[1], delay[2], delay[3], delay[4]});
        WriteU16BE(block.bytes + 10, static_cast<std::uint16_t>(tree));
        return block;
    }
    // The first alarm of the kind; ids carry a running number of the
    // whole run, so they are searched.
    template <class A>
    A* First()
    {
        // The search goes by rising id and skips alarms of other types, so a mixed set of alarms
        // does no harm. If nothing matches, it tries all 4,194,304 ids before returning null.
        for (unsigned int id = 0; id < (1u << 22); ++id)
            if (auto* found = dynamic_cast<A*>(alarms.FindAlarm(id)))
                return found;
        return nullptr;
    }
    cSimulator simulator;
    AlarmManager alarms;
};

TEST_F(TreeAlarms, DelaysCountFromNowAndTheMonthsOnlyForInteractions)
{
    ASSERT_EQ(GetAlarmManager(), &alarms);
    const int now = GameTime::Now().GetSeconds();
    // The delay starts with months, days, hours and minutes. A tree alarm ignores the 5 months,
    // leaving 1 hour and 30 minutes, which is 90 * 60 seconds.
    int delay[5] = {5, 0, 1, 30, 0};
    ASSERT_EQ(Run(77, Alarm(0, 0, delay, 4096)), TreeTav::kPrimTrue);
    ASSERT_EQ(alarms.GetAlarmCount(), 1);
    ::Alarm* alarm = First<::Alarm>();
    ASSERT_NE(alarm, nullptr);
    EXPECT_EQ(alarm->GetType(), kAlarmTypeTree);
    EXPECT_EQ(alarm->GetAlarmTime().GetSeconds(), now + 90 * 60);

    // The interaction alarm takes the months and the person of parameter 1.
    frame->params[1] = shopper->GetID();
    // One month and two days; here the month does count.
    int months[5] = {1, 2, 0, 0, 0};
    ASSERT_EQ(Run(77, Alarm(0, 0x04 | 0x40, months, 1)), TreeTav::kPrimTrue);
    ASSERT_EQ(alarms.GetAlarmCount(), 2);
    const InteractionAlarm* queued = First<InteractionAlarm>();
    ASSERT_NE(queued, nullptr);
    EXPECT_EQ(queued->GetAlarmTime().GetSeconds(), now + GameTime::SecondsInAMonth + 2 * GameTime::SecondsInADay);
    EXPECT_EQ(queued->GetInteraction().personId, shopper->GetID());
    EXPECT_EQ(queued->GetInteraction().objectId, kiosk->GetID());
    EXPECT_EQ(queued->GetInteraction().entryIndex, 1);
    // The block holds priority code 3, which gives 50 just as it does for a pushed action.
    EXPECT_EQ(queued->GetInteraction().priority, 50);
    EXPECT_TRUE(queued->GetInteraction().pushToHead);
}

TEST_F(TreeAlarms, AnInteractionAlarmForAMissingPersonSchedulesNothing)
{
    // A person who no longer exists is not an error: the call answers true and sets no alarm. An
    // object that exists but is not a person is refused with error 28 below.
    frame->params[1] = 999;
    int delay[5] = {0, 0, 1, 0, 0};
    EXPECT_EQ(Run(77, Alarm(0, 0x04, delay, 1)), TreeTav::kPrimTrue);
    EXPECT_EQ(alarms.GetAlarmCount(), 0);
    struct Case
    {
        const char* name;
        XPrimParam block;
        short error;
    };
    frame->params[1] = kiosk->GetID();
    // The missing entry is reported although parameter 1 holds the kiosk, which is no person
    // either, so the entry is checked before the person.
    const Case cases[] = {
        {"parameter index", Alarm(2, 0, delay, 1), 8},  {"local index", Alarm(2, 0x02, delay, 1), 52},
        {"temp index", Alarm(0, 0x01, delay, 8), 2},    {"entry missing", Alarm(0, 0x04, delay, 9), 22},
        {"not a person", Alarm(0, 0x04, delay, 1), 28},
    };
    for (const Case& c : cases)
    {
        runner->ClearError();
        EXPECT_EQ(Run(77, c.block), TreeTav::kPrimError) << c.name;
        EXPECT_EQ(runner->GetError(), c.error) << c.name;
    }
    // A missing target is an error even for a tree alarm, unlike the missing person above.
    frame->params[0] = 999;
    runner->ClearError();
    EXPECT_EQ(Run(77, Alarm(0, 0, delay, 1)), TreeTav::kPrimError);
    EXPECT_EQ(runner->GetError(), 23);
    EXPECT_EQ(alarms.GetAlarmCount(), 0);
}

} // namespace
