#include "platform/pad/PAD.h"

#include "platform/pad/PADHost.h"

#include <cmath>
#include <mutex>
#include <vector>

namespace
{

struct Channel
{
    std::vector<PADScriptEntry> script;
    std::uint32_t reads = 0;
    bool direct = false; // set by PADHostSetState: the script is not used
    PADStatus directState;
    bool motorOn = false;
};

std::mutex gMutex;
Channel gChannels[PAD_MAX_CONTROLLERS];

bool ValidChannel(std::int32_t channel)
{
    return channel >= 0 && channel < PAD_MAX_CONTROLLERS;
}

PADStatus ScriptedState(const Channel& channel, std::uint32_t frame)
{
    PADStatus state; // not connected before the first line
    for (const PADScriptEntry& entry : channel.script)
    {
        if (entry.frame > frame)
            break;
        state = entry.state;
    }
    return state;
}

void ClampStick(std::int8_t& x, std::int8_t& y)
{
    constexpr int kDeadZone = 15;
    int ix = x;
    int iy = y;
    int squared = ix * ix + iy * iy;
    if (squared < kDeadZone * kDeadZone)
    {
        x = 0;
        y = 0;
        return;
    }
    double length = std::sqrt(static_cast<double>(squared));
    double scale = (length - kDeadZone) / length;
    x = static_cast<std::int8_t>(std::trunc(ix * scale));
    y = static_cast<std::int8_t>(std::trunc(iy * scale));
}

void ClampTrigger(std::uint8_t& value)
{
    constexpr int kMin = 30;
    constexpr int kMax = 180;
    int v = value;
    if (v <= kMin)
        v = 0;
    else
        v = (v > kMax ? kMax : v) - kMin;
    value = static_cast<std::uint8_t>(v);
}

} // namespace

bool PADInit()
{
    return true;
}

void PADRead(PADStatus* status)
{
    if (!status)
        return;
    std::lock_guard<std::mutex> lock(gMutex);
    for (std::int32_t i = 0; i < PAD_MAX_CONTROLLERS; ++i)
    {
        Channel& channel = gChannels[i];
        status[i] = channel.direct ? channel.directState : ScriptedState(channel, channel.reads);
        ++channel.reads;
    }
}

bool PADReset(std::uint32_t)
{
    return true;
}

bool PADRecalibrate(std::uint32_t)
{
    return true;
}

void PADClampCircle(PADStatus* status)
{
    if (!status)
        return;
    for (std::int32_t i = 0; i < PAD_MAX_CONTROLLERS; ++i)
    {
        PADStatus& pad = status[i];
        if (pad.err != PAD_ERR_NONE)
            continue;
        ClampStick(pad.stickX, pad.stickY);
        ClampStick(pad.substickX, pad.substickY);
        ClampTrigger(pad.triggerLeft);
        ClampTrigger(pad.triggerRight);
    }
}

void PADControlMotor(std::int32_t channel, std::uint32_t command)
{
    if (!ValidChannel(channel))
        return;
    std::lock_guard<std::mutex> lock(gMutex);
    gChannels[channel].motorOn = command == PAD_MOTOR_RUMBLE;
}

bool PADHostIsMotorOn(std::int32_t channel)
{
    if (!ValidChannel(channel))
        return false;
    std::lock_guard<std::mutex> lock(gMutex);
    return gChannels[channel].motorOn;
}

void PADHostSetState(std::int32_t channel, const PADStatus& state)
{
    if (!ValidChannel(channel))
        return;
    std::lock_guard<std::mutex> lock(gMutex);
    gChannels[channel].direct = true;
    gChannels[channel].directState = state;
}

void PADHostSetScript(std::int32_t channel, std::vector<PADScriptEntry> script)
{
    if (!ValidChannel(channel))
        return;
    std::lock_guard<std::mutex> lock(gMutex);
    gChannels[channel].script = std::move(script);
    gChannels[channel].reads = 0;
    gChannels[channel].direct = false;
}

void PADHostReset()
{
    std::lock_guard<std::mutex> lock(gMutex);
    for (Channel& channel : gChannels)
        channel = Channel{};
}
