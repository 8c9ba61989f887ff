// The camera's following and the player's input: what the camera looks at
// (the selected tav under direct control, or a pointer's cursor), the zoom
// and rotation from the stick, the cursor-limit quad and the recentring.
// All of it moves the target pose; ETavsCam.cpp eases toward it.
#include "presentation/camera/CameraServices.h"
#include "presentation/camera/ETavsCam.h"

#include "engine/console/input/EControllerManager.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace
{

constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;
// The camera's buttons: the one that turns the stick into zoom and
// rotation, and the commands that turn the tav itself.
constexpr std::uint32_t kCameraButton = 0x400;
constexpr std::uint32_t kCmdTurnLeft = 0x43;
constexpr std::uint32_t kCmdTurnRight = 0x44;
// Sixteenths of a tile a second to tiles a second.
constexpr float kVelocityUnit = 0.0625f;
// Only this walkRunStyle makes the follow step draw the zoom out toward m_runZoom.
constexpr int kRunStyle = 9;

// Null without a controller manager, and the lookup's own result is passed on unchecked, so
// callers test the pointer before reading the pad.
EController* PlayerController()
{
    if (!_pCtrlMan)
        return nullptr;
    return _pCtrlMan->GetController(_pCtrlMan->GetPlayerControllerIndex(0));
}

float Length(const EVec3& v)
{
    // The product of two vectors is their dot product, so this is the root of the squared length.
    return std::sqrt(v * v);
}

// t is not clamped: a t outside 0 to 1 runs past a or b, so a caller that needs the range kept
// clamps t first.
float Lerp(float a, float b, float t)
{
    return a + t * (b - a);
}

} // namespace

// The stick reads as zero unless kCameraButton is down. The second argument of GetStick picks the
// axis: 1 here for zoom, 0 for rotation.
float ETavsCam::ReadControllerZoom() const
{
    EController* pad = PlayerController();
    if (!pad || (pad->GetBtnDownMask(m_controllerFilterId) & kCameraButton) == 0)
        return 0.0f;
    return pad->GetStick(0, 1, m_controllerFilterId);
}

float ETavsCam::ReadControllerRotation() const
{
    EController* pad = PlayerController();
    if (!pad || (pad->GetBtnDownMask(m_controllerFilterId) & kCameraButton) == 0)
        return 0.0f;
    return pad->GetStick(0, 0, m_controllerFilterId);
}

// Turns two commands into a direction of -1, 0 or 1. Left is tested first, so it wins when both
// are down.
float ETavsCam::ReadPlayerControllerRotationX() const
{
    EController* pad = PlayerController();
    if (!pad)
        return 0.0f;
    const std::uint32_t down = pad->GetBtnDownMask(m_controllerFilterId);
    if (pad->GetCmdResult(kCmdTurnLeft, down, down, false))
        return -1.0f;
    if (pad->GetCmdResult(kCmdTurnRight, down, down, false))
        return 1.0f;
    return 0.0f;
}

// Without an interactor this is false, the same answer as for a cursor being moved.
bool ETavsCam::CursorNotActive() const
{
    InteractorModule::CameraInteractor* interactor =
        GetCameraServices().GetPlayerInteractor(0, InteractorModule::kAnyInteractor);
    return interactor && interactor->EitherStickCentered();
}

// Positive input zooms in, since ApplyZoom subtracts it. The result is true whether or not
// anything moved.
bool ETavsCam::HandleZoom()
{
    CameraServices& services = GetCameraServices();
    const float z = ReadControllerZoom() * m_pParams->m_zoomInputScale;
    ApplyZoom(z);
    if (!services.IsDirectorSocialCamera() && m_mode != Ray && m_mode != DirectControl)
    {
        // Zooming in on a cursor near the screen's edge draws the view
        // toward it.
        const EVec3 cursor = GetCursorPos();
        // The gap to the cursor is measured against the eye's height, so the reach grows as the
        // camera rises. The test for a height above zero must stay ahead of the division. With z
        // at 0.5 the look-at covers 5 percent of the gap in one call.
        const float height = m_eye.z;
        if (PointOffScreen(cursor) != 0 && z > 0.0f && height > 0.0f &&
            Length(m_target.m_lookAt - cursor) / height < 1.5f)
            m_target.m_lookAt -= (m_target.m_lookAt - cursor) * (0.1f * z);
    }
    return true;
}

// Moves the target zoom and handles the push against the near limit: holding the zoom in at the
// minimum tips the view up and lowers the eye once m_pushDelay has passed.
void ETavsCam::ApplyZoom(float delta)
{
    const TavsCameraParameters& p = *m_pParams;
    m_target.m_zoom -= delta;
    m_pushElapsed += std::max(FrameTime(), 0.0f);
    const float minZoom = p.GetMinZoom();
    // This must see the zoom before the clamp below. With a minimum of 10, a zoom of 10 and a
    // delta of 0.5 give 9.5, which counts as a push; the clamp then puts it back to 10, so the
    // push lasts only while input keeps coming.
    if (m_target.m_zoom < minZoom && std::fabs(ReadControllerRotation()) < p.m_pushRotationLimit)
    {
        // A push that starts from rest at the minimum skips the delay; one that arrives there in
        // the middle of a zoom waits it out.
        if (m_pushElapsed > p.m_pushDelay || m_zoomAtMinHeld)
        {
            m_lookUpAngle = p.m_pushLookUpAngle;
            m_eyeDrop = p.m_pushEyeDrop;
        }
    }
    else
    {
        // Any frame without a push restarts the timer, so m_pushElapsed measures one unbroken
        // push.
        m_pushElapsed = 0.0f;
        m_lookUpAngle = 0.0f;
        m_eyeDrop = 0.0f;
        // The exact comparison works because the clamp below stores minZoom itself.
        m_zoomAtMinHeld = delta == 0.0f && m_target.m_zoom == minZoom;
    }
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp
    // requires.
    m_target.m_zoom = std::clamp(m_target.m_zoom, minZoom, std::max(minZoom, p.GetMaxZoom()));
    // The tilt is derived from the clamped zoom, so this follows the clamp. Blueprint keeps its
    // own tilt.
    if (m_mode != Blueprint)
        m_target.m_tilt = CalcTiltFromZoom(m_target.m_zoom);
}

// Turns the target by the stick plus whatever HandlePlayerRotation left in m_pendingRotation. True
// only if the heading was changed.
bool ETavsCam::HandleRotation()
{
    CameraServices& services = GetCameraServices();
    const TavsCameraParameters& p = *m_pParams;
    const float s = ReadControllerRotation();
    // Squares the stick but keeps its sign, for finer control near the centre: 0.5 gives 0.25 and
    // -0.5 gives -0.25.
    const float q = s * std::fabs(s);
    float speed = p.m_rotSpeed;
    // q is already squared, so the threshold is squared too; in effect the stick itself is
    // compared with m_rotFastThreshold.
    if (std::fabs(q) > p.m_rotFastThreshold * p.m_rotFastThreshold)
        speed = p.m_rotSpeedFast;
    if (services.IsDirectOrSocialInteractorActive())
    {
        if (services.GetRotationInversion(true))
            speed = -speed;
        // When the tav and the camera are being turned at once, the stick wins and the stored
        // correction is dropped.
        if (ReadPlayerControllerRotationX() != 0.0f && q != 0.0f)
            m_pendingRotation = 0.0f;
    }
    else if (services.GetRotationInversion(false))
    {
        speed = -speed;
    }
    // The pending part is an angle in degrees and goes in whole; only the stick's part is a speed
    // and is scaled by the frame time. Clearing it afterwards makes it count once.
    float d = m_pendingRotation + speed * q * FrameTime();
    m_pendingRotation = 0.0f;
    if (std::fabs(d) > 0.5f)
    {
        if (m_mode == Blueprint)
        {
            // Blueprint turns by whole quarters, one a push of the stick.
            if (!m_blueprintReleased || std::fabs(q) < 0.9f)
                return false;
            d = d < 0.0f ? -90.0f : 90.0f;
            m_blueprintReleased = false;
        }
        ApplyPan(d);
        return true;
    }
    // Rearms the quarter turn once the step has fallen to half a degree or less.
    if (m_mode == Blueprint)
        m_blueprintReleased = true;
    return false;
}

void ETavsCam::ApplyPan(float degrees)
{
    m_target.m_rotation += degrees;
    WrapAngle(m_target.m_rotation);
}

// Stores a correction in m_pendingRotation and leaves the target alone; HandleRotation applies it.
// True only when there is something to apply.
bool ETavsCam::HandlePlayerRotation()
{
    if (!GetCameraServices().IsDirectInteractorActive() || ReadPlayerControllerRotationX() == 0.0f)
        return false;
    // The camera stops turning while the tav is turned: the next rotation
    // step brings the target to the heading the view has.
    const EVec3 view = m_actual.m_lookAt - m_eye;
    // atan2 gives -180 to 180 degrees; negative headings are moved up a turn, so -90 becomes 270.
    float heading = std::atan2(view.y, view.x) * kRadToDeg;
    if (heading < 0.0f)
        heading += 360.0f;
    // The difference may go the long way round: heading 10 against target 350 gives -340. Adding
    // it still lands on 10.
    const float difference = heading - m_target.m_rotation;
    if (std::fabs(difference) <= 0.001f)
        return false;
    m_pendingRotation = difference;
    return true;
}

void ETavsCam::AlignCameraToWorld()
{
    // Rounds down to a quarter, not to the nearest one: 100 gives 90 and 359 gives 270. The clamp
    // holds the result to 0 through 270.
    const int quarter = std::clamp(static_cast<int>(std::floor(m_target.m_rotation / 90.0f)), 0, 3);
    SetRotAng(static_cast<float>(quarter) * 90.0f);
}

// On false, out is left untouched.
bool ETavsCam::GetSelectedTavPosition(EVec3& out) const
{
    CameraTav tav;
    if (!GetCameraServices().GetSelectedTav(tav) || !tav.hasAnimator)
        return false;
    out = tav.position;
    return true;
}

// Tests the ground distance only; height is ignored. The tuning values are squared radii, as r is
// compared with a squared distance: a value of 4 means 2 units.
bool ETavsCam::IsInDeadZone(const EVec3& point) const
{
    const TavsCameraParameters& p = *m_pParams;
    const float range = p.GetMaxZoom() - p.GetMinZoom();
    float t = range > 0.0f ? (m_target.m_zoom - p.GetMinZoom()) / range : 0.0f;
    t = std::clamp(t, 0.0f, 1.0f);
    const float r = Lerp(p.m_deadZoneMinZoom, p.m_deadZoneMaxZoom, t);
    const float dx = point.x - m_target.m_lookAt.x;
    const float dy = point.y - m_target.m_lookAt.y;
    return dx * dx + dy * dy < r;
}

// Moves the target's x and y to the selected tav. On the way it smooths the tav's velocity,
// derives a lead and a run zoom from it, and shifts the point to one side. The lead is stored in
// m_leadVelocity, not added to the point here.
void ETavsCam::FollowTavStiffWithPrediction()
{
    CameraServices& services = GetCameraServices();
    const TavsCameraParameters& p = *m_pParams;
    if (services.IsSimulatorPaused() || services.IsDirectorSocialCamera())
        return;
    CameraTav tav;
    if (!services.GetSelectedTav(tav))
        return;
    InteractorModule::CameraInteractor* interactor = services.GetPlayerInteractor(0, InteractorModule::kAnyInteractor);
    if (!interactor)
        return;
    EVec3 point = tav.hasAnimator ? tav.position : interactor->GetPosition();
    if (!tav.inWorld && point.x < 2.0f)
        point = EVec3(5.0f, 5.0f, 0.0f);
    // A NaN let through would stay in the blended velocity and the look-at from frame to frame.
    if (std::isnan(point.x) || std::isnan(point.y))
        return;

    if (m_easingStarted && tav.hasAnimator)
    {
        // An out of world last position is no basis for a speed. Starting from the current point
        // gives zero velocity for this frame instead of a leap.
        if (services.IsOutOfWorld(m_lastTavPos))
            m_lastTavPos = point;
        const float dt = ClampedFrameTime();
        // A frame of no time says nothing of the speed.
        const EVec3 velocity = dt > 0.0f ? (point - m_lastTavPos) * (1.0f / dt) : m_tavVelocity;
        // A running blend, by a fixed share per call. With a blend of 0.25, a steady speed of 4
        // reads as 1 after the first frame and 1.75 after the second.
        m_tavVelocity = velocity * p.m_velocityBlend + m_tavVelocity * (1.0f - p.m_velocityBlend);
        const EVec3 lead =
            m_tavVelocity * (0.1f * p.m_predictTime * (1.0f + p.m_predictZoomFactor * GetActualZoomRatio()));
        m_predictionOffset = lead * p.m_predictBlend + m_predictionOffset * (1.0f - p.m_predictBlend);
        m_leadVelocity = m_predictionOffset;
        m_lastTavPos = point;
        m_zoomOffset = 0.0f;

        const float speed = Length(m_tavVelocity);
        if (tav.walkRunStyle == kRunStyle && m_target.m_zoom < p.m_runZoom)
        {
            const float run = tav.runVelocity * kVelocityUnit;
            const float r = run > 0.0f ? std::clamp(speed / run, 0.0f, 1.0f) : 0.0f;
            // The zoom opens in proportion to how near the tav is to full running speed: with
            // m_runZoom 20, a zoom of 12 and half speed, the offset is 4.
            m_zoomOffset = (p.m_runZoom - m_target.m_zoom) * r;
            if (!p.m_runZoomIsOffset)
            {
                // Here the widening goes into the target itself and the offset is cleared, so it
                // isn't held in both.
                m_target.m_zoom += m_zoomOffset;
                m_zoomOffset = 0.0f;
            }
        }

        // The followed point sits half a unit to one side of the tav along
        // the view, and swaps sides when the tav runs against it.
        EVec3 c = CalcDirection(m_target.m_tilt, m_target.m_rotation);
        // Flattened before normalizing, so the side shift keeps its full length on the ground at
        // any tilt.
        c.z = 0.0f;
        c.Normalize();
        if (!m_sideStarted)
        {
            m_sideShift = p.m_sideOffset;
            m_sideGoal = p.m_sideOffset;
            m_sideSign = 1.0f;
            m_sideStarted = true;
        }
        // Below half the walking speed the direction of movement is ignored, so small drifts can't
        // swap the side.
        const float walk = 0.5f * tav.walkVelocity * kVelocityUnit;
        if (speed > walk && speed > 0.0f)
        {
            // Cosine of the angle between the current side and the movement. With a threshold of
            // 0.5, -0.8 swaps the side; the same movement then reads 0.8, so it doesn't swap back
            // until the tav turns round.
            const float cosine = ((c * m_sideSign) * m_tavVelocity) / speed;
            if (cosine < -p.m_sideFlipThreshold)
            {
                m_sideSign = -m_sideSign;
                m_sideGoal = p.m_sideOffset * m_sideSign;
            }
        }
        m_sideShift += (m_sideGoal - m_sideShift) * p.m_sideBlend;
        point.x += m_sideShift * c.x;
        point.y += m_sideShift * c.y;
    }
    else
    {
        m_leadVelocity = EVec3();
    }

    // The dead zone holds the camera only once both springs are slower than 0.1. While they still
    // move, the target keeps tracking even inside the zone.
    const bool springsAtRest = m_lookAtVelocity * m_lookAtVelocity < 0.01f && m_eyeVelocity * m_eyeVelocity < 0.01f;
    if (springsAtRest && IsInDeadZone(point))
        return;
    m_target.m_lookAt.x = point.x;
    m_target.m_lookAt.y = point.y;
    // Zero sends AdjustLookAtHeight to the tav's own height instead of a stored floor.
    m_floorHeight = 0.0f;
}

float ETavsCam::StoryLookAtHeight(int story) const
{
    return GetCameraServices().GetElevatedHeightOfStory(story) + m_pParams->GetLookatHeight();
}

// Sets only the target's z. A positive m_floorHeight takes precedence, then the tav's story, then
// its elevation. With a tav but no animator or interactor, the old height stays.
void ETavsCam::AdjustLookAtHeight()
{
    CameraServices& services = GetCameraServices();
    const float lookAtHeight = m_pParams->GetLookatHeight();
    if (m_floorHeight > 0.0f)
    {
        m_target.m_lookAt.z = m_floorHeight + lookAtHeight + GetZoomBasedHeightOffset(0.0f);
        return;
    }
    CameraTav tav;
    if (!services.GetSelectedTav(tav))
    {
        m_target.m_lookAt.z = m_floorHeight + lookAtHeight;
        return;
    }
    InteractorModule::CameraInteractor* interactor = services.GetPlayerInteractor(0, InteractorModule::kAnyInteractor);
    if (!tav.hasAnimator || !interactor)
        return;
    const int story = interactor->GetActualStory();
    if (story > 1)
    {
        m_target.m_lookAt.z = std::max(StoryLookAtHeight(story), 0.1f);
        return;
    }
    // Elevation is scaled by the same sixteenth: 8 adds 0.5. The result is held to at least 0.1.
    m_target.m_lookAt.z = std::max(lookAtHeight + tav.elevation * kVelocityUnit, 0.1f);
    if (services.GetRoomID(*interactor) != 0)
        m_target.m_lookAt.z += 0.05f;
}

float ETavsCam::GetZoomBasedHeightOffset(float zoom) const
{
    // Zero stands for the zoom currently shown, which is how AdjustLookAtHeight calls this.
    if (zoom == 0.0f)
        zoom = m_actual.m_zoom;
    const float minZoom = TerrainCameraTweakTool::kHomeLotTavCamMinZoom;
    const float offsetZoom = TerrainCameraTweakTool::kHomeLotTavCamMinZoomForHeightOffset;
    const float offset = TerrainCameraTweakTool::kZoomBasedHeightOffset;
    if (zoom >= minZoom)
        return 0.0f;
    if (zoom < offsetZoom)
        return offset;
    // The two returns above leave offsetZoom <= zoom < minZoom, so the divisor is positive. With
    // limits 5 and 10 and an offset of 2, a zoom of 7.5 gives 1.
    return offset * (1.0f - (zoom - offsetZoom) / (minZoom - offsetZoom));
}

// In Ray and Blueprint only the height follows the cursor. In other modes the look-at is pushed
// when the cursor leaves m_cursorQuad, which ValidateCursorPosition must have built.
void ETavsCam::FollowPlayerInteractor()
{
    CameraServices& services = GetCameraServices();
    InteractorModule::CameraInteractor* interactor = services.GetPlayerInteractor(0, InteractorModule::kAnyInteractor);
    if (!interactor)
        return;
    const EVec3 cursor = interactor->GetPosition();
    if (m_mode == Ray || m_mode == Blueprint)
    {
        const int story = interactor->GetActualStory();
        // Probes at the middle of the tile, so the height doesn't vary within it: 3.7 becomes 3.5.
        const EVec3 tile(std::floor(cursor.x) + 0.5f, std::floor(cursor.y) + 0.5f, 0.0f);
        float height = 0.0f;
        // The story's height is tried first, then the ground below. If both fail, the previous
        // floor height is kept.
        if (services.GetBuildableStoryHeight(tile, story, height))
            m_floorHeight = height;
        else if (services.FindGroundDown(tile, 100.0f, height, &m_rayCaches[1]))
            m_floorHeight = height;
        m_target.m_lookAt.z = m_floorHeight;
        return;
    }
    EVec3 pinned = cursor;
    if (m_cursorQuad.IsInQuad(cursor))
        return;
    m_cursorQuad.PinToQuad(pinned);
    const EVec3 overshoot = cursor - pinned;
    if (Length(overshoot) > 0.0f)
    {
        m_target.m_lookAt += overshoot * s_newControlParms.m_cursorPushFactor;
        // The shown look-at is moved along with the target, so this push isn't eased.
        m_actual.m_lookAt = m_target.m_lookAt;
    }
}

float ETavsCam::GetCursorLimitTopWidth() const
{
    const NewControlParms& c = s_newControlParms;
    const TavsCameraParameters& p = *m_pParams;
    const float range = p.GetMaxZoom() - p.GetMinZoom();
    const float ratio = range != 0.0f ? (m_target.m_zoom - p.GetMinZoom()) / range : 0.0f;
    return Lerp(c.m_topWidthMinZoom, c.m_topWidthMaxZoom, ratio);
}

// Used only when the limit's top edge looks above the horizon and has no place on the ground.
float ETavsCam::GetCursorLimitDepth() const
{
    const NewControlParms& c = s_newControlParms;
    const TavsCameraParameters& p = *m_pParams;
    const float range = p.GetMaxZoom() - p.GetMinZoom();
    const float ratio = range != 0.0f ? (m_target.m_zoom - p.GetMinZoom()) / range : 0.0f;
    return Lerp(c.m_depthMinZoom, c.m_depthMaxZoom, ratio);
}

float ETavsCam::GetCursorSpeed() const
{
    const TavsCameraParameters& p = *m_pParams;
    const float range = p.GetMaxZoom() - p.GetMinZoom();
    const float ratio = range != 0.0f ? (m_target.m_zoom - p.GetMinZoom()) / range : 0.0f;
    return Lerp(p.m_cursorSpeedMinZoom, p.m_cursorSpeedMaxZoom, ratio);
}

// Rebuilds m_cursorQuad for the present zoom and window. A null cursor is allowed and only
// refreshes the quad.
void ETavsCam::ValidateCursorPosition(EVec3* cursor)
{
    if (m_mode == Ray)
        return;
    NewControlParms& c = s_newControlParms;
    c.m_trapTopWidth = GetCursorLimitTopWidth();
    const float trapezoid[4] = {c.m_trapTopY, c.m_trapTopWidth, c.m_trapBottomY, c.m_trapBottomWidth};
    m_win.Get3DQuadFromScreenTrapAtZ(0.0f, trapezoid, &m_cursorQuad);
    EVec3* corners = m_cursorQuad.corners;
    // The top edge looks above the horizon: the quad reaches a fixed depth
    // beyond its bottom edge instead.
    if (corners[0].z < 0.0f && corners[1].z < 0.0f)
    {
        corners[0].z = 0.0f;
        corners[1].z = 0.0f;
        const float depth = GetCursorLimitDepth();
        // In this case the top corners hold directions, not points. Their z was cleared above, so
        // each top corner ends up level with the bottom corner it starts from.
        corners[0] = corners[3] + corners[0] * depth;
        corners[1] = corners[2] + corners[1] * depth;
    }
    // With m_cursorFollow on, the cursor may leave the quad, and the overshoot moves the camera
    // instead.
    if (!c.m_cursorFollow && cursor)
        m_cursorQuad.PinToQuad(*cursor);
}

EVec3 ETavsCam::GetCursorPos() const
{
    InteractorModule::CameraInteractor* interactor =
        GetCameraServices().GetPlayerInteractor(0, InteractorModule::kAnyInteractor);
    EVec3 at;
    if (interactor)
    {
        const int type = interactor->GetType();
        const bool tool = type == InteractorModule::kRayInteractor ||
                          (type >= InteractorModule::kFirstManipulator && type <= InteractorModule::kLastManipulator);
        at = tool ? interactor->GetViewPoint() : interactor->GetPosition();
    }
    // The cursor is placed at the height of the shown look-at, whatever height the interactor
    // reports.
    at.z = m_actual.m_lookAt.z;
    return at;
}

// Clears the following's history, then brings the target to the tav. m_centerNew chooses between a
// recentring that may move only part of the way and a direct jump.
void ETavsCam::CenterOnSelectedTav()
{
    CameraServices& services = GetCameraServices();
    const NewControlParms& c = s_newControlParms;
    CameraTav tav;
    if (!services.GetSelectedTav(tav))
        return;
    InteractorModule::CameraInteractor* interactor = services.GetPlayerInteractor(0, InteractorModule::kAnyInteractor);
    if (!interactor)
        return;
    // The history belongs to the old place: kept, it would read the jump as a burst of speed and
    // throw the lead far ahead.
    m_lastTavPos = EVec3(-1.0f, -1.0f, 0.0f);
    m_tavVelocity = EVec3();
    m_predictionOffset = EVec3();
    m_leadVelocity = EVec3();
    m_pendingRotation = 0.0f;

    EVec3 point = tav.position;
    interactor->SnapToPos(point);
    if (tav.hasBone[2])
        point = tav.bones[2];
    // Cleared before the origin test below, so that only the distance on the ground counts there.
    point.z = 0.0f;
    // A bone the animator has not placed yet sits at the origin.
    if (point * point < 0.5f)
        point = EVec3(tav.tilePosition.x, tav.tilePosition.y, 0.0f);

    int width = 0;
    int height = 0;
    const bool world = services.GetWorldSize(width, height);
    // Keeps a margin of one tile from the world's edges. With no world size the answer is false.
    auto insideWorld = [&](const EVec3& p) {
        return world && p.x >= 1.0f && p.y >= 1.0f && p.x <= static_cast<float>(width - 1) &&
               p.y <= static_cast<float>(height - 1);
    };

    if (m_centerNew)
    {
        if (DirectorInControl() || !services.IsLiveModeStarted())
        {
            m_target.m_lookAt = point;
        }
        else if (c.m_cursorFollow)
        {
            EVec3 cursor = interactor->GetPosition();
            cursor.z = 0.0f;
            EVec3 pinned = cursor;
            if (!m_cursorQuad.IsInQuad(cursor) && m_cursorQuad.PinToQuad(pinned))
            {
                // Moves by the part of the cursor's position beyond the quad, times the factor, so
                // a cursor just outside causes only a small shift.
                m_target.m_lookAt += (cursor - pinned) * c.m_recentreFactor;
                if (world)
                {
                    m_target.m_lookAt.x = std::clamp(m_target.m_lookAt.x, 1.0f, static_cast<float>(width - 1));
                    m_target.m_lookAt.y = std::clamp(m_target.m_lookAt.y, 1.0f, static_cast<float>(height - 1));
                }
            }
        }
        else if (c.m_followQuadRecentre && !m_followQuad.IsInQuad(point))
        {
            EVec3 pinned = point;
            m_followQuad.PinToQuad(pinned);
            const EVec3 overshoot = point - pinned;
            if (Length(overshoot) > 0.0f)
                m_target.m_lookAt += overshoot * c.m_recentreFactor;
        }
    }
    else if (insideWorld(point))
    {
        m_target.m_lookAt = point;
        m_target.m_lookAt.z = m_floorHeight + m_pParams->GetLookatHeight();
    }
    else
    {
        // With no valid point to jump to, the modes that depend on the tav fall back to the
        // previous one. The target and the window are left as they were.
        if (m_mode == DirectControl || m_mode == Transport || m_mode == TavSwitch)
            m_mode = m_prevMode;
        return;
    }
    // The height goes in before the window is updated, so the window is written from the finished
    // look-at.
    AdjustLookAtHeight();
    UpdateWin();
}
