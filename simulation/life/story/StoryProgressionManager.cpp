/*
 * Runs a loop driven by one alarm: a fired alarm leads to one update, and the result of that
 * update decides when the next alarm is set. An update lets old attenuation fade, measures the
 * town, scores the candidate actions and executes at most one. The attenuation slots link one
 * update to the next, since executing an action lowers the factor its delay group is scored with
 * later. Mode and delay multiplier set the pace of both alarms and fading. Executed actions end in
 * a bounded log that readers drain through a count of entries not yet taken.
 */
#include "simulation/life/story/StoryProgressionManager.h"
#include "simulation/objects/catalog/ObjSelector.h"

#include "foundation/text/Printf.h"
#include "simulation/base/tree/GameTime.h"
#include "simulation/base/tree/RandomUtil.h"
#include "simulation/base/tree/cSimulator.h"
#include "simulation/life/story/HouseholdActions.h"
#include "simulation/life/story/JobActions.h"
#include "simulation/life/story/TavActions.h"
#include "simulation/life/traits/TraitServices.h"
#include "simulation/town/neighborhood/Globs.h"
#include "simulation/town/services/HouseholdServices.h"

#include <algorithm>

namespace Simulation
{
namespace StoryProgression
{

StoryProgressionManager* StoryProgressionManager::sStoryProgressionManager = nullptr;

namespace
{

bool IsAuthorMode()
{
    return GetHouseholdServices().IsAuthorMode();
}

} // namespace

// Falls back on a default-constructed tuning table only when no manager exists yet; a manager made
// earlier through CreateForTuning is returned with its own table.
StoryProgressionManager* StoryProgressionManager::Instance()
{
    if (!sStoryProgressionManager)
        CreateForTuning(std::make_unique<DemographicTuningTable>());
    return sStoryProgressionManager;
}

// When a manager already exists, the table passed in is destroyed on return and the existing
// manager keeps the tuning it has.
StoryProgressionManager* StoryProgressionManager::CreateForTuning(std::unique_ptr<DemographicTuningTable> tuning)
{
    if (!sStoryProgressionManager)
    {
        // Published before the mode is set: the first schedule and every
        // action made by name reach the manager through the pointer.
        auto* manager = new StoryProgressionManager(std::move(tuning));
        sStoryProgressionManager = manager;
        // A new manager starts in kModeOff with a multiplier of 0, so this call passes the
        // equality test in SetMode, starts the decay at normal speed and sets the first alarm.
        manager->SetMode(kModeInfrequent);
    }
    return sStoryProgressionManager;
}

// Clearing the pointer after the delete lets a later Instance call build a fresh manager.
void StoryProgressionManager::Destroy()
{
    delete sStoryProgressionManager;
    sStoryProgressionManager = nullptr;
}

StoryProgressionManager::StoryProgressionManager(std::unique_ptr<DemographicTuningTable> tuning)
    : mpTuning(tuning ? std::move(tuning) : std::make_unique<DemographicTuningTable>(nullptr))
{
    // The measurements get a bare pointer to the table. mpTuning is declared before
    // mpDemographics, so the table is built first and destroyed last.
    mpDemographics = std::make_unique<Demographics>(mpTuning.get());
    RegisterFactories();
    const auto& delays = mpTuning->GetDelayTunings();
    if (!delays.empty())
    {
        // The group number is used directly as index, so the vector reaches up to the largest key:
        // groups 0, 2 and 5 give six slots, all starting at 0, which means not held back.
        const int largest = std::max(0, delays.rbegin()->first);
        mAttenuation.assign(static_cast<std::size_t>(largest) + 1, 0.0f);
    }
    mLastDecayTime = NowInHours();
}

// The alarm was registered with this object as its listener, so it must go before the object does.
// The alarm manager may already be gone, in which case there is nothing to remove.
StoryProgressionManager::~StoryProgressionManager()
{
    if (mAlarmId != kInvalidAlarmId)
        if (AlarmManager* alarms = GetAlarmManager())
            alarms->RemoveAlarm(mAlarmId);
}

float StoryProgressionManager::NowInHours()
{
    return static_cast<float>(GameTime::Now().GetSeconds()) / static_cast<float>(GameTime::SecondsInAnHour);
}

void StoryProgressionManager::RegisterFactories()
{
    // Keeps a second call from making and registering the whole set again.
    if (!mFactories.empty())
        return;
    RegisterFactory(new CreateHousehold::Factory);
    RegisterFactory(new CreateAndMoveIn::Factory);
    RegisterFactory(new EmigrateHousehold::Factory);
    RegisterFactory(new AddTav::Factory);
    RegisterFactory(new KillTav::Factory);
    RegisterFactory(new MergeHouseholds::Factory);
    RegisterFactory(new SplitHousehold::Factory);
    RegisterFactory(new MoveInHousehold::Factory);
    RegisterFactory(new MoveOutHousehold::Factory);
    RegisterFactory(new GetJob::Factory);
    RegisterFactory(new LeaveJob::Factory);
    RegisterFactory(new PromoteDemote::Factory);
    RegisterFactory(new ChangeRelationship::Factory);
}

// Takes ownership of the factory, while the map holds bare pointers under copies of the key
// strings. If two factories give the same key the later one wins, and the earlier one stays owned,
// so its other keys remain valid.
void StoryProgressionManager::RegisterFactory(StoryActionFactory* factory)
{
    if (!factory)
        return;
    mOwnedFactories.emplace_back(factory);
    std::vector<const char*> keys;
    factory->GetActionKeys(keys);
    for (const char* key : keys)
        if (key)
            mFactories[key] = factory;
}

StoryAction* StoryProgressionManager::CreateAction(const std::string& name)
{
    const ActionTuning* tuning = mpTuning->GetActionTuning(name);
    const auto found = mFactories.find(name);
    if (!tuning || found == mFactories.end())
        return nullptr;
    return found->second->CreateAction(name.c_str(), tuning);
}

StoryAction* StoryProgressionManager::CreateAction(const char* name)
{
    // A std::string must not be built from a null pointer, so null is answered here.
    return name ? CreateAction(std::string(name)) : nullptr;
}

const DemographicTuning* StoryProgressionManager::GetTuning(const char* key) const
{
    return key ? mpTuning->GetTuning(key) : nullptr;
}

bool StoryProgressionManager::AllowMoreStoryProgressionMoveIns() const
{
    return mpDemographics->AllowMoreStoryProgressionMoveIns();
}

// ---------------------------------------------------------------------------
// Scheduling

void StoryProgressionManager::SetMode(Mode mode)
{
    // Setting the current mode again leaves the pending alarm and its time alone.
    if (mode == mMode)
        return;
    switch (mode)
    {
    case kModeOff:
        SetDelayMultiplier(0.0f);
        break;
    case kModeInfrequent:
        SetDelayMultiplier(1.0f);
        break;
    case kModeFrequent:
        // Fading runs sixty times as fast: one game hour then counts as 60 / 24 = 2.5 days in
        // DecayAttenuation.
        SetDelayMultiplier(60.0f);
        break;
    }
    mMode = mode;
    Schedule();
}

void StoryProgressionManager::SetDelayMultiplier(float multiplier)
{
    if (multiplier == mDelayMultiplier)
        return;
    // The time since the last decay ran at the old speed and is dropped.
    mLastDecayTime = NowInHours();
    mDelayMultiplier = multiplier;
}

void StoryProgressionManager::Schedule()
{
    if (mMode == kModeInfrequent)
        ScheduleInfrequent();
    else if (mMode == kModeFrequent)
        ScheduleFrequent();
}

void StoryProgressionManager::ScheduleInfrequent()
{
    // The hour rounded half up: the alarm keeps the minutes past the hour
    // and falls between 00:30 and 01:29 of the coming night.
    const int h = static_cast<int>(GameTime::Now().GetCurrentTimeInHours() + 0.5f);
    // At 14:20 h is 14 and the delay 11 hours, giving 01:20; at 14:40 h is 15 and the delay 10,
    // giving 00:40. At 00:20 h is 0, so the alarm still falls in the same night, at 01:20.
    const int delay = h < 1 ? 1 - h : GameTime::HoursInADay - h + 1;
    // Marks the coming alarm as the night's first, the one that shuffles traits.
    mShufflePending = true;
    ScheduleNextUpdate(static_cast<unsigned int>(delay));
}

void StoryProgressionManager::ScheduleFrequent()
{
    ScheduleNextUpdate(1);
}

// Replaces any pending alarm, so repeated scheduling leaves one alarm at most. In author mode it
// returns before touching the alarm.
void StoryProgressionManager::ScheduleNextUpdate(unsigned int hours)
{
    if (IsAuthorMode())
        return;
    AlarmManager* alarms = GetAlarmManager();
    if (mAlarmId != kInvalidAlarmId)
    {
        if (alarms)
            alarms->RemoveAlarm(mAlarmId);
        mAlarmId = kInvalidAlarmId;
    }
    if (!alarms)
        return;
    const GameTime fire = GameTime::Now() + static_cast<int>(hours * GameTime::SecondsInAnHour);
    mAlarmId = alarms->AddCodeAlarm(false, fire, GameTime(), this, 0);
}

// An alarm that is still held keeps its time, so calling this repeatedly does not push the update
// further away.
void StoryProgressionManager::EnsureScheduled()
{
    AlarmManager* alarms = GetAlarmManager();
    if (mAlarmId != kInvalidAlarmId && alarms && alarms->FindAlarm(mAlarmId))
        return;
    // The alarm went with the alarm manager of an earlier game; ids are
    // never reused within a run, so the stale one names nothing.
    mAlarmId = kInvalidAlarmId;
    Schedule();
}

// The id is cleared before anything is scheduled; otherwise ScheduleNextUpdate would try to remove
// the very alarm that is being delivered.
void StoryProgressionManager::OnAlarmReceive(Alarm* alarm)
{
    if (IsAuthorMode())
        return;
    // The alarm that fires is deleted by its manager once this returns.
    if (alarm && alarm->GetId() == mAlarmId)
        mAlarmId = kInvalidAlarmId;
    if (mShufflePending)
    {
        // Cleared at once, so the hourly follow-ups of the same night do not shuffle again. The
        // shuffle comes before TryOneAction takes its measurements.
        mShufflePending = false;
        ShuffleTraitsForFlipFlopper();
    }
    // After a good update the next comes in an hour even in the infrequent mode; otherwise the
    // mode's own interval applies.
    if (TryOneAction())
        ScheduleFrequent();
    else
        Schedule();
}

// ---------------------------------------------------------------------------
// One update

void StoryProgressionManager::DecayAttenuation()
{
    const float now = NowInHours();
    const float elapsedDays = mDelayMultiplier * (now - mLastDecayTime) / static_cast<float>(GameTime::HoursInADay);
    // Moved on even when nothing fades below. If the game clock went back, as a new game can make
    // it do, the negative span is skipped and the next one counts from the new time.
    mLastDecayTime = now;
    if (!(elapsedDays > 0.0f))
        return;
    for (std::size_t g = 0; g < mAttenuation.size(); ++g)
    {
        const float a = mAttenuation[g];
        const DemographicTuningTable::DelayTuning* delay = mpTuning->GetDelayTuning(static_cast<int>(g));
        if (!(a > 0.0f) || !delay)
            continue;
        // Six hours at multiplier 1 are 0.25 days; with a maximumDelay of 4 that takes 0.0625 off.
        // A maximumDelay of 0 takes off a full 1.0 instead of dividing by zero.
        const float decrement = delay->maximumDelay != 0.0f ? elapsedDays / delay->maximumDelay : 1.0f;
        mAttenuation[g] = std::max(a - decrement, 0.0f);
    }
}

bool StoryProgressionManager::TryOneAction()
{
    // Fading comes first, so the scores below use the attenuation as it stands now.
    DecayAttenuation();
    Demographics& demographics = *mpDemographics;
    demographics.Collect();
    demographics.ResetCloneCount();
    mLastBestScore = 0.0f;
    mLastCloneCount = 0;

    std::vector<StoryAction*> actions;
    demographics.GenerateActions(actions);
    if (actions.empty())
        return false;

    // Gives -1 for an action without tuning or with a group outside the vector; such an action is
    // scored at the full factor of 1 and leaves no attenuation behind.
    const auto groupOf = [this](StoryAction* action) -> int {
        const ActionTuning* tuning = action->GetTuning();
        const int g = tuning ? tuning->GetDelayGroup() : -1;
        return g >= 0 && static_cast<std::size_t>(g) < mAttenuation.size() ? g : -1;
    };

    // Kept parallel to the actions: invalid or non-positive ones stay at 0, so the drawn index
    // names the same entry in both vectors.
    std::vector<float> scores(actions.size(), 0.0f);
    float best = 0.0f;
    for (std::size_t i = 0; i < actions.size(); ++i)
    {
        StoryAction* action = actions[i];
        if (!action->IsValid())
            continue;
        const int g = groupOf(action);
        const float factor = g >= 0 ? 1.0f - mAttenuation[static_cast<std::size_t>(g)] : 1.0f;
        const float s = demographics.ScoreAction(action, factor);
        if (s > 0.0f)
        {
            scores[i] = s;
            best = std::max(best, s);
        }
    }

    const std::size_t k = static_cast<std::size_t>(RandomUtil::GetWeightedIndex(scores));
    // Also covers a draw with no usable result: when every score is 0, nothing is executed.
    if (k < actions.size() && scores[k] > 0.0f && actions[k]->IsValid())
    {
        StoryAction* chosen = actions[k];
        // The log names the subjects as they were before the change.
        Log(chosen, scores[k], demographics.GetTotalError());
        chosen->Execute();
        const int g = groupOf(chosen);
        if (g >= 0)
        {
            // The slot is set, not added to. With a maximumDelay of 4 it becomes 0.25, so an
            // update right afterwards would score this group with a factor of 0.75.
            const DemographicTuningTable::DelayTuning* delay = mpTuning->GetDelayTuning(g);
            if (delay && delay->maximumDelay > 0.0f)
                mAttenuation[static_cast<std::size_t>(g)] = 1.0f / delay->maximumDelay;
        }
    }
    // The candidates belong to this method, the chosen one included. The log holds GUIDs and text,
    // not pointers to actions.
    for (StoryAction* action : actions)
        delete action;

    mLastBestScore = best;
    mLastCloneCount = demographics.GetCloneCount();
    // Uses the highest score, not the drawn one: 0.5 gives a chance of 0.4, and anything from 1 up
    // gives 0.8, so even a run of good updates can end.
    return best > 0.0f && RandomUtil::RandomChance01(0.8f * std::min(best, 1.0f));
}

// ---------------------------------------------------------------------------
// The log

void StoryProgressionManager::Log(StoryAction* action, float score, float totalErrorBefore)
{
    LogEntry entry;
    entry.gameSeconds = GameTime::Now().GetSeconds();
    const ActionTuning* tuning = action->GetTuning();
    entry.key = tuning ? tuning->GetName() : std::string();
    entry.score = score;
    entry.totalErrorBefore = totalErrorBefore;
    std::vector<Neighbor*> subjects;
    action->DescribeSubjects(subjects);
    std::string names;
    for (const Neighbor* tav : subjects)
    {
        if (!tav)
            continue;
        entry.subjects.push_back(tav->GetGUID());
        // A user-made tav goes by its first name, one of the catalogue's
        // kinds by the kind's.
        std::string name = tav->GetName();
        if (const ObjSelector* selector = tav->GetSelector(); selector && !selector->GetUserName().empty())
        {
            name.clear();
            for (char16_t unit : selector->GetUserName())
                name.push_back(unit < 0x80 ? static_cast<char>(unit) : '?');
        }
        char text[96];
        Snprintf(text, sizeof text, "%s%s (%08X)", names.empty() ? "" : ", ", name.c_str(),
                 static_cast<unsigned int>(tav->GetGUID()));
        names += text;
    }
    const GameTime now(entry.gameSeconds);
    short year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    now.GetTimeParts(year, month, day, hour, minute, second);
    // The parts count days from the morning the game began, so a night's
    // hours run past 24 on the day before; the log dates by the calendar.
    if (hour >= 24 && ++day > GameTime::SecondsInAMonth / GameTime::SecondsInADay)
    {
        // Past the month's last day the date wraps: month 5 becomes 6 and month 12 becomes 1. The
        // year is not printed, so it is not carried.
        day = 1;
        month = static_cast<short>(month % 12 + 1);
    }
    // The printed time comes from the clock, not from the hour part that may exceed 24: 5430
    // seconds print as 01:30.
    const int clock = now.GetCurrentTimeInSeconds();
    char text[384];
    Snprintf(text, sizeof text, "story: %02d-%02d %02d:%02d %s: %s; score %.3f, total error before %.3f", month, day,
             clock / 3600, clock / 60 % 60, entry.key.c_str(), names.empty() ? "nobody" : names.c_str(),
             static_cast<double>(score), static_cast<double>(totalErrorBefore));
    entry.text = text;
    Printf("%s\n", text);
    mLog.push_back(std::move(entry));
    ++mUntaken;
    while (mLog.size() > kKeptLogEntries)
        mLog.pop_front();
    // Entries dropped at the front may not have been taken yet. After 300 actions without a
    // TakeLog call, 256 remain and the count must shrink to match, or TakeLog would start before
    // the beginning.
    mUntaken = std::min(mUntaken, mLog.size());
}

// Copies the newest mUntaken entries and leaves them in the log: with ten kept and three untaken,
// it returns the last three.
std::vector<StoryProgressionManager::LogEntry> StoryProgressionManager::TakeLog()
{
    std::vector<LogEntry> taken(mLog.end() - static_cast<std::ptrdiff_t>(mUntaken), mLog.end());
    mUntaken = 0;
    return taken;
}

} // namespace StoryProgression
} // namespace Simulation
