// The game sound mode as the sound manager keeps it: a mode change fades or
// stops the music and, around the loading screen, swaps the effects volume
// for the music volume; the front end and create-a-person play their own
// streams, restarted whenever one ends; every drawn frame the group, ambient
// and stream volumes follow the player's options, or the running fades.
#pragma once

class cSoundModeManager
{
public:
    // The stream names, in order: the front end plays the first and
    // create-a-person alternates the last two.
    static const char* const s_frontEndTracks[4];
    // Create-a-person's stream plays this much quieter than the setting.
    static constexpr float kMakMusicGain = 0.65f;

    int GetMode() const { return mMode; }
    void SetMode(int mode);
    // The engine's music stream: paused unless in the loading screen,
    // resumed in every mode.
    void Pause();
    void Unpause();
    // `rate`: per update, in 1/1024 of full stream volume.
    void FadeOutMusic(unsigned int rate);
    // `rate`: per update, on the 0 to 1024 scale.
    void FadeOutSFX(unsigned int rate);
    // A fade of the effects still running ends at once, as it ends at
    // silence: every sound stopped, the volumes back to the options'.
    void FinishSFXFade();
    bool IsFadingMusic() const { return mMusicFadingOut; }
    bool IsFadingSFX() const { return mSFXFadingOut; }
    // Once a frame.
    void Update();
    void UpdateMusicVolume();
    void UpdateSFXVolume();
    void StartMusicTrack(const char* name, float gain);
    void StartFrontEndMusic(bool);
    void StartMAKMusic();
    const char* GetFrontEndMusicTrack(bool) const { return s_frontEndTracks[0]; }
    int GetMAKTrackIndex() const { return mMAKTrackIndex; }

private:
    void ClearMusicFade();

    int mMode = 0;
    bool mMusicFadingOut = false;
    unsigned int mMusicFadeRate = 0;
    bool mSFXFadingOut = false;
    float mMusicFadeLevel = 0.0f;
    int mSFXFadeRate = 0;
    int mMAKTrackIndex = 0;
};
