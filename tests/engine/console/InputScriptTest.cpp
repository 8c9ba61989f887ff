#include "platform/wpad/InputScript.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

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
    std::string error;
    EXPECT_FALSE(InputHostParseScript(GetParam().script, error));
    // A substring search, so a row may give just the telling part of the message.
    EXPECT_NE(error.find(GetParam().message), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Host, InputScriptErrors,
    ::testing::Values(ScriptErrorCase{"UnknownItem", "0 remote0 A\n1 remote0 JUMP\n",
                                      "line 2: unknown remote item 'JUMP'"},
                      ScriptErrorCase{"FramesMustRise", "5 pad0 A\n5 pad0 B\n", "does not follow"},
                      ScriptErrorCase{"StickOutOfRange", "0 remote0 nunchuk 2 0\n", "'nunchuk' needs two numbers"},
                      ScriptErrorCase{"PadStickNotANumber", "0 pad0 stick x 1\n", "'stick' needs two whole numbers"},
                      ScriptErrorCase{"UnknownController", "0 remote7 A\n", "unknown controller 'remote7'"},
                      ScriptErrorCase{"BadFrame", "-1 remote0 A\n", "is not a frame number"}),
    [](const ::testing::TestParamInfo<ScriptErrorCase>& row) { return std::string(row.param.name); });

} // namespace
