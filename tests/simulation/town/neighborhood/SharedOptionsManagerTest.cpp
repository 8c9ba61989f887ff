/*
 * Checks how the shared options travel between the game, a dictionary of sections and keys, and a
 * 1024-byte options.ini on the flash. Refreshing the dictionary pulls in volumes and unlocks,
 * saving writes it as text, and loading parses the text back and applies its Unlocks section to
 * the unlock manager. The first tests work on text alone; the later ones use a host folder as the
 * flash, with injected faults or a scripted device for the failures. The last ones go through the
 * save cache's hooks and through a second process that reads the file the first one wrote.
 */
#include "simulation/town/neighborhood/SharedOptionsManager.h"

#include "tests/support/NandFolder.h"

#include "engine/console/storage/EWiiMemoryCard.h"
#include "simulation/base/save/MemoryCardCache.h"
#include "simulation/base/save/NghResFile.h"
#include "simulation/town/neighborhood/UnlockManager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <spawn.h>
#include <string>
#include <sys/wait.h>

// POSIX leaves it to the program to declare this variable. The last test copies it to build the
// child's environment.
extern char** environ;

namespace
{

using Dictionary = SharedOptionsManager::Dictionary;

// The options record's volumes as a test sets them.
class Volumes : public SharedOptionsServices
{
public:
    // Installs itself on construction, so it has to exist before the manager or refresh that
    // should read its values.
    Volumes(signed char sfx, signed char music) : mSfx(sfx), mMusic(music) { SetSharedOptionsServices(this); }
    // Clears the services instead of restoring an earlier object, so after a nested Volumes ends,
    // none is installed.
    ~Volumes() override { SetSharedOptionsServices(nullptr); }
    signed char GetSFXVolume() override { return mSfx; }
    signed char GetMusicVolume() override { return mMusic; }

private:
    signed char mSfx, mMusic;
};

// Needs no manager: ParseText fills whatever dictionary it is given.
Dictionary Parse(const std::string& text)
{
    Dictionary out;
    SharedOptionsManager::ParseText(text.data(), static_cast<unsigned>(text.size()), out);
    return out;
}

TEST(SharedOptionsManager, BuildsTheFileText)
{
    Volumes volumes(80, 0);
    UnlockManager unlocks;
    unlocks.UnlockFeature("VovedOravi", false);
    // The constructor already fills the dictionary, so the unlock above appears in the text
    // without a call to UpdateDictionary.
    SharedOptionsManager options(&unlocks);
    // The ghost features read unlocked although the manager holds them locked.
    EXPECT_EQ(options.BuildSavedString(), "[Options]\n"
                                          "CurrentLanguage=EN\n"
                                          "MusicVolume=0.000\n"
                                          "SFXVolume=0.800\n"
                                          "\n"
                                          "[Unlocks]\n"
                                          "MPGhost=true\n"
                                          "MPGhostNotified=true\n"
                                          "VovedOravi=true\n"
                                          "\n");
    // The forced "true" exists in the dictionary only. Building the text writes nothing back to
    // the unlock manager.
    EXPECT_FALSE(unlocks.IsFeatureUnlocked("MPGhost"));
}

TEST(SharedOptionsManager, VolumesAreWrittenAsFractions)
{
    const struct
    {
        signed char volume;
        const char* text;
    } rows[] = {{0, "0.000"}, {80, "0.800"}, {100, "1.000"}, {1, "0.010"}};
    for (const auto& row : rows)
    {
        // Music gets the complement, so 80 for effects means 20 for music. The second object below
        // swaps the two, and MusicVolume can match the row only if the refresh read the new
        // values.
        Volumes volumes(row.volume, static_cast<signed char>(100 - row.volume));
        UnlockManager unlocks;
        SharedOptionsManager options(&unlocks);
        ASSERT_NE(options.Find("Options", "SFXVolume"), nullptr);
        EXPECT_EQ(*options.Find("Options", "SFXVolume"), row.text);
        Volumes changed(static_cast<signed char>(100 - row.volume), row.volume);
        options.UpdateDictionary();
        EXPECT_EQ(*options.Find("Options", "MusicVolume"), row.text);
    }
}

TEST(SharedOptionsManager, WhatIsBuiltParsesBackEqual)
{
    UnlockManager unlocks;
    unlocks.RegisterFeature("Extra");
    SharedOptionsManager options(&unlocks);
    options.ParseMemoryToDictionary("[Third]\nkey=a = b ]\n[Options]\nOwn=1\n\n", 64);
    Dictionary expected = options.GetDictionary();
    // Parsing merges into what the manager already holds: Third is added to Options and Unlocks,
    // and Own joins the existing Options keys.
    ASSERT_EQ(expected.size(), 3u);
    // The line splits at its first equals sign. A closing bracket with no opening one does not
    // make it a section.
    EXPECT_EQ(expected["Third"]["key"], "a = b ]");
    EXPECT_EQ(expected["Unlocks"]["Extra"], "false");
    // Compares whole dictionaries, so a key lost, added or changed on the way through the text
    // fails the test.
    EXPECT_EQ(Parse(options.BuildSavedString()), expected);

    // Refreshing overwrites what the game holds and keeps everything else.
    unlocks.UnlockFeature("Extra", false);
    options.UpdateDictionary();
    EXPECT_EQ(*options.Find("Unlocks", "Extra"), "true");
    EXPECT_EQ(*options.Find("Options", "Own"), "1");
}

// One text to parse and one entry to look up afterwards. The text is a std::string because one row
// contains a zero byte.
struct ParseCase
{
    const char* name;
    std::string text;
    const char* section;
    const char* key;
    const char* value; // null: absent
};

class ParseTable : public ::testing::TestWithParam<ParseCase>
{
};

TEST_P(ParseTable, Reads)
{
    const ParseCase& c = GetParam();
    Dictionary read = Parse(c.text);
    // Uses find and count because operator[] would create the very entry whose absence some rows
    // check.
    auto section = read.find(c.section);
    const std::string* found = nullptr;
    if (section != read.end() && section->second.count(c.key))
        found = &section->second.at(c.key);
    if (c.value)
    {
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(*found, c.value);
    }
    else
        EXPECT_EQ(found, nullptr) << *found;
}

std::string LongerThanTheFile()
{
    // The section line takes 4 bytes and the spaces bring it to 1021, so "k=v" ends exactly at
    // byte 1024 and its line end is byte 1025. Without a line end inside the limit, the entry is
    // dropped.
    std::string text = "[S]\n" + std::string(1017, ' ') + "k=v\n";
    return text; // the line end falls past the file's 1024 bytes
}

// An entry counts only once its line end has been read, which is also what discards a line cut off
// by the file size. The row with the zero byte passes its length of 9 explicitly, since building
// the string from a plain literal would stop at that byte. In the row with "k=[x]" the bracket
// wins: the line opens section x and stores no key. The function at the end turns each row's name
// into the test's name, so names must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    SharedOptionsManager, ParseTable,
    ::testing::Values(ParseCase{"Plain", "[S]\nk=v\n", "S", "k", "v"},
                      ParseCase{"SpacesTrimmed", "[  Options ]\n SFXVolume  =  0.5 \n", "Options", "SFXVolume", "0.5"},
                      ParseCase{"TabsTrimmed", "\t[\tS\t]\t\n\tk\t=\tv\t\n", "S", "k", "v"},
                      ParseCase{"EntryBeforeAnySectionIgnored", "k=v\n[S]\n", "", "k", nullptr},
                      ParseCase{"EmptyBracketsKeepTheSection", "[S]\n[  ]\nk=v\n", "S", "k", "v"},
                      ParseCase{"UnclosedBracketSkipped", "[S]\n[T\nk=v\n", "S", "k", "v"},
                      ParseCase{"FinalLineWithoutEndIgnored", "[S]\nk=v", "S", "k", nullptr},
                      ParseCase{"CarriageReturnsEndLines", "[S]\rk=v\r", "S", "k", "v"},
                      ParseCase{"CarriageReturnLineFeed", "[S]\r\nk=v\r\n", "S", "k", "v"},
                      ParseCase{"LaterLineWins", "[S]\nk=1\nk=2\n", "S", "k", "2"},
                      ParseCase{"ValueKeepsLaterEquals", "[S]\nk=a=b\n", "S", "k", "a=b"},
                      ParseCase{"EmptyValueSkipped", "[S]\nk=\n", "S", "k", nullptr},
                      ParseCase{"EmptyKeySkipped", "[S]\n=v\n", "S", "", nullptr},
                      ParseCase{"LineWithoutEqualsSkipped", "[S]\nk\nk=v\n", "S", "k", "v"},
                      ParseCase{"LineWithABracketIsASection", "[S]\nk=[x]\n", "x", "k", nullptr},
                      ParseCase{"KeysAreCaseSensitive", "[S]\nK=v\n", "S", "k", nullptr},
                      ParseCase{"ZeroByteEndsTheText", std::string("[S]\n\0k=v\n", 9), "S", "k", nullptr},
                      ParseCase{"NothingPastTheFileSize", LongerThanTheFile(), "S", "k", nullptr}),
    [](const ::testing::TestParamInfo<ParseCase>& row) { return std::string(row.param.name); });

// What a loaded file does to "VovedOravi": its Unlocks lines, the state
// before (set through the game's path: unlock, then refresh the dictionary)
// and the state after.
struct UnlockCase
{
    const char* name;
    const char* lines;
    bool before;
    bool after;
};

class UnlockTable : public ::testing::TestWithParam<UnlockCase>
{
};

TEST_P(UnlockTable, Applies)
{
    const UnlockCase& c = GetParam();
    UnlockManager unlocks;
    SharedOptionsManager options(&unlocks);
    if (c.before)
    {
        unlocks.UnlockFeature("VovedOravi", false);
        // Without this refresh the dictionary would still hold the locked state from construction,
        // and a file that does not mention the feature would then lock it.
        options.UpdateDictionary();
    }
    std::string text = std::string("[Unlocks]\n") + c.lines + "\n";
    options.ParseMemoryToDictionary(text.data(), static_cast<unsigned>(text.size()));
    // Parsing only changes the dictionary. This call is what carries its Unlocks section over to
    // the unlock manager.
    options.UpdateUnlockDictionary();
    EXPECT_EQ(unlocks.IsFeatureUnlocked("VovedOravi"), c.after);
}

// Only "true", in any mix of capitals, unlocks; another value such as "yes" locks. A feature the
// file leaves out keeps the state the dictionary already had.
INSTANTIATE_TEST_SUITE_P(SharedOptionsManager, UnlockTable,
                         ::testing::Values(UnlockCase{"TrueInCapitalsUnlocks", "VovedOravi=TRUE\n", false, true},
                                           UnlockCase{"YesLocks", "VovedOravi=yes\n", true, false},
                                           UnlockCase{"FalseLocks", "VovedOravi=false\n", true, false},
                                           UnlockCase{"AbsentStaysUnlocked", "Other=true\n", true, true},
                                           UnlockCase{"AbsentStaysLocked", "Other=false\n", false, false}),
                         [](const ::testing::TestParamInfo<UnlockCase>& row) { return std::string(row.param.name); });

TEST(SharedOptionsManager, TheFileRegistersTheFeaturesItNames)
{
    UnlockManager unlocks;
    SharedOptionsManager options(&unlocks);
    const std::string text = "[Unlocks]\nOther=True\nQuiet=no\n\n";
    options.ParseMemoryToDictionary(text.data(), static_cast<unsigned>(text.size()));
    options.UpdateUnlockDictionary();
    EXPECT_TRUE(unlocks.IsFeatureUnlocked("Other"));
    EXPECT_FALSE(unlocks.IsFeatureUnlocked("Quiet"));
    EXPECT_TRUE(unlocks.UnlockFeature("Quiet", false)) << "registered by the file";
    // The dictionary's own refresh makes the ghost features unlocked on load.
    EXPECT_TRUE(unlocks.IsFeatureUnlocked("MPGhost"));
    EXPECT_TRUE(unlocks.IsFeatureUnlocked("MPGhostNotified"));
}

// The flash folder and the game's save device, with the features of the
// game's unlock manager restored after the test.
class OptionsDevice : public ::testing::Test
{
protected:
    // The folder is a member, so it is in place before this runs. The unlock manager is shared by
    // the whole process, so its states are copied by value before a test can change them.
    void SetUp() override
    {
        ASSERT_EQ(_wiiMemoryCard.InitMemoryCard(), 1);
        mPrevious = _pMemoryCard;
        _pMemoryCard = &_wiiMemoryCard;
        for (const auto& [name, unlocked] : *GetUnlockManager())
            mHeld[name] = unlocked;
    }
    void TearDown() override
    {
        _pMemoryCard = mPrevious;
        // Registers each feature first and then unlocks only those that were unlocked before the
        // test.
        for (const auto& [name, unlocked] : mHeld)
        {
            GetUnlockManager()->RegisterFeature(name.c_str());
            if (unlocked)
                GetUnlockManager()->UnlockFeature(name.c_str(), false);
        }
    }
    std::filesystem::path File() const { return nand.Home() / "options.ini"; }

    NandFolder nand;
    EMemoryCard* mPrevious = nullptr;
    std::map<std::string, bool> mHeld;
};

TEST_F(OptionsDevice, SavesExactlyTheFileSize)
{
    UnlockManager unlocks;
    SharedOptionsManager options(&unlocks);
    ASSERT_EQ(options.SaveToMemoryCard(kMemoryDeviceFlash), 1);
    std::string bytes = NandFolder::ReadHost(File());
    std::string text = options.BuildSavedString();
    ASSERT_EQ(bytes.size(), 1024u);
    // The text is padded with zero bytes to the full 1024, and the first of them ends the parsing
    // on load.
    EXPECT_EQ(bytes, text + std::string(1024 - text.size(), '\0'));

    // A text longer than the file is cut to it; the cut line is not read.
    options.ParseMemoryToDictionary(("[Zz]\nk=" + std::string(1000, 'x') + "\n").c_str(), 1024);
    // The parsed text is 1008 bytes and fits, but Zz is written after Options and Unlocks, and
    // their text pushes the end of the long line past byte 1024.
    ASSERT_EQ(options.SaveToMemoryCard(kMemoryDeviceFlash), 1);
    bytes = NandFolder::ReadHost(File());
    ASSERT_EQ(bytes.size(), 1024u);
    EXPECT_EQ(bytes, options.BuildSavedString().substr(0, 1024));

    // A new pair of managers, so what is found below can only have come from the file or from
    // construction.
    UnlockManager again;
    SharedOptionsManager reader(&again);
    ASSERT_EQ(reader.LoadFromMemoryCard(kMemoryDeviceFlash), 1);
    EXPECT_EQ(reader.Find("Zz", "k"), nullptr);
    EXPECT_NE(reader.Find("Unlocks", "VovedOravi"), nullptr) << "what precedes the cut is read";
}

TEST_F(OptionsDevice, LoadRestoresTheUnlocks)
{
    UnlockManager unlocks;
    unlocks.UnlockFeature("VovedOravi", false);
    SharedOptionsManager writer(&unlocks);
    ASSERT_EQ(writer.SaveToMemoryCard(kMemoryDeviceFlash), 1);

    UnlockManager fresh;
    SharedOptionsManager reader(&fresh);
    ASSERT_EQ(reader.LoadFromMemoryCard(kMemoryDeviceFlash), 1);
    // The writer's manager held the two ghost features locked, yet they come back unlocked,
    // because the file carries the dictionary's forced values.
    for (const char* name : {"MPGhost", "MPGhostNotified", "VovedOravi"})
        EXPECT_TRUE(fresh.IsFeatureUnlocked(name)) << name;
    EXPECT_EQ(reader.GetDictionary(), writer.GetDictionary());
}

TEST_F(OptionsDevice, AMissingFileChangesNothing)
{
    UnlockManager unlocks;
    SharedOptionsManager options(&unlocks);
    const Dictionary before = options.GetDictionary();
    // The missing file's code is returned before the dictionary or the unlock manager is touched.
    EXPECT_EQ(options.LoadFromMemoryCard(kMemoryDeviceFlash), -7);
    EXPECT_EQ(options.GetDictionary(), before);
    EXPECT_FALSE(unlocks.IsFeatureUnlocked("MPGhost")) << "the dictionary says true, but was not applied";
}

TEST_F(OptionsDevice, AShortFileReadsAsItsOwnBytes)
{
    UnlockManager unlocks;
    unlocks.UnlockFeature("VovedOravi", false);
    SharedOptionsManager writer(&unlocks);
    ASSERT_EQ(writer.SaveToMemoryCard(kMemoryDeviceFlash), 1);
    // The flash reads a short file as a success with fewer bytes: what
    // follows them must not be whatever the buffer held before.
    NandFolder::WriteHost(File(), "[Unlocks]\n");
    UnlockManager fresh;
    SharedOptionsManager reader(&fresh);
    ASSERT_EQ(reader.LoadFromMemoryCard(kMemoryDeviceFlash), 1);
    // The writer's longer file had this feature as true. It must stay locked, since the short file
    // holds nothing but the section line.
    EXPECT_FALSE(fresh.IsFeatureUnlocked("VovedOravi"));
    // A new manager knows exactly three features. Stray text after the short content could have
    // registered more.
    EXPECT_EQ(std::distance(fresh.begin(), fresh.end()), 3);
}

TEST_F(OptionsDevice, FlashFaultsComeBackAsTheirCodes)
{
    UnlockManager unlocks;
    SharedOptionsManager options(&unlocks);

    // No room: nothing is made, and the flash answers the write of the
    // missing file.
    NANDHostInjectFault(NANDHostFault::NoSpace, -1);
    EXPECT_EQ(options.SaveToMemoryCard(kMemoryDeviceFlash), -7);
    EXPECT_FALSE(std::filesystem::exists(File()));
    // Each fault is cleared right after the call it is meant for, so the next save or load meets a
    // normally working flash.
    NANDHostInjectFault(NANDHostFault::None, 0);

    // A complete file is written first, so the short write below falls on existing content that
    // can be checked for damage.
    ASSERT_EQ(options.SaveToMemoryCard(kMemoryDeviceFlash), 1);
    NANDHostInjectFault(NANDHostFault::ShortWrite, 1);
    EXPECT_EQ(options.SaveToMemoryCard(kMemoryDeviceFlash), -3);
    NANDHostInjectFault(NANDHostFault::None, 0);
    EXPECT_EQ(NandFolder::ReadHost(File()).size(), 1024u) << "a failed write leaves the file whole";

    const Dictionary before = options.GetDictionary();
    NANDHostInjectFault(NANDHostFault::Corrupt, 1);
    EXPECT_EQ(options.LoadFromMemoryCard(kMemoryDeviceFlash), -8);
    NANDHostInjectFault(NANDHostFault::None, 0);
    // A failed read leaves the dictionary as it was, and its forced ghost values are not applied
    // to the unlock manager either.
    EXPECT_EQ(options.GetDictionary(), before);
    EXPECT_FALSE(unlocks.IsFeatureUnlocked("MPGhost"));
}

// A device whose answers a test chooses; calls not chosen go to the flash.
class ScriptedCard : public EWiiMemoryCard
{
public:
    // With 1 the flash is asked. Any other value is returned as the status itself.
    int exists = 1;
    int create = 0; // 0: the flash's
    // Can only hide room that the flash reports, never claim room it lacks.
    bool room = true;
    bool open = true;
    // Counts the calls, including those answered by a scripted failure.
    int creates = 0;

    int DoesFileExist(const char* name, const MemoryDevicePort_t& port, bool& found) override
    {
        // A scripted status leaves found unwritten, so a caller has to check the status before
        // using it.
        return exists == 1 ? EWiiMemoryCard::DoesFileExist(name, port, found) : exists;
    }
    int IsSpaceAvailable(MemoryDevice_t device, unsigned bytes, bool& available) override
    {
        int status = EWiiMemoryCard::IsSpaceAvailable(device, bytes, available);
        available = available && room;
        return status;
    }
    int CreateFileS(const char* name, const MemoryDevicePort_t& port, unsigned size) override
    {
        ++creates;
        return create != 0 ? create : EWiiMemoryCard::CreateFileS(name, port, size);
    }
    bool OpenForIO(const char* name, const MemoryDevicePort_t& port) override
    {
        // When open is false the flash is not asked at all.
        return open && EWiiMemoryCard::OpenForIO(name, port);
    }
};

TEST_F(OptionsDevice, DeviceAnswersAreReturned)
{
    auto card = std::make_unique<ScriptedCard>();
    _pMemoryCard = card.get();
    UnlockManager unlocks;
    SharedOptionsManager options(&unlocks);

    card->room = false;
    card->open = false;
    // With no room the save skips making the file, as the zero count shows, and goes on to the
    // open, whose refusal comes back as 0.
    EXPECT_EQ(options.SaveToMemoryCard(kMemoryDeviceFlash), 0) << "the open's answer";
    EXPECT_EQ(card->creates, 0);
    EXPECT_FALSE(std::filesystem::exists(File()));

    card->room = true;
    card->open = true;
    card->create = -3;
    // A failure to make the file is returned unchanged. It still counts as one call in creates.
    EXPECT_EQ(options.SaveToMemoryCard(kMemoryDeviceFlash), -3);
    EXPECT_EQ(card->creates, 1);

    card->exists = -8;
    // An error while looking for the file ends the save before anything is made: the count of 2
    // further down covers only the scripted failure and the one real creation.
    EXPECT_EQ(options.SaveToMemoryCard(kMemoryDeviceFlash), -8);
    EXPECT_EQ(options.LoadFromMemoryCard(kMemoryDeviceFlash), -8);

    card->exists = 1;
    card->create = 0;
    ASSERT_EQ(options.SaveToMemoryCard(kMemoryDeviceFlash), 1);
    EXPECT_EQ(card->creates, 2);
    ASSERT_EQ(options.SaveToMemoryCard(kMemoryDeviceFlash), 1);
    EXPECT_EQ(card->creates, 2) << "an existing file is not made again";
    card->open = false;
    EXPECT_EQ(options.LoadFromMemoryCard(kMemoryDeviceFlash), 0);
    EXPECT_FALSE(unlocks.IsFeatureUnlocked("MPGhost"));
    // The scripted card is destroyed at the end of this body, before TearDown runs, so the global
    // pointer is moved off it here.
    _pMemoryCard = &_wiiMemoryCard;
}

TEST_F(OptionsDevice, TheSaveCacheSavesAndLoadsTheGameDictionary)
{
    // The hooks are static, so they are copied here and put back at the end for later tests.
    const MemoryCardCache::SharedOptionsHooks previous = MemoryCardCache::s_sharedOptions;
    SharedOptionsManager::InstallSaveCacheHooks();
    // The configuration file belongs to this slot, while the options file is the same one
    // whichever slot is given.
    const MemoryDevicePort_t slot{kMemoryDeviceFlash, 1};
    GetUnlockManager()->UnlockFeature("VovedOravi", false);
    MemoryCardCache::s_sharedOptions.updateDictionary();
    EXPECT_EQ(MemoryCardCache::s_sharedOptions.saveToMemoryCard(slot), 1);
    EXPECT_EQ(NandFolder::ReadHost(File()).size(), 1024u) << "one file beside every slot";

    // Loading the configuration of a slot loads the options beside it.
    GetUnlockManager()->RegisterFeature("VovedOravi");
    // The configuration file has to exist for its load to succeed and go on to the options.
    ASSERT_EQ(_wiiMemoryCard.CreateFileS(NghResFile::s_configFileName, slot, MemoryCardCache::kOptionsSize), 1);
    MemoryCardCache cache;
    EXPECT_EQ(cache.LoadConfigFromMemoryCard(slot, true), 1);
    EXPECT_TRUE(GetUnlockManager()->IsFeatureUnlocked("VovedOravi"));
    MemoryCardCache::s_sharedOptions = previous;
}

// A process of its own reads what this one wrote: run by the test below.
TEST(SharedOptionsProcess, DISABLED_FreshProcessRestoresUnlocks)
{
    // The parent passes the folder of its flash in this variable. Without it there is nothing to
    // read, so the test skips.
    const char* flash = std::getenv("TAVS_OPTIONS_FLASH");
    if (!flash)
        GTEST_SKIP() << "run by FileWrittenByOneProcessRestoresAnother";
    ASSERT_TRUE(NANDHostSetRoot(flash));
    ASSERT_EQ(NANDInit(), NAND_RESULT_OK);
    _pMemoryCard = &_wiiMemoryCard;
    // Everything must start locked here, or the checks after the load would prove nothing about
    // the file.
    for (const auto& [name, unlocked] : *GetUnlockManager())
        EXPECT_FALSE(unlocked) << name << " before loading";
    ASSERT_EQ(GetSharedOptionsManager()->LoadFromMemoryCard(kMemoryDeviceFlash), 1);
    for (const char* name : {"MPGhost", "MPGhostNotified", "VovedOravi"})
        EXPECT_TRUE(GetUnlockManager()->IsFeatureUnlocked(name)) << name;
}

TEST_F(OptionsDevice, FileWrittenByOneProcessRestoresAnother)
{
    GetUnlockManager()->UnlockFeature("VovedOravi", false);
    GetSharedOptionsManager()->UpdateDictionary();
    ASSERT_EQ(GetSharedOptionsManager()->SaveToMemoryCard(kMemoryDeviceFlash), 1);

    // The environment list below stores a pointer into this string, so it must stay alive and
    // unchanged until the child is started.
    const std::string variable = "TAVS_OPTIONS_FLASH=" + nand.Flash().string();
    std::vector<char*> env;
    // Copies the pointers, not the strings, so the child gets the parent's whole environment plus
    // the one variable. The list must end with a null.
    for (char** e = environ; *e; ++e)
        env.push_back(*e);
    env.push_back(const_cast<char*>(variable.c_str()));
    env.push_back(nullptr);
    // Selects the single test for the child. The test is disabled by name, so the filter alone
    // would not run it without the second option.
    std::string filter = "--gtest_filter=SharedOptionsProcess.DISABLED_FreshProcessRestoresUnlocks";
    std::string disabled = "--gtest_also_run_disabled_tests";
    // On Linux this path leads to the running program, so the child is the same test binary
    // wherever it was built.
    std::string self = "/proc/self/exe";
    char* argv[] = {self.data(), filter.data(), disabled.data(), nullptr};
    pid_t child = 0;
    // posix_spawn returns an error number directly, with 0 for success.
    ASSERT_EQ(posix_spawn(&child, self.c_str(), nullptr, nullptr, argv, env.data()), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // The exit status has a meaning only if the child ended by itself and not by a signal.
    ASSERT_TRUE(WIFEXITED(status));
    // The test program exits with 0 when nothing failed. A skipped test also gives 0, so this
    // check relies on the variable having reached the child.
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the fresh process did not restore the unlocks";
}

} // namespace
