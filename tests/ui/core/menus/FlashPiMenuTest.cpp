/*
 * The tests run FlashPiMenu against three fakes and compare what it does as plain text. The
 * builder asks FakeGame which interactions an object offers, writes the resulting menu into
 * RecordingPieMenu, and passes a chosen entry on to FakeInteractor, which notes it. The PieMenu
 * fixture installs the fakes through static setters before a test body runs and takes them out
 * again afterwards, so no later test meets a dangling pointer. The screen's lines and items pile
 * up over several builds in one test, so a test clears the lines itself when it wants to see one
 * build alone.
 */
#include "ui/core/menus/FlashPiMenu.h"

#include "engine/resource/EResourceManager.h"
#include "interactors/core/InteractorManager.h"
#include "simulation/objects/interaction/Interaction.h"
#include "simulation/person/autonomy/ObjTestTav.h"
#include "simulation/person/person/PersonScreens.h"
#include "tests/simulation/objects/RegistryFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace pietest
{

// Each character is cut down to one byte, so this suits the plain ASCII labels used here and would
// garble wider text.
std::string Narrow(const BString2& text)
{
    std::string out;
    for (std::uint32_t i = 0; i < text.length(); ++i)
        out += static_cast<char>(text[i]);
    return out;
}

// Counterpart of Narrow for the ASCII names in the tables; a name put in through Wide is compared
// after it comes back through Narrow.
BString2 Wide(const std::string& text)
{
    BString2 out;
    out.assignDebug(text.c_str());
    return out;
}

// The pie-menu screen, as lines: "menu <label>", "item <label>" (with "!"
// when disabled), "end", "show", "more on" / "more off". The items keep the
// interactions they were given.
class RecordingPieMenu : public UI::PieMenuView
{
public:
    // Only the label is noted, so a test that compares lines says nothing about the icon or the
    // other arguments.
    void AddMenu(cXObject*, const BString2& label, unsigned int, ERShader*, bool) override
    {
        lines.push_back("menu " + Narrow(label));
    }
    void AddMenuItem(cXObject* object, const Interaction& interaction, const BString2& label, unsigned int, ERShader*,
                     bool disabled, bool) override
    {
        lines.push_back("item " + Narrow(label) + (disabled ? "!" : ""));
        // The pair holds its own copy of the interaction. FakeGame builds its interactions as
        // locals, and Item later hands these copies to ChooseAction.
        items.emplace_back(object, interaction);
    }
    void CompleteMenu() override { lines.push_back("end"); }
    int ShowMenu(bool) override
    {
        lines.push_back("show");
        return 1;
    }
    void Set2LineMoreEnable(bool on) override { lines.push_back(on ? "more on" : "more off"); }
    // Answers from the items recorded so far. An object whose menu held no entry is not found, and
    // clearing the lines does not make the screen forget an object.
    bool IsObjectInMenu(cXObject* object) override
    {
        for (const auto& item : items)
            if (item.first == object)
                return true;
        return false;
    }

    std::vector<std::string> lines;
    std::vector<std::pair<cXObject*, Interaction>> items;
};

// The game as the builder sees it: a selected person, named interactions
// an object, and the sounds played.
class FakeGame : public FlashPiMenu::Services
{
public:
    bool HasSelectedPerson() override { return selected; }
    void CollectInteractions(cXObject* object, InteractionList& list, int max) override
    {
        // Counted before the offers are looked at, so a count of zero proves that the builder
        // never asked, not merely that nothing was on offer.
        ++collections;
        int added = 0;
        for (const auto& [name, disabled] : offers[object])
        {
            // The old count is compared, so exactly max entries get through: with max 2 the third
            // pass sees added at 2 and leaves with two in the list. A max of 0 adds nothing.
            if (added++ == max)
                break;
            Interaction interaction(actor, object, 0, 10);
            interaction.SetName(Wide(name));
            interaction.SetDisabled(disabled);
            list.push_back(interaction);
        }
    }
    void PlaySound(const char* name) override { sounds.emplace_back(name); }
    // An object without an entry gets 0 from the map, which is how a missing catalogue icon looks
    // to the code under test.
    unsigned int GetCatalogIconId(cXObject* object) override { return icons[object]; }

    bool selected = true;
    // Borrowed from the registry and set by the fixture; each offered interaction is created with
    // it as the person.
    cXObject* actor = nullptr;
    // Offers keep the order in which they were added, which the menu order tests rely on. The bool
    // is true for a disabled entry.
    std::map<cXObject*, std::vector<std::pair<std::string, bool>>> offers;
    std::map<cXObject*, unsigned int> icons;
    std::vector<std::string> sounds;
    int collections = 0;
};

// Player 0's interactor: notes what it was asked to queue.
class FakeInteractor : public InteractorModule::Interactor
{
public:
    FakeInteractor() : Interactor(InteractorModule::kDirectControl) {}
    void OnCreate() override {}
    void OnDestroy() override {}
    void OnStart(const InteractorParams*) override {}
    void OnStop() override {}
    void PreDraw(InteractorModule::InteractorVisualizer&) override {}
    void Draw(InteractorModule::InteractorVisualizer&) override {}
    bool ChooseAction(Interaction* interaction) override
    {
        // Noted before the answer is given, so a refused interaction appears in queued as well.
        queued.push_back(Narrow(interaction->GetName(false)));
        return accept;
    }
    void ExecuteObjectActionMenu(cXObject* object, bool expanded) override { menus.emplace_back(object, expanded); }

    bool accept = true;
    std::vector<std::string> queued;
    std::vector<std::pair<cXObject*, bool>> menus;
};

// Creator function registered for the direct control type. It gives away a raw pointer that the
// fixture itself never deletes.
InteractorModule::Interactor* MakeFake()
{
    return new FakeInteractor;
}

class PieMenu : public regtest::Registry
{
protected:
    // The creator has to be registered before the manager is asked for a direct control
    // interactor, since that is how FakeInteractor gets in. Update runs once after the change
    // request, so a test body starts with both steps done.
    PieMenu()
    {
        UI::SetInGamePieMenu(&screen);
        FlashPiMenu::SetServices(&game);
        game.actor = Add(regtest::kVisitor);
        lamp = Add(regtest::kLamp);
        vase = Add(regtest::kVase);
        InteractorModule::InteractorManager::SetCreator(InteractorModule::kDirectControl, &MakeFake);
        InteractorModule::InteractorManager::InteractorParams players{1, 1};
        manager().Initialize(players);
        InteractorModule::Interactor::InteractorParams direct;
        direct.type = InteractorModule::kDirectControl;
        direct.player = 0;
        manager().ChangeActiveInteractor(&direct);
        manager().Update(0.0f);
    }
    // The pointers to screen and game are withdrawn while both members still exist, because
    // members are destroyed after this body has run. The manager goes first, while the services
    // and the creator are still in place.
    ~PieMenu() override
    {
        InteractorModule::InteractorManager::DestroySingleton();
        InteractorModule::InteractorManager::SetCreator(InteractorModule::kDirectControl, nullptr);
        FlashPiMenu::SetServices(nullptr);
        UI::SetInGamePieMenu(nullptr);
        registry.KillAllObjects();
    }
    static InteractorModule::InteractorManager& manager()
    {
        return *InteractorModule::InteractorManager::GetSingleton();
    }
    static FakeInteractor& interactor()
    {
        // The downcast holds because MakeFake is the creator registered for the one type the
        // fixture activates.
        return *static_cast<FakeInteractor*>(manager().GetPlayerInteractor(0, InteractorModule::kAnyInteractor));
    }
    // Appends enabled entries, so a second call for the same object adds to the first. Disabled
    // entries are put into game.offers directly.
    void Offer(cXObject* object, std::vector<std::string> names)
    {
        for (const std::string& name : names)
            game.offers[object].emplace_back(name, false);
    }
    // Returns the whole transcript since the lines were last cleared, not just the part from this
    // call.
    std::vector<std::string> Build(std::vector<cXObject*> objects)
    {
        TNodeList<cXObject*> list;
        for (cXObject* object : objects)
            list.AddTail(object);
        // A fatal ASSERT cannot be used in a function that returns a value, hence EXPECT.
        EXPECT_EQ(builder.CreateObjectMenuFromObjList(list), 1);
        return screen.lines;
    }
    // The four parts of a new bed.
    std::vector<cXObject*> Bed()
    {
        registry.MakeNewOutOfWorldObject(Kind(regtest::kBedMaster), nullptr);
        std::vector<cXObject*> parts;
        // Picks the parts out of the whole registry by GUID, leaving out the master itself. A
        // second bed in the same test would bring its parts in too and break the count of four.
        // The parts come in registry order, which need not be their order in the multi-tile chain.
        for (cXObject* at = registry.GetFirstXObject(); at; at = at->GetNextObject())
            if (at->GetGUID() > regtest::kBedMaster && at->GetGUID() <= regtest::kBedPart11)
                parts.push_back(at);
        EXPECT_EQ(parts.size(), 4u);
        return parts;
    }
    // Finds the first recorded entry of that name. The reference points into screen.items and goes
    // stale when a further build appends to it.
    Interaction& Item(const std::string& name)
    {
        for (auto& item : screen.items)
            if (Narrow(item.second.GetName(false)) == name)
                return item.second;
        // The failure is recorded without stopping the test, so some reference still has to be
        // returned.
        ADD_FAILURE() << "no item " << name;
        return screen.items.front().second;
    }

    RecordingPieMenu screen;
    FakeGame game;
    FlashPiMenu builder;
    cXObject* lamp = nullptr;
    cXObject* vase = nullptr;
};

using Lines = std::vector<std::string>;

} // namespace pietest

using namespace pietest;

// B stays one menu for all three names that start with it: C is a plain entry in it, while E and F
// share the sub-menu D. The two ends in a row close D and then B.
TEST_F(PieMenu, NamesBuildCategoriesAndSubCategories)
{
    Offer(lamp, {"A", "B/C", "B/D/E", "B/D/F"});
    EXPECT_EQ(Build({lamp}),
              (Lines{"more off", "item A", "menu B", "item C", "menu D", "item E", "item F", "end", "end", "show"}));
}

TEST_F(PieMenu, RootsGatherPlainEntriesAtTheFirstAndCategoriesInOrderOfFirstAppearance)
{
    struct Case
    {
        std::vector<std::string> names;
        Lines menu;
    };
    // In the first row Q appears first and takes both x and z, then plain draws other up beside
    // it, and P comes last although its entry was offered before z. The second row shows the same
    // rule one level down: d joins a in S, ahead of b.
    const Case cases[] = {
        {{"Q/x", "plain", "P/y", "Q/z", "other"},
         {"menu Q", "item x", "item z", "end", "item plain", "item other", "menu P", "item y", "end"}},
        {{"Q/S/a", "Q/b", "Q/T/c", "Q/S/d"},
         {"menu Q", "menu S", "item a", "item d", "end", "item b", "menu T", "item c", "end", "end"}},
        // A separator in the first character is part of the label; a name
        // ending at its separator adds nothing.
        {{"/slash", "Cat/", "Cat/kept"}, {"item /slash", "menu Cat", "item kept", "end"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.names.front());
        screen.lines.clear();
        InteractionList list;
        for (const std::string& name : c.names)
        {
            Interaction interaction(game.actor, lamp, 0, 10);
            interaction.SetName(Wide(name));
            list.push_back(interaction);
        }
        // Called below the object level, so the transcript has neither the more line nor show. The
        // call also empties the list it is given, as the size check confirms.
        builder.CreateInteractionMenu(lamp, list);
        EXPECT_EQ(screen.lines, c.menu);
        EXPECT_EQ(list.size(), 0);
    }
}

TEST_F(PieMenu, ExpandedShowsOneEntryAndMoreOnlyForThreeTopLevelEntries)
{
    struct Case
    {
        std::vector<std::string> names;
        // True asks for the short form with one entry and more, as the first row shows; false
        // lists everything.
        bool expanded;
        Lines menu;
    };
    // Top-level entries are counted, not interactions. P/a, Q/b and Q/c are three interactions
    // under two roots, so the menu stays whole, while P/a, Q/b and R/c make three roots and shrink
    // to P alone.
    const Case cases[] = {
        {{"a", "b", "c"}, true, {"more on", "item a"}},
        {{"a", "b", "c"}, false, {"more off", "item a", "item b", "item c"}},
        {{"P/a", "Q/b", "Q/c"}, true, {"more off", "menu P", "item a", "end", "menu Q", "item b", "item c", "end"}},
        {{"P/a", "Q/b", "R/c"}, true, {"more on", "menu P", "item a", "end"}},
        {{"a", "b"}, true, {"more off", "item a", "item b"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.names.back() + (c.expanded ? " expanded" : " collapsed"));
        screen.lines.clear();
        // Offer appends, so the names of the previous case would otherwise still be on the lamp.
        game.offers.clear();
        Offer(lamp, c.names);
        // From the second case on the lamp is already among the screen's items, yet its entries
        // are built again: this call does not skip objects that are in the menu.
        builder.AddObjectInteractionsToMenu(lamp, true, c.expanded);
        EXPECT_EQ(screen.lines, c.menu);
    }
}

// With two objects each one gets a menu of its own, and the more line is written inside the loop
// over objects, once for each, while show comes once at the end.
TEST_F(PieMenu, TwoObjectsGetASubMenuEachByName)
{
    Offer(lamp, {"Light"});
    Offer(vase, {"Admire"});
    // Without catalogue names the kinds' own names label them.
    EXPECT_EQ(Build({lamp, vase}), (Lines{"more off", "menu lamp", "item Light", "end", "more off", "menu vase",
                                          "item Admire", "end", "show"}));
    // Objects already in the menu, and objects that offer nothing, add nothing.
    screen.lines.clear();
    // The lamp is skipped because screen.items still holds its entry from the first build; the
    // person has no offers at all.
    EXPECT_EQ(Build({lamp, game.actor}), (Lines{"more off", "show"}));

    // A bed's follower parts leave the menu to its interaction leader.
    screen.lines.clear();
    std::vector<cXObject*> bed = Bed();
    for (cXObject* part : bed)
        Offer(part, {"Sleep"});
    Build(bed);
    // Counting the entries keeps the check independent of how the parts' sub-menus are labelled
    // and ordered.
    EXPECT_EQ(std::count(screen.lines.begin(), screen.lines.end(), "item Sleep"), 2) << "two of the four lead";
}

TEST_F(PieMenu, NothingIsBuiltWithoutTheScreenOrASelectedPerson)
{
    Offer(lamp, {"Light"});
    game.selected = false;
    // The list is made by hand because Build expects the call to succeed.
    TNodeList<cXObject*> list;
    list.AddTail(lamp);
    EXPECT_EQ(builder.CreateObjectMenuFromObjList(list), 0);
    EXPECT_EQ(builder.DirectControlCreateObjectMenuFromObjList(list, false, false, true), 0);
    // Selection is restored so that the missing screen is the sole reason for the next refusal.
    game.selected = true;
    UI::SetInGamePieMenu(nullptr);
    EXPECT_EQ(builder.CreateObjectMenuFromObjList(list), 0);
    // Both conditions are tested before any object is asked for its interactions.
    EXPECT_EQ(game.collections, 0);
    EXPECT_TRUE(screen.lines.empty());
}

TEST_F(PieMenu, ChoosingQueuesForTheSelectedPersonUnlessTheObjectWentOrTheEntryIsDisabled)
{
    Offer(lamp, {"Light"});
    game.offers[lamp].emplace_back("Break", true);
    Offer(vase, {"Admire"});
    Build({lamp, vase});
    // Stops the test here if an entry is missing, since the calls to Item below depend on all
    // three.
    ASSERT_EQ(screen.items.size(), 3u);
    EXPECT_EQ(screen.lines[3], "item Break!");

    EXPECT_EQ(builder.ChooseAction(lamp, &Item("Light"), false), 1);
    EXPECT_EQ(interactor().queued, Lines{"Light"});
    EXPECT_EQ(game.sounds, Lines{"UI_SELECT"});
    EXPECT_FALSE(builder.IsClosing());

    // Disabled: refused without a sound.
    EXPECT_EQ(builder.ChooseAction(lamp, &Item("Break"), true), 0);
    EXPECT_EQ(builder.ChooseAction(lamp, nullptr, true), 0);
    // Still the one sound from the accepted choice, which covers both the disabled entry and the
    // null interaction.
    EXPECT_EQ(game.sounds.size(), 1u);

    // The interactor may refuse too.
    interactor().accept = false;
    // Here the interactor is asked and says no, so unlike a disabled entry this refusal is heard,
    // and Light is noted a second time.
    EXPECT_EQ(builder.ChooseAction(lamp, &Item("Light"), true), 0);
    EXPECT_EQ(game.sounds.back(), "UI_OUT_OF_BOUNDS");
    interactor().accept = true;

    // The vase is deleted while its menu is open.
    registry.KillObject(vase->GetID());
    game.sounds.clear();
    // The interactor would accept again by now, but Admire never reaches it: the queue below holds
    // just the accepted and the refused Light.
    EXPECT_EQ(builder.ChooseAction(vase, &Item("Admire"), true), 0);
    EXPECT_EQ(game.sounds, Lines{"UI_OUT_OF_BOUNDS"});
    EXPECT_EQ(interactor().queued, (Lines{"Light", "Light"}));

    // A null object ends the menu.
    EXPECT_EQ(builder.ChooseAction(nullptr, nullptr, true), 1);
    EXPECT_FALSE(builder.IsClosing()) << "Die clears the closing flag again";
}

TEST_F(PieMenu, DirectControlBuildsTheFirstObjectAloneAndMayKeepIt)
{
    Offer(lamp, {"a", "b", "c"});
    Offer(vase, {"Admire"});
    TNodeList<cXObject*> both;
    both.AddTail(lamp);
    both.AddTail(vase);
    // The last argument asks to keep the menu, which shows up as reuse. The lamp's entries stand
    // at the top level without a lamp menu around them, and the vase is left out.
    EXPECT_EQ(builder.DirectControlCreateObjectMenuFromObjList(both, false, false, true), 1);
    EXPECT_EQ(screen.lines, (Lines{"more off", "item a", "item b", "item c", "show"}));
    EXPECT_TRUE(builder.GetDirectControlData().reuse);
    EXPECT_EQ(builder.GetDirectControlData().object, lamp);

    // A reusable menu is only shown again.
    screen.lines.clear();
    TNodeList<cXObject*> vaseFirst;
    vaseFirst.AddTail(vase);
    vaseFirst.AddTail(lamp);
    // The vase leads the list now, but the kept menu wins and nothing is rebuilt, not even for a
    // different first object.
    builder.DirectControlCreateObjectMenuFromObjList(vaseFirst, false, false, true);
    EXPECT_EQ(screen.lines, Lines{"show"});

    // The collapsed form: one entry and more, which switches to the full
    // menu of the remembered object through the direct interactor.
    screen.lines.clear();
    TNodeList<cXObject*> lampOnly;
    lampOnly.AddTail(lamp);
    // The second argument selects the short form. It overrides the kept menu, so the lamp is built
    // anew, and reuse ends up false although the last argument asks for it.
    builder.DirectControlCreateObjectMenuFromObjList(lampOnly, true, false, true);
    EXPECT_EQ(screen.lines, (Lines{"more on", "item a", "show"}));
    EXPECT_TRUE(builder.GetDirectControlData().expanded);
    EXPECT_FALSE(builder.GetDirectControlData().reuse);
    builder.SwitchToExpandedMenu();
    EXPECT_EQ(interactor().menus, (std::vector<std::pair<cXObject*, bool>>{{lamp, true}}));

    // A choice forgets it all.
    builder.ChooseAction(lamp, &Item("a"), true);
    EXPECT_EQ(builder.GetDirectControlData().object, nullptr);
    EXPECT_FALSE(builder.GetDirectControlData().active);
}

TEST_F(PieMenu, IconsComeFromTheQueueIconTheCatalogueOrAreUndefined)
{
    const unsigned int undefined = EResourceManager::CalcId("UNDEFINED", true);
    EXPECT_EQ(GetShaderForObject(nullptr, nullptr), undefined);
    // The fake's catalogue answers 0 for the lamp here, and 0 is turned into the undefined icon.
    EXPECT_EQ(GetShaderForObject(lamp, nullptr), undefined);
    game.icons[lamp] = 0x1234;
    EXPECT_EQ(GetShaderForObject(lamp, nullptr), 0x1234u);
    // A person without a picture to show.
    EXPECT_EQ(GetShaderForObject(game.actor, nullptr), undefined);

    // A bed's icon is that of its first part, from the group's first on,
    // that has one.
    std::vector<cXMTObject*> chain;
    // Starts from whichever part the registry listed first and goes back to the head of its group,
    // so chain holds the parts in multi-tile order.
    for (cXMTObject* part = dynamic_cast<cXMTObject*>(Bed().front())->GetFirstMultiTileObject(); part;
         part = part->GetNextMultiTileObject())
        chain.push_back(part);
    ASSERT_GE(chain.size(), 3u);
    EXPECT_EQ(GetShaderForObject(chain.back(), nullptr), undefined);
    // Two parts have icons now. Asking for the last part yields 0x77 and not its own 0x78, so the
    // search starts at the head of the group and not at the part asked for.
    game.icons[chain[2]] = 0x77;
    game.icons[chain.back()] = 0x78;
    EXPECT_EQ(GetShaderForObject(chain.back(), nullptr), 0x77u);
    EXPECT_EQ(GetShaderForObject(chain[0], nullptr), 0x77u);

    Interaction plain(game.actor, lamp, 0, 10);
    ERShader* shader = nullptr;
    EXPECT_EQ(GetShaderForActionQueue(&plain, &shader), 0x1234u);
    EXPECT_EQ(shader, nullptr);
    // A custom queue icon takes precedence over the lamp's catalogue icon, 0x1234.
    plain.SetCustomQueueIcon(0x99);
    EXPECT_EQ(GetShaderForActionQueue(&plain, &shader), 0x99u);

    // The person layer's queue shows these once they are installed.
    Interaction queued(game.actor, lamp, 0, 10);
    InstallActionQueueIcons();
    EXPECT_EQ(GetQueueEntryIcon(&queued, &shader), 0x1234u);
    // Without a source the queue falls back to the object's GUID. This also removes the installed
    // global function again, so it does not leak into other tests.
    SetQueueIconSource(nullptr);
    EXPECT_EQ(GetQueueEntryIcon(&queued, &shader), lamp->GetGUID());

    // The answer is 0 although plain still has its custom queue icon: the action's own icon is a
    // separate setting, with no fallback to the object. Hiding it beats a set icon, as the last
    // check shows.
    EXPECT_EQ(GetShaderForAction(&plain, &shader), 0u);
    plain.SetShaderIcon(0x55);
    EXPECT_EQ(GetShaderForAction(&plain, &shader), 0x55u);
    plain.SetIconHidden(true);
    EXPECT_EQ(GetShaderForAction(&plain, &shader), 0u);
}
