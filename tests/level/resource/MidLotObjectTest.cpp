// The mid-lot record's progression levels and the one instance it owns.
#include "level/resource/MidLotObject.h"
#include "foundation/io/EMemoryStream.h"
#include "level/resource/EMidLotInstance.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

// Copies the bytes from 0 up to the stream's write position, so that a test can open a read stream
// on exactly what was written.
std::vector<unsigned char> Bytes(const EMemoryWriteStream& stream)
{
    std::vector<unsigned char> out;
    for (int i = 0; i < const_cast<EMemoryWriteStream&>(stream).GetPosition(); ++i)
        out.push_back(stream[i]);
    return out;
}

TEST(MidLotObject, AnOldRecordHasOneProgressionLevelThatCannotRise)
{
    EMemoryWriteStream out;
    // A record of version 7 holds its four ids once, not once per level. Of 11 to 14, the second
    // comes back as the hi-res model and the fourth as the hi-res datasets.
    out << EVec3(1, 2, 3) << EVec3() << EVec3(1, 1, 1);
    out << 11u << 12u << 13u << 14u << 5u << 6u << 20.0f << 0.0f;
    const std::vector<unsigned char> bytes = Bytes(out);
    EMemoryReadStream in(bytes.data(), static_cast<int>(bytes.size()));
    MidLotObject object;
    ASSERT_TRUE(object.ReadRecord(static_cast<EStream&>(in), 7));
    EXPECT_EQ(object.GetNbProgressionLevel(), 1u);
    EXPECT_EQ(object.GetHiResModelId(), 12u);
    EXPECT_EQ(object.GetHiResDatasetsId(), 14u);
    // With one level, index 0 is already the last, so a rise returns 0 and leaves the index alone.
    EXPECT_EQ(object.IncreaseCurrentProgressionLevel(), 0u);
    EXPECT_EQ(object.GetCurrentProgressionLevel(), 0u);
}

TEST(MidLotObject, LevelsRiseToTheLastAndShrinkWithTheCount)
{
    MidLotObject object;
    // Four levels have the indices 0 to 3. Each rise returns the index it arrives at, and the
    // fourth call stays at 3.
    object.SetNbProgressionLevel(4);
    EXPECT_EQ(object.IncreaseCurrentProgressionLevel(), 1u);
    EXPECT_EQ(object.IncreaseCurrentProgressionLevel(), 2u);
    EXPECT_EQ(object.IncreaseCurrentProgressionLevel(), 3u);
    EXPECT_EQ(object.IncreaseCurrentProgressionLevel(), 3u);
    // Cutting four levels to two pulls the current index from 3 down to 1, the last that still
    // exists.
    object.SetNbProgressionLevel(2);
    EXPECT_EQ(object.GetCurrentProgressionLevel(), 1u);
    EXPECT_EQ(object.GetNbProgressionLevel(), 2u);
}

TEST(MidLotObject, AnIndexPastTheLevelsChangesNothing)
{
    MidLotObject object;
    object.SetNbProgressionLevel(2);
    object.SetLowResModelId(1, 0);
    object.SetHiResModelId(2, 1);
    object.SetLowResDatasetsId(3, 1);
    object.SetHiResDatasetsId(4, 1);
    object.SetCurrentProgressionLevel(1);
    // 2 is the count itself and so the first bad index. 0xFFFFFFFF would slip through a check that
    // adds one to the index, as the sum wraps to 0.
    for (unsigned int bad : {2u, 3u, 0xFFFFFFFFu})
    {
        object.SetLowResModelId(99, bad);
        object.SetHiResModelId(99, bad);
        object.SetLowResDatasetsId(99, bad);
        object.SetHiResDatasetsId(99, bad);
        object.SetCurrentProgressionLevel(bad);
    }
    // The id getters read the current level, so these lines show level 1 untouched; level 0 is
    // checked once it has been selected below.
    EXPECT_EQ(object.GetNbProgressionLevel(), 2u);
    EXPECT_EQ(object.GetCurrentProgressionLevel(), 1u);
    EXPECT_EQ(object.GetHiResModelId(), 2u);
    EXPECT_EQ(object.GetLowResDatasetsId(), 3u);
    EXPECT_EQ(object.GetHiResDatasetsId(), 4u);
    EXPECT_TRUE(object.HasMultipleLODs());
    object.SetCurrentProgressionLevel(0);
    EXPECT_EQ(object.GetLowResModelId(), 1u);
    EXPECT_FALSE(object.HasMultipleLODs());
}

TEST(MidLotObject, TheNewestFormWritesEveryLevelInOrder)
{
    MidLotObject object;
    object.SetNbProgressionLevel(2);
    // The ids below differ in every place: the tens tell the kind and the units the level, so 41
    // can only be the hi-res datasets of level 1. A swapped order of fields or levels would show.
    object.SetStreamingPriorityAndType(0x41);
    for (unsigned int i = 0; i < 2; ++i)
    {
        object.SetLowResModelId(10 + i, i);
        object.SetHiResModelId(20 + i, i);
        object.SetLowResDatasetsId(30 + i, i);
        object.SetHiResDatasetsId(40 + i, i);
    }
    // The current level is 1 and not 0, so that the last check can tell a level put back from one
    // merely reset.
    object.SetCurrentProgressionLevel(1);
    EMemoryWriteStream out;
    object.WriteRecord(out);
    const std::vector<unsigned char> bytes = Bytes(out);
    EMemoryReadStream in(bytes.data(), static_cast<int>(bytes.size()));
    MidLotObject again;
    ASSERT_TRUE(again.ReadRecord(static_cast<EStream&>(in), 8));
    ASSERT_EQ(again.GetNbProgressionLevel(), 2u);
    EXPECT_EQ(again.GetStreamingPriorityAndType(), 0x41u);
    again.SetCurrentProgressionLevel(1);
    EXPECT_EQ(again.GetLowResModelId(), 11u);
    EXPECT_EQ(again.GetHiResDatasetsId(), 41u);
    // Writing selected each level and put the current one back.
    EXPECT_EQ(object.GetCurrentProgressionLevel(), 1u);
}

// The counts live outside the class because they are read after the instances are gone. The test
// zeroes them before use.
int g_freed = 0;
int g_restarted = 0;

class Counted : public EMidLotInstance
{
public:
    ~Counted() override { ++g_freed; }
    void SetupAnimation() override { ++g_restarted; }
};

// Ignores the record and the level of detail it is given: the test needs only a distinct instance
// for each call.
EMidLotInstance* MakeCounted(MidLotObject&, int)
{
    return new Counted;
}

TEST(MidLotObject, TheRecordFreesEveryInstanceItHeldOnce)
{
    g_freed = g_restarted = 0;
    SetMidLotInstanceAllocator(MakeCounted);
    {
        MidLotObject object;
        EMidLotInstance* first = object.AllocMidLotInstance(MidLotObject::kLowLOD);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(object.GetInstance(), first);
        // A second allocation frees the first.
        EMidLotInstance* second = object.AllocMidLotInstance(MidLotObject::kHighLOD);
        EXPECT_EQ(g_freed, 1);
        EXPECT_EQ(object.GetInstance(), second);
        // Setting the same instance again keeps it.
        object.SetInstance(second);
        EXPECT_EQ(g_freed, 1);
        // A new animation restarts the instance's; the same one does not.
        object.SetAnimId(5);
        object.SetAnimId(5);
        EXPECT_EQ(g_restarted, 1);
        // Handing over a third instance frees the second, which takes the count from 1 to 2.
        object.SetInstance(MidLotObject::AllocMidLotInstance(object, MidLotObject::kLowLOD));
        EXPECT_EQ(g_freed, 2);
    }
    // The end of the block destroyed the record and with it the third instance: three made, three
    // freed.
    EXPECT_EQ(g_freed, 3);
    // The allocator is shared by all records, so it is taken away again; a record then has nothing
    // to allocate with and returns null.
    SetMidLotInstanceAllocator(nullptr);
    MidLotObject bare;
    EXPECT_EQ(bare.AllocMidLotInstance(MidLotObject::kLowLOD), nullptr);
}

} // namespace
