// How live mode gets a lot into play: the live-mode start (flow state 19),
// which loads the lot's data, sets the current house, has the save/load
// machine bring the house's contents, loads the house on the background
// thread, selects the player's persons and starts the simulator, camera and
// sounds; and the change of house (flow state 20, 'CHNG'), which demolishes
// the lot, saves, unloads and loads the next house. Both run behind the
// loading screen one stage an update.
#pragma once

#include "game/flow/StateMachine.h"

class EResource;

// What the start and the change of house wait for and hand to the rest of
// the game. The game's are the real background calls, streamer, resource
// loader and save/load machine; a test stands in for them.
class LiveModeLoadServices
{
public:
    virtual ~LiveModeLoadServices() = default;
    virtual bool IsBackgroundIdle();
    virtual bool IsStreamerIdle();
    virtual bool IsStreamerMissingMemory();
    virtual bool IsResourceLoaderBusy();
    virtual bool IsPersonDataIdle();
    virtual void SetCurHouse();
    virtual void LoadHouse();
    virtual void CurHouseInit();
    virtual void FlushResQueue();
    virtual void SetGameModeAndResumeSounds();
    // The save/load machine's house-contents load (1) and save (2).
    virtual void Request(int request);
    // 0 while pending, 1 done, 2 or 3 refused.
    virtual int PollResult(int request);
    // A data set by name; null when there is none.
    virtual EResource* RequestDataset(const char* name);
    virtual bool IsDatasetLoaded(EResource* dataset);
    // mode 0 drops the reference, 1 releases it asynchronously.
    virtual void ReleaseDataset(EResource* dataset, int mode);
    virtual EResource* RequestHousePreload(int house);
    // The lot tree's mid-lot objects and its modifiers at the game's time.
    virtual void BuildLotTree();
    virtual void StartupRegionObjects();
    virtual void StartupRegionShells();
};

LiveModeLoadServices& GetLiveModeLoadServices();
// Null restores the game's own.
void SetLiveModeLoadServices(LiveModeLoadServices* services);

// State 19.
class LiveModeInitState : public StateMachineState
{
public:
    static constexpr int kId = 19;
    static constexpr int kStages = 35;
    // A house whose contents the save/load machine refuses this often is
    // given up.
    static constexpr int kLoadRefusals = 3;

    LiveModeInitState() : StateMachineState(kId, -1) {}

    void Reset() override;
    void Update(float dt) override;

    bool DatasetPendingAddRefAsync() const { return mpPending != nullptr; }
    void DatasetFinishAddRefAsync();

private:
    // One stage; true when the update goes on into the next stage.
    bool Step(float dt);

    EResource* mpPending = nullptr;
    EResource* mpGlobal = nullptr;
    int mRefusals = 0;
};

// State 20: a machine of its own whose four states demolish, save, unload
// and load.
class LiveModeChangeHouseStateMachine : public StateMachine
{
public:
    static constexpr int kId = 20;
    static constexpr int kMachineId = static_cast<int>(0x43484E47); // 'CHNG'
    enum StateId : int
    {
        kDemolish = 0,
        kSave = 1,
        kUnload = 2,
        kLoad = 3,
    };
    // What the machine returns to live mode.
    static constexpr int kChanged = 2;
    static constexpr int kFailed = 1;

    LiveModeChangeHouseStateMachine() : StateMachine(kId, kMachineId) {}

    void Startup() override;
    void Reset() override;
    void Shutdown() override;

    // The house the player was leaving, loaded again when the save fails.
    int GetOldHouse() const { return mOldHouse; }
    void SetOldHouse(int house) { mOldHouse = house; }
    // The save failed and the old house is being loaded again.
    bool IsSaveFailed() const { return mSaveFailed; }
    void SetSaveFailed(bool on) { mSaveFailed = on; }

private:
    int mOldHouse = 0;
    bool mSaveFailed = false;
};
