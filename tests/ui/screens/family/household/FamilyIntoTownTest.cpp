// A family made on the family screen goes into a small town of user-made
// persons: the household is founded with the relation the player gave, the
// town is written into its file, and a town read back from that file holds
// the household.
#include "ui/screens/family/household/CreateAFamilyTarget.h"

#include "game/GameTextServices.h"
#include "game/flow/StateMachineFlow.h"
#include "simulation/base/save/NghResFile.h"
#include "simulation/base/tree/cSimulator.h"
#include "simulation/town/household/Family.h"
#include "simulation/town/neighborhood/Globs.h"
#include "simulation/town/neighborhood/Neighborhood.h"
#include "simulation/town/record/Neighbor.h"
#include "simulation/town/services/TownServices.h"
#include "tests/simulation/town/TownFixtures.h"
#include "tests/support/WideText.h"
#include "tests/support/uiplayer/RecordingUIHost.h"
#include "tests/ui/screens/family/household/FamilyFixtures.h"
#include "tests/ui/screens/family/household/FamilyScreenStubs.h"
#include "ui/core/base/UIRouter.h"
#include "ui/core/screens/UIScreenManager.h"
#include "ui/core/text/UIDB.h"
#include "ui/screens/family/household/FamilyTree.h"
#include "ui/screens/family/maker/CreateATavView.h"
#include "ui/screens/system/dialogs/NewTrcTarget.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace familytest;
using UI::CreateAFamilyTarget;

namespace
{

// Sets up a town, its file and a simulator as the game's globals, with stubs in place of the tav
// maker and the relations editor. The globals point at members of this fixture, so the destructor
// has to clear them before those members go. The screen is left for the test to create, once all
// of this stands.
class FamilyIntoTown : public testing::Test
{
protected:
    FamilyIntoTown()
    {
        UIDB::UIDBInit();
        SetNeighborhood(&town);
        SetNghResFile(&file);
        Globs::pSimulator = &simulator;
        NghResFile::s_nNumModifiableFamilies = 6;
        // Cleared so that a flow request found later can only come from this test.
        StateMachineFlow::ResetFlowRequest();
    }
    ~FamilyIntoTown() override
    {
        // The screen is destroyed while the town, the file and the simulator are still installed,
        // and the town is unloaded before the globals that lead to it are cleared.
        screen.reset();
        UI::NewTrcTarget::Shutdown();
        StateMachineFlow::ResetFlowRequest();
        town.Unload();
        NghResFile::s_nNumModifiableFamilies = mSavedModifiable;
        Globs::pSimulator = nullptr;
        SetNghResFile(nullptr);
        SetNeighborhood(nullptr);
        UIDB::UIDBShutdown();
    }
    void AddTav(const std::u16string& name, int species)
    {
        // The add item follows the tavs already listed, so its index equals their number: "lvl0_0"
        // for an empty family and "lvl0_1" after the first tav. Choosing it opens the second
        // level, where "lvl1_0" opens the stubbed tav maker.
        const std::string add = "lvl0_" + std::to_string(screen->GetView().GetNumberOfCreatedTavs());
        movie.Write("CF1_Highlight", add.c_str());
        movie.Write("CF1_Choice", add.c_str());
        movie.Write("CF1_Choice", "lvl1_0");
        ASSERT_NE(gStubTav, nullptr);
        const MakTavDescription record = NamedTav(name, species, u"Castell");
        gStubTav->view.ChangeDescription(&record);
        gStubTav->Leave(true);
        // Leaving only marks the stub as finished; the screen takes the tav over in its update.
        // The pointer is cleared afterwards, so the check above proves on the next call that a new
        // maker was opened.
        screen->Update();
        // The screen destroyed it.
        gStubTav = nullptr;
    }

    // Ties the installed services to a member's lifetime. Members are built in order of
    // declaration and destroyed in reverse, so the services are in place before the simulator and
    // the town are built and are withdrawn only after both are gone.
    struct TownServicesInstalled
    {
        TownServicesInstalled(TownCatalogServices* catalogs, TownObjectServices* objects)
        {
            InstallTownServices(catalogs, objects);
        }
        ~TownServicesInstalled() { InstallTownServices(nullptr, nullptr); }
    };

    // This initializer runs before the constructor's body overwrites the count, so it keeps the
    // value to restore.
    unsigned mSavedModifiable = NghResFile::s_nNumModifiableFamilies;
    CompiledCatalog catalog{""};
    TownCatalogServices catalogServices;
    TownObjectServices objectServices;
    TownServicesInstalled installed{&catalogServices, &objectServices};
    cSimulator simulator;
    Neighborhood town;
    NghResFile file;
    HeldSlots slots;
    StubSubScreens stubs;
    RecordingUIHost host;
    UIScreenManager manager;
    UIRouter router;
    MovieSide movie{router};
    std::unique_ptr<CreateAFamilyTarget> screen;
};

TEST_F(FamilyIntoTown, TwoTavsAndTheirRelationBecomeAHouseholdTheSavedTownKeeps)
{
    screen = std::make_unique<CreateAFamilyTarget>();
    screen->LoadMainScreen();
    movie.Write("qlm7_create_family_ready", "1");
    AddTav(u"Mira", Character::kAdultFemale);
    AddTav(u"Tom", Character::kChildMale);
    ASSERT_EQ(screen->GetView().GetNumberOfCreatedTavs(), 2);

    // Items 0 and 1 are the two tavs and 2 is the add item, which puts done at 3.
    movie.Write("CF1_Choice", "lvl0_3");
    ASSERT_NE(gStubRelations, nullptr) << "done with two tavs opens the relations editor";
    // The nodes follow the order in which the tavs were added, so this makes Tom the child of
    // Mira. The update after the editor finishes is what carries the family into the town.
    gStubRelations->tree.SetCurrentNode(gStubRelations->nodes[0].get());
    gStubRelations->tree.AddChild(gStubRelations->nodes[1].get());
    gStubRelations->Finish(true);
    screen->Update();

    EXPECT_EQ(UIDB::UIDBGetInt("MEM_result"), 1);
    EXPECT_EQ(static_cast<int>(StateMachineFlow::GetFlowRequest()), CreateAFamilyTarget::kFlowEnterGame);
    Family* household = town.GetFamily(1);
    ASSERT_NE(household, nullptr);
    EXPECT_EQ(household->CountMembers(), 2);
    // The construct slots hold the GUIDs of the new persons, slot 0 for Mira and slot 1 for Tom,
    // and these are the keys for finding them in the town.
    const Neighbor* mira = town.FindNeighborByGUID(slots.construct.GetSlot(0).GetGUID());
    const Neighbor* tom = town.FindNeighborByGUID(slots.construct.GetSlot(1).GetGUID());
    ASSERT_NE(mira, nullptr);
    ASSERT_NE(tom, nullptr);
    EXPECT_TRUE(mira->IsParentTo(tom));
    // Parenthood must run one way only, so a tie stored as mutual would fail here.
    EXPECT_FALSE(tom->IsParentTo(mira));

    // A second town loaded from the same file object can know only what was written there. Its
    // neighbors are objects of its own, so they are looked up again by GUID.
    Neighborhood read;
    ASSERT_EQ(read.Load(&file), 0);
    Family* kept = read.GetFamily(1);
    ASSERT_NE(kept, nullptr) << "the saved town holds the household";
    EXPECT_EQ(kept->CountMembers(), 2);
    const Neighbor* keptMira = read.FindNeighborByGUID(mira->GetGUID());
    const Neighbor* keptTom = read.FindNeighborByGUID(tom->GetGUID());
    ASSERT_NE(keptMira, nullptr);
    ASSERT_NE(keptTom, nullptr);
    EXPECT_TRUE(keptMira->IsParentTo(keptTom));
    // This town is a local that the fixture's destructor does not reach, so it is unloaded here.
    read.Unload();
}

} // namespace
