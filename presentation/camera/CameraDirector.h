// The scripted camera that takes the gameplay camera over for cut-scenes:
// it cuts to or eases toward scene cameras of models, plays camera
// animations on its own controller, holds a shot, shows letterbox bars and
// gives the camera back, when told to or when the player moves a stick. It
// drives the camera only through its pose operations, so the camera keeps
// its window and its shake. CameraManager ties it to the camera each frame.
#pragma once

#include "anim/controller/EAnimController.h"
#include "foundation/math/EMat4.h"
#include "foundation/math/EVector.h"
#include "simulation/objects/services/ICameraDirector.h"

#include <cstdint>
#include <memory>

class ERC;
class ETavsCam;
class ENCamera;
class ENDummy;
class FrameEffectsManager;

class CameraDirector : public ICameraDirector
{
public:
    static constexpr std::uint32_t kLeftStickMask = 0x000F0000;
    static constexpr std::uint32_t kFilterPriority = 100;

    CameraDirector();
    ~CameraDirector() override;

    void Reset();
    void Enable() { m_flags &= ~1u; }
    void Disable() { m_flags |= 1u; }
    bool IsEnabled() const { return (m_flags & 1u) == 0; }

    void RegisterCurrentCamera(ETavsCam* camera, bool force) override;
    void InitCurrentCamera();
    void InitTavsCamera();
    void ReleaseCurrentCamera();
    void AttachDummy(ENDummy* dummy, EMat4* offset) override;
    void SetCameraCut(ENCamera* scene) override;
    bool SetCameraCutAnim(int animId) override;
    void SetCameraInterp(ENCamera* scene, float value, int type) override;
    bool SetCameraInterpAnim(int, float, int, float, const bool*) override;
    void SetUpInterpCamera(float value, int type);
    bool ReleaseToGameCamera() override;
    bool InterpToGameCamera(float, int) override;
    bool InterpToCancelCamera(float value, int type, bool recalc);
    void SetHoldState(float seconds);
    void SetLockState();
    bool StartAnim(int animId, bool, bool hold) override;
    // Radians.
    void SetFOV(float radians);
    void LetterBox(bool on) override;
    bool GetLetterBox() const override { return m_letterBox; }
    void ForceDisableHud(bool on) { m_hudForcedOff = on ? 1 : 0; }
    bool IsForceDisableHud() const { return m_hudForcedOff == 1; }
    void SetIsIntroPlaying(bool on) { m_introPlaying = on; }
    void CancelEnable() override { m_cancelState = kCancelEnabled; }
    void CancelDisable() override { m_cancelState = kCancelDisabled; }
    void DisableControls();
    void EnableControls();
    FrameEffectsManager* GetFrameEffectsManager() const override { return m_pFrameEffects.get(); }

    void Update() override;
    // The letterbox bars.
    void Draw(ERC* rc);

    // The motion blur of a transition: on at once, off over 0.3 s; and the
    // social camera's depth of field off.
    void MotionBlurOn();
    void MotionBlurOff();
    void SocialEffectsOff();

    // Poses the game camera would take, kept as the shot.
    void CalcTavsCam();
    void CalcCancelCam();

    int GetState() const override { return m_state; }
    int GetCancelWord() const override { return m_cancelState; }
    int GetNextState() const { return m_nextState; }
    bool IsSocialCamera() const { return m_socialCamera; }
    bool IsInSocialModePlayerControlledCameraMode() const { return m_state == kSocial; }
    ETavsCam* GetCamera() const { return m_pCamera; }
    const EMat4& GetShot() const { return m_shot; }
    float GetShotFov() const { return m_shotFov; }
    float GetHoldTime() const { return m_holdTime; }
    float GetInterpDuration() const { return m_interpDuration; }
    bool IsInterpolating() const { return m_interpolating; }
    float GetPivotHeight() const { return m_pivotHeight; }
    std::uint32_t GetFilterId() const { return m_filterId; }
    EAnimController& GetAnim() { return m_anim; }

private:
    bool CommandsAllowed() const { return IsEnabled() && m_cancelState != kCancelTriggered; }
    bool HasAnimNodes() const { return m_anim.GetNodeCount() != 0; }
    // identity x dummy x offset.
    EMat4 AttachedBase() const;
    // The shot and its field of view of a scene camera, or the default.
    bool TakeSceneShot(ENCamera* scene);
    // The animated camera node's field of view, radians.
    float AnimatedFov() const;
    void SetCameraFromMatrix(const EMat4& matrix);
    bool Interp();
    void UpdateCameraPosAndFOV();
    void CalcGameCameraPose(bool cancel);
    void ReleaseSteps();

    EMat4 m_viewMatrix;
    EMat4 m_interpStart;
    EMat4 m_shot;
    EMat4 m_identity;
    EAnimController m_anim;
    EVec3 m_gameTarget;
    EVec3 m_gameUp;
    std::unique_ptr<FrameEffectsManager> m_pFrameEffects;
    const EMat4* m_pDummyMatrix = nullptr;
    const EMat4* m_pOffsetMatrix = nullptr;
    ETavsCam* m_pCamera = nullptr;
    float m_holdTime = 0.0f;
    float m_gameFov = 0.0f;
    float m_savedFovMinZoom = 0.0f;
    float m_savedFovMaxZoom = 0.0f;
    float m_savedNearMaxZoom = 0.0f;
    float m_savedNearMinZoom = 0.0f;
    float m_pivotHeight = 0.5f;
    float m_interpStartTime = 0.0f;
    float m_interpDuration = 0.0f;
    float m_interpStartFov = 0.0f;
    float m_shotFov = 0.0f;
    float m_animStartFrame = 0.0f;
    bool m_socialCamera = false;
    std::int32_t m_hudForcedOff = 0;
    std::uint32_t m_flags = 0;
    std::uint32_t m_filterId = 0;
    std::int32_t m_cancelState = kCancelDisabled;
    std::int32_t m_state = kIdle;
    std::int32_t m_nextState = 0;
    bool m_introPlaying = false;
    bool m_interpolating = false;
    bool m_attached = true;
    bool m_letterBox = false;
    bool m_recalcCancelGoal = false;
};

// Ties the game camera and the director together once a frame.
class CameraManager
{
public:
    static CameraManager* GetSingleton();

    void SetCamera(ETavsCam* camera) { m_pCamera = camera; }
    ETavsCam* GetCamera() const { return m_pCamera; }
    // The game-wide director, which the game owns.
    void SetDirector(CameraDirector* director) { m_pDirector = director; }
    CameraDirector* GetDirector() const { return m_pDirector; }
    // The camera's target rotation after the last update, degrees.
    float GetCameraRotation() const { return m_cameraRotation; }

    // With a camera: the game-wide director current, the camera's update,
    // its rotation kept, the previous director back.
    void Update();

    static CameraManager* s_pCameraManager;

private:
    ETavsCam* m_pCamera = nullptr;
    CameraDirector* m_pDirector = nullptr;
    float m_cameraRotation = 0.0f;
};
