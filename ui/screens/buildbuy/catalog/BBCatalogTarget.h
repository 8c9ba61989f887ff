// The buy and build catalogues: a tree of up to three levels read from the
// constant layouts (rooms or functions, object types, then the objects of
// the chosen type), eight entries a page, with a price, a money check and a
// room check per entry, a colour sub-list for objects with coloured
// variants, and the hand-over to the placement tool.
#pragma once

#include "interactors/build/BuildBuyServices.h"
#include "interactors/core/Interactor.h"
#include "ui/core/menus/LevelMenus.h"
#include "ui/core/menus/MultiPageTargetBase.h"
#include "ui/screens/buildbuy/catalog/BBCatalogLayouts.h"
#include "ui/screens/system/support/UIStringGenerator.h"

#include <string>
#include <unordered_map>
#include <vector>

class ObjSelector;

namespace InteractorModule
{
struct FenceData;
struct FloorTile;
struct WallTile;
} // namespace InteractorModule

namespace UI
{

class BBCatalogTarget : public BBLevel2Base, public MultiPageTargetBase
{
public:
    using stLevelLayout = BBLayouts::stLevelLayout;
    static constexpr unsigned int kItemsPerPage = 8;
    static constexpr unsigned int kSlots = 2 * kItemsPerPage;
    static constexpr float kRoomFull = 0.98f;
    static constexpr int kCreateWallType = 70;
    // No layout row lists it; a fence set is sold under it whole.
    static constexpr int kFenceType = 88;

    // One object type of the folder as the catalogue reads it.
    struct Item
    {
        ObjSelector* selector = nullptr;
        unsigned int guid = 0;
        short objectType = 0;
        short catalogType = 0;
        short price = 0;
        unsigned int colourParent = 0;
        // Its own master, or a one-tile object.
        bool listable = true;
    };

    // The folder and the household as the catalogues read them; the
    // defaults read the running game.
    struct Services
    {
        virtual ~Services();
        virtual void CollectItems(std::vector<Item>& out);
        // The selected Tav's household inventory: its objects (kinds 0
        // and 4) as the folder's kinds, in the inventory's order.
        virtual void CollectInventory(std::vector<Item>& out);
        // False without a selected Tav's household.
        virtual bool GetFunds(int& funds);
        virtual std::u16string GetUIString(const char* key);
        // The text of a localisation key's id; empty for 0.
        virtual std::u16string GetUIStringById(unsigned int id);
        // The game's floor and wall sets, by index; null past the end.
        virtual const InteractorModule::FloorTile* GetFloorTile(int index);
        virtual const InteractorModule::WallTile* GetWallTile(int index);
        // The fences the build catalogue sells, in the fence set's order.
        virtual const InteractorModule::FenceData* GetFence(int index);
    };
    static void SetServices(Services* services);
    static Services& GetServices();

    explicit BBCatalogTarget(InteractorModule::FireCodeCheck& fireMarshall);
    ~BBCatalogTarget() override;

    // Level-2 panel.
    char* GetVariable(const char* name) override;
    unsigned short* GetLocalizable(const char* name) override;
    void SetVariable(const char* name, const char* value) override;
    void OnHighlight(const char* name) override;
    void OnButtonSelect(const char* name) override;
    void OnButtonBack(const char* name) override;
    void OnMouseOver(const char* name) override;
    void OnLoad() override {}
    void OnEnter() override;
    void OnExit() override;
    bool IsManipulatorDone() const override { return mManipulatorDone; }
    void SetManipulatorClosed() override { mManipulatorDone = false; }
    bool IsGridOn() const override { return mGrid; }
    int GetCurrentStory() const override { return mStory; }
    bool IsCatalogOpened() const override { return GetTotalInPages() != 0; }
    void HideCatalog(bool hide) override { ActivateCatalogData(!hide); }
    bool IsCatalogSuspended() const override { return mSuspended; }
    // The path line after the screen's own part, in `text` (4096 units).
    void GetCurrentPathName(unsigned short* text, bool pointer) override;

    void SetInitialData(bool grid, int story);
    virtual void UpdateCatalogFilter(unsigned int filter);
    unsigned int GetTotalInPages() const override;
    void RefreshPage() override;
    virtual int GetCatalogCurrentLevel() const;
    virtual bool IsLastLevel() const;
    virtual bool IsBuildSegment() const { return false; }
    virtual bool IsBuildBuyObject(short) const { return false; }
    virtual bool IsBuildBuyUncoloredObject(short) const { return false; }
    virtual bool IsBuildBuyColoredObject(short) const { return false; }
    virtual bool IsSelectedItemHasManyColors() const;
    virtual void RegisterOriginalItemGUID();
    virtual void FillLastBranchObjectList();
    virtual unsigned int GetLastBranchObjectsListSize() const { return static_cast<unsigned int>(mLastBranch.size()); }
    virtual bool GetHasPrice() const { return IsLastLevel(); }
    virtual int GetItemPrice(unsigned int item) const;
    virtual bool HasEnoughMoney(unsigned int item) const;
    virtual void OnButtonSelectPlaceObject();
    // The placement tool's notifications; true when the code was handled.
    virtual bool PlaceModeCallback(int code, const InteractorModule::Interactor::CallbackData* data);
    bool CatalogTargetCallback(int code, const InteractorModule::Interactor::CallbackData* data);
    void QuitInteractor();
    void CompletePlacement();
    virtual bool IsFamilyInventory() const { return false; }
    bool IsItemArrayIndexValid(unsigned int i) const { return i < mTopCount; }
    bool IsItemArraySubMenuIndexValid(unsigned int i, unsigned int j) const;
    bool IsRoomFull() const;
    void ActivateCatalogData(bool on);
    void RefreshCatalogIcons();
    void HideCatalogIcons();
    virtual void DisplayLastBranchIcons(unsigned int item, unsigned int slot);
    virtual std::u16string GetObjectThumnailName(unsigned int item) const;
    virtual std::u16string GetObjectThumnailDesc(unsigned int item) const;
    void ShowItemBigIcon(bool pointer);
    unsigned int KindPicture(unsigned int item) const;
    void ShowDescriptionPanel(bool show);

    unsigned int GetCatalogTotalNumber() const { return GetTotalInPages(); }
    int GetCurrentLevelObjectType() const;
    int GetLevelIndex(int level) const { return level >= 1 && level <= 3 ? mLevelIndex[level - 1] : -1; }
    unsigned int GetHighlighted() const { return mHighlighted; }
    bool IsColourChoice() const { return mColourChoice; }
    const std::vector<const Item*>& GetLastBranch() const { return mLastBranch; }
    const stLevelLayout* GetTopList() const { return mTop; }

protected:
    void SetTopList(const stLevelLayout* top, unsigned int count)
    {
        mTop = top;
        mTopCount = count;
    }
    // The item of a page slot, or kEmptySlot.
    unsigned int ItemInSlot(unsigned int slot) const;
    static void CallMovie(const char* function, int count = 0, const char* const* arguments = nullptr);
    // The tools' notifications reach the screen's current catalogue.
    static void PlaceTrampoline(const InteractorModule::Interactor::CallbackData* data);

    InteractorModule::FireCodeCheck& mFireMarshall;
    int mLevelIndex[3] = {-1, -1, -1};
    const stLevelLayout* mTop = nullptr;
    unsigned int mTopCount = 0;
    unsigned int mHighlighted = 0;
    unsigned int mPointer = 0;
    std::vector<const Item*> mLastBranch;
    // The folder's objects the catalogue lists, indexed once on entry by
    // catalogue type and by colour parent.
    std::vector<Item> mObjects;
    std::unordered_map<int, std::vector<const Item*>> mByType;
    std::unordered_map<unsigned int, std::vector<const Item*>> mByColourParent;
    bool mDescription = false;
    bool mGrid = false;
    int mStory = 1;
    bool mManipulatorDone = false;
    bool mUndo = false;
    bool mColourChoice = false;
    bool mSuspended = true;
    unsigned int mOriginalGuid = 0;
    bool mEntered = false;
    // The tables keep the names' addresses: the names live here.
    UIStringGenerator mIconNames;
    UIStringGenerator mPriceNames;
    UIStringGenerator mMoneyNames;
    UIStringGenerator mSpaceNames;

private:
    const stLevelLayout* LevelEntry(int level) const;
    void InstallNames(bool on);
};

class BBBuyCatalogTarget : public BBCatalogTarget
{
public:
    enum eFilter : unsigned int
    {
        kByRoom = 0,
        kByCategory = 1,
        kInventory = 2,
    };
    using BBCatalogTarget::BBCatalogTarget;

    void UpdateCatalogFilter(unsigned int filter) override;
    void OnButtonSelectPlaceObject() override;
    bool PlaceModeCallback(int code, const InteractorModule::Interactor::CallbackData* data) override;
    bool IsBuildBuyObject(short type) const override { return type == 0 || type == 3; }
    bool IsBuildBuyUncoloredObject(short type) const override { return type == 0 || type == 14; }
    bool IsBuildBuyColoredObject(short type) const override { return type == 3; }
    bool IsFamilyInventory() const override { return mFilter == kInventory; }
    unsigned int GetFilter() const { return mFilter; }
    int GetCatalogCurrentLevel() const override
    {
        return IsFamilyInventory() ? 0 : BBCatalogTarget::GetCatalogCurrentLevel();
    }
    bool IsLastLevel() const override { return IsFamilyInventory() || BBCatalogTarget::IsLastLevel(); }
    bool GetHasPrice() const override { return !IsFamilyInventory() && BBCatalogTarget::GetHasPrice(); }
    void FillLastBranchObjectList() override;
    bool PlaceInventoryModeCallback(int code, const InteractorModule::Interactor::CallbackData* data);

private:
    unsigned int mFilter = kByRoom;
    std::vector<Item> mInventory;
};

class BBBuildCatalogTarget : public BBCatalogTarget
{
public:
    // What a wall piece costs the create-wall tool.
    static constexpr int kWallPiecePrice = 50;
    using BBCatalogTarget::BBCatalogTarget;

    void OnEnter() override;
    bool IsBuildBuyObject(short type) const override { return type == 1 || type == 12 || type == 13; }
    bool IsBuildBuyUncoloredObject(short type) const override { return IsBuildBuyObject(type); }
    bool IsCreateWall() const override { return GetCurrentLevelObjectType() == kCreateWallType; }
    bool IsWall() const override;
    bool IsFloor() const override;
    bool IsFence() const { return GetCurrentLevelObjectType() == kFenceType; }
    bool IsBuildSegment() const override { return IsCreateWall() || IsWall() || IsFloor() || IsFence(); }
    void FillLastBranchObjectList() override;
    unsigned int GetLastBranchObjectsListSize() const override;
    int GetItemPrice(unsigned int item) const override;
    bool IsSelectedItemHasManyColors() const override;
    void RegisterOriginalItemGUID() override;
    void OnButtonSelectPlaceObject() override;
    bool PlaceModeCallback(int code, const InteractorModule::Interactor::CallbackData* data) override;
    void DisplayLastBranchIcons(unsigned int item, unsigned int slot) override;
    std::u16string GetObjectThumnailName(unsigned int item) const override;
    std::u16string GetObjectThumnailDesc(unsigned int item) const override;

    int GetCurrentWallType() const;
    int GetCurrentFloorType() const;
    const std::vector<int>& GetFloorIndexes() const { return mFloors; }
    const std::vector<int>& GetWallIndexes() const { return mWalls; }

private:
    // Indexes into the game's floor and wall sets.
    std::vector<int> mFloors;
    std::vector<int> mWalls;
    // Indexes into the game's fence set.
    std::vector<int> mFences;

    // The localisation key of a floor, covering or fence item; 0 for others.
    unsigned int BuildItemName(unsigned int item) const;
};

} // namespace UI
