// The gameplay camera: an orbit camera (a look-at point, a zoom distance, a
// heading and a tilt) that the player sees the town through. Each frame it
// decides by its mode where it wants to be, eases its actual pose toward
// that with springs, places the eye and writes its window, which the level
// draws the main view through. The following and input half lives in
// ETavsCamFollow.cpp.
#pragma once

#include "anim/controller/EAnimController.h"
#include "foundation/math/EBound.h"
#include "foundation/math/EVector.h"
#include "presentation/camera/TavsCameraParameters.h"
#include "render/model/RaycastLastHit.h"
#include "render/window/E3DWindow.h"

#include <cstdint>

class ERC;

// -1 none, 0 to 3 the primary settings, 4 running, 5 no control, 6
// control.
using CameraNoiseSetting = std::int32_t;

class ETavsCam
{
public:
    struct CameraParameters
    {
        EVec3 m_lookAt;
        float m_zoom = 0.0f;
        float m_rotation = 0.0f;
        float m_tilt = 0.0f;
    };

    enum CameraMode : std::int32_t
    {
        TavPointer = 0,
        DirectControl = 1,
        Ray = 2,
        Blueprint = 3,
        Previous = 4,
        Static = 5,
        TownView = 6,
        Social = 7,
        Transport = 8,
        TavSwitch = 9,
    };

    // The rotation ResetPos takes for "behind the selected tav".
    static constexpr float kNoRotation = 3.4e38f;
    static constexpr int kRayCaches = 8;
    static constexpr int kNoiseAnims = 7;

    ETavsCam();
    virtual ~ETavsCam();
    ETavsCam(const ETavsCam&) = delete;
    ETavsCam& operator=(const ETavsCam&) = delete;

    void Init();
    void Reset();
    void ResetPos(float rotation);
    virtual void Update();
    void UpdateWin();

    void SetMode(CameraMode mode);
    CameraMode GetMode() const { return m_mode; }
    CameraMode GetPrevMode() const { return m_prevMode; }

    // Pose, read (target values unless said).
    const EVec3& GetTarget() const { return m_target.m_lookAt; }
    const EVec3& GetActualLookAt() const { return m_actual.m_lookAt; }
    const EVec3& GetEye() const { return m_eye; }
    const EVec3& GetUp() const { return m_up; }
    void GetPos(EVec3& eye, EVec3& lookAt, EVec3& up) const;
    void GetParams(EVec3& lookAt, EVec3& eye, float& zoom, float& rotation, float& tilt) const;
    float GetZoom() const { return m_target.m_zoom; }
    float GetRotAng() const { return m_target.m_rotation; }
    float GetTilt() const { return m_target.m_tilt; }
    const CameraParameters& GetTargetParams() const { return m_target; }
    const CameraParameters& GetActualParams() const { return m_actual; }
    E3DWindow& GetWin() { return m_win; }
    const E3DWindow& GetWin() const { return m_win; }
    float GetFov() const;
    float GetNearPlane() const;
    float GetFarPlane() const;
    float GetCurZoomRatio() const;
    float GetActualZoomRatio() const;
    bool IsCameraFarFromTav() const;
    bool GetbMoved() const { return m_inputActive; }
    bool InterpolatingInLivemode() const { return m_lookAtMoving; }
    int PointOffScreen(const EVec3& point) const;
    int PointOutsideScreenRect(const EVec3& point, float minX, float minY, float maxX, float maxY) const;

    // The debug lines over the picture, where the tuning asks for them.
    struct InfoLine
    {
        float y = 0.0f;
        char text[96] = {};
    };
    static constexpr int kInfoLines = 8;
    static constexpr float kInfoX = 0.2f;
    static constexpr float kInfoFontSize = 15.0f;
    void GetCameraInfo(InfoLine (&lines)[kInfoLines]) const;
    void DrawCameraInfo(ERC* rc) const;

    // Pose, write.
    void SetTarget(const EVec3& lookAt) { m_target.m_lookAt = lookAt; }
    void SetZoom(float zoom) { m_target.m_zoom = zoom; }
    void SetRotAng(float rotation) { m_target.m_rotation = rotation; }
    void SetTilt(float tilt) { m_target.m_tilt = tilt; }
    void SetFov(float fov);
    void SetUp(const EVec3& up) { m_up = up; }
    void SetPos(const EVec3& eye, const EVec3& lookAt, const EVec3& up);
    void SetPosAndReset(const EVec3& eye, const EVec3& lookAt, const EVec3& up);
    void ForcePosition(const EVec3& lookAt, const EVec3& eye, float zoom, float rotation, float tilt);
    void ForceTarget(const EVec3& lookAt);
    void UpdateCameraLookAtManually(const EVec3& lookAt);
    void UpdateStaticCamera(const EVec3& eye, const EVec3& lookAt);
    void SnapActualCameraParamsToTarget() { m_actual = m_target; }

    // Flags the camera director sets.
    void SetInterpolatingFromLotIntroCameraFlag(bool on) { m_lotIntroTransition = on; }
    void SetInterpolatingToOrFromSocialModeCameraFlag(bool on) { m_socialTransition = on; }
    void SetCenterNew(bool on) { m_centerNew = on; }

    bool GetSocialTransition() const { return m_socialTransition; }
    bool GetLotIntroTransition() const { return m_lotIntroTransition; }

    bool SetControllerFilterId(unsigned id)
    {
        m_controllerFilterId = id;
        return true;
    }
    bool ClearControllerFilterId()
    {
        m_controllerFilterId = 0;
        return true;
    }
    unsigned GetControllerFilterId() const { return m_controllerFilterId; }

    // --- transitions, social eye and shake (ETavsCamTransitions.cpp) ---
    void InitTeleportToNewLocation(const DefaultTavsCameraParameters::CamParam& cp);
    void InitStartupCam();
    void InitTransportation();
    void SignalTavSwitchingCue() { m_tavSwitchingCue = true; }
    void SwitchPerson();
    bool IsTavSwitchingInProgress() const;
    bool IsInInitStartupCam() const { return m_startupCamera; }
    void UpdateTavSwitchingCameraState();
    void CalcEyePositionSocialMode();
    // +1 or -1: which way the social camera turns toward its angle to the
    // tav's side; degrees.
    int getCameraDirection(float rotation, float facing) const;
    static bool TavSwitchingWaitForDistanceDelta(ETavsCam* camera);
    static bool TavSwitchingWaitForCue(ETavsCam* camera);
    void SetActiveNoiseSetting(CameraNoiseSetting setting);
    // The eye shaken by the active setting; the look point and up stay.
    EVec3 ApplyNoise(const EVec3& eye, const EVec3& lookPoint, const EVec3& up);
    EAnimController& GetNoiseAnim() { return m_noiseAnim; }
    const EVec3& GetNoiseBase() const { return m_noiseBase; }
    float GetNoiseTime() const { return m_noiseTime; }
    bool HoldsSwitchPause() const { return m_switchPauseHeld; }

    // --- following and input (ETavsCamFollow.cpp) ---
    void FollowTavStiffWithPrediction();
    void FollowPlayerInteractor();
    bool HandlePlayerRotation();
    bool HandleRotation();
    bool HandleZoom();
    void AdjustLookAtHeight();
    void ApplyZoom(float delta);
    void ApplyPan(float degrees);
    void AlignCameraToWorld();
    float ReadControllerZoom() const;
    float ReadControllerRotation() const;
    float ReadPlayerControllerRotationX() const;
    bool CursorNotActive() const;
    bool IsInDeadZone(const EVec3& point) const;
    float GetZoomBasedHeightOffset(float zoom) const;
    bool GetSelectedTavPosition(EVec3& out) const;
    void ValidateCursorPosition(EVec3* cursor);
    float GetCursorLimitTopWidth() const;
    float GetCursorLimitDepth() const;
    EVec3 GetCursorPos() const;
    float GetCursorSpeed() const;
    void CenterOnSelectedTav();
    const Quad& GetCursorQuad() const { return m_cursorQuad; }
    const Quad& GetFollowQuad() const { return m_followQuad; }

    // --- the orbit and its helpers ---
    float CalcTiltFromZoom(float zoom) const;
    // The unit direction from the look-at to the eye.
    EVec3 CalcDirection(float tilt, float rotation) const;
    EVec3 GetTargetToEyeDesiredDir() const;
    void CalcEyePosition(EVec3& eye, const CameraParameters& params) const;
    void CalcEyePositionBluePrintMode(EVec3& eye, const CameraParameters& params);
    void CalcEyePositionRayInteractorMode(EVec3& eye, const CameraParameters& params);
    void CalcAndAdjustEyePosition(EVec3& eye, const CameraParameters& params);
    void UpdateCameraPositionForTerrainDetection(EVec3& eye, const EVec3& direction, const CameraParameters& params);
    void InterpolateActualCameraParamsToTarget(float dt);
    float CalcZoomStiffness() const;
    float CalcRotationStiffness() const;

    static float CalcZAxisTheta(const EVec3& v);
    static float CalcPitch(const EVec3& v);
    static void WrapAngle(float& angle);
    // Moves value toward goal by goal - value times rate times dt, never
    // past it; true, with value on the goal, once they are within 0.0001.
    static bool InterpolateSmooth(float& value, float goal, float rate, float dt);
    // The implicit damped spring on the offset of a point from its goal;
    // a step of no time leaves both as they are.
    static void solved_damped_spring(float& x, float& v, float dt, float mass, float stiffness, float damping);
    static void SpringToward(EVec3& point, EVec3& velocity, const EVec3& goal, float dt, float mass, float stiffness,
                             float damping);

    static TavsCameraParameters s_params;
    static NewControlParms s_newControlParms;
    static CameraMode m_modeDef;

    TavsCameraParameters* GetParamsRecord() const { return m_pParams; }
    const std::uint32_t* GetNoiseAnimIds() const { return m_noiseAnimIds; }
    float GetLookUpAngle() const { return m_lookUpAngle; }
    float GetEyeDrop() const { return m_eyeDrop; }
    float GetPendingRotation() const { return m_pendingRotation; }
    bool GetEasingStarted() const { return m_easingStarted; }
    const EVec3& GetLookAtVelocity() const { return m_lookAtVelocity; }
    const EVec3& GetEyeVelocity() const { return m_eyeVelocity; }
    void SetSpringVelocities(const EVec3& lookAt, const EVec3& eye)
    {
        m_lookAtVelocity = lookAt;
        m_eyeVelocity = eye;
    }
    const EVec3& GetLastTavPos() const { return m_lastTavPos; }
    const RaycastLastHit& GetRayCache(int index) const { return m_rayCaches[index]; }
    int GetActiveNoiseSetting() const { return m_activeNoise; }
    // The transitions' state, kept for them.
    std::int32_t GetSwitchState() const { return m_switchState; }
    bool GetTavSwitchingCue() const { return m_tavSwitchingCue; }
    bool (*GetWaitPredicate() const)(ETavsCam*) { return m_pWaitPredicate; }
    std::int32_t GetSwitchLockUntil() const { return m_switchLockUntil; }
    const DefaultTavsCameraParameters::CamParam* GetSwitchParams() const { return m_pSwitchParams; }
    bool IsStartupCamera() const { return m_startupCamera; }
    float GetFloorHeight() const { return m_floorHeight; }
    float GetZoomOffset() const { return m_zoomOffset; }
    const EVec3& GetLeadVelocity() const { return m_leadVelocity; }

private:
    void SetWinPos(E3DWindow& win);
    void UpdateFollowQuad();
    bool DirectorInControl() const;
    void EaseWith(float dt) { InterpolateActualCameraParamsToTarget(dt); }
    float ClampedFrameTime() const;
    float FrameTime() const;
    float StoryLookAtHeight(int story) const;

    TavsCameraParameters* m_pParams;
    std::int32_t m_switchState = 0;
    bool m_tavSwitchingCue = false;
    bool (*m_pWaitPredicate)(ETavsCam*) = nullptr;
    RaycastLastHit m_groundProbeCache;
    RaycastLastHit m_rayCaches[kRayCaches];
    E3DWindow m_win;
    Quad m_cursorQuad;
    Quad m_followQuad;
    EVec3 m_lastTavPos;
    EVec3 m_tavVelocity;
    EVec3 m_predictionOffset;
    EVec3 m_leadVelocity;
    float m_zoomOffset = 0.0f;
    float m_lookUpAngle = 0.0f;
    float m_eyeDrop = 0.0f;
    bool m_zoomAtMinHeld = false;
    EVec3 m_eye;
    EVec3 m_up;
    std::uint32_t m_noiseAnimIds[kNoiseAnims] = {};
    EVec3 m_lookAtVelocity;
    EVec3 m_eyeVelocity;
    std::uint32_t m_controllerFilterId = 0;
    CameraMode m_mode = DirectControl;
    CameraMode m_prevMode = DirectControl;
    CameraParameters m_target;
    float m_floorHeight = 0.0f;
    CameraParameters m_actual;
    std::int32_t m_activeNoise = -1;
    bool m_easingStarted = false;
    bool m_centerNew = true;
    bool m_inputActive = false;
    bool m_socialTransition = false;
    bool m_lotIntroTransition = false;
    bool m_lookAtMoving = false;
    float m_pendingRotation = 0.0f;
    bool m_startupCamera = false;
    EVec3 m_staticEye;
    EVec3 m_staticLookAt;
    std::int32_t m_switchLockUntil = 0;
    const DefaultTavsCameraParameters::CamParam* m_pSwitchParams = nullptr;

    // The shake.
    EAnimController m_noiseAnim;
    EVec3 m_noiseDirection;
    EVec3 m_noiseSegmentDir;
    EVec3 m_noiseBase;
    float m_noiseTime = 0.0f;
    float m_noiseSegmentLength = 0.0f;
    // The social camera's last tav heading plus a quarter turn; 3 pi counts
    // the first frame as turning.
    float m_lastSocialFacing = 3.0f * 3.14159265f;
    // The running transition took the simulator's pause and owes its
    // release.
    bool m_switchPauseHeld = false;

    void FinishTavSwitch();
    void ZeroNoise();
    void StartNoiseAnim(CameraNoiseSetting setting);

    // State the following keeps across frames: the frame time since the
    // zoom push's timer was last marked, the blueprint stick's release, and
    // the side shift.
    float m_pushElapsed = 0.0f;
    bool m_blueprintReleased = true;
    bool m_sideStarted = false;
    float m_sideShift = 0.0f;
    float m_sideGoal = 0.0f;
    float m_sideSign = 1.0f;
};
