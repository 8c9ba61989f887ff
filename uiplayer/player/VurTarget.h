// One running player: its animation target (levels, queued actions and
// timers), the loader and the linker of the movies it knows by name, and
// the render-tree manager that draws it.
#pragma once

#include "uiplayer/render/VurRenderTree.h"

#include <cstdint>

class VurAnimationTarget;
class VurLinker;
class VurLoader;
namespace vurhost
{
struct VurInitParmsT;
}

// The capacities a target is made with, each taken from a start-up word.
struct VurTargetInitParams
{
    std::uint32_t intervalTimers = 64;     // word 4
    std::uint32_t inputQueueLength = 64;   // word 7
    std::uint32_t valueSetCapacity = 64;   // word 2
    std::uint32_t holderSetCapacity = 512; // word 1
    std::uint32_t targetParameter = 512;   // word 0
    std::uint32_t actionQueueLength = 256; // word 3

    static VurTargetInitParams From(const vurhost::VurInitParmsT& parms);
};

class VurTarget
{
public:
    explicit VurTarget(const vurhost::VurInitParmsT& parms);
    // Shuts down.
    ~VurTarget();
    VurTarget(const VurTarget&) = delete;
    VurTarget& operator=(const VurTarget&) = delete;

    // Run as the current target with the interpreter shutting down: what the
    // animation target holds goes, the removal list is emptied, the zombie
    // roots are released whatever still counts them, the loader, the linker
    // and the animation target are destroyed and the current targets go back
    // to the ones before. Twice is harmless.
    void Shutdown();

    const VurTargetInitParams& Params() const { return mParams; }
    VurAnimationTarget* AnimationTarget() const { return mAnimationTarget; }
    VurLoader* Loader() const { return mLoader; }
    VurLinker* Linker() const { return mLinker; }
    VurBCRenderTreeManager* RenderTreeManager() const { return mRenderTreeManager; }

    // The player's list of targets, which the collector follows.
    VurTarget* next = nullptr;
    void* further = nullptr;

private:
    VurTargetInitParams mParams;
    VurAnimationTarget* mAnimationTarget = nullptr;
    VurLoader* mLoader = nullptr;
    VurLinker* mLinker = nullptr;
    VurBCRenderTreeManager* mRenderTreeManager = nullptr;
};

// The target being updated and the one being drawn; null before the player
// starts. The first target made is the default one.
extern VurTarget* gpCurrentTargetRuv;
extern VurTarget* gpCurrentTargetRender;
extern VurTarget* gpDefualtTarget;
VurTarget* GetTargetRuv();
VurTarget* GetTargetRender();
