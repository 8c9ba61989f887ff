// The game's host of the pointing interactors, routing the menu of what the
// player points at: direct control only notes its menu until the player's A,
// which opens the linked pie menu over those objects; the menu's object,
// closing and the reset of direct control's menu go to the link.
#include "game/GamePointer.h"

#include "engine/console/input/EController.h"
#include "engine/console/input/EControllerManager.h"
#include "interactors/core/InteractorHost.h"
#include "interactors/core/InteractorManager.h"
#include "tests/simulation/objects/RegistryFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// What the line writer and the menu link record. These are globals because both are captureless
// functions; they outlive a test, so the fixture clears them each time.
std::vector<std::string> gPointerLines;
std::vector<std::string> gMenuCalls;
bool gMenuOpens = true;
cXObject* gMenuObject = nullptr;

// A pie menu that only keeps a record. Opening logs the number of objects first and then obeys
// gMenuOpens, so a refusal still leaves "open 1" behind but no menu object. The list it is given
// must not be empty, as front() is taken from it.
const GamePointer::MenuLink kMenu = {
    [] { return true; },
    [] { return true; },
    [](const std::vector<cXObject*>& objects) {
        gMenuCalls.push_back("open " + std::to_string(objects.size()));
        if (gMenuOpens)
            gMenuObject = objects.front();
        return gMenuOpens;
    },
    [] { return gMenuObject; },
    [] {
        gMenuCalls.emplace_back("close");
        gMenuObject = nullptr;
    },
    [] { gMenuCalls.emplace_back("reset"); },
};

// Every override is empty, so whatever the tests record comes from the host and the link, not from
// the interactor that happens to be active.
class QuietInteractor : public InteractorModule::Interactor
{
public:
    QuietInteractor() : Interactor(InteractorModule::kDirectControl) {}
    void OnCreate() override {}
    void OnDestroy() override {}
    void OnStart(const InteractorParams*) override {}
    void OnStop() override {}
    void PreDraw(InteractorModule::InteractorVisualizer&) override {}
    void Draw(InteractorModule::InteractorVisualizer&) override {}
};

// The new object is handed to the manager; the fixture itself never deletes it.
InteractorModule::Interactor* MakeQuiet()
{
    return new QuietInteractor;
}

class GamePointerRouting : public regtest::Registry
{
protected:
    GamePointerRouting()
    {
        // The controller manager and pad slot 0 are global, so the earlier ones are kept here and
        // put back by the destructor, before the fixture's own pad is gone.
        mSavedManager = _pCtrlMan;
        mSavedPad = EControllerManager::_ctrlPads[0];
        _pCtrlMan = &controllers;
        EControllerManager::_ctrlPads[0] = &pad;
        gPointerLines.clear();
        gMenuCalls.clear();
        gMenuOpens = true;
        gMenuObject = nullptr;
        GamePointer::Install();
        GamePointer::SetLineWriter([](const char* line) { gPointerLines.emplace_back(line); });
        // The creator is registered before the manager is asked for direct control, so that the
        // manager has something to make it with.
        InteractorModule::InteractorManager::SetCreator(InteractorModule::kDirectControl, &MakeQuiet);
        InteractorModule::InteractorManager::InteractorParams players{1, 1};
        manager().Initialize(players);
        InteractorModule::Interactor::InteractorParams direct;
        direct.type = InteractorModule::kDirectControl;
        direct.player = 0;
        manager().ChangeActiveInteractor(&direct);
        manager().Update(0.0f);
        lamp = Add(regtest::kLamp);
    }
    // The order matters: the menu is closed while its link is still set, then the link, the
    // writer, the manager and the host are taken away, and the objects are killed last, so no menu
    // still holds the lamp when it dies.
    ~GamePointerRouting() override
    {
        host().CloseActionMenu();
        GamePointer::SetMenuLink(nullptr);
        GamePointer::SetLineWriter(nullptr);
        InteractorModule::InteractorManager::DestroySingleton();
        InteractorModule::InteractorManager::SetCreator(InteractorModule::kDirectControl, nullptr);
        InteractorModule::SetInteractorHost(nullptr);
        EControllerManager::_ctrlPads[0] = mSavedPad;
        _pCtrlMan = mSavedManager;
        registry.KillAllObjects();
    }
    static InteractorModule::InteractorManager& manager()
    {
        return *InteractorModule::InteractorManager::GetSingleton();
    }
    static InteractorModule::InteractorHost& host() { return InteractorModule::GetInteractorHost(); }
    // One frame of the pad, with A newly pressed or not.
    void Frame(bool a)
    {
        // The pad is reset before the new button state goes in, and only Update completes the
        // frame, so a test calls this before it asks the host for a menu.
        pad.ResetControllerData(true);
        pad.UpdateButtonData(a ? kBtnA : 0u);
        pad.Update();
    }

    EControllerManager controllers;
    EController pad;
    EControllerManager* mSavedManager = nullptr;
    EController* mSavedPad = nullptr;
    cXObject* lamp = nullptr;
};

TEST_F(GamePointerRouting, DirectControlNotesItsMenuUntilAOpensTheLinkedPieMenu)
{
    // The fields linked, a and opens set the case up; the others are what it must give. In "opened
    // on A" the link is set and A goes down, so the list of one lamp is logged as "open 1", the
    // request answers true, the lamp is the menu's object and one "opened" line is written.
    struct Case
    {
        const char* name;
        bool linked;
        bool a;
        bool opens;
        bool answer;
        std::vector<std::string> menu;
        // The menu's object after the request: the noted one or the open one.
        bool hasObject;
        std::vector<std::string> lines;
    };
    const std::string noted = std::string("menu of ") + lamp->GetName() + " shown to nobody\n";
    const std::string opened = std::string("menu of ") + lamp->GetName() + " opened for nobody\n";
    const Case cases[] = {
        {"noted without A", true, false, true, true, {}, true, {noted}},
        {"opened on A", true, true, true, true, {"open 1"}, true, {opened}},
        {"refused by the pie menu", true, true, false, false, {"open 1"}, false, {}},
        // Without a pie menu the stand-in chooses for the selected tav, and
        // there is none.
        {"no pie menu", false, true, true, false, {}, false, {}},
    };
    for (const Case& c : cases)
    {
        // The records are compared whole, so what the previous case left, such as the "close" from
        // its last step, has to go first.
        gPointerLines.clear();
        gMenuCalls.clear();
        gMenuOpens = c.opens;
        GamePointer::SetMenuLink(c.linked ? &kMenu : nullptr);
        // A counts on the frame it goes down.
        Frame(false);
        Frame(c.a);
        EXPECT_EQ(host().OpenObjectMenu({lamp}), c.answer) << c.name;
        EXPECT_EQ(gMenuCalls, c.menu) << c.name;
        EXPECT_EQ(host().GetActionMenuObject(), c.hasObject ? lamp : nullptr) << c.name;
        EXPECT_EQ(gPointerLines, c.lines) << c.name;
        // Closing drops the object whether it was only noted or really opened, so the next case
        // starts without a menu.
        host().CloseActionMenu();
        EXPECT_EQ(host().GetActionMenuObject(), nullptr) << c.name;
    }
}

TEST_F(GamePointerRouting, TheSameNotedMenuIsTracedOnceAndNothingAheadNotesNothing)
{
    GamePointer::SetMenuLink(&kMenu);
    Frame(false);
    // The second request for the same lamp still answers true, but writes no second line. The
    // empty list after it answers false and also drops the lamp noted before.
    EXPECT_TRUE(host().OpenObjectMenu({lamp}));
    EXPECT_TRUE(host().OpenObjectMenu({lamp}));
    EXPECT_EQ(gPointerLines.size(), 1u);
    EXPECT_FALSE(host().OpenObjectMenu({}));
    EXPECT_EQ(host().GetActionMenuObject(), nullptr);
    EXPECT_TRUE(gMenuCalls.empty()) << "nothing reaches the pie menu without A";
}

// Both calls are made once without a link, where they must do nothing, and once with it, where
// each reaches the link exactly once and in the order made. The link's first two functions answer
// true, so the false answers at the end do not come from them.
TEST_F(GamePointerRouting, ClosingAndResettingReachTheLinkedMenu)
{
    host().CloseActionMenu();
    host().ResetActionMenuDirectControlData();
    EXPECT_TRUE(gMenuCalls.empty()) << "without a link";
    GamePointer::SetMenuLink(&kMenu);
    host().CloseActionMenu();
    host().ResetActionMenuDirectControlData();
    EXPECT_EQ(gMenuCalls, (std::vector<std::string>{"close", "reset"}));
    // Without a selected tav there is no menu to offer, linked or not.
    EXPECT_FALSE(host().IsActionMenuAvailable());
    EXPECT_FALSE(host().IsActionMenuReady());
}

} // namespace
