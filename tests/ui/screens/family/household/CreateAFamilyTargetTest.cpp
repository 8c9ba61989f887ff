// The family screen through its movie protocol against the recording host:
// the menu it builds for the family it holds, the create-a-tav and
// relations sub-screens stood in for, the dialogs and the finish.
#include "ui/screens/family/household/CreateAFamilyTarget.h"

#include "ui/screens/family/household/CFRelationTarget.h"
#include "ui/screens/family/household/FamilyTavScreen.h"

#include "appearance/mak/MakTavState.h"
#include "game/GameTextServices.h"
#include "game/flow/StateMachineFlow.h"
#include "tests/support/WideText.h"
#include "tests/support/uiplayer/RecordingUIHost.h"
#include "tests/ui/screens/family/household/FamilyFixtures.h"
#include "tests/ui/screens/family/household/FamilyScreenStubs.h"
#include "ui/core/base/CURTarget.h"
#include "ui/core/base/UIRouter.h"
#include "ui/core/screens/UIScreenManager.h"
#include "ui/core/text/UIDB.h"
#include "ui/screens/family/household/FamilyTree.h"
#include "ui/screens/family/maker/CreateATavView.h"
#include "ui/screens/system/dialogs/NewTrcTarget.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace familytest;
using UI::CreateAFamilyTarget;

namespace
{

// Plays the movie's part against the family screen: writes through the router are the player's
// presses, and the variables, titles, queued dialogs and flow request they leave behind are
// checked. The screen builds its family from the held slots when constructed, so a test fills
// slots before Open or calls AddTav after it. Sub-screens are reached through gStubTav and
// gStubRelations; once one is ended by Leave or Finish, the screen takes its result in the next
// Update. Flow request, UIDB and dialog window are global, so the fixture resets them around each
// test.
class FamilyScreen : public testing::Test
{
protected:
    FamilyScreen()
    {
        UIDB::UIDBInit();
        SetGameTextServices(&keyTexts);
        // The tests compare the request with eGameState{}, so one left by an earlier test would
        // spoil them.
        StateMachineFlow::ResetFlowRequest();
    }
    ~FamilyScreen() override
    {
        // The screen must go before the dialog window, text services and UIDB are shut down
        // beneath it.
        screen.reset();
        UI::NewTrcTarget::Shutdown();
        StateMachineFlow::ResetFlowRequest();
        SetGameTextServices(nullptr);
        UIDB::UIDBShutdown();
    }
    void Open()
    {
        screen = std::make_unique<CreateAFamilyTarget>();
        screen->LoadMainScreen();
        movie.Write("qlm7_create_family_ready", "1");
    }
    // The player adds a tav through create-a-tav and keeps it.
    void AddTav(const std::u16string& name, int species)
    {
        // The add item follows the last tav, so its index equals the number of tavs: lvl0_2 when
        // there are two.
        const std::string add = "lvl0_" + std::to_string(screen->GetView().GetNumberOfCreatedTavs());
        movie.Write("CF1_Highlight", add.c_str());
        movie.Write("CF1_Choice", add.c_str());
        movie.Write("CF1_Choice", "lvl1_0");
        // A failed ASSERT ends AddTav but not the calling test, which then goes on with a tav too
        // few.
        ASSERT_NE(gStubTav, nullptr);
        ASSERT_EQ(screen->GetMode(), CreateAFamilyTarget::kModeCreateNewTav);
        const MakTavDescription record = NamedTav(name, species);
        gStubTav->view.ChangeDescription(&record);
        // Passing true keeps the tav. The family does not change until the screen's Update picks
        // the result up.
        gStubTav->Leave(true);
        screen->Update();
        // The screen destroyed it.
        gStubTav = nullptr;
    }
    std::string Read(const char* name) { return movie.Read(name).value_or("(none)"); }
    // Existing does not create a window, so asking leaves no trace, and no window gives an empty
    // list just as an empty queue does.
    std::vector<std::string> Windows()
    {
        std::vector<std::string> texts;
        if (UI::NewTrcTarget* window = UI::NewTrcTarget::Existing())
            for (const UI::stTRCQueueElement& element : window->GetQueue())
                texts.push_back(widetest::Narrow(element.text));
        return texts;
    }
    // Answers the dialog queued last by calling its callback directly, without going through the
    // window's own movie. In the confirm dialogs below, 0 agrees and 1 declines.
    void Answer(int button)
    {
        ASSERT_NE(UI::NewTrcTarget::Existing(), nullptr);
        ASSERT_FALSE(UI::NewTrcTarget::Existing()->GetQueue().empty());
        UI::NewTrcTarget::Existing()->GetQueue().back().params.onSelect(button);
    }

    RecordingUIHost host;
    UIScreenManager manager;
    UIRouter router;
    MovieSide movie{router};
    KeyTexts keyTexts;
    HeldSlots slots;
    StubSubScreens stubs;
    std::unique_ptr<CreateAFamilyTarget> screen;
};

// The maxTavs variable counts the tavs and the add item but not done, whose index is therefore the
// same number. One tav gives "2", with done as item 2; six tavs leave no room for add, so the
// count is "6" and done is item 6. Later tests choose done by this rule: lvl0_2 with one tav,
// lvl0_3 with two. A title past done reads DEF_unknown.
TEST_F(FamilyScreen, TheMenuOffersAddWhileThereIsRoomAndDoneLast)
{
    const struct
    {
        int tavs;
        const char* maxTavs;
        bool add;
        std::u16string titles[3];
    } cases[] = {
        {0, "1", true, {u"cf1_add_tav", u"cf1_done", u"DEF_unknown"}},
        {1, "2", true, {u"Ana Moss", u"cf1_add_tav", u"cf1_done"}},
        {6, "6", false, {u"Ana Moss", u"Ana Moss", u"Ana Moss"}},
    };
    for (const auto& c : cases)
    {
        // Fresh slots for each case, filled before Open because the screen reads its family when
        // it is built.
        HeldSlots held;
        for (int i = 0; i < c.tavs; ++i)
            held.Put(i, NamedTav(u"Ana", Character::kAdultFemale));
        Open();
        EXPECT_EQ(Read("CF1_exists"), "loaded");
        EXPECT_EQ(Read("CF1_lvl0_maxTavs"), c.maxTavs) << c.tavs;
        EXPECT_EQ(screen->IsAddItemShown(), c.add) << c.tavs;
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(movie.Fetch(("getloc:CF1_lvl0_title_" + std::to_string(i)).c_str()).value_or(u"?"), c.titles[i])
                << c.tavs << " item " << i;
        if (c.tavs == 6)
        {
            EXPECT_EQ(movie.Fetch("getloc:CF1_lvl0_title_6").value_or(u"?"), u"cf1_done");
        }
        // Has to happen within the pass: held ends with it, and the screen built on those slots
        // must not outlive them.
        screen.reset();
    }
}

// Built off the application thread, the screen shows itself to the movie
// and takes the marker's model only when it is first shown.
TEST_F(FamilyScreen, TheMovieMeetsTheScreenOnlyOnceItIsShown)
{
    slots.Put(0, NamedTav(u"Ana", Character::kAdultFemale));
    // Open is not used here, since it would load the main screen at once and hide the state in
    // between.
    screen = std::make_unique<CreateAFamilyTarget>();
    EXPECT_EQ(screen->GetView().GetNumberOfCreatedTavs(), 1) << "the family is built with the screen";
    EXPECT_EQ(movie.Read("CF1_exists"), std::nullopt);
    EXPECT_FALSE(screen->IsInitialised());
    // The pointer is shared and may be visible or hidden at this point, so the test compares with
    // what it found.
    const bool cursorBefore = CURTarget::Instance()->IsVisible();
    screen->LoadMainScreen();
    EXPECT_EQ(Read("CF1_exists"), "loaded");
    EXPECT_TRUE(manager.IsScreenManaged(CreateAFamilyTarget::kScreen));
    EXPECT_TRUE(CURTarget::Instance()->IsVisible()) << "the screen shows the pointer";
    screen.reset();
    EXPECT_EQ(CURTarget::Instance()->IsVisible(), cursorBefore) << "and gives it back";
}

// A teen does not count as grown, but an elder does. The sub-item with index 1 depends on what is
// highlighted: children from parents under the add item, delete under a tav, so the same variable
// is read twice with different meanings.
TEST_F(FamilyScreen, ChildrenFromParentsNeedAGrownManAndAGrownWoman)
{
    const struct
    {
        std::vector<int> species;
        const char* enabled;
    } cases[] = {
        {{Character::kAdultFemale}, "0"},
        {{Character::kAdultFemale, Character::kTeenMale}, "0"},
        {{Character::kAdultFemale, Character::kElderMale}, "1"},
    };
    for (const auto& c : cases)
    {
        HeldSlots held;
        for (size_t i = 0; i < c.species.size(); ++i)
            held.Put(static_cast<int>(i), NamedTav(u"Ana", c.species[i]));
        Open();
        const std::string add = "lvl0_" + std::to_string(c.species.size());
        movie.Write("CF1_Highlight", add.c_str());
        EXPECT_EQ(Read("CF1_lvl1Enable_1"), c.enabled) << c.species.size();
        // Delete under a tav is always there.
        movie.Write("CF1_Highlight", "lvl0_0");
        EXPECT_EQ(Read("CF1_lvl1Enable_1"), "1");
        screen.reset();
    }
}

TEST_F(FamilyScreen, ATavNotKeptInCreateATavAddsNothing)
{
    Open();
    // With no tavs the add item is item 0; lvl1_0 is its first sub-item, which opens create-a-tav.
    movie.Write("CF1_Choice", "lvl0_0");
    movie.Write("CF1_Choice", "lvl1_0");
    ASSERT_NE(gStubTav, nullptr);
    // The mode is 6 while create-a-tav is up and must be back at 5 once the menu returns.
    EXPECT_EQ(UIDB::UIDBGetInt("MAK_mode"), 6);
    EXPECT_EQ(gStubTav->loads, 1);
    EXPECT_EQ(gStubTav->tavs, 0);
    gStubTav->Leave(false);
    screen->Update();
    EXPECT_EQ(screen->GetView().GetNumberOfCreatedTavs(), 0);
    EXPECT_EQ(screen->GetMode(), CreateAFamilyTarget::kModeMainMenu);
    EXPECT_EQ(screen->GetSubScreen(), nullptr);
    EXPECT_EQ(UIDB::UIDBGetInt("MAK_mode"), 5);
}

// The refusal must leave no flow request behind, and answering the dialog returns the player to
// the menu with the family intact.
TEST_F(FamilyScreen, DoneWithoutAGrownTavOnlySaysSo)
{
    Open();
    AddTav(u"Kid", Character::kChildMale);
    movie.Write("CF1_Choice", "lvl0_2");
    EXPECT_EQ(screen->GetDialogType(), CreateAFamilyTarget::kDialogStartWithAdults);
    EXPECT_EQ(Windows(), std::vector<std::string>{"Tutorial_MAK_StartWithAdults"});
    Answer(0);
    EXPECT_EQ(screen->GetMode(), CreateAFamilyTarget::kModeMainMenu);
    EXPECT_EQ(StateMachineFlow::GetFlowRequest(), StateMachineFlow::eGameState{});
}

// The relations editor is passed over for a single tav, so done leads to the finish without an
// Update in between.
TEST_F(FamilyScreen, OneGrownTavGoesStraightToTheGame)
{
    Open();
    AddTav(u"Ana", Character::kAdultFemale);
    // The town is kept as it is: nothing to write, the finish goes on.
    UIDB::UIDBSetInt("MEM_source", 5);
    movie.Write("CF1_Choice", "lvl0_2");
    EXPECT_EQ(gStubRelations, nullptr) << "no relations editor for one tav";
    EXPECT_EQ(UIDB::UIDBGetInt("MEM_result"), 1);
    EXPECT_EQ(static_cast<int>(StateMachineFlow::GetFlowRequest()), CreateAFamilyTarget::kFlowEnterGame);
}

TEST_F(FamilyScreen, AFinishTheTownCannotTakeKeepsThePlayerInTheFamilyWithAMessage)
{
    Open();
    AddTav(u"Ana", Character::kAdultFemale);
    AddTav(u"Ben", Character::kAdultMale);
    // With two tavs done is item 3 and opens the relations editor first; the finish waits until
    // that editor is left.
    movie.Write("CF1_Choice", "lvl0_3");
    ASSERT_NE(gStubRelations, nullptr);
    EXPECT_EQ(screen->GetMode(), CreateAFamilyTarget::kModeRelations);
    EXPECT_EQ(gStubRelations->list.Size(), 2u);
    // Makes the two tavs partners as the editor would: the current node is the one that AddPartner
    // ties to its argument.
    gStubRelations->tree.SetCurrentNode(gStubRelations->nodes[0].get());
    gStubRelations->tree.AddPartner(gStubRelations->nodes[1].get());
    gStubRelations->Finish(true);
    // No town is loaded, so no household can be founded.
    screen->Update();
    EXPECT_EQ(Windows(), std::vector<std::string>{"option_generic_no_save"});
    EXPECT_NE(UIDB::UIDBGetInt("MEM_result"), 1);
    EXPECT_EQ(StateMachineFlow::GetFlowRequest(), StateMachineFlow::eGameState{});
    EXPECT_EQ(screen->GetView().GetNumberOfCreatedTavs(), 2) << "the family is still there";
    // Relations are keyed by the other tav's slot, so 1 stands for Ben. The tie is stored even
    // though the finish failed.
    EXPECT_EQ(slots.construct.GetSlot(0).GetRelations().count(1), 1u) << "the relation was kept in the slots";
    Answer(0);
    EXPECT_EQ(screen->GetMode(), CreateAFamilyTarget::kModeMainMenu);
}

// Takes the same path as a finish up to Finish(false), which must neither write relations to the
// slots nor request a change of state.
TEST_F(FamilyScreen, LeavingTheRelationsEditorByBackChangesNothing)
{
    Open();
    AddTav(u"Ana", Character::kAdultFemale);
    AddTav(u"Ben", Character::kAdultMale);
    movie.Write("CF1_Choice", "lvl0_3");
    ASSERT_NE(gStubRelations, nullptr);
    gStubRelations->Finish(false);
    screen->Update();
    EXPECT_EQ(screen->GetMode(), CreateAFamilyTarget::kModeMainMenu);
    EXPECT_TRUE(slots.construct.GetSlot(0).GetRelations().empty());
    EXPECT_EQ(StateMachineFlow::GetFlowRequest(), StateMachineFlow::eGameState{});
}

TEST_F(FamilyScreen, TheRelationsEditorOfTheGameHandsOverTheTiesTheMovieChose)
{
    Open();
    AddTav(u"Ana", Character::kAdultFemale);
    AddTav(u"Ben", Character::kAdultMale);
    CreateAFamilyTarget::SetRelationScreenMaker(&UI::CFRelationTarget::Make);
    movie.Write("CF1_Choice", "lvl0_3");
    ASSERT_EQ(screen->GetMode(), CreateAFamilyTarget::kModeRelations);
    movie.Write("qlm7_relationship_connection_ready", "1");
    EXPECT_EQ(Read("RSC_lvl0_maxTavs"), "2");
    movie.Write("RSC_Highlight", "lvl0_0");
    // Button 7 is 6 + 1, the partner button of tav 1, pressed while Ana, tav 0, is selected.
    movie.Write("RSC_Choice", "relationship_7");
    movie.Write("RSC_Choice", "continue");
    // Until this call the choice to continue is only noted in the editor; Update carries the ties
    // over to the slots.
    screen->Update();
    EXPECT_EQ(slots.construct.GetSlot(0).GetRelations().count(1), 1u) << "Ana's partner is Ben";
}

TEST_F(FamilyScreen, CreateATavOfTheGameOpensWithTheFamilysMakerView)
{
    Open();
    // Must come before the choices below, because the maker is called when lvl1_0 is chosen.
    CreateAFamilyTarget::SetTavScreenMaker(&UI::FamilyTavScreen::Make);
    movie.Write("CF1_Highlight", "lvl0_0");
    movie.Write("CF1_Choice", "lvl0_0");
    movie.Write("CF1_Choice", "lvl1_0");
    ASSERT_EQ(screen->GetMode(), CreateAFamilyTarget::kModeCreateNewTav);
    EXPECT_EQ(Read("CS1_exists"), "loaded");
    // The view the screen made holds the randomized tav.
    EXPECT_NE(screen->GetTargetTavGenderFlags(), 0u);
}

// Both answers are tried on the quit dialog: declining returns to the menu without leaving, and
// agreeing at the end asks for the main menu. In between a delete is confirmed.
TEST_F(FamilyScreen, QuittingAndDeletingAskFirst)
{
    Open();
    AddTav(u"Ana", Character::kAdultFemale);
    AddTav(u"Ben", Character::kAdultMale);
    movie.Write("CF1_Choice", "-1");
    EXPECT_EQ(screen->GetDialogType(), CreateAFamilyTarget::kDialogQuitConfirm);
    Answer(1);
    EXPECT_EQ(screen->GetMode(), CreateAFamilyTarget::kModeMainMenu);
    EXPECT_FALSE(screen->ToExit());

    movie.Write("CF1_Highlight", "lvl0_0");
    movie.Write("CF1_Choice", "lvl0_0");
    movie.Write("CF1_Choice", "lvl1_1");
    EXPECT_EQ(screen->GetDialogType(), CreateAFamilyTarget::kDialogDeleteConfirm);
    Answer(0);
    EXPECT_EQ(screen->GetView().GetNumberOfCreatedTavs(), 1);
    // The tavs close up after a delete, so Ben moves from index 1 to 0, and the count below is
    // "2": one tav and the add item.
    EXPECT_EQ(Text(screen->GetView().GetTavFirstName(0)), u"Ben");
    EXPECT_EQ(Read("CF1_lvl0_maxTavs"), "2");

    movie.Write("CF1_Choice", "-1");
    Answer(0);
    EXPECT_TRUE(screen->ToExit());
    EXPECT_EQ(static_cast<int>(StateMachineFlow::GetFlowRequest()), CreateAFamilyTarget::kFlowBackToMainMenu);
}

} // namespace
