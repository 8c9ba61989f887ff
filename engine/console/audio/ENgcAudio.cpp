/*
 * Drives the console's sound in two halves: music, streamed from the archive through gpStreamer,
 * and game voices, played through gpSFX. InitAudio starts the platform libraries, creates both
 * players and clears the tables; PlayMusic does nothing until it has run. A song is a record in
 * ENgcAudio_streams holding a resource reference and a stream handle, released by StopMusic or,
 * once the stream has ended, by Update. A voice likewise holds a sample reference and a player
 * handle, and its registry entry lets PauseFX and ResumeFX reach it. The halves have separate
 * locks, mMusicLock and mVoiceLock, and AudioFrameCallback steps both players.
 */
#include "engine/console/audio/ENgcAudio.h"

#include "engine/console/ENgcEngine.h"
#include "engine/console/audio/ENGCAudioStreamer.h"
#include "engine/console/audio/ENgcAudioSampleManager.h"
#include "engine/console/audio/ENgcSFXStreamer.h"
#include "engine/resource/EResourceTypes.h"
#include "foundation/io/ByteOrder.h"
#include "foundation/text/Printf.h"
#include "platform/ai/AI.h"
#include "platform/ax/AX.h"
#include "platform/mix/MIX.h"
#include "platform/os/OS.h"
#include "platform/sc/SC.h"

#include <algorithm>
#include <cmath>
#include <new>

ENgcAudio _ngcAudio;

namespace
{
// The console's audio is the engine's from the program's start.
[[maybe_unused]] const bool sInstalled = (_pActualAudio = &_ngcAudio, true);
} // namespace
std::atomic<std::int32_t> gAudioInitialised{0};

namespace
{

NGCStreamInfo ENgcAudio_streams[ENgcAudio::kMusicRecords];
// This array and the two below share one index per sounding voice, and a handle of -1 marks the
// entry free. The -1s are spelled out because omitted elements would become 0, which the searches
// take for a handle in use.
int ActiveSFXHandles[ENgcAudio::kRegistrySize] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                                                  -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                                                  -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                                                  -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
ERSampledata* ActiveSFXSamples[ENgcAudio::kRegistrySize] = {};
// Carries information from PauseFX to ResumeFX: true for a voice that was sounding when the pause
// came.
bool ActiveSFXWasPlaying[ENgcAudio::kRegistrySize] = {};

bool Enabled()
{
    return gAudioEnabled.load() != 0;
}

// Gives back the reference PlayMusic took with AddRef; call it once for each record that is
// cleared.
void ReleaseMusicResource(std::int32_t id)
{
    _audiostreamman.DelRef(static_cast<unsigned int>(id), kDelRefDefault);
}

} // namespace

int ConvertVolToDB(unsigned char volume)
{
    // The floor of 0.01 keeps log10 away from zero. Volume 64 gives 64 / 127 = 0.504, whose log10
    // is -0.2976, and times 452 that truncates to -134, or -13.4 dB.
    float f = std::max(static_cast<float>(volume) / 127.0f, 0.01f);
    return static_cast<int>(452.0f * std::log10(f));
}

// The null tests matter at both ends of the device's life: InitAudio registers this callback
// before it creates the players, and Shutdown clears the pointers before it unregisters it.
void AudioFrameCallback()
{
    if (!Enabled())
        return;
    MIXUpdateSettings();
    if (gpStreamer)
        gpStreamer->Update();
    if (gpSFX)
        gpSFX->Update();
}

ENgcAudio::ENgcAudio()
{
    _pAudioDeviceServices = this;
}

ENgcAudio::~ENgcAudio()
{
    // Each pointer is cleared only if it still refers to this object, so a device installed later
    // stays in place.
    if (_pActualAudio == this)
        _pActualAudio = nullptr;
    if (_pAudioDeviceServices == this)
        _pAudioDeviceServices = nullptr;
}

const NGCStreamInfo& ENgcAudio::GetMusicRecord(int i) const
{
    return ENgcAudio_streams[i];
}

void ENgcAudio::InitAudio()
{
    // A second call changes nothing until Shutdown has cleared the flag.
    if (!Enabled() || gAudioInitialised.load())
        return;
    AIInit(nullptr);
    AXInit();
    MIXInit();
    AXRegisterCallback(AudioFrameCallback);
    mSurround = false;
    switch (SCGetSoundMode())
    {
    case SC_SOUND_MONO:
        AXSetMode(AX_MODE_DPL2);
        MIXSetSoundMode(MIX_SOUND_MODE_MONO);
        break;
    case SC_SOUND_STEREO:
        AXSetMode(AX_MODE_STEREO);
        MIXSetSoundMode(MIX_SOUND_MODE_STEREO);
        break;
    default:
        AXSetMode(AX_MODE_DPL2);
        MIXSetSoundMode(MIX_SOUND_MODE_DPL2);
        mSurround = true;
        break;
    }
    if (!gpSFX)
        gpSFX = new ENgcSFXStreamer;
    // Created after the switch because it is told the surround setting chosen there.
    if (!gpStreamer)
        gpStreamer = new ENGCAudioStreamer(mSurround);
    for (NGCStreamInfo& record : ENgcAudio_streams)
        record = NGCStreamInfo{};
    for (int i = 0; i < kRegistrySize; ++i)
    {
        ActiveSFXHandles[i] = -1;
        ActiveSFXSamples[i] = nullptr;
        ActiveSFXWasPlaying[i] = false;
    }
    mMusicPaused = false;
    // The music settings of an earlier start of the device do not carry
    // over: the game sets its own after start-up.
    mMusicVolume = 1.0f;
    mRequestedMusicVolume = 1.0f;
    mMusicPan = 0.5f;
    mMusicSpan = 0.5f;
    // Set last: Update and PlayMusic test this flag, so they stay out until the players and tables
    // are ready.
    gAudioInitialised.store(1);
}

void ENgcAudio::Shutdown()
{
    if (!Enabled() || !gAudioInitialised.load())
        return;
    gAudioInitialised.store(0);
    // The audio interrupt reads the two pointers: they are taken away before
    // the players go.
    bool enabled = OSDisableInterrupts();
    ENGCAudioStreamer* streamer = gpStreamer;
    ENgcSFXStreamer* player = gpSFX;
    gpStreamer = nullptr;
    gpSFX = nullptr;
    OSRestoreInterrupts(enabled);
    delete streamer;
    delete player;
    AXRegisterCallback(nullptr);
    MIXQuit();
    AXQuit();
}

// Collects songs that ended by themselves: a record whose handle the streamer no longer reports
// active gives up its resource reference and becomes free again.
void ENgcAudio::Update()
{
    if (!Enabled() || !gAudioInitialised.load() || ENgcEngine::IsDisplayingErrorMessage() || !gpStreamer)
        return;
    EAutoMutex guard(mMusicLock);
    for (int i = 0; i < kMusicRecords; ++i)
    {
        NGCStreamInfo& record = ENgcAudio_streams[i];
        // A record with an id but no handle belongs to a PlayMusic call still reading the header.
        // It is skipped, or its reference would be dropped while in use.
        if (record.id == -1 || record.handle == -1 || gpStreamer->IsActive(record.handle))
            continue;
        // Copied before the record is cleared, because the search below still compares against it.
        std::int32_t handle = record.handle;
        ReleaseMusicResource(record.id);
        record = NGCStreamInfo{};
        // The second channel of the same sound.
        for (int j = i + 1; j < kMusicRecords; ++j)
        {
            if (ENgcAudio_streams[j].id != -1 && ENgcAudio_streams[j].handle == handle)
            {
                ReleaseMusicResource(ENgcAudio_streams[j].id);
                ENgcAudio_streams[j] = NGCStreamInfo{};
            }
        }
    }
}

// Replaces the current song. It claims a record, reads the ADPCM header from the start of the
// resource, fills the record from it and hands it to the streamer. Each failure after AddRef must
// both clear the record and release the reference.
void ENgcAudio::PlayMusic(const EPMDesc& desc)
{
    if (!Enabled() || !gAudioInitialised.load())
        return;
    StopMusic();
    int first = -1;
    int second = -1;
    for (int i = 0; i < kMusicRecords && second == -1; ++i)
    {
        // Two free records must be found for the song to start; the first receives it.
        if (ENgcAudio_streams[i].id != -1)
            continue;
        (first == -1 ? first : second) = i;
    }
    if (second == -1)
        return;
    auto* stream = static_cast<ERAudioStream*>(_audiostreamman.AddRef(desc.id));
    if (!stream)
        // Nothing was taken, so nothing is recorded: a record left behind
        // here would never be freed, and enough of them would stop music
        // for good.
        return;
    NGCStreamInfo* record = &ENgcAudio_streams[first];
    {
        // The id marks the record as taken while the handle stays -1, so Update and StopMusic
        // leave it alone. The lock is then let go, and the disc read below does not hold up other
        // users of the table.
        EAutoMutex guard(mMusicLock);
        record->id = static_cast<std::int32_t>(desc.id);
        record->handle = -1;
    }
    unsigned char bytes[ENgcAdpcmHeader::kSize] = {};
    unsigned int first_byte = stream->GetFirstByte();
    // The last byte is inclusive, hence the + 1: bytes 100 to 299 make a size of 200.
    unsigned int size = stream->GetLastByte() - first_byte + 1;
    bool read = size >= ENgcAdpcmHeader::kSize &&
                _audiostreamman.ReadData(bytes, first_byte, ENgcAdpcmHeader::kSize) == ENgcAdpcmHeader::kSize;
    if (!read)
    {
        FaultPrintf("audio: the stream %08x has no readable header\n", desc.id);
        EAutoMutex guard(mMusicLock);
        *record = NGCStreamInfo{};
        ReleaseMusicResource(static_cast<std::int32_t>(desc.id));
        return;
    }
    ENgcAdpcmHeader header;
    header.Parse(bytes);
    {
        EAutoMutex guard(mMusicLock);
        record->file = stream->GetFile();
        record->dataOffset = first_byte + ENgcAdpcmHeader::kSize;
        // The header's count may not take the streamer past the resource.
        std::uint32_t length = std::min<std::uint32_t>(header.nibbleCount / 2, size - ENgcAdpcmHeader::kSize);
        // Rounded down to whole 32-byte blocks, the unit of disc reads. A count of 2000 nibbles is
        // 1000 bytes and becomes 992.
        record->dataLength = length & ~31u;
        record->sampleRate = static_cast<std::uint16_t>(header.sampleRate);
        record->flags = desc.looping ? NGCStreamInfo::kLoop : 0;
        std::copy(std::begin(header.coefficients), std::end(header.coefficients), record->coefficients);
        record->gain = header.gain;
        record->predScale = header.predScale;
        record->history1 = header.history1;
        record->history2 = header.history2;
    }
    // Allocate also stores the handle in the record, and from then on Update and StopMusic treat
    // it as a live song. The stream starts at full volume and centre pan; the game's volume
    // follows below.
    if (!gpStreamer || gpStreamer->Allocate(record, 127, 63) == -1)
    {
        // No stream slot: the record and its reference go, as above.
        EAutoMutex guard(mMusicLock);
        *record = NGCStreamInfo{};
        ReleaseMusicResource(static_cast<std::int32_t>(desc.id));
        return;
    }
    mMusicPaused = false;
    // Passing mMusicVolume instead would apply the curve twice: a request of 0.5 would play at
    // 0.713 rather than 0.625.
    SetMusicVolume(mRequestedMusicVolume);
}

void ENgcAudio::StopMusic()
{
    EAutoMutex guard(mMusicLock);
    for (NGCStreamInfo& record : ENgcAudio_streams)
    {
        if (record.id == -1 || record.handle == -1)
            continue;
        // A stream that ended since the last Update is no longer found, yet
        // its record still holds the reference.
        if (gpStreamer)
            gpStreamer->Free(record.handle);
        // Released only after the stream is freed, since the stream reads from this resource.
        ReleaseMusicResource(record.id);
        record = NGCStreamInfo{};
    }
}

// The streams keep their slots and records while paused; the flag alone makes IsPlayingMusic
// report false.
void ENgcAudio::PauseMusic()
{
    if (!Enabled())
        return;
    mMusicPaused = true;
    EAutoMutex guard(mMusicLock);
    for (const NGCStreamInfo& record : ENgcAudio_streams)
    {
        if (record.id != -1 && record.handle != -1 && gpStreamer)
            gpStreamer->Pause(record.handle);
    }
}

void ENgcAudio::ResumeMusic()
{
    if (!Enabled())
        return;
    mMusicPaused = false;
    EAutoMutex guard(mMusicLock);
    for (const NGCStreamInfo& record : ENgcAudio_streams)
    {
        if (record.id != -1 && record.handle != -1 && gpStreamer)
            gpStreamer->Resume(record.handle);
    }
}

void ENgcAudio::PauseFX()
{
    if (!gpSFX)
        return;
    EAutoMutex guard(mVoiceLock);
    for (int i = 0; i < kRegistrySize; ++i)
    {
        if (ActiveSFXHandles[i] == -1)
            continue;
        // Must be read before the Pause below, which would make every voice look paused. A voice
        // the game had paused itself is marked false and so stays silent in ResumeFX.
        ActiveSFXWasPlaying[i] = gpSFX->IsPlaying(ActiveSFXHandles[i]) && !gpSFX->IsPaused(ActiveSFXHandles[i]);
        gpSFX->Pause(ActiveSFXHandles[i]);
    }
}

void ENgcAudio::ResumeFX()
{
    if (!gpSFX)
        return;
    EAutoMutex guard(mVoiceLock);
    for (int i = 0; i < kRegistrySize; ++i)
    {
        if (ActiveSFXHandles[i] != -1 && ActiveSFXWasPlaying[i])
            gpSFX->Play(ActiveSFXHandles[i], ActiveSFXSamples[i]);
        // Cleared for every entry, so a ResumeFX without a new PauseFX starts nothing.
        ActiveSFXWasPlaying[i] = false;
    }
}

void ENgcAudio::SetMusicVolume(float volume)
{
    float v = std::clamp(volume, 0.0f, 1.0f);
    mRequestedMusicVolume = v;
    // Lifts the middle of the fader and keeps both ends: 0 stays 0, 1 stays 1, and 0.5 becomes 0.5
    // * 1.25 = 0.625, sent as byte 79. The curve rises throughout, so the result never leaves 0 to
    // 1 and the byte fits 0 to 127.
    mMusicVolume = v * (1.0f + (1.0f - v) * (1.0f - v));
    if (!Enabled() || !gpStreamer)
        return;
    auto byte = static_cast<unsigned char>(static_cast<int>(127.0f * mMusicVolume));
    EAutoMutex guard(mMusicLock);
    for (const NGCStreamInfo& record : ENgcAudio_streams)
    {
        if (record.id != -1 && record.handle != -1)
            gpStreamer->SetVolume(record.handle, byte);
    }
}

void ENgcAudio::SetMusicPan(float pan)
{
    mMusicPan = std::clamp(pan, -1.0f, 1.0f);
    if (!Enabled() || !gpStreamer)
        return;
    // Maps -1, 0 and 1 to 0, 63 and 126; 0.5 gives 94.5, truncated to 94.
    auto byte = static_cast<unsigned char>(static_cast<int>(63.0f + 63.0f * mMusicPan));
    EAutoMutex guard(mMusicLock);
    for (const NGCStreamInfo& record : ENgcAudio_streams)
    {
        if (record.id != -1 && record.handle != -1)
            gpStreamer->SetPan(record.handle, byte);
    }
}

void ENgcAudio::SetMusicSpan(float span)
{
    // Without surround the request is dropped before it is stored, so GetMusicSpan keeps its
    // earlier value.
    if (!mSurround)
        return;
    mMusicSpan = std::clamp(span, -1.0f, 1.0f);
    if (!Enabled() || !gpStreamer)
        return;
    auto byte = static_cast<unsigned char>(static_cast<int>(63.0f + 63.0f * mMusicSpan));
    EAutoMutex guard(mMusicLock);
    for (const NGCStreamInfo& record : ENgcAudio_streams)
    {
        if (record.id != -1 && record.handle != -1)
            gpStreamer->SetSpan(record.handle, byte);
    }
}

bool ENgcAudio::IsPlayingMusic()
{
    return Enabled() && gpStreamer && gpStreamer->AnyIsActive() && !mMusicPaused;
}

// The caller owns the voice and must return it through FreeVoice; it has no sample or player
// handle until AudioBindVoice.
EVoice* ENgcAudio::AudioAllocVoice()
{
    return new EVoice;
}

void ENgcAudio::FreeVoice(EVoice* voice)
{
    if (!voice)
        return;
    // Needed before the delete, or the player record and the sample reference would have no owner
    // left to release them.
    UnbindVoice(voice);
    delete voice;
}

// Ties a voice to a sample and a player record. Id 0, a sample without data or a full player
// leaves the handle at -1 and sets failed, which makes SetVoiceState ignore the voice.
void ENgcAudio::AudioBindVoice(EVoice* voice, unsigned int sampleId)
{
    if (!voice)
        return;
    if (!Enabled())
    {
        voice->failed = true;
        voice->bound = true;
        voice->handle = -1;
        return;
    }
    // A voice that is bound again first gives up its old player record and sample. UnbindVoice
    // takes mVoiceLock itself, so this comes before the guard.
    if (voice->handle != -1 || voice->sample)
        UnbindVoice(voice);
    EAutoMutex guard(mVoiceLock);
    ERSampledata* sample = nullptr;
    if (sampleId != 0)
        sample = static_cast<ERSampledata*>(_pAudiosampleman->AddRef(sampleId));
    voice->handle = -1;
    if (sample && sample->HasData() && gpSFX)
        voice->handle = gpSFX->Allocate(sample, 127);
    // Kept even when no handle was obtained, so that UnbindVoice can drop the reference.
    voice->sample = sample;
    if (voice->handle == -1)
    {
        voice->failed = true;
    }
    else
    {
        voice->failed = false;
        for (int i = 0; i < kRegistrySize; ++i)
        {
            if (ActiveSFXHandles[i] == -1)
            {
                ActiveSFXHandles[i] = voice->handle;
                ActiveSFXSamples[i] = sample;
                ActiveSFXWasPlaying[i] = false;
                break;
            }
        }
    }
    voice->bound = true;
}

// Undoes AudioBindVoice in reverse: the player lets go of the voice, its registry entry is freed,
// and only then is the sample it played from released. Handle and sample are reset, so a second
// call does nothing.
void ENgcAudio::UnbindVoice(EVoice* voice)
{
    if (!voice)
        return;
    EAutoMutex guard(mVoiceLock);
    if (voice->handle != -1)
    {
        if (gpSFX)
            gpSFX->Free(voice->handle);
        for (int i = 0; i < kRegistrySize; ++i)
        {
            if (ActiveSFXHandles[i] == voice->handle)
            {
                ActiveSFXHandles[i] = -1;
                ActiveSFXSamples[i] = nullptr;
                ActiveSFXWasPlaying[i] = false;
                break;
            }
        }
        voice->handle = -1;
    }
    // A voice that found no free player record still holds its sample.
    if (voice->sample)
    {
        _pAudiosampleman->DelRef(voice->sample, kDelRefDefault);
        voice->sample = nullptr;
    }
}

void ENgcAudio::GetVoiceState(EVoice* voice, EVoiceDesc& desc)
{
    if (!voice)
        return;
    // A voice without a player handle always reports as not playing.
    voice->playing = voice->handle != -1 && gpSFX && gpSFX->IsPlaying(voice->handle);
    desc.mask = 0x1F;
    desc.looping = voice->sample ? voice->sample->IsLooping() : false;
    desc.playing = voice->playing;
    desc.volume = voice->volume;
    desc.second = voice->second;
    desc.pitch = voice->pitch;
}

// Applies only the fields whose mask bits are set and leaves the voice's other settings as they
// are.
void ENgcAudio::SetVoiceState(EVoice* voice, const EVoiceDesc& desc)
{
    if (!voice || voice->failed || !gpSFX)
        return;
    if (desc.mask & EVoiceDesc::kPlay)
    {
        if (desc.playing)
            gpSFX->Play(voice->handle, voice->sample);
        else
            gpSFX->Pause(voice->handle);
    }
    if (desc.mask & EVoiceDesc::kPitch)
        gpSFX->SetPitchBend(voice->handle, desc.pitch);
    if (desc.mask & EVoiceDesc::kVolume)
        gpSFX->SetVolume(voice->handle, desc.volume);
    if (desc.mask & EVoiceDesc::kPan)
        gpSFX->SetPan(voice->handle, desc.pan);
    // Span has a meaning only in surround, so the bit is ignored in mono and stereo.
    if ((desc.mask & EVoiceDesc::kSpan) && mSurround)
        gpSFX->SetSpan(voice->handle, desc.span);
}
