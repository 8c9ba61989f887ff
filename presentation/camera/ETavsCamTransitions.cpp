// The camera's transitions (the start-up fly-in, the tav switch, the
// vehicle ride), the social camera's eye and the shake.
#include "presentation/camera/CameraServices.h"
#include "presentation/camera/ETavsCam.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace
{

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kDegToRad = kPi / 180.0f;
constexpr float kRadToDeg = 180.0f / kPi;
// A switch counts as in progress this long after a transition, in game
// seconds: one game minute.
constexpr int kSwitchLockSeconds = 60;
constexpr eTrackFlags kNoiseTrack = 1;

// The product of two vectors is their dot product, so no root is taken and limits compared with
// the result act in squared units: a limit of 25 is met within 5 units.
float DistanceSquared(const EVec3& a, const EVec3& b)
{
    const EVec3 d = a - b;
    return d * d;
}

} // namespace

// Wait test for the start-up fly-in and the tav switch, polled in state 2. It holds once the
// moving look-at point has come close enough to its target.
bool ETavsCam::TavSwitchingWaitForDistanceDelta(ETavsCam* camera)
{
    return DistanceSquared(camera->m_target.m_lookAt, camera->m_actual.m_lookAt) <
           DefaultTavsCameraParameters::tavSwitcherParam.m_lookAtTolerance;
}

// Wait test for the vehicle ride. It needs the cue first, and then holds as soon as no teleport is
// pending or no tav is selected.
bool ETavsCam::TavSwitchingWaitForCue(ETavsCam* camera)
{
    if (!camera->m_tavSwitchingCue)
        return false;
    CameraTav tav;
    CameraServices& services = GetCameraServices();
    return !services.GetSelectedTav(tav) || !services.IsTeleportPending();
}

// Shared start of the three transitions. It keeps a pointer to cp, which must therefore outlive
// the transition, and writes the profile over the live camera parameters until FinishTavSwitch
// puts the defaults back. Both ends of the zoom stiffness get the same value, so it does not vary
// with zoom here.
void ETavsCam::InitTeleportToNewLocation(const DefaultTavsCameraParameters::CamParam& cp)
{
    m_pSwitchParams = &cp;
    // Cleared on each start, so a cue left from an earlier ride cannot release this one.
    m_tavSwitchingCue = false;
    m_switchState = 1;
    m_tavVelocity = EVec3();
    m_predictionOffset = EVec3();
    m_leadVelocity = EVec3();
    TavsCameraParameters& p = *m_pParams;
    p.m_zoomStiffMinZoom = cp.m_zoomStiffness;
    p.m_zoomStiffMaxZoom = cp.m_zoomStiffness;
    p.m_rotStiffMinZoom = cp.m_rotStiffMinZoom;
    p.m_rotStiffMaxZoom = cp.m_rotStiffMaxZoom;
    p.m_eyeSpringMass = cp.m_springMass;
    p.m_lookAtSpringMass = cp.m_springMass;
    p.m_maxZoom = cp.m_zoom;
    p.m_minTilt = cp.m_minTilt;
    p.m_maxTilt = cp.m_maxTilt;
    // The snap comes before SetZoom, so the profile's zoom is not part of what is snapped and
    // state 1 still has a zoom change to wait for.
    SnapActualCameraParamsToTarget();
    m_lookAtVelocity = EVec3();
    SetZoom(cp.m_zoom);
}

void ETavsCam::InitStartupCam()
{
    CameraServices& services = GetCameraServices();
    SetMode(TavSwitch);
    // A transition runs only in its own mode: one started while the mode is
    // locked (the director drives, a switch is in progress) would never be
    // stepped and would hold the switch lock for good.
    if (m_mode != TavSwitch)
        return;
    m_startupCamera = true;
    // Input goes off only once the mode is confirmed. FinishTavSwitch turns it on again, so
    // switching it off before the early return could leave the player without controls.
    services.GetInputManager()->SetEnable(false);
    if (InteractorModule::CameraInteractor* interactor =
            services.GetPlayerInteractor(0, InteractorModule::kAnyInteractor))
        interactor->ResetInputState();
    InitTeleportToNewLocation(DefaultTavsCameraParameters::startupParam);
    m_pWaitPredicate = &ETavsCam::TavSwitchingWaitForDistanceDelta;
    CameraTav tav;
    // With no tav selected the current target is kept, and the next UpdateTavSwitchingCameraState
    // ends the transition.
    const EVec3 lookAt = services.GetSelectedTav(tav) ? tav.position : m_target.m_lookAt;
    SetPos(EVec3(642.0f, 511.0f, 120.0f), lookAt, EVec3(0.0f, 0.0f, 1.0f));
}

void ETavsCam::InitTransportation()
{
    SetMode(Transport);
    if (m_mode != Transport)
        return;
    InitTeleportToNewLocation(DefaultTavsCameraParameters::vehiculeParam);
    // The ride waits for a cue and not for distance, because its look-at target does not move
    // until state 2 is over.
    m_pWaitPredicate = &ETavsCam::TavSwitchingWaitForCue;
}

// A near tav is simply centred on and only the time lock is set; a far one gets the full
// transition. With the lock set at game second 1000, IsTavSwitchingInProgress stays true through
// 1059 and turns false at 1060.
void ETavsCam::SwitchPerson()
{
    CameraServices& services = GetCameraServices();
    CameraTav tav;
    if (!services.GetSelectedTav(tav))
        return;
    const DefaultTavsCameraParameters::CamParam& cp = DefaultTavsCameraParameters::tavSwitcherParam;
    if (DistanceSquared(tav.position, m_target.m_lookAt) < cp.m_teleportDistance)
    {
        CenterOnSelectedTav();
        m_switchLockUntil = services.GetGameSeconds() + kSwitchLockSeconds;
        return;
    }
    SetMode(TavSwitch);
    if (m_mode != TavSwitch)
        return;
    // The flag keeps a repeated call during a running switch from taking a second pause, since
    // FinishTavSwitch gives back just one.
    if (!m_switchPauseHeld)
    {
        services.IncPause();
        m_switchPauseHeld = true;
    }
    InitTeleportToNewLocation(cp);
    m_pWaitPredicate = &ETavsCam::TavSwitchingWaitForDistanceDelta;
}

bool ETavsCam::IsTavSwitchingInProgress() const
{
    return m_switchState != 0 || GetCameraServices().GetGameSeconds() < m_switchLockUntil;
}

// Steps the transition: state 1 waits for the zoom out, state 2 for the predicate, state 3 for the
// zoom in. A return means wait for the next call, while a break leads to FinishTavSwitch. A call
// in state 0 also finishes, which resets the parameters and renews the lock, so call this only
// while a transition runs.
void ETavsCam::UpdateTavSwitchingCameraState()
{
    CameraServices& services = GetCameraServices();
    CameraTav tav;
    const bool hasTav = services.GetSelectedTav(tav);
    // Losing the tav or the profile ends the transition from whatever state it is in. The cases
    // below rely on this when they use tav and cp unchecked.
    if (!hasTav || !m_pSwitchParams)
        m_switchState = 0;
    const DefaultTavsCameraParameters::CamParam* cp = m_pSwitchParams;
    switch (m_switchState)
    {
    case 1:
        if (std::fabs(m_actual.m_zoom - m_target.m_zoom) < cp->m_zoomOutTolerance)
        {
            // The tav switch retargets here, so the look-at point travels during state 2 while the
            // view is zoomed out. The ride retargets only after its cue.
            if (m_mode == TavSwitch)
            {
                m_target.m_lookAt = tav.position;
                AdjustLookAtHeight();
            }
            m_switchState = 2;
        }
        return;
    case 2:
        if (m_pWaitPredicate && m_pWaitPredicate(this))
        {
            SetZoom(m_pParams->m_defaultZoom);
            m_switchState = 3;
            if (m_mode == Transport)
            {
                m_target.m_lookAt = tav.position;
                AdjustLookAtHeight();
            }
        }
        return;
    case 3:
        if (std::fabs(m_actual.m_zoom - m_target.m_zoom) >= cp->m_zoomInTolerance)
            return;
        m_switchState = 0;
        break;
    default:
        break;
    }
    FinishTavSwitch();
}

// Restores the ten listed parameters to those of a default-constructed set, not to what they were
// before the transition, so values tuned at run time are not kept.
void ETavsCam::FinishTavSwitch()
{
    CameraServices& services = GetCameraServices();
    const TavsCameraParameters defaults;
    TavsCameraParameters& p = *m_pParams;
    p.m_eyeSpringMass = defaults.m_eyeSpringMass;
    p.m_lookAtSpringMass = defaults.m_lookAtSpringMass;
    p.m_minTilt = defaults.m_minTilt;
    p.m_maxTilt = defaults.m_maxTilt;
    p.m_minZoom = defaults.m_minZoom;
    p.m_maxZoom = defaults.m_maxZoom;
    p.m_zoomStiffMinZoom = defaults.m_zoomStiffMinZoom;
    p.m_zoomStiffMaxZoom = defaults.m_zoomStiffMaxZoom;
    p.m_rotStiffMinZoom = defaults.m_rotStiffMinZoom;
    p.m_rotStiffMaxZoom = defaults.m_rotStiffMaxZoom;
    services.GetInputManager()->SetEnable(true);
    // Only the pause this transition took is given back: the vehicle ride
    // and the start-up camera take none, and a pause someone else holds
    // (the pause menu's, a loading wait's) stays theirs.
    if (m_switchPauseHeld)
    {
        m_switchPauseHeld = false;
        services.ReleasePause();
    }
    m_startupCamera = false;
    m_pSwitchParams = nullptr;
    SetMode(DirectControl);
    CenterOnSelectedTav();
    // Set after SetMode, because a fresh lock would count as a switch in progress and the mode is
    // locked during one.
    m_switchLockUntil = services.GetGameSeconds() + kSwitchLockSeconds;
}

// Gives the sign of the next rotation step, in degrees, towards m_socialAngle on whichever side of
// the tav the camera already is. With an angle of 45 and facing 90, rotation 300 gives x = 30 and
// so 1, while 330 gives 60 and so -1. On the other side, 210 gives x = 300, which is 60 away, and
// so 1.
int ETavsCam::getCameraDirection(float rotation, float facing) const
{
    const float angle = m_pParams->m_socialAngle;
    float x = std::fmod(rotation - 180.0f - facing, 360.0f);
    // fmod keeps the sign of its first argument, so -60 has to become 300 before the two halves
    // are told apart.
    if (x < 0.0f)
        x += 360.0f;
    if (x < 180.0f)
        return x <= angle ? 1 : -1;
    return 360.0f - x >= angle ? 1 : -1;
}

void ETavsCam::CalcEyePositionSocialMode()
{
    CameraServices& services = GetCameraServices();
    CameraTav tav;
    if (!services.GetSelectedTav(tav))
        return;
    InteractorModule::CameraInteractor* interactor = services.GetPlayerInteractor(0, InteractorModule::kAnyInteractor);
    const EVec3 cursor = interactor ? interactor->GetPosition() : tav.position;
    const float f = tav.facing + kPi / 2.0f;
    // The camera moves only when the facing matches that of the previous call. While the tav is
    // turning, just the new facing is stored.
    if (std::fabs(f - m_lastSocialFacing) <= 0.0001f)
    {
        const TavsCameraParameters& p = *m_pParams;
        const EVec3 side(std::cos(f), std::sin(f), 0.0f);
        float a = m_target.m_rotation;
        EVec3 v = CalcDirection(0.0f, a);
        v.z = 0.0f;
        v.Normalize();
        const float k = v * side;
        const float target = std::cos(p.m_socialAngle * kDegToRad);
        // The band is the cosine change of one step, and inside it the rotation rests instead of
        // swinging to and fro. With an angle of 60 and a step of 5, target is 0.5 and band about
        // 0.074, so roughly 55 to 65 degrees counts as reached.
        const float band = std::fabs(target - std::cos((p.m_socialAngle - p.m_socialStep) * kDegToRad));
        if (k < target - band || k > target + band)
        {
            a += static_cast<float>(getCameraDirection(a, f * kRadToDeg)) * p.m_socialStep;
            WrapAngle(a);
        }
        m_target.m_zoom = p.GetMinZoom();
        m_target.m_lookAt.x = cursor.x;
        m_target.m_lookAt.y = cursor.y;
        m_target.m_rotation = a;
        CalcAndAdjustEyePosition(m_eye, m_target);
    }
    m_lastSocialFacing = f;
}

// The setting is used as an index unchecked, so callers must pass a valid one. An animation
// already on the track is left running, not restarted.
void ETavsCam::StartNoiseAnim(CameraNoiseSetting setting)
{
    if (!m_pParams->m_noiseAnimated[setting])
        return;
    const std::uint32_t id = m_noiseAnimIds[setting];
    if (id == 0 || m_noiseAnim.GetTrackAnimId(kNoiseTrack) == id)
        return;
    m_noiseAnim.StopAllTracks();
    m_noiseAnim.SetTrackAnim(kNoiseTrack, id, 3, -1.0f, nullptr);
}

void ETavsCam::SetActiveNoiseSetting(CameraNoiseSetting setting)
{
    if (setting == m_activeNoise)
        return;
    // An index out of range, or author mode, switches the noise off whatever its priority.
    if (setting < 0 || setting >= kNoiseAnims || GetCameraServices().IsAuthorMode())
    {
        m_activeNoise = -1;
        return;
    }
    const TavsCameraParameters& p = *m_pParams;
    // Only a strictly lower priority is refused, so an equal one replaces the active noise.
    if (m_activeNoise >= 0 && p.m_noisePriority[setting] < p.m_noisePriority[m_activeNoise])
        return;
    m_activeNoise = setting;
    StartNoiseAnim(setting);
}

// Resets the wander but not m_activeNoise, so the same noise starts afresh when ApplyNoise next
// runs unpaused. No goal is drawn until a whole segment time has passed.
void ETavsCam::ZeroNoise()
{
    m_noiseDirection = EVec3();
    m_noiseSegmentDir = EVec3();
    m_noiseBase = EVec3();
    m_noiseTime = 0.0f;
    m_noiseSegmentLength = 0.0f;
}

EVec3 ETavsCam::ApplyNoise(const EVec3& eye, const EVec3&, const EVec3&)
{
    CameraServices& services = GetCameraServices();
    const TavsCameraParameters& p = *m_pParams;
    // The first forced setting wins and bypasses both the priority and the author mode test of
    // SetActiveNoiseSetting.
    for (int i = 0; i < kNoiseAnims; ++i)
    {
        if (p.m_noiseForced[i])
        {
            if (m_activeNoise != i)
            {
                m_activeNoise = i;
                StartNoiseAnim(i);
            }
            break;
        }
    }
    if (m_activeNoise < 0 || (services.HasSimulator() && services.IsSimulatorPaused()))
    {
        ZeroNoise();
        return eye;
    }
    EVec3 offset;
    if (!p.m_noiseAnimated[m_activeNoise])
    {
        const EVec4& a = p.m_noiseAmplitude[m_activeNoise];
        // No reach, or no time for a segment: nothing to wander.
        if ((a.x == 0.0f && a.y == 0.0f && a.z == 0.0f) || a.w <= 0.0f)
        {
            ZeroNoise();
            return eye;
        }
        if (m_noiseTime >= a.w)
        {
            // The new base is the point where the last segment ended, so the eye does not jump
            // between segments. The goal is drawn around zero and not around the base, which keeps
            // the wander from drifting away.
            m_noiseBase = m_noiseBase + m_noiseDirection * m_noiseSegmentLength;
            const EVec3 goal(services.SignedRandom() * a.x, services.SignedRandom() * a.y,
                             services.SignedRandom() * a.z);
            m_noiseSegmentDir = goal - m_noiseBase;
            m_noiseSegmentLength = std::sqrt(m_noiseSegmentDir * m_noiseSegmentDir);
            m_noiseSegmentDir.Normalize();
            m_noiseTime = 0.0f;
        }
        // The heading bends towards the new segment a little each call, so the path curves and may
        // miss the goal.
        m_noiseDirection = m_noiseDirection + m_noiseSegmentDir * p.m_noiseBlend[m_activeNoise];
        m_noiseDirection.Normalize();
        m_noiseTime += services.GetFrameTime();
        // The cap makes a segment end at exactly its full length. With a.w = 0.5 and frames of
        // 0.2, the times 0.2, 0.4 and 0.6 give t = 0.4, 0.8 and 1, and the next call starts a new
        // segment.
        const float t = std::min(m_noiseTime / a.w, 1.0f);
        offset = m_noiseBase + m_noiseDirection * (m_noiseSegmentLength * t);
    }
    else if (m_noiseAnim.GetTrackAnimId(kNoiseTrack) != 0)
    {
        m_noiseAnim.Update(nullptr, nullptr, EVec3(1.0f, 1.0f, 1.0f));
        m_noiseAnim.Compute(EMat4());
        // The first node's translation row serves as the offset. Without nodes the eye is not
        // moved.
        if (m_noiseAnim.GetNodeCount() > 0)
            offset = m_noiseAnim.GetNodeMatrix(0).GetRow(3);
    }
    return eye + offset;
}
