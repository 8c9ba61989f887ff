// The level's weather in the game: the level's hooks make the manager for
// each game and stream its record with the town (a reader outside a game
// passes over the record's bytes all the same), and the game's weather host
// tells the weather which house is current, hands its damage to the
// simulator and keeps a log of what the weather did, for the report of a
// headless run.
#pragma once

#include "level/weather/WeatherHost.h"
#include "simulation/town/neighborhood/Globs.h"

#include <string>
#include <vector>

namespace GameWeather
{

class LevelGameHooks : public GameHooks
{
public:
    void* CreateManager(GameManager which) override;
    void DestroyManager(GameManager which, void* manager) override;
    void StreamManager(GameManager which, void* manager, ReconBuffer* stream, int version) override;
};

// What the weather did, in order, each with the game time it happened at.
struct WeatherNote
{
    enum Kind
    {
        kLightning,
        kDamage,
        kEarthquake,
    };
    Kind kind;
    int time;
    // Lightning: the thunder's sound and its delay in milliseconds.
    unsigned int sound = 0;
    int delay = 0;
    // Damage: the amounts, and the objects and tavs it was handed to.
    short amounts[4] = {};
    int objects = 0;
    int tavs = 0;
};

class GameWeatherHost : public WeatherHost
{
public:
    // The played house, 0 for none: the house of the demo's one level.
    void SetPlayedHouse(int house) { mHouse = house; }
    int GetCurrentLevelIndex() override { return mHouse != 0 ? 0 : -1; }
    void ApplyGlobalDamage(const Weather::DamageEvent& event) override;
    void Lightning(unsigned int thunderSound, int delayMs) override;
    void SetEarthquakeFlag() override;
    // The played house's day/night table and the world grid under it.
    const Level::LightingSequence* GetCurrentHouseLightingSequence() override;
    void GetWorldGridSize(int& width, int& height) override;

    // Hands over the notes taken since the last call.
    std::vector<WeatherNote> TakeNotes();

private:
    int mHouse = 0;
    std::vector<WeatherNote> mNotes;
};

GameWeatherHost& GetGameWeatherHost();

} // namespace GameWeather
