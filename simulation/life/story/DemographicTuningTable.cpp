/*
 * Reads the story-progression tables of the objects database into tunings looked up by key, action
 * name or delay group, and scores measurements against them. Build runs from the constructors: it
 * reads the actions first, then walks kDemographicTables and picks a reader by row kind. The
 * density and bucket readers gather points and action names row by row, scale the heights so the
 * best is 1, and hand them to a DemographicTuning, which builds its desire curve once. From then
 * on a measurement asks that tuning how far a single value, or a whole distribution, is from the
 * desired one.
 */
#include "simulation/life/story/DemographicTuningTable.h"

#include "simulation/base/tree/RandomUtil.h"
#include "simulation/life/story/DemographicTuningFormat.h"
#include "simulation/objects/registry/ObjectFolder.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Simulation
{
namespace StoryProgression
{

namespace
{

// Every desirability divided by the largest, so the best value scores 1.
void NormaliseHeights(std::vector<EVec2>& points)
{
    // Starting from 0 leaves an empty or all-zero list as it is, with no division by zero. Heights
    // 2, 4 and 1 become 0.5, 1 and 0.25.
    float highest = 0.0f;
    for (const EVec2& point : points)
        highest = std::max(highest, point.y);
    if (highest > 0.0f)
        for (EVec2& point : points)
            point.y /= highest;
}

// Null, empty and unknown names are dropped, so the lists hold only names found in kActionNames. A
// name given by several rows is added once per row.
void AddActionName(const char* name, std::vector<std::string>& list)
{
    if (name && *name && DemographicTuningTable::IsValidAction(name))
        list.emplace_back(name);
}

} // namespace

// ---------------------------------------------------------------------------
// One measurement's tuning

DemographicTuning::DemographicTuning(const std::string& key, const std::vector<EVec2>& points, float weight,
                                     const std::vector<std::string>& increaseActions,
                                     const std::vector<std::string>& decreaseActions)
    : DemographicTuning(key, points, weight, {}, increaseActions, decreaseActions)
{
}

// The area is taken through mpCurve, so the class must declare mpCurve before mArea: members are
// initialised in declaration order, whatever the order of this list.
DemographicTuning::DemographicTuning(const std::string& key, const std::vector<EVec2>& points, float weight,
                                     const std::vector<EVec2>& buckets, const std::vector<std::string>& increaseActions,
                                     const std::vector<std::string>& decreaseActions)
    : mBuckets(buckets), mIncreaseActions(increaseActions), mDecreaseActions(decreaseActions), mKey(key),
      mpCurve(std::make_unique<DesireCurve>(points)), mWeight(weight), mArea(mpCurve->RegionUnder())
{
}

// Desirability turned into an error: 0 at the curve's best value and the full weight where the
// curve is 0. With weight 2 and a height of 0.75 the result is 2 * 0.25 = 0.5.
float DemographicTuning::Evaluate(float x) const
{
    return mWeight * (1.0f - mpCurve->GetYFromX(x));
}

float DemographicTuning::GetSlope(float x) const
{
    // This is the slope of desirability, not of the error. With a positive weight, a positive
    // result means that raising x makes the town more desirable and so lowers what Evaluate
    // returns.
    return mWeight * mpCurve->SlopeAt(x);
}

float DemographicTuning::Evaluate(const DesireCurve* other, float scale) const
{
    // Scales this curve to an area of 1, so an area of 4 gives 0.25; a curve without area gets 0
    // instead of a division by zero. The caller supplies the matching scale for the other curve.
    const float own = mArea != 0.0f ? 1.0f / mArea : 0.0f;
    // Rounding can leave a hair below zero where the curves agree.
    const float distance = std::max(0.0f, DesireCurve::Distance(mpCurve.get(), other, own, scale));
    // The clamp has to come before the root, as the root of a negative number is NaN and would
    // spread into any sum of errors.
    return mWeight * std::sqrt(distance);
}

// Draws a bucket at random, weighted by its desired share, and returns its lower bound. Tunings
// built without buckets give 0.
float DemographicTuning::SampleHistogram() const
{
    if (mBuckets.empty())
        return 0.0f;
    const std::vector<EVec2>& points = mpCurve->GetPoints();
    if (points.empty())
        return 0.0f;
    std::vector<float> weights;
    // Bucket i gave points 2i and 2i + 1, both at its share's height, so the even points are
    // enough. Buckets [1, 3) and [3, 6) with heights 1 and 0.5 give the weights 1 and 0.5. This
    // relies on the curve keeping its points in the order given.
    for (std::size_t i = 0; i < points.size() / 2; ++i)
        weights.push_back(points[2 * i].y);
    const int index = RandomUtil::GetWeightedIndex(weights);
    // Every kept bucket gave two points, so the index names a bucket.
    if (index < 0 || static_cast<std::size_t>(index) >= mBuckets.size())
        return 0.0f;
    // A bucket starting at 0 gives the same result as the early returns, so callers can't tell the
    // two apart.
    return mBuckets[static_cast<std::size_t>(index)].x;
}

// ---------------------------------------------------------------------------
// The table

const char* const DemographicTuningTable::kActionNames[kActionCount] = {"Create Household",
                                                                        "Get Job (Adult)",
                                                                        "Quit Job (Adult)",
                                                                        "Get Fired (Adult)",
                                                                        "Get Job (Teen)",
                                                                        "Quit Job (Teen)",
                                                                        "Get Fired (Teen)",
                                                                        "Get Job (Elder)",
                                                                        "Quit Job (Elder)",
                                                                        "Get Fired (Elder)",
                                                                        "Retire (Elder)",
                                                                        "Promote",
                                                                        "Demote",
                                                                        "Move In Household",
                                                                        "Move In Household (new)",
                                                                        "Create and Move In",
                                                                        "Emigrate Household",
                                                                        "Merge Households",
                                                                        "Split Household",
                                                                        "Move Out Household",
                                                                        "Add Tav",
                                                                        "Have Baby",
                                                                        "Kill Tav",
                                                                        "Befriend",
                                                                        "Antagonize",
                                                                        "Romance"};

DemographicTuningTable::DemographicTuningTable()
{
    // Without an object folder the table stays empty and the lookups return null.
    ObjectFolder* folder = GetObjectFolder();
    Build(folder ? folder->GetObjectsDatabase() : nullptr);
}

DemographicTuningTable::DemographicTuningTable(const EQTableSet* tables)
{
    Build(tables);
}

// The match is exact, including case, spaces and brackets.
bool DemographicTuningTable::IsValidAction(const char* name)
{
    if (!name)
        return false;
    for (const char* known : kActionNames)
        if (std::strcmp(name, known) == 0)
            return true;
    return false;
}

// The tuning still belongs to the table, so the pointer must not outlive it. Null when no table
// filled the key.
const DemographicTuning* DemographicTuningTable::GetTuning(const std::string& key) const
{
    const auto found = mDemographicTunings.find(key);
    return found != mDemographicTunings.end() ? found->second.get() : nullptr;
}

const ActionTuning* DemographicTuningTable::GetActionTuning(const std::string& name) const
{
    const auto found = mActionTunings.find(name);
    return found != mActionTunings.end() ? found->second.get() : nullptr;
}

// Null for a group none of whose accepted rows gave a delay, even though actions may still name
// that group.
const DemographicTuningTable::DelayTuning* DemographicTuningTable::GetDelayTuning(int group) const
{
    const auto found = mDelayTunings.find(group);
    return found != mDelayTunings.end() ? found->second.get() : nullptr;
}

void DemographicTuningTable::Build(const EQTableSet* tables)
{
    if (!tables)
        return;
    BuildActionsData(tables);
    for (const DemographicTableInfo& info : kDemographicTables)
    {
        // The kind selects only the row layout; the table name comes from info. One row type can
        // thus serve several tables, as DemographicCareerLevel does for family sizes.
        switch (info.kind)
        {
        case DemographicRowKind::kDensity:
            GetDensityData<DemographicLotDensity>(tables, info.table, info.key);
            break;
        case DemographicRowKind::kCareerLevel:
            GetCareerLevelData<DemographicCareerLevel>(tables, info.table, info.key);
            break;
        case DemographicRowKind::kRelationship:
            GetRelationshipData<DemographicRelationshipLiking>(tables, info.table, info.key);
            break;
        }
    }
}

void DemographicTuningTable::BuildActionsData(const EQTableSet* tables)
{
    const ERQCheckedTable<DemographicActionRow> table(tables, &mLoadReason);
    for (unsigned int i = 0; i < table.rowCount(); ++i)
    {
        const char* name = table.RowName(i);
        // Skipped before the delay is looked at, so a row with an unknown name can't define its
        // group's delay either.
        if (!IsValidAction(name))
            continue;
        const DemographicActionRow row = table[i];
        const int group = row.DelayGroup();
        // The first row of a group that gives a delay defines it.
        if (mDelayTunings.find(group) == mDelayTunings.end() && row.MaximumDelay() >= 0.0f)
        {
            auto delay = std::make_unique<DelayTuning>();
            delay->minimumDelay = row.MinimumDelay();
            // Keeps the range from being reversed: a minimum of 5 with a maximum of 3 becomes 5 to
            // 5.
            delay->maximumDelay = std::max(row.MaximumDelay(), row.MinimumDelay());
            mDelayTunings[group] = std::move(delay);
        }
        // A repeated action name replaces the earlier entry, unlike the group's delay, where the
        // first row wins.
        mActionTunings[name] = std::make_unique<ActionTuning>(name, row.Weight(), group);
    }
}

template <typename Row>
void DemographicTuningTable::GetDensityData(const EQTableSet* tables, const char* name, const char* key)
{
    const ERQCheckedTable<Row> table(tables->getTable(name), Row::kSize, ERQRowSize::kAtLeast, &mLoadReason, name);
    // Nothing is stored for the key, so GetTuning returns null for it.
    if (!table)
        return;
    float weight = 0.0f;
    std::vector<EVec2> points;
    std::vector<std::string> increase;
    std::vector<std::string> decrease;
    for (unsigned int i = 0; i < table.rowCount(); ++i)
    {
        const Row row = table[i];
        if (i == 0)
            weight = row.Weight();
        AddActionName(row.Increase(), increase);
        AddActionName(row.Decrease(), decrease);
        // A negative desirability drops only the point; the row's actions, and the weight if it is
        // the first row, have already been taken.
        if (row.Desirability() >= 0.0f)
            points.emplace_back(row.Value(), row.Desirability());
    }
    // Must come before the tuning is built, because the constructor computes the curve and its
    // area from these heights.
    NormaliseHeights(points);
    mDemographicTunings[key] = std::make_unique<DemographicTuning>(key, points, weight, increase, decrease);
}

template <typename Row>
void DemographicTuningTable::GetCareerLevelData(const EQTableSet* tables, const char* name, const char* key)
{
    const ERQCheckedTable<Row> table(tables->getTable(name), Row::kSize, ERQRowSize::kAtLeast, &mLoadReason, name);
    if (!table)
        return;
    float weight = 0.0f;
    std::vector<EVec2> points;
    std::vector<EVec2> buckets;
    std::vector<std::string> increase;
    std::vector<std::string> decrease;
    for (unsigned int i = 0; i < table.rowCount(); ++i)
    {
        const Row row = table[i];
        if (i == 0)
            weight = row.Weight();
        AddActionName(row.Increase(), increase);
        AddActionName(row.Decrease(), decrease);
        // Bucket and points are added or left out together, two points per bucket, which is the
        // pairing SampleHistogram depends on. The two equal heights make a flat step across the
        // bucket.
        if (row.Share() >= 0.0f)
        {
            buckets.emplace_back(row.Lower(), row.Upper());
            points.emplace_back(row.Lower(), row.Share());
            points.emplace_back(row.Upper(), row.Share());
        }
    }
    // Shares needn't add up to 1: 10, 40 and 20 become 0.25, 1 and 0.5, and their proportions,
    // which the random draw uses, stay the same.
    NormaliseHeights(points);
    mDemographicTunings[key] = std::make_unique<DemographicTuning>(key, points, weight, buckets, increase, decrease);
}

} // namespace StoryProgression
} // namespace Simulation
