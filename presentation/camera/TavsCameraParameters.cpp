/*
 * Supplies the default numbers of the gameplay camera and keeps its zoom ranges wide enough to
 * use. The tuning record copies the pet plaza zoom limits when it is built, and Validate then
 * adjusts the ranges and derives the reset pose for the current camera type. The transition sets
 * are constants filled at start-up, in an order that matters.
 */
#include "presentation/camera/TavsCameraParameters.h"

// Constant initialisers fill these before any static object's constructor runs. The tuning record
// has its own literals 2.5 and 20 for m_minZoom and m_maxZoom, so changing the Tav pair here does
// not change them.
float TerrainCameraTweakTool::kHomeLotTavCamMinZoom = 2.5f;
float TerrainCameraTweakTool::kHomeLotTavCamMaxZoom = 20.0f;
float TerrainCameraTweakTool::kHomeLotTavCamMinZoomForHeightOffset = 3.0f;
float TerrainCameraTweakTool::kZoomBasedHeightOffset = 0.2f;
float TerrainCameraTweakTool::kHomeLotPetCamMinZoom = 2.64f;
float TerrainCameraTweakTool::kHomeLotPetCamMaxZoom = 15.0f;
float TerrainCameraTweakTool::kPetPlazaLotPetCamMinZoom = 5.6f;
float TerrainCameraTweakTool::kPetPlazaLotPetCamMaxZoom = 21.5f;
float TerrainCameraTweakTool::kPetCamNearPlaneAtMinZoom = 2.5f;

// Members are initialised in the order the class declares them, so m_minTilt and m_minZoom must
// stay declared above m_defaultTilt and m_defaultZoom, which copy them.
TavsCameraParameters::TavsCameraParameters()
    : m_deadZoneMinZoom(0.2f), m_deadZoneMaxZoom(1.0f), m_rotStiffMinZoom(10.0f), m_rotStiffMaxZoom(5.0f),
      m_zoomStiffMinZoom(3.0f), m_zoomStiffMaxZoom(3.0f), m_minZoom(2.5f), m_maxZoom(20.0f), m_runZoom(5.0f),
      m_runZoomIsOffset(false), m_zoomInputScale(0.74f), m_minTilt(1.17f), m_maxTilt(35.0f), m_pushLookUpAngle(10.0f),
      m_pushEyeDrop(0.6f), m_pushDelay(0.5f), m_pushRotationLimit(0.9f), m_socialAngle(60.0f), m_socialStep(2.5f),
      m_petMinZoom(TerrainCameraTweakTool::kPetPlazaLotPetCamMinZoom),
      m_petMaxZoom(TerrainCameraTweakTool::kPetPlazaLotPetCamMaxZoom), m_petMinTilt(24.5f), m_petMaxTilt(40.0f),
      m_socialLookAtOffset(0.0f, 0.2f, 1.4f), m_cursorSpeedMinZoom(4.0f), m_cursorSpeedMaxZoom(10.0f),
      m_fovMinZoom(55.0f), m_fovMaxZoom(65.0f), m_farPlane(1024.0f), m_nearPlaneMinZoom(1.0f), m_nearPlaneMaxZoom(1.5f),
      m_rotSpeed(70.0f), m_rotSpeedFast(100.0f), m_rotFastThreshold(0.8f), m_sideOffset(0.5f),
      m_sideFlipThreshold(0.8f), m_sideBlend(0.1f), m_lookAtHeight(1.52f), m_petLookAtHeight(0.3f),
      m_screenRectMinX(0.15f), m_screenRectMinY(0.6f), m_screenRectMaxX(0.85f), m_screenRectMaxY(0.8f),
      m_rotationOffset(90.0f), m_defaultTilt(m_minTilt), m_defaultZoom(m_minZoom), m_refEye(0.0f, 0.0f, 0.0f),
      m_refLookAt(1.0f, 0.0f, 0.0f), m_refUp(0.0f, 0.0f, 1.0f), m_velocityBlend(1.0f), m_predictTime(2.0f),
      m_predictZoomFactor(2.25f), m_predictBlend(0.05f), m_backOff(4.05f), m_lookAtSpringMass(1.0f),
      m_lookAtSpringStiffness(535.0f), m_lookAtSpringDamping(1.0f), m_eyeSpringMass(1.0f), m_eyeSpringStiffness(500.0f),
      m_eyeSpringDamping(1.0f), m_showDebugInfo(0), m_cameraType(kTavCamera)
{
    // As shipped: no amplitude and nothing animated, so the shake runs and
    // leaves the eye where it is.
    static constexpr float kBlends[kShakeSettings] = {10.0f, 0.05f, 0.05f, 0.05f, 3.0f, 0.05f, 0.05f};
    static constexpr std::int32_t kPriorities[kShakeSettings] = {3, 3, 3, 3, 2, 2, 2};
    for (int i = 0; i < kShakeSettings; ++i)
    {
        m_noiseForced[i] = false;
        m_noiseAmplitude[i] = EVec4(0.0f, 0.0f, 0.0f, 1.0f);
        m_noiseBlend[i] = kBlends[i];
        m_noisePriority[i] = kPriorities[i];
        m_noiseAnimated[i] = false;
    }
}

TavsCameraParameters::~TavsCameraParameters() = default;

void TavsCameraParameters::Validate()
{
    if (m_maxZoom < m_minZoom + 1.0f)
        m_maxZoom = m_minZoom + 1.0f;
    // A pet range that is too narrow takes the home lot maximum, not minimum plus one: 5.6 to 6
    // becomes 5.6 to 15, while 2.5 to 3 in the other range becomes 2.5 to 3.5.
    if (m_petMaxZoom < m_petMinZoom + 1.0f)
        m_petMaxZoom = TerrainCameraTweakTool::kHomeLotPetCamMaxZoom;
    // The getters choose by m_cameraType, so the reset pose follows it: with the initial values,
    // tilt 24.5 and zoom 5.6 for the pet camera, 1.17 and 2.5 otherwise.
    m_defaultTilt = GetMinTilt();
    m_defaultZoom = GetMinZoom();
}

NewControlParms::NewControlParms()
    : m_interactorRate(0.3f), m_cursorFollow(true), m_interactorThreshold(0.1f), m_interactorValue(3.0f),
      m_cursorPushFactor(0.6f), m_trapTopY(0.05f), m_trapTopWidth(0.5f), m_trapBottomY(0.9f), m_trapBottomWidth(0.5f),
      m_topWidthMinZoom(0.5f), m_topWidthMaxZoom(0.45f), m_depthMinZoom(3.0f), m_depthMaxZoom(5.0f),
      m_followQuadRecentre(true), m_recentreFactor(0.3f), m_followQuadScale(1.0f), m_followNearDist(0.5f),
      m_followNearWidth(1.25f), m_followFarDist(-0.5f), m_followFarWidth(1.25f)
{
}

NewControlParms::~NewControlParms() = default;

namespace DefaultTavsCameraParameters
{

// CamParam gives its fields no initial values, so each of the three constructors sets all eleven;
// a field added there needs a line in each.
TavSwitcherParam::TavSwitcherParam()
{
    m_zoom = 50.0f;
    m_minTilt = 1.17f;
    m_maxTilt = 50.0f;
    m_springMass = 800.0f;
    m_zoomStiffness = 0.8f;
    m_rotStiffMinZoom = 0.8f;
    m_rotStiffMaxZoom = 0.8f;
    m_zoomOutTolerance = 10.0f;
    m_lookAtTolerance = 50.0f;
    m_zoomInTolerance = 0.1f;
    m_teleportDistance = 1024.0f;
}

VehiculeParam::VehiculeParam()
{
    m_zoom = 90.0f;
    m_minTilt = 50.0f;
    m_maxTilt = 70.0f;
    // Read from the finished switcher object, giving 800 here; built before it, this set could
    // copy zeros.
    m_springMass = tavSwitcherParam.m_springMass;
    m_zoomStiffness = tavSwitcherParam.m_zoomStiffness;
    m_rotStiffMinZoom = 10.0f;
    m_rotStiffMaxZoom = 5.0f;
    m_zoomOutTolerance = tavSwitcherParam.m_zoomOutTolerance;
    m_lookAtTolerance = tavSwitcherParam.m_lookAtTolerance;
    m_zoomInTolerance = tavSwitcherParam.m_zoomInTolerance;
    m_teleportDistance = 0.0f;
}

StartupParam::StartupParam()
{
    m_zoom = 120.0f;
    m_minTilt = 35.0f;
    m_maxTilt = 35.0f;
    m_springMass = 5.0f;
    m_zoomStiffness = 0.4f;
    m_rotStiffMinZoom = 0.8f;
    m_rotStiffMaxZoom = 0.8f;
    m_zoomOutTolerance = 10.0f;
    m_lookAtTolerance = 50.0f;
    m_zoomInTolerance = 2.5f;
    m_teleportDistance = 0.0f;
}

// Defined in this order on purpose: see VehiculeParam.
const TavSwitcherParam tavSwitcherParam;
const VehiculeParam vehiculeParam;
const StartupParam startupParam;

} // namespace DefaultTavsCameraParameters
