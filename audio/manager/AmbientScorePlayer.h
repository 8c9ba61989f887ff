// The ambient score as the sound manager drives it. This player keeps what
// it is told (the score, started or stopped, paused, its volume and
// listeners) and plays nothing: the score's sounds come with the ambient
// score itself.
#pragma once

#include "foundation/math/EVector.h"

#include <string>

class AmbientScorePlayer
{
public:
    static constexpr int kMaxListeners = 4;
    static const char* const sm_InGameScoreName;

    bool Load(const char* name);
    bool HasScore() const { return !mScore.empty(); }
    const std::string& GetScoreName() const { return mScore; }
    void Start() { mStarted = HasScore(); }
    // `immediately`: without a fade.
    void Stop(bool /*immediately*/) { mStarted = false; }
    void Shutdown();
    bool IsStarted() const { return mStarted; }
    void SetPause(bool paused) { mPaused = paused; }
    bool IsPaused() const { return mPaused; }
    // 0 to 1024.
    void SetVolume(int volume) { mVolume = volume; }
    int GetVolume() const { return mVolume; }
    void UpdateListener(int listener, const EVec3& position, const EVec3& direction);
    void SetListenerCount(int count) { mListenerCount = count; }
    int GetListenerCount() const { return mListenerCount; }
    const EVec3& GetListenerPosition(int listener) const { return mListeners[listener].position; }
    const EVec3& GetListenerDirection(int listener) const { return mListeners[listener].direction; }
    // Hours, with minutes as the fraction.
    void SetCurrentTime(float hours) { mTime = hours; }
    float GetCurrentTime() const { return mTime; }
    void Update() { ++mUpdates; }
    int GetUpdates() const { return mUpdates; }

private:
    struct Listener
    {
        EVec3 position{0.0f, 0.0f, 0.0f};
        EVec3 direction{0.0f, 1.0f, 0.0f};
    };

    std::string mScore;
    bool mStarted = false;
    bool mPaused = false;
    int mVolume = 1024;
    int mListenerCount = 0;
    Listener mListeners[kMaxListeners];
    float mTime = 0.0f;
    int mUpdates = 0;
};
