/*
 * Carries out the named side effects of a social. A name becomes a checksum, the table that the
 * SocialCallbacks constructor fills gives the function, and that function runs with the actor, the
 * target and the topic. The callbacks work on relationships, moodlets, topics, motives, wishes and
 * events through small helpers that mostly answer a missing person or manager by doing nothing.
 * Some effects depend on earlier ones: DecideWinnerOfFight leaves its result in the social
 * managers, where AfterFight reads it. The services at the end hold the longer work on break-ups,
 * last names, best friends and moving in, which several callbacks share.
 */
#include "simulation/social/services/SocialCallbacks.h"

#include "engine/core/EAudio.h"
#include "foundation/io/EChecksum.h"
#include "simulation/base/common/CommodityKind.h"
#include "simulation/base/tree/RandomUtil.h"
#include "simulation/objects/catalog/ObjSelector.h"
#include "simulation/objects/object/cXObject.h"
#include "simulation/objects/registry/ObjectModule.h"
#include "simulation/objects/services/RecordManagers.h"
#include "simulation/person/mood/MoodManager.h"
#include "simulation/person/mood/MoodletClasses.h"
#include "simulation/person/mood/MoodletManager.h"
#include "simulation/person/motives/CommodityManager.h"
#include "simulation/person/motives/EventManager.h"
#include "simulation/person/motives/SkillManager.h"
#include "simulation/person/person/cXPerson.h"
#include "simulation/social/manager/PersonSocialManager.h"
#include "simulation/social/manager/SocialManagerHooks.h"
#include "simulation/social/relationships/Relationship.h"
#include "simulation/social/relationships/RelationshipManager.h"
#include "simulation/social/services/SocialVisitors.h"
#include "simulation/social/topics/ActiveTopic.h"
#include "simulation/town/neighborhood/Neighborhood.h"
#include "simulation/town/neighborhood/SharedOptionsManager.h"
#include "simulation/town/record/ITavDescription.h"
#include "simulation/town/record/Neighbor.h"
#include "simulation/town/services/LifeServices.h"
#include "simulation/town/services/NeighborhoodServices.h"

#include <cstring>
#include <vector>

namespace Simulation::Socializing
{

namespace
{

using Topic = std::shared_ptr<ActiveTopic>;
using Moodlets::MoodletNames;

// Moodlets.
constexpr unsigned int kMoodletAwesomeParty = 8;
constexpr unsigned int kMoodletBetrayed = 17;
constexpr unsigned int kMoodletLectured = 25;
// First of two neighbouring ids. AddParentsMoodletsForWedding adds 1 for a male child, so 63 must
// stay the matching moodlet; the same holds for 120 and 121.
constexpr unsigned int kMoodletFatherOfTheBride = 62;
constexpr unsigned int kMoodletFirstKiss = 72;
constexpr unsigned int kMoodletFirstRomance = 73;
constexpr unsigned int kMoodletKissed = 84;
constexpr unsigned int kMoodletHeartBroken = 88;
constexpr unsigned int kMoodletLoser = 92;
constexpr unsigned int kMoodletJustMarried = 107;
constexpr unsigned int kMoodletWeddingDay = 117;
constexpr unsigned int kMoodletMotherOfTheBride = 120;
constexpr unsigned int kMoodletMourning = 122;
constexpr unsigned int kMoodletNewlyEngaged = 129;
constexpr unsigned int kMoodletFighter = 133;
constexpr unsigned int kMoodletRejectedByEx = 147;
constexpr unsigned int kMoodletRejectedProposal = 149;
constexpr unsigned int kMoodletRomance202 = 202;
constexpr unsigned int kMoodletWinner = 204;
constexpr unsigned int kMoodletWitnessedDivorce = 206;
// Not a moodlet to add. RemoveStressBuff compares the result of RandomBadMoodletOfAxis with it to
// learn that there is nothing to remove.
constexpr unsigned int kNoBadMoodlet = 208;

// Origins of the moodlets the callbacks give.
constexpr unsigned int kOriginBetrayed = 20;
// Shared by the heartbreak of AddHeartBroken and the betrayal felt by the partner in
// BreakUpRequestSucceded.
constexpr unsigned int kOriginBreakUp = 25;
constexpr unsigned int kOriginLectured = 14;
constexpr unsigned int kOriginDivorce = 55;
constexpr unsigned int kOriginLoser = 92;
constexpr unsigned int kOriginParty = 115;
constexpr unsigned int kOriginSocial = 138;
constexpr unsigned int kOriginWedding = 163;
constexpr unsigned int kOriginWinner = 164;

// Long-term interaction flags.
constexpr unsigned int kFlagDating = 8;
// Each flag is a single bit, so several can be passed in one call: dating, engaged and married
// together are 8 + 256 + 16 = 280.
constexpr unsigned int kFlagMarried = 16;
constexpr unsigned int kFlagExPartner = 32;
constexpr unsigned int kFlagDivorced = 64;
constexpr unsigned int kFlagEngaged = 256;
constexpr unsigned int kFlagBetrayedByActor = 2048;
constexpr unsigned int kFlagBestFriend = 0x8000;

// Motives.
constexpr auto kMotiveStay = static_cast<CommodityKind>(0x01000009);
constexpr auto kMotiveEnergy = static_cast<CommodityKind>(0x01000000);

// Traits.
constexpr int kTraitCoward = 0x1100001E;
// Holding one of these is enough in HoldsAny; a second adds nothing to the odds of a fight.
constexpr int kTraitFighters[] = {0x11000007, 0x11000022, 0x11000009};
constexpr int kTraitFlirty = 0x11000012;
constexpr int kTraitGoodSense = 0x11000004;
constexpr int kTraitComplimented = 0x11000006;
constexpr int kTraitNemesisHater = 0x1100002E;

constexpr int kServiceBurglar = 6;
constexpr int kServicePolice = 7;
// Index of the attribute on the burglar's live person that records how the break-in ended. Both
// AfterFight and OnSetBurglarFree write it, so the later of the two wins.
constexpr int kBurglarFateAttribute = 35;
constexpr short kBurglarFreed = 2;
constexpr short kBurglarBeaten = 9;

constexpr int kSkillFighting = 0;
constexpr int kSkillCharisma = 1;

// Counted in UTF-16 units, since names are held in u16string.
constexpr std::size_t kLastNameLength = 32;

// Topics.
constexpr int kTopicPregnancy = 238;
constexpr int kTopicBadDay = 126;
constexpr int kTopicJustMarried = 236;
constexpr int kTopicVictim = 245;

// ---------------------------------------------------------------- helpers

RelationshipManager* Relationships()
{
    // May be null; the helpers below test it before use.
    return GetSocialManagerHooks().GetRelationships();
}

// Null for a missing person, for a person paired with itself and when there is no manager, so one
// test of the result covers all of these. Pass create as false where asking must not start a
// relationship between two people who have none.
Relationship* RelationshipOf(Neighbor* a, Neighbor* b, bool create)
{
    RelationshipManager* manager = Relationships();
    return manager && a && b && a != b ? manager->GetRelationship(a, b, create) : nullptr;
}

Moodlets::MoodletManager* MoodletsOf(const Neighbor* tav)
{
    return tav ? Moodlets::GetMoodletManager(tav) : nullptr;
}

// False also when the person has no moodlet manager, so "does not hold it" and "cannot hold it"
// look the same to callers.
bool HasMoodlet(const Neighbor* tav, unsigned int moodlet)
{
    const Moodlets::MoodletManager* moodlets = MoodletsOf(tav);
    return moodlets && moodlets->HasElement(static_cast<MoodletNames>(moodlet));
}

void AddMoodlet(const Neighbor* tav, unsigned int moodlet, unsigned int origin)
{
    if (Moodlets::MoodletManager* moodlets = MoodletsOf(tav))
        moodlets->AddElement(static_cast<MoodletNames>(moodlet), origin);
}

void RemoveMoodlet(const Neighbor* tav, unsigned int moodlet)
{
    if (Moodlets::MoodletManager* moodlets = MoodletsOf(tav))
        moodlets->RemoveElement(static_cast<MoodletNames>(moodlet));
}

// Sets the motive outright instead of adding to it: a call with 100 gives 100 whatever the level
// was before.
void SetMotive(Neighbor* tav, CommodityKind motive, float value)
{
    if (CommodityManager* commodities = tav ? GetCommodityManager(tav) : nullptr)
        commodities->SetCommodity(motive, value);
}

// A person without a skill manager counts as level 0, which lets DecideWinnerOfFight subtract two
// levels without further tests.
int SkillLevel(const Neighbor* tav, int skill)
{
    const Skills::SkillManager* skills = tav ? Skills::GetSkillManager(tav) : nullptr;
    return skills ? skills->GetCurrentLevel(skill) : 0;
}

PersonSocialManager* SocialOf(const Neighbor* tav)
{
    return tav ? GetPersonSocialManager(tav) : nullptr;
}

void AddTopic(Neighbor* tav, int topic, Neighbor* about)
{
    if (PersonSocialManager* manager = SocialOf(tav))
        manager->AddTopic(static_cast<ActiveTopics::Names>(topic), about);
}

// Both people are required, because the notification carries the other one's id as its parameter.
// That is the record's short id, not its GUID. Wish ids such as 0xDC92 exceed a signed short,
// hence the unsigned cast.
void NotifyWish(Neighbor* to, int wish, const Neighbor* about)
{
    if (!to || !about)
        return;
    Wishes::Notification notification;
    notification.id = static_cast<unsigned short>(wish);
    notification.param = about->GetID();
    GetNeighborhoodServices().NotifyWishes(to, notification);
}

// The event goes out even when the person has no live object; the listener then receives a null
// person.
void PostEvent(int event, int value, Neighbor* tav)
{
    if (Events::EventManager* events = Events::GetEventManager())
        events->Notify(static_cast<Events::EventID>(event), static_cast<unsigned int>(value),
                       tav ? tav->GetPerson() : nullptr);
}

int GuidOf(const Neighbor* tav)
{
    return tav ? tav->GetGUID() : 0;
}

short IdOf(const Neighbor* tav)
{
    return tav ? tav->GetID() : short{0};
}

// The id of the live object, as opposed to IdOf, which gives the id of the record. Notices mix the
// two: the break-up ones pass the target by record id and the partner by object id, so the
// arguments cannot be swapped.
short ObjectIdOf(const Neighbor* tav)
{
    const cXObject* person = tav ? tav->GetPerson() : nullptr;
    return person ? person->GetID() : short{0};
}

// The null test comes first so that a null person does not count as selected when nobody is
// selected.
bool IsSelected(const Neighbor* tav)
{
    return tav && GetSocialManagerHooks().GetSelectedTav() == tav;
}

// A person the player may take control of: one of the played household.
bool IsSelectable(const Neighbor* tav)
{
    // Wider than IsSelected: it accepts the whole played household, provided the person has a live
    // object.
    return tav && tav->GetPerson() && tav->IsInPlayerHousehold();
}

// Through the relationships' seam, where the notices of learning go too.
void Notice(const Neighbor* to, int index, short a, short b = 0, short c = 0)
{
    // Without a relationship manager there is no seam to go through, so the notice is run directly
    // and still appears.
    RelationshipManager* manager = Relationships();
    if (to && manager)
        manager->GetHooks().DisplayTNS(to->GetGUID(), index, a, b, c);
    else if (to)
        DisplayTNS(to->GetGUID(), static_cast<SocialTNSIndices>(index), a, b, c);
}

// 0 stands for "no home lot", and callers test for it before they restrict anyone to a lot. A
// person with no live object also gives 0, even if the record has a home.
int HomeLotOf(const Neighbor* tav)
{
    const cXObject* person = tav ? tav->GetPerson() : nullptr;
    return person ? GetLifeServices().GetHomeLot(person) : 0;
}

// Records are found as the relationships find them.
Neighbor* FindTav(int guid)
{
    // GUID 0 means nobody and is not looked up, so a person without a partner gives null from
    // PartnerOf.
    RelationshipManager* manager = Relationships();
    return manager && guid != 0 ? manager->GetHooks().FindTav(guid) : nullptr;
}

Neighbor* PartnerOf(const Neighbor* tav)
{
    return tav ? FindTav(tav->GetPartnerGUID()) : nullptr;
}

// The persons on the lot the tav's person stands on, by record.
std::vector<Neighbor*> TavsOnCurrentLot(const Neighbor* tav)
{
    // The result is a list of its own, so EveryoneGoHome can send people away while it walks
    // through it. Objects without a record are left out, which spares callers a null test on the
    // elements.
    std::vector<Neighbor*> out;
    const cXObject* person = tav ? tav->GetPerson() : nullptr;
    if (!person)
        return out;
    std::vector<cXObject*> persons;
    GetLifeServices().GetTavsOnLot(GetLifeServices().GetCurrentLot(person), persons);
    for (cXObject* other : persons)
        if (Neighbor* record = other ? other->GetNeighbor() : nullptr)
            out.push_back(record);
    return out;
}

void PlaySting(const char* name)
{
    if (!_pActualAudio)
        return;
    _pActualAudio->PlayMusic(EPMDesc(name, false));
    // The option is a percentage and the audio takes a fraction: 70 becomes 0.7.
    _pActualAudio->SetMusicVolume(static_cast<float>(GetSharedOptionsServices().GetMusicVolume()) / 100.0f);
}

// Runs a tree of the tav's own object for the given person.
void RunOwnTree(Neighbor* tav, const char* tree, const Neighbor* forTav, short* params)
{
    // The tree belongs to the first person and runs on that person's object; the other is passed
    // as its caller. Both need a live object or nothing runs. The params may be null, as
    // OrganizeWeddingParty passes them.
    cXObject* person = tav ? tav->GetPerson() : nullptr;
    const cXObject* caller = forTav ? forTav->GetPerson() : nullptr;
    if (person && caller)
        person->RunTree(person->GetBehavior(), caller->GetID(), tree, params);
}

// The name on the person's kind and on its live person's description.
void SetLastName(Neighbor* tav, const std::u16string& name)
{
    // The person must not be null; ChangeLastName tests this before it calls. The selector and the
    // live description hold the name separately, so both are written, each if it exists.
    if (ObjSelector* selector = tav->GetSelector())
        selector->SetUserLastName(name);
    auto* person = PersonCast(tav->GetPerson());
    if (ITavDescription* appearance = person ? person->GetNonCostumedTavDescription() : nullptr)
        SetTavLastName(*appearance, name);
}

// The guest is restricted to the host's home lot, wherever the host stands now. A host without a
// home leaves the guest untouched.
void InviteIn(Neighbor* host, Neighbor* guest)
{
    const int lot = HomeLotOf(host);
    if (lot == 0 || !guest)
        return;
    SetMotive(guest, kMotiveStay, 100.0f);
    guest->RestrictToLot(lot, 3);
}

// A person can hold a full-time and a part-time career at once; either one counts.
bool IsEmployed(Neighbor* tav)
{
    SocialManagerHooks& hooks = GetSocialManagerHooks();
    return tav && (hooks.GetCareer(tav, false) != 0 || hooks.GetCareer(tav, true) != 0);
}

// ---------------------------------------------------------------- callbacks

void NoEffect(Neighbor*, Neighbor*, Topic) {}

void OnApologize(Neighbor* actor, Neighbor* target, Topic)
{
    if (Relationship* relationship = RelationshipOf(actor, target, true))
        relationship->GetSTC().UpdateOnApologize(actor, target);
}

// Needs an existing romantic relationship, so a pair without a record is left alone. The target
// alone receives the moodlet.
void AddHeartBroken(Neighbor* actor, Neighbor* target, Topic)
{
    Relationship* relationship = RelationshipOf(actor, target, false);
    if (relationship && relationship->GetLTR().AreRomantic())
        AddMoodlet(target, kMoodletHeartBroken, kOriginBreakUp);
}

// The person must not be null: the traits are read directly, unlike the moodlet, which goes
// through a tolerant helper.
bool HoldsAny(const Neighbor* tav)
{
    bool holds = HasMoodlet(tav, kMoodletFighter);
    for (int trait : kTraitFighters)
        holds = holds || tav->HasTrait(trait);
    return holds;
}

// Settles the fight before its effects are applied. The outcome is stored with both people, and
// AfterFight later hands out moodlets and wishes from it, so this has to run first.
void DecideWinnerOfFight(Neighbor* actor, Neighbor* target, Topic)
{
    if (!actor || !target)
        return;
    bool win = false;
    // A lone coward loses without a roll. If both are cowards, or neither is, the trait cancels
    // out and the chance below decides.
    const bool actorCoward = actor->HasTrait(kTraitCoward);
    const bool targetCoward = target->HasTrait(kTraitCoward);
    if (actorCoward && !targetCoward)
        win = false;
    else if (targetCoward && !actorCoward)
        win = true;
    else
    {
        // Chance that the actor wins. Equal fighters start at 0.5 and each level of difference
        // shifts it by 0.08: level 6 against 3 gives 0.74. A fighting trait or moodlet on the
        // target alone then lowers that to 0.34.
        float p =
            0.5f + 0.08f * static_cast<float>(SkillLevel(actor, kSkillFighting) - SkillLevel(target, kSkillFighting));
        if (HoldsAny(actor))
            p += 0.4f;
        if (HoldsAny(target))
            p -= 0.4f;
        // The bonus depends on the actor being police; a police officer who is the target gets
        // none.
        if (actor->GetServiceNPCType() == kServicePolice)
            p += 0.25f;
        win = RandomUtil::RandomChance01(p);
    }
    // The two managers receive opposite values, so the pair has exactly one winner when both
    // managers exist.
    if (PersonSocialManager* manager = SocialOf(actor))
        manager->SetHasWonFight(win);
    if (PersonSocialManager* manager = SocialOf(target))
        manager->SetHasWonFight(!win);
}

void BeforeFirstKiss(Neighbor*, Neighbor*, Topic)
{
    PlaySting("mu_sting_first_kiss01");
}

void BeginPropose(Neighbor*, Neighbor*, Topic)
{
    PlaySting("mu_sting_propose01");
}

void FinishRequestOpportunity(Neighbor* actor, Neighbor* target, Topic)
{
    const PersonSocialManager* manager = SocialOf(actor);
    // Opportunity 0 means that none is current.
    if (manager && manager->GetCurrentOpportunity() != 0)
        GetSocialManagerHooks().ShowOpportunityUI(actor, target, manager->GetCurrentOpportunity());
}

// Shared ending of the two opportunity callbacks, which differ in the event number they pass. The
// event is sent even if there was no opportunity to mark as done, and it carries the target's GUID
// as its value.
void FinishOpportunity(Neighbor* actor, Neighbor* target, int event)
{
    const PersonSocialManager* manager = SocialOf(actor);
    // The cast gives null both for a person without an opportunity manager and for a manager of
    // another type, so the marking is skipped in either case.
    auto* opportunities =
        actor ? dynamic_cast<Opportunities::OpportunityManager*>(actor->GetOpportunityManager()) : nullptr;
    if (manager && opportunities)
        opportunities->SetTargetInteractionDone(static_cast<int>(manager->GetCurrentOpportunity()), true);
    if (Events::EventManager* events = Events::GetEventManager())
        events->Notify(static_cast<Events::EventID>(event), static_cast<unsigned int>(GuidOf(target)),
                       actor ? actor->GetPerson() : nullptr);
}

void FinishDeliverOpportunity(Neighbor* actor, Neighbor* target, Topic)
{
    FinishOpportunity(actor, target, 28);
}

void FinishGenericOpportunity(Neighbor* actor, Neighbor* target, Topic)
{
    FinishOpportunity(actor, target, 321);
}

// Both people get the topic about the actor, so either can bring up the same pregnancy later.
void OnAnnouncePregnancy(Neighbor* actor, Neighbor* target, Topic)
{
    AddTopic(actor, kTopicPregnancy, actor);
    AddTopic(target, kTopicPregnancy, actor);
}

void OnAskAboutDay(Neighbor* actor, Neighbor* target, Topic)
{
    const Mood::MoodManager* mood = target ? Mood::GetMoodManager(target) : nullptr;
    // A mood of exactly 0 is not a bad day, and neither is a missing mood manager.
    const bool negative = mood && mood->GetMoodValue() < 0;
    if (IsSelected(actor))
    {
        if (const Moodlets::MoodletManager* moodlets = MoodletsOf(target))
            moodlets->GetRandomMoodlet();
        if (cXObject* person = actor->GetPerson())
            person->ShowRandomConversationBalloon();
        if (negative)
            Notice(actor, 16, IdOf(target));
    }
    // Outside the selection test on purpose of effect: the topic is added whoever asks, while the
    // balloon and the notice belong to the selected actor.
    if (negative)
        AddTopic(target, kTopicBadDay, actor);
}

// What is learned lives in the pair's relationship, in the part that describes the target. The
// record is created if needed, so even a first meeting can store it.
void LearnTargetOccupation(Neighbor* actor, Neighbor* target, Topic)
{
    Relationship* relationship = RelationshipOf(actor, target, true);
    if (InformationLearnedAboutTav* info = relationship ? relationship->GetInformationAbout(target) : nullptr)
        info->SetCareerKnown(true);
}

void LearnTargetPartner(Neighbor* actor, Neighbor* target, Topic)
{
    Relationship* relationship = RelationshipOf(actor, target, true);
    if (InformationLearnedAboutTav* info = relationship ? relationship->GetInformationAbout(target) : nullptr)
        info->SetPartnerKnown(true);
}

// The occupation is marked as known before employment is tested. Asking a person without a job
// therefore still counts as having learned about it, though no topic follows.
void OnAskAboutWork(Neighbor* actor, Neighbor* target, Topic topic)
{
    LearnTargetOccupation(actor, target, topic);
    if (!IsEmployed(target))
        return;
    SocialManagerHooks& hooks = GetSocialManagerHooks();
    // The full-time career is asked first; the part-time one supplies the topic when the first
    // answer is 0.
    int careerTopic = hooks.GetCareerTopic(target, false);
    if (careerTopic == 0)
        careerTopic = hooks.GetCareerTopic(target, true);
    if (careerTopic != 0)
        AddTopic(actor, careerTopic, target);
}

// The host is the actor here and the target stays on the actor's home lot. The notice requires a
// household member, not the selected person, so it also shows when another member did the asking.
void OnAskNPCToStayOverAccepted(Neighbor* actor, Neighbor* target, Topic)
{
    const int lot = HomeLotOf(actor);
    if (lot == 0 || !target)
        return;
    SetMotive(target, kMotiveStay, 100.0f);
    target->RestrictToLot(lot, 4);
    if (IsSelectable(actor))
        Notice(actor, 17, IdOf(target));
}

// The raise tree runs on the job controller object, with the actor as its caller, so nothing
// happens unless both exist.
void PayRise(Neighbor* actor, Neighbor* target, Topic)
{
    SocialManagerHooks& hooks = GetSocialManagerHooks();
    ObjectModule* registry = ObjectModule::Get();
    cXObject* controller = registry ? registry->GetObjectByGUID(hooks.GetJobControllerGUID()) : nullptr;
    const cXObject* person = actor ? actor->GetPerson() : nullptr;
    if (!controller || !person)
        return;
    // Either of the actor's jobs will do: the target counts as boss if it heads the full-time or
    // the part-time one.
    const bool boss = hooks.IsBossOf(target, actor, false) || hooks.IsBossOf(target, actor, true);
    const auto salary = static_cast<short>(hooks.GetTotalHourlySalary(actor, boss));
    constexpr float kRaisePercent = 5.0f;
    // Five percent of the hourly salary, cut to a whole number: 50 gives 2.5 and a raise of 2,
    // while 10 gives 0.5 and a raise of 0.
    const auto raise = static_cast<short>(static_cast<float>(salary) * kRaisePercent * 0.01f);
    short params[4] = {0, raise, salary, static_cast<short>(boss ? 1 : 0)};
    controller->RunTree(controller->GetBehavior(), person->GetID(), gkRaiseTreeName, params);
}

void LearnRecipe(Neighbor* actor, Neighbor* target, Topic)
{
    short recipe = 0;
    // The recipe is filled in by the call, so it is used only after the call has returned true.
    if (actor && target && target->GetRecipeForOtherTavToLearn(actor, recipe))
    {
        actor->AddRecipe(recipe);
        Notice(actor, 19, IdOf(target));
    }
}

void OnAskNPCToStayOverRejected(Neighbor* actor, Neighbor* target, Topic)
{
    if (IsSelected(actor))
        Notice(actor, 18, IdOf(target));
}

// Registered under two names, TargetGoHome and TargetAskedToLeave, so a change here affects both.
void TargetGoHome(Neighbor*, Neighbor* target, Topic)
{
    MakeVisitorGoHome(target);
}

// The actor has talked the target into leaving its partner. Three people are involved: the
// couple's record loses its ties, and the actor's own record with the partner takes the blame.
void BreakUpRequestSucceded(Neighbor* actor, Neighbor* target, Topic)
{
    Neighbor* partner = PartnerOf(target);
    if (!partner || !actor)
        return;
    Relationship* couple = RelationshipOf(target, partner, true);
    // If the actor is itself the target's partner this is a pair of one person, which gives null,
    // and the callback ends before it changes anything.
    Relationship* toPartner = RelationshipOf(actor, partner, true);
    if (!couple || !toPartner)
        return;
    LongTermRelationship& ltr = couple->GetLTR();
    // Has to be read before the next line clears the flag, since it decides between divorced and
    // former partner.
    const bool married = ltr.HasInteractionFlag(kFlagMarried);
    ltr.RemoveInteractionFlag(kFlagDating | kFlagEngaged | kFlagMarried);
    // Must be in place before BreakUpDescriptions runs: that function looks for the divorced flag
    // to decide whether relatives nearby witnessed a divorce.
    ltr.AddInteractionFlag(married ? kFlagDivorced : kFlagExPartner);
    ltr.SetLiking(ltr.GetLiking() - 20.0f);
    // Names stay as they are: nothing keeps a former name to go back to.
    BreakUpDescriptions(target, partner);
    AddMoodlet(partner, kMoodletBetrayed, kOriginBreakUp);
    toPartner->GetLTR().AddInteractionFlag(kFlagBetrayedByActor);
    // Sets the partner's liking toward the actor to a fixed -100, unlike the couple's own, which
    // drops by 20 from where it was: 50 becomes 30.
    toPartner->GetLTR().SetLiking(-100.0f);
    toPartner->GetLTR().OnHaveBeenBetrayed(partner);
    if (IsSelected(actor))
        Notice(actor, 20, IdOf(target), ObjectIdOf(partner));
}

void BreakUpRequestFailed(Neighbor* actor, Neighbor* target, Topic)
{
    if (IsSelected(actor))
        if (const Neighbor* partner = PartnerOf(target))
            Notice(actor, 21, IdOf(target), ObjectIdOf(partner));
}

// Applies to an active service worker alone; other targets keep whatever lot limits they have.
void OnAskedToHangOut(Neighbor* actor, Neighbor* target, Topic)
{
    const int lot = HomeLotOf(actor);
    if (target && target->IsActiveServiceNPC() && lot != 0)
        target->RestrictToLot(lot, 3);
}

void EveryoneGoHome(Neighbor* actor, Neighbor*, Topic)
{
    // The visiting test keeps the household and people passing through elsewhere out of it: a
    // person on the lot is sent off only when visiting at the actor's home.
    for (Neighbor* tav : TavsOnCurrentLot(actor))
        if (tav != actor && tav->IsVisitingAtTargetHome(actor))
            MakeVisitorGoHome(tav);
}

void OnAskToMoveInAccepted(Neighbor* actor, Neighbor* target, Topic)
{
    OnMoveInWith(actor, target);
}

// The mirror of OnAskNPCToStayOverAccepted: the actor asked to stay, so it is the actor who is
// bound to the target's home lot.
void OnAskToStayOverAccepted(Neighbor* actor, Neighbor* target, Topic)
{
    const int lot = HomeLotOf(target);
    if (lot == 0 || !actor)
        return;
    SetMotive(actor, kMotiveStay, 100.0f);
    actor->RestrictToLot(lot, 4);
    if (IsSelectable(actor))
        Notice(actor, 22, IdOf(target));
}

void OnAskToStayOverRejected(Neighbor* actor, Neighbor* target, Topic)
{
    if (IsSelected(actor))
        Notice(actor, 23, IdOf(target));
}

// Tries the full-time slot and then the part-time one, and stops at the first career it can
// restore, so one plea gives back at most one job.
void BeggedForJobBack(Neighbor* actor, Neighbor* target, Topic)
{
    SocialManagerHooks& hooks = GetSocialManagerHooks();
    if (!actor || !target)
        return;
    for (bool partTime : {false, true})
    {
        // An occupied slot is passed over, so begging cannot replace a job the actor already has.
        if (hooks.GetCareer(actor, partTime) != 0)
            continue;
        const int career = hooks.GetLostJobCareerWithBoss(actor, target, partTime);
        // The lost career may since have been taken up in the other slot; joining it twice is
        // avoided here.
        if (career == 0 || hooks.GetCareer(actor, false) == career || hooks.GetCareer(actor, true) == career)
            continue;
        short params[4] = {static_cast<short>(career), 0, 0, 0};
        RunOwnTree(actor, gkCareerJoinTree, target, params);
        return;
    }
}

// Clears the way for the new pair: each of the two drops any other best friend. The flag between
// them is not set here.
void OnBFFAccepted(Neighbor* actor, Neighbor* target, Topic)
{
    FindAndRemoveBFF(actor, target);
    FindAndRemoveBFF(target, actor);
}

void BreakUp(Neighbor* actor, Neighbor* target, Topic)
{
    BreakUpDescriptions(actor, target);
    NotifyWish(actor, 0xDC92, target);
}

void CharmingIntroduction(Neighbor* actor, Neighbor* target, Topic)
{
    PostEvent(39, 0, actor);
    NotifyWish(actor, 0x9CE7, target);
}

// The extra liking and the discovery depend on the target's trait. A compliment to anyone else
// leaves no trace through this callback.
void OnComplimented(Neighbor* actor, Neighbor* target, Topic)
{
    if (!target || !target->HasTrait(kTraitComplimented))
        return;
    Relationship* relationship = RelationshipOf(actor, target, true);
    if (!relationship)
        return;
    relationship->GetLTR().UpdateLiking(5.0f);
    if (InformationLearnedAboutTav* info = relationship->GetInformationAbout(target))
        info->LearnTrait(kTraitComplimented, true, true);
}

void AddRejectedByEx(Neighbor* actor, Neighbor* target, Topic)
{
    // A pair without a record counts as strangers, so it cannot pass the test for a former spouse
    // or partner.
    const Relationship* relationship = RelationshipOf(actor, target, false);
    const LTR::Names state = relationship ? relationship->GetLTR().GetState() : LTR::kStranger;
    if (state == LTR::kExSpouse || state == LTR::kEx)
        AddMoodlet(actor, kMoodletRejectedByEx, kOriginSocial);
}

void AfterConsoled(Neighbor*, Neighbor* target, Topic)
{
    Moodlets::MoodletManager* moodlets = MoodletsOf(target);
    if (!moodlets)
        return;
    for (unsigned int moodlet : {kMoodletHeartBroken, kMoodletMourning})
    {
        // Null when the moodlet is not held or is not of the grief kind, and both cases are
        // skipped.
        auto* grief =
            dynamic_cast<Moodlets::MoodletInstanceGrief*>(moodlets->GetElement(static_cast<MoodletNames>(moodlet)));
        if (!grief || grief->HasBeenConsoled())
            continue;
        // Consoling works once for each grief. The mark is set before the factor is asked for, so
        // a moodlet without a factor is used up as well.
        grief->SetHasBeenConsoled(true);
        float factor = 0.0f;
        // The new mood value is the old one times the factor, cut toward zero: -15 with a factor
        // of 0.5 becomes -7.
        if (GetSocialManagerHooks().GetMoodletConsolingFactor(moodlet, factor))
            moodlets->ChangeMoodValue(static_cast<MoodletNames>(moodlet),
                                      static_cast<int>(static_cast<float>(grief->mValue) * factor));
    }
}

void AfterDeclareNemesis(Neighbor*, Neighbor* target, Topic)
{
    if (target && target->HasTrait(kTraitNemesisHater) && target->GetPerson())
        SetMotive(target, kMotiveEnergy, -100.0f);
}

void DetermineGenderOfBaby(Neighbor* actor, Neighbor* target, Topic)
{
    if (Events::EventManager* events = Events::GetEventManager())
        events->Notify(static_cast<Events::EventID>(35), static_cast<unsigned int>(GuidOf(target)),
                       actor ? actor->GetPerson() : nullptr);
    // The event above is sent for any actor; the notice is for the selected one, and its text
    // depends on whether the target's stored value is zero.
    if (IsSelected(actor) && target)
        Notice(actor, target->GetNeighborPersonData(Neighbor::kBabyGender) != 0 ? 26 : 25, IdOf(target));
}

void LearnCareer(Neighbor* actor, Neighbor* target, Topic topic)
{
    LearnTargetOccupation(actor, target, topic);
}

void OnServiceWorkerDismissed(Neighbor*, Neighbor* target, Topic)
{
    if (target && target->IsActiveServiceNPC())
        target->RestrictToLot(0, 0);
}

// Gives both people the state of a married couple, then settles names and household.
// OnGettingMarried ends here too, so both names in the data have the same effect.
void OnMarried(Neighbor* actor, Neighbor* target, Topic)
{
    if (!actor || !target)
        return;
    for (Neighbor* tav : {actor, target})
    {
        AddMoodlet(tav, kMoodletJustMarried, kOriginSocial);
        RemoveMoodlet(tav, kMoodletNewlyEngaged);
        AddTopic(tav, kTopicJustMarried, nullptr);
    }
    if (Relationship* relationship = RelationshipOf(actor, target, true))
    {
        // A couple that marries again would otherwise carry the divorced and the married flag
        // together, and BreakUpDescriptions would read the old one.
        relationship->GetLTR().RemoveInteractionFlag(kFlagDivorced);
        relationship->GetLTR().AddInteractionFlag(kFlagMarried);
    }
    // The spouse the player does not direct takes the other's name.
    Neighbor* giver = IsSelected(target) ? target : actor;
    // When neither is selected the actor gives the name and the target takes it. When the target
    // is selected the roles turn round.
    Neighbor* taker = giver == actor ? target : actor;
    // Without a selector on the giver there is no name to copy, and both keep their own.
    if (giver->GetSelector())
        ChangeLastName(taker, giver->GetSelector()->GetUserLastName());
    // A couple already under one roof is left out, so no move is attempted and no moving notice
    // appears.
    if (!actor->LivesInSameHome(target))
        OnMoveInWith(actor, target);
    RemoveMoodlet(actor, kMoodletWeddingDay);
    RemoveMoodlet(target, kMoodletWeddingDay);
}

void TargetLearnsUnfaithfulness(Neighbor*, Neighbor* target, Topic)
{
    Neighbor* partner = PartnerOf(target);
    PersonSocialManager* manager = SocialOf(target);
    // The partner is reported without a third person, so the target learns of the betrayal but not
    // with whom.
    if (partner && manager)
        manager->OnIWasCheatedOn(partner, nullptr, 3);
}

void OnExpressSympathyForVictim(Neighbor*, Neighbor* target, Topic topic)
{
    // The topic is added even when its subject cannot be found; it is then about nobody.
    AddTopic(target, kTopicVictim, topic ? FindTav(topic->subjectGuid) : nullptr);
}

// Applies the result stored by DecideWinnerOfFight. It reads the actor's copy alone, so an actor
// without a social manager counts as the loser.
void AfterFight(Neighbor* actor, Neighbor* target, Topic)
{
    if (!actor || !target)
        return;
    PersonSocialManager* manager = SocialOf(actor);
    const bool actorWon = manager && manager->GetHasWonFight();
    Neighbor* winner = actorWon ? actor : target;
    Neighbor* loser = actorWon ? target : actor;
    // The opposite moodlet goes first on each side, so someone who won the last fight and lost
    // this one does not hold both.
    RemoveMoodlet(loser, kMoodletWinner);
    AddMoodlet(loser, kMoodletLoser, kOriginLoser);
    RemoveMoodlet(winner, kMoodletLoser);
    AddMoodlet(winner, kMoodletWinner, kOriginWinner);
    NotifyWish(actor, 0x4C71, target);
    NotifyWish(loser, 0xD284, winner);
    NotifyWish(winner, 0x847D, loser);
    if (manager)
        manager->SetLeaveConversationAfterSocialAction(true);
    // The burglar is always the target here: beaten (9) if the actor won, free (2) if the actor
    // lost.
    if (target->GetServiceNPCType() == kServiceBurglar)
        if (cXObject* person = target->GetPerson())
            person->SetAttr(kBurglarFateAttribute, actorWon ? kBurglarBeaten : kBurglarFreed);
}

void OnKiss(Neighbor* actor, Neighbor* target, Topic)
{
    if (!actor || !target)
        return;
    NotifyWish(actor, 0xAE70, target);
    NotifyWish(target, 0xAE70, actor);
    // One flirty person is enough for both to receive the moodlet.
    if (actor->HasTrait(kTraitFlirty) || target->HasTrait(kTraitFlirty))
    {
        AddMoodlet(actor, kMoodletKissed, kOriginSocial);
        AddMoodlet(target, kMoodletKissed, kOriginSocial);
    }
}

void OnGettingMarried(Neighbor* actor, Neighbor* target, Topic topic)
{
    // The wedding party's guests would be told here; the town holds no
    // parties, so no person has a party event.
    OnMarried(actor, target, topic);
}

// Whichever of the two is visiting at the other's home leaves. If they meet anywhere else neither
// test holds and nobody is sent home.
void Goodbye(Neighbor* actor, Neighbor* target, Topic)
{
    if (!actor || !target)
        return;
    if (actor->IsVisitingAtTargetHome(target))
        MakeVisitorGoHome(actor);
    else if (target->IsVisitingAtTargetHome(actor))
        MakeVisitorGoHome(target);
}

void OnGossipAboutOther(Neighbor* actor, Neighbor* target, Topic topic)
{
    Neighbor* about = topic ? FindTav(topic->subjectGuid) : nullptr;
    // Gossip needs a third person. A topic about the actor or the target itself ends here, as does
    // one whose subject no longer resolves.
    if (!actor || !target || !about || about == target || about == actor)
        return;
    // The actor passes on what it knows of the other: the first trait its
    // own record holds that the target's lacks.
    Relationship* actorKnows = RelationshipOf(actor, about, false);
    const InformationLearnedAboutTav* known = actorKnows ? actorKnows->GetInformationAbout(about) : nullptr;
    if (!known || !known->HasLearnedTrait())
        return;
    // Passes on one trait at a time. If the actor knows three and the target already knows the
    // first, the second is told and the third waits for another talk.
    for (int trait : known->GetLearnedTraits())
    {
        Relationship* targetKnows = RelationshipOf(target, about, false);
        const InformationLearnedAboutTav* theirs = targetKnows ? targetKnows->GetInformationAbout(about) : nullptr;
        if (theirs && theirs->KnowsTrait(trait))
            continue;
        // Asked for again, this time with creation, because only now is there something to store.
        // Gossip that brings no news thus leaves no new record behind.
        targetKnows = RelationshipOf(target, about, true);
        if (InformationLearnedAboutTav* info = targetKnows ? targetKnows->GetInformationAbout(about) : nullptr)
            info->LearnTrait(trait, true, true);
        return;
    }
}

void InviteInCallback(Neighbor* actor, Neighbor* target, Topic)
{
    InviteIn(actor, target);
}

void InviteEveryoneIn(Neighbor* actor, Neighbor*, Topic)
{
    for (Neighbor* tav : TavsOnCurrentLot(actor))
        if (tav != actor && tav->IsVisitingAtTargetHome(actor))
            InviteIn(actor, tav);
}

void OnInvitedOver(Neighbor* actor, Neighbor* target, Topic)
{
    // InviteIn makes the same test, but returning here also holds back the event and the wishes. A
    // home lot other than 0 also proves that the actor and its live person exist, which the event
    // call relies on.
    if (HomeLotOf(actor) == 0)
        return;
    InviteIn(actor, target);
    if (PersonSocialManager* manager = SocialOf(actor))
        manager->SetLeaveConversationAfterSocialAction(true);
    if (Events::EventManager* events = Events::GetEventManager())
        events->Notify(static_cast<Events::EventID>(182), static_cast<unsigned int>(GuidOf(target)),
                       actor->GetPerson());
    NotifyWish(actor, 0xFF9B, target);
    NotifyWish(target, 0xE2AC, actor);
}

void OnInvitedOverNeutral(Neighbor* actor, Neighbor* target, Topic)
{
    if (IsSelected(actor))
        Notice(actor, 27, IdOf(target));
}

void OnTeenLectured(Neighbor*, Neighbor* target, Topic)
{
    AddMoodlet(target, kMoodletLectured, kOriginLectured);
    // The opposite of the stay callbacks, which set the same motive to 100.
    SetMotive(target, kMotiveStay, -100.0f);
}

// The event is posted for the target and carries the actor's GUID, the reverse of most event calls
// here, because the target is the one who received the massage.
void OnGotMassage(Neighbor* actor, Neighbor* target, Topic)
{
    if (Events::EventManager* events = Events::GetEventManager())
        events->Notify(static_cast<Events::EventID>(235), static_cast<unsigned int>(GuidOf(actor)),
                       target ? target->GetPerson() : nullptr);
    NotifyWish(actor, 0xC358, target);
    NotifyWish(target, 0xA2D4, actor);
}

void OnMarriageProposalAccepted(Neighbor* actor, Neighbor* target, Topic)
{
    AddMoodlet(actor, kMoodletNewlyEngaged, kOriginSocial);
    AddMoodlet(target, kMoodletNewlyEngaged, kOriginSocial);
}

// The moodlet requires that the two were already partners. The notice has a wider test: it is
// shown to the actor if either of them belongs to the played household.
void AddRejectedProposal(Neighbor* actor, Neighbor* target, Topic)
{
    const Relationship* relationship = RelationshipOf(actor, target, false);
    if (relationship && relationship->GetLTR().GetState() == LTR::kPartner)
        AddMoodlet(actor, kMoodletRejectedProposal, kOriginSocial);
    if (IsSelectable(actor) || IsSelectable(target))
        Notice(actor, 28, IdOf(target));
}

void OnMoveInWithCallback(Neighbor* actor, Neighbor* target, Topic)
{
    OnMoveInWith(actor, target);
}

// The tree runs on the actor, with the target as its caller and a flag that says whether the
// target is the boss. A target without a live object therefore stops the resignation.
void QuitsWork(Neighbor* actor, Neighbor* target, Topic)
{
    if (!IsEmployed(actor))
        return;
    SocialManagerHooks& hooks = GetSocialManagerHooks();
    const bool boss = hooks.IsBossOf(target, actor, false) || hooks.IsBossOf(target, actor, true);
    short params[4] = {static_cast<short>(boss ? 1 : 0), 0, 0, 0};
    RunOwnTree(actor, gkCareerQuitTree, target, params);
}

// The roles turn round: the target starts the follow-up action and the actor becomes its receiver.
void OnRequestFeelTummyAccepted(Neighbor* actor, Neighbor* target, Topic)
{
    if (PersonSocialManager* manager = SocialOf(target))
        manager->ForceSocialAction(static_cast<Action::Names>(171), actor, false);
}

// Freeing the burglar is recorded first and does not depend on any police being about. The search
// afterwards only finds the officer who will resent it.
void OnSetBurglarFree(Neighbor* actor, Neighbor* target, Topic)
{
    if (!actor || !target || target->GetServiceNPCType() != kServiceBurglar || !target->GetPerson())
        return;
    target->GetPerson()->SetAttr(kBurglarFateAttribute, kBurglarFreed);
    std::vector<std::pair<Neighbor*, float>> spawned;
    GetSocialManagerHooks().GetSpawnedTavs(actor, spawned);
    for (const auto& [tav, distance] : spawned)
    {
        // The officer must be assigned to the actor's own house. Others among the spawned people,
        // and police sent elsewhere, are passed over.
        if (!tav || tav->GetServiceNPCType() != kServicePolice ||
            tav->GetNeighborPersonData(Neighbor::kServiceAssignedLot) !=
                actor->GetNeighborPersonData(Neighbor::kHouseNumber))
            continue;
        if (Relationship* relationship = RelationshipOf(tav, actor, true))
            relationship->GetSTC().SetSTC(Commodity::kSteamed, actor, 1.0f);
        // The first matching officer is the only one affected.
        return;
    }
}

void GetToKnow(Neighbor* actor, Neighbor* target, Topic)
{
    // A bonus for actors still at charisma level 0 to 4 who have the trait: half the time one more
    // trait of the target is learned. The event after it is posted in every case.
    if (actor && actor->HasTrait(kTraitGoodSense) && SkillLevel(actor, kSkillCharisma) <= 4 &&
        RandomUtil::RandomChance01(0.5f))
    {
        Relationship* relationship = RelationshipOf(actor, target, true);
        if (InformationLearnedAboutTav* info = relationship ? relationship->GetInformationAbout(target) : nullptr)
            info->LearnOneTrait();
    }
    PostEvent(40, 0, actor);
}

void RemoveStressBuff(Neighbor* actor, Neighbor*, Topic)
{
    Moodlets::MoodletManager* moodlets = MoodletsOf(actor);
    if (!moodlets)
        return;
    const MoodletNames bad = moodlets->RandomBadMoodletOfAxis(static_cast<Mood::MoodAxis>(2));
    if (static_cast<unsigned int>(bad) != kNoBadMoodlet)
        moodlets->RemoveElement(bad);
}

void AfterSlap(Neighbor*, Neighbor*, Topic)
{
    // The slap's effects are all in its rule's rows.
}

void SmoothRecovery(Neighbor* actor, Neighbor*, Topic)
{
    PostEvent(41, 0, actor);
}

// Bystanders turn against one side of the insult. Each teen on the lot, other than the two
// involved, blames the one it likes less.
void OnTeenInsulted(Neighbor* actor, Neighbor* target, Topic)
{
    if (!actor || !target)
        return;
    for (Neighbor* teen : TavsOnCurrentLot(actor))
    {
        if (teen == actor || teen == target || !teen->IsTeen())
            continue;
        Relationship* withTarget = RelationshipOf(teen, target, false);
        Relationship* withActor = RelationshipOf(teen, actor, false);
        // A teen has to know both people to compare them, so one who knows only one of them takes
        // no side.
        if (!withTarget || !withActor)
            continue;
        // A tie goes against the target: 30 and 30 blames the target, 30 for the target and 10 for
        // the actor blames the actor.
        const bool targetLower = withTarget->GetLTR().GetLiking() <= withActor->GetLTR().GetLiking();
        Relationship* lower = targetLower ? withTarget : withActor;
        Neighbor* member = targetLower ? target : actor;
        lower->GetLTR().UpdateLiking(-20.0f);
        lower->GetSTC().Update(member, teen, Commodity::kInsulting, 50.0f);
    }
    if (Events::EventManager* events = Events::GetEventManager())
        events->Notify(static_cast<Events::EventID>(269), static_cast<unsigned int>(GuidOf(target)),
                       actor->GetPerson());
    NotifyWish(actor, 0xA5CE, target);
    NotifyWish(target, 0xCAC8, actor);
}

void OnTraitIncompatibility(Neighbor* actor, Neighbor* target, Topic)
{
    Relationship* relationship = RelationshipOf(actor, target, false);
    // Acts only on a short-term state that is positive, so an already sour conversation is not
    // overwritten.
    if (relationship && relationship->GetSTC().IsPositive())
        relationship->GetSTC().SetSTC(static_cast<Commodity::Names>(5), target, 1.0f);
}

// The same call as OnWooHoo except for the last argument, which is true here.
void OnTryForBaby(Neighbor* actor, Neighbor* target, Topic)
{
    if (PersonSocialManager* manager = SocialOf(actor))
        manager->DoWooHoo(target, true);
}

void AddAwesomeParty(Neighbor* actor, Neighbor* target, Topic)
{
    // Added through its own call, which gives it in a paused state, unlike the moodlets that go
    // through AddMoodlet.
    if (Moodlets::MoodletManager* moodlets = MoodletsOf(actor))
        moodlets->AddElementPaused(static_cast<MoodletNames>(kMoodletAwesomeParty), kOriginParty);
    if (PersonSocialManager* manager = SocialOf(actor))
        manager->AddPartyWoo(target);
}

void OnWooHoo(Neighbor* actor, Neighbor* target, Topic)
{
    if (PersonSocialManager* manager = SocialOf(actor))
        manager->DoWooHoo(target, false);
}

void OrganizeWeddingParty(Neighbor* actor, Neighbor*, Topic)
{
    // The actor is both owner and caller of the tree, and the tree takes no parameters.
    RunOwnTree(actor, gkOrganizeWeddingPartyTree, actor, nullptr);
}

// Names that the data may use but that do nothing here. Registering them lets Find tell them from
// an unknown name: they give a callback, an unknown name gives null.
constexpr const char* kNoEffectNames[] = {
    "BeforeBoreToDeath",
    "BeginMarriage",
    "AddMassageDestress",
    "BeforePlayTag",
    "BeforeSignAutograph",
    "BeforeTutoredTavInSkill",
    "OnGettingMarriedAccepted",
    "OnGossip",
    "JobPromotion",
    "CampaignDonation",
    "AllowedIn",
    "AfterBoreToDeath",
    "Chatted",
    "OnFire",
    "BeInspirational",
    "PregnancyMedicalAdvice",
    "OnInterviewAccepted",
    "AfterMoochFood",
    "AfterMoochLargeMoney",
    "AfterMoochSmallMoney",
    "AfterPlayCatch",
    "AfterPlayTag",
    "OnQuestionAccepted",
    "OnAskForFoodAccepted",
    "OnCleanUpAccepted",
    "OnDoYourHomeworkAccepted",
    "OnGoToBedAccepted",
    "OnGoToSchoolAccepted",
    "OnPracticeYourSkillsAccepted",
    "OnTakeOutTheTrashAccepted",
    "RemoveStolenObjects",
    "Shoo",
    "AfterSignAutograph",
    "OnTalkAboutCelestialObject",
    "OnTrainingAccepted",
    "OnTutorTav",
    "OnTutoredTavInSkill",
    "DaredevilWatchThis",
};

// Ties a name as the data spells it to its function. The two need not match: "InviteIn" runs
// InviteInCallback.
struct Named
{
    const char* name;
    SocialCallbacks::Callback callback;
};

// The strings are the contract with the rule rows. A function can be renamed freely, but a changed
// string leaves the rows that use it without an effect.
constexpr Named kEffects[] = {
    {"OnApologize", OnApologize},
    {"AddHeartBroken", AddHeartBroken},
    {"DecideWinnerOfFight", DecideWinnerOfFight},
    {"BeforeFirstKiss", BeforeFirstKiss},
    {"BeginPropose", BeginPropose},
    {"FinishRequestOpportunity", FinishRequestOpportunity},
    {"FinishDeliverOpportunity", FinishDeliverOpportunity},
    {"FinishGenericOpportunity", FinishGenericOpportunity},
    {"OnAnnouncePregnancy", OnAnnouncePregnancy},
    {"OnAskAboutDay", OnAskAboutDay},
    {"LearnTargetOccupation", LearnTargetOccupation},
    {"LearnTargetPartner", LearnTargetPartner},
    {"OnAskAboutWork", OnAskAboutWork},
    {"OnAskNPCToStayOverAccepted", OnAskNPCToStayOverAccepted},
    {"PayRise", PayRise},
    {"LearnRecipe", LearnRecipe},
    {"OnAskNPCToStayOverRejected", OnAskNPCToStayOverRejected},
    {"TargetGoHome", TargetGoHome},
    {"BreakUpRequestSucceded", BreakUpRequestSucceded},
    {"BreakUpRequestFailed", BreakUpRequestFailed},
    {"OnAskedToHangOut", OnAskedToHangOut},
    {"TargetAskedToLeave", TargetGoHome},
    {"EveryoneGoHome", EveryoneGoHome},
    {"OnAskToMoveInAccepted", OnAskToMoveInAccepted},
    {"OnAskToStayOverAccepted", OnAskToStayOverAccepted},
    {"OnAskToStayOverRejected", OnAskToStayOverRejected},
    {"BeggedForJobBack", BeggedForJobBack},
    {"OnBFFAccepted", OnBFFAccepted},
    {"BreakUp", BreakUp},
    {"CharmingIntroduction", CharmingIntroduction},
    {"OnComplimented", OnComplimented},
    {"AddRejectedByEx", AddRejectedByEx},
    {"AfterConsoled", AfterConsoled},
    {"AfterDeclareNemesis", AfterDeclareNemesis},
    {"DetermineGenderOfBaby", DetermineGenderOfBaby},
    {"LearnCareer", LearnCareer},
    {"OnServiceWorkerDismissed", OnServiceWorkerDismissed},
    {"OnMarried", OnMarried},
    {"TargetLearnsUnfaithfulness", TargetLearnsUnfaithfulness},
    {"OnExpressSympathyForVictim", OnExpressSympathyForVictim},
    {"AfterFight", AfterFight},
    {"OnKiss", OnKiss},
    {"OnGettingMarried", OnGettingMarried},
    {"Goodbye", Goodbye},
    {"OnGossipAboutOther", OnGossipAboutOther},
    {"InviteIn", InviteInCallback},
    {"InviteEveryoneIn", InviteEveryoneIn},
    {"OnInvitedOver", OnInvitedOver},
    {"OnInvitedOverNeutral", OnInvitedOverNeutral},
    {"OnTeenLectured", OnTeenLectured},
    {"OnGotMassage", OnGotMassage},
    {"OnMarriageProposalAccepted", OnMarriageProposalAccepted},
    {"AddRejectedProposal", AddRejectedProposal},
    {"OnMoveInWith", OnMoveInWithCallback},
    {"QuitsWork", QuitsWork},
    {"OnRequestFeelTummyAccepted", OnRequestFeelTummyAccepted},
    {"OnSetBurglarFree", OnSetBurglarFree},
    {"GetToKnow", GetToKnow},
    {"RemoveStressBuff", RemoveStressBuff},
    {"AfterSlap", AfterSlap},
    {"SmoothRecovery", SmoothRecovery},
    {"OnTeenInsulted", OnTeenInsulted},
    {"OnTraitIncompatibility", OnTraitIncompatibility},
    {"OnTryForBaby", OnTryForBaby},
    {"AddAwesomeParty", AddAwesomeParty},
    {"OnWooHoo", OnWooHoo},
    {"OrganizeWeddingParty", OrganizeWeddingParty},
};

// Registering and finding must both go through here. The table holds the checksum and not the
// text, so two names with the same checksum would share one entry.
unsigned int KeyOf(const char* name)
{
    return EChecksum::Compute(name);
}

} // namespace

// ---------------------------------------------------------------- registry

SocialCallbacks::SocialCallbacks()
{
    Initialize();
}

SocialCallbacks::Callback SocialCallbacks::DoNothing()
{
    return NoEffect;
}

void SocialCallbacks::Register(const char* name, Callback callback)
{
    // A later registration under the same name replaces the earlier one.
    mCallbacks[KeyOf(name)] = callback;
}

void SocialCallbacks::Initialize()
{
    for (const char* name : kNoEffectNames)
        Register(name, NoEffect);
    // Comes after the empty names, so a name present in both lists would get its real effect.
    for (const Named& entry : kEffects)
        Register(entry.name, entry.callback);
}

SocialCallbacks::Callback SocialCallbacks::Find(const char* name) const
{
    // An empty column in a row means "no callback", so null and empty names end here without a
    // checksum.
    if (!name || !*name)
        return nullptr;
    const auto found = mCallbacks.find(KeyOf(name));
    return found != mCallbacks.end() ? found->second : nullptr;
}

void SocialCallbacks::ActionCallback(const char* name, Neighbor* actor, Neighbor* target, const Topic& topic) const
{
    // An unregistered name is passed over in silence and the social carries on.
    if (Callback callback = Find(name))
        callback(actor, target, topic);
}

// ---------------------------------------------------------------- services

void DisplayTNS(int personGuid, SocialTNSIndices index, short a, short b, short c)
{
    ObjectModule* registry = ObjectModule::Get();
    cXObject* person = registry && personGuid != 0 ? registry->GetObjectByGUID(personGuid) : nullptr;
    if (!person)
        return;
    // The index travels in the first parameter, ahead of the three ids. The tree runs on the
    // person's own object, which is also its caller.
    short params[4] = {static_cast<short>(index), a, b, c};
    person->RunTree(person->GetBehavior(), person->GetID(), gkSocialTNSTree, params);
}

void RemoveRomanceMoodletsOnBreakUp(Neighbor* tav)
{
    for (unsigned int moodlet :
         {kMoodletNewlyEngaged, kMoodletFirstKiss, kMoodletFirstRomance, kMoodletJustMarried, kMoodletRomance202})
        RemoveMoodlet(tav, moodlet);
}

// Cleans up after a pair that has split. It does not clear the relationship flags itself; it reads
// the divorced flag, so a caller that ends a marriage has to set that first.
void BreakUpDescriptions(Neighbor* a, Neighbor* b)
{
    // The moodlets go from both people even when they have no relationship record, since that test
    // comes later.
    RemoveRomanceMoodletsOnBreakUp(a);
    RemoveRomanceMoodletsOnBreakUp(b);
    Relationship* relationship = RelationshipOf(a, b, false);
    if (!relationship)
        return;
    relationship->GetLTR().OnHaveBeenBetrayed(b);
    // Relatives are hurt by a divorce, not by the end of a lesser bond.
    if (!relationship->GetLTR().HasInteractionFlag(kFlagDivorced))
        return;
    // Looks at the lot where the first person stands. Blood relatives of either side count, and
    // the couple itself is left out.
    for (Neighbor* witness : TavsOnCurrentLot(a))
        if (witness != a && witness != b && (witness->IsBloodRelated(a) || witness->IsBloodRelated(b)))
            AddMoodlet(witness, kMoodletWitnessedDivorce, kOriginDivorce);
}

// Renames the person and then the children who still belong to the same family. The list of
// children is copied before the loop, so it stays fixed while names are written.
void ChangeLastName(Neighbor* tav, const std::u16string& name)
{
    if (!tav)
        return;
    const std::u16string kept = name.substr(0, kLastNameLength);
    SetLastName(tav, kept);
    // The children only, not theirs: a family's ties may loop in a damaged
    // save, and a name goes down one generation.
    for (int guid : std::vector<int>(tav->ChildrenGUIDs().begin(), tav->ChildrenGUIDs().end()))
    {
        Neighbor* child = FindTav(guid);
        // A child in another family, or in none, keeps its name. The test against the person
        // itself covers a record that lists its owner as a child.
        if (!child || child == tav || !child->GetFamily() || child->GetFamily() != tav->GetFamily())
            continue;
        Neighbor* spouse = PartnerOf(child);
        const Relationship* marriage = spouse ? RelationshipOf(child, spouse, false) : nullptr;
        // A married child keeps its name, since that name may have come with the marriage. A
        // partner who is not a spouse makes no difference.
        if (marriage && marriage->GetLTR().GetState() == LTR::kSpouse)
            continue;
        SetLastName(child, kept);
    }
}

// Works on one side only: it drops the first person's best friends other than the second.
// OnBFFAccepted calls it twice, with the people swapped, to cover both.
void FindAndRemoveBFF(Neighbor* a, Neighbor* b)
{
    RelationshipManager* manager = Relationships();
    const TavRelationships* set = manager && a ? manager->GetTavRelationships(a) : nullptr;
    if (!set)
        return;
    // The friendships are gathered first and changed afterwards, so the map is not walked while
    // its relationships are being altered.
    std::vector<Relationship*> friends;
    for (const auto& [guid, relationship] : set->GetMap())
        if (relationship->GetLTR().HasInteractionFlag(kFlagBestFriend) && relationship->GetOtherTav(a) != b)
            friends.push_back(relationship);
    for (Relationship* relationship : friends)
    {
        Neighbor* other = relationship->GetOtherTav(a);
        relationship->GetLTR().RemoveInteractionFlag(kFlagBestFriend);
        relationship->GetLTR().UpdateLiking(-20.0f);
        // The dropped friend also takes it as an insult in the short-term state, on top of the
        // lasting loss of 20 liking.
        relationship->GetSTC().Update(a, other, Commodity::kInsulting, 50.0f);
        if (IsSelected(a))
            Notice(a, 24, IdOf(b), ObjectIdOf(other));
        const cXObject* mine = a->GetPerson();
        const cXObject* theirs = other ? other->GetPerson() : nullptr;
        if (mine && theirs)
        {
            const EVec3 from = mine->GetLocationVec();
            const EVec3 to = theirs->GetLocationVec();
            const float dx = from.x - to.x;
            const float dy = from.y - to.y;
            const float dz = from.z - to.z;
            // The distance is compared squared, which saves a root: 8 means about 2.8 units.
            // Offsets of 2, 2 and 0 give 8 and count as near; 3, 0 and 0 give 9 and do not. A
            // friend further off loses the bond without the moodlet.
            if (dx * dx + dy * dy + dz * dz <= 8.0f)
                AddMoodlet(other, kMoodletBetrayed, kOriginBetrayed);
        }
    }
}

void AddParentsMoodletsForWedding(const Neighbor* guest, const Neighbor* child)
{
    if (!guest || !child)
        return;
    // Used as an offset between neighbouring moodlet ids: for a father, 62 with a daughter and 63
    // with a son.
    const unsigned int male = child->IsMale() ? 1 : 0;
    // The guest must be a parent by GUID; any other guest gets nothing.
    if (child->GetFatherGUID() == guest->GetGUID())
        AddMoodlet(guest, kMoodletFatherOfTheBride + male, kOriginWedding);
    else if (child->GetMotherGUID() == guest->GetGUID())
        AddMoodlet(guest, kMoodletMotherOfTheBride + male, kOriginWedding);
}

void OnMoveInWith(Neighbor* actor, Neighbor* target)
{
    if (!actor || !target)
        return;
    int flag = 0;
    // The flag is filled in by the move and chooses the notice below. A refused move leaves the
    // service role and the lot limits as they were.
    if (!target->MoveInWith(actor, flag))
        return;
    // After the move the target is a member of the household, so its service role is cleared.
    target->SetServiceNPCType(0);
    target->RestrictToLot(0, 0);
    Notice(actor, flag != 0 ? 59 : 58, IdOf(target));
}

} // namespace Simulation::Socializing
