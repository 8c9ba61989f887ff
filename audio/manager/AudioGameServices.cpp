#include "audio/manager/AudioGameServices.h"

namespace
{
AudioGameServices gDefaults;
AudioGameServices* gpServices = &gDefaults;
} // namespace

AudioGameServices::~AudioGameServices() = default;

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
