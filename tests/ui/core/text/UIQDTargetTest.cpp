// Quick-data texts and the tag substitution: the brace forms and the angle
// tags with their UIDB values, the cut at the scratch's and the caller's
// size, and the movie's "qd:" reads beside the UI's own look-up.
#include "ui/core/text/UIQDTarget.h"

#include "game/GameTextServices.h"
#include "tests/support/WideText.h"
#include "tests/support/uiplayer/RecordingUIHost.h"
#include "ui/core/base/UIObjectLinks.h"
#include "ui/core/base/UIRouter.h"
#include "ui/core/text/UIDB.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace
{

using widetest::Narrow;
using widetest::Wide;

struct Keyboard : UIKeyboardEntry
{
    // The units live in the object, so the pointer stays good between calls. Whichever keyboard
    // tag asks, the answer is "typed".
    std::vector<unsigned short> entry = Wide("typed");
    const unsigned short* GetCurrentEntry() override { return entry.data(); }
};

struct Substitution : ::testing::Test
{
    Substitution() { UIDB::UIDBInit(); }
    ~Substitution() override
    {
        // A test installs a keyboard from its own stack, which is gone by the time this runs. Only
        // the pointer is cleared here, so that the next test starts without one.
        SetUIKeyboardEntry(nullptr);
        UIDB::UIDBShutdown();
    }

    // The text after substitution in a buffer of `capacity` units, and
    // whether anything was replaced.
    static std::pair<std::string, bool> Substitute(const std::string& text, const char* first = nullptr,
                                                   const char* second = nullptr, int capacity = 4096)
    {
        std::vector<unsigned short> buffer = Wide(text.c_str());
        // The buffer is at least as long as the text with its terminator, even where the capacity
        // told to the substitution is smaller.
        buffer.resize(static_cast<std::size_t>(capacity) > buffer.size() ? static_cast<std::size_t>(capacity)
                                                                         : buffer.size());
        // Both vectors are named so that their units live through the call. A missing argument is
        // passed as null, which is not the same as an empty string.
        const std::vector<unsigned short> a = Wide(first ? first : "");
        const std::vector<unsigned short> b = Wide(second ? second : "");
        const bool replaced = UIQDTarget::UIQDSubstitutionStrings(buffer.data(), capacity, first ? a.data() : nullptr,
                                                                  second ? b.data() : nullptr);
        // The substitution works in place, so the result is read from the buffer that held the
        // text.
        return {Narrow(buffer.data()), replaced};
    }
};

TEST_F(Substitution, BraceFormsOrElseAngleTags)
{
    // The two hour records get the same number to show the difference in form: the 24-hour tag
    // pads it to "07", the other gives "7".
    UIDB::UIDBSetInt("hours24", 7);
    UIDB::UIDBSetInt("hours", 7);
    UIDB::UIDBSetInt("ChangingDays", -3);
    UIDB::UIDBSetString("tavoleons", Wide("120").data());
    UIDB::UIDBSetString("tavoleonsP2", Wide("45").data());
    UIDB::UIDBSetString("Player1FirstName", Wide("Robin").data());
    Keyboard keyboard;
    SetUIKeyboardEntry(&keyboard);
    struct Case
    {
        const char* text;
        const char* first;
        const char* second;
        const char* result;
        bool replaced;
    };
    // The angle rows lean on the store's first values where nothing was set: 34 minutes, 56
    // seconds, "PM". An unknown or unclosed tag stays as text, and known tags after an unknown one
    // are still replaced. In the brace rows the digit picks the source: 0 a stored value by name,
    // 1 and 2 the caller's strings, where the word after the dot does not matter. A form without
    // its closing brace takes the rest of the text with it, so "{1.no end" becomes "E". A null
    // string counts as empty, and "{9.x}" stays.
    const Case cases[] = {
        {"<hours24>", nullptr, nullptr, "07", true},
        {"<hour>", nullptr, nullptr, "7", true},
        {"<hour>:<minutes>:<seconds> <meridian>", nullptr, nullptr, "7:34:56 PM", true},
        {"<money2> and <money>", nullptr, nullptr, "45 and 120", true},
        {"<ChangingDays> days<PartTime>", nullptr, nullptr, "-3 days (Part-Time)", true},
        {"<kb_first_name>/<kb_current>/<kb_last_name>", nullptr, nullptr, "typed/typed/default_player1_last_name",
         true},
        {"<money", nullptr, nullptr, "<money", false},
        {"a < b <money", nullptr, nullptr, "a < b <money", false},
        {"<nosuchtag> <hour>", nullptr, nullptr, "<nosuchtag> 7", true},
        {"no tags at all", nullptr, nullptr, "no tags at all", false},
        // A brace keeps the angle tags as they are.
        {"{1.amount} <money>", "5", nullptr, "5 <money>", true},
        {"{2.x}-{1.y}", "one", "two", "two-one", true},
        {"Hi {0.TavFirstName}!", nullptr, nullptr, "Hi Robin!", true},
        {"{0.TavFirstName", nullptr, nullptr, "Robin", true},
        {"{0.TavFirst}", nullptr, nullptr, "{0.TavFirst}", false},
        {"{9.x} and {1", nullptr, nullptr, "{9.x} and {1", false},
        {"{1.no end", "E", nullptr, "E", true},
        {"[{1.}]", nullptr, nullptr, "[]", true},
        {"{", nullptr, nullptr, "{", false},
    };
    for (const Case& c : cases)
    {
        const auto [result, replaced] = Substitute(c.text, c.first, c.second);
        EXPECT_EQ(result, c.result) << c.text;
        EXPECT_EQ(replaced, c.replaced) << c.text;
    }
}

TEST_F(Substitution, AKeyboardThatIsNotThereTypesNothing)
{
    // The tag goes away even without a keyboard; it is replaced by an empty text and not left
    // standing.
    EXPECT_EQ(Substitute("[<kb_current>]").first, "[]");
}

TEST_F(Substitution, ResultsAreCutAtTheScratchAndAtTheCallersBuffer)
{
    // The tag gives an empty string, so 5000 letters remain. The caller's 6000 units would hold
    // them, but the scratch cuts them to 4095 and a terminator.
    const std::string longText = "{1.}" + std::string(5000, 'x');
    const auto [cut, replaced] = Substitute(longText, "", nullptr, 6000);
    EXPECT_TRUE(replaced);
    EXPECT_EQ(cut, std::string(4095, 'x'));

    struct Case
    {
        const char* text;
        int capacity;
        const char* result;
    };
    // The capacity counts the terminator: 4 units leave "abc" of "abcdef", 2 leave "3" of "34",
    // and 1 leaves room for the terminator alone.
    const Case cases[] = {
        {"{1.}", 4, "abc"},
        {"<minutes>", 2, "3"},
        {"<money2>", 1, ""},
    };
    for (const Case& c : cases)
    {
        UIDB::UIDBSetString("tavoleonsP2", Wide("45").data());
        // The fill value marks units that nobody wrote. Sixteen units hold the longest text here,
        // "<minutes>" with its terminator, which takes ten.
        std::vector<unsigned short> buffer(16, 0xFFFF);
        const std::vector<unsigned short> text = Wide(c.text);
        std::copy(text.begin(), text.end(), buffer.begin());
        const std::vector<unsigned short> first = Wide("abcdef");
        UIQDTarget::UIQDSubstitutionStrings(buffer.data(), c.capacity, first.data(), nullptr);
        EXPECT_EQ(Narrow(buffer.data()), c.result) << c.text;
        // The first unit behind the capacity must be as it was before the call. For "<minutes>"
        // with 2 units that is the text's own third letter, 'i'; where the text ends earlier it is
        // the fill value.
        EXPECT_EQ(buffer[static_cast<std::size_t>(c.capacity)],
                  c.capacity < static_cast<int>(text.size()) ? text[static_cast<std::size_t>(c.capacity)] : 0xFFFF)
            << "nothing written past the buffer: " << c.text;
    }
    EXPECT_FALSE(UIQDTarget::UIQDSubstitutionStrings(nullptr, 16, nullptr, nullptr));
}

// The movie reads quick-data texts through the router; the UI's own code
// reads one more table, without substitution.
struct Quickdata : Substitution
{
    struct Texts : GameTextServices
    {
        // The first text carries a tag, so that the movie's substituted answer and the UI's plain
        // one differ.
        std::map<std::string, std::vector<unsigned short>> ui = {{"clock", Wide("<hour> o'clock")},
                                                                 {"hello", Wide("Hello")}};
        const unsigned short* GetUIString(const char* name) override
        {
            const auto at = ui.find(name);
            // The pointer leads into the map's own vector, which the address check at the end of
            // the test relies on.
            return at == ui.end() ? nullptr : at->second.data();
        }
    } texts;

    // The base class has filled the store by now, so these texts have no part in the records'
    // first values. The destructor takes the service away before its member goes.
    Quickdata() { SetGameTextServices(&texts); }
    ~Quickdata() override { SetGameTextServices(nullptr); }

    RecordingUIHost host;
    UIRouter router;
    UIQDTarget target;
    MovieSide movie{router};
};

TEST_F(Quickdata, TheMoviesTablesAndTheUIsOwn)
{
    struct Case
    {
        std::string name;
        // What the movie gets, where no value means no answer at all. The field after it is the
        // UI's own result for the same name, null when there is none.
        std::optional<std::string> answer;
        const char* text;
    };
    // The hours record starts at 12, hence "12 o'clock" for the movie. The part between table and
    // key does not matter: 0, x and nothing all work. HouseData gives one fixed text for the key
    // asked here. HUDStrings is the table that only the UI's own look-up knows, so the movie gets
    // an empty string for it.
    const std::vector<Case> cases = {
        {"qd:NewUIStrings:0:clock", "12 o'clock", "<hour> o'clock"},
        {"qd:PDAStrings:x:hello", "Hello", "Hello"},
        {"qd:HouseData::any", "Dudad Eraza", "Dudad Eraza"},
        {"qd:HUDStrings:0:clock", "", "<hour> o'clock"},
        {"qd:NewUIStrings:0:missing", "", nullptr},
        {"qd:Elsewhere:0:clock", "", nullptr},
        {"qd:NewUIStrings:clock", "", nullptr},
        {"qd:NewUIStrings:0:" + std::string(130, 'k'), "", nullptr},
        {"qd:a:b", std::nullopt, nullptr},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(movie.Read(c.name.c_str()), c.answer) << c.name;
        // This look-up bypasses the router and leaves "<hour>" as it is.
        const unsigned short* text = UIQDTarget::GetQuickdataText(c.name.c_str());
        if (c.text)
            EXPECT_EQ(Narrow(text), c.text) << c.name;
        else
            EXPECT_EQ(text, nullptr) << c.name;
    }
    EXPECT_EQ(UIQDTarget::GetQuickdataText("qd:HUDStrings:0:hello"), texts.ui["hello"].data())
        << "the language's own text, not a copy";
}

} // namespace
