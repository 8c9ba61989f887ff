// A lattice of control points with several frames (morph keys), carried by
// model files. Points are kept as 16-bit fixed point (value × 4096); every
// frame after the first holds deltas from the first.
#pragma once

#include "foundation/EVector.h"
#include "foundation/QZHeap.h"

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

    BSplineVolume() = default;
    virtual ~BSplineVolume() { Free(); }
    BSplineVolume(const BSplineVolume&) = delete;
    BSplineVolume& operator=(const BSplineVolume&) = delete;

    // One record. False, with the stream in error and no lattice kept, when
    // the data does not hold the lattice its counts describe.
    bool Read(EStream& stream);
    // A zeroed lattice of nx × ny × nz points of pointSize bytes, from the
    // model manager; null when the shape is empty or no memory can be had.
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
    // Point (i, j, k) of a frame: three fixed-point components; null when
    // the volume holds no lattices.
    const short* GetPoint(int frame, int i, int j, int k) const;
    bool HasLattices() const { return mppFrames != nullptr; }
    const EVec3& GetBoxMin() const { return mBoxMin; }
    const EVec3& GetBoxMax() const { return mBoxMax; }
    const EVec3& GetInverseExtents() const { return mInverseExtents; }
    // A flag kept for the volume's users; 1 when new.
    unsigned char GetSecondFlag() const { return mSecondFlag; }
    void SetSecondFlag(unsigned char flag) { mSecondFlag = flag; }
    // The tangent multipliers of ComputeTCBMults(0, 1), then their two
    // differences.
    const float* GetTCBMults() const { return mTCB; }

private:
    int PointCount() const { return mNX * mNY * mNZ; }

    char mName[kNameSize] = {};
    int mValue = 0;
    int mNX = 0;
    int mNY = 0;
    int mNZ = 0;
    int mFrameCount = 0;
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
