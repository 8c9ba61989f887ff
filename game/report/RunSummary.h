// The run's summary at its end, each line beginning "simulate: summary":
// the game time it ran, each pair of tavs then and now, each household
// with its members and funds, each tav's career, grades, work days and
// skills, the selected person's wishes and the story progression's log.
#pragma once

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

class RunSummary
{
public:
    RunSummary(int house, unsigned int seed) : mHouse(house), mSeed(seed) {}

    // The state the summary compares the end with: each pair's long-term
    // state and liking, the households' funds and the selected person's
    // lifetime points, as the run starts.
    void Start();
    // Each tick: what came into the played household's funds.
    void NoteFunds();
    // Once a game hour: which persons are at work.
    void NoteHour();
    // The summary's lines, after `ticksRun` ticks and the story's actions.
    void Write(int ticksRun, const std::vector<std::string>& storyLog) const;

private:
    struct PairAtStart
    {
        int state = 0;
        int liking = 0;
        // Named as the run starts: a tav may die or leave during it.
        std::string one;
        std::string two;
    };

    int mHouse;
    unsigned int mSeed;
    // By the pair's two GUIDs in the order the manager keeps them.
    std::map<std::pair<int, int>, PairAtStart> mPairsAtStart;
    // By household number: its funds as the run starts.
    std::map<int, int> mFundsAtStart;
    // The played household's funds at the last tick, and every rise of
    // them since the start (pay; snacks and shopping only take).
    int mFundsNow = 0;
    long long mFundsReceived = 0;
    // The selected person's record and lifetime points as the run starts.
    short mSelectedAtStart = 0;
    float mLifetimeAtStart = 0.0f;
    // By person name: the game days ("MM-DD") on which it was at work at a
    // whole hour.
    std::map<std::string, std::set<std::string>> mWorkDays;
    std::string mStartClock;
};
