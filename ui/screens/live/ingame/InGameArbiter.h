// The in-game root screen ("IGO"): the one owner of every screen that can
// open during play, and the arbiter that decides from one fixed table of 33
// rows whether a screen may open, a message window may show or an action may
// run now. It owns the four resident screens (pie menu, heads-up display,
// upper-left panel, notification stack), made one a frame as play starts,
// and up to thirteen transient screens, one a slot; a transient screen closes
// by setting its exit flag and the next refresh cycle releases it. It keeps
// the display's clock and day name current and holds the result record the
// behaviour trees' custom screens leave for the tree that asked.
#pragma once

#include "foundation/callbacks/CBFunctor.h"
#include "foundation/math/EVector.h"
#include "foundation/text/ELocString.h"
#include "simulation/objects/services/ScreenServices.h"
#include "simulation/person/person/PersonScreens.h"
#include "ui/core/base/UIObjectBase.h"
#include "ui/core/screens/InGameTarget.h"
#include "ui/screens/system/support/UIStringGenerator.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class Neighbor;

namespace UI
{

class UpperLeftTarget;

// The heads-up display as the arbiter drives it; the display implements it.
class LiveModeDisplay : public LiveModeView
{
public:
    virtual void Refresh(bool force) = 0;
    virtual void RefreshDay() = 0;
    virtual void RefreshTime(const char* text) = 0;
    virtual void ScreenToTop() = 0;
    virtual void ResetAndRefresh() = 0;
    virtual void NotifyFamilyFundChanged() = 0;
    virtual bool IsDisplayReady() const = 0;
};

// One row of the arbiter's table.
struct stInGameTargetInfo
{
    std::int32_t id;
    std::int32_t priority;
    std::uint8_t refreshAllowed;
    std::uint8_t liveModeToTop;
    std::uint8_t tnsToTop;
    std::uint64_t allowList;
    std::uint64_t blockList;
};

// An empty list: bit 34, which no id has.
constexpr std::uint64_t kEmptyTargetList = 0x400000000ull;
// The priority of an id the table lacks.
constexpr std::int32_t kUnknownTargetPriority = 4;
extern const stInGameTargetInfo kInGameTargetInfo[InGameTarget::eIGT_Count];

class InGameArbiter : public UIObjectBase, public InGameTarget, public InGameScreen, public InGameActionScreens
{
public:
    static constexpr int kScreen = 5;
    static constexpr int kSlots = 13;
    static constexpr int kLoadSteps = 5;
    static constexpr int kUpdatePriority = 75;
    // A last-seen value no 16-bit global can take, so the first update fires.
    static constexpr int kNeverSeen = 99999;
    static constexpr int kTimeTextSize = 32;

    // What the arbiter reads of the running game and asks of it. The
    // defaults go to the game's owners; tests put their own in.
    class Services
    {
    public:
        virtual ~Services();
        // Interactor type of player 0: 0 direct control, 11 karma powers.
        virtual int PlayerInteractorType();
        virtual bool HasCamera();
        virtual bool IsCameraFarFromTav();
        virtual bool IsTavSwitchingInProgress();
        virtual bool HasSelectedTav();
        virtual bool IsSelectedInVehicle();
        virtual bool IsSelectedDying();
        virtual bool IsSelectedInWater();
        virtual bool IsSelectedIdle();
        // Category (data word 59) of the running interaction's stack
        // object; -1 without one.
        virtual int SelectedActionObjectCategory();
        virtual bool IsSelectedBurningOrFailing();
        virtual bool IsLifetimeHappinessShowing();
        virtual bool IsMessageShowing(unsigned int type);
        virtual int GetFlowRequest();
        virtual void SetFlowRequest(int request);
        virtual bool IsNewGame();
        virtual bool IsTavOnHomeLot();
        virtual bool IsAuthorMode();
        virtual int CountFiresOnPlayerLot();
        // Whether every member of the selected Tav's household is spawned.
        virtual bool IsHouseholdSpawned();
        virtual bool HasSimulator();
        virtual bool IsSimulatorPaused();
        virtual short GetGlobal(int index);
        virtual int GetDayOfWeekNumeral();
        virtual std::u16string GetTimeString(int hour, int minute);
        virtual std::u16string GetUIString(const char* key);
        virtual void SetUIDBString(const char* name, const std::u16string& text);
        virtual void SetUIDBInt(const char* name, int value);
        virtual void SetTutorialPlayed(int tutorial);
        virtual void ShowTutorialWindow(const std::u16string& text);
        virtual void SetOverrideDialogReturnCode(int code);
        virtual int GetLoadedLotNumber();
        virtual int GetCurrentGameTimeWord();
        // The selected Tav's neighbour id; -1 without one.
        virtual int GetSelectedNeighborId();
        virtual void SetMAKNeighborId(int id);
        virtual void InitDirectControlData();
        virtual void DestroyInGameSingletons();
        virtual void ResetMessageWindows();
    };
    static void SetServices(Services* services);
    static Services& GetServices();

    // Told of each screen the arbiter opens into its slots, and when the
    // answer to whether a screen may open turns to a refusal and when it
    // turns back; a screen asked about again and again (the pie menu asks
    // every frame) is told once per change. Null tells nobody.
    enum class Answer
    {
        kOpened,
        kRefused,
        kAllowedAgain,
    };
    using AnswerObserver = void (*)(int id, Answer answer);
    static void SetAnswerObserver(AnswerObserver observer);
    // The screen or condition an id stands for, in words ("pie menu").
    static const char* TargetName(int id);

    // What the screens themselves are made by: the libraries that hold them
    // install their makers; a screen without a maker does not open.
    struct Factories
    {
        std::function<std::shared_ptr<PieMenuView>()> pieMenu;
        std::function<std::shared_ptr<LiveModeDisplay>()> liveMode;
        std::function<std::shared_ptr<UIObjectBase>(short level0, short level1)> tavMenu;
        std::function<std::shared_ptr<UIObjectBase>(int mode, unsigned int a, short b)> townView;
        std::function<std::shared_ptr<UIObjectBase>(
            const std::unordered_map<short, short>& fullTime, const std::unordered_map<short, short>& partTime,
            CBFunctor3<short, short, bool>& accept, CBFunctor0& cancel, const Neighbor* tav)>
            careerSelection;
        std::function<std::shared_ptr<UIObjectBase>(short career, short level, bool partTime, CBFunctor1<short>& result,
                                                    CBFunctor0& close)>
            careerAction;
        std::function<std::shared_ptr<UIObjectBase>(unsigned int icon, const ELocString& title,
                                                    const ELocString& description, CBFunctor1<int>& answer)>
            opportunity;
        std::function<std::shared_ptr<UIObjectBase>(unsigned int, short)> shopping;
        std::function<std::shared_ptr<UIObjectBase>(int item)> buildBuy;
        // The open build/buy screen hears of a change of the funds.
        std::function<void()> buildBuyFundsChanged;
        std::function<std::shared_ptr<UIObjectBase>(int filter, int value, int skill, bool flag)> tavPicker;
        std::function<std::shared_ptr<UIObjectBase>(ePauseMenuFlags flags, CBFunctor0 onClose)> pauseMenu;
        std::function<std::shared_ptr<UIObjectBase>()> tavSwitcher;
        std::function<std::shared_ptr<UIObjectBase>()> kickOut;
    };
    static Factories& GetFactories();

    // The custom-UI result record.
    struct stOrvikResult
    {
        short valueA = -1;
        short valueB = -1;
        bool cancelled = false;
        EVec3 position;
        std::vector<short> ids;

        void Reset()
        {
            valueA = -1;
            valueB = -1;
            cancelled = false;
            ids.clear();
        }
    };

    struct stLastRefreshValue
    {
        int global7 = kNeverSeen;
        int global1 = kNeverSeen;
        int minute = kNeverSeen;
        char timeText[kTimeTextSize] = {};
    };

    InGameArbiter();
    ~InGameArbiter() override;

    // The arbiter alive now, or null.
    static InGameArbiter* Existing();

    void SetVariable(const char* name, const char* value) override;
    char* GetVariable(const char* name) override;
    void Update() override;
    void Draw(ERC*) override {}

    // Arbitration.
    bool CanCreateTarget(int id) override;
    bool CanDoAction(int id) override;
    bool CanOtherEventBlockTarget(int id);
    bool CanMemoryTargetBlockTarget(int id);
    bool CanActiveInGameTargetBlockTarget(int id);
    static bool ShouldBlockTarget(int candidate, int blocker);
    static bool IsTargetInList(int id, std::uint64_t mask);
    static const stInGameTargetInfo* GetTargetInfo(int id);
    static int GetTargetPriority(int id);
    static std::uint64_t GetAllowTargetList(int id);
    static std::uint64_t GetBlockTargetList(int id);
    static bool ShouldLiveModeToTop(int id);
    static bool ShouldTNSToTop(int id);
    void EnableTarget(int id, bool on);
    bool IsTargetEnabled(int id) const;
    static bool IsTargetIDValid(int id, bool flag = false);
    bool IsTargetActive(int id) const;
    bool IsNewGame();
    bool IsTavOnHomeLot();
    bool IsTavCurrentlyInWater();

    // Openers.
    void CreateTavMenuTarget(short level0, short level1);
    void CreateTownView(int mode, unsigned int a, short b);
    void SpawnCareerSelection(const std::unordered_map<short, short>& fullTime,
                              const std::unordered_map<short, short>& partTime, const Neighbor* tav);
    void StartCareerAction(short career, short level, bool partTime);
    void SpawnOpportunity(unsigned int icon, const ELocString& title, const ELocString& description);
    void StartShopping(unsigned int kind, short objectId);
    void CreateBuildBuyTarget(int item);
    void CreateTavPickerTarget(int filter, int value, int skill, bool flag);
    void CreatePauseMenuTarget(ePauseMenuFlags flags, CBFunctor0 onClose) override;
    void CreateTarget(int id) override;

    // Slots.
    void SetTarget(int id, std::shared_ptr<UIObjectBase> screen) override;
    void DestoryTarget(int id);
    void ResetAllExcept(int keep);
    void ResetAll() { ResetAllExcept(eIGT_None); }
    void KillAll() override;
    static void NotifyFamilyFundChanged();
    void LaunchMAKInGame(int mode, short neighbourId);

    std::shared_ptr<UIObjectBase> GetTarget(int id) const;
    std::shared_ptr<UIObjectBase> GetTavSwitcher() const { return GetTarget(eIGT_TavSwitcher); }
    std::shared_ptr<UIObjectBase> GetBuildBuy() const { return GetTarget(eIGT_BuildBuy); }
    std::shared_ptr<UIObjectBase> GetCareerAction() const { return GetTarget(eIGT_CareerAction); }
    std::shared_ptr<UIObjectBase> GetPauseMenu() override { return GetTarget(eIGT_PauseMenu); }
    std::shared_ptr<PieMenuView> GetPieMenu() override { return mPieMenu; }
    std::shared_ptr<LiveModeView> GetLiveMode() override { return mLiveMode; }
    std::shared_ptr<LiveModeDisplay> GetLiveModeDisplay() const { return mLiveMode; }
    std::shared_ptr<TNSTarget> GetTNS() override { return mTNS; }
    std::shared_ptr<UpperLeftTarget> GetUpperLeft() const { return mUpperLeft; }

    // Refresh cycle and clock.
    void Load();
    bool CanOpenEntryMap();
    void OpenPendingEntryMap();
    void RefreshTargets() override;
    bool CanRefresh() const;
    void ExitNDelete() override;
    void UpdateDayOfWeek();
    void UpdateTime();

    unsigned int GetLoadStep() const { return mLoadStep; }
    unsigned int GetRefreshStep() const { return mRefreshStep; }
    const stLastRefreshValue& GetLastRefreshValue() const { return mLast; }
    stOrvikResult& GetResult() { return mResult; }

    // The callback slots the career and opportunity managers fill before
    // they ask for a popup.
    CBFunctor3<short, short, bool>& JobOfferAccept() { return mJobOfferAccept; }
    CBFunctor0& JobOfferCancel() { return mJobOfferCancel; }
    CBFunctor1<short>& CareerActionResult() { return mCareerActionResult; }
    CBFunctor0& CareerActionClose() { return mCareerActionClose; }
    CBFunctor1<int>& OpportunityAnswer() { return mOpportunityAnswer; }

    // The behaviour trees' custom screens. A screen a tree asks for through
    // these is the one whose refusal answers the tree's waiting dialog.
    void CreateTavPickerTarget(int kind, short filter, int flags, bool option) override;
    void LaunchMAKInGame(Neighbor* record, int mode) override;
    void CreateTownView(int mode, short a, short b) override;
    void StartShopping(short kind, short objectId) override;
    short GetPickedTavID() override { return mResult.valueA; }
    bool WasCancelled() override { return mResult.cancelled; }
    short GetSecondResult() override { return mResult.valueB; }
    // The id the waiting tree asked for; eIGT_None when none waits.
    int GetTreeRequest() const { return mTreeRequest; }

    // The action queue's view of the resident screens.
    UpperLeftView* GetAction() override;
    bool HasHUD() override { return mLiveMode != nullptr; }

private:
    // Asks as a tree's request: a refusal answers that tree.
    void AsTreeRequest(int id, const std::function<void()>& open);
    bool IsBlockedFrom(int id);
    void Open(int id, std::shared_ptr<UIObjectBase> screen);

    CBFunctor3<short, short, bool> mJobOfferAccept;
    CBFunctor0 mJobOfferCancel;
    CBFunctor1<short> mCareerActionResult;
    CBFunctor0 mCareerActionClose;
    CBFunctor1<int> mOpportunityAnswer;
    stOrvikResult mResult;
    std::shared_ptr<LiveModeDisplay> mLiveMode;
    std::shared_ptr<UpperLeftTarget> mUpperLeft;
    std::shared_ptr<PieMenuView> mPieMenu;
    std::shared_ptr<TNSTarget> mTNS;
    std::shared_ptr<UIObjectBase> mSlots[kSlots];
    unsigned int mLoadStep = 0;
    // A new game's entry map that the load could not open yet.
    bool mEntryMapPending = false;
    unsigned int mRefreshStep = 0;
    UIStringGenerator mDayKeys{"day_%s", 8, 1};
    stLastRefreshValue mLast;
    bool mEnabled[kSlots];
    int mTreeRequest = eIGT_None;
    // The last answer of each id was a refusal.
    bool mRefused[eIGT_Count] = {};
};

// Installs the arbiter's factory for the HUD layer, the game's services
// bound to their owners, and the in-game screen the trees reach.
void InstallInGameScreens();

} // namespace UI
