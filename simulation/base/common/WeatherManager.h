// The town's weather: a state with one of its sequences, rain, wind (level,
// speed and direction), gloom, fog and clouds, and whether the weather may
// change by itself. The level subsystem drives it; until then it holds what
// it is told, and the number of sequences of each state is set by whoever
// builds the weather (the game, a test).
#pragma once

#include "foundation/math/EVector.h"

class WeatherManager
{
public:
    static constexpr int kStateCount = 4;
    static const char* const ms_szWeatherStateNames[kStateCount];
    // Bits of the flag word.
    static constexpr unsigned int kWindOff = 0x1;
    static constexpr unsigned int kFrozen = 0x2;

    // Back to clear, still weather that may change, every state with one
    // sequence.
    void Init() { *this = WeatherManager(); }

    // The index of a state name; -1 for a name that is none of them.
    static int GetStateIndex(const char* name);

    int GetWeatherState() const { return mState; }
    int GetWeatherSequence() const { return mSequence; }
    // Unknown names and sequences beyond the state's count are refused.
    bool SetWeatherState(const char* name, int sequence, bool immediately);
    int GetNumWeatherSequences(const char* name) const;
    void SetNumWeatherSequences(int state, int count);

    void TriggerLightningEffect() { ++mLightnings; }
    int GetLightningCount() const { return mLightnings; }

    bool IsRaining() const { return mRainLevel > 0; }
    int GetRainLevel() const { return mRainLevel; }
    void SetRainLevel(int level) { mRainLevel = level; }
    int GetWindLevel() const { return mWindLevel; }
    void SetWindLevel(int level) { mWindLevel = level; }
    float GetWindSpeed() const { return mWindSpeed; }
    void SetWindSpeed(float speed) { mWindSpeed = speed; }
    const EVec3& GetWindDirection() const { return mWindDirection; }
    void SetWindDirection(const EVec3& direction) { mWindDirection = direction; }
    float GetGloomLevel() const { return mGloom; }
    void SetGloomLevel(float level) { mGloom = level; }
    float GetFogIntensity() const { return mFog; }
    void SetFogIntensity(float intensity) { mFog = intensity; }
    int GetCloudLevel() const { return mCloudLevel; }
    void SetCloudLevel(int level) { mCloudLevel = level; }

    bool IsSuspended() const { return mSuspended; }
    void SetSuspended(bool on) { mSuspended = on; }
    bool IsWindDisabled() const { return mSuspended || (mWindFlags & kWindOff) != 0; }
    void SetWindOff(bool on) { mWindFlags = on ? mWindFlags | kWindOff : mWindFlags & ~kWindOff; }
    // The frozen bit is set while the weather may not change.
    bool GetWeatherCanChange() const { return (mFlags & kFrozen) == 0; }
    void SetWeatherCanChange(bool on) { mFlags = on ? mFlags & ~kFrozen : mFlags | kFrozen; }
    bool GetSetImmediately() const { return mImmediately; }

private:
    int mState = 0;
    int mSequence = 0;
    int mSequenceCounts[kStateCount] = {1, 1, 1, 1};
    bool mImmediately = false;
    int mLightnings = 0;
    int mRainLevel = 0;
    int mWindLevel = 0;
    float mWindSpeed = 0.0f;
    EVec3 mWindDirection{1.0f, 0.0f, 0.0f};
    float mGloom = 0.0f;
    float mFog = 0.0f;
    int mCloudLevel = 0;
    bool mSuspended = false;
    unsigned int mFlags = 0;
    unsigned int mWindFlags = 0;
};
