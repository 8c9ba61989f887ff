/*
 * Plays ADPCM samples held in memory through hardware voices that the constructor acquires and the
 * records then reuse. Allocate claims a record, Play starts it and Free gives it back; the header
 * pointer marks a record as taken, and the flags carry its play state. Volume and pan are stored
 * in the record, so they may be set before Play. Update stops one-shot samples that have run out
 * but leaves their records claimed until Free. sPlayer lets the static drop callback reach the
 * records.
 */
#include "engine/console/audio/ENgcSFXStreamer.h"

#include "engine/console/audio/ENgcAudio.h"
#include "engine/console/audio/ENgcAudioInterrupts.h"
#include "engine/console/audio/ENgcAudioSampleManager.h"
#include "platform/ax/AX.h"
#include "platform/mix/MIX.h"

#include <cstring>

ENgcSFXStreamer* gpSFX = nullptr;

namespace
{

// Shared by the guards below; the scope of each ENgcAudioInterruptsOff marks the stretch in which
// a record and its voice change together.
ENgcAudioInterrupts sInterrupts;
ENgcSFXStreamer* sPlayer = nullptr;

// ADPCM addresses count 4-bit nibbles, two to a byte. The pointer is widened before doubling so
// that a high 32-bit address can't overflow: byte 0x1000 becomes nibble 0x2000.
std::uint64_t NibbleAddress(const void* pointer)
{
    return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(pointer)) * 2;
}

std::uint8_t PanByte(float value)
{
    int byte = static_cast<int>(63.0f + 63.0f * value);
    return static_cast<std::uint8_t>(byte < 0 ? 0 : byte > 127 ? 127 : byte);
}

} // namespace

ENgcSFXStreamer::ENgcSFXStreamer()
{
    ENgcAudioInterruptsOff off(sInterrupts);
    // Set before the first voice is acquired, because DropCallback finds the records only through
    // this pointer.
    sPlayer = this;
    for (Voice& v : mVoices)
    {
        v.voice = AXAcquireVoice(15, DropCallback, 0);
        if (!v.voice)
            continue;
        MIXInitChannel(v.voice, 0, 0, -960, -960, 0, 64, 127, 0);
        // The channel stays muted until Play has set up the voice.
        MIXMute(v.voice);
    }
}

ENgcSFXStreamer::~ENgcSFXStreamer()
{
    ENgcAudioInterruptsOff off(sInterrupts);
    for (Voice& v : mVoices)
    {
        if (!v.voice)
            continue;
        AXSetVoiceState(v.voice, AX_PB_STATE_STOP);
        MIXReleaseChannel(v.voice);
        AXFreeVoice(v.voice);
        v.voice = nullptr;
    }
    if (sPlayer == this)
        sPlayer = nullptr;
}

// Runs when AX takes a voice back. The mixer channel is released and the pointer cleared, but
// AXFreeVoice is not called, since the voice is no longer ours. The record keeps its header, so
// the handle stays claimed until Free.
void ENgcSFXStreamer::DropCallback(AXVPB* voice)
{
    if (!sPlayer)
        return;
    for (Voice& v : sPlayer->mVoices)
    {
        if (v.voice == voice)
        {
            MIXReleaseChannel(voice);
            v.voice = nullptr;
        }
    }
}

ENgcSFXStreamer::Voice* ENgcSFXStreamer::Find(int handle)
{
    return handle >= 0 && handle < kVoices ? &mVoices[handle] : nullptr;
}

// The record borrows the sample's header and data, so the sample must outlive the claim. Nothing
// sounds until Play.
int ENgcSFXStreamer::Allocate(ERSampledata* sample, unsigned char volume)
{
    if (!sample)
        return -1;
    ENgcAudioInterruptsOff off(sInterrupts);
    for (int i = 0; i < kVoices; ++i)
    {
        Voice& v = mVoices[i];
        if (v.header)
            continue;
        v.flags &= static_cast<std::uint8_t>(~(kPlaying | kPaused | kCleared));
        v.header = &sample->GetHeader();
        v.data = sample->GetData();
        v.nibbles = sample->GetHeader().nibbleCount;
        v.volume = volume;
        v.pan = 64;
        v.partners[0] = v.partners[1] = nullptr;
        v.flags = static_cast<std::uint8_t>(sample->IsLooping() ? (v.flags | kLooping) : (v.flags & ~kLooping));
        return i;
    }
    return -1;
}

void ENgcSFXStreamer::Play(int handle, ERSampledata* sample)
{
    Voice* v = Find(handle);
    if (!v || !v->header)
        return;
    ENgcAudioInterruptsOff off(sInterrupts);
    bool loop = sample && sample->IsLooping();
    v->flags = static_cast<std::uint8_t>(loop ? (v->flags | kLooping) : (v->flags & ~kLooping));
    // Playing stays set through a pause, so this branch resumes the voice where it stopped instead
    // of setting its addresses again.
    if (v->flags & kPlaying)
    {
        if (v->voice)
            AXSetVoiceState(v->voice, AX_PB_STATE_RUN);
        v->flags &= static_cast<std::uint8_t>(~kPaused);
        return;
    }
    // Without a voice or data nothing starts and kPlaying stays clear.
    if (!v->voice || !v->data)
        return;
    const ENgcAdpcmHeader& header = *v->header;
    MIXSetFader(v->voice, ConvertVolToDB(v->volume));
    MIXSetPan(v->voice, v->pan);
    AXPBADPCM adpcm;
    std::memcpy(adpcm.coefficients, header.coefficients, sizeof(adpcm.coefficients));
    adpcm.gain = header.gain;
    adpcm.predScale = header.predScale;
    adpcm.history1 = header.history1;
    adpcm.history2 = header.history2;
    AXPBADDR addr;
    addr.format = AX_PB_FORMAT_ADPCM;
    // The first byte of an ADPCM frame holds predictor and scale, so decoding starts two nibbles
    // in. Data at byte 0x1000 with 32 nibbles runs from 0x2002 to 0x201F, the end address being
    // the last nibble itself.
    std::uint64_t start = NibbleAddress(v->data) + 2;
    addr.currentAddress = start;
    addr.endAddress = NibbleAddress(v->data) + v->nibbles - 1;
    if (loop)
    {
        addr.loopFlag = 1;
        addr.loopAddress = start;
    }
    else
    {
        addr.loopFlag = 0;
        // A one-shot is sent into silence at its end; Update recognises it by this address.
        addr.loopAddress = NibbleAddress(_ngcAudioSampleMan.GetZeroBuffer()) + 2;
    }
    v->loopAddress = addr.loopAddress;
    AXSetVoiceType(v->voice, AX_PB_TYPE_NORMAL);
    AXSetVoiceAdpcm(v->voice, adpcm);
    AXSetVoiceAddr(v->voice, addr);
    AXSetVoiceSrcType(v->voice, AX_SRC_TYPE_LINEAR);
    AXPBSRC src;
    // The ratio is 16.16 fixed point against 32000 Hz: a 16000 Hz sample gives 0x8000, half a
    // source sample per output sample.
    src.ratio = static_cast<std::uint32_t>(static_cast<float>(header.sampleRate) / 32000.0f * 65536.0f);
    AXSetVoiceSrc(v->voice, src);
    AXSetVoiceState(v->voice, AX_PB_STATE_RUN);
    MIXUnMute(v->voice);
    v->flags = static_cast<std::uint8_t>((v->flags & ~kPaused) | kPlaying);
}

void ENgcSFXStreamer::Pause(int handle)
{
    Voice* v = Find(handle);
    if (!v)
        return;
    ENgcAudioInterruptsOff off(sInterrupts);
    if (v->voice && (v->flags & kPlaying))
        AXSetVoiceState(v->voice, AX_PB_STATE_STOP);
    v->flags |= kPaused;
}

// The voice is only stopped and muted, not returned to AX, so the next claim of this record can
// use it. Clearing the header is what makes the record available to Allocate.
void ENgcSFXStreamer::Free(int handle)
{
    Voice* v = Find(handle);
    if (!v || !v->header)
        return;
    ENgcAudioInterruptsOff off(sInterrupts);
    if (v->voice)
    {
        AXSetVoiceState(v->voice, AX_PB_STATE_STOP);
        MIXMute(v->voice);
    }
    v->flags &= static_cast<std::uint8_t>(~kPlaying);
    v->header = nullptr;
    v->data = nullptr;
}

// The level is kept even without a voice, and Play applies it again. 0.5 becomes 63 of 127.
void ENgcSFXStreamer::SetVolume(int handle, float volume)
{
    Voice* v = Find(handle);
    if (!v)
        return;
    ENgcAudioInterruptsOff off(sInterrupts);
    int byte = static_cast<int>(127.0f * volume);
    v->volume = static_cast<std::uint8_t>(byte < 0 ? 0 : byte > 127 ? 127 : byte);
    if (v->voice)
        MIXSetFader(v->voice, ConvertVolToDB(v->volume));
}

void ENgcSFXStreamer::SetPan(int handle, float pan)
{
    Voice* v = Find(handle);
    if (!v)
        return;
    ENgcAudioInterruptsOff off(sInterrupts);
    v->pan = PanByte(pan);
    if (v->voice)
        MIXSetPan(v->voice, v->pan);
}

void ENgcSFXStreamer::SetSpan(int handle, float span)
{
    Voice* v = Find(handle);
    if (!v)
        return;
    ENgcAudioInterruptsOff off(sInterrupts);
    v->span = PanByte(span);
    if (v->voice)
        MIXSetSPan(v->voice, v->span);
}

// The bend is not stored, and a fresh Play sets the ratio from the sample rate alone, so a bend
// has to follow Play.
void ENgcSFXStreamer::SetPitchBend(int handle, float ratio)
{
    Voice* v = Find(handle);
    if (!v || !v->header)
        return;
    ENgcAudioInterruptsOff off(sInterrupts);
    if (v->voice)
        AXSetVoiceSrcRatio(v->voice, ratio * static_cast<float>(v->header->sampleRate) / 32028.66f);
}

bool ENgcSFXStreamer::IsPlaying(int handle)
{
    Voice* v = Find(handle);
    return v && (v->flags & kPlaying) != 0;
}

bool ENgcSFXStreamer::IsPaused(int handle)
{
    Voice* v = Find(handle);
    return v && (v->flags & kPaused) != 0;
}

void ENgcSFXStreamer::Update()
{
    ENgcAudioInterruptsOff off(sInterrupts);
    for (Voice& v : mVoices)
    {
        // Looping voices must be skipped: their loop address is the sample's own start, so the
        // range test below would stop them as they begin.
        if (!v.header || !v.voice || (v.flags & kLooping) || !(v.flags & kPlaying) || (v.flags & kPaused))
            continue;
        std::uint64_t current = AXGetVoiceCurrentAddr(v.voice);
        // 0x200 nibbles is the length of the 256-byte zero buffer.
        if (current >= v.loopAddress && current < v.loopAddress + 0x200)
        {
            AXSetVoiceState(v.voice, AX_PB_STATE_STOP);
            v.flags &= static_cast<std::uint8_t>(~kPlaying);
            MIXMute(v.voice);
        }
    }
}
