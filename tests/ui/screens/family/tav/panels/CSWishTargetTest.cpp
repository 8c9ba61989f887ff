// The lifetime-wish panel over a database of three lifetime wishes, and the
// validation panel's one name.
#include "ui/screens/family/tav/panels/CSWishTarget.h"
#include "tests/support/ProgramRun.h"
#include "tests/ui/screens/family/tav/CreateATavFixture.h"
#include "tools/disc/gamedata/LocStringsWriter.h"
#include "ui/core/base/UI2D.h"
#include "ui/core/text/Localization.h"

#include <map>
#include <regex>
#include <set>

namespace
{

using namespace tavtest;
using UI::CSWishTarget;

// Each name key must start with the 13 characters "CS1_wishName_". What follows them is the wish's
// own part, and the description key must be built from the same part: "CS1_wishName_rockStar"
// leaves "rockStar" and so needs "CS1_wishDesc_rockStar".
TEST(WishNames, EveryNameKeyHasItsDescriptionKey)
{
    for (const UI::stLTWishExtraData& row : CSWishTarget::kLTWishExtraData)
    {
        const std::string name = row.nameKey;
        // Stops the test at a wrong prefix, because substr(13) below throws on a key shorter than
        // that.
        ASSERT_EQ(name.rfind("CS1_wishName_", 0), 0u) << name;
        EXPECT_EQ(std::string(row.descriptionKey), "CS1_wishDesc_" + name.substr(13));
    }
    // Pins rows by position as well as by content, so a row inserted or removed above them shows
    // up here.
    EXPECT_EQ(CSWishTarget::kLTWishExtraData[16].eventId, 5074);
    EXPECT_STREQ(CSWishTarget::kLTWishExtraData[16].nameKey, "CS1_wishName_rockStar");
    EXPECT_EQ(CSWishTarget::kLTWishExtraData[22].eventId, 19708);
}

// The demo's texts in both its languages name and describe every wish the
// panel knows, and hold the text of a wish without a record.
TEST(WishNames, TheDemosTextsHoldEveryWishsNameAndDescription)
{
    for (const char* language : {"loc_be_ENG_US.loc", "loc_be_FRE_FR.loc"})
    {
        SCOPED_TRACE(language);
        tavsdisc::LocStringsDesc desc;
        std::string error;
        ASSERT_TRUE(tavsdisc::CompileLocText(runtest::ReadFile(std::string(TAVS_CONTENT_DIR) + "/binaries/" + language),
                                             desc, error))
            << error;
        // Holds only keys whose text is not empty, so a key that is present with an empty text
        // counts as missing in both languages.
        std::set<std::uint32_t> keys;
        for (const auto& text : desc.texts)
            if (!text.text.empty())
                keys.insert(text.key);
        for (const UI::stLTWishExtraData& row : CSWishTarget::kLTWishExtraData)
        {
            EXPECT_TRUE(keys.count(localization::UIStringKey(row.nameKey))) << row.nameKey;
            EXPECT_TRUE(keys.count(localization::UIStringKey(row.descriptionKey))) << row.descriptionKey;
        }
        // The key the panel answers with when a wish has no row in the extra data, as event 777
        // has none in the tests below.
        EXPECT_TRUE(keys.count(localization::UIStringKey("DEF_unknown")));
    }
}

// The database is declared before the panel, so it is installed first and outlives the panel when
// the fixture is taken down.
class Wish : public TavPanels
{
protected:
    InstalledLifetimeWishes wishes;
    CSWishTarget panel;
};

TEST_F(Wish, ATavsChosenWishIsSelectedWhenThePanelOpens)
{
    // Set on the record before OnLoad, so the selection checked below comes from the tav and not
    // from a press in the panel.
    view.record->GetWishesManager().SetLifetimeWish(Wishes::LifetimeWish(wishes.database->GetLifetimeWish(5074)));
    panel.OnLoad();
    Write("CS1_4_ready", "");
    // The database holds three wishes but the loop asks for eight positions, so 3 to 7, past the
    // end of the list, must still answer "0".
    EXPECT_EQ(Read("CS1_lifeTimeWish_totalNumber"), "3");
    // Kept by event id: 777, 5074, 38410.
    for (int n = 0; n < 8; ++n)
        EXPECT_EQ(Read(("CS1_lifeTimeWish_selected_" + std::to_string(n)).c_str()), n == 1 ? "1" : "0") << n;
    // The expected text is the key in angle brackets: the check is on which key was looked up, not
    // on a translation.
    EXPECT_EQ(movie.Fetch("getloc:CS1_lifeTimeWishSelectedName"), u"<CS1_wishName_rockStar>");
    EXPECT_EQ(UI2D::Instance()->FindEntry("CS1_wish_selected")->shaderId, EResourceManager::CalcId("lw_rock", true));
    EXPECT_EQ(game.windows, (Lines{"tutorial Tutorial_LifetimeWishMenu"}));
    // Offered once.
    panel.OnExit();
    // The list of windows is not cleared between the two loads, so a size of 1 means the second
    // load added no tutorial.
    panel.OnLoad();
    EXPECT_EQ(game.windows.size(), 1u);
}

// Asks for the same wishes through the list, title and info names. The two name forms give an
// empty text for an empty position, while the info form gives the DEF_unknown text there. No wish
// is chosen in this test, so the selected name is empty.
TEST_F(Wish, NamesAndDescriptionsOfWishesRecordsAndEmptyPositions)
{
    panel.OnLoad();
    struct Row
    {
        const char* name;
        std::u16string text;
    };
    const Row rows[] = {// No extra data for 777.
                        {"getloc:CS1_lifeTimeWish_0", u"<DEF_unknown>"},
                        {"getloc:CS1_title_item_1", u"<CS1_wishName_rockStar>"},
                        {"getloc:CS1_infos_item_2", u"<CS1_wishDesc_cash>"},
                        {"getloc:CS1_infos_item_0", u"<DEF_unknown>"},
                        // Position 3 holds no wish.
                        {"getloc:CS1_lifeTimeWish_3", u""},
                        {"getloc:CS1_title_item_3", u""},
                        {"getloc:CS1_infos_item_3", u"<DEF_unknown>"},
                        {"getloc:CS1_lifeTimeWishSelectedName", u""}};
    for (const Row& row : rows)
        EXPECT_EQ(movie.Fetch(row.name), row.text) << row.name;
}

TEST_F(Wish, AChoiceSendsTheWishAtOnceAndAnEmptyPositionSendsNothing)
{
    panel.OnLoad();
    // The empty position is pressed first, while the log is still empty, so anything it sent would
    // be seen.
    panel.OnButtonSelect("wish_3");
    EXPECT_TRUE(view.log.empty());
    panel.OnButtonSelect("wish_2");
    // One press gives one entry, with no confirming step between. Position 2 is the third wish by
    // event id, 38410.
    EXPECT_EQ(view.log, (Lines{"wishes"}));
    EXPECT_EQ(view.record->GetWishesManager().GetLifeState().lifetimeWish.GetEventId(), 38410);
    EXPECT_EQ(Read("CS1_lifeTimeWish_selected_2"), "1");
}

TEST_F(Wish, WithoutADatabaseTheListIsEmptyAndChoicesDoNothing)
{
    // Takes away the database the fixture installed, before OnLoad builds the list from it.
    SetWishes(nullptr);
    panel.OnLoad();
    EXPECT_EQ(Read("CS1_lifeTimeWish_totalNumber"), "0");
    panel.OnButtonSelect("wish_0");
    EXPECT_TRUE(view.log.empty());
    EXPECT_EQ(movie.Fetch("getloc:CS1_lifeTimeWish_0"), u"");
}

// The demo's lifetime wishes as the list offers them: every wish of its
// wishes file, each under the name and description the game shows for it once
// it is the tav's (its string set in the wishes object), so the wish a player
// picks is the wish the tav then lives for.
class DemoWish : public TavPanels
{
protected:
    // The same helper as in the other fixture, here filled from the bytes of the demo's wishes
    // file.
    InstalledLifetimeWishes wishes{
        runtest::ReadFile(std::string(TAVS_CONTENT_DIR) + "/binaries/WANTDATA_GC_WFN.wishes")};
    CSWishTarget panel;
};

// For each wish the panel's answer is followed from its key to the English text, and that text is
// compared with the string set the wishes object holds under the wish's string set id.
TEST_F(DemoWish, TheListNamesEachWishAsTheGameNamesIt)
{
    tavsdisc::LocStringsDesc english;
    std::string error;
    ASSERT_TRUE(tavsdisc::CompileLocText(
        runtest::ReadFile(std::string(TAVS_CONTENT_DIR) + "/binaries/loc_be_ENG_US.loc"), english, error))
        << error;
    std::map<std::uint32_t, std::u16string> texts;
    for (const auto& text : english.texts)
        texts[text.key] = text.text;
    // The wishes object's string sets: the first description, the name, the
    // description the heads-up display shows.
    const std::string objects = runtest::ReadFile(std::string(TAVS_CONTENT_DIR) + "/binaries/allobjects.odf.json");
    // Cuts out the wishes object alone, up to the name of the next object, so an equal id in
    // another object cannot match. If no object follows, find gives npos and substr stops at the
    // end of the file's text.
    const std::size_t from = objects.find("\"name\": \"objects/wishes\"");
    ASSERT_NE(from, std::string::npos);
    const std::string wishesObject = objects.substr(from, objects.find("\"name\": \"objects/", from + 1) - from);
    // Takes a key in its angle brackets and drops the first and last character before the lookup.
    // A key without a text gives a readable message instead, which then fails the comparison and
    // names the key.
    auto shown = [&](const std::string& key) {
        const auto text = texts.find(localization::UIStringKey(key.substr(1, key.size() - 2).c_str()));
        return text == texts.end() ? std::string("(no text for " + key + ")")
                                   : std::string(text->second.begin(), text->second.end());
    };
    auto narrow = [](const std::u16string& text) { return std::string(text.begin(), text.end()); };

    panel.OnLoad();
    Write("CS1_4_ready", "");
    const int count = wishes.database->GetNumLifetimeWish();
    // An empty list would let the loop below pass without checking anything, and more than four
    // wishes would not fit the one page this test expects.
    ASSERT_GE(count, 1);
    ASSERT_LE(count, 4) << "one page";
    EXPECT_EQ(Read("CS1_lifeTimeWish_totalNumber"), std::to_string(count));
    for (int n = 0; n < count; ++n)
    {
        // The database's index and the panel's position are used as the same number, so the panel
        // must keep the database's order.
        const Wishes::Event* wish = wishes.database->GetLifetimeWishByIndex(n);
        ASSERT_NE(wish, nullptr);
        SCOPED_TRACE(wish->GetEventId());
        std::smatch set;
        // The three groups are the three strings of the set in file order: set[2] is the name and
        // set[3] the heads-up description. The match points into wishesObject, which therefore has
        // to stay alive and unchanged while the groups are read.
        ASSERT_TRUE(std::regex_search(wishesObject, set,
                                      std::regex("\"id\": " + std::to_string(wish->GetStringSetId()) +
                                                 ", \"strings\": \\[\"([^\"]*)\", \"([^\"]*)\",\\s*\"([^\"]*)\"\\]")))
            << wishesObject;
        const std::string position = std::to_string(n);
        EXPECT_EQ(shown(narrow(movie.Fetch(("getloc:CS1_lifeTimeWish_" + position).c_str()).value_or(u""))),
                  set[2].str());
        EXPECT_EQ(shown(narrow(movie.Fetch(("getloc:CS1_infos_item_" + position).c_str()).value_or(u""))),
                  set[3].str());
    }
}

// The name must match exactly, including case and with nothing after it. One panel hears all the
// wrong names in turn, so an exit request raised by an earlier one would still be seen.
TEST_F(Wish, TheValidationPanelHearsOnlyValidate)
{
    UI::CSValidateTarget validate;
    for (const char* name : {"", "Validate", "validate_", "lvl2_0"})
    {
        validate.OnButtonSelect(name);
        EXPECT_FALSE(validate.IsExitRequested()) << name;
    }
    validate.OnButtonSelect("validate");
    EXPECT_TRUE(validate.IsExitRequested());
}

} // namespace
