/*
 * Gives the default answers to what a person's commodities ask about skills, traits, sleep, lots,
 * moodlets and icons. Most methods start from the Neighbor record, go on to its manager or its
 * live person, and fall back to a neutral value when a link in that chain is absent. Callers reach
 * the active implementation through GetCommodityServices, which SetCommodityServices can redirect.
 */
#include "simulation/person/services/CommodityServices.h"

#include "simulation/town/record/Relationships.h"

#include "simulation/base/tree/SimRand.h"
#include "simulation/objects/catalog/IconGroup.h"
#include "simulation/person/mood/MoodletManager.h"
#include "simulation/person/person/PersonLots.h"
#include "simulation/person/person/cXPerson.h"
#include "simulation/town/record/Neighbor.h"

namespace Simulation
{

namespace
{
// The motives' thought icons.
constexpr int kMotiveIconGroup = 3;
} // namespace

MoodletQuery::~MoodletQuery() = default;
SkillMultiplierHolder::~SkillMultiplierHolder() = default;
CommodityServices::~CommodityServices() = default;

void CommodityServices::ChangeSkillMultiplier(Neighbor* owner, int skill, float change)
{
    // The cast finds out at run time whether the record's skill manager also keeps multipliers; if
    // it does not, or there is no owner, the change is dropped.
    if (auto* skills = owner ? dynamic_cast<SkillMultiplierHolder*>(owner->GetSkillManager()) : nullptr)
        skills->ChangeSkillMultiplier(skill, change);
}

float CommodityServices::GetSkillMultiplier(const Neighbor* owner, int skill)
{
    const auto* skills = owner ? dynamic_cast<const SkillMultiplierHolder*>(owner->GetSkillManager()) : nullptr;
    // 1 is the neutral multiplier, so a caller that multiplies by it leaves its value unchanged.
    return skills ? skills->GetSkillMultiplier(skill) : 1.0f;
}

CommodityKind CommodityServices::GetRandomTraitFromDictionary()
{
    // The remainder keeps the index below the trait count: with 53 traits, a draw of 100 picks
    // index 47.
    return TraitKind(Rand() % kTraitCount);
}

bool CommodityServices::IsSleeping(const Neighbor* owner)
{
    return owner && owner->IsSleeping();
}

int CommodityServices::GetCurrentSurfaceType(const Neighbor* owner)
{
    cXObject* person = owner ? owner->GetPerson() : nullptr;
    return person ? person->GetCurrentSurfaceType() : 0;
}

bool CommodityServices::IsSelected(const Neighbor* owner)
{
    return owner && GetNeighborServices().IsSelectedPerson(owner);
}

// On false the caller's id is left untouched, so test the result before reading it.
bool CommodityServices::GetCurrentLotID(const Neighbor* owner, int& id)
{
    auto* person = owner ? PersonCast(owner->GetPerson()) : nullptr;
    AbstractLot* lot = person ? person->GetCurrentLot() : nullptr;
    if (!lot)
        return false;
    // The lot's own id, which restrictions and invitations name; the tree's
    // node index is another number.
    id = lot->GetLogicalLotID();
    return true;
}

void CommodityServices::RestrictToLot(Neighbor* owner, int lot, int status)
{
    if (!owner)
        return;
    owner->SetNeighborPersonData(Neighbor::kRestrictedLot, static_cast<short>(lot));
    owner->SetNeighborPersonData(Neighbor::kRestrictedLotStatus, static_cast<short>(status));
}

bool CommodityServices::HasMoodlet(const Neighbor* owner, int moodlet)
{
    // The static cast is valid only because the exact class was compared first, and it spares the
    // usual case a dynamic cast. A null manager takes the other branch, where the cast gives null
    // and the answer is false.
    const NeighborManager* manager = owner ? owner->GetMoodletManager() : nullptr;
    // The record's own moodlet manager is known by its class; a stand-in
    // answering the query is found the long way.
    const MoodletQuery* moodlets = manager && manager->GetExactClass() == &Moodlets::MoodletManager::kExactClass
                                       ? static_cast<const Moodlets::MoodletManager*>(manager)
                                       : dynamic_cast<const MoodletQuery*>(manager);
    return moodlets && moodlets->HasElement(moodlet);
}

namespace
{
CommodityServices s_defaultServices;
CommodityServices* s_services = &s_defaultServices;
} // namespace

CommodityServices& GetCommodityServices()
{
    return *s_services;
}

int CommodityServices::GetMotiveIconSprite(int icon)
{
    return IconGroup(kMotiveIconGroup).GetSpriteID(icon);
}

int CommodityServices::GetBalloonSprite(int balloonType)
{
    return IconGroup::GetBalloonSpriteID(static_cast<IconGroup::BalloonType>(balloonType));
}

void CommodityServices::ForgetTrait(Neighbor* owner, CommodityKind trait)
{
    GetTownRelationships().ForgetTrait(owner, static_cast<int>(trait));
}

// The services object is not owned here and must stay alive while installed.
void SetCommodityServices(CommodityServices* services)
{
    s_services = services ? services : &s_defaultServices;
}

} // namespace Simulation
