/*
 * Decides whether a named social is open to two people, by finding the name in a registry and
 * running the predicate stored there. Initialize enters kTests under the checksum of each name,
 * and both SpecificActionTest overloads end in RunTest, which does the lookup and the call.
 * RunTest stops null persons before a predicate runs, which is why the predicates use actor and
 * target unchecked. The predicates share the small lookups above them and reach careers, topics
 * and relationships through GetSocialManagerHooks. Most only read, but a test about someone in the
 * room also writes the topic's subject.
 */
#include "simulation/social/tests/SocialTests.h"

#include "foundation/io/EChecksum.h"
#include "simulation/base/tree/RandomUtil.h"
#include "simulation/person/mood/MoodManager.h"
#include "simulation/person/mood/MoodletManager.h"
#include "simulation/person/motives/SkillManager.h"
#include "simulation/person/person/cXPerson.h"
#include "simulation/social/data/SocialManagerData.h"
#include "simulation/social/manager/PersonSocialManager.h"
#include "simulation/social/manager/SocialManagerHooks.h"
#include "simulation/social/relationships/RelationshipManager.h"
#include "simulation/town/household/Family.h"
#include "simulation/town/neighborhood/Globs.h"
#include "simulation/town/record/Neighbor.h"
#include "simulation/world/grid/LotsLayout.h"

namespace Simulation::Socializing
{

namespace
{

using Topic = std::shared_ptr<ActiveTopic>;

constexpr int kTraitAthletic = 0x11000002;
constexpr int kTraitBrave = 0x11000007;
constexpr int kTraitFamilyOriented = 0x1100000A;
constexpr int kTraitFlirt = 0x1100001A;
constexpr int kTraitHopelessRomantic = 0x1100001B;
constexpr int kTraitHotHeaded = 0x11000022;

constexpr int kSkillCharisma = 1;
constexpr int kSkillCooking = 2;
constexpr int kSkillLogic = 7;

// Each of these is a single bit of the long-term relationship's interaction flags, read through
// HasFlag.
constexpr unsigned int kFlagNotRomanticInterest = 0x2;
constexpr unsigned int kFlagEngaged = 0x8;
constexpr unsigned int kFlagNemesis = 0x800;
constexpr unsigned int kFlagKissed = 0x2000;
constexpr unsigned int kFlagBestFriends = 0x8000;

// Compared with a strict greater-than, so a liking of exactly 60 is not enough.
constexpr float kMinimumLikingForFamilyOrientedSocials = 60.0f;

// Null when the manager or either person is missing. Callers must choose what a null result means:
// TestApologize refuses without a relationship, whereas TestYellAt and TestDeclareNemesis accept.
Relationship* Between(Neighbor* actor, Neighbor* target)
{
    RelationshipManager* relationships = GetSocialManagerHooks().GetRelationships();
    return relationships && actor && target ? relationships->GetRelationship(actor, target, false) : nullptr;
}

// A null relationship reads as a clear flag. A test that wants the flag clear on an existing
// relationship must therefore check the pointer as well, as TestBFF and TestFirstKiss do.
bool HasFlag(const Relationship* relationship, unsigned int flag)
{
    return relationship && relationship->GetLTR().HasInteractionFlag(flag);
}

// Gives null for a null record, and its callers also allow for a record that has no person object
// at the moment.
cXPerson* PersonOf(const Neighbor* tav)
{
    return tav ? PersonCast(tav->GetPerson()) : nullptr;
}

AbstractLot* LotOf(const Neighbor* tav)
{
    cXPerson* person = PersonOf(tav);
    return person ? person->GetCurrentLot() : nullptr;
}

AbstractLot* HomeLotOf(const Neighbor* tav)
{
    cXPerson* person = PersonOf(tav);
    return person ? person->GetHomeLot() : nullptr;
}

bool OnHomeLot(const Neighbor* tav)
{
    AbstractLot* lot = LotOf(tav);
    // The first check keeps two missing lots from comparing equal, so someone without a person
    // object is not at home.
    return lot && lot == HomeLotOf(tav);
}

int RoomOf(const Neighbor* tav)
{
    cXPerson* person = PersonOf(tav);
    // Room 0 is also the value that the outdoors tests look for, so a tav without a person object
    // gives the same answer as one outside.
    return person ? person->GetCurrentRoom() : 0;
}

bool HasMoodlet(const Neighbor* tav, int moodlet)
{
    const Moodlets::MoodletManager* moodlets = Moodlets::GetMoodletManager(tav);
    return moodlets && moodlets->HasElement(moodlet);
}

int SkillLevel(const Neighbor* tav, int skill)
{
    const Skills::SkillManager* skills = Skills::GetSkillManager(tav);
    // Without a skill manager the level is 0, which fails each of the minimum levels asked for
    // below.
    return skills ? skills->GetCurrentLevel(skill) : 0;
}

int Career(Neighbor* tav)
{
    // Asks the hook with false only, while IsUnemployed asks with both values. A tav whose sole
    // job is the one reported under true has career 0 here and still does not count as unemployed.
    return GetSocialManagerHooks().GetCareer(tav, false);
}

bool IsUnemployed(Neighbor* tav)
{
    SocialManagerHooks& hooks = GetSocialManagerHooks();
    return hooks.GetCareer(tav, false) == 0 && hooks.GetCareer(tav, true) == 0;
}

bool IsBossOf(Neighbor* boss, Neighbor* worker)
{
    SocialManagerHooks& hooks = GetSocialManagerHooks();
    // Order matters: the first argument is the boss. Being the boss under either of the two values
    // is enough.
    return hooks.IsBossOf(boss, worker, false) || hooks.IsBossOf(boss, worker, true);
}

int Subject(const Topic& topic)
{
    // A missing topic gives subject 0, so the tests can run without one.
    return topic ? GetSocialManagerHooks().GetTopicSubject(topic.get()) : 0;
}

bool IsSubject(const Topic& topic, const Neighbor* tav)
{
    return tav && Subject(topic) == tav->GetGUID();
}

bool KnowsCareer(Neighbor* actor, Neighbor* target)
{
    Relationship* relationship = Between(actor, target);
    // What is known has a direction: this is what the pair's relationship records about the
    // target. No relationship means nothing is known.
    const InformationLearnedAboutTav* known = relationship ? relationship->GetInformationAbout(target) : nullptr;
    return known && known->IsCareerKnown();
}

bool KnowsPartner(Neighbor* actor, Neighbor* target)
{
    Relationship* relationship = Between(actor, target);
    const InformationLearnedAboutTav* known = relationship ? relationship->GetInformationAbout(target) : nullptr;
    return known && known->IsPartnerKnown();
}

bool IsGuestOf(const Neighbor* guest, const Neighbor* host)
{
    // The guest is dereferenced, so it must not be null. OthersOnLot leaves out null records for
    // this reason among others.
    return guest->IsVisitingAtTargetHome(host);
}

// A child with a child, a teen with a teen, a young adult or older with
// the same.
bool AgesPair(const Neighbor* actor, const Neighbor* target)
{
    // The first age group that fits the actor settles the answer, and the target must then be in
    // the same group. A child with a teen is refused.
    if (actor->IsChild())
        return target->IsChild();
    if (actor->IsTeen())
        return target->IsTeen();
    if (actor->IsYoungAdultOrAbove())
        return target->IsYoungAdultOrAbove();
    // An actor in none of the three groups, one younger than a child for instance, pairs with no
    // one.
    return false;
}

// The persons on the actor's lot other than the two, in the lot's order.
std::vector<Neighbor*> OthersOnLot(Neighbor* actor, Neighbor* target)
{
    std::vector<Neighbor*> out;
    const AbstractLot* lot = LotOf(actor);
    if (!lot)
        return out;
    for (cXObject* person : lot->GetTavList())
    {
        // Entries without a person or without a neighbor record are skipped, so callers can use
        // each result unchecked.
        Neighbor* record = person ? person->GetNeighbor() : nullptr;
        if (record && record != actor && record != target)
            out.push_back(record);
    }
    return out;
}

// Registered for names whose social is to be refused. Dropping such a name from the table would do
// the opposite, because RunTest passes names it cannot find.
bool Never(Neighbor*, Neighbor*, Topic&, bool)
{
    return false;
}

bool KissBase(Neighbor* actor, Neighbor* target, bool autonomous)
{
    // The partner and trait conditions bind autonomous kisses only. For the others this passes,
    // and the calling test's own conditions decide.
    if (!autonomous)
        return true;
    return actor->GetPartner() == target || actor->HasTrait(kTraitFlirt) || actor->HasTrait(kTraitHopelessRomantic);
}

// From the hot-headed step on, with the liking that stops the fight.
bool FightFromHotHeaded(Neighbor* actor, Neighbor* target, float liking)
{
    Relationship* relationship = Between(actor, target);
    // A hot-headed actor has extra exits: friendship or romance stops the fight whatever the
    // liking, and someone of the same home is spared from a liking of 0 upwards. Without a
    // relationship there is nothing to read, and this block is skipped.
    if (actor->HasTrait(kTraitHotHeaded) && relationship)
    {
        if (relationship->GetLTR().AreFriends() || relationship->GetLTR().AreRomantic())
            return false;
        if (actor->LivesInSameHome(target) && relationship->GetLTR().GetLiking() >= 0.0f)
            return false;
        if (actor->IsParentTo(target))
            return false;
    }
    // This limit holds for hot-headed actors too. With TestSlap's -10, a liking of -5 gets past
    // the same-home check above but stops here, while -11 goes on. Having no relationship does not
    // stop the fight.
    if (relationship && relationship->GetLTR().GetLiking() >= liking)
        return false;
    // Reached by actors without the hot-headed trait as well, so a parent does not fight its child
    // in either case.
    return !actor->IsParentTo(target);
}

bool BrokenOnLot(Neighbor* actor, int category)
{
    const AbstractLot* lot = LotOf(actor);
    return lot && lot->CountBrokenObjectsInCategory(category) > 0;
}

bool DirtyOnLot(Neighbor* actor, int category)
{
    const AbstractLot* lot = LotOf(actor);
    return lot && lot->CountDirtyObjectsInCategory(category) > 0;
}

bool LotHasPool(const AbstractLot* lot)
{
    // Each link may be null: no lot, no logical lot, or no pool all answer false.
    return lot && lot->GetLogicalLot() && lot->GetLogicalLot()->GetSwimmingPool();
}

bool TestAskToLeave(Neighbor* actor, Neighbor* target, Topic&, bool)
{
    return IsGuestOf(target, actor);
}

bool TestInviteIn(Neighbor* actor, Neighbor* target, Topic&, bool)
{
    // Demands the status that TestAskNPCToStayOver refuses, so at any moment a target qualifies
    // for at most one of the two.
    return IsGuestOf(target, actor) && target->GetRestrictedLotStatus() == 2;
}

bool TestAskForRaise(Neighbor* actor, Neighbor* target, Topic&, bool)
{
    // The target must be the actor's boss, not the reverse. TestQuitJob shares this test, and
    // ShouldReceiveRaise starts from it.
    return !IsUnemployed(actor) && IsBossOf(target, actor);
}

bool TestTargetHasWork(Neighbor* actor, Neighbor* target, Topic&, bool)
{
    return Between(actor, target) && KnowsCareer(actor, target) && !IsUnemployed(actor);
}

bool TestTalkAboutTavInRoom(Neighbor* actor, Neighbor* target, Topic& topic, bool)
{
    // Candidates come from the actor's lot, and the first one in the actor's room is taken, so the
    // lot's order decides between several.
    const int room = RoomOf(actor);
    for (Neighbor* other : OthersOnLot(actor, target))
        if (RoomOf(other) == room)
        {
            // The test has a side effect: it makes the person it found the subject of the topic,
            // so whatever reads the topic next sees that person. Without a topic it still passes
            // but records nobody.
            if (topic)
                GetSocialManagerHooks().SetTopicSubject(topic.get(), other->GetGUID());
            return true;
        }
    return false;
}

bool TestFamilyHug(Neighbor* actor, Neighbor* target, Topic&, bool)
{
    // TestFriendlyHug is the negation of this, so a given pair is offered one of the two hugs and
    // not both.
    return actor->IsBloodRelated(target) || actor->IsMarriedTo(target) || actor->IsEngagedTo(target);
}

bool TestWooHoo(Neighbor* actor, Neighbor*, Topic&, bool)
{
    // Only the actor is looked at, as the hook searches for a bed on its behalf. TestTryForBaby
    // builds on this check.
    return GetSocialManagerHooks().FindABedForWooHoo(actor) != 0;
}

bool TestKissOnCheek(Neighbor* actor, Neighbor* target, Topic&, bool autonomous)
{
    // Needs an earlier kiss on record, where TestFirstKiss needs there to be none. TestMakeOut
    // uses this same test.
    return HasFlag(Between(actor, target), kFlagKissed) && KissBase(actor, target, autonomous);
}

bool TestConfessCheating(Neighbor* actor, Neighbor* target, Topic&, bool)
{
    // Looks at the actor's side of the partnership. TestWorryAboutRelationship is registered with
    // it as well.
    return actor->GetPartner() == target;
}

bool TestComplainAboutChildren(Neighbor* actor, Neighbor*, Topic&, bool)
{
    return actor->IsInSameRoomWithAChild();
}

bool TestEnthuseAboutOutdoors(Neighbor* actor, Neighbor*, Topic&, bool)
{
    return RoomOf(actor) == 0;
}

bool TestRequestOpportunity(Neighbor* actor, Neighbor* target, Topic&, bool)
{
    return !actor->LivesInSameHome(target);
}

bool TestExpressCondolencesToVictim(Neighbor*, Neighbor* target, Topic& topic, bool)
{
    // Also serves thanks for cooking, thanks for tutoring and worries about grades, which likewise
    // concern a target who is the topic's subject.
    return IsSubject(topic, target);
}

bool TestSpeakAboutOther(Neighbor* actor, Neighbor* target, Topic& topic, bool)
{
    // The subject must be a third person. A missing topic has subject 0 and so does not match a
    // person with any other GUID.
    return !IsSubject(topic, actor) && !IsSubject(topic, target);
}

bool TestActorHasWork(Neighbor* actor, Neighbor*, Topic&, bool)
{
    return !IsUnemployed(actor);
}

// The career number is a template argument because the signature shared by the tests has no room
// for it. The same holds for the object categories of BrokenTest and DirtyTest.
template <int career>
bool TargetHasCareer(Neighbor*, Neighbor* target, Topic&, bool)
{
    return Career(target) == career;
}

template <int category>
bool BrokenTest(Neighbor* actor, Neighbor*, Topic&, bool)
{
    return BrokenOnLot(actor, category);
}

template <int category>
bool DirtyTest(Neighbor* actor, Neighbor*, Topic&, bool)
{
    return DirtyOnLot(actor, category);
}

// One row of the registry's source. The same function may stand in several rows, so changing it
// changes each of the socials that name it.
struct NamedTest
{
    const char* name;
    SocialTests::TestFunction function;
};

// clang-format off
const NamedTest kTests[] = {
    {"FamilyOrientedTavWithFamilyMember", [](Neighbor* a, Neighbor* t, Topic&, bool) {
         const Relationship* r = Between(a, t);
         // Without a relationship the state is kNone, which leaves blood relation as the remaining
         // way to count as family.
         const LTR::Names state = r ? r->GetLTR().GetState() : LTR::kNone;
         // The trait is required of the target; the actor's own traits do not matter.
         return t->HasTrait(kTraitFamilyOriented) &&
                (state == LTR::kFiancee || state == LTR::kSpouse || a->IsBloodRelated(t));
     }},
    {"HasWorriesToShare", [](Neighbor* a, Neighbor*, Topic&, bool) {
         const Moodlets::MoodletManager* moodlets = Moodlets::GetMoodletManager(a);
         return moodlets && moodlets->HasBadMoodletOfAxis(Mood::kMoodAxis2);
     }},
    {"IsPartnerOfActor", [](Neighbor* a, Neighbor* t, Topic&, bool) { return a->GetPartner() == t; }},
    {"IsTargetPartnerOfActor", [](Neighbor* a, Neighbor* t, Topic&, bool) { return t->GetPartner() == a; }},
    {"IsTargetSelectableWithPartnerAndNotRomanticInterestOfActor", [](Neighbor* a, Neighbor* t, Topic&, bool) {
         // Either person object may be missing. An actor without one counts as not selectable,
         // which this test wants, whereas a target without one fails it.
         cXPerson* actor = PersonOf(a);
         cXPerson* target = PersonOf(t);
         const Relationship* r = Between(a, t);
         return !(actor && actor->IsSelectableByPlayer()) && target && target->IsSelectableByPlayer() &&
                t->GetPartner() && t->GetPartner() != a && r && !HasFlag(r, kFlagNotRomanticInterest);
     }},
    {"IsWeddingCongratulationsAvailable", [](Neighbor* a, Neighbor* t, Topic&, bool) {
         return t->GetPartner() != nullptr && a->GetPartner() != t;
     }},
    {"MilitarySaluteImpressedCheck", Never},
    {"MoochLargeMoneyCheck", [](Neighbor*, Neighbor*, Topic&, bool) { return RandomUtil::RandomChance01(0.5f); }},
    {"MoochSmallMoneyCheck", [](Neighbor*, Neighbor*, Topic&, bool) { return RandomUtil::RandomChance01(0.7f); }},
    {"RandomFiftyPercentChance", [](Neighbor*, Neighbor*, Topic&, bool) { return RandomUtil::CoinFlip(); }},
    {"RequestAccepted", [](Neighbor* a, Neighbor* t, Topic&, bool) {
         // Children and younger accept without their mood or the relationship being consulted.
         if (t->IsChildOrBelow())
             return true;
         const Relationship* r = Between(a, t);
         const Mood::MoodManager* mood = Mood::GetMoodManager(t);
         // The target's mood must be above the threshold, not equal to it: with a threshold of 20,
         // a mood of 20 refuses and 21 accepts. A missing mood manager counts as mood 0, and a
         // missing relationship refuses.
         return r && static_cast<float>(mood ? mood->GetMoodValue() : 0) > r->GetMoodThresholdToAcceptRequest(t);
     }},
    {"ShouldReceivePromotion", Never},
    {"ShouldReceiveRaise", [](Neighbor* a, Neighbor* t, Topic& topic, bool autonomous) {
         SocialManagerHooks& hooks = GetSocialManagerHooks();
         // Boss and raise must match within the same job. If the target is the boss under false, a
         // raise available under true does not help.
         return TestAskForRaise(a, t, topic, autonomous) &&
                ((hooks.IsBossOf(t, a, false) && hooks.IsRaiseAvailableWhenAskedFor(a, false)) ||
                 (hooks.IsBossOf(t, a, true) && hooks.IsRaiseAvailableWhenAskedFor(a, true)));
     }},
    {"TargetHasBFF", [](Neighbor*, Neighbor* t, Topic&, bool) {
         RelationshipManager* relationships = GetSocialManagerHooks().GetRelationships();
         const TavRelationships* set = relationships ? relationships->GetTavRelationships(t) : nullptr;
         // Any best friend of the target counts, the actor included, and the search stops at the
         // first one.
         if (set)
             for (const auto& [guid, r] : set->GetMap())
                 if (HasFlag(r, kFlagBestFriends))
                     return true;
         return false;
     }},
    {"TargetHasBusinessCareer", Never},
    {"TargetHasCriminalCareer", TargetHasCareer<2>},
    {"TargetHasCulinaryCareer", TargetHasCareer<6>},
    {"TargetHasJournalismCareer", Never},
    {"TargetHasLawEnforcementCareer", TargetHasCareer<1>},
    {"TargetHasMedicalCareer", TargetHasCareer<8>},
    {"TargetHasMilitaryCareer", Never},
    {"TargetHasMusicalCareer", TargetHasCareer<7>},
    {"TargetHasPoliticalCareer", Never},
    {"TargetHasScienceCareer", TargetHasCareer<9>},
    {"TargetHatesTopic", [](Neighbor*, Neighbor* t, Topic& topic, bool) {
         Neighbor* subject = GUIDToNeighbor(Subject(topic));
         const Relationship* r = subject ? Between(t, subject) : nullptr;
         // The target must have a relationship with the subject that is not a friendship, so no
         // hostility is needed. A subject the target has no relationship with gives false.
         return r && !r->GetLTR().AreFriends();
     }},
    {"TargetIsUnemployed", [](Neighbor*, Neighbor* t, Topic&, bool) { return !t->IsServiceNPC() && IsUnemployed(t); }},
    {"TestAccuseOfCheating", [](Neighbor* a, Neighbor* t, Topic& topic, bool) {
         // Two separate grounds suffice: the topic is about the target, or the target is the
         // actor's partner.
         return IsSubject(topic, t) || a->GetPartner() == t;
     }},
    {"TestActorAndTargetHasWork", [](Neighbor* a, Neighbor* t, Topic&, bool) {
         return !IsUnemployed(a) && !IsUnemployed(t);
     }},
    {"TestActorHasWork", TestActorHasWork},
    {"TestActorOrTargetIsChild", [](Neighbor* a, Neighbor* t, Topic&, bool) {
         return a->IsChildOrBelow() || t->IsChildOrBelow();
     }},
    {"TestAnnounceEngagement", [](Neighbor* a, Neighbor* t, Topic&, bool) {
         return a->GetPartner() != t && a->IsEngaged();
     }},
    {"TestAnnouncePromotion", [](Neighbor* a, Neighbor* t, Topic&, bool) {
         // The boss is left out as a listener; any other target will do as long as the actor has a
         // job.
         return !IsUnemployed(a) && !IsBossOf(t, a);
     }},
    {"TestApologize", [](Neighbor* a, Neighbor* t, Topic&, bool) {
         const Relationship* r = Between(a, t);
         // The relationship check must come before the commodity lookup, which dereferences it.
         if (a->HasTrait(kTraitFlirt) || !r)
             return false;
         const SocialManagerData* data = GetSocialManagerHooks().GetData();
         const CommodityDefDataRow* row =
             data ? data->GetCommodityDefQuickData().GetSocialCommodityDef(r->GetSTC().GetCurrentCommodity())
                  : nullptr;
         // The pair's current short-term commodity must be a non-positive one. It must also either
         // carry the context flag or have the actor as its current tav. A commodity without a row
         // refuses.
         return row && !row->IsPositive() && (row->ContextFlag() || r->GetSTC().GetCurrentTav() == a);
     }},
    {"TestAskAboutMissingWork", TestTargetHasWork},
    {"TestAskAboutOccupation", [](Neighbor* a, Neighbor* t, Topic&, bool) {
         return !t->IsServiceNPC() && !KnowsCareer(a, t);
     }},
    {"TestAskAboutPartner", [](Neighbor* a, Neighbor* t, Topic&, bool) {
         return a->GetPartner() != t && !KnowsPartner(a, t);
     }},
    {"TestAskAboutRecentAction", [](Neighbor* a, Neighbor* t, Topic&, bool) {
         const Relationship* r = Between(a, t);
         // Sharing a home is enough by itself; others need a friendship or a romance.
         return a->LivesInSameHome(t) || (r && (r->GetLTR().AreFriends() || r->GetLTR().AreRomantic()));
     }},
    {"TestAskEveryoneToLeave", [](Neighbor* a, Neighbor* t, Topic& topic, bool autonomous) {
         // The target must be a guest of the actor, and so must at least one other person on the
         // lot. With a single guest this fails and TestAskToLeave alone applies.
         if (!TestAskToLeave(a, t, topic, autonomous))
             return false;
         for (Neighbor* other : OthersOnLot(a, t))
             if (TestAskToLeave(a, other, topic, autonomous))
                 return true;
         return false;
     }},
    {"TestAskForFood", [](Neighbor* a, Neighbor* t, Topic&, bool) {
         // The cook must be on its own home lot and have cooking level 1 or more. A target without
         // a skill manager has level 0 and fails.
         return a->IsTeenOrBelow() && t->IsYoungAdultOrAbove() && SkillLevel(t, kSkillCooking) >= 1 && OnHomeLot(t);
     }},
    {"TestAskForPromotion", Never},
    {"TestAskForRaise", TestAskForRaise},
    {"TestAskForRecipe", [](Neighbor* a, Neighbor* t, Topic&, bool) {
         return !a->LivesInSameHome(t) && t->HasRecipeForOtherTavToLearn(a);
     }},
    {"TestAskNPCToStayOver", [](Neighbor* a, Neighbor* t, Topic&, bool autonomous) {
         const int status = t->GetRestrictedLotStatus();
         return !autonomous && IsGuestOf(t, a) && status != 2 && status != 4 && AgesPair(a, t);
     }},
    {"TestAskToBreakUpWith", [](Neighbor* a, Neighbor* t, Topic&, bool) {
         const Relationship* r = Between(a, t);
         // A missing relationship gets past the liking check but fails in KnowsPartner, so one is
         // needed in the end. With one, a liking of 70 is enough and 69 is not.
         return t->GetPartner() && t->GetPartner() != a && (!r || r->GetLTR().GetLiking() >= 70.0f) &&
                KnowsPartner(a, t);
     }},
    {"TestAskToGoInside", [](Neighbor*, Neighbor* t, Topic&, bool) { return RoomOf(t) == 0; }},
    {"TestAskToHangOut", Never},
    {"TestAskToLeave", TestAskToLeave},
    {"TestAskToMoveIn", [](Neighbor* a, Neighbor* t, Topic&, bool) {
         Neighbor* selected = GetSocialManagerHooks().GetSelectedTav();
         // Only the selected tav can make this offer, and it must have a home lot to move into.
         if (!HomeLotOf(a) || a != selected || a->LivesInSameHome(t))
             return false;
         if ((a->IsGhost() && !a->LivesInSameHome(selected)) || (t->IsGhost() && !t->LivesInSameHome(selected)))
             return false;
         const Relationship* r = Between(a, t);
         // A liking of exactly 50 is enough, but the target's own CanMoveInWith has the last word.
         return r && r->GetLTR().GetLiking() >= 50.0f && t->CanMoveInWith(a);
     }},
    {"TestAskToStayOver", [](Neighbor* a, Neighbor* t, Topic&, bool autonomous) {
         // Here the target is the host on its own home lot, the reverse of TestAskNPCToStayOver,
         // where the target is the guest. Both are closed to autonomous socials and need matching
         // ages.
         if (autonomous || !OnHomeLot(t))
             return false;
         const AbstractLot* home = HomeLotOf(t);
         // Status 4 refuses only together with being a visitor to the target's home lot; the same
         // status elsewhere does not count.
         if (home && a->IsAVisitorToLot(home->GetLogicalLotID()) && a->GetRestrictedLotStatus() == 4)
             return false;
         return AgesPair(a, t);
     }},
    {"TestBabyGender", [](Neighbor* a, Neighbor* t, Topic&, bool) {
         // Uses career 8, the number TargetHasMedicalCareer checks, from level 4.
         // TestMedicalAdvice opens one level earlier, at 3.
         return t->IsPregnant() && GetSocialManagerHooks().GetCareerLevel(a, 8) >= 4;
     }},
    {"TestBegForJobBack", [](Neighbor* a, Neighbor* t, Topic&, bool) {
         SocialManagerHooks& hooks = GetSocialManagerHooks();
         return hooks.HasLostJobWithBoss(a, t, false) || hooks.HasLostJobWithBoss(a, t, true);
     }},
    {"TestBFF", [](Neighbor* a, Neighbor* t, Topic&, bool) {
         const Relationship* r = Between(a, t);
         return r && !HasFlag(r, kFlagBestFriends);
     }},
    {"TestBoastAboutBicycle", Never},
    {"TestBoastAboutCar", [](Neighbor* a, Neighbor*, Topic&, bool) {
         // OnHomeLot has to come first: it is true only when the lot exists, which is what allows
         // LotOf(a) to be dereferenced unchecked.
         return OnHomeLot(a) && LotOf(a)->CountObjectsInCategory(21) > 0;
     }},
    {"TestBoastAboutPool", [](Neighbor* a, Neighbor*, Topic&, bool) { return OnHomeLot(a) && LotHasPool(LotOf(a)); }},
    {"TestCampaignDonation", Never},
    {"TestCharmingIntro", [](Neighbor* a, Neighbor* t, Topic&, bool) {
         RelationshipManager* relationships = GetSocialManagerHooks().GetRelationships();
         return relationships && relationships->AreStrangers(a->GetGUID(), t->GetGUID()) &&
                SkillLevel(a, kSkillCharisma) >= 1;
     }},
    {"TestComplainAboutAllThePeople", [](Neighbor* a, Neighbor*, Topic&, bool) {
         const AbstractLot* lot = LotOf(a);
         const Family* owner = lot ? lot->GetFamily() : nullptr;
         // Takes at least 5 people and more than the owning family has members. A family of 3 with
         // 5 people present passes; a family of 6 with 6 present does not, nor do 4 people in a
         // home of 2.
         return owner && lot->GetCurrentPopulation() >= 5 && lot->GetCurrentPopulation() > owner->CountMembers();
     }},
    {"TestComplainAboutArt", Never},
    {"TestComplainAboutBeingALoser", [](Neighbor* a, Neighbor*, Topic&, bool) { return !HasMoodlet(a, 204); }},
    {"TestComplainAboutBrokenBathtub", BrokenTest<7>},
    {"TestComplainAboutBrokenToilet", BrokenTest<5>},
    {"TestComplainAboutChildren", TestComplainAboutChildren},
    {"TestComplainAboutDirtyBathtub", DirtyTest<7>},
    {"TestComplainAboutDirtyDishes", [](Neighbor* a, Neighbor*, Topic&, bool) {
         const AbstractLot* lot = LotOf(a);
         return lot && !lot->IsPublic();
     }},
    {"TestComplainAboutDirtyToilet", DirtyTest<5>},
    {"TestComplainAboutOutdoors", [](Neighbor* a, Neighbor*, Topic&, bool) {
         const AbstractLot* lot = LotOf(a);
         return lot && (lot->GetLotKind() == 1 || lot->GetLotKind() == 15);
     }},
    {"TestComplainAboutWork", [](Neighbor* a, Neighbor*, Topic&, bool) {
         // Moodlet 71, the one TestHasBeenFired looks for, lets an unemployed actor complain as
         // well.
         return !IsUnemployed(a) || HasMoodlet(a, 71);
     }},
    {"TestComplimentGarden", Never},
    {"TestComplimentHome", [](Neighbor* a, Neighbor* t, Topic&, bool) {
         const AbstractLot* lot = LotOf(a);
         return lot && lot == HomeLotOf(t);
     }},
    {"TestConfessCheating", TestConfessCheating},
    {"TestCooOverChildren", TestComplainAboutChildren},
    {"TestCriticizeFamily", [](Neighbor* a, Neighbor* t, Topic&, bool) { return !a->IsBloodRelated(t); }},
    {"TestDeclareNemesis", [](Neighbor* a, Neighbor* t, Topic&, bool) {
         const Relationship* r = Between(a, t);
         // Strangers qualify without a relationship. Otherwise the liking must be below 0 and the
         // nemesis flag not yet set, so the declaration is not offered twice while it stands.
         return !r || (!HasFlag(r, kFlagNemesis) && r->GetLTR().GetLiking() < 0.0f);
     }},
    {"TestDismiss", [](Neighbor* a, Neighbor* t, Topic&, bool) {
         // Teens and older may dismiss any active service person. A younger actor may dismiss them
         // too, except those of type 5.
         return t->IsActiveServiceNPC() && (a->IsTeenOrAbove() || t->GetServiceNPCType() != 5);
     }},
    {"TestEnthuseAboutFishing", Never},
    {"TestEnthuseAboutOutdoors", TestEnthuseAboutOutdoors},
    {"TestExpressCondolencesToVictim", TestExpressCondolencesToVictim},
    {"TestExpressFearOfSwimming", [](Neighbor* a, Neighbor*, Topic&, bool) {
         const AbstractLot* lot = LotOf(a);
         return lot && (lot->GetLotKind() == 15 || LotHasPool(lot));
     }},
    {"TestExpressNeedForExercise", [](Neighbor* a, Neighbor*, Topic&, bool) { return a->HasTrait(kTraitAthletic); }},
    {"TestExpressSympathyForVictim", [](Neighbor*, Neighbor* t, Topic& topic, bool) { return !IsSubject(topic, t); }},
    {"TestFamilyHug", TestFamilyHug},
    {"TestFight", SocialTests::TestFight},
    {"TestFire", Never},
    {"TestFirstKiss", [](Neighbor* a, Neighbor* t, Topic&, bool autonomous) {
         const Relationship* r = Between(a, t);
         // The relationship is checked by itself because HasFlag would treat a missing one as not
         // yet kissed.
         return r && !HasFlag(r, kFlagKissed) && KissBase(a, t, autonomous);
     }},
    {"TestFriendlyHug", [](Neighbor* a, Neighbor* t, Topic& topic, bool autonomous) {
         return !TestFamilyHug(a, t, topic, autonomous);
     }},
    {"TestGetMarried", [](Neighbor* a, Neighbor* t, Topic&, bool) { return a->CanGetMarriedWith(t, true); }},
    {"TestGossipAboutOther", TestSpeakAboutOther},
    {"TestHasBeenFired", [](Neighbor* a, Neighbor*, Topic&, bool) { return HasMoodlet(a, 71); }},
    {"TestHavePrivateWedding", [](Neighbor* a, Neighbor* t, Topic&, bool) {
         SocialManagerHooks& hooks = GetSocialManagerHooks();
         // Neither of the two may be hosting a party of kind 2, and the partnership is read from
         // the actor's side.
         return a->GetPartner() == t && !hooks.IsHostOfAParty(a, 2) && !hooks.IsHostOfAParty(t, 2) &&
                a->CanGetMarriedWith(t, false);
     }},
    {"TestINamedAStarAfterYou", Never},
    {"TestInterview", Never},
    {"TestInviteEveryoneIn", [](Neighbor* a, Neighbor* t, Topic& topic, bool autonomous) {
         // Works like TestAskEveryoneToLeave: the target must qualify for TestInviteIn, and so
         // must at least one other person on the lot.
         if (!TestInviteIn(a, t, topic, autonomous))
             return false;
         for (Neighbor* other : OthersOnLot(a, t))
             if (TestInviteIn(a, other, topic, autonomous))
                 return true;
         return false;
     }},
    {"TestInviteIn", TestInviteIn},
    {"TestInviteOver", [](Neighbor* a, Neighbor* t, Topic&, bool) {
         const AbstractLot* lot = LotOf(t);
         // The target has to be standing on the actor's home lot without living there or already
         // being a guest. An active service person is not invited.
         if (t->IsActiveServiceNPC() || !lot || lot != HomeLotOf(a) || a->LivesInSameHome(t) || IsGuestOf(t, a))
             return false;
         if (a->IsBloodRelated(t))
             return true;
         // Reached only by people who are not related by blood, as relatives are invited whatever
         // their ages. The split lies between child and teen, so a teen may invite an adult but
         // not a child.
         return (a->IsChildOrBelow() && t->IsChildOrBelow()) || (a->IsTeenOrAbove() && t->IsTeenOrAbove());
     }},
    {"TestKiss", [](Neighbor* a, Neighbor* t, Topic&, bool autonomous) {
         // The flirt trait replaces both the earlier kiss and, through KissBase, the partner
         // condition, so a flirt passes even without a relationship.
         return (a->HasTrait(kTraitFlirt) || HasFlag(Between(a, t), kFlagKissed)) && KissBase(a, t, autonomous);
     }},
    {"TestKissOnCheek", TestKissOnCheek},
    {"TestLectureTeen", [](Neighbor* a, Neighbor* t, Topic&, bool) { return a->LivesInSameHome(t); }},
    {"TestMakeFunOf", TestTalkAboutTavInRoom},
    {"TestMakeOut", TestKissOnCheek},
    {"TestMedicalAdvice", [](Neighbor* a, Neighbor* t, Topic&, bool) {
         return t->IsPregnant() && GetSocialManagerHooks().GetCareerLevel(a, 8) >= 3;
     }},
    {"TestMoochFood", Never},
    {"TestMoochMoney", Never},
    {"TestOrganizeWeddingParty", Never},
    {"TestPlayCatch", Never},
    {"TestPlayTag", [](Neighbor* a, Neighbor*, Topic&, bool) { return a->IsChildOrBelow(); }},
    {"TestPracticeYourSkills", [](Neighbor* a, Neighbor* t, Topic&, bool) {
         const Skills::SkillManager* skills = Skills::GetSkillManager(t);
         // With no skill to practice, the target is refused before closeness is considered.
         if (!skills || skills->GetNumberOfSkillsPocessed() < 1)
             return false;
         const Relationship* r = Between(a, t);
         return a->LivesInSameHome(t) || a->IsBloodRelated(t) ||
                (r && r->GetLTR().GetLiking() > kMinimumLikingForFamilyOrientedSocials);
     }},
    {"TestProposeGoingSteady", [](Neighbor* a, Neighbor* t, Topic&, bool) {
         return !a->GetPartner() && !t->GetPartner();
     }},
    {"TestProposeMarriage", [](Neighbor* a, Neighbor* t, Topic&, bool autonomous) {
         const Relationship* r = Between(a, t);
         // The flirt trait waives the liking of 80 but nothing else: a flirt may propose at 10,
         // another actor is refused at 79 and allowed at 80. The relationship must exist, and the
         // engaged flag must be clear.
         return !autonomous && r && (a->HasTrait(kTraitFlirt) || r->GetLTR().GetLiking() >= 80.0f) &&
                !HasFlag(r, kFlagEngaged) && a->CanGetEngagedWith(t);
     }},
    {"TestProposeToMoveInWith", Never},
    {"TestProposeTruce", [](Neighbor* a, Neighbor* t, Topic&, bool) { return HasFlag(Between(a, t), kFlagNemesis); }},
    {"TestQuitJob", TestAskForRaise},
    {"TestRequestCleanUp", Never},
    {"TestRequestDoYourHomework", Never},
    {"TestRequestGoToBed", Never},
    {"TestRequestGoToSchool", Never},
    {"TestRequestOpportunity", TestRequestOpportunity},
    {"TestRequestTakeOutTheTrash", Never},
    {"TestSalute", Never},
    {"TestSetBurglarFree", [](Neighbor* a, Neighbor* t, Topic&, bool) {
         const cXObject* burglar = t->GetPerson();
         // Attribute 35 must be 7 here, while TestFight's special case for the same service type
         // wants 0, so the two do not apply at the same time. The target must also be assigned to
         // the lot held in the actor's person data 47.
         return t->GetServiceNPCType() == 6 && t->GetServiceNPCAssignedLotID() == a->GetNeighborPersonData(47) &&
                burglar && burglar->GetAttr(35) == 7;
     }},
    {"TestShoo", [](Neighbor*, Neighbor* t, Topic&, bool) { return !t->IsActiveServiceNPC(); }},
    {"TestSignAutograph", Never},
    {"TestSlap", [](Neighbor* a, Neighbor* t, Topic&, bool) { return FightFromHotHeaded(a, t, -10.0f); }},
    {"TestSmoothRecovery", [](Neighbor* a, Neighbor* t, Topic&, bool) {
         Relationship* r = Between(a, t);
         // Reads the relation before the current one, so this follows a turn for the worse rather
         // than the present state.
         return r && !r->GetPrevRelationRef().wasPositive;
     }},
    {"TestSpeakAboutOther", TestSpeakAboutOther},
    {"TestTalkAboutCelestialObject", Never},
    {"TestTalkAboutFamily", TestRequestOpportunity},
    {"TestTalkAboutNewJob", TestActorHasWork},
    {"TestTalkAboutOutdoors", TestEnthuseAboutOutdoors},
    {"TestTalkAboutTavInRoom", TestTalkAboutTavInRoom},
    {"TestTargetHasWork", TestTargetHasWork},
    {"TestTeenInsult", [](Neighbor* a, Neighbor* t, Topic&, bool) { return a->IsTeen() && t->IsTeen(); }},
    {"TestThankForCleaning", [](Neighbor* a, Neighbor*, Topic&, bool) { return OnHomeLot(a); }},
    {"TestThankForCooking", TestExpressCondolencesToVictim},
    {"TestThankForPromotion", [](Neighbor* a, Neighbor* t, Topic& topic, bool) {
         return IsSubject(topic, t) && !IsUnemployed(a);
     }},
    {"TestThankForTutoring", TestExpressCondolencesToVictim},
    {"TestTrainTav", Never},
    {"TestTryForBaby", [](Neighbor* a, Neighbor* t, Topic& topic, bool autonomous) {
         // The comparisons come before the bed search, which therefore runs only for a pair that
         // otherwise qualifies.
         return a->IsMale() != t->IsMale() && a->LivesInSameHome(t) && TestWooHoo(a, t, topic, autonomous);
     }},
    {"TestTutorTav", [](Neighbor* a, Neighbor* t, Topic&, bool) {
         return a->IsTeenOrAbove() && t->IsTeenOrBelow() && GetSocialManagerHooks().IsInSchool(t) &&
                SkillLevel(a, kSkillLogic) >= 5;
     }},
    {"TestWatchThis", [](Neighbor* a, Neighbor*, Topic&, bool) {
         const PersonSocialManager* social = GetPersonSocialManager(a);
         const int since = social ? social->GetDaredevilWatchThisTime().GetSeconds() : 0;
         // More than 24 hours must have passed, so exactly 24 is too soon. Without a social
         // manager the last time counts as 0, and the wait is measured from the start of game
         // time.
         return (GameTime::Now().GetSeconds() - since) / GameTime::SecondsInAnHour > 24;
     }},
    {"TestWhineAboutBrokenComputer", BrokenTest<18>},
    {"TestWhineAboutBrokenTV", BrokenTest<52>},
    {"TestWoo", [](Neighbor*, Neighbor* t, Topic&, bool) { return !HasMoodlet(t, 8); }},
    {"TestWooHoo", TestWooHoo},
    {"TestWorryAboutGrades", TestExpressCondolencesToVictim},
    {"TestWorryAboutRelationship", TestConfessCheating},
    {"TestYellAt", [](Neighbor* a, Neighbor* t, Topic&, bool) {
         const Relationship* r = Between(a, t);
         // A hot-headed actor may yell at anyone. Others may yell at someone they have no
         // relationship with or like less than 0.
         return a->HasTrait(kTraitHotHeaded) || !r || r->GetLTR().GetLiking() < 0.0f;
     }},
};
// clang-format on

} // namespace

// Age is settled first, then the burglar case, then the ordinary rules of FightFromHotHeaded. It
// is also entered in kTests under its own name.
bool SocialTests::TestFight(Neighbor* actor, Neighbor* target, std::shared_ptr<ActiveTopic>&, bool)
{
    const bool teens = actor->IsTeen() && target->IsTeen();
    // Both must be teens or both young adults or older. A teen with an adult is refused, as is
    // anyone younger.
    if (!teens && !(actor->IsYoungAdultOrAbove() && target->IsYoungAdultOrAbove()))
        return false;
    const cXObject* burglar = target->GetPerson();
    // A target of service type 6 assigned to the lot in the actor's person data 47, with attribute
    // 35 at 0, is judged on courage alone. Liking and kinship are not consulted, and a failure
    // here is final.
    if (target->GetServiceNPCType() == 6 && actor->GetNeighborPersonData(47) == target->GetServiceNPCAssignedLotID() &&
        burglar && burglar->GetAttr(35) == 0)
        return actor->HasTrait(kTraitBrave) || HasMoodlet(actor, 133);
    // Stricter than TestSlap's limit of -10: at a liking of -15 a slap is possible but a fight is
    // not, and a fight needs less than -20.
    return FightFromHotHeaded(actor, target, -20.0f);
}

void SocialTests::Register(const char* name, TestFunction function)
{
    // Only the checksum is kept, not the text. A later entry with the same checksum replaces the
    // earlier one without notice, so names must not be repeated.
    mTests[EChecksum::Compute(name)] = function;
}

// Must run before the registry is used; CreateManager does this right after construction. Running
// it again writes the same entries.
void SocialTests::Initialize()
{
    for (const NamedTest& test : kTests)
        Register(test.name, test.function);
}

SocialTests::TestFunction SocialTests::Find(const char* name) const
{
    // A null name cannot be hashed and an empty one means no test, so both give null, which
    // RunTest treats as a pass.
    if (!name || !*name)
        return nullptr;
    const auto found = mTests.find(EChecksum::Compute(name));
    return found == mTests.end() ? nullptr : found->second;
}

bool SocialTests::RunTest(const SocialTests* registry, const char* name, Neighbor* actor, Neighbor* target,
                          std::shared_ptr<ActiveTopic>& topic, bool autonomous)
{
    // A null registry stands for the game's own, so a caller can supply another set of tests
    // without replacing it.
    if (!registry)
        registry = GetSocialManagerHooks().GetTests();
    const TestFunction function = registry ? registry->Find(name) : nullptr;
    // Passing is the default: a rule with no test, an unknown name, a missing registry and a
    // missing person all allow the social. A misspelt name therefore opens a social instead of
    // closing it. This check also upholds the predicates' assumption that both persons exist.
    if (!function || !actor || !target)
        return true;
    return function(actor, target, topic, autonomous);
}

bool SocialTests::SpecificActionTest(const char* name, Neighbor* actor, Neighbor* target,
                                     std::shared_ptr<ActiveTopic>& topic, bool autonomous)
{
    return RunTest(nullptr, name, actor, target, topic, autonomous);
}

// Finds the test name in the action's data row and hands it to the overload that takes a name.
bool SocialTests::SpecificActionTest(Action::Names action, Neighbor* actor, Neighbor* target,
                                     std::shared_ptr<ActiveTopic>& topic, bool autonomous)
{
    const SocialManagerData* data = GetSocialManagerHooks().GetData();
    const SocialActionDataRow* row = data ? data->GetActionQuickData().GetSocialAction(action) : nullptr;
    // Unlike an unknown test name, an action without a row is refused, and so is every action
    // while the social tables are absent.
    if (!row)
        return false;
    return SpecificActionTest(row->TestName(), actor, target, topic, autonomous);
}

} // namespace Simulation::Socializing
