/*
 * Gives behaviour trees their own voices and sample slots, and answers each request at once
 * instead of waiting. TrySyncAudio checks a request against the tracking tables, then calls the
 * matching public method, which takes the mutex and works on mChannels or mSamples. ReleaseChannel
 * and ActuallyPlaySyncSample take no lock themselves and rely on their caller holding it. Playing
 * needs the pair a reserve handed out and the entry a preload made, so those two come first.
 */
#include "audio/system/SyncAudio.h"

#include "audio/system/SoundSettings.h"
#include "engine/console/audio/ENgcAudioSampleManager.h"
#include "engine/core/EAudio.h"

namespace Audio
{

SyncAudio::SyncAudio()
{
    EAutoMutex guard(mMutex);
    ClearOrvikTrackingData();
}

SyncAudio::~SyncAudio()
{
    CleanUpAllChannelsAndSamples();
}

SyncAudio* SyncAudio::Instance()
{
    static SyncAudio* instance = new SyncAudio;
    return instance;
}

int SyncAudio::GetErrorCode()
{
    const int code = mErrorCode;
    mErrorCode = 0;
    return code;
}

// Returns -1 so that a refusal can record its code and leave TrySyncAudio in one statement. A
// later refusal overwrites a code that was not read.
int SyncAudio::Fail(int code)
{
    mErrorCode = code;
    return -1;
}

void SyncAudio::ClearOrvikTrackingData()
{
    for (ChannelTracking& entry : mChannelTracking)
        entry = ChannelTracking{};
    for (SampleTracking& entry : mSampleTracking)
        entry = SampleTracking{};
    mErrorCode = 0;
}

int SyncAudio::ReserveSoundChannel()
{
    EAutoMutex guard(mMutex);
    EAudio* audio = _pActualAudio;
    if (!audio)
        return -1;
    // Pair p owns channels 2p and 2p + 1, so pair 3 is channels 6 and 7.
    for (int pair = 0; pair < kPairs; ++pair)
    {
        SyncSoundChannel& first = mChannels[2 * pair];
        SyncSoundChannel& second = mChannels[2 * pair + 1];
        if (first.voice || second.voice)
            continue;
        first.voice = audio->AudioAllocVoice();
        second.voice = audio->AudioAllocVoice();
        if (first.voice && second.voice)
            return pair;
        // Half a pair is no pair: the voice goes back for other sounds.
        for (SyncSoundChannel* channel : {&first, &second})
        {
            if (channel->voice)
                audio->FreeVoice(channel->voice);
            channel->voice = nullptr;
        }
    }
    return -1;
}

// The caller must hold mMutex. The voice is unbound before it is freed, and the pointer is cleared
// even when there is no engine to give it back to.
void SyncAudio::ReleaseChannel(SyncSoundChannel& channel)
{
    EAudio* audio = _pActualAudio;
    if (!channel.voice)
        return;
    if (channel.bound)
    {
        if (audio)
            audio->UnbindVoice(channel.voice);
        channel.bound = false;
    }
    if (audio)
        audio->FreeVoice(channel.voice);
    channel.voice = nullptr;
    channel.leftVolume = 1.0f;
    channel.rightVolume = 1.0f;
}

void SyncAudio::ReleaseSoundChannel(int pair)
{
    if (pair < 0 || pair >= kPairs)
        return;
    EAutoMutex guard(mMutex);
    ReleaseChannel(mChannels[2 * pair]);
    ReleaseChannel(mChannels[2 * pair + 1]);
}

bool SyncAudio::PreloadSyncSample(unsigned int id)
{
    // Id 0 marks a free slot, so storing it would report success and still leave the slot free.
    if (id == 0)
        return false;
    EAutoMutex guard(mMutex);
    for (SyncSoundSample& slot : mSamples)
    {
        // The search is for a free slot, not for the id: two preloads of one sample take two slots
        // and need two unloads.
        if (slot.id != 0)
            continue;
        slot.id = id;
        slot.sample = _pAudiosampleman ? _pAudiosampleman->AddRefAsync(id) : nullptr;
        return true;
    }
    return false;
}

bool SyncAudio::IsLoadedSyncSample(unsigned int id)
{
    EAutoMutex guard(mMutex);
    // Several slots may hold the same id. If one has the sample, its pointer is copied to the
    // others; the manager is asked only when none has it. With id 40 in slots 2 and 5 and only
    // slot 5 loaded, found is 2, all is false and slot 2 gets slot 5's pointer.
    int found = 0;
    bool all = true;
    EResource* loaded = nullptr;
    for (const SyncSoundSample& slot : mSamples)
    {
        if (slot.id != id)
            continue;
        ++found;
        if (slot.sample)
            loaded = slot.sample;
        else
            all = false;
    }
    // Without this test an id that has no slot would pass as loaded, because all is still true.
    if (found == 0)
        return false;
    if (all)
        return true;
    if (!loaded && _pAudiosampleman)
        loaded = _pAudiosampleman->GetRef(id);
    if (!loaded)
        return false;
    for (SyncSoundSample& slot : mSamples)
    {
        if (slot.id == id)
            slot.sample = loaded;
    }
    return true;
}

void SyncAudio::UnloadSyncSample(unsigned int id)
{
    EAutoMutex guard(mMutex);
    for (SyncSoundSample& slot : mSamples)
    {
        if (slot.id != id)
            continue;
        // One call gives back one slot and its one reference; another slot with the same id stays.
        if (_pAudiosampleman)
            _pAudiosampleman->DelRefAsync(id, kDelRefDefault);
        slot = SyncSoundSample{};
        return;
    }
}

void SyncAudio::PlaySyncSample(unsigned int id, int pair, float left, float right)
{
    EAutoMutex guard(mMutex);
    ActuallyPlaySyncSample(id, 2 * pair, left, right);
}

void SyncAudio::ActuallyPlaySyncSample(unsigned int id, int channel, float left, float right)
{
    const SoundSettings& settings = SoundSettings::Get();
    EAudio* audio = _pActualAudio;
    if (!settings.IsSoundEnabled() || !audio)
        return;
    // A pair a tree made up is no channel of ours.
    if (channel < 0 || channel >= kChannels)
        return;
    SyncSoundChannel& c = mChannels[channel];
    bool ready = false;
    for (const SyncSoundSample& slot : mSamples)
        ready = ready || (slot.id == id && slot.sample);
    if (!c.voice || !ready)
        return;
    // A voice still bound from an earlier play is unbound first, so a pair can play again without
    // being reserved anew.
    if (c.bound)
        audio->UnbindVoice(c.voice);
    audio->AudioBindVoice(c.voice, id);
    c.bound = true;
    // A volume outside 0..1 counts as full and is not clamped to the nearer end: 1.5 and -0.2 both
    // give 1.0. With the player's volume at 50 the voice then gets 0.5.
    c.leftVolume = left >= 0.0f && left <= 1.0f ? left : 1.0f;
    c.rightVolume = right >= 0.0f && right <= 1.0f ? right : 1.0f;
    const float scale = static_cast<float>(settings.GetEffectsVolume()) / 100.0f;
    c.leftVolume *= scale;
    c.rightVolume *= scale;
    EVoiceDesc desc;
    desc.SetPlaying(true);
    desc.SetLeftVolume(c.leftVolume);
    desc.SetRightVolume(c.rightVolume);
    desc.SetPitch(1.0f);
    audio->SetVoiceState(c.voice, desc);
}

void SyncAudio::CleanUpAllChannelsAndSamples()
{
    EAutoMutex guard(mMutex);
    for (SyncSoundChannel& channel : mChannels)
        ReleaseChannel(channel);
    for (SyncSoundSample& slot : mSamples)
    {
        if (slot.id == 0)
            continue;
        if (_pAudiosampleman)
            _pAudiosampleman->DelRefAsync(slot.id, kDelRefDefault);
        slot = SyncSoundSample{};
    }
    // The tracking tables go together with the slots, or their entries would still claim pairs and
    // samples that were just given back.
    ClearOrvikTrackingData();
}

// Since 0 marks a free entry, FindSample(0) finds the first free one. Preloading relies on this;
// the other operations turn id 0 away before they search.
SyncAudio::SampleTracking* SyncAudio::FindSample(unsigned int id)
{
    for (SampleTracking& entry : mSampleTracking)
    {
        if (entry.id == id)
            return &entry;
    }
    return nullptr;
}

int SyncAudio::TrySyncAudio(short operation, int sampleId, short tag, short& pair)
{
    const auto id = static_cast<unsigned int>(sampleId);
    switch (operation)
    {
    case kReserve:
    {
        if (tag == 0)
            return Fail(kNoTag);
        // The free entry is found before any voice is taken, so a full table cannot leave a
        // reserved pair that no entry records.
        ChannelTracking* entry = nullptr;
        for (ChannelTracking& e : mChannelTracking)
        {
            if (e.tag == 0)
            {
                entry = &e;
                break;
            }
        }
        if (!entry)
            return Fail(kNoChannel);
        pair = static_cast<short>(ReserveSoundChannel());
        if (pair == -1)
            return Fail(kNoChannel);
        entry->tag = tag;
        entry->pair = pair;
        return 1;
    }
    case kPreload:
    {
        if (id == 0)
            return Fail(kNoSampleId);
        if (SampleTracking* entry = FindSample(id))
        {
            if (entry->count > 0)
            {
                // Repeated preloads share one loader slot: after three of them count is 3, and
                // only the third release unloads the sample.
                ++entry->count;
                return 1;
            }
            entry->id = 0;
        }
        SampleTracking* free = FindSample(0);
        if (!free)
            return Fail(kNoSampleEntry);
        // No loader slot yet: the entry stays free and the tree asks again.
        if (!PreloadSyncSample(id))
            return 0;
        free->id = id;
        ++free->count;
        return 1;
    }
    case kIsLoaded:
    {
        SampleTracking* entry = id != 0 ? FindSample(id) : nullptr;
        if (!entry)
            return Fail(kNotLoaded);
        if (entry->loaded)
            return 1;
        if (!IsLoadedSyncSample(id))
            return 0;
        entry->loaded = true;
        return 1;
    }
    case kPlay:
    {
        if (pair < 0)
            return Fail(kNoPair);
        if (id == 0)
            return Fail(kNoSampleId);
        SampleTracking* entry = FindSample(id);
        if (!entry)
            return Fail(kNotLoaded);
        if (!entry->loaded)
        {
            // Play asks for itself, so a tree may skip the loaded query. A sample that is not
            // there yet means a refusal, not a delayed start.
            if (!IsLoadedSyncSample(id))
                return Fail(kNotLoaded);
            entry->loaded = true;
        }
        PlaySyncSample(id, pair, 1.0f, 1.0f);
        return 1;
    }
    case kReleaseSample:
    {
        if (id == 0)
            return Fail(kNoSampleId);
        SampleTracking* entry = FindSample(id);
        // The countdown runs only from a positive count, so a surplus release changes nothing and
        // still answers 1.
        if (entry && entry->count > 0 && --entry->count <= 0)
        {
            UnloadSyncSample(id);
            entry->id = 0;
            entry->loaded = false;
        }
        return 1;
    }
    case kReleaseChannel:
    {
        if (pair < 0)
            return Fail(kNoPair);
        // Only a pair recorded in the table is released. Free entries hold -1 and cannot match,
        // because negative pairs were refused above.
        for (ChannelTracking& e : mChannelTracking)
        {
            if (e.pair == pair)
            {
                ReleaseSoundChannel(pair);
                e.pair = -1;
                e.tag = 0;
                break;
            }
        }
        return 1;
    }
    default:
        return 1;
    }
}

} // namespace Audio
