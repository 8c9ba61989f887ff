#include "presentation/camera/CameraDirector.h"

#include "engine/console/input/EControllerManager.h"
#include "engine/resource/EResourceManager.h"
#include "foundation/math/ENCamera.h"
#include "foundation/math/EQuat.h"
#include "presentation/camera/CameraServices.h"
#include "presentation/camera/ETavsCam.h"
#include "render/context/ERC.h"
#include "render/effects/FrameEffects.h"

#include <algorithm>
#include <cmath>
#include <numbers>

CameraManager* CameraManager::s_pCameraManager = nullptr;

namespace
{

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kDegToRad = kPi / 180.0f;
constexpr float kRadToDeg = 180.0f / kPi;
constexpr eTrackFlags kCameraTrack = 1;
// A camera animation starts on its first frame: blending it in from the
// rest pose would show the cut's first frames somewhere between the two.
constexpr int kStartAtOnce = 0;
// A scene camera without a field of view, and an animated one outside the
// range a shot can take.
constexpr float kDefaultFovDegrees = 45.0f;
constexpr float kNoSceneFovDegrees = 50.0f;
constexpr float kMinAnimFovDegrees = 15.0f;
constexpr float kMaxAnimFovDegrees = 80.0f;
constexpr float kHoldSeconds = 5.0f;
constexpr float kMaxHoldStep = 1.0f / 15.0f;
constexpr float kCancelStick = 0.2f;
constexpr float kCancelSpeed = 5.0f;

EController* PlayerController()
{
    return _pCtrlMan ? _pCtrlMan->GetPlayerController(0) : nullptr;
}

EMat4 LookAtOf(const ETavsCam& camera)
{
    EVec3 eye;
    EVec3 target;
    EVec3 up;
    camera.GetPos(eye, target, up);
    EMat4 m;
    m.LookAtPos(eye, target, up);
    return m;
}

float Length(const EVec3& v)
{
    return std::sqrt(v * v);
}

float QuatDistance(const EMat4& a, const EMat4& b)
{
    EQuat qa;
    EQuat qb;
    qa.FromMat4(a);
    qb.FromMat4(b);
    const EQuat d = qa - qb;
    return std::sqrt(d.Dot(d));
}

// Where a pose's view meets the plane z = height, and how far along the
// view that is (1 for a view within 0.001 of horizontal).
void Pivot(const EMat4& pose, float height, EVec3& pivot, float& distance)
{
    EVec3 view = -pose.GetRow(2);
    view.Normalize();
    const EVec3 at = pose.GetRow(3);
    distance = std::fabs(view.z) < 0.001f ? 1.0f : (height - at.z) / view.z;
    pivot = at + view * distance;
}

} // namespace

CameraDirector::CameraDirector() : m_pFrameEffects(std::make_unique<FrameEffectsManager>())
{
    m_anim.Init(this, EResourceManager::CalcId("CAM_BASE"), kAnimatedCamera, 0);
    m_pFrameEffects->Init();
    Reset();
}

CameraDirector::~CameraDirector()
{
    m_anim.Shutdown(this);
    m_pFrameEffects->Shutdown();
    m_pFrameEffects.reset();
    Reset();
}

void CameraDirector::Reset()
{
    m_flags = 0;
    EnableControls();
    m_state = kIdle;
    m_nextState = 0;
    m_shot.Id();
    m_interpStart.Id();
    m_pCamera = nullptr;
    m_interpolating = false;
    m_shotFov = 0.0f;
    m_pDummyMatrix = nullptr;
    m_pOffsetMatrix = nullptr;
    m_attached = true;
    m_letterBox = false;
    m_animStartFrame = 0.0f;
    m_cancelState = kCancelDisabled;
    m_recalcCancelGoal = false;
    m_anim.StopAllTracks();
    m_hudForcedOff = 0;
}

void CameraDirector::RegisterCurrentCamera(ETavsCam* camera, bool force)
{
    if ((camera && camera != m_pCamera) || force)
    {
        m_pCamera = camera;
        InitCurrentCamera();
    }
}

void CameraDirector::InitCurrentCamera()
{
    InitTavsCamera();
    m_shot.Id();
    m_shotFov = 0.0f;
    m_pDummyMatrix = nullptr;
    m_pOffsetMatrix = nullptr;
    m_animStartFrame = 0.0f;
    m_attached = true;
}

void CameraDirector::InitTavsCamera()
{
    if (!m_pCamera)
        return;
    EVec3 eye;
    EVec3 up;
    m_pCamera->GetPos(eye, m_gameTarget, up);
    m_viewMatrix.LookAtPos(eye, m_gameTarget, up);
    m_gameUp = up;
    m_pCamera->SetInterpolatingToOrFromSocialModeCameraFlag(false);
    m_pCamera->SetInterpolatingFromLotIntroCameraFlag(false);
    m_gameFov = m_pCamera->GetFov() * kDegToRad;
    TavsCameraParameters& p = *m_pCamera->GetParamsRecord();
    m_savedFovMinZoom = p.m_fovMinZoom;
    m_savedFovMaxZoom = p.m_fovMaxZoom;
    m_savedNearMaxZoom = p.m_nearPlaneMaxZoom;
    m_savedNearMinZoom = p.m_nearPlaneMinZoom;
    m_pivotHeight = 0.5f;
    // Closer near planes for cut-scenes.
    p.m_nearPlaneMaxZoom = 0.6f;
    p.m_nearPlaneMinZoom = 0.5f;
}

void CameraDirector::ReleaseCurrentCamera()
{
    Enable();
    EnableControls();
    if (m_pCamera)
    {
        TavsCameraParameters& p = *m_pCamera->GetParamsRecord();
        p.m_fovMinZoom = m_savedFovMinZoom;
        p.m_fovMaxZoom = m_savedFovMaxZoom;
        p.m_nearPlaneMaxZoom = m_savedNearMaxZoom;
        p.m_nearPlaneMinZoom = m_savedNearMinZoom;
        m_pCamera->SetUp(EVec3(0.0f, 0.0f, 1.0f));
        m_pCamera->SetActiveNoiseSetting(-1);
        m_pCamera->SetZoom(p.GetMinZoom());
    }
    m_state = kIdle;
    m_nextState = 0;
    m_pCamera = nullptr;
    m_interpolating = false;
    m_animStartFrame = 0.0f;
    m_attached = true;
    m_shot.Id();
    m_shotFov = 0.0f;
    m_pDummyMatrix = nullptr;
    m_pOffsetMatrix = nullptr;
    m_hudForcedOff = 0;
}

EMat4 CameraDirector::AttachedBase() const
{
    EMat4 base = m_identity;
    if (m_pDummyMatrix)
        base = base * *m_pDummyMatrix;
    if (m_pOffsetMatrix)
        base = base * *m_pOffsetMatrix;
    return base;
}

void CameraDirector::AttachDummy(ENDummy* dummy, EMat4* offset)
{
    if (!CommandsAllowed())
        return;
    if (!dummy && !offset)
    {
        m_pDummyMatrix = nullptr;
        m_pOffsetMatrix = nullptr;
        return;
    }
    m_pDummyMatrix = dummy && dummy->GetPointCount() > 0 ? &dummy->GetPoint(0).transform : &m_identity;
    m_pOffsetMatrix = offset ? offset : &m_identity;
    m_animStartFrame = 0.0f;
    m_attached = true;
    DisableControls();
}

bool CameraDirector::TakeSceneShot(ENCamera* scene)
{
    m_animStartFrame = 0.0f;
    m_attached = false;
    // A camera without points is no camera: there is no matrix to read.
    if (!scene || scene->GetPointCount() == 0)
    {
        m_shot.Id();
        m_shotFov = kNoSceneFovDegrees * kDegToRad;
        return false;
    }
    const ENCameraPoint& point = scene->GetPoint(0);
    m_shot = point.transform;
    if (m_pDummyMatrix)
        m_shot = m_shot * *m_pDummyMatrix;
    if (m_pOffsetMatrix)
        m_shot = m_shot * *m_pOffsetMatrix;
    m_shotFov = point.fieldOfView == 0.0f ? kDefaultFovDegrees * kDegToRad : point.fieldOfView;
    return true;
}

void CameraDirector::SetCameraCut(ENCamera* scene)
{
    if (!CommandsAllowed() || !TakeSceneShot(scene))
        return;
    m_state = kCut;
    DisableControls();
}

float CameraDirector::AnimatedFov() const
{
    // The camera node carries its field of view, in degrees, in its first
    // scalar channel.
    const EACAttributeStates& states = m_anim.GetStates();
    const float degrees = states.nodes ? states.nodes[0].scalarA : 0.0f;
    if (!(degrees >= kMinAnimFovDegrees && degrees <= kMaxAnimFovDegrees))
        return kDefaultFovDegrees * kDegToRad;
    return degrees * kDegToRad;
}

bool CameraDirector::SetCameraCutAnim(int animId)
{
    if (!CommandsAllowed() || !m_pCamera || !HasAnimNodes())
        return false;
    m_anim.StopAllTracks();
    if (!m_anim.SetTrackAnim(kCameraTrack, static_cast<unsigned int>(animId), kStartAtOnce, 0.0f, nullptr))
        return false;
    m_anim.Update(nullptr, nullptr, EVec3(1.0f, 1.0f, 1.0f));
    // The pose of the animation just started, even when an earlier one was
    // computed this frame.
    m_anim.ClearLastComputeFrame();
    m_anim.Compute(AttachedBase());
    if (m_anim.GetNodeCount() == 0)
        return false;
    m_shot = m_anim.GetNodeMatrix(0);
    m_shotFov = AnimatedFov();
    m_animStartFrame = m_anim.GetTrackFrame(kCameraTrack);
    m_state = kCut;
    m_attached = true;
    DisableControls();
    return true;
}

void CameraDirector::SetCameraInterp(ENCamera* scene, float value, int type)
{
    if (!CommandsAllowed())
        return;
    // Without a scene camera the shot is the default one, and the easing
    // goes to it all the same.
    TakeSceneShot(scene);
    SetUpInterpCamera(value, type);
    m_state = kEasingToShot;
    DisableControls();
}

bool CameraDirector::SetCameraInterpAnim(int, float, int, float, const bool*)
{
    if (!CommandsAllowed() || !m_pCamera || !HasAnimNodes())
        return false;
    TavsCameraParameters& p = *m_pCamera->GetParamsRecord();
    p.m_cameraType = TavsCameraParameters::kSocialCamera;
    m_socialCamera = true;
    m_pCamera->SetZoom(m_pCamera->GetZoom());
    m_pCamera->SetTarget(p.m_socialLookAtOffset * AttachedBase());
    MotionBlurOn();
    m_pCamera->SetInterpolatingToOrFromSocialModeCameraFlag(true);
    m_state = kSocial;
    return true;
}

void CameraDirector::SetUpInterpCamera(float value, int type)
{
    if (!m_pCamera)
        return;
    m_interpStart = LookAtOf(*m_pCamera);
    m_interpStart.Normalize();
    m_interpStartFov = m_pCamera->GetFov() * kDegToRad;
    if (type == CamDirInterpBySpeed)
    {
        // A speed of nothing lands on the shot at once: dividing by it
        // would make an easing that never ends.
        if (value <= 0.0f)
            m_interpDuration = 0.0f;
        else
        {
            const float a =
                std::max(QuatDistance(m_interpStart, m_shot), Length(m_interpStart.GetRow(3) - m_shot.GetRow(3))) /
                value;
            m_interpDuration = std::max(a, std::fabs(m_interpStartFov - m_shotFov) / value);
        }
    }
    else
        m_interpDuration = value;
    m_interpStartTime = GetCameraServices().GetSystemSeconds();
    m_interpolating = true;
}

void CameraDirector::ReleaseSteps()
{
    SocialEffectsOff();
    if (m_socialCamera && m_pCamera)
    {
        m_pCamera->GetParamsRecord()->m_cameraType = TavsCameraParameters::kTavCamera;
        m_socialCamera = false;
    }
    m_letterBox = false;
    if (m_introPlaying && m_pCamera)
    {
        EVec3 eye;
        EVec3 target;
        EVec3 up;
        m_pCamera->GetPos(eye, target, up);
        CalcTavsCam();
        m_pCamera->SetPos(eye, target, EVec3(0.0f, 0.0f, 1.0f));
        m_pCamera->SetZoom(m_pCamera->GetParamsRecord()->GetMinZoom());
        m_pCamera->SetInterpolatingFromLotIntroCameraFlag(true);
        m_introPlaying = false;
    }
}

bool CameraDirector::ReleaseToGameCamera()
{
    if (!CommandsAllowed())
        return false;
    ReleaseSteps();
    ReleaseCurrentCamera();
    return true;
}

bool CameraDirector::InterpToGameCamera(float, int)
{
    if (!CommandsAllowed() || !m_pCamera)
        return false;
    ReleaseSteps();
    MotionBlurOn();
    m_pCamera->SetInterpolatingToOrFromSocialModeCameraFlag(true);
    ReleaseCurrentCamera();
    m_state = kIdle;
    return true;
}

bool CameraDirector::InterpToCancelCamera(float value, int type, bool recalc)
{
    // The cancel itself calls this, so a triggered cancel does not stop it.
    if (!IsEnabled() || !m_pCamera)
        return false;
    CalcCancelCam();
    m_recalcCancelGoal = recalc;
    SetUpInterpCamera(value, type);
    m_animStartFrame = 0.0f;
    DisableControls();
    return true;
}

void CameraDirector::SetHoldState(float seconds)
{
    if (!CommandsAllowed())
        return;
    m_state = kHold;
    m_holdTime = seconds;
}

void CameraDirector::SetLockState()
{
    if (CommandsAllowed())
        m_state = kLocked;
}

bool CameraDirector::StartAnim(int animId, bool, bool hold)
{
    if (!CommandsAllowed() || !m_pCamera || !HasAnimNodes())
        return false;
    m_anim.StopAllTracks();
    if (!m_anim.SetTrackAnim(kCameraTrack, static_cast<unsigned int>(animId), kStartAtOnce, 0.0f, nullptr))
        return false;
    m_anim.SetTrackFrame(kCameraTrack, m_animStartFrame, false);
    m_shot = m_attached ? AttachedBase() : LookAtOf(*m_pCamera);
    m_state = kAnimating;
    m_nextState = hold ? kHold : kLocked;
    m_holdTime = kHoldSeconds;
    DisableControls();
    return true;
}

void CameraDirector::SetFOV(float radians)
{
    if (!m_pCamera)
        return;
    const float degrees = radians * kRadToDeg;
    TavsCameraParameters& p = *m_pCamera->GetParamsRecord();
    p.m_fovMinZoom = std::min(p.m_fovMinZoom, degrees);
    p.m_fovMaxZoom = std::max(p.m_fovMaxZoom, degrees);
    m_pCamera->SetFov(degrees);
}

void CameraDirector::LetterBox(bool on)
{
    if (IsEnabled())
        m_letterBox = on;
}

void CameraDirector::DisableControls()
{
    EController* controller = PlayerController();
    if (m_filterId != 0 || !m_pCamera || !controller)
        return;
    m_filterId = controller->AddFilter(kLeftStickMask, "CameraDirector: mask LEFT stick control", kFilterPriority);
}

void CameraDirector::EnableControls()
{
    if (m_filterId == 0)
        return;
    if (EController* controller = PlayerController())
        controller->RemoveFilter(m_filterId);
    m_filterId = 0;
}

void CameraDirector::SetCameraFromMatrix(const EMat4& matrix)
{
    EVec3 eye;
    EVec3 target;
    EVec3 up;
    matrix.GetLookAtPos(eye, target, up);
    m_pCamera->SetPos(eye, target, up);
}

void CameraDirector::Update()
{
    if (IsInControl() && m_cancelState == kCancelEnabled && IsEnabled() && m_state != kEasingBackAfterCancel)
    {
        EController* controller = PlayerController();
        if (controller && (controller->StickMoved(0, kCancelStick, m_filterId) ||
                           controller->StickMoved(1, kCancelStick, m_filterId)))
        {
            m_cancelState = kCancelTriggered;
            InterpToCancelCamera(kCancelSpeed, CamDirInterpBySpeed, false);
        }
    }
    switch (m_state)
    {
    case kCut:
        if (!m_pCamera)
            break;
        SetCameraFromMatrix(m_shot);
        SetFOV(m_shotFov);
        m_state = kLocked;
        if (m_attached)
            m_shot = AttachedBase();
        break;
    case kEasingBackAfterCancel:
        if (m_pCamera)
            m_pCamera->SetActiveNoiseSetting(0);
        if (m_recalcCancelGoal)
            CalcCancelCam();
        [[fallthrough]];
    case kEasingBack:
        // Once the easing has arrived, the camera goes back.
        if (!m_interpolating)
            ReleaseCurrentCamera();
        else
            m_interpolating = Interp();
        break;
    case kEasingToShot:
        if (m_interpolating)
            m_interpolating = Interp();
        if (!m_interpolating)
        {
            m_state = kLocked;
            if (m_attached)
                m_shot = AttachedBase();
        }
        break;
    case kAnimating:
        UpdateCameraPosAndFOV();
        if (m_anim.IsTrackAnimComplete(kCameraTrack))
        {
            m_state = kLocked;
            if (!m_anim.ExecutingTrackIsLooping())
                m_anim.StopAllTracks();
            m_animStartFrame = 0.0f;
        }
        break;
    case kLocked:
        if (m_anim.IsTrackValid(kCameraTrack))
            UpdateCameraPosAndFOV();
        if (m_nextState != 0)
        {
            m_state = m_nextState;
            m_nextState = 0;
        }
        break;
    case kHold:
        if (m_holdTime > 0.0f && !GetCameraServices().IsSimulatorStalled())
        {
            m_holdTime -= std::min(GetCameraServices().GetFrameTime(), kMaxHoldStep);
            if (m_holdTime < 0.0f)
            {
                ReleaseCurrentCamera();
                m_state = kIdle;
            }
        }
        break;
    default:
        break;
    }
}

bool CameraDirector::Interp()
{
    if (!m_pCamera)
        return false;
    const float elapsed = GetCameraServices().GetSystemSeconds() - m_interpStartTime;
    // An easing of no length has arrived.
    const float t = m_interpDuration > 0.0f ? elapsed / m_interpDuration : 1.0f;
    EMat4 shot = m_shot;
    shot.Normalize();
    EMat4 pose = shot;
    float fov = m_shotFov;
    const bool going = t < 1.0f;
    if (going)
    {
        EVec3 startPivot;
        EVec3 shotPivot;
        float startDistance = 0.0f;
        float shotDistance = 0.0f;
        Pivot(m_interpStart, m_pivotHeight, startPivot, startDistance);
        Pivot(shot, m_pivotHeight, shotPivot, shotDistance);
        pose.BlendQuat(t, m_interpStart, shot);
        const EVec3 pivot = startPivot + (shotPivot - startPivot) * t;
        const float distance = startDistance + (shotDistance - startDistance) * t;
        EVec3 view = -pose.GetRow(2);
        view.Normalize();
        pose.SetRow(3, pivot - view * distance, 1.0f);
        if (m_interpStartFov != m_shotFov)
            fov = m_interpStartFov + (m_shotFov - m_interpStartFov) * t;
    }
    SetCameraFromMatrix(pose);
    SetFOV(fov);
    return going;
}

void CameraDirector::UpdateCameraPosAndFOV()
{
    if (!m_pCamera)
    {
        if (m_anim.IsTrackValid(kCameraTrack))
            m_anim.StopTrack(kCameraTrack);
        return;
    }
    CameraServices& services = GetCameraServices();
    m_anim.SetGlobalSpeed(services.IsLiveModeStarted() ? services.GetSpeedMultiplier() : 1.0f);
    m_anim.Update(nullptr, nullptr, EVec3(1.0f, 1.0f, 1.0f));
    m_anim.Compute(m_shot);
    if (m_anim.GetNodeCount() == 0)
        return;
    SetCameraFromMatrix(m_anim.GetNodeMatrix(0));
    SetFOV(AnimatedFov());
}

void CameraDirector::CalcGameCameraPose(bool cancel)
{
    if (!m_pCamera)
        return;
    ETavsCam& camera = *m_pCamera;
    const std::int32_t state = m_state;
    m_state = kIdle;
    camera.Reset();
    EVec3 eye;
    EVec3 target;
    EVec3 up;
    camera.GetPos(eye, target, up);
    const float fov = camera.GetFov();
    if (!cancel)
    {
        EVec3 capturedEye;
        EVec3 capturedTarget;
        EVec3 capturedUp;
        m_viewMatrix.GetLookAtPos(capturedEye, capturedTarget, capturedUp);
        camera.SetPos(capturedEye, m_gameTarget, m_gameUp);
    }
    TavsCameraParameters& p = *camera.GetParamsRecord();
    p.m_fovMinZoom = m_savedFovMinZoom;
    p.m_fovMaxZoom = m_savedFovMaxZoom;
    p.m_nearPlaneMaxZoom = m_savedNearMaxZoom;
    p.m_nearPlaneMinZoom = m_savedNearMinZoom;
    camera.SetCenterNew(false);
    camera.ResetPos(ETavsCam::kNoRotation);
    camera.SetCenterNew(true);
    camera.SetPosAndReset(eye, camera.GetTarget(), camera.GetUp());
    camera.Update();
    if (cancel)
        InitCurrentCamera();
    else
        InitTavsCamera();
    camera.SetPos(eye, target, up);
    SetFOV(fov * kDegToRad);
    camera.Update();
    m_shot = m_viewMatrix;
    m_shotFov = m_gameFov;
    m_state = cancel ? kEasingBackAfterCancel : state;
}

void CameraDirector::CalcTavsCam()
{
    CalcGameCameraPose(false);
}

void CameraDirector::CalcCancelCam()
{
    CalcGameCameraPose(true);
}

void CameraDirector::MotionBlurOn()
{
    MotionBlur* blur = m_pFrameEffects ? m_pFrameEffects->GetMotionBlur() : nullptr;
    if (!blur)
        return;
    blur->SetFadeInTime(0.0f);
    MotionBlurSettings settings;
    settings.previousFrameBlendAmount = 0.5f;
    blur->SetTargetSettings(settings);
    blur->Enable(true);
}

void CameraDirector::MotionBlurOff()
{
    MotionBlur* blur = m_pFrameEffects ? m_pFrameEffects->GetMotionBlur() : nullptr;
    if (!blur)
        return;
    blur->SetFadeOutTime(0.3f);
    blur->Enable(false);
}

void CameraDirector::SocialEffectsOff()
{
    DepthOfField* depth = m_pFrameEffects ? m_pFrameEffects->GetDepthOfField() : nullptr;
    if (depth && depth->IsEffectRunning())
        depth->Enable(false);
}

void CameraDirector::Draw(ERC* rc)
{
    if (!m_letterBox || !rc)
        return;
    const EVec4 black(0.0f, 0.0f, 0.0f, 1.0f);
    rc->Texture(nullptr, 0);
    rc->DisableGeometryModes(0x28);
    rc->SetAlpha(1.0f);
    rc->SetRasterModes(0, 0);
    rc->ZTest(false, 0, 0, 0);
    rc->Rect(EVec2(0.0f, 0.0f), EVec2(1.0f, 0.2f), EVec2(0.0f, 0.0f), EVec2(1.0f, 1.0f), black, 0.0f);
    rc->Rect(EVec2(0.0f, 0.8f), EVec2(1.0f, 1.0f), EVec2(0.0f, 0.0f), EVec2(1.0f, 1.0f), black, 0.0f);
}

CameraManager* CameraManager::GetSingleton()
{
    static CameraManager s_instance;
    if (!s_pCameraManager)
        s_pCameraManager = &s_instance;
    return s_pCameraManager;
}

void CameraManager::Update()
{
    if (!m_pCamera)
        return;
    ICameraDirector* previous = GetInstalledCameraDirector();
    if (m_pDirector)
        SetCameraDirector(m_pDirector);
    m_pCamera->Update();
    m_cameraRotation = m_pCamera->GetRotAng();
    SetCameraDirector(previous);
}
