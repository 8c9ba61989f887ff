// A small town for the relationship store: the life rules' town and clock,
// a long-term table whose rows each test one condition, a short-term
// ladder, the commodity definitions, and hooks that write down the side
// effects.
#pragma once

#include "simulation/social/data/SocialManagerData.h"
#include "simulation/social/relationships/RelationshipManager.h"
#include "tests/simulation/social/RelationshipTables.h"
#include "tests/simulation/town/LifeFixture.h"
#include "tools/disc/gamedata/CompiledTableSet.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace reltest
{

using namespace Simulation::Socializing;

// Stranger and acquaintance (met) share group 1; disliked at -50 or below;
// distant friend at 20 with either of flags 1 and 2; friend at 40 (the kin
// liking 30); best friend at 90; old friend at 70 after 3 days of the
// friends' group; a romantic interest at 30 once kissed (0x10); enemy at
// -80; partner and spouse on the couple's flags. No row for 9.
inline const char* const kStates = R"(
    {"id": 1, "group": 1},
    {"id": 2, "group": 1, "flags": 1, "forcedMin": 10, "forcedMax": 10},
    {"id": 3, "group": 2, "likingBound": -50},
    {"id": 4, "group": 3, "likingBound": 20, "flags": 3},
    {"id": 5, "group": 3, "friends": 1, "likingBound": 40, "forcedMin": 30, "forcedMax": 50, "mood": 7},
    {"id": 7, "group": 3, "friends": 1, "likingBound": 90},
    {"id": 8, "group": 3, "friends": 1, "likingBound": 70, "minDays": 3},
    {"id": 10, "group": 5, "romantic": 1, "likingBound": 30, "flags": 16},
    {"id": 13, "group": 6, "likingBound": -80},
    {"id": 15, "group": 7, "romantic": 1, "flags": 8192, "partner": 1, "forcedMin": 50, "forcedMax": 50},
    {"id": 17, "group": 7, "romantic": 1, "flags": 131072, "partner": 1, "forcedMin": 80, "forcedMax": 80})";

// Friendly from 1 to 50 (13), Very Friendly from 50 to 200 (14), Amusing
// (16) from 1 to 100.
inline const char* const kContexts = R"(
    {"name": "Friendly", "commodity": "Friendly", "min": 1, "max": 50, "low": 1.0, "boundLow": 0, "mid": 2.0,
     "boundMid": 50, "high": 3.0, "mood": 4},
    {"name": "very friendly", "commodity": "Friendly", "min": 50, "max": 200},
    {"name": "Amusing", "commodity": "Funny", "min": 1, "max": 100},
    {"name": "OK", "commodity": "Neutral", "min": 1, "max": 10000})";

// Boring, friendly, funny and amorous per person; steamed shared.
inline const char* const kCommodities = R"(
    {"id": 1, "positive": 0}, {"id": 2, "positive": 0}, {"id": 5, "positive": 1}, {"id": 6, "positive": 1},
    {"id": 7, "positive": 1}, {"id": 9, "positive": 0, "context": 1})";

struct Moodlet
{
    int tav;
    int moodlet;
    int source;
    bool operator==(const Moodlet&) const = default;
};

// Records the side effects by person GUID; persons in `gone` are not found.
struct Hooks : RelationshipHooks
{
    Neighbor* FindTav(int guid) override { return gone.count(guid) ? nullptr : RelationshipHooks::FindTav(guid); }
    bool HasLifetimeReward(Neighbor* tav, int reward) override
    {
        return tav && rewards.count({tav->GetGUID(), reward}) != 0;
    }
    void AddMoodlet(Neighbor* tav, int moodlet, int, int source) override
    {
        added.push_back({tav->GetGUID(), moodlet, source});
    }
    void NotifyWish(Neighbor* tav, int wish, Neighbor*) override { wishes.push_back({tav->GetGUID(), wish}); }
    void PostEvent(int event, int value, Neighbor*) override { events.push_back({event, value}); }
    void RunStateChangeTree(Neighbor*, int state, Neighbor*) override { trees.push_back(state); }
    int CountWish(int wish) const
    {
        int n = 0;
        for (const auto& [tav, id] : wishes)
            n += id == wish;
        return n;
    }

    std::set<int> gone;
    std::set<std::pair<int, int>> rewards;
    std::vector<Moodlet> added;
    std::vector<std::pair<int, int>> wishes;
    std::vector<std::pair<int, int>> events;
    std::vector<int> trees;
};

class Store : public lifetest::Life
{
protected:
    Store()
    {
        const std::string source =
            socialtest::Source(socialtest::LTRTable(kStates) + ", " + socialtest::STCTable(kContexts) + ", " +
                               socialtest::CommodityDefTable(kCommodities));
        EXPECT_TRUE(compiled.Compile(source)) << compiled.Error();
        commodities = std::make_unique<CommodityDefQuickData>(&compiled.Tables());
        manager = NewManager();
    }
    std::unique_ptr<RelationshipManager> NewManager()
    {
        return std::make_unique<RelationshipManager>(&compiled.Tables(), commodities.get(), &hooks);
    }
    Neighbor* YoungAdult(bool female = false) { return Person(lifetest::kYoungAdultStart + 1, female); }
    Neighbor* Teen() { return Person(lifetest::kTeenStart + 1); }

    tavsdisc::CompiledTableSet compiled;
    std::unique_ptr<CommodityDefQuickData> commodities;
    Hooks hooks;
    std::unique_ptr<RelationshipManager> manager;
};

} // namespace reltest
