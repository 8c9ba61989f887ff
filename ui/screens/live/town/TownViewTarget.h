// The town map ("TV1"): the player camera turned into a top-down view of
// the island, a flag over every lot that matters for the map's purpose,
// panning and zooming with the stick, and a chosen flag turned into an
// action. The entry map buys the new household's first lot, the moving map
// another one after the home lot was sold, and the in-game map centres on a
// flag and offers the trip there. The lot window lives inside it.
#pragma once

#include "ui/core/base/UIObjectBase.h"
#include "ui/screens/live/town/TVWindowTarget.h"
#include "ui/screens/live/town/TownViewServices.h"
#include "ui/screens/live/town/TownViewTable.h"
#include "ui/screens/system/support/UIStringGenerator.h"

#include <memory>
#include <string>

namespace UI
{

enum eTownViewModes : int
{
    eTVM_EntryMap = 0,
    eTVM_InGameMap = 1,
    eTVM_MovingMap = 2,
};

enum eTownViewStates : unsigned int
{
    eTVS_ChoosingFlag = 0,
    eTVS_FilterChosen = 1,
    eTVS_AutoCenter = 2,
    eTVS_PieMenu = 3,
    eTVS_LotWindow = 4,
    eTVS_MoveRequested = 5,
    eTVS_MovingMapLeft = 7,
    eTVS_Leaving = 8,
};

class TownViewTarget : public UIObjectBase
{
public:
    static constexpr int kScreen = 7;
    static constexpr const char* kMoviePath = "_root.TV1";
    static constexpr int kUpdatePriority = 75;
    static constexpr int kPauseMenuTarget = 11;
    static constexpr int kTownMapCameraMode = 6;
    static constexpr float kMinZoom = 150.0f;
    static constexpr float kMaxZoom = 300.0f;
    static constexpr float kTilt = 45.0f;
    static constexpr float kEyeHeight = 300.0f;
    static constexpr float kPanSpeed = 200.0f;
    static constexpr float kZoomSpeed = 200.0f;
    static constexpr float kCenterSpeed = 400.0f;
    static constexpr unsigned int kNoTransport = 4;

    struct stCaminfo
    {
        float minZoom = kMinZoom;
        float maxZoom = kMaxZoom;
        float minTilt = kTilt;
        float maxTilt = kTilt;
        int mode = 0;
        EVec3 eye;
        EVec3 target;
        float zoom = 0.0f;
        float rotation = 0.0f;
        float tilt = 0.0f;
    };

    struct stTownViewStatus
    {
        unsigned int state = eTVS_ChoosingFlag;
        int lastChoice = 0;
        unsigned int selectedFlagId = 0;
        eTownViewFlagTypes selectedFlagType = eTVFT_None;
        unsigned int filter = 2;
        unsigned int pieOption = 0;

        void ResetFlag()
        {
            selectedFlagId = 0;
            selectedFlagType = eTVFT_None;
        }
    };

    struct stTownViewTransport
    {
        unsigned int kind = kNoTransport;
        short vehicleId = 0;
    };

    TownViewTarget(eTownViewModes mode, unsigned int transportKind, short vehicleId);
    ~TownViewTarget() override;

    void SetVariable(const char* name, const char* value) override;
    char* GetVariable(const char* name) override;
    unsigned short* GetLocalizable(const char* name) override;
    void Update() override;
    void Draw(ERC*) override {}

    void SetFlagToQuitTownView() { RequestExit(); }
    // The career code's request when the Tav a map shows goes to work: an
    // open in-game or moving map of that Tav closes as cancelled. The
    // entry map stays: only a purchase ends it.
    static void LeaveTownView(const Neighbor* tav);
    // The map open now, or null.
    static TownViewTarget* Existing();
    eTownViewModes GetTownViewMode() const { return mMode; }
    bool IsEntryMapMode() const { return mMode == eTVM_EntryMap; }
    bool IsInGameMapMode() const { return mMode == eTVM_InGameMap; }
    bool IsMovingMapMode() const { return mMode == eTVM_MovingMap; }
    bool IsFromOrvik() const { return mFromOrvik; }

    const stTownViewStatus& GetStatus() const { return mStatus; }
    const TownViewList& GetList() const { return mList; }
    const stCaminfo& GetCamera() const { return mCamera; }
    const stCaminfo& GetSavedCamera() const { return mSavedCamera; }
    const EVec3& GetAutoCenterTarget() const { return mAutoCenter; }
    TVWindowTarget& GetWindow() { return mWindow; }
    // Nothing on the entry map can be bought or built: it says so and
    // offers the way back to the front end.
    bool IsStranded() const { return mStranded; }

    void OnButtonSelect(const char* choice);
    void OnButtonBack(const char* choice);
    void ExitTownView(bool cancelled);

private:
    void InitCamera();
    void RestoreCamera();
    void InitTownViewList();
    void InitEntryOrMovingMap();
    void InitInGameMap();
    void InitTranport(unsigned int kind, short vehicleId);
    void RetrieveTav();
    void RetrieveTavHouse();
    void RetrieveTavWorkplace();
    void RetrieveTavOpportunities();
    void RetrieveFriends();
    void RetrieveVenues();
    void RetrieveAvailableJobs();
    // A flag at a lot's centre; false (nothing added) for a missing or
    // out-of-town lot.
    bool AddLotFlag(const LogicalLot* lot, eTownViewFlagTypes type, TownViewList::stNodeParams params);
    void AddFlag(TownViewList::stNodeParams& params, eTownViewFlagTypes type);
    void InstallCommandsForFlags();
    void UnInstallCommandsForFlags();
    void RefreshBanner();
    void RefreshFlagShader(const TownViewNode& node);
    void RefreshFlagsPosition(bool create);
    void RemoveAllFlagsInFlash();
    void UpdateTownViewList();
    void UpdateMap();
    void AdjustCameraBoundingBox();
    void UpdateAutoCenter();
    void UpdateWindow();
    void UpdateCurrentStatus(const char* choice);
    void OnButtonSelectFlag();
    void OnButtonSelectPieMenu();
    void OnButtonSelectMoving();
    void ReInitTownViewList();
    void SwitchToMovingMap();
    void SwitchToInGameMap();
    void ShowPieMenu(bool show);
    void SetupGotoLocation();
    void GotoSelectedLocation();
    void SaveBeforeStartingGame();
    void SaveBeforeStartingGameCallback(int index);
    void OnSaveCompleteCallback();
    void CheckEntryMapCanBuy();
    void OnStrandedAnswer(int index);
    std::u16string OnGetFlagInfo(unsigned int flagId) const;
    std::u16string OnGetFamilyName() const;
    std::u16string OnGetFunds() const;
    std::u16string OnGetTutorialText() const;
    void Call(const char* function, int count = 0, const char* const* arguments = nullptr);

    UIStringGenerator mFlagTypeNames;
    UIStringGenerator mFlagIconNames;
    UIStringGenerator mFlagInfoNames;
    UIStringGenerator mFilterTypeNames{"TV1_filterType_%s", 4, 1};
    UIStringGenerator mFilterNameNames{"TV1_filterName_%s", 4, 1};
    bool mHasCamera = false;
    stCaminfo mCamera;
    stCaminfo mSavedCamera;
    int mSavedFogLevel = 0;
    eTownViewModes mMode;
    stTownViewStatus mStatus;
    TownViewList mList;
    EVec3 mAutoCenter;
    stTownViewTransport mTransport;
    bool mFromOrvik = false;
    TVWindowTarget mWindow;
    Neighbor* mTav = nullptr;
    bool mRestoreCameraFully = true;
    bool mStranded = false;
    // Names installed for the flags of the current build.
    unsigned int mInstalledFlags = 0;
    CBFunctor1<int> mSaveAnswer;
    CBFunctor0 mSaveClosed;
    CBFunctor1<int> mStrandedAnswer;
};

// Makes the arbiter's town view this one.
void InstallTownView();

} // namespace UI
