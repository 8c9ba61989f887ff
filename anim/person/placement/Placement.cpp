// Placing the person: its position and facing in the animator's units, the
// ground beneath it, the model's world matrix, whether its skeleton is
// worth evaluating this frame, and what the display is handed to draw it.
#include "anim/person/core/TavAnimators.h"

#include "foundation/math/RayPicker.h"
#include "render/window/E3DWindow.h"
#include "simulation/base/tree/cSimulator.h"
#include "simulation/objects/placement/WorldGrid.h"
#include "simulation/person/person/cXPerson.h"
#include "simulation/person/services/PersonServices.h"
#include "simulation/town/record/Neighbor.h"
#include "simulation/world/grid/FixedWorld.h"
#include "simulation/world/grid/LotsLayout.h"

#include <cmath>
#include <limits>
#include <utility>

// Wall instances that FindClosestWall tests, shared by all animators. The pointers are borrowed
// from the animation services and stay cached between queries, so the dirty flag below has to be
// set whenever the visible instances change; the next query then collects them again.
std::vector<AnimVisInstance*> SAnimator2::s_wallPartArray;
bool SAnimator2::s_bwallArrayDirty = true;

namespace
{

constexpr float kPi = 3.14159265358979323846f;

struct DirectControlTweakTool
{
    static constexpr float s_tavRadius = 0.45f;
};
constexpr float kTavSphereRadius = 3.0f;
constexpr float kOcclusionHeight = 2.0f;
constexpr float kOcclusionMargin = 1.0f;
// Largest height difference, in engine units, that one step may cross. UpdateRaycastElevations
// refuses a larger one unless the last ground height is unknown or the simulation is in fast
// forward.
constexpr float kMaxStep = 0.8f;
constexpr float kMaxStepOnWater = 0.95f;
constexpr float kIndoorLift = 0.05f;
constexpr float kTeleportRay = 100.0f;
constexpr float kStepRay = 2.0f;
constexpr float kShadowRadiusFactor = 3.0f;
constexpr int kSurfaceWater = 3;
constexpr int kWallArrayReserve = 192;

// A ray straight down through the world grid: the ground's height and kind.
bool CastDown(const EVec3& from, float length, PersonGroundHit& hit)
{
    const WorldGrid& grid = GetWorldGrid();
    float distance = 0.0f;
    unsigned int surfaceFlags = 0;
    if (!grid.FindOuterLotIntersectionDown(from, length, distance, surfaceFlags, false))
        return false;
    // The cast reports a distance, so the height is counted down from the ray's start: from z 5.0
    // a hit at distance 1.2 gives 3.8. A miss has returned before this and leaves the caller's hit
    // as it was.
    hit.height = from.z - distance;
    hit.surface = grid.GetRaycastSurfaceType(from, length);
    hit.flags = 0;
    return true;
}

bool CarriesBaby(const cXPerson* person)
{
    const ObjectSlot* held = person ? person->GetObjectSlot(0) : nullptr;
    if (!held || held->occupant == 0)
        return false;
    const cXObject* object = cXObject::GetObjectFromID(held->occupant);
    return object && object->IsPerson() && object->IsBaby();
}

EVec3 NodeTranslation(const EMat4& orient)
{
    return orient.GetRow(3);
}

} // namespace

void SAnimator2::convertAnimationFormatToEngineFormat(const EVec3& in, EVec3& out)
{
    // The axes swap and 16 animator units make one engine unit: (32, 16, 8) becomes (1, 2, 0.5).
    // Code that goes the other way has to swap again and multiply by 16, as CheckCollision does
    // with its end point.
    out = EVec3(in.y / 16.0f, in.x / 16.0f, in.z / 16.0f);
}

EVec3 SAnimator2::GetEngineFormatPos() const
{
    EVec3 out;
    convertAnimationFormatToEngineFormat(mPos, out);
    return out;
}

// The heights are forgotten along with the move. An unknown elevation together with the (-1, -1)
// marker is what UpdateRaycastElevations takes for a teleport, so the next cast uses the long ray
// and skips the step limit.
void SAnimator2::Teleport(const EVec3& position)
{
    SetPos(position);
    mElevation = kUnknownHeight;
    mLastElevation = kUnknownHeight;
    mLastRaycastPos = EVec2(-1.0f, -1.0f);
}

void SAnimator2::Teleport(float x, float y, bool unknownHeight)
{
    SetPos(x, y);
    // When the caller keeps the elevation, the next cast is a short one from that height. The step
    // limit does not apply to it either, because the last ground height is forgotten in both
    // cases.
    if (unknownHeight)
        mElevation = kUnknownHeight;
    mLastElevation = kUnknownHeight;
    mLastRaycastPos = EVec2(-1.0f, -1.0f);
}

float SAnimator2::getPersonDirection() const
{
    const int direction = mPerson ? mPerson->GetDirection() : 2;
    // Directions are eighths of a turn, with 2 at angle 0 and the angle falling as the direction
    // rises. Direction 4 gives -pi/2; direction 7 gives -5pi/4, which the wrap turns into 3pi/4.
    // Without a person the angle is 0.
    float angle = static_cast<float>(direction - 2) * (-kPi / 4.0f);
    if (angle < -kPi)
        angle += 2.0f * kPi;
    else if (angle > kPi)
        angle -= 2.0f * kPi;
    return angle;
}

void SAnimator2::setPersonDirection(float angle)
{
    // Inverse of getPersonDirection; the added pi/8 rounds to the nearest eighth. For 3pi/4 the
    // floor of -2.5 is -3, which gives -1 and, after the wrap by 8, direction 7.
    int direction = static_cast<int>(std::floor((-angle + kPi / 8.0f) / (kPi / 4.0f))) + 2;
    if (direction < 0)
        direction += 8;
    if (direction < 0)
        direction = 0;
    if (direction > 7)
        direction = 7;
    if (mPerson)
        mPerson->SetData(kFieldDirection, static_cast<short>(direction));
}

void SAnimator2::UpdateTavDirection(float angle)
{
    if (mLocomotionState != kLocomotionSwim)
        return;
    while (angle > kPi)
        angle -= 2.0f * kPi;
    while (angle <= -kPi)
        angle += 2.0f * kPi;
    mFacing = angle;
}

void SAnimator2::setAnimationDirectionToPersonDirection()
{
    mFacing = getPersonDirection();
}

bool SAnimator2::UpdatePos(const EVec2& position)
{
    if (!mDrawPosition)
        return true;
    UpdateRaycastElevations(position);
    // The height is settled before the position is stored, so a refused step leaves the person
    // where it stood. The false result tells the caller that the move did not happen.
    if (mRaycastElevations[0] == kUnknownHeight)
        return false;
    mPos.x = position.x;
    mPos.y = position.y;
    mElevation = mPos.z + mRaycastElevations[0];
    if (mPerson)
        mPerson->SetElevation(mElevation);
    return true;
}

void SAnimator2::UpdateRaycastElevations(const EVec2& position)
{
    PersonAnimServices& services = GetPersonAnimServices();
    if (services.AreGroundRaysSuppressed())
        return;
    // For the same spot and facing the previous result stands, a refusal included. An unknown
    // elevation forces a new cast.
    if (mElevation != kUnknownHeight && position.x == mLastRaycastPos.x && position.y == mLastRaycastPos.y &&
        mFacing == mLastRaycastFacing)
        return;
    if (!mPerson || !GetSpawnerManager().IsTavSpawned(mPerson))
        return;
    if (services.AreSurfaceChecksEnabled())
    {
        EVec3 origin;
        convertAnimationFormatToEngineFormat(EVec3(position.x, position.y, mElevation), origin);
        // The cast works on a copy, so mGroundHit keeps describing the last accepted ground when
        // this one is missed or refused.
        PersonGroundHit hit = mGroundHit;
        const bool teleported =
            mLastRaycastPos.x == -1.0f && mLastRaycastPos.y == -1.0f && mElevation == kUnknownHeight;
        if (teleported)
        {
            if (CastDown(EVec3(origin.x, origin.y, 0.0f), kTeleportRay, hit))
            {
                mLastElevation = hit.height;
                mRaycastElevations[0] = 16.0f * hit.height;
                mGroundHit = hit;
            }
        }
        else if (mPerson->GetLevel() <= 1)
        {
            if (!CastDown(origin, kStepRay, hit))
                mRaycastElevations[0] = kUnknownHeight;
            else
            {
                // Both heights are in engine units. With the last ground at 1.0 and a hit at 1.9
                // the step is 0.9: too much on land, where the limit is 0.8, but allowed on water,
                // where it is 0.95.
                const float step = std::fabs(mLastElevation - hit.height);
                float limit = kMaxStep;
                if (hit.surface == kSurfaceWater)
                {
                    limit = kMaxStepOnWater;
                    // A baby in arms is not carried into the water.
                    if (CarriesBaby(mPerson))
                        hit.flags |= PersonGroundHit::kRejected;
                }
                const cSimulator* simulator = GetSimulator();
                const bool fastForward = simulator && simulator->IsInFastFowardState() && !IsSelectedPerson();
                if (hit.flags & PersonGroundHit::kRejected)
                    mRaycastElevations[0] = kUnknownHeight;
                else if (mLastElevation == kUnknownHeight || step <= limit || fastForward)
                {
                    mLastElevation = hit.height;
                    // Kept in animator units because UpdatePos adds it to mPos.z, while
                    // mLastElevation stays in engine units for the next step test.
                    mRaycastElevations[0] = 16.0f * hit.height;
                    mGroundHit = hit;
                }
                else
                    mRaycastElevations[0] = kUnknownHeight;
            }
        }
    }
    mLastRaycastPos = position;
    mLastRaycastFacing = mFacing;
}

float SAnimator2::GetZRotation() const
{
    if (mLocomotionState != kLocomotionSwim)
        return mFacing;
    if (mAnimState == kAnimStateStartTurn || mAnimState == kAnimStateEndTurn || mAnimState == kAnimStateShuffleTurn)
    {
        const eTrackFlags executing = mController->ExecutingFlags();
        // Track frames count at 30 a second here, so frame 15 with a correction rate of 2.0 adds
        // 1.0 radian to the facing the turn began with.
        if (executing & kTurnTracks)
            return mTurnStartFacing +
                   mController->GetTrackFrame(executing & kTurnTracks) * (1.0f / 30.0f) * mShuffleCorrectionRate;
        // No turn track runs any more. Although the method is const, asking for the rotation at
        // this point also clears kTurnStarted.
        const_cast<SAnimator2*>(this)->mFlags &= ~static_cast<unsigned int>(kTurnStarted);
        return mTurnStartFacing;
    }
    if (!(mFlags & (kWalkTurn | kEndTurnTrack)))
        return mFacing;
    float base = mTurnStartFacing;
    float weight = 0.0f;
    if (mFlags & kEndTurnTrack)
    {
        const EACTrack* track = mMonitoredTrack;
        if (track && (track->m_flags & kTurnTracks))
        {
            // As the end-turn track fades out, the result moves from the turn's angle to mFacing:
            // at intensity 0.25 mFacing already has a weight of 0.75.
            weight = 1.0f - track->m_intensity;
            const int frames = track->LastFrame() + 1;
            if (frames > 0)
                base += mShuffleCorrectionRate * track->m_frame / static_cast<float>(frames);
        }
    }
    else
        weight = mWalkRunIntensity;
    float facing = mFacing;
    // Brings both angles onto the same side of the wrap so the blend takes the short way round.
    // With base 3.0 and facing -3.0, facing becomes about 3.28, and a weight of 0.25 gives about
    // 3.07 instead of 1.5.
    if (std::fabs(base - facing) > kPi)
        facing += base < facing ? -2.0f * kPi : 2.0f * kPi;
    float angle = base * (1.0f - weight) + facing * weight;
    while (angle > kPi)
        angle -= 2.0f * kPi;
    while (angle < -kPi)
        angle += 2.0f * kPi;
    return angle;
}

void SAnimator2::GetCurrentTavSphere(EBoundSphere& sphere) const
{
    sphere = EBoundSphere(GetEngineFormatPos(), kTavSphereRadius);
}

void SAnimator2::GetAnimTavSphere(EBoundSphere& sphere) const
{
    sphere = EBoundSphere(mAnimSphereCenter, kTavSphereRadius);
}

void SAnimator2::positionCharacter()
{
    EVec3 pos;
    convertAnimationFormatToEngineFormat(EVec3(mPos.x, mPos.y, mElevation), pos);
    PersonDisplay* display = GetDisplayTav();
    const float scale = display && display->HasPersonModel() ? display->GetCharacterScale() : 1.0f;
    EMat4 world;
    world.RotateZ(GetZRotation());
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            world.m[r][c] *= scale;
    EVec3 translation = pos;
    const int level = mPerson ? mPerson->GetLevel() : 1;
    // On upper stories the height comes from the town layout and replaces the ray cast elevation;
    // on the others the elevation stands, with a small lift inside a room.
    if (level > 1)
    {
        const LotsLayout* layout = GetTownLayout();
        translation.z = layout ? layout->GetElevatedHeightOfStory(CTilePt(translation.x, translation.y, level)) : 0.0f;
    }
    else if (const cFixedWorld* fixed = GetFixedWorld())
    {
        const CTilePt tile(mPos.x / 16.0f, mPos.y / 16.0f, level);
        if (!fixed->OutOfGrid(tile) && fixed->GetRoom(tile) != 0)
            translation.z += kIndoorLift;
    }
    world.m[3][0] = translation.x;
    world.m[3][1] = translation.y;
    world.m[3][2] = translation.z;
    mWorldMatrix = world;

    mController->Update(nullptr, nullptr, EVec3(1.0f, 1.0f, 1.0f));

    PersonAnimServices& services = GetPersonAnimServices();
    // The selected person, or one whose rotation has just finished, is posed without any
    // visibility test. The flag is used up by that one evaluation.
    if (mRotationDone || IsSelectedPerson())
    {
        mController->Compute(mWorldMatrix);
        mRotationDone = false;
    }
    else
    {
        EBoundSphere view;
        EBoundSphere here;
        // One sphere surrounds the body centre stored by the previous call, the other the present
        // position. A walker is tested with both, since it may have moved away from where it was
        // last posed.
        GetAnimTavSphere(view);
        GetCurrentTavSphere(here);
        const bool walking = mFollowMode == kFollowWalk;
        E3DWindow* found = nullptr;
        for (E3DWindow* window : {services.GetWin(), services.GetPipWin()})
        {
            if (!window)
                continue;
            if (mController->VisibilityTestNoCompute(view, window) ||
                (walking && mController->VisibilityTestNoCompute(here, window)))
            {
                found = window;
                break;
            }
        }
        bool evaluate = false;
        if (found)
        {
            EVec3 centre = here.centre;
            // A walker is not tested against walls. IsTavOccluded overwrites the height of the
            // centre it is given, so it gets a copy.
            evaluate = walking || !IsTavOccluded(found, centre);
        }
        if (evaluate)
            mController->Compute(mWorldMatrix);
        else
            mController->IgnoreComputeThisFrame();
    }

    if (display)
    {
        EBoundSphere sphere;
        mController->CalcVisibilitySphere(mWorldMatrix, sphere);
        display->SetVisibilitySphere(sphere);
        EBound3 bounds;
        bounds.Compute(sphere);
        display->SetBounds(bounds);
        const Neighbor* record = mPerson ? mPerson->GetNeighbor() : nullptr;
        if (display->HasShadowInstance() && !(record && record->IsInvisible()))
        {
            EBound3 shadow;
            // The shadow's bounds are wide and flat: a sphere of radius 2 gives a reach of 6, with
            // the height then forced to the range 0 to 1.
            shadow.Compute(sphere.centre, sphere.radius * kShadowRadiusFactor);
            shadow.min.z = 0.0f;
            shadow.max.z = 1.0f;
            display->SetShadowBounds(shadow);
        }
        display->SetOrient(mWorldMatrix);
    }

    EMat4 orient;
    if (const int head = GetBoneIndex(kHead); head != -1)
    {
        mController->CalcNodeOrient(head, orient);
        mDisplayMatrix = orient;
        mRootOffset = NodeTranslation(orient);
    }
    if (const int centre = GetBoneIndex(kBodyCentre); centre != -1)
    {
        mController->CalcNodeOrient(centre, orient);
        // Read back after the pose is settled; the next call's visibility test is centred here.
        mAnimSphereCenter = NodeTranslation(orient);
    }
    if (mAnimState == kAnimStateStartTurn || mAnimState == kAnimStateEndTurn)
    {
        float r = 0.0f;
        const int root = mController->GetRootRotBone();
        if ((root >= 0 && root < mController->GetNodeCount()) || mLocomotionState == kLocomotionSwim)
        {
            mController->CalcNodeOrient(root, orient);
            r = orient.ExtractAxisRotation(EVec3(0.0f, 0.0f, 1.0f));
        }
        UpdateTavDirection(r);
    }
}

bool SAnimator2::IsTavOccluded(E3DWindow* window, EVec3& centre) const
{
    if (!window)
        return false;
    centre.z = kOcclusionHeight;
    const EVec3 v = centre - window->GetLookPos();
    const float dist = v.Mag();
    if (dist <= 0.0f)
        return false;
    const EVec3 dir = v * (1.0f / dist);
    float t = 0.0f;
    // With no wall in the way t stays at the largest float and the person counts as visible. At
    // distance 10, a wall at 8.5 hides it (9.5 is within 10) but one at 9.2 does not, so a wall
    // close to the person is ignored.
    FindClosestWall(dir, t, window, dist * dist);
    return t + kOcclusionMargin <= dist;
}

AnimVisInstance* SAnimator2::FindClosestWall(const EVec3& dir, float& t, E3DWindow* window, float maxDistSq) const
{
    t = std::numeric_limits<float>::max();
    if (!window)
        return nullptr;
    const EVec3 origin = window->GetLookPos();
    PersonAnimServices& services = GetPersonAnimServices();
    if (s_bwallArrayDirty)
    {
        s_wallPartArray.clear();
        const int count = services.GetNumVisibleInstances();
        for (int i = 0; i < count; ++i)
        {
            AnimVisInstance* instance = services.GetVisInstance(i);
            if (instance && instance->IsWall() && !instance->IsShadow() && !instance->IsWindow() &&
                !instance->IsDiagonal())
                s_wallPartArray.push_back(instance);
        }
        s_bwallArrayDirty = false;
    }
    AnimVisInstance* nearest = nullptr;
    for (AnimVisInstance* part : s_wallPartArray)
    {
        const EBound3 box = part->GetBounds();
        const EVec3 toMin = box.min - origin;
        const EVec3 toMax = box.max - origin;
        if (toMin * toMin >= maxDistSq && toMax * toMax >= maxDistSq)
            continue;
        float distance = 0.0f;
        EVec3 point;
        if (!RayPicker::IntersectRayAABB(origin, dir, box, distance, point))
            continue;
        // Whether a wall is hidden or opaque is asked at each query and not when the cache is
        // built, so a wall whose state changes needs no rebuild.
        if (distance > 0.0f && distance < t && !part->IsHidden() && part->IsOpaque())
        {
            t = distance;
            nearest = part;
        }
    }
    return nearest;
}

bool SAnimator2::CheckCollision(EVec3& start, EVec3& end)
{
    PersonAnimServices& services = GetPersonAnimServices();
    // Works in engine units with the axes swapped, and the end point is swapped back at the
    // bottom. The environment is solved first and objects are then tested from the corrected
    // point. Each correction can push the person into something else, so the tests are repeated
    // with the flag off. Ghosts skip the objects.
    const EVec2 a(start.y / 16.0f, start.x / 16.0f);
    EVec2 b(end.y / 16.0f, end.x / 16.0f);
    const bool ghost = mPerson && mPerson->IsGhost();
    const float radius = DirectControlTweakTool::s_tavRadius;
    bool hit = false;
    EVec2 out;
    if (services.DoesCollideEnvironment(a, b, mPerson, radius, true, ghost, out))
    {
        b = out;
        hit = true;
        if (services.DoesCollideEnvironment(a, b, mPerson, radius, false, ghost, out))
            b = out;
    }
    if (!ghost)
    {
        const int level = mPerson ? mPerson->GetLevel() : 1;
        if (services.DoesCollideObject(a, b, level, radius, true, out))
        {
            b = out;
            hit = true;
            if (services.DoesCollideEnvironment(a, b, mPerson, radius, false, ghost, out))
                b = out;
            if (services.DoesCollideObject(a, b, level, radius, false, out))
                b = out;
        }
    }
    end.x = 16.0f * b.y;
    end.y = 16.0f * b.x;
    return hit;
}

void SAnimator2::InitStaticAnimationElements()
{
    s_bwallArrayDirty = true;
    s_wallPartArray.reserve(kWallArrayReserve);
}

void SAnimator2::DeallocateStaticAnimationElements()
{
    // Swapping with an empty vector frees the storage, which clear() would keep. The dirty flag
    // makes a later query fill the cache again.
    std::vector<AnimVisInstance*> empty;
    s_wallPartArray.swap(empty);
    s_bwallArrayDirty = true;
}
