#include "platform/sc/SC.h"

#include <atomic>

namespace
{

std::atomic<std::uint8_t> gLanguage{SC_LANG_ENGLISH};
std::atomic<std::uint8_t> gSoundMode{SC_SOUND_STEREO};
std::atomic<std::uint8_t> gAspect{SC_ASPECT_STD};
std::atomic<std::uint8_t> gEuRgb60{0};

bool Store(std::atomic<std::uint8_t>& setting, std::uint8_t value, std::uint8_t highest)
{
    if (value > highest)
        return false;
    setting.store(value);
    return true;
}

} // namespace

std::uint8_t SCGetLanguage()
{
    return gLanguage.load();
}

std::uint8_t SCGetSoundMode()
{
    return gSoundMode.load();
}

std::uint8_t SCGetAspectRatio()
{
    return gAspect.load();
}

std::uint8_t SCGetEuRgb60Mode()
{
    return gEuRgb60.load();
}

bool SCHostSetLanguage(std::uint8_t language)
{
    // The console knows ten languages (0 to 9).
    return Store(gLanguage, language, 9);
}

bool SCHostSetSoundMode(std::uint8_t mode)
{
    return Store(gSoundMode, mode, SC_SOUND_SURROUND);
}

bool SCHostSetAspectRatio(std::uint8_t aspect)
{
    return Store(gAspect, aspect, SC_ASPECT_WIDE);
}

bool SCHostSetEuRgb60Mode(std::uint8_t on)
{
    return Store(gEuRgb60, on, 1);
}

void SCHostReset()
{
    gLanguage.store(SC_LANG_ENGLISH);
    gSoundMode.store(SC_SOUND_STEREO);
    gAspect.store(SC_ASPECT_STD);
    gEuRgb60.store(0);
}
