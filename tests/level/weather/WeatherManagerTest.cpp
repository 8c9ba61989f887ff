// The weather's states and steps over in-memory tables and a set clock.
#include "tests/level/weather/WeatherFixture.h"

#include "level/weather/RainEffect.h"

#include <fstream>
#include <iterator>

namespace
{

using tavsdisc::WeatherStateSource;
using tavsdisc::WeatherStepSource;
using weathertest::BlankTables;
using weathertest::WeatherTest;

// Covers how the manager enters steps and states, blends between them, keeps its event list and
// obeys suspension and level flags. Tests put short steps into the tables, enter one with
// SetWeatherState and then move the clock, since blends and step changes happen in updates. Times
// are chosen so that a step ends exactly on an update. The last test runs the same manager over
// the demo's own tables.
WeatherStepSource Step(int duration, int transition, int wind, int rain, float gloom = 0.0f, int fog = 0)
{
    WeatherStepSource step;
    step.duration = duration;
    step.transition = transition;
    step.wind = wind;
    step.rain = rain;
    step.gloom = gloom;
    step.fog = fog;
    return step;
}

TEST_F(WeatherTest, AStepWithoutTransitionTakesItsFinalValuesOnTheFirstUpdate)
{
    auto source = BlankTables();
    source.states.push_back({"rainy", 2, {Step(3600, 0, 2, 3, 0.5f, 2)}, std::vector<int>(12, 1)});
    Make(source);
    weather->SetWeatherState("clear", 0, false);
    weather->SetWeatherState("rainy", 0, false);
    EXPECT_TRUE(weather->HasRainEffect());
    // Entering the step creates the rain effect, but the blend waits for an update.
    EXPECT_EQ(weather->GetRainBlend(), 0.0f);
    // The clock has not moved at all; with a transition of 0 seconds, an update after 0 seconds
    // already completes it.
    At(100000);
    EXPECT_EQ(weather->GetRainBlend(), 1.0f);
    EXPECT_EQ(weather->GetGloomLevel(), 0.5f);
    // Fog row 2 of the blank tables has intensity 0.5.
    EXPECT_EQ(weather->GetFogIntensity(), 0.5f);
    // Masked, because other flags may be set beside this one.
    EXPECT_EQ(weather->GetFlags() & WeatherManager::kTransitionFinished, WeatherManager::kTransitionFinished);
    EXPECT_TRUE(host.raining);
}

TEST_F(WeatherTest, SettingTheClockBackMovesTheStartsBackAndRestartsTheTimers)
{
    auto source = BlankTables();
    source.states[0].steps = {Step(86400, 600, 1, 0)};
    Make(source, 10000);
    weather->SetWeatherState("clear", 0, false);
    At(12000);
    ASSERT_EQ(weather->GetStepStart().GetSeconds(), 10000);
    At(11000);
    // The clock went back by 1000, and so did the start: 12000 - 10000 and 11000 - 9000 are both
    // 2000, so the step keeps the time it has already run.
    EXPECT_EQ(weather->GetStepStart().GetSeconds(), 9000);
    EXPECT_EQ(weather->GetTransitionStart().GetSeconds(), 9000);
    EXPECT_EQ(weather->GetCurrentTime().GetSeconds(), 11000);
    // The lightning and wind timers are set to the new time. Left at times from the later clock,
    // they would hold their checks back until it caught up again.
    EXPECT_EQ(weather->GetNextLightningTime().GetSeconds(), 11000);
    EXPECT_EQ(weather->GetNextWindChange().GetSeconds(), 11000);
    // The earthquake check fell due at once and ran from the new time.
    EXPECT_EQ(weather->GetNextEarthquakeTime().GetSeconds(), 11000 + 86400);
    EXPECT_EQ(weather->GetNextDamageTime().GetSeconds(), 11000 + 3600);
    // Never below the epoch.
    At(100);
    // Going back 10900 seconds from a start of 9000 would give a negative time, so the start stops
    // at 0.
    EXPECT_EQ(weather->GetStepStart().GetSeconds(), 0);
    EXPECT_EQ(weather->GetTransitionStart().GetSeconds(), 0);
}

TEST_F(WeatherTest, AStepChangeInsideAnUpdateSkipsThatFramesEarthquakeCheck)
{
    auto source = BlankTables();
    // A quake check each second that always succeeds, so a missing quake can only mean that the
    // check did not run.
    source.levels[0].earthquakeInterval = 1;
    source.levels[0].earthquakeChance = 1.0f;
    source.states[0].steps = {Step(100, 0, 0, 0), Step(100, 0, 0, 0)};
    Make(source, 1000);
    weather->SetWeatherState("clear", 0, false);
    // AdvanceTime returns the seconds passed and makes no earthquake check; the count is still 0
    // after the next update too.
    EXPECT_EQ(weather->AdvanceTime(GameTime(1050)), 50);
    At(1100);
    // At 1100 the first step's 100 seconds are up. The update moves on to the second step and
    // leaves the check to the following one.
    EXPECT_EQ(weather->GetWeatherSequence(), 1);
    EXPECT_EQ(host.earthquakes, 0);
    At(1101);
    EXPECT_EQ(host.earthquakes, 1);
}

TEST_F(WeatherTest, TheLastStepDrawsTheNextStateByTheMonthsOdds)
{
    auto source = BlankTables();
    source.states[0].steps = {Step(100, 0, 0, 0)};
    // With clear at zero odds and stormy at 5 in the first month, the draw has a single possible
    // result.
    source.states[0].weights = std::vector<int>(12, 0);
    source.states.push_back({"stormy", 3, {Step(100, 0, 3, 2)}, std::vector<int>(12, 0)});
    // Only the first month draws a state.
    source.states[1].weights[0] = 5;
    Make(source, 1000);
    weather->SetWeatherState("clear", 0, false);
    At(1100);
    // The state is reported by its type, 3, and not by its row in the table, which is 1.
    EXPECT_EQ(weather->GetWeatherState(), 3);
    EXPECT_EQ(weather->GetMonthlyTotal(0), 5);
    EXPECT_EQ(weather->GetMonthlyTotal(1), 0);
    // In the second month no state has odds: the state stays, step and all.
    const int month = GameTime::SecondsInAMonth;
    // The clock is set before the state is entered, so the step starts at month + 1000 and ends on
    // the first update below.
    weather->SetCurrentTime(GameTime(month + 1000));
    weather->SetWeatherState("clear", 0, false);
    At(month + 1100);
    At(month + 1200);
    EXPECT_EQ(weather->GetWeatherState(), 0);
    EXPECT_EQ(weather->GetWeatherSequence(), 0);
}

TEST_F(WeatherTest, RainLevelZeroFadesTheRainWithTheTransition)
{
    auto source = BlankTables();
    // The second step has rain level 0 and a transition of 1000 seconds, starting at 100 when the
    // first one ends.
    source.states[0].steps = {Step(100, 0, 0, 2), Step(5000, 1000, 0, 0)};
    Make(source, 0);
    weather->SetWeatherState("clear", 0, false);
    At(0);
    ASSERT_EQ(weather->GetRainBlend(), 1.0f);
    At(100);
    ASSERT_EQ(weather->GetRainLevel(), 0);
    // The level is 0 at once while the blend is still full; the rain on screen follows the
    // transition and not the level.
    EXPECT_EQ(weather->GetRainBlend(), 1.0f);
    At(600);
    // Half of the transition is over: (600 - 100) / 1000.
    EXPECT_FLOAT_EQ(weather->GetRainBlend(), 0.5f);
    EXPECT_TRUE(weather->HasRainEffect());
    At(1100);
    EXPECT_EQ(weather->GetRainBlend(), 0.0f);
    // The effect is kept as long as the rain fades and is released when the blend reaches 0, at
    // which point the host is told as well.
    EXPECT_FALSE(weather->HasRainEffect());
    EXPECT_FALSE(host.raining);
}

TEST_F(WeatherTest, TheEventRingKeepsTheNewestHundred)
{
    Make(BlankTables());
    for (int i = 0; i < 105; ++i)
        weather->AddWeatherEvent(WeatherManager::WeatherEvent{i, 0, 1, 2});
    EXPECT_EQ(weather->GetNumWeatherEvents(), 100);
    // The times equal the order of adding, so the five oldest, 0 to 4, have been pushed out. Index
    // 0 is the oldest one kept.
    EXPECT_EQ(weather->GetWeatherEvent(0).time, 5);
    EXPECT_EQ(weather->GetWeatherEvent(99).time, 104);
    // An index past the end wraps round: 100 gives the same event as 0.
    EXPECT_EQ(weather->GetWeatherEvent(100).time, 5);
    EXPECT_EQ(weather->GetLastWeatherEvent()->time, 104);
    weather->ClearWeatherEvents();
    // With an empty list there is no last event, and callers must expect null.
    EXPECT_EQ(weather->GetLastWeatherEvent(), nullptr);
}

TEST_F(WeatherTest, AStepAddsAnEventOnlyWhenWindOrRainChange)
{
    auto source = BlankTables();
    // Step 0 raises the wind from 0 to 1, step 1 changes nothing, step 2 brings rain and step 3
    // more wind. That makes three events from four steps.
    source.states[0].steps = {Step(100, 0, 1, 0), Step(100, 0, 1, 0), Step(100, 0, 1, 2), Step(100, 0, 3, 2)};
    Make(source, 0);
    weather->SetWeatherState("clear", 0, false);
    for (int step = 1; step < 4; ++step)
        weather->SetWeatherState("clear", step, false);
    ASSERT_EQ(weather->GetNumWeatherEvents(), 3);
    // Kind 0 marks a change of wind, kind 1 a change of rain.
    EXPECT_EQ(weather->GetWeatherEvent(0).kind, 0);
    EXPECT_EQ(weather->GetWeatherEvent(1).kind, 1);
    EXPECT_EQ(weather->GetWeatherEvent(1).rainLevel, 2);
    EXPECT_EQ(weather->GetWeatherEvent(2).kind, 0);
    EXPECT_EQ(weather->GetWeatherEvent(2).windLevel, 3);
}

TEST_F(WeatherTest, AStateOfAnUnknownTypeIsNeverEntered)
{
    auto source = BlankTables();
    // The known types are 0 to 3. The high odds are there to show up in the monthly total if the
    // row were counted.
    source.states.push_back({"odd", 7, {Step(100, 0, 4, 4)}, std::vector<int>(12, 9)});
    Make(source);
    weather->SetWeatherState("clear", 0, false);
    weather->SetWeatherState("odd", 0, false);
    EXPECT_EQ(weather->GetWeatherState(), 0);
    EXPECT_EQ(weather->GetWindLevel(), 0);
    EXPECT_EQ(weather->GetNumWeatherSequences("odd"), 0);
    // Clear's weight of 1 alone; with the odd state it would be 10.
    EXPECT_EQ(weather->GetMonthlyTotal(0), 1);
    ASSERT_FALSE(weather->GetDataFaults().empty());
    EXPECT_NE(weather->GetDataFaults()[0].find("type 7"), std::string::npos);
    // Unknown names change nothing either.
    weather->SetWeatherState("snowy", 0, false);
    EXPECT_EQ(weather->GetNumWeatherSequences("snowy"), 0);
}

TEST_F(WeatherTest, SuspendedOrForbiddenWeatherNeitherRainsNorBlows)
{
    auto source = BlankTables();
    source.states[0].steps = {Step(100, 0, 3, 2)};
    Make(source);
    weather->SetWeatherState("clear", 0, false);
    // No update has run yet, so IsRaining goes by the step's rain level and does not wait for the
    // blend.
    EXPECT_TRUE(weather->IsRaining());
    EXPECT_EQ(weather->GetWindLevelForAmbientSound(), 3);
    weather->Suspend();
    EXPECT_FALSE(weather->IsRaining());
    EXPECT_TRUE(weather->IsWindDisabled());
    // The ambient sound levels drop to 0 as well, though the step's own levels are still 3 and 2.
    EXPECT_EQ(weather->GetRainLevelForAmbientSound(), 0);
    EXPECT_EQ(weather->GetWindLevelForAmbientSound(), 0);
    // A suspended weather's clock stands still.
    At(200000);
    EXPECT_EQ(weather->GetCurrentTime().GetSeconds(), 100000);
    // Resuming at the same time brings the rain back without entering the state again.
    weather->Resume(GameTime(100000));
    EXPECT_TRUE(weather->IsRaining());
    EXPECT_TRUE(weather->GetWeatherCanChange());
    weather->SetWeatherCanChange(false);
    EXPECT_FALSE(weather->GetWeatherCanChange());
}

TEST_F(WeatherTest, ALevelsFlagsComeWithResume)
{
    auto source = BlankTables();
    source.levels[0].flags = WeatherManager::kLevelNoRain | WeatherManager::kLevelNoWind;
    source.states[0].steps = {Step(100, 0, 3, 2)};
    Make(source);
    weather->SetWeatherState("clear", 0, false);
    // The level forbids rain, but its flags are not looked at until Resume, so entering a state
    // alone does not apply them.
    EXPECT_TRUE(weather->IsRaining());
    weather->Resume(GameTime(100000));
    EXPECT_FALSE(weather->IsRaining());
    EXPECT_TRUE(weather->IsWindDisabled());
    // Without a current house there is no level row and no flag.
    host.level = -1;
    weather->Resume(GameTime(100000));
    EXPECT_TRUE(weather->IsRaining());
}

} // namespace

namespace
{

// The demo's own tables: every row reads in its layout, the four states
// have their steps and every month can draw one.
TEST_F(WeatherTest, TheDemoTablesReadWhole)
{
    std::ifstream in(std::string(TAVS_SOURCE_DIR) + "/content/quickdatas/WORLD.json");
    // The extra parentheses round the first iterator keep the line from being parsed as a function
    // declaration.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_TRUE(tables.Compile(text)) << tables.Error();
    weather = std::make_unique<WeatherManager>();
    weather->Init(&tables.Tables(), nullptr, 0, nullptr, 0);
    // The streamed message is evaluated only when the check fails, so [0] is never taken from an
    // empty list.
    EXPECT_TRUE(weather->GetDataFaults().empty()) << weather->GetDataFaults()[0];
    for (int type = 0; type < 4; ++type)
    {
        const char* name = weather->GetWeatherStateName(type);
        // Must stop the test, because the std::string below cannot be built from null.
        ASSERT_NE(name, nullptr) << type;
        // A state's type doubles as its index in the name table, so the two orders have to match.
        EXPECT_EQ(std::string(name), WeatherControl::ms_szWeatherStateNames[type]);
        EXPECT_GT(weather->GetNumWeatherSequences(name), 0) << name;
    }
    for (int month = 0; month < 12; ++month)
        EXPECT_GT(weather->GetMonthlyTotal(month), 0) << month;
    weather->SetWeatherState("stormy", 0, false);
    EXPECT_GT(weather->GetCurrentStep().LightningInterval(), 0);
    EXPECT_TRUE(weather->HasRainEffect());
    EXPECT_FLOAT_EQ(weather->GetTargetFogIntensity(), 0.5f);
    // The level row is fetched on Resume, so it is checked after that call. It must list a factor
    // for all four damage types.
    weather->Resume(GameTime(100000));
    EXPECT_TRUE(weather->GetLevelData().IsValid());
    EXPECT_EQ(weather->GetLevelData().DamageFactors().size(), 4u);
}

} // namespace
