/*
 * Turns a lattice record into fixed-point frames held in the model manager's memory. The three
 * public ways in wrap their input in a small source type and share one template, ReadFrom, which
 * frees the old lattice, reads the header, checks the counts, allocates, and only then reads the
 * points. Once the points are in, it derives the box of the interior points and rewrites the later
 * frames as differences from frame 0. Free and ReadFrom both depend on mFrameCount matching the
 * frame table, so the count is cleared only after the table is released.
 */
#include "engine/formats/graphics/BSplineVolume.h"

#include "engine/resource/EResourceTypes.h"
#include "foundation/io/ByteOrder.h"
#include "foundation/io/EFile.h"
#include "foundation/io/EMemoryFile.h"
#include "foundation/io/EStream.h"

#include <cmath>
#include <cstring>

namespace
{

// The places a record is read from, behind one interface: the same fields,
// the same checks, and the reason of a refusal kept where the caller finds it.
struct StreamSource
{
    EStream& stream;
    bool Failed() const { return stream.HasError(); }
    void Fail() { stream.SetError(); }
    EReadReason& Reason() { return stream.GetReason(); }
    long long At() { return stream.GetPosition(); }
    long long Remaining() { return stream.GetRemaining(); }
    int S32()
    {
        int v = 0;
        stream >> v;
        return v;
    }
    float F32()
    {
        float v = 0;
        stream >> v;
        return v;
    }
    void Bytes(char* out, int n) { stream.ReadExact(out, n); }
};

// Bytes in memory are read as a memory file.
struct FileSource
{
    EFile& file;
    bool Failed() const { return file.HasReadError(); }
    void Fail() { file.SetReadError(); }
    EReadReason& Reason() { return file.GetReason(); }
    long long At() { return file.Tell(); }
    long long Remaining()
    {
        // A position past the end answers 0; the unsigned subtraction would otherwise wrap to a
        // huge count and defeat the size check in ReadFrom.
        unsigned int at = file.Tell();
        return at < file.GetLength() ? file.GetLength() - at : 0;
    }
    int S32()
    {
        int v = 0;
        file >> v;
        return v;
    }
    float F32()
    {
        float v = 0;
        file >> v;
        return v;
    }
    void Bytes(char* out, int n) { file.ReadExact(out, static_cast<unsigned long>(n)); }
};

void* AllocTwice(std::size_t bytes)
{
    void* memory = _modelman.Alloc(bytes, 16);
    if (!memory)
        memory = _modelman.Alloc(bytes, 16);
    return memory;
}

} // namespace

void ComputeTCBMults(float tension, float c, float& first, float& second)
{
    // The two multipliers add up to 1 - tension, and c shifts weight from the first to the second.
    // Tension 0 with c 0.5 gives 0.25 and 0.75; tension 1 gives 0 for both.
    first = 0.5f * (1.0f - tension) * (1.0f - c);
    second = 0.5f * (1.0f - tension) * (1.0f + c);
}

short ToFixedPoint(float value)
{
    // 1.5 becomes 6144, and -0.0001 becomes 0 because the fraction is dropped toward zero.
    float scaled = std::trunc(value * BSplineVolume::kFixedScale);
    // Written as a negation so that a NaN, which fails every ordered comparison, enters here and
    // comes out as -32768. It must not reach the cast below, whose result would be undefined.
    if (!(scaled >= -32768.0f))
        return scaled > 0.0f ? 32767 : -32768;
    // 8.0 scales to 32768, one past the largest short, and is held at 32767.
    if (scaled > 32767.0f)
        return 32767;
    return static_cast<short>(scaled);
}

short* BSplineVolume::AllocateControlPoints(int nx, int ny, int nz, int pointSize)
{
    if (nx <= 0 || ny <= 0 || nz <= 0 || pointSize <= 0)
        return nullptr;
    // The factors are widened before multiplying: 2048 x 2048 x 2048 points of 6 bytes make
    // 51539607552, which an int product could not hold and the limit below could not then refuse.
    unsigned long long bytes = static_cast<unsigned long long>(nx) * static_cast<unsigned long long>(ny) *
                               static_cast<unsigned long long>(nz) * static_cast<unsigned long long>(pointSize);
    if (bytes > 0x7FFFFFFFull)
        return nullptr;
    auto* points = static_cast<short*>(AllocTwice(static_cast<std::size_t>(bytes)));
    if (points)
        std::memset(points, 0, static_cast<std::size_t>(bytes));
    return points;
}

void BSplineVolume::Free()
{
    if (mppFrames)
    {
        // The loop needs the frame count the table was allocated with, so callers must not change
        // mFrameCount before calling this.
        for (int f = 0; f < mFrameCount; ++f)
            _modelman.Free(mppFrames[f]);
        _modelman.Free(mppFrames);
    }
    _modelman.Free(mpWorking);
    _modelman.Free(mpWeights);
    // Cleared so that a later call, such as the destructor's after a failed read, does not release
    // the same blocks again.
    mppFrames = nullptr;
    mpWorking = nullptr;
    mpWeights = nullptr;
    // The next lattice arrives as absolute points and needs its own pass of differences.
    mDeltasMade = 0;
}

const short* BSplineVolume::GetPoint(int frame, int i, int j, int k) const
{
    if (!mppFrames || frame < 0 || frame >= mFrameCount || i < 0 || i >= mNX || j < 0 || j >= mNY || k < 0 || k >= mNZ)
        return nullptr;
    // With mNY 4 and mNZ 5, point (1, 2, 3) is number (1 * 4 + 2) * 5 + 3 = 33 and starts at short
    // 99. Once the deltas are made, a frame above 0 yields offsets here, not positions.
    return mppFrames[frame] + 3 * ((i * mNY + j) * mNZ + k);
}

const short* BSplineVolume::GetWorkingPoint(int i, int j, int k) const
{
    if (!mpWorking || i < 0 || i >= mNX || j < 0 || j >= mNY || k < 0 || k >= mNZ)
        return nullptr;
    return mpWorking + 3 * ((i * mNY + j) * mNZ + k);
}

template <typename Source>
bool BSplineVolume::ReadFrom(Source& source)
{
    Free();
    mFrameCount = 0;
    // A non-zero first value marks an absent record: the read succeeds with no lattice, and
    // nothing after those four bytes is consumed.
    if (source.S32() != 0)
        return !source.Failed();
    source.Bytes(mName, kNameSize);
    // The file may fill all 128 bytes, and GetName hands the buffer out as a C string.
    mName[kNameSize - 1] = 0;
    mValue = source.S32();
    mNX = source.S32();
    mNY = source.S32();
    mNZ = source.S32();
    int frames = source.S32();
    if (source.Failed())
    {
        mNX = mNY = mNZ = 0;
        return false;
    }
    mFrameCount = frames;
    // With one frame or fewer there is nothing to morph between: the header is kept, no points are
    // read, and HasLattices stays false.
    if (frames <= 1)
        return true;
    // Stays 0 unless all three sizes are positive; otherwise -2 x -2 x 3 would pass as 12 points.
    unsigned long long points = 0;
    if (mNX > 0 && mNY > 0 && mNZ > 0)
        points = static_cast<unsigned long long>(mNX) * static_cast<unsigned long long>(mNY) *
                 static_cast<unsigned long long>(mNZ);
    long long remaining = source.Remaining();
    // Checked before anything is allocated: a lattice of no points, or more
    // points than the data holds, is refused.
    const unsigned long long at = static_cast<unsigned long long>(source.At());
    // This chain only picks the reason; the same conditions are tested again below to refuse the
    // record, so a change to one must be made to the other. A point takes 12 bytes in the file as
    // three floats and 6 in memory as three shorts: 3 frames of 4 x 4 x 4 points need 2304 bytes.
    // A negative remaining count skips the comparison with the data's size.
    if (points == 0)
        source.Reason().Set(EReadCode::kBadValue, at, "B-spline volume: a lattice of %d x %d x %d points", mNX, mNY,
                            mNZ);
    else if (points > 0x7FFFFFFFull / 6)
        source.Reason().Set(EReadCode::kBadCount, at, "B-spline volume: %llu points announced, at most %llu", points,
                            0x7FFFFFFFull / 6);
    else if (remaining >= 0 &&
             points * static_cast<unsigned long long>(frames) > static_cast<unsigned long long>(remaining) / 12)
        source.Reason().Set(EReadCode::kBadCount, at,
                            "B-spline volume: %d frames of %llu points announced, room for %lld points", frames, points,
                            remaining / 12);
    if (points == 0 || points > 0x7FFFFFFFull / 6 ||
        (remaining >= 0 &&
         points * static_cast<unsigned long long>(frames) > static_cast<unsigned long long>(remaining) / 12))
    {
        source.Fail();
        mFrameCount = 0;
        return false;
    }
    // Also used when the points were cut short. The source has then already failed, and its own
    // reason is kept instead of the memory one.
    auto fail = [&] {
        // A lattice that cannot be had stops the load: nothing is filled
        // into memory that is not there.
        if (!source.Failed())
            source.Reason().Set(EReadCode::kNoMemory, at, "B-spline volume: no memory for %d frames of %llu points",
                                frames, points);
        Free();
        mFrameCount = 0;
        source.Fail();
        return false;
    };
    mppFrames = static_cast<short**>(AllocTwice(sizeof(short*) * static_cast<std::size_t>(frames)));
    if (!mppFrames)
        return fail();
    // If a frame's allocation fails partway, fail() walks the whole table, so the entries not yet
    // filled must be null and not stray values.
    std::memset(mppFrames, 0, sizeof(short*) * static_cast<std::size_t>(frames));
    mpWeights = static_cast<float*>(AllocTwice(sizeof(float) * static_cast<std::size_t>(frames - 1)));
    if (!mpWeights)
        return fail();
    std::memset(mpWeights, 0, sizeof(float) * static_cast<std::size_t>(frames - 1));
    for (int f = 0; f < frames; ++f)
    {
        mppFrames[f] = AllocateControlPoints(mNX, mNY, mNZ, 6);
        if (!mppFrames[f])
            return fail();
    }
    // Read errors are not tested point by point; the single check after the loop discards the
    // whole lattice if one occurred.
    for (int f = 0; f < frames; ++f)
    {
        short* point = mppFrames[f];
        for (int p = 0; p < PointCount(); ++p)
        {
            for (int c = 0; c < 3; ++c)
                *point++ = ToFixedPoint(source.F32());
        }
    }
    mpWorking = AllocateControlPoints(mNX, mNY, mNZ, 6);
    if (source.Failed() || !mpWorking)
        return fail();
    // Neither step alters frame 0, which supplies both the box and the base of the differences.
    ParameterizeControlPoints();
    GenerateControlPointDeltas();
    return true;
}

bool BSplineVolume::Read(EStream& stream)
{
    StreamSource source{stream};
    return ReadFrom(source);
}

bool BSplineVolume::Read(EFile* file)
{
    if (!file)
        return false;
    FileSource source{*file};
    return ReadFrom(source);
}

unsigned int BSplineVolume::Read(const unsigned char* data, std::size_t size)
{
    EReadReason reason;
    return Read(data, size, reason);
}

unsigned int BSplineVolume::Read(const unsigned char* data, std::size_t size, EReadReason& reason)
{
    // The memory file takes a 32-bit size. A null or larger input answers 0 and leaves `reason` as
    // it was.
    if (!data || size > 0xFFFFFFFFu)
        return 0;
    EMemoryFile file(data, static_cast<unsigned int>(size));
    FileSource source{file};
    bool read = ReadFrom(source);
    // Copied out on success too, because the local file that owns it ends with this call.
    reason = file.GetReason();
    return read ? file.Tell() : 0;
}

void BSplineVolume::ParameterizeControlPoints()
{
    mBoxMin = EVec3();
    mBoxMax = EVec3();
    mInverseExtents = EVec3();
    if (!mppFrames)
        return;
    bool first = true;
    // The outermost layer on each side is left out: a 4 x 4 x 4 lattice contributes the 8 points
    // with indices 1 and 2. An axis of two points or fewer has no interior, so no point is
    // visited.
    for (int i = 1; i < mNX - 1; ++i)
    {
        for (int j = 1; j < mNY - 1; ++j)
        {
            for (int k = 1; k < mNZ - 1; ++k)
            {
                const short* point = GetPoint(0, i, j, k);
                EVec3 v(point[0] / kFixedScale, point[1] / kFixedScale, point[2] / kFixedScale);
                // The first point sets both corners; starting from the default vector could
                // stretch the box to a place no point occupies.
                if (first)
                {
                    mBoxMin = v;
                    mBoxMax = v;
                    first = false;
                    continue;
                }
                for (int c = 0; c < 3; ++c)
                {
                    if (v[c] < mBoxMin[c])
                        mBoxMin[c] = v[c];
                    if (v[c] > mBoxMax[c])
                        mBoxMax[c] = v[c];
                }
            }
        }
    }
    // A flat or empty interior has no extent to invert: its inverse stays 0
    // rather than becoming infinite.
    for (int c = 0; c < 3; ++c)
    {
        float extent = mBoxMax[c] - mBoxMin[c];
        mInverseExtents[c] = extent != 0.0f ? 1.0f / extent : 0.0f;
    }
}

void BSplineVolume::GenerateControlPointDeltas()
{
    // A second pass would subtract frame 0 again and spoil the offsets, hence the flag.
    if (mDeltasMade || !mppFrames)
        return;
    int components = 3 * PointCount();
    for (int f = 1; f < mFrameCount; ++f)
    {
        // Where frame 0 holds 4096 and frame 2 holds 6144, frame 2 keeps 2048, that is 0.5.
        for (int c = 0; c < components; ++c)
            mppFrames[f][c] = static_cast<short>(mppFrames[f][c] - mppFrames[0][c]);
    }
    mDeltasMade = 1;
}
