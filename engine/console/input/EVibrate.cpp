/*
 * Passes vibration requests for a port to the logical controller of the same index, found through
 * _pCtrlMan. TurnOn and TurnOff keep an on flag per port, which StopAllVibration uses to pick the
 * controllers it stops.
 */
#include "engine/console/input/EVibrate.h"

#include "engine/console/input/EControllerManager.h"

#include <cstring>

std::uint8_t EVibrate::s_u8SysAlign[6] = {};

namespace
{

EController* PortController(unsigned port)
{
    // The upper bound keeps the cast to int from turning negative. GetController then rejects
    // indices above 3, so callers only have to test for null.
    if (!_pCtrlMan || port > 0x7FFFFFFFu)
        return nullptr;
    return _pCtrlMan->GetController(static_cast<int>(port));
}

} // namespace

EVibrate::EVibrate()
{
    std::memset(s_u8SysAlign, 0, sizeof(s_u8SysAlign));
}

void EVibrate::Enable()
{
    // A repeated call must not reach the loop below, which would switch off ports already turned
    // on.
    if (mEnabled)
        return;
    mEnabled = true;
    mSecond = false;
    for (Port& port : mPorts)
        port.on = 0;
}

bool EVibrate::TurnOn(unsigned port)
{
    if (IsPortInvalid(port))
        return false; // nothing is stored outside the two ports
    EController* controller = PortController(port);
    // A missing controller stores 0, so a failed TurnOn also clears an earlier on state.
    mPorts[port].on = controller && controller->IsConsoleController() ? 1 : 0;
    return mPorts[port].on != 0;
}

void EVibrate::TurnOff(unsigned port)
{
    if (!IsPortInvalid(port))
        mPorts[port].on = 0;
}

bool EVibrate::IsControllerOn(unsigned port) const
{
    return !IsPortInvalid(port) && mPorts[port].on != 0;
}

bool EVibrate::IsControllerReady(unsigned port) const
{
    return IsControllerOn(port);
}

bool EVibrate::VibrateMotorOne(unsigned port, float strength, float seconds)
{
    EController* controller = PortController(port);
    return controller && controller->VibrateMotorOne(strength, seconds);
}

bool EVibrate::VibrateAll(unsigned port, float s1, float s2, float t1, float t2)
{
    EController* controller = PortController(port);
    return controller && controller->VibrateAll(s1, s2, t1, t2);
}

void EVibrate::StopAllVibration()
{
    for (unsigned port = 0; port < 4; ++port)
    {
        // Also skips the port numbers that have no stored flag.
        if (!IsControllerOn(port))
            continue;
        if (EController* controller = PortController(port))
            controller->StopVibration();
    }
}
