// The invitation object a household's lot gains so that visitors have a
// reason to come: made out of the world and placed at the lot's entrance, or
// deleted again when it cannot stand there.
#include "level/lots/LotServices.h"
#include "simulation/world/grid/LotsLayout.h"
#include "simulation/world/lotpath/WorldSpacePartition.h"
#include "simulation/world/traffic/WorldPathPlanner.h"
#include "tests/simulation/objects/FakeWorldGrid.h"
#include "tests/simulation/objects/RegistryFixture.h"
#include "tests/simulation/world/WaypointFixture.h"
#include "tools/disc/gamedata/WaypointsWriter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

constexpr unsigned int kInvitation = 375144999;

const char* kInvitationKind = R"(,
    {"name": "invitation", "definitions": [{"id": 1, "guid": 375144999}]})";

// One lot of 8 tiles at (8, 8) in a world grid of 32 tiles, its main
// entrance where the test puts it.
class Invitation : public testing::Test
{
protected:
    Invitation()
    {
        SetObjectModule(&registry);
        registry.Init();
        LotsLayout::LotRow row;
        row.kind = "LogicalLot";
        row.access = "Private";
        row.x1 = row.originX = 8;
        row.y1 = row.originY = 8;
        row.x2 = row.y2 = 16;
        EXPECT_TRUE(layout.InitializeLayout(nullptr, 512, 512, {row}));
        SetTownLayout(&layout);
    }
    ~Invitation() override
    {
        WorldPathPlanner::DestroySingleton();
        SetTownLayout(nullptr);
        registry.KillAllObjects();
        registry.Destroy();
        SetObjectModule(nullptr);
    }
    void Entrance(float x, float y)
    {
        tavsdisc::WaypointsDesc desc;
        desc.records = {waytest::Point(1, x, y, 0, 8)};
        std::vector<std::uint8_t> bytes;
        std::string error;
        ASSERT_TRUE(tavsdisc::WriteWaypoints(desc, bytes, error)) << error;
        WorldPathPlanner::CreateSingleton(std::make_unique<WorldSpacePartition>(bytes.data(), bytes.size()));
    }
    std::vector<cXObject*> Invitations()
    {
        std::vector<cXObject*> found;
        for (cXObject* object = registry.GetFirstXObject(); object; object = object->GetNextObject())
            if (object->GetGUID() == kInvitation)
                found.push_back(object);
        return found;
    }
    AbstractLot* Node() { return layout.GetLogicalLotFromID(1)->GetOwner(); }

    worldtest::FakeWorldGrid grid{32};
    regtest::World world;
    regtest::WorldInstaller installer{&world};
    cattest::Catalog catalog{cattest::Database(kInvitationKind)};
    ObjectModule registry;
    LotsLayout layout;
};

TEST_F(Invitation, IsDeletedWhenTheEntranceCannotHoldIt)
{
    // Off the world grid, or on it without the placement flags its trees
    // would give it: either way it cannot stand there and goes again.
    for (float y : {40.5f, 9.5f})
    {
        Entrance(10.5f, y);
        EXPECT_TRUE(LevelLots::AddInvitationObject(Node())) << y;
        EXPECT_TRUE(Invitations().empty()) << y;
    }
}

TEST_F(Invitation, NeedsALotButNotTheKind)
{
    EXPECT_FALSE(LevelLots::AddInvitationObject(nullptr));
    EXPECT_FALSE(LevelLots::AddInvitationObject(layout.GetRoot()));
    // A catalogue without the kind leaves the lot as it is.
    cattest::Catalog without{cattest::Database("")};
    Entrance(10.5f, 9.5f);
    EXPECT_TRUE(LevelLots::AddInvitationObject(Node()));
    EXPECT_TRUE(Invitations().empty());
}

} // namespace
