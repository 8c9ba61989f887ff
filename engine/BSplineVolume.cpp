/*
 * Loads a lattice of 3-D control points, one copy per frame, from a stream and keeps it as 16-bit
 * fixed-point shorts. Read drives the rest: it frees the old arrays, checks the claimed shape
 * against the stream, allocates and fills the frames, then calls ParameterizeControlPoints for the
 * bounds of frame 0 and GenerateControlPointDeltas, which rewrites later frames as differences
 * from frame 0. The arrays belong to the volume, come from _modelman and go back through Free.
 */
#include "engine/BSplineVolume.h"

#include "engine/EResourceBytes.h"
#include "engine/EResourceTypes.h"
#include "foundation/EStream.h"

#include <cmath>
#include <cstring>

namespace
{

// Truncated toward zero; values beyond the 16-bit range stop at its ends and
// a NaN reads as 0.
short ToFixed(float value)
{
    float fixed = std::trunc(value * BSplineVolume::kFixedScale);
    // Only a NaN differs from itself. It is caught here because it would fail both range tests
    // below and reach the cast, whose result is then undefined.
    if (!(fixed == fixed))
        return 0;
    if (fixed > 32767.0f)
        return 32767;
    if (fixed < -32768.0f)
        return -32768;
    return static_cast<short>(fixed);
}

} // namespace

void ComputeTCBMults(float tension, float c, float& first, float& second)
{
    // With tension 0 and c 0 both factors are 0.5; c = 1 shifts them to 0 and 1, and tension 1
    // makes both 0.
    first = 0.5f * (1.0f - tension) * (1.0f - c);
    second = 0.5f * (1.0f - tension) * (1.0f + c);
}

// pointSize is in bytes: 6 for three shorts, so a 4 by 4 by 4 lattice takes 384. The caller owns
// the zeroed block, and gets null for a side of zero or less or when the allocation fails.
short* BSplineVolume::AllocateControlPoints(int nx, int ny, int nz, int pointSize)
{
    if (nx <= 0 || ny <= 0 || nz <= 0 || pointSize <= 0)
        return nullptr;
    unsigned long bytes = static_cast<unsigned long>(nx) * static_cast<unsigned long>(ny) *
                          static_cast<unsigned long>(nz) * static_cast<unsigned long>(pointSize);
    auto* points = static_cast<short*>(_modelman.Alloc(bytes, 16));
    if (points)
        std::memset(points, 0, bytes);
    return points;
}

void BSplineVolume::Free()
{
    if (mppFrames)
    {
        // mFrameCount must still be the count the table was allocated with, which is why Read
        // calls Free before it reads a new one.
        for (int f = 0; f < mFrameCount; ++f)
            _modelman.Free(mppFrames[f]);
        _modelman.Free(mppFrames);
    }
    _modelman.Free(mpWorking);
    _modelman.Free(mpWeights);
    mppFrames = nullptr;
    mpWorking = nullptr;
    mpWeights = nullptr;
}

const short* BSplineVolume::GetPoint(int frame, int i, int j, int k) const
{
    if (!mppFrames || frame < 0 || frame >= mFrameCount || i < 0 || i >= mNX || j < 0 || j >= mNY || k < 0 || k >= mNZ)
        return nullptr;
    // k runs fastest, then j, then i. In a 4 by 4 by 4 lattice, point (1, 2, 3) is number (1 * 4 +
    // 2) * 4 + 3 = 27 and starts 81 shorts in.
    return mppFrames[frame] + 3 * ((i * mNY + j) * mNZ + k);
}

bool BSplineVolume::Read(EStream& stream)
{
    Free();
    unsigned int absent = 0;
    stream >> absent;
    // A nonzero flag means no volume follows, which counts as success and leaves the arrays empty.
    if (absent != 0)
        return !stream.HasError();
    stream.ReadExact(mName, kNameSize);
    // The stored name may fill all its bytes, so the terminator is forced.
    mName[kNameSize - 1] = 0;
    stream >> mValue >> mNX >> mNY >> mNZ >> mFrameCount;
    if (stream.HasError())
        return false;
    // With one frame or none, no points are read or allocated, and GetPoint returns null.
    if (mFrameCount <= 1)
        return true;
    if (mNX <= 0 || mNY <= 0 || mNZ <= 0)
    {
        // A lattice of no points cannot hold the frames it claims.
        stream.SetError();
        return false;
    }
    // Checked after each factor, so that no claimed shape can wrap.
    unsigned long long points = 1;
    for (int n : {mNX, mNY, mNZ})
    {
        points *= static_cast<unsigned long long>(n);
        // The limit also keeps the count of components, three per point, within an int.
        if (points > 0x7FFFFFFFull / 3)
        {
            stream.SetError();
            return false;
        }
    }
    // Each point takes 12 bytes in the stream, as three floats. Checking before the allocations
    // keeps a false count from reserving memory.
    if (!StreamHolds(stream, points * static_cast<unsigned int>(mFrameCount), 12))
        return false;
    mppFrames = static_cast<short**>(_modelman.Alloc(sizeof(short*) * static_cast<unsigned int>(mFrameCount), 16));
    mpWeights = static_cast<float*>(_modelman.Alloc(sizeof(float) * static_cast<unsigned int>(mFrameCount - 1), 16));
    if (!mppFrames || !mpWeights)
    {
        Free();
        stream.SetError();
        return false;
    }
    // Cleared before the loop, so that if a frame's allocation fails, Free meets null rather than
    // stray pointers in the entries not yet filled.
    std::memset(mppFrames, 0, sizeof(short*) * static_cast<unsigned int>(mFrameCount));
    std::memset(mpWeights, 0, sizeof(float) * static_cast<unsigned int>(mFrameCount - 1));
    for (int f = 0; f < mFrameCount; ++f)
    {
        mppFrames[f] = AllocateControlPoints(mNX, mNY, mNZ, 6);
        if (!mppFrames[f])
        {
            Free();
            stream.SetError();
            return false;
        }
        short* point = mppFrames[f];
        for (int p = 0; p < PointCount(); ++p)
        {
            for (int c = 0; c < 3; ++c)
            {
                float value = 0.0f;
                stream >> value;
                *point++ = ToFixed(value);
            }
        }
    }
    mpWorking = AllocateControlPoints(mNX, mNY, mNZ, 6);
    // Read errors inside the loop are picked up here, once for all frames.
    if (stream.HasError() || !mpWorking)
    {
        Free();
        stream.SetError();
        return false;
    }
    ParameterizeControlPoints();
    GenerateControlPointDeltas();
    return true;
}

void BSplineVolume::ParameterizeControlPoints()
{
    if (!mppFrames)
        return;
    bool first = true;
    // The outermost layer of points on every side is left out of the box: a 4 by 4 by 4 lattice
    // contributes its inner 8 points.
    for (int i = 1; i < mNX - 1; ++i)
    {
        for (int j = 1; j < mNY - 1; ++j)
        {
            for (int k = 1; k < mNZ - 1; ++k)
            {
                const short* point = GetPoint(0, i, j, k);
                EVec3 v(point[0] / kFixedScale, point[1] / kFixedScale, point[2] / kFixedScale);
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
    // A flat or empty interior has no extent to invert.
    for (int c = 0; c < 3; ++c)
    {
        float extent = mBoxMax[c] - mBoxMin[c];
        mInverseExtents[c] = extent != 0.0f ? 1.0f / extent : 0.0f;
    }
}

void BSplineVolume::GenerateControlPointDeltas()
{
    // The flag keeps a repeated call from subtracting frame 0 a second time.
    if (mDeltasMade || !mppFrames)
        return;
    int components = 3 * PointCount();
    // Frame 0 is skipped because it stays the base: where it holds 100 and frame 1 holds 130,
    // frame 1 becomes 30.
    for (int f = 1; f < mFrameCount; ++f)
    {
        for (int c = 0; c < components; ++c)
            mppFrames[f][c] = static_cast<short>(mppFrames[f][c] - mppFrames[0][c]);
    }
    mDeltasMade = 1;
}
