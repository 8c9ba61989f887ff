// The screens the behaviour trees open, made by the played game's makers and
// asked for through the arbiter as the custom-screen primitive asks: the
// phone's pick and cancel, the fridge's moves and the supermarket's quit,
// each answered to the waiting tree with the screen's code and result.
#include "simulation/objects/services/ScreenServices.h"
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

} // namespace
