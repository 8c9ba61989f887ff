// The weather's record in the town save: its bytes, its round trip and its
// refusals.
#include "tests/level/weather/WeatherFixture.h"

#include "simulation/base/save/ReconBuffer.h"

#include <cstring>

namespace
{

using weathertest::BlankTables;

// Holds a manager caught mid-storm: state type 3, step 1, two logged events and two accumulators
// that differ from zero. Every expected byte below follows from these values, so a change in SetUp
// must be carried into the byte tables.
class WeatherRecordTest : public weathertest::WeatherTest
{
protected:
    void SetUp() override
    {
        WeatherTest::SetUp();
        auto source = BlankTables();
        // In each step the first number is its length in seconds and the last two are wind and
        // rain, so step 1 lasts 200 seconds at wind 4 and rain 3.
        source.states.push_back({"stormy", 3, {{100, 0, 3, 2}, {200, 0, 4, 3}}, std::vector<int>(12, 1)});
        Make(source);
        weather->SetWeatherState("stormy", 1, false);
        // Drops whatever entering the state may have logged, so that exactly the two events below
        // are held.
        weather->ClearWeatherEvents();
        // Four different bytes make the byte order visible: this time is stored as 04 03 02 01.
        weather->AddWeatherEvent({0x01020304, 1, 2, 3});
        weather->AddWeatherEvent({0x0A0B0C0D, 2, 0, 0});
        // Both values are exact in binary, so the tests can compare them with plain equality;
        // slots 1 and 3 stay zero, which would expose swapped slots.
        weather->SetDamageAccumulation(0, 0.5f);
        weather->SetDamageAccumulation(2, 0.25f);
    }

    // The buffer is exactly the size announced for the version and filled with 0xEE, so a skipped
    // byte shows up in a comparison and a short or long write fails the position check.
    std::vector<unsigned char> Write(WeatherManager& manager, int version)
    {
        std::vector<unsigned char> bytes(static_cast<std::size_t>(Weather::WeatherRecord::Size(version)), 0xEE);
        ReconBuffer writer(bytes.data(), static_cast<int>(bytes.size()), ReconBuffer::kWrite);
        manager.DoStream(&writer, version);
        EXPECT_FALSE(writer.Failed());
        EXPECT_EQ(writer.GetPosition(), static_cast<int>(bytes.size()));
        return bytes;
    }

    // Starts without events, on the fixture's tables, so that a saved state type can be found
    // again on loading.
    std::unique_ptr<WeatherManager> Fresh()
    {
        auto manager = std::make_unique<WeatherManager>();
        manager->Init(&tables.Tables(), nullptr, 0, nullptr, 0);
        return manager;
    }
};

// Zero records fill the front; the held events end the hundred.
TEST_F(WeatherRecordTest, BytesAtVersion126AreTheHundredEventsAlone)
{
    // An event takes 8 bytes: four of time, two of kind, then two single bytes. Two held events
    // leave 98 blank ones, hence the offset 98 * 8 = 784.
    const std::vector<unsigned char> bytes = Write(*weather, 126);
    ASSERT_EQ(bytes.size(), 800u);
    const unsigned char events[] = {0x04, 0x03, 0x02, 0x01, 0x01, 0x00, 0x02, 0x03,
                                    0x0D, 0x0C, 0x0B, 0x0A, 0x02, 0x00, 0x00, 0x00};
    EXPECT_EQ(std::memcmp(bytes.data() + 784, events, sizeof events), 0);
    for (std::size_t i = 0; i < 784; ++i)
        ASSERT_EQ(bytes[i], 0) << "byte " << i;
}

TEST_F(WeatherRecordTest, BytesAtVersion130AddTheStateAndTheAccumulators)
{
    // The 24 extra bytes are two 4-byte integers and four 4-byte floats, placed after the 800
    // bytes of events.
    const std::vector<unsigned char> bytes = Write(*weather, 130);
    ASSERT_EQ(bytes.size(), 824u);
    const unsigned char tail[] = {0x03, 0x00, 0x00, 0x00,  // state type
                                  0x01, 0x00, 0x00, 0x00,  // step
                                  0x00, 0x00, 0x00, 0x3F,  // 0.5
                                  0x00, 0x00, 0x00, 0x00,  // 0.0
                                  0x00, 0x00, 0x80, 0x3E,  // 0.25
                                  0x00, 0x00, 0x00, 0x00}; // 0.0
    EXPECT_EQ(std::memcmp(bytes.data() + 800, tail, sizeof tail), 0);
    EXPECT_EQ(bytes[784], 0x04);
}

TEST_F(WeatherRecordTest, ALoadHoldsAHundredEventsTheStateTheStepAndTheAccumulators)
{
    const std::vector<unsigned char> bytes = Write(*weather, 226);
    auto loaded = Fresh();
    ReconBuffer reader(const_cast<unsigned char*>(bytes.data()), static_cast<int>(bytes.size()), ReconBuffer::kRead);
    loaded->DoStream(&reader, 226);
    ASSERT_FALSE(reader.Failed()) << reader.GetReason().GetText();
    // Blank records count as events once loaded: two were held, a hundred come back, with the real
    // ones at 98 and 99.
    EXPECT_EQ(loaded->GetNumWeatherEvents(), 100);
    EXPECT_EQ(loaded->GetWeatherEvent(0).time, 0);
    EXPECT_EQ(loaded->GetWeatherEvent(98).time, 0x01020304);
    EXPECT_EQ(loaded->GetLastWeatherEvent()->kind, 2);
    EXPECT_EQ(loaded->GetWeatherState(), 3);
    EXPECT_EQ(loaded->GetWeatherSequence(), 1);
    EXPECT_EQ(loaded->GetDamageAccumulation(0), 0.5f);
    EXPECT_EQ(loaded->GetDamageAccumulation(2), 0.25f);
    // Saved again at once, the record is the one loaded.
    EXPECT_EQ(Write(*loaded, 226), bytes);
    // Resuming enters the saved step; its levels are those of the newest
    // event, so no change is logged and the game saves as it was loaded.
    loaded->AddWeatherEvent({5, 0, 4, 3});
    // Taken after the added event but before Resume, so the last comparison catches anything
    // Resume logs.
    const std::vector<unsigned char> before = Write(*loaded, 226);
    loaded->Resume(GameTime(100000));
    EXPECT_EQ(loaded->GetWeatherSequence(), 1);
    EXPECT_EQ(loaded->GetWindLevel(), 4);
    EXPECT_EQ(loaded->GetRainLevel(), 3);
    EXPECT_EQ(Write(*loaded, 226), before);
}

// The record holds no step start: a loaded step is entered again at the
// time the game resumes and runs its whole length from there, never ending
// at once for a start at the epoch.
TEST_F(WeatherRecordTest, ALoadedStepRunsItsLengthFromTheResume)
{
    const std::vector<unsigned char> bytes = Write(*weather, 130);
    auto loaded = Fresh();
    ReconBuffer reader(const_cast<unsigned char*>(bytes.data()), static_cast<int>(bytes.size()), ReconBuffer::kRead);
    loaded->DoStream(&reader, 130);
    ASSERT_FALSE(reader.Failed()) << reader.GetReason().GetText();
    // Far beyond the 200 seconds of the step, so a start left at zero would end it on the first
    // update.
    const int resumed = 500000;
    loaded->Resume(GameTime(resumed));
    ASSERT_EQ(loaded->GetWeatherSequence(), 1);
    // Step 1 of the stormy state lasts 200 seconds.
    for (const int seconds : {0, 1, 199})
    {
        // 199 is the last second inside the step; the update at 200 below is the first outside it.
        loaded->Update(GameTime(resumed + seconds));
        EXPECT_EQ(loaded->GetWeatherState(), 3) << seconds;
        EXPECT_EQ(loaded->GetWeatherSequence(), 1) << seconds;
    }
    loaded->Update(GameTime(resumed + 200));
    EXPECT_EQ(loaded->GetWeatherSequence(), 0) << "the last step ended and a new state began";
}

// `cut` bytes are dropped from the end, and `poisonAt` is the offset of a word to overwrite, or -1
// for none. An empty `reason` matches any message.
struct RefusedCase
{
    const char* name;
    int cut;
    int poisonAt;
    const char* reason;
};

class RefusedRecord : public WeatherRecordTest, public testing::WithParamInterface<RefusedCase>
{
};

TEST_P(RefusedRecord, LeavesTheWeatherAsItWas)
{
    std::vector<unsigned char> bytes = Write(*weather, 130);
    if (GetParam().poisonAt >= 0)
    {
        // The bit pattern of positive infinity in a 32-bit IEEE float.
        const unsigned int infinity = 0x7F800000;
        std::memcpy(bytes.data() + GetParam().poisonAt, &infinity, 4);
    }
    bytes.resize(bytes.size() - static_cast<std::size_t>(GetParam().cut));
    auto loaded = Fresh();
    // This event stands in no record, so finding it alone afterwards proves that the events read
    // before the failure were not applied.
    loaded->AddWeatherEvent({77, 0, 1, 1});
    ReconBuffer reader(bytes.data(), static_cast<int>(bytes.size()), ReconBuffer::kRead);
    loaded->DoStream(&reader, 130);
    ASSERT_TRUE(reader.Failed());
    EXPECT_NE(std::string(reader.GetReason().GetText()).find(GetParam().reason), std::string::npos)
        << reader.GetReason().GetText();
    EXPECT_EQ(loaded->GetNumWeatherEvents(), 1);
    EXPECT_EQ(loaded->GetWeatherEvent(0).time, 77);
    // The record holds 0.5 here; zero shows that the valid accumulator ahead of the bad one was
    // not kept either.
    EXPECT_EQ(loaded->GetDamageAccumulation(0), 0.0f);
}

// Offset 812 is 800 bytes of events, 8 of state and step, and 4 of accumulator 0, so it hits
// accumulator 1.
INSTANTIATE_TEST_SUITE_P(Table, RefusedRecord,
                         testing::Values(RefusedCase{"Truncated", 1, -1, ""},
                                         RefusedCase{"InfiniteAccumulator", 0, 812,
                                                     "accumulator 1 holds the word 7F800000"}),
                         [](const testing::TestParamInfo<RefusedCase>& row) { return std::string(row.param.name); });

} // namespace
