// The house shell's model on a synthetic three-story model in memory: its
// sub-model numbering and stories, where wall triangles land, which piece a
// decoration follows, and the objects the new floors move.
#include "presentation/objects/IShellModel.h"
#include "presentation/objects/ShellServices.h"
#include "presentation/walls/EIWallPart.h"
#include "presentation/walls/ERoom.h"
#include "presentation/walls/WallRemap.h"
#include "presentation/walls/WallTables.h"
#include "tests/level/instances/ModelWorld.h"
#include "tests/presentation/walls/WallFixture.h"
#include "tools/lot/LotText.h"

#include "level/draw/ELevelDrawData.h"
#include "level/lights/ELightGrid.h"
#include "level/resource/ERLevel.h"
#include "simulation/world/grid/LotsLayout.h"
#include "simulation/world/grid/TileDataSet.h"

#include <algorithm>

using namespace modelworld;

namespace
{

struct TilePositionCase
{
    unsigned int segment;
    float cx;
    float cy;
    int x;
    int y;
};

class WallTrianglePositions : public ::testing::TestWithParam<TilePositionCase>
{
};

TEST_P(WallTrianglePositions, LandOnTheTileOfTheirSegment)
{
    const TilePositionCase& c = GetParam();
    // A triangle whose vertices average to (cx, cy).
    const EVec3 a(c.cx - 0.1f, c.cy, 0.0f), b(c.cx + 0.1f, c.cy, 1.0f), d(c.cx, c.cy, 2.0f);
    int x = 99, y = 99;
    CalculateWallTrianglePosition(c.segment, a, b, d, EVec3(0.7f, 0.7f, 0.0f), x, y);
    EXPECT_EQ(x, c.x);
    EXPECT_EQ(y, c.y);
}

INSTANTIATE_TEST_SUITE_P(Segments, WallTrianglePositions,
                         ::testing::Values(
                             // -0.3 is lowered to -1.3, rounded to -1, plus 1.
                             TilePositionCase{1, -0.3f, 0.5f, 0, 0}, TilePositionCase{1, 2.2f, 1.5f, 2, 1},
                             TilePositionCase{4, 2.6f, 1.5f, 2, 1}, TilePositionCase{4, -0.3f, 0.5f, -1, 0},
                             TilePositionCase{2, 1.5f, -0.3f, 1, 0}, TilePositionCase{8, 1.5f, 1.2f, 1, 0},
                             // Diagonals: the truncated centre moved along the normal, rounded.
                             TilePositionCase{16, 1.5f, 2.5f, 2, 3},
                             // Another segment leaves x and y alone.
                             TilePositionCase{3, 1.5f, 2.5f, 99, 99}));

TEST(ShellNumbering, StoriesAndSubModels)
{
    EXPECT_EQ(TransformSubModelIdxToStory(0), 0);
    EXPECT_EQ(TransformSubModelIdxToStory(1), 1);
    EXPECT_EQ(TransformSubModelIdxToStory(2), 1);
    EXPECT_EQ(TransformSubModelIdxToStory(6), 3);
    EXPECT_EQ(TransformStoryToSubModelIdx(0), 0);
    EXPECT_EQ(TransformStoryToSubModelIdx(3), 5);
    EXPECT_TRUE(IsShellExterior(0) && IsShellExterior(3) && !IsShellExterior(4));
    EXPECT_EQ(RoundUpToInt(-1.5f), -2);
    EXPECT_EQ(RoundUpToInt(1.5f), 2);
    EXPECT_EQ(RoundUpToInt(-1.3f), -1);
}

class FakeShellServices : public ShellServices
{
public:
    ShellPlacement GetPlacement(const IShellModel&) override { return placement; }
    ShellInteractor GetInteractor() override { return interactor; }
    bool IsOnActiveLot(const IShellModel&) override { return onActive; }
    ERoom* GetActiveWallManager() override { return walls; }
    ELightGrid* GetLightGrid() override { return grid; }
    void AddLightsAtLocation(const EVec3& at, float, int room, ELights& set) override
    {
        lit.push_back({at, room});
        set.numPointLights = 1;
        set.pointLights[0].position = at;
    }
    bool IsRenderShellExtDynWalls() override { return extDynWalls; }
    LogicalLot* GetLot(const IShellModel&) override { return lot; }
    void GetLotObjects(const IShellModel&, std::vector<ShellLotObject>& out) override { out = objects; }
    bool RaycastShellDown(const EVec3& from) override
    {
        rays.push_back(from);
        return rayHits;
    }
    void TeleportPerson(cXObject* object, float x, float y) override { teleported.push_back({object, x, y}); }
    void PlaceAgain(cXObject* object) override { placed.push_back(object); }

    ShellPlacement placement;
    ShellInteractor interactor;
    ERoom* walls = nullptr;
    bool extDynWalls = false;
    bool onActive = true;
    ELightGrid* grid = nullptr;
    std::vector<std::pair<EVec3, int>> lit;
    LogicalLot* lot = nullptr;
    std::vector<ShellLotObject> objects;
    bool rayHits = false;
    std::vector<EVec3> rays;
    struct Teleport
    {
        cXObject* object;
        float x, y;
    };
    std::vector<Teleport> teleported;
    std::vector<cXObject*> placed;
};

// A wall face of one tile's width at model x, facing +x, of two triangles.
tavsdisc::ModelStrip WallFace(float x)
{
    tavsdisc::ModelStrip strip;
    strip.positions = {x, 0.1f, 0.2f, x, 0.9f, 0.2f, x, 0.1f, 2.0f, x, 0.9f, 2.0f};
    strip.normals = {127, 0, 0, 127, 0, 0, 127, 0, 0, 127, 0, 0};
    return strip;
}

// A small box around a point (model axes).
tavsdisc::ModelStrip Box(float x, float y, float z)
{
    return FloatStrip({x - 0.1f, y - 0.1f, z, x + 0.1f, y - 0.1f, z, x, y + 0.1f, z + 0.2f});
}

class ShellModel : public ModelWorld
{
protected:
    void SetUp() override
    {
        ModelWorld::SetUp();
        SetShellServices(&services);
        for (const char* name : {"SHELL_EXT", "GL_INSIDEWALL", "GL_INSIDEWALLBASE", "TRIM"})
            AddShader(name, 0);
        std::string error;
        tiles = lottext::Build("lot 6 6\nlevels 3\n", error);
        ASSERT_TRUE(tiles) << error;
        lot = std::make_unique<LogicalLot>(1, 0.0f, 0.0f, 6.0f, 6.0f);
        lot->SetTileDataSet(tiles);
        services.lot = lot.get();
        services.placement.tile = CTilePt(0, 0, 1);
    }
    void TearDown() override
    {
        shell.reset();
        SetShellServices(nullptr);
        ModelWorld::TearDown();
    }

    // Three stories; story 1's interior (sub-model 2) has two wall faces at
    // model x 1 and 3 and two trims; parts are numbered across the model,
    // so the trims draw lists 3 and 4.
    IShellModel& Make()
    {
        tavsdisc::ModelDesc desc;
        for (int s = 0; s < 7; ++s)
        {
            tavsdisc::ModelSubModel sub;
            if (s == 2)
            {
                tavsdisc::ModelPart wall;
                wall.flags = 0x208;
                wall.shaderId = Id("GL_INSIDEWALL");
                wall.strips = {WallFace(1.0f), WallFace(3.0f)};
                sub.parts.push_back(wall);
                tavsdisc::ModelPart near;
                near.flags = 0x200;
                near.shaderId = Id("TRIM");
                // Centre (1.4, 0.4), the model's axes being the tiles':
                // next to the wall on tile 1.
                near.strips = {Box(1.4f, 0.4f, 1.0f)};
                sub.parts.push_back(near);
                tavsdisc::ModelPart tie = near;
                // At (2, 0): as far from both walls.
                tie.strips = {Box(2.0f, 0.0f, 1.0f)};
                sub.parts.push_back(tie);
            }
            else
            {
                tavsdisc::ModelPart part;
                part.flags = 0x200;
                part.shaderId = Id("SHELL_EXT");
                // Other stories' parts stand on their own stories.
                part.strips = {Box(0.5f, 0.5f, 3.0f * static_cast<float>(TransformSubModelIdxToStory(s) - 1) + 0.5f)};
                sub.parts.push_back(part);
            }
            desc.subModels.push_back(sub);
        }
        tavsdisc::ComputeModelBounds(desc);
        AddModel("shell", desc);
        shell = std::make_unique<IShellModel>();
        shell->SetModel(Id("shell"), false, nullptr, nullptr);
        shell->SetObjOrient();
        return *shell;
    }

    std::vector<int> Visible() const
    {
        std::vector<int> out;
        for (int i = 0; i < shell->GetModel()->GetSubModelCount(); ++i)
            if (shell->GetModel()->GetSubModel(i).m_visible)
                out.push_back(i);
        return out;
    }

    FakeShellServices services;
    std::shared_ptr<TileDataSet> tiles;
    std::unique_ptr<LogicalLot> lot;
    std::unique_ptr<IShellModel> shell;
};

TEST_F(ShellModel, StoryLimitsShowTheSubModelsUpToTheStory)
{
    IShellModel& model = Make();
    ASSERT_EQ(model.GetModel()->GetSubModelCount(), 7);
    model.SetVisibleUpToStory(1, true);
    EXPECT_EQ(Visible(), (std::vector<int>{0, 1}));
    model.SetVisibleUpToStory(2, true);
    EXPECT_EQ(Visible(), (std::vector<int>{0, 1, 3}));
    model.SetVisibleUpToStory(2, false);
    EXPECT_EQ(Visible(), (std::vector<int>{0, 1, 2, 3}));
    model.SetVisibleUpToStory(9, false);
    EXPECT_EQ(Visible().size(), 7u);
}

// The shell is placed in tile axes and drawn in the level's, x and y
// exchanged as the floors' strips and every other object are; the way back
// to tile axes undoes the exchange.
TEST_F(ShellModel, ItIsDrawnInTheLevelsAxesAndMapsBackToTheTiles)
{
    services.placement.tile = CTilePt(2, 3, 1);
    IShellModel& model = Make();
    const EVec3 drawn = EVec3(1.0f, 0.5f, 0.25f) * model.GetDrawMatrix();
    EXPECT_FLOAT_EQ(drawn.x, 3.5f);
    EXPECT_FLOAT_EQ(drawn.y, 3.0f);
    EXPECT_FLOAT_EQ(drawn.z, 0.25f);
    EVec3 tile(1.0f, 0.5f, 0.25f);
    model.TransformToWorld(tile, false);
    EXPECT_FLOAT_EQ(tile.x, 3.0f);
    EXPECT_FLOAT_EQ(tile.y, 3.5f);
    EVec3 facing(1.0f, 0.0f, 0.0f);
    model.TransformToWorld(facing, true);
    EXPECT_FLOAT_EQ(facing.x, 1.0f);
    EXPECT_FLOAT_EQ(facing.y, 0.0f);
}

TEST_F(ShellModel, WallFacesBecomePiecesAndTrimsFollowTheNearest)
{
    IShellModel& model = Make();
    const unsigned long long bare = model.GetWallsStamp();
    model.FinalizeShell();
    // The wall fade keeps the pieces it found while the stamp holds: new
    // pieces and their going move it, and no two shells share one.
    const unsigned long long built = model.GetWallsStamp();
    EXPECT_NE(built, bare);
    EXPECT_NE(IShellModel().GetWallsStamp(), built);
    // The model's axes are the tiles': its +x faces tile-axis +x.
    const unsigned int segment = GetWallSegmentFromNormal(EVec3(1.0f, 0.0f, 0.0f));
    const WallPosition first{1, 0, 1, segment};
    const WallPosition second{3, 0, 1, segment};
    ASSERT_EQ(model.GetWalls().size(), 2u);
    ASSERT_NE(model.GetWallDLData(first), nullptr);
    ASSERT_NE(model.GetWallDLData(second), nullptr);
    EXPECT_EQ(model.GetWallDLData(first)->wallpaperId, Id("GL_INSIDEWALL"));
    // Both trims go to the first: the near one and, on the tie, the first
    // in map order.
    ASSERT_EQ(model.GetAttachedShaders().size(), 1u);
    EXPECT_EQ(model.GetAttachedShaders().begin()->first, first);
    EXPECT_EQ(model.GetAttachedShaders().begin()->second.size(), 2u);

    CallLog rc;
    ELevelDrawData data;
    data.Setup(&rc, nullptr, EVec3(0.0f, 0.0f, 1.0f));
    model.DrawUnworthyShaders(data, 2);
    EXPECT_EQ(std::count(rc.calls.begin(), rc.calls.end(), "List 3"), 1);
    EXPECT_EQ(std::count(rc.calls.begin(), rc.calls.end(), "List 4"), 1);
    // Hidden with their wall.
    model.SetWallVisible(CTilePt(1, 0, 1), segment, false);
    rc.calls.clear();
    model.DrawUnworthyShaders(data, 2);
    EXPECT_EQ(std::count(rc.calls.begin(), rc.calls.end(), "List 3"), 0);
    EXPECT_EQ(model.GetWallDLData(first)->entries[0].visible, 0);

    model.SetWallPaper(CTilePt(3, 0, 1), segment, Id("TRIM"));
    EXPECT_EQ(model.GetWallDLData(second)->wallpaperId, Id("TRIM"));
    EXPECT_EQ(model.GetWallsStamp(), built);
    model.Deallocate();
    EXPECT_TRUE(model.GetWalls().empty());
    EXPECT_TRUE(model.GetAttachedShaders().empty());
    EXPECT_NE(model.GetWallsStamp(), built);
}

// The trims' lists are in model units: they draw under the shell's own
// matrix whatever the last draw left, and while the shell is faded (its
// pieces not drawn) they wait in the order table to draw faded with it
// rather than stand solid where no wall is.
TEST_F(ShellModel, TrimsDrawAtTheShellsPlaceAndFadeWithIt)
{
    services.placement.tile = CTilePt(2, 3, 1);
    IShellModel& model = Make();
    model.FinalizeShell();
    ASSERT_EQ(model.GetAttachedShaders().size(), 1u);
    ERLevel level;
    CallLog rc;
    ELevelDrawData& data = level.GetDrawData();
    data.Setup(&rc, nullptr, EVec3(0.0f, 0.0f, 1.0f));
    const EMat4 elsewhere;
    data.ModelMatrix(&elsewhere);
    model.DrawUnworthyShaders(data, 2);
    EXPECT_EQ(data.GetLastModelMatrix(), &model.GetDrawMatrix());
    EXPECT_EQ(std::count(rc.calls.begin(), rc.calls.end(), "List 3"), 1);

    model.SetLevel(&level);
    model.SetInstAlpha(0.5f);
    rc.calls.clear();
    data.ModelMatrix(&elsewhere);
    model.DrawUnworthyShaders(data, 2);
    EXPECT_EQ(std::count(rc.calls.begin(), rc.calls.end(), "List 3"), 0);
    ASSERT_EQ(level.GetOrderTableCount(), 2);
    // The level draws an entry with its instance's alpha.
    EXPECT_EQ(level.GetOrderTableHead()->instance, &model);
    level.DrawOrderTable();
    EXPECT_EQ(std::count(rc.calls.begin(), rc.calls.end(), "List 3"), 1);
    EXPECT_EQ(std::count(rc.calls.begin(), rc.calls.end(), "List 4"), 1);
    EXPECT_EQ(data.GetLastModelMatrix(), &model.GetDrawMatrix());
    model.SetLevel(nullptr);
}

// A trim is drawn only when its piece is: a faded shell or one off the
// active lot draws no pieces, so no trims either (they would hang in the
// open air); and the interior sub-model that was cut into the pieces is
// not drawn over them.
struct TrimDrawCase
{
    float alpha;
    bool onActive;
    // The interactor's story (0: none active).
    int story;
    bool drawn;
};

class ShellTrimDraws : public ShellModel, public ::testing::WithParamInterface<TrimDrawCase>
{
};

TEST_P(ShellTrimDraws, FollowTheirPieces)
{
    const TrimDrawCase& c = GetParam();
    IShellModel& model = Make();
    model.FinalizeShell();
    ASSERT_EQ(model.GetAttachedShaders().size(), 1u);
    services.onActive = c.onActive;
    if (c.story > 0)
    {
        // In a room on that story: the pieces of that story are drawn.
        services.interactor.active = true;
        services.interactor.type = 1;
        services.interactor.room = 1;
        services.interactor.actualStory = c.story;
    }
    model.SetInstAlpha(c.alpha);
    CallLog rc;
    ELevelDrawData data;
    data.Setup(&rc, nullptr, EVec3(0.0f, 0.0f, 1.0f));
    model.Draw(data);
    EXPECT_EQ(std::count(rc.calls.begin(), rc.calls.end(), "List 3"), c.drawn ? 1 : 0);
    EXPECT_EQ(std::count(rc.calls.begin(), rc.calls.end(), "List 4"), c.drawn ? 1 : 0);
    // The interior cut into pieces is hidden: its wall part (list 2) is
    // never drawn whole over the pieces.
    EXPECT_EQ(std::count(rc.calls.begin(), rc.calls.end(), "List 2"), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, ShellTrimDraws,
                         ::testing::Values(TrimDrawCase{1.0f, true, 0, true}, TrimDrawCase{0.66f, true, 0, false},
                                           TrimDrawCase{1.0f, false, 0, false}, TrimDrawCase{1.0f, true, 1, true},
                                           TrimDrawCase{1.0f, true, 2, true}));

TEST_F(ShellModel, EachPieceIsLitByItsRoomAtItsPlace)
{
    IShellModel& model = Make();
    model.FinalizeShell();
    auto grid = std::make_unique<ELightGrid>();
    services.grid = grid.get();
    model.DoLightingCalculation();
    // Both pieces stand outdoors (room 0), on story 1.
    ASSERT_EQ(services.lit.size(), 2u);
    EXPECT_EQ(services.lit[0], std::make_pair(EVec3(1.0f, 0.0f, 1.0f), 0));
    EXPECT_EQ(services.lit[1], std::make_pair(EVec3(3.0f, 0.0f, 1.0f), 0));
    const DLData* lit = model.GetWallDLData({1, 0, 1, GetWallSegmentFromNormal(EVec3(1.0f, 0.0f, 0.0f))});
    ASSERT_NE(lit, nullptr);
    EXPECT_EQ(lit->lights.numPointLights, 1);
    // Without a grid the pieces keep what they have.
    services.grid = nullptr;
    services.lit.clear();
    model.DoLightingCalculation();
    EXPECT_TRUE(services.lit.empty());
}

TEST_F(ShellModel, AShellBeingPlacedOrPreviewedKeepsItsWholeModel)
{
    IShellModel& model = Make();
    services.interactor.active = true;
    services.interactor.type = 12;
    model.FinalizeShell();
    EXPECT_TRUE(model.GetWalls().empty());
    services.interactor.type = 0;
    services.placement.hasLowDetail = services.placement.showsLowDetail = true;
    model.FinalizeShell();
    EXPECT_TRUE(model.GetWalls().empty());
    services.placement.showsLowDetail = false;
    services.placement.tile = CTilePt(-1, 0, 1);
    model.FinalizeShell();
    EXPECT_TRUE(model.GetWalls().empty());
}

TEST_F(ShellModel, WallsOffTheLotAreSkipped)
{
    services.placement.tile = CTilePt(0, 6, 1);
    IShellModel& model = Make();
    model.FinalizeShell();
    EXPECT_TRUE(model.GetWalls().empty());
}

TEST_F(ShellModel, TheNewFloorsMoveTheLotsObjects)
{
    IShellModel& model = Make();
    auto* inside = reinterpret_cast<cXObject*>(0x10);
    auto* outside = reinterpret_cast<cXObject*>(0x20);
    auto* thing = reinterpret_cast<cXObject*>(0x30);
    auto* other = reinterpret_cast<cXObject*>(0x40);
    services.objects = {{inside, true, false, 3, EVec3(2.0f, 3.0f, 0.0f)},
                        {outside, true, false, 0, EVec3(4.0f, 5.0f, 0.0f)},
                        {thing, false, false, 0, EVec3()},
                        {other, false, true, 0, EVec3()}};
    model.UpdateLotObjectHeights();
    // Outdoors only when the ray down from 1600 meets the shell.
    ASSERT_EQ(services.teleported.size(), 1u);
    EXPECT_EQ(services.teleported[0].object, inside);
    EXPECT_EQ(services.rays, std::vector<EVec3>{EVec3(5.0f, 4.0f, 1600.0f)});
    EXPECT_EQ(services.placed, std::vector<cXObject*>{thing});
    services.rayHits = true;
    services.teleported.clear();
    model.UpdateLotObjectHeights();
    ASSERT_EQ(services.teleported.size(), 2u);
    EXPECT_EQ(services.teleported[1].object, outside);
    EXPECT_EQ(services.teleported[1].x, 4.0f);
}

// The lot's own wall under the shell's first piece loses its model unless
// the debug option keeps the lot's walls. (Its other face is found through
// the active lot's manager, which this lot is not.)
class ShellOverLotWalls : public ShellModel, public ::testing::WithParamInterface<bool>
{
};

TEST_P(ShellOverLotWalls, DropTheModelsOfTheLotsWallsUnderThePieces)
{
    const bool keep = GetParam();
    walltest::WallServicesScope scope;
    InitWallPresentation();
    for (int row : {0, 1})
        for (int v = 0; v < kWallVariants; ++v)
            AddModel(WallModelName(row, v), Parts({"GL_INSIDEWALL"}));
    // A wall between columns x 0 and 1 along y; the shell stands at (0, 1),
    // so its first piece is the wall's face on tile (1, 1).
    std::unique_ptr<LogicalLot> walled = walltest::MakeLot("lot 6 6\nlevels 3\nwall 1 1 0 1 6\n");
    ASSERT_TRUE(walled);
    scope.services.activeLot = walled.get();
    scope.services.shellExtDynWalls = true;
    ERLevel level;
    level.SetRoomCount(2);
    scope.services.level = &level;
    ERoom room(walled.get());
    room.Init();
    services.lot = walled.get();
    services.walls = &room;
    services.extDynWalls = keep;
    services.placement.tile = CTilePt(0, 1, 1);
    EIWallPart* face = room.GetWallFromTileAndSegment(static_cast<TileWallsSegment>(1), CTilePt(1, 1, 1));
    ASSERT_NE(face, nullptr);
    // The parts take their models when drawn; these get one now.
    face->SetModel(Id(WallModelName(0, 0)), true, nullptr, nullptr);
    ASSERT_NE(face->GetModel(), nullptr);
    IShellModel& model = Make();
    model.FinalizeShell();
    ASSERT_NE(model.GetWallDLData({1, 1, 1, 1}), nullptr);
    EXPECT_EQ(face->GetModel() != nullptr, keep);
    // A wall no piece stands on keeps its model.
    EIWallPart* far = room.GetWallFromTileAndSegment(static_cast<TileWallsSegment>(1), CTilePt(1, 5, 1));
    ASSERT_NE(far, nullptr);
    far->SetModel(Id(WallModelName(0, 0)), true, nullptr, nullptr);
    model.FinalizeShell();
    EXPECT_NE(far->GetModel(), nullptr);
    shell.reset();
    room.DeleteAllRuns();
}

INSTANTIATE_TEST_SUITE_P(Option, ShellOverLotWalls, ::testing::Values(false, true));

} // namespace
