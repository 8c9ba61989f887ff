/*
 * Checks the turning of coordinate pairs by a facing, and the chain that links the parts of a
 * multi-tile object. The chain tests create a whole bed through the registry, then remove, rejoin
 * and delete parts while comparing the order of GUIDs. The last test joins both subjects, as part
 * offsets are taken from the lead and turned with its facing.
 */
#include "tests/simulation/objects/RegistryFixture.h"

#include <gtest/gtest.h>

namespace
{

using namespace regtest;

TEST(cXMTObject, CardinalRotationOfFractions)
{
    float x = 0.5f;
    float y = -0.25f;
    // Facing 2 is a quarter turn that takes (x, y) to (-y, x), so (0.5, -0.25) becomes (0.25,
    // 0.5).
    CardinalRotateCoords(2, x, y);
    EXPECT_FLOAT_EQ(x, 0.25f);
    EXPECT_FLOAT_EQ(y, 0.5f);
    // Facing 5 is no quarter turn, and the pair is zeroed instead of being left alone.
    CardinalRotateCoords(5, x, y);
    EXPECT_FLOAT_EQ(x, 0.0f);
    EXPECT_FLOAT_EQ(y, 0.0f);
}

TEST(cXMTObject, CardinalRotation)
{
    // Facings wrap at 8, so 10 acts as 2 and takes (1, 2) to (-2, 1).
    const struct
    {
        int facing;
        int x, y;
        int rx, ry;
    } cases[] = {{0, 1, 0, 1, 0}, {2, 1, 0, 0, 1},   {4, 1, 0, -1, 0}, {6, 1, 0, 0, -1},
                 {3, 1, 0, 0, 0}, {10, 1, 2, -2, 1}, {4, 2, -3, -2, 3}};
    for (const auto& c : cases)
    {
        int x = c.x;
        int y = c.y;
        CardinalRotateCoords(c.facing, x, y);
        EXPECT_EQ(x, c.rx) << c.facing;
        EXPECT_EQ(y, c.ry) << c.facing;
    }
}

// Goes back to the first part before walking, so the list is the same whichever member is passed
// in.
std::vector<unsigned int> Chain(cXMTObject* any)
{
    std::vector<unsigned int> guids;
    for (cXMTObject* part = any->GetFirstMultiTileObject(); part; part = part->GetNextMultiTileObject())
        guids.push_back(part->GetGUID());
    return guids;
}

TEST_F(Registry, PartsLeaveTheChainAndALeadHandsOver)
{
    const short id = registry.MakeNewOutOfWorldObject(Kind(kBedMaster), nullptr);
    auto* lead = dynamic_cast<cXMTObject*>(registry.GetXObjectFromID(id));
    auto* middle = dynamic_cast<cXMTObject*>(registry.GetObjectByGUID(kBedPart01));
    auto* last = dynamic_cast<cXMTObject*>(registry.GetObjectByGUID(kBedPart11));
    auto* second = dynamic_cast<cXMTObject*>(registry.GetObjectByGUID(kBedPart00));
    ASSERT_TRUE(lead && middle && last && second);
    EXPECT_TRUE(lead->IsLeadObject());
    EXPECT_FALSE(last->IsLeadObject());
    EXPECT_TRUE(last->IsPartOfMe(lead));
    EXPECT_EQ(last->GetLeadObject(), lead);

    middle->RemoveFromChain();
    EXPECT_EQ(Chain(lead), (std::vector<unsigned int>{kBedLead, kBedPart00, kBedPart11}));
    EXPECT_FALSE(middle->IsReallyMultiTile());
    EXPECT_FALSE(lead->IsPartOfMe(middle));

    // The next part takes over as lead, and the parts behind it must find the new first one as
    // well.
    lead->RemoveFromChain();
    EXPECT_TRUE(second->IsLeadObject());
    EXPECT_EQ(last->GetFirstMultiTileObject(), second);
    EXPECT_EQ(Chain(last), (std::vector<unsigned int>{kBedPart00, kBedPart11}));
    EXPECT_FALSE(lead->IsReallyMultiTile());

    // Joining again appends behind the last part.
    middle->SetLeader(second);
    EXPECT_EQ(Chain(second), (std::vector<unsigned int>{kBedPart00, kBedPart11, kBedPart01}));
    // Deleting what is now a chain of three and a lone part leaves nothing.
    registry.KillObject(last->GetID());
    // The old lead left the chain, so it needs a kill of its own, whereas killing one member took
    // the other two along.
    registry.KillObject(lead->GetID());
    EXPECT_EQ(registry.GetFirstXObject(), nullptr);
}

TEST_F(Registry, OffsetsTurnWithTheLeadsFacing)
{
    const short id = registry.MakeNewOutOfWorldObject(Kind(kBedMaster), nullptr);
    auto* lead = dynamic_cast<cXMTObject*>(registry.GetXObjectFromID(id));
    auto* part = dynamic_cast<cXMTObject*>(registry.GetObjectByGUID(kBedPart00));
    lead->SetData(kFieldDirection, 4);
    // The direction was written after the bed was made, so the offsets have to be worked out again
    // before they are read.
    lead->AssignOffsets();
    // (0, 0) less the lead's (1, 0) is (-1, 0), turned half round.
    EXPECT_EQ(part->GetRotX(), 1);
    EXPECT_EQ(part->GetRotY(), 0);
    EXPECT_EQ(lead->GetRotX(), 0);
    EXPECT_EQ(lead->GetRotY(), 0);
}

} // namespace
