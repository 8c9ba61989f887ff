// The display instances of objects: which class a definition asks for, when
// it asks for none, what the manager's set keeps, and the tile rectangle.
#include "presentation/house/EIObjectMan.h"
#include "presentation/house/EIObjTileBoundRect.h"
#include "presentation/house/ITavInstance.h"

#include "simulation/objects/object/CTilePt.h"
#include "tests/simulation/base/objectdata/ObjectDbFixture.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{

// One object file a case, its definitions: a single-tile one (group 0) and
// a multi-tile part (group 1).
constexpr char kDatabase[] = R"({"extensions": [
    {"name": "plain", "animDefs": [{"model": "chair"}]},
    {"name": "wall", "animDefs": [{"model": "painting"}], "wallMounted": 1, "counterTop": 1},
    {"name": "counter", "animDefs": [{"model": "counter"}], "counterTop": 1, "pool": 1},
    {"name": "pool", "animDefs": [{"model": "pool"}], "pool": 1},
    {"name": "modelless", "animDefs": [{"model": 0}, {"model": "second"}], "wallMounted": 1},
    {"name": "empty"}],
  "objects": [
    {"name": "cases", "definitions": [
        {"id": 1, "guid": 100, "extension": "plain"},
        {"id": 2, "guid": 101, "group": 1, "subIndex": -1, "extension": "plain"},
        {"id": 3, "guid": 102, "extension": "wall"},
        {"id": 4, "guid": 103, "group": 1, "subIndex": -1, "extension": "wall"},
        {"id": 5, "guid": 104, "extension": "counter"},
        {"id": 6, "guid": 105, "group": 1, "subIndex": -1, "extension": "counter"},
        {"id": 7, "guid": 106, "extension": "pool"},
        {"id": 8, "guid": 107, "group": 1, "subIndex": -1, "extension": "pool"},
        {"id": 9, "guid": 108, "type": 10, "extension": "plain"},
        {"id": 10, "guid": 109, "type": 10, "group": 1, "subIndex": -1, "extension": "plain"},
        {"id": 11, "guid": 1988, "extension": "plain"},
        {"id": 12, "guid": 110},
        {"id": 13, "guid": 111, "extension": "empty"},
        {"id": 14, "guid": 112, "extension": "modelless"}]}]})";

// The cases fix an order of precedence. A missing record, an empty one, a first model id of 0 or
// the guid 1988 gives no instance. Then the wall flag wins over the counter flag, and the counter
// flag over the pool flag. The pool flag counts only for a multi-tile part, and type 10 gives a
// shell only for a single tile.
TEST(ObjectInstanceClass, FollowsTheDisplayRecordsFlagsTheTypeAndTheTiles)
{
    objtest::ObjectDb db(kDatabase);
    const ResFile* file = nullptr;
    // The file is found by name, so the test does not depend on its position in the database. The
    // pointer leads into the database, which must therefore outlive it.
    for (unsigned int i = 0; i < db.Database().GetFileCount(); ++i)
        if (std::strcmp(db.Database().GetRecord(i).GetName(), "cases") == 0)
            file = &db.Database().GetRecord(i);
    ASSERT_NE(file, nullptr);
    using M = EIObjectMan;
    struct Case
    {
        int id;
        const char* what;
        M::eInstanceClass expected;
    } const cases[] = {
        {1, "single-tile object", M::kObjectModel},
        {2, "multi-tile object", M::kMultiTileObjectModel},
        {3, "single-tile wall object, counter flag too", M::kWallObjectModel},
        {4, "multi-tile wall object", M::kWallObjectModel},
        {5, "single-tile counter with the pool flag", M::kCounterTopObject},
        {6, "multi-tile counter with the pool flag", M::kCounterTopObject},
        {7, "single-tile pool flag makes no pool", M::kObjectModel},
        {8, "multi-tile pool", M::kSwimmingPoolModel},
        {9, "single-tile shell", M::kShellModel},
        {10, "multi-tile shell takes the multi-tile model", M::kMultiTileObjectModel},
        {11, "the step-aside object", M::kNoInstance},
        {12, "no display record", M::kNoInstance},
        {13, "a display record without definitions", M::kNoInstance},
        {14, "a first model id of 0, whatever the flags", M::kNoInstance},
    };
    for (const Case& c : cases)
    {
        ObjDefinition definition;
        // Matches the resource id and not the position. If no id matches, the definition stays as
        // constructed and the assertion below stops the test.
        for (unsigned int i = 0; i < file->Definitions().size(); ++i)
            if (file->Definitions()[i].GetResID() == c.id)
                definition = file->Definitions()[i];
        ASSERT_TRUE(definition.IsValid()) << c.what;
        // The class is chosen a second time for the message, so that a failure prints its name
        // beside the case.
        EXPECT_EQ(M::ChooseInstanceClass(definition), c.expected)
            << c.what << ": " << M::GetInstanceClassName(M::ChooseInstanceClass(definition));
    }
}

// The manager's set refers to instances without owning them: a null is ignored, a second add of
// the same pointer leaves one entry, and removing never deletes.
TEST(ObjectInstanceSet, AddingWithoutALevelOnlyJoinsTheSetAndRemovingIsByValue)
{
    EIObjectMan manager(nullptr);
    // Allocated on the heap because SafeDelete disposes of it at the end of the test, not the
    // manager.
    auto* instance = new ITavInstance();
    manager.AddObject(nullptr, nullptr);
    EXPECT_TRUE(manager.GetInstances().empty());
    manager.AddObject(instance, nullptr);
    manager.AddObject(instance, nullptr);
    EXPECT_EQ(manager.GetInstances().size(), 1u);
    EXPECT_EQ(instance->GetLevel(), nullptr);
    // A display instance is owned by its object, and flagged so.
    EXPECT_NE(instance->GetFlags() & EInstance::kInstDisplayOwned, 0u);
    EXPECT_EQ(instance->GetTavInstance(), instance);
    EXPECT_EQ(instance->GetCursFlags(), 0);
    // An instance that was never added; removing it must leave the set as it is.
    ITavInstance stranger;
    manager.RemoveObject(&stranger);
    EXPECT_EQ(manager.GetInstances().size(), 1u);
    manager.RemoveObject(instance);
    EXPECT_TRUE(manager.GetInstances().empty());
    // Without objects, emptying the house only forgets the set.
    manager.AttachObject(instance);
    // Emptying the house clears the set but leaves the instance alive, which is why it can still
    // be deleted below.
    manager.RemoveObjectsFromHouse(nullptr);
    EXPECT_TRUE(manager.GetInstances().empty());
    instance->SafeDelete();
}

// A tile's coordinates name its centre, so tile (4, 9) spans 3.5 to 4.5 in x and 8.5 to 9.5 in y.
// Every value here is a multiple of one half, which a float holds exactly, so the comparisons need
// no tolerance.
TEST(ObjectTileRect, OneTileIsAUnitSquareAndABorderTileWidensIt)
{
    CTilePt tile;
    tile.SetX(4);
    tile.SetY(9);
    EIObjTileBoundRect rect(tile);
    EXPECT_EQ(rect.GetXMax() - rect.GetXMin(), 1.0f);
    EXPECT_EQ(rect.GetXMin(), 3.5f);
    EXPECT_EQ(rect.GetYMin(), 8.5f);
    EXPECT_TRUE(rect.PtInRect(tile));
    EXPECT_FALSE(rect.PtInRect(3.5f, 9.0f)); // on the border is not inside
    struct Case
    {
        int x;
        int y;
        float xMin, xMax, yMin, yMax;
    } const cases[] = {
        {4, 9, 3.5f, 4.5f, 8.5f, 9.5f},   // inside: nothing
        {5, 9, 3.5f, 5.5f, 8.5f, 9.5f},   // the neighbour widens x
        {5, 11, 3.5f, 5.5f, 8.5f, 11.5f}, // a tile further off widens y
        {2, 7, 1.5f, 5.5f, 6.5f, 11.5f},  // and the minimums
    };
    // All rows widen the same rectangle, so their order matters and each row expects the sum of
    // those before it. Tile (2, 7) lowers the minimums to 1.5 and 6.5, while the maximums 5.5 and
    // 11.5 stay from tile (5, 11).
    for (const Case& c : cases)
    {
        CTilePt add;
        add.SetX(c.x);
        add.SetY(c.y);
        rect.AddTilePt(add);
        EXPECT_EQ(rect.GetXMin(), c.xMin) << c.x << "," << c.y;
        EXPECT_EQ(rect.GetXMax(), c.xMax) << c.x << "," << c.y;
        EXPECT_EQ(rect.GetYMin(), c.yMin) << c.x << "," << c.y;
        EXPECT_EQ(rect.GetYMax(), c.yMax) << c.x << "," << c.y;
    }
    EVec2 centre;
    rect.GetCenter(centre);
    // The centre is the middle of the widened rectangle, not of the first tile: (1.5 + 5.5) / 2 =
    // 3.5 and (6.5 + 11.5) / 2 = 9.
    EXPECT_EQ(centre.x, 3.5f);
    EXPECT_EQ(centre.y, 9.0f);
    // A rectangle made without a tile has its x maximum at zero. Adding tiles to it is not tried
    // here.
    EXPECT_EQ(EIObjTileBoundRect().GetXMax(), 0.0f);
}

} // namespace
