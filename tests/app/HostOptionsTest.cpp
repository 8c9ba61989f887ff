#include "app/HostOptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

struct Parsed
{
    bool ok;
    HostOptions options;
    std::vector<std::string> left;
    std::string error;
};

Parsed Parse(std::vector<std::string> args)
{
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    int argc = static_cast<int>(args.size());
    Parsed out;
    out.ok = TakeHostOptions(argc, argv.data(), out.options, out.error);
    for (int i = 0; i < argc; ++i)
        out.left.emplace_back(argv[static_cast<std::size_t>(i)]);
    return out;
}

TEST(HostOptions, AreTakenOutBeforeTheGameSeesTheLine)
{
    Parsed p = Parse({"tavs",      "-nomovies", "--frames",        "300",     "ngh",           "--disc",    "d",
                      "--fast",    "--input",   "in.txt",          "--audio", "wav:out.wav",   "--nand",    "flash",
                      "--screens", "shots",     "--screens-every", "5",       "--frame-times", "times.txt", "--no-ui"});
    ASSERT_TRUE(p.ok) << p.error;
    EXPECT_EQ(p.options.screensFolder, "shots");
    EXPECT_EQ(p.options.screensEvery, 5);
    EXPECT_EQ(p.options.frameTimesFile, "times.txt");
    EXPECT_TRUE(p.options.noUi);
    EXPECT_EQ(p.options.audio, "wav:out.wav");
    EXPECT_EQ(p.options.inputFile, "in.txt");
    EXPECT_EQ(p.options.frames, 300);
    EXPECT_EQ(p.options.discFolder, "d");
    EXPECT_EQ(p.options.nandFolder, "flash");
    EXPECT_TRUE(p.options.fast);
    EXPECT_EQ(p.left, (std::vector<std::string>{"tavs", "-nomovies", "ngh"}));
}

TEST(HostOptions, BadInputIsRefusedWithAReason)
{
    struct Row
    {
        std::vector<std::string> args;
        const char* reason;
    };
    const Row rows[] = {
        {{"tavs", "--frames"}, "needs a value"},
        {{"tavs", "--frames", "0"}, "--frames must be a whole number from 1 to 100000000, not '0'"},
        {{"tavs", "--frames", "12x"}, "whole number from 1"},
        {{"tavs", "--frames", "-5"}, "whole number from 1"},
        {{"tavs", "--frames", " 5"}, "whole number from 1"},
        {{"tavs", "--frames", "99999999999999"}, "whole number from 1"},
        {{"tavs", "--disc", "--frames", "5"}, "--disc needs a value"},
        {{"tavs", "--frames", "--fast"}, "--frames needs a value"},
        {{"tavs", "--screens-every", "2"}, "--screens-every needs --screens DIR"},
        {{"tavs", "--window-events", "--input", "in.txt"}, "--window-events needs --window and --input FILE"},
        {{"tavs", "--window", "--window-events"}, "--window-events needs --window and --input FILE"},
        {{"tavs", "--disc"}, "needs a value"},
        {{"tavs", "--nand"}, "needs a value"},
        {{"tavs", "--bogus"}, "unknown host option"},
        {{"tavs", "--audio"}, "needs a value"},
        {{"tavs", "--audio", "wav:"}, "wav:FILE, device or none"},
        {{"tavs", "--audio", "speakers"}, "wav:FILE, device or none"},
        {{"tavs", "--screens"}, "needs a value"},
        {{"tavs", "--screens", "s", "--screens-every", "0"}, "whole number from 1"},
    };
    for (const Row& row : rows)
    {
        Parsed p = Parse(row.args);
        EXPECT_FALSE(p.ok);
        EXPECT_NE(p.error.find(row.reason), std::string::npos) << p.error;
    }
}

TEST(HostOptions, TheSoundGoesToAFileTheDeviceOrNowhere)
{
    for (const char* output : {"wav:out.wav", "device", "none"})
    {
        Parsed p = Parse({"tavs", "--audio", output});
        ASSERT_TRUE(p.ok) << p.error;
        EXPECT_EQ(p.options.audio, output);
    }
}

TEST(HostOptions, HelpIsTakenInBothSpellings)
{
    for (const char* spelling : {"--help", "-h"})
    {
        Parsed p = Parse({"tavs", "-nomovies", spelling});
        ASSERT_TRUE(p.ok) << p.error;
        EXPECT_TRUE(p.options.help) << spelling;
        EXPECT_EQ(p.left, (std::vector<std::string>{"tavs", "-nomovies"}));
    }
}

} // namespace

namespace
{

struct SimulateParsed
{
    bool ok;
    bool simulate;
    HeadlessRunOptions options;
    std::vector<std::string> left;
    std::string error;
};

SimulateParsed ParseSimulate(std::vector<std::string> args)
{
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    int argc = static_cast<int>(args.size());
    SimulateParsed out;
    out.ok = TakeSimulateOptions(argc, argv.data(), out.simulate, out.options, out.error);
    for (int i = 0; i < argc; ++i)
        out.left.emplace_back(argv[static_cast<std::size_t>(i)]);
    return out;
}

TEST(SimulateOptions, AreTakenOutWithTheModeAndLeaveTheHostOptions)
{
    SimulateParsed p = ParseSimulate({"tavs", "simulate", "--ticks", "100", "--disc", "d", "--seed", "4294967295",
                                      "--house", "3", "--report-every", "0", "--save", "--promise", "--fast"});
    ASSERT_TRUE(p.ok) << p.error;
    EXPECT_TRUE(p.simulate);
    EXPECT_EQ(p.options.ticks, 100);
    EXPECT_EQ(p.options.seed, 4294967295u);
    EXPECT_EQ(p.options.house, 3);
    EXPECT_EQ(p.options.reportEveryHours, 0);
    EXPECT_TRUE(p.options.save);
    EXPECT_TRUE(p.options.promise);
    EXPECT_EQ(p.left, (std::vector<std::string>{"tavs", "--disc", "d", "--fast"}));

    // Without the mode word nothing is taken, and the defaults are one game
    // day of house 1 from seed 1.
    SimulateParsed plain = ParseSimulate({"tavs", "--ticks", "5"});
    ASSERT_TRUE(plain.ok);
    EXPECT_FALSE(plain.simulate);
    EXPECT_EQ(plain.left, (std::vector<std::string>{"tavs", "--ticks", "5"}));
    EXPECT_EQ(plain.options.ticks, 43200);
    EXPECT_EQ(plain.options.seed, 1u);
    EXPECT_EQ(plain.options.house, 1);
    EXPECT_FALSE(plain.options.save);
    EXPECT_FALSE(plain.options.promise);

    // A run's length in game days is that many days of ticks.
    SimulateParsed week = ParseSimulate({"tavs", "simulate", "--days", "7", "--days", "7"});
    ASSERT_TRUE(week.ok) << week.error;
    EXPECT_EQ(week.options.ticks, 302400);
}

// The player's page is the default; the developer's trace comes with
// --trace, every three game hours, or with --report-every at its own period.
TEST(SimulateOptions, TheTraceIsAskedForByTraceOrByItsPeriod)
{
    struct Row
    {
        std::vector<std::string> args;
        bool trace;
        int hours;
    };
    const Row rows[] = {
        {{"tavs", "simulate"}, false, 3},
        {{"tavs", "simulate", "--trace"}, true, 3},
        {{"tavs", "simulate", "--report-every", "1"}, true, 1},
        {{"tavs", "simulate", "--report-every", "0"}, true, 0},
        {{"tavs", "simulate", "--report-every", "6", "--trace"}, true, 6},
    };
    for (const Row& row : rows)
    {
        SimulateParsed p = ParseSimulate(row.args);
        ASSERT_TRUE(p.ok) << p.error;
        EXPECT_EQ(p.options.trace, row.trace) << row.args.size();
        EXPECT_EQ(p.options.reportEveryHours, row.hours) << row.args.size();
        EXPECT_EQ(p.left, (std::vector<std::string>{"tavs"}));
    }
}

TEST(SimulateOptions, BadValuesAreRefusedWithAReason)
{
    struct Row
    {
        std::vector<std::string> args;
        const char* reason;
    };
    const Row rows[] = {
        {{"tavs", "simulate", "--ticks"}, "needs a value"},
        {{"tavs", "simulate", "--ticks", "-1"}, "--ticks must be a whole number from 0"},
        {{"tavs", "simulate", "--seed", "4294967296"}, "--seed must be a whole number from 0 to 4294967295"},
        {{"tavs", "simulate", "--house", "0"}, "--house must be a whole number from 1 to 75"},
        {{"tavs", "simulate", "--house", "76"}, "--house must be a whole number from 1 to 75"},
        {{"tavs", "simulate", "--report-every", "x"}, "--report-every must be a whole number from 0"},
        {{"tavs", "simulate", "--days", "-1"}, "--days must be a whole number from 0"},
        {{"tavs", "simulate", "--days", "2315"}, "--days must be a whole number from 0 to 2314"},
        {{"tavs", "simulate", "--ticks", "10", "--days", "1"}, "--days and --ticks both give the run's length"},
        {{"tavs", "simulate", "--days", "1", "--ticks", "10"}, "--ticks and --days both give the run's length"},
    };
    for (const Row& row : rows)
    {
        SimulateParsed p = ParseSimulate(row.args);
        EXPECT_FALSE(p.ok) << row.args.back();
        EXPECT_NE(p.error.find(row.reason), std::string::npos) << p.error;
    }
}

} // namespace
