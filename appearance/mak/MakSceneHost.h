// What the tav maker's scene and renderer reach above the appearance code:
// the room level, its world lighting and the weather, the ambient score and
// the sound player, the 3D window, the mirror portal, the controller's
// commands and the person draw. The game installs its own; until then the
// headless answers stand: no room loads, nothing is drawn or heard, no
// command is held.
#pragma once

#include "foundation/math/EMat4.h"
#include "foundation/math/EVector.h"

class ERC;
struct ELights;
class MakTavRenderer;

class MakSceneHost
{
public:
    virtual ~MakSceneHost() = default;

    // The room level by resource id, given the scene's world lighting, made
    // the engine's current level and lit at the given hour. False when the
    // level manager cannot load it (the current level then stays).
    virtual bool LoadRoom(unsigned int /*roomId*/, float /*hours*/) { return false; }
    virtual void ReleaseRoom() {}
    // The room's lights at the given hour, then the level's own update.
    virtual void UpdateRoom(float /*hours*/, float /*dt*/) {}
    // The world lighting's per-draw update.
    virtual void UpdateRoomLightingForDraw() {}
    virtual void DrawRoomLevel(ERC* /*rc*/, const EMat4& /*model*/) {}
    // The room's ambient and directional lights and those within reach of a
    // position; false when the engine has no current level.
    virtual bool GetRoomLights(const EVec3& /*position*/, ELights& /*lights*/) { return false; }
    virtual void SetLights(ERC* /*rc*/, ELights* /*lights*/) {}

    // Weather: resumed at a date, forced rain, default weather; suspended.
    virtual void StartWeather(float /*hours*/) {}
    virtual void SuspendWeather() {}

    virtual void SetGameSoundMode(int /*mode*/) {}
    virtual void StartAmbientScore(const char* /*name*/) {}
    virtual void UpdateAmbientScore(float /*dt*/) {}
    virtual void PlaceAmbientListener(int /*listener*/, const EVec3& /*position*/, const EVec3& /*direction*/) {}
    virtual void StopAmbientScore() {}

    // The scene's 3D window set up and selected into the context.
    virtual void SetUpWindow(ERC* /*rc*/, float /*fieldOfView*/, float /*nearPlane*/, float /*farPlane*/,
                             const EVec3& /*eye*/, const EVec3& /*target*/, const EVec3& /*up*/)
    {
    }
    virtual void SelectPlainShader(ERC* /*rc*/) {}

    // The clothing mirror: made with its four corners and shader; drawing
    // between Start and Stop goes into the reflection.
    virtual bool CreateMirror(const EVec3* /*corners*/, unsigned int /*shaderId*/) { return false; }
    virtual void SetMirrorProjection(float /*fieldOfView*/, float /*nearPlane*/, float /*farPlane*/) {}
    virtual void StartMirror(ERC* /*rc*/) {}
    virtual void StopMirror(ERC* /*rc*/) {}
    virtual void DeleteMirror() {}

    // A controller command held under a filter id: player 0's mapped
    // controller, else the active one.
    virtual bool IsCommandHeld(unsigned int /*command*/, unsigned int /*filterId*/) { return false; }
    // The engine's fixed frame step.
    virtual float GetFrameStep() { return 1.0f / 60.0f; }
    virtual bool IsTweakUiEnabled() { return false; }

    // The person draw of the presentation, with the node matrices posed.
    virtual void RenderTav(ERC* /*rc*/, MakTavRenderer* /*renderer*/, const EMat4* /*matrices*/, int /*count*/) {}
    // The create-a-family screen's target: mode, or -1 when none exists.
    virtual int GetCreateAFamilyTargetMode() { return -1; }
    virtual void FlushGraphics() {}
    // The simulator's speed: the regular one while a tav is edited, then
    // worked out again.
    virtual void SetSimSpeedForMak() {}
    virtual void UpdateSimSpeed() {}
    virtual void PlaySound(const char* /*name*/, float /*startOffset*/) {}
};

MakSceneHost& GetMakSceneHost();
// Null restores the headless answers.
void SetMakSceneHost(MakSceneHost* host);
