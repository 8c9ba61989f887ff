/*
 * Turns story keys into moves on the town's tavs and carries them out. An action drawn by key
 * picks its household, victim or pair in its constructor, so its validity, weight, demographic
 * effects and execution all speak of the same choice. A draw that finds nobody leaves a null
 * pointer, which IsValid refuses. UpdateDemographics describes the coming change to the
 * demographics without making it, while Execute asks IsValid once more and then changes the town.
 */
#include "simulation/life/story/TavActions.h"

#include "simulation/base/common/StackString.h"
#include "simulation/base/tree/RandomUtil.h"
#include "simulation/life/careers/PersonCareerManager.h"
#include "simulation/life/story/Demographic.h"
#include "simulation/life/story/HouseholdActions.h"
#include "simulation/life/story/StoryServices.h"
#include "simulation/objects/catalog/ObjSelector.h"
#include "simulation/objects/object/cXObject.h"
#include "simulation/objects/registry/ObjectModule.h"
#include "simulation/person/motives/CommodityManager.h"
#include "simulation/person/services/CommodityServices.h"
#include "simulation/person/services/PersonServices.h"
#include "simulation/social/relationships/Relationship.h"
#include "simulation/social/relationships/RelationshipDataRows.h"
#include "simulation/social/relationships/RelationshipManager.h"
#include "simulation/town/neighborhood/Globs.h"
#include "simulation/town/record/ITavDescription.h"
#include "simulation/town/services/TownServices.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace Simulation
{
namespace StoryProgression
{

namespace
{

// Compares the text, not the pointers, so a key may come from any string. A null key matches no
// name.
bool Is(const char* key, const char* name)
{
    return key && std::strcmp(key, name) == 0;
}

ITavDescription* LookOf(const Neighbor* tav)
{
    return tav ? GetSelectorTavDescription(tav->GetSelector()) : nullptr;
}

// The description decides when there is one, and the record's own sex stands in when there is
// none. A null tav counts as not male.
bool IsDescribedMale(const Neighbor* tav)
{
    if (const ITavDescription* look = LookOf(tav))
        return look->GetGender() == ITavDescription::kGenderMale;
    return tav && tav->IsMale();
}

// The last-name field holds 32 characters, the last one its end.
std::u16string LastNameOf(const std::u16string& name)
{
    // A name of 40 characters is cut to 31, which leaves room for the end mark; a shorter one
    // passes unchanged.
    return name.substr(0, HouseholdCreationSpec::kShortNameLength - 1);
}

// The selector gets the name as read back from the description, so the two hold the same text.
// Without a description neither is changed.
void SetLastName(Neighbor* tav, const std::u16string& name)
{
    ITavDescription* look = LookOf(tav);
    if (!look)
        return;
    SetTavLastName(*look, LastNameOf(name));
    if (ObjSelector* selector = tav->GetSelector())
        selector->SetUserLastName(TavLastName(*look));
}

// Null when a tav or the relationship manager is missing. Callers that measure or search pass
// false for create; Execute passes true because it is about to change the pair.
Socializing::Relationship* PairOf(const Neighbor* a, const Neighbor* b, bool create)
{
    Socializing::RelationshipManager* relationships = GetRelationshipManager();
    return a && b && relationships ? relationships->GetRelationship(a->GetGUID(), b->GetGUID(), create) : nullptr;
}

// A partner GUID of 0 stands for no partner. The tav must not be null.
bool HasPartner(const Neighbor* tav)
{
    return tav->GetPartnerGUID() != 0;
}

// The flag selects one of two coworker lists, and an entry in either is enough.
bool IsCoworker(const Careers::PersonCareerManager* careers)
{
    return careers && (!careers->GetCoworkers(false).empty() || !careers->GetCoworkers(true).empty());
}

} // namespace

// ---------------------------------------------------------------------------
// A household gains a member

void AddTav::Factory::GetActionKeys(std::vector<const char*>& keys)
{
    keys.push_back(kAddTavKey);
    keys.push_back(kHaveBabyKey);
}

// The two keys make the same class and differ in the baby flag alone.
StoryAction* AddTav::Factory::CreateAction(const char* key, const ActionTuning* tuning)
{
    if (Is(key, kAddTavKey))
        return new AddTav(false, tuning);
    if (Is(key, kHaveBabyKey))
        return new AddTav(true, tuning);
    return nullptr;
}

AddTav::AddTav(bool baby, const ActionTuning* tuning) : StoryAction(tuning)
{
    // Collects usable households with room left, counting unborn children as members, and leaves
    // out the one being played.
    std::vector<FamilyImpl*> candidates;
    FamilyImpl* active = GetActiveHousehold();
    if (Neighborhood* town = GetNeighborhood())
        for (FamilyImpl* household : town->GetFamilyList())
            if (household && !household->IsUnusableFamily() && household != active &&
                household->CountMembersIncludingPregnancy() < HouseholdTerms::SizeLimit())
                candidates.push_back(household);
    // Leaves before the modulo below, which would divide by 0 on an empty list. The household
    // stays null and the action is invalid.
    if (candidates.empty())
        return;
    // The cast to unsigned keeps a negative random number from giving a negative index.
    mpHousehold = candidates[static_cast<unsigned int>(Rand()) % candidates.size()];
    mSpec.Normalize();
    // Set after Normalize, so it replaces whatever age the spec held by then.
    if (baby)
        mSpec.ageType = TavCreationSpec::kAgeChild;
}

bool AddTav::CanParticipateInPregnancy(const Neighbor* tav, bool checkPartner)
{
    if (!tav)
        return false;
    const auto* household = dynamic_cast<const FamilyImpl*>(tav->GetFamily());
    if (household && household == GetActiveHousehold())
        return false;
    if (household && household->CountMembers() >= HouseholdTerms::SizeLimit())
        return false;
    // The partner is checked with checkPartner false; otherwise two partners would ask about each
    // other without end. A partner GUID that finds no record fails the null test above, and the
    // tav fails with it.
    if (checkPartner && HasPartner(tav) &&
        !CanParticipateInPregnancy(HouseholdTerms::Find(tav->GetPartnerGUID()), false))
        return false;
    // The comparison for men relies on age values rising with age, so there is no upper limit for
    // them, while women qualify at two ages.
    const int age = tav->GetAgeType();
    if (IsDescribedMale(tav))
        return age >= TavCreationSpec::kAgeYoungAdult;
    return (age == TavCreationSpec::kAgeYoungAdult || age == TavCreationSpec::kAgeAdult) && !tav->IsPregnant();
}

// Tests the household again because it may have filled up or become the played one since the
// constructor chose it. At least one member must also qualify as a parent.
bool AddTav::IsValid() const
{
    if (!mpHousehold || mpHousehold == GetActiveHousehold() ||
        mpHousehold->CountMembersIncludingPregnancy() >= HouseholdTerms::SizeLimit())
        return false;
    for (const Neighbor* tav : HouseholdTerms::Members(mpHousehold))
        if (CanParticipateInPregnancy(tav, true))
            return true;
    return false;
}

// A qualifying member with a partner counts 2 points and one without counts 1, so one coupled tav
// or two single ones raise the weight. A single tav followed by a coupled one makes 3, hence the
// test for 2 or more. With both factors the result is 1.5 times 2.5, or 3.75.
float AddTav::GetMultiplier()
{
    float multiplier = 1.0f;
    if (!mpHousehold)
        return multiplier;
    int points = 0;
    for (const Neighbor* tav : HouseholdTerms::Members(mpHousehold))
    {
        if (!CanParticipateInPregnancy(tav, true))
            continue;
        points += HasPartner(tav) ? 2 : 1;
        if (points >= 2)
        {
            multiplier *= 1.5f;
            // Stops here so that the factor is applied once, however many more members qualify.
            break;
        }
    }
    if (GetStoryServices().GetTotalNumTavs() <= kSmallTownTavs)
        multiplier *= 2.5f;
    return multiplier;
}

void AddTav::UpdateDemographics(std::vector<Demographic*>& demographics)
{
    if (!mpHousehold)
        return;
    // The grown household is a description built on the side: the present members plus the new
    // spec. The real household keeps its members until Execute.
    HouseholdCreationSpec grown;
    grown.MakeFromHousehold(mpHousehold);
    grown.members.push_back(mSpec);
    for (Demographic* demographic : demographics)
        demographic->Modify(mpHousehold, grown);
    for (Demographic* demographic : demographics)
        demographic->Add(mSpec);
}

// Counts the traits that were taken, while a refused draw uses up one of the allowed draws. With 3
// wanted, two refusals and three takings end the loop after five draws. Without a commodity
// manager the result is 0.
int AddTav::AddRandomTraits(Neighbor* tav, int ageType)
{
    CommodityManager* commodities = GetCommodityManager(tav);
    if (!commodities)
        return 0;
    CommodityServices& traits = GetCommodityServices();
    const int wanted = traits.GetMaxTraits(ageType);
    int added = 0;
    for (int draw = 0; draw < kMaxTraitDraws && added < wanted; ++draw)
        if (commodities->AddCommodity(traits.GetRandomTraitFromDictionary()))
            ++added;
    return added;
}

void AddTav::Execute()
{
    if (!IsValid())
        return;
    // The parents are gathered by the same test that IsValid used, so the list holds at least one
    // tav here.
    std::vector<Neighbor*> parents;
    for (Neighbor* tav : HouseholdTerms::Members(mpHousehold))
        if (CanParticipateInPregnancy(tav, true))
            parents.push_back(tav);
    // The parents are chosen before the tav is made, so the spec already names them when
    // Instantiate runs.
    mSpec.ChooseParents(parents);
    if (mSpec.ageType == 1)
        return;
    Neighbor* created = mSpec.Instantiate();
    if (!created || !created->GetPerson())
        return;
    AddRandomTraits(created, mSpec.ageType);
    // Refused draws may leave slots that a load would fill.
    FillMissingTraits(created);
    if (Neighborhood* town = GetNeighborhood())
        town->AddToFamily(created, mpHousehold);
    SendTavHome(created);
    GetSpawnerManager().RegisterTav(created->GetPerson(), false);
    Neighbor* mother = mSpec.mother;
    Neighbor* father = mSpec.father;
    // Parents who are not yet partners are given a romance, with the child's last name as the
    // family name. A couple keeps the relationship it has, and a child with one known parent skips
    // this.
    if (mother && father && mother->GetPartnerGUID() != father->GetGUID())
    {
        std::u16string last;
        if (const ITavDescription* look = LookOf(created))
            last = LastNameOf(TavLastName(*look));
        // The receiving function takes a plain array of 16-bit units without a length, so the name
        // is copied over and closed with a 0.
        std::vector<unsigned short> name(last.begin(), last.end());
        name.push_back(0);
        HouseholdCreationSpec::InitializeRomance(mother, father, created, name.data());
    }
    KeepTiesConsistent();
}

// A tav held by the spec is named alone; otherwise the members of the household stand for the
// action.
void AddTav::DescribeSubjects(std::vector<Neighbor*>& out) const
{
    if (mSpec.tav)
        out.push_back(mSpec.tav);
    else
        for (Neighbor* tav : HouseholdTerms::Members(mpHousehold))
            out.push_back(tav);
}

// ---------------------------------------------------------------------------
// A tav dies

bool KillTav::TavSearchContext::IsValid(Neighbor* tav) const
{
    // Ghosts and pregnant tavs are passed over.
    if (!tav || tav->IsGhost() || tav->IsPregnant())
        return false;
    // A boss, or a tav with coworkers on either list, is passed over as well. A tav without a
    // career manager passes this test.
    const Careers::PersonCareerManager* careers = Careers::GetPersonCareerManager(tav);
    if (careers && (careers->IsBoss() || IsCoworker(careers)))
        return false;
    // A tav now spawned in the world is refused, while one without a person has nothing to spawn
    // and passes.
    const cXObject* person = tav->GetPerson();
    return !(person && GetSpawnerManager().IsTavSpawned(person));
}

void KillTav::Factory::GetActionKeys(std::vector<const char*>& keys)
{
    keys.push_back(kKey);
}

StoryAction* KillTav::Factory::CreateAction(const char* key, const ActionTuning* tuning)
{
    return Is(key, kKey) ? new KillTav(tuning) : nullptr;
}

KillTav::KillTav(const ActionTuning* tuning) : StoryAction(tuning)
{
    // The search does not look at the played household; IsValid refuses such a victim afterwards.
    mpVictim = SelectRandomTavDescription(TavSearchContext());
}

bool KillTav::IsValid() const
{
    // The test for an active household comes first for a reason: with none, a victim without a
    // family would compare equal to null and be refused.
    return mpVictim && (!GetActiveHousehold() || mpVictim->GetFamily() != GetActiveHousehold());
}

// A victim who matters to the played household weighs a tenth of any other, so such a death is
// less likely but still possible.
float KillTav::GetMultiplier()
{
    if (mpVictim && HouseholdTerms::SelectedTavExists() && HasSignificantRelationship(GetActiveHousehold(), mpVictim))
        return 0.1f;
    return 1.0f;
}

void KillTav::UpdateDemographics(std::vector<Demographic*>& demographics)
{
    if (!mpVictim)
        return;
    auto* household = dynamic_cast<FamilyImpl*>(mpVictim->GetFamily());
    // A victim without a household skips this part and is still taken out of the demographics
    // below.
    if (household)
    {
        HouseholdCreationSpec left;
        left.MakeFromHousehold(household);
        // The victim is found by record pointer, so it is the described household that shrinks and
        // not the real one.
        left.members.erase(std::remove_if(left.members.begin(), left.members.end(),
                                          [this](const TavCreationSpec& spec) { return spec.tav == mpVictim; }),
                           left.members.end());
        for (Demographic* demographic : demographics)
        {
            // When the victim was the last member nobody is left to describe, so the household is
            // removed instead of modified. A household of two is modified to one.
            if (!left.members.empty())
                demographic->Modify(household, left);
            else
                demographic->Remove(household);
        }
    }
    for (Demographic* demographic : demographics)
        demographic->Remove(mpVictim);
}

// The record handles the death first, while its person still exists, and the object is killed
// after that. A victim without a person is left as it is.
void KillTav::KillTavExecute(Neighbor* victim)
{
    cXObject* person = victim ? victim->GetPerson() : nullptr;
    if (!person)
        return;
    victim->OnDeath();
    if (ObjectModule* registry = ObjectModule::Get())
        registry->KillObject(person->GetID());
}

void KillTav::Execute()
{
    if (IsValid())
        KillTavExecute(mpVictim);
}

void KillTav::DescribeSubjects(std::vector<Neighbor*>& out) const
{
    if (mpVictim)
        out.push_back(mpVictim);
}

// ---------------------------------------------------------------------------
// Two tavs' relationship moves

bool ChangeRelationship::RomanceCandidateSearchContext::IsValid(Neighbor* tav) const
{
    if (!tav || !tav->IsTeenOrAbove())
        return false;
    if (!HasPartner(tav))
        return true;
    const Socializing::Relationship* pair = PairOf(tav, HouseholdTerms::Find(tav->GetPartnerGUID()), false);
    return !pair || pair->GetLTR().GetState() == LTR::kSpouse;
}

// Accepts the second tav of a pair, who must differ from the first. Outside romance that is the
// whole rule.
bool ChangeRelationship::RelationshipChangeSearchContext::IsValid(Neighbor* tav) const
{
    if (!tav || !mpFirst || tav == mpFirst)
        return false;
    if (!mRomance)
        return true;
    // This must come before the next test, which would refuse a couple because both have partners.
    // Below it, both tavs have to be free and able to love each other.
    if (mpFirst->GetPartnerGUID() == tav->GetGUID())
        return true;
    if (HasPartner(mpFirst) || HasPartner(tav))
        return false;
    return mpFirst->CanHaveRomanceWith(tav);
}

void ChangeRelationship::Factory::GetActionKeys(std::vector<const char*>& keys)
{
    keys.push_back(kIncreaseRelationship);
    keys.push_back(kDecreaseRelationship);
    keys.push_back(kRomance);
}

StoryAction* ChangeRelationship::Factory::CreateAction(const char* key, const ActionTuning* tuning)
{
    if (Is(key, kIncreaseRelationship))
        return new ChangeRelationship(tuning, kIncrease, 50.0f);
    if (Is(key, kDecreaseRelationship))
        return new ChangeRelationship(tuning, kDecrease, -50.0f);
    // The class name is needed here because inside the factory the plain name means the key
    // string, not the action type.
    if (Is(key, kRomance))
        return new ChangeRelationship(tuning, ChangeRelationship::kRomance, 50.0f);
    return nullptr;
}

ChangeRelationship::ChangeRelationship(const ActionTuning* tuning, ActionType type, float amount)
    : StoryAction(tuning), mType(type)
{
    const float change = RandomUtil::GetFloat(amount);
    // Romance draws the first tav from a narrower group than the other two types do. The second
    // search is built around the first tav, so the order is fixed.
    if (type == kRomance)
        mpFirst = SelectRandomTavDescription(RomanceCandidateSearchContext());
    else
        mpFirst = SelectRandomTavDescription(TavSearchAllContext());
    if (!mpFirst)
        return;
    mpSecond = SelectRandomTavDescription(RelationshipChangeSearchContext(mpFirst, type == kRomance));
    MakeTarget(change);
}

ChangeRelationship::ChangeRelationship(const ActionTuning* tuning, ActionType type, Neighbor* first, Neighbor* second,
                                       float change)
    : StoryAction(tuning), mType(type), mpFirst(first), mpSecond(second)
{
    MakeTarget(change);
}

// Works out the relationship the pair should end with and leaves the real one alone. From a liking
// of 30, a change of -40 asks for -10.
void ChangeRelationship::MakeTarget(float change)
{
    if (!mpFirst || !mpSecond)
        return;
    mTarget.MakeFrom(PairOf(mpFirst, mpSecond, false));
    // A pair without a relationship starts from the invalid liking, which
    // is as good as 0.
    mTarget.SetLiking(mTarget.GetLiking() + change);
    // The lowest interaction flag is added to those the pair already has, while the state stays as
    // it was.
    mTarget = RelationshipSpec(mTarget.GetLiking(), mTarget.GetState(), mTarget.GetInteractionFlags() | 1u);
}

bool ChangeRelationship::IsValid() const
{
    return mTarget.IsValid() && mpFirst && mpSecond;
}

void ChangeRelationship::UpdateDemographics(std::vector<Demographic*>& demographics)
{
    if (!mpFirst || !mpSecond)
        return;
    // The present relationship is read afresh, while the target dates from the constructor. Each
    // demographic drops the first and takes in the second, so a pair is not counted twice.
    RelationshipSpec current;
    current.MakeFrom(PairOf(mpFirst, mpSecond, false));
    for (Demographic* demographic : demographics)
    {
        demographic->Remove(current);
        demographic->Add(mTarget);
    }
}

// One rung up the ladder, or kNone when there is none, as for a spouse. A former partner or spouse
// starts again at romantic interest, the same as a friend, and is four rungs from a wedding.
LTR::Names ChangeRelationship::NextPositiveRomanceState(LTR::Names state)
{
    switch (state)
    {
    case LTR::kAcquaintance:
    case LTR::kFriend:
    case LTR::kGoodFriend:
    case LTR::kBestFriend:
    case LTR::kExSpouse:
    case LTR::kEx:
        return LTR::kRomanticInterest;
    case LTR::kRomanticInterest:
        return LTR::kPartner;
    case LTR::kPartner:
        return LTR::kFiancee;
    case LTR::kFiancee:
        return LTR::kSpouse;
    default:
        return LTR::kNone;
    }
}

// The way down is no mirror of the way up: partners and fiancees both drop straight to ex, and
// spouses to ex-spouse. States outside a romance give kNone.
LTR::Names ChangeRelationship::NextNegativeRomanceState(LTR::Names state)
{
    switch (state)
    {
    case LTR::kRomanticInterest:
        return LTR::kAcquaintance;
    case LTR::kPartner:
    case LTR::kFiancee:
        return LTR::kEx;
    case LTR::kSpouse:
        return LTR::kExSpouse;
    default:
        return LTR::kNone;
    }
}

void ChangeRelationship::Execute()
{
    if (!IsValid())
        return;
    Socializing::Relationship* pair = PairOf(mpFirst, mpSecond, true);
    if (!pair)
        return;
    Socializing::LongTermRelationship& ltr = pair->GetLTR();
    ltr.AddInteractionFlag(mTarget.GetInteractionFlags());
    // UpdateLiking takes a difference, not a final value. If the target is 40 and the liking has
    // since become 25, it is asked for 15.
    ltr.UpdateLiking(mTarget.GetLiking() - ltr.GetLiking());

    const bool partners = mpFirst->GetPartnerGUID() == mpSecond->GetGUID();
    // Tested again because either tav may have found a partner since the pair was drawn.
    const bool romantic =
        partners || (!HasPartner(mpFirst) && !HasPartner(mpSecond) && mpFirst->CanHaveRomanceWith(mpSecond));
    // Read after the liking was updated, so a state change made by that update is counted.
    const LTR::Names current = ltr.GetState();
    LTR::Names next = LTR::kNone;
    if ((mType == kIncrease || mType == kRomance) && romantic)
    {
        if (mType == kRomance && !mpFirst->HasTrait(kFlipFlopperTrait) && !mpSecond->HasTrait(kFlipFlopperTrait))
        {
            // Climbs one rung, or two when the chance comes up and a second rung exists. A friend
            // becomes a romantic interest or a partner; a fiancee can only reach spouse.
            next = NextPositiveRomanceState(current);
            if (RandomUtil::RandomChance(50.0f) && NextPositiveRomanceState(next) != LTR::kNone)
                next = NextPositiveRomanceState(next);
        }
        else if (RandomUtil::RandomChance(20.0f))
        {
            // The slow climb, for befriending and for flip-floppers: one rung at most, and it is
            // dropped when the liking is below what the new state's row asks. A state without a
            // row has no such limit.
            next = NextPositiveRomanceState(current);
            const Socializing::SocialLTRData* row = next != LTR::kNone ? ltr.GetRow(next) : nullptr;
            if (row && ltr.GetLiking() < static_cast<float>(row->StoryLiking1()))
                next = LTR::kNone;
        }
        // Only a couple under one roof marries.
        if (next == LTR::kSpouse && mpFirst->GetFamily() != mpSecond->GetFamily())
            next = LTR::kNone;
    }
    else if (mType == kDecrease && partners)
    {
        // Here the row of the present state sets the limit, where the climb looks at the row of
        // the next one. A couple whose liking is still at or above it stays as it is.
        const Socializing::SocialLTRData* row = ltr.GetRow(current);
        if (row && ltr.GetLiking() < static_cast<float>(row->StoryLiking2()))
            next = NextNegativeRomanceState(current);
    }
    // The liking has already changed by now, even when the state does not. Partners in separate
    // homes who would have jumped two rungs to a wedding stay partners and do not stop at fiancee.
    if (next == LTR::kNone)
        return;
    // Names change after a wedding the relationship has accepted; a refused change leaves them
    // alone.
    if (pair->TryForceChangeState(next) && next == LTR::kSpouse)
        HandleMarriage(mpFirst, mpSecond);
}

void ChangeRelationship::HandleMarriage(Neighbor* first, Neighbor* second)
{
    if (!first || !second || !first->GetPerson() || !second->GetPerson())
        return;
    ITavDescription* a = LookOf(first);
    ITavDescription* b = LookOf(second);
    if (!a || !b)
        return;
    // The household's name is copied unit by unit because its characters are of another 16-bit
    // type. Without a household the name stays empty.
    auto* household = dynamic_cast<FamilyImpl*>(first->GetFamily());
    std::u16string householdName;
    if (household)
        for (const unsigned short* at = household->GetName(); at && *at; ++at)
            householdName.push_back(static_cast<char16_t>(*at));
    // Both sides are cut to the same length before they are compared, or a long household name
    // would match neither tav.
    householdName = LastNameOf(householdName);
    std::u16string chosen;
    // The name that matches the household wins: in the household Reed, a Reed marrying a Hale
    // makes both Reed. If neither matches, a male first tav gives his name, and otherwise the
    // second tav gives theirs.
    if (householdName == LastNameOf(TavLastName(*a)))
    {
        chosen = householdName;
        SetLastName(second, chosen);
    }
    else if (householdName == LastNameOf(TavLastName(*b)))
    {
        chosen = householdName;
        SetLastName(first, chosen);
    }
    else if (a->GetGender() == ITavDescription::kGenderMale)
    {
        chosen = LastNameOf(TavLastName(*a));
        SetLastName(second, chosen);
    }
    else
    {
        chosen = LastNameOf(TavLastName(*b));
        SetLastName(first, chosen);
    }
    // Every teen or younger member with a person takes the name, whoever their parents are.
    for (Neighbor* member : HouseholdTerms::Members(household))
        if (member->IsTeenOrBelow() && member->GetPerson())
            SetLastName(member, chosen);
}

void ChangeRelationship::DescribeSubjects(std::vector<Neighbor*>& out) const
{
    if (mpFirst)
        out.push_back(mpFirst);
    if (mpSecond)
        out.push_back(mpSecond);
}

} // namespace StoryProgression
} // namespace Simulation
