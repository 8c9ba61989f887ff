/*
 * Mixes a fixed table of voices into 16-bit stereo frames, paced by the audio interface's frame
 * clock. For each frame the clock calls FrameCallback, which lets the user callback adjust voices,
 * then has AXHostMix sum the running ones and submits the result. Each voice pulls its input
 * through NextSample, which decodes, advances the address and handles loop and end. The other
 * functions edit the same table under the interrupt lock, so a change falls between two mixes and
 * never inside one.
 */
#include "platform/ax/AX.h"

#include "platform/ai/AI.h"
#include "platform/os/OS.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace
{

// Guarded by the interrupt lock.
AXVPB sVoices[AX_MAX_VOICES];
bool sInitialised = false;
AXUserCallback sUserCallback = nullptr;
std::uint32_t sMode = AX_MODE_STEREO;

std::int16_t Clamp16(std::int64_t value)
{
    return static_cast<std::int16_t>(std::clamp<std::int64_t>(value, -32768, 32767));
}

// Voice addresses are host pointers held as integers and scaled to the format's unit, so callers
// convert back to bytes first: times 2 for PCM samples, halved for ADPCM nibbles.
const std::uint8_t* BytePointer(std::uint64_t byteAddress)
{
    return reinterpret_cast<const std::uint8_t*>(static_cast<std::uintptr_t>(byteAddress));
}

// Coefficients have 11 fraction bits, so the nibble is scaled by 2048 to match and 1024 rounds the
// final shift. With scale 3, nibble 15 (-1), a first coefficient of 2048, a second of 0 and
// history1 of 100, the sum is -16384 + 1024 + 204800 = 189440, which shifts down to 92. The
// clamped result becomes the new history, so samples must be decoded in order.
std::int16_t DecodeNibble(int nibble, std::uint16_t predScale, const std::int16_t coefficients[16],
                          std::int16_t& history1, std::int16_t& history2)
{
    int predictor = (predScale >> 4) & 7;
    int scale = predScale & 0xF;
    int signedNibble = nibble >= 8 ? nibble - 16 : nibble;
    // Wide enough for any coefficients and history a sound may carry.
    std::int64_t sample = (std::int64_t{signedNibble} * (1 << scale) * 2048 + 1024 +
                           std::int64_t{coefficients[2 * predictor]} * history1 +
                           std::int64_t{coefficients[2 * predictor + 1]} * history2) >>
                          11;
    std::int16_t out = Clamp16(sample);
    history2 = history1;
    history1 = out;
    return out;
}

// The voice's next input sample; advances its address. A voice that stops
// answers silence from then on.
std::int16_t NextSample(AXVPB& v)
{
    if (v.state != AX_PB_STATE_RUN)
        return 0;
    std::int16_t sample = 0;
    AXPBADDR& a = v.addr;
    if (a.format == AX_PB_FORMAT_PCM16)
    {
        // PCM samples are stored high byte first, whatever the host's byte order.
        sample = static_cast<std::int16_t>((BytePointer(a.currentAddress * 2)[0] << 8) |
                                           BytePointer(a.currentAddress * 2)[1]);
    }
    else
    {
        // A frame is 16 nibbles, so a multiple of 16 is a header. This relies on sound data
        // starting on an 8-byte boundary in host memory.
        if ((a.currentAddress & 15) == 0)
        {
            v.adpcm.predScale = *BytePointer(a.currentAddress >> 1);
            a.currentAddress += 2;
        }
        std::uint8_t byte = *BytePointer(a.currentAddress >> 1);
        int nibble = (a.currentAddress & 1) ? (byte & 0xF) : (byte >> 4);
        sample = DecodeNibble(nibble, v.adpcm.predScale, v.adpcm.coefficients, v.adpcm.history1, v.adpcm.history2);
    }
    // Tested after the read, so the end address is inclusive: a PCM loop from 100 to 103 plays 103
    // and then 100. Using >= also catches an end address moved behind the current one.
    if (a.currentAddress >= a.endAddress)
    {
        if (a.loopFlag)
        {
            a.currentAddress = a.loopAddress;
            // A loop address inside a frame skips its header, so the scale
            // comes from that frame's header byte. A sound that starts
            // over starts from silence; a stream's ring goes on from the
            // samples just played.
            if (a.format != AX_PB_FORMAT_PCM16)
                v.adpcm.predScale = *BytePointer((a.loopAddress & ~std::uint64_t{15}) >> 1);
            if (v.type != AX_PB_TYPE_STREAM)
            {
                v.adpcm.history1 = 0;
                v.adpcm.history2 = 0;
            }
        }
        else
        {
            a.currentAddress = a.loopAddress;
            // The sample just decoded is still returned; silence begins with the next call.
            v.state = AX_PB_STATE_STOP;
        }
    }
    else
    {
        ++a.currentAddress;
    }
    return sample;
}

void MixVoice(AXVPB& v, std::int32_t* accumulator, std::uint32_t count)
{
    // The first mix after a new address decodes one sample ahead. The previous sample is zero, so
    // an interpolating voice ramps up from silence.
    if (!v.primed)
    {
        v.decodedPrevious = 0;
        v.decodedCurrent = NextSample(v);
        v.fraction = 0;
        v.primed = true;
    }
    const std::int32_t left = v.mix.left;
    const std::int32_t right = v.mix.right;
    const std::uint32_t ratio = v.srcType == AX_SRC_TYPE_NONE ? 0x10000u : v.src.ratio;
    const bool interpolate = v.srcType != AX_SRC_TYPE_NONE;
    for (std::uint32_t i = 0; i < count; ++i)
    {
        std::int32_t sample = v.decodedCurrent;
        // The fraction stays below 0x10000 here, but a full-range difference times it exceeds 32
        // bits, hence the 64-bit product.
        if (interpolate)
            sample = v.decodedPrevious +
                     static_cast<std::int32_t>((static_cast<std::int64_t>(v.decodedCurrent - v.decodedPrevious) *
                                                static_cast<std::int64_t>(v.fraction)) >>
                                               16);
        // Even the largest gain, 65535, times -32768 fits in 32 bits. A gain of 0x8000 gives the
        // sample back unchanged.
        accumulator[2 * i] += (sample * left) >> 15;
        accumulator[2 * i + 1] += (sample * right) >> 15;
        v.fraction += ratio;
        // Takes as many input samples as the ratio calls for. At 0x18000 (1.5) the fraction goes
        // 0, 0x8000, 0, consuming one sample and then two.
        while (v.fraction >= 0x10000u)
        {
            v.fraction -= 0x10000u;
            v.decodedPrevious = v.decodedCurrent;
            v.decodedCurrent = NextSample(v);
        }
        // A voice that stops mid-block plays out its last decoded samples; once both are zero, the
        // rest of the block would add nothing.
        if (v.state != AX_PB_STATE_RUN && v.decodedCurrent == 0 && v.decodedPrevious == 0)
            break;
    }
}

void FrameCallback()
{
    // The interrupt lock is held: the frame clock runs callbacks so.
    if (!sInitialised)
        return;
    // Runs before the mix, so voice changes made here are heard in this same frame.
    if (sUserCallback)
        sUserCallback();
    std::int16_t frame[AI_FRAME_SAMPLES * 2];
    AXHostMix(frame, AI_FRAME_SAMPLES);
    AIHostSubmitFrame(frame);
}

// The index is the voice's place in the table and must survive the wipe, since AXAcquireVoice and
// AXFreeVoice pass it back in here.
void ResetVoice(AXVPB& v, int index)
{
    v = AXVPB{};
    v.index = index;
}

} // namespace

void AXInit()
{
    {
        OSInterruptGuard guard;
        if (sInitialised)
            return;
        for (int i = 0; i < AX_MAX_VOICES; ++i)
            ResetVoice(sVoices[i], i);
        sUserCallback = nullptr;
        sMode = AX_MODE_STEREO;
        sInitialised = true;
        AIRegisterDMACallback(FrameCallback);
    }
    // The clock is started only once the voices and the callback are in place, and with the lock
    // released.
    AIInit(nullptr);
}

// Silences every voice without calling drop callbacks. It removes whatever frame callback is
// registered at the time, even one chained after FrameCallback, and leaves the frame clock
// running.
void AXQuit()
{
    OSInterruptGuard guard;
    if (!sInitialised)
        return;
    AIRegisterDMACallback(nullptr);
    for (int i = 0; i < AX_MAX_VOICES; ++i)
        ResetVoice(sVoices[i], i);
    sUserCallback = nullptr;
    sInitialised = false;
}

bool AXIsInit()
{
    OSInterruptGuard guard;
    return sInitialised;
}

AXUserCallback AXRegisterCallback(AXUserCallback callback)
{
    OSInterruptGuard guard;
    AXUserCallback old = sUserCallback;
    sUserCallback = callback;
    return old;
}

void AXSetMode(std::uint32_t mode)
{
    OSInterruptGuard guard;
    sMode = mode;
}

std::uint32_t AXGetMode()
{
    OSInterruptGuard guard;
    return sMode;
}

AXVPB* AXAcquireVoice(std::uint32_t priority, AXVoiceCallback dropCallback, std::uint32_t userContext)
{
    OSInterruptGuard guard;
    if (!sInitialised || priority < 1 || priority > 31)
        return nullptr;
    AXVPB* chosen = nullptr;
    for (AXVPB& v : sVoices)
    {
        if (!v.acquired)
        {
            chosen = &v;
            break;
        }
    }
    if (!chosen)
    {
        for (AXVPB& v : sVoices)
        {
            // Only a strictly lower priority can be taken, and a tie goes to the lowest index.
            // With voices at 5, 3 and 3, a request at 4 takes the first 3, while a request at 3
            // gets null.
            if (v.priority < priority && (!chosen || v.priority < chosen->priority))
                chosen = &v;
        }
        if (!chosen)
            return nullptr;
        // Saved first because the reset wipes it. The callback then runs under the lock and sees a
        // voice that is already silent, with only its index left to identify it.
        AXVoiceCallback callback = chosen->dropCallback;
        ResetVoice(*chosen, chosen->index);
        if (callback)
            callback(chosen);
    }
    // Also clears anything the drop callback may have set on the voice.
    ResetVoice(*chosen, chosen->index);
    chosen->acquired = true;
    chosen->priority = priority;
    chosen->dropCallback = dropCallback;
    chosen->userContext = userContext;
    return chosen;
}

// Null is ignored here, whereas the setters below need a valid voice. The drop callback is not
// called.
void AXFreeVoice(AXVPB* voice)
{
    OSInterruptGuard guard;
    if (voice)
        ResetVoice(*voice, voice->index);
}

// Stopping keeps the address, decoder history and fraction, so running again resumes where the
// voice was; only a new address or a reset makes it start afresh.
void AXSetVoiceState(AXVPB* voice, std::uint16_t state)
{
    OSInterruptGuard guard;
    voice->state = state == AX_PB_STATE_RUN ? AX_PB_STATE_RUN : AX_PB_STATE_STOP;
}

std::uint16_t AXGetVoiceState(const AXVPB* voice)
{
    OSInterruptGuard guard;
    return voice->state;
}

void AXSetVoiceType(AXVPB* voice, std::uint16_t type)
{
    OSInterruptGuard guard;
    voice->type = type;
}

// Clears the primed flag so that the next mix decodes from the new address. The ADPCM state is
// left alone, so a start in mid-frame needs its scale set through AXSetVoiceAdpcm.
void AXSetVoiceAddr(AXVPB* voice, const AXPBADDR& addr)
{
    OSInterruptGuard guard;
    voice->addr = addr;
    voice->primed = false;
}

void AXSetVoiceLoopAddr(AXVPB* voice, std::uint64_t address)
{
    OSInterruptGuard guard;
    voice->addr.loopAddress = address;
}

void AXSetVoiceEndAddr(AXVPB* voice, std::uint64_t address)
{
    OSInterruptGuard guard;
    voice->addr.endAddress = address;
}

void AXSetVoiceLoop(AXVPB* voice, std::uint16_t loopFlag)
{
    OSInterruptGuard guard;
    voice->addr.loopFlag = loopFlag;
}

// This is the next address to read, already past the sample decoded ahead for interpolation.
std::uint64_t AXGetVoiceCurrentAddr(const AXVPB* voice)
{
    OSInterruptGuard guard;
    return voice->addr.currentAddress;
}

void AXSetVoiceAdpcm(AXVPB* voice, const AXPBADPCM& adpcm)
{
    OSInterruptGuard guard;
    voice->adpcm = adpcm;
}

void AXSetVoiceSrcType(AXVPB* voice, std::uint32_t type)
{
    OSInterruptGuard guard;
    voice->srcType = type;
}

void AXSetVoiceSrc(AXVPB* voice, const AXPBSRC& src)
{
    OSInterruptGuard guard;
    voice->src = src;
}

void AXSetVoiceSrcRatio(AXVPB* voice, float ratio)
{
    OSInterruptGuard guard;
    float fixed = ratio * 65536.0f;
    // Limits the ratio to 0 to 8, so 0.5 becomes 0x8000 and 20 becomes 0x80000. A ratio of 0 holds
    // the current sample.
    voice->src.ratio = fixed <= 0.0f ? 0u : fixed >= 8.0f * 65536.0f ? 8u * 65536u : static_cast<std::uint32_t>(fixed);
}

void AXSetVoiceMix(AXVPB* voice, const AXPBMIX& mix)
{
    OSInterruptGuard guard;
    voice->mix = mix;
}

void AXHostDecodeAdpcmFrame(const std::uint8_t frame[8], const std::int16_t coefficients[16], std::int16_t& history1,
                            std::int16_t& history2, std::int16_t out[14])
{
    for (int i = 0; i < 14; ++i)
    {
        // Bytes 1 to 7 hold the samples, high nibble first: sample 0 is the top of byte 1, sample
        // 13 the bottom of byte 7.
        std::uint8_t byte = frame[1 + i / 2];
        int nibble = (i & 1) ? (byte & 0xF) : (byte >> 4);
        out[i] = DecodeNibble(nibble, frame[0], coefficients, history1, history2);
    }
}

void AXHostMix(std::int16_t* out, std::uint32_t count)
{
    OSInterruptGuard guard;
    // Bounds the stack buffer for any count: 400 pairs are mixed as 256 and then 144, while an
    // audio frame's 160 fit in one pass.
    constexpr std::uint32_t kChunk = 256;
    std::int32_t accumulator[kChunk * 2];
    for (std::uint32_t done = 0; done < count;)
    {
        std::uint32_t n = std::min(kChunk, count - done);
        std::memset(accumulator, 0, sizeof(std::int32_t) * 2 * n);
        for (AXVPB& v : sVoices)
        {
            if (v.acquired && v.state == AX_PB_STATE_RUN)
                MixVoice(v, accumulator, n);
        }
        // Clamped only after all voices are summed, so 30000 + 10000 - 15000 comes out as 25000
        // instead of being cut off midway.
        for (std::uint32_t i = 0; i < 2 * n; ++i)
            out[2 * done + i] = Clamp16(accumulator[i]);
        done += n;
    }
}

// An index out of range is ignored. Gains set on a free voice are lost when it is acquired, as
// that resets it.
void AXHostSetVoiceMixByIndex(int index, const AXPBMIX& mix)
{
    OSInterruptGuard guard;
    if (index >= 0 && index < AX_MAX_VOICES)
        sVoices[index].mix = mix;
}

int AXHostRunningVoices()
{
    OSInterruptGuard guard;
    int n = 0;
    for (const AXVPB& v : sVoices)
        n += v.acquired && v.state == AX_PB_STATE_RUN ? 1 : 0;
    return n;
}

void AXHostReset()
{
    AXQuit();
    OSInterruptGuard guard;
    // AXQuit leaves the mode alone and returns early when the mixer is not initialised, so the
    // mode is reset separately.
    sMode = AX_MODE_STEREO;
}
