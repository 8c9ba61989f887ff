// A lattice of control points with several frames (morph keys), carried by
// model files and kept with the model. Points are kept as 16-bit fixed point
// (value x 4096, truncated toward zero); every frame after the first holds
// its differences from the first.
#pragma once

#include "foundation/math/EVector.h"
#include "foundation/memory/QZHeap.h"

#include <cstddef>

class EFile;
class EReadReason;
class EStream;

class BSplineVolume
{
public:
    static void* operator new(std::size_t size) { return HeapOperatorNew(ModelHeap(), size); }
    static void operator delete(void* pointer)
    {
        if (pointer)
            ModelHeap()->Free(pointer);
    }
    static constexpr int kNameSize = 128;
    static constexpr float kFixedScale = 4096.0f;
    // Bytes of a record up to its points.
    static constexpr unsigned int kHeaderSize = 4 + kNameSize + 6 * 4;

    BSplineVolume() = default;
    virtual ~BSplineVolume() { Free(); }
    BSplineVolume(const BSplineVolume&) = delete;
    BSplineVolume& operator=(const BSplineVolume&) = delete;

    // One record, from a typed stream, a file or memory. False (answering 0
    // bytes for memory), with no lattice kept, when the data does not hold
    // the lattice its counts describe or its memory cannot be had; the
    // stream or file is then in error. The memory form answers the bytes it
    // consumed (4 for an absent record).
    virtual bool Read(EStream& stream);
    virtual bool Read(EFile* file);
    virtual unsigned int Read(const unsigned char* data, std::size_t size);
    // The same, with the reason of a refusal.
    unsigned int Read(const unsigned char* data, std::size_t size, EReadReason& reason);
    virtual void Reserved() {}

    // A zeroed lattice of nx x ny x nz points of pointSize bytes from the
    // model manager, tried twice; null when the shape is empty or no memory
    // can be had.
    static short* AllocateControlPoints(int nx, int ny, int nz, int pointSize);
    void ParameterizeControlPoints();
    void GenerateControlPointDeltas();
    void Free();

    const char* GetName() const { return mName; }
    int GetValue() const { return mValue; }
    int GetNX() const { return mNX; }
    int GetNY() const { return mNY; }
    int GetNZ() const { return mNZ; }
    int GetFrameCount() const { return mFrameCount; }
    // Point (i, j, k) of a frame: three fixed-point components; null outside
    // the lattice or when the volume holds none.
    const short* GetPoint(int frame, int i, int j, int k) const;
    const short* GetWorkingPoint(int i, int j, int k) const;
    bool HasLattices() const { return mppFrames != nullptr; }
    bool AreDeltasMade() const { return mDeltasMade != 0; }
    // Left to the volume's users.
    unsigned char GetSecondFlag() const { return mSecondFlag; }
    void SetSecondFlag(unsigned char flag) { mSecondFlag = flag; }
    const float* GetWeights() const { return mpWeights; }
    const EVec3& GetBoxMin() const { return mBoxMin; }
    const EVec3& GetBoxMax() const { return mBoxMax; }
    const EVec3& GetInverseExtents() const { return mInverseExtents; }
    const float* GetTCB() const { return mTCB; }

private:
    template <typename Source>
    bool ReadFrom(Source& source);
    int PointCount() const { return mNX * mNY * mNZ; }

    char mName[kNameSize] = {};
    int mValue = 0;
    int mNX = 0;
    int mNY = 0;
    int mNZ = 0;
    int mFrameCount = 0;
    // One block of nx x ny x nz points per frame, the first axis slowest.
    short** mppFrames = nullptr;
    short* mpWorking = nullptr;
    unsigned char mDeltasMade = 0;
    unsigned char mSecondFlag = 1;
    float* mpWeights = nullptr;
    EVec3 mBoxMin;
    EVec3 mBoxMax;
    EVec3 mInverseExtents;
    float mTCB[4] = {0.0f, 1.0f, -1.0f, 1.0f};
};

// The tangent multipliers of a tension-continuity curve.
void ComputeTCBMults(float tension, float c, float& first, float& second);
// A float as the volume's fixed point: times 4096, truncated toward zero,
// held to the 16-bit range (a value outside it or not a number is out of
// any lattice a model can have).
short ToFixedPoint(float value);
