// The demo cottage's full shell from above, looked into from a room of its
// ground story: the upper story and the outer walls cut away, the inside
// walls drawn as their pieces with their base strips and the picture rail
// that follows them, one wall run repapered, the rooms' floors, and one
// room's ceiling faded in over it; the frame matches its golden. The pieces
// and the floors are built on another thread, as the house's first build is.
#include "engine/formats/graphics/ERModel.h"
#include "level/instances/ELightQueries.h"
#include "level/lights/EILight.h"
#include "level/lights/ELightGrid.h"
#include "level/resource/ERLevel.h"
#include "presentation/floors/EFloorShdTblNode.h"
#include "presentation/floors/EIFloor.h"
#include "presentation/floors/FloorServices.h"
#include "presentation/floors/FloorSet.h"
#include "presentation/objects/IShellModel.h"
#include "presentation/objects/ShellServices.h"
#include "render/context/ERC.h"
#include "simulation/world/grid/LotsLayout.h"
#include "simulation/world/grid/TileDataSet.h"
#include "simulation/world/rooms/RoomManager.h"
#include "tests/support/PictureScene.h"
#include "tools/lot/LotText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <thread>

namespace
{

// The cottage where the demo town stands it on the demo house's lot, looked
// into from a room of its ground story.
class CutAwayServices : public ShellServices
{
public:
    LogicalLot* GetLot(const IShellModel&) override { return lot.get(); }
    ELightGrid* GetLightGrid() override { return grid; }
    ShellPlacement GetPlacement(const IShellModel&) override
    {
        ShellPlacement placement;
        // The town's tile (22, 14) of the lot, whose local (0, 0) is the
        // world's (8, 8).
        placement.tile = CTilePt(30, 22, 1);
        return placement;
    }
    ShellInteractor GetInteractor() override
    {
        ShellInteractor interactor;
        interactor.active = true;
        interactor.type = 1;
        interactor.room = 1;
        interactor.eyeRoom = 1;
        interactor.actualStory = 1;
        return interactor;
    }

    std::unique_ptr<LogicalLot> lot;
    ELightGrid* grid = nullptr;
};

// The lot's floors, built from its tiles with the demo's floor set.
class PictureFloors : public FloorServices
{
public:
    LogicalLot* GetActiveLot() override { return lot; }
    ELightGrid* GetLightGrid() override { return grid; }
    std::vector<FloorTile>* GetFloorSet() override { return &set; }

    LogicalLot* lot = nullptr;
    ELightGrid* grid = nullptr;
    std::vector<FloorTile> set = {{0, EResourceManager::CalcId("EMPTY"), 0},
                                  {1, EResourceManager::CalcId("FLOOR_GRASS"), FloorTile::kGrassType},
                                  {2, EResourceManager::CalcId("FLOOR_WOOD"), 0}};
};

// The light of a group is the context its location function is given.
void GroupSide(unsigned int context, bool, short& location, short& group)
{
    location = 0;
    group = static_cast<short>(context);
}

class ShellPicture : public PictureScene
{
protected:
    ShellPicture() : PictureScene(640, 448, std::string(TAVS_SOURCE_DIR) + "/content", TAVS_GOLDEN_DIR) {}
    void SetUp() override
    {
        PictureScene::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        std::ifstream in(std::string(TAVS_SOURCE_DIR) + "/content/towns/demo.lot");
        std::stringstream text;
        text << in.rdbuf();
        std::string error;
        std::shared_ptr<TileDataSet> tiles = lottext::Build(text.str(), error);
        ASSERT_TRUE(tiles) << error;
        // The stories' heights, as the cottage's display record sets them on
        // the lot it stands on.
        tiles->SetLevelHeights({0.0f, 3.5f});
        mServices.lot = std::make_unique<LogicalLot>(1, 0.0f, 0.0f, static_cast<float>(tiles->GetXSize()),
                                                     static_cast<float>(tiles->GetYSize()));
        mServices.lot->SetTileDataSet(tiles);
        mServices.lot->GetRoomManager()->ComputeRooms();
        // A daylight in every room: an ambient and a directional light.
        int rooms = 0;
        for (const auto& [id, room] : mServices.lot->GetRoomManager()->GetRooms())
            rooms = std::max(rooms, static_cast<int>(id) + 1);
        for (int group = 0; group < rooms; ++group)
        {
            auto ambient = std::make_unique<EIAmbLight>();
            ambient->RegisterThisSideFn(static_cast<unsigned>(group), GroupSide);
            ambient->SetColor(EVec3(0.45f, 0.45f, 0.5f));
            mLightList.AddTail(ambient.get());
            mOwnedLights.push_back(std::move(ambient));
            auto sun = std::make_unique<EIDirLight>();
            sun->RegisterThisSideFn(static_cast<unsigned>(group), GroupSide);
            sun->SetColor(EVec3(0.6f, 0.58f, 0.52f));
            sun->SetDir(EVec3(0.5f, 0.3f, -0.8f));
            sun->SetIntensity(1.0f);
            mLightList.AddTail(sun.get());
            mOwnedLights.push_back(std::move(sun));
        }
        mGrid = std::make_unique<ELightGrid>();
        mGrid->Update(mLightList, rooms);
        mServices.grid = mGrid.get();
        mFloorServices.lot = mServices.lot.get();
        mFloorServices.grid = mGrid.get();
        SetShellServices(&mServices);
        SetFloorServices(&mFloorServices);
    }
    void TearDown() override
    {
        if (mShell)
        {
            if (mShell->GetLevel())
                mShell->GetLevel()->RemoveInstance(mShell.get());
            mShell->Deallocate();
            mShell.reset();
        }
        SetShellServices(nullptr);
        for (const auto& [id, floor] : EIFloor::GetFloors())
            if (floor->GetLevel())
                floor->GetLevel()->RemoveInstance(floor);
        EIFloor::DestroyFloors();
        EFloorShdTblNode::EmptyTable();
        EIFloor::UnloadCeilingShader();
        SetFloorServices(nullptr);
        PictureScene::TearDown();
    }

    CutAwayServices mServices;
    PictureFloors mFloorServices;
    TNodeList<EILight*> mLightList;
    std::vector<std::unique_ptr<EILight>> mOwnedLights;
    std::unique_ptr<ELightGrid> mGrid;
    RoomDaylight mLights{EVec3(0.45f, 0.45f, 0.5f)};
    ERLevel mLevel;
    std::unique_ptr<IShellModel> mShell;
};

TEST_F(ShellPicture, TheGroundStoryLookedIntoFromAboveMatchesItsGolden)
{
    BeginFrame(GXColor{90, 110, 140, 255});

    ERLevel& level = mLevel;
    level.SetRoomCount(0);
    level.SetLightQueries(&mLights);
    mShell = std::make_unique<IShellModel>();
    mShell->SetModel(EResourceManager::CalcId("shell_cottage_0"), false, nullptr, nullptr);
    ASSERT_NE(mShell->GetModel(), nullptr);
    ASSERT_EQ(mShell->GetModel()->GetSubModelCount(), 5) << "a base and two stories";
    // The camera stands inside the house: its shell must not fade away
    // before it as a prop close to the camera does.
    EXPECT_FALSE(mShell->ShouldFrontPlaneFade());
    mShell->SetObjOrient();
    // The house's first build runs on the background thread: the pieces'
    // and the floors' display lists are recorded there and drawn here.
    std::thread([&] {
        mShell->FinalizeShell();
        EIFloor::CreateFloors(nullptr);
    }).join();
    ASSERT_FALSE(mShell->GetWalls().empty());
    // Each story's picture rail follows that story's pieces: the upper one
    // is not left hanging over the ground story's walls.
    std::set<int> railed;
    for (const auto& [at, shaders] : mShell->GetAttachedShaders())
        railed.insert(at.level);
    EXPECT_EQ(railed, (std::set<int>{1, 2}));
    mShell->DoLightingCalculation();
    // One wall repapered: every piece of the ground story's run along the
    // largest tile x.
    int far = -1;
    for (const auto& [at, piece] : mShell->GetWalls())
        if (at.level == 1)
            far = std::max(far, at.x);
    std::vector<WallPosition> run;
    for (const auto& [at, piece] : mShell->GetWalls())
        if (at.level == 1 && at.x == far)
            run.push_back(at);
    ASSERT_FALSE(run.empty());
    const unsigned int paper = EResourceManager::CalcId("OBJ_FABRIC");
    for (const WallPosition& at : run)
    {
        mShell->SetWallPaper(CTilePt(at.x, at.y, at.level), at.segment, paper);
        EXPECT_EQ(mShell->GetWallDLData(at)->wallpaperId, paper);
    }
    ASSERT_TRUE(level.InsertInstance(mShell.get()));
    ASSERT_FALSE(EIFloor::GetFloors().empty());

    E3DWindow camera;
    Aim(camera, EVec3(2.0f, 9.0f, 22.0f), EVec3(16.0f, 20.0f, 0.0f), 0.5f, 200.0f);

    ERC* rc = Open(camera);
    ASSERT_NE(rc, nullptr);
    ELevelDrawData& data = level.GetDrawData();
    data.Setup(rc, &camera, EVec3(0.5f, 0.3f, -0.8f));
    for (const auto& [id, floor] : EIFloor::GetFloors())
        floor->Draw(data);
    mShell->Draw(data);
    // The cut-away view's ceiling over the last room, faded in at the top of
    // its walls.
    EIFloor::LoadCeilingShader();
    EIFloor* covered = EIFloor::GetFloors().rbegin()->second;
    ASSERT_NE(EIFloor::GetFloors().rbegin()->first, 0) << "an indoor room";
    covered->SetDrawAsCeiling(true);
    covered->SetCeilingAlpha(0.35f);
    covered->Draw(data);
    // The cut-away stories' sub-models are hidden: the upper story's and the
    // outer walls of the ground story.
    for (int s = 1; s < mShell->GetModel()->GetSubModelCount(); ++s)
        EXPECT_FALSE(mShell->GetModel()->GetSubModel(s).m_visible) << s;
    Execute(rc);

    ExpectGolden("shell-cutaway.png");
}

} // namespace
