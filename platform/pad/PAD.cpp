#include "platform/pad/PAD.h"

#include "platform/host/InputSource.h"

#include <cmath>
#include <mutex>

namespace
{

struct Channel
{
    bool direct = false; // set by PADHostSetState: the input source is not asked
    PADStatus directState;
    bool motorOn = false;
};

std::mutex gMutex;
Channel gChannels[PAD_MAX_CONTROLLERS];

bool ValidChannel(std::int32_t channel)
{
    return channel >= 0 && channel < PAD_MAX_CONTROLLERS;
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
    const std::shared_ptr<InputSource> source = InputHostSource();
    for (std::int32_t i = 0; i < PAD_MAX_CONTROLLERS; ++i)
    {
        Channel& channel = gChannels[i];
        if (channel.direct)
            status[i] = channel.directState;
        else if (source)
            source->ReadPad(i, status[i]);
        else
            status[i] = PADStatus{};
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

void PADHostReset()
{
    std::lock_guard<std::mutex> lock(gMutex);
    for (Channel& channel : gChannels)
        channel = Channel{};
}
