// The career screens' game for tests: a careers database the test
// describes, the selected record and every other answer set by the test,
// the texts as readable tags, and recorders for the answers the screens
// give through the arbiter's callback slots.
#pragma once

#include "foundation/callbacks/CBFunctor.h"
#include "tests/simulation/life/careers/CareerTable.h"
#include "tests/support/uiplayer/RecordingUIHost.h"
#include "ui/core/base/UIRouter.h"
#include "ui/screens/live/career/CareerScreenServices.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace careertest
{

using Lines = std::vector<std::string>;

// Turns each char into one char16_t without decoding, so the tags built with it must stay plain
// ASCII.
inline std::u16string Widen(const std::string& text)
{
    return std::u16string(text.begin(), text.end());
}

// The way back for ASCII texts, so that tests can compare with ordinary string literals; a code
// unit above the char range would not survive it.
inline std::string Narrow(const std::u16string& text)
{
    return std::string(text.begin(), text.end());
}

// Every answer comes from a field below, read at the moment of the call, so a test may change one
// while a screen is open. Calls that carry something out are recorded in codes, speeds and log.
struct FakeCareerGame : UI::CareerScreenServices
{
    const Simulation::Careers::CareerDataManager* GetCareerData() override
    {
        // hasData false wins over both sources. Otherwise data goes before table, and with neither
        // set the answer is null as well.
        if (!hasData)
            return nullptr;
        return data ? data : table ? &table->Data() : nullptr;
    }
    Neighbor* GetSelectedRecord() override { return selected; }
    const Neighbor* FindNeighborByGUID(unsigned int) override { return nullptr; }
    unsigned int GetBossGUID(const Neighbor*, bool) override { return boss; }
    std::vector<int> GetCoworkerGUIDs(const Neighbor*, bool) override { return coworkers; }
    float FrameSeconds() override { return dt; }
    void SetOverrideDialogReturnCode(int code) override { codes.push_back(code); }
    void SetSimulatorSpeed(int speed) override { speeds.push_back(speed); }
    void Log(const std::string& line) override { log.push_back(line); }
    // Puts the key itself in angle brackets, so a test sees which string was asked for: key "abc"
    // reads "<abc>".
    std::u16string GetUIString(const char* key) override { return Widen(std::string("<") + key + ">"); }
    std::u16string CareerName(const Simulation::Careers::Career& career) override
    {
        return Widen("career " + std::to_string(career.GetID()));
    }
    // The wage tells jobs apart and the suffix shows which flag the screen passed: wage 33 reads
    // "job wage 33" or "job wage 33 part-time".
    std::u16string JobName(const Simulation::Careers::Job& job, bool partTime) override
    {
        return Widen("job wage " + std::to_string(job.GetHourlyWage()) + (partTime ? " part-time" : ""));
    }
    // The flag is ignored here, so a job's pay reads the same full-time and part-time.
    std::u16string JobSalary(const Simulation::Careers::Job& job, bool) override
    {
        return Widen("pay " + std::to_string(job.GetHourlyWage()));
    }
    // Only the start hour is shown, but it is picked by the flag: a job with start 8 and partStart
    // 17 gives "from 8" or "from 17".
    std::u16string JobHours(const Simulation::Careers::Job& job, bool partTime) override
    {
        return Widen("from " + std::to_string(job.GetStartHour(partTime)));
    }
    std::u16string JobDays(const Simulation::Careers::Job&, bool partTime) override
    {
        return Widen(partTime ? "part days" : "full days");
    }
    // Key 0 gives an empty text, not "text 0".
    std::u16string TextOfKey(unsigned int key) override { return key ? Widen("text " + std::to_string(key)) : u""; }
    // Career pictures count from 1000 and skill pictures from 2000, so career 2 gives 1002 and
    // skill 2 gives 2002. The two stay apart while career ids are below 1000.
    unsigned int CareerIcon(const Simulation::Careers::Career& career) override
    {
        return 1000u + static_cast<unsigned int>(career.GetID());
    }
    unsigned int SkillIcon(int skill) override { return 2000u + static_cast<unsigned int>(skill); }
    unsigned int NeedIcon(unsigned int kind) override { return kind; }
    unsigned int SoundId(const char*) override { return 0; }
    bool HasLifetimeReward(const Neighbor*, int reward) override { return rewards.count(reward) != 0; }
    float GetRewardCustomValue(int reward) override { return reward == 15 ? 1.5f : 0.0f; }

    // Owned by the fixture, unlike data and selected, which are plain pointers the test must keep
    // alive.
    std::unique_ptr<lifetest::CareerTable> table;
    // The game's own careers database, when the test has one.
    const Simulation::Careers::CareerDataManager* data = nullptr;
    bool hasData = true;
    Neighbor* selected = nullptr;
    // Half a second is exact in binary, so repeated frames add up without rounding: 120 of them
    // make exactly 60 seconds.
    float dt = 0.5f;
    unsigned int boss = 0;
    std::vector<int> coworkers;
    std::vector<int> codes;
    std::vector<int> speeds;
    Lines log;
    std::set<int> rewards;
};

// What the arbiter's slots hand on.
struct Answers
{
    // The flag adds a word only when set: career 2 at level 1 is "accept 2 1", or "accept 2 1
    // part" for part-time.
    void Accept(short career, short level, bool partTime)
    {
        got.push_back("accept " + std::to_string(career) + " " + std::to_string(level) + (partTime ? " part" : ""));
    }
    void Cancel()
    {
        // Recorded before the hook runs, so the line is kept whatever the hook does next.
        got.push_back("cancel");
        if (onCancel)
            onCancel();
    }
    void Result(short index)
    {
        got.push_back("result " + std::to_string(index));
        if (onResult)
            onResult(index);
    }
    void Answer(int button) { got.push_back("answer " + std::to_string(button)); }

    // The null pointer only selects the functor's type. The functor is bound to this very object,
    // so a copy of Answers would still record into the first one.
    CBFunctor3<short, short, bool> accept =
        makeFunctor(static_cast<CBFunctor3<short, short, bool>*>(nullptr), *this, &Answers::Accept);
    CBFunctor0 cancel = makeFunctor(static_cast<CBFunctor0*>(nullptr), *this, &Answers::Cancel);
    CBFunctor1<short> result = makeFunctor(static_cast<CBFunctor1<short>*>(nullptr), *this, &Answers::Result);
    CBFunctor1<int> answer = makeFunctor(static_cast<CBFunctor1<int>*>(nullptr), *this, &Answers::Answer);
    // Optional extra reactions, empty by default; the recorders test them before calling.
    std::function<void(short)> onResult;
    std::function<void()> onCancel;
    // Slots nothing filled.
    CBFunctor3<short, short, bool> noAccept;
    CBFunctor0 noCancel;
    CBFunctor1<short> noResult;
    CBFunctor1<int> noAnswer;
    Lines got;
};

// The movie host, the router the movie's reads go through and the game.
class CareerScreensTest : public testing::Test
{
protected:
    // The game is already built when this body runs. A derived fixture's popup is destroyed before
    // the destructor below, so a refusal given on destruction still finds the services and the
    // recorders.
    CareerScreensTest() { UI::SetCareerScreenServices(&game); }
    ~CareerScreensTest() override { UI::SetCareerScreenServices(nullptr); }

    // A variable nobody answers reads "(none)", which keeps it distinct from one that is answered
    // with an empty string.
    std::string Var(const char* name) { return movie.Read(name).value_or("(none)"); }
    std::string Text(const std::string& name)
    {
        return Narrow(movie.Fetch(("getloc:" + name).c_str()).value_or(u"(none)"));
    }

    RecordingUIHost host;
    UIRouter router;
    // Holds on to the router, so it has to be declared after it.
    MovieSide movie{router};
    FakeCareerGame game;
    Answers answers;
};

} // namespace careertest
