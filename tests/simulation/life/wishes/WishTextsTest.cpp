// What the player reads of a wish: variants, tokens, the reward, icons and
// the wishes object's sentences.
#include "engine/resource/EResourceManager.h"
#include "simulation/life/wishes/WishBookmark.h"
#include "simulation/objects/catalog/ObjSelector.h"
#include "simulation/objects/services/ObjectShellServices.h"
#include "tests/simulation/life/WishesFixture.h"
#include "tests/simulation/town/LifeFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using lifetest::kAdultStart;

// Narrow cuts each 16-bit unit to its low byte, so expectations built with it have to stay in
// plain ASCII; a letter outside that range would come out as some other byte.
std::string Narrow(const BString2& text)
{
    std::string out;
    // A null buffer ends the loop at once, so a text without storage narrows to an empty string
    // instead of being read.
    for (const unsigned short* c = text.c_str(); c && *c; ++c)
        out.push_back(static_cast<char>(*c));
    return out;
}

BString2 Wide(const std::string& text)
{
    return WidenText(text.c_str());
}

// Money as "$1,234", the generic texts by their keys in brackets, and one
// wish category: meal 3 is "fish tacos".
struct Shell : ObjectShellServices
{
    // The fallback puts the requested key itself in brackets, so an expectation such as
    // "[Tav.items.generic]" proves which key was looked up and not merely that some text came
    // back. The money templates keep their <1000s> and <100s> marks for the money formatter to
    // fill: 1200 becomes "$1,200".
    BString2 GetNewUIString(const char* key, bool) override
    {
        // A null key is turned into an empty one first, because building a std::string from a null
        // pointer is undefined; it then answers "[]".
        const std::string k = key ? key : "";
        if (k == "money_greater_than_999")
            return Wide("$<1000s>,<100s>");
        if (k == "money_greater_than_999_no_symbol")
            return Wide("<1000s>,<100s>");
        if (k == "money_less_than_1000")
            return Wide("$<100s>");
        if (k == "money_less_than_1000_no_symbol")
            return Wide("<100s>");
        return Wide("[" + k + "]");
    }
    bool GetWishesCategoryString(int type, int key, BString2* out) override
    {
        // Type 15 is the target type of event 11 in kSource, so only its wishes can find a
        // category text. A career target such as event 14's gets false with the out text
        // untouched, which is how "join $career" ends as "join ".
        if (type != 15 || key != 3)
            return false;
        *out = Wide("fish tacos");
        return true;
    }
};

// One event of each kind the texts tell apart, each its own tree.
const char kSource[] = R"(
event 10 0 4 4 strings=1 icon=wf_meet flags=1
event 11 0 15 0 strings=2
event 12 0 0 0 strings=3 icon=UNDEFINED
event 13 0 4 5 strings=4
event 14 0 2 0 strings=5 icon=wf_career
event 33721 0 2 0 icon=wf_job
tree 10
node 10 inherit-target inherit-number happiness=1500
tree 11
node 11 inherit-target happiness=50
tree 12
node 12 inherit-number
tree 13
node 13 inherit-target inherit-number
tree 14
node 14 inherit-target
tree 33721
node 33721 inherit-target
icons 2
key 7 wf_career_seven
)";

class WishTexts : public lifetest::Life
{
protected:
    WishTexts()
    {
        // The members are built before the constructor body runs, so the shell is already alive
        // when its address is registered. The names are set on the selectors because that is where
        // the $me and $tav expectations take "Bram" and "Ada" from.
        SetObjectShellServices(&shell);
        he = Person(kAdultStart);
        she = Person(kAdultStart, true);
        he->GetSelector()->mUserName = u"Bram";
        she->GetSelector()->mUserName = u"Ada";
    }
    // The destructor body runs before the members are destroyed, so the registered pointer is gone
    // before the shell it points to.
    ~WishTexts() override { SetObjectShellServices(nullptr); }

    // A wish here always stands on the root of its tree, and kSource gives tree, root node and
    // event the same number, so Wish(12) is a wish for event 12. A missing tree is reported but
    // doesn't stop the test; the bookmark then has a null root.
    Wishes::Bookmark Wish(unsigned short tree, short target = 0, unsigned short number = 0)
    {
        const Wishes::Tree* t = data.Get().GetTree(tree);
        EXPECT_NE(t, nullptr) << tree;
        return Wishes::Bookmark(tree, target, number, 0, t ? t->GetRoot() : nullptr, false, GameTime());
    }
    // The tav who has the wish is always he, so $me reads "Bram". Narrow copies the result before
    // the local out goes away, which is why a std::string is returned and not the BString2.
    std::string Compose(const Wishes::Bookmark& wish, const std::string& raw, bool shortText = true)
    {
        BString2 out;
        return Narrow(wish.ComposeText(Wide(raw).c_str(), out, he, shortText));
    }

    Shell shell;
    wishtest::InstalledWishes data{wishtest::Bytes(3, kSource)};
    Neighbor* he = nullptr;
    Neighbor* she = nullptr;
};

TEST_F(WishTexts, TokensInTheirOrder)
{
    BString2 money;
    // The expected text comes from the formatter itself, so its case tests only the step from
    // 65011 to 500,000. A wish's number is an unsigned short and ends at 65535, so such an amount
    // can't be stored as it is.
    GetMoneyString(500000, money, kMoneySymbol);
    struct Case
    {
        const char* name;
        Wishes::Bookmark wish;
        std::string raw;
        std::string expected;
    };
    // Several tokens begin like others, and the cases fix which one wins: $meal must not be read
    // as $me plus "al", nor $moneyHundreds as $money plus "Hundreds". $intTav is a name only where
    // the event's number type is a tav's. Event 12 has number type 0, so there $int is replaced by
    // 4 and "Tav" stays behind as plain text: "4Tav". The weight is the number divided by 100 with
    // two digits kept, so 1205 gives "12.05" and not "12.5".
    const Case cases[] = {
        {"the tav's own name", Wish(12), "$me eats", "Bram eats"},
        {"$meal is the meal, not the name and al", Wish(11, 3), "$me wants $meal", "Bram wants fish tacos"},
        {"a meal without a target is the generic one", Wish(11), "$meal!", "[Meal.items.generic]!"},
        {"$intTav is a name", Wish(10, 0, she->GetID()), "kiss $intTav", "kiss Ada"},
        {"an unknown tav by number", Wish(10, 0, 999), "kiss $intTav", "kiss <??? Tav>"},
        {"$intTav of another number type is the number", Wish(12, 0, 4), "$intTav", "4Tav"},
        {"an unknown object by number", Wish(13, 0, 77), "buy $intObject", "buy <??? Obj>"},
        {"the number", Wish(12, 0, 42), "$int times", "42 times"},
        {"$weight of 1205", Wish(12, 0, 1205), "$weight kg", "12.05 kg"},
        {"$weight of 1250", Wish(12, 0, 1250), "$weight kg", "12.50 kg"},
        {"$money of 65011 is 500,000", Wish(12, 0, 65011), "$money", Narrow(money)},
        {"$moneyHundreds", Wish(12, 0, 12), "$moneyHundreds", "$1,200"},
        {"the target tav", Wish(10, she->GetID()), "meet $tav", "meet Ada"},
        {"no target tav yet", Wish(10), "meet $tav", "meet [Tav.items.generic]"},
        {"a career without a category text", Wish(14, 7), "join $career", "join "},
        {"an unknown token stays", Wish(12), "$nothing $", "$nothing $"},
        {"a target token of another target type stays", Wish(10, she->GetID()), "$career", "$career"},
    };
    // EXPECT and not ASSERT, so one wrong token doesn't hide the cases after it; the streamed name
    // tells which row failed.
    for (const Case& c : cases)
        EXPECT_EQ(Compose(c.wish, c.raw), c.expected) << c.name;
}

TEST_F(WishTexts, TheFullTextEndsWithTheReward)
{
    // The root of tree 10 carries happiness=1500, and that is the amount in the brackets. It
    // passes through the money text without a symbol, hence "+1,500" with a comma and no dollar
    // sign. The short form leaves the reward off.
    const Wishes::Bookmark wish = Wish(10, she->GetID());
    EXPECT_EQ(Compose(wish, "meet $tav", false), "meet Ada (+1,500)");
    EXPECT_EQ(Compose(wish, "meet $tav", true), "meet Ada");
    EXPECT_EQ(Compose(Wish(11), "eat", false), "eat (+50)");
}

TEST_F(WishTexts, VariantsByTargetAndNumber)
{
    const Wishes::Event* tavs = data.Get().GetEvent(10);
    const Wishes::Event* objects = data.Get().GetEvent(13);
    ASSERT_NE(tavs, nullptr);
    struct Case
    {
        const char* name;
        Wishes::Bookmark wish;
        const Wishes::Event* event;
        // The index of the full sentence. Indices count from 1 and run in pairs, so the short form
        // is the one after it: a male target reads string 3 in full and 4 in short.
        int full;
    };
    // An id that names nobody can't choose a gender: target 999 falls back to the plain pair. As a
    // number, 999 still counts as present, which moves a male target from 3 to 9, and a woman's id
    // there moves it on to 15. An object's number has no gender of its own, so event 13 varies by
    // its target alone.
    const Case cases[] = {
        {"plain", Wish(10), tavs, 1},
        {"a male target", Wish(10, he->GetID()), tavs, 3},
        {"a female target without a number", Wish(10, she->GetID()), tavs, 5},
        {"an unknown target", Wish(10, 999), tavs, 1},
        {"a male target and a number", Wish(10, he->GetID(), 999), tavs, 9},
        {"a number naming a woman", Wish(10, he->GetID(), she->GetID()), tavs, 15},
        {"an object number", Wish(13, she->GetID(), 12), objects, 11},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.wish.GetStringIndexToUse(c.event, false), c.full) << c.name;
        EXPECT_EQ(c.wish.GetStringIndexToUse(c.event, true), c.full + 1) << c.name;
    }
}

TEST_F(WishTexts, Icons)
{
    // Event 12 names its icon UNDEFINED, which is shown as the invalid icon and not hashed as if
    // it were a real name.
    EXPECT_EQ(Wish(12).GetShader(), EResourceManager::CalcId("WF_INVALID", true)) << "UNDEFINED";
    // Target 7 has an entry in the icon table for type 2, and that comes before the wf_career
    // named by the event itself. Without a target there is no key to look up, so the event's own
    // icon is used.
    EXPECT_EQ(Wish(14, 7).GetShader(), EResourceManager::CalcId("wf_career_seven", true)) << "the category's";
    EXPECT_EQ(Wish(14).GetShader(), EResourceManager::CalcId("wf_career", true)) << "no target";
    // Event 33721 has the same target type and the same key as the case above, yet it keeps its
    // own icon, so this id is an exception to the category rule.
    EXPECT_EQ(Wish(33721, 7).GetShader(), EResourceManager::CalcId("wf_job", true)) << "never the category";
    EXPECT_EQ(Wish(10, she->GetID()).GetSelectorForAlternateShader(), she->GetSelector());
    // A guard for the next line: if the picture's id were 0, the comparison could pass with both
    // sides empty.
    EXPECT_NE(she->GetSelector()->GetShaderId(), 0u);
    EXPECT_EQ(Wish(10, she->GetID()).GetShader(), she->GetSelector()->GetShaderId()) << "the target's picture";
    EXPECT_EQ(Wish(10).GetShader(), EResourceManager::CalcId("wf_meet", true)) << "nobody to picture";
}

TEST_F(WishTexts, WithoutTheWishesObject)
{
    BString2 out;
    // No catalog is set up in this fixture, so there is no object to take the sentences from. The
    // message is both returned and left in out.
    EXPECT_EQ(Narrow(Wish(12).GetText(out, he, true)), "<No Wishes Object>");
    EXPECT_EQ(Narrow(out), "<No Wishes Object>");
    // Event 33721 has no strings= entry, so it answers with an empty text and not with the message
    // about the absent object.
    EXPECT_EQ(Narrow(Wish(33721).GetText(out, he, false)), "") << "an event without sentences";
    // A default-built lifetime wish stands for having none; its name is a fixed sentence and its
    // description a single space, not an empty string.
    const Wishes::LifetimeWish none;
    EXPECT_EQ(Narrow(none.GetName()), "No lifetime wish");
    EXPECT_EQ(Narrow(none.GetDescription(true)), " ");
}

// The wishes object's sentences: a plain one and a tav's, with a lifetime
// wish's name and descriptions.
TEST(WishObjectTexts, SentencesFromTheWishesObject)
{
    // Set 1 holds an event's full and short sentence. Set 2 holds three strings for the lifetime
    // wish, and their order matters: the first is the short description, the second the name, the
    // third the long description.
    const std::string wishes = R"(,
        {"name": "objects/wishes", "definitions": [{"id": 128, "guid": 2652028732}],
         "stringSets": [{"id": 1, "strings": ["Eat $int snacks", "Snacks"]},
                        {"id": 2, "strings": ["Dream big", "Big", "Dreams of big things"]}]})";
    CompiledCatalog catalog{"", wishes};
    Shell shell;
    SetObjectShellServices(&shell);
    const char source[] = R"(
event 12 0 0 0 strings=1
event 13 0 0 0 strings=9
lifetime 500 strings=2
tree 12
node 12 inherit-number happiness=20
tree 13
node 13
)";
    wishtest::InstalledWishes data{wishtest::Bytes(3, source)};
    const Wishes::Tree* tree = data.Get().GetTree(12);
    ASSERT_NE(tree, nullptr);
    // The number 3 fills $int. There is no tav in this test, which works because neither sentence
    // contains $me.
    const Wishes::Bookmark wish(12, 0, 3, 0, tree->GetRoot(), false, GameTime());
    BString2 out;
    EXPECT_EQ(Narrow(wish.GetText(out, nullptr, false)), "Eat 3 snacks (+20)");
    EXPECT_EQ(Narrow(wish.GetText(out, nullptr, true)), "Snacks");
    // Strings count from 1 and set 1 has two of them, so 3 is the first index past its end.
    EXPECT_EQ(Narrow(Wishes::GetEventText(data.Get().GetEvent(12), 3)), "ERROR: Invalid Wishes String index!");
    EXPECT_EQ(Narrow(Wishes::GetEventText(data.Get().GetEvent(13), 1)), "ERROR: Invalid Wishes String index!")
        << "a set the object does not have";

    const Wishes::LifetimeWish big(data.Get().GetLifetimeWish(500));
    EXPECT_EQ(Narrow(big.GetName()), "Big");
    EXPECT_EQ(Narrow(big.GetDescription(true)), "Dream big");
    EXPECT_EQ(Narrow(big.GetDescription(false)), "Dreams of big things");
    SetObjectShellServices(nullptr);
}

} // namespace
