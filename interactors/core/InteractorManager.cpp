/*
 * Builds a set of interactors for each player and keeps at most one of them running per player.
 * Requests to change it go into a one-entry queue per player, marked by a bit in a mask, and the
 * next update stops the old interactor and starts the new one. Update drives the frame: input
 * sessions, then the running interactors, then the check for a lot change under player 0. The
 * input manager and the visualizer have to outlive the interactors that use them, so both a
 * restart and a shutdown tear the interactors down first.
 */
#include "interactors/core/InteractorManager.h"

#include "engine/console/input/EControllerManager.h"
#include "interactors/core/InteractorHost.h"
#include "presentation/camera/CameraDirector.h"
#include "presentation/camera/ETavsCam.h"
#include "presentation/house/EHouse.h"
#include "simulation/base/tree/cSimulator.h"
#include "simulation/world/grid/LotsLayout.h"

namespace InteractorModule
{

namespace
{

// The order the sets are built in; slots 8 and 10 are never filled.
constexpr InteractorType kCreateOrder[] = {0, 2, 1, 3, 7, 4, 5, 6, 9, 11, 12, 13};
constexpr InteractorType kDestroyOrder[] = {0, 2, 1, 3, 7, 4, 5, 6, 8, 9, 10, 11, 12, 13};

ETavsCam* FirstCamera()
{
    CameraManager* cameras = CameraManager::GetSingleton();
    return cameras ? cameras->GetCamera() : nullptr;
}

} // namespace

InteractorManager* InteractorManager::s_pInteractorManager = nullptr;
InteractorInputManager* InteractorManager::s_pInputManager = nullptr;
InteractorVisualizer* InteractorManager::s_pVisualizer = nullptr;
bool InteractorManager::sbLoadingIconActivated = false;
bool InteractorManager::sbNewLotActivated = false;
QTimer InteractorManager::s_lotPauseTimer;
InteractorManager::Creator InteractorManager::s_creators[kSlotCount] = {};
InteractorManager::HoldsObject InteractorManager::s_holdsObject = nullptr;
InteractorManager::VisualizerHooks InteractorManager::s_visualizerHooks;

InteractorManager* InteractorManager::GetSingleton()
{
    if (!s_pInteractorManager)
        s_pInteractorManager = new InteractorManager();
    return s_pInteractorManager;
}

// Shutdown must come before the delete: the class has no destructor of its own, and the sets,
// pending parameters, input manager and visualizer are raw pointers released there.
void InteractorManager::DestroySingleton()
{
    if (!s_pInteractorManager)
        return;
    s_pInteractorManager->Shutdown();
    delete s_pInteractorManager;
    s_pInteractorManager = nullptr;
}

// Creators are read when the sets are built, so one installed after Initialize takes effect at the
// next Initialize. Slots out of range, and slots 8 and 10, are ignored without a report.
void InteractorManager::SetCreator(InteractorType slot, Creator creator)
{
    if (slot >= 0 && slot < kSlotCount && slot != 8 && slot != 10)
        s_creators[slot] = creator;
}

// Can be called again on a running manager; changes still waiting are then dropped without being
// started. A player count of 0 is accepted and leaves no valid player id. mInitialized is set
// last, so during a first start any request made from OnCreate is refused.
void InteractorManager::Initialize(InteractorParams& params)
{
    // Refused parameters are not kept either: a larger player count than
    // the sets were built for would let players past the sets through.
    if (params.playerCount < 0 || params.maxPlayerCount < 0 || params.playerCount > params.maxPlayerCount)
        return;
    // The old interactors close their sessions while the old input manager
    // still holds them.
    if (mInitialized)
        DestroyPlayerInteractorSets();
    mParams = params;
    delete s_pInputManager;
    s_pInputManager = new InteractorInputManager(params.playerCount);
    // The new interactors build their resource sets on the new visualizer.
    if (s_visualizerHooks.destroy && s_pVisualizer)
        s_visualizerHooks.destroy(s_pVisualizer);
    s_pVisualizer = s_visualizerHooks.create ? s_visualizerHooks.create() : nullptr;
    CreatePlayerInteractorSets();
    const auto players = static_cast<std::size_t>(params.playerCount);
    mActive.assign(players, ActiveInteractor{});
    mPendingMask = 0;
    // The queue owns its cloned parameters, so they are freed before the entries are overwritten.
    for (auto& entry : mPending)
        delete entry.second;
    mPending.assign(players, {kAnyInteractor, nullptr});
    mInfos.assign(players, InteractorInfo{});
    sbLoadingIconActivated = false;
    sbNewLotActivated = false;
    mInitialized = true;
}

// Interactors go first because their OnStop and OnDestroy can still use the visualizer and the
// input sessions. A second call returns at once, so DestroySingleton can follow
// ShutdownInteractorModule.
void InteractorManager::Shutdown()
{
    if (!mInitialized)
        return;
    DestroyPlayerInteractorSets();
    if (s_visualizerHooks.destroy && s_pVisualizer)
        s_visualizerHooks.destroy(s_pVisualizer);
    s_pVisualizer = nullptr;
    delete s_pInputManager;
    s_pInputManager = nullptr;
    for (auto& entry : mPending)
        delete entry.second;
    mPending.clear();
    mActive.clear();
    mInfos.clear();
    mPendingMask = 0;
    mInitialized = false;
}

void InteractorManager::CreatePlayerInteractorSets()
{
    mSets.assign(static_cast<std::size_t>(mParams.playerCount), std::vector<Interactor*>(kSlotCount, nullptr));
    for (std::size_t player = 0; player < mSets.size(); ++player)
    {
        for (InteractorType slot : kCreateOrder)
        {
            if (!s_creators[slot])
                continue;
            Interactor* interactor = s_creators[slot]();
            if (!interactor)
                continue;
            // The player id is set before OnCreate so that OnCreate can use it.
            interactor->SetPlayerId(static_cast<int>(player));
            mSets[player][static_cast<std::size_t>(slot)] = interactor;
            interactor->OnCreate();
        }
    }
}

void InteractorManager::DestroyPlayerInteractorSets()
{
    for (std::size_t player = 0; player < mSets.size(); ++player)
    {
        // The running interactor is stopped before anything in its set is destroyed, so OnStop
        // does not meet a deleted member of that set.
        if (player < mActive.size() && mActive[player].interactor)
        {
            mActive[player].interactor->OnStop();
            mActive[player] = ActiveInteractor{};
        }
        for (InteractorType slot : kDestroyOrder)
        {
            Interactor*& interactor = mSets[player][static_cast<std::size_t>(slot)];
            if (!interactor)
                continue;
            interactor->OnDestroy();
            delete interactor;
            interactor = nullptr;
        }
    }
    mSets.clear();
}

// Stores a heap clone, so the caller's parameters may live on the stack, as in
// InitializeInteractorModule. Returns false when the player is invalid or a real change already
// waits: the first request wins until the next update takes it.
bool InteractorManager::QueueChange(const Interactor::InteractorParams& params)
{
    const int player = params.player;
    if (!IsValidPlayerId(player))
        return false;
    auto& pending = mPending[static_cast<std::size_t>(player)];
    // IsValidPlayerId has capped the player at 7, so the bit fits the eight-bit mask: player 2
    // gives 1 << 2 = 4.
    const std::uint8_t bit = static_cast<std::uint8_t>(1u << player);
    // One change waits per player; a wait for none may be replaced.
    if ((mPendingMask & bit) && (pending.first != kAnyInteractor || pending.second))
        return false;
    mPendingMask = static_cast<std::uint8_t>(mPendingMask | bit);
    delete pending.second;
    pending = {params.type, params.Clone()};
    return true;
}

// Queues a stop with nothing to follow it. It yields to whatever already waits, whereas a later
// QueueChange may overwrite it, so a stop and then a start within one frame become a direct
// switch.
bool InteractorManager::ChangeActiveInteractorToNull(int player)
{
    if (!IsValidPlayerId(player))
        return false;
    const std::uint8_t bit = static_cast<std::uint8_t>(1u << player);
    if (mPendingMask & bit)
        return false;
    mPendingMask = static_cast<std::uint8_t>(mPendingMask | bit);
    mPending[static_cast<std::size_t>(player)] = {kAnyInteractor, nullptr};
    return true;
}

void InteractorManager::UpdateActivePlayerInteractors(float dt)
{
    for (std::size_t p = 0; p < mActive.size(); ++p)
    {
        ActiveInteractor& active = mActive[p];
        const std::uint8_t bit = static_cast<std::uint8_t>(1u << p);
        if (mPendingMask & bit)
        {
            // The request leaves the queue before OnStop or OnStart runs, so a change queued from
            // inside those calls is kept for the next frame instead of being refused.
            mPendingMask = static_cast<std::uint8_t>(mPendingMask & ~bit);
            const InteractorType newType = mPending[p].first;
            Interactor::InteractorParams* params = mPending[p].second;
            mPending[p] = {kAnyInteractor, nullptr};
            // Asking for the type already running with the same callback leaves it untouched: no
            // OnStop, no OnStart, and the new parameters are simply freed. With another callback
            // it is stopped and started again.
            const bool same = active.interactor && params ? active.interactor->SameNotify(&params->callback) : false;
            const bool keep = active.type == newType && same;
            if (active.type != kAnyInteractor && !keep && active.interactor)
            {
                active.interactor->OnStop();
                active.interactor = nullptr;
            }
            if (newType != kAnyInteractor && !keep)
            {
                Interactor* next =
                    newType >= 0 && newType < kSlotCount ? mSets[p][static_cast<std::size_t>(newType)] : nullptr;
                if (next)
                {
                    active = {newType, next};
                    // The camera is lent for the call and taken back after it, so the interactor
                    // is not left with a camera pointer between frames.
                    next->SetCamera(FirstCamera());
                    next->OnStart(params);
                    next->SetCamera(nullptr);
                }
                else
                {
                    // An empty slot leaves nothing running.
                    active = ActiveInteractor{};
                }
            }
            if (newType == kAnyInteractor)
                active = ActiveInteractor{};
            // The clone dies here, after OnStart; an interactor must copy what it wants to keep.
            delete params;
        }
        if (active.type != kAnyInteractor && active.interactor)
        {
            ETavsCam* camera = FirstCamera();
            active.interactor->SetCamera(camera);
            if (EHouse* house = GetCurHouse(); house && house->GetObjectManager())
                active.interactor->UpdateObjectHighlights(house->GetObjectManager());
            active.interactor->Update(dt);
            // GetPlayerInteractorInfo returns this snapshot, which is not refreshed while the
            // player has nothing running.
            active.interactor->GetInteractorInfo(mInfos[p]);
            if (camera)
            {
                EVec3 at = active.interactor->GetPosition();
                camera->ValidateCursorPosition(&at);
            }
            active.interactor->SetCamera(nullptr);
        }
    }
}

void InteractorManager::Update(float dt)
{
    if (!mInitialized)
        return;
    // With both flags set, a private lot has just been activated: input, interactors and lot
    // checks stand still until the timer reaches 2 seconds. Then the clock is hidden, the pause is
    // released and the same call goes on with a normal frame.
    if (sbLoadingIconActivated && sbNewLotActivated)
    {
        if (s_lotPauseTimer.Time() < kPrivateLotPause)
            return;
        GetInteractorHost().ShowLoadingClock(false);
        sbLoadingIconActivated = false;
        sbNewLotActivated = false;
        if (cSimulator* simulator = GetSimulator())
            simulator->ReleasePause();
    }
    s_pInputManager->Update(dt);
    UpdateActivePlayerInteractors(dt);
    SwitchLogicalLot();
}

// Follows player 0 alone. Entering a private lot takes several frames: the first shows the loading
// clock and returns, the next activates the lot, starts the timer and pauses the simulation, and
// Update then waits before undoing both.
void InteractorManager::SwitchLogicalLot()
{
    Interactor* interactor = mActive.empty() ? nullptr : mActive[0].interactor;
    LotsLayout* layout = GetTownLayout();
    if (!interactor || !layout)
        return;
    const EVec3 at = interactor->GetPosition();
    // The lot layout takes the second coordinate first: an interactor at x 10, y 25 asks about
    // (25, 10).
    const EVec2 q(at.y, at.x);
    if (!layout->IsPrivateLogicalLotChangeWillOccur(q))
    {
        layout->ActivateLogicalLotFromPosition(q);
        return;
    }
    if (!sbLoadingIconActivated)
    {
        GetInteractorHost().ShowLoadingClock(true);
        sbLoadingIconActivated = true;
        return;
    }
    s_lotPauseTimer.Reset();
    layout->ActivateLogicalLotFromPosition(q);
    sbNewLotActivated = true;
    if (cSimulator* simulator = GetSimulator())
        simulator->IncPause();
}

InteractorType InteractorManager::GetPlayerInteractorType(int player) const
{
    return IsValidPlayerId(player) ? mActive[static_cast<std::size_t>(player)].type : kAnyInteractor;
}

// kAnyInteractor as the type means whatever is running; a specific type gives null unless it is
// the running one.
Interactor* InteractorManager::GetPlayerInteractor(int player, InteractorType type) const
{
    if (!IsValidPlayerId(player))
        return nullptr;
    const ActiveInteractor& active = mActive[static_cast<std::size_t>(player)];
    return type == kAnyInteractor || type == active.type ? active.interactor : nullptr;
}

// An invalid id falls back to player 0's info, or to a static default when there are no players.
// The reference points into mInfos, so do not keep it across Initialize or Shutdown.
const InteractorInfo& InteractorManager::GetPlayerInteractorInfo(int player) const
{
    static const InteractorInfo kNone;
    if (IsValidPlayerId(player))
        return mInfos[static_cast<std::size_t>(player)];
    return mInfos.empty() ? kNone : mInfos[0];
}

// Answers by slot number; of the slots that can be filled, 0, 1, 2 and 11 count as outside build
// and buy.
bool InteractorManager::PlayerInteractorIsBuildAndBuy(int player) const
{
    switch (GetPlayerInteractorType(player))
    {
    case 3:
    case 4:
    case 5:
    case 6:
    case 7:
    case 9:
    case 12:
    case 13:
        return true;
    default:
        return false;
    }
}

bool InteractorManager::IsPlayerUsingObject(int player) const
{
    switch (GetPlayerInteractorType(player))
    {
    case kGrabManipulator:
    case kPlaceManipulator:
    case kHutPlaceManipulator:
        break;
    default:
        return false;
    }
    const Interactor* tool = GetPlayerInteractor(player, kAnyInteractor);
    return tool && s_holdsObject && s_holdsObject(*tool);
}

bool InteractorManager::IsValidPlayerId(int player) const
{
    return mInitialized && player >= 0 && player < mParams.playerCount && player < kMaxPlayers;
}

Interactor* InteractorManager::GetSlot(int player, InteractorType slot) const
{
    if (!IsValidPlayerId(player) || slot < 0 || slot >= kSlotCount)
        return nullptr;
    return mSets[static_cast<std::size_t>(player)][static_cast<std::size_t>(slot)];
}

void InitializeInteractorModule()
{
    InteractorManager::InteractorParams params;
    params.playerCount = 1;
    params.maxPlayerCount = 2;
    InteractorHost& host = GetInteractorHost();
    EController* second = _pCtrlMan ? _pCtrlMan->GetController(1) : nullptr;
    if (!host.IsAuthorMode() && host.IsSecondPlayerEnabled() && second && (second->GetStatusFlags() & 1u))
        params.playerCount = 2;
    InteractorManager* manager = InteractorManager::GetSingleton();
    manager->Initialize(params);
    // Live mode starts again in the control mode player 0 last left.
    Interactor::InteractorParams first;
    first.type = host.GetPointerMode(0) == 1 ? kRayInteractor : kDirectControl;
    first.player = 0;
    // This is queued, not started: it takes effect in the first Update. With two players, player 1
    // has nothing running until a change is queued for it.
    manager->ChangeActiveInteractor(&first);
}

void ShutdownInteractorModule()
{
    if (CameraManager* cameras = CameraManager::GetSingleton())
        cameras->SetCamera(nullptr);
    // Instance is used instead of GetSingleton so that shutting down does not create a manager.
    // The object itself stays and can be initialized again.
    if (InteractorManager* manager = InteractorManager::Instance())
        manager->Shutdown();
}

bool SetCameraFilter(int player)
{
    InteractorInputManager* input = InteractorManager::GetInputManager();
    InteractorInputManager::InstanceData* session = input ? input->GetSessionData(player) : nullptr;
    ETavsCam* camera = FirstCamera();
    if (!session || !camera)
        return false;
    camera->SetControllerFilterId(session->GetFilterId());
    return true;
}

// Needs the input manager as well as a camera, so call it before the module shuts down; afterwards
// it returns false and leaves the camera as it is.
bool ClearCameraFilter(int player)
{
    InteractorInputManager* input = InteractorManager::GetInputManager();
    InteractorInputManager::InstanceData* session = input ? input->GetSessionData(player) : nullptr;
    ETavsCam* camera = FirstCamera();
    if (!session || !camera)
        return false;
    camera->ClearControllerFilterId();
    return true;
}

} // namespace InteractorModule
