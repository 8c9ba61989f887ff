/*
 * Opens the tav screen with a layout kind taken from the current mode and a fresh maker view, and
 * turns the family screen's calls into calls on the CreateATavTarget base.
 */
#include "ui/screens/family/household/FamilyTavScreen.h"

#include "ui/screens/family/maker/CreateATavCSView.h"

namespace UI
{

namespace
{

unsigned int LayoutKindNow()
{
    const int kind = CreateATavTarget::GetLayoutKindForMode(CreateATavTarget::GetMakMode());
    return kind < 0 ? 0u : static_cast<unsigned int>(kind);
}

} // namespace

FamilyTavScreen::FamilyTavScreen() : FamilyTavScreen(std::make_unique<CreateATavCSView>()) {}

// The view has been moved into the base by the time m_tavView is set, so the pointer is read back
// from the base and not from the argument.
FamilyTavScreen::FamilyTavScreen(std::unique_ptr<CreateATavCSView> view)
    : CreateATavTarget(LayoutKindNow(), std::move(view)),
      m_tavView(static_cast<CreateATavCSView*>(CreateATavTarget::GetView()))
{
}

CreateATavView* FamilyTavScreen::GetView()
{
    return m_tavView ? &m_tavView->GetView() : nullptr;
}

void FamilyTavScreen::SetNumberOfTavs(int count)
{
    CreateATavTarget::SetNumberOfTavs(count < 0 ? 0u : static_cast<unsigned int>(count));
}

std::unique_ptr<UIObjectBase> FamilyTavScreen::Make(CreateAFamilyTarget&)
{
    return std::make_unique<FamilyTavScreen>();
}

} // namespace UI
