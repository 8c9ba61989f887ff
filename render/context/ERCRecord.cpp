// The recording calls: one per opcode or group of opcodes, each writing the
// record the executor reads.
#include "engine/core/EScene.h"
#include "engine/formats/graphics/EShaderFormat.h"
#include "render/context/EGEVert.h"
#include "render/context/ERC.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
int Bytes(int n, int each)
{
    return n * each;
}

// Copies the bit pattern, not the value, so a float can travel in an integer word: 1.0f gives
// 0x3F800000. The memcpy avoids reading a float through an integer pointer, which the language
// leaves undefined.
std::uint32_t FloatBits(float f)
{
    std::uint32_t bits;
    std::memcpy(&bits, &f, sizeof(bits));
    return bits;
}
} // namespace

// The shared path for state that fits in one entry. The word is 64 bits wide, so callers can pass
// flags, float bits or a pointer, while b1 keeps only the low byte of its argument. Record may
// return null, in which case nothing is written, but EndCommand still has to run to match
// BeginCommand.
void ERC::RecordWord(EDLOp op, std::uint64_t word, int b1)
{
    BeginCommand(kStateCommand, 0);
    if (EDLEntry* e = Record(op, 1))
    {
        e->b1 = static_cast<std::uint8_t>(b1);
        e->word = word;
    }
    EndCommand();
}

// Geometry -----------------------------------------------------------------

void ERC::RecordVerts(EDLOp op, const EGEVert* verts, int n)
{
    // An empty list leaves before BeginCommand, so no command is opened without being closed and
    // the vertex count stays as it was.
    if (n <= 0)
        return;
    BeginCommand(kGeometryCommand, 0);
    if (mpDL)
        mpDL->AddVertexCount(n);
    // The copy is made before the entry is taken, as the caller's array may
    // be temporary.
    const void* copy = AllocAndCopy(verts, Bytes(n, static_cast<int>(sizeof(EGEVert))));
    if (EDLEntry* e = Record(op, 1))
    {
        e->SetShort(static_cast<unsigned int>(n));
        e->SetWordPtr(copy);
    }
    EndCommand();
}

void ERC::TriStrip(const EGEVert* verts, int n)
{
    RecordVerts(DL_TriStrip, verts, n);
}

void ERC::LineList(const EGEVert* verts, int n)
{
    RecordVerts(DL_LineList, verts, n);
}

void ERC::LineStrip(const EGEVert* verts, int n)
{
    RecordVerts(DL_LineStrip, verts, n);
}

void ERC::SpriteList(const EGEVert* verts, int n)
{
    RecordVerts(DL_SpriteList, verts, n);
}

// Shared by the float TriStrip and TriStripRef, which differ only in the copy flag. With copy set,
// the arrays are duplicated and the caller may reuse its own at once. Without it the record holds
// the caller's pointers, so those arrays must stay alive and unchanged for as long as the list can
// be executed.
void ERC::RecordPacked(EDLOp op, int n, const float* pos, const float* uv, const unsigned char* colours,
                       const signed char* normals, const unsigned char* blend, bool twoSets, bool copy)
{
    if (n <= 0)
        return;
    BeginCommand(kGeometryCommand, op == DL_QuadList ? 8 : 0);
    if (mpDL)
        mpDL->AddVertexCount(n);
    const void* p = pos;
    const void* t = uv;
    const void* c = colours;
    const void* nr = normals;
    const void* b = blend;
    if (copy)
    {
        // Sizes are per vertex: four floats of position, two or four floats of texture
        // coordinates, and four bytes each of colour, normal and blend. Ten vertices with two
        // coordinate sets copy 160 + 160 + 40 + 40 + 40 = 440 bytes. A caller with three-float
        // positions would be read past its end.
        p = AllocAndCopy(pos, Bytes(n, 16));
        t = AllocAndCopy(uv, Bytes(n, twoSets ? 16 : 8));
        c = AllocAndCopy(colours, Bytes(n, 4));
        nr = AllocAndCopy(normals, Bytes(n, 4));
        b = AllocAndCopy(blend, Bytes(n, 4));
    }
    if (EDLEntry* e = Record(op, 4))
    {
        // Offsets are in bytes from the start of the record and the pointer slots are four bytes
        // apart. The layout is a contract with the executor, so a slot can't be moved here alone.
        e->SetWord(static_cast<std::uint32_t>(n));
        e->b1 = twoSets ? 1 : 0;
        e->SetPtr(8, p);
        e->SetPtr(12, t);
        e->SetPtr(16, c);
        e->SetPtr(20, nr);
        // No console command list here: the blend data takes its place.
        e->SetPtr(24, op == DL_QuadList ? nullptr : b);
        e->SetPtr(28, nullptr);
    }
    EndCommand();
}

void ERC::TriStrip(int n, const float* pos, const float* uv, const unsigned char* colours, const signed char* normals,
                   const unsigned char* blend, short** commandList, bool twoSets)
{
    (void)commandList;
    RecordPacked(DL_TriStripPacked, n, pos, uv, colours, normals, blend, twoSets, true);
}

void ERC::TriStripRef(int n, const float* pos, const float* uv, const unsigned char* colours,
                      const signed char* normals, const unsigned char* blend, short** commandList, bool twoSets)
{
    (void)commandList;
    RecordPacked(DL_TriStripPacked, n, pos, uv, colours, normals, blend, twoSets, false);
}

void ERC::QuadList(int n, const float* pos, const float* uv, const unsigned char* colours, const signed char* normals,
                   const short* const* commandList, bool twoSets)
{
    // The console context records quads; the base context draws none.
    (void)n;
    (void)pos;
    (void)uv;
    (void)colours;
    (void)normals;
    (void)commandList;
    (void)twoSets;
}

// The 16-bit counterpart of RecordPacked, with the same rule for copy: when it is false, the
// caller's arrays must outlive the list.
void ERC::RecordShortStrip(int n, const short* pos, const short* uv, const unsigned char* colours,
                           const signed char* normals, const unsigned char* blend, bool twoSets, bool copy)
{
    if (n <= 0)
        return;
    BeginCommand(kGeometryCommand, 0);
    if (mpDL)
        mpDL->AddVertexCount(n);
    const void* p = pos;
    const void* t = uv;
    const void* c = colours;
    const void* nr = normals;
    const void* b = blend;
    if (copy)
    {
        // Positions take 8 bytes a vertex and texture coordinates 4, or 8 with two sets, half of
        // what the float strips use. Ten vertices with one set copy 80 + 40 + 40 + 40 + 40 = 240
        // bytes.
        p = AllocAndCopy(pos, Bytes(n, 8));
        t = AllocAndCopy(uv, Bytes(n, twoSets ? 8 : 4));
        c = AllocAndCopy(colours, Bytes(n, 4));
        nr = AllocAndCopy(normals, Bytes(n, 4));
        b = AllocAndCopy(blend, Bytes(n, 4));
    }
    // The five-entry layout the executor reads, with positions of four
    // shorts a vertex and no console command list.
    if (EDLEntry* e = Record(DL_TriStripPackedInt, 5))
    {
        e->SetShort(static_cast<unsigned int>(n));
        e->SetWord(0);
        // Bit 0 marks two coordinate sets and bit 1 the presence of blend data, so a strip with
        // both stores 3. The test uses b as it stands after the copy, which keeps the bit in step
        // with the pointer stored at byte 28.
        e->b1 = static_cast<std::uint8_t>((twoSets ? 1 : 0) | (b ? 2 : 0));
        e->SetU32(8, 4);
        e->SetPtr(12, p);
        e->SetPtr(16, t);
        e->SetPtr(20, c);
        e->SetPtr(24, nr);
        e->SetPtr(28, b);
        e->SetU32(32, 0);
        e->SetPtr(36, nullptr);
    }
    EndCommand();
}

void ERC::TriStrip(int n, const short* pos, const short* uv, const unsigned char* colours, const signed char* normals,
                   const unsigned char* blend, short** commandList, bool twoSets)
{
    (void)commandList;
    RecordShortStrip(n, pos, uv, colours, normals, blend, twoSets, true);
}

void ERC::TriStripRef(int n, const short* pos, const short* uv, const unsigned char* colours,
                      const signed char* normals, const unsigned char* blend, short** commandList, bool twoSets)
{
    (void)commandList;
    RecordShortStrip(n, pos, uv, colours, normals, blend, twoSets, false);
}

// The index array is recorded by pointer, without a copy, so it has to last until the list has
// been executed. Nothing is added to the vertex count here; Vertex adds its own n.
void ERC::TriIndexed(int n, const unsigned char* indices)
{
    BeginCommand(kStateCommand, 0);
    if (EDLEntry* e = Record(DL_TriIndexed, 1))
    {
        e->SetShort(static_cast<unsigned int>(n));
        e->SetWordPtr(indices);
    }
    EndCommand();
}

// Like TriStripRef, this stores the caller's five pointers as they are, so the arrays must remain
// valid while the list is in use. The value k travels in the last slot, at byte 28.
void ERC::Vertex(int n, int k, const float* pos, const float* uv, const unsigned char* colours,
                 const signed char* normals, const unsigned char* blend)
{
    if (n <= 0)
        return;
    BeginCommand(kGeometryCommand, 0);
    if (mpDL)
        mpDL->AddVertexCount(n);
    if (EDLEntry* e = Record(DL_Vertex, 4))
    {
        e->SetWord(static_cast<std::uint32_t>(n));
        e->SetPtr(8, pos);
        e->SetPtr(12, uv);
        e->SetPtr(16, colours);
        e->SetPtr(20, normals);
        e->SetPtr(24, blend);
        e->SetU32(28, static_cast<std::uint32_t>(k));
    }
    EndCommand();
}

// Points and packed sprites share one layout and always copy their arrays. There is a single
// coordinate set, so a vertex costs 16 + 8 + 4 + 4 + 4 = 36 bytes. The opcode also picks the
// second argument of BeginCommand, which must therefore stay paired with it.
void ERC::RecordPointsOrSprites(EDLOp op, int n, const float* pos, const float* uv, const unsigned char* colours,
                                const signed char* normals, const unsigned char* blend)
{
    if (n <= 0)
        return;
    BeginCommand(kGeometryCommand, op == DL_PointListPacked ? 7 : 6);
    if (mpDL)
        mpDL->AddVertexCount(n);
    const void* p = AllocAndCopy(pos, Bytes(n, 16));
    const void* t = AllocAndCopy(uv, Bytes(n, 8));
    const void* c = AllocAndCopy(colours, Bytes(n, 4));
    const void* nr = AllocAndCopy(normals, Bytes(n, 4));
    const void* b = AllocAndCopy(blend, Bytes(n, 4));
    if (EDLEntry* e = Record(op, 4))
    {
        e->SetWord(static_cast<std::uint32_t>(n));
        e->SetPtr(8, p);
        e->SetPtr(12, t);
        e->SetPtr(16, c);
        e->SetPtr(20, nr);
        e->SetPtr(24, b);
    }
    EndCommand();
}

void ERC::PointList(int n, const float* pos, const float* uv, const unsigned char* colours, const signed char* normals,
                    const unsigned char* blend)
{
    RecordPointsOrSprites(DL_PointListPacked, n, pos, uv, colours, normals, blend);
}

void ERC::SpriteList(int n, const float* pos, const float* uv, const unsigned char* colours, const signed char* normals,
                     const unsigned char* blend)
{
    RecordPointsOrSprites(DL_SpriteListPacked, n, pos, uv, colours, normals, blend);
}

void ERC::ParticleList(int n, const EGEPackedParticle* particles)
{
    if (n <= 0)
        return;
    BeginCommand(kStateCommand, 12);
    // Each particle counts as two vertices, so 10 particles add 20 to the list's total while the
    // copy below takes 10 * 64 = 640 bytes.
    if (mpDL)
        mpDL->AddVertexCount(2 * n);
    const void* copy = AllocAndCopy(particles, Bytes(n, static_cast<int>(sizeof(EGEPackedParticle))));
    if (EDLEntry* e = Record(DL_ParticleList, 1))
    {
        e->SetShort(static_cast<unsigned int>(n));
        e->SetWordPtr(copy);
    }
    EndCommand();
}

void ERC::ParticleListRot(int n, const EGEPackedParticle* particles)
{
    if (n <= 0)
        return;
    BeginCommand(kStateCommand, 12);
    if (mpDL)
        mpDL->AddVertexCount(2 * n);
    const void* copy = AllocAndCopy(particles, Bytes(n, static_cast<int>(sizeof(EGEPackedParticle))));
    // The record matches ParticleList's in everything but the opcode, so a change to the layout
    // has to be made in both.
    if (EDLEntry* e = Record(DL_ParticleListRot, 1))
    {
        e->SetShort(static_cast<unsigned int>(n));
        e->SetWordPtr(copy);
    }
    EndCommand();
}

void ERC::LineStreakList(int n, const EVec4& a, const EVec4& b, EGELineStreak* streaks)
{
    (void)streaks;
    if (n <= 0)
        return;
    BeginCommand(kStateCommand, 13);
    if (mpDL)
        mpDL->AddVertexCount(2 * n);
    if (EDLEntry* e = Record(DL_LineStreakList, 5))
    {
        e->SetWord(static_cast<std::uint32_t>(n));
        // The two vectors lie one after the other, not interleaved: a fills bytes 8 to 23 and b
        // bytes 24 to 39.
        for (int i = 0; i < 4; ++i)
        {
            e->SetFloat(8 + 4 * i, a[i]);
            e->SetFloat(24 + 4 * i, b[i]);
        }
    }
    EndCommand();
}

// Lists ----------------------------------------------------------------------

void ERC::DisplayList(EDL* list)
{
    // A list that needs more matrices than are queued is dropped whole, before any command is
    // opened: one needing 3 is skipped with 2 queued and recorded with 3. A null list is dropped
    // the same way.
    if (!list || list->GetMatricesNeeded() > mQueuedMatrixCount)
        return;
    BeginCommand(kStateCommand, 0);
    // The nested list's vertices count towards the list being recorded, so totals stay right when
    // lists are nested. Its contents aren't copied; only the pointer is stored.
    if (mpDL)
        mpDL->AddVertexCount(list->GetVertexCount());
    if (EDLEntry* e = Record(DL_DisplayList, 1))
        e->SetWordPtr(list);
    if (list->HasReferences() && mpDL)
        mpDL->AddDisplayListReference(list);
    EndCommand();
}

// State ----------------------------------------------------------------------

void ERC::Viewport(EViewport* viewport)
{
    BeginCommand(kStateCommand, 0);
    // The viewport is copied and the record points at the copy, so the caller may change or
    // discard its own afterwards. The scissor rectangle, the matrices, the lights and the material
    // are handled the same way.
    const void* copy = AllocAndCopy(viewport, static_cast<int>(sizeof(EViewport)));
    if (EDLEntry* e = Record(DL_Viewport, 1))
        e->SetWordPtr(copy);
    EndCommand();
}

void ERC::ClipRect(const TRect<float>& rect)
{
    BeginCommand(kStateCommand, 0);
    if (EDLEntry* e = Record(DL_ClipRect, 3))
    {
        for (int i = 0; i < 4; ++i)
            e->SetFloat(8 + 4 * i, rect[i]);
    }
    EndCommand();
}

void ERC::Scissor(TRect<float>* rect)
{
    BeginCommand(kStateCommand, 0);
    const void* copy = AllocAndCopy(rect, static_cast<int>(sizeof(TRect<float>)));
    if (EDLEntry* e = Record(DL_Scissor, 1))
        e->SetWordPtr(copy);
    EndCommand();
}

void ERC::ViewMatrix(const EMat4* m, int unused, float unusedF)
{
    (void)unused;
    (void)unusedF;
    BeginCommand(kStateCommand, 0);
    const void* copy = AllocAndCopy(m, static_cast<int>(sizeof(EMat4)));
    if (EDLEntry* e = Record(DL_ViewMatrix, 1))
        e->SetWordPtr(copy);
    EndCommand();
}

void ERC::ProjectionMatrix(const EMat4* m)
{
    BeginCommand(kStateCommand, 0);
    const void* copy = AllocAndCopy(m, static_cast<int>(sizeof(EMat4)));
    if (EDLEntry* e = Record(DL_ProjectionMatrix, 1))
        e->SetWordPtr(copy);
    EndCommand();
}

void ERC::WindowMatrix(const EMat4* m)
{
    BeginCommand(kStateCommand, 0);
    const void* copy = AllocAndCopy(m, static_cast<int>(sizeof(EMat4)));
    if (EDLEntry* e = Record(DL_WindowMatrix, 1))
        e->SetWordPtr(copy);
    EndCommand();
}

void ERC::TextureMatrix(const EMat4* m, ETCTransformSource src, bool a, bool b, int stage)
{
    // No matrix means the stage's texture matrix is switched off. This is done before BeginCommand
    // because DisableGeometryModes opens and closes a command of its own, which would otherwise be
    // nested in this one.
    if (!m)
    {
        DisableGeometryModes(stage == 0 ? 0x80u : 0x100u);
        return;
    }
    BeginCommand(kStateCommand, 0);
    const void* copy = AllocAndCopy(m, static_cast<int>(sizeof(EMat4)));
    if (EDLEntry* e = Record(DL_TextureMatrix, 1))
    {
        e->SetWordPtr(copy);
        e->b1 = static_cast<std::uint8_t>(src);
        // Packs the stage and both flags in one byte: 1 for stage 0 or 2 for any other, plus 4 for
        // a and 8 for b. EnvironmentMap passes true and false, so stage 0 gives 5 and stage 1
        // gives 6.
        e->b2 = static_cast<std::uint8_t>((stage == 0 ? 1 : 2) | (a ? 4 : 0) | (b ? 8 : 0));
    }
    EndCommand();
}

void ERC::Texture(ETexture* texture, int stage)
{
    BeginCommand(kStateCommand, 0);
    if (EDLEntry* e = Record(DL_Texture, 1))
    {
        e->b1 = static_cast<std::uint8_t>(stage);
        e->SetWordPtr(texture);
    }
    // The record holds only a pointer, so the list is told which texture it uses. A null texture
    // is still recorded, as DrawBox and ZClear rely on to unset one, but there is nothing to
    // reference.
    if (texture && mpDL)
        mpDL->AddTextureReference(texture);
    EndCommand();
}

void ERC::EnableGeometryModes(unsigned int bits)
{
    RecordWord(DL_EnableGeometryModes, bits);
}

// The word holds the bits to keep, not the bits to clear: 0x80 is stored as 0xFFFFFF7F.
// EnableGeometryModes stores its bits as given, so the two opcodes can't share a reading.
// DisableRasterModes follows the same convention.
void ERC::DisableGeometryModes(unsigned int bits)
{
    RecordWord(DL_DisableGeometryModes, ~bits);
}

void ERC::SetGeometryModes(unsigned int bits)
{
    RecordWord(DL_SetGeometryModes, bits);
}

void ERC::EnableRasterModes(unsigned int bits, int param)
{
    RecordWord(DL_EnableRasterModes, bits, param);
}

void ERC::DisableRasterModes(unsigned int bits, int param)
{
    RecordWord(DL_DisableRasterModes, ~bits, param);
}

void ERC::SetRasterModes(unsigned int bits, int param)
{
    RecordWord(DL_SetRasterModes, bits, param);
}

void ERC::SaveState()
{
    RecordWord(DL_SaveState, 0);
}

void ERC::RestoreState()
{
    RecordWord(DL_RestoreState, 0);
}

void ERC::Lights(ELights* lights)
{
    BeginCommand(kStateCommand, 0);
    const void* copy = AllocAndCopy(lights, static_cast<int>(sizeof(ELights)));
    if (EDLEntry* e = Record(DL_Lights, 1))
    {
        // The counts are taken from the caller's lights while recording, so the record carries
        // them beside the pointer to the copy. Null lights give two zero counts.
        e->b1 = static_cast<std::uint8_t>(lights ? lights->numDirLights : 0);
        e->b2 = static_cast<std::uint8_t>(lights ? lights->numPointLights : 0);
        e->SetWordPtr(copy);
    }
    EndCommand();
}

void ERC::Material(EMaterial* material)
{
    BeginCommand(kStateCommand, 0);
    const void* copy = AllocAndCopy(material, static_cast<int>(sizeof(EMaterial)));
    if (EDLEntry* e = Record(DL_Material, 1))
        e->SetWordPtr(copy);
    EndCommand();
}

// Writes two records inside one command, the arguments first and the function second. A reader
// going through the list in order has a, b and c in hand when it meets the function, so the order
// must hold.
void ERC::Callback(void (*fn)(unsigned int, unsigned short, unsigned char), unsigned int a, unsigned short b,
                   unsigned char c)
{
    BeginCommand(kStateCommand, 0);
    if (EDLEntry* e = Record(DL_CallbackParam, 1))
    {
        e->SetWord(a);
        e->SetShort(b);
        e->b1 = c;
    }
    if (EDLEntry* e = Record(DL_Callback, 1))
        e->word = reinterpret_cast<std::uintptr_t>(fn);
    EndCommand();
}

void ERC::Rect(const EVec2& p0, const EVec2& p1, const EVec2& p2, const EVec2& p3, const EVec4& colour, float z)
{
    BeginCommand(kStateCommand, 0);
    if (EDLEntry* e = Record(DL_Rect, 8))
    {
        const EVec2* points[4] = {&p0, &p1, &p2, &p3};
        for (int i = 0; i < 4; ++i)
        {
            // Each point takes eight bytes, x then y, from byte 8: p2 has x at 24 and y at 28. The
            // colour follows at bytes 40 to 55 and z at 56.
            e->SetFloat(8 + 8 * i, points[i]->x);
            e->SetFloat(12 + 8 * i, points[i]->y);
        }
        for (int i = 0; i < 4; ++i)
            e->SetFloat(40 + 4 * i, colour[i]);
        e->SetFloat(56, z);
    }
    EndCommand();
}

// The qualified call bypasses virtual dispatch, so a derived context that overrides the other Rect
// doesn't see this one unless it overrides this form too. A null colour is replaced by a default
// EVec4.
void ERC::Rect(const EVec2& p0, const EVec2& p1, const EVec4* colour, const EVec2& p3, const EVec2& p4, float z)
{
    // The record is the four-point one; it keeps the first colour only.
    ERC::Rect(p0, p1, p3, p4, colour ? *colour : EVec4(), z);
}

// One colour and one z serve the whole list; only the rectangles vary. With 8 floats each, 5 plain
// rectangles copy 160 bytes, and with 16 floats each, 5 turned ones copy 320. The count isn't
// tested here: ERCFontRenderer rejects counts below one before it calls.
void ERC::RecordRectList(EDLOp op, int n, const float* rects, int floatsEach, const EVec4& colour, float z)
{
    BeginCommand(kStateCommand, 0);
    const void* copy = AllocAndCopy(rects, n * floatsEach * static_cast<int>(sizeof(float)));
    if (EDLEntry* e = Record(op, 4))
    {
        e->SetShort(static_cast<unsigned int>(n));
        e->SetWordPtr(copy);
        for (int i = 0; i < 4; ++i)
            e->SetFloat(8 + 4 * i, colour[i]);
        e->SetFloat(24, z);
    }
    EndCommand();
}

void ERC::RectList(int n, float* rects, const EVec4& colour, float z)
{
    RecordRectList(DL_RectList, n, rects, 8, colour, z);
}

void ERC::RectListRot(int n, float* rects, const EVec4& colour, float z)
{
    RecordRectList(DL_RectListRot, n, rects, 16, colour, z);
}

void ERC::DirectRect(const EVec2& p0, const EVec2& p1, const EVec4& colour, float z)
{
    BeginCommand(kStateCommand, 0);
    // Two opposite points are enough here, where Rect stores four, so the colour starts at byte 24
    // and z sits at byte 40.
    if (EDLEntry* e = Record(DL_DirectRect, 6))
    {
        e->SetFloat(8, p0.x);
        e->SetFloat(12, p0.y);
        e->SetFloat(16, p1.x);
        e->SetFloat(20, p1.y);
        for (int i = 0; i < 4; ++i)
            e->SetFloat(24 + 4 * i, colour[i]);
        e->SetFloat(40, z);
    }
    EndCommand();
}

void ERC::SetMipMap(float bias, int param)
{
    // The bias goes in as raw float bits, because passing it straight to the integer word would
    // turn 0.5 into 0.
    RecordWord(DL_SetMipMap, FloatBits(bias), param);
}

void ERC::RecalcMatrices(int a, int b)
{
    BeginCommand(kStateCommand, 0);
    if (EDLEntry* e = Record(DL_RecalcMatrices, 1))
    {
        e->b1 = static_cast<std::uint8_t>(a);
        e->b2 = static_cast<std::uint8_t>(b);
    }
    EndCommand();
}

void ERC::ZTest(bool enable, int compare, int noWrite, int fourth)
{
    BeginCommand(kStateCommand, 0);
    if (EDLEntry* e = Record(DL_ZTest, 1))
    {
        // The three settings are stored as single bytes, so compare and noWrite must fit in 0 to
        // 255; fourth has the word to itself.
        e->b1 = enable ? 1 : 0;
        e->b2 = static_cast<std::uint8_t>(compare);
        e->b3 = static_cast<std::uint8_t>(noWrite);
        e->SetWord(static_cast<std::uint32_t>(fourth));
    }
    EndCommand();
}

void ERC::AlphaTest(bool enable, int compare, float ref, int fourth)
{
    BeginCommand(kStateCommand, 0);
    if (EDLEntry* e = Record(DL_AlphaTest, 1))
    {
        e->b1 = enable ? 1 : 0;
        e->b2 = static_cast<std::uint8_t>(compare);
        // Truncated as the recorder always did; the console context clamps
        // first.
        float scaled = ref * 255.0f;
        // A reference of 0.5 scales to 127.5 and is stored as 127. The clamp doesn't limit the
        // result to a byte; it keeps the conversion to int defined for huge values, and the low
        // byte is then taken, so 2.0 gives 510 and stores 254. Infinities and NaN store 0.
        e->b3 =
            std::isfinite(scaled) ? static_cast<std::uint8_t>(static_cast<int>(std::clamp(scaled, -1e9f, 1e9f))) : 0;
        e->SetWord(static_cast<std::uint32_t>(fourth));
    }
    EndCommand();
}

void ERC::Stencil(int a, int b, int c)
{
    BeginCommand(kStateCommand, 0);
    if (EDLEntry* e = Record(DL_Stencil, 1))
    {
        e->b1 = static_cast<std::uint8_t>(a);
        e->b2 = static_cast<std::uint8_t>(b);
        // Only the low byte survives, so the value StencilClear passes is kept modulo 256: 256 is
        // recorded as 0.
        e->b3 = static_cast<std::uint8_t>(c);
    }
    EndCommand();
}

void ERC::RenderSurface(ERenderSurface* surface, int param)
{
    BeginCommand(kStateCommand, 0);
    if (EDLEntry* e = Record(DL_RenderSurface, 1))
    {
        e->b1 = static_cast<std::uint8_t>(param);
        // The surface is stored by pointer, with no copy and no reference added to the list, so it
        // must still exist when the record is executed.
        e->SetWordPtr(surface);
    }
    EndCommand();
}

void ERC::Debug(unsigned int first, unsigned int second)
{
    // The second value travels through b1 and so loses everything above its low byte: 0x1FF is
    // recorded as 0xFF.
    RecordWord(DL_Debug, first, static_cast<int>(second));
}

void ERC::SaveImageData(ERenderSurface* surface)
{
    RecordWord(DL_SaveImageData, reinterpret_cast<std::uintptr_t>(surface));
}

void ERC::SetCombineMode(int mode, int pass)
{
    BeginCommand(kStateCommand, 0);
    if (EDLEntry* e = Record(DL_SetCombineMode, 1))
    {
        e->SetWord(static_cast<std::uint32_t>(mode));
        e->SetShort(static_cast<unsigned int>(pass));
    }
    EndCommand();
}

void ERC::SetBlendMode(int a, int b, int c, int d, float alpha, int e)
{
    BeginCommand(kStateCommand, 0);
    if (EDLEntry* entry = Record(DL_SetBlendMode, 1))
    {
        float scaled = alpha * 255.0f;
        auto alphaByte = std::isfinite(scaled)
                             ? static_cast<std::uint32_t>(static_cast<int>(std::clamp(scaled, -1e9f, 1e9f))) & 0xFFu
                             : 0u;
        // The four selectors take two bits each from bit 0 up, and the alpha byte starts at bit 8.
        // ZClear's 0, 1, 2, 1 gives 4 + 32 + 64 = 0x64; with an alpha of 1.0 it would be 0xFF64.
        // The masks stop an oversized selector from spilling into its neighbour.
        std::uint32_t word = static_cast<std::uint32_t>(a & 3) | static_cast<std::uint32_t>(b & 3) << 2 |
                             static_cast<std::uint32_t>(c & 3) << 4 | static_cast<std::uint32_t>(d & 3) << 6 |
                             alphaByte << 8;
        entry->SetWord(word);
        entry->SetShort(static_cast<unsigned int>(e));
    }
    EndCommand();
}

void ERC::Noop()
{
    RecordWord(DL_Noop, 0);
}

void ERC::MovieFrame(EMovie* movie)
{
    RecordWord(DL_MovieFrame, reinterpret_cast<std::uintptr_t>(movie));
}

void ERC::SetAlpha(float alpha)
{
    // Alpha stays a full float here, unlike the reference in AlphaTest, so values outside 0 to 1
    // are recorded unchanged.
    RecordWord(DL_SetAlpha, FloatBits(alpha));
}

void ERC::CopyScreenToTexture(ETexture* texture, const EVec4& rect, const EVec2& pos)
{
    auto truncate = [](float f) {
        // Drops the fraction towards zero. The clamp keeps the value within int, as a conversion
        // out of range is undefined, and infinities and NaN become 0. Negative values are stored
        // in two's complement: -1.5 gives 0xFFFFFFFF.
        return std::isfinite(f) ? static_cast<std::uint32_t>(static_cast<int>(std::clamp(f, -2e9f, 2e9f))) : 0u;
    };
    BeginCommand(kStateCommand, 0);
    if (EDLEntry* e = Record(DL_CopyScreenToTexture, 4))
    {
        e->SetWordPtr(texture);
        // The components aren't stored in their own order but as 2, 1, 3, 0. A rect of (10, 20,
        // 30, 40) is written as 30, 20, 40, 10, and the reader has to take them back in that
        // order.
        e->SetU32(8, truncate(rect[2]));
        e->SetU32(12, truncate(rect[1]));
        e->SetU32(16, truncate(rect[3]));
        e->SetU32(20, truncate(rect[0]));
        e->SetU32(24, truncate(pos.x));
        e->SetU32(28, truncate(pos.y));
    }
    EndCommand();
}
