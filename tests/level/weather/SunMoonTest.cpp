/*
 * Checks where the weather puts the sun and moon, using a made-up calendar whose values grow in
 * even steps so that each result can be worked out by hand. The calendar goes into the weather
 * manager, the clock is set and one update run, and the times, angles and positions are then read
 * back. The fixture's host supplies the lighting sequence and the grid size these results depend
 * on. The last test follows the sun's times on into the world lighting of the engine's current
 * level.
 */
#include "engine/core/EEngine.h"
#include "level/resource/ERLevel.h"
#include "tests/level/weather/WeatherFixture.h"

#include <cmath>

using namespace weathertest;

namespace
{

// Month m rises at 2 + m hours after 06:30, sets at 12 + m and stands at
// 10 (m + 1) degrees; day d's moon rises 0.5 + d / 10 hours after sunset.
tavsdisc::WeatherTablesSource Calendar(int months = 12, int days = 28)
{
    auto source = BlankTables();
    // From one month to the next the times grow by 1 hour and the angle by 10 degrees, so a blend
    // of one half adds 0.5 hours and 5 degrees. Fewer months or days give a calendar too short to
    // use.
    for (int m = 0; m < months; ++m)
        source.months.push_back(
            {2.0f + static_cast<float>(m), 12.0f + static_cast<float>(m), 10.0f * static_cast<float>(m + 1)});
    for (int d = 0; d < days; ++d)
        source.days.push_back({0.5f + static_cast<float>(d) / 10.0f, 5.0f, d});
    return source;
}

// Month and day count from 1 here, whereas the weather's own indices count from 0.
int Clock(short month, short day, short hour, short minute)
{
    return GameTime(2010, month, day, hour, minute, 0).GetSeconds();
}

// Gives the host a lighting sequence with one sun-lit entry. The host holds only a pointer to it,
// so the sequence lives in the fixture, and a test can take it away by setting the pointer to
// null.
class SunMoon : public WeatherTest
{
protected:
    void SetUp() override
    {
        WeatherTest::SetUp();
        Level::LightingEntry lit;
        lit.flags = Level::LightingEntry::kSunLit;
        sequence.entries = {lit};
        host.lighting = &sequence;
        host.gridWidth = 63;
        host.gridHeight = 63;
    }
    // The clock set to a moment and the weather updated there.
    void Now(int seconds)
    {
        weather->SetCurrentTime(GameTime(seconds));
        weather->Update(GameTime(seconds));
    }

    Level::LightingSequence sequence;
};

void ExpectNear(const EVec3& actual, const EVec3& expected, const char* what)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-3f) << what;
}

} // namespace

TEST_F(SunMoon, TheMonthsValuesBlendIntoTheNextMonthsByTheDay)
{
    // The weight of the next month is the day index over 28, so the 15th gives 14 / 28. For 15
    // December the sunrise is halfway between 13 and January's 2, which is 7.5, and the angle
    // halfway between 120 and 10, which is 65.
    struct Case
    {
        short month, day;
        float sunrise, sunset, angle;
    } const cases[] = {
        {1, 1, 2.0f, 12.0f, 10.0f},  // day index 0: the month whole
        {1, 15, 2.5f, 12.5f, 15.0f}, // day index 14: half from the next
        {12, 1, 13.0f, 23.0f, 120.0f},
        {12, 15, 7.5f, 17.5f, 65.0f}, // the month after the twelfth is the first
    };
    for (const Case& c : cases)
    {
        Make(Calendar(), Clock(c.month, c.day, 12, 0));
        Now(Clock(c.month, c.day, 12, 0));
        EXPECT_NEAR(weather->GetSunriseHours(), c.sunrise, 1e-4f) << c.month << "/" << c.day;
        EXPECT_NEAR(weather->GetSunsetHours(), c.sunset, 1e-4f) << c.month << "/" << c.day;
        EXPECT_NEAR(weather->GetSunAngle(), c.angle, 1e-4f) << c.month << "/" << c.day;
        // The calendar's hours count from 06:30 and not from midnight: 2.5 hours are 9,000
        // seconds, a sunrise at 09:00. The result is rounded to the nearest second.
        const int dayStart = Clock(c.month, c.day, 6, 30);
        EXPECT_EQ(weather->GetSunrise().GetSeconds(), dayStart + static_cast<int>(std::lround(c.sunrise * 3600)));
        EXPECT_EQ(weather->GetSunset().GetSeconds(), dayStart + static_cast<int>(std::lround(c.sunset * 3600)));
        EXPECT_EQ(weather->GetCurrentMonthIndex(), c.month - 1);
        EXPECT_EQ(weather->GetCurrentDayIndex(), c.day - 1);
    }
}

TEST_F(SunMoon, TheSunArcsOverTheLotCentreAndWaitsOnTheHorizon)
{
    // 1 January: sunrise 08:30, sunset 18:30, the sun's angle 10 degrees;
    // the centre of a 63 by 63 grid is (32, 32); the level lifts the sun 3.
    auto source = Calendar();
    source.levels[0].sunHeightOffset = 3.0f;
    Make(source, Clock(1, 1, 12, 0));
    const float a = 10.0f * 3.14159265f / 180.0f;
    // Sunrise and sunset lie 100 from the centre on opposite sides, turned by the sun's angle. The
    // level's lift of 3 goes into the height alone.
    const EVec3 rise(32.0f + 100.0f * std::cos(a), 32.0f + 100.0f * std::sin(a), 3.0f);
    const EVec3 set(32.0f - 100.0f * std::cos(a), 32.0f - 100.0f * std::sin(a), 3.0f);
    struct Case
    {
        const char* name;
        short hour, minute;
        EVec3 position;
    } const cases[] = {
        {"before sunrise", 7, 0, rise}, {"at sunrise", 8, 30, rise},  {"at noon", 13, 30, {32.0f, 32.0f, 53.0f}},
        {"at sunset", 18, 30, set},     {"after sunset", 20, 0, set},
    };
    for (const Case& c : cases)
    {
        Now(Clock(1, 1, c.hour, c.minute));
        ExpectNear(weather->GetSunPosition(), c.position, c.name);
        // The light runs from the sun towards the world's origin and not towards the centre of the
        // lot: at noon it is (-32, -32, -53) brought to length 1.
        EVec3 towards = -c.position;
        towards.Normalize();
        ExpectNear(weather->GetSunDirection(), towards, c.name);
    }
}

TEST_F(SunMoon, TheMoonRisesAfterSunsetByTheDaysOffsetAndSetsTwelveHoursLater)
{
    Make(Calendar(), Clock(1, 3, 12, 0));
    Now(Clock(1, 3, 12, 0));
    // Day index 2: 0.7 hours after the day's sunset (12 hours from 06:30,
    // 2/28 of the way to February's 13).
    const int rise = Clock(1, 3, 6, 30) + static_cast<int>(std::lround((12.0 + 2.0 / 28.0 + 0.7) * 3600.0));
    EXPECT_EQ(weather->GetMoonrise().GetSeconds(), rise);
    EXPECT_EQ(weather->GetMoonset().GetSeconds(), rise + 12 * 3600);
    EXPECT_FLOAT_EQ(weather->GetMoonAngle(), 5.0f);
    // The next phase is due one day, 86,400 seconds, after the moment of the update.
    EXPECT_EQ(weather->GetNextMoonPhaseTime().GetSeconds(), Clock(1, 3, 12, 0) + 86400);
}

TEST_F(SunMoon, WithoutWhatTheyNeedTheSunAndMoonStayWhereTheyAre)
{
    // Each row takes away just one thing and leaves the rest in order, so a failure names the
    // condition that was not honoured.
    struct Case
    {
        const char* name;
        int months, days;
        bool lighting;
        unsigned levelFlags;
    } const cases[] = {
        {"eleven months", 11, 28, true, 0},
        {"twenty-seven days", 12, 27, true, 0},
        {"no house lighting", 12, 28, false, 0},
        {"a level without sun and moon", 12, 28, true, WeatherManager::kLevelNoSunMoon},
    };
    for (const Case& c : cases)
    {
        auto source = Calendar(c.months, c.days);
        source.levels[0].flags = c.levelFlags;
        host.lighting = c.lighting ? &sequence : nullptr;
        // The date is in February, whose month index would be 1. The 0 expected below therefore
        // shows that the calendar was not applied; in January it would prove nothing.
        Make(source, Clock(2, 1, 12, 0));
        weather->Resume(GameTime(Clock(2, 1, 12, 0)));
        Now(Clock(2, 1, 12, 0));
        EXPECT_EQ(weather->GetSunrise().GetSeconds(), 0) << c.name;
        EXPECT_EQ(weather->GetMoonrise().GetSeconds(), 0) << c.name;
        ExpectNear(weather->GetSunPosition(), EVec3(0, 0, 0), c.name);
        EXPECT_EQ(weather->GetCurrentMonthIndex(), 0) << c.name;
    }
}

TEST_F(SunMoon, TheLevelsWorldLightingTakesTheSunTimesAndSortsItsGridAgain)
{
    EEngine engine;
    _pEngine = &engine;
    ERLevel* level = new ERLevel;
    level->Init();
    engine.SetCurrentLevel(level);
    {
        WorldLighting lighting;
        level->SetWorldLighting(&lighting);
        Make(Calendar(), Clock(1, 1, 12, 0));
        // Clears the mark first, so that finding it set afterwards can only come from the weather
        // made and updated here.
        lighting.GetLightGrid().SetOutdated(false);
        Now(Clock(1, 1, 12, 0));
        // The offsets are in hours from 06:30, as in the calendar, and 1 January takes its month's
        // values unblended.
        EXPECT_FLOAT_EQ(lighting.GetSunriseOffset(), 2.0f);
        EXPECT_FLOAT_EQ(lighting.GetSunsetOffset(), 12.0f);
        EXPECT_TRUE(lighting.GetLightGrid().IsOutdated());
        // The weather is the lighting's clock and state.
        EXPECT_EQ(WorldLighting::GetWeather(), weather.get());
        // The lighting reaches the weather through a static pointer, which has to be null once the
        // manager is destroyed.
        weather.reset();
        EXPECT_EQ(WorldLighting::GetWeather(), nullptr);
    }
    engine.SetCurrentLevel(nullptr);
    EStorable::SafeDelete(level);
    _pEngine = nullptr;
}
