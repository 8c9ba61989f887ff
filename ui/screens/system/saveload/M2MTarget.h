// The save-slot menu: the front door of every save and every load. The
// flow sets "MEM_source" and makes one; the menu asks what is needed (save
// before leaving? which of the three saves?), runs the load or the save
// flow, polls it once a frame and finally posts one game-flow request that
// tells the flow where to go. An older widget-layout screen (screen 31,
// layout "M2M") that lays its list out itself, plus yes/no questions in the
// message window. It always works on the console's own storage.
#pragma once

#include "engine/core/EMemoryCard.h"
#include "interactors/pointer/PointerMenus.h"
#include "simulation/base/common/BString.h"
#include "simulation/objects/services/UIDialog.h"
#include "ui/core/base/UIObjectBase.h"
#include "ui/core/screens/UIReflow.h"
#include "ui/screens/system/saveload/MemCardSaveLoad.h"

#include <cstdint>
#include <memory>

class M2MTarget : public UIObjectBase, public UIDialog
{
public:
    static constexpr const char* kName = "M2MTarget";
    static constexpr int kScreen = 31;
    static constexpr int kUpdatePriority = 75;
    static constexpr int kSlots = 3;
    static constexpr int kAnswerSize = 128;
    // The list's box on the 640 x 448 stage.
    static constexpr int kCentreY = 224;
    static constexpr int kBoxWidth = 432;
    static constexpr int kTextBoxWidth = 368;
    static constexpr int kTextBoxHeight = 200;
    static constexpr int kItemHeight = 34;
    static constexpr int kItemsGap = 22;
    static constexpr int kFrameMargin = 24;
    static constexpr float kBodyFontSize = 12.0f;

    enum Task : std::uint32_t
    {
        kTaskLoadRequested = 0,
        kTaskLeave = 1,
        kTaskLoading = 10,
        kTaskLoaded = 11,
        kTaskSaveBeforeLeaving = 12,
        kTaskLeaveWithoutSaving = 13,
        kTaskSaving = 16,
    };
    enum WidgetState : int
    {
        kHidden = 0,
        kFill = 1,
        kShown = 2,
        kLeaving = 3,
        kUnloading = 4,
        kFinished = 5,
    };
    // Where the caller came from ("MEM_source").
    enum Source : int
    {
        kSourceLoad = 0,
        kSourceCreateATav = 2,
        kSourceSave = 4,
        kSourceQuit = 7,
        kSourceSave8 = 8,
        kSourceSave9 = 9,
        kSourceSave10 = 10,
    };

    M2MTarget();
    ~M2MTarget() override;

    void SetVariable(const char* name, const char* value) override;
    char* GetVariable(const char* name) override;
    unsigned short* GetLocalizable(const char* name) override;
    void Update() override;

    void SelectionCallback(int choice) override;
    void DialogClosedCallback() override;

    void HideWidget();
    MemoryDevice_t GetDevice() const { return mPort.device; }
    bool IsFromCreateATav() const { return mFromCreateATav; }

    std::uint32_t GetTask() const { return mTask; }
    int GetWidgetState() const { return mWidgetState; }
    int GetItemCount() const { return mItemCount; }
    int GetSelection() const { return mSelection; }
    bool IsItemEnabled(int item) const;
    bool IsItemSelected(int item) const { return item >= 0 && item < kSlots && mItemSelected[item] != 0; }
    const BString2& GetItemText(int item) const { return mItems[item]; }
    int GetFrameHeight() const { return mFrameHeight; }
    int GetListTop() const { return mListTop; }
    int GetExitRequest() const { return mExitRequest; }
    const MemoryDevicePort_t& GetPort() const { return mPort; }
    MemCardSaveLoad* GetChild() const { return mpChild.get(); }

private:
    void UpdateWidgetState();
    void FillWidget();
    void SetupWidgetLayout();
    void ReflowButtonSelection();
    void UpdateSelection(int direction);
    void SetCurrState(int state);
    void PrepareLoadGame();
    void PollLoadSaveTarget();
    void OnSaveLoadSucceed();
    void OnSaveLoadFailed(bool);
    void StartLoadedGame();
    void ReturnFailureDestination();
    void OnCancel();
    void OnConfirm();
    void UnloadDialog();
    void DoPointerDpadEmulation();
    int CalcNumItems() const;
    bool CanSaveBeforeQuit() const;
    void StartSaving();
    void SpawnQuestion(const char* key, int selected);
    void SpawnSaveBeforeQuitMAKDialog();
    void SpawnSaveBeforeQuitGameDialog();
    void SpawnNoSaveBeforeQuitDialog();
    static void ResetPort(MemoryDevicePort_t& port);
    static bool IsNone(std::int32_t value);

    MemoryDevicePort_t mPort;
    std::unique_ptr<MemCardSaveLoad> mpChild;
    std::uint32_t mTask = kTaskLoadRequested;
    std::uint32_t mInitialTask = kTaskLoadRequested;
    UIReflow mReflow;
    bool mLoaded = false;
    BString2 mBody;
    BString2 mItems[kSlots];
    std::uint8_t mItemSelected[kSlots] = {0, 0, 0};
    // Whether each slot held a save that loads when the list was filled.
    bool mSlotValid[kSlots] = {false, false, false};
    int mFrameHeight = -1;
    int mListTop = 0;
    int mWidgetState = kHidden;
    int mPrevWidgetState = kHidden;
    unsigned int mButtonFilter = 0;
    bool mPending = false;
    int mItemCount = 0;
    int mSelection = 0;
    int mExitRequest = 0;
    int mSource = -1;
    bool mFromCreateATav = false;
    bool mFromSource8Or10 = false;
    InteractorModule::PointerToMenuInteractor mPointer;
};
