// What the gameplay camera asks of the rest of the game: the simulator's
// pause, the director, the selected tav, the player's interactor, the world
// grid, the level's ground and the options. The game answers through the
// default below, which reads the simulation; tests script their own.
#pragma once

#include "foundation/math/EVector.h"
#include "presentation/camera/Interactor.h"

class ERFont;
class ETavsCam;
class RaycastLastHit;

// The selected tav as the camera uses it, gathered in one call.
struct CameraTav
{
    // World order (x along the tile y), z up, in tiles.
    EVec3 position;
    // The tile's centre at height 0, world order.
    EVec3 tilePosition;
    bool inWorld = true;
    bool hasAnimator = false;
    // Radians, from the animator.
    float facing = 0.0f;
    bool routing = false;
    int walkRunStyle = 0;
    // Movement velocity of walk-run styles 8 and 9, sixteenths of a tile a
    // second.
    float walkVelocity = 0.0f;
    float runVelocity = 0.0f;
    short objectData17 = 0;
    short personData11 = 0;
    bool inSocialMode = false;
    // Sixteenths of a tile.
    float elevation = 0.0f;
    bool hasBone[4] = {false, false, false, false};
    EVec3 bones[4];
};

class CameraServices
{
public:
    virtual ~CameraServices() = default;

    // The simulator: exists, paused at all, and its pause count.
    virtual bool HasSimulator();
    virtual bool IsSimulatorPaused();
    virtual int GetPauseCount();
    // The engine's frame time, seconds.
    virtual float GetFrameTime();
    // One pause request more or less (a flying tav switch holds one).
    virtual void IncPause();
    virtual void ReleasePause();
    virtual bool IsSimulatorStalled();
    virtual float GetSpeedMultiplier();
    // The game clock, game seconds.
    virtual int GetGameSeconds();
    // The system clock the director's easings read, seconds.
    virtual float GetSystemSeconds();
    // A random value in -1..1 for the shake's wander.
    virtual float SignedRandom();
    // The game runs in author mode: no shake.
    virtual bool IsAuthorMode() { return false; }
    // The selected tav waits for a teleport.
    virtual bool IsTeleportPending();

    // The scripted camera director: in control; running its social camera
    // (it then sets the camera type itself); in its social
    // player-controlled state.
    virtual bool IsDirectorInControl();
    virtual bool IsDirectorSocialCamera();
    virtual bool IsDirectorSocialPlayerControlled();
    // The transition's motion blur ends when the camera arrives.
    virtual void DirectorMotionBlurOff();

    // False without a selected tav.
    virtual bool GetSelectedTav(CameraTav& out);

    // The player's interactor of that type when it is the player's current
    // one (kAnyInteractor: whatever it is), else null.
    virtual InteractorModule::CameraInteractor* GetPlayerInteractor(int player, int type);
    virtual int GetPlayerInteractorType(int player);
    virtual InteractorModule::InteractorInfo GetPlayerInteractorInfo(int player);
    virtual InteractorModule::InputGate* GetInputManager() { return &m_inputManager; }
    // The direct-control or the social-mode interactor is the active one.
    virtual bool IsDirectOrSocialInteractorActive();
    virtual bool IsDirectInteractorActive();
    virtual float GetElevatedHeightOfStory(int story);
    virtual int GetRoomID(const InteractorModule::CameraInteractor& interactor);

    // The world grid's size in tiles; false without a world.
    virtual bool GetWorldSize(int& width, int& height);
    // A world-order point lies outside the world grid.
    virtual bool IsOutOfWorld(const EVec3& point);
    // The floor of the story under a world-order point when a buildable lot
    // lies there.
    virtual bool GetBuildableStoryHeight(const EVec3& point, int story, float& height);

    // The level's ground: a downward probe from `raise` above the point,
    // and the first hit along a ray.
    virtual bool FindGroundDown(const EVec3& point, float raise, float& height, RaycastLastHit* cache);
    virtual bool FindGroundAlong(const EVec3& from, const EVec3& direction, EVec3& hit, float& distance);

    // The options' camera rotation inversions A and B; off until the
    // options record exists.
    virtual bool GetRotationInversion(bool /*b*/) { return false; }
    // Live mode has started (the game data's flag, kept here until the
    // game data exists).
    virtual bool IsLiveModeStarted() { return m_liveModeStarted; }
    void SetLiveModeStarted(bool on) { m_liveModeStarted = on; }
    // The graphics device's screen: width, height and aspect.
    virtual void GetScreen(float& width, float& height, float& aspect);

    // The camera the game data keeps; null before a game is set up.
    virtual ETavsCam* GetPlayerCamera() { return nullptr; }
    // The font of the game's screens, for the debug lines; the graphics'
    // own font until the screens have one; null without either.
    virtual ERFont* GetUIFont();
    // The game data's current family number.
    virtual int GetCurrentFamilyNumber() { return m_familyNumber; }
    void SetCurrentFamilyNumber(int number) { m_familyNumber = number; }

protected:
    InteractorModule::HeldInputGate m_inputManager;
    bool m_liveModeStarted = false;
    int m_familyNumber = 0;
};

CameraServices& GetCameraServices();
// Null restores the default.
void SetCameraServices(CameraServices* services);
