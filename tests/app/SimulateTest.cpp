// The game run headless on the demo disc, as a player would start it: the
// demo neighbourhood's household lives through game hours, a seed repeats a
// run exactly, and a save loads back into the same records.
#include "tests/support/ProgramRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <system_error>
#include <tuple>
#include <vector>

namespace
{

namespace fs = std::filesystem;

using runtest::Outcome;
using runtest::ReadFile;
using runtest::Spawn;

// A report line: "MM-DD hh:mm NAME hunger H energy E ...".
struct Line
{
    std::string time;
    std::string name;
    std::map<std::string, int> values;
    std::string rest;
};

// The demo household, whom the report tests follow; the neighbours the
// population manager brings around the selected tav are reported too.
bool IsOfTheHousehold(const std::string& name)
{
    return name == "Ivy" || name == "Ben" || name == "Ada";
}

std::vector<Line> ReportLines(const std::string& out)
{
    static const std::regex kLine(R"((\d\d-\d\d \d\d:\d\d) (\S+)((?: [a-z]+ -?\d+)*) doing (.*))");
    std::vector<Line> lines;
    std::istringstream in(out);
    std::string text;
    while (std::getline(in, text))
    {
        std::smatch match;
        if (!std::regex_match(text, match, kLine))
            continue;
        if (!IsOfTheHousehold(match[2]))
            continue;
        Line line{match[1], match[2], {}, match[4]};
        std::istringstream values(match[3].str());
        // Animation ids are unsigned 32-bit numbers: read wide, so that one
        // past the int's range does not end the line's values.
        std::string key;
        long long value = 0;
        while (values >> key >> value)
            line.values[key] = static_cast<int>(value);
        lines.push_back(line);
    }
    return lines;
}

// Whether a story action's subjects ("Ada (FFFFFFF0), Ben (FFFFFFEF)") name a
// tav: by its whole first name, so that Ada is not found in Adaeze.
bool NamesSubject(const std::string& subjects, const std::string& name)
{
    return (", " + subjects).find(", " + name + " (") != std::string::npos;
}

std::string Checksum(const std::string& out)
{
    std::smatch match;
    static const std::regex kChecksum("simulate: checksum ([0-9A-F]{8})");
    return std::regex_search(out, match, kChecksum) ? match[1].str() : std::string();
}

class HeadlessGame : public testing::Test
{
public:
    static void SetUpTestSuite()
    {
        sDir = fs::temp_directory_path() / ("tavs-simulate-" + std::to_string(getpid()));
        fs::remove_all(sDir);
        fs::create_directories(sDir);
        // ctest runs every case in a process of its own and hands each the
        // disc that one entry built before them; run by hand, the program
        // builds its own.
        std::string error;
        sDisc = runtest::DemoDisc(TAVS_PROGRAM_DISC, TAVS_CONTENT_DIR, error);
        ASSERT_FALSE(sDisc.empty()) << error;
    }
    static void TearDownTestSuite() { fs::remove_all(sDir); }

protected:
    void SetUp() override
    {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        mDir = sDir / info->name();
        fs::remove_all(mDir);
        fs::create_directories(mDir / "nand");
    }
    // A run of the game on the demo disc with this test's flash; with a
    // signal, that signal once its report holds `sendAfter`.
    Outcome Play(std::vector<std::string> options, int signal = 0, const std::string& sendAfter = {})
    {
        // The developer's trace, which the cases read.
        std::vector<std::string> words = {TAVS_PROGRAM_TAVS,        "simulate", "--disc", sDisc.string(), "--nand",
                                          (mDir / "nand").string(), "--trace"};
        words.insert(words.end(), options.begin(), options.end());
        ++mPlays;
        return Spawn(words, mDir, signal, sendAfter);
    }
    fs::path SaveFile() const { return mDir / "nand" / "title" / "00010000" / "74617673" / "data" / "SaveGame-0"; }
    // The saved game loaded and saved at once, twice: the same file and the
    // same checksum each time. The first reload's outcome.
    Outcome ReloadTwiceUnchanged()
    {
        const Outcome loaded = Play({"--ticks", "0", "--report-every", "0", "--save"});
        EXPECT_EQ(loaded.status, 0) << loaded.out << loaded.err;
        const std::string once = ReadFile(SaveFile());
        const Outcome again = Play({"--ticks", "0", "--report-every", "0", "--save"});
        EXPECT_EQ(again.status, 0) << again.out << again.err;
        EXPECT_TRUE(ReadFile(SaveFile()) == once);
        EXPECT_EQ(Checksum(again.out), Checksum(loaded.out));
        return loaded;
    }

    static fs::path sDir;
    static fs::path sDisc;
    fs::path mDir;
    // How many runs this case has played.
    int mPlays = 0;
};

fs::path HeadlessGame::sDir;
fs::path HeadlessGame::sDisc;

// A run's options spelt out in full, the program's defaults filled in and
// days counted in ticks: two lists that ask for the same run give one key.
std::map<std::string, std::string> RunKey(const std::vector<std::string>& options)
{
    std::map<std::string, std::string> key = {{"--ticks", "43200"}, {"--seed", "1"}, {"--report-every", "3"}};
    for (std::size_t i = 0; i < options.size(); ++i)
    {
        const std::string& word = options[i];
        const bool valued = i + 1 < options.size() && !options[i + 1].starts_with("--");
        const std::string value = valued ? options[++i] : std::string();
        if (word == "--days" && !value.empty() && std::all_of(value.begin(), value.end(), ::isdigit))
            key["--ticks"] = std::to_string(std::stoll(value) * 43200);
        else
            key[word] = value;
    }
    return key;
}

// Cases that read the same hours of play: the case's first run, which starts
// from an empty flash, is played once for the program, and every case that
// asks for it again gets that outcome and a copy of the flash it left (so
// that a case going on from its save changes only its own). A case's later
// runs, deliberate repeats among them, are played as asked. Each such suite
// is one ctest entry (tests/app/CMakeLists.txt), so that the run is played
// once for all its cases and passes: a later pass shuffles the cases again
// over the same outcomes. Run alone, a case plays it itself.
class SharedRunGame : public HeadlessGame
{
protected:
    Outcome Play(std::vector<std::string> options, int signal = 0, const std::string& sendAfter = {})
    {
        if (mPlays > 0 || signal != 0)
            return HeadlessGame::Play(options, signal, sendAfter);
        return PlayShared(options);
    }
    // A later run of the case that repeats none it made before (another
    // seed's day, say) may be shared as its first one is.
    Outcome PlayShared(const std::vector<std::string>& options)
    {
        ++mPlays;
        Runs& runs = SharedRuns();
        auto [run, fresh] = runs.played.try_emplace(RunKey(options));
        Shared& shared = run->second;
        if (fresh)
        {
            // Played in a folder of its own, not the asking case's: the run
            // must not depend on which case asked first. The folder outlives
            // the suite's, which each pass makes afresh.
            shared.flash = runs.dir / std::to_string(runs.played.size()) / "nand";
            fs::remove_all(shared.flash);
            fs::create_directories(shared.flash);
            std::vector<std::string> words = {TAVS_PROGRAM_TAVS,     "simulate", "--disc", sDisc.string(), "--nand",
                                              shared.flash.string(), "--trace"};
            words.insert(words.end(), options.begin(), options.end());
            shared.outcome = Spawn(words, shared.flash.parent_path());
        }
        fs::copy(shared.flash, mDir / "nand", fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        return shared.outcome;
    }

private:
    struct Shared
    {
        Outcome outcome;
        fs::path flash;
    };
    struct Runs
    {
        fs::path dir = fs::temp_directory_path() / ("tavs-simulate-shared-" + std::to_string(getpid()));
        std::map<std::map<std::string, std::string>, Shared> played;
        ~Runs()
        {
            std::error_code ignored;
            fs::remove_all(dir, ignored);
        }
    };
    static Runs& SharedRuns()
    {
        static Runs runs;
        return runs;
    }
};

// The shared runs, each a suite: seed 1's day reported every three game
// hours, every hour and only at its end; its first two days reported
// hourly; its first five hours, first twenty minutes; its first hour and
// first ten ticks saved; and the town's days under a promising player.
class DemoDay : public SharedRunGame
{
};
class DemoDayHourly : public SharedRunGame
{
};
class DemoDayAtItsEnd : public SharedRunGame
{
};
class TwoDaysHourly : public SharedRunGame
{
};
class FirstFiveHours : public SharedRunGame
{
};
class FirstTwentyMinutes : public SharedRunGame
{
};
class FirstHourSaved : public SharedRunGame
{
};
class FirstTicksSaved : public SharedRunGame
{
};
class TownDays : public SharedRunGame
{
};

// A tree that fails is told by the error's name and the tree's, with their
// numbers (the set keeps its trees' names lower-cased): the persons' start-up
// tree divides by zero.
TEST_F(HeadlessGame, ATreeErrorIsToldByItsNameAndItsTreesName)
{
    fs::copy(TAVS_CONTENT_DIR, mDir / "content", fs::copy_options::recursive);
    const fs::path trees = mDir / "content" / "orviktreesets" / "person.trees";
    std::string text = ReadFile(trees);
    const std::string last = "  3: expr data:4 = literal:-1 true true\n";
    const std::size_t at = text.find(last);
    ASSERT_NE(at, std::string::npos);
    text.replace(at, last.size(), "  3: expr data:4 = literal:-1 4 4\n  4: expr temp:0 /= literal:0 true true\n");
    std::ofstream(trees) << text;
    const Outcome built = Spawn({TAVS_PROGRAM_DISC, (mDir / "content").string(), (mDir / "disc").string()}, mDir);
    ASSERT_EQ(built.status, 0) << built.err;

    const Outcome run = Spawn({TAVS_PROGRAM_TAVS, "simulate", "--disc", (mDir / "disc").string(), "--nand",
                               (mDir / "nand").string(), "--ticks", "30", "--report-every", "0"},
                              mDir);
    EXPECT_EQ(run.status, 1) << run.out << run.err;
    EXPECT_NE(run.err.find(": error DivideByZero (38) in tree init (4096) node 4"), std::string::npos) << run.err;
}

TEST_F(HeadlessGame, TheHouseholdLivesAGameDay)
{
    // The skills each raise are drawn with the day: on seeds 1 and 2, one
    // of them learns no logic; seed 3's sends all three to the shelf.
    const Outcome day = Play({"--seed", "3"});
    ASSERT_EQ(day.status, 0) << day.out << day.err;
    EXPECT_NE(day.out.find("simulate: house 1 of the default neighbourhood, 43200 ticks, seed 3"), std::string::npos);
    EXPECT_EQ(day.err.find("tree error"), std::string::npos) << day.out;
    // The displayed lot's shell has its walls, and the camera fades some.
    EXPECT_NE(day.out.find("simulate: walls of lot 1 (house shell): runs/parts by list 3/60 3/24 3/60 3/24 "),
              std::string::npos)
        << day.out;
    EXPECT_NE(day.out.find("wall fade on"), std::string::npos) << day.out;
    // Loading repairs the families' relationships: the couple are spouses
    // (17), each pair reported with its state, liking and context.
    EXPECT_NE(day.out.find("01-01 06:30 relationship Ada Ben state 17 liking "), std::string::npos) << day.out;
    const std::vector<Line> lines = ReportLines(day.out);
    // The couple and their child, reported from 06:30 every three game
    // hours to 06:30 the next day.
    std::map<std::string, std::vector<const Line*>> byPerson;
    for (const Line& line : lines)
        byPerson[line.name].push_back(&line);
    ASSERT_EQ(byPerson.size(), 3u) << day.out;
    // Each has its display instance from the start and its model set up, with
    // no clothing change under way at the start; the day's last frame may have
    // begun one. Whoever changed outfits changed its model's clothes each
    // time, one change after another's end, within the day.
    for (const char* when : {"at the start", "at the end"})
    {
        const std::size_t at = day.out.find(std::string("simulate: displays ") + when + ":");
        ASSERT_NE(at, std::string::npos) << day.out;
        const std::string line = day.out.substr(at, day.out.find('\n', at) - at);
        for (const auto& [name, reports] : byPerson)
        {
            const std::regex state(" " + name + R"( set up state (-1|0|1|2) changes (\d+))");
            std::smatch found;
            ASSERT_TRUE(std::regex_search(line, found, state)) << line;
            if (std::string(when) == "at the start")
            {
                EXPECT_EQ(found[1].str(), "-1") << line;
                EXPECT_EQ(found[2].str(), "0") << line;
                continue;
            }
            const std::regex outfits(" " + name + " changes into outfit ");
            const auto changed =
                std::distance(std::sregex_iterator(day.out.begin(), day.out.end(), outfits), std::sregex_iterator());
            if (changed > 0)
            {
                EXPECT_GT(std::stoi(found[2]), 0) << name << " changed outfits " << changed << " times: " << line;
            }
        }
    }
    for (const auto& [name, reports] : byPerson)
    {
        ASSERT_EQ(reports.size(), 9u) << name;
        EXPECT_EQ(reports.front()->time, "01-01 06:30");
        EXPECT_EQ(reports.back()->time, "01-02 06:30");
        // Hunger falls from full.
        const int first = reports.front()->values.at("hunger");
        int lowest = first;
        for (const Line* report : reports)
            lowest = std::min(lowest, report->values.at("hunger"));
        EXPECT_LT(lowest, first) << name;
        EXPECT_EQ(reports.front()->rest.find(" room 1"), reports.front()->rest.size() - 7) << reports.front()->rest;
    }
    EXPECT_FALSE(Checksum(day.out).empty());
    // Each report tells the streaming radius (never below 8) and the
    // loaded set. The house is entered with the household's lot loaded; the
    // radius starts small and has grown to the full 64 by the day's end.
    static const std::regex kStreaming(
        R"(simulate: \d\d-\d\d \d\d:\d\d streaming radius (\d+\.\d), loaded (\d+) objects and (\d+) tavs)");
    struct Streaming
    {
        std::string radius;
        int tavs;
    };
    std::vector<Streaming> streamingReports;
    {
        std::istringstream log(day.out);
        for (std::string text; std::getline(log, text);)
        {
            std::smatch streaming;
            if (!std::regex_match(text, streaming, kStreaming))
                continue;
            EXPECT_GE(std::stod(streaming[1]), 8.0) << text;
            EXPECT_LE(std::stoi(streaming[3]), std::stoi(streaming[2])) << text;
            // No more than twelve people are shown.
            EXPECT_LE(std::stoi(streaming[3]), 12) << text;
            streamingReports.push_back({streaming[1].str(), std::stoi(streaming[3])});
        }
    }
    ASSERT_EQ(streamingReports.size(), 9u) << day.out;
    EXPECT_EQ(streamingReports.front().radius, "8.0") << day.out;
    EXPECT_GE(streamingReports.front().tavs, 3) << day.out;
    EXPECT_EQ(streamingReports.back().radius, "64.0") << day.out;

    // Story progression's eight measurements of the town, at the start and
    // once a game day, in their tuning order; the total is the sum of the
    // counted errors. The demo's tuning asks for more than the town has:
    // one household on the six house lots, the Okafors still out of town.
    static const std::regex kTown(R"(simulate: town day (\d+) 06:30:(.*); total error (\d+\.\d+), (.*))");
    static const std::regex kMeasure(R"( (\w+) ([^,]*) error (\d+\.\d+)( \(not counted\))?)");
    std::vector<std::string> days;
    std::istringstream log(day.out);
    for (std::string text; std::getline(log, text);)
    {
        std::smatch town;
        if (!std::regex_match(text, town, kTown))
            continue;
        days.push_back(town[1]);
        const std::string measures = town[2];
        std::vector<std::string> keys;
        std::map<std::string, std::string> values;
        double counted = 0.0;
        for (auto it = std::sregex_iterator(measures.begin(), measures.end(), kMeasure); it != std::sregex_iterator();
             ++it)
        {
            keys.push_back((*it)[1]);
            values[(*it)[1]] = (*it)[2];
            if (!(*it)[4].matched)
                counted += std::stod((*it)[3]);
        }
        EXPECT_EQ(keys,
                  (std::vector<std::string>{"CareerLevel", "LotDensity", "PopulationDensity", "AdultEmployment",
                                            "ElderEmployment", "FamilySize", "GenderBalance", "RelationshipLiking"}))
            << text;
        EXPECT_NEAR(std::stod(town[3]), counted, 0.01) << text;
        EXPECT_GT(std::stod(town[3]), 0.0) << text;
        if (town[1] == "1")
        {
            EXPECT_EQ(values["LotDensity"], "0.167 (1/6)") << text;
            EXPECT_EQ(town[4], "room for more households") << text;
        }
    }
    EXPECT_EQ(days, (std::vector<std::string>{"1", "2"})) << day.out;
    // Under each person's line, the moodlets it holds; as the motives are
    // served and fall again, moodlets come and go, and the summary names
    // every one each person had.
    for (const auto& [name, reports] : byPerson)
    {
        const std::regex holds(R"((\d\d-\d\d \d\d:\d\d) )" + name + R"( holds (.*))");
        std::vector<std::string> held;
        std::istringstream in(day.out);
        for (std::string text; std::getline(in, text);)
            if (std::smatch match; std::regex_match(text, match, holds))
                held.push_back(match[2]);
        ASSERT_EQ(held.size(), reports.size()) << day.out;
        EXPECT_EQ(held.front(), "none") << "fresh from the load, before the first tick";
        // Titles may hold spaces; the list is parted by commas.
        auto parts = [](const std::string& list) {
            std::set<std::string> names;
            for (std::size_t at = 0; at < list.size();)
            {
                const std::size_t comma = std::min(list.find(", ", at), list.size());
                if (list.substr(at, comma - at) != "none")
                    names.insert(list.substr(at, comma - at));
                at = comma + 2;
            }
            return names;
        };
        std::set<std::string> came;
        bool went = false;
        for (std::size_t i = 1; i < held.size(); ++i)
        {
            const std::set<std::string> now = parts(held[i]);
            came.insert(now.begin(), now.end());
            for (const std::string& moodlet : parts(held[i - 1]))
                went = went || !now.contains(moodlet);
        }
        // Every moodlet is named by its title in the game's language, its
        // number after it.
        for (const std::string& moodlet : came)
            EXPECT_TRUE(std::regex_match(moodlet, std::regex(R"([A-Z][A-Za-z ]*[a-z]\(\d+\))"))) << moodlet;
        EXPECT_FALSE(came.empty()) << name << day.out;
        const std::string summary = "simulate: " + name + " had ";
        const std::size_t at = day.out.find(summary);
        ASSERT_NE(at, std::string::npos) << day.out;
        const std::string had = day.out.substr(at + summary.size(), day.out.find('\n', at) - at - summary.size());
        for (const std::string& moodlet : came)
            EXPECT_NE(had.find(moodlet), std::string::npos) << moodlet << " missing from " << had;
        // A moodlet the summary names but the person no longer holds came
        // and went, perhaps between two reports.
        for (const std::string& moodlet : parts(had))
            went = went || !parts(held.back()).contains(moodlet);
        EXPECT_TRUE(went) << name << day.out;
        EXPECT_NE(day.out.find("simulate: " + name + " holds "), std::string::npos) << day.out;
    }
    EXPECT_EQ(day.out.find("moodlet("), std::string::npos) << "a moodlet without a title: " << day.out;
    // Each person's five traits by their names, and the skills the set
    // (Charisma) and the shelf (Logic) raised over the day.
    for (const std::string name : {"Ada", "Ben", "Ivy"})
    {
        const std::regex traits("01-02 06:30 " + name +
                                R"( traits ([A-Z][A-Za-z -]*, ){4}[A-Z][A-Za-z -]* skills Charisma [1-9]\d* \(\d+\) )"
                                R"(Logic [1-9]\d* \(\d+\)\n)");
        EXPECT_TRUE(std::regex_search(day.out, traits)) << name << day.out;
    }
    // Their level-ups show the household's notice.
    EXPECT_NE(day.out.find("simulate: notification \"A skill went up a level.\" buttons 0"), std::string::npos)
        << day.out;
}

// The demo's trees put their windows up: the television asks once in the
// afternoon (answered for the player a tick later) and each of the two
// lamps leaves a notice at night, each with its tokens filled; every other
// window of the day is a favour a guest offers, with its text. Whether the
// household is awake in the afternoon depends on the shared random numbers,
// which the neighbours' opportunity requests and the wishes offered draw
// from; on the third seed's day it is (the first seed's household naps
// through the afternoon now that its grown-ups board the morning's car).
TEST_F(DemoDay, TreesPutUpTheirWindowsOnceWithTheirTokensFilled)
{
    const Outcome day = Play({"--seed", "6"});
    ASSERT_EQ(day.status, 0) << day.out << day.err;
    auto count = [&](const std::string& line) {
        std::size_t n = 0;
        for (std::size_t at = day.out.find(line); at != std::string::npos; at = day.out.find(line, at + 1))
            ++n;
        return n;
    };
    EXPECT_EQ(count("simulate: message \"Television shows the afternoon programme. Keep it on?\" buttons 2 "
                    "\"Keep it on\" \"Switch it off\"\n"),
              1u)
        << day.out;
    EXPECT_EQ(count("simulate: notification \"A lamp is still lit at night.\" buttons 0"), 2u) << day.out;
    const std::regex offer(R"(simulate: message "Could you [^"]+\?" buttons 2 "[^"]+" "")");
    const auto offers =
        std::distance(std::sregex_iterator(day.out.begin(), day.out.end(), offer), std::sregex_iterator());
    EXPECT_EQ(count("simulate: message"), 1u + static_cast<std::size_t>(offers)) << day.out;
    EXPECT_EQ(count("$"), 0u) << day.out;
}

// The town's data gives Ada a lifetime reward; the report shows it with
// each person's lifetime points, as the saved and reloaded house holds them.
TEST_F(FirstTwentyMinutes, TheReportShowsLifetimePointsAndTheRewardTheTownGave)
{
    const Outcome run = Play({"--ticks", "600", "--seed", "1"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find(" Ada lifetime points 500.0 rewards LR_OFFICE_HERO\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(" Ben lifetime points 500.0 rewards none\n"), std::string::npos) << run.out;
}

// Left alone, the household chooses for itself: hunger falls and is won back
// by eating, they sleep in the bed at night, and they walk to what serves
// them (the reports' positions differ).
TEST_F(DemoDayHourly, TheHouseholdEatsAndSleepsThroughAGameDay)
{
    const Outcome day = Play({"--report-every", "1"});
    ASSERT_EQ(day.status, 0) << day.out << day.err;
    EXPECT_EQ(day.err.find("tree error"), std::string::npos) << day.out;
    std::map<std::string, std::vector<const Line*>> byPerson;
    const std::vector<Line> lines = ReportLines(day.out);
    for (const Line& line : lines)
        byPerson[line.name].push_back(&line);
    ASSERT_EQ(byPerson.size(), 3u) << day.out;
    for (const auto& [name, reports] : byPerson)
    {
        bool fell = false;
        bool restored = false;
        bool sleptAtNight = false;
        std::set<std::string> places;
        for (std::size_t i = 1; i < reports.size(); ++i)
        {
            const int before = reports[i - 1]->values.at("hunger");
            const int after = reports[i]->values.at("hunger");
            fell = fell || after < before;
            restored = restored || after > before;
            const int hour = std::stoi(reports[i]->time.substr(6, 2));
            sleptAtNight = sleptAtNight || ((hour >= 22 || hour < 6) && reports[i]->rest.rfind("Sleep", 0) == 0);
            places.insert(reports[i]->rest.substr(reports[i]->rest.find(" at ")));
        }
        EXPECT_TRUE(fell) << name << day.out;
        EXPECT_TRUE(restored) << name << day.out;
        EXPECT_TRUE(sleptAtNight) << name << day.out;
        EXPECT_GT(places.size(), 2u) << name << day.out;
    }
    // A bed is left once its sleeper is rested, so by day nobody lies in it
    // at full energy; through the night (23 to 7, to 6 for a child, who
    // wakes then) everybody stays in it, and motives only fall there:
    // nothing gives them back without a use.
    for (const auto& [name, reports] : byPerson)
    {
        const int wakeHour = day.out.find(name + " life child") != std::string::npos ? 6 : 7;
        for (std::size_t i = 1; i < reports.size(); ++i)
        {
            const Line& report = *reports[i];
            const int hour = std::stoi(report.time.substr(6, 2));
            const bool asleep = report.rest.starts_with("Sleep at ");
            // A report may fall in the minutes between the sleeper's energy
            // filling up and the bed letting it go; an hour later it is up.
            const bool stillRested = i + 1 < reports.size() && reports[i + 1]->rest.starts_with("Sleep at ") &&
                                     reports[i + 1]->values.at("energy") == 100;
            if (hour >= 8 && hour < 21 && asleep && stillRested)
            {
                EXPECT_LT(report.values.at("energy"), 100) << name << " at " << report.time << "\n" << day.out;
            }
            if (hour < 23 && hour >= wakeHour)
                continue;
            EXPECT_TRUE(asleep) << name << " at " << report.time << "\n" << day.out;
            if (reports[i - 1]->time.substr(6, 2) == "22")
                continue;
            for (const char* motive : {"hunger", "bladder", "hygiene", "fun", "social"})
                EXPECT_LE(report.values.at(motive), reports[i - 1]->values.at(motive))
                    << name << " " << motive << " at " << report.time << "\n"
                    << day.out;
        }
    }
    // The north room sleeps, eats and has the toilet; the shower and the
    // television stand beyond the door, in the south room. Someone goes
    // through the door, and uses what is there from inside that room.
    bool walkedThrough = false;
    bool usedBeyond = false;
    for (const auto& [name, reports] : byPerson)
        for (std::size_t i = 1; i < reports.size(); ++i)
        {
            const bool south = reports[i]->rest.ends_with(" room 2");
            walkedThrough = walkedThrough || (reports[i - 1]->rest.ends_with(" room 1") && south);
            usedBeyond = usedBeyond || (south && (reports[i]->rest.starts_with("Take Shower at ") ||
                                                  reports[i]->rest.starts_with("Watch TV at ")));
        }
    EXPECT_TRUE(walkedThrough) << day.out;
    EXPECT_TRUE(usedBeyond) << day.out;
    // A single bed holds one sleeper: from midnight to five each of the
    // three lies in a bed's slot, and no two lie in the same place.
    for (int hour = 0; hour <= 5; ++hour)
    {
        char at[16];
        std::snprintf(at, sizeof at, "01-02 %02d:30", hour);
        std::set<std::string> places;
        for (const auto& [name, reports] : byPerson)
            for (const Line* report : reports)
                if (report->time == at)
                {
                    EXPECT_TRUE(report->rest.starts_with("Sleep at ")) << name << " at " << at;
                    places.insert(report->rest.substr(0, report->rest.find(" room")));
                    EXPECT_NE(day.out.find(std::string(at) + " object " + name + " in objects/bed slot 0\n"),
                              std::string::npos)
                        << name << " at " << at << " lies in no bed\n"
                        << day.out;
                }
        EXPECT_EQ(places.size(), 3u) << at << "\n" << day.out;
    }
}

// Asleep in bed a person's record is marked sleeping: through the night its
// hygiene, fun and social hold, and only bladder and hunger fall, at half
// the rate the demo's tuning gives them awake (a full fall of 200 points in
// 20 game hours for bladder, 30 for an adult's hunger and 24 for a
// child's). Hourly reports from 23:30 to 06:30, when everybody lies in bed.
TEST_F(DemoDayHourly, ThroughTheNightOnlyBladderAndHungerFallAtHalfTheirAwakeRate)
{
    const Outcome day = Play({"--report-every", "1"});
    ASSERT_EQ(day.status, 0) << day.out << day.err;
    std::map<std::string, std::vector<const Line*>> byPerson;
    const std::vector<Line> lines = ReportLines(day.out);
    for (const Line& line : lines)
        byPerson[line.name].push_back(&line);
    ASSERT_EQ(byPerson.size(), 3u) << day.out;
    for (const auto& [name, reports] : byPerson)
    {
        const double hungerHours = name == "Ivy" ? 24.0 : 30.0;
        const double awake[] = {200.0 / 20.0, 200.0 / hungerHours};
        // Motives step at most once a game minute and are reported whole, so
        // an hour's fall is within two points of the exact figure.
        constexpr double kSlack = 2.0;
        int hoursAsleep = 0;
        for (std::size_t i = 1; i < reports.size(); ++i)
        {
            const Line& before = *reports[i - 1];
            const Line& after = *reports[i];
            // A child's night ends at its wake hour, 6: from then on its
            // bladder may call it out of bed.
            const int hour = std::stoi(before.time.substr(6, 2));
            const int wakes = name == "Ivy" ? 5 : 6;
            if (hour < 23 && hour >= wakes)
                continue;
            ASSERT_TRUE(before.rest.starts_with("Sleep at ")) << name << " " << before.time << "\n" << day.out;
            ASSERT_EQ(after.rest, before.rest) << name << " " << before.time << "\n" << day.out;
            ++hoursAsleep;
            const std::string when = name + " " + before.time + " to " + after.time;
            for (const char* held : {"hygiene", "fun", "social"})
                EXPECT_EQ(after.values.at(held), before.values.at(held)) << held << " " << when;
            const char* const falling[] = {"bladder", "hunger"};
            for (int m = 0; m < 2; ++m)
            {
                const int fell = before.values.at(falling[m]) - after.values.at(falling[m]);
                if (after.values.at(falling[m]) <= -100)
                    continue;
                EXPECT_NEAR(fell, awake[m] / 2.0, kSlack) << falling[m] << " " << when;
            }
        }
        EXPECT_EQ(hoursAsleep, name == "Ivy" ? 6 : 7) << name << "\n" << day.out;
    }
}

// The demo's trees at work over two game days: the fridge gives moodlets and
// wish events, the household shares its meals and likes each other more,
// and the set inspires those near it, all without a tree error.
TEST_F(HeadlessGame, MealsAndTheSetLeaveMoodletsWishesAndLiking)
{
    const Outcome days = Play({"--ticks", "86400", "--report-every", "3"});
    ASSERT_EQ(days.status, 0) << days.out << days.err;
    EXPECT_EQ(days.err.find("tree error"), std::string::npos) << days.out;
    std::map<std::string, std::vector<const Line*>> byPerson;
    const std::vector<Line> lines = ReportLines(days.out);
    for (const Line& line : lines)
        byPerson[line.name].push_back(&line);
    ASSERT_EQ(byPerson.size(), 3u) << days.out;
    int mostMoodlets = 0;
    int likedAtTheEnd = 0;
    int wishesHeard = 0;
    // The report times at which a member relates to someone outside the
    // household (a colleague the careers found): that liking is counted at
    // one end only.
    std::set<std::string> outside;
    {
        static const std::regex kPair(R"((\d\d-\d\d \d\d:\d\d) relationship (\S+) (\S+) state .*)");
        std::istringstream in(days.out);
        for (std::string text; std::getline(in, text);)
            if (std::smatch pair;
                std::regex_match(text, pair, kPair) && IsOfTheHousehold(pair[2]) != IsOfTheHousehold(pair[3]))
                outside.insert(pair[1]);
    }
    const std::size_t reports = byPerson.begin()->second.size();
    for (std::size_t i = 0; i < reports; ++i)
    {
        // Every relationship within the household counts its liking at both
        // its ends, and meals only ever raise it.
        int total = 0;
        for (const auto& [name, own] : byPerson)
        {
            ASSERT_EQ(own.size(), reports) << name;
            const int liking = own[i]->values.at("liking");
            EXPECT_GE(liking, 0) << name << " " << own[i]->time;
            total += liking;
            mostMoodlets = std::max(mostMoodlets, own[i]->values.at("moodlets"));
            if (i + 1 == reports)
            {
                likedAtTheEnd += liking > 0 ? 1 : 0;
                wishesHeard += own[i]->values.at("wishes");
            }
        }
        if (!outside.count(byPerson.begin()->second[i]->time))
        {
            EXPECT_EQ(total % 2, 0) << byPerson.begin()->second[i]->time;
        }
    }
    EXPECT_GE(likedAtTheEnd, 2) << days.out;
    EXPECT_GT(wishesHeard, 0) << days.out;
    EXPECT_GT(mostMoodlets, 0) << days.out;
}

TEST_F(HeadlessGame, TheSameSeedRepeatsARunAndAnotherChangesIt)
{
    const Outcome first = Play({"--ticks", "5400", "--seed", "7", "--report-every", "1"});
    const Outcome second = Play({"--ticks", "5400", "--seed", "7", "--report-every", "1"});
    const Outcome other = Play({"--ticks", "5400", "--seed", "8", "--report-every", "1"});
    ASSERT_EQ(first.status, 0) << first.out << first.err;
    EXPECT_EQ(second.out, first.out);
    EXPECT_NE(other.out, first.out);
    EXPECT_NE(Checksum(other.out), Checksum(first.out));
    // What the other seed changes is what the persons chose to do.
    auto chosen = [](const std::string& out) {
        std::vector<std::string> doing;
        for (const Line& line : ReportLines(out))
            doing.push_back(line.time + " " + line.name + " " + line.rest.substr(0, line.rest.find(" at ")));
        return doing;
    };
    EXPECT_EQ(chosen(second.out), chosen(first.out));
    EXPECT_NE(chosen(other.out), chosen(first.out)) << first.out << other.out;
}

// Every person in the world is animated by the animator of its age and
// gender, none by the headless one.
TEST_F(HeadlessGame, EveryTavRunsTheAnimatorOfItsAgeAndGender)
{
    const Outcome played = Play({"--ticks", "30", "--report-every", "0"});
    ASSERT_EQ(played.status, 0) << played.out << played.err;
    std::smatch match;
    static const std::regex kAnimators("simulate: animators (.*)");
    ASSERT_TRUE(std::regex_search(played.out, match, kAnimators)) << played.out;
    const std::string line = match[1];
    EXPECT_NE(line.find("Ivy ChildAnimator"), std::string::npos) << line;
    EXPECT_NE(line.find("Ada Adult"), std::string::npos) << line;
    EXPECT_NE(line.find("Ben Adult"), std::string::npos) << line;
    EXPECT_EQ(line.find("headless"), std::string::npos) << line;
    EXPECT_EQ(line.find("none"), std::string::npos) << line;
    // Each tav's line tells its animation state and facing in degrees.
    static const std::regex kState(" props \\d+ state (\\d+) facing (-?\\d+) ");
    int tavs = 0;
    for (auto it = std::sregex_iterator(played.out.begin(), played.out.end(), kState); it != std::sregex_iterator();
         ++it, ++tavs)
    {
        const int state = std::stoi((*it)[1]);
        const int facing = std::stoi((*it)[2]);
        EXPECT_TRUE(state >= 0 && state <= 27) << state;
        EXPECT_TRUE(facing >= -180 && facing <= 180) << facing;
    }
    EXPECT_GE(tavs, 3) << played.out;
}

// A week of the demo town: story progression moves the Okafors from out of
// town onto a free house lot, brings non-player tavs closer and moves them
// into jobs and up their levels, each action on a line of the log; the town
// saved after the week is the town its reload saves, and it loads and saves
// again byte for byte.
TEST_F(HeadlessGame, AWeekOfStoryMovesTheNeighboursInAndBringsTavsTogether)
{
    // The week's story is drawn: the neighbours' actions take their chances
    // from the game's one generator, so they follow all else the played lot
    // draws. Seed 4's week shows every kind of action this test looks for.
    // A story hire is rare: the played household's colleagues and bosses are
    // hired from the town's unemployed grown-ups as its tavs join and rise,
    // so by the third morning every grown-up in town has a job. A hire comes
    // only on the second night, when a household moves in with grown-ups
    // still out of work and the draw takes a job for one of them before the
    // morning makes them colleagues (of seeds 1 to 6 and 18 to 56, only 2, 3
    // and 4 hire anyone in a week).
    const Outcome week = Play({"--ticks", "302400", "--seed", "4", "--report-every", "0", "--save"});
    ASSERT_EQ(week.status, 0) << week.out << week.err;
    static const std::regex kStory(R"(simulate: story: \d\d-\d\d \d\d:\d\d ([A-Za-z ()]+): (.*); score .*)");
    std::map<std::string, std::vector<std::string>> actions;
    std::istringstream in(week.out);
    for (std::string text; std::getline(in, text);)
        if (std::smatch story; std::regex_match(text, story, kStory))
            actions[story[1]].push_back(story[2]);
    ASSERT_FALSE(actions["Move In Household"].empty()) << week.out;
    bool okafors = false;
    for (const std::string& subjects : actions["Move In Household"])
        okafors = okafors || (subjects.find("Cleo") != std::string::npos && subjects.find("Dev") != std::string::npos);
    EXPECT_TRUE(okafors) << week.out;
    EXPECT_FALSE(actions["Befriend"].empty() && actions["Romance"].empty()) << week.out;
    for (const char* name : {"Befriend", "Romance"})
        for (const std::string& subjects : actions[name])
            for (const char* resident : {"Ada", "Ben", "Ivy"})
                EXPECT_FALSE(NamesSubject(subjects, resident)) << name << ": " << subjects;
    // Once in town, the neighbours' jobs move too: into the careers and up
    // their levels, never the played household's.
    bool hired = false;
    bool promoted = false;
    for (const auto& [key, lines] : actions)
        if (key.find("Job") != std::string::npos || key.find("Fired") != std::string::npos ||
            key.find("Retire") != std::string::npos || key.find("mote") != std::string::npos)
            for (const std::string& subjects : lines)
            {
                hired = hired || key.starts_with("Get Job");
                promoted = promoted || key == "Promote";
                for (const char* resident : {"Ada", "Ben", "Ivy"})
                    EXPECT_FALSE(NamesSubject(subjects, resident)) << key << ": " << subjects;
            }
    EXPECT_TRUE(hired) << week.out;
    EXPECT_TRUE(promoted) << week.out;
    const Outcome loaded = ReloadTwiceUnchanged();
    EXPECT_EQ(Checksum(loaded.out), Checksum(week.out));
}

// The run's closing summary, as its lines give it.
struct WeekSummary
{
    struct Pair
    {
        std::string before;
        std::string after;
        int likingBefore = 0;
        int likingAfter = 0;
    };
    struct Tav
    {
        std::string career;
        std::string grades;
        std::vector<std::string> workDays;
    };
    struct Household
    {
        std::string lot;
        std::string members;
        int fundsBefore = 0;
        int fundsAfter = 0;
        long long received = -1;
    };
    std::map<std::pair<std::string, std::string>, Pair> pairs;
    std::map<std::string, Tav> tavs;
    std::map<std::string, Household> households;
    std::string wishesOf;
    int offered = 0;
    int promised = 0;
    int fulfilled = 0;
    double lifetimeBefore = 0.0;
    double lifetimeAfter = 0.0;
    std::vector<std::string> story;
    // Every summary line, in order.
    std::vector<std::string> lines;
};

WeekSummary Summarise(const std::string& out)
{
    static const std::regex kPair(
        R"(simulate: summary pair (\S+) (\S+) state (-|\d+) liking (-|-?\d+) -> (-|\d+) liking (-|-?\d+))");
    static const std::regex kTav(R"(simulate: summary tav (\S+) career (.*) grades (\S+) at work (\S+) skills .*)");
    static const std::regex kHousehold(
        R"(simulate: summary household (\d+) (.*) members (\S+) funds (-|-?\d+) -> (-?\d+)(, received (\d+))?)");
    static const std::regex kWishes(R"(simulate: summary wishes of (\S+) offered (\d+) promised (\d+) fulfilled (\d+) )"
                                    R"(lifetime points (-?[\d.]+) -> (-?[\d.]+) lifetime wish \d+ at \d+%)");
    static const std::regex kStory(R"(simulate: summary (story: .*))");
    WeekSummary summary;
    std::istringstream in(out);
    for (std::string text; std::getline(in, text);)
    {
        if (!text.starts_with("simulate: summary "))
            continue;
        summary.lines.push_back(text);
        std::smatch m;
        auto number = [](const std::string& value) { return value == "-" ? 0 : std::stoi(value); };
        if (std::regex_match(text, m, kPair))
            summary.pairs[{m[1], m[2]}] = {m[3], m[5], number(m[4]), number(m[6])};
        else if (std::regex_match(text, m, kTav))
        {
            WeekSummary::Tav& tav = summary.tavs[m[1]];
            tav.career = m[2];
            tav.grades = m[3];
            std::istringstream days(m[4].str());
            for (std::string day; std::getline(days, day, ',');)
                if (day != "never")
                    tav.workDays.push_back(day);
        }
        else if (std::regex_match(text, m, kHousehold))
            summary.households[m[1]] = {m[2], m[3], number(m[4]), std::stoi(m[5]),
                                        m[7].matched ? std::stoll(m[7]) : -1};
        else if (std::regex_match(text, m, kWishes))
        {
            summary.wishesOf = m[1];
            summary.offered = std::stoi(m[2]);
            summary.promised = std::stoi(m[3]);
            summary.fulfilled = std::stoi(m[4]);
            summary.lifetimeBefore = std::stod(m[5]);
            summary.lifetimeAfter = std::stod(m[6]);
        }
        else if (std::regex_match(text, m, kStory))
            summary.story.push_back(m[1]);
    }
    return summary;
}

// Built with the sanitizers, a run is many times slower: their build plays
// one day of a long run.
using runtest::kSanitized;

// The demo week of a seed under a player who promises the selected tav's
// wishes: on the sanitizers' build its first day only.
std::vector<std::string> WeekOptions(int seed)
{
    return {"--days", kSanitized ? "1" : "7", "--seed", std::to_string(seed), "--report-every", "0", "--promise"};
}

// What any seed's week shows a player: the run ends well and without a tree
// error, a week of shifts promotes each grown-up of the household once or
// twice (not at every day's goal), and every household that holds a lot
// has members: one that deaths or moves emptied gives its lot up.
void ExpectABelievableWeek(const Outcome& week, int seed)
{
    ASSERT_EQ(week.status, 0) << "seed " << seed << week.out << week.err;
    EXPECT_EQ(week.err.find("tree error"), std::string::npos) << "seed " << seed << week.err;
    const WeekSummary summary = Summarise(week.out);
    ASSERT_FALSE(summary.households.empty()) << "seed " << seed << week.out;
    for (const auto& [number, household] : summary.households)
        EXPECT_TRUE(household.lot == "out of town" || household.members != "none")
            << "seed " << seed << ": household " << number << " on " << household.lot << " has nobody";
    if (kSanitized)
        return;
    for (const char* worker : {"Ada", "Ben"})
    {
        ASSERT_TRUE(summary.tavs.count(worker)) << "seed " << seed << week.out;
        const std::string& career = summary.tavs.at(worker).career;
        EXPECT_TRUE(career == "1 level 1" || career == "1 level 2" || career == "2 level 1" || career == "2 level 2")
            << "seed " << seed << ": " << worker << ": " << career;
    }
    // A giver of another household comes over in an evening, a grown-up of
    // the house asks it for a favour through the request social and does
    // one by the week's end: its name among the grown-up's completed, the
    // giver's request of that name free again (cancelled) and the reward
    // told in the notice of its completion. A request freed so may be asked
    // for again before the week ends by the other grown-up, who then holds
    // it (the giver's request active again): a request still held by its
    // first taker is never handed to a second.
    static const std::regex kLast(
        R"(\d\d-\d\d \d\d:\d\d (\S+) opportunities taken (\S+) completed (\S+) offers (\S+))");
    static const std::regex kAsked(R"(simulate: \d\d-\d\d \d\d:\d\d (Ada|Ben) socialises with (\S+): social 360,.*)");
    struct Opportunities
    {
        std::string taken;
        std::string completed;
        std::string offers;
    };
    std::map<std::string, Opportunities> last;
    std::set<std::string> asked;
    std::istringstream in(week.out);
    for (std::string text; std::getline(in, text);)
    {
        std::smatch m;
        if (std::regex_match(text, m, kLast))
            last[m[1]] = {"," + m[2].str(), "," + m[3].str(), "," + m[4].str()};
        else if (std::regex_match(text, m, kAsked))
            asked.insert(m[2]);
    }
    auto holds = [](const std::string& list, int name, const char* status) {
        return list.find("," + std::to_string(name) + "(" + status) != std::string::npos;
    };
    bool handedOver = false;
    for (const char* taker : {"Ada", "Ben"})
    {
        const char* other = std::string(taker) == "Ada" ? "Ben" : "Ada";
        for (const std::string& giver : asked)
            for (int name = 1; name < 297 && last.count(taker) && last.count(giver); ++name)
                handedOver = handedOver || (holds(last[taker].completed, name, "completed") &&
                                            (holds(last[giver].offers, name, "cancelled") ||
                                             (holds(last[giver].offers, name, "active") && last.count(other) &&
                                              holds(last[other].taken, name, "active"))));
    }
    EXPECT_TRUE(handedOver) << "seed " << seed << ": asked " << asked.size() << " givers" << week.out;
    EXPECT_TRUE(
        std::regex_search(week.out, std::regex(R"(simulate: notification ".*as asked: \d+ for the trouble\.")")))
        << "seed " << seed << week.out;
}

// The demo town lives a game week under a player who promises the selected
// tav's wishes and lets it act on its own: the household talks its
// relationships into new long-term states, the employed grown-ups work their
// shifts and are paid, the pupil goes to school and gets grades, promised
// wishes come true, and story progression moves the neighbours' household.
TEST_F(TownDays, TheDemoTownLivesAWeek)
{
    const Outcome week = Play(WeekOptions(1));
    ASSERT_NO_FATAL_FAILURE(ExpectABelievableWeek(week, 1));
    EXPECT_NE(
        week.out.find(std::string("simulate: summary from 01-01 06:30 to 01-0") + (kSanitized ? "2" : "8") + " 06:30"),
        std::string::npos)
        << week.out;
    const WeekSummary summary = Summarise(week.out);
    ASSERT_FALSE(summary.lines.empty()) << week.out;
    EXPECT_FALSE(Checksum(week.out).empty());
    if (kSanitized)
        return;

    // A pair of the household, as the load left it (its repair included),
    // ends the week in another long-term state, and it got there talking.
    std::set<std::pair<std::string, std::string>> talked;
    static const std::regex kTalk(R"(simulate: \d\d-\d\d \d\d:\d\d (\S+) socialises with (\S+): social .*)");
    std::istringstream in(week.out);
    for (std::string text; std::getline(in, text);)
        if (std::smatch m; std::regex_match(text, m, kTalk))
        {
            talked.insert({m[1], m[2]});
            talked.insert({m[2], m[1]});
        }
    bool changed = false;
    for (const auto& [names, pair] : summary.pairs)
        if (IsOfTheHousehold(names.first) && IsOfTheHousehold(names.second) && pair.before != "-" &&
            pair.after != "-" && pair.before != pair.after)
        {
            changed = true;
            EXPECT_TRUE(talked.count(names)) << names.first << " and " << names.second << " never talked";
        }
    EXPECT_TRUE(changed) << week.out;

    // Ada works at the harbour on weekdays, the week's second to sixth
    // days; the household's funds rose by at least her five shifts
    // at the first level's wage (14 an hour for 8 hours), snacks aside.
    ASSERT_TRUE(summary.tavs.count("Ada")) << week.out;
    EXPECT_TRUE(summary.tavs.at("Ada").career.starts_with("1 level ")) << summary.tavs.at("Ada").career;
    // The draw of the week may keep her from one shift (seed 1's Thursday
    // finds her away from the lot all day, never counted at work), never
    // sends her on the weekend.
    const std::vector<std::string>& worked = summary.tavs.at("Ada").workDays;
    EXPECT_GE(worked.size(), 4u) << week.out;
    for (const std::string& day : worked)
        EXPECT_TRUE(day >= "01-02" && day <= "01-06") << day;
    ASSERT_TRUE(summary.households.count("1")) << week.out;
    const WeekSummary::Household& marlowes = summary.households.at("1");
    EXPECT_EQ(marlowes.lot, "lot 1");
    EXPECT_EQ(marlowes.members, "Ada,Ben,Ivy");
    EXPECT_GE(marlowes.received, 5 * 8 * 14) << week.out;
    EXPECT_GT(marlowes.fundsAfter, marlowes.fundsBefore) << week.out;
    // The pupil went to school and has its grades.
    ASSERT_TRUE(summary.tavs.count("Ivy")) << week.out;
    EXPECT_TRUE(summary.tavs.at("Ivy").career.starts_with("4 level ")) << summary.tavs.at("Ivy").career;
    EXPECT_FALSE(summary.tavs.at("Ivy").workDays.empty());
    EXPECT_NE(summary.tavs.at("Ivy").grades, "-") << week.out;
    // The selected tav, the first of the household, had wishes promised
    // and come true, and its lifetime points rose.
    EXPECT_EQ(summary.wishesOf, "Ivy");
    EXPECT_GE(summary.promised, 1);
    EXPECT_GE(summary.fulfilled, 1) << week.out;
    EXPECT_GT(summary.lifetimeAfter, summary.lifetimeBefore) << week.out;
    // Story progression acted on the Okafors at least once, and the
    // summary repeats its log.
    bool okafors = false;
    for (const std::string& action : summary.story)
        okafors = okafors || action.find("Cleo") != std::string::npos || action.find("Dev") != std::string::npos;
    EXPECT_TRUE(okafors) << week.out;
    std::vector<std::string> logged;
    static const std::regex kLogged(R"(simulate: (story: .*))");
    std::istringstream again(week.out);
    for (std::string text; std::getline(again, text);)
        if (std::smatch m; std::regex_match(text, m, kLogged))
            logged.push_back(m[1]);
    EXPECT_EQ(summary.story, logged);
}

// The other seeds' weeks draw other stories (deaths, moves, new households),
// and each is still one a player believes.
TEST_F(TownDays, TheSecondSeedsWeekIsBelievable)
{
    ExpectABelievableWeek(Play(WeekOptions(2)), 2);
}

TEST_F(TownDays, TheFourthSeedsWeekIsBelievable)
{
    ExpectABelievableWeek(Play(WeekOptions(4)), 4);
}

TEST_F(TownDays, TheFifthSeedsWeekIsBelievable)
{
    ExpectABelievableWeek(Play(WeekOptions(5)), 5);
}

// A seed repeats the run: its checksum, its summary and its story log; the
// next seed draws another story.
TEST_F(TownDays, ASeedRepeatsTheTownsDaysAndAnotherTellsAnotherStory)
{
    const char* const days = kSanitized ? "1" : "2";
    const Outcome first = Play({"--days", days, "--seed", "1", "--report-every", "0", "--promise"});
    ASSERT_EQ(first.status, 0) << first.out << first.err;
    fs::remove_all(mDir / "nand");
    fs::create_directories(mDir / "nand");
    const Outcome second = Play({"--days", days, "--seed", "1", "--report-every", "0", "--promise"});
    fs::remove_all(mDir / "nand");
    fs::create_directories(mDir / "nand");
    const Outcome other = Play({"--days", days, "--seed", "2", "--report-every", "0", "--promise"});
    ASSERT_EQ(second.status, 0) << second.out << second.err;
    ASSERT_EQ(other.status, 0) << other.out << other.err;
    EXPECT_EQ(Checksum(second.out), Checksum(first.out));
    const WeekSummary one = Summarise(first.out);
    const WeekSummary two = Summarise(second.out);
    EXPECT_FALSE(one.story.empty()) << first.out;
    EXPECT_EQ(two.lines, one.lines);
    EXPECT_EQ(two.story, one.story);
    EXPECT_NE(Summarise(other.out).story, one.story) << other.out;
}

// Saved at the end of the third day, the town loads into the state it was
// saved in (the checksum right after the load is the one at saving), and
// the loaded game saved again writes the same file each time.
TEST_F(HeadlessGame, TheThirdDaysSaveLoadsBackAsItWasSaved)
{
    const char* const days = kSanitized ? "1" : "3";
    const Outcome played = Play({"--days", days, "--seed", "1", "--report-every", "0", "--promise", "--save"});
    ASSERT_EQ(played.status, 0) << played.out << played.err;
    const Outcome loaded = ReloadTwiceUnchanged();
    ASSERT_EQ(loaded.status, 0);
    EXPECT_EQ(Checksum(loaded.out), Checksum(played.out));
}

// Saved in the evening of the first day, while the selected Ivy is busy, the
// town loads into the state it was saved in: the person the save names takes
// the selection back as it was, and a fresh selection would have cancelled
// what she had queued and reset what she was aware of.
TEST_F(HeadlessGame, TheEveningsSaveGivesTheSelectionBackAsItWas)
{
    const Outcome played = Play({"--ticks", "21600", "--seed", "1", "--report-every", "0", "--save"});
    ASSERT_EQ(played.status, 0) << played.out << played.err;
    ASSERT_NE(played.out.find("Ivy life child age 8 days partner none curfew 22-6 selected"), std::string::npos)
        << played.out;
    const Outcome loaded = ReloadTwiceUnchanged();
    ASSERT_EQ(loaded.status, 0);
    EXPECT_NE(loaded.out.find("Ivy life child age 8 days partner none curfew 22-6 selected"), std::string::npos)
        << loaded.out;
    EXPECT_EQ(Checksum(loaded.out), Checksum(played.out));
}

// The demo day's checksums for the first seeds, held so that a change meant
// to alter only how fast the simulation runs shows when it alters what it
// does. A change to the demo's behaviour updates them on purpose.
TEST_F(DemoDayAtItsEnd, TheDemoDayKeepsItsChecksumForEachSeed)
{
    const struct
    {
        const char* seed;
        const char* checksum;
    } kDays[] = {
        {"1", "10EB4360"},
        {"2", "13FDEE30"},
        {"3", "98F19794"},
    };
    for (const auto& day : kDays)
    {
        fs::remove_all(mDir / "nand");
        fs::create_directories(mDir / "nand");
        const Outcome played = PlayShared({"--seed", day.seed, "--report-every", "0"});
        ASSERT_EQ(played.status, 0) << played.out << played.err;
        EXPECT_EQ(Checksum(played.out), day.checksum) << "seed " << day.seed;
    }
}

// The report says what floats above the lot: the sprites of the objects and
// tavs, how many show, and the selected tav under the marker; the day's
// balloons show over tavs at some hourly report. Balloons come and go
// between the reports: seed 6's day is one whose hourly reports catch some.
TEST_F(HeadlessGame, TheReportNamesTheOverheadSpritesAndTheMarkersOwner)
{
    const Outcome day = Play({"--seed", "6", "--report-every", "1"});
    ASSERT_EQ(day.status, 0) << day.out << day.err;
    const std::regex line(R"(simulate: \d\d-\d\d \d\d:\d\d overhead (\d+) sprites, (\d+) shown over objects, (\d+) )"
                          R"(over tavs; marker over (\w+))");
    int reports = 0;
    int overTavs = 0;
    std::istringstream in(day.out);
    std::string text;
    while (std::getline(in, text))
    {
        std::smatch match;
        if (!std::regex_match(text, match, line))
            continue;
        ++reports;
        EXPECT_GE(std::stoi(match[1]), std::stoi(match[2]) + std::stoi(match[3])) << text;
        overTavs += std::stoi(match[3]);
        EXPECT_EQ(match[4], "Ivy") << text;
    }
    EXPECT_GT(reports, 1);
    EXPECT_GT(overTavs, 0);
}

// Each hour the report names the objects whose look changed and the
// animations they started. The television's picture is its graphic state 1,
// whose screen animation starts each time the set goes on; its dark state 0
// has none. So between two hours its changes lead from the state last
// reported to the one named now, and the screen's animation starts once for
// every switch on among them.
TEST_F(DemoDayHourly, TheReportNamesTheObjectsWhoseLookChangedAndTheAnimationsTheyStarted)
{
    const Outcome day = Play({"--report-every", "1"});
    ASSERT_EQ(day.status, 0) << day.out << day.err;
    static const std::regex kLine(R"(simulate: \d\d-\d\d \d\d:\d\d objects shown:(.*))");
    static const std::regex kObject(R"( (\S+) #\d+ state (-?\d+) \((\d+) changes?((, anim [0-9A-F]{8})*)\))");
    // The resource id of the screen's animation, "tv_screen_on".
    static const std::string kScreenOn = ", anim F11318A5";
    int shown = 0;
    int last = 0;
    std::set<int> states;
    std::istringstream in(day.out);
    for (std::string text; std::getline(in, text);)
    {
        std::smatch line;
        if (!std::regex_match(text, line, kLine))
            continue;
        const std::string objects = line[1];
        for (std::sregex_iterator it(objects.begin(), objects.end(), kObject), end; it != end; ++it)
        {
            const std::smatch& object = *it;
            if (object[1] != "objects/television")
                continue;
            ++shown;
            const int state = std::stoi(object[2]);
            const int changes = std::stoi(object[3]);
            const std::string anims = object[4];
            states.insert(state);
            EXPECT_EQ(changes % 2 == 1, state != last) << text;
            const int switchesOn = last == 0 ? (changes + 1) / 2 : changes / 2;
            std::string expected;
            for (int i = 0; i < switchesOn; ++i)
                expected += kScreenOn;
            EXPECT_EQ(anims, expected) << text;
            last = state;
        }
    }
    EXPECT_GT(shown, 1) << day.out;
    EXPECT_EQ(states, (std::set<int>{0, 1})) << day.out;
}

// The lamps are lit when the house is entered and switch themselves off an
// hour and a half later. Alarms are not saved: a game saved while the lamps
// are lit sets their alarms again when it is loaded, and each lamp still
// goes off.
TEST_F(HeadlessGame, TheLitLampSwitchesItselfOffAfterALoadToo)
{
    static const std::regex kLamp(R"(objects/lamp #\d+ state (\d+) \((\d+) changes?\))");
    const auto lampLines = [](const std::string& out) {
        std::vector<std::string> lines;
        for (auto it = std::sregex_iterator(out.begin(), out.end(), kLamp); it != std::sregex_iterator(); ++it)
            lines.push_back((*it)[1].str() + " " + (*it)[2].str());
        return lines;
    };
    // An hour: the lamp is still lit when the game is saved.
    const Outcome lit = Play({"--ticks", "1800", "--report-every", "1", "--save"});
    ASSERT_EQ(lit.status, 0) << lit.out << lit.err;
    EXPECT_TRUE(lampLines(lit.out).empty()) << lit.out;
    const Outcome loaded = Play({"--ticks", "5400", "--report-every", "1"});
    ASSERT_EQ(loaded.status, 0) << loaded.out << loaded.err;
    EXPECT_NE(loaded.out.find("simulate: house 1 of the saved game"), std::string::npos) << loaded.out;
    EXPECT_EQ(loaded.err.find("tree error"), std::string::npos) << loaded.err;
    EXPECT_EQ(lampLines(loaded.out), (std::vector<std::string>{"0 1", "0 1"})) << loaded.out;
}

// The demo's household are user-made tavs: the couple wear the looks the
// town text gives them, their daughter's comes from theirs, and each sleeps
// in its sleepwear and wakes into its everyday wear. The day's save, with
// the appearance and animator records, loads back as it was saved.
TEST_F(HeadlessGame, TheTavsWearTheirLooksAndChangeForTheNight)
{
    const Outcome day = Play({"--seed", "1", "--report-every", "0", "--save"});
    ASSERT_EQ(day.status, 0) << day.out << day.err;
    EXPECT_EQ(day.err.find("tree error"), std::string::npos) << day.err;
    static const std::regex kLook(
        R"(simulate: \d\d-\d\d \d\d:\d\d look (\w+) (\S+) skin (\d+) tone (\d+) hair (\d+) eyes (\d+) weight ([\d.]+) dress (\d) torso (\S+) lower (\S+) shoes (\S+) morphs (\S+))");
    struct Look
    {
        std::string species;
        int skin, tone, hair, eyes;
        double weight;
        std::string torso, lower, shoes;
        std::vector<double> morphs;
    };
    auto values = [](const std::string& list) {
        std::vector<double> out;
        std::istringstream in(list);
        for (std::string value; std::getline(in, value, ',');)
            out.push_back(std::stod(value));
        return out;
    };
    std::map<std::string, Look> first;
    for (auto it = std::sregex_iterator(day.out.begin(), day.out.end(), kLook); it != std::sregex_iterator(); ++it)
    {
        const std::smatch& m = *it;
        if (!first.count(m[1]))
            first[m[1]] =
                Look{m[2], std::stoi(m[3]), std::stoi(m[4]), std::stoi(m[5]), std::stoi(m[6]), std::stod(m[7]),
                     m[9], m[10],           m[11],           values(m[12])};
    }
    ASSERT_TRUE(first.count("Ada") && first.count("Ben") && first.count("Ivy")) << day.out;
    // The couple's looks are the town text's.
    const Look& ada = first["Ada"];
    const Look& ben = first["Ben"];
    const Look& ivy = first["Ivy"];
    EXPECT_EQ(ada.species, "adult-female");
    EXPECT_EQ(std::tie(ada.skin, ada.tone, ada.hair, ada.eyes), std::make_tuple(1, 2, 2, 1));
    EXPECT_DOUBLE_EQ(ada.weight, 0.8);
    EXPECT_EQ(ada.torso + " " + ada.lower + " " + ada.shoes, "tee/r jeans/b sneakers/w");
    EXPECT_EQ(ben.species, "adult-male");
    EXPECT_EQ(std::tie(ben.skin, ben.tone, ben.hair, ben.eyes), std::make_tuple(2, 4, 0, 2));
    EXPECT_DOUBLE_EQ(ben.weight, 1.4);
    EXPECT_EQ(ben.torso + " " + ben.lower + " " + ben.shoes, "tee/g jeans/b boots/b");
    // Their morph regions too: the text names the regions it sets, the
    // others stay 0.
    EXPECT_EQ(ada.morphs, (std::vector<double>{1.5, 0.5, 0, 0, 0.8, 0, 0}));
    EXPECT_EQ(ben.morphs, (std::vector<double>{0.5, 0, 2, 0, 1.4, 0, 0}));
    // The daughter's comes from theirs: each colour one parent's, her
    // weight between theirs.
    EXPECT_EQ(ivy.species, "child-female");
    EXPECT_TRUE(ivy.skin == ada.skin || ivy.skin == ben.skin) << ivy.skin;
    EXPECT_TRUE(ivy.eyes == ada.eyes || ivy.eyes == ben.eyes) << ivy.eyes;
    EXPECT_TRUE(ivy.hair == ada.hair || ivy.hair == ben.hair) << ivy.hair;
    EXPECT_GE(ivy.weight, ada.weight);
    EXPECT_LE(ivy.weight, ben.weight);
    // Each of her face's regions (0 to 3) is one parent's; each of her
    // body's (4 to 6) lies between theirs.
    ASSERT_EQ(ivy.morphs.size(), 7u) << day.out;
    ASSERT_EQ(ada.morphs.size(), 7u);
    ASSERT_EQ(ben.morphs.size(), 7u);
    for (std::size_t region = 0; region < 4; ++region)
        EXPECT_TRUE(ivy.morphs[region] == ada.morphs[region] || ivy.morphs[region] == ben.morphs[region])
            << "region " << region;
    for (std::size_t region = 4; region < 7; ++region)
    {
        EXPECT_GE(ivy.morphs[region], std::min(ada.morphs[region], ben.morphs[region])) << "region " << region;
        EXPECT_LE(ivy.morphs[region], std::max(ada.morphs[region], ben.morphs[region])) << "region " << region;
    }
    // Each goes to bed in sleepwear and gets up in everyday wear.
    for (const char* name : {"Ada", "Ben", "Ivy"})
    {
        const std::size_t sleeps = day.out.find(std::string(" ") + name + " changes into outfit 5");
        ASSERT_NE(sleeps, std::string::npos) << name << "\n" << day.out;
        EXPECT_NE(day.out.find(std::string(" ") + name + " changes into outfit 0", sleeps), std::string::npos)
            << name << "\n"
            << day.out;
        std::smatch match;
        const std::regex summary(std::string("simulate: outfits ") + name + R"( (\d+) changes: ([\d,]+))");
        ASSERT_TRUE(std::regex_search(day.out, match, summary)) << name;
        EXPECT_GE(std::stoi(match[1]), 2) << name;
        EXPECT_EQ(match[2].str().substr(0, 3), "0,5") << name;
    }
    // The save keeps the looks: loaded and saved again, byte for byte, at
    // the checksum of the day.
    const Outcome loaded = ReloadTwiceUnchanged();
    ASSERT_EQ(loaded.status, 0);
    EXPECT_EQ(Checksum(loaded.out), Checksum(day.out));
}

// The height of a rig's head node in its rest pose, in whole centimetres,
// as the skeleton text places it in the body.
int RigHeadHeight(const fs::path& skeleton)
{
    std::istringstream in(ReadFile(skeleton));
    for (std::string text; std::getline(in, text);)
    {
        std::istringstream words(text);
        std::string word, name;
        int parent = -1;
        double x = 0, y = 0, z = 0;
        if ((words >> word) && word == "node" && (words >> name >> parent >> x >> y >> z) && name == "head")
            return static_cast<int>(std::lround(z * 100));
    }
    return -1;
}

// The demo day as the household's animators play it, seed 1 with Ada
// selected, so that a grown-up's pose is computed every frame: each tav's
// skills start and end with every note they hold handled, and every event
// note fired reaches its trees; a walk moves at its style's speed, its
// animation measured at the speed it covers; a standing tav's head stands
// at its rig's head height, which the report reads from the rig; the end
// tells each tav's composed model; and the day repeats exactly.
TEST_F(HeadlessGame, TheDemoDayPlaysTheTavsSkillsWalksAndPoses)
{
    // Up to the small hours of the next day: Ivy's birthday, due just
    // before five, may come before half past six, and the teen she becomes
    // starts a new animator with a grown-up's rig.
    const std::vector<std::string> options = {"--ticks",        "40000", "--seed",   "2",
                                              "--report-every", "1",     "--select", "Ada"};
    const Outcome day = Play(options);
    ASSERT_EQ(day.status, 0) << day.out << day.err;
    EXPECT_EQ(day.err.find("tree error"), std::string::npos) << day.err;
    fs::remove_all(mDir / "nand");
    fs::create_directories(mDir / "nand");
    const Outcome again = Play(options);
    ASSERT_EQ(again.status, 0) << again.out << again.err;
    EXPECT_FALSE(Checksum(day.out).empty());
    EXPECT_EQ(Checksum(again.out), Checksum(day.out));
    if (again.out != day.out)
    {
        // The first line the two days part at, to tell what drew apart.
        std::istringstream first(day.out);
        std::istringstream second(again.out);
        std::string a;
        std::string b;
        int line = 0;
        while (std::getline(first, a) && std::getline(second, b) && a == b)
            ++line;
        ADD_FAILURE() << "the same seed played again reports another day, from line " << line + 1 << ":\n"
                      << a << "\n"
                      << b;
    }

    const int adultHead = RigHeadHeight(fs::path(TAVS_CONTENT_DIR) / "characters" / "AURIG_CONSOLE.skeleton");
    const int childHead = RigHeadHeight(fs::path(TAVS_CONTENT_DIR) / "characters" / "CURIG_CONSOLE.skeleton");
    ASSERT_GT(adultHead, 150) << "a grown-up's head rests at a grown-up's height";
    ASSERT_GT(adultHead, childHead);
    ASSERT_GT(childHead, 0);
    // The last event count each tav's trees were handed.
    std::map<std::string, int> delivered;
    for (const Line& line : ReportLines(day.out))
        if (line.values.count("events"))
            delivered[line.name] = line.values.at("events");

    static const std::regex kPlayed(R"(simulate: played (\w+) skills (\d+) ended (\d+) of (\S+) notes (\d+) of (\d+) )"
                                    R"(events (\d+) sounds (\d+) footsteps (\d+) footprints (\d+) rig head (-?\d+))");
    static const std::regex kModel(R"(simulate: model (\w+) parts ((?:[0-9A-F]{8},){10}[0-9A-F]{8}) skins (\S+))");
    std::set<std::string> played;
    std::set<std::string> modelled;
    for (auto it = std::sregex_iterator(day.out.begin(), day.out.end(), kPlayed); it != std::sregex_iterator(); ++it)
    {
        const std::smatch& m = *it;
        const std::string name = m[1];
        if (!IsOfTheHousehold(name))
            continue;
        played.insert(name);
        const int started = std::stoi(m[2]);
        const int ended = std::stoi(m[3]);
        EXPECT_GT(started, 0) << name;
        EXPECT_TRUE(ended == started || ended == started - 1) << name << " started " << started << " ended " << ended;
        EXPECT_NE(m[4], "none") << name;
        EXPECT_GT(std::stoi(m[6]), 0) << name << ": the skills hold notes";
        EXPECT_EQ(std::stoi(m[5]), std::stoi(m[6])) << name << ": every note of an ended skill handled once";
        EXPECT_GT(std::stoi(m[7]), 0) << name;
        EXPECT_EQ(delivered[name], std::stoi(m[7])) << name << ": each event note fired reaches the trees";
        EXPECT_EQ(std::stoi(m[11]), name == "Ivy" ? childHead : adultHead) << name;
    }
    EXPECT_EQ(played, (std::set<std::string>{"Ada", "Ben", "Ivy"})) << day.out;
    for (auto it = std::sregex_iterator(day.out.begin(), day.out.end(), kModel); it != std::sregex_iterator(); ++it)
    {
        const std::smatch& m = *it;
        if (!IsOfTheHousehold(m[1]))
            continue;
        modelled.insert(m[1]);
        // The head, the scalp, the torso, the lower body and the shoes are
        // always worn; the skins are the tav's own three.
        const std::string parts = m[2];
        for (int part : {0, 1, 4, 5, 6})
            EXPECT_NE(parts.substr(static_cast<std::size_t>(part) * 9, 8), "00000000") << m[1] << " part " << part;
        std::string upper = m[1];
        std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
        const std::string skins = m[3];
        for (const char* quadrant : {"_head_", "_body_", "_scalp_"})
            EXPECT_NE(skins.find(quadrant + upper + "_MARLOWE"), std::string::npos) << skins;
    }
    EXPECT_EQ(modelled, played);

    // Walks: the ground speed is the walk style's own, less only where a
    // walk eases into its end, and the animation's speed was measured from
    // what it covers (a grown-up's walk 1.8 tiles a second, a child's 1.5:
    // 29 and 24 sixteenths).
    std::map<std::string, int> walks;
    std::map<std::string, int> atFullSpeed;
    std::map<std::string, std::vector<int>> standingHeads;
    std::map<std::string, std::vector<int>> sleepingHeads;
    for (const Line& line : ReportLines(day.out))
    {
        const auto& v = line.values;
        if (v.count("follow") && v.at("follow") == 3 && v.at("style") == 0)
        {
            ++walks[line.name];
            EXPECT_LE(v.at("speed"), v.at("stylespeed")) << line.time << " " << line.name;
            atFullSpeed[line.name] += v.at("speed") == v.at("stylespeed") ? 1 : 0;
            EXPECT_EQ(v.at("measured"), line.name == "Ivy" ? 24 : 29) << line.time << " " << line.name;
        }
        if (IsOfTheHousehold(line.name) && v.count("head") && !v.count("follow") && v.at("state") == 0)
            standingHeads[line.name].push_back(v.at("head"));
        // In its sleep loop (the idle-skill track, state 7) a sleeper lies
        // on its back on the mattress: the head at the mattress's height, a
        // child's as an adult's, not standing and not on the floor.
        if (IsOfTheHousehold(line.name) && v.count("head") && v.at("state") == 7 &&
            line.rest.rfind("Sleep at ", 0) == 0)
            sleepingHeads[line.name].push_back(v.at("head"));
    }
    for (const char* name : {"Ada", "Ben", "Ivy"})
    {
        EXPECT_GT(walks[name], 0) << name << " walks";
        EXPECT_GT(atFullSpeed[name], 0) << name << " walks at its style's speed";
    }
    // The selected tav's pose is computed every frame, the others' where
    // the report finds one. Standing breathes: the idle lifts the pelvis by
    // a centimetre.
    ASSERT_FALSE(standingHeads["Ada"].empty()) << day.out;
    for (const auto& [name, heads] : standingHeads)
    {
        for (int head : heads)
            EXPECT_NEAR(head, name == "Ivy" ? childHead : adultHead, 1) << name;
    }
    ASSERT_FALSE(sleepingHeads["Ada"].empty()) << day.out;
    for (const auto& [name, heads] : sleepingHeads)
    {
        for (int head : heads)
            EXPECT_NEAR(head, 45, 3) << name;
    }
}

// Autonomy picks partners and actions for the household: the report names
// each choice, never a person with itself, and one of the persons at least
// approaches the selected one.
TEST_F(FirstFiveHours, AutonomyChoosesSocialsAndTheReportListsThem)
{
    const Outcome day = Play({"--ticks", "9000", "--report-every", "0"});
    ASSERT_EQ(day.status, 0) << day.out << day.err;
    const std::regex chose(R"(simulate: \d\d-\d\d \d\d:\d\d (\w+) chooses social (\d+) with (\w+))");
    const std::regex approached(R"(simulate: \d\d-\d\d \d\d:\d\d (\w+) approaches the selected (\w+))");
    int choices = 0;
    int approaches = 0;
    std::istringstream in(day.out);
    std::string text;
    while (std::getline(in, text))
    {
        std::smatch match;
        if (std::regex_match(text, match, chose))
        {
            ++choices;
            EXPECT_NE(match[1], match[3]) << text;
            EXPECT_GT(std::stoi(match[2]), 0) << text;
        }
        else if (std::regex_match(text, match, approached))
        {
            ++approaches;
            EXPECT_NE(match[1], match[2]) << text;
        }
    }
    EXPECT_GT(choices, 10);
    EXPECT_GT(approaches, 0);
}

// Socials run: the household's persons talk several times in a day, each
// exchange is reported with its outcome and the pair's liking after it, the
// liking of a pair that talks moves, and a social restores the social
// motive of those who have one.
// The day's sounds go through the front end to the sound manager: the
// television's event while it is on and the bite of each fridge snack, with
// the game times of the first and the last and how many; neither is refused.
// The checksums above were pinned before any sound played.
TEST_F(DemoDayAtItsEnd, TheDaysSoundsReachTheSoundManager)
{
    const Outcome day = Play({"--ticks", "43200", "--report-every", "0"});
    ASSERT_EQ(day.status, 0) << day.out << day.err;
    const std::regex heard(
        R"(simulate: sound (\w+ )?([0-9A-F]{8}) at ([\w/]+) played (\d+) refused (\d+) first ([-\d]{2}:[-\d]{2}) last ([-\d]{2}:[-\d]{2}))");
    int television = 0;
    std::set<std::string> snackers;
    int played = 0;
    int refused = 0;
    std::istringstream in(day.out);
    for (std::string text; std::getline(in, text);)
        if (std::smatch match; std::regex_match(text, match, heard))
        {
            played += std::stoi(match[4]);
            refused += std::stoi(match[5]);
            // A request for a name that is no sound event is refused; the
            // set's own event and the snack's bite are on the disc.
            const bool set = match[3] == "objects/television" && match[1].str().empty();
            const bool bite = match[1] == "snack_bite ";
            if (!set && !bite)
                continue;
            EXPECT_EQ(match[5], "0") << text;
            // The day runs from 06:30 to 06:30: a time before the start
            // is the next morning's.
            auto ofTheDay = [](const std::string& time) { return (time < "06:30" ? "1 " : "0 ") + time; };
            EXPECT_LE(ofTheDay(match[6].str()), ofTheDay(match[7].str())) << text;
            if (set)
                television += std::stoi(match[4]);
            if (bite)
                snackers.insert(match[3]);
        }
    EXPECT_GE(television, 1) << day.out;
    EXPECT_EQ(snackers, (std::set<std::string>{"Ada", "Ben", "Ivy"})) << day.out;
    EXPECT_NE(day.out.find("simulate: sounds played " + std::to_string(played) + " refused " + std::to_string(refused) +
                           "\n"),
              std::string::npos)
        << day.out;
}

// The ambient score plays from the house: the report lists each of its
// sounds as it starts, with the game time. The crickets (kind 3) start only
// from ten at night to six in the morning, the rain (kinds 10 to 13) only
// while the evening's rain falls, between the rain effect's making and its
// removal; the day has both.
TEST_F(DemoDayAtItsEnd, TheAmbientScoreStartsItsSoundsByTheHourAndTheRain)
{
    const Outcome day = Play({"--ticks", "43200", "--report-every", "0"});
    ASSERT_EQ(day.status, 0) << day.out << day.err;
    const std::regex started(
        R"(simulate: ambient sound (\d+) kind (\d+) sample ([0-9A-F]{8}) started at (\d\d):(\d\d))");
    const std::regex rain(R"(simulate: \d\d-\d\d (\d\d):(\d\d) rain effect (made|removed))");
    std::vector<std::pair<int, int>> spells;
    std::vector<std::pair<int, int>> starts; // kind, minute of the day
    std::istringstream in(day.out);
    for (std::string text; std::getline(in, text);)
    {
        std::smatch match;
        if (std::regex_match(text, match, started))
            starts.emplace_back(std::stoi(match[2]), std::stoi(match[4]) * 60 + std::stoi(match[5]));
        else if (std::regex_match(text, match, rain))
        {
            const int minute = std::stoi(match[1]) * 60 + std::stoi(match[2]);
            if (match[3] == "made")
                spells.emplace_back(minute, 24 * 60);
            else if (!spells.empty())
                spells.back().second = minute;
        }
    }
    ASSERT_FALSE(starts.empty()) << day.out;
    ASSERT_FALSE(spells.empty()) << "the demo day's evening rain";
    EXPECT_NE(day.out.find("simulate: ambient sounds started " + std::to_string(starts.size()) + "\n"),
              std::string::npos);
    int crickets = 0;
    int rainfall = 0;
    for (const auto& start : starts)
    {
        const int kind = start.first;
        const int minute = start.second;
        crickets += kind == 3;
        rainfall += kind >= 10 && kind <= 13;
        if (kind == 3)
        {
            EXPECT_TRUE(minute >= 22 * 60 || minute < 6 * 60) << "crickets at minute " << minute;
        }
        if (kind >= 10 && kind <= 13)
        {
            EXPECT_TRUE(std::any_of(spells.begin(), spells.end(),
                                    [&](const auto& spell) { return minute >= spell.first && minute <= spell.second; }))
                << "rain at minute " << minute;
        }
        // Kinds above 13 are never heard.
        EXPECT_LE(kind, 13);
    }
    EXPECT_GT(crickets, 0) << day.out;
    EXPECT_GT(rainfall, 0) << day.out;
}

TEST_F(DemoDayAtItsEnd, TheHouseholdTalksAndTheReportListsEachSocial)
{
    const Outcome day = Play({"--ticks", "43200", "--report-every", "0"});
    ASSERT_EQ(day.status, 0) << day.out << day.err;
    const std::regex talked(
        R"(simulate: \d\d-\d\d \d\d:\d\d (\w+) socialises with (\w+): social (\d+), outcome (\d+), liking (-?\d+))");
    std::map<std::string, int> socials;
    std::map<std::pair<std::string, std::string>, std::set<int>> likings;
    std::istringstream in(day.out);
    for (std::string text; std::getline(in, text);)
        if (std::smatch match; std::regex_match(text, match, talked))
        {
            EXPECT_NE(match[1], match[2]) << text;
            EXPECT_GT(std::stoi(match[3]), 0) << text;
            ++socials[match[1]];
            ++socials[match[2]];
            likings[{match[1], match[2]}].insert(std::stoi(match[5]));
        }
    for (const std::string name : {"Ada", "Ben", "Ivy"})
        EXPECT_GE(socials[name], 3) << name << day.out;
    bool moved = false;
    for (const auto& [pair, seen] : likings)
        moved = moved || seen.size() > 1;
    EXPECT_TRUE(moved) << day.out;
}

// Talking, the selected person learns the traits of those it talks to: each
// trait is a notice of the social notice tree, and the report ends with
// what it knows of each person it has met.
TEST_F(FirstFiveHours, TheSelectedPersonLearnsOfThoseItTalksTo)
{
    const Outcome day = Play({"--ticks", "9000", "--report-every", "0"});
    ASSERT_EQ(day.status, 0) << day.out << day.err;
    EXPECT_NE(day.out.find("simulate: notification \"Learned one of their traits.\""), std::string::npos) << day.out;
    const std::regex knows(R"(simulate: Ivy knows of (\w+): traits ([^;]+); knows (.+))");
    std::map<std::string, std::string> known;
    std::istringstream in(day.out);
    for (std::string text; std::getline(in, text);)
        if (std::smatch match; std::regex_match(text, match, knows))
            known[match[1]] = match[2];
    ASSERT_EQ(known.count("Ada"), 1u) << day.out;
    // More than the one trait the household's repair teaches each way.
    EXPECT_NE(known["Ada"].find(", "), std::string::npos) << known["Ada"];
}

// The player may select another person of the household; a name it lacks
// stops the run before it ticks.
TEST_F(HeadlessGame, TheSelectOptionPicksTheSelectedPerson)
{
    const Outcome picked = Play({"--ticks", "3000", "--report-every", "0", "--select", "Ada"});
    ASSERT_EQ(picked.status, 0) << picked.out << picked.err;
    EXPECT_NE(picked.out.find("simulate: the player selects Ada\n"), std::string::npos) << picked.out;
    EXPECT_NE(picked.out.find("approaches the selected Ada\n"), std::string::npos) << picked.out;
    // A grown-up the town made as a new game makes its tavs has its
    // lifetime wish from its appearance record: the display is not told of
    // a new one at its first update.
    EXPECT_EQ(picked.out.find("simulate: wishes display shows the lifetime wish of Ada\n"), std::string::npos)
        << picked.out;
    EXPECT_TRUE(std::regex_search(picked.out, std::regex(R"(wishes of Ada hold .* lifetime wish [1-9]\d* at)")))
        << picked.out;
    const Outcome unknown = Play({"--ticks", "30", "--select", "nobody"});
    EXPECT_EQ(unknown.status, 1);
    EXPECT_NE(unknown.err.find("has no person named \"nobody\" to select"), std::string::npos) << unknown.err;
}

// A person picked while the camera flies in from above the town is the one
// it lands on: once it is back under the player's control its look-at is
// that person's (the report's axes are the house's, x and y exchanged),
// not the person selected when the house was entered.
TEST_F(HeadlessGame, TheCameraLandsOnThePersonThePlayerSelects)
{
    const Outcome run = Play({"--ticks", "600", "--report-every", "10", "--select", "Ada"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    static const std::regex kCamera(
        R"(simulate: (\d\d-\d\d \d\d:\d\d) player camera DirectControl zoom \S+ target (\S+) (\S+) \S+)");
    static const std::regex kPlace(R"((\d\d-\d\d \d\d:\d\d) (\w+) hunger .* at (\S+) (\S+)(?: room \d+)?)");
    std::string when;
    float x = 0.0f;
    float y = 0.0f;
    std::map<std::string, std::pair<float, float>> places;
    std::istringstream in(run.out);
    for (std::string text; std::getline(in, text);)
    {
        std::smatch match;
        if (std::regex_match(text, match, kCamera))
        {
            when = match[1];
            x = std::stof(match[2]);
            y = std::stof(match[3]);
            places.clear();
        }
        else if (std::regex_match(text, match, kPlace) && match[1] == when)
            places[match[2]] = {std::stof(match[4]), std::stof(match[3])};
    }
    ASSERT_FALSE(when.empty()) << "the fly-in never ended" << run.out;
    ASSERT_EQ(places.count("Ada"), 1u) << when << run.out;
    ASSERT_EQ(places.count("Ivy"), 1u) << when << run.out;
    const auto distance = [&](const std::pair<float, float>& at) { return std::hypot(at.first - x, at.second - y); };
    EXPECT_LT(distance(places["Ada"]), 1.0f) << when << run.out;
    EXPECT_GT(distance(places["Ivy"]), 1.0f) << when << run.out;
}

// The Okafors next door, grown-ups of another household, hold opportunity
// requests for the Marlowes once a refresh has drawn them; the household's
// own tavs offer none (they may have taken some). A neighbour the town moves
// in on the second day (who lives while he is near the player's view) may
// hold some too.
TEST_F(DemoDayAtItsEnd, TheOtherHouseholdHoldsOpportunityRequests)
{
    const Outcome day = Play({"--report-every", "0"});
    ASSERT_EQ(day.status, 0) << day.out << day.err;
    const std::regex offers(R"(\d\d-\d\d \d\d:\d\d (\w+) opportunities taken (\S+) completed (\S+) offers (\S+))");
    std::set<std::string> givers;
    std::istringstream in(day.out);
    std::string text;
    while (std::getline(in, text))
    {
        std::smatch match;
        if (!std::regex_match(text, match, offers))
            continue;
        if (IsOfTheHousehold(match[1]))
        {
            EXPECT_EQ(match[4], "none") << text;
            continue;
        }
        EXPECT_NE(match[4], "none") << text;
        givers.insert(match[1]);
    }
    EXPECT_TRUE(givers.count("Cleo") || givers.count("Dev")) << day.out;
}

// Ben finds a job at the computer on the first day; the second
// morning the carpools announce the shifts two hours ahead and fetch the
// workers an hour before, to the lot the workplaces stand on. Inside, each
// works its shift choosing career actions; the job controller pays the
// shift into the household's funds and promotes a worker whose meter
// reached the day's goal; the pupil gets the day's grade; the carpools
// bring them all home, and the run's checks hold across the shift.
TEST_F(HeadlessGame, TheUnemployedFindAJobAndTheCarpoolsFetchTheWorkers)
{
    // Seed 1's days: on seed 2's, with a bed for each of the household, the
    // pupil starts her first school day without a teacher.
    const Outcome played = Play({"--ticks", "86400", "--seed", "1", "--report-every", "1"});
    ASSERT_EQ(played.status, 0) << played.out << played.err;
    EXPECT_EQ(played.out.find("tree error"), std::string::npos) << played.out;
    EXPECT_EQ(played.err.find("error"), std::string::npos) << played.err;
    EXPECT_NE(played.out.find("01-01 12:30 Ben career 1 level 0"), std::string::npos) << played.out;
    EXPECT_NE(played.out.find("01-02 06:30 Ada career 1 level 0 meter 0 boss 0 coworker 0 goal 168 minutes 90 "
                              "carpool notified notices 1 cars 0"),
              std::string::npos)
        << played.out;

    // Per person and report time: the career line's level, meter and
    // carpool, the work day's line, and the lot the person stands on.
    struct Day
    {
        int level = -1;
        int meter = 0;
        std::string carpool;
        int atWork = -1;
        int action = -2;
        std::string grades;
        std::string boss;
        std::vector<std::string> coworkers;
        std::string lot;
    };
    std::map<std::string, std::map<std::string, Day>> days;
    std::map<std::string, int> funds;
    const std::regex career(
        R"((\d\d-\d\d \d\d:\d\d) (\w+) career (\d+) level (\d+) meter (-?\d+) .* carpool (\w+( \w+)?) notices.*)");
    const std::regex work(
        R"((\d\d-\d\d \d\d:\d\d) (\w+) career at work (\d) action (-?\d+) grades (\S+) boss (\S+) coworkers (\S+))");
    const std::regex lot(R"((\d\d-\d\d \d\d:\d\d) (\w+) on lot (-?\d+) .*)");
    const std::regex money(R"((\d\d-\d\d \d\d:\d\d) household funds (-?\d+))");
    std::istringstream in(played.out);
    std::string text;
    while (std::getline(in, text))
    {
        std::smatch m;
        if (std::regex_match(text, m, career))
        {
            Day& day = days[m[2]][m[1]];
            day.level = std::stoi(m[4]);
            day.meter = std::stoi(m[5]);
            day.carpool = m[6];
        }
        else if (std::regex_match(text, m, work))
        {
            Day& day = days[m[2]][m[1]];
            day.atWork = std::stoi(m[3]);
            day.action = std::stoi(m[4]);
            day.grades = m[5];
            day.boss = m[6];
            std::istringstream names(m[7].str());
            for (std::string name; std::getline(names, name, ',');)
                if (name != "none")
                    day.coworkers.push_back(name);
        }
        else if (std::regex_match(text, m, lot))
            days[m[2]][m[1]].lot = m[3];
        else if (std::regex_match(text, m, money))
            funds[m[1]] = std::stoi(m[2]);
    }
    // In the middle of the shift every worker and the pupil is inside,
    // having boarded its carpool, and doing a career action or between two.
    for (const char* name : {"Ada", "Ben", "Ivy"})
    {
        const Day& working = days[name]["01-02 09:30"];
        EXPECT_EQ(working.atWork, 1) << name << played.out;
        EXPECT_EQ(working.carpool, "at work") << name;
        EXPECT_GE(working.action, -1) << name;
        // Inside from seven, an action chosen at random takes up to three
        // hours: by half past ten the first one is done and its points are
        // on the meter (a promotion, which empties it, comes later).
        EXPECT_GT(days[name]["01-02 10:30"].meter, 0) << name << ": its first action is done";
        // Home again in the evening, by the carpool that brought it back.
        const Day& evening = days[name]["01-02 18:30"];
        EXPECT_EQ(evening.atWork, 0) << name;
        EXPECT_EQ(evening.carpool, "idle") << name;
        EXPECT_EQ(evening.lot, "1") << name << played.out;
    }
    // Inside, each has a boss and at most four coworkers, none of its own
    // household. The grown-ups' come first from the Okafors (one of them
    // found a job, so the other is hired), the rest from households made for
    // the purpose: each grown-up has at least two. The pupil's are hired
    // from a made household only when it has a grown-up without a job, which
    // the drawn household of this day does not.
    bool okaforColleague = false;
    for (const char* name : {"Ada", "Ben", "Ivy"})
    {
        const Day& working = days[name]["01-02 09:30"];
        EXPECT_NE(working.boss, "none") << name;
        EXPECT_FALSE(IsOfTheHousehold(working.boss)) << name << "'s boss " << working.boss;
        if (std::string(name) != "Ivy")
        {
            EXPECT_GE(working.coworkers.size(), 2u) << name;
        }
        EXPECT_LE(working.coworkers.size(), 4u) << name;
        // Tavs made in play share their kind's name; the report tells them
        // apart by GUID.
        EXPECT_EQ(std::set<std::string>(working.coworkers.begin(), working.coworkers.end()).size(),
                  working.coworkers.size())
            << name;
        for (const std::string& coworker : working.coworkers)
        {
            EXPECT_FALSE(IsOfTheHousehold(coworker)) << name << " works with " << coworker;
            if (coworker == "Cleo" || coworker == "Dev")
            {
                okaforColleague = true;
                const std::vector<std::string>& back = days[coworker]["01-02 09:30"].coworkers;
                EXPECT_NE(std::find(back.begin(), back.end(), name), back.end()) << coworker << " lists " << name;
            }
        }
    }
    EXPECT_TRUE(okaforColleague) << played.out;
    // Ada's meter passed the day's goal, yet one shift is far from the
    // full meter that promotes: she is still at her first level.
    EXPECT_EQ(days["Ada"]["01-02 06:30"].level, 0);
    EXPECT_GT(days["Ada"]["01-02 18:30"].meter, 168) << played.out;
    EXPECT_LT(days["Ada"]["01-02 18:30"].meter, 1000) << played.out;
    EXPECT_EQ(days["Ada"]["01-02 18:30"].level, 0) << played.out;
    // The pupil has the day's grade.
    EXPECT_EQ(days["Ivy"]["01-02 09:30"].grades, "-");
    EXPECT_NE(days["Ivy"]["01-02 18:30"].grades, "-") << played.out;
    // The shifts that ended at four were paid: at least a shift of the
    // first level's wage (14 an hour for 8 hours) came in, snacks aside.
    ASSERT_TRUE(funds.count("01-02 15:30") && funds.count("01-02 18:30")) << played.out;
    EXPECT_GE(funds["01-02 18:30"] - funds["01-02 15:30"], 112) << played.out;
}

// The television's weather clock brings rain of level 2 at six in the
// evening; the day starts at half past six in the morning, dry.
TEST_F(HeadlessGame, RainComesAtSixInTheEvening)
{
    const Outcome played = Play({"--ticks", "21600", "--report-every", "6"});
    ASSERT_EQ(played.status, 0) << played.out << played.err;
    EXPECT_NE(played.out.find("simulate: 01-01 06:30 weather clear rain 0"), std::string::npos) << played.out;
    EXPECT_NE(played.out.find("simulate: 01-01 12:30 weather clear rain 0"), std::string::npos) << played.out;
    EXPECT_NE(played.out.find("simulate: 01-01 18:30 weather clear rain 2"), std::string::npos) << played.out;
    // The rain's effect comes with the rainy step; the distant objects took
    // the morning's weather.
    EXPECT_NE(played.out.find("simulate: 01-01 18:00 rain effect made"), std::string::npos) << played.out;
    EXPECT_NE(played.out.find("simulate: 01-01 06:30 distant objects play their clear animations"), std::string::npos)
        << played.out;
}

// A seed's demo day: the television's rain of the evening makes the rain
// effect and, once it has faded out, removes it; the next morning turns
// rainy and the distant objects (the town hall, the hotel and the figure)
// take their rainy animations. The same seed plays the same day. (The
// weather draws from the game's one generator, so which morning turns
// rainy follows all else the day draws.) The house's frame, and with it the
// weather, runs before the frame's tick: the morning's weather is taken in
// the frame after the day's last tick, which the run plays too.
TEST_F(DemoDayAtItsEnd, TheRainyEveningMakesAndRemovesTheRainAndTheTownFollowsTheWeather)
{
    // Seed 5's day brings the rainy morning with the house furnished as the
    // demo has it.
    const std::string kRainySeed = "5";
    const std::string kDayAndAFrame = "43201";
    const Outcome played = Play({"--seed", kRainySeed, "--ticks", kDayAndAFrame, "--report-every", "0"});
    ASSERT_EQ(played.status, 0) << played.out << played.err;
    const std::size_t made = played.out.find("simulate: 01-01 18:00 rain effect made");
    const std::size_t removed = played.out.find(" rain effect removed", made == std::string::npos ? 0 : made);
    const std::size_t rainy = played.out.find(" distant objects play their rainy animations, 3 of them changed");
    ASSERT_NE(made, std::string::npos) << played.out;
    ASSERT_NE(removed, std::string::npos) << played.out;
    ASSERT_NE(rainy, std::string::npos) << played.out;
    EXPECT_LT(removed, rainy) << played.out;
    EXPECT_NE(played.out.find("distant objects play their clear animations, 0 of them changed"), std::string::npos)
        << "the morning's clear weather leaves the objects as the level placed them\n"
        << played.out;
    fs::remove_all(mDir / "nand");
    fs::create_directories(mDir / "nand");
    const Outcome again = Play({"--seed", kRainySeed, "--ticks", kDayAndAFrame, "--report-every", "0"});
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_FALSE(Checksum(played.out).empty());
    EXPECT_EQ(Checksum(again.out), Checksum(played.out));
}

// A week of the demo's weather: the states walk their steps and change,
// rain comes and a storm with lightning, the damage ticks reach the
// house's objects and tavs; the week saved loads back into the same
// records. (A seed's run is pinned by the demo day's checksums: a second
// week here would cost the shard its time.) The weather draws its states
// from the game's one generator, so which come in a week follows all else
// the week draws; seed 2's week brings all three, seed 3's no stormy one.
TEST_F(HeadlessGame, AWeekOfWeather)
{
    const Outcome played = Play({"--ticks", "302400", "--seed", "2", "--report-every", "0", "--save"});
    ASSERT_EQ(played.status, 0) << played.out << played.err;
    std::set<std::string> states;
    int steps = 0;
    int strikes = 0;
    int damage = 0;
    bool tavs = false;
    static const std::regex kStep("simulate: \\d\\d-\\d\\d \\d\\d:\\d\\d weather (\\w+) step \\d+:");
    static const std::regex kDamage("weather damage [-\\d ]+ to (\\d+) objects, (\\d+) of them tavs");
    std::istringstream lines(played.out);
    for (std::string line; std::getline(lines, line);)
    {
        std::smatch match;
        if (std::regex_search(line, match, kStep))
        {
            states.insert(match[1].str());
            ++steps;
        }
        strikes += line.find(" lightning") != std::string::npos ? 1 : 0;
        if (std::regex_search(line, match, kDamage))
        {
            ++damage;
            EXPECT_GT(std::stoi(match[1].str()), 0) << line;
            tavs = tavs || std::stoi(match[2].str()) > 0;
        }
    }
    EXPECT_TRUE(states.count("clear") && states.count("rainy") && states.count("stormy")) << played.out;
    EXPECT_GT(steps, 7) << played.out;
    EXPECT_GT(strikes, 0) << played.out;
    EXPECT_GT(damage, 0) << played.out;
    EXPECT_TRUE(tavs) << played.out;
    // The rain's effect comes and goes with the rain; the distant objects
    // follow the weather's changes of state.
    EXPECT_NE(played.out.find(" rain effect made"), std::string::npos) << played.out;
    EXPECT_NE(played.out.find(" rain effect removed"), std::string::npos) << played.out;
    EXPECT_NE(played.out.find(" distant objects play their rainy animations"), std::string::npos) << played.out;
    const Outcome loaded = ReloadTwiceUnchanged();
    EXPECT_EQ(Checksum(loaded.out), Checksum(played.out));
}

TEST_F(FirstHourSaved, ASaveLoadsBackIntoTheSameRecords)
{
    const Outcome played = Play({"--ticks", "1800", "--report-every", "0", "--save"});
    ASSERT_EQ(played.status, 0) << played.out << played.err;
    ASSERT_TRUE(fs::exists(SaveFile()));
    // The saved game is continued; saving it at once writes the same file
    // each time.
    const Outcome loaded = ReloadTwiceUnchanged();
    ASSERT_EQ(loaded.status, 0);
    EXPECT_NE(loaded.out.find("of the saved game"), std::string::npos) << loaded.out;
    // The state a load gives back is the state that was saved: only the
    // simulator's tick count, which a load restarts at 1, differs in the
    // file, and the checksum leaves it out.
    EXPECT_EQ(Checksum(loaded.out), Checksum(played.out));
}

// The save's options block carries the player's options behind its CRC and
// the build that wrote it, with the household's preview, and the reload
// goes on from the same state. A block damaged since refuses the load and
// stays as it was.
TEST_F(FirstHourSaved, TheSavesOptionsBlockIsCheckedWhenTheGameLoads)
{
    const Outcome played = Play({"--ticks", "1800", "--report-every", "0", "--save"});
    ASSERT_EQ(played.status, 0) << played.out << played.err;
    const Outcome dump = Spawn({TAVS_PROGRAM_DUMP, "optionsblock", SaveFile().string()}, mDir);
    EXPECT_EQ(dump.status, 0) << dump.out << dump.err;
    EXPECT_NE(dump.out.find("(right for 40,960 bytes), build 42080900 (this build 42080900)"), std::string::npos)
        << dump.out;
    EXPECT_NE(dump.out.find("volumes: effects 100, music 100"), std::string::npos) << dump.out;
    EXPECT_NE(dump.out.find("preview: household \"Marlowe\", funds "), std::string::npos) << dump.out;
    const Outcome loaded = Play({"--ticks", "0", "--report-every", "0"});
    ASSERT_EQ(loaded.status, 0) << loaded.err;
    EXPECT_EQ(Checksum(loaded.out), Checksum(played.out));

    std::string damaged = ReadFile(SaveFile());
    damaged[8 + 20] = static_cast<char>(damaged[8 + 20] ^ 0x01);
    std::ofstream(SaveFile(), std::ios::binary | std::ios::trunc) << damaged;
    const Outcome refused = Play({"--ticks", "0", "--report-every", "0", "--save"});
    EXPECT_EQ(refused.status, 1) << refused.out;
    EXPECT_NE(refused.err.find("simulate: the saved game SaveGame cannot be loaded (-4: its options block fails its "
                               "CRC or comes from another build)"),
              std::string::npos)
        << refused.err;
    EXPECT_TRUE(ReadFile(SaveFile()) == damaged);
}

// Without the trace the run prints the player's page of the hour it ran,
// the same page the traced run prints among its lines, then how fast it
// ran, its pictures and the checksum: nothing of the trace, and the state
// the traced run ends in.
TEST_F(FirstHourSaved, WithoutTheTraceOnlyThePageIsPrintedAndTheRunIsTheSame)
{
    const Outcome traced = Play({"--ticks", "1800", "--report-every", "0", "--save"});
    ASSERT_EQ(traced.status, 0) << traced.out << traced.err;
    fs::create_directories(mDir / "page-nand");
    const Outcome page = Spawn({TAVS_PROGRAM_TAVS, "simulate", "--disc", sDisc.string(), "--nand",
                                (mDir / "page-nand").string(), "--ticks", "1800", "--save"},
                               mDir);
    ASSERT_EQ(page.status, 0) << page.out << page.err;
    EXPECT_EQ(Checksum(page.out), Checksum(traced.out));
    EXPECT_FALSE(Checksum(page.out).empty()) << page.out;

    std::string pageLines;
    std::string tracedPage;
    std::vector<std::string> closing;
    std::istringstream in(page.out);
    for (std::string text; std::getline(in, text);)
        if (text.starts_with("Day 1: ") || text.starts_with("  "))
            pageLines += text + "\n";
        else
            closing.push_back(text.substr(0, text.find(' ', text.find(' ') + 1)));
    EXPECT_EQ(closing,
              (std::vector<std::string>{"The run:", "Pictures: none", "simulate: checksum", "simulate: saved"}))
        << page.out;
    EXPECT_TRUE(pageLines.starts_with("Day 1: 01-01 06:30 to 01-01 07:30; weather ")) << page.out;
    std::istringstream tracedIn(traced.out);
    bool inPage = false;
    for (std::string text; std::getline(tracedIn, text);)
    {
        inPage = text.starts_with("Day 1: ") || (inPage && text.starts_with("  "));
        if (inPage)
            tracedPage += text + "\n";
    }
    EXPECT_EQ(tracedPage, pageLines);
    EXPECT_EQ(traced.out.find("The run: "), std::string::npos) << "two traced runs of a seed print the same lines";
}

// The records of a game saved again straight after its load are those that
// were loaded, but for the simulator's tick count (one 32-bit word of the
// house's simulator record), which a load restarts at 1.
TEST_F(FirstHourSaved, SavedAgainAfterALoadOnlyTheTickCountDiffers)
{
    const Outcome played = Play({"--ticks", "1800", "--report-every", "0", "--save"});
    ASSERT_EQ(played.status, 0) << played.out << played.err;
    auto entry = [&](const char* type, const char* id) {
        const Outcome dump = Spawn({TAVS_PROGRAM_DUMP, "save", SaveFile().string(), type, id}, mDir);
        EXPECT_EQ(dump.status, 0) << dump.err;
        return dump.out;
    };
    const std::string ticksBefore = entry("TAVI", "1");
    const std::string townBefore = entry("NBRS", "1");
    const std::string houseBefore = entry("objt", "0");
    const Outcome loaded = Play({"--ticks", "0", "--report-every", "0", "--save"});
    ASSERT_EQ(loaded.status, 0) << loaded.out << loaded.err;
    EXPECT_TRUE(entry("NBRS", "1") == townBefore);
    EXPECT_TRUE(entry("objt", "0") == houseBefore);
    const std::string ticksAfter = entry("TAVI", "1");
    ASSERT_EQ(ticksAfter.size(), ticksBefore.size());
    std::vector<std::size_t> differ;
    for (std::size_t i = 0; i < ticksAfter.size(); ++i)
        if (ticksAfter[i] != ticksBefore[i])
            differ.push_back(i);
    ASSERT_FALSE(differ.empty());
    EXPECT_LT(differ.back() - differ.front(), 4u);
}

// "MM-DD hh:mm NAME life STAGE age DAYS days partner NAME [curfew S-E [broken]]
// [selected]", the person's place in life beside its report line.
struct LifeLine
{
    std::string time;
    std::string name;
    std::string stage;
    int age = 0;
    std::string partner;
    std::string rest;
};

std::vector<LifeLine> LifeLines(const std::string& out)
{
    static const std::regex kLine(R"((\d\d-\d\d \d\d:\d\d) (\S+) life (\S+) age (\d+) days partner (\S+)(.*))");
    std::vector<LifeLine> lines;
    std::istringstream in(out);
    std::string text;
    while (std::getline(in, text))
    {
        std::smatch match;
        if (std::regex_match(text, match, kLine) && IsOfTheHousehold(match[2]))
            lines.push_back({match[1], match[2], match[3], std::stoi(match[4]), match[5], match[6]});
    }
    return lines;
}

// Over a few game days the household's child, a day short of her teens,
// becomes a teen: the household is told, the player's aged-up tutorial is
// recorded and the teen's later curfew applies; the couple stay partners and
// grow older by the day.
TEST_F(HeadlessGame, OverAFewDaysTheChildBecomesATeenAndTheCoupleAge)
{
    const Outcome days = Play({"--ticks", "129600", "--report-every", "6"});
    ASSERT_EQ(days.status, 0) << days.out << days.err;
    EXPECT_EQ(days.err.find("tree error"), std::string::npos) << days.out;
    std::map<std::string, std::vector<LifeLine>> byPerson;
    for (const LifeLine& line : LifeLines(days.out))
        byPerson[line.name].push_back(line);
    ASSERT_EQ(byPerson.size(), 3u) << days.out;

    const std::vector<LifeLine>& ivy = byPerson["Ivy"];
    ASSERT_FALSE(ivy.empty());
    EXPECT_EQ(ivy.front().stage, "child");
    EXPECT_EQ(ivy.front().age, 8);
    EXPECT_EQ(ivy.front().rest.rfind(" curfew 22-6", 0), 0u) << ivy.front().rest;
    int changes = 0;
    for (std::size_t i = 1; i < ivy.size(); ++i)
        changes += ivy[i].stage != ivy[i - 1].stage ? 1 : 0;
    EXPECT_EQ(changes, 1) << days.out;
    EXPECT_EQ(ivy.back().stage, "teen");
    EXPECT_GE(ivy.back().age, 10);
    EXPECT_EQ(ivy.back().rest.rfind(" curfew 23-6", 0), 0u) << ivy.back().rest;
    EXPECT_NE(ivy.back().rest.find(" selected"), std::string::npos) << "the player's selected person";
    for (const LifeLine& line : ivy)
        EXPECT_EQ(line.rest.find("broken"), std::string::npos) << "she keeps it at home: " << line.time;

    for (const auto& [name, partner] : {std::pair{"Ada", "Ben"}, std::pair{"Ben", "Ada"}})
    {
        const std::vector<LifeLine>& lines = byPerson[name];
        ASSERT_FALSE(lines.empty()) << name;
        EXPECT_EQ(lines.front().stage, "adult") << name;
        EXPECT_EQ(lines.back().partner, partner) << name;
        EXPECT_GE(lines.back().age - lines.front().age, 2) << name;
        EXPECT_LE(lines.back().age - lines.front().age, 3) << name;
    }
    for (const char* resident : {"Ada", "Ben", "Ivy"})
        EXPECT_NE(days.out.find(std::string("simulate: wish F23F to ") + resident + " about Ivy"), std::string::npos)
            << resident << days.out;
    // One line a wish event and the person it went to, however often it
    // came, and no "about" where it was about nobody.
    static const std::regex kWish(R"(simulate: wish ([0-9A-F]{4}) to (\S+?)(,| about|$)(.*))");
    std::set<std::string> wishes;
    int repeated = 0;
    std::istringstream in(days.out);
    for (std::string text; std::getline(in, text);)
        if (std::smatch wish; std::regex_match(text, wish, kWish))
        {
            EXPECT_TRUE(wishes.insert(wish[1].str() + " " + wish[2].str()).second) << text;
            EXPECT_EQ(text.find("about none"), std::string::npos) << text;
            repeated += text.find(" times") != std::string::npos;
        }
    EXPECT_GT(repeated, 0) << days.out;
    EXPECT_NE(days.out.find("simulate: life TutorialWindow TUT_launchTraitsMAK 2"), std::string::npos) << days.out;
}

// The household's day at the table: each snack from the fridge is paid from
// the household's funds; in the evening the fridge's round over the persons
// on its lot puts out dinner, a plate that goes into the dining table's
// slot and is cleared later. Seed 1's day, in which no opportunity's reward
// comes in to raise the funds.
TEST_F(DemoDayHourly, SnacksArePaidAndDinnerIsServedOnTheTable)
{
    const Outcome day = Play({"--seed", "1", "--report-every", "1"});
    ASSERT_EQ(day.status, 0) << day.out << day.err;
    EXPECT_EQ(day.err.find("tree error"), std::string::npos) << day.out;
    static const std::regex kFunds(R"((\d\d-\d\d \d\d:\d\d) household funds (\d+))");
    static const std::regex kPlate(R"((\d\d-\d\d \d\d):\d\d object objects/plate in objects/table slot 0)");
    std::vector<int> funds;
    std::vector<std::string> plateHours;
    std::istringstream in(day.out);
    std::string text;
    while (std::getline(in, text))
    {
        std::smatch match;
        if (std::regex_match(text, match, kFunds))
            funds.push_back(std::stoi(match[2]));
        else if (std::regex_match(text, match, kPlate))
            plateHours.push_back(match[1]);
    }
    ASSERT_EQ(funds.size(), 25u) << day.out;
    EXPECT_LT(funds.back(), funds.front()) << day.out;
    for (std::size_t i = 1; i < funds.size(); ++i)
    {
        EXPECT_LE(funds[i], funds[i - 1]);
        EXPECT_EQ((funds[i - 1] - funds[i]) % 5, 0) << "snacks cost 5 each";
    }
    // Put out in the evening, once the fridge's six o'clock round asked for
    // it (the cook walks to the fridge, the stove and the table at a walk's
    // pace, so it may take till nine); on the table an hour later and gone
    // after two: two hourly reports in a row.
    ASSERT_EQ(plateHours.size(), 2u) << day.out;
    const int firstHour = std::stoi(plateHours[0].substr(6, 2));
    EXPECT_GE(firstHour, 19) << day.out;
    EXPECT_LE(firstHour, 21) << day.out;
    EXPECT_EQ(std::stoi(plateHours[1].substr(6, 2)), firstHour + 1) << day.out;
}

// A snack is eaten seated at the dining table: some hourly report finds a
// tav of the household in a chair while it has its snack, in the tree's
// skill (state 5). Whoever sits is eating or resting in the best seat with
// nothing to do: a sitter gets up to go about anything else, so that no
// report finds a tav in a chair doing something else.
TEST_F(DemoDayHourly, SnacksAreEatenSeatedAndTheEatersGetUpAfter)
{
    const Outcome day = Play({"--report-every", "1"});
    ASSERT_EQ(day.status, 0) << day.out << day.err;
    static const std::regex kSeated(R"((\d\d-\d\d \d\d:\d\d) object (\w+) in objects/chair slot 0)");
    std::map<std::string, Line> reported;
    for (const Line& line : ReportLines(day.out))
        reported[line.time + " " + line.name] = line;
    int eatingSeated = 0;
    for (auto it = std::sregex_iterator(day.out.begin(), day.out.end(), kSeated); it != std::sregex_iterator(); ++it)
    {
        const std::string key = (*it)[1].str() + " " + (*it)[2].str();
        ASSERT_TRUE(reported.count(key)) << key;
        const Line& line = reported.at(key);
        EXPECT_TRUE(line.rest.starts_with("Have Snack at ") || line.rest.starts_with("nothing at "))
            << key << " sits doing " << line.rest;
        if (IsOfTheHousehold(line.name) && line.values.at("state") == 5)
            ++eatingSeated;
    }
    EXPECT_GT(eatingSeated, 0) << day.out;
}

// A looping idle (the sleep in bed, the watching before the set) plays on
// until another animation takes its track: whoever is in the skill-idle
// state (7) is still sleeping or watching, never standing about or talking
// in the loop of what it did before. Someone is seen sleeping in it.
TEST_F(DemoDayHourly, ALoopingIdleEndsWithWhatItLoopedFor)
{
    constexpr int kSkillIdle = 7;
    const Outcome day = Play({"--report-every", "1"});
    ASSERT_EQ(day.status, 0) << day.out << day.err;
    int asleep = 0;
    for (const Line& line : ReportLines(day.out))
    {
        if (!line.values.count("state") || line.values.at("state") != kSkillIdle)
            continue;
        const bool looping = line.rest.starts_with("Sleep at ") || line.rest.starts_with("Watch TV ");
        EXPECT_TRUE(looping) << line.time << " " << line.name << " in the loop doing " << line.rest;
        asleep += line.rest.starts_with("Sleep at ") ? 1 : 0;
    }
    EXPECT_GT(asleep, 0) << day.out;
}

// "simulate: MM-DD hh:mm NAME runs entry E of OBJECT at priority P[ marked
// cancelled]": an interaction a tree pushed on the person, as it starts, and
// whether it still runs marked cancelled once its first step has run.
struct PushedRun
{
    std::string time;
    std::string name;
    int entry = 0;
    std::string object;
    int priority = 0;
    bool cancelled = false;
};

std::vector<PushedRun> PushedRuns(const std::string& out)
{
    static const std::regex kLine(
        R"(simulate: (\d\d-\d\d \d\d:\d\d) (\S+) runs entry (\d+) of (\S+) at priority (-?\d+)( marked cancelled)?)");
    std::vector<PushedRun> runs;
    std::istringstream in(out);
    for (std::string text; std::getline(in, text);)
        if (std::smatch match; std::regex_match(text, match, kLine))
            runs.push_back({match[1], match[2], std::stoi(match[3]), match[4], std::stoi(match[5]), match[6].matched});
    return runs;
}

// The fridge's evening round asks each person on its lot to serve dinner
// (entry 1, pushed by an object at priority 1). Serving is the player's own
// choice, so only the player's selected person takes it up, between two
// things it does: it puts the plate out and pushes a snack from the fridge
// (entry 0) on itself at priority 50, which it runs next. Over two days,
// once each evening, always the selected person, the snack after the
// serving. Serving must run: on the second evening the server's own
// autonomy changes its action while the request waits (it goes for a snack
// first), which marks the request cancelled; the serving takes that back as
// it starts instead of serving under a cancelled action.
TEST_F(TwoDaysHourly, ServingDinnerIsAskedForAndSendsTheServerForASnack)
{
    const Outcome days = Play({"--ticks", "86400", "--report-every", "1"});
    ASSERT_EQ(days.status, 0) << days.out << days.err;
    EXPECT_EQ(days.err.find("tree error"), std::string::npos) << days.out;
    std::set<std::string> selected;
    for (const LifeLine& line : LifeLines(days.out))
        if (line.rest.find(" selected") != std::string::npos)
            selected.insert(line.name);
    ASSERT_EQ(selected.size(), 1u) << days.out;
    const std::string server = *selected.begin();

    // The fridge's interactions a person ran because they were pushed on it,
    // by day.
    std::map<std::string, std::vector<PushedRun>> byDay;
    for (const PushedRun& run : PushedRuns(days.out))
        if (run.object == "objects/fridge")
        {
            EXPECT_EQ(run.name, server) << run.time << days.out;
            byDay[run.time.substr(0, 5)].push_back(run);
        }
    ASSERT_EQ(byDay.size(), 2u) << days.out;
    for (const auto& [day, runs] : byDay)
    {
        // Serving dinner may end in the tick it starts, unseen; the snack
        // it pushed takes minutes and comes after it.
        std::vector<const PushedRun*> serving;
        std::vector<const PushedRun*> snacks;
        for (const PushedRun& run : runs)
        {
            EXPECT_FALSE(run.cancelled) << run.time << " entry " << run.entry << " runs marked cancelled";
            if (run.entry == 1 && run.priority == 1)
                serving.push_back(&run);
            else if (run.entry == 0 && run.priority == 50)
                snacks.push_back(&run);
            else
                ADD_FAILURE() << run.time << " entry " << run.entry << " at " << run.priority;
        }
        ASSERT_EQ(snacks.size(), 1u) << day << days.out;
        EXPECT_LE(serving.size(), 1u) << day << days.out;
        if (!serving.empty())
        {
            EXPECT_LE(serving.front()->time, snacks.front()->time);
        }
        const int hour = std::stoi(snacks.front()->time.substr(6, 2));
        EXPECT_GE(hour, 18) << snacks.front()->time;
        EXPECT_LE(hour, 21) << snacks.front()->time;
    }
    const Outcome again = Play({"--ticks", "86400", "--report-every", "1"});
    EXPECT_EQ(Checksum(again.out), Checksum(days.out));
}

// The player's page of a day: "Day N: FROM to TO; ...", then indented lines
// up to its "  Went wrong: ..." line.
struct DayPageText
{
    std::string from;
    std::string to;
    // By tav of the household: its lines, the first naming it.
    std::map<std::string, std::vector<std::string>> tavs;
    std::string visitors;
    std::string wrong;
};

std::vector<DayPageText> DayPages(const std::string& out)
{
    static const std::regex kHead(R"(Day \d+: (\d\d-\d\d \d\d:\d\d) to (\d\d-\d\d \d\d:\d\d); weather .*)");
    static const std::regex kTav(R"(  (\S+) \((baby|child|teen|young-adult|adult|elder)\): .*)");
    std::vector<DayPageText> pages;
    std::istringstream in(out);
    std::string current;
    bool inPage = false;
    for (std::string text; std::getline(in, text);)
    {
        std::smatch match;
        if (std::regex_match(text, match, kHead))
        {
            pages.push_back({match[1], match[2], {}, {}, {}});
            inPage = true;
        }
        else if (!inPage || !text.starts_with("  "))
            inPage = false;
        else if (std::regex_match(text, match, kTav))
            pages.back().tavs[current = match[1]].push_back(text);
        else if (text.starts_with("    ") && !current.empty())
            pages.back().tavs[current].push_back(text);
        else if (text.starts_with("  Others out and about: "))
            pages.back().visitors = text.substr(24);
        else if (text.starts_with("  Went wrong: "))
            pages.back().wrong = text.substr(14);
    }
    return pages;
}

// The page of each day tells the household's day as the trace does: it
// names every tav in the house, says who went to work and who to school on
// the days the summary has them there, lists every meal the fridge's round
// sent someone to at its minute and every snack the hourly reports caught,
// and the jobs taken and the promotions the career lines show.
TEST_F(TwoDaysHourly, EachDaysPageAgreesWithTheTrace)
{
    const Outcome days = Play({"--ticks", "86400", "--report-every", "1"});
    ASSERT_EQ(days.status, 0) << days.out << days.err;
    const std::vector<DayPageText> pages = DayPages(days.out);
    ASSERT_EQ(pages.size(), 2u) << days.out;
    EXPECT_EQ(pages[0].from, "01-01 06:30");
    EXPECT_EQ(pages[0].to, pages[1].from);
    EXPECT_EQ(pages[1].to, "01-03 06:30");
    auto pageOf = [&](const std::string& time) -> const DayPageText* {
        for (const DayPageText& page : pages)
            if (time >= page.from && time < page.to)
                return &page;
        return nullptr;
    };
    auto line = [](const DayPageText& page, const std::string& tav, const std::string& field) {
        const auto found = page.tavs.find(tav);
        if (found != page.tavs.end())
            for (const std::string& text : found->second)
                if (text.find(field) != std::string::npos)
                    return text;
        return std::string();
    };
    // A time on the page: the minute alone on the day's first date.
    auto onPage = [](const DayPageText& page, const std::string& time) {
        return time.substr(0, 5) == page.from.substr(0, 5) ? time.substr(6) : time;
    };

    // Every tav of the household has its lines on every page, and every
    // tav in the house at the end is named on the last.
    std::smatch match;
    static const std::regex kHousehold(R"(simulate: summary household \d+ lot 1 members (\S+) funds)");
    ASSERT_TRUE(std::regex_search(days.out, match, kHousehold)) << days.out;
    std::vector<std::string> household;
    std::istringstream members(match[1].str());
    for (std::string name; std::getline(members, name, ',');)
        household.push_back(name);
    ASSERT_EQ(household.size(), 3u) << days.out;
    for (const DayPageText& page : pages)
        for (const std::string& tav : household)
            EXPECT_EQ(page.tavs.count(tav), 1u) << tav << " on " << page.from << "\n" << days.out;
    static const std::regex kInTheHouse(R"(simulate: (\S+) had )");
    for (std::sregex_iterator it(days.out.begin(), days.out.end(), kInTheHouse), end; it != end; ++it)
    {
        const std::string name = (*it)[1];
        const bool named = pages.back().tavs.count(name) == 1 ||
                           (", " + pages.back().visitors + ",").find(", " + name + ",") != std::string::npos;
        EXPECT_TRUE(named) << name << " is not on the last page\n" << days.out;
    }

    // Work and school on the days the summary has each tav there (a pupil's
    // career is 4), and nobody goes on the first.
    static const std::regex kTavSummary(
        R"(simulate: summary tav (\S+) career (\d+) level \d+ grades \S+ at work (\S+) )");
    int went = 0;
    for (std::sregex_iterator it(days.out.begin(), days.out.end(), kTavSummary), end; it != end; ++it)
    {
        const std::string name = (*it)[1];
        if (std::find(household.begin(), household.end(), name) == household.end())
            continue;
        const std::string where = (*it)[2] == "4" ? "school" : "work";
        for (const DayPageText& page : pages)
        {
            const std::string first = line(page, name, " (");
            const bool there = (*it)[3].str().find(page.from.substr(0, 5)) != std::string::npos;
            went += there ? 1 : 0;
            EXPECT_NE(first.find(there ? "; went to " + where : "; did not go to " + where), std::string::npos)
                << first << "\n"
                << days.out;
        }
    }
    EXPECT_EQ(went, 3) << "all three go on the second day";

    // Every meal the fridge's round pushed on a tav, at its minute.
    int pushed = 0;
    for (const PushedRun& run : PushedRuns(days.out))
        if (run.object == "objects/fridge")
        {
            const DayPageText* page = pageOf(run.time);
            ASSERT_NE(page, nullptr) << run.time;
            const std::string meal = (run.entry == 1 ? "Serve Dinner at " : "Have Snack at ") + onPage(*page, run.time);
            EXPECT_NE(line(*page, run.name, "meals: ").find(meal), std::string::npos)
                << run.name << " " << meal << "\n"
                << line(*page, run.name, "meals: ");
            ++pushed;
        }
    EXPECT_GE(pushed, 2);
    // Every snack an hourly report caught began within the hour before it.
    int snacks = 0;
    for (const Line& report : ReportLines(days.out))
    {
        if (!report.rest.starts_with("Have Snack at "))
            continue;
        const DayPageText* page = pageOf(report.time);
        ASSERT_NE(page, nullptr) << report.time;
        const std::string meals = line(*page, report.name, "meals: ");
        const int minute = std::stoi(report.time.substr(6, 2)) * 60 + std::stoi(report.time.substr(9, 2));
        bool found = false;
        static const std::regex kSnack(R"(Have Snack at (?:\d\d-\d\d )?(\d\d):(\d\d))");
        for (std::sregex_iterator it(meals.begin(), meals.end(), kSnack), end; it != end && !found; ++it)
        {
            const int began = std::stoi((*it)[1]) * 60 + std::stoi((*it)[2]);
            found = began <= minute && began > minute - 60;
        }
        EXPECT_TRUE(found) << report.name << " at " << report.time << ": " << meals;
        ++snacks;
    }
    EXPECT_GT(snacks, 0) << days.out;

    // The career lines at a day's first and last report: a job taken or a
    // promotion is on that day's page, and no change where they agree.
    static const std::regex kCareer(R"((\d\d-\d\d \d\d:\d\d) (\S+) career (\d+) level (\d+) meter .*)");
    for (const DayPageText& page : pages)
        for (const std::string& tav : household)
        {
            std::string first = "none";
            std::string last = "none";
            bool seenFirst = false;
            std::istringstream in(days.out);
            for (std::string text; std::getline(in, text);)
            {
                std::smatch career;
                if (text.compare(0, 11, page.from) == 0 && text.compare(12, tav.size() + 1, tav + " ") == 0)
                    seenFirst = true;
                if (!std::regex_match(text, career, kCareer) || career[2] != tav)
                    continue;
                if (career[1] == page.from)
                    first = career[3].str() + "/" + career[4].str();
                if (career[1] == page.to)
                    last = career[3].str() + "/" + career[4].str();
            }
            ASSERT_TRUE(seenFirst) << tav << " has no report at " << page.from;
            const std::string said = line(page, tav, "; career: ");
            if (first == last)
            {
                EXPECT_NE(said.find("; career: no change;"), std::string::npos) << said;
            }
            else if (first == "none")
            {
                EXPECT_NE(said.find("; career: took a job: "), std::string::npos) << said;
            }
            else if (first.substr(0, first.find('/')) == last.substr(0, last.find('/')))
            {
                EXPECT_NE(said.find("; career: promoted to "), std::string::npos) << said;
            }
        }
    // Each fire that breaks out, when and where the trace saw it.
    static const std::regex kFires(R"(simulate: (\d\d-\d\d \d\d:\d\d) fires (\d+)((?: at -?\d+ -?\d+)*))");
    int fires = 0;
    std::size_t burning = 0;
    for (std::sregex_iterator it(days.out.begin(), days.out.end(), kFires), end; it != end; ++it)
    {
        const std::size_t now = std::stoul((*it)[2]);
        if (now > burning)
        {
            const DayPageText* page = pageOf((*it)[1]);
            ASSERT_NE(page, nullptr) << (*it)[1];
            const std::string tiles = (*it)[3];
            const std::string last = tiles.substr(tiles.rfind(" at ") + 4);
            EXPECT_NE(page->wrong.find("a fire at " + onPage(*page, (*it)[1]) + " at tile " + last), std::string::npos)
                << (*it)[0] << "\n"
                << page->wrong;
            ++fires;
        }
        burning = now;
    }
    EXPECT_GT(fires, 0) << days.out;
    // On the first day Ben finds a job.
    EXPECT_NE(line(pages[0], "Ben", "; career: ").find("took a job: Dock Hand in Harbour"), std::string::npos)
        << line(pages[0], "Ben", "; career: ");
}

// A game saved while the fridge's request for dinner waits in the persons'
// queues (the minute before the server's snack is pushed) loads back and
// saves to the same file; continued, it serves dinner and sends the server
// for its snack. The minute is found from a run that is not interrupted,
// so that the test follows the household's day.
TEST_F(HeadlessGame, ASaveWithDinnerAskedForLoadsBackAndServesIt)
{
    const Outcome probe = Play({"--ticks", "27000", "--report-every", "0"});
    ASSERT_EQ(probe.status, 0) << probe.out << probe.err;
    std::vector<PushedRun> asked = PushedRuns(probe.out);
    std::erase_if(asked, [](const PushedRun& run) { return run.object != "objects/fridge"; });
    ASSERT_FALSE(asked.empty()) << probe.out;
    // The day starts at 06:30, a game minute is 30 ticks.
    const int minute = std::stoi(asked.front().time.substr(6, 2)) * 60 + std::stoi(asked.front().time.substr(9, 2));
    const int tick = (minute - 1 - (6 * 60 + 30)) * 30;
    const Outcome played = Play({"--ticks", std::to_string(tick), "--report-every", "0", "--save"});
    ASSERT_EQ(played.status, 0) << played.out << played.err;
    ReloadTwiceUnchanged();

    const Outcome evening = Play({"--ticks", "5400", "--report-every", "1"});
    ASSERT_EQ(evening.status, 0) << evening.out << evening.err;
    EXPECT_EQ(evening.err.find("tree error"), std::string::npos) << evening.out;
    // Only the selected person takes the request up, and the first tick
    // after the load already tests it: the person selected when the game
    // was saved is selected at the load's first report, before any tick.
    auto selectedAt = [](const std::string& out, const std::string& time) {
        std::vector<std::string> names;
        for (const LifeLine& line : LifeLines(out))
            if (line.time == time && line.rest.find(" selected") != std::string::npos)
                names.push_back(line.name);
        return names;
    };
    const std::vector<LifeLine> savedLines = LifeLines(played.out);
    ASSERT_FALSE(savedLines.empty()) << played.out;
    const std::vector<std::string> saved = selectedAt(played.out, savedLines.back().time);
    ASSERT_EQ(saved.size(), 1u) << played.out;
    EXPECT_EQ(selectedAt(evening.out, savedLines.back().time), saved) << evening.out;
    // Only the fridge's runs: others push theirs too (one who stands in a
    // route is asked to step aside).
    std::vector<PushedRun> runs = PushedRuns(evening.out);
    std::erase_if(runs, [](const PushedRun& run) { return run.object != "objects/fridge"; });
    ASSERT_FALSE(runs.empty()) << evening.out;
    EXPECT_EQ(runs.back().entry, 0) << evening.out;
    EXPECT_EQ(runs.back().priority, 50) << evening.out;
    EXPECT_NE(evening.out.find("object objects/plate in objects/table slot 0"), std::string::npos) << evening.out;
}

// A game saved with dinner on the table (at half past eight of the first
// evening) keeps the plate in its slot and the funds, and saves back to the
// same file.
TEST_F(HeadlessGame, ASaveWithDinnerOnTheTableLoadsBackWithItAndTheFunds)
{
    const Outcome played = Play({"--ticks", "25200", "--report-every", "0", "--save"});
    ASSERT_EQ(played.status, 0) << played.out << played.err;
    ASSERT_NE(played.out.find("20:30 object objects/plate in objects/table slot 0"), std::string::npos) << played.out;
    std::smatch funds;
    static const std::regex kFunds("20:30 household funds (\\d+)");
    ASSERT_TRUE(std::regex_search(played.out, funds, kFunds)) << played.out;
    const Outcome loaded = ReloadTwiceUnchanged();
    ASSERT_EQ(loaded.status, 0);
    EXPECT_NE(loaded.out.find("20:30 object objects/plate in objects/table slot 0"), std::string::npos) << loaded.out;
    EXPECT_NE(loaded.out.find("20:30 household funds " + funds[1].str()), std::string::npos) << loaded.out;
}

// A game saved after the stage change loads back into the same records:
// saved at half past seven of the third day, the child of the first morning
// is a teen, and the reload gives her the stage and the age she was saved
// with. (How many birthdays she has had by then depends on when her actions
// ended: a record grows older between two actions.)
TEST_F(HeadlessGame, ASaveAfterTheStageChangeLoadsBackIntoTheSameRecords)
{
    const Outcome played = Play({"--ticks", "88200", "--report-every", "0", "--save"});
    ASSERT_EQ(played.status, 0) << played.out << played.err;
    const auto ivy = [](const std::vector<LifeLine>& lines, bool last) {
        std::vector<LifeLine> hers;
        for (const LifeLine& line : lines)
            if (line.name == "Ivy")
                hers.push_back(line);
        return hers.empty() ? LifeLine{} : last ? hers.back() : hers.front();
    };
    const LifeLine first = ivy(LifeLines(played.out), false);
    const LifeLine saved = ivy(LifeLines(played.out), true);
    ASSERT_EQ(first.stage, "child") << played.out;
    ASSERT_EQ(saved.stage, "teen") << played.out;
    EXPECT_GT(saved.age, first.age) << played.out;
    const Outcome loaded = ReloadTwiceUnchanged();
    const LifeLine back = ivy(LifeLines(loaded.out), false);
    EXPECT_EQ(back.time, saved.time) << loaded.out;
    EXPECT_EQ(back.stage, "teen") << loaded.out;
    EXPECT_EQ(back.age, saved.age) << played.out << loaded.out;
}

// Saved while the workers stand on the works lot: each person's lot comes
// back as it was, so the reloaded town is the town that was saved.
TEST_F(HeadlessGame, ASaveDuringTheWorkDayLoadsBackAsItWasPlayed)
{
    const Outcome played = Play({"--ticks", "56500", "--report-every", "0", "--save"});
    ASSERT_EQ(played.status, 0) << played.out << played.err;
    const Outcome loaded = ReloadTwiceUnchanged();
    EXPECT_EQ(Checksum(loaded.out), Checksum(played.out));
}

// A game saved during the work day goes on as the player expects, to the end
// of the fourth day: saved at noon of the second day (the grown-ups at work,
// the pupil at school) and at a quarter past four (the cars on the road home),
// every tav of the household works or learns each day after the load,
// sleeps at home, and is never off every lot for more than two hours: nobody
// is left at the workplace's curb by a car that came too early or never.
TEST_F(HeadlessGame, AWorkDaySavedAtNoonOrOnTheWayHomeGoesOnAfterTheLoad)
{
    struct SavePoint
    {
        int tick;
        std::vector<std::string> workDays;
    };
    const std::regex lot(R"((\d\d-\d\d) (\d\d):\d\d (\w+) on lot (-?\d+) .*)");
    const std::regex summary(R"(simulate: summary tav (\w+) career .* at work (\S+) skills.*)");
    for (const SavePoint& point : {SavePoint{53100, {"01-02", "01-03", "01-04"}}, SavePoint{60750, {"01-03", "01-04"}}})
    {
        fs::remove_all(mDir / "nand");
        fs::create_directories(mDir / "nand");
        const std::string at = std::to_string(point.tick);
        const Outcome played = Play({"--ticks", at, "--seed", "1", "--report-every", "0", "--save"});
        ASSERT_EQ(played.status, 0) << at << played.out << played.err;
        const Outcome after = Play({"--ticks", std::to_string(4 * 43200 - point.tick), "--report-every", "1"});
        ASSERT_EQ(after.status, 0) << at << after.out << after.err;
        std::map<std::string, int> offEveryLot;
        std::map<std::string, std::string> workDays;
        std::istringstream in(after.out);
        for (std::string text; std::getline(in, text);)
        {
            std::smatch m;
            if (std::regex_match(text, m, summary) && IsOfTheHousehold(m[1]))
                workDays[m[1]] = m[2];
            if (!std::regex_match(text, m, lot) || !IsOfTheHousehold(m[3]))
                continue;
            const std::string who = m[3];
            const int hour = std::stoi(m[2]);
            const int where = std::stoi(m[4]);
            if (hour >= 2 && hour <= 4)
            {
                EXPECT_EQ(where, 1) << at << ": " << who << " sleeps at home, not at " << text;
            }
            offEveryLot[who] = where == -1 ? offEveryLot[who] + 1 : 0;
            EXPECT_LE(offEveryLot[who], 2) << at << ": " << who << " off every lot until " << text;
        }
        for (const char* name : {"Ada", "Ben", "Ivy"})
            for (const std::string& day : point.workDays)
                EXPECT_NE(workDays[name].find(day), std::string::npos)
                    << at << ": " << name << " at work on " << day << ", not only " << workDays[name];
    }
}

TEST_F(FirstTicksSaved, TheUnlocksOutliveARunInTheOptionsFile)
{
    const Outcome first = Play({"--ticks", "10", "--report-every", "0", "--save"});
    ASSERT_EQ(first.status, 0) << first.out << first.err;
    EXPECT_NE(first.out.find("simulate: unlocked nothing\n"), std::string::npos) << first.out;
    // The options file lies beside the save, always its full fixed size.
    const fs::path options = SaveFile().parent_path() / "options.ini";
    ASSERT_TRUE(fs::exists(options));
    std::string text = ReadFile(options);
    ASSERT_EQ(text.size(), 1024u);
    // The player unlocks one more feature meanwhile: the next run starts with
    // every unlock the file holds.
    const std::string locked = "VovedOravi=false";
    const auto at = text.find(locked);
    ASSERT_NE(at, std::string::npos) << text;
    text.replace(at, locked.size(), "VovedOravi=true");
    text.resize(1024, '\0');
    std::ofstream(options, std::ios::binary | std::ios::trunc) << text;
    const Outcome second = Play({"--ticks", "10", "--report-every", "0", "--save"});
    ASSERT_EQ(second.status, 0) << second.out << second.err;
    EXPECT_NE(second.out.find("simulate: unlocked MPGhost MPGhostNotified VovedOravi\n"), std::string::npos)
        << second.out;
    EXPECT_EQ(ReadFile(options).size(), 1024u);
    EXPECT_NE(ReadFile(options).find("VovedOravi=true"), std::string::npos);
}

TEST_F(HeadlessGame, ARunThatCannotStartSaysWhyAndFails)
{
    // A house the level has no lot for.
    const Outcome noLot = Play({"--house", "12", "--ticks", "10"});
    EXPECT_EQ(noLot.status, 1);
    EXPECT_NE(noLot.err.find("simulate: house 12 has no lot in the level"), std::string::npos) << noLot.err;
    // A disc without a default neighbourhood and no save.
    fs::create_directories(mDir / "bare");
    fs::copy(sDisc / "DATA", mDir / "bare" / "DATA", fs::copy_options::recursive);
    const Outcome bare = Spawn({TAVS_PROGRAM_TAVS, "simulate", "--disc", (mDir / "bare").string(), "--nand",
                                (mDir / "nand").string(), "--ticks", "10"},
                               mDir);
    EXPECT_EQ(bare.status, 1);
    EXPECT_NE(bare.err.find("simulate: the default neighbourhood DEFAULT.NGH cannot be read: there is no such file on "
                            "the disc\n"),
              std::string::npos)
        << bare.err;
    // A disc whose index names a folder with garbage: the index is refused,
    // and with it the object database the town needs.
    fs::copy(sDisc, mDir / "garbled", fs::copy_options::recursive);
    {
        const fs::path index = mDir / "garbled" / "DATA" / "INDEX.IND";
        std::string bytes = ReadFile(index);
        const std::size_t name = bytes.find("movies");
        ASSERT_NE(name, std::string::npos);
        bytes[name] = static_cast<char>(0xBE);
        std::ofstream(index, std::ios::binary | std::ios::trunc) << bytes;
    }
    const Outcome garbled = Spawn({TAVS_PROGRAM_TAVS, "simulate", "--disc", (mDir / "garbled").string(), "--nand",
                                   (mDir / "nand").string(), "--ticks", "10"},
                                  mDir);
    EXPECT_EQ(garbled.status, 1);
    EXPECT_NE(garbled.err.find("is not a name: byte 0 of it is 0xbe"), std::string::npos) << garbled.err;
    EXPECT_NE(garbled.err.find("simulate: the disc's object database cannot be read"), std::string::npos)
        << garbled.err;
    EXPECT_EQ(garbled.out.find("simulate: checksum"), std::string::npos) << garbled.out;
    // A bad option value never starts the engine.
    const Outcome bad = Play({"--ticks", "many"});
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.err.find("--ticks must be a whole number"), std::string::npos) << bad.err;
}

// The street's five cars start at the first five way-points and drive on;
// their destinations come from the program's generator, which the household
// shares, so they are part of the seeded run.
TEST_F(FirstTwentyMinutes, TheHouseHasItsTwoStoreyShellAndTheStreetItsTraffic)
{
    const Outcome run = Play({"--ticks", "600"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("simulate: street traffic of 5 cars\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("simulate: lot 1 has a shell of 2 storeys\n"), std::string::npos) << run.out;
    EXPECT_EQ(run.err.find("tree error"), std::string::npos) << run.out;
    static const std::regex kCar(R"(simulate: street car (\S+) at (-?[0-9.]+) (-?[0-9.]+))");
    const std::vector<std::pair<float, float>> starts = {{16, 232}, {72, 304}, {120, 434}, {344, 200}, {456, 96}};
    std::set<std::string> models;
    int moved = 0;
    std::size_t index = 0;
    std::istringstream in(run.out);
    for (std::string text; std::getline(in, text);)
        if (std::smatch match; std::regex_match(text, match, kCar))
        {
            models.insert(match[1]);
            ASSERT_LT(index, starts.size()) << run.out;
            const float dx = std::stof(match[2]) - starts[index].first;
            const float dy = std::stof(match[3]) - starts[index].second;
            moved += dx * dx + dy * dy > 1.0f ? 1 : 0;
            ++index;
        }
    EXPECT_EQ(models.size(), 5u) << run.out;
    EXPECT_GT(moved, 0) << run.out;
}

// Entering, the house reports its floors; the shell comes with the streaming
// right after, first as its low-detail model, and is reported again once its
// full model is cut into wall pieces, its picture rails attached to them.
// The loaded world has given the level's first mask rectangle (the demo
// level's 9 x 2 from 0 0) to its wall posts and let the three masks go.
TEST_F(HeadlessGame, EnteringReportsTheFloorsAndTheShellsWallPieces)
{
    const Outcome run = Play({"--ticks", "600", "--report-every", "0"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("; wall posts over 9 x 2 tiles from 0 0, 0 masks kept\n"), std::string::npos) << run.out;
    static const std::regex kFloors(
        R"(simulate: floors of rooms ([0-9 ]+): (\d+) groups, (\d+) strips; (\d+) shell models: (\d+) wall pieces, (\d+) trims attached\n)");
    std::vector<std::smatch> reports;
    for (auto it = std::sregex_iterator(run.out.begin(), run.out.end(), kFloors); it != std::sregex_iterator(); ++it)
        reports.push_back(*it);
    ASSERT_EQ(reports.size(), 2u) << run.out;
    EXPECT_EQ(reports[0][1].str(), "1 2");
    EXPECT_EQ(reports[0][2].str(), "2");
    EXPECT_EQ(reports[0][3].str(), "40");
    EXPECT_EQ(reports[1][4].str(), "1");
    EXPECT_EQ(reports[1][5].str(), "206");
    EXPECT_EQ(reports[1][6].str(), "2");
}

// Switching the television on takes a camera shot of the set its watchers
// are seen in: the director eases to it, locks, cuts to the set's own
// camera animation, plays it and gives the camera back to the player, all
// within a few game minutes.
TEST_F(DemoDay, SwitchingTheSetOnTakesACameraShotAndGivesItBack)
{
    const Outcome day = Play({});
    ASSERT_EQ(day.status, 0) << day.out << day.err;
    EXPECT_EQ(day.err.find("tree error"), std::string::npos) << day.out;
    static const std::regex kCamera(R"(simulate: (\d\d-\d\d) (\d\d):(\d\d) camera (.*))");
    std::vector<std::pair<int, std::string>> changes;
    std::istringstream in(day.out);
    for (std::string text; std::getline(in, text);)
        if (std::smatch match; std::regex_match(text, match, kCamera))
            changes.emplace_back(std::stoi(match[2]) * 60 + std::stoi(match[3]), match[4]);
    // Live mode's start locks the camera for the lot's intro, which a new
    // game's entry ends at once: the player's camera from the first minute.
    ASSERT_GE(changes.size(), 2u) << day.out;
    EXPECT_EQ(changes[0], (std::pair<int, std::string>{6 * 60 + 30, "locked"})) << day.out;
    EXPECT_EQ(changes[1], (std::pair<int, std::string>{6 * 60 + 30, "idle"})) << day.out;
    changes.erase(changes.begin(), changes.begin() + 2);
    static const char* const kShot[] = {"easing to shot", "locked", "cut", "locked", "animating", "locked", "idle"};
    constexpr std::size_t kSteps = std::size(kShot);
    ASSERT_GE(changes.size(), kSteps) << day.out;
    for (std::size_t i = 0; i < changes.size(); ++i)
    {
        EXPECT_EQ(changes[i].second, kShot[i % kSteps]) << i << day.out;
        if (i % kSteps != 0)
        {
            EXPECT_LE((changes[i].first - changes[i - 1].first + 1440) % 1440, 3) << i << day.out;
        }
    }
    EXPECT_EQ(changes.size() % kSteps, 0u) << "the last shot was given back too";
}

// "MM-DD hh:mm fires N [at X Y]...", whenever the fires burning change.
std::vector<std::pair<std::string, std::string>> FireLines(const std::string& out)
{
    static const std::regex kFires(R"(simulate: (\d\d-\d\d \d\d:\d\d) fires (.*))");
    std::vector<std::pair<std::string, std::string>> lines;
    std::istringstream in(out);
    for (std::string text; std::getline(in, text);)
        if (std::smatch match; std::regex_match(text, match, kFires))
            lines.emplace_back(match[1], match[2]);
    return lines;
}

// In the first half hour of two in the morning the old set smoulders: a
// fire lights on the tile in front of it, the set's later tries light no
// second one there while it burns, and half an hour later it has burnt out
// and removed itself. At three the set breaks and calls a repairman, who
// comes once. The town's buildings are reported at the start and each day,
// none upgraded. The run goes on without a tree error.
TEST_F(DemoDay, AtNightTheSetSmouldersThenBreaksAndCallsARepairman)
{
    const Outcome day = Play({});
    ASSERT_EQ(day.status, 0) << day.out << day.err;
    EXPECT_EQ(day.err.find("tree error"), std::string::npos) << day.out;
    const auto fires = FireLines(day.out);
    ASSERT_EQ(fires.size(), 2u) << day.out;
    EXPECT_EQ(fires[0].first.substr(0, 10), "01-02 02:0") << fires[0].first;
    EXPECT_EQ(fires[0].second, "1 at 12 19");
    EXPECT_EQ(fires[1].first.substr(0, 10), "01-02 02:3") << fires[1].first;
    EXPECT_EQ(fires[1].second, "0");

    static const std::regex kVisitor(
        R"(simulate: (\d\d-\d\d \d\d:\d\d) service visitor: (\w+) .* called to lot (\d+))");
    std::vector<std::string> visitors;
    std::istringstream in(day.out);
    for (std::string text; std::getline(in, text);)
        if (std::smatch match; std::regex_match(text, match, kVisitor))
            visitors.push_back(match[1].str().substr(0, 10) + " " + match[2].str() + " " + match[3].str());
    EXPECT_EQ(visitors, std::vector<std::string>{"01-02 03:0 repairman 1"}) << day.out;
    const std::string buildings = "simulate: town progression town hall 0, supermarket 0, surf shop 0, bookstore 0, "
                                  "hotel 0, police station 0, hospital 0; town hall at level 0, hotel at level 0\n";
    const size_t first = day.out.find(buildings);
    ASSERT_NE(first, std::string::npos) << day.out;
    EXPECT_NE(day.out.find(buildings, first + 1), std::string::npos) << "and again after the day";
}

// A game saved while the fire burns keeps it, and it burns out at the same
// time as in the run that was not interrupted; the save writes back the
// same file.
TEST_F(HeadlessGame, AFireSavedWhileBurningBurnsOutAfterTheLoad)
{
    // Until a quarter past two in the morning.
    const Outcome played = Play({"--ticks", "35550", "--report-every", "0", "--save"});
    ASSERT_EQ(played.status, 0) << played.out << played.err;
    ASSERT_EQ(FireLines(played.out).size(), 1u) << played.out;
    ASSERT_EQ(ReloadTwiceUnchanged().status, 0);

    const Outcome burnt = Play({"--ticks", "1800", "--report-every", "0"});
    ASSERT_EQ(burnt.status, 0) << burnt.out << burnt.err;
    EXPECT_EQ(burnt.err.find("tree error"), std::string::npos) << burnt.out;
    const auto fires = FireLines(burnt.out);
    ASSERT_EQ(fires.size(), 2u) << burnt.out;
    EXPECT_EQ(fires[0], (std::pair<std::string, std::string>{"01-02 02:15", "1 at 12 19"}));
    EXPECT_EQ(fires[1].first.substr(0, 10), "01-02 02:3") << fires[1].first;
    EXPECT_EQ(fires[1].second, "0");
}

TEST_F(DemoDay, TheHouseholdCooksFromItsFridgeAndOwnsWhatItWatches)
{
    const Outcome day = Play({});
    ASSERT_EQ(day.status, 0) << day.out << day.err;
    static const std::regex kHousehold(
        R"(simulate: household funds (\d+), fridge (.*), recipes (.*), owns (\d+) objects?)");
    std::smatch match;
    ASSERT_TRUE(std::regex_search(day.out, match, kHousehold)) << day.out;
    // Stews are cooked from the stocked fridge, some ingredients paid, and
    // each is eaten as the next snack: at most one waits. Items and recipes
    // go by the names the tables give them.
    static const std::regex kStew(R"((?:^|; )(\d+) Stew)");
    if (std::smatch stew; std::regex_search(match[2].first, match[2].second, stew, kStew))
    {
        EXPECT_EQ(stew[1].str(), "1") << match[0];
    }
    EXPECT_EQ(match[2].str().find("item "), std::string::npos) << match[0];
    EXPECT_LT(std::stoi(match[1].str()), 20000) << match[0];
    for (const char* cook : {"Ada", "Ben", "Ivy"})
        EXPECT_NE(match[3].str().find(std::string(cook) + " knows Stew"), std::string::npos) << match[0];
    EXPECT_EQ(match[4].str(), "1") << "the television";
}

// The grown-ups smooth every route they walk, the child none; near the set
// the tavs turn their heads towards it.
TEST_F(HeadlessGame, AdultsSmoothTheirRoutesAndTavsLookAtTheSet)
{
    // Twenty-three hours: the child turns teen, with a new animator, in the
    // day's last hour.
    const Outcome day = Play({"--ticks", "41400", "--report-every", "0"});
    ASSERT_EQ(day.status, 0) << day.out << day.err;
    static const std::regex kWalked(
        R"(simulate: (\S+) walked (\d+) routes, (\d+) smoothed, and looked at an influence's source (\d+) times)");
    std::map<std::string, std::array<int, 3>> walked;
    for (auto it = std::sregex_iterator(day.out.begin(), day.out.end(), kWalked); it != std::sregex_iterator(); ++it)
        walked[(*it)[1]] = {std::stoi((*it)[2]), std::stoi((*it)[3]), std::stoi((*it)[4])};
    int looks = 0;
    for (const char* adult : {"Ada", "Ben"})
    {
        ASSERT_TRUE(walked.count(adult)) << day.out;
        EXPECT_GT(walked[adult][0], 0) << adult;
        EXPECT_EQ(walked[adult][1], walked[adult][0]) << adult << ": every route smoothed";
        looks += walked[adult][2];
    }
    ASSERT_TRUE(walked.count("Ivy")) << day.out;
    EXPECT_GT(walked["Ivy"][0], 0);
    EXPECT_EQ(walked["Ivy"][1], 0) << "a child never smooths";
    looks += walked["Ivy"][2];
    EXPECT_GT(looks, 0) << day.out;
}

// While the set is on, its passive influence inspires whoever is near it in
// its room: a person's report holds Inspired(99) only in the south room, and
// the moodlet goes again as the person walks away or the set goes off.
// Saved while somebody holds it, the game loads back with it (the passive
// moodlets are part of the person's saved record, which the checksum reads)
// and saves back to the same file.
TEST_F(TwoDaysHourly, TheSetInspiresThoseNearItAndASaveKeepsIt)
{
    const Outcome days = Play({"--ticks", "86400", "--report-every", "1"});
    ASSERT_EQ(days.status, 0) << days.out << days.err;
    std::map<std::pair<std::string, std::string>, std::string> where;
    for (const Line& line : ReportLines(days.out))
        where[{line.time, line.name}] = line.rest;
    static const std::regex kHolds(R"((\d\d-\d\d \d\d:\d\d) (\S+) holds (.*))");
    std::map<std::string, bool> holding;
    std::string firstTime;
    int inspired = 0;
    bool went = false;
    std::istringstream in(days.out);
    for (std::string text; std::getline(in, text);)
    {
        std::smatch match;
        if (!std::regex_match(text, match, kHolds))
            continue;
        // A guest may sit by the set too; the reports followed are the
        // household's.
        if (!IsOfTheHousehold(match[2]))
            continue;
        const bool holds = match[3].str().find("Inspired(99)") != std::string::npos;
        went = went || (holding[match[2]] && !holds);
        holding[match[2]] = holds;
        if (!holds)
            continue;
        ++inspired;
        if (firstTime.empty())
            firstTime = match[1];
        const auto at = where.find({match[1], match[2]});
        ASSERT_NE(at, where.end()) << text;
        EXPECT_TRUE(at->second.ends_with(" room 2")) << text << ": " << at->second;
    }
    ASSERT_GT(inspired, 0) << days.out;
    EXPECT_TRUE(went) << days.out;
    EXPECT_TRUE(std::regex_search(days.out, std::regex(R"(simulate: \S+ had .*Inspired\(99\))"))) << days.out;

    // The same run, reporting as before, stops and saves at the first report
    // that shows it: reports are an hour, 1800 ticks, apart from 06:30 of the
    // first day.
    const int day = std::stoi(firstTime.substr(3, 2));
    const int hour = std::stoi(firstTime.substr(6, 2));
    const int ticks = ((day - 1) * 24 + hour - 6) * 1800;
    const Outcome played = Play({"--ticks", std::to_string(ticks), "--report-every", "1", "--save"});
    ASSERT_EQ(played.status, 0) << played.out << played.err;
    static const std::regex kHeld(R"(simulate: (\S+) holds .*Inspired\(99\))");
    std::smatch held;
    ASSERT_TRUE(std::regex_search(played.out, held, kHeld)) << played.out;
    const Outcome loaded = ReloadTwiceUnchanged();
    ASSERT_EQ(loaded.status, 0);
    EXPECT_NE(loaded.out.find("of the saved game"), std::string::npos) << loaded.out;
    std::smatch restored;
    ASSERT_TRUE(std::regex_search(loaded.out, restored, kHeld)) << loaded.out;
    EXPECT_EQ(restored[1], held[1]);
}

} // namespace

namespace
{

void WriteFile(const fs::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// A damaged save, and the reason the game and the dumper both give for it.
struct Damage
{
    const char* name;
    void (*change)(std::string& save);
    const char* reason;
};

void FlipByte(std::string& save, std::size_t at)
{
    save[at] = static_cast<char>(save[at] ^ 0x10);
}

// Offsets in the save: the marker at 40960, the host section at 49152, the
// both section at 311296, the thumbnails at 409600 (6144 bytes each) and the
// house at 446464.
const Damage kDamages[] = {
    {"HostBody", [](std::string& s) { FlipByte(s, 49152 + 40); }, "host 0 at byte 49152 (262144 bytes): CRC "},
    {"BothHeader", [](std::string& s) { FlipByte(s, 311296 + 27); }, "both 0 at byte 311296 (98304 bytes): CRC "},
    {"EmptyThumbnail", [](std::string& s) { FlipByte(s, 409600 + 6144 * 3 + 24); },
     "thumbnail 3 at byte 428032 (6144 bytes): CRC "},
    {"HouseBody", [](std::string& s) { FlipByte(s, 446464 + 100); }, "house 0 at byte 446464 (890880 bytes): CRC "},
    {"ZeroedBlock", [](std::string& s) { std::fill_n(s.begin() + 446464, 4096, '\0'); },
     "house 0 at byte 446464 (890880 bytes): header size 0, expected 28"},
    {"OneByteShort", [](std::string& s) { s.pop_back(); }, "the save is 1337343 bytes, a save is 1337344"},
    {"OneByteLong", [](std::string& s) { s.push_back('\0'); }, "the save is 1337345 bytes, a save is 1337344"},
    {"CutInTheHouse", [](std::string& s) { s.resize(500000); }, "the save is 500000 bytes, a save is 1337344"},
    {"MarkerCleared", [](std::string& s) { std::fill_n(s.begin() + 40960, 16, '\0'); },
     "the save is not marked valid: the marker at byte 40960 does not read \"VALID SAVE GAME\""},
    {"MarkerChanged", [](std::string& s) { s[40960 + 14] = 'X'; },
     "the save is not marked valid: the marker at byte 40960"},
};

} // namespace

// A save that fails its checks is never taken for a missing one: the game
// refuses it with the reason and leaves it on the flash as it was, even when
// asked to save; the dumper refuses it for the same reason. Only an explicit
// new game replaces it.
TEST_F(FirstTicksSaved, ADamagedSaveIsRefusedWithItsReasonAndKept)
{
    const Outcome played = Play({"--ticks", "10", "--report-every", "0", "--save"});
    ASSERT_EQ(played.status, 0) << played.out << played.err;
    const std::string good = ReadFile(SaveFile());
    ASSERT_EQ(good.size(), 1337344u);
    for (const Damage& damage : kDamages)
    {
        SCOPED_TRACE(damage.name);
        std::string damaged = good;
        damage.change(damaged);
        WriteFile(SaveFile(), damaged);
        const Outcome run = Play({"--ticks", "0", "--report-every", "0", "--save"});
        EXPECT_EQ(run.status, 1) << run.out << run.err;
        EXPECT_NE(run.err.find(std::string("simulate: the saved game SaveGame is refused: ") + damage.reason),
                  std::string::npos)
            << run.err;
        EXPECT_EQ(run.out.find("simulate: checksum"), std::string::npos) << run.out;
        EXPECT_TRUE(ReadFile(SaveFile()) == damaged);
        const Outcome dump = Spawn({TAVS_PROGRAM_DUMP, "save", SaveFile().string()}, mDir);
        EXPECT_EQ(dump.status, 1) << dump.out;
        EXPECT_NE(dump.err.find(std::string(" is refused: ") + damage.reason), std::string::npos) << dump.err;
    }
    // The player asks for a new game: the damaged save goes.
    const Outcome fresh = Play({"--ticks", "0", "--report-every", "0", "--save", "--new-game"});
    ASSERT_EQ(fresh.status, 0) << fresh.out << fresh.err;
    EXPECT_NE(fresh.out.find("of the default neighbourhood"), std::string::npos) << fresh.out;
    const Outcome dump = Spawn({TAVS_PROGRAM_DUMP, "save", SaveFile().string()}, mDir);
    EXPECT_EQ(dump.status, 0) << dump.err;
}

// The console switched off by a signal in the middle of a saving run: the
// run says it was cut short and that the game was not saved, exits with 1,
// and the save on the flash stays the previous one.
TEST_F(FirstTicksSaved, ASignalDuringASavingRunSaysTheGameWasNotSaved)
{
    const Outcome played = Play({"--ticks", "10", "--report-every", "0", "--save"});
    ASSERT_EQ(played.status, 0) << played.out << played.err;
    const std::string before = ReadFile(SaveFile());
    for (int signal : {SIGTERM, SIGINT})
    {
        const Outcome cut = Play({"--ticks", "4320000", "--report-every", "1", "--save"}, signal, "01-01 09:30");
        EXPECT_EQ(cut.status, 1) << cut.err;
        EXPECT_FALSE(cut.signalled);
        EXPECT_NE(cut.err.find("simulate: switched off after "), std::string::npos) << cut.err;
        EXPECT_NE(cut.err.find(" of 4320000 ticks, before the run ended; the game was not saved"), std::string::npos)
            << cut.err;
        EXPECT_TRUE(ReadFile(SaveFile()) == before);
    }
}

// The demo's own neighbourhood file on the disc reads in the dumper as in the
// game: its sections, its persons and its house.
TEST_F(HeadlessGame, TheDumperReadsTheDiscsNeighbourhood)
{
    const Outcome dump = Spawn({TAVS_PROGRAM_DUMP, "save", (sDisc / "DEFAULT.NGH").string()}, mDir);
    ASSERT_EQ(dump.status, 0) << dump.err;
    EXPECT_TRUE(dump.err.empty()) << dump.err;
    for (const char* line :
         {"a default neighbourhood file: layout version 17", "least significant byte first",
          "host 0 at byte 49152 (262144 bytes): kind 0, version 17", "house 0 at byte 446464 (890880 bytes): kind 3",
          "  NBRS     1", "name \"Marlowe\", 3 members", "  objt     0", "  person 1 \"UserDefined\"",
          "    lifetime points 500.0, rewards: LR_OFFICE_HERO\n"})
        EXPECT_NE(dump.out.find(line), std::string::npos) << line << "\n" << dump.out;
}

// Ten days and a morning: the child becomes a teen and then a young adult,
// the couple become elders (Ada's birthday falls on the tenth night, and a
// sleeper grows up only when she wakes). Saved after that, the game loads
// back with every stage and age as saved, and the same checksum.
TEST_F(HeadlessGame, EldersComeBackAsEldersAfterTheirBirthday)
{
    const Outcome played = Play({"--ticks", "442800", "--report-every", "24", "--save"});
    ASSERT_EQ(played.status, 0) << played.out << played.err;
    std::map<std::string, LifeLine> last;
    std::map<std::string, std::set<std::string>> stages;
    for (const LifeLine& line : LifeLines(played.out))
    {
        last[line.name] = line;
        stages[line.name].insert(line.stage);
    }
    ASSERT_EQ(last.size(), 3u) << played.out;
    EXPECT_EQ(stages["Ivy"], (std::set<std::string>{"child", "teen", "young-adult"})) << played.out;
    for (const char* parent : {"Ada", "Ben"})
    {
        EXPECT_EQ(stages[parent], (std::set<std::string>{"adult", "elder"})) << parent << played.out;
        EXPECT_EQ(last[parent].stage, "elder") << parent;
    }
    const Outcome loaded = Play({"--ticks", "0", "--report-every", "0"});
    ASSERT_EQ(loaded.status, 0) << loaded.out << loaded.err;
    std::map<std::string, LifeLine> back;
    for (const LifeLine& line : LifeLines(loaded.out))
        back[line.name] = line;
    ASSERT_EQ(back.size(), 3u) << loaded.out;
    for (const auto& [name, line] : last)
    {
        EXPECT_EQ(back[name].stage, line.stage) << name;
        EXPECT_EQ(back[name].age, line.age) << name;
    }
    EXPECT_EQ(Checksum(loaded.out), Checksum(played.out));
}

// The selected tav is offered wishes from the demo's trees; with --promise
// the player promises them as they come, the day's snacks and reading fulfil
// some (their points, moodlet and sting), a save keeps the promises, and
// without it none is promised. The further level is one of logic, offered
// once the book has taught the first: a book teaches slowly, and seed 2's
// day and a half leaves Ivy the reading time to reach it (seed 3's does not).
TEST_F(HeadlessGame, TheSelectedTavPromisesItsOfferedWishesAndASaveKeepsThem)
{
    static const std::regex kWishes(R"(simulate: wishes of (\S+) offered (\S+) promised (\S+) fulfilled (\S+))");
    static const std::regex kHeld(
        R"(simulate: wishes of (\S+) hold offered (\d+) promised (\d+) done (\d+), lifetime happiness (\d+))");
    const Outcome promised = Play({"--promise", "--seed", "2", "--ticks", "64800", "--report-every", "0", "--save"});
    ASSERT_EQ(promised.status, 0) << promised.out << promised.err;
    std::smatch wishes;
    ASSERT_TRUE(std::regex_search(promised.out, wishes, kWishes)) << promised.out;
    EXPECT_EQ(wishes[1].str(), "Ivy");
    EXPECT_NE(wishes[2].str(), "none");
    EXPECT_NE(wishes[3].str(), "none");
    // A snack, the first level of logic, which the bookshelf's book
    // teaches, and the further level the skills tell of come true.
    const std::string fulfilled = wishes[4].str();
    EXPECT_NE(fulfilled.find("0001"), std::string::npos) << fulfilled;
    EXPECT_NE(fulfilled.find("5D27"), std::string::npos) << fulfilled;
    EXPECT_NE(fulfilled.find("B04F"), std::string::npos) << fulfilled;
    std::smatch held;
    ASSERT_TRUE(std::regex_search(promised.out, held, kHeld)) << promised.out;
    const std::string promises = held[3].str();
    EXPECT_NE(promises, "0");
    EXPECT_NE(held[4].str(), "0");
    EXPECT_GT(std::stoi(held[5].str()), 500) << "the points of the wishes come true";
    EXPECT_NE(promised.out.find("simulate: Ivy had "), std::string::npos);
    EXPECT_TRUE(std::regex_search(promised.out, std::regex(R"(simulate: Ivy had [^\n]*Wish Come True\(79\))")))
        << promised.out;
    EXPECT_NE(promised.out.find("simulate: wishes sting mu_sting_dream_fullfill01"), std::string::npos);

    const Outcome loaded = Play({"--ticks", "30", "--report-every", "0"});
    ASSERT_EQ(loaded.status, 0) << loaded.out << loaded.err;
    std::smatch again;
    ASSERT_TRUE(std::regex_search(loaded.out, again, kHeld)) << loaded.out;
    EXPECT_EQ(again[3].str(), promises) << loaded.out;
    ReloadTwiceUnchanged();

    fs::remove_all(mDir / "nand");
    fs::create_directories(mDir / "nand");
    const Outcome left = Play({"--report-every", "0"});
    ASSERT_EQ(left.status, 0) << left.out << left.err;
    ASSERT_TRUE(std::regex_search(left.out, wishes, kWishes)) << left.out;
    EXPECT_NE(wishes[2].str(), "none");
    EXPECT_EQ(wishes[3].str(), "none");
}

namespace
{

// The text of `path` with each first occurrence of a pair's `from` replaced
// by its `to`; every `from` must be there.
void Rewrite(const fs::path& path, const std::vector<std::pair<std::string, std::string>>& edits, bool all = false)
{
    std::string text = ReadFile(path);
    for (const auto& [from, to] : edits)
    {
        std::size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << path << ": " << from;
        do
        {
            text.replace(at, from.size(), to);
            at = all ? text.find(from, at + to.size()) : std::string::npos;
        } while (at != std::string::npos);
    }
    std::ofstream(path, std::ios::binary) << text;
}

// A lamp tells it is still lit at night only while it is: on a disc whose
// lamps do not light themselves at dusk, they go out an hour and a half
// after the house is entered and the night passes without the notice; the
// demo's lamps, lit at dusk, leave it (DemoDay's windows test).
TEST_F(HeadlessGame, ADarkLampLeavesNoNoticeAtNight)
{
    const fs::path content = mDir / "content";
    fs::copy(TAVS_CONTENT_DIR, content, fs::copy_options::recursive);
    ASSERT_NO_FATAL_FAILURE(
        Rewrite(content / "orviktreesets" / "lamp.trees",
                {{"  5: expr global:0 == literal:20 6 10\n", "  5: expr global:0 == literal:99 6 10\n"}}));
    const fs::path disc = mDir / "disc";
    const Outcome built = Spawn({TAVS_PROGRAM_DISC, content.string(), disc.string()}, mDir);
    ASSERT_EQ(built.status, 0) << built.err;
    // From half past six in the morning to ten at night.
    const Outcome played = Spawn({TAVS_PROGRAM_TAVS, "simulate", "--disc", disc.string(), "--nand",
                                  (mDir / "nand").string(), "--ticks", "28800", "--seed", "1", "--report-every", "0"},
                                 mDir);
    ASSERT_EQ(played.status, 0) << played.out << played.err;
    EXPECT_NE(played.out.find("simulate: summary from 01-01 06:30 to 01-01 22:30"), std::string::npos) << played.out;
    EXPECT_EQ(played.out.find("A lamp is still lit at night."), std::string::npos) << played.out;
}

// A building houses the workers of its own career: with the harbour's
// career sent to the newspaper office (its workplace in the careers'
// database), the carpool still takes Ada and Ben to the works, but the
// office lets neither in, while the pupil goes in to school as ever.
TEST_F(HeadlessGame, AWorkerGoesInOnlyAtTheBuildingOfItsCareer)
{
    const fs::path content = mDir / "content";
    fs::copy(TAVS_CONTENT_DIR, content, fs::copy_options::recursive);
    ASSERT_NO_FATAL_FAILURE(Rewrite(content / "quickdatas" / "TAVSCAREERS.json",
                                    {{R"("workplace": 2050752577)", R"("workplace": 2050752578)"}}));
    const fs::path disc = mDir / "disc";
    const Outcome built = Spawn({TAVS_PROGRAM_DISC, content.string(), disc.string()}, mDir);
    ASSERT_EQ(built.status, 0) << built.err;
    // Seed 2: Ben finds his job in the harbour's career on the first day.
    const Outcome played =
        Spawn({TAVS_PROGRAM_TAVS, "simulate", "--disc", disc.string(), "--nand", (mDir / "nand").string(), "--trace",
               "--ticks", "55000", "--seed", "2", "--report-every", "1"},
              mDir);
    ASSERT_EQ(played.status, 0) << played.out << played.err;
    EXPECT_NE(played.out.find("01-01 12:30 Ben career 1 level 0"), std::string::npos) << played.out;
    const std::regex work(R"(\d\d-\d\d \d\d:\d\d (\w+) career at work (\d) .*)");
    std::map<std::string, int> insideReports;
    std::istringstream in(played.out);
    for (std::string text; std::getline(in, text);)
    {
        std::smatch m;
        if (std::regex_match(text, m, work) && m[2] == "1")
            ++insideReports[m[1]];
    }
    EXPECT_EQ(insideReports["Ada"], 0) << played.out;
    EXPECT_EQ(insideReports["Ben"], 0) << played.out;
    EXPECT_GT(insideReports["Ivy"], 0) << played.out;
}

// A tav who lives in town and is away from its lot when it should be home
// is drawn home by the invitation marker made at its lot's entrance, whose
// one entry walks it there along the town's ways (the works' lane on to the
// park, the lanes to every lot). Seed 8's story moves two households onto
// free lots in the first hours of the second day while their tavs are out:
// they take the marker's way home in the hours a tav should be home, some
// reach their lot, and nobody who lives out of town sets off. (An evening's
// guest takes the same way over to the played house.)
TEST_F(HeadlessGame, ATavAwayFromItsLotInTownTakesTheInvitationMarkersWayHome)
{
    const Outcome played = Play({"--days", "2", "--seed", "8", "--promise", "--report-every", "1"});
    ASSERT_EQ(played.status, 0) << played.out << played.err;
    EXPECT_EQ(played.err.find("tree error"), std::string::npos) << played.err;
    const WeekSummary summary = Summarise(played.out);
    // Each tav of a household on a lot of the town other than the played
    // one, with its lot.
    std::map<std::string, std::string> townsfolk;
    for (const auto& [number, household] : summary.households)
        if (household.lot.starts_with("lot ") && number != "1")
        {
            std::istringstream members(household.members);
            for (std::string name; std::getline(members, name, ',');)
                townsfolk[name] = household.lot.substr(4);
        }
    ASSERT_FALSE(townsfolk.empty()) << played.out;
    static const std::regex kDoing(R"(\d\d-\d\d (\d\d):\d\d (\S+) hunger .* doing (.*) at [-\d.]+ [-\d.]+ room .*)");
    static const std::regex kLot(R"(\d\d-\d\d \d\d:\d\d (\S+) on lot (-?\d+) .*)");
    int homeward = 0;
    std::set<std::string> setOff;
    std::set<std::string> arrived;
    std::istringstream in(played.out);
    for (std::string text; std::getline(in, text);)
    {
        std::smatch m;
        // A tav the population manager has parked out of the world (at the
        // limbo point) is not walking anywhere.
        if (std::regex_match(text, m, kDoing) && m[3] == "Go Home" &&
            text.find(" at 16.00 496.00 ") == std::string::npos)
        {
            EXPECT_TRUE(townsfolk.count(m[2])) << m[2] << " lives on no lot of the town: " << text;
            // From five hours before bed (17:00 for a tav without a job)
            // until it is time to get up.
            const int hour = std::stoi(m[1]);
            EXPECT_TRUE(hour >= 17 || hour < 7) << text;
            ++homeward;
            setOff.insert(m[2]);
        }
        else if (std::regex_match(text, m, kLot) && setOff.count(m[1]) && townsfolk.count(m[1]) &&
                 townsfolk.at(m[1]) == m[2].str())
            arrived.insert(m[1]);
    }
    EXPECT_GT(homeward, 0) << played.out;
    EXPECT_FALSE(arrived.empty()) << played.out;
}

// The demo's request and delivery interactions through the game itself.
// Only the played house's grown-ups ask and deliver as they talk, and its
// guests come in the evening, so in a morning the two households never meet
// (the neighbours keep to the park); this disc lets every grown-up's social
// first run them towards its partner (the delivery, then the asking) and
// aims the deliveries at a tav the taker knows. The neighbours then ask each
// other for their requests through the request social, the headless offer
// is accepted, the delivery social finishes a delivery, and its giver's
// request is free again.
TEST_F(HeadlessGame, AGiverAskedThroughTheRequestSocialHandsOverItsRequest)
{
    const fs::path content = mDir / "content";
    fs::copy(TAVS_CONTENT_DIR, content, fs::copy_options::recursive);
    // The social's test of the played house lets everybody through.
    ASSERT_NO_FATAL_FAILURE(
        Rewrite(content / "orviktreesets" / "person.trees",
                {{"  11: expr 52:47 == global:10 13 12\n", "  11: expr 52:47 == global:10 13 13\n"}}));
    ASSERT_NO_FATAL_FAILURE(Rewrite(content / "quickdatas" / "TAVSOBJECTS.json",
                                    {{R"("targetType": 1, "targetData": 6)", R"("targetType": 1, "targetData": 2)"}},
                                    true));
    const fs::path disc = mDir / "disc";
    const Outcome built = Spawn({TAVS_PROGRAM_DISC, content.string(), disc.string()}, mDir);
    ASSERT_EQ(built.status, 0) << built.err;
    // Where the spawner puts the neighbours is drawn: in seed 1's morning
    // both come to the park, near enough for the socials to reach.
    const Outcome played = Spawn({TAVS_PROGRAM_TAVS, "simulate", "--disc", disc.string(), "--nand",
                                  (mDir / "nand").string(), "--ticks", "14400", "--seed", "1", "--report-every", "1"},
                                 mDir);
    ASSERT_EQ(played.status, 0) << played.out << played.err;
    EXPECT_EQ(played.out.find("tree error"), std::string::npos) << played.out;
    const std::regex asked(R"((Cleo|Dev) socialises with (Cleo|Dev): social 360,)");
    const std::regex delivered(R"((Cleo|Dev) socialises with (Cleo|Dev): social 133,)");
    EXPECT_TRUE(std::regex_search(played.out, asked)) << played.out;
    EXPECT_TRUE(std::regex_search(played.out, delivered)) << played.out;

    // The last report: a delivery (17 and every third name from 21 on) the
    // taker completed, and the same name free again among its giver's
    // requests. Ben's new job hires its colleagues from the other
    // households and from households made for the purpose, whose tavs come
    // to the park and take the neighbours' requests too (one whose name does
    // not tell it apart is reported by its GUID); the played household takes
    // none.
    const std::regex line(R"(\d\d-\d\d \d\d:\d\d (\S+) opportunities taken \S+ completed (\S+) offers (\S+))");
    std::map<std::string, std::pair<std::string, std::string>> last;
    std::istringstream in(played.out);
    std::string text;
    while (std::getline(in, text))
        if (std::smatch match; std::regex_match(text, match, line))
            last[match[1]] = {match[2], match[3]};
    ASSERT_TRUE(last.contains("Cleo") && last.contains("Dev")) << played.out;
    for (const char* resident : {"Ada", "Ben", "Ivy"})
        EXPECT_FALSE(last.contains(resident)) << resident << played.out;
    bool handedOver = false;
    for (const auto& [taker, giver] : std::map<std::string, std::string>{{"Cleo", "Dev"}, {"Dev", "Cleo"}})
        for (int name = 21; name < 60; name += 3)
            if (last[taker].first.find(std::to_string(name) + "(completed)") != std::string::npos &&
                last[giver].second.find(std::to_string(name) + "(cancelled)") != std::string::npos)
                handedOver = true;
    EXPECT_TRUE(handedOver) << played.out;
}

// A saved week continues as a player expects. The demo town is saved at
// moments of its second day (a morning, the shift's middle, the drive home,
// the evening's rain, the night) and loaded and played to the end of its
// fourth: each continued run must still be the household's life. One case a
// save point, so that ctest runs them side by side; the table says what
// each point holds.
struct ContinuedFrom
{
    const char* name;
    // Ticks from the new game's start (06:30 of the first day) to the save.
    int ticks;
    // Whether the second day's shift and school are still ahead or under
    // way when the game is saved.
    bool secondShiftAhead;
    // Whether the save point is chosen to fall in the rain.
    bool raining;
};

constexpr int kDay = 43200;
constexpr int kHour = 1800;
constexpr ContinuedFrom kContinuedFrom[] = {
    {"06:30", kDay, true, false},
    {"12:00", kDay + 11 * kHour / 2, true, false},
    {"16:15", kDay + 39 * kHour / 4, false, false},
    {"18:30", kDay + 12 * kHour, false, true},
    {"23:00", kDay + 33 * kHour / 2, false, false},
};

class DayTwoSaved : public HeadlessGame
{
protected:
    // What an hourly report says of a tav: the lot it stands on, what it
    // does, and whether it is at its work or school.
    struct Seen
    {
        std::string time;
        int lot = -1;
        std::string doing;
        bool atWork = false;
    };

    // The weather's state and step as its last line before `out` ends (or,
    // with `first`, its first line) tells them: "rainy step 2".
    static std::string WeatherStep(const std::string& out, bool first)
    {
        static const std::regex kStep(R"(simulate: \d\d-\d\d \d\d:\d\d weather (\w+ step \d+):)");
        std::string found;
        for (std::sregex_iterator it(out.begin(), out.end(), kStep), end; it != end; ++it)
        {
            found = (*it)[1].str();
            if (first)
                break;
        }
        return found;
    }

    void Continue(const ContinuedFrom& from)
    {
        const Outcome saved =
            Play({"--ticks", std::to_string(from.ticks), "--seed", "1", "--report-every", "0", "--save"});
        ASSERT_EQ(saved.status, 0) << saved.out << saved.err;
        static const std::regex kRain(R"(simulate: \d\d-\d\d \d\d:\d\d weather \w+ rain (\d))");
        std::string lastRain = "0";
        for (auto it = std::sregex_iterator(saved.out.begin(), saved.out.end(), kRain); it != std::sregex_iterator();
             ++it)
            lastRain = (*it)[1].str();
        if (from.raining)
        {
            EXPECT_NE(lastRain, "0") << "the save point is not the moment it stands for";
        }

        const int end = 4 * kDay;
        const Outcome continued =
            Play({"--ticks", std::to_string(end - from.ticks), "--seed", "1", "--report-every", "1"});
        ASSERT_EQ(continued.status, 0) << continued.out << continued.err;
        EXPECT_EQ(continued.out.find("tree error"), std::string::npos) << continued.out;

        // The record holds the weather's state and the step's index (not
        // when the step began): the loaded game is in the saved step.
        const std::string savedStep = WeatherStep(saved.out, false);
        ASSERT_FALSE(savedStep.empty()) << saved.out;
        EXPECT_EQ(WeatherStep(continued.out, true), savedStep) << continued.out;

        std::map<std::string, std::vector<Seen>> seen;
        static const std::regex kDoing(
            R"((\d\d-\d\d \d\d:\d\d) (Ada|Ben|Ivy) hunger .* doing (.*) at [-\d.]+ [-\d.]+ room .*)");
        static const std::regex kLot(R"((\d\d-\d\d \d\d:\d\d) (Ada|Ben|Ivy) on lot (-?\d+) .*)");
        static const std::regex kWork(R"((\d\d-\d\d \d\d:\d\d) (Ada|Ben|Ivy) career at work (\d) .*)");
        std::istringstream lines(continued.out);
        for (std::string line; std::getline(lines, line);)
        {
            std::smatch m;
            if (std::regex_match(line, m, kDoing))
                seen[m[2]].push_back(Seen{m[1], -1, m[3], false});
            else if (std::regex_match(line, m, kLot) && !seen[m[2]].empty() && seen[m[2]].back().time == m[1])
                seen[m[2]].back().lot = std::stoi(m[3]);
            else if (std::regex_match(line, m, kWork) && !seen[m[2]].empty() && seen[m[2]].back().time == m[1])
                seen[m[2]].back().atWork = m[3] == "1";
        }
        std::vector<std::string> weekdays = {"01-03", "01-04"};
        if (from.secondShiftAhead)
            weekdays.insert(weekdays.begin(), "01-02");
        for (const char* name : {"Ada", "Ben", "Ivy"})
        {
            const std::vector<Seen>& days = seen[name];
            ASSERT_FALSE(days.empty()) << name << continued.out;
            // Asleep at home in the small hours of every night.
            for (const char* night : {"01-03", "01-04", "01-05"})
            {
                const bool slept = std::any_of(days.begin(), days.end(), [&](const Seen& s) {
                    return s.time.starts_with(night) && s.time.substr(6) <= "05:30" && s.lot == 1 &&
                           s.doing.starts_with("Sleep");
                });
                EXPECT_TRUE(slept) << name << " does not sleep at home in the night to " << night;
            }
            // At work or school on every weekday the run holds.
            for (const std::string& weekday : weekdays)
            {
                const bool worked = std::any_of(days.begin(), days.end(),
                                                [&](const Seen& s) { return s.time.starts_with(weekday) && s.atWork; });
                EXPECT_TRUE(worked) << name << " is not at work or school on " << weekday;
            }
            // Never off every lot for two hours or more outside a shift:
            // three hourly reports in a row.
            int off = 0;
            for (const Seen& s : days)
            {
                off = s.lot < 0 && !s.atWork ? off + 1 : 0;
                EXPECT_LT(off, 3) << name << " is off every lot until " << s.time << " (" << s.doing << ")";
                if (off >= 3)
                    break;
            }
        }
    }
};

TEST_F(DayTwoSaved, ContinuedFromTheMorning)
{
    Continue(kContinuedFrom[0]);
}
TEST_F(DayTwoSaved, ContinuedFromTheMiddleOfTheShift)
{
    Continue(kContinuedFrom[1]);
}
TEST_F(DayTwoSaved, ContinuedFromTheDriveHome)
{
    Continue(kContinuedFrom[2]);
}
TEST_F(DayTwoSaved, ContinuedFromTheEveningsRain)
{
    Continue(kContinuedFrom[3]);
}
TEST_F(DayTwoSaved, ContinuedFromTheNight)
{
    Continue(kContinuedFrom[4]);
}

} // namespace
