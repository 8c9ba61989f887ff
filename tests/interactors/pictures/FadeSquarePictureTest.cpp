// The pointer's ground square drawn headless from the demo disc: once at
// full size and once a quarter of a second into a pulsing fade, side by
// side over a grass-green frame; and on the demo lot of the island, drawn
// through the level's order table by the active interactor, beside a cursor
// model of its set; the pictures match their goldens.
#include "interactors/pointer/FadeSquare.h"

#include "interactors/core/InteractorManager.h"
#include "interactors/pointer/TavInteractor.h"
#include "interactors/visual/cursors/CursorVisuals.h"
#include "level/resource/ERLevel.h"
#include "presentation/house/EHouse.h"

#include "engine/formats/graphics/ERModel.h"
#include "engine/formats/graphics/ERShader.h"
#include "engine/resource/EResourceTypes.h"
#include "interactors/visual/InteractorVisualizer.h"
#include "render/context/ERC.h"
#include "tests/support/PictureScene.h"

#include <gtest/gtest.h>

namespace
{

class FadeSquarePicture : public PictureScene
{
protected:
    FadeSquarePicture() : PictureScene(320, 240, std::string(TAVS_SOURCE_DIR) + "/content", TAVS_GOLDEN_DIR) {}
    void TearDown() override
    {
        if (mModel)
            _modelman.DelRef(mModel, kDelRefDefault);
        PictureScene::TearDown();
    }

    // Player 0's interactor of `slot`, made by the creator installed for it
    // and active, with the visualizer of a game.
    static InteractorModule::Interactor* StartSlot(InteractorModule::InteractorType slot)
    {
        using namespace InteractorModule;
        InstallInteractorVisualizer();
        InteractorManager::InteractorParams players{1, 1};
        InteractorManager& manager = *InteractorManager::GetSingleton();
        manager.Initialize(players);
        Interactor::InteractorParams start;
        start.type = slot;
        start.player = 0;
        if (!manager.ChangeActiveInteractor(&start))
            return nullptr;
        manager.Update(0.0f);
        return manager.GetPlayerInteractor(0, kAnyInteractor);
    }

    EResource* mModel = nullptr;
};

TEST_F(FadeSquarePicture, AFullSquareAndAPulsingOneMatchTheirGolden)
{
    BeginFrame(GXColor{60, 110, 60, 255});
    // Held, so that the squares find it loaded when they are made.
    mModel = _modelman.AddRef("CURSOR_SQUARE");
    ASSERT_NE(mModel, nullptr) << "the square did not load";
    InteractorModule::FadeSquare full;
    InteractorModule::FadeSquare pulsing;
    ASSERT_TRUE(full.HasModel());
    full.StartDraw(EVec3(-0.8f, 0.0f, 0.0f), false);
    pulsing.StartDraw(EVec3(0.9f, 0.0f, 0.0f), true);
    pulsing.StartFade();
    pulsing.Update(0.25f);
    ASSERT_TRUE(full.ShouldDraw());
    ASSERT_TRUE(pulsing.ShouldDraw());

    E3DWindow camera;
    Aim(camera, EVec3(0.0f, -3.0f, 3.0f), EVec3(0.0f, 0.0f, 0.0f), 0.5f, 100.0f, 50.0f);
    ERC* rc = Open(camera);
    ASSERT_NE(rc, nullptr);
    full.Draw(rc, EVec3(1.0f, 0.9f, 0.5f));
    pulsing.Draw(rc, EVec3(1.0f, 0.9f, 0.5f));
    Execute(rc);
    ExpectGolden("fade-square.png");
}

// Player 0's active interactor as the square's user: its set holds a
// cursor model, its entry is filed at its position, and its draw puts the
// square and the cursor on the ground.
class LotMarker : public InteractorModule::Interactor
{
public:
    static constexpr const char* kCursorName = "CURSOR_DIAMOND_SHADOW";

    LotMarker() : Interactor(InteractorModule::kDirectControl) {}
    void OnCreate() override
    {
        static const InteractorModule::ToolResources kList{true, {kCursorName}, {}, false, 0, false};
        InteractorModule::InteractorManager::GetVisualizer()->CreateResources(*this, kList);
    }
    void OnDestroy() override { InteractorModule::InteractorManager::GetVisualizer()->DestroyResources(*this); }
    void OnStart(const InteractorParams*) override {}
    void OnStop() override {}
    void PreDraw(InteractorModule::InteractorVisualizer& visualizer) override
    {
        visualizer.FilePlayerEntry(*this, GetPositionField());
    }
    void Draw(InteractorModule::InteractorVisualizer& visualizer) override
    {
        ++draws;
        square.Draw(InteractorModule::InteractorVisualizer::s_pERC, EVec3(1.0f, 0.9f, 0.5f));
        EMat4 place;
        place.SetRow(3, cursorAt, 1.0f);
        visualizer.DrawResource(*this, EResourceManager::CalcId(kCursorName), InteractorModule::green, place);
    }

    InteractorModule::FadeSquare square;
    EVec3 cursorAt;
    int draws = 0;
};

// The rooms' and the outside's daylight, and the sky lit by its own colour.
class IslandDaylight : public RoomDaylight
{
public:
    IslandDaylight() : RoomDaylight(EVec3(0.45f, 0.45f, 0.5f)) { sky.ambient.colour = EVec3(1.0f, 1.0f, 1.0f); }
    ELights* GetSkyLights() override { return &sky; }
    ELights sky;
};

// The house presentation over the level, the current house while it lives,
// its level lit by a morning's light in place of the house's own, which has
// no day. The interactors' entries go into the level's order table through
// it.
struct MorningHouse
{
    explicit MorningHouse(ERLevel* lit) : level(lit)
    {
        SetCurHouse(&house);
        level->SetLightQueries(&daylight);
    }
    ~MorningHouse()
    {
        SetCurHouse(nullptr);
        level->SetLightQueries(nullptr);
    }
    MorningHouse(const MorningHouse&) = delete;
    MorningHouse& operator=(const MorningHouse&) = delete;

    EHouse house{EVec2(), 0, false};
    IslandDaylight daylight;
    ERLevel* level;
};

TEST_F(FadeSquarePicture, OnTheDemoLotTheActiveInteractorDrawsTheSquareAndItsCursorThroughTheLevel)
{
    BeginFrame(GXColor{0, 0, 0, 255});
    ERLevel* level = LoadLevel("Global");
    ASSERT_NE(level, nullptr);
    mModel = _modelman.AddRef("CURSOR_SQUARE");
    ASSERT_NE(mModel, nullptr);
    EResource* cursor = _modelman.AddRef(LotMarker::kCursorName);
    ASSERT_NE(cursor, nullptr);

    MorningHouse morning(level);
    EHouse& house = morning.house;
    ASSERT_EQ(house.GetCurrentERLevel(), level);
    using namespace InteractorModule;
    InteractorManager::SetCreator(kDirectControl, [] { return static_cast<Interactor*>(new LotMarker()); });
    auto* marker = static_cast<LotMarker*>(StartSlot(kDirectControl));
    ASSERT_NE(marker, nullptr);

    // On the demo lot (x 8..32, y 8..24): the square at full size, waiting
    // for its fade, the cursor a little beside it.
    const EVec3 at(20.0f, 16.0f, 0.05f);
    marker->SetPosition(at);
    marker->cursorAt = EVec3(21.5f, 16.0f, 0.05f);
    marker->square.StartDraw(at, false);
    ASSERT_TRUE(marker->square.HasModel());

    E3DWindow camera;
    Aim(camera, EVec3(20.5f, 12.5f, 3.0f), EVec3(20.75f, 16.0f, 0.0f), 0.5f, 400.0f, 50.0f);
    ERC* rc = Open(camera);
    ASSERT_NE(rc, nullptr);
    InteractorManager::GetVisualizer()->SetupDrawCallback(&house, 0);
    level->Draw(rc);
    EXPECT_EQ(marker->draws, 1) << "the entry reached the level's order table";
    Execute(rc);

    InteractorManager::DestroySingleton();
    InteractorManager::SetCreator(kDirectControl, nullptr);
    InteractorManager::SetVisualizerHooks({});
    _modelman.DelRef(cursor, kDelRefDefault);
    ExpectGolden("fade-square-on-lot.png");
}

// The person-centred pointer as the game draws it: its trail of squares,
// the oldest the most faded, behind the cursor and the beam grown to its
// full height over the cursor's tile, drawn through the level's order table
// from the pointer's own resource set.
TEST_F(FadeSquarePicture, OnTheDemoLotThePersonCentredPointerDrawsItsTrailAndBeamThroughTheLevel)
{
    BeginFrame(GXColor{0, 0, 0, 255});
    ERLevel* level = LoadLevel("Global");
    ASSERT_NE(level, nullptr);
    mModel = _modelman.AddRef("CURSOR_SQUARE");
    ASSERT_NE(mModel, nullptr);
    // Held, so that the pointer's set finds it loaded.
    EResource* beam = _modelman.AddRef("CURSOR_BEAM");
    ASSERT_NE(beam, nullptr);
    MorningHouse morning(level);
    EHouse& house = morning.house;
    ASSERT_EQ(house.GetCurrentERLevel(), level);
    using namespace InteractorModule;
    InstallTavInteractor();
    InstallPointerVisuals();
    auto* pointer = dynamic_cast<TavInteractor*>(StartSlot(kTavInteractor));
    ASSERT_NE(pointer, nullptr);
    ASSERT_NE(InteractorManager::GetVisualizer()->GetInteractorResourceSet(pointer), nullptr)
        << "the pointer holds its beam from its making";
    // Past a second and a half the beam stands at its full height.
    pointer->Update(2.0f);
    ASSERT_FLOAT_EQ(pointer->GetBeamScale(), 1.0f);

    // The cursor came along y = 16 from x = 16: each tile left behind fades
    // a fifth of its half second more than the next.
    const EVec3 cursor(20.5f, 16.5f, 0.05f);
    pointer->SetPosition(cursor);
    for (int i = 0; i < 5; ++i)
    {
        FadeSquare& square = pointer->GetFadeSquare(i);
        square.StartDraw(EVec3(16.5f + static_cast<float>(i), 16.5f, 0.05f), false);
        if (i < 4)
        {
            square.StartFade();
            square.Update(0.08f * static_cast<float>(4 - i));
        }
        ASSERT_TRUE(square.ShouldDraw()) << i;
    }

    E3DWindow camera;
    Aim(camera, EVec3(18.5f, 11.5f, 4.0f), EVec3(18.75f, 16.5f, 0.5f), 0.5f, 400.0f, 50.0f);
    ERC* rc = Open(camera);
    ASSERT_NE(rc, nullptr);
    InteractorManager::GetVisualizer()->SetupDrawCallback(&house, 0);
    level->Draw(rc);
    Execute(rc);

    InteractorManager::DestroySingleton();
    InteractorManager::SetCreator(kTavInteractor, nullptr);
    InteractorVisualizer::SetDrawRoutine(kTavInteractor, nullptr);
    InteractorManager::SetVisualizerHooks({});
    _modelman.DelRef(beam, kDelRefDefault);
    ExpectGolden("tav-pointer-trail.png");
}

// Every model and shader a tool loads when it is made is on the disc.
TEST_F(FadeSquarePicture, EveryToolsModelsAndShadersLoad)
{
    for (InteractorModule::InteractorType slot = 0; slot < 14; ++slot)
    {
        const InteractorModule::ToolResources* list = InteractorModule::GetToolResources(slot);
        if (!list)
            continue;
        for (const char* name : list->models)
        {
            EResource* model = _modelman.AddRef(name);
            EXPECT_NE(model, nullptr) << slot << " " << name;
            if (model)
                _modelman.DelRef(model, kDelRefDefault);
        }
        for (const char* name : list->shaders)
        {
            EResource* shader = _shaderman.AddRef(name);
            EXPECT_NE(shader, nullptr) << slot << " " << name;
            if (shader)
                _shaderman.DelRef(shader, kDelRefDefault);
        }
    }
    EResource* green = _shaderman.AddRef("BUILD_WALL_GREEN");
    EXPECT_NE(green, nullptr);
    if (green)
        _shaderman.DelRef(green, kDelRefDefault);
}

} // namespace
