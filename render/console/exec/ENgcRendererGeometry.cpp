// The drawing commands: vertex data from whole vertices or packed arrays,
// precompiled console command lists over indexed arrays, skinning on the
// processor where the hardware path cannot be used, sprites, particles and
// vertex morphing; and the compiler of command lists that contexts call
// while they record.
#include "foundation/memory/QZHeap.h"
#include "foundation/thread/ESyncObject.h"
#include "platform/gx/GD.h"
#include "platform/gx/GXBackend.h"
#include "platform/os/OSCache.h"
#include "render/console/exec/ENgcRenderSwitches.h"
#include "render/console/exec/ENgcRenderer.h"
#include "render/context/EDL.h"
#include "render/context/EGEVert.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

// Turns recorded draw commands into vertex streams for the graphics processor. The EDLEntry
// overloads unpack a record; a draw then declares its attributes in mCache, applies the cached
// state, and either writes vertices between GXBegin and GXEnd or sets array bases and calls a
// compiled list. Where blend weights are used, vertices are first transformed here with the cached
// model matrices. The compiling half writes lists that hold only indices, so a list works only if
// the draw declares the same attributes, index width and vertex format. The mutex serialises that
// compiling, because the GD builder is a shared current object.
EMutex _ngcCreateGXMutex;

namespace
{

// GXBegin and GDBegin take a 16-bit vertex count, so larger counts have to be cut before the cast
// or they would wrap.
constexpr int kMaxVertices = 0xFFFF;
// Code that has already moved its vertices to view space, or needs no view at all, selects this
// slot while drawing and then goes back to kModelSlot.
constexpr GXPosNrmMtx kIdentitySlot = GX_PNMTX5;
constexpr GXPosNrmMtx kModelSlot = GX_PNMTX4;

// With a command list every present attribute is indexed, 8-bit while the
// vertex numbers fit.
GXAttrType ArrayType(bool hasList, int n)
{
    // Without a list the vertex data itself is written into the stream, so no index exists.
    if (!hasList)
        return GX_DIRECT;
    // The limit of 254 must stay equal to the one in Compile. A list compiled with one-byte
    // indices but declared as 16-bit would be read out of step from its first vertex on.
    return n <= 254 ? GX_INDEX8 : GX_INDEX16;
}

std::int8_t Byte(std::int32_t v)
{
    // Keeps the low eight bits and reads them as signed, with no saturation: 200 becomes -56 and
    // 0x1FF becomes -1.
    return static_cast<std::int8_t>(static_cast<std::uint8_t>(v & 0xFF));
}

std::int16_t Saturate16(float f)
{
    // The negated comparison is also true for NaN, which then yields 0. Casting NaN or an
    // out-of-range float to an integer is undefined, so both ends are handled before the cast.
    if (!(f >= -32768.0f))
        return std::isnan(f) ? 0 : -32768;
    if (f > 32767.0f)
        return 32767;
    // The cast truncates toward zero, so -1.9 gives -1 and 7.8 gives 7.
    return static_cast<std::int16_t>(f);
}

// A blended normal, truncated to the signed byte the processor reads.
std::int8_t NormalByte(float f)
{
    // The clamp comes before the cast, because rounding in Blend can push a component slightly
    // past 127, and a float outside the byte's range has no defined conversion.
    return static_cast<std::int8_t>(std::clamp(f, -128.0f, 127.0f));
}

// Multiplies by the 3x4 matrix and adds the translation in column 3. The input and output must be
// different arrays, since out is written while p is still being read.
void MtxPoint(const Mtx m, const float p[3], float out[3])
{
    for (int r = 0; r < 3; ++r)
        out[r] = m[r][0] * p[0] + m[r][1] * p[1] + m[r][2] * p[2] + m[r][3];
}

// As MtxPoint but without the translation, which must not affect a direction. It needs separate
// input and output arrays for the same reason.
void MtxVector(const Mtx m, const float v[3], float out[3])
{
    for (int r = 0; r < 3; ++r)
        out[r] = m[r][0] * v[0] + m[r][1] * v[1] + m[r][2] * v[2];
}

// The four palette matrices weighted by the vertex's blend bytes; slots of
// weight 0 take no part.
void Blend(const Mtx (&m)[4], const unsigned char* weights, const float p[3], const float* n, float outP[3],
           float outN[3])
{
    // The outputs are sums, so they start at zero. A vertex whose four weights are all 0 therefore
    // ends at the origin with a zero normal.
    outP[0] = outP[1] = outP[2] = 0.0f;
    outN[0] = outN[1] = outN[2] = 0.0f;
    for (int k = 0; k < 4; ++k)
    {
        if (weights[k] == 0)
            continue;
        // A weight byte of 255 means 1.0. Weights are not normalised here, so they should add up
        // to 255: bytes 128 and 127 give about 0.502 and 0.498, while a sum of 100 would shrink
        // the point toward the origin.
        const float w = static_cast<float>(weights[k]) * (1.0f / 255.0f);
        float t[3];
        MtxPoint(m[k], p, t);
        for (int i = 0; i < 3; ++i)
            outP[i] += t[i] * w;
        if (n)
        {
            // The scratch array t is reused, which is fine because the point has already been
            // added to outP.
            MtxVector(m[k], n, t);
            for (int i = 0; i < 3; ++i)
                outN[i] += t[i] * w;
        }
    }
    // Blending rotations shortens normals, so the result is scaled back to length 127, the range
    // of a signed byte. The input length does not matter for that reason. The zero test avoids a
    // division by zero and covers a null n, for which outN stays zero.
    const float len = std::sqrt(outN[0] * outN[0] + outN[1] * outN[1] + outN[2] * outN[2]);
    if (len != 0.0f)
    {
        for (int i = 0; i < 3; ++i)
            outN[i] = outN[i] / len * 127.0f;
    }
}

// A negative count becomes 0, which callers treat as nothing to draw, and 70000 becomes 65535.
int Count(int n)
{
    return std::clamp(n, 0, kMaxVertices);
}

} // namespace

// Whole vertices ---------------------------------------------------------------

void ENgcRenderer::TriStrip(EDLEntry* e)
{
    // The record keeps the vertex address at byte 4 and the count in its short field.
    TriStrip(e->Ptr<const EGEVert>(4), static_cast<int>(e->Short()));
}

void ENgcRenderer::TriStrip(const EGEVert* verts, int n)
{
    // Lighting and texture stages are set up before the early returns, so this happens even when
    // no vertex is drawn.
    LightAndTevSetup();
    if (mCache.geometryModes & kGeomNoVertStrips)
        return;
    n = Count(n);
    if (!verts || n == 0)
        return;
    // The description is rebuilt from nothing, because an attribute left over from an earlier draw
    // would make the processor expect data that the loop does not write.
    mCache.ClearVtxDesc();
    mCache.SetVtxDesc(GX_VA_POS, GX_DIRECT);
    mCache.SetVtxDesc(GX_VA_NRM, GX_DIRECT);
    mCache.SetVtxDesc(GX_VA_CLR0, GX_DIRECT);
    mCache.SetVtxDesc(GX_VA_TEX0, GX_DIRECT);
    // The cached description has to reach the processor before GXBegin, since state must not
    // change between GXBegin and GXEnd.
    mCache.Apply(false);
    GXBegin(GX_TRIANGLESTRIP, static_cast<GXVtxFmt>(2), static_cast<std::uint16_t>(n));
    for (int i = 0; i < n; ++i)
    {
        const EGEVert& v = verts[i];
        // Attributes must be written in the processor's fixed order of position, normal, colour
        // and texture coordinate, and exactly those declared above; one write more or less shifts
        // the rest of the stream.
        GXWritePosition3f(v.position.x, v.position.y, v.position.z);
        GXWriteNormal3s8(Byte(v.normal[0]), Byte(v.normal[1]), Byte(v.normal[2]));
        GXWriteColor4u8(static_cast<std::uint8_t>(v.colour[0]), static_cast<std::uint8_t>(v.colour[1]),
                        static_cast<std::uint8_t>(v.colour[2]), static_cast<std::uint8_t>(v.colour[3]));
        GXWriteTexCoord2f(v.uv.x, v.uv.y);
    }
    GXEnd();
}

// Shared by lists and strips of lines, which carry only position and colour. The caller has
// clamped n and checked the pointer; the normal and texture coordinate in EGEVert are ignored.
static void DrawLines(ENgcRenderStateCache& cache, GXPrimitive primitive, const EGEVert* verts, int n)
{
    cache.ClearVtxDesc();
    cache.SetVtxDesc(GX_VA_POS, GX_DIRECT);
    cache.SetVtxDesc(GX_VA_CLR0, GX_DIRECT);
    cache.Apply(false);
    GXBegin(primitive, static_cast<GXVtxFmt>(2), static_cast<std::uint16_t>(n));
    for (int i = 0; i < n; ++i)
    {
        const EGEVert& v = verts[i];
        GXWritePosition3f(v.position.x, v.position.y, v.position.z);
        GXWriteColor4u8(static_cast<std::uint8_t>(v.colour[0]), static_cast<std::uint8_t>(v.colour[1]),
                        static_cast<std::uint8_t>(v.colour[2]), static_cast<std::uint8_t>(v.colour[3]));
    }
    GXEnd();
}

void ENgcRenderer::LineList(EDLEntry* e)
{
    LineList(e->Ptr<const EGEVert>(4), static_cast<int>(e->Short()));
}

void ENgcRenderer::LineList(const EGEVert* verts, int n)
{
    LightAndTevSetup();
    n = Count(n);
    if (verts && n > 0)
        DrawLines(mCache, GX_LINES, verts, n);
}

void ENgcRenderer::LineStrip(EDLEntry* e)
{
    LineStrip(e->Ptr<const EGEVert>(4), static_cast<int>(e->Short()));
}

void ENgcRenderer::LineStrip(const EGEVert* verts, int n)
{
    LightAndTevSetup();
    n = Count(n);
    // A strip needs two points before it has a segment.
    if (verts && n >= 2)
        DrawLines(mCache, GX_LINESTRIP, verts, n);
}

// Packed float arrays ---------------------------------------------------------------

void ENgcRenderer::TriStripPacked(EDLEntry* e)
{
    // The field at byte 24 has two meanings. With a list at byte 28 it is the list's size in
    // bytes; without one it is the address of the blend weights. The size travels through the
    // blend parameter as a pointer value and is turned back into a number by the callee.
    auto* list = e->Ptr<const unsigned char>(28);
    TriStripPacked(static_cast<int>(e->Word()), e->Ptr<const float>(8), e->Ptr<const float>(12),
                   e->Ptr<const unsigned char>(16), e->Ptr<const signed char>(20),
                   list ? reinterpret_cast<const unsigned char*>(static_cast<std::uintptr_t>(e->U32(24)))
                        : e->Ptr<const unsigned char>(24),
                   list, (e->b1 & 1) != 0);
    SkipRecord(e);
}

void ENgcRenderer::QuadList(EDLEntry* e)
{
    // Quads have no blending route, so without a list the blend argument is null; with one it
    // carries the list size, as for the strip.
    auto* list = e->Ptr<const unsigned char>(28);
    QuadList(static_cast<int>(e->Word()), e->Ptr<const float>(8), e->Ptr<const float>(12),
             e->Ptr<const unsigned char>(16), e->Ptr<const signed char>(20),
             list ? reinterpret_cast<const unsigned char*>(static_cast<std::uintptr_t>(e->U32(24))) : nullptr, list,
             (e->b1 & 1) != 0);
    SkipRecord(e);
}

// The packed strip and the quads share everything but the blend step.
static void DeclarePacked(ENgcRenderStateCache& cache, GXAttrType type, const void* uv, const unsigned char* colours,
                          const signed char* normals)
{
    // Declares only the arrays that are present, each with the same type. The second texture set
    // is left to the callers because they decide on it by different rules, so Apply must wait
    // until they have done so.
    cache.ClearVtxDesc();
    cache.SetVtxDesc(GX_VA_POS, type);
    if (normals)
        cache.SetVtxDesc(GX_VA_NRM, type);
    if (colours)
        cache.SetVtxDesc(GX_VA_CLR0, type);
    if (uv)
        cache.SetVtxDesc(GX_VA_TEX0, type);
}

// Takes one of three routes: blending on the processor, calling a compiled list, or writing
// vertices directly. Each position occupies four floats, of which the direct and blended routes
// use three; normals and colours occupy four bytes a vertex.
void ENgcRenderer::TriStripPacked(int n, const float* pos, const float* uv, const unsigned char* colours,
                                  const signed char* normals, const unsigned char* blend,
                                  const unsigned char* commandList, bool twoSets)
{
    LightAndTevSetup();
    n = Count(n);
    if (!pos || n == 0)
        return;
    const GXAttrType type = ArrayType(commandList != nullptr, n);
    DeclarePacked(mCache, type, uv, colours, normals);
    bool secondSet = false;
    // The second set goes out only if the renderer wants it and the record has it. If the record
    // lacks it, the renderer's flag is cleared, and WeightedBlend reads that same flag to decide
    // what to write.
    if (uv && mSecondTexCoord)
    {
        if (twoSets)
        {
            mCache.SetVtxDesc(GX_VA_TEX1, type);
            secondSet = true;
        }
        else
            mSecondTexCoord = false;
    }
    // The test for a missing list is essential: with a list, blend is a size and must not be
    // dereferenced.
    if (blend && !commandList)
    {
        mCache.Apply(true);
        WeightedBlend(GX_TRIANGLESTRIP, n, pos, normals, uv, colours, blend, twoSets);
        return;
    }
    if (commandList)
    {
        // Recovers the list size that was passed in place of the weights' address.
        const auto size = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(blend));
        // The strides are in bytes: four floats make 16 for positions. A list only holds indices,
        // so these array bases must be set before it is called.
        GXSetArray(GX_VA_POS, pos, 16);
        if (normals)
            GXSetArray(GX_VA_NRM, normals, 4);
        if (colours)
            GXSetArray(GX_VA_CLR0, colours, 4);
        if (uv)
            GXSetArray(GX_VA_TEX0, uv, twoSets ? 16 : 8);
        // The two sets are interleaved as u0 v0 u1 v1, so the second starts two floats in and
        // shares the 16-byte stride. It is declared without regard to mSecondTexCoord, because a
        // list compiled with two sets holds an index for each.
        if (uv && twoSets)
        {
            GXSetArray(GX_VA_TEX1, uv + 2, 16);
            mCache.SetVtxDesc(GX_VA_TEX1, type);
        }
        mCache.Apply(false);
        GXCallDisplayList(commandList, size);
        return;
    }
    // From here the attributes are direct, so the loop below must write exactly what was declared.
    mCache.Apply(false);
    GXBegin(GX_TRIANGLESTRIP, static_cast<GXVtxFmt>(7), static_cast<std::uint16_t>(n));
    const float* t = uv;
    for (int i = 0; i < n; ++i)
    {
        const float* p = pos + 4 * i;
        GXWritePosition3f(p[0], p[1], p[2]);
        if (normals)
            GXWriteNormal3s8(normals[4 * i], normals[4 * i + 1], normals[4 * i + 2]);
        if (colours)
            GXWriteColor4u8(colours[4 * i], colours[4 * i + 1], colours[4 * i + 2], colours[4 * i + 3]);
        if (t)
        {
            GXWriteTexCoord2f(t[0], t[1]);
            if (secondSet)
                GXWriteTexCoord2f(t[2], t[3]);
            // The step follows the data and not what was sent: with two sets stored, t moves four
            // floats even when the second pair was left out, so the next vertex reads its own
            // coordinates.
            t += twoSets ? 4 : 2;
        }
    }
    GXEnd();
}

// Here n counts vertices, four to a quad. The list route matches the one in TriStripPacked; the
// direct route gathers the whole batch in an array and hands it over in one call.
void ENgcRenderer::QuadList(int n, const float* pos, const float* uv, const unsigned char* colours,
                            const signed char* normals, const unsigned char* blend, const unsigned char* commandList,
                            bool twoSets)
{
    LightAndTevSetup();
    n = Count(n);
    if (!pos || n == 0)
        return;
    const GXAttrType type = ArrayType(commandList != nullptr, n);
    DeclarePacked(mCache, type, uv, colours, normals);
    bool secondSet = false;
    // Decided before perVertex is computed, because both the declared attributes and the array
    // size depend on secondSet.
    if (uv && mSecondTexCoord)
    {
        if (twoSets)
        {
            mCache.SetVtxDesc(GX_VA_TEX1, type);
            secondSet = true;
        }
        else
            mSecondTexCoord = false;
    }
    if (commandList)
    {
        // As in the strip, blend is only a carrier for the list size here.
        const auto size = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(blend));
        GXSetArray(GX_VA_POS, pos, 16);
        if (normals)
            GXSetArray(GX_VA_NRM, normals, 4);
        if (colours)
            GXSetArray(GX_VA_CLR0, colours, 4);
        if (uv)
            GXSetArray(GX_VA_TEX0, uv, twoSets ? 16 : 8);
        if (uv && twoSets)
        {
            GXSetArray(GX_VA_TEX1, uv + 2, 16);
            mCache.SetVtxDesc(GX_VA_TEX1, type);
        }
        mCache.Apply(false);
        GXCallDisplayList(commandList, size);
        return;
    }
    mCache.Apply(false);
    GXBegin(GX_QUADS, static_cast<GXVtxFmt>(7), static_cast<std::uint16_t>(n));
    // The vertices as their GXWrite calls would give them, written at once
    // into an array sized once: a batch of particles is thousands of writes.
    const std::size_t perVertex = 3 + (normals ? 3 : 0) + (colours ? 4 : 0) + (uv ? (secondSet ? 4 : 2) : 0);
    std::vector<float>& out = mQuadVertexData;
    // With normals, colours and one texture set a vertex takes 3 + 3 + 4 + 2 = 12 floats, so 4
    // vertices take 48. The resize must come before data() is taken, since growing may move the
    // storage; the member keeps its capacity for later batches.
    out.resize(perVertex * static_cast<std::size_t>(n));
    float* w = out.data();
    const float* t = uv;
    for (int i = 0; i < n; ++i)
    {
        const float* p = pos + 4 * i;
        *w++ = p[0];
        *w++ = p[1];
        *w++ = p[2];
        // Bytes are widened to floats with their value unchanged, so a normal component of 127 is
        // stored as 127.0 and not as 1.0. The same holds for colours.
        if (normals)
            for (int k = 0; k < 3; ++k)
                *w++ = static_cast<float>(normals[4 * i + k]);
        if (colours)
            for (int k = 0; k < 4; ++k)
                *w++ = static_cast<float>(colours[4 * i + k]);
        if (t)
        {
            *w++ = t[0];
            *w++ = t[1];
            if (secondSet)
            {
                *w++ = t[2];
                *w++ = t[3];
            }
            t += twoSets ? 4 : 2;
        }
    }
    // Must stand between GXBegin and GXEnd, like the individual writes it replaces.
    GXHostWriteVertexData(out.data(), out.size());
    GXEnd();
}

// Blends each vertex with the four cached model matrices and writes the result. The caller must
// have declared the attributes and called Apply, because this method goes straight to GXBegin. The
// weights are four bytes a vertex.
void ENgcRenderer::WeightedBlend(GXPrimitive primitive, int n, const float* pos, const signed char* normals,
                                 const float* uv, const unsigned char* colours, const unsigned char* blend,
                                 bool twoSets)
{
    n = Count(n);
    if (!pos || !blend || n == 0)
        return;
    // The second pair goes out only where the description declares it.
    const bool secondSet = uv && twoSets && mSecondTexCoord && primitive != GX_TRIANGLES;
    GXBegin(primitive, static_cast<GXVtxFmt>(7), static_cast<std::uint16_t>(n));
    const float* t = uv;
    for (int i = 0; i < n; ++i)
    {
        float nrm[3] = {};
        if (normals)
        {
            // Normals are stored four bytes apart; the fourth is not read.
            for (int c = 0; c < 3; ++c)
                nrm[c] = normals[4 * i + c];
        }
        float p[3], q[3];
        // A null normal lets Blend skip the second matrix product for each weighted slot.
        Blend(mCache.modelMtx, blend + 4 * i, pos + 4 * i, normals ? nrm : nullptr, p, q);
        GXWritePosition3f(p[0], p[1], p[2]);
        if (normals)
            GXWriteNormal3s8(NormalByte(q[0]), NormalByte(q[1]), NormalByte(q[2]));
        if (colours)
            GXWriteColor4u8(colours[4 * i], colours[4 * i + 1], colours[4 * i + 2], colours[4 * i + 3]);
        if (t)
        {
            GXWriteTexCoord2f(t[0], t[1]);
            if (secondSet)
                GXWriteTexCoord2f(t[2], t[3]);
            t += twoSets ? 4 : 2;
        }
    }
    GXEnd();
}

// Short arrays ---------------------------------------------------------------------

void ENgcRenderer::TriStripPackedInt(EDLEntry* e)
{
    // The layout differs from the float strip: the count is in the short field and the list size
    // has the word to itself, so the weights at byte 28 and the list at byte 36 can both be
    // present.
    const int n = Count(static_cast<int>(e->Short()));
    const std::uint32_t listSize = e->Word();
    const unsigned int flags = e->b1;
    // The stride counts array elements: shorts for positions and signed bytes for normals. Colours
    // stay at four bytes a vertex whatever the stride.
    const int stride = static_cast<int>(e->U32(8));
    const auto* pos = e->Ptr<const short>(12);
    const auto* uv = e->Ptr<const short>(16);
    const auto* colours = e->Ptr<const unsigned char>(20);
    const auto* normals = e->Ptr<const signed char>(24);
    const auto* blend = e->Ptr<const unsigned char>(28);
    const auto* list = e->Ptr<const unsigned char>(36);
    const bool twoSets = (flags & 1) != 0;
    SkipRecord(e);

    // Raised before the light and texture setup and lowered again at the end of the method. An
    // early return added between the two would leave the flag set for later draws.
    if (flags & 4)
        mVertexBlend = true;
    LightAndTevSetup();
    // Positions need x, y and z, and the array strides fit a byte.
    if (pos && n > 0 && stride >= 3 && stride <= 127)
    {
        // Weights are blended on the processor if there is no list, or if the switch forces it. In
        // the forced case the list is ignored, so the attributes have to be declared as direct and
        // not indexed.
        const bool cpuBlend = blend && (!list || ImproveMAKVisualsHack);
        const GXAttrType type = ArrayType(list && !cpuBlend, n);
        DeclarePacked(mCache, type, uv, colours, normals);
        // This branch does not call Apply, because WeightedBlendInt first replaces the matrices
        // and then applies the state itself.
        if (cpuBlend)
            WeightedBlendInt(GX_TRIANGLESTRIP, stride, n, pos, normals, uv, colours, blend, twoSets);
        else if (list)
        {
            // The limit on stride protects this cast: 127 shorts are 254 bytes, which fits, while
            // 128 would be 256 and wrap to 0.
            GXSetArray(GX_VA_POS, pos, static_cast<std::uint8_t>(stride * 2));
            if (normals)
                GXSetArray(GX_VA_NRM, normals, static_cast<std::uint8_t>(stride));
            if (colours)
                GXSetArray(GX_VA_CLR0, colours, 4);
            if (uv)
                GXSetArray(GX_VA_TEX0, uv, twoSets ? 8 : 4);
            if (uv && twoSets)
            {
                // Two pairs of shorts take 8 bytes, and the second pair starts two shorts in.
                GXSetArray(GX_VA_TEX1, uv + 2, 8);
                mCache.SetVtxDesc(GX_VA_TEX1, type);
            }
            // With this flag the list starts each vertex with a matrix-index byte, as
            // CreateGXDisplayList writes when asked to blend. The attribute must be declared
            // exactly for such lists, or the byte would be taken for a position index.
            const bool palette = (flags & 2) != 0;
            if (palette)
                mCache.SetVtxDesc(GX_VA_PNMTXIDX, GX_DIRECT);
            mCache.Apply(palette);
            GXCallDisplayList(list, listSize);
        }
        else
        {
            bool secondSet = false;
            if (uv && mSecondTexCoord)
            {
                if (twoSets)
                {
                    mCache.SetVtxDesc(GX_VA_TEX1, type);
                    secondSet = true;
                }
                else
                    mSecondTexCoord = false;
            }
            mCache.Apply(false);
            // Vertex format 6 goes with positions and texture coordinates written as shorts, where
            // the float routes use format 7. Lists compiled from short arrays use the same number.
            GXBegin(GX_TRIANGLESTRIP, static_cast<GXVtxFmt>(6), static_cast<std::uint16_t>(n));
            const short* t = uv;
            for (int i = 0; i < n; ++i)
            {
                const short* p = pos + i * stride;
                GXWritePosition3s16(p[0], p[1], p[2]);
                if (normals)
                {
                    // Normals advance by the same element count as positions, but in bytes.
                    const signed char* q = normals + i * stride;
                    GXWriteNormal3s8(q[0], q[1], q[2]);
                }
                if (colours)
                {
                    const unsigned char* c = colours + 4 * i;
                    // Packs the four bytes with the first one highest, so 1, 2, 3, 4 becomes
                    // 0x01020304, the order in which GXWriteColor4u8 would send them.
                    GXWriteColor1u32(static_cast<std::uint32_t>(c[0]) << 24 | static_cast<std::uint32_t>(c[1]) << 16 |
                                     static_cast<std::uint32_t>(c[2]) << 8 | c[3]);
                }
                if (t)
                {
                    GXWriteTexCoord2s16(t[0], t[1]);
                    if (secondSet)
                        GXWriteTexCoord2s16(t[2], t[3]);
                    t += twoSets ? 4 : 2;
                }
            }
            GXEnd();
        }
    }
    mVertexBlend = false;
}

// Blends short positions into floats on the processor. Unlike WeightedBlend it finishes the vertex
// description and calls Apply itself, so callers declare the other attributes as direct and then
// call it.
void ENgcRenderer::WeightedBlendInt(GXPrimitive primitive, int stride, int n, const short* pos,
                                    const signed char* normals, const short* uv, const unsigned char* colours,
                                    const unsigned char* blend, bool twoSets)
{
    n = Count(n);
    if (!pos || !blend || n == 0 || stride < 3)
        return;
    // The second set depends on the record alone here, and the write in the loop uses the same
    // condition; the two must agree.
    if (uv && twoSets)
        mCache.SetVtxDesc(GX_VA_TEX1, GX_DIRECT);
    // The hardware then applies only the view: the blend has placed the
    // vertices in the world.
    Mtx palette[4];
    // The palette is copied first, because the next loop overwrites the matrices that Blend still
    // needs.
    std::memcpy(palette, mCache.modelMtx, sizeof(palette));
    for (Mtx& m : mCache.modelMtx)
        MTXIdentity(m);
    // The matrices were changed in place, so the cache has to be told before Apply or the
    // processor would go on using the old ones and transform the vertices twice.
    mCache.SetModified(ENgcRenderStateCache::kModelMtx);
    mCache.Apply(false);
    // Format 3 is used because positions have become floats while texture coordinates are still
    // shorts, a mix that neither format 6 nor format 7 is used for.
    GXBegin(primitive, static_cast<GXVtxFmt>(3), static_cast<std::uint16_t>(n));
    const short* t = uv;
    for (int i = 0; i < n; ++i)
    {
        const short* s = pos + i * stride;
        const float p[3] = {static_cast<float>(s[0]), static_cast<float>(s[1]), static_cast<float>(s[2])};
        float nrm[3] = {};
        if (normals)
        {
            for (int c = 0; c < 3; ++c)
                nrm[c] = normals[i * stride + c];
        }
        float outP[3], outN[3];
        // Normals are passed even when absent: nrm is then zero, outN stays zero, and nothing is
        // written for it.
        Blend(palette, blend + 4 * i, p, nrm, outP, outN);
        GXWritePosition3f(outP[0], outP[1], outP[2]);
        if (normals)
            GXWriteNormal3s8(NormalByte(outN[0]), NormalByte(outN[1]), NormalByte(outN[2]));
        if (colours)
            GXWriteColor4u8(colours[4 * i], colours[4 * i + 1], colours[4 * i + 2], colours[4 * i + 3]);
        if (t)
        {
            GXWriteTexCoord2s16(t[0], t[1]);
            if (twoSets)
                GXWriteTexCoord2s16(t[2], t[3]);
            t += twoSets ? 4 : 2;
        }
    }
    GXEnd();
}

// Precompiled lists -------------------------------------------------------------------

static void DeclareList(ENgcRenderStateCache& cache, const void* pos, int posStride, const void* uv, int uvBytes,
                        const unsigned char* colours, const signed char* normals, int stride, bool twoSets)
{
    cache.ClearVtxDesc();
    cache.SetVtxDesc(GX_VA_POS, GX_INDEX16);
    GXSetArray(GX_VA_POS, pos, static_cast<std::uint8_t>(posStride));
    if (normals)
    {
        cache.SetVtxDesc(GX_VA_NRM, GX_INDEX16);
        GXSetArray(GX_VA_NRM, normals, static_cast<std::uint8_t>(stride));
    }
    if (colours)
    {
        cache.SetVtxDesc(GX_VA_CLR0, GX_INDEX16);
        GXSetArray(GX_VA_CLR0, colours, 4);
    }
    if (uv)
    {
        cache.SetVtxDesc(GX_VA_TEX0, GX_INDEX16);
        // For float pairs uvBytes is 8, so two sets give a stride of 16 with the second starting 8
        // bytes in; for shorts the numbers are 8 and 4.
        GXSetArray(GX_VA_TEX0, uv, static_cast<std::uint8_t>(twoSets ? 2 * uvBytes : uvBytes));
        if (twoSets)
        {
            cache.SetVtxDesc(GX_VA_TEX1, GX_INDEX16);
            GXSetArray(GX_VA_TEX1, static_cast<const unsigned char*>(uv) + uvBytes,
                       static_cast<std::uint8_t>(2 * uvBytes));
        }
    }
}

void ENgcRenderer::NgcGXDisplayList(EDLEntry* e)
{
    const unsigned int flags = e->b1;
    const int stride = static_cast<int>(e->U32(8));
    const auto* list = e->Ptr<const unsigned char>(28);
    const std::uint32_t size = e->U32(32);
    const auto* pos = e->Ptr<const float>(12);
    SkipRecord(e);
    if (flags & 4)
        mVertexBlend = true;
    LightAndTevSetup();
    // Float positions: the stride in floats, as a byte of bytes.
    if (list && pos && stride >= 3 && stride <= 63)
    {
        // The highest stride of 63 floats gives 252 bytes; 64 would give 256, which no longer fits
        // the byte-wide array stride. Normals use the same number as a stride in bytes.
        DeclareList(mCache, pos, stride * 4, e->Ptr<const float>(16), 8, e->Ptr<const unsigned char>(20),
                    e->Ptr<const signed char>(24), stride, (flags & 1) != 0);
        mCache.Apply(false);
        GXCallDisplayList(list, size);
    }
    mVertexBlend = false;
}

void ENgcRenderer::NgcGXDisplayListInt(EDLEntry* e)
{
    const unsigned int flags = e->b1;
    const int stride = static_cast<int>(e->U32(8));
    const auto* list = e->Ptr<const unsigned char>(28);
    const std::uint32_t size = e->U32(32);
    const auto* pos = e->Ptr<const short>(12);
    SkipRecord(e);
    if (flags & 4)
        mVertexBlend = true;
    // Vertex blending mixes two layers, so with one layer or none the flag is dropped. This has to
    // happen before the setup call and before NgcGXDisplayListApplyAndCall tests the flag.
    if (mVertexBlend && mLayerCount <= 1)
        mVertexBlend = false;
    LightAndTevSetup();
    if (list && pos && stride >= 3 && stride <= 127)
    {
        DeclareList(mCache, pos, stride * 2, e->Ptr<const short>(16), 4, e->Ptr<const unsigned char>(20),
                    e->Ptr<const signed char>(24), stride, (flags & 1) != 0);
        // The attributes are declared at this point, and the callee may draw the same list more
        // than once with them.
        NgcGXDisplayListApplyAndCall(list, size);
    }
    mVertexBlend = false;
}

void ENgcRenderer::NgcGXDisplayListApplyAndCall(const unsigned char* list, unsigned int size)
{
    // The second layer blending with destination alpha.
    constexpr std::uint8_t kDestinationAlphaLayer = 0x10;
    // One call is enough when the layers are combined in a single pass, when drawing a shadow, or
    // when there are fewer than two layers. Otherwise the geometry is drawn once for each layer,
    // so three layers mean three calls of the list.
    if (mVertexBlend || (mPassDefs[1].blendMode & kDestinationAlphaLayer) || !_UseMultiPassShaders || mShadow ||
        (mCache.geometryModes & kGeomShadow) || mLayerCount < 2)
    {
        mCache.Apply(false);
        GXCallDisplayList(list, size);
        return;
    }
    for (int layer = 0; layer < mLayerCount; ++layer)
    {
        // The pass and its texture stages are chosen before Apply, which carries the changes to
        // the processor before the list is called again.
        SetShaderPass(layer);
        UpdateTEVStagesSimple(mLayerCount, layer, mAlpha, mShadow);
        mCache.Apply(false);
        GXCallDisplayList(list, size);
    }
}

void ENgcRenderer::UpdateTEVStagesSimple(int layers, int layer, float alpha, bool shadow)
{
    mTev.UpdateTEVStagesSimple(layers, layer, alpha, shadow);
}

// Triangle lists ---------------------------------------------------------------------

void ENgcRenderer::NgcTriListInt(EDLEntry* e)
{
    const int n = Count(static_cast<int>(e->Word()));
    const bool twoSets = (e->b1 & 1) != 0;
    const auto* pos = e->Ptr<const short>(8);
    const auto* uv = e->Ptr<const short>(12);
    const auto* colours = e->Ptr<const unsigned char>(16);
    const auto* normals = e->Ptr<const signed char>(20);
    const auto* list = e->Ptr<const unsigned char>(28);
    // The field at byte 24 is either the weights' address or the list size, so it is read as a
    // pointer only when there is no list.
    const auto* blend = list ? nullptr : e->Ptr<const unsigned char>(24);
    const std::uint32_t size = list ? e->U32(24) : 0;
    SkipRecord(e);
    LightAndTevSetup();
    if (!pos || n == 0)
        return;
    const GXAttrType type = ArrayType(list != nullptr, n);
    DeclarePacked(mCache, type, uv, colours, normals);
    if (blend)
    {
        // The stride of 4 shorts is fixed for triangle lists. The callee declares the second
        // texture set and calls Apply, so neither is done here.
        WeightedBlendInt(GX_TRIANGLES, 4, n, pos, normals, uv, colours, blend, twoSets);
        return;
    }
    if (list)
    {
        // Four shorts make 8 bytes a position; normals and colours take 4 bytes each.
        GXSetArray(GX_VA_POS, pos, 8);
        if (normals)
            GXSetArray(GX_VA_NRM, normals, 4);
        if (colours)
            GXSetArray(GX_VA_CLR0, colours, 4);
        if (uv)
        {
            GXSetArray(GX_VA_TEX0, uv, twoSets ? 8 : 4);
            if (twoSets)
            {
                GXSetArray(GX_VA_TEX1, uv + 2, 8);
                mCache.SetVtxDesc(GX_VA_TEX1, type);
            }
        }
        mCache.Apply(false);
        GXCallDisplayList(list, size);
        return;
    }
    // Declared on the record's flag alone, without mSecondTexCoord, and the loop writes the second
    // pair under the same test.
    if (uv && twoSets)
        mCache.SetVtxDesc(GX_VA_TEX1, GX_DIRECT);
    mCache.Apply(false);
    GXBegin(GX_TRIANGLES, static_cast<GXVtxFmt>(6), static_cast<std::uint16_t>(n));
    const short* t = uv;
    for (int i = 0; i < n; ++i)
    {
        GXWritePosition3s16(pos[4 * i], pos[4 * i + 1], pos[4 * i + 2]);
        if (normals)
            GXWriteNormal3s8(normals[4 * i], normals[4 * i + 1], normals[4 * i + 2]);
        if (colours)
            GXWriteColor4u8(colours[4 * i], colours[4 * i + 1], colours[4 * i + 2], colours[4 * i + 3]);
        if (t)
        {
            GXWriteTexCoord2s16(t[0], t[1]);
            if (twoSets)
                GXWriteTexCoord2s16(t[2], t[3]);
            t += twoSets ? 4 : 2;
        }
    }
    GXEnd();
}

void ENgcRenderer::NgcTriList(EDLEntry* e)
{
    const int n = Count(static_cast<int>(e->Word()));
    const bool twoSets = (e->b1 & 1) != 0;
    const auto* pos = e->Ptr<const float>(8);
    const auto* uv = e->Ptr<const float>(12);
    const auto* colours = e->Ptr<const unsigned char>(16);
    const auto* normals = e->Ptr<const signed char>(20);
    const auto* list = e->Ptr<const unsigned char>(28);
    const auto* blend = list ? nullptr : e->Ptr<const unsigned char>(24);
    const std::uint32_t size = list ? e->U32(24) : 0;
    SkipRecord(e);
    LightAndTevSetup();
    if (!pos || n == 0)
        return;
    const GXAttrType type = ArrayType(list != nullptr, n);
    DeclarePacked(mCache, type, uv, colours, normals);
    if (blend)
    {
        // WeightedBlend does not apply the cached state, unlike the short version, so it must be
        // done here first.
        mCache.Apply(false);
        WeightedBlend(GX_TRIANGLES, n, pos, normals, uv, colours, blend, twoSets);
        return;
    }
    if (list)
    {
        GXSetArray(GX_VA_POS, pos, 16);
        if (normals)
            GXSetArray(GX_VA_NRM, normals, 4);
        if (colours)
            GXSetArray(GX_VA_CLR0, colours, 4);
        if (uv)
        {
            GXSetArray(GX_VA_TEX0, uv, twoSets ? 16 : 8);
            if (twoSets)
                GXSetArray(GX_VA_TEX1, uv + 2, 16);
        }
        mCache.Apply(false);
        GXCallDisplayList(list, size);
        return;
    }
    mCache.Apply(false);
    GXBegin(GX_TRIANGLES, static_cast<GXVtxFmt>(7), static_cast<std::uint16_t>(n));
    const float* t = uv;
    for (int i = 0; i < n; ++i)
    {
        GXWritePosition3f(pos[4 * i], pos[4 * i + 1], pos[4 * i + 2]);
        if (normals)
            GXWriteNormal3s8(normals[4 * i], normals[4 * i + 1], normals[4 * i + 2]);
        if (colours)
            GXWriteColor4u8(colours[4 * i], colours[4 * i + 1], colours[4 * i + 2], colours[4 * i + 3]);
        if (t)
        {
            GXWriteTexCoord2f(t[0], t[1]);
            // With two sets stored, the second pair is stepped over and only the first is written.
            t += twoSets ? 4 : 2;
        }
    }
    GXEnd();
}

void ENgcRenderer::NgcScreenTriList(EDLEntry* e)
{
    const int n = Count(static_cast<int>(e->Word()));
    const auto* pos = e->Ptr<const float>(8);
    const auto* uv = e->Ptr<const float>(12);
    const auto* colours = e->Ptr<const unsigned char>(16);
    SkipRecord(e);
    // Screen triangles show a texture; without one there is nothing to draw.
    if (!mLayerTextures[0] || !pos || n == 0)
        return;
    // The viewport and scissor are about to be replaced, so both states are saved here and
    // restored in the reverse order after drawing.
    mCache.SaveState();
    mCache.SaveViewportState();
    const auto width = static_cast<float>(mRenderMode.fbWidth);
    const auto height = static_cast<float>(mRenderMode.efbHeight);
    SetViewport(0.0f, 0.0f, width, height);
    // The scissor is opened to the full frame as well, otherwise one left from an earlier draw
    // could clip the screen triangles.
    mCache.scissor = ENgcRSScissor{0, 0, mRenderMode.fbWidth, mRenderMode.efbHeight};
    mCache.SetModified(ENgcRenderStateCache::kScissor);
    LightAndTevSetup();
    // Switches to the orthographic projection, so positions are not subject to perspective.
    // Writing the field is not enough; SetModified makes the next Apply pick it up.
    mCache.projectionMode = ENgcRenderStateCache::kRectOrtho;
    mCache.SetModified(ENgcRenderStateCache::kProjection);
    mCache.SetCurrentMtx(kIdentitySlot);
    mCache.ClearVtxDesc();
    mCache.SetVtxDesc(GX_VA_POS, GX_DIRECT);
    if (colours)
        mCache.SetVtxDesc(GX_VA_CLR0, GX_DIRECT);
    if (uv)
        mCache.SetVtxDesc(GX_VA_TEX0, GX_DIRECT);
    mCache.Apply(false);
    GXBegin(GX_TRIANGLES, static_cast<GXVtxFmt>(2), static_cast<std::uint16_t>(n));
    for (int i = 0; i < n; ++i)
    {
        // Positions are packed three floats a vertex here.
        GXWritePosition3f(pos[3 * i], pos[3 * i + 1], pos[3 * i + 2]);
        if (colours)
            GXWriteColor4u8(colours[4 * i], colours[4 * i + 1], colours[4 * i + 2], colours[4 * i + 3]);
        // Colours take four bytes and texture coordinates two floats a vertex, with no room for a
        // second set.
        if (uv)
            GXWriteTexCoord2f(uv[2 * i], uv[2 * i + 1]);
    }
    GXEnd();
    mCache.RestoreViewportState();
    mCache.RestoreState();
    // Projection mode and current matrix are put back explicitly to the perspective and model slot
    // that scene drawing uses.
    mCache.projectionMode = ENgcRenderStateCache::kPerspective;
    mCache.SetModified(ENgcRenderStateCache::kProjection);
    mCache.SetCurrentMtx(kModelSlot);
}

// Sprites and particles -------------------------------------------------------------

void ENgcRenderer::SpriteListPacked(EDLEntry* e)
{
    SpriteListPacked(static_cast<int>(e->Word()), e->Ptr<const float>(8), e->Ptr<const float>(12),
                     e->Ptr<const unsigned char>(16), nullptr, nullptr);
    SkipRecord(e);
}

// Expands two opposite corners into an upright quad in view space. Positions take four floats a
// corner, colours four bytes a corner, and texture coordinates two floats a corner; normals and
// weights are ignored.
void ENgcRenderer::SpriteListPacked(int n, const float* pos, const float* uv, const unsigned char* colours,
                                    const signed char* normals, const unsigned char* blend)
{
    (void)normals;
    (void)blend;
    LightAndTevSetup();
    // Two corner points a sprite, four vertices each.
    const int sprites = std::clamp(n, 0, kMaxVertices / 2) / 2;
    if (!pos || !uv || !colours || sprites == 0)
        return;
    // The corners are transformed in the loop, so the processor must not apply the view a second
    // time.
    mCache.SetCurrentMtx(kIdentitySlot);
    mCache.SetModified();
    mCache.ClearVtxDesc();
    mCache.SetVtxDesc(GX_VA_POS, GX_DIRECT);
    mCache.SetVtxDesc(GX_VA_CLR0, GX_DIRECT);
    mCache.SetVtxDesc(GX_VA_TEX0, GX_DIRECT);
    mCache.Apply(false);
    // An odd last point is dropped, so 7 points give 3 sprites and 12 vertices. The clamp allows
    // at most 16383 sprites, which is 65532 vertices and still fits the 16-bit count.
    GXBegin(GX_QUADS, static_cast<GXVtxFmt>(7), static_cast<std::uint16_t>(4 * sprites));
    for (int s = 0; s < sprites; ++s)
    {
        float a[3], b[3];
        // One sprite covers 8 floats: the first corner at 0 and the second at 4.
        MtxPoint(mCache.viewMtx, pos + 8 * s, a);
        MtxPoint(mCache.viewMtx, pos + 8 * s + 4, b);
        const float* r = uv + 4 * s;
        const unsigned char* c0 = colours + 8 * s;
        const unsigned char* c1 = c0 + 4;
        GXWritePosition3f(a[0], a[1], a[2]);
        GXWriteColor4u8(c0[0], c0[1], c0[2], c0[3]);
        GXWriteTexCoord2f(r[0], r[1]);
        // The two missing corners combine x and z of one point with y of the other. Because this
        // is done after the view transform, the edges stay parallel to the screen's axes. Texture
        // coordinates are combined the same way.
        GXWritePosition3f(a[0], b[1], a[2]);
        GXWriteColor4u8(c0[0], c0[1], c0[2], c0[3]);
        GXWriteTexCoord2f(r[0], r[3]);
        GXWritePosition3f(b[0], b[1], b[2]);
        GXWriteColor4u8(c1[0], c1[1], c1[2], c1[3]);
        GXWriteTexCoord2f(r[2], r[3]);
        GXWritePosition3f(b[0], a[1], b[2]);
        GXWriteColor4u8(c1[0], c1[1], c1[2], c1[3]);
        GXWriteTexCoord2f(r[2], r[1]);
    }
    GXEnd();
    mCache.SetCurrentMtx(kModelSlot);
    mCache.SetModified();
}

// Hands out a buffer of 64 bytes a particle for the caller to fill before calling ParticleListEnd.
// The renderer keeps ownership: a buffer still held from an earlier call is freed here, so its
// pointer is dead after this. Returns null for a count of 0 or a failed allocation.
void* ENgcRenderer::ParticleListBegin(unsigned int n, unsigned int value)
{
    if (mpParticles)
        ResourceHeap()->Free(mpParticles);
    mpParticles = n ? ResourceHeap()->MallocAlignedWrapper(std::size_t{n} * 64, 32, 0, 0) : nullptr;
    // The count follows the allocation, so ParticleListEnd draws nothing if there is no buffer.
    mParticleCount = mpParticles ? n : 0;
    mParticleValue = value;
    return mpParticles;
}

// Draws the first n records as camera-facing quads and then frees the buffer, so the pointer from
// ParticleListBegin must not be used afterwards.
void ENgcRenderer::ParticleListEnd(unsigned int n)
{
    // Never more particles than the buffer holds; without a buffer nothing
    // is drawn.
    n = std::min(n, mParticleCount);
    if (n != 0 && mpParticles)
    {
        LightAndTevSetup();
        mCache.ClearVtxDesc();
        mCache.SetVtxDesc(GX_VA_POS, GX_DIRECT);
        mCache.SetVtxDesc(GX_VA_CLR0, GX_DIRECT);
        mCache.SetVtxDesc(GX_VA_TEX0, GX_DIRECT);
        mCache.SetCurrentMtx(kIdentitySlot);
        // The transpose of model matrix 0's rotation turns the quads to face
        // the camera.
        const Mtx& m = mCache.modelMtx[0];
        // The rows of the rotation are read as the camera's right and up directions in the world.
        const float right[3] = {m[0][0], m[0][1], m[0][2]};
        const float up[3] = {m[1][0], m[1][1], m[1][2]};
        mCache.Apply(false);
        // Four vertices a particle limit a batch to 16383, or 65532 vertices; particles beyond
        // that are not drawn.
        n = std::min(n, static_cast<unsigned int>(kMaxVertices / 4));
        GXBegin(GX_QUADS, static_cast<GXVtxFmt>(7), static_cast<std::uint16_t>(4 * n));
        for (unsigned int i = 0; i < n; ++i)
        {
            const auto* rec = static_cast<const unsigned char*>(mpParticles) + std::size_t{i} * 64;
            float f[16];
            std::int32_t w[16];
            // A record mixes floats and integers, so its 64 bytes are copied into both views;
            // memcpy avoids reading one type through a pointer to the other. Used here are the
            // centre in 0 to 2, half width and height in 4 and 5, the colour integers in 8 to 11
            // and the texture corners in 12 to 15.
            std::memcpy(f, rec, 64);
            std::memcpy(w, rec, 64);
            const float hw = f[4], hh = f[5];
            // Alpha is stored at half scale: 64 becomes 128 and 127 becomes 254.
            const std::uint8_t alpha = static_cast<std::uint8_t>((w[11] * 2) & 0xFE);
            // The signs walk around the quad in order, lower left, lower right, upper right, upper
            // left, because GX_QUADS needs neighbouring corners in sequence.
            const float sx[4] = {-1, 1, 1, -1}, sy[4] = {-1, -1, 1, 1};
            const float s[4] = {f[12], f[12], f[14], f[14]}, t[4] = {f[13], f[15], f[15], f[13]};
            for (int k = 0; k < 4; ++k)
            {
                float p[3], out[3];
                // With a half width of 2, corner 0 moves the centre by -2 along right and corner 1
                // by +2. The offset is added in world space, and the view is applied afterwards.
                for (int c = 0; c < 3; ++c)
                    p[c] = f[c] + sx[k] * hw * right[c] + sy[k] * hh * up[c];
                MtxPoint(mCache.viewMtx, p, out);
                GXWritePosition3f(out[0], out[1], out[2]);
                GXWriteColor4u8(static_cast<std::uint8_t>(w[8]), static_cast<std::uint8_t>(w[9]),
                                static_cast<std::uint8_t>(w[10]), alpha);
                GXWriteTexCoord2f(s[k], t[k]);
            }
        }
        GXEnd();
        mCache.SetCurrentMtx(kModelSlot);
    }
    // Runs also when nothing was drawn, so each Begin is matched by one release. Clearing the
    // pointer keeps the next Begin from freeing it again.
    if (mpParticles)
        ResourceHeap()->Free(mpParticles);
    mpParticles = nullptr;
    mParticleCount = 0;
}

// Vertex morphing ---------------------------------------------------------------------

void ENgcRenderer::VertexMorph(EDLEntry* e)
{
    const int n = static_cast<int>(e->Short());
    auto* src = e->Ptr<short>(8);
    const short* dst[4] = {e->Ptr<const short>(12), e->Ptr<const short>(16), e->Ptr<const short>(20),
                           e->Ptr<const short>(24)};
    SkipRecord(e);
    if (!mMorphing || !src || !dst[3])
        return;
    for (int i = 0; i < n; ++i)
    {
        // A vertex takes four shorts in each array. Only the first three of the output are
        // written, so its fourth value survives.
        const short* base = dst[3] + 4 * i;
        float v[3] = {static_cast<float>(base[0]), static_cast<float>(base[1]), static_cast<float>(base[2])};
        for (int d = 0; d < 3; ++d)
        {
            if (!dst[d])
                continue;
            const short* delta = dst[d] + 4 * i;
            // A vertex that does not move in this shape is skipped before its weight is looked up.
            if (delta[0] == 0 && delta[1] == 0 && delta[2] == 0)
                continue;
            // The delta's fourth value names its weight; one past the table
            // takes no part.
            const auto slot = static_cast<unsigned int>(static_cast<unsigned short>(delta[3]));
            // Going through unsigned short turns a negative slot such as -1 into 65535, so this
            // one test rejects both negative and too large values.
            if (slot >= std::size(mMorphWeights))
                continue;
            // A base of 100 with a delta of 40 at weight 0.5 gives 120. The deltas add up in
            // floats, so rounding and saturation happen only once, when the vertex is stored.
            for (int c = 0; c < 3; ++c)
                v[c] += static_cast<float>(delta[c]) * mMorphWeights[slot];
        }
        for (int c = 0; c < 3; ++c)
            src[4 * i + c] = Saturate16(v[c]);
        DCStoreRange(src, static_cast<std::uint32_t>(n) * 8u);
    }
}

// Ends a run of VertexMorph records with a sync instruction, so the stores issued before it
// complete before anything that follows. It belongs after the last morph and before the draw that
// reads the positions.
void ENgcRenderer::VertexMorphEnd(EDLEntry*)
{
    if (mMorphing)
        PPCSync();
}

void ENgcRenderer::VertexMorphWeightsList(const float* weights)
{
    // Copies the whole table, so weights must point to at least as many floats as mMorphWeights
    // holds.
    if (mMorphing && weights)
        std::memcpy(mMorphWeights, weights, sizeof(mMorphWeights));
}

// The command-list compiler --------------------------------------------------------------

namespace
{

// Describes a list before it is written. For indexed geometry tuples and vertices differ: a quad
// of two triangles has 6 tuples over 4 vertices, and the width of an index depends on the 4.
struct ListShape
{
    GXPrimitive primitive;
    GXVtxFmt format;
    int tuples;       // index tuples written, the draw command's count
    int vertices;     // vertices the arrays hold, which sets the index width
    int attributes;   // indexed attributes a tuple holds
    bool matrixIndex; // a leading direct matrix-index byte
};

// Allocates a block from the list's own heap and fills it with one draw command. writeVertex is
// called once for each tuple with its number and the index width, and must write exactly the bytes
// that the shape promises.
unsigned char* Compile(EDL* list, const ListShape& shape, unsigned int& size,
                       const std::function<void(int, bool)>& writeVertex)
{
    // Cleared first, so each failing return leaves a size of 0 next to the null pointer.
    size = 0;
    if (!list || shape.tuples <= 0 || shape.tuples > kMaxVertices || shape.vertices <= 0)
        return nullptr;
    // The counterpart of ArrayType; the draw must be given the same vertex count so that it
    // arrives at the same width.
    const bool wide = shape.vertices > 254;
    // The added 34 below is the 3-byte command plus 31 to round up. For 100 tuples of four
    // one-byte indices that is 400 + 34 = 434, cut to 416, which holds the 403 bytes needed.
    const int perVertex = shape.attributes * (wide ? 2 : 1) + (shape.matrixIndex ? 1 : 0);
    // The draw command's three bytes, then padding to 32.
    const auto bytes = static_cast<unsigned int>((shape.tuples * perVertex + 34) & ~31);
    QZHeap* heap = list->GetAllocHeap();
    void* block = heap ? heap->MallocAlignedWrapper(bytes, 32, 0, 0) : nullptr;
    if (!block)
        return nullptr;
    list->AllocExternal(block);
    {
        // GD writes go to one current object shared by the program. Without the lock, two threads
        // recording at once would write into each other's block.
        EAutoMutex lock(_ngcCreateGXMutex);
        GDLObj builder;
        GDInitGDLObj(&builder, block, bytes);
        // The builder is a local variable, so the earlier current object has to be put back before
        // it goes out of scope.
        GDLObj* previous = GDGetCurrent();
        GDSetCurrent(&builder);
        GDBegin(shape.primitive, shape.format, static_cast<std::uint16_t>(shape.tuples));
        for (int i = 0; i < shape.tuples; ++i)
            writeVertex(i, wide);
        // Padding fills the rest of the last 32-byte unit, because lists are read in such units.
        // The flush must come after it, since the processor reads main memory and would not see
        // bytes still in the cache.
        GDPadCurr32();
        GDFlushCurrToMem();
        GDSetCurrent(previous);
    }
    // The reported size includes the padding; the draw passes it on to GXCallDisplayList.
    size = bytes;
    return static_cast<unsigned char*>(block);
}

// Writes one index in the width chosen by Compile. The narrow case keeps only the low byte, which
// loses nothing as long as the index is below the vertex count.
void WriteIndex(unsigned int index, bool wide)
{
    if (wide)
        GDWriteU16(static_cast<std::uint16_t>(index));
    else
        GDWriteU8(static_cast<std::uint8_t>(index));
}

// Position is present in any list, hence the leading 1. Normals, colours and two texture sets
// bring it to 5. The draw that calls the list must declare the same set of attributes.
int Attributes(const void* uv, const void* colours, const void* normals, bool twoSets)
{
    return 1 + (normals ? 1 : 0) + (colours ? 1 : 0) + (uv ? (twoSets ? 2 : 1) : 0);
}

} // namespace

// Compiles a list for float arrays used in their stored order. Positions are not read: the list
// holds only vertex numbers, and the draw supplies the arrays, so their contents may change
// without compiling again.
unsigned char* ENgcRenderer::CreateGXDisplayList(EDL* list, GXPrimitive primitive, int n, const float* pos,
                                                 const float* uv, const unsigned char* colours,
                                                 const signed char* normals, unsigned int& size, bool twoSets)
{
    (void)pos;
    const int attributes = Attributes(uv, colours, normals, twoSets);
    return Compile(list, ListShape{primitive, static_cast<GXVtxFmt>(7), n, n, attributes, false}, size,
                   [&](int i, bool wide) {
                       // One index is written for each attribute, and they are equal because the
                       // arrays run in parallel. Vertex 5 with three attributes gives 5, 5, 5.
                       for (int a = 0; a < attributes; ++a)
                           WriteIndex(static_cast<unsigned int>(i), wide);
                   });
}

unsigned char* ENgcRenderer::CreateGXDisplayList(EDL* list, GXPrimitive primitive, int n, const short* pos,
                                                 const short* uv, const unsigned char* colours,
                                                 const signed char* normals, unsigned int& size, bool twoSets,
                                                 bool blend)
{
    const int attributes = Attributes(uv, colours, normals, twoSets);
    // The slot number is taken from the position array, so without positions no matrix index can
    // be written. Such a list must be drawn with the flag that declares the index.
    const bool matrixIndex = blend && pos;
    return Compile(list, ListShape{primitive, static_cast<GXVtxFmt>(6), n, n, attributes, matrixIndex}, size,
                   [&](int i, bool wide) {
                       // The vertex's palette slot, as the processor's matrix
                       // number (three rows a matrix).
                       if (matrixIndex)
                           GDWriteU8(static_cast<std::uint8_t>((pos[4 * i + 3] & 3) * 3));
                       // The matrix byte has to precede these indices, as the processor expects it
                       // first. A slot of 2 was written as 6, and the mask keeps it within the
                       // four palette matrices. Since the slots are stored in the list, changing
                       // them means compiling again.
                       for (int a = 0; a < attributes; ++a)
                           WriteIndex(static_cast<unsigned int>(i), wide);
                   });
}

// Compiles a list that follows an index array over float data. Each index must be below nVertices,
// because that count decides the width: 300 indices over 200 vertices take one byte each. The draw
// must be given the vertex count, not the index count, to declare the same width.
unsigned char* ENgcRenderer::CreateGXDisplayList(EDL* list, GXPrimitive primitive, int nIndices,
                                                 const unsigned short* indices, int nVertices, const float* pos,
                                                 const float* uv, const unsigned char* colours,
                                                 const signed char* normals, unsigned int& size, bool twoSets)
{
    (void)pos;
    // Cleared here too, because a null index array returns before Compile is reached.
    size = 0;
    if (!indices)
        return nullptr;
    const int attributes = Attributes(uv, colours, normals, twoSets);
    return Compile(list, ListShape{primitive, static_cast<GXVtxFmt>(7), nIndices, nVertices, attributes, false}, size,
                   [&](int i, bool wide) {
                       for (int a = 0; a < attributes; ++a)
                           WriteIndex(indices[i], wide);
                   });
}

// The same for short arrays, with format 6 to match the draws that use them. It writes no matrix
// index, so its lists must be drawn without the palette flag.
unsigned char* ENgcRenderer::CreateGXDisplayList(EDL* list, GXPrimitive primitive, int nIndices,
                                                 const unsigned short* indices, int nVertices, const short* pos,
                                                 const short* uv, const unsigned char* colours,
                                                 const signed char* normals, unsigned int& size, bool twoSets)
{
    (void)pos;
    size = 0;
    if (!indices)
        return nullptr;
    const int attributes = Attributes(uv, colours, normals, twoSets);
    return Compile(list, ListShape{primitive, static_cast<GXVtxFmt>(6), nIndices, nVertices, attributes, false}, size,
                   [&](int i, bool wide) {
                       for (int a = 0; a < attributes; ++a)
                           WriteIndex(indices[i], wide);
                   });
}
