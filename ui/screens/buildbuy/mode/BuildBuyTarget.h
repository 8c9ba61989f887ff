// The build/buy mode screen: while it lives the home lot is edited with the
// build/buy tools, the camera is held inside build/buy limits and the
// simulation waits. It owns the catalogue panels, starts every tool through
// the interactor manager for player 0 and hears the tools' notifications.
#pragma once

#include "interactors/core/Interactor.h"
#include "ui/core/menus/LevelMenus.h"
#include "ui/screens/system/support/UISimulatorSupport.h"
#include "ui/screens/system/support/UIStringGenerator.h"

#include <memory>
#include <string>

namespace InteractorModule
{
struct FloorTile;
} // namespace InteractorModule

namespace UI
{

class BBBuyCatalogTarget;
class BBBuildCatalogTarget;
class BBShellTarget;

class BuildBuyTarget : public MouseEventBase
{
public:
    static constexpr int kScreenId = 14;
    static constexpr int kInstructionsScreenId = 15;
    static constexpr int kArbiterId = 6;
    static constexpr int kFlowBuildBuy = 33;
    static constexpr int kFlowLiveMode = 10;
    static constexpr int kLeaveEvent = 330;
    static constexpr float kMinZoom = 8.0f;
    static constexpr float kMaxZoom = 20.0f;
    static constexpr float kMinTilt = 20.0f;
    static constexpr float kMaxTilt = 60.0f;
    // The lot whose shell may never be deleted.
    static constexpr int kProtectedShellLot = 25;
    static constexpr int kNightBit = 6;
    static constexpr int kGridBit = 7;

    enum eBABLevel0Items : unsigned int
    {
        kShell = 0,
        kBuild = 1,
        kBuy = 2,
        kGrab = 3,
        kSell = 4,
        kFloors = 5,
        kDayNight = 6,
        kGrid = 7,
        kLevel0Count = 8,
    };
    static constexpr unsigned int kBuyItems = 3;
    static constexpr unsigned int kHammerItems = 4;
    static constexpr unsigned int kStoryItems = 4;

    static const char* const kLevel0IconName[kLevel0Count];
    static const char* const kLevel1BuyIconName[kBuyItems];
    static const char* const kLevel1HammerIconName[kHammerItems];
    static const char* const kLevel1StoryIconName[kStoryItems];

    struct stBABLevel0Status
    {
        unsigned int selectedItem = 0;
        unsigned int highlightedItem = 0;
        unsigned int activeTool = 0;
        unsigned int highlightedSubItem = 0;
        unsigned int selectedSubItem = 0;
        bool sellTool = false;
        BitFlags<unsigned int> toolStates;
        bool subMenuOpen = false;
        unsigned int pointerLevel = 0;
        unsigned int pointerItem = 0;
        unsigned int pointerSubItem = 0;
        bool pointerOverSubItem = false;
    };

    // The camera as the screen found it.
    struct CameraState
    {
        int mode = 0;
        float zoom = 0.0f;
        float tilt = 0.0f;
        float minZoom = 0.0f;
        float maxZoom = 0.0f;
        float minTilt = 0.0f;
        float maxTilt = 0.0f;
    };

    // What the screen reads of the game and asks of it. The defaults act on
    // the running game; a test answers for it.
    struct Services
    {
        virtual ~Services();
        virtual void SetBuildBuyMode(bool on);
        virtual void SetBuildBuyPlayer(int player);
        virtual void SetFlowRequest(int request);
        // The event manager hears `event` for the selected Tav.
        virtual void NotifyEvent(int event, int value);
        // False without a player camera.
        virtual bool GetCamera(CameraState& state);
        virtual void SetCamera(const CameraState& state);
        virtual void ReleaseDirectorCamera();
        virtual void CenterOnSelectedTav();
        // The region manager's filter: build/buy's or live mode's.
        virtual void InstallStreamingFilter(bool buildBuy);
        virtual void LoadScreen(int id);
        virtual void UnloadScreen(int id);
        virtual void SetHandlesInput(int id, bool on);
        virtual void PlaySound(const char* name);
        // Asks for a data set to be loaded without holding it.
        virtual void RequestDataSet(const char* name);
        virtual void PlayMusic(UIObjectBase& screen);
        virtual void StopMusic(UIObjectBase& screen);
        virtual void TakeControl(UIObjectBase& screen);
        virtual void ReleaseControl(UIObjectBase& screen);
        virtual bool IsLoadingIconActivated();
        virtual bool IsAuthorMode();
        virtual bool CanPlaceWallOutside();
        // The player's lot: -1 without one; its stories, 0 without a shell.
        virtual int GetPlayerLotId();
        virtual bool PlayerLotHasShell();
        virtual int GetStoryCount();
        // False without a selected Tav's household.
        virtual bool GetFunds(int& funds);
        // Null without a selected Tav or person record; `hasInventory`
        // false when the record has none.
        virtual bool GetInventoryState(bool& hasRecord, bool& hasInventory, bool& empty);
        // The player's interactor change, queued for the next frame.
        virtual bool ChangeActiveInteractor(const InteractorModule::Interactor::InteractorParams& params);
        virtual bool SetInteractorToNull();
        virtual int GetPlayerInteractorType();
        virtual InteractorModule::Interactor* GetPlayerInteractor(int type);
        virtual void ShowGridOn(InteractorModule::Interactor& tool, bool show);
        virtual bool IsGridShowing(InteractorModule::Interactor& tool);
        virtual void CancelCurrentGrab();
        virtual void SellObjectInHand();
        virtual int GetCurrentTimeOfDay();
        virtual void SetTimeOfDayOverride(int timeOfDay);
        virtual void NotifyBlueprintQuitting();
        virtual void InitHomeLotPortals();
        virtual void ComputeAndStoreLotData();
        virtual const InteractorModule::FenceData* GetFenceDataFromWallStyle(int style);
        virtual const InteractorModule::FloorTile* GetFloorTile(int index);
        virtual int FloorAvailableCount(int price);
        virtual int WallAvailableCount(int price);
        virtual int WallPaintAvailableCount(int price);
        virtual std::u16string GetUIString(const char* key);
        virtual void SetUIDBInt(const char* name, int value);
        // Whether the lot's objects would not fit the household inventory,
        // with the two counts; false in author mode or without a household.
        virtual bool WillInventoryOverflow(int& inHouse, int& intoInventory);
        // The player's shell goes: outside author mode its objects move into
        // the household inventory and its value is refunded. False when the
        // lot or its shell is missing.
        virtual bool DeletePlayerShell();
        // A message window for screen 14 with one "DEF_continue" button.
        virtual void ShowMessage(const char* key);
        // The yes/no window for screen 14; the answer arrives later.
        virtual void ShowYesNoWindow(const std::u16string& text, const CBFunctor1<int>& answer);
    };
    static void SetServices(Services* services);
    static Services& GetServices();

    explicit BuildBuyTarget(unsigned int initial);
    ~BuildBuyTarget() override;

    // The screen alive now, or null.
    static BuildBuyTarget* Existing();

    void SetVariable(const char* name, const char* value) override;
    char* GetVariable(const char* name) override;
    unsigned short* GetLocalizable(const char* name) override;
    void Update() override;
    void Draw(ERC*) override {}

    void UpdateFromFlash(const char* name) override;
    void OnHighlight(const char* name) override;
    void OnButtonSelect(const char* name) override;
    void OnButtonBack(const char* name) override;
    void OnMouseOver(const char* name) override;
    void OnMouseOut() override;

    void FirstUpdate();
    void ToolBack();
    void SetCurrentLvl0Selection(unsigned int item);

    // Queries.
    int GetStoryCount();
    int GetCurrentStory() const { return mStory; }
    bool CanDeleteShell();
    bool IsInventoryEmpty();
    bool IsCatalogOpened() const;
    bool IsCatalogOpenedWhileUserPressTool() const;
    bool IsAccessingFamilyInventory() const;
    bool IsLevel0SelectionInRange() const { return mStatus.highlightedItem < kLevel0Count; }
    bool IsSubLevelInRange(unsigned int item) const;
    bool IsGridShown() const { return mGridShown; }
    int GetTimeOfDayOverride() const { return mTimeOfDay; }
    bool GetUndoState() const { return mUndo; }
    const stBABLevel0Status& GetStatus() const { return mStatus; }
    const CameraState& GetSavedCamera() const { return mSavedCamera; }
    BBLevel2Base* GetCurrentPanel() const { return mCurrent; }
    BBBuyCatalogTarget& GetBuyCatalog() { return *mBuy; }
    BBBuildCatalogTarget& GetBuildCatalog() { return *mBuild; }
    BBShellTarget& GetShellPanel() { return *mShell; }
    // A panel's request that build/buy mode ends.
    void AskToExit() { RequestExit(); }
    UISimulatorSupport::FireMarshall& GetFireMarshall() { return mFireMarshall; }

    // What the tools report; true when the code was handled.
    bool GrabManipulatorCallback(int code, const InteractorModule::Interactor::CallbackData* data);
    bool RemoveManipulatorCallback(int code, const InteractorModule::Interactor::CallbackData* data);

    // The movie services the panels share.
    static void RefreshFund();
    static void NotifyFamilyFundChanged() { RefreshFund(); }
    static void RefreshMouseEvent(int on);
    static void RefreshLvl0Buttons(int item, int enabled);
    static void RefreshOptionsButtons(int option, int value);
    static void ShowShellInstructionsPanel(bool visible);
    static void ShowCatalogInstructionsPanel(bool visible, bool tool, bool fill, bool noInfo);
    static void ShowWiiMoteHud(bool show);
    static bool IsWiiMoteHudShowing();
    static void CloseSubMenu();
    static void EnableAllTools();
    static void UpdateBuildButton();
    static void ActivateBABControls(bool on);

    void UpdateStoryButton();
    void UpdateCurrentStoryIcon(int story);
    void DisplayGrid(bool show);
    void SwitchDayNight();
    void StartBuildBuyDefaultManipulator();

private:
    static void CallMovie(const char* function, const char* path, int count, const char* const* arguments);
    static void GrabTrampoline(const InteractorModule::Interactor::CallbackData* data);
    static void RemoveTrampoline(const InteractorModule::Interactor::CallbackData* data);

    void OnButtonSelectLevel0();
    void OnButtonSelectHammer(const char* name);
    void OnButtonSelectStory(const char* name);
    void KillCurrentTarget();
    void OpenPanel(unsigned int item);
    void ManageCatalogOnToolPress();
    void HandleToolStates();
    void SetGrabMode();
    void DestroyFloor();
    void DestroyWall();
    void DestroyObject();
    void DestroyShell();
    void LeaveTool(bool controlsFirst);
    void OnStartCallback();
    void OnChangeGridCallback();
    void OnChangeStoryCallback(bool up);
    // The grid and story buttons, alike in every tool; false for other codes.
    bool OnToolButtons(int code);
    void OnSellAnswer(int answer);
    void OnShellDeleteAnswer(int answer);
    bool WillInventoryOverflow(int& inHouse, int& intoInventory);
    void DisplayLevel0PathName(std::u16string& text, bool pointerPath) const;
    void AppendPanelPath(std::u16string& text, bool pointer) const;
    std::u16string OnGetInstructions(int index) const;
    void InstallNames();

    BBLevel2Base* mCurrent = nullptr;
    std::unique_ptr<BBBuyCatalogTarget> mBuy;
    std::unique_ptr<BBBuildCatalogTarget> mBuild;
    std::unique_ptr<BBShellTarget> mShell;
    stBABLevel0Status mStatus;
    UIStringGenerator mInstructions;
    int mStory = 1;
    bool mGridShown = false;
    bool mUndo = false;
    int mTimeOfDay = -1;
    CameraState mSavedCamera;
    bool mCameraSaved = false;
    UISimulatorSupport::FireMarshall mFireMarshall;
    CBFunctor1<int> mSellAnswer;
    CBFunctor1<int> mShellAnswer;
};

// Installs build/buy's maker in the in-game arbiter.
void InstallBuildBuyScreens();

} // namespace UI
