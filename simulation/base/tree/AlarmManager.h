// Alarms wake parts of the game at moments of game time. A code alarm calls a
// listener, a tree alarm runs a behaviour tree of an object as a check tree,
// an interaction alarm queues an interaction on a person. The simulator
// updates the manager once per unpaused tick; every alarm whose time has come
// fires then, earliest first. Alarms are not saved: owners add them again
// when they are created or loaded.
#pragma once

#include "simulation/base/tree/GameTime.h"

#include <list>
#include <map>

enum AlarmType
{
    kAlarmTypeCode = 0,
    kAlarmTypeTree = 1,
    kAlarmTypeInteraction = 2,
};

// Never handed out: the type bits of a real id are 0 to 2. Answered when an
// alarm is refused.
inline constexpr unsigned int kInvalidAlarmId = 0xFFFFFFFFu;

class Alarm
{
public:
    Alarm(bool repeat, const GameTime& time, const GameTime& interval, unsigned int userValue);
    virtual ~Alarm();
    Alarm(const Alarm&) = delete;
    Alarm& operator=(const Alarm&) = delete;

    virtual void SendAlarm() = 0;

    // Type in bits 0..1, a running number of the whole run above.
    void SetNewAlarmId(AlarmType type);
    unsigned int GetId() const { return mId; }
    AlarmType GetType() const { return static_cast<AlarmType>(mId & 3); }
    GameTime GetAlarmTime() const { return mTime; }
    GameTime GetInterval() const { return mInterval; }
    bool IsRepeating() const { return mRepeat; }
    unsigned int GetUserValue() const { return mUserValue; }
    void AddRepeatAlarmTime() { mTime += mInterval.GetSeconds(); }

protected:
    bool mRepeat;
    GameTime mInterval;
    GameTime mTime;
    unsigned int mId = kInvalidAlarmId;
    unsigned int mUserValue;
};

class AlarmListener
{
public:
    AlarmListener() = default;
    // Removes every code alarm that points here, so none fires after.
    virtual ~AlarmListener();
    AlarmListener(const AlarmListener&) = delete;
    AlarmListener& operator=(const AlarmListener&) = delete;

    virtual void OnAlarmReceive(Alarm* alarm) = 0;
};

class CodeAlarm : public Alarm
{
public:
    CodeAlarm(bool repeat, const GameTime& time, const GameTime& interval, AlarmListener* listener,
              unsigned int userValue);
    void SendAlarm() override;
    AlarmListener* GetListener() const { return mpListener; }

private:
    AlarmListener* mpListener;
};

// Runs a tree of an object, to its end, when it fires.
class OrvikAlarm : public Alarm
{
public:
    OrvikAlarm(bool repeat, const GameTime& time, const GameTime& interval, short objectId, short treeId);
    void SendAlarm() override;

private:
    short mObjectId;
    short mTreeId;
};

// The interaction an interaction alarm queues, in the order the tree
// primitive hands it over.
struct InteractionAlarmParam
{
    short personId = 0;
    short entryIndex = 0; // tree-table entry of the object
    short objectId = 0;
    short priority = 1;
    short stackObjectId = 0; // 0: the object itself
    bool continuation = false;
    bool pushToHead = false;
    bool runAsSub = false;
    bool carryNameOver = false;
};

class InteractionAlarm : public Alarm
{
public:
    InteractionAlarm(const GameTime& start, const GameTime& interval, bool repeat, unsigned int id);
    void SetInteraction(short personId, short entryIndex, short objectId, short priority, short stackObjectId,
                        bool continuation, bool pushToHead, bool runAsSub, bool carryNameOver);
    // Queues the interaction on the person (a multi-tile part's interaction
    // leader) through the person services, when the person and the object
    // still exist. When either is gone a repeating alarm ends after this
    // firing: object ids are reused, and the next object to take the id
    // would otherwise receive the interaction.
    void SendAlarm() override;
    const InteractionAlarmParam& GetInteraction() const { return mParam; }

private:
    InteractionAlarmParam mParam;
};

class AlarmManager
{
public:
    // The interval owners pass with repeat off.
    static const GameTime NullRepeatLength;

    // The first manager made publishes itself as the game's one.
    AlarmManager();
    virtual ~AlarmManager();
    AlarmManager(const AlarmManager&) = delete;
    AlarmManager& operator=(const AlarmManager&) = delete;

    // Each answers the new id, or kInvalidAlarmId for a repeating alarm whose
    // interval is not positive: it would be due again at once, for ever.
    unsigned int AddCodeAlarm(bool repeat, const GameTime& time, const GameTime& interval, AlarmListener* listener,
                              unsigned int userValue);
    unsigned int AddTreeAlarm(bool repeat, const GameTime& time, const GameTime& interval, short objectId,
                              short treeId);
    unsigned int AddInteractionAlarm(bool repeat, const GameTime& time, const GameTime& interval,
                                     const InteractionAlarmParam& param);
    // Takes over an alarm made on the main heap (deleting a refused one). An
    // alarm is refused without an id of its own (SetNewAlarmId), as well as
    // for the interval above.
    unsigned int AddAlarm(Alarm* alarm);

    // 1 when the id was registered (the alarm is deleted), else 0.
    int RemoveAlarm(unsigned int id);
    // Deletes every code alarm of the listener; 1 when any was found.
    int RemoveAlarm(AlarmListener* listener);

    void UpdateAlarmManager();

    int GetAlarmCount() const { return static_cast<int>(mAlarms.size()); }
    Alarm* FindAlarm(unsigned int id) const;

private:
    void InternalAddSortedAlarm(Alarm* alarm);

    std::list<Alarm*> mAlarms; // by time, earliest first
    std::map<unsigned int, Alarm*> mIds;
};

namespace Globs
{
extern AlarmManager* pAlarmManager;
}

inline AlarmManager* GetAlarmManager()
{
    return Globs::pAlarmManager;
}
