// The two small screens that let the player pick a person: the phone
// picker ("PHO"), which lists the town's neighbours that pass a person
// filter, five a page, and hands the chosen one's id back to the behaviour
// tree that opened it; and the household switcher ("SSW"), which shows up
// to six members of the selected household and hands control to the one
// chosen.
#pragma once

#include "ui/core/menus/LevelMenus.h"
#include "ui/core/menus/MultiPageTargetBase.h"
#include "ui/screens/live/ingame/RelationshipUtil.h"
#include "ui/screens/system/support/UIStringGenerator.h"

#include <string>
#include <vector>

class Neighbor;
class cXObject;

namespace UI
{

// What the pickers read of the game and ask of it; tests put their own in.
class TavPickerServices
{
public:
    virtual ~TavPickerServices();
    virtual Neighbor* GetSelectedRecord();
    // The town's neighbours in its own order; false without a town.
    virtual bool GetNeighbors(std::vector<Neighbor*>& out);
    // The records of the selected household's members in household order;
    // false without a town or household.
    virtual bool GetSelectedHousehold(std::vector<Neighbor*>& out);
    virtual std::u16string GetFullName(const Neighbor* record);
    virtual std::u16string GetUIString(const char* key);
    virtual float GetMoodFlashValue(const Neighbor* record);
    // The picture of the member's running interaction: false without a live
    // person; 0 in `icon` when the interaction has none.
    virtual bool GetActionIcon(const Neighbor* record, unsigned int& icon);
    // The picture of the lot the member is on; 0 for none.
    virtual unsigned int GetPlaceIcon(const Neighbor* record);
    // The waiting tree's answer and the arbiter's result record.
    virtual void SetReturnCode(int code);
    virtual void SetPickedId(short id);
    virtual void SwitchPerson(Neighbor* record);
    virtual void SetTutorialPlayed(int tutorial);
    // Slides the live-mode HUD in or out when there is one.
    virtual void MoveHud(bool in);
};
void SetTavPickerServices(TavPickerServices* services);
TavPickerServices& GetTavPickerServices();

class BaseTavPicker : public MouseEventBase, public MultiPageTargetBase
{
public:
    static constexpr int kFilterCount = 16;
    static constexpr int kNoSkill = 100;

    BaseTavPicker(eTavFilter filter, int value, int skill, bool includeSelf);

    unsigned int GetTotalInPages() const override { return static_cast<unsigned int>(mContacts.size()); }
    // The contact whose index buffer slot `slot` holds; null for an empty
    // slot or an index past the list.
    Neighbor* GetContactInList(unsigned int slot) const;

    eTavFilter GetFilter() const { return mFilter; }
    int GetSkill() const { return mSkill; }
    const std::vector<Neighbor*>& GetContacts() const { return mContacts; }
    // The parsed movie value: kind 0 nothing, 1 a list slot, 2 a code.
    int GetSelectionKind() const { return mCurrentLevel; }
    int GetSelectionValue() const { return mCurrentIndex; }

protected:
    void InitContactList();

    eTavFilter mFilter;
    int mValue;
    int mSkill;
    bool mIncludeSelf;
    std::vector<Neighbor*> mContacts;
};

class PhoneTarget : public BaseTavPicker
{
public:
    static constexpr int kScreen = 16;
    static constexpr const char* kMoviePath = "_root.PHO";
    static constexpr unsigned int kItemsPerPage = 5;
    static constexpr int kControlType = 1;

    PhoneTarget(eTavFilter filter, int value, int skill, bool includeSelf);
    ~PhoneTarget() override;

    void SetVariable(const char* name, const char* value) override;
    char* GetVariable(const char* name) override;
    unsigned short* GetLocalizable(const char* name) override;
    void UpdateFromFlash(const char* value) override;
    void OnHighlight(const char* value) override;
    void OnButtonSelect(const char* value) override;
    void RefreshPage() override;

    void ExitPhoneTarget(bool picked);
    void FirstUpdate();

private:
    void OnButtonSelectTav(unsigned int slot);
    void RefreshIcons();
    void Call(const char* function);

    UIStringGenerator mLeftIcons{"leftIcon_%s", 10, 1};
    UIStringGenerator mRightIcons{"rightIcon_%s", 10, 1};
    UIStringGenerator mNames{"PHO_itemName_%s", 10, 1};
    UIStringGenerator mBars{"PHO_progressBar_%s", 10, 1};
};

class TavSwitcherTarget : public MouseEventBase
{
public:
    static constexpr int kScreen = 17;
    static constexpr const char* kMoviePath = "_root.SSW";
    static constexpr int kMaxMembers = 6;
    static constexpr int kControlType = 1;
    static constexpr int kSwitcherTutorial = 3;

    TavSwitcherTarget();
    ~TavSwitcherTarget() override;

    // The HUD has slid out: the switcher's own movie loads.
    void LoadScreen();

    void SetVariable(const char* name, const char* value) override;
    char* GetVariable(const char* name) override;
    unsigned short* GetLocalizable(const char* name) override;
    void UpdateFromFlash(const char* value) override;
    void OnHighlight(const char* value) override;
    void OnButtonSelect(const char* value) override;
    void OnMouseOver(const char* value) override;
    void OnMouseOut() override;

    Neighbor* GetNeighborInFamilyList(unsigned int index) const;
    cXObject* GetPersonInFamilyList(unsigned int index) const;
    unsigned int GetSelected() const { return mSelected; }
    const std::vector<Neighbor*>& GetMembers() const { return mMembers; }

private:
    void InitFamilyVector();
    void FirstUpdate();
    void RefreshCurrentActionIcon(unsigned int index);
    void RefreshCurrentLocationIcon(unsigned int index);
    void RefreshTaskAndPlace(unsigned int index);
    void SwitchTheTav(unsigned int index);
    void Call(const char* function);

    UIStringGenerator mPortraits{"SSW_TavBucket_Icon_%s", kMaxMembers, 1};
    UIStringGenerator mNames{"SSW_tavName_%s", kMaxMembers, 1};
    UIStringGenerator mMoods{"SSW_moodValue_%s", kMaxMembers, 1};
    std::vector<Neighbor*> mMembers;
    unsigned int mSelected = 0;
};

// The arbiter's makers for the phone and the switcher, and the HUD's word
// that it slid out.
void InstallTavPickers();
void NotifyHudOutroFinished();

} // namespace UI
