/*
 * Exercises the house's saving, loading, event answers and budget update without a real save file.
 * The fixture registers an object folder and creates the game singletons, and the test bodies then
 * reach the house and the simulator through the global accessors. Record tests stream bytes
 * through a ReconBuffer, while file tests go through SaveFile and LoadFile on the fake resource
 * file. What the house does to the grid is observed through World(), whose lists and counters
 * build up within one test body.
 */
#include "simulation/base/save/ReconBuffer.h"
#include "simulation/base/save/ReconBuilder.h"
#include "simulation/base/tree/cSimulator.h"
#include "simulation/objects/registry/ObjectFolder.h"
#include "simulation/town/household/FamilyImpl.h"
#include "simulation/town/neighborhood/Neighborhood.h"
#include "tests/simulation/base/chunk/FakeResFile.h"
#include "tests/simulation/town/GlobsFixture.h"
#include "tests/support/RecordWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{
using Bytes = std::vector<unsigned char>;

class HouseTest : public globstest::GameLayer
{
protected:
    HouseTest()
    {
        // The folder is registered before the singletons are created, so it is already in place
        // while they are being set up.
        SetObjectFolder(&folder);
        Globs::InitGameSingletons();
    }
    ~HouseTest() override
    {
        // This undoes the constructor in reverse order. The folder is a member, so it still exists
        // here and is destroyed only after the singletons are reset and the global pointer is
        // cleared.
        Globs::ResetGameSingletons();
        SetObjectFolder(nullptr);
    }

    House& TheHouse() { return *GetHouse(); }
    cSimulator& Simulator() { return *GetSimulator(); }

    ObjectFolder folder;
    FakeResFile file;
};

Bytes WriteRecord(House& house, int version)
{
    return recordtest::WriteRecord([&](ReconBuffer* buffer) { house.DoStream(buffer, version); });
}

TEST_F(HouseTest, RecordHoldsTheNameAndOlderOnesTwelveWordsMore)
{
    TheHouse().SetName("Ab");
    // The name is stored with its terminator and padded to an even length: "Ab" takes 2 + 1 = 3
    // bytes, padded to 4, and "Casa" below takes 5, padded to 6.
    EXPECT_EQ(WriteRecord(TheHouse(), 226), (Bytes{'A', 'b', 0, 0}));
    EXPECT_EQ(WriteRecord(TheHouse(), 90), (Bytes{'A', 'b', 0, 0}));

    Bytes old = {'C', 'a', 's', 'a', 0, 0};
    for (int i = 1; i <= 12; ++i)
        old.insert(old.end(), {static_cast<unsigned char>(i), 0, 0, 0});
    // Version 89 is the last to carry the twelve four-byte words, hence 12 * 4 = 48 bytes after
    // the 4 of the name.
    EXPECT_EQ(WriteRecord(TheHouse(), 89).size(), 4u + 48u);

    ReconBuffer reader(old.data(), static_cast<int>(old.size()), ReconBuffer::kRead);
    TheHouse().DoStream(&reader, 89);
    EXPECT_FALSE(reader.Failed());
    EXPECT_STREQ(TheHouse().GetName().c_str(), "Casa");
    EXPECT_EQ(reader.GetPosition(), static_cast<int>(old.size()));

    // At 90 the same bytes end after the name.
    ReconBuffer newer(old.data(), static_cast<int>(old.size()), ReconBuffer::kRead);
    TheHouse().DoStream(&newer, 90);
    EXPECT_EQ(newer.GetPosition(), 6);
}

TEST_F(HouseTest, FileWithoutSimulatorRecordOneGivesVersionZeroToTheGrid)
{
    // Only id 0 is stored here, with 200 as its last argument. The load still hands 0 to the grid,
    // so the version is not taken from this record.
    ASSERT_EQ(ReconSaveObject(GetSimulator(), &file, House::kSimulatorRecordType, 0, 200), 0);
    int version = -1;
    // The file has no registry record either, which is reported.
    EXPECT_EQ(TheHouse().LoadFile(&file, &version), kResErrNoSuchResource);
    EXPECT_EQ(version, 0);
    EXPECT_EQ(World().loadedVersions, (std::vector<int>{0}));
    EXPECT_STREQ(TheHouse().GetName().c_str(), "");
}

TEST_F(HouseTest, SavesInOrderAndLoadsBackKeepingGlobalTwentyAndClearingNine)
{
    TheHouse().SetName("Villa");
    Simulator().SetGlobal(House::kKeptGlobal, 11);
    Simulator().SetGlobal(House::kClearedGlobal, 4);
    ASSERT_EQ(TheHouse().SaveFile(&file), 0);
    EXPECT_EQ(World().savedVersions, (std::vector<int>{226}));
    EXPECT_EQ(file.mEntries.count({House::kSimulatorRecordType, 1}), 1u);
    EXPECT_EQ(file.mEntries.count({House::kRecordType, 1}), 1u);

    TheHouse().SetName("other");
    // The live value is changed after the save. Finding 5 rather than the saved 11 after the load
    // shows that the current value wins, while the other global ends at 0 although 4 was set when
    // saving.
    Simulator().SetGlobal(House::kKeptGlobal, 5);
    int version = -1;
    EXPECT_EQ(TheHouse().LoadFile(&file, &version), 0);
    EXPECT_EQ(version, 226);
    EXPECT_EQ(World().loadedVersions, (std::vector<int>{226}));
    EXPECT_STREQ(TheHouse().GetName().c_str(), "Villa");
    EXPECT_EQ(Simulator().GetGlobal(House::kKeptGlobal), 5);
    EXPECT_EQ(Simulator().GetGlobal(House::kClearedGlobal), 0);
    // The load tells every receiver the lighting changed; the house answers.
    EXPECT_EQ(World().lightingChanges, 1);
}

TEST_F(HouseTest, ReportsFailuresOfTheGridAndOfRecordWrites)
{
    ASSERT_EQ(TheHouse().SaveFile(&file), 0);
    World().loadResult = kResErrNoSuchResource;
    EXPECT_EQ(TheHouse().LoadFile(&file, nullptr), kResErrNoSuchResource);

    FakeResFile full;
    full.mFailAdd = kResErrUnsupported;
    EXPECT_NE(TheHouse().SaveFile(&full), 0);
    // The single entry comes from the successful save at the top, so a failed record write ends
    // SaveFile before it reaches the grid.
    EXPECT_TRUE(World().savedVersions.size() == 1u); // nothing more after the failed write
}

TEST_F(HouseTest, AnswersItsEvents)
{
    struct Case
    {
        short code;
        int arg;
        int result;
        std::vector<int> scored;
        int lighting;
    };
    // An argument of 251 is scored by code 140 but skipped by 142, which still answers 1. Codes
    // 141 and 137 answer 0 and have no effect.
    const Case cases[] = {
        {136, 0, 1, {}, 1},   {138, 0, 1, {}, 0},  {139, 0, 1, {}, 0}, {140, 251, 1, {251}, 0},
        {142, 251, 1, {}, 0}, {142, 7, 1, {7}, 0}, {141, 3, 0, {}, 0}, {137, 0, 0, {}, 0},
    };
    for (const Case& c : cases)
    {
        World().scoredRooms.clear();
        World().lightingChanges = 0;
        EXPECT_EQ(TheHouse().DoCommand(c.code, c.arg), c.result) << c.code;
        EXPECT_EQ(World().scoredRooms, c.scored) << c.code;
        EXPECT_EQ(World().lightingChanges, c.lighting) << c.code;
    }
}

TEST_F(HouseTest, BudgetWindowInModeOneChangesNothing)
{
    World().archValue = 700;
    Simulator().SetMode(1);
    TheHouse().PrepareForBudgetWindow();
    EXPECT_EQ(Simulator().GetArchValue(), 0);
    EXPECT_EQ(Simulator().GetObjectsValue(), 0);

    Simulator().SetMode(0);
    TheHouse().PrepareForBudgetWindow();
    EXPECT_EQ(Simulator().GetArchValue(), 700);
}

TEST_F(HouseTest, FollowsTheTownsFamilyZeroAtEveryLoad)
{
    EXPECT_EQ(TheHouse().GetFamily(), GetNeighborhood()->GetFamily(0));
    ASSERT_EQ(TheHouse().SaveFile(&file), 0);
    // The family is created after the save, so the house can only pick it up by asking the
    // neighborhood again during the load.
    Family* zero = GetNeighborhood()->BaseMakeNewFamily(false, 0);
    ASSERT_NE(zero, nullptr);
    EXPECT_EQ(TheHouse().LoadFile(&file, nullptr), 0);
    EXPECT_EQ(TheHouse().GetFamily(), zero);

    // The budget window leaves the household's flags alone in mode 1 only.
    zero->SetHasPhone(true);
    Simulator().SetMode(1);
    TheHouse().PrepareForBudgetWindow();
    EXPECT_TRUE(zero->GetHasPhone());
    Simulator().SetMode(0);
    TheHouse().PrepareForBudgetWindow();
    EXPECT_FALSE(zero->GetHasPhone());
}

TEST_F(HouseTest, NoOneIsNativeWithoutAFamily)
{
    TheHouse().SetFamilyToNull();
    EXPECT_EQ(TheHouse().GetFamily(), nullptr);
    EXPECT_FALSE(TheHouse().IsNative(nullptr));
}

TEST(HouseGoalUnlock, OnlyRecordsOf110To209CarryTheBlock)
{
    struct Case
    {
        int version;
        int size;
    };
    for (const Case& c : {Case{109, 0}, Case{110, 128}, Case{209, 128}, Case{210, 0}, Case{226, 0}})
    {
        // The fill value differs from the 0 and the 2 expected below, so both bytes must really
        // have been written by the stream.
        Bytes bytes(256, 0xEE);
        ReconBuffer writer(bytes.data(), static_cast<int>(bytes.size()), ReconBuffer::kWrite);
        House::GoalUnlock_DoStream(&writer, c.version);
        EXPECT_EQ(writer.GetPosition(), c.size) << c.version;
        if (c.size)
        {
            EXPECT_EQ(bytes[0], 0) << c.version;
            EXPECT_EQ(bytes[127], 2) << c.version;
        }
        ReconBuffer reader(bytes.data(), static_cast<int>(bytes.size()), ReconBuffer::kRead);
        House::GoalUnlock_DoStream(&reader, c.version);
        EXPECT_EQ(reader.GetPosition(), c.size) << c.version;
    }
}

} // namespace
