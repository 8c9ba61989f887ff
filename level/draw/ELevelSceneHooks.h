// What the level's frame draw, shadows and ray casts ask of the world
// presentation, the camera, the interactors and the simulated objects above
// it. The game installs its own; the default is a headless scene: no house
// presentation, no camera, nobody selected, no interactor, no sequence
// and no wall fade. The fade volumes are aimed by the presentation before
// the level draws.
#pragma once

#include "foundation/math/EBound.h"
#include "foundation/math/EVector.h"

class EBaseInstance;
class EInstance;
class ELevelDrawData;
class ERC;
class ERLevel;
class E3DWindow;

// The simulated object behind a display-owned instance, as the cut-away
// rules see it.
struct ELevelOwnerView
{
    int room = 0;
    int story = 1;
    // Object data field 59 is 11.
    bool counter = false;
    bool roof = false;
    // A structure, window or prefab-shell object.
    bool structure = false;
    bool person = false;
    bool hasInteractions = false;
};

// The player's interactor (player 0).
struct ELevelInteractorView
{
    int room = 0;
    int story = 1;
    int type = 0;
    bool buildBuy = false;
};

// The camera's wall fade.
struct ELevelWallFadeView
{
    EVec3 eye;
    EVec3 interest;
    int eyeRoom = 0;
};

// A logical lot's high-detail shell, as the ray casts need it.
struct ELevelShell
{
    EInstance* instance = nullptr;
    bool highDetail = false;
};

class ELevelSceneHooks
{
public:
    virtual ~ELevelSceneHooks() = default;

    // The house presentation exists, and the level it shows.
    virtual bool HasHousePresentation() { return false; }
    virtual ERLevel* GetHouseLevel() { return nullptr; }
    // The player camera's window, null without a camera; its zoom between
    // 0 and 1.
    virtual E3DWindow* GetPlayerCameraWindow() { return nullptr; }
    virtual float GetActualZoomRatio() { return 0.0f; }
    virtual bool GetWallFade(ELevelWallFadeView&) { return false; }
    // The selected person's display instance when there is a selected
    // person that passes the person test; null otherwise.
    virtual EBaseInstance* GetSelectedPersonInstance() { return nullptr; }
    // The person's shadow instance, null without one.
    virtual EBaseInstance* GetShadowInstance(EBaseInstance*) { return nullptr; }
    virtual bool IsSelectedPersonInRabbitHole() { return false; }
    // The owner object of a display-owned instance; false without one.
    virtual bool GetOwner(EInstance*, ELevelOwnerView&) { return false; }
    virtual void DrawFrontVector(EInstance*, ERC*) {}
    // The placement matrix's translation z of the display instance of a
    // wall post's owner; false without one.
    virtual bool GetPostOwnerHeight(EInstance*, float&) { return false; }
    virtual bool GetPlayerInteractor(ELevelInteractorView&) { return false; }
    // The game-wide wall display mode: not 0 hides roofs; 2 hides
    // structures, windows and shells.
    virtual int GetWallDisplayMode() { return 0; }
    // The simulator's global 43 is 1.
    virtual bool DrawFacingVectors() { return false; }
    // The weather over the house.
    virtual void DrawWeather(ERC*) {}
    virtual bool IsRaining() { return false; }
    // Room floors: the floor instance's skip byte, its height, ceiling alpha
    // and stencil byte, and its rain stencil.
    virtual bool IsFloorSkipped(EInstance*) { return false; }
    virtual void ResetFloor(EInstance*) {}
    virtual void SetFloorCeiling(EInstance*, float) {}
    virtual void DrawFloorStencil(EInstance*, ELevelDrawData&, int) {}
    // A skydome that is a shell model draws after the world outside.
    virtual bool IsShellModel(EInstance*) { return false; }
    // The effects: their colour, the update by the frame time, the game
    // effects' entries, and the end-game sequence.
    virtual void UpdateEffects(const EVec3& /*colour*/, float /*frameTime*/, ERLevel&) {}
    virtual void RenderSequence(ERC*) {}
    // The frame-buffer uses of the shadow map and the renderer's shadow
    // stages: the console device's, when it is the one drawing.
    virtual void PrepareFrameBufferToRenderShadow(ERC* rc);
    virtual void CopyFrameBufferToShadowTexture(ERC* rc);
    virtual void UseShadowTexture(bool on);
    // The shadow light's direction and the shadow alpha of the world
    // lighting.
    virtual EVec3 GetShadowLightDirection() { return EVec3(0.0f, 0.0f, -1.0f); }
    virtual float GetShadowAlpha() { return 0.5f; }
    // The logical lots' shells: the one under a point (world order), and
    // every one in order.
    virtual bool GetShellUnder(const EVec2&, ELevelShell&) { return false; }
    virtual int GetShellCount() { return 0; }
    virtual bool GetShell(int, ELevelShell&) { return false; }
};

ELevelSceneHooks& GetLevelSceneHooks();
// Null restores the headless scene.
void SetLevelSceneHooks(ELevelSceneHooks* hooks);
