// The weather as the game keeps it until the level drives it.
#include "simulation/base/common/WeatherManager.h"

#include <gtest/gtest.h>

namespace
{

TEST(WeatherManager, StatesAndSequences)
{
    WeatherManager weather;
    EXPECT_EQ(WeatherManager::GetStateIndex("stormy"), 3);
    // A name outside the table gives -1, so a caller must test the result before using it as an
    // index.
    EXPECT_EQ(WeatherManager::GetStateIndex("snowy"), -1);
    EXPECT_EQ(weather.GetNumWeatherSequences("rainy"), 1);
    // State 2 is "rainy", so a count set by index is read back by name. With 4 sequences the valid
    // numbers are 0 to 3, which is why 4 is refused and 3 is taken below.
    weather.SetNumWeatherSequences(2, 4);
    EXPECT_EQ(weather.GetNumWeatherSequences("rainy"), 4);
    EXPECT_EQ(weather.GetNumWeatherSequences("snowy"), 0);
    // Unknown names and sequences past the state's count change nothing.
    EXPECT_FALSE(weather.SetWeatherState("rainy", 4, false));
    EXPECT_FALSE(weather.SetWeatherState("snowy", 0, false));
    EXPECT_FALSE(weather.SetWeatherState("rainy", -1, false));
    EXPECT_EQ(weather.GetWeatherState(), 0);
    EXPECT_TRUE(weather.SetWeatherState("rainy", 3, true));
    EXPECT_EQ(weather.GetWeatherState(), 2);
    EXPECT_EQ(weather.GetWeatherSequence(), 3);
    EXPECT_TRUE(weather.GetSetImmediately());
    // Init undoes both changes: the state goes back to 0 and "rainy" drops from 4 sequences to 1.
    weather.Init();
    EXPECT_EQ(weather.GetWeatherState(), 0);
    EXPECT_EQ(weather.GetNumWeatherSequences("rainy"), 1);
}

TEST(WeatherManager, WindAndTheMayChangeBit)
{
    WeatherManager weather;
    EXPECT_FALSE(weather.IsWindDisabled());
    weather.SetSuspended(true);
    EXPECT_TRUE(weather.IsWindDisabled());
    // Suspension is lifted first, so that the next check can owe its answer to the wind switch
    // alone.
    weather.SetSuspended(false);
    weather.SetWindOff(true);
    EXPECT_TRUE(weather.IsWindDisabled());
    EXPECT_TRUE(weather.GetWeatherCanChange());
    weather.SetWeatherCanChange(false);
    EXPECT_FALSE(weather.GetWeatherCanChange());
    weather.SetWeatherCanChange(true);
    EXPECT_TRUE(weather.GetWeatherCanChange());
    // No weather state is set in this test, so the rain level by itself decides the answer.
    EXPECT_FALSE(weather.IsRaining());
    weather.SetRainLevel(1);
    EXPECT_TRUE(weather.IsRaining());
}

} // namespace
