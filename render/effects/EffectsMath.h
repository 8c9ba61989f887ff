// The effects' table-driven sine and cosine and the rotation matrix built
// from three angles with them.
#pragma once

class EMat4;

namespace Effects
{

inline constexpr int kSinCosEntries = 20;
// Entry k (0 to 17): sin 5k°, its step to 5(k + 1)°, cos 5k°, its step;
// entry 18 holds (1, 0, 0, 0) for a quarter turn met exactly, entry 19
// zeros.
extern const float (&kSinCosTable)[kSinCosEntries][4];
extern const float (*s_pSinCosTable)[4];

void SinCosf(float angle, float& s, float& c);
// The upper 3 × 3 and the fourth column of rows 0 to 2; the translation row
// is left alone.
void Mat4SetEulerAngles34(float a, float b, float c, EMat4& m);

} // namespace Effects
