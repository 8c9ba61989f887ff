// The globals' texts: the language's look-ups with the key shown for what
// it lacks, the household names, the formatters through the game's shell,
// and the world database's level data and lighting sequences.
#include "game/globals/EGlobal.h"

#include "engine/formats/data/ERQuickdata.h"
#include "game/CareerTexts.h"
#include "game/GameTextServices.h"
#include "simulation/base/common/BString.h"
#include "simulation/objects/services/ObjectShellServices.h"
#include "simulation/objects/services/SubstitutionTokens.h"
#include "tools/disc/gamedata/QuickdataCompiler.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace
{

// Only the text up to the first NUL gets through, since the string is passed on as a plain C
// pointer.
BString2 W(const std::string& text)
{
    return WidenText(text.c_str());
}

// Each unit is cut to its low byte, so this suits plain ASCII expectations only. A null pointer
// gives the same empty string as an empty text, which is why the tests look at GetKey() or the
// text pointer where the two must be told apart.
std::string N(const unsigned short* text)
{
    std::string out;
    for (; text && *text; ++text)
        out.push_back(static_cast<char>(*text));
    return out;
}

std::string N(const BString2& text)
{
    return N(text.c_str());
}

// A language of a few texts, by name and by id.
class Language : public GameTextServices
{
public:
    // Registers itself and its shell as the process-wide services, so a test has to create one
    // before its first look-up. The key "ok" stands in both name maps with different texts, which
    // lets a test see which map answered.
    Language()
    {
        AddUI("ok", "Okay");
        AddUI("time format", "<hour>|<min>|<am-pm>");
        AddUI("time seperator", ":");
        AddUI("money_less_than_1000", "$<100s>");
        AddUI("money_greater_than_999", "$<1000s>,<100s>");
        mByName["ok"] = W("Okay (not a UI text)");
        mById[77] = W("Seventy-seven");
        SetGameTextServices(this);
        SetObjectShellServices(&mShell);
    }
    // The body runs before the maps and mShell are destroyed, so no global service pointer
    // outlives the object it points to.
    ~Language() override
    {
        SetObjectShellServices(nullptr);
        SetGameTextServices(nullptr);
    }
    // The pointer returned belongs to the map's own string and holds only while this object lives.
    // An unknown id gives null, not an empty text.
    const unsigned short* GetString(unsigned int key, bool) override
    {
        const auto found = mById.find(key);
        return found == mById.end() ? nullptr : found->second.c_str();
    }
    const unsigned short* GetString(const char* name) override { return Find(mByName, name); }
    const unsigned short* GetUIString(const char* name) override { return Find(mByUIName, name); }

private:
    void AddUI(const char* name, const char* text) { mByUIName[name] = W(text); }
    // Uses find, because operator[] would insert an empty text for an unknown name and a missing
    // key would then look like a present one.
    static const unsigned short* Find(const std::map<std::string, BString2>& texts, const char* name)
    {
        const auto found = texts.find(name);
        return found == texts.end() ? nullptr : found->second.c_str();
    }

    std::map<std::string, BString2> mByName;
    std::map<std::string, BString2> mByUIName;
    std::map<unsigned int, BString2> mById;
    CareerShellServices mShell;
};

TEST(GlobalTexts, AKeyTheLanguageLacksShowsItself)
{
    Language language;
    EXPECT_EQ(N(_globals.GetNewUIString("ok").c_str()), "Okay") << "a UI text by default";
    EXPECT_EQ(N(_globals.GetNewUIString("ok", false).c_str()), "Okay (not a UI text)");
    // "time format" was added through AddUI alone, so with the UI flag off the look-up misses and
    // the result carries the key.
    EXPECT_STREQ(_globals.GetNewUIString("time format", false).GetKey(), "time format")
        << "a UI text is not found among the others";
    const ELocString missing = _globals.GetNewUIString("no_such_key", false);
    EXPECT_STREQ(missing.GetKey(), "no_such_key");
    EXPECT_EQ(missing.text, nullptr);
    EXPECT_EQ(N(GetObjectShellServices().GetNewUIString("no_such_key", true)), "no_such_key")
        << "the simulation's texts show the key too";
    EXPECT_EQ(N(GetObjectShellServices().GetNewUIString("ok", true)), "Okay");
    // These four give neither key nor text, unlike the missing name above, which still has its key
    // to show.
    for (const ELocString& empty : {_globals.GetNewUIString(nullptr), _globals.GetNewUIString(0),
                                    _globals.GetLiveModeMenuUIString("ok"), _globals.HouseNameText(nullptr)})
    {
        EXPECT_EQ(empty.GetKey(), nullptr);
        EXPECT_EQ(N(empty.c_str()), "");
    }
    EXPECT_EQ(N(_globals.GetNewUIString(77).c_str()), "Seventy-seven");
    EXPECT_EQ(N(_globals.GetPDAString("ok", true).c_str()), "Okay");
    // The fixture's maps do not hold this name, so it does not come from the language.
    EXPECT_EQ(N(_globals.HouseNameText("any").c_str()), "Dudad Eraza");
}

TEST(GlobalTexts, ClockAndMoneyTextsThroughTheGamesShell)
{
    Language language;
    BString2 time;
    // Hour 13 becomes 1 with "pm", and minute 5 is padded to 05. The bars come from the "time
    // format" template, and the separator text plays no part in the result.
    EXPECT_TRUE(GetTimeString(13, 5, nullptr, time));
    EXPECT_EQ(N(time), "1|05|pm");
    struct Case
    {
        int amount;
        const char* text;
    };
    // 1005 is above 999, so it takes the two-group template as 1 and a padded 005, while 42 takes
    // the short one. For -2500 the minus goes before the symbol, and 5000000 is held at 999,999.
    for (const Case& c : {Case{1005, "$1,005"}, Case{42, "$42"}, Case{-2500, "-$2,500"}, Case{5000000, "$999,999"}})
    {
        BString2 out;
        EXPECT_TRUE(GetMoneyString(c.amount, out, kMoneySymbol)) << c.amount;
        EXPECT_EQ(N(out), c.text) << c.amount;
    }
    // Filled beforehand so that the check below proves a failed call leaves the caller's string as
    // it was.
    BString2 kept = W("kept");
    EXPECT_FALSE(GetMoneyString(5, kept, kMoneyNoSymbol)) << "this language has no plain template";
    EXPECT_EQ(N(kept), "kept");
}

TEST(GlobalTexts, AHashMarkedHouseholdNameBecomesItsFamilyName)
{
    struct Case
    {
        std::string name;
        std::string expected;
    };
    // Only a mark in first place is removed, so "A#Smith" stays whole. The last case has 71
    // characters: the mark goes, then the 70 left are cut to 64.
    const Case cases[] = {
        {"#Smith", "Smith"}, {"Smith", "Smith"},     {"", ""},
        {"#", ""},           {"A#Smith", "A#Smith"}, {"#" + std::string(70, 'x'), std::string(64, 'x')},
    };
    for (const Case& c : cases)
    {
        BString2 name = W(c.name);
        _globals.GetNghFamilyName(name);
        EXPECT_EQ(N(name), c.expected) << c.name;
    }
}

TEST(GlobalTexts, TheTokensAreSetUpAgain)
{
    // The pointer itself is kept for comparison, so the second set-up must yield the same address
    // and not merely an equal word. Setting it to null first proves that the call really writes
    // it.
    const unsigned short* word = _sHoursLookup;
    _sHoursLookup = nullptr;
    _globals.SetupSubstitutionStrings();
    EXPECT_EQ(_sHoursLookup, word);
    EXPECT_EQ(N(_sHoursLookup), "hour");
    // The token is two characters, a backslash and an n, not a line break.
    EXPECT_EQ(N(_sNewLine), "\\n");
    EXPECT_EQ(N(_sButton3NGC), "Button3");
}

// A world database of two lighting sequences and one level.
class GlobalWorldTables : public ::testing::Test
{
protected:
    GlobalWorldTables()
    {
        // The level refers to "Night" and not to "Default", so its own lighting (12 hours) can be
        // told from the fallback (24 hours).
        const std::string source = R"({"records": [
          {"name": "LevelData", "size": 32, "fields": [
             {"name": "lighting", "type": "row:LevelLightingSequence", "offset": 0},
             {"name": "mark", "type": "i32", "offset": 4}]}],
          "tables": [
          {"name": "LevelLightingSequence", "fields": [{"name": "hours", "type": "f32"}],
           "rows": [{"name": "Default", "hours": 24.0}, {"name": "Night", "hours": 12.0}]},
          {"name": "WorldData", "fields": [{"name": "levels", "type": "vector:record:LevelData", "offset": 0}],
           "rows": [{"name": "World", "levels": [{"lighting": "Night", "mark": 7}]}]}]})";
        std::string error;
        const bool ok = tavsdisc::CompileCompactTables(source, mBlob, error);
        // EXPECT is used because GoogleTest's fatal ASSERT macros cannot be used in a constructor.
        EXPECT_TRUE(ok) << error;
        // The extra zero byte has to be added before data() is taken, since push_back may move the
        // buffer. The size given to the image leaves that byte out.
        mBlob.push_back(0);
        mImage = EQImage(mBlob.data(), static_cast<unsigned int>(mBlob.size() - 1));
        // The && keeps the fix-up from running on a blob that failed to compile.
        EXPECT_TRUE(ok && ERQuickdata::FixupExQuickdata(mImage, mBlob.data()));
        tables = EQTableSet(&mImage, 16);
    }

    EQTableSet tables;

private:
    tavsdisc::Bytes mBlob;
    EQImage mImage;
};

TEST_F(GlobalWorldTables, HousesFindTheirLevelDataAndLightingOrTheDefault)
{
    // Houses count from 1, so house 1 is the first entry of "levels".
    const ERQRow level = EGlobal::GetLevelData(&tables, 1);
    ASSERT_TRUE(level);
    // Fields are read by byte offset: 4 is where the record layout above puts "mark".
    EXPECT_EQ(level.I32(4), 7);
    EXPECT_FLOAT_EQ(EGlobal::GetHouseLightingSequence(&tables, 1).F32(0), 12.0f);
    // These lie below, far below and just past the single level. None has level data, yet each
    // still gets a lighting sequence, the default row.
    for (int house : {0, -1, 2})
    {
        EXPECT_FALSE(EGlobal::GetLevelData(&tables, house)) << house;
        EXPECT_EQ(EGlobal::GetHouseLightingSequence(&tables, house), EGlobal::GetDefaultLightingSequence(&tables))
            << house;
    }
    EXPECT_FLOAT_EQ(EGlobal::GetDefaultLightingSequence(&tables).F32(0), 24.0f);
    EXPECT_TRUE(EGlobal::GetWorldData(&tables));
    EXPECT_FALSE(EGlobal::GetWorldData(nullptr));
    EXPECT_FALSE(EGlobal::GetDefaultLightingSequence(nullptr));
    // Without tables there is no default row to fall back on either, so the result is empty.
    EXPECT_FALSE(EGlobal::GetHouseLightingSequence(nullptr, 1));
}

// The UI database's wish categories and relationship rows.
TEST(GlobalUITables, WishCategoryTextsAndRelationshipRows)
{
    // Needed because the wish items hold text ids, which are resolved through the language: 77 is
    // the one id it knows.
    Language language;
    // Both rows carry category 3 and item 9 is only in the second, so a search going past the
    // first match would show. Row r0 holds key 0, so an empty answer for 0 means the key was
    // refused, not that it was absent.
    const std::string source = R"({"records": [
      {"name": "WishItem", "size": 12, "fields": [
         {"name": "id", "type": "u16", "offset": 0}, {"name": "text", "type": "i32", "offset": 4}]}],
      "tables": [
      {"name": "WantCategory", "rowSize": 8, "fields": [
         {"name": "category", "type": "i32", "offset": 0},
         {"name": "items", "type": "vector:record:WishItem", "offset": 4}],
       "rows": [{"name": "a", "category": 3, "items": [{"id": 1, "text": 5}, {"id": 2, "text": 77}]},
                {"name": "b", "category": 3, "items": [{"id": 9, "text": 77}]}]},
      {"name": "RelationshipTable", "rowSize": 24, "fields": [
         {"name": "key", "type": "u32", "offset": 0}, {"name": "value", "type": "i32", "offset": 4}],
       "rows": [{"name": "r0", "key": 0, "value": 1}, {"name": "r1", "key": 12, "value": 2}]}]})";
    tavsdisc::Bytes blob;
    std::string error;
    ASSERT_TRUE(tavsdisc::CompileCompactTables(source, blob, error)) << error;
    blob.push_back(0);
    EQImage image(blob.data(), static_cast<unsigned int>(blob.size() - 1));
    ASSERT_TRUE(ERQuickdata::FixupExQuickdata(image, blob.data()));
    const EQTableSet tables(&image, 16);

    // Category 3 finds row "a", its item 2 holds text id 77, and the language turns that into the
    // words.
    EXPECT_EQ(N(_globals.GetWishesCategoryString(&tables, 3, 2).c_str()), "Seventy-seven");
    EXPECT_EQ(N(_globals.GetWishesCategoryString(&tables, 3, 9).c_str()), "")
        << "the second row of a category is not searched";
    EXPECT_EQ(N(_globals.GetWishesCategoryString(&tables, 4, 1).c_str()), "");
    EXPECT_EQ(N(_globals.GetWishesCategoryString(nullptr, 3, 2).c_str()), "");
    EXPECT_EQ(EGlobal::GetRelationshipTableRow(&tables, 12).I32(4), 2);
    EXPECT_FALSE(EGlobal::GetRelationshipTableRow(&tables, 0)) << "key 0 is no key, though a row holds it";
    EXPECT_FALSE(EGlobal::GetRelationshipTableRow(&tables, 13));
    EXPECT_FALSE(EGlobal::GetRelationshipTableRow(nullptr, 12));
}

} // namespace
