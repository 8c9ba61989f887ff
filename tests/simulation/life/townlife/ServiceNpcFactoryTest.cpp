/*
 * Creates service visitors through ServiceNpcFactory::CreateInstance in a small live town and
 * checks the record, look, name, skill and care duties each one ends up with. The fixture points
 * the global town services, object folder and neighborhood at its own members and withdraws them
 * again afterwards. The tests then go from the returned person to its neighbor record, or through
 * its selector to its look. Names come from the static banks of NameBank, so what a bank holds
 * when CreateInstance runs decides the expected name.
 */
#include "simulation/life/townlife/ServiceNpcFactory.h"

#include "simulation/base/tree/SimRand.h"

#include "simulation/objects/registry/ObjectFolder.h"
#include "simulation/person/motives/SkillManager.h"
#include "simulation/person/person/PersonManagers.h"
#include "simulation/town/neighborhood/Neighborhood.h"
#include "simulation/town/record/NameBank.h"
#include "simulation/town/record/Neighbor.h"
#include "simulation/town/record/TownTavDescription.h"
#include "simulation/town/services/TownServices.h"
#include "tests/simulation/person/PersonFixture.h"
#include "tests/simulation/person/SkillTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{

using Simulation::ServiceNpcFactory;

// Keeps only the low byte of each UTF-16 unit. That is enough for the plain ASCII names of these
// tests, but other characters would come out changed.
std::string Narrow(const std::u16string& text)
{
    return std::string(text.begin(), text.end());
}

// The globals hold addresses of this fixture's members, so the destructor has to clear them before
// the members go.
class ServiceVisitors : public persontest::Persons
{
protected:
    ServiceVisitors()
    {
        InstallTownServices(&catalogServices, &objectServices);
        SetObjectFolder(&catalog.folder);
        SetNeighborhood(&hood);
        Simulation::InstallPersonNeighborServices();
        // With a single name in each bank a draw has a known result: every drawn male name is Rex,
        // every female one Mae, and the last name is Stone.
        Simulation::NameBank::sMaleFirstNames = {EString("Rex")};
        Simulation::NameBank::sFemaleFirstNames = {EString("Mae")};
        Simulation::NameBank::sLastNames = {EString("Stone")};
    }
    ~ServiceVisitors() override
    {
        // The persons go first, while the neighborhood, folder and services are still installed.
        registry.KillAllObjects();
        Simulation::NameBank::sMaleFirstNames.clear();
        Simulation::NameBank::sFemaleFirstNames.clear();
        Simulation::NameBank::sLastNames.clear();
        SetNeighborServices(nullptr);
        SetNeighborhood(nullptr);
        SetObjectFolder(nullptr);
        InstallTownServices(nullptr, nullptr);
    }

    // The cast gives null when the selector's description is of another kind, so a caller that
    // cannot be sure checks the result before using it.
    static const TownTavDescription* LookOf(const cXPerson* person)
    {
        return dynamic_cast<const TownTavDescription*>(GetSelectorTavDescription(person->GetSelector()));
    }

    persontest::SkillTable skillTable{persontest::SkillTable::Row(ServiceNpcFactory::kHandinessSkill, 10, 10, 100)};
    TownCatalogServices catalogServices;
    TownObjectServices objectServices;
    Neighborhood hood;
};

// Each type its look, name, costume and extra; types outside 1 to 8 make
// nobody.
TEST_F(ServiceVisitors, EachTypeMakesItsVisitor)
{
    struct Case
    {
        // When made is false the test stops after the null check and the record count, so the
        // remaining fields of that row are not read. Types 0 and 9 are the values just outside the
        // valid range on either side.
        int type;
        bool made;
        int gender;
        const char* costume;
        const char* firstName; // "" for none
        bool ghost;
    };
    const Case cases[] = {
        {0, false, 0, "", "", false},
        {1, true, TownTavDescription::kGenderFemale, "maid", "Mae", false},
        {2, true, TownTavDescription::kGenderMale, "firefighter", "Rex", false},
        {3, true, TownTavDescription::kGenderMale, "grimreaper", "", true},
        {4, true, TownTavDescription::kGenderMale, "repairman", "Rex", false},
        {5, true, TownTavDescription::kGenderFemale, "", "Mae", false},
        {6, true, TownTavDescription::kGenderMale, "burglar", "Rex", false},
        {7, true, TownTavDescription::kGenderMale, "career_cop", "Rex", false},
        {8, true, TownTavDescription::kGenderMale, "repoman", "Rex", false},
        {9, false, 0, "", "", false},
    };
    for (const Case& c : cases)
    {
        // Counted before the call, to show that a refused type leaves no stray record in the
        // neighborhood.
        const size_t before = hood.GetNeighbors().size();
        cXPerson* person = ServiceNpcFactory::CreateInstance(c.type, nullptr);
        // One line covers both outcomes: a person where none is due fails just as a missing one
        // does. A null past this point is therefore an expected refusal.
        ASSERT_EQ(person != nullptr, c.made) << "type " << c.type;
        if (!person)
        {
            EXPECT_EQ(hood.GetNeighbors().size(), before) << "type " << c.type;
            continue;
        }
        const Neighbor* record = person->GetNeighbor();
        ASSERT_NE(record, nullptr) << "type " << c.type;
        // The link has to hold both ways, from person to record and from record back to person.
        EXPECT_EQ(record->GetPerson(), person);
        EXPECT_EQ(record->GetServiceNPCType(), c.type);
        EXPECT_EQ(record->IsGhost(), c.ghost) << "type " << c.type;
        const TownTavDescription* look = LookOf(person);
        ASSERT_NE(look, nullptr) << "type " << c.type;
        EXPECT_EQ(look->GetGender(), static_cast<unsigned int>(c.gender)) << "type " << c.type;
        EXPECT_EQ(look->GetCostume(), c.costume) << "type " << c.type;
        EXPECT_EQ(Narrow(TavFirstName(*look)), c.firstName) << "type " << c.type;
        // The name is held in two places, the look and the selector, and they must agree. For the
        // grim reaper both are empty although the male bank holds Rex.
        EXPECT_EQ(Narrow(person->GetSelector()->GetUserName()), c.firstName) << "type " << c.type;
    }
}

// A visitor made while another tav of the town goes by its first name
// draws again, so that the town tells its tavs apart by their first names;
// a bank with no free name left keeps the last draw.
TEST_F(ServiceVisitors, AVisitorDrawsAFirstNameNoOtherTavGoesBy)
{
    const cXPerson* first = ServiceNpcFactory::CreateInstance(Simulation::kServiceRepairman, nullptr);
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(Narrow(first->GetSelector()->GetUserName()), "Rex");
    // Seeded so that the second's first draw is the name the first goes by.
    Simulation::NameBank::sMaleFirstNames = {EString("Rex"), EString("Tom")};
    // Without a fixed seed the second repairman might draw Tom at once, and the test would pass
    // without any redraw. Random draws added before this creation could have the same effect.
    SeedRand(1);
    const cXPerson* second = ServiceNpcFactory::CreateInstance(Simulation::kServiceRepairman, nullptr);
    const cXPerson* third = ServiceNpcFactory::CreateInstance(Simulation::kServiceRepairman, nullptr);
    ASSERT_TRUE(second && third);
    EXPECT_EQ(Narrow(second->GetSelector()->GetUserName()), "Tom");
    EXPECT_EQ(Narrow(TavFirstName(*LookOf(second))), "Tom");
    // Both names taken: the third keeps its last draw.
    const std::string three = Narrow(third->GetSelector()->GetUserName());
    // Either name is correct here. What counts is that creation still finishes with a name from
    // the bank when none is free.
    EXPECT_TRUE(three == "Rex" || three == "Tom") << three;
}

// The grim reaper keeps the cleared look: no morph was drawn.
TEST_F(ServiceVisitors, TheGrimReaperKeepsAClearedLook)
{
    const cXPerson* reaper = ServiceNpcFactory::CreateInstance(Simulation::kServiceGrimReaper, nullptr);
    const cXPerson* maid = ServiceNpcFactory::CreateInstance(Simulation::kServiceMaid, nullptr);
    ASSERT_TRUE(reaper && maid);
    // The maid is the control: her morphs show that drawing works, so the reaper's zeros mean
    // something. One region other than zero is enough, as a single drawn value could itself be
    // zero.
    bool maidDrawn = false;
    for (int region = 0; region < ITavDescription::kMorphRegionCount; ++region)
    {
        EXPECT_EQ(LookOf(reaper)->GetMorphTargetValue(region), 0.0f) << region;
        maidDrawn = maidDrawn || LookOf(maid)->GetMorphTargetValue(region) != 0.0f;
    }
    EXPECT_TRUE(maidDrawn);
    EXPECT_TRUE(TavLastName(*LookOf(reaper)).empty());
}

// The level is read from the skill manager of the neighbor record, not from the person.
TEST_F(ServiceVisitors, TheRepairmanStartsWithTheHighestHandiness)
{
    cXPerson* repairman = ServiceNpcFactory::CreateInstance(Simulation::kServiceRepairman, nullptr);
    ASSERT_NE(repairman, nullptr);
    const Simulation::Skills::SkillManager* skills = Simulation::Skills::GetSkillManager(repairman->GetNeighbor());
    ASSERT_NE(skills, nullptr);
    EXPECT_EQ(skills->GetCurrentLevel(ServiceNpcFactory::kHandinessSkill), 10);
}

// A babysitter takes every baby of the caller's household into care, and
// nobody else of it.
TEST_F(ServiceVisitors, ABabysitterTakesTheHouseholdsBabiesIntoCare)
{
    Family* household = hood.MakeNewFamily();
    Neighbor* parent = nullptr;
    ASSERT_EQ(hood.AddNewCharacter(&parent, false), 0);
    ASSERT_EQ(hood.AddToFamily(parent, household), 0);
    std::vector<Neighbor*> babies;
    for (int i = 0; i < 2; ++i)
    {
        Neighbor* baby = nullptr;
        ASSERT_EQ(hood.AddNewCharacter(&baby, true), 0);
        baby->SetNeighborPersonData(Neighbor::kTavTypeIndex, Neighbor::kBaby);
        ASSERT_EQ(hood.AddToFamily(baby, household), 0);
        babies.push_back(baby);
    }
    // Gives each record a live person and links the two by hand: the record's id in the person's
    // data, the record on the person, and the person on the record.
    for (Neighbor* member : {parent, babies[0], babies[1]})
    {
        cXObject* person = registry.CreateNeighbor(member);
        ASSERT_NE(person, nullptr);
        person->SetPersonData(cXPerson::kRecordIdEntry, member->GetID());
        dynamic_cast<cXPerson*>(person)->SetNeighbor(member);
        member->SetPerson(person);
    }
    // Checks the setup itself: the registry must find the live person by the record's GUID and see
    // it as a baby before the sitter is made.
    ASSERT_TRUE(registry.GetPersonByGUID(babies[0]->GetGUID())->IsBaby());

    cXPerson* sitter = ServiceNpcFactory::CreateInstance(Simulation::kServiceBabysitter, parent);
    ASSERT_NE(sitter, nullptr);
    std::vector<Neighbor*> cared;
    sitter->GetNeighbor()->GetBabiesIAmCurrentlyResponsibleFor(cared);
    // Both lists are sorted by address because the order of care does not matter. Comparing them
    // whole also shows that the parent is not in care and no baby is listed twice.
    std::sort(cared.begin(), cared.end());
    std::sort(babies.begin(), babies.end());
    EXPECT_EQ(cared, babies);
    for (Neighbor* member : {parent, babies[0], babies[1]})
        hood.RemoveFromFamily(member, true);
}

} // namespace
