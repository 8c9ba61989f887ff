/*
 * Decodes animation channels from packed bit arrays and evaluates them at a fractional frame. The
 * keyed decoders share a cursor that remembers the current pair of keys and its frames, while each
 * decoder holds the values, tangents or control points of that pair. Init reads the header and
 * scales and resets to the first pair; GetFrame then asks Locate to move the cursor and
 * interpolates. Because GetFrame changes this state, nearby requests are cheap and a decoder has
 * to be initialised before use. Visibility is the exception: one bit per frame, with no cursor.
 */
#include "anim/data/EAnimDecomp.h"

#include "foundation/math/EMath.h"
#include "foundation/memory/QZHeap.h"
#include "platform/os/OS.h"

#include <cfloat>
#include <climits>
#include <cmath>

using animformat::KeyedKind;

namespace
{

constexpr float kPi = 3.14159265f;
constexpr float kTwoPi = 6.28318531f;
constexpr float kThird = 0.33333334f;

// The Hermite basis at u applied to p0, m0, p1, m1.
template <typename T>
T Hermite(float u, const T& p0, const T& m0, const T& p1, const T& m1)
{
    const float u2 = u * u;
    const float u3 = u2 * u;
    return p0 * (2.0f * u3 - 3.0f * u2 + 1.0f) + m0 * (u3 - 2.0f * u2 + u) + p1 * (-2.0f * u3 + 3.0f * u2) +
           m1 * (u3 - u2);
}

// t may lie outside 0 to 1: the control point code passes negative values to continue past a, away
// from b.
EQuat Blend(float t, const EQuat& a, const EQuat& b)
{
    EQuat out;
    out.LinearBlend(t, a, b);
    return out;
}

// Plain component arithmetic, so the result is in general not of unit length. GetFrame uses it for
// intermediate points and leaves the last step to Blend.
EQuat BlendNoNormalize(float t, const EQuat& a, const EQuat& b)
{
    return a + (b - a) * t;
}

// The tangent of key k of a Hermite channel, from its values V(k) and the
// frames of the keys around it; `other(outgoing, key)` is the tangent of a
// neighbour for the end keys.
template <typename T, typename Value, typename Frame, typename Tension, typename Other>
T Tangent(int outgoing, int k, int n, Value&& value, Frame&& frame, Tension&& tension, Other&& other)
{
    // This test has to come first. With two keys, each end would otherwise ask for the tangent of
    // the other end, and the recursion would not finish. From three keys on, the neighbour of an
    // end key is an inner key, so it stops after one call.
    if (n == 2)
        return value(1) - value(0);
    // This choice makes the curve's second derivative zero at the end key, so the channel starts
    // and ends without bending.
    if (k == 0)
        return (value(1) - value(0)) * 1.5f - other(0, 1) * 0.5f;
    if (k == n - 1)
        return (value(n - 1) - value(n - 2)) * 1.5f - other(1, n - 2) * 0.5f;
    const float tau = tension(k);
    const auto dp = static_cast<float>(frame(k) - frame(k - 1));
    const auto dn = static_cast<float>(frame(k + 1) - frame(k));
    // Tangents are measured per segment, not per frame, so the two sides of a key differ when its
    // segments differ in length. Values 0, 10, 40 at frames 0, 10, 30 with no tension give a sum
    // of 40: outgoing 40 * 20 / 30 = 26.67, incoming 13.33. Positive tension favours the segment
    // before the key, negative the one after.
    const T sum = (value(k) - value(k - 1)) * (1.0f + tau) + (value(k + 1) - value(k)) * (1.0f - tau);
    return sum * ((outgoing ? dn : dp) / (dp + dn));
}

} // namespace

// --- The cursor ---------------------------------------------------------------

template <typename Derived>
unsigned TKeyedDecomp<Derived>::Bits(long long pos, int n) const
{
    // Positions past an int read as bits past the array: zeros.
    if (!mpBits || pos < 0 || pos > INT_MAX)
        return 0;
    return mpBits->Get(static_cast<int>(pos), n);
}

template <typename Derived>
int TKeyedDecomp<Derived>::SignedBits(long long pos, int n) const
{
    if (!mpBits || pos < 0 || pos > INT_MAX)
        return 0;
    return mpBits->GetSigned(static_cast<int>(pos), n);
}

template <typename Derived>
float TKeyedDecomp<Derived>::FloatBits(long long pos) const
{
    if (!mpBits || pos < 0 || pos > INT_MAX)
        return 0.0f;
    return mpBits->GetFloat(static_cast<int>(pos));
}

template <typename Derived>
float TKeyedDecomp<Derived>::Tension(int key) const
{
    // A channel without a tension field behaves as if each key had tension 0. Where it exists, the
    // field follows the delta in the key's record.
    if (mHeader.tensionWidth == 0)
        return 0.0f;
    return static_cast<float>(SignedBits(RecordAt(key) + mHeader.deltaWidth, mHeader.tensionWidth)) * mTensionScale;
}

template <typename Derived>
void TKeyedDecomp<Derived>::InitKeys(const EBitArray* bits, long long headerAt, long long keysAt, KeyedKind kind)
{
    // The array has to be set first, since the header is read through Bits, which returns zeros
    // without one.
    mpBits = bits;
    mHeader = animformat::ReadChannelHeader(headerAt, [this](long long pos, int n) { return Bits(pos, n); });
    mCount = mHeader.count;
    mKeysAt = keysAt;
    mRecordBits = animformat::RecordBits(kind, mHeader);
    mTensionScale = EBitArray::SignedBitsToFloatScaler(mHeader.tensionWidth);
    mTotal = 0;
    // A delta stores the gap to the previous key less one, so two keys cannot share a frame.
    // Deltas 0, 4, 9 put the keys at frames 0, 5, 15 and give a total of 16, one more than the
    // last key's frame.
    for (int k = 0; k < mCount; ++k)
        mTotal += static_cast<long long>(Delta(k)) + 1;
}

template <typename Derived>
long long TKeyedDecomp<Derived>::FrameOfKey(int key) const
{
    // Counts from the cursor instead of from key 0, so keys near the current segment are cheap. At
    // most one of the two loops runs. It needs mSegment and mStart to agree, so a cursor move must
    // be complete before tangents are read.
    long long frame = mStart;
    for (int k = mSegment; k < key; ++k)
        frame += static_cast<long long>(Delta(k + 1)) + 1;
    for (int k = mSegment; k > key; --k)
        frame -= static_cast<long long>(Delta(k)) + 1;
    return frame;
}

template <typename Derived>
void TKeyedDecomp<Derived>::CursorToStart()
{
    mSegment = 0;
    mStart = 0;
    mEnd = mCount >= 2 ? static_cast<long long>(Delta(1)) + 1 : 0;
    // An impossibly late time makes the next forward step look tiny, so ScalarDecomp reads its
    // tangents after a reset instead of skipping them. CursorToEnd sets the opposite extreme for
    // backward steps.
    mLastTime = FLT_MAX;
}

template <typename Derived>
void TKeyedDecomp<Derived>::CursorToEnd()
{
    if (mCount < 2)
    {
        CursorToStart();
    }
    else
    {
        mSegment = mCount - 2;
        mEnd = mTotal - 1;
        // The last segment's start is found from the total, without walking the keys before it.
        mStart = mEnd - Delta(mCount - 1) - 1;
    }
    mLastTime = -FLT_MAX;
}

template <typename Derived>
bool TKeyedDecomp<Derived>::CursorForward()
{
    // Segments run from 0 to mCount - 2, as each needs a key after it. A refused move leaves the
    // cursor unchanged.
    if (mSegment >= mCount - 2)
        return false;
    ++mSegment;
    mStart = mEnd;
    mEnd += static_cast<long long>(Delta(mSegment + 1)) + 1;
    return true;
}

template <typename Derived>
bool TKeyedDecomp<Derived>::CursorBack()
{
    if (mSegment <= 0)
        return false;
    mEnd = mStart;
    // Delta(mSegment) is the gap that leads up to the current start key, so it must be read before
    // mSegment drops. From a start of 5 with a delta of 4, the new segment spans 0 to 5.
    mStart -= static_cast<long long>(Delta(mSegment)) + 1;
    --mSegment;
    return true;
}

template <typename Derived>
bool TKeyedDecomp<Derived>::Locate(float t, float& u, bool& single)
{
    // Steps and resets go through the derived decoder, so its cached key values move together with
    // the cursor.
    auto& self = static_cast<Derived&>(*this);
    single = false;
    if (!mpBits || mCount <= 0)
        return false;
    // A lone key holds at any time, so the range test below does not apply to it.
    if (mCount == 1)
    {
        single = true;
        return true;
    }
    const auto last = static_cast<float>(mTotal - 1);
    // Written as a negation so that NaN is refused too. Callers answer a refusal with a default
    // value, not with the nearest key.
    if (!(t >= 0.0f) || t > last)
        return false;
    auto start = static_cast<float>(mStart);
    auto end = static_cast<float>(mEnd);
    if (t > end)
    {
        // Walks from whichever is nearer, the current segment or the end of the channel, measured
        // in frames. With the segment ending at 10, the last frame 100 and t = 90, on is 80 and
        // back from the end is 10, so it starts from the end.
        if (t - end <= last - t)
        {
            while (static_cast<float>(mEnd) < t && self.NextSegment(t))
            {
            }
        }
        else
        {
            self.ResetEnd();
            while (static_cast<float>(mStart) > t && self.LastSegment(t))
            {
            }
        }
    }
    else if (t < start)
    {
        // The same choice for going back: step backward, or restart from frame 0 when t is nearer
        // to it.
        if (start - t <= t)
        {
            while (static_cast<float>(mStart) > t && self.LastSegment(t))
            {
            }
        }
        else
        {
            self.Reset();
            while (static_cast<float>(mEnd) < t && self.NextSegment(t))
            {
            }
        }
    }
    // Stored after the walk, because the scalar decoder's steps compare the new time with the
    // previous one.
    mLastTime = t;
    start = static_cast<float>(mStart);
    end = static_cast<float>(mEnd);
    // A time exactly on a key may be found in either neighbouring segment, as u = 1 or u = 0
    // depending on the direction of the walk.
    u = end > start ? (t - start) / (end - start) : 0.0f;
    return true;
}

// The template's bodies are in this .cpp, where other translation units cannot see them, so they
// are instantiated here for each decoder type.
template class TKeyedDecomp<ERotDecomp>;
template class TKeyedDecomp<ERotDecomp1Dof>;
template class TKeyedDecomp<EVec3Decomp>;
template class TKeyedDecomp<ScalarDecomp>;

// --- Memory -------------------------------------------------------------------

namespace
{

// Rounded up to a multiple of 16 so that each block in the array keeps the 16-byte alignment: a
// size of 200 would become 208.
constexpr unsigned int kRotBlockSize = (sizeof(ERotDecomp) + 15u) & ~15u;
constexpr unsigned int kRotBlocks = 512;
alignas(16) unsigned char gRotBlocks[kRotBlocks][kRotBlockSize];

} // namespace

ProtectedAllocPool g_poolRotAnimDecompObjects("RotAnimDecomp", gRotBlocks, kRotBlockSize, kRotBlocks);

void* ERotDecomp::operator new(std::size_t size)
{
    // A larger class derived from this one would not fit a block and goes to the heap, as do
    // requests made when the pool has no block left.
    if (size <= kRotBlockSize)
    {
        if (void* block = g_poolRotAnimDecompObjects.Alloc())
            return block;
    }
    void* memory = MainHeap()->MallocAlignedWrapper(size, 16, 0, 0);
    if (!memory)
        OSPanic(__FILE__, __LINE__, "no memory for a rotation decoder");
    return memory;
}

void ERotDecomp::operator delete(void* pointer)
{
    if (!pointer)
        return;
    // A decoder may have come from either source, so its address decides where it is returned.
    if (g_poolRotAnimDecompObjects.BlockIsInPool(pointer))
        g_poolRotAnimDecompObjects.Free(pointer);
    else
        MainHeap()->Free(pointer);
}

void* EMainHeapDecomp::operator new(std::size_t size)
{
    void* memory = MainHeap()->MallocAlignedWrapper(size, 16, 0, 0);
    if (!memory)
        OSPanic(__FILE__, __LINE__, "no memory for a channel decoder");
    return memory;
}

void EMainHeapDecomp::operator delete(void* pointer)
{
    if (pointer)
        MainHeap()->Free(pointer);
}

// --- Full rotations -------------------------------------------------------------

void ERotDecomp::Init(EBitArray* bits, int pos)
{
    InitKeys(bits, pos, static_cast<long long>(pos) + animformat::kFullRotationKeysAt, KeyedKind::kFullRotation);
    // Raw values are stored as floats and need no scale; packed ones are signed integers brought
    // to fractions.
    mComponentScale =
        mHeader.valueWidth == animformat::kRawWidth ? 1.0f : EBitArray::SignedBitsToFloatScaler(mHeader.valueWidth);
    for (CachedKeyFrame& cached : mCache)
        cached.index = -1;
    mCacheCursor = 0;
    Reset();
}

void ERotDecomp::GetQuatVal(long long pos, EQuat& out) const
{
    const int width = mHeader.valueWidth;
    float c[3];
    for (int i = 0; i < 3; ++i)
    {
        const long long at = pos + static_cast<long long>(i) * width;
        c[i] = width == animformat::kRawWidth ? FloatBits(at)
                                              : static_cast<float>(SignedBits(at, width)) * mComponentScale;
    }
    out.x = c[0];
    out.y = c[1];
    out.z = c[2];
    // Three components are stored and w follows from unit length: 0.6, 0, 0 leaves 0.64, so w is
    // 0.8, and the bit after the components makes it -0.8. If rounding leaves nothing for w, it is
    // 0 and the sign bit is not read.
    const float s = 1.0f - c[0] * c[0] - c[1] * c[1] - c[2] * c[2];
    if (s > 0.0f)
    {
        out.w = fastsqrtf(s);
        if (Bits(pos + 3ll * width, 1))
            out.w = -out.w;
    }
    else
    {
        out.w = 0.0f;
    }
}

const ERotDecomp::CachedKeyFrame* ERotDecomp::Cached(int key) const
{
    for (const CachedKeyFrame& cached : mCache)
    {
        if (cached.index == key)
            return &cached;
    }
    return nullptr;
}

EQuat ERotDecomp::GetQ(int key, bool& flag)
{
    // Uses the cache but does not fill it: an entry also holds the frame and tension, which this
    // call has no need to work out.
    if (const CachedKeyFrame* cached = Cached(key))
    {
        flag = cached->key.spline;
        return cached->key.q;
    }
    const long long at = RecordAt(key) + mHeader.deltaWidth + mHeader.tensionWidth;
    flag = Bits(at, 1) != 0;
    EQuat q;
    GetQuatVal(at + 1, q);
    return q;
}

void ERotDecomp::GetKeyframe(int key, ERotKeyframe& out)
{
    if (const CachedKeyFrame* cached = Cached(key))
    {
        out = cached->key;
        return;
    }
    out.frame = static_cast<int>(FrameOfKey(key));
    out.tension = Tension(key);
    const long long at = RecordAt(key) + mHeader.deltaWidth + mHeader.tensionWidth;
    out.spline = Bits(at, 1) != 0;
    GetQuatVal(at + 1, out.q);
    // The cache is a ring, so a new key replaces the oldest entry. It spares decoding again, since
    // the control points of neighbouring keys ask for many of the same keys.
    mCacheCursor = (mCacheCursor + 1) % kCacheSize;
    mCache[mCacheCursor].key = out;
    mCache[mCacheCursor].index = key;
}

void ERotDecomp::GetQ(int outgoing, int key, EQuat& out)
{
    ERotKeyframe k;
    GetKeyframe(key, k);
    // An end key has one neighbour, so its control point lies on the way to it: halfway at tension
    // 0. Either way a second key must exist.
    if (key == 0 || key == mCount - 1)
    {
        ERotKeyframe other;
        if (key == 0)
        {
            GetKeyframe(1, other);
            out = Blend(0.5f * (1.0f + k.tension), k.q, other.q);
        }
        else
        {
            GetKeyframe(key - 1, other);
            out = Blend(0.5f * (1.0f - k.tension), k.q, other.q);
        }
        return;
    }
    ERotKeyframe p;
    ERotKeyframe n;
    GetKeyframe(key - 1, p);
    GetKeyframe(key + 1, n);
    const auto dp = static_cast<float>(k.frame - p.frame);
    const auto dn = static_cast<float>(n.frame - k.frame);
    // Continues past the key, away from the previous one, then averages that with a step toward
    // the next. As plain numbers 0, 10, 30 without tension: a = 15, b = 20, c = 17.5. With gaps of
    // 10 and 20 frames, the outgoing point is 10 + 7.5 * 4/3 = 20 and the incoming one 10 - 7.5 *
    // 2/3 = 5.
    const EQuat a = Blend(-0.5f * (1.0f + k.tension), k.q, p.q);
    const EQuat b = Blend(0.5f * (1.0f - k.tension), k.q, n.q);
    const EQuat c = Blend(0.5f, a, b);
    out = outgoing ? Blend(2.0f * dn / (dp + dn), k.q, c) : Blend(-2.0f * dp / (dp + dn), k.q, c);
}

void ERotDecomp::ReadAllQs()
{
    mQ0 = GetQ(mSegment, mFlag0);
    if (mCount < 2)
    {
        // One key: no second record to read.
        mQ1 = mC1 = mC2 = mQ0;
        mFlag1 = mFlag0;
        return;
    }
    mQ1 = GetQ(mSegment + 1, mFlag1);
    ReadControls();
}

void ERotDecomp::ReadControls()
{
    // Only a spline segment reads its control points (GetFrame blends a
    // plain one straight from key to key), and they cost six keys.
    if (mFlag0 || mFlag1)
    {
        GetQ(1, mSegment, mC1);
        GetQ(0, mSegment + 1, mC2);
    }
}

void ERotDecomp::Reset()
{
    CursorToStart();
    for (CachedKeyFrame& cached : mCache)
        cached.index = -1;
    if (mCount > 0)
        ReadAllQs();
}

void ERotDecomp::ResetEnd()
{
    // Cached keys are kept here: they are found by key number and hold nothing that depends on the
    // cursor.
    CursorToEnd();
    if (mCount > 0)
        ReadAllQs();
}

bool ERotDecomp::NextSegment(float)
{
    if (!CursorForward())
        return false;
    // The end key of the old segment is the start key of the new one, so one record is read. Its
    // control point is not carried over, as the incoming and outgoing ones differ.
    mQ0 = mQ1;
    mFlag0 = mFlag1;
    mQ1 = GetQ(mSegment + 1, mFlag1);
    ReadControls();
    return true;
}

bool ERotDecomp::LastSegment(float)
{
    if (!CursorBack())
        return false;
    mQ1 = mQ0;
    mFlag1 = mFlag0;
    mQ0 = GetQ(mSegment, mFlag0);
    ReadControls();
    return true;
}

bool ERotDecomp::GetPlainSegment(float frame, float& u, const EQuat*& q0, const EQuat*& q1)
{
    bool single = false;
    // Refuses single keys, spline segments and times out of range, leaving q0 and q1 unset. The
    // cursor may have moved even so.
    if (!Locate(frame, u, single) || single || mFlag0 || mFlag1)
        return false;
    // These point into the decoder itself, so the values behind them change as soon as the cursor
    // moves to another segment.
    q0 = &mQ0;
    q1 = &mQ1;
    return true;
}

EQuat ERotDecomp::GetFrame(float frame)
{
    float u = 0.0f;
    bool single = false;
    if (!Locate(frame, u, single))
        return EQuat();
    if (single)
        return mQ0;
    if (!mFlag0 && !mFlag1)
        return Blend(u, mQ0, mQ1);
    // The two control points merge into one moving point, which then serves a quadratic curve from
    // key to key. At u = 0 this gives mQ0, at u = 1 mQ1, and at u = 0.5 a quarter of each of the
    // four.
    const EQuat m = BlendNoNormalize(u, mC1, mC2);
    const EQuat a = BlendNoNormalize(u, mQ0, m);
    const EQuat b = BlendNoNormalize(u, m, mQ1);
    return Blend(u, a, b);
}

// --- Single-axis rotations ------------------------------------------------------

float ERotDecomp1Dof::BringWithin180Degress(float angle, float reference)
{
    const float difference = angle - reference;
    if (!std::isfinite(difference))
        return angle;
    // Damaged data can put an angle many turns away, or so large that a turn
    // no longer changes it: such a one is brought near in one step, and the
    // turn by turn walk below never takes more than a few steps.
    if (std::fabs(difference) > 16.0f * kPi)
        angle -= std::round(difference / kTwoPi) * kTwoPi;
    // Whole turns are added or removed until the angle is within half a turn of the reference: 6.0
    // against 0 becomes about -0.283.
    for (int step = 0; step < 16 && angle - reference > kPi; ++step)
        angle -= kTwoPi;
    for (int step = 0; step < 16 && angle - reference < -kPi; ++step)
        angle += kTwoPi;
    return angle;
}

void ERotDecomp1Dof::Init(EBitArray* bits, int pos)
{
    // Set ahead of InitKeys because the axis is read through FloatBits, which needs the array.
    mpBits = bits;
    const long long at = pos;
    mAxis = EVec3(FloatBits(at), FloatBits(at + 32), FloatBits(at + 64));
    InitKeys(bits, at + animformat::kSingleAxisHeaderAt, at + animformat::kSingleAxisKeysAt, KeyedKind::kSingleAxis);
    const long long scaleAt = at + animformat::kSingleAxisHeaderAt + animformat::kHeaderBits;
    mScale = FloatBits(scaleAt) * EBitArray::UnsignedBitsToFloatScaler(mHeader.valueWidth);
    mOffset = FloatBits(scaleAt + 32);
    Reset();
}

float ERotDecomp1Dof::GetVal(long long pos) const
{
    // Raw angles are taken as they are, without the channel's scale and offset.
    if (mHeader.valueWidth == animformat::kRawWidth)
        return FloatBits(pos);
    return mOffset + mScale * static_cast<float>(Bits(pos, mHeader.valueWidth));
}

float ERotDecomp1Dof::GetAngle(int key) const
{
    return GetVal(RecordAt(key) + mHeader.deltaWidth + mHeader.tensionWidth);
}

float ERotDecomp1Dof::GetAngle(int outgoing, int key) const
{
    const int n = mCount;
    // Has to precede the end key cases, which would otherwise call each other without end.
    if (n == 2)
        return GetAngle(1) - GetAngle(0);
    if (key == 0)
    {
        const float a0 = GetAngle(0);
        const float a1 = BringWithin180Degress(GetAngle(1), a0);
        const float in1 = BringWithin180Degress(GetAngle(0, 1), a0);
        return 1.5f * (a1 - a0) - 0.5f * in1;
    }
    if (key == n - 1)
    {
        const float before = GetAngle(n - 2);
        const float lastAngle = BringWithin180Degress(GetAngle(n - 1), before);
        const float out = BringWithin180Degress(GetAngle(1, n - 2), before);
        return 1.5f * (lastAngle - before) - 0.5f * out;
    }
    const float previous = GetAngle(key - 1);
    // Angles are unwound toward the previous key before they are subtracted. From 3.0 to -3.0 the
    // second becomes about 3.283, a step of 0.283 instead of -6.
    const float here = BringWithin180Degress(GetAngle(key), previous);
    const float next = BringWithin180Degress(GetAngle(key + 1), previous);
    const float tau = Tension(key);
    const auto dp = static_cast<float>(FrameOfKey(key) - FrameOfKey(key - 1));
    const auto dn = static_cast<float>(FrameOfKey(key + 1) - FrameOfKey(key));
    return ((1.0f + tau) * (here - previous) + (1.0f - tau) * (next - here)) * ((outgoing ? dn : dp) / (dp + dn));
}

void ERotDecomp1Dof::ReadAllAngles()
{
    mA0 = GetAngle(mSegment);
    if (mCount < 2)
    {
        mA1 = mA0;
        // With one key there is no segment to cross, so the tangents are zero.
        mM0 = mM1 = 0.0f;
        return;
    }
    mA1 = GetAngle(mSegment + 1);
    mM0 = GetAngle(1, mSegment);
    mM1 = GetAngle(0, mSegment + 1);
}

void ERotDecomp1Dof::Reset()
{
    CursorToStart();
    if (mCount > 0)
        ReadAllAngles();
}

void ERotDecomp1Dof::ResetEnd()
{
    CursorToEnd();
    if (mCount > 0)
        ReadAllAngles();
}

bool ERotDecomp1Dof::NextSegment(float)
{
    if (!CursorForward())
        return false;
    mA0 = mA1;
    // Both tangents are worked out afresh: the key shared with the old segment has a different
    // tangent on its outgoing side. They depend on key frames, which are counted from the cursor
    // just moved.
    mM0 = GetAngle(1, mSegment);
    mM1 = GetAngle(0, mSegment + 1);
    mA1 = GetAngle(mSegment + 1);
    return true;
}

bool ERotDecomp1Dof::LastSegment(float)
{
    if (!CursorBack())
        return false;
    mA1 = mA0;
    mA0 = GetAngle(mSegment);
    mM0 = GetAngle(1, mSegment);
    mM1 = GetAngle(0, mSegment + 1);
    return true;
}

EQuat ERotDecomp1Dof::GetFrame(float frame)
{
    float u = 0.0f;
    bool single = false;
    if (!Locate(frame, u, single))
        return EQuat();
    if (single)
        return EQuat(mAxis, mA0);
    // Both angles are brought near zero first, then the second near the first, so the rotation
    // takes the short way round.
    float a0 = BringWithin180Degress(mA0, 0.0f);
    float a1 = BringWithin180Degress(mA1, 0.0f);
    a1 = BringWithin180Degress(a1, a0);
    float m0 = mM0;
    float m1 = mM1;
    if (std::fabs(m0 - m1) == kPi)
        m0 = m1;
    m0 = BringWithin180Degress(m0, a0);
    m1 = BringWithin180Degress(m1, a0);
    return EQuat(mAxis, Hermite(u, a0, m0, a1, m1));
}

// --- Vectors --------------------------------------------------------------------

void EVec3Decomp::Init(EBitArray* bits, int pos)
{
    const long long at = pos;
    InitKeys(bits, at, at + animformat::kVectorKeysAt, KeyedKind::kVector);
    const float factor =
        mHeader.valueWidth == animformat::kRawWidth ? 1.0f : EBitArray::UnsignedBitsToFloatScaler(mHeader.valueWidth);
    for (int axis = 0; axis < 3; ++axis)
    {
        const long long field = at + animformat::kHeaderBits + 64ll * axis;
        // Each axis has its own scale and offset, 64 bits per axis after the header. The integer
        // scaler is folded into mScale once here, so decoding a key costs one multiplication per
        // axis.
        mScale[axis] = FloatBits(field) * factor;
        mOffset[axis] = FloatBits(field + 32);
    }
    Reset();
}

void EVec3Decomp::GetVecVal(long long pos, EVec3& out) const
{
    const int width = mHeader.valueWidth;
    for (int axis = 0; axis < 3; ++axis)
    {
        const long long at = pos + static_cast<long long>(axis) * width;
        // Unlike single-axis angles, raw values still go through the scale and offset.
        const float raw = width == animformat::kRawWidth ? FloatBits(at) : static_cast<float>(Bits(at, width));
        out[axis] = mOffset[axis] + mScale[axis] * raw;
    }
}

void EVec3Decomp::GetVPoint(int key, EVec3& out, bool& flag) const
{
    const long long at = RecordAt(key) + mHeader.deltaWidth + mHeader.tensionWidth;
    // One flag bit sits between the tension and the three components. A segment is curved if
    // either of its keys has it set.
    flag = Bits(at, 1) != 0;
    GetVecVal(at + 1, out);
}

void EVec3Decomp::GetV(int outgoing, int key, EVec3& out) const
{
    auto value = [this](int k) {
        EVec3 v;
        bool flag = false;
        GetVPoint(k, v, flag);
        return v;
    };
    auto frame = [this](int k) { return FrameOfKey(k); };
    auto tension = [this](int k) { return Tension(k); };
    // Lets Tangent ask for a neighbour's tangent. From an end key this returns once, for the inner
    // key beside it.
    auto other = [this](int o, int k) {
        EVec3 v;
        GetV(o, k, v);
        return v;
    };
    out = Tangent<EVec3>(outgoing, key, mCount, value, frame, tension, other);
}

void EVec3Decomp::ReadAllVs()
{
    GetVPoint(mSegment, mP0, mFlag0);
    if (mCount < 2)
    {
        mP1 = mP0;
        mFlag1 = mFlag0;
        mM0 = mM1 = EVec3();
        return;
    }
    GetVPoint(mSegment + 1, mP1, mFlag1);
    ReadTangents();
}

void EVec3Decomp::ReadTangents()
{
    // Only a Hermite segment reads its tangents: GetFrame runs a plain one
    // straight from key to key.
    if (mFlag0 || mFlag1)
    {
        GetV(1, mSegment, mM0);
        GetV(0, mSegment + 1, mM1);
    }
}

void EVec3Decomp::Reset()
{
    CursorToStart();
    if (mCount > 0)
        ReadAllVs();
}

void EVec3Decomp::ResetEnd()
{
    CursorToEnd();
    if (mCount > 0)
        ReadAllVs();
}

bool EVec3Decomp::NextSegment(float)
{
    if (!CursorForward())
        return false;
    // The shared key moves over before mP1 is overwritten. On a plain segment the tangents keep
    // their old values, which GetFrame does not read while both flags are clear.
    mP0 = mP1;
    mFlag0 = mFlag1;
    GetVPoint(mSegment + 1, mP1, mFlag1);
    ReadTangents();
    return true;
}

bool EVec3Decomp::LastSegment(float)
{
    if (!CursorBack())
        return false;
    mP1 = mP0;
    mFlag1 = mFlag0;
    GetVPoint(mSegment, mP0, mFlag0);
    ReadTangents();
    return true;
}

EVec3 EVec3Decomp::GetFrame(float frame)
{
    float u = 0.0f;
    bool single = false;
    if (!Locate(frame, u, single))
        return EVec3();
    if (single)
        return mP0;
    if (mFlag0 || mFlag1)
        return Hermite(u, mP0, mM0, mP1, mM1);
    return mP0 + (mP1 - mP0) * u;
}

// --- Scalars ----------------------------------------------------------------------

void ScalarDecomp::Init(EBitArray* bits, int pos)
{
    const long long at = pos;
    InitKeys(bits, at, at + animformat::kScalarKeysAt, KeyedKind::kScalar);
    const float factor =
        mHeader.valueWidth == animformat::kRawWidth ? 1.0f : EBitArray::UnsignedBitsToFloatScaler(mHeader.valueWidth);
    // Scale and offset follow the header as two 32-bit floats.
    mScale = FloatBits(at + animformat::kHeaderBits) * factor;
    mOffset = FloatBits(at + animformat::kHeaderBits + 32);
    mSkip = false;
    Reset();
}

void ScalarDecomp::GetVal(long long pos, float& out) const
{
    const int width = mHeader.valueWidth;
    const float raw = width == animformat::kRawWidth ? FloatBits(pos) : static_cast<float>(Bits(pos, width));
    out = mOffset + mScale * raw;
}

void ScalarDecomp::GetVPoint(int key, float& out) const
{
    // Scalar records have no spline flag: the value comes straight after the tension. Whether a
    // segment is curved is decided during playback by mSkip.
    GetVal(RecordAt(key) + mHeader.deltaWidth + mHeader.tensionWidth, out);
}

void ScalarDecomp::GetV(int outgoing, int key, float& out) const
{
    auto value = [this](int k) {
        float v = 0.0f;
        GetVPoint(k, v);
        return v;
    };
    auto frame = [this](int k) { return FrameOfKey(k); };
    auto tension = [this](int k) { return Tension(k); };
    auto other = [this](int o, int k) {
        float v = 0.0f;
        GetV(o, k, v);
        return v;
    };
    out = Tangent<float>(outgoing, key, mCount, value, frame, tension, other);
}

void ScalarDecomp::ReadAllVs(bool tangents)
{
    GetVPoint(mSegment, mP0);
    if (mCount < 2)
    {
        mP1 = mP0;
        mM0 = mM1 = 0.0f;
        return;
    }
    GetVPoint(mSegment + 1, mP1);
    if (tangents)
    {
        GetV(1, mSegment, mM0);
        GetV(0, mSegment + 1, mM1);
    }
}

bool ScalarDecomp::LongStep(float frame, float from) const
{
    // True when the step covers at least about a third of the current segment. In a segment of 12
    // frames a step of 5 qualifies, one of 3 does not.
    return frame - from >= static_cast<float>(mEnd - mStart) * kThird;
}

void ScalarDecomp::Reset()
{
    CursorToStart();
    if (mCount > 0)
        ReadAllVs(true);
}

void ScalarDecomp::ResetEnd()
{
    CursorToEnd();
    if (mCount > 0)
        ReadAllVs(true);
}

bool ScalarDecomp::NextSegment(float frame)
{
    if (!CursorForward())
        return false;
    // Measured after the cursor has moved, so the length is that of the new segment. A long step
    // leaves the tangents unread, which saves decoding the neighbouring keys, and GetFrame then
    // draws a straight line.
    mSkip = LongStep(frame, mLastTime);
    mP0 = mP1;
    GetVPoint(mSegment + 1, mP1);
    if (!mSkip)
    {
        GetV(1, mSegment, mM0);
        GetV(0, mSegment + 1, mM1);
    }
    return true;
}

bool ScalarDecomp::LastSegment(float frame)
{
    if (!CursorBack())
        return false;
    // The same test for playback that runs backward, with the time difference reversed.
    mSkip = mLastTime - frame >= static_cast<float>(mEnd - mStart) * kThird;
    mP1 = mP0;
    GetVPoint(mSegment, mP0);
    if (!mSkip)
    {
        GetV(1, mSegment, mM0);
        GetV(0, mSegment + 1, mM1);
    }
    return true;
}

float ScalarDecomp::GetFrame(float frame)
{
    float u = 0.0f;
    bool single = false;
    if (!Locate(frame, u, single))
        return 0.0f;
    if (single)
        return mP0;
    // The tangents were not read for this segment, so they must not be used.
    if (mSkip)
        return mP0 + u * (mP1 - mP0);
    return Hermite(u, mP0, mM0, mP1, mM1);
}

// --- Visibility -------------------------------------------------------------------

bool EVisInfoDecomp::GetFrame(float frame) const
{
    // NaN fails these comparisons as well, and the upper bound of 2^31 keeps the conversion to an
    // integer in range. Times between -1 and 0 pass and truncate to frame 0.
    if (!mpBits || !(frame > -1.0f) || !(frame < 2147483648.0f))
        return false;
    // One bit per whole frame, with no blending between them: a start position of 100 and frame
    // 7.9 read bit 107.
    const long long at = static_cast<long long>(mPos) + static_cast<long long>(std::trunc(frame));
    if (at < 0 || at > INT_MAX)
        return false;
    return mpBits->Get(static_cast<int>(at));
}
