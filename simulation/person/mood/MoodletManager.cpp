/*
 * Builds the shared table of moodlet prototypes from the game data and runs one tav's moodlets on
 * top of it. Requests funnel into AddMoodlet, which checks the definition, merges with a held
 * moodlet, queues a delay or clones the prototype, and then passes the effect to the mood.
 * UpdateMoodlets moves time on: it ages delayed requests first, then sources, then held instances,
 * because each step uses what the previous one left. Removal runs the other way, out of the list,
 * out of the mood, through the definition's hook and then deletion. CountName has to follow each
 * change to the instance and timer lists, as lookups rely on MayHold before they search. After a
 * load the effects stay out of the mood until the first update.
 */
#include "simulation/person/mood/MoodletManager.h"
#include "simulation/base/common/KnownCast.h"

#include "simulation/base/save/ReconBuffer.h"
#include "simulation/base/tree/SimRand.h"
#include "simulation/objects/object/cXObject.h"
#include "simulation/objects/registry/ObjectFolder.h"
#include "simulation/person/mood/MoodletClasses.h"
#include "simulation/person/mood/MoodletsDataRow.h"
#include "simulation/person/motives/EventManager.h"
#include "simulation/person/services/MoodServices.h"
#include "simulation/town/record/Neighbor.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <memory>

namespace Simulation
{
namespace Moodlets
{

namespace
{

// These repeat the numbers the moodlet classes are registered under, so the manager can ask for
// them without naming the classes. A renumbered class has to be changed here too.
constexpr MoodletNames kMoodletAdrenalineRush = 1;
constexpr MoodletNames kMoodletFirstRomance = 73;
constexpr MoodletNames kMoodletJustMarried = 107;
constexpr MoodletNames kMoodletNewlyEngaged = 129;
constexpr MoodletNames kMoodletOnFire = 136;
constexpr MoodletNames kMoodletWedding = 202;
constexpr Origin kOriginFire = 68;
constexpr Origin kOriginWedding = 163;
// Traits that put a tav's bad moodlets on axis 2.
constexpr int kTraitBadOnAxis2A = 0x11000026;
constexpr int kTraitBadOnAxis2B = 0x11000029;
// Far below zero and different from the -1 that means no timeout. A list with no timed source left
// reports this value, so UpdateMoodlets sees a negative time that is not -1 and takes the moodlet
// as run out.
constexpr int kNoSourceTime = -9999999;

// Times come from saves: a count-down never wraps round.
int Saturate(long long value)
{
    // A total of 3000000000 becomes 2147483647 and not a negative number. Callers have to do their
    // sum in long long before they pass it in.
    return static_cast<int>(std::max<long long>(INT_MIN, std::min<long long>(INT_MAX, value)));
}

int CountDown(int timeLeft, int elapsed)
{
    // The cast widens the left side before the subtraction. With a time of INT_MIN and 60 elapsed,
    // the plain int sum would overflow, while this one stays at INT_MIN.
    return Saturate(static_cast<long long>(timeLeft) - elapsed);
}

// For lists that own their pointers. Clearing afterwards leaves no pointer to a deleted object
// behind.
template <typename T>
void DeleteAll(std::vector<T*>& items)
{
    for (T* item : items)
        delete item;
    items.clear();
}

} // namespace

// Shared by all managers. It owns the prototypes and, through them, their definitions, while held
// instances just point to a definition.
MoodletManager::Dictionary* MoodletManager::smDictionary = nullptr;
// Becomes true once the table has been read to the end, so an attempt that found no data can be
// repeated later.
bool MoodletManager::mDataInitialized = false;

// ---------------------------------------------------------------------------
// Sources lists

MoodletManager::MoodletSourcesList::~MoodletSourcesList()
{
    // Both lists own their sources, so one source must not be placed in the two at once.
    DeleteAll(kept);
    DeleteAll(other);
}

// A source is known by id and flag together: the same id with the other flag is a different
// source. The pointer is good until that source times out or is removed.
MoodletManager::MoodletSourceInfo* MoodletManager::MoodletSourcesList::Find(unsigned int id, bool flag)
{
    for (auto* list : {&kept, &other})
        for (MoodletSourceInfo* source : *list)
            if (source->sourceId == id && source->flag == flag)
                return source;
    return nullptr;
}

bool MoodletManager::MoodletSourcesList::Contains(unsigned int id, bool flag) const
{
    // Find has no const form. It changes nothing, so casting the const away does not alter the
    // list.
    return const_cast<MoodletSourcesList*>(this)->Find(id, flag) != nullptr;
}

// Compares by size and keeps the sign: moods 5, -12 and 8 give a maxMood of -12 with the origin of
// that source. On a tie the first one met stays, and the sources in other are met before the kept
// ones.
void MoodletManager::MoodletSourcesList::FindMaxMood()
{
    maxMood = 0;
    // Needed when all moods are 0, since the loop then replaces nothing. An empty list ends with
    // mood 0 and origin 0.
    maxOrigin = !kept.empty() ? kept.front()->origin : !other.empty() ? other.front()->origin : 0;
    for (auto* list : {&other, &kept})
        for (const MoodletSourceInfo* source : *list)
            if (std::abs(static_cast<long long>(source->mood)) > std::abs(static_cast<long long>(maxMood)))
            {
                maxMood = source->mood;
                maxOrigin = source->origin;
            }
}

void MoodletManager::MoodletSourcesList::TimeoutSources(int elapsed)
{
    // Ages the sources in other, drops those that ran out and leaves the longest remaining time in
    // timeLeft. With sources at 300 and 60 and 100 elapsed, the second falls to -40 and is
    // deleted, and timeLeft becomes 200. Kept sources have no part in this.
    bool never = false;
    int longest = kNoSourceTime;
    for (auto it = other.begin(); it != other.end();)
    {
        MoodletSourceInfo* source = *it;
        // Has to be tested before the subtraction, or -1 would be counted down like a time and the
        // source deleted.
        if (source->timeLeft == Moodlet::kNoMoodletTimeout)
        {
            never = true;
            ++it;
            continue;
        }
        // A countdown that lands on -1 is deleted just below, so it is not taken for a source
        // without timeout next time. A source at exactly 0 stays for one more round.
        source->timeLeft = CountDown(source->timeLeft, elapsed);
        if (source->timeLeft < 0)
        {
            delete source;
            it = other.erase(it);
            continue;
        }
        longest = std::max(longest, source->timeLeft);
        ++it;
    }
    // One source without timeout outweighs any finite time, so the moodlet stays as long as that
    // source does.
    timeLeft = never ? Moodlet::kNoMoodletTimeout : longest;
}

// ---------------------------------------------------------------------------
// Definitions

void MoodletManager::CreateMoodletTable()
{
    ParseMoodletData();
}

void MoodletManager::ParseMoodletData()
{
    // Without an object folder the other overload gets null, which makes an empty dictionary and
    // leaves the table open to a later attempt.
    ObjectFolder* folder = GetObjectFolder();
    ParseMoodletData(folder ? folder->GetObjectsDatabase() : nullptr);
}

void MoodletManager::ParseMoodletData(const EQTableSet* tables)
{
    if (mDataInitialized)
        return;
    // Made even when no tables are given, so lookups have a dictionary to search. A repeated
    // attempt reuses it.
    if (!smDictionary)
        smDictionary = new Dictionary;
    if (!tables)
        return;
    const ERQTable<MoodletsDataRow> found(tables->getTable(MoodletsDataRow::kTableName));
    if (!found)
        return;
    // Rows that would reach past the image, or are shorter than the layout,
    // leave the table unread rather than half read; an empty one is read.
    const ERQCheckedTable<MoodletsDataRow> table(found);
    if (found.rowCount() != 0 && !table)
        return;
    const unsigned int count = table.rowCount();
    MoodServices& services = GetMoodServices();
    for (unsigned int i = 0; i < count; ++i)
    {
        const MoodletsDataRow row = table[i];
        const MoodletNames name = row.Name();
        // The row's number chooses the class here, and the setters below then fill in the data of
        // whichever class came back.
        Moodlet* definition = MoodletFactory(name);
        definition->MoodletGuid(name);
        definition->MoodletName(row.NameKey());
        definition->MoodletNameFemale(services.GetFemaleStringKey(row.NameKey()));
        definition->Description(row.DescriptionKey());
        definition->DescriptionFemale(services.GetFemaleStringKey(row.DescriptionKey()));
        definition->HelpText(row.HelpTextKey());
        definition->HelpTextFemale(services.GetFemaleStringKey(row.HelpTextKey()));
        definition->FirstPersonText(row.FirstPersonKey());
        definition->FirstPersonTextFemale(services.GetFemaleStringKey(row.FirstPersonKey()));
        definition->SetMoodletCategory(row.Category());
        definition->PermaMoodlet(row.Permanent());
        definition->AxisEffected(static_cast<Mood::MoodAxis>(row.Axis()));
        definition->PolarityOverride(static_cast<Polarity>(row.Polarity()));
        definition->EffectValue(row.Effect());
        definition->DelayTimer(row.Delay());
        const int timeout = row.Timeout();
        // The row counts in minutes and the manager in seconds. The value for no timeout is passed
        // on as it is, since multiplying it would give a negative time that means run out.
        definition->TimeoutTavMinutes(
            timeout == Moodlet::kNoMoodletTimeout
                ? Moodlet::kNoMoodletTimeout
                : static_cast<int>(static_cast<long long>(timeout) * GameTime::SecondsInAMinute));
        definition->AttemptAutoSolve(row.AutoSolve());
        definition->SolveTime(row.SolveTime());
        definition->IsExtreme(row.Extreme());
        definition->AddFacialIdle(row.FacialIdle());
        definition->SetTopic(row.Topic());
        definition->SetIncreasedEffectiveness(row.Increased());
        definition->SetReducedEffectiveness(row.Reduced());
        definition->Shader(row.Shader());
        definition->ShowBalloon(row.Balloon());
        // Has to come before the prototype is made, because a class may build its prototype from
        // its tunables.
        definition->SetTunables();
        MoodletInstance* prototype = definition->CreateMoodletInstance();
        MoodletInstance*& slot = (*smDictionary)[name];
        // A later row of the same name wins; the earlier one is freed.
        if (slot)
        {
            // The definition is reached through the old prototype, so it has to be freed first;
            // the other order would read a deleted object.
            delete slot->mpDefinition;
            delete slot;
        }
        slot = prototype;
    }
    mDataInitialized = true;
}

// Held instances share the definition of their prototype, so no manager may go on using its
// moodlets after this. Clearing the flag lets the table be built again.
void MoodletManager::DestroyMoodletTable()
{
    if (smDictionary)
    {
        for (auto& [name, prototype] : *smDictionary)
        {
            delete prototype->mpDefinition;
            delete prototype;
        }
        delete smDictionary;
    }
    smDictionary = nullptr;
    mDataInitialized = false;
}

Moodlet* MoodletManager::MoodletFactory(MoodletNames name)
{
    // Handed to whichever definition is made below, so it is allocated once for all cases.
    auto* data = new Moodlet::MoodletData;
    switch (name)
    {
#define TAVS_MAKE_MOODLET_CLASS(value, Class)                                                                          \
    case value:                                                                                                        \
        return new Class(data);
        // Expands to one case per class in the list. Two entries with the same number do not
        // compile.
        TAVS_MOODLET_CLASSES(TAVS_MAKE_MOODLET_CLASS)
#undef TAVS_MAKE_MOODLET_CLASS
    default:
        // A name without a class of its own still gets a working definition, so a new data row
        // needs no code.
        return new Moodlet(data);
    }
}

// The prototype is shared and const: callers clone it or read its defaults. The result is null
// before the table exists and for a name without a row.
const MoodletInstance* MoodletManager::FindPrototype(MoodletNames name)
{
    if (!smDictionary)
        return nullptr;
    return smDictionary->Find(name);
}

// ---------------------------------------------------------------------------
// The manager

std::atomic<std::uint64_t> MoodletManager::sAdditions{0};

MoodletManager::MoodletManager(Neighbor* owner)
    : NeighborManager(kMoodlet, &kExactClass), mpOwner(owner), mOutdoorsTime(GameTime::Now()), mDryTime(GameTime::Now())
{
}

MoodletManager::~MoodletManager()
{
    // Deletes the instances directly instead of removing them, so no removal hook runs and no
    // effect is taken back from the mood.
    DeleteAll(mInstances);
    DeleteAll(mTimers);
    for (auto& [name, list] : mSources)
        delete list;
    mSources.clear();
    RemoveWeddingDayAlarm();
    RemoveTutorialActivationAlarm();
}

bool MoodletManager::IsOwnerSelected() const
{
    return mpOwner && mpOwner->GetPerson() && GetMoodServices().IsSelectedPerson(mpOwner);
}

bool MoodletManager::AddElement(MoodletNames name, Origin origin)
{
    // kPrototypeValue asks for the effect and duration of the prototype, and kMoodAxis0 likewise
    // leaves the axis to it. AddMoodlet resolves all three, so these wrappers need no prototype
    // themselves.
    return AddMoodlet(name, kPrototypeValue, kPrototypeValue, false, Mood::kMoodAxis0, origin, true);
}

bool MoodletManager::AddElement(MoodletNames name, int effect, int duration, Origin origin)
{
    return AddMoodlet(name, effect, duration, false, Mood::kMoodAxis0, origin, true);
}

bool MoodletManager::AddElementIgnoreDelay(MoodletNames name, int effect, int duration, Origin origin)
{
    return AddMoodlet(name, effect, duration, false, Mood::kMoodAxis0, origin, false);
}

bool MoodletManager::AddElementPaused(MoodletNames name, Origin origin)
{
    // A paused moodlet is held without counting down, so it stays until something removes it or a
    // stronger one takes its place.
    return AddMoodlet(name, kPrototypeValue, kPrototypeValue, true, Mood::kMoodAxis0, origin, true);
}

bool MoodletManager::AddElementPaused(MoodletNames name, Origin origin, int duration)
{
    return AddMoodlet(name, kPrototypeValue, duration, true, Mood::kMoodAxis0, origin, true);
}

bool MoodletManager::AddDelayedElement(MoodletNames name, int effect, int duration, bool paused, Mood::MoodAxis axis,
                                       Origin origin)
{
    // Used when a queued request comes due. The delay has to be off here, or the request would be
    // queued again each time and the moodlet would not arrive.
    return AddMoodlet(name, effect, duration, paused, axis, origin, false);
}

bool MoodletManager::AddElement(MoodletNames name, int mood, Origin origin, unsigned int sourceId, bool flag)
{
    // Looked up before the sources are touched, so an unknown name leaves no empty list behind.
    const MoodletInstance* prototype = FindPrototype(name);
    if (!prototype)
        return false;
    // With an invalid id there is no source to remember, and the call becomes a plain request with
    // the given mood.
    if (sourceId != kInvalidObjectGuid)
    {
        // The lookup creates a null entry for a new name, and the reference lets the next lines
        // fill it in place.
        MoodletSourcesList*& list = mSources[name];
        if (!list)
            list = new MoodletSourcesList;
        // A known source has its time renewed and nothing else: its first mood and origin stay,
        // even if this call brings others.
        if (MoodletSourceInfo* known = list->Find(sourceId, flag))
            known->timeLeft = prototype->mTimeLeft;
        else
        {
            list->other.push_back(new MoodletSourceInfo(sourceId, mood, origin, flag, prototype->mTimeLeft));
            // Keeps the maximum up to date without a full search. The widening matters for
            // INT_MIN, whose absolute value does not fit an int.
            if (std::abs(static_cast<long long>(mood)) > std::abs(static_cast<long long>(list->maxMood)))
            {
                list->maxMood = mood;
                list->maxOrigin = origin;
            }
        }
    }
    // The source is recorded before this call, so it remains in the list even if the moodlet
    // itself is refused. The result speaks of the moodlet and not of the source.
    return AddMoodlet(name, mood, kPrototypeValue, false, Mood::kMoodAxis0, origin, true);
}

bool MoodletManager::AddElement(MoodletNames name, Origin origin, unsigned int sourceId)
{
    const MoodletInstance* prototype = FindPrototype(name);
    if (!prototype)
        return false;
    return AddElement(name, prototype->mEffectValue, origin, sourceId, false);
}

bool MoodletManager::AddMoodlet(MoodletNames name, int effect, int duration, bool paused, Mood::MoodAxis axis,
                                Origin origin, bool useDelay)
{
    const MoodletInstance* prototype = FindPrototype(name);
    if (!prototype)
        return false;
    return AddMoodlet(prototype, name, effect, duration, paused, axis, origin, useDelay);
}

bool MoodletManager::AddMoodlet(const MoodletInstance* prototype, MoodletNames name, int effect, int duration,
                                bool paused, Mood::MoodAxis axis, Origin origin, bool useDelay)
{
    MoodServices& services = GetMoodServices();
    // Nothing is added while relationships are being checked or to a ghost. A manager without an
    // owner passes, which is why the owner is tested again further down.
    if (services.IsCheckingRelationshipConsistency() || !prototype || (mpOwner && mpOwner->IsGhost()))
        return false;
    Moodlet* definition = prototype->mpDefinition;
    // Asked before the axis default is filled in, so a hook can tell a request that names an axis
    // from one that does not.
    if (definition && !definition->ShouldAdd(this, axis))
        return false;

    if (axis == Mood::kMoodAxis0)
        axis = prototype->mAxis;
    if (effect == kPrototypeValue)
        effect = prototype->mEffectValue;
    // Done before the comparison below, because the held moodlet stores a value adjusted in the
    // same way. Comparing a raw number with an adjusted one would replace or keep the wrong one.
    effect = prototype->ComputeEffectValueForTav(effect, mpOwner);
    if (duration == kPrototypeValue)
        duration = prototype->mTimeLeft;

    if (MoodletInstance* held = GetElement(name))
    {
        // The comparison is signed: a request of 20 replaces a held 10, and one of -10 replaces a
        // held -20. An equal or lower value keeps the held instance.
        if (effect > held->mEffectValue)
        {
            // The held one goes itself: a delayed request of the same name
            // that is pending stays pending.
            RemoveInstance(held);
            // The tav already has this moodlet, so its replacement must not disappear into the
            // delay queue.
            useDelay = false;
        }
        else
        {
            if (held->mTimeLeft != Moodlet::kNoMoodletTimeout)
            {
                // The longer time wins: 600 seconds held and 900 requested gives 900, together
                // with the origin of the request. A shorter request changes neither.
                if (held->mTimeLeft < duration)
                {
                    held->mTimeLeft = duration;
                    held->mOrigin = origin;
                }
                // A pause sticks: a later unpaused request does not start the countdown again.
                held->mPaused = held->mPaused || paused;
            }
            if (!held->PermaMoodlet())
                mpLastAdded = held;
            // Counts as success although no instance was made and no addition hook ran.
            return true;
        }
    }

    // The flag is cleared just when the tutorial was really shown, so a refusal leaves it waiting
    // for the next request that gets this far.
    if (mMoodletTutorialPending && IsOwnerSelected() &&
        services.WasTutorialDisplayedSince(Mood::MoodManager::kMoodTutorial, kMoodletTutorialDelay))
        mMoodletTutorialPending = !services.ShowTutorial(kMoodletTutorial, kMoodletTutorialKey);

    // One pending request per name: a second one is refused with false and does not restart the
    // wait. That keeps the timers of a name to at most one.
    if (useDelay && definition && definition->DelayTimer() > 0)
    {
        for (const MoodletTimer* timer : mTimers)
            if (timer->name == name)
                return false;
        // The definition gives its delay in minutes. The product is formed in 64 bits and then
        // limited, so a huge delay ends at the largest int.
        mTimers.push_back(new MoodletTimer(
            name, Saturate(static_cast<long long>(definition->DelayTimer()) * GameTime::SecondsInAMinute), effect,
            duration, paused, axis, origin));
        // Delayed requests are counted like held ones, so that RemoveElement does not leave early
        // and miss a timer to cancel.
        CountName(name, 1);
        // True means accepted: GetElement finds nothing until the delay has passed.
        return true;
    }

    // From here on the manager works on its own copy. The clone stays out of the list until its
    // hook has run, so the hook does not find it by name.
    MoodletInstance* instance = prototype->Clone();
    instance->mAxis = axis;
    instance->mEffectValue = effect;
    instance->mTimeLeft = duration;
    instance->mOrigin = origin;
    if (definition)
        definition->OnAddition(this, instance);
    instance->mPaused = paused;
    mInstances.push_back(instance);
    // Must go with the push above, since GetElement trusts the count and would otherwise report
    // the moodlet as not held.
    CountName(instance->mName, 1);
    NoteAddition();

    // The addition hook may have changed the effect (a view by its lot, an
    // enemy turned friend): the mood takes the instance's own, which is the
    // one its removal takes back.
    effect = instance->mEffectValue;
    cXObject* person = mpOwner ? mpOwner->GetPerson() : nullptr;
    // A bad moodlet marks the person for the passive influence of others. The alarm set beside it
    // takes the mark away again.
    if (effect < 0 && person)
    {
        services.AddPersonToPassiveInfluenceMap(person);
        AddFiendishDelightPassiveInfluenceAlarm();
    }
    if (Events::EventManager* events = Events::GetEventManager())
        events->Notify(Events::kEventMoodletAdded, name, person);
    // Has to be settled before the effect is applied, because removal takes it back from the axis
    // stored on the instance.
    if (effect < 0 && mpOwner && (mpOwner->HasTrait(kTraitBadOnAxis2A) || mpOwner->HasTrait(kTraitBadOnAxis2B)))
        instance->mAxis = Mood::kMoodAxis2;
    // The mood may answer with another amount than was asked for. That answer is kept for the
    // searches for bad moodlets, while removal works with mEffectValue.
    instance->mAppliedValue = ApplyEffect(instance->mAxis, effect);
    if (!instance->PermaMoodlet())
        mpLastAdded = instance;
    AddMoodletToUI(instance);
    return true;
}

int MoodletManager::ApplyEffect(Mood::MoodAxis axis, int effect)
{
    // Until the first update the mood holds none of this manager's effects:
    // that update adds every held moodlet's at once.
    Mood::MoodManager* mood = Mood::GetMoodManager(mpOwner);
    // With nothing added, the requested effect is returned so that mAppliedValue still has a
    // sensible sign.
    if (mLoaded || !mood)
        return effect;
    return mood->AddEffect(axis, effect);
}

void MoodletManager::UnapplyEffect(Mood::MoodAxis axis, int effect)
{
    Mood::MoodManager* mood = Mood::GetMoodManager(mpOwner);
    // The counterpart of the rule in ApplyEffect: before the first update the mood holds nothing
    // of ours, and removing an effect would push it the other way.
    if (!mLoaded && mood)
        mood->RemoveEffect(axis, effect);
}

void MoodletManager::OnRemoved(MoodletInstance* instance)
{
    if (!instance->mpDefinition)
        return;
    // The effect goes first, so the hook sees the mood without this moodlet and anything it adds
    // is applied on top of that.
    UnapplyEffect(instance->mAxis, instance->mEffectValue);
    instance->mpDefinition->OnRemoval(this, instance);
}

void MoodletManager::RemoveInstance(MoodletInstance* instance)
{
    // Takes a pointer that is no longer held as a request with nothing to do. A found instance is
    // deleted at the end, so the caller's pointer is dead afterwards.
    const auto it = std::find(mInstances.begin(), mInstances.end(), instance);
    if (it == mInstances.end())
        return;
    // The display knows moodlets by name, so the entry goes now, before a hook can add the same
    // name again.
    if (IsOwnerSelected() && GetMoodServices().HasLiveModeTarget())
        GetMoodServices().DeleteMoodletFromLiveMode(instance->mName);
    // The instance leaves the list before its removal hook runs: a moodlet
    // that the hook gives back (a fire's warmth once the other warmth has
    // gone) must not find the one going still held.
    mInstances.erase(it);
    CountName(instance->mName, -1);
    // Without this the last-added pointer would refer to the deleted instance.
    if (mpLastAdded == instance)
        mpLastAdded = nullptr;
    OnRemoved(instance);
    delete instance;
}

void MoodletManager::RemoveElement(MoodletNames name, bool dropSources)
{
    // Most calls name a moodlet neither held, delayed nor listed: they leave
    // here, before the work below has registers to save.
    if (!MayHold(name) && (!dropSources || mSources.empty()))
        return;
    const auto remove = [ this, name, dropSources ]() __attribute__((noinline))
    {
        if (dropSources)
        {
            const auto it = mSources.find(name);
            if (it != mSources.end())
            {
                delete it->second;
                mSources.erase(it);
            }
        }
        if (!MayHold(name))
            return;
        // A pending request is cancelled first and ends the call, so one call drops either the
        // timer or the held moodlet. Returning at once also matters because the erase has made the
        // iterator invalid.
        for (auto it = mTimers.begin(); it != mTimers.end(); ++it)
            if ((*it)->name == name)
            {
                CountName(name, -1);
                delete *it;
                mTimers.erase(it);
                return;
            }
        if (MoodletInstance* held = GetElement(name))
            RemoveInstance(held);
    };
    remove();
}

void MoodletManager::RemoveElementAndSources(MoodletNames name, unsigned int sourceId, bool flag)
{
    // Takes one source away and builds the moodlet again from those that remain. With sources of
    // 10 and 20, removing the 20 makes 10 the maximum, and the moodlet comes back with 10. Without
    // a list it is a plain removal.
    const auto it = mSources.find(name);
    if (it == mSources.end())
    {
        RemoveElement(name, false);
        return;
    }
    MoodletSourcesList* list = it->second;
    for (auto* sources : {&list->kept, &list->other})
    {
        const auto at = std::find_if(sources->begin(), sources->end(), [&](const MoodletSourceInfo* source) {
            return source->sourceId == sourceId && source->flag == flag;
        });
        if (at == sources->end())
            continue;
        // Copied before the delete, as it decides below whether the maximum must be found again.
        const int mood = (*at)->mood;
        delete *at;
        sources->erase(at);
        // A source with a lower mood than the maximum cannot have set it, so the search is
        // skipped. For negative moods this may search without need, which does no harm.
        if (mood >= list->maxMood)
            list->FindMaxMood();
        break;
    }
    // The sources must stay: dropping them would delete the list that the lines below still use.
    RemoveElement(name, false);
    if (list->Empty())
    {
        delete list;
        mSources.erase(name);
        return;
    }
    // Zero seconds age nothing but work out the longest remaining time anew, since the removed
    // source may have been the one that set it.
    list->TimeoutSources(0);
    // With kept sources alone there is nothing to count down, so the moodlet comes back paused.
    // Otherwise it returns without delay, because the tav had it a moment ago.
    if (list->other.empty())
        AddElementPaused(name, list->maxOrigin, list->timeLeft);
    else
        AddElementIgnoreDelay(name, list->maxMood, list->timeLeft, list->maxOrigin);
}

void MoodletManager::RemoveAllNegativeMoodlets()
{
    // The names are gathered first, because removal erases from the list being walked and its
    // hooks may change it further.
    std::vector<MoodletNames> names;
    for (const MoodletInstance* instance : mInstances)
        if (instance->mEffectValue < 0 && std::find(names.begin(), names.end(), instance->mName) == names.end())
            names.push_back(instance->mName);
    for (MoodletNames name : names)
        RemoveElement(name, true);
}

void MoodletManager::ChangeMoodValue(MoodletNames name, int value)
{
    MoodletInstance* held = GetElement(name);
    if (!held || held->mEffectValue == value)
        return;
    // The old value has to be withdrawn before it is overwritten, or the mood would lose the new
    // number instead of the old one.
    UnapplyEffect(held->mAxis, held->mEffectValue);
    held->mEffectValue = value;
    held->mAppliedValue = ApplyEffect(held->mAxis, value);
}

bool MoodletManager::AdjustTimeout(MoodletNames name, float factor)
{
    MoodletInstance* held = GetElement(name);
    // Written this way round so that a factor that is not a number is refused along with zero and
    // negative ones.
    if (!held || !(factor > 0.0f))
        return false;
    // A moodlet without timeout keeps it: scaling the -1 would make it run
    // out at the next update.
    if (held->mTimeLeft != Moodlet::kNoMoodletTimeout)
    {
        // A double holds any 32-bit count exactly. A factor of 0.5 turns 7200 seconds into 3600,
        // and a fraction of a second is cut off.
        const double scaled = static_cast<double>(held->mTimeLeft) * static_cast<double>(factor);
        // The limits come before the cast, since converting a double outside the int range is
        // undefined.
        held->mTimeLeft = static_cast<int>(std::fmax(-2147483648.0, std::fmin(2147483647.0, scaled)));
    }
    UpdateUI(held);
    return true;
}

void MoodletManager::HandlePassiveMoodlets(const std::vector<MoodletWithOrigin>& moodlets)
{
    // What was given last time and is absent now is removed with its sources, then the whole new
    // list is requested. Going from A and B to B and C removes A, leaves B to the merge in
    // AddMoodlet and adds C.
    for (const MoodletWithOrigin& held : mPassiveMoodlets)
        if (std::find(moodlets.begin(), moodlets.end(), held) == moodlets.end())
            RemoveElement(held.mName, true);
    mPassiveMoodlets = moodlets;
    for (const MoodletWithOrigin& given : mPassiveMoodlets)
        AddElement(given.mName, given.mOrigin);
}

void MoodletManager::AddWeddingMoodlet()
{
    // Lasts for the hours left in the day: at hour 18 that is six hours. The minutes already gone
    // in the current hour are not counted.
    const int hour = GetMoodServices().GetCurrentHour();
    AddElement(kMoodletWedding, kPrototypeValue, GameTime::SecondsInAnHour * (GameTime::HoursInADay - hour),
               kOriginWedding);
}

bool MoodletManager::AddElementFromList(MoodletNames name)
{
    const auto it = mSources.find(name);
    if (it == mSources.end())
        return false;
    // Gives the moodlet with the effect and time of its prototype. From the list it takes the
    // origin of the strongest source.
    return AddElement(name, it->second->maxOrigin);
}

MoodletInstance* MoodletManager::GetElement(MoodletNames name) const
{
    // Spares the search for names that are neither held nor pending. A name that is merely pending
    // passes this test and is then not found, so the result is still null.
    if (!MayHold(name))
        return nullptr;
    for (MoodletInstance* instance : mInstances)
        if (instance->mName == name)
            return instance;
    return nullptr;
}

int MoodletManager::MoodletActiveCount(MoodletNames name) const
{
    // Counts sources and not instances: a held moodlet that was added without a source gives 0.
    const auto it = mSources.find(name);
    return it != mSources.end() ? it->second->Count() : 0;
}

bool MoodletManager::HasBadMoodletOfAxis(Mood::MoodAxis axis) const
{
    // Looks at what the mood really took and at the axis after any move by trait, so it can differ
    // from the effect in the table.
    for (const MoodletInstance* instance : mInstances)
        if (instance->mAxis == axis && instance->mAppliedValue < 0)
            return true;
    return false;
}

MoodletNames MoodletManager::RandomBadMoodletOfAxis(Mood::MoodAxis axis) const
{
    std::vector<MoodletNames> bad;
    for (const MoodletInstance* instance : mInstances)
        if (instance->mAxis == axis && instance->mAppliedValue < 0)
            bad.push_back(instance->mName);
    // Also guards the remainder below, which would otherwise divide by zero.
    if (bad.empty())
        return kNoMoodlet;
    return bad[static_cast<std::size_t>(Rand()) % bad.size()];
}

MoodletInstance* MoodletManager::GetRandomMoodlet() const
{
    std::vector<MoodletInstance*> candidates;
    // Permanent moodlets count just when they are bad; all others are candidates.
    for (MoodletInstance* instance : mInstances)
        if (!instance->PermaMoodlet() || instance->mEffectValue < 0)
            candidates.push_back(instance);
    if (candidates.empty())
        return nullptr;
    return candidates[static_cast<std::size_t>(Rand()) % candidates.size()];
}

void MoodletManager::AddSocialEffectiveness(unsigned short& increased, unsigned short& reduced) const
{
    for (const MoodletInstance* instance : mInstances)
        if (instance->mpDefinition)
        {
            // Adds bits to what the caller passed in, so the caller sets the starting values and
            // can gather from more than one place.
            increased = static_cast<unsigned short>(increased | instance->mpDefinition->GetIncreasedEffectiveness());
            reduced = static_cast<unsigned short>(reduced | instance->mpDefinition->GetReducedEffectiveness());
        }
}

int MoodletManager::GetExactTimeLeft(const MoodletInstance* instance) const
{
    if (!instance)
        return 0;
    const float hours =
        static_cast<float>(instance->mTimeLeft) / GameTime::SecondsInAMinute / GameTime::MinutesInAnHour;
    // Rounds up, so a moodlet with little time left does not show as 0: 3600 seconds give 1 hour
    // and 3601 give 2. The -1 of a moodlet without timeout comes out as 0.
    return static_cast<int>(std::ceil(hours));
}

// ---------------------------------------------------------------------------
// The update

void MoodletManager::UpdateMoodlets(int elapsed)
{
    if (mLoaded)
    {
        // Cleared before the loop, because ApplyEffect adds nothing to the mood while it is set.
        mLoaded = false;
        for (MoodletInstance* instance : mInstances)
            instance->mAppliedValue = ApplyEffect(instance->mAxis, instance->mEffectValue);
        // A second walk, so the first hook already finds the effects of all held moodlets in the
        // mood.
        for (MoodletInstance* instance : mInstances)
            if (instance->mpDefinition)
                instance->mpDefinition->OnResumed(this, instance);
        UpdateUIWithLoadedMoodlets();
        AddTutorialActivationAlarm();
    }

    UpdateWithCurrentMotives();
    UpdateWithCurrentTavContext();

    // Due requests leave the queue before any is carried out, because an addition hook may itself
    // queue or cancel timers while the loop runs.
    std::vector<MoodletTimer*> due;
    for (auto it = mTimers.begin(); it != mTimers.end();)
    {
        (*it)->timeLeft = CountDown((*it)->timeLeft, elapsed);
        if ((*it)->timeLeft <= 0)
        {
            due.push_back(*it);
            CountName((*it)->name, -1);
            it = mTimers.erase(it);
        }
        else
            ++it;
    }
    for (MoodletTimer* timer : due)
    {
        AddDelayedElement(timer->name, timer->effect, timer->duration, timer->paused, timer->axis, timer->origin);
        delete timer;
    }

    // Has to come before the instances are aged, as those with sources take over the time worked
    // out here.
    for (auto& [name, list] : mSources)
        list->TimeoutSources(elapsed);

    std::vector<MoodletInstance*> expired;
    for (MoodletInstance* instance : mInstances)
    {
        // A moodlet added while there was no live mode target is offered to the display again at
        // each update until it can be shown.
        if (instance->mDisplayPending)
            AddMoodletToUI(instance);
        // Paused moodlets and those without timeout skip the countdown, but the extreme check
        // after this block still sees them.
        if (!instance->mPaused && instance->mTimeLeft != Moodlet::kNoMoodletTimeout)
        {
            const auto sources = mSources.find(instance->mName);
            bool ranOut = false;
            if (sources != mSources.end())
            {
                // A list that never runs out hands on its -1, which keeps
                // the moodlet rather than ending it.
                instance->mTimeLeft = sources->second->timeLeft;
                ranOut = instance->mTimeLeft < 0 && instance->mTimeLeft != Moodlet::kNoMoodletTimeout;
            }
            else
            {
                // A count-down that lands on -1 has run out all the same.
                instance->mTimeLeft = CountDown(instance->mTimeLeft, elapsed);
                ranOut = instance->mTimeLeft < 0;
            }
            if (ranOut)
                expired.push_back(instance);
            else
            {
                // Set once when the remaining time has fallen to the solve time, and not taken
                // back here if the time is later extended.
                if (!instance->mSolve && instance->mpDefinition &&
                    instance->mTimeLeft <= instance->mpDefinition->SolveTime())
                    instance->mSolve = true;
                // One counter is shared by all counting moodlets: three of them with 10 elapsed
                // add 30 in one update. The one that takes it past the limit is refreshed and the
                // count starts again.
                mUIRefreshCounter = Saturate(static_cast<long long>(mUIRefreshCounter) + elapsed);
                if (mUIRefreshCounter > smUPDATE_UI_FREQ)
                {
                    mUIRefreshCounter = 0;
                    UpdateUI(instance);
                }
            }
        }
        // A permanent moodlet has no approaching end to trigger the solve time, so an extreme one
        // is marked at once.
        if (!instance->mSolve && instance->mpDefinition && instance->mpDefinition->IsExtreme() &&
            instance->PermaMoodlet())
            instance->mSolve = true;
    }
    for (MoodletInstance* instance : expired)
    {
        // A hook of an earlier one may have removed it already.
        if (std::find(mInstances.begin(), mInstances.end(), instance) == mInstances.end())
            continue;
        // Runs while the instance is still held, so the hook can read it in full before the
        // removal below deletes it.
        if (instance->mpDefinition)
            instance->mpDefinition->OnTimeout(this, instance, kTimeoutRanOut);
        // The instance that ran out goes, even while a delayed request of its
        // name waits.
        RemoveInstance(instance);
    }

    UpdateRomanticMoodlets();

    cXObject* person = mpOwner ? mpOwner->GetPerson() : nullptr;
    if (person && person->IsBurning())
    {
        // Requested at every update of a fire, which also keeps both from running out while it
        // burns. Past the first time these calls usually end in the merge with the held instance.
        AddElement(kMoodletOnFire, kOriginFire);
        AddElement(kMoodletAdrenalineRush, kOriginFire);
    }
    else
        RemoveElement(kMoodletOnFire, true);
}

void MoodletManager::UpdateRomanticMoodlets()
{
    bool any = false;
    for (MoodletNames name : {kMoodletFirstRomance, kMoodletJustMarried, kMoodletNewlyEngaged})
    {
        const MoodletInstance* held = GetElement(name);
        if (!held)
            continue;
        any = true;
        UpdateRomanticDefinition(held->mpDefinition, this);
    }
    // Moves along with the clock while no romantic moodlet is held and stands still once one is,
    // so it marks the last update without romance.
    if (!any)
        mNoRomanceTime = GameTime::Now();
}

// ---------------------------------------------------------------------------
// Display

void MoodletManager::AddMoodletToUI(MoodletInstance* instance)
{
    if (!instance || !IsOwnerSelected())
        return;
    MoodServices& services = GetMoodServices();
    // Without a target the request is remembered on the instance, and UpdateMoodlets tries again.
    if (!services.HasLiveModeTarget())
    {
        instance->mDisplayPending = true;
        return;
    }
    const unsigned int shader = instance->mpDefinition ? instance->mpDefinition->Shader() : 0;
    // Integer division cuts off the started hour, so 5400 seconds give 1. The -1 of a moodlet
    // without timeout gives 0.
    const int hours = instance->mTimeLeft / GameTime::SecondsInAMinute / GameTime::MinutesInAnHour;
    services.AddMoodletToLiveMode(instance->mName, shader, instance->mEffectValue, static_cast<unsigned int>(hours),
                                  instance->mpTitle, instance->IsPositive());
    instance->mDisplayPending = false;
}

void MoodletManager::UpdateUI(const MoodletInstance* instance) const
{
    if (!instance || !IsOwnerSelected() || !GetMoodServices().HasLiveModeTarget())
        return;
    GetMoodServices().UpdateMoodletInLiveMode(instance->mName, static_cast<unsigned int>(GetExactTimeLeft(instance)));
}

void MoodletManager::UpdateUIWithLoadedMoodlets()
{
    for (MoodletInstance* instance : mInstances)
        AddMoodletToUI(instance);
}

// ---------------------------------------------------------------------------
// Alarms

unsigned int MoodletManager::AddAlarm(int delaySeconds, AlarmKind kind)
{
    AlarmManager* alarms = GetAlarmManager();
    // The invalid id is a normal result here: RemoveAlarmId accepts it, so callers need not check.
    if (!alarms)
        return kInvalidAlarmId;
    return alarms->AddCodeAlarm(false, GameTime::Now() + delaySeconds, AlarmManager::NullRepeatLength, this, kind);
}

void MoodletManager::RemoveAlarmId(unsigned int& id)
{
    if (id != kInvalidAlarmId)
        if (AlarmManager* alarms = GetAlarmManager())
            alarms->RemoveAlarm(id);
    // Cleared in all cases, so a second call with the same id does nothing.
    id = kInvalidAlarmId;
}

void MoodletManager::AddTutorialActivationAlarm()
{
    // Opens the way for the moodlet tutorial a minute after the first update, so it does not come
    // up while a loaded tav is still being set up.
    mTutorialActivationAlarmId = AddAlarm(GameTime::SecondsInAMinute, kTutorialActivationAlarm);
}

void MoodletManager::AddFiendishDelightPassiveInfluenceAlarm()
{
    // No delay: the alarm is due at the current time, so the mark on the person lasts until alarms
    // are next handled.
    mPassiveInfluenceAlarmId = AddAlarm(0, kPassiveInfluenceAlarm);
}

void MoodletManager::RemoveWeddingDayAlarm()
{
    RemoveAlarmId(mWeddingAlarmId);
}

void MoodletManager::RemoveTutorialActivationAlarm()
{
    RemoveAlarmId(mTutorialActivationAlarmId);
}

void MoodletManager::RemoveFiendishDelightPassiveInfluenceAlarm()
{
    RemoveAlarmId(mPassiveInfluenceAlarmId);
}

void MoodletManager::OnAlarmReceive(Alarm* alarm)
{
    if (!alarm)
        return;
    // The user value is the kind passed to AddAlarm. In each case the stored id is dropped before
    // the work, so nothing later tries to remove an alarm that has gone off.
    switch (alarm->GetUserValue())
    {
    case kWeddingAlarm:
        RemoveWeddingDayAlarm();
        AddWeddingMoodlet();
        break;
    case kTutorialActivationAlarm:
        RemoveTutorialActivationAlarm();
        // Nothing is shown here; the next moodlet request that passes the checks in AddMoodlet
        // does that.
        mMoodletTutorialPending = true;
        break;
    case kPassiveInfluenceAlarm:
        RemoveFiendishDelightPassiveInfluenceAlarm();
        // The person may have gone since the alarm was set, in which case there is nobody to take
        // off the map.
        if (cXObject* person = mpOwner ? mpOwner->GetPerson() : nullptr)
            GetMoodServices().RemovePersonFromPassiveInfluenceMap(person);
        break;
    default:
        break;
    }
}

MoodletManager* GetMoodletManager(const Neighbor* owner)
{
    // Takes a const owner but gives a manager that can be changed. Callers have to expect null, at
    // least for a null owner.
    return owner ? ManagerCast<MoodletManager>(owner->GetMoodletManager()) : nullptr;
}

} // namespace Moodlets
} // namespace Simulation
