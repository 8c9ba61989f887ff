// The events of the tav maker: a screen builds one on its stack, posts it
// through the mediator, and every listener reads what it needs from it.
// The record handles change events itself, so the family lives beside it.
#pragma once

#include "appearance/record/AppearanceTypes.h"
#include "simulation/base/common/CommodityKind.h"
#include "simulation/town/traits/TraitManager.h"

#include <memory>

class MakTavDescription;
namespace Simulation
{
class WishesManager;
}

class MakEvent
{
public:
    enum eType : int
    {
        kInitCharacter = 0,
        kResetCharacter = 1,
        kChangeFocus = 2,
        kStoreCharacter = 3,
        kChangeCharacter = 4,
        kMorphCharacter = 5,
        kResetCharacterDraw = 6,
        kSetMorphRegion = 7,
        kSetTraits = 8,
        kSetWishes = 9,
        kPlayAnim = 10,
        kNumTypes = 11,
    };

    explicit MakEvent(int eventType) : type(eventType) {}
    virtual ~MakEvent() = default;
    // Run by the mediator before the listeners see the event; no event
    // type does anything in it.
    virtual void OnPost() const {}

    int type;
};

class MakEventInitCharacter : public MakEvent
{
public:
    // The event keeps its own copy of the record, so the sender's may
    // change or go while the listeners read it; null given, null kept.
    MakEventInitCharacter(const MakTavDescription* record, bool render, int slot, bool block);
    ~MakEventInitCharacter() override;
    MakEventInitCharacter(const MakEventInitCharacter&) = delete;
    MakEventInitCharacter& operator=(const MakEventInitCharacter&) = delete;

    bool GetRenderCharacter() const { return renderCharacter; }

    MakTavDescription* description = nullptr;
    bool renderCharacter = false;
    int index = 0;
    bool blockOnLoad = false;
};

class MakEventResetCharacter : public MakEvent
{
public:
    explicit MakEventResetCharacter(int s) : MakEvent(kResetCharacter), species(s) {}
    int species;
};

class MakEventChangeFocus : public MakEvent
{
public:
    enum FocusArea : int
    {
    };
    MakEventChangeFocus(int focusArea, int focus, int extraA = 0, int extraB = 0)
        : MakEvent(kChangeFocus), area(focusArea), uiFocus(focus), valueA(extraA), valueB(extraB)
    {
    }
    int area;
    int uiFocus;
    // Passed by the family screen; no listener reads them.
    int valueA;
    int valueB;
};

class MakEventStoreCharacter : public MakEvent
{
public:
    MakEventStoreCharacter() : MakEvent(kStoreCharacter) {}
};

class MakEventChangeCharacter : public MakEvent
{
public:
    // The choice a change acts on; see GetBodyPart for the body part.
    enum CharacterPart : int
    {
        kFirstClothingSet = 0,
        kLastClothingSet = 23,
        kFirstTexture = 24,
        kLastTexture = 46,
        kNoPart = 47,
        kTorsoWear = 48,
        kLowerBodyStyle = 49,
        kLowerBodyWear = 50,
        kShoesWear = 51,
        kHairModelCode = 52,
        kHairStyle = 53,
        kHairWear = 54,
        kFacialFeatureStyle = 55,
        kFacialFeatureWear = 56,
        kSkinColor = 60,
        kSkinTone = 61,
    };
    enum ChangeType : int
    {
        kNext = 0,
        kPrevious = 1,
        kSet = 2,
        kWearItem = 3,
    };

    MakEventChangeCharacter(int characterPart, int kind, unsigned int first = 0, unsigned int second = 0,
                            bool block = false)
        : MakEvent(kChangeCharacter), part(characterPart), changeType(kind), value1(first), value2(second),
          blockOnLoad(block)
    {
    }

    // The body part a choice changes; none (25) for the parts without one.
    static int GetBodyPart(int characterPart);

    int part;
    int changeType;
    unsigned int value1;
    unsigned int value2;
    bool blockOnLoad;
};

class MakEventMorphCharacter : public MakEvent
{
public:
    // The slider's region: 0 to 2 the body, 3 to 6 the face.
    enum eMorphRegion : int
    {
        kNumEventRegions = 7,
    };
    MakEventMorphCharacter(int morphRegion, float morphValue)
        : MakEvent(kMorphCharacter), region(morphRegion), value(morphValue)
    {
    }
    int region;
    float value;
};

class MakEventResetCharacterDraw : public MakEvent
{
public:
    MakEventResetCharacterDraw(bool changed, bool drawIt, int slot, bool block)
        : MakEvent(kResetCharacterDraw), speciesChanged(changed), draw(drawIt), blockOnLoad(block), index(slot)
    {
    }
    bool DidSpeciesChange() const { return speciesChanged; }
    bool GetBlockOnLoad() const { return blockOnLoad; }

    bool speciesChanged;
    bool draw;
    bool blockOnLoad;
    int index;
};

class MakEventSetMorphRegion : public MakEvent
{
public:
    explicit MakEventSetMorphRegion(int morphRegion) : MakEvent(kSetMorphRegion), region(morphRegion) {}
    int region;
};

class MakEventSetTraits : public MakEvent
{
public:
    explicit MakEventSetTraits(const Simulation::TraitManager& manager) : MakEvent(kSetTraits), traits(manager) {}
    Simulation::TraitManager traits;
};

class MakEventSetWishes : public MakEvent
{
public:
    explicit MakEventSetWishes(const Simulation::WishesManager& manager);
    ~MakEventSetWishes() override;
    MakEventSetWishes(const MakEventSetWishes&) = delete;
    MakEventSetWishes& operator=(const MakEventSetWishes&) = delete;

    // Unowned, with the sender's life state.
    std::unique_ptr<Simulation::WishesManager> wishes;
};

class MakEventPlayAnim : public MakEvent
{
public:
    explicit MakEventPlayAnim(Simulation::CommodityKind kind) : MakEvent(kPlayAnim), trait(kind) {}
    Simulation::CommodityKind trait;
};
