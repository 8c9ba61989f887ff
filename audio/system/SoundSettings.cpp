/*
 * Keeps a never-null pointer to the settings in force; the object given to Set must outlive its
 * use.
 */
#include "audio/system/SoundSettings.h"

namespace
{
const SoundSettings gDefaults;
const SoundSettings* gpSettings = &gDefaults;
} // namespace

SoundSettings::~SoundSettings() = default;

const SoundSettings& SoundSettings::Get()
{
    return *gpSettings;
}

void SoundSettings::Set(const SoundSettings* settings)
{
    gpSettings = settings ? settings : &gDefaults;
}
