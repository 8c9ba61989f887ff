/*
 * Keeps a tav's lifetime rewards as bits of one mask, sells them for lifetime happiness, and turns
 * the owned ones into multipliers on motive loss. A purchase runs from the age, ownership and
 * score tests to the deduction, then sets the bit and fills in the multiplier map. Costs, ages and
 * multipliers come from kLayoutLifetimeRewards, indexed by reward number, so names, mask bits and
 * table rows share one order. Only the mask is saved; the map is rebuilt from it on loading.
 */
#include "simulation/life/rewards/PersonLifetimeRewardManager.h"

#include "simulation/base/common/SimCoreStatics.h"
#include "simulation/base/save/ReconBuffer.h"
#include "simulation/person/motives/CommodityManager.h"
#include "simulation/town/record/Neighbor.h"

#include <algorithm>
#include <limits>

namespace Simulation
{

namespace
{

// Indexed by reward number, so the order must follow LifetimeReward::Names; GetName and FromName
// both rely on it.
constexpr const char* kNames[LifetimeReward::kCount] = {
    "LR_STEEL_BLADDER",
    "LR_DIRT_DEFIANT",
    "LR_HARDLY_HUNGRY",
    "LR_HERMIT_WISDOM",
    "LR_FUN_TIMES",
    "LR_FAST_LEARNER",
    "LR_NEVER_DULL",
    "LR_LONG_DISTANCE_FRIEND",
    "LR_ATTRACTIVE",
    "LR_OBSERVANT",
    "LR_BOOKSHOP_BARGAINER",
    "LR_HAGGLER",
    "LR_OPPORTUNISTIC",
    "LR_COMPLIMENTARY_ENTERTAINMENT",
    "LR_PROFESSIONAL_SLACKER",
    "LR_OFFICE_HERO",
};

// The motives the owned rewards slow the decay of.
struct Modifier
{
    unsigned short reward;
    CommodityKind motive;
};
// Each row pairs a reward with one motive. ChangeCommodityModifiers walks the whole table, so a
// reward could slow several motives through several rows; a reward without a row changes no
// motive.
constexpr Modifier modifiers[] = {
    {LifetimeReward::LR_STEEL_BLADDER, static_cast<CommodityKind>(0x01000000)},
    {LifetimeReward::LR_DIRT_DEFIANT, static_cast<CommodityKind>(0x01000003)},
    {LifetimeReward::LR_HARDLY_HUNGRY, static_cast<CommodityKind>(0x01000001)},
    {LifetimeReward::LR_HERMIT_WISDOM, static_cast<CommodityKind>(0x0100000B)},
    {LifetimeReward::LR_FUN_TIMES, static_cast<CommodityKind>(0x01000004)},
};

bool IsReward(unsigned short reward)
{
    return reward < LifetimeReward::kCount;
}

} // namespace

const char* LifetimeReward::GetName(int reward)
{
    return reward >= 0 && reward < kCount ? kNames[reward] : nullptr;
}

int LifetimeReward::FromName(const std::string& name)
{
    for (int i = 0; i < kCount; ++i)
        if (name == kNames[i])
            return i;
    return -1;
}

const char PersonLifetimeRewardManager::kExactClass = 0;

PersonLifetimeRewardManager::PersonLifetimeRewardManager(Neighbor* owner)
    : NeighborManager(kLifetimeReward, &kExactClass), mpOwner(owner)
{
    InitLowestRewardCost();
}

PersonLifetimeRewardManager::~PersonLifetimeRewardManager() = default;

void PersonLifetimeRewardManager::InitLowestRewardCost()
{
    // The starting value is the largest int, not the largest unsigned, so that the cast below
    // keeps its value.
    unsigned int lowest = std::numeric_limits<int>::max();
    for (const LifetimeRewardLayout& row : kLayoutLifetimeRewards)
        lowest = std::min(lowest, row.cost);
    mLowestRewardCost = static_cast<int>(lowest);
}

bool PersonLifetimeRewardManager::HasLifetimeReward(unsigned short reward) const
{
    // The range test comes first, because a shift by 32 or more would pass the mask's width, which
    // is undefined.
    return IsReward(reward) && (mOwned & (1u << reward)) != 0;
}

void PersonLifetimeRewardManager::AddLifetimeReward(unsigned short reward)
{
    if (!IsReward(reward))
        return;
    // Setting the bit again changes nothing, so a reward bought twice is still owned once.
    mOwned |= 1u << reward;
    ChangeCommodityModifiers(reward, true);
}

bool PersonLifetimeRewardManager::IsRewardAgeSuitable(unsigned short reward) const
{
    if (!IsReward(reward) || !mpOwner)
        return false;
    // On this scale 0 admits everybody, 1 teens and up, 2 young adults and up, 3 adults and up,
    // and anything higher elders only. With 2, a teen fails on 2 <= 1 and a young adult passes.
    const unsigned short youngest = kLayoutLifetimeRewards[reward].youngestAgeGroup;
    if (mpOwner->IsElder())
        return true;
    if (mpOwner->IsAdult())
        return youngest <= 3;
    if (mpOwner->IsYoungAdult())
        return youngest <= 2;
    if (mpOwner->IsTeen())
        return youngest <= 1;
    // A child, and anyone younger, takes only what every age may have.
    return youngest == 0;
}

bool PersonLifetimeRewardManager::IsRewardAvailable(unsigned short reward) const
{
    if (!IsReward(reward) || !IsRewardAgeSuitable(reward))
        return false;
    const LifetimeRewardLayout& row = kLayoutLifetimeRewards[reward];
    if (HasLifetimeReward(reward) && row.mayBeBoughtAgain == 0)
        return false;
    // The score must be above the cost: at a cost of 5000, a score of 5000 is refused. The owner
    // is known to exist here, since the age test fails without one.
    return mpOwner->GetLifetimeHappinessScore() > static_cast<float>(row.cost);
}

bool PersonLifetimeRewardManager::BuyLifetimeReward(unsigned short reward)
{
    // All the tests come before the deduction, so a refused purchase costs nothing.
    if (!IsRewardAvailable(reward))
        return false;
    mpOwner->SetLifetimeHappinessScore(mpOwner->GetLifetimeHappinessScore() -
                                       static_cast<float>(kLayoutLifetimeRewards[reward].cost));
    AddLifetimeReward(reward);
    return true;
}

int PersonLifetimeRewardManager::GetRewardCost(unsigned short reward)
{
    return IsReward(reward) ? static_cast<int>(kLayoutLifetimeRewards[reward].cost) : 0;
}

unsigned int PersonLifetimeRewardManager::GetRewardIcon(unsigned short reward)
{
    return IsReward(reward) ? kLayoutLifetimeRewards[reward].icon : 0;
}

float PersonLifetimeRewardManager::GetRewardCustomValue(unsigned short reward)
{
    return IsReward(reward) ? kLayoutLifetimeRewards[reward].customValue : 0.0f;
}

const char* PersonLifetimeRewardManager::GetRewardNameKey(unsigned short reward)
{
    return IsReward(reward) ? kLayoutLifetimeRewards[reward].nameKey : nullptr;
}

const char* PersonLifetimeRewardManager::GetRewardDescriptionKey(unsigned short reward)
{
    return IsReward(reward) ? kLayoutLifetimeRewards[reward].descriptionKey : nullptr;
}

void PersonLifetimeRewardManager::ChangeCommodityModifiers(unsigned short reward, bool on)
{
    for (const Modifier& row : modifiers)
    {
        if (row.reward != reward)
            continue;
        if (!on)
        {
            // Storing 1 has the same effect as having no entry, since GetCommodityModifier returns
            // 1 for a motive it does not find.
            mModifiers[row.motive] = 1.0f;
            continue;
        }
        mModifiers[row.motive] = GetRewardCustomValue(reward);
        // The multiplier is stored even when the record has no CommodityManager; only the refresh
        // of the motive is skipped then.
        if (CommodityManager* commodities = GetCommodityManager(mpOwner))
            commodities->UpdateCommodity(row.motive, commodities->GetCommodity(row.motive), true);
    }
}

void PersonLifetimeRewardManager::UpdateCommodityModifiers()
{
    for (const Modifier& row : modifiers)
        if (HasLifetimeReward(row.reward))
            ChangeCommodityModifiers(row.reward, true);
}

float PersonLifetimeRewardManager::GetCommodityModifier(CommodityKind kind, float change) const
{
    // Gains are left unscaled. For a loss of 10, a stored multiplier of 0.5 would make it 5.
    if (change >= 0.0f)
        return 1.0f;
    auto found = mModifiers.find(kind);
    return found == mModifiers.end() ? 1.0f : found->second;
}

void PersonLifetimeRewardManager::DoStream(ReconBuffer* stream, int version)
{
    // An older save holds no mask to read, so mOwned keeps the value it had.
    if (version >= kVersionOwned)
    {
        int owned = static_cast<int>(mOwned);
        stream->ReconInt(&owned);
        mOwned = static_cast<unsigned int>(owned);
    }
    if (!stream->IsReading())
        return;
    // Only the multipliers come back: re-applying a motive from full, as a
    // purchase does, would raise the motives the save holds at every load.
    mModifiers.clear();
    for (const Modifier& row : modifiers)
        if (HasLifetimeReward(row.reward))
            mModifiers[row.motive] = GetRewardCustomValue(row.reward);
}

PersonLifetimeRewardManager* GetPersonLifetimeRewardManager(const Neighbor* record)
{
    return record ? ManagerCast<PersonLifetimeRewardManager>(record->GetLifetimeRewardManager()) : nullptr;
}

} // namespace Simulation
