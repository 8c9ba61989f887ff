// What the weather needs of the game around it: whether a simulator and a
// current house exist, which level the current house stands in, and the
// calls that reach up (the damage to the simulator's objects, the
// earthquake flag, the thunder, the animator's rain). The game installs
// its own; the default asks the simulator and the sound player and knows
// of no current house.
#pragma once

#include "simulation/base/common/WeatherDamage.h"

class ERLevel;
namespace Level
{
struct LightingSequence;
}

class WeatherHost
{
public:
    virtual ~WeatherHost();

    virtual bool HasSimulator();
    // The current house's index into the world data's levels; -1 without a
    // current house.
    virtual int GetCurrentLevelIndex() { return -1; }
    bool HasCurrentHouse() { return GetCurrentLevelIndex() >= 0; }
    // The loaded level whose cloud skies and rain the weather drives; the
    // default is the engine's current one.
    virtual ERLevel* GetLevel();

    // A non-empty damage event for every simulated object and tav.
    virtual void ApplyGlobalDamage(const Weather::DamageEvent& event);
    // Bit 1 of simulation global 44, which the behaviour trees read and
    // clear.
    virtual void SetEarthquakeFlag();
    // A strike: its thunder (0 when the data has none: a silent strike)
    // starts `delayMs` + 400 milliseconds later.
    virtual void Lightning(unsigned int thunderSound, int delayMs);
    // Whether the persons' animations play as in the rain: the flag lives
    // in simulation global 2, where the trees read it too.
    virtual void SetIsRaining(bool raining);
    // Whether the selected tav stands in a room: no rain is drawn then.
    virtual bool IsSelectedPersonIndoors() { return false; }
    // The current house's day/night lighting table; null without a house.
    virtual const Level::LightingSequence* GetCurrentHouseLightingSequence() { return nullptr; }
    // The world grid's width and height in tiles, over whose centre the sun
    // and moon move; 0 by 0 without a world.
    virtual void GetWorldGridSize(int& width, int& height)
    {
        width = 0;
        height = 0;
    }
};

// Null restores the default host.
void SetWeatherHost(WeatherHost* host);
WeatherHost& GetWeatherHost();
