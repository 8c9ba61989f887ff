// The upper-left panel against the recording host: the action's icon and
// progress, the slider the movie reports, and the relationship display with
// its liking meter's animation and timers.
#include "simulation/town/record/Neighbor.h"
#include "tests/ui/screens/live/ingame/InGameFixture.h"

namespace
{

using namespace ingametest;
using UI::UpperLeftTarget;

// Ties one panel to a recording host, a router and fake game services. A test drives the panel
// through its methods or through variables the movie writes, then compares the calls that reached
// the movie.
class Panel : public testing::Test
{
protected:
    Panel()
    {
        UpperLeftTarget::SetServices(&game);
        game.selected = &selected;
    }
    // Runs before the members are destroyed, so the static services pointer no longer refers to
    // game once game goes away.
    ~Panel() override { UpperLeftTarget::SetServices(nullptr); }

    // The movie's calls since the last look.
    Lines Movie()
    {
        // Looking also empties the record, so each expectation covers just the calls since the one
        // before. A bare Movie() call discards the setup's calls.
        Lines calls = host.Calls("call");
        host.calls.clear();
        return calls;
    }
    // Frames of the update at the panel's frame time.
    void Frames(int n)
    {
        // The timings below fit half a second a frame: four updates cover the 2 s showing, six the
        // 3 s wait before hiding.
        for (int i = 0; i < n; ++i)
            panel.Update();
    }

    RecordingUIHost host;
    UIRouter router;
    MovieSide movie{router};
    QuietPanel game;
    Neighbor selected;
    Neighbor other;
    UpperLeftTarget panel;
};

TEST_F(Panel, AnActionWithoutAnIconShowsOnceOneIsInstalled)
{
    panel.ActionStart(0, true, false);
    EXPECT_TRUE(panel.IsActionState());
    EXPECT_EQ(Movie(), Lines{"call Engine_setMeter_Flash _root.LAR 1 0.00"});
    Frames(1);
    EXPECT_TRUE(Movie().empty()) << "nothing to show yet";
    // The action began with shader id 0, so the visibility call is held back until an id is there.
    // It is then sent once, not on every frame.
    panel.SetActionShaderId(42);
    Frames(1);
    EXPECT_EQ(Movie(), Lines{"call Engine_setShortActionVisibility_Flash _root.LAR 1 1"});
    Frames(1);
    EXPECT_TRUE(Movie().empty());

    // A relationship during an action changes nothing, and the panel is
    // occupied until the action ends.
    panel.ShowRelation(true, &other, true);
    EXPECT_TRUE(panel.IsActionState());
    EXPECT_TRUE(panel.IsOccupated());
    panel.ActionEnd();
    EXPECT_EQ(Movie(), Lines{"call Engine_setShortActionVisibility_Flash _root.LAR 1 0"});
    EXPECT_TRUE(panel.IsIdleState());

    // Without a selected Tav no action starts.
    game.selected = nullptr;
    panel.ActionStart(42, false, true);
    EXPECT_TRUE(panel.IsIdleState());
}

// The panel remembers the last progress it sent, so a refresh with the same value makes no call.
TEST_F(Panel, ProgressIsSentOnlyWhenItChanges)
{
    movie.Write("qlm7_long_action_ready", "1");
    panel.ActionStart(42, false, true);
    Movie();
    // Progress is stored in thousandths: 250 / 1000 gives the 0.25 sent to the meter.
    selected.SetNeighborPersonData(UpperLeftTarget::kProgressEntry, 250);
    panel.Refresh();
    EXPECT_EQ(Movie(), Lines{"call Engine_setMeter_Flash _root.LAR 1 0.25"});
    panel.Refresh();
    EXPECT_TRUE(Movie().empty());
    selected.SetNeighborPersonData(UpperLeftTarget::kProgressEntry, 1500);
    panel.Refresh();
    EXPECT_EQ(Movie(), Lines{"call Engine_setMeter_Flash _root.LAR 1 1.00"}) << "a full meter at 1000 or more";
}

struct SliderCase
{
    const char* name;
    const char* text;
    // A stored value of 7 marks refused text, since the test puts 7 there beforehand. A row for
    // accepted text must therefore expect some other number.
    short stored;
};

// Panel already derives from testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class Slider : public Panel, public testing::WithParamInterface<SliderCase>
{
};

TEST_P(Slider, OnlyAWholeNumberReachesThePersonData)
{
    selected.SetNeighborPersonData(UpperLeftTarget::kSliderEntry, 7);
    movie.Write("LAR_longAction_value", GetParam().text);
    EXPECT_EQ(selected.GetNeighborPersonData(UpperLeftTarget::kSliderEntry), GetParam().stored);
    // Reading the variable back gives the clamped number after accepted text, but 0 after refused
    // text, even though the person data still holds 7.
    EXPECT_EQ(movie.Read("LAR_longAction_value"), std::to_string(GetParam().stored == 7 ? 0 : GetParam().stored));
}

// Numbers outside a short are clamped to its limits, so 70000 becomes 32767. Text that is not
// wholly a number is refused, and so is the last row, which amounts to 1 but is too long. The
// lambda supplies test names, which must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(Values, Slider,
                         testing::Values(SliderCase{"Plain", "42", 42}, SliderCase{"Negative", "-3", -3},
                                         SliderCase{"ClampedHigh", "70000", 32767},
                                         SliderCase{"ClampedLow", "-99999999999999999999", -32768},
                                         SliderCase{"Empty", "", 7}, SliderCase{"Letters", "abc", 7},
                                         SliderCase{"TrailingText", "12px", 7}, SliderCase{"Fraction", "1.5", 7},
                                         SliderCase{"TooLong", "00000000000000000000000000000001", 7}),
                         [](const testing::TestParamInfo<SliderCase>& row) { return std::string(row.param.name); });

// Walks one full change from -30 to 20. Each step of the animation waits for the movie to write a
// variable, so the writes must come in this order.
TEST_F(Panel, ALikingCrossingZeroEmptiesOneMeterThenFillsTheOther)
{
    game.liking = -30.0f;
    panel.ShowRelation(true, &other, true);
    // The liking is sent as a fraction of 100 without its sign: -30 becomes 0.30 on the negative
    // meter. The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(Movie(), (Lines{"call Engine_setRelationshipVisibility_Flash _root.LAR 1 1",
                              "call Engine_setRelationshipInfo_Flash _root.LAR 0",
                              "call Engine_setNegativeMeter_Flash _root.LAR 2 0.30 0",
                              "call Engine_setRelationshipMeterVisibility_Flash _root.LAR 1 1"}));
    EXPECT_TRUE(panel.IsRelationMeterInitiallyShowing());
    // The first showing closes after 2 s.
    Frames(4);
    EXPECT_EQ(Movie(), Lines{"call Engine_setRelationshipMeterVisibility_Flash _root.LAR 1 0"});

    game.liking = 20.0f;
    // The notification only opens the meter; the new liking is not sent until the movie reports
    // the meter ready.
    panel.NotifyRelationChanged();
    EXPECT_EQ(Movie(), Lines{"call Engine_setRelationshipMeterVisibility_Flash _root.LAR 1 1"});
    // The player ends the social while the meter animates: the hide waits.
    panel.ShowRelation(false, nullptr, false);
    EXPECT_TRUE(panel.IsRelationState());
    movie.Write("LAR_meterReady", "1");
    EXPECT_EQ(Movie(), (Lines{"call Engine_setNegativeMeter_Flash _root.LAR 2 0.00 1",
                              "call Engine_setPositiveFeedback_Flash _root.LAR 1 1"}))
        << "the old side empties first";
    movie.Write("LAR_negativeMeterEnd", "1");
    EXPECT_EQ(Movie(), Lines{"call Engine_setPositiveMeter_Flash _root.LAR 2 0.20 1"}) << "then the new side fills";
    movie.Write("LAR_positiveMeterEnd", "1");
    EXPECT_EQ(Movie(), (Lines{"call Engine_setRelationshipMeterVisibility_Flash _root.LAR 1 0",
                              "call Engine_setPositiveFeedback_Flash _root.LAR 1 0"}));
    // Then 3 s more before the panel hides.
    EXPECT_TRUE(panel.IsRelationWaitingToHide());
    // While the panel merely waits to hide it no longer counts as occupied, although it is still
    // in the relation state.
    EXPECT_FALSE(panel.IsOccupated());
    // Five frames make 2.5 s, short of the 3 s wait; the sixth completes it.
    Frames(5);
    EXPECT_TRUE(panel.IsRelationState());
    Frames(1);
    EXPECT_TRUE(panel.IsIdleState());
    EXPECT_EQ(Movie(), Lines{"call Engine_setRelationshipVisibility_Flash _root.LAR 1 0"});
}

TEST_F(Panel, ANotificationWithoutAChangeOnlyReopensTheMeter)
{
    game.liking = 40.0f;
    panel.ShowRelation(true, &other, true);
    Frames(4);
    Movie();
    // The liking is still 40, so there is nothing to animate. The meter reopens as a first showing
    // and closes again after the same four frames.
    panel.NotifyRelationChanged();
    EXPECT_EQ(Movie(), Lines{"call Engine_setRelationshipMeterVisibility_Flash _root.LAR 1 1"});
    EXPECT_TRUE(panel.IsRelationMeterInitiallyShowing());
    movie.Write("LAR_meterReady", "1");
    EXPECT_TRUE(Movie().empty()) << "no animation during a first showing";
    Frames(4);
    EXPECT_EQ(Movie(), Lines{"call Engine_setRelationshipMeterVisibility_Flash _root.LAR 1 0"});
}

TEST_F(Panel, TheShownTavsDeletionHidesAtOnce)
{
    panel.ShowRelation(true, &other, false);
    EXPECT_EQ(movie.Fetch("getloc:LAR_relationType"), std::u16string()) << "a state without a row";
    // An ordinary hide leaves the relation state in place for the moment, which gives the next two
    // calls something to act on.
    panel.ShowRelation(false, nullptr, true);
    EXPECT_TRUE(panel.IsRelationState());
    // A null Tav does not match the one shown, so the display stays.
    panel.NotifyTavDeletion(nullptr);
    EXPECT_TRUE(panel.IsRelationState());
    // Passing true skips the wait and goes straight to idle, after which the relation type reads
    // as DEF_unknown instead of empty.
    panel.HideRelation(true);
    EXPECT_TRUE(panel.IsIdleState());
    EXPECT_EQ(movie.Fetch("getloc:LAR_relationType"), u"DEF_unknown");
    EXPECT_EQ(movie.Read("LAR_exists"), "loaded");
}

} // namespace
