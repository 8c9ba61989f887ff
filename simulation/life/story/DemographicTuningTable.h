// Story progression's tuning, read once from the objects database: for each
// measurement of the town a desirability curve over its value, a weight and
// the story actions that raise or lower it; for each story action a weight
// and a delay group; for each delay group how long an action of it is held
// back after it ran. It also fixes the names of the story actions the
// program knows.
#pragma once

#include "foundation/io/EReadReason.h"
#include "foundation/math/EVector.h"
#include "simulation/person/motives/DesireCurve.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class EQTableSet;

namespace Simulation
{
namespace StoryProgression
{

// How much a measurement matters and what it should look like.
class DemographicTuning
{
public:
    // A single-valued measurement's tuning.
    DemographicTuning(const std::string& key, const std::vector<EVec2>& points, float weight,
                      const std::vector<std::string>& increaseActions, const std::vector<std::string>& decreaseActions);
    // A histogram's: one (lower, upper) pair a bucket.
    DemographicTuning(const std::string& key, const std::vector<EVec2>& points, float weight,
                      const std::vector<EVec2>& buckets, const std::vector<std::string>& increaseActions,
                      const std::vector<std::string>& decreaseActions);
    DemographicTuning(const DemographicTuning&) = delete;
    DemographicTuning& operator=(const DemographicTuning&) = delete;

    // weight x (1 - the curve at x): 0 where the town looks as desired.
    float Evaluate(float x) const;
    float GetSlope(float x) const;
    // weight x the distance between this curve and `other`, each scaled to
    // unit area (this one by 1 / its area, `other` by `scale`).
    float Evaluate(const DesireCurve* other, float scale) const;
    // A value drawn from the desired distribution: the lower bound of a
    // bucket drawn by its share; 0 without buckets.
    float SampleHistogram() const;

    const std::vector<EVec2>& GetBuckets() const { return mBuckets; }
    const std::vector<std::string>& GetIncreaseActions() const { return mIncreaseActions; }
    const std::vector<std::string>& GetDecreaseActions() const { return mDecreaseActions; }
    const std::string& GetKey() const { return mKey; }
    const DesireCurve* GetCurve() const { return mpCurve.get(); }
    float GetWeight() const { return mWeight; }
    float GetArea() const { return mArea; }

private:
    std::vector<EVec2> mBuckets;
    std::vector<std::string> mIncreaseActions;
    std::vector<std::string> mDecreaseActions;
    std::string mKey;
    std::unique_ptr<DesireCurve> mpCurve;
    float mWeight = 0.0f;
    float mArea = 0.0f;
};

class ActionTuning
{
public:
    ActionTuning(const std::string& name, float weight, int delayGroup)
        : mName(name), mWeight(weight), mDelayGroup(delayGroup)
    {
    }

    const std::string& GetName() const { return mName; }
    float GetWeight() const { return mWeight; }
    int GetDelayGroup() const { return mDelayGroup; }

private:
    std::string mName;
    float mWeight;
    int mDelayGroup;
};

class DemographicTuningTable
{
public:
    // Days; the maximum is never below the minimum.
    struct DelayTuning
    {
        float minimumDelay = 0.0f;
        float maximumDelay = 0.0f;
    };

    using DemographicTuningMap = std::map<std::string, std::unique_ptr<DemographicTuning>>;
    using ActionTuningMap = std::map<std::string, std::unique_ptr<ActionTuning>>;
    using DelayTuningMap = std::map<int, std::unique_ptr<DelayTuning>>;

    // From the catalogue's objects database.
    DemographicTuningTable();
    // From a table set (null reads nothing): a missing table adds nothing,
    // and a table whose rows are shorter than their layout or run past the
    // image is refused whole, its reason kept.
    explicit DemographicTuningTable(const EQTableSet* tables);
    DemographicTuningTable(const DemographicTuningTable&) = delete;
    DemographicTuningTable& operator=(const DemographicTuningTable&) = delete;

    // The 26 story action names; exact and case-sensitive.
    static bool IsValidAction(const char* name);
    static constexpr int kActionCount = 26;
    static const char* const kActionNames[kActionCount];

    const DemographicTuningMap& GetDemographicTunings() const { return mDemographicTunings; }
    const ActionTuningMap& GetActionTunings() const { return mActionTunings; }
    const DelayTuningMap& GetDelayTunings() const { return mDelayTunings; }
    // Null when the tables gave none.
    const DemographicTuning* GetTuning(const std::string& key) const;
    const ActionTuning* GetActionTuning(const std::string& name) const;
    const DelayTuning* GetDelayTuning(int group) const;

    // Why a table was refused, the first one; unset when none was.
    const EReadReason& GetLoadReason() const { return mLoadReason; }

private:
    void Build(const EQTableSet* tables);
    void BuildActionsData(const EQTableSet* tables);
    template <typename Row>
    void GetDensityData(const EQTableSet* tables, const char* table, const char* key);
    template <typename Row>
    void GetCareerLevelData(const EQTableSet* tables, const char* table, const char* key);
    template <typename Row>
    void GetRelationshipData(const EQTableSet* tables, const char* table, const char* key)
    {
        GetCareerLevelData<Row>(tables, table, key);
    }

    DemographicTuningMap mDemographicTunings;
    ActionTuningMap mActionTunings;
    DelayTuningMap mDelayTunings;
    EReadReason mLoadReason;
};

} // namespace StoryProgression
} // namespace Simulation
