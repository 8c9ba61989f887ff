/*
 * Exercises the command-line helpers through small tables of input and expected outcome. Number
 * and option parsing are checked as plain calls, including what happens to the output argument or
 * the index when input is refused. File reading and writing run in a fixture that builds a scratch
 * folder before each test and deletes it after, so no test sees another's files. The last test
 * checks that an exception thrown inside a main function turns into an exit code and a message on
 * standard error.
 */
#include "tools/common/CommandLine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace
{

struct IntegerRow
{
    const char* text;
    long long low;
    long long high;
    bool ok;
    long long value;
};

TEST(CommandLine, ReadsWholeNumbersStrictly)
{
    // The lowest long long is written as -kMax - 1 further down, because 9223372036854775808 does
    // not fit a long long and so cannot simply be negated.
    const long long kMax = 0x7FFFFFFFFFFFFFFFll;
    // Text, allowed range, whether it parses, and the value. The long digit strings guard against
    // wrap-around: 18446744073709551616 is 2^64, which wraps to 0 in 64 bits, and 0 lies inside
    // 0..kMax, so a range test made after wrapping would accept it.
    const IntegerRow rows[] = {
        {"0", 0, 10, true, 0},
        {"10", 0, 10, true, 10},
        {"11", 0, 10, false, 0},
        {"0x1F", 0, 100, true, 31},
        {"0X1f", 0, 100, true, 31},
        {"010", 0, 100, true, 10}, // decimal, not octal
        {"", 0, 10, false, 0},
        {"abc", 0, 10, false, 0},
        {"12x", 0, 100, false, 0},
        {" 5", 0, 10, false, 0},
        {"5 ", 0, 10, false, 0},
        {"+5", 0, 10, false, 0},
        {"-5", 0, 10, false, 0}, // no sign where none is allowed
        {"0x", 0, 10, false, 0},
        {"1.5", 0, 10, false, 0},
        {"-5", -10, 10, true, -5},
        {"-32768", -32768, 32767, true, -32768},
        {"-32769", -32768, 32767, false, 0},
        {"32768", -32768, 32767, false, 0},
        {"9223372036854775807", 0, kMax, true, kMax},
        {"9223372036854775808", 0, kMax, false, 0},
        {"18446744073709551616", 0, kMax, false, 0},
        {"18446744073709551611", 0, kMax, false, 0},
        {"-9223372036854775808", -kMax - 1, 0, true, -kMax - 1},
        {"-9223372036854775809", -kMax - 1, 0, false, 0},
        {"0", 1, 10, false, 0},
    };
    for (const IntegerRow& row : rows)
    {
        // No row expects 12345, so finding it afterwards proves that a refusal wrote nothing.
        long long value = 12345;
        EXPECT_EQ(tavscli::ParseInteger(row.text, row.low, row.high, value), row.ok) << "'" << row.text << "'";
        if (row.ok)
            EXPECT_EQ(value, row.value) << row.text;
        else
            EXPECT_EQ(value, 12345) << "a refused number leaves the output as it was: " << row.text;
    }
    EXPECT_EQ(tavscli::NumberError("OFFSET", "abc", 0, 10), "OFFSET must be a whole number from 0 to 10, not 'abc'");
}

TEST(CommandLine, ReadsRealNumbersStrictly)
{
    double value = 0;
    EXPECT_TRUE(tavscli::ParseReal("29.97", 0.001, 120, value));
    EXPECT_DOUBLE_EQ(value, 29.97);
    // "0" and "121" fall outside 0.001..120, but "1e2" is 100 and in range, so it is the exponent
    // form that is refused. "nan" needs its own refusal, since it compares false with both bounds.
    for (const char* text : {"", "0", "121", "1e2", "nan", "inf", " 5", "5x", "-1"})
        EXPECT_FALSE(tavscli::ParseReal(text, 0.001, 120, value)) << text;
}

TEST(CommandLine, AnOptionIsNoOptionsValue)
{
    // There is no null entry after the last argument, so argc must stop TakeValue from reading
    // args[7].
    const char* args[] = {"prog", "--disc", "--frames", "5", "--wav", "-", "--last"};
    char** argv = const_cast<char**>(args);
    const int argc = 7;
    std::string error;
    const char* value = nullptr;
    int i = 1;
    // The candidate is the argument after i. Here that is "--frames", another option, so the index
    // stays at 1.
    EXPECT_FALSE(tavscli::TakeValue(argc, argv, i, value, error));
    EXPECT_EQ(error, "--disc needs a value");
    EXPECT_EQ(i, 1);
    i = 2;
    ASSERT_TRUE(tavscli::TakeValue(argc, argv, i, value, error));
    EXPECT_STREQ(value, "5");
    // On success the index rests on the value just taken, so a caller's loop that steps by one
    // goes on to the next option.
    EXPECT_EQ(i, 3);
    i = 4; // a single dash is a value ("-" or a negative number)
    ASSERT_TRUE(tavscli::TakeValue(argc, argv, i, value, error));
    EXPECT_STREQ(value, "-");
    i = 6;
    EXPECT_FALSE(tavscli::TakeValue(argc, argv, i, value, error));
    EXPECT_EQ(error, "--last needs a value");
}

class CommandLineFiles : public testing::Test
{
protected:
    void SetUp() override
    {
        // The process id keeps test programs running at the same time out of each other's folder.
        mDir = std::filesystem::temp_directory_path() / ("tavs-cmdline-" + std::to_string(getpid()));
        std::filesystem::create_directories(mDir / "folder");
        // The unnamed stream closes at the end of the statement, so the file exists in full before
        // a test opens it.
        std::ofstream(mDir / "empty");
        std::ofstream(mDir / "three") << "abc";
    }
    void TearDown() override { std::filesystem::remove_all(mDir); }
    std::string Path(const char* name) const { return (mDir / name).string(); }

    std::filesystem::path mDir;
};

TEST_F(CommandLineFiles, ReadingSaysWhyAFileIsNotRead)
{
    struct Row
    {
        const char* name;
        bool ok;
        std::size_t size;
        const char* reason;
    } rows[] = {
        {"three", true, 3, ""},
        {"empty", true, 0, ""},
        {"folder", false, 0, "is a folder, not a file"},
        {"missing", false, 0, "No such file or directory"},
        {"empty/below", false, 0, "Not a directory"},
    };
    for (const Row& row : rows)
    {
        // Seven old bytes are put in first: "three" must give 3 and not 10, and "empty" must give
        // 0, so reading replaces the contents.
        std::vector<unsigned char> bytes(7, 1);
        std::string error;
        EXPECT_EQ(tavscli::ReadFile(Path(row.name), bytes, error), row.ok) << row.name;
        if (row.ok)
            EXPECT_EQ(bytes.size(), row.size) << row.name;
        else
        {
            EXPECT_NE(error.find(row.reason), std::string::npos) << error;
            EXPECT_NE(error.find(Path(row.name)), std::string::npos) << "the message names the file: " << error;
        }
    }
}

TEST_F(CommandLineFiles, WritingSaysWhyAFileIsNotWritten)
{
    std::string error;
    EXPECT_TRUE(tavscli::WriteFile(Path("out"), {1, 2, 3}, error));
    std::vector<unsigned char> back;
    ASSERT_TRUE(tavscli::ReadFile(Path("out"), back, error));
    EXPECT_EQ(back, (std::vector<unsigned char>{1, 2, 3}));
    // The scratch folder already holds a directory of this name.
    EXPECT_FALSE(tavscli::WriteFile(Path("folder"), {1}, error));
    EXPECT_NE(error.find("is a folder"), std::string::npos) << error;
    // "empty" is a regular file, so nothing can be created beneath it.
    EXPECT_FALSE(tavscli::WriteFile(Path("empty/below"), {1}, error));
    EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
}

int Throws(int, char**)
{
    throw std::runtime_error("boom");
}

TEST(CommandLine, NoExceptionLeavesAGuardedMain)
{
    testing::internal::CaptureStderr();
    EXPECT_EQ(tavscli::GuardedMain("prog", Throws, 0, nullptr), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "prog: stopped by an unexpected error: boom\n");
    // Without an exception the inner result passes through unchanged: argc 3 gives 3 + 4 = 7.
    EXPECT_EQ(tavscli::GuardedMain(
                  "prog", [](int argc, char**) { return argc + 4; }, 3, nullptr),
              7);
}

} // namespace
