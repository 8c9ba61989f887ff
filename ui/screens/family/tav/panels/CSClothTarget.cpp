/*
 * Lists clothing sets by category and turns the player's pick into a set or texture change on the
 * view. One of the Set...Info calls chooses the mode before OnLoad, which loads that mode's
 * category table and lets the base class call GetGridData to fill mItems. Each item pairs a set
 * with the action that produced it, so the wearing test, the colour list and the selection all
 * know which body part is concerned. Item lookups go through the current category in mStatus, and
 * OnExit undoes the tattoo costume and the camera zoom.
 */
#include "ui/screens/family/tav/panels/CSClothTarget.h"

#include "appearance/record/MakTavDescription.h"
#include "ui/core/menus/UIStaticTables.h"
#include "ui/screens/family/tav/CSView.h"

namespace UI
{

namespace
{

// Tested against the clothing flags of the torso part.
constexpr unsigned int kBodySuitFlag = 0x40;
// Position of the outfits among the categories of the clothes mode; the same number means
// something else in the other modes.
constexpr unsigned int kOutfitsCategory = 2;

} // namespace

// An unknown mode gives an empty table, from which InitCat makes a panel without categories.
std::vector<stCSGrid1CatRes> CSClothTarget::GetCatTable(int mode)
{
    namespace Tables = UITables::CSClothTarget;
    std::vector<stCSGrid1CatRes> table;
    const auto take = [&table](const auto& rows) {
        AppendCatRows(table, rows.data(), static_cast<unsigned int>(rows.size()));
    };
    switch (mode)
    {
    case kModeClothes:
        take(Tables::kClothCat);
        break;
    case kModeMakeUp:
        take(Tables::kMakeUpCat);
        break;
    case kModeTattoo:
        take(Tables::kTattooCat);
        break;
    case kModeHair:
        take(Tables::kHairCat);
        break;
    case kModeEyebrows:
        take(Tables::kEyebrowsCat);
        break;
    case kModeBeard:
        take(Tables::kBeardCat);
        break;
    default:
        break;
    }
    return table;
}

CSClothTarget::CSClothTarget() = default;

CSClothTarget::~CSClothTarget()
{
    UIObjectBaseClean();
}

void CSClothTarget::UseCurrentDressSet()
{
    // Without a description the earlier dress set stays in place.
    if (const MakTavDescription* description = GetTavDesc())
        mDressSet = description->GetCurrentDressSet();
}

// Here the caller names the dress set; the other modes take the one the tav currently has on.
void CSClothTarget::SetDressSetInfo(unsigned int dressSet)
{
    mMode = kModeClothes;
    mDressSet = dressSet;
}

void CSClothTarget::SetMakeUpInfo()
{
    mMode = kModeMakeUp;
    // The mode is set even without a view, but the camera and the dress set are then left as they
    // were.
    if (CSView* view = GetView())
    {
        view->ZoomCamera(kFocusFace, 0);
        UseCurrentDressSet();
    }
}

void CSClothTarget::SetTattooInfo()
{
    mMode = kModeTattoo;
    CSView* view = GetView();
    if (!view)
        return;
    view->ZoomCamera(kFocusTops, kFocusAreaBack);
    UseCurrentDressSet();
    if (MakTavDescription* description = GetTavDesc())
    {
        // The tattoo costume stays on while the panel is open; OnExit loads the current dress set
        // again.
        description->ChangeToCostume("tattooSelection");
        view->UpdateCurrentClothing();
    }
}

// Serves the modes that need only a face view, such as hair, eyebrows and beard. The mode is
// stored without a check, and GetCatTable answers an unknown one with an empty table.
void CSClothTarget::SetLookInfo(int mode)
{
    mMode = mode;
    if (CSView* view = GetView())
    {
        view->ZoomCamera(kFocusFace, 0);
        UseCurrentDressSet();
    }
}

void CSClothTarget::OnLoad()
{
    const std::vector<stCSGrid1CatRes> table = GetCatTable(mMode);
    // The categories must be in place before the base OnLoad, because its call to GetGridData
    // walks them and its choice of a default category depends on the items found.
    InitCat(table.data(), static_cast<unsigned int>(table.size()));
    CSGrid1Base::OnLoad();
}

void CSClothTarget::OnEnter()
{
    // Only the clothes mode can be opened for a dress set other than the current one, so only it
    // has to dress the tav in mDressSet.
    if (mMode != kModeClothes)
        return;
    if (CSView* view = GetView())
        view->UpdateClothing(mDressSet);
}

void CSClothTarget::OnExit()
{
    CSGrid1Base::OnExit();
    CSView* view = GetView();
    if (!view)
        return;
    // Puts back the clothes that SetTattooInfo replaced with the tattoo costume.
    if (mMode == kModeTattoo)
        if (MakTavDescription* description = GetTavDesc())
        {
            description->LoadCurrentDressSet();
            view->UpdateCurrentClothing();
        }
    view->ZoomCamera(kFocusDefault, 0);
}

// A category's list joins the results of all its actions in order: if the first finds 3 sets and
// the second 2, the category has 5 items and item 3 carries the second action.
void CSClothTarget::GetGridData()
{
    const CSView* view = GetView();
    for (unsigned int n = 0; n < mCatInfo.count && n < kCategories; ++n)
    {
        // Cleared before the view is checked, so that without a view the lists are empty and not
        // left over from an earlier load.
        mItems[n].clear();
        if (!view)
            continue;
        // Only the outfits ask for the torso's sets that make a whole outfit.
        const int flag = mMode == kModeClothes && n == kOutfitsCategory ? 1 : 0;
        for (const stCSGrid1Action& action : mCatInfo.categories[n].actions)
        {
            // A fresh list for each action, so sets found for one body part are never paired with
            // the action of another.
            std::vector<Tav::ClothingSetIndexInfo> sets;
            // An action the view gives no sets for is passed over, and the rest of the category is
            // still listed.
            if (!view->GetClothSet(action.bodyPart, sets, static_cast<int>(mDressSet), flag))
                continue;
            for (const Tav::ClothingSetIndexInfo& set : sets)
                mItems[n].emplace_back(set, action);
        }
    }
}

// A category out of range counts as 0 items. That makes every item index invalid too, so the two
// lookups below return null instead of reading past mItems.
unsigned int CSClothTarget::GetNumOfClothSet() const
{
    return mStatus.category < kCategories ? static_cast<unsigned int>(mItems[mStatus.category].size()) : 0;
}

bool CSClothTarget::IsClothIndexValid(unsigned int item) const
{
    return item < GetNumOfClothSet();
}

// The pointer leads into mItems and is good only until GetGridData next rebuilds the lists.
const Tav::ClothingSetIndexInfo* CSClothTarget::GetClothSetInfo(unsigned int item) const
{
    return IsClothIndexValid(item) ? &mItems[mStatus.category][item].first : nullptr;
}

const stCSGrid1Action* CSClothTarget::GetClothSetAction(unsigned int item) const
{
    return IsClothIndexValid(item) ? &mItems[mStatus.category][item].second : nullptr;
}

bool CSClothTarget::IsCatIndexEnabled(unsigned int category) const
{
    // Besides having actions, the category must have found at least one set. The base class's
    // choice of a default category therefore skips the empty ones.
    return IsCatIndexValid(category) && !mItems[category].empty();
}

unsigned int CSClothTarget::GetTotalInPages() const
{
    return IsCurrentCatIndexValid() ? GetNumOfClothSet() : 0;
}

// The set number is compared for the item's own body part, because one category can mix items of
// several parts. False when the item or the description is missing.
bool CSClothTarget::IsCurrentlyWearing(unsigned int item) const
{
    const Tav::ClothingSetIndexInfo* info = GetClothSetInfo(item);
    const stCSGrid1Action* action = GetClothSetAction(item);
    const MakTavDescription* description = GetTavDesc();
    return info && action && description &&
           description->GetClothingSetIndex(action->bodyPart) == info->clothingSetIndex;
}

// True only for a lower-body item while the torso piece carries the body suit flag. In that state
// the recorded lower-body set does not count as worn, even if its number equals the item's.
bool CSClothTarget::IsChangingFromBodySuitTo(int bodyPart) const
{
    if (bodyPart != Character::kLowerBody)
        return false;
    const MakTavDescription* description = GetTavDesc();
    const TavBodyPart* torso = description ? description->GetBodyPart(Character::kTorso) : nullptr;
    return torso && (torso->GetClothingFlags() & kBodySuitFlag) != 0;
}

void CSClothTarget::OnButtonSelectGrid()
{
    CSGrid1Base::OnButtonSelectGrid();
    const unsigned int item = FocusedItem();
    const Tav::ClothingSetIndexInfo* info = GetClothSetInfo(item);
    const stCSGrid1Action* action = GetClothSetAction(item);
    const MakTavDescription* description = GetTavDesc();
    CSView* view = GetView();
    if (view && info && action && description)
    {
        // Picking the set already recorded sends nothing, except under a body suit: if lower-body
        // set 4 is recorded and item 4 is picked, the change is still sent.
        if (description->GetClothingSetIndex(action->bodyPart) != info->clothingSetIndex ||
            IsChangingFromBodySuitTo(action->bodyPart))
            view->ChangeClothSet(action->modelChangePart, info->clothingSetIndex);
    }
    CallMovie("Engine_updateGrid1ListProperties_Flash");
}

void CSClothTarget::GetColorData()
{
    // Reset before the checks, so that an early return leaves an empty colour row and not the
    // colours of the previous item.
    mColorCount = 0;
    mStatus.color = 0;
    mColors.clear();
    const unsigned int item = FocusedItem();
    const Tav::ClothingSetIndexInfo* info = GetClothSetInfo(item);
    const stCSGrid1Action* action = GetClothSetAction(item);
    MakTavDescription* description = GetTavDesc();
    if (IsHairGrid() || !info || !action || !description)
        return;
    description->GetTextureVariationsIconID(action->bodyPart, info->clothingSetIndex, mColors);
    // The row has 8 pictures: a set with more variations offers its first 8.
    mColorCount = mColors.size() < kColorPictures ? static_cast<unsigned int>(mColors.size()) : kColorPictures;
    // The worn texture is marked only when the focused set is the one worn; for any other set the
    // mark stays on colour 0.
    if (IsCurrentlyWearing(item) && !IsChangingFromBodySuitTo(action->bodyPart))
        mStatus.color = description->GetTextureIndex(action->bodyPart);
}

void CSClothTarget::OnButtonSelectColor()
{
    const stCSGrid1Action* action = GetClothSetAction(FocusedItem());
    CSView* view = GetView();
    // With no colours the count is 0, so even colour 0 is turned down. The action's texture part
    // is used here, where a grid pick uses its model part.
    if (mStatus.color < mColorCount && view && action)
        view->ChangeClothSet(action->textureChangePart, mStatus.color);
}

// The item counts through the whole list, while the position is the place on the page and picks
// the name. A missing item or an icon id of 0 shows the blank picture.
void CSClothTarget::RefreshGridIcon(unsigned int item, unsigned int position)
{
    const Tav::ClothingSetIndexInfo* info = GetClothSetInfo(item);
    const char* name = mGridIconNames[static_cast<int>(position)];
    if (info && info->iconTextureId != 0)
        Install2DObject(name, info->iconTextureId, 0);
    else
        Install2DObject(name, get_blank_shader_id(), 0);
}

void CSClothTarget::RefreshColorIcon()
{
    // Only names below mColorCount are touched; the movie learns the number of colours from
    // "CS1_grid1_color_maxItems".
    for (unsigned int i = 0; i < mColorCount && i < kColorPictures; ++i)
    {
        const unsigned int id = mColors[i];
        Install2DObject(mColorIconNames[static_cast<int>(i)], id != 0 ? id : get_blank_shader_id(), 0);
    }
}

void CSClothTarget::UpdateCurrentStatus(const char* name)
{
    // The base class must parse the name first, since the area and category tested below are its
    // results.
    CSGrid1Base::UpdateCurrentStatus(name);
    CSView* view = GetView();
    // The camera moves only for the category row; moving over items or colours leaves it where it
    // is.
    if (mStatus.area != kAreaCategory || !view)
        return;
    const unsigned int category = mStatus.category;
    switch (mMode)
    {
    // Category 2, the outfits, takes the last branch and gets the default view.
    case kModeClothes:
        if (category == 0)
            view->ZoomCamera(kFocusTops, 0);
        else if (category == 1)
            view->ZoomCamera(kFocusBottoms, 0);
        else if (category == 3)
            view->ZoomCamera(kFocusShoes, 0);
        else
            view->ZoomCamera(kFocusDefault, 0);
        break;
    case kModeMakeUp:
        view->ZoomCamera(kFocusFace, 0);
        break;
    case kModeTattoo:
        if (category == 0)
            view->ZoomCamera(kFocusTops, kFocusAreaBack);
        else if (category == 1)
            view->ZoomCamera(kFocusTops, kFocusAreaTorso);
        else if (category == 2)
            view->ZoomCamera(kFocusArms, 0);
        else if (category == 3)
            view->ZoomCamera(kFocusLegs, 0);
        else
            view->ZoomCamera(kFocusDefault, 0);
        break;
    // The remaining modes keep the face view that SetLookInfo chose.
    default:
        break;
    }
}

} // namespace UI
