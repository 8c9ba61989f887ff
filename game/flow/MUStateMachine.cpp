/*
 * Carries out storage requests for callers that post one and poll for its outcome. The first state
 * takes the pending request, calls a worker state and, in a later update, turns the value that
 * state returns into the result. A house load is one worker state; an auto-save is two, the outer
 * calling the inner and passing its answer up. Request and result are static, so they belong to no
 * instance, and the actual loading and saving goes through a replaceable Storage object.
 */
#include "game/flow/MUStateMachine.h"

#include "game/flow/StateMachineManager.h"
#include "game/save/TavsMemCardWrap.h"
#include "simulation/base/save/NghResFile.h"

int MUStateMachine::m_pendingRequest = 0;
int MUStateMachine::m_resultRequest = 0;
int MUStateMachine::m_result = 0;

const MemoryDevicePort_t MUStateMachine::kInMemoryPort{static_cast<MemoryDevice_t>(TavsMemCardWrap::kCacheOnlyDevice),
                                                       333};

namespace
{

MUStateMachine::Storage s_defaultStorage;
MUStateMachine::Storage* s_storage = &s_defaultStorage;

// Looks the flow machine up on each call, so nothing happens while there is none.
void SetFlowPaused(bool paused)
{
    if (StateMachine* flow = StateMachineManager::FindMachineById(MUStateMachine::kFlowMachineId))
    {
        if (paused)
            flow->PauseUpdate();
        else
            flow->UnpauseUpdate();
    }
}

// What a called state hands back to the one that called it.
constexpr int kReturnFailed = 1;
// Zero is kept free, because the states read a return value of 0 as no answer yet.
constexpr int kReturnDone = 2;

} // namespace

// Takes the next request and carries the called state's outcome back into
// the result.
class MUStatesProcessRequests : public StateMachineState
{
public:
    MUStatesProcessRequests() : StateMachineState(MUStateMachine::kStateProcessRequests, -1) {}

    void Update(float) override
    {
        const int returned = OwnerGetReturnVal();
        if (returned == kReturnDone || returned == kReturnFailed)
        {
            // The two sets of codes run in opposite order, so the value cannot be copied: a
            // returned 2 becomes result 1 (done), and a returned 1 becomes result 2 (failed).
            MUStateMachine::m_result =
                returned == kReturnDone ? MUStateMachine::kResultDone : MUStateMachine::kResultFailed;
            SetFlowPaused(false);
            // Without this the next update would find the same answer again and no further request
            // would be taken.
            OwnerResetReturnVal();
            return;
        }
        const int request = MUStateMachine::m_pendingRequest;
        if (request != MUStateMachine::kRequestLoadHouse && request != MUStateMachine::kRequestAutoSaveExisting)
            return;
        // Noted before the work starts, so that a poll can match the outcome to its request.
        // Clearing the pending code keeps the request from being taken twice.
        MUStateMachine::m_resultRequest = request;
        MUStateMachine::m_pendingRequest = MUStateMachine::kRequestNone;
        SetFlowPaused(true);
        if (request == MUStateMachine::kRequestLoadHouse)
            OwnerCallState(MUStateMachine::kStateLoadHouse);
        else
        {
            // The game goes on while its image is saved.
            SetFlowPaused(false);
            OwnerCallState(MUStateMachine::kStateAutoSaveExisting);
        }
    }
};

// Waits about a frame, loads the house at once, and waits for the timer to
// run out.
class MUStatesLoadHouse : public StateMachineState
{
public:
    MUStatesLoadHouse() : StateMachineState(MUStateMachine::kStateLoadHouse, -1) {}

    void Reset() override { mStep = 0; }
    void Update(float dt) override
    {
        // Once an answer has been given, the state does nothing more until that answer is reset.
        if (OwnerGetReturnVal() != 0)
            return;
        switch (mStep)
        {
        case 0:
            // With updates of 0.004 s the timer goes 0.006, 0.002 and the load follows in the next
            // update; one more brings it to -0.002 and the state returns. At 1/60 s one step is
            // enough for each wait, four updates in all.
            mTimer = 0.01f;
            mStep = 1;
            break;
        case 1:
            mTimer -= dt;
            // Written as "not greater", so a timer that is not a number also moves on and does not
            // wait for ever.
            if (!(mTimer > 0.005f))
                mStep = 2;
            break;
        case 2:
        {
            MUStateMachine::Storage& storage = MUStateMachine::GetStorage();
            // The house is looked up now and not when the request was posted. The load finishes
            // within this update, and any answer but 1 counts as failed.
            mLoaded = storage.LoadHouse(storage.CurrentHouse()) == 1;
            mStep = 3;
            break;
        }
        default:
            mTimer -= dt;
            if (!(mTimer > 0.0f))
                OwnerReturnFromState(mLoaded ? kReturnDone : kReturnFailed);
            break;
        }
    }

private:
    int mStep = 0;
    float mTimer = 0.0f;
    bool mLoaded = false;
};

class MUStatesTransitionAutoSaveExisting : public StateMachineState
{
public:
    MUStatesTransitionAutoSaveExisting() : StateMachineState(MUStateMachine::kStateAutoSaveExisting, -1) {}

    void Update(float) override
    {
        // The first update finds 0 and calls the saving state. A later 1 or 2 is accepted only
        // with mStep at 1, which shows that this state made the call, and goes up unchanged.
        const int returned = OwnerGetReturnVal();
        if (returned == 0)
        {
            OwnerCallState(MUStateMachine::kStateSaveExistingGame);
            mStep = 1;
        }
        else if (mStep == 1 && (returned == kReturnDone || returned == kReturnFailed))
        {
            // This class has no Reset of its own, so the step is put back by hand for the next
            // auto-save.
            mStep = 0;
            OwnerReturnFromState(returned);
        }
    }

private:
    int mStep = 0;
};

class MUStatesTransitionSaveExistingGame : public StateMachineState
{
public:
    MUStatesTransitionSaveExistingGame() : StateMachineState(MUStateMachine::kStateSaveExistingGame, -1) {}

    void Reset() override { mStep = 0; }
    void Update(float) override
    {
        // Either test alone stops a second save: the answer already given, or the step, which
        // Reset puts back to 0.
        if (OwnerGetReturnVal() != 0 || mStep != 0)
            return;
        mStep = 1;
        const bool saved = MUStateMachine::GetStorage().SaveGame(MUStateMachine::kInMemoryPort, false) == 1;
        OwnerReturnFromState(saved ? kReturnDone : kReturnFailed);
    }

private:
    int mStep = 0;
};

MUStateMachine::Storage::~Storage() = default;

int MUStateMachine::Storage::LoadHouse(int house)
{
    return TavsMemCardWrap::LoadHouse(house);
}

int MUStateMachine::Storage::SaveGame(const MemoryDevicePort_t& port, bool reset)
{
    return TavsMemCardWrap::SaveGame(port, reset);
}

int MUStateMachine::Storage::CurrentHouse()
{
    const NghResFile* file = GetNghResFile();
    return file ? static_cast<int>(file->GetCurrentHouse()) : 0;
}

void MUStateMachine::SetStorage(Storage* storage)
{
    // The pointer is only borrowed: the caller keeps ownership and must keep the object alive
    // until another storage, or null, is set.
    s_storage = storage ? storage : &s_defaultStorage;
}

MUStateMachine::Storage& MUStateMachine::GetStorage()
{
    return *s_storage;
}

MUStateMachine::MUStateMachine(int id, int machineId) : StateMachine(id, machineId) {}

MUStateMachine::~MUStateMachine() = default;

void MUStateMachine::Startup()
{
    TavsMemCardWrap::Init();
    StateMachine::Startup();
    AddState(new MUStatesProcessRequests);
    AddState(new MUStatesLoadHouse);
    AddState(new MUStatesTransitionAutoSaveExisting);
    AddState(new MUStatesTransitionSaveExistingGame);
    // Comes last because it asks for the request state, which has to be added first.
    Reset();
}

void MUStateMachine::Shutdown()
{
    StateMachine::Shutdown();
    // Only after the base class has shut down, while the states still exist. The static request
    // and result are not touched; ClearRequests does that.
    DeleteAllStates();
}

void MUStateMachine::Reset()
{
    StateMachine::Reset();
    SetNextState(kStateProcessRequests, 0.0f);
}

int MUStateMachine::MURequest(eMURequest request)
{
    if (m_pendingRequest != kRequestNone || (request != kRequestLoadHouse && request != kRequestAutoSaveExisting))
        return 0;
    m_pendingRequest = request;
    m_result = kResultPending;
    m_resultRequest = kRequestNone;
    return request;
}

// Reading does not use the result up: the same answer comes back until another request is accepted
// or ClearRequests runs. A request still waiting to be taken polls as pending.
int MUStateMachine::MUPollForResult(eMURequest request)
{
    return m_resultRequest == request ? m_result : kResultPending;
}

void MUStateMachine::ClearRequests()
{
    m_pendingRequest = kRequestNone;
    m_resultRequest = kRequestNone;
    m_result = kResultPending;
}
