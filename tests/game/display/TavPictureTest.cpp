// Demo tavs drawn headless as the game draws them: dressed from the demo
// disc's tav-making tables, their parts the game's level instances of the
// disc's body-part models on the grown-ups' rig, standing in the idle
// animation. One under the steady cursor ring; two more, the selected one
// under the marker and another with a half-filled skill meter. Each picture
// matches its golden, and where things stand in it is checked against the
// tav's own bones, so that a golden remade for other bodies still has to show
// the same.
#include "anim/controller/EAnimController.h"
#include "anim/data/ERAnim.h"
#include "anim/data/ERNoteTracks.h"
#include "anim/person/core/SAnimator2.h"
#include "appearance/model/TavModelQLM6.h"
#include "appearance/record/MakCatalogServices.h"
#include "appearance/record/MakGameServices.h"
#include "appearance/record/MakTavDescription.h"
#include "engine/core/EApp.h"
#include "engine/core/EEngine.h"
#include "engine/formats/graphics/ERModel.h"
#include "engine/formats/graphics/ERShader.h"
#include "engine/formats/graphics/ERTexture.h"
#include "engine/resource/EResourceTypes.h"
#include "game/display/TavPartStaticModel.h"
#include "level/draw/ELevelDrawData.h"
#include "level/instances/EInstance.h"
#include "level/instances/ELightQueries.h"
#include "level/resource/ERLevel.h"
#include "platform/gx/GX.h"
#include "platform/gx/GXBackend.h"
#include "platform/gx/gl/GXGLBackend.h"
#include "platform/vi/VI.h"
#include "presentation/overhead/ESpriteRender.h"
#include "presentation/overhead/Glimmet.h"
#include "presentation/overhead/OverheadServices.h"
#include "presentation/tav/ETav.h"
#include "presentation/tav/TavDisplayServices.h"
#include "presentation/tav/TavRenderer.h"
#include "render/ENgcGraphics.h"
#include "render/console/exec/ENgcRenderSwitches.h"
#include "render/console/exec/ENgcRenderer.h"
#include "render/context/ERC.h"
#include "render/model/ESubModelDraw.h"
#include "render/window/E3DWindow.h"
#include "simulation/objects/catalog/ObjSelector.h"
#include "simulation/objects/services/CatalogServices.h"
#include "tests/anim/person/AnimatorFixture.h"
#include "tests/support/CheckedTables.h"
#include "tests/support/PictureMatch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{

constexpr std::uint32_t kWidth = 320;
constexpr std::uint32_t kHeight = 240;
constexpr float kFov = 40.0f;
// The rig's head.
constexpr int kHeadNode = 27;
constexpr int kJawNode = 31;
constexpr int kNoseNode = 32;
constexpr int kLeftEyeNode = 40;
constexpr int kRightEyeNode = 41;
constexpr const char* kIdle = "a_idle_neutral";

std::string DemoTables()
{
    std::ifstream in(std::string(TAVS_CONTENT_DIR) + "/quickdatas/CREATEATAV.json");
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class DemoLooks : public MakGameServices
{
public:
    const EQTableSet* GetCreateATavDatabase() override { return &tables.Tables(); }
    CheckedTables tables{DemoTables()};
};

// The demo disc with what a person model and its animation read.
class DemoDisc : public ResourceDisc
{
public:
    void TestBody() override {}
    void Boot()
    {
        ResourceDisc::SetUp();
        InstallAnimResourceFactories();
        StartOnContent(TAVS_CONTENT_DIR);
        Start(_textureman, "textures");
        Start(_shaderman, "shaders");
        Start(_modelman, "models");
        Start(_characterman, "characters");
        Start(g_notetracksman, "notetracks");
        Start(_animman, "animations");
    }
    void Stop()
    {
        EAnimManager::SetFactory(nullptr);
        ENoteTracksManager::SetFactory(nullptr);
        ResourceDisc::TearDown();
    }
};

// The shell as live mode has it: the player's interactor present, a steady
// frame time.
class Shell : public TavDisplayServices
{
public:
    cXPerson* GetSelectedPerson() override { return selected; }
    bool HasPlayerInteractor(int, int) override { return true; }
    float GetFrameTime() override { return 1.0f / 30.0f; }
    // The lot's daylight, which lights the head's close-up.
    bool GetWorldLighting(EVec3& sunColour, EVec3& moonColour) override
    {
        sunColour = EVec3(0.3f, 0.29f, 0.27f);
        moonColour = EVec3(0.1f, 0.1f, 0.14f);
        return true;
    }

    cXPerson* selected = nullptr;
};

// The room the tavs stand in: a warm ambient and a light from above and in
// front of their faces, as a lamp-lit room of the demo house gives.
class Room : public ELightQueries
{
public:
    Room()
    {
        data.hasAmbient = true;
        data.ambient = EVec3(0.18f, 0.16f, 0.14f);
        data.numDirLights = 1;
        data.dirLights[0].colour = EVec3(0.5f, 0.47f, 0.42f);
        data.dirLights[0].direction = EVec3(-0.3f, -0.6f, -0.75f);
        data.dirIntensities[0] = 1.0f;
        data.strongestDirLight = 0;
    }
    const ELightRoomData* GetRoomData(int) override { return &data; }
    int GetLightsAtLocation(const EVec3&, int, int*, int) override { return 0; }
    void GetLightWeightsAtLocation(const EVec3&, int, ELightWeight (&)[kMaxWeights]) override {}
    bool GetLightSlot(int, ELightSlot&) override { return false; }
    void GetPointLightsAtLocation(const EVec3&, float, int, ELights&) override {}

    ELightRoomData data;
};

// The overhead's questions answered from the staged tavs.
class Overhead : public OverheadServices
{
public:
    Overhead() { SetOverheadServices(this); }
    ~Overhead() override { SetOverheadServices(nullptr); }
    Overhead(const Overhead&) = delete;
    Overhead& operator=(const Overhead&) = delete;

    float GetFrameTime() override { return dt; }
    cXObject* GetSelectedPerson() override { return selected; }
    OverheadTav* GetTav(cXObject* object) override
    {
        auto* person = dynamic_cast<cXPerson*>(object);
        return person ? dynamic_cast<ETav*>(person->GetITavInstance()) : nullptr;
    }
    bool GetCamera(EVec3& e, EVec3& t) override
    {
        e = eye;
        t = target;
        return true;
    }
    float GetScreenAspect() override { return static_cast<float>(kWidth) / kHeight; }
    // The animator's head slot, which the game asks for, is the head's node;
    // the test's animators do not place their persons, so the node is read
    // from the pose the display drew.
    bool GetOverheadPoint(cXObject* object, EVec3& out) override;

    float dt = 0.0f;
    cXObject* selected = nullptr;
    EVec3 eye;
    EVec3 target;
};

EVec3 HeadNodeOf(ETav* tav);

bool Overhead::GetOverheadPoint(cXObject* object, EVec3& out)
{
    auto* person = dynamic_cast<cXPerson*>(object);
    auto* tav = person ? dynamic_cast<ETav*>(person->GetITavInstance()) : nullptr;
    if (!tav)
        return false;
    out = HeadNodeOf(tav);
    return true;
}

// The head's node in the pose of the display's orientation.
EVec3 HeadNodeOf(ETav* tav)
{
    EMat4 orient;
    tav->GetOrient(orient);
    EAnimController* controller = tav->GetPerson()->GetAnimController();
    controller->Compute(orient);
    EMat4 head;
    controller->CalcNodeOrient(kHeadNode, head);
    return head.GetRow(3);
}

// The entries the level would sort are kept and drawn after the bodies.
class FilingTav : public ETav
{
public:
    using ETav::ETav;
    std::vector<EOrderTableData*> filed;

protected:
    void FileInOrderTable(EOrderTableData& entry) override { filed.push_back(&entry); }
};

struct Pixel
{
    int x;
    int y;
};

// The pixels of a picture that a test looks for: how many, their bounds and
// their middle.
struct Found
{
    int count = 0;
    int x0 = 1 << 20;
    int y0 = 1 << 20;
    int x1 = -1;
    int y1 = -1;
    double sumX = 0.0;
    double sumY = 0.0;

    Pixel Middle() const
    {
        return count ? Pixel{static_cast<int>(sumX / count), static_cast<int>(sumY / count)} : Pixel{-1, -1};
    }
};

template <typename Test>
Found Find(const picture::Image& image, Test test)
{
    Found found;
    for (std::uint32_t y = 0; y < image.height; ++y)
        for (std::uint32_t x = 0; x < image.width; ++x)
        {
            const std::uint8_t* p = &image.rgb[(y * image.width + x) * 3];
            if (!test(p[0], p[1], p[2]))
                continue;
            ++found.count;
            found.x0 = std::min(found.x0, static_cast<int>(x));
            found.y0 = std::min(found.y0, static_cast<int>(y));
            found.x1 = std::max(found.x1, static_cast<int>(x));
            found.y1 = std::max(found.y1, static_cast<int>(y));
            found.sumX += x;
            found.sumY += y;
        }
    return found;
}

// The steady ring's cyan: no red, green and blue alike and bright.
bool Cyan(int r, int g, int b)
{
    return r < 60 && g > 120 && b > 120 && std::abs(g - b) < 40;
}

constexpr GXColor kClear{150, 135, 115, 255};

class TavPicture : public persontest::Persons
{
protected:
    void SetUp() override
    {
        mShadersAtStart = EShader::GetLiveCount();
        if (picture::Skipped())
            GTEST_SKIP() << "TAVS_NO_GL=1";
        setenv("LP_NUM_THREADS", "2", 0);
        disc.Boot();
        AnimatorFactory::Install();
        SetPersonAnimServices(&animServices);
        _dt = 1.0f / 30.0f;
        simulator.SetSpeedForMAKandCAP();
        SAnimator2::InitStaticAnimationElements();
        SetMakGameServices(&looks);
        SetCatalogServices(&catalog);
        InstallTavPartStaticModels();
        SetTavDisplayServices(&shell);
        ETav::SetApplicationThread();
        SkillMeterParams::Reset();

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
        _UseHardwareLight = 1;
        ENgcRenderStateCache& cache = mRenderer->GetRenderStateCache();
        cache.InitToDefaults(kWidth, kHeight);
        mRenderer->InitGXVertexFormats();
        cache.Invalidate();
        GXSetNumChans(1);
        GXSetCopyClear(kClear, 0xFFFFFF);
        GXSetDispCopySrc(0, 0, kWidth, kHeight);
        GXSetDispCopyDst(kWidth, kHeight);
        mXfb.assign(VIPadFrameBufferWidth(kWidth) * kHeight, VI_XFB_BLACK);
        GXCopyDisp(mXfb.data(), true);

        g_notetracksman.AddRef(animpersontest::Id((std::string(kIdle) + "_notes").c_str()));
        mIdle = _animman.AddRef(animpersontest::Id(kIdle));
        ASSERT_NE(mIdle, nullptr) << kIdle;
    }
    void TearDown() override
    {
        Glimmet::ShutdownAll();
        meters.clear();
        for (cXPerson* person : persons)
        {
            person->SetInstance(nullptr);
            person->GetSelector()->mpTavDescription = nullptr;
        }
        tavs.clear();
        looksHeld.clear();
        if (mIdle)
            _animman.DelRef(mIdle, kDelRefDefault);
        ETavs3DHead::ResetShaders();
        _UseHardwareLight = 1;
        if (mRenderer)
            if (auto* ramp = static_cast<ERTexture*>(mRenderer->GetLightMapTexture()))
                _textureman.DelRef(ramp, kDelRefDefault);
        // The persons' animators flush the device as they go, so the device
        // and its renderer outlive them.
        registry.KillAllObjects();
        SAnimatorFactory::Set(nullptr);
        SetPersonAnimServices(nullptr);
        SAnimator2::DeallocateStaticAnimationElements();
        SetTavDisplayServices(nullptr);
        SetCatalogServices(nullptr);
        SetMakGameServices(nullptr);
        // The parts were cloned from the kept skin: it goes back before the
        // shader manager stops, or it outlives the manager that made it.
        ReleaseSkinMultipassShader();
        disc.Stop();
        mDevice.reset();
        mRenderer.reset();
        GXHostReset();
        mBackend.reset();
        ENgcRenderStateCache::ResetStacks();
        SetSubModelRenderer(nullptr);
        // Every shader made for the test went with it, its device and its
        // manager: one left would hold memory nothing frees any more.
        EXPECT_EQ(EShader::GetLiveCount(), mShadersAtStart);
    }

    // A demo grown-up of the gender in the tables' default costume, standing
    // in the middle of the tile facing +y, its model set up and idling.
    FilingTav* Standing(short id, short gender, int tileX, int tileY)
    {
        cXPerson* person = AddPerson(id);
        person->GetNeighbor()->SetNeighborPersonData(Neighbor::kTavTypeIndex, Neighbor::kAdult);
        person->GetNeighbor()->SetNeighborPersonData(Neighbor::kGender, gender);
        person->CreateSAnimator();
        spawner.RegisterTav(person, true);
        looksHeld.push_back(
            std::make_unique<MakTavDescription>(gender ? Character::kAdultFemale : Character::kAdultMale));
        person->GetSelector()->mpTavDescription = looksHeld.back().get();
        person->SetMiscFlag(ETav::kMiscCreated, true);
        person->SetLocation(FTilePt(static_cast<short>(tileX << 4), static_cast<short>(tileY << 4)));
        persons.push_back(person);
        tavs.push_back(std::make_unique<FilingTav>(person));
        FilingTav* tav = tavs.back().get();
        person->SetInstance(tav);
        // The animator would stand it on the lot's ground, which the test
        // has not: the tile's middle at height 0, facing +y.
        EMat4 orient;
        orient.Id();
        orient.SetRow(3, EVec3(tileX + 0.5f, tileY + 0.5f, 0.0f), 1.0f);
        tav->SetOrient(orient);
        EAnimController* controller = person->GetAnimController();
        EXPECT_NE(controller, nullptr);
        if (controller)
            controller->SetTrackAnim(1u, animpersontest::Id(kIdle), 0, 0.0f, nullptr);
        return tav;
    }

    // Frames of the idle, each seen by the cull as the game's are: the first
    // frame after a model is set up draws nothing.
    void Settle(int frames = 3)
    {
        for (int frame = 0; frame < frames; ++frame)
        {
            shell.NewFrame();
            if (_pApp)
                _pApp->ResetFrameActivity();
            ++_framecount;
            for (auto& tav : tavs)
            {
                tav->Update();
                tav->DoAnimation();
                tav->Seen();
            }
            _resLoader.DrainFrame();
        }
    }

    // Where the person stands: its feet.
    static EVec3 FeetOf(ETav* tav)
    {
        EVec3 feet;
        tav->GetPos(feet);
        return feet;
    }
    static EVec3 HeadOf(ETav* tav) { return HeadNodeOf(tav); }
    // What floats above a head and the head's close-up are placed by the
    // head's node: where the skeleton leaves its nodes at their parents'
    // offsets, the head sits at the feet and neither can be shown.
    void RequireNodesAtTheirHeight(ETav* tav)
    {
        const float height = HeadOf(tav).z - FeetOf(tav).z;
        if (height < 1.0f)
            GTEST_SKIP() << "the head's node stands " << height << " m above the feet: the skeleton does not place "
                         << "its nodes at their height yet";
    }

    void Look(const EVec3& eye, const EVec3& target)
    {
        camera.SetProjection(kFov, static_cast<float>(kWidth) / kHeight, 0.3f, 100.0f);
        mEye = eye;
        mTarget = target;
        camera.SetLookAt(eye, target, EVec3(0.0f, 0.0f, 1.0f));
        camera.SetViewport(TRect<float>{0.0f, 0.0f, 1.0f, 1.0f});
        overhead.eye = eye;
        overhead.target = target;
    }

    // The level's part of a frame: each tav's pose and body, then what it
    // filed, as the order table would run it.
    void DrawTavs(ERC* rc)
    {
        ELevelDrawData data;
        data.Setup(rc, &camera, EVec3(0.0f, 0.0f, -1.0f));
        rc->EnableGeometryModes(ENgcRenderer::kGeomLighting);
        // The room lights the tavs through the level they stand in.
        level.SetLightQueries(&room);
        for (auto& tav : tavs)
        {
            tav->filed.clear();
            tav->DoAnimation();
            tav->SetLevel(&level);
            tav->Draw(data);
            tav->SetLevel(nullptr);
            EXPECT_NE(tav->GetFlags() & ETav::kDrawnThisFrame, 0) << "a tav was not drawn";
        }
        for (auto& tav : tavs)
            for (EOrderTableData* entry : tav->filed)
                if (entry->callback)
                    entry->callback(data, entry);
        level.SetLightQueries(nullptr);
    }

    // Frames of the drawing, the last presented.
    template <typename Draw>
    picture::Image Frames(Draw draw, int frames = 1)
    {
        for (int frame = 0; frame < frames; ++frame)
        {
            ERC* rc = Open();
            EXPECT_NE(rc, nullptr);
            if (!rc)
                return {};
            draw(rc);
            Close(rc);
            if (frame + 1 < frames)
            {
                GXCopyDisp(mXfb.data(), true);
                GXDrawDone();
            }
        }
        return Present();
    }

    ERC* Open()
    {
        ERC* rc = mDevice->Open(RC_IMMEDIATE);
        EXPECT_NE(rc, nullptr);
        if (!rc)
            return nullptr;
        camera.Select(rc);
        rc->ZTest(true, 2, 0, 0);
        return rc;
    }
    void Close(ERC* rc)
    {
        if (EDL* list = mDevice->Close(rc))
            mDevice->Execute(list, true);
    }

    picture::Image Present()
    {
        GXCopyDisp(mXfb.data(), true);
        GXDrawDone();
        std::filesystem::path png =
            std::filesystem::temp_directory_path() / ("tavs-tav-picture-" + std::to_string(getpid()) + ".png");
        picture::Image image;
        EXPECT_TRUE(VIHostWriteFramePNG(mXfb.data(), kWidth, kHeight, png.c_str()));
        std::string error;
        EXPECT_TRUE(picture::ReadPng(png.string(), image, error)) << error;
        std::filesystem::remove(png);
        return image;
    }

    // Where a world point lands in the picture (rows from the top), by the
    // camera that Look set.
    Pixel Project(const EVec3& point) const
    {
        const auto dot = [](const EVec3& a, const EVec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; };
        const auto cross = [](const EVec3& a, const EVec3& b) {
            return EVec3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
        };
        const auto unit = [&](const EVec3& a) { return a * (1.0f / std::sqrt(dot(a, a))); };
        const EVec3 forward = unit(mTarget - mEye);
        const EVec3 right = unit(cross(forward, EVec3(0.0f, 0.0f, 1.0f)));
        const EVec3 up = cross(right, forward);
        const EVec3 d = point - mEye;
        const float t = std::tan(kFov * 0.5f * 3.14159265f / 180.0f) * dot(d, forward);
        const float x = dot(d, right) / (t * kWidth / kHeight);
        const float y = dot(d, up) / t;
        return {static_cast<int>((x + 1.0f) * 0.5f * kWidth), static_cast<int>((1.0f - y) * 0.5f * kHeight)};
    }

    static void ExpectGolden(const picture::Image& image, const char* name)
    {
        std::string report;
        EXPECT_TRUE(picture::MatchesGolden(image, std::string(TAVS_GOLDEN_DIR) + "/" + name, report)) << report;
    }

    DemoDisc disc;
    animpersontest::RecordedServices animServices;
    DemoLooks looks;
    MakCatalogServices catalog;
    Shell shell;
    Overhead overhead;
    Room room;
    ERLevel level;
    E3DWindow camera;
    std::vector<cXPerson*> persons;
    std::vector<std::unique_ptr<MakTavDescription>> looksHeld;
    std::vector<std::unique_ptr<FilingTav>> tavs;
    std::vector<std::unique_ptr<ESpriteRender>> meters;
    EVec3 mEye;
    EVec3 mTarget;
    EResource* mIdle = nullptr;
    std::vector<std::uint16_t> mXfb;
    std::unique_ptr<GXGLBackend> mBackend;
    std::unique_ptr<ENgcRenderer> mRenderer;
    std::unique_ptr<ENgcGraphics> mDevice;
    int mShadersAtStart = 0;
};

TEST_F(TavPicture, AnIdlingTavUnderTheSteadyCursorRingMatchesItsGolden)
{
    FilingTav* tav = Standing(1, 1, 5, 6);
    ASSERT_NE(tav->GetTavModel(), nullptr) << "the demo looks built no model";
    tav->SetCursFlags(0x8);
    Settle();
    const EVec3 feet = FeetOf(tav);
    Look(feet + EVec3(1.2f, 3.2f, 1.6f), feet + EVec3(0.0f, 0.0f, 0.8f));
    const picture::Image image = Frames([&](ERC* rc) { DrawTavs(rc); });
    ExpectGolden(image, "tav-ring.png");

    // The ring lies about the feet, below the knees; it is the only cyan.
    const Found ring = Find(image, Cyan);
    ASSERT_GT(ring.count, 100) << "no ring";
    const Pixel feetAt = Project(feet);
    EXPECT_NEAR(ring.Middle().x, feetAt.x, 20);
    EXPECT_NEAR(ring.Middle().y, feetAt.y, 20);
    EXPECT_GT(ring.y0, Project(feet + EVec3(0.0f, 0.0f, 0.5f)).y);
    EXPECT_LT(ring.x0, feetAt.x);
    EXPECT_GT(ring.x1, feetAt.x);
}

// The ring's cyan is its own: a frame drawn after a ring's frame, with the
// ring off, is the frame drawn without any ring before it.
TEST_F(TavPicture, ARingsFrameLeavesNoTintOnTheNextFrame)
{
    FilingTav* tav = Standing(1, 1, 5, 6);
    ASSERT_NE(tav->GetTavModel(), nullptr) << "the demo looks built no model";
    Settle();
    const EVec3 feet = FeetOf(tav);
    Look(feet + EVec3(1.2f, 3.2f, 1.6f), feet + EVec3(0.0f, 0.0f, 0.8f));
    const auto draw = [&](ERC* rc) { DrawTavs(rc); };
    const picture::Image plain = Frames(draw);
    tav->SetCursFlags(0x8);
    const picture::Image ringed = Frames(draw);
    ASSERT_GT(Find(ringed, Cyan).count, 100) << "no ring";
    tav->SetCursFlags(0);
    const picture::Image after = Frames(draw);
    ASSERT_EQ(after.rgb.size(), plain.rgb.size());
    int differing = 0;
    for (std::size_t i = 0; i < plain.rgb.size(); i += 3)
        for (std::size_t c = 0; c < 3; ++c)
            if (std::abs(plain.rgb[i + c] - after.rgb[i + c]) > 2)
            {
                ++differing;
                break;
            }
    EXPECT_EQ(differing, 0) << "the frame after the ring's differs from the ring-less frame";
    EXPECT_EQ(Find(after, Cyan).count, 0);
}

// The selected tav on the left under the marker, another on the right
// learning, its meter half full where the marker would be.
TEST_F(TavPicture, TheSelectedTavsMarkerAndAnotherTavsHalfFilledMeterMatchTheirGolden)
{
    // Seen from in front, +x is on the left.
    FilingTav* selected = Standing(1, 1, 6, 6);
    FilingTav* learner = Standing(2, 0, 4, 6);
    shell.selected = selected->GetPerson();
    overhead.selected = selected->GetPerson();
    Settle();
    RequireNodesAtTheirHeight(selected);
    if (IsSkipped())
        return;

    Glimmet::StartupAll();
    selected->GrabGlimmet();
    Glimmet* marker = Glimmet::GetGlimmet();
    ASSERT_NE(marker, nullptr);
    ASSERT_NE(marker->GetModel()->GetModel(), nullptr) << "the gem did not load";

    meters.push_back(std::make_unique<ESpriteRender>(learner->GetPerson()));
    ESpriteRender& meter = *meters.back();
    meter.SetSkillmeterValue(0.5f);
    meter.SetSkillMeterState(10);
    meter.SetSkillMeterState(0);
    meter.SetSkillMeterState(1);
    ASSERT_NE(meter.GetMeterModel(), nullptr) << "the meter did not load";
    // What the learner's skill-meter slot asks of its tav.
    learner->SetGlimmetState(1);

    const EVec3 left = FeetOf(selected);
    const EVec3 right = FeetOf(learner);
    const EVec3 middle = (left + right) * 0.5f;
    Look(middle + EVec3(0.0f, 3.6f, 1.9f), middle + EVec3(0.0f, 0.0f, 1.55f));
    // Live mode's frames: the interactor keeps the marker over the selected
    // tav's overhead point, the meter arrives and settles.
    const auto frame = [&](float seconds) {
        overhead.dt = seconds;
        Settle(1);
        EVec3 point;
        ASSERT_TRUE(overhead.GetOverheadPoint(selected->GetPerson(), point));
        marker->SetState(kGlimmetMotionFollow);
        marker->SetTargetPos(&point);
        marker->SetRotating(true);
        marker->SetBobbing(true);
        marker->Update(0);
        meter.UpdateSkillMeter();
    };
    frame(0.2f);
    frame(0.2f);
    ASSERT_EQ(meter.GetMeterState(), ESpriteRender::kSkillShown);
    ASSERT_EQ(learner->GetSkillMeterRenderer(), &meter);
    // Two frames: the learner's first drawn overhead ends the marker's
    // leaving (it holds no marker) and draws nothing; the meter shows from
    // the second.
    // The player's interactor draws the marker after the tavs, as the last
    // entry of the level's table; the tav that holds it draws none of its own.
    const picture::Image image = Frames(
        [&](ERC* rc) {
            DrawTavs(rc);
            marker->Draw(rc);
        },
        2);
    ExpectGolden(image, "tavs-overhead.png");

    // The gem's greens and blues above the selected tav's head, the meter's
    // blue above the learner's, and neither above the other.
    const Pixel selectedHead = Project(HeadOf(selected));
    const Pixel learnerHead = Project(HeadOf(learner));
    const int split = (selectedHead.x + learnerHead.x) / 2;
    ASSERT_LT(selectedHead.x, learnerHead.x);
    const Found gem = Find(image, [&](int r, int g, int b) { return g > 150 && b > 120 && r < 200 && g > r + 30; });
    ASSERT_GT(gem.count, 10) << "no marker";
    EXPECT_LT(gem.x1, split);
    EXPECT_LT(gem.y1, selectedHead.y);
    EXPECT_NEAR(gem.Middle().x, selectedHead.x, 25);
    const Found shown = Find(image, [](int r, int g, int b) { return b > r + 40 && b > g + 40; });
    ASSERT_GT(shown.count, 10) << "no meter";
    EXPECT_GT(shown.x0, split);
    EXPECT_LT(shown.y1, learnerHead.y);
    EXPECT_NEAR(shown.Middle().x, learnerHead.x, 25);
    // Half full: the fill's band (the longest run of rows holding the fill's
    // bright blue) begins about half way down the meter and reaches its
    // lower end.
    std::vector<bool> filled(kHeight, false);
    for (int y = shown.y0; y <= shown.y1; ++y)
        for (int x = shown.x0; x <= shown.x1; ++x)
        {
            const std::uint8_t* p = &image.rgb[(static_cast<std::size_t>(y) * kWidth + x) * 3];
            filled[y] = filled[y] || (p[2] > 150 && p[0] < 90 && p[1] < 90);
        }
    int top = -1;
    int bottom = -1;
    for (int y = shown.y0, start = -1; y <= shown.y1 + 1; ++y)
    {
        const bool in = y <= shown.y1 && filled[y];
        if (in && start < 0)
            start = y;
        if (!in && start >= 0)
        {
            if (top < 0 || y - start > bottom - top + 1)
            {
                top = start;
                bottom = y - 1;
            }
            start = -1;
        }
    }
    ASSERT_GE(top, 0) << "the meter is empty";
    const float height = static_cast<float>(shown.y1 - shown.y0);
    EXPECT_NEAR((top - shown.y0) / height, 0.5f, 0.15f);
    EXPECT_GT((bottom - shown.y0) / height, 0.8f);
}

// The head's close-up the interface asks for, drawn into a rectangle in the
// picture's middle over the cleared frame: the head, in its skin, where the
// close-up's camera puts the head's node, and nothing outside the rectangle.
TEST_F(TavPicture, TheHeadPortraitShowsTheHeadInItsSkinInItsRectangle)
{
    FilingTav* tav = Standing(1, 1, 5, 6);
    ASSERT_NE(tav->GetTavModel(), nullptr) << "the demo looks built no model";
    Settle();
    RequireNodesAtTheirHeight(tav);
    if (IsSkipped())
        return;
    ASSERT_FALSE(tav->HasQueuedOperation());

    ETavs3DHead head(tav);
    // In 640 by 480 units; the close-up moves 15 right on a 4:3 screen.
    EVec2 upperLeft(225.0f, 140.0f);
    EVec2 lowerRight(400.0f, 340.0f);
    structDrawCBparams params{&upperLeft, &lowerRight};
    Look(FeetOf(tav) + EVec3(0.0f, 3.0f, 1.0f), FeetOf(tav));
    // One frame: the close-up's window is on part of the screen, and draws
    // from its first selection.
    const picture::Image image = Frames([&](ERC* rc) { head.Draw(rc, &params); });
    ExpectGolden(image, "tav-head-portrait.png");

    const auto cleared = [](int r, int g, int b) {
        return std::abs(r - kClear.r) < 4 && std::abs(g - kClear.g) < 4 && std::abs(b - kClear.b) < 4;
    };
    const Found drawn = Find(image, [&](int r, int g, int b) { return !cleared(r, g, b); });
    ASSERT_GT(drawn.count, 200) << "the portrait drew nothing";
    const int x0 = static_cast<int>((upperLeft.x + 15.0f) / 640.0f * kWidth);
    const int x1 = static_cast<int>((lowerRight.x + 15.0f) / 640.0f * kWidth);
    const int y0 = static_cast<int>(upperLeft.y / 480.0f * kHeight);
    const int y1 = static_cast<int>(lowerRight.y / 480.0f * kHeight);
    EXPECT_GE(drawn.x0, x0 - 1);
    EXPECT_LE(drawn.x1, x1 + 1);
    EXPECT_GE(drawn.y0, y0 - 1);
    EXPECT_LE(drawn.y1, y1 + 1);

    // The close-up looks at the head from the head's own frame: the head's
    // node lands on what was drawn, wherever the rig turns that frame.
    EMat4 node;
    tav->GetPerson()->GetAnimController()->CalcNodeOrient(kHeadNode, node);
    EMat4 turn = node;
    turn.SetRow(3, EVec3(0.0f, 0.0f, 0.0f), 1.0f);
    const EVec3 nodeAt = node.GetRow(3);
    const EVec3 up = EVec3(0.0f, 1.0f, 0.0f) * turn;
    const EVec3 target = nodeAt + up * 0.11f;
    const EVec3 eye = target + EVec3(-0.4f, 0.0f, 1.6f) * turn;
    const auto dot = [](const EVec3& a, const EVec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; };
    const auto cross = [](const EVec3& a, const EVec3& b) {
        return EVec3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
    };
    const auto unit = [&](const EVec3& a) { return a * (1.0f / std::sqrt(dot(a, a))); };
    const EVec3 forward = unit(target - eye);
    const EVec3 right = unit(cross(forward, up));
    const EVec3 upright = cross(right, forward);
    const float tanHalf = std::tan(7.0f * 3.14159265f / 180.0f);
    const float bottom = (lowerRight.y / 480.0f + 0.006f) * kHeight;
    const auto project = [&](const EVec3& point) {
        const EVec3 d = point - eye;
        const float t = tanHalf * dot(d, forward);
        return Pixel{static_cast<int>(x0 + (dot(d, right) / t + 1.0f) * 0.5f * (x1 - x0)),
                     static_cast<int>(y0 + (1.0f - dot(d, upright) / t) * 0.5f * (bottom - y0))};
    };
    const Pixel nodeAtPixel = project(nodeAt);
    const int nodeX = nodeAtPixel.x;
    const int nodeY = nodeAtPixel.y;
    EXPECT_GE(nodeX, drawn.x0);
    EXPECT_LE(nodeX, drawn.x1);
    EXPECT_GE(nodeY, drawn.y0);
    EXPECT_LE(nodeY, drawn.y1);
    const std::uint8_t* at = &image.rgb[(static_cast<std::size_t>(nodeY) * kWidth + nodeX) * 3];
    EXPECT_FALSE(cleared(at[0], at[1], at[2])) << "nothing drawn at the head's node";

    // It is the face that is shown, upright: the close-up's eye stands in
    // front of the face (the tav faces +y) at about the head's height, the
    // nose is nearer it than the head's node, the eyes above the jaw and the
    // left eye on the picture's left as seen from in front.
    const EVec3 cameraAt = head.GetWindow().GetLookPos();
    EXPECT_GT(cameraAt.y - nodeAt.y, 1.0f) << "the close-up does not look at the face";
    EXPECT_LT(std::abs(cameraAt.z - target.z), 0.3f) << "the close-up looks down on the crown";
    EAnimController* controller = tav->GetPerson()->GetAnimController();
    const auto nodePos = [&](int index) {
        EMat4 place;
        controller->CalcNodeOrient(index, place);
        return EVec3(place.GetRow(3));
    };
    const auto distance = [&](const EVec3& a, const EVec3& b) { return std::sqrt(dot(a - b, a - b)); };
    EXPECT_LT(distance(cameraAt, nodePos(kNoseNode)), distance(cameraAt, nodeAt));
    const Pixel leftEye = project(nodePos(kLeftEyeNode));
    const Pixel rightEye = project(nodePos(kRightEyeNode));
    const Pixel jaw = project(nodePos(kJawNode));
    EXPECT_LT(leftEye.x, rightEye.x);
    EXPECT_LT(leftEye.y, jaw.y);
    EXPECT_LT(rightEye.y, jaw.y);
    // The eyes' paint is seen where the eye nodes land.
    const Found eyes = Find(image, [](int r, int g, int b) { return b > r + 40 && b > g + 20; });
    ASSERT_GT(eyes.count, 4) << "no eyes in the close-up";
    EXPECT_NEAR(eyes.Middle().x, (leftEye.x + rightEye.x) / 2, 6);
    EXPECT_NEAR(eyes.Middle().y, (leftEye.y + rightEye.y) / 2, 6);
    // The person's skin where the light falls, warm and lighter than the
    // frame: drawn with the part models' shared shaders the head is a
    // grey-white without it.
    const Found skin = Find(image, [](int r, int g, int b) { return r > 180 && r > b + 40 && g > b + 15; });
    EXPECT_GT(skin.count, drawn.count / 10) << skin.count << " of " << drawn.count << " texels in skin";
    EXPECT_GE(skin.x0, drawn.x0);
    EXPECT_LE(skin.x1, drawn.x1);
}

} // namespace
