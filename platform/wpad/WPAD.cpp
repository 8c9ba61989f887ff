#include "platform/wpad/WPAD.h"

#include "platform/host/InputSource.h"

#include <mutex>

namespace
{

struct Channel
{
    // Set by the host controls: the input source is not asked.
    bool direct = false;
    bool directConnected = false;
    KPADStatus directState;
    bool wasConnected = false;
    std::uint8_t lastDevType = WPAD_DEV_CORE;
    std::uint32_t lastHold = 0;
    bool motorOn = false;
    std::uint32_t motorCommands = 0;
    bool dpdEnabled = false;
    WPADInfo info;
    WPADInfo* infoRequest = nullptr;
    WPADCallback infoCallback = nullptr;
};

std::mutex gMutex;
Channel gChannels[WPAD_MAX_CONTROLLERS];

bool ValidChannel(std::int32_t channel)
{
    return channel >= 0 && channel < WPAD_MAX_CONTROLLERS;
}

} // namespace

void WPADRegisterAllocator(WPADAlloc, WPADFree) {}

void WPADDisconnect(std::int32_t channel)
{
    if (!ValidChannel(channel))
        return;
    std::lock_guard<std::mutex> lock(gMutex);
    Channel& c = gChannels[channel];
    if (c.direct)
        c.directConnected = false;
    else if (const std::shared_ptr<InputSource> source = InputHostSource())
        source->DisconnectRemote(channel);
    c.motorOn = false;
}

void WPADControlMotor(std::int32_t channel, std::uint32_t command)
{
    if (!ValidChannel(channel))
        return;
    std::lock_guard<std::mutex> lock(gMutex);
    gChannels[channel].motorOn = command == WPAD_MOTOR_RUMBLE;
    ++gChannels[channel].motorCommands;
}

std::int32_t WPADGetInfoAsync(std::int32_t channel, WPADInfo* info, WPADCallback callback)
{
    if (!ValidChannel(channel) || !info)
        return WPAD_ERR_NO_CONTROLLER;
    std::lock_guard<std::mutex> lock(gMutex);
    Channel& c = gChannels[channel];
    if (!c.wasConnected)
        return WPAD_ERR_NO_CONTROLLER;
    if (c.infoRequest)
        return WPAD_ERR_BUSY;
    c.infoRequest = info;
    c.infoCallback = callback;
    return WPAD_ERR_NONE;
}

std::int32_t WPADProbe(std::int32_t channel, std::uint32_t* type)
{
    if (!ValidChannel(channel))
        return WPAD_ERR_NO_CONTROLLER;
    std::lock_guard<std::mutex> lock(gMutex);
    const Channel& c = gChannels[channel];
    if (type)
        *type = c.wasConnected ? c.lastDevType : WPAD_DEV_NOT_FOUND;
    return c.wasConnected ? WPAD_ERR_NONE : WPAD_ERR_NO_CONTROLLER;
}

void KPADInit() {}

std::int32_t KPADRead(std::int32_t channel, KPADStatus* samples, std::uint32_t length)
{
    if (!ValidChannel(channel) || !samples || length == 0)
        return 0;
    WPADCallback callback = nullptr;
    std::int32_t result = 0;
    {
        std::lock_guard<std::mutex> lock(gMutex);
        Channel& c = gChannels[channel];
        KPADStatus state;
        bool connected = false;
        std::int32_t battery = -1;
        if (c.direct)
        {
            connected = c.directConnected;
            state = c.directState;
        }
        else if (const std::shared_ptr<InputSource> source = InputHostSource())
        {
            connected = source->ReadRemote(channel, state);
            battery = connected ? source->RemoteBattery(channel) : -1;
        }
        if (connected)
        {
            c.lastDevType = state.devType;
            KPADStatus sample = state;
            sample.trig = sample.hold & ~c.lastHold;
            sample.release = c.lastHold & ~sample.hold;
            sample.wpadErr = WPAD_ERR_NONE;
            c.lastHold = sample.hold;
            samples[0] = sample;
            result = 1;
        }
        else if (c.wasConnected)
        {
            // One sample tells the reader that the remote has gone.
            KPADStatus gone;
            gone.wpadErr = WPAD_ERR_NO_CONTROLLER;
            gone.devType = WPAD_DEV_NONE;
            samples[0] = gone;
            c.lastHold = 0;
            result = 1;
        }
        c.wasConnected = connected;
        if (!connected)
            c.motorOn = false;
        if (c.infoRequest)
        {
            *c.infoRequest = c.info;
            c.infoRequest->attach = state.devType == WPAD_DEV_NUNCHUK || state.devType == WPAD_DEV_CLASSIC;
            if (battery >= 0)
            {
                c.infoRequest->battery = static_cast<std::uint8_t>(battery);
                c.infoRequest->lowBat = battery <= 1;
            }
            c.infoRequest = nullptr;
            callback = c.infoCallback;
            c.infoCallback = nullptr;
        }
    }
    if (callback)
        callback(channel, WPAD_ERR_NONE);
    return result;
}

void KPADSetPosParam(std::int32_t, float, float) {}

void KPADSetAccParam(std::int32_t, float, float) {}

void KPADEnableDPD(std::int32_t channel)
{
    if (!ValidChannel(channel))
        return;
    std::lock_guard<std::mutex> lock(gMutex);
    gChannels[channel].dpdEnabled = true;
}

void KPADDisableDPD(std::int32_t channel)
{
    if (!ValidChannel(channel))
        return;
    std::lock_guard<std::mutex> lock(gMutex);
    gChannels[channel].dpdEnabled = false;
}

bool WPADHostIsMotorOn(std::int32_t channel)
{
    if (!ValidChannel(channel))
        return false;
    std::lock_guard<std::mutex> lock(gMutex);
    return gChannels[channel].motorOn;
}

std::uint32_t WPADHostGetMotorCommands(std::int32_t channel)
{
    if (!ValidChannel(channel))
        return 0;
    std::lock_guard<std::mutex> lock(gMutex);
    return gChannels[channel].motorCommands;
}

bool WPADHostIsConnected(std::int32_t channel)
{
    if (!ValidChannel(channel))
        return false;
    std::lock_guard<std::mutex> lock(gMutex);
    return gChannels[channel].wasConnected;
}

bool WPADHostIsDPDEnabled(std::int32_t channel)
{
    if (!ValidChannel(channel))
        return false;
    std::lock_guard<std::mutex> lock(gMutex);
    return gChannels[channel].dpdEnabled;
}

void WPADHostSetState(std::int32_t channel, const KPADStatus& state)
{
    if (!ValidChannel(channel))
        return;
    std::lock_guard<std::mutex> lock(gMutex);
    gChannels[channel].direct = true;
    gChannels[channel].directConnected = true;
    gChannels[channel].directState = state;
}

void WPADHostDisconnect(std::int32_t channel)
{
    if (!ValidChannel(channel))
        return;
    std::lock_guard<std::mutex> lock(gMutex);
    gChannels[channel].direct = true;
    gChannels[channel].directConnected = false;
}

void WPADHostSetInfo(std::int32_t channel, const WPADInfo& info)
{
    if (!ValidChannel(channel))
        return;
    std::lock_guard<std::mutex> lock(gMutex);
    gChannels[channel].info = info;
}

void WPADHostReset()
{
    std::lock_guard<std::mutex> lock(gMutex);
    for (Channel& channel : gChannels)
        channel = Channel{};
}
