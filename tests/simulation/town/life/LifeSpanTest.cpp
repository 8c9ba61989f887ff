/*
 * Checks the table of life stages, the lifespan setting that picks a row of it, and how a change
 * of setting moves the ages of living persons. LifeSpan is a singleton that gets those persons
 * from the registered NeighborServices, so a test that watches ages registers a LiveRecords before
 * it calls SetLifespan. SetLifespan rescales each listed age so that it keeps its place within its
 * stage. The last tests stream the setting through a ReconBuffer, where the version decides
 * whether it is stored and reading applies it at once.
 */
#include "simulation/town/life/LifeSpan.h"

#include "simulation/base/save/ReconBuffer.h"
#include "simulation/town/record/Neighbor.h"
#include "simulation/town/services/NeighborServices.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{

// A fresh life span for each test, and the services put back after.
class LifeSpanTest : public ::testing::Test
{
protected:
    void SetUp() override { LifeSpan::DestroySingleton(); }
    void TearDown() override
    {
        // A test's LiveRecords lives on its own stack and is gone by the time TearDown runs, so
        // the registered pointer is dropped first.
        SetNeighborServices(nullptr);
        LifeSpan::DestroySingleton();
    }
};

// Hands out pointers to records the test owns. The list is copied on each request, so a test may
// fill records before or after registering the object.
struct LiveRecords : NeighborServices
{
    std::vector<Neighbor*> records;
    void GetLivePersonRecords(std::vector<Neighbor*>& out) override { out = records; }
};

TEST_F(LifeSpanTest, StagesStartAndEndOnTheTablesDays)
{
    const LifeSpan& span = LifeSpan::GetSingleton();
    EXPECT_EQ(span.GetLifespan(), LifeSpan::kNormal);
    // A stage is passed as a single bit: 0x8 is bit 3, and its days 16 to 27 match entries 3 and 4
    // of the starts below. The value 3 has two bits set, names no stage and gives the whole life,
    // 0 to 48.
    EXPECT_EQ(span.GetStartingAge(0x8), 16);
    EXPECT_EQ(span.GetEndingAge(0x8), 27);
    EXPECT_EQ(span.GetEndingAge(0x20), 48);
    EXPECT_EQ(span.GetEndingAge(3), 48);
    EXPECT_EQ(span.GetStartingAge(3), 0);
    EXPECT_EQ(span.GetMaximumAge(), 48);
    // The differences are the stage lengths 2, 7, 7, 11 and 11, and the last stage runs 10 days
    // from 38 to 48. Stage 6 is past the table and gives 0.
    const int starts[] = {0, 2, 9, 16, 27, 38, 0};
    for (int stage = 0; stage <= 6; ++stage)
        EXPECT_EQ(span.GetCumulativeAge(stage), starts[stage]) << stage;
}

TEST_F(LifeSpanTest, SettingsOutsideTheTableSelectTheNormalOneAndMoveNoAge)
{
    LiveRecords live;
    Neighbor record;
    record.SetNeighborPersonData(Neighbor::kAgeInDays, 20);
    live.records.push_back(&record);
    SetNeighborServices(&live);
    LifeSpan& span = LifeSpan::GetSingleton();
    span.SetLifespan(2);
    ASSERT_EQ(span.GetLifespan(), LifeSpan::kLong);
    for (int setting : {5, 3, -1})
    {
        // Going back to 2 first makes each pass start from the long setting, so kNormal afterwards
        // comes from the bad value and not from the pass before.
        span.SetLifespan(2);
        span.SetLifespan(setting);
        EXPECT_EQ(span.GetLifespan(), LifeSpan::kNormal) << setting;
        EXPECT_EQ(record.GetNeighborPersonData(Neighbor::kAgeInDays), 20);
    }
}

TEST_F(LifeSpanTest, RescalingWithTheShippedTableKeepsEveryAge)
{
    LiveRecords live;
    std::vector<Neighbor*> owned;
    // The first and last day of each stage, where a rounding error would push an age into the
    // neighbouring stage.
    for (short age : {0, 1, 2, 8, 9, 15, 16, 26, 27, 37, 38, 48})
    {
        owned.push_back(new Neighbor);
        owned.back()->SetNeighborPersonData(Neighbor::kAgeInDays, age);
    }
    live.records = owned;
    SetNeighborServices(&live);
    // From normal to short and then to long, so each age is rescaled twice and small errors could
    // add up.
    LifeSpan::GetSingleton().SetLifespan(0);
    LifeSpan::GetSingleton().SetLifespan(2);
    const short ages[] = {0, 1, 2, 8, 9, 15, 16, 26, 27, 37, 38, 48};
    for (size_t i = 0; i < owned.size(); ++i)
        EXPECT_EQ(owned[i]->GetNeighborPersonData(Neighbor::kAgeInDays), ages[i]) << i;
    // LiveRecords holds plain pointers and frees nothing, so the test deletes the records itself.
    for (Neighbor* record : owned)
        delete record;
}

TEST_F(LifeSpanTest, RescalingKeepsEachAgesPlaceWithinItsStage)
{
    // The table is static and shared with the other tests, so it is copied here and put back at
    // the end. The check in between is an EXPECT, which lets the test run on to the restore even
    // when it fails.
    int table[3][6];
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 6; ++c)
            table[r][c] = LifeSpan::s_ageSpan[r][c];
    // A long setting whose adult stage lasts twice as long.
    LifeSpan::s_ageSpan[2][4] = 22;
    LiveRecords live;
    Neighbor adult;
    adult.SetNeighborPersonData(Neighbor::kAgeInDays, 32); // 5 of 11 days into the adult stage
    live.records.push_back(&adult);
    SetNeighborServices(&live);
    LifeSpan::GetSingleton().SetLifespan(2);
    EXPECT_EQ(adult.GetNeighborPersonData(Neighbor::kAgeInDays), 37); // 27 + 22 * 5/11 = 37.0
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 6; ++c)
            LifeSpan::s_ageSpan[r][c] = table[r][c];
}

// The setting is one little-endian 32-bit word from version 192 on.
TEST_F(LifeSpanTest, SavedSettingBytes)
{
    LifeSpan::GetSingleton().SetLifespan(2);
    unsigned char bytes[8] = {};
    ReconBuffer writer(bytes, sizeof bytes, ReconBuffer::kWrite);
    LifeSpan::GetSingleton().DoStream(&writer, 226);
    ASSERT_FALSE(writer.Failed());
    ASSERT_EQ(writer.GetPosition(), 4);
    // The buffer has room for eight bytes, but only the four of setting 2 are written, lowest byte
    // first.
    const unsigned char expected[4] = {0x02, 0x00, 0x00, 0x00};
    EXPECT_EQ(0, std::memcmp(bytes, expected, 4));

    ReconBuffer older(bytes, sizeof bytes, ReconBuffer::kWrite);
    LifeSpan::GetSingleton().DoStream(&older, 191);
    EXPECT_EQ(older.GetPosition(), 0) << "nothing before version 192";
}

TEST_F(LifeSpanTest, SavedSettingRoundTripsAndIsAppliedOnReading)
{
    LifeSpan::GetSingleton().SetLifespan(0);
    unsigned char bytes[4] = {};
    ReconBuffer writer(bytes, sizeof bytes, ReconBuffer::kWrite);
    LifeSpan::GetSingleton().DoStream(&writer, 192);
    // A new singleton starts at kNormal, so kShort at the end can only have come from the bytes.
    LifeSpan::DestroySingleton();
    ASSERT_EQ(LifeSpan::GetSingleton().GetLifespan(), LifeSpan::kNormal);
    ReconBuffer reader(bytes, sizeof bytes, ReconBuffer::kRead);
    LifeSpan::GetSingleton().DoStream(&reader, 192);
    EXPECT_FALSE(reader.Failed());
    EXPECT_EQ(LifeSpan::GetSingleton().GetLifespan(), LifeSpan::kShort);
}

TEST_F(LifeSpanTest, ATruncatedSaveLeavesTheSetting)
{
    // Half a word of zeros. Taken as a value it would be 0, the short setting, so kNormal
    // afterwards shows that a failed read is not applied.
    unsigned char bytes[2] = {0x00, 0x00};
    ReconBuffer reader(bytes, sizeof bytes, ReconBuffer::kRead);
    LifeSpan::GetSingleton().DoStream(&reader, 226);
    EXPECT_TRUE(reader.Failed());
    EXPECT_EQ(LifeSpan::GetSingleton().GetLifespan(), LifeSpan::kNormal);
}

} // namespace
