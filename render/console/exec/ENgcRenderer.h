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
#include "render/console/exec/NGCRendererTevImpl.h"
#include "render/console/state/ENgcRenderStateCache.h"
#include "render/context/EDLEntry.h"

#include <cstdint>
#include <vector>

class EDL;
class EEvent;
class ERC;
struct EGEVert;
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

    // Runs one record outside any list: the console context hands its state
    // calls over this way, built on its stack.
    void RunRecord(EDLEntry* record);

    // Viewport, matrices, textures, mode words, tests, blends and the shader.
    void Viewport(EDLEntry* e);
    // Leaves the surface being drawn into (its pixels are copied out) and
    // starts drawing into the entry's surface, or the screen for none.
    void RenderSurface(EDLEntry* e);
    void Scissor(EDLEntry* e);
    void ModelMatrices(EDLEntry* e);
    void ViewMatrix(EDLEntry* e);
    void ProjectionMatrix(EDLEntry* e);
    void WindowMatrix(EDLEntry* e);
    void TextureMatrix(EDLEntry* e);
    void Texture(EDLEntry* e);
    void EnableGeometryModes(EDLEntry* e);
    void DisableGeometryModes(EDLEntry* e);
    void SetGeometryModes(EDLEntry* e);
    void EnableRasterModes(EDLEntry* e);
    void DisableRasterModes(EDLEntry* e);
    void SetRasterModes(EDLEntry* e);
    void ModelMatrixIndices(EDLEntry* e);
    void Material(EDLEntry* e);
    void ZTest(EDLEntry* e);
    void AlphaTest(EDLEntry* e);
    void SetCombineMode(EDLEntry* e);
    void SetBlendMode(EDLEntry* e);
    void Stencil(EDLEntry* e);
    void Shader(EDLEntry* e);

    void SetViewport(float left, float top, float width, float height);
    // At most kMaxModelMatrices are taken.
    void ModelMatrices(const EMat4* m, int n);
    // Palette slot 0 to 3; index 254 or 255 is the identity, and an index
    // past the table changes nothing.
    void ModelMatrixIndex(int slot, int index);
    // Answers the stage's first texture coordinate, or -1 for no texture.
    int SetTexture(ETexture* texture, int stage);
    void SetShader(EShader* shader, unsigned int flags);
    void SetShaderPass(int layer);
    void SetCoPlanarMode(bool on);
    void BeginDrawCoPlanarMask() { mCoPlanarMask = true; }
    void EndDrawCoPlanarMask() { mCoPlanarMask = false; }

    int GetStagesWithTexture() const { return mStagesWithTexture; }
    int GetModelMatrixCount() const { return mModelMatrixCount; }
    const EMat4& GetModelMatrix(int i) const { return mModelMatrices[i]; }
    const EMat4& GetWindowMatrix() const { return mWindowMatrix; }
    const EMaterial& GetMaterial() const { return mMaterial; }
    const EShaderRenderPassDef& GetPassDef(int i) const { return mPassDefs[i]; }
    const std::uint8_t* GetDepthTest() const { return mDepthTest; }
    int GetLayerCount() const { return mLayerCount; }
    bool IsLightingOn() const { return mLightingOn; }
    float GetProjNear() const { return mProjNear; }
    float GetProjFar() const { return mProjFar; }
    const EMat4& GetLayerTextureMatrix(int i) const { return mLayerTextureMatrices[i]; }

    // Geometry: strips, quads, lines, triangle lists, precompiled lists,
    // sprites, particles and vertex morphing.
    void TriStrip(EDLEntry* e);
    void QuadList(EDLEntry* e);
    void LineList(EDLEntry* e);
    void LineStrip(EDLEntry* e);
    void TriStripPacked(EDLEntry* e);
    void SpriteListPacked(EDLEntry* e);
    void TriStripPackedInt(EDLEntry* e);
    void NgcGXDisplayListInt(EDLEntry* e);
    void NgcGXDisplayList(EDLEntry* e);
    void NgcTriListInt(EDLEntry* e);
    void NgcTriList(EDLEntry* e);
    void NgcScreenTriList(EDLEntry* e);
    void VertexMorph(EDLEntry* e);
    void VertexMorphEnd(EDLEntry* e);

    void TriStrip(const EGEVert* verts, int n);
    void LineList(const EGEVert* verts, int n);
    void LineStrip(const EGEVert* verts, int n);
    // With a command list, blend carries the list's size.
    void TriStripPacked(int n, const float* pos, const float* uv, const unsigned char* colours,
                        const signed char* normals, const unsigned char* blend, const unsigned char* commandList,
                        bool twoSets);
    void QuadList(int n, const float* pos, const float* uv, const unsigned char* colours, const signed char* normals,
                  const unsigned char* blend, const unsigned char* commandList, bool twoSets);
    void SpriteListPacked(int n, const float* pos, const float* uv, const unsigned char* colours,
                          const signed char* normals, const unsigned char* blend);
    // The buffer of n 64-byte particle records the caller fills; null when
    // it could not be had.
    void* ParticleListBegin(unsigned int n, unsigned int value);
    void ParticleListEnd(unsigned int n);
    void* GetParticleBuffer() const { return mpParticles; }
    void VertexMorphWeightsList(const float* weights);
    bool IsMorphing() const { return mMorphing; }

    // CPU skinning with the four palette matrices.
    void WeightedBlend(GXPrimitive primitive, int n, const float* pos, const signed char* normals, const float* uv,
                       const unsigned char* colours, const unsigned char* blend, bool twoSets);
    void WeightedBlendInt(GXPrimitive primitive, int stride, int n, const short* pos, const signed char* normals,
                          const short* uv, const unsigned char* colours, const unsigned char* blend, bool twoSets);
    void NgcGXDisplayListApplyAndCall(const unsigned char* list, unsigned int size);
    // The per-layer stage set-up of a multi-pass list.
    void UpdateTEVStagesSimple(int layers, int layer, float alpha, bool shadow);

    // Compiles packed arrays into a console command list that the list owns:
    // answers the block (null when it cannot be had) and its size in bytes.
    static unsigned char* CreateGXDisplayList(EDL* list, GXPrimitive primitive, int n, const float* pos,
                                              const float* uv, const unsigned char* colours, const signed char* normals,
                                              unsigned int& size, bool twoSets);
    static unsigned char* CreateGXDisplayList(EDL* list, GXPrimitive primitive, int n, const short* pos,
                                              const short* uv, const unsigned char* colours, const signed char* normals,
                                              unsigned int& size, bool twoSets, bool blend);
    static unsigned char* CreateGXDisplayList(EDL* list, GXPrimitive primitive, int nIndices,
                                              const unsigned short* indices, int nVertices, const float* pos,
                                              const float* uv, const unsigned char* colours, const signed char* normals,
                                              unsigned int& size, bool twoSets);
    static unsigned char* CreateGXDisplayList(EDL* list, GXPrimitive primitive, int nIndices,
                                              const unsigned short* indices, int nVertices, const short* pos,
                                              const short* uv, const unsigned char* colours, const signed char* normals,
                                              unsigned int& size, bool twoSets);

    void SetSecondTexCoord(bool on) { mSecondTexCoord = on; }
    bool HasSecondTexCoord() const { return mSecondTexCoord; }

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
    // The fog object's setters; the colour is taken as four bytes.
    void SetFogType(FogType type, float start, float end) { mFog.SetFogType(type, start, end); }
    void SetFogValues(float value, const EVec4& colour);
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
    // A frame end waiting for the previous frame's copy goes on.
    static void ReleaseCopyWait();

    // Direct operations.
    ENgcRenderStateCache& GetRenderStateCache() { return mCache; }
    NGCRendererTevImpl& GetTev() { return mTev; }
    bool HasFirstTexCoord() const { return mFirstTexCoord; }
    void ApplyRenderStates() { mCache.Apply(false); }
    void SetAlpha(float alpha)
    {
        mAlpha = alpha;
        mTevDirty = true;
    }
    void UseShadowTexture(bool on) { mShadow = on; }
    void SetShadowAlpha(unsigned char alpha) { mShadowAlpha = alpha; }
    unsigned char GetShadowAlpha() const { return mShadowAlpha; }
    void SetVertexMorphing(bool on) { mMorphing = on; }

    // The light-and-TEV set-up every geometry handler runs before drawing.
    void LightAndTevSetup();
    // Rebuild of the lighting equation (channel controls, their colours and
    // the hardware lights) and of the texture environment.
    void UpdateLightingEquation();

    // Lighting. The Lights command takes at most four directional and four
    // point lights.
    static constexpr int kMaxNbPointLights = 4;
    static constexpr int kMaxNbDirLights = 4;
    void Lights(EDLEntry* e);
    void Lights(int dirCount, int pointCount, const ELights* lights);
    // The game's sun and moon: only without hardware lights, as two
    // directional lights through the light map.
    void SetupSunMoon(ELights* lights);
    void UpdateSoftwareLight();
    void SetLightingOn();
    void SetLightingOff();
    void EnableVertexBlend(bool on);
    bool IsVertexBlendOn() const { return mVertexBlend; }
    bool IsForceUpdate() const { return mForceUpdate; }
    // Renders the software light map into the device's light texture once a
    // frame; nothing with hardware lights.
    void RenderLightMap(ERC* rc);
    const ELights& GetLights() const { return mLights; }
    int GetDirLightCount() const { return mDirLightCount; }
    int GetPointLightCount() const { return mPointLightCount; }
    void* GetLightMapTexture() const { return mpLightMapTexture; }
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
    // The texture set-up takes a material colour word, but no command
    // carries one: the material's colours reach the picture through the
    // lighting's channel colours, and the word always says "none".
    static constexpr std::uint32_t kMaterialColour = 0xFFFFFFFF;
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
    // The floats of a quad batch, kept between batches.
    std::vector<float> mQuadVertexData;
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
    // The stage program of the current shader, passes and textures.
    NGCRendererTevImpl mTev{mCache, mPassDefs, mLayerTextures, mLayerTextureMatrices, mFirstTexCoord, mSecondTexCoord};
    // The light map's texture resource, taken when first needed.
    void* mpLightMapTexture = nullptr;

    std::uint64_t mRuns[kDLOpCount] = {};
    // Of the state commands: the lit flag of the current shader and the
    // projection's near and far values the fog reads.
    bool mLightingOn = false;
    float mProjNear = 0.0f;
    float mProjFar = 0.0f;
};

// The video refresh rate the frame-rate figure is counted in.
extern int _tvHZ;

// The block size of the last scramble.
extern int _ngcScrambleRectPixels;

// The light templates the lights are made from.
extern GXLightObj gBaseDirLightObj;
extern GXLightObj gBasePointLightObj;
// Light-set colours are scaled by these as the Lights command takes them.
extern float _gxDiffuseLightMultiplier;
extern float _gxAmbientLightMultiplier;
extern const GXColor _gxWhite;
// The texture the light map's rendering reads its ramp from.
inline constexpr const char* kLightRampTextureName = "LIGHT_RAMP_64X64_SPEC0";
// The light-object helpers: three position floats, and the negated vector
// as the direction.
void QZ_GXInitLightPosvInternal(GXLightObj* light, unsigned long* position);
void QZ_GXInitLightDirv(GXLightObj* light, Vec* direction);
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

// Serialises the compilation of console command lists: the list builder's
// current list is process-wide.
class EMutex;
extern EMutex _ngcCreateGXMutex;

// The alpha-test threshold of a pass is scaled by this into the reference.
extern float _ngcAlphaTestThresholdMultiplier;

// Engine matrices (row vectors, translation in the fourth row) into the
// processor's (column vectors, translation in the fourth column).
void EMatToMtx34(const EMat4& m, Mtx out);
void EMatToMtx44(const EMat4& m, Mtx44 out);
