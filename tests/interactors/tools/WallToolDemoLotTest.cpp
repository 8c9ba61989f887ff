// The wall tool on the demo house's lot from the content folder, started
// through the interactor manager as the build catalogue starts it: a short
// picket fence in the garden south of the house.
#include "interactors/tools/WallManipulator.h"

#include "engine/core/EEngine.h"
#include "interactors/core/InteractorManager.h"
#include "presentation/camera/CameraDirector.h"
#include "presentation/camera/ETavsCam.h"
#include "presentation/camera/TavsCameraParameters.h"
#include "simulation/objects/registry/ObjectModule.h"
#include "simulation/objects/services/ObjectWorldServices.h"
#include "simulation/person/person/cXPerson.h"
#include "simulation/town/household/FamilyImpl.h"
#include "simulation/town/record/Neighbor.h"
#include "simulation/world/grid/FixedWorld.h"
#include "simulation/world/grid/LotsLayout.h"
#include "simulation/world/rooms/RoomManager.h"
#include "simulation/world/services/WorldServices.h"
#include "tests/simulation/objects/CatalogFixture.h"
#include "tests/support/RecordingInteractorHost.h"
#include "tools/lot/LotText.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

using namespace InteractorModule;

namespace
{

constexpr int kWorldWidth = 40;
constexpr int kWorldHeight = 32;
constexpr unsigned int kTav = 0x2400;
constexpr WallStyle kPicket = 2;
constexpr int kPicketPrice = 15;

class Town : public WorldServices
{
public:
    int GetWorldLayoutWidth() const override { return kWorldWidth; }
    int GetWorldLayoutHeight() const override { return kWorldHeight; }
};

class Objects : public ObjectWorldServices
{
public:
    int GetWorldColumns() override { return kWorldWidth; }
    int GetWorldRows() override { return kWorldHeight; }
    cXObject* GetSelectedPerson() override { return selected; }
    void SetSelectedPerson(cXObject* person) override { selected = person; }
    cXObject* selected = nullptr;
};

struct ObjectsInstaller
{
    explicit ObjectsInstaller(Objects* objects) { SetObjectWorldServices(objects); }
    ~ObjectsInstaller() { SetObjectWorldServices(nullptr); }
    ObjectsInstaller(const ObjectsInstaller&) = delete;
    ObjectsInstaller& operator=(const ObjectsInstaller&) = delete;
};

// The catalogue's picket fence, until the catalogue hands its own.
class Catalogue : public FenceCatalog
{
public:
    const FenceData* GetFenceDataFromWallStyle(int style) override
    {
        return style == static_cast<int>(kPicket) ? &picket : FenceCatalog::GetFenceDataFromWallStyle(style);
    }
    FenceData picket{0x1001, kPicketPrice, 0x1002, kPicket, 0};
};

class DemoLot : public testing::Test
{
protected:
    DemoLot()
    {
        SetWorldServices(&town);
        std::ifstream in(std::string(TAVS_SOURCE_DIR) + "/content/towns/demo.lot");
        std::stringstream text;
        text << in.rdbuf();
        std::string error;
        std::shared_ptr<TileDataSet> tiles = lottext::Build(text.str(), error);
        EXPECT_TRUE(tiles) << error;
        auto lot = std::make_unique<LogicalLot>(1, 8.0f, 8.0f, 32.0f, 24.0f);
        lot->SetTileDataSet(tiles);
        lot->GetRoomManager()->ComputeRooms();
        layout.AddLogicalLot(std::move(lot));
        layout.SetActiveLogicalLot(1);
        layout.SetPlayerLogicalLot(1);
        SetTownLayout(&layout);
        cFixedWorld::CreateTheWorld();
        SetObjectModule(&registry);
        registry.Init();
        SetInteractorHost(&host);
        SetFenceCatalog(&catalogue);
        ObjectManipulator::m_UndoRedoCommand.Erase();
        BlueprintInteractor::ResetBlueprintState();

        person = new cXPerson(catalog.Guid(kTav));
        EXPECT_NE(registry.AddObject(person, 0), 0);
        family.SetFunds(500, nullptr);
        record.SetFamily(&family);
        person->SetNeighbor(&record);
        objects.selected = person;

        savedDt_ = _dt;
        _dt = 1.0f / 60.0f;
        savedParams_ = *camera.GetParamsRecord();
        const EVec3 target(16.0f, 24.0f, 0.0f);
        camera.SetPos(target + EVec3(0.0f, -10.0f, 8.0f), target, EVec3(0.0f, 0.0f, 1.0f));
        camera.SetTarget(target);
        camera.UpdateWin();
        CameraManager::GetSingleton()->SetCamera(&camera);
    }
    ~DemoLot() override
    {
        InteractorManager::DestroySingleton();
        InteractorManager::SetCreator(kWallManipulator, nullptr);
        CameraManager::GetSingleton()->SetCamera(nullptr);
        *camera.GetParamsRecord() = savedParams_;
        _dt = savedDt_;
        ObjectManipulator::m_UndoRedoCommand.Erase();
        BlueprintInteractor::ResetBlueprintState();
        SetFenceCatalog(nullptr);
        SetInteractorHost(nullptr);
        person->SetNeighbor(nullptr);
        record.SetFamily(nullptr);
        objects.selected = nullptr;
        registry.KillAllObjects();
        registry.Destroy();
        SetObjectModule(nullptr);
        cFixedWorld::DestroyTheWorld();
        SetTownLayout(nullptr);
        SetWorldServices(nullptr);
    }

    WallManipulator* Active()
    {
        return dynamic_cast<WallManipulator*>(
            InteractorManager::GetSingleton()->GetPlayerInteractor(0, kAnyInteractor));
    }
    void Frame() { InteractorManager::GetSingleton()->Update(_dt); }
    void CursorAt(float x, float y)
    {
        Active()->SetPosition(EVec3(x, y, 0.0f));
        Frame();
    }

    Town town;
    LotsLayout layout;
    Objects objects;
    ObjectsInstaller installer{&objects};
    cattest::Catalog catalog{
        cattest::Database(R"(, {"name": "tav", "definitions": [{"id": 1, "guid": 9216, "type": 2}]})")};
    ObjectModule registry;
    testsupport::RecordingInteractorHost host;
    Catalogue catalogue;
    PlacementBudget budget;
    FamilyImpl family{1};
    Neighbor record;
    cXPerson* person = nullptr;
    ETavsCam camera;

private:
    float savedDt_ = 0.0f;
    TavsCameraParameters savedParams_;
};

TEST_F(DemoLot, AShortPicketFenceInTheGardenIsBuiltAndPaidFor)
{
    InstallWallManipulator();
    InteractorManager::InteractorParams players{1, 1};
    InteractorManager& manager = *InteractorManager::GetSingleton();
    manager.Initialize(players);

    // The catalogue's fence item, as its screen fills it in.
    WallManipulator::WallManipulatorParams params;
    params.player = 0;
    params.fenceMode = true;
    params.item = &catalogue.picket;
    params.style = kPicket;
    params.availableCount = WallManipulator::CalculateAvailableItemCount(kPicketPrice);
    params.fireMarshall = &budget;
    ASSERT_TRUE(manager.ChangeActiveInteractor(&params));
    EXPECT_EQ(Active(), nullptr) << "the change waits for the manager's update";
    Frame();
    ASSERT_NE(Active(), nullptr);
    EXPECT_TRUE(Active()->IsFenceMode());
    EXPECT_EQ(Active()->GetAvailableCount(), 500 / kPicketPrice);
    Active()->OnCommandUpdate(29, -2000.0f);

    // South of the house (its walls end at tile y 22), world y is the
    // grid's x: from tile (12, 23) to (16, 23), the tiles' -y edges.
    const cFixedWorld& world = *GetFixedWorld();
    for (int x = 12; x < 16; ++x)
        ASSERT_FALSE(world.GetWall(CTilePt(x, 23, 1)).HasWall(kWallNorth));
    CursorAt(23.0f, 12.0f);
    Active()->OnCommandPressed(0, 1.0f);
    Frame();
    CursorAt(23.0f, 16.0f);
    EXPECT_TRUE(Active()->IsValidWallSegment());
    Active()->OnCommandPressed(0, 1.0f);
    Frame();

    for (int x = 11; x <= 16; ++x)
    {
        const TileWalls walls = world.GetWall(CTilePt(x, 23, 1));
        const bool built = x >= 12 && x < 16;
        EXPECT_EQ(walls.HasFenceNotWall(kWallNorth), built) << x;
        if (built)
        {
            EXPECT_EQ(walls.GetStyle(kWallNorth), kPicket) << x;
        }
    }
    EXPECT_EQ(family.GetFunds(), 500 - 4 * kPicketPrice);
    EXPECT_EQ(Active()->GetAvailableCount(), 500 / kPicketPrice - 4);
    EXPECT_EQ(host.sounds, (std::vector<std::string>{"UI_SELECT"}));
    EXPECT_EQ(ObjectManipulator::m_UndoRedoCommand.code, WallManipulator::kUndoWallsBuilt);
    EXPECT_EQ(ObjectManipulator::m_UndoRedoCommand.amount, 4 * kPicketPrice);
}

} // namespace
