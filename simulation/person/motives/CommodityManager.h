// A person's motives, traits and skills: a map from commodity kind to value
// (-100 to 100) owned by the person record. It decays the motives as game
// time passes, refills those of people the player cannot select along a
// daily curve, ties traits to the learning speed of skills, chooses the
// motive whose thought balloon the person shows, gains a skill's commodity
// when the skill first rises, and saves its values.
#pragma once

#include "simulation/base/common/CommodityKind.h"
#include "simulation/base/tree/GameTime.h"
#include "simulation/person/motives/EventManager.h"
#include "simulation/town/services/NeighborServices.h"

#include <array>
#include <map>
#include <vector>

class Neighbor;
class ReconBuffer;

namespace Simulation
{

struct CommodityTuningEntry;

class Commodity
{
public:
    static constexpr float kMinValue = -100.0f;
    static constexpr float kMaxValue = 100.0f;
    // Hours of a full fall without a tuning entry.
    static constexpr float kDefaultDecayHours = 48.0f;

    Commodity(CommodityKind kind, int tavType);

    float GetValue() const { return mValue; }
    // Writes through it skip the clamp, as the tree operands expect.
    float* GetValueRef() { return &mValue; }
    CommodityKind GetKind() const { return mKind; }
    const CommodityTuningEntry* GetTuningEntry() const { return mpTuningEntry; }
    float GetHourOffset() const { return mHourOffset; }

    // Clamped to -100..100; not-a-number stores -100.
    void SetValue(float value);
    // Moves towards `target` (from 100 with `fromFull`) through the owner's
    // reward modifier and floors; answers the new value.
    float UpdateValue(float target, bool fromFull, const Neighbor* owner);
    // Decay over game hours.
    void Update(float hours, const Neighbor* owner);
    bool ShouldDecay(const Neighbor* owner) const;
    void AutoSatisfy(Neighbor* owner);
    bool ShouldAutoSatisfy(const Neighbor* owner) const;

private:
    float mValue = kMaxValue;
    CommodityKind mKind;
    const CommodityTuningEntry* mpTuningEntry;
    float mHourOffset;
};

// How fast Energy falls by the hours since bed time (0 to 7 and later).
extern const float gkFastEnergyDecayModifier[8];

class CommodityManager final : public NeighborManager, public Events::EventListener
{
public:
    static constexpr char kExactClass = 0;
    struct MoodletMotivePair
    {
        int moodlet;
        CommodityKind motive;
        int icon;
        unsigned int slotFlags;
        int balloonType;
        bool urgent;
    };

    static constexpr int kPairCount = 6;
    // The first version whose records hold commodities.
    static constexpr int kFirstStreamVersion = 142;
    // Moodlet that stops Hunger from decaying.
    static constexpr int kMoodletStuffed = 175;
    // The skill event's id.
    static constexpr Events::EventID kSkillEvent = Events::kEventSkillLevel;
    // Refused draws the trait top-up of a load allows before it gives up.
    static constexpr int kMaxTraitDraws = 256;
    // Ticks a thought balloon stays.
    static constexpr int kBalloonTicks = 100;

    explicit CommodityManager(Neighbor* owner);
    ~CommodityManager() override;

    void InitialSetup();
    bool IsRegistered() const { return mRegistered; }

    bool AddCommodity(CommodityKind kind);
    bool RemoveCommodity(CommodityKind kind);
    bool HasCommodity(CommodityKind kind) const { return FindCommodity(kind) != nullptr; }
    // Kind 0 is the separate value; a kind not held reads 0.
    float GetCommodity(CommodityKind kind) const
    {
        if (kind == kNoCommodity)
            return mSeparateValue;
        const Commodity* commodity = FindCommodity(kind);
        return commodity ? commodity->GetValue() : 0.0f;
    }
    float operator[](CommodityKind kind) const;
    float* GetCommodityRef(CommodityKind kind);
    void SetCommodity(CommodityKind kind, float value);
    void UpdateCommodity(CommodityKind kind, float value, bool fromFull);
    float GetAmountMissingForMax(CommodityKind kind) const { return 100.0f - GetCommodity(kind); }
    const Commodity* FindCommodity(CommodityKind kind) const
    {
        const int slot = SlotOf(kind);
        return slot >= 0 ? mSlots[static_cast<std::size_t>(slot)] : FindUnslotted(kind);
    }

    int GetCount() const { return static_cast<int>(mCommodities.size()); }
    int GetTraitCount() const;
    void GetTraits(std::vector<CommodityKind>& traits) const;
    void RemoveAllTraits();
    // A held trait drawn at random; 0 when none is held.
    CommodityKind GetRandomTrait() const;
    bool IsConflictingTrait(CommodityKind kind) const;
    void RandomizeExistingTraits(unsigned int n);
    // Draws traits the owner's age can have until it has as many as its age
    // allows, as a load does; a record made in play takes them at once, so
    // that its save loads back unchanged.
    void AddMissingTraits();

    void UpdateCommodities(int now);
    void AutoSatisfyCommodities();
    void SetNextAutoSatisfyUpdate();
    GameTime GetNextAutoSatisfyTime() const { return mNextAutoSatisfy; }
    int GetLastUpdate() const { return mLastUpdate; }

    // One routine reads, writes and counts the record.
    void DoStream(ReconBuffer* stream, int version) override;

    int ProcessEvent(Events::EventID id, unsigned int subId, const Events::EventNotifyParams& params) override;

    // Critical and desperate motives.
    const MoodletMotivePair* GetAMotiveInCriticalCondition(const MoodletMotivePair* pairs, int count) const;
    const MoodletMotivePair* GetSpecificMotiveInCriticalCondition(const MoodletMotivePair* pairs, int count,
                                                                  CommodityKind kind, bool moodletRequired) const;
    bool IsMotiveInDesperateCondition(CommodityKind kind) const;
    bool IsMotiveInCriticalCondition(CommodityKind kind) const;
    void ShowMotiveThoughtBalloon(CommodityKind kind, bool desperate, bool setCurrent);
    void ShowMotiveThoughtBalloon(const MoodletMotivePair* pair, bool setCurrent);
    void ShowCurrentCriticalMotiveThoughtBalloon();
    const MoodletMotivePair* GetCurrentCriticalPair() const { return mpCurrentCriticalPair; }

    Neighbor* GetOwner() const { return mpOwner; }
    const std::map<CommodityKind, Commodity>& GetCommodities() const { return mCommodities; }

private:
    // Every valid kind has a slot pointing into the map (its nodes never
    // move), so the lookups made many times a tick are an index; the map
    // keeps the order the record is saved and walked in, and any other kind
    // a tree adds.
    static int SlotOf(CommodityKind kind)
    {
        const int n = static_cast<int>(kind & 0x00FFFFFFu);
        switch (kind >> 24)
        {
        case kFirstMotive >> 24:
            return n < kMotiveCount ? n : -1;
        case kFirstTrait >> 24:
            return n < kTraitCount ? kMotiveCount + n : -1;
        case kFirstSkill >> 24:
            return n < kSkillCount ? kMotiveCount + kTraitCount + n : -1;
        default:
            return -1;
        }
    }
    Commodity* FindHeld(CommodityKind kind) { return const_cast<Commodity*>(FindCommodity(kind)); }
    const Commodity* FindUnslotted(CommodityKind kind) const;
    void SetSlot(CommodityKind kind, Commodity* commodity);

    GameTime mNextAutoSatisfy;
    Neighbor* mpOwner;
    std::map<CommodityKind, Commodity> mCommodities;
    std::array<Commodity*, kFlatIndexCount> mSlots{};
    int mLastUpdate = 0;
    bool mRegistered = false;
    float mSeparateValue = 100.0f;
    const MoodletMotivePair* mpCurrentCriticalPair = nullptr;
};

extern const CommodityManager::MoodletMotivePair gkDesperateMoodletMotivePairs[CommodityManager::kPairCount];
extern const CommodityManager::MoodletMotivePair gkCriticalMoodletMotivePairs[CommodityManager::kPairCount];

// The record's commodity manager; null when it has none.
CommodityManager* GetCommodityManager(const Neighbor* owner);

} // namespace Simulation
