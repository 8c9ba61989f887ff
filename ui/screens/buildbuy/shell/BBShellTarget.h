// The house-shell panel of build/buy mode: on an empty home lot the player
// picks a style, a model of it, an upgrade and a furnished or unfurnished
// variant, and places the shell with the hut-place tool; on a lot with a
// shell the panel opens on that shell's upgrades, applied in place. The
// highlighted shell stands on the lot as a preview while the panel is open.
#pragma once

#include "interactors/build/BuildBuyServices.h"
#include "interactors/core/Interactor.h"
#include "level/lots/HutRecipe.h"
#include "simulation/objects/object/CTilePt.h"
#include "ui/core/menus/LevelMenus.h"
#include "ui/screens/system/support/UIStringGenerator.h"

#include <climits>
#include <memory>
#include <string>
#include <vector>

class ObjSelector;
class cXObject;

namespace UI
{

class BBShellTarget : public BBLevel2Base
{
public:
    static constexpr int kShellMapSize = 240;
    static constexpr int kShellSlots = 8;
    static constexpr int kUpgradeSlots = 5;
    // What an unavailable cell costs: more than any household holds.
    static constexpr int kUnavailablePrice = INT_MAX;
    static constexpr int kTutorialBuildWalls = 16;
    static constexpr int kTutorialFirstShellUpgrade = 34;

    struct stShellStatus
    {
        int mode = 0;
        int highlighted = 0;
        int pointer = 0;
        int style = 0;
        int model = 0;
        int modelPosition = 0;
        int upgrade = 0;
        int furnished = 0;
        int ownedUpgrade = -1;
        int catalogStep = 0;
        int upgradeStep = 0;
        void Reset() { *this = stShellStatus(); }
    };

    // One shell kind of the catalogue. Prices are -1 until the recipe is
    // read; an unavailable cell has no selector and costs kUnavailablePrice.
    struct cCellInfo
    {
        int guid = 0;
        unsigned int icon = 0;
        unsigned int reserved = 0;
        bool reserved0 = false;
        bool reserved1 = false;
        bool unfurnishedRead = false;
        HRHeader header;
        int furnishedPrice = -1;
        int unfurnishedPrice = -1;
        ObjSelector* selector = nullptr;
        void Init(ObjSelector* kind);
    };

    // What the panel reads of the game and asks of it beyond the build/buy
    // screen's own services; the defaults act on the running game.
    struct Services
    {
        virtual ~Services();
        // The home lot's shell: its kind's name, tile and direction; false
        // without one.
        virtual bool GetPlayerShell(std::string& name, CTilePt& tile, short& direction);
        // Object data field 34 of the home lot's shell, when it has one.
        virtual void SetShellPreviewFlag(short value);
        // The home lot's bounds in tiles, the size of its tile data, its
        // centre tile on level 1 and its ground elevation; false without a
        // home lot.
        virtual bool GetLotGeometry(float& width, float& height, int& tileDataSize, CTilePt& centre, float& elevation);
        virtual void SetCameraTarget(float x, float y, float z);
        // A preview of the kind placed on the tile facing the direction;
        // null when it cannot be made.
        virtual cXObject* CreatePreview(ObjSelector* kind, const CTilePt& tile, short direction);
        virtual void KillPreview(cXObject* preview);
        virtual void ZoomPreviewToLot();
        virtual bool IsDebugOptionOn(const char* name);
        // False without a selected Tav's household.
        virtual bool GetFunds(int& funds);
        virtual void SetFunds(int funds);
        // Whether that many objects fit the household's inventory; false
        // without a person record.
        virtual bool CanCopyLotObjectsToInventory(int count, bool& fits);
        virtual bool IsTutorialPlayed(int tutorial);
        virtual void SetTutorialPlayed(int tutorial);
        virtual void ShowTutorialWindow(const char* key);
        // The home lot's shell in the recipe reader's hands.
        virtual bool CanUpgradeShell(int level);
        virtual void UpgradeShell(int level);
        virtual int GetNumObjectsToRemoveOnUpgrade();
        // A shell the tool built and the household could not pay for goes
        // again, and the lot is as it was.
        virtual void RemovePlayerShell();
        // Runs the call on the resource loader's thread; false when the
        // loader is not running (the caller then runs it itself).
        virtual bool RunOnLoader(void (*call)(void*), void* data);
        // The kind's catalogue name and description.
        virtual std::u16string GetName(ObjSelector* kind);
        virtual std::u16string GetDescription(ObjSelector* kind);
        virtual unsigned int GetObjectIcon(ObjSelector* kind);
        virtual void Install2DObject(const char* name, unsigned int id);
    };
    static void SetServices(Services* services);
    static Services& GetServices();

    explicit BBShellTarget(InteractorModule::FireCodeCheck& fireMarshall);
    ~BBShellTarget() override;

    char* GetVariable(const char* name) override;
    unsigned short* GetLocalizable(const char* name) override;
    void SetVariable(const char*, const char*) override {}
    // Hands over the recipes read on the loader's thread once they are in.
    void Update() override;
    void OnHighlight(const char* name) override;
    void OnButtonSelect(const char* name) override;
    void OnButtonBack(const char* name) override;
    void OnMouseOver(const char* name) override;
    void OnMouseOut() override;
    void OnLoad() override {}
    void OnEnter() override;
    void OnExit() override;
    void GetCurrentPathName(unsigned short* text, bool pointer) override;
    void RefreshDisplay(bool pointer) override;
    bool IsManipulatorDone() const override { return mManipulatorDone; }
    void SetManipulatorClosed() override { mManipulatorDone = false; }
    bool IsGridOn() const override { return mGrid; }
    int GetCurrentStory() const override { return mStory; }

    void SetRelevantData(bool grid, int story);

    // Upgrade + 5 x place + 40 x style; -1 when the model has no place.
    int GetShellNumber(int style, int model, int upgrade) const;
    // The cell of a shell, or null.
    cCellInfo* GetCell(int style, int model, int upgrade);
    int GetPrice(cCellInfo& cell, bool furnished);
    void UpdateShellData(cCellInfo& cell, bool furnished);
    bool CanAffordSelection(int style, int model, int upgrade, bool furnished);
    bool CanPlaceShell(int model, int upgrade);
    bool CanPlaceUpgrade(int upgrade);
    int GetMaxUpgrade(int style, int model) const;
    bool IsFurnishedAvailable() const { return mStatus.upgrade == 0; }
    bool IsUpgradeOwned(int upgrade) const { return upgrade <= mStatus.ownedUpgrade; }
    int GetCurrentUpgradePrice(int style, int model);
    unsigned int GetBiggestValidShellGuid();
    // The price text of a shell: state 0 the current shell, state 1 entry
    // n of the upgrade list or of the furnished choice.
    std::u16string OnGetShellPrice(int state, int n);

    // The hut-place tool's notifications; true when the code was handled.
    bool HutPlaceModeCallback(int code, const InteractorModule::Interactor::CallbackData* data);
    void shell_upgrade_selection_callback(int answer);

    const stShellStatus& GetStatus() const { return mStatus; }
    int GetUpgradePriceCredit() const { return mUpgradeCredit; }
    const int* GetShellMap() const { return mShellMap; }
    const std::vector<cCellInfo>& GetCells() const { return mCells; }
    cXObject* GetPreviewObject() const { return mPreview; }
    // The recipes read on entry have been handed over.
    bool AreRecipesIn() const { return !mReads; }

private:
    struct RecipeReads;
    static void ReadRecipes(void* reads);
    static void PlaceTrampoline(const InteractorModule::Interactor::CallbackData* data);
    static void CallMovie(const char* function);

    void InstallNames(bool on);
    void StartRecipeReads();
    void TakeRecipeReads();
    bool CanAffordPrice(int price);
    bool HasShell() const { return mHasShell; }
    void UpdateCurrentStatus(const char* name, bool pointer);
    void ApplyIndex(int index);
    void UpdateFlashIndex();
    void OnButtonSelectShellCatalog();
    void OnButtonSelectShellUpgrade();
    void OnButtonSelectUpgradeFurnish();
    void CheckObjectDeletionAndUpgradeShell();
    void StartPlaceInteractor(cCellInfo& cell);
    void StartPreviewInteractor();
    void StopPreviewInteractor(bool clear);
    void ShowShellPreview();
    void CreatePreview(cCellInfo& cell);
    void RefreshShellCatalog();
    void RefreshShellUpgrade();
    void RefreshPanelInfo(bool pointer);
    void Restore();
    cCellInfo* CellOfGuid(unsigned int guid);
    // The cell shown for (style, model): a not-included shell's own cell
    // when the model has no place.
    cCellInfo* GetShownCell(int style, int model, int upgrade);
    std::u16string StyleName(int style) const;
    std::u16string ShellName(cCellInfo* cell) const;

    UIStringGenerator mShellIcons;
    UIStringGenerator mUpgradeIcons;
    UIStringGenerator mStyleNames;
    UIStringGenerator mShellPrices;
    UIStringGenerator mShellNames;
    UIStringGenerator mShellDescriptions;
    UIStringGenerator mUpgradeDescriptions;
    UIStringGenerator mUpgradePrices;
    UIStringGenerator mShellMoney;
    UIStringGenerator mShellSpace;
    UIStringGenerator mUpgradeSpace;
    UIStringGenerator mUpgradeMoney;
    UIStringGenerator mFurnishMoney;
    UIStringGenerator mUpgradeOwned;
    UIStringGenerator mUpgradeTextures;
    stShellStatus mStatus;
    cXObject* mPreview = nullptr;
    ObjSelector* mPreviewKind = nullptr;
    CTilePt mPreviewTile{-1, -1, 0};
    short mPreviewDirection = 0;
    std::vector<cCellInfo> mCells;
    bool mGrid = false;
    int mStory = 1;
    int mUpgradeCredit = 0;
    int mShellMap[kShellMapSize];
    bool mManipulatorDone = false;
    InteractorModule::FireCodeCheck& mFireMarshall;
    bool mHasShell = false;
    CBFunctor1<int> mUpgradeAnswer;
    // The recipes on their way from the loader's thread; null once in.
    std::shared_ptr<RecipeReads> mReads;
};

} // namespace UI
