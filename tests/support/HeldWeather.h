// A weather for the tests of the layers below the level: it holds what it
// is told, each state has as many steps as the test sets, and it counts the
// lightning it was asked for.
#pragma once

#include "simulation/base/common/WeatherControl.h"

// Keeps weather settings in plain fields and hands them back through the getters, with no
// simulation or passing of time behind them. Only a change of state is checked: the name is turned
// into an index, and the sequence must lie below the count held for that state. Rain, wind, gloom,
// fog and cloud are independent of the state, so setting one never moves another.
class HeldWeather : public WeatherControl
{
public:
    int GetWeatherState() const override { return mState; }
    int GetWeatherSequence() const override { return mSequence; }
    int GetNumWeatherSequences(const char* name) const override
    {
        const int state = GetStateIndex(name);
        // An unknown name has a negative index and reports no sequences.
        return state < 0 ? 0 : mSequenceCounts[state];
    }
    void SetWeatherState(const char* name, int sequence, bool immediately) override
    {
        const int state = GetStateIndex(name);
        // The index is tested first because it then subscripts the counts. With a count of 3,
        // sequences 0 to 2 pass and 3 is refused; a refused call leaves state, sequence and the
        // immediate flag as they were.
        if (state < 0 || sequence < 0 || sequence >= mSequenceCounts[state])
            return;
        mState = state;
        mSequence = sequence;
        mImmediately = immediately;
    }
    // `state` subscripts the array directly, so it must be from 0 to kStateCount - 1. The current
    // sequence is not checked again when a count is lowered.
    void SetNumWeatherSequences(int state, int count) { mSequenceCounts[state] = count; }
    bool GetSetImmediately() const { return mImmediately; }

    void TriggerLightningEffect() override { ++mLightnings; }
    int GetLightningCount() const { return mLightnings; }

    // Derived from the level, so SetRainLevel(0) is what stops the rain.
    bool IsRaining() const override { return mRainLevel > 0; }
    int GetRainLevel() const override { return mRainLevel; }
    void SetRainLevel(int level) override { mRainLevel = level; }
    int GetWindLevel() const override { return mWindLevel; }
    void SetWindLevel(int level) override { mWindLevel = level; }
    bool IsWindDisabled() const override { return mWindOff; }
    void SetWindOff(bool on) { mWindOff = on; }
    float GetWindSpeed() const override { return mWindSpeed; }
    void SetWindSpeed(float speed) override { mWindSpeed = speed; }
    const EVec3& GetWindDirection() const override { return mWindDirection; }
    void SetWindDirection(const EVec3& direction) override { mWindDirection = direction; }
    float GetGloomLevel() const override { return mGloom; }
    void SetGloomLevel(float level) override { mGloom = level; }
    float GetFogIntensity() const override { return mFog; }
    void SetFogIntensity(float intensity) override { mFog = intensity; }
    int GetCloudLevel() const override { return mCloudLevel; }
    void SetCloudLevel(int level) override { mCloudLevel = level; }
    bool GetWeatherCanChange() const override { return mCanChange; }
    void SetWeatherCanChange(bool can) override { mCanChange = can; }
    bool IsSuspended() const override { return false; }
    // Switching the wind off silences only this answer: at level 3, GetWindLevel still returns 3
    // while this returns 0.
    int GetWindLevelForAmbientSound() const override { return mWindOff ? 0 : mWindLevel; }
    int GetRainLevelForAmbientSound() const override { return mRainLevel; }

private:
    int mState = 0;
    int mSequence = 0;
    // One sequence each, so until a test raises a count only sequence 0 is accepted.
    int mSequenceCounts[kStateCount] = {1, 1, 1, 1};
    bool mImmediately = false;
    int mLightnings = 0;
    int mRainLevel = 0;
    int mWindLevel = 0;
    bool mWindOff = false;
    float mWindSpeed = 0.0f;
    EVec3 mWindDirection{1.0f, 0.0f, 0.0f};
    float mGloom = 0.0f;
    float mFog = 0.0f;
    int mCloudLevel = 0;
    bool mCanChange = true;
};
