// The scripted input source, read through the pads and remotes.
#include "platform/host/InputSource.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

// The message is only a part of the error text, so the wording around it may change.
struct ScriptErrorCase
{
    const char* name;
    const char* script;
    const char* message;
};

class InputScriptErrors : public ::testing::TestWithParam<ScriptErrorCase>
{
};

TEST_P(InputScriptErrors, NameTheLineAndTheFault)
{
    // A fresh source for each case, so no earlier script can affect the result.
    ScriptedInputSource source;
    std::string error;
    EXPECT_FALSE(source.Parse(GetParam().script, error));
    EXPECT_NE(error.find(GetParam().message), std::string::npos) << error;
}

// Each script has one fault. Repeating frame 5 fails because frames must strictly rise, and a
// battery level must be given and be at most 4. The names become part of the test names, so each
// has to be unique.
INSTANTIATE_TEST_SUITE_P(
    Host, InputScriptErrors,
    ::testing::Values(ScriptErrorCase{"UnknownItem", "0 remote0 A\n1 remote0 JUMP\n",
                                      "line 2: unknown remote item 'JUMP'"},
                      ScriptErrorCase{"FramesMustRise", "5 pad0 A\n5 pad0 B\n", "does not follow"},
                      ScriptErrorCase{"StickOutOfRange", "0 remote0 nunchuk 2 0\n", "'nunchuk' needs two numbers"},
                      ScriptErrorCase{"PadStickNotANumber", "0 pad0 stick x 1\n", "'stick' needs two whole numbers"},
                      ScriptErrorCase{"UnknownController", "0 remote7 A\n", "unknown controller 'remote7'"},
                      ScriptErrorCase{"BadFrame", "-1 remote0 A\n", "is not a frame number"},
                      ScriptErrorCase{"BatteryAboveFour", "0 remote0 battery 5\n", "'battery' needs a whole number"},
                      ScriptErrorCase{"BatteryWithoutLevel", "0 remote0 battery\n", "'battery' needs a whole number"},
                      ScriptErrorCase{"TwoAttachments", "0 remote0 nunchuk 0 0 classic\n", "one attachment"}),
    [](const ::testing::TestParamInfo<ScriptErrorCase>& row) { return std::string(row.param.name); });

// The controllers with a script installed as their source, and nothing of
// it left for the next test.
class ScriptedControllers : public ::testing::Test
{
protected:
    void SetUp() override
    {
        WPADHostReset();
        PADHostReset();
    }
    void TearDown() override
    {
        // The source is shared by the pads and the remotes, so it is taken away before both are
        // reset.
        InputHostSetSource(nullptr);
        WPADHostReset();
        PADHostReset();
    }

    // The script is parsed before it is installed. A parse failure ends only this helper, with the
    // failure recorded, and leaves no source installed.
    void Install(const char* text)
    {
        auto source = std::make_shared<ScriptedInputSource>();
        std::string error;
        ASSERT_TRUE(source->Parse(text, error)) << error;
        InputHostSetSource(source);
    }

    // The remote's held word at each of `reads` reads; -1 for a read with
    // nothing (off), -2 for the one sample that says it has gone.
    static std::vector<long> Remote(int reads)
    {
        // Each read moves the script on by one frame, so a later call continues where this one
        // stopped.
        std::vector<long> seen;
        for (int i = 0; i < reads; ++i)
        {
            KPADStatus sample;
            if (KPADRead(0, &sample, 1) == 0)
                seen.push_back(-1);
            else
                seen.push_back(sample.wpadErr == WPAD_ERR_NONE ? static_cast<long>(sample.hold) : -2);
        }
        return seen;
    }
};

TEST_F(ScriptedControllers, ALineHoldsFromItsReadUntilTheNext)
{
    Install("1 remote0 A\n3 remote0\n4 remote0 off\n");
    const long a = WPAD_BUTTON_A;
    // Read 0 comes before the first line, so there is no remote. Reads 1 and 2 hold A, read 3 has
    // the remote on with nothing held, read 4 reports that it has gone and read 5 finds nothing.
    EXPECT_EQ(Remote(6), (std::vector<long>{-1, a, a, 0, -2, -1}));
}

TEST_F(ScriptedControllers, ARemoteSwitchedOffStaysOffUntilItsNextLine)
{
    Install("0 remote0 A\n4 remote0 B\n");
    Remote(2);
    // Reads 0 and 1 are used up. Read 2 reports the loss, read 3 finds nothing although the first
    // line still applies, and read 4 reaches the second line, which brings the remote back with B.
    WPADDisconnect(0);
    EXPECT_EQ(Remote(3), (std::vector<long>{-2, -1, static_cast<long>(WPAD_BUTTON_B)}));
}

TEST_F(ScriptedControllers, PadsReadTheirLinesAndNoSourceMeansNoController)
{
    Install("0 pad1 A\n1 pad1 off\n");
    PADStatus pads[PAD_MAX_CONTROLLERS];
    // One call fills the status of every pad and counts as one read, so the second call below
    // reaches the line for frame 1.
    PADRead(pads);
    EXPECT_EQ(pads[1].err, PAD_ERR_NONE);
    EXPECT_EQ(pads[1].button, PAD_BUTTON_A);
    EXPECT_EQ(pads[0].err, PAD_ERR_NO_CONTROLLER);
    PADRead(pads);
    EXPECT_EQ(pads[1].err, PAD_ERR_NO_CONTROLLER);
    InputHostSetSource(nullptr);
    PADRead(pads);
    EXPECT_EQ(pads[1].err, PAD_ERR_NO_CONTROLLER);
    KPADStatus sample;
    EXPECT_EQ(KPADRead(0, &sample, 1), 0);
}

// The probe answers for the latest read: what is attached, or that no
// remote answers; a status asked meanwhile carries the line's battery.
TEST_F(ScriptedControllers, AProbeAndTheStatusFollowTheLineReadLast)
{
    Install("0 remote0 classic battery 1\n2 remote0 nunchuk 0 0\n3 remote0 off\n");
    std::uint32_t type = 0;
    EXPECT_EQ(WPADProbe(0, &type), WPAD_ERR_NO_CONTROLLER); // nothing read yet
    EXPECT_EQ(type, WPAD_DEV_NOT_FOUND);
    // Uses up read 0, so the steps below are reads 1, 2 and 3. Read 1 still falls under the line
    // for frame 0.
    Remote(1);

    struct Step
    {
        std::int32_t probe;
        std::uint32_t type;
        int battery; // -1: no status asked at this read
    };
    // The nunchuk line names no battery level, and the status then reports 4.
    const Step steps[] = {{WPAD_ERR_NONE, WPAD_DEV_CLASSIC, 1},
                          {WPAD_ERR_NONE, WPAD_DEV_NUNCHUK, 4},
                          {WPAD_ERR_NO_CONTROLLER, WPAD_DEV_NOT_FOUND, -1}};
    for (const Step& step : steps)
    {
        WPADInfo info;
        // No script can give 9, so a status that was never filled in would be noticed.
        info.battery = 9;
        if (step.battery >= 0)
        {
            // The status is asked for before the read and checked after it, so info has to stay
            // alive across the read.
            ASSERT_EQ(WPADGetInfoAsync(0, &info, nullptr), WPAD_ERR_NONE);
        }
        Remote(1);
        EXPECT_EQ(WPADProbe(0, &type), step.probe);
        EXPECT_EQ(type, step.type);
        if (step.battery >= 0)
        {
            EXPECT_EQ(info.battery, step.battery);
            // The low battery flag goes with levels 0 and 1.
            EXPECT_EQ(info.lowBat != 0, step.battery <= 1);
        }
    }
}

TEST_F(ScriptedControllers, AMalformedScriptLeavesTheSourceAsItWas)
{
    auto source = std::make_shared<ScriptedInputSource>();
    std::string error;
    ASSERT_TRUE(source->Parse("0 remote0 A\n", error));
    // The first line of this script is valid and the second is not. Reading A afterwards shows
    // that the valid part was not taken over either.
    EXPECT_FALSE(source->Parse("0 remote0 B\n1 remote0 JUMP\n", error));
    InputHostSetSource(source);
    EXPECT_EQ(Remote(1), std::vector<long>{static_cast<long>(WPAD_BUTTON_A)});
}

} // namespace
