// The on-screen keyboard as its movie drives it: fields and their limits,
// what each key does to the text and which sound it plays, the completion
// through the caller's router command, and the typeable keys of a row.
#include "ui/screens/system/keyboard/K2YTarget.h"

#include "engine/formats/data/ERQuickdata.h"
#include "game/GameTextServices.h"
#include "game/flow/StateMachineFlow.h"
#include "tests/support/WideText.h"
#include "tests/support/uiplayer/RecordingUIHost.h"
#include "ui/core/base/UIRouter.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace
{

using widetest::Narrow;
using widetest::Wide;
using Lines = std::vector<std::string>;

// Drives a keyboard the way its movie does. Writes and reads of K2Y_ variables go through
// MovieSide and the router, and the outcome is checked in the field texts, the callers' result
// buffers and the calls that FakeGame records. Services and texts are installed globally by the
// fixture, so its destructor has to take them off again. A test calls Start to lay down fields,
// then presses keys and looks at what changed; keys pressed without a started keyboard do nothing.
struct FakeGame : K2YTarget::Services
{
    void PlaySound(const char* name) override { sounds.emplace_back(name); }
    void RouterSetVariable(const char* name, const char* value) override
    {
        // Name and value become one string, so a single comparison such as "caller_done=next"
        // checks both.
        router.push_back(std::string(name) + "=" + value);
    }
    void Rumble() override { ++rumbles; }

    Lines sounds;
    Lines router;
    int rumbles = 0;
};

// UI texts by key; keys without a text answer none.
struct Texts : GameTextServices
{
    // The pointer reaches into the vector held by the map, so setting the same key again may leave
    // it dangling; setting other keys does not.
    const unsigned short* GetUIString(const char* name) override
    {
        const auto found = texts.find(name);
        return found == texts.end() ? nullptr : found->second.data();
    }
    void Set(const std::string& key, const char* text) { texts[key] = Wide(text); }
    std::map<std::string, std::vector<unsigned short>> texts;
};

// Requests a state and accepts it at once; the cast lets the exit test list states as plain
// numbers.
void SetFlowState(int state)
{
    StateMachineFlow::SetFlowRequest(static_cast<StateMachineFlow::eGameState>(state));
    StateMachineFlow::AcceptFlowRequest();
}

// The keyboard is a member, so it is built before the constructor body installs the services and
// destroyed after the destructor body removes them. Only what happens inside a test runs with
// FakeGame and Texts in place.
class Keyboard : public testing::Test
{
protected:
    Keyboard()
    {
        K2YTarget::SetServices(&game);
        SetGameTextServices(&texts);
        texts.Set("k2y_a", "a");
        texts.Set("k2y_ab", "ab");
    }
    ~Keyboard() override
    {
        StateMachineFlow::ResetFlowRequest();
        _quickdataman.SetCurrentLanguage(0);
        SetGameTextServices(nullptr);
        K2YTarget::SetServices(nullptr);
    }

    // Fields with the given initial texts, each with its result buffer.
    void Start(const std::vector<std::string>& initial, int inputMaximum = K2YTarget::kInputShort)
    {
        wide.clear();
        // The buffers live in the fixture because the keyboard fills them only at the last
        // K2Y_enter, long after Start has returned. They begin zeroed, so a field not yet
        // committed reads as an empty text. A second Start in the same test replaces them.
        results.assign(initial.size(), std::vector<unsigned short>(K2YTarget::kTextUnits, 0));
        std::vector<K2YTarget::KeyboardWorkOrder> orders(initial.size());
        for (std::size_t i = 0; i < initial.size(); ++i)
            wide.push_back(Wide(initial[i].c_str()));
        for (std::size_t i = 0; i < initial.size(); ++i)
            orders[i].Initialize("k2y_title_key", wide[i].data(), results[i].data());
        // Without this command the last K2Y_enter would commit the texts but leave the keyboard
        // active.
        keyboard.SetRouterCompletionString("caller_done");
        keyboard.StartUp(orders.data(), static_cast<int>(orders.size()), inputMaximum);
    }
    std::string Field(int i) const { return Narrow(keyboard.GetFieldText(i)); }
    // "(none)" keeps a variable nobody answered apart from one answered with an empty text, which
    // is what an inactive keyboard gives.
    std::string Read(const char* name) { return movie.Read(name).value_or("(none)"); }
    void Press(const char* name, const char* value = "") { movie.Write(name, value); }
    // Hands over the sounds since the last call and forgets them, so tests also call it just to
    // drop sounds they don't check.
    Lines Sounds()
    {
        Lines taken = game.sounds;
        game.sounds.clear();
        return taken;
    }

    // Declaration order matters: movie is bound to router, and keyboard comes after host and
    // router so that it is destroyed before them.
    RecordingUIHost host;
    UIRouter router;
    MovieSide movie{router};
    FakeGame game;
    Texts texts;
    K2YTarget keyboard;
    std::vector<std::vector<unsigned short>> wide;
    std::vector<std::vector<unsigned short>> results;
};

TEST_F(Keyboard, StartUpKeepsTenFieldsAtMostAndNoneLeavesItInactive)
{
    EXPECT_EQ(Read("K2Y_exists"), "loaded");
    EXPECT_EQ(Read("K2Y_name_length"), "") << "inactive before StartUp";
    EXPECT_EQ(Narrow(K2YTarget::GetCurrentEntry()), " ");
    keyboard.StartUp(nullptr, 0, 0);
    EXPECT_FALSE(keyboard.IsActive());
    Press("K2Y_add", "k2y_a");
    EXPECT_TRUE(Sounds().empty());

    // Twelve orders are given and ten are kept; the surplus is dropped without refusing the rest.
    Start(std::vector<std::string>(12, "x"));
    EXPECT_TRUE(keyboard.IsActive());
    EXPECT_EQ(keyboard.GetFieldCount(), 10);
    EXPECT_EQ(Read("K2Y_exists"), "loaded");
    EXPECT_EQ(Read("K2Y_name_length"), "1");
    EXPECT_EQ(Read("K2Y_player_num"), "0");
    EXPECT_EQ(Read("K2Y_mode"), "0");
}

// The cut for initial texts lies between 18 and 19 characters and is separate from the typing
// limit. An empty text stays empty and does not become a space.
TEST_F(Keyboard, AnInitialTextOf19CharactersBecomesOneSpace)
{
    Start({std::string(19, 'n'), std::string(18, 'n'), ""});
    EXPECT_EQ(Field(0), " ");
    EXPECT_EQ(Field(1), std::string(18, 'n')) << "longer than the limit of 8, kept whole";
    EXPECT_EQ(Field(2), "");
}

// In this table languages 2, 3 and 10 get 10 characters with kInputLong, while 1, 8 and 11 get 8.
// With kInputShort or the plain value 2, even language 3 gets 8.
TEST_F(Keyboard, TheFirstFieldsLimitFollowsTheLanguage)
{
    const struct
    {
        int language;
        int inputMaximum;
        const char* first;
    } cases[] = {
        {3, K2YTarget::kInputLong, "10"},  {1, K2YTarget::kInputLong, "8"},
        {2, K2YTarget::kInputLong, "10"},  {8, K2YTarget::kInputLong, "8"},
        {10, K2YTarget::kInputLong, "10"}, {11, K2YTarget::kInputLong, "8"},
        {3, K2YTarget::kInputShort, "8"},  {3, 2, "8"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.language);
        _quickdataman.SetCurrentLanguage(c.language);
        Start({"", ""}, c.inputMaximum);
        // The movie asks for the current field's limit, which right after Start is the first
        // field's.
        EXPECT_EQ(Read("K2Y_get_max_length"), c.first);
        EXPECT_EQ(keyboard.GetMaxLength(1), 8u) << "later fields always take 8";
    }
}

TEST_F(Keyboard, NothingTakesAFieldPastItsLimitAndARefusedKeyPlaysNothing)
{
    Start({"abcdefg"});
    // A key's text goes in whole or not at all: 7 + 2 = 9 is past 8, so not even the "a" of "ab"
    // is taken, while the single "a" below makes exactly 8.
    Press("K2Y_add", "k2y_ab");
    EXPECT_EQ(Field(0), "abcdefg") << "two characters would pass the limit of 8";
    EXPECT_TRUE(Sounds().empty());
    Press("K2Y_add", "k2y_a");
    EXPECT_EQ(Field(0), "abcdefga");
    EXPECT_EQ(Sounds(), Lines{"UI_SELECT"});
    for (const char* key : {"K2Y_add", "K2Y_space"})
    {
        Press(key, "k2y_a");
        EXPECT_EQ(Field(0), "abcdefga") << key;
        EXPECT_TRUE(Sounds().empty()) << key;
    }
    Press("K2Y_back");
    EXPECT_EQ(Field(0), "abcdefg");
    EXPECT_EQ(Sounds(), Lines{"UI_BACK"});
    Press("K2Y_space");
    // The space key puts in an underscore, which counts as a character: 7 + 1 gives the length 8
    // read below.
    EXPECT_EQ(Field(0), "abcdefg_");
    EXPECT_EQ(Sounds(), Lines{"UI_SELECT"});
    EXPECT_EQ(Read("K2Y_name_length"), "8");
    // A key without a text does nothing.
    Press("K2Y_back");
    Press("K2Y_add", "no_such_key");
    EXPECT_EQ(Field(0), "abcdefg");
    // The one sound is from the K2Y_back before it; the unknown key added none.
    EXPECT_EQ(Sounds(), Lines{"UI_BACK"});
}

TEST_F(Keyboard, AnInitialTextPastTheLimitCanOnlyShrink)
{
    Start({"", std::string(18, 'n')});
    // Moves on to the long second field; the sound of that move is then dropped so the refused
    // keys can be seen to be silent.
    Press("K2Y_enter");
    Sounds();
    Press("K2Y_space");
    Press("K2Y_add", "k2y_a");
    EXPECT_EQ(Field(1), std::string(18, 'n'));
    EXPECT_TRUE(Sounds().empty());
    Press("K2Y_back");
    // Back takes one character, 18 to 17, although the text is still well past the limit of 8.
    EXPECT_EQ(Field(1), std::string(17, 'n'));
}

TEST_F(Keyboard, BackOnAnEmptyFieldPlaysTheErrorAndChangesNothing)
{
    Start({""});
    Press("K2Y_back");
    EXPECT_EQ(Field(0), "");
    EXPECT_EQ(Sounds(), Lines{"UI_ERROR"});
}

TEST_F(Keyboard, EnterMovesToTheNextFieldAndOnTheLastCommitsAndSendsNext)
{
    Start({"ann", "lee"});
    Press("K2Y_enter");
    EXPECT_EQ(keyboard.GetCurrentField(), 1);
    EXPECT_EQ(Narrow(K2YTarget::GetCurrentEntry()), "lee");
    EXPECT_EQ(Sounds(), Lines{"UI_SELECT"});
    EXPECT_TRUE(game.router.empty());
    // Leaving a field writes nothing to its buffer yet; all the buffers are filled together when
    // the last field is confirmed.
    EXPECT_EQ(Narrow(results[0].data()), "");
    Press("K2Y_add", "k2y_a");
    Press("K2Y_enter");
    EXPECT_EQ(Narrow(results[0].data()), "ann");
    EXPECT_EQ(Narrow(results[1].data()), "leea");
    EXPECT_EQ(game.router, Lines{"caller_done=next"});
    // One sound for the typed key and one for the confirming enter.
    EXPECT_EQ(Sounds(), (Lines{"UI_SELECT", "UI_SELECT"}));
    // Inactive now: the movie's writes are ignored, its reads answer empty.
    EXPECT_FALSE(keyboard.IsActive());
    Press("K2Y_add", "k2y_a");
    EXPECT_EQ(Field(1), "leea");
    EXPECT_EQ(Read("K2Y_name_length"), "");
    EXPECT_EQ(Read("K2Y_exists"), "loaded");
}

TEST_F(Keyboard, WithoutACompletionCommandTheTextsAreCommittedButItStaysActive)
{
    std::vector<unsigned short> result(K2YTarget::kTextUnits, 0);
    const std::vector<unsigned short> initial = Wide("bo");
    K2YTarget::KeyboardWorkOrder order;
    order.Initialize("k2y_title_key", initial.data(), result.data());
    // Started by hand because the fixture's Start would set a completion command.
    keyboard.StartUp(&order, 1, 0);
    Press("K2Y_enter");
    EXPECT_EQ(Narrow(result.data()), "bo");
    EXPECT_TRUE(keyboard.IsActive());
    EXPECT_TRUE(game.router.empty());
}

TEST_F(Keyboard, ExitGoesBackAFieldAndOnTheFirstCancelsOnlyInStatesSixAndEight)
{
    const struct
    {
        int state;
        bool cancels;
    } cases[] = {{14, false}, {6, true}, {8, true}, {7, false}, {0, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.state);
        SetFlowState(c.state);
        // All cases share one fixture, so a "prev" from an earlier state must not carry over.
        // Start also works on a keyboard left active by a case that did not cancel.
        game.router.clear();
        Start({"a", "b"});
        Press("K2Y_enter");
        Sounds();
        // From the second field exit only steps back to the first, whatever the state; the state
        // counts for the next press.
        Press("K2Y_exit");
        EXPECT_EQ(keyboard.GetCurrentField(), 0);
        EXPECT_EQ(Sounds(), Lines{"UI_SELECT"});
        Press("K2Y_exit");
        EXPECT_EQ(game.router, c.cancels ? Lines{"caller_done=prev"} : Lines{});
        // An exit that is refused is silent, and the keyboard stays active.
        EXPECT_EQ(Sounds(), c.cancels ? Lines{"UI_SELECT"} : Lines{});
        EXPECT_EQ(keyboard.IsActive(), !c.cancels);
    }
}

TEST_F(Keyboard, ARowsKeybitsLeaveOutKeysThatAreNotOneTypeableCharacter)
{
    // The digits in a key's name are its keyboard, its row and two for the key, so these are keys
    // 00 to 09 of keyboard 1, row 2.
    for (int key = 0; key < 10; ++key)
        texts.Set("k2y_120" + std::to_string(key), "q");
    texts.Set("k2y_1210", "<");
    texts.Set("k2y_1211", ">");
    Start({""});
    EXPECT_EQ(Read("K2Y_kb1_row2"), "111111111100");
    // The movie's string has key 0 on the left, but in the number key 0 is the lowest bit: ten
    // typeable keys give 0x3FF.
    EXPECT_EQ(K2YTarget::GetKeybits(1, 2), 0x3FFu);

    // Each excluded character, a text of two and a missing text.
    const char* untypeable[] = {"_", " ", "$", "%", "\xA2", "/", "qq", ""};
    for (int key = 0; key < 8; ++key)
        texts.Set("k2y_030" + std::to_string(key), untypeable[key]);
    texts.Set("k2y_0308", "w");
    // Only key 8, the "w", counts, so the ninth place holds the single 1.
    EXPECT_EQ(Read("K2Y_kb0_row3"), "000000001000");
    // A row with no texts at all has no typeable key.
    EXPECT_EQ(Read("K2Y_kb2_row0"), "000000000000");
}

TEST_F(Keyboard, TheTitleIsTheCurrentFieldsTextWithItsTagsSubstituted)
{
    texts.Set("k2y_title_key", "Name:");
    texts.Set("k2y_first_name", "First");
    texts.Set("k2y_last_name", "Last");
    // Asks for text as the movie does, with the "getloc:" prefix. Narrowing unit by unit is enough
    // for the plain letters used here.
    auto fetch = [this](const char* name) {
        const std::optional<std::u16string> text = movie.Fetch((std::string("getloc:") + name).c_str());
        return text ? std::string(text->begin(), text->end()) : std::string("(none)");
    };
    EXPECT_EQ(fetch("K2Y_title"), "") << "inactive";
    Start({"x"});
    // The title comes from the key that Start gave the field in its work order.
    EXPECT_EQ(fetch("K2Y_title"), "Name:");
    EXPECT_EQ(fetch("K2Y_first_name"), "First");
    EXPECT_EQ(fetch("K2Y_last_name"), "Last");
}

TEST_F(Keyboard, TheMovieTellsTheGridItsKeysAndTheRolloverRumbles)
{
    Start({""});
    Press("K2Y_rgKey", "10:20:0:0:30:30");
    Press("K2Y_rgKey", "40:20:1:0:30:30");
    Press("K2Y_rgOffSetX", "100");
    Press("K2Y_rgOffSetY", "50");
    // Only the K2Y_rgKey writes add keys; the two offsets do not change the count.
    EXPECT_EQ(keyboard.GetGrid().GetKeyCount(), 2);
    Press("K2Y_Rollover");
    EXPECT_EQ(game.rumbles, 1);
}

} // namespace
