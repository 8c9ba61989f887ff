/*
 * Creates, deletes, streams and tunes the life managers a game owns, and answers the lower
 * libraries about skills, traits and the spawner. Managers cross the hooks as void pointers, so
 * creation and deletion must agree on one concrete type per kind. The spawner made here is also
 * published through two setters, and the career services reach it through GetTownSpawner, doing
 * nothing while none is set.
 */
#include "simulation/life/services/LifeServices.h"

#include "simulation/life/careers/CareerDataManager.h"
#include "simulation/life/opportunities/PersonOpportunityManager.h"
#include "simulation/life/rewards/RewardManager.h"
#include "simulation/life/spawner/SpawnerManager.h"
#include "simulation/life/story/StoryProgressionManager.h"
#include "simulation/life/townlife/TownProgressionManager.h"
#include "simulation/life/traits/TraitServices.h"
#include "simulation/objects/object/cXObject.h"
#include "simulation/person/motives/SkillManager.h"
#include "simulation/person/services/MoodServices.h"
#include "simulation/person/services/PersonServices.h"
#include "simulation/town/record/Neighbor.h"
#include "simulation/town/traits/TraitManager.h"

namespace Simulation
{

void* LifeGameHooks::CreateManager(GameManager which)
{
    if (which == GameManager::kCareerData)
        return new Careers::CareerDataManager;
    if (which == GameManager::kReward)
        return new RewardManager;
    if (which == GameManager::kTownProgression)
        return new TownProgressionManager;
    // A kind not listed here gives null. The spawner comes last because it must also be published
    // before it is returned.
    if (which != GameManager::kSpawner)
        return nullptr;
    auto* spawner = new SpawnerManager;
    SetSpawnerManager(spawner);
    SetTownSpawner(spawner);
    return spawner;
}

void LifeGameHooks::DestroyManager(GameManager which, void* manager)
{
    // Deleting through a void pointer is undefined, so each kind is cast back to the type
    // CreateManager made.
    if (which == GameManager::kCareerData)
        delete static_cast<Careers::CareerDataManager*>(manager);
    if (which == GameManager::kReward)
        delete static_cast<RewardManager*>(manager);
    if (which == GameManager::kTownProgression)
        delete static_cast<TownProgressionManager*>(manager);
    if (which != GameManager::kSpawner)
        return;
    SetSpawnerManager(nullptr);
    // The town pointer is cleared only if it names this manager, so a spawner published since then
    // stays in place. Both pointers are dealt with before the delete, so that they do not name a
    // dying object.
    if (GetTownSpawner() == manager)
        SetTownSpawner(nullptr);
    delete static_cast<SpawnerManager*>(manager);
}

void LifeGameHooks::BuildTable(GameTable table)
{
    if (table == GameTable::kSkills)
        Skills::SkillManager::CreateSkillTable();
    // The opportunities' definitions live for a game.
    if (table == GameTable::kOpportunities)
        Opportunities::PersonOpportunityManager::InitData();
}

void LifeGameHooks::ReleaseTable(GameTable table)
{
    if (table == GameTable::kSkills)
        Skills::SkillManager::DestroySkillTable();
    if (table == GameTable::kOpportunities)
    {
        Opportunities::PersonOpportunityManager::DestroyData();
        Opportunities::PersonOpportunityManager::ResetDialogue();
    }
}

void LifeGameHooks::LoadTuning(GameTuning tuning)
{
    if (tuning == GameTuning::kTraits)
        TraitManager::InitData();
}

void LifeGameHooks::StreamManager(GameManager which, void* manager, ReconBuffer* stream, int version)
{
    // Without a manager the careers data is skipped, unlike the town counters below.
    if (which == GameManager::kCareerData && manager)
        static_cast<Careers::CareerDataManager*>(manager)->DoStream(stream, version);
    // Read outside a game, the counters are passed over all the same.
    if (which == GameManager::kTownProgression)
    {
        TownProgressionManager passed;
        (manager ? static_cast<TownProgressionManager*>(manager) : &passed)->DoStream(stream, version);
    }
}

void LifeNeighborServices::ReadLegacyTraits(Neighbor* record, ReconBuffer* stream, int version)
{
    ReadLegacyTraitBlock(record, stream, version);
}

bool LifeSimCareerServices::GetSkillData(SimObject* person, int skill, int query, short* out)
{
    // A null person, or one that is no cXObject, leads to a lookup with a null record instead of a
    // dereference.
    auto* object = dynamic_cast<cXObject*>(person);
    Skills::SkillManager* skills = Skills::GetSkillManager(object ? object->GetNeighbor() : nullptr);
    if (!skills)
    {
        // A caller that ignores the result still reads 0 rather than an unset value.
        if (out)
            *out = 0;
        return false;
    }
    return skills->GetSkillData(skill, static_cast<short>(query), out);
}

bool LifeSimCareerServices::HasSpawnerManager()
{
    return GetTownSpawner() != nullptr;
}

void LifeSimCareerServices::UpdateSpawnerManager()
{
    if (SpawnerManager* spawner = GetTownSpawner())
        spawner->UpdateSpawnerManager();
}

void LifeSimCareerServices::StreamSpawnerManager(ReconBuffer* stream, int version)
{
    if (SpawnerManager* spawner = GetTownSpawner())
        spawner->DoStream(stream, version);
}

void LifeSimCareerServices::CreateStoryProgression()
{
    StoryProgression::StoryProgressionManager::Instance()->EnsureScheduled();
}

// Get may answer null, and then nothing is scheduled.
void LifeSimCareerServices::OnSimulatorLoaded()
{
    // Alarms are not saved: the pending update is set again from the
    // loaded clock.
    if (StoryProgression::StoryProgressionManager* manager = StoryProgression::StoryProgressionManager::Get())
        manager->Schedule();
}

bool LifeShellServices::GetTraitName(unsigned int trait, BString2* out)
{
    // On false the caller's string is left as it was.
    const unsigned short* name = TraitManager::GetTraitName(trait);
    if (!name || !out)
        return false;
    *out = BString2(name);
    return true;
}

void InstallLifeServices()
{
    // The static outlives every game, so the installed pointer stays valid, and a second call
    // installs the same object.
    static LifeNeighborServices neighbors;
    SetNeighborServices(&neighbors);
    // The mood services are asked at each lookup, so a later replacement is picked up without
    // installing again.
    TraitManager::SetTextSource([](unsigned int key) { return GetMoodServices().GetString(key); });
}

} // namespace Simulation
