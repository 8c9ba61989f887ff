/*
 * Converts between age flags, stage indexes and days, using one row of stage lengths per life-span
 * setting. Starting and ending ages are sums over the row that mSetting selects, so a stage ends
 * on the day the next one starts. Changing the setting rescales the live persons' ages before the
 * new value is kept, and loading a save takes the same path.
 */
#include "simulation/town/life/LifeSpan.h"

#include "simulation/base/save/ReconBuffer.h"
#include "simulation/town/record/Neighbor.h"
#include "simulation/town/services/NeighborServices.h"

#include <vector>

// The three settings share one table for now: the options screen offers them,
// and a tuning pass may set them apart.
int LifeSpan::s_ageSpan[kSettingCount][kStageCount] = {
    {2, 7, 7, 11, 11, 10},
    {2, 7, 7, 11, 11, 10},
    {2, 7, 7, 11, 11, 10},
};

namespace
{
LifeSpan* s_lifeSpan = nullptr;
} // namespace

LifeSpan& LifeSpan::GetSingleton()
{
    if (!s_lifeSpan)
        s_lifeSpan = new LifeSpan;
    return *s_lifeSpan;
}

void LifeSpan::DestroySingleton()
{
    delete s_lifeSpan;
    s_lifeSpan = nullptr;
}

int LifeSpan::StageOfAgeFlag(int ageFlag)
{
    switch (ageFlag)
    {
    case 0x1:
        return kBaby;
    case 0x2:
        return kChild;
    case 0x4:
        return kTeen;
    case 0x8:
        return kYoungAdult;
    case 0x10:
        return kAdult;
    case 0x20:
        return kElder;
    default:
        return -1;
    }
}

// Adds up the stages before this one: for a teen, stage 2, that is 2 + 7 = 9 days. Passing
// kStageCount gives 0, not the full span.
int LifeSpan::GetCumulativeAge(int stage) const
{
    if (stage < 0 || stage >= kStageCount)
        return 0;
    int days = 0;
    for (int i = 0; i < stage; ++i)
        days += s_ageSpan[mSetting][i];
    return days;
}

int LifeSpan::GetStartingAge(int ageFlag) const
{
    const int stage = StageOfAgeFlag(ageFlag);
    return stage < 0 ? 0 : GetCumulativeAge(stage);
}

int LifeSpan::GetEndingAge(int ageFlag) const
{
    const int stage = StageOfAgeFlag(ageFlag);
    // The elder has no following stage, so its end is the whole row's sum, 48 days with the
    // present table.
    if (stage < 0 || stage == kElder)
        return GetMaximumAge();
    return GetCumulativeAge(stage + 1);
}

int LifeSpan::GetMaximumAge() const
{
    int days = 0;
    for (int length : s_ageSpan[mSetting])
        days += length;
    return days;
}

short LifeSpan::GetCurrentAge(const Neighbor& record)
{
    return record.GetNeighborPersonData(Neighbor::kAgeInDays);
}

void LifeSpan::SetCurrentAge(Neighbor& record, short days)
{
    record.SetNeighborPersonData(Neighbor::kAgeInDays, days);
}

void LifeSpan::SetLifespan(int setting)
{
    if (setting < 0 || setting >= kSettingCount)
    {
        mSetting = kNormal;
        return;
    }
    if (setting == mSetting)
        return;
    // Must run before mSetting changes, because it takes the old stage lengths from mSetting.
    ChangeAgeOfAllPeople(static_cast<eLifeSpan>(setting));
    mSetting = static_cast<eLifeSpan>(setting);
}

void LifeSpan::ChangeAgeOfAllPeople(eLifeSpan setting)
{
    std::vector<Neighbor*> live;
    GetNeighborServices().GetLivePersonRecords(live);
    const eLifeSpan old = mSetting;
    for (Neighbor* record : live)
    {
        if (!record)
            continue;
        const int flag = record->GetAgeType();
        // The age lookups read mSetting, so it is switched to the old setting and then to the new
        // one for each record.
        mSetting = old;
        const int start = GetStartingAge(flag);
        const int end = GetEndingAge(flag);
        // The share of the stage already lived: a teen of 12 days in a stage from 9 to 16 gives
        // 3/7. A stage of no length gives 0 rather than a division by zero.
        const float fraction =
            end != start ? static_cast<float>(GetCurrentAge(*record) - start) / static_cast<float>(end - start) : 0.0f;
        mSetting = setting;
        const int newStart = GetStartingAge(flag);
        const int newEnd = GetEndingAge(flag);
        const float age = static_cast<float>(newStart) + static_cast<float>(newEnd - newStart) * fraction;
        SetCurrentAge(*record, static_cast<short>(static_cast<int>(age)));
    }
    mSetting = old;
}

void LifeSpan::DoStream(ReconBuffer* buffer, int version)
{
    if (version < kFirstStreamedVersion)
        return;
    // The buffer works on a local copy, so a failed read leaves mSetting untouched and a stored
    // value out of range ends up as the normal setting.
    int setting = mSetting;
    buffer->ReconInt(&setting);
    if (buffer->IsReading() && !buffer->Failed())
        SetLifespan(setting);
}
