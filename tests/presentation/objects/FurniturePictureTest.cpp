// The demo house's furniture, each piece the display model of its object,
// placed from its tile and facing, drawn from a fixed window with the
// television highlighted (tinted, its cursor ring under it); the frame
// matches its golden.
#include "tests/presentation/objects/ObjectModelFixture.h"

#include "engine/formats/graphics/ERModel.h"
#include "engine/formats/graphics/ERTexture.h"
#include "level/instances/ELightQueries.h"
#include "level/resource/ERLevel.h"
#include "platform/gx/GX.h"
#include "platform/gx/GXBackend.h"
#include "platform/gx/gl/GXGLBackend.h"
#include "platform/vi/VI.h"
#include "render/ENgcGraphics.h"
#include "render/console/exec/ENgcRenderSwitches.h"
#include "render/console/exec/ENgcRenderer.h"
#include "render/context/ERC.h"
#include "render/model/ESubModelDraw.h"
#include "render/window/E3DWindow.h"
#include "tests/support/PictureMatch.h"
#include "tests/support/ResourceDisc.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <unistd.h>

namespace
{

using namespace objmodeltest;

constexpr std::uint32_t kWidth = 640;
constexpr std::uint32_t kHeight = 448;

// The demo's furniture records, by the models the content gives them.
constexpr const char* kPieces[] = {"OBJ_BED",       "OBJ_TABLE",  "OBJ_CHAIR",  "OBJ_TELEVISION", "OBJ_LAMP",
                                   "OBJ_BOOKSHELF", "OBJ_FRIDGE", "OBJ_SHOWER", "OBJ_COMPUTER"};

std::string Furniture()
{
    std::string extensions;
    std::string objects;
    unsigned int guid = 0x3100;
    for (const char* piece : kPieces)
    {
        extensions += std::string(extensions.empty() ? "" : ",") + R"({"name": ")" + piece +
                      R"(", "animDefs": [{"model": ")" + piece + R"("}]})";
        objects += std::string(",") + R"({"name": ")" + piece + R"(", "definitions": [{"id": 1, "guid": )" +
                   std::to_string(guid++) + R"(, "extension": ")" + piece + R"("}]})";
    }
    return R"({"props": [], "extensions": [)" + extensions + R"(], "objects": [
    {"name": "global", "definitions": [{"id": 1, "guid": 1000}]},
    {"name": "template_person", "definitions": [{"id": 128, "guid": 2144955220, "type": 2, "typeAttributeCount": 3}]},
    {"name": "qlm7_baby", "definitions": [{"id": 128, "guid": 3000, "type": 2}]})" +
           objects + "]}";
}

// A room lit from above and the side.
class RoomLights : public ELightQueries
{
public:
    RoomLights()
    {
        room.hasAmbient = true;
        room.ambient = EVec3(0.45f, 0.45f, 0.5f);
        room.numDirLights = 1;
        room.dirLights[0].colour = EVec3(0.6f, 0.58f, 0.52f);
        room.dirLights[0].direction = EVec3(0.5f, 0.3f, -0.8f);
        outer.ambient.colour = room.ambient;
        outer.dirLights[0] = room.dirLights[0];
        outer.numDirLights = 1;
    }
    const ELightRoomData* GetRoomData(int) override { return &room; }
    int GetLightsAtLocation(const EVec3&, int, int*, int) override { return 0; }
    void GetLightWeightsAtLocation(const EVec3&, int, ELightWeight (&)[kMaxWeights]) override {}
    bool GetLightSlot(int, ELightSlot&) override { return false; }
    void GetPointLightsAtLocation(const EVec3&, float, int, ELights&) override {}
    ELights* GetOuterLotLights() override { return &outer; }
    ELightRoomData room;
    ELights outer;
};

class FurniturePicture : public ResourceDisc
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
        // The models are held loaded for the test: the display models find
        // them at once.
        for (const char* name : {"TRACKING_CURSOR", "OBJ_BED", "OBJ_TABLE", "OBJ_CHAIR", "OBJ_TELEVISION", "OBJ_LAMP",
                                 "OBJ_BOOKSHELF", "OBJ_FRIDGE", "OBJ_SHOWER", "OBJ_COMPUTER"})
        {
            EResource* held = _modelman.AddRef(name);
            ASSERT_NE(held, nullptr) << name;
            mHeld.push_back(held);
        }
        mCatalog = std::make_unique<cattest::Catalog>(Furniture());
        SetObjectWorldServices(&mWorld);
        SetWorldGrid(&mGrid);
        SetObjectModelServices(&mServices);
        SetObjectModule(&mRegistry);
        mRegistry.Init();
    }
    void TearDown() override
    {
        for (auto& model : mModels)
            if (model->GetLevel())
                model->GetLevel()->RemoveInstance(model.get());
        mModels.clear();
        if (mCatalog)
        {
            mRegistry.Destroy();
            SetObjectModule(nullptr);
            SetObjectModelServices(nullptr);
            SetWorldGrid(nullptr);
            SetObjectWorldServices(nullptr);
            mCatalog.reset();
        }
        for (EResource* held : mHeld)
            _modelman.DelRef(held, kDelRefDefault);
        mHeld.clear();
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

    // The piece's object on its tile, facing `direction`, and its display
    // model placed from it in the level.
    ITavsObjectModel& Place(unsigned int guid, int x, int y, int direction, ERLevel& level)
    {
        cXObject* object = mRegistry.ConstructObject(mCatalog->Guid(guid), nullptr);
        EXPECT_NE(object, nullptr);
        EXPECT_NE(mRegistry.AddObject(object, 0), 0);
        object->Initialize();
        object->SetData(kFieldDirection, static_cast<short>(direction));
        object->SetLocation(FTilePt{x * 16 + 8, y * 16 + 8});
        PlacementSpec spec(object->GetLocation(), 1, nullptr, -1);
        object->Place(&spec);
        object->SetElevation(0.0f);
        auto& model = mModels.emplace_back(std::make_unique<ITavsObjectModel>());
        model->SetXOb(object);
        model->SetObjOrient();
        model->SetInitalObjectState();
        EXPECT_TRUE(model->HasModel()) << guid;
        EXPECT_TRUE(level.InsertInstance(model.get()));
        return *model;
    }

    World mWorld;
    Grid mGrid;
    Services mServices;
    ObjectModule mRegistry;
    std::unique_ptr<cattest::Catalog> mCatalog;
    std::vector<EResource*> mHeld;
    std::vector<std::unique_ptr<ITavsObjectModel>> mModels;
    std::unique_ptr<GXGLBackend> mBackend;
    std::unique_ptr<ENgcRenderer> mRenderer;
    std::unique_ptr<ENgcGraphics> mDevice;
};

TEST_F(FurniturePicture, TheFurnitureWithTheTelevisionHighlightedMatchesItsGolden)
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

    RoomLights lights;
    ERLevel level;
    level.SetRoomCount(0);
    level.SetLightQueries(&lights);
    // Two rows of furniture in the room (tiles from x 8 on), the pieces
    // facing the window's side.
    struct Piece
    {
        int x;
        int y;
        int direction;
    } const pieces[] = {{9, 2, 0},  {9, 4, 0},  {9, 5, 0},  {11, 3, 4}, {11, 5, 4},
                        {12, 2, 4}, {12, 4, 4}, {12, 6, 4}, {9, 7, 0}};
    ITavsObjectModel* television = nullptr;
    for (std::size_t i = 0; i < std::size(pieces); ++i)
    {
        ITavsObjectModel& model =
            Place(0x3100 + static_cast<unsigned int>(i), pieces[i].x, pieces[i].y, pieces[i].direction, level);
        if (std::string(kPieces[i]) == "OBJ_TELEVISION")
            television = &model;
    }
    ASSERT_NE(television, nullptr);
    television->GetXOb()->SetCurFlags(0x1);
    // Part of a pulse: the ring between its smallest and largest.
    mServices.frame = 0.2f;

    E3DWindow camera;
    camera.SetProjection(50.0f, static_cast<float>(kWidth) / kHeight, 0.5f, 100.0f);
    camera.SetLookAt(EVec3(0.5f, 7.0f, 4.5f), EVec3(4.0f, 10.5f, 0.6f), EVec3(0.0f, 0.0f, 1.0f));
    camera.SetViewport(TRect<float>{0.0f, 0.0f, 1.0f, 1.0f});

    ERC* rc = mDevice->Open(RC_IMMEDIATE);
    ASSERT_NE(rc, nullptr);
    camera.Select(rc);
    rc->ZTest(true, 2, 0, 0);
    rc->EnableGeometryModes(ENgcRenderer::kGeomLighting);
    ELevelDrawData& data = level.GetDrawData();
    data.Setup(rc, &camera, EVec3(0.5f, 0.3f, -0.8f));
    for (auto& model : mModels)
        model->Draw(data);
    if (EDL* list = mDevice->Close(rc))
        mDevice->Execute(list, true);
    EXPECT_GT(television->GetLastRingScale(), 1.1f);

    GXCopyDisp(xfb.data(), true);
    GXDrawDone();
    std::filesystem::path png =
        std::filesystem::temp_directory_path() / ("tavs-furniture-" + std::to_string(getpid()) + ".png");
    ASSERT_TRUE(VIHostWriteFramePNG(xfb.data(), kWidth, kHeight, png.c_str()));
    picture::Image image;
    std::string error;
    ASSERT_TRUE(picture::ReadPng(png.string(), image, error)) << error;
    std::filesystem::remove(png);
    std::string report;
    EXPECT_TRUE(picture::MatchesGolden(image, std::string(TAVS_GOLDEN_DIR) + "/furniture.png", report)) << report;
}

} // namespace
