/*
 * Checks the base simulation object piece by piece: its place in the world, its type tests, its
 * attribute arrays, its flags, its dialog answers and its inventory. Objects are built on the
 * stack from a null selector, or from one whose definition bytes the test wrote itself, and small
 * fakes stand in for the registry and the town. Those fakes are installed through global setters,
 * so a test that installs one takes it out again before the fake goes out of scope. The modal
 * dialog state is static and shared by all objects, so the dialog tests set it first and leave it
 * quiet afterwards.
 */
#include "simulation/objects/object/cXObject.h"
#include "foundation/io/ByteOrder.h"
#include "simulation/objects/catalog/ObjSelector.h"
#include "simulation/objects/services/ObjectTownServices.h"
#include "tests/simulation/base/objectdata/ObjectDbFixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{

// A kind whose definition the test writes field by field.
struct Kind
{
    // Owns the definition block. Tests declare the Kind before the object built on its selector,
    // so the object is destroyed first.
    ObjSelector selector;
    explicit Kind(std::initializer_list<std::pair<unsigned int, int>> fields)
    {
        auto block = std::make_unique<ObjDefinitionBlock>();
        for (const auto& [offset, value] : fields)
        {
            // The GUID is the one field written as 32 bits; the others take 16, both high byte
            // first. So 3 is stored as 00 03, while 0xB3593868 fills four bytes. Writing the GUID
            // through the 16-bit branch would keep only its low half, 0x3868.
            if (offset == ObjDefinition::kGUIDOffset)
                WriteU32BE(block->Bytes() + offset, static_cast<unsigned int>(value));
            else
                WriteU16BE(block->Bytes() + offset, static_cast<unsigned short>(value));
        }
        selector.SetOwnedDefinition(std::move(block));
    }
};

// An object the test owns outright, ended with its scope: it counts as
// released, as the registry's own deletion would leave it.
class Local : public cXObject
{
public:
    using cXObject::cXObject;
    // This body runs before the base destructor, so the base already sees the object as released.
    ~Local() override { mReleased = true; }
};

// Differs from Local in its answer to IsPerson alone, so a test can tell a lookup that checks the
// kind from one that only checks existence.
class Person : public Local
{
public:
    using Local::Local;
    bool IsPerson() const override { return true; }
};

// A registry of a few objects by id.
class Registry : public SimObjectModule
{
public:
    const std::vector<SimObject*>& GetPersonList() override { return mNone; }
    const std::vector<SimObject*>& GetSecondObjectList() override { return mNone; }
    SimObject* GetFirstObject() override { return nullptr; }
    bool GetTavFlag(int, TavFlag) override { return false; }
    // Packs the last call into one number: id 7 with flag f becomes 700 + f. Clearing a flag
    // leaves 0, so an expected nonzero value also proves the flag was switched on.
    void SetTavFlag(int id, TavFlag flag, bool on) override { lastFlag = on ? id * 100 + flag : 0; }
    int GetIdleStatus(int) override { return 0; }
    void SetIdleStatus(int, int) override {}
    // Ids 1 and 2 answer whatever the two pointers hold at the time of the call. Setting a pointer
    // to null therefore acts like a deletion.
    SimObject* GetObjectFromID(int id) override { return id == 1 ? one : id == 2 ? two : nullptr; }
    int GetNumObjects() override { return 2; }

    SimObject* one = nullptr;
    SimObject* two = nullptr;
    int lastFlag = 0;

private:
    std::vector<SimObject*> mNone;
};

// Locations are in sixteenths of a tile and both tile numbers must be at least 1. (15, 40) lies in
// tile (0, 2) and is out, while (16, 16) is the first corner of tile (1, 1) and is in.
TEST(cXObject, InWorldNeedsBothTilesAboveZero)
{
    Local object(nullptr);
    EXPECT_FALSE(object.IsInWorld()); // (-1, -1) at construction
    const struct
    {
        FTilePt at;
        bool in;
    } cases[] = {{{0, 5 * 16}, false}, {{5 * 16, 0}, false}, {{15, 40}, false}, {{16, 16}, true}, {{90, 300}, true}};
    for (const auto& c : cases)
    {
        object.SetLocation(c.at);
        EXPECT_EQ(object.IsInWorld(), c.in) << c.at.x << "," << c.at.y;
    }
}

// A null selector is a legal way to build an object: its type is 0 and it still gets 8 attributes.
TEST(cXObject, WithoutDefinitionEveryTypeTestIsFalse)
{
    Local object(nullptr);
    EXPECT_EQ(object.GetType(), 0);
    EXPECT_FALSE(object.IsPortal() || object.IsDoor() || object.IsGate() || object.IsWindow() || object.IsStructure() ||
                 object.IsRoof() || object.IsHutObject() || object.IsMultiTile());
    EXPECT_EQ(object.CountAttributes(), 8);
}

// All three kinds share type 8, so the type alone doesn't decide. With entry 15 in the function
// table, height 2 makes a door and height 1 a gate. The window has the door's height but lacks
// that entry.
TEST(cXObject, PortalsAreDoorsGatesOrWindows)
{
    objtest::ObjectDb db(R"({"objects": [
        {"name": "door", "definitions": [{"id": 128}], "functionTables": [{"id": 128, "trees": {"15": 4100}}]},
        {"name": "window", "definitions": [{"id": 128}], "functionTables": [{"id": 128, "trees": {"0": 4096}}]}]})");
    const struct
    {
        const char* file;
        int height;
        bool door, gate, window;
    } cases[] = {{"door", 2, true, false, false}, {"door", 1, false, true, false}, {"window", 2, false, false, true}};
    for (const auto& c : cases)
    {
        Kind kind({{ObjDefinition::kTypeOffset, 8}, {ObjDefinition::kHeightOffset, c.height}});
        for (unsigned int i = 0; i < db.Database().GetFileCount(); ++i)
        {
            // The record is found by name, because the test makes no assumption about the order in
            // which the database lists its files.
            if (std::string(db.Database().GetRecord(i).GetName()) == c.file)
                kind.selector.mRecord = db.Database().GetRecord(i);
        }
        // 128 is the id of both the definition and the function table in the records above, which
        // ties the handwritten block to the file's trees.
        kind.selector.mDefID = 128;
        Local object(&kind.selector);
        EXPECT_EQ(object.IsDoor(), c.door) << c.file << c.height;
        EXPECT_EQ(object.IsGate(), c.gate) << c.file << c.height;
        EXPECT_EQ(object.IsWindow(), c.window) << c.file << c.height;
    }
}

TEST(cXObject, DefinitionSizesItsArrays)
{
    Kind kind({{ObjDefinition::kAttrCountOffset, 3},
               {ObjDefinition::kStaticAttrCountOffset, 2},
               {ObjDefinition::kArraySizeOffset, 5},
               {ObjDefinition::kGUIDOffset, static_cast<int>(0xB3593868u)}});
    Local object(&kind.selector);
    EXPECT_EQ(object.CountAttributes(), 3);
    object.SetAttr(2, 9);
    object.SetAttr(3, 9); // past the end: dropped
    EXPECT_EQ(object.GetAttr(2), 9);
    EXPECT_EQ(object.GetAttr(3), 0);
    object.SetStaticAttr(1, 4);
    EXPECT_EQ(object.GetStaticAttr(1), 4);
    EXPECT_EQ(object.GetObjectArray().size(), 5u);
    EXPECT_TRUE(object.IsKitesurf());
    EXPECT_TRUE(object.IsInteractableInWater());
}

// The value is stored together with its type: asking for type 4 while the object holds type 3
// gives -1, not the stored 12.
TEST(cXObject, DialogValueOnlyForItsType)
{
    Local object(nullptr);
    object.SetDialogType(3);
    object.SetDialogValue(12);
    EXPECT_EQ(object.GetDialogValue(3), 12);
    EXPECT_EQ(object.GetDialogValue(4), -1);
}

TEST(cXObject, AnimForwardPersonWhileItExistsAndIsAPerson)
{
    Registry registry;
    SetObjectModule(&registry);
    Local thing(nullptr);
    Person person(nullptr);
    registry.one = &thing;
    registry.two = &person;
    Local object(nullptr);
    // The target is kept as an id and looked up at each request. Id 1 exists but is no person, so
    // the answer is null; id 2 answers until the registry stops knowing it.
    object.SetAnimForwardTarget(1);
    EXPECT_EQ(object.GetAnimForwardPerson(), nullptr);
    object.SetAnimForwardTarget(2);
    EXPECT_EQ(object.GetAnimForwardPerson(), &person);
    registry.two = nullptr; // deleted
    EXPECT_EQ(object.GetAnimForwardPerson(), nullptr);
    // The global module pointer is cleared while the registry is still alive, so it never points
    // at a dead local.
    SetObjectModule(nullptr);
}

TEST(cXObject, ErrorMarksThePendingFlags)
{
    Registry registry;
    SetObjectModule(&registry);
    Local object(nullptr);
    object.SetID(7);
    // One error leaves two marks: a flag on the object itself and a flag in the registry under the
    // object's id, 7 here.
    object.Error(1100);
    EXPECT_TRUE(object.GetMiscFlag(cXObject::kMiscTreeErrorPending));
    EXPECT_EQ(registry.lastFlag, 7 * 100 + SimObjectModule::kTavFlagCheckError);
    SetObjectModule(nullptr);
}

TEST(cXObject, LocationVectorHeightIsElevationInSixteenths)
{
    Local object(nullptr);
    // (48, 32) is tile (3, 2), and elevation 32 is a height of 2. The tile point has level 0
    // because no level was given.
    object.SetLocation({48, 32});
    object.SetElevation(32.0f);
    EXPECT_EQ(object.GetLocationVec().z, 2.0f);
    EXPECT_EQ(object.GetCTilePt(), CTilePt(3, 2, 0));
}

// The plain position is in tile order, the world-order sibling exchanges the
// ground coordinates as the tile point's world conversion does: a square
// location would hide a mix-up, so this one is not.
TEST(cXObject, LocationVectorsSayTheirOrder)
{
    Local object(nullptr);
    object.SetLocation({80, 144}); // tile (5, 9), in sixteenths
    const FTilePt at = object.GetLocation();
    object.SetElevation(16.0f);
    const EVec3 tiles = object.GetLocationVec();
    const EVec3 world = object.GetLocationVecWorldOrder();
    EXPECT_EQ(tiles.x, 5.0f);
    EXPECT_EQ(tiles.y, 9.0f);
    // Both orders are compared with the tile point's own conversions, so the object and FTilePt
    // can't drift apart unnoticed.
    EXPECT_EQ(world.x, at.ToWorldSpace3().x);
    EXPECT_EQ(world.y, at.ToWorldSpace3().y);
    EXPECT_EQ(tiles.x, at.ToWorldSpace3Inverted().x);
    EXPECT_EQ(tiles.y, at.ToWorldSpace3Inverted().y);
    EXPECT_EQ(world.z, 1.0f);
}

TEST(cXObject, OverrideDialogCodeOnlyWhileModal)
{
    // A code that arrives with no window up is dropped, so the 4 stays. While one is up the code
    // is stored, but 2 leaves the window standing and 0 takes it down.
    cXObject::sbModalDialogDisplayed = false;
    cXObject::overrideDialogReturnCode = 4;
    cXObject::SetOverrideDialogReturnCode(1);
    EXPECT_EQ(cXObject::overrideDialogReturnCode, 4);
    cXObject::sbModalDialogDisplayed = true;
    cXObject::SetOverrideDialogReturnCode(2);
    EXPECT_EQ(cXObject::overrideDialogReturnCode, 2);
    EXPECT_TRUE(cXObject::sbModalDialogDisplayed);
    cXObject::SetOverrideDialogReturnCode(0);
    EXPECT_FALSE(cXObject::sbModalDialogDisplayed);
    // The code is static and outlives the test, so the 0 just delivered is overwritten.
    cXObject::overrideDialogReturnCode = 4;
}

// A window goes up, the interface answers later, the node's next run takes
// the answer once; a second answer after the window is down is ignored.
TEST(cXObject, ModalAnswerIsTakenOnceOnTheNextRun)
{
    cXObject::sbModalDialogDisplayed = false;
    cXObject::overrideDialogReturnCode = cXObject::kNoDialogAnswer;
    // Waiting stops the tree's run, marks the window as up and leaves no answer pending.
    EXPECT_EQ(cXObject::WaitForModalAnswer(), TreeTav::kPrimStop);
    EXPECT_TRUE(cXObject::sbModalDialogDisplayed);
    EXPECT_FALSE(cXObject::IsDialogAnswerPending());
    cXObject::SetOverrideDialogReturnCode(1);
    EXPECT_FALSE(cXObject::sbModalDialogDisplayed);
    ASSERT_TRUE(cXObject::IsDialogAnswerPending());
    EXPECT_EQ(cXObject::TakeDialogAnswer(), 1);
    EXPECT_FALSE(cXObject::IsDialogAnswerPending());
    // The window went down with the first answer, so this one finds no window and is not stored.
    cXObject::SetOverrideDialogReturnCode(0);
    EXPECT_FALSE(cXObject::IsDialogAnswerPending());
    // -1 is 0xFFFF as delivered, not an answer that takes the window down.
    cXObject::WaitForModalAnswer();
    cXObject::SetOverrideDialogReturnCode(-1);
    EXPECT_TRUE(cXObject::sbModalDialogDisplayed);
    EXPECT_EQ(cXObject::TakeDialogAnswer(), -1);
    // The -1 left the window marked as up, and that mark would carry over into later tests.
    cXObject::sbModalDialogDisplayed = false;
}

TEST(cXObject, DataFieldsFlags)
{
    Local object(nullptr);
    object.GetVariables().Initialize(&object);
    // SetData replaces the whole flag field. Zero extent alone lets people through, adding the
    // blocking flag takes that back, and the may-pass flag is enough without zero extent.
    object.SetData(kFieldFlags, cXObject::kFlagZeroExtent);
    EXPECT_TRUE(object.CanIntersectPeople());
    object.SetData(kFieldFlags, cXObject::kFlagZeroExtent | cXObject::kFlagBlocksPeople);
    EXPECT_FALSE(object.CanIntersectPeople());
    object.SetData(kFieldFlags, cXObject::kFlagPeopleMayPass);
    EXPECT_TRUE(object.CanIntersectPeople());
    object.SetWasPlacedByPlayer(true);
    // Marking the object as placed by the player adds its bit and keeps the one already set.
    EXPECT_EQ(object.GetFlags(), cXObject::kFlagPeopleMayPass | cXObject::kFlagPlacedByPlayer);
    object.SetCanBurn(true);
    EXPECT_TRUE(object.CanBurn());
}

} // namespace

namespace
{

// The count comes from string set 256 of the shared file, one attribute for each string: three
// strings give 3. A file without the set, or no file at all, gives 0, and then writes are dropped
// and reads give 0.
TEST(cXObject, SemiGlobalAttributesNamedByTheSharedFile)
{
    objtest::ObjectDb db(R"({"objects": [
        {"name": "shared", "stringSets": [{"id": 256, "strings": ["a", "b", "c"]}]},
        {"name": "bare"}]})");
    const struct
    {
        unsigned int ns;
        int count;
    } cases[] = {{objtest::ObjectDb::Id("shared"), 3}, {objtest::ObjectDb::Id("bare"), 0}, {kNoObjectFile, 0}};
    for (const auto& c : cases)
    {
        ObjSelector selector;
        selector.mSemiGlobalNamespace = c.ns;
        Local object(&selector);
        EXPECT_EQ(object.CountSemiAttributes(), c.count) << c.ns;
        object.SetSemiAttr(2, 5);
        EXPECT_EQ(object.GetSemiAttr(2), c.count > 2 ? 5 : 0);
    }
}

// Inventories come from the town.
class Town : public ObjectTownServices
{
public:
    InventoryItems* CreateInventory(cXObject*) override
    {
        ++made;
        // The address of the counter serves as a unique token. It is only compared, never used as
        // a real inventory.
        return reinterpret_cast<InventoryItems*>(&made);
    }
    void DestroyInventory(InventoryItems* inventory) override
    {
        EXPECT_EQ(inventory, reinterpret_cast<InventoryItems*>(&made));
        ++destroyed;
    }
    int made = 0;
    int destroyed = 0;
};

TEST(cXObject, InventoryLivesWithTheObject)
{
    Town town;
    SetObjectTownServices(&town);
    {
        Local object(nullptr);
        EXPECT_NE(object.GetInventory(), nullptr);
        EXPECT_EQ(town.made, 1);
    }
    EXPECT_EQ(town.destroyed, 1);
    SetObjectTownServices(nullptr);
    // With no town installed the object still works but has no inventory, and its destruction has
    // nothing to return.
    Local without(nullptr);
    EXPECT_EQ(without.GetInventory(), nullptr);
}

} // namespace
