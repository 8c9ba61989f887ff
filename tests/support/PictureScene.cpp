/*
 * Brings up the engine, a GL backend and the console renderer for one test, and takes them down
 * again in an order that lets references go while their managers still run. A test begins a frame,
 * opens a context through a camera, draws, executes the recorded list and then compares the frame
 * with a golden. The frame buffer is shared by every copy, so it holds the latest copied frame.
 * The island fixture adds a loaded level on top, and the daylight class answers light queries with
 * fixed values.
 */
#include "tests/support/PictureScene.h"

#include "engine/formats/graphics/ERTexture.h"
#include "level/resource/ERLevel.h"
#include "platform/gx/GXBackend.h"
#include "platform/gx/gl/GXGLBackend.h"
#include "platform/vi/VI.h"
#include "render/console/exec/ENgcRenderSwitches.h"
#include "render/context/ERC.h"
#include "render/model/ESubModelDraw.h"
#include "tests/support/PictureMatch.h"

#include <cstdlib>
#include <filesystem>
#include <unistd.h>
#include <utility>

PictureScene::PictureScene(std::uint32_t width, std::uint32_t height, std::string contentFolder,
                           std::string goldenFolder)
    : mWidth(width), mHeight(height), mContentFolder(std::move(contentFolder)), mGoldenFolder(std::move(goldenFolder))
{
}

PictureScene::~PictureScene() = default;

void PictureScene::SetUp()
{
    // The skip returns from this function only, so a derived SetUp still goes on and has to check
    // for it.
    if (picture::Skipped())
        GTEST_SKIP() << "TAVS_NO_GL=1";
    // The rasteriser's threads, unless the test run chose how many.
    setenv("LP_NUM_THREADS", "2", 0);
    ResourceDisc::SetUp();
    StartOnContent(mContentFolder);
    Start(_textureman, "textures");
    Start(_shaderman, "shaders");
    Start(_modelman, "models");
    std::string error;
    mBackend = GXGLBackend::Create(mWidth, mHeight, error);
    ASSERT_NE(mBackend, nullptr) << error << " (TAVS_NO_GL=1 skips picture tests)";
    GXHostReset();
    // The GX layer gets a plain pointer; mBackend keeps the ownership until TearDown.
    GXHostSetBackend(mBackend.get());
    ENgcRenderStateCache::ResetStacks();
    mRenderer = std::make_unique<ENgcRenderer>();
    mDevice = std::make_unique<ENgcGraphics>(mRenderer.get());
    mDevice->SetScreenSize(static_cast<int>(mWidth), static_cast<int>(mHeight));
    mDevice->InitLightTextures();
    EShader::DirtyShader();
    // One 16-bit word a pixel, with rows as long as the padded width, which can be more than
    // mWidth.
    mXfb.assign(VIPadFrameBufferWidth(mWidth) * mHeight, VI_XFB_BLACK);
}

// GoogleTest calls this even after a skipped or failed SetUp, so the level and the renderer may
// still be null here.
void PictureScene::TearDown()
{
    _UseHardwareLight = 1;
    // The level and the light map texture are released before ResourceDisc::TearDown, which shuts
    // their managers down.
    if (mLevel)
        _levelman.DelRef(mLevel, kDelRefDefault);
    mLevel = nullptr;
    if (mRenderer)
        if (auto* ramp = static_cast<ERTexture*>(mRenderer->GetLightMapTexture()))
            _textureman.DelRef(ramp, kDelRefDefault);
    mRenderer.reset();
    ResourceDisc::TearDown();
    mDevice.reset();
    // The GX layer is reset while the backend it was given still exists.
    GXHostReset();
    mBackend.reset();
    ENgcRenderStateCache::ResetStacks();
    SetSubModelRenderer(nullptr);
}

void PictureScene::BeginFrame(GXColor clear)
{
    _UseHardwareLight = 1;
    ENgcRenderStateCache& cache = mRenderer->GetRenderStateCache();
    cache.InitToDefaults(static_cast<unsigned short>(mWidth), static_cast<unsigned short>(mHeight));
    mRenderer->InitGXVertexFormats();
    cache.Invalidate();
    GXSetNumChans(1);
    // The two swap tables the video's start-up sets: the textures whose
    // 32-bit palette is split over two maps take red and green from the
    // first and blue and alpha from the second through them.
    GXSetTevSwapModeTable(static_cast<GXTevSwapSel>(1), GX_CH_RED, GX_CH_ALPHA, GX_CH_ALPHA, GX_CH_ALPHA);
    GXSetTevSwapModeTable(static_cast<GXTevSwapSel>(2), GX_CH_BLUE, GX_CH_BLUE, GX_CH_BLUE, GX_CH_ALPHA);
    // The depth value is the largest that 24 bits hold, the far end, so anything drawn in range
    // passes in front of it. The clear itself happens as part of a copy: colour, source and
    // destination are set first, and the copy below then wipes whatever the last frame left.
    GXSetCopyClear(clear, 0xFFFFFF);
    GXSetDispCopySrc(0, 0, static_cast<std::uint16_t>(mWidth), static_cast<std::uint16_t>(mHeight));
    GXSetDispCopyDst(static_cast<std::uint16_t>(mWidth), static_cast<std::uint16_t>(mHeight));
    CopyAndClear();
}

void PictureScene::CopyAndClear()
{
    GXCopyDisp(mXfb.data(), true);
}

void PictureScene::Aim(E3DWindow& camera, const EVec3& eye, const EVec3& at, float nearDistance, float farDistance,
                       float degrees) const
{
    camera.SetProjection(degrees, static_cast<float>(mWidth) / static_cast<float>(mHeight), nearDistance, farDistance);
    camera.SetLookAt(eye, at, EVec3(0.0f, 0.0f, 1.0f));
    camera.SetViewport(TRect<float>{0.0f, 0.0f, 1.0f, 1.0f});
}

// Pass the context on to Execute, which closes it; until then its drawing is only recorded.
ERC* PictureScene::Open(E3DWindow& camera)
{
    ERC* rc = mDevice->Open(RC_IMMEDIATE);
    if (!rc)
        return nullptr;
    camera.Select(rc);
    rc->ZTest(true, 2, 0, 0);
    rc->EnableGeometryModes(ENgcRenderer::kGeomLighting);
    return rc;
}

void PictureScene::Execute(ERC* rc)
{
    // Close turns the context into a display list; when it gives none, nothing is run.
    if (EDL* list = mDevice->Close(rc))
        mDevice->Execute(list, true);
}

ERLevel* PictureScene::LoadLevel(const char* name)
{
    // Start also notes the manager for shutdown at the end of the test. Call this once a test,
    // since mLevel holds a single reference for TearDown to release.
    Start(_levelman, "levels");
    mLevel = static_cast<ERLevel*>(_levelman.AddRef(name));
    return mLevel;
}

picture::Image PictureScene::ExpectGolden(const std::string& name)
{
    // This copy clears the frame as well, so drawing after it starts on an empty one. The picture
    // is taken from mXfb, once GXDrawDone has waited for the drawing to finish.
    GXCopyDisp(mXfb.data(), true);
    GXDrawDone();
    // The process id keeps test programs that run at the same time from sharing a file.
    std::filesystem::path png =
        std::filesystem::temp_directory_path() / ("tavs-picture-" + std::to_string(getpid()) + "-" + name);
    picture::Image image;
    if (!VIHostWriteFramePNG(mXfb.data(), mWidth, mHeight, png.c_str()))
    {
        ADD_FAILURE() << name << ": the frame was not written";
        return image;
    }
    std::string error;
    const bool read = picture::ReadPng(png.string(), image, error);
    // Removed before the result is looked at, so a failed read leaves no file behind either.
    std::filesystem::remove(png);
    if (!read)
    {
        ADD_FAILURE() << name << ": " << error;
        return {};
    }
    std::string report;
    EXPECT_TRUE(picture::MatchesGolden(image, mGoldenFolder + "/" + name, report)) << name << ": " << report;
    return image;
}

IslandScene::IslandScene(std::uint32_t width, std::uint32_t height, std::string contentFolder, std::string goldenFolder,
                         bool shadows)
    : PictureScene(width, height, std::move(contentFolder), std::move(goldenFolder)), mShadows(shadows)
{
}

void IslandScene::SetUp()
{
    PictureScene::SetUp();
    // After a skip or a failed assertion in the base, mDevice may be null, so nothing below may
    // run.
    if (IsSkipped() || HasFatalFailure())
        return;
    if (mShadows)
        mDevice->InitShadowSurface();
    // This mLevel is the fixture's own copy of the pointer. The base class keeps another and
    // releases the reference, so it must not be released here too.
    mLevel = LoadLevel("Global");
    ASSERT_NE(mLevel, nullptr);
}

// Every room number gets the same data. With z up, the sun's direction of -0.8 in z points
// downwards, and the outer lights are filled only when GetOuterLotLights will hand them out.
RoomDaylight::RoomDaylight(const EVec3& ambient, bool outdoors) : mOutdoors(outdoors)
{
    room.hasAmbient = true;
    room.ambient = ambient;
    room.numDirLights = 1;
    room.dirLights[0].colour = EVec3(0.6f, 0.58f, 0.52f);
    room.dirLights[0].direction = EVec3(0.5f, 0.3f, -0.8f);
    if (outdoors)
    {
        outer.ambient.colour = room.ambient;
        outer.dirLights[0] = room.dirLights[0];
        outer.numDirLights = 1;
    }
}
