/*
 * Keeps the mixing levels of each voice and turns them into left and right gains. The setters go
 * through Modify, which changes a channel under the interrupt lock and marks it dirty.
 * MIXUpdateSettings later works out the dirty channels with MixOf and passes the gains to AX by
 * voice index. A channel has to be set up with MIXInitChannel to be heard, since an unused one is
 * mixed as silent.
 */
#include "platform/mix/MIX.h"

#include "platform/ax/AX.h"
#include "platform/os/OS.h"

#include <algorithm>
#include <cmath>

namespace
{

struct Channel
{
    bool used = false;
    bool mute = false;
    bool dirty = false;
    std::uint32_t mode = 0;
    int input = 0;
    int fader = 0;
    int auxA = MIX_VOLUME_MIN;
    int auxB = MIX_VOLUME_MIN;
    int auxC = MIX_VOLUME_MIN;
    int pan = 64;
    int span = 127;
};

// Guarded by the interrupt lock; one channel per voice, by voice index.
Channel sChannels[AX_MAX_VOICES];
std::uint32_t sSoundMode = MIX_SOUND_MODE_STEREO;

// Null for a missing voice or an index outside the table; Modify then does nothing and Get answers
// 0.
Channel* ChannelOf(const AXVPB* voice)
{
    if (!voice || voice->index < 0 || voice->index >= AX_MAX_VOICES)
        return nullptr;
    return &sChannels[voice->index];
}

template <typename Change>
void Modify(AXVPB* voice, Change change)
{
    OSInterruptGuard guard;
    if (Channel* c = ChannelOf(voice))
    {
        change(*c);
        c->dirty = true;
    }
}

template <typename Read>
int Get(const AXVPB* voice, Read read)
{
    OSInterruptGuard guard;
    const Channel* c = ChannelOf(voice);
    return c ? read(*c) : 0;
}

float LinearOf(int dB)
{
    if (dB <= MIX_VOLUME_MIN)
        return 0.0f;
    // The divisor is 200 because dB counts tenths: -60 gives 10^-0.3, about 0.501. The cap at 60
    // gives about 1.995, which is 65381 in 1.15 fixed point and so still fits 16 bits.
    return std::pow(10.0f, static_cast<float>(std::min(dB, 60)) / 200.0f);
}

// A gain of 1.0 becomes 32768; the clamp keeps the conversion to 16 bits from going out of range.
std::uint16_t Fixed(float gain)
{
    float fixed = gain * 32768.0f;
    return static_cast<std::uint16_t>(std::clamp(fixed, 0.0f, 65535.0f));
}

AXPBMIX MixOf(const Channel& c)
{
    AXPBMIX mix;
    if (c.mute || !c.used)
        return mix;
    int level = c.input + c.fader;
    // Each level is tested by itself because the sum can hide a silent one: input -904 with fader
    // 60 adds up to -844, which LinearOf would turn into a small gain above zero.
    if (c.input <= MIX_VOLUME_MIN || c.fader <= MIX_VOLUME_MIN)
        return mix;
    float gain = LinearOf(level);
    float left = gain;
    float right = gain;
    if (sSoundMode != MIX_SOUND_MODE_MONO)
    {
        // Equal power, unity in the middle.
        constexpr float kHalfPi = 1.57079632679f;
        float p = static_cast<float>(std::clamp(c.pan, 0, 127)) / 127.0f;
        // Pan 0 gives left 1 and right 0. At 64, p is about 0.504: left comes to about 0.994, and
        // right to 1.006, which the minimum cuts to 1. Panning thus lowers the far side and never
        // raises the near one above the channel's gain.
        left = gain * std::min(1.0f, std::sqrt(2.0f) * std::cos(p * kHalfPi));
        right = gain * std::min(1.0f, std::sqrt(2.0f) * std::sin(p * kHalfPi));
    }
    mix.left = Fixed(left);
    mix.right = Fixed(right);
    return mix;
}

} // namespace

void MIXInit()
{
    OSInterruptGuard guard;
    for (Channel& c : sChannels)
        c = Channel{};
}

void MIXQuit()
{
    MIXInit();
}

void MIXSetSoundMode(std::uint32_t mode)
{
    OSInterruptGuard guard;
    sSoundMode = mode;
    for (Channel& c : sChannels)
        c.dirty = c.used;
}

std::uint32_t MIXGetSoundMode()
{
    OSInterruptGuard guard;
    return sSoundMode;
}

void MIXInitChannel(AXVPB* voice, std::uint32_t mode, int input, int auxA, int auxB, int auxC, int pan, int span,
                    int fader)
{
    Modify(voice, [&](Channel& c) {
        // Starting from a fresh Channel drops a mute left by the voice's previous use. The pan is
        // stored here as given, and MixOf clamps it when it is used.
        c = Channel{};
        c.used = true;
        c.mode = mode;
        c.input = input;
        c.auxA = auxA;
        c.auxB = auxB;
        c.auxC = auxC;
        c.pan = pan;
        c.span = span;
        c.fader = fader;
    });
}

void MIXReleaseChannel(AXVPB* voice)
{
    Modify(voice, [](Channel& c) { c.used = false; });
}

void MIXMute(AXVPB* voice)
{
    Modify(voice, [](Channel& c) { c.mute = true; });
}

void MIXUnMute(AXVPB* voice)
{
    Modify(voice, [](Channel& c) { c.mute = false; });
}

bool MIXIsMute(const AXVPB* voice)
{
    return Get(voice, [](const Channel& c) { return c.mute ? 1 : 0; }) != 0;
}

void MIXSetInput(AXVPB* voice, int dB)
{
    Modify(voice, [dB](Channel& c) { c.input = dB; });
}

int MIXGetInput(const AXVPB* voice)
{
    return Get(voice, [](const Channel& c) { return c.input; });
}

void MIXSetFader(AXVPB* voice, int dB)
{
    Modify(voice, [dB](Channel& c) { c.fader = dB; });
}

int MIXGetFader(const AXVPB* voice)
{
    return Get(voice, [](const Channel& c) { return c.fader; });
}

void MIXSetPan(AXVPB* voice, int pan)
{
    Modify(voice, [pan](Channel& c) { c.pan = std::clamp(pan, 0, 127); });
}

int MIXGetPan(const AXVPB* voice)
{
    return Get(voice, [](const Channel& c) { return c.pan; });
}

void MIXSetSPan(AXVPB* voice, int span)
{
    Modify(voice, [span](Channel& c) { c.span = std::clamp(span, 0, 127); });
}

int MIXGetSPan(const AXVPB* voice)
{
    return Get(voice, [](const Channel& c) { return c.span; });
}

void MIXSetAuxA(AXVPB* voice, int dB)
{
    Modify(voice, [dB](Channel& c) { c.auxA = dB; });
}

void MIXSetAuxB(AXVPB* voice, int dB)
{
    Modify(voice, [dB](Channel& c) { c.auxB = dB; });
}

void MIXSetAuxC(AXVPB* voice, int dB)
{
    Modify(voice, [dB](Channel& c) { c.auxC = dB; });
}

void MIXUpdateSettings()
{
    OSInterruptGuard guard;
    // The voice blocks are reached through their indexes; the mixer keeps
    // no pointers of its own, so a dropped voice leaves nothing dangling.
    for (int i = 0; i < AX_MAX_VOICES; ++i)
    {
        // The flag is cleared and the levels are read under the one lock, so a later change marks
        // the channel again for the next update.
        Channel& c = sChannels[i];
        if (!c.dirty)
            continue;
        c.dirty = false;
        AXHostSetVoiceMixByIndex(i, MixOf(c));
    }
}

std::uint16_t MIXHostGainOf(int dB)
{
    return Fixed(LinearOf(dB));
}

void MIXHostReset()
{
    // MIXInit leaves the sound mode alone, so it is set back separately.
    MIXInit();
    OSInterruptGuard guard;
    sSoundMode = MIX_SOUND_MODE_STEREO;
}
