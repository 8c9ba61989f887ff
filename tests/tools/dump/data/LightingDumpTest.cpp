// A house's day/night lighting table as tavs-dump prints it.
#include "tools/dump/data/LightingDump.h"

#include "tools/disc/gamedata/CompiledTableSet.h"
#include "tools/disc/level/LightingWriter.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

// An entry with the given time and flags. The other values are whole numbers or fractions such as
// 0.25 that a float holds exactly, so they print without rounding. What is left unset keeps its
// default, which is where the expected sky of 1 1 0.8 x 1 comes from.
Level::LightingEntry Entry(float time, unsigned flags)
{
    Level::LightingEntry e;
    e.time = time;
    e.flags = flags;
    e.pointLightDimmer = 0.25f;
    e.sunElevation = -40.0f;
    e.sunAzimuth = 90.0f;
    e.sunColour = EVec3(1.0f, 0.75f, 0.5f);
    e.sunIntensity = 0.5f;
    e.sky.ambientColour = EVec3(0.25f, 0.25f, 0.5f);
    e.sky.ambientIntensity = 0.5f;
    return e;
}

TEST(LightingDump, EveryEntryByNameOrTheReadersReason)
{
    struct Case
    {
        const char* name;
        // The number after the entries is how many values the sun colour gets: 3 is right, 2 is
        // refused.
        tavsdisc::LightingRowSource row;
        bool ok;
        // Parts to find in the output whether the call passes or not, since the reason for a
        // refusal comes in the same string. Flags 6 is 2 + 4, told as after-sunrise and
        // after-sunset.
        std::vector<std::string> lines;
    } const cases[] = {
        {"two entries",
         {"Default", {Entry(6.5f, 1), Entry(21.0f, 6)}, 3},
         true,
         {"\"LightingSequence\" row \"Default\": 2 entries\n", "  entry 0 at 6.5 hours flags sun-lit dimmer 0.25\n",
          "    sun elevation -40 azimuth 90 colour 1 0.75 0.5 x 0.5\n",
          "  entry 1 at 21 hours flags after-sunrise,after-sunset dimmer 0.25\n",
          "    sky 1 1 0.8 x 1 sky-ambient 0.25 0.25 0.5 x 0.5\n"}},
        {"a colour of two values",
         {"Default", {Entry(6.5f, 0)}, 2},
         false,
         {"entry 0 of \"Default\" has a sun colour of 2 values, not 3"}},
        {"no entries", {"Default", {}, 3}, false, {"\"Default\" has no entries"}},
        {"another row", {"Night", {Entry(1.0f, 0)}, 3}, false, {"has no row \"Default\""}},
    };
    for (const Case& c : cases)
    {
        tavsdisc::CompiledTableSet tables(tavsdisc::LightingTablesJson({c.row}));
        ASSERT_TRUE(tables.Error().empty()) << c.name << ": " << tables.Error();
        std::string out;
        // The reader is asked for Default in every case, so a table holding only Night fails.
        EXPECT_EQ(lightingdump::DescribeLighting(tables.Tables(), "Default", out), c.ok) << c.name << "\n" << out;
        for (const std::string& line : c.lines)
            EXPECT_NE(out.find(line), std::string::npos) << c.name << ": " << line << "\n" << out;
    }
}

} // namespace
