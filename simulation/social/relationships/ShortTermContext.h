// The mood of a pair's current exchange: progress per social commodity (per
// person, or one for the pair where the commodity is shared), of which only
// the line last pushed survives an update; the strongest progress picks the
// context through the context table's ranges.
#pragma once

#include "simulation/social/relationships/RelationshipQuickData.h"

#include <map>
#include <memory>

class Neighbor;
class ReconBuffer;

namespace Simulation::Socializing
{

class CommodityDefQuickData;
class RelationshipManager;

class ShortTermContext
{
public:
    static constexpr float kfMinValue = ShortTermContextQuickData::kfMinValue;
    static constexpr float kfMaxValue = ShortTermContextQuickData::kfMaxValue;
    // Persons in GUID order, so that ties and the record do not follow
    // where the records happen to lie in memory.
    struct ByGuid
    {
        bool operator()(const Neighbor* a, const Neighbor* b) const;
    };
    using TavProgress = std::map<Neighbor*, float, ByGuid>;

    ShortTermContext(RelationshipManager* manager, Neighbor* tav1, Neighbor* tav2);
    // Empty, for loading.
    explicit ShortTermContext(RelationshipManager* manager);

    void Initialize();
    void SetSTC(Commodity::Names commodity, Neighbor* tav, float value);
    float GetSTC(Commodity::Names commodity, Neighbor* tav);
    float GetNewValue(Neighbor* tav, Commodity::Names commodity, float delta);
    STC::Names GetSTCForCommodity(Commodity::Names commodity, Neighbor* tav);

    void Update(Neighbor* actor, Neighbor* other, Commodity::Names commodity, float delta);
    void UpdateOnApologize(Neighbor* actor, Neighbor* other);
    void InternalUpdate(Neighbor* actor, Neighbor* other, Commodity::Names updated);
    void ConsiderDecayingSTCProgress(Commodity::Names commodity, Neighbor* tav, Commodity::Names updated,
                                     Neighbor* updatingTav);
    void UpdateCurrentSTC();
    void UndoCurrentSTC(STC::Names context, Neighbor* tav, float value);

    bool IsMaximumSTCForCommodity(STC::Names context, float value) const;
    float GetDeltaForDesiredSTC(Neighbor* tav, STC::Names context, Commodity::Names& commodity);
    unsigned int GetRangeOfSTC(STC::Names context) const;
    bool IsPositive() const;
    bool IsRomantic() const;

    STC::Names GetCurrent() const { return mCurrent; }
    Commodity::Names GetCurrentCommodity() const { return mCurrentCommodity; }
    float GetCurrentValue() const { return mCurrentValue; }
    Neighbor* GetCurrentTav() const { return mpCurrentTav; }

    // A per-person entry naming someone outside the pair is dropped on
    // loading, and a current person outside it becomes the first.
    void DoStream(ReconBuffer* buffer, int version);

private:
    const ShortTermContextQuickData* Table() const;
    const CommodityDefQuickData* Commodities() const;
    bool IsShared(int commodity) const;

    RelationshipManager* mpManager;
    STC::Names mCurrent = STC::kOK;
    Commodity::Names mCurrentCommodity = Commodity::kFriendly;
    float mCurrentValue = kfMinValue;
    Neighbor* mpTav1 = nullptr;
    Neighbor* mpTav2 = nullptr;
    Neighbor* mpCurrentTav = nullptr;
    std::map<int, std::shared_ptr<TavProgress>> mPerTavProgress;
    std::map<int, float> mSharedProgress;
};

} // namespace Simulation::Socializing
