// The bridge between the create-a-tav screen with its panels and the tav
// maker: it owns the maker's event bus, the edited tav's state and its
// renderer, and borrows the family screen's scene while that screen exists.
// The screens never touch the record's looks themselves: every change is an
// event on the bus, which every listener (scene, state, renderer, this view)
// receives in turn. Names, the dress set, traits and wishes are the
// exceptions it writes itself or through events of its own.
#pragma once

#include "appearance/mak/MakListener.h"
#include "appearance/mak/MakViews.h"
#include "simulation/base/common/CommodityKind.h"

#include <memory>
#include <vector>

class ERC;
class ETexture;
class MakMediator;
class MakScene;
class MakTavDescription;
class MakTavRenderer;
class MakTavState;
class TavBodyPart;
namespace Simulation
{
class TraitManager;
class WishesManager;
} // namespace Simulation
namespace Tav
{
struct ClothingSetIndexInfo;
}

namespace UI
{

class CreateATavView : public MakListener, public CreateATavViewBase
{
public:
    // The camera's focus while a tav is edited.
    enum eUiFocus : int
    {
        kFocusDefault = 1,
        kFocusTops = 2,
        kFocusBottoms = 3,
        kFocusFace = 4,
        kFocusShoes = 5,
    };
    enum eFlags : unsigned int
    {
        kMediatorStarted = 6,
        kDescriptionLoaded = 7,
        kOwnsScene = 8,
    };
    static constexpr unsigned int kNoMorphRegion = 7;
    static constexpr unsigned int kLastMorphRegion = 6;
    static constexpr unsigned char kMaxSkinColor = 3;
    enum eNameFlags : unsigned int
    {
        kFirstName = 1,
        kLastName = 2,
        kBothNames = 4,
        kFamilyName = 8,
    };

    CreateATavView();
    ~CreateATavView() override;

    void Init();
    void StartupMediator();
    void ShutdownMediator();
    // Null only loads the first description (once); a description becomes
    // the edited one.
    void ChangeDescription(const MakTavDescription* description);
    // The family slot whose neighbour id is "MAK_neighborID"; -1 when none.
    static int GetSlotNumFromPreSavedNeighborID();

    void Update(float dt);
    void Draw(ERC* rc);
    void SetState(eCSViewStates state) override;
    eCSViewStates GetState() const { return m_state; }
    bool CanHandleInput() const { return m_canHandleInput; }

    MakTavState* GetTavState() const { return m_tavState.get(); }
    MakTavDescription* GetTavDesc() const override;
    MakTavRenderer* GetTavRenderer() const override { return m_renderer.get(); }
    MakMediator* GetOwnMediator() const { return m_ownMediator.get(); }
    MakScene* GetScene() const { return m_scene; }
    bool GetFlag(eFlags flag) const { return (m_flags >> flag) & 1u; }
    TavBodyPart* GetBodyPart(int part) const;
    bool IsChild() const;
    bool IsTeen() const;
    bool IsMale() const;
    unsigned char GetSkinColor() const;
    unsigned char GetSkinTone() const;
    const unsigned short* GetFirstName() const;
    const unsigned short* GetLastName() const;
    unsigned int GetCurrentDressSetInfo() const;
    bool GetClothSet(int part, std::vector<Tav::ClothingSetIndexInfo>& list, int dressSet, int flag) const;
    // A 64 by 64 portrait, owned by the caller; null without a model.
    ETexture* GetTavTexture() const;

    void SetMorphingRegion(unsigned int region);
    unsigned int GetMorphingRegion() const { return m_morphRegion; }
    void SetMorphingValue(float value);
    float GetMorphingValue(unsigned int region) const;
    int GetMorphingCount(unsigned int region) const;
    void SetAgeGroup(int species);
    void UpdateCurrentClothing();
    void UpdateClothing(unsigned int dressSet);
    void ChangeClothSet(int bodyPart, unsigned int clothingSet);
    void SetSkinColor(unsigned char colour);
    void SetSkinTone(unsigned char tone);
    void SetTraits(const Simulation::TraitManager& traits);
    void SetWishes(const Simulation::WishesManager& wishes);
    void PlayPersonnalityAnim(Simulation::CommodityKind trait);
    void ZoomCamera(int uiFocus, int focusArea);
    void Randomize();

    void SaveNamesForKeyboard();
    void SaveName(unsigned int flags);

private:
    std::unique_ptr<MakMediator> m_ownMediator;
    std::unique_ptr<MakTavState> m_tavState;
    std::unique_ptr<MakTavRenderer> m_renderer;
    MakScene* m_scene = nullptr;
    unsigned int m_flags = 0;
    unsigned int m_morphRegion = kNoMorphRegion;
    eCSViewStates m_state = kNormal;
    bool m_canHandleInput = false;
};

} // namespace UI
