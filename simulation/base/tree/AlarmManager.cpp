/*
 * Keeps pending alarms in a list sorted by due time, with a map from id to the same objects, and
 * fires them from the front. The Add methods build an alarm on the main heap and pass it to
 * AddAlarm, which enters it in both containers or deletes it. UpdateAlarmManager calls each due
 * alarm's SendAlarm, then sorts a repeating one back in or deletes it. The manager owns the alarms
 * but not the listeners, which withdraw their own alarms when they are destroyed.
 */
#include "simulation/base/tree/AlarmManager.h"

#include "foundation/memory/QZHeap.h"
#include "simulation/base/common/SimServices.h"

#include <algorithm>
#include <limits>

AlarmManager* Globs::pAlarmManager = nullptr;

namespace
{

// Alarms live on the main heap, whoever made them, and go back there.
void DeleteAlarm(Alarm* alarm)
{
    if (!alarm)
        return;
    // Counterpart of new (MainHeap()): the destructor is run by hand, then the memory goes back to
    // the heap it came from.
    alarm->~Alarm();
    MainHeap()->Free(alarm);
}

} // namespace

const GameTime AlarmManager::NullRepeatLength(0);

Alarm::Alarm(bool repeat, const GameTime& time, const GameTime& interval, unsigned int userValue)
    : mRepeat(repeat), mInterval(interval), mTime(time), mUserValue(userValue)
{
}

Alarm::~Alarm() = default;

void Alarm::SetNewAlarmId(AlarmType type)
{
    // Never reset nor saved: ids are unique for the whole run.
    static unsigned int smAlarmIdCounter = 0;
    // The low two bits hold the type and the rest a counter shared by all types, so a type value
    // must stay below 4. With type value 1 and the counter at 2, the id is 9.
    mId = static_cast<unsigned int>(type) | (smAlarmIdCounter << 2);
    ++smAlarmIdCounter;
}

AlarmListener::~AlarmListener()
{
    // Code alarms hold a bare pointer to their listener, so they must go before it does. There may
    // be no manager by then, and nothing is left to do in that case.
    if (AlarmManager* manager = GetAlarmManager())
        manager->RemoveAlarm(this);
}

CodeAlarm::CodeAlarm(bool repeat, const GameTime& time, const GameTime& interval, AlarmListener* listener,
                     unsigned int userValue)
    : Alarm(repeat, time, interval, userValue), mpListener(listener)
{
    SetNewAlarmId(kAlarmTypeCode);
}

void CodeAlarm::SendAlarm()
{
    if (mpListener)
        mpListener->OnAlarmReceive(this);
}

OrvikAlarm::OrvikAlarm(bool repeat, const GameTime& time, const GameTime& interval, short objectId, short treeId)
    : Alarm(repeat, time, interval, 0xFFFFFFFFu), mObjectId(objectId), mTreeId(treeId)
{
    SetNewAlarmId(kAlarmTypeTree);
}

void OrvikAlarm::SendAlarm()
{
    SimObjectModule* module = GetObjectModule();
    if (!module)
        return;
    // The alarm keeps an id and not a pointer, so an object that is gone by the time it fires just
    // means that nothing runs.
    SimObject* object = module->GetObjectFromID(mObjectId);
    if (!object)
        return;
    if (object->IsMultiTile())
    {
        SimObject* leader = object->GetInteractionLeader();
        if (!leader)
            return;
        object = leader;
    }
    // For a multi-tile object the leader runs the tree, but the id passed along is still the one
    // the alarm was made with.
    object->RunCheckTree(object->GetBehavior(), mObjectId, mTreeId, nullptr);
}

InteractionAlarm::InteractionAlarm(const GameTime& start, const GameTime& interval, bool repeat, unsigned int id)
    : Alarm(repeat, start, interval, id)
{
    SetNewAlarmId(kAlarmTypeInteraction);
}

void InteractionAlarm::SetInteraction(short personId, short entryIndex, short objectId, short priority,
                                      short stackObjectId, bool continuation, bool pushToHead, bool runAsSub,
                                      bool carryNameOver)
{
    mParam = InteractionAlarmParam{personId,     entryIndex, objectId, priority,     stackObjectId,
                                   continuation, pushToHead, runAsSub, carryNameOver};
}

void InteractionAlarm::SendAlarm()
{
    SimObjectModule* module = GetObjectModule();
    if (!module)
        return;
    SimObject* person = module->GetObjectFromID(mParam.personId);
    // The leader may be null; the check below then treats the person as gone.
    if (person && person->IsMultiTile())
        person = person->GetInteractionLeader();
    if (!person || !module->GetObjectFromID(mParam.objectId))
    {
        // The manager drops an alarm that does not repeat once it fired.
        mRepeat = false;
        return;
    }
    // The leader's id goes into a copy. mParam keeps the original id, so a repeating alarm looks
    // up the leader anew each time it fires.
    InteractionAlarmParam queued = mParam;
    queued.personId = person->GetID();
    GetSimServices().person->QueueInteraction(queued);
}

AlarmManager::AlarmManager()
{
    // The first manager becomes the global one; a later one leaves it in place, and the destructor
    // clears the pointer only if it refers to itself.
    if (!Globs::pAlarmManager)
        Globs::pAlarmManager = this;
}

AlarmManager::~AlarmManager()
{
    // Clear the lists before deleting, so listeners destroyed by an alarm's
    // destructor find nothing left to remove.
    std::list<Alarm*> alarms;
    alarms.swap(mAlarms);
    mIds.clear();
    for (Alarm* alarm : alarms)
        DeleteAlarm(alarm);
    if (Globs::pAlarmManager == this)
        Globs::pAlarmManager = nullptr;
}

unsigned int AlarmManager::AddCodeAlarm(bool repeat, const GameTime& time, const GameTime& interval,
                                        AlarmListener* listener, unsigned int userValue)
{
    return AddAlarm(new (MainHeap()) CodeAlarm(repeat, time, interval, listener, userValue));
}

unsigned int AlarmManager::AddTreeAlarm(bool repeat, const GameTime& time, const GameTime& interval, short objectId,
                                        short treeId)
{
    return AddAlarm(new (MainHeap()) OrvikAlarm(repeat, time, interval, objectId, treeId));
}

unsigned int AlarmManager::AddInteractionAlarm(bool repeat, const GameTime& time, const GameTime& interval,
                                               const InteractionAlarmParam& p)
{
    // This constructor takes the two times first and the repeat flag third, unlike those of the
    // other alarm types.
    InteractionAlarm* alarm = new (MainHeap()) InteractionAlarm(time, interval, repeat, 0xFFFFFFFFu);
    alarm->SetInteraction(p.personId, p.entryIndex, p.objectId, p.priority, p.stackObjectId, p.continuation,
                          p.pushToHead, p.runAsSub, p.carryNameOver);
    return AddAlarm(alarm);
}

unsigned int AlarmManager::AddAlarm(Alarm* alarm)
{
    if (!alarm)
        return kInvalidAlarmId;
    // A repeat needs a positive interval: with 0 the alarm would stay due at the same moment and
    // the update loop would not end. AddAlarm owns the alarm from the call on, so a refused one is
    // deleted and the caller must not use it again.
    if ((alarm->IsRepeating() && alarm->GetInterval().GetSeconds() <= 0) || mIds.count(alarm->GetId()) != 0 ||
        alarm->GetId() == kInvalidAlarmId)
    {
        DeleteAlarm(alarm);
        return kInvalidAlarmId;
    }
    unsigned int id = alarm->GetId();
    mIds[id] = alarm;
    InternalAddSortedAlarm(alarm);
    return id;
}

void AlarmManager::InternalAddSortedAlarm(Alarm* alarm)
{
    // Before the first alarm not earlier than this one: a new alarm goes
    // ahead of those already due at the same time.
    auto at = std::find_if(mAlarms.begin(), mAlarms.end(),
                           [&](const Alarm* other) { return !(other->GetAlarmTime() < alarm->GetAlarmTime()); });
    // With alarms due at 10, 20 and 20, a new one for 20 becomes the second entry. If all others
    // are earlier, it goes to the end.
    mAlarms.insert(at, alarm);
}

Alarm* AlarmManager::FindAlarm(unsigned int id) const
{
    auto it = mIds.find(id);
    return it == mIds.end() ? nullptr : it->second;
}

int AlarmManager::RemoveAlarm(unsigned int id)
{
    auto it = mIds.find(id);
    if (it == mIds.end())
        return 0;
    Alarm* alarm = it->second;
    // Both containers must let go of the alarm before it is deleted, or a later update or lookup
    // would reach freed memory.
    mIds.erase(it);
    mAlarms.remove(alarm);
    DeleteAlarm(alarm);
    return 1;
}

int AlarmManager::RemoveAlarm(AlarmListener* listener)
{
    int found = 0;
    for (auto it = mAlarms.begin(); it != mAlarms.end();)
    {
        Alarm* alarm = *it;
        const CodeAlarm* code = alarm->GetType() == kAlarmTypeCode ? dynamic_cast<const CodeAlarm*>(alarm) : nullptr;
        if (code && code->GetListener() == listener)
        {
            // The erase supplies the next position, and the id is read while the alarm still
            // exists. The search goes on to the end, as one listener can have several alarms; the
            // result is 1 however many were removed.
            it = mAlarms.erase(it);
            mIds.erase(alarm->GetId());
            DeleteAlarm(alarm);
            found = 1;
        }
        else
        {
            ++it;
        }
    }
    return found;
}

void AlarmManager::UpdateAlarmManager()
{
    // Read once, so the whole pass works against one fixed time. A repeating alarm that lags
    // behind fires several times in one call: due at 100 with interval 10 and now at 125, it fires
    // for 100, 110 and 120 and then waits for 130.
    GameTime now = GameTime::Now();
    while (!mAlarms.empty() && mAlarms.front()->GetAlarmTime() <= now)
    {
        Alarm* alarm = mAlarms.front();
        // Kept by value, because the alarm object may no longer exist when SendAlarm returns.
        unsigned int id = alarm->GetId();
        alarm->SendAlarm();
        // The receiver may have removed it (and others): look it up again.
        auto it = mIds.find(id);
        if (it == mIds.end())
            continue;
        alarm = it->second;
        // Removed by pointer and not by popping the front, since the receiver may have added an
        // alarm that now stands ahead of this one.
        mAlarms.remove(alarm);
        // A repeat that would carry the time past the end of the count would
        // wrap to the past and fire for ever; it ends there instead.
        if (alarm->IsRepeating() &&
            alarm->GetAlarmTime().GetSeconds() <= std::numeric_limits<int>::max() - alarm->GetInterval().GetSeconds())
        {
            // The time may change only while the alarm is out of the list, or the sort order would
            // break. With an interval of 60, the latest time that still repeats is 2147483587.
            alarm->AddRepeatAlarmTime();
            InternalAddSortedAlarm(alarm);
        }
        else
        {
            mIds.erase(it);
            DeleteAlarm(alarm);
        }
    }
}
