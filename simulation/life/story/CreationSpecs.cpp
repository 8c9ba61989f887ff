/*
 * Turns descriptions of tavs and households into town records, and fills descriptions, those of
 * pair relationships included, from what already exists. A tav description is copied from a
 * neighbor or drawn at random; instantiating it asks the neighborhood for a record, then gives
 * that record a look, names, an age and a gender. A household creates its grown-ups before its
 * young, because the young pick their parents among the records just made, and then sets up
 * romance and liking between the members. The steps pass state through the description itself: tav
 * marks it as used, mother and father steer the look and last name, and roommates keeps the final
 * pairing step from making couples.
 */
#include "simulation/life/story/CreationSpecs.h"

#include "simulation/base/common/StackString.h"
#include "simulation/base/save/NghResFile.h"
#include "simulation/base/tree/RandomUtil.h"
#include "simulation/base/tree/SimRand.h"
#include "simulation/life/careers/PersonCareerManager.h"
#include "simulation/life/story/DemographicTuningTable.h"
#include "simulation/life/story/StoryAction.h"
#include "simulation/life/story/StoryServices.h"
#include "simulation/objects/catalog/ObjSelector.h"
#include "simulation/objects/registry/ObjectModule.h"
#include "simulation/social/relationships/Relationship.h"
#include "simulation/social/relationships/RelationshipManager.h"
#include "simulation/town/household/FamilyImpl.h"
#include "simulation/town/life/LifeSpan.h"
#include "simulation/town/neighborhood/Globs.h"
#include "simulation/town/neighborhood/Neighborhood.h"
#include "simulation/town/neighborhood/TownNames.h"
#include "simulation/town/record/ITavDescription.h"
#include "simulation/town/record/Neighbor.h"
#include "simulation/town/services/TownServices.h"
#include "simulation/world/grid/LotsLayout.h"

#include <algorithm>

namespace Simulation
{
namespace StoryProgression
{

namespace
{

// Stands in while NghResFile has no household size yet, which it shows by a count of 0.
constexpr int kDefaultHouseholdSize = 6;
constexpr unsigned int kFlagCouple = Socializing::LongTermRelationship::kFlagCouple;
constexpr unsigned int kFlagParents = Socializing::LongTermRelationship::kFlagParents;

ITavDescription* DescriptionOf(const Neighbor* tav)
{
    return tav ? GetSelectorTavDescription(tav->GetSelector()) : nullptr;
}

// The description's gender wins over the record's, since the two can differ until the record is
// brought into line with its look. A null tav gives false.
bool IsDescribedMale(const Neighbor* tav)
{
    if (const ITavDescription* description = DescriptionOf(tav))
        return description->GetGender() == ITavDescription::kGenderMale;
    return tav && tav->IsMale();
}

// A GUID of 0 means no one, so it gives null without a search, as does a missing neighborhood.
Neighbor* FindByGUID(int guid)
{
    Neighborhood* town = GetNeighborhood();
    return guid != 0 && town ? town->FindNeighborByGUID(guid) : nullptr;
}

// A description's last name, at most 31 characters of it.
std::u16string ShortName(const std::u16string& name)
{
    // One place of kShortNameLength is left for the terminator. Names cut here can be compared
    // with each other and with a household name cut to the same length.
    return name.substr(0, HouseholdCreationSpec::kShortNameLength - 1);
}

} // namespace

// ---------------------------------------------------------------------------
// One tav

void TavCreationSpec::CopyNames(unsigned short* dst, const unsigned short* src, int count)
{
    // Without a destination or any room, nothing is written, not even a terminator.
    if (!dst || count <= 0)
        return;
    // With a count of 32, at most 31 characters are copied and the rest of the 32 places is
    // zeroed, so no old text stays behind a shorter name. A null source gives an empty name.
    int i = 0;
    for (; src && i < count - 1 && src[i] != 0; ++i)
        dst[i] = src[i];
    for (; i < count; ++i)
        dst[i] = 0;
}

void TavCreationSpec::MakeFromTavDescription(Neighbor* from)
{
    *this = TavCreationSpec();
    // The reset has already happened, so a reused description keeps nothing of its former tav when
    // the new one is null.
    if (!from)
        return;
    tav = from;
    father = FindByGUID(from->GetFatherGUID());
    mother = FindByGUID(from->GetMotherGUID());
    ageType = from->GetAgeType();
    isMale = IsDescribedMale(from);
    if (const Careers::PersonCareerManager* careers = Careers::GetPersonCareerManager(from))
    {
        // The argument picks the job: false the main career, true the part-time one. Without a
        // career manager all four fields keep their default of 0.
        career = static_cast<short>(careers->GetCareerID(false));
        jobLevel = static_cast<short>(careers->GetJobLevel(false));
        partTimeCareer = static_cast<short>(careers->GetCareerID(true));
        partTimeJobLevel = static_cast<short>(careers->GetJobLevel(true));
    }
}

void TavCreationSpec::Normalize()
{
    // Gender and age are overwritten whatever they held, while the two attributes below are drawn
    // just when still unset. The unset mark of -10 lies outside both ranges, so it can't be
    // mistaken for a drawn value.
    isMale = RandomUtil::CoinFlip();
    // Babies are born, never drawn.
    static constexpr int kAges[5] = {kAgeChild, kAgeTeen, kAgeYoungAdult, kAgeAdult, kAgeElder};
    // The cast to unsigned keeps the index from going negative if Rand does. The five ages are
    // equally likely, so about two members in five come out as child or teen.
    ageType = kAges[static_cast<unsigned int>(Rand()) % 5];
    if (firstAttribute == kUnsetAttribute)
        firstAttribute = RandomUtil::GetFloat(1.0f);
    if (secondAttribute == kUnsetAttribute)
        secondAttribute = RandomUtil::GetFloat(-1.0f, 1.0f);
}

void TavCreationSpec::ChooseParents(std::vector<Neighbor*>& candidates)
{
    // With no candidates, or a null one drawn, the mother and father already set stay as they are.
    if (candidates.empty())
        return;
    Neighbor* first = candidates[static_cast<unsigned int>(Rand()) % candidates.size()];
    if (!first)
        return;
    Neighbor* second = nullptr;
    // A partner is looked up in the whole town and need not be among the candidates. If the GUID
    // finds no one, second stays null and the child gets a single parent.
    if (first->GetPartnerGUID() != 0)
        second = FindByGUID(first->GetPartnerGUID());
    else
    {
        // The other parent must be another candidate, of the other gender, without a partner and
        // open to romance with the first. If several fit, each is as likely to be drawn.
        const bool firstMale = IsDescribedMale(first);
        std::vector<Neighbor*> free;
        for (Neighbor* candidate : candidates)
            if (candidate && candidate != first && IsDescribedMale(candidate) != firstMale &&
                candidate->GetPartnerGUID() == 0 && candidate->CanHaveAutonomousRomance(first))
                free.push_back(candidate);
        if (!free.empty())
            second = free[static_cast<unsigned int>(Rand()) % free.size()];
    }
    // The first parent's gender decides both places, and the second takes the one left over,
    // whether or not it is null.
    if (IsDescribedMale(first))
    {
        father = first;
        mother = second;
    }
    else
    {
        mother = first;
        father = second;
    }
}

Neighbor* TavCreationSpec::Instantiate()
{
    // A description filled from an existing tav also has this set, so it can't produce a second
    // record of the same person.
    if (tav)
        return nullptr;
    Neighborhood* town = GetNeighborhood();
    Neighbor* created = nullptr;
    // AddNewCharacter reports success as 0, and the record itself comes back through the pointer.
    if (!town || town->AddNewCharacter(&created, false) != 0 || !created)
        return nullptr;
    tav = created;
    // The age constants are single bits, so age and gender fit into one flag word.
    const unsigned int flags =
        static_cast<unsigned int>(ageType) | (isMale ? ITavDescription::kGenderMale : ITavDescription::kGenderFemale);
    const ITavDescription* motherLook = DescriptionOf(mother);
    const ITavDescription* fatherLook = DescriptionOf(father);
    // The new record is handed copies, so the parents' own descriptions are not shared with it.
    if (motherLook)
        created->SetMotherDescription(CopyTavDescription(motherLook));
    if (fatherLook)
        created->SetFatherDescription(CopyTavDescription(fatherLook));
    if (ITavDescription* look = DescriptionOf(created))
    {
        if (mother && father)
        {
            // The last name is set after RandomizeName, so the inherited name is the one that
            // stays. With both parents known, a coin decides whose it is.
            look->CreateFromParents(fatherLook, motherLook, flags);
            look->RandomizeName();
            const ITavDescription* from = RandomUtil::CoinFlip() ? motherLook : fatherLook;
            if (from)
                SetTavLastName(*look, ShortName(TavLastName(*from)));
        }
        else
        {
            // With one parent or none the look is random rather than blended. A single known
            // parent still passes on the last name; with none, the random one stands.
            look->ClearTav(flags, false, true);
            look->Randomize(true);
            look->RandomizeName();
            if (const ITavDescription* from = motherLook ? motherLook : fatherLook)
                SetTavLastName(*look, ShortName(TavLastName(*from)));
        }
        DrawFreeFirstName(created, *look);
        if (ObjSelector* selector = created->GetSelector())
        {
            // The selector gets the names after the free first name has been drawn, so it shows
            // what the description finally holds.
            selector->SetUserName(TavFirstName(*look));
            selector->SetUserLastName(TavLastName(*look));
        }
    }
    const int stage = LifeSpan::StageOfAgeFlag(ageType);
    // An age flag that maps to no life stage takes an adult's starting age. The ageType field
    // itself is left unchanged.
    const int ageFlag = stage < 0 ? kAgeAdult : ageType;
    created->SetNeighborPersonData(Neighbor::kAgeInDays,
                                   static_cast<short>(LifeSpan::GetSingleton().GetStartingAge(ageFlag)));
    created->SetNeighborPersonData(Neighbor::kMaximumAge, static_cast<short>(LifeSpan::GetSingleton().GetMaximumAge()));
    if (ITavDescription* look = DescriptionOf(created))
    {
        created->CopyDataFromTavDescription(look);
        // The record was made before its look had a gender; it takes the
        // look's, with the default preference that goes with it, as a load
        // would make it agree.
        const int gender = look->GetGender();
        // A look with neither gender value leaves the record's gender and preferences untouched.
        if (gender == ITavDescription::kGenderMale || gender == ITavDescription::kGenderFemale)
        {
            const bool female = gender == ITavDescription::kGenderFemale;
            created->SetNeighborPersonData(Neighbor::kGender, female ? 1 : 0);
            created->SetNeighborPersonData(Neighbor::kPrefersMales, female ? 1 : 0);
            created->SetNeighborPersonData(Neighbor::kPrefersFemales, female ? 0 : 1);
        }
    }
    StoryAction::GivePerson(created);
    return created;
}

Neighbor* TavCreationSpec::Instantiate(std::vector<Neighbor*>& parentCandidates)
{
    // Parents must be chosen before the record is made, because the look and last name are derived
    // from them.
    ChooseParents(parentCandidates);
    return Instantiate();
}

// ---------------------------------------------------------------------------
// A household

HouseholdCreationSpec::HouseholdCreationSpec() : lot(LotsLayout::GetRandomOutOfTownLot()) {}

int HouseholdCreationSpec::GetLargestHouseholdSize()
{
    // Before a save layout is read the save holds the default household.
    return NghResFile::s_nNumTavsPerFamily != 0 ? static_cast<int>(NghResFile::s_nNumTavsPerFamily)
                                                : kDefaultHouseholdSize;
}

void HouseholdCreationSpec::MakeFromHousehold(FamilyImpl* household)
{
    *this = HouseholdCreationSpec();
    if (!household)
        return;
    StackString2<kNameLength> text;
    household->GetName(&text);
    TavCreationSpec::CopyNames(name, text.c_str(), kNameLength);
    // The reset has already drawn a random out-of-town lot. A household living out of town keeps
    // that draw and not its own number.
    if (!LotsLayout::IsLotOutOfTown(household->GetHouseNumber()))
        lot = household->GetHouseNumber();
    for (const FamilyMember& member : household->GetMembers())
    {
        TavCreationSpec spec;
        // A member whose GUID finds no one still adds a default description, so CountMembers
        // matches the household's list.
        spec.MakeFromTavDescription(FindByGUID(member.guid));
        members.push_back(spec);
    }
}

void HouseholdCreationSpec::MakeTypicalFamily()
{
    int size = 3;
    if (const DemographicTuning* sizes = GetStoryServices().GetTuning("FamilySize"))
        size = static_cast<int>(sizes->SampleHistogram());
    MakeTypicalFamily(size);
}

void HouseholdCreationSpec::MakeTypicalFamily(int size)
{
    // The size is held between 1 and the largest household: where six fit, 9 becomes 6 and -2
    // becomes 1.
    int left = std::min(std::max(size, 1), GetLargestHouseholdSize());
    if (size == 0)
        left = 1;
    *this = HouseholdCreationSpec();
    TavCreationSpec head;
    head.isMale = RandomUtil::CoinFlip();
    // The tests run in order. A head living alone is an elder in 20% of cases and can't be a
    // roommate. With two members it is an elder in 20%, and 15% of the other 80%, so 12%, become
    // roommates. From three members on there are no elders, and 15% are roommates.
    if (left <= 2 && RandomUtil::RandomChance(20.0f))
        head.ageType = TavCreationSpec::kAgeElder;
    else if (left > 1 && RandomUtil::RandomChance(15.0f))
    {
        roommates = true;
        head.ageType = TavCreationSpec::kAgeYoungAdult;
    }
    else
        head.ageType = RandomUtil::CoinFlip() ? TavCreationSpec::kAgeAdult : TavCreationSpec::kAgeYoungAdult;
    members.push_back(head);
    --left;
    // In 91% of cases the second place goes to someone of the head's age. For a family of three
    // that means two grown-ups and one young member; otherwise it is one grown-up and two young.
    if (left > 0 && !RandomUtil::RandomChance(9.0f))
    {
        TavCreationSpec partner;
        partner.ageType = head.ageType;
        // Roommates keep the head's gender here; the flip below is for couples.
        partner.isMale = head.isMale;
        // One couple in a hundred is of one gender.
        if (!roommates && !RandomUtil::RandomChance(1.0f))
            partner.isMale = !partner.isMale;
        members.push_back(partner);
        --left;
    }
    for (; left > 0; --left)
    {
        TavCreationSpec member;
        if (roommates)
            member.ageType = head.ageType;
        else
            member.ageType = RandomUtil::CoinFlip() ? TavCreationSpec::kAgeTeen : TavCreationSpec::kAgeChild;
        members.push_back(member);
    }
}

void HouseholdCreationSpec::Normalize()
{
    for (TavCreationSpec& member : members)
        member.Normalize();
}

FamilyImpl* HouseholdCreationSpec::Instantiate()
{
    // Ages and genders are redrawn before the split below, so the new ages decide who counts as
    // grown-up, whatever the description held.
    Normalize();
    Neighborhood* town = GetNeighborhood();
    FamilyImpl* household = town ? dynamic_cast<FamilyImpl*>(town->MakeNewFamily()) : nullptr;
    if (!household)
        return nullptr;
    std::vector<Neighbor*> adults;
    std::vector<TavCreationSpec> young;
    for (TavCreationSpec& member : members)
    {
        // The age flags grow with age, so 8, 16 and 32 pass as grown-up, while 2 and 4 wait until
        // the possible parents exist.
        if (member.ageType > TavCreationSpec::kAgeTeen)
        {
            if (Neighbor* adult = member.Instantiate())
            {
                StoryAction::FillMissingTraits(adult);
                adults.push_back(adult);
                town->AddToFamily(adult, household);
            }
        }
        else
            young.push_back(member);
    }
    StackString2<kShortNameLength> householdName;
    // The first grown-up created gives the household its last name. The name is then read back
    // into the description, so that it holds what the household actually took.
    if (!adults.empty())
    {
        if (const ITavDescription* look = DescriptionOf(adults.front()))
        {
            const std::u16string last = ShortName(TavLastName(*look));
            for (char16_t c : last)
                householdName.appendChar(static_cast<unsigned short>(c));
        }
        household->SetName(&householdName);
        StackString2<kShortNameLength> given;
        household->GetName(&given);
        TavCreationSpec::CopyNames(name, given.c_str(), kShortNameLength);
    }
    // Read again outside the branch, so that a household without grown-ups passes on whatever name
    // it already has.
    household->GetName(&householdName);
    for (TavCreationSpec& child : young)
    {
        Neighbor* created = child.Instantiate(adults);
        if (!created)
            continue;
        StoryAction::FillMissingTraits(created);
        town->AddToFamily(created, household);
        // The child is handed along, so its parents are drawn by the family odds and, if married,
        // share their last name with it.
        if (child.mother && child.father)
            InitializeRomance(child.mother, child.father, created, householdName.c_str());
    }
    Socializing::RelationshipManager* relationships = GetRelationshipManager();
    std::vector<Neighbor*> people;
    for (const FamilyMember& member : household->GetMembers())
        if (Neighbor* person = FindByGUID(member.guid))
            people.push_back(person);
    for (Neighbor* a : people)
    {
        for (Neighbor* b : people)
        {
            // Comparing GUIDs takes each pair once and leaves out a tav paired with itself: 5 and
            // 9 are handled when a is 5 and skipped when a is 9.
            if (a->GetGUID() >= b->GetGUID() || !relationships)
                continue;
            Socializing::Relationship* pair = relationships->GetRelationship(a, b, true);
            if (!pair)
                continue;
            // Parents who became partners above are passed over here, as is anyone who already has
            // a partner, so this reaches just the people still free.
            if (!roommates && a->GetPartnerGUID() == 0 && b->GetPartnerGUID() == 0 && a->CanHaveAutonomousRomance(b))
                InitializeRomance(a, b, nullptr, householdName.c_str());
            for (int i = 0; i < 2; ++i)
                pair->GetLTR().UpdateLiking(RandomUtil::GetFloat(-15.0f, 47.5f));
        }
    }
    return household;
}

std::vector<CandidateRomanceLevel> HouseholdCreationSpec::GetRomanceCandidates(const Neighbor* a, const Neighbor* b,
                                                                               const Neighbor* child)
{
    const bool family = child || (a && b && a->IsElder() && b->IsElder());
    const float* weights = family ? kRelationshipDistributionWithKids : kRelationshipDistributionWithoutKids;
    std::vector<CandidateRomanceLevel> candidates;
    // State and weight are matched by index. Each set of weights adds up to 100, so they read as
    // percentages: spouses come up 80 times in 100 for a family and 35 times otherwise.
    for (int i = 0; i < 3; ++i)
        candidates.push_back({kRomanticRelationshipStates[i], weights[i]});
    return candidates;
}

void HouseholdCreationSpec::InitializeRomance(Neighbor* a, Neighbor* b, Neighbor* child,
                                              const unsigned short* householdName)
{
    Socializing::RelationshipManager* relationships = GetRelationshipManager();
    Socializing::Relationship* pair = a && b && relationships ? relationships->GetRelationship(a, b, true) : nullptr;
    if (!pair)
        return;
    LTR::Names state = pair->GetLTR().GetState();
    // A pair that are already partners keep their state, so a second child of the same parents
    // does not redraw the romance but can still be given their name.
    if (a->GetPartnerGUID() != b->GetGUID())
    {
        const CandidateRomanceLevel drawn =
            RandomUtil::GetWeightedRandomObjectFromList(GetRomanceCandidates(a, b, child));
        // If the change is refused, the old state stays and no flags are added, so the name step
        // below goes by what the pair really are.
        if (pair->TryForceChangeState(drawn.state))
        {
            state = drawn.state;
            pair->GetLTR().AddInteractionFlag(child ? kFlagCouple | kFlagParents : kFlagCouple);
        }
    }
    if (state != LTR::kSpouse)
        return;
    ITavDescription* da = DescriptionOf(a);
    ITavDescription* db = DescriptionOf(b);
    ITavDescription* dc = DescriptionOf(child);
    if (!da || !db)
        return;
    std::u16string given;
    // Cut to 31 characters like the last names, so that a long household name can still equal a
    // last name cut the same way.
    for (const unsigned short* at = householdName; at && *at && given.size() < kShortNameLength - 1; ++at)
        given.push_back(static_cast<char16_t>(*at));
    const std::u16string lastA = ShortName(TavLastName(*da));
    const std::u16string lastB = ShortName(TavLastName(*db));
    if (lastA == lastB)
    {
        if (dc)
            SetTavLastName(*dc, lastA);
    }
    else if (lastA == given)
    {
        SetTavLastName(*db, given);
        if (dc)
            SetTavLastName(*dc, given);
    }
    else if (lastB == given)
    {
        SetTavLastName(*da, given);
        if (dc)
            SetTavLastName(*dc, given);
    }
    else
    {
        SetTavLastName(*db, lastA);
        if (dc)
            SetTavLastName(*dc, lastA);
    }
}

// ---------------------------------------------------------------------------
// A relationship

void RelationshipSpec::SetLiking(float liking)
{
    mLiking = std::clamp(liking, Socializing::LongTermRelationship::kMinLiking,
                         Socializing::LongTermRelationship::kMaxLiking);
}

// The reset to the invalid mark comes first, so a null relationship leaves IsValid false. A liking
// of 0 is a real value and stays valid, as the mark is tiny but not 0.
void RelationshipSpec::MakeFrom(Socializing::Relationship* relationship)
{
    *this = RelationshipSpec(kInvalidLiking, LTR::kStranger, 0);
    if (!relationship)
        return;
    const Socializing::LongTermRelationship& ltr = relationship->GetLTR();
    *this = RelationshipSpec(ltr.GetLiking(), ltr.GetState(), ltr.GetInteractionFlags());
}

} // namespace StoryProgression
} // namespace Simulation
