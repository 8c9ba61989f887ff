// The current language's tables as the game reads them from a disc's
// binaries: the files each language number reads, look-ups by key, by name,
// by UTF-16 name and by UI name, the placeholders of missing keys, and a
// change of language.
#include "ui/core/text/Localization.h"

#include "engine/formats/data/ERBinary.h"
#include "engine/resource/EResourceManager.h"
#include "foundation/io/EChecksum.h"
#include "game/GameTextServices.h"
#include "game/globals/EGlobal.h"
#include "tests/support/ResourceDisc.h"
#include "tests/support/WideText.h"
#include "tools/disc/gamedata/LocStringsWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using widetest::Narrow;
using widetest::Wide;

// Two languages of a few texts, written as the disc writer writes them.
constexpr char kEnglish[] = "1 = One\n"
                            "42000 = Hello\n"
                            "greeting = Good morning\n"
                            "ui:hud = The HUD\n"
                            "2 = Her text\n";
// Has no greeting and no keys 1 and 2, so a text left over from English would show after a change
// of language.
constexpr char kFrench[] = "42000 = Bonjour\n"
                           "ui:hud = L'affichage\n";
// Holds no texts, only a female line, which sends it down the gender branch of AddLanguage.
constexpr char kGender[] = "female 1 = 2\n";

// Wraps the bytes as a resource of the type "binaries". The id comes from the name alone, so the
// name must be spelled exactly as the loader's own file name.
tavsdisc::Resource Binary(const std::string& name, const tavsdisc::Bytes& bytes)
{
    return tavsdisc::Resource{tavsdisc::ResourceId(name),
                              tavsdisc::MakeResourceData(*tavsdisc::FindTypeFormat("binaries"), bytes)};
}

// Compiles one source and adds its resources to the list. It returns void because ASSERT_TRUE
// needs that; a failed assertion leaves only this function, and SetUp carries on with the next
// source.
void AddLanguage(std::vector<tavsdisc::Resource>& out, const std::string& name, const char* source)
{
    tavsdisc::LocStringsDesc desc;
    std::string error;
    ASSERT_TRUE(tavsdisc::CompileLocText(source, desc, error)) << error;
    tavsdisc::Bytes strings;
    tavsdisc::Bytes keys;
    // A source without texts is written as a gender map, one resource under the bare name. Any
    // other becomes two, for example loc_be_FRE_FR.strings and loc_be_FRE_FR.keys.
    if (desc.texts.empty())
    {
        out.push_back(Binary(name, tavsdisc::WriteLocGender(desc)));
        return;
    }
    tavsdisc::WriteLocStrings(desc, strings, keys);
    out.push_back(Binary(name + ".strings", strings));
    out.push_back(Binary(name + ".keys", keys));
}

// Gives each test a disc with English, French and the gender map but loads no language; a test
// picks one with LoadLanguageStrings or through the game's hook.
class LanguageTables : public ResourceDisc
{
protected:
    void SetUp() override
    {
        ResourceDisc::SetUp();
        std::vector<tavsdisc::Resource> binaries;
        AddLanguage(binaries, "loc_be_ENG_US", kEnglish);
        AddLanguage(binaries, "loc_be_FRE_FR", kFrench);
        AddLanguage(binaries, "loc.gender", kGender);
        // The disc has to be in place before the manager for its "binaries" folder is started.
        StartOn(tavsdisc::Disc{{tavsdisc::Folder{"binaries", binaries}}, {}});
        Start(_binaryman, "binaries");
    }
    void TearDown() override
    {
        // The loaded texts belong to the localization namespace, not to the fixture, so without
        // this the next test would begin with them. It comes before the base teardown, mirroring
        // the order of SetUp.
        localization::UnloadLanguageStrings();
        ResourceDisc::TearDown();
    }
};

TEST(LanguageFiles, EachLanguageNumberNamesItsOwnFilesOrNone)
{
    struct Case
    {
        int language;
        const char* strings;
        const char* keys;
    };
    // A null name stands for an id of 0 in both tables, the mark of a language without files.
    const Case cases[] = {
        {0, "loc_be_ENG_US.strings", "loc_be_ENG_US.keys"},
        {1, nullptr, nullptr},
        {2, "loc_be_FRE_FR.strings", "loc_be_FRE_FR.keys"},
        {6, "loc_be_DUT_NL.strings", "loc_be_DUT_NL.keys"},
        {7, nullptr, nullptr},
        {20, nullptr, nullptr},
    };
    for (const Case& c : cases)
    {
        const auto at = static_cast<std::size_t>(c.language);
        EXPECT_EQ(localization::gLanguageNames[at], c.strings ? EResourceManager::CalcId(c.strings) : 0u) << c.language;
        EXPECT_EQ(localization::gLanguageNamesKeys[at], c.keys ? EResourceManager::CalcId(c.keys) : 0u) << c.language;
    }
    EXPECT_EQ(localization::kGenderFileDescription, EResourceManager::CalcId("loc.gender"));
    // The index counts from 0 and the names from 1, so index 6 is day_7.
    EXPECT_STREQ(localization::dayName[0], "day_1");
    EXPECT_STREQ(localization::dayName[6], "day_7");
}

TEST_F(LanguageTables, ALanguageWithoutFilesReadsTheFirstOnes)
{
    // 1, 7 and 20 have an id of 0 in the tables, and -1 lies below them. Each pass loads over the
    // one before without unloading, and "Hello" rather than "Bonjour" shows that the English files
    // were read.
    for (int language : {1, 7, 20, -1, 21})
    {
        ASSERT_TRUE(localization::LoadLanguageStrings(language)) << language << localization::GetLoadReason();
        EXPECT_EQ(Narrow(localization::GetLocalizedString(42000)), "Hello") << language;
    }
}

TEST_F(LanguageTables, LookUpsByKeyNameAndUIName)
{
    ASSERT_TRUE(localization::LoadLanguageStrings(0)) << localization::GetLoadReason();
    EXPECT_EQ(Narrow(localization::GetLocalizedString("greeting")), "Good morning");
    // The cast picks the overload: a bare nullptr would fit both the char and the UTF-16 name.
    EXPECT_EQ(localization::GetLocalizedString(static_cast<const char*>(nullptr)), nullptr);
    EXPECT_EQ(localization::GetLocalizedString("undefined"), nullptr) << "the name whose id is 0";

    // A UI name's key is the name hashed on from the hash of "ui:".
    const unsigned int hud = EChecksum::ComputeSymbol("hud", EChecksum::ComputeSymbol("ui:", 0));
    EXPECT_EQ(localization::UIStringKey("hud"), hud);
    EXPECT_EQ(Narrow(localization::GetLocalizedUIString("hud")), "The HUD");
    // The overload for numbers takes a signed int, so the hash is cast; its bits stay the same and
    // the same text is found.
    EXPECT_EQ(Narrow(localization::GetLocalizedString(static_cast<int>(hud))), "The HUD");
    EXPECT_EQ(localization::GetLocalizedString("hud"), nullptr) << "not a text of that plain name";
    EXPECT_EQ(localization::GetLocalizedUIString("greeting"), nullptr) << "not a UI text";
    EXPECT_EQ(localization::GetLocalizedUIString(nullptr), nullptr);

    // A UTF-16 name is its text when it is a key, and itself when not.
    const std::vector<unsigned short> greeting = Wide("greeting");
    const std::vector<unsigned short> stranger = Wide("no such name");
    EXPECT_EQ(Narrow(localization::GetLocalizedString(greeting.data())), "Good morning");
    // The caller's own pointer comes back, not a copy, so such a result lives only as long as the
    // caller's buffer. A char name that is no key gives null instead, as "hud" does above.
    EXPECT_EQ(localization::GetLocalizedString(stranger.data()), stranger.data());
    EXPECT_EQ(localization::GetLocalizedString(static_cast<const unsigned short*>(nullptr)), nullptr);

    // The female form through the gender map, and a key without one.
    EXPECT_EQ(localization::GetFemaleStringKey(1), 2u);
    EXPECT_EQ(localization::GetFemaleStringKey(42000), 42000u);
    // The gender map leads from key 1 to key 2, so the text is not "One". 42000 has no pair and
    // keeps its own text.
    EXPECT_EQ(Narrow(localization::GetLocalizedString(1, true)), "Her text");
    EXPECT_EQ(Narrow(localization::GetLocalizedString(42000, true)), "Hello");
}

TEST_F(LanguageTables, AMissingKeyShowsAPlaceholderThatStaysUntilTheNextLoad)
{
    ASSERT_TRUE(localization::LoadLanguageStrings(0));
    // The pointer is held across the next miss. If placeholders shared one buffer, this text would
    // turn into the one for key -1.
    const unsigned short* fortyTwo = localization::ELocStringKey(42).c_str();
    EXPECT_EQ(Narrow(fortyTwo), "Unlocalized String : with key 42");
    // 0xFFFFFFFF prints as -1. Asking for the female form changes nothing, since the key has
    // neither a pair nor a text.
    const unsigned short* other = localization::ELocStringKey(0xFFFFFFFFu).c_str(true);
    EXPECT_EQ(Narrow(other), "Unlocalized String : with key -1") << "the key as a signed number";
    EXPECT_EQ(Narrow(fortyTwo), "Unlocalized String : with key 42") << "an earlier placeholder is intact";
    // Compares addresses, not texts: a second miss on a key must reuse its placeholder rather than
    // make another.
    EXPECT_EQ(localization::ELocStringKey(42).c_str(), fortyTwo) << "one placeholder a key";

    EXPECT_EQ(Narrow(localization::ELocStringKey(42000).c_str()), "Hello");
    EXPECT_EQ(Narrow(localization::ELocStringKey(1).c_str(true)), "Her text");
    EXPECT_EQ(Narrow(localization::ELocStringInResfile(1).c_str(true, true)), "Her text");
    EXPECT_EQ(Narrow(localization::ELocStringInResfile(7).c_str()), "Unlocalized String : with key 7")
        << "the stored word shows";
}

TEST_F(LanguageTables, AnotherLanguageReplacesTheTextsOfTheFirst)
{
    ASSERT_TRUE(localization::LoadLanguageStrings(0));
    EXPECT_EQ(Narrow(localization::GetLocalizedString(42000)), "Hello");
    // No unload is needed in between; the load itself drops the English texts, as the missing
    // greeting below shows.
    ASSERT_TRUE(localization::LoadLanguageStrings(2)) << localization::GetLoadReason();
    EXPECT_EQ(Narrow(localization::GetLocalizedString(42000)), "Bonjour");
    EXPECT_EQ(Narrow(localization::GetLocalizedUIString("hud")), "L'affichage");
    EXPECT_EQ(localization::GetLocalizedString("greeting"), nullptr) << "French has no such text";

    // German has no files on this disc: nothing is left of French either.
    EXPECT_FALSE(localization::LoadLanguageStrings(3));
    // Language 3 has file names of its own, so their absence from the disc is a failure with a
    // reason. Only a language without names, such as 1, falls back to English.
    EXPECT_EQ(localization::GetLoadReason(), "the disc has no loc_be_GER_DE.strings");
    EXPECT_EQ(localization::GetLocalizedString(42000), nullptr);
    // c_str still gives a text after a failed load, while GetLocalizedString gives null for the
    // same key.
    EXPECT_EQ(Narrow(localization::ELocStringKey(42000).c_str()), "Unlocalized String : with key 42000");
}

// The game reads UI texts by name through its hook, others by the plain name.
TEST_F(LanguageTables, TheGameReadsThemThroughItsHook)
{
    // Must come first: the calls below reach the texts through the services installed here.
    localization::InstallTextServices();
    GetGameTextServices().LoadLanguage(0);
    // Without a second argument the name is read as a UI name; false makes it a plain one.
    EXPECT_EQ(Narrow(_globals.GetNewUIString("hud").c_str()), "The HUD");
    EXPECT_EQ(Narrow(_globals.GetNewUIString("greeting", false).c_str()), "Good morning");
    // "greeting" is no UI text, yet the string still carries the name it was asked for.
    EXPECT_STREQ(_globals.GetNewUIString("greeting", true).GetKey(), "greeting");
    EXPECT_EQ(Narrow(GetGameTextServices().GetString(1, true)), "Her text");
    // The hook is global and would outlast this test, so it is taken out before TearDown unloads
    // the texts.
    SetGameTextServices(nullptr);
}

} // namespace
