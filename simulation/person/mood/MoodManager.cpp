/*
 * Eases a set of mood axes toward their targets, sums them into one mood value and derives the
 * rest from it. Effects only shift the targets; UpdateMood moves the axis values through
 * UpdateMoodLerp and then works out lifetime happiness, the mood state, a forced commodity and the
 * marker's colour from the result. An event and an alarm run beside this and lead only to a
 * tutorial.
 */
#include "simulation/person/mood/MoodManager.h"
#include "simulation/base/common/KnownCast.h"

#include "simulation/person/motives/CommodityManager.h"
#include "simulation/person/services/MoodServices.h"
#include "simulation/town/record/Neighbor.h"

#include <cmath>

namespace Simulation
{
namespace Mood
{

MoodManager::MoodManager(Neighbor* owner)
    : NeighborManager(kMood, &kExactClass), mpOwner(owner), mLifetimeHappinessTime(GameTime::Now())
{
}

// A pending alarm has this object as its receiver, so it must go before the object does.
MoodManager::~MoodManager()
{
    if (mTutorialAlarmId != kInvalidAlarmId)
        if (AlarmManager* alarms = GetAlarmManager())
            alarms->RemoveAlarm(mTutorialAlarmId);
}

// Shifts only the target, so the mood follows over later updates. RemoveEffect needs the same axis
// and value to cancel it; both ignore an axis out of range, though the value is still returned
// here.
int MoodManager::AddEffect(MoodAxis axis, int value)
{
    if (axis >= 0 && axis < kMoodAxisCount)
        mAxisTargets[axis] += static_cast<float>(value);
    return value;
}

void MoodManager::RemoveEffect(MoodAxis axis, int value)
{
    if (axis >= 0 && axis < kMoodAxisCount)
        mAxisTargets[axis] -= static_cast<float>(value);
}

// Called at every update, it tries again until an event manager exists and then registers just
// once.
void MoodManager::SetupEvents()
{
    if (!mEventsPending)
        return;
    if (Events::EventManager* events = Events::GetEventManager())
    {
        events->AddEvent(this, Events::kEventBuildBuyClosed, 0);
        mEventsPending = false;
    }
}

int MoodManager::ProcessEvent(Events::EventID id, unsigned int, const Events::EventNotifyParams& params)
{
    if (id == Events::kEventBuildBuyClosed && params.object && mpOwner && params.object == mpOwner->GetPerson())
    {
        if (AlarmManager* alarms = GetAlarmManager())
        {
            mTutorialAlarmId = alarms->AddCodeAlarm(false, GameTime::Now() + 5 * GameTime::SecondsInAMinute,
                                                    AlarmManager::NullRepeatLength, this, 0);
        }
    }
    return 1;
}

void MoodManager::OnAlarmReceive(Alarm* alarm)
{
    if (!alarm || alarm->GetUserValue() != 0)
        return;
    // The alarm does not repeat, so its id is forgotten here and the destructor will not try to
    // remove it.
    if (alarm->GetId() == mTutorialAlarmId)
        mTutorialAlarmId = kInvalidAlarmId;
    GetMoodServices().ShowTutorial(kMoodTutorial, kMoodTutorialKey);
}

void MoodManager::UpdateMood(float elapsed, bool skipEasing)
{
    SetupEvents();
    // Who is selected is asked once an update: nothing the update calls
    // selects another tav or gives the record another person object.
    int selected = -1;
    if (!skipEasing && elapsed > 0.0f)
    {
        const int oldMood = mMoodValue;
        UpdateMoodLerp(elapsed);
        selected = IsOwnerSelected() ? 1 : 0;
        UpdateGlimmetColorTransition(selected != 0, FindGlimmetColorIndex(oldMood), FindGlimmetColorIndex(mMoodValue));
    }

    // Only a negative axis can become the lowest, and a tie keeps the smaller index. A result of 0
    // therefore also covers the case that no axis is negative.
    int lowest = 0;
    float minimum = 0.0f;
    for (int axis = 0; axis < kMoodAxisCount; ++axis)
        if (mAxisValues[axis] < minimum)
        {
            minimum = mAxisValues[axis];
            lowest = axis;
        }

    if (mMoodValue > kMoodSuperBarStart && mpOwner &&
        mLifetimeHappinessTime.GetDeltaSeconds() >= GameTime::SecondsInAMinute)
    {
        mLifetimeHappinessTime = GameTime::Now();
        const float gain =
            elapsed * (kBaseLifetimeHappinessIncrement +
                       static_cast<float>(mMoodValue - kMoodSuperBarStart) * kExtraLifetimeHappinessIncrement);
        mpOwner->SetLifetimeHappinessScore(mpOwner->GetLifetimeHappinessScore() + gain);
    }

    // Axes 1 to 4 have two states each: axis 3 gives 5 in a weak and 6 in a strong negative mood.
    // With another axis lowest, the negative branches leave the previous state in place.
    const bool ledByOwnAxis = lowest >= 1 && lowest <= 4;
    if (mMoodValue < kMoodStrongNegativeValue)
    {
        if (ledByOwnAxis)
            mMoodState = 2 * lowest;
    }
    else if (mMoodValue < kMoodWeakNegativeValue)
    {
        if (ledByOwnAxis)
            mMoodState = 2 * lowest - 1;
    }
    else if (mMoodValue < kMoodFairValue)
        mMoodState = 0;
    else if (mMoodValue < kMoodHappyValue)
        mMoodState = 9;
    else if (mMoodValue < kMoodVeryHappyValue)
        mMoodState = 10;
    else
        mMoodState = 11;

    const CommodityKind wanted = IsInNegativeMood() && lowest == kMoodAxis4 ? kMotiveMoods : kNoCommodity;
    CommodityManager* commodities = GetCommodityManager(mpOwner);
    if (wanted != mForcedMotive)
    {
        mForcedMotive = wanted;
        if (commodities)
            commodities->UpdateCommodity(wanted, -100.0f, false);
    }
    if (wanted != kMotiveMoods && commodities)
        commodities->UpdateCommodity(kMotiveMoods, 100.0f, false);

    if (selected < 0)
        selected = IsOwnerSelected() ? 1 : 0;
    UpdateGlimmetColor(selected != 0);
}

// Shares one budget among the axes by their remaining distance. With a budget of 2 and gaps of 6
// and -2, the distance is 8 and the steps are 1.5 and -0.5, so the axes arrive together. A budget
// that covers the whole distance sets them right on their targets.
void MoodManager::UpdateMoodLerp(float elapsed)
{
    if (!(elapsed > 0.0f))
        return;
    const float budget = kMoodBarLerpPerTavMinute * elapsed;
    float distance = 0.0f;
    for (int axis = 0; axis < kMoodAxisCount; ++axis)
        distance += std::fabs(mAxisTargets[axis] - mAxisValues[axis]);
    for (int axis = 0; axis < kMoodAxisCount; ++axis)
    {
        // Every axis is already on its target, and the division below would be by zero.
        if (!(distance > 0.0f))
            continue;
        if (distance <= budget)
            mAxisValues[axis] = mAxisTargets[axis];
        else
            mAxisValues[axis] += budget * (mAxisTargets[axis] - mAxisValues[axis]) / distance;
    }
    float sum = 0.0f;
    for (float value : mAxisValues)
        sum += value;
    // Clamped as a float first: a sum beyond the integers' range must not
    // wrap before the clamp.
    sum = std::fmax(static_cast<float>(kMoodMinValue), std::fmin(static_cast<float>(kMoodSuperBarEnd), sum));
    // The cast cuts toward zero, so 12.9 becomes 12 and -0.5 becomes 0.
    mMoodValue = static_cast<int>(sum);
}

// Each bound still belongs to its own range, and the bounds must rise for the first match to be
// right. A mood above the last gives kNumOfGlimmetMoodRange, so the colour table needs one entry
// more than there are bounds.
int MoodManager::FindGlimmetColorIndex(int mood)
{
    for (int i = 0; i < kNumOfGlimmetMoodRange; ++i)
        if (static_cast<float>(mood) <= kGlimmetMoodRanges[i])
            return i;
    return kNumOfGlimmetMoodRange;
}

bool MoodManager::IsOwnerSelected() const
{
    return mpOwner && mpOwner->GetPerson() && GetMoodServices().IsSelectedPerson(mpOwner);
}

void MoodManager::UpdateGlimmetColor(bool selected)
{
    if (selected)
        GetMoodServices().SetGlimmetParmsColor(kGlimmetColorRanges[FindGlimmetColorIndex(mMoodValue)]);
}

// The marker takes the colour of the new range, whether or not the range
// changed.
void MoodManager::UpdateGlimmetColorTransition(bool selected, int, int newIndex)
{
    if (selected && newIndex >= 0 && newIndex <= kNumOfGlimmetMoodRange)
        GetMoodServices().SetGlimmetColor(kGlimmetColorRanges[newIndex]);
}

MoodManager* GetMoodManager(const Neighbor* owner)
{
    return owner ? ManagerCast<MoodManager>(owner->GetMoodManager()) : nullptr;
}

} // namespace Mood
} // namespace Simulation
