// Creating objects from a tree on a small lot: the tile of each placement
// mode, the tests that tile must pass, the person's fallback tile, what the
// new object is handed, and kinds whose data is still loading.
#include "simulation/objects/catalog/ObjSelector.h"
#include "simulation/objects/primitives/CreateObjectParam.h"
#include "simulation/objects/services/CatalogServices.h"
#include "tests/simulation/objects/WalkFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using namespace walktest;

enum Guid : unsigned int
{
    kCup = 0x3100,
    kGuest = 0x3200,
    kSlowCup = 0x3300,
};

// Each kind's init tree (4096) makes it placeable off grass at every
// height, turning by quarter turns; its main tree (4097) takes a parameter.
const char* kKinds = R"(,
    {"name": "cup", "definitions": [{"id": 1, "guid": 12544}],
     "functionTables": [{"id": 1, "trees": {"0": 4096, "1": 4097}}]},
    {"name": "guest", "definitions": [{"id": 1, "guid": 12800, "type": 2}],
     "functionTables": [{"id": 1, "trees": {"0": 4096}}]},
    {"name": "slowcup", "definitions": [{"id": 1, "guid": 13056, "extension": "edge"}],
     "functionTables": [{"id": 1, "trees": {"0": 4096}}]}
    ], "extensions": [{"name": "edge", "pool": 1})";

// Trees found by name as well.
class NamedBehavior : public treetest::TestBehavior
{
public:
    short GetTreeIDByName(const char* name) override { return std::string(name) == "init visitor" ? 4098 : 0; }
};

// Data still loading until the test says it is ready.
class SlowLoader : public CatalogServices
{
public:
    void LoadSelectorData(ObjSelector* selector, bool flag) override
    {
        ++loads;
        if (ready)
            CatalogServices::LoadSelectorData(selector, flag);
        else
            selector->mPreloadState = 2;
    }
    bool ready = false;
    int loads = 0;
};

struct LoaderInstaller
{
    explicit LoaderInstaller(CatalogServices* services) { SetCatalogServices(services); }
    ~LoaderInstaller() { SetCatalogServices(nullptr); }
    LoaderInstaller(const LoaderInstaller&) = delete;
    LoaderInstaller& operator=(const LoaderInstaller&) = delete;
};

constexpr short kOpcode = 42;

XPrimParam Create(unsigned int guid, int mode, int flags = 0, int local = 0)
{
    XPrimParam block{};
    WriteU32BE(block.bytes, guid);
    block.bytes[4] = static_cast<std::uint8_t>(mode);
    block.bytes[5] = static_cast<std::uint8_t>(flags);
    block.bytes[6] = static_cast<std::uint8_t>(local);
    return block;
}

class CreateObject : public Town
{
protected:
    CreateObject() : Town(kKinds)
    {
        // field = value for the three fields, then true.
        treetest::TreeSpec init;
        init.nodes = {treetest::Node(2, 1, 1, {42, 1, 5, 0x0307}), treetest::Node(2, 2, 2, {4, -1, 5, 0x0307}),
                      treetest::Node(2, treetest::T, treetest::T, {23, 2, 5, 0x0307})};
        behavior.Add(4096, init);
        treetest::TreeSpec main;
        main.params = 1;
        main.nodes = {treetest::Node(0, treetest::T, treetest::T, {0})};
        behavior.Add(4097, main);
        // The visitor's first tick marks data field 50.
        treetest::TreeSpec visiting;
        visiting.nodes = {treetest::Node(2, treetest::T, treetest::T, {50, 9, 5, 0x0307})};
        behavior.Add(4098, visiting);
        for (unsigned int guid : {kCup, kGuest, kSlowCup})
            catalog.Guid(guid)->mpBehavior = &behavior;

        me->SetData(kFieldDirection, 2);
        stack = Add(regtest::kLamp, 9, 9);
        stack->SetData(kFieldDirection, 4);
        frame->stackObject = stack->GetID();
        // Flat on the floor: what stands on its tile does not collide.
        other = Add(regtest::kVase, 3, 8);
        other->SetData(kFieldFlags, cXObject::kFlagZeroExtent);
        frame->params[0] = other->GetID();
        frame->locals[1] = other->GetID();
        frame->locals[3] = 2;
    }
    ~CreateObject() override
    {
        for (unsigned int guid : {kCup, kGuest, kSlowCup})
            catalog.Guid(guid)->mpBehavior = nullptr;
    }

    int CountObjects()
    {
        int count = 0;
        for (cXObject* at = registry.GetFirstXObject(); at; at = at->GetNextObject())
            ++count;
        return count;
    }
    // The object the last creation left as the stack object.
    cXObject* Created() { return registry.GetXObjectFromID(frame->stackObject); }

    SlowLoader loader;
    LoaderInstaller loaderInstaller{&loader};
    NamedBehavior behavior;
    cXObject* stack = nullptr;
    cXObject* other = nullptr;
};

struct ModeCase
{
    const char* name;
    int mode;
    int local;
    // The tile, or the container when the mode places into a slot.
    int x;
    int y;
    const char* container;
};

class CreateObjectModes : public CreateObject, public testing::WithParamInterface<ModeCase>
{
};

TEST_P(CreateObjectModes, EachModeItsTile)
{
    const ModeCase& c = GetParam();
    const short before = frame->stackObject;
    ASSERT_EQ(Run(kOpcode, Create(kCup, c.mode, 0, c.local)), TreeTav::kPrimTrue);
    cXObject* cup = Created();
    ASSERT_NE(cup, nullptr);
    EXPECT_NE(cup->GetID(), before);
    EXPECT_EQ(cup->GetGUID(), kCup);
    const std::string container = c.container;
    if (container == "me")
        EXPECT_EQ(cup->GetContainer(), me);
    else if (container == "stack")
        EXPECT_EQ(cup->GetContainer(), stack);
    else if (c.x < 0)
        EXPECT_FALSE(cup->IsInWorld());
    else
    {
        EXPECT_EQ(cup->GetContainer(), nullptr);
        EXPECT_EQ(cup->GetCTilePt(), CTilePt(c.x, c.y, 1));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, CreateObjectModes,
    testing::Values(ModeCase{"InFrontOfMe", 0, 0, 6, 5, ""}, ModeCase{"IntoMe", 1, 0, 0, 0, "me"},
                    ModeCase{"IntoMeToo", 2, 0, 0, 0, "me"}, ModeCase{"InFrontOfTheStackObject", 3, 0, 9, 10, ""},
                    ModeCase{"IntoTheStackObject", 4, 0, 0, 0, "stack"}, ModeCase{"OutOfTheWorld", 6, 0, -1, -1, ""},
                    ModeCase{"AtTheParameterObject", 7, 0, 3, 8, ""}, ModeCase{"AtTheLocalObject", 8, 1, 3, 8, ""},
                    ModeCase{"TurnedByALocal", 9, 3, 5, 6, ""}),
    [](const testing::TestParamInfo<ModeCase>& row) { return row.param.name; });

TEST_F(CreateObject, AtMyTileBesideMe)
{
    me->SetData(kFieldFlags, cXObject::kFlagZeroExtent);
    ASSERT_EQ(Run(kOpcode, Create(kCup, 5)), TreeTav::kPrimTrue);
    EXPECT_EQ(Created()->GetContainer(), nullptr);
    EXPECT_EQ(Created()->GetCTilePt(), CTilePt(5, 5, 1));
}

TEST_F(CreateObject, OutOfTheWorldWhereTileTestsWouldFail)
{
    for (int x = 0; x < 16; ++x)
        for (int y = 0; y < 16; ++y)
            grid.At(x, y).flags = WorldGrid::kTileBlocked;
    const int count = CountObjects();
    EXPECT_EQ(Run(kOpcode, Create(kCup, 0)), TreeTav::kPrimFalse);
    EXPECT_EQ(CountObjects(), count);
    ASSERT_EQ(Run(kOpcode, Create(kCup, 6)), TreeTav::kPrimTrue);
    EXPECT_FALSE(Created()->IsInWorld());
}

TEST_F(CreateObject, RefusedTilesCreateNothing)
{
    struct Case
    {
        const char* name;
        XPrimParam block;
    };
    // A vase stands where mode 3 would put the cup; mode 7 lands on the vase
    // the frame's parameter names.
    Add(regtest::kVase, 9, 10);
    const Case cases[] = {
        {"AnyObject", Create(kCup, 3, CreateObjectParam::kFailOnAnyObject)},
        {"SameKind", Create(regtest::kVase, 7, CreateObjectParam::kFailOnSameType)},
        {"ModeAboveNine", Create(kCup, 10)},
        {"UnknownKind", Create(0x7777, 0)},
    };
    for (const Case& c : cases)
    {
        const int count = CountObjects();
        const short stackId = frame->stackObject;
        EXPECT_EQ(Run(kOpcode, c.block), TreeTav::kPrimFalse) << c.name;
        EXPECT_EQ(CountObjects(), count) << c.name;
        EXPECT_EQ(frame->stackObject, stackId) << c.name;
    }
    // Another room than the stack object's refuses mode 3 too.
    grid.At(9, 10).room = 3;
    Stand(registry.GetXObjectFromID(frame->stackObject), 9, 9);
    EXPECT_EQ(Run(kOpcode, Create(kCup, 3)), TreeTav::kPrimFalse);
}

TEST_F(CreateObject, APersonFallsBackToTheFirstFreeNeighbourTile)
{
    // Grass in front of the lamp: neither kind may stand on it.
    grid.At(6, 5).grass = true;
    const int count = CountObjects();
    EXPECT_EQ(Run(kOpcode, Create(kCup, 0)), TreeTav::kPrimFalse);
    EXPECT_EQ(CountObjects(), count);
    EXPECT_EQ(frame->stackObject, stack->GetID());

    ASSERT_EQ(Run(kOpcode, Create(kGuest, 0)), TreeTav::kPrimTrue);
    EXPECT_EQ(Created()->GetCTilePt(), CTilePt(6, 4, 1)); // north comes first

    // Beside the border the step whose next step leaves the world is
    // passed over.
    grid.At(6, 4).grass = true;
    Stand(me, 6, 1);
    grid.At(7, 1).grass = true;
    ASSERT_EQ(Run(kOpcode, Create(kGuest, 0)), TreeTav::kPrimTrue);
    EXPECT_EQ(Created()->GetCTilePt(), CTilePt(7, 2, 1));
}

TEST_F(CreateObject, TheNewObjectIsHandedIdsOrTempZero)
{
    me->SetTemp(0, 77);
    ASSERT_EQ(Run(kOpcode, Create(kCup, 0, CreateObjectParam::kPassIDs)), TreeTav::kPrimTrue);
    StackElem* first = Created()->GetStack().GetNthFrame(0);
    ASSERT_NE(first, nullptr);
    ASSERT_GE(first->numParams, 1);
    EXPECT_EQ(first->params[0], me->GetID());
    EXPECT_EQ(first->stackObject, stack->GetID());

    frame->stackObject = stack->GetID();
    ASSERT_EQ(Run(kOpcode, Create(kCup, 3, CreateObjectParam::kPassTemp0)), TreeTav::kPrimTrue);
    first = Created()->GetStack().GetNthFrame(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->params[0], 77);
}

// Both passing flags together: the kind is chosen first (no GUID is its
// own error, an unknown kind makes nothing), and the refusal comes once the
// object is made and placed, which stays.
TEST_F(CreateObject, IdsAndTempZeroTogetherAreRefusedAfterTheObjectIsMade)
{
    const int both = CreateObjectParam::kPassIDs | CreateObjectParam::kPassTemp0;
    const struct
    {
        const char* name;
        unsigned int guid;
        int answer;
        int error;
        int made;
    } cases[] = {
        {"no GUID", 0, TreeTav::kPrimError, 12, 0},
        {"an unknown kind", 0x7777, TreeTav::kPrimFalse, 0, 0},
        {"a kind", kCup, TreeTav::kPrimError, 55, 1},
    };
    for (const auto& c : cases)
    {
        const int count = CountObjects();
        me->ClearError();
        frame->stackObject = stack->GetID();
        EXPECT_EQ(Run(kOpcode, Create(c.guid, 0, both)), c.answer) << c.name;
        EXPECT_EQ(me->GetError(), c.error) << c.name;
        EXPECT_EQ(CountObjects(), count + c.made) << c.name;
        EXPECT_EQ(frame->stackObject, stack->GetID()) << c.name;
    }
    const cXObject* cup = registry.GetObjectByGUID(static_cast<int>(kCup));
    ASSERT_NE(cup, nullptr);
    EXPECT_TRUE(cup->IsInWorld()) << "placed before the refusal";
}

TEST_F(CreateObject, TheTownRecordsPersonRunsItsVisitorTree)
{
    walk.recordKinds[7] = catalog.Guid(kGuest);
    frame->stackObject = 7;
    ASSERT_EQ(Run(kOpcode, Create(0, 0, CreateObjectParam::kCreateNeighbor)), TreeTav::kPrimTrue);
    EXPECT_EQ(Created()->GetGUID(), kGuest);
    EXPECT_EQ(Created()->GetData(50), 0);
    walk.visitors = true;
    frame->stackObject = 7;
    ASSERT_EQ(Run(kOpcode, Create(0, 0, CreateObjectParam::kCreateNeighbor)), TreeTav::kPrimTrue);
    EXPECT_EQ(Created()->GetData(50), 9);
    // A record id without a kind creates nothing.
    frame->stackObject = 8;
    EXPECT_EQ(Run(kOpcode, Create(kCup, 0, CreateObjectParam::kCreateNeighbor)), TreeTav::kPrimFalse);
}

TEST_F(CreateObject, FacesTheStackObjectAndTakesTheGuidFromTemps)
{
    me->SetTemp(1, 0);
    me->SetTemp(2, static_cast<short>(kCup));
    ASSERT_EQ(Run(kOpcode, Create(0, 0, CreateObjectParam::kGUIDFromTemps | CreateObjectParam::kFaceStackObject)),
              TreeTav::kPrimTrue);
    EXPECT_EQ(Created()->GetGUID(), kCup);
    EXPECT_EQ(Created()->GetDirection(), 4);
}

TEST_F(CreateObject, Errors)
{
    EXPECT_EQ(Run(kOpcode, Create(0, 0)), TreeTav::kPrimError);
    EXPECT_EQ(me->GetError(), 12);
    EXPECT_EQ(Run(kOpcode, Create(kCup, 8, 0, 4)), TreeTav::kPrimError);
    EXPECT_EQ(me->GetError(), 8);
    EXPECT_EQ(Run(kOpcode, Create(kCup, 8, 0, 0xFF)), TreeTav::kPrimError);
    EXPECT_EQ(me->GetError(), 8);
    frame->SetNbParams(0);
    EXPECT_EQ(Run(kOpcode, Create(kCup, 7)), TreeTav::kPrimError);
    EXPECT_EQ(me->GetError(), 8);
    // Without a stack object modes 3 and 4 create nothing.
    frame->stackObject = 0;
    EXPECT_EQ(Run(kOpcode, Create(kCup, 3)), TreeTav::kPrimFalse);
    EXPECT_EQ(Run(kOpcode, Create(kCup, 4)), TreeTav::kPrimFalse);
}

TEST_F(CreateObject, LoadingDataWaitsThenCreatesOnALaterTick)
{
    const int count = CountObjects();
    EXPECT_EQ(Run(kOpcode, Create(kSlowCup, 0)), TreeTav::kPrimWait);
    EXPECT_EQ(CountObjects(), count);
    EXPECT_EQ(Run(51, Create(kSlowCup, 0)), TreeTav::kPrimWait);
    loader.ready = true;
    ASSERT_EQ(Run(kOpcode, Create(kSlowCup, 0)), TreeTav::kPrimTrue);
    EXPECT_EQ(Created()->GetGUID(), kSlowCup);
    EXPECT_EQ(Run(51, Create(kSlowCup, 0)), TreeTav::kPrimTrue);
    EXPECT_EQ(Run(51, Create(0x7777, 0)), TreeTav::kPrimFalse);
    EXPECT_EQ(Run(51, Create(0, 0)), TreeTav::kPrimFalse);
}

TEST_F(CreateObject, UnloadFreesTheDataOfKindsWithoutObjects)
{
    loader.ready = true;
    ObjSelector* slow = catalog.Guid(kSlowCup);
    EXPECT_EQ(Run(51, Create(kSlowCup, 0)), TreeTav::kPrimTrue);
    EXPECT_TRUE(slow->mLoaded);
    XPrimParam unload = Create(0, 0);
    unload.bytes[5] = 1;
    EXPECT_EQ(Run(51, unload), TreeTav::kPrimTrue);
    EXPECT_FALSE(slow->mLoaded);
}

} // namespace
