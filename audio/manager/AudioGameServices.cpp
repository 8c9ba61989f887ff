/*
 * Hands out the one set of game answers in force: gDefaults until SetAudioGameServices installs
 * another. An installed object is not deleted here and must live until it is replaced.
 */
#include "audio/manager/AudioGameServices.h"

#include "engine/core/EClock.h"
#include "simulation/town/neighborhood/Globs.h"

namespace
{
AudioGameServices gDefaults;
AudioGameServices* gpServices = &gDefaults;
} // namespace

AudioGameServices::~AudioGameServices() = default;

unsigned int AudioGameServices::GetMilliseconds()
{
    // Fractions of a millisecond are cut off; 1.5 s gives 1500.
    return static_cast<unsigned int>(static_cast<double>(_sysclock.GetSec()) * 1000.0);
}

WeatherControl* AudioGameServices::GetWeatherManager()
{
    return ::GetWeatherManager();
}

AudioGameServices& GetAudioGameServices()
{
    return *gpServices;
}

void SetAudioGameServices(AudioGameServices* services)
{
    // Volumes set before stay with whoever set them.
    if (!services)
        gDefaults = AudioGameServices{};
    gpServices = services ? services : &gDefaults;
}
