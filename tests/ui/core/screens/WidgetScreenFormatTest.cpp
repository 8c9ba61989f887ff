/*
 * Runs WidgetScreenFormat over null-terminated lists of tags and data strings and checks the
 * joined text, the end state and the measured length together. The compiled-in layouts go through
 * the same Join, and a launch sends the joined text to the UI, where a RecordingUIHost keeps the
 * call as a line of text. The tutorial tests work on the game's options record and on _globals,
 * which outlive a test, so their fixture puts both back.
 */
#include "ui/core/screens/WidgetScreenFormat.h"

#include "game/globals/EGlobal.h"
#include "game/save/OptionsRecon.h"
#include "tests/support/uiplayer/RecordingUIHost.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

TEST(WidgetScreenFormat, TheWalkJoinsTheLayoutAndStopsBeforeAFault)
{
    struct Case
    {
        const char* name;
        std::vector<const char*> layout;
        // For a broken layout this is what was joined before the fault. In "two data strings" the
        // second one, M2M, is the fault, so the text ends after H2D.
        std::string text;
        // 1 goes with a whole screen, 2 with a screen that was begun and broke off, 0 with a list
        // that does not open with <scr>.
        int state;
    };
    const std::vector<Case> cases = {
        {"whole", {"<scr>", "<scid>", "H2D", "</scid>", "</scr>"}, "<scr><scid>H2D</scid></scr>", 1},
        {"nested",
         {"<scr>", "<c>", "<cid>", "box", "</cid>", "<t>", "<x>", "4", "</x>", "</t>", "</c>", "</scr>"},
         "<scr><c><cid>box</cid><t><x>4</x></t></c></scr>",
         1},
        {"two data strings", {"<scr>", "<scid>", "H2D", "M2M", "</scid>", "</scr>"}, "<scr><scid>H2D", 2},
        {"unknown tag",
         {"<scr>", "<scid>", "H2D", "</scid>", "<zz>", "1", "</zz>", "</scr>"},
         "<scr><scid>H2D</scid>",
         2},
        {"empty element", {"<scr>", "<x>", "</x>", "</scr>"}, "<scr><x>", 2},
        {"wrong closing tag", {"<scr>", "<x>", "1", "</y>", "</scr>"}, "<scr><x>1", 2},
        // The list ends inside the screen: nothing past its end is read.
        {"no end", {"<scr>", "<x>", "1", "</x>"}, "<scr><x>1</x>", 2},
        {"not a screen", {"<c>", "<x>", "1", "</x>", "</c>"}, "", 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<const char*> layout = c.layout;
        // The null ends the list. The "no end" row depends on it, since no closing </scr> stops
        // the walk there.
        layout.push_back(nullptr);
        WidgetScreenFormat format;
        EXPECT_EQ(std::string(format.Join(layout.data())), c.text);
        EXPECT_EQ(format.GetState(), c.state);
        EXPECT_EQ(format.GetMeasuredLength(), static_cast<int>(c.text.size()));
        // The same object walks the list again in measuring mode and must reach the same verdict:
        // true for state 1, false for 0 and 2.
        EXPECT_EQ(format.IterateScreenLayout(layout.data(), WidgetScreenFormat::kMeasure), c.state == 1);
    }
}

TEST(WidgetScreenFormat, TheCompiledInLayoutsAreWholeAndNameTheirScreens)
{
    const std::vector<std::pair<const char* const*, std::string>> layouts = {
        {Widget_G2D, "G2D"}, {Widget_M2M, "M2M"}, {Widget_TRC, "TRC"}, {Widget_H2D, "H2D"}};
    for (const auto& [layout, name] : layouts)
    {
        WidgetScreenFormat format;
        const std::string text = format.Join(layout);
        EXPECT_EQ(format.GetState(), WidgetScreenFormat::kFinished) << name << ": " << text;
        // rfind with position 0 can match only at the start, so this is a starts-with check.
        EXPECT_EQ(text.rfind("<scr><scid>" + name + "</scid>", 0), 0u) << text;
    }
}

TEST(WidgetScreenFormat, OnlyTheTableTagsBeforeItsEndMarkerAreTags)
{
    for (const char* tag : {"<x>", "<scr>", "<scid>", "<lbis>", "<ga>"})
        EXPECT_TRUE(WidgetScreenFormat::IsValidTag(tag)) << tag;
    // The match is exact: case, brackets and the missing slash all count, and the end marker's own
    // text is refused too.
    for (const char* tag : {"endmarker", "<sa>", "</x>", "x", "", "<X>"})
        EXPECT_FALSE(WidgetScreenFormat::IsValidTag(tag)) << tag;
    EXPECT_FALSE(WidgetScreenFormat::IsValidTag(nullptr));
}

TEST(WidgetScreenFormat, ALaunchSendsTheTextWithItsArgument)
{
    RecordingUIHost host;
    const char* const layout[] = {"<scr>", "<scid>", "H2D", "</scid>", "</scr>", nullptr};
    WidgetScreenFormat format;
    format.LaunchWidgetScreenLayout(layout, "0");
    // The 3 matches the three words after it: LoadWidget, the joined text and the argument "0"
    // given to the launch.
    EXPECT_EQ(host.Calls("call"),
              std::vector<std::string>{"call cmdProc (root) 3 LoadWidget <scr><scid>H2D</scid></scr> 0"});
    EXPECT_EQ(format.GetOutput(), nullptr);
}

// The options record is the game's one; each case leaves its tutorial
// unplayed again.
struct Tutorials : ::testing::Test
{
    // ShowTutorial takes the plain number and the options record the enum, hence the casts.
    static constexpr int kTutorial = 7;
    ~Tutorials() override
    {
        GetOptionsRecon().SetTutorialPlayed(static_cast<Tutorial>(kTutorial), 0);
        _globals.skip_tutorial_boxes = false;
    }
    RecordingUIHost host;
};

TEST_F(Tutorials, ATutorialShowsOnceUnlessKeptUnplayed)
{
    // With true the tutorial stays unplayed, so both calls open a window. The first call with
    // false opens a third and marks it played, after which even true is refused and the count
    // stays at 3.
    EXPECT_TRUE(ShowTutorial(kTutorial, "tutorial.key", true));
    EXPECT_TRUE(ShowTutorial(kTutorial, "tutorial.key", true));
    EXPECT_EQ(host.Calls("tutorial").size(), 2u);

    EXPECT_TRUE(ShowTutorial(kTutorial, "tutorial.key", false));
    EXPECT_FALSE(ShowTutorial(kTutorial, "tutorial.key", false));
    EXPECT_FALSE(ShowTutorial(kTutorial, "tutorial.key", true));
    EXPECT_EQ(host.Calls("tutorial").size(), 3u);
    EXPECT_TRUE(GetOptionsRecon().GetTutorialPlayed(static_cast<Tutorial>(kTutorial)));
}

TEST_F(Tutorials, WithTheTutorialBoxesOffATutorialCountsAsShownWithoutAWindow)
{
    _globals.skip_tutorial_boxes = true;
    EXPECT_TRUE(ShowTutorial(kTutorial, "tutorial.key", false));
    EXPECT_TRUE(host.Calls("tutorial").empty());
    // The call above marked the tutorial played although no window opened.
    EXPECT_FALSE(ShowTutorial(kTutorial, "tutorial.key", false));
}

TEST(HelpDialog, TheAnswerGoesToTheListener)
{
    struct Listener : UIDialog
    {
        void SelectionCallback(int index) override { answers.push_back(index); }
        std::vector<int> answers;
    };
    Listener listener;
    HelpDialog help;
    EXPECT_FALSE(help.waiting);
    help.waiting = true;
    // No listener is set yet, so this answer only clears waiting. The final check proves that the
    // 2 never reached the listener.
    help.SelectionCallback(2);
    EXPECT_FALSE(help.waiting);
    help.listener = &listener;
    // The cancel answer arrives as 3, and it is passed on although waiting is already false.
    help.SelectionCallback(UIDialog::kCancelAnswer);
    EXPECT_EQ(listener.answers, std::vector<int>{3});
}

} // namespace
