// The create-a-family store of the game data over a small town of
// user-made persons: the slots filled from a household and stored back, a
// new game's households founded from the slots, the persons' descriptions
// and the playable households' thumbnails.
#include "ui/core/screens/GameData.h"

#include "engine/formats/data/ERQuickdata.h"
#include "game/save/EFamilyConstructData.h"
#include "simulation/base/save/NghResFile.h"
#include "simulation/base/tree/cSimulator.h"
#include "simulation/objects/catalog/ObjSelector.h"
#include "simulation/town/household/Family.h"
#include "simulation/town/neighborhood/Globs.h"
#include "simulation/town/neighborhood/Neighborhood.h"
#include "simulation/town/neighborhood/NeighborhoodConstants.h"
#include "simulation/town/record/Neighbor.h"
#include "simulation/town/record/TownTavDescription.h"
#include "simulation/town/services/TownServices.h"
#include "tests/simulation/town/TownFixtures.h"
#include "tools/disc/gamedata/QuickdataCompiler.h"
#include "ui/core/text/UIDB.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace
{

// Sets up an empty town with the services, the globals and the slots that GameData works on. Tests
// put persons into the town with Person and Household or into slots with NewPersonInSlot, call the
// store, then compare slots and town. Globals and counts are put back afterwards so that other
// tests do not see them.
class FamilyStore : public testing::Test
{
protected:
    FamilyStore()
    {
        SetNeighborhood(&town);
        Globs::pSimulator = &simulator;
        // The game's counts, whatever a test before left.
        mSavedPerFamily = NghResFile::s_nNumTavsPerFamily;
        mSavedModifiable = NghResFile::s_nNumModifiableFamilies;
        // These counts are static and shared by the whole program, so the old values are saved
        // first and restored in the destructor.
        NghResFile::s_nNumTavsPerFamily = 6;
        NghResFile::s_nNumModifiableFamilies = 6;
        // Makes the text buffer that SetFamilyName writes into, so it must come before any test
        // body.
        construct.CreateText();
        data.SetFamilyConstructData(&construct);
    }
    ~FamilyStore() override
    {
        // The town is emptied while the simulator and the neighbourhood are still set. Clearing
        // those first would leave the unloading without them.
        town.Unload();
        NghResFile::s_nNumTavsPerFamily = mSavedPerFamily;
        NghResFile::s_nNumModifiableFamilies = mSavedModifiable;
        Globs::pSimulator = nullptr;
        SetNeighborhood(nullptr);
    }

    // A user-made person with its names on its selector.
    Neighbor* Person(const std::u16string& first, const std::u16string& last = u"Moss")
    {
        Neighbor* record = nullptr;
        // Zero means success. The new record is in no household until Household adds it.
        EXPECT_EQ(town.AddNewCharacter(&record, false), 0);
        record->GetSelector()->SetUserName(first);
        record->GetSelector()->SetUserLastName(last);
        return record;
    }
    // Members join in the order given, which is the order MemberNames reads back. An empty list
    // makes a household without members.
    Family* Household(int number, std::initializer_list<Neighbor*> members)
    {
        Family* family = town.MakeNewFreePlayFamily(number);
        for (Neighbor* member : members)
            EXPECT_EQ(town.AddToFamily(member, family), 0);
        return family;
    }
    // A slot holding a person the screens made: a description of the
    // gender with the names, some person data and the starting lot.
    void NewPersonInSlot(int i, const std::u16string& first, unsigned int gender = ITavDescription::kGenderMale,
                         int lot = 3)
    {
        ENeighborhoodCustomChar& slot = construct.GetSlot(i);
        slot.SetTavInSlot(true);
        // Marks the person as one to be created. Without it the slot stands for a person the town
        // already has, found by its GUID.
        slot.SetNewTavInSlot(true);
        auto* description = new TownTavDescription(0);
        description->SetGender(gender);
        SetTavFirstName(*description, first);
        SetTavLastName(*description, u"Castillo");
        slot.SetCustomTavDescription(description);
        // The value tells the slots apart: slot 1 stores 51, which the tests look for in the
        // person made from it.
        slot.SetNeighborData(5, static_cast<short>(50 + i));
        // Planted to show that this entry is not passed on to a new person, whose value must be 0.
        slot.SetNeighborData(10, 99);
        slot.SetStartingLot(lot);
    }
    // Writes straight into the store's buffer, so the name and its final zero must fit. The zero
    // also cuts off the rest of a longer name written before.
    void SetFamilyName(const std::u16string& name)
    {
        std::size_t i = 0;
        for (; i < name.size(); ++i)
            construct.GetText()[i] = name[i];
        construct.GetText()[i] = 0;
    }
    static std::u16string FirstName(const Neighbor* record) { return record->GetSelector()->GetUserName(); }
    std::vector<std::u16string> MemberNames(int family)
    {
        // Looks up each member by GUID, so a member whose record is gone shows as "?" instead of
        // being left out. A household that does not exist gives an empty list.
        std::vector<std::u16string> names;
        Family* household = town.GetFamily(family);
        for (int i = 0; household && i < household->CountMembers(); ++i)
        {
            const Neighbor* record = town.FindNeighborByGUID(household->GetIndexedMember(i)->guid);
            names.push_back(record ? FirstName(record) : u"?");
        }
        return names;
    }

    // The town's services, for as long as the town and the slots live.
    struct TownServicesInstalled
    {
        // Installs on construction, so its place among the members decides when the services are
        // there: after both service objects exist and before the town and the slots are made.
        TownServicesInstalled(TownCatalogServices* catalogs, TownObjectServices* objects)
        {
            InstallTownServices(catalogs, objects);
        }
        // Members are destroyed in reverse order, so this runs after the town and the slots are
        // gone and before the service objects are.
        ~TownServicesInstalled() { InstallTownServices(nullptr, nullptr); }
    };

    CompiledCatalog catalog{""};
    TownCatalogServices catalogServices;
    TownObjectServices objectServices;
    TownServicesInstalled installed{&catalogServices, &objectServices};
    cSimulator simulator;
    Neighborhood town;
    // Made once the catalogue's descriptions are the town's, as the game's
    // defaults make it: each slot starts with a description.
    EFamilyConstructData construct;
    GameData data;
    unsigned mSavedPerFamily = 0;
    unsigned mSavedModifiable = 0;
};

// Which slots hold a person, and what the store answers and makes.
struct SaveCase
{
    const char* name;
    bool newGame;
    // The slot whose person is to lead the household. It may lie past the last slot.
    int chosen;
    std::set<int> filled;
    // The returned value, which is not the same as stored: having nothing to store still answers
    // true.
    bool answer;
    bool stored;
};

class FamilyStoreCases : public FamilyStore, public testing::WithParamInterface<SaveCase>
{
};

TEST_P(FamilyStoreCases, AnswersAndStoresAsTheSlotsAre)
{
    const SaveCase& c = GetParam();
    for (int i : c.filled)
        NewPersonInSlot(i, u"Ana");
    EXPECT_EQ(data.SaveCreateAFamily(c.newGame, c.chosen), c.answer);
    EXPECT_EQ(town.GetFamily(1) != nullptr, c.stored);
    EXPECT_EQ(town.GetNeighbors().size(), c.stored ? c.filled.size() : 0u);
    // Global 9 becomes 1 when a household is stored and stays 0 when none is, so it also shows
    // that an early return changed nothing.
    EXPECT_EQ(simulator.GetGlobal(9), c.stored ? 1 : 0);
}

// An empty chosen slot stops the save even though slots 0 and 1 are filled, yet answers true. A
// choice of 7 is past the six slots and does not stop it. The last case edits a household without
// one having been prepared, which is the one that answers false.
INSTANTIATE_TEST_SUITE_P(Slots, FamilyStoreCases,
                         testing::Values(SaveCase{"NoSlotNewGame", true, 0, {}, true, false},
                                         SaveCase{"NoSlotEditedHousehold", false, 0, {}, true, false},
                                         SaveCase{"ChosenSlotEmpty", true, 2, {0, 1}, true, false},
                                         SaveCase{"ChosenSlotFilled", true, 1, {0, 1}, true, true},
                                         SaveCase{"ChosenPastTheHousehold", true, 7, {3}, true, true},
                                         SaveCase{"EditedHouseholdMissing", false, 0, {0}, false, false}),
                         [](const testing::TestParamInfo<SaveCase>& row) { return row.param.name; });

TEST_F(FamilyStore, AFullHouseholdIsFoundedWithTheChosenPersonFirst)
{
    const std::u16string names[] = {u"Ana", u"Ben", u"Cal", u"Dee", u"Eve", u"Fay"};
    for (int i = 0; i < EFamilyConstructData::kSlotCount; ++i)
        NewPersonInSlot(i, names[i], i % 2 ? ITavDescription::kGenderFemale : ITavDescription::kGenderMale);
    // A person the slot once held goes when the slot makes its person anew.
    Neighbor* before = Person(u"Old");
    // Copied now because the save deletes the record, after which before must not be used.
    const int oldGUID = before->GetGUID();
    construct.GetSlot(2).SetGUID(oldGUID);
    // The relation says what slot 0 is to slot 1, so Ana becomes Ben's parent and not the other
    // way round.
    construct.GetSlot(1).AddRelation(0, kConstructRelationParent);
    SetFamilyName(u"Castillo");

    // Slot 4 holds Eve. She moves to the front and the others follow in slot order.
    ASSERT_TRUE(data.SaveCreateAFamily(true, 4));
    EXPECT_EQ(town.FindNeighborByGUID(oldGUID), nullptr);
    EXPECT_EQ(MemberNames(1), (std::vector<std::u16string>{u"Eve", u"Ana", u"Ben", u"Cal", u"Dee", u"Fay"}));
    Family* family = town.GetFamily(1);
    ASSERT_NE(family, nullptr);
    EXPECT_EQ(town.GetFamily(2), nullptr) << "the slots named no households: they are one";
    EXPECT_EQ(family->GetHouseNumber(), 3);
    unsigned short buffer[64];
    StringBuffer2 name(buffer, 64);
    family->GetName(&name);
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(name.c_str())), u"Castillo");

    for (int i = 0; i < EFamilyConstructData::kSlotCount; ++i)
    {
        const ENeighborhoodCustomChar& slot = construct.GetSlot(i);
        Neighbor* record = town.FindNeighborByGUID(slot.GetGUID());
        ASSERT_NE(record, nullptr) << i;
        // The save writes the new ids back into the slots, which is how each slot leads to its
        // record here.
        EXPECT_EQ(slot.GetNeighborID(), record->GetID()) << i;
        EXPECT_EQ(FirstName(record), names[i]) << i;
        EXPECT_EQ(record->GetSelector()->GetUserLastName(), u"Castillo") << i;
        EXPECT_EQ(record->GetNeighborPersonData(Neighbor::kGender), i % 2) << i;
        EXPECT_EQ(record->GetNeighborPersonData(5), 50 + i) << i;
        EXPECT_EQ(record->GetNeighborPersonData(10), 0) << "a new person starts without its slot's career data";
        EXPECT_EQ(record->GetNeighborPersonData(Neighbor::kHouseNumber), 3) << i;
        EXPECT_EQ(record->GetPersonDataVersion(), 9) << i;
        const ITavDescription* own = GetSelectorTavDescription(record->GetSelector());
        ASSERT_NE(own, nullptr) << i;
        // The description keeps the slot's number, not the place in the household: Eve is member 0
        // but has index 4.
        EXPECT_EQ(own->GetFamilySlotIndex(), i);
    }
    const Neighbor* ana = town.FindNeighborByGUID(construct.GetSlot(0).GetGUID());
    const Neighbor* ben = town.FindNeighborByGUID(construct.GetSlot(1).GetGUID());
    EXPECT_TRUE(ana->IsParentTo(ben));
    EXPECT_EQ(simulator.GetGlobal(9), 1);
}

TEST_F(FamilyStore, SlotsOfTwoHouseholdsFoundTwo)
{
    // These two serve as marks: slots that name the same household are founded together. The
    // founded households are numbers 1 and 2.
    Family* first = town.BaseMakeNewFamily(false, 40);
    Family* second = town.BaseMakeNewFamily(false, 41);
    NewPersonInSlot(0, u"Ana", ITavDescription::kGenderMale, 3);
    NewPersonInSlot(1, u"Ben", ITavDescription::kGenderMale, 3);
    NewPersonInSlot(2, u"Cal", ITavDescription::kGenderMale, 5);
    construct.GetSlot(0).SetFamily(first);
    construct.GetSlot(1).SetFamily(first);
    construct.GetSlot(2).SetFamily(second);
    ASSERT_TRUE(data.SaveCreateAFamily(true, 0));
    EXPECT_EQ(MemberNames(1), (std::vector<std::u16string>{u"Ana", u"Ben"}));
    EXPECT_EQ(MemberNames(2), (std::vector<std::u16string>{u"Cal"}));
    // The lot comes from Cal's slot, so each household gets the lot of its own persons.
    EXPECT_EQ(town.GetFamily(2)->GetHouseNumber(), 5);
    // The slot now names the founded household instead of the one it was marked with.
    EXPECT_EQ(construct.GetSlot(2).GetFamily(), town.GetFamily(2));
}

TEST_F(FamilyStore, ANewGameFoundsItsHouseholdAfreshOverTheDefaultOne)
{
    // The default neighbourhood's first household, which has spent its money.
    Neighbor* stays = Person(u"Stays");
    // A sum that differs from a new household's money, so funds carried over from the old
    // household would show.
    Household(1, {stays, Person(u"Also")})->SetFunds(150, nullptr);
    NewPersonInSlot(0, u"Ana");
    ASSERT_TRUE(data.SaveCreateAFamily(true, 0));
    EXPECT_EQ(MemberNames(1), (std::vector<std::u16string>{u"Ana"}));
    EXPECT_NE(town.FindNeighborByID(stays->GetID()), nullptr);
    // Reading through stays is possible because its record was not deleted. Compare the edited
    // household below, where a person sent away is.
    EXPECT_EQ(stays->GetNeighborPersonData(Neighbor::kFamilyNumber), 0)
        << "the record stays in the town, out of the household";
    EXPECT_EQ(stays->GetFamily(), nullptr) << "nor does the record still name the household it left";
    EXPECT_EQ(town.GetFamily(1)->GetFunds(), gMoneyForNewFamily) << "a household founded again starts as a new one";
}

TEST_F(FamilyStore, ANewGameKeepsTheDefaultHouseholdsPersonsThePlayerKept)
{
    Neighbor* ana = Person(u"Ana");
    Neighbor* ben = Person(u"Ben");
    Household(1, {ana, ben});
    // Fills the slots with the two persons and their GUIDs. Because the slots are not marked new,
    // the save takes these records back instead of making others.
    data.PrepCreateAFamilyData(1);
    // "Done" with both as they are.
    ASSERT_TRUE(data.SaveCreateAFamily(true, 0));
    EXPECT_EQ(MemberNames(1), (std::vector<std::u16string>{u"Ana", u"Ben"}));
    // The household is founded again, so the persons must point to the new one and not to the one
    // that was replaced.
    EXPECT_EQ(ben->GetFamily(), town.GetFamily(1));
    EXPECT_EQ(ben->GetNeighborPersonData(Neighbor::kFamilyNumber), 1);
}

TEST_F(FamilyStore, APreparedSlotMovesIntoTheLotTheHouseholdIsMadeFor)
{
    // Remembers whether the UI database was already open, so that the test closes it at the end
    // only if it opened it.
    const bool held = UIDB::IsInitialized();
    UIDB::UIDBInit();
    const int before = UIDB::UIDBGetInt("MAK_lotnumber");
    // Must be set before the preparation, as the slot itself is given no lot in this test. The 4
    // has to come from here.
    UIDB::UIDBSetInt("MAK_lotnumber", 4);
    Household(1, {});
    data.PrepCreateAFamilyData(1);
    // The screens put a new person in the first slot.
    ENeighborhoodCustomChar& slot = construct.GetSlot(0);
    // Sets the two flags and nothing more. The description and the lot are those the preparation
    // left in the slot.
    slot.SetTavInSlot(true);
    slot.SetNewTavInSlot(true);
    ASSERT_TRUE(data.SaveCreateAFamily(true, 0));
    EXPECT_EQ(town.GetFamily(1)->GetHouseNumber(), 4);
    EXPECT_EQ(MemberNames(1).size(), 1u);
    UIDB::UIDBSetInt("MAK_lotnumber", before);
    if (!held)
        UIDB::UIDBShutdown();
}

TEST_F(FamilyStore, AnEditedHouseholdFillsTheSlotsAndIsStoredBack)
{
    Neighbor* ana = Person(u"Ana");
    Neighbor* ben = Person(u"Ben");
    Neighbor* cal = Person(u"Cal");
    // Entries 5 and 12 are carried by a slot and entry 3 is not, so the test can tell copied data
    // from data left alone in the record.
    ana->SetNeighborPersonData(5, 7);
    ana->SetNeighborPersonData(12, 8);
    ana->SetNeighborPersonData(3, 9); // not carried by a slot
    Family* family = Household(2, {ana, ben, cal});
    unsigned short buffer[16];
    StringBuffer2 name(buffer, 16);
    name.append(reinterpret_cast<const unsigned short*>(u"Moss"));
    family->SetName(&name);
    // Leftovers from an earlier edit. The preparation must clear the slots past the three members,
    // or this person would join the household.
    NewPersonInSlot(5, u"Stale");
    construct.GetSlot(5).SetGUID(999);

    data.PrepCreateAFamilyData(2);
    EXPECT_EQ(data.GetEditedFamily(), 2);
    EXPECT_EQ(construct.GetFamilyName(), u"Moss");
    const Neighbor* members[] = {ana, ben, cal};
    for (int i = 0; i < EFamilyConstructData::kSlotCount; ++i)
    {
        const ENeighborhoodCustomChar& slot = construct.GetSlot(i);
        EXPECT_EQ(slot.IsTavInSlot(), i < 3) << i;
        EXPECT_EQ(slot.GetGUID(), i < 3 ? members[i]->GetGUID() : 0) << i;
        EXPECT_EQ(slot.GetNeighborID(), i < 3 ? members[i]->GetID() : 0) << i;
        // An empty slot still has a description, with an empty name, so code that reads a slot's
        // description need not first ask whether a person is in it.
        ASSERT_NE(slot.GetCustomTavDescription(), nullptr) << i;
        EXPECT_EQ(TavFirstName(*slot.GetCustomTavDescription()), i < 3 ? FirstName(members[i]) : u"") << i;
    }
    const auto& carried = construct.GetSlot(0).GetNeighborData();
    EXPECT_EQ(carried.at(5), 7);
    EXPECT_EQ(carried.at(12), 8);
    EXPECT_EQ(carried.count(3), 0u);

    // The player renames Ana, sends Ben away and makes Dee.
    SetTavFirstName(*construct.GetSlot(0).GetCustomTavDescription(), u"Anna");
    construct.GetSlot(0).SetNeighborData(5, 17);
    construct.GetSlot(1).SetTavInSlot(false);
    // Taken before the save, which deletes Ben's record because his slot was emptied.
    const int benGUID = ben->GetGUID();
    NewPersonInSlot(3, u"Dee");
    SetFamilyName(u"Moss-Reed");
    ASSERT_TRUE(data.SaveCreateAFamily(false, 0));
    // The persons who remain keep their order and Dee follows, since slot 1 is skipped and slot 3
    // comes last.
    EXPECT_EQ(MemberNames(2), (std::vector<std::u16string>{u"Anna", u"Cal", u"Dee"}));
    EXPECT_EQ(town.FindNeighborByGUID(benGUID), nullptr);
    EXPECT_EQ(ana->GetNeighborPersonData(5), 17);
    // A record that is kept is updated in place, so entries outside the slot's data survive.
    EXPECT_EQ(ana->GetNeighborPersonData(3), 9);
    family->GetName(&name);
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(name.c_str())), u"Moss-Reed");
    // Dee's slot asks for lot 3, but the lot of a slot counts when a household is founded, not
    // when one is edited.
    EXPECT_EQ(family->GetHouseNumber(), 0) << "an edited household stays where it lives";
}

TEST_F(FamilyStore, AStoredHouseholdComesBackFromTheNeighbourhoodsFile)
{
    NewPersonInSlot(0, u"Ana");
    NewPersonInSlot(1, u"Bea", ITavDescription::kGenderFemale);
    SetFamilyName(u"Castillo");
    ASSERT_TRUE(data.SaveCreateAFamily(true, 0));
    NghResFile file;
    ASSERT_EQ(town.Save(&file, GetSaveFileVersion()), 0);

    // Emptied between saving and loading, so whatever is found afterwards must have come from the
    // file.
    town.Unload();
    ASSERT_EQ(town.GetFamily(1), nullptr);
    ASSERT_EQ(town.Load(&file), 0);
    EXPECT_EQ(MemberNames(1), (std::vector<std::u16string>{u"Ana", u"Bea"}));
    Family* family = town.GetFamily(1);
    ASSERT_NE(family, nullptr);
    EXPECT_EQ(family->GetHouseNumber(), 3);
    const Neighbor* bea = town.FindNeighborByGUID(family->GetIndexedMember(1)->guid);
    ASSERT_NE(bea, nullptr);
    EXPECT_EQ(bea->GetNeighborPersonData(Neighbor::kGender), 1);
    // Slot 1 stored 50 + 1, so the value went from the slot to the record, into the file and back.
    EXPECT_EQ(bea->GetNeighborPersonData(5), 51);
    EXPECT_EQ(bea->GetSelector()->GetUserLastName(), u"Castillo");

    // Edited again after the load: the slots hold what was stored.
    data.PrepCreateAFamilyData(1);
    EXPECT_EQ(construct.GetFamilyName(), u"Castillo");
    EXPECT_EQ(TavFirstName(*construct.GetSlot(1).GetCustomTavDescription()), u"Bea");
    EXPECT_EQ(construct.GetSlot(1).GetNeighborData().at(5), 51);
}

TEST_F(FamilyStore, OnePersonIntoOneSlot)
{
    Neighbor* ana = Person(u"Ana", u"Reed");
    ana->SetNeighborPersonData(1, 4);
    // An id the town does not have is refused.
    EXPECT_FALSE(data.PrepareTavData(ana->GetID() + 50, 2));
    // Slots run from 0 to 5, so 6 is one past the last and is refused too.
    EXPECT_FALSE(data.PrepareTavData(ana->GetID(), 6));
    ASSERT_TRUE(data.PrepareTavData(ana->GetID(), 2));
    const ENeighborhoodCustomChar& slot = construct.GetSlot(2);
    EXPECT_EQ(TavFirstName(*slot.GetCustomTavDescription()), u"Ana");
    EXPECT_EQ(TavLastName(*slot.GetCustomTavDescription()), u"Reed");
    EXPECT_EQ(slot.GetNeighborData().at(1), 4);
}

TEST_F(FamilyStore, ADescriptionIntoAPersonNeedsOneHeldBefore)
{
    // A person taken from the catalogue, whose selector has no description yet. The persons made
    // by Person would not show the first call's special case.
    Neighbor* plain = town.AddNewNeighbor(catalog.folder.GetSelectorByGUID(2000));
    ASSERT_NE(plain, nullptr);
    ASSERT_EQ(GetSelectorTavDescription(plain->GetSelector()), nullptr);
    TownTavDescription description(0);
    description.SetAgeInDays(20);
    SetTavFirstName(description, u"Ida");
    // Kept to show that the first call changes the selector and not the person's data.
    const short age = plain->GetNeighborPersonData(Neighbor::kAgeInDays);
    // With no description held, the call stores a copy and answers false. The second call finds
    // one, copies the age of 20 into the person and answers true.
    EXPECT_FALSE(data.SaveTavDescriptionToNeighbor(plain, &description));
    ASSERT_NE(GetSelectorTavDescription(plain->GetSelector()), nullptr) << "a copy is held from now on";
    EXPECT_EQ(plain->GetNeighborPersonData(Neighbor::kAgeInDays), age) << "the person is not told of it yet";

    EXPECT_TRUE(data.SaveTavDescriptionToNeighbor(plain, &description));
    EXPECT_EQ(plain->GetNeighborPersonData(Neighbor::kAgeInDays), 20);
    EXPECT_EQ(TavFirstName(*GetSelectorTavDescription(plain->GetSelector())), u"Ida");
    EXPECT_FALSE(data.SaveTavDescriptionToNeighbor(nullptr, &description));
    EXPECT_FALSE(data.SaveTavDescriptionToNeighbor(plain, nullptr));
}

// Pictures by name, each marked with its name's length.
struct NamedPictures : ThumbnailServices
{
    // Keeps the names in the order they were requested, including those that had no picture.
    std::vector<std::string> asked;
    std::unique_ptr<SelectorThumbnail> GetNamedThumbnail(const char* name) override
    {
        asked.emplace_back(name);
        // Stands for a picture that cannot be found, so a null result is tested as well.
        if (std::string(name) == "missing")
            return nullptr;
        auto picture = std::make_unique<SelectorThumbnail>();
        // Lets a test recognise the picture later: "thumb_ana" has nine characters, so its first
        // texel is 9.
        picture->texels[0] = static_cast<unsigned char>(asked.back().size());
        return picture;
    }
};

TEST_F(FamilyStore, ThePlayableHouseholdsTakeTheThumbnailsThePersonTableNames)
{
    Neighbor* ana = Person(u"Ana");
    Neighbor* ben = Person(u"Ben");
    Neighbor* cal = Person(u"Cal");
    Neighbor* dee = Person(u"Dee");
    // Has a row in the table but no household, so nothing may be loaded for this person.
    Neighbor* loner = Person(u"Loner");
    Household(1, {ana, ben});
    Household(6, {cal});
    Household(7, {dee});
    // Writes one table row as JSON, with the person's GUID as its key. The GUID is converted to
    // unsigned because the key field is declared u32.
    auto row = [](const char* name, const Neighbor* who, const char* thumbnail) {
        return std::string(R"({"name": ")") + name + R"(", "key": )" +
               std::to_string(static_cast<unsigned int>(who->GetGUID())) + R"(, "thumb": ")" + thumbnail + R"("})";
    };
    const std::string source =
        R"({"tables": [{"name": "RelationshipTable", "rowSize": 24, "fields": [
           {"name": "key", "type": "u32", "offset": 0}, {"name": "thumb", "type": "string", "offset": 4}],
           "rows": [)" +
        row("a", ana, "thumb_ana") + "," + row("b", ben, "missing") + "," + row("c", cal, "thumb_c") + "," +
        row("d", dee, "thumb_dee") + "," + row("e", loner, "thumb_loner") + "]}]}";
    tavsdisc::Bytes blob;
    std::string error;
    ASSERT_TRUE(tavsdisc::CompileCompactTables(source, blob, error)) << error;
    // Added before the image takes the blob's address, because growing the vector can move its
    // bytes. The size given to the image leaves this byte out.
    blob.push_back(0);
    EQImage image(blob.data(), static_cast<unsigned int>(blob.size() - 1));
    ASSERT_TRUE(ERQuickdata::FixupExQuickdata(image, blob.data()));
    const EQTableSet tables(&image, 16);
    NamedPictures pictures;
    SetThumbnailServices(&pictures);

    data.LoadPlayerFamilyThumbnails(false, &tables);
    EXPECT_TRUE(pictures.asked.empty()) << "without the load flag nothing is loaded";
    data.LoadPlayerFamilyThumbnails(true, &tables);
    // Sorted, so the order of loading does not matter, but a name requested twice would still
    // fail.
    std::multiset<std::string> asked(pictures.asked.begin(), pictures.asked.end());
    EXPECT_EQ(asked, (std::multiset<std::string>{"thumb_ana", "missing", "thumb_c"}))
        << "households 1 to 6 only, persons without a household none";
    ASSERT_NE(ana->GetSelector()->mpThumbnail, nullptr);
    EXPECT_EQ(ana->GetSelector()->mpThumbnail->texels[0], 9);
    // Ben's picture was requested and not found, which leaves him without one and does not stop
    // the loading for Cal.
    EXPECT_EQ(ben->GetSelector()->mpThumbnail, nullptr);
    EXPECT_NE(cal->GetSelector()->mpThumbnail, nullptr);
    EXPECT_EQ(dee->GetSelector()->mpThumbnail, nullptr);

    // Gives Dee a picture by hand, so the unloading has something outside households 1 to 6 that
    // it must leave in place.
    dee->GetSelector()->SetThumbnail(ana->GetSelector()->mpThumbnail.get());
    data.UnloadPlayerFamilyThumbnails();
    EXPECT_EQ(ana->GetSelector()->mpThumbnail, nullptr);
    EXPECT_EQ(cal->GetSelector()->mpThumbnail, nullptr);
    EXPECT_NE(dee->GetSelector()->mpThumbnail, nullptr) << "household 7 is not the player's";
    // The service is a local object, so it is uninstalled before it goes out of scope.
    SetThumbnailServices(nullptr);
}

} // namespace
