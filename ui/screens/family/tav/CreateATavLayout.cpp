/*
 * Picks the menu tables for a layout kind and hands out the level-2 panel that edits a chosen
 * entry. The constructor makes every panel once and Init only swaps the tables, so panels outlive
 * a change of kind. GetLevel2 goes from an entry's panel kind to a panel, and grid entries pass on
 * through PrepareGrid, which sets a shared panel up for the grid type before returning it.
 */
#include "ui/screens/family/tav/CreateATavLayout.h"

#include "ui/core/menus/UIStaticTables.h"
#include "ui/screens/family/tav/panels/CSBodyMorphingTarget.h"
#include "ui/screens/family/tav/panels/CSClothTarget.h"
#include "ui/screens/family/tav/panels/CSFaceTarget.h"
#include "ui/screens/family/tav/panels/CSInfoTarget.h"
#include "ui/screens/family/tav/panels/CSTraitTarget.h"
#include "ui/screens/family/tav/panels/CSWishTarget.h"

namespace UI
{

namespace Tables = UITables::CreateATavLayout;

LevelLayoutBase::stLevelLayout CreateATavLayout::kLayoutLevel1Done[1] = {{0, "", kPanelValidate, -1}};

namespace
{

struct Level1Table
{
    LevelLayoutBase::stLevelLayout* rows;
    unsigned int count;
};

// Takes the row count from the array's type, so a table that grows needs no change here.
template <std::size_t N>
Level1Table Of(std::array<LevelLayoutBase::stLevelLayout, N>& rows)
{
    return {rows.data(), static_cast<unsigned int>(N)};
}

} // namespace

CreateATavLayout::CreateATavLayout()
{
    UITables::Startup();
    mTraits = std::make_unique<CSTraitTarget>();
    mBody = std::make_unique<CSBodyMorphingTarget>();
    mCloth = std::make_unique<CSClothTarget>();
    mHairColor = std::make_unique<CSHairColorTarget>();
    mFace = std::make_unique<CSFaceTarget>();
    mInfo = std::make_unique<CSInfoTarget>();
    mRandomize = std::make_unique<CSRandomizeTarget>();
    mWish = std::make_unique<CSWishTarget>();
    mValidate = std::make_unique<CSValidateTarget>();
    Init(kLayoutAll);
}

CreateATavLayout::~CreateATavLayout()
{
    mValidate.reset();
    mWish.reset();
    mRandomize.reset();
    mInfo.reset();
    mFace.reset();
    mHairColor.reset();
    mCloth.reset();
    mBody.reset();
    mTraits.reset();
}

void CreateATavLayout::Init(unsigned int type)
{
    if (type >= kLayoutKinds)
        type = kLayoutAll;
    // This one-row list ends the lists of every kind.
    const Level1Table done{kLayoutLevel1Done, 1};
    std::vector<Level1Table> lists;
    switch (type)
    {
    case kLayoutLooks:
        lists = {Of(Tables::kLayoutLevel1Hair), Of(Tables::kLayoutLevel1Face), done};
        break;
    case kLayoutClothes:
        lists = {Of(Tables::kLayoutLevel1Clothes), done};
        break;
    case kLayoutWish:
        lists = {Of(Tables::kLayoutLevel1Basics_Wish), done};
        break;
    case kLayoutTraits:
        lists = {Of(Tables::kLayoutLevel1Basics_Traits), done};
        break;
    default:
        lists = {Of(Tables::kLayoutLevel1Basics), Of(Tables::kLayoutLevel1Hair), Of(Tables::kLayoutLevel1Face),
                 Of(Tables::kLayoutLevel1Clothes), done};
        break;
    }
    const UITables::Level0Choice level0 = Tables::Level0ForType(type);
    mLevel0Rows = level0.rows;
    mLevel0Count = level0.count;
    mLevel1Rows.clear();
    mLevel1Counts.clear();
    for (const Level1Table& list : lists)
    {
        mLevel1Rows.push_back(list.rows);
        mLevel1Counts.push_back(list.count);
    }
    // Measures the level-1 lists, so it has to follow the loop that fills them.
    CalcMaxItemsLevel1();
    LevelLayoutBase::Init(type);
}

// Choosing a grid has a side effect: make-up, tattoos, looks and dress sets all share mCloth, and
// the face grids share mFace. A pointer returned earlier may therefore be the same panel, now set
// up for another grid.
Level2Base* CreateATavLayout::PrepareGrid(int gridType)
{
    switch (gridType)
    {
    case kGridHairColor:
        return mHairColor.get();
    case kGridMakeUp:
        mCloth->SetMakeUpInfo();
        return mCloth.get();
    case kGridTattoo:
        mCloth->SetTattooInfo();
        return mCloth.get();
    case kGridHairStyle:
    case kGridEyebrows:
    case kGridBeard:
        // The look modes must follow kModeHair in the order of the grid types: eyebrows, 12, give
        // 12 - 11 = 1, so kModeHair + 1.
        mCloth->SetLookInfo(CSClothTarget::kModeHair + (gridType - kGridHairStyle));
        return mCloth.get();
    default:
        if (gridType >= kGridFirstDressSet && gridType <= kGridLastDressSet)
        {
            // Dress sets count from 0: grid types 6 to 10 become sets 0 to 4.
            mCloth->SetDressSetInfo(static_cast<unsigned int>(gridType - kGridFirstDressSet));
            return mCloth.get();
        }
        if (gridType >= kGridEar && gridType <= kGridMouth)
        {
            // Ear, eyes, nose, mouth.
            static constexpr int kRegions[] = {6, 3, 4, 5};
            // The regions are not in grid order, hence the table: the ear, grid 0, is region 6,
            // while the mouth, grid 3, is region 5.
            mFace->SetFaceRegion(kRegions[gridType - kGridEar]);
            return mFace.get();
        }
        return nullptr;
    }
}

Level2Base* CreateATavLayout::GetLevel2(stLevelLayout* row)
{
    if (!row)
        return nullptr;
    switch (row->menuType)
    {
    case kPanelTraits:
        return mTraits.get();
    case kPanelWish:
        return mWish.get();
    case kPanelRandomize:
        return mRandomize.get();
    case kPanelInfo:
        return mInfo.get();
    case kPanelValidate:
        return mValidate.get();
    case kPanelBody:
        return mBody.get();
    case kPanelGrid:
        return PrepareGrid(row->parameter);
    default:
        // Kind 5 and unknown kinds show no panel.
        return nullptr;
    }
}

} // namespace UI
