/*
 * Story actions that merge, split, house, unhouse, remove and create whole households. Each
 * constructor picks its subjects and, where needed, describes the household as it would become;
 * UpdateDemographics applies that description to measurement copies without touching the town, and
 * Execute makes the real change. Time may pass between the two, so IsValid or Execute tests the
 * subjects again. Factories turn an action key into an action, and the search contexts are the
 * filters for the random picks. CreateAndMoveIn chains two of the actions, handing the household
 * made by the first to the second.
 */
#include "simulation/life/story/HouseholdActions.h"

#include "simulation/base/common/StackString.h"
#include "simulation/life/careers/PersonCareerManager.h"
#include "simulation/life/story/Demographic.h"
#include "simulation/life/story/StoryProgressionManager.h"
#include "simulation/objects/object/cXObject.h"
#include "simulation/person/services/PersonServices.h"
#include "simulation/social/relationships/Relationship.h"
#include "simulation/social/relationships/RelationshipManager.h"
#include "simulation/town/neighborhood/Globs.h"
#include "simulation/town/record/ITavDescription.h"
#include "simulation/town/services/HouseholdServices.h"
#include "simulation/town/services/TownServices.h"

#include <algorithm>
#include <cstring>

namespace Simulation
{
namespace StoryProgression
{

namespace
{

bool Is(const char* key, const char* name)
{
    // A null key matches no action.
    return key && std::strcmp(key, name) == 0;
}

LTR::Names StateBetween(const Neighbor* a, const Neighbor* b)
{
    Socializing::RelationshipManager* relationships = GetRelationshipManager();
    Socializing::Relationship* pair =
        a && b && relationships ? relationships->GetRelationship(a->GetGUID(), b->GetGUID(), false) : nullptr;
    // kNone also stands for a missing person, a missing manager and a pair that has no
    // relationship.
    return pair ? pair->GetLTR().GetState() : LTR::kNone;
}

void DescribeMembers(const FamilyImpl* household, std::vector<Neighbor*>& out)
{
    // Appends to out, so several households can be described into one list, as a merge does.
    for (Neighbor* tav : HouseholdTerms::Members(household))
        out.push_back(tav);
}

// The neighbourhood removes only a household that holds no house: one that
// leaves the town gives its lot up first, or it would stay on the lot,
// empty or with its people gone.
void DestroyHousehold(FamilyImpl* household)
{
    if (!household)
        return;
    household->SetHouseNumber(0);
    household->DestroyFamily();
}

} // namespace

// ---------------------------------------------------------------------------
// Shared terms

int HouseholdTerms::SizeLimit()
{
    return HouseholdCreationSpec::GetLargestHouseholdSize();
}

bool HouseholdTerms::LivesOutOfTown(const FamilyImpl* household)
{
    // False for null as well, so a caller that wants a household living in town has to test the
    // pointer itself.
    return household && LotsLayout::IsLotOutOfTown(household->GetHouseNumber());
}

Neighbor* HouseholdTerms::Find(int guid)
{
    Neighborhood* town = GetNeighborhood();
    // GUID 0 means nobody and is not looked up.
    return town && guid != 0 ? town->FindNeighborByGUID(guid) : nullptr;
}

// Members are found through their GUIDs, and one without a record is skipped, so the result can be
// shorter than CountMembers says.
std::vector<Neighbor*> HouseholdTerms::Members(const FamilyImpl* household)
{
    std::vector<Neighbor*> members;
    if (household)
        for (const FamilyMember& member : household->GetMembers())
            if (Neighbor* tav = Find(member.guid))
                members.push_back(tav);
    return members;
}

bool HouseholdTerms::HasPregnantMember(const FamilyImpl* household)
{
    for (const Neighbor* tav : Members(household))
        if (tav->IsPregnant())
            return true;
    return false;
}

bool HouseholdTerms::SelectedTavExists()
{
    return GetHouseholdServices().GetSelectedRecord() != nullptr;
}

bool HouseholdTerms::IsHouseLot(int lot)
{
    LotsLayout* layout = LotsLayout::Instance();
    // Lot 0, out-of-town lots and a layout that is not yet built are ruled out before the lot is
    // looked up.
    if (lot == 0 || LotsLayout::IsLotOutOfTown(lot) || !layout || !layout->IsBuilt())
        return false;
    const AbstractLot* node = layout->GetLot(lot);
    return node && node->IsHouseLot();
}

// ---------------------------------------------------------------------------
// Merging two households

bool MergeHouseholds::PrimaryHouseholdSearchContext::IsValid(FamilyImpl* household) const
{
    // Strictly below the limit, so there is room for at least one more person.
    return household && household->CountMembersIncludingPregnancy() < HouseholdTerms::SizeLimit();
}

bool MergeHouseholds::SecondaryHouseholdSearchContext::IsValid(FamilyImpl* household) const
{
    if (!household || !mpPrimary || household == mpPrimary)
        return false;
    // The sum may reach the limit but not pass it: were the limit 8, a primary counting 5 could
    // take in a household counting 3 but not one counting 4. Pregnancies count, so a birth does
    // not overfill the merged household.
    if (household->CountMembersIncludingPregnancy() + mpPrimary->CountMembersIncludingPregnancy() >
        HouseholdTerms::SizeLimit())
        return false;
    // Merging into an out-of-town primary takes the secondary's people out of town, and a
    // household with a pregnant member is not moved out that way, the same rule MoveOutHousehold's
    // search keeps.
    return !HouseholdTerms::LivesOutOfTown(mpPrimary) || !HouseholdTerms::HasPregnantMember(household);
}

void MergeHouseholds::Factory::GetActionKeys(std::vector<const char*>& keys)
{
    keys.push_back(kKey);
}

StoryAction* MergeHouseholds::Factory::CreateAction(const char* key, const ActionTuning* tuning)
{
    return Is(key, kKey) ? new MergeHouseholds(tuning) : nullptr;
}

MergeHouseholds::MergeHouseholds(const ActionTuning* tuning) : StoryAction(tuning)
{
    // The primary is picked first because the secondary's filter measures room and identity
    // against it. If either pick fails, mCombined stays unfilled and IsValid refuses the action.
    mpPrimary = SelectRandomHousehold(PrimaryHouseholdSearchContext());
    if (!mpPrimary)
        return;
    mpSecondary = SelectRandomHousehold(SecondaryHouseholdSearchContext(mpPrimary));
    if (!mpSecondary)
        return;
    mCombined.MakeFromHousehold(mpPrimary);
    HouseholdCreationSpec secondary;
    secondary.MakeFromHousehold(mpSecondary);
    // The description begins as the primary's and only gains members, so the merged household is
    // predicted as the primary grown larger.
    mCombined.members.insert(mCombined.members.end(), secondary.members.begin(), secondary.members.end());
}

bool MergeHouseholds::IsValid() const
{
    if (!mpPrimary || !mpSecondary)
        return false;
    // The household being played is never merged, on either side.
    FamilyImpl* active = GetActiveHousehold();
    if (mpPrimary == active || mpSecondary == active)
        return false;
    // Sizes and pregnancies may have changed since the constructor ran, so the pair goes through
    // the search filter once more.
    return SecondaryHouseholdSearchContext(mpPrimary).IsValid(mpSecondary);
}

float MergeHouseholds::GetMultiplier()
{
    if (!mpPrimary || !mpSecondary)
        return 1.0f;
    float multiplier = 1.0f;
    const std::vector<Neighbor*> members = HouseholdTerms::Members(mpPrimary);
    // A couple living on its own merges readily.
    if (members.size() == 2 && members[0]->IsTeenOrAbove() && members[1]->IsTeenOrAbove() &&
        (members[0]->GetPartnerGUID() == members[1]->GetGUID() ||
         members[1]->GetPartnerGUID() == members[0]->GetGUID()))
        multiplier = 2.0f;
    // Ties to the active household make the merge less likely, once for each side. A couple with
    // both sides tied gets 2.0 x 0.75 x 0.75 = 1.125.
    if (HouseholdTerms::SelectedTavExists())
    {
        FamilyImpl* active = GetActiveHousehold();
        if (HasSignificantRelationship(active, mpPrimary))
            multiplier *= 0.75f;
        if (HasSignificantRelationship(active, mpSecondary))
            multiplier *= 0.75f;
    }
    return multiplier;
}

void MergeHouseholds::UpdateDemographics(std::vector<Demographic*>& demographics)
{
    if (!mpPrimary || !mpSecondary)
        return;
    for (Demographic* demographic : demographics)
    {
        // The people stay in town, so only the household counts change: the secondary disappears
        // and the primary takes the combined form. No person is removed or added.
        demographic->Remove(mpSecondary);
        demographic->Modify(mpPrimary, mCombined);
    }
}

void MergeHouseholds::Execute()
{
    Neighborhood* town = GetNeighborhood();
    if (!town || !IsValid())
        return;
    // Each pass takes the front member out of the secondary, so the list shrinks until the count
    // is 0. Iterating over the list directly would break as members leave it.
    while (mpSecondary->CountMembers() > 0)
    {
        const int guid = mpSecondary->GetMembers().front().guid;
        Neighbor* tav = HouseholdTerms::Find(guid);
        if (!tav || town->RemoveFromFamily(tav, false) != 0)
        {
            // A member without a record (or a record that does not name
            // the household) still leaves it, so the walk ends.
            mpSecondary->RemoveMember(guid);
            if (!tav)
                continue;
        }
        // Reached also when RemoveFromFamily failed for a person who has a record: the fallback
        // has taken them off the list, and they still join the primary.
        town->AddToFamily(tav, mpPrimary);
        SendTavHome(tav);
    }
    DestroyHousehold(mpSecondary);
    // The household is gone, so the pointer is dropped. From here IsValid is false, and
    // DescribeSubjects lists the primary, which now holds everybody moved.
    mpSecondary = nullptr;
    KeepTiesConsistent();
}

void MergeHouseholds::DescribeSubjects(std::vector<Neighbor*>& out) const
{
    DescribeMembers(mpPrimary, out);
    DescribeMembers(mpSecondary, out);
}

// ---------------------------------------------------------------------------
// Splitting a household

bool SplitHousehold::IsExOfMember(const Neighbor* tav, const FamilyImpl* household)
{
    for (const Neighbor* other : HouseholdTerms::Members(household))
    {
        if (other == tav)
            continue;
        // Only ex-spouses and exes count; any other state, kNone included, is no reason to split.
        const LTR::Names state = StateBetween(tav, other);
        if (state == LTR::kExSpouse || state == LTR::kEx)
            return true;
    }
    return false;
}

std::vector<Neighbor*> SplitHousehold::Candidates(const FamilyImpl* household)
{
    std::vector<Neighbor*> candidates;
    for (Neighbor* tav : HouseholdTerms::Members(household))
    {
        if (tav->IsPregnant())
            continue;
        // The two tests are independent, so a teen who is also an ex of a member is listed twice
        // and is twice as likely to be drawn. Pregnant members are never candidates.
        if (tav->IsTeen())
            candidates.push_back(tav);
        if (IsExOfMember(tav, household))
            candidates.push_back(tav);
    }
    return candidates;
}

bool SplitHousehold::HouseholdSearchContext::IsValid(FamilyImpl* household) const
{
    int grown = 0;
    int teens = 0;
    int exes = 0;
    for (const Neighbor* tav : HouseholdTerms::Members(household))
    {
        if (!tav->IsTeenOrAbove())
            continue;
        // Pregnant members count as grown although they cannot leave, since they can be the ones
        // who stay behind.
        ++grown;
        if (tav->IsPregnant())
            continue;
        if (tav->IsTeen())
            ++teens;
        if (IsExOfMember(tav, household))
            ++exes;
    }
    // Two grown members are needed so that one can go and one remains. A pregnant adult with a
    // teen qualifies (grown 2, teens 1); a teen living alone does not (grown 1).
    return grown >= 2 && (teens > 0 || exes > 0);
}

void SplitHousehold::Factory::GetActionKeys(std::vector<const char*>& keys)
{
    keys.push_back(kKey);
}

StoryAction* SplitHousehold::Factory::CreateAction(const char* key, const ActionTuning* tuning)
{
    return Is(key, kKey) ? new SplitHousehold(tuning) : nullptr;
}

SplitHousehold::SplitHousehold(const ActionTuning* tuning) : StoryAction(tuning)
{
    mpHousehold = SelectRandomHousehold(HouseholdSearchContext());
    // A failed search gives a null household, which has no members and so no candidates; the one
    // test below covers both cases.
    const std::vector<Neighbor*> candidates = Candidates(mpHousehold);
    if (candidates.empty())
        return;
    // The cast keeps the remainder from being negative, which would index outside the list.
    mpLeaving = candidates[static_cast<unsigned int>(Rand()) % candidates.size()];
    mRemaining.MakeFromHousehold(mpHousehold);
    // The new household starts under the old one's name and, having no
    // house, out of town, as its default description already says.
    TavCreationSpec::CopyNames(mNew.name, mRemaining.name, HouseholdCreationSpec::kNameLength);
    // The leaving person's description moves from one household to the other, matched by record
    // pointer. It is copied before the erase, which invalidates the iterator.
    const auto at = std::find_if(mRemaining.members.begin(), mRemaining.members.end(),
                                 [this](const TavCreationSpec& spec) { return spec.tav == mpLeaving; });
    if (at != mRemaining.members.end())
    {
        mNew.members.push_back(*at);
        mRemaining.members.erase(at);
    }
}

bool SplitHousehold::IsValid() const
{
    // Checked again because a pregnancy may have begun since the candidate was drawn.
    return mpHousehold && mpLeaving && !mpLeaving->IsPregnant();
}

float SplitHousehold::GetMultiplier()
{
    // Leaving a partner behind is made five times less likely than another split.
    if (mpHousehold && mpLeaving && mpHousehold->TestMember(mpLeaving->GetPartnerGUID()))
        return 0.2f;
    return 1.0f;
}

void SplitHousehold::UpdateDemographics(std::vector<Demographic*>& demographics)
{
    if (!mpHousehold || !mpLeaving)
        return;
    for (Demographic* demographic : demographics)
    {
        // One household becomes two: the old one shrinks and the new one is added. The person
        // stays in town, so no person counts are changed.
        demographic->Modify(mpHousehold, mRemaining);
        demographic->Add(mNew);
    }
}

void SplitHousehold::Execute()
{
    Neighborhood* town = GetNeighborhood();
    if (!town || !IsValid())
        return;
    auto* created = dynamic_cast<FamilyImpl*>(town->MakeNewFamily());
    // Nobody has been moved yet, so giving up here leaves the old household whole.
    if (!created)
        return;
    mpCreated = created;
    StackString2<HouseholdCreationSpec::kShortNameLength> name;
    if (const ITavDescription* look = GetSelectorTavDescription(mpLeaving->GetSelector()))
    {
        const std::u16string last = TavLastName(*look);
        // The household is named after the leaving person's last name, cut to leave one place
        // free: a capacity of 4 would keep 3 characters.
        for (std::size_t i = 0; i < last.size() && i + 1 < HouseholdCreationSpec::kShortNameLength; ++i)
            name.appendChar(static_cast<unsigned short>(last[i]));
    }
    created->SetName(&name);
    // A new household has no house; left at 0 it would count as a lot in
    // town and its tav would be sent there.
    created->SetHouseNumber(LotsLayout::IsLotOutOfTown(mNew.lot) ? mNew.lot : LotsLayout::GetRandomOutOfTownLot());
    town->RemoveFromFamily(mpLeaving, false);
    town->AddToFamily(mpLeaving, created);
    // The person has already left, so this asks whether the partner is among those who stayed
    // behind.
    if (mpHousehold->TestMember(mpLeaving->GetPartnerGUID()))
    {
        Socializing::RelationshipManager* relationships = GetRelationshipManager();
        Socializing::Relationship* pair =
            relationships ? relationships->GetRelationship(mpLeaving->GetGUID(), mpLeaving->GetPartnerGUID(), false)
                          : nullptr;
        if (pair)
        {
            const LTR::Names state = pair->GetLTR().GetState();
            // A marriage ends as ex-spouse, a partnership or engagement as ex; other states are
            // left alone. These are the two states IsExOfMember looks for.
            if (state == LTR::kSpouse)
                pair->TryForceChangeState(LTR::kExSpouse);
            else if (state == LTR::kPartner || state == LTR::kFiancee)
                pair->TryForceChangeState(LTR::kEx);
        }
    }
    SendTavHome(mpLeaving);
    KeepTiesConsistent();
}

void SplitHousehold::DescribeSubjects(std::vector<Neighbor*>& out) const
{
    if (mpLeaving)
        out.push_back(mpLeaving);
}

// ---------------------------------------------------------------------------
// Moving in

bool MoveInHousehold::HouseholdSearchContext::IsValid(FamilyImpl* household) const
{
    // A null household fails the first test, so CountMembers is reached only with a real one.
    // Empty households have nobody to move in.
    return HouseholdTerms::LivesOutOfTown(household) && household->CountMembers() > 0;
}

bool MoveInHousehold::LotSearchContext::IsValid(int lot) const
{
    Neighborhood* town = GetNeighborhood();
    // Only a free house lot can become a home: a community lot, a rabbit
    // hole or lot 0 never does.
    return town && !town->GetFamilyInHouse(lot) && HouseholdTerms::IsHouseLot(lot);
}

void MoveInHousehold::Factory::GetActionKeys(std::vector<const char*>& keys)
{
    keys.push_back(kMoveInHousehold);
    keys.push_back(kMoveInNewHousehold);
}

StoryAction* MoveInHousehold::Factory::CreateAction(const char* key, const ActionTuning* tuning)
{
    // Only the first key searches for a household. The second leaves it unset, for CreateAndMoveIn
    // to supply through PickLotForHousehold and later SetHousehold.
    if (Is(key, kMoveInHousehold))
        return new MoveInHousehold(tuning, true);
    if (Is(key, kMoveInNewHousehold))
        return new MoveInHousehold(tuning, false);
    return nullptr;
}

MoveInHousehold::MoveInHousehold(const ActionTuning* tuning, bool searchHousehold)
    : StoryAction(tuning), mTargetLot(LotsLayout::GetRandomOutOfTownLot())
{
    if (!searchHousehold)
        return;
    mpHousehold = SelectRandomHousehold(HouseholdSearchContext());
    if (!mpHousehold)
        return;
    mTargetLot = SelectRandomLot(LotSearchContext(mpHousehold->CountMembers()));
    // The household as it will be: on its new lot. Predicted as it lives
    // now, out of town, it would change no measurement of the town and the
    // move could never score.
    mSpec.MakeFromHousehold(mpHousehold);
    mSpec.lot = mTargetLot;
}

void MoveInHousehold::PickLotForHousehold(const HouseholdCreationSpec& spec)
{
    // For a household that does not exist yet: only its description gets a lot, while mpHousehold
    // stays null until it has been made.
    mSpec = spec;
    mTargetLot = SelectRandomLot(LotSearchContext(spec.CountMembers()));
    mSpec.lot = mTargetLot;
}

bool MoveInHousehold::IsValid() const
{
    if (LotsLayout::IsLotOutOfTown(mTargetLot) || !HouseholdTerms::IsHouseLot(mTargetLot))
        return false;
    // Without a manager nobody moves in; with one, the lot density measurement has the last word
    // through the manager's limit.
    StoryProgressionManager* manager = StoryProgressionManager::Get();
    if (!manager || !manager->AllowMoreStoryProgressionMoveIns())
        return false;
    // Another action may have filled the lot since it was picked.
    Neighborhood* town = GetNeighborhood();
    if (!town || town->GetFamilyInHouse(mTargetLot))
        return false;
    if (mpHousehold && HouseholdTerms::LivesOutOfTown(mpHousehold))
        return true;
    // With no household yet, the description must already sit on a town lot, as
    // PickLotForHousehold leaves it when it finds one.
    return !LotsLayout::IsLotOutOfTown(mSpec.lot);
}

float MoveInHousehold::GetMultiplier()
{
    // Without a selected person there is no one whose ties could matter, and the multiplier stays
    // 1.
    if (HouseholdTerms::SelectedTavExists() && mpHousehold &&
        HasSignificantRelationship(GetActiveHousehold(), mpHousehold))
        return 0.33f;
    return 1.0f;
}

void MoveInHousehold::UpdateDemographics(std::vector<Demographic*>& demographics)
{
    for (Demographic* demographic : demographics)
    {
        // A household already counted where it lives moves; a new one is
        // added.
        if (mpHousehold && !LotsLayout::IsLotOutOfTown(mSpec.lot))
            demographic->Modify(mpHousehold, mSpec);
        else if (!LotsLayout::IsLotOutOfTown(mSpec.lot))
            demographic->Add(mSpec);
        else if (mpHousehold)
            demographic->Add(mpHousehold);
    }
}

void MoveInHousehold::Execute()
{
    if (!mpHousehold || LotsLayout::IsLotOutOfTown(mTargetLot))
        return;
    // The lot may have been taken since the action was made.
    if (!LotSearchContext(0).IsValid(mTargetLot))
        return;
    mpHousehold->SetFunds(0, nullptr);
    // The house number has to be set before the members are sent home, or they would be sent to
    // where the household lived before.
    mpHousehold->SetHouseNumber(mTargetLot);
    mpHousehold->SetJustMovedIn(true);
    for (Neighbor* tav : HouseholdTerms::Members(mpHousehold))
        SendTavHome(tav);
}

void MoveInHousehold::DescribeSubjects(std::vector<Neighbor*>& out) const
{
    DescribeMembers(mpHousehold, out);
}

// ---------------------------------------------------------------------------
// Moving out

bool MoveOutHousehold::HouseholdSearchContext::IsValid(FamilyImpl* household) const
{
    // The null test is needed because LivesOutOfTown answers false for null.
    return household && !HouseholdTerms::LivesOutOfTown(household) && !HouseholdTerms::HasPregnantMember(household);
}

void MoveOutHousehold::Factory::GetActionKeys(std::vector<const char*>& keys)
{
    keys.push_back(kKey);
}

StoryAction* MoveOutHousehold::Factory::CreateAction(const char* key, const ActionTuning* tuning)
{
    return Is(key, kKey) ? new MoveOutHousehold(tuning) : nullptr;
}

MoveOutHousehold::MoveOutHousehold(const ActionTuning* tuning) : StoryAction(tuning)
{
    mpHousehold = SelectRandomHousehold(HouseholdSearchContext());
    if (!mpHousehold)
        return;
    mSpec.MakeFromHousehold(mpHousehold);
    // This lot only serves the prediction. Execute draws its own, so the two may differ, but both
    // lie out of town.
    mSpec.lot = LotsLayout::GetRandomOutOfTownLot();
}

bool MoveOutHousehold::IsValid() const
{
    return mpHousehold && !HouseholdTerms::LivesOutOfTown(mpHousehold);
}

float MoveOutHousehold::GetMultiplier()
{
    if (HouseholdTerms::SelectedTavExists() && mpHousehold &&
        HasSignificantRelationship(GetActiveHousehold(), mpHousehold))
        return 0.33f;
    return 1.0f;
}

void MoveOutHousehold::UpdateDemographics(std::vector<Demographic*>& demographics)
{
    if (!mpHousehold)
        return;
    // The same household with the same people on another lot, so a single Modify is enough; nobody
    // is removed as EmigrateHousehold does.
    for (Demographic* demographic : demographics)
        demographic->Modify(mpHousehold, mSpec);
}

void MoveOutHousehold::Execute()
{
    if (!IsValid())
        return;
    mpHousehold->SetHouseNumber(LotsLayout::GetRandomOutOfTownLot());
}

void MoveOutHousehold::DescribeSubjects(std::vector<Neighbor*>& out) const
{
    DescribeMembers(mpHousehold, out);
}

// ---------------------------------------------------------------------------
// Emigrating

bool EmigrateHousehold::IsHeldInTown(const Neighbor* tav)
{
    if (!tav)
        return false;
    // A boss, or anyone with coworkers in either list, is tied to other people through work and
    // keeps the household in town.
    if (const Careers::PersonCareerManager* careers = Careers::GetPersonCareerManager(tav))
        if (careers->IsBoss() || !careers->GetCoworkers(false).empty() || !careers->GetCoworkers(true).empty())
            return true;
    const cXObject* person = tav->GetPerson();
    // A person whose object is currently spawned is held too; a record without an object is not.
    return person && GetSpawnerManager().IsTavSpawned(person);
}

bool EmigrateHousehold::HouseholdSearchContext::IsValid(FamilyImpl* household) const
{
    if (!household || HouseholdTerms::LivesOutOfTown(household))
        return false;
    // One held member is enough to keep the whole household.
    for (const Neighbor* tav : HouseholdTerms::Members(household))
        if (IsHeldInTown(tav))
            return false;
    return true;
}

void EmigrateHousehold::Factory::GetActionKeys(std::vector<const char*>& keys)
{
    keys.push_back(kKey);
}

StoryAction* EmigrateHousehold::Factory::CreateAction(const char* key, const ActionTuning* tuning)
{
    return Is(key, kKey) ? new EmigrateHousehold(tuning) : nullptr;
}

EmigrateHousehold::EmigrateHousehold(const ActionTuning* tuning) : StoryAction(tuning)
{
    mpHousehold = SelectRandomHousehold(HouseholdSearchContext());
}

bool EmigrateHousehold::IsValid() const
{
    // The search does not exclude the active household, so it is refused here.
    return mpHousehold && mpHousehold != GetActiveHousehold();
}

float EmigrateHousehold::GetMultiplier()
{
    // The strongest damping in these actions, since the household is destroyed and not merely
    // rehoused.
    if (HouseholdTerms::SelectedTavExists() && mpHousehold &&
        HasSignificantRelationship(GetActiveHousehold(), mpHousehold))
        return 0.1f;
    return 1.0f;
}

void EmigrateHousehold::UpdateDemographics(std::vector<Demographic*>& demographics)
{
    if (!mpHousehold)
        return;
    const std::vector<Neighbor*> members = HouseholdTerms::Members(mpHousehold);
    for (Demographic* demographic : demographics)
        demographic->Remove(mpHousehold);
    // The people leave the town for good, so each is removed as well as the household. With three
    // members, every measurement gets one Remove for the household and three for its people.
    for (Demographic* demographic : demographics)
        for (Neighbor* tav : members)
            demographic->Remove(tav);
}

void EmigrateHousehold::Execute()
{
    if (!IsValid())
        return;
    DestroyHousehold(mpHousehold);
    // DescribeSubjects finds nobody after this, so a caller wanting the names has to ask before
    // Execute.
    mpHousehold = nullptr;
}

void EmigrateHousehold::DescribeSubjects(std::vector<Neighbor*>& out) const
{
    DescribeMembers(mpHousehold, out);
}

// ---------------------------------------------------------------------------
// Creating

void CreateHousehold::Factory::GetActionKeys(std::vector<const char*>& keys)
{
    keys.push_back(kKey);
}

StoryAction* CreateHousehold::Factory::CreateAction(const char* key, const ActionTuning* tuning)
{
    return Is(key, kKey) ? new CreateHousehold(tuning) : nullptr;
}

CreateHousehold::CreateHousehold(const ActionTuning* tuning) : StoryAction(tuning)
{
    // The family is drawn up here and not in Execute, so the prediction and the household later
    // made come from the same description.
    mSpec.MakeTypicalFamily();
    mSpec.Normalize();
}

void CreateHousehold::UpdateDemographics(std::vector<Demographic*>& demographics)
{
    for (Demographic* demographic : demographics)
        demographic->Add(mSpec);
    // New people arrive with the household, so each is counted too, the reverse of what
    // EmigrateHousehold does.
    for (const TavCreationSpec& member : mSpec.members)
        for (Demographic* demographic : demographics)
            demographic->Add(member);
}

void CreateHousehold::Execute()
{
    // This may give null; then no lot is set and DescribeSubjects lists nobody.
    mpCreated = mSpec.Instantiate();
    // Made without a house, the household lives where its description
    // said: out of town, until a move-in gives it a lot.
    if (mpCreated && mpCreated->GetHouseNumber() == 0)
        mpCreated->SetHouseNumber(LotsLayout::IsLotOutOfTown(mSpec.lot) ? mSpec.lot
                                                                        : LotsLayout::GetRandomOutOfTownLot());
    KeepTiesConsistent();
}

void CreateHousehold::DescribeSubjects(std::vector<Neighbor*>& out) const
{
    DescribeMembers(mpCreated, out);
}

void CreateAndMoveIn::Factory::GetActionKeys(std::vector<const char*>& keys)
{
    keys.push_back(kKey);
}

StoryAction* CreateAndMoveIn::Factory::CreateAction(const char* key, const ActionTuning* tuning)
{
    return Is(key, kKey) ? new CreateAndMoveIn(tuning) : nullptr;
}

CreateAndMoveIn::CreateAndMoveIn(const ActionTuning* tuning)
    : CombinationAction(CreateHousehold::kKey, MoveInHousehold::kMoveInNewHousehold, tuning)
{
    CreateHousehold* create = GetCreate();
    MoveInHousehold* moveIn = GetMoveIn();
    if (create && moveIn)
        moveIn->PickLotForHousehold(HouseholdCreationSpec(create->GetSpec()));
}

CreateHousehold* CreateAndMoveIn::GetCreate() const
{
    // Null when the first half is missing or of another type, which is why callers test both
    // halves before using them.
    return dynamic_cast<CreateHousehold*>(mpActionA);
}

MoveInHousehold* CreateAndMoveIn::GetMoveIn() const
{
    return dynamic_cast<MoveInHousehold*>(mpActionB);
}

void CreateAndMoveIn::OnActionACompleted()
{
    CreateHousehold* create = GetCreate();
    MoveInHousehold* moveIn = GetMoveIn();
    if (create && moveIn)
        moveIn->SetHousehold(create->GetCreated());
}

} // namespace StoryProgression
} // namespace Simulation
