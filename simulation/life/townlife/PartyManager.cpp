/*
 * Moves the town's parties along with the clock. Each Update compares the hour with that of the
 * last pass and starts or ends parties when it differs or a pass was forced, then updates those
 * left in the list. The questions about hosts all go through one search of the same list.
 */
#include "simulation/life/townlife/PartyManager.h"

#include "simulation/base/tree/cSimulator.h"

namespace Simulation
{

PartyManager& PartyManager::GetInstance()
{
    static PartyManager instance;
    return instance;
}

void PartyManager::Update()
{
    const cSimulator* simulator = GetSimulator();
    // Without a simulator the hour counts as 0.
    const short hour = simulator ? simulator->GetGlobal(0) : short{0};
    if (hour != mLastGlobal || mForceUpdate)
    {
        StartAndEndParties(GameTime::Now());
        mLastGlobal = hour;
        mForceUpdate = 0;
    }
    for (PartyEvent* party : mParties)
        party->Update();
}

void PartyManager::StartAndEndParties(const GameTime& now)
{
    // Each branch moves the iterator itself, because erase already returns the next party and a
    // common step would skip it.
    for (auto it = mParties.begin(); it != mParties.end();)
    {
        PartyEvent* party = *it;
        // A party without an organiser fails this test and is ended below, even if it had not
        // started.
        if (!party->IsStarted() && now >= party->GetStartTime() && party->HasOrganizer())
        {
            party->Start();
            ++it;
        }
        else if ((party->IsStarted() && party->IsTimeOver(now)) || !party->HasOrganizer())
        {
            party->End();
            it = mParties.erase(it);
        }
        else
        {
            ++it;
        }
    }
}

PartyEvent* PartyManager::GetPartyHostedByTav(const Neighbor* record, ePartyType type, PartyStartedStatus status) const
{
    for (PartyEvent* party : mParties)
    {
        if (!party->IsTavTheOrgranizer(record))
            continue;
        if (type != kPartyTypeAny && party->GetPartyType() != type)
            continue;
        // kPartyAnyStatus matches neither half, so it lets every party through.
        if ((status == kPartyStarted && !party->IsStarted()) || (status == kPartyNotStarted && party->IsStarted()))
            continue;
        return party;
    }
    return nullptr;
}

bool PartyManager::IsTavPreparingAParty(const Neighbor* record, ePartyType type) const
{
    return GetPartyHostedByTav(record, type, kPartyNotStarted) != nullptr;
}

bool PartyManager::IsTavHostOfAParty(const Neighbor* record, ePartyType type) const
{
    return GetPartyHostedByTav(record, type, kPartyAnyStatus) != nullptr;
}

void PartyManager::Clear()
{
    mParties.clear();
    mLastGlobal = 0;
    mForceUpdate = 0;
}

} // namespace Simulation
