/*
 * Polls the controllers once a frame and turns their buttons, sticks and pointer into command
 * calls on interactors. Opening a session ties an interactor to a slot, builds a map sorted by
 * command and puts a filter on the controller; each update walks that map, and closing removes
 * both. Idle time is kept here too, reset by activity and otherwise counted up. The sessions are
 * separate except for one latch, which they all share.
 */
#include "interactors/core/InteractorInputManager.h"

#include "engine/console/input/EControllerManager.h"
#include "interactors/core/InteractorHost.h"

#include <algorithm>
#include <cmath>

namespace InteractorModule
{

namespace
{

constexpr std::uint32_t kCmdPointerX = 80;
constexpr std::uint32_t kCmdPointerY = 81;
constexpr std::uint32_t kCmdLatched = 79;

// Null also when there is no controller manager at all, so each caller has to test the result.
EController* ControllerAt(int index)
{
    return _pCtrlMan ? _pCtrlMan->GetController(index) : nullptr;
}

bool CmdPressed(EController& c, std::uint32_t command, std::uint32_t filter)
{
    return c.GetCmdResult(command, c.GetBtnPressedMask(filter), c.GetBtnDownMask(filter), false);
}

bool CmdReleased(EController& c, std::uint32_t command, std::uint32_t filter)
{
    // The released bits are joined to the held ones, so the last mask still includes buttons that
    // have just gone up.
    const std::uint32_t released = c.GetBtnReleasedMask(filter);
    return c.GetCmdResult(command, released, released | c.GetBtnDownMask(filter), false);
}

bool CmdDown(EController& c, std::uint32_t command, std::uint32_t filter)
{
    const std::uint32_t down = c.GetBtnDownMask(filter);
    return c.GetCmdResult(command, down, down, false);
}

bool CmdRepeat(EController& c, std::uint32_t command, std::uint32_t filter)
{
    return c.GetCmdResult(command, c.GetBtnRepeatMask(filter), c.GetBtnDownMask(filter), false);
}

} // namespace

// True means armed: the next press of the latched command may be sent. Being static, it outlives a
// session, so a press already sent in one is not sent again by another opened while the button is
// still held.
bool InteractorInputManager::s_latch = true;

void InteractorInputManager::InstanceData::Map(InteractorCommand command, bool stick, ECTRL_CMD source)
{
    // The search keeps mMap sorted, and the first source given for a command stays. Since
    // OpenSession maps buttons before sticks, a button wins over a stick for the same command.
    auto at = std::lower_bound(mMap.begin(), mMap.end(), command,
                               [](const Mapping& m, InteractorCommand c) { return m.first < c; });
    if (at != mMap.end() && at->first == command)
        return;
    mMap.insert(at, Mapping(command, {stick, source}));
}

bool InteractorInputManager::InstanceData::OpenSession(int index, Interactor* interactor, int buttonCount,
                                                       const ButtonSemantic* buttons, int stickCount,
                                                       const StickSemantic* sticks, const char* filterName,
                                                       int filterPriority)
{
    // An open session is refused, not replaced; it must be closed first or its filter would be
    // lost track of.
    if (mOpen)
        return false;
    mOpen = true;
    mInteractor = interactor;
    EController* controller = ControllerAt(index);
    // Without a controller the session still opens and fills its map, but has no filter, and -1
    // records that there is none to take off.
    mController = controller ? index : -1;
    if (controller)
        mFilterId = controller->AddFilter(0, filterName ? filterName : "InteractorInputManager(UNKNOWN)",
                                          static_cast<std::uint32_t>(filterPriority));
    for (int i = 0; i < buttonCount; ++i)
    {
        Map(buttons[i].command, false, buttons[i].controllerCommand);
        if (controller)
            controller->AddCmdToFilter(mFilterId, buttons[i].controllerCommand);
    }
    for (int i = 0; i < stickCount; ++i)
    {
        Map(sticks[i].command, true, PackStickCommand(sticks[i].stick, sticks[i].axis));
        if (controller)
            controller->AddBtnToFilter(mFilterId, sticks[i].stick != 0 ? kBtnStick1Bits : kBtnStick0Bits);
    }
    return true;
}

void InteractorInputManager::InstanceData::CloseSession()
{
    mOpen = false;
    // The filter comes off the controller it was put on, whichever player
    // that is.
    if (mFilterId != kNoFilterId)
    {
        // If the controller can no longer be found the filter ID is simply forgotten. A second
        // close finds no ID and changes nothing.
        if (EController* controller = ControllerAt(mController))
            controller->RemoveFilter(mFilterId);
        mFilterId = kNoFilterId;
    }
    mController = -1;
    mMap.clear();
    mInteractor = nullptr;
}

void InteractorInputManager::InstanceData::Update(float dt)
{
    if (!mInteractor)
        return;
    // The controller is looked up anew each frame by the interactor's player, so a missing one
    // skips the whole update, idle time included.
    EController* controller = ControllerAt(mInteractor->GetPlayerId());
    if (!controller)
        return;
    EController& c = *controller;
    const std::uint32_t filter = mFilterId;
    // The interactor must not close this session from within a command call: that would clear the
    // map being walked here and null mInteractor.
    for (const Mapping& mapping : mMap)
    {
        const InteractorCommand command = mapping.first;
        const ECTRL_CMD source = mapping.second.second;
        // The stick flag must be tested before the source number, because packed sticks share the
        // range of button commands: stick 0, axis 1 packs to plain 1.
        if (mapping.second.first)
        {
            int stick = 0;
            int axis = 0;
            UnpackStickCommand(source, &stick, &axis);
            const float last = c.GetLastStick(stick, axis, filter);
            float cur = c.GetStick(stick, axis, filter);
            float delta = std::fabs(last - cur);
            // While one of the hold buttons is down the stick reads as centred, so the interactor
            // gets a release each frame.
            if (c.GetBtnDownAny(kStickHoldMask, filter))
                cur = delta = 0.0f;
            // Taking a dead zone of 0.2 as an example: 0 to 0.8 is a press, 0.5 to 0.9 an update,
            // 0.9 to 0.1 a release. A stick eased from 0.1 to 0.25 changes by too little and gets
            // an update with no press before it, and one at rest is released every frame, so
            // handlers must cope with both.
            if (delta > kDeadZone)
            {
                if (std::fabs(cur) <= kDeadZone)
                    mInteractor->OnCommandReleased(command);
                else if (std::fabs(last) > kDeadZone)
                    mInteractor->OnCommandUpdate(command, cur);
                else
                    mInteractor->OnCommandPressed(command, cur);
            }
            else if (std::fabs(cur) > kDeadZone)
                mInteractor->OnCommandUpdate(command, cur);
            else
                mInteractor->OnCommandReleased(command);
        }
        else if (source == kCmdPointerX || source == kCmdPointerY)
        {
            // The pointer has no press or release: its position is sent every frame, changed or
            // not.
            EVec2 cursor;
            c.GetControllerCursorPosition(&cursor);
            mInteractor->OnCommandUpdate(command, source == kCmdPointerX ? cursor.x : cursor.y);
        }
        else if (source == kCmdLatched)
        {
            // Arms the latch again once the button is up, even if its release was never seen here,
            // for example because it fell between two sessions. It has to come before the press
            // test, which needs the latch armed.
            if (!s_latch)
                s_latch = !CmdDown(c, source, filter);
            if (CmdPressed(c, source, filter) && s_latch)
            {
                mInteractor->OnCommandPressed(command, 1.0f);
                s_latch = false;
            }
            else if (CmdReleased(c, source, filter))
            {
                mInteractor->OnCommandReleased(command);
                s_latch = true;
            }
        }
        else if (CmdPressed(c, source, filter))
            mInteractor->OnCommandPressed(command, 1.0f);
        else if (CmdReleased(c, source, filter))
            mInteractor->OnCommandReleased(command);
        else if (CmdRepeat(c, source, filter))
            mInteractor->OnCommandRepeated(command, 1.0f);
    }
    // Activity is asked for with kNoFilter instead of the session's own filter, so input that is
    // mapped to no command also counts.
    const bool touched = c.StickMoved(0, kDeadZone, kNoFilter) || c.StickMoved(1, kDeadZone, kNoFilter) ||
                         c.GetBtnDownAny(0xFFFFFFFFu, kNoFilter);
    // With the sequence-lots option on, idle time keeps growing even while the controller is in
    // use.
    if (!GetInteractorHost().IsSequenceLots() && touched)
        mInteractor->ResetIdleTime();
    else
        mInteractor->AddIdleTime(dt);
}

InteractorInputManager::InteractorInputManager(int sessionCount)
    : mInstances(static_cast<std::size_t>(std::max(sessionCount, 0)))
{
}

InteractorInputManager::~InteractorInputManager()
{
    // Closing takes the filters off the controllers, which would otherwise keep them after this
    // object is gone.
    for (InstanceData& instance : mInstances)
        instance.CloseSession();
}

void InteractorInputManager::Update(float dt)
{
    // While disabled the sessions stay open with their filters in place, but no commands are sent
    // and idle time stands still.
    if (!mEnabled)
        return;
    for (InstanceData& instance : mInstances)
        instance.Update(dt);
}

bool InteractorInputManager::OpenSession(int index, Interactor* interactor, int buttonCount,
                                         const ButtonSemantic* buttons, int stickCount, const StickSemantic* sticks,
                                         const char* filterName, int filterPriority)
{
    // The index picks both the session slot and the controller that gets the filter. False means
    // an index out of range or a slot already open.
    InstanceData* session = GetSessionData(index);
    return session && session->OpenSession(index, interactor, buttonCount, buttons, stickCount, sticks, filterName,
                                           filterPriority);
}

void InteractorInputManager::CloseSession(int index)
{
    if (InstanceData* session = GetSessionData(index))
        session->CloseSession();
}

InteractorInputManager::InstanceData* InteractorInputManager::GetSessionData(int index)
{
    if (index < 0 || index >= static_cast<int>(mInstances.size()))
        return nullptr;
    return &mInstances[static_cast<std::size_t>(index)];
}

InteractorInputManager::ECTRL_CMD InteractorInputManager::PackStickCommand(int stick, int axis)
{
    // The stick goes into the upper 16 bits and the axis into the lower: stick 1, axis 2 gives
    // 0x10002.
    return (static_cast<std::uint32_t>(stick) << 16) | (static_cast<std::uint32_t>(axis) & 0xFFFFu);
}

void InteractorInputManager::UnpackStickCommand(ECTRL_CMD command, int* stick, int* axis)
{
    // The cast through 16 signed bits brings a stick of -1 back as -1, while the axis is read
    // unsigned, so -1 would return as 65535. Either pointer may be null.
    if (stick)
        *stick = static_cast<std::int16_t>(command >> 16);
    if (axis)
        *axis = static_cast<int>(command & 0xFFFFu);
}

} // namespace InteractorModule
