// The base of the Tav menu's grid panels: five items a page, each with an
// icon, a name, a description and an enabled state, paged through a buffer
// of ten slots so that the movie can slide from one page to the next. The
// derived panel builds its item list and answers for each item; the base
// answers the movie's grid names and draws the page's icons, and draws
// nothing until the movie says the grid is ready.
#pragma once

#include "ui/core/menus/LevelMenus.h"
#include "ui/core/menus/MultiPageTargetBase.h"
#include "ui/screens/system/support/UIStringGenerator.h"

#include <string>

namespace UI
{

class SMGrid1Base : public Level2Base, public MultiPageTargetBase
{
public:
    static constexpr unsigned int kItemsPerPage = 5;
    static constexpr unsigned int kSlots = 2 * kItemsPerPage;
    static constexpr const char* kPath = "_root.SM1";

    SMGrid1Base();
    ~SMGrid1Base() override;

    char* GetVariable(const char* name) override;
    void SetVariable(const char* name, const char* value) override;
    unsigned short* GetLocalizable(const char* name) override;
    void OnHighlight(const char* name) override { UpdateCurrentStatus(name); }
    void OnButtonSelect(const char* name) override { UpdateCurrentStatus(name); }
    void OnButtonBack(const char*) override {}
    void OnLoad() override;
    void OnEnter() override {}
    void OnExit() override;

    virtual void SetSubMenuType(unsigned int type) { mSubMenuType = type; }
    virtual void InstallCommands();
    virtual void UnInstallCommands();
    virtual void FirstUpdate();
    virtual void InitGridData() = 0;
    virtual void OnGetGridName(unsigned int index, std::u16string& out) = 0;
    virtual void OnGetGridDesc(unsigned int index, std::u16string& out) = 0;
    virtual void OnGetGridNoItemDesc(std::u16string&) {}
    virtual bool HasGridInstructions() const { return false; }
    virtual void OnGetGridInstructions(std::u16string&) {}
    virtual void RefreshGridIcon(unsigned int index, unsigned int pageSlot) = 0;
    void RefreshPage() override;
    virtual bool IsGridItemEnable(unsigned int) const { return true; }

    unsigned int GetSubMenuType() const { return mSubMenuType; }
    int GetCurrentSlot() const { return mCurrentSlot; }

protected:
    // The grid's answer to a localised name, before it is copied out.
    std::u16string GetGridText(const char* name);
    // "grid1_<slot>": the slot becomes current and the page's focus.
    void UpdateCurrentStatus(const char* name);
    // The picture name of a page slot's icon.
    const char* IconName(unsigned int pageSlot) const
    {
        return mIconNames[static_cast<int>(GetPageBufferId(pageSlot))];
    }
    void CallGridMovie(const char* function);

    UIStringGenerator mIconNames;
    UIStringGenerator mRightIconNames;
    UIStringGenerator mNameNames;
    UIStringGenerator mDescriptionNames;
    UIStringGenerator mEnableNames;
    unsigned int mSubMenuType = 0;
    int mCurrentSlot = 0;

private:
    void InstallNames(bool on);
};

} // namespace UI
