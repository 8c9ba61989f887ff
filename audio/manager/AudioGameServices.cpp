#include "audio/manager/AudioGameServices.h"

#include "simulation/town/neighborhood/Globs.h"

namespace
{
AudioGameServices gDefaults;
AudioGameServices* gpServices = &gDefaults;
} // namespace

AudioGameServices::~AudioGameServices() = default;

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
