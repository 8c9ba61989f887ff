// What the sound system reads of the game's settings: whether sound is on at
// all (the debug option "enable_sound") and the player's sound-effect volume
// (0..100). The game installs the answers at start-up; until it does, and
// when it takes them back, sound is on at full volume.
#pragma once

class SoundSettings
{
public:
    virtual ~SoundSettings();
    virtual bool IsSoundEnabled() const { return true; }
    virtual int GetEffectsVolume() const { return 100; }

    static const SoundSettings& Get();
    // Null restores the defaults.
    static void Set(const SoundSettings* settings);
};
