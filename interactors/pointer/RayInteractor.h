// Live mode's pointer: the arrow casts a ray into the world, the people and
// objects under it light up, a press opens the object action menu for the
// selected person, and the interaction chosen there is queued on that
// person. The arrow also pans the camera at the screen edges.
#pragma once

#include "interactors/core/Interactor.h"
#include "interactors/pointer/ColourIdPicker.h"
#include "interactors/pointer/CursorMovementTracker.h"

#include <vector>

class EInstance;
class ITavInstance;

namespace InteractorModule
{

class RayInteractor : public Interactor
{
public:
    static constexpr float kScreenWidth = 640.0f;
    static constexpr float kScreenHeight = 448.0f;
    static constexpr float kCameraSpeedScaleFactor = 2.0f;
    static constexpr float kCameraPanningSpeed = 10.0f;
    static constexpr float kLotScaleFactor = 0.1f;
    static constexpr float kMinimumCameraTurnRadius = 6.0f;
    // The on-screen cursor's look while command 2 turns the camera.
    static constexpr int kRotateCursorState = 11;
    // The picking runs on one call in this many.
    static constexpr int kPickEvery = 5;
    static const EVec3 s_invalidPos;

    enum MenuState : int
    {
        kMenuIdle = 0,
        kMenuTracking = 1,
        kMenuOpen = 2,
    };

    RayInteractor();
    ~RayInteractor() override;

    // The beam's resources, held while the interactor lives.
    void OnCreate() override;
    void OnDestroy() override;
    void OnStart(const InteractorParams* params) override;
    void OnStop() override;
    void Update(float dt) override;
    void GetInteractorInfo(InteractorInfo& info) const override;
    void UpdateObjectHighlights(EIObjectMan* objects) override;
    void OnCommandPressed(InteractorCommand command, float value) override;
    void OnCommandReleased(InteractorCommand command) override;
    void OnCommandUpdate(InteractorCommand command, float value) override;
    void OnCommandRepeated(InteractorCommand, float) override {}
    void ResetInputState() override;
    float GetSelectionRadius() const override;
    bool ChooseAction(Interaction* interaction) override;
    void PreDraw(InteractorVisualizer& visualizer) override;
    void Draw(InteractorVisualizer& visualizer) override;
    virtual void ResetSnapTimer();

    // Works on every fifth call only; true when something was picked.
    bool RaySceneObjectsIntersectTest(EIObjectMan* objects);
    void ExecuteActionMenu();
    bool CurrentHitPointisValid() const;
    void CastRay();
    void ResetCursor();
    void SetupCamera();
    void ParseControls();
    void UpdateCameraPosition(float dt);
    void UpdateInteractorOnFloorPosition() { position_ = EVec3(rayHitPos_.x, rayHitPos_.y, 0.0f); }
    void MoveToNewTav(const EVec3& p);
    float GetCameraSpeedScaledByZoom() const;
    // The ground point `d` ahead of the eye, flat along the view; the
    // origin without a camera.
    EVec3 GetPositionAlongCamZ(float d) const;
    // The point the camera turns about, closer ahead the further out it
    // zooms.
    void CalculateCameraRotationPoint();
    EVec3 GetViewPoint() const override { return cameraRotationPoint_; }
    // Into the central part of the player's lot (of the world grid when
    // there is none), `margin` (a share of it) free at each side; the lot
    // scale factor without one.
    static void ClampPosToLot(EVec3& p, const float* margin);

    int GetMenuState() const { return menuState_; }
    bool IsHighlighting() const { return highlighting_; }
    bool IsActionRequested() const { return actionRequested_; }
    bool IsFollowingSelected() const { return followSelected_; }
    const EVec2& GetArrow() const { return arrowPos_; }
    void SetArrow(const EVec2& arrow) { arrowPos_ = arrow; }
    const EVec3& GetRayHitPos() const { return rayHitPos_; }
    bool IsRayOnGround() const { return rayOnGround_; }
    const std::vector<ITavInstance*>& GetCandidates() const { return candidateInstances_; }
    const std::vector<ITavInstance*>& GetPicked() const { return pickedInstances_; }
    ColourIdPicker& GetPicker() { return picker_; }
    // The running pointer interactor, null when none.
    static RayInteractor* GetSingleton() { return s_singleton; }
    // The picking's call counter starts again.
    static void ResetPickCounter() { s_pickCounter = 0; }

private:
    float timeActive_ = 0.0f;
    float snapTimer_ = 0.0f;
    bool followSelected_ = false;
    bool markerPlaced_ = false;
    int menuState_ = kMenuIdle;
    EVec3 rayHitPos_;
    bool rotateHeld_ = false;
    bool resetCursorPending_ = false;
    bool highlighting_ = false;
    std::vector<ITavInstance*> candidateInstances_;
    std::vector<ITavInstance*> pickedInstances_;
    EInstance* closestWall_ = nullptr;
    std::vector<EInstance*> wallCandidates_;
    EVec3 rayDir_;
    ColourIdPicker picker_;
    bool switchingPerson_ = false;
    int switchCountdown_ = 0;
    bool rayOnGround_ = false;
    bool cameraSetUp_ = false;
    EVec3 cameraRotationPoint_;
    CursorMovementTracker cursorTracker_;
    EVec2 arrowPos_;
    EVec2 edgePan_;

    static RayInteractor* s_singleton;
    static int s_pickCounter;
};

// Puts the pointer interactor into slot 1 of every player's set.
void InstallRayInteractor();

} // namespace InteractorModule
