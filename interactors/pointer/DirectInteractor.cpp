#include "interactors/pointer/DirectInteractor.h"

#include "interactors/core/InteractorHost.h"
#include "interactors/core/InteractorManager.h"
#include "interactors/visual/InteractorVisualizer.h"
#include "simulation/base/common/KnownCast.h"
#include "simulation/objects/registry/ObjectModule.h"
#include "simulation/person/person/cXPerson.h"

namespace InteractorModule
{

namespace
{

cXPerson* SelectedPerson()
{
    ObjectModule* registry = ObjectModule::Get();
    cXObject* object = registry ? registry->GetSelectedPerson() : nullptr;
    return object ? KnownCast<cXPerson>(object) : nullptr;
}

} // namespace

DirectInteractor::DirectInteractor() : Interactor(kDirectControl)
{
    // What stands between the camera and the tav fades; the tav, as every
    // person, does not.
    interestFade_ = 2;
    SetAutonomous(true);
    ResetInputState();
}

void DirectInteractor::OnStart(const InteractorParams*)
{
    ResetInputState();
    if (GetPlayerId() == 0)
        PersonInteractors::GetSingleton().SetDirectInteractor(this);
}

void DirectInteractor::OnStop()
{
    GetInteractorHost().SetPointerMode(GetPlayerId(), 0);
    if (GetPlayerId() == 0 && PersonInteractors::GetSingleton().GetPlayerInteractor(0, kDirectControl) == this)
        PersonInteractors::GetSingleton().SetDirectInteractor(nullptr);
}

void DirectInteractor::Update(float dt)
{
    Interactor::Update(dt);
    position_ = GetPosition();
    actualStory_ = GetActualStory();
}

void DirectInteractor::PreDraw(InteractorVisualizer& visualizer)
{
    visualizer.FilePlayerEntry(*this, GetPositionField());
}

void DirectInteractor::Draw(InteractorVisualizer& visualizer)
{
    visualizer.DrawInteractor(*this);
}

EVec3 DirectInteractor::GetPosition() const
{
    cXPerson* person = SelectedPerson();
    if (!person)
        return position_;
    // The person's location takes the tile order; the world swaps it.
    const EVec3 at = person->GetLocationVec();
    return EVec3(at.y, at.x, at.z);
}

int DirectInteractor::GetActualStory() const
{
    cXPerson* person = SelectedPerson();
    return person ? person->GetLevel() : actualStory_;
}

cXObject* DirectInteractor::GetObjectActionMenu(short person) const
{
    const auto at = objectActionMenus_.find(person);
    return at != objectActionMenus_.end() ? at->second : nullptr;
}

void DirectInteractor::ClearObjectActionMenu()
{
    if (cXPerson* person = SelectedPerson())
        objectActionMenus_.erase(person->GetID());
}

void InstallDirectInteractor()
{
    InteractorManager::SetCreator(kDirectControl, [] { return static_cast<Interactor*>(new DirectInteractor()); });
}

} // namespace InteractorModule
