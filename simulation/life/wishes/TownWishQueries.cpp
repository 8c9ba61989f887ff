#include "simulation/life/wishes/TownWishQueries.h"

#include "simulation/person/motives/CommodityManager.h"
#include "simulation/person/motives/SkillManager.h"
#include "simulation/town/household/Family.h"
#include "simulation/town/record/Neighbor.h"

#include <algorithm>
#include <vector>

bool TownWishQueries::GetFunds(const Neighbor* tav, int& funds)
{
    const Family* family = tav ? tav->GetFamily() : nullptr;
    if (!family)
        return false;
    funds = family->GetFunds();
    return true;
}

bool TownWishQueries::GetNetWorth(const Neighbor* tav, int& worth)
{
    Family* family = tav ? tav->GetFamily() : nullptr;
    if (!family)
        return false;
    worth = family->GetNetWorth();
    return true;
}

bool TownWishQueries::HasTrait(const Neighbor* tav, unsigned int kind)
{
    const Simulation::CommodityManager* commodities = Simulation::GetCommodityManager(tav);
    if (!commodities)
        return false;
    std::vector<Simulation::CommodityKind> traits;
    commodities->GetTraits(traits);
    return std::find(traits.begin(), traits.end(), static_cast<Simulation::CommodityKind>(kind)) != traits.end();
}

bool TownWishQueries::GetMotive(const Neighbor* tav, unsigned int kind, float& value)
{
    const Simulation::CommodityManager* commodities = Simulation::GetCommodityManager(tav);
    if (!commodities)
        return false;
    value = commodities->GetCommodity(static_cast<Simulation::CommodityKind>(kind));
    return true;
}

bool TownWishQueries::HasSkill(const Neighbor* tav, int skill)
{
    const Simulation::Skills::SkillManager* skills = Simulation::Skills::GetSkillManager(tav);
    return skills && skills->GetSkill(skill);
}

int TownWishQueries::GetSkillLevel(const Neighbor* tav, int skill)
{
    const Simulation::Skills::SkillManager* skills = Simulation::Skills::GetSkillManager(tav);
    const Simulation::Skills::Skill* held = skills ? skills->GetSkill(skill) : nullptr;
    return held ? held->GetCurrentLevel() : 0;
}

int TownWishQueries::GetSkillMaxLevel(const Neighbor* tav, int skill)
{
    const Simulation::Skills::SkillManager* skills = Simulation::Skills::GetSkillManager(tav);
    const Simulation::Skills::Skill* held = skills ? skills->GetSkill(skill) : nullptr;
    return held ? held->GetMaximumLevel() : 0;
}
