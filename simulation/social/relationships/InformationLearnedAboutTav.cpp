/*
 * Holds what one person of a relationship, the learner, knows about the other, the subject, and
 * sends out the effects of each new discovery. The setters do their work on the step from unknown
 * to known: a notice if the learner is the selected person, then wishes, events or topics. The
 * random ways of learning gather the candidate traits, draw among them and end in LearnTrait,
 * which may also teach the subject the same trait in return. Only the relationship and the learner
 * are stored; the subject is worked out from them each time. DoStream saves and loads the record.
 */
#include "simulation/social/relationships/InformationLearnedAboutTav.h"

#include "simulation/base/save/ReconBuffer.h"
#include "simulation/base/tree/RandomUtil.h"
#include "simulation/objects/catalog/ObjSelector.h"
#include "simulation/objects/object/cXObject.h"
#include "simulation/social/manager/SocialManagerHooks.h"
#include "simulation/social/relationships/Relationship.h"
#include "simulation/social/relationships/RelationshipManager.h"
#include "simulation/town/household/Family.h"
#include "simulation/town/record/Neighbor.h"
#include "simulation/town/traits/TraitManager.h"

#include <algorithm>

namespace Simulation::Socializing
{

// One flag for all records, so setting it mutes the notices of every relationship until it is put
// back.
bool InformationLearnedAboutTav::sSuppressTNS = false;

namespace
{

int GuidOf(const Neighbor* tav)
{
    return tav ? tav->GetGUID() : 0;
}

// Holds the notices back for one nested step and gives the flag back as it
// was.
class SuppressNotices
{
public:
    // Remembering the earlier value lets guards nest: the outer one saw false, the inner one sees
    // true and puts true back, and notices return only when the outer one ends.
    SuppressNotices() : mWas(InformationLearnedAboutTav::sSuppressTNS)
    {
        InformationLearnedAboutTav::sSuppressTNS = true;
    }
    ~SuppressNotices() { InformationLearnedAboutTav::sSuppressTNS = mWas; }
    // A copy would put the old value back a second time, at a moment of its own, so copying is
    // barred.
    SuppressNotices(const SuppressNotices&) = delete;
    SuppressNotices& operator=(const SuppressNotices&) = delete;

private:
    bool mWas;
};

bool IsEmployed(Neighbor* tav)
{
    SocialManagerHooks& hooks = GetSocialManagerHooks();
    // A job in either slot is enough: false asks for the main career, true for the part-time one.
    return tav && (hooks.GetCareer(tav, false) != 0 || hooks.GetCareer(tav, true) != 0);
}

} // namespace

Neighbor* InformationLearnedAboutTav::GetSubject() const
{
    return mpRelationship && mpLearner ? mpRelationship->GetOtherTav(mpLearner) : nullptr;
}

bool InformationLearnedAboutTav::KnowsTrait(int trait) const
{
    return std::find(mLearnedTraits.begin(), mLearnedTraits.end(), trait) != mLearnedTraits.end();
}

void InformationLearnedAboutTav::ForgetTrait(int trait)
{
    // The kept traits move forward in their old order before the tail is cut, so the order of
    // learning survives. A trait that was not known changes nothing.
    mLearnedTraits.erase(std::remove(mLearnedTraits.begin(), mLearnedTraits.end(), trait), mLearnedTraits.end());
}

bool InformationLearnedAboutTav::IsRichAndKnownToBeRich() const
{
    const Neighbor* subject = GetSubject();
    Family* household = subject ? subject->GetFamily() : nullptr;
    // Wealth is read at the time of the question, not stored when learned: a household that has
    // lost its money since then answers false.
    return mIsRichKnown && household && household->IsRich();
}

bool InformationLearnedAboutTav::IsLearnerSelected() const
{
    // The learner is known to be non-null before the comparison below, so having no one selected
    // can't match a missing learner.
    if (!mpRelationship || !mpLearner || !mpLearner->GetPerson())
        return false;
    return mpRelationship->GetManager()->GetHooks().GetSelectedTav() == mpLearner;
}

void InformationLearnedAboutTav::ShowNotice(int notice, short extra) const
{
    const Neighbor* subject = GetSubject();
    // A non-null subject proves there is a relationship, which is why the next step uses
    // mpRelationship without a test of its own.
    if (sSuppressTNS || !mpLearner || !subject)
        return;
    mpRelationship->GetManager()->GetHooks().DisplayTNS(mpLearner->GetGUID(), notice, subject->GetID(), extra, 0);
}

void InformationLearnedAboutTav::UpdateUI()
{
    // The refresh names the relationship's first person, whichever side the learner is.
    if (mpRelationship)
        mpRelationship->GetManager()->GetHooks().UpdateSocializingUI(mpRelationship->GetTav1());
}

void InformationLearnedAboutTav::LearnTrait(int trait, bool, bool showNotice)
{
    Neighbor* subject = GetSubject();
    // The test for a known trait also ends the mutual learning below. If both A and B have the
    // trait, A learns it about B, B learns it back about A, and B's call returns here, where the
    // trait is already listed.
    if (KnowsTrait(trait) || !mpLearner || !subject)
        return;
    // Must come before the call on `back`; otherwise two people who share a trait would teach each
    // other without end.
    mLearnedTraits.push_back(trait);
    RelationshipHooks& hooks = mpRelationship->GetManager()->GetHooks();
    if (trait == kTraitBase + 9)
        hooks.NotifyWish(mpLearner, kWishLearnedTrait9, subject);
    // Sharing a trait shows it both ways: the subject learns it back.
    if (mpLearner->HasTrait(trait))
        if (InformationLearnedAboutTav* back = mpRelationship->GetInformationAbout(mpLearner))
            back->LearnTrait(trait, true, showNotice);
    // The trait goes out as its distance from kTraitBase because the notice takes a short:
    // 0x11000009 is sent as 9.
    if (!sSuppressTNS && showNotice && IsLearnerSelected() && subject->GetSelector() &&
        !subject->GetSelector()->GetUserName().empty())
        ShowNotice(kNoticeTraitLearned, static_cast<short>(trait - kTraitBase));
    UpdateUI();
}

void InformationLearnedAboutTav::GenerateTraitList(Neighbor* subject, std::vector<int>& out) const
{
    out.clear();
    if (!subject)
        return;
    std::vector<int> traits;
    subject->GetTraits(traits);
    for (int trait : traits)
        if (!KnowsTrait(trait) && TraitManager::GetTrait(static_cast<unsigned int>(trait)).CanBeLearnedRandomly())
            out.push_back(trait);
}

void InformationLearnedAboutTav::GenerateRandomIndexes(unsigned int count, unsigned int n,
                                                       std::vector<unsigned int>& out)
{
    out.clear();
    // The cap at n lets the loop end, since there are no more than n distinct indexes to find.
    // With n at 0 nothing is drawn, so the range 0 to -1 is never asked for.
    const unsigned int wanted = std::min(count, n);
    while (out.size() < wanted)
    {
        const auto index = static_cast<unsigned int>(RandomUtil::GetInt(0, static_cast<int>(n) - 1));
        // A repeated index is thrown away and drawn again, so the number of random draws varies.
        // Asking for 3 of 5 with the draws 4, 1, 4, 0 gives 4, 1, 0.
        if (std::find(out.begin(), out.end(), index) == out.end())
            out.push_back(index);
    }
}

void InformationLearnedAboutTav::FindRandomTraitToLearn(unsigned int level, unsigned int count,
                                                        std::vector<int>& out) const
{
    out.clear();
    Neighbor* subject = GetSubject();
    if (!subject)
        return;
    std::vector<int> traits;
    subject->GetTraits(traits);
    std::vector<int> candidates;
    for (int trait : traits)
    {
        const Trait& entry = TraitManager::GetTrait(static_cast<unsigned int>(trait));
        if (!KnowsTrait(trait) && entry.GetIntimacyLevel() <= static_cast<int>(level) && entry.CanBeLearnedRandomly())
            candidates.push_back(trait);
    }
    // With four candidates, a count of 1 draws one of them. A count of 4 or more takes them all in
    // the subject's order and uses no random number.
    if (count < candidates.size())
    {
        std::vector<unsigned int> indexes;
        GenerateRandomIndexes(count, static_cast<unsigned int>(candidates.size()), indexes);
        for (unsigned int index : indexes)
            out.push_back(candidates[index]);
    }
    else
        out = candidates;
}

void InformationLearnedAboutTav::LearnOneTrait()
{
    std::vector<int> traits;
    GenerateTraitList(GetSubject(), traits);
    // Nothing left to learn draws nothing: an empty range has no member.
    if (traits.empty())
        return;
    LearnTrait(traits[static_cast<std::size_t>(RandomUtil::GetInt(0, static_cast<int>(traits.size()) - 1))], true,
               true);
}

void InformationLearnedAboutTav::LearnXTraits(unsigned int count)
{
    std::vector<int> traits;
    // The list is built once, before anything is learned, so the indexes drawn from it stay valid
    // while LearnTrait adds to mLearnedTraits.
    GenerateTraitList(GetSubject(), traits);
    std::vector<unsigned int> indexes;
    GenerateRandomIndexes(count, static_cast<unsigned int>(traits.size()), indexes);
    for (unsigned int index : indexes)
        LearnTrait(traits[index], true, true);
    // Set even when no trait was left to learn.
    mHasBeenObserved = true;
}

bool InformationLearnedAboutTav::LearnRandomTrait(unsigned int level, bool, bool showNotice)
{
    std::vector<int> traits;
    // At most one trait comes back, so the loop runs once or not at all, and the result tells
    // whether there was a candidate.
    FindRandomTraitToLearn(level, 1, traits);
    for (int trait : traits)
        LearnTrait(trait, true, showNotice);
    return !traits.empty();
}

bool InformationLearnedAboutTav::ConsiderLearningRandomTrait(unsigned int level)
{
    // A lucky roll can still return false, when no unknown trait is within the level.
    if (RandomUtil::GetFloat(0.0f, 100.0f) < 25.0f)
        return LearnRandomTrait(level, true, true);
    return false;
}

bool InformationLearnedAboutTav::ConsiderLearningWhetherTavIsRich(unsigned int chance)
{
    // The number is drawn before mIsRichKnown is looked at, so each call uses up one draw even
    // when the wealth is known. Swapping the two tests would shift the random sequence for
    // whatever draws next.
    if (RandomUtil::GetFloat(0.0f, 100.0f) < static_cast<float>(chance) && !mIsRichKnown)
    {
        SetIsRichKnown(true);
        return true;
    }
    return false;
}

void InformationLearnedAboutTav::LearnFamilyInformation()
{
    SetCareerKnown(true);
    SetPartnerKnown(true);
    SetIsRichKnown(true);
    SetHomeKnown(true);
    // The setters above do nothing new on a second call, but this draws again and can add up to
    // five more traits each time.
    LearnXTraits(5);
}

void InformationLearnedAboutTav::SetCareerKnown(bool known)
{
    // Clearing the flag, or setting it again, stays silent; what follows runs only on the step
    // from unknown to known.
    if (known == mCareerKnown || !known)
    {
        mCareerKnown = known;
        return;
    }
    Neighbor* subject = GetSubject();
    // With one of the two people missing there is no one to tell or to tell about, so only the
    // flag is kept.
    if (!subject || !mpLearner)
    {
        mCareerKnown = true;
        return;
    }
    RelationshipHooks& hooks = mpRelationship->GetManager()->GetHooks();
    const bool employed = IsEmployed(subject);
    if (!sSuppressTNS && IsLearnerSelected() && subject->IsTeenOrAbove())
    {
        if (!employed)
            ShowNotice(kNoticeUnemployed, 0);
        else
        {
            hooks.DisplayCareerOfTav(mpLearner, subject, false);
            hooks.DisplayCareerOfTav(mpLearner, subject, true);
        }
    }
    // The event and the topics go out even when notices are suppressed or the learner is not
    // selected.
    hooks.NotifyEvent(kEventCareerLearned, mpLearner->GetGUID(), subject);
    UpdateUI();
    // Each slot is asked for its own topic, so someone with two jobs can give the learner two; 0
    // means the slot has none.
    if (employed)
        for (bool slot : {false, true})
            if (const int topic = hooks.GetCareerTopic(subject, slot); topic != 0)
                hooks.AddTopic(mpLearner, topic, subject);
    mCareerKnown = true;
}

void InformationLearnedAboutTav::SetPartnerKnown(bool known)
{
    // Passing false changes nothing here, unlike in the other setters, which clear their flag.
    if (!known || mPartnerKnown)
        return;
    Neighbor* subject = GetSubject();
    const int partnerGuid = subject ? subject->GetPartnerGUID() : 0;
    // No notice when the subject is the learner's own partner, who has nothing to discover.
    if (!sSuppressTNS && subject && mpLearner && mpLearner->GetPartnerGUID() != subject->GetGUID() &&
        IsLearnerSelected() && subject->IsTeenOrAbove())
    {
        if (partnerGuid == 0)
            ShowNotice(kNoticeNoPartner, 0);
        else
            ShowNotice(subject->IsMarried() ? kNoticeMarried : kNoticeHasPartner, 0);
    }
    // Set before the partner's side is marked below. If A learns that B's partner is C, A's record
    // of C gets marked too, and that could lead back to this record of B; the test at the top then
    // stops it.
    mPartnerKnown = true;
    RelationshipManager* manager = mpRelationship ? mpRelationship->GetManager() : nullptr;
    Neighbor* partner = manager && partnerGuid != 0 ? manager->GetHooks().FindTav(partnerGuid) : nullptr;
    // When the partner is the learner, there is no third person whose record needs marking.
    if (partner && mpLearner && partner != mpLearner)
    {
        // The second fact follows from the first, so the player is told once, about the subject.
        SuppressNotices quiet;
        if (Relationship* toPartner = manager->GetRelationship(mpLearner, partner, true))
            toPartner->SetPartnerKnown(mpLearner, true);
    }
    UpdateUI();
}

void InformationLearnedAboutTav::SetIsRichKnown(bool known)
{
    if (known == mIsRichKnown || !known)
    {
        mIsRichKnown = known;
        return;
    }
    UpdateUI();
    Neighbor* subject = GetSubject();
    Family* theirs = subject ? subject->GetFamily() : nullptr;
    const Family* ours = mpLearner ? mpLearner->GetFamily() : nullptr;
    // A housemate's wealth is no news.
    if (!theirs || !ours || theirs->GetHouseNumber() == ours->GetHouseNumber())
    {
        mIsRichKnown = true;
        return;
    }
    // Both families were found, so learner and subject exist, and with them the relationship used
    // here.
    RelationshipHooks& hooks = mpRelationship->GetManager()->GetHooks();
    // The wishes share the notice's condition: a suppressed notice or an unselected learner sends
    // none. The event after this block still goes out.
    if (!sSuppressTNS && IsLearnerSelected())
    {
        hooks.NotifyWish(mpLearner, kWishLearnedWealth, subject);
        if (theirs->IsRich())
        {
            hooks.NotifyWish(mpLearner, kWishLearnedRich, subject);
            ShowNotice(kNoticeRich, 0);
        }
        else
        {
            hooks.NotifyWish(mpLearner, kWishLearnedNotRich, subject);
            ShowNotice(kNoticeNotRich, 0);
        }
    }
    hooks.NotifyEvent(kEventWealthLearned, mpLearner->GetGUID(), subject);
    mIsRichKnown = true;
}

void InformationLearnedAboutTav::SetHomeKnown(bool known)
{
    if (known && known != mHomeKnown)
        UpdateUI();
    mHomeKnown = known;
}

void InformationLearnedAboutTav::DoStream(ReconBuffer* buffer, int version, Relationship* owner)
{
    // Older saves hold none of these fields, so nothing may be read from the buffer, or all data
    // after this point would be read from the wrong place. Only the owner is attached.
    if (version < RelationshipManager::kVersionLearnedInfo)
    {
        mpRelationship = owner;
        return;
    }
    // The same calls serve saving and loading: this local carries the GUID out on a save and
    // receives it on a load. The order of the calls is the save format and must not change.
    int learner = GuidOf(mpLearner);
    buffer->Recon32(&learner);
    buffer->ReconBool(&mCareerKnown);
    buffer->ReconBool(&mPartnerKnown);
    buffer->ReconBool(&mHasBeenObserved);
    buffer->ReconBool(&mPregnancyKnown);
    buffer->ReconBool(&mIsRichKnown);
    buffer->ReconBool(&mHomeKnown);
    int count = static_cast<int>(mLearnedTraits.size());
    buffer->Recon32(&count);
    // The count may come straight from a save, so it is checked before the vector is sized by it.
    if (!buffer->CheckCount(count, 4))
        return;
    if (buffer->IsReading())
    {
        // The vector needs its full length before the values are read into it below; when saving
        // it already has that length.
        mLearnedTraits.assign(static_cast<size_t>(count), 0);
        mpRelationship = owner;
        // The pointer itself can't be saved, so the learner is looked up by GUID among the people
        // loaded. It stays null without an owner.
        mpLearner = owner ? owner->GetManager()->GetHooks().FindTav(learner) : nullptr;
    }
    if (count > 0)
        buffer->Recon32(mLearnedTraits.data(), count);
}

void DisplayCareerOfTav(const Neighbor* viewer, const Neighbor* subject, bool slot)
{
    if (!viewer || !subject)
        return;
    SocialManagerHooks& hooks = GetSocialManagerHooks();
    auto* who = const_cast<Neighbor*>(subject);
    const int career = hooks.GetCareer(who, slot);
    const int level = career != 0 ? hooks.GetCareerLevel(who, career) : 0;
    cXObject* person = viewer->GetPerson();
    const cXObject* shown = subject->GetPerson();
    // The tree runs on the viewer's object, so that one is required. The subject may be without an
    // object, and its ID is then sent as 0.
    if (career == 0 || level <= 0 || !person)
        return;
    // The tree gets its parameters by position: the slot as 0 or 1, the subject's object ID, the
    // career and the level.
    short params[4] = {static_cast<short>(slot ? 1 : 0), shown ? shown->GetID() : short{0}, static_cast<short>(career),
                       static_cast<short>(level)};
    person->RunTree(person->GetBehavior(), person->GetID(), InformationLearnedAboutTav::kCareerInfoTree, params);
}

} // namespace Simulation::Socializing
