#include "ui/core/base/CURTarget.h"
#include "ui/core/base/UIAnalog.h"
#include "ui/core/base/UIButtonImages.h"
#include "ui/core/base/UIRouter.h"

#include "engine/console/input/EController.h"
#include "engine/console/input/EControllerManager.h"
#include "engine/resource/EResourceManager.h"
#include "foundation/memory/QZHeap.h"
#include "tests/support/uiplayer/RecordingUIHost.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// Remembers how the remote's pointing was switched.
class PointingManager : public EControllerManager
{
public:
    void ToggleDPD(bool on) override { toggles.push_back(on); }
    std::vector<bool> toggles;
};

class Cursor : public testing::Test
{
protected:
    void SetUp() override
    {
        // The global will point at a member of this fixture, so the old value is kept for TearDown
        // to restore before that member dies.
        mSaved = _pCtrlMan;
        _pCtrlMan = &controllers;
    }
    void TearDown() override
    {
        _pCtrlMan = mSaved;
        CURTarget::Shutdown();
    }

    // The root movie's calls made since the last look, as "function(argument)".
    std::vector<std::string> Taken()
    {
        // Turns "call cursorVisible (root) 1 1" into "cursorVisible(1)". The marker is found at
        // 18, so the function name is the 13 characters from position 5, just after "call ", and
        // the argument is whatever follows the marker's 10 characters. A call on anything but the
        // root movie fails the test.
        std::vector<std::string> calls;
        const std::string root = " (root) 1 ";
        for (const std::string& line : host.Calls("call"))
        {
            const std::size_t at = line.find(root);
            EXPECT_NE(at, std::string::npos) << line;
            if (at != std::string::npos)
                calls.push_back(line.substr(5, at - 5) + "(" + line.substr(at + root.size()) + ")");
        }
        // Forgets everything recorded so far, so the next look sees only newer calls.
        host.calls.clear();
        return calls;
    }

    // Declared before the cursor, so it is constructed first and destroyed after it.
    RecordingUIHost host;
    CURTarget cursor;
    PointingManager controllers;
    EControllerManager* mSaved = nullptr;
};

using Calls = std::vector<std::string>;

TEST_F(Cursor, TwoScreensShowTheCursorUntilBothHaveDroppedTheirRequests)
{
    int first = 0;
    int second = 0;
    // A handle of 0 means no request is held. The call writes the new entry's index into it, here
    // 1 and then 2.
    cursor.AddVisibilityRef(first, "first");
    cursor.AddVisibilityRef(second, "second");
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
    EXPECT_TRUE(cursor.IsVisible());
    // Two requests but one call: the movie is told only when the visible state changes.
    EXPECT_EQ(Taken(), Calls{"cursorVisible(1)"});
    cursor.DelVisibilityRef(first, "first");
    EXPECT_EQ(first, 0);
    EXPECT_TRUE(cursor.IsVisible());
    // Entry 1 is empty now, but the top stays at 2 because the second request still stands there.
    EXPECT_EQ(cursor.GetTop(), 2);
    cursor.DelVisibilityRef(second, "second");
    EXPECT_EQ(second, 0);
    EXPECT_FALSE(cursor.IsVisible());
    EXPECT_EQ(cursor.GetTop(), 0) << "the top falls past the emptied entries";
    EXPECT_EQ(Taken(), Calls{"cursorVisible(0)"});
    EXPECT_EQ(controllers.toggles, (std::vector<bool>{true, false}));
}

TEST_F(Cursor, AHideOverAShowHidesUntilItIsDropped)
{
    int show = 0;
    int hide = 0;
    cursor.AddVisibilityRef(show, "screen");
    // Dropping with a zero handle has nothing to remove, so it pushes a hide request instead. The
    // topmost request decides, so this hides the cursor over the standing show.
    cursor.DelVisibilityRef(hide, "tool");
    EXPECT_EQ(hide, 2);
    EXPECT_FALSE(cursor.IsVisible());
    // The mirror case: adding with the handle of a hide request removes that request, and the show
    // beneath it counts again.
    cursor.AddVisibilityRef(hide, "tool");
    EXPECT_EQ(hide, 0);
    EXPECT_TRUE(cursor.IsVisible());
    EXPECT_EQ(Taken(), (Calls{"cursorVisible(1)", "cursorVisible(0)", "cursorVisible(1)"}));
}

TEST_F(Cursor, AskingAgainKeepsTheTopAndMovesALowerRequestUp)
{
    int low = 0;
    int top = 0;
    cursor.AddVisibilityRef(low, "low");
    cursor.AddVisibilityRef(top, "top");
    // A copy of the handle, so a changed value would show up against the original.
    int again = top;
    cursor.AddVisibilityRef(again, "top");
    EXPECT_EQ(again, top);
    EXPECT_EQ(cursor.GetTop(), 2);

    // This request lies at entry 1, below the top, so it is emptied there and pushed anew as entry
    // 3.
    cursor.AddVisibilityRef(low, "low");
    EXPECT_EQ(low, 3);
    EXPECT_EQ(cursor.GetTop(), 3);
    EXPECT_EQ(cursor.GetStackItem(1).index, 0) << "its old entry is emptied";
    EXPECT_STREQ(cursor.GetStackItem(3).owner, "low");
    EXPECT_TRUE(cursor.IsVisible());
}

TEST_F(Cursor, AThirtiethRequestIsRefusedAndTakesNoOneElsesHandle)
{
    // Handles run from 1 to 29, so these requests fill the stack.
    int handles[29] = {};
    for (int i = 0; i < 29; ++i)
    {
        cursor.AddVisibilityRef(handles[i], "screen");
        ASSERT_EQ(handles[i], i + 1);
    }
    int hide = 0;
    cursor.DelVisibilityRef(hide, "tool");
    // The handle must stay 0. Were it given 29, the tool's later call would act on the last
    // screen's request.
    EXPECT_EQ(hide, 0);
    EXPECT_EQ(cursor.GetTop(), 29);
    EXPECT_STREQ(cursor.GetStackItem(29).owner, "screen");
    EXPECT_TRUE(cursor.IsVisible()) << "the refused hide request hides nothing";

    // A lower request asked again on the full stack keeps its place.
    int low = handles[3];
    // Moving up would need a free entry above the top. There is none, so the request stays at
    // entry 4 instead of being emptied and lost.
    cursor.AddVisibilityRef(low, "screen");
    EXPECT_EQ(low, handles[3]);
    EXPECT_EQ(cursor.GetStackItem(4).index, 4);

    // The last screen's drop still removes its own request.
    cursor.DelVisibilityRef(handles[28], "screen");
    EXPECT_EQ(cursor.GetTop(), 28);
}

TEST_F(Cursor, AStaleOrNegativeHandleChangesNothing)
{
    // A negative handle is reset to 0 and nothing is pushed, unlike a zero handle, which would get
    // a new entry.
    int handle = -3;
    cursor.AddVisibilityRef(handle, "screen");
    EXPECT_EQ(handle, 0);
    EXPECT_EQ(cursor.GetTop(), 0);
    // An index just past the stack. It is cleared without touching an entry and without pushing a
    // hide request.
    handle = CURTarget::kStackSize;
    cursor.DelVisibilityRef(handle, "screen");
    EXPECT_EQ(handle, 0);
    EXPECT_EQ(cursor.GetTop(), 0);
    EXPECT_FALSE(cursor.IsVisible());
}

struct ClampCase
{
    const char* name;
    int x, y;
    int wantX, wantY;
};

class CursorClamp : public Cursor, public testing::WithParamInterface<ClampCase>
{
};

// The limits are given as left, right, top, bottom, and the edges belong to the rectangle: 640,
// 448 is kept, while 700, -5 becomes 640, 0. Each axis is limited by itself.
TEST_P(CursorClamp, APositionOutsideTheRectangleIsPulledIn)
{
    const ClampCase& c = GetParam();
    cursor.SetClampRect(0, 640, 0, 448);
    cursor.SetClamp(true);
    cursor.SetPosition(c.x, c.y);
    EXPECT_EQ(cursor.GetX(), c.wantX);
    EXPECT_EQ(cursor.GetY(), c.wantY);
}

// The row's name becomes part of the test's name, so names must be unique and hold no spaces or
// punctuation.
INSTANTIATE_TEST_SUITE_P(Positions, CursorClamp,
                         testing::Values(ClampCase{"RightAndAbove", 700, -5, 640, 0},
                                         ClampCase{"OnTheCorner", 640, 448, 640, 448},
                                         ClampCase{"Inside", 100, 200, 100, 200},
                                         ClampCase{"LeftAndBelow", -1, 449, 0, 448}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(Cursor, WithoutClampingThePositionIsKept)
{
    cursor.SetPosition(700, -5);
    EXPECT_EQ(cursor.GetX(), 700);
    EXPECT_EQ(cursor.GetY(), -5);
}

TEST_F(Cursor, TheMovieIsToldTheLookOnlyWhenItChanges)
{
    cursor.SetCursorState(5);
    EXPECT_EQ(Taken(), (Calls{"cursorHilite(9)", "cursorSetAlpha(100)"}));
    cursor.SetCursorHighlight(true);
    EXPECT_EQ(Taken(), (Calls{"cursorHilite(10)", "cursorSetAlpha(100)"}));
    cursor.SetCursorHighlight(true);
    cursor.SetCursorState(5);
    EXPECT_EQ(Taken(), Calls{});
    cursor.SetCursorAlpha_Low();
    // Only the alpha changed, yet the frame is sent again: any change of look sends both calls.
    EXPECT_EQ(Taken(), (Calls{"cursorHilite(10)", "cursorSetAlpha(35)"}));
    cursor.SetCursorAlpha_Low();
    EXPECT_EQ(Taken(), Calls{});
    cursor.SetCursorAlpha_Max();
    EXPECT_EQ(cursor.GetCursorAlpha(), 100);

    // A change of visibility turns the highlight off.
    int handle = 0;
    // Discards the calls made by the return to full alpha, so the next check sees only what the
    // visibility change causes.
    Taken();
    cursor.AddVisibilityRef(handle, "screen");
    EXPECT_FALSE(cursor.GetCursorHighlight());
    EXPECT_EQ(Taken(), (Calls{"cursorVisible(1)", "cursorHilite(9)", "cursorSetAlpha(100)"}));
}

TEST(CursorFrames, EachStateHasItsFrame)
{
    struct Row
    {
        int state;
        int plain;
        int highlighted;
    };
    // The frame cannot be computed from the state by a simple rule: state 5 gives 9 or 10 when
    // highlighted, while states 1, 11 and 12 have the same frame either way.
    for (Row row :
         {Row{0, 0, 1}, Row{1, 2, 2}, Row{2, 3, 4}, Row{5, 9, 10}, Row{11, 21, 21}, Row{12, 22, 22}, Row{13, 25, 26}})
    {
        EXPECT_EQ(CURTarget::CursorFrame(row.state, false), row.plain) << row.state;
        EXPECT_EQ(CURTarget::CursorFrame(row.state, true), row.highlighted) << row.state;
    }
}

TEST(CursorInstance, IsMadeOnceAndGoesAtShutdown)
{
    CURTarget* cursor = CURTarget::Instance();
    EXPECT_EQ(CURTarget::Instance(), cursor);
    CURTarget::Shutdown();
    // The second call finds no instance left and must do nothing.
    CURTarget::Shutdown();
}

// The sticks of player 0's controller, as the movie reads them.
class Sticks : public testing::Test
{
protected:
    void SetUp() override
    {
        mSavedManager = _pCtrlMan;
        _pCtrlMan = &controllers;
        mSaved = EControllerManager::_ctrlPads[0];
        EControllerManager::_ctrlPads[0] = &pad;
        pad.ResetControllerData(true);
        // The arguments are stick, axis and value: stick 0 is the left one and axis 0 is X, so
        // this value is read back as LeftAnalog_X.
        pad.UpdateStickData(0, 0, 0.5f);
        pad.UpdateStickData(0, 1, -0.25f);
        pad.UpdateStickData(1, 0, 1.0f);
        pad.UpdateStickData(1, 1, -1.0f);
        pad.Update();
    }
    void TearDown() override
    {
        EControllerManager::_ctrlPads[0] = mSaved;
        _pCtrlMan = mSavedManager;
        // The filter is static state and would otherwise carry over into the next test.
        UIAnalog::SetButtonFilter(nullptr);
    }
    // The text is copied before the answer goes back to the heap. Null reads as "(null)", so the
    // tests can tell it from the empty string given for unknown names.
    std::string Read(const char* name)
    {
        char* answer = analog.GetVariable(name);
        std::string text = answer ? answer : "(null)";
        VurHeap()->Free(answer);
        return text;
    }

    EControllerManager controllers;
    EController pad;
    EController* mSaved = nullptr;
    EControllerManager* mSavedManager = nullptr;
    UIAnalog analog;
};

TEST_F(Sticks, EachNameReadsItsAxis)
{
    EXPECT_EQ(Read("UIAnalog_exists"), "loaded");
    EXPECT_EQ(Read("LeftAnalog_X"), "0.500000");
    EXPECT_EQ(Read("LeftAnalog_Y"), "-0.250000");
    EXPECT_EQ(Read("RightAnalog_X"), "1.000000");
    EXPECT_EQ(Read("RightAnalog_Y"), "-1.000000");
    EXPECT_EQ(Read("MiddleAnalog_X"), "");
    EXPECT_EQ(Read(nullptr), "");
}

TEST_F(Sticks, AreReadThroughTheUIPlayersFilter)
{
    // A filter above the UI player's hides the left stick from it.
    pad.AddFilter(kBtnStickUp, "above", 1);
    // Static so that the lambda below can use it without a capture.
    static std::uint32_t below = 0;
    below = pad.AddFilter(0, "ui player", 0);
    // The sticks are fed afresh after the filters are added, so the reading reflects both filters.
    pad.ResetControllerData(true);
    pad.UpdateStickData(0, 0, 0.5f);
    pad.UpdateStickData(1, 0, 1.0f);
    pad.Update();
    UIAnalog::SetButtonFilter([] { return below; });
    // The upper filter names only the stick's up button, yet the X axis reads zero too: the whole
    // stick is withheld.
    EXPECT_EQ(Read("LeftAnalog_X"), "0.000000");
    EXPECT_EQ(Read("RightAnalog_X"), "1.000000");
}

TEST_F(Sticks, AnswerTheRoutersReads)
{
    UIRouter router;
    // Every name the analog object lists must get a non-empty answer through the router, and each
    // answer is the caller's to free.
    for (const char* name : UIAnalog::kNames)
    {
        char* answer = router.GetVariable(name);
        ASSERT_NE(answer, nullptr) << name;
        EXPECT_STRNE(answer, "") << name;
        VurHeap()->Free(answer);
    }
}

TEST(ButtonImages, TheTableNamesItsPicturesAndSizes)
{
    // The lookups are static and must give null and zero before Startup has made the table.
    EXPECT_EQ(UIButtonImages::GetButtonShader(0), nullptr);
    EXPECT_EQ(UIButtonImages::GetButtonMinSize(0), 0.0f);
    UIButtonImages::Startup();
    UIButtonImages* images = UIButtonImages::Existing();
    ASSERT_NE(images, nullptr);
    EXPECT_TRUE(images->IsReferenced());
    EXPECT_EQ(images->GetControllerFamily(), 3);
    struct Row
    {
        int index;
        const char* picture;
        float minimum;
    };
    for (Row row :
         {Row{0, "BUTTON_WII_Z", 28.0f}, Row{4, "BUTTON_WII_DPAD", 50.0f}, Row{9, "BUTTON_WII_BANALOG", 50.0f},
          Row{11, "BUTTON_WII_CMINUS", 50.0f}, Row{27, "BUTTON_WII_A", 28.0f}, Row{31, "WII_ICON_TAVSWITCHER", 28.0f},
          Row{34, "BUTTON_WII_SMALL_C", 28.0f}})
    {
        EXPECT_EQ(images->GetId(row.index), EResourceManager::CalcId(row.picture)) << row.index;
        EXPECT_EQ(UIButtonImages::GetButtonMinSize(row.index), row.minimum) << row.index;
    }
    // No picture of these names is loaded here.
    EXPECT_EQ(UIButtonImages::GetButtonShader(34), nullptr);
    EXPECT_EQ(UIButtonImages::GetButtonShader(35), nullptr);
    UIButtonImages::Shutdown();
    EXPECT_EQ(UIButtonImages::Existing(), nullptr);
    EXPECT_EQ(UIButtonImages::GetButtonMinSize(4), 0.0f);
}

} // namespace
