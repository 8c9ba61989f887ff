/*
 * Answers the gameplay camera's questions from the live game at the moment of the call, keeping
 * nothing between calls but a clock origin. Where a source is tested for null and absent, the
 * answer is a neutral value (false, zero, a factor of 1), so the camera can run before a game is
 * set up. Positions pass between the simulation's tile order and the camera's world order by
 * swapping x and y, here and again wherever a tile is built from a world point. GetCameraServices
 * returns the installed provider, and SetCameraServices replaces it or puts the static default
 * back.
 */
#include "presentation/camera/CameraServices.h"

#include "anim/person/core/SAnimator2.h"
#include "engine/core/EEngine.h"
#include "engine/core/EGraphics.h"
#include "foundation/math/EMath.h"
#include "level/resource/ERLevel.h"
#include "platform/os/OS.h"
#include "presentation/camera/CameraDirector.h"
#include "simulation/base/common/KnownCast.h"
#include "simulation/base/tree/cSimulator.h"
#include "simulation/objects/registry/ObjectModule.h"
#include "simulation/objects/services/ICameraDirector.h"
#include "simulation/person/person/cXPerson.h"
#include "simulation/world/grid/FixedWorld.h"
#include "simulation/world/grid/LotsLayout.h"

#include <cmath>

namespace
{

cXPerson* SelectedPerson()
{
    ObjectModule* registry = ObjectModule::Get();
    cXObject* object = registry ? registry->GetSelectedPerson() : nullptr;
    return object ? KnownCast<cXPerson>(object) : nullptr;
}

// World order swaps the tile axes.
EVec3 ToWorld(const EVec3& tileOrder)
{
    // The swap is its own inverse: tile order (3, 7, 0) becomes (7, 3, 0), and swapping again
    // restores it.
    return EVec3(tileOrder.y, tileOrder.x, tileOrder.z);
}

ERLevel* CurrentLevel()
{
    return _pEngine ? _pEngine->GetCurrentLevel() : nullptr;
}

CameraServices gDefault;
// Starts at the default and is never set to null, so GetCameraServices can dereference it without
// a test.
CameraServices* gServices = &gDefault;

} // namespace

bool CameraServices::HasSimulator()
{
    return GetSimulator() != nullptr;
}

bool CameraServices::IsSimulatorPaused()
{
    const cSimulator* simulator = GetSimulator();
    return simulator && simulator->IsPaused();
}

int CameraServices::GetPauseCount()
{
    const cSimulator* simulator = GetSimulator();
    return simulator ? simulator->GetPauseCount() : 0;
}

float CameraServices::GetFrameTime()
{
    return _dt;
}

void CameraServices::IncPause()
{
    if (cSimulator* simulator = GetSimulator())
        simulator->IncPause();
}

void CameraServices::ReleasePause()
{
    if (cSimulator* simulator = GetSimulator())
        simulator->ReleasePause();
}

bool CameraServices::IsSimulatorStalled()
{
    const cSimulator* simulator = GetSimulator();
    return simulator && simulator->IsStalled();
}

float CameraServices::GetSpeedMultiplier()
{
    const cSimulator* simulator = GetSimulator();
    // The neutral value is 1, not 0, because callers multiply by it.
    return simulator ? simulator->GetSpeedMultiplier() : 1.0f;
}

int CameraServices::GetGameSeconds()
{
    return GameTime::Now().GetSeconds();
}

float CameraServices::GetSystemSeconds()
{
    // From the first reading: seconds since 2000 would not fit a float's
    // precision.
    static const OSTime s_start = OSGetTime();
    // The subtraction is done in ticks and the division in double; only the small result is
    // narrowed. At 600 million seconds neighbouring floats lie 64 s apart, which would freeze an
    // easing. The first call returns about 0.
    return static_cast<float>(static_cast<double>(OSGetTime() - s_start) / static_cast<double>(OS_TIMER_CLOCK));
}

float CameraServices::SignedRandom()
{
    return SignedRndf();
}

bool CameraServices::IsTeleportPending()
{
    cXPerson* person = SelectedPerson();
    return person && person->IsTeleportPending();
}

bool CameraServices::IsDirectorInControl()
{
    return GetCameraDirector().IsInControl();
}

bool CameraServices::IsDirectorSocialCamera()
{
    CameraDirector* director = CameraManager::GetSingleton()->GetDirector();
    // The manager's pointer is null until SetDirector has run, which counts as no social camera.
    return director && director->IsSocialCamera();
}

bool CameraServices::IsDirectorSocialPlayerControlled()
{
    return GetCameraDirector().GetState() == ICameraDirector::kSocial;
}

void CameraServices::DirectorMotionBlurOff()
{
    if (CameraDirector* director = CameraManager::GetSingleton()->GetDirector())
        director->MotionBlurOff();
}

// On false the caller's record is untouched. True promises only the person's own fields; facing,
// routing, speeds and bones mean something only when hasAnimator is set.
bool CameraServices::GetSelectedTav(CameraTav& out)
{
    cXPerson* person = SelectedPerson();
    if (!person)
        return false;
    // Clears what an earlier call left, since the branches below skip fields: without this a
    // person with no animator would keep the last one's bones.
    out = CameraTav();
    out.position = ToWorld(person->GetLocationVec());
    const CTilePt tile = person->GetCTilePt();
    // A tile at x 5, y 12 gives (12.5, 5.5, 0): axes swapped, then half a tile added to reach the
    // centre.
    out.tilePosition = EVec3(tile.GetYf() + 0.5f, tile.GetXf() + 0.5f, 0.0f);
    out.inWorld = person->IsInWorld();
    out.objectData17 = person->GetData(17);
    out.personData11 = person->GetPersonData(11);
    out.inSocialMode = person->IsPlayerInSocialMode();
    out.elevation = person->GetElevation();
    const SAnimator* base = person->GetAnimator();
    out.hasAnimator = base != nullptr;
    if (!base)
        return true;
    out.routing = base->IsRouting();
    if (const auto* animator = KnownCast<const SAnimator2>(base))
    {
        out.facing = animator->getPersonDirection();
        out.walkRunStyle = animator->GetWalkRunStyle();
        out.walkVelocity = animator->MovementVelocityOfStyle(8);
        out.runVelocity = animator->MovementVelocityOfStyle(9);
        // Success is kept per bone, so a reader must test hasBone before it uses the position.
        for (int bone = 0; bone < 4; ++bone)
            out.hasBone[bone] = animator->GetBonePos(bone, out.bones[bone]);
    }
    else
    {
        out.facing = base->GetZRotation();
    }
    return true;
}

// A game without interactors has none; the game answers from its manager.
InteractorModule::CameraInteractor* CameraServices::GetPlayerInteractor(int, int)
{
    return nullptr;
}

int CameraServices::GetPlayerInteractorType(int player)
{
    // kAnyInteractor serves twice: as the request it matches whatever is current, as the result it
    // means there is none.
    InteractorModule::CameraInteractor* interactor = GetPlayerInteractor(player, InteractorModule::kAnyInteractor);
    return interactor ? interactor->GetType() : InteractorModule::kAnyInteractor;
}

InteractorModule::InteractorInfo CameraServices::GetPlayerInteractorInfo(int)
{
    return InteractorModule::InteractorInfo();
}

bool CameraServices::IsDirectOrSocialInteractorActive()
{
    // No social-mode interactor exists before the interactors do.
    return IsDirectInteractorActive();
}

bool CameraServices::IsDirectInteractorActive()
{
    return GetPlayerInteractor(0, InteractorModule::kDirectControl) != nullptr;
}

float CameraServices::GetElevatedHeightOfStory(int story)
{
    const LotsLayout* layout = GetTownLayout();
    cXPerson* person = SelectedPerson();
    if (!layout || !person)
        return 0.0f;
    const CTilePt tile = person->GetCTilePt();
    // The column is the selected person's tile and only the story is the caller's. A result of 0
    // also stands for "no layout or no person", and ETavsCam then falls back to the interactor's
    // own height.
    return layout->GetElevatedHeightOfStory(CTilePt(static_cast<int>(tile.GetX()), tile.GetY(), story));
}

int CameraServices::GetRoomID(const InteractorModule::CameraInteractor& interactor)
{
    const cFixedWorld* world = GetFixedWorld();
    if (!world)
        return 0;
    const EVec3 at = interactor.GetPosition();
    const CTilePt tile(at.y, at.x, interactor.GetActualStory());
    // The bounds test must come before GetRoom, which is asked only about tiles inside the grid;
    // outside it the room is 0.
    return world->OutOfBounds(tile) ? 0 : world->GetRoom(tile);
}

bool CameraServices::GetWorldSize(int& width, int& height)
{
    const cFixedWorld* world = GetFixedWorld();
    if (!world)
        return false;
    // World order: the grid's y runs along world x.
    width = world->GetHeight();
    // A grid 64 wide and 48 high is reported as width 48, height 64. Without a world neither
    // output is written.
    height = world->GetWidth();
    return true;
}

bool CameraServices::IsOutOfWorld(const EVec3& point)
{
    const cFixedWorld* world = GetFixedWorld();
    // A coordinate that is not finite cannot name a tile, so it counts as outside before one is
    // built from it.
    if (!world || !std::isfinite(point.x) || !std::isfinite(point.y))
        return true;
    return world->OutOfBounds(CTilePt(point.y, point.x, 1));
}

bool CameraServices::GetBuildableStoryHeight(const EVec3& point, int story, float& height)
{
    const LotsLayout* layout = GetTownLayout();
    if (!layout || !layout->GetLogicalLotPtrFromPosition(EVec2(point.y, point.x)))
        return false;
    // Written only once a lot is found under the point, so the caller's height survives a false
    // result.
    height = layout->GetElevatedHeightOfStory(CTilePt(point.y, point.x, story));
    return true;
}

bool CameraServices::FindGroundDown(const EVec3& point, float raise, float& height, RaycastLastHit* cache)
{
    ERLevel* level = CurrentLevel();
    return level && level->FindOuterLotIntersectionDown(point, raise, height, cache, false);
}

bool CameraServices::FindGroundAlong(const EVec3& from, const EVec3& direction, EVec3& hit, float& distance)
{
    ERLevel* level = CurrentLevel();
    return level && level->FindOuterLotInteresection(from, direction, hit, distance, nullptr, false);
}

ERFont* CameraServices::GetUIFont()
{
    return _pGfx ? _pGfx->GetSystemFont() : nullptr;
}

void CameraServices::GetScreen(float& width, float& height, float& aspect)
{
    // A device that reports no size yet is treated like no device, so callers get a usable width,
    // height and aspect.
    if (_pGfx && _pGfx->GetScreenWidth() > 0 && _pGfx->GetScreenHeight() > 0)
    {
        width = static_cast<float>(_pGfx->GetScreenWidth());
        height = static_cast<float>(_pGfx->GetScreenHeight());
        aspect = _pGfx->GetScreenAspect();
        return;
    }
    // Before the device exists: the console's 4:3 frame.
    width = 640.0f;
    height = 480.0f;
    aspect = 640.0f / 480.0f;
}

CameraServices& GetCameraServices()
{
    return *gServices;
}

void SetCameraServices(CameraServices* services)
{
    // Only the pointer is kept, so the caller still owns the object and must install another, or
    // null, before destroying it.
    gServices = services ? services : &gDefault;
}
