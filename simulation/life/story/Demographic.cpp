/*
 * Measures the town against tuned wishes and proposes story actions that would bring it closer.
 * Tavs, households, lots or descriptions of them are added to and removed from a measurement,
 * which keeps either two counters or a histogram. Tuning is attached first, since it supplies the
 * desirability curve, the action names and, for histograms, the buckets. A histogram must also be
 * completed after its items are added, because its error is read from the finished curve and not
 * from the raw counts. Adding a description in place of a real tav or household shows what a
 * creation would do to the measurement.
 */
#include "simulation/life/story/Demographic.h"

#include "simulation/base/tree/RandomUtil.h"
#include "simulation/base/tree/SimRand.h"
#include "simulation/life/careers/PersonCareerManager.h"
#include "simulation/life/story/DemographicTuningTable.h"
#include "simulation/life/story/StoryServices.h"
#include "simulation/social/relationships/Relationship.h"
#include "simulation/social/relationships/RelationshipManager.h"
#include "simulation/town/household/FamilyImpl.h"
#include "simulation/town/neighborhood/Globs.h"
#include "simulation/town/record/ITavDescription.h"
#include "simulation/town/record/Neighbor.h"
#include "simulation/town/services/TownServices.h"
#include "simulation/world/grid/LotsLayout.h"

#include <set>

namespace Simulation
{
namespace StoryProgression
{

namespace
{

// The tav must not be null here; callers test it first.
bool IsDescribedMale(const Neighbor* tav)
{
    if (const ITavDescription* description = GetSelectorTavDescription(tav->GetSelector()))
        return description->GetGender() == ITavDescription::kGenderMale;
    return tav->IsMale();
}

bool IsHouseLot(int lotId)
{
    // Until the lot layout is built no lot counts as a house lot, so lots added before then are
    // left out.
    LotsLayout* layout = LotsLayout::Instance();
    if (!layout || !layout->IsBuilt())
        return false;
    const AbstractLot* lot = layout->GetLot(lotId);
    return lot && lot->IsHouseLot();
}

const Careers::PersonCareerManager* CareersOf(const Neighbor* tav)
{
    return Careers::GetPersonCareerManager(tav);
}

} // namespace

// ---------------------------------------------------------------------------
// The base

Demographic::~Demographic() = default;

bool Demographic::AttachTuning(const DemographicTuningTable* table)
{
    const DemographicTuning* tuning = table ? table->GetTuning(GetTuningKey()) : nullptr;
    // If the table has no entry for the key, the tuning attached earlier stays in place.
    if (!tuning)
        return false;
    mpTuning = tuning;
    return true;
}

StoryAction* Demographic::CreateRandomAction(const std::vector<std::string>& names)
{
    if (names.empty())
        return nullptr;
    // The cast to unsigned keeps the index valid even if Rand gives a negative number. The empty
    // list was turned away above, so the remainder never divides by 0.
    const std::string& name = names[static_cast<unsigned int>(Rand()) % names.size()];
    return GetStoryServices().CreateAction(name);
}

// ---------------------------------------------------------------------------
// Single values

float SingleValuedDemographic::Ratio(unsigned int numerator, unsigned int denominator)
{
    // An empty group measures as 0 rather than dividing by zero; 3 out of 4 gives 0.75.
    return denominator != 0 ? static_cast<float>(numerator) / static_cast<float>(denominator) : 0.0f;
}

float SingleValuedDemographic::GetError() const
{
    return mpTuning ? mpTuning->Evaluate(GetValue()) : 0.0f;
}

StoryAction* SingleValuedDemographic::GetRandomActionItem() const
{
    if (!mpTuning)
        return nullptr;
    // The slope is taken at the current value, so the same curve can ask for more on one side of
    // its peak and for less on the other.
    const float slope = mpTuning->GetSlope(GetValue());
    // A falling desirability asks for a lower value.
    bool lower = slope < 0.0f;
    // On a flat stretch neither direction is better, so a coin decides.
    if (slope == 0.0f)
        lower = RandomUtil::CoinFlip();
    return CreateRandomAction(lower ? mpTuning->GetDecreaseActions() : mpTuning->GetIncreaseActions());
}

void LotDensity::Add(int lotId)
{
    // mFirst counts house lots and mSecond the households living in town.
    if (IsHouseLot(lotId))
        ++mFirst;
}

void LotDensity::Add(FamilyImpl* household)
{
    if (household && !LotsLayout::IsLotOutOfTown(household->GetHouseNumber()))
        ++mSecond;
}

void LotDensity::Add(const HouseholdCreationSpec& spec)
{
    if (!LotsLayout::IsLotOutOfTown(spec.lot))
        ++mSecond;
}

void LotDensity::Remove(FamilyImpl* household)
{
    // The test uses the present house number, so a household must be removed before it moves, or
    // the count it was added to is not lowered.
    if (household && !LotsLayout::IsLotOutOfTown(household->GetHouseNumber()))
        Decrease(mSecond);
}

bool LotDensity::AllowMoreStoryProgressionMoveIns() const
{
    // The counts are widened before the subtraction, so more households than lots gives a negative
    // number instead of a huge one. That result, and a town without house lots, end at the next
    // test, before the division.
    const long long free = static_cast<long long>(mFirst) - static_cast<long long>(mSecond);
    if (free <= 3)
        return false;
    // Both limits must be passed: more than 3 free lots and more than 10% of them free. With 40
    // lots and 36 households, 4 are free but that is exactly 10%, so the answer is no; with 35
    // households it is 12.5% and yes.
    return 100.0 * static_cast<double>(free) / static_cast<double>(mFirst) > 10.0;
}

void PopulationDensity::Add(int lotId)
{
    if (IsHouseLot(lotId))
        ++mFirst;
}

void PopulationDensity::Add(Neighbor* tav)
{
    // mSecond counts tavs here, set against the house lots in mFirst.
    if (tav)
        ++mSecond;
}

void PopulationDensity::Add(const TavCreationSpec&)
{
    ++mSecond;
}

void PopulationDensity::Remove(Neighbor* tav)
{
    if (tav)
        Decrease(mSecond);
}

void EmploymentRate::Add(Neighbor* tav)
{
    if (!tav || !CountsAge(tav->GetAgeType()))
        return;
    // mFirst holds everyone of a counted age and mSecond those of them with work.
    ++mFirst;
    const Careers::PersonCareerManager* careers = CareersOf(tav);
    if (careers && !careers->IsUnemployed())
        ++mSecond;
}

void EmploymentRate::Add(const TavCreationSpec& spec)
{
    if (!CountsAge(spec.ageType))
        return;
    ++mFirst;
    // Either job is enough, and someone with both still counts once.
    if (spec.career != Careers::cUnemployedCareerID || spec.partTimeCareer != Careers::cUnemployedCareerID)
        ++mSecond;
}

void EmploymentRate::Remove(Neighbor* tav)
{
    if (!tav || !CountsAge(tav->GetAgeType()))
        return;
    // Age and work are read afresh, so a tav must be removed before either changes for the
    // counters to match what was added.
    Decrease(mFirst);
    const Careers::PersonCareerManager* careers = CareersOf(tav);
    if (careers && !careers->IsUnemployed())
        Decrease(mSecond);
}

void GenderBalance::Add(Neighbor* tav)
{
    if (!tav)
        return;
    // mSecond counts everyone and mFirst the males among them.
    ++mSecond;
    if (IsDescribedMale(tav))
        ++mFirst;
}

void GenderBalance::Add(const TavCreationSpec& spec)
{
    ++mSecond;
    if (spec.isMale)
        ++mFirst;
}

void GenderBalance::Remove(Neighbor* tav)
{
    if (!tav)
        return;
    Decrease(mSecond);
    if (IsDescribedMale(tav))
        Decrease(mFirst);
}

// ---------------------------------------------------------------------------
// Histograms

HistogramDemographic::HistogramDemographic(const HistogramDemographic& other)
    : Demographic(other), mBuckets(other.mBuckets), mDensities(other.mDensities), mTotalWidth(other.mTotalWidth),
      mItemCount(other.mItemCount), mDensityTotal(other.mDensityTotal),
      mpDistribution(other.mpDistribution ? other.mpDistribution->Clone() : nullptr), mArea(other.mArea)
{
}

bool HistogramDemographic::AttachTuning(const DemographicTuningTable* table)
{
    // The base must run first, as it sets the mpTuning that the buckets are read from.
    if (!Demographic::AttachTuning(table))
        return false;
    const std::vector<EVec2>& pairs = mpTuning->GetBuckets();
    if (pairs.empty())
        return false;
    std::vector<Bucket> buckets;
    for (const EVec2& pair : pairs)
        buckets.emplace_back(pair.x, pair.y, pair.x);
    SetBuckets(buckets);
    return true;
}

void HistogramDemographic::SetBuckets(const std::vector<Bucket>& buckets)
{
    mBuckets = buckets;
    mTotalWidth = 0.0f;
    for (const Bucket& bucket : mBuckets)
        mTotalWidth += bucket.width;
    // The densities are matched to the buckets by index, so both must have the same length.
    mDensities.assign(mBuckets.size(), 0.0f);
    mItemCount = 0;
}

// A binary search, so the buckets must be in ascending order and not overlap. A bucket includes
// its lower bound but not its upper: with buckets 1 to 2 and 2 to 3, the value 2 lands in the
// second. A value in a gap or beyond the ends gives -1.
int HistogramDemographic::BucketIndex(float v) const
{
    int low = 0;
    int high = static_cast<int>(mBuckets.size());
    while (low < high)
    {
        const int mid = (low + high) / 2;
        const Bucket& bucket = mBuckets[static_cast<std::size_t>(mid)];
        if (v < bucket.lower)
            high = mid;
        else if (v >= bucket.upper)
            low = mid + 1;
        else
            return mid;
    }
    return -1;
}

void HistogramDemographic::AddItem(float v)
{
    AddMultipleItems(v, 1);
}

void HistogramDemographic::RemoveItem(float v)
{
    const int i = BucketIndex(v);
    if (i < 0)
        return;
    const std::size_t at = static_cast<std::size_t>(i);
    const float d = 1.0f / mBuckets[at].width;
    // A removal that would take the bucket, the total or the item count below zero changes
    // nothing.
    if (mDensities[at] >= d && mDensityTotal >= d && mItemCount > 0)
    {
        --mItemCount;
        mDensities[at] -= d;
        mDensityTotal -= d;
    }
}

void HistogramDemographic::AddMultipleItems(float v, int count)
{
    const int i = BucketIndex(v);
    // A value outside the buckets is dropped and does not raise mItemCount, so it has no part in
    // the scaling done later.
    if (i < 0)
        return;
    const std::size_t at = static_cast<std::size_t>(i);
    // A value found lies inside its bucket, so the width is above zero.
    const float d = static_cast<float>(count) / mBuckets[at].width;
    mItemCount += count;
    mDensities[at] += d;
    mDensityTotal += d;
}

void HistogramDemographic::Clear()
{
    // The buckets and the tuning stay, so the histogram can be filled again without attaching
    // anything.
    mDensities.assign(mBuckets.size(), 0.0f);
    mItemCount = 0;
    mDensityTotal = 0.0f;
    mpDistribution.reset();
    mArea = 0.0f;
}

void HistogramDemographic::Complete()
{
    // Dividing by the item count makes the areas shares of the whole. If 3 of 4 items lie in a
    // bucket 2 wide, its density of 1.5 becomes 0.375 and its area 0.75. Without items the curve
    // is flat at 0.
    const float scale = mItemCount > 0 ? 1.0f / static_cast<float>(mItemCount) : 0.0f;
    std::vector<EVec2> points;
    for (std::size_t i = 0; i < mBuckets.size(); ++i)
    {
        // Two points of equal height draw each bucket as a flat step. Items added later don't show
        // in the curve until this runs again.
        points.emplace_back(mBuckets[i].lower, scale * mDensities[i]);
        points.emplace_back(mBuckets[i].upper, scale * mDensities[i]);
    }
    mpDistribution = std::make_unique<DesireCurve>(points);
    mArea = mpDistribution->RegionUnder();
}

float HistogramDemographic::GetError() const
{
    if (!mpDistribution || !mpTuning)
        return 0.0f;
    // The area is passed as its reciprocal, and an empty histogram passes 0 instead of dividing by
    // zero.
    return mpTuning->Evaluate(mpDistribution.get(), mArea != 0.0f ? 1.0f / mArea : 0.0f);
}

StoryAction* HistogramDemographic::GetRandomActionItem() const
{
    if (!mpTuning)
        return nullptr;
    // A spread of values has no single slope to read a direction from, so a coin picks the list.
    return CreateRandomAction(RandomUtil::CoinFlip() ? mpTuning->GetDecreaseActions() : mpTuning->GetIncreaseActions());
}

void FamilySize::Add(FamilyImpl* household)
{
    // Unborn children count towards the size, so a pregnancy moves a household up before the
    // birth.
    if (household && !household->IsUnusableFamily())
        AddItem(static_cast<float>(household->CountMembersIncludingPregnancy()));
}

void FamilySize::Add(const HouseholdCreationSpec& spec)
{
    AddItem(static_cast<float>(spec.CountMembers()));
}

void FamilySize::Remove(FamilyImpl* household)
{
    // The size is counted anew, so the household must be removed before its membership changes, or
    // another bucket is lowered.
    if (household && !household->IsUnusableFamily())
        RemoveItem(static_cast<float>(household->CountMembersIncludingPregnancy()));
}

void RelationshipLiking::CustomCollect()
{
    std::vector<Neighbor*> people;
    GetStoryServices().GetAllPeople(people);
    Socializing::RelationshipManager* relationships = GetRelationshipManager();
    long long excluded = 0;
    long long counted = 0;
    // A pair's relationship stands in both tavs' sets: it is one pair.
    std::set<const Socializing::Relationship*> seen;
    for (Neighbor* tav : people)
    {
        if (!tav || tav->IsGhost() || tav->IsServiceNPC())
        {
            ++excluded;
            continue;
        }
        const Socializing::TavRelationships* set = relationships ? relationships->GetTavRelationships(tav) : nullptr;
        // Someone without any relationships is not excluded, so their pairs are still made up for
        // below.
        if (!set)
            continue;
        for (const auto& [guid, relationship] : set->GetMap())
        {
            if (!relationship || !seen.insert(relationship).second)
                continue;
            AddItem(relationship->GetLTR().GetLiking());
            ++counted;
        }
    }
    // Pairs who have no relationship count as a liking of 0. Five people form 10 pairs; if 4
    // relationships were found, 6 items of 0 are added. The wide type keeps the product from
    // overflowing in a large town, and the difference is capped to fit an int.
    const long long n = static_cast<long long>(people.size()) - excluded;
    const long long pairs = n * (n - 1) / 2;
    if (pairs > counted)
        AddMultipleItems(0.0f, static_cast<int>(std::min<long long>(pairs - counted, 0x7FFFFFFF)));
}

void CareerLevel::Add(Neighbor* tav)
{
    const Careers::PersonCareerManager* careers = tav ? CareersOf(tav) : nullptr;
    // Part-time work is left out, as the false asks for the main career, and so is anyone below
    // young adult.
    if (careers && !careers->IsUnemployed(false) && tav->IsYoungAdultOrAbove())
        AddItem(static_cast<float>(careers->GetJobLevel(false)));
}

void CareerLevel::Add(const TavCreationSpec& spec)
{
    if (spec.career != Careers::cUnemployedCareerID)
        AddItem(static_cast<float>(spec.jobLevel));
}

void CareerLevel::Remove(Neighbor* tav)
{
    const Careers::PersonCareerManager* careers = tav ? CareersOf(tav) : nullptr;
    // The bucket is found from the present job level, so a tav must be removed before a promotion
    // to leave the bucket it was added to.
    if (careers && !careers->IsUnemployed(false) && tav->IsYoungAdultOrAbove())
        RemoveItem(static_cast<float>(careers->GetJobLevel(false)));
}

} // namespace StoryProgression
} // namespace Simulation
