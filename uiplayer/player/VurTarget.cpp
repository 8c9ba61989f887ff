/*
 * Builds and tears down one player instance and keeps the global pointers to the target being
 * updated, the one being drawn and the default one. The constructor makes the animation target,
 * render-tree manager, loader and linker, held by raw pointers that this object owns; Shutdown
 * deletes them in a fixed order while this target is the current one. The destructor runs Shutdown
 * as well, so calling it beforehand is optional.
 */
#include "uiplayer/player/VurTarget.h"

#include "uiplayer/host/VurInitParms.h"
#include "uiplayer/interp/VurActionInterpreter.h"
#include "uiplayer/timeline/VurAnimationTarget.h"
#include "uiplayer/timeline/VurLoader.h"

VurTarget* gpCurrentTargetRuv = nullptr;
VurTarget* gpCurrentTargetRender = nullptr;
VurTarget* gpDefualtTarget = nullptr;

VurTarget* GetTargetRuv()
{
    return gpCurrentTargetRuv;
}

VurTarget* GetTargetRender()
{
    return gpCurrentTargetRender;
}

VurTargetInitParams VurTargetInitParams::From(const vurhost::VurInitParmsT& parms)
{
    using W = vurhost::VurInitParmsT;
    VurTargetInitParams out;
    out.intervalTimers = parms.Get(W::kIntervalTimers);
    out.inputQueueLength = parms.Get(W::kInputQueueLength);
    out.valueSetCapacity = parms.Get(W::kValueSetCapacity);
    out.holderSetCapacity = parms.Get(W::kHolderSetCapacity);
    out.targetParameter = parms.Get(W::kTargetParameter);
    out.actionQueueLength = parms.Get(W::kActionQueueLength);
    return out;
}

VurTarget::VurTarget(const vurhost::VurInitParmsT& parms)
    : mParams(VurTargetInitParams::From(parms)), mAnimationTarget(new VurAnimationTarget(parms)),
      mRenderTreeManager(new VurBCRenderTreeManager())
{
    // The linker is given references to the loader and the animation target, so both must exist
    // before it is made.
    mLoader = new VurLoader();
    mLinker = new VurLinker(*mLoader, *mAnimationTarget);
    if (!gpDefualtTarget)
        gpDefualtTarget = this;
}

VurTarget::~VurTarget()
{
    Shutdown();
    // No other live target is promoted: the default stays null until the next target is
    // constructed.
    if (gpDefualtTarget == this)
        gpDefualtTarget = nullptr;
}

void VurTarget::Shutdown()
{
    if (!mAnimationTarget && !mRenderTreeManager)
        return;
    VurTarget* const previous = gpCurrentTargetRuv;
    gpCurrentTargetRuv = this;
    gpCurrentTargetRender = this;
    // The old value is put back at the end, so a shutdown run inside another leaves the outer one
    // still marked as shutting down.
    const bool wasShuttingDown = gVurActionInterpreter.shuttingDown;
    gVurActionInterpreter.shuttingDown = true;

    mAnimationTarget->Levels().PreDestroy();
    VurAnimationTarget::CleanRemList();
    // Zombie roots go now, whatever still refers to their movies' code.
    VurUpdateZombieVector(true);
    delete mLoader;
    mLoader = nullptr;
    delete mLinker;
    mLinker = nullptr;
    delete mAnimationTarget;
    mAnimationTarget = nullptr;
    // What the animation target released waits for its release pass too.
    VurAnimationTarget::CleanRemList();

    gVurActionInterpreter.shuttingDown = wasShuttingDown;
    next = nullptr;
    further = nullptr;
    mRenderTreeManager->Render_Shutdown();
    delete mRenderTreeManager;
    mRenderTreeManager = nullptr;
    // Back to the target that was being updated before, unless it was this.
    gpCurrentTargetRuv = previous == this ? nullptr : previous;
    gpCurrentTargetRender = gpCurrentTargetRuv;
}
