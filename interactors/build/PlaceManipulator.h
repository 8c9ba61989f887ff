// The hand of buy mode: it carries a new object from the catalogue or the
// household's inventory, places it where the rules allow, charges the
// household and, while the money and the fire code allow, hands the player
// the next copy.
#pragma once

#include "interactors/build/ObjectManipulator.h"
#include "simulation/town/household/InventoryItems.h"

namespace InteractorModule
{

class PlaceManipulator : public ObjectManipulator
{
public:
    struct PlaceManipulatorParams : ObjectManipulatorParams
    {
        PlaceManipulatorParams() { type = kPlaceManipulator; }
        InteractorParams* Clone() const override { return new PlaceManipulatorParams(*this); }
        unsigned int guid = 0;
        unsigned char colour = 0;
        bool useFacing = false;
        short facing = 0;
        bool canCancel = true;
        short inventoryIndex = InventoryItems::kInvalidIndex;
    };
    struct CallbackData : Interactor::CallbackData
    {
        unsigned int guid = 0;
        cXObject* object = nullptr;
        bool canAfford = true;
        bool canAffordAnother = true;
        bool fireCodeOk = true;
    };
    // A copy is offered only while the lot's fire value stays below this.
    static constexpr float kFireCodeLimit = 0.98f;

    PlaceManipulator();

    void OnCreate() override;
    void OnStart(const InteractorParams* params) override;
    bool SameNotify(Callback* callback) const override { return callback == &params_.callback; }
    void OnCommandPressed(InteractorCommand command, float value) override;
    void OnCommandRepeated(InteractorCommand command, float) override { StepInBlueprintMode(command); }

    bool StartPlacement();
    void TryPlacingCurrentObject();
    void CancelSession();

    const PlaceManipulatorParams& GetParams() const { return params_; }

private:
    void Notify(ClientNotificationState state, cXObject* object);

    PlaceManipulatorParams params_;
    bool canAfford_ = true;
    bool canAffordAnother_ = true;
    bool fireCodeOk_ = true;
};

} // namespace InteractorModule
