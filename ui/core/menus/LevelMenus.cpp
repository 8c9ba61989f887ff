/*
 * Turns button names sent by the movie into a level and an index, moves the menu's selection to
 * match and swaps the level-2 panel that goes with it. UpdateFromFlash stores the parsed level and
 * index, and the highlight, select and back handlers act on them. Refresh then makes the layout's
 * rows current, records the choice and calls the movie to redraw. A layout must have its tables
 * filled before its first SetCurrentTo, and until it has been checked its getters give fallbacks.
 */
#include "ui/core/menus/LevelMenus.h"

#include "engine/resource/EResourceManager.h"
#include "game/globals/EGlobal.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace UI
{

namespace
{

// An empty string with static storage, so title getters can return it in place of null.
const unsigned short kNoTitle[1] = {0};

const unsigned short* LocalisedTitle(const char* key)
{
    if (!key || key[0] == 0)
        return kNoTitle;
    return _globals.GetNewUIString(key, true, nullptr).c_str();
}

} // namespace

// ---------------------------------------------------------------- layout

unsigned int LevelLayoutBase::EmptyIconId()
{
    return EResourceManager::CalcId("EMPTY", true);
}

void LevelLayoutBase::VerifyInit()
{
    // Both vectors need exactly one entry per tab, and the level-1 maximum must already be set,
    // for instance by CalcMaxItemsLevel1 once the counts are filled.
    const bool valid = mLevel0Count != 0 && mLevel0Rows && mMaxLevel1Count != 0 && !mLevel1Rows.empty() &&
                       mLevel1Rows.size() == mLevel0Count && mLevel1Counts.size() == mLevel0Count;
    mFlags.Set(kValid, valid);
    mFlags.Set(kChecked);
}

void LevelLayoutBase::SetLayoutType(unsigned int type)
{
    mFlags.Set(kTypeSet);
    mLayoutType = type;
}

void LevelLayoutBase::CalcMaxItemsLevel1()
{
    // On an empty range max_element returns end(), which must not be dereferenced. Counts of 3, 5
    // and 2 give 5.
    mMaxLevel1Count = mLevel1Counts.empty() ? 0 : *std::max_element(mLevel1Counts.begin(), mLevel1Counts.end());
}

void LevelLayoutBase::SetCurrentTo(unsigned int, unsigned int level0, unsigned int level1)
{
    if (!mFlags.IsSet(kChecked))
        VerifyInit();
    if (!IsValid())
        return;
    // A valid layout has at least one tab, so falling back to tab 0 is always in range.
    if (level0 >= std::min(mLevel1Rows.size(), mLevel1Counts.size()))
        level0 = 0;
    if (level1 >= mLevel1Counts[level0])
        level1 = 0;
    mCurrent.rows = mLevel1Rows[level0];
    mCurrent.index = level1;
    mCurrent.count = mLevel1Counts[level0];
    const stLevelLayout* row = GetCurLevel1Layout();
    // A tab with a count of 0 ends here: its rows are current, but the panel is left as it was.
    if (!row)
        return;
    if (mCurrent.level2)
    {
        // Selecting the same row again also passes through here, so its panel exits and loads
        // afresh. Clearing the flag lets the next select inside the panel run OnEnter again.
        mCurrent.level2->OnExit();
        mCurrent.level2->SetOnEnterExecuted(false);
    }
    mCurrent.level2 = GetLevel2(const_cast<stLevelLayout*>(row));
    if (mCurrent.level2)
        mCurrent.level2->OnLoad();
}

const LevelLayoutBase::stLevelLayout* LevelLayoutBase::GetLevel0LayoutAt(unsigned int index) const
{
    return IsValid() && index < mLevel0Count ? &mLevel0Rows[index] : nullptr;
}

const LevelLayoutBase::stLevelLayout* LevelLayoutBase::GetCurLevel1LayoutAt(unsigned int index) const
{
    return IsValid() && mCurrent.rows && index < mCurrent.count ? &mCurrent.rows[index] : nullptr;
}

const LevelLayoutBase::stLevelLayout* LevelLayoutBase::GetCurLevel1Layout() const
{
    return GetCurLevel1LayoutAt(mCurrent.index);
}

unsigned int LevelLayoutBase::GetCurLeve1ShaderIDAt(unsigned int index) const
{
    const stLevelLayout* row = GetCurLevel1LayoutAt(index);
    // The "EMPTY" icon stands for a missing row only; a row whose iconId is 0 still returns 0.
    return row ? row->iconId : EmptyIconId();
}

unsigned int LevelLayoutBase::GetLevel0ShaderIDAt(unsigned int index) const
{
    const stLevelLayout* row = GetLevel0LayoutAt(index);
    return row ? row->iconId : EmptyIconId();
}

int LevelLayoutBase::GetCurLevel1MenuType() const
{
    const stLevelLayout* row = GetCurLevel1Layout();
    return row ? row->menuType : 0;
}

unsigned int LevelLayoutBase::GetCurLevel1ItemCount() const
{
    // A list of one row without an icon is a tab with nothing to list: the
    // movie shows its panel straight away.
    if (mCurrent.count == 1 && mCurrent.rows && mCurrent.rows[0].iconId == 0)
        return 0;
    // Only the reported number is changed above; mCurrent.count stays 1, so GetCurLevel1Layout
    // still finds the row and its panel.
    return mCurrent.count;
}

const char* LevelLayoutBase::GetLevel0UITitleString(unsigned int index) const
{
    const stLevelLayout* row = GetLevel0LayoutAt(index);
    return row ? row->titleKey : "";
}

const char* LevelLayoutBase::GetLevel1UITitleString(unsigned int index) const
{
    const stLevelLayout* row = GetCurLevel1LayoutAt(index);
    return row ? row->titleKey : "";
}

const unsigned short* LevelLayoutBase::GetLevel0TitleAt(unsigned int index) const
{
    const stLevelLayout* row = GetLevel0LayoutAt(index);
    return LocalisedTitle(row ? row->titleKey : nullptr);
}

const unsigned short* LevelLayoutBase::GetLevel1TitleAt(unsigned int level0, unsigned int level1) const
{
    // Any tab may be asked about, not just the current one, so the checks use the tables and leave
    // mCurrent alone.
    if (!IsValid() || level0 >= mLevel1Rows.size() || level0 >= mLevel1Counts.size() ||
        level1 >= mLevel1Counts[level0] || !mLevel1Rows[level0])
        return kNoTitle;
    return LocalisedTitle(mLevel1Rows[level0][level1].titleKey);
}

// ---------------------------------------------------------------- screen

LevelTargetBase::LevelTargetBase(unsigned int levels, LevelLayoutBase* layout)
    : mLevelCount(std::min(levels, kMaxLevels)), mpLayout(layout)
{
}

void LevelTargetBase::UpdateFromFlash(const char* name)
{
    if (!name)
        name = "";
    mCurrentLevel = 3;
    // atoi gives 0 for text that does not start with a number, so "lvl1_3" goes on to the prefix
    // tests while "-1" is caught here.
    const int number = std::atoi(name);
    if (number < 0)
    {
        mCurrentLevel = 0;
        mCurrentIndex = number;
        return;
    }
    int level = static_cast<int>(mLevelCount) - 1;
    if (std::strncmp(name, "lvl0_", 5) == 0)
        level = 0;
    else if (std::strncmp(name, "lvl1_", 5) == 0)
        level = 1;
    else if (std::strncmp(name, "lvl2_", 5) == 0)
        level = 2;
    // Reached, for example, by "lvl2_0" in a two-level menu; the index keeps its previous value.
    if (level < 0 || level >= static_cast<int>(mLevelCount))
    {
        mCurrentLevel = 0;
        return;
    }
    mCurrentLevel = level;
    // Skips the five-character prefix, so "lvl1_3" yields 3. The length test keeps the read inside
    // shorter names.
    mCurrentIndex = std::strlen(name) < 5 ? 0 : std::atoi(name + 5);
    // There is one limit per level, not per tab; SetCurrentTo checks again against the tab's own
    // count. While a maximum is still 0, no index above 0 gets through.
    if (mCurrentIndex >= mMaxItems[level])
        mCurrentIndex = 0;
}

void LevelTargetBase::OnHighlight(const char* name)
{
    UpdateFromFlash(name);
    switch (mCurrentLevel)
    {
    case 0:
    case 1:
        // A negative index means leaving and would become a huge unsigned number in the cast.
        if (mCurrentIndex >= 0)
            Refresh(static_cast<unsigned int>(mCurrentIndex));
        break;
    case 2:
        if (Level2Base* panel = CurrentPanel())
            panel->OnHighlight(name);
        break;
    default:
        break;
    }
}

void LevelTargetBase::OnButtonSelect(const char* name)
{
    MouseEventBase::OnButtonSelect(name);
    // Fetched after the base call, because a select under the pointer highlights first and may
    // have replaced the panel.
    Level2Base* panel = CurrentPanel();
    switch (mCurrentLevel)
    {
    case 0:
        if (mCurrentIndex < 0)
            RequestExit();
        break;
    case 1:
        if (panel)
        {
            panel->OnEnter();
            panel->SetOnEnterExecuted(true);
        }
        break;
    case 2:
        if (panel)
        {
            // A select inside the panel can come without a level-1 select before it, so the panel
            // is entered here first, once per load.
            if (!panel->IsOnEnterExecuted())
            {
                panel->OnEnter();
                panel->SetOnEnterExecuted(true);
            }
            panel->OnButtonSelect(name);
        }
        break;
    default:
        break;
    }
}

void LevelTargetBase::OnButtonBack(const char* name)
{
    UpdateFromFlash(name);
    // On level 0 a back only updates the level and index; RequestExit is reached through
    // OnButtonSelect.
    if (mCurrentLevel == 1 || mCurrentLevel == 2)
    {
        if (Level2Base* panel = CurrentPanel())
            panel->OnButtonBack(name);
    }
}

void LevelTargetBase::SetMaxLevelItems(unsigned int level, unsigned int count)
{
    if (level >= mLevelCount)
        return;
    mMaxItems[level] = static_cast<int>(count);
    // Adds one zeroed entry per tab, taken from the level-0 maximum. Were level 1 set first,
    // nothing would be added and Refresh would reject every tab.
    if (level == 1)
        mInput.level1Selected.insert(mInput.level1Selected.end(), static_cast<std::size_t>(std::max(mMaxItems[0], 0)),
                                     stButtonData{});
}

void LevelTargetBase::Refresh(unsigned int index)
{
    if (!mpLayout)
        return;
    if (mCurrentLevel == 0)
    {
        if (!IsLevel0SelectionValid(index))
            return;
        // Restores the tab's remembered level-1 choice: if tab 2 was left on entry 3, this passes
        // 2 and 3.
        mpLayout->SetCurrentTo(0, index, GetLevel1Selected(index));
        SetLevel0Selected(index);
        RefreshLevel0();
    }
    else if (mCurrentLevel == 1)
    {
        // The button name carries only the level-1 index, so the tab comes from the stored level-0
        // selection.
        mpLayout->SetCurrentTo(1, GetLevel0Selected(), index);
        SetLevel1Selected(GetLevel0Selected(), index);
        RefreshLevel1();
    }
}

void LevelTargetBase::RefreshLevel0()
{
    VurViewer_CallFunction("Engine_updateMenuLvl1_Flash", nullptr, GetName(), 0, nullptr);
}

void LevelTargetBase::RefreshLevel1()
{
    VurViewer_CallFunction("Engine_updateMenuType_Flash", nullptr, GetName(), 0, nullptr);
}

void LevelTargetBase::SetLevel0Selected(unsigned int index)
{
    // An index out of range is ignored and the earlier tab stays selected.
    if (index < static_cast<unsigned int>(mMaxItems[0]))
        mInput.level0Selected = index;
}

unsigned int LevelTargetBase::GetLevel1Selected(unsigned int level0) const
{
    // A tab without a remembered entry answers 0, its first row.
    return IsLevel0SelectionValid(level0) ? mInput.level1Selected[level0].value : 0;
}

void LevelTargetBase::SetLevel1Selected(unsigned int level0, unsigned int value)
{
    if (IsLevel0SelectionValid(level0))
        mInput.level1Selected[level0].value = value;
}

} // namespace UI
