// The readers of "WEATHER_BIN" and "MIDLOTWEATHER_BIN".
#include "level/weather/WeatherData.h"
#include "level/weather/WeatherFormat.h"
#include "tests/level/weather/WeatherFixture.h"
#include "tools/disc/level/WeatherWriter.h"

#include "engine/resource/EResourceManager.h"

#include <gtest/gtest.h>

namespace
{

using Weather::MidLotAnim;

// Checks the two weather data readers by feeding them text and bytes built in memory. The mid-lot
// text goes straight to its reader, and the results are looked up by the same hashed ids. The
// effects text goes through the disc tool's compiler and writer first, then through the game's
// reader, so the two sides must agree on the layout. Broken texts and broken bytes are tested
// separately, each by a part of the message it has to give. The last test hands a refused effects
// file to a whole manager.
unsigned Id(const char* name)
{
    return EResourceManager::CalcId(name);
}

// Reads into a fresh map, so the result holds nothing but this text's models. The length is passed
// along with the pointer, which lets a text with a NUL inside reach the reader whole. A null
// `dropped` means the caller does not ask for the dropped lines.
std::map<unsigned, MidLotAnim> ReadText(const std::string& text, std::vector<std::string>* dropped = nullptr)
{
    std::map<unsigned, MidLotAnim> out;
    Weather::ReadMidLotWeather(text.data(), text.size(), out, dropped);
    return out;
}

TEST(MidLotWeather, LinesByModelWithTheAnimationsTheyName)
{
    // Blank lines, a line of spaces and a name without a semicolon make no entry. A mix of line
    // ends is accepted, and the last line needs none.
    const auto read = ReadText("\r\n\nhut;\r\n  \nlonely\n"
                               "mill;a0;a1;a2;a3;extra\r\r\n"
                               "shed;s0\n"
                               "mill;b0;b1;b2;b3\n"
                               "barn;;rain1");
    // The four are hut, mill, shed and barn; the second mill line adds no entry.
    ASSERT_EQ(read.size(), 4u);
    const MidLotAnim& mill = read.at(Id("mill"));
    // The first line of a model wins: a0 stays although a later mill line names b0. The fifth
    // name, "extra", has no slot and is ignored.
    EXPECT_EQ(mill.animIds[0], Id("a0"));
    EXPECT_EQ(mill.animIds[3], Id("a3"));
    const MidLotAnim& shed = read.at(Id("shed"));
    EXPECT_EQ(shed.animIds[0], Id("s0"));
    // Slots a line does not reach hold id 0, meaning no animation.
    EXPECT_EQ(shed.animIds[1], 0u);
    EXPECT_EQ(shed.animIds[3], 0u);
    const MidLotAnim& barn = read.at(Id("barn"));
    EXPECT_EQ(barn.animIds[0], 0u);
    // An empty field keeps its place, so rain1 lands in slot 1 and does not move up to slot 0.
    EXPECT_EQ(barn.animIds[1], Id("rain1"));
    // "hut;" has two fields, the second empty: no model is missing, but
    // no animation is named either.
    EXPECT_EQ(read.count(Id("hut")), 1u);
}

TEST(MidLotWeather, ALineOfTheBuffersLengthIsDroppedAndTold)
{
    // The "m1;" prefix counts towards the length: 3 + (1024 - 4) = 1023 characters, the longest
    // line that is read. The next one has 3 + 1021 = 1024 and is dropped.
    const std::string fits = "m1;" + std::string(weatherformat::kMaxLineLength - 4, 'x');
    const std::string over = "m2;" + std::string(weatherformat::kMaxLineLength - 3, 'y');
    std::vector<std::string> dropped;
    const auto read = ReadText(fits + "\n" + over + "\nm3;z", &dropped);
    EXPECT_EQ(read.count(Id("m1")), 1u);
    EXPECT_EQ(read.count(Id("m2")), 0u);
    // The line after the dropped one is still read from its own start, so an overlong line costs
    // no more than itself.
    EXPECT_EQ(read.count(Id("m3")), 1u);
    ASSERT_EQ(dropped.size(), 1u);
    EXPECT_NE(dropped[0].find("line 2: 1024 characters"), std::string::npos) << dropped[0];
}

TEST(MidLotWeather, TheTextEndsAtItsNul)
{
    // The length 7 has to be given, since a string built from the literal alone would already stop
    // at the NUL and the reader would never see "c;d".
    const std::string text("a;b\0c;d", 7);
    const auto read = ReadText(text);
    EXPECT_EQ(read.size(), 1u);
}

// All four states are named in their fixed order, although hurricane and stormy differ in having
// no entry at all or none with values. The second entry shows a time with seconds and no values of
// its own.
const char* const kEffects = R"(
state clear
at 06:30
  fogIntensity 0.25
  fogColour 0.5 0.25 0.125
  fogStart 10
  fogEnd 500
  bloomAmp 0.7
  bloomThreshold 0.9
  frameAmp 1.5
  sunIntensity 3
at 18:00:30
state hurricane
state rainy
at 00:00
state stormy
)";

TEST(WeatherEffects, TheWeatherReadsItsWordsOfEachEntry)
{
    tavsdisc::WeatherEffectsDesc desc;
    std::string error;
    ASSERT_TRUE(tavsdisc::CompileWeatherEffectsText(kEffects, desc, error)) << error;
    const tavsdisc::Bytes bytes = tavsdisc::WriteWeatherEffects(desc);
    std::vector<Weather::TimeOfDaySequence> read;
    EReadReason reason;
    ASSERT_TRUE(Weather::ReadWeatherEffects(bytes.data(), bytes.size(), read, reason)) << reason.GetText();
    ASSERT_EQ(read.size(), 4u);
    // A state without entries still has its block, so the position in the list keeps matching the
    // type.
    EXPECT_EQ(read[1].type, 1);
    EXPECT_TRUE(read[1].entries.empty());
    ASSERT_EQ(read[0].entries.size(), 2u);
    const Weather::TimeOfDayEffectEntry& e = read[0].entries[0];
    // 06:30 is stored as seconds of the day: 6 * 3600 + 30 * 60 = 23400.
    EXPECT_EQ(e.time, 23400u);
    EXPECT_EQ(read[0].entries[1].time, 18u * 3600 + 30);
    // Exact comparison works because the values travel as the bits of a float and no arithmetic is
    // done on them.
    EXPECT_EQ(e.fogIntensity, 0.25f);
    EXPECT_EQ(e.fogColour.x, 0.5f);
    EXPECT_EQ(e.fogColour.y, 0.25f);
    EXPECT_EQ(e.fogColour.z, 0.125f);
    // The text gives three numbers for the colour; the fourth component is filled in as 1.
    EXPECT_EQ(e.fogColour.w, 1.0f);
    EXPECT_EQ(e.fogStart, 10.0f);
    EXPECT_EQ(e.fogEnd, 500.0f);
    EXPECT_EQ(e.bloomAmp, 0.7f);
    EXPECT_EQ(e.bloomThreshold, 0.9f);
    EXPECT_EQ(e.frameAmp, 1.5f);
    // The lighting words sit where the lighting reads them.
    float sun;
    // Eight bytes skip the first block's type and count, and kSunIntensity is an index in words of
    // four bytes. The copy avoids reading a float through a byte pointer.
    std::memcpy(&sun, bytes.data() + 8 + 4 * weatherformat::kSunIntensity, 4);
    EXPECT_EQ(sun, 3.0f);
}

struct CompileCase
{
    const char* name;
    const char* text;
    // A part of the message that must appear; the rest of its wording is free to change.
    const char* error;
};

class WeatherEffectsText : public testing::TestWithParam<CompileCase>
{
};

TEST_P(WeatherEffectsText, IsRefusedWithItsLine)
{
    tavsdisc::WeatherEffectsDesc desc;
    std::string error;
    EXPECT_FALSE(tavsdisc::CompileWeatherEffectsText(GetParam().text, desc, error));
    EXPECT_NE(error.find(GetParam().error), std::string::npos) << error;
}

// Line numbers in the messages count from 1. In OutOfOrder "rainy" stands where the first state
// belongs, and in TimeGoesBack the third line is the one that steps from 10:00 back to 09:00.
INSTANTIATE_TEST_SUITE_P(
    Table, WeatherEffectsText,
    testing::Values(CompileCase{"ThreeStates", "state clear\nstate hurricane\nstate rainy\n", "holds 3 states"},
                    CompileCase{"OutOfOrder", "state rainy\n", "line 1: state \"rainy\""},
                    CompileCase{"TimeGoesBack", "state clear\nat 10:00\nat 09:00\n", "line 3"},
                    CompileCase{"BadTime", "state clear\nat 25:00\n", "not a time of day"},
                    CompileCase{"ShortColour", "state clear\nat 10:00\nfogColour 1 2\n", "wants 3 numbers"},
                    CompileCase{"UnknownValue", "state clear\nat 10:00\nfogDensity 1\n", "unknown statement"},
                    CompileCase{"ValueOutsideEntry", "state clear\nfogEnd 1\n", "outside an entry"}),
    [](const testing::TestParamInfo<CompileCase>& row) { return std::string(row.param.name); });

// Lays the words out with the low byte first whatever the machine's own order, so 1 becomes the
// bytes 1, 0, 0, 0.
tavsdisc::Bytes Words(std::initializer_list<std::uint32_t> words)
{
    tavsdisc::Bytes out;
    for (std::uint32_t w : words)
        for (int b = 0; b < 4; ++b)
            out.push_back(static_cast<std::uint8_t>(w >> (8 * b)));
    return out;
}

struct MalformedCase
{
    const char* name;
    tavsdisc::Bytes bytes;
    EReadCode code;
    const char* reason;
};

class MalformedEffects : public testing::TestWithParam<MalformedCase>
{
};

TEST_P(MalformedEffects, AreRefusedWithTheirNumbers)
{
    // The one element put in beforehand shows that a refused file does not clear or extend the
    // caller's list.
    std::vector<Weather::TimeOfDaySequence> read(1);
    EReadReason reason;
    EXPECT_FALSE(Weather::ReadWeatherEffects(GetParam().bytes.data(), GetParam().bytes.size(), read, reason));
    EXPECT_EQ(read.size(), 1u);
    EXPECT_EQ(reason.GetCode(), GetParam().code);
    EXPECT_NE(std::string(reason.GetText()).find(GetParam().reason), std::string::npos) << reason.GetText();
}

// A block head takes 8 bytes, type and count, so 24 bytes hold three empty blocks. In
// CountPastTheEnd the same 24 bytes leave 16 after the first head, not enough for a single entry
// of 180. The huge count must be reported as an unsigned number.
INSTANTIATE_TEST_SUITE_P(
    Table, MalformedEffects,
    testing::Values(MalformedCase{"Empty", {}, EReadCode::kTruncated, "0 bytes hold 0 of the 4 blocks"},
                    MalformedCase{"ThreeBlocks", Words({0, 0, 1, 0, 2, 0}), EReadCode::kTruncated,
                                  "24 bytes hold 3 of the 4 blocks"},
                    MalformedCase{"CountPastTheEnd", Words({0, 2, 0, 0, 0, 0}), EReadCode::kBadCount,
                                  "block 0 counts 2 entries of 180 bytes, the 16 bytes left hold 0"},
                    MalformedCase{"HugeCount", Words({0, 0xFFFFFFFF}), EReadCode::kBadCount, "counts 4294967295"}),
    [](const testing::TestParamInfo<MalformedCase>& row) { return std::string(row.param.name); });

// A refused file leaves the manager the defaults of a missing one.
using weathertest::WeatherTest;

TEST_F(WeatherTest, ARefusedEffectsFileGivesTheDefaults)
{
    // Make passes no effects bytes, so the manager is set up by hand here.
    ASSERT_TRUE(tables.Compile(tavsdisc::WeatherTablesJson(weathertest::BlankTables()))) << tables.Error();
    weather = std::make_unique<WeatherManager>();
    // Two complete empty blocks, well formed as far as they go, but two short of the four
    // required.
    const tavsdisc::Bytes bytes = Words({0, 0, 1, 0});
    weather->Init(&tables.Tables(), bytes.data(), bytes.size(), nullptr, 0);
    ASSERT_EQ(weather->GetTimeOfDaySequences().size(), 4u);
    for (int type = 0; type < 4; ++type)
    {
        const auto& sequence = weather->GetTimeOfDaySequences()[static_cast<std::size_t>(type)];
        EXPECT_EQ(sequence.type, type);
        // The defaults give a state one entry, so none of the four is left without values.
        ASSERT_EQ(sequence.entries.size(), 1u);
        EXPECT_EQ(sequence.entries[0].fogEnd, 1250.0f);
        EXPECT_EQ(sequence.entries[0].fogColour.y, 0.74f);
    }
    // The missing mid-lot text, passed as null, adds no fault of its own; the refused effects file
    // is the single one.
    ASSERT_EQ(weather->GetDataFaults().size(), 1u);
    EXPECT_NE(weather->GetDataFaults()[0].find("2 of the 4 blocks"), std::string::npos);
}

} // namespace
