#include "platform/wpad/WPAD.h"

#include "platform/wpad/WPADHost.h"

#include <mutex>
#include <vector>

namespace
{

struct Channel
{
    std::vector<WPADScriptEntry> script;
    std::uint32_t reads = 0;
    bool direct = false;
    WPADScriptEntry directEntry{0, false, {}};
    // The script line that WPADDisconnect cut off; the remote stays off
    // until a later line.
    long disconnectedLine = -2;
    bool wasConnected = false;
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

// The line in force at the frame (-1: none yet).
long LineAt(const Channel& channel, std::uint32_t frame)
{
    long line = -1;
    for (std::size_t i = 0; i < channel.script.size() && channel.script[i].frame <= frame; ++i)
        line = static_cast<long>(i);
    return line;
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
        c.directEntry.connected = false;
    else
        c.disconnectedLine = LineAt(c, c.reads > 0 ? c.reads - 1 : 0);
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
        std::uint32_t frame = c.reads++;
        WPADScriptEntry entry{0, false, {}};
        if (c.direct)
        {
            entry = c.directEntry;
        }
        else
        {
            long line = LineAt(c, frame);
            if (line >= 0 && line != c.disconnectedLine)
                entry = c.script[static_cast<std::size_t>(line)];
        }
        if (entry.connected)
        {
            KPADStatus sample = entry.state;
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
        c.wasConnected = entry.connected;
        if (!entry.connected)
            c.motorOn = false;
        if (c.infoRequest)
        {
            *c.infoRequest = c.info;
            c.infoRequest->attach = entry.state.devType == WPAD_DEV_NUNCHUK || entry.state.devType == WPAD_DEV_CLASSIC;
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
    gChannels[channel].directEntry = WPADScriptEntry{0, true, state};
}

void WPADHostDisconnect(std::int32_t channel)
{
    if (!ValidChannel(channel))
        return;
    std::lock_guard<std::mutex> lock(gMutex);
    gChannels[channel].direct = true;
    gChannels[channel].directEntry.connected = false;
}

void WPADHostSetInfo(std::int32_t channel, const WPADInfo& info)
{
    if (!ValidChannel(channel))
        return;
    std::lock_guard<std::mutex> lock(gMutex);
    gChannels[channel].info = info;
}

void WPADHostSetScript(std::int32_t channel, std::vector<WPADScriptEntry> script)
{
    if (!ValidChannel(channel))
        return;
    std::lock_guard<std::mutex> lock(gMutex);
    Channel& c = gChannels[channel];
    c.script = std::move(script);
    c.reads = 0;
    c.direct = false;
    c.disconnectedLine = -2;
}

void WPADHostReset()
{
    std::lock_guard<std::mutex> lock(gMutex);
    for (Channel& channel : gChannels)
        channel = Channel{};
}
