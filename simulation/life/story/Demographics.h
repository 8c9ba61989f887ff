// The eight measurements of the town that story progression steers by:
// recounted before each story-progression update, their errors summed, and
// copied for the story actions to try their predicted effects on.
#pragma once

#include "simulation/life/story/Demographic.h"

#include <memory>
#include <vector>

namespace Simulation
{
namespace StoryProgression
{

class StoryAction;

class Demographics
{
public:
    // Makes the eight measurements; one whose tuning the table lacks (or a
    // histogram whose tuning has no buckets) is left out.
    explicit Demographics(const DemographicTuningTable* table);
    Demographics(const Demographics&) = delete;
    Demographics& operator=(const Demographics&) = delete;
    ~Demographics();

    // Recounts the lots, the households and the spawner's people and their
    // relationships, then sets the total error.
    void Collect();
    void Clear();
    // False without a lot density measurement.
    bool AllowMoreStoryProgressionMoveIns() const;
    // Keeps the measurement when its tuning attaches; destroys it otherwise.
    bool VerifyTuningData(Demographic* demographic, const DemographicTuningTable* table);

    // The sum of the valid measurements' errors at the last Collect.
    float GetTotalError() const { return mTotalError; }
    // In creation order.
    const std::vector<Demographic*>& GetDemographics() const { return mAll; }
    const std::vector<Demographic*>& GetTavDemographics() const { return mTavs; }
    const std::vector<Demographic*>& GetHouseholdDemographics() const { return mHouseholds; }
    const std::vector<Demographic*>& GetLotDemographics() const { return mLots; }
    const std::vector<Demographic*>& GetRelationshipDemographics() const { return mRelationships; }
    LotDensity* GetLotDensity() const { return mpLotDensity; }
    // The measurement of a tuning key; null when it was left out.
    Demographic* Find(const char* key) const;
    // A copy of every measurement, in creation order, for an action to
    // apply its predicted effect to.
    std::vector<std::unique_ptr<Demographic>> CloneAll() const;

    // The candidates of one update: ten rounds, each asking a badly fitting
    // measurement for five actions; the invalid ones are dropped at once.
    void GenerateActions(std::vector<StoryAction*>& out);
    // A measurement drawn by its error (times its factor, exponentiated);
    // the drawn one's factor halves. Null without measurements.
    Demographic* GetBadDemographic(std::vector<float>& factors);
    // How much the action would lower the total error, tried on copies of
    // the valid measurements: 0 for no gain.
    float ScoreAction(StoryAction* action, float attenuation);
    // The measurement copies ScoreAction made since the last reset.
    long long GetCloneCount() const { return mCloneCount; }
    void ResetCloneCount() { mCloneCount = 0; }

private:
    float mTotalError = 0.0f;
    long long mCloneCount = 0;
    std::vector<Demographic*> mAll;
    std::vector<Demographic*> mTavs;
    std::vector<Demographic*> mHouseholds;
    std::vector<Demographic*> mLots;
    std::vector<Demographic*> mRelationships;
    LotDensity* mpLotDensity = nullptr;
};

} // namespace StoryProgression
} // namespace Simulation
