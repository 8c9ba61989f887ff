// The owners of the logical controllers: the base manager with the player
// mapping, the classic pad manager, and the remote manager the engine drives
// (reached through _pCtrlMan).
#pragma once

#include "engine/console/input/EController.h"
#include "engine/console/input/ENgcController.h"
#include "engine/console/input/EWiiController.h"
#include "engine/core/EClock.h"

class EControllerManager
{
public:
    static constexpr int kMaxControllers = 4;

    EControllerManager();
    virtual ~EControllerManager();
    EControllerManager(const EControllerManager&) = delete;
    EControllerManager& operator=(const EControllerManager&) = delete;

    virtual void Update();
    virtual bool Init();
    virtual void Reserved3() {}
    virtual void ToggleDPD(bool on) { (void)on; }
    virtual bool IsDPDEnabled() const { return false; }
    virtual void Flush();
    // The engine's stop hook at the end of the application thread: the
    // controllers go, so that the next Init (a restarted engine) starts
    // from none. Stops every motor first.
    virtual void Stop();

    void MapPlayerToController(int controller, int player);
    void UnmapPlayer(int player);
    bool GetPlayerMapped(int player) const;
    int GetPlayerControllerIndex(int player) const;
    EController* GetPlayerController(int player) const;
    EController* GetController(int index) const;
    int FindActiveController() const;
    void MapControllerCommands(EBtnToCmdAssoc* table, int count);
    // Asks controllers 0 to 3 in order; the first that answers true wins,
    // and its index goes to *index when given.
    bool GetCmdResultAllCtrl(std::uint32_t command, EController::MaskGetter anyMask, EController::MaskGetter allMask,
                             bool oneShot, int* index, std::uint32_t filter);
    void ClearAllControllersFilters();

    // Host: called at the end of every update (the headless input trace).
    using HostObserver = void (*)(const EControllerManager& manager);
    void SetHostObserver(HostObserver observer) { mHostObserver = observer; }

    // The four logical controllers the game sees.
    static EController* _ctrlPads[kMaxControllers];
    // When each controller was last active; made zero with the managers.
    static QTimer _ctrlLastActivetime[kMaxControllers];

protected:
    int mPlayerController[kMaxControllers] = {0, 1, 2, 3};
    bool mPlayerMapped[kMaxControllers] = {false, false, false, false};
    HostObserver mHostObserver = nullptr;
};

class ENgcControllerManager : public EControllerManager
{
public:
    ~ENgcControllerManager() override;
    void Update() override;
    bool Init() override;
    void Stop() override;

    ENgcController* GetPadController(int index) const;

    static ENgcController* _ngcCtrlPads[kMaxControllers];

protected:
    PADStatus mPads[kMaxControllers];
};

class EWiiControllerManager : public ENgcControllerManager
{
public:
    static constexpr int kRecordsPerChannel = 16;

    EWiiControllerManager();
    ~EWiiControllerManager() override;
    void Update() override;
    bool Init() override;
    void Stop() override;
    void ToggleDPD(bool on) override;
    bool IsDPDEnabled() const override { return mPointerEnabled; }

    // HOME in the newest sample of the channel (of every channel for 4 and
    // above); with clear the bit is taken out of the sample.
    bool WasHomeButtonPressed(bool clear, unsigned channel);
    const EWPADInfo* GetWPADInfo(unsigned controller) const;

    static EWiiController* _wiiCtrlPads[kMaxControllers];

private:
    KPADStatus mRecords[kMaxControllers][kRecordsPerChannel];
    int mChannelCount = kMaxControllers;
    std::int32_t mReadCount[kMaxControllers] = {};
    bool mPointerEnabled = false;
    bool mInitialised = false;
};

extern EControllerManager* _pCtrlMan;
extern EWiiControllerManager _wiiCtrlMan;
