// Story progression's measurements of the town. Each counts one aspect
// (how full the house lots are, tavs per house lot, who works, the share of
// males, household sizes, job levels, liking), turns the count into a
// value or a distribution and compares it with its tuning: its error is 0
// when the town looks as desired. Story actions apply their predicted
// effect to copies through Add, Remove and Modify.
#pragma once

#include "simulation/life/story/CreationSpecs.h"
#include "simulation/person/motives/DesireCurve.h"

#include <memory>
#include <vector>

class FamilyImpl;
class Neighbor;

namespace Simulation
{
namespace StoryProgression
{

class DemographicTuning;
class DemographicTuningTable;
class StoryAction;

class Demographic
{
public:
    // What a measurement is offered while the town is counted.
    enum CollectFlags
    {
        kCollectTavs = 1,
        kCollectLots = 2,
        kCollectHouseholds = 4,
        kCollectRelationships = 8,
    };

    Demographic() = default;
    Demographic(const Demographic&) = default;
    Demographic& operator=(const Demographic&) = delete;
    virtual ~Demographic();

    virtual void Clear() {}
    virtual int GetCollectFlags() const { return 0; }
    // The tuning's key; empty for none.
    virtual const char* GetTuningKey() const { return ""; }
    virtual float GetError() const = 0;
    // Turns the counts into the measured form once everything is counted.
    virtual void Complete() {}
    // A new action meant to lower the error, the caller's; null for none.
    virtual StoryAction* GetRandomActionItem() const { return nullptr; }
    // A deep copy the caller owns.
    virtual Demographic* Clone() const { return nullptr; }
    const DemographicTuning* GetTuning() const { return mpTuning; }
    // False when there is nothing to measure: left out of the total error.
    virtual bool IsValid() const { return true; }

    virtual void Add(int /*lotId*/) {}
    virtual void Add(FamilyImpl* /*household*/) {}
    virtual void Add(const HouseholdCreationSpec& /*spec*/) {}
    virtual void Remove(FamilyImpl* /*household*/) {}
    virtual void Modify(FamilyImpl* household, const HouseholdCreationSpec& spec)
    {
        Remove(household);
        Add(spec);
    }
    virtual void Add(Neighbor* /*tav*/) {}
    virtual void Add(const TavCreationSpec& /*spec*/) {}
    virtual void Remove(Neighbor* /*tav*/) {}
    virtual void Modify(Neighbor* tav, const TavCreationSpec& spec)
    {
        Remove(tav);
        Add(spec);
    }
    virtual void Add(RelationshipSpec /*relationship*/) {}
    virtual void Remove(RelationshipSpec /*relationship*/) {}
    // Counts what the collection loop does not offer.
    virtual void CustomCollect() {}
    // Takes the table's tuning under the key; false when it has none.
    virtual bool AttachTuning(const DemographicTuningTable* table);

protected:
    // Picks an action name from the list and asks the manager for it.
    static StoryAction* CreateRandomAction(const std::vector<std::string>& names);

    const DemographicTuning* mpTuning = nullptr;
};

// A value that is the ratio of two counters.
class SingleValuedDemographic : public Demographic
{
public:
    virtual float GetValue() const = 0;
    float GetError() const override;
    StoryAction* GetRandomActionItem() const override;
    void Clear() override { mFirst = mSecond = 0; }
    unsigned int GetFirstCounter() const { return mFirst; }
    unsigned int GetSecondCounter() const { return mSecond; }

protected:
    // The ratio, 0 over a zero denominator.
    static float Ratio(unsigned int numerator, unsigned int denominator);
    // Counters never drop below zero: a removal of what was never counted
    // changes nothing.
    static void Decrease(unsigned int& counter)
    {
        if (counter > 0)
            --counter;
    }

    unsigned int mFirst = 0;
    unsigned int mSecond = 0;
};

// Counts per bucket of a value range, compared as a distribution.
class HistogramDemographic : public Demographic
{
public:
    // Holds the values v with lower <= v < upper.
    struct Bucket
    {
        Bucket(float low, float high, float third) : lower(low), upper(high), start(third), width(high - low) {}
        float lower;
        float upper;
        float start;
        float width;
    };

    HistogramDemographic() = default;
    HistogramDemographic(const HistogramDemographic& other);

    bool AttachTuning(const DemographicTuningTable* table) override;
    void SetBuckets(const std::vector<Bucket>& buckets);
    // The bucket holding v; -1 for none.
    int BucketIndex(float v) const;
    void AddItem(float v);
    // Ignored when it would leave a density or the count below zero.
    void RemoveItem(float v);
    void AddMultipleItems(float v, int count);

    void Clear() override;
    void Complete() override;
    bool IsValid() const override { return mItemCount > 0; }
    float GetError() const override;
    StoryAction* GetRandomActionItem() const override;

    const std::vector<Bucket>& GetBuckets() const { return mBuckets; }
    const std::vector<float>& GetDensities() const { return mDensities; }
    float GetTotalWidth() const { return mTotalWidth; }
    int GetItemCount() const { return mItemCount; }
    float GetDensityTotal() const { return mDensityTotal; }
    // Null until Complete.
    const DesireCurve* GetDistribution() const { return mpDistribution.get(); }
    float GetArea() const { return mArea; }

private:
    std::vector<Bucket> mBuckets;
    std::vector<float> mDensities;
    float mTotalWidth = 0.0f;
    int mItemCount = 0;
    float mDensityTotal = 0.0f;
    std::unique_ptr<DesireCurve> mpDistribution;
    float mArea = 0.0f;
};

// Households per house lot.
class LotDensity : public SingleValuedDemographic
{
public:
    using Demographic::Add;
    using Demographic::Remove;
    int GetCollectFlags() const override { return kCollectLots | kCollectHouseholds; }
    const char* GetTuningKey() const override { return "LotDensity"; }
    Demographic* Clone() const override { return new LotDensity(*this); }
    float GetValue() const override { return Ratio(mSecond, mFirst); }
    void Add(int lotId) override;
    void Add(FamilyImpl* household) override;
    void Add(const HouseholdCreationSpec& spec) override;
    void Remove(FamilyImpl* household) override;
    // More than three house lots free, and more than a tenth of them.
    bool AllowMoreStoryProgressionMoveIns() const;
};

// Tavs per house lot.
class PopulationDensity : public SingleValuedDemographic
{
public:
    using Demographic::Add;
    using Demographic::Remove;
    int GetCollectFlags() const override { return kCollectTavs | kCollectLots; }
    const char* GetTuningKey() const override { return "PopulationDensity"; }
    Demographic* Clone() const override { return new PopulationDensity(*this); }
    float GetValue() const override { return Ratio(mSecond, mFirst); }
    void Add(int lotId) override;
    void Add(Neighbor* tav) override;
    void Add(const TavCreationSpec& spec) override;
    void Remove(Neighbor* tav) override;
};

// The share of working tavs among those of the ages it counts.
class EmploymentRate : public SingleValuedDemographic
{
public:
    using Demographic::Add;
    using Demographic::Remove;
    int GetCollectFlags() const override { return kCollectTavs; }
    float GetValue() const override { return Ratio(mSecond, mFirst); }
    void Add(Neighbor* tav) override;
    void Add(const TavCreationSpec& spec) override;
    void Remove(Neighbor* tav) override;

protected:
    virtual bool CountsAge(int ageType) const = 0;
};

class AdultEmploymentRate : public EmploymentRate
{
public:
    const char* GetTuningKey() const override { return "AdultEmployment"; }
    Demographic* Clone() const override { return new AdultEmploymentRate(*this); }

protected:
    bool CountsAge(int ageType) const override { return ageType == 8 || ageType == 16; }
};

class ElderEmploymentRate : public EmploymentRate
{
public:
    const char* GetTuningKey() const override { return "ElderEmployment"; }
    Demographic* Clone() const override { return new ElderEmploymentRate(*this); }

protected:
    bool CountsAge(int ageType) const override { return ageType == 32; }
};

// The share of males.
class GenderBalance : public SingleValuedDemographic
{
public:
    using Demographic::Add;
    using Demographic::Remove;
    int GetCollectFlags() const override { return kCollectTavs; }
    const char* GetTuningKey() const override { return "GenderBalance"; }
    Demographic* Clone() const override { return new GenderBalance(*this); }
    float GetValue() const override { return Ratio(mFirst, mSecond); }
    void Add(Neighbor* tav) override;
    void Add(const TavCreationSpec& spec) override;
    void Remove(Neighbor* tav) override;
};

// Household sizes, unborn babies included.
class FamilySize : public HistogramDemographic
{
public:
    using Demographic::Add;
    using Demographic::Remove;
    int GetCollectFlags() const override { return kCollectHouseholds; }
    const char* GetTuningKey() const override { return "FamilySize"; }
    Demographic* Clone() const override { return new FamilySize(*this); }
    void Add(FamilyImpl* household) override;
    // The described household's members, so that a Modify predicts the new
    // size.
    void Add(const HouseholdCreationSpec& spec) override;
    void Remove(FamilyImpl* household) override;
};

// Liking over every pair of tavs, 0 for a pair without a relationship.
class RelationshipLiking : public HistogramDemographic
{
public:
    using Demographic::Add;
    using Demographic::Remove;
    int GetCollectFlags() const override { return kCollectRelationships; }
    const char* GetTuningKey() const override { return "RelationshipLiking"; }
    Demographic* Clone() const override { return new RelationshipLiking(*this); }
    void Add(RelationshipSpec relationship) override { AddItem(relationship.GetLiking()); }
    void Remove(RelationshipSpec relationship) override { RemoveItem(relationship.GetLiking()); }
    void CustomCollect() override;
};

// Full-time job levels of working young adults and older.
class CareerLevel : public HistogramDemographic
{
public:
    using Demographic::Add;
    using Demographic::Remove;
    int GetCollectFlags() const override { return kCollectTavs; }
    const char* GetTuningKey() const override { return "CareerLevel"; }
    Demographic* Clone() const override { return new CareerLevel(*this); }
    void Add(Neighbor* tav) override;
    void Add(const TavCreationSpec& spec) override;
    void Remove(Neighbor* tav) override;
};

} // namespace StoryProgression
} // namespace Simulation
