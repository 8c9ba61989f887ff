// The screens the behaviour trees open, made by the played game's makers and
// asked for through the arbiter as the custom-screen primitive asks: the
// phone's pick and cancel, the fridge's moves and the supermarket's quit,
// each answered to the waiting tree with the screen's code and result.
#include "simulation/base/tree/BehaviorTree.h"
#include "simulation/objects/catalog/CatalogTables.h"
#include "simulation/objects/object/cXObject.h"
#include "simulation/objects/registry/ObjectFolder.h"
#include "simulation/objects/registry/ObjectModule.h"
#include "simulation/objects/services/ScreenServices.h"
#include "tests/simulation/objects/RegistryFixture.h"
#include "tests/support/ResourceDisc.h"
#include "tests/ui/screens/live/ingame/InGameFixture.h"
#include "tests/ui/screens/live/ingame/PickerFixture.h"
#include "tests/ui/screens/live/shopping/ShoppingFixture.h"
#include "ui/screens/live/shopping/ShoppingTarget.h"

namespace
{

using namespace ingametest;
using UI::InGameArbiter;

struct YesToQuit : UI::ShoppingTarget::Services
{
    std::u16string GetUIString(const char* key) override { return Widen(key); }
    void ShowYesNoWindow(const std::u16string&, const CBFunctor1<int>& answer) override
    {
        ++asked;
        answer(0);
    }
    void SetReturnCode(int code) override { InGameArbiter::GetServices().SetOverrideDialogReturnCode(code); }

    int asked = 0;
};

// The town of the fake, answering through the game's own route: the
// arbiter's result record and the tree's return code.
struct AnsweringTown : pickertest::FakeTown
{
    void SetReturnCode(int code) override { UI::TavPickerServices::SetReturnCode(code); }
    void SetPickedId(short id) override { UI::TavPickerServices::SetPickedId(id); }
};

class TreeScreens : public Arbiter
{
protected:
    TreeScreens()
    {
        UI::InstallTavPickers();
        UI::InstallShoppingScreen();
        UI::SetTavPickerServices(&town);
        UI::RelationshipUtil::SetServices(&relations);
        UI::ShoppingGrid::SetServices(&shop);
        UI::ShoppingTarget::SetServices(&quit);
        for (short id = 0; id < 4; ++id)
        {
            records.push_back(std::make_unique<Neighbor>(static_cast<short>(id + 30), nullptr));
            records.back()->SetTavType(Neighbor::kAdult);
            town.town.push_back(records.back().get());
        }
        town.selected = records[0].get();
        relations.selected = town.selected;
        Loaded();
    }
    ~TreeScreens() override
    {
        for (int id = 0; id < InGameArbiter::kSlots; ++id)
            arbiter->DestoryTarget(id);
        UI::ShoppingTarget::SetServices(nullptr);
        UI::ShoppingGrid::SetServices(nullptr);
        UI::RelationshipUtil::SetServices(nullptr);
        UI::SetTavPickerServices(nullptr);
    }
    InGameScreen& Trees() { return *GetScreenServices().GetInGame(); }
    // The arbiter's sweep after the screen closed.
    void Sweep(int id)
    {
        arbiter->ExitNDelete();
        EXPECT_FALSE(arbiter->IsTargetActive(id));
    }

    AnsweringTown town;
    pickertest::SelectedOnly relations;
    shoptest::FakeShop shop;
    YesToQuit quit;
    std::vector<std::unique_ptr<Neighbor>> records;
};

TEST_F(TreeScreens, ThePhoneAnswersItsTreeWithThePickedNeighbourOrACancel)
{
    struct PhoneCase
    {
        const char* choice;
        short picked;
        int code;
    };
    // Contacts 31, 32, 33 in buffer slots 0-2.
    const PhoneCase cases[] = {{"phone_1", 32, 1}, {"-1", -1, 0}, {"-4", -4, 0}};
    for (const PhoneCase& c : cases)
    {
        game.codes.clear();
        Trees().CreateTavPickerTarget(0, 0, 0, false);
        ASSERT_TRUE(arbiter->IsTargetActive(InGameArbiter::eIGT_TavPicker)) << c.choice;
        movie.Write("qlm7_phone_ready", "");
        EXPECT_EQ(movie.Read("PHO_totalNumber").value_or(""), "3");
        movie.Write("PHO_Choice", c.choice);
        EXPECT_EQ(game.codes, std::vector<int>{c.code}) << c.choice;
        EXPECT_EQ(Trees().GetPickedTavID(), c.picked) << c.choice;
        Sweep(InGameArbiter::eIGT_TavPicker);
    }
}

TEST_F(TreeScreens, TheFridgeMovesWhatWasChosenAndAnswersOneAndAStoreQuitAnswersNone)
{
    using Grid = UI::ShoppingGrid;
    shop.inventories[Grid::kFridgeInventory] = {{shoptest::OwnedFood(5, 12, 2, 3, 61)}, 40};
    shop.inventories[Grid::kTavInventory] = {{}, 20};
    Trees().StartShopping(3, 77);
    ASSERT_TRUE(arbiter->IsTargetActive(InGameArbiter::eIGT_Shopping));
    movie.Write("qlm7_shopping_ready", "");
    auto* screen = static_cast<UI::ShoppingTarget*>(arbiter->GetTarget(InGameArbiter::eIGT_Shopping).get());
    const std::string first = "shopping_" + std::to_string(screen->GetGrid().GetPageBufferId(0));
    movie.Write("SHP_Choice", first.c_str());
    movie.Write("SHP_Choice", "-1");
    screen->Update();
    EXPECT_EQ(shop.moves, (std::vector<std::string>{"take food 5 1 2"}));
    EXPECT_EQ(game.codes, std::vector<int>{1});
    Sweep(InGameArbiter::eIGT_Shopping);

    // The supermarket: a purchase in the cart, then quit and yes.
    game.codes.clear();
    shop.moves.clear();
    shop.funds = 50;
    shop.food = {shoptest::Stock(1, 10, 1)};
    Trees().StartShopping(1, 0);
    movie.Write("qlm7_shopping_ready", "");
    screen = static_cast<UI::ShoppingTarget*>(arbiter->GetTarget(InGameArbiter::eIGT_Shopping).get());
    movie.Write("SHP_Choice", ("shopping_" + std::to_string(screen->GetGrid().GetPageBufferId(0))).c_str());
    movie.Write("SHP_Choice", "-1");
    screen->Update();
    EXPECT_EQ(quit.asked, 1);
    EXPECT_EQ(game.codes, std::vector<int>{0});
    EXPECT_TRUE(shop.moves.empty());
    EXPECT_EQ(shop.funds, 50);
    Sweep(InGameArbiter::eIGT_Shopping);
}

// The demo disc's own trees ask for the same screens: a person runs the
// computer's "Call Someone" and the fridge's "Sort the Fridge" as the content
// writes them, the custom-screen node opens PHO or SHP through the arbiter,
// and the tree takes up the screen's answer on its next tick.
constexpr unsigned int kDemoPerson = 241115136;
constexpr unsigned int kDemoFridge = 281321475;
constexpr unsigned int kDemoComputer = 281321491;
// The trees of the two interactions in the demo's tree sets.
constexpr short kCallSomeone = 4100;
constexpr short kSortFridge = 4113;

// The played game's answer: the code goes to the waiting tree.
struct TreeGame : FakeGame
{
    void SetOverrideDialogReturnCode(int code) override
    {
        FakeGame::SetOverrideDialogReturnCode(code);
        cXObject::SetOverrideDialogReturnCode(code);
    }
};

// A service of the objects installed for the case and the one before it put
// back after: a game started earlier in the process keeps its own.
template <class Services>
class Kept
{
public:
    using Get = Services& (*)();
    using Set = void (*)(Services*);
    Kept(Get get, Set set, Services* services) : mSet(set), mBefore(&get()) { set(services); }
    ~Kept() { mSet(mBefore); }
    Kept(const Kept&) = delete;
    Kept& operator=(const Kept&) = delete;

private:
    Set mSet;
    Services* mBefore;
};

// The demo disc booted for the case, its catalogue's trees loaded.
class DemoDisc : public ResourceDisc
{
public:
    void TestBody() override {}
    void Open()
    {
        EngineTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(StartOnContent(TAVS_CONTENT_DIR));
        StartObjectManagers();
    }
    void Close()
    {
        ReleaseTreeSets();
        ResourceDisc::TearDown();
    }
};

class DemoTreeScreens : public TreeScreens
{
protected:
    DemoTreeScreens()
    {
        // The primitive finds the arbiter as the live in-game screen, whatever
        // screen services a game started earlier in the process left.
        SetScreenServices(&screens);
        InGameArbiter::SetServices(&trees);
        cXObject::sbModalDialogDisplayed = false;
        cXObject::overrideDialogReturnCode = cXObject::kNoDialogAnswer;
    }
    ~DemoTreeScreens() override
    {
        for (int id = 0; id < InGameArbiter::kSlots; ++id)
            arbiter->DestoryTarget(id);
        cXObject::sbModalDialogDisplayed = false;
        cXObject::overrideDialogReturnCode = cXObject::kNoDialogAnswer;
        InGameArbiter::SetServices(&game);
        SetScreenServices(nullptr);
    }
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(disc.Open());
        keptData = std::make_unique<Kept<ObjectDataServices>>(GetObjectDataServices, SetObjectDataServices, &data);
        folder.Init("./", true);
        ASSERT_TRUE(folder.IsInitialised());
        SetObjectFolder(&folder);
        SetObjectModule(&registry);
        registry.Init();
        person = Make(kDemoPerson);
        ASSERT_NE(person, nullptr);
        ASSERT_TRUE(person->IsPersonObject());
    }
    void TearDown() override
    {
        registry.Destroy();
        SetObjectModule(nullptr);
        SetObjectFolder(nullptr);
        keptData.reset();
        disc.Close();
    }

    cXObject* Make(unsigned int guid)
    {
        cXObject* object = registry.ConstructObject(folder.GetSelectorByGUID(static_cast<int>(guid)), nullptr);
        if (!object || registry.AddObject(object, 0) == 0)
            return nullptr;
        object->Initialize();
        return object;
    }
    // One tick of the person's tree, as the person's own step runs it.
    void Step() { person->TreeTav::Simulate(tick++); }
    bool InTree(short tree) const { return person->GetCurElem() && person->GetCurElem()->GetTreeID() == tree; }
    // The person's ticks until its tree has asked for the slot's screen:
    // false when the screen never opens.
    bool TickUntilOpen(short tree, int slot)
    {
        for (int i = 0; i < 10 && InTree(tree); ++i)
        {
            Step();
            if (arbiter->IsTargetActive(slot))
                return true;
        }
        return false;
    }
    // The ticks, the screen gone, until the tree's node has answered: the
    // branch it took (kTargetReturnTrue or kTargetReturnFalse: the tree has
    // no caller to return to), or -1 while it still waits.
    int TickUntilAnswered(short tree)
    {
        for (int i = 0; i < 3 && InTree(tree); ++i)
        {
            Step();
            const int node = InTree(tree) ? person->GetCurElem()->node : -1;
            if (node == kTargetReturnTrue || node == kTargetReturnFalse)
                return node;
        }
        return -1;
    }

    DemoDisc disc;
    ScreenServices screens;
    TreeGame trees;
    ObjectClassDataServices data;
    std::unique_ptr<Kept<ObjectDataServices>> keptData;
    ObjectFolder folder;
    regtest::World world;
    Kept<ObjectWorldServices> keptWorld{GetObjectWorldServices, SetObjectWorldServices, &world};
    ObjectModule registry;
    cXObject* person = nullptr;
    int tick = 0;
};

// A pick gives the tree its true branch with the neighbour's id in temp 0;
// the close cross gives its false branch and leaves temp 0 as the tree set it.
TEST_F(DemoTreeScreens, CallSomeoneOnTheComputerAnswersThePickOrTheCloseToItsTree)
{
    struct CallCase
    {
        const char* choice;
        int code;
        int branch;
        short temp0;
    };
    // Contacts 31, 32, 33 in buffer slots 0-2; the tree clears temp 0.
    const CallCase cases[] = {{"phone_2", 1, kTargetReturnTrue, 33}, {"-1", 0, kTargetReturnFalse, 0}};
    cXObject* computer = Make(kDemoComputer);
    ASSERT_NE(computer, nullptr);
    for (const CallCase& c : cases)
    {
        // The case before left its tree at its answer.
        person->GetStack().Reset();
        trees.codes.clear();
        person->SetTemp(0, 99);
        ASSERT_TRUE(person->GosubObjectTree(computer, nullptr, kCallSomeone, false, true)) << c.choice;
        ASSERT_TRUE(TickUntilOpen(kCallSomeone, InGameArbiter::eIGT_TavPicker)) << c.choice;
        EXPECT_TRUE(cXObject::sbModalDialogDisplayed) << c.choice;
        // The tree waits while the picker is up.
        Step();
        EXPECT_TRUE(InTree(kCallSomeone)) << c.choice;
        movie.Write("qlm7_phone_ready", "");
        movie.Write("PHO_Choice", c.choice);
        EXPECT_EQ(trees.codes, std::vector<int>{c.code}) << c.choice;
        arbiter->ExitNDelete();
        EXPECT_FALSE(arbiter->IsTargetActive(InGameArbiter::eIGT_TavPicker)) << c.choice;
        EXPECT_EQ(TickUntilAnswered(kCallSomeone), c.branch) << c.choice;
        EXPECT_EQ(person->GetTemp(0), c.temp0) << c.choice;
        EXPECT_FALSE(cXObject::sbModalDialogDisplayed) << c.choice;
        EXPECT_FALSE(cXObject::IsDialogAnswerPending()) << c.choice << ": the tree took the answer";
    }
}

// The fridge's tree opens the fridge's shopping; its back button checks the
// grid out (what was taken leaves the fridge, no money moves) and the tree
// goes on once the screen is swept away.
TEST_F(DemoTreeScreens, SortTheFridgeOpensTheFridgesShoppingAndItsBackButtonAnswersTheTree)
{
    using Grid = UI::ShoppingGrid;
    cXObject* fridge = Make(kDemoFridge);
    ASSERT_NE(fridge, nullptr);
    shop.funds = 50;
    shop.inventories[Grid::kFridgeInventory] = {{shoptest::OwnedFood(5, 12, 2, 3, 61)}, 40};
    shop.inventories[Grid::kTavInventory] = {{}, 20};
    ASSERT_TRUE(person->GosubObjectTree(fridge, nullptr, kSortFridge, false, true));
    ASSERT_TRUE(TickUntilOpen(kSortFridge, InGameArbiter::eIGT_Shopping));
    auto* screen = static_cast<UI::ShoppingTarget*>(arbiter->GetTarget(InGameArbiter::eIGT_Shopping).get());
    EXPECT_EQ(screen->GetShoppingLayout().GetLayoutType(), Grid::kFridge);
    EXPECT_FALSE(screen->GetShoppingLayout().HasDoneButton());
    movie.Write("qlm7_shopping_ready", "");
    movie.Write("SHP_Choice", ("shopping_" + std::to_string(screen->GetGrid().GetPageBufferId(0))).c_str());
    Step();
    EXPECT_TRUE(InTree(kSortFridge)) << "the tree waits while the screen is up";
    movie.Write("SHP_Choice", "-1");
    screen->Update();
    EXPECT_EQ(trees.codes, std::vector<int>{1});
    EXPECT_EQ(shop.moves, (std::vector<std::string>{"take food 5 1 2"}));
    EXPECT_EQ(shop.funds, 50);
    arbiter->ExitNDelete();
    EXPECT_FALSE(arbiter->IsTargetActive(InGameArbiter::eIGT_Shopping));
    EXPECT_EQ(TickUntilAnswered(kSortFridge), kTargetReturnTrue);
    EXPECT_FALSE(cXObject::sbModalDialogDisplayed);
    EXPECT_FALSE(cXObject::IsDialogAnswerPending());
}

} // namespace
