// A registry for the primitives that test, snap, drop and pay: a table with
// two object slots and routing slots (one names its second object slot), a
// plate, a chair with a routing slot that snaps to the chair's direction, a
// door kind, a person kind whose objects are the TestPerson below, and a
// second object file holding a kind of the table's family and one of
// another. The world is a 16 x 16 grid in memory.
#pragma once

#include "foundation/io/ByteOrder.h"
#include "simulation/objects/services/ObjectPrimitiveServices.h"
#include "simulation/objects/services/ObjectTownServices.h"
#include "tests/simulation/objects/FakeWorldGrid.h"
#include "tests/simulation/objects/RegistryFixture.h"

#include <initializer_list>
#include <map>
#include <string>
#include <vector>

namespace primtest
{

// The GUIDs of the kinds below, which the JSON has to write in decimal: 0x2100 is 8448 there. The
// two must be changed together. The unsigned base type is needed because kFire does not fit a
// signed 32-bit int.
enum Kind : unsigned int
{
    kTable = 0x2100,
    kPlate = 0x2200,
    kChair = 0x2300,
    kDoor = 0x2400,
    kPerson = 0x2500,
    kTableCloth = 0x2101, // the table's file, another kind
    kStatue = 0x2600,
    kRadio = 0x2700, // has an input tree
    kFire = 0xB6FB9EBC,
    kBench = 0x2900,     // two parts side by side
    kFrontDoor = 0x2800, // a door people walk through
};

// A fragment, not complete JSON. It opens with a comma to continue an existing object list, closes
// that list itself, and leaves the extensions array open for the "]}" that Database appends. It
// must therefore come last in the text passed as `more`.
inline const char* kKinds = R"(,
    {"name": "table", "definitions": [{"id": 1, "guid": 8448, "slotResource": 7, "style": 3},
                                      {"id": 2, "guid": 8449}],
     "slots": [{"id": 7, "slots": [
        {"type": "object", "facing": -1},
        {"type": "object", "x": 0.5, "facing": 2},
        {"type": "routing", "x": 1.0, "facing": 6},
        {"type": "routing", "furtherValue": 1, "flags": 2048}]}]},
    {"name": "plate", "definitions": [{"id": 1, "guid": 8704}]},
    {"name": "chair", "definitions": [{"id": 1, "guid": 8960, "slotResource": 8}],
     "slots": [{"id": 8, "slots": [{"type": "routing", "y": -1.0, "facing": -3, "flags": 4100}]}]},
    {"name": "door", "definitions": [{"id": 1, "guid": 9216, "type": 8}]},
    {"name": "person", "definitions": [{"id": 1, "guid": 9472, "type": 2, "slotResource": 9}],
     "slots": [{"id": 9, "slots": [{"type": "object"}]}]},
    {"name": "statue", "definitions": [{"id": 1, "guid": 9728, "style": 4, "buildModeType": 9}],
     "functionTables": [{"id": 1, "trees": {"32": 4097}}]},
    {"name": "radio", "definitions": [{"id": 1, "guid": 9984}],
     "functionTables": [{"id": 1, "trees": {"33": 4097}}]},
    {"name": "fire", "definitions": [{"id": 1, "guid": 3069943484, "extension": "edge"}]},
    {"name": "bench", "definitions": [
        {"id": 1, "guid": 10496, "group": 12, "subIndex": -1},
        {"id": 2, "guid": 10497, "group": 12, "subIndex": [0, 0], "lead": 1},
        {"id": 3, "guid": 10498, "group": 12, "subIndex": [1, 0]}]},
    {"name": "frontdoor", "definitions": [{"id": 1, "guid": 10240, "type": 8, "height": 2}],
     "functionTables": [{"id": 1, "trees": {"15": 4098}}]}
    ], "extensions": [{"name": "edge", "pool": 1})";

// A live person as far as the object primitives see one.
class TestPerson : public cXObject
{
public:
    using cXObject::cXObject;
    // Has the signature SetObjectConstructor expects, so the registry builds a TestPerson for
    // person kinds. The multi-tile argument is not used.
    static cXObject* Make(ObjSelector* selector, cXMTObject*) { return new TestPerson(selector); }

    bool IsPerson() const override { return true; }
    bool IsGhost() const override { return ghost; }
    bool IsPrimaryTav(int) override { return primary; }
    float GetAnimatorZRotation() override { return heading; }
    void BlendAnimatorMove(float dx, float dy, float dfacing) override { blends.push_back({dx, dy, dfacing}); }
    void ResetAnimatorToDirection() override { ++resets; }
    void SnapAnimatorToGrid() override { ++snaps; }
    bool MoveOutOfWay(cXObject*) override
    {
        // Counted even when the person refuses, so a test can tell a refusal from never having
        // been asked.
        ++askedToMove;
        return willMove;
    }
    int GetCurrentSurfaceType() override { return surface; }
    Neighbor* GetNeighbor() override { return record; }
    void SetIdleLoopCount(short count) override { idleLoops = count; }

    bool ghost = false;
    bool primary = false;
    float heading = 0.0f;
    std::vector<std::vector<float>> blends;
    int resets = 0;
    int snaps = 0;
    int askedToMove = 0;
    bool willMove = false;
    int surface = 0;
    Neighbor* record = nullptr;
    // Starts nonzero so that a call setting the count to zero can be seen.
    short idleLoops = 77;
};

// A door whose other side the test names.
class TestDoor : public cXObject
{
public:
    using cXObject::cXObject;
    // Null until a test links a door. The link is one way; a pair needs both ends set.
    cXObject* GetPortalOtherSide() override { return otherSide; }
    cXObject* otherSide = nullptr;
};

// Records, households and their funds by record.
class Town : public ObjectTownServices
{
public:
    Neighbor* GetRecordByPersonID(short id) override
    {
        // Looks up with find rather than the index operator, which would add a null record for
        // each unknown id.
        auto found = records.find(id);
        return found == records.end() ? nullptr : found->second;
    }
    bool GetRecordFunds(Neighbor* record, int* out) override
    {
        auto found = funds.find(record);
        // A record without an entry has no funds at all, which differs from funds of zero; `out`
        // is then left untouched.
        if (found == funds.end())
            return false;
        *out = found->second;
        return true;
    }
    void SetRecordFunds(Neighbor* record, int value) override
    {
        // Creates the entry if there is none. The counter rises on each call, even when the value
        // stays the same.
        funds[record] = value;
        ++fundChanges;
    }
    std::map<short, Neighbor*> records;
    std::map<Neighbor*, int> funds;
    int fundChanges = 0;
};

// Answers the primitives from plain fields, so a test sets up a case by assigning to `services`.
class Services : public ObjectPrimitiveServices
{
public:
    bool HasDirectInteractor() override { return direct; }
    bool IsDirectInteractorAutonomous() override { return autonomous; }
    bool GetRoomShelter(cXObject*, int room, bool* enclosed, bool* roofed) override
    {
        // Room 0 yields no answer and leaves both outputs alone. All other rooms share the same
        // two flags, whatever object asks.
        if (room == 0)
            return false;
        *enclosed = roomEnclosed;
        *roofed = roomRoofed;
        return true;
    }

    bool direct = false;
    bool autonomous = false;
    bool roomEnclosed = false;
    bool roomRoofed = false;
};

// Packs the values as big-endian 16-bit words from byte 0, the rest zero: {1, -1} gives 00 01 FF
// FF. The list must fit the block.
inline XPrimParam Words(std::initializer_list<short> values)
{
    XPrimParam block{};
    int i = 0;
    for (short v : values)
        WriteU16BE(block.bytes + 2 * i++, static_cast<std::uint16_t>(v));
    return block;
}

// Stand-ins for a fake neighbour record: the primitives only pass it on.
inline Neighbor* FakeRecord(int n)
{
    // Distinct non-null addresses, 0x1010 for 1 and 0x1020 for 2, with no record behind them. They
    // serve as map keys and for comparison and must not be dereferenced.
    return reinterpret_cast<Neighbor*>(static_cast<std::uintptr_t>(0x1000 + 16 * n));
}

// Gives each test an installed world, catalogue and registry, plus a table `me` with a stack frame
// ready to run primitives. Tests add objects with Add, position them with Put, aim the frame with
// Target and execute one node with Run.
class Primitives : public testing::Test
{
protected:
    Primitives()
    {
        // The hooks are set before any object is made; without this one, Add<TestPerson> would not
        // get a TestPerson back.
        SetObjectConstructor(ObjectClass::kPerson, &TestPerson::Make);
        SetObjectTownServices(&town);
        SetObjectPrimitiveServices(&services);
        SetObjectModule(&registry);
        registry.Init();
        me = Add(kTable);
        me->TreeTav::Initialize(4, me->GetTemps());
        // The frame belongs to the stack of `me`, so the tree state has to be initialised first.
        frame = me->GetStack().GetNewFrame();
        frame->SetNbParams(4);
        frame->SetNbLocals(2);
    }
    ~Primitives() override
    {
        // Objects are destroyed while the module and services are still installed, and before the
        // members they rely on go away.
        registry.Destroy();
        SetObjectModule(nullptr);
        SetObjectPrimitiveServices(nullptr);
        SetObjectTownServices(nullptr);
        SetObjectConstructor(ObjectClass::kPerson, nullptr);
        // These are globals that outlive the fixture; resetting them keeps one test's failure code
        // or conflict out of the next.
        g_bTreeAssert = false;
        cXObject::gPlacementError = 0;
        cXObject::gPlacementConflict = nullptr;
    }

    ObjSelector* KindOf(unsigned int guid) { return catalog.Guid(guid); }
    template <class T = cXObject>
    T* Add(unsigned int guid)
    {
        // Doors are created directly, since only the person class has a constructor hook here.
        // Both paths then join the registry in the same way.
        cXObject* object = guid == kDoor || guid == kFrontDoor ? new TestDoor(KindOf(guid))
                                                               : registry.ConstructObject(KindOf(guid), nullptr);
        EXPECT_NE(object, nullptr);
        EXPECT_NE(registry.AddObject(object, 0), 0);
        // The writes below follow Initialize, so they have the last word on these fields.
        object->Initialize();
        // Anywhere off grass, at any height, and holding anything.
        object->SetData(kFieldPlacementFlags, 0x1);
        // 0xFFFF becomes -1 as a short, which sets all sixteen bits.
        object->SetData(4, static_cast<short>(0xFFFF));
        object->SetData(28, 100);
        // Null when the object is not a T: Add<TestPerson>(kChair) returns null although the chair
        // has been added.
        return dynamic_cast<T*>(object);
    }
    TestPerson* AddPerson() { return Add<TestPerson>(kPerson); }
    // Placed as a root at a point in sixteenths, facing a direction.
    static void Put(cXObject* object, int x, int y, int facing = 0)
    {
        // The direction is set before the final Place, so the object is placed already facing the
        // right way. With sixteen units to a tile, (40, 24) is the centre of tile (2, 1).
        object->SetData(kFieldDirection, static_cast<short>(facing));
        PlacementSpec out(false);
        object->Place(&out);
        object->SetLocation(FTilePt{x, y}, 1);
        // Built from the location just set, at level 1 and with a null container, which makes the
        // object a root.
        PlacementSpec spec(object->GetLocation(), 1, nullptr, -1);
        object->Place(&spec);
    }
    int Run(cXObject* who, short opcode, const XPrimParam& block, StackElem* at = nullptr)
    {
        // TryElement takes a non-const pointer, so it gets a copy and the caller's block can be
        // used for several runs.
        XPrimParam copy = block;
        // Without `at` the node runs on the frame of `me`, even when `who` is another object.
        return who->TryElement(at ? at : frame, opcode, &copy);
    }
    int Run(short opcode, const XPrimParam& block) { return Run(me, opcode, block); }
    // The frame stores an id rather than a pointer; 0 stands for no object.
    void Target(cXObject* object) { frame->stackObject = object ? object->GetID() : 0; }

    // Declaration order matters here: the installer takes the world's address, and the catalogue
    // must exist before the registry is filled. Destruction runs in reverse, so the registry goes
    // before the catalogue whose selectors its objects use.
    regtest::World world;
    regtest::WorldInstaller installer{&world};
    worldtest::FakeWorldGrid grid;
    Town town;
    Services services;
    // The shared registry kinds come first and this fixture's fragment last, because the fragment
    // closes the object list.
    cattest::Catalog catalog{cattest::Database(std::string(regtest::kKinds) + kKinds)};
    ObjectModule registry;
    cXObject* me = nullptr;
    StackElem* frame = nullptr;
};

} // namespace primtest
