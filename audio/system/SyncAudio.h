// Samples that play in step with behaviour trees. A tree reserves a channel
// pair of its own, preloads a sample, waits for it, plays it at the moment
// it chooses and afterwards releases sample and channel, one primitive call
// a step. The voices and sample slots are guarded by the object's mutex; the
// tracking tables and the error code belong to TrySyncAudio, which only the
// simulation calls.
#pragma once

#include "foundation/thread/ESyncObject.h"
#include "simulation/objects/services/SoundPlayer.h"

#include <cstdint>

class EVoice;
class EResource;

namespace Audio
{

class SyncSoundChannel
{
public:
    virtual ~SyncSoundChannel() = default;
    EVoice* voice = nullptr;
    // The voice has a sample bound to it.
    bool bound = false;
    float leftVolume = 1.0f;
    float rightVolume = 1.0f;
};

class SyncSoundSample
{
public:
    virtual ~SyncSoundSample() = default;
    unsigned int id = 0; // 0: a free slot
    // Null until the sample is known to be loaded.
    EResource* sample = nullptr;
};

class SyncAudio : public ::SyncAudio
{
public:
    static constexpr int kChannels = 12;
    static constexpr int kPairs = kChannels / 2;
    static constexpr int kSamples = 12;
    static constexpr int kTracking = 12;

    enum Operation : short
    {
        kReserve = 0,
        kPreload = 1,
        kIsLoaded = 2,
        kPlay = 3,
        kReleaseSample = 4,
        kReleaseChannel = 5,
    };

    enum Error : int
    {
        kNoTag = 51,
        kNoChannel = 102,
        kNoSampleEntry = 103,
        kNoSampleId = 104,
        kNoPair = 105,
        kNotLoaded = 106,
    };

    SyncAudio();
    ~SyncAudio() override;
    SyncAudio(const SyncAudio&) = delete;
    SyncAudio& operator=(const SyncAudio&) = delete;

    // The one instance, made on the first call and kept for the run.
    static SyncAudio* Instance();

    // 1 done or ready, 0 not yet (the tree asks again), -1 refused with the
    // code waiting in GetErrorCode.
    int TrySyncAudio(short operation, int sampleId, short tag, short& pair) override;
    // The last refusal's code; reading it clears it.
    int GetErrorCode() override;

    // The first pair whose two voices could be had, -1 when none.
    int ReserveSoundChannel();
    void ReleaseSoundChannel(int pair);
    // Takes a loader slot for the sample, also for one that has a slot.
    bool PreloadSyncSample(unsigned int id);
    bool IsLoadedSyncSample(unsigned int id);
    void UnloadSyncSample(unsigned int id);
    // On the first voice of the pair; the second stays reserved and silent.
    void PlaySyncSample(unsigned int id, int pair, float left, float right);
    void CleanUpAllChannelsAndSamples();

    const SyncSoundChannel& GetChannel(int i) const { return mChannels[i]; }
    const SyncSoundSample& GetSample(int i) const { return mSamples[i]; }

private:
    struct ChannelTracking
    {
        std::int16_t tag = 0; // 0: free
        std::int16_t pair = -1;
    };
    struct SampleTracking
    {
        std::uint32_t id = 0; // 0: free
        std::int16_t count = 0;
        bool loaded = false;
    };

    void ActuallyPlaySyncSample(unsigned int id, int channel, float left, float right);
    void ReleaseChannel(SyncSoundChannel& channel);
    void ClearOrvikTrackingData();
    int Fail(int code);
    SampleTracking* FindSample(unsigned int id);

    SyncSoundChannel mChannels[kChannels];
    SyncSoundSample mSamples[kSamples];
    ChannelTracking mChannelTracking[kTracking];
    SampleTracking mSampleTracking[kTracking];
    int mErrorCode = 0;
    EMutex mMutex;
};

} // namespace Audio
