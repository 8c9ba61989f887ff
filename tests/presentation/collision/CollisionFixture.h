// A 16 x 16 world whose lot (world tiles 1..14) is written in the lot
// language, a registry over the object tests' kinds and a few of these tests'
// own (a crate, a door's part, objects with interactions, a two-part couch), persons
// with households, and a ground whose triangles are unit-wide columns along
// world x, unroutable from a chosen x on.
#pragma once

#include "presentation/collision/CollisionMap.h"
#include "presentation/collision/CollisionServices.h"
#include "simulation/person/person/cXPerson.h"
#include "simulation/person/services/PersonServices.h"
#include "simulation/town/household/FamilyImpl.h"
#include "simulation/town/record/Neighbor.h"
#include "simulation/world/grid/FixedWorld.h"
#include "simulation/world/grid/LotsLayout.h"
#include "simulation/world/services/WorldServices.h"
#include "tests/simulation/objects/RegistryFixture.h"
#include "tests/simulation/world/LotFixture.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace collisiontest
{

// Builds a small world with objects, persons and ground for collision tests. The World fixture
// installs its own members as the process-wide services, and its destructor takes them down again
// in a set order. A test typically builds a lot, adds objects by guid, stands them on tiles and
// adds persons to one of two households. ColumnGround answers the ground queries from plain
// arithmetic and public fields that a test may change at any time. The guids here must match the
// decimal ones in the kinds' JSON: kCrate, 0x2100, is 8448 there.
enum Guid : unsigned int
{
    kCrate = 0x2100,
    // This is the door's part at sub-index 0, 0; the definition with sub-index -1 has guid 8455
    // and no name here.
    kDoor = 0x2101,
    kToy = 0x2102,
    kBench = 0x2103,
    kCouchMaster = 0x2104,
    kCouchFollower = 0x2105,
    kCouchLeader = 0x2106,
    // Written as 2179383033 in the JSON. It is above the largest 32-bit signed value, so the enum
    // needs its unsigned underlying type.
    kIgnored = 0x81E6BEF9,
};

// The toy's two interactions share the default area; the bench has one of
// its own, 1 tile across from subtile (1, 0), and one default.
inline const char* kKinds = R"(,
    {"name": "crate", "definitions": [{"id": 1, "guid": 8448}]},
    {"name": "door", "definitions": [
        {"id": 1, "guid": 8455, "type": 8, "group": 21, "subIndex": -1},
        {"id": 2, "guid": 8449, "type": 8, "group": 21, "subIndex": [0, 0], "height": 2}],
     "functionTables": [{"id": 2, "trees": {"15": 4410}}]},
    {"name": "toy", "definitions": [{"id": 1, "guid": 8450, "treeTable": 7}],
     "treeTables": [{"id": 7, "entries": [{"index": 0, "orderIndex": 0, "actionTree": 4096},
                                          {"index": 1, "orderIndex": 1, "actionTree": 4096}]}]},
    {"name": "bench", "definitions": [{"id": 1, "guid": 8451, "treeTable": 7}],
     "treeTables": [{"id": 7, "entries": [
        {"index": 0, "orderIndex": 0, "actionTree": 4096, "flags": 4096,
         "activation": {"x": 1, "y": 0, "extents": [0, 2, 2, 0]}},
        {"index": 1, "orderIndex": 1, "actionTree": 4096}]}]},
    {"name": "couch", "definitions": [
        {"id": 1, "guid": 8452, "group": 12, "subIndex": -1},
        {"id": 2, "guid": 8453, "group": 12, "subIndex": [0, 0], "treeTable": 7, "leadValue": 1},
        {"id": 3, "guid": 8454, "group": 12, "subIndex": [1, 0], "lead": 1, "treeTable": 7, "leadValue": -1}],
     "treeTables": [{"id": 7, "entries": [{"index": 0, "orderIndex": 0, "actionTree": 4096}]}]},
    {"name": "ignored", "definitions": [{"id": 1, "guid": 2179383033, "treeTable": 7}],
     "treeTables": [{"id": 7, "entries": [{"index": 0, "orderIndex": 0, "actionTree": 4096}]}]})";

class Layout16 : public WorldServices
{
public:
    int GetWorldLayoutWidth() const override { return 16; }
    int GetWorldLayoutHeight() const override { return 16; }
};

// Ground everywhere at height 0. Each unit column along world x is one
// triangle; neighbouring columns share the edge between them.
class ColumnGround : public CollisionServices
{
public:
    // Each cast hits, whatever the search distance, which is ignored. The hit record is optional;
    // without it only the height is returned.
    bool FindOuterLotIntersectionDown(const EVec3& position, float, float& height, RaycastLastHit* hit) const override
    {
        ++rays;
        height = 0.0f;
        if (hit)
        {
            hit->m_point = EVec3(position.x, position.y, 0.0f);
            hit->m_valid = true;
            // Rounds down instead of truncating: x = 3.7 gives 3 and x = -0.5 gives -1, where
            // truncation would put it in column 0.
            hit->m_triangle = static_cast<int>(std::floor(position.x));
            // The limit itself is unroutable: with 5, x = 5.0 is flagged and 4.99 is not. The flag
            // goes by position and not by triangle, so a whole-number limit keeps each column
            // uniform.
            hit->m_vertexFlags = position.x >= unroutableFromX ? kSurfaceUnroutable : 0u;
        }
        return true;
    }
    // Returns the number of shared corners: 3 for the same triangle, 2 for neighbours, 0
    // otherwise. The shared points are written only when the result is 2.
    int CoincidenceTest(const RaycastLastHit& a, const RaycastLastHit& b, EVec3* shared) const override
    {
        const int apart = std::abs(a.m_triangle - b.m_triangle);
        if (apart == 0)
            return 3;
        if (apart != 1)
            return 0;
        // Column n spans n to n + 1, so the edge between columns 3 and 4 lies at x = 4, the larger
        // number.
        const float x = static_cast<float>(std::max(a.m_triangle, b.m_triangle));
        shared[0] = EVec3(x, -50.0f, 0.0f);
        shared[1] = EVec3(x, 50.0f, 0.0f);
        return 2;
    }
    float GetWorldExtentX() const override { return extent; }
    float GetWorldExtentY() const override { return extent; }
    // Replaces whatever the caller's vector held; it does not append.
    void GetSpawnedPeople(std::vector<cXPerson*>& out) const override { out = spawned; }
    void GetReservedPeople(std::vector<cXPerson*>& out) const override { out = reserved; }
    bool GetPersonBoundSphere(cXPerson*, EBoundSphere& sphere) const override
    {
        // The same sphere is given for each person, and it is written even when the result is
        // false.
        sphere = bound;
        return hasBound;
    }

    // The person's own last hit, where it stands.
    RaycastLastHit HitAt(float x, float y) const
    {
        RaycastLastHit hit;
        float height = 0.0f;
        // This goes through the counted cast and adds one to rays, so a test that counts casts
        // should note the counter after calling it.
        FindOuterLotIntersectionDown(EVec3(x, y, 0.0f), 2.0f, height, &hit);
        return hit;
    }

    std::vector<cXPerson*> spawned;
    std::vector<cXPerson*> reserved;
    EBoundSphere bound;
    bool hasBound = false;
    // Far beyond the 16-unit extent, so the whole ground is routable until a test lowers it.
    float unroutableFromX = 1000.0f;
    float extent = 16.0f;
    // Mutable because the cast that counts it is a const method.
    mutable int rays = 0;
};

class World : public testing::Test
{
protected:
    World()
    {
        SetObjectModule(&registry);
        registry.Init();
        cXPerson::InstallPersonClass();
        SetSpawnerManager(&spawner);
        SetPersonTownServices(&town);
        SetWorldServices(&layout16);
        SetCollisionServices(&ground);
        // The map's state outlives a fixture, so each test starts by resetting it.
        CollisionMap::ResetCollisionMap();
    }
    ~World() override
    {
        // Objects go first, while the services and the person class are still installed.
        registry.KillAllObjects();
        cXPerson::UninstallPersonClass();
        SetSpawnerManager(nullptr);
        SetPersonTownServices(nullptr);
        cXPerson::DeleteCollisionGrid();
        cFixedWorld::DestroyTheWorld();
        SetTownLayout(nullptr);
        SetWorldServices(nullptr);
        SetCollisionServices(nullptr);
        registry.Destroy();
        SetObjectModule(nullptr);
    }

    // The lot's statements on lot-local tiles; world tile = local + 1.
    void BuildLot(const std::string& statements)
    {
        // Fourteen tiles from origin 1 cover world tiles 1 to 14, which gives the bounds 1.0 to
        // 15.0. Local tile 0 is world tile 1, and local tile 13 is world tile 14.
        lottest::InstallLot(lots, 3, "lot 14 14\norigin 1 1\n" + statements, 1.0f, 1.0f, 15.0f, 15.0f);
    }

    ObjSelector* Kind(unsigned int guid) { return catalog.Guid(guid); }
    cXObject* Add(unsigned int guid)
    {
        cXObject* object = registry.ConstructObject(Kind(guid), nullptr);
        if (!object)
        {
            // Records a failure without ending the test, so the caller still receives the null.
            ADD_FAILURE() << "no object of kind " << guid;
            return nullptr;
        }
        EXPECT_NE(registry.AddObject(object, 0), 0);
        object->Initialize();
        return object;
    }
    // Centred on the tile, on level 1.
    static void Stand(cXObject* object, int tileX, int tileY, short facing = 0)
    {
        object->SetLevel(1);
        object->SetData(kFieldDirection, facing);
        // A tile is 16 subtiles wide and 8 is its middle: tile 3 gives 3 * 16 + 8 = 56. The
        // location has to be set before the placement spec below, which reads it back.
        object->SetLocation(FTilePt{tileX * 16 + 8, tileY * 16 + 8});
        PlacementSpec spec(object->GetLocation(), 1, nullptr, -1);
        object->Place(&spec);
    }
    // A person of the household, with a record of its own.
    cXPerson* AddPerson(Family* family)
    {
        // Ids start at 1 and follow the order of creation: the record at index 0 has id 1.
        const short id = static_cast<short>(records.size() + 1);
        auto record = std::make_unique<Neighbor>(id, Kind(regtest::kVisitor));
        record->SetFamily(family);
        // The town gets a plain pointer while records keeps ownership. The record lives on the
        // heap, so its address holds when the vector grows. This must come before the move below,
        // which empties the local pointer.
        town.AddNeighbor(record.get());
        records.push_back(std::move(record));
        auto* person = dynamic_cast<cXPerson*>(registry.ConstructObject(Kind(regtest::kVisitor), nullptr));
        EXPECT_NE(person, nullptr);
        EXPECT_NE(registry.AddObject(person, 0), 0);
        // Set before Initialize, so the person already carries its record's id when it
        // initialises.
        person->SetPersonData(cXPerson::kRecordIdEntry, id);
        person->Initialize();
        person->SetLevel(1);
        return person;
    }

    regtest::World objects;
    // Takes the address of the member above, so the two must stay in this order.
    regtest::WorldInstaller installer{&objects};
    // Joins the object tests' kinds with the ones above, whose text begins with a comma to
    // continue the same list.
    cattest::Catalog catalog{cattest::Database(std::string(regtest::kKinds) + kKinds, true)};
    ObjectModule registry;
    SpawnerManager spawner;
    PersonTownServices town;
    Layout16 layout16;
    ColumnGround ground;
    LotsLayout lots;
    FamilyImpl household{1};
    FamilyImpl neighbours{2};
    std::vector<std::unique_ptr<Neighbor>> records;
};

} // namespace collisiontest
