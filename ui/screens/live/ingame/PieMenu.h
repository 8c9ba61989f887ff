// The interaction pie menu ("PM1"): a ring of at most eight entries over the
// object the player points at. The builder fills it as a tree (objects,
// categories, interactions), asks it to show and gets back the entry the
// player chose; the movie asks it about the eight slots on show. A level
// with more than eight entries is shown as a window of eight starting at a
// random entry.
#pragma once

#include "simulation/base/common/BString.h"
#include "simulation/base/tree/GameTime.h"
#include "ui/core/base/UIObjectBase.h"
#include "ui/core/menus/FlashPiMenu.h"

#include <cstdint>
#include <memory>
#include <random>
#include <string>

class Interaction;
class Neighbor;

namespace UI
{

class PieMenuItem
{
public:
    PieMenuItem();
    virtual ~PieMenuItem();
    PieMenuItem(const PieMenuItem&) = delete;
    PieMenuItem& operator=(const PieMenuItem&) = delete;

    // A label "category/action" shows as "action"; the UTF-8 copy keeps
    // the whole of it.
    void Setup(cXObject* object, const Interaction* interaction, const BString2& label, unsigned int icon,
               ERShader* shader, bool disabled);
    // Inserts right after this entry.
    void AddItem(PieMenuItem* item);
    // Appends at the end of this entry's sub-menu.
    void AddSubItem(PieMenuItem* item);
    PieMenuItem* GetNthItem(int n);
    // This entry and those after it.
    int GetMenuItemCount() const;
    bool IsNamed(const BString2& label) const { return mLabel == label; }
    bool IsObjectInMenu(const cXObject* object) const;
    void ClearMenu();

    cXObject* GetObject() const { return mObject; }
    // The entry's own copy; null for a sub-menu.
    Interaction* GetInteraction() const { return mInteraction.get(); }
    const BString2& GetLabel() const { return mLabel; }
    void SetLabel(const BString2& label) { mLabel = label; }
    const std::string& GetUTF8Label() const { return mUTF8Label; }
    unsigned int GetIconId() const { return mIcon; }
    ERShader* GetShader() const { return mShader; }
    bool IsDisabled() const { return mDisabled; }
    void SetNew(bool on) { mNew = on; }
    bool IsNew() const { return mNew; }
    PieMenuItem* GetFirstChild() const { return mFirstChild; }
    PieMenuItem* GetNext() const { return mNext; }
    bool HasSubMenu() const { return mFirstChild != nullptr; }

private:
    void SetShader(ERShader* shader);

    cXObject* mObject = nullptr;
    // Held apart so that this header stays clear of the simulator's queue
    // template, whose name the movie loader's also takes.
    std::unique_ptr<Interaction> mInteraction;
    BString2 mLabel;
    std::string mUTF8Label;
    unsigned int mIcon = 0;
    ERShader* mShader = nullptr;
    bool mDisabled = false;
    bool mNew = false;
    PieMenuItem* mFirstChild = nullptr;
    PieMenuItem* mNext = nullptr;
};

class PieMenu : public UIObjectBase, public PieMenuView
{
public:
    static constexpr int kScreen = 24;
    static constexpr const char* kMoviePath = "_root.PM1";
    static constexpr unsigned int kSlots = 8;
    static constexpr unsigned int kMaxDepth = 3;
    static constexpr int kDefaultMaxChar = 10;
    // A label at most this much over its limit is shown whole.
    static constexpr int kLabelSlack = 3;
    static constexpr int kReopenSeconds = 3;

    enum : unsigned int
    {
        kFlagActive = 1u << 0,
        kFlagRefresh = 1u << 1,
        kFlagVisible = 1u << 2,
        kFlagMore = 1u << 3,
        kFlagManyObjects = 1u << 4,
    };

    // What the menu asks of the running game; tests put their own in.
    class Services
    {
    public:
        virtual ~Services();
        // Player 0's active interactor: 0 direct control, 3 the grab tool.
        virtual int PlayerInteractorType();
        virtual bool IsUsingObjectActionMenu();
        virtual void GrabObject(short id);
        // The in-game root screen exists and lets the menu open.
        virtual bool CanShowPieMenu();
        virtual bool HasActionPanel();
        virtual void ShowRelation(bool show, Neighbor* other, bool delayed);
        virtual void HideRelation(bool force);
        // The person record of a person object; null for anything else.
        virtual Neighbor* GetPersonRecord(cXObject* object);
        virtual bool IsSelectedTavIdle();
        virtual bool IsAuthorMode();
        virtual bool IsModalDialogOpen();
        virtual GameTime Now();
        virtual std::u16string GetUIString(const char* key);
        // The builder's side: false without a builder.
        virtual bool ChooseAction(cXObject* object, Interaction* interaction);
        virtual void SwitchToExpandedMenu();
        // The seed of the page offsets: the OS time base.
        virtual std::uint32_t ClockSeed();
    };
    static void SetServices(Services* services);

    PieMenu();
    ~PieMenu() override;

    // The builder's side.
    void AddMenu(cXObject* object, const BString2& label, unsigned int icon, ERShader* shader, bool isNew) override;
    void AddMenuItem(cXObject* object, const Interaction& interaction, const BString2& label, unsigned int icon,
                     ERShader* shader, bool disabled, bool isNew) override;
    void CompleteMenu() override;
    int ShowMenu(bool force) override;
    void Set2LineMoreEnable(bool on) override;
    bool IsObjectInMenu(cXObject* object) override { return mRoot.IsObjectInMenu(object); }
    bool IsMenuAvailable() override { return (mFlags & (kFlagActive | kFlagVisible)) == 0; }
    bool IsMenuInvisibleLongEnough() override;
    void CloseMenu(bool keep, bool showRelation, bool relationArgument) override;
    bool IsMenuVisible() override { return (mFlags & kFlagVisible) != 0; }

    void UpdateFirstObject(cXObject* object);
    void NotifyRemoveObj(cXObject* object);
    bool IsMenuActive() const;
    bool CanShowPieMenu() const;
    cXObject* GetSelectedObject() const { return mSelectedObject; }
    void SetSelectedObject(cXObject* object) { mSelectedObject = object; }
    PieMenuItem* GetCurrentMenu() const;
    void RefreshMenu();

    // The slots, by entry index (slot plus page offset).
    bool HasSubMenu(int i) const;
    bool HasMenuIcon(int i) const;
    bool IsItemEnable(int i) const;
    bool IsMoreOption(int i) const;
    int GetMaxChar(int i) const;
    void OnSetMaxChar(int n, int count);
    // The label of entry i as the movie shows it; false when there is none.
    bool OnGetMenuLabelText(int i, bool button, BString2& out);
    void OnSetObjectHighlight(int i);
    void OnMenuSelect(int i);
    void OnMenuCancel();

    void SetVariable(const char* name, const char* value) override;
    char* GetVariable(const char* name) override;
    unsigned short* GetLocalizable(const char* name) override;

    unsigned int GetVisibleCount() const { return mVisibleCount; }
    unsigned int GetSelection() const { return mSelection; }
    unsigned int GetDepth() const { return mDepth; }
    unsigned int GetPageOffset() const { return mPageOffset; }
    unsigned int GetFlags() const { return mFlags; }
    cXObject* GetFirstObject() const { return mFirstObject; }

private:
    void InitMenuStack();
    void InstallLiveCommands();
    void UnInstallLiveCommands();
    void ShowRelationUI();
    int CurrentCount() const;
    PieMenuItem* Entry(int i) const;
    void Call(const char* function, int count = 0, const char* const* arguments = nullptr);

    unsigned int mVisibleCount = 0;
    unsigned int mSelection = 0;
    PieMenuItem mRoot;
    PieMenuItem* mStack[kMaxDepth + 1] = {};
    unsigned int mSavedSelection[kMaxDepth + 1] = {};
    unsigned int mDepth = 0;
    // Sub-menus the builder opened below the deepest level: their entries
    // are dropped and their completions only count down.
    unsigned int mTooDeep = 0;
    cXObject* mFirstObject = nullptr;
    cXObject* mSelectedObject = nullptr;
    int mMaxChar[4] = {kDefaultMaxChar, kDefaultMaxChar, kDefaultMaxChar, kDefaultMaxChar};
    unsigned int mFlags = 0;
    GameTime mCloseTime;
    unsigned int mPageOffset = 0;
    std::minstd_rand mRandom;
};

// A movie value read as a whole decimal number: false (and nothing read)
// for a value that is empty, too long, not a number or out of int's range.
// `from` skips that many characters first; a shorter value is refused.
bool ParseMovieNumber(const char* value, std::size_t from, int& out);

// Makes the arbiter's pie menu this one, and direct control's menu in the
// game the pie menu.
void InstallPieMenu();

} // namespace UI
