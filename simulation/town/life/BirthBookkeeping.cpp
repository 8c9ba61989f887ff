/*
 * Turns a newborn's record into a child record and ties that child to its family. The hook checks
 * the two live objects and passes on their records. The baby is first given all that the
 * transition reads from it: household, gender and copies of both parents' descriptions. Only after
 * the child exists is the baby deleted, and the relations, moodlets and naming step then work on
 * the child.
 */
#include "simulation/town/life/BirthBookkeeping.h"

#include "simulation/objects/object/cXObject.h"
#include "simulation/town/neighborhood/Globs.h"
#include "simulation/town/neighborhood/Neighborhood.h"
#include "simulation/town/record/ITavDescription.h"
#include "simulation/town/record/Neighbor.h"
#include "simulation/town/services/LifeServices.h"
#include "simulation/town/services/TownServices.h"

#include <vector>

namespace
{
constexpr int kMoodletLabour = 9;
constexpr int kMoodletItsABoy = 102;
constexpr int kMoodletItsAGirl = 103;
constexpr int kBirthOrigin = 106;
constexpr int kNamingUiMode = 3;

ITavDescription* CopyOf(const Neighbor* record)
{
    const ITavDescription* description = record ? GetSelectorTavDescription(record->GetSelector()) : nullptr;
    return CopyTavDescription(description);
}
} // namespace

Neighbor* RecordBirth(Neighbor* mother, Neighbor* baby)
{
    Neighborhood* town = GetNeighborhood();
    if (!town || !mother || !baby || mother == baby)
        return nullptr;
    LifeServices& life = GetLifeServices();
    if (mother->GetFamily())
        town->AddToFamily(baby, mother->GetFamily());
    baby->SetMotherDescription(CopyOf(mother));
    baby->SetNeighborPersonData(Neighbor::kGender, mother->GetNeighborPersonData(Neighbor::kBabyGender));
    const bool boy = baby->IsMale();
    const int moodlet = boy ? kMoodletItsABoy : kMoodletItsAGirl;
    life.RemoveMoodlet(mother, kMoodletLabour);
    life.AddMoodlet(mother, moodlet, kBirthOrigin);

    Neighbor* biological = GUIDToNeighbor(mother->GetBabyBiologicalFatherGuid());
    // Without a known male biological father the mother's description fills both parent slots, so
    // the child is then built from her looks alone.
    baby->SetFatherDescription(CopyOf(biological && biological->IsMale() ? biological : mother));

    Neighbor* child = baby->ManageBabyToChildTransition();
    if (!child)
        return nullptr;
    if (child->GetPerson())
        life.SetNewFamilyMember(child->GetPerson());
    mother->SetParentTo(child);
    // The child was built from this record, so deletion has to wait until here.
    town->DeleteCharacter(baby);
    baby = nullptr;

    Neighbor* partner = mother->GetPartner();
    // A male partner takes the father's place even when another man is the biological father,
    // whose description still shaped the child.
    Neighbor* father = partner && partner->IsMale() ? partner : biological;
    if (father && father->IsMale())
    {
        father->SetParentTo(child);
        life.AddMoodlet(father, moodlet, kBirthOrigin);
    }
    else
    {
        father = nullptr;
    }
    std::vector<Neighbor*> siblings;
    for (auto it = town->NeighborsBegin(); it != town->NeighborsEnd(); ++it)
    {
        Neighbor* other = *it;
        // The child must be left out by name, since the mother already counts as its parent. One
        // shared parent is enough to be a sibling.
        if (other && other != child && other != mother && other != father &&
            (mother->IsParentTo(other) || (father && father->IsParentTo(other))))
            siblings.push_back(other);
    }
    for (Neighbor* sibling : siblings)
    {
        sibling->SetSiblingTo(child);
        life.AddMoodlet(sibling, moodlet, kBirthOrigin);
    }

    life.NotifyJustBorn(child);
    life.ShowTutorialWindow(boy ? "Tutorial_CongratsItsABoy" : "Tutorial_CongratsItsAGirl", LifeServices::kNoCallback);
    life.SetNeighborToBeNamed(child);
    life.CustomUiMode(kNamingUiMode);
    return child;
}

void TownBirthHook::OnBirth(cXObject* mother, cXObject* baby)
{
    if (mother && baby && mother->IsPerson() && baby->IsBaby())
        RecordBirth(mother->GetNeighbor(), baby->GetNeighbor());
}
