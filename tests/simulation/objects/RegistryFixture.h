// A registry over a small catalogue of test kinds compiled by the disc's
// compiler: a lamp with two object slots, a routing slot and a sprite slot;
// a 2 x 2 bed (master, lead and three parts, each with a slot; two of the
// parts are not interaction leaders); a singleton clock of type 7; a
// visiting person; a second lamp kind sharing nothing. The world is 16 x 16
// tiles and records what the registry tells the subsystems above it.
#pragma once

#include "simulation/base/save/ReconBuffer.h"
#include "simulation/base/tree/Commander.h"
#include "simulation/objects/object/cXObject.h"
#include "simulation/objects/placement/cXMTObject.h"
#include "simulation/objects/registry/ObjectModule.h"
#include "simulation/objects/services/ObjectWorldServices.h"
#include "tests/simulation/objects/CatalogFixture.h"
#include "tests/support/RecordWriter.h"

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace regtest
{

// The plain object record that every subclass record starts with, as the
// object would write it now.
inline std::vector<std::uint8_t> BaseRecord(cXObject* object, int version)
{
    return recordtest::WriteRecord([&](ReconBuffer* buffer) { object->cXObject::ReconStream(buffer, version, false); });
}

enum Guid : unsigned int
{
    kLamp = 0x1100,
    kBedMaster = 0x1200,
    kBedPart00 = 0x1201,
    kBedLead = 0x1202, // at (1, 0), flagged as the lead
    kBedPart01 = 0x1203,
    kBedPart11 = 0x1204,
    kClock = 0x1300,
    kVisitor = 0x1400,
    kVase = 0x1500,
    kTicker = 0x1600,
    kWardrobe = 0x1700,
    kParkingSpot = 0xC5EB9640,
    kCar = 0x1800,
    kMailbox = 0x0402ED15,
};

inline const char* kKinds = R"(,
    {"name": "lamp", "definitions": [{"id": 1, "guid": 4352, "slotResource": 5, "price": 120}],
     "slots": [{"id": 5, "slots": [
        {"type": "object", "x": 0.25, "standardHeight": 3},
        {"type": "object", "y": -0.25},
        {"type": "routing", "x": 1.0, "facing": -2},
        {"type": "routing", "y": 1.0},
        {"type": "sprite", "z": 2.0}]}]},
    {"name": "bed", "definitions": [
        {"id": 1, "guid": 4608, "group": 9, "subIndex": -1, "price": 900},
        {"id": 2, "guid": 4609, "group": 9, "subIndex": [0, 0], "slotResource": 6, "leadValue": 1},
        {"id": 3, "guid": 4610, "group": 9, "subIndex": [1, 0], "lead": 1, "slotResource": 6},
        {"id": 4, "guid": 4611, "group": 9, "subIndex": [0, 1], "slotResource": 6},
        {"id": 5, "guid": 4612, "group": 9, "subIndex": [1, 1], "subTileKey": 2, "slotResource": 6, "leadValue": 1}],
     "slots": [{"id": 6, "slots": [{"type": "object"}]}]},
    {"name": "clock", "definitions": [{"id": 1, "guid": 4864, "type": 7, "singleton": 1}]},
    {"name": "visitor", "definitions": [{"id": 1, "guid": 5120, "type": 2}]},
    {"name": "vase", "definitions": [{"id": 1, "guid": 5376, "attributeCount": 3, "staticAttributeCount": 2}]},
    {"name": "ticker", "definitions": [{"id": 1, "guid": 5632}],
     "functionTables": [{"id": 1, "trees": {"1": 4096}}]},
    {"name": "parking", "definitions": [{"id": 1, "guid": 3320550976, "slotResource": 5}],
     "slots": [{"id": 5, "slots": [{"type": "object"}]}]},
    {"name": "car", "definitions": [{"id": 1, "guid": 6144, "type": 12}]},
    {"name": "mailbox", "definitions": [{"id": 1, "guid": 67300629}]})";
// A kind whose suit table names props, and the props.
inline const char* kWardrobeKind = R"(,
    {"name": "wardrobe", "definitions": [{"id": 1, "guid": 5888}],
     "propTables": [{"id": 304, "props": ["swimsuit", "tuxedo"]}]})";
inline const char* kProps = R"([{"name": "swimsuit", "id": 1}, {"name": "tuxedo", "id": 2}])";

// What the registry told the subsystems above it.
class World : public ObjectWorldServices
{
public:
    int GetGameState() override { return gameState; }
    int GetWorldColumns() override { return 16; }
    int GetWorldRows() override { return 16; }
    void DespawnTav(short id, bool) override { despawned.push_back(id); }
    void TeleportPerson(cXObject* person, const EVec3&) override { teleported.push_back(person->GetID()); }

    cXObject* GetSelectedPerson() override { return selected; }
    void SetSelectedPerson(cXObject* person) override { selected = person; }
    unsigned int GetPlayerSelectionGUID() override { return selectionGuid; }
    void ForgetObject(cXObject* person, cXObject* object) override
    {
        forgotten.emplace_back(person->GetID(), object->GetID());
    }
    unsigned int GetTileFlags(const CTilePt& tile) override { return tile.GetX() < 8 ? 0x20u : 0u; }
    bool IsDeletedByEvict(cXObject* object) override { return object->GetGUID() == kVase; }
    bool IsNeighborhoodLoaded() override { return neighborhood; }
    bool IsAuthorMode() override { return author; }
    void SetInstanceFlags(ITavInstance* instance, unsigned short) override { flaggedInstances.push_back(instance); }
    bool IsPersonOf(cXObject* person, const Neighbor* record) override
    {
        return record && person->GetGUID() == kVisitor;
    }

    int gameState = 0;
    bool neighborhood = false;
    bool author = false;
    std::vector<short> despawned;
    std::vector<short> teleported;
    cXObject* selected = nullptr;
    unsigned int selectionGuid = 0;
    std::vector<std::pair<short, short>> forgotten;
    // Every display instance whose flags were pushed, in order.
    std::vector<ITavInstance*> flaggedInstances;
};

// Hears the registry's global events.
class Events : public Commander
{
public:
    int DoCommand(short code, int argument) override
    {
        if (code == 131 || code == 132 || code == 138)
            heard.emplace_back(code, static_cast<short>(argument));
        if (code == 131 && onAboutToDelete)
            onAboutToDelete(static_cast<short>(argument));
        return 0;
    }
    std::vector<std::pair<short, short>> heard;
    std::function<void(short)> onAboutToDelete;
};

// Installs the world before the registry is made and removes it after the
// registry is gone.
struct WorldInstaller
{
    explicit WorldInstaller(World* world) { SetObjectWorldServices(world); }
    ~WorldInstaller() { SetObjectWorldServices(nullptr); }
    WorldInstaller(const WorldInstaller&) = delete;
    WorldInstaller& operator=(const WorldInstaller&) = delete;
};

class Registry : public testing::Test
{
protected:
    Registry()
    {
        SetObjectModule(&registry);
        registry.Init();
    }
    ~Registry() override
    {
        registry.Destroy();
        SetObjectModule(nullptr);
    }

    ObjSelector* Kind(unsigned int guid) { return catalog.Guid(guid); }
    // A plain object of the kind, not yet registered.
    cXObject* Make(unsigned int guid = kLamp) { return registry.ConstructObject(Kind(guid), nullptr); }
    // Registered under the id (0: a new one) and initialised.
    cXObject* Add(unsigned int guid = kLamp, short id = 0)
    {
        cXObject* object = Make(guid);
        EXPECT_NE(registry.AddObject(object, id), 0);
        object->Initialize();
        return object;
    }
    // On a tile of the world, as a root.
    static void Stand(cXObject* object, int x, int y)
    {
        object->SetLocation(FTilePt{x * 16 + 8, y * 16 + 8});
        PlacementSpec spec(object->GetLocation(), 1, nullptr, -1);
        object->Place(&spec);
    }
    std::vector<short> ListIds()
    {
        std::vector<short> ids;
        for (cXObject* at = registry.GetFirstXObject(); at; at = at->GetNextObject())
            ids.push_back(at->GetID());
        return ids;
    }

    World world;
    WorldInstaller installer{&world};
    cattest::Catalog catalog{cattest::Database(std::string(kKinds) + kWardrobeKind, true, kProps)};
    ObjectModule registry;
};

} // namespace regtest
