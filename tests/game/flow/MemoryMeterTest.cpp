/*
 * Checks how the memory meter turns pool use and object counts into one usage figure, how the fire
 * meter rescales that figure from a baseline, and how the baseline travels in a saved record.
 * Levels are passed in directly, so the arithmetic needs no running house. The record cases run
 * the meter's stream method both ways and then through a whole town record, which reaches the
 * shared game meter by way of installed hooks. A last case covers the language setting, which also
 * lives in global objects.
 */
#include "game/flow/EMemoryMeterWin.h"

#include "engine/console/storage/ENgcDvdError.h"
#include "engine/formats/data/ERQuickdata.h"
#include "game/flow/StartupPanes.h"
#include "game/globals/EGlobal.h"
#include "simulation/base/save/ReconBuffer.h"
#include "simulation/town/neighborhood/Globs.h"
#include "simulation/town/neighborhood/Neighborhood.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace
{

// The parameter pool of the game's trees holds 8,000 chunks.
constexpr int kPool = 8000;

// A lot count of -1 means no active lot, which removes that ratio from the sum. `raw` is the
// weighted sum as it comes out, `usage` the same figure held to at most 1.
struct LevelCase
{
    const char* name;
    int poolUsed;
    float objects;
    int lotObjects;
    float raw;
    float usage;
};

class MeterLevels : public testing::TestWithParam<LevelCase>
{
};

TEST_P(MeterLevels, WeighsTheRatiosFromTheSecondSmallestUp)
{
    // The ratios are sorted and the smallest gets no weight. Four ratios use 0.1, 0.3 and 0.85
    // upwards; a fifth, from the lot, changes this to 0.05, 0.05, 0.3 and 0.85. The largest thus
    // dominates whichever resource it belongs to. The pool is measured against 6,400, four fifths
    // of its 8,000 chunks.
    const LevelCase& c = GetParam();
    EMemoryMeterWin meter;
    meter.UpdateLevels(c.poolUsed, kPool, c.objects, c.lotObjects);
    EXPECT_FLOAT_EQ(meter.GetFixedRatio(), 0.5f);
    EXPECT_NEAR(meter.GetRawUsage(), c.raw, 1e-5f);
    EXPECT_NEAR(meter.GetUsage(), c.usage, 1e-5f);
}

// The totals are 0.495 without a lot, 0.59 with one, and 3.75 for the overfull case, which is
// shown as 1. With no pool use and a negative count, just the fixed half is left: 0.85 x 0.5 =
// 0.425. The case names become part of the test names and so must be unique.
INSTANTIATE_TEST_SUITE_P(MemoryMeter, MeterLevels,
                         testing::Values(
                             // Fixed 0.5, pool 1,280 / 6,400 = 0.2, objects 500 / 5,000 = 0.1,
                             // extra 0: 0.1 x 0.1 + 0.3 x 0.2 + 0.85 x 0.5.
                             LevelCase{"WithoutAnActiveLot", 1280, 500.0f, -1, 0.495f, 0.495f},
                             // The lot's 250 / 500 = 0.5 joins: sorted 0, 0.1, 0.2, 0.5, 0.5.
                             LevelCase{"WithAnActiveLot", 1280, 500.0f, 250,
                                       0.05f * 0.1f + 0.05f * 0.2f + 0.3f * 0.5f + 0.85f * 0.5f,
                                       0.05f * 0.1f + 0.05f * 0.2f + 0.3f * 0.5f + 0.85f * 0.5f},
                             // A full pool and 20,000 objects: 0.1 x 0.5 + 0.3 x 1 + 0.85 x 4.
                             LevelCase{"AboveOneIsShownAsOne", 6400, 20000.0f, -1, 0.05f + 0.3f + 3.4f, 1.0f},
                             LevelCase{"ANegativeObjectCountCountsAsNone", 0, -3.0f, -1, 0.85f * 0.5f, 0.85f * 0.5f}),
                         [](const testing::TestParamInfo<LevelCase>& param) { return std::string(param.param.name); });

TEST(MemoryMeter, TheObjectCountIsKeptRounded)
{
    EMemoryMeterWin meter;
    // A half rounds up to 13, while the ratio keeps the unrounded count: 12.5 / 5,000 is 0.0025,
    // where 13 would give 0.0026.
    meter.UpdateLevels(0, kPool, 12.5f, -1);
    EXPECT_EQ(meter.GetObjectCountRounded(), 13);
    EXPECT_FLOAT_EQ(meter.GetObjectRatio(), 12.5f / 5000.0f);
}

TEST(MemoryMeter, TheFireMeterMeasuresFromTheBaselineAndABaselineAtOneOrAboveGivesNothing)
{
    // Pool 2,800 / 6,400 and objects 2,187.5 / 5,000 are both 0.4375:
    // 0.1 x 0.4375 + 0.3 x 0.4375 + 0.85 x 0.5 = 0.6.
    const struct
    {
        // Expected values follow (usage - baseline) / (1 - baseline): for 0.2 that is 0.4 / 0.8 =
        // 0.5, and for 0.8 it is -0.2 / 0.2 = -1, so the result is not held at zero from below.
        // From a baseline of 1 on, the divisor would be zero or negative, and the answer is 0
        // instead.
        float baseline;
        float fire;
    } cases[] = {{0.0f, 0.6f}, {0.2f, 0.5f}, {0.6f, 0.0f}, {0.8f, -1.0f}, {1.0f, 0.0f}, {1.5f, 0.0f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.baseline);
        EMemoryMeterWin meter;
        meter.UpdateLevels(2800, kPool, 2187.5f, -1);
        ASSERT_NEAR(meter.GetUsage(), 0.6f, 1e-6f);
        meter.SetBaseline(c.baseline);
        EXPECT_NEAR(meter.GetFireMeterUsage(), c.fire, 1e-5f);
    }
}

// The baseline as the neighbourhood record holds it: four bytes, least
// significant first, of the float.
TEST(MemoryMeterRecord, FromVersion225TheBaselineIsStreamedAsItsFourBytes)
{
    const std::vector<unsigned char> bytes = {0x00, 0x00, 0x40, 0x3F}; // 0.75f
    {
        std::vector<unsigned char> record = bytes;
        ReconBuffer in(record.data(), static_cast<int>(record.size()), ReconBuffer::kRead);
        EMemoryMeterWin meter;
        meter.DoStream(&in, 225);
        EXPECT_FALSE(in.Failed());
        // Exactly four bytes are consumed, so whatever follows in a record stays aligned.
        EXPECT_EQ(in.GetPosition(), 4);
        EXPECT_FLOAT_EQ(meter.GetBaseline(), 0.75f);
    }
    {
        EMemoryMeterWin meter;
        meter.SetBaseline(0.75f);
        // Filled with a value that none of the expected bytes has, so a byte left unwritten would
        // show.
        std::vector<unsigned char> out(4, 0xEE);
        ReconBuffer writer(out.data(), static_cast<int>(out.size()), ReconBuffer::kWrite);
        // The buffer's mode decides the direction: the same call that read above writes here.
        meter.DoStream(&writer, 226);
        EXPECT_EQ(out, bytes);

        ReconBuffer reader(out.data(), static_cast<int>(out.size()), ReconBuffer::kRead);
        EMemoryMeterWin back;
        back.DoStream(&reader, 226);
        EXPECT_FLOAT_EQ(back.GetBaseline(), 0.75f);
    }
}

// The town record's value of the game data is the game's memory meter's
// baseline: written with the record from version 225 on, and read back
// into the meter.
TEST(MemoryMeterRecord, TheTownRecordCarriesTheGameMetersBaseline)
{
    // The hooks tie the town record's game part to the game's meter, so they must be in place
    // before the town is streamed; they are removed at the end because they are global.
    SetGameHooks(GameSubsystem::kGame, &EGlobal::TownRecordHooks());
    EMemoryMeterWin& meter = GetGameMemoryMeter();
    meter.SetBaseline(0.75f);
    Neighborhood town;
    auto write = [&](int version) {
        std::vector<unsigned char> bytes(1 << 16, 0xEE);
        ReconBuffer writer(bytes.data(), static_cast<int>(bytes.size()), ReconBuffer::kWrite);
        town.DoStream(&writer, version);
        EXPECT_FALSE(writer.Failed());
        // Cut to what was really written, so that the sizes of two versions can be compared.
        bytes.resize(static_cast<std::size_t>(writer.GetPosition()));
        return bytes;
    };
    std::vector<unsigned char> at225 = write(225);
    const std::vector<unsigned char> at224 = write(224);
    ASSERT_EQ(at225.size(), at224.size() + 4u);
    // The baseline closes the record, so its four bytes are the last ones.
    EXPECT_EQ(std::vector<unsigned char>(at225.end() - 4, at225.end()),
              (std::vector<unsigned char>{0x00, 0x00, 0x40, 0x3F}));

    // Zeroed so that the 0.75 found after reading can come from nowhere but the record.
    meter.SetBaseline(0.0f);
    Neighborhood read;
    ReconBuffer reader(at225.data(), static_cast<int>(at225.size()), ReconBuffer::kRead);
    read.DoStream(&reader, 225);
    EXPECT_FALSE(reader.Failed());
    EXPECT_FLOAT_EQ(meter.GetBaseline(), 0.75f);
    meter.SetBaseline(0.0f);
    SetGameHooks(GameSubsystem::kGame, nullptr);
}

TEST(MemoryMeterRecord, ARecordBefore225LeavesTheBaselineAsItWas)
{
    // These bytes would read as 0.75 if they were taken; position 0 and an unchanged 0.3 show that
    // they were not touched.
    std::vector<unsigned char> record = {0x00, 0x00, 0x40, 0x3F};
    ReconBuffer in(record.data(), static_cast<int>(record.size()), ReconBuffer::kRead);
    EMemoryMeterWin meter;
    meter.SetBaseline(0.3f);
    meter.DoStream(&in, 224);
    EXPECT_EQ(in.GetPosition(), 0);
    EXPECT_FLOAT_EQ(meter.GetBaseline(), 0.3f);
}

TEST(MemoryMeterRecord, ASavedBaselineOfOneGivesAnEmptyFireMeter)
{
    std::vector<unsigned char> record = {0x00, 0x00, 0x80, 0x3F}; // 1.0f
    ReconBuffer in(record.data(), static_cast<int>(record.size()), ReconBuffer::kRead);
    EMemoryMeterWin meter;
    meter.DoStream(&in, 225);
    ASSERT_FLOAT_EQ(meter.GetBaseline(), 1.0f);
    // Usage is 0.495 here, and with a baseline of 1 the divisor would be zero, so the meter has to
    // answer exactly 0 without dividing.
    meter.UpdateLevels(1280, kPool, 500.0f, -1);
    EXPECT_EQ(meter.GetFireMeterUsage(), 0.0f);
}

TEST(MemoryMeter, AnyPanelStatePollsAndWithoutAHouseChangesNothing)
{
    EMemoryMeterWin meter;
    meter.UpdateLevels(1280, kPool, 500.0f, -1);
    // Setting a state triggers a poll; with no house to measure, the levels given above must
    // survive it.
    meter.SetState(7);
    EXPECT_NEAR(meter.GetUsage(), 0.495f, 1e-5f);
    EXPECT_EQ(meter.GetState(), 0) << "the state itself is ignored";
}

TEST(LanguageSel, TheQuickDataAndThePlatformTakeTheLanguage)
{
    LanguageSel::SetLanguage(2);
    EXPECT_EQ(_quickdataman.GetCurrentLanguage(), 2);
    EXPECT_EQ(NGCGetLanguage(), 2);
    // The chosen language is global, so the quick data and the selection are set back for later
    // tests.
    _quickdataman.SetCurrentLanguage(0);
    SelectedLanguage = -1;
}

} // namespace
