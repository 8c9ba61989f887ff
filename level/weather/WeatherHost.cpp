/*
 * Reaches the simulator, the engine's current level and the sound player for the weather code,
 * looking each up at call time, so a call with none present does nothing or returns null or false.
 */
#include "level/weather/WeatherHost.h"

#include "engine/core/EEngine.h"

#include "simulation/base/tree/cSimulator.h"
#include "simulation/objects/services/SoundPlayer.h"
#include "simulation/town/neighborhood/Globs.h"

namespace
{
constexpr int kEarthquakeGlobal = 44;
constexpr short kEarthquakeBit = 0x2;
constexpr int kRainingGlobal = 2;

WeatherHost gDefaultHost;
WeatherHost* gHost = nullptr;
} // namespace

WeatherHost::~WeatherHost() = default;

ERLevel* WeatherHost::GetLevel()
{
    return _pEngine ? _pEngine->GetCurrentLevel() : nullptr;
}

bool WeatherHost::HasSimulator()
{
    return GetSimulator() != nullptr;
}

void WeatherHost::ApplyGlobalDamage(const Weather::DamageEvent& event)
{
    if (cSimulator* simulator = GetSimulator())
        simulator->ApplyGlobalDamage(event);
}

// Reads global 44 and writes it back with the bit ORed in, so its other bits survive.
void WeatherHost::SetEarthquakeFlag()
{
    if (cSimulator* simulator = GetSimulator())
        simulator->SetGlobal(kEarthquakeGlobal,
                             static_cast<short>(simulator->GetGlobal(kEarthquakeGlobal) | kEarthquakeBit));
}

void WeatherHost::SetIsRaining(bool raining)
{
    if (cSimulator* simulator = GetSimulator())
        simulator->SetGlobal(kRainingGlobal, raining ? 1 : 0);
}

void WeatherHost::Lightning(unsigned int thunderSound, int delayMs)
{
    if (cSoundPlayer* player = GetSoundPlayer(); player && thunderSound != 0)
        player->PlayBySource(thunderSound, 0, delayMs, false, nullptr);
}

void SetWeatherHost(WeatherHost* host)
{
    // Only the pointer is kept and nothing here deletes it, so a host must be replaced before it
    // is destroyed.
    gHost = host;
}

WeatherHost& GetWeatherHost()
{
    return gHost ? *gHost : gDefaultHost;
}
