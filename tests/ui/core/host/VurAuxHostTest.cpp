/*
 * Drives the UI player's host through gVurFuncs, the function table the player calls: reads and
 * writes variables, allocates dynamic texts, and starts and stops the UI on top of it. TextHost
 * starts the host before the value system and takes them down in reverse; DynamicTexts puts the UI
 * database on top of both. The table, the registered object, the current language, the debug
 * option and uitest::Log are global state, so a test that changes them depends on TearDown or
 * SetUp to reset them. The converter tests at the end use plain buffers and need no host.
 */
#include "ui/core/host/VurAuxPCEorGL.h"

#include "engine/formats/data/ERQuickdata.h"
#include "game/globals/EGlobal.h"
#include "tests/support/WideText.h"
#include "tests/ui/core/base/TestScreen.h"
#include "ui/core/audio/UIAUDIO.h"
#include "ui/core/base/UIObjectLinks.h"
#include "ui/core/base/UIRouter.h"
#include "ui/core/host/UIHostStartup.h"
#include "ui/core/text/UIDB.h"
#include "uiplayer/clip/VurTextField.h"
#include "uiplayer/host/VurFuncs.h"
#include "uiplayer/timeline/VurCharacterInst.h"
#include "uiplayer/value/VurString.h"
#include "uiplayer/value/VurValueSystem.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{

// The host started as the game starts it, with the player's values on top.
class TextHost : public testing::Test
{
protected:
    void SetUp() override
    {
        // Table and language are copied before anything starts, so that TearDown can put back what
        // the test found.
        mSaved = gVurFuncs;
        mLanguage = _quickdataman.GetCurrentLanguage();
        uitest::Log().clear();
        // A failed ASSERT here skips the test body, but GoogleTest still runs TearDown.
        ASSERT_TRUE(VurAuxPCEorGL_Initialize(640, 480, nullptr));
        ASSERT_TRUE(VurValueInitialize());
    }
    void TearDown() override
    {
        // The screen is a member of the fixture, so the host has to let go of it before the
        // fixture is destroyed. In tests that never registered it the call returns false, which is
        // ignored.
        VurAuxPCEorGL_RemoveUiObject(&screen);
        VurValueShutdown();
        VurAuxPCEorGL_Shutdown();
        gVurFuncs = mSaved;
        _quickdataman.SetCurrentLanguage(mLanguage);
        // The death test turns this option on; left on, a fatal _debug line in a later test would
        // stop the program.
        _globals.enable_flash_debug_messages = false;
    }

    // ASSERT_NE can't be used in a function that returns a value, so a null is reported by
    // EXPECT_NE and then replaced by "(null)" instead of being dereferenced.
    static std::string Text(void* value)
    {
        EXPECT_NE(value, nullptr);
        return value ? static_cast<VurString*>(value)->Text().c_str() : "(null)";
    }
    static std::string Get(const char* name) { return Text(gVurFuncs.getExternVariable(name)); }
    static void Set(const char* name, const char* value) { gVurFuncs.setExternVariable(name, value); }

    uitest::TestScreen screen{"screen"};
    vurhost::VurFuncs mSaved;
    int mLanguage = 0;
};

TEST_F(TextHost, EverySlotThePlayerMustHaveIsFilled)
{
    // Slots are numbered from 1 to kVurFuncsSlots inclusive. The empty ones are gathered first, so
    // that one failure prints every missing number.
    std::vector<int> missing;
    for (int slot = 1; slot <= vurhost::kVurFuncsSlots; ++slot)
        if (slot != 3 && !vurhost::IsOptionalSlot(slot) && !vurhost::IsReservedSlot(slot) &&
            !vurhost::IsSlotFilled(gVurFuncs, slot))
            missing.push_back(slot);
    EXPECT_EQ(missing, std::vector<int>{});
    EXPECT_EQ(gVurFuncs.isReady(nullptr), 1);
    EXPECT_EQ(gVurFuncs.hitTest(nullptr, 1, 1, 0), 0);
    // The stage size is the 640 by 480 given to VurAuxPCEorGL_Initialize in SetUp, answered as
    // floats.
    EXPECT_EQ(gVurFuncs.getStageWidth(), 640.0f);
    EXPECT_EQ(gVurFuncs.getStageHeight(), 480.0f);
    EXPECT_EQ(Text(gVurFuncs.loadVariables(nullptr, "http://x")), "company=Q%20Z&game=tavs&function=loadVariables");
    EXPECT_EQ(Text(gVurFuncs.loadVariablesNull(nullptr)), "loadVariablesNULL");
}

TEST_F(TextHost, TheFixedNamesAnswerThemselvesWhateverObjectIsRegistered)
{
    // The screen answers a name it is asked with "screen:" in front, so a fixed name passed on by
    // mistake would show: _sku would come back as "screen:_sku" and not "us".
    ASSERT_EQ(VurAuxPCEorGL_SetUiObject(&screen), nullptr);
    struct Row
    {
        const char* name;
        const char* answer;
    };
    for (Row row : {Row{"_platform", "GC"}, Row{"_build", "release"}, Row{"_sku", "us"}, Row{"_enable_debug", "0"},
                    Row{"_currentPlayer", "0"}, Row{"_xMouse0", "0"}, Row{"_yMouse1", "0"}})
        EXPECT_EQ(Get(row.name), row.answer) << row.name;
    // The value of _xMouse1 isn't fixed here, so its form is checked: at most seven characters,
    // each a digit or a minus sign.
    const std::string x = Get("_xMouse1");
    EXPECT_LE(x.size(), 7u);
    EXPECT_EQ(x.find_first_not_of("-0123456789"), std::string::npos) << x;
}

TEST_F(TextHost, TheLanguageIsTheQuickDataManagersAsATwoLetterCode)
{
    struct Row
    {
        int language;
        const char* code;
    };
    // Codes 0 and 1 both give "en", and so do 20 and -1, which lie outside the table. The language
    // changes between reads without a restart of the host, so _lang has to follow the manager's
    // current value.
    for (Row row : {Row{0, "en"}, Row{1, "en"}, Row{2, "fr"}, Row{3, "de"}, Row{4, "it"}, Row{5, "es"}, Row{6, "nl"},
                    Row{20, "en"}, Row{-1, "en"}})
    {
        _quickdataman.SetCurrentLanguage(row.language);
        EXPECT_EQ(Get("_lang"), row.code) << row.language;
    }
}

TEST_F(TextHost, OtherNamesGoToTheRegisteredObjectOrAnswerThemselves)
{
    // With nobody registered a read returns the name itself and a write is dropped without an
    // error.
    EXPECT_EQ(Get("score"), "score");
    EXPECT_EQ(Get("_unknown"), "_unknown");
    Set("score", "3");
    EXPECT_TRUE(uitest::Log().empty());

    ASSERT_EQ(VurAuxPCEorGL_SetUiObject(&screen), nullptr);
    EXPECT_EQ(Get("score"), "screen:score");
    // A leading underscore alone doesn't keep a name in the host: one it doesn't know goes to the
    // object like any other.
    EXPECT_EQ(Get("_unknown"), "screen:_unknown");
    Set("score", "3");
    Set("_unknown", "4");
    // These three names are taken by the host itself, so the log below holds just the two writes
    // before them.
    Set("_profileStart", "1");
    Set("_f", "1");
    Set("_debug", "[FATAL] ignored while the option is off");
    EXPECT_EQ(uitest::Log(), (std::vector<std::string>{"screen set score=3", "screen set _unknown=4"}));
}

// SetUiObject returns the object that stands in the way, or null when there is none. With screen
// registered, offering other returns &screen and changes nothing; the slot is freed by
// RemoveUiObject, and just for the object that holds it.
TEST_F(TextHost, OneObjectHoldsTheSlotUntilItIsRemoved)
{
    uitest::TestScreen other("other");
    EXPECT_EQ(VurAuxPCEorGL_SetUiObject(nullptr), nullptr);
    EXPECT_EQ(VurAuxPCEorGL_SetUiObject(&screen), nullptr);
    EXPECT_EQ(VurAuxPCEorGL_SetUiObject(&other), &screen);
    EXPECT_EQ(VurAuxPCEorGL_GetUiObject(), &screen);
    EXPECT_EQ(VurAuxPCEorGL_SetUiObject(&screen), nullptr) << "registering again keeps it";
    EXPECT_FALSE(VurAuxPCEorGL_RemoveUiObject(&other));
    EXPECT_TRUE(VurAuxPCEorGL_RemoveUiObject(&screen));
    EXPECT_FALSE(VurAuxPCEorGL_RemoveUiObject(&screen));
    EXPECT_EQ(VurAuxPCEorGL_SetUiObject(&other), nullptr);
    // TearDown removes only screen, so this local object has to be taken out before it goes out of
    // scope.
    EXPECT_TRUE(VurAuxPCEorGL_RemoveUiObject(&other));
}

TEST_F(TextHost, WhileAMovieIsAwaitedOnlyItsReadyVariableIsTaken)
{
    ASSERT_EQ(VurAuxPCEorGL_SetUiObject(&screen), nullptr);
    // Reading is switched off first, so that the ready variable can be seen to switch it on again.
    VurAuxPCEorGL_AllowControllerReading(false);
    VurAuxPCEorGL_AwaitMovie("qlm7_root");
    // Near misses of the awaited name: the right ending for another movie, a name one letter
    // short, one with a character too many. Even _r, which otherwise gives the controller back,
    // has no effect during the wait.
    for (const char* name : {"score", "_r", "qlm7_root", "qlm7_root_ready_", "other_ready", "qlm7_roo_ready"})
        Set(name, "1");
    EXPECT_TRUE(uitest::Log().empty());
    EXPECT_FALSE(VurAuxPCEorGL_FinishedFlashInit());
    EXPECT_FALSE(VurAuxPCEorGL_ControllerReadingAllowed());

    // The awaited name plus "_ready" ends the wait: it marks the movie's start as finished, allows
    // the controller and clears the awaited name, after which ordinary writes reach the object
    // again.
    Set("qlm7_root_ready", "1");
    EXPECT_TRUE(VurAuxPCEorGL_FinishedFlashInit());
    EXPECT_TRUE(VurAuxPCEorGL_ControllerReadingAllowed());
    EXPECT_EQ(VurAuxPCEorGL_AwaitedMovie(), nullptr);
    EXPECT_TRUE(uitest::Log().empty()) << "the ready variable itself reaches nobody";
    Set("score", "2");
    EXPECT_EQ(uitest::Log(), std::vector<std::string>{"screen set score=2"});
}

TEST_F(TextHost, TheMoviesResumeVariableAllowsTheControllerAgain)
{
    VurAuxPCEorGL_AllowControllerReading(false);
    // The name alone triggers it: the value is empty and no object is registered.
    Set("_r", "");
    EXPECT_TRUE(VurAuxPCEorGL_ControllerReadingAllowed());
}

// A dynamic text's words as laid out, each with its spaces.
std::string Words(void* handle)
{
    std::string text;
    // A record without a paragraph gives an empty string. Words are joined with nothing between
    // them, and line ends leave no trace, so the result doesn't depend on where the text wraps.
    const VurParagraph* paragraph = static_cast<VurAllocString*>(handle)->paragraph;
    for (const VurLine* line = paragraph ? paragraph->firstLine : nullptr; line; line = line->next)
        for (const VurWord* word = line->firstWord; word; word = word->next)
            text += widetest::Narrow(word->GetText());
    return text;
}

// Asks the host for a text in a fixed box. The result is a VurAllocString, or sEmptyAssetString
// when no record is free; a caller that bypasses Held must see to it that the record is given
// back.
void* Allocate(const char* name)
{
    VurAllocateStringParameters request;
    request.xMin = 10.0f;
    request.yMin = 20.0f;
    request.xMax = 300.0f;
    request.yMax = 60.0f;
    // The bytes 00, FF, 80 and 00 differ enough to tell channels apart: the 80 is 128, expected
    // later as 128/255 in the paragraph's y.
    request.colour = 0x00FF8000;
    request.fontSize = 12.0f;
    request.text = name;
    request.lineCount = 0;
    return gVurFuncs.allocateString(&request);
}

class DynamicTexts : public TextHost
{
protected:
    void SetUp() override
    {
        TextHost::SetUp();
        UIDB::UIDBInit();
    }
    void TearDown() override
    {
        // Texts go back first, while the database and host still run: TextHost::TearDown puts the
        // old gVurFuncs back, and with it another deallocateString.
        for (void* handle : held)
            gVurFuncs.deallocateString(handle);
        UIDB::UIDBShutdown();
        TextHost::TearDown();
    }
    void* Held(const char* name)
    {
        held.push_back(Allocate(name));
        return held.back();
    }
    std::vector<void*> held;
};

TEST_F(DynamicTexts, EachNamesSourceGivesTheText)
{
    UIDB::UIDBSetInt("hours", 7);
    // The stored string holds a <hour> tag on purpose. Text from a record is shown as it stands,
    // whereas the tag in the plain name "at <hour>" is replaced by the hours record, giving "at
    // 7".
    UIDB::UIDBSetString("Player1FirstName", widetest::Wide("<hour> o'clock").data());
    screen.InstallGetLocalizableCommand("title");
    struct Row
    {
        const char* name;
        const char* words;
    };
    for (Row row : {Row{"getloc:title", "screen/title"}, Row{"uidb:s:Player1FirstName", "<hour> o'clock"},
                    Row{"at <hour>", "at 7"}, Row{"uidb:s:NoSuchRecord", ""}})
    {
        void* handle = Held(row.name);
        // A record that doesn't exist, as in the last row, still gets a real handle; its text is
        // just empty.
        ASSERT_NE(handle, sEmptyAssetString) << row.name;
        EXPECT_EQ(Words(handle), row.words) << row.name;
        // The text member keeps the name that was asked for, not the words it was resolved to.
        EXPECT_STREQ(static_cast<VurAllocString*>(handle)->text, row.name);
    }
    const auto* record = static_cast<VurAllocString*>(held[0]);
    EXPECT_EQ(record->colour, 0x00FF8000u);
    EXPECT_EQ(record->right, 300.0f);
    EXPECT_EQ(record->paragraph->defaultColour.y, 128.0f / 255.0f);
    EXPECT_STREQ(static_cast<VurAllocString*>(Held(""))->text, " ") << "an empty name is kept as a blank";
}

TEST_F(DynamicTexts, WithEveryRecordHeldATextIsRefusedAndTheHeldOnesStay)
{
    for (int i = 0; i < kVurAllocStrings; ++i)
        ASSERT_NE(Held("held"), sEmptyAssetString) << i;
    EXPECT_EQ(vurauxhost::HeldStrings(), kVurAllocStrings);
    // Allocate is called directly, so the refusal doesn't end up in held.
    EXPECT_EQ(Allocate("one too many"), sEmptyAssetString);
    EXPECT_EQ(Words(held[0]), "held");
    // Giving back the empty string has no effect: after these two calls the count has dropped by
    // one, not two.
    gVurFuncs.deallocateString(sEmptyAssetString);
    gVurFuncs.deallocateString(held[7]);
    EXPECT_EQ(vurauxhost::HeldStrings(), kVurAllocStrings - 1);
    // This handle isn't added to held, but it is the same record as held[7], so TearDown still
    // frees it.
    void* again = Allocate("again");
    EXPECT_EQ(again, held[7]) << "the first free record is taken";
    EXPECT_EQ(Words(again), "again");
}

TEST_F(TextHost, TheUIsStartUpAnswersTheMovieThroughTheRouterUntilTheReset)
{
    UIHostStartUp();
    // A second start has to leave the router in place and registered.
    UIHostStartUp();
    ASSERT_NE(UIHostRouter(), nullptr);
    EXPECT_EQ(VurAuxPCEorGL_GetUiObject(), UIHostRouter());
    EXPECT_EQ(GetUIObjectAudio(), UIAUDIO::Existing());
    ASSERT_TRUE(UIDB::IsInitialized());
    // The write travels from the host through the router into the UI database, and the read below
    // comes back the same way.
    Set("uidb:i:hours", "9");
    EXPECT_EQ(Get("uidb:i:hours"), "9");
    EXPECT_EQ(Get("UIAnalog_exists"), "loaded");
    EXPECT_EQ(Get("ALP_async_pending"), "0");

    UIHostShutDown();
    // The audio object has its own shutdown, which has to run before GetUIObjectAudio can be
    // expected to be null.
    UIAUDIO::Shutdown();
    EXPECT_EQ(UIHostRouter(), nullptr);
    EXPECT_EQ(VurAuxPCEorGL_GetUiObject(), nullptr);
    EXPECT_FALSE(UIDB::IsInitialized());
    EXPECT_EQ(GetUIObjectAudio(), nullptr);
    EXPECT_EQ(Get("UIAnalog_exists"), "UIAnalog_exists") << "nobody answers after the reset";
}

using TextHostDeathTest = TextHost;

// The first tag in the line decides, wherever it stands: "[WARNING] then [FATAL]" goes on, "x
// [BPOINT] [DEBUG]" stops. EXPECT_DEATH runs its statement in a child process and matches that
// process's error output, so this test survives both stops. GoogleTest runs suites whose names end
// in DeathTest before the others.
TEST_F(TextHostDeathTest, ADebugLineStopsTheProgramWhenItsFirstTagIsFatalOrABreakpoint)
{
    _globals.enable_flash_debug_messages = true;
    for (const char* line : {"[WARNING] then [FATAL]", "[ERROR][BPOINT]", "[DEBUG] fine", "[VERBOSE]", "plain", ""})
        Set("_debug", line);
    EXPECT_DEATH(Set("_debug", "[FATAL] the shell lost its root"), "QZ_DEBUG_BREAK");
    EXPECT_DEATH(Set("_debug", "x [BPOINT] [DEBUG]"), "QZ_DEBUG_BREAK");
}

// The converters' capacity and the basic plane.
TEST(TextConverters, WideTextBecomesOneToThreeBytesACharacterWithinTheCapacity)
{
    // The capacity counts the terminator: "ab" with room for 2 gives "a", with room for 1 an empty
    // string. "a" and a three-byte character need 5 with the terminator, so with room for 4 just
    // the "a" is written.
    struct Row
    {
        std::u16string text;
        int capacity;
        std::string bytes;
    };
    for (const Row& row : {Row{u"A", 8, "A"}, Row{u"\u00e9", 8, "\xc3\xa9"}, Row{u"\u4e2d", 8, "\xe4\xb8\xad"},
                           Row{u"a\u00e9\u4e2d", 8, "a\xc3\xa9\xe4\xb8\xad"},
                           // A character that does not fit whole is left out.
                           Row{u"a\u4e2d", 4, "a"}, Row{u"ab", 2, "a"}, Row{u"ab", 1, ""}})
    {
        char out[16];
        // The buffer is larger than the largest capacity and filled with 0x7f, so the byte just
        // past the capacity shows whether it was overwritten.
        std::memset(out, 0x7f, sizeof(out));
        const int n = UCS2ToUTF8(reinterpret_cast<const unsigned short*>(row.text.c_str()), -1, out, row.capacity);
        EXPECT_EQ(std::string(out, static_cast<std::size_t>(n)), row.bytes) << row.capacity;
        EXPECT_EQ(out[n], 0);
        EXPECT_EQ(out[row.capacity], 0x7f) << "nothing past the capacity";
    }
    char out[4] = {1, 1, 1, 1};
    // There is no terminator here, so the given length of 2 must end the reading.
    const unsigned short text[] = {'x', 'y', 'z'};
    EXPECT_EQ(UCS2ToUTF8(text, 2, out, 4), 2);
    EXPECT_STREQ(out, "xy");
    EXPECT_EQ(UCS2ToUTF8(text, 2, out, 0), 0);
}

TEST(TextConverters, BytesBecomeWideTextAndWhatStartsNoSequenceIsAReplacement)
{
    struct Row
    {
        std::string bytes;
        int capacity;
        std::u16string text;
    };
    // A broken sequence costs one replacement and the character after it survives: the four bytes
    // of F0 9F 98 80 become a single U+FFFD and the z follows. FF and FE start nothing, so they
    // give one each.
    for (const Row& row :
         {Row{"A\xc3\xa9\xe4\xb8\xad", 8, u"A\u00e9\u4e2d"}, Row{"\x80z", 8, u"\ufffdz"}, // a stray continuation byte
          Row{"\xf0\x9f\x98\x80z", 8, u"\ufffdz"},                                        // beyond the basic plane
          Row{"\xe4\xb8z", 8, u"\ufffdz"},                                                // cut short
          Row{"\xc3", 8, u"\ufffd"},                                                      // cut at the end
          Row{"\xff\xfe", 8, u"\ufffd\ufffd"}, Row{"abc", 3, u"ab"}, Row{"abc", 1, u""}})
    {
        unsigned short out[16];
        // The fill works on bytes, so an untouched 16-bit unit reads 0x7f7f.
        std::memset(out, 0x7f, sizeof(out));
        const int n = UTF8ToUCS2(row.bytes.c_str(), -1, out, row.capacity);
        EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(out), static_cast<std::size_t>(n)), row.text)
            << row.bytes;
        EXPECT_EQ(out[n], 0);
        EXPECT_EQ(out[row.capacity], 0x7f7f) << "nothing past the capacity";
    }
    unsigned short out[8];
    // C3 A9 is one character: 3 shifted left by six, plus 0x29, is 0xE9. The two z lie past the
    // length.
    EXPECT_EQ(UTF8ToUCS2("\xc3\xa9zz", 2, out, 8), 1) << "the length counts bytes";
    EXPECT_EQ(out[0], 0xe9);
}

} // namespace
