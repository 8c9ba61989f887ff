// The relationship helpers over a small town: the sixteen person filters as
// seen from the selected person, the liking's progress and the state icons.
#include "ui/screens/live/ingame/RelationshipUtil.h"
#include "engine/resource/EResourceManager.h"
#include "simulation/life/careers/PersonCareerManager.h"
#include "simulation/town/services/NeighborServices.h"
#include "tests/simulation/social/RelationshipFixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{

using namespace reltest;
using Simulation::Careers::GetPersonCareerManager;
using Simulation::Careers::PersonCareerManager;
using UI::RelationshipUtil;

// Records get a career record when their managers are made here.
struct CareerRecords : NeighborServices
{
    NeighborManager* CreateManager(NeighborManager::Kind kind, Neighbor* record) override
    {
        if (kind == NeighborManager::kCareer)
            return new PersonCareerManager(record);
        return NeighborServices::CreateManager(kind, record);
    }
};

struct Seen : RelationshipUtil::Services
{
    const Neighbor* GetSelectedRecord() override { return selected; }
    Simulation::Socializing::RelationshipManager* GetRelationships() override { return manager; }
    const void* GetCurrentLot(const Neighbor* record) override
    {
        const auto found = lots.find(record);
        return found == lots.end() ? nullptr : found->second;
    }

    const Neighbor* selected = nullptr;
    Simulation::Socializing::RelationshipManager* manager = nullptr;
    std::map<const Neighbor*, const void*> lots;
};

class Filters : public Store
{
public:
    Filters()
    {
        SetNeighborServices(&careers);
        me = YoungAdult();
        seen.selected = me;
        seen.manager = manager.get();
        RelationshipUtil::SetServices(&seen);
    }
    ~Filters() override
    {
        RelationshipUtil::SetServices(nullptr);
        RelationshipUtil::DestroySingleton();
        // The town's records go after this, and any services delete their
        // managers alike.
        SetNeighborServices(nullptr);
    }

    void Liking(Neighbor* other, float liking)
    {
        manager->GetRelationship(me->GetGUID(), other->GetGUID(), true)->GetLTR().SetLiking(liking);
    }
    PersonCareerManager& Career(Neighbor* record) { return *GetPersonCareerManager(record); }
    bool Match(const Neighbor* candidate, int filter, int value = 0)
    {
        return RelationshipUtil::GetSingleton().IsTavMatch(candidate, static_cast<UI::eTavFilter>(filter), value, 0);
    }

    CareerRecords careers;
    Seen seen;
    Neighbor* me = nullptr;
    int lotA = 0;
    int lotB = 0;
};

TEST_F(Filters, TheSelectedPersonPassesNoFilterAndEveryoneElsePassesFilterZero)
{
    Neighbor* other = YoungAdult(true);
    for (int filter = 0; filter < 16; ++filter)
        EXPECT_FALSE(Match(me, filter)) << filter;
    EXPECT_TRUE(Match(other, 0));
    EXPECT_FALSE(Match(other, 16)) << "no seventeenth filter";
    EXPECT_FALSE(Match(nullptr, 0));
    seen.selected = nullptr;
    EXPECT_FALSE(Match(other, 0)) << "nobody selected";
}

struct Row
{
    const char* name;
    int filter;
    int value;
    // Makes the candidate; the fixture's selected person is `me`.
    std::function<Neighbor*(Filters&)> make;
    bool admitted;
};

class FilterTable : public Filters, public testing::WithParamInterface<Row>
{
public:
    // Helpers the rows build their candidate with.
    Neighbor* Adult() { return YoungAdult(true); }
    Neighbor* Liked(float liking)
    {
        Neighbor* other = Adult();
        Liking(other, liking);
        return other;
    }
    Neighbor* Coworker(float liking, bool related = true)
    {
        Neighbor* other = Adult();
        Career(me).SetCoworkerOf(other->GetGUID(), true, false);
        if (related)
            Liking(other, liking);
        return other;
    }
    Neighbor* OnMyLot(Neighbor* other)
    {
        seen.lots[me] = &lotA;
        seen.lots[other] = &lotA;
        return other;
    }
    Neighbor* Sibling()
    {
        Neighbor* other = Adult();
        me->SetSiblingTo(other);
        return other;
    }
    Neighbor* Child() { return Person(lifetest::kChildStart + 1); }
};

TEST_P(FilterTable, AdmitsAsTheFilterSays)
{
    const Row& row = GetParam();
    Neighbor* candidate = row.make(*this);
    EXPECT_EQ(Match(candidate, row.filter, row.value), row.admitted);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, FilterTable,
    testing::Values(
        Row{"FriendAtExactlyTheMinimum", 1, 0, [](Filters& f) { return static_cast<FilterTable&>(f).Liked(0.0f); },
            true},
        Row{"FriendJustBelow", 1, 0, [](Filters& f) { return static_cast<FilterTable&>(f).Liked(-1.0f); }, false},
        Row{"FriendWithoutARelationship", 1, 0, [](Filters& f) { return static_cast<FilterTable&>(f).Adult(); }, false},
        Row{"Coworker", 2, 0, [](Filters& f) { return static_cast<FilterTable&>(f).Coworker(0.0f, false); }, true},
        Row{"NotACoworker", 2, 0, [](Filters& f) { return static_cast<FilterTable&>(f).Adult(); }, false},
        Row{"Sibling", 3, 0, [](Filters& f) { return static_cast<FilterTable&>(f).Sibling(); }, true},
        Row{"SkillZeroWithoutASkillRecord", 4, 0, [](Filters& f) { return static_cast<FilterTable&>(f).Adult(); },
            true},
        Row{"SkillAboveZeroWithoutASkillRecord", 4, 1, [](Filters& f) { return static_cast<FilterTable&>(f).Adult(); },
            false},
        Row{"SameLot", 5, 0,
            [](Filters& f) {
                auto& table = static_cast<FilterTable&>(f);
                return table.OnMyLot(table.Adult());
            },
            true},
        Row{"NotLivingInTheWorld", 5, 0, [](Filters& f) { return static_cast<FilterTable&>(f).Adult(); }, false},
        Row{"NotLivingInTheWorldWithGrownFilter", 10, 0,
            [](Filters& f) { return static_cast<FilterTable&>(f).Adult(); }, false},
        Row{"KnownCoworkerAtMinus99", 8, 50, [](Filters& f) { return static_cast<FilterTable&>(f).Coworker(-99.0f); },
            true},
        Row{"KnownCoworkerAtMinus100", 8, 50, [](Filters& f) { return static_cast<FilterTable&>(f).Coworker(-100.0f); },
            false},
        Row{"KnownCoworkerWithoutARelationship", 8, 50,
            [](Filters& f) { return static_cast<FilterTable&>(f).Coworker(0.0f, false); }, false},
        Row{"KnownFriend", 8, 50, [](Filters& f) { return static_cast<FilterTable&>(f).Liked(50.0f); }, true},
        Row{"FriendsOrFamilyBelowTheMinimum", 9, 50,
            [](Filters& f) { return static_cast<FilterTable&>(f).Liked(49.0f); }, false},
        Row{"ChildOrAboveIsNotABaby", 11, 0, [](Filters& f) { return static_cast<FilterTable&>(f).Adult(); }, true},
        Row{"GrownOnLotRefusesAChild", 10, 0,
            [](Filters& f) {
                auto& table = static_cast<FilterTable&>(f);
                return table.OnMyLot(table.Child());
            },
            false},
        Row{"BossCountsAtWork", 15, 0,
            [](Filters& f) {
                auto& table = static_cast<FilterTable&>(f);
                Neighbor* boss = table.Adult();
                table.Career(boss).SetBossOf(table.me->GetGUID(), true, false);
                return boss;
            },
            true}),
    [](const testing::TestParamInfo<Row>& row) { return std::string(row.param.name); });

TEST_F(Filters, ProgressAndIcons)
{
    Neighbor* other = YoungAdult(true);
    RelationshipUtil& util = RelationshipUtil::GetSingleton();
    EXPECT_FLOAT_EQ(util.GetRelationshipProgress(other), 0.0f) << "no relationship";
    const unsigned int stranger = EResourceManager::CalcId("RELATIONSHIPS_STATE_STRANGER", true);
    EXPECT_EQ(util.GetRelationshipShader(other), stranger);
    Liking(other, 0.0f);
    EXPECT_EQ(util.GetRelationshipShader(other), stranger) << "a stranger shows as no relationship";
    Liking(other, -99.0f);
    EXPECT_NEAR(util.GetRelationshipProgress(other), 0.005f, 1e-6f);
    EXPECT_EQ(util.GetRelationshipShader(other), EResourceManager::CalcId("RELATIONSHIPS_STATE_ENEMY", true));
    Liking(other, 100.0f);
    EXPECT_FLOAT_EQ(util.GetRelationshipProgress(other), 1.0f);

    EXPECT_STREQ(RelationshipUtil::GetRelationshipShaderName(0), "RELATIONSHIPS_STATE_STRANGER");
    EXPECT_STREQ(RelationshipUtil::GetRelationshipShaderName(2), "RELATIONSHIPS_STATE_AQUAINTANCE");
    EXPECT_STREQ(RelationshipUtil::GetRelationshipShaderName(9), "RELATIONSHIPS_STATE_FRIEND_BFF");
    EXPECT_STREQ(RelationshipUtil::GetRelationshipShaderName(17), "RELATIONSHIPS_STATE_SPOUSE");
    EXPECT_EQ(RelationshipUtil::GetRelationshipShaderName(18), nullptr);
}

} // namespace
