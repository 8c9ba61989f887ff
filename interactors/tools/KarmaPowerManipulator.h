// The karma tool: the game stands still while the player moves a cursor
// over the lot and picks the people a power is cast on; as soon as enough
// are picked the power fires, the screen that sold it is told and control
// goes back to the direct interactor.
#pragma once

#include "interactors/build/ObjectManipulator.h"
#include "interactors/tools/KarmaPower.h"

#include <memory>

class Neighbor;

namespace InteractorModule
{

class KarmaPowerManipulator : public ObjectManipulator
{
public:
    struct KarmaPowerManipulatorParams : ObjectManipulatorParams
    {
        KarmaPowerManipulatorParams() { type = kKarmaPowerManipulator; }
        InteractorParams* Clone() const override { return new KarmaPowerManipulatorParams(*this); }
        bool startPosGiven = false;
        EVec3 startPos;
        KarmaType karmaType = kKarmaNudistCamp;
    };
    struct CallbackData : Interactor::CallbackData
    {
        KarmaType karmaType = kKarmaNudistCamp;
        // The controlled person's record; null without one.
        Neighbor* neighbor = nullptr;
    };
    // Below this a ray runs too flat to meet the ground.
    static constexpr float kFlattestRay = 0.05f;
    static constexpr float kFarthestHit = 900.0f;

    KarmaPowerManipulator();
    ~KarmaPowerManipulator() override;

    void OnStart(const InteractorParams* params) override;
    void OnStop() override;
    void Update(float dt) override;
    void UpdateObjectHighlights(EIObjectMan* objects) override;
    void OnCommandPressed(InteractorCommand command, float value) override;
    EBound3 GetBound() const override;
    void CastRay() override;
    bool SameNotify(Callback* callback) const override { return callback == &params_.callback; }
    EVec3 GetObjectPos() const override { return GetRayIntersectPos(); }

    void SelectCursorState(bool hide);
    // The nearest object under the pointer the power may pick; null for none.
    cXObject* RayObjectsIntersectTest();
    void TrySelectWorldObject();

    KarmaPower* GetPower() const { return power_.get(); }
    const KarmaPowerManipulatorParams& GetParams() const { return params_; }

private:
    void Notify(ClientNotificationState state);

    KarmaPowerManipulatorParams params_;
    std::shared_ptr<KarmaPower> power_;
};

void InstallKarmaPowerManipulator();

} // namespace InteractorModule
