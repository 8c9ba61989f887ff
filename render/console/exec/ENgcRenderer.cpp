/*
 * Runs display lists and owns the renderer's lifetime. Execute steps through the entries and
 * dispatches each through m_jumpTable, while handlers steer it by changing mpCurrent: Goto
 * replaces it, DisplayList saves it and enters another list, End brings it back, and SkipRecord
 * moves it past a long record. Lighting and texture set-up is rebuilt lazily: dirty flags collect
 * changes and LightAndTevSetup acts on them before a draw. The destructor detaches the renderer
 * from the globals before it frees the memory the hardware uses.
 */
#include "render/console/exec/ENgcRenderer.h"

#include "foundation/memory/QZHeap.h"
#include "foundation/text/Printf.h"
#include "render/context/EDL.h"

#include <cstring>

// The retrace callback divides this by the retraces between two swaps to get _fps.
int _tvHZ = 60;

ENgcRenderer::ENgcRenderer()
{
    // The renderer made last becomes the global one; the destructor clears the pointer only if it
    // still names the object being destroyed.
    _pRend = this;
    _tvHZ = 60;
}

ENgcRenderer::~ENgcRenderer()
{
    if (_pRend == this)
        _pRend = nullptr;
    ForgetFrameRenderer(this);
    // The video may still show a buffer or the processor read the FIFO: both
    // stop with the renderer.
    if (mGXInitialised)
        GXDrawDone();
    for (void*& xfb : mXfb)
    {
        ResourceHeap()->Free(xfb);
        xfb = nullptr;
    }
    // Tested apart from mGXInitialised, so FIFO memory is returned even when the rest of the
    // start-up did not finish. GXInit is given a null base before the block goes back to the heap.
    if (mpFifoMemory)
    {
        GXInit(nullptr, 0);
        MainHeap()->Free(mpFifoMemory);
        mpFifoMemory = nullptr;
    }
}

ETexture* ENgcRenderer::GetCurrentTexture(int stage) const
{
    return stage == 0 || stage == 1 ? mLayerTextures[stage] : nullptr;
}

// Must run before a texture is destroyed, since the layers keep plain pointers. Both are checked
// because one texture can sit in both, and the dirty flag makes the next draw rebuild its stages
// without it.
void ENgcRenderer::DeselectTextures(ETexture* texture)
{
    for (ETexture*& layer : mLayerTextures)
    {
        if (layer == texture)
            layer = nullptr;
    }
    mTevDirty = true;
}

void ENgcRenderer::ClearHandlerRuns()
{
    std::memset(mRuns, 0, sizeof(mRuns));
}

// Starts a fresh walk; a null entry runs nothing. The walk ends at the outermost End, at an opcode
// outside the table, or when a handler leaves mpCurrent null.
void ENgcRenderer::Execute(EDLEntry* first)
{
    mpCurrent = first;
    mDone = false;
    while (mpCurrent)
    {
        EDLEntry* entry = mpCurrent;
        // Advanced before the dispatch, so a handler sees mpCurrent at the next entry. DisplayList
        // can save it as the return address, and SkipRecord adds only the remainder: a three-entry
        // record takes one step here and two there.
        ++mpCurrent;
        // Such an opcode has no slot, and its record length is unknown too, so the walk cannot go
        // on behind it.
        if (entry->op >= kDLOpCount)
            break;
        // The opcode is the index, so m_jumpTable must keep the exact order of the opcodes: 7 runs
        // Goto and 8 runs End. A new opcode needs its handler at the matching place.
        ++mRuns[entry->op];
        (this->*m_jumpTable[entry->op])(entry);
        if (mDone)
            break;
    }
}

// Control flow -----------------------------------------------------------------

void ENgcRenderer::Goto(EDLEntry* e)
{
    // The return stack is untouched, so an End reached after the jump still returns to the list
    // that made the call.
    mpCurrent = e->Ptr<EDLEntry>(4);
}

void ENgcRenderer::End(EDLEntry*)
{
    // Called from a nested list, it resumes the caller behind its call entry. At depth 2, two Ends
    // unwind to depth 0 and a third finishes the walk.
    if (mReturnDepth > 0)
        mpCurrent = mReturnStack[--mReturnDepth];
    else
        mDone = true;
}

void ENgcRenderer::DisplayList(EDLEntry* e)
{
    EDL* list = e->Ptr<EDL>(4);
    // A missing or empty list is passed over and the caller goes on with its next entry.
    if (!list || !list->GetStart())
        return;
    // The return stack holds ten calls; a deeper one is not followed, and the
    // list goes on after it.
    if (mReturnDepth >= kReturnStackDepth)
    {
        if (!mToldTooDeep)
        {
            mToldTooDeep = true;
            Printf("ENgcRenderer: a display list nested deeper than %d calls is not run\n", kReturnStackDepth);
        }
        return;
    }
    // Depths 0 to 9 each take a slot, so ten calls can be open and an eleventh is refused above.
    // mpCurrent already points behind the call, which is where End must resume.
    mReturnStack[mReturnDepth++] = mpCurrent;
    mpNestedList = list;
    mpCurrent = list->GetStart();
}

// State ------------------------------------------------------------------------

void ENgcRenderer::SaveState(EDLEntry*)
{
    mCache.SaveState();
}

void ENgcRenderer::RestoreState(EDLEntry*)
{
    mCache.RestoreState();
}

// Rebuilds both parts whatever the flags say. mForceUpdate is left as it is, so if set it still
// makes the next LightAndTevSetup rebuild both again.
void ENgcRenderer::GeometrySetup(EDLEntry*)
{
    UpdateLightingEquation();
    UpdateTEVStages(mLayerCount, mAlpha, kMaterialColour, mShadow, mVertexBlend);
    mTevDirty = false;
    mLightingDirty = false;
}

// Costs only a few tests when nothing has changed, so every draw can call it. Code that changes an
// input of either part must raise that part's flag, or the draw uses the old set-up.
void ENgcRenderer::LightAndTevSetup()
{
    if (mLightingDirty || mForceUpdate)
    {
        UpdateLightingEquation();
        mLightingDirty = false;
    }
    if (mTevDirty || mForceUpdate)
    {
        UpdateTEVStages(mLayerCount, mAlpha, kMaterialColour, mShadow, mVertexBlend);
        mTevDirty = false;
    }
    // Cleared last because both tests above read it: one request forces both rebuilds, once.
    mForceUpdate = false;
}

void ENgcRenderer::UpdateTEVStages(int layers, float alpha, std::uint32_t materialColour, bool shadow, bool vertexBlend)
{
    mTev.UpdateTEVStages(layers, alpha, materialColour, shadow, vertexBlend);
}

// Empty and unsupported --------------------------------------------------------

void ENgcRenderer::Noop(EDLEntry*) {}

// The empty handlers here do not call SkipRecord, so they rely on records of a single entry, which
// Execute has already stepped over.
void ENgcRenderer::ReadMetrics(EDLEntry*) {}

void ENgcRenderer::NgcTexInvalidateAll(EDLEntry*) {}

void ENgcRenderer::Absent(EDLEntry*) {}

void ENgcRenderer::Pending(EDLEntry* e)
{
    SkipRecord(e);
}

void ENgcRenderer::Unsupported(EDLEntry* e, bool& singleOutput)
{
    // Kept for a once-only diagnostic; nothing is printed.
    singleOutput = false;
    // Without the skip, Execute would take the record's remaining entries for opcodes and dispatch
    // its data.
    SkipRecord(e);
}

// Defines one handler per opcode, each with its own static flag. Being function statics, the flags
// are shared by all renderers and stay false after the first run.
#define TAVS_UNSUPPORTED(name)                                                                                         \
    void ENgcRenderer::name(EDLEntry* e)                                                                               \
    {                                                                                                                  \
        static bool singleOutput = true;                                                                               \
        Unsupported(e, singleOutput);                                                                                  \
    }

// Each name here must also be declared in the class and stand in the table below. To support an
// opcode, remove its line and write the handler, which must then step over its own extra entries.
TAVS_UNSUPPORTED(TriFan)
TAVS_UNSUPPORTED(TriList)
TAVS_UNSUPPORTED(PointList)
TAVS_UNSUPPORTED(SpriteList)
TAVS_UNSUPPORTED(SendGSDisplayList)
TAVS_UNSUPPORTED(CallbackParam)
TAVS_UNSUPPORTED(Callback)
TAVS_UNSUPPORTED(GEList)
TAVS_UNSUPPORTED(MipMapSetup)
TAVS_UNSUPPORTED(RecalcMatrices)
TAVS_UNSUPPORTED(Debug)
TAVS_UNSUPPORTED(SetMipMap)
TAVS_UNSUPPORTED(Vertex)
TAVS_UNSUPPORTED(TriIndexed)
TAVS_UNSUPPORTED(SaveImageData)
TAVS_UNSUPPORTED(PointListPacked)
TAVS_UNSUPPORTED(ClipRect)
TAVS_UNSUPPORTED(VerifyMpg)
TAVS_UNSUPPORTED(ParticleList)
TAVS_UNSUPPORTED(ParticleListRot)
TAVS_UNSUPPORTED(LineStreakList)
TAVS_UNSUPPORTED(SetAlphaEntry)
TAVS_UNSUPPORTED(CopyScreenToTexture)

#undef TAVS_UNSUPPORTED

// The dispatch table ----------------------------------------------------------------

// clang-format off
const ENgcRenderer::Handler ENgcRenderer::m_jumpTable[kDLOpCount] = {
    &ENgcRenderer::TriStrip,            // 0
    &ENgcRenderer::TriFan,              // 1
    &ENgcRenderer::TriList,             // 2
    &ENgcRenderer::QuadList,            // 3
    &ENgcRenderer::PointList,           // 4
    &ENgcRenderer::SpriteList,          // 5
    &ENgcRenderer::DisplayList,         // 6
    &ENgcRenderer::Goto,                // 7
    &ENgcRenderer::End,                 // 8
    &ENgcRenderer::Viewport,            // 9
    &ENgcRenderer::Absent,              // 10
    &ENgcRenderer::Scissor,             // 11
    &ENgcRenderer::ModelMatrices,       // 12
    &ENgcRenderer::ViewMatrix,          // 13
    &ENgcRenderer::ProjectionMatrix,    // 14
    &ENgcRenderer::WindowMatrix,        // 15
    &ENgcRenderer::TextureMatrix,       // 16
    &ENgcRenderer::Texture,             // 17
    &ENgcRenderer::EnableGeometryModes, // 18
    &ENgcRenderer::DisableGeometryModes, // 19
    &ENgcRenderer::SetGeometryModes,    // 20
    &ENgcRenderer::EnableRasterModes,   // 21
    &ENgcRenderer::DisableRasterModes,  // 22
    &ENgcRenderer::SetRasterModes,      // 23
    &ENgcRenderer::Lights,              // 24 Lights
    &ENgcRenderer::SendGSDisplayList,   // 25
    &ENgcRenderer::LineList,            // 26
    &ENgcRenderer::LineStrip,           // 27
    &ENgcRenderer::SaveState,           // 28
    &ENgcRenderer::RestoreState,        // 29
    &ENgcRenderer::CallbackParam,       // 30
    &ENgcRenderer::Callback,            // 31
    &ENgcRenderer::GEList,              // 32
    &ENgcRenderer::Rect,                // 33 Rect
    &ENgcRenderer::ModelMatrixIndices,  // 34
    &ENgcRenderer::Material,            // 35
    &ENgcRenderer::MipMapSetup,         // 36
    &ENgcRenderer::RecalcMatrices,      // 37
    &ENgcRenderer::Debug,               // 38
    &ENgcRenderer::SetMipMap,           // 39
    &ENgcRenderer::GeometrySetup,       // 40
    &ENgcRenderer::DirectRect,          // 41 DirectRect
    &ENgcRenderer::TriStripPacked,      // 42
    &ENgcRenderer::ZTest,               // 43
    &ENgcRenderer::AlphaTest,           // 44
    &ENgcRenderer::RenderSurface,       // 45 RenderSurface
    &ENgcRenderer::Vertex,              // 46
    &ENgcRenderer::TriIndexed,          // 47
    &ENgcRenderer::SaveImageData,       // 48
    &ENgcRenderer::PointListPacked,     // 49
    &ENgcRenderer::SpriteListPacked,    // 50
    &ENgcRenderer::SetCombineMode,      // 51
    &ENgcRenderer::SetBlendMode,        // 52
    &ENgcRenderer::Noop,                // 53
    &ENgcRenderer::ClipRect,            // 54
    &ENgcRenderer::MovieFrame,          // 55 MovieFrame
    &ENgcRenderer::TriStripPackedInt,   // 56
    &ENgcRenderer::VerifyMpg,           // 57
    &ENgcRenderer::RectList,            // 58 RectList
    &ENgcRenderer::RectListRot,         // 59 RectListRot
    &ENgcRenderer::ParticleList,        // 60
    &ENgcRenderer::ParticleListRot,     // 61
    &ENgcRenderer::LineStreakList,      // 62
    &ENgcRenderer::SetAlphaEntry,       // 63
    &ENgcRenderer::CopyScreenToTexture, // 64
    &ENgcRenderer::Stencil,             // 65
    &ENgcRenderer::NgcTexInvalidateAll, // 66
    &ENgcRenderer::NgcGXDisplayListInt, // 67
    &ENgcRenderer::NgcGXDisplayList,    // 68
    &ENgcRenderer::NgcTriListInt,       // 69
    &ENgcRenderer::NgcTriList,          // 70
    &ENgcRenderer::NgcScreenTriList,    // 71
    &ENgcRenderer::ReadMetrics,         // 72
    &ENgcRenderer::Shader,              // 73
    &ENgcRenderer::Pending,             // 74 ScrambleRect
    &ENgcRenderer::VertexMorph,         // 75
    &ENgcRenderer::VertexMorphEnd,      // 76
};
// clang-format on
