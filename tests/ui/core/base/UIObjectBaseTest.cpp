/*
 * Exercises the base class of the UI objects through TestScreen: taking and releasing control,
 * calls into the movie, the text helpers, sounds and music, and the clean-up when an object ends.
 * A recording host stands in for the movie player and keeps the calls it gets as text, so the
 * tests compare sequences of calls. It is declared before the screens, so it is still there when
 * their destructors give back what they hold. Pauses are compared with a count read beforehand,
 * and update and draw runs are read from the log shared by the test screens.
 */
#include "ui/core/base/UIObjectBase.h"

#include "engine/resource/EResourceManager.h"
#include "simulation/base/tree/cSimulator.h"
#include "tests/support/uiplayer/RecordingUIHost.h"
#include "tests/ui/core/base/FakePictures.h"
#include "tests/ui/core/base/TestScreen.h"
#include "ui/core/base/UI2D.h"
#include "ui/core/base/UIFrameTables.h"
#include "ui/core/text/UIDB.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace
{

using uitest::TestScreen;

std::set<int> AllCommandsBut(std::initializer_list<int> left)
{
    std::set<int> commands;
    // The commands run from 1 to 81 inclusive, so leaving out 25, 49 and 50 gives a set of 78.
    for (int c = 1; c <= 81; ++c)
        commands.insert(c);
    for (int c : left)
        commands.erase(c);
    return commands;
}

TEST(UIObjectBaseControl, EachKindPushesItsFilterAndPausesOnlyWithASimulator)
{
    struct Case
    {
        int kind;
        bool simulator;
        std::set<int> passes;
        // The kind reported while control is held, which differs from the requested one when there
        // is no simulator to pause.
        int recorded;
        int pauseWhileHeld;
    };
    const std::set<int> all = AllCommandsBut({});
    const std::set<int> inGame = AllCommandsBut({25, 49, 50});
    // Kinds 1 and 2 let every command through and 3 and 4 use the in-game set; 1 and 3 pause and 2
    // and 4 do not. Without a simulator, 1 is recorded as 2 and 3 as 4, the kind with the same
    // filter and no pause.
    const std::vector<Case> cases = {
        {1, true, all, 1, 1},    {2, true, all, 2, 0},  {3, true, inGame, 3, 1},
        {4, true, inGame, 4, 0}, {1, false, all, 2, 0}, {3, false, inGame, 4, 0},
    };
    UIDB::UIDBInit();
    for (const Case& c : cases)
    {
        // Neither 0 nor 1: both writes show.
        UIDB::UIDBSetInt("DisableAnalogNavigation", 5);
        SCOPED_TRACE("kind " + std::to_string(c.kind) + (c.simulator ? " with" : " without") + " a simulator");
        // A new host for each case, so the filter checks start from an empty set.
        RecordingUIHost host;
        std::optional<cSimulator> simulator;
        if (c.simulator)
            simulator.emplace();
        // Only the difference from this count matters, whatever the simulator starts with.
        const int pauses = simulator ? simulator->GetPauseCount() : 0;
        TestScreen screen("TRC_");

        screen.UITakeControl(c.kind);
        ASSERT_NE(screen.GetButtonFilter(), 0u);
        EXPECT_EQ(host.filters.at(screen.GetButtonFilter()), c.passes);
        EXPECT_EQ(screen.GetControlKind(), c.recorded);
        EXPECT_EQ(UIDB::UIDBGetInt("DisableAnalogNavigation"), 0);
        if (simulator)
        {
            EXPECT_EQ(simulator->GetPauseCount() - pauses, c.pauseWhileHeld);
        }

        // Releasing undoes each part of the taking: the filter is popped, the pause is dropped if
        // one was added, and kind and filter id return to 0. Analog navigation is set to 1 and not
        // to the earlier 5, so the old value is not restored.
        screen.UIReleaseControl();
        EXPECT_TRUE(host.filters.empty());
        EXPECT_EQ(UIDB::UIDBGetInt("DisableAnalogNavigation"), 1);
        EXPECT_EQ(screen.GetControlKind(), 0);
        EXPECT_EQ(screen.GetButtonFilter(), 0u);
        if (simulator)
        {
            EXPECT_EQ(simulator->GetPauseCount(), pauses);
        }
    }
    UIDB::UIDBShutdown();
}

TEST(UIObjectBaseControl, TakingTwicePushesOneFilterAndReleasingUntakenDoesNothing)
{
    RecordingUIHost host;
    cSimulator simulator;
    const int pauses = simulator.GetPauseCount();
    TestScreen screen("PA1_");
    // With nothing taken there is no filter to pop, so the host must not be called at all.
    screen.UIReleaseControl();
    EXPECT_TRUE(host.calls.empty());

    screen.UITakeControl(1);
    // A second take is ignored even with another kind: there is still one push and one pause, so a
    // single release is enough.
    screen.UITakeControl(3);
    EXPECT_EQ(host.Calls("push"), (std::vector<std::string>{"push PA1_"}));
    EXPECT_EQ(simulator.GetPauseCount(), pauses + 1);
    screen.UIReleaseControl();
    // The second release finds nothing held; popping or unpausing again would upset the filter or
    // pause of some other holder.
    screen.UIReleaseControl();
    EXPECT_EQ(host.Calls("pop"), (std::vector<std::string>{"pop 1"}));
    EXPECT_EQ(simulator.GetPauseCount(), pauses);
}

TEST(UIObjectBaseControl, AKindOneTakenWithoutASimulatorReleasesNoPauseOfALaterOne)
{
    RecordingUIHost host;
    TestScreen screen("KO1_");
    // With no simulator, kind 1 is recorded as 2, so the release below knows that no pause was
    // added.
    screen.UITakeControl(1);
    cSimulator simulator;
    // Gives the later simulator a pause of its own, which a wrongly matched release would take
    // away.
    simulator.IncPause();
    const int pauses = simulator.GetPauseCount();
    screen.UIReleaseControl();
    EXPECT_EQ(simulator.GetPauseCount(), pauses);
}

TEST(UIObjectBaseControl, AFilterTheHostRefusesAddsNoCommands)
{
    RecordingUIHost host;
    host.refusePush = true;
    TestScreen screen("AMM_");
    // A filter id of 0 means the push failed. The call list holds only the push, so no commands
    // were sent for a filter that does not exist.
    EXPECT_EQ(screen.pushVurButtonFilterInGame("AMM_"), 0u);
    EXPECT_EQ(host.calls, (std::vector<std::string>{"push AMM_"}));
}

TEST(UIObjectBaseMovie, CallFunctionPassesZeroToFiveArguments)
{
    RecordingUIHost host;
    host.callAnswer = "done";
    TestScreen screen("HPW_");
    // Six arguments are supplied so that a count of 6 still points at valid strings; the refusal
    // comes from the count alone.
    const char* const args[] = {"a", "b", "c", "d", "e", "f"};
    char result[16] = {};
    // Only the call with two arguments has a result buffer and only the one with three names a
    // target, so each optional parameter is seen both given and null. The list ends at five
    // arguments, since a count of 6 makes no call.
    for (int count = 0; count <= 6; ++count)
        screen.VurViewer_CallFunction("Engine_show_Flash", count == 2 ? result : nullptr,
                                      count == 3 ? "_root.HPW" : nullptr, count, args);
    EXPECT_EQ(host.Calls("call"), (std::vector<std::string>{
                                      "call Engine_show_Flash (root) 0",
                                      "call Engine_show_Flash (root) 1 a",
                                      "call Engine_show_Flash (root) 2 a b",
                                      "call Engine_show_Flash _root.HPW 3 a b c",
                                      "call Engine_show_Flash (root) 4 a b c d",
                                      "call Engine_show_Flash (root) 5 a b c d e",
                                  }));
    EXPECT_STREQ(result, "done");
}

TEST(UIObjectBaseMovie, FlashReadyFocusesTheScreenThenBringsTheMessageWindowBack)
{
    RecordingUIHost host;
    TestScreen screen("G2D_");
    EXPECT_FALSE(screen.IsFlashReady());
    screen.SetFlashReady(7);
    EXPECT_TRUE(screen.IsFlashReady());
    // The order matters: raising the message window first would leave it behind the screen that
    // takes the focus afterwards.
    EXPECT_EQ(host.calls, (std::vector<std::string>{"focus 7 1 1", "to top 7"}));
}

// A destination of 8 units in a guarded buffer: nothing past it may change.
struct Guarded
{
    static constexpr int kUnits = 8;
    // The four units past kUnits are the guard; they keep the fill value unless a write runs over
    // the end.
    unsigned short units[kUnits + 4];
    Guarded()
    {
        for (unsigned short& u : units)
            u = 0xBEEF;
    }
    bool GuardIntact() const
    {
        for (int i = kUnits; i < kUnits + 4; ++i)
            if (units[i] != 0xBEEF)
                return false;
        return true;
    }
    std::string Text() const
    {
        std::string out;
        // Stops at the terminator or at kUnits, so a text left unterminated cannot make the read
        // run into the guard.
        for (int i = 0; i < kUnits && units[i]; ++i)
            out.push_back(static_cast<char>(units[i]));
        return out;
    }
};

TEST(UIObjectBaseText, NumbersAreWrittenWithinTheDestination)
{
    struct Case
    {
        int value;
        const char* format;
        std::string text;
    };
    const std::vector<Case> cases = {
        {42, "%d", "42"},
        {-7, "%03d", "-07"},
        {123456789, "%d", "1234567"},
        {5, "x%d%%", "x5%"},
    };
    // A destination of 8 units takes seven characters and the terminator, which is why 123456789
    // is cut to 1234567.
    for (const Case& c : cases)
    {
        Guarded dest;
        EXPECT_TRUE(UIObjectBase::makeNumberString(c.value, dest.units, Guarded::kUnits, c.format));
        EXPECT_EQ(dest.Text(), c.text) << c.value;
        EXPECT_TRUE(dest.GuardIntact()) << c.value;
    }
    EXPECT_FALSE(UIObjectBase::makeNumberString(1, nullptr, 8));
}

TEST(UIObjectBaseText, WideStrCopyStopsAt4095UnitsAndAtTheDestinationsEnd)
{
    // 5000 units are more than either limit allows, so both copies below are cut.
    std::vector<unsigned short> source(5000, u'a');
    source.push_back(0);
    std::vector<unsigned short> big(5000, 0xBEEF);
    // The destination has room for the whole text, so the copy's own limit decides: units 0 to
    // 4094 hold the text, 4095 the terminator, and 4096 keeps its fill value.
    UIObjectBase::WideStrCopy(big.data(), source.data(), static_cast<int>(big.size()));
    EXPECT_EQ(big[4094], u'a');
    EXPECT_EQ(big[4095], 0);
    EXPECT_EQ(big[4096], 0xBEEF);

    Guarded small;
    // Here the destination is the tighter limit, with seven units of text and the terminator.
    UIObjectBase::WideStrCopy(small.units, source.data(), Guarded::kUnits);
    EXPECT_EQ(small.Text(), "aaaaaaa");
    EXPECT_TRUE(small.GuardIntact());

    Guarded untouched;
    // A null source writes nothing, not even a terminator, so the destination keeps its old
    // content.
    UIObjectBase::WideStrCopy(untouched.units, nullptr, Guarded::kUnits);
    EXPECT_EQ(untouched.units[0], 0xBEEF);
}

TEST(UIObjectBaseText, SpacesBecomeUnderscoresInACopyThatOutlivesTheCall)
{
    const unsigned short text[] = {u'a', u' ', u'b', u' ', 0};
    const unsigned short* copy = UIObjectBase::RemoveSpaceInString(text);
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(copy)), u"a_b_");
    // The replacement was made in the copy; the caller's text still has its space.
    EXPECT_EQ(text[1], u' ');
}

TEST(UIObjectBaseText, IndexedNamesGiveTheirNumber)
{
    // The prefix "TNS_item" is 8 characters long, so the number is read from offset 8.
    EXPECT_EQ(UIObjectBase::GetVariableIndexAt("TNS_item12", 8), 12u);
    EXPECT_EQ(UIObjectBase::GetVariableIndexAt("TNS_item", 8), 0u);
    // A name shorter than the prefix gives an invalid index, unlike a name that ends right after
    // it, which gives 0.
    EXPECT_FALSE(UIObjectBase::IsIndexValid(UIObjectBase::GetVariableIndexAt("TNS", 8)));
    // True means equal, the reverse of strcmp's result.
    EXPECT_TRUE(UIObjectBase::varcmp("a", "a"));
    EXPECT_FALSE(UIObjectBase::varcmp("a", "b"));
}

TEST(UIObjectBaseSounds, TheDefaultSoundsAreTheEightNamesAndGoWithTheirObject)
{
    RecordingUIHost host;
    {
        TestScreen screen("K2Y_");
        TestScreen other("Other");
        // A sound of another owner in the same host, which the filter below has to leave out.
        other.InstallAudio("OTHER_Beep", 9);
        EXPECT_TRUE(screen.InstallDefaultSFX());
        std::vector<std::pair<std::string, unsigned int>> got;
        for (const auto& s : host.sounds)
            if (s.owner == screen.GetName())
                got.emplace_back(s.name, s.id);
        const std::vector<std::pair<std::string, unsigned int>> want = {
            {"DEF_Open", EResourceManager::CalcId("UI_DEFAULT_OPEN")},
            {"DEF_Close", EResourceManager::CalcId("UI_DEFAULT_CLOSE")},
            {"DEF_Click", EResourceManager::CalcId("UI_DEFAULT_CLICK")},
            {"DEF_Highlight", EResourceManager::CalcId("UI_DEFAULT_HIGHLIGHT")},
            {"DEF_Random", EResourceManager::CalcId("UI_DEFAULT_RANDOM")},
            {"DEF_Remove", EResourceManager::CalcId("UI_DEFAULT_REMOVE")},
            {"DEF_Scroll", EResourceManager::CalcId("UI_DEFAULT_SCROLL")},
            {"DEF_Error", EResourceManager::CalcId("UI_DEFAULT_ERROR")},
        };
        // The vectors compare in order, so the installation sequence is checked along with the
        // names and ids.
        EXPECT_EQ(got, want);
        EXPECT_FALSE(screen.InstallAudio(nullptr, 3));
    }
    EXPECT_TRUE(host.sounds.empty());
}

TEST(UIObjectBaseSounds, OneMusicIdIsPlayedWithoutTouchingTheGenerator)
{
    RecordingUIHost host;
    TestScreen screen("HUD");
    std::srand(11);
    const int first = std::rand();
    // Seeding again with the same value restarts the sequence, so the next number equals the first
    // unless the call in between used one up.
    std::srand(11);
    const unsigned int ids[] = {77};
    screen.PlayRandomMusic(ids, 1);
    EXPECT_EQ(std::rand(), first);
    const unsigned int none[] = {0, 0, 0};
    screen.PlayRandomMusic(none, 3);
    screen.PlayRandomMusic(nullptr, 2);
    screen.StopRandomMusic();
    // Only the id 77 started a loop; a list of zeros and a null list reach the host with nothing.
    EXPECT_EQ(host.Calls("loop"), (std::vector<std::string>{"loop 77", "loop stop"}));
}

TEST(UIObjectBaseSounds, SeveralMusicIdsPlayOneOfThem)
{
    RecordingUIHost host;
    TestScreen screen("HUD");
    const unsigned int ids[] = {5, 6, 7};
    screen.PlayRandomMusic(ids, 3);
    const auto loops = host.Calls("loop");
    ASSERT_EQ(loops.size(), 1u);
    // The choice is random, so any of the three ids will do, but exactly one loop may start.
    EXPECT_TRUE(loops[0] == "loop 5" || loops[0] == "loop 6" || loops[0] == "loop 7") << loops[0];
}

TEST(UIObjectBaseClean, AnObjectWithoutCallbacksStillLosesItsNamesAndEntries)
{
    RecordingUIHost host;
    uitest::Log().clear();
    TestScreen bound("Bound");
    bound.InstallUpdate(75);
    {
        // Passing false skips BindCallbacks, so this object has no update or draw callback and
        // both installs are refused.
        TestScreen bare("Bare", false);
        EXPECT_FALSE(bare.InstallUpdate(75));
        EXPECT_FALSE(bare.InstallDraw(25));
        EXPECT_TRUE(bare.InstallGetVariableCommand("bare"));
        // Id 0 stands for the blank picture, so no other picture has to be added to the
        // process-wide table.
        EXPECT_TRUE(bare.Install2DObject("BARE_PIC", 0u, 0));
        EXPECT_TRUE(bare.InstallAudio("BARE_SND", 4));
        UIUserDrawFunctor none;
        // Installed straight into the table under the object's name, so it can only be removed by
        // a clean-up that goes by owner.
        UIUserDrawCBTable::Instance()->InstallEntry("BARE_DRAW", new UIUserDrawFunctor(none), bare.GetName());
    }
    EXPECT_EQ(GetVariableCommandTable::Instance()->ExecuteCommand("bare", "bare"), nullptr);
    EXPECT_EQ(UI2D::Instance()->FindEntry("BARE_PIC"), nullptr);
    EXPECT_EQ(UIUserDrawCBTable::Instance()->FindEntry("BARE_DRAW"), nullptr);
    EXPECT_TRUE(host.sounds.empty());
    UIUpdateTable::Instance()->ExecuteUpdatesPreFlash();
    // The single line shows that the bare object left no update behind and that its clean-up
    // spared the other object's entry.
    EXPECT_EQ(uitest::Log(), (std::vector<std::string>{"Bound update"}));
}

TEST(UIObjectBaseClean, ACallbackReachesTheOverrideOfTheObjectsClass)
{
    RecordingUIHost host;
    uitest::Log().clear();
    auto screen = std::make_unique<TestScreen>("Live");
    screen->InstallUpdate(75);
    screen->InstallDraw(25);
    UIUpdateTable::Instance()->ExecuteUpdatesPreFlash();
    UIDrawTable::Instance()->ExecuteDrawsPostFlash(nullptr);
    // Runs the destructor, which takes the entries out, so the second pair of passes must neither
    // add a line nor call into the destroyed object.
    screen.reset();
    UIUpdateTable::Instance()->ExecuteUpdatesPreFlash();
    UIDrawTable::Instance()->ExecuteDrawsPostFlash(nullptr);
    EXPECT_EQ(uitest::Log(), (std::vector<std::string>{"Live update", "Live draw"}));
}

} // namespace
