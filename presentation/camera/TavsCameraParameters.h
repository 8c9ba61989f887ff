// The numbers that shape the gameplay camera: the main tuning record, the
// cursor-following control tuning, the three parameter sets of the camera
// transitions and the terrain tweak constants that give the zoom ranges.
// They are compiled-in defaults; nothing loads them from data.
#pragma once

#include "foundation/math/EVector.h"

#include <cstdint>

// Mutable statics: a tuning tool may change them while the game runs.
struct TerrainCameraTweakTool
{
    static float kHomeLotTavCamMinZoom;
    static float kHomeLotTavCamMaxZoom;
    static float kHomeLotTavCamMinZoomForHeightOffset;
    static float kZoomBasedHeightOffset;
    static float kHomeLotPetCamMinZoom;
    static float kHomeLotPetCamMaxZoom;
    static float kPetPlazaLotPetCamMinZoom;
    static float kPetPlazaLotPetCamMaxZoom;
    static float kPetCamNearPlaneAtMinZoom;
};

class TavsCameraParameters
{
public:
    // m_cameraType.
    static constexpr std::int32_t kTavCamera = 0;
    static constexpr std::int32_t kPetCamera = 1;
    static constexpr std::int32_t kSocialCamera = 2;
    // The seven shake settings: four primary ones, running, no control and
    // control.
    static constexpr int kShakeSettings = 7;

    TavsCameraParameters();
    virtual ~TavsCameraParameters();
    TavsCameraParameters(const TavsCameraParameters&) = default;
    TavsCameraParameters& operator=(const TavsCameraParameters&) = default;

    // Once a camera frame: a zoom range narrower than one unit is widened,
    // and the reset pose follows the ranges.
    void Validate();

    float GetMinZoom() const { return m_cameraType == kPetCamera ? m_petMinZoom : m_minZoom; }
    float GetMaxZoom() const { return m_cameraType == kPetCamera ? m_petMaxZoom : m_maxZoom; }
    float GetMinTilt() const { return m_cameraType == kPetCamera ? m_petMinTilt : m_minTilt; }
    float GetMaxTilt() const { return m_cameraType == kPetCamera ? m_petMaxTilt : m_maxTilt; }
    float GetLookatHeight() const { return m_cameraType == kPetCamera ? m_petLookAtHeight : m_lookAtHeight; }

    float m_deadZoneMinZoom;
    float m_deadZoneMaxZoom;
    float m_rotStiffMinZoom;
    float m_rotStiffMaxZoom;
    float m_zoomStiffMinZoom;
    float m_zoomStiffMaxZoom;
    float m_minZoom;
    float m_maxZoom;
    float m_runZoom;
    bool m_runZoomIsOffset;
    float m_zoomInputScale;
    float m_minTilt;
    float m_maxTilt;
    float m_pushLookUpAngle;
    float m_pushEyeDrop;
    float m_pushDelay;
    float m_pushRotationLimit;
    float m_socialAngle;
    float m_socialStep;
    float m_petMinZoom;
    float m_petMaxZoom;
    float m_petMinTilt;
    float m_petMaxTilt;
    EVec3 m_socialLookAtOffset;
    float m_cursorSpeedMinZoom;
    float m_cursorSpeedMaxZoom;
    float m_fovMinZoom;
    float m_fovMaxZoom;
    float m_farPlane;
    float m_nearPlaneMinZoom;
    float m_nearPlaneMaxZoom;
    float m_rotSpeed;
    float m_rotSpeedFast;
    float m_rotFastThreshold;
    float m_sideOffset;
    float m_sideFlipThreshold;
    float m_sideBlend;
    float m_lookAtHeight;
    float m_petLookAtHeight;
    float m_screenRectMinX;
    float m_screenRectMinY;
    float m_screenRectMaxX;
    float m_screenRectMaxY;
    float m_rotationOffset;
    float m_defaultTilt;
    float m_defaultZoom;
    EVec3 m_refEye;
    EVec3 m_refLookAt;
    EVec3 m_refUp;
    float m_velocityBlend;
    float m_predictTime;
    float m_predictZoomFactor;
    float m_predictBlend;
    float m_backOff;
    float m_lookAtSpringMass;
    float m_lookAtSpringStiffness;
    float m_lookAtSpringDamping;
    float m_eyeSpringMass;
    float m_eyeSpringStiffness;
    float m_eyeSpringDamping;
    std::uint8_t m_showDebugInfo;
    std::int32_t m_cameraType;
    // The shake, per setting: forced over the selection; the wander's reach
    // along each world axis (x, y, z) and the length of one segment in
    // seconds (w); how fast the wander turns; the priority against the
    // active setting; the setting plays its animation instead.
    bool m_noiseForced[kShakeSettings];
    EVec4 m_noiseAmplitude[kShakeSettings];
    float m_noiseBlend[kShakeSettings];
    std::int32_t m_noisePriority[kShakeSettings];
    bool m_noiseAnimated[kShakeSettings];
};

class NewControlParms
{
public:
    NewControlParms();
    virtual ~NewControlParms();
    NewControlParms(const NewControlParms&) = default;
    NewControlParms& operator=(const NewControlParms&) = default;

    float m_interactorRate;
    bool m_cursorFollow;
    float m_interactorThreshold;
    float m_interactorValue;
    float m_cursorPushFactor;
    float m_trapTopY;
    float m_trapTopWidth;
    float m_trapBottomY;
    float m_trapBottomWidth;
    float m_topWidthMinZoom;
    float m_topWidthMaxZoom;
    float m_depthMinZoom;
    float m_depthMaxZoom;
    bool m_followQuadRecentre;
    float m_recentreFactor;
    float m_followQuadScale;
    float m_followNearDist;
    float m_followNearWidth;
    float m_followFarDist;
    float m_followFarWidth;
};

namespace DefaultTavsCameraParameters
{

struct CamParam
{
    float m_zoom;
    float m_minTilt;
    float m_maxTilt;
    float m_springMass;
    float m_zoomStiffness;
    float m_rotStiffMinZoom;
    float m_rotStiffMaxZoom;
    float m_zoomOutTolerance;
    float m_lookAtTolerance;
    float m_zoomInTolerance;
    float m_teleportDistance;
};

// The vehicle set copies part of the switcher set, so the switcher set is
// made first.
struct TavSwitcherParam : CamParam
{
    TavSwitcherParam();
};
struct VehiculeParam : CamParam
{
    VehiculeParam();
};
struct StartupParam : CamParam
{
    StartupParam();
};

extern const TavSwitcherParam tavSwitcherParam;
extern const VehiculeParam vehiculeParam;
extern const StartupParam startupParam;

} // namespace DefaultTavsCameraParameters
