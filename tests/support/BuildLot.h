// A small lot for the build and buy tools, made through the real world
// grid, town layout, object registry and catalogue from the object source
// below: a 16 x 16 world with the 12 x 12 player lot from (2, 2) to (14, 14),
// one buildable room at tiles 4..7 of both axes, a pond at 10..12, and a
// chair, a 2 x 1 table with a slot on each part, a lantern that floats only
// on water, a car, a floor tile, a staircase and the selected person with a household of
// 1000.
#pragma once

#include "interactors/build/BlueprintInteractor.h"
#include "interactors/build/ObjectManipulator.h"
#include "interactors/build/Placement.h"
#include "simulation/base/tree/Commander.h"
#include "simulation/objects/placement/cXMTObject.h"
#include "simulation/objects/registry/ObjectModule.h"
#include "simulation/objects/services/ObjectWorldServices.h"
#include "simulation/person/person/cXPerson.h"
#include "simulation/town/household/FamilyImpl.h"
#include "simulation/town/record/Neighbor.h"
#include "simulation/world/grid/FixedWorld.h"
#include "simulation/world/grid/LotsLayout.h"
#include "simulation/world/services/WorldServices.h"
#include "tests/simulation/objects/CatalogFixture.h"
#include "tests/support/RecordingInteractorHost.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace buildlot
{

enum Guid : unsigned int
{
    kChair = 0x2100,
    kTable = 0x2200,
    kCar = 0x2300,
    kTav = 0x2400,
    kFloorTile = 0x2500,
    kStairs = 0x2600,
    kLantern = InteractorModule::kWaterOnlyGUID,
};

inline const char* kKinds = R"(,
    {"name": "chair", "definitions": [{"id": 1, "guid": 8448}]},
    {"name": "table", "definitions": [
        {"id": 1, "guid": 8704, "group": 21, "subIndex": -1},
        {"id": 2, "guid": 8705, "group": 21, "subIndex": [0, 0], "lead": 1, "slotResource": 7},
        {"id": 3, "guid": 8706, "group": 21, "subIndex": [1, 0], "slotResource": 7}],
     "slots": [{"id": 7, "slots": [{"type": "object", "standardHeight": 1, "objectValue": 60}]}]},
    {"name": "car", "definitions": [{"id": 1, "guid": 8960}]},
    {"name": "tav", "definitions": [{"id": 1, "guid": 9216, "type": 2}]},
    {"name": "floortile", "definitions": [{"id": 1, "guid": 9472, "type": 16}]},
    {"name": "stairs", "definitions": [{"id": 1, "guid": 9728, "buildModeType": 13}]},
    {"name": "lantern", "definitions": [{"id": 1, "guid": 3501628998}]})";

class Services : public WorldServices
{
public:
    int GetWorldLayoutWidth() const override { return 16; }
    int GetWorldLayoutHeight() const override { return 16; }
};

class World : public ObjectWorldServices
{
public:
    int GetWorldColumns() override { return 16; }
    int GetWorldRows() override { return 16; }
    cXObject* GetSelectedPerson() override { return selected; }
    void SetSelectedPerson(cXObject* person) override { selected = person; }
    // Every registered object counts as streamed in.
    void GetLoadedObjects(std::vector<cXObject*>& out) override
    {
        if (ObjectModule* registry = ObjectModule::Get())
            for (cXObject* each = registry->GetFirstXObject(); each; each = each->GetNextObject())
                out.push_back(each);
    }
    cXObject* selected = nullptr;
};

// Water under the pond's tiles, in world coordinates.
class Pond : public InteractorModule::PlacementHost
{
public:
    bool IsWaterBelow(const EVec3& p) override { return p.x >= 10.0f && p.x < 13.0f && p.y >= 10.0f && p.y < 13.0f; }
};

// A car: the only kind of object the placement rules keep outdoors.
class Car : public cXObject
{
public:
    using cXObject::cXObject;
    bool IsVehicle() const override { return true; }
};

// Installs the world before the registry is made and removes it after.
struct WorldInstaller
{
    explicit WorldInstaller(World* world) { SetObjectWorldServices(world); }
    ~WorldInstaller() { SetObjectWorldServices(nullptr); }
    WorldInstaller(const WorldInstaller&) = delete;
    WorldInstaller& operator=(const WorldInstaller&) = delete;
};

// What the kinds' init trees would give every object the registry makes:
// any standing height, on and off grass, picked up and deleted by the
// player, turned a quarter at a time.
class Kinds : public Commander
{
public:
    int DoCommand(short code, int argument) override
    {
        if (code == ObjectModule::kNewOutOfWorldObject)
            if (ObjectModule* registry = ObjectModule::Get())
                if (cXObject* object = registry->GetXObjectFromID(argument))
                    Ready(object);
        return 0;
    }
    static void Ready(cXObject* object)
    {
        auto ready = [](cXObject* part) {
            part->SetData(kFieldPlacementFlags, 0x2003);
            part->SetData(4, static_cast<short>(0xFFFF));
            part->SetData(23, 2);
            part->SetData(kFieldUserFlags, 0x2 | 0x8);
        };
        if (auto* group = dynamic_cast<cXMTObject*>(object))
            for (cXMTObject* part = group->GetFirstMultiTileObject(); part; part = part->GetNextMultiTileObject())
                ready(part);
        else
            ready(object);
    }
};

class BuildLot : public testing::Test
{
public:
    static constexpr int kRoomLow = 4;
    static constexpr int kRoomHigh = 7;

    // `moreKinds`: further kinds of the object source, each led by a comma.
    explicit BuildLot(const std::string& moreKinds = "") : catalog{cattest::Database(std::string(kKinds) + moreKinds)}
    {
        SetWorldServices(&services);
        layout.AddLogicalLot(std::make_unique<LogicalLot>(1, 2.0f, 2.0f, 14.0f, 14.0f));
        layout.GetLogicalLotFromIndex(0)->InitTileDataSet(2);
        layout.SetActiveLogicalLot(1);
        layout.SetPlayerLogicalLot(1);
        SetTownLayout(&layout);
        cFixedWorld::CreateTheWorld();
        for (int x = kRoomLow; x <= kRoomHigh; ++x)
            for (int y = kRoomLow; y <= kRoomHigh; ++y)
                GetFixedWorld()->SetFlags(CTilePt(x, y, 1), 0x1);
        SetObjectModule(&registry);
        registry.Init();
        InteractorModule::SetInteractorHost(&host);
        InteractorModule::SetPlacementHost(&pond);
        InteractorModule::BlueprintInteractor::ResetBlueprintState();
        InteractorModule::ObjectManipulator::m_UndoRedoCommand.Erase();
        family.SetFunds(1000, nullptr);
        record.SetFamily(&family);
    }
    void TestBody() override {}
    ~BuildLot() override
    {
        InteractorModule::ObjectManipulator::m_UndoRedoCommand.Erase();
        InteractorModule::BlueprintInteractor::ResetBlueprintState();
        InteractorModule::SetPlacementHost(nullptr);
        InteractorModule::SetInteractorHost(nullptr);
        // A test may have killed the person with the lot's other objects.
        if (person && registry.GetXObjectFromID(personId) == person)
            person->SetNeighbor(nullptr);
        record.SetFamily(nullptr);
        world.selected = nullptr;
        registry.KillAllObjects();
        registry.Destroy();
        SetObjectModule(nullptr);
        cFixedWorld::DestroyTheWorld();
        SetTownLayout(nullptr);
        SetWorldServices(nullptr);
        cXObject::gPlacementError = 0;
    }

    static FTilePt Centre(int x, int y) { return FTilePt{x * 16 + 8, y * 16 + 8}; }

    // Registered and out of the world, free to stand at any height and to be
    // picked up, moved and deleted by the player.
    cXObject* Make(unsigned int guid)
    {
        ObjSelector* kind = catalog.Guid(guid);
        EXPECT_NE(kind, nullptr) << "no kind " << std::hex << guid;
        cXObject* object = nullptr;
        if (guid == kCar)
        {
            object = new Car(kind);
            EXPECT_NE(registry.AddObject(object, 0), 0);
            object->Initialize();
        }
        else
        {
            const short id = registry.MakeNewOutOfWorldObject(kind, nullptr);
            object = registry.GetXObjectFromID(id);
        }
        EXPECT_NE(object, nullptr);
        if (guid == kCar)
            kinds.Ready(object);
        if (auto* lead = dynamic_cast<cXMTObject*>(object))
            lead->AssignOffsets();
        return object;
    }
    // Made and standing at the tile on level 1.
    cXObject* Stand(unsigned int guid, int x, int y, int facing = 0)
    {
        cXObject* object = Make(guid);
        object->SetLevel(1);
        InteractorModule::SetDirection(facing, object);
        if (auto* lead = dynamic_cast<cXMTObject*>(object))
            lead->AssignOffsets();
        EXPECT_TRUE(object->CanPlace(Centre(x, y), 1, nullptr, 0)) << cXObject::gPlacementError;
        EXPECT_TRUE(object->Place(Centre(x, y), 1, nullptr, 0));
        return object;
    }
    // The lot's furniture, put down through the placement rules as a player
    // would: the table across (8, 8) and (9, 8), a chair in the room and the
    // lantern on the pond.
    struct Furniture
    {
        cXObject* table = nullptr;
        cXObject* chair = nullptr;
        cXObject* lantern = nullptr;
    };
    Furniture Furnish()
    {
        Furniture f;
        f.table = PutDown(kTable, 8, 8);
        f.chair = PutDown(kChair, 5, 5);
        f.lantern = PutDown(kLantern, 11, 11);
        return f;
    }
    cXObject* PutDown(unsigned int guid, int x, int y)
    {
        cXObject* object = Make(guid);
        object->SetLevel(1);
        object->SetLocation(Centre(x, y));
        EXPECT_TRUE(InteractorModule::FinalUserPlaceObject(object, nullptr))
            << std::hex << guid << " error " << std::dec << cXObject::gPlacementError;
        return object;
    }
    // The selected person, whose household holds 1000.
    cXPerson* SelectPerson()
    {
        person = new cXPerson(catalog.Guid(kTav));
        EXPECT_NE(registry.AddObject(person, 0), 0);
        personId = person->GetID();
        person->SetNeighbor(&record);
        world.selected = person;
        return person;
    }

    Services services;
    LotsLayout layout;
    World world;
    WorldInstaller installer{&world};
    cattest::Catalog catalog;
    ObjectModule registry;
    Kinds kinds;
    testsupport::RecordingInteractorHost host;
    Pond pond;
    FamilyImpl family{1};
    Neighbor record;
    cXPerson* person = nullptr;
    int personId = 0;
};

} // namespace buildlot
