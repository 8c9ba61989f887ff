// The UIDB store and the movie's side of it: the records and their first
// values, reads and writes by name and type through the router, the life
// between init and shutdown, and the appearance code's view of it.
#include "ui/core/text/UIDB.h"

#include "appearance/record/MakGameServices.h"
#include "engine/core/EGraphics.h"
#include "game/GameTextServices.h"
#include "tests/support/WideText.h"
#include "tests/support/uiplayer/RecordingUIHost.h"
#include "ui/core/base/UIRouter.h"
#include "ui/core/text/UIDBTarget.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace
{

using widetest::Narrow;
using widetest::Wide;

// The movie on the far side of the router, the store filled.
struct Store : ::testing::Test
{
    // The constructor's body runs after host, router, target and movie are built, and the
    // destructor's body before they go, so the store is filled and emptied while the movie's side
    // still stands.
    Store() { UIDB::UIDBInit(); }
    ~Store() override { UIDB::UIDBShutdown(); }

    RecordingUIHost host;
    UIRouter router;
    UIDBTarget target;
    // The movie keeps a reference to the router, so it is declared after it and destroyed before
    // it.
    MovieSide movie{router};
};

TEST(UIDBTable, FiftySixRecordsInTheirOrderWithTheirFirstValues)
{
    // The ScreenWidth and ScreenHeight records take their first values from the device in _pGfx
    // while the store is filled. The device is a local, so the pointer is swapped only around
    // UIDBInit and put back before a check can fail.
    EGraphics device;
    device.SetScreenSize(640, 480);
    EGraphics* const saved = _pGfx;
    _pGfx = &device;
    UIDB::UIDBInit();
    _pGfx = saved;

    const UIDBData::Record* table = UIDB::GetTable();
    int strings = 0;
    for (int i = 0; i < UIDB::kRecordCount; ++i)
    {
        // This build of the table holds no float record, which is why a float read by the movie
        // finds nothing further down. The comparison below it adds 1 for a string record and 0 for
        // another type.
        EXPECT_NE(table[i].type, UIDBData::kTypeFloat) << table[i].name;
        strings += table[i].type == UIDBData::kTypeString;
    }
    EXPECT_EQ(strings, 29);
    struct Case
    {
        // The position in the table is part of what is checked: a record added in the middle
        // shifts the rows behind it and fails them.
        int index;
        const char* name;
        int type;
        int number;
        // Null marks an integer row, compared by number; for a string row the number is not looked
        // at.
        const char* text;
    };
    // Some first values are easy to get wrong: Item_Count00 starts at "0" but Item_Count11 at
    // "11", dayofweek is one space while tavoleons is empty, and the ids without a choice start at
    // -1.
    const Case cases[] = {
        {0, "hours", 'i', 12, nullptr},
        {3, "meridian", 's', 0, "PM"},
        {5, "dayofweek", 's', 0, " "},
        {6, "tavoleons", 's', 0, ""},
        {9, "XBoxSaveGameAdditionalBlocksRequired", 'i', 912, nullptr},
        {14, "MAK_gender", 'i', 8192, nullptr},
        {16, "MAK_neighborID", 'i', -1, nullptr},
        {17, "MAK_cfcModListStr", 's', 0, "0000000"},
        {22, "Item_Count00", 's', 0, "0"},
        {33, "Item_Count11", 's', 0, "11"},
        {38, "MEM_source", 'i', -1, nullptr},
        {42, "ScreenWidth", 'i', 640, nullptr},
        {43, "ScreenHeight", 'i', 480, nullptr},
        {49, "PartTime", 's', 0, " (Part-Time)"},
        {55, "FishQuality", 's', 0, " "},
    };
    for (const Case& c : cases)
    {
        const UIDBData::Record& record = table[c.index];
        EXPECT_STREQ(record.name, c.name) << c.index;
        EXPECT_EQ(record.type, c.type) << c.name;
        if (c.text)
            EXPECT_EQ(Narrow(record.value.s), c.text) << c.name;
        else
            EXPECT_EQ(record.value.i, c.number) << c.name;
        // The look-up by name and type must give the address of the table's own record, not of a
        // copy or of a namesake at another place.
        EXPECT_EQ(UIDB::UIDBFindRecord(c.name, c.type), &record);
    }
    UIDB::UIDBShutdown();
}

// The player's names start as the language's UI texts, or their keys when
// the language has none.
TEST(UIDBTable, TheNamesStartLocalised)
{
    struct Names : GameTextServices
    {
        // The text is a member, so the pointer handed out by GetUIString stays good as long as the
        // service itself.
        std::vector<unsigned short> robin = Wide("Robin");
        const unsigned short* GetUIString(const char* name) override
        {
            // One key alone has a text. Null for the others drives the fall-back, in which the key
            // itself becomes the name.
            return std::strcmp(name, "default_player1_first_name") == 0 ? robin.data() : nullptr;
        }
    } names;
    SetGameTextServices(&names);
    UIDB::UIDBInit();
    // The service is gone before the names are read, so the answers below can come only from what
    // init put in the store.
    SetGameTextServices(nullptr);
    EXPECT_EQ(Narrow(UIDB::UIDBGetString("Player1FirstName")), "Robin");
    EXPECT_EQ(Narrow(UIDB::UIDBGetString("Player1LastName")), "default_player1_last_name");
    // The family name starts from the last name's key; it has none of its own.
    EXPECT_EQ(Narrow(UIDB::UIDBGetString("FamilyName")), "default_player1_last_name");
    UIDB::UIDBShutdown();
}

TEST_F(Store, TheMovieReadsByTypeAndName)
{
    // The unit 0xEB goes in here and the movie gets it back as the two UTF-8 bytes C3 AB.
    UIDB::UIDBSetString("TavName", Wide("Zo\xeb").data());
    struct Case
    {
        std::string name;
        // No value means that the read got no answer at all, which the movie can tell from an
        // empty string such as tavoleons gives.
        std::optional<std::string> answer;
    };
    // The first letter of the type part decides, so "integer" reads like "i". A name that is
    // missing or of another type still answers "0" for an integer and "0.000000" for a float, but
    // nothing for a string, and an unknown type answers nothing. The limit for a part is 127
    // characters: a key of 127 is looked up and gives "0", one of 128 gets no answer.
    const std::vector<Case> cases = {
        {"uidb:i:hours", "12"},
        {"uidb:s:hours", std::nullopt},
        {"uidb:f:hours", "0.000000"},
        {"uidb:x:hours", std::nullopt},
        {"uidb:integer:hours", "12"},
        {"uidb:i:MEM_source", "-1"},
        {"uidb:s:meridian", "PM"},
        {"uidb:s:TavName", "Zo\xc3\xab"},
        {"uidb:s:tavoleons", ""},
        {"uidb:i:meridian", "0"},
        {"uidb:i:nosuchrecord", "0"},
        {"uidb:s:nosuchrecord", std::nullopt},
        {"uidb:i:hours:more", "0"},
        {"uidb:", std::nullopt},
        // Parts longer than the movie sends are no record.
        {"uidb:i:" + std::string(127, 'k'), "0"},
        {"uidb:i:" + std::string(128, 'k'), std::nullopt},
        {"uidb:" + std::string(128, 'i') + ":hours", std::nullopt},
    };
    // The name is shortened in the message because the longest rows run past 128 characters.
    for (const Case& c : cases)
        EXPECT_EQ(movie.Read(c.name.c_str()), c.answer) << c.name.substr(0, 40);
}

TEST_F(Store, TheMovieWritesNeedATypeAndAKey)
{
    struct Case
    {
        const char* name;
        const char* value;
        // Both records are checked after each write, so a value that lands in the wrong one shows
        // up too.
        int mood;
        const char* tavName;
    };
    // The rows keep bare pointers, so this string has to outlive the table below.
    const std::string longText(100, 'n');
    // The rows that expect 0 and an empty name are mostly writes that must be dropped: an empty
    // type or key, a part too many, a wrong prefix, an unknown type, a null value, or a type that
    // is not the record's. A text without digits written to an integer also ends as 0.
    const Case cases[] = {
        {"uidb:i:MoodMeter", "7", 7, ""},
        {"uidb:integer:MoodMeter", "-3", -3, ""},
        {"uidb:i:MoodMeter", "not a number", 0, ""},
        {"uidb:i:", "9", 0, ""},
        {"uidb::MoodMeter", "9", 0, ""},
        {"uidb:i:MoodMeter:x", "9", 0, ""},
        {"uidbi:MoodMeter", "9", 0, ""},
        {"uidb:q:MoodMeter", "9", 0, ""},
        {"uidb:i:MoodMeter", nullptr, 0, ""},
        {"uidb:s:MoodMeter", "9", 0, ""},
        {"uidb:i:TavName", "9", 0, ""},
        {"uidb:s:TavName", "Zo\xc3\xab", 0, "Zo\xeb"},
        {"uidb:s:TavName", longText.c_str(), 0, nullptr},
    };
    for (const Case& c : cases)
    {
        // Each row starts from 0 and an empty name; without this the -3 of the second row would
        // still stand in the rows that expect no change.
        UIDB::UIDBSetInt("MoodMeter", 0);
        UIDB::UIDBSetString("TavName", Wide("").data());
        movie.Write(c.name, c.value);
        EXPECT_EQ(UIDB::UIDBGetInt("MoodMeter"), c.mood) << c.name << " = " << (c.value ? c.value : "(null)");
        // A null name marks the row with the 100 letters, of which the store keeps 63.
        if (c.tavName)
            EXPECT_EQ(Narrow(UIDB::UIDBGetString("TavName")), c.tavName) << c.name;
        else
            EXPECT_EQ(Narrow(UIDB::UIDBGetString("TavName")), std::string(63, 'n')) << "cut to 63 units";
    }
}

TEST_F(Store, NothingIsKeptOutsideInitAndShutdown)
{
    // The 7 differs from the record's first value 0, so the read after the next init shows whether
    // the old value was really dropped.
    UIDB::UIDBSetInt("MoodMeter", 7);
    UIDB::UIDBShutdown();
    EXPECT_FALSE(UIDB::IsInitialized());
    // Without a store the answers are those for an unknown record: nothing for a string, "0" for
    // an integer. The setters report false.
    EXPECT_EQ(movie.Read("uidb:s:meridian"), std::nullopt);
    EXPECT_EQ(movie.Read("uidb:i:MoodMeter"), "0");
    EXPECT_EQ(UIDB::UIDBGetString("meridian"), nullptr);
    EXPECT_FALSE(UIDB::UIDBSetInt("MoodMeter", 5));
    EXPECT_FALSE(UIDB::UIDBSetString("meridian", Wide("AM").data()));
    EXPECT_EQ(UIDB::UIDBGetFloat("hours"), 0.0f);

    UIDB::UIDBInit();
    EXPECT_EQ(movie.Read("uidb:s:meridian"), "PM");
    EXPECT_EQ(movie.Read("uidb:i:MoodMeter"), "0") << "the first value again";
    UIDB::UIDBInit();
    // The changed text tells a refilled store from an untouched one: after the init that follows,
    // "PM" would mean that the first values had been written again.
    EXPECT_TRUE(UIDB::UIDBSetString("meridian", Wide("AM").data()));
    UIDB::UIDBInit();
    EXPECT_EQ(movie.Read("uidb:s:meridian"), "AM") << "a second init while initialised changes nothing";
}

// The appearance code's UIDB answers come from the store; its other answers
// from the service installed before.
TEST_F(Store, TheAppearanceCodeReadsAndWritesTheStore)
{
    struct Shell : MakGameServices
    {
        bool IsAllClothingCheatOn() override { return true; }
        // The 99 is a decoy. A 3 further down proves that the store answered and not this service.
        int UIDBGetInt(const char*) override { return 99; }
    } shell;
    // The shell must be in place first, since the store's service passes the questions it does not
    // answer itself to the one it finds installed.
    SetMakGameServices(&shell);
    UIDB::InstallGameServices();
    // Installing twice must not make the service its own predecessor; the cheat question below
    // would then never reach the shell.
    UIDB::InstallGameServices();
    MakGameServices& services = GetMakGameServices();
    EXPECT_TRUE(services.IsAllClothingCheatOn());
    // The shell does not override this one, so the null is the base class's own answer, passed on.
    EXPECT_EQ(services.GetCreateATavDatabase(), nullptr);
    UIDB::UIDBSetInt("MAK_mode", 3);
    EXPECT_EQ(services.UIDBGetInt("MAK_mode"), 3);
    EXPECT_EQ(services.UIDBGetInt("MAK_neighborID"), -1);
    services.UIDBSetInt("MAK_gender", 4096);
    EXPECT_EQ(UIDB::UIDBGetInt("MAK_gender"), 4096);
    EXPECT_EQ(Narrow(services.UIDBGetString("MAK_cfcModListStr")), "0000000");
    // MAK_mode is an integer record, so asking for it as a string gives null and not "3".
    EXPECT_EQ(services.UIDBGetString("MAK_mode"), nullptr);
    // The shell is a local of this test and must not stay reachable through the global once the
    // test ends.
    SetMakGameServices(nullptr);
}

} // namespace
