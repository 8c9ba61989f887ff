// A person's mood: the moodlets it holds push six mood axes, whose eased sum
// is the mood value; the value and the lowest axis give the mood state. The
// manager also feeds lifetime happiness above the normal bar, holds the
// Moods motive by the bad mood of axis 4, colours the selection marker and
// shows the mood tutorial a little after build/buy mode closes. Nothing of
// it is saved: the moodlet manager re-applies its moodlets after a load.
#pragma once

#include "simulation/base/common/CommodityKind.h"
#include "simulation/base/tree/AlarmManager.h"
#include "simulation/base/tree/GameTime.h"
#include "simulation/person/motives/EventManager.h"
#include "simulation/town/services/NeighborServices.h"

class Neighbor;

namespace Simulation
{
namespace Mood
{

enum MoodAxis : int
{
    kMoodAxis0 = 0,
    kMoodAxis1,
    kMoodAxis2,
    kMoodAxis3,
    kMoodAxis4,
    kMoodAxis5,
    kMoodAxisCount,
};

class MoodManager final : public NeighborManager, public Events::EventListener, public AlarmListener
{
public:
    static constexpr char kExactClass = 0;
    static constexpr int kMoodMinValue = -100;
    static constexpr int kMoodStrongNegativeValue = -50;
    static constexpr int kMoodWeakNegativeValue = -10;
    static constexpr int kMoodFairValue = 10;
    static constexpr int kMoodHappyValue = 40;
    static constexpr int kMoodVeryHappyValue = 75;
    static constexpr int kMoodSuperBarStart = 100;
    static constexpr int kMoodSuperBarEnd = 200;
    static constexpr float kMoodBarLerpPerTavMinute = 10.0f;
    static constexpr float kBaseLifetimeHappinessIncrement = 0.0f;
    static constexpr float kExtraLifetimeHappinessIncrement = 0.02f;
    static constexpr CommodityKind kMotiveMoods = static_cast<CommodityKind>(0x0100000E);
    static constexpr int kNumOfGlimmetMoodRange = 2;
    static constexpr float kGlimmetMoodRanges[kNumOfGlimmetMoodRange] = {-37.0f, 23.0f};
    static constexpr int kNumOfIndexPerGlimmetColor = 3;
    static constexpr float kGlimmetColorRanges[kNumOfGlimmetMoodRange + 1][kNumOfIndexPerGlimmetColor] = {
        {1.0f, 0.0f, 0.0f}, {1.0f, 0.4f, 0.3f}, {0.0f, 1.0f, 0.0f}};
    // The mood tutorial, shown once per save.
    static constexpr int kMoodTutorial = 24;
    static constexpr const char* kMoodTutorialKey = "tutorial.mood";

    explicit MoodManager(Neighbor* owner);
    ~MoodManager() override;

    // Answers the value added, which the moodlet keeps as its applied value.
    int AddEffect(MoodAxis axis, int value);
    void RemoveEffect(MoodAxis axis, int value);
    void UpdateMood(float elapsed, bool skipEasing);
    bool IsInNegativeMood() const { return mMoodValue <= kMoodWeakNegativeValue; }
    void SetupEvents();

    int ProcessEvent(Events::EventID id, unsigned int subId, const Events::EventNotifyParams& params) override;
    void OnAlarmReceive(Alarm* alarm) override;

    // The selected tav's marker colours; `selected` is whether the owner is
    // the selected tav, asked once an update by the caller.
    void UpdateGlimmetColor(bool selected);
    static int FindGlimmetColorIndex(int mood);
    void UpdateGlimmetColorTransition(bool selected, int oldIndex, int newIndex);

    int GetMoodValue() const { return mMoodValue; }
    // A reward that sets the mood outright; the bar eases from there.
    void SetMoodValue(int value) { mMoodValue = value; }
    int GetMoodState() const { return mMoodState; }
    float GetAxisTarget(MoodAxis axis) const { return mAxisTargets[axis]; }
    float GetAxisValue(MoodAxis axis) const { return mAxisValues[axis]; }
    CommodityKind GetForcedMotive() const { return mForcedMotive; }
    unsigned int GetTutorialAlarmId() const { return mTutorialAlarmId; }
    bool AreEventsPending() const { return mEventsPending; }
    Neighbor* GetOwner() const { return mpOwner; }

private:
    void UpdateMoodLerp(float elapsed);
    bool IsOwnerSelected() const;

    Neighbor* mpOwner;
    int mMoodValue = 0;
    int mMoodState = 0;
    float mAxisTargets[kMoodAxisCount] = {};
    float mAxisValues[kMoodAxisCount] = {};
    CommodityKind mForcedMotive = kNoCommodity;
    bool mEventsPending = true;
    // kInvalidAlarmId when none: 0 is a real alarm's id.
    unsigned int mTutorialAlarmId = kInvalidAlarmId;
    GameTime mLifetimeHappinessTime;
};

// The record's mood manager; null when it has none.
MoodManager* GetMoodManager(const Neighbor* owner);

} // namespace Mood
} // namespace Simulation
