// The parties of the town: started when their hour comes, ended when they
// are over or have lost their organiser. Nothing in the game makes a party
// yet, so the list stays empty; the tests of topics and socials ask it who
// hosts one.
#pragma once

#include "simulation/person/person/PartyEvent.h"

#include <vector>

class Neighbor;

namespace Simulation
{

enum PartyStartedStatus
{
    kPartyAnyStatus = 0,
    kPartyStarted = 1,
    kPartyNotStarted = 2,
};

class PartyManager
{
public:
    // Made on first use, for the whole run.
    static PartyManager& GetInstance();

    // Once per update of the displayed house.
    void Update();
    // Parties whose hour came start; those over or without an organiser end
    // and leave the list.
    void StartAndEndParties(const GameTime& now);

    bool IsTavPreparingAParty(const Neighbor* record, ePartyType type) const;
    bool IsTavHostOfAParty(const Neighbor* record, ePartyType type) const;
    // The first party the record organises of the type (255 any type) whose
    // started state matches; null when none.
    PartyEvent* GetPartyHostedByTav(const Neighbor* record, ePartyType type, PartyStartedStatus status) const;

    // The list takes no ownership: an ended party is removed, not deleted.
    void AddParty(PartyEvent* party) { mParties.push_back(party); }
    const std::vector<PartyEvent*>& GetParties() const { return mParties; }
    void ForceUpdate() { mForceUpdate = 1; }
    short GetLastGlobal() const { return mLastGlobal; }
    // Forgets every party and the stored hour, as the game's services stop.
    void Clear();

private:
    std::vector<PartyEvent*> mParties;
    short mLastGlobal = 0;
    unsigned char mForceUpdate = 0;
};

} // namespace Simulation
