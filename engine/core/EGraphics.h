// What the engine asks of the renderer's graphics device for resources:
// texture and shader objects, and the renderer's texture stages. The renderer
// derives its device from EGraphics and installs it in _pGfx before the
// engine starts; until then the base device makes the host's memory textures
// and plain shaders, and there is no current renderer.
#pragma once

#include "foundation/math/EMat4.h"
#include "foundation/math/EVector.h"
#include "foundation/thread/EThread.h"

#include <atomic>

class ETexture;
class EShader;
class ERenderSurface;
struct ERenderSurfaceDef;
struct ETextureDef;
struct EShaderDef;
class ERC;
class EDL;
class EMovie;

// The two kinds of render context: an immediate one runs its list as soon as
// it is closed or sent; a retained one hands its list to the caller, who
// replays it and frees it later.
enum RCMode : int
{
    RC_IMMEDIATE = 0,
    RC_RETAINED = 1,
};

// The renderer as the engine knows it: the console renderer fills in the
// queries and the full-scene passes.
class ERenderer : public EThread
{
public:
    ~ERenderer() override = default;
    virtual void Reserved1() {}
    virtual void Reserved2() {}
    // The texture selected in a texture stage, or null.
    virtual ETexture* GetCurrentTexture(int stage) const = 0;
    virtual int GetNumberOfFullScenePasses() { return 1; }
    virtual void BeginFullScenePass(int pass) { (void)pass; }
    virtual void EndFullScenePass(int pass) { (void)pass; }
    // Takes the texture out of every stage it is selected in.
    virtual void DeselectTextures(ETexture* texture) = 0;
};

struct EViewport;
template <typename T>
struct TRect;
class ERFont;

class EGraphics
{
public:
    static constexpr int kMaxCensorRects = 16;
    static constexpr float kWideScreenXScale = 0.888889f;
    static constexpr float kWideScreenXOffset = 100.0f;

    // A rectangle the next frame scrambles: unit screen corners, the
    // maximum's z is the scramble's depth.
    struct CensorRect
    {
        bool used = false;
        EVec3 min;
        EVec3 max;
        bool flag = false;
    };

    EGraphics();
    virtual ~EGraphics() = default;
    EGraphics(const EGraphics&) = delete;
    EGraphics& operator=(const EGraphics&) = delete;

    // Life cycle: the base marks itself initialised, sets a black clear and
    // the normal-map matrix, and answers whether the scheduler started
    // (true without one).
    virtual bool Init();

    // Frames: begin queues the frame-buffer set-up; end deselects the
    // textures, completes the engine's frame and queues the swap.
    virtual void BeginFrame();
    virtual void EndFrame();
    bool IsInFrame() const { return mInFrame; }
    bool IsInitialised() const { return mInitialised; }

    virtual void SetBackgroundColor(const EVec3& colour, int alpha, bool clear);
    virtual void GetBackgroundColor(EVec3& colour, int& alpha) const;
    virtual bool FrameBufferClearFlag() const { return mFrameBufferClear; }
    virtual bool FrameBufferClearRequestFlag() const { return mFrameBufferClearRequest; }
    // The executor copies the request into the flag at the start of a frame.
    void SetFrameBufferClearFlag(bool on) { mFrameBufferClear = on; }
    virtual ETexture* GetShadowMapTexture() { return nullptr; }
    virtual void GetOutputRect(TRect<float>& out, int) const;
    virtual void GetScissorRect(TRect<float>* out, const TRect<float>& in, const TRect<float>&) const;
    virtual void DrawCensorRects(ERC* rc) { (void)rc; }

    // A texture built for the definition, or null when the object cannot be
    // had or the definition is refused.
    ETexture* CreateTexture(const ETextureDef& def, bool renderTarget);
    // Null does nothing. A texture selected in stage 0 or 1 of the current
    // renderer deselects both stages first.
    void Destroy(ETexture* texture);
    // A shader for the definition, or null.
    virtual EShader* CreateShader(EShaderDef& def);
    virtual void Destroy(EShader* shader);
    // Finishes queued rendering before memory it may read is rewritten.
    virtual void Flush();
    // Selects no texture on stages 0 and 1.
    virtual void DeselectTextures();

    int GetTextureCount() const { return mTextureCount.load(); }
    int GetShaderCount() const { return mShaderCount; }
    int GetRenderSurfaceCount() const { return mRenderSurfaceCount; }
    // A surface made for the definition, or null when it cannot be had.
    ERenderSurface* CreateRenderSurface(const ERenderSurfaceDef& def);
    // Finishes queued rendering first; null does nothing.
    virtual void Destroy(ERenderSurface* surface);

    // Render contexts and their display lists. The renderer's device makes
    // them; this base device has none, so Open answers null and nothing
    // records.
    virtual ERC* Open(RCMode mode);
    // Null answers null. An immediate context's list runs and null is
    // answered; a retained context answers its list.
    virtual EDL* Close(ERC* rc);
    virtual EDL* AllocDisplayList(RCMode mode);
    // Runs the list; with deleteAfter it is freed once it has run.
    virtual void Execute(EDL* list, bool deleteAfter);
    // Frees a retained list; null does nothing.
    virtual void Destroy(EDL* list);
    // The immediate context while it is open, else null.
    ERC* GetImmediateContext() const { return mpImmediateRC; }
    // The matrix that turns a normal in -1..1 into texture coordinates 0..1.
    virtual const EMat4& GetNormalMapMatrix() const;
    virtual void SetUpNormalMapMatrix();
    // Records the movie's current frame into the context. The engine's movie
    // cannot name the renderer's context, so the renderer's device does it.
    virtual void MovieFrame(ERC* rc, EMovie* movie);

    // Screen.
    virtual float GetFarZVal() const { return 0.0f; }
    virtual float GetNearZVal() const { return 1.0f; }
    virtual float GetScreenAspect() const { return mScreenAspect; }
    // Answers the previous aspect.
    virtual float SetScreenAspect(float aspect);
    virtual int GetScreenWidth() const { return mScreenWidth; }
    virtual int GetScreenHeight() const { return mScreenHeight; }
    // The renderer reports the frame-buffer size from its video set-up.
    void SetScreenSize(int width, int height)
    {
        mScreenWidth = width;
        mScreenHeight = height;
    }
    virtual int GetMaxTextureXSize() const { return 1024; }
    virtual int GetMaxTextureYSize() const { return 1024; }
    void SetWiiWideScreen(bool on);
    bool GetWiiWideScreen() const { return mWideScreen; }
    float GetWiiWideScreenXScale() const { return mWideScreenXScale; }
    float GetWiiWideScreenXOffset() const { return mWideScreenXOffset; }
    float GetWiiWideScreenXOffsetScaled() const { return mWideScreenXOffsetScaled; }
    void ComputeViewport(EViewport& viewport, const TRect<float>& rect) const;
    virtual EVec2 GetFrameBufferTextureCoordinate(EVec2 v) const { return v; }

    // Censor rectangles: at most 16 a frame; more are dropped.
    void SetCensorRect(const EVec3& min, const EVec3& max, bool flag);
    int GetCensorRectCount() const { return mCensorRectCount; }
    const CensorRect& GetCensorRect(int i) const { return mCensorRects[i]; }

    // The system font and the timing overlay.
    void LoadSystemFont();
    void DeleteSystemFont();
    ERFont* GetSystemFont() const { return mpSystemFont; }
    void DisplayTiming(bool on, const EVec2& pos);
    bool IsShowingTiming() const { return mShowTiming; }
    // Draws the overlay through an immediate context; the renderer's device
    // can record text.
    virtual void DrawTiming() {}

protected:
    virtual ETexture* AllocTexture();
    virtual ERenderSurface* AllocRenderSurface();
    void CountShader(int by) { mShaderCount += by; }
    void CountRenderSurface(int by) { mRenderSurfaceCount += by; }
    void ClearCensorRects();
    const EVec2& GetTimingPosition() const { return mTimingPosition; }

    bool mInFrame = false;
    bool mInitialised = false;
    bool mFrameBufferClear = true;
    bool mFrameBufferClearRequest = true;
    bool mShowTiming = false;
    int mScreenWidth = -1;
    int mScreenHeight = -1;
    int mRenderSurfaceCount = 0;
    int mShaderCount = 0;
    EMat4 mNormalMapMatrix;
    EVec3 mBackgroundColour{0.0f, 0.0f, 0.0f};
    int mBackgroundAlpha = 255;
    ERFont* mpSystemFont = nullptr;
    EVec2 mTimingPosition;
    CensorRect mCensorRects[kMaxCensorRects];
    int mCensorRectCount = 0;
    float mScreenAspect = 4.0f / 3.0f;
    bool mWideScreen = false;
    float mWideScreenXScale = 1.0f;
    float mWideScreenXOffset = 0.0f;
    float mWideScreenXOffsetScaled = 0.0f;
    ERC* mpImmediateRC = nullptr;

private:
    std::atomic<int> mTextureCount{0};
};

// The widescreen x offset of the device in whole pixels.
int GetWidescreenOffset();

// The graphics device; never null (the base device until a renderer
// installs its own).
extern EGraphics* _pGfx;
// The current renderer, null before one exists.
extern ERenderer* _pRend;
ERenderer* GetCurrentRenderer();
