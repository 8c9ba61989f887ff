// The player's selection: who is selected, how the selection moves from one
// person to the next, and what the selected person may do with an object
// while it carries a baby.
#include "game/globals/PersonSelection.h"
#include "game/globals/EGlobal.h"

#include "anim/person/core/SAnimator2.h"
#include "game/save/OptionsRecon.h"
#include "presentation/camera/ETavsCam.h"
#include "simulation/base/chunk/ResFile.h"
#include "simulation/base/tree/cSimulator.h"
#include "simulation/life/careers/PersonCareerManager.h"
#include "simulation/life/spawner/SpawnerManager.h"
#include "simulation/objects/placement/cXMTObject.h"
#include "simulation/objects/registry/ObjectModule.h"
#include "simulation/person/autonomy/FBA.h"
#include "simulation/person/autonomy/ObjTestTav.h"
#include "simulation/person/person/cXPerson.h"
#include "simulation/person/services/PersonServices.h"
#include "simulation/town/household/Family.h"
#include "simulation/town/neighborhood/Neighborhood.h"
#include "simulation/town/record/Neighbor.h"
#include "simulation/world/grid/LotsLayout.h"

#include <algorithm>
#include <cstdlib>

namespace
{

// The highlight bit of the selected person.
constexpr int kSelectedHilite = 0x2;
// The neighbourhood variable that names the selected person's record.
constexpr int kSelectedNeighborVar = 4;
// The person data entry that names the person's record.
constexpr int kNeighborIdEntry = 12;
// The record's entry that asks for the fastest speed when its person is
// switched to.
constexpr int kFastSwitchEntry = 101;
// A desired facing that asks for none.
constexpr float kNoFacing = -10000.0f;
constexpr int kSwitchedAnimState = 9;
constexpr int kFastestSpeed = -3;
// Multi-tile kinds that offer the clicked part's or its group's interactions,
// not those of every part that leads a group.
constexpr unsigned int kOwnGroupKinds[] = {0x437u, 0x439u};

// Null for no person and also for an animator of another kind, so callers test the result before
// use.
SAnimator2* Animator(cXPerson* person)
{
    return person ? dynamic_cast<SAnimator2*>(person->GetAnimator()) : nullptr;
}

// Any missing link on the way gives null: no family, no member at the index, no module, or an
// object under that GUID that is not a person.
cXPerson* PersonOfMember(const ObjectModule* module, Family* family, int index)
{
    const FamilyMember* member = family ? family->GetIndexedMember(index) : nullptr;
    return member && module ? dynamic_cast<cXPerson*>(module->GetPersonByGUID(member->guid)) : nullptr;
}

// The member's person is its main object, is not going away and stands in
// the world.
bool CanTakeSelection(const cXPerson* person)
{
    return person && person->GetData(kFieldObjectID) == person->GetID() &&
           !person->GetMiscFlag(cXObject::kMiscKeepStateThroughCleanup) && person->IsInWorld();
}

void MarkSwitchTutorialPlayed()
{
    GetOptionsRecon().SetTutorialPlayed(kTutorialSwitchPerson, 1);
}

// The household is reached through the person's record, so a person without one belongs to no
// household here.
Family* HouseholdOf(cXPerson* person)
{
    const Neighbor* record = person ? person->GetNeighbor() : nullptr;
    return record ? record->GetFamily() : nullptr;
}

// Adds to the list without emptying it, which lets a multi-tile object be gathered part by part.
void AppendInteractions(cXPerson* person, cXObject* object, InteractionList& list, int max, bool flag)
{
    ObjTestTav test(person, object);
    test.AppendInteractionsForMenu(list, max, flag);
}

} // namespace

// The ordinary selection: it also resets the person's awareness and cancels what it was doing,
// which the restoring one leaves alone.
void EGlobal::SetSelectedPerson(cXPerson* person)
{
    Select(person, false);
}

void EGlobal::RestoreSelectedPerson(cXPerson* person)
{
    Select(person, true);
}

// Moves everything that marks the selected person together: the member pointer, the highlight bit,
// player control, the simulator's global and the neighbourhood variable. Choosing the person
// already selected changes nothing. `SwitchPerson` adds the camera, screens and speed on top of
// this.
void EGlobal::Select(cXPerson* person, bool restoring)
{
    cSimulator* simulator = GetSimulator();
    if (!person)
    {
        // The person let go keeps its highlight and its player control: the
        // next selection takes them off it.
        m_pSelectedPerson = nullptr;
        // Object id 0 says that nobody is selected. The neighbourhood variable is not touched on
        // this path and keeps the last record's id.
        if (simulator)
            simulator->SetGlobal(cSimulator::kGlobalSelectedPerson, 0);
        return;
    }
    if (person == m_pSelectedPerson)
        return;
    cXPerson* previous = m_pSelectedPerson;
    if (previous)
    {
        // Only the selection's own bit is cleared; other highlight bits on the person stay as they
        // were.
        previous->SetHilite(previous->GetHilite() & ~kSelectedHilite);
        if (SAnimator2* animator = Animator(previous))
            animator->SetPlayerControl(false);
        // The person given back chooses for itself again soon.
        previous->GetFBA().SetNextAutonomyUpdate();
    }
    m_pSelectedPerson = person;
    SpawnerManager& spawner = GetSpawnerManager();
    // A person that already has its tav only has the town's spawner called for it. Another gets
    // one assigned, at the teleport spot when that is switched on, otherwise at the person's own
    // position.
    if (spawner.IsTavSpawned(person))
    {
        if (Simulation::SpawnerManager* town = Simulation::GetTownSpawner())
            town->SpawnTavIfPermanent(static_cast<unsigned int>(person->GetID()));
    }
    else
    {
        const EVec3 at = start_at_teleport_location ? EVec3(teleport_tav_x, teleport_tav_y, 0.0f)
                                                    : Simulation::SpawnerManager::PositionOf(person);
        spawner.AssignTav(person->GetID(), at, false, Simulation::SpawnerManager::kSpawnPriorityNormal,
                          Simulation::SpawnerManager::kSpawnFlagKeep, 0, 0, 0);
    }
    // The player's lot follows the person only when nobody was selected before, as on the first
    // selection. Moving from one person to another leaves the lot alone, and so does a home whose
    // id is not above 0.
    if (!previous)
        if (const AbstractLot* home = person->GetHomeLot(); home && home->GetLogicalLotID() > 0)
            GetLotsLayout().SetPlayerLogicalLotToId(home->GetLogicalLotID());
    person->SetHilite(person->GetHilite() | kSelectedHilite);
    if (SAnimator2* animator = Animator(person))
    {
        animator->SetPlayerControl(true);
        if (!restoring)
            animator->ResetAwarenessManager();
    }
    if (mSelectionHooks.grabMarker)
        mSelectionHooks.grabMarker(person);
    // A restored person keeps its route and its queued actions; a newly chosen one drops them.
    if (!restoring)
        person->CancelRoutingAndFurtherActions();
    if (simulator)
        simulator->SetGlobal(cSimulator::kGlobalSelectedPerson, person->GetID());
    // This variable takes the id of the record, whereas the simulator's global above takes the
    // object id. A person without a record leaves the variable as it was.
    if (Neighborhood* town = GetNeighborhood(); town && person->GetNeighbor())
        town->SetNeighborhoodVar(kSelectedNeighborVar, person->GetNeighbor()->GetID());
}

// The full change of person, with the camera, screens, direct control and speed following the
// selection. It does nothing for the person already selected, or while the camera is still busy
// with an earlier switch.
void EGlobal::SwitchPerson(cXPerson* person)
{
    if (!person || person == m_pSelectedPerson || (m_pCam && m_pCam->IsTavSwitchingInProgress()))
        return;
    // The person being left must be dealt with first: `SetSelectedPerson` overwrites the pointer
    // this reads.
    if (cXPerson* previous = m_pSelectedPerson)
        if (SAnimator2* animator = Animator(previous))
        {
            if (!animator->IsSimulatorControlled())
                animator->StartDefaultIdle();
            animator->SetDesiredFacing(kNoFacing);
            animator->SetDesiredAnimState(kSwitchedAnimState);
        }
    SetSelectedPerson(person);
    // The `grabMarker` hook runs inside the selection, so the steps below go on only if this
    // person is still the selected one.
    if (m_pSelectedPerson != person)
        return;
    Neighborhood* town = GetNeighborhood();
    // Joins person and record in both directions. It comes before the career and speed steps
    // because those read the record through the person.
    if (Neighbor* record = town ? town->FindNeighborByID(person->GetPersonData(kNeighborIdEntry)) : nullptr)
    {
        person->SetNeighbor(record);
        record->SetPerson(person);
    }
    if (mSelectionHooks.closeScreens)
        mSelectionHooks.closeScreens();
    // Direct control goes with the selection, from the middle of the tile
    // the person stands on.
    const FTilePt tile = person->GetLocation();
    // The axes change places and are divided by 16: a location with y 40 and x 24 gives the vector
    // (2.5, 1.5, 0).
    if (mSelectionHooks.handDirectControl)
        mSelectionHooks.handDirectControl(
            person, EVec3(static_cast<float>(tile.y) * 0.0625f, static_cast<float>(tile.x) * 0.0625f, 0.0f));
    // A person the player takes out of a car that carries it nowhere (not
    // its household's trip, not its carpool) stands on its feet again.
    if (person->IsInVehicle() && !person->GetTransportationMgr().IsPassengerOnBoard(person))
    {
        // Having no career manager counts as having no carpool, so the entry is reset in that case
        // as well.
        auto* career = Simulation::Careers::GetPersonCareerManager(person->GetNeighbor());
        if (!career || !career->GetTransport().IsPassengerOnBoard(person))
            person->SetPersonData(cXPerson::kWaterStateEntry, 0);
    }
    if (m_pCam)
        m_pCam->SwitchPerson();
    if (cSimulator* simulator = GetSimulator())
    {
        const Neighbor* record = person->GetNeighbor();
        // Only the value 1 in the record's entry asks for the fastest speed; any other value, or
        // no record, sets speed 0.
        simulator->SetSpeed(record && record->GetNeighborPersonData(kFastSwitchEntry) == 1 ? kFastestSpeed : 0);
    }
    person->SendActionQueueToTavSwitcher();
}

// Answers the member index, or -1 when there is none. The null test on the person matters: members
// without a person in the module also come back as null, and a null person would match the first
// of them.
int EGlobal::GetFamilyIndexOfPerson(ObjectModule* module, Family* family, const cXPerson* person) const
{
    if (!person || !family)
        return -1;
    for (int i = 0; i < family->CountMembers(); ++i)
        if (PersonOfMember(module, family, i) == person)
            return i;
    return -1;
}

// Looks forward from the index, wrapping at the end, for a member fit for selection. Answers null
// when nobody else qualifies. The last parameter is not used.
cXPerson* EGlobal::FindNextInFamily(Family* family, int index, cXPerson* except, bool) const
{
    const ObjectModule* module = ObjectModule::Get();
    const int count = family ? family->CountMembers() : 0;
    if (count <= 0)
        return nullptr;
    // With 4 members, index 2 visits 3, 0 and 1 and stops on coming back to 2; index -1 visits 0
    // to 3.
    int i = index + 1 >= count ? 0 : index + 1;
    // At most one round: a person whose index is not in the household (-1)
    // still sees every member once.
    for (int seen = 0; seen < count; ++seen)
    {
        if (i == index)
            break;
        cXPerson* person = PersonOfMember(module, family, i);
        // Comparing with `except` still matters when the index is -1, as the walk then has no own
        // place to stop at.
        if (person != except && CanTakeSelection(person))
            return person;
        i = i + 1 >= count ? 0 : i + 1;
    }
    return nullptr;
}

// Answers `from` itself when switching is not allowed, and null when the household has nobody else
// to offer. `AdvanceSelectedPerson` takes both as no move.
cXPerson* EGlobal::FindNextSelectablePerson(cXPerson* from, bool flag) const
{
    ObjectModule* module = ObjectModule::Get();
    if (!module || !module->IsSelectionSwitchingAllowed())
        return from;
    Family* family = HouseholdOf(from);
    return FindNextInFamily(family, GetFamilyIndexOfPerson(module, family, from), from, flag);
}

bool EGlobal::AdvanceSelectedPerson()
{
    ObjectModule* module = ObjectModule::Get();
    if (!module || !module->IsSelectionSwitchingAllowed() || !m_pSelectedPerson)
        return false;
    cXPerson* next = FindNextSelectablePerson(m_pSelectedPerson, false);
    if (!next || next == m_pSelectedPerson)
        return false;
    // Marked only once a different person has been found, so a press that moves nothing does not
    // count as having played the tutorial.
    MarkSwitchTutorialPlayed();
    SetSelectedPerson(next);
    return true;
}

// Walks down from the member before the index to member 0 and does not wrap. A negative index
// starts at the end: with 4 members, -1 visits 3, 2, 1, 0, index 2 visits 1 and 0, and index 0
// visits nobody.
bool EGlobal::SelectPrevInFamily(Family* family, int index)
{
    const ObjectModule* module = ObjectModule::Get();
    const int count = family ? family->CountMembers() : 0;
    for (int i = (index < 0 ? count : index) - 1; i >= 0; --i)
    {
        cXPerson* person = PersonOfMember(module, family, i);
        // `CanTakeSelection` has to come first, since it turns away null before the later tests
        // use the person. The last two tests are stricter than the forward search, which does not
        // make them.
        if (!CanTakeSelection(person) || person == m_pSelectedPerson || person->GetData(kFieldNoInteractions) != 0 ||
            !person->IsSelectableByPlayer())
            continue;
        MarkSwitchTutorialPlayed();
        SetSelectedPerson(person);
        return true;
    }
    return false;
}

// Steps backwards, first within the selected person's household and then through the town's
// others, whereas `AdvanceSelectedPerson` stays within one household. A selected person found in
// no household starts from the last member of household 0.
bool EGlobal::ReverseSelectedPerson()
{
    ObjectModule* module = ObjectModule::Get();
    Neighborhood* town = GetNeighborhood();
    if (!module || !module->IsSelectionSwitchingAllowed() || !town)
        return false;
    const int households = town->GetNumFamilies();
    int h = 0;
    int member = -1;
    for (int i = 0; i < households; ++i)
        if (const int at = GetFamilyIndexOfPerson(module, town->GetFamilyByIndex(i), m_pSelectedPerson); at >= 0)
        {
            h = i;
            member = at;
            break;
        }
    if (SelectPrevInFamily(town->GetFamilyByIndex(h), member))
        return true;
    // Goes back through the households, each from its last member. With 3 households and h at 0
    // the order is 2, 1, 0: the final round returns to the starting one, so members after the
    // selected person get their turn. As k is at most the number of households, the sum cannot be
    // negative before the remainder.
    for (int k = 1; k <= households; ++k)
        if (SelectPrevInFamily(town->GetFamilyByIndex((households + h - k) % households), -1))
            return true;
    // For a person already selected this returns at once; with nobody selected it writes 0 to the
    // simulator's global again.
    SetSelectedPerson(m_pSelectedPerson);
    return false;
}

// True when the carried-baby limit applies to the object: the person's slot 0 holds a baby, and
// the object is neither that baby nor a person. Those two are left out, so their interactions are
// not held to the GUID list.
bool HaveInteractionWithBabyInArms(cXPerson* person, cXObject* object)
{
    const cXObject* carried = person ? person->GetContainedObject(0) : nullptr;
    return carried && carried->IsBaby() && carried != object && object && !object->IsPerson();
}

// The object's GUID alone decides, by its place in the list; the person is not looked at.
bool IsInteractionValidWithBabyInArms(cXPerson*, cXObject* object)
{
    if (!object)
        return false;
    const unsigned int guid = object->GetGUID();
    return std::find(std::begin(objectGuidBabyInArmsInteraction), std::end(objectGuidBabyInArmsInteraction), guid) !=
           std::end(objectGuidBabyInArmsInteraction);
}

// Works for the selected person; with nobody selected the list is left as it came.
void CollectInteractionsForObject(cXObject* object, InteractionList& list, int max)
{
    if (cXPerson* selected = _globals.GetSelectedPerson())
        CollectInteractionsForObject(object, list, selected, max, false);
}

// Adds what the person can do with the object to the list. An object that takes several tiles may
// offer the interactions of several parts, and its kind and the clicked part decide which.
void CollectInteractionsForObject(cXObject* object, InteractionList& list, cXPerson* person, int max, bool flag)
{
    if (!object || !person)
        return;
    if (HaveInteractionWithBabyInArms(person, object) && !IsInteractionValidWithBabyInArms(person, object))
        return;
    // Entries already in the list do not count against `max` in the walk: with 3 there before and
    // a `max` of 10, it ends once the list holds 13.
    const int start = list.size();
    auto* parts = object->IsMultiTile() ? dynamic_cast<cXMTObject*>(object) : nullptr;
    if (!parts)
    {
        AppendInteractions(person, object, list, max, flag);
        return;
    }
    const short group = object->GetDefField(ObjDefinition::kGroupIDOffset);
    const ObjDefinitionExtension extension = object->GetDef().GetExtension();
    const bool special = extension && extension.SharesInstance();
    const unsigned int guid = object->GetGUID();
    const bool ownGroupOnly =
        std::find(std::begin(kOwnGroupKinds), std::end(kOwnGroupKinds), guid) != std::end(kOwnGroupKinds);
    // Starts from the object's first part, whichever was clicked, and takes those whose group id
    // passes the test. The limit is looked at after each part that was taken.
    auto walk = [&](auto takes) {
        for (cXMTObject* part = parts->GetFirstMultiTileObject(); part; part = part->GetNextMultiTileObject())
        {
            if (!takes(part->GetDefField(ObjDefinition::kGroupIDOffset)))
                continue;
            AppendInteractions(person, part, list, max, flag);
            if (list.size() - start >= max)
                return;
        }
    };
    // A negative group id marks a part that leads its group. An ordinary static object offers
    // every leading part. For dynamic, listed or instance-sharing objects, a clicked leader brings
    // in only leaders with its own number, so -2 takes -2 but neither -1 nor 2. A clicked part
    // that leads nothing offers its own interactions alone.
    if (!parts->IsDynamic() && !ownGroupOnly && !special)
        walk([](short value) { return value < 0; });
    else if (group < 0)
        walk([group](short value) { return value < 0 && std::abs(value) == std::abs(group); });
    else
        AppendInteractions(person, object, list, max, flag);
}
