// Ambient sound scores: the places and conditions of a world where ambient
// samples may play, when and how likely. The ambient score player picks its
// sounds from them about once a second.
#pragma once

#include "engine/formats/audio/EAmbientScoreFormat.h"
#include "engine/resource/EResourceTypes.h"
#include "foundation/containers/TArray.h"

#include <cstdint>

class EFile;

// One place or condition with the samples that may play there.
class ERAmbientSound
{
public:
    static constexpr std::uint8_t kFlagEdges = 0x04;
    static constexpr std::uint8_t kFlagSilentInRain = 0x10;
    static constexpr std::uint8_t kFlagSilentInWind = 0x20;
    // Bytes of a record without its sample ids.
    static constexpr unsigned int kFixedSize = EAmbientScoreFormat::kSoundHeadSize;

    enum Kind : std::uint8_t
    {
        kSphere = 0,
        kEverywhere = 1,
        kBox = 2,
        kEverywhere3 = 3,
        kBox4 = 4,
        kEverywhere5 = 5,
        kWindBox1 = 6,  // 6 to 9: a box heard only at wind levels 1 to 4
        kRainBox1 = 10, // 10 to 13: a box heard only at rain levels 1 to 4
        kLastKind = 13, // above: never heard
    };

    ERAmbientSound() = default;
    ERAmbientSound(const ERAmbientSound& other) { *this = other; }
    ERAmbientSound& operator=(const ERAmbientSound& other);

    // Reads one record; `limit` bounds the bytes it may take. False, with
    // nothing kept, on a record the limit or the file does not hold.
    bool Load(EFile* file, unsigned int limit = 0xFFFFFFFFu);

    // Whether the time (an hour, say) lies in [start, end), the range
    // wrapping past midnight when start is not below end.
    bool CoversTime(int time) const;
    // Whether a listener at (x, y, z) hears the sound at the given wind and
    // rain levels, by its kind and flags. A sound without samples is never
    // heard.
    bool IsHeardAt(float x, float y, float z, int windLevel, int rainLevel) const;

    float mFirst[3] = {};
    float mSecond[3] = {};
    std::uint8_t mStored = 0;
    std::uint8_t mFlags = 0;
    std::uint8_t mKind = 0;
    std::uint8_t mWeight = 0;
    std::int8_t mRadius = 0;
    std::uint8_t mStart = 0;
    std::uint8_t mEnd = 0;
    std::uint8_t mDirection = 0;
    std::uint8_t mSpread = 0;
    std::uint8_t mDistance = 0;
    TArray<std::uint32_t> mSampleIds;
};

class ERAmbientScore : public EResource
{
    ESTORABLE_DECLARE(ERAmbientScore)

public:
    ERAmbientScore() = default;
    ~ERAmbientScore() override;
    ERAmbientScore(const ERAmbientScore&) = delete;
    ERAmbientScore& operator=(const ERAmbientScore&) = delete;

    using EResource::Load;
    // Reads the score at the file's position. `limit` bounds the bytes it may
    // take (the archive's size of the resource); every count is checked
    // against the bytes there are. False, with the score left empty, on a
    // score that does not fit.
    bool Load(EFile* file, unsigned int limit = 0xFFFFFFFFu);
    void Refresh(EFile* file) override;

    std::uint32_t GetValue(int i) const { return mValues[i]; }
    std::uint32_t GetFourthValue() const { return mFourth; }
    // The name's bytes, not terminated.
    const char* GetName() const { return mpName; }
    unsigned int GetNameLength() const { return mNameLength; }
    std::uint8_t GetTargetCount() const { return mTargetCount; }
    std::uint8_t GetMaxSounds() const { return mMaxSounds; }
    std::uint8_t GetThirdByte() const { return mThirdByte; }
    int GetSoundCount() const { return mSounds.GetSize(); }
    const ERAmbientSound& GetSound(int i) const { return mSounds[i]; }

private:
    void Clear();

    std::uint32_t mValues[3] = {};
    char* mpName = nullptr;
    unsigned int mNameLength = 0;
    std::uint32_t mFourth = 0;
    std::uint8_t mTargetCount = 0;
    std::uint8_t mMaxSounds = 0;
    std::uint8_t mThirdByte = 0;
    TArray<ERAmbientSound> mSounds;
};

class EAmbientScoreManager : public EResourceManager
{
public:
    QZHeap* GetHeap() override { return AudioHeap(); }
    bool CanCache(EResource*) override { return true; }
    EResource* AllocateAndLoadResource(EFile* file, unsigned int size, unsigned int id) override;
};

extern ETypeInfo* gpTypeInfo_ERAmbientScore;
