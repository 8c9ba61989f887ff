// A small town for the social managers: the life rules' town and clock,
// persons whose records carry social managers, traits the test gives, and
// social tables compiled from text: nine shown commodities, a friendly
// ladder, the fixed greeting
// and opening actions, and long-term states whose menu kinds differ; the
// neutral context offers the friendly actions. The
// menu entries the managers make are written down.
#pragma once

#include "simulation/objects/services/ObjectWorldServices.h"
#include "simulation/social/data/SocialManagerData.h"
#include "simulation/social/manager/PersonSocialManager.h"
#include "simulation/social/manager/SocialManagerHooks.h"
#include "simulation/social/manager/SocialManagerServices.h"
#include "simulation/social/relationships/RelationshipManager.h"
#include "simulation/social/rules/SocialRuleManager.h"
#include "simulation/social/tests/SocialTests.h"
#include "simulation/town/neighborhood/Globs.h"
#include "tests/simulation/social/RelationshipTables.h"
#include "tests/simulation/social/SocialTables.h"
#include "tests/simulation/town/LifeFixture.h"
#include "tools/disc/gamedata/CompiledTableSet.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace socialgame
{

using namespace Simulation::Socializing;

// Stranger; acquaintance once met, greeted; friend at 40, opened again
// after a day apart; spouse on the couple's flag.
inline const char* const kStates = R"(
    {"id": 1, "group": 1, "menu": 0, "multiplier": 0.5, "desired1": 5},
    {"id": 2, "group": 1, "flags": 1, "menu": 2, "multiplier": 1.0, "desired1": 6},
    {"id": 3, "group": 2, "likingBound": -50, "menu": 2, "multiplier": 0.2},
    {"id": 5, "group": 3, "friends": 1, "likingBound": 40, "menu": 1, "multiplier": 1.2, "desired1": 5,
     "desired2": 6},
    {"id": 13, "group": 6, "likingBound": -80},
    {"id": 17, "group": 7, "romantic": 1, "flags": 131072, "partner": 1, "multiplier": 2.0})";

// Friendly and Amorous each have two bands that meet at 50, while Funny and Neutral have one.
inline const char* const kContexts = R"(
    {"name": "Friendly", "commodity": "Friendly", "min": 1, "max": 50},
    {"name": "very friendly", "commodity": "Friendly", "min": 50, "max": 200},
    {"name": "Amusing", "commodity": "Funny", "min": 1, "max": 100},
    {"name": "Flirty", "commodity": "Amorous", "min": 1, "max": 50},
    {"name": "Seductive", "commodity": "Amorous", "min": 50, "max": 200},
    {"name": "OK", "commodity": "Neutral", "min": 1, "max": 10000})";

// The trait that the special action needs.
inline constexpr unsigned int kRequiringTrait = 0x11000005;
inline constexpr unsigned int kEncouragingTrait = 0x11000006;
// Actions 1 to 20 are friendly, 30 needs the trait, 31 is funny.
inline constexpr int kFriendlyCount = 20;
inline constexpr int kSpecialAction = 30;
inline constexpr int kFunnyAction = 31;

// Named "act<id>" unless a name is given.
inline std::string ActionRow(int id, int commodity, const std::string& extra = "", const std::string& name = "")
{
    // The extra text is pasted in just before the closing brace, so it must bring its own leading
    // comma and no trailing one. ActionRow(31, 6) alone gives a row named act31 of commodity 6,
    // with a liking range of -100 to 100.
    return R"({"id": )" + std::to_string(id) + R"(, "nameKey": ")" +
           (name.empty() ? "act" + std::to_string(id) : name) + R"(", "commodity": )" + std::to_string(commodity) +
           R"(, "lowestLiking": -100, "highestLiking": 100, "householdAutonomy": 1)" + extra + "}";
}

inline std::string Actions()
{
    // Rows are joined by a comma written after each one but the last, row 41. A row added at the
    // end must move that comma, or the list handed to the table compiler is malformed.
    std::string rows;
    // These four carry topLevel and commodity 1 and stand in neither list of the context table.
    // The menu tests expect 194 and 198 as openings, 191 and 202 as greetings.
    for (int id : {191, 194, 198, 202})
        rows += ActionRow(id, 1, R"(, "topLevel": 1)") + ", ";
    for (int id = 1; id <= kFriendlyCount; ++id)
        rows += ActionRow(id, 5) + ", ";
    rows += ActionRow(kSpecialAction, 5, R"(, "requiredTraits": [)" + std::to_string(kRequiringTrait) + "]") + ", ";
    rows += ActionRow(kFunnyAction, 6, R"(, "encouragingTraits": [)" + std::to_string(kEncouragingTrait) + "]") + ", ";
    // Rows 37, 38 and 40 serve the label tests: 37 has the name token, 38 has none, and 40 has it
    // but is filled with the name of the target's partner.
    rows += ActionRow(37, 5, "", "Chat with $TavFullName") + ", ";
    rows += ActionRow(38, 5) + ", ";
    rows += ActionRow(40, 5, R"(, "test": "TestFight")", "Ask about $TavFullName") + ", ";
    rows += ActionRow(41, 5, R"(, "test": "NoSuchTest")");
    return rows;
}

// Takes in both ends of the range and then the extra numbers: ActionList(1, 3, {30}) gives [1, 2,
// 3, 30]. A range whose first is above its last leaves just the extras.
inline std::string ActionList(int first, int last, std::initializer_list<int> more = {})
{
    std::string list;
    for (int id = first; id <= last; ++id)
        list += (list.empty() ? "" : ", ") + std::to_string(id);
    for (int id : more)
        list += (list.empty() ? "" : ", ") + std::to_string(id);
    return "[" + list + "]";
}

inline std::string Source()
{
    std::string commodities;
    // The comma goes before each row except the first. Commodities 5, 6 and 7 are the positive
    // ones, among them the friendly 5 and the funny 6.
    for (int id = 1; id <= 9; ++id)
        commodities += std::string(id > 1 ? ", " : "") + R"({"id": )" + std::to_string(id) + R"(, "nameKey": "C)" +
                       std::to_string(id) + R"(", "positive": )" + (id >= 5 && id <= 7 ? "1" : "0") +
                       R"(, "shown": 1})";
    // The list is 1 to 20 and 30. Rows 37, 38, 40 and 41 stay out of it, so the label rows do not
    // disturb the count of plain friendly actions in a menu.
    const std::string friendly = ActionList(1, kFriendlyCount, {kSpecialAction});
    // A new pair's context is the neutral one, whose row offers the friendly
    // actions.
    const std::string stcActions = R"({"key": 12, "first": )" + friendly + R"(, "second": )" + friendly +
                                   R"(}, {"key": 16, "first": [31], "second": [31]})";
    return socialtest::Source(socialtest::CommodityDefTable(commodities) + ", " + socialtest::ActionTable(Actions()) +
                              ", " + socialtest::STCActionTable(stcActions) + ", " + socialtest::LTRTable(kStates) +
                              ", " + socialtest::STCTable(kContexts));
}

// One menu entry as the person object was given it.
struct Entry
{
    std::string text;
    // Copied out of the caller's array, so an entry can still be read after the call that made it
    // has returned.
    short params[4];
    unsigned int icon;
};

struct Menu : ObjectWorldServices
{
    bool open = true;
    std::vector<Entry> entries;
    bool IsMenuInProgress() override { return open; }
    void MakeNewMenuItem(const BString2& text, const short* values, StackElem*, short, unsigned int icon, bool) override
    {
        Entry entry{{}, {values[0], values[1], values[2], values[3]}, icon};
        // Narrowing to one byte per character keeps ASCII text such as act194 intact; other text
        // would be mangled.
        for (unsigned int i = 0; i < text.length(); ++i)
            entry.text += static_cast<char>(text[i]);
        entries.push_back(entry);
    }
};

// Traits as the test gives them, in the order given.
struct Neighbors : SocialNeighborServices
{
    Neighbors() { SetTraitsAreHeldBits(false); }
    std::map<const Neighbor*, std::vector<int>> traits;
    // A person without an entry in the map holds no trait. The search goes through the same list
    // that GetTraits hands out, so the two answers agree.
    bool HasCommodity(const Neighbor* record, int kind) override
    {
        const auto found = traits.find(record);
        if (found == traits.end())
            return false;
        for (int held : found->second)
            if (held == kind)
                return true;
        return false;
    }
    void GetTraits(const Neighbor* record, std::vector<int>& out) override
    {
        const auto found = traits.find(record);
        out = found == traits.end() ? std::vector<int>() : found->second;
    }
};

class SocialGame : public lifetest::Life
{
public:
    // Answers are read when asked, so a test can change a field such as selected or conversing
    // between two calls. The game pointer must be set before the hooks are used, since the data,
    // relationships and tests are reached through it.
    struct Hooks : SocialManagerHooks
    {
        SocialGame* game = nullptr;
        Neighbor* selected = nullptr;
        int selectedHouse = -1;
        bool conversing = false;
        int locomotion = 0;
        const SocialManagerData* GetData() override { return game->data.get(); }
        RelationshipManager* GetRelationships() override { return game->relationships.get(); }
        const SocialTests* GetTests() override { return &game->tests; }
        Neighbor* GetSelectedTav() override { return selected; }
        int GetSelectedFamilyHouse() override { return selectedHouse; }
        // The pair is ignored: one flag answers for any two persons.
        bool IsInConversationWith(Neighbor*, Neighbor*) override { return conversing; }
        int GetLocomotionState(cXObject*) override { return locomotion; }
    };

protected:
    // A fixture with other tables passes its own source text. Compilation comes first, because the
    // data object is built from the compiled tables and the relationship manager from those tables
    // and the data's commodity lookup. A failed compile is reported but setup goes on, as a fatal
    // assertion cannot be used in a constructor.
    explicit SocialGame(const std::string& source = Source())
    {
        EXPECT_TRUE(compiled.Compile(source)) << compiled.Error();
        data = std::make_unique<SocialManagerData>(&compiled.Tables());
        relationships = std::make_unique<RelationshipManager>(&compiled.Tables(), &data->GetCommodityDefQuickData());
        tests.Initialize();
        hooks.game = this;
        SetSocialManagerHooks(&hooks);
        SetNeighborServices(&neighbors);
        SetObjectWorldServices(&menu);
        // Reset here and again in the destructor, so that state shared by the whole class does not
        // pass from one test to the next.
        PersonSocialManager::ResetStatics();
    }
    ~SocialGame() override
    {
        SetObjectWorldServices(nullptr);
        SetSocialManagerHooks(nullptr);
        PersonSocialManager::ResetStatics();
    }
    void TearDown() override
    {
        // The records go with the town, before the services they were made with.
        town.Unload();
        SetNeighborServices(nullptr);
    }

    Neighbor* Adult(bool female = false) { return Person(lifetest::kAdultStart + 1, female); }
    Neighbor* Child() { return Person(lifetest::kChildStart + 1); }
    Neighbor* Baby() { return Person(1); }
    PersonSocialManager& Social(Neighbor* record)
    {
        PersonSocialManager* social = GetPersonSocialManager(record);
        EXPECT_NE(social, nullptr);
        return *social;
    }
    // The last argument asks for the relationship to be made when the pair has none; a test that
    // just wants to look passes false.
    Relationship* Relate(Neighbor* a, Neighbor* b) { return relationships->GetRelationship(a, b, true); }
    int Now() const { return GameTime::Now().GetSeconds(); }
    // Entry actions in order.
    static std::vector<int> ActionsOf(const CandidateList& list)
    {
        std::vector<int> out;
        for (const SocialActionCandidate& c : list)
            out.push_back(c.GetAction());
        return out;
    }
    static std::string Path(const SocialActionCandidate& c)
    {
        std::string out;
        for (unsigned int i = 0; i < c.GetPath().length(); ++i)
            out += static_cast<char>(c.GetPath()[i]);
        return out;
    }

    // The order of these members matters. The data and relationship objects are built with the
    // address of the compiled tables, and members are destroyed in reverse order, so the tables
    // outlive both.
    tavsdisc::CompiledTableSet compiled;
    std::unique_ptr<SocialManagerData> data;
    std::unique_ptr<RelationshipManager> relationships;
    SocialTests tests;
    Hooks hooks;
    Neighbors neighbors;
    Menu menu;
};

} // namespace socialgame
