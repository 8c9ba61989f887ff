// The pie menu against the recording host: the tree the builder fills, the
// slots the movie asks about, labels and their limits, the "more" slot,
// paging through a long sub-menu, the stack's depth and the reopen gate.
#include "ui/screens/live/ingame/PieMenu.h"
#include "simulation/objects/interaction/Interaction.h"
#include "tests/ui/screens/live/ingame/InGameFixture.h"

#include <algorithm>

// Lives in this unit because it needs the full Interaction type, which the fixture header leaves
// out. The entry carries a blank interaction, icon 0 and no shader, so what tells entries apart is
// the object, the label and the disabled flag.
void ingametest::AddPieEntry(UI::PieMenu& menu, cXObject* object, const char* label, bool disabled)
{
    BString2 text;
    text.assignDebug(label);
    menu.AddMenuItem(object, Interaction(), text, 0, nullptr, disabled, false);
}

namespace
{

using namespace ingametest;
using UI::PieMenu;

// The length is passed in UTF-16 units, not characters, so an emoji counts as two. The label
// limits checked below are counted the same way.
BString2 Text(const std::u16string& text)
{
    return BString2(reinterpret_cast<const unsigned short*>(text.c_str()), static_cast<std::uint32_t>(text.size()));
}

// Copies unit by unit, so surrogate pairs and accents survive and the result can be compared
// exactly, unlike with Narrow.
std::u16string Read(const BString2& text)
{
    std::u16string out;
    for (std::uint32_t i = 0; i < text.length(); ++i)
        out.push_back(static_cast<char16_t>(text[i]));
    return out;
}

// Drives a real PieMenu from both ends: the test plays the builder by adding entries, and the
// movie by writing PM1_ variables and fetching the answers. Host, router and movie are declared
// before the menu, so they outlive it.
class PieMenuTest : public testing::Test
{
protected:
    // The first menu comes from its member initializer and so exists before this body sets the
    // services. Menus that a test builds later find them already set.
    PieMenuTest() { PieMenu::SetServices(&game); }
    ~PieMenuTest() override
    {
        // The menu goes while the services still point at game; clearing them first would leave
        // its destruction without a game to answer.
        menu.reset();
        PieMenu::SetServices(nullptr);
    }

    // Distinct objects the menu only compares.
    cXObject* Object(int i) { return reinterpret_cast<cXObject*>(&tokens[i]); }
    // Adds to whichever level is open at the moment: the root, or the sub-menu of the last AddMenu
    // not yet completed. All entries share one object and are told apart by label: "Do0", "Do1"
    // and so on.
    void Items(int count, int object = 0, const std::string& prefix = "Do")
    {
        for (int i = 0; i < count; ++i)
            menu->AddMenuItem(Object(object), Interaction(), Text(Widen(prefix + std::to_string(i))), 0, nullptr, false,
                              false);
    }
    std::u16string Label(int slot, bool button = true)
    {
        // Each slot has two texts, the short one on the button and the full one for the title,
        // fetched by names such as "getloc:PM1_btnLabel_0". A name nobody answers gives "(none)",
        // which differs from an empty label.
        const std::string name =
            std::string(button ? "getloc:PM1_btnLabel_" : "getloc:PM1_titleLabel_") + std::to_string(slot);
        return movie.Fetch(name.c_str()).value_or(u"(none)");
    }
    std::string Var(const std::string& name) { return movie.Read(name.c_str()).value_or("(none)"); }

    RecordingUIHost host;
    UIRouter router;
    MovieSide movie{router};
    PieGame game;
    // Eight bytes give eight distinct addresses, so Object takes 0 to 7. They stand for objects by
    // address alone and must not be read as such.
    char tokens[8] = {};
    std::unique_ptr<PieMenu> menu = std::make_unique<PieMenu>();
};

TEST_F(PieMenuTest, LabelsLoseTheirCategoryAndLongOnesAreCut)
{
    struct LabelCase
    {
        std::u16string given;
        std::u16string button;
        std::u16string title;
    };
    // Text up to the first slash is dropped unless nothing follows it, as in "Cat/". A button
    // holds 13 units: "Fourteen chars" has 14, so ten are kept and three full stops added. In the
    // emoji case the tenth unit is the first half of the pair, so only nine are kept. The title is
    // never shortened.
    const LabelCase cases[] = {
        {u"Cat/Action", u"Action", u"Action"},
        {u"Cat/", u"Cat/", u"Cat/"},
        {u"A/B/C", u"B/C", u"B/C"},
        {u"Fourteen chars", u"Fourteen c...", u"Fourteen chars"},
        {u"Thirteen char", u"Thirteen char", u"Thirteen char"},
        {u"Wait...", u"Wait", u"Wait"},
        // A cut that would split a surrogate pair keeps the pair out whole.
        {u"Nine char\U0001F600xyzw", u"Nine char...", u"Nine char\U0001F600xyzw"},
        {u"Ten chars\u00e9xyzw", u"Ten chars\u00e9...", u"Ten chars\u00e9xyzw"},
    };
    // Eight cases fill the ring exactly, so the slot number equals the index of the case. A ninth
    // case would no longer be sure of a slot of its own.
    for (const LabelCase& c : cases)
        menu->AddMenuItem(Object(0), Interaction(), Text(c.given), 0, nullptr, false, false);
    ASSERT_TRUE(menu->ShowMenu(true));
    for (int i = 0; i < static_cast<int>(std::size(cases)); ++i)
    {
        SCOPED_TRACE(Narrow(cases[i].given));
        EXPECT_EQ(Label(i), cases[i].button);
        EXPECT_EQ(Label(i, false), cases[i].title);
    }
    // The UTF-8 copy keeps the whole label; trailing full stops go for good.
    UI::PieMenuItem* first = menu->GetCurrentMenu();
    // The category is cut for display only; the stored label still has it.
    EXPECT_EQ(first->GetUTF8Label(), "Cat/Action");
    // GetCurrentMenu gives the first entry of the level and GetNthItem counts on from it, so 7 is
    // the last case. The accented letter, one unit in UTF-16, takes two bytes here.
    EXPECT_EQ(first->GetNthItem(7)->GetUTF8Label(), "Ten chars\xC3\xA9xyzw");
    EXPECT_EQ(Read(first->GetNthItem(5)->GetLabel()), u"Wait");
}

TEST_F(PieMenuTest, TheMoreSlotAndItsAnswers)
{
    Items(5);
    menu->Set2LineMoreEnable(true);
    ASSERT_TRUE(menu->ShowMenu(true));
    // Five entries plus the added slot; the same 6 goes to the movie in the call below.
    EXPECT_EQ(menu->GetVisibleCount(), 6u);
    EXPECT_EQ(host.Calls("call"), Lines{"call Engine_ShowPieMenu_Flash _root.PM1 3 6 315 220"});
    // The added slot is marked as a sub-menu and as not enabled, yet choosing it works, as the
    // write to PM1_Choice shows. An ordinary entry such as slot 4 has both values the other way
    // round.
    EXPECT_EQ(Var("PM1_subMenu_5"), "1");
    EXPECT_EQ(Var("PM1_isEnable_5"), "0");
    EXPECT_EQ(Var("PM1_hasIcon_5"), "0");
    EXPECT_EQ(Label(5), u"<more>");
    EXPECT_EQ(Var("PM1_subMenu_4"), "0");
    EXPECT_EQ(Var("PM1_isEnable_4"), "1");
    EXPECT_EQ(Var("PM1_isNew_4"), "0");
    EXPECT_EQ(Var("PM1_exists"), "loaded");

    // Choosing it asks for the long list and keeps the menu open.
    movie.Write("PM1_Choice", "5");
    EXPECT_EQ(game.log, Lines{"expand"});
    EXPECT_TRUE(menu->IsMenuActive());
    // The choice clears the flag that adds the slot and sets the refresh flag, so the ring can be
    // filled again with the long list.
    EXPECT_EQ(menu->GetFlags() & PieMenu::kFlagMore, 0u);
    EXPECT_NE(menu->GetFlags() & PieMenu::kFlagRefresh, 0u);
    // Drops the first tree, so the next entries start again at slot 0.
    menu->CloseMenu(false, false, true);

    // With 8 entries the eighth slot is the more entry instead.
    Items(8);
    // Has to be set again, since choosing the slot cleared it.
    menu->Set2LineMoreEnable(true);
    ASSERT_TRUE(menu->ShowMenu(true));
    // The count stays at 8: "Do7" gives up its place to the added slot, while "Do6" keeps its own.
    EXPECT_EQ(menu->GetVisibleCount(), 8u);
    EXPECT_EQ(Label(7), u"<more>");
    EXPECT_EQ(Var("PM1_isEnable_7"), "0");
    EXPECT_EQ(Label(6), u"Do6");
}

TEST_F(PieMenuTest, ALongSubMenuShowsAWindowOfEightAtARandomStart)
{
    std::set<unsigned int> starts;
    for (std::uint32_t seed = 1; seed <= 40; ++seed)
    {
        // Set before the menu is built, so the seed is in place whenever the menu asks for it. A
        // new menu for each seed keeps one run's page from reaching the next.
        game.seed = seed;
        menu = std::make_unique<PieMenu>();
        // Opens a level that Items then fills and CompleteMenu closes, leaving one entry at the
        // root. Choosing slot 0 enters it.
        menu->AddMenu(Object(0), Text(u"Lots"), 0, nullptr, false);
        Items(12);
        menu->CompleteMenu();
        ASSERT_TRUE(menu->ShowMenu(true));
        movie.Write("PM1_Choice", "0");
        ASSERT_EQ(menu->GetDepth(), 1u);
        // Counts the entries of the level, not the slots drawn: 12 here, though the ring has room
        // for eight.
        EXPECT_EQ(menu->GetVisibleCount(), 12u);
        const unsigned int start = menu->GetPageOffset();
        // Twelve entries less a window of eight leaves 4 as the last start; a later one would run
        // past the end.
        ASSERT_LE(start, 4u);
        starts.insert(start);
        // Slot numbers from the movie count from the window's start.
        EXPECT_EQ(Label(0), Widen("Do" + std::to_string(start)));
        // Slot 7 is the window's last: with start 4 it is "Do11", the final entry.
        EXPECT_EQ(Label(7), Widen("Do" + std::to_string(start + 7)));
    }
    // Relies on seeds 1 to 40 reaching all five starts between them, so a change in how the seed
    // is used may call for more seeds.
    EXPECT_EQ(starts.size(), 5u) << "every start from 0 to 4 comes up";
    // The same seed pages alike.
    game.seed = 7;
    // Not a possible start, and replaced in the first run before anything compares with it.
    unsigned int first = 99;
    for (int run = 0; run < 2; ++run)
    {
        menu = std::make_unique<PieMenu>();
        menu->AddMenu(Object(0), Text(u"Lots"), 0, nullptr, false);
        Items(12);
        menu->CompleteMenu();
        menu->ShowMenu(true);
        movie.Write("PM1_Choice", "0");
        if (run == 0)
            first = menu->GetPageOffset();
        else
            EXPECT_EQ(menu->GetPageOffset(), first);
    }
}

TEST_F(PieMenuTest, TheStackHoldsThreeLevelsAndCancelGoesBackOne)
{
    // The builder nests four deep: the fourth level and its entries are
    // dropped and its completion only counts down.
    for (const char16_t* name : {u"A", u"B", u"C"})
        menu->AddMenu(Object(0), Text(name), 0, nullptr, false);
    // Goes into C, the third level and the deepest the stack can hold.
    Items(2);
    menu->AddMenu(Object(0), Text(u"D"), 0, nullptr, false);
    EXPECT_EQ(menu->GetDepth(), 3u);
    // Meant for D, which was refused. It must vanish and not slip into C, which the missing third
    // label further down confirms.
    Items(1, 0, "Deep");
    // One completion for each of the four AddMenu calls. The first only balances the refused D;
    // the other three close C, B and A. If it had closed C instead, the count would run out a
    // level early.
    for (int i = 0; i < 4; ++i)
        menu->CompleteMenu();
    EXPECT_EQ(menu->GetDepth(), 0u);
    menu->AddMenuItem(Object(0), Interaction(), Text(u"Top"), 0, nullptr, false, false);
    ASSERT_TRUE(menu->ShowMenu(true));
    // "A" and "Top": the depth is back at the root, so the late entry stands beside A and not
    // inside it.
    EXPECT_EQ(menu->GetVisibleCount(), 2u);

    // Slot 0 is A, then B, then C, so each write goes one level deeper.
    movie.Write("PM1_Choice", "0");
    movie.Write("PM1_Choice", "0");
    EXPECT_EQ(menu->GetDepth(), 2u);
    movie.Write("PM1_Choice", "0");
    EXPECT_EQ(menu->GetDepth(), 3u);
    EXPECT_EQ(Label(0), u"Do0");
    EXPECT_EQ(Label(1), u"Do1");
    EXPECT_EQ(Label(2), u"(none)");

    menu->OnMenuCancel();
    EXPECT_EQ(menu->GetDepth(), 2u);
    menu->OnMenuCancel();
    EXPECT_EQ(menu->GetDepth(), 1u);
    // Going back restores the slot that was picked on that level, so the ring returns with the
    // same choice marked.
    EXPECT_EQ(menu->GetSelection(), 0u) << "the slot chosen to enter depth 2";
    menu->OnMenuCancel();
    EXPECT_EQ(menu->GetDepth(), 0u);
    // The third cancel lands on the root and leaves the menu open; it takes a further one at the
    // root to close it.
    EXPECT_TRUE(menu->IsMenuActive());
}

TEST_F(PieMenuTest, AChoiceGoesToTheBuilderAndClosesTheMenu)
{
    menu->AddMenuItem(Object(1), Interaction(), Text(u"Play/Watch TV"), 0, nullptr, false, false);
    menu->AddMenuItem(Object(1), Interaction(), Text(u"Play/Turn Off"), 0, nullptr, true, false);
    EXPECT_FALSE(menu->IsMenuVisible());
    ASSERT_TRUE(menu->ShowMenu(false));
    EXPECT_FALSE(menu->IsMenuVisible()) << "not forced: the ring waits for the movie";
    EXPECT_FALSE(menu->ShowMenu(false)) << "already active";
    // The movie's request is checked against the game each time. A refusal leaves the menu active
    // but hidden, so the same request succeeds once the game allows it.
    game.allowed = false;
    movie.Write("PM1_Show", "1");
    EXPECT_FALSE(menu->IsMenuVisible());
    game.allowed = true;
    movie.Write("PM1_Show", "1");
    EXPECT_TRUE(menu->IsMenuVisible());
    EXPECT_EQ(Label(0), u"Watch TV");
    EXPECT_EQ(Var("PM1_isEnable_1"), "0");

    // The choice is dropped, not kept for later: when the dialog is gone the movie has to send it
    // again.
    game.modal = true;
    movie.Write("PM1_Choice", "0");
    EXPECT_TRUE(game.chosen.empty()) << "ignored under a modal dialog";
    game.modal = false;
    movie.Write("PM1_Choice", "0");
    EXPECT_EQ(game.chosen, (std::vector<cXObject*>{Object(1), nullptr})) << "the choice, then the menu's end";
    EXPECT_FALSE(menu->IsMenuActive());
    EXPECT_FALSE(menu->IsMenuVisible());
    // Closing frees the tree, so entry pointers taken before the choice are no longer valid after
    // it.
    EXPECT_EQ(menu->GetCurrentMenu(), nullptr);
    EXPECT_EQ(Var("PM1_subMenu_0"), "(none)") << "the slot names went with the menu";

    // A close that is not a choice tells the builder with a null object.
    menu->AddMenuItem(Object(1), Interaction(), Text(u"Watch TV"), 0, nullptr, false, false);
    menu->ShowMenu(true);
    menu->CloseMenu(false, false, true);
    EXPECT_EQ(game.chosen.back(), nullptr);
    // Not active: nothing at all, not even the hide call.
    host.calls.clear();
    menu->CloseMenu(false, false, true);
    EXPECT_TRUE(host.Calls("call").empty());

    // Without direct control the menu does not show.
    menu->AddMenuItem(Object(1), Interaction(), Text(u"Watch TV"), 0, nullptr, false, false);
    // Even a forced show is refused when the player's interactor is not the direct one, type 0 in
    // this fixture.
    game.interactor = 3;
    EXPECT_FALSE(menu->ShowMenu(true));
}

TEST_F(PieMenuTest, AnInteractorThatClosesTheMenuAsItTakesTheChoiceStillGetsAWholeInteraction)
{
    // Direct control closes the menu while it queues the choice, and the
    // close frees the entry the choice came from.
    Interaction watch;
    // Gives the interaction an id of its own, by which the one handed to the callback can be
    // recognised.
    watch.SetUniqueID();
    menu->AddMenuItem(Object(1), watch, Text(u"Watch TV"), 0, nullptr, false, false);
    ASSERT_TRUE(menu->ShowMenu(true));
    std::vector<unsigned int> taken;
    game.onChoose = [&](cXObject* object, Interaction* interaction) {
        // The close inside the callback calls back again with a null object. Returning here stops
        // that inner call from closing and noting a second time.
        if (!object || !interaction)
            return;
        menu->CloseMenu(false, false, true);
        // Read after the close has freed the tree, so the id comes out right only if the menu
        // passes an interaction that does not live in the freed entry.
        taken.push_back(interaction->GetUniqueID());
    };
    movie.Write("PM1_Choice", "0");
    EXPECT_EQ(taken, std::vector<unsigned int>{watch.GetUniqueID()});
    EXPECT_FALSE(menu->IsMenuActive());
    EXPECT_FALSE(menu->IsMenuVisible());
}

TEST_F(PieMenuTest, SlotNumbersFromTheMovieAreCheckedFirst)
{
    menu->AddMenuItem(Object(1), Interaction(), Text(u"One"), 0, nullptr, false, false);
    menu->AddMenuItem(Object(2), Interaction(), Text(u"Two"), 0, nullptr, false, false);
    menu->ShowMenu(true);
    struct SlotCase
    {
        const char* name;
        const char* value;
        cXObject* selected;
    };
    // Rows run in order and each starts from the selection the last one left. Refused values
    // change nothing: "1px" keeps Object(1), where reading just its leading digit would give
    // Object(2). The long number does not fit a 32-bit int and a null value is ignored. The last
    // row shows a good name still works after the bad ones.
    const SlotCase cases[] = {
        {"PM1_Highlight", "PM1_btn_1", Object(2)}, {"PM1_mouseOut", "", nullptr},
        {"PM1_Highlight", "PM1_btn0", nullptr},    {"PM1_Highlight", "PM1_btn", nullptr},
        {"PM1_Highlight", "PM1_btn_x", nullptr},   {"PM1_Highlight", "PM1_btn_7", nullptr},
        {"PM1_mouseOver", "0", Object(1)},         {"PM1_mouseOver", "1px", Object(1)},
        {"PM1_mouseOver", "", Object(1)},          {"PM1_mouseOver", "99999999999999", Object(1)},
        {"PM1_Highlight", nullptr, Object(1)},     {"PM1_Highlight", "PM1_btn_1", Object(2)},
    };
    for (const SlotCase& c : cases)
    {
        // The null row needs its own text, since a std::string cannot be built from a null
        // pointer.
        SCOPED_TRACE(std::string(c.name) + " " + (c.value ? c.value : "(null)"));
        movie.Write(c.name, c.value);
        EXPECT_EQ(menu->GetSelectedObject(), c.selected);
    }
    // A malformed choice is ignored; a slot without an entry closes.
    movie.Write("PM1_Choice", "one");
    EXPECT_TRUE(menu->IsMenuActive());
    // Well formed but past the two entries, so unlike "one" it ends the menu, and no object is
    // chosen.
    movie.Write("PM1_Choice", "5");
    EXPECT_FALSE(menu->IsMenuActive());
    EXPECT_TRUE(game.chosen.size() == 1 && game.chosen[0] == nullptr) << "only the close was told";
}

TEST_F(PieMenuTest, LabelLimitsFromTheMovie)
{
    struct LimitCase
    {
        const char* name;
        const char* value;
        int kind;
        int limit;
    };
    // The rows build on each other: "13" from the second row is what the last three still expect,
    // since "0", "-4" and "x" are refused. No suffix and suffix 1 both set kind 0; suffixes 2 to 4
    // set kinds 1 to 3.
    const LimitCase cases[] = {
        {"PM1_maxChar", "12", 0, 12},  {"PM1_maxChar1", "13", 0, 13}, {"PM1_maxChar2", "14", 1, 14},
        {"PM1_maxChar3", "15", 2, 15}, {"PM1_maxChar4", "16", 3, 16}, {"PM1_maxChar", "0", 0, 13},
        {"PM1_maxChar", "-4", 0, 13},  {"PM1_maxChar", "x", 0, 13},
    };
    for (const LimitCase& c : cases)
    {
        SCOPED_TRACE(std::string(c.name) + " " + c.value);
        menu->SetVariable(c.name, c.value);
        // Builds one entry of each kind: slot 0 plain, 1 with an icon, 2 a sub-menu, 3 a sub-menu
        // with an icon. Each sub-menu gets an entry before it is completed.
        menu->AddMenuItem(Object(0), Interaction(), Text(u"Plain"), 0, nullptr, false, false);
        menu->AddMenuItem(Object(0), Interaction(), Text(u"Icon"), 5, nullptr, false, false);
        menu->AddMenu(Object(0), Text(u"Sub"), 0, nullptr, false);
        Items(1);
        menu->CompleteMenu();
        menu->AddMenu(Object(0), Text(u"SubIcon"), 5, nullptr, false);
        Items(1);
        menu->CompleteMenu();
        menu->ShowMenu(true);
        // Maps a kind to the slot that shows it. Kinds 1 and 2 are crossed, because the sub-menu
        // without an icon is kind 1 but sits in slot 2. So suffix 2 with "14" is read back from
        // slot 2.
        const int slot[] = {0, 2, 1, 3};
        EXPECT_EQ(menu->GetMaxChar(slot[c.kind]), c.limit);
        // Empties the tree so the next row's slots start at 0 again. The limits survive the close,
        // which the refused rows depend on.
        menu->CloseMenu(false, false, true);
    }
    // A suffix above 4 sets the last kind; the names are only the movie's.
    menu->OnSetMaxChar(9, 20);
    menu->AddMenu(Object(0), Text(u"SubIcon"), 5, nullptr, false);
    Items(1);
    menu->CompleteMenu();
    menu->ShowMenu(true);
    // The tree now holds one entry, a sub-menu with an icon, so the last kind is read from slot 0
    // and not slot 3.
    EXPECT_EQ(menu->GetMaxChar(0), 20);
}

TEST_F(PieMenuTest, AfterACancelTheMenuReopensThreeGameSecondsLater)
{
    menu->AddMenuItem(Object(0), Interaction(), Text(u"Watch TV"), 0, nullptr, false, false);
    menu->ShowMenu(true);
    EXPECT_FALSE(menu->IsMenuInvisibleLongEnough()) << "visible";
    game.now = 5000;
    // -1 is the movie's cancel. At the root it closes the menu, and the wait starts from the time
    // now, 5000.
    movie.Write("PM1_Choice", "-1");
    EXPECT_FALSE(menu->IsMenuActive());
    EXPECT_EQ(game.log.back(), "end relation");
    // The third second is included: 5002 is still too early, 5003 is enough.
    for (const auto& [seconds, open] : {std::pair{0, false}, {2, false}, {3, true}, {10, true}})
    {
        game.now = 5000 + seconds;
        EXPECT_EQ(menu->IsMenuInvisibleLongEnough(), open) << seconds << " s";
    }
    // A clock set back restarts the wait.
    game.now = 4000;
    // This question is what makes the menu see the earlier time and start again from 4000, so it
    // must come before the one at 4003.
    EXPECT_FALSE(menu->IsMenuInvisibleLongEnough());
    game.now = 4003;
    EXPECT_TRUE(menu->IsMenuInvisibleLongEnough());
    // In author mode a hidden menu may reopen at once.
    game.authorMode = true;
    game.now = 4003;
    movie.Write("PM1_Choice", "-1");
    EXPECT_TRUE(menu->IsMenuInvisibleLongEnough());

    // A cancel while the direct interactor uses its action menu keeps the
    // tree: the same menu shows again.
    game.objectActionMenu = true;
    menu->AddMenuItem(Object(0), Interaction(), Text(u"Watch TV"), 0, nullptr, false, false);
    menu->ShowMenu(true);
    // Hides the ring without ending the menu, unlike the cancel at the root above.
    menu->OnMenuCancel();
    EXPECT_FALSE(menu->IsMenuVisible());
    EXPECT_TRUE(menu->IsMenuActive());
    // No entry is added between the two shows, so the ring comes back with the tree kept from
    // before the cancel.
    EXPECT_TRUE(menu->ShowMenu(true));
    EXPECT_TRUE(menu->IsMenuVisible());
}

TEST_F(PieMenuTest, EntriesOfTwoObjectsAndTheRelationshipShown)
{
    game.person = Object(3);
    menu->AddMenu(Object(3), Text(u"Mira"), 0, nullptr, false);
    Items(1, 3);
    menu->CompleteMenu();
    // Same label and object as the first, so the existing sub-menu is opened again and "Hug0"
    // joins "Do0" in it. The third has the same label but another object and gets an entry of its
    // own.
    menu->AddMenu(Object(3), Text(u"Mira"), 0, nullptr, true);
    Items(1, 3, "Hug");
    menu->CompleteMenu();
    menu->AddMenu(Object(4), Text(u"Mira"), 0, nullptr, false);
    Items(1, 4);
    menu->CompleteMenu();
    EXPECT_EQ(menu->GetCurrentMenu()->GetMenuItemCount(), 2) << "one label and object, one entry";
    EXPECT_EQ(menu->GetCurrentMenu()->GetFirstChild()->GetMenuItemCount(), 2);
    // The relationship belongs to one person, so a tree that also offers Object(4) hides it until
    // an entry is highlighted.
    EXPECT_EQ(game.log, Lines{"hide relation"}) << "once the second object came";
    EXPECT_EQ(menu->GetSelectedObject(), nullptr);
    game.log.clear();
    menu->ShowMenu(true);
    EXPECT_TRUE(game.log.empty()) << "nothing highlighted yet";
    movie.Write("PM1_mouseOver", "0");
    movie.Write("PM1_Choice", "0");
    // Hovering shows the person's relationship, and entering the sub-menu of the same person adds
    // no second line.
    EXPECT_EQ(game.log, Lines{"show relation person"});
    // Asked while the sub-menu of Object(3) is open, so the search covers the whole tree and not
    // just the current level.
    EXPECT_TRUE(menu->IsObjectInMenu(Object(4)));
    // Removing one object closes the whole menu, even though the entries of Object(3) could still
    // be chosen.
    menu->NotifyRemoveObj(Object(4));
    EXPECT_FALSE(menu->IsMenuActive());
    EXPECT_FALSE(menu->IsObjectInMenu(Object(4)));
}

} // namespace
