/*
 * Drives the simulation for each frame. Simulate turns frame time into whole ticks, and each tick
 * runs the objects' trees, then moves the clock and the managers on. Most of the state lives in
 * the short array mGlobals, and pause, speed, clock and values write their results there or are
 * worked out from it. Input listeners are served once a frame, before the ticks, through one
 * filter on the player's controller. DoStream reads or writes the whole state as one record. Init
 * must set the state up before the first frame.
 */
#include "simulation/base/tree/cSimulator.h"

#include "engine/console/input/EController.h"
#include "engine/core/EEngine.h"
#include "engine/resource/EResourceTypes.h"
#include "foundation/memory/QZHeap.h"
#include "foundation/text/Printf.h"
#include "simulation/base/common/SimServices.h"
#include "simulation/base/save/ReconBuffer.h"
#include "simulation/base/tree/AlarmManager.h"
#include "simulation/base/tree/IsoHelpers.h"
#include "simulation/base/tree/TreeTav.h"

#include <algorithm>
#include <cstring>

cSimulator* Globs::pSimulator = nullptr;

namespace
{

// The date from which the game's span is over: month 2, day 23, 06:30.
constexpr int kEndOfSpanDays = 51;
// Days in a month count from 1: 51 / 28 is 1, plus 1 gives month 2, and the remainder 51 - 28 = 23
// is the day.
constexpr int kEndOfSpanMonth = kEndOfSpanDays / 28 + 1;
constexpr int kEndOfSpanDay = kEndOfSpanDays % 28;

constexpr std::uint32_t kListenerFilterPriority = 150;
constexpr int kLotDatasetCount = 3;
// Lot 7 gives housepre07, housepre07b and housepre07c. Loading and releasing both build their
// names from this table, so the two stay matched.
const char* const kLotDatasetFormats[kLotDatasetCount] = {"housepre%02d", "housepre%02db", "housepre%02dc"};

// Speed states the live-mode screen shows.
constexpr unsigned int kSpeedStateNormal = 0;
constexpr unsigned int kSpeedStateFast = 1;
constexpr unsigned int kSpeedStatePaused = 2;

// Record versions at which fields were added.
constexpr int kVersionSpareWord = 101;
constexpr int kVersionSpeedSaved = 64;
constexpr int kVersionPassiveInfluences = 92;
constexpr int kVersionRelationships = 160;
constexpr int kVersionConversations = 187;
constexpr int kVersionSpawner = 194;

// The game pointer is used without a test, so the services must be in place before a method that
// calls this runs.
SimGameServices& Game()
{
    return *GetSimServices().game;
}

} // namespace

bool cSimulatorNS::IsNotPerson(SimObject* object)
{
    return !object->IsPerson();
}

// The first simulator becomes the global one. A second does not replace it, and the destructor
// clears the pointer only when it names the object being destroyed.
cSimulator::cSimulator()
{
    if (!Globs::pSimulator)
        Globs::pSimulator = this;
}

cSimulator::~cSimulator()
{
    // A filter left on the player's controller would hide its buttons from
    // every screen below it for the rest of the run.
    StopListenerFilter();
    delete mpPassiveInfluences;
    if (Globs::pSimulator == this)
        Globs::pSimulator = nullptr;
}

// Returns 1 for a code handled here and 0 for one it does not know, so a caller can tell the two
// apart.
int cSimulator::DoCommand(short code, int argument)
{
    switch (code)
    {
    case kObjectAboutToBeDestroyed:
        // The id moves on so that mCurrentObject does not go on naming an object that is about to
        // vanish.
        if (argument == mCurrentObject)
            ++mCurrentObject;
        return 1;
    case kRemoveAllListeners:
        RemoveAllListeners();
        return 1;
    default:
        return 0;
    }
}

// Sets the state of a new game. The globals are cleared first, because the calls below write their
// starting values into the same array.
void cSimulator::Init()
{
    std::fill(std::begin(mGlobals), std::end(mGlobals), short{0});
    mLotValue = 8500;
    mArchValue = 0;
    mObjectsValue = 0;
    mStalled = false;
    mHeld = false;
    mCurrentObject = 0;
    mTicks = 0;
    SetGameTime(GameTime::GameStartYear, GameTime::GameStartMonth, GameTime::GameStartDay, GameTime::GameStartHour,
                GameTime::GameStartMinute, GameTime::GameStartSecond);
    SetGlobal(kGlobalRestoreSpeed, -1);
    SetGlobal(kGlobalLanguage, static_cast<short>(Game().GetCurrentLanguage()));
    SetGlobal(kGlobalKept39, -1);
    SetGlobal(kGlobal12, 4);
    // A loaded house starts paused.
    IncPause();
    // From here the simulation has a random sequence of its own, started from wherever the shared
    // generator stands now.
    mRandomSeed = GetSRandSeed();
    SetSpeed(kSpeedNormal);
    // SetSpeed has just raised this flag. The starting speed is no choice made in play, so it must
    // be lowered afterwards or a save would record it as one.
    mSpeedSetInPlay = false;
    SetGlobal(kGlobal20, 3);
    delete mpPassiveInfluences;
    mpPassiveInfluences = GetSimServices().person->CreatePassiveInfluenceSystem();
    StopListenerFilter();
    mListeners.clear();
    mListeningPerson = 0;
    mActiveEvents = 0;
    mRestartAfterPause = false;
    GetSimServices().career->CreateStoryProgression();
    Game().SetOverrideDialogReturnCode(4);
}

// ---------------------------------------------------------------------------
// The frame and the tick

void cSimulator::Simulate()
{
    // While this is set IsStopped answers false, so an object id left in mCurrentObject cannot
    // hold the speed at zero during the frame. UpdateSpeed must run after the flag changes, both
    // here and at the end.
    mInSimulate = true;
    UpdateSpeed();
    ListenForInputs();

    // A long frame counts as kMaxFrameMs at most, so that one hitch does not ask for a burst of
    // ticks.
    float ms = 1000.0f * _dt;
    if (ms >= kMaxFrameMs)
        ms = kMaxFrameMs;

    bool paused = IsPausedAtAll();
    if (!paused)
    {
        // The accumulator holds simulated milliseconds: a 20 ms frame at the fast speed,
        // multiplier 5, adds 100. What is left below one tick carries over to the next frame.
        mAccumulator += ms * mSpeedMultiplier;
        float excess = mAccumulator - kMaxAccumulatorMs;
        if (excess > 0.0f)
        {
            // The frame's time shrinks by what the cap dropped, so the rest of
            // the frame moves as far as the simulation did.
            mAccumulator = kMaxAccumulatorMs;
            // The excess is in simulated time and must be turned back into frame time. At
            // multiplier 5 an excess of 50 takes 10 ms off the frame. A multiplier of zero has
            // nothing to convert and would divide by zero.
            if (mSpeedMultiplier > 0.0f)
                ms -= excess / mSpeedMultiplier;
        }
    }

    // The real frame time is kept so that RestoreTrueDt can put it back. Until that is called, _dt
    // holds the capped value.
    mTrueDt = _dt;
    _dt = ms / 1000.0f;

    if (!paused)
    {
        while (mAccumulator >= kTickMs)
        {
            mAccumulator -= kTickMs;
            SimulateOneTick();
            mStalled = false;
            // A tree may pause the game in the middle of a frame. Dropping the time left ends the
            // loop, so no further tick runs in this frame and none is owed on resuming.
            if (IsPausedAtAll())
                mAccumulator = 0.0f;
        }
    }
    else
    {
        // A paused frame still gets one tick, whatever its length, for the objects that run while
        // paused. The clock stays where it is, since SimulateOneTick tests the pause again.
        SimulateOneTick();
    }

    mInSimulate = false;
    UpdateSpeed();
}

void cSimulator::RestoreTrueDt()
{
    // A negative mTrueDt means nothing is kept, so a second call in a row leaves _dt alone.
    if (mTrueDt >= 0.0f)
        _dt = mTrueDt;
    mTrueDt = -1.0f;
}

// Runs the objects first and the clock after them, so trees see the time as it stood before the
// tick. Returns what TickAllObjects returned.
int cSimulator::SimulateOneTick()
{
    // The objects draw from the simulation's own random sequence. The shared seed is set aside and
    // put back, so draws made elsewhere do not shift the simulation's numbers, and the
    // simulation's draws do not shift theirs.
    unsigned int sharedSeed = GetSRandSeed();
    SetSRandSeed(mRandomSeed);
    int result = TickAllObjects();
    mRandomSeed = GetSRandSeed();
    SetSRandSeed(sharedSeed);

    bool hourChanged = false;
    bool dayChanged = false;
    // Asked again after the objects have run, since a tree may have paused the game during this
    // very tick. In that case no time passes.
    if (!IsPausedAtAll())
    {
        ++mTicks;
        UpdateGameTime(kSecondsPerTick, hourChanged, dayChanged);
        if (AlarmManager* alarms = GetAlarmManager())
            alarms->UpdateAlarmManager();
        GetSimServices().career->UpdateSpawnerManager();
        GetSimServices().career->UpdateCommunityEvents();
        if (GetSimServices().social->HasConversationManager())
            GetSimServices().social->UpdateConversations();
    }
    else if (GetSpeed() != kSpeedPaused)
    {
        // Only the pause's own speed: none the game chose to restore.
        const bool setInPlay = mSpeedSetInPlay;
        SetSpeed(kSpeedNormal);
        mSpeedSetInPlay = setInPlay;
    }

    if (mpPassiveInfluences)
        mpPassiveInfluences->CheckObjects(1);
    if (SimObjectModule* module = GetObjectModule())
    {
        // A result other than 0 drops the time still owed, which also ends the loop in Simulate
        // after this tick.
        if (module->PostTav(IsPausedAtAll()) != 0)
            mAccumulator = 0.0f;
    }
    CheckForGameTimeChangeThresholds(hourChanged, dayChanged);
    return result;
}

// Runs persons first, then the loaded objects that are not persons, then the second list. One
// failing object makes the result 0 but does not keep the rest from running.
int cSimulator::TickAllObjects()
{
    // Outside live mode with a house loaded, objects run as when paused.
    const bool houseLoaded = GetGlobal(kGlobalHouseNumber) != 0;
    bool paused = IsPausedAtAll() || (GetMode() != kModeLive && houseLoaded);

    // mBuildModeSeen remembers the mode of the last tick, so objects are told once on entering and
    // once on leaving, not on every tick between.
    bool buildMode = Game().IsBuildBuyMode();
    if (buildMode && !mBuildModeSeen)
    {
        mBuildModeSeen = true;
        NotifyBuildModeObjects(1);
    }
    else if (!buildMode && mBuildModeSeen)
    {
        mBuildModeSeen = false;
        NotifyBuildModeObjects(0);
    }

    int result = 1;
    const TreeReaderStash stash;
    if (SimObjectModule* module = GetObjectModule())
    {
        // By index: a person's tree may add or remove persons.
        const std::vector<SimObject*>& persons = module->GetPersonList();
        for (std::size_t i = 0; i < persons.size(); ++i)
            if (!SimulateObject(persons[i], paused))
                result = 0;

        // The vector is swapped out of the member and back after the walk. Its memory is reused
        // from tick to tick, while the member stays empty during the walk and cannot be changed
        // under the loop.
        std::vector<SimObject*> loaded;
        loaded.swap(mTickedScratch);
        loaded.clear();
        Game().GetLoadedObjects(loaded);
        for (SimObject* object : loaded)
            if (object && cSimulatorNS::IsNotPerson(object) && !SimulateObject(object, paused))
                result = 0;
        mTickedScratch.swap(loaded);

        // A copy: an object's tree may change the list it walks.
        std::vector<SimObject*> others;
        others.swap(mSecondScratch);
        others.assign(module->GetSecondObjectList().begin(), module->GetSecondObjectList().end());
        for (SimObject* object : others)
            if (object && !SimulateObject(object, paused))
                result = 0;
        mSecondScratch.swap(others);
    }

    // Zero marks a tick that ran to its end. Any other value left here makes IsStopped true
    // between frames, and the multiplier then stays at zero.
    mCurrentObject = 0;
    UpdateSpeed();
    GetSimServices().person->ResetPerFrameCounters();
    return result;
}

// Gives one object its turn. Returns 0 when the object had an error or its Simulate returned 0,
// and 1 otherwise, including when the object was skipped because of a pause or an idle count.
int cSimulator::SimulateObject(SimObject* object, bool paused)
{
    SimObjectModule* module = GetObjectModule();
    if (!object || !module)
        return 1;
    int id = object->GetID();
    mCurrentObject = id;

    if (object->GetGUID() == kLotDatasetGUID)
    {
        if (SimObject* selected = Game().GetSelectedPerson())
        {
            FTilePt a = selected->GetLocation();
            FTilePt b = object->GetLocation();
            // Widened before squaring, so that coordinates far apart do not overflow.
            long long dx = static_cast<long long>(a.x) - b.x;
            long long dy = static_cast<long long>(a.y) - b.y;
            // Compares squares to avoid a root: 4096 is 64 squared. Offsets of 40 and 40 give 3200
            // and start the load, 50 and 50 give 5000 and do not. Exactly 64 is too far.
            if (dx * dx + dy * dy < 4096)
                PreLoadLotDataset(object->GetAttr(0));
        }
    }

    // An error still standing is handled before the object may run again. The flag goes down only
    // on a turn that finds no error.
    if (module->GetTavFlag(id, SimObjectModule::kTavFlagCheckError))
    {
        if (object->GetError() != 0)
        {
            object->HandleError();
            return 0;
        }
        module->SetTavFlag(id, SimObjectModule::kTavFlagCheckError, false);
    }

    if (module->GetTavFlag(id, SimObjectModule::kTavFlagSimulated))
    {
        if (paused && !module->GetTavFlag(id, SimObjectModule::kTavFlagRunsWhilePaused))
            return 1;
        // An idle count of 3 skips three turns, and the object runs on the fourth. The pause test
        // comes first, so an object held by the pause does not use up its count.
        int idle = module->GetIdleStatus(id);
        if (idle > 0)
        {
            module->SetIdleStatus(id, idle - 1);
            return 1;
        }
        if (object->Simulate(mTicks) == 0)
            return 0;
        if (object->GetError() != 0)
        {
            object->HandleError();
            return 0;
        }
    }
    return 1;
}

// ---------------------------------------------------------------------------
// Globals

void cSimulator::SetGlobal(int index, short value)
{
    // An index out of range is ignored without a word, so a caller gets no sign that nothing was
    // stored.
    if (index < 0 || index >= kNumGlobals)
        return;
    mGlobals[index] = value;
}

// Hands out a pointer through which the global can be written. Three globals are refused besides
// indexes out of range. The result is then 0 and *out is left untouched, so test the result before
// using the pointer.
int cSimulator::GetGlobalRef(int index, short** out)
{
    if (index < 0 || index >= kNumGlobals || index == kGlobalReadOnly11 || index == kGlobalCheatsHigh ||
        index == kGlobalCheatsLow)
        return 0;
    *out = &mGlobals[index];
    return 1;
}

// ---------------------------------------------------------------------------
// Pause and speed

void cSimulator::IncPause()
{
    // Requests are counted, and just the first one pauses. After two calls here, the first
    // ReleasePause leaves the game paused and the second resumes it.
    if (mPauseRequests == 0)
        Pause();
    ++mPauseRequests;
}

void cSimulator::ReleasePause()
{
    // Resume runs while the count is still 1, and the count drops after it. A release with no
    // request open does nothing, so the count does not fall below zero.
    if (mPauseRequests == 1)
        Resume();
    if (mPauseRequests >= 1)
        --mPauseRequests;
}

void cSimulator::Pause()
{
    // Pausing owns bit 0 alone. Other bits in this global hold the game paused by themselves and
    // must survive both Pause and Resume.
    mGlobals[kGlobalPauseBits] = static_cast<short>(mGlobals[kGlobalPauseBits] | 1);
    mSpeedMultiplier = 0.0f;
    Game().NotifySimulatorSpeedChanged(kSpeedStatePaused);
}

void cSimulator::Resume()
{
    // Tested before the bit is cleared, since afterwards it could no longer tell whether the game
    // had been paused. Time piled up earlier is dropped, so that resuming does not begin with a
    // leap.
    if (IsPausedAtAll())
    {
        mAccumulator = 0.0f;
        ApplyInitalObjectDepreciation();
    }
    mGlobals[kGlobalPauseBits] = static_cast<short>(mGlobals[kGlobalPauseBits] & ~1);
    UpdateSpeed();
    Game().NotifySimulatorSpeedChanged(kSpeedStateNormal);
}

// Three separate causes can pause the game: streaming, the held flag and any bit of the pause
// global. Clearing one does not resume the game while another stands.
bool cSimulator::IsPausedAtAll() const
{
    return mHeldForStreaming || mHeld || mGlobals[kGlobalPauseBits] != 0;
}

bool cSimulator::IsStopped() const
{
    return !mInSimulate && mCurrentObject != 0;
}

// The multiplier is derived from the pause, the current object and the speed global. Code that
// changes one of these must call this afterwards, or the old rate stays in force.
void cSimulator::UpdateSpeed()
{
    mSpeedMultiplier = IsPausedAtAll() || IsStopped() ? 0.0f : TranslateSpeedToFloat(GetSpeed());
}

float cSimulator::TranslateSpeedToFloat(int speed)
{
    switch (speed)
    {
    case kSpeedSlow:
        return 0.5f;
    case kSpeedFast:
        return 5.0f;
    case kSpeedFastest:
        return 30.0f;
    default:
        return SPEED_MULTIPLIER_REGULAR;
    }
}

bool cSimulator::IsInFastFowardState() const
{
    return GetSpeed() == kSpeedFast || GetSpeed() == kSpeedFastest;
}

void cSimulator::SetSpeed(int speed)
{
    // With fast forward off, a request for either fast speed becomes the normal one instead of
    // being refused.
    if (!mFastForwardEnabled && (speed == kSpeedFast || speed == kSpeedFastest))
        speed = kSpeedNormal;
    SetGlobal(kGlobalSpeed, static_cast<short>(speed));
    UpdateSpeed();
    // Time gathered at the old speed is not run off at the new one.
    mAccumulator = 0.0f;
    // Tells DoStream to save this speed as the one to restore. Callers that set a speed for
    // reasons of their own put the flag back afterwards.
    mSpeedSetInPlay = true;
}

void cSimulator::SetFastForwardEnable(bool enable)
{
    mFastForwardEnabled = enable;
    int speed = GetSpeed();
    // SetSpeed makes the same correction, but to its own copy. It is made here too, so that the
    // switch below reports the speed really in force.
    if (!enable && (speed == kSpeedFast || speed == kSpeedFastest))
        speed = kSpeedNormal;
    SetSpeed(speed);
    switch (speed)
    {
    case kSpeedPaused:
        Game().NotifySimulatorSpeedChanged(kSpeedStatePaused);
        break;
    case kSpeedNormal:
        Game().NotifySimulatorSpeedChanged(kSpeedStateNormal);
        break;
    case kSpeedFast:
    case kSpeedFastest:
        Game().NotifySimulatorSpeedChanged(kSpeedStateFast);
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------------------
// The clock

void cSimulator::RecomputeCurrentGameTime()
{
    // mCurrentGameTime is a copy of the six clock globals. After writing to them directly, call
    // this to bring the copy up to date.
    mCurrentGameTime = GameTime(mGlobals[kGlobalYear], mGlobals[kGlobalMonth], mGlobals[kGlobalDay],
                                mGlobals[kGlobalHour], mGlobals[kGlobalMinute], mGlobals[kGlobalSecond]);
}

void cSimulator::SetGameTime(short year, short month, short day, short hour, short minute, short second)
{
    mGlobals[kGlobalYear] = year;
    mGlobals[kGlobalMonth] = month;
    mGlobals[kGlobalDay] = day;
    mGlobals[kGlobalHour] = hour;
    mGlobals[kGlobalMinute] = minute;
    mGlobals[kGlobalSecond] = second;
    RecomputeCurrentGameTime();
    // Stored straight away and with no dispatch: setting the time does not tell objects that the
    // part of day has changed, only a change found while the clock runs does.
    mGlobals[kGlobalTimeOfDay] = GameTime::ComputeTimeOfDay(hour);
}

void cSimulator::SetGameTime(const GameTime& time)
{
    short year, month, day, hour, minute, second;
    time.GetTimeParts(year, month, day, hour, minute, second);
    SetGameTime(year, month, day, hour, minute, second);
}

// Adds seconds and carries upwards. Each unit carries at most once, so seconds must not exceed 60.
// The two flags are raised but not lowered here, so the caller sets them to false first.
void cSimulator::UpdateGameTime(short seconds, bool& hourChanged, bool& dayChanged)
{
    short* g = mGlobals;
    g[kGlobalSecond] = static_cast<short>(g[kGlobalSecond] + seconds);
    // At 23:59:59 one more second makes 60, which carries through minute 60 and hour 24 to
    // 00:00:00 of the next day, raising both flags. On the last day of the last month it goes on
    // into month 1 of the next year.
    if (g[kGlobalSecond] >= 60)
    {
        g[kGlobalSecond] = static_cast<short>(g[kGlobalSecond] - 60);
        g[kGlobalMinute] = static_cast<short>(g[kGlobalMinute] + 1);
        if (g[kGlobalMinute] >= 60)
        {
            g[kGlobalMinute] = static_cast<short>(g[kGlobalMinute] - 60);
            g[kGlobalHour] = static_cast<short>(g[kGlobalHour] + 1);
            hourChanged = true;
            if (g[kGlobalHour] >= 24)
            {
                g[kGlobalDaysElapsed] = static_cast<short>(g[kGlobalDaysElapsed] + 1);
                g[kGlobalHour] = static_cast<short>(g[kGlobalHour] - 24);
                g[kGlobalDay] = static_cast<short>(g[kGlobalDay] + 1);
                dayChanged = true;
                if (SimObjectModule* module = GetObjectModule())
                    module->DayChanged();
                if (g[kGlobalDay] > GameTime::DaysInAMonth)
                {
                    g[kGlobalDay] = 1;
                    g[kGlobalMonth] = static_cast<short>(g[kGlobalMonth] + 1);
                    if (g[kGlobalMonth] > GameTime::MonthsInAYear)
                    {
                        g[kGlobalMonth] = 1;
                        g[kGlobalYear] = static_cast<short>(g[kGlobalYear] + 1);
                    }
                    g[kGlobalDaysInMonth] = GameTime::DaysInAMonth;
                }
            }
        }
    }

    // Tested and shown on every call once the span is over: the window
    // keeps coming back until the player ends the game through it.
    int month = g[kGlobalMonth];
    int day = g[kGlobalDay];
    int hour = g[kGlobalHour];
    int minute = g[kGlobalMinute];
    // Month 2, day 23 at 06:29 is still inside the span, while 06:30 and 07:00 are past it. Day 24
    // and month 3 count as past at any hour.
    bool over = month > kEndOfSpanMonth || (month == kEndOfSpanMonth && day > kEndOfSpanDay) ||
                (month == kEndOfSpanMonth && day == kEndOfSpanDay && hour > 6) ||
                (month == kEndOfSpanMonth && day == kEndOfSpanDay && hour == 6 && minute >= 30);
    if (over)
        Game().ShowLifetimeHappinessWindow(1, &cSimulator::EndGameChallengeCallback);

    RecomputeCurrentGameTime();
}

// Passed to the window as a plain function pointer, which carries no object, so it looks up the
// simulator when called and does nothing if there is none.
void cSimulator::EndGameChallengeCallback()
{
    if (cSimulator* sim = GetSimulator())
        sim->EndGameChallenge();
}

void cSimulator::EndGameChallenge()
{
    Game().SetFlowRequest(1);
}

void cSimulator::CheckForGameTimeChangeThresholds(bool hourChanged, bool dayChanged)
{
    // Runs after UpdateGameTime in the same tick and acts on the flags set there.
    if (dayChanged)
        GetSimServices().house->ComputeAndStoreLotData();
    if (hourChanged)
    {
        short part = GameTime::ComputeTimeOfDay(mGlobals[kGlobalHour]);
        // UpdateGameTime leaves the stored part of day alone, so it still holds the old one here
        // and the two can be compared. Checking on the hour is enough, as the part depends on the
        // hour alone.
        if (part != mGlobals[kGlobalTimeOfDay])
        {
            mGlobals[kGlobalTimeOfDay] = part;
            GlobalDispatch(kTimeOfDayChanged, 0);
        }
    }
}

// ---------------------------------------------------------------------------
// Values

void cSimulator::DeriveValueGlobals()
{
    // A short cannot hold a house's value, so it is split at 10000: 123456 becomes 3456 in the low
    // global and 12 in the high one. High times 10000 plus low gives the value back, for negative
    // values too.
    mGlobals[kGlobalObjectsValueLow] = static_cast<short>(mObjectsValue % 10000);
    mGlobals[kGlobalObjectsValueHigh] = static_cast<short>(mObjectsValue / 10000);
    mGlobals[kGlobalArchValueLow] = static_cast<short>(mArchValue % 10000);
    mGlobals[kGlobalArchValueHigh] = static_cast<short>(mArchValue / 10000);
}

void cSimulator::SetArchValue(int value)
{
    mArchValue = value;
    DeriveValueGlobals();
}

void cSimulator::SetObjectsValue(int value)
{
    mObjectsValue = value;
    DeriveValueGlobals();
}

int cSimulator::GetPlayerCheatsValue()
{
    int value = Game().GetPlayerCheatsValue();
    // Cuts the 32 bits into two halves: 0x00012345 gives 0x2345 low and 1 high. A half with its
    // top bit set reads as a negative short. The globals are refreshed by this call, not when the
    // game's value changes.
    mGlobals[kGlobalCheatsLow] = static_cast<short>(value & 0xFFFF);
    mGlobals[kGlobalCheatsHigh] = static_cast<short>((static_cast<unsigned int>(value) >> 16) & 0xFFFF);
    return value;
}

// ---------------------------------------------------------------------------
// Objects

void cSimulator::NotifyTavOfCancel()
{
    if (SimObject* selected = Game().GetSelectedPerson())
        selected->SetPersonData(35, 1);
}

void cSimulator::ApplyGlobalDamage(const Weather::DamageEvent& event)
{
    SimObjectModule* module = GetObjectModule();
    if (!module || Game().IsWeatherDamageOff())
        return;
    for (SimObject* object = module->GetFirstObject(); object; object = object->GetNext())
        object->ApplyDamage(event, 1);
}

// Passes 1 on entering build mode and 0 on leaving as the first argument of each object's tree.
// Objects with no tree for this entry are passed over.
void cSimulator::NotifyBuildModeObjects(int entering)
{
    SimObjectModule* module = GetObjectModule();
    if (!module)
        return;
    for (SimObject* object = module->GetFirstObject(); object; object = object->GetNext())
    {
        if (object->GetTreeID(kEntryBuildModeChange) == 0)
            continue;
        short params[TreeTav::kCallArgs] = {static_cast<short>(entering), 0, 0, 0};
        object->RunTree(kEntryBuildModeChange, 0, params);
    }
}

void cSimulator::ApplyInitalObjectDepreciation()
{
    SimObjectModule* module = GetObjectModule();
    // A global other than zero turns this off, and Resume calls it on each return from a pause.
    if (!module || GetGlobal(kGlobalNoInitialDepreciation) != 0)
        return;
    int last = module->GetNumObjects();
    for (int id = 0; id <= last; ++id)
    {
        SimObject* object = module->GetObjectFromID(id);
        // Ids may have gaps, so an id that yields no object is skipped.
        if (object && object->GetData(41) >= object->GetDepreciationThreshold())
            object->ApplyDepreciation();
    }
}

// Keeps the datasets of one lot at a time referenced. Objects near the selected person call this
// on their turns, so a lot already held returns at once and adds no further references.
void cSimulator::PreLoadLotDataset(int lot)
{
    if (lot == 0 || lot == mPreloadedLot)
        return;
    // The old lot's references must go before mPreloadedLot is overwritten, as its number is the
    // sole record of which names to release.
    PostDelRefLotDataset();
    mPreloadedLot = lot;
    for (const char* format : kLotDatasetFormats)
    {
        char name[32];
        Snprintf(name, sizeof(name), format, lot);
        _datasetman.AddRefAsync(name);
    }
}

void cSimulator::PostDelRefLotDataset()
{
    if (mPreloadedLot == 0)
        return;
    for (const char* format : kLotDatasetFormats)
    {
        char name[32];
        Snprintf(name, sizeof(name), format, mPreloadedLot);
        // Each name was referenced once by PreLoadLotDataset and is released once here. The lot is
        // set to 0 after the loop, because the names are built from it.
        _datasetman.DelRefAsync(EResourceManager::CalcId(name), kDelRefDefault);
    }
    mPreloadedLot = 0;
}

// ---------------------------------------------------------------------------
// Input listeners

bool cSimulator::StartListenerFilter()
{
    // Creates the filter on first need and reuses it after that. Fails when there is no controller
    // or the controller hands back 0, which stands for no filter.
    if (mFilterActive)
        return true;
    EController* controller = Game().GetPlayersController();
    if (!controller)
        return false;
    mFilter = controller->AddFilter(0, "ListenForInput", kListenerFilterPriority);
    mFilterActive = mFilter != 0;
    return mFilterActive;
}

void cSimulator::StopListenerFilter()
{
    if (mFilterActive)
    {
        // Without a controller there is nothing to remove the filter from, but the state below is
        // still reset, so a later start makes a new filter.
        if (EController* controller = Game().GetPlayersController())
            controller->RemoveFilter(mFilter);
    }
    mFilterActive = false;
    mFilter = 0;
    // The commands went with the filter: no entry is on any more.
    for (ListenPacket& entry : mListeners)
        entry.on = false;
    mActiveEvents = 0;
}

// Does nothing for an entry already on, which keeps mActiveEvents equal to the number of entries
// switched on. False means the command is not being listened for.
bool cSimulator::TurnOnEvent(ListenPacket& entry)
{
    if (entry.on)
        return true;
    EController* controller = Game().GetPlayersController();
    if (!controller || !StartListenerFilter())
        return false;
    controller->AddCmdToFilter(mFilter, entry.command);
    entry.on = true;
    ++mActiveEvents;
    return true;
}

// With no controller the entry stays on and counted, and the result is false. The filter itself is
// left standing even when the last command goes. ListenForInputs or DropListenersIfEmpty removes
// it.
bool cSimulator::TurnOffEvent(ListenPacket& entry)
{
    if (!entry.on)
        return true;
    EController* controller = Game().GetPlayersController();
    if (!controller)
        return false;
    if (mFilterActive)
        controller->RemoveCmdFromFilter(mFilter, entry.command);
    entry.on = false;
    --mActiveEvents;
    return true;
}

int cSimulator::AddListener(std::uint16_t listener, std::uint16_t person, std::uint32_t command, short value)
{
    // An equal entry counts as success and keeps its old value. Entries marked for removal do not
    // match, so a listener's tree can remove itself and sign on again in the same run.
    for (const ListenPacket& entry : mListeners)
        if (entry.listener == listener && entry.person == person && entry.command == command && !entry.remove)
            return 1;
    ListenPacket entry;
    entry.listener = listener;
    entry.person = person;
    entry.command = command;
    entry.value = value;
    // Only entries for the person listened to now are switched on. Others wait in the list, off,
    // until ListenForInputs moves to their person. If switching on fails, nothing is stored.
    if (person == mListeningPerson && !TurnOnEvent(entry))
        return 0;
    mListeners.push_back(entry);
    return 1;
}

void cSimulator::EraseListener(std::size_t index)
{
    TurnOffEvent(mListeners[index]);
    // Erasing during the walk would shift the entries under ListenForInputs and make it skip one.
    // The mark keeps the place until its sweep afterwards.
    if (mWalkingListeners)
        mListeners[index].remove = true;
    else
        mListeners.erase(mListeners.begin() + static_cast<std::ptrdiff_t>(index));
}

void cSimulator::DropListenersIfEmpty()
{
    // Entries that are only marked still count, so during a walk the filter stays until they have
    // been swept.
    if (!mListeners.empty())
        return;
    StopListenerFilter();
    mListeningPerson = 0;
}

// Removes the first live match. The value passed in last plays no part in the match.
void cSimulator::RemoveListener(std::uint16_t listener, std::uint16_t person, std::uint32_t command, short)
{
    for (std::size_t i = 0; i < mListeners.size(); ++i)
    {
        const ListenPacket& entry = mListeners[i];
        if (entry.listener == listener && entry.person == person && entry.command == command && !entry.remove)
        {
            EraseListener(i);
            break;
        }
    }
    DropListenersIfEmpty();
}

void cSimulator::RemoveAllForListener(std::uint16_t listener)
{
    // Backwards, so that erasing an entry moves only those already looked at.
    for (std::size_t i = mListeners.size(); i-- > 0;)
        if (mListeners[i].listener == listener)
            EraseListener(i);
    DropListenersIfEmpty();
}

void cSimulator::RemoveAllListeners()
{
    for (ListenPacket& entry : mListeners)
        TurnOffEvent(entry);
    if (mWalkingListeners)
    {
        // A listener tree is running over the list: empty it afterwards.
        for (ListenPacket& entry : mListeners)
            entry.remove = true;
    }
    else
    {
        mListeners.clear();
    }
    // Back to 0, so the next frame with listeners and a selected person sees a change of person
    // and switches the right entries on.
    mListeningPerson = 0;
    StopListenerFilter();
}

void cSimulator::CheckForEvent(std::size_t index)
{
    ListenPacket& entry = mListeners[index];
    // An earlier listener's tree in the same pass may have removed this entry or stopped the
    // filter, so the state is tested for each entry.
    if (!entry.on || entry.remove || !mFilterActive)
        return;
    EController* controller = Game().GetPlayersController();
    if (!controller)
        return;
    if (!controller->GetCmdResult(entry.command, controller->GetBtnPressedMask(mFilter),
                                  controller->GetBtnDownMask(mFilter), false))
        return;
    SimObjectModule* module = GetObjectModule();
    SimObject* object = module ? module->GetObjectFromID(entry.listener) : nullptr;
    if (!object)
    {
        // The listening object is gone. The entry is only marked, because the caller is walking
        // the list, and its sweep turns the command off and erases it.
        entry.remove = true;
        return;
    }
    // The values are copied out before the tree runs. The tree may add listeners, which can move
    // the vector's memory and leave entry dangling, so entry must not be used after RunTree.
    short params[TreeTav::kCallArgs] = {entry.value, 0, 0, 0};
    short person = static_cast<short>(entry.person);
    mWalkingListeners = true;
    object->RunTree(kEntryInputListener, person, params);
    mWalkingListeners = false;
}

void cSimulator::ListenForInputs()
{
    if (mListeners.empty())
        return;
    SimObject* selected = Game().GetSelectedPerson();
    // 0 stands for nobody selected, and entries made for person 0 are listened to in that case.
    std::uint16_t person = selected ? static_cast<std::uint16_t>(selected->GetID()) : 0;

    if (IsPausedAtAll())
    {
        // While paused the buttons go back to the screens below. The list itself is kept, and the
        // flag has the commands switched on again in the first frame after the pause.
        StopListenerFilter();
        mRestartAfterPause = true;
        return;
    }
    if (mRestartAfterPause)
    {
        mRestartAfterPause = false;
        for (ListenPacket& entry : mListeners)
            if (entry.person == mListeningPerson)
                TurnOnEvent(entry);
    }

    // With the selection going from person 3 to person 5, 3's entries go off and 5's come on.
    // Presses are not checked in this frame, only from the next one.
    if (person != mListeningPerson)
    {
        for (ListenPacket& entry : mListeners)
            if (entry.person == mListeningPerson)
                TurnOffEvent(entry);
        mListeningPerson = person;
        for (ListenPacket& entry : mListeners)
            if (entry.person == mListeningPerson)
                TurnOnEvent(entry);
    }
    else if (mFilterActive)
    {
        // By index: a listener tree may add entries.
        for (std::size_t i = 0; i < mListeners.size(); ++i)
            CheckForEvent(i);
        for (std::size_t i = mListeners.size(); i-- > 0;)
        {
            if (mListeners[i].remove)
            {
                TurnOffEvent(mListeners[i]);
                mListeners.erase(mListeners.begin() + static_cast<std::ptrdiff_t>(i));
            }
        }
    }
    // A filter with no commands left has no use and is taken off the controller. TurnOnEvent makes
    // a new one when needed.
    if (mActiveEvents == 0)
        StopListenerFilter();
}

// ---------------------------------------------------------------------------
// The save record

void cSimulator::DoStream(ReconBuffer* buffer, int version)
{
    // One sequence of calls serves both directions, so the order of the fields is the record's
    // format. A field can be moved or added only behind a version test, or older records would be
    // read out of step.
    bool reading = buffer->IsReading();
    // Everything a read may change, to put back when the record is bad.
    short savedGlobals[kNumGlobals];
    std::memcpy(savedGlobals, mGlobals, sizeof(mGlobals));
    int savedTicks = mTicks;
    int savedCurrent = mCurrentObject;
    unsigned int savedSeed = mRandomSeed;
    int savedLot = mLotValue;
    int savedObjects = mObjectsValue;
    int savedArch = mArchValue;
    GameTime savedTime = mCurrentGameTime;

    // Counts as a pause for as long as the record is worked on. Both ways out must lower it and
    // call UpdateSpeed, or the game would stay frozen.
    mHeldForStreaming = true;
    mSpeedMultiplier = 0.0f;
    short old17 = mGlobals[kGlobalPauseBits];
    short old39 = mGlobals[kGlobalKept39];
    short old25 = mGlobals[kGlobalKept25];

    if (reading)
        buffer->Recon16(mGlobals, kNumGlobals);
    else
    {
        // A load takes up the speed to restore, so once the game has set a
        // speed of its own a save records it: otherwise a game loaded back
        // would run at another speed than the one it was saved at (a paused
        // game keeps the speed to restore it had). The running game's
        // globals stay as they are.
        short written[kNumGlobals];
        std::memcpy(written, mGlobals, sizeof(mGlobals));
        if (mSpeedSetInPlay && IsValidSpeed(written[kGlobalSpeed]))
            written[kGlobalRestoreSpeed] = written[kGlobalSpeed];
        buffer->Recon16(written, kNumGlobals);
    }
    if (reading)
    {
        // A year before the game's start marks a clock that cannot be used, so the whole date is
        // replaced and not the year alone.
        if (mGlobals[kGlobalYear] < GameTime::GameStartYear)
        {
            mGlobals[kGlobalYear] = GameTime::GameStartYear;
            mGlobals[kGlobalMonth] = GameTime::GameStartMonth;
            mGlobals[kGlobalDay] = GameTime::GameStartDay;
            mGlobals[kGlobalHour] = GameTime::GameStartHour;
            mGlobals[kGlobalMinute] = GameTime::GameStartMinute;
            mGlobals[kGlobalSecond] = GameTime::GameStartSecond;
        }
        RecomputeCurrentGameTime();
        // The record's own pause bits are not taken over. Bit 1 stays as it was before the read
        // and bit 0 is set: 2 becomes 3, 0 becomes 1.
        mGlobals[kGlobalPauseBits] = static_cast<short>((old17 & 2) | 1);
        mGlobals[kGlobalKept39] = old39;
    }
    mGlobals[kGlobalKept25] = old25;
    mGlobals[kGlobalLanguage] = static_cast<short>(Game().GetCurrentLanguage());
    mGlobals[kGlobal12] = 4;

    buffer->Recon32(&mTicks);
    // The stored count is read only to get past it. Ticks start from 1 after a load.
    if (reading)
        mTicks = 1;
    short current = static_cast<short>(mCurrentObject);
    buffer->Recon16(&current);
    if (reading)
        mCurrentObject = current;
    int unused = 0;
    buffer->Recon32(&unused);
    // The spare word stands before the seeds from version 101 on and after them in earlier
    // records, hence the two opposite tests.
    if (version >= kVersionSpareWord)
    {
        unused = 0;
        buffer->Recon32(&unused);
    }
    buffer->Recon32(&mRandomSeed);
    unsigned int sharedSeed = GetSRandSeed();
    // Read into a local. The shared generator is not touched until the record has proved readable.
    buffer->Recon32(&sharedSeed);
    if (version < kVersionSpareWord)
    {
        unused = 0;
        buffer->Recon32(&unused);
    }
    buffer->ReconInt(&mLotValue);
    buffer->ReconInt(&mObjectsValue);
    buffer->ReconInt(&mArchValue);
    DeriveValueGlobals();
    if (version < kVersionSpareWord)
    {
        // Earlier records hold six groups of nine words here, 54 in all, which must be consumed so
        // that what follows is read from the right place.
        for (int group = 0; group < 6; ++group)
        {
            int discarded[9] = {};
            buffer->Recon32(discarded, 9);
        }
    }

    // Tested before the managers below read their parts, so a bad record leaves them as they were
    // and just the simulator's own fields need putting back.
    if (reading && buffer->Failed())
    {
        std::memcpy(mGlobals, savedGlobals, sizeof(mGlobals));
        mTicks = savedTicks;
        mCurrentObject = savedCurrent;
        mRandomSeed = savedSeed;
        mLotValue = savedLot;
        mObjectsValue = savedObjects;
        mArchValue = savedArch;
        mCurrentGameTime = savedTime;
        mHeldForStreaming = false;
        UpdateSpeed();
        return;
    }

    if (reading)
    {
        SetSRandSeed(sharedSeed);
        // Records from before version 64, or with a speed that is not valid, fall back to 0.
        if (version < kVersionSpeedSaved || !IsValidSpeed(mGlobals[kGlobalRestoreSpeed]))
        {
            mGlobals[kGlobalRestoreSpeed] = 0;
            mGlobals[kGlobalSpeed] = 0;
        }
        SetSpeed(mGlobals[kGlobalRestoreSpeed]);
        // SetSpeed raised the flag, but this speed came from the record and was not chosen in
        // play.
        mSpeedSetInPlay = false;
        mGlobals[kGlobalDaysInMonth] = GameTime::DaysInAMonth;
        mGlobals[kGlobalFreeWill] = Game().GetFreeWill();
    }

    if (version >= kVersionPassiveInfluences && mpPassiveInfluences)
        mpPassiveInfluences->DoStream(buffer, version);
    // The managers' parts follow one another in a fixed order. Each is streamed when the version
    // has it and the manager exists.
    SimSocialServices& social = *GetSimServices().social;
    if (version >= kVersionRelationships && social.HasRelationshipManager())
    {
        social.StreamRelationships(buffer, version);
        // Checked once the relationships have all been read, and not when saving.
        if (reading)
            social.CheckRelationships();
    }
    if (version >= kVersionConversations && social.HasConversationManager())
        social.StreamConversations(buffer, version);
    SimCareerServices& career = *GetSimServices().career;
    if (version >= kVersionSpawner && career.HasSpawnerManager())
        career.StreamSpawnerManager(buffer, version);
    if (reading)
        career.OnSimulatorLoaded();

    mHeldForStreaming = false;
    UpdateSpeed();
}
