/*
 * Follows an object from creation to deletion: attribute sizing, reset, ageing, depreciation,
 * cleanup, error handling, render instances, loading and room updates. Tests either use the shared
 * Registry fixture or build their own world, catalog and ObjectModule when they need a special
 * display or extra kinds. Those that build their own install the world first, call SetObjectModule
 * before Init, and call Destroy before the module pointer is cleared. Small cXObject subclasses
 * override TryElement, so the primitives a tree runs leave a record that the test compares with
 * the expected order.
 */
#include "simulation/base/tree/cSimulator.h"
#include "tests/simulation/base/tree/TreeFixture.h"
#include "tests/simulation/objects/RegistryFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace
{

using namespace regtest;

TEST_F(Registry, AttributeArraysSizedByTheDefinition)
{
    cXObject* lamp = Add(kLamp); // counts 0
    cXObject* vase = Add(kVase); // 3 and 2
    // A definition that asks for 0 attributes still yields 8, and static attribute 0 of such an
    // object reads 0.
    EXPECT_EQ(lamp->CountAttributes(), 8);
    EXPECT_EQ(lamp->GetStaticAttr(0), 0);
    EXPECT_EQ(vase->CountAttributes(), 3);
    // Index 2 is the last of the vase's three attributes. Clearing must zero that value and leave
    // the array at its defined size.
    vase->SetAttr(2, 5);
    vase->ClearAttributes();
    EXPECT_EQ(vase->CountAttributes(), 3);
    EXPECT_EQ(vase->GetAttr(2), 0);
}

// Reset splits an object's state in two: the listed fields, the placed-by-player mark and the
// static attributes survive, while the in-use count, attributes, temps and idle status go back to
// their starting values.
TEST_F(Registry, ResetKeepsPlaceValueAndBirthButStartsTheRestOver)
{
    cXObject* lamp = Add(kLamp);
    const int kept[] = {29, 1, 41, 45, 46, 47, 24, 21, 67};
    // Each field gets its own value, such as 129 for field 29 and 101 for field 1, so a reset that
    // mixed two fields up would show.
    for (int field : kept)
        lamp->SetData(field, static_cast<short>(100 + field));
    // The values are read back rather than assumed, because not every write takes: field 67 would
    // hold 167 but reads 1.
    short before[std::size(kept)];
    for (std::size_t i = 0; i < std::size(kept); ++i)
        before[i] = lamp->GetData(kept[i]);
    EXPECT_EQ(before[8], 1); // the slot count less one, which trees cannot write
    // From here on the test dirties state that Reset has to wipe, apart from the placed-by-player
    // mark and the static attribute. Nonzero values make a skipped wipe visible.
    lamp->SetData(kFieldInUse, 3);
    lamp->SetWasPlacedByPlayer(true);
    lamp->SetAttr(1, 9);
    lamp->SetTemp(4, 7);
    cXObject* vase = Add(kVase);
    vase->SetAttr(1, 9);
    vase->SetStaticAttr(1, 8);
    registry.SetIdleStatus(lamp->GetID(), 12);
    lamp->Reset(false);
    vase->Reset(false);
    for (std::size_t i = 0; i < std::size(kept); ++i)
        EXPECT_EQ(lamp->GetData(kept[i]), before[i]) << kept[i];
    EXPECT_EQ(lamp->GetData(kFieldInUse), 0);
    EXPECT_TRUE(lamp->GetWasPlacedByPlayer());
    EXPECT_EQ(lamp->GetAttr(1), 0);
    EXPECT_EQ(lamp->GetTemp(4), 0);
    EXPECT_EQ(vase->GetAttr(1), 0);
    // Static attributes outlast a reset, unlike the ordinary attribute checked just above, which
    // was also written at index 1.
    EXPECT_EQ(vase->GetStaticAttr(1), 8);
    EXPECT_EQ(lamp->GetData(kFieldObjectID), lamp->GetID());
    // A reset puts the idle status back to -1, the value a newly added object has, not to 0.
    EXPECT_EQ(registry.GetIdleStatus(lamp->GetID()), -1);
}

// Containment is recorded at both ends, in the container's slot and in the contained object's
// fields. A reset of either object must leave both ends in agreement.
TEST_F(Registry, ResetKeepsTheObjectWhereItStands)
{
    cXObject* lamp = Add(kLamp);
    cXObject* vase = Add(kVase);
    Stand(lamp, 3, 4);
    PlacementSpec slot1(lamp->GetLocation(), 1, lamp, 1);
    vase->SetLocation(lamp->GetLocation());
    vase->Place(&slot1);
    // The contained object is reset first and its container second, so the link has to survive a
    // reset from each side.
    vase->Reset(false);
    lamp->Reset(false);
    EXPECT_EQ(lamp->GetContainedObject(1), vase);
    EXPECT_EQ(vase->GetData(kFieldContainerID), lamp->GetID());
    EXPECT_EQ(vase->GetData(kFieldSlotNumber), 1);
    // An object standing directly on a tile has container 0 and slot -1, so slot 0 stays distinct
    // from no slot.
    EXPECT_EQ(lamp->GetData(kFieldContainerID), 0);
    EXPECT_EQ(lamp->GetData(kFieldSlotNumber), -1);
    // The vase shares the lamp's location, yet the tile entry still names the lamp, the object
    // that holds the other one.
    EXPECT_EQ(registry.GetTileObjectID(CTilePt(3, 4, 1)), lamp->GetID());
}

// UpdateAge works from the simulator's global date and the object's own birth fields. The month
// figure is the whole age in months, not the remainder after the years, so one full year gives 1
// and 12.
TEST_F(Registry, AgeInYearsAndMonths)
{
    cSimulator simulator;
    // A month counts only once its day is reached. Born 1/3/10 and seen on 2/3/5, the object is 12
    // calendar months on, less one because 5 is before 10: 11 months, 0 years. From 3/11/2 to
    // 4/2/1 it is 3 less 1, so 2, across a year's end.
    const struct
    {
        short year, month, day;
        short born[3];
        short years, months;
    } cases[] = {
        {2, 3, 5, {1, 3, 10}, 0, 11}, // a day short of a year
        {2, 3, 10, {1, 3, 10}, 1, 12},
        {5, 1, 1, {5, 1, 1}, 0, 0},
        {4, 2, 1, {3, 11, 2}, 0, 2},
    };
    // One vase serves all the cases, so each pass has to write the full date and the full birth
    // date before it calls UpdateAge.
    cXObject* vase = Add(kVase);
    for (const auto& c : cases)
    {
        simulator.SetGlobal(cSimulator::kGlobalYear, c.year);
        simulator.SetGlobal(cSimulator::kGlobalMonth, c.month);
        simulator.SetGlobal(cSimulator::kGlobalDay, c.day);
        vase->SetData(kFieldCreatedYear, c.born[0]);
        vase->SetData(kFieldCreatedMonth, c.born[1]);
        vase->SetData(kFieldCreatedDay, c.born[2]);
        vase->UpdateAge();
        EXPECT_EQ(vase->GetData(kFieldAgeYears), c.years) << c.year << "/" << c.month << "/" << c.day;
        EXPECT_EQ(vase->GetData(kFieldAgeMonths), c.months) << c.year << "/" << c.month << "/" << c.day;
    }
}

// A value still equal to the price takes the initial drop, or the daily one when the initial drop
// is 0. Any other value takes the daily drop. The result is then held at the limit, unless the
// kind or the global switches depreciation off.
TEST(ObjectLifecycle, DepreciationFloorAndTheGlobalThatHoldsIt)
{
    // With a price of 100, a value of 100 loses 30 and gives 70, while 90 loses only 5 and gives
    // 85. A value of 52 would fall to 47 and stops at the limit of 50. A value of 40 starts under
    // the limit and comes out at 50.
    const struct
    {
        const char* name;
        short value;
        short initial;
        short daily;
        short limit;
        short noDepreciation;
        short global41;
        short expected;
    } cases[] = {
        {"first day at the price", 100, 30, 5, 0, 0, 0, 70},
        {"first day without an initial drop", 100, 0, 5, 0, 0, 0, 95},
        {"later days", 90, 30, 5, 0, 0, 0, 85},
        {"never below the limit", 52, 30, 5, 50, 0, 0, 50},
        {"already below the limit", 40, 30, 5, 50, 0, 0, 50},
        {"kind that never loses value", 90, 30, 5, 0, 1, 0, 90},
        {"global 41 holds every value", 90, 30, 5, 0, 0, 1, 90},
    };
    cSimulator simulator;
    for (const auto& c : cases)
    {
        // The fragment opens with a comma because it continues a list of kinds. The definition's
        // numbers are spliced in for each case.
        const std::string kinds =
            std::string(R"(, {"name": "sofa", "definitions": [{"id": 1, "guid": 7000, "price": 100,)") +
            R"("initialDepreciation": )" + std::to_string(c.initial) + R"(, "dailyDepreciation": )" +
            std::to_string(c.daily) + R"(, "depreciationLimit": )" + std::to_string(c.limit) +
            R"(, "noDepreciation": )" + std::to_string(c.noDepreciation) + "}]}";
        cattest::Catalog catalog(cattest::Database(kinds));
        // Written in every pass, also when it is 0, so that no case depends on what an earlier one
        // left in the simulator.
        simulator.SetGlobal(cSimulator::kGlobalNoInitialDepreciation, c.global41);
        struct Sofa : cXObject
        {
            using cXObject::cXObject;
            // The object lives on the stack and ends by leaving scope, not through DestroyObject.
            // Setting mReleased here, before the base destructor runs, keeps that destructor from
            // halting.
            ~Sofa() override { mReleased = true; }
        } sofa(catalog.Guid(7000));
        sofa.Initialize();
        // Written after Initialize, so that the case's value and not the initial one is what
        // ApplyDepreciation sees.
        sofa.SetData(kFieldCurrentValue, c.value);
        sofa.ApplyDepreciation();
        EXPECT_EQ(sofa.GetData(kFieldCurrentValue), c.expected) << c.name;
    }
}

// A multi-part object loses value once, through its lead. Calling ApplyDepreciation on another
// part is harmless, so a loop over all objects cannot charge the group several times.
TEST_F(Registry, GroupDepreciatesThroughItsLeadWithTheMastersDefinition)
{
    const short lead = registry.MakeNewOutOfWorldObject(Kind(kBedMaster), nullptr);
    // Creation returns only the lead's id, so the other part has to be found by its own guid.
    cXObject* part = registry.GetObjectByGUID(kBedPart11);
    part->SetData(kFieldCurrentValue, 50);
    part->ApplyDepreciation(); // not the lead: nothing
    EXPECT_EQ(part->GetData(kFieldCurrentValue), 50);
    cXObject* first = registry.GetXObjectFromID(lead);
    // The lead carries the group's value of 900, and writing 50 to the other part did not touch
    // it.
    EXPECT_EQ(first->GetData(kFieldCurrentValue), 900);
    first->ApplyDepreciation(); // the master has no drops
    EXPECT_EQ(first->GetData(kFieldCurrentValue), 900);
}

// The argument of Cleanup limits it to one object: a pointer to a different object makes the call
// do nothing, while null cleans up unconditionally.
TEST_F(Registry, CleanupForAnotherObjectDoesNothing)
{
    cXObject* vase = Add(kVase);
    cXObject* other = Add(kLamp);
    vase->SetData(kFieldInUse, 4);
    registry.SetIdleStatus(vase->GetID(), 9);
    vase->Cleanup(other);
    EXPECT_EQ(vase->GetData(kFieldInUse), 4);
    EXPECT_EQ(registry.GetIdleStatus(vase->GetID()), 9);
    vase->Cleanup(nullptr);
    EXPECT_EQ(vase->GetData(kFieldInUse), 0);
    EXPECT_EQ(registry.GetIdleStatus(vase->GetID()), -1);
}

// Error marks the object as pending in the registry, and HandleError does the cleanup and clears
// the object's own pending flag. That flag makes the cleanup run once for each error.
TEST_F(Registry, TreeErrorCleansTheObjectUpOnce)
{
    cXObject* vase = Add(kVase);
    vase->SetData(kFieldInUse, 4);
    vase->SetError(7);
    vase->Error(7);
    EXPECT_TRUE(registry.GetTavFlag(vase->GetID(), ObjectModule::kErrorPending));
    vase->HandleError();
    EXPECT_FALSE(vase->GetMiscFlag(cXObject::kMiscTreeErrorPending));
    EXPECT_EQ(vase->GetData(kFieldInUse), 0);
    // The in-use count is made nonzero again, so a second cleanup would be seen as a drop to 0.
    vase->SetData(kFieldInUse, 4);
    vase->HandleError(); // no longer pending
    EXPECT_EQ(vase->GetData(kFieldInUse), 4);
}

using ObjectLifecycleDeathTest = Registry;

// A plain delete stops the program, so objects must end through DestroyObject or a registry call
// that destroys them. GoogleTest runs suites whose names end in DeathTest before the others, hence
// the alias for the fixture.
TEST_F(ObjectLifecycleDeathTest, DestroyingOutsideDestroyObjectHalts)
{
    // In this style the child process starts the test binary afresh instead of continuing from a
    // fork, which is more dependable when threads are running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The object is made inside the statement, so it exists only in the child process and the
    // parent has nothing to clean up.
    EXPECT_DEATH(
        {
            cXObject* object = Make(kVase);
            delete object;
        },
        "QZ_DEBUG_BREAK");
}

// Records what the registry hands the display.
class Display : public World
{
public:
    void AttachInstance(ITavInstance* instance, cXObject*) override { attached.push_back(instance); }
    void DestroyInstance(ITavInstance* instance) override { destroyed.push_back(instance); }
    bool InstanceCanDestroy(ITavInstance*) override { return letGo; }
    // A made-up, non-null address. The tests only compare such pointers and never look behind
    // them.
    ITavInstance* AllocInstance(cXObject*, int) override { return reinterpret_cast<ITavInstance*>(0x3000); }
    EResource* AddRefDataset(const char* name) override
    {
        // The name is stored before the handle is computed, so handles number the calls from one:
        // 0x100 for the first, 0x200 for the second, 0x300 for the third. A released handle
        // therefore tells which call took it.
        datasets.emplace_back(name);
        return reinterpret_cast<EResource*>(static_cast<std::uintptr_t>(0x100 * datasets.size()));
    }
    void DelRefDataset(EResource* dataset) override { released.push_back(dataset); }
    std::vector<ITavInstance*> attached;
    std::vector<ITavInstance*> destroyed;
    std::vector<std::string> datasets;
    std::vector<EResource*> released;
    bool letGo = true;
};

// An object owns at most one render instance. Setting another destroys the one before it, and
// killing the object destroys the last.
TEST(ObjectLifecycle, RenderInstanceGoesWithTheObject)
{
    // The display and the catalog are declared before the registry and so outlive it, which
    // matters because destroying objects calls back into the display.
    Display display;
    WorldInstaller installer(&display);
    cattest::Catalog catalog(cattest::Database(kKinds));
    ObjectModule registry;
    SetObjectModule(&registry);
    registry.Init();
    auto* first = reinterpret_cast<ITavInstance*>(0x1000);
    auto* second = reinterpret_cast<ITavInstance*>(0x2000);
    const short id = registry.MakeNewOutOfWorldObject(catalog.Guid(kVase), nullptr);
    cXObject* vase = registry.GetXObjectFromID(id);
    vase->SetInstance(first);
    // The new instance is attached and the old one destroyed by the same call, so the caller must
    // not destroy the first one itself.
    vase->SetInstance(second);
    EXPECT_EQ(vase->GetITavInstance(), second);
    EXPECT_EQ(display.attached, (std::vector<ITavInstance*>{first, second}));
    EXPECT_EQ(display.destroyed, (std::vector<ITavInstance*>{first}));
    // The streaming keeps an object whose display will not let it go yet.
    display.letGo = false;
    // CanDestroy passes on the display's answer, which is why the flag has to be true again before
    // the object is killed.
    EXPECT_FALSE(vase->CanDestroy());
    display.letGo = true;
    registry.KillObject(id);
    EXPECT_EQ(display.destroyed, (std::vector<ITavInstance*>{first, second}));
    registry.Destroy();
    SetObjectModule(nullptr);
}

// Allocating an instance takes dataset references and destroying it gives them back, so the two
// counts must match over the object's life.
TEST(ObjectLifecycle, InstanceHoldsTheKindsDatasetsWhileItLives)
{
    Display display;
    WorldInstaller installer(&display);
    // The kind with this guid takes a second dataset, tv_channels, besides the one named after the
    // kind itself.
    const std::string kinds =
        std::string(kKinds) + R"(, {"name": "telly", "definitions": [{"id": 1, "guid": 506368585}]})";
    cattest::Catalog catalog(cattest::Database(kinds));
    ObjectModule registry;
    SetObjectModule(&registry);
    registry.Init();
    cXObject* person = registry.GetXObjectFromID(registry.MakeNewOutOfWorldObject(catalog.Guid(kVisitor), nullptr));
    // A person gets no instance here and must not take a dataset reference either, since nothing
    // would release it later.
    EXPECT_EQ(person->AllocInstance(0), nullptr);
    EXPECT_TRUE(display.datasets.empty());

    cXObject* tv = registry.GetXObjectFromID(registry.MakeNewOutOfWorldObject(catalog.Guid(506368585), nullptr));
    ITavInstance* instance = tv->AllocInstance(0);
    ASSERT_NE(instance, nullptr);
    tv->SetInstance(instance);
    EXPECT_EQ(display.datasets, (std::vector<std::string>{"telly_0", "tv_channels"}));
    // Both references go back and the pointer is cleared. The cleared state is what lets the
    // repeated call below release nothing twice.
    tv->DestroyInstance();
    EXPECT_EQ(display.released.size(), 2u);
    EXPECT_EQ(tv->GetITavInstance(), nullptr);
    tv->DestroyInstance(); // nothing left to release
    EXPECT_EQ(display.released.size(), 2u);
    registry.Destroy();
    SetObjectModule(nullptr);
}

// The streaming swaps a new instance in while the old one still draws: the
// new one keeps the references its allocation took.
TEST(ObjectLifecycle, ASwappedInInstanceKeepsItsDatasets)
{
    Display display;
    WorldInstaller installer(&display);
    const std::string kinds =
        std::string(kKinds) + R"(, {"name": "telly", "definitions": [{"id": 1, "guid": 506368585}]})";
    cattest::Catalog catalog(cattest::Database(kinds));
    ObjectModule registry;
    SetObjectModule(&registry);
    registry.Init();
    cXObject* tv = registry.GetXObjectFromID(registry.MakeNewOutOfWorldObject(catalog.Guid(506368585), nullptr));
    tv->SetInstance(tv->AllocInstance(0)); // telly_0 at 0x100, tv_channels at 0x200
    // AllocInstance would return the same fake address every time, so a different one stands for
    // the second instance and makes the swap visible.
    auto* next = reinterpret_cast<ITavInstance*>(0x4000);
    // This allocation comes before the swap, so for a moment the object holds three references:
    // 0x100, 0x200 and 0x300.
    tv->AllocInstance(1); // telly_0 again, at 0x300
    tv->SetInstance(next);
    const auto at = [](std::uintptr_t address) { return reinterpret_cast<EResource*>(address); };
    EXPECT_EQ(display.released, (std::vector<EResource*>{at(0x100)})) << "only the first instance's own reference";
    EXPECT_EQ(tv->GetITavInstance(), next);
    // With no instance to take over, the shared reference at 0x200 and the second instance's own
    // at 0x300 are released too.
    tv->SetInstance(nullptr);
    EXPECT_EQ(display.released, (std::vector<EResource*>{at(0x100), at(0x200), at(0x300)}));
    EXPECT_EQ(display.destroyed.size(), 2u);
    registry.Destroy();
    SetObjectModule(nullptr);
}

// An object with a few primitives: 1 queues itself for deletion and notes
// whether it is still registered; 2 waits for ever.
class Doomed : public cXObject
{
public:
    using cXObject::cXObject;
    int TryElement(StackElem*, short opcode, XPrimParam*) override
    {
        ObjectModule* registry = ObjectModule::Get();
        switch (opcode)
        {
        case 1:
            registry->AddToKillQueue(GetID(), false);
            // Checked straight after queueing, which shows that the kill queue only notes the
            // request and leaves the object registered.
            stillThere.push_back(registry->GetXObjectFromID(GetID()) == this);
            return kPrimTrue;
        case 2:
            stillThere.push_back(registry->GetXObjectFromID(GetID()) == this);
            // Waiting keeps the tree parked on this node, so the object is still in the middle of
            // its work when the tick ends.
            return kPrimWait;
        default:
            return kPrimStop;
        }
    }
    // Static because the object is deleted within the tick, and the test reads the record
    // afterwards. It also outlasts a test, so it is cleared before use.
    static inline std::vector<bool> stillThere;
};

// Deletion is put off to the end of the tick, so a tree that queues its own object can go on
// running without its memory vanishing beneath it.
TEST_F(Registry, KilledDuringATickStaysRegisteredUntilTheEndOfTheTick)
{
    cSimulator simulator;
    simulator.Init();
    simulator.ReleasePause();
    treetest::TestBehavior behavior;
    treetest::TreeSpec spec;
    // Both outcomes of the first node lead to node 1, the second in the list, so primitive 2 runs
    // right after primitive 1.
    spec.nodes = {treetest::Node(1, 1, 1), treetest::Node(2, treetest::T, treetest::F)};
    behavior.Add(4096, spec);
    ObjSelector* ticker = Kind(kTicker);
    // The kind gets the behaviour before the object is built from it. The behaviour is a local, so
    // the kind's pointer is cleared again at the end of the test.
    ticker->mpBehavior = &behavior;

    auto* object = new Doomed(ticker);
    const short id = registry.AddObject(object, 0);
    object->Initialize();
    object->Reset(false);
    registry.SetTavFlag(id, ObjectModule::kSimulated, true);
    Doomed::stillThere.clear();
    simulator.SimulateOneTick();
    // Both primitives still found the object by its id after it was queued. Only once the tick is
    // over does the lookup give null.
    EXPECT_EQ(Doomed::stillThere, (std::vector<bool>{true, true}));
    EXPECT_EQ(registry.GetXObjectFromID(id), nullptr);
    EXPECT_TRUE(registry.GetSecondObjectList().empty());
    ticker->mpBehavior = nullptr;
}

} // namespace

namespace
{

using namespace regtest;

// Trees of the load and init entries that note what ran.
class Noting : public cXObject
{
public:
    using cXObject::cXObject;
    int TryElement(StackElem* frame, short opcode, XPrimParam*) override
    {
        // Notes the primitive and the first parameter of its frame, or -1 when the frame has none,
        // so an absent parameter cannot pass for 0.
        ran.push_back({opcode, frame->numParams > 0 ? frame->params[0] : short{-1}});
        return kPrimTrue;
    }
    std::vector<std::pair<short, short>> ran;
};

// PostLoad raises level 0 to 1 and runs the load tree with its second argument as the first
// parameter. When the kind asks for a reset, the cleanup and init trees come first.
TEST_F(Registry, PostLoadRunsTheLoadTreeWithTheTransition)
{
    const std::string kinds = std::string(kKinds) + R"(, {"name": "stove", "definitions": [{"id": 1, "guid": 7100}],
        "functionTables": [{"id": 1, "trees": {"0": 4097, "2": 4098, "35": 4099}}]})";
    cattest::Catalog stoves(cattest::Database(kinds));
    ObjSelector* stove = stoves.Guid(7100);
    treetest::TestBehavior behavior;
    for (short tree : {4097, 4098, 4099})
    {
        treetest::TreeSpec spec;
        // Each tree runs one primitive numbered after it: 4097 gives 97, 4098 gives 98 and 4099
        // gives 99. The record therefore names the tree, where 98 is the load tree and the other
        // two are init trees.
        spec.nodes = {treetest::Node(static_cast<short>(tree - 4000), treetest::T, treetest::F)};
        // Without parameters the frame would have no cell for the transition, and the record would
        // show -1.
        spec.params = 4;
        behavior.Add(tree, spec);
    }
    stove->mpBehavior = &behavior;
    auto* object = new Noting(stove);
    registry.AddObject(object, 0);
    object->Initialize();
    object->SetLevel(0);
    object->PostLoad(226, 3);
    EXPECT_EQ(object->GetLevel(), 1);
    EXPECT_EQ(object->ran, (std::vector<std::pair<short, short>>{{98, 3}}));
    object->ran.clear();
    stove->mNeedsReset = true;
    object->PostLoad(226, 5);
    // Cleaned up (a reset runs the init trees), then the init trees again,
    // then the load tree.
    EXPECT_EQ(object->ran, (std::vector<std::pair<short, short>>{{97, 0}, {99, 0}, {97, 0}, {99, 0}, {98, 5}}));
    stove->mNeedsReset = false;
    // The object must go before its behaviour and its catalog, which are locals of this test,
    // while the registry belongs to the fixture and outlives them.
    registry.KillObject(object->GetID());
    stove->mpBehavior = nullptr;
}

class Rooms : public World
{
public:
    // Gives each tile column and level its own room. Positions count 16 to a tile, so x = 32 on
    // level 1 yields 0x100 + 2 + 10, which is 0x10C.
    int ResolveRoomID(const FTilePt& at, int level) override { return 0x100 + (at.x >> 4) + 10 * level; }
    void GetLoadedObjects(std::vector<cXObject*>& out) override { out = loaded; }
    std::vector<cXObject*> loaded;
};

// UpdateRooms(1) handles only level 1, yet it includes the object that started on level 0, because
// the move to level 1 comes before the filter. UpdateRooms(0) covers all levels.
TEST(ObjectRegistry, UpdateRoomsMovesLevelZeroToOneFirst)
{
    Rooms rooms;
    WorldInstaller installer(&rooms);
    cattest::Catalog catalog(cattest::Database(kKinds));
    ObjectModule registry;
    SetObjectModule(&registry);
    registry.Init();
    cXObject* low = registry.GetXObjectFromID(registry.MakeNewOutOfWorldObject(catalog.Guid(kVase), nullptr));
    cXObject* high = registry.GetXObjectFromID(registry.MakeNewOutOfWorldObject(catalog.Guid(kVase), nullptr));
    low->SetLocation(FTilePt{2 * 16, 16});
    low->SetLevel(0);
    high->SetLocation(FTilePt{3 * 16, 16});
    high->SetLevel(2);
    registry.UpdateRooms(1);
    EXPECT_EQ(low->GetLevel(), 1);
    EXPECT_EQ(low->GetData(kFieldRoom), 12); // low byte of 0x100 + 2 + 10
    EXPECT_EQ(high->GetData(kFieldRoom), 0);
    registry.UpdateRooms(0);
    // The low byte of 0x100 + 3 + 20, from column 3 on level 2. It was still 0 after the pass
    // limited to level 1.
    EXPECT_EQ(high->GetData(kFieldRoom), 23);

    low->SetCurFlags(0x7F);
    high->SetCurFlags(0x7F);
    rooms.loaded = {low, high};
    std::vector<cXObject*> lit;
    // The mask has a bit that 0x7F lacks, yet both objects match, so an object need not carry
    // every bit asked for.
    registry.GetObjectsWithCursorHighlight(0x10040, lit);
    EXPECT_EQ(lit, (std::vector<cXObject*>{low, high}));
    registry.TurnOffAllHighlights(1);
    // Mode 1 takes 40 out of 127 and leaves 87. Mode 7 then changes nothing, and mode 0 takes out
    // 45, leaving 82 on the other object.
    EXPECT_EQ(low->GetCurFlags(), 0x7F & ~40);
    registry.TurnOffAllHighlights(7);
    EXPECT_EQ(low->GetCurFlags(), 0x7F & ~40);
    registry.TurnOffAllHighlights(0);
    EXPECT_EQ(high->GetCurFlags(), 0x7F & ~45);
    registry.Destroy();
    SetObjectModule(nullptr);
}

// A room tree may ask where the persons stand: they learn their rooms in
// the first pass, before any room tree runs.
class RoomLog : public cXObject
{
public:
    RoomLog(ObjSelector* selector, std::vector<std::string>& log, bool person)
        : cXObject(selector), mLog(log), mPerson(person)
    {
    }
    bool IsPerson() const override { return mPerson; }
    // Replaces the real room lookup with a log entry, so the log shows when the registry tells a
    // person, not what the room is.
    void UpdateCurrentRoom() override { mLog.push_back("person's room"); }
    int TryElement(StackElem*, short, XPrimParam*) override
    {
        mLog.push_back("room tree");
        return kPrimTrue;
    }

private:
    std::vector<std::string>& mLog;
    bool mPerson;
};

TEST(ObjectRegistry, UpdateRoomsTellsPersonsTheirRoomsBeforeTheRoomTrees)
{
    Rooms rooms;
    WorldInstaller installer(&rooms);
    const std::string kinds = std::string(kKinds) + R"(, {"name": "stove", "definitions": [{"id": 1, "guid": 7100}],
        "functionTables": [{"id": 1, "trees": {"7": 4100}}]})";
    cattest::Catalog catalog(cattest::Database(kinds));
    treetest::TestBehavior behavior;
    treetest::TreeSpec spec;
    spec.nodes = {treetest::Node(100, treetest::T, treetest::F)};
    behavior.Add(4100, spec);
    catalog.Guid(7100)->mpBehavior = &behavior;
    ObjectModule registry;
    SetObjectModule(&registry);
    registry.Init();
    std::vector<std::string> log;
    // Both pairs need the same type for the braced list to compile, hence the explicit unsigned
    // around kVisitor.
    for (auto [guid, person] : {std::pair{7100u, false}, std::pair{unsigned{kVisitor}, true}})
    {
        auto* object = new RoomLog(catalog.Guid(guid), log, person);
        ASSERT_NE(registry.AddObject(object, 0), 0);
        object->Initialize();
        object->SetLocation(FTilePt{2 * 16, 16});
    }
    // Drops whatever adding and placing the objects may have logged, so only the calls made by
    // UpdateRooms are compared.
    log.clear();
    registry.UpdateRooms(0);
    EXPECT_EQ(log, (std::vector<std::string>{"person's room", "room tree"}));
    // The objects hold a reference to the log, which is declared after the registry and would be
    // destroyed before it. Ending them here keeps that reference valid for as long as they live.
    registry.Destroy();
    SetObjectModule(nullptr);
    catalog.Guid(7100)->mpBehavior = nullptr;
}

} // namespace
