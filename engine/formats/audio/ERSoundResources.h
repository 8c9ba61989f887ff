// The small resources of the game's sound and social animation code: sound
// events (how one event is mixed and which samples or streams it may play),
// sound-track programs (the words the sound-track player runs) and social
// animation sets (an animation per pairing of person types).
#pragma once

#include "engine/formats/audio/ESoundEventFormat.h"
#include "engine/resource/EResourceTypes.h"
#include "foundation/memory/QZHeap.h"

#include <cstdint>

struct SndEvtHitPatch
{
    std::uint32_t streamId;
    // Non-zero: the sample to play; 0: the audio stream named above.
    std::uint32_t sampleId;
};

struct SndEvtHitList
{
    SndEvtHitPatch* patches = nullptr;
    std::uint32_t count = 0;
};

using SndInstruction = std::uint32_t;

using AnimSetIndex = ESocialAnimationSetFormat::Entry;

class ERSoundTrackData : public EResource
{
    ESTORABLE_DECLARE(ERSoundTrackData)

public:
    ERSoundTrackData() = default;
    ~ERSoundTrackData() override;
    using EResource::Load;
    // False (the object stays empty) on a header that does not match or a
    // payload that the limit or the file does not hold.
    bool Load(EFile* file, unsigned int limit = 0xFFFFFFFFu);

    unsigned int GetProgramSize() const { return mCount; }
    // Null past the end of the program.
    const SndInstruction* GetInstruction(unsigned int i) const { return i < mCount ? &mpWords[i] : nullptr; }

private:
    SndInstruction* mpWords = nullptr;
    unsigned int mCount = 0;
};

class ERSoundEvent : public EResource
{
    ESTORABLE_DECLARE(ERSoundEvent)
    ERESOURCE_MANAGER_ALLOCATED(g_soundeventman)

public:
    ERSoundEvent() = default;
    ~ERSoundEvent() override;
    using EResource::Load;
    bool Load(EFile* file, unsigned int limit = 0xFFFFFFFFu);
    void Refresh(EFile* file) override;

    unsigned int GetEventType() const { return mEventType; }
    unsigned int GetControlGroup() const { return mControlGroup; }
    unsigned int GetArgumentType() const { return mArgumentType; }
    bool IsLooping() const { return mLooping; }
    unsigned int GetDuckingPriority() const { return mDuckingPriority; }
    bool GetOptionFlag() const { return mOption; }
    unsigned int GetVolume() const { return mVolume; }
    unsigned int GetPlayChance() const { return mPlayChance; }
    unsigned int GetDuckedGroups() const { return mDuckedGroups; }
    unsigned int GetSilenceWhenDucking() const { return mSilenceWhenDucking; }
    unsigned int GetMinRange() const { return mMinRange; }
    unsigned int GetMaxRange() const { return mMaxRange; }
    unsigned int GetHitListCount() const { return mHitListCount; }
    const SndEvtHitList& GetHitList(unsigned int i) const { return mpHitLists[i]; }
    ERSoundTrackData* GetSoundTrackData() const { return mpSoundTrack; }

    // A reference on every sample its patches name (none for sample id 0).
    void AddRefSoundsEffects();
    // Gives those references back.
    void DelRefSoundsEffectsAsync();

private:
    void Clear();

    unsigned int mEventType : 5 = 0;
    unsigned int mArgumentType : 2 = 0;
    unsigned int mLooping : 1 = 0;
    unsigned int mDuckingPriority : 5 = 0;
    unsigned int mControlGroup : 2 = 0;
    unsigned int mOption : 1 = 0;
    std::uint16_t mVolume = 0;
    unsigned int mPlayChance : 7 = 0;
    unsigned int mDuckedGroups : 2 = 0;
    std::uint8_t mSilenceWhenDucking = 0;
    std::uint8_t mMinRange = 0;
    std::uint8_t mMaxRange = 0;
    SndEvtHitList* mpHitLists = nullptr;
    unsigned int mHitListCount = 0;
    ERSoundTrackData* mpSoundTrack = nullptr;
};

class ERSocialAnimationSet : public EResource
{
    ESTORABLE_DECLARE(ERSocialAnimationSet)

public:
    ERSocialAnimationSet() = default;
    ~ERSocialAnimationSet() override;
    using EResource::Load;
    bool Load(EFile* file, unsigned int limit = 0xFFFFFFFFu);

    unsigned int GetEntryCount() const { return mCount; }
    const AnimSetIndex* GetEntries() const { return mpEntries; }
    // The animation of the first entry for the pairing; false when none.
    bool FindAnimation(int actorType, int partnerType, std::uint32_t& animationId) const;

private:
    AnimSetIndex* mpEntries = nullptr;
    unsigned int mCount = 0;
};

class ESoundTrackDataManager : public EResourceManager
{
public:
    bool CanCache(EResource*) override { return true; }
    EResource* AllocateAndLoadResource(EFile* file, unsigned int size, unsigned int id) override;
};

class ESocialAnimationSetManager : public EResourceManager
{
public:
    QZHeap* GetHeap() override { return AnimationHeap(); }
    EResource* AllocateAndLoadResource(EFile* file, unsigned int size, unsigned int id) override;
};

class ESoundEventManager : public EResourceManager
{
public:
    QZHeap* GetHeap() override { return AudioHeap(); }
    bool CanCache(EResource*) override { return true; }
    EResource* AllocateAndLoadResource(EFile* file, unsigned int size, unsigned int id) override;
};

extern ETypeInfo* gpTypeInfo_ERSoundTrackData;
extern ETypeInfo* gpTypeInfo_ERSoundEvent;
extern ETypeInfo* gpTypeInfo_ERSocialAnimationSet;
