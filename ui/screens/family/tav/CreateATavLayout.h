// The create-a-Tav menu's tables for each layout kind and the level-2
// panels it owns: which sections a kind shows, the entries under each and
// which panel edits an entry.
#pragma once

#include "ui/core/menus/LevelMenus.h"

#include <memory>

namespace UI
{

class CSBodyMorphingTarget;
class CSClothTarget;
class CSFaceTarget;
class CSHairColorTarget;
class CSInfoTarget;
class CSRandomizeTarget;
class CSTraitTarget;
class CSValidateTarget;
class CSWishTarget;

class CreateATavLayout : public LevelLayoutBase
{
public:
    enum eLayoutKind : unsigned int
    {
        kLayoutAll = 0,
        kLayoutLooks = 1,
        kLayoutClothes = 2,
        kLayoutWish = 3,
        kLayoutTraits = 4,
        kLayoutKinds = 5,
    };
    enum eLevel2Kind : int
    {
        kPanelNone = 0,
        kPanelTraits = 1,
        kPanelBody = 2,
        kPanelGrid = 3,
        kPanelWish = 4,
        kPanelRandomize = 5,
        kPanelInfo = 6,
        kPanelValidate = 7,
    };

    // The "DEF_done" section's one entry: no name, no icon.
    static stLevelLayout kLayoutLevel1Done[1];

    CreateATavLayout();
    ~CreateATavLayout() override;

    // A kind above 4 is kind 0.
    void Init(unsigned int type) override;
    Level2Base* GetLevel2(stLevelLayout* row) override;

    CSTraitTarget& GetTraits() { return *mTraits; }
    CSInfoTarget& GetInfo() { return *mInfo; }
    CSRandomizeTarget& GetRandomize() { return *mRandomize; }
    CSWishTarget& GetWish() { return *mWish; }
    CSValidateTarget& GetValidate() { return *mValidate; }
    CSBodyMorphingTarget& GetBody() { return *mBody; }
    CSClothTarget& GetCloth() { return *mCloth; }
    CSHairColorTarget& GetHairColor() { return *mHairColor; }
    CSFaceTarget& GetFace() { return *mFace; }

    // The grid types of kind-3 entries.
    enum eGridType : int
    {
        kGridEar = 0,
        kGridMouth = 3,
        kGridMakeUp = 4,
        kGridTattoo = 5,
        kGridFirstDressSet = 6,
        kGridLastDressSet = 10,
        kGridHairStyle = 11,
        kGridEyebrows = 12,
        kGridBeard = 13,
        kGridHairColor = 14,
    };

private:
    // Members in the order they are made; they go in reverse.
    // The grid panel made ready for the grid type; null for a grid
    // without a panel.
    Level2Base* PrepareGrid(int gridType);

    std::unique_ptr<CSTraitTarget> mTraits;
    std::unique_ptr<CSBodyMorphingTarget> mBody;
    std::unique_ptr<CSClothTarget> mCloth;
    std::unique_ptr<CSHairColorTarget> mHairColor;
    std::unique_ptr<CSFaceTarget> mFace;
    std::unique_ptr<CSInfoTarget> mInfo;
    std::unique_ptr<CSRandomizeTarget> mRandomize;
    std::unique_ptr<CSWishTarget> mWish;
    std::unique_ptr<CSValidateTarget> mValidate;
};

} // namespace UI
