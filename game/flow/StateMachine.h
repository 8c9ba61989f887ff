// The game's flow as a tree of state machines. A state has six operations
// its machine calls; a machine is itself a state, so a state of one machine
// can be a whole machine with states of its own. A machine changes state by
// a delayed jump to another of its states, or by calling a state that later
// returns a value, which saves the caller's status on a stack until then.
#pragma once

#include <memory>
#include <vector>

class ERC;
class StateMachine;
class StateMachineManager;

class StateMachineState
{
public:
    static constexpr unsigned int kFlagValidateHeap = 0x1;
    static constexpr unsigned int kFlagAutoTestLog = 0x2;

    // Every state of the game passes -1 as the second value; nothing reads
    // it.
    StateMachineState(int id, int unused);
    virtual ~StateMachineState() = default;
    StateMachineState(const StateMachineState&) = delete;
    StateMachineState& operator=(const StateMachineState&) = delete;

    virtual void Startup() {}
    virtual void Shutdown() {}
    virtual void Reset() {}
    virtual void Update(float /*dt*/) {}
    virtual void Draw(ERC* /*rc*/) {}
    virtual void DrawTopmost(ERC* /*rc*/) {}

    int GetId() const { return mId; }
    int GetStage() const { return mStage; }
    StateMachine* GetOwner() const { return mpOwner; }
    void SetOwner(StateMachine* owner) { mpOwner = owner; }

    // The diagnostic bits change no behaviour. Each answers whether any bit
    // is set afterwards.
    unsigned int GetFlags() const { return mFlags; }
    bool SetFlag(unsigned int bits);
    bool UnsetFlag(unsigned int bits);
    bool EnableValidateHeapCheck(bool on);
    bool EnableAutoTestLog(bool on);

    // When false, a state just entered is not updated in the update that
    // entered it.
    bool GetUpdateOnEntry() const { return mUpdateOnEntry; }
    void SetUpdateOnEntry(bool on) { mUpdateOnEntry = on; }

    // The same operations on the machine the state was added to.
    void OwnerSetNextState(int id, float delay);
    void OwnerCallState(int id);
    void OwnerReturnFromState(int value);
    int OwnerGetReturnVal() const;
    void OwnerResetReturnVal();

protected:
    // The step a multi-step state is at: set in Reset, read and advanced by
    // one in Update; -1 until then.
    int mStage = -1;

private:
    int mId;
    [[maybe_unused]] int mUnused;
    StateMachine* mpOwner = nullptr;
    unsigned int mFlags = 0;
    bool mUpdateOnEntry = true;
};

// The part of a machine that a call saves and its return restores; copied
// by plain assignment.
class StateMachineStatus
{
public:
    // Entering the current state again only resets it; entering another
    // shuts the current one down and starts the new one with its time at 0.
    void SetState(StateMachineState* state);
    void SetNextState(StateMachineState* state, float delay);
    void StatusReset() { *this = StateMachineStatus(); }
    void ShutdownCurState();
    void UpdateCurState(float dt);
    void DrawCurState(ERC* rc);
    void DrawTopmostCurState(ERC* rc);
    void AddToSecondsInCurState(float dt) { mSecondsInCurState += dt; }
    // A delay still running shortens by dt and stops at 0.
    void AddToSecondsBeforeNextState(float dt);

    StateMachineState* mpCurrent = nullptr;
    StateMachineState* mpNext = nullptr;
    StateMachineState* mpPrevious = nullptr;
    // The state that was current when a call opened this status.
    StateMachineState* mpCaller = nullptr;
    float mSecondsBeforeNextState = 0.0f;
    float mSecondsInCurState = 0.0f;
};

class StateMachine : public StateMachineState
{
public:
    // The state part takes `id` and -1; `machineId` is the four-character id
    // the manager finds the machine by ('TAVS').
    StateMachine(int id, int machineId);
    // Deletes the states still held and the statuses of open calls; shuts
    // nothing down.
    ~StateMachine() override;

    void Startup() override {}
    void Shutdown() override;
    void Reset() override {}
    // Takes the pending call, then a pending return, then the jump whose
    // delay has run out, and updates the state it ends in.
    void Update(float dt) override;
    void Draw(ERC* rc) override;
    // Only in a frame whose scene was drawn.
    void DrawTopmost(ERC* rc) override;

    // Appends a state not yet held and becomes its owner.
    StateMachineState* AddState(StateMachineState* state);
    StateMachineState* FindStateById(int id) const;
    StateMachineState* FindState(const StateMachineState* state) const;
    // Shuts the current state down, drops a pending jump and deletes every
    // state.
    void DeleteAllStates();

    // Unknown ids change nothing; a later request replaces an earlier one
    // not yet taken.
    void SetNextState(int id, float delay);
    void CallState(int id);
    // Taken at the next update. With no call open there is no caller to go
    // back to: the return is refused, the machine stays where it is, and
    // the log says so once.
    void ReturnFromState(int value);
    // The value of the last completed call; jumps keep it, a call clears it.
    int GetReturnVal() const { return mReturnValue; }
    void ResetReturnVal() { mReturnValue = 0; }

    // -1 with no current state.
    int GetCurStateId() const;
    StateMachineState* GetCurState() const { return mStatus.mpCurrent; }
    StateMachineState* GetPrevState() const { return mStatus.mpPrevious; }
    float GetTimeInState() const { return mStatus.mSecondsInCurState; }
    // Enters the state at once and clears the return value.
    void SetState(StateMachineState* state);
    void PushStatus();
    void PopStatus();
    // How many calls are open.
    int GetCallDepth() const { return static_cast<int>(mStatusStack.size()); }

    int GetMachineId() const { return mMachineId; }
    StateMachineManager* GetManager() const { return mpManager; }
    void SetManager(StateMachineManager* manager) { mpManager = manager; }
    // The dt of the latest update, for states that animate by it.
    float GetLastFrameTime() const { return mLastFrameTime; }

    // A disabled machine neither updates nor draws; a paused one draws but
    // does not update, and no time passes for it.
    void Enable() { mEnabled = true; }
    void Disable() { mEnabled = false; }
    bool IsEnabled() const { return mEnabled; }
    void PauseUpdate() { mUpdatePaused = true; }
    void UnpauseUpdate() { mUpdatePaused = false; }
    bool IsUpdatePaused() const { return mUpdatePaused; }

    // Whether this frame's scene was drawn: the game-flow machine sets it in
    // its draw, and the machines draw their topmost layer only when it is
    // set.
    static void SetSceneDrawn(bool drawn) { s_sceneDrawn = drawn; }
    static bool IsSceneDrawn() { return s_sceneDrawn; }

private:
    int mMachineId;
    StateMachineManager* mpManager = nullptr;
    bool mUpdatePaused = false;
    float mLastFrameTime = 0.0f;
    std::vector<StateMachineState*> mStates;
    StateMachineStatus mStatus;
    std::vector<std::unique_ptr<StateMachineStatus>> mStatusStack;
    StateMachineState* mpPendingCall = nullptr;
    bool mReturnPending = false;
    int mReturnArgument = 0;
    int mReturnValue = 0;
    bool mEnabled = true;
    bool mRefusedReturnSaid = false;

    static bool s_sceneDrawn;
};
