// The renderer's small matrix toolkit: 4x4 row-vector matrices of which only
// the 2D affine part is used, and the transform stack that drawing pushes
// an entry on for each nested clip (a matrix and a colour transform).
#pragma once

#include "uiplayer/object/builtin/VurCXForm.h"

#include <cstdint>

// The movie data's 2D matrix: a point (x, y) goes to
// (a x + c y + tx, b x + d y + ty).
struct VurMatrix
{
    float a = 1.0f;
    float b = 0.0f;
    float c = 0.0f;
    float d = 1.0f;
    float tx = 0.0f;
    float ty = 0.0f;
};

class VurMath
{
public:
    struct Mat44_t
    {
        float m[4][4];
    };

    struct StackEntry
    {
        Mat44_t matrix;
        VurCXForm colour;
    };

    // Rows (a, b, 0, 0), (c, d, 0, 0), (0, 0, 1, 0), (tx, ty, 0, 1).
    static void MatConvert(Mat44_t* out, const VurMatrix* m);
    // The 2D part of b x a: a point goes through b first, then a. Only
    // those six elements of out are written; out may be a or b.
    static void MatMul2d(Mat44_t* out, const Mat44_t* a, const Mat44_t* b);
    static void MatIdentity(Mat44_t* out);

    // Takes capacity entries from the non-collected pool; entry 0 is made
    // unit. False when the pool has no memory.
    static bool ClipStackInit(std::uint16_t capacity);
    static void ClipStackShutdown();
    static StackEntry* ClipStackGetTop();
    // The new top entry for the caller to fill. At capacity nothing is
    // pushed and null comes back (the host is told the first time), so a
    // caller that skips what it would have drawn stays in step with its pops.
    static StackEntry* ClipStackPush();
    static StackEntry* ClipStackPushUnit();
    static void ClipStackMakeUnit();
    // Back one entry, never below entry 0; the new top.
    static StackEntry* ClipStackPop();

    static std::uint16_t ClipStackCount() { return m_nStackCount; }
    static std::uint16_t ClipStackCapacity() { return m_nStackCapacity; }

private:
    static StackEntry* m_pStackBase;
    static void* m_pAllocatedBase;
    static std::uint16_t m_nStackCapacity;
    static std::uint16_t m_nStackCount;
    static bool m_bToldFull;
};
