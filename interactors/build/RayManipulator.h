// The base of every build and buy tool: an arrow on the screen driven by the
// pointer and the stick, the ray through it onto the floor of the story the
// tool works on, the camera panning at the screen edges and gliding after
// the object in hand, the walls and objects under the arrow, and the money
// the household pays for what the tools do.
#pragma once

#include "interactors/build/BlueprintInteractor.h"
#include "interactors/pointer/ColourIdPicker.h"
#include "interactors/pointer/CursorMovementTracker.h"

#include <vector>

class EInstance;
class ITavInstance;

namespace InteractorModule
{

class RayManipulator : public BlueprintInteractor
{
public:
    static constexpr float kScreenWidth = 640.0f;
    static constexpr float kScreenHeight = 448.0f;
    // A stick of exactly this much is one tile's step.
    static constexpr float kOneTileStick = 20.0f;
    // Off screen, the pointer reads this or less.
    static constexpr float kPointerOffScreen = -1000.0f;
    static constexpr int kPickEvery = 5;
    static constexpr InteractorCommand kNavigateCommand = 20;

    explicit RayManipulator(InteractorType slot);
    ~RayManipulator() override;

    void Update(float dt) override;
    void GetInteractorInfo(InteractorInfo& info) const override;
    void OnCommandPressed(InteractorCommand command, float value) override;
    void OnCommandReleased(InteractorCommand command) override;

    virtual void CastRay();
    virtual EVec3 GetObjectPos() const = 0;
    virtual bool HasObjectInHand() const { return false; }
    virtual void UpdateObjectGrabOffset(const EVec3&) {}
    virtual EVec3 GetObjectGrabOffset() const { return EVec3(); }

    void ResetCursor();
    void SetNewArrowPosition(const EVec2& p);
    // The arrow in 0..1 of the screen.
    EVec2 GetArrowPos() const { return EVec2(arrowPos_.x / screenExtent_.x, arrowPos_.y / screenExtent_.y); }
    const EVec2& GetArrowPixels() const { return arrowPos_; }
    EVec2 CalculateArrowPos(const EVec3& world) const;
    EVec3 GetRayIntersectPos() const { return rayHitPos_; }
    bool CurrentHitPointisValid() const { return rayHitPos_.z >= 0.0f; }
    const EVec3& GetCameraRotationPoint() const { return cameraRotationPoint_; }
    const EVec2& GetEdgePan() const { return edgePan_; }

    EInstance* FindClosestWall(EVec3& hitOut, bool force);
    EVec3 GetWallCorner(EInstance* wall, const EVec3& near) const;
    bool RaySceneObjectsIntersectTest(EIObjectMan* objects);
    // The ray from the eye along the direction against an instance's box
    // (a person's: a tile around it, only with its model loaded), widened
    // to its bounding sphere of at least one tile.
    static bool TavInstanceHitAABB(const EVec3& direction, const EVec3& eye, ITavInstance* instance, EVec3& hit,
                                   float& distance);

    bool IsCmdDown(unsigned int command) const;
    bool AllowCursorNavigate() const { return m_blueprintMode || navigateHeld_; }
    void ChargeUser(int amount);

    // Into the world's central part, `margin` (a share of the world) free at
    // each side, then into the lot bound.
    void ClampPosToLot(EVec3& p, const float* margin) const;
    float GetCameraSpeedScaledByZoom() const;
    static void ResetPickCounters()
    {
        s_pickCounter = 0;
        s_wallCounter = 0;
    }
    ColourIdPicker& GetPicker() { return picker_; }
    bool IsHighlighting() const { return highlighting_; }

protected:
    // In blueprint mode the d-pad (commands 9 to 12) moves the tool one
    // whole tile a repeat; false for anything else, which moves nothing.
    bool StepOneTileInBlueprintMode(InteractorCommand command);
    void ParseSticks();
    void UpdateInteractorOnFloorPosition();
    static float CameraFrameTime();
    void GradualCenterToObject(float dt);
    void CalculateCameraRotationPoint();
    void UpdateCameraPosition(float dt);
    E3DWindow* GetWindow() const;

    EVec3 rayHitPos_{0.0f, 0.0f, -1.0f};
    EVec3 rayDir_;
    EVec2 arrowPos_;
    EVec2 screenExtent_{kScreenWidth, kScreenHeight};
    bool resetCursorPending_ = false;
    CursorMovementTracker cursorTracker_{-50, 660, -35, 468};
    EVec3 cameraRotationPoint_;
    bool highlighting_ = false;
    ColourIdPicker picker_;
    EVec3 lastWallHitPos_;
    std::vector<ITavInstance*> candidateInstances_;
    std::vector<ITavInstance*> pickedInstances_;
    EInstance* lastClosestWall_ = nullptr;
    std::vector<EInstance*> wallCandidates_;
    std::vector<EInstance*> wallScratch_;
    float cameraSpeed_ = 2.0f;
    float edgePanSpeed_ = 10.0f;
    float lotClampMargin_ = 0.0f;
    float rotationPointDistance_ = 6.0f;
    EVec2 edgePan_;
    bool navigateHeld_ = false;
    // The commands held down, by the input session's reports.
    std::vector<InteractorCommand> held_;

private:
    void Initialize();

    static int s_pickCounter;
    static int s_wallCounter;
};

} // namespace InteractorModule
