// Which wishes a tav can have: the condition wishes the wish system tests
// itself (by wish type) and whether an ordinary wish makes sense for the tav
// now (by event id), with whether it is already met. Both read the tav's
// record directly and the rest of its life (relationships, careers, skills,
// motives, what it sees and owns) through WishQueries, which the owners of
// those install; the default knows none of them.
#pragma once

class Neighbor;

namespace Wishes
{
class Bookmark;
}

class WishQueries
{
public:
    enum ObjectTest : int
    {
        kBroken = 0,
        kDirty = 1,
        kPuddleOrAsh = 2,
        kTrashPile = 3,
    };

    virtual ~WishQueries();

    // Relationships. The tav's relationship set exists; the long-term
    // state (and short-term context) it has with other, -1 without one;
    // the id of a tav with whom it has that state, 0 for none.
    virtual bool HasRelationshipSet(const Neighbor*) { return false; }
    virtual int GetLTR(const Neighbor*, const Neighbor*) { return -1; }
    virtual int GetSTC(const Neighbor*, const Neighbor*) { return -1; }
    virtual short FindTavWithLTR(const Neighbor*, int /*state*/) { return 0; }
    virtual short FindTavWithSTC(const Neighbor*, int /*state*/) { return 0; }
    virtual bool IsInRomanticRelationship(const Neighbor*) { return false; }
    virtual int CountFriends(const Neighbor*) { return 0; }
    virtual bool CanHaveRomance(const Neighbor*, const Neighbor*) { return false; }
    virtual bool IsBloodRelated(const Neighbor*, const Neighbor*) { return false; }
    virtual bool PrefersGenderOf(const Neighbor* /*who*/, const Neighbor* /*of*/) { return false; }

    // Seeing, places and objects.
    virtual bool CanSee(const Neighbor*, const Neighbor*) { return false; }
    // A tav the tav sees (living, or ghosts); 0 for none.
    virtual short FindVisibleTav(const Neighbor*, bool /*ghosts*/) { return 0; }
    virtual bool IsGhost(const Neighbor*) { return false; }
    virtual bool IsDying(const Neighbor*) { return false; }
    virtual bool OnSameLot(const Neighbor*, const Neighbor*) { return false; }
    // The id of an object of the test that the tav's current lot shows it;
    // 0 for none.
    virtual short FindVisibleObject(const Neighbor*, ObjectTest) { return 0; }
    virtual bool PossessesCategory(const Neighbor*, short /*category*/) { return false; }
    virtual bool AlreadyOwnsDesiredObject(const Neighbor*, short /*group*/) { return false; }
    virtual bool SelectedPersonHasHome() { return false; }

    // Household money; false without a household.
    virtual bool GetFunds(const Neighbor*, int& /*funds*/) { return false; }
    virtual bool GetNetWorth(const Neighbor*, int& /*worth*/) { return false; }
    virtual bool IsHouseholdRich(const Neighbor*) { return false; }

    // Traits and motives (commodity kinds).
    virtual bool HasTrait(const Neighbor*, unsigned int /*kind*/) { return false; }
    virtual bool GetMotive(const Neighbor*, unsigned int /*kind*/, float& /*value*/) { return false; }
    // The tav's current mood; false without a mood manager.
    virtual bool GetMood(const Neighbor*, int& /*mood*/) { return false; }

    // Careers: a job or school in either slot; whether either slot holds
    // the career, and its level there (0 when neither does).
    virtual bool HasJob(const Neighbor*) { return false; }
    virtual bool IsAtWork(const Neighbor*) { return false; }
    virtual bool IsInCareer(const Neighbor*, int /*career*/) { return false; }
    virtual int GetCareerJobLevel(const Neighbor*, int /*career*/) { return 0; }

    // Skills: whether the tav has the skill, its level, its highest level
    // for this tav.
    virtual bool HasSkill(const Neighbor*, int /*skill*/) { return false; }
    virtual int GetSkillLevel(const Neighbor*, int /*skill*/) { return 0; }
    virtual int GetSkillMaxLevel(const Neighbor*, int /*skill*/) { return 0; }
    virtual bool KnowsAllRecipes(const Neighbor*) { return false; }
    // The recipes the tav knows, and the recipes there are to know.
    virtual int CountKnownRecipes(const Neighbor*) { return 0; }
    virtual int CountRecipes() { return 0; }
    // The items of that quality in the tav's own inventory, a stack counting
    // each item it holds.
    virtual int CountItemsOfQuality(const Neighbor*, int /*quality*/) { return 0; }
    virtual bool KnowsRecipe(const Neighbor*, int /*recipe*/) { return false; }

    // The lifetime wish: its id (0 for none) and whether it is complete.
    virtual unsigned short GetLifetimeWishId(const Neighbor*) { return 0; }
    virtual bool IsLifetimeWishComplete(const Neighbor*) { return false; }

    // The live person of the tav, for the wishes' own event sources: asleep,
    // the kind of the lot it stands on (0 for none), on its home lot, in a
    // room of a lot with fewer than two tavs on it, and whether its careers'
    // hours say it should be at work now.
    virtual bool IsAsleep(const Neighbor*) { return false; }
    virtual int GetCurrentLotType(const Neighbor*) { return 0; }
    virtual bool IsOnHomeLot(const Neighbor*) { return false; }
    virtual bool IsAlone(const Neighbor*) { return false; }
    virtual bool ShouldBeAtWork(const Neighbor*) { return false; }
    // The furniture of the group on the selected person's home lot.
    virtual int CountHomeFurnitureOfGroup(short /*group*/) { return 0; }
};

WishQueries& GetWishQueries();
// Null restores the default.
void SetWishQueries(WishQueries* queries);

namespace WishCompletability
{
bool IsDeprecatedOrHiddenSkill(int skill);
bool IsSkillEnabledForTav(const Neighbor* tav, int skill, int level);
bool DoesRelatedSkillBookExist(int skill);
int TransformWishCareerIdToNormalCareerId(int id);
// Whether the wish makes sense for the tav now; alreadyMet says whether it
// is met already, so that a walk along its tree passes through it.
bool IsWishCompletable(const Neighbor* tav, const Wishes::Bookmark& bookmark, bool& alreadyMet);
} // namespace WishCompletability
