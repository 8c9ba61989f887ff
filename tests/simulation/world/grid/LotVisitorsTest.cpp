// Arrivals and sight on the lot tree: the waypoints where visitors appear
// unseen, the entrance a visitor walks onto, and what a tav notices on a lot.
#include "simulation/base/tree/SimRand.h"
#include "simulation/objects/object/cXObject.h"
#include "simulation/town/record/Neighbor.h"
#include "simulation/world/grid/LotsLayout.h"
#include "simulation/world/lotpath/WorldSpacePartition.h"
#include "simulation/world/traffic/WorldPathPlanner.h"
#include "tests/simulation/objects/RegistryFixture.h"
#include "tests/simulation/world/WaypointFixture.h"
#include "tools/disc/gamedata/WaypointsWriter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

using waytest::Point;

enum : unsigned int
{
    kPlain = 0x2100,
    kSofa = 0x2200,
    kPuddle = 0x3E7470F6,
    kTrash = 0x7F907075,
};

// A plain object, and three kinds of furniture: a sofa, a puddle and a pile
// of trash.
const char* kSightKinds = R"(,
    {"name": "plain", "definitions": [{"id": 1, "guid": 8448}]},
    {"name": "sofa", "definitions": [{"id": 1, "guid": 8704, "type": 4}]},
    {"name": "puddle", "definitions": [{"id": 1, "guid": 1047818486, "type": 4}]},
    {"name": "trash", "definitions": [{"id": 1, "guid": 2140172405, "type": 4}]})";

// Every piece of furniture is what eviction takes away.
class Furnished : public regtest::World
{
public:
    bool IsDeletedByEvict(cXObject*) override { return true; }
};

LotsLayout::LotRow Lot(unsigned x1, unsigned y1, unsigned x2, unsigned y2)
{
    LotsLayout::LotRow row;
    row.kind = "LogicalLot";
    row.access = "Private";
    row.x1 = x1;
    row.y1 = y1;
    row.x2 = x2;
    row.y2 = y2;
    row.originX = x1;
    row.originY = y1;
    return row;
}

// The screen shows the positions it is told to.
class Screen : public LotTreeServices
{
public:
    bool TransformToScreen(const EVec3& at, EVec2& out) override
    {
        for (const EVec3& shown : onScreen)
            if (shown.x == at.x && shown.y == at.y)
            {
                out = EVec2{at.x, at.y};
                return true;
            }
        return false;
    }
    std::vector<EVec3> onScreen;
};

// Three lots in a row along x: A at the origin, B past the reach of A's
// street waypoints, C beyond the search square around the selected tav.
class LotVisitors : public testing::Test
{
protected:
    LotVisitors()
    {
        SetObjectModule(&registry);
        registry.Init();
        EXPECT_TRUE(
            layout.InitializeLayout(nullptr, 512, 512, {Lot(0, 0, 16, 16), Lot(78, 0, 94, 16), Lot(300, 0, 316, 16)}));
        SetTownLayout(&layout);
        SetLotsLayout(&layout);
        SetLotTreeServices(&screen);
        SeedRand(7);
    }
    ~LotVisitors() override
    {
        SetLotTreeServices(nullptr);
        SetLotsLayout(nullptr);
        SetTownLayout(nullptr);
        WorldPathPlanner::DestroySingleton();
        registry.KillAllObjects();
        registry.Destroy();
        SetObjectModule(nullptr);
    }
    void Graph(const std::vector<tavsdisc::WaypointRecord>& records)
    {
        tavsdisc::WaypointsDesc desc;
        desc.records = records;
        std::vector<std::uint8_t> bytes;
        std::string error;
        ASSERT_TRUE(tavsdisc::WriteWaypoints(desc, bytes, error)) << error;
        auto graph = std::make_unique<WorldSpacePartition>(bytes.data(), bytes.size());
        ASSERT_EQ(graph->GetLoadError(), "");
        graph->RegisterEntrancePoints();
        WorldPathPlanner::CreateSingleton(std::move(graph));
    }
    // Registered and standing on a tile.
    cXObject* At(unsigned int guid, int x, int y)
    {
        cXObject* object = registry.ConstructObject(catalog.Guid(guid), nullptr);
        EXPECT_NE(registry.AddObject(object, 0), 0);
        object->Initialize();
        object->SetLocation(FTilePt{x * 16 + 8, y * 16 + 8});
        return object;
    }
    AbstractLot* Node(int id) { return layout.GetLogicalLotFromID(id)->GetOwner(); }

    Furnished world;
    regtest::WorldInstaller installer{&world};
    cattest::Catalog catalog{cattest::Database(kSightKinds)};
    ObjectModule registry;
    LotsLayout layout;
    Screen screen;
};

TEST_F(LotVisitors, OffScreenWaypointsComeFromTheLotsAroundTheSelectedTav)
{
    // A street-side waypoint (kind 0x04) near A, B's main entrance, and C's
    // own waypoint too far away to be asked.
    Graph({Point(1, 6, 3, 0, 3), Point(2, 80, 4, 0, 8), Point(3, 305, 5, 0, 3)});
    world.selected = At(kPlain, 8, 8);
    std::vector<EVec3> out;
    layout.GetRoot()->FindWaypointsOutsideScreen(out);
    // World order: the tile y first. A's street waypoint, then B's entrance
    // for want of one within reach; C lies outside the square.
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].x, 3.0f);
    EXPECT_EQ(out[0].y, 6.0f);
    EXPECT_EQ(out[1].x, 4.0f);
    EXPECT_EQ(out[1].y, 80.0f);

    // A waypoint the screen shows is no place to appear unseen.
    screen.onScreen = {EVec3{3.0f, 6.0f, 0.0f}};
    out.clear();
    layout.GetRoot()->FindWaypointsOutsideScreen(out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].y, 80.0f);

    // Without a selected tav the search centres on the origin, whose square
    // stops short of B; without waypoints nothing is found.
    world.selected = nullptr;
    screen.onScreen.clear();
    out.clear();
    layout.GetRoot()->FindWaypointsOutsideScreen(out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].y, 6.0f);
    Graph({});
    out.clear();
    layout.GetRoot()->FindWaypointsOutsideScreen(out);
    EXPECT_TRUE(out.empty());
}

TEST_F(LotVisitors, TheEntranceIsTheMainOneThenAnyThenTheMailbox)
{
    struct Case
    {
        const char* name;
        std::vector<tavsdisc::WaypointRecord> graph;
        float worldX;
        float worldY;
    };
    const Case cases[] = {
        // Main entrance (code 8) preferred to a nearer plain entrance (code 1).
        {"main entrance", {Point(1, 2, 2, 0, 8), Point(2, 8, 7, 0, 1)}, 2.0f, 2.0f},
        {"any entrance", {Point(2, 8, 7, 0, 1)}, 7.0f, 8.0f},
        // An entrance of another lot does not count: the lot's centre, as the
        // mailbox position gives it without a mailbox.
        {"another lot's entrance", {Point(3, 80, 4, 0, 8)}, 8.0f, 8.0f},
        {"no waypoints", {}, 8.0f, 8.0f},
    };
    for (const Case& c : cases)
    {
        Graph(c.graph);
        const EVec3 at = layout.GetLogicalLotFromID(1)->GetEntrancePosition();
        EXPECT_EQ(at.x, c.worldX) << c.name;
        EXPECT_EQ(at.y, c.worldY) << c.name;
    }
}

TEST_F(LotVisitors, ATavSeesTheFirstAdmittedObjectWithinSixTiles)
{
    Neighbor tav;
    cXObject* eyes = At(kPlain, 2, 2);
    tav.SetPerson(eyes);
    struct Case
    {
        const char* name;
        unsigned int guid;
        int x;
        AbstractLot::ObjectPredicate predicate;
        bool broken;
        bool seen;
    };
    const Case cases[] = {
        {"a broken plain object", kPlain, 4, &cXObject::IsBroken, true, true},
        {"an unbroken one", kPlain, 4, &cXObject::IsBroken, false, false},
        {"a broken plain object out of sight", kPlain, 9, &cXObject::IsBroken, true, false},
        // Furniture is noticed only as a puddle or as trash.
        {"a broken sofa", kSofa, 4, &cXObject::IsBroken, true, false},
        {"a puddle", kPuddle, 4, &cXObject::IsPuddleOrAshPileObject, false, true},
        {"trash", kTrash, 4, &cXObject::IsTrashPile, false, true},
    };
    for (const Case& c : cases)
    {
        cXObject* object = At(c.guid, c.x, 2);
        object->SetData(kFieldBroken, c.broken ? 1 : 0);
        EXPECT_EQ(Node(1)->CanSeeObject(&tav, c.predicate), c.seen ? object : nullptr) << c.name;
        registry.KillObject(object->GetID());
    }
    EXPECT_EQ(Node(1)->CanSeeObject(nullptr, &cXObject::IsBroken), nullptr);
    tav.SetPerson(nullptr);
}

} // namespace
