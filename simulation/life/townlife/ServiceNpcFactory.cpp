/*
 * Makes the service people of the town, such as maids and repairmen, from a table row for each
 * type. CreateInstance makes a town record, dresses and names its description, copies that into
 * the record and then creates the person and ties the two together. The order matters, since each
 * step builds on the one before it. SetRandomName also serves callers outside the factory.
 */
#include "simulation/life/townlife/ServiceNpcFactory.h"

#include "simulation/objects/catalog/ObjSelector.h"
#include "simulation/objects/registry/ObjectModule.h"
#include "simulation/person/motives/CommodityManager.h"
#include "simulation/person/motives/SkillManager.h"
#include "simulation/person/person/cXPerson.h"
#include "simulation/town/household/Family.h"
#include "simulation/town/neighborhood/Globs.h"
#include "simulation/town/neighborhood/Neighborhood.h"
#include "simulation/town/neighborhood/TownNames.h"
#include "simulation/town/record/ITavDescription.h"
#include "simulation/town/record/Neighbor.h"
#include "simulation/town/services/TownServices.h"

namespace Simulation
{

namespace
{

enum Randomise
{
    kLookFixed,   // Randomize(false)
    kLookRandom,  // Randomize(true)
    kLookCleared, // left as cleared
};

// What sets one service apart in looks; a null costume leaves the clothes as they are.
struct ServiceRow
{
    unsigned int ageGender;
    Randomise look;
    bool randomName;
    const char* costume;
};

// Indexed by the service type; row 0 is never used.
constexpr ServiceRow kServiceRows[] = {
    {0, kLookCleared, false, nullptr},         {0x2010, kLookFixed, true, "maid"},
    {0x1010, kLookFixed, true, "firefighter"}, {0x1010, kLookCleared, false, "grimreaper"},
    {0x1010, kLookFixed, true, "repairman"},   {0x2004, kLookRandom, true, nullptr},
    {0x1010, kLookFixed, true, "burglar"},     {0x1010, kLookFixed, true, "career_cop"},
    {0x1010, kLookFixed, true, "repoman"},
};

ITavDescription* LookOf(const Neighbor* record)
{
    return record ? GetSelectorTavDescription(record->GetSelector()) : nullptr;
}

// The babies of the caller's household, by their live persons.
void TakeBabiesIntoCare(Neighbor* sitter, const Neighbor* caller)
{
    Family* household = caller ? caller->GetFamily() : nullptr;
    ObjectModule* registry = ObjectModule::Get();
    if (!household || !registry)
        return;
    // A member without a live person is skipped, since the person is what tells whether it is a
    // baby. The sitter is then given the record.
    for (int i = 0; i < household->CountMembers(); ++i)
    {
        const FamilyMember* member = household->GetIndexedMember(i);
        const cXObject* person = member ? registry->GetPersonByGUID(member->guid) : nullptr;
        if (person && person->IsBaby())
            if (Neighbor* baby = GUIDToNeighbor(member->guid))
                sitter->AddBabyUnderCare(baby);
    }
}

} // namespace

void SetRandomName(Neighbor* record)
{
    ITavDescription* look = LookOf(record);
    if (!look)
        return;
    look->RandomizeName();
    // May change the first name just drawn, so the selector's copies are made afterwards.
    DrawFreeFirstName(record, *look);
    if (ObjSelector* kind = record->GetSelector())
    {
        kind->SetUserName(TavFirstName(*look));
        kind->SetUserLastName(TavLastName(*look));
    }
}

cXPerson* ServiceNpcFactory::CreateInstance(int type, Neighbor* family)
{
    // Keeps the index within the table, whose row 0 belongs to no service.
    if (type <= kServiceNone || type > kServiceRepoman)
        return nullptr;
    const ServiceRow& row = kServiceRows[type];
    Neighborhood* town = GetNeighborhood();
    ObjectModule* registry = ObjectModule::Get();
    Neighbor* record = nullptr;
    // AddNewCharacter reports success as 0 and hands the record back through the pointer.
    if (!town || !registry || town->AddNewCharacter(&record, false) != 0 || !record)
        return nullptr;
    ITavDescription* look = LookOf(record);
    if (look)
    {
        // The description is cleared before it is randomised, and the costume goes on later so
        // that the random look does not replace it.
        look->ClearTav(row.ageGender, false, true);
        if (row.look != kLookCleared)
            look->Randomize(row.look == kLookRandom);
    }
    if (row.randomName)
        SetRandomName(record);
    if (look && row.costume)
        look->ChangeToCostume(row.costume);
    record->SetServiceNPCType(static_cast<short>(type));
    // Done once look, name and costume are settled, so the record takes the finished description.
    if (look)
        record->CopyDataFromTavDescription(look);
    // Marked before the person is created, so the record is already a ghost when CreateNeighbor
    // receives it.
    if (type == kServiceGrimReaper)
        record->SetIsGhost(true);
    auto* person = dynamic_cast<cXPerson*>(registry->CreateNeighbor(record));
    if (!person)
    {
        // No person of the kind: the record goes with it rather than stay a
        // visitor nobody can meet.
        town->DeleteCharacter(record);
        return nullptr;
    }
    // The link is kept both ways: the person holds the record and its id, and the record holds the
    // person.
    person->SetPersonData(cXPerson::kRecordIdEntry, record->GetID());
    person->SetNeighbor(record);
    record->SetPerson(person);
    // The record's managers are made once it has its person, as a loaded
    // record's are, so that a save and its reload hold the same managers;
    // the skill points need them.
    record->InitializeManagers();
    if (CommodityManager* commodities = GetCommodityManager(record))
        commodities->AddMissingTraits();
    // Skill points go to the repairman alone, and a record without a skill manager goes without
    // them.
    if (type == kServiceRepairman)
        if (Skills::SkillManager* skills = Skills::GetSkillManager(record))
            skills->AddSkillPoints(kHandinessSkill, kRepairmanHandiness, false, true);
    // The babysitter is the one type that uses the calling family's tav; a null caller means no
    // babies to take.
    if (type == kServiceBabysitter)
        TakeBabiesIntoCare(record, family);
    return person;
}

} // namespace Simulation
