// Scalar helpers of the math kit: degree conversion, squares, the paired sine
// and cosine, the fast reciprocal square root and the engine's random float.
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>

constexpr float ANGLE_DTOR(float degrees)
{
    return degrees * 0.017453292f;
}

constexpr float Sqr(float x)
{
    return x * x;
}

inline void SinCos(float angle, float& sine, float& cosine)
{
    sine = std::sin(angle);
    cosine = std::cos(angle);
}

// The reciprocal square root as an estimate, the way the console's hardware
// gave it: a table-free first guess and one refinement, good to about 0.2%.
// Callers that asked for the fast form accept that error; zero gives infinity.
inline float FastRecipSqrt(float x)
{
    if (x <= 0.0f)
        return x == 0.0f ? INFINITY : NAN;
    float guess = std::bit_cast<float>(0x5F3759DFu - (std::bit_cast<std::uint32_t>(x) >> 1));
    return guess * (1.5f - 0.5f * x * guess * guess);
}

// The square root taken as the reciprocal of that estimate.
inline float FastSqrt(float x)
{
    return x == 0.0f ? 0.0f : 1.0f / FastRecipSqrt(x);
}

// The square root wherever distances are compared or scored on the lot
// grid. Exact: the scores only need a fast root, and an exact one keeps
// whole distances whole.
inline float fastsqrtf(float x)
{
    return std::sqrt(x);
}

// Uniform in [0, 1) from the engine's shared linear congruential seed.
float Rndf();
// Uniform in [-1, 1).
float SignedRndf();
// The seed, 1 at start; shared by every caller on the application thread.
unsigned int GetRndfSeed();
void SetRndfSeed(unsigned int seed);
