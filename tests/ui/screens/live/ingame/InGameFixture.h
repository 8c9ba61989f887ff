// An arbiter over a game whose every answer the test sets, with makers for
// the screens that only note what they were made with, and a heads-up
// display that notes what it is told.
#pragma once

#include "simulation/town/record/Neighbor.h"
#include "tests/support/uiplayer/RecordingUIHost.h"
#include "ui/core/base/UIRouter.h"
#include "ui/core/menus/FlashPiMenu.h"
#include "ui/screens/live/ingame/InGameArbiter.h"
#include "ui/screens/live/ingame/PieMenu.h"
#include "ui/screens/live/ingame/UpperLeftTarget.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace ingametest
{

using Lines = std::vector<std::string>;

// Each UTF-16 unit is converted to a single char, with no UTF-8 encoding, so text comes through
// unchanged only while it is ASCII. A unit above 0xFF loses its high byte, which is good enough
// for notes and traces but not for comparing accented labels.
inline std::string Narrow(const std::u16string& text)
{
    return std::string(text.begin(), text.end());
}

// The reverse of Narrow, one unit for each byte. It does not decode UTF-8: a two-byte letter would
// come out as two units, so callers keep to ASCII keys and labels.
inline std::u16string Widen(const std::string& text)
{
    return std::u16string(text.begin(), text.end());
}

// The running game as the arbiter reads it.
struct FakeGame : UI::InGameArbiter::Services
{
    int PlayerInteractorType() override { return interactor; }
    bool HasCamera() override { return camera; }
    bool IsCameraFarFromTav() override { return cameraFar; }
    bool IsTavSwitchingInProgress() override { return switching; }
    bool HasSelectedTav() override { return tav; }
    bool IsSelectedInVehicle() override { return inVehicle; }
    bool IsSelectedDying() override { return dying; }
    bool IsSelectedInWater() override { return inWater; }
    bool IsSelectedIdle() override { return idle; }
    int SelectedActionObjectCategory() override { return category; }
    bool IsSelectedBurningOrFailing() override { return burning; }
    bool IsLifetimeHappinessShowing() override { return lifetimeHappiness; }
    bool IsMessageShowing(unsigned int type) override { return messages.count(type) != 0; }
    int GetFlowRequest() override { return flowRequest; }
    // Writes the field GetFlowRequest reads, so a request the arbiter makes comes back to it at
    // its next question, and a test can set or check the same field.
    void SetFlowRequest(int request) override { flowRequest = request; }
    bool IsNewGame() override { return newGame; }
    bool IsTavOnHomeLot() override { return homeLot; }
    bool IsAuthorMode() override { return authorMode; }
    int CountFiresOnPlayerLot() override { return fires; }
    bool IsHouseholdSpawned() override { return householdSpawned; }
    bool HasSimulator() override { return true; }
    bool IsSimulatorPaused() override { return paused; }
    // Indexing the map adds a zero for an index the test never set, so unset globals read as 0 and
    // the map may grow just from being read.
    short GetGlobal(int index) override { return globals[index]; }
    int GetDayOfWeekNumeral() override { return day; }
    std::u16string GetTimeString(int hour, int minute) override
    {
        // A test that needs an exact clock text sets timeText; while it is empty the text is built
        // from the arguments.
        if (!timeText.empty())
            return timeText;
        // Only the minutes are padded: hour 9 and minute 5 give "9:05", hour 14 and minute 30 give
        // "14:30".
        return Widen(std::to_string(hour) + ":" + (minute < 10 ? "0" : "") + std::to_string(minute));
    }
    // The key comes back in angle brackets, so "more" reads as "<more>" and a check can tell a
    // looked-up string from a literal label.
    std::u16string GetUIString(const char* key) override { return Widen(std::string("<") + key + ">"); }
    // Strings and numbers share the one map, the numbers as decimal text. A later write to the
    // same name replaces the earlier one, whichever setter made it, so a test sees the last value
    // and not the history.
    void SetUIDBString(const char* name, const std::u16string& text) override { uidb[name] = Narrow(text); }
    void SetUIDBInt(const char* name, int value) override { uidb[name] = std::to_string(value); }
    void SetTutorialPlayed(int tutorial) override { tutorials.push_back(tutorial); }
    void ShowTutorialWindow(const std::u16string& text) override { windows.push_back(Narrow(text)); }
    void SetOverrideDialogReturnCode(int code) override { codes.push_back(code); }
    int GetLoadedLotNumber() override { return 3; }
    int GetCurrentGameTimeWord() override { return 7200; }
    // Follows the tav flag, so the id and HasSelectedTav cannot disagree: 12 with a selected
    // person, -1 without.
    int GetSelectedNeighborId() override { return tav ? 12 : -1; }
    void SetMAKNeighborId(int id) override { makNeighbor = id; }
    void InitDirectControlData() override {}
    void DestroyInGameSingletons() override { ++singletonsDestroyed; }
    void ResetMessageWindows() override {}

    int interactor = 0;
    bool camera = true;
    bool cameraFar = false;
    bool switching = false;
    // What a case leaves the switch at after the load.
    bool stillSwitching = false;
    bool tav = true;
    bool inVehicle = false;
    bool dying = false;
    bool inWater = false;
    bool idle = true;
    int category = -1;
    bool burning = false;
    bool lifetimeHappiness = false;
    // Message types that count as showing; a type not in the set is not showing.
    std::set<unsigned int> messages;
    int flowRequest = 0;
    bool newGame = false;
    bool homeLot = true;
    bool authorMode = false;
    int fires = 0;
    bool householdSpawned = true;
    bool paused = false;
    std::map<int, short> globals;
    int day = 1;
    std::u16string timeText;
    std::map<std::string, std::string> uidb;
    std::vector<int> tutorials;
    Lines windows;
    std::vector<int> codes;
    int makNeighbor = -1;
    // A count and not a flag, so a test can tell a single teardown from a repeated one.
    int singletonsDestroyed = 0;
};

// A screen of a slot: it only closes when told.
class PlainScreen : public UIObjectBase
{
public:
    // Keeps a reference to the caller's list and writes to it again on destruction, so the list
    // must outlive each screen. The name is copied, so it may come from a temporary.
    explicit PlainScreen(Lines& made, std::string what) : mMade(made), mWhat(std::move(what))
    {
        mMade.push_back("made " + mWhat);
    }
    // Noted by the destructor, so "gone" appears when the last shared owner lets go of the screen.
    // A test that holds its own pointer delays the line.
    ~PlainScreen() override { mMade.push_back("gone " + mWhat); }
    void Close() { RequestExit(); }

private:
    Lines& mMade;
    std::string mWhat;
};

// Writes each refresh, reset and raise to the shared log in the order the calls come, so a test
// can compare whole sequences. Speed changes and the mood threshold leave no line, which keeps
// them from disturbing such a comparison.
class RecordingDisplay : public UI::LiveModeDisplay
{
public:
    explicit RecordingDisplay(Lines& log) : mLog(log) {}
    float GetSuperMoodStartValue() override { return 0.8f; }
    void NotifySimulatorSpeedChanged(int) override {}
    void Refresh(bool) override { mLog.push_back("hud refresh"); }
    void RefreshDay() override { mLog.push_back("hud day"); }
    // The text is appended to a std::string, so it must not be null.
    void RefreshTime(const char* text) override { mLog.push_back(std::string("hud time ") + text); }
    void ScreenToTop() override { mLog.push_back("hud to top"); }
    void ResetAndRefresh() override { mLog.push_back("hud reset"); }
    void NotifyFamilyFundChanged() override { mLog.push_back("hud funds"); }
    bool IsDisplayReady() const override { return ready; }

    bool ready = true;

private:
    Lines& mLog;
};

// Takes the builder's calls and keeps nothing from them; ShowMenu answers 0, as if the menu had
// not opened. Closing adds to the count but leaves visible as it was, so a test that needs the
// menu hidden afterwards clears the flag itself.
class RecordingPieMenu : public UI::PieMenuView
{
public:
    void AddMenu(cXObject*, const BString2&, unsigned int, ERShader*, bool) override {}
    void AddMenuItem(cXObject*, const Interaction&, const BString2&, unsigned int, ERShader*, bool, bool) override {}
    void CompleteMenu() override {}
    int ShowMenu(bool) override { return 0; }
    void Set2LineMoreEnable(bool) override {}
    bool IsObjectInMenu(cXObject*) override { return false; }
    bool IsMenuVisible() override { return visible; }
    void CloseMenu(bool, bool, bool) override { ++closed; }

    bool visible = false;
    int closed = 0;
};

// Answers the upper-left panel from plain fields. The two relationship questions are settled
// apart: hasRelationship decides whether there is a state and a liking, typeState whether that
// state has label keys.
struct QuietPanel : UI::UpperLeftTarget::Services
{
    bool HasSimulator() override { return true; }
    float FrameSeconds() override { return dt; }
    Neighbor* GetSelectedRecord() override { return selected; }
    std::u16string GetUIString(const char* key) override
    {
        // A key without a text comes back as itself, so a label the test did not set up shows by
        // its key. The lookup uses find and adds nothing to the map.
        const auto found = texts.find(key);
        return found == texts.end() ? Widen(key) : Widen(found->second);
    }
    bool GetRelationTypeKeys(int state, std::string& male, std::string& female) override
    {
        // With the defaults, relationState is 5 and typeState -1, so the relationship has no
        // label. Setting typeState to 5 makes the two match and the keys are handed out. On false
        // both strings are left as the caller had them.
        if (state != typeState)
            return false;
        male = "ltr_male";
        female = "ltr_female";
        return true;
    }
    bool GetRelationship(const Neighbor* other, int& state, float& value) override
    {
        // A null person has no relationship even when hasRelationship is set. The outputs are
        // written only on success.
        if (!other || !hasRelationship)
            return false;
        state = relationState;
        value = liking;
        return true;
    }
    unsigned int GetRelationshipShader(const Neighbor*) override { return 77; }

    // Seconds that pass in each frame. Half a second gets through timed steps in few updates; a
    // case that draws real frames sets 1/30 instead.
    float dt = 0.5f;
    Neighbor* selected = nullptr;
    std::map<std::string, std::string> texts;
    bool hasRelationship = true;
    int relationState = 5;
    // The one state with label keys.
    int typeState = -1;
    // Counted in hundredths of the meter: a liking of 20 reaches the movie as "0.20", and a
    // negative one belongs to the negative half.
    float liking = 0.0f;
};

// An interaction entry on the menu's current level; defined apart, since
// the interaction's header and the movie loader's do not meet in one unit.
void AddPieEntry(UI::PieMenu& menu, cXObject* object, const char* label, bool disabled = false);

// The game as the pie menu reads it; the builder's side only notes the
// objects chosen.
struct PieGame : UI::PieMenu::Services
{
    int PlayerInteractorType() override { return interactor; }
    bool IsUsingObjectActionMenu() override { return objectActionMenu; }
    void GrabObject(short) override { log.push_back("grab"); }
    bool CanShowPieMenu() override { return allowed; }
    bool HasActionPanel() override { return true; }
    void ShowRelation(bool show, Neighbor* other, bool) override
    {
        // The person is noted only as present or not, which gives "show relation person" for a
        // known record and "end relation" for a null one.
        log.push_back(std::string(show ? "show relation" : "end relation") + (other ? " person" : ""));
    }
    void HideRelation(bool) override { log.push_back("hide relation"); }
    // Objects are compared by address and not read, so a test may pass made-up pointers. While
    // person is null, a real object has no record.
    Neighbor* GetPersonRecord(cXObject* object) override { return object == person ? &record : nullptr; }
    bool IsSelectedTavIdle() override { return true; }
    bool IsAuthorMode() override { return authorMode; }
    bool IsModalDialogOpen() override { return modal; }
    GameTime Now() override { return GameTime(now); }
    std::u16string GetUIString(const char* key) override { return Widen(std::string("<") + key + ">"); }
    bool ChooseAction(cXObject* object, Interaction* interaction) override
    {
        // Noted before the callback runs. If the callback closes the menu, the null object that
        // the close reports lands after the choice, and the list keeps the true order.
        chosen.push_back(object);
        if (onChoose)
            onChoose(object, interaction);
        return true;
    }
    void SwitchToExpandedMenu() override { log.push_back("expand"); }
    std::uint32_t ClockSeed() override { return seed; }

    // What the player's interactor does with a choice, beyond noting it.
    std::function<void(cXObject*, Interaction*)> onChoose;
    int interactor = 0;
    bool objectActionMenu = false;
    bool allowed = true;
    bool authorMode = false;
    bool modal = false;
    int now = 1000;
    // Feeds whatever the menu picks at random; the same seed lets a test repeat the same pick.
    std::uint32_t seed = 1;
    cXObject* person = nullptr;
    Neighbor record;
    Lines log;
    std::vector<cXObject*> chosen;
};

// Sets up the arbiter with game, panel and screen factories for each test. Screens made through
// the plain factories write to made, the display to hud. A test changes the fields of game and
// panel first, then drives the arbiter with Loaded, OpenSlot or its own calls.
class Arbiter : public testing::Test
{
protected:
    Arbiter()
    {
        // The services are shared by the whole program and point at members of this fixture, so
        // they must be in place before the arbiter is built and cleared before the members die.
        UI::InGameArbiter::SetServices(&game);
        UI::UpperLeftTarget::SetServices(&panel);
        UI::InGameArbiter::Factories& make = UI::InGameArbiter::GetFactories();
        // Starts from empty factories, so nothing set by an earlier test can make a screen here.
        make = {};
        // Captures the fixture and reads the member when called, so a menu the test swaps in is
        // handed out by the next call. The fixture keeps a share of its own and can inspect the
        // menu after the arbiter lets go.
        make.pieMenu = [this] { return pieMenu; };
        make.liveMode = [this] { return display; };
        // Captured by value in the factories below, since this local is gone once the constructor
        // returns. What stays behind is the fixture pointer, valid until the factories are
        // cleared.
        auto plain = [this](const char* what) { return std::make_shared<PlainScreen>(made, what); };
        make.tavMenu = [plain](short a, short b) {
            // The arguments go into the name, so opening with 1 and 2 notes "made tav menu 1 2"
            // and a test can check what the arbiter passed. The temporary string lives until the
            // screen has copied it.
            return plain(("tav menu " + std::to_string(a) + " " + std::to_string(b)).c_str());
        };
        make.townView = [plain](int mode, unsigned int, short) {
            return plain(("town view " + std::to_string(mode)).c_str());
        };
        make.careerSelection = [plain](const auto&, const auto&, auto&, auto&, const Neighbor*) {
            return plain("job offer");
        };
        make.careerAction = [plain](short, short, bool, auto&, auto&) { return plain("career action"); };
        make.opportunity = [plain](unsigned int, const ELocString&, const ELocString&, auto&) {
            return plain("opportunity");
        };
        make.shopping = [plain](unsigned int, short) { return plain("shopping"); };
        make.buildBuy = [plain](int) { return plain("build buy"); };
        make.tavPicker = [plain](int filter, int, int, bool) {
            return plain(("picker " + std::to_string(filter)).c_str());
        };
        make.pauseMenu = [plain](UI::ePauseMenuFlags, CBFunctor0) { return plain("pause menu"); };
        make.tavSwitcher = [plain] { return plain("switcher"); };
        make.kickOut = [plain] { return plain("kick out"); };
        // Built last, when every service and factory it may ask for is set.
        arbiter = std::make_unique<UI::InGameArbiter>();
    }
    ~Arbiter() override
    {
        // The arbiter goes first, while the services it may still call and the list its screens
        // write "gone" to are alive. The factories hold this fixture's pointer, so they are
        // emptied before the fixture ends.
        arbiter.reset();
        UI::InGameArbiter::GetFactories() = {};
        UI::UpperLeftTarget::SetServices(nullptr);
        UI::InGameArbiter::SetServices(nullptr);
    }

    // The five load steps, one an update.
    void Loaded()
    {
        // Bounded by the arbiter's own constant, so the helper follows if the number of steps
        // changes.
        for (int i = 0; i < UI::InGameArbiter::kLoadSteps; ++i)
            arbiter->Update();
    }
    // Opens the screen of a slot through its opener.
    void OpenSlot(int id)
    {
        // Slots whose openers need arguments get small fixed ones; any other id goes through
        // CreateTarget, which takes the id alone. A slot that gains an opener with arguments needs
        // its own case here.
        switch (id)
        {
        case UI::InGameArbiter::eIGT_TavMenu:
            arbiter->CreateTavMenuTarget(0, 0);
            break;
        case UI::InGameArbiter::eIGT_TownView:
            arbiter->CreateTownView(1, 4u, static_cast<short>(0));
            break;
        case UI::InGameArbiter::eIGT_CareerAction:
            arbiter->StartCareerAction(1, 1, false);
            break;
        case UI::InGameArbiter::eIGT_PauseMenu:
            arbiter->CreatePauseMenuTarget(static_cast<UI::ePauseMenuFlags>(0), CBFunctor0());
            break;
        case UI::InGameArbiter::eIGT_Shopping:
            arbiter->StartShopping(1u, static_cast<short>(2));
            break;
        default:
            arbiter->CreateTarget(id);
            break;
        }
    }
    // The cast is unchecked: it holds only for slots filled by the plain factories, not for the
    // display or the pie menu. An empty slot gives null, and the pointer does not keep the screen
    // alive.
    PlainScreen* Slot(int id) { return static_cast<PlainScreen*>(arbiter->GetTarget(id).get()); }

    RecordingUIHost host;
    UIRouter router;
    // Built from the router, which therefore has to be declared before it.
    MovieSide movie{router};
    FakeGame game;
    QuietPanel panel;
    Lines made;
    // Declared before display, whose initializer binds a reference to it; made likewise stands
    // before the arbiter, whose screens write to it until they are destroyed.
    Lines hud;
    std::shared_ptr<RecordingDisplay> display = std::make_shared<RecordingDisplay>(hud);
    std::shared_ptr<RecordingPieMenu> pieMenu = std::make_shared<RecordingPieMenu>();
    std::unique_ptr<UI::InGameArbiter> arbiter;
};

} // namespace ingametest
