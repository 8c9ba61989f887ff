/*
 * Loads ambient scores from a file and decides whether a sound of a score suits a time, a
 * listener's place and the weather. The manager hands the file and the resource's size to the
 * score's Load, which reads the head, the name and the middle part, then lets each sound read its
 * own record from what is left of that size. Counts are compared with the bytes remaining before
 * memory is asked for. A failure at any depth empties the whole score, so a half-read one is never
 * kept.
 */
#include "engine/formats/audio/ERAmbientScore.h"
#include "engine/resource/EResourceFactory.h"

#include "foundation/io/EFile.h"
#include "foundation/memory/QZHeap.h"
#include "foundation/text/Printf.h"

#include <cstring>
#include <new>

namespace
{

// The bytes a reader may still take: the caller's limit, and never past the
// end of the file.
unsigned int Remaining(EFile& file, unsigned int start, unsigned int limit)
{
    // With start 100, limit 50, the position at 130 and a file of 140 bytes, the limit leaves 20
    // bytes and the file 10, so the answer is 10. Both subtractions are guarded because the values
    // are unsigned and would wrap to a huge room.
    unsigned int used = file.Tell() - start;
    unsigned int left = used < limit ? limit - used : 0;
    unsigned int length = file.GetLength();
    unsigned int inFile = file.Tell() < length ? length - file.Tell() : 0;
    return left < inFile ? left : inFile;
}

} // namespace

// --- ERAmbientSound ----------------------------------------------------------

ERAmbientSound& ERAmbientSound::operator=(const ERAmbientSound& other)
{
    // The memcpy calls below must not be given overlapping arrays, so self-assignment leaves
    // early.
    if (this == &other)
        return *this;
    std::memcpy(mFirst, other.mFirst, sizeof(mFirst));
    std::memcpy(mSecond, other.mSecond, sizeof(mSecond));
    mStored = other.mStored;
    mFlags = other.mFlags;
    mKind = other.mKind;
    mWeight = other.mWeight;
    mRadius = other.mRadius;
    mStart = other.mStart;
    mEnd = other.mEnd;
    mDirection = other.mDirection;
    mSpread = other.mSpread;
    mDistance = other.mDistance;
    mSampleIds.SetSize(other.mSampleIds.GetSize());
    // A copy that could not get its memory keeps no ids rather than some.
    if (mSampleIds.GetSize() != other.mSampleIds.GetSize())
        mSampleIds.SetSize(0);
    for (int i = 0; i < mSampleIds.GetSize(); ++i)
        mSampleIds[i] = other.mSampleIds[i];
    return *this;
}

bool ERAmbientSound::Load(EFile* file, unsigned int limit)
{
    *this = ERAmbientSound{};
    if (!file)
        return false;
    unsigned int start = file->Tell();
    EReadReason& reason = file->GetReason();
    if (Remaining(*file, start, limit) < kFixedSize)
    {
        reason.Set(EReadCode::kTruncated, start, "ambient score: a sound of %u bytes wanted, %u present", kFixedSize,
                   Remaining(*file, start, limit));
        return false;
    }
    unsigned char bytes[EAmbientScoreFormat::kSoundHeadSize];
    file->ReadExact(bytes, sizeof bytes);
    EAmbientSoundHead head;
    EAmbientScoreFormat::ReadSoundHead(bytes, head);
    const unsigned int count = head.sampleCount;
    for (int i = 0; i < 3; ++i)
    {
        mFirst[i] = head.first[i];
        mSecond[i] = head.second[i];
    }
    mStored = head.bytes[0];
    mFlags = head.bytes[1];
    mKind = head.bytes[2];
    mWeight = head.bytes[3];
    mRadius = static_cast<std::int8_t>(head.bytes[4]);
    mStart = head.bytes[5];
    mEnd = head.bytes[6];
    mDirection = head.bytes[7];
    mSpread = head.bytes[8];
    mDistance = head.bytes[9];
    // The fields are already set at this point; a refusal resets them all through the blank
    // assignment below.
    bool refused = file->HasReadError();
    // Dividing the room by four, rather than multiplying the count, keeps a huge count from
    // wrapping, and a count that passes also fits an int. With a limit of 50, 12 bytes follow the
    // 38 fixed ones: 3 ids pass, 4 are refused.
    if (!refused && count > Remaining(*file, start, limit) / 4)
    {
        reason.Set(EReadCode::kBadCount, start, "ambient score: %u samples announced, room for %u", count,
                   Remaining(*file, start, limit) / 4);
        refused = true;
    }
    else if (!refused && !mSampleIds.SetSize(static_cast<int>(count)))
    {
        reason.Set(EReadCode::kNoMemory, start, "ambient score: no memory for %u samples", count);
        refused = true;
    }
    if (refused)
    {
        *this = ERAmbientSound{};
        return false;
    }
    for (int i = 0; i < mSampleIds.GetSize(); ++i)
        *file >> mSampleIds[i];
    if (file->HasReadError())
    {
        *this = ERAmbientSound{};
        return false;
    }
    return true;
}

bool ERAmbientSound::CoversTime(int time) const
{
    // Start 8 and end 17 cover 8 to 16. Start 22 and end 5 go to the wrapping test and cover 22
    // onwards and anything below 5. Equal bounds go there too, and then every time matches.
    if (mStart < mEnd)
        return time >= mStart && time < mEnd;
    return time >= mStart || time < mEnd;
}

// The weather flags are tested before the kind, so they silence the everywhere kinds as well.
// Height counts for the sphere alone; the box kinds look at x and y.
bool ERAmbientSound::IsHeardAt(float x, float y, float z, int windLevel, int rainLevel) const
{
    if (mSampleIds.GetSize() == 0 || mKind > kLastKind)
        return false;
    if ((mFlags & kFlagSilentInRain) && rainLevel > 0)
        return false;
    if ((mFlags & kFlagSilentInWind) && windLevel > 2)
        return false;
    float radius = mRadius;
    switch (mKind)
    {
    case kSphere:
    {
        // Comparing squares needs no root. The radius is signed, but its sign drops out here.
        float dx = x - mFirst[0];
        float dy = y - mFirst[1];
        float dz = z - mFirst[2];
        return dx * dx + dy * dy + dz * dz <= radius * radius;
    }
    case kEverywhere:
    case kEverywhere3:
    case kEverywhere5:
        return true;
    default:
        break;
    }
    // Kind 8 needs wind level 8 - 6 + 1 = 3, and kind 12 needs rain level 12 - 10 + 1 = 3. The
    // upper bound keeps the rain kinds out of the wind test; kinds 2 and 4 pass both tests in any
    // weather.
    if (mKind >= kWindBox1 && mKind < kRainBox1 && windLevel != mKind - kWindBox1 + 1)
        return false;
    if (mKind >= kRainBox1 && rainLevel != mKind - kRainBox1 + 1)
        return false;
    // The box runs along x from the first corner to the second, along y
    // from the second to the first.
    float left = mFirst[0];
    float right = mSecond[0];
    float bottom = mSecond[1];
    float top = mFirst[1];
    if (mFlags & kFlagEdges)
    {
        // With x from 0 to 10 and radius 2, the silent core lies strictly between 2 and 8, and
        // likewise along y. Every other point hears the sound, including one outside the box.
        bool insideShrunk = x > left + radius && x < right - radius && y > bottom + radius && y < top - radius;
        return !insideShrunk;
    }
    // Here the radius widens the box instead: x from 0 to 10 with radius 2 is heard from -2 to 12,
    // both ends included.
    return x >= left - radius && x <= right + radius && y >= bottom - radius && y <= top + radius;
}

// --- ERAmbientScore ----------------------------------------------------------

ERAmbientScore::~ERAmbientScore()
{
    Clear();
}

void ERAmbientScore::Clear()
{
    // Load, its refusals and the destructor all come through here, so the pointer must be nulled
    // or a second pass would free the same block again.
    MainHeap()->Free(mpName);
    mpName = nullptr;
    mNameLength = 0;
    for (std::uint32_t& v : mValues)
        v = 0;
    mFourth = 0;
    mTargetCount = 0;
    mMaxSounds = 0;
    mThirdByte = 0;
    mSounds.SetSize(0);
}

bool ERAmbientScore::Load(EFile* file, unsigned int limit)
{
    Clear();
    if (!file)
        return false;
    unsigned int start = file->Tell();
    EReadReason& reason = file->GetReason();
    unsigned int length = 0;
    *file >> mValues[0] >> mValues[1] >> mValues[2] >> length;
    bool refused = file->HasReadError();
    if (!refused && length > Remaining(*file, start, limit))
    {
        reason.Set(EReadCode::kBadCount, file->Tell() - 4, "ambient score: a name of %u bytes announced, %u present",
                   length, Remaining(*file, start, limit));
        refused = true;
    }
    if (refused)
    {
        Clear();
        return false;
    }
    if (length > 0)
    {
        mpName = static_cast<char*>(MainHeap()->MallocWrapper(length, 0));
        if (!mpName)
            reason.Set(EReadCode::kNoMemory, file->Tell(), "ambient score: no memory for a name of %u bytes", length);
        // The length is stored after the bytes have arrived; until then it stays 0. Clear frees
        // the block of a name that could not be read.
        if (!mpName || !file->ReadExact(mpName, length))
        {
            Clear();
            return false;
        }
        mNameLength = length;
    }
    unsigned char middleBytes[EAmbientScoreFormat::kMiddleSize];
    file->ReadExact(middleBytes, sizeof middleBytes);
    EAmbientScoreMiddle middle;
    EAmbientScoreFormat::ReadMiddle(middleBytes, middle);
    mFourth = middle.fourth;
    mTargetCount = middle.targetCount;
    mMaxSounds = middle.maxSounds;
    mThirdByte = middle.thirdByte;
    const unsigned int count = middle.soundCount;
    // Each sound takes at least its 38 fixed bytes, so 100 bytes left allow 2 sounds at most. This
    // bounds the array; the sample ids are checked by each sound's own Load.
    const unsigned int room = Remaining(*file, start, limit) / ERAmbientSound::kFixedSize;
    refused = file->HasReadError();
    if (!refused && count > room)
    {
        reason.Set(EReadCode::kBadCount, file->Tell() - 4, "ambient score: %u sounds announced, room for %u", count,
                   room);
        refused = true;
    }
    else if (!refused && !mSounds.SetSize(static_cast<int>(count)))
    {
        reason.Set(EReadCode::kNoMemory, file->Tell(), "ambient score: no memory for %u sounds", count);
        refused = true;
    }
    if (refused)
    {
        Clear();
        return false;
    }
    for (int i = 0; i < mSounds.GetSize(); ++i)
    {
        // Each sound may take what the earlier ones left: with a limit of 200 and 120 bytes used,
        // the next gets 80.
        unsigned int used = file->Tell() - start;
        if (!mSounds[i].Load(file, used < limit ? limit - used : 0))
        {
            Clear();
            return false;
        }
    }
    // The size is what was really read, which may be less than the limit.
    SetResSize(file->Tell() - start);
    return true;
}

void ERAmbientScore::Refresh(EFile* file)
{
    if (file)
        Load(file);
}

EResource* EAmbientScoreManager::AllocateAndLoadResource(EFile* file, unsigned int size, unsigned int id)
{
    // A score that fails its checks is kept empty: it plays nothing.
    return NewKeptResource<ERAmbientScore>(file, size, id, EWithoutFile::kEmpty,
                                           [&](ERAmbientScore& score) { score.Load(file, size); });
}
