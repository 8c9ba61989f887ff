/*
 * Connects person records to their commodity, mood, moodlet and skill managers, and sets up and
 * tears down the tables those managers rely on. Once InstallPersonNeighborServices has registered
 * the service object, requests about commodities and traits are forwarded to the record's
 * CommodityManager. A record without one reads as holding nothing, and changes to it are ignored.
 */
#include "simulation/person/person/PersonManagers.h"

#include "simulation/person/influence/PassiveInfluenceMap.h"
#include "simulation/person/influence/PassiveInfluenceTuning.h"
#include "simulation/person/mood/MoodManager.h"
#include "simulation/person/mood/MoodletManager.h"
#include "simulation/person/motives/CommodityManager.h"
#include "simulation/person/motives/CommodityTuning.h"
#include "simulation/person/motives/EventManager.h"
#include "simulation/person/motives/SkillManager.h"

namespace Simulation
{

NeighborManager* PersonNeighborServices::CreateManager(NeighborManager::Kind kind, Neighbor* record)
{
    // Each case returns a new object that nothing here keeps, so the caller takes it over. Other
    // kinds fall through to the base class.
    switch (kind)
    {
    case NeighborManager::kCommodity:
        return new CommodityManager(record);
    case NeighborManager::kMood:
        return new Mood::MoodManager(record);
    case NeighborManager::kMoodlet:
        return new Moodlets::MoodletManager(record);
    case NeighborManager::kSkill:
        return new Skills::SkillManager(record);
    default:
        return NeighborServices::CreateManager(kind, record);
    }
}

bool PersonNeighborServices::HasCommodity(const Neighbor* record, int kind)
{
    const CommodityManager* manager = GetCommodityManager(record);
    return manager && manager->HasCommodity(static_cast<CommodityKind>(kind));
}

void PersonNeighborServices::AddCommodity(Neighbor* record, int kind)
{
    if (CommodityManager* manager = GetCommodityManager(record))
        manager->AddCommodity(static_cast<CommodityKind>(kind));
}

void PersonNeighborServices::RemoveAllTraits(Neighbor* record)
{
    if (CommodityManager* manager = GetCommodityManager(record))
        manager->RemoveAllTraits();
}

void PersonNeighborServices::GetTraits(const Neighbor* record, std::vector<int>& traits)
{
    // Cleared first, so a record without a manager gives an empty list and not the caller's old
    // contents.
    traits.clear();
    if (const CommodityManager* manager = GetCommodityManager(record))
    {
        std::vector<CommodityKind> held;
        manager->GetTraits(held);
        for (CommodityKind kind : held)
            traits.push_back(static_cast<int>(kind));
    }
}

void InstallPersonNeighborServices()
{
    // Built on the first call and kept until the program exits, so the installed pointer stays
    // valid and a repeated call installs the same object.
    static PersonNeighborServices services;
    SetNeighborServices(&services);
}

void InitPersonSingletons()
{
    Events::CreateEventManager();
    CommodityTuning::Initialize();
    PassiveInfluenceTuning::GetInstance().Initialize();
    // Worlds made from here on carry the passive influence grid.
    PassiveInfluenceMap::InstallFactory();
    Moodlets::MoodletManager::CreateMoodletTable();
    // Must run before skill managers are made, since a skill created without its row stays without
    // it.
    Skills::SkillManager::CreateSkillTable();
}

void ShutdownPersonSingletons()
{
    // Skills hold their rows by shared_ptr, so a record that outlives the table can still read its
    // own.
    Skills::SkillManager::DestroySkillTable();
    Moodlets::MoodletManager::DestroyMoodletTable();
    // Worlds made after this get no passive influence grid from the factory.
    SetPassiveInfluenceMapFactory(nullptr);
    Events::DestroyEventManager();
}

} // namespace Simulation
