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
    Parsed p = Parse({"tavs", "-nomovies", "--frames", "300", "ngh", "--disc", "d", "--fast", "--input", "in.txt",
                      "--audio", "wav:out.wav", "--nand", "flash", "--screens", "shots", "--screens-every", "5"});
    ASSERT_TRUE(p.ok) << p.error;
    EXPECT_EQ(p.options.screensFolder, "shots");
    EXPECT_EQ(p.options.screensEvery, 5);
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
        {{"tavs", "--disc"}, "needs a value"},
        {{"tavs", "--nand"}, "needs a value"},
        {{"tavs", "--bogus"}, "unknown host option"},
        {{"tavs", "--audio"}, "needs a value"},
        {{"tavs", "--audio", "wav:"}, "wav:FILE or none"},
        {{"tavs", "--audio", "device"}, "wav:FILE or none"},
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
