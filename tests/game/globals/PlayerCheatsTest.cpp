// The player cheats' capture: the ring of the last six presses, the pause
// that forgets them, and the cyclic matching of the globals' sequences.
#include "game/globals/PlayerCheats.h"

#include "engine/console/input/EController.h"
#include "engine/core/EClock.h"
#include "game/globals/EGlobal.h"

#include <gtest/gtest.h>

namespace
{

// Each mask has exactly one bit set, so OR-ing two of them gives a press that is no single button.
// Zero is left over as the filler at the end of short sequences.
constexpr std::uint16_t A = 0x0040;
constexpr std::uint16_t B = 0x0080;
constexpr std::uint16_t X = 0x0020;
constexpr std::uint16_t Up = 0x1000;
constexpr std::uint16_t Down = 0x4000;
constexpr std::uint16_t L = 0x0004;

// A clock the test sets, in seconds.
class SetClock : public EClockMan
{
public:
    void Start(EClock*) override {}
    float GetSec(EClock*) override { return seconds; }
    float seconds = 100.0f;
};

class Pad : public EController
{
public:
    // One frame in which exactly these buttons went down: a frame with
    // none held, then the frame with them.
    void Press(std::uint32_t buttons)
    {
        // The empty frame comes first so that the same button pressed twice in a row counts as
        // going down again. The tests that repeat Up depend on it.
        for (std::uint32_t raw : {0u, buttons})
        {
            ResetControllerData(true);
            UpdateButtonData(raw);
            Update();
        }
    }
};

class Capture : public ::testing::Test
{
protected:
    Capture()
    {
        mSavedClock = _pClockMan;
        _pClockMan = &clock;
        // _globals is shared by the whole test program, so every sequence and toggle is emptied
        // before a test sets its own.
        for (int cheat = 0; cheat < EGlobal::kPlayerCheatCount; ++cheat)
            _globals.SetPlayerCheatsSequence(cheat, {});
        _globals.ClearPlayerCheats();
    }
    ~Capture() override
    {
        // Emptied again for whatever test comes next. The saved clock is put back because `clock`
        // dies with this fixture.
        for (int cheat = 0; cheat < EGlobal::kPlayerCheatCount; ++cheat)
            _globals.SetPlayerCheatsSequence(cheat, {});
        _globals.ClearPlayerCheats();
        _pClockMan = mSavedClock;
    }
    // Presses the buttons one frame each, `gapMs` apart; true when the last
    // toggled a cheat.
    bool Enter(std::initializer_list<std::uint32_t> buttons, float gapMs = 100.0f)
    {
        bool toggled = false;
        for (std::uint32_t button : buttons)
        {
            clock.seconds += gapMs / 1000.0f;
            pad.Press(button);
            // Overwritten at each press, so a toggle earlier in the list goes unreported. The gap
            // is also added before the first press, which keeps successive calls of Enter 100 ms
            // apart by default, well under the one-second limit.
            toggled = cheats.Capture(&pad);
        }
        return toggled;
    }

    SetClock clock;
    Pad pad;
    PlayerCheats cheats;

private:
    EClockMan* mSavedClock = nullptr;
};

TEST_F(Capture, ASequenceTogglesItsCheatAndClearsTheRing)
{
    // Sequences have six places, and the trailing zeros mark the unused ones, so this one is three
    // presses long.
    _globals.SetPlayerCheatsSequence(3, {A, B, A, 0, 0, 0});
    EXPECT_FALSE(Enter({A, B}));
    EXPECT_TRUE(Enter({A}));
    EXPECT_TRUE(_globals.IsPlayerCheatOn(3));
    EXPECT_EQ(cheats.CreateBtnMask(), 0) << "the ring is cleared after a toggle";
    EXPECT_EQ(cheats.GetWriteIndex(), 0);
    EXPECT_FALSE(Enter({B, A})) << "the next presses start afresh";
    // The ring now holds B A B A, and its last three presses match. A sequence need not begin at
    // the first press in the ring.
    EXPECT_TRUE(Enter({B, A})) << "B A B A holds A B A";
    EXPECT_FALSE(_globals.IsPlayerCheatOn(3)) << "entered again, the cheat goes off";
}

TEST_F(Capture, APauseOfASecondForgetsThePresses)
{
    _globals.SetPlayerCheatsSequence(1, {A, B, 0, 0, 0, 0});
    struct Case
    {
        float second; // when B follows the A of second 10
        bool toggled;
    };
    // The limit is exclusive: 0.999 s after A the sequence still completes, but at exactly 1.0 s
    // the presses are forgotten.
    for (const Case& c : {Case{10.999f, true}, Case{11.0f, false}, Case{11.5f, false}})
    {
        PlayerCheats fresh;
        _globals.ClearPlayerCheats();
        clock.seconds = 10.0f;
        pad.Press(A);
        fresh.Capture(&pad);
        clock.seconds = c.second;
        pad.Press(B);
        EXPECT_EQ(fresh.Capture(&pad), c.toggled) << c.second;
    }
}

TEST_F(Capture, TwoButtonsInOneFrameSpoilTheSequenceAtTheNextPress)
{
    _globals.SetPlayerCheatsSequence(2, {A, B, X, 0, 0, 0});
    Enter({A, B});
    // The ring already holds A and B, so its mask is 0x00C0 before and after this press. The
    // spoiling shows only when X arrives: it stands alone in the ring and cannot complete A B X.
    EXPECT_FALSE(Enter({A | B}));
    EXPECT_EQ(cheats.CreateBtnMask(), A | B) << "the wrong press itself changes nothing yet";
    EXPECT_FALSE(Enter({X}));
    EXPECT_EQ(cheats.CreateBtnMask(), X) << "the next press starts a new ring";
    EXPECT_FALSE(_globals.IsPlayerCheatOn(2));
}

TEST_F(Capture, AButtonOfNoCheatDoesNotAdvanceTheRing)
{
    _globals.SetPlayerCheatsSequence(4, {A, B, 0, 0, 0, 0});
    Enter({A});
    EXPECT_EQ(cheats.GetWriteIndex(), 1);
    // L is in no registered sequence, so it takes no slot. It still breaks the run, and the B that
    // follows does not complete A B.
    Enter({L});
    EXPECT_EQ(cheats.GetWriteIndex(), 1) << "not a cheat's button";
    EXPECT_FALSE(Enter({B})) << "and it spoiled the sequence";
}

TEST_F(Capture, TwoCheatsMatchingTheSamePressBothToggle)
{
    _globals.SetPlayerCheatsSequence(5, {Up, Down, 0, 0, 0, 0});
    _globals.SetPlayerCheatsSequence(9, {Down, 0, 0, 0, 0, 0});
    // Down completes Up Down for cheat 5 and is the whole of cheat 9, so matching must go on after
    // the first hit.
    EXPECT_TRUE(Enter({Up, Down}));
    EXPECT_TRUE(_globals.IsPlayerCheatOn(5));
    EXPECT_TRUE(_globals.IsPlayerCheatOn(9));
}

TEST_F(Capture, ASequenceMatchesAcrossTheRingsWrap)
{
    _globals.SetPlayerCheatsSequence(7, {B, X, A, 0, 0, 0});
    // Five presses of another cheat's button fill slots 0 to 4; B lands in
    // slot 5, X and A in slots 0 and 1.
    _globals.SetPlayerCheatsSequence(8, {Up, Up, Up, Up, Up, Up});
    // Up advances the ring only because cheat 8 uses it. Five are entered where that cheat needs
    // six, so it stays off. Seven presses in six slots leave the write index at 1.
    EXPECT_FALSE(Enter({Up, Up, Up, Up, Up, B, X}));
    EXPECT_EQ(cheats.GetWriteIndex(), 1);
    EXPECT_TRUE(Enter({A}));
    EXPECT_TRUE(_globals.IsPlayerCheatOn(7));
    EXPECT_FALSE(_globals.IsPlayerCheatOn(8));
}

TEST(PlayerCheatHelpers, IndexWrapsAndMasksAreSingleButtons)
{
    int index = 5;
    // The argument is changed as well as returned: 5 wraps to 0, and the next call goes on from
    // there to 1.
    EXPECT_EQ(PlayerCheats::GetNextIndex(index), 0);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(PlayerCheats::GetNextIndex(index), 1);
    EXPECT_TRUE(PlayerCheats::IsSingleButton(0x8000));
    EXPECT_FALSE(PlayerCheats::IsSingleButton(0));
    // 0x0041 has two bits set, so it is refused, as zero is. The top bit alone, 0x8000, is
    // accepted.
    EXPECT_FALSE(PlayerCheats::IsSingleButton(0x0041));
}

} // namespace
