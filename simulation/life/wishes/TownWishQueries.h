// What the town and the persons already know of a tav's life, for the wish
// conditions: household money, traits, motives and skills. Relationships,
// careers, what a tav sees and owns, and the lifetime wish are their
// owners' to answer; until they install theirs, the defaults know none.
#pragma once

#include "simulation/life/wishes/WishConditions.h"

class TownWishQueries : public WishQueries
{
public:
    bool GetFunds(const Neighbor* tav, int& funds) override;
    bool GetNetWorth(const Neighbor* tav, int& worth) override;
    bool HasTrait(const Neighbor* tav, unsigned int kind) override;
    bool GetMotive(const Neighbor* tav, unsigned int kind, float& value) override;
    bool HasSkill(const Neighbor* tav, int skill) override;
    int GetSkillLevel(const Neighbor* tav, int skill) override;
    int GetSkillMaxLevel(const Neighbor* tav, int skill) override;
};
