#include "platform/os/OS.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

// A damaged resource asked for every frame must not flood standard error,
// and the debug print being off must not hide it.
TEST(OSFaultReport, PrintsEachDistinctTextOnceWithTheDebugPrintOff)
{
    // Texts seen once stay seen for the run; each repetition of this test
    // uses texts of its own.
    static int sRun = 0;
    const std::string tag = std::to_string(++sRun);
    const std::string first = "archive " + tag + " is damaged\n";
    const std::string second = "index " + tag + " is damaged\n";
    const bool wasEnabled = OSHostReportEnabled();
    OSHostSetReportEnabled(false);
    testing::internal::CaptureStderr();
    OSHostReportFault(first.c_str());
    OSHostReportFault(second.c_str());
    OSHostReportFault(first.c_str());
    OSHostReportFault("");
    OSHostReportFault(nullptr);
    const std::string printed = testing::internal::GetCapturedStderr();
    OSHostSetReportEnabled(wasEnabled);
    EXPECT_EQ(printed, first + second);
}

} // namespace
