// Direct control of the selected person. For now nobody steers: the sticks
// stay centred, the cursor stands on the selected tav and the person is
// left to its autonomy.
#pragma once

#include "interactors/core/Interactor.h"
#include "simulation/person/services/AutonomyServices.h"

namespace InteractorModule
{

class DirectInteractor : public Interactor, public PersonControl
{
public:
    DirectInteractor();

    void OnCreate() override {}
    void OnDestroy() override {}
    void OnStart(const InteractorParams* params) override;
    void OnStop() override;
    void Update(float dt) override;
    // Nothing is picked while nobody steers: no highlight is touched.
    void UpdateObjectHighlights(EIObjectMan*) override {}
    // Drawn through the player's entry; its selection marker comes with the
    // pointer cursors.
    void PreDraw(InteractorVisualizer& visualizer) override;
    void Draw(InteractorVisualizer&) override {}

    // The selected tav, asked afresh: the camera reads it between updates.
    EVec3 GetPosition() const override;
    int GetActualStory() const override;
};

// Puts the direct-control interactor into slot 0 of every player's set.
void InstallDirectInteractor();

} // namespace InteractorModule
