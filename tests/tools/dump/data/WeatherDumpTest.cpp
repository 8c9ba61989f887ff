// The weather's time-of-day file as tavs-dump prints it.
#include "tools/dump/data/WeatherDump.h"

#include "tools/disc/level/WeatherWriter.h"

#include <gtest/gtest.h>

namespace
{

TEST(WeatherDump, EveryEntryByNameOrTheReadersReason)
{
    tavsdisc::WeatherEffectsDesc desc;
    std::string error;
    // Hurricane and rainy have no `at` line and so get no entry; clear and stormy have one each.
    ASSERT_TRUE(tavsdisc::CompileWeatherEffectsText("state clear\nat 06:30\nfogIntensity 0.25\nfogColour 0.5 0.5 1\n"
                                                    "state hurricane\nstate rainy\nstate stormy\nat 23:59:59\n",
                                                    desc, error))
        << error;
    const tavsdisc::Bytes bytes = tavsdisc::WriteWeatherEffects(desc);
    std::string out;
    ASSERT_TRUE(weatherdump::DescribeWeatherEffects(std::vector<unsigned char>(bytes.begin(), bytes.end()), out, error))
        << error;
    // 392 bytes are 4 states of 8 bytes each and 2 entries of 180: 32 + 360.
    EXPECT_NE(out.find("weather effects: 392 bytes, 4 states\nstate clear  # type 0, 1 entries\nat 06:30:00\n"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("  fogIntensity 0.25\n  fogColour 0.5 0.5 1\n"), std::string::npos) << out;
    EXPECT_NE(out.find("state stormy  # type 3, 1 entries\nat 23:59:59\n"), std::string::npos) << out;

    // After the first state's 8 bytes 92 of the 100 are left, not enough for its one entry of 180.
    const std::vector<unsigned char> cut(bytes.begin(), bytes.begin() + 100);
    out.clear();
    EXPECT_FALSE(weatherdump::DescribeWeatherEffects(cut, out, error));
    EXPECT_NE(error.find("block 0 counts 1 entries of 180 bytes, the 92 bytes left hold 0"), std::string::npos)
        << error;
}

} // namespace
