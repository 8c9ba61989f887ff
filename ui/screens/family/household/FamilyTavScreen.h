// The create-a-tav screen as create-a-family opens it for a new or edited
// member: the screen itself, with the family's maker view under it, seen
// through the family screen's own terms for its tav sub-screen.
#pragma once

#include "ui/screens/family/household/CreateAFamilyTarget.h"
#include "ui/screens/family/tav/CreateATavTarget.h"

#include <memory>

namespace UI
{

class CreateATavCSView;

class FamilyTavScreen : public CreateATavTarget, public CreateAFamilyTarget::TavSubScreen
{
public:
    // The layout follows the "MAK_mode" the family screen set.
    FamilyTavScreen();
    explicit FamilyTavScreen(std::unique_ptr<CreateATavCSView> view);

    CreateATavView* GetView() override;
    bool ToSave() const override { return CreateATavTarget::ToSave(); }
    void LoadScreen() override { CreateATavTarget::LoadScreen(); }
    void SetNumberOfTavs(int count) override;

    // The maker create-a-family is given.
    static std::unique_ptr<UIObjectBase> Make(CreateAFamilyTarget& owner);

private:
    CreateATavCSView* m_tavView;
};

} // namespace UI
