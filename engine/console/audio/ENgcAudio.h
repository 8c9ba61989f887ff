// The console's audio device: music streamed by resource id through the disc
// streamer, voices that play sample resources through the sample player, and
// the global pause and resume the disc error screen uses. Updated every
// 10 ms on the console's event thread and every audio frame in the audio
// interrupt.
#pragma once

#include "engine/console/audio/ENgcAudioServices.h"
#include "engine/core/EAudio.h"
#include "foundation/thread/ESyncObject.h"

#include <atomic>
#include <cstdint>

class EFile;
class ERSampledata;

// One streamed channel of a music resource.
struct NGCStreamInfo
{
    static constexpr std::uint16_t kLoop = 0x8000;

    std::int32_t id = -1; // -1: a free record
    std::uint32_t unused = 0;
    std::uint32_t dataOffset = 0;
    std::uint32_t dataLength = 0;
    EFile* file = nullptr;
    std::int16_t coefficients[16] = {};
    std::uint16_t gain = 0;
    std::uint16_t predScale = 0;
    std::int16_t history1 = 0;
    std::int16_t history2 = 0;
    std::uint16_t sampleRate = 0;
    std::uint16_t flags = 0;
    std::int32_t handle = -1;
};

// One game voice.
class EVoice
{
public:
    bool bound = false;
    ERSampledata* sample = nullptr;
    int handle = -1;
    float volume = 1.0f;
    float second = 1.0f;
    float pitch = 1.0f;
    bool playing = false;
    bool failed = false;
};

// A fader value in tenths of a decibel: 0 for 127, -904 for 1 and for 0.
int ConvertVolToDB(unsigned char volume);

class ENgcAudio : public EAudio, public EAudioDeviceServices
{
public:
    static constexpr int kMusicRecords = 64;
    static constexpr int kRegistrySize = 64;

    ENgcAudio();
    ~ENgcAudio() override;

    void InitAudio() override;
    void Shutdown() override;
    void Update() override;
    void PlayMusic(const EPMDesc& desc) override;
    void StopMusic() override;
    void PauseMusic() override;
    void PauseFX() override;
    void ResumeFX() override;
    void ResumeMusic() override;
    void SetMusicVolume(float volume) override;
    float GetMusicVolume() override { return mMusicVolume; }
    void SetMusicPan(float pan) override;
    float GetMusicPan() override { return mMusicPan; }
    void SetMusicSpan(float span) override;
    float GetMusicSpan() override { return mMusicSpan; }
    bool IsPlayingMusic() override;
    EVoice* AudioAllocVoice() override;
    void FreeVoice(EVoice* voice) override;
    void AudioBindVoice(EVoice* voice, unsigned int sampleId) override;
    void UnbindVoice(EVoice* voice) override;
    void GetVoiceState(EVoice* voice, EVoiceDesc& desc) override;
    void SetVoiceState(EVoice* voice, const EVoiceDesc& desc) override;

    // The console services' names for the effects pause.
    void PauseEffects() override { PauseFX(); }
    void ResumeEffects() override { ResumeFX(); }

    void SetDiscErrorCallback(void (*callback)(bool)) { mpDiscErrorCallback = callback; }
    auto GetDiscErrorCallback() const { return mpDiscErrorCallback; }
    bool IsSurround() const { return mSurround; }
    bool IsMusicPaused() const { return mMusicPaused; }
    // The music table, for tests.
    const NGCStreamInfo& GetMusicRecord(int i) const;

private:
    float mMusicVolume = 1.0f;
    // What the game asked for; the stored volume is a curve of it, and a new
    // song is started at the curve of the request, not of the curve.
    float mRequestedMusicVolume = 1.0f;
    float mMusicPan = 0.5f;
    float mMusicSpan = 0.5f;
    bool mMusicPaused = false;
    EMutex mMusicLock;
    EMutex mVoiceLock;
    void (*mpDiscErrorCallback)(bool) = nullptr;
    bool mSurround = false;
};

extern ENgcAudio _ngcAudio;
extern std::atomic<std::int32_t> gAudioInitialised;
// Once per audio frame, in the audio interrupt.
void AudioFrameCallback();
