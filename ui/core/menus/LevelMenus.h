// The levelled menus most full screens are: a row of level-0 tabs, the
// level-1 list of the selected tab and a level-2 panel for the selected
// entry. The movie only reports button names ("lvl1_3", or "-1" to leave);
// these classes turn them into levels and indices, remember the level-1
// choice made under every tab, keep a menu's static row tables and swap the
// level-2 panel as the selection moves.
#pragma once

#include "ui/core/base/UIObjectBase.h"

#include <vector>

namespace UI
{

// The screens' flag words; in this namespace, since the appearance
// records have a BitFlags of their own.
template <class T>
class BitFlags
{
public:
    BitFlags() = default;
    explicit BitFlags(T bits) : mBits(bits) {}

    void Set(unsigned int bit) { mBits = static_cast<T>(mBits | Mask(bit)); }
    void Clear(unsigned int bit) { mBits = static_cast<T>(mBits & ~Mask(bit)); }
    void Set(unsigned int bit, bool on) { on ? Set(bit) : Clear(bit); }
    bool IsSet(unsigned int bit) const { return (mBits & Mask(bit)) != 0; }
    void ClearAll() { mBits = 0; }
    T Get() const { return mBits; }

private:
    static T Mask(unsigned int bit) { return static_cast<T>(T(1) << bit); }

    T mBits = 0;
};

class Level2Base;

// A screen that hears the movie's button names and the pointer.
class MouseEventBase : public UIObjectBase
{
public:
    // A remembered level-1 selection.
    struct stButtonData
    {
        unsigned int value = 0;
    };

    MouseEventBase() = default;

    virtual void UpdateFromFlash(const char* name) = 0;
    virtual void OnHighlight(const char* name) { UpdateFromFlash(name); }
    // With the pointer over a button the select highlights it first, so that
    // a pointer select moves the selection there.
    virtual void OnButtonSelect(const char* name)
    {
        if (IsMouseOver())
            OnHighlight(name);
        else
            UpdateFromFlash(name);
    }
    virtual void OnButtonBack(const char* name) { UpdateFromFlash(name); }
    virtual void OnMouseOver(const char* name)
    {
        mMouseOver = 1;
        UpdateFromFlash(name);
    }
    virtual void OnMouseOut() { mMouseOver = 0; }
    virtual bool IsMouseOver() const { return mMouseOver == 1; }

    int GetCurrentLevel() const { return mCurrentLevel; }
    int GetCurrentIndex() const { return mCurrentIndex; }

protected:
    int mCurrentLevel = 0;
    int mCurrentIndex = 0;
    unsigned int mMouseOver = 0;
    // The main menu keeps its pointed and highlighted entries here.
    unsigned int mSpare[2] = {};
};

// The row tables of one levelled menu and its current level-1 state. A
// derived layout points the row fields at its static tables in Init.
class LevelLayoutBase
{
public:
    // One static row; the title key is also the row's button name.
    struct stLevelLayout
    {
        unsigned int iconId;
        char titleKey[64];
        int menuType;
        int parameter;
    };
    struct stCurrentLayout
    {
        stLevelLayout* rows = nullptr;
        unsigned int index = 0;
        unsigned int count = 0;
        Level2Base* level2 = nullptr;
    };
    enum FlagBit : unsigned int
    {
        kChecked = 0,
        kValid = 1,
        kTypeSet = 2,
    };

    LevelLayoutBase() = default;
    virtual ~LevelLayoutBase() = default;
    LevelLayoutBase(const LevelLayoutBase&) = delete;
    LevelLayoutBase& operator=(const LevelLayoutBase&) = delete;

    virtual unsigned int GetLevel0ItemCount() const { return mLevel0Count; }
    virtual unsigned int GetMaxItemsLevel1() const { return mMaxLevel1Count; }
    virtual unsigned int GetCurLeve1ShaderIDAt(unsigned int index) const;
    virtual int GetCurLevel1MenuType() const;
    virtual unsigned int GetCurLevel1ItemCount() const;
    virtual Level2Base* GetCurLevel2() const { return mCurrent.level2; }
    virtual const char* GetLevel0UITitleString(unsigned int index) const;
    virtual const char* GetLevel1UITitleString(unsigned int index) const;
    virtual unsigned int GetLevel0ShaderIDAt(unsigned int index) const;
    // Localised; never null.
    virtual const unsigned short* GetLevel0TitleAt(unsigned int index) const;
    virtual const unsigned short* GetLevel1TitleAt(unsigned int level0, unsigned int level1) const;
    // The level is not used: the level-1 rows of the tab become current, and
    // when the current row's panel changes the old one exits before the new
    // one loads.
    virtual void SetCurrentTo(unsigned int level, unsigned int level0, unsigned int level1);
    virtual void SetLayoutType(unsigned int type);
    virtual unsigned int GetLayoutType() const { return mLayoutType; }
    virtual void Init(unsigned int type) { SetLayoutType(type); }
    virtual void CalcMaxItemsLevel1();
    virtual const stLevelLayout* GetLevel0Layouts() const { return mLevel0Rows; }
    virtual const stLevelLayout* GetLevel0LayoutAt(unsigned int index) const;
    virtual const stLevelLayout* GetCurLevel1Layout() const;
    virtual const stLevelLayout* GetCurLevel1LayoutAt(unsigned int index) const;
    virtual Level2Base* GetLevel2(stLevelLayout* row) = 0;

    bool IsValid() const { return mFlags.IsSet(kValid); }
    const stCurrentLayout& GetCurrent() const { return mCurrent; }

protected:
    // Runs once, on the first SetCurrentTo; an incomplete layout stays
    // invalid for good.
    void VerifyInit();
    static unsigned int EmptyIconId();

    unsigned int mLevel0Count = 0;
    unsigned int mMaxLevel1Count = 0;
    stLevelLayout* mLevel0Rows = nullptr;
    std::vector<stLevelLayout*> mLevel1Rows;
    std::vector<unsigned int> mLevel1Counts;
    stCurrentLayout mCurrent;
    BitFlags<unsigned int> mFlags;
    unsigned int mLayoutType = 0;
};

// A level-2 panel: it loads when its row becomes current, enters when the
// user selects the row or first selects inside it, and exits when another
// row becomes current.
class Level2Base : public UIObjectBase
{
public:
    virtual void OnHighlight(const char* name) = 0;
    virtual void OnButtonSelect(const char* name) = 0;
    virtual void OnButtonBack(const char* name) = 0;
    virtual void OnMouseOver(const char*) {}
    virtual void OnMouseOut() {}
    virtual void OnLoad() = 0;
    virtual void OnEnter() = 0;
    virtual void OnExit() = 0;
    virtual bool IsOnEnterExecuted() const { return mEntered; }
    virtual void SetOnEnterExecuted(bool entered) { mEntered = entered; }

private:
    bool mEntered = false;
};

class BBLevel2Base : public Level2Base
{
public:
    virtual bool IsCloseSubMenu() const { return mCloseSubMenu; }
    virtual void SetCloseSubMenu(bool close) { mCloseSubMenu = close; }
    virtual void GetCurrentPathName(unsigned short*, bool) {}
    virtual void RefreshDisplay(bool) {}
    virtual bool IsManipulatorDone() const { return false; }
    virtual void SetManipulatorClosed() {}
    virtual bool IsGridOn() const { return false; }
    // Every build/buy panel knows its own story.
    virtual int GetCurrentStory() const = 0;
    virtual bool IsCreateWall() const { return false; }
    virtual bool IsWall() const { return false; }
    virtual bool IsFloor() const { return false; }
    virtual bool IsCatalogOpened() const { return false; }
    virtual void HideCatalog(bool) {}
    virtual bool IsCatalogSuspended() const { return true; }

private:
    bool mCloseSubMenu = false;
};

// A levelled menu screen of up to three levels.
class LevelTargetBase : public MouseEventBase
{
public:
    static constexpr unsigned int kMaxLevels = 3;

    struct stLTBInputData
    {
        unsigned int level0Selected = 0;
        std::vector<stButtonData> level1Selected;
    };

    // The layout is not owned; derived screens embed theirs.
    LevelTargetBase(unsigned int levels, LevelLayoutBase* layout);

    // "-1" (any negative number) is level 0 with that index; "lvl<n>_<i>"
    // is level n, index i (0 when i is not below the level's maximum); a
    // name without a prefix is the last level.
    void UpdateFromFlash(const char* name) override;
    void OnHighlight(const char* name) override;
    void OnButtonSelect(const char* name) override;
    void OnButtonBack(const char* name) override;

    // Level 1 after level 0: each level-0 item gets a remembered level-1
    // selection.
    virtual void SetMaxLevelItems(unsigned int level, unsigned int count);
    virtual void Refresh(unsigned int index);
    virtual void RefreshLevel0();
    virtual void RefreshLevel1();
    virtual void OnHighlightLevel0(const char*) {}
    virtual void OnHighlightLevel1(const char*) {}
    virtual void OnHighlightLevel2(const char*) {}
    virtual void OnButtonSelectLevel0(const char*) {}
    virtual void OnButtonSelectLevel1(const char*) {}
    virtual void OnButtonSelectLevel2(const char*) {}
    virtual void OnButtonBackLevel0(const char*) {}
    virtual void OnButtonBackLevel1(const char*) {}
    virtual void OnButtonBackLevel2(const char*) {}
    virtual unsigned int GetLevel0Selected() const { return mInput.level0Selected; }
    virtual void SetLevel0Selected(unsigned int index);
    virtual bool IsLevel0SelectionValid(unsigned int index) const { return index < mInput.level1Selected.size(); }
    virtual unsigned int GetLevel1Selected(unsigned int level0) const;
    virtual unsigned int GetCurrentLevel1Selected() const { return GetLevel1Selected(GetLevel0Selected()); }
    virtual void SetLevel1Selected(unsigned int level0, unsigned int value);

    unsigned int GetLevelCount() const { return mLevelCount; }
    int GetMaxLevelItems(unsigned int level) const { return level < kMaxLevels ? mMaxItems[level] : 0; }
    LevelLayoutBase* GetLayout() const { return mpLayout; }

private:
    Level2Base* CurrentPanel() const { return mpLayout ? mpLayout->GetCurLevel2() : nullptr; }

    unsigned int mLevelCount;
    int mMaxItems[kMaxLevels] = {};
    stLTBInputData mInput;
    LevelLayoutBase* mpLayout;
};

} // namespace UI
