/*
 * Turns render calls into work for the renderer along three paths. Most state calls build a
 * display list record on the stack and run it through RunNow, others call the renderer directly,
 * and geometry is either drawn at once or recorded, depending on mMode. Recorded geometry is
 * flushed from the data cache, may be compiled into a GX display list, and is written between
 * BeginCommand and EndCommand, which sends it in immediate mode. The matrix count kept by
 * ModelMatrixList decides later whether a display list may run.
 */
#include "render/console/context/ENgcRC.h"

#include "engine/formats/graphics/ETexture.h"
#include "platform/gx/GX.h"
#include "platform/os/OSCache.h"
#include "render/console/exec/ENgcRenderer.h"
#include "render/context/EGEVert.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// Non-zero lets the geometry recorders compile GX display lists, provided mpDL is set to hold
// them; zero leaves the records with the vertex arrays alone.
std::uint8_t _ngcUseGXDisplayList = 1;

namespace
{

// Adding 31 and clearing the low five bits gives the next multiple of 32: 33 becomes 64, while 32
// and 0 stay as they are.
int RoundUp32(int bytes)
{
    return (bytes + 31) & ~31;
}

// The graphics processor reads main memory, not the CPU's data cache, so vertex data has to be
// written back before it draws from it. An absent or empty array is skipped, which lets callers
// pass their optional arrays untested.
void Flush(const void* p, int bytes)
{
    if (p && bytes > 0)
        DCFlushRange(p, static_cast<std::uint32_t>(bytes));
}

} // namespace

ENgcRC::ENgcRC(ENgcRenderer& renderer) : mRenderer(renderer)
{
    // The context starts with no display list; the code below tests mpDL before it counts vertices
    // or compiles into it.
    mpDL = nullptr;
}

ENgcRC::~ENgcRC() = default;

// State at once -------------------------------------------------------------------

void ENgcRC::RunNow(EDLEntry* record)
{
    mRenderer.RunRecord(record);
}

// Builds a one-entry record for operations whose operands fit in one word and three bytes.
// Pointers travel in the word. b1 to b3 keep only their low eight bits, so a value of 256 would
// arrive as 0.
void ENgcRC::RunWord(EDLOp op, std::uint64_t word, int b1, int b2, int b3)
{
    EDLEntry e{};
    e.op = op;
    e.b1 = static_cast<std::uint8_t>(b1);
    e.b2 = static_cast<std::uint8_t>(b2);
    e.b3 = static_cast<std::uint8_t>(b3);
    e.word = word;
    RunNow(&e);
}

void ENgcRC::Viewport(EViewport* viewport)
{
    RunWord(DL_Viewport, reinterpret_cast<std::uintptr_t>(viewport));
}

void ENgcRC::Scissor(TRect<float>* rect)
{
    RunWord(DL_Scissor, reinterpret_cast<std::uintptr_t>(rect));
}

void ENgcRC::ViewMatrix(const EMat4* m, int unused, float unusedF)
{
    (void)unused;
    (void)unusedF;
    RunWord(DL_ViewMatrix, reinterpret_cast<std::uintptr_t>(m));
}

void ENgcRC::ProjectionMatrix(const EMat4* m)
{
    RunWord(DL_ProjectionMatrix, reinterpret_cast<std::uintptr_t>(m));
}

void ENgcRC::WindowMatrix(const EMat4* m)
{
    RunWord(DL_WindowMatrix, reinterpret_cast<std::uintptr_t>(m));
}

void ENgcRC::TextureMatrix(const EMat4* m, ETCTransformSource src, bool a, bool b, int stage)
{
    // A null matrix means no texture transform: the geometry mode bit of the stage is switched off
    // instead, 0x80 for stage 0 and 0x100 for any other.
    if (!m)
    {
        DisableGeometryModes(stage == 0 ? 0x80u : 0x100u);
        return;
    }
    // The last byte packs the stage as bit 1 or 2, then adds 4 for a and 8 for b. Stage 1 with
    // only a set gives 2 | 4 = 6.
    RunWord(DL_TextureMatrix, reinterpret_cast<std::uintptr_t>(m), static_cast<int>(src),
            (stage == 0 ? 1 : 2) | (a ? 4 : 0) | (b ? 8 : 0));
}

void ENgcRC::EnableGeometryModes(unsigned int bits)
{
    RunWord(DL_EnableGeometryModes, bits);
}

void ENgcRC::DisableGeometryModes(unsigned int bits)
{
    // The record carries the mask of bits to keep, not the bits to clear: 0x80 is sent as
    // 0xFFFFFF7F. DisableRasterModes does the same.
    RunWord(DL_DisableGeometryModes, ~bits);
}

void ENgcRC::SetGeometryModes(unsigned int bits)
{
    RunWord(DL_SetGeometryModes, bits);
}

void ENgcRC::EnableRasterModes(unsigned int bits, int param)
{
    RunWord(DL_EnableRasterModes, bits, param);
}

void ENgcRC::DisableRasterModes(unsigned int bits, int param)
{
    RunWord(DL_DisableRasterModes, ~bits, param);
}

void ENgcRC::SetRasterModes(unsigned int bits, int param)
{
    RunWord(DL_SetRasterModes, bits, param);
}

void ENgcRC::SaveState()
{
    RunWord(DL_SaveState, 0);
}

void ENgcRC::RestoreState()
{
    RunWord(DL_RestoreState, 0);
}

void ENgcRC::Lights(ELights* lights)
{
    // The two light counts ride in b1 and b2 beside the pointer; null lights send zero for both.
    RunWord(DL_Lights, reinterpret_cast<std::uintptr_t>(lights), lights ? lights->numDirLights : 0,
            lights ? lights->numPointLights : 0);
}

void ENgcRC::Material(EMaterial* material)
{
    RunWord(DL_Material, reinterpret_cast<std::uintptr_t>(material));
}

void ENgcRC::Rect(const EVec2& p0, const EVec2& p1, const EVec2& p2, const EVec2& p3, const EVec4& colour, float z)
{
    // One record with room for its operands behind the header: the points lie at offsets 8 to 36
    // as x, y pairs, the colour at 40 to 52 and the depth at 56. The offsets are the record's
    // layout, so the code that reads DL_Rect has to change with them.
    EDLEntry e[8] = {};
    e[0].op = DL_Rect;
    const EVec2* points[4] = {&p0, &p1, &p2, &p3};
    for (int i = 0; i < 4; ++i)
    {
        e[0].SetFloat(8 + 8 * i, points[i]->x);
        e[0].SetFloat(12 + 8 * i, points[i]->y);
    }
    for (int i = 0; i < 4; ++i)
        e[0].SetFloat(40 + 4 * i, colour[i]);
    e[0].SetFloat(56, z);
    RunNow(e);
}

void ENgcRC::RectList(int n, float* rects, const EVec4& colour, float z)
{
    if (n == 0)
        return;
    EDLEntry e[4] = {};
    e[0].op = DL_RectList;
    e[0].SetShort(static_cast<unsigned int>(n));
    // Only the address of the rectangles goes into the record; the colour and depth are stored by
    // value.
    e[0].SetWordPtr(rects);
    for (int i = 0; i < 4; ++i)
        e[0].SetFloat(8 + 4 * i, colour[i]);
    e[0].SetFloat(24, z);
    RunNow(e);
}

void ENgcRC::RectListRot(int n, float* rects, const EVec4& colour, float z)
{
    if (n == 0)
        return;
    EDLEntry e[4] = {};
    // Same layout as RectList; the operation alone tells the two apart.
    e[0].op = DL_RectListRot;
    e[0].SetShort(static_cast<unsigned int>(n));
    e[0].SetWordPtr(rects);
    for (int i = 0; i < 4; ++i)
        e[0].SetFloat(8 + 4 * i, colour[i]);
    e[0].SetFloat(24, z);
    RunNow(e);
}

void ENgcRC::DirectRect(const EVec2& p0, const EVec2& p1, const EVec4& colour, float z)
{
    // Two corners instead of the four points of Rect, so the colour starts at offset 24 and the
    // depth sits at 40.
    EDLEntry e[6] = {};
    e[0].op = DL_DirectRect;
    e[0].SetFloat(8, p0.x);
    e[0].SetFloat(12, p0.y);
    e[0].SetFloat(16, p1.x);
    e[0].SetFloat(20, p1.y);
    for (int i = 0; i < 4; ++i)
        e[0].SetFloat(24 + 4 * i, colour[i]);
    e[0].SetFloat(40, z);
    RunNow(e);
}

void ENgcRC::ClipRect(const TRect<float>& rect)
{
    EDLEntry e[3] = {};
    e[0].op = DL_ClipRect;
    for (int i = 0; i < 4; ++i)
        e[0].SetFloat(8 + 4 * i, rect[i]);
    RunNow(e);
}

void ENgcRC::SetMipMap(float, int) {}

void ENgcRC::Debug(unsigned int, unsigned int) {}

void ENgcRC::RecalcMatrices(int a, int b)
{
    RunWord(DL_RecalcMatrices, 0, a, b);
}

void ENgcRC::ZTest(bool enable, int compare, int noWrite, int fourth)
{
    // The fourth value takes the word because the three operand bytes are already in use.
    RunWord(DL_ZTest, static_cast<std::uint32_t>(fourth), enable ? 1 : 0, compare, noWrite);
}

void ENgcRC::AlphaTest(bool enable, int compare, float ref, int fourth)
{
    // The reference byte is clamped, not wrapped.
    const float scaled = ref * 255.0f;
    // A reference of 0.5 scales to 127.5 and is cut to 127; 2.0 ends at 255. Infinity and NaN give
    // 0, and are tested first because converting a NaN to int is undefined.
    const int value = std::isfinite(scaled) ? static_cast<int>(std::clamp(scaled, 0.0f, 255.0f)) : 0;
    RunWord(DL_AlphaTest, static_cast<std::uint32_t>(fourth), enable ? 1 : 0, compare, value);
}

void ENgcRC::Stencil(int a, int b, int c)
{
    RunWord(DL_Stencil, 0, a, b, c);
}

void ENgcRC::RenderSurface(ERenderSurface* surface, int param)
{
    RunWord(DL_RenderSurface, reinterpret_cast<std::uintptr_t>(surface), param);
}

void ENgcRC::SetCombineMode(int mode, int pass)
{
    // Filled by hand because the pass goes into the short field, which RunWord does not set.
    EDLEntry e{};
    e.op = DL_SetCombineMode;
    e.SetWord(static_cast<std::uint32_t>(mode));
    e.SetShort(static_cast<unsigned int>(pass));
    RunNow(&e);
}

void ENgcRC::SetBlendMode(int a, int b, int c, int d, float alpha, int e)
{
    // Unlike the reference in AlphaTest, the alpha byte wraps: 1.0 gives 255, but 2.0 gives 510,
    // whose low byte is 254. The wide clamp only keeps the conversion to int within range.
    const float scaled = alpha * 255.0f;
    const auto alphaByte = std::isfinite(scaled)
                               ? static_cast<std::uint32_t>(static_cast<int>(std::clamp(scaled, -1e9f, 1e9f))) & 0xFFu
                               : 0u;
    EDLEntry entry{};
    entry.op = DL_SetBlendMode;
    // Four two-bit fields fill the low byte, with alpha in the byte above. Modes 2, 2, 2, 1 with
    // alpha 0 give 2 + 8 + 32 + 64 = 0x6A. Bits of a mode above the lowest two are dropped.
    entry.SetWord(static_cast<std::uint32_t>(a & 3) | static_cast<std::uint32_t>(b & 3) << 2 |
                  static_cast<std::uint32_t>(c & 3) << 4 | static_cast<std::uint32_t>(d & 3) << 6 | alphaByte << 8);
    entry.SetShort(static_cast<unsigned int>(e));
    RunNow(&entry);
}

// Direct renderer calls --------------------------------------------------------------

void ENgcRC::Texture(ETexture* texture, int stage)
{
    // A stale texture is ignored.
    if (!texture || texture->IsValid())
        mRenderer.SetTexture(texture, stage);
}

// Unlike Texture, which passes null on to the renderer, a null shader is dropped too and the
// current one stays.
void ENgcRC::Shader(EShader* shader, unsigned int flags)
{
    // A destroyed shader is ignored, as a stale texture is.
    if (shader && shader->IsValid())
        mRenderer.SetShader(shader, flags);
}

void ENgcRC::SetAlpha(float alpha)
{
    mRenderer.SetAlpha(alpha);
}

void ENgcRC::SetFogType(int type, float start, float end)
{
    mRenderer.SetFogType(static_cast<FogType>(type), start, end);
}

void ENgcRC::SetFogValues(float value, const EVec4& colour)
{
    mRenderer.SetFogValues(value, colour);
}

void ENgcRC::ScrambleRect(const EVec2& min, const EVec2& max, float d)
{
    mRenderer.ScrambleRect(min, max, d);
}

bool ENgcRC::ParticleListBegin(unsigned int n, unsigned int value)
{
    // The renderer's pointer is reduced to whether there is one.
    return mRenderer.ParticleListBegin(n, value) != nullptr;
}

void ENgcRC::ParticleListEnd(unsigned int n)
{
    mRenderer.ParticleListEnd(n);
}

void ENgcRC::VertexMorphWeightsList(float* weights)
{
    mRenderer.VertexMorphWeightsList(weights);
}

void ENgcRC::SetVertexMorphingOnOrOff(bool on)
{
    mRenderer.SetVertexMorphing(on);
}

// There is no retained branch here: sprites go to the renderer whatever the mode, and the display
// list, if there is one, only has its vertex count raised.
void ENgcRC::SpriteList(int n, const float* pos, const float* uv, const unsigned char* colours,
                        const signed char* normals, const unsigned char* blend)
{
    if (n == 0)
        return;
    if (mpDL)
        mpDL->AddVertexCount(n);
    mRenderer.SpriteListPacked(n, pos, uv, colours, normals, blend);
}

// Model matrices ---------------------------------------------------------------------

void ENgcRC::ModelMatrixList(const EMat4* m, int n)
{
    // DisplayList compares this count with what a list needs, so it has to follow each load of
    // matrices.
    mQueuedMatrixCount = n;
    mRenderer.ModelMatrices(m, n);
}

void ENgcRC::ModelMatrixIndex(int slot, int index)
{
    if (mMode == RC_RETAINED)
    {
        ERC::ModelMatrixIndex(slot, index);
        return;
    }
    // The cast turns a negative index into a huge unsigned value, so one comparison rejects both
    // negative and too large indices. Such an index leaves mHighestIndex alone but is still handed
    // to the renderer.
    if (static_cast<unsigned int>(index) <= kHighestMatrixIndex && index > mHighestIndex)
        mHighestIndex = index;
    mRenderer.ModelMatrixIndex(slot, index);
}

// Loads the matrices and points the first slots, four at most, at the matrices of the same number.
// With n = 6, slots 0 to 3 are set and the last test raises mHighestIndex to 5, which the loop
// alone would leave at 3 when starting lower.
void ENgcRC::ModelMatrices(const EMat4* m, int n)
{
    ModelMatrixList(m, n);
    for (int i = 0; i < std::min(n, 4); ++i)
        ModelMatrixIndex(i, i);
    if (n - 1 > mHighestIndex)
        mHighestIndex = n - 1;
}

void ENgcRC::DisplayList(EDL* list)
{
    // A list that needs more matrices than the last ModelMatrixList loaded is skipped: one needing
    // 4 does not run after a load of 3.
    if (!list || list->GetMatricesNeeded() > mQueuedMatrixCount)
        return;
    if (mpDL)
    {
        // The list being built takes over the vertex count of the one it runs, and a reference to
        // it when that list holds references of its own.
        mpDL->AddVertexCount(list->GetVertexCount());
        if (list->HasReferences())
            mpDL->AddDisplayListReference(list);
    }
    if (list->GetStart())
        mRenderer.Execute(list->GetStart());
}

// Geometry -------------------------------------------------------------------------

void ENgcRC::TriStrip(const EGEVert* verts, int n)
{
    // In retained mode the base context records the strip, and its vertex count is not added here.
    // In the other modes the strip is drawn during this call. LineList splits the same way.
    if (mMode == RC_RETAINED)
    {
        ERC::TriStrip(verts, n);
        return;
    }
    if (n <= 0)
        return;
    if (mpDL)
        mpDL->AddVertexCount(n);
    mRenderer.TriStrip(verts, n);
}

void ENgcRC::LineList(const EGEVert* verts, int n)
{
    if (mMode == RC_RETAINED)
    {
        ERC::LineList(verts, n);
        return;
    }
    if (n <= 0)
        return;
    if (mpDL)
        mpDL->AddVertexCount(n);
    mRenderer.LineList(verts, n);
}

void ENgcRC::TriStrip(int n, const float* pos, const float* uv, const unsigned char* colours,
                      const signed char* normals, const unsigned char* blend, short** commandList, bool twoSets)
{
    (void)commandList;
    if (mMode == RC_RETAINED)
    {
        // The final true copies the arrays into the context's memory, so the caller may reuse its
        // own after the call.
        RecordConsolePacked(DL_TriStripPacked, n, pos, uv, colours, normals, blend, twoSets, true);
        return;
    }
    if (n <= 0)
        return;
    if (mpDL)
        mpDL->AddVertexCount(n);
    mRenderer.TriStripPacked(n, pos, uv, colours, normals, blend, nullptr, twoSets);
}

// Records the strip in any mode and keeps the caller's pointers instead of copying. The arrays
// therefore have to stay in place and unchanged for as long as the record may run.
void ENgcRC::TriStripRef(int n, const float* pos, const float* uv, const unsigned char* colours,
                         const signed char* normals, const unsigned char* blend, short** commandList, bool twoSets)
{
    (void)commandList;
    RecordConsolePacked(DL_TriStripPacked, n, pos, uv, colours, normals, blend, twoSets, false);
}

void ENgcRC::QuadList(int n, const float* pos, const float* uv, const unsigned char* colours,
                      const signed char* normals, const short* const* commandList, bool twoSets)
{
    (void)commandList;
    if (mMode == RC_RETAINED)
    {
        // Quads take no blend data, so null stands in its place.
        RecordConsolePacked(DL_QuadList, n, pos, uv, colours, normals, nullptr, twoSets, true);
        return;
    }
    if (n <= 0)
        return;
    if (mpDL)
        mpDL->AddVertexCount(n);
    mRenderer.QuadList(n, pos, uv, colours, normals, nullptr, nullptr, twoSets);
}

// Records packed float vertices as strips or quads. With copy set the arrays move into one aligned
// block; otherwise the record points at the caller's. The data is flushed, compiled into a GX list
// where possible, and then named in a four-entry record. Nothing is recorded without vertices or
// positions.
void ENgcRC::RecordConsolePacked(EDLOp op, int n, const float* pos, const float* uv, const unsigned char* colours,
                                 const signed char* normals, const unsigned char* blend, bool twoSets, bool copy)
{
    if (n <= 0 || !pos)
        return;
    const bool quads = op == DL_QuadList;
    if (quads)
        blend = nullptr;
    // A vertex takes 16 bytes of position, 8 for each coordinate set, and 4 each for colour,
    // normal and blend data. An absent array counts as zero bytes, which later skips both its copy
    // and its flush.
    const int posBytes = n * 16;
    const int uvBytes = uv ? n * (twoSets ? 16 : 8) : 0;
    const int colourBytes = colours ? n * 4 : 0;
    const int normalBytes = normals ? n * 4 : 0;
    const int blendBytes = blend ? n * 4 : 0;
    BeginCommand(kGeometryCommand, quads ? 8 : 0);
    const float* p = pos;
    const float* t = uv;
    const unsigned char* c = colours;
    const signed char* nr = normals;
    const unsigned char* b = blend;
    if (copy)
    {
        // One block for all arrays, each starting on 32 bytes: positions,
        // coordinates, normals, blend data, colours.
        const int total = RoundUp32(posBytes) + RoundUp32(uvBytes) + RoundUp32(normalBytes) + RoundUp32(blendBytes) +
                          RoundUp32(colourBytes);
        // Five vertices with one coordinate set and colours need 80, 40 and 20 bytes, rounded to
        // 96 + 64 + 32 = 192.
        auto* block = static_cast<unsigned char*>(Alloc(total, 32));
        if (!block)
        {
            // The command was opened above, so it is closed even when there is no room for the
            // vertices.
            EndCommand();
            return;
        }
        unsigned char* at = block;
        // Copies one array and moves on by its rounded size. An absent array yields null and takes
        // no space, so the record shows it as absent. The steps add up to the total only while
        // both use the same sizes and rounding.
        auto place = [&at](const void* src, int bytes) -> unsigned char* {
            if (!src || bytes == 0)
                return nullptr;
            unsigned char* dst = at;
            std::memcpy(dst, src, static_cast<std::size_t>(bytes));
            at += RoundUp32(bytes);
            return dst;
        };
        p = reinterpret_cast<const float*>(place(pos, posBytes));
        t = reinterpret_cast<const float*>(place(uv, uvBytes));
        nr = reinterpret_cast<const signed char*>(place(normals, normalBytes));
        b = place(blend, blendBytes);
        c = place(colours, colourBytes);
    }
    // By now the pointers name either the copies or the caller's arrays, so this flushes what the
    // processor will really read. PPCSync orders these writes before the work that follows.
    Flush(p, posBytes);
    Flush(t, uvBytes);
    Flush(c, colourBytes);
    Flush(nr, normalBytes);
    Flush(b, blendBytes);
    PPCSync();
    unsigned char* list = nullptr;
    unsigned int size = 0;
    // Blend data rules out a compiled list, and has to: the list's size and the blend pointer
    // share offset 24 of the record.
    if (_ngcUseGXDisplayList && !b && mpDL)
        list =
            ENgcRenderer::CreateGXDisplayList(mpDL, quads ? GX_QUADS : GX_TRIANGLESTRIP, n, p, t, c, nr, size, twoSets);
    if (mpDL)
        mpDL->AddVertexCount(n);
    // Record can yield null; the entry is then left out, but EndCommand still closes the command.
    if (EDLEntry* e = Record(op, 4))
    {
        e->SetWord(static_cast<std::uint32_t>(n));
        e->b1 = twoSets ? 1 : 0;
        e->SetPtr(8, p);
        e->SetPtr(12, t);
        e->SetPtr(16, c);
        e->SetPtr(20, nr);
        // A compiled list's size takes the blend data's place.
        if (list)
            e->SetU32(24, size);
        else
            e->SetPtr(24, b);
        // Non-null here tells the reader that offset 24 holds a size; null means that it holds the
        // blend pointer.
        e->SetPtr(28, list);
    }
    EndCommand();
}

void ENgcRC::TriStripRefNumWeights(int stride, int n, const short* pos, const short* uv, const unsigned char* colours,
                                   const signed char* normals, unsigned char param, const unsigned char* blend,
                                   short** commandList, bool twoSets, bool blending)
{
    (void)commandList;
    // A stride counts components per vertex, and a position needs at least three.
    if (n <= 0 || !pos || stride < 3)
        return;
    // The stride counts shorts in the positions but bytes in the normals: 10 vertices at stride 3
    // flush 60 and 30 bytes. The arrays are referenced, not copied, so they must outlive the
    // record.
    Flush(pos, n * stride * 2);
    Flush(uv, n * (twoSets ? 4 : 2) * 2);
    Flush(normals, n * stride);
    Flush(colours, n * 4);
    Flush(blend, n * 4);
    BeginCommand(kGeometryCommand, 0);
    unsigned char* list = nullptr;
    unsigned int size = 0;
    // Blend data does not prevent compiling here, as it does in RecordConsolePacked: this record
    // has separate places for the size and the blend pointer.
    if (_ngcUseGXDisplayList && mpDL)
        list = ENgcRenderer::CreateGXDisplayList(mpDL, GX_TRIANGLESTRIP, n, pos, uv, colours, normals, size, twoSets,
                                                 blend != nullptr);
    if (mpDL)
        mpDL->AddVertexCount(n);
    if (EDLEntry* e = Record(DL_TriStripPackedInt, 5))
    {
        e->SetShort(static_cast<unsigned int>(n));
        e->SetWord(list ? size : 0);
        // Bit 1 marks two coordinate sets, 2 the presence of blend data and 4 blending: two sets
        // with blending but no blend data give 5.
        e->b1 = static_cast<std::uint8_t>((twoSets ? 1 : 0) | (blend ? 2 : 0) | (blending ? 4 : 0));
        e->SetU32(8, static_cast<std::uint32_t>(stride));
        e->SetPtr(12, pos);
        e->SetPtr(16, uv);
        e->SetPtr(20, colours);
        e->SetPtr(24, normals);
        e->SetPtr(28, blend);
        e->SetU32(32, param);
        e->SetPtr(36, list);
    }
    EndCommand();
}

// Records a draw whose GX command list the caller has already built, so nothing is compiled here.
// The list and the arrays are flushed where they lie and stored by pointer, and must remain valid
// while the record may run. Byte sizes come in separately because coordinates, colours and normals
// have counts of their own, which may differ from n.
void ENgcRC::RecordCallerList(EDLOp op, const unsigned char* commandList, int size, int stride, int n, const void* pos,
                              int posBytes, const void* uv, int uvBytes, const unsigned char* colours, int colourBytes,
                              const signed char* normals, int normalBytes, bool twoSets, bool blending)
{
    if (size < 0 || n <= 0)
        return;
    Flush(pos, posBytes);
    Flush(commandList, size);
    Flush(uv, uvBytes);
    Flush(colours, colourBytes);
    Flush(normals, normalBytes);
    BeginCommand(kGeometryCommand, 0);
    if (mpDL)
        mpDL->AddVertexCount(n);
    if (EDLEntry* e = Record(op, 5))
    {
        e->SetWord(static_cast<std::uint32_t>(n));
        // The flag bits match those of TriStripRefNumWeights; bit 2 stays clear because no blend
        // data is taken.
        e->b1 = static_cast<std::uint8_t>((twoSets ? 1 : 0) | (blending ? 4 : 0));
        e->SetU32(8, static_cast<std::uint32_t>(stride));
        e->SetPtr(12, pos);
        e->SetPtr(16, uv);
        e->SetPtr(20, colours);
        e->SetPtr(24, normals);
        e->SetPtr(28, commandList);
        e->SetU32(32, static_cast<std::uint32_t>(size));
    }
    EndCommand();
}

void ENgcRC::TriStripDLRef(const unsigned char* commandList, int size, int stride, int n, const short* pos, int uvCount,
                           const short* uv, int colourCount, const unsigned char* colours, int normalCount,
                           const signed char* normals, bool twoSets, bool blending)
{
    // Fewer than three vertices make no triangle.
    if (n < 3)
        return;
    // Short components take two bytes: 10 coordinates in two sets flush 10 * 4 * 2 = 80 bytes.
    RecordCallerList(DL_NgcGXDisplayListInt, commandList, size, stride, n, pos, n * stride * 2, uv,
                     uvCount * (twoSets ? 4 : 2) * 2, colours, colourCount * 4, normals, normalCount * stride, twoSets,
                     blending);
}

void ENgcRC::TriStripDLRef(const unsigned char* commandList, int size, int stride, int n, const float* pos, int uvCount,
                           const float* uv, int colourCount, const unsigned char* colours, int normalCount,
                           const signed char* normals, bool twoSets, bool blending)
{
    // Float positions and coordinates take four bytes a component, so the same 10 coordinates
    // flush 160. Normals remain one byte a component, stride of them each.
    RecordCallerList(DL_NgcGXDisplayList, commandList, size, stride, n, pos, n * stride * 4, uv,
                     uvCount * (twoSets ? 4 : 2) * 4, colours, colourCount * 4, normals, normalCount * stride, twoSets,
                     blending);
}

void ENgcRC::TriList(int n, const short* pos, const short* uv, const unsigned char* colours, const signed char* normals,
                     const unsigned char* blend, bool twoSets)
{
    if (n <= 0 || !pos)
        return;
    BeginCommand(kGeometryCommand, 0);
    // Shorts halve the sizes of the float version: a position of four takes 8 bytes, a coordinate
    // set 4.
    const int uvBytes = n * (twoSets ? 8 : 4);
    // The arrays are copied one by one within the open command, so the caller may change its own
    // afterwards.
    const auto* p = static_cast<const short*>(AllocAndCopy(pos, n * 8));
    const auto* t = static_cast<const short*>(AllocAndCopy(uv, uvBytes));
    const auto* c = static_cast<const unsigned char*>(AllocAndCopy(colours, n * 4));
    const auto* nr = static_cast<const signed char*>(AllocAndCopy(normals, n * 4));
    const auto* b = static_cast<const unsigned char*>(AllocAndCopy(blend, n * 4));
    Flush(p, n * 8);
    Flush(t, uv ? uvBytes : 0);
    Flush(c, colours ? n * 4 : 0);
    Flush(nr, normals ? n * 4 : 0);
    Flush(b, blend ? n * 4 : 0);
    PPCSync();
    unsigned char* list = nullptr;
    unsigned int size = 0;
    // Without a copy of the positions there is nothing to compile; blend data rules a list out
    // because offset 24 is shared here too.
    if (_ngcUseGXDisplayList && !b && p && mpDL)
        list = ENgcRenderer::CreateGXDisplayList(mpDL, GX_TRIANGLES, n, p, t, c, nr, size, twoSets, false);
    if (mpDL)
        mpDL->AddVertexCount(n);
    if (EDLEntry* e = Record(DL_NgcTriListInt, 4))
    {
        e->SetWord(static_cast<std::uint32_t>(n));
        e->b1 = twoSets ? 1 : 0;
        e->SetPtr(8, p);
        e->SetPtr(12, t);
        e->SetPtr(16, c);
        e->SetPtr(20, nr);
        if (list)
            e->SetU32(24, size);
        else
            e->SetPtr(24, b);
        e->SetPtr(28, list);
    }
    EndCommand();
}

void ENgcRC::VertexMorphAndSyncCache(int n, const short* src, short** dst)
{
    // All four destinations are required, since each is written into the record below.
    if (n <= 0 || !src || !dst || !dst[0] || !dst[1] || !dst[2] || !dst[3])
        return;
    // The last destination starts as a plain copy of the source, 8 bytes a vertex, made now and
    // not when the record runs. The two must not overlap, as memcpy does not allow it.
    std::memcpy(dst[3], src, static_cast<std::size_t>(n) * 8);
    BeginCommand(kStateCommand, 0);
    if (EDLEntry* e = Record(DL_VertexMorph, 4))
    {
        e->SetShort(static_cast<unsigned int>(n));
        e->SetPtr(8, src);
        // The destinations follow the source at offsets 12, 16, 20 and 24.
        for (int i = 0; i < 4; ++i)
            e->SetPtr(12 + 4 * i, dst[i]);
    }
    EndCommand();
}

void ENgcRC::VertexMorphAndSyncCacheEnd()
{
    // The end marker has no operands; it goes through this class's EndCommand and so is sent at
    // once in immediate mode.
    BeginCommand(kStateCommand, 0);
    Record(DL_VertexMorphEnd, 1);
    EndCommand();
}

void ENgcRC::TextureCacheInvalidate()
{
    // Runs with the next command sent, not on its own.
    BeginCommand(kStateCommand, 0);
    Record(DL_NgcTexInvalidateAll, 1);
    // Naming the base class bypasses the override below, which would send the command in immediate
    // mode.
    ERC::EndCommand();
}

void ENgcRC::ReadMetrics()
{
    BeginCommand(kStateCommand, 0);
    Record(DL_ReadMetrics, 1);
    // Closed through the base class as well, so the reading waits for the next command that is
    // sent.
    ERC::EndCommand();
}

// Commands and clears ------------------------------------------------------------------

void ENgcRC::EndCommand()
{
    // The base has to close the command before it can be sent. In retained mode it just stays in
    // the list, and a terminated context sends nothing.
    ERC::EndCommand();
    if (mMode == RC_IMMEDIATE && !mTerminated)
        Send();
}

void ENgcRC::GeometrySetup() {}

// Sets depth by drawing a white rectangle at depth z. The state calls have to come before Rect,
// which runs at once with whatever is set. Afterwards only the alpha and depth tests are changed
// again; the raster, blend and combine modes and the two empty texture stages stay as set here, so
// later drawing must set its own.
void ENgcRC::ZClear(float x0, float y0, float x1, float y1, float z)
{
    AlphaTest(true, 1, 0.5f, 0);
    ZTest(true, 1, 0, 0);
    SetRasterModes(0x40, 0);
    SetBlendMode(2, 2, 2, 1, 0.0f, 0);
    SetCombineMode(0, 0);
    Texture(nullptr, 0);
    Texture(nullptr, 1);
    // The first two points are the corners on screen, the other two run from 0, 0 to 1, 1.
    Rect(EVec2(x0, y0), EVec2(x1, y1), EVec2(0, 0), EVec2(1, 1), EVec4(1, 1, 1, 1), z);
    AlphaTest(true, 5, 0.5f, 0);
    ZTest(true, 2, 0, 0);
}

bool IsReadIdle()
{
    // GX reports the five states together, so the four that are not returned still need somewhere
    // to go.
    bool overHigh = false, underLow = false, readIdle = false, commandIdle = false, breakpoint = false;
    GXGetGPStatus(&overHigh, &underLow, &readIdle, &commandIdle, &breakpoint);
    return readIdle;
}

void ClearXFB(unsigned char* buffer, int bytes)
{
    // Video black: luma 16, chroma 128, as the 32-bit value 0x10801080.
    static constexpr unsigned char kBlack[4] = {0x10, 0x80, 0x10, 0x80};
    if (!buffer)
        return;
    // The index modulo 4 repeats the pattern, so a count such as 6 ends partway through it with
    // 0x10, 0x80. A count of zero or less writes nothing.
    for (int i = 0; i < bytes; ++i)
        buffer[i] = kBlack[i & 3];
}
