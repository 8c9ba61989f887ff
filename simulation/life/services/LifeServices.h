// The life subsystem's part of a game: its game hooks (the careers
// database, the skill table, the trait catalogue and the population
// manager) and its answers to the
// libraries below it (the trait block of older person records, the trait
// names of player texts, the skill data trees read).
#pragma once

#include "simulation/life/careers/CareerServices.h"
#include "simulation/life/rewards/RewardInstall.h"
#include "simulation/objects/services/ObjectShellServices.h"
#include "simulation/town/neighborhood/Globs.h"

namespace Simulation
{

class LifeGameHooks : public GameHooks
{
public:
    void* CreateManager(GameManager which) override;
    void DestroyManager(GameManager which, void* manager) override;
    void BuildTable(GameTable table) override;
    void ReleaseTable(GameTable table) override;
    void LoadTuning(GameTuning tuning) override;
    void StreamManager(GameManager which, void* manager, ReconBuffer* stream, int version) override;
};

class LifeNeighborServices : public RewardNeighborServices
{
public:
    void ReadLegacyTraits(Neighbor* record, ReconBuffer* stream, int version) override;
};

class LifeSimCareerServices : public Careers::CareerSimServices
{
public:
    // The person's skill manager's data; false for a refused kind or a
    // person without one.
    bool GetSkillData(SimObject* person, int skill, int query, short* out) override;
    // The town's population manager, ticked and saved with the simulator.
    bool HasSpawnerManager() override;
    void UpdateSpawnerManager() override;
    void StreamSpawnerManager(ReconBuffer* stream, int version) override;
    // The run's story-progression manager, made with the first game; each
    // later game (a new alarm manager) and each load schedules it again.
    void CreateStoryProgression() override;
    void OnSimulatorLoaded() override;
};

// The player texts' trait names.
class LifeShellServices : public ObjectShellServices
{
public:
    bool GetTraitName(unsigned int trait, BString2* out) override;
};

// The life subsystem's record services over the careers', the
// opportunities', the wishes' and the rewards' (installed after them), and the trait catalogue's texts from the game's
// language tables.
void InstallLifeServices();

} // namespace Simulation
