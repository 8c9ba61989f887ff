/*
 * Runs states through their life cycle and moves a machine between them. Requests for a jump, a
 * call or a return are only noted when made; Update takes them in a fixed order and then updates
 * the state it ends in. The status holds the current state with its pending jump and timers, and a
 * call saves that whole status on a stack so that the caller resumes where it stopped. The machine
 * owns its states and deletes them, while the statuses merely point at them.
 */
#include "game/flow/StateMachine.h"

#include "foundation/text/Printf.h"

#include <algorithm>

bool StateMachine::s_sceneDrawn = false;

StateMachineState::StateMachineState(int id, int unused) : mId(id), mUnused(unused) {}

bool StateMachineState::SetFlag(unsigned int bits)
{
    mFlags |= bits;
    return mFlags != 0;
}

bool StateMachineState::UnsetFlag(unsigned int bits)
{
    mFlags &= ~bits;
    return mFlags != 0;
}

bool StateMachineState::EnableValidateHeapCheck(bool on)
{
    // The answer tells whether any flag is left, not whether this one is: with flags 0x3,
    // switching this bit off leaves 0x2 and still answers true.
    return on ? SetFlag(kFlagValidateHeap) : UnsetFlag(kFlagValidateHeap);
}

bool StateMachineState::EnableAutoTestLog(bool on)
{
    return on ? SetFlag(kFlagAutoTestLog) : UnsetFlag(kFlagAutoTestLog);
}

void StateMachineState::OwnerSetNextState(int id, float delay)
{
    // The owner is null until AddState sets it, so none of the Owner calls may be made before
    // then, for instance from a state's constructor.
    mpOwner->SetNextState(id, delay);
}

void StateMachineState::OwnerCallState(int id)
{
    mpOwner->CallState(id);
}

void StateMachineState::OwnerReturnFromState(int value)
{
    mpOwner->ReturnFromState(value);
}

int StateMachineState::OwnerGetReturnVal() const
{
    return mpOwner->GetReturnVal();
}

void StateMachineState::OwnerResetReturnVal()
{
    mpOwner->ResetReturnVal();
}

// ---------------------------------------------------------------------------

void StateMachineStatus::SetState(StateMachineState* state)
{
    if (state == mpCurrent)
    {
        // No Shutdown or Startup here, and the previous state and the time in the state stay as
        // they were.
        if (state)
            state->Reset();
        return;
    }
    if (mpCurrent)
        mpCurrent->Shutdown();
    // The pointers move before Startup runs, so a Startup that asks the machine for its current or
    // previous state already gets the new answer.
    mpPrevious = mpCurrent;
    mpCurrent = state;
    if (state)
    {
        state->Startup();
        mSecondsInCurState = 0.0f;
    }
}

void StateMachineStatus::SetNextState(StateMachineState* state, float delay)
{
    mpNext = state;
    mSecondsBeforeNextState = delay;
}

void StateMachineStatus::ShutdownCurState()
{
    if (!mpCurrent)
        return;
    mpCurrent->Shutdown();
    mpCurrent = nullptr;
}

void StateMachineStatus::UpdateCurState(float dt)
{
    if (mpCurrent)
        mpCurrent->Update(dt);
}

void StateMachineStatus::DrawCurState(ERC* rc)
{
    if (mpCurrent)
        mpCurrent->Draw(rc);
}

void StateMachineStatus::DrawTopmostCurState(ERC* rc)
{
    if (mpCurrent)
        mpCurrent->DrawTopmost(rc);
}

void StateMachineStatus::AddToSecondsBeforeNextState(float dt)
{
    // Clamping gives exactly 0, which Update compares against. A delay of 0.05 with a dt of 0.03
    // goes to 0.02, then to 0, and the jump is taken in that second update.
    if (mSecondsBeforeNextState > 0.0f)
        mSecondsBeforeNextState = std::max(0.0f, mSecondsBeforeNextState - dt);
}

// ---------------------------------------------------------------------------

namespace
{

// 'TAVS' as its four characters, for the log.
struct FourCharText
{
    explicit FourCharText(int id)
    {
        const unsigned int bits = static_cast<unsigned int>(id);
        for (int i = 0; i < 4; ++i)
        {
            // Takes the highest byte first: 0x54415653 gives 0x54 'T', 0x41 'A', 0x56 'V', 0x53
            // 'S'. Bytes outside printable ASCII become '?', and the fifth char stays 0 as the
            // terminator.
            const char c = static_cast<char>((bits >> (24 - 8 * i)) & 0xFF);
            text[i] = c >= ' ' && c <= '~' ? c : '?';
        }
    }
    char text[5] = {};
};

} // namespace

StateMachine::StateMachine(int id, int machineId) : StateMachineState(id, -1), mMachineId(machineId) {}

StateMachine::~StateMachine()
{
    for (StateMachineState* state : mStates)
        delete state;
}

void StateMachine::Shutdown()
{
    mStatus.ShutdownCurState();
}

StateMachineState* StateMachine::AddState(StateMachineState* state)
{
    // Adding a held state again only sets its owner, so it is not listed, and later deleted,
    // twice.
    if (!FindState(state))
        mStates.push_back(state);
    state->SetOwner(this);
    return state;
}

StateMachineState* StateMachine::FindStateById(int id) const
{
    for (StateMachineState* state : mStates)
        if (state->GetId() == id)
            return state;
    return nullptr;
}

StateMachineState* StateMachine::FindState(const StateMachineState* state) const
{
    auto at = std::find(mStates.begin(), mStates.end(), state);
    return at == mStates.end() ? nullptr : *at;
}

void StateMachine::DeleteAllStates()
{
    // Shutdown needs the state alive, so it comes before the deletes. The jump is dropped after
    // it, which also discards one that Shutdown itself asked for.
    mStatus.ShutdownCurState();
    mStatus.SetNextState(nullptr, 0.0f);
    for (StateMachineState* state : mStates)
        delete state;
    mStates.clear();
}

void StateMachine::SetNextState(int id, float delay)
{
    if (StateMachineState* state = FindStateById(id))
        mStatus.SetNextState(state, delay);
}

void StateMachine::CallState(int id)
{
    if (StateMachineState* state = FindStateById(id))
        mpPendingCall = state;
}

void StateMachine::ReturnFromState(int value)
{
    mReturnArgument = value;
    mReturnPending = true;
}

int StateMachine::GetCurStateId() const
{
    return mStatus.mpCurrent ? mStatus.mpCurrent->GetId() : -1;
}

void StateMachine::SetState(StateMachineState* state)
{
    mStatus.SetState(state);
    // Cleared after the state's Startup, which can therefore still read the old value. Jumps in
    // Update go to the status directly and so keep it.
    ResetReturnVal();
}

void StateMachine::PushStatus()
{
    mStatusStack.push_back(std::make_unique<StateMachineStatus>(mStatus));
}

void StateMachine::PopStatus()
{
    if (mStatusStack.empty())
        return;
    // Overwrites the current status without shutting its state down; Update does that before it
    // pops.
    mStatus = *mStatusStack.back();
    mStatusStack.pop_back();
}

void StateMachine::Update(float dt)
{
    if (!mEnabled || mUpdatePaused)
        return;
    bool changed = false;
    mLastFrameTime = dt;
    mStatus.AddToSecondsInCurState(dt);

    // A called state whose Startup calls again is taken by the same loop;
    // each caller waits suspended on the stack with its data as it was.
    while (mpPendingCall)
    {
        StateMachineState* called = mpPendingCall;
        // Cleared before SetState, so that a call made by the new state's Startup is kept for the
        // next pass of the loop.
        mpPendingCall = nullptr;
        PushStatus();
        StateMachineState* caller = mStatus.mpCurrent;
        // With no current state in the fresh status, SetState finds nothing to shut down: the
        // caller stays started while it waits. Its pending jump and its time are in the saved copy
        // and stand still until the return.
        mStatus.StatusReset();
        mStatus.mpCaller = caller;
        mStatus.SetState(called);
        mReturnValue = 0;
        changed = true;
    }

    if (mReturnPending)
    {
        mReturnPending = false;
        if (mStatusStack.empty())
        {
            // No caller to go back to: shutting the state down would leave
            // the machine with nothing to run. A state that keeps returning
            // is told of once.
            if (!mRefusedReturnSaid)
                Printf("StateMachine '%s': state %d returned %d with no open call; the return is refused\n",
                       FourCharText(mMachineId).text, GetCurStateId(), mReturnArgument);
            mRefusedReturnSaid = true;
        }
        else
        {
            StateMachineState* returned = mStatus.mpCurrent;
            mStatus.ShutdownCurState();
            PopStatus();
            // The caller's status comes back as saved, so the state that returned has to be
            // entered as the previous one here. A return alone leaves `changed` false: the caller
            // is neither started nor reset, and is updated below with the value ready to read.
            mStatus.mpPrevious = returned;
            mReturnValue = mReturnArgument;
        }
    }

    mStatus.AddToSecondsBeforeNextState(dt);

    // A Startup that asks for another state at once is left in the same
    // update. The return value survives the jump.
    while (mStatus.mpNext && mStatus.mSecondsBeforeNextState == 0.0f)
    {
        StateMachineState* next = mStatus.mpNext;
        // Cleared first, so that a jump requested by Startup is not wiped; with a delay of 0 the
        // loop takes it at once.
        mStatus.mpNext = nullptr;
        mStatus.SetState(next);
        changed = true;
    }

    // Only the state the update ends in gets this Reset; states passed through on the way were
    // just started and shut down.
    if (changed && mStatus.mpCurrent)
        mStatus.mpCurrent->Reset();
    if (changed && mStatus.mpCurrent && !mStatus.mpCurrent->GetUpdateOnEntry())
        return;
    mStatus.UpdateCurState(dt);
}

void StateMachine::Draw(ERC* rc)
{
    if (mEnabled)
        mStatus.DrawCurState(rc);
}

void StateMachine::DrawTopmost(ERC* rc)
{
    if (s_sceneDrawn && mEnabled)
        mStatus.DrawTopmostCurState(rc);
}
