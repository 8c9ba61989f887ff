// The town's weather as the layers below the level call it: the behaviour
// trees' weather primitive reads and sets states, levels and wind, the
// ambient sounds read the wind and rain, and the persons ask whether it
// rains. The level's weather manager fills it in; the state names and the
// top wind speed are the weather's own, shared here.
#pragma once

#include "foundation/math/EVector.h"

class WeatherControl
{
public:
    static constexpr int kStateCount = 4;
    static const char* const ms_szWeatherStateNames[kStateCount];
    static constexpr float MAX_WIND_SPEED = 100.0f;

    virtual ~WeatherControl();

    // The type of the current state (0 clear, 1 hurricane, 2 rainy,
    // 3 stormy), 0 without one, and the index of its current step.
    virtual int GetWeatherState() const = 0;
    virtual int GetWeatherSequence() const = 0;
    // The number of steps of the named state; 0 for an unknown name.
    virtual int GetNumWeatherSequences(const char* name) const = 0;
    // Enters the named state at a step; unknown names change nothing.
    virtual void SetWeatherState(const char* name, int step, bool finishTransition) = 0;
    virtual void TriggerLightningEffect() = 0;

    virtual bool IsRaining() const = 0;
    virtual int GetRainLevel() const = 0;
    virtual void SetRainLevel(int level) = 0;
    virtual int GetWindLevel() const = 0;
    virtual void SetWindLevel(int level) = 0;
    virtual bool IsWindDisabled() const = 0;
    virtual float GetWindSpeed() const = 0;
    virtual void SetWindSpeed(float speed) = 0;
    virtual const EVec3& GetWindDirection() const = 0;
    virtual void SetWindDirection(const EVec3& direction) = 0;
    virtual float GetGloomLevel() const = 0;
    // Target and current at once.
    virtual void SetGloomLevel(float level) = 0;
    virtual float GetFogIntensity() const = 0;
    virtual void SetFogIntensity(float intensity) = 0;
    virtual int GetCloudLevel() const = 0;
    virtual void SetCloudLevel(int level) = 0;
    virtual bool GetWeatherCanChange() const = 0;
    virtual void SetWeatherCanChange(bool can) = 0;
    virtual bool IsSuspended() const = 0;

    // The levels the ambient sounds hear: 0 while suspended or while the
    // level forbids wind (rain).
    virtual int GetWindLevelForAmbientSound() const = 0;
    virtual int GetRainLevelForAmbientSound() const = 0;

    // The index of a state name; -1 for a name that is none of them.
    static int GetStateIndex(const char* name);
};
