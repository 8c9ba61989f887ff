/*
 * Fills the shared grid with hair colours or with face presets and eye colours, and sends each
 * pick to the view. The hair panel works from a fixed table of pictures and needs no loaded list.
 * The face panel needs SetFaceRegion before OnLoad, which passes the region to the view and has
 * the base class call GetGridData for the number of presets and their pictures. Whether a grid
 * item means a preset or an eye colour depends on the mode and, for the eyes, on the current
 * category.
 */
#include "ui/screens/family/tav/panels/CSFaceTarget.h"

#include "appearance/record/MakTavDescription.h"
#include "ui/core/menus/UIStaticTables.h"
#include "ui/screens/family/tav/CSView.h"

namespace UI
{

namespace
{

// The texture index of these two body parts tells which colour the tav has now.
constexpr int kEyesBodyPart = 11;
constexpr int kHairBodyPart = 3;

} // namespace

CSHairColorTarget::~CSHairColorTarget()
{
    UIObjectBaseClean();
}

void CSHairColorTarget::OnLoad()
{
    CSGrid1Base::OnLoad();
    if (CSView* view = GetView())
        view->ZoomCamera(kFocusFace, 0);
}

void CSHairColorTarget::OnExit()
{
    CSGrid1Base::OnExit();
    if (CSView* view = GetView())
        view->ZoomCamera(kFocusDefault, 0);
}

void CSHairColorTarget::RefreshGridIcon(unsigned int item, unsigned int position)
{
    const char* name = mGridIconNames[static_cast<int>(position)];
    // The picture follows the colour's own number: a buffer position of the
    // second page would be past the eight pictures.
    if (item < kColors)
        Install2DObject(name, UITables::CSHairColorTarget::s_colorShaderIds[item], 0);
    else
        Install2DObject(name, get_blank_shader_id(), 0);
}

// The hair's texture index and the colour's number are the same thing, so they compare directly.
// Without a description no colour counts as worn.
bool CSHairColorTarget::IsCurrentlyWearing(unsigned int item) const
{
    const MakTavDescription* description = GetTavDesc();
    return description && description->GetTextureIndex(kHairBodyPart) == item;
}

void CSHairColorTarget::OnButtonSelectGrid()
{
    // This panel's colour-row methods are empty, so the base call only tells the movie to update
    // its colour choice.
    CSGrid1Base::OnButtonSelectGrid();
    if (CSView* view = GetView())
        view->ChangeClothSet(kHairColorPart, mStatus.lastIndex);
    CallMovie("Engine_updateGrid1ListProperties_Flash");
}

CSFaceTarget::~CSFaceTarget()
{
    UIObjectBaseClean();
}

// A region outside 3 to 6 gives kModeNone, which IsRegionValid treats as no region at all.
int CSFaceTarget::GetFaceModeFromRegion(int region)
{
    switch (region)
    {
    case 6:
        return kModeEar;
    case 3:
        return kModeEyes;
    case 4:
        return kModeNose;
    case 5:
        return kModeMouth;
    default:
        return kModeNone;
    }
}

// The region and the mode are set together; SetMode and ResetFaceRegion each change only one of
// them.
void CSFaceTarget::SetFaceRegion(int region)
{
    mRegion = region;
    mMode = GetFaceModeFromRegion(region);
    if (CSView* view = GetView())
        view->ZoomCamera(kFocusFace, 0);
}

// Category 0 of the eyes holds presets and its other categories hold colours. The answer is also
// true for kModeNone, so callers test IsRegionValid as well.
bool CSFaceTarget::IsFaceMorphRegion() const
{
    return mMode != kModeEyes || mStatus.category == 0;
}

void CSFaceTarget::OnLoad()
{
    std::vector<stCSGrid1CatRes> table;
    if (IsRegionValid())
    {
        // Only the eyes have category rows. For the other regions the table stays empty and
        // InitCat leaves the category at 0.
        if (mMode == kModeEyes)
            AppendCatRows(table, UITables::CSFaceTarget::kEyesCat.data(),
                          static_cast<unsigned int>(UITables::CSFaceTarget::kEyesCat.size()));
        // The view has to know the region by now, because SetMorphingValue in OnButtonSelectGrid
        // passes only a value.
        if (CSView* view = GetView())
            view->SetMorphingRegion(static_cast<unsigned int>(mRegion));
    }
    InitCat(table.data(), static_cast<unsigned int>(table.size()));
    CSGrid1Base::OnLoad();
}

void CSFaceTarget::OnExit()
{
    CSGrid1Base::OnExit();
    // The region becomes -1, so the panel lists nothing until SetFaceRegion is called again. The
    // mode keeps its value.
    ResetFaceRegion();
    if (CSView* view = GetView())
        view->ZoomCamera(kFocusDefault, 0);
}

void CSFaceTarget::GetGridData()
{
    mPresetCount = 0;
    mPresetIds.clear();
    const CSView* view = GetView();
    if (view && IsRegionValid())
    {
        const int count = view->GetMorphingCount(static_cast<unsigned int>(mRegion));
        // A negative count is taken as 0 before the conversion, which would otherwise turn it into
        // a huge number.
        mPresetCount = count > 0 ? static_cast<unsigned int>(count) : 0;
        if (MakTavDescription* description = GetTavDesc())
            description->GetFacePresetShaderIds(mRegion, mPresetIds);
    }
    // Keeps the first action of each category, from which an eye colour pick takes its texture
    // part. An empty category gets a default action.
    for (unsigned int n = 0; n < kCategories; ++n)
        mFirstActions[n] =
            mCatInfo.categories[n].actions.empty() ? stCSGrid1Action{} : mCatInfo.categories[n].actions[0];
}

// With 5 presets there are 6 items, 0 to 5, and with none there is still item 0. Eye colours are a
// fixed number and ignore the preset count.
unsigned int CSFaceTarget::GetTotalInPages() const
{
    if (!IsRegionValid())
        return 0;
    if (IsEyeColors())
        return kEyeColors;
    // Presets are numbered 0 to the count.
    return mPresetCount + 1;
}

void CSFaceTarget::RefreshGridIcon(unsigned int item, unsigned int position)
{
    const char* name = mGridIconNames[static_cast<int>(position)];
    unsigned int id = 0;
    // An item past the end of the picture list keeps id 0 and so shows the blank picture.
    if (IsRegionValid() && IsFaceMorphRegion() && item < mPresetIds.size())
        id = mPresetIds[item];
    else if (IsRegionValid() && IsEyeColors() && item < kEyeColors)
        id = UITables::CSFaceTarget::s_colorShaderIds[item];
    Install2DObject(name, id != 0 ? id : get_blank_shader_id(), 0);
}

bool CSFaceTarget::IsCurrentlyWearing(unsigned int item) const
{
    if (!IsRegionValid())
        return false;
    if (IsFaceMorphRegion())
    {
        const CSView* view = GetView();
        // For a face region the view's value is the preset's number held as a float: 3.0 means
        // that item 3 is worn.
        return view && static_cast<unsigned int>(view->GetMorphingValue(static_cast<unsigned int>(mRegion))) == item;
    }
    const MakTavDescription* description = GetTavDesc();
    return description && description->GetTextureIndex(kEyesBodyPart) == item;
}

void CSFaceTarget::OnButtonSelectGrid()
{
    CSGrid1Base::OnButtonSelectGrid();
    CSView* view = GetView();
    if (view && IsRegionValid())
    {
        const unsigned int item = GetCurrentIndexInPages();
        // A preset goes out as its plain item number, unlike the body sliders, which send a
        // fraction of 1. An eye colour goes out as a texture change.
        if (IsFaceMorphRegion())
            view->SetMorphingValue(static_cast<float>(item));
        else if (mStatus.category < kCategories)
            view->ChangeClothSet(mFirstActions[mStatus.category].textureChangePart, item);
    }
    CallMovie("Engine_updateGrid1ListProperties_Flash");
}

} // namespace UI
