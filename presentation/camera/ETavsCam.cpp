/*
 * Turns a followed subject and the player's input into a view once a frame. Update picks by mode
 * what is followed and takes input, then UpdateWin sets the projection and calls SetWinPos, which
 * eases the actual parameters toward the target ones and places the eye. While the director is in
 * control the following, input and easing are skipped, and the window is rebuilt from the pose
 * given through the setters near the end. Spring velocities and the eye persist between frames, so
 * a cut must snap the actual parameters as SetPos does. The constructor points the camera at
 * static parameters, so a change to them reaches other cameras too.
 */
#include "presentation/camera/ETavsCam.h"

#include "engine/resource/EResourceManager.h"
#include "presentation/camera/CameraServices.h"

#include <algorithm>
#include <cmath>
#include <numbers>

TavsCameraParameters ETavsCam::s_params;
NewControlParms ETavsCam::s_newControlParms;
ETavsCam::CameraMode ETavsCam::m_modeDef = ETavsCam::DirectControl;

namespace
{

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kDegToRad = kPi / 180.0f;
constexpr float kRadToDeg = 180.0f / kPi;
// The frame time the eye routines take is held to this, so that one long
// frame does not throw the springs.
constexpr float kMaxEyeStep = 0.04f;
constexpr float kMaxLookAtHeight = 5000.0f;

// The position in this list becomes the index into m_noiseAnimIds, so the order must not change.
const char* const kNoiseAnimNames[ETavsCam::kNoiseAnims] = {
    "CAM_NOISE_PRIM0",   "CAM_NOISE_PRIM1",     "CAM_NOISE_PRIM2",   "CAM_NOISE_PRIM3",
    "CAM_NOISE_RUNNING", "CAM_NOISE_NOCONTROL", "CAM_NOISE_CONTROL",
};

// The value at `at` between (x0, a) and (x1, b), held at both ends.
float InterpolateLinear(float a, float b, float x0, float x1, float at)
{
    // The second test catches an empty or reversed range before the division. With a = 2, b = 6
    // over 0..10, a value of 2.5 gives 3.
    if (at <= x0 || x1 <= x0)
        return a;
    if (at >= x1)
        return b;
    return a + (b - a) * (at - x0) / (x1 - x0);
}

float Length(const EVec3& v)
{
    return std::sqrt(v * v);
}

EVec3 Horizontal(const EVec3& v)
{
    return EVec3(v.x, v.y, 0.0f);
}

EVec3 Normalised(EVec3 v)
{
    v.Normalize();
    return v;
}

// v turned by `angle` radians about the unit axis.
EVec3 RotateAbout(const EVec3& v, const EVec3& axis, float angle)
{
    // Rodrigues' rotation, where * between vectors is the dot product and / the cross product. (1,
    // 0, 0) turned 90 degrees about z gives (0, 1, 0); an axis that is not of unit length would
    // scale the result.
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    return v * c + (axis / v) * s + axis * ((axis * v) * (1.0f - c));
}

} // namespace

ETavsCam::ETavsCam() : m_pParams(&s_params), m_lastTavPos(-1.0f, -1.0f, 0.0f), m_up(0.0f, 0.0f, 1.0f)
{
    for (int i = 0; i < kNoiseAnims; ++i)
        m_noiseAnimIds[i] = EResourceManager::CalcId(kNoiseAnimNames[i]);
    m_noiseAnim.Init(this, EResourceManager::CalcId("CAM_BASE"), kAnimatedCamera, 0);
}

ETavsCam::~ETavsCam()
{
    m_noiseAnim.Shutdown(this);
    m_pParams = nullptr;
}

// Clears the following state and the mode but leaves the pose and the shared parameters alone.
// Both modes get the same value, so a request for Previous has a valid answer from the start.
void ETavsCam::Init()
{
    m_lastTavPos = EVec3(-1.0f, -1.0f, 0.0f);
    m_tavVelocity = EVec3();
    m_predictionOffset = EVec3();
    m_leadVelocity = EVec3();
    m_zoomOffset = 0.0f;
    m_mode = m_modeDef;
    m_prevMode = m_modeDef;
}

void ETavsCam::Reset()
{
    // A freshly built record supplies the defaults, so they are stated in one place. Only the
    // fields copied below are restored; others, such as the default zoom and tilt, keep their
    // current values.
    const TavsCameraParameters defaults;
    TavsCameraParameters& p = *m_pParams;
    p.m_fovMinZoom = defaults.m_fovMinZoom;
    p.m_fovMaxZoom = defaults.m_fovMaxZoom;
    p.m_nearPlaneMinZoom = defaults.m_nearPlaneMinZoom;
    p.m_nearPlaneMaxZoom = defaults.m_nearPlaneMaxZoom;
    p.m_eyeSpringMass = defaults.m_eyeSpringMass;
    p.m_lookAtSpringMass = defaults.m_lookAtSpringMass;
    p.m_minTilt = defaults.m_minTilt;
    p.m_maxTilt = defaults.m_maxTilt;
    p.m_zoomStiffMinZoom = defaults.m_zoomStiffMinZoom;
    p.m_zoomStiffMaxZoom = defaults.m_zoomStiffMaxZoom;
    p.m_rotStiffMinZoom = defaults.m_rotStiffMinZoom;
    p.m_rotStiffMaxZoom = defaults.m_rotStiffMaxZoom;
    p.m_minZoom = TerrainCameraTweakTool::kHomeLotTavCamMinZoom;
    p.m_maxZoom = TerrainCameraTweakTool::kHomeLotTavCamMaxZoom;
    p.m_petMinZoom = TerrainCameraTweakTool::kHomeLotPetCamMinZoom;
    p.m_petMaxZoom = TerrainCameraTweakTool::kHomeLotPetCamMaxZoom;
    // Remembered hits belong to the ground as it was before the reset and must not answer for a
    // new one.
    m_groundProbeCache.Invalidate();
    for (RaycastLastHit& cache : m_rayCaches)
        cache.Invalidate();
    m_switchState = 0;
    m_switchLockUntil = 0;
    m_startupCamera = false;
    // No finish comes for a transition cut short here: the pause it took
    // goes with it.
    if (m_switchPauseHeld)
    {
        m_switchPauseHeld = false;
        GetCameraServices().ReleasePause();
    }
    // Comes last because the window is rebuilt from the lens, near plane and zoom limits restored
    // above.
    ResetPos(kNoRotation);
}

void ETavsCam::ResetPos(float rotation)
{
    const TavsCameraParameters& p = *m_pParams;
    m_lastTavPos = EVec3(-1.0f, -1.0f, 0.0f);
    m_pendingRotation = 0.0f;
    m_target.m_tilt = p.m_defaultTilt;
    if (rotation == kNoRotation)
    {
        m_target.m_lookAt = p.m_refLookAt;
        m_up = p.m_refUp;
        float facing = 0.0f;
        CameraTav tav;
        if (GetCameraServices().GetSelectedTav(tav) && tav.hasAnimator)
            facing = tav.facing;
        if (facing < 0.0f)
            facing += 2.0f * kPi;
        // A facing of -90 degrees is first raised to 270; with an offset of 120 that makes 390,
        // brought back to 30. Each correction is a single turn, enough while the inputs stay
        // within one turn themselves.
        float degrees = facing * kRadToDeg + p.m_rotationOffset;
        if (degrees > 360.0f)
            degrees -= 360.0f;
        m_target.m_rotation = degrees;
    }
    else
    {
        // With a given rotation the look-at point and up vector are not returned to their
        // reference values first.
        m_target.m_rotation = rotation;
    }
    SetZoom(p.m_defaultZoom);
    UpdateWin();
    CenterOnSelectedTav();
}

bool ETavsCam::DirectorInControl() const
{
    return GetCameraServices().IsDirectorInControl();
}

float ETavsCam::FrameTime() const
{
    return GetCameraServices().GetFrameTime();
}

float ETavsCam::ClampedFrameTime() const
{
    return std::clamp(FrameTime(), 0.0f, kMaxEyeStep);
}

void ETavsCam::SetMode(CameraMode mode)
{
    // Requests are dropped, not queued, so a caller that still wants the mode must ask again.
    if (DirectorInControl() || IsTavSwitchingInProgress())
        return;
    // Resolved before m_prevMode is overwritten, so repeated requests for Previous swap two modes.
    // Asking for the current mode makes it its own predecessor, which Update avoids by testing for
    // Social first.
    if (mode == Previous)
        mode = m_prevMode;
    m_prevMode = m_mode;
    m_mode = mode;
}

void ETavsCam::Update()
{
    CameraServices& services = GetCameraServices();
    if (services.HasSimulator() && services.IsSimulatorPaused())
    {
        // A single pause, such as a tav switch's, lets the camera move on.
        if (m_mode == Transport || m_startupCamera || services.GetPauseCount() > 1)
            return;
    }
    m_pParams->Validate();
    // A height beyond the limit on either side of zero is replaced by 0, and the easing then
    // starts from there.
    if (std::fabs(m_actual.m_lookAt.z) > kMaxLookAtHeight)
        m_actual.m_lookAt.z = 0.0f;

    SetActiveNoiseSetting(CursorNotActive() ? 5 : 6);
    CameraTav tav;
    const bool hasTav = services.GetSelectedTav(tav);
    if (hasTav)
    {
        if (tav.objectData17 != 0 && tav.hasAnimator && tav.routing)
            SetActiveNoiseSetting(4);
        else if (m_activeNoise == 4)
            SetActiveNoiseSetting(-1);
        // Entering goes through SetMode and is tried again next frame if refused. Leaving writes
        // m_mode directly, so it works even where SetMode would refuse, and m_prevMode stays as it
        // was.
        if (tav.inSocialMode && m_mode != Social)
            SetMode(Social);
        else if (!tav.inSocialMode && m_mode == Social)
            m_mode = m_prevMode;
    }

    // Must come before the camera type is set and the mode's following runs, as either would
    // disturb the director's shot.
    if (DirectorInControl())
    {
        UpdateWin();
        return;
    }

    if (!services.IsDirectorSocialPlayerControlled())
        m_pParams->m_cameraType = TavsCameraParameters::kTavCamera;
    switch (m_mode)
    {
    case TavPointer:
    case Ray:
    case Blueprint:
        FollowPlayerInteractor();
        break;
    case DirectControl:
        FollowTavStiffWithPrediction();
        break;
    case Static:
        // The fixed view goes straight to the window and Update ends, so the projection is the
        // last one set and the easing stands still.
        m_win.SetLookAt(m_staticEye, m_staticLookAt, EVec3(0.0f, 0.0f, 1.0f));
        return;
    case Social:
        UpdateWin();
        return;
    case Transport:
    case TavSwitch:
        UpdateTavSwitchingCameraState();
        break;
    default:
        // Previous and TownView follow nothing.
        break;
    }

    // A transition ends when the zoom arrives, so input that moved the target zoom meanwhile could
    // put off its end.
    if (m_socialTransition || m_lotIntroTransition || IsTavSwitchingInProgress())
    {
        m_inputActive = false;
    }
    else
    {
        // The three results are stored before they are joined: a direct || would skip the later
        // handlers once one had answered true.
        const bool player = HandlePlayerRotation();
        const bool rotation = HandleRotation();
        const bool zoom = HandleZoom();
        m_inputActive = player || rotation || zoom;
    }
    UpdateWin();
}

void ETavsCam::UpdateWin()
{
    m_win.SetViewport(TRect<float>{0.0f, 0.0f, 1.0f, 1.0f});
    float width = 0.0f;
    float height = 0.0f;
    float aspect = 1.0f;
    GetCameraServices().GetScreen(width, height, aspect);
    // The angle is scaled by the screen's height over its width: at 640 by 480 a value of 0.8
    // becomes 0.6. A width of 0 leaves it unscaled instead of dividing by it.
    const float fov = width > 0.0f ? GetFov() * height / width : GetFov();
    // Set before the new look-at, so the near plane's bone test sees the view of the previous
    // frame.
    m_win.SetProjection(fov, aspect, GetNearPlane(), GetFarPlane());
    SetWinPos(m_win);
    // In the excluded cases the quad keeps the corners it last had.
    if (!(m_mode == Ray || (m_mode == TavPointer && m_prevMode == Ray) || DirectorInControl()))
        UpdateFollowQuad();
}

void ETavsCam::SetWinPos(E3DWindow& win)
{
    CameraServices& services = GetCameraServices();
    // The eye is used exactly as given. Snapping keeps the actual parameters level with the
    // director's pose, so the camera does not spring from an old place when control returns.
    if (DirectorInControl())
    {
        SnapActualCameraParamsToTarget();
        win.SetLookAt(ApplyNoise(m_eye, m_actual.m_lookAt, m_up), m_actual.m_lookAt, m_up);
        return;
    }
    const float dt = ClampedFrameTime();
    switch (m_mode)
    {
    case DirectControl:
        if (!services.IsDirectorSocialPlayerControlled())
        {
            AdjustLookAtHeight();
            CalcAndAdjustEyePosition(m_eye, m_target);
            // The look-at point rises by the chord of an arc around the eye: at a reach of 10 and
            // a look-up angle of 30 degrees, 2 * 10 * sin(15) is about 5.18. It is added before
            // the easing, so the rise is smoothed as well.
            const float reach = Length(m_target.m_lookAt - m_eye);
            m_target.m_lookAt.z += 2.0f * reach * std::sin(m_lookUpAngle * 0.5f * kDegToRad);
            EaseWith(dt);
        }
        else
        {
            EaseWith(dt);
            CalcEyePosition(m_eye, m_actual);
        }
        break;
    case Blueprint:
        // Takes the whole frame time, unlike the other modes, so a long frame is not shortened
        // here.
        EaseWith(FrameTime());
        CalcEyePositionBluePrintMode(m_eye, m_actual);
        break;
    case Ray:
        if (InteractorModule::CameraInteractor* interactor =
                services.GetPlayerInteractor(0, InteractorModule::kAnyInteractor))
        {
            // A story height of 0 or less counts as unknown, and the interactor's own height is
            // used instead.
            const float story = services.GetElevatedHeightOfStory(interactor->GetActualStory());
            m_target.m_lookAt.z = (story > 0.0f ? story : interactor->GetPosition().z) + m_pParams->GetLookatHeight();
        }
        CalcEyePositionRayInteractorMode(m_eye, m_target);
        EaseWith(dt);
        break;
    case Transport:
    case TavSwitch:
        EaseWith(dt);
        CalcAndAdjustEyePosition(m_eye, m_actual);
        break;
    case Social:
        EaseWith(dt);
        CalcEyePositionSocialMode();
        break;
    default:
        EaseWith(dt);
        CalcEyePosition(m_eye, m_actual);
        break;
    }
    EVec3 direction = m_actual.m_lookAt - m_eye;
    // With the eye on the look-at point there is no direction to normalise. CalcDirection points
    // from the look-at point to the eye, so its negative is the view direction.
    if (direction * direction <= 0.0f)
        direction = -CalcDirection(m_actual.m_tilt, m_actual.m_rotation);
    direction.Normalize();
    // One unit ahead of the eye, so the distance to the point handed to the noise does not vary
    // with the zoom.
    const EVec3 lookPoint = m_eye + direction;
    win.SetLookAt(ApplyNoise(m_eye, lookPoint, m_up), lookPoint, m_up);
}

// Builds a trapezoid just above height 0 that opens from the look-at point toward the eye. With d
// = (1, 0), a scale of 1, a near distance of 2 and a near width of 4, the first two corners lie at
// (2, -2) and (2, 2) from that point.
void ETavsCam::UpdateFollowQuad()
{
    const NewControlParms& c = s_newControlParms;
    const EVec3 p0(m_target.m_lookAt.x, m_target.m_lookAt.y, 0.01f);
    EVec3 d = Horizontal(m_eye - p0);
    if (d * d <= 0.0f)
        d = Horizontal(CalcDirection(m_target.m_tilt, m_target.m_rotation));
    d.Normalize();
    const EVec3 n(d.y, -d.x, 0.0f);
    const float s = c.m_followQuadScale;
    const EVec3 nearEdge = p0 + d * (c.m_followNearDist * s);
    const EVec3 farEdge = p0 + d * (c.m_followFarDist * s);
    const EVec3 nearHalf = n * (c.m_followNearWidth * s / 2.0f);
    const EVec3 farHalf = n * (c.m_followFarWidth * s / 2.0f);
    // The corners run round the outline; swapping the last two would make the sides cross.
    m_followQuad.corners[0] = nearEdge + nearHalf;
    m_followQuad.corners[1] = nearEdge - nearHalf;
    m_followQuad.corners[2] = farEdge - farHalf;
    m_followQuad.corners[3] = farEdge + farHalf;
}

// Pairs the current eye with the target look-at point, so during an easing this is not quite the
// view on screen.
void ETavsCam::GetPos(EVec3& eye, EVec3& lookAt, EVec3& up) const
{
    eye = m_eye;
    lookAt = m_target.m_lookAt;
    up = m_up;
}

void ETavsCam::GetParams(EVec3& lookAt, EVec3& eye, float& zoom, float& rotation, float& tilt) const
{
    lookAt = m_target.m_lookAt;
    eye = m_eye;
    zoom = m_target.m_zoom;
    rotation = m_target.m_rotation;
    tilt = m_target.m_tilt;
}

float ETavsCam::GetCurZoomRatio() const
{
    const float range = m_pParams->GetMaxZoom() - m_pParams->GetMinZoom();
    if (range <= 0.0f)
        return 0.0f;
    return std::clamp((m_target.m_zoom - m_pParams->GetMinZoom()) / range, 0.0f, 1.0f);
}

// Measures the eased zoom where GetCurZoomRatio measures the target. The field of view uses this
// one, so the lens changes along with the visible movement.
float ETavsCam::GetActualZoomRatio() const
{
    const float range = m_pParams->GetMaxZoom() - m_pParams->GetMinZoom();
    if (range <= 0.0f)
        return 0.0f;
    return std::clamp((m_actual.m_zoom - m_pParams->GetMinZoom()) / range, 0.0f, 1.0f);
}

float ETavsCam::CalcTiltFromZoom(float zoom) const
{
    const TavsCameraParameters& p = *m_pParams;
    const float range = p.GetMaxZoom() - p.GetMinZoom();
    if (range == 0.0f)
        return p.GetMinTilt();
    // Not clamped, so a zoom past the limits carries the tilt on along the line. For zoom 5..15
    // and tilt 20..60, a zoom of 10 gives 40 and one of 17 gives 68.
    return p.GetMinTilt() + (zoom - p.GetMinZoom()) / range * (p.GetMaxTilt() - p.GetMinTilt());
}

float ETavsCam::GetFov() const
{
    const float r = GetActualZoomRatio();
    return m_pParams->m_fovMinZoom * (1.0f - r) + m_pParams->m_fovMaxZoom * r;
}

void ETavsCam::SetFov(float fov)
{
    const TavsCameraParameters& p = *m_pParams;
    const float span = p.m_fovMaxZoom - p.m_fovMinZoom;
    if (span == 0.0f)
        return;
    // The inverse of GetFov, stored as a target zoom: with a field of view of 40..60 over zoom
    // 5..15, asking for 50 sets 10. The lens gets there only as the actual zoom eases, and the
    // result is not clamped.
    m_target.m_zoom = p.GetMinZoom() + (fov - p.m_fovMinZoom) / span * (p.GetMaxZoom() - p.GetMinZoom());
}

float ETavsCam::GetFarPlane() const
{
    return m_pParams->m_farPlane;
}

float ETavsCam::GetNearPlane() const
{
    const TavsCameraParameters& p = *m_pParams;
    constexpr float kCloseNear = 0.15f;
    float base = p.m_nearPlaneMinZoom;
    if (p.m_cameraType == TavsCameraParameters::kTavCamera || p.m_cameraType == TavsCameraParameters::kSocialCamera)
    {
        CameraServices& services = GetCameraServices();
        CameraTav tav;
        if (m_socialTransition || m_lotIntroTransition)
        {
            base = kCloseNear;
        }
        else if (services.GetSelectedTav(tav) && tav.personData11 != 0 && services.IsDirectInteractorActive() &&
                 tav.hasAnimator)
        {
            // A tav's body or head right in front of the lens would be cut by
            // the usual near plane.
            for (int bone : {3, 2})
            {
                if (!tav.hasBone[bone])
                    continue;
                // The view looks along negative z, so the sign is turned to get a depth that is
                // positive in front of the lens.
                const EVec3 view = tav.bones[bone] * m_win.GetLookAt();
                const float depth = -view.z;
                if (depth > 0.0f && depth < 2.0f * p.m_nearPlaneMinZoom)
                {
                    base = kCloseNear;
                    break;
                }
            }
        }
    }
    else if (p.m_cameraType == TavsCameraParameters::kPetCamera)
    {
        base = TerrainCameraTweakTool::kPetCamNearPlaneAtMinZoom;
    }
    const float r = GetCurZoomRatio();
    // The close value fades out as the target zooms away: at a ratio of 1 only the far setting
    // counts.
    return p.m_nearPlaneMaxZoom * r + base * (1.0f - r);
}

bool ETavsCam::IsCameraFarFromTav() const
{
    const EVec3 d = m_target.m_lookAt - m_actual.m_lookAt;
    // Compares squares: the distance limit is about 3.16, and it is measured between the target
    // and the eased look-at point.
    return d * d > 10.0f;
}

int ETavsCam::PointOutsideScreenRect(const EVec3& point, float minX, float minY, float maxX, float maxY) const
{
    EVec3 screen;
    // Behind the eye a point is off every side.
    if (!m_win.TransformToScreen(point, screen, 0.0f))
        return 1 | 2 | 4 | 8;
    // One bit per side, so a point past minX and past maxY gives 1 + 8 = 9. Points on an edge
    // count as inside, and 0 means on screen.
    int bits = 0;
    if (screen.x < minX)
        bits |= 1;
    if (screen.x > maxX)
        bits |= 2;
    if (screen.y < minY)
        bits |= 4;
    if (screen.y > maxY)
        bits |= 8;
    return bits;
}

int ETavsCam::PointOffScreen(const EVec3& point) const
{
    const TavsCameraParameters& p = *m_pParams;
    return PointOutsideScreenRect(point, p.m_screenRectMinX, p.m_screenRectMinY, p.m_screenRectMaxX,
                                  p.m_screenRectMaxY);
}

// Gives the unit direction from the look-at point to the eye: the reference heading is tilted up,
// then turned about z. From a heading of (-1, 0, 0), tilt 30 and rotation 90 give about (0, -0.87,
// 0.5). The tilt must come first, while its axis is still square to the heading.
EVec3 ETavsCam::CalcDirection(float tilt, float rotation) const
{
    const TavsCameraParameters& p = *m_pParams;
    EVec3 h = Horizontal(p.m_refEye - p.m_refLookAt);
    if (h * h <= 0.0f)
        h = EVec3(-1.0f, 0.0f, 0.0f);
    h.Normalize();
    const EVec3 axis = Normalised(EVec3(h.y, -h.x, 0.0f));
    const EVec3 tilted = RotateAbout(h, axis, tilt * kDegToRad);
    return Normalised(RotateAbout(tilted, EVec3(0.0f, 0.0f, 1.0f), rotation * kDegToRad));
}

EVec3 ETavsCam::GetTargetToEyeDesiredDir() const
{
    return CalcDirection(CalcTiltFromZoom(m_actual.m_zoom + m_zoomOffset), m_actual.m_rotation);
}

void ETavsCam::CalcEyePosition(EVec3& eye, const CameraParameters& params) const
{
    eye = params.m_lookAt + CalcDirection(params.m_tilt, params.m_rotation) * params.m_zoom;
}

void ETavsCam::CalcEyePositionBluePrintMode(EVec3& eye, const CameraParameters& params)
{
    CalcEyePosition(eye, params);
    // Straight down the view direction says nothing of "up".
    if (params.m_tilt >= 89.98f)
    {
        // Takes the up vector from the rotation instead: 90 degrees gives (0, 1, 0), always square
        // to z.
        const float r = params.m_rotation * kDegToRad;
        m_up = EVec3(std::cos(r), std::sin(r), 0.0f);
    }
}

void ETavsCam::CalcEyePositionRayInteractorMode(EVec3& eye, const CameraParameters& params)
{
    const EVec3 direction = CalcDirection(CalcTiltFromZoom(params.m_zoom), params.m_rotation);
    const EVec3 desired = params.m_lookAt + direction * params.m_zoom;
    const TavsCameraParameters& p = *m_pParams;
    // Below the minimum zoom the eye is placed at once, so it does not lag behind at close range.
    if (m_actual.m_zoom >= p.GetMinZoom())
        SpringToward(eye, m_eyeVelocity, desired, ClampedFrameTime(), p.m_eyeSpringMass, p.m_eyeSpringStiffness,
                     p.m_eyeSpringDamping);
    else
        eye = desired;
    // Runs after the spring here, so a lifted eye is also where the next frame's spring starts.
    UpdateCameraPositionForTerrainDetection(eye, direction, params);
}

void ETavsCam::CalcAndAdjustEyePosition(EVec3& eye, const CameraParameters& params)
{
    const TavsCameraParameters& p = *m_pParams;
    const float zoom = params.m_zoom + m_zoomOffset;
    // The tilt is worked out from the zoom, so params.m_tilt has no effect here.
    const EVec3 direction = CalcDirection(CalcTiltFromZoom(zoom), params.m_rotation);
    EVec3 desired = params.m_lookAt + direction * zoom;
    desired.z -= m_eyeDrop;
    // A tav walking toward the camera pushes it back.
    const EVec3 f = Normalised(Horizontal(direction));
    // The part of the lead velocity that points at the camera. With a back-off of 0.5 and a value
    // of 2 the eye's goal moves 1 further away; movement away from the camera changes nothing.
    const float toward = f * m_leadVelocity;
    if (toward > 0.0f)
        desired += f * (p.m_backOff * toward);
    // Corrects the goal before the spring, so the eye glides over rising ground instead of
    // jumping.
    UpdateCameraPositionForTerrainDetection(desired, direction, params);
    if (m_actual.m_zoom >= p.GetMinZoom())
        SpringToward(eye, m_eyeVelocity, desired, ClampedFrameTime(), p.m_eyeSpringMass, p.m_eyeSpringStiffness,
                     p.m_eyeSpringDamping);
    else
        eye = desired;
}

void ETavsCam::UpdateCameraPositionForTerrainDetection(EVec3& eye, const EVec3& direction, const CameraParameters&)
{
    constexpr float kProbe = 0.8f;
    constexpr float kClearance = 0.5f;
    CameraServices& services = GetCameraServices();
    float ground = 0.0f;
    // Ground below settles the matter whether or not the eye is lifted. An eye at 1.0 over ground
    // at 1.3 goes to 1.8.
    if (services.FindGroundDown(eye, kProbe, ground, &m_groundProbeCache))
    {
        if (eye.z < ground)
            eye.z = ground + kClearance;
        return;
    }
    CameraTav tav;
    if (!services.GetSelectedTav(tav))
        return;
    // With no ground below, a level ray runs from the tav toward the eye at the eye's height.
    const EVec3 from(tav.position.x, tav.position.y, eye.z);
    EVec3 along = Horizontal(direction);
    if (along * along <= 0.0f)
        return;
    along.Normalize();
    EVec3 hit;
    float distance = 0.0f;
    // Only a hit nearer than the eye stands between it and the tav; the eye then moves to that
    // hit, raised by the clearance.
    if (services.FindGroundAlong(from, along, hit, distance) && distance < Length(Horizontal(eye - from)))
        eye = hit + EVec3(0.0f, 0.0f, kClearance);
}

// One implicit step of a damped spring that rests at x = 0, which stays stable for long steps. A
// damping of 1 is critical. With x = 1, v = 0, mass 1, stiffness 100 and dt 0.04, c is 20 and x
// becomes 1.8 / 1.96, about 0.918, with v about -2.04.
void ETavsCam::solved_damped_spring(float& x, float& v, float dt, float mass, float stiffness, float damping)
{
    // The step divides by dt: a frame of no time leaves the spring alone
    // rather than filling it with not-a-numbers for good.
    if (!(dt > 0.0f))
        return;
    const float c = 2.0f * damping * std::sqrt(stiffness * mass);
    const float next = (mass * x + dt * (c * x + mass * v)) / (mass + dt * (c + dt * stiffness));
    v = (next - x) / dt;
    x = next;
}

void ETavsCam::SpringToward(EVec3& point, EVec3& velocity, const EVec3& goal, float dt, float mass, float stiffness,
                            float damping)
{
    for (int axis = 0; axis < 3; ++axis)
    {
        // The spring works on the distance from the goal, so a goal that moves only changes this
        // offset and the velocity carries over.
        float offset = point[axis] - goal[axis];
        solved_damped_spring(offset, velocity[axis], dt, mass, stiffness, damping);
        point[axis] = goal[axis] + offset;
    }
}

bool ETavsCam::InterpolateSmooth(float& value, float goal, float rate, float dt)
{
    const float d = goal - value;
    if (std::fabs(d) > 0.0001f)
    {
        float step = d * rate * dt;
        // Limits the step to the whole distance, so a high rate or a long frame lands on the goal
        // instead of passing it. From 0 to 10 at rate 5 and dt 0.04 the step is 2. True comes only
        // from a call that starts within 0.0001.
        if (std::fabs(step) > std::fabs(d))
            step = d;
        value += step;
        return false;
    }
    value = goal;
    return true;
}

void ETavsCam::WrapAngle(float& angle)
{
    // Corrects by one turn only, so the angle must lie within -360..720; 360 itself is left as it
    // is.
    if (angle > 360.0f)
        angle -= 360.0f;
    else if (angle < 0.0f)
        angle += 360.0f;
}

float ETavsCam::CalcZoomStiffness() const
{
    const TavsCameraParameters& p = *m_pParams;
    return InterpolateLinear(p.m_zoomStiffMinZoom, p.m_zoomStiffMaxZoom, p.GetMinZoom(), p.GetMaxZoom(),
                             m_target.m_zoom);
}

float ETavsCam::CalcRotationStiffness() const
{
    const TavsCameraParameters& p = *m_pParams;
    return InterpolateLinear(p.m_rotStiffMinZoom, p.m_rotStiffMaxZoom, p.GetMinZoom(), p.GetMaxZoom(), m_target.m_zoom);
}

void ETavsCam::InterpolateActualCameraParamsToTarget(float dt)
{
    // The first easing copies the target, so the camera does not fly in from the default values.
    if (!m_easingStarted)
    {
        m_actual = m_target;
        m_lookAtVelocity = EVec3();
        m_easingStarted = true;
        return;
    }
    if (dt <= 0.0f)
        return;
    const TavsCameraParameters& p = *m_pParams;
    // The goal lies ahead of the target by the lead velocity, so while that is not zero the view
    // settles in front of the look-at point.
    SpringToward(m_actual.m_lookAt, m_lookAtVelocity, m_target.m_lookAt + m_leadVelocity, dt, p.m_lookAtSpringMass,
                 p.m_lookAtSpringStiffness, p.m_lookAtSpringDamping);
    InterpolateSmooth(m_actual.m_zoom, m_target.m_zoom, CalcZoomStiffness(), dt);
    // Angles ease the short way round.
    const float rotationRate = CalcRotationStiffness();
    for (auto [actual, target] :
         {std::pair{&m_actual.m_rotation, m_target.m_rotation}, std::pair{&m_actual.m_tilt, m_target.m_tilt}})
    {
        // From 350 toward 10 the difference is 340, so the actual angle becomes -10 and eases up
        // through 0, not back through 180. WrapAngle then returns it to the usual range.
        if (*actual - target > 180.0f)
            *actual -= 360.0f;
        else if (target - *actual > 180.0f)
            *actual += 360.0f;
        InterpolateSmooth(*actual, target, rotationRate, dt);
        WrapAngle(*actual);
    }
    if (m_socialTransition || m_lotIntroTransition)
    {
        // InterpolateSmooth sets the zoom equal to its goal once close, so this test is met in the
        // end.
        if (std::fabs(m_actual.m_zoom - m_target.m_zoom) < 0.0001f)
        {
            // The director's motion blur of the transition goes with it.
            m_socialTransition = false;
            m_lotIntroTransition = false;
            GetCameraServices().DirectorMotionBlurOff();
        }
    }
    else
    {
        const EVec3 d = m_actual.m_lookAt - m_target.m_lookAt;
        // Compares squares, so the look-at point counts as moving from a distance of 0.1. The flag
        // is not refreshed during a transition.
        m_lookAtMoving = d * d >= 0.01f;
    }
}

float ETavsCam::CalcZAxisTheta(const EVec3& v)
{
    EVec3 flat = Horizontal(v);
    flat.Normalize();
    float angle = std::acos(std::clamp(flat.x, -1.0f, 1.0f));
    // acos covers only half a turn, so directions with negative y are mirrored: (0, -1) gives
    // three quarters of a turn. The result runs from 0 up to 2 pi.
    if (flat.y < 0.0f)
        angle = 2.0f * kPi - angle;
    return angle;
}

// Looking down gives a positive pitch and looking up one just under a full turn. For v = (4, 0,
// -3) the ratio is 0.8 and the angle about 36.9 degrees, the tilt that CalcDirection needs to find
// the same eye again.
float ETavsCam::CalcPitch(const EVec3& v)
{
    const float length = Length(v);
    if (length < 0.00001f)
        return 0.0f;
    const float ratio = std::min(Length(Horizontal(v)) / length, 1.0f);
    float angle = std::acos(ratio);
    if (v.z > 0.0f)
        angle = 2.0f * kPi - angle;
    return angle;
}

void ETavsCam::SetPos(const EVec3& eye, const EVec3& lookAt, const EVec3& up)
{
    const TavsCameraParameters& p = *m_pParams;
    m_eye = eye;
    const EVec3 v = lookAt - eye;
    m_target.m_tilt = CalcPitch(v) * kRadToDeg;
    // Measured from the reference view's heading. Both angles lie within one turn, so a negative
    // difference needs a single turn added.
    float rotation = (CalcZAxisTheta(v) - CalcZAxisTheta(p.m_refLookAt - p.m_refEye)) * kRadToDeg;
    if (rotation < 0.0f)
        rotation += 360.0f;
    m_target.m_rotation = rotation;
    m_target.m_zoom = Length(v);
    m_target.m_lookAt = lookAt;
    m_up = up;
    // The target must be complete before it is copied, and the copy made before SetWinPos reads
    // it. Unless the director is in control, SetWinPos then works the eye out again by mode.
    SnapActualCameraParamsToTarget();
    SetWinPos(m_win);
}

void ETavsCam::SetPosAndReset(const EVec3& eye, const EVec3& lookAt, const EVec3& up)
{
    const TavsCameraParameters& p = *m_pParams;
    m_eye = eye;
    const EVec3 v = lookAt - eye;
    float rotation = (CalcZAxisTheta(v) - CalcZAxisTheta(p.m_refLookAt - p.m_refEye)) * kRadToDeg;
    if (rotation < 0.0f)
        rotation += 360.0f;
    m_target.m_rotation = rotation;
    // Of the given view only the heading and look-at point are kept; tilt and zoom go back to
    // their starting values, so the distance between eye and look-at does not count.
    m_target.m_tilt = p.GetMinTilt();
    m_target.m_zoom = p.m_defaultZoom;
    m_target.m_lookAt = lookAt;
    m_up = up;
    m_pendingRotation = 0.0f;
    SnapActualCameraParamsToTarget();
    SetWinPos(m_win);
}

// Writes the target and the eye but not the actual parameters or the window, so the view changes
// with the next update and the rest eases in.
void ETavsCam::ForcePosition(const EVec3& lookAt, const EVec3& eye, float zoom, float rotation, float tilt)
{
    m_target.m_lookAt = lookAt;
    m_target.m_zoom = zoom;
    m_target.m_rotation = rotation;
    m_target.m_tilt = tilt;
    m_eye = eye;
}

void ETavsCam::ForceTarget(const EVec3& lookAt)
{
    m_target.m_lookAt = lookAt;
    EVec3 eye;
    // The eye is derived from the target's own zoom, rotation and tilt, so SetPos recovers those
    // same values and only the look-at point moves.
    CalcEyePosition(eye, m_target);
    SetPos(eye, lookAt, m_up);
}

void ETavsCam::UpdateCameraLookAtManually(const EVec3& lookAt)
{
    m_target.m_lookAt = lookAt;
    // Both copies are set, so the look-at point moves at once with nothing left to ease.
    m_actual.m_lookAt = lookAt;
    UpdateWin();
}

// Only stores the pose; Update shows it while the mode is Static.
void ETavsCam::UpdateStaticCamera(const EVec3& eye, const EVec3& lookAt)
{
    m_staticEye = eye;
    m_staticLookAt = lookAt;
}
