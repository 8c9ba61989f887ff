/*
 * Turns boxes, spheres, circles and arrows into EGEVert arrays and records them on a render
 * context as triangle or line strips. Colours pass through ColourWords, and Fill puts the words
 * into a cleared record before the rest is written. Cube and Vector build in local arrays; Sphere,
 * WireCircle and LineStrips take memory from the context's list and return early when they get
 * null. Cube, Vector and LineStrips set state before drawing, while spheres and circles use
 * whatever is current.
 */
#include "render/context/EPrimitive.h"

#include "foundation/math/EMath.h"
#include "render/context/EGEVert.h"
#include "render/context/ERC.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float kPi = 3.14159265358979323846f;

// Resets the whole record, so it has to run before a caller writes position, normal or uv.
void Fill(EGEVert& v, const int colour[4])
{
    v = EGEVert{};
    for (int i = 0; i < 4; ++i)
        v.colour[i] = colour[i];
}

// Depth test on, lighting and texturing off, blended when the colour is not
// opaque.
void SolidState(ERC* rc, float alpha)
{
    rc->Texture(nullptr, 0);
    rc->ZTest(true, 2, 0, 0);
    rc->ModelMatrixId();
    rc->DisableGeometryModes(8);
    // An exact test: 1.0 takes the opaque branch, while 0.5, and also 1.5, takes the blended one
    // with alpha passed on unscaled.
    if (alpha != 1.0f)
    {
        rc->SetRasterModes(0x50, 0);
        rc->SetBlendMode(0, 1, 0, 1, alpha, 0);
    }
    else
    {
        rc->SetBlendMode(2, 2, 2, 0, 0.0f, 0);
    }
    rc->SetCombineMode(0, 0);
}

// NaN passes through std::clamp, since its comparisons are false, and converting it to int is
// undefined; it becomes 0 here. Fractions drop toward zero, so -63.5 gives -63.
int Truncate(float f)
{
    return std::isnan(f) ? 0 : static_cast<int>(f);
}
} // namespace

void EPrimitive::ColourWords(const EVec4& colour, int out[4])
{
    for (int i = 0; i < 4; ++i)
    {
        // 0.5 gives 64 and 1.0 gives 128; 2.0 gives 256, which is cut to 255, and a negative
        // component gives 0.
        float c = colour[i] * 128.0f;
        out[i] = std::isnan(c) ? 0 : static_cast<int>(std::clamp(c, 0.0f, 255.0f));
    }
}

void EPrimitive::Cube(ERC* rc, const EBound3& box, const EVec4& colour)
{
    int words[4];
    ColourWords(colour, words);
    for (int& w : words)
        w &= 0xFF;
    const EVec3& lo = box.min;
    const EVec3& hi = box.max;
    // Ten triangles come from these corners. The face z = lo is split: corners 0 to 2 give one
    // half and 7 to 9 the other, which carries the strip from x = lo over to y = hi.
    const EVec3 positions[12] = {
        {lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, lo.y, hi.z},
        {hi.x, hi.y, hi.z}, {lo.x, lo.y, hi.z}, {lo.x, hi.y, hi.z}, {lo.x, lo.y, lo.z},
        {lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z}, {lo.x, hi.y, hi.z}, {hi.x, hi.y, hi.z},
    };
    EGEVert verts[12];
    for (int i = 0; i < 12; ++i)
    {
        Fill(verts[i], words);
        verts[i].position = EVec4(positions[i], 0.0f);
    }
    SolidState(rc, colour.w);
    // The strip covers z = lo, x = hi, z = hi, x = lo and y = hi; the face
    // y = lo is its own four-vertex strip.
    rc->TriStrip(verts, 12);
    // Corners 0, 1, 5 and 3 make the face y = lo. The first strip needs (hi, hi, lo) in slot 2, so
    // the overwrite comes after it.
    verts[2] = verts[5];
    rc->TriStrip(verts, 4);
}

void EPrimitive::Sphere(ERC* rc, const EBoundSphere& sphere, EVec4 colour, int n, int uRepeat, int vRepeat)
{
    if (n <= 0)
        return;
    int words[4];
    ColourWords(colour, words);
    const float r = sphere.radius;
    const EVec3& c = sphere.centre;
    for (int i = 0; i < n; ++i)
    {
        // Bands climb from z = -r to z = r. With n = 4 and i = 1, a0 is 0.25 and a1 is 0.5: the
        // lower ring lies near -0.707r with radius 0.707r, the upper one at z = 0 with radius r.
        float a0 = static_cast<float>(i) / static_cast<float>(n);
        float a1 = static_cast<float>(i + 1) / static_cast<float>(n);
        float z0 = r * std::sin(kPi * (a0 - 0.5f));
        float z1 = r * std::sin(kPi * (a1 - 0.5f));
        float s0 = std::sin(kPi * a0);
        float s1 = std::sin(kPi * a1);
        int count = 2 * (n + 1);
        auto* verts = static_cast<EGEVert*>(rc->Alloc(count * static_cast<int>(sizeof(EGEVert)), 32));
        if (!verts)
            return;
        for (int j = 0; j <= n; ++j)
        {
            float b = static_cast<float>(j) / static_cast<float>(n);
            float phi = 2.0f * kPi * b;
            const EVec3 offsets[2] = {{r * std::cos(phi) * s1, r * std::sin(phi) * s1, z1},
                                      {r * std::cos(phi) * s0, r * std::sin(phi) * s0, z0}};
            const float vs[2] = {a1, a0};
            for (int k = 0; k < 2; ++k)
            {
                EGEVert& v = verts[2 * j + k];
                Fill(v, words);
                EVec3 p = offsets[k];
                v.position = EVec4(c + p, 0.0f);
                EVec3 unit = p;
                unit.Normalize();
                for (int m = 0; m < 3; ++m)
                    v.normal[m] = Truncate(std::clamp(unit[m] * 127.0f, -127.0f, 127.0f));
                v.uv = EVec4(b * static_cast<float>(uRepeat), vs[k] * static_cast<float>(vRepeat), 0.0f, 0.0f);
            }
        }
        // The seam closes on exactly the first column's positions.
        verts[2 * n].position = verts[0].position;
        // Copying the position alone leaves u at uRepeat in the last column, against 0 in the
        // first, so the texture does not run backwards at the seam.
        verts[2 * n + 1].position = verts[1].position;
        rc->TriStrip(verts, count);
    }
}

void EPrimitive::WireCircle(ERC* rc, float radius, int axis, EVec4 colour, int segments, EVec3 centre)
{
    if (segments <= 0 || axis < 0 || axis > 2)
        return;
    int words[4];
    ColourWords(colour, words);
    auto* verts = static_cast<EGEVert*>(rc->Alloc((segments + 1) * static_cast<int>(sizeof(EGEVert)), 32));
    if (!verts)
        return;
    float step = 2.0f * kPi / static_cast<float>(segments);
    for (int i = 0; i < segments; ++i)
    {
        EGEVert& v = verts[i];
        Fill(v, words);
        float angle = static_cast<float>(i) * step;
        // The lower of the two free axes takes the sine, the higher the cosine: about z, x gets
        // sin and y gets cos.
        bool first = true;
        for (int k = 0; k < 3; ++k)
        {
            if (k == axis)
                v.position[k] = centre[k];
            else if (first)
            {
                v.position[k] = centre[k] + radius * std::sin(angle);
                first = false;
            }
            else
                v.position[k] = centre[k] + radius * std::cos(angle);
        }
    }
    verts[segments] = verts[0];
    rc->LineStrip(verts, segments + 1);
}

void EPrimitive::WireSphere(ERC* rc, const EBoundSphere& sphere, EVec4 colour, int segments, int rings)
{
    const float r = sphere.radius;
    for (int a = 0; a < 3; ++a)
    {
        for (int j = 0; j < rings; ++j)
        {
            // Evenly spaced planes that leave out the poles: rings = 3 gives t = -0.5, 0 and 0.5.
            float t = 2.0f * static_cast<float>(j + 1) / static_cast<float>(rings + 1) - 1.0f;
            EVec3 offset;
            offset[a] = r * t;
            // Equals r times the square root of 1 - t * t, so t = 0.5 gives about 0.866r.
            float circle = r * std::cos(std::asin(std::fabs(t)));
            WireCircle(rc, circle, a, colour, segments, sphere.centre + offset);
        }
    }
}

void EPrimitive::Vector(ERC* rc, const EVec3& from, const EVec3& to, float headLength, const EVec4& colour)
{
    SolidState(rc, colour.w);
    int words[4];
    ColourWords(colour, words);
    EGEVert verts[12];
    for (EGEVert& v : verts)
        Fill(v, words);
    EVec3 d = to - from;
    d.Normalize();
    EVec3 cross = d / EVec3(0.0f, 0.0f, 1.0f);
    EVec3 s1(1.0f, 0.0f, 0.0f);
    EVec3 s2(0.0f, 1.0f, 0.0f);
    float length = cross.Mag();
    // A direction along z has a zero cross product with z; s1 and s2 then keep the x and y axes
    // and the division is skipped.
    if (length != 0.0f)
    {
        s1 = cross * (1.0f / length);
        s1.Normalize();
        s2 = s1 / d;
        s2.Normalize();
    }
    EVec3 base = to - d * headLength;
    float w = 0.25f * headLength;
    // Two points for the shaft, then three for one pair of barbs through the tip. The last seven
    // draw the other pair and walk on along all four edges of the square base. A headLength of 8
    // puts its corners 2 from the axis.
    const EVec3 points[12] = {from,
                              to,
                              base + s1 * w,
                              to,
                              base - s1 * w,
                              base + s2 * w,
                              to,
                              base - s2 * w,
                              base + s1 * w,
                              base + s2 * w,
                              base - s1 * w,
                              base - s2 * w};
    for (int i = 0; i < 12; ++i)
        verts[i].position = EVec4(points[i], 0.0f);
    rc->LineStrip(verts, 2);
    rc->LineStrip(verts + 2, 3);
    rc->LineStrip(verts + 5, 7);
}

void EPrimitive::LineStrips(ERC* rc, const std::vector<EVec3>& points, const EVec4& colour)
{
    int n = static_cast<int>(points.size());
    int words[4];
    ColourWords(colour, words);
    for (int& w : words)
        w &= 0xFF;
    // With no points the state is still set and LineStrip gets null and 0; a failed allocation
    // returns before any state changes.
    auto* verts = n > 0 ? static_cast<EGEVert*>(rc->Alloc(n * static_cast<int>(sizeof(EGEVert)), 32)) : nullptr;
    if (n > 0 && !verts)
        return;
    for (int i = 0; i < n; ++i)
    {
        EGEVert& v = verts[i];
        Fill(v, words);
        v.normal[2] = 127;
        v.uv = EVec4(1.0f, 1.0f, 0.0f, 0.0f);
        v.position = EVec4(points[static_cast<std::size_t>(i)], 1.0f);
    }
    rc->Texture(nullptr, 0);
    rc->ZTest(true, 2, 0, 0);
    rc->ModelMatrixId();
    rc->SetAlpha(1.0f);
    rc->LineStrip(verts, n);
}
