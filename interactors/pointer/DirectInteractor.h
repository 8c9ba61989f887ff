// Direct control of the selected person. For now nobody steers: the sticks
// stay centred, the cursor stands on the selected tav and the person is
// left to its autonomy.
#pragma once

#include "interactors/core/Interactor.h"
#include "simulation/person/services/AutonomyServices.h"

#include <unordered_map>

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
    void Draw(InteractorVisualizer& visualizer) override;

    // The pie menu's switch to its expanded form asks for the object's menu
    // again on the next update; null is ignored.
    void SetExpandedMenuITav(cXObject* object)
    {
        if (object)
            expandedMenuObject_ = object;
    }
    cXObject* GetExpandedMenuITav() const { return expandedMenuObject_; }
    // The object action menu each person has open, by the person's id.
    void SetObjectActionMenu(short person, cXObject* object) { objectActionMenus_[person] = object; }
    cXObject* GetObjectActionMenu(short person) const;
    // Forgets the selected person's open object action menu, after a cancel.
    void ClearObjectActionMenu();

    // The selected tav, asked afresh: the camera reads it between updates.
    EVec3 GetPosition() const override;
    int GetActualStory() const override;

private:
    cXObject* expandedMenuObject_ = nullptr;
    std::unordered_map<short, cXObject*> objectActionMenus_;
};

// Puts the direct-control interactor into slot 0 of every player's set.
void InstallDirectInteractor();

} // namespace InteractorModule
