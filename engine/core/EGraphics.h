// What the engine asks of the renderer's graphics device for resources:
// texture and shader objects, and the renderer's texture stages. The renderer
// derives its device from EGraphics and installs it in _pGfx before the
// engine starts; until then the base device makes the host's memory textures
// and plain shaders, and there is no current renderer.
#pragma once

#include "foundation/thread/EThread.h"

#include <atomic>

class ETexture;
class EShader;
struct ETextureDef;
struct EShaderDef;
class ERC;
class EDL;
class EMat4;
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

class EGraphics
{
public:
    EGraphics() = default;
    virtual ~EGraphics() = default;
    EGraphics(const EGraphics&) = delete;
    EGraphics& operator=(const EGraphics&) = delete;

    // A texture built for the definition, or null when the object cannot be
    // had or the definition is refused.
    ETexture* CreateTexture(const ETextureDef& def, bool renderTarget);
    // Null does nothing. A texture selected in a stage of the current
    // renderer is deselected first.
    void Destroy(ETexture* texture);
    // A shader for the definition, or null.
    virtual EShader* CreateShader(EShaderDef& def);
    virtual void Destroy(EShader* shader);
    // Finishes queued rendering before memory it may read is rewritten.
    virtual void Flush();

    int GetTextureCount() const { return mTextureCount.load(); }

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
    // The matrix that turns a normal in -1..1 into texture coordinates 0..1.
    virtual const EMat4& GetNormalMapMatrix() const;
    // Records the movie's current frame into the context. The engine's movie
    // cannot name the renderer's context, so the renderer's device does it.
    virtual void MovieFrame(ERC* rc, EMovie* movie);

protected:
    virtual ETexture* AllocTexture();

private:
    std::atomic<int> mTextureCount{0};
};

// The graphics device; never null (the base device until a renderer
// installs its own).
extern EGraphics* _pGfx;
// The current renderer, null before one exists.
extern ERenderer* _pRend;
ERenderer* GetCurrentRenderer();
