/*
 * Gives the moodlet classes their own behaviour: tuning values, tests that refuse an addition, and
 * effects on being added, removed, timed out or loaded. ShouldAdd asks about traits, mood or other
 * held moodlets before an addition; the OnAddition hooks then clear rival moodlets, show balloons,
 * add topics or start effects. What OnAddition switches on outside the manager, such as a particle
 * effect or a skill multiplier, OnRemoval must switch off with matching values, and OnLoaded or
 * OnResumed must bring back after a load. Plain numbers in the held and removed lists are moodlet
 * ids.
 */
#include "simulation/base/common/CommodityKind.h"
#include "simulation/base/save/ReconBuffer.h"
#include "simulation/base/tree/GameTime.h"
#include "simulation/person/mood/MoodManager.h"
#include "simulation/person/mood/MoodletClasses.h"
#include "simulation/person/mood/MoodletManager.h"
#include "simulation/person/motives/CommodityManager.h"
#include "simulation/person/person/cXPerson.h"
#include "simulation/person/presentation/SAnimator.h"
#include "simulation/person/services/CommodityServices.h"
#include "simulation/person/services/MoodServices.h"
#include "simulation/town/record/Neighbor.h"
#include "simulation/world/grid/LotsLayout.h"

#include <initializer_list>
#include <vector>

namespace Simulation
{
namespace Moodlets
{

namespace
{

// Traits the moodlets ask about.
constexpr int kTraitFireLover = 0x11000007;
constexpr int kTraitComfortA = 0x11000008;
constexpr int kTraitEnergetic = 0x11000019;
constexpr int kTraitLoner = 0x1100001D;
constexpr int kTraitBoastful = 0x1100001E;
constexpr int kTraitLucky = 0x11000021;
constexpr int kTraitForgiving = 0x11000022;
constexpr int kTraitDisgustTalker = 0x11000025;
constexpr int kTraitComfortB = 0x1100002D;
constexpr int kTraitSlob = 0x1100002F;
constexpr int kTraitUnlucky = 0x11000031;

constexpr int kSkillAthletic = 0;
// The social commodity romance feeds, and the context that already is it.
constexpr int kSocialRomance = 7;

constexpr const char* kFireEffect = "tav_fire";
constexpr const char* kSmellEffect = "tav_BO";

// The helpers below lean on this null answer, so a hook called without a manager or owner does
// nothing instead of crashing.
Neighbor* Owner(const MoodletManager* manager)
{
    return manager ? manager->GetOwner() : nullptr;
}

bool OwnerHasTrait(const MoodletManager* manager, int trait)
{
    const Neighbor* owner = Owner(manager);
    return owner && owner->HasTrait(trait);
}

// Without a manager nothing counts as held. A test written as "not held" therefore passes, and the
// base test has the last word.
bool HoldsAny(const MoodletManager* manager, std::initializer_list<MoodletNames> names)
{
    for (MoodletNames name : names)
        if (manager && manager->HasElement(name))
            return true;
    return false;
}

void RemoveAll(MoodletManager* manager, std::initializer_list<MoodletNames> names)
{
    if (!manager)
        return;
    // Whether a name is held is not asked first; RemoveElement is called for each name in the
    // order listed.
    for (MoodletNames name : names)
        manager->RemoveElement(name);
}

// A motive's thought balloon: critical, or desperate.
void Balloon(const MoodletManager* manager, CommodityKind motive, bool desperate)
{
    if (CommodityManager* commodities = GetCommodityManager(Owner(manager)))
        commodities->ShowMotiveThoughtBalloon(motive, desperate, true);
}

void AddTopic(const MoodletManager* manager, int topic)
{
    if (Neighbor* owner = Owner(manager))
        GetMoodServices().AddTopic(owner, topic);
}

void AddTopicWithTrait(const MoodletManager* manager, int trait, int topic)
{
    // Without an owner the trait counts as absent, and no topic is added.
    if (OwnerHasTrait(manager, trait))
        AddTopic(manager, topic);
}

// The change is signed. A moodlet that passes +1.0 when added must pass -1.0 when removed, or the
// owner's learning rate stays shifted after the moodlet has gone.
void ChangeAthleticMultiplier(const MoodletManager* manager, float change)
{
    if (Neighbor* owner = Owner(manager))
        GetCommodityServices().ChangeSkillMultiplier(owner, kSkillAthletic, change);
}

// A record can be there while its person is not, so callers test for null even when the manager
// has an owner.
cXPerson* Person(const MoodletManager* manager)
{
    const Neighbor* owner = Owner(manager);
    return owner ? PersonCast(owner->GetPerson()) : nullptr;
}

SAnimator* Animator(const MoodletManager* manager)
{
    cXPerson* person = Person(manager);
    return person ? person->GetAnimator() : nullptr;
}

// Every moodlet on the moods that calm soothes (axes 4 and 2) that weighs
// on the tav goes, and a sour Fun turns sweet.
void Calm(MoodletManager* manager)
{
    if (!manager)
        return;
    const Neighbor* owner = Owner(manager);
    // Names are collected first and removed afterwards, because removing a moodlet while the loop
    // walks the manager's own list would change that list under it.
    std::vector<MoodletNames> soothed;
    // The effect is judged as this tav feels it, not as stored: an on-fire moodlet counts as 50
    // for a tav with kTraitFireLover, so it is kept. The axis is the instance's own, which may
    // differ from its definition's.
    for (const MoodletInstance* held : manager->GetInstances())
        if ((held->mAxis == Mood::kMoodAxis4 || held->mAxis == Mood::kMoodAxis2) &&
            held->ComputeEffectValueForTav(held->mEffectValue, owner) < 0)
            soothed.push_back(held->mName);
    for (MoodletNames name : soothed)
        manager->RemoveElement(name);
    if (CommodityManager* commodities = GetCommodityManager(owner))
    {
        // A Fun of -40 becomes 40, while 0 or more is left alone.
        const float fun = commodities->GetCommodity(kMotiveFun);
        if (fun < 0)
            commodities->SetCommodity(kMotiveFun, -fun);
    }
}

// Feeds the romance of the tav and its partner while both hold the same
// romantic moodlet and are not talking together already.
void UpdateRomanticSTC(MoodletManager* manager, MoodletNames name, int amount, int minutes)
{
    if (!manager)
        return;
    // With 60 minutes, nothing happens until a full 60 have passed; exactly 60 is enough. The
    // manager keeps a single time, so the three romantic moodlets share one wait. The product is
    // widened to long long before it is compared.
    if (manager->GetLastRomanceUpdateTime().GetDeltaSeconds() <
        static_cast<long long>(minutes) * GameTime::SecondsInAMinute)
        return;
    MoodServices& services = GetMoodServices();
    Neighbor* owner = manager->GetOwner();
    Neighbor* partner = owner ? services.FindNeighborByGUID(owner->GetPartnerGUID()) : nullptr;
    const MoodletManager* partners = GetMoodletManager(partner);
    // The partner must hold the same moodlet name, not just any romantic one: a newly engaged tav
    // gets nothing from a partner who holds only the first romance moodlet.
    if (partner && partners && partners->HasElement(name) && !services.IsInConversationWith(partner, owner))
    {
        int context = 0;
        // The context is read only after the call reports that one exists. A pair whose context is
        // romance already is not fed again.
        if (services.GetShortTermContext(owner, partner, context) && context != kSocialRomance)
            services.UpdateShortTermContext(owner, partner, kSocialRomance, static_cast<float>(amount));
    }
    // The time is set even when nothing was fed, so a tav without a fitting partner waits the full
    // interval before the next try too.
    manager->SetLastRomanceUpdateTime(GameTime::Now());
}

// The base test first, then the class's own condition.
bool BaseThen(Moodlet* moodlet, MoodletManager* manager, Mood::MoodAxis axis, bool condition)
{
    // The qualified name calls the base version directly. A plain call would dispatch to the
    // class's own ShouldAdd, which calls this function, and recurse without end. The condition is
    // an argument and so is worked out before the base test runs; pass only questions here,
    // nothing that changes state.
    return moodlet->Moodlet::ShouldAdd(manager, axis) && condition;
}

} // namespace

// These classes need instances of their own type, so that the overrides for effect, streaming or
// extra fields take part. The instance names resolve inside the body because each is nested in its
// moodlet class or visible from there. The arguments are those of the base factory.
#define TAVS_CREATE_INSTANCE(Class, Instance)                                                                          \
    MoodletInstance* Class::CreateMoodletInstance()                                                                    \
    {                                                                                                                  \
        return new Instance(this, MoodletGuid(), EffectValue(), TimeoutTavMinutes());                                  \
    }
TAVS_CREATE_INSTANCE(MoodletBetrayed, MoodletInstanceBetrayed)
TAVS_CREATE_INSTANCE(MoodletCharitable, MoodletInstanceCharitable)
TAVS_CREATE_INSTANCE(MoodletComfy, MoodletInstanceComfy)
TAVS_CREATE_INSTANCE(MoodletCozyFire, MoodletInstanceCozyFire)
TAVS_CREATE_INSTANCE(MoodletCreepedOut, MoodletInstanceCreepedOut)
TAVS_CREATE_INSTANCE(MoodletCryingBaby, MoodletInstanceCryingBaby)
TAVS_CREATE_INSTANCE(MoodletEmbarrassed, MoodletInstanceEmbarrassed)
TAVS_CREATE_INSTANCE(MoodletEnemy, MoodletInstanceEnemy)
TAVS_CREATE_INSTANCE(MoodletExhausted, MoodletInstanceExhausted)
TAVS_CREATE_INSTANCE(MoodletFeelingAnxious, MoodletInstanceFeelingAnxious)
TAVS_CREATE_INSTANCE(MoodletFulfilled, MoodletInstanceFulfilled)
TAVS_CREATE_INSTANCE(MoodletGarlicBreath, MoodletInstanceGarlicBreath)
TAVS_CREATE_INSTANCE(MoodletHeartBroken, MoodletInstanceHeartBroken)
TAVS_CREATE_INSTANCE(MoodletHorrified, MoodletInstanceHorrified)
TAVS_CREATE_INSTANCE(MoodletMourning, MoodletInstanceMourning)
TAVS_CREATE_INSTANCE(MoodletMyLove, MoodletInstanceMyLove)
TAVS_CREATE_INSTANCE(MoodletNegligent, MoodletInstanceNegligent)
TAVS_CREATE_INSTANCE(MoodletNewStuff, MoodletInstanceNewStuff)
TAVS_CREATE_INSTANCE(MoodletOnFire, MoodletInstanceOnFire)
TAVS_CREATE_INSTANCE(MoodletScared, MoodletInstanceScared)
TAVS_CREATE_INSTANCE(MoodletSinged, MoodletInstanceSinged)
TAVS_CREATE_INSTANCE(MoodletSmelly, MoodletInstanceSmelly)
TAVS_CREATE_INSTANCE(MoodletStuffTaken, MoodletInstanceStuffTaken)
#undef TAVS_CREATE_INSTANCE

// ---------------------------------------------------------------------------
// Instances with rules or state of their own

void MoodletInstanceValue::DoStream(ReconBuffer* stream, int version)
{
    // The base record comes first, and the extra field follows it. Reading and writing share this
    // order, so a new field must go at the end and behind a version test of its own.
    MoodletInstance::DoStream(stream, version);
    if (version >= kInstanceFieldsVersion)
        stream->Recon32(&mValue);
}

void MoodletInstanceGrief::DoStream(ReconBuffer* stream, int version)
{
    MoodletInstance::DoStream(stream, version);
    // Older records end with the base part. Reading on would take bytes that belong to whatever
    // follows, so the three fields keep the values they were built with.
    if (version < kInstanceFieldsVersion)
        return;
    stream->Recon32(&mValue);
    stream->ReconBool(&mFlag);
    stream->ReconBool(&mConsoled);
}

int MoodletComfy::MoodletInstanceComfy::ComputeEffectValueForTav(int value, const Neighbor* tav) const
{
    // Either trait doubles the effect, and having both still gives 2, not 4.
    const int factor = tav && (tav->HasTrait(kTraitComfortA) || tav->HasTrait(kTraitComfortB)) ? 2 : 1;
    // The base scaling is applied and cut to an int before the doubling: for a tav with
    // kTraitStrongerMoodlets, 15 becomes 18 and then 36, not 37. The long long holds twice any
    // int, so the clamp below sees the true product.
    const long long doubled = static_cast<long long>(MoodletInstance::ComputeEffectValueForTav(value, tav)) * factor;
    return static_cast<int>(doubled > 2147483647LL ? 2147483647LL : doubled < -2147483648LL ? -2147483648LL : doubled);
}

int MoodletOnFire::MoodletInstanceOnFire::ComputeEffectValueForTav(int value, const Neighbor* tav) const
{
    // The answer is a flat 50 whatever value comes in, and kTraitStrongerMoodlets does not raise
    // it, since the base scaling is skipped.
    if (tav && tav->HasTrait(kTraitFireLover))
        return 50;
    return MoodletInstance::ComputeEffectValueForTav(value, tav);
}

int MoodletSmelly::MoodletInstanceSmelly::ComputeEffectValueForTav(int value, const Neighbor* tav) const
{
    // Zero is not below 0, so Calm leaves this moodlet in place for such a tav.
    if (tav && tav->HasTrait(kTraitSlob))
        return 0;
    return MoodletInstance::ComputeEffectValueForTav(value, tav);
}

void MoodletHorrified::MoodletInstanceHorrified::DoStream(ReconBuffer* stream, int version)
{
    MoodletInstance::DoStream(stream, version);
    if (version >= kInstanceFieldsVersion)
        stream->ReconBool(&mFlag);
}

void MoodletNewStuff::MoodletInstanceNewStuff::DoStream(ReconBuffer* stream, int version)
{
    MoodletInstance::DoStream(stream, version);
    if (version >= kInstanceFieldsVersion)
        stream->ReconInt(&mValue);
}

// ---------------------------------------------------------------------------
// Tuning

void MoodletAdrenalineRush::SetTunables()
{
    mTunable = 1.0f;
}

void MoodletAntiTv::SetTunables()
{
    mTunable = 45.0f;
}

void MoodletBeautifulView::SetTunables()
{
    // The reference matters, as a copy would leave the array unset. With every entry at 15, each
    // lot kind gives the same effect until the entries are tuned apart.
    for (int& effect : mEffectByLotKind)
        effect = 15;
}

void MoodletColdShower::SetTunables()
{
    mTunable = 1.0f;
}

void MoodletCozyFire::SetTunables()
{
    mTunable = 5;
}

void MoodletCryingBaby::SetTunables()
{
    mTunables[0] = -10.0f;
    mTunables[1] = 10.0f;
}

void MoodletDisgusted::SetTunables()
{
    mTunable = 20;
}

void MoodletEmbarrassed::SetTunables()
{
    mTunable = 5.0f;
}

void MoodletEnjoyingSolitude::SetTunables()
{
    mTunable = 5.0f;
}

void MoodletEnjoyingTheMusic::SetTunables()
{
    mTunables[0] = 10;
    mTunables[1] = 12;
}

// The amount and the minutes reach UpdateRomanticSTC through each class's UpdateSTC, so they must
// be set before the moodlet is first added. The three classes share one wait in the manager, which
// is a reason to keep their minutes equal.
#define TAVS_ROMANTIC_TUNABLES(Class)                                                                                  \
    void Class::SetTunables()                                                                                          \
    {                                                                                                                  \
        mRomanceAmount = 200;                                                                                          \
        mMinutesBetweenUpdates = 60;                                                                                   \
        mTunable = 2.0f;                                                                                               \
    }
TAVS_ROMANTIC_TUNABLES(MoodletFirstRomance)
TAVS_ROMANTIC_TUNABLES(MoodletJustMarried)
TAVS_ROMANTIC_TUNABLES(MoodletNewlyEngaged)
#undef TAVS_ROMANTIC_TUNABLES

void MoodletFitAtmosphere::SetTunables()
{
    mTunable = 2.0f;
    // The hooks of this class turn the factor into a change by taking 1 away: 2.0 gives +1.0 when
    // added and -1.0 when removed. A factor of 1.0 would change nothing.
    mAthleticLearningFactor = 2.0f;
}

void MoodletFreshStart::SetTunables()
{
    mTunable = 0.5f;
}

void MoodletFulfilled::SetTunables()
{
    mTunables[2] = 2;
    mTunables[3] = 5;
}

void MoodletHeartBroken::SetTunables()
{
    mTunables[0] = 45.0f;
    mTunables[1] = 0.5f;
    mTunables[2] = 0.5f;
    mTunables[3] = 0.5f;
}

void MoodletInspired::SetTunables()
{
    mTunable = 3.0f;
}

void MoodletMourning::SetTunables()
{
    mTunables[0] = 0.5f;
    mTunables[1] = 0.5f;
    mTunables[2] = 0.5f;
}

void MoodletMyLove::SetTunables()
{
    mTunables[0] = 6.0f;
    mTunables[1] = 3.0f;
}

void MoodletNewCarSmell::SetTunables()
{
    mTunable = 4.0f;
}

void MoodletNewHouse::SetTunables()
{
    mTunable = 0.5f;
}

void MoodletNewStuff::SetTunables()
{
    mTunable = 2;
}

void MoodletOffended::SetTunables()
{
    mTunable = 1.5f;
}

void MoodletPowerStudy::SetTunables()
{
    mTunable = 2.0f;
}

void MoodletStirCrazy::SetTunables()
{
    mTunable = 3.0f;
}

void MoodletStuffed::SetTunables()
{
    mTunable = 90.0f;
}

void MoodletStuffTaken::SetTunables()
{
    mTunable = -20;
}

void MoodletSugarRush::SetTunables()
{
    mTunable = 2.0f;
}

void MoodletTastesLikeFridge::SetTunables()
{
    mTunable = 1.0f;
}

void MoodletTiredFromMoving::SetTunables()
{
    mTunables[0] = 0.5f;
    mTunables[1] = 0.5f;
}

void MoodletTooManyPeople::SetTunables()
{
    mFirst = 5.0f;
    mSecond = 3;
    mThird = -20.0f;
}

void MoodletUnevenCooking::SetTunables()
{
    mTunable = 1.0f;
}

void MoodletUnfinishedRoom::SetTunables()
{
    mTunable = 0.05f;
}

// ---------------------------------------------------------------------------
// What keeps a moodlet from being added

bool MoodletAfraidOfTheDark::ShouldAdd(MoodletManager* manager, Mood::MoodAxis axis)
{
    return BaseThen(this, manager, axis, !HoldsAny(manager, {135}));
}

// A bad night and a good rest exclude each other: the newer one stays.
bool MoodletBadNightSleep::ShouldAdd(MoodletManager* manager, Mood::MoodAxis axis)
{
    // The rival goes only once the base test has passed, so a refused addition leaves it in place.
    // The removal happens inside the test itself, so this must not be called just to ask whether
    // the moodlet would fit.
    if (!Moodlet::ShouldAdd(manager, axis))
        return false;
    RemoveAll(manager, {203});
    return true;
}

bool MoodletWellRested::ShouldAdd(MoodletManager* manager, Mood::MoodAxis axis)
{
    // Mirrors MoodletBadNightSleep: the same order of test and removal, and the same side effect
    // on a mere question.
    if (!Moodlet::ShouldAdd(manager, axis))
        return false;
    RemoveAll(manager, {13});
    return true;
}

// Decoration means nothing in a room not yet finished.
bool MoodletBeautifullyDecorated::ShouldAdd(MoodletManager* manager, Mood::MoodAxis axis)
{
    // Only entry is barred here; a decoration moodlet that is already held is not taken away by
    // this test.
    return !HoldsAny(manager, {193}) && Moodlet::ShouldAdd(manager, axis);
}

bool MoodletDecorated::ShouldAdd(MoodletManager* manager, Mood::MoodAxis axis)
{
    return !HoldsAny(manager, {193}) && Moodlet::ShouldAdd(manager, axis);
}

bool MoodletNicelyDecorated::ShouldAdd(MoodletManager* manager, Mood::MoodAxis axis)
{
    return !HoldsAny(manager, {193}) && Moodlet::ShouldAdd(manager, axis);
}

bool MoodletComforted::ShouldAdd(MoodletManager* manager, Mood::MoodAxis axis)
{
    // The mood must be at -10 or lower: -10 lets the moodlet in, -9 does not. A tav without a mood
    // manager is refused.
    const Mood::MoodManager* mood = Mood::GetMoodManager(Owner(manager));
    return BaseThen(this, manager, axis, mood && mood->IsInNegativeMood());
}

bool MoodletCozyFire::ShouldAdd(MoodletManager* manager, Mood::MoodAxis axis)
{
    return BaseThen(this, manager, axis, !HoldsAny(manager, {200}));
}

bool MoodletDesolate::ShouldAdd(MoodletManager* manager, Mood::MoodAxis axis)
{
    // An unknown owner counts as lacking the trait, so this condition passes and the base test
    // decides. The tests that require a trait, such as MoodletExcited's, refuse in that case.
    return BaseThen(this, manager, axis, !OwnerHasTrait(manager, kTraitLoner));
}

bool MoodletLonely::ShouldAdd(MoodletManager* manager, Mood::MoodAxis axis)
{
    return BaseThen(this, manager, axis, !OwnerHasTrait(manager, kTraitLoner));
}

bool MoodletDirtySurroundings::ShouldAdd(MoodletManager* manager, Mood::MoodAxis axis)
{
    return BaseThen(this, manager, axis, !OwnerHasTrait(manager, kTraitSlob));
}

bool MoodletDisgusted::ShouldAdd(MoodletManager* manager, Mood::MoodAxis axis)
{
    return BaseThen(this, manager, axis, !OwnerHasTrait(manager, kTraitSlob));
}

bool MoodletGrungy::ShouldAdd(MoodletManager* manager, Mood::MoodAxis axis)
{
    return BaseThen(this, manager, axis, !OwnerHasTrait(manager, kTraitSlob));
}

bool MoodletSmelly::ShouldAdd(MoodletManager* manager, Mood::MoodAxis axis)
{
    return BaseThen(this, manager, axis, !OwnerHasTrait(manager, kTraitSlob));
}

bool MoodletDrowning::ShouldAdd(MoodletManager* manager, Mood::MoodAxis axis)
{
    const Neighbor* owner = Owner(manager);
    // Pregnant tavs, teens and anyone younger never get this moodlet. With no owner to ask, the
    // base test alone decides.
    if (owner && (owner->IsPregnant() || owner->IsTeenOrBelow()))
        return false;
    return Moodlet::ShouldAdd(manager, axis);
}

bool MoodletEmbarrassed::ShouldAdd(MoodletManager* manager, Mood::MoodAxis axis)
{
    const Neighbor* owner = Owner(manager);
    // Here an owner is required, unlike in the tests that only rule out a trait: a null one
    // refuses the moodlet.
    return BaseThen(this, manager, axis, owner && owner->IsChildOrAbove());
}

bool MoodletExcited::ShouldAdd(MoodletManager* manager, Mood::MoodAxis axis)
{
    return BaseThen(this, manager, axis, OwnerHasTrait(manager, kTraitEnergetic));
}

// A nap, a workout or a buzz keeps tiredness away.
bool MoodletExhausted::ShouldAdd(MoodletManager* manager, Mood::MoodAxis axis)
{
    return BaseThen(this, manager, axis, !HoldsAny(manager, {86, 144, 22}));
}

bool MoodletTired::ShouldAdd(MoodletManager* manager, Mood::MoodAxis axis)
{
    // The list is MoodletExhausted's with 57 added, and MoodletSleepy's adds 188 as well. A change
    // to the shared ids 86, 144 and 22 has to be made in all three tests.
    return BaseThen(this, manager, axis, !HoldsAny(manager, {57, 86, 144, 22}));
}

bool MoodletSleepy::ShouldAdd(MoodletManager* manager, Mood::MoodAxis axis)
{
    return BaseThen(this, manager, axis, !HoldsAny(manager, {57, 188, 86, 144, 22}));
}

bool MoodletFatigued::ShouldAdd(MoodletManager* manager, Mood::MoodAxis axis)
{
    return BaseThen(this, manager, axis, !HoldsAny(manager, {64, 1}));
}

bool MoodletFeelingLucky::ShouldAdd(MoodletManager* manager, Mood::MoodAxis axis)
{
    // The trait is asked first, so without it, or without an owner, the base test is not run at
    // all.
    return OwnerHasTrait(manager, kTraitLucky) && Moodlet::ShouldAdd(manager, axis);
}

bool MoodletFeelingUnlucky::ShouldAdd(MoodletManager* manager, Mood::MoodAxis axis)
{
    return OwnerHasTrait(manager, kTraitUnlucky) && Moodlet::ShouldAdd(manager, axis);
}

bool MoodletGarlicBreath::ShouldAdd(MoodletManager* manager, Mood::MoodAxis axis)
{
    return BaseThen(this, manager, axis, !HoldsAny(manager, {80, 165}));
}

bool MoodletMeal::ShouldAdd(MoodletManager* manager, Mood::MoodAxis axis)
{
    return !HoldsAny(manager, {48}) && Moodlet::ShouldAdd(manager, axis);
}

bool MoodletOverworked::ShouldAdd(MoodletManager* manager, Mood::MoodAxis axis)
{
    return BaseThen(this, manager, axis, !HoldsAny(manager, {111}));
}

bool MoodletStirCrazy::ShouldAdd(MoodletManager* manager, Mood::MoodAxis axis)
{
    const Neighbor* owner = Owner(manager);
    // The owner is tested before its age is read, so a null one ends the chain with a refusal.
    return owner && owner->IsChildOrAbove() && Moodlet::ShouldAdd(manager, axis);
}

// ---------------------------------------------------------------------------
// Additions, removals and time-outs

void MoodletBeautifulView::OnAddition(MoodletManager* manager, MoodletInstance* instance)
{
    // With no person, or one on no lot, the instance keeps the effect it was created with.
    cXPerson* person = Person(manager);
    AbstractLot* lot = person ? person->GetCurrentLot() : nullptr;
    // The ground outside every lot is no lot with a view.
    if (!lot || lot->IsRoot() || !instance)
        return;
    // The effect is written to this tav's instance and not to the definition, which every holder
    // shares. Kinds 1, 15 and 2 have entries of their own, and any other kind takes the last case.
    switch (lot->GetLotKind())
    {
    case 1:
        instance->mEffectValue = mEffectByLotKind[0];
        break;
    case 15:
        instance->mEffectValue = mEffectByLotKind[1];
        break;
    case 2:
        instance->mEffectValue = mEffectByLotKind[3];
        break;
    default:
        instance->mEffectValue = mEffectByLotKind[4];
        break;
    }
}

// The betrayed tav longs to have it out with whoever betrayed it.
void MoodletBetrayed::OnAddition(MoodletManager* manager, MoodletInstance*)
{
    Neighbor* owner = Owner(manager);
    if (!owner)
        return;
    MoodServices& services = GetMoodServices();
    std::vector<Neighbor*> betrayers;
    // The list is filled by the service on each call and nothing of it is kept on the instance,
    // which is why OnRemoval asks for it again.
    services.GetBetrayers(owner, betrayers);
    for (const Neighbor* other : betrayers)
        services.AddShortTermDesireToSocializeWith(owner, other, kDesireToSocialize);
}

void MoodletBetrayed::OnRemoval(MoodletManager* manager, MoodletInstance*)
{
    Neighbor* owner = Owner(manager);
    if (!owner)
        return;
    MoodServices& services = GetMoodServices();
    std::vector<Neighbor*> betrayers;
    services.GetBetrayers(owner, betrayers);
    for (const Neighbor* other : betrayers)
        services.RemoveShortTermDesireToSocializeWith(owner, other);
}

void MoodletBuzzed::OnAddition(MoodletManager* manager, MoodletInstance*)
{
    // Clearing these also settles the order of events with the tests above: MoodletExhausted,
    // MoodletTired and MoodletSleepy keep newcomers out, while this removes what was held before.
    RemoveAll(manager, {164, 188, 57, 21});
}

void MoodletBuzzed::OnTimeout(MoodletManager* manager, MoodletInstance*, OnTimeoutReasons)
{
    // The follow-up comes only from a time-out and whatever its reason; a plain removal does not
    // bring it. OnAddition clears the same 21, so a new buzz ends the after-effect of an earlier
    // one.
    if (manager)
        manager->AddElement(21, 32u);
}

void MoodletCompletelyAtEase::OnAddition(MoodletManager* manager, MoodletInstance*)
{
    // MoodletRejuvenated and MoodletTranquil run the same step. It is a single sweep at the moment
    // of addition and does not by itself keep later moodlets out; for the tranquil moodlet, the
    // base ShouldAdd does that.
    Calm(manager);
}

void MoodletRejuvenated::OnAddition(MoodletManager* manager, MoodletInstance*)
{
    Calm(manager);
}

void MoodletTranquil::OnAddition(MoodletManager* manager, MoodletInstance*)
{
    Calm(manager);
}

void MoodletDesolate::OnAddition(MoodletManager* manager, MoodletInstance*)
{
    Balloon(manager, kMotiveSocial, true);
}

void MoodletDisgusted::OnAddition(MoodletManager* manager, MoodletInstance* instance)
{
    // Only a moodlet caused by origin 53 gives the topic, and only to a tav with the trait. The 57
    // here is a topic number, unrelated to the moodlet id 57 in the removal lists.
    if (instance && instance->mOrigin == 53)
        AddTopicWithTrait(manager, kTraitDisgustTalker, 57);
}

void MoodletDivineMeal::OnAddition(MoodletManager* manager, MoodletInstance*)
{
    RemoveAll(manager, {115});
}

void MoodletEmbarrassed::OnAddition(MoodletManager* manager, MoodletInstance*)
{
    RemoveAll(manager, {1});
}

// A forgiving tav warms to its enemies.
void MoodletEnemy::OnAddition(MoodletManager* manager, MoodletInstance* instance)
{
    // A stored -20 becomes 20. The lowest int has no positive counterpart and negating it would
    // overflow, so it becomes the highest int instead. Each call flips the sign, so the hook must
    // run just once for an addition.
    if (instance && OwnerHasTrait(manager, kTraitForgiving))
        instance->mEffectValue = instance->mEffectValue == -2147483647 - 1 ? 2147483647 : -instance->mEffectValue;
}

// An energetic tav is out of energy rather than exhausted.
void MoodletExhausted::OnAddition(MoodletManager* manager, MoodletInstance* instance)
{
    // Only the two texts of this instance change; effect and axis stay, and the shared definition
    // keeps its own title for other tavs.
    if (instance && OwnerHasTrait(manager, kTraitEnergetic))
    {
        MoodServices& services = GetMoodServices();
        instance->mpTitle = services.GetLocalizedString("objectsdb/Moodlet:OutOfEnergy.Name");
        instance->mpDescription = services.GetLocalizedString("objectsdb/Moodlet:OutOfEnergy.Desc");
    }
    // The desperate energy balloon is asked for with or without the trait.
    Balloon(manager, kMotiveEnergy, true);
}

void MoodletFirstRomance::OnAddition(MoodletManager* manager, MoodletInstance*)
{
    // The first feeding is tried at once instead of waiting for a later update, though the shared
    // interval in UpdateRomanticSTC can still hold it back.
    UpdateSTC(manager);
}

void MoodletFirstRomance::UpdateSTC(MoodletManager* manager)
{
    UpdateRomanticSTC(manager, kName, mRomanceAmount, mMinutesBetweenUpdates);
}

void MoodletJustMarried::OnAddition(MoodletManager* manager, MoodletInstance*)
{
    UpdateSTC(manager);
}

void MoodletJustMarried::UpdateSTC(MoodletManager* manager)
{
    UpdateRomanticSTC(manager, kName, mRomanceAmount, mMinutesBetweenUpdates);
}

void MoodletNewlyEngaged::OnAddition(MoodletManager* manager, MoodletInstance*)
{
    UpdateSTC(manager);
    // This comes after the feeding, which looks only for this class's own name, so losing 149 does
    // not affect it.
    RemoveAll(manager, {149});
}

void MoodletNewlyEngaged::UpdateSTC(MoodletManager* manager)
{
    UpdateRomanticSTC(manager, kName, mRomanceAmount, mMinutesBetweenUpdates);
}

void UpdateRomanticDefinition(Moodlet* definition, MoodletManager* manager)
{
    // UpdateSTC is not part of the Moodlet interface, so the class has to be found by cast.
    // Another romantic class needs a branch here as well, or it is fed only when added. A null
    // definition fails all three casts, and nothing happens.
    if (auto* romance = dynamic_cast<MoodletFirstRomance*>(definition))
        romance->UpdateSTC(manager);
    else if (auto* married = dynamic_cast<MoodletJustMarried*>(definition))
        married->UpdateSTC(manager);
    else if (auto* engaged = dynamic_cast<MoodletNewlyEngaged*>(definition))
        engaged->UpdateSTC(manager);
}

void MoodletFitAtmosphere::OnAddition(MoodletManager* manager, MoodletInstance*)
{
    // The factor must stay the same while the moodlet is held. OnRemoval works out the opposite
    // change from it anew, and a factor changed from 2.0 to 3.0 in between would add 1.0 and take
    // away 2.0.
    ChangeAthleticMultiplier(manager, mAthleticLearningFactor - 1.0f);
}

void MoodletFitAtmosphere::OnRemoval(MoodletManager* manager, MoodletInstance*)
{
    ChangeAthleticMultiplier(manager, 1.0f - mAthleticLearningFactor);
}

// The learning boost lives in the skills, which do not save it.
void MoodletFitAtmosphere::OnLoaded(MoodletManager* manager, MoodletInstance*)
{
    ChangeAthleticMultiplier(manager, mAthleticLearningFactor - 1.0f);
}

void MoodletPumped::OnAddition(MoodletManager* manager, MoodletInstance*)
{
    RemoveAll(manager, {57, 188, 164});
    // The +1.0 is written out here, in OnRemoval as -1.0 and again in OnLoaded, so the three must
    // be changed together.
    ChangeAthleticMultiplier(manager, 1.0f);
}

void MoodletPumped::OnRemoval(MoodletManager* manager, MoodletInstance*)
{
    ChangeAthleticMultiplier(manager, -1.0f);
}

void MoodletPumped::OnLoaded(MoodletManager* manager, MoodletInstance*)
{
    // Only the multiplier is brought back. The removals of OnAddition belong to the moment of
    // addition and are not repeated on a load.
    ChangeAthleticMultiplier(manager, 1.0f);
}

void MoodletGrungy::OnAddition(MoodletManager* manager, MoodletInstance*)
{
    RemoveAll(manager, {169, 7});
    // This asks for the critical hygiene balloon, where MoodletSmelly asks for the desperate one.
    Balloon(manager, kMotiveHygiene, false);
}

void MoodletHadANiceNap::OnAddition(MoodletManager* manager, MoodletInstance*)
{
    RemoveAll(manager, {57, 188, 164});
}

void MoodletHasToPee::OnAddition(MoodletManager* manager, MoodletInstance*)
{
    Balloon(manager, kMotiveBladder, false);
}

void MoodletReallyHasToPee::OnAddition(MoodletManager* manager, MoodletInstance*)
{
    Balloon(manager, kMotiveBladder, true);
}

void MoodletHungry::OnAddition(MoodletManager* manager, MoodletInstance*)
{
    Balloon(manager, kMotiveHunger, false);
}

void MoodletVeryHungry::OnAddition(MoodletManager* manager, MoodletInstance*)
{
    // Still the critical balloon, as for MoodletHungry; only MoodletStarving asks for the
    // desperate one.
    Balloon(manager, kMotiveHunger, false);
}

void MoodletStarving::OnAddition(MoodletManager* manager, MoodletInstance*)
{
    Balloon(manager, kMotiveHunger, true);
}

void MoodletLonely::OnAddition(MoodletManager* manager, MoodletInstance*)
{
    Balloon(manager, kMotiveSocial, false);
}

void MoodletSleepy::OnAddition(MoodletManager* manager, MoodletInstance*)
{
    Balloon(manager, kMotiveEnergy, false);
}

void MoodletTired::OnAddition(MoodletManager* manager, MoodletInstance*)
{
    Balloon(manager, kMotiveEnergy, false);
}

void MoodletStrained::OnAddition(MoodletManager* manager, MoodletInstance*)
{
    Balloon(manager, kMotiveFun, false);
}

void MoodletStressed::OnAddition(MoodletManager* manager, MoodletInstance*)
{
    Balloon(manager, kMotiveFun, true);
}

void MoodletIAmTheGreatest::OnAddition(MoodletManager* manager, MoodletInstance*)
{
    // Topic 47 is shared with MoodletVRVictory and MoodletWinner, and each gives it only to a tav
    // with the trait.
    AddTopicWithTrait(manager, kTraitBoastful, 47);
}

void MoodletVRVictory::OnAddition(MoodletManager* manager, MoodletInstance*)
{
    AddTopicWithTrait(manager, kTraitBoastful, 47);
}

void MoodletWinner::OnAddition(MoodletManager* manager, MoodletInstance*)
{
    AddTopicWithTrait(manager, kTraitBoastful, 47);
}

void MoodletRudeAwakening::OnAddition(MoodletManager* manager, MoodletInstance*)
{
    AddTopic(manager, 228);
}

void MoodletLikesWork::OnAddition(MoodletManager* manager, MoodletInstance*)
{
    RemoveAll(manager, {139});
}

void MoodletOneWithNature::OnAddition(MoodletManager* manager, MoodletInstance*)
{
    RemoveAll(manager, {2});
}

void MoodletOnFire::OnAddition(MoodletManager* manager, MoodletInstance*)
{
    // Without a person or an animator no flames are started, and the moodlet is held all the same.
    if (SAnimator* animator = Animator(manager))
        animator->SpawnParticleEffect(kFireEffect);
}

void MoodletOnFire::OnRemoval(MoodletManager* manager, MoodletInstance*)
{
    // The effect is ended by name, so this must be the same constant that OnAddition and OnResumed
    // start.
    if (SAnimator* animator = Animator(manager))
        animator->EndParticleEffect(kFireEffect);
}

// The flames are the animator's, which no record keeps.
void MoodletOnFire::OnResumed(MoodletManager* manager, MoodletInstance*)
{
    // This waits for OnResumed because OnLoaded runs while the record is being read, when there
    // may be no person, and so no animator, to carry the effect.
    if (SAnimator* animator = Animator(manager))
        animator->SpawnParticleEffect(kFireEffect);
}

void MoodletSinged::OnAddition(MoodletManager* manager, MoodletInstance*)
{
    RemoveAll(manager, {163});
}

void MoodletSqueakyClean::OnAddition(MoodletManager* manager, MoodletInstance*)
{
    RemoveAll(manager, {162, 163});
}

// A smelly tav loses its fresh breath and its cleanliness, and spoils the
// mood of those in its room.
void MoodletSmelly::OnAddition(MoodletManager* manager, MoodletInstance*)
{
    RemoveAll(manager, {80, 169, 7});
    // An animator is reached only through a person, so Person(manager) is not null inside this
    // block. The smell shown and the influence on others start together under one condition, and
    // OnRemoval ends them under the same one.
    if (SAnimator* animator = Animator(manager))
    {
        animator->SpawnParticleEffect(kSmellEffect);
        GetMoodServices().AddSmellToPassiveInfluenceMap(Person(manager));
    }
    // Outside the block above, so the balloon is asked for even when there is no animator.
    Balloon(manager, kMotiveHygiene, true);
}

void MoodletSmelly::OnRemoval(MoodletManager* manager, MoodletInstance*)
{
    if (SAnimator* animator = Animator(manager))
    {
        // Both halves must be undone here. An influence left in the map would go on weighing on
        // others after the moodlet has ended.
        animator->EndParticleEffect(kSmellEffect);
        GetMoodServices().RemoveSmellFromPassiveInfluenceMap(Person(manager));
    }
}

// Neither the smell shown nor the passive influence is saved; what the
// addition took away is already out of the record.
void MoodletSmelly::OnResumed(MoodletManager* manager, MoodletInstance*)
{
    if (SAnimator* animator = Animator(manager))
    {
        // The removals and the balloon of OnAddition are left out on purpose: a load is no new
        // event for the tav.
        animator->SpawnParticleEffect(kSmellEffect);
        GetMoodServices().AddSmellToPassiveInfluenceMap(Person(manager));
    }
}

void MoodletUnfinishedRoom::OnAddition(MoodletManager* manager, MoodletInstance*)
{
    // Clears what was held before the room counted as unfinished; the decoration tests above,
    // which ask for 193, handle moodlets that come later.
    RemoveAll(manager, {40, 131, 14});
}

// Warmth from elsewhere outshines the fire; when it fades, a fire still
// burning nearby is felt again.
void MoodletWarmed::OnAddition(MoodletManager* manager, MoodletInstance*)
{
    RemoveAll(manager, {35});
}

void MoodletWarmed::OnRemoval(MoodletManager* manager, MoodletInstance*)
{
    // The active count is asked instead of HasElement, because OnAddition has taken 35 off the
    // tav, and being held would say nothing about a source still in reach. A count of 0 adds
    // nothing.
    if (manager && manager->MoodletActiveCount(35) > 0)
        manager->AddElementFromList(35);
}

} // namespace Moodlets
} // namespace Simulation
