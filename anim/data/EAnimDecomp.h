// The decoders of an animation's packed channels: each gives its channel's
// value at any fractional frame. The keyed ones keep a cursor on one segment
// (two neighbouring keys) and move it a key at a time, so that playback at
// steadily advancing times reads a few bits a frame.
#pragma once

#include "anim/data/EAnimFormat.h"
#include "foundation/containers/EBitArray.h"
#include "foundation/math/EQuat.h"
#include "foundation/math/EVector.h"
#include "foundation/memory/FastAllocPool.h"

#include <cstddef>

// The cursor and key walk the four keyed decoders share. `Derived` loads a
// segment's values in Reset, ResetEnd, NextSegment and LastSegment.
template <typename Derived>
class TKeyedDecomp
{
public:
    int GetKeyCount() const { return mCount; }
    // The sum over the keys of (delta + 1): the last key lies at total - 1.
    long long GetTotal() const { return mTotal; }
    const animformat::ChannelHeader& GetHeader() const { return mHeader; }
    int GetSegment() const { return mSegment; }
    // The frame of a key, walked from the current segment's start key.
    long long FrameOfKey(int key) const;

protected:
    unsigned Bits(long long pos, int n) const;
    int SignedBits(long long pos, int n) const;
    float FloatBits(long long pos) const;

    long long RecordAt(int key) const { return mKeysAt + static_cast<long long>(key) * mRecordBits; }
    int Delta(int key) const { return static_cast<int>(Bits(RecordAt(key), mHeader.deltaWidth)); }
    float Tension(int key) const;

    // Reads the header at `headerAt` and walks the deltas; keys begin at
    // `keysAt`.
    void InitKeys(const EBitArray* bits, long long headerAt, long long keysAt, animformat::KeyedKind kind);
    void CursorToStart();
    void CursorToEnd();
    bool CursorForward();
    bool CursorBack();
    // Moves the cursor onto the segment that holds t; false (the caller
    // answers its default) for a frame outside the channel or no data.
    // Channels of fewer than two keys have no segment: they answer their
    // first key, and `single` says so.
    bool Locate(float t, float& u, bool& single);

    const EBitArray* mpBits = nullptr;
    animformat::ChannelHeader mHeader;
    int mCount = 0;
    long long mTotal = 0;
    long long mKeysAt = 0;
    int mRecordBits = 0;
    float mTensionScale = 0.0f;
    int mSegment = 0;
    long long mStart = 0;
    long long mEnd = 0;
    float mLastTime = 0.0f;
};

struct ERotKeyframe
{
    EQuat q;
    int frame = 0;
    float tension = 0.0f;
    bool spline = false;
};

class ERotDecomp : public TKeyedDecomp<ERotDecomp>
{
public:
    static constexpr int kCacheSize = 4;

    // From the rotation decoders' pool while it has a block, else from the
    // main heap.
    static void* operator new(std::size_t size);
    static void operator delete(void* pointer);

    void Init(EBitArray* bits, int pos);
    EQuat GetFrame(float frame);
    // When the frame lies on a plain segment: its two keys (good until the
    // decoder next moves) and the fraction between them, which GetFrame
    // would blend with EQuat::LinearBlend. A caller with many channels can
    // blend them all at once. False where only GetFrame answers (a spline
    // segment, one key, a frame off the channel).
    bool GetPlainSegment(float frame, float& u, const EQuat*& q0, const EQuat*& q1);
    bool NextSegment(float frame);
    bool LastSegment(float frame);
    void Reset();
    void ResetEnd();
    void GetKeyframe(int key, ERotKeyframe& out);
    EQuat GetQ(int key, bool& flag);
    void GetQuatVal(long long pos, EQuat& out) const;
    // The control point out of (outgoing) or into a key.
    void GetQ(int outgoing, int key, EQuat& out);

private:
    struct CachedKeyFrame
    {
        ERotKeyframe key;
        int index = -1;
    };

    void ReadAllQs();
    void ReadControls();
    const CachedKeyFrame* Cached(int key) const;

    float mComponentScale = 0.0f;
    EQuat mQ0;
    EQuat mC1;
    EQuat mC2;
    EQuat mQ1;
    bool mFlag0 = false;
    bool mFlag1 = false;
    CachedKeyFrame mCache[kCacheSize];
    int mCacheCursor = 0;
};

// The fixed-block pool the rotation decoders come from.
extern ProtectedAllocPool g_poolRotAnimDecompObjects;

// The main heap's decoders.
class EMainHeapDecomp
{
public:
    static void* operator new(std::size_t size);
    static void operator delete(void* pointer);
};

// Rotations about one fixed axis: an angle a key, always Hermite.
class ERotDecomp1Dof : public TKeyedDecomp<ERotDecomp1Dof>, public EMainHeapDecomp
{
public:
    void Init(EBitArray* bits, int pos);
    EQuat GetFrame(float frame);
    bool NextSegment(float frame);
    bool LastSegment(float frame);
    void Reset();
    void ResetEnd();
    float GetAngle(int key) const;
    float GetAngle(int outgoing, int key) const;
    float GetVal(long long pos) const;
    const EVec3& GetAxis() const { return mAxis; }

    // Subtracts or adds 2 pi until the angle lies within pi of the reference.
    static float BringWithin180Degress(float angle, float reference);

private:
    void ReadAllAngles();

    EVec3 mAxis;
    float mScale = 0.0f;
    float mOffset = 0.0f;
    float mA0 = 0.0f;
    float mA1 = 0.0f;
    float mM0 = 0.0f;
    float mM1 = 0.0f;
};

class EVec3Decomp : public TKeyedDecomp<EVec3Decomp>, public EMainHeapDecomp
{
public:
    void Init(EBitArray* bits, int pos);
    EVec3 GetFrame(float frame);
    bool NextSegment(float frame);
    bool LastSegment(float frame);
    void Reset();
    void ResetEnd();
    void GetVPoint(int key, EVec3& out, bool& flag) const;
    void GetVecVal(long long pos, EVec3& out) const;
    void GetV(int outgoing, int key, EVec3& out) const;

private:
    void ReadAllVs();
    void ReadTangents();

    EVec3 mScale;
    EVec3 mOffset;
    EVec3 mP0;
    EVec3 mP1;
    EVec3 mM0;
    EVec3 mM1;
    bool mFlag0 = false;
    bool mFlag1 = false;
};

class ScalarDecomp : public TKeyedDecomp<ScalarDecomp>, public EMainHeapDecomp
{
public:
    void Init(EBitArray* bits, int pos);
    float GetFrame(float frame);
    bool NextSegment(float frame);
    bool LastSegment(float frame);
    void Reset();
    void ResetEnd();
    void GetVPoint(int key, float& out) const;
    void GetVal(long long pos, float& out) const;
    void GetV(int outgoing, int key, float& out) const;
    // Set after a step that went a third of a segment or more at once: the
    // segment is then blended linearly, its tangents not computed.
    bool IsSkipping() const { return mSkip; }

private:
    void ReadAllVs(bool tangents);
    bool LongStep(float frame, float from) const;

    float mScale = 0.0f;
    float mOffset = 0.0f;
    float mP0 = 0.0f;
    float mP1 = 0.0f;
    float mM0 = 0.0f;
    float mM1 = 0.0f;
    bool mSkip = false;
};

// One bit a frame: 1 visible.
class EVisInfoDecomp : public EMainHeapDecomp
{
public:
    void Init(EBitArray* bits, int pos)
    {
        mpBits = bits;
        mPos = pos;
    }
    bool GetFrame(float frame) const;

private:
    const EBitArray* mpBits = nullptr;
    int mPos = 0;
};
