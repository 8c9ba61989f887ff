// A tav's lifetime rewards: which of the sixteen it owns, bought with its
// lifetime happiness, and the motive decay the owned ones slow down.
#pragma once

#include "simulation/base/common/CommodityKind.h"
#include "simulation/objects/services/RecordManagers.h"
#include "simulation/town/services/NeighborServices.h"

#include <map>
#include <string>

class Neighbor;
class ReconBuffer;

namespace Simulation
{

namespace LifetimeReward
{
enum Names
{
    LR_STEEL_BLADDER = 0,
    LR_DIRT_DEFIANT,
    LR_HARDLY_HUNGRY,
    LR_HERMIT_WISDOM,
    LR_FUN_TIMES,
    LR_FAST_LEARNER,
    LR_NEVER_DULL,
    LR_LONG_DISTANCE_FRIEND,
    LR_ATTRACTIVE,
    LR_OBSERVANT,
    LR_BOOKSHOP_BARGAINER,
    LR_HAGGLER,
    LR_OPPORTUNISTIC,
    LR_COMPLIMENTARY_ENTERTAINMENT,
    LR_PROFESSIONAL_SLACKER,
    LR_OFFICE_HERO,
    kCount,
};
// The reward's name as the town language writes it; null outside 0 to 15.
const char* GetName(int reward);
// -1 for a name that is none of the sixteen.
int FromName(const std::string& name);
} // namespace LifetimeReward

class PersonLifetimeRewardManager final : public NeighborManager, public LifetimeRewardManager
{
public:
    static const char kExactClass;
    // The first save version that keeps the owned rewards.
    static constexpr int kVersionOwned = 174;

    explicit PersonLifetimeRewardManager(Neighbor* owner);
    ~PersonLifetimeRewardManager() override;

    bool HasLifetimeReward(unsigned short reward) const override;
    void AddLifetimeReward(unsigned short reward);
    bool IsRewardAgeSuitable(unsigned short reward) const;
    bool IsRewardAvailable(unsigned short reward) const;
    bool BuyLifetimeReward(unsigned short reward);

    // The row's values; 0 (null for the keys) outside the table.
    static int GetRewardCost(unsigned short reward);
    static unsigned int GetRewardIcon(unsigned short reward);
    static float GetRewardCustomValue(unsigned short reward);
    static const char* GetRewardNameKey(unsigned short reward);
    static const char* GetRewardDescriptionKey(unsigned short reward);

    void ChangeCommodityModifiers(unsigned short reward, bool on);
    void UpdateCommodityModifiers();
    // What a change of the motive is multiplied by: 1 for a gain.
    float GetCommodityModifier(CommodityKind kind, float change) const;

    int GetLowestRewardCost() const { return mLowestRewardCost; }
    unsigned int GetOwnedMask() const { return mOwned; }
    Neighbor* GetOwner() const { return mpOwner; }

    void DoStream(ReconBuffer* stream, int version) override;

private:
    void InitLowestRewardCost();

    Neighbor* mpOwner;
    unsigned int mOwned = 0;
    std::map<unsigned int, float> mModifiers;
    int mLowestRewardCost = 0;
};

// The record's lifetime rewards; null without them.
PersonLifetimeRewardManager* GetPersonLifetimeRewardManager(const Neighbor* record);

} // namespace Simulation
