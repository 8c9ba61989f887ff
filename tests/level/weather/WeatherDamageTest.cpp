// Lightning, earthquakes and the hourly weather damage.
#include "tests/level/weather/WeatherFixture.h"

namespace
{

using tavsdisc::WeatherStepSource;
using weathertest::BlankTables;
using weathertest::WeatherTest;

// Exercises the weather manager's hourly damage, its lightning and its earthquakes by what reaches
// the recording host and what stays in the accumulators. A test edits the blank tables, hands them
// to Make, enters a state, and then either moves the clock with At or calls the effect directly.
// Make has to come first, because it creates the manager the other calls go through. Damage builds
// up as fractions per type, and the host gets an event when a type holds a whole amount.
struct CatchUpCase
{
    const char* name;
    // Seconds between the moment the damage fell due and the update that notices it.
    int late;
    // Damage events expected from that one update.
    int ticks;
};

// WeatherTest already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class DamageCatchUp : public WeatherTest, public testing::WithParamInterface<CatchUpCase>
{
};

// One whole damage an hour of type 0: every run of the tick hands one out.
TEST_P(DamageCatchUp, RunsTheTickOnceForEveryHourPast)
{
    auto source = BlankTables();
    // Exactly 1.0 an hour with a level factor of 1 leaves no remainder, so the number of events
    // equals the number of ticks.
    source.rain[0].damage = {1.0f, 0.0f, 0.0f, 0.0f};
    Make(source, 0);
    weather->SetWeatherState("clear", 0, false);
    const int due = weather->GetNextDamageTime().GetSeconds();
    ASSERT_EQ(due, 3600);
    At(due + GetParam().late);
    EXPECT_EQ(static_cast<int>(host.damage.size()), GetParam().ticks);
    // The next tick is counted from the late update and not from the missed due time: five hours
    // late gives 3600 + 18000 + 3600 = 25200.
    EXPECT_EQ(weather->GetNextDamageTime().GetSeconds(), due + GetParam().late + 3600);
}

// Being on time runs one tick, and from there the count follows the whole hours of lateness: 18000
// seconds give 5 and not 6, while 17999 give 4.
INSTANTIATE_TEST_SUITE_P(Table, DamageCatchUp,
                         testing::Values(CatchUpCase{"OnTime", 0, 1}, CatchUpCase{"FiveHours", 5 * 3600, 5},
                                         CatchUpCase{"ASecondShortOfFive", 5 * 3600 - 1, 4},
                                         CatchUpCase{"TenHours", 10 * 3600, 10}),
                         [](const testing::TestParamInfo<CatchUpCase>& row) { return std::string(row.param.name); });

TEST_F(WeatherTest, NoDamageWithoutASimulatorAHouseOrWhereTheLevelForbidsIt)
{
    auto source = BlankTables();
    source.rain[0].damage = {1.0f, 0.0f, 0.0f, 0.0f};
    Make(source, 0);
    weather->SetWeatherState("clear", 0, false);
    // The two conditions are tested one at a time: first no simulator with a valid level, then a
    // simulator with level index -1.
    host.simulator = false;
    At(3600);
    host.simulator = true;
    host.level = -1;
    At(7200);
    EXPECT_TRUE(host.damage.empty());
    // The accumulator is still zero, so the ticks were skipped before accruing; nothing is saved
    // up to be handed out later.
    EXPECT_EQ(weather->GetDamageAccumulation(0), 0.0f);
}

TEST_F(WeatherTest, AnAccumulatorHandsOutWholeAmountsAndKeepsTheRest)
{
    // The blank rows carry no damage, so ApplyGlobalDamage adds nothing here and the amounts set
    // by hand are all it works on.
    Make(BlankTables(), 0);
    weather->SetWeatherState("clear", 0, false);
    weather->SetDamageAccumulation(0, 0.99f);
    weather->ApplyGlobalDamage();
    EXPECT_TRUE(host.damage.empty());
    EXPECT_FLOAT_EQ(weather->GetDamageAccumulation(0), 0.99f);
    weather->SetDamageAccumulation(0, 0.0f);
    weather->SetDamageAccumulation(2, 2.7f);
    weather->ApplyGlobalDamage();
    ASSERT_EQ(host.damage.size(), 1u);
    // 2.7 splits into 2 handed out and 0.7 kept for later ticks; the tolerance below absorbs the
    // rounding of the float subtraction.
    EXPECT_EQ(host.damage[0].amounts[2], 2);
    EXPECT_EQ(host.damage[0].amounts[0], 0);
    EXPECT_NEAR(weather->GetDamageAccumulation(2), 0.7f, 1e-5f);
}

TEST_F(WeatherTest, WindAndRainAccrueByTheLevelsFactorsAndAShortListCountsOne)
{
    auto source = BlankTables();
    source.rain[2].damage = {0.25f, 0.5f, 0.0f, 0.0f};
    source.wind[3].damage = {0.25f, 0.0f, 0.125f, 0.0f};
    // One factor for four damage types: type 0 is doubled, and the types past the end of the list
    // are taken times 1.
    source.levels[0].damageFactors = {2.0f};
    source.states[0].steps = {{3600, 0, 3, 2}};
    Make(source, 0);
    weather->SetWeatherState("clear", 0, false);
    weather->ApplyGlobalDamage();
    ASSERT_EQ(host.damage.size(), 1u);
    // Type 0 gets (0.25 rain + 0.25 wind) * 2 = 1.0, which goes out whole and leaves 0. Types 1
    // and 2 stay at 0.5 and 0.125, below a whole amount.
    EXPECT_EQ(host.damage[0].amounts[0], 1);
    EXPECT_FLOAT_EQ(weather->GetDamageAccumulation(0), 0.0f);
    EXPECT_FLOAT_EQ(weather->GetDamageAccumulation(1), 0.5f);
    EXPECT_FLOAT_EQ(weather->GetDamageAccumulation(2), 0.125f);
}

TEST_F(WeatherTest, TheSunsDamageAccruesOnlyBetweenSunriseAndSunset)
{
    auto source = BlankTables();
    source.rain[0].damage = {0.5f, 0.0f, 0.0f, 1.0f};
    Make(source, 1000);
    weather->SetWeatherState("clear", 0, false);
    weather->SetSunriseSunset(GameTime(2000), GameTime(3000));
    // Starting at a half makes the daytime result visible both ways: 0.5 + 1.0 = 1.5 hands out 1
    // and keeps 0.5, ready for the next row. At night the half is left as it was.
    weather->SetDamageAccumulation(3, 0.5f);
    struct Moment
    {
        int time;
        bool accrues;
    };
    // The bounds are half open: the second of sunrise accrues, the second of sunset no longer
    // does.
    for (const Moment& moment : {Moment{1999, false}, Moment{2000, true}, Moment{2999, true}, Moment{3000, false}})
    {
        host.damage.clear();
        // Type 0 accrues 0.5 by day and by night. Without this reset two rows would add up to a
        // whole amount and produce an event that has nothing to do with the sun.
        weather->SetDamageAccumulation(0, 0.0f);
        weather->SetCurrentTime(GameTime(moment.time));
        weather->ApplyGlobalDamage();
        EXPECT_FLOAT_EQ(weather->GetDamageAccumulation(0), 0.5f) << moment.time;
        EXPECT_EQ(host.damage.size(), moment.accrues ? 1u : 0u) << moment.time;
        EXPECT_FLOAT_EQ(weather->GetDamageAccumulation(3), 0.5f) << moment.time;
        if (moment.accrues && !host.damage.empty())
        {
            EXPECT_EQ(host.damage[0].amounts[3], 1) << moment.time;
        }
    }
}

TEST_F(WeatherTest, ARainBlendOfExactlyThreeQuartersNeverStrikes)
{
    // A dry moment, then a storm whose rain blends in over 1,000 seconds,
    // checking for lightning every second with certain success.
    auto source = BlankTables();
    // The dry step lasts one second, so the storm and its blend start at second 1; this is why the
    // times below end in 1.
    WeatherStepSource dry{1, 0, 0, 0};
    WeatherStepSource storm{86400, 1000, 0, 2, 1, 1.0f};
    source.states[0].steps = {dry, storm};
    Make(source, 0);
    weather->SetWeatherState("clear", 0, false);
    At(1);
    for (int t = 51; t <= 751; t += 50)
        At(t);
    // At 751 the blend is (751 - 1) / 1000 = 0.75 exactly, and lightning needs more than that. Ten
    // seconds later it is 0.76 and the first strike comes.
    EXPECT_EQ(weather->GetRainBlend(), 0.75f);
    EXPECT_TRUE(host.strikes.empty());
    At(761);
    EXPECT_EQ(host.strikes.size(), 1u);
}

TEST_F(WeatherTest, ThunderIsNearOrFarByItsDelay)
{
    auto source = BlankTables();
    // With a single sound in each list the choice within a list is fixed, so the sound tells which
    // list was used.
    source.thunderNear = {11};
    source.thunderFar = {22};
    Make(source);
    for (int i = 0; i < 20; ++i)
        weather->TriggerLightningEffect();
    ASSERT_EQ(host.strikes.size(), 20u);
    // Delays are drawn from -400 up to but not including 1600. A delay of 999 still takes the near
    // sound, 1000 takes the far one.
    for (const auto& [sound, delay] : host.strikes)
    {
        EXPECT_GE(delay, -400);
        EXPECT_LT(delay, 1600);
        EXPECT_EQ(sound, delay < 1000 ? 11u : 22u) << delay;
    }
}

TEST_F(WeatherTest, AnEarthquakeAddsTwoEventsAndDelaysTheDamage)
{
    auto source = BlankTables();
    source.damageDelay = 600;
    source.earthquakeDamage = {1.0f, 1.0f, 1.0f};
    source.states[0].steps = {{3600, 0, 2, 1}};
    Make(source, 5000);
    weather->SetWeatherState("clear", 0, false);
    // Entering the state may have added events of its own, so the quake's two are found relative
    // to this count.
    const int before = weather->GetNumWeatherEvents();
    weather->TriggerEarthquakeEffect();
    EXPECT_EQ(host.earthquakes, 1);
    ASSERT_EQ(weather->GetNumWeatherEvents(), before + 2);
    // The quake's event carries calm wind and rain, and the one after it brings back the step's
    // levels, wind 2 and rain 1.
    const WeatherManager::WeatherEvent& quake = weather->GetWeatherEvent(before);
    EXPECT_EQ(quake.kind, 2);
    EXPECT_EQ(quake.time, 5000);
    EXPECT_EQ(quake.windLevel, 0);
    EXPECT_EQ(quake.rainLevel, 0);
    const WeatherManager::WeatherEvent& restore = weather->GetWeatherEvent(before + 1);
    EXPECT_EQ(restore.kind, 0);
    EXPECT_EQ(restore.windLevel, 2);
    EXPECT_EQ(restore.rainLevel, 1);
    // The damage timer is set from the moment of the quake by the table's delay: 5000 + 600.
    EXPECT_EQ(weather->GetNextDamageTime().GetSeconds(), 5600);
    // The quake lists damage for types 0 to 2, and whatever it adds leaves less than a whole
    // amount in them. Type 3 has no quake damage and stays at zero.
    for (int t = 0; t < 3; ++t)
        EXPECT_LT(weather->GetDamageAccumulation(t), 1.0f);
    EXPECT_EQ(weather->GetDamageAccumulation(3), 0.0f);
}

} // namespace
