// The game modes that run inside the level beside the flow's machines: the
// manager holds live mode and a dummy mode for the time without a level,
// and runs exactly one of them. The in-level state updates and draws it.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class ERC;
class EGameStateMan;

// The modes by id.
enum EGameStateId : std::int32_t
{
    kGameStateNone = 0,
    kGameStateLive = 1,
    kGameStateDummy = 2,
};

class EGameState
{
public:
    EGameState() = default;
    explicit EGameState(EGameStateId id) : mId(id) {}
    virtual ~EGameState() = default;
    EGameState(const EGameState&) = delete;
    EGameState& operator=(const EGameState&) = delete;

    // `newId` is the mode entered: Reset learns from it whether its own mode
    // is being left.
    virtual void Init(int newId) = 0;
    virtual void Update() = 0;
    virtual void Draw(ERC* rc) = 0;
    virtual void Reset(int newId) = 0;
    virtual void Unused() {}

    EGameStateId GetState() const { return mId; }
    EGameStateMan* GetManager() const { return mpManager; }
    void SetManager(EGameStateMan* manager) { mpManager = manager; }

private:
    EGameStateId mId = kGameStateNone;
    EGameStateMan* mpManager = nullptr;
};

// What runs while no level is active: nothing.
class DummyMode : public EGameState
{
public:
    DummyMode() : EGameState(kGameStateDummy) {}
    void Init(int) override {}
    void Update() override {}
    void Draw(ERC*) override {}
    void Reset(int) override {}
};

class EGameStateMan
{
public:
    EGameStateMan() = default;
    ~EGameStateMan();
    EGameStateMan(const EGameStateMan&) = delete;
    EGameStateMan& operator=(const EGameStateMan&) = delete;

    // The manager owns the mode from here on.
    void AddState(EGameState* state);
    // The first mode of the id becomes the running one: the one running is
    // reset with the new id first, even when it is the same mode, which is
    // then initialised afresh. An id no mode has changes nothing.
    void SetState(EGameStateId id);
    // The dummy mode takes over.
    void KillState();
    // The running mode is reset with id 0 and every mode deleted; the
    // globals give back what they hold.
    void DeleteAllStates();
    // Both need a running mode.
    void Update();
    void Draw(ERC* rc);

    EGameState* GetCurrent() const { return mpCurrent; }

private:
    EGameState* mpCurrent = nullptr;
    std::vector<std::unique_ptr<EGameState>> mStates;
    std::int32_t mId = 0;
};
