// The README's commands, as a newcomer copies them: every program they start
// answers --help and names there each option the commands use, and the
// commands that read the demo disc run on it as written.
#include "tests/support/ProgramRun.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;

// One command of a code block: its program as the README names it ("tavs",
// "tavs simulate", "tavs-dump", ...) and its words as written.
struct Command
{
    std::string program;
    std::vector<std::string> words;
    std::string text;
};

// The programs' paths in the build folder, as the README writes them.
const std::map<std::string, std::string>& Programs()
{
    static const std::map<std::string, std::string> programs = {
        {"build/default/app/tavs", TAVS_PROGRAM_TAVS},
        {"build/default/tools/dump/tavs-dump", TAVS_PROGRAM_DUMP},
        {"build/default/tools/disc/tavs-disc", TAVS_PROGRAM_DISC},
    };
    return programs;
}

std::vector<std::string> Words(const std::string& line)
{
    std::vector<std::string> words;
    std::istringstream in(line);
    std::string word;
    while (in >> word)
        words.push_back(word);
    return words;
}

// The commands of the text's code blocks: a line ending in a backslash goes
// on in the next, "#" starts a comment, a pipe ends the command, and a
// command's first word is one of the programs above (or scripts/fuzz).
std::vector<Command> CommandsOf(const std::string& text)
{
    std::vector<Command> commands;
    std::istringstream in(text);
    std::string line;
    bool inBlock = false;
    std::string pending;
    while (std::getline(in, line))
    {
        if (line.rfind("```", 0) == 0)
        {
            inBlock = !inBlock;
            pending.clear();
            continue;
        }
        if (!inBlock)
            continue;
        if (const std::size_t hash = line.find('#'); hash != std::string::npos && (hash == 0 || line[hash - 1] == ' '))
            line.erase(hash);
        const std::size_t end = line.find_last_not_of(' ');
        const bool goesOn = end != std::string::npos && line[end] == '\\';
        pending += goesOn ? line.substr(0, end) + " " : line;
        if (goesOn)
            continue;
        std::string whole = pending;
        pending.clear();
        if (const std::size_t pipe = whole.find(" | "); pipe != std::string::npos)
            whole.erase(pipe);
        std::vector<std::string> words = Words(whole);
        if (words.empty())
            continue;
        std::string first = words[0];
        if (first.rfind("./", 0) == 0)
            first.erase(0, 2);
        std::string program;
        if (Programs().count(first) != 0)
            program = fs::path(first).filename().string();
        else if (first == "scripts/fuzz")
            program = first;
        else
            continue;
        if (program == "tavs" && words.size() > 1 && words[1] == "simulate")
            program = "tavs simulate";
        commands.push_back({program, words, whole});
    }
    return commands;
}

std::vector<Command> ReadmeCommands()
{
    return CommandsOf(runtest::ReadFile(TAVS_README));
}

// The options a text names: its words that begin with two dashes, cut at
// what cannot belong to an option's name.
std::set<std::string> OptionsIn(const std::vector<std::string>& words)
{
    std::set<std::string> options;
    for (const std::string& word : words)
    {
        if (word.rfind("--", 0) != 0 || word.size() < 3)
            continue;
        std::size_t end = 2;
        while (end < word.size() && (std::isalnum(static_cast<unsigned char>(word[end])) || word[end] == '-'))
            ++end;
        options.insert(word.substr(0, end));
    }
    return options;
}

std::set<std::string> OptionsIn(const std::string& text)
{
    std::vector<std::string> words;
    std::string word;
    for (char c : text)
    {
        if (std::isspace(static_cast<unsigned char>(c)) || c == '[' || c == ']' || c == '(' || c == ',' || c == '|')
        {
            if (!word.empty())
                words.push_back(word);
            word.clear();
        }
        else
            word += c;
    }
    if (!word.empty())
        words.push_back(word);
    return OptionsIn(words);
}

TEST(ReadmeText, CommandsAreFoundInCodeBlocksOnly)
{
    const std::string text = "Prose naming build/default/app/tavs --nothing.\n"
                             "```\n"
                             "make run   # build/default/app/tavs --no\n"
                             "build/default/app/tavs simulate --disc build/default/disc \\\n"
                             "    --ticks 1800   # one game hour\n"
                             "./build/default/tools/dump/tavs-dump archive build/default/disc binaries | head\n"
                             "# build/default/tools/disc/tavs-disc --commented\n"
                             "```\n"
                             "build/default/tools/disc/tavs-disc --outside\n";
    const std::vector<Command> commands = CommandsOf(text);
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[0].program, "tavs simulate");
    EXPECT_EQ(commands[0].words, (std::vector<std::string>{"build/default/app/tavs", "simulate", "--disc",
                                                           "build/default/disc", "--ticks", "1800"}));
    EXPECT_EQ(commands[1].program, "tavs-dump");
    EXPECT_EQ(commands[1].words.back(), "binaries");
    EXPECT_EQ(OptionsIn(std::string("[--ticks N | --days D] --audio wav:FILE|none --help, -h")),
              (std::set<std::string>{"--ticks", "--days", "--audio", "--help"}));
}

// Each program the README tours answers --help with exit code 0 and names
// there every option the README's commands give it.
class ReadmeHelp : public testing::TestWithParam<const char*>
{
};

TEST_P(ReadmeHelp, NamesTheOptionsTheReadmeUses)
{
    const std::string program = GetParam();
    std::set<std::string> used;
    int commands = 0;
    for (const Command& command : ReadmeCommands())
    {
        if (command.program != program)
            continue;
        ++commands;
        for (const std::string& option : OptionsIn(command.words))
            used.insert(option);
    }
    ASSERT_GT(commands, 0) << "the README has no command of " << program;

    const fs::path dir = fs::temp_directory_path() / ("tavs-readme-help-" + std::to_string(getpid()));
    fs::create_directories(dir);
    std::vector<std::string> words;
    if (program == "scripts/fuzz")
        words = {"/bin/bash", std::string(TAVS_SOURCE_DIR) + "/scripts/fuzz", "--help"};
    else if (program == "tavs simulate")
        words = {TAVS_PROGRAM_TAVS, "simulate", "--help"};
    else
    {
        for (const auto& [path, built] : Programs())
            if (fs::path(path).filename() == program)
                words = {built, "--help"};
    }
    ASSERT_FALSE(words.empty());
    const runtest::Outcome outcome = runtest::Spawn(words, dir);
    fs::remove_all(dir);
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_NE(outcome.out.find("usage: "), std::string::npos) << outcome.out;
    const std::set<std::string> named = OptionsIn(outcome.out);
    for (const std::string& option : used)
        EXPECT_EQ(named.count(option), 1u) << program << " --help does not name " << option << ":\n" << outcome.out;
}

INSTANTIATE_TEST_SUITE_P(Programs, ReadmeHelp,
                         testing::Values("tavs", "tavs simulate", "tavs-dump", "tavs-disc", "scripts/fuzz"),
                         [](const testing::TestParamInfo<const char*>& row) {
                             std::string name;
                             for (const char* c = row.param; *c; ++c)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });

// The README's commands of the game and the dumper run as written on the
// demo disc: its paths in the build folder stand for the built programs and
// the disc, and any folder they write to lies in the case's own folder. The
// disc compiler's command is the demo disc's own build, which ctest runs
// before this.
TEST(ReadmeCommands, RunOnTheDemoDisc)
{
    std::string error;
    const fs::path disc = runtest::DemoDisc(TAVS_PROGRAM_DISC, TAVS_CONTENT_DIR, error);
    ASSERT_FALSE(disc.empty()) << error;
    const fs::path dir = fs::temp_directory_path() / ("tavs-readme-run-" + std::to_string(getpid()));
    fs::remove_all(dir);
    int ran = 0;
    int simulations = 0;
    for (const Command& command : ReadmeCommands())
    {
        if (command.program != "tavs" && command.program != "tavs simulate" && command.program != "tavs-dump")
            continue;
        std::vector<std::string> words;
        for (std::string word : command.words)
        {
            if (word.rfind("./", 0) == 0)
                word.erase(0, 2);
            if (const auto found = Programs().find(word); found != Programs().end())
                word = found->second;
            else if (word == "build/default/disc" || word.rfind("build/default/disc/", 0) == 0)
                word = disc.string() + word.substr(std::string("build/default/disc").size());
            else if (word.rfind("build/", 0) == 0 || word.rfind("/tmp/", 0) == 0)
            {
                const fs::path placed = dir / fs::path(word).relative_path();
                fs::create_directories(placed.parent_path());
                word = placed.string();
            }
            words.push_back(word);
        }
        const fs::path runDir = dir / ("run-" + std::to_string(ran++));
        fs::create_directories(runDir);
        const runtest::Outcome outcome = runtest::Spawn(words, runDir);
        EXPECT_EQ(outcome.status, 0) << command.text << "\n" << outcome.err;
        if (command.program == "tavs simulate")
        {
            ++simulations;
            EXPECT_NE(outcome.out.find("simulate: checksum "), std::string::npos) << command.text;
        }
    }
    fs::remove_all(dir);
    EXPECT_GT(simulations, 0) << "the README shows no tavs simulate command";
}

} // namespace
