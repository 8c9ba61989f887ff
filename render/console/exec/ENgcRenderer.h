// The console back end of the renderer: runs display lists entry by entry,
// follows their calls and jumps, and turns each state change into wanted
// state in the render-state cache, which sends the processor only what
// changed before a draw.
#pragma once

#include "engine/core/EGraphics.h"
#include "engine/core/EScene.h"
#include "engine/formats/graphics/EShader.h"
#include "engine/formats/graphics/EShaderFormat.h"
#include "foundation/math/EMat4.h"
#include "platform/gx/GX.h"
#include "platform/vi/VI.h"
#include "render/console/exec/NGCRendererAAImpl.h"
#include "render/console/exec/NGCRendererFogImpl.h"
#include "render/console/state/ENgcRenderStateCache.h"
#include "render/context/EDLEntry.h"

#include <cstdint>

class EDL;
class EEvent;
class ETexture;

// A frame command as the scheduler's queue calls build it on their stack:
// the kind, then up to two arguments (begin frame: the field; display list:
// the list and the delete flag; end frame: the event; swap: the field and
// the minimum retrace count).
struct ENgcRendCommand
{
    enum Kind : int
    {
        kBeginFrame = 1,
        kDisplayList = 2,
        kEndFrame = 3,
        kSwap = 4,
        kFlush = 5,
    };
    int kind = 0;
    std::uintptr_t arg[2] = {};
};

class ENgcRenderer : public ERenderer
{
public:
    using Handler = void (ENgcRenderer::*)(EDLEntry*);

    static constexpr int kReturnStackDepth = 10;
    static constexpr int kMaxModelMatrices = 248;

    // Geometry-mode bits the executor reads.
    static constexpr std::uint32_t kGeomLighting = 0x8;
    static constexpr std::uint32_t kGeomNoVertStrips = 0x40;
    static constexpr std::uint32_t kGeomShadow = 0x4000;
    static constexpr std::uint32_t kGeomHardwareLights = 0x20000;

    ENgcRenderer();
    ~ENgcRenderer() override;
    ENgcRenderer(const ENgcRenderer&) = delete;
    ENgcRenderer& operator=(const ENgcRenderer&) = delete;

    ETexture* GetCurrentTexture(int stage) const override;
    int GetNumberOfFullScenePasses() override { return 1; }
    void BeginFullScenePass(int pass) override { mAA.BeginFullScenePass(pass); }
    void EndFullScenePass(int pass) override { (void)pass; }
    void DeselectTextures(ETexture* texture) override;

    // Runs a list from the entry until its outermost End.
    void Execute(EDLEntry* first);

    // Control flow and state.
    void Goto(EDLEntry* e);
    void End(EDLEntry* e);
    void DisplayList(EDLEntry* e);
    void SaveState(EDLEntry* e);
    void RestoreState(EDLEntry* e);
    void GeometrySetup(EDLEntry* e);
    // Opcodes 53, 66 and 72, and opcode 10, which is never recorded.
    void Noop(EDLEntry* e);
    void ReadMetrics(EDLEntry* e);
    void NgcTexInvalidateAll(EDLEntry* e);
    void Absent(EDLEntry* e);

    // The opcodes this console does nothing with; each skips its record.
    void TriFan(EDLEntry* e);
    void TriList(EDLEntry* e);
    void PointList(EDLEntry* e);
    void SpriteList(EDLEntry* e);
    void SendGSDisplayList(EDLEntry* e);
    void CallbackParam(EDLEntry* e);
    void Callback(EDLEntry* e);
    void GEList(EDLEntry* e);
    void MipMapSetup(EDLEntry* e);
    void RecalcMatrices(EDLEntry* e);
    void Debug(EDLEntry* e);
    void SetMipMap(EDLEntry* e);
    void Vertex(EDLEntry* e);
    void TriIndexed(EDLEntry* e);
    void SaveImageData(EDLEntry* e);
    void PointListPacked(EDLEntry* e);
    void ClipRect(EDLEntry* e);
    void VerifyMpg(EDLEntry* e);
    void ParticleList(EDLEntry* e);
    void ParticleListRot(EDLEntry* e);
    void LineStreakList(EDLEntry* e);
    void SetAlphaEntry(EDLEntry* e);
    void CopyScreenToTexture(EDLEntry* e);

    // The slots whose handlers come with the geometry, matrix, lighting,
    // screen and surface commands: until then each skips its record.
    void Pending(EDLEntry* e);

    // Video and GX start-up: the whole display path, once. Init reports the
    // frame-buffer width and the embedded frame-buffer height; false, with
    // the reason printed, when the FIFO or a frame buffer cannot be had.
    bool Init(int& width, int& height);
    bool InitVideo(int& width, int& height);
    bool InitGX(GXRenderModeObj* mode);
    void InitGXVertexFormats();
    void InitData();
    void SetClearColor(const EVec3& colour, int alpha, bool clear);
    GXColor GetClearColor() const { return mClearColour; }
    bool IsGXInitialised() const { return mGXInitialised; }
    const GXRenderModeObj& GetCurrentRenderMode() const { return mRenderMode; }
    std::uint32_t GetXfbStride() const { return mXfbStride; }
    std::uint32_t GetXfbSize() const { return mXfbSize; }
    void* GetXfb(int i) const { return i == 0 || i == 1 ? mXfb[i] : nullptr; }
    // The viewport and scissor of the render-state cache, marked.
    void SetViewport(int x, int y, int width, int height);
    NGCRendererFogImpl& GetFog() { return mFog; }
    NGCRendererAAImpl& GetAA() { return mAA; }
    // The external frame-buffer line stride for a frame-buffer width.
    static std::uint32_t XfbStride(std::uint32_t fbWidth) { return ((fbWidth + 15u) & ~15u) * 2u; }
    // Host: the allocation the FIFO and frame buffers come from; tests make
    // it fail. Null restores the heaps'.
    using VideoAlloc = void* (*)(unsigned long size, bool fifo);
    static void SetVideoAllocForTest(VideoAlloc alloc);

    // Screen rectangles. ClearRect takes pixels (x0, y0, x1, y1) and writes
    // depth too; ScrambleRect takes unit screen corners and a depth margin.
    void ClearRect(const EVec4& rect, const EVec4& colour);
    void ScrambleRect(const EVec2& min, const EVec2& max, float d);
    static int ScrambleBlockSize(const EVec2& min, const EVec2& max);
    void SetLighting(bool on);
    // A RectList's rectangles per draw command: its vertex count is 16-bit.
    static constexpr unsigned int kMaxRectsPerDraw = 16383;
    void Rect(EDLEntry* e);
    void DirectRect(EDLEntry* e);
    void RectList(EDLEntry* e);
    void RectListRot(EDLEntry* e);
    void MovieFrame(EDLEntry* e);

    // The frame cycle: each queue call runs its command before returning.
    void QueueBeginFrame(int field);
    void QueueDisplayList(EDL* list, bool deleteAfter);
    void QueueEndFrame(EEvent& event);
    void QueueSwap(int field, int minRetraces);
    void Flush();
    void BeginFrame(ENgcRendCommand* command);
    void DisplayList(ENgcRendCommand* command);
    void EndFrame(ENgcRendCommand* command);
    void Swap(ENgcRendCommand* command);
    void Flush(ENgcRendCommand* command);
    // The external frame buffer that is not the next copy target.
    void* GetExternalFrameBuffer() const;
    void* GetCurrentExternalFrameBuffer() const { return mpCurrentXfb; }
    // Shows the current external frame buffer and moves to the other.
    void CycleToNextFrameBuffer();
    std::uint32_t GetLastRetraceCount() const { return mLastRetraceCount; }
    // Interrupt context: the retrace, the FIFO breakpoint and draw sync.
    static void VIPreRetraceCallback(std::uint32_t retraceCount);
    static void BreakPtCallback();
    static void DrawSyncCallback(std::uint16_t token);
    // The missed-blank watchdog of the idle loop.
    static int GetMissedVBlankCount();
    static void ResetMissedVBlankCount();
    static void ForceFIFOComplete();
    // Whether the processor's FIFO read is idle.
    static bool IsReadIdle();
    // Host: the frame cycle as a fresh start finds it (no frame waiting, the
    // copy mutex free, no swap yet); for tests.
    static void ResetFrameCycle();

    // Direct operations.
    ENgcRenderStateCache& GetRenderStateCache() { return mCache; }
    void ApplyRenderStates() { mCache.Apply(false); }
    void SetAlpha(float alpha)
    {
        mAlpha = alpha;
        mTevDirty = true;
    }
    void UseShadowTexture(bool on) { mShadow = on; }
    void SetShadowAlpha(unsigned char alpha) { mShadowAlpha = alpha; }
    void SetVertexMorphing(bool on) { mMorphing = on; }

    // The light-and-TEV set-up every geometry handler runs before drawing.
    void LightAndTevSetup();
    // Rebuild of the lighting equation and of the texture environment. Until
    // lighting and the stages arrive these pass the vertex colour through.
    void UpdateLighting();
    void UpdateTEVStages(int layers, float alpha, std::uint32_t materialColour, bool shadow, bool vertexBlend);

    bool IsDone() const { return mDone; }
    int GetReturnDepth() const { return mReturnDepth; }
    EDLEntry* GetCurrentEntry() const { return mpCurrent; }
    EDL* GetNestedList() const { return mpNestedList; }
    bool IsTevDirty() const { return mTevDirty; }
    bool IsLightingDirty() const { return mLightingDirty; }
    void SetTevDirty() { mTevDirty = true; }
    void SetLightingDirty() { mLightingDirty = true; }
    void SetForceUpdate() { mForceUpdate = true; }
    // How often each opcode's handler has run, for diagnosis.
    std::uint64_t GetHandlerRuns(int op) const { return op >= 0 && op < kDLOpCount ? mRuns[op] : 0; }
    void ClearHandlerRuns();

    static const Handler m_jumpTable[kDLOpCount];

private:
    // The bracket of the 2-D handlers.
    void Begin2D(GXPosNrmMtx slot);
    void End2D();
    void DrawRectList(EDLEntry* e, bool rotated);
    // Moves past the rest of a record of more than one entry.
    void SkipRecord(const EDLEntry* e) { mpCurrent += EDLOpEntries(e->op) - 1; }
    void Unsupported(EDLEntry* e, bool& singleOutput);

    // Execution.
    EDLEntry* mpCurrent = nullptr;
    bool mDone = false;
    EDLEntry* mReturnStack[kReturnStackDepth] = {};
    int mReturnDepth = 0;
    EDL* mpNestedList = nullptr;
    bool mToldTooDeep = false;

protected:
    // What the frame cycle, the video set-up and the drawing commands keep;
    // their handlers read and write it as they join the table.

    // Video and frames; set up with the video.
    GXRenderModeObj mRenderMode;
    void* mXfb[2] = {};
    int mXfbIndex = 0;
    void* mpCurrentXfb = nullptr;
    std::uint32_t mXfbSize = 0;
    std::uint32_t mXfbStride = 0;
    void* mpFifoMemory = nullptr;
    GXFifoObj* mpFifo = nullptr;
    std::uint32_t mLastRetraceCount = 0;
    GXColor mClearColour{0, 0, 0, 127};
    std::uint32_t mClearDepth = 0xFFFFFF;
    bool mClearFlag = true;
    bool mGXInitialised = false;
    NGCRendererFogImpl mFog;
    NGCRendererAAImpl mAA{mRenderMode, mpCurrentXfb};

    // Drawing state.
    float mAlpha = 1.0f;
    std::uint32_t mMaterialColour = 0xFFFFFFFF;
    int mLayerCount = 0;
    EMaterial mMaterial{};
    EShaderRenderPassDef mPassDefs[2];
    EMat4 mLayerTextureMatrices[2];
    ETexture* mLayerTextures[2] = {};
    void* mpCurrentShader = nullptr;
    std::uint8_t mStagesWithTexture = 0;
    bool mTevDirty = true;
    bool mLightingDirty = true;
    bool mForceUpdate = false;
    bool mVertexBlend = false;
    bool mShadow = false;
    std::uint8_t mShadowAlpha = 32;
    bool mFirstTexCoord = false;
    bool mSecondTexCoord = false;
    bool mCoPlanarMode = false;
    bool mCoPlanarMask = false;
    std::uint8_t mDepthTest[3] = {};
    EMat4 mWindowMatrix;
    EMat4 mModelMatrices[kMaxModelMatrices];
    int mModelMatrixCount = 0;
    Mtx mInvTransposeView = {};
    Mtx mIdentity = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};
    ELights mLights;
    std::uint8_t mDirLightCount = 0;
    std::uint8_t mPointLightCount = 0;
    void* mpParticles = nullptr;
    unsigned int mParticleCount = 0;
    unsigned int mParticleValue = 0;
    float mMorphWeights[24] = {};
    bool mMorphing = true;
    ENgcRenderStateCache mCache;
    // The light map's texture resource, taken when first needed.
    void* mpLightMapTexture = nullptr;

    std::uint64_t mRuns[kDLOpCount] = {};
};

// The video refresh rate the frame-rate figure is counted in.
extern int _tvHZ;

// The block size of the last scramble.
extern int _ngcScrambleRectPixels;

// The light templates the lights are made from.
extern GXLightObj gBaseDirLightObj;
extern GXLightObj gBasePointLightObj;
// The clear colour's alpha.
inline constexpr std::uint8_t clear_alpha = 127;

// The frame cycle's shared state, written on the application thread and in
// the retrace, breakpoint and draw-sync callbacks.
class EMutex;
// Held from the end of a frame until the frame is on the screen.
extern EMutex s_copyMutex;
extern EEvent* s_frameEvent;
extern void* s_frameXfb;
extern volatile std::uint8_t s_frameAvailable;
extern volatile std::uint8_t s_breakPointSet;
extern volatile std::uint16_t s_lastTokenFromGX;
// Blanks since a retrace last found a finished frame; -1 until the first.
extern volatile std::int32_t s_missedVBlanks;
extern int _fps;
extern int _ngcFrameCount;
extern int _ngcVerts;
extern int _ngcStrips;
extern int _ngcStateChangesPerFrame;
extern float _ngcAveClocksPerVert;
extern float _ngcAveStripLength;
extern int _vertsperframe;
extern float _aveclockspervert;
extern float _avestriplength;

// The idle loop's watchdog: after more than 60 blanks without a finished
// frame, a frame the processor still reads is marked finished.
void CheckRenderFIFOError();
// Rebuilds the two orthographic projections for widescreen (wide) or the
// plain screen; nothing without widescreen.
void SetOrthoProjectionMode(bool wide);
// A renderer that goes is no longer the one the retrace shows frames of.
void ForgetFrameRenderer(ENgcRenderer* renderer);

// The one renderer; made with the program when something names it.
extern ENgcRenderer _ngcRenderer;
