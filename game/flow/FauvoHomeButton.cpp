/*
 * Runs the console's home menu inside the game's frame loop and gives sound, pointer and render
 * state back when the game goes on. Init creates the menu and loads its data; after that
 * UpdateDraw acts only while the menu is not enabled and PostFrameUpdate only while it is.
 * PostFrameUpdate keeps its caller waiting in a frame loop of its own until the menu leaves state
 * 1, then acts on the button chosen. Both reach the renderer through one shared set of hooks, and
 * the pause marks remember which sounds the menu itself stopped.
 */
#include "game/flow/FauvoHomeButton.h"

#include "engine/console/ENgcEngine.h"
#include "engine/console/audio/ENgcAudioServices.h"
#include "engine/console/input/EControllerManager.h"
#include "engine/core/EGraphics.h"
#include "engine/core/ERenderServices.h"
#include "foundation/memory/QZHeap.h"
#include "platform/gx/GX.h"
#include "platform/gx/GXBackend.h"
#include "platform/vi/VI.h"
#include "render/console/exec/ENgcRenderer.h"
#include "render/effects/FrameEffects.h"

#include <cstdio>
#include <utility>

FauvoHomeButton _wiiHomeButton;

namespace
{

// Shared by the whole program and empty until SetFrameHooks. A hook is tested before it is called,
// because calling an empty std::function throws.
FauvoHomeButton::FrameHooks sFrameHooks;

bool WideScreen()
{
    return sFrameHooks.wideScreen && sFrameHooks.wideScreen();
}

void InvalidateStates(bool apply)
{
    if (sFrameHooks.invalidateStates)
        sFrameHooks.invalidateStates(apply);
}

void ForceDisableFullSceneAA(bool disable)
{
    if (_pRenderServices)
        _pRenderServices->ForceDisableFullSceneAA(disable);
}

} // namespace

void* HBAllocFuncAlign(const char*, std::uint32_t size, std::uint32_t alignment)
{
    return ResourceHeap()->MallocAligned(size, alignment, 0, 0);
}

void* HBAllocFunc(const char*, std::uint32_t size)
{
    return ResourceHeap()->Malloc(size, 0);
}

// Takes blocks from both allocators above, since both draw on the resource heap.
void HBFreeFunc(void* block)
{
    ResourceHeap()->Free(block);
}

void FauvoHomeButton::SetFrameHooks(FrameHooks hooks)
{
    sFrameHooks = std::move(hooks);
}

FauvoHomeButton::FrameHooks& FauvoHomeButton::GetFrameHooks()
{
    return sFrameHooks;
}

FauvoHomeButton::FrameHooks FauvoHomeButton::RendererFrameHooks()
{
    FrameHooks hooks;
    // The lambdas capture nothing and read the globals when they run, so the set can be made
    // before the graphics device or the render services exist.
    hooks.wideScreen = [] { return _pGfx && _pGfx->GetWiiWideScreen(); };
    hooks.beginFrame = [] {
        // Each of the menu's frames is a retrace of a scripted run's clock,
        // as a game frame is; its retraces show the frame before only once
        // the processor has drawn it, or the next frame's end waits for a
        // swap that never comes.
        if (VIHostHasFrameClock())
            GXHostWaitIdle();
        VIHostBeginFrame();
        if (_pRenderServices)
            _pRenderServices->BeginFrame();
    };
    hooks.drawPrevFrame = [] { DrawPrevFrameBufferToScreen(); };
    hooks.fullScenePasses = [] { return _ngcRenderer.GetNumberOfFullScenePasses(); };
    hooks.beginPass = [](int pass) { _ngcRenderer.BeginFullScenePass(pass); };
    hooks.endPass = [](int pass) { _ngcRenderer.EndFullScenePass(pass); };
    hooks.invalidateStates = [](bool apply) {
        ENgcRenderStateCache& cache = _ngcRenderer.GetRenderStateCache();
        cache.Invalidate();
        if (apply)
            cache.Apply(false);
    };
    hooks.endFrame = [] {
        if (_pRenderServices)
            _pRenderServices->EndFrame();
    };
    return hooks;
}

void FauvoHomeButton::KeepFrameForMenu(bool keep)
{
    _ngcRenderer.GetAA().EnablePrevFrameCopy(keep);
}

FauvoHomeButton::~FauvoHomeButton()
{
    Shutdown();
}

void FauvoHomeButton::Shutdown()
{
    // Only the game's own object installs this callback, so shutting down another object must not
    // remove it. The second test leaves alone a different function that has been put there since.
    if (this == &_wiiHomeButton && _pHomeButtonDiskEjectUpdate == HomeButton_DiskEjectUpdate)
        _pHomeButtonDiskEjectUpdate = nullptr;
    mInitialised = false;
    TRCHomeButton::Destroy(mpMenu);
    mpMenu = nullptr;
}

int FauvoHomeButton::Init()
{
    TRCWiiInit init;
    init.allocAligned = HBAllocFuncAlign;
    init.alloc = HBAllocFunc;
    init.free = HBFreeFunc;
    mpMenu = TRCHomeButton::Create(&init);
    // A menu that was created but could not load its data counts as a failure too: it is
    // destroyed, and the null pointer then turns Enable, Disable and both updates into no-ops.
    if (!mpMenu || !mpMenu->Init(kDataDirectory, TRCHomeButton::kInputKPAD))
    {
        TRCHomeButton::Destroy(mpMenu);
        mpMenu = nullptr;
        return 1;
    }
    mInitialised = true;
    // The disc check asks the game's object while the disc is out.
    if (this == &_wiiHomeButton)
        _pHomeButtonDiskEjectUpdate = HomeButton_DiskEjectUpdate;
    return 0;
}

void FauvoHomeButton::Enable()
{
    if (mpMenu)
        mpMenu->EnableHomeMenu();
}

void FauvoHomeButton::Disable(int x, int y)
{
    if (mpMenu)
        mpMenu->DisableHomeMenu(x, y);
}

void FauvoHomeButton::UpdateDraw(bool pressed)
{
    if (!mInitialised || !mpMenu || mpMenu->IsEnabled())
        return;
    // Read before Update, which may end the icon. If the icon was active before and is gone after,
    // this frame still restores the render state; testing only afterwards would miss that last
    // frame.
    const bool wasActive = mpMenu->IsBanIconActive();
    if (pressed)
        mpMenu->StartUpHomeMenu(WideScreen());
    mpMenu->Update();
    if (wasActive || mpMenu->IsBanIconActive())
    {
        InvalidateStates(true);
        PostRenderRestoreStates();
    }
}

void FauvoHomeButton::PostFrameUpdate(bool pressed)
{
    if (!mInitialised || !mpMenu || !mpMenu->IsEnabled() || !pressed)
        return;
    mpMenu->StartUpHomeMenu(WideScreen());
    // Has to be read before ToggleDPD(true), or the saved value would be the menu's setting and
    // not the game's.
    mSavedDPD = _pCtrlMan && _pCtrlMan->IsDPDEnabled() ? 1 : 0;
    if (_pCtrlMan)
        _pCtrlMan->ToggleDPD(true);
    if (mpMenu->GetMenuState() != 1)
        return;

    PauseAllSounds(true);
    ForceDisableFullSceneAA(true);
    // The game stands still: these frames draw only the last game frame and
    // the menu over it, until the player has chosen.
    while (mpMenu->GetMenuState() == 1)
    {
        if (sFrameHooks.beginFrame)
            sFrameHooks.beginFrame();
        else if (_pRenderServices)
            _pRenderServices->BeginFrame();
        // Repeated in each menu frame: it silences whatever has started since and keeps the audio
        // device updated while the game stands still. The repeat cannot lose the marks, because
        // pausing sets them and only resuming clears them.
        PauseAllSounds(true);
        if (sFrameHooks.drawPrevFrame)
            sFrameHooks.drawPrevFrame();
        // The menu advances only inside the pass loop, so the hook must answer at least 1 or the
        // outer loop would not end. With 2 passes the menu's Update runs twice in the frame, once
        // between each begin and end.
        const int passes = sFrameHooks.fullScenePasses ? sFrameHooks.fullScenePasses() : 1;
        for (int pass = 0; pass < passes; ++pass)
        {
            if (sFrameHooks.beginPass)
                sFrameHooks.beginPass(pass);
            mpMenu->Update();
            if (sFrameHooks.endPass)
                sFrameHooks.endPass(pass);
        }
        InvalidateStates(false);
        if (sFrameHooks.endFrame)
            sFrameHooks.endFrame();
        else if (_pRenderServices)
            _pRenderServices->EndFrame();
    }
    ForceDisableFullSceneAA(false);
    PostRenderRestoreStates();

    // Antialiasing and the swap tables are already back for every choice. The two reset choices
    // leave the sound paused and the pointer on, as the game does not continue; only the default
    // case undoes both.
    switch (mpMenu->GetSelectedButton())
    {
    case HBM_SELECT_BTN1:
        RequestReset(kResetReturnToMenu);
        break;
    case HBM_SELECT_BTN2:
        RequestReset(kResetButton);
        break;
    default:
        if (_pCtrlMan)
            _pCtrlMan->ToggleDPD(mSavedDPD != 0);
        PauseAllSounds(false);
        break;
    }
}

void FauvoHomeButton::PauseAllSounds(bool pause)
{
    if (pause)
    {
        // The mark is set only if the player was still running. If the game had paused it before
        // HOME was pressed, the mark stays false and the resume below leaves it paused.
        if (_pSoundPlayerServices && !_pSoundPlayerServices->IsPaused())
        {
            mSoundPlayerPaused = true;
            _pSoundPlayerServices->PauseMusic();
            _pSoundPlayerServices->PauseSounds();
        }
        if (_pAudioDeviceServices)
        {
            if (_pAudioDeviceServices->IsPlayingMusic())
            {
                mMusicPaused = true;
                _pAudioDeviceServices->PauseMusic();
            }
            // Effects have no mark: they are paused here and resumed below whatever their state
            // was before.
            _pAudioDeviceServices->PauseEffects();
            _pAudioDeviceServices->Update();
            _pAudioDeviceServices->Update();
        }
        if (_pMoviePauseSound)
            _pMoviePauseSound(true);
        gAudioEnabled.store(0);
        return;
    }
    // Mirrors the pause, where the flag is cleared last: audio is enabled again before anything
    // resumes.
    gAudioEnabled.store(1);
    if (_pSoundPlayerServices && mSoundPlayerPaused)
    {
        _pSoundPlayerServices->ResumeSounds();
        _pSoundPlayerServices->ResumeMusic();
    }
    if (_pAudioDeviceServices)
    {
        if (mMusicPaused)
            _pAudioDeviceServices->ResumeMusic();
        _pAudioDeviceServices->ResumeEffects();
    }
    if (_pMoviePauseSound)
        _pMoviePauseSound(false);
    // Cleared so that the next pause records afresh; a stale mark would resume music that the menu
    // had not stopped.
    mMusicPaused = false;
    mSoundPlayerPaused = false;
}

void FauvoHomeButton::PostRenderRestoreStates()
{
    // The arguments after the table give the sources of red, green, blue and alpha. A colour of
    // (10, 20, 30, 40) reads as (10, 40, 40, 40) through the first table and as (30, 30, 30, 40)
    // through the second.
    GXSetTevSwapModeTable(GX_TEV_SWAP1, GX_CH_RED, GX_CH_ALPHA, GX_CH_ALPHA, GX_CH_ALPHA);
    GXSetTevSwapModeTable(GX_TEV_SWAP2, GX_CH_BLUE, GX_CH_BLUE, GX_CH_BLUE, GX_CH_ALPHA);
}
