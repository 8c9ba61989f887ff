/*
 * Runs small track programs assembled from text and checks the registers, ramps, errors and
 * sequence groups they affect. Each test adds its events, starts the runner, plays a track and
 * then calls Tick; the program runs inside the tick, so what it loads can be read only afterwards.
 * A program ending in kHold waits there, which keeps the track alive while it is examined. One
 * that breaks a rule is killed, and LastFlowError holds the reason.
 */
#include "tests/audio/tracks/TrackDisc.h"

#include <vector>

namespace
{

using tavsdisc::SoundEventSource;

SoundEventSource TwoLists()
{
    SoundEventSource e;
    e.hitLists = {{{0, 11}, {0, 12}}, {{0, 13}}};
    return e;
}

std::string Repeat(const std::string& line, int n)
{
    std::string out;
    for (int i = 0; i < n; ++i)
        out += line + "\n";
    return out;
}

class TrackProgram : public TrackDisc
{
};

TEST_F(TrackProgram, AVolumeRampOfStep100From1024ReachesZeroInElevenTicks)
{
    // Register 14 names the register to change, 15 holds the target, 16 the step, and 12 switches
    // the ramp on.
    AddEvent("ramp", TwoLists(), "load r15, 0\nload r16, 100\nload r14, 9\nload r12, 1\n" + std::string(kHold));
    StartTracks();
    cTrack* t = Play("ramp");
    ASSERT_NE(t, nullptr);
    Tick(); // the program sets the ramp up
    std::vector<int> seen;
    for (int i = 0; i < 11; ++i)
    {
        Tick();
        seen.push_back(t->RegisterVal(9));
    }
    // Ten steps take 1024 down to 24. The eleventh would give -76 and is cut to the target, 0.
    EXPECT_EQ(seen, (std::vector<int>{924, 824, 724, 624, 524, 424, 324, 224, 124, 24, 0}));
    EXPECT_EQ(t->RegisterVal(12), 0) << "the ramp ended at its target";
    EXPECT_TRUE(t->IsPlaying()) << "no kill was asked for";
}

TEST_F(TrackProgram, ARampStepOfTheWrongSignIsTurnedOnItsFirstTick)
{
    // sub takes 100 from register 16, still 0, so the step is -100. Once turned to 100 it moves
    // register 4 from 0 to 100, 200 and then 250, where a full step would overshoot to 300.
    AddEvent("up", TwoLists(),
             "load r4, 0\nload r15, 250\nload r7, 100\nsub r16, r7\nload r14, 4\nload r12, 1\n" + std::string(kHold));
    StartTracks();
    cTrack* t = Play("up");
    ASSERT_NE(t, nullptr);
    Tick();
    // A step of -100 would point away from 250.
    Tick();
    EXPECT_EQ(t->RegisterVal(4), 100);
    EXPECT_EQ(t->RegisterVal(16), 100);
    Tick(2);
    EXPECT_EQ(t->RegisterVal(4), 250);
}

struct FlowCase
{
    const char* name;
    std::string program;
    const char* error; // null: the track goes on
};

class FlowErrors : public TrackDisc, public testing::WithParamInterface<FlowCase>
{
};

TEST_P(FlowErrors, KillTheTrackWithTheirText)
{
    const FlowCase& c = GetParam();
    AddEvent("e", TwoLists(), c.program);
    StartTracks();
    cTrack* t = Play("e");
    ASSERT_NE(t, nullptr);
    Tick(3);
    if (c.error)
    {
        ASSERT_NE(t->LastFlowError(), nullptr);
        EXPECT_STREQ(t->LastFlowError(), c.error);
        EXPECT_FALSE(t->IsPlaying());
        EXPECT_FALSE(mpRunner->IsListed(t));
        EXPECT_EQ(t->GetWakeTick(), 0);
    }
    else
    {
        // The text is streamed only when the check fails, and then the pointer is not null.
        EXPECT_EQ(t->LastFlowError(), nullptr) << t->LastFlowError();
        EXPECT_TRUE(t->IsPlaying());
    }
}

const char* const kLoop = "Too many instructions executed without wait (infinite loop?)";

// Several rows stand on either side of a limit. One load, 99 tests and the wait are 101
// instructions in a tick and pass; another test makes 102 and kills the track. Groups from -10 to
// 1024 are accepted, so 1025 and 0 - 11 = -11 fail. Without an end, the single test repeats until
// the instruction limit stops it. PatchOutsideItsList squares 2 four times, giving 4, 16, 256 and
// 65536, then adds 5; register 11 refuses 65541, which is no patch of the event's lists.
INSTANTIATE_TEST_SUITE_P(
    TrackProgram, FlowErrors,
    testing::Values(
        FlowCase{"IllegalOpcode", "word 0x01000000\n", "Illegal Instruction"},
        FlowCase{"NegativeOpcode", "word 0xF0000000\n", "Illegal Instruction"},
        FlowCase{"OpcodeAbove89", "word 0x5A000000\n", "Illegal Instruction"},
        FlowCase{"NoOperationOpcode", "word 0x03010203\n" + std::string(kHold), nullptr},
        // Only "load r5" then 100 tests and the wait: 101 words in the tick.
        FlowCase{"OneHundredAndOneInstructions", "load r5, 10\n" + Repeat("test r1", 99) + "wait r5\n", nullptr},
        FlowCase{"OneHundredAndTwoInstructions", "load r5, 10\n" + Repeat("test r1", 100) + "wait r5\n", kLoop},
        FlowCase{"NoTrailingEndRepeatsTheLastWord", "test r1\n", kLoop},
        FlowCase{"GroupAbove1024", "load r1, 1025\ngroup r1\n" + std::string(kHold), "Bad group pSndEvent"},
        FlowCase{"GroupBelowMinus10", "load r1, 0\nload r2, 11\nsub r1, r2\ngroup r1\n" + std::string(kHold),
                 "Bad group pSndEvent"},
        FlowCase{"GroupMinus10", "load r1, 0\nload r2, 10\nsub r1, r2\ngroup r1\n" + std::string(kHold), nullptr},
        FlowCase{"Group1024", "load r1, 1024\ngroup r1\n" + std::string(kHold), nullptr},
        // A list's handle is not a patch, nor a small number a list.
        FlowCase{"ForgedListNumber", "load r5, 7\nselect r5\n" + std::string(kHold), "Undefined Hit List"},
        FlowCase{"ZeroList", "load r5, 0\nselect r5\n" + std::string(kHold), "Undefined Hit List"},
        FlowCase{"ListSelected", "list r5, 1\nselect r5\nchoose r11\n" + std::string(kHold), nullptr},
        FlowCase{"ForgedPatch", "load r11, 3\n" + std::string(kHold), "Could not set register"},
        FlowCase{"ListAsPatch", "list r5, 1\nmove r11, r5\n" + std::string(kHold), "Could not set register"},
        FlowCase{"PatchOutsideItsList",
                 "load r7, 5\nload r8, 2\n" + Repeat("mul r8, r8", 4) + "add r8, r7\nmove r11, r8\n" +
                     std::string(kHold),
                 "Could not set register"},
        FlowCase{"NoteOnWithAPatch", "noteon\n" + std::string(kHold), nullptr},
        FlowCase{"SourceWithoutHandler", "source r4, r1, r2\n" + std::string(kHold),
                 "Illegal source parameter request"},
        FlowCase{"DivisionByZero", "load r5, 7\nload r6, 0\ndiv r5, r6\n" + std::string(kHold), nullptr}),
    [](const testing::TestParamInfo<FlowCase>& row) { return row.param.name; });

TEST_F(TrackProgram, DivisionByZeroGivesZero)
{
    AddEvent("div", TwoLists(), "load r5, 7\nload r6, 0\ndiv r5, r6\n" + std::string(kHold));
    StartTracks();
    cTrack* t = Play("div");
    ASSERT_NE(t, nullptr);
    Tick();
    // The division must store 0, not leave the 7 in place or stop the track.
    EXPECT_EQ(t->RegisterVal(5), 0);
}

TEST_F(TrackProgram, RegistersOutsideOneToSeventeenReadOneAndIgnoreWrites)
{
    AddEvent("r", TwoLists(), kHold);
    StartTracks();
    cTrack* t = Play("r");
    ASSERT_NE(t, nullptr);
    for (int r : {0, 18, -3})
    {
        // The write returns true although it stores nothing: 1 is read back, not -5.
        EXPECT_TRUE(t->SetRegister(r, -5));
        EXPECT_EQ(t->RegisterVal(r), 1) << r;
    }
    t->Kill();
    t->SetRegister(12, 1);
    EXPECT_EQ(t->RegisterVal(12), 0) << "a ramp starts only on a playing track";
}

TEST_F(TrackProgram, TheSourceDataHandlerFeedsInstruction72)
{
    AddEvent("src", TwoLists(), "load r2, 6\nsource r4, r1, r2\n" + std::string(kHold));
    StartTracks();
    // The handler is registered after StartTracks because that creates the runner. Play passes
    // source 7 and the program loads field 6, so the answer is 7 * 100 + 6 = 706.
    mpRunner->RegisterSourceDataRequestHandler([](int source, int field, int* value) {
        *value = source * 100 + field;
        return true;
    });
    cTrack* t = Play("src", 7);
    ASSERT_NE(t, nullptr);
    Tick();
    EXPECT_EQ(t->RegisterVal(4), 706);
    EXPECT_EQ(t->GetInstanceId(), 0) << "an event of argument type 0 keeps no instance";
}

TEST_F(TrackProgram, ASequenceGroupFadesOutTheGroupsPreviousTrack)
{
    AddEvent("first", TwoLists(), "load r1, 3\ngroup r1\n" + std::string(kHold));
    AddEvent("second", TwoLists(), "load r1, 3\ngroup r1\nload r6, 1\n" + std::string(kHold));
    StartTracks();
    cTrack* first = Play("first");
    Tick();
    cTrack* second = Play("second");
    Tick();
    // When second joins group 3, first gets a ramp on register 9, its volume, with a step of 200.
    // second is held at its own group instruction meanwhile, so the load of register 6 that
    // follows runs only two ticks later.
    EXPECT_EQ(first->RegisterVal(12), 1);
    EXPECT_EQ(first->RegisterVal(14), 9);
    EXPECT_EQ(first->RegisterVal(16), 200);
    EXPECT_EQ(second->RegisterVal(6), 0) << "it waits two ticks first";
    Tick(2);
    EXPECT_EQ(second->RegisterVal(6), 1);
    EXPECT_EQ(mpRunner->SequenceGroupTrackId(3), second->GetEvent());
}

} // namespace
