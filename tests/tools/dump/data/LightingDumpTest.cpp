// A house's day/night lighting table as tavs-dump prints it.
#include "tools/dump/data/LightingDump.h"

#include "level/lights/LightingSequence.h"
#include "tools/disc/gamedata/CompiledTableSet.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

// The table's compiler source with one row "Default" of the given entries.
std::string Source(const std::string& entries)
{
    using E = lightingformat::LightingEntryLayout;
    const struct
    {
        const char* name;
        const char* type;
        unsigned offset;
    } fields[] = {
        {"time", "f32", E::kTime},
        {"flags", "u32", E::kFlags},
        {"ambientColour", "vector:f32", E::kAmbientColour},
        {"ambientIntensity", "f32", E::kAmbientIntensity},
        {"ambient2Colour", "vector:f32", E::kAmbient2Colour},
        {"ambient2Intensity", "f32", E::kAmbient2Intensity},
        {"pointLightDimmer", "f32", E::kPointLightDimmer},
        {"sunElevation", "f32", E::kSunElevation},
        {"sunAzimuth", "f32", E::kSunAzimuth},
        {"sunColour", "vector:f32", E::kSunColour},
        {"sunIntensity", "f32", E::kSunIntensity},
        {"moonElevation", "f32", E::kMoonElevation},
        {"moonAzimuth", "f32", E::kMoonAzimuth},
        {"moonColour", "vector:f32", E::kMoonColour},
        {"moonIntensity", "f32", E::kMoonIntensity},
        {"skyColour", "vector:f32", E::kSkyColour},
        {"skyIntensity", "f32", E::kSkyIntensity},
        {"skyAmbientColour", "vector:f32", E::kSkyAmbientColour},
        {"skyAmbientIntensity", "f32", E::kSkyAmbientIntensity},
    };
    std::string record;
    for (const auto& f : fields)
        record += std::string(record.empty() ? "" : ",") + "{\"name\":\"" + f.name + "\",\"type\":\"" + f.type +
                  "\",\"offset\":" + std::to_string(f.offset) + "}";
    return std::string("{\"records\":[{\"name\":\"LightingEntry\",\"size\":") + std::to_string(E::kSize) +
           ",\"fields\":[" + record +
           "]}],\"tables\":[{\"name\":\"LightingSequence\",\"rowSize\":4,\"fields\":[{\"name\":\"entries\","
           "\"type\":\"vector:record:LightingEntry\",\"offset\":0}],\"rows\":[{\"name\":\"Default\",\"entries\":[" +
           entries + "]}]}]}";
}

std::string Entry(float time, unsigned flags, const char* sunColour)
{
    return "{\"time\":" + std::to_string(time) + ",\"flags\":" + std::to_string(flags) +
           ",\"ambientColour\":[0.5,0.5,0.5],\"ambientIntensity\":0.75,\"ambient2Colour\":[1,1,1],"
           "\"ambient2Intensity\":1,\"pointLightDimmer\":0.25,\"sunElevation\":-40,\"sunAzimuth\":90,"
           "\"sunColour\":" +
           sunColour +
           ",\"sunIntensity\":0.5,\"moonElevation\":40,\"moonAzimuth\":270,\"moonColour\":[0.5,0.5,1],"
           "\"moonIntensity\":0.25,\"skyColour\":[0.5,0.5,1],\"skyIntensity\":1,\"skyAmbientColour\":[0.25,0.25,0.5],"
           "\"skyAmbientIntensity\":0.5}";
}

TEST(LightingDump, EveryEntryByNameOrTheReadersReason)
{
    struct Case
    {
        const char* name;
        std::string entries;
        bool ok;
        std::vector<std::string> lines;
    } const cases[] = {
        {"two entries",
         Entry(6.5f, 1, "[1,0.75,0.5]") + "," + Entry(21.0f, 6, "[1,1,1]"),
         true,
         {"\"LightingSequence\" row \"Default\": 2 entries\n",
          "  entry 0 at 6.5 hours flags sun-lit dimmer 0.25\n",
          "    sun elevation -40 azimuth 90 colour 1 0.75 0.5 x 0.5\n",
          "  entry 1 at 21 hours flags after-sunrise,after-sunset dimmer 0.25\n",
          "    sky 0.5 0.5 1 x 1 sky-ambient 0.25 0.25 0.5 x 0.5\n"}},
        {"a colour of two values", Entry(6.5f, 0, "[1,1]"), false, {"entry 0 of \"Default\" has a sun colour of 2 values, not 3"}},
        {"no entries", "", false, {"\"Default\" has no entries"}},
    };
    for (const Case& c : cases)
    {
        tavsdisc::CompiledTableSet tables(Source(c.entries));
        ASSERT_TRUE(tables.Error().empty()) << c.name << ": " << tables.Error();
        std::string out;
        EXPECT_EQ(lightingdump::DescribeLighting(tables.Tables(), "Default", out), c.ok) << c.name << "\n" << out;
        for (const std::string& line : c.lines)
            EXPECT_NE(out.find(line), std::string::npos) << c.name << ": " << line << "\n" << out;
    }
}

} // namespace
