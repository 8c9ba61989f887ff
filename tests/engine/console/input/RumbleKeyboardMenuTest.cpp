// The rumble manager, the keyboard hold, the debug menu list, and the hold
// that keeps resets back during a save.
#include "engine/console/EDebugMenu.h"
#include "engine/console/ENgcEngine.h"
#include "engine/console/ENgcPerf.h"
#include "engine/console/input/EControllerManager.h"
#include "engine/console/input/EKeyboard.h"
#include "engine/console/input/EVibrate.h"
#include "engine/core/EEngine.h"
#include "engine/core/ERenderServices.h"
#include "platform/dvd/DVD.h"
#include "platform/wpad/WPAD.h"

#include "tests/support/EngineTest.h"
#include "tests/support/QuietRenderer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{

// The rumble manager drives the engine's controllers: the engine boot around
// each test stops them again, so no later test finds a remote left connected.
using EVibrateTest = EngineTest;

TEST_F(EVibrateTest, PortsBeyondTheSecondAreNeverOn)
{
    ASSERT_TRUE(_pCtrlMan && _pCtrlMan->Init());
    EVibrate vibrate;
    vibrate.Enable();
    EXPECT_TRUE(vibrate.TurnOn(0)) << "console controllers can rumble";
    EXPECT_TRUE(vibrate.IsControllerOn(0));
    // The return value is not checked; what matters is that the port is neither on nor ready
    // afterwards.
    vibrate.TurnOn(2);
    EXPECT_FALSE(vibrate.IsControllerOn(2));
    EXPECT_FALSE(vibrate.IsControllerReady(2));
    vibrate.TurnOff(0);
    EXPECT_FALSE(vibrate.IsControllerOn(0));
}

TEST_F(EVibrateTest, StopAllStopsThePortsThatAreOn)
{
    ASSERT_TRUE(_pCtrlMan && _pCtrlMan->Init());
    DVDHostSetDriveStatus(DVD_STATE_END);
    // A default status is enough to connect a remote on port 0. Update has to run after it, so
    // that the manager knows the remote before its motor is started.
    WPADHostSetState(0, KPADStatus{});
    _pCtrlMan->Update();
    EVibrate vibrate;
    vibrate.Enable();
    vibrate.TurnOn(0);
    // This has to succeed, since a motor that never ran would also pass the check after
    // StopAllVibration.
    ASSERT_TRUE(vibrate.VibrateMotorOne(0, 1.0f, 0.0f));
    EXPECT_TRUE(WPADHostIsMotorOn(0));
    vibrate.StopAllVibration();
    EXPECT_FALSE(WPADHostIsMotorOn(0));
    EXPECT_FALSE(vibrate.VibrateMotorOne(7, 1.0f, 0.0f)) << "no controller";
}

TEST(EKeyboard, OneHolderAtATime)
{
    // Constructing the keyboard also makes it the global one, as the next line checks.
    ENgcKeyboard keyboard;
    EXPECT_EQ(_pKeyboard, &keyboard);
    EXPECT_FALSE(keyboard.ReleaseKeyboard());
    EXPECT_TRUE(keyboard.HoldKeyboard());
    // Holds are not counted: this refused call leaves the first hold in place, and a single
    // release ends it.
    EXPECT_FALSE(keyboard.HoldKeyboard());
    EXPECT_TRUE(keyboard.GetKeyboardState());
    EXPECT_TRUE(keyboard.ReleaseKeyboard());
}

// Keeps the caller's pointer, not a copy, so the text must outlive the item; the string literals
// used below do.
class NamedItem : public EDebugMenuItem
{
public:
    explicit NamedItem(const char* name) : mName(name) {}
    void GetDescription(char* buffer, int size) override
    {
        // strncpy writes no terminator when the name fills the space it is given, so the last byte
        // is set by hand. With a buffer of 8, at most 7 characters are kept. The size must be at
        // least 1.
        std::strncpy(buffer, mName, static_cast<std::size_t>(size - 1));
        buffer[size - 1] = 0;
    }
    const char* mName;
};

TEST(CheatMenuParams, ItemsKeepTheirOrderAndStrayRemovesAreIgnored)
{
    CheatMenuParams params;
    NamedItem a("a");
    NamedItem b("b");
    NamedItem c("c");
    params.Remove(a);
    EXPECT_EQ(params.GetCount(), 0) << "removing from an empty list";
    params.Add(a);
    params.Add(b);
    params.Add(c);
    params.Remove(b);
    // The second removal of b and the removal of an item never added both leave the count at 2.
    params.Remove(b);
    NamedItem stranger("s");
    params.Remove(stranger);
    EXPECT_EQ(params.GetCount(), 2);
    std::vector<std::string> names;
    // Walking the links checks the order and shows that a now leads straight to c, which the count
    // alone would not.
    for (EDebugMenuItem* item = params.GetItems().GetHead(); item; item = EDebugMenuItemList::Next(item))
    {
        char text[8];
        item->GetDescription(text, sizeof(text));
        names.emplace_back(text);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"a", "c"}));
    EDebugMenuItem plain;
    // The buffer starts filled, so the zero found afterwards must have been written by the base
    // class, whose description is empty.
    char text[4] = "xyz";
    plain.GetDescription(text, sizeof(text));
    EXPECT_EQ(text[0], 0);
}

using EResetHoldTest = EngineTest;

TEST_F(EResetHoldTest, ASaveThatFailsStillLetsAPendingPowerOffThrough)
{
    auto failingSave = [] {
        // The hold lasts as long as this object, so the early return below releases it without any
        // call of its own.
        EResetHold hold(true);
        EXPECT_FALSE(_pEngine->IsResetAllowed());
        EXPECT_FALSE(TryPrepareForShutdown()) << "refused while the save runs";
        ChangeExecutable("/other.dol", "arg", nullptr); // returns without effect during a save
        EXPECT_FALSE(ENgcEngine::IsResetting());
        {
            // The end of this inner scope must not allow resets again while the outer hold is
            // alive.
            EResetHold nested;
            EXPECT_FALSE(_pEngine->IsResetAllowed());
        }
        EXPECT_FALSE(_pEngine->IsResetAllowed()) << "the outer hold still holds";
        return false; // the save fails and leaves early
    };
    EXPECT_FALSE(failingSave());
    EXPECT_TRUE(_pEngine->IsResetAllowed());
    EXPECT_FALSE(g_backgroundSaveInProgress.load());
}

} // namespace

namespace
{

class CounterRenderer : public QuietRenderer
{
public:
    // Records each counter pair in call order, so the test can see which row was chosen in which
    // frame.
    void SetGPMetric(int perf0, int perf1) override { metrics.push_back({perf0, perf1}); }
    std::vector<std::pair<int, int>> metrics;
};

TEST(ENgcPerf, CyclesOneCounterAFrameOnlyWhenEnabled)
{
    CounterRenderer renderer;
    ERenderServices* saved = _pRenderServices;
    _pRenderServices = &renderer;
    // The call while disabled must not move this index either: the first enabled call steps from 0
    // to row 1, and after as many calls as there are rows the last one is back at row 0.
    currentPerf0Stat = 0;
    ENgcPerf::ClearMetrics();
    EXPECT_TRUE(renderer.metrics.empty()) << "off unless enabled";
    _ngcPerfStatsEnabled = true;
    for (int frame = 0; frame < _ngcPerf0StatCount; ++frame)
        ENgcPerf::ClearMetrics();
    _ngcPerfStatsEnabled = false;
    // Put back before the ASSERT, which leaves the function on failure and would otherwise keep
    // the global pointing at a destroyed local renderer.
    _pRenderServices = saved;
    ASSERT_EQ(renderer.metrics.size(), static_cast<std::size_t>(_ngcPerf0StatCount));
    EXPECT_EQ(renderer.metrics[0], std::make_pair(11, 21)) << "row 1, the triangles";
    EXPECT_EQ(renderer.metrics.back(), std::make_pair(0, 21)) << "wraps to row 0";
    EXPECT_STREQ(_ngcPerf0Stats[11].name, "P0_CLIP_RATIO:");
}

} // namespace
