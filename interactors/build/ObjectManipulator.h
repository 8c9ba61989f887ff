// The tools that carry one object: it follows the cursor tile by tile, its
// footprint kept inside the lot and shaded red where it cannot stand, the
// objects under the cursor light up, and the last build action of any tool
// can be undone once (and the undo undone again).
#pragma once

#include "interactors/build/BuildBuyServices.h"
#include "interactors/build/Placement.h"
#include "interactors/build/RayManipulator.h"

#include <cstdint>

namespace InteractorModule
{

// The one undo record of every build and buy tool.
struct UndoRedoCommand
{
    enum Code : std::int32_t
    {
        kNone = 0,
        kMoved = 100,
        kDeleted = 101,
        kCreatedByUndo = 102,
        kSold = 103,
        kBought = 104,
        kBoughtRestricted = 105,
        kRemovedForGood = 106,
    };

    std::int32_t code = kNone;
    std::uint32_t guid = 0;
    std::int16_t objectId = 0;
    std::int16_t direction = 0;
    FTilePt position;
    std::int32_t story = 0;
    std::int32_t amount = 0;

    void Erase() { *this = UndoRedoCommand(); }
};

class ObjectManipulator : public RayManipulator
{
public:
    struct ObjectManipulatorParams : Interactor::InteractorParams
    {
        InteractorParams* Clone() const override { return new ObjectManipulatorParams(*this); }
        InteractorModule::FireCodeCheck* fireMarshall = nullptr;
        bool restricted = false;
    };

    // The decay of the grab offset each frame outside blueprint mode.
    static constexpr float kGrabOffsetDecay = 0.9f;
    static constexpr float kNoOverlap = 3.4e38f;
    static constexpr int kFilterPriority = 100;

    explicit ObjectManipulator(InteractorType slot);
    ~ObjectManipulator() override;

    void OnCreate() override;
    void OnDestroy() override;
    void OnStart(const InteractorParams* params) override;
    void OnStop() override;
    void Update(float dt) override;
    void UpdateObjectHighlights(EIObjectMan* objects) override;
    void OnCommandReleased(InteractorCommand command) override;
    void OnCommandUpdate(InteractorCommand command, float value) override;
    void UpdateOverlapIntersection(OverlapData* data) override;
    void PreDraw(InteractorVisualizer& visualizer) override;
    void Draw(InteractorVisualizer& visualizer) override;
    void OnChangeStory(int story) override;
    EVec3 GetObjectPos() const override;
    bool HasObjectInHand() const override { return placementObject_.GetObject() != nullptr; }
    void UpdateObjectGrabOffset(const EVec3& offset) override
    {
        grabOffset_ = offset;
        grabOffset_.z = 0.0f;
    }
    EVec3 GetObjectGrabOffset() const override { return grabOffset_; }

    virtual EVec3 ClampObjectPos(const EVec3& p);
    virtual bool IsLegalToPlaceAtLocation(FTilePt& tile, PlacementData& data);
    virtual bool OnUndoButton();
    bool CanPickupObject(cXObject* object) const;
    PlacementObject& GetPlacementObject() { return placementObject_; }
    const PlacementObject& GetPlacementObject() const { return placementObject_; }
    bool GetIsCursorModelEnabled() const { return cursorModelEnabled_; }
    const EVec3& GetOverlapCenter() const { return overlapCenter_; }
    float GetOverlapDistSq() const { return overlapDistSq_; }
    void SetInputMoved(bool on) { inputMoved_ = on; }
    const FTilePt& GetLastTile() const { return lastTile_; }
    void HoldAtOriginal(int frames)
    {
        holdAtOriginal_ = true;
        holdFrames_ = frames;
    }

    static UndoRedoCommand m_UndoRedoCommand;

protected:
    // The grab and buy tools' repeated commands: one-tile steps of the
    // blueprint cursor.
    void StepInBlueprintMode(InteractorCommand command);
    // The carrying tools' turn of the object in hand: 5 to the left, 6 to
    // the right; the next frame tests its tile again.
    void RotateObjectInHand(InteractorCommand command);
    // The arrow over the object's centre on screen; the screen's corner
    // without a display instance.
    void MoveArrowToCentreOf(cXObject* object);

    const char* inputFilterName_ = "ObjectManipulator";
    PlacementObject placementObject_;
    EVec3 overlapCenter_;
    float overlapDistSq_ = kNoOverlap;
    bool cursorModelEnabled_ = true;
    EVec3 grabOffset_;
    bool followObject_ = true;
    bool holdAtOriginal_ = false;
    int holdFrames_ = 0;
    FTilePt lastTile_{-1, -1};
    int lastStory_ = 0;
    bool restricted_ = false;
    bool grabInProgress_ = false;
    bool inputMoved_ = true;
};

// Player 0's object in hand while its active tool is the buy or the hut
// tool; null otherwise.
cXObject* GetPlacementInteractorObject();
// Fills the hooks of the lower libraries that the object tools answer: who
// holds an object, and the shading of a shell's parts.
void InstallObjectToolHooks();
void UninstallObjectToolHooks();

} // namespace InteractorModule
