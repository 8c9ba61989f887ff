// The hand of build and buy mode for what already stands on the lot: it
// picks an object up to move it, makes a bought copy of it, or hands it to
// the screen to be deleted or sold, and undoes the last of these.
#pragma once

#include "interactors/build/ObjectManipulator.h"

namespace InteractorModule
{

class GrabManipulator : public ObjectManipulator
{
public:
    struct GrabManipulatorParams : ObjectManipulatorParams
    {
        GrabManipulatorParams() { type = kGrabManipulator; }
        InteractorParams* Clone() const override { return new GrabManipulatorParams(*this); }
        bool clone = false;
        bool useStartPos = false;
        EVec3 startPos;
        bool canMove = true;
    };
    struct CallbackData : Interactor::CallbackData
    {
        bool clone = false;
        cXObject* object = nullptr;
        unsigned int word = 0;
    };
    // Why the screen takes the object in hand away.
    enum eDestroyObjectContext : int
    {
        kDestroyDeleted = 1,
        kDestroySold = 2,
        kDestroyForGood = 3,
    };

    GrabManipulator();

    void OnStart(const InteractorParams* params) override;
    void OnStop() override;
    void Update(float dt) override;
    bool SameNotify(Callback* callback) const override { return callback == &params_.callback; }
    void OnCommandPressed(InteractorCommand command, float value) override;
    void OnCommandRepeated(InteractorCommand command, float value) override;
    EVec3 GetObjectPos() const override { return GetRayIntersectPos(); }
    bool OnUndoButton() override;

    void TryGrabbingWorldObject();
    void TryGrabbingWorldObjectFromId(short id);
    void CancelCurrentGrab();
    void DropCurrentObject();
    void TryRemoveCurrentObjectFromWorld();
    void DestroyObjectInHand(eDestroyObjectContext context);
    void SelectCursorState(bool forceHide);

    const GrabManipulatorParams& GetParams() const { return params_; }
    bool IsCloning() const { return params_.clone; }

private:
    void Notify(ClientNotificationState state, cXObject* object);
    // Once a frame for commands 1 and 4 together.
    bool TakeCancelFrame();

    GrabManipulatorParams params_;
    int lastCancelFrame_ = -1;
};

// True while player 0 holds the engine button that turns a tool's primary
// press into the blueprint switch.
bool IsBlueprintSwitchHeld();

} // namespace InteractorModule
