// The karma powers panel: which powers the tav's points reach, the row that
// waits for its feature, choosing a power, and the payment when the cursor
// reports the power cast.
#include "interactors/tools/KarmaPowerManipulator.h"
#include "tests/ui/screens/live/tavmenu/TavMenuFixture.h"
#include "ui/screens/live/tavmenu/panels/SMWondersTarget.h"

namespace
{

using namespace tavmenutest;
using InteractorModule::KarmaPowerManipulator;

// Plays the game's side of the panel: three switches set by the test decide what is allowed, and
// what the panel asks for is written to events in order.
struct KarmaGame : SelectedTav
{
    bool IsSelectedGhost() override { return ghost; }
    // Both the switch and the exact feature name must match, so a panel asking for another feature
    // gets no.
    bool IsFeatureUnlocked(const char* name) override { return unlocked && std::string(name) == "VovedOravi"; }
    bool IsKarmaCursorActive() override { return cursorOut; }
    bool StartKarmaCursor(int type, void (*onDone)(const InteractorModule::Interactor::CallbackData*)) override
    {
        events.push_back("cursor " + std::to_string(type));
        done = onDone;
        // Reports the cursor as started; the menu's closing, noted as "close", is expected after
        // this.
        return true;
    }
    void CloseMenu() override { events.push_back("close"); }
    void TellPlayer(const char* key) override { events.push_back(std::string("tell ") + key); }

    bool ghost = false;
    bool unlocked = false;
    bool cursorOut = false;
    Lines events;
    void (*done)(const InteractorModule::Interactor::CallbackData*) = nullptr;
};

class WondersPanel : public TavMenuTest
{
protected:
    WondersPanel()
    {
        UI::SetTavMenuServices(&karma);
        // The panel's services and the fixture's selected tav must be the same record, or the
        // points set through tav would not be the ones the panel reads.
        karma.record = &Select();
    }
    // The score is set before loading, so the panel opens on these points. Tests call this
    // repeatedly on the same panel to start over with another score or feature state.
    void Open(float points)
    {
        tav->SetLifetimeHappinessScore(points);
        panel.SetSubMenuType(7);
        panel.OnLoad();
        movie.Write("SM1_0_ready", "1");
    }
    // Rows come out in ascending order, so the result compares directly with a written list.
    std::vector<unsigned int> Enabled()
    {
        std::vector<unsigned int> rows;
        for (unsigned int row = 0; row < UI::SMWondersTarget::kWonderCount; ++row)
            if (panel.CanUseWonder(row))
                rows.push_back(row);
        return rows;
    }
    // Calls the panel's callback directly, without a cursor having been started. The data lives on
    // the stack and is valid only during that call.
    void Cast(int type, InteractorModule::ClientNotificationState state = InteractorModule::kNotifySuccess)
    {
        KarmaPowerManipulator::CallbackData data;
        data.state = state;
        data.karmaType = static_cast<InteractorModule::KarmaType>(type);
        data.neighbor = tav.get();
        UI::SMWondersTarget::static_KarmaPowerCallback(&data);
    }

    KarmaGame karma;
    UI::SMWondersTarget panel;
};

TEST_F(WondersPanel, ThePointsReachThePowersPricedAtOrBelowThem)
{
    karma.unlocked = true;
    // The pairs sit around the edges: 499.9 must not round up to the 500 that row 6 costs, and
    // exactly 500 is enough. At 2000 rows 0, 2 and 4 are still out of reach; 5000 reaches all
    // eight.
    const struct
    {
        float points;
        std::vector<unsigned int> rows;
    } cases[] = {
        {0.0f, {}},
        {499.9f, {}},
        {500.0f, {6}},
        {999.0f, {6}},
        {2000.0f, {1, 3, 5, 6, 7}},
        {5000.0f, {0, 1, 2, 3, 4, 5, 6, 7}},
    };
    for (const auto& c : cases)
    {
        Open(c.points);
        EXPECT_EQ(Enabled(), c.rows) << c.points;
    }
    // The loop's last pass left the panel open at 5000 points with the feature unlocked; these
    // lines read that state.
    EXPECT_EQ(movie.Read("SM1_grid1Enable_1"), "1");
    EXPECT_EQ(*movie.Fetch("getloc:SM1_grid1LifetimePts"), u"5000");
    EXPECT_EQ(*movie.Fetch("getloc:SM1_grid1Price_4"), u"5000");
}

TEST_F(WondersPanel, TheLastPowerWaitsForItsFeature)
{
    Open(5000.0f);
    EXPECT_EQ(movie.Read("SM1_grid1_totalNumber"), "7");
    // Row 7 is within reach at 2000 points in the test above, so at 5000 only the locked feature
    // can hold it back.
    EXPECT_FALSE(panel.CanUseWonder(7));
    movie.Write("SM1_grid1_ScrollNext", "1");
    // After scrolling, the second cell shows 500, the price of row 6. The page thus starts at row
    // 5, and the third cell would be the hidden row 7, so it stays blank.
    EXPECT_EQ(*movie.Fetch("getloc:SM1_grid1Price_1"), u"500");
    EXPECT_EQ(*movie.Fetch("getloc:SM1_grid1Price_2"), u"") << "past the end";
    karma.unlocked = true;
    // The panel is loaded again after the unlock, and the row count is then expected to grow from
    // 7 to 8.
    Open(5000.0f);
    EXPECT_EQ(movie.Read("SM1_grid1_totalNumber"), "8");
}

TEST_F(WondersPanel, ChoosingAPowerHandsOverTheCursorAndClosesTheMenu)
{
    Open(999.0f);
    panel.OnButtonSelect("grid1_1");
    EXPECT_TRUE(karma.events.empty()) << "1000 points are not there";
    panel.OnButtonSelect("grid1_6");
    EXPECT_EQ(karma.events, (Lines{"cursor 6", "close"}));
    EXPECT_EQ(tav->GetLifetimeHappinessScore(), 999.0f) << "nothing is paid before the cast";

    karma.events.clear();
    karma.cursorOut = true;
    panel.OnButtonSelect("grid1_6");
    // Put back before the ghost is tried, so each of the two presses is refused for one reason
    // alone. Row 6 was accepted above with the same points.
    karma.cursorOut = false;
    karma.ghost = true;
    panel.OnButtonSelect("grid1_6");
    EXPECT_TRUE(karma.events.empty());
}

TEST_F(WondersPanel, ThePriceIsTakenWhenThePowerIsCastIfThePointsAreStillThere)
{
    Open(2500.0f);
    Cast(3);
    // The power of type 3 costs 2000, so 2500 leaves 500.
    EXPECT_EQ(tav->GetLifetimeHappinessScore(), 500.0f);

    // A failed or cancelled cast costs nothing.
    Cast(3, InteractorModule::kNotifyFailure);
    EXPECT_EQ(tav->GetLifetimeHappinessScore(), 500.0f);

    // Points spent while the cursor was out: the power goes unpaid, the
    // score never goes below zero, and the player hears of it.
    tav->SetLifetimeHappinessScore(1500.0f);
    // 1500 is less than the price of 2000, so the score must stay whole instead of dropping to
    // zero or below.
    Cast(3);
    EXPECT_EQ(tav->GetLifetimeHappinessScore(), 1500.0f);
    // The list holds this message alone, so neither the paid cast nor the failed one told the
    // player anything.
    EXPECT_EQ(karma.events, (Lines{"tell SM1_KarmaPowerNotPaid"}));
}

// The rows' keys name data texts, read as they stand, not as UI texts.
TEST_F(WondersPanel, NamesAndDescriptionsAreTheRowsDataTexts)
{
    // With no points no power can be bought, yet the rows must still show their names and
    // descriptions.
    Open(0.0f);
    const struct
    {
        // The slot is not the number in the key: slot 3 shows karma12.
        int slot;
        const char* name;
        const char* description;
    } cases[] = {
        {0, "[objectsdb/misc:KarmaPowers.karma1.Name]", "[objectsdb/misc:KarmaPowers.karma1.Description]"},
        {3, "[objectsdb/misc:KarmaPowers.karma12.Name]", "[objectsdb/misc:KarmaPowers.karma12.Description]"},
    };
    for (const auto& c : cases)
    {
        const std::string slot = std::to_string(c.slot);
        EXPECT_EQ(Narrow(*movie.Fetch(("getloc:SM1_grid1Name_" + slot).c_str())), c.name);
        EXPECT_EQ(Narrow(*movie.Fetch(("getloc:SM1_grid1Description_" + slot).c_str())), c.description);
    }
}

} // namespace
