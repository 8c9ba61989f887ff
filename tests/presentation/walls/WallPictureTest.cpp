// The demo disc's wall and fence models drawn headless: a run of walls,
// two up and two cut down, with its ends capped, a door opening in it, and
// a white picket fence beside it; the picture matches its golden.
#include "platform/gx/GX.h"
#include "platform/gx/GXBackend.h"
#include "platform/gx/gl/GXGLBackend.h"
#include "platform/vi/VI.h"
#include "presentation/walls/EIFenceWall.h"
#include "presentation/walls/EIWallPart.h"
#include "render/ENgcGraphics.h"
#include "render/console/exec/ENgcRenderSwitches.h"
#include "render/console/exec/ENgcRenderer.h"
#include "render/context/ERC.h"
#include "render/model/ESubModelDraw.h"
#include "render/window/E3DWindow.h"
#include "tests/presentation/walls/WallFixture.h"
#include "tests/support/PictureMatch.h"
#include "tests/support/ResourceDisc.h"

#include "engine/formats/graphics/ERTexture.h"
#include "engine/resource/EResourceTypes.h"
#include "level/instances/ELightQueries.h"
#include "level/resource/ERLevel.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>
#include <unistd.h>

using namespace walltest;

namespace
{

constexpr std::uint32_t kWidth = 320;
constexpr std::uint32_t kHeight = 240;

// A soft daylight in every room.
class DayLights : public ELightQueries
{
public:
    DayLights()
    {
        room.hasAmbient = true;
        room.ambient = EVec3(0.45f, 0.45f, 0.45f);
        room.numDirLights = 1;
        room.dirLights[0].colour = EVec3(0.6f, 0.58f, 0.52f);
        room.dirLights[0].direction = EVec3(0.5f, 0.3f, -0.8f);
    }
    const ELightRoomData* GetRoomData(int) override { return &room; }
    int GetLightsAtLocation(const EVec3&, int, int*, int) override { return 0; }
    void GetLightWeightsAtLocation(const EVec3&, int, ELightWeight (&)[kMaxWeights]) override {}
    bool GetLightSlot(int, ELightSlot&) override { return false; }
    void GetPointLightsAtLocation(const EVec3&, float, int, ELights&) override {}
    ELightRoomData room;
};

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

class WallPicture : public ResourceDisc
{
protected:
    void SetUp() override
    {
        if (picture::Skipped())
            GTEST_SKIP() << "TAVS_NO_GL=1";
        setenv("LP_NUM_THREADS", "2", 0);
        ResourceDisc::SetUp();
        StartOnContent(std::string(TAVS_SOURCE_DIR) + "/content");
        Start(_textureman, "textures");
        Start(_shaderman, "shaders");
        Start(_modelman, "models");
        std::string error;
        mBackend = GXGLBackend::Create(kWidth, kHeight, error);
        ASSERT_NE(mBackend, nullptr) << error << " (TAVS_NO_GL=1 skips picture tests)";
        GXHostReset();
        GXHostSetBackend(mBackend.get());
        ENgcRenderStateCache::ResetStacks();
        mRenderer = std::make_unique<ENgcRenderer>();
        mDevice = std::make_unique<ENgcGraphics>(mRenderer.get());
        mDevice->SetScreenSize(kWidth, kHeight);
        mDevice->InitLightTextures();
        EShader::DirtyShader();
        InitWallPresentation();
        SetWallServices(&mServices);
    }
    void TearDown() override
    {
        mParts.clear();
        SetWallServices(nullptr);
        ERLevel::SetWallpaperIdFn(nullptr);
        _UseHardwareLight = 1;
        if (mRenderer)
            if (auto* ramp = static_cast<ERTexture*>(mRenderer->GetLightMapTexture()))
                _textureman.DelRef(ramp, kDelRefDefault);
        mRenderer.reset();
        ResourceDisc::TearDown();
        mDevice.reset();
        GXHostReset();
        mBackend.reset();
        ENgcRenderStateCache::ResetStacks();
        SetSubModelRenderer(nullptr);
    }

    PictureServices mServices;
    std::vector<std::unique_ptr<EIWallPart>> mParts;
    std::unique_ptr<GXGLBackend> mBackend;
    std::unique_ptr<ENgcRenderer> mRenderer;
    std::unique_ptr<ENgcGraphics> mDevice;
};

TEST_F(WallPicture, ARunOfWallsUpAndDownACappedEndADoorAndAFenceMatchTheirGolden)
{
    _UseHardwareLight = 1;
    ENgcRenderStateCache& cache = mRenderer->GetRenderStateCache();
    cache.InitToDefaults(kWidth, kHeight);
    mRenderer->InitGXVertexFormats();
    cache.Invalidate();
    GXSetNumChans(1);
    GXSetCopyClear(GXColor{90, 110, 140, 255}, 0xFFFFFF);
    GXSetDispCopySrc(0, 0, kWidth, kHeight);
    GXSetDispCopyDst(kWidth, kHeight);
    std::vector<std::uint16_t> xfb(VIPadFrameBufferWidth(kWidth) * kHeight, VI_XFB_BLACK);
    GXCopyDisp(xfb.data(), true);

    // A run of four walls along the line y = 3 from x = 1 to 5, the door in
    // its second tile.
    auto lot = MakeLot("lot 8 8\nwall 1 1 3 5 3\nwall 1 2 3 3 3 3\n");
    ASSERT_TRUE(lot);
    DayLights lights;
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
    camera.SetProjection(50.0f, static_cast<float>(kWidth) / kHeight, 0.5f, 100.0f);
    camera.SetLookAt(EVec3(-0.5f, 0.0f, 2.6f), EVec3(3.0f, 4.0f, 0.6f), EVec3(0.0f, 0.0f, 1.0f));
    camera.SetViewport(TRect<float>{0.0f, 0.0f, 1.0f, 1.0f});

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

    ERC* rc = mDevice->Open(RC_IMMEDIATE);
    ASSERT_NE(rc, nullptr);
    camera.Select(rc);
    rc->ZTest(true, 2, 0, 0);
    rc->EnableGeometryModes(ENgcRenderer::kGeomLighting);
    data.Setup(rc, &camera, EVec3(0.5f, 0.3f, -0.8f));
    for (auto& part : mParts)
        if (part->VisibilityTest(camera) != 1)
            part->Draw(data);
    if (fence.VisibilityTest(camera) != 1)
        fence.Draw(data);
    if (EDL* list = mDevice->Close(rc))
        mDevice->Execute(list, true);

    GXCopyDisp(xfb.data(), true);
    GXDrawDone();
    std::filesystem::path png =
        std::filesystem::temp_directory_path() / ("tavs-walls-" + std::to_string(getpid()) + ".png");
    ASSERT_TRUE(VIHostWriteFramePNG(xfb.data(), kWidth, kHeight, png.c_str()));
    picture::Image image;
    std::string error;
    ASSERT_TRUE(picture::ReadPng(png.string(), image, error)) << error;
    std::filesystem::remove(png);
    std::string report;
    EXPECT_TRUE(picture::MatchesGolden(image, std::string(TAVS_GOLDEN_DIR) + "/walls.png", report)) << report;
}

} // namespace
