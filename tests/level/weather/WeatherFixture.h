// A weather manager over tables compiled in memory, a host that records
// what the weather hands up, and a clock the test sets.
#pragma once

#include "level/weather/WeatherHost.h"
#include "level/weather/WeatherManager.h"
#include "tools/disc/gamedata/CompiledTableSet.h"
#include "tools/disc/level/WeatherWriter.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace weathertest
{

// Supplies the surroundings the weather tests share: a host that records, plain tables, and a
// fixture that ties them to a manager. The manager asks the host for its conditions and reports
// effects to it, so tests steer it through the host's public fields and read the results from the
// same object. The fixture registers the host before a test and withdraws it afterwards. Tables go
// through the real compiler, so a test's source passes the same checks as disc data.
class RecordingHost : public WeatherHost
{
public:
    bool HasSimulator() override { return simulator; }
    int GetCurrentLevelIndex() override { return level; }
    void ApplyGlobalDamage(const Weather::DamageEvent& event) override { damage.push_back(event); }
    void SetEarthquakeFlag() override { ++earthquakes; }
    void Lightning(unsigned int sound, int delay) override { strikes.push_back({sound, delay}); }
    void SetIsRaining(bool on) override { raining = on; }
    const Level::LightingSequence* GetCurrentHouseLightingSequence() override { return lighting; }
    void GetWorldGridSize(int& w, int& h) override
    {
        w = gridWidth;
        h = gridHeight;
    }

    // The defaults let damage through; a test turns this off or sets the level to -1, which stands
    // for no current house.
    bool simulator = true;
    int level = 0;
    std::vector<Weather::DamageEvent> damage;
    // A count and not a flag, so a quake that fires twice is noticed.
    int earthquakes = 0;
    std::vector<std::pair<unsigned, int>> strikes;
    bool raining = false;
    const Level::LightingSequence* lighting = nullptr;
    int gridWidth = 0;
    int gridHeight = 0;
};

// Five rows a level table, nothing in them unless a test says.
inline tavsdisc::WeatherTablesSource BlankTables()
{
    tavsdisc::WeatherTablesSource source;
    source.wind.resize(5, tavsdisc::WeatherTablesSource::Wind{0, 0.0f, 0.0f, 0.0f, 0.0f, {0, 0, 0, 0}, 0});
    source.rain.resize(5, tavsdisc::WeatherTablesSource::Rain{{0, 0, 0, 0}, 0});
    // A step names its fog by row: row 2 gives an intensity of 0.5.
    source.fog = {{0.0f, {0.6f, 0.74f, 0.83f}},
                  {0.25f, {0.7f, 0.7f, 0.7f}},
                  {0.5f, {0.5f, 0.5f, 0.5f}},
                  {0.8f, {0.4f, 0.4f, 0.4f}}};
    source.levels.push_back(tavsdisc::WeatherLevelSource{0, 86400, 0.0f, {1, 1, 1, 1}, 0.0f, 0.0f, {0, 0, 0}});
    // One calm hour, drawn with weight 1 in all twelve months. As the sole state it follows itself
    // when the hour is over.
    source.states.push_back({"clear", 0, {{3600, 0, 0, 0}}, std::vector<int>(12, 1)});
    return source;
}

class WeatherTest : public testing::Test
{
protected:
    void SetUp() override { SetWeatherHost(&host); }
    void TearDown() override
    {
        // The manager goes before the host is withdrawn, so its destructor still runs with a host
        // registered.
        weather.reset();
        SetWeatherHost(nullptr);
    }

    // Makes the manager over the tables; the clock starts at `start`.
    void Make(const tavsdisc::WeatherTablesSource& source, int start = 100000)
    {
        // ASSERT_TRUE needs a function that returns void, so Make reports a failed compile through
        // the test and not by a result.
        ASSERT_TRUE(tables.Compile(tavsdisc::WeatherTablesJson(source))) << tables.Error();
        weather = std::make_unique<WeatherManager>();
        // The manager gets a pointer to the fixture's tables, which are declared before it and so
        // outlive it.
        weather->Init(&tables.Tables(), nullptr, 0, nullptr, 0);
        weather->SetCurrentTime(GameTime(start));
    }
    // Runs a whole update at an absolute time in seconds, while Make merely sets the clock.
    void At(int seconds) { weather->Update(GameTime(seconds)); }

    RecordingHost host;
    tavsdisc::CompiledTableSet tables;
    std::unique_ptr<WeatherManager> weather;
};

} // namespace weathertest
