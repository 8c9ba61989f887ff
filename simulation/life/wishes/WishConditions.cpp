#include "simulation/life/wishes/WishConditions.h"

#include "simulation/life/wishes/WishBookmark.h"
#include "simulation/life/wishes/WishesDatabase.h"
#include "simulation/town/neighborhood/Neighborhood.h"
#include "simulation/town/record/Neighbor.h"

#include <initializer_list>

WishQueries::~WishQueries() = default;

namespace
{

WishQueries gNoQueries;
WishQueries* gQueries = &gNoQueries;

constexpr unsigned int kTraitBase = 0x11000000;
constexpr unsigned int kMotiveBase = 0x01000000;

// Long-term states and the short-term context the wishes ask about.
enum : int
{
    kDistantFriend = 4,
    kFriend = 5,
    kGoodFriend = 6,
    kBestFriend = 7,
    kOldFriend = 8,
    kFiancee = 16,
    kSpouse = 17,
    kHot = 20,
};

// Life stages as age flags.
enum : int
{
    kBaby = 1,
    kChild = 2,
    kTeen = 4,
    kYoungAdult = 8,
    kAdult = 16,
    kElder = 32,
};

int Age(const Neighbor* tav)
{
    return tav ? tav->GetAgeType() : 0;
}
bool TeenOrOlder(const Neighbor* t)
{
    return Age(t) >= kTeen;
}
bool YoungAdultOrOlder(const Neighbor* t)
{
    return Age(t) >= kYoungAdult;
}

// The tav the bookmark's target names when its event's targets are tavs.
const Neighbor* Other(const Wishes::Bookmark& bookmark)
{
    Neighbor* other = nullptr;
    cXObject* object = nullptr;
    bookmark.ExtractParameters(other, object, 0);
    return other;
}

bool MotiveAtMost(const Neighbor* tav, unsigned int motive, float limit)
{
    float value = 0.0f;
    return GetWishQueries().GetMotive(tav, kMotiveBase + motive, value) && value <= limit;
}

bool HasTrait(const Neighbor* tav, unsigned int trait)
{
    return GetWishQueries().HasTrait(tav, kTraitBase + trait);
}

bool FindObject(Wishes::Bookmark& bookmark, const Neighbor* tav, WishQueries::ObjectTest test)
{
    if (!tav->GetPerson())
        return false;
    const short found = GetWishQueries().FindVisibleObject(tav, test);
    if (found == 0)
        return false;
    bookmark.SetTarget(found);
    return true;
}

bool IsParentOf(const Neighbor* parent, const Neighbor* child)
{
    if (!parent || !child)
        return false;
    auto& ties = const_cast<Neighbor*>(child)->GetFamilyRelationships();
    const int guid = parent->GetGUID();
    return guid != 0 && (ties.mMotherGUID == guid || ties.mFatherGUID == guid);
}

} // namespace

WishQueries& GetWishQueries()
{
    return *gQueries;
}

void SetWishQueries(WishQueries* queries)
{
    gQueries = queries ? queries : &gNoQueries;
}

namespace Wishes
{

namespace
{

// Found tavs go into the target for both kinds of relationship: a wish
// text and the wishes manager read the target, never the number.
bool HasStateWithTav(Bookmark& bookmark, const Neighbor* tav, const Neighbor* other, int state, bool longTerm)
{
    WishQueries& q = GetWishQueries();
    if (!q.HasRelationshipSet(tav))
        return false;
    if (other)
        return (longTerm ? q.GetLTR(tav, other) : q.GetSTC(tav, other)) == state;
    if (bookmark.GetTarget() != 0)
        return false;
    const short found = longTerm ? q.FindTavWithLTR(tav, state) : q.FindTavWithSTC(tav, state);
    if (found == 0)
        return false;
    bookmark.SetTarget(found);
    return true;
}

} // namespace

bool Bookmark::HasLTRWithTav(const Neighbor* tav, const Neighbor* other, int state)
{
    return HasStateWithTav(*this, tav, other, state, true);
}

bool Bookmark::HasSTCWithTav(const Neighbor* tav, const Neighbor* other, int state)
{
    return HasStateWithTav(*this, tav, other, state, false);
}

bool Bookmark::IsConditionSatisfied(const Neighbor* tav)
{
    Bookmark& bookmark = *this;
    const unsigned int type = bookmark.GetType();
    if (!tav || !IsCondition(type) || type > 122)
        return false;
    WishQueries& q = GetWishQueries();
    const Neighbor* other = Other(bookmark);
    const short target = bookmark.GetTarget();
    int money = 0;
    if (type >= 23 && type <= 41)
        return HasTrait(tav, type - 23);
    if (type >= 42 && type <= 74)
        return HasTrait(tav, type - 22);
    if (type >= 100)
    {
        static constexpr unsigned short kLifetimeWishes[] = {58412, 38523, 56923, 1362,  48943, 4446,  27701, 45656,
                                                             2049,  54431, 63157, 39186, 65417, 62374, 5074,  38410,
                                                             27429, 63992, 57844, 38192, 8666,  6315,  19708};
        return q.GetLifetimeWishId(tav) == kLifetimeWishes[type - 100];
    }
    switch (type)
    {
    case 3:
    case 4:
    {
        const bool ghosts = type == 4;
        if (target == 0)
        {
            const short found = q.FindVisibleTav(tav, ghosts);
            if (found == 0)
                return false;
            bookmark.SetTarget(found);
            return true;
        }
        return other && (!ghosts || q.IsGhost(other)) && q.CanSee(tav, other);
    }
    case 5:
        return target != 0 && other && tav->GetPerson() && other->GetPerson() && q.OnSameLot(tav, other);
    case 6:
        return q.GetFunds(tav, money) && money <= 0;
    case 7:
        return q.GetFunds(tav, money) && money >= 0;
    case 8:
        return q.GetNetWorth(tav, money) && money >= 0;
    case 9:
        return q.PossessesCategory(tav, target);
    case 10:
        return !q.PossessesCategory(tav, target);
    case 11:
        return true;
    case 12:
        return TeenOrOlder(tav);
    case 13:
        return YoungAdultOrOlder(tav);
    case 14:
        return Age(tav) == kBaby;
    case 15:
        return Age(tav) == kChild;
    case 16:
        return Age(tav) == kTeen;
    case 17:
        return other && Age(other) == kBaby;
    case 18:
        return other && Age(other) == kChild;
    case 19:
        return other && Age(other) == kTeen;
    case 20:
        return other && YoungAdultOrOlder(other);
    case 21:
        return !q.HasJob(tav);
    case 22:
        return !q.IsAtWork(tav);
    case 75:
        return other && tav->GetFamily() && tav->GetFamily() == other->GetFamily();
    case 76:
    {
        auto& ties = const_cast<Neighbor*>(tav)->GetFamilyRelationships();
        return ties.mMotherGUID != 0 || ties.mFatherGUID != 0;
    }
    case 77:
        return !const_cast<Neighbor*>(tav)->SiblingGUIDs().empty();
    case 78:
        return q.HasRelationshipSet(tav) && !q.IsInRomanticRelationship(tav);
    case 79:
        return q.HasRelationshipSet(tav) && q.IsInRomanticRelationship(tav);
    case 80:
        return HasSTCWithTav(tav, other, kHot);
    case 81:
        return HasLTRWithTav(tav, other, kFiancee);
    case 82:
        return HasLTRWithTav(tav, other, kSpouse);
    case 83:
        return HasLTRWithTav(tav, other, kFriend) || HasLTRWithTav(tav, other, kOldFriend) ||
               HasLTRWithTav(tav, other, kDistantFriend);
    case 84:
        return HasLTRWithTav(tav, other, kGoodFriend);
    case 85:
        return HasLTRWithTav(tav, other, kBestFriend);
    case 86:
        return other && other->GetGUID() != 0 && tav->GetPartnerGUID() == other->GetGUID();
    case 87:
        // A count is never below 0: every tav with a relationship set holds.
        return q.HasRelationshipSet(tav) && q.CountFriends(tav) >= 0;
    case 88:
        return other && q.PrefersGenderOf(other, tav);
    case 89:
        return FindObject(bookmark, tav, WishQueries::kBroken);
    case 90:
        return FindObject(bookmark, tav, WishQueries::kDirty);
    case 91:
        return FindObject(bookmark, tav, WishQueries::kPuddleOrAsh);
    case 92:
        return FindObject(bookmark, tav, WishQueries::kTrashPile);
    case 93:
        return MotiveAtMost(tav, 2, -50.0f);
    case 94:
        return MotiveAtMost(tav, 5, 0.0f);
    case 95:
        return MotiveAtMost(tav, 1, -30.0f);
    case 96:
        return MotiveAtMost(tav, 4, -50.0f);
    case 97:
        return MotiveAtMost(tav, 4, 0.0f);
    case 98:
        return MotiveAtMost(tav, 3, -30.0f);
    case 99:
        return q.GetLifetimeWishId(tav) != 0 && q.IsLifetimeWishComplete(tav);
    default:
        return false;
    }
}

} // namespace Wishes

namespace WishCompletability
{

bool IsDeprecatedOrHiddenSkill(int skill)
{
    return skill == 4 || (skill >= 9 && skill <= 13);
}

bool IsSkillEnabledForTav(const Neighbor* tav, int skill, int level)
{
    if (!tav || IsDeprecatedOrHiddenSkill(skill))
        return false;
    if (Age(tav) <= kChild && (skill == 0 || skill == 1 || skill == 5 || skill == 6))
        return false;
    return GetWishQueries().GetSkillMaxLevel(tav, skill) >= level;
}

bool DoesRelatedSkillBookExist(int skill)
{
    return skill == 1 || skill == 2 || skill == 6 || skill == 7;
}

int TransformWishCareerIdToNormalCareerId(int id)
{
    switch (id)
    {
    case 18:
        return 4;
    case 19:
        return 5;
    case 20:
        return 7;
    case 21:
        return 8;
    case 27:
        return 6;
    case 28:
        return 9;
    default:
        return id;
    }
}

namespace
{

bool In(unsigned short id, std::initializer_list<unsigned short> ids)
{
    for (unsigned short i : ids)
        if (i == id)
            return true;
    return false;
}

bool Enabled(const Neighbor* tav, int skill)
{
    return IsSkillEnabledForTav(tav, skill, 0);
}

// A skill that can still rise: enabled, held, above 0 and below its
// maximum; at the maximum it is met.
bool CanRaise(const Neighbor* tav, int skill, bool& alreadyMet)
{
    WishQueries& q = GetWishQueries();
    if (!Enabled(tav, skill) || !q.HasSkill(tav, skill))
        return false;
    const int level = q.GetSkillLevel(tav, skill);
    const int most = q.GetSkillMaxLevel(tav, skill);
    if (level >= most)
    {
        alreadyMet = true;
        return false;
    }
    return level > 0;
}

bool Married(const Neighbor* tav, const Neighbor* other)
{
    return GetWishQueries().GetLTR(tav, other) == kSpouse;
}

bool HasChildWithParent(const Neighbor* tav, const Neighbor* other)
{
    const Neighborhood* town = GetNeighborhood();
    if (!town)
        return false;
    for (int guid : const_cast<Neighbor*>(tav)->ChildrenGUIDs())
        if (IsParentOf(other, town->FindNeighborByGUID(guid)))
            return true;
    return false;
}

} // namespace

bool IsWishCompletable(const Neighbor* tav, const Wishes::Bookmark& bookmark, bool& alreadyMet)
{
    alreadyMet = false;
    const Wishes::Node* node = bookmark.GetNode();
    if (!tav || !node)
        return false;
    WishQueries& q = GetWishQueries();
    const short target = bookmark.GetTarget();
    const Wishes::Event* event = node->GetEvent();
    const Neighbor* other = nullptr;
    if (target != 0 && event && event->GetTargetType() == Wishes::kTargetTav)
    {
        other = Other(bookmark);
        if (target == tav->GetID() || !other || q.IsDying(other))
            return false;
    }
    if (bookmark.IsSatisfied())
    {
        alreadyMet = true;
        return false;
    }
    const unsigned short id = node->GetEventID();
    const int skill = target - 1;
    const int age = Age(tav);
    if (id == 23847)
    {
        if (target == 0 || !Enabled(tav, skill) || !q.HasSkill(tav, skill))
            return false;
        if (q.GetSkillLevel(tav, skill) > 0)
        {
            alreadyMet = true;
            return false;
        }
        return true;
    }
    if (id == 46515)
        return TeenOrOlder(tav) && HasTrait(tav, 0x23);
    if (id == 11235 || id == 24784)
    {
        if (target != 0)
            return CanRaise(tav, skill, alreadyMet);
        bool any = false;
        for (int s = 0; s <= 13; ++s)
        {
            bool met = false;
            any = CanRaise(tav, s, met) || any;
            alreadyMet = alreadyMet || met;
        }
        return any;
    }
    if (id == 45135)
        return target != 0 && CanRaise(tav, skill, alreadyMet);
    if (id == 60623)
    {
        const auto below = [&](int s, bool needsBook) {
            if (!Enabled(tav, s) || DoesRelatedSkillBookExist(s) != needsBook || !q.HasSkill(tav, s))
                return false;
            if (q.GetSkillLevel(tav, s) >= q.GetSkillMaxLevel(tav, s) - 1)
            {
                alreadyMet = true;
                return false;
            }
            return true;
        };
        if (target != 0)
            return below(skill, true);
        bool any = false;
        for (int s = 0; s <= 13; ++s)
            any = below(s, false) || any;
        return any;
    }
    if (id == 62317)
    {
        const int number = bookmark.GetNumber();
        if (IsSkillEnabledForTav(tav, skill, number) && q.GetSkillLevel(tav, skill) >= number)
            alreadyMet = true;
        return false;
    }
    if (id == 50318)
    {
        if (target != 0)
        {
            const int career = TransformWishCareerIdToNormalCareerId(target);
            if (career == 0 || !YoungAdultOrOlder(tav))
                return false;
            if (q.IsInCareer(tav, career))
            {
                alreadyMet = true;
                return false;
            }
            return true;
        }
        if (!YoungAdultOrOlder(tav))
            return false;
        if (q.HasJob(tav))
        {
            alreadyMet = true;
            return false;
        }
        return true;
    }
    if (id == 63116)
    {
        if (target == 0)
            return true;
        const int career = TransformWishCareerIdToNormalCareerId(target);
        if (!YoungAdultOrOlder(tav) || !q.IsInCareer(tav, career))
            return false;
        alreadyMet = q.GetCareerJobLevel(tav, career) >= bookmark.GetNumber();
        return true;
    }
    if (id == 33721)
        return q.HasJob(tav) && YoungAdultOrOlder(tav);
    if (id == 6740)
    {
        if (target == 0)
            return true;
        if (!q.SelectedPersonHasHome())
            return false;
        if (q.AlreadyOwnsDesiredObject(tav, target))
        {
            alreadyMet = true;
            return false;
        }
        return true;
    }
    if (In(id, {9521, 18395}))
        return HasTrait(tav, 0x0F) && YoungAdultOrOlder(tav);
    if (In(id, {17655, 50916}))
        return HasTrait(tav, 0x09) && YoungAdultOrOlder(tav);
    if (In(id, {14636, 37699, 45564, 53804}))
    {
        const bool adultish = age == kYoungAdult || age == kAdult;
        if (target != 0)
        {
            if (!other)
                return false;
            alreadyMet = HasChildWithParent(tav, other);
            return tav->IsMale() != other->IsMale() && adultish && (Age(other) == kYoungAdult || Age(other) == kAdult);
        }
        alreadyMet = tav->GetNumberOfChildren() > 0;
        return adultish;
    }
    if (id == 11340)
    {
        if (!YoungAdultOrOlder(tav))
            return false;
        if (tav->GetNumberOfChildren() > 0)
        {
            alreadyMet = true;
            return false;
        }
        return true;
    }
    if (id == 56613)
    {
        if (!YoungAdultOrOlder(tav) || !(tav->IsMale() || age != kElder))
            return false;
        if (tav->GetNumberOfChildren() >= bookmark.GetNumber())
        {
            alreadyMet = true;
            return false;
        }
        return true;
    }
    if (In(id, {10447, 40167, 61644, 64460}))
        return TeenOrOlder(tav);
    if (id == 20125)
        return TeenOrOlder(tav) && age <= kAdult && !HasTrait(tav, 0x0F);
    if (In(id, {6820, 19220, 38212, 39026, 55742}))
        return TeenOrOlder(tav) && !HasTrait(tav, 0x0F);
    if (In(id, {22087, 37287}))
        return YoungAdultOrOlder(tav);
    if (In(id, {13031, 14193, 17678, 22394, 24157, 26772, 38701, 42492, 44656, 50008, 50388, 56466, 59667, 60144, 60456,
                64598}))
        return other ? q.CanHaveRomance(tav, other) : TeenOrOlder(tav);
    if (id == 64020 || id == 46575 || id == 2528 || id == 40029)
    {
        if (!other || !YoungAdultOrOlder(tav) || !YoungAdultOrOlder(other) || q.IsBloodRelated(tav, other))
            return false;
        if (id == 64020 && q.IsHouseholdRich(other) && tav->GetPartnerGUID() == other->GetGUID())
        {
            alreadyMet = true;
            return false;
        }
        if (id == 46575 && Married(tav, other))
        {
            alreadyMet = true;
            return false;
        }
        return true;
    }
    if (id == 5914)
        return other && !YoungAdultOrOlder(other) &&
               ((Age(other) == kChild && TeenOrOlder(tav)) || (Age(other) == kTeen && YoungAdultOrOlder(tav)));
    if (id == 14851)
        return other && ((age == kChild && Age(other) == kChild) || (age == kTeen && Age(other) == kTeen));
    if (id == 50803)
        return age <= kTeen && q.IsInCareer(tav, 4);
    if (In(id, {41663, 64873}))
        return age <= kTeen;
    if (id == 20670)
        return other && !q.IsBloodRelated(tav, other) && tav->GetPartnerGUID() != other->GetGUID();
    if (id == 20587)
        return !HasTrait(tav, 0x18);
    if (id == 41648)
        return other && age > kChild && Age(other) > kChild;
    if (In(id, {7578, 19318, 25050, 50509, 56996, 61991}))
        return Enabled(tav, 6);
    if (In(id, {2110, 4954, 11757, 23666, 36096, 42375}))
        return Enabled(tav, 5);
    if (In(id, {11309, 19537, 39991, 46910}))
        return Enabled(tav, 0);
    if (id == 16647)
    {
        if (!TeenOrOlder(tav))
            return false;
        if (q.KnowsAllRecipes(tav))
        {
            alreadyMet = true;
            return false;
        }
        return true;
    }
    if (id == 19698)
        return TeenOrOlder(tav) && (target == 0 ? !q.KnowsAllRecipes(tav) : !q.KnowsRecipe(tav, target - 1));
    if (In(id, {7809, 63582}))
        return Enabled(tav, 2) && TeenOrOlder(tav);
    if (In(id, {7208, 14187, 16210, 16918, 16990, 21587, 37330, 41002, 51821, 62993, 64354, 64419}))
        return other && IsParentOf(tav, other);
    if (id == 54533)
        return age == kTeen;
    if (In(id, {7655, 43570, 44042, 61861, 65254}))
        return false;
    return true;
}

} // namespace WishCompletability
