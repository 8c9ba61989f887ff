/*
 * Collects hardware samples in mSystem and hands the game a steady copy, mApp, once a frame. A
 * reader calls ResetControllerData, feeds in any number of button, stick and cursor samples, and
 * then Update takes the snapshot that the queries read. Button queries go through the filter
 * stack, kept in rising priority, where a caller is blind to the buttons held by filters above its
 * own. Commands are looked up in a table sorted by id. Motor strengths and times are plain state
 * here, counted down by UpdateVibration.
 */
#include "engine/console/input/EController.h"

#include "engine/core/EEngine.h"

#include <algorithm>
#include <cmath>
#include <cstring>

int EController::_nCtrlPads = 0;
std::uint32_t EController::s_nextFilterId = 0;

namespace
{

bool ValidStick(int stick, int axis)
{
    return stick >= 0 && stick < 2 && axis >= 0 && axis < 2;
}

// With a valid controller even the up mask is zero, so no button reads as up or down. An invalid
// one reports every button as up.
void ClearData(EControllerData& data, bool valid)
{
    data = EControllerData{};
    std::uint32_t up = valid ? 0u : 0xFFFFFFFFu;
    data.up = up;
    data.prevUp = up;
}

} // namespace

EController::EController() : mId(_nCtrlPads++)
{
    // A byte fill works because each countdown is a single byte.
    std::memset(mRepeatCountdown, kInitialRepeatDelay, sizeof(mRepeatCountdown));
}

EController::~EController() = default;

// ---------------------------------------------------------------------------
// Frame data

void EController::ClearAllData()
{
    ClearData(mSystem, (mStatusFlags & kCtrlValid) != 0);
}

void EController::ClearAppData(bool valid)
{
    ClearData(mApp, valid);
}

// Opens a new frame: current values move to the prev fields and the accumulating masks are
// emptied. It must run before the frame's samples, or they would pile onto the last frame's.
// rawButtons and stick are left alone, so edges and stick changes are still measured across the
// frame boundary.
void EController::ResetControllerData(bool valid)
{
    EControllerData& d = mSystem;
    d.prevDown = d.down;
    d.prevUp = d.up;
    d.prevPressed = d.pressed;
    d.prevReleased = d.released;
    d.pressed = 0;
    d.released = 0;
    d.down = 0;
    d.oneShotLatch = false;
    std::memcpy(d.prevStick, d.stick, sizeof(d.stick));
    std::memcpy(d.prevChange, d.change, sizeof(d.change));
    std::memset(d.change, 0, sizeof(d.change));
    d.pointer = EVec2(0.0f, 0.0f);
    d.up = valid ? 0u : 0xFFFFFFFFu;
    d.held = 0;
}

// May run several times a frame. Edges compare this sample with the one before it, and the masks
// gather by OR, so a quick tap between two snapshots is not lost. With 0x40 held, then released
// within the frame, that bit ends up in both down and up.
void EController::UpdateButtonData(std::uint32_t raw)
{
    EControllerData& d = mSystem;
    d.prevRawButtons = d.rawButtons;
    d.rawButtons = raw;
    std::uint32_t pressedEdges = raw & ~d.prevRawButtons;
    std::uint32_t releasedEdges = d.prevRawButtons & ~raw;
    d.down |= raw;
    d.up |= ~raw;
    d.released |= releasedEdges;
    d.pressed |= pressedEdges;
    d.held |= raw;
}

void EController::UpdateHeldData(std::uint32_t held)
{
    mSystem.held |= held;
}

// With 0.2 from the previous frame, samples 0.5 and then 0.3 leave 0.5 with a change of 0.3. Equal
// distances keep the earlier sample.
void EController::UpdateStickData(int stick, int axis, float value)
{
    if (!ValidStick(stick, axis))
        return;
    EControllerData& d = mSystem;
    float previous = d.prevStick[stick][axis];
    // Of the samples of one frame, the one farthest from the previous
    // frame's value wins.
    if (std::fabs(value - previous) > std::fabs(d.stick[stick][axis] - previous))
    {
        d.stick[stick][axis] = value;
        d.change[stick][axis] = value - previous;
    }
}

void EController::UpdateCursorData(float x, float y)
{
    mSystem.pointer = EVec2(x, y);
}

// Drops pending edges from both copies, so that the next Update doesn't bring them back from
// mSystem. Buttons still held stay in down and held.
void EController::Flush()
{
    mSystem.pressed = 0;
    mSystem.released = 0;
    mApp.pressed = 0;
    mApp.released = 0;
}

// A press counts as a repeat at once and restarts the countdown. With the default delay of 10 and
// interval of 3, a button pressed in frame 0 and held repeats in frames 10, 13, 16 and so on.
void EController::Update()
{
    mApp = mSystem;
    // The latch lasts for one snapshot, so each frame can give one one-shot answer.
    mApp.oneShotLatch = false;
    mRepeatMask = mApp.pressed;
    for (int bit = 0; bit < 32; ++bit)
    {
        std::uint32_t mask = 1u << bit;
        if (mApp.pressed & mask)
        {
            mRepeatCountdown[bit] = mInitialRepeatDelay;
        }
        else if (mApp.down & mask)
        {
            if (--mRepeatCountdown[bit] == 0)
            {
                mRepeatMask |= mask;
                mRepeatCountdown[bit] = mRepeatInterval;
            }
        }
        else
        {
            mRepeatCountdown[bit] = mInitialRepeatDelay;
        }
    }
}

// ---------------------------------------------------------------------------
// Queries

std::uint32_t EController::HiddenMask(std::uint32_t filter) const
{
    // kNoFilter has to be caught here: GetFilterMask would take it for an unknown id and hide what
    // every filter holds.
    if (filter == kNoFilter)
        return 0;
    return GetFilterMask(filter);
}

std::uint32_t EController::GetBtnHeldMask(std::uint32_t filter) const
{
    return mApp.held & ~HiddenMask(filter);
}

std::uint32_t EController::GetBtnDownMask(std::uint32_t filter) const
{
    return mApp.down & ~HiddenMask(filter);
}

std::uint32_t EController::GetBtnUpMask(std::uint32_t filter) const
{
    return mApp.up & ~HiddenMask(filter);
}

std::uint32_t EController::GetBtnPressedMask(std::uint32_t filter) const
{
    return mApp.pressed & ~HiddenMask(filter);
}

std::uint32_t EController::GetBtnReleasedMask(std::uint32_t filter) const
{
    return mApp.released & ~HiddenMask(filter);
}

std::uint32_t EController::GetBtnRepeatMask(std::uint32_t filter) const
{
    return mRepeatMask & ~HiddenMask(filter);
}

bool EController::GetBtnDownAny(std::uint32_t buttons, std::uint32_t filter)
{
    return GetBtnResultAny(GetBtnDownMask(filter), false, buttons);
}

bool EController::GetBtnPressedAny(std::uint32_t buttons, std::uint32_t filter)
{
    return GetBtnResultAny(GetBtnPressedMask(filter), false, buttons);
}

bool EController::GetBtnReleasedAny(std::uint32_t buttons, std::uint32_t filter)
{
    return GetBtnResultAny(GetBtnReleasedMask(filter), false, buttons);
}

// The single latch is shared by all buttons and commands: the first one-shot query to succeed uses
// it up, and later ones in that frame fail. Callers test their buttons first, so a query that
// doesn't match leaves the latch free.
bool EController::TakeOneShot(bool oneShot)
{
    if (!oneShot)
        return true;
    if (mApp.oneShotLatch)
        return false;
    mApp.oneShotLatch = true;
    return true;
}

// Needs every required bit, so a required mask of 0 succeeds, whereas GetBtnResultAny fails on 0.
bool EController::GetBtnResult(std::uint32_t mask, bool oneShot, std::uint32_t required)
{
    if ((mask & required) != required)
        return false;
    return TakeOneShot(oneShot);
}

bool EController::GetBtnResultAny(std::uint32_t mask, bool oneShot, std::uint32_t required)
{
    if ((mask & required) == 0)
        return false;
    return TakeOneShot(oneShot);
}

// lower_bound finds the first of several entries with the same id, which lets callers walk forward
// until the id changes. It relies on the order made by SetCommandMap.
int EController::FindFirstCommand(std::uint32_t command) const
{
    if (!mCommands || mCommandCount <= 0)
        return -1;
    const EBtnToCmdAssoc* begin = mCommands;
    const EBtnToCmdAssoc* end = mCommands + mCommandCount;
    const EBtnToCmdAssoc* found =
        std::lower_bound(begin, end, EBtnToCmdAssoc{command, 0}, EBtnToCmdAssoc::CompareControllerCommands);
    if (found == end || found->command != command)
        return -1;
    return static_cast<int>(found - begin);
}

// For a combination of 0x42, pressing 0x40 while 0x02 is already down passes: anyMask 0x40 shares
// a bit and allMask 0x42 covers both. With only 0x02 down, bit 0x40 is left over and the entry
// fails.
bool EController::GetCmdResult(std::uint32_t command, std::uint32_t anyMask, std::uint32_t allMask, bool oneShot)
{
    if (oneShot && mApp.oneShotLatch)
        return false;
    int first = FindFirstCommand(command);
    if (first < 0)
        return false;
    for (int i = first; i < mCommandCount && mCommands[i].command == command; ++i)
    {
        std::uint32_t combination = mCommands[i].buttons;
        if ((combination & anyMask) != 0 && (combination & ~allMask) == 0)
            return TakeOneShot(oneShot);
    }
    return false;
}

std::uint32_t EController::GetCmdButtonMask(std::uint32_t command) const
{
    std::uint32_t mask = 0;
    int first = FindFirstCommand(command);
    for (int i = first; first >= 0 && i < mCommandCount && mCommands[i].command == command; ++i)
        mask |= mCommands[i].buttons;
    return mask;
}

// The table is not copied, so it must outlive its use here and must not be reordered. A null table
// or negative count removes the map. The stable sort keeps the caller's order among entries of one
// command.
void EController::SetCommandMap(EBtnToCmdAssoc* table, int count)
{
    if (!table || count < 0)
    {
        table = nullptr;
        count = 0;
    }
    std::stable_sort(table, table + count, EBtnToCmdAssoc::CompareControllerCommands);
    mCommands = table;
    mCommandCount = count;
}

float EController::GetStick(int stick, int axis, std::uint32_t filter) const
{
    if (!ValidStick(stick, axis))
        return 0.0f;
    std::uint32_t hidden = HiddenMask(filter);
    // Hiding any one direction bit of a stick silences both of its axes.
    if ((stick == 0 && (hidden & kBtnStick0Bits)) || (stick == 1 && (hidden & kBtnStick1Bits)))
        return 0.0f;
    // The swap picks which physical axis is read, while the sign belongs to the axis asked for.
    // With stick 0 swapped, axis 0 reads stick[0][1] and multiplies it by
    // mDirectionModifier[0][0].
    int source = mAxesSwapped[stick] ? 1 - axis : axis;
    return static_cast<float>(mDirectionModifier[stick][axis]) * mApp.stick[stick][source];
}

float EController::GetLastStick(int stick, int axis, std::uint32_t filter) const
{
    if (!ValidStick(stick, axis))
        return 0.0f;
    std::uint32_t hidden = HiddenMask(filter);
    if ((stick == 0 && (hidden & kBtnStick0Bits)) || (stick == 1 && (hidden & kBtnStick1Bits)))
        return 0.0f;
    int source = mAxesSwapped[stick] ? 1 - axis : axis;
    return static_cast<float>(mDirectionModifier[stick][axis]) * mApp.prevStick[stick][source];
}

bool EController::StickMoved(int stick, float threshold, std::uint32_t filter) const
{
    for (int axis = 0; axis < 2; ++axis)
    {
        // Both values pass through the same filter, swap and sign, so the difference is real
        // movement. The threshold is inclusive.
        if (std::fabs(GetStick(stick, axis, filter) - GetLastStick(stick, axis, filter)) >= threshold)
            return true;
    }
    return false;
}

int EController::GetDirectionModifier(int stick, int axis) const
{
    return ValidStick(stick, axis) ? mDirectionModifier[stick][axis] : 1;
}

void EController::SetDirectionModifier(int stick, int axis, int modifier)
{
    // Only the sign of the modifier is kept, and 0 counts as positive, so a stick can't be scaled
    // or switched off here.
    if (ValidStick(stick, axis))
        mDirectionModifier[stick][axis] = modifier < 0 ? -1 : 1;
}

bool EController::AreAxesSwapped(int stick) const
{
    return stick >= 0 && stick < 2 && mAxesSwapped[stick];
}

void EController::SetAxesSwapped(int stick, bool swapped)
{
    if (stick >= 0 && stick < 2)
        mAxesSwapped[stick] = swapped;
}

void EController::GetControllerCursorPosition(EVec2* position) const
{
    if (position)
        *position = mApp.pointer;
}

bool EController::IsInUse() const
{
    if ((mApp.down | mApp.pressed | mApp.released) != 0)
        return true;
    return mApp.stick[0][0] != 0.0f || mApp.stick[0][1] != 0.0f || mApp.stick[1][0] != 0.0f || mApp.stick[1][1] != 0.0f;
}

// ---------------------------------------------------------------------------
// Filters

std::uint32_t EController::AddFilter(std::uint32_t buttons, const char*, std::uint32_t priority)
{
    // No query answers true in the frame of a filter change.
    ClearAppData((mStatusFlags & kCtrlValid) != 0);
    if (mTopFilter + 1 >= kMaxFilters)
        return 0;
    std::uint32_t id = ++s_nextFilterId;
    if (id == 0 || id == kNoFilter)
        id = s_nextFilterId = 1; // the two reserved ids are never handed out
    // Above every filter of lower or equal priority: equal priorities stack
    // in the order they arrive.
    int position = 0;
    // With priorities 1, 5, 5 in place, a new 5 goes to index 3 and a new 3 to index 1.
    while (position <= mTopFilter && mFilters[position].priority <= priority)
        ++position;
    // Shifts from the top down so that no record is overwritten before it has been copied.
    for (int i = mTopFilter; i >= position; --i)
        mFilters[i + 1] = mFilters[i];
    mFilters[position] = FilterRecord{id, priority, buttons};
    ++mTopFilter;
    return id;
}

// The snapshot is cleared here too, even for an unknown id, so a button that closes one screen
// isn't also read by the screen uncovered in that frame.
void EController::RemoveFilter(std::uint32_t id)
{
    ClearAppData((mStatusFlags & kCtrlValid) != 0);
    int index = GetFilterIndex(id);
    if (index < 0)
        return;
    for (int i = index; i < mTopFilter; ++i)
        mFilters[i] = mFilters[i + 1];
    mFilters[mTopFilter] = FilterRecord{};
    --mTopFilter;
}

void EController::ClearAllFilters()
{
    for (FilterRecord& record : mFilters)
        record = FilterRecord{};
    mTopFilter = -1;
}

void EController::AddBtnToFilter(std::uint32_t id, std::uint32_t buttons)
{
    int index = GetFilterIndex(id);
    if (index >= 0)
        mFilters[index].mask |= buttons;
}

void EController::RemoveBtnFromFilter(std::uint32_t id, std::uint32_t buttons)
{
    int index = GetFilterIndex(id);
    if (index >= 0)
        mFilters[index].mask &= ~buttons;
}

// The command is turned into button bits now. A later SetCommandMap does not change masks already
// built.
void EController::AddCmdToFilter(std::uint32_t id, std::uint32_t command)
{
    AddBtnToFilter(id, GetCmdButtonMask(command));
}

// Bits carry no count of who set them, so a button shared with another command is removed for
// both.
void EController::RemoveCmdFromFilter(std::uint32_t id, std::uint32_t command)
{
    RemoveBtnFromFilter(id, GetCmdButtonMask(command));
}

int EController::GetFilterIndex(std::uint32_t id) const
{
    if (id == 0)
        return -1;
    for (int i = 0; i <= mTopFilter; ++i)
    {
        if (mFilters[i].id == id)
            return i;
    }
    return -1;
}

std::uint32_t EController::GetFilterMask(std::uint32_t id) const
{
    // An unknown id sits below every filter: all of them hide from it.
    int index = GetFilterIndex(id);
    std::uint32_t mask = 0;
    // For an unknown id the index is -1, so the loop starts at 0 and takes in every record. For
    // the topmost filter it doesn't run, and nothing is hidden.
    for (int i = index + 1; i <= mTopFilter; ++i)
        mask |= mFilters[i].mask;
    return mask;
}

// ---------------------------------------------------------------------------
// Motors

bool EController::VibrateMotorOne(float strength)
{
    if (!IsStable() || !mRumbleEnabled)
        return false;
    // The time is left alone. At 0 the motor runs until it is stopped, because UpdateVibration
    // counts only nonzero times.
    mMotorOneStrength = strength;
    return true;
}

bool EController::VibrateMotorOne(float strength, float seconds)
{
    if (!mRumbleEnabled)
        return false;
    mMotorOneTime = seconds;
    return VibrateMotorOne(strength);
}

bool EController::VibrateMotorTwo(float strength)
{
    if (!IsStable() || !mRumbleEnabled)
        return false;
    mMotorTwoStrength = strength;
    return true;
}

bool EController::VibrateMotorTwo(float strength, float seconds)
{
    if (!mRumbleEnabled)
        return false;
    mMotorTwoTime = seconds;
    return VibrateMotorTwo(strength);
}

bool EController::VibrateAll(float s1, float s2)
{
    // Motor two is not tried when motor one refuses; the timed form below tries both before it
    // combines the answers.
    return VibrateMotorOne(s1) && VibrateMotorTwo(s2);
}

bool EController::VibrateAll(float s1, float s2, float t1, float t2)
{
    bool one = VibrateMotorOne(s1, t1);
    bool two = VibrateMotorTwo(s2, t2);
    return one && two;
}

bool EController::StopMotorOne()
{
    mMotorOneTime = 0.0f;
    mMotorOneStrength = 0.0f;
    return true;
}

// Schedules a stop by replacing the time left and keeping the strength. Passing 0 sets no timer,
// so the motor keeps running.
bool EController::StopMotorOne(float seconds)
{
    mMotorOneTime = seconds;
    return true;
}

bool EController::StopMotorTwo()
{
    mMotorTwoTime = 0.0f;
    mMotorTwoStrength = 0.0f;
    return true;
}

bool EController::StopMotorTwo(float seconds)
{
    mMotorTwoTime = seconds;
    return true;
}

bool EController::StopVibration()
{
    return StopMotorOne() && StopMotorTwo();
}

// With 0.05 s left and a _dt of 0.02, the motor stops in the third call. A time of exactly 0 means
// untimed and is skipped.
bool EController::UpdateVibration()
{
    if (mMotorOneTime != 0.0f)
    {
        mMotorOneTime -= _dt;
        if (mMotorOneTime <= 0.0f)
        {
            mMotorOneTime = 0.0f;
            StopMotorOne();
        }
    }
    if (mMotorTwoTime != 0.0f)
    {
        mMotorTwoTime -= _dt;
        if (mMotorTwoTime <= 0.0f)
        {
            mMotorTwoTime = 0.0f;
            StopMotorTwo();
        }
    }
    return true;
}

// Strengths and times must be saved before StopVibration, which zeroes them.
void EController::PauseMotors()
{
    mSavedMotors[0] = mMotorOneStrength;
    mSavedMotors[1] = mMotorTwoStrength;
    mSavedMotors[2] = mMotorOneTime;
    mSavedMotors[3] = mMotorTwoTime;
    StopVibration();
}

void EController::ResumeMotors()
{
    // Goes through the timed start, so a saved time of 0 comes back as an untimed rumble, and
    // rumble disabled in the meantime stays off.
    VibrateAll(mSavedMotors[0], mSavedMotors[1], mSavedMotors[2], mSavedMotors[3]);
}
