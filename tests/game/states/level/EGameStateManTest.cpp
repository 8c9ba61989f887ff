// The game-mode manager runs one mode at a time: each change resets the
// mode left with the id entered and initialises the one entered.
#include "game/states/level/EGameStateMan.h"

#include "game/globals/EGlobal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// A mode that writes down what it is asked, into the test's log.
class LoggedMode : public EGameState
{
public:
    LoggedMode(EGameStateId id, std::vector<std::string>& log) : EGameState(id), mLog(log) {}
    ~LoggedMode() override { Note("delete"); }
    void Init(int newId) override { Note("init " + std::to_string(newId)); }
    void Update() override { Note("update"); }
    void Draw(ERC*) override { Note("draw"); }
    void Reset(int newId) override { Note("reset " + std::to_string(newId)); }

private:
    // Each entry opens with the mode's own id, so "1 reset 2" reads as mode 1 being reset with 2,
    // the id of the mode entered.
    void Note(const std::string& what) { mLog.push_back(std::to_string(GetState()) + " " + what); }
    // Held by reference so that both modes write into one sequence, which shows the order between
    // them. It must outlive the modes, because their destructors write to it too.
    std::vector<std::string>& mLog;
};

class GameModes : public testing::Test
{
protected:
    GameModes()
    {
        // The manager owns the modes from here on: DeleteAllStates deletes them. Live is added
        // first and dummy last, which fixes the order the deletion test expects.
        manager.AddState(new LoggedMode(kGameStateLive, log));
        manager.AddState(new LoggedMode(kGameStateDummy, log));
    }
    // The current id is kept in the globals, which outlast the fixture, so it is cleared for the
    // next test.
    ~GameModes() override { _globals.SetCurGameStateId(0); }

    // Declared before the manager and so destroyed after it.
    std::vector<std::string> log;
    EGameStateMan manager;
};

TEST_F(GameModes, AChangeResetsTheModeLeftWithTheNewIdThenInitialisesTheNewOne)
{
    manager.SetState(kGameStateLive);
    manager.Update();
    // Killing is a change to the dummy mode: live is reset with 2, then dummy gets its init with
    // its own id.
    manager.KillState();
    manager.Draw(nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"1 init 1", "1 update", "1 reset 2", "2 init 2", "2 draw"}));
    EXPECT_EQ(_globals.GetCurGameStateId(), 2u);
    EXPECT_EQ(manager.GetCurrent()->GetManager(), &manager);
}

TEST_F(GameModes, TheRunningModeSetAgainIsResetAndInitialisedAfresh)
{
    manager.SetState(kGameStateLive);
    manager.SetState(kGameStateLive);
    EXPECT_EQ(log, (std::vector<std::string>{"1 init 1", "1 reset 1", "1 init 1"}));
}

TEST_F(GameModes, AnIdNoModeHasChangesNothingAndKillingBeforeAnyModeDoesNothing)
{
    manager.KillState();
    EXPECT_EQ(manager.GetCurrent(), nullptr);
    manager.SetState(kGameStateLive);
    // Neither mode has id 7, so the running mode is not even reset and stays current.
    manager.SetState(static_cast<EGameStateId>(7));
    EXPECT_EQ(log, (std::vector<std::string>{"1 init 1"}));
    EXPECT_EQ(manager.GetCurrent()->GetState(), kGameStateLive);
}

TEST_F(GameModes, DeletingAllResetsTheRunningModeWithIdZeroAndDeletesFromTheTail)
{
    manager.SetState(kGameStateLive);
    manager.DeleteAllStates();
    // With no mode to enter, the reset gets 0. Dummy, added last, goes first.
    EXPECT_EQ(log, (std::vector<std::string>{"1 init 1", "1 reset 0", "2 delete", "1 delete"}));
    EXPECT_EQ(manager.GetCurrent(), nullptr);
}

} // namespace
