// The game sound mode as the sound manager keeps it. Only the mode itself
// and the music stream's pause are here yet: the mode changes' music and
// volume swaps, the fades and the per-frame volume upkeep come with the
// front-end and create-a-person music.
#pragma once

class cSoundModeManager
{
public:
    int GetMode() const { return mMode; }
    void SetMode(int mode) { mMode = mode; }
    // The engine's music stream: paused unless in the loading screen,
    // resumed in every mode.
    void Pause();
    void Unpause();
    bool IsFadingMusic() const { return mMusicFadingOut; }
    // Once a frame.
    void Update() {}

private:
    int mMode = 0;
    bool mMusicFadingOut = false;
};
