// Where object models stand: paintings at the wall, stories and rooms,
// objects in slots of objects in slots, hedges closing up, a pivoted sofa,
// and a counter with a sink.
#include "tests/presentation/objects/ObjectModelFixture.h"

#include "simulation/base/tree/IsoHelpers.h"

#include <gtest/gtest.h>

#include <utility>

namespace
{

using namespace objmodeltest;

class ObjectModelPlacement : public Fixture
{
protected:
    // The instance's translation.
    static EVec3 At(ITavsObjectModel& model)
    {
        EMat4 orient;
        model.GetOrient(orient);
        return orient.GetRow(3);
    }
};

#define EXPECT_VEC3_NEAR(actual, ex, ey, ez, what)                                                                     \
    do                                                                                                                 \
    {                                                                                                                  \
        const EVec3 a_ = (actual);                                                                                     \
        EXPECT_NEAR(a_.x, (ex), 1e-4f) << what;                                                                        \
        EXPECT_NEAR(a_.y, (ey), 1e-4f) << what;                                                                        \
        EXPECT_NEAR(a_.z, (ez), 1e-4f) << what;                                                                        \
    } while (0)

// The matrices swap x and y at the end: a tile (x, y) lands at world
// (y, x), and the model's pivot on that tile's centre, half a tile in from
// its corner on both axes, where a person standing on the tile stands.
constexpr float kIn = ITavsObjectModel::kTileCentre;

TEST_F(ObjectModelPlacement, APaintingSitsAtTheWallItFaces)
{
    struct Case
    {
        int direction;
        float tileX;
        float tileY;
    } const cases[] = {
        {0, 5.0f, 5.45f}, {2, 4.55f, 5.0f}, {4, 5.0f, 4.55f}, {6, 5.45f, 5.0f}, {1, 5.0f, 5.0f}, {3, 5.0f, 5.0f},
    };
    for (const Case& c : cases)
    {
        cXObject* painting = Add(kPainting);
        Stand(painting, 5, 5, c.direction);
        Scripted<ITavsWallObjectModel> model;
        model.SetXOb(painting);
        model.SetObjOrient();
        EXPECT_VEC3_NEAR(At(model), c.tileY + kIn, c.tileX + kIn, 0.0f, "direction " << c.direction);
    }
}

// A bed and its sleeper, a chair and its sitter share the tile's centre: a
// person's place in the world is its fine position in sixteenths over 16,
// axes swapped, and the tile's centre is its fine position 16 x + 8. A
// model placed at the tile's corner stood half a tile off its user on both
// axes, whichever way it faced.
TEST_F(ObjectModelPlacement, AModelStandsOnTheCentreOfItsTileWhereItsUserStands)
{
    for (const int direction : {0, 2, 4, 6})
        for (const auto& [x, y] : {std::pair{3, 4}, std::pair{2, 7}})
        {
            cXObject* object = Add(kPlain);
            Stand(object, x, y, direction);
            Model model;
            model.SetXOb(object);
            model.SetObjOrient();
            const FTilePt centre = CTilePt(x, y, 1).ToFTilePt();
            const EVec3 at = At(model);
            EXPECT_NEAR(at.x, centre.y / 16.0f, 1e-4f) << x << " " << y << " direction " << direction;
            EXPECT_NEAR(at.y, centre.x / 16.0f, 1e-4f) << x << " " << y << " direction " << direction;
        }
}

TEST_F(ObjectModelPlacement, AnObjectStandsOnItsStoryOrALittleHigherInARoom)
{
    struct Case
    {
        const char* what;
        int x;
        int level;
        float elevation;
        float z;
    } const cases[] = {
        {"outdoors", 3, 1, 0.0f, 0.0f}, {"raised outdoors", 3, 1, 8.0f, 0.5f},   {"in a room", 9, 1, 0.0f, 0.05f},
        {"story 2", 3, 2, 0.0f, 3.0f},  {"story 2 in a room", 9, 2, 8.0f, 3.0f},
    };
    for (const Case& c : cases)
    {
        cXObject* object = Add(kPlain);
        Stand(object, c.x, 4);
        object->SetElevation(c.elevation);
        object->SetData(kFieldLevel, static_cast<short>(c.level));
        Model model;
        model.SetXOb(object);
        model.SetObjOrient();
        EXPECT_VEC3_NEAR(At(model), 4.0f + kIn, static_cast<float>(c.x) + kIn, c.z, c.what);
    }
}

TEST_F(ObjectModelPlacement, AnObjectInASlotOfAnObjectInASlotAddsBothOffsetsAndHeights)
{
    cXObject* table = Add(kTable);
    cXObject* plate = Add(kPlate);
    cXObject* cup = Add(kCup);
    Stand(table, 3, 3);
    Hold(table, plate);
    Hold(plate, cup);
    ASSERT_EQ(cup->GetContainer(), plate);
    ASSERT_EQ(plate->GetContainer(), table);
    Model model;
    model.SetXOb(cup);
    model.SetObjOrient();
    // Plate slot (0, 8) at 0.5, table slot (4, 2) at 1.0, in sixteenths,
    // each slot's x going to the world's y.
    EXPECT_VEC3_NEAR(At(model), 3.0f + kIn + 8 * 0.0625f + 2 * 0.0625f, 3.0f + kIn + 4 * 0.0625f, AltToWorld(1.5f),
                     "cup");
    // The plate alone: only the table's slot.
    Model plateModel;
    plateModel.SetXOb(plate);
    plateModel.SetObjOrient();
    EXPECT_VEC3_NEAR(At(plateModel), 3.0f + kIn + 2 * 0.0625f, 3.0f + kIn + 4 * 0.0625f, AltToWorld(1.0f), "plate");
}

TEST_F(ObjectModelPlacement, HedgesStretchTowardTheirNeighbours)
{
    cXObject* corner = Add(kHedge);
    cXObject* east = Add(kHedge);
    cXObject* north = Add(kHedge);
    cXObject* alone = Add(kHedge);
    Stand(corner, 3, 3);
    Stand(east, 4, 3);
    Stand(north, 3, 4);
    Stand(alone, 10, 10, 3);
    struct Case
    {
        const char* what;
        cXObject* hedge;
        float sx;
        float sy;
    } const cases[] = {
        {"neighbours on both axes", corner, 1.32f, 1.32f},
        {"a neighbour along x", east, 1.0f, 1.32f},
        {"a neighbour along y", north, 1.32f, 1.0f},
        {"alone", alone, 1.0f, 1.0f},
    };
    for (const Case& c : cases)
    {
        Scripted<IShrubObject> model;
        model.SetXOb(c.hedge);
        model.SetObjOrient();
        EXPECT_VEC3_NEAR(model.GetScale(), c.sx, c.sy, 1.0f, c.what);
    }
    EXPECT_TRUE(IsShrubId(corner));
    EXPECT_FALSE(IsShrubId(Add(kPlain)));
}

TEST_F(ObjectModelPlacement, APivotedSofaCentresOnThePivotAndItsOffsets)
{
    registry.MakeNewOutOfWorldObject(catalog.Guid(kSofaMaster), nullptr);
    cXObject* left = nullptr;
    cXObject* right = nullptr;
    for (cXObject* at = registry.GetFirstXObject(); at; at = at->GetNextObject())
    {
        if (at->GetGUID() == kSofaLeft)
            left = at;
        if (at->GetGUID() == kSofaRight)
            right = at;
    }
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    Stand(left, 5, 5);
    Stand(right, 6, 5);
    Scripted<ITavsMultiTileObjectModel> model;
    model.SetXOb(left);
    model.SetObjOrient();
    // Pivot (6, 5) plus (8, -16) thirty-seconds.
    EXPECT_VEC3_NEAR(At(model), 5.0f + kIn - 0.5f, 6.0f + kIn + 0.25f, 0.0f, "facing 0");

    left->SetData(kFieldDirection, 2);
    model.SetObjOrient();
    // The offsets turn with the sofa: a quarter turn takes (0.25, -0.5) to
    // (0.5, 0.25).
    EXPECT_VEC3_NEAR(At(model), 5.0f + kIn + 0.25f, 6.0f + kIn + 0.5f, 0.0f, "facing 2");
}

TEST_F(ObjectModelPlacement, ACounterWithASinkShowsTheSinkModelAndAFrozenSinkPiece)
{
    services.counters = {{Id("other"), Id("x"), Id("y"), 0},
                         {Id("counter"), Id("sinkpiece"), Id("counterwithsink"), 0}};
    cXObject* counter = Add(kCounter);
    Stand(counter, 7, 7);
    Scripted<ITavsCounterTopObject> model;
    model.SetXOb(counter);
    model.SetObjOrient();
    EXPECT_TRUE(model.GetSubObjects().empty());
    EXPECT_EQ(model.GetModelId(), Id("counter"));

    cXObject* sink = Add(kSink);
    Stand(sink, 7, 7);
    EXPECT_TRUE(ITavsCounterTopObject::IsSinkId(sink));
    EXPECT_FALSE(ITavsCounterTopObject::IsSinkId(counter));
    model.SetObjOrient();
    EXPECT_EQ(model.GetModelId(), Id("counterwithsink"));
    ASSERT_EQ(model.GetSubObjects().size(), 1u);
    auto* piece = dynamic_cast<ITavsObjectModel*>(model.GetSubObjects()[0]);
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(piece->GetXOb(), sink);
    EXPECT_EQ(piece->GetModelId(), Id("sinkpiece"));
    EXPECT_NE(piece->GetModelFlags() & ITavsObjectModel::kFrozen, 0u);

    // The sink leaves; re-placing drops the piece and the hole.
    Stand(sink, 9, 9);
    model.SetObjOrient();
    EXPECT_TRUE(model.GetSubObjects().empty());
    EXPECT_EQ(model.GetModelId(), Id("counter"));
}

} // namespace
