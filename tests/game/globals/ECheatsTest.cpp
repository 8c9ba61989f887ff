// The debug option table: its "SYSTEM.CNF", the menu's items and their
// stepping, the command line's switches and the look-ups by name.
#include "game/globals/ECheats.h"

#include "engine/core/EApp.h"
#include "game/globals/EGlobal.h"
#include "simulation/base/tree/GameTime.h"
#include "simulation/base/tree/TreeTav.h"
#include "tests/support/NandFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace
{

// Reads an expected file from the golden folder, whose path is set when the tests are built.
std::string Golden(const char* name)
{
    return NandFolder::ReadHost(std::filesystem::path(TAVS_GOLDEN_DIR) / name);
}

// An application that exists only to carry a command line. Init is not passed the arguments, so
// the object has to be built before Init and stay alive while it runs.
class CommandLineApp : public EApp
{
public:
    explicit CommandLineApp(std::vector<std::string> values) : mText(std::move(values))
    {
        // The pointers are taken once all strings are in place, since growing the vector could
        // move short strings and leave the pointers dangling. The closing null follows the
        // convention of argv and is not part of the count.
        for (std::string& s : mText)
            mPointers.push_back(s.data());
        mPointers.push_back(nullptr);
        SetArgs(static_cast<int>(mText.size()), mPointers.data());
    }
    void Update() override {}

private:
    // Owns the characters that mPointers points at; neither vector may change after the
    // constructor has passed the array to SetArgs.
    std::vector<std::string> mText;
    std::vector<char*> mPointers;
};

// A table over globals of its own, on a flash of its own.
class Cheats : public ::testing::Test
{
protected:
    // The rows point into the variables of globals, so the list is emptied while the globals and
    // the flash folder are both still there.
    ~Cheats() override { cheats.EmptyLookupList(); }
    std::string File() const { return NandFolder::ReadHost(nand.Home() / ECheats::kFileName); }

    // Declared first, so the flash folder is set up before the globals and the table and goes away
    // after them.
    NandFolder nand;
    EGlobal globals;
    ECheats cheats;
};

TEST_F(Cheats, TheStartUpFileListsEveryOptionWithItsDefault)
{
    cheats.Init(globals);
    const std::string file = File();
    // Running with TAVS_UPDATE_GOLDEN set to 1 rewrites the expected file from the present output,
    // after which the comparison below compares the output with itself. Look at the changed golden
    // file before keeping it.
    if (const char* update = std::getenv("TAVS_UPDATE_GOLDEN"); update != nullptr && std::string(update) == "1")
        NandFolder::WriteHost(std::filesystem::path(TAVS_GOLDEN_DIR) / "SYSTEM.CNF", file);
    EXPECT_EQ(file, Golden("SYSTEM.CNF"));
    // A search backwards from position 0 can match only at the very start, so this asks whether
    // the file begins with the text.
    EXPECT_EQ(file.rfind("BOOT2 = /boot/tavs.elf\r\nVER = 1.00\r\nVMODE = NTSC\r\n\r\ncheat_version = 1.05\r\n\r\n", 0),
              0u)
        << "the first rows have no comment";
    // Walks from one line feed to the next and looks at the character before it. The test for at >
    // 0 keeps a line feed at the very start from indexing before the string.
    for (std::size_t at = file.find('\n'); at != std::string::npos; at = file.find('\n', at + 1))
        ASSERT_TRUE(at > 0 && file[at - 1] == '\r') << "every line ends in CRLF, at " << at;
    EXPECT_EQ(cheats.GetCount(), ECheats::kRowCount);
}

TEST_F(Cheats, TheFileIsWrittenAgainWithTheValuesOfTheEnd)
{
    cheats.Init(globals);
    // Changed after Init on purpose: the rows hold pointers to the variables, so the file written
    // by Reset has to show these values and not those of the start.
    globals.sku = 2;
    globals.streaming_radius = 80.5f;
    cheats.Reset();
    const std::string file = File();
    // The line break in front ties the match to a whole name, and the tab behind it to a whole
    // value, so "sku = 20" would not pass.
    EXPECT_NE(file.find("\r\nsku = 2\t"), std::string::npos);
    // Floats are written with six decimals, as 80.5 shows here.
    EXPECT_NE(file.find("\r\nstreaming_radius = 80.500000\t"), std::string::npos);
    EXPECT_EQ(cheats.GetCount(), 0);
}

TEST_F(Cheats, AFlashThatRefusesTheFileLeavesTheTableWhole)
{
    // The fault has to be set before Init, which is the call that writes the file.
    NANDHostInjectFault(NANDHostFault::NoSpace, 1);
    cheats.Init(globals);
    // A refused write leaves no file behind, not even an empty one, and the options can still be
    // looked up.
    EXPECT_FALSE(std::filesystem::exists(nand.Home() / ECheats::kFileName));
    EXPECT_EQ(cheats.GetCount(), ECheats::kRowCount);
    EXPECT_NE(cheats.Find("enable_sound"), nullptr);
}

// The comment stands after tabs four wide up to the column after 51
// characters: one tab at least, none once the value part reaches 52.
TEST(CheatLine, TabsFillTheValuePartUpToTheCommentColumn)
{
    struct Case
    {
        int length;
        int tabs;
    };
    // The counts follow (51 - length) / 4 rounded down, with at least one tab below 52. A length
    // of 24 gives 27 / 4 = 6 and 43 gives 8 / 4 = 2; 48 gives 0, which is raised to 1. From 52 on
    // the comment follows the value directly.
    for (const Case& c : {Case{24, 6}, Case{43, 2}, Case{47, 1}, Case{48, 1}, Case{51, 1}, Case{52, 0}, Case{60, 0}})
    {
        bool on = true;
        // "name = 1" is the name and four characters.
        const std::string name(static_cast<std::size_t>(c.length - 4), 'n');
        ECheatLookup row(0, name.c_str(), kCheatTypeBool, &on, "why", false, true);
        EXPECT_EQ(row.FormatLine(), name + " = 1" + std::string(static_cast<std::size_t>(c.tabs), '\t') + "// why")
            << c.length;
    }
    bool on = false;
    ECheatLookup bare(0, "bare", kCheatTypeBool, &on, "", true, true);
    EXPECT_EQ(bare.FormatLine(), "bare = 0") << "no description, no comment";
    // The limit itself is already too long: a description has to be shorter than kMaxDescription
    // to be written.
    const std::string endless(ECheatLookup::kMaxDescription, 'd');
    ECheatLookup wordy(0, "wordy", kCheatTypeBool, &on, endless.c_str(), false, true);
    EXPECT_EQ(wordy.FormatLine(), "wordy = 0") << "a description of 350 characters counts as none";
    // Names are cut and not refused: of 80 characters the first 63 are kept.
    const std::string longName(80, 'x');
    ECheatLookup named(0, longName.c_str(), kCheatTypeBool, &on, "", false, true);
    EXPECT_EQ(std::string(named.GetName()), longName.substr(0, 63));
}

// One variable of each kind for the rows to bind to. A row stores only the address, so the object
// must outlive the row and the menu item made from it.
struct Variables
{
    bool on = false;
    std::uint8_t u8 = 0;
    std::int8_t s8 = 0;
    std::int16_t s16 = 0;
    float f = 0.0f;
};

TEST(CheatMenuItem, ButtonsStepEachKindWithinItsRange)
{
    struct Case
    {
        CheatType type;
        int start;
        EDebugMenuButton button;
        float amount; // < 0: the press without an amount
        int expected;
    };
    // Without an amount an integer moves by 1 and wraps at the ends of its type. With one it moves
    // by ten times the amount, at least 1 and at most 10, and stops at the ends: 0.05 steps 1, 0.3
    // steps 3, 2.0 steps 10, and 250 + 10 stops at 255. Button 2 is neither increase nor decrease:
    // the plain press ignores it, while the amount form counts it as an increase, 100 + 5 = 105.
    const Case cases[] = {
        {kCheatTypeUInt8, 255, kDebugMenuIncrease, -1, 0},
        {kCheatTypeUInt8, 0, kDebugMenuDecrease, -1, 255},
        {kCheatTypeInt8, 127, kDebugMenuIncrease, -1, -128},
        {kCheatTypeInt8, -128, kDebugMenuDecrease, -1, 127},
        {kCheatTypeInt16, 32767, kDebugMenuIncrease, -1, -32768},
        {kCheatTypeInt16, 5, static_cast<EDebugMenuButton>(2), -1, 5},
        {kCheatTypeUInt8, 7, kDebugMenuIncrease, 0.05f, 8},
        {kCheatTypeUInt8, 7, kDebugMenuIncrease, 2.0f, 17},
        {kCheatTypeUInt8, 7, kDebugMenuIncrease, 0.3f, 10},
        {kCheatTypeUInt8, 250, kDebugMenuIncrease, 1.0f, 255},
        {kCheatTypeUInt8, 3, kDebugMenuDecrease, 1.0f, 0},
        {kCheatTypeInt8, -120, kDebugMenuDecrease, 1.0f, -128},
        {kCheatTypeInt16, 100, static_cast<EDebugMenuButton>(2), 0.5f, 105},
    };
    for (const Case& c : cases)
    {
        // Made anew for each case, so no case sees the value another one left.
        Variables v;
        void* variable = c.type == kCheatTypeUInt8  ? static_cast<void*>(&v.u8)
                         : c.type == kCheatTypeInt8 ? static_cast<void*>(&v.s8)
                                                    : static_cast<void*>(&v.s16);
        // All three integers take the start value, though only the one bound to the row is read. A
        // value too large for the others merely wraps in them.
        v.u8 = static_cast<std::uint8_t>(c.start);
        v.s8 = static_cast<std::int8_t>(c.start);
        v.s16 = static_cast<std::int16_t>(c.start);
        ECheatLookup row(0, "n", c.type, variable, "", false, true);
        ECheatDMI item(row);
        if (c.amount < 0)
            item.ButtonPress(c.button);
        else
            item.ButtonPress(c.button, c.amount);
        char value[ECheatDMI::kValueSize];
        // The result is read back through the menu's own text, which checks the formatting of
        // negative numbers along with the step.
        item.GetValue(value);
        EXPECT_EQ(std::stoi(value), c.expected) << c.type << " from " << c.start << " amount " << c.amount;
    }
}

TEST(CheatMenuItem, SwitchesToggleAndFloatsStepByATenthWithoutLimits)
{
    Variables v;
    ECheatLookup on(0, "on", kCheatTypeBool, &v.on, "", false, true);
    ECheatDMI toggle(on);
    char value[ECheatDMI::kValueSize];
    // For a switch both buttons mean the same: decrease turns an off switch on, and increase turns
    // it off again.
    toggle.ButtonPress(kDebugMenuDecrease);
    toggle.GetValue(value);
    EXPECT_STREQ(value, "true");
    toggle.ButtonPress(kDebugMenuIncrease);
    toggle.GetValue(value);
    EXPECT_STREQ(value, "false");
    toggle.ButtonPress(kDebugMenuIncrease, 5.0f);
    EXPECT_FALSE(v.on) << "the amount form steps only integers";

    // Near 1e30 a float cannot hold a step of 0.1, so the sum stays as it was. The check is that
    // no limit pulls the value down.
    v.f = 1.0e30f;
    ECheatLookup number(0, "f", kCheatTypeFloat, &v.f, "", false, true);
    ECheatDMI step(number);
    step.ButtonPress(kDebugMenuIncrease);
    EXPECT_GE(v.f, 1.0e30f) << "no upper bound";
    v.f = 0.0f;
    step.ButtonPress(kDebugMenuDecrease);
    step.ButtonPress(kDebugMenuDecrease);
    EXPECT_FLOAT_EQ(v.f, -0.2f) << "nor a lower one";
    step.GetValue(value);
    EXPECT_STREQ(value, "-0.200000");

    const char* text = "NTSC";
    // A text row is bound to the address of the pointer, not to the characters, so it follows the
    // pointer if that is changed.
    ECheatLookup shown(0, "VMODE", kCheatTypeText, &text, "", false, true);
    ECheatDMI label(shown);
    label.ButtonPress(kDebugMenuIncrease);
    label.GetValue(value);
    EXPECT_STREQ(value, "") << "texts show no value in the menu";
    // The size counts the closing zero: 4 leaves room for three characters.
    label.GetDescription(value, 4);
    EXPECT_STREQ(value, "VMO") << "the name, cut to the buffer";
}

TEST_F(Cheats, RowsWithoutTheMenuFlagGetNoItem)
{
    // The menu's list is static and may already hold items of other tables, so the counts are
    // compared with this one and not with zero.
    const int before = CheatMenuParams::s_cheatMenuParams.GetCount();
    cheats.Init(globals);
    std::set<int> unlisted;
    // The rows are kept by the hash of their name, so their order says nothing. Collecting the ids
    // in a set makes the comparison independent of it.
    for (const auto& [hash, row] : cheats.GetRows())
        if (!row->GetDebugMenuItem())
            unlisted.insert(row->GetId());
    std::set<int> expected{0, 28};
    for (int id = 104; id <= 111; ++id)
        expected.insert(id);
    for (int id = 114; id <= 118; ++id)
        expected.insert(id);
    EXPECT_EQ(unlisted, expected);
    // The 15 are the rows listed above: ids 0 and 28, eight from 104 to 111 and five from 114 to
    // 118. A new row without an item changes both the set and this number.
    EXPECT_EQ(CheatMenuParams::s_cheatMenuParams.GetCount(), before + ECheats::kRowCount - 15);
    cheats.EmptyLookupList();
    EXPECT_EQ(CheatMenuParams::s_cheatMenuParams.GetCount(), before) << "the items leave the menu with their rows";
}

TEST_F(Cheats, TheCommandLineSwitchesTheSkipsAndTheDialogTimeOut)
{
    struct Case
    {
        const char* argument;
        bool skips;
        bool timeout;
    };
    for (const Case& c : {Case{"-test_NGC", true, true}, Case{"-NOMOVIES", true, false},
                          Case{"-enable_dialog_timeout", false, true}, Case{"-other", false, false}})
    {
        // New globals for each case, because a switch only turns options on and an earlier case
        // would otherwise show through.
        EGlobal fresh;
        // The first argument stands for the program's name, as in argv, and the switch comes
        // second.
        CommandLineApp app({"tavs", c.argument});
        cheats.Init(fresh);
        EXPECT_EQ(fresh.skip_startup_movies, c.skips) << c.argument;
        EXPECT_EQ(fresh.skip_lurel_logo, c.skips) << c.argument;
        EXPECT_EQ(fresh.skip_start_screen, c.skips) << c.argument;
        EXPECT_TRUE(fresh.skip_intro_movie) << "on from the start";
        EXPECT_EQ(fresh.enable_modal_dialog_timeout, c.timeout) << c.argument;
        // The rows point into fresh, which ends with this pass of the loop, so they have to go
        // first.
        cheats.EmptyLookupList();
    }
}

TEST_F(Cheats, OnlyAStartingHourAboveZeroReplacesTheStartHour)
{
    // GameStartHour is a static that the whole process shares; it is put back at the end so that
    // later tests start from the usual hour.
    const short saved = GameTime::GameStartHour;
    struct Case
    {
        int hour;
        short expected;
    };
    for (const Case& c : {Case{-1, saved}, Case{0, saved}, Case{9, 9}})
    {
        // Set back before each Init, so that a case which must leave the hour alone is not judged
        // by what the previous one wrote.
        GameTime::GameStartHour = saved;
        globals.starting_hour = static_cast<std::int8_t>(c.hour);
        cheats.Init(globals);
        EXPECT_EQ(GameTime::GameStartHour, c.expected) << c.hour;
    }
    GameTime::GameStartHour = saved;
}

TEST_F(Cheats, RowsAreFoundByNameAndBoundToTheirVariables)
{
    cheats.Init(globals);
    struct Case
    {
        const char* name;
        int id;
        CheatType type;
        const void* variable;
    };
    // Ids, names and variables have to agree here. Not every variable is a member of the globals:
    // row 75 is bound to a static of TreeTav.
    const Case cases[] = {
        {"streaming_radius", 79, kCheatTypeFloat, &globals.streaming_radius},
        {"max spawned tavs", 122, kCheatTypeUInt8, &globals.max_spawned_tavs},
        {"starting_hour", 119, kCheatTypeInt8, &globals.starting_hour},
        {"number_prims_per_tick_before_error", 75, kCheatTypeInt16, &TreeTav::sMaxIterations},
        {"VER", 1, kCheatTypeLabel, &globals.VER},
        {"BOOT2", 0, kCheatTypeText, &globals.BOOT2},
        {"always_good_motive_on_selected_tav", 128, kCheatTypeBool, &globals.always_good_motive_on_selected_tav},
    };
    for (const Case& c : cases)
    {
        const ECheatLookup* row = cheats.Find(c.name);
        // A missing row ends the test at once, since the lines below read through the pointer.
        ASSERT_NE(row, nullptr) << c.name;
        EXPECT_EQ(row->GetId(), c.id) << c.name;
        EXPECT_EQ(row->GetType(), c.type) << c.name;
        EXPECT_EQ(row->GetVariable(), c.variable) << c.name;
        EXPECT_EQ(cheats.GetRow(c.id), row) << c.name;
    }
    EXPECT_EQ(cheats.Find("no_such_option"), nullptr);
    // Ids start at 0, so the row count is the first one past the end, and asking for it gives
    // null.
    EXPECT_EQ(cheats.GetRow(ECheats::kRowCount), nullptr);
}

// The game's own globals answer by name before their table exists and
// through it after.
TEST(DebugOptionsByName, ReadAndSetTheGlobalsVariables)
{
    // Building the table writes its start-up file, and this folder takes it.
    NandFolder nand;
    EXPECT_FLOAT_EQ(GetDebugOptionValue("streaming_radius"), 64.0f);
    EXPECT_FALSE(IsDebugOptionOn("stress_test_app_autonomy"));
    // The first pass runs without a table and the second with the one LoadPreGlobalRequirements
    // builds. The same answers are expected from both.
    for (bool built : {false, true})
    {
        if (built)
            _globals.LoadPreGlobalRequirements();
        EXPECT_TRUE(SetDebugOption("stress_test_app_autonomy", true)) << built;
        EXPECT_TRUE(_globals.stress_test_app_autonomy) << built;
        EXPECT_TRUE(IsDebugOptionOn("stress_test_app_autonomy")) << built;
        EXPECT_FALSE(SetDebugOption("streaming_radius", true)) << "no on/off option";
        EXPECT_FALSE(SetDebugOption("no_such_option", true));
        // A small integer option is answered as a float too, not only the float options.
        EXPECT_EQ(GetDebugOptionValue("max spawned tavs"), 11.0f) << built;
        // Where there is no number to give, the caller's own fallback comes back, here -1.
        EXPECT_EQ(GetDebugOptionValue("VER", -1.0f), -1.0f) << "a text is no number";
        EXPECT_EQ(GetDebugOptionValue("no_such_option", -1.0f), -1.0f);
        // Turned off again so that the second pass has to set the option itself.
        _globals.stress_test_app_autonomy = false;
    }
    // Takes the table away again; the next test asserts that there is none when it starts.
    _globals.Reset();
    EXPECT_EQ(_globals.GetCheats(), nullptr);
}

// Before the game's table exists every row answers by name, bound to the
// variable the table binds it to: the globals' own or a static.
TEST(DebugOptionsByName, EveryRowIsFoundBeforeTheTableAsTheTableBindsIt)
{
    NandFolder nand;
    ASSERT_EQ(_globals.GetCheats(), nullptr);
    // A second set of globals with its own table serves as the reference: it shows where each row
    // is bound without building the table of the game's globals.
    EGlobal own;
    ECheats table;
    table.Init(own);
    ASSERT_EQ(table.GetCount(), ECheats::kRowCount);
    int checked = 0;
    for (const auto& [hash, row] : table.GetRows())
    {
        auto* at = static_cast<unsigned char*>(row->GetVariable());
        auto* base = reinterpret_cast<unsigned char*>(&own);
        // An address inside own is moved to the same offset in the game's globals: a member 40
        // bytes into own is expected 40 bytes into _globals. An address outside own is a static,
        // which both share and which is used as it is.
        void* expected = at >= base && at < base + sizeof(EGlobal)
                             ? reinterpret_cast<unsigned char*>(&_globals) + (at - base)
                             : row->GetVariable();
        if (row->GetType() == kCheatTypeBool)
        {
            bool& flag = *static_cast<bool*>(expected);
            const bool before = flag;
            // Each switch is set to the opposite of its present value, so options that start on
            // are tested as well as those that start off.
            EXPECT_TRUE(SetDebugOption(row->GetName(), !before)) << row->GetName();
            EXPECT_EQ(flag, !before) << row->GetName();
            EXPECT_EQ(IsDebugOptionOn(row->GetName()), !before) << row->GetName();
            // The game's globals and the statics outlive this test, so each value is put back
            // before the next row.
            flag = before;
            ++checked;
        }
        else if (row->GetType() == kCheatTypeFloat)
        {
            float& value = *static_cast<float*>(expected);
            const float before = value;
            // 12.5 is exact in binary, so the answer can be compared without a tolerance.
            value = 12.5f;
            EXPECT_EQ(GetDebugOptionValue(row->GetName(), -1.0f), 12.5f) << row->GetName();
            value = before;
            ++checked;
        }
    }
    // Guards against a loop that passes because it tested hardly anything, for instance if the row
    // types stopped matching.
    EXPECT_GT(checked, 90);
    table.EmptyLookupList();
}

} // namespace
