// The player's page of each game day of a run: per tav of the played
// household where it went, what it did most, its meals, its needs at their
// lowest, its mood, the skills it gained, promotions, wishes fulfilled and
// relationships changed; then who came by, the household's money in and
// out, the weather and what went wrong. A day is 43,200 ticks of the run,
// from the game time it started at.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

class cXPerson;
class Neighbor;

class DayPage
{
public:
    explicit DayPage(int house) : mHouse(house) {}

    // A day starts: what its end is compared with.
    void Start();
    // After each tick that ran `ticks` ticks, with the persons in the
    // house and the fires burning.
    void NoteTick(int ticks, const std::vector<cXPerson*>& persons, const std::vector<std::pair<int, int>>& fires);
    // A tick that ended with a tree error.
    void NoteTreeError() { ++mTreeErrors; }
    // Whether the day has ticks its page has not told yet.
    bool HasTicks() const { return mTicks > 0; }
    // The day's page; the next day starts.
    void Write();

private:
    struct Interaction
    {
        unsigned int id = 0;
        std::string name;
        bool meal = false;
    };
    struct Tav
    {
        int guid = 0;
        std::string name;
        int stage = -1;
        // Ticks on each lot by its name, in the order first visited.
        std::vector<std::pair<std::string, int>> lots;
        int ticksAtWork = 0;
        std::string workFrom;
        std::string workTo;
        bool school = false;
        Interaction running;
        std::map<std::string, int> doing;
        std::vector<std::pair<std::string, std::string>> meals;
        int lowest[6] = {};
        std::string lowestAt[6];
        bool seen = false;
        int moodLow = 0;
        int moodHigh = 0;
        int moodNow = 0;
        int skillsAtStart[14] = {};
        int levelsAtStart[2] = {};
        int careersAtStart[2] = {};
        std::vector<std::string> fulfilled;
        // By the other tav's name: the liking then (and whether the pair
        // existed).
        std::map<std::string, std::pair<bool, int>> likingAtStart;
        std::string lotNow;
        bool atWorkNow = false;
    };

    // The game's time: "hh:mm" on the day's first date, else with the date.
    std::string When() const;
    Tav* Find(int guid);
    void NoteTav(Tav& tav, const Neighbor& record, cXPerson* person, int ticks);
    void NoteWishes();
    void WriteTav(const Tav& tav) const;

    int mHouse;
    int mDay = 0;
    int mTicks = 0;
    std::string mFrom;
    std::vector<Tav> mTavs;
    // The other tavs out in the town that day, in the order first seen.
    std::vector<std::string> mVisitors;
    // The weather's states in turn, each from its game time.
    std::vector<std::pair<std::string, std::string>> mWeather;
    int mFundsAtStart = 0;
    int mFundsNow = 0;
    long long mFundsIn = 0;
    long long mFundsOut = 0;
    std::vector<std::string> mFires;
    std::size_t mFiresBurning = 0;
    int mTreeErrors = 0;
    std::size_t mWishNotesSeen = 0;
};
