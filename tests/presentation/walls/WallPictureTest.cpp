// The demo disc's wall and fence models drawn headless: a run of walls,
// two up and two cut down, with its ends capped, a door opening in it, and
// a white picket fence beside it; the picture matches its golden.
#include "presentation/walls/EIFenceWall.h"
#include "presentation/walls/EIWallPart.h"
#include "render/context/ERC.h"
#include "tests/presentation/walls/WallFixture.h"
#include "tests/support/PictureScene.h"

#include "engine/resource/EResourceTypes.h"
#include "level/instances/ELightQueries.h"
#include "level/resource/ERLevel.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

using namespace walltest;

namespace
{

// The displayed lot's position puts the tile-centred models on the tiles.
class PictureServices : public WallServices
{
public:
    ERLevel* GetDisplayedLevel() override { return level; }
    EVec2 GetDisplayedLotPosition() override { return {0.5f, 0.5f}; }
    LogicalLot* GetActiveLot() override { return lot; }
    bool IsRenderShellExtDynWalls() override { return true; }
    void GetObjectsOnTile(const CTilePt& tile, std::vector<WallTileObject>& out) override
    {
        if (tile.GetX() == 2 && tile.GetY() == 2)
            out.push_back(WallTileObject{true, 0, this});
    }
    ERLevel* level = nullptr;
    LogicalLot* lot = nullptr;
};

class WallPicture : public PictureScene
{
protected:
    WallPicture() : PictureScene(320, 240, std::string(TAVS_SOURCE_DIR) + "/content", TAVS_GOLDEN_DIR) {}
    void SetUp() override
    {
        PictureScene::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        InitWallPresentation();
        SetWallServices(&mServices);
    }
    void TearDown() override
    {
        mParts.clear();
        SetWallServices(nullptr);
        ERLevel::SetWallpaperIdFn(nullptr);
        PictureScene::TearDown();
    }

    PictureServices mServices;
    std::vector<std::unique_ptr<EIWallPart>> mParts;
};

TEST_F(WallPicture, ARunOfWallsUpAndDownACappedEndADoorAndAFenceMatchTheirGolden)
{
    BeginFrame(GXColor{90, 110, 140, 255});

    // A run of four walls along the line y = 3 from x = 1 to 5, the door in
    // its second tile.
    auto lot = MakeLot("lot 8 8\nwall 1 1 3 5 3\nwall 1 2 3 3 3 3\n");
    ASSERT_TRUE(lot);
    // A soft daylight in every room; nothing outside.
    RoomDaylight lights(EVec3(0.45f, 0.45f, 0.45f), false);
    ERLevel level;
    level.SetRoomCount(0);
    level.SetLightQueries(&lights);
    mServices.level = &level;
    mServices.lot = lot.get();
    for (int x = 1; x <= 4; ++x)
    {
        TileWalls walls = lot->GetTileDataSet()->GetWallLayer().GetWallTile(CTilePt(x, 2, 1));
        mParts.push_back(std::make_unique<EIWallPart>(walls, kWallSouth, kSideNone, CTilePt(x, 2, 1), lot.get()));
        mParts.back()->SetWallState(x <= 2 ? EIWallPart::kWallUp : EIWallPart::kWallDown);
    }
    EXPECT_TRUE(mParts[1]->IsDoor());
    TileWallsSegment fenceSegment = kWallSouth;
    CTilePt fenceTile(6, 2, 1);
    EIFenceWall fence(fenceSegment, fenceTile, 2, lot.get(), kSideNone);
    ASSERT_NE(fence.GetModel(), nullptr);

    // From the -y side of the run (world x below 3), above and to the side.
    E3DWindow camera;
    Aim(camera, EVec3(-0.5f, 0.0f, 2.6f), EVec3(3.0f, 4.0f, 0.6f), 0.5f, 100.0f);

    // The models load in the background; the first draws after each load
    // finish the parts.
    ELevelDrawData& data = level.GetDrawData();
    for (int attempt = 0; attempt < 500; ++attempt)
    {
        bool all = true;
        data.Setup(nullptr, &camera, EVec3(0.5f, 0.3f, -0.8f));
        for (auto& part : mParts)
        {
            if (!part->GetModel())
                part->Draw(data);
            all = all && part->GetModel() != nullptr;
        }
        if (all)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    for (auto& part : mParts)
        ASSERT_NE(part->GetModel(), nullptr) << "a wall model did not load";

    ERC* rc = Open(camera);
    ASSERT_NE(rc, nullptr);
    data.Setup(rc, &camera, EVec3(0.5f, 0.3f, -0.8f));
    for (auto& part : mParts)
        if (part->VisibilityTest(camera) != 1)
            part->Draw(data);
    if (fence.VisibilityTest(camera) != 1)
        fence.Draw(data);
    Execute(rc);

    ExpectGolden("walls.png");
}

} // namespace
