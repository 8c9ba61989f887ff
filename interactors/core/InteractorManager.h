// The owner of every player's interactors: fourteen slots a player, the one
// active interactor of each, the change that waits for the next frame, the
// input sessions, and the switch of the active lot as the player walks.
#pragma once

#include "engine/core/EClock.h"
#include "interactors/core/Interactor.h"
#include "interactors/core/InteractorInputManager.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace InteractorModule
{

class InteractorVisualizer;

class InteractorManager
{
public:
    struct InteractorParams
    {
        int playerCount = -1;
        int maxPlayerCount = -1;
    };
    struct ActiveInteractor
    {
        InteractorType type = kAnyInteractor;
        Interactor* interactor = nullptr;
    };
    static constexpr int kSlotCount = 14;
    static constexpr int kMaxPlayers = 8;
    // Makes the interactor of one slot; the families install theirs, and a
    // slot without one stays empty.
    using Creator = Interactor* (*)();

    static InteractorManager* GetSingleton();
    // The singleton, or null before the first GetSingleton.
    static InteractorManager* Instance() { return s_pInteractorManager; }
    static void DestroySingleton();
    static InteractorInputManager* GetInputManager() { return s_pInputManager; }
    static InteractorVisualizer* GetVisualizer() { return s_pVisualizer; }
    static void SetCreator(InteractorType slot, Creator creator);
    // Whether an object tool (grab, place, hut) has an object in hand; the
    // object tools install it, and without it nobody holds anything.
    using HoldsObject = bool (*)(const Interactor& tool);
    static void SetHoldsObject(HoldsObject query) { s_holdsObject = query; }
    // How the visualizer is made (and initialised) and ended (shut down and
    // deleted); its family installs them, and without them nothing draws.
    struct VisualizerHooks
    {
        InteractorVisualizer* (*create)() = nullptr;
        void (*destroy)(InteractorVisualizer*) = nullptr;
    };
    static void SetVisualizerHooks(const VisualizerHooks& hooks) { s_visualizerHooks = hooks; }

    void Initialize(InteractorParams& params);
    void Shutdown();
    void Update(float dt);

    template <class Params>
    bool ChangeActiveInteractor(const Params* params)
    {
        return params && QueueChange(*params);
    }
    bool ChangeActiveInteractorToNull(int player);

    InteractorType GetPlayerInteractorType(int player) const;
    Interactor* GetPlayerInteractor(int player, InteractorType type) const;
    const InteractorInfo& GetPlayerInteractorInfo(int player) const;
    bool PlayerInteractorIsBuildAndBuy(int player) const;
    bool IsPlayerUsingObject(int player) const;
    bool IsValidPlayerId(int player) const;
    bool IsInitialized() const { return mInitialized; }
    // True while the tools show their loading icon; build/buy does not close then.
    static bool IsLoadingIconActivated() { return sbLoadingIconActivated; }
    // The interactor of a slot of the player's set, active or not.
    Interactor* GetSlot(int player, InteractorType slot) const;

    // The pause after a private lot is entered, seconds of real time.
    static constexpr float kPrivateLotPause = 2.0f;

private:
    InteractorManager() = default;
    bool QueueChange(const Interactor::InteractorParams& params);
    void CreatePlayerInteractorSets();
    void DestroyPlayerInteractorSets();
    void UpdateActivePlayerInteractors(float dt);
    void SwitchLogicalLot();

    bool mInitialized = false;
    InteractorParams mParams;
    std::vector<std::vector<Interactor*>> mSets;
    std::vector<ActiveInteractor> mActive;
    std::vector<std::pair<InteractorType, Interactor::InteractorParams*>> mPending;
    std::uint8_t mPendingMask = 0;
    std::vector<InteractorInfo> mInfos;

    static InteractorManager* s_pInteractorManager;
    static InteractorInputManager* s_pInputManager;
    static InteractorVisualizer* s_pVisualizer;
    static bool sbLoadingIconActivated;
    static bool sbNewLotActivated;
    static QTimer s_lotPauseTimer;
    static Creator s_creators[kSlotCount];
    static HoldsObject s_holdsObject;
    static VisualizerHooks s_visualizerHooks;
};

// The flow starts the module when a house is entered and ends it when the
// house is left.
void InitializeInteractorModule();
void ShutdownInteractorModule();
// The build/buy tools' camera filter: the player's session's filter on the
// game camera; false without a session or a camera.
bool SetCameraFilter(int player);
bool ClearCameraFilter(int player);

} // namespace InteractorModule
