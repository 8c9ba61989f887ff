// The phone picker and the household switcher over a town the test sets:
// the contact list and its pages, the movie's item names, picks and
// cancels with the tree's code, the switcher's members, task and place
// pictures and switches.
#include "ui/screens/live/ingame/TavPickers.h"

#include "engine/resource/EResourceManager.h"
#include "simulation/town/record/Neighbor.h"
#include "tests/support/uiplayer/RecordingUIHost.h"
#include "tests/ui/screens/live/ingame/PickerFixture.h"
#include "ui/core/base/UI2D.h"
#include "ui/core/base/UIRouter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

using namespace pickertest;
using UI::PhoneTarget;
using UI::TavSwitcherTarget;

class Pickers : public testing::Test
{
protected:
    Pickers()
    {
        UI::SetTavPickerServices(&game);
        UI::RelationshipUtil::SetServices(&relations);
        // Record 0 is the selected person; the rest are grown neighbours.
        for (short id = 0; id < 9; ++id)
        {
            records.push_back(std::make_unique<Neighbor>(static_cast<short>(id + 10), nullptr));
            records.back()->SetTavType(Neighbor::kAdult);
            game.town.push_back(records.back().get());
        }
        game.selected = records[0].get();
        relations.selected = game.selected;
    }
    ~Pickers() override
    {
        phone.reset();
        switcher.reset();
        UI::RelationshipUtil::SetServices(nullptr);
        UI::SetTavPickerServices(nullptr);
    }
    PhoneTarget& Phone(int filter = 0, int skill = 0, bool self = false, std::size_t townSize = 8)
    {
        game.town.resize(townSize);
        phone.reset();
        phone = std::make_unique<PhoneTarget>(static_cast<UI::eTavFilter>(filter), 0, skill, self);
        movie.Write("qlm7_phone_ready", "");
        return *phone;
    }
    std::string Var(const std::string& name) { return movie.Read(name.c_str()).value_or("(none)"); }
    std::string Text(const std::string& name)
    {
        const std::u16string text = movie.Fetch(("getloc:" + name).c_str()).value_or(u"(none)");
        return std::string(text.begin(), text.end());
    }
    unsigned int Picture(const char* name)
    {
        const UI2DRecord* entry = UI2D::Instance()->FindEntry(name);
        return entry ? entry->shaderId : 0;
    }

    RecordingUIHost host;
    UIRouter router;
    MovieSide movie{router};
    FakeTown game;
    SelectedOnly relations;
    std::vector<std::unique_ptr<Neighbor>> records;
    std::unique_ptr<PhoneTarget> phone;
    std::unique_ptr<TavSwitcherTarget> switcher;
};

TEST_F(Pickers, TheListHoldsEveryoneTheFilterAdmitsAndTheSelectedPersonOnlyWhenAsked)
{
    struct ListCase
    {
        int filter;
        int skill;
        bool self;
        int total;
        int filterSeen;
        int skillSeen;
    };
    const ListCase cases[] = {
        {0, 3, false, 7, 0, 3},
        {16, 100, false, 7, 0, 0},
        {99, 2, false, 7, 0, 2},
        {0, 0, true, 8, 0, 0},
    };
    for (const ListCase& c : cases)
    {
        Phone(c.filter, c.skill, c.self);
        EXPECT_EQ(Var("PHO_totalNumber"), std::to_string(c.total)) << c.filter;
        EXPECT_EQ(phone->GetFilter(), c.filterSeen);
        EXPECT_EQ(phone->GetSkill(), c.skillSeen);
        const std::vector<Neighbor*>& contacts = phone->GetContacts();
        EXPECT_EQ(std::count(contacts.begin(), contacts.end(), game.selected), c.self ? 1 : 0);
        if (c.self)
        {
            EXPECT_EQ(contacts.back(), game.selected) << "the selected person comes last";
        }
    }
}

TEST_F(Pickers, SevenContactsGiveAPageOfFiveAndOneOfTwoWithBlankSlots)
{
    Phone();
    EXPECT_EQ(Var("PHO_currentPage"), "0");
    movie.Write("PHO_ScrollNext", "");
    EXPECT_EQ(Var("PHO_currentPage"), "1");
    const unsigned int stranger = EResourceManager::CalcId("RELATIONSHIPS_STATE_STRANGER", true);
    for (unsigned int position = 0; position < 5; ++position)
    {
        const std::string slot = std::to_string(phone->GetPageBufferId(position));
        const bool filled = position < 2;
        EXPECT_EQ(Text("PHO_itemName_" + slot), filled ? "Tav " + std::to_string(16 + position) : "") << position;
        EXPECT_EQ(Picture(("rightIcon_" + slot).c_str()), stranger) << position;
        EXPECT_EQ(Picture(("leftIcon_" + slot).c_str()), UIObjectBase::get_blank_shader_id()) << position;
        EXPECT_EQ(Var("PHO_progressBar_" + slot), "0.00");
    }
}

TEST_F(Pickers, APickWritesTheContactsIdAndAnswersOneACodeOrBackAnswersNone)
{
    struct ChoiceCase
    {
        const char* value;
        bool closes;
        std::vector<short> picked;
        std::vector<int> codes;
    };
    // After one page forward, buffer slots 5-9 hold contacts 6 and 7 (ids
    // 16, 17) and three empty slots.
    const ChoiceCase cases[] = {
        {"phone_6", true, {17}, {1}}, {"phone_7", false, {}, {}}, {"-1", true, {-1}, {0}},
        {"-7", true, {-7}, {0}},      {"phone", false, {}, {}},   {"phone_", false, {}, {}},
        {"phone_x", false, {}, {}},   {"", false, {}, {}},        {"phone_5", true, {16}, {1}},
    };
    for (const ChoiceCase& c : cases)
    {
        game.picked.clear();
        game.codes.clear();
        Phone();
        movie.Write("PHO_ScrollNext", "");
        const unsigned int second = phone->GetPageBufferId(0);
        ASSERT_EQ(second, 5u) << "the second page is in the buffer's second half";
        movie.Write("PHO_Choice", c.value);
        EXPECT_EQ(phone->ToExit(), c.closes) << c.value;
        EXPECT_EQ(game.picked, c.picked) << c.value;
        EXPECT_EQ(game.codes, c.codes) << c.value;
    }
}

TEST_F(Pickers, PhoneSevenIsTheThirdEntryOfTheBuffersSecondHalf)
{
    Phone(0, 0, false, 9);
    movie.Write("PHO_ScrollNext", "");
    movie.Write("PHO_Choice", "phone_7");
    EXPECT_EQ(game.picked, (std::vector<short>{18}));
    EXPECT_EQ(game.codes, (std::vector<int>{1}));
}

TEST_F(Pickers, HighlightingMovesTheFocusAndNoTownGivesAnEmptyList)
{
    Phone();
    movie.Write("PHO_Highlight", "phone_3");
    EXPECT_EQ(Var("PHO_phone_selected"), "3");
    movie.Write("PHO_Highlight", "-2");
    EXPECT_EQ(Var("PHO_phone_selected"), "3");

    game.hasTown = false;
    Phone();
    EXPECT_EQ(Var("PHO_totalNumber"), "0");
    EXPECT_EQ(Text("PHO_noContacts"), "PHO_no_contacts");
    game.hasTown = true;
    game.selected = nullptr;
    Phone();
    EXPECT_EQ(Var("PHO_totalNumber"), "0");
}

class Switcher : public Pickers
{
protected:
    TavSwitcherTarget& Open()
    {
        switcher.reset();
        switcher = std::make_unique<TavSwitcherTarget>();
        switcher->LoadScreen();
        movie.Write("qlm7_tav_switcher_ready", "");
        return *switcher;
    }
};

TEST_F(Switcher, BabiesAreLeftOutAndTheSelectedMemberIsHighlighted)
{
    records[1]->SetTavType(Neighbor::kBaby);
    game.household = {records[1].get(), records[0].get()};
    Open();
    EXPECT_EQ(Var("SSW_num_of_tavs"), "1");
    EXPECT_EQ(Var("SSW_tavSelected"), "0");
    EXPECT_EQ(Text("SSW_tavName_0"), "Tav 10");
    EXPECT_EQ(Text("SSW_tavName_1"), "");
    EXPECT_EQ(Var("SSW_moodValue_1"), "0.000000");
    EXPECT_EQ(game.hud, (std::vector<std::string>{"out"}));
    switcher.reset();
    EXPECT_EQ(game.hud, (std::vector<std::string>{"out", "in"}));
}

TEST_F(Switcher, AChoiceSwitchesPlaysTheOutroAndMarksTheTutorialEvenWhenRefused)
{
    game.household = {records[0].get(), records[2].get()};
    Open();
    movie.Write("SSW_Choice", "1");
    movie.Write("SSW_Choice", "0");
    EXPECT_EQ(game.switched, (std::vector<Neighbor*>{records[2].get(), records[0].get()}))
        << "the game refuses a switch to the selected person itself; the screen asks all the same";
    EXPECT_EQ(game.tutorials, (std::vector<int>{3, 3}));
    EXPECT_EQ(host.Calls("call").size(), 3u);
    EXPECT_FALSE(switcher->ToExit());
    movie.Write("SSW_outroFinished", "");
    EXPECT_TRUE(switcher->ToExit());

    // A number past the members leaves the last value; a negative one
    // switches nobody but still plays the outro.
    game.switched.clear();
    Open();
    movie.Write("SSW_Choice", "5");
    movie.Write("SSW_Choice", "-1");
    EXPECT_EQ(game.switched, (std::vector<Neighbor*>{records[0].get()}));
}

TEST_F(Switcher, PointingShowsTheMembersTaskAndPlaceAndLeavingShowsTheSelections)
{
    game.household = {records[0].get(), records[2].get(), records[3].get()};
    game.actions[records[0].get()] = 501;
    game.places[records[0].get()] = 601;
    game.actions[records[2].get()] = 502;
    game.places[records[2].get()] = 602;
    // Record 3 is out of the world: no task, no place.
    Open();
    EXPECT_EQ(Picture("SSW_currentTask"), 501u);
    EXPECT_EQ(Picture("SSW_currentPlace"), 601u);
    movie.Write("SSW_mouseOver", "1");
    EXPECT_EQ(Picture("SSW_currentTask"), 502u);
    EXPECT_EQ(Picture("SSW_currentPlace"), 602u);
    EXPECT_EQ(Var("SSW_tavSelected"), "0");
    movie.Write("SSW_mouseOver", "2");
    EXPECT_EQ(Picture("SSW_currentTask"), UIObjectBase::get_placeholder_shader_id());
    EXPECT_EQ(Picture("SSW_currentPlace"), UIObjectBase::get_placeholder_shader_id());
    movie.Write("SSW_mouseOut", "");
    EXPECT_EQ(Picture("SSW_currentTask"), 501u);
    EXPECT_EQ(Picture("SSW_currentPlace"), 601u);
    movie.Write("SSW_Highlight", "1");
    EXPECT_EQ(Var("SSW_tavSelected"), "1");
    EXPECT_EQ(Picture("SSW_currentTask"), 502u);
}

} // namespace
