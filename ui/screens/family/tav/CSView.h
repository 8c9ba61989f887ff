// The 3-D view of the tav being made, as the create-a-Tav screen and its
// panels reach it: the edited record, the engine's busy state and the
// changes the panels ask for. The family screens' view implements it; the
// screen owns the one its maker gives it.
#pragma once

#include "simulation/base/common/CommodityKind.h"

#include <functional>
#include <memory>
#include <vector>

class ERC;
class MakTavDescription;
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

class CSView
{
public:
    enum eCSViewStates : int
    {
        kReady = 0,
        kBusy = 1,
        kLeaving = 2,
    };
    // The name-save flags of SaveName.
    enum eSaveName : int
    {
        kSaveFirstName = 1,
        kSaveLastName = 2,
        kSaveBothNames = 4,
        kSaveFamilyName = 8,
    };

    virtual ~CSView() = default;

    // Null while the view holds no record.
    virtual MakTavDescription* GetTavDesc() const = 0;
    virtual int GetState() const = 0;
    virtual void SetState(int state) = 0;
    virtual bool CanHandleInput() const = 0;
    virtual void Update() = 0;
    virtual void Draw(ERC* rc) = 0;

    virtual void Randomize() = 0;
    virtual void SetAgeGroup(int species) = 0;
    virtual void SetTraits(const Simulation::TraitManager& traits) = 0;
    virtual void SetWishes(const Simulation::WishesManager& wishes) = 0;
    virtual void PlayPersonnalityAnim(Simulation::CommodityKind trait) = 0;
    virtual void SaveName(int flags) = 0;
    // The record's names, or the "DEF_unknown" text without one.
    virtual const unsigned short* GetFirstName() const = 0;
    virtual const unsigned short* GetLastName() const = 0;

    // The body and face regions: 0 and 1 the body's, on a 0-to-1 scale.
    virtual void SetMorphingRegion(unsigned int region) = 0;
    virtual void SetMorphingValue(float value) = 0;
    virtual float GetMorphingValue(unsigned int region) const = 0;
    // The presets a face region offers.
    virtual int GetMorphingCount(unsigned int region) const = 0;
    virtual void SetSkinColor(unsigned char colour) = 0;
    virtual void SetSkinTone(unsigned char tone) = 0;
    virtual unsigned char GetSkinColor() const = 0;
    virtual unsigned char GetSkinTone() const = 0;

    // Clothing: the sets a body part may wear in a dress set, a change of
    // set or colour (a character part and its value), the dress set worn
    // and a redraw of what is worn.
    virtual bool GetClothSet(int bodyPart, std::vector<Tav::ClothingSetIndexInfo>& list, int dressSet,
                             int flag) const = 0;
    virtual void ChangeClothSet(int part, unsigned int value) = 0;
    virtual void UpdateClothing(unsigned int dressSet) = 0;
    virtual void UpdateCurrentClothing() = 0;
    virtual void ZoomCamera(int uiFocus, int focusArea) = 0;

    // The age and gender tests read the record: all false without one.
    bool IsChild() const;
    bool IsTeen() const;
    bool IsMale() const;

    // Who makes the view of a new create-a-Tav screen; the family screens
    // install it. Without one the screen has no view and its panels do
    // nothing.
    using Maker = std::function<std::unique_ptr<CSView>()>;
    static void SetMaker(Maker maker);
    static std::unique_ptr<CSView> Make();
};

} // namespace UI
