// The create-a-tav view as the create-a-tav screen and its panels reach it:
// the screen speaks CSView, the family's maker view speaks its own engine
// terms, and this keeps the two apart so neither grows the other's names.
#pragma once

#include "ui/screens/family/maker/CreateATavView.h"
#include "ui/screens/family/tav/CSView.h"

#include <memory>

namespace UI
{

class CreateATavCSView : public CSView
{
public:
    CreateATavCSView();
    explicit CreateATavCSView(std::unique_ptr<CreateATavView> view);

    CreateATavView& GetView() { return *m_view; }
    const CreateATavView& GetView() const { return *m_view; }

    MakTavDescription* GetTavDesc() const override { return m_view->GetTavDesc(); }
    int GetState() const override { return m_view->GetState(); }
    void SetState(int state) override;
    bool CanHandleInput() const override { return m_view->CanHandleInput(); }
    // One frame of the engine's clock.
    void Update() override;
    void Draw(ERC* rc) override { m_view->Draw(rc); }

    void Randomize() override { m_view->Randomize(); }
    void SetAgeGroup(int species) override { m_view->SetAgeGroup(species); }
    void SetTraits(const Simulation::TraitManager& traits) override { m_view->SetTraits(traits); }
    void SetWishes(const Simulation::WishesManager& wishes) override { m_view->SetWishes(wishes); }
    void PlayPersonnalityAnim(Simulation::CommodityKind trait) override { m_view->PlayPersonnalityAnim(trait); }
    void SaveName(int flags) override { m_view->SaveName(static_cast<unsigned int>(flags)); }
    const unsigned short* GetFirstName() const override { return m_view->GetFirstName(); }
    const unsigned short* GetLastName() const override { return m_view->GetLastName(); }
    void SetMorphingRegion(unsigned int region) override { m_view->SetMorphingRegion(region); }
    void SetMorphingValue(float value) override { m_view->SetMorphingValue(value); }
    float GetMorphingValue(unsigned int region) const override { return m_view->GetMorphingValue(region); }
    int GetMorphingCount(unsigned int region) const override { return m_view->GetMorphingCount(region); }
    void SetSkinColor(unsigned char colour) override { m_view->SetSkinColor(colour); }
    void SetSkinTone(unsigned char tone) override { m_view->SetSkinTone(tone); }
    unsigned char GetSkinColor() const override { return m_view->GetSkinColor(); }
    unsigned char GetSkinTone() const override { return m_view->GetSkinTone(); }
    bool GetClothSet(int bodyPart, std::vector<Tav::ClothingSetIndexInfo>& list, int dressSet, int flag) const override
    {
        return m_view->GetClothSet(bodyPart, list, dressSet, flag);
    }
    void ChangeClothSet(int part, unsigned int value) override { m_view->ChangeClothSet(part, value); }
    void UpdateClothing(unsigned int dressSet) override { m_view->UpdateClothing(dressSet); }
    void UpdateCurrentClothing() override { m_view->UpdateCurrentClothing(); }
    void ZoomCamera(int uiFocus, int focusArea) override { m_view->ZoomCamera(uiFocus, focusArea); }

    // The maker a create-a-tav screen of the game takes its view from.
    static std::unique_ptr<CSView> Make();

private:
    std::unique_ptr<CreateATavView> m_view;
};

} // namespace UI
