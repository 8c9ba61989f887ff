#include "simulation/life/story/Demographics.h"

#include "simulation/life/story/StoryServices.h"
#include "simulation/town/household/FamilyImpl.h"
#include "simulation/town/neighborhood/Neighborhood.h"
#include "simulation/town/record/Neighbor.h"
#include "simulation/world/grid/LotsLayout.h"

#include <cstring>

namespace Simulation
{
namespace StoryProgression
{

Demographics::Demographics(const DemographicTuningTable* table)
{
    auto* lotDensity = new LotDensity;
    if (VerifyTuningData(lotDensity, table))
        mpLotDensity = lotDensity;
    VerifyTuningData(new PopulationDensity, table);
    VerifyTuningData(new AdultEmploymentRate, table);
    VerifyTuningData(new ElderEmploymentRate, table);
    VerifyTuningData(new GenderBalance, table);
    VerifyTuningData(new FamilySize, table);
    VerifyTuningData(new RelationshipLiking, table);
    VerifyTuningData(new CareerLevel, table);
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
        if (!tav || tav->IsGhost() || tav->IsServiceNPC())
            continue;
        for (Demographic* demographic : mTavs)
            demographic->Add(tav);
    }
    for (Demographic* demographic : mAll)
    {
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
    for (const Demographic* demographic : mAll)
        copies.emplace_back(demographic->Clone());
    return copies;
}

} // namespace StoryProgression
} // namespace Simulation
