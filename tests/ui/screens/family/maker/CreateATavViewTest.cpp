/*
 * Drives a CreateATavView directly and checks what its edits post to the view's own mediator: the
 * event types, their order and the values they carry. An event log registered as a listener does
 * the recording, and the tests compare it with lists written out in full. The later tests look at
 * the view's state instead: which names it takes from the string store, and which held slot it
 * loads. The last one fills the store and the slots before it builds a view, since the neighbour
 * id is looked up as the view is built.
 */
#include "ui/screens/family/maker/CreateATavView.h"

#include "appearance/mak/MakMediator.h"
#include "appearance/mak/MakTavState.h"
#include "tests/ui/screens/family/household/FamilyFixtures.h"
#include "ui/core/text/UIDB.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace familytest;
using UI::CreateATavView;

namespace
{

class TavView : public testing::Test
{
protected:
    TavView() { UIDB::UIDBInit(); }
    ~TavView() override { UIDB::UIDBShutdown(); }

    // The view listening, and a log after every listener it registered.
    struct Listening
    {
        // The log joins once the view is built, so anything posted during construction is not
        // recorded. The destructor body takes it off again while both members are still alive.
        Listening() { view.GetOwnMediator()->AddListener(&log); }
        ~Listening() { view.GetOwnMediator()->RemoveListener(&log); }
        CreateATavView view;
        EventLog log;
    };
};

struct EditCase
{
    const char* name;
    std::function<void(CreateATavView&)> edit;
    // The whole sequence expected, so an extra event or a changed order fails the row; empty means
    // the edit posts nothing.
    std::vector<int> types;
};

TEST_F(TavView, EachEditPostsItsEventAndTheDressSetWornPostsNothing)
{
    const EditCase cases[] = {
        {"morph region", [](CreateATavView& v) { v.SetMorphingRegion(2); }, {MakEvent::kSetMorphRegion}},
        {"morph value", [](CreateATavView& v) { v.SetMorphingValue(0.5f); }, {MakEvent::kMorphCharacter}},
        {"age group",
         [](CreateATavView& v) { v.SetAgeGroup(Character::kElderFemale); },
         {MakEvent::kResetCharacterDraw, MakEvent::kResetCharacter}},
        {"redraw", [](CreateATavView& v) { v.UpdateCurrentClothing(); }, {MakEvent::kResetCharacterDraw}},
        {"dress set worn", [](CreateATavView& v) { v.UpdateClothing(v.GetCurrentDressSetInfo()); }, {}},
        {"another dress set",
         [](CreateATavView& v) { v.UpdateClothing(v.GetCurrentDressSetInfo() + 1); },
         {MakEvent::kResetCharacterDraw}},
        {"clothing set",
         [](CreateATavView& v) { v.ChangeClothSet(Character::kHead, 2); },
         {MakEvent::kChangeCharacter}},
        {"skin colour", [](CreateATavView& v) { v.SetSkinColor(1); }, {MakEvent::kChangeCharacter}},
        {"skin tone", [](CreateATavView& v) { v.SetSkinTone(2); }, {MakEvent::kChangeCharacter}},
        {"personality",
         [](CreateATavView& v) { v.PlayPersonnalityAnim(Simulation::CommodityKind(0x11000001)); },
         {MakEvent::kPlayAnim}},
        {"camera", [](CreateATavView& v) { v.ZoomCamera(CreateATavView::kFocusFace, 0); }, {MakEvent::kChangeFocus}},
    };
    for (const EditCase& c : cases)
    {
        // A new view and log for each row keep one edit from colouring the next: the dress set
        // rows count from the set a new view wears.
        Listening l;
        c.edit(l.view);
        EXPECT_EQ(l.log.types, c.types) << c.name;
    }
}

TEST_F(TavView, ARegionBeyondTheFaceIsNoRegionAndItsValueIsZero)
{
    Listening l;
    // Region 9 is kept and posted as 7, and with that region in force the 0.5 goes out as 0.
    l.view.SetMorphingRegion(9);
    l.view.SetMorphingValue(0.5f);
    EXPECT_EQ(l.view.GetMorphingRegion(), 7u);
    EXPECT_EQ(l.log.regions, std::vector<int>{7});
    EXPECT_EQ(l.log.morphValues, std::vector<float>{0.0f});
    // A face region's value goes through as it is.
    l.view.SetMorphingRegion(4);
    l.view.SetMorphingValue(0.25f);
    EXPECT_EQ(l.log.morphValues.back(), 0.25f);
    EXPECT_EQ(l.view.GetMorphingCount(2), 0) << "a body region has no presets";
}

TEST_F(TavView, ASkinColourBeyondTheLastIsTheLast)
{
    Listening l;
    l.view.SetSkinColor(7);
    l.view.SetSkinTone(7);
    // The colour 7 is cut to 3, while the tone 7 goes through unchanged.
    const std::vector<std::pair<int, int>> sent = {{60, 3}, {61, 7}};
    EXPECT_EQ(l.log.changes, sent);
}

TEST_F(TavView, TheFamilyNameIsTheKeyboardsLastName)
{
    CreateATavView view;
    UIDB::UIDBSetString("Player1LastName", Units(u"Castell").data());
    UIDB::UIDBSetString("Player1FirstName", Units(u"Mira").data());
    // The flags choose the targets: the family flag copies Player1LastName into FamilyName, and
    // the tav's own last name, whose flag is not given, does not take it.
    view.SaveName(CreateATavView::kFamilyName | CreateATavView::kFirstName);
    EXPECT_EQ(Text(UIDB::UIDBGetString("FamilyName")), u"Castell");
    EXPECT_EQ(Text(view.GetFirstName()), u"Mira");
    EXPECT_NE(Text(view.GetLastName()), u"Castell") << "only the first name was asked for";
}

// An edit from the game names its tav by neighbour id: the slot that holds
// it is loaded and kept as the reset point; with no such slot the view
// never takes another slot's tav.
TEST_F(TavView, AnInGameEditLoadsTheSlotOfItsNeighbourAndResetsFromIt)
{
    HeldSlots slots;
    slots.Put(0, NamedTav(u"Ana", Character::kAdultFemale), 11);
    slots.Put(1, NamedTav(u"Ben", Character::kAdultMale), 12);
    UIDB::UIDBSetInt("MAK_mode", 2);
    UIDB::UIDBSetInt("MAK_neighborID", 12);
    // Neighbour 12 sits in slot 1, and it is the slot index that is returned, not the id.
    EXPECT_EQ(CreateATavView::GetSlotNumFromPreSavedNeighborID(), 1);
    CreateATavView view;
    EXPECT_EQ(Text(view.GetFirstName()), u"Ben");
    view.SetAgeGroup(Character::kElderMale);
    EXPECT_EQ(view.GetTavDesc()->GetSpecies(), Character::kElderMale);
    EXPECT_EQ(Text(view.GetFirstName()), u"Ben") << "the reset keeps the names it started from";

    UIDB::UIDBSetInt("MAK_neighborID", 99);
    EXPECT_EQ(CreateATavView::GetSlotNumFromPreSavedNeighborID(), -1);
    CreateATavView other;
    EXPECT_NE(Text(other.GetFirstName()), u"Ana");
    EXPECT_NE(Text(other.GetFirstName()), u"Ben");
}

} // namespace
