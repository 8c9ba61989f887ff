/*
 * Checks slot descriptors on their way from storage to live slots. Descriptors are streamed at
 * several versions and read back to pin the migration of old data, then compiled into a small
 * database from which the loader builds object, routing and sprite slots. The two list classes are
 * compared as well: the quick-data one refuses edits, while the chunk one can be edited, saved and
 * reloaded through a fake file added to the same database. The last test covers the shared
 * any-direction slot, which depends on the statics having been started.
 */
#include "tests/simulation/base/chunk/FakeResFile.h"
#include "tests/simulation/base/objectdata/ObjectDbFixture.h"

#include "simulation/base/common/SimCoreStatics.h"
#include "simulation/base/objectdata/SlotDescriptor.h"
#include "simulation/base/save/ReconBuffer.h"
#include "simulation/base/save/ReconBuilder.h"
#include "tests/support/RecordWriter.h"

#include <gtest/gtest.h>

#include <limits>

#include <vector>

namespace
{

using objtest::ObjectDb;

// A routing descriptor with every field away from its default.
SlotDescriptor Routing()
{
    SlotDescriptor d;
    d.type = kSlotRouting;
    d.x = 1.5f;
    d.y = -2.25f;
    d.z = 2.75f;
    d.objectValue = 11;
    d.objectFlags = 0x2;
    d.standardHeight = 4;
    d.multipliers[0] = 1;
    d.multipliers[1] = 2;
    d.multipliers[2] = 3;
    // Sets both old facing bits, 0x200 and 0x400, beside the ordinary bits 0x11, so the version
    // table can show which bits are taken as a facing and which stay.
    d.flags = 0x600 | 0x11;
    d.furtherValue = 7;
    d.minDistance = 2;
    d.optimalDistance = 3;
    d.maxDistance = 4;
    d.rate = 0.5f;
    d.facing = 5;
    d.resolution = 8;
    d.sharedValue = 9;
    return d;
}

// Writes at the given version and reads back at the same one; the version is passed in both times,
// so the two calls must agree. The descriptor read into starts at its defaults, which is what
// shows through for fields an old version did not store. DoStream serves both directions, hence
// the writable copy.
SlotDescriptor RoundTrip(const SlotDescriptor& written, int version)
{
    SlotDescriptor copy = written;
    std::vector<unsigned char> bytes =
        recordtest::WriteRecord([&](ReconBuffer* buffer) { copy.DoStream(buffer, version); });
    SlotDescriptor read;
    ReconBuffer reader(bytes.data(), static_cast<int>(bytes.size()), ReconBuffer::kRead);
    read.DoStream(&reader, version);
    EXPECT_FALSE(reader.Failed());
    return read;
}

struct VersionCase
{
    const char* name;
    int version;
    float z;
    unsigned int flags;
    int facing;
    int minDistance;
    float rate;
    int standardHeight;
    int resolution;
    int sharedValue;
};

class SlotStreamVersions : public testing::TestWithParam<VersionCase>
{
};

// What each older stream version kept, and how reading migrates the rest.
TEST_P(SlotStreamVersions, MigrateAsTheyAreRead)
{
    const VersionCase& c = GetParam();
    const SlotDescriptor read = RoundTrip(Routing(), c.version);
    EXPECT_EQ(read.type, kSlotRouting);
    EXPECT_FLOAT_EQ(read.x, 1.5f);
    EXPECT_FLOAT_EQ(read.z, c.z);
    EXPECT_EQ(read.flags, c.flags);
    EXPECT_EQ(read.facing, c.facing);
    EXPECT_EQ(read.minDistance, c.minDistance);
    EXPECT_FLOAT_EQ(read.rate, c.rate);
    EXPECT_EQ(read.standardHeight, c.standardHeight);
    EXPECT_EQ(read.resolution, c.resolution);
    EXPECT_EQ(read.sharedValue, c.sharedValue);
}

INSTANTIATE_TEST_SUITE_P(Versions, SlotStreamVersions,
                         testing::Values(
                             // Whole heights, no flags, and distances counted in tiles.
                             VersionCase{"V0", 0, 2.0f, 0, -2, 256, 0.1875f * 0.0625f, 0, 16, 0},
                             VersionCase{"V2", 2, 2.75f, 0, -2, 256, 0.1875f * 0.0625f, 0, 16, 0},
                             // The facing in two flag bits: 0x200 wins, and only its bit goes.
                             VersionCase{"V3", 3, 2.75f, 0x411, -3, 256, 0.1875f * 0.0625f, 0, 16, 0},
                             VersionCase{"V7", 7, 2.75f, 0x411, -3, 32, 0.5f * 0.0625f, 0, 16, 0},
                             VersionCase{"V8", 8, 2.75f, 0x411, -3, 32, 0.5f * 0.0625f, 4, 16, 0},
                             VersionCase{"V9", 9, 2.75f, 0x611, 5, 32, 0.5f * 0.0625f, 4, 16, 0},
                             VersionCase{"V10", 10, 2.75f, 0x611, 5, 2, 0.5f, 4, 8, 0},
                             VersionCase{"V168", 168, 2.75f, 0x611, 5, 2, 0.5f, 4, 8, 9}),
                         [](const testing::TestParamInfo<VersionCase>& row) { return std::string(row.param.name); });

// The oldest form keeps whole heights in 16 bits, and any height read from
// a newer block can be saved in it.
TEST(SlotStream, WholeHeightsDropTheFractionAndStayInSixteenBits)
{
    // Fractions are cut towards zero, so -2.75 gives -2, not -3. Values outside -32768 to 32767
    // are clamped and NaN becomes 0, because converting such floats straight to a 16-bit integer
    // is undefined in C++.
    struct Row
    {
        float z;
        float stored;
    } rows[] = {
        {2.75f, 2.0f},
        {-2.75f, -2.0f},
        {1e9f, 32767.0f},
        {-1e9f, -32768.0f},
        {40000.0f, 32767},
        {std::numeric_limits<float>::quiet_NaN(), 0.0f},
        {std::numeric_limits<float>::infinity(), 32767.0f},
    };
    for (const Row& row : rows)
    {
        SlotDescriptor d = Routing();
        d.z = row.z;
        EXPECT_EQ(RoundTrip(d, 0).z, row.stored) << row.z;
    }
}

// Version 8 still takes the facing from the flags. With 0x200 clear, 0x400 alone decides: it gives
// -1 and is then removed, leaving no flags.
TEST(SlotStream, OldFacingAwayBit)
{
    SlotDescriptor d = Routing();
    d.flags = 0x400;
    const SlotDescriptor read = RoundTrip(d, 8);
    EXPECT_EQ(read.facing, -1);
    EXPECT_EQ(read.flags, 0u);
}

// The ids are out of order on purpose for the lookup by index. The bare type 2 is none of the
// three live kinds: the loader passes over it, but the descriptor lists keep it.
const char* const kSlots = R"({"objects": [{"name": "bench", "slots": [
    {"id": 4, "slots": [{"type": "routing", "x": 0.5, "flags": 5, "minDistance": 32, "facing": -3, "sharedValue": 7},
                        {"type": "object", "z": 1.5, "objectValue": 8, "objectFlags": 2},
                        {"type": 2},
                        {"type": "sprite", "y": 2}]},
    {"id": 1, "slots": [{}]}]}]})";

TEST(SlotLoader, BuildsTheLiveSlotsOfTheKindsAsked)
{
    ObjectDb db(kSlots);
    const unsigned int bench = ObjectDb::Id("bench");
    std::vector<ObjectSlot> objects;
    std::vector<RoutingSlot> routing;
    std::vector<SpriteSlot> sprites;
    // A made-up address, used only to compare identity. Nothing on this path may dereference it.
    auto* owner = reinterpret_cast<SimObject*>(0x10);
    ASSERT_TRUE(SlotLoader(bench).Load(4, &objects, &routing, &sprites, owner));
    ASSERT_EQ(routing.size(), 1u);
    EXPECT_FLOAT_EQ(routing[0].x, 0.5f);
    EXPECT_EQ(routing[0].flags, 5u);
    EXPECT_EQ(routing[0].minDistance, 32);
    // Defaults are filled in field by field: the optimal distance stays 16 even though the minimum
    // given is 32.
    EXPECT_EQ(routing[0].optimalDistance, 16); // the descriptor's default
    EXPECT_FLOAT_EQ(routing[0].rate, 0.1875f);
    EXPECT_EQ(routing[0].facing, -3);
    EXPECT_EQ(routing[0].sharedValue, 7);
    // The offset is added to the slot's own position: 0.5 + 1 = 1.5.
    routing[0].SetModelOffset(1.0f, 2.0f);
    EXPECT_FLOAT_EQ(routing[0].GetXOffset(), 1.5f);
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(objects[0].value, 8);
    EXPECT_EQ(objects[0].flags, 2u);
    EXPECT_EQ(objects[0].GetHeight(), 5); // 0 stands for the standard height
    ASSERT_EQ(sprites.size(), 1u);
    EXPECT_EQ(sprites[0].GetObject(), owner);

    // Only the routing slots asked for; the object and sprite ones skipped.
    routing.clear();
    ASSERT_TRUE(SlotLoader(bench).Load(4, nullptr, &routing, nullptr, nullptr));
    EXPECT_EQ(routing.size(), 1u);
    // A sprite slot needs its object.
    sprites.clear();
    ASSERT_TRUE(SlotLoader(bench).Load(4, nullptr, nullptr, &sprites, nullptr));
    EXPECT_TRUE(sprites.empty());
    // An id the file does not have and a file the database does not have both make Load return
    // false.
    EXPECT_FALSE(SlotLoader(bench).Load(2, &objects, &routing, &sprites, owner));
    EXPECT_FALSE(SlotLoader(12345).Load(4, &objects, &routing, &sprites, owner));
}

TEST(SlotLists, QuickDataByIndexAndTheChunkForm)
{
    ObjectDb db(kSlots);
    const unsigned int bench = ObjectDb::Id("bench");
    QuickDataSlotDescList quick;
    EXPECT_FALSE(quick.LoadFromIndex(bench, 3));
    // Indexes count from 1 in ascending id order, not source order: 1 is id 1, 2 is id 4, and 3 is
    // past the end.
    ASSERT_TRUE(quick.LoadFromIndex(bench, 2));
    EXPECT_EQ(quick.GetDataID(), (ObjectDataID{bench, 4}));
    EXPECT_EQ(quick.GetNumSlots(), 4);
    EXPECT_EQ(quick.GetSlot(4), nullptr);
    EXPECT_FALSE(quick.AddSlot(SlotDescriptor()));
    EXPECT_FALSE(quick.SaveDataByID(ObjectDataID{bench, 4}));

    // Chunk form: edited, saved at version 0, read back as version 0 kept it.
    FakeResFile chunks;
    // File 99 now resolves to the fake chunk file. It is declared after db and so destroyed first,
    // which is why it has to be removed from the database at the end.
    db.Database().AddFile(99, &chunks);
    IFFSlotDescList edited;
    for (int i = 0; i < quick.GetNumSlots(); ++i)
        EXPECT_TRUE(edited.AddSlot(*quick.GetSlot(i)));
    EXPECT_FALSE(edited.RemoveSlot(4));
    EXPECT_FALSE(edited.RemoveSlot(-1));
    // Takes out the object slot; the later ones move down, so the type 2 slot is now at index 1.
    ASSERT_TRUE(edited.RemoveSlot(1));
    ASSERT_EQ(edited.GetNumSlots(), 3);
    EXPECT_EQ(edited.GetSlot(1)->type, 2);
    ASSERT_TRUE(edited.SaveDataByID(ObjectDataID{99, 6}));

    IFFSlotDescList read;
    ASSERT_TRUE(read.LoadFromDataID(ObjectDataID{99, 6}));
    ASSERT_EQ(read.GetNumSlots(), 3);
    EXPECT_EQ(read.GetSlot(0)->type, kSlotRouting);
    EXPECT_EQ(read.GetSlot(0)->flags, 0u);            // version 0 kept no flags
    EXPECT_EQ(read.GetSlot(0)->minDistance, 16 * 16); // nor distances
    // A missing id fails without emptying the list read just before.
    EXPECT_FALSE(read.LoadFromDataID(ObjectDataID{99, 7}));
    EXPECT_EQ(read.GetNumSlots(), 3);

    // A block cut short is refused and leaves the list as it was.
    chunks.mEntries[{IFFSlotDescList::kResourceType, short{6}}].handle->size -= 6;
    EXPECT_FALSE(read.LoadFromDataID(ObjectDataID{99, 6}));
    EXPECT_EQ(read.GetNumSlots(), 3);
    db.Database().RemoveFile(99);
}

TEST(RoutingSlot, AnyDirectionIsCompletedOnItsFirstCall)
{
    SimCoreStaticsStartup();
    // These checks come before the first GetSlotAnyDirection call: until then the static shows no
    // flags, while the slot returned has 0x155, that is bits 0, 2, 4, 6 and 8.
    EXPECT_EQ(RoutingSlot::mSlotAnyDirection.flags, 0u);
    EXPECT_EQ(RoutingSlot::mSlotAnyDirection.minDistance, 16);
    const RoutingSlot any = RoutingSlot::GetSlotAnyDirection();
    EXPECT_EQ(any.flags, 0x155u);
    EXPECT_EQ(any.GetMinDistance(), 16);
    // Distances are in sixteenths of a tile, so the range 16 to 80 is one to five tiles.
    EXPECT_EQ(any.GetMaxDistance(), 80);
    EXPECT_EQ(any.GetOptimalDistance(), 16); // within its range, as the goal builder wants
    EXPECT_TRUE(any.IsAnyFacingAllowed());
    EXPECT_EQ(any.facing, -3);
    EXPECT_EQ(any.multipliers[0], 1);
}

} // namespace
