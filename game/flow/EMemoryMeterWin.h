// The lot's memory meter: one number from 0 to 1 that combines how full
// the behaviour trees' parameter pool, the object registry and the active
// lot are. Build mode shows it, and enforces it as the fire-code limit from
// the baseline the neighbourhood saved with the lot.
#pragma once

#include "game/flow/StartupPanes.h"

class ReconBuffer;

class EMemoryMeterWin : public Panelstateman
{
public:
    // The neighbourhood record keeps the baseline from this version on.
    static constexpr int kBaselineVersion = 225;
    // The parameter pool counts as full at this share of its capacity.
    static constexpr float kParameterPoolShare = 0.8f;
    static constexpr int kFixedCount = 2500;
    static constexpr float kFixedCapacity = 5000.0f;
    static constexpr float kObjectCapacity = 5000.0f;
    static constexpr float kLotObjectCapacity = 500.0f;

    EMemoryMeterWin() = default;

    // Any state polls.
    void SetState(Panelstate state) override;
    // Nothing without a current house and its object display manager.
    void PollMemoryLevels();
    // The meter from what was counted: the parameter pool's used chunks and
    // capacity, the objects, and the active lot's objects (negative: the
    // town has no active lot).
    void UpdateLevels(int parameterPoolUsed, int parameterPoolCapacity, float objectCount, int lotObjects);
    // How far the lot has gone from its baseline toward full; 0 when the
    // baseline leaves no room (a baseline of 1 read from a save).
    float GetFireMeterUsage() const;
    void DoStream(ReconBuffer* buffer, int version);

    float GetUsage() const { return mUsage; }
    float GetRawUsage() const { return mRawUsage; }
    float GetBaseline() const { return mBaseline; }
    void SetBaseline(float baseline) { mBaseline = baseline; }
    float GetParameterPoolRatio() const { return mParameterPoolRatio; }
    float GetFixedRatio() const { return mFixedRatio; }
    float GetObjectRatio() const { return mObjectRatio; }
    float GetLotObjectRatio() const { return mLotObjectRatio; }
    int GetObjectCountRounded() const { return mObjectCountRounded; }

    // The weighed sum of the ratios: sorted ascending, the smallest left
    // out and the rest weighed from the second smallest up; with an active
    // lot its ratio is the fifth.
    static float WeighRatios(const float* ratios, int count);

private:
    float mUsage = 0.0f;
    float mRawUsage = 0.0f;
    float mBaseline = 0.0f;
    float mParameterPoolRatio = 0.0f;
    int mParameterPoolUsed = 0;
    float mParameterPoolLimit = 0.0f;
    float mFixedRatio = 0.0f;
    int mFixedCount = 0;
    float mFixedCapacity = 0.0f;
    float mObjectRatio = 0.0f;
    float mLotObjectRatio = 0.0f;
    int mObjectCountRounded = 0;
    float mExtraRatio = 0.0f;
    [[maybe_unused]] int mReserved[2] = {};
};

// The game data's meter, the one build mode shows: the town record keeps
// its baseline.
EMemoryMeterWin& GetGameMemoryMeter();
