/*
 * Owns the town's measurements, recounts them and uses their errors to propose and rate story
 * actions. Collect feeds lots, households and people to the measurements that asked for them and
 * sums the errors into mTotalError. GenerateActions then lets badly fitting measurements suggest
 * actions, and ScoreAction tries one on copies and compares the result with mTotalError, so
 * Collect has to run first. mAll owns the measurements, while the lists by kind and mpLotDensity
 * merely point into it.
 */
#include "simulation/life/story/Demographics.h"

#include "simulation/base/tree/RandomUtil.h"
#include "simulation/life/story/DemographicTuningTable.h"
#include "simulation/life/story/StoryAction.h"
#include "simulation/life/story/StoryServices.h"
#include "simulation/town/household/FamilyImpl.h"
#include "simulation/town/neighborhood/Neighborhood.h"
#include "simulation/town/record/Neighbor.h"
#include "simulation/world/grid/LotsLayout.h"

#include <cmath>
#include <cstring>

namespace Simulation
{
namespace StoryProgression
{

Demographics::Demographics(const DemographicTuningTable* table)
{
    auto* lotDensity = new LotDensity;
    // The pointer is kept only on success, because VerifyTuningData has already deleted a
    // measurement it refuses.
    if (VerifyTuningData(lotDensity, table))
        mpLotDensity = lotDensity;
    VerifyTuningData(new PopulationDensity, table);
    VerifyTuningData(new AdultEmploymentRate, table);
    VerifyTuningData(new ElderEmploymentRate, table);
    VerifyTuningData(new GenderBalance, table);
    VerifyTuningData(new FamilySize, table);
    VerifyTuningData(new RelationshipLiking, table);
    VerifyTuningData(new CareerLevel, table);
    // The flags are bits, so one measurement can join several lists. The lists are filled here
    // alone; a measurement verified later joins mAll but is fed nothing by the walks in Collect.
    for (Demographic* demographic : mAll)
    {
        const int flags = demographic->GetCollectFlags();
        if (flags & Demographic::kCollectTavs)
            mTavs.push_back(demographic);
        if (flags & Demographic::kCollectHouseholds)
            mHouseholds.push_back(demographic);
        if (flags & Demographic::kCollectLots)
            mLots.push_back(demographic);
        if (flags & Demographic::kCollectRelationships)
            mRelationships.push_back(demographic);
    }
}

Demographics::~Demographics()
{
    for (Demographic* demographic : mAll)
        delete demographic;
}

bool Demographics::VerifyTuningData(Demographic* demographic, const DemographicTuningTable* table)
{
    // Ownership passes to this method whatever the outcome, so a caller must not touch the pointer
    // after false.
    if (demographic && demographic->AttachTuning(table))
    {
        mAll.push_back(demographic);
        return true;
    }
    delete demographic;
    return false;
}

void Demographics::Clear()
{
    // mTotalError is left as the last Collect set it.
    for (Demographic* demographic : mAll)
        demographic->Clear();
}

void Demographics::Collect()
{
    Clear();
    for (int lot = LotsLayout::kFirstLotID; lot <= LotsLayout::GetLastLotID(); ++lot)
        for (Demographic* demographic : mLots)
            demographic->Add(lot);
    if (Neighborhood* town = GetNeighborhood())
    {
        for (FamilyImpl* household : town->GetFamilyList())
        {
            if (!household || household->IsUnusableFamily())
                continue;
            for (Demographic* demographic : mHouseholds)
                demographic->Add(household);
        }
    }
    std::vector<Neighbor*> people;
    GetStoryServices().GetAllPeople(people);
    for (Neighbor* tav : people)
    {
        // Ghosts and service people are not counted as townspeople.
        if (!tav || tav->IsGhost() || tav->IsServiceNPC())
            continue;
        for (Demographic* demographic : mTavs)
            demographic->Add(tav);
    }
    for (Demographic* demographic : mAll)
    {
        // CustomCollect may still add to the counts, so it comes before Complete, and the errors
        // are read only once both have run for all measurements.
        demographic->CustomCollect();
        demographic->Complete();
    }
    mTotalError = 0.0f;
    for (const Demographic* demographic : mAll)
        if (demographic->IsValid())
            mTotalError += demographic->GetError();
}

bool Demographics::AllowMoreStoryProgressionMoveIns() const
{
    return mpLotDensity && mpLotDensity->AllowMoreStoryProgressionMoveIns();
}

Demographic* Demographics::Find(const char* key) const
{
    for (Demographic* demographic : mAll)
        if (key && std::strcmp(demographic->GetTuningKey(), key) == 0)
            return demographic;
    return nullptr;
}

std::vector<std::unique_ptr<Demographic>> Demographics::CloneAll() const
{
    std::vector<std::unique_ptr<Demographic>> copies;
    // Unlike the copies in ScoreAction, these include the measurements that are not valid and are
    // not added to mCloneCount.
    for (const Demographic* demographic : mAll)
        copies.emplace_back(demographic->Clone());
    return copies;
}

void Demographics::GenerateActions(std::vector<StoryAction*>& out)
{
    // The factors live for all ten rounds, so a measurement drawn early becomes less likely later.
    // At most 50 actions are appended to out, and the caller then owns them.
    std::vector<float> factors(mAll.size(), 1.0f);
    for (int round = 0; round < 10; ++round)
    {
        const Demographic* bad = GetBadDemographic(factors);
        if (!bad)
            continue;
        for (int i = 0; i < 5; ++i)
        {
            StoryAction* action = bad->GetRandomActionItem();
            if (!action)
                continue;
            if (action->IsValid())
                out.push_back(action);
            else
                delete action;
        }
    }
}

Demographic* Demographics::GetBadDemographic(std::vector<float>& factors)
{
    if (mAll.empty())
        return nullptr;
    factors.resize(mAll.size(), 1.0f);
    std::vector<float> weights;
    weights.reserve(mAll.size());
    for (std::size_t i = 0; i < mAll.size(); ++i)
        weights.push_back(mAll[i]->GetError() * factors[i]);
    RandomUtil::ExponentiateWeights(weights, 10.0f, 60.0f);
    const std::size_t i = static_cast<std::size_t>(RandomUtil::GetWeightedIndex(weights));
    // A negative index would become a huge std::size_t, so this test catches both ends.
    if (i >= mAll.size())
        return nullptr;
    // Drawn three times, a measurement goes from 1 to 0.5, 0.25 and 0.125 of its error.
    factors[i] *= 0.5f;
    return mAll[i];
}

float Demographics::ScoreAction(StoryAction* action, float attenuation)
{
    if (!action)
        return 0.0f;
    const float m = action->GetMultiplier() * attenuation;
    // Written this way round, the test turns away NaN as well as zero and negative values.
    if (!(m > 0.0f))
        return 0.0f;
    std::vector<Demographic*> clones;
    for (const Demographic* demographic : mAll)
        if (demographic->IsValid())
            if (Demographic* clone = demographic->Clone())
            {
                clones.push_back(clone);
                ++mCloneCount;
            }
    action->UpdateDemographics(clones);
    float predicted = 0.0f;
    for (Demographic* clone : clones)
    {
        // The copies carry changed counts, so they need Complete before their error is read, just
        // as in Collect.
        clone->Complete();
        predicted += clone->GetError();
        delete clone;
    }
    const ActionTuning* tuning = action->GetTuning();
    float gain = m * (mTotalError - predicted) * (tuning ? tuning->GetWeight() : 0.0f);
    gain -= RandomUtil::RandomFloatGaussianDistribution(0.005f, 0.005f);
    // The exponent is 6 x gain. With m and the weight at 1, a total error falling from 2.0 to 1.9
    // and a noise draw of 0.005, the gain is 0.095 and the score exp(0.57) - 1, about 0.77. An
    // action without tuning has weight 0 and so gains nothing beyond the noise.
    return gain > 0.0f ? std::exp(60.0f * gain / 10.0f) - 1.0f : 0.0f;
}

} // namespace StoryProgression
} // namespace Simulation
