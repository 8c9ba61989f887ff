// The front end's ambience: random short sounds on three voices, at random
// intervals and stereo positions, for as long as a screen keeps asking for
// it each frame.
#pragma once

#include "ui/core/audio/UIVoice.h"

// The sample ids of the main menu's ambience, filled at start-up.
extern unsigned int UIAMBIENT_mak[24];
// The length of each kind's list; kind 1 is the main menu's.
extern const int AMBIENT_Store_lengths[3];

class UIAMBIENT
{
public:
    static constexpr int kVoices = 3;
    // Frames the ambience lasts without a screen asking for it.
    static constexpr int kKeepAlive = 4;
    static constexpr float kFirstDelay = 0.5f;

    enum eUIAMBIENT_screen : int
    {
        kNone = 0,
        kMainMenu = 1,
        kOther = 2,
    };

    // Made on first request; Shutdown (at the game's reset) destroys it.
    static UIAMBIENT* Instance();
    static void Shutdown();
    static UIAMBIENT* Existing();
    // The resource ids of the ambience's sample names.
    static void FillSampleIds();

    UIAMBIENT();
    ~UIAMBIENT();
    UIAMBIENT(const UIAMBIENT&) = delete;
    UIAMBIENT& operator=(const UIAMBIENT&) = delete;

    void InitAmbientSounds(int kind);
    // A screen that wants the ambience calls this every frame.
    void UpdateAmbientSounds() { mKeepAlive = kKeepAlive; }
    void PlaySound(unsigned int id);
    void StopSound(int voice);
    // Once a frame, with the frame's time in seconds.
    void Update(float dt);
    // With the engine's frame time.
    void Update();

    const UIVoice& GetVoice(int i) const { return mVoices[i]; }
    int GetNextVoice() const { return mNextVoice; }
    bool IsActive() const { return mActive; }
    float GetTimer() const { return mTimer; }
    int GetScreenKind() const { return mScreenKind; }
    int GetSoundCount() const { return mSoundCount; }
    int GetLastIndex() const { return mLastIndex; }

private:
    bool Play(unsigned int id, int voice);
    void UpdateAmbientAudioLoad(int voice);

    int mNextVoice = 0;
    UIVoice mVoices[kVoices];
    bool mActive = false;
    float mTimer = 0.0f;
    int mScreenKind = kNone;
    const unsigned int* mpSounds = nullptr;
    int mSoundCount = 0;
    int mKeepAlive = 0;
    int mLastIndex = 0;
};
