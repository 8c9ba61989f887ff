// The phone picker and the household switcher on the demo disc's shell:
// seven contacts, the first page of five names, the second of two after the
// next-page arrow, and a press on a name answering the waiting tree; three
// members of a household with a baby, the switcher made by the arbiter and
// loaded once the HUD has slid out, a press switching to one and the outro
// closing it.
#include "tests/ui/screens/live/PointerScene.h"
#include "tests/ui/screens/live/ingame/InGameFixture.h"
#include "tests/ui/screens/live/ingame/PickerFixture.h"

#include <memory>

namespace
{

using namespace pickertest;

class PhonePicture : public livescreens::PointerScene
{
protected:
    void SetUp() override
    {
        UI::SetTavPickerServices(&game);
        UI::RelationshipUtil::SetServices(&relations);
        const char16_t* names[] = {u"Ada Vale",  u"Ben Orrin", u"Cleo Marsh", u"Dev Aster",
                                   u"Eda Finch", u"Fen Lowe",  u"Gil Harte",  u"Hana Brook"};
        for (short i = 0; i < 8; ++i)
        {
            records.push_back(std::make_unique<Neighbor>(static_cast<short>(i + 20), nullptr));
            records.back()->SetTavType(Neighbor::kAdult);
            game.town.push_back(records.back().get());
            game.names[records.back().get()] = names[i];
        }
        game.selected = records[0].get();
        relations.selected = game.selected;
        PointerScene::SetUp();
    }
    void TearDown() override
    {
        phone.reset();
        PointerScene::TearDown();
        UI::RelationshipUtil::SetServices(nullptr);
        UI::SetTavPickerServices(nullptr);
    }
    FakeTown game;
    SelectedOnly relations;
    std::vector<std::unique_ptr<Neighbor>> records;
    std::unique_ptr<UI::PhoneTarget> phone;
};

TEST_F(PhonePicture, SevenContactsOnTwoPagesAndAPick)
{
    phone = std::make_unique<UI::PhoneTarget>(UI::kTavFilterEveryone, 0, 0, false);
    Until([this] { return phone->IsFlashReady(); });
    for (int frame = 1; frame <= 3; ++frame)
        Frame(frame == 3);
    ExpectGolden("phone-first-page.png");

    Press(230, 354);
    EXPECT_TRUE(WasTold("call Engine_updatePhoneListProperties_Flash()"));
    EXPECT_EQ(phone->GetMultiPageData().page, 1u);
    for (int frame = 1; frame <= 3; ++frame)
        Frame(frame == 3);
    ExpectGolden("phone-second-page.png");

    // The second row of the second page: Hana, buffer slot 6.
    Press(300, 184);
    EXPECT_EQ(game.picked, (std::vector<short>{27}));
    EXPECT_EQ(game.codes, (std::vector<int>{1}));
    EXPECT_TRUE(phone->ToExit());
}

TEST_F(PhonePicture, TheSwitcherListsTheMembersAndPlaysItsOutroAfterAChoice)
{
    records[3]->SetTavType(Neighbor::kBaby);
    game.household = {records[0].get(), records[1].get(), records[2].get(), records[3].get()};
    // The arbiter's switcher button makes it; it loads its movie once the
    // HUD reports its outro.
    ingametest::FakeGame arbiterGame;
    UI::InGameArbiter::SetServices(&arbiterGame);
    UI::InstallTavPickers();
    auto arbiter = std::make_unique<UI::InGameArbiter>();
    arbiter->CreateTarget(UI::InGameArbiter::eIGT_TavSwitcher);
    auto* made = dynamic_cast<UI::TavSwitcherTarget*>(arbiter->GetTavSwitcher().get());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(game.hud, (std::vector<std::string>{"out"}));
    for (int frame = 1; frame <= 5; ++frame)
        Frame();
    EXPECT_FALSE(made->IsFlashReady()) << "nothing loads while the HUD is still sliding out";
    UI::NotifyHudOutroFinished();
    Until([&] { return made->IsFlashReady(); });
    for (int frame = 1; frame <= 3; ++frame)
        Frame(frame == 3);
    ExpectGolden("switcher-three-members.png");

    Press(400, 178);
    EXPECT_EQ(game.switched, (std::vector<Neighbor*>{records[1].get()}));
    EXPECT_EQ(game.tutorials, (std::vector<int>{3}));
    Until([&] { return made->ToExit(); }, 10);
    arbiter->ExitNDelete();
    EXPECT_EQ(arbiter->GetTavSwitcher(), nullptr);
    EXPECT_EQ(game.hud, (std::vector<std::string>{"out", "in"}));
    arbiter.reset();
    UI::InGameArbiter::GetFactories() = {};
    UI::InGameArbiter::SetServices(nullptr);
}

} // namespace
