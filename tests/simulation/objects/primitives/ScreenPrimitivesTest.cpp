// The HUD primitives against a recording HUD, and the custom UI primitive's
// two phases against a fake in-game screen that opens and answers later.
#include "simulation/objects/services/ScreenServices.h"
#include "tests/simulation/objects/PrimitiveFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>

namespace primtest
{
namespace
{

// Runs the HUD and custom UI primitives by opcode and checks three things: the answer, the error
// left on the object, and what the recording screens were asked for. An answer of 1 is true, 0
// false, -1 an error, and 4 means the tree has to wait. A custom UI command takes two runs: the
// first opens a screen and answers 4, then the test writes cXObject::overrideDialogReturnCode in
// place of the screen, and the second run turns that into the answer. That code and
// sbModalDialogDisplayed are statics shared by all tests, so the fixture resets both before and
// after each one; a code of 4 stands for no answer yet.
constexpr short kHUDCreate = 57;
constexpr short kHUDAddItem = 58;
constexpr short kHUDManage = 59;
constexpr short kCustomUI = 68;

class RecordingHUD : public HUDScreen
{
public:
    short RequestHUD(int type, short value, int) override
    {
        requests.emplace_back(type, value);
        return nextHandle;
    }
    // Stores 41 through id even when accept is false, so a test can tell the number the HUD gave
    // out from the one the tree asked for.
    bool AddHUDControl(int type, short handle, short control, short* id) override
    {
        added.emplace_back(type, handle, control);
        *id = 41;
        return accept;
    }
    bool RemoveHUDControl(short handle, short control) override
    {
        removed.emplace_back(handle, control);
        return accept;
    }
    bool ApplyMotiveCurveArray(unsigned int, short curves) override
    {
        curveArrays.push_back(curves);
        return accept;
    }
    bool ManageHUD(short handle, int mask, short value) override
    {
        managed.emplace_back(handle, mask, value);
        return accept;
    }

    short nextHandle = 9;
    // The answer of each call here except RequestHUD, which answers with nextHandle. Calls are
    // recorded whether accepted or not.
    bool accept = true;
    std::vector<std::pair<int, short>> requests;
    std::vector<std::tuple<int, short, short>> added;
    std::vector<std::pair<short, short>> removed;
    std::vector<short> curveArrays;
    std::vector<std::tuple<short, int, short>> managed;
};

class FakeInGame : public InGameScreen
{
public:
    // A refusal sets the return code from inside this call, so the primitive sees it before it has
    // returned to the tree. The request is still logged in opened, with " +" at the end when the
    // option is set.
    void CreateTavPickerTarget(int kind, short filter, int, bool option) override
    {
        // A screen refused at once answers the tree's wait with failure.
        if (refuse)
            cXObject::SetOverrideDialogReturnCode(0);
        opened.push_back("picker " + std::to_string(kind) + " " + std::to_string(filter) + (option ? " +" : ""));
    }
    void LaunchMAKInGame(Neighbor*, int mode) override { opened.push_back("mak " + std::to_string(mode)); }
    void CreateTownView(int mode, short a, short b) override
    {
        opened.push_back("town " + std::to_string(mode) + " " + std::to_string(a) + " " + std::to_string(b));
    }
    void StartShopping(short kind, short id) override
    {
        opened.push_back("shop " + std::to_string(kind) + " " + std::to_string(id));
    }
    void CreateTarget(int kind) override { opened.push_back("target " + std::to_string(kind)); }
    short GetPickedTavID() override { return picked; }
    bool WasCancelled() override { return cancelled; }
    short GetSecondResult() override { return second; }

    std::vector<std::string> opened;
    // -1 means nobody was picked.
    short picked = -1;
    bool refuse = false;
    bool cancelled = false;
    short second = 0;
};

class FakeScreens : public ScreenServices
{
public:
    HUDScreen* GetHUD() override { return withHUD ? &hud : nullptr; }
    InGameScreen* GetInGame() override { return withInGame ? &inGame : nullptr; }
    // Shares the modes list with CustomUiMode, which adds 100 to its mode: mode 3 is logged as 3
    // from here and as 103 from there.
    bool GotoXamMode(int mode, short, short) override
    {
        modes.push_back(mode);
        return true;
    }
    bool CustomUiMode(int mode) override
    {
        modes.push_back(100 + mode);
        return uiModeOpens;
    }
    void SetNeighborToBeNamed(short id) override { named = id; }

    bool withHUD = true;
    bool withInGame = true;
    bool uiModeOpens = true;
    RecordingHUD hud;
    FakeInGame inGame;
    std::vector<int> modes;
    short named = 0;
};

class Screens : public Primitives
{
protected:
    // Hands the primitives a pointer to the member screens, which the destructor takes back in its
    // body, before that member is destroyed.
    Screens()
    {
        SetScreenServices(&screens);
        cXObject::sbModalDialogDisplayed = false;
        cXObject::overrideDialogReturnCode = 4;
    }
    ~Screens() override
    {
        SetScreenServices(nullptr);
        cXObject::sbModalDialogDisplayed = false;
        cXObject::overrideDialogReturnCode = 4;
    }
    // The HUD block: handle operand (index, scope), type, second operand
    // (index, scope), command.
    static XPrimParam HUD(short index, int scope, int type, short index2, int scope2, int command = 0)
    {
        // Both indices are big-endian words. HUD(0, 8, 2, 3, 7) gives the bytes 00 00 08 02 00 03
        // 07 00: temp 0 for the handle, type 2, the literal 3, command 0.
        XPrimParam block{};
        WriteU16BE(block.bytes, static_cast<std::uint16_t>(index));
        block.bytes[2] = static_cast<std::uint8_t>(scope);
        block.bytes[3] = static_cast<std::uint8_t>(type);
        WriteU16BE(block.bytes + 4, static_cast<std::uint16_t>(index2));
        block.bytes[6] = static_cast<std::uint8_t>(scope2);
        block.bytes[7] = static_cast<std::uint8_t>(command);
        return block;
    }
    int UI(cXObject* who, short command, short word = 0) { return Run(who, kCustomUI, Words({command, word})); }

    FakeScreens screens;
};

// With the temp scope the index names a temp of the running object, which can be read and written.
// With the literal scope the index is itself the value, so nothing can be stored there.
constexpr int kTempScope = 8;
constexpr int kLiteralScope = 7;

// Names exist for 0 to 5; a number on either side of that range gives null, so a caller has to
// test the result.
TEST_F(Screens, JobHUDControlNames)
{
    EXPECT_STREQ(GetJobHUDControlName(0), "bar0");
    EXPECT_STREQ(GetJobHUDControlName(5), "mood/job score");
    EXPECT_EQ(GetJobHUDControlName(6), nullptr);
    EXPECT_EQ(GetJobHUDControlName(-1), nullptr);
}

// The HUD is looked for before anything else is judged. With a HUD, creating from me, who is no
// person, is error 28, and a command past the known ones is an error too; here both just answer
// false.
TEST_F(Screens, WithoutAHUDEveryHUDPrimitiveAnswersFalse)
{
    screens.withHUD = false;
    EXPECT_EQ(Run(kHUDCreate, HUD(0, kTempScope, 1, 3, kLiteralScope)), 0);
    EXPECT_EQ(Run(kHUDAddItem, HUD(0, kTempScope, 1, 1, kTempScope, 9)), 0);
    EXPECT_EQ(Run(kHUDManage, HUD(0, kTempScope, 1, 1, kTempScope)), 0);
    EXPECT_FALSE(g_bTreeAssert);
}

TEST_F(Screens, HUDCreateAsksForThePrimaryPerson)
{
    TestPerson* person = AddPerson();
    EXPECT_EQ(Run(person, kHUDCreate, HUD(0, kTempScope, 2, 3, kLiteralScope)), 0) << "not the primary person";
    person->primary = true;
    EXPECT_EQ(Run(person, kHUDCreate, HUD(0, kTempScope, 2, 3, kLiteralScope)), 1);
    EXPECT_EQ(person->GetTemp(0), 9);
    // One entry, though two runs have gone by: the run before the person became primary never
    // reached the HUD.
    EXPECT_EQ(screens.hud.requests, (std::vector<std::pair<int, short>>{{2, 3}}));
    EXPECT_EQ(Run(person, kHUDCreate, HUD(0, kTempScope, 0, 3, kLiteralScope)), -1);
    EXPECT_EQ(person->GetError(), 74);
    // The new handle has to be written back to its operand, which a literal cannot take.
    EXPECT_EQ(Run(person, kHUDCreate, HUD(1, kLiteralScope, 2, 3, kLiteralScope)), -1) << "a literal handle";
    EXPECT_EQ(person->GetError(), 19);
    EXPECT_EQ(Run(kHUDCreate, HUD(0, kTempScope, 2, 3, kLiteralScope)), -1);
    EXPECT_EQ(me->GetError(), 28);
}

TEST_F(Screens, HUDControls)
{
    me->SetTemp(0, 9);
    me->SetTemp(1, 5);
    // Command 0 sends control 5 from temp 1 and then overwrites temp 1 with the HUD's 41. Command
    // 1 below reads the same temp, so it removes control 41 and not 5.
    EXPECT_EQ(Run(kHUDAddItem, HUD(0, kTempScope, 3, 1, kTempScope, 0)), 1);
    EXPECT_EQ(me->GetTemp(1), 41);
    EXPECT_EQ(Run(kHUDAddItem, HUD(0, kTempScope, 3, 1, kTempScope, 1)), 1);
    EXPECT_EQ(screens.hud.removed, (std::vector<std::pair<short, short>>{{9, 41}}));
    // Command 5 does nothing.
    const auto before = screens.hud.added.size();
    EXPECT_EQ(Run(kHUDAddItem, HUD(0, kTempScope, 3, 1, kTempScope, 5)), 1);
    EXPECT_EQ(screens.hud.added.size(), before);
    EXPECT_EQ(Run(kHUDAddItem, HUD(0, kTempScope, 3, 1, kTempScope, 8)), -1);
    EXPECT_EQ(me->GetError(), 20);
    // Motive curves want control 5 and a stack object.
    EXPECT_EQ(Run(kHUDAddItem, HUD(0, kTempScope, 3, 4, kLiteralScope, 3)), -1);
    EXPECT_EQ(me->GetError(), 74);
    Target(nullptr);
    // The right control but no stack object, hence 21 here and 74 above.
    EXPECT_EQ(Run(kHUDAddItem, HUD(0, kTempScope, 3, 5, kLiteralScope, 3)), -1);
    EXPECT_EQ(me->GetError(), 21);
    Target(me);
    EXPECT_EQ(Run(kHUDAddItem, HUD(0, kTempScope, 3, 5, kLiteralScope, 3)), 1);
    EXPECT_EQ(screens.hud.curveArrays, (std::vector<short>{9}));
    screens.hud.accept = false;
    // A refusal by the HUD is a plain false, not an error. The type byte, 6, arrives as the mask,
    // and the handle 9 still comes from temp 0.
    EXPECT_EQ(Run(kHUDManage, HUD(0, kTempScope, 6, 2, kLiteralScope)), 0);
    EXPECT_EQ(screens.hud.managed.back(), std::make_tuple(short{9}, 6, short{2}));
}

TEST_F(Screens, WhileAScreenIsUpEveryCustomUICallWaits)
{
    cXObject::sbModalDialogDisplayed = true;
    // The wait is settled before the command is looked at, so all of these answer alike and none
    // reaches a screen.
    for (short command : {0, 1, 6, 9, 12, 40})
        EXPECT_EQ(UI(me, command), 4) << command;
    EXPECT_TRUE(screens.inGame.opened.empty());
    EXPECT_TRUE(screens.modes.empty());
}

TEST_F(Screens, GameModesAreCheckedAndOpened)
{
    // Command 0 takes its mode from temp 1, and 13 is the highest allowed. Read unsigned, -1
    // becomes a large number and fails the same upper limit.
    me->SetTemp(1, 14);
    EXPECT_EQ(UI(me, 0), -1);
    EXPECT_EQ(me->GetError(), 20);
    me->SetTemp(1, -1);
    EXPECT_EQ(UI(me, 0), -1) << "read unsigned";
    me->SetTemp(1, 13);
    EXPECT_EQ(UI(me, 0), 4);
    EXPECT_TRUE(cXObject::sbModalDialogDisplayed);
    EXPECT_EQ(screens.modes, (std::vector<int>{13}));

    // The answer comes: accepted is true.
    cXObject::overrideDialogReturnCode = 1;
    EXPECT_EQ(UI(me, 0), 1);
    // Taking the answer puts both statics back, else the next command would find a stale answer
    // instead of opening its screen.
    EXPECT_FALSE(cXObject::sbModalDialogDisplayed);
    EXPECT_EQ(cXObject::overrideDialogReturnCode, 4);
    // A mode that does not open answers true at once.
    screens.uiModeOpens = false;
    // Command 3 passes temp 0 on as the person to be named, and does so even when the mode then
    // fails to open.
    me->SetTemp(0, 3);
    EXPECT_EQ(UI(me, 3), 1);
    EXPECT_EQ(screens.named, 3);
    EXPECT_FALSE(cXObject::sbModalDialogDisplayed);
}

TEST_F(Screens, ThePersonPickerStoresThePickedPerson)
{
    me->SetTemp(0, 20);
    me->SetTemp(1, 7);
    EXPECT_EQ(UI(me, 6, 1), 4);
    EXPECT_EQ(screens.inGame.opened, (std::vector<std::string>{"picker 0 7 +"}));
    screens.inGame.picked = 12;
    // The code says failure, yet the run answers true: for the picker the picked id decides. The
    // reverse follows below, where a code of 1 with -1 picked answers false.
    cXObject::overrideDialogReturnCode = 0;
    EXPECT_EQ(UI(me, 6), 1);
    EXPECT_EQ(me->GetTemp(0), 12);

    me->SetTemp(0, 3);
    EXPECT_EQ(UI(me, 6), 4);
    screens.inGame.picked = -1;
    cXObject::overrideDialogReturnCode = 1;
    EXPECT_EQ(UI(me, 6), 0) << "nobody picked";

    // Without an in-game screen nothing opens, and an answer leaves temp 0.
    screens.withInGame = false;
    EXPECT_EQ(UI(me, 6), 1);
    // No screen is up, but a code other than 4 is enough to make the next run take an answer. With
    // no in-game screen to ask for the picked person, temp 0 keeps its 55.
    cXObject::overrideDialogReturnCode = 1;
    me->SetTemp(0, 55);
    EXPECT_EQ(UI(me, 11), 1);
    EXPECT_EQ(me->GetTemp(0), 55);
}

// The wait has to be set up before the screen is asked for. Set up afterwards, it would overwrite
// the refusal that came during the call, and the tree would wait for an answer that never comes.
TEST_F(Screens, APickerRefusedAtOnceAnswersTheTreeOnItsNextRun)
{
    screens.inGame.refuse = true;
    EXPECT_EQ(UI(me, 6), 4) << "the tree waits from before the screen is asked for";
    EXPECT_FALSE(cXObject::sbModalDialogDisplayed) << "the refusal ended the wait";
    EXPECT_EQ(UI(me, 6), 0) << "nobody picked";
    EXPECT_EQ(cXObject::overrideDialogReturnCode, 4);
}

TEST_F(Screens, ScreensForPersons)
{
    EXPECT_EQ(UI(me, 7), -1);
    EXPECT_EQ(me->GetError(), 28);
    TestPerson* person = AddPerson();
    // A person without a record gets 56, where an object that is no person gets 28 above.
    EXPECT_EQ(UI(person, 8), -1);
    EXPECT_EQ(person->GetError(), 56);
    person->record = FakeRecord(1);
    EXPECT_EQ(UI(person, 8), 4);
    cXObject::overrideDialogReturnCode = 0;
    EXPECT_EQ(UI(person, 8), 1) << "the tav maker always answers true";
    // Shopping takes its kind from temp 0 and its id from the stack object, which gives "shop 2"
    // followed by the id of me.
    Target(me);
    person->SetTemp(0, 2);
    EXPECT_EQ(UI(person, 10), 4);
    cXObject::overrideDialogReturnCode = 1;
    EXPECT_EQ(UI(person, 10), 1);
    // The two runs that ended in errors left nothing here: the checks come before the screen is
    // opened.
    EXPECT_EQ(screens.inGame.opened, (std::vector<std::string>{"mak 2", "shop 2 " + std::to_string(me->GetID())}));
    EXPECT_EQ(UI(me, 11), 4);
    EXPECT_FALSE(cXObject::sbModalDialogDisplayed) << "command 11 opens nothing";
}

} // namespace
} // namespace primtest
