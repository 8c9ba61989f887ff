// A small UI movie played by the UI player on the game's host and drawn
// through the renderer: a solid square, an orange square seen only through a
// triangle that masks it (a trapezoid where the two meet), the demo logo as a
// textured quad, and a solid square drawn after the picture.
#include "ui/core/host/VurAuxPCEorGL.h"

#include "engine/formats/data/ERFlash.h"
#include "render/console/state/ENgcRenderStateCache.h"
#include "render/window/E3DWindow.h"
#include "tests/support/DiscFolder.h"
#include "tests/support/MemoryFile.h"
#include "tests/support/PictureScene.h"
#include "tools/disc/graphics/FlashWriter.h"
#include "ui/core/host/VurAuxDraw.h"
#include "ui/core/host/VurAuxLayers.h"
#include "uiplayer/host/VurFuncs.h"
#include "uiplayer/host/VurInitParms.h"
#include "uiplayer/player/VurPlayer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{
constexpr const char* kScene = R"(movie version 8 stage 640 480 frame 33
shape 1
solid 0xff3366cc 40 40 240 40 240 240 240 240 40 240 40 40
shape 2
solid 0xffffffff 440 40 560 240 320 240
shape 3
solid 0xffff8800 300 100 600 100 600 300 600 300 300 300 300 100
image 4 texture 0
shape 5
textured 4 uv 0 0 1 1 120 440 120 300 360 300 360 300 360 440 120 440
shape 6
solid 0xff33cc33 420 320 600 320 600 440 600 440 420 440 420 320
frame
place 1 1
place 2 2 clipdepth 3
place 3 3
place 4 5
place 5 6
)";

// The movie's archive as the disc builder makes it, loaded once the device
// is there to take its texture.
FlashBigFile* gArchive = nullptr;

// The viewer's part of a load, at once: the archive into the slot, its
// shapes read, the player handed the movie.
bool LoadAtOnce(const char* name, VurAuxLayerInfo* layer)
{
    if (!gArchive)
        return false;
    layer->archive = gArchive;
    gArchive = nullptr;
    unsigned int imageSize = 0;
    unsigned int constantsSize = 0;
    const std::string base = name;
    const unsigned char* image = layer->archive->GetDataSection((base + ".vur").c_str(), &imageSize);
    const unsigned char* constants = layer->archive->GetDataSection((base + ".const").c_str(), &constantsSize);
    layer->image = image;
    if (!image || !VurAuxPCEorGL_LoadGeometry(name, layer))
        return false;
    VurCompleteAnimationAsyncLoad(VurFindAnimationFile(name), image, imageSize, constants, constantsSize, layer);
    return true;
}

class MoviePicture : public PictureScene
{
protected:
    MoviePicture() : PictureScene(640, 480, TAVS_CONTENT_DIR, TAVS_GOLDEN_DIR) {}
    void SetUp() override
    {
        PictureScene::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        mSaved = gVurFuncs;
        // The screen-fraction projection of the 2-D layers, as the video's
        // start-up sets it (the scene starts no video).
        C_MTXOrtho(ENgcRenderStateCache::rectOrthoMtx, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, -1.001f);
        ASSERT_TRUE(VurAuxPCEorGL_Initialize(640, 480, nullptr));
        mHostStarted = true;
        const auto parms = vurhost::VurInitParmsT::HostParms();
        ASSERT_TRUE(VurInitialize(&parms, true));
        mPlayerStarted = true;
        VurAuxPCEorGL_SetLoadStarter(LoadAtOnce);
    }
    void TearDown() override
    {
        if (mPlayerStarted)
            VurShutdown(0);
        if (mHostStarted)
        {
            VurAuxPCEorGL_SetLoadStarter(nullptr);
            VurAuxPCEorGL_Shutdown();
            gVurFuncs = mSaved;
        }
        delete gArchive;
        gArchive = nullptr;
        PictureScene::TearDown();
    }

    vurhost::VurFuncs mSaved;
    bool mHostStarted = false;
    bool mPlayerStarted = false;
};

TEST_F(MoviePicture, ASolidAMaskedAndATexturedShapeMatchTheirGolden)
{
    DiscFolder folder;
    {
        std::ofstream(folder.Disc() / "scene.vas", std::ios::binary) << kScene;
    }
    std::filesystem::copy_file(std::filesystem::path(TAVS_CONTENT_DIR) / "flashes" / "demo" / "logo.png",
                               folder.Disc() / "logo.png");
    std::vector<std::uint8_t> file;
    std::string error;
    ASSERT_TRUE(tavsdisc::CompileFlashManifest("movie scene scene.vas\ntexture 000.tgq logo.png 1 2\n", folder.Disc(),
                                               file, error))
        << error;
    auto* flash = new ERFlash;
    MemoryFile memory(file);
    ASSERT_TRUE(flash->LoadSized(memory, static_cast<unsigned int>(file.size())));
    gArchive = flash->GetFlashBigData();
    flash->SafeDelete();

    VurLoadAnimation("scene", "_level0");
    for (int i = 0; i < 3; ++i)
        VurUpdate(33, ~0u);
    ASSERT_EQ(gArchive, nullptr) << "the movie was loaded";

    BeginFrame(GXColor{16, 16, 16, 255});

    // The viewer's camera: the stage's units, y down, looking down z.
    E3DWindow camera;
    camera.SetOrthoProjection(0.0f, 640.0f, 480.0f, 0.0f, 1.0f, 1000.0f);
    camera.SetLookAt(EVec3(0.0f, 0.0f, 35.0f), EVec3(0.0f, 0.0f, 0.0f), EVec3(0.0f, 1.0f, 0.0f));
    ERC* rc = mDevice->Open(RC_IMMEDIATE);
    ASSERT_NE(rc, nullptr);
    camera.Select(rc);
    rc->StencilClear(0.0f, 0.0f, 1.0f, 1.0f, 0);
    VurAuxPCEorGL_SetRC(rc);
    VurAuxPCEorGL_ClearStencil();
    VurAuxPCEorGL_VertexMatrixId();
    rc->DisableGeometryModes(6);
    VurRender(~0u);
    EXPECT_EQ(VurAuxPCEorGL_GetDrawing()->iUseStencil, 0) << "the mask was opened and closed";
    Execute(rc);
    VurAuxPCEorGL_SetRC(nullptr);

    ExpectGolden("ui-movie-shapes.png");
}

} // namespace
