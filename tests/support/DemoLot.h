// The demo house's lot from the content folder, made through the real world
// grid, town layout and object registry: a 40 x 32 world, the lot's walls,
// floors and rooms as the lot text draws them, the selected person with a
// household of the given funds and a camera over the garden south of the
// house.
#pragma once

#include "engine/core/EEngine.h"
#include "interactors/build/BlueprintInteractor.h"
#include "interactors/build/ObjectManipulator.h"
#include "interactors/core/InteractorManager.h"
#include "interactors/tools/FenceCatalog.h"
#include "interactors/tools/WallManipulator.h"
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
#include <vector>

namespace demolot
{

using namespace InteractorModule;

// Both service classes below answer with this size, so the world code and the object code agree on
// one grid.
constexpr int kWorldWidth = 40;
constexpr int kWorldHeight = 32;
// The same number as the decimal guid in kKinds, since JSON has no hexadecimal: 0x2400 is 9216.
// Change the two together, or the constructor asks the catalogue for a kind it does not hold.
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

// Ties the installation to a member's lifetime. DemoLot declares it straight after `objects`, so
// the services are in place before the catalogue and registry members are constructed, and are
// withdrawn only after those are destroyed. Copying is barred because a copy's destructor would
// clear the services early.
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
        // Style 2 is answered from the member below; any other style falls through to the base
        // class.
        return style == static_cast<int>(kPicket) ? &picket : FenceCatalog::GetFenceDataFromWallStyle(style);
    }
    FenceData picket{0x1001, kPicketPrice, 0x1002, kPicket, 0};
};

// The leading comma lets this text, and any `moreKinds` after it, continue a list that already has
// an entry.
inline const char* kKinds = R"(, {"name": "tav", "definitions": [{"id": 1, "guid": 9216, "type": 2}]})";

// The fixture points process-wide services at its own members, so only one may be alive at a time.
// The constructor installs them and the destructor withdraws them before the members go.
class DemoLot : public testing::Test
{
public:
    // `moreKinds`: further kinds of the object source, each led by a comma.
    explicit DemoLot(const std::string& moreKinds = "", int funds = 500)
        : catalog{cattest::Database(std::string(kKinds) + moreKinds)}
    {
        SetWorldServices(&town);
        std::string error;
        // A failed build is recorded but does not stop the constructor, because gtest's fatal
        // assertions cannot be used in one.
        std::shared_ptr<TileDataSet> tiles = lottext::Build(LotText(), error);
        EXPECT_TRUE(tiles) << error;
        auto lot = std::make_unique<LogicalLot>(1, 8.0f, 8.0f, 32.0f, 24.0f);
        lot->SetTileDataSet(tiles);
        // Rooms are worked out from the tiles, so this follows SetTileDataSet; it also precedes
        // the move below, which leaves `lot` null.
        lot->GetRoomManager()->ComputeRooms();
        layout.AddLogicalLot(std::move(lot));
        // Both ids are the 1 given to LogicalLot above.
        layout.SetActiveLogicalLot(1);
        layout.SetPlayerLogicalLot(1);
        SetTownLayout(&layout);
        cFixedWorld::CreateTheWorld();
        SetObjectModule(&registry);
        registry.Init();
        SetInteractorHost(&host);
        SetFenceCatalog(&catalogue);
        // The undo history and blueprint state are static and outlive a fixture. Clearing them
        // here and in the destructor keeps one test's edits out of the next.
        ObjectManipulator::m_UndoRedoCommand.Erase();
        BlueprintInteractor::ResetBlueprintState();

        // Not deleted by this class: the registry takes the person in, and KillAllObjects ends it.
        person = new cXPerson(catalog.Guid(kTav));
        EXPECT_NE(registry.AddObject(person, 0), 0);
        personId = person->GetID();
        family.SetFunds(funds, nullptr);
        // The funds are reached through a chain, person to record to family; the destructor
        // unhooks both links while record and family still exist.
        record.SetFamily(&family);
        person->SetNeighbor(&record);
        objects.selected = person;

        savedDt_ = _dt;
        // A fixed step makes each Frame() advance by the same time whatever the machine's speed.
        _dt = 1.0f / 60.0f;
        savedParams_ = *camera.GetParamsRecord();
        // The eye stands at (16, 14, 8), 10 back along y and 8 up, looking down at (16, 24, 0)
        // with z upwards.
        const EVec3 target(16.0f, 24.0f, 0.0f);
        camera.SetPos(target + EVec3(0.0f, -10.0f, 8.0f), target, EVec3(0.0f, 0.0f, 1.0f));
        camera.SetTarget(target);
        camera.UpdateWin();
        CameraManager::GetSingleton()->SetCamera(&camera);
    }
    // An empty body makes the class concrete, so it can also be constructed directly as an
    // ordinary object.
    void TestBody() override {}
    ~DemoLot() override
    {
        CameraManager::GetSingleton()->SetCamera(nullptr);
        *camera.GetParamsRecord() = savedParams_;
        _dt = savedDt_;
        ObjectManipulator::m_UndoRedoCommand.Erase();
        BlueprintInteractor::ResetBlueprintState();
        SetFenceCatalog(nullptr);
        SetInteractorHost(nullptr);
        // A test may have killed the person with the lot's other objects.
        if (person && registry.GetXObjectFromID(personId) == person)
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

    // A file that cannot be opened yields an empty string, not an error here.
    static std::string LotText()
    {
        std::ifstream in(std::string(TAVS_SOURCE_DIR) + "/content/towns/demo.lot");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Null when player 0 has no interactor or one that is not a WallManipulator.
    WallManipulator* Active()
    {
        return dynamic_cast<WallManipulator*>(
            InteractorManager::GetSingleton()->GetPlayerInteractor(0, kAnyInteractor));
    }
    void Frame() { InteractorManager::GetSingleton()->Update(_dt); }
    // Needs an active WallManipulator, as Active() is used unchecked. The frame run afterwards
    // lets the interactors act on the new position.
    void CursorAt(float x, float y)
    {
        Active()->SetPosition(EVec3(x, y, 0.0f));
        Frame();
    }

    Town town;
    LotsLayout layout;
    Objects objects;
    ObjectsInstaller installer{&objects};
    cattest::Catalog catalog;
    ObjectModule registry;
    testsupport::RecordingInteractorHost host;
    Catalogue catalogue;
    FireCodeCheck budget;
    FamilyImpl family{1};
    Neighbor record;
    cXPerson* person = nullptr;
    // Kept apart from the pointer so that the destructor can ask the registry whether the person
    // still lives without dereferencing `person`.
    int personId = 0;
    ETavsCam camera;

private:
    float savedDt_ = 0.0f;
    TavsCameraParameters savedParams_;
};

} // namespace demolot
