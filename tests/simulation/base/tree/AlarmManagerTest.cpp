// Alarms: their order, repeats that catch up, removal from inside a firing,
// listeners that go away, and tree alarms that run a check tree.
#include "tests/simulation/base/tree/TreeFixture.h"

#include "foundation/memory/QZHeap.h"
#include "simulation/base/tree/AlarmManager.h"
#include "simulation/base/tree/cSimulator.h"

#include <gtest/gtest.h>

namespace
{

using namespace treetest;

// Records what fired; may remove alarms from inside OnAlarmReceive.
class Recorder : public AlarmListener
{
public:
    // The alarm is read before it may be removed, and nothing touches it after RemoveAlarm. Both
    // flags act through GetAlarmManager(), so they change the alarm list while UpdateAlarmManager
    // is still working on it.
    void OnAlarmReceive(Alarm* alarm) override
    {
        fired.push_back(alarm->GetUserValue());
        times.push_back(GameTime::Now().GetSeconds());
        if (removeOnFire)
            GetAlarmManager()->RemoveAlarm(alarm->GetId());
        if (addOnFire)
        {
            // Cleared before the new alarm is added. That alarm comes back to this same listener,
            // and with the flag still set each firing would add another one for the current time.
            addOnFire = false;
            GetAlarmManager()->AddCodeAlarm(false, GameTime::Now(), AlarmManager::NullRepeatLength, this, 99);
        }
    }
    std::vector<unsigned int> fired;
    std::vector<int> times;
    bool removeOnFire = false;
    bool addOnFire = false;
};

// A part of a multi-tile object, whose leader takes its alarms.
struct MultiTilePart : TestObject
{
    using TestObject::TestObject;
    bool IsMultiTile() const override { return true; }
    // Answers null until a test sets lead. The part does not own its leader.
    SimObject* GetInteractionLeader() override { return lead; }
    SimObject* lead = nullptr;
};

// Gives each test its own simulator and manager. Moving the clock with SetNow fires nothing by
// itself; alarms go off in the UpdateAlarmManager call that follows.
class Alarms : public testing::Test
{
protected:
    Alarms() { sim.Init(); }
    void SetNow(int seconds) { sim.SetGameTime(GameTime(seconds)); }

    cSimulator sim;
    AlarmManager manager;
};

// The alarms go in as 1 (time 10), 2 and 3 (both time 5). One update at 10 fires 3, 2, 1: the
// earlier time goes first, and at equal times the one added last. The update at 4 shows that
// nothing fires early.
TEST_F(Alarms, FireInTimeOrderNewestFirstAmongEqualTimes)
{
    Recorder r;
    manager.AddCodeAlarm(false, GameTime(10), AlarmManager::NullRepeatLength, &r, 1);
    manager.AddCodeAlarm(false, GameTime(5), AlarmManager::NullRepeatLength, &r, 2);
    manager.AddCodeAlarm(false, GameTime(5), AlarmManager::NullRepeatLength, &r, 3);
    SetNow(4);
    manager.UpdateAlarmManager();
    EXPECT_TRUE(r.fired.empty());
    SetNow(10);
    manager.UpdateAlarmManager();
    EXPECT_EQ(r.fired, (std::vector<unsigned int>{3, 2, 1}));
    EXPECT_EQ(manager.GetAlarmCount(), 0) << "one-shot alarms are gone";
}

// A single late update makes up for all missed intervals. At 10000 the times 0, 3600 and 7200 have
// passed; the next, 10800, has not, so the alarm stays under the same id with that time.
TEST_F(Alarms, RepeatingAlarmCatchesUpOncePerInterval)
{
    Recorder r;
    unsigned int id = manager.AddCodeAlarm(true, GameTime(0), GameTime(3600), &r, 7);
    SetNow(10000);
    manager.UpdateAlarmManager();
    EXPECT_EQ(r.fired.size(), 3u) << "0, 3600 and 7200";
    ASSERT_NE(manager.FindAlarm(id), nullptr);
    EXPECT_EQ(manager.FindAlarm(id)->GetAlarmTime().GetSeconds(), 10800);
}

// An interval of zero or less would never move a repeating alarm past the current time, so
// catching up could not end. A one-shot alarm does not use its interval and accepts 0. Removing
// the invalid id is harmless and answers 0.
TEST_F(Alarms, RepeatWithoutAPositiveIntervalIsRefused)
{
    Recorder r;
    EXPECT_EQ(manager.AddCodeAlarm(true, GameTime(0), GameTime(0), &r, 1), kInvalidAlarmId);
    EXPECT_EQ(manager.AddTreeAlarm(true, GameTime(0), GameTime(-5), 3, 4096), kInvalidAlarmId);
    EXPECT_EQ(manager.GetAlarmCount(), 0);
    EXPECT_EQ(manager.RemoveAlarm(kInvalidAlarmId), 0);
    EXPECT_NE(manager.AddCodeAlarm(false, GameTime(0), GameTime(0), &r, 1), kInvalidAlarmId) << "one-shot is fine";
}

// The next time would be 0x7FFFFF00 + 0x200 = 0x80000100, beyond the largest int, 0x7FFFFFFF.
// Wrapped to a negative time it would be due at once, so the alarm fires once and is dropped.
TEST_F(Alarms, RepeatThatWouldWrapThePastEndsInstead)
{
    Recorder r;
    manager.AddCodeAlarm(true, GameTime(0x7FFFFF00), GameTime(0x200), &r, 1);
    SetNow(0);
    sim.SetGameTime(GameTime(0x7FFFFF00));
    manager.UpdateAlarmManager();
    EXPECT_EQ(r.fired.size(), 1u);
    EXPECT_EQ(manager.GetAlarmCount(), 0);
}

// Left alone, this alarm would fire 11 times by time 100 (0, 10 and so on up to 100). Removal in
// the first call must stop both the catching up and the next repeat.
TEST_F(Alarms, ListenerThatRemovesItsAlarmWhileFiringStopsItsRepeat)
{
    Recorder r;
    r.removeOnFire = true;
    manager.AddCodeAlarm(true, GameTime(0), GameTime(10), &r, 1);
    SetNow(100);
    manager.UpdateAlarmManager();
    EXPECT_EQ(r.fired.size(), 1u);
    EXPECT_EQ(manager.GetAlarmCount(), 0);
}

// The update has to look at the list again after each firing: alarm 99 does not exist when it
// starts, yet is due at the current time.
TEST_F(Alarms, AlarmAddedDuringTheUpdateForNowFiresInIt)
{
    Recorder r;
    r.addOnFire = true;
    manager.AddCodeAlarm(false, GameTime(0), AlarmManager::NullRepeatLength, &r, 1);
    SetNow(0);
    manager.UpdateAlarmManager();
    EXPECT_EQ(r.fired, (std::vector<unsigned int>{1, 99}));
}

TEST_F(Alarms, DestroyedListenerTakesOnlyItsCodeAlarms)
{
    auto gone = std::make_unique<Recorder>();
    Recorder stays;
    manager.AddCodeAlarm(false, GameTime(5), AlarmManager::NullRepeatLength, gone.get(), 1);
    manager.AddCodeAlarm(true, GameTime(5), GameTime(5), gone.get(), 2);
    manager.AddCodeAlarm(false, GameTime(5), AlarmManager::NullRepeatLength, &stays, 3);
    manager.AddTreeAlarm(false, GameTime(5), AlarmManager::NullRepeatLength, 3, 4096);
    manager.AddInteractionAlarm(false, GameTime(5), AlarmManager::NullRepeatLength, InteractionAlarmParam{});
    // Destroying the listener is all it takes; no RemoveAlarm call is made. Of the five alarms its
    // one-shot and its repeating one go, which leaves the other listener's, the tree alarm and the
    // interaction alarm. Without this the update at 5 would call a dead object.
    gone.reset();
    EXPECT_EQ(manager.GetAlarmCount(), 3);
    SetNow(5);
    manager.UpdateAlarmManager();
    EXPECT_EQ(stays.fired, (std::vector<unsigned int>{3}));
}

// The two lowest bits hold the type (0 code, 1 tree, 2 interaction) and the rest is a counter
// shared by all three. If the first alarm gets counter n, the ids are 4n, 4(n + 1) + 1 and 4(n +
// 2) + 2.
TEST_F(Alarms, IdsCarryTheTypeAndNeverRepeat)
{
    Recorder r;
    unsigned int code = manager.AddCodeAlarm(false, GameTime(0), GameTime(0), &r, 0);
    unsigned int tree = manager.AddTreeAlarm(false, GameTime(0), GameTime(0), 1, 4096);
    unsigned int interaction = manager.AddInteractionAlarm(false, GameTime(0), GameTime(0), {});
    EXPECT_EQ(code & 3, 0u);
    EXPECT_EQ(tree & 3, 1u);
    EXPECT_EQ(interaction & 3, 2u);
    EXPECT_EQ(tree >> 2, (code >> 2) + 1);
    EXPECT_EQ(interaction >> 2, (code >> 2) + 2);
    EXPECT_EQ(manager.RemoveAlarm(tree), 1);
    EXPECT_EQ(manager.RemoveAlarm(tree), 0);
    unsigned int next = manager.AddCodeAlarm(false, GameTime(0), GameTime(0), &r, 0);
    EXPECT_GT(next, interaction) << "a removed id is not handed out again";
}

TEST_F(Alarms, TreeAlarmRunsTheTreeOnTheObjectOrItsLeader)
{
    TestBehavior behavior;
    // A tree with a single node that records its run on the object, so the size of inMainSeen is
    // the number of runs.
    behavior.Add(4500, {{Node(kRecordInMain, T, F)}});
    TestObject object(3, &behavior);
    TestObject leader(4, &behavior);
    MultiTilePart part(5, &behavior);
    part.lead = &leader;
    TestModule module;
    module.Add(&object);
    module.Add(&leader);
    module.Add(&part);
    ScopedObjectModule installed(&module);

    manager.AddTreeAlarm(false, GameTime(0), GameTime(0), 3, 4500);
    manager.AddTreeAlarm(false, GameTime(0), GameTime(0), 5, 4500);
    manager.AddTreeAlarm(false, GameTime(0), GameTime(0), 77, 4500); // no such object
    SetNow(0);
    // All three alarms are due. Object 3 runs the tree itself, part 5 passes it to leader 4, and
    // id 77 finds nothing. The final count shows that the alarm without an object is used up too.
    manager.UpdateAlarmManager();
    EXPECT_EQ(object.inMainSeen.size(), 1u);
    EXPECT_EQ(leader.inMainSeen.size(), 1u) << "the part hands over to its leader";
    EXPECT_EQ(part.inMainSeen.size(), 0u);
    EXPECT_EQ(manager.GetAlarmCount(), 0);
}

TEST_F(Alarms, InteractionAlarmQueuesOnlyWhenBothObjectsExist)
{
    struct Persons : SimPersonServices
    {
        // Keeps a copy, so the parameters can still be checked once the one-shot alarm is gone.
        void QueueInteraction(const InteractionAlarmParam& p) override { queued.push_back(p); }
        std::vector<InteractionAlarmParam> queued;
    } persons;
    ScopedSimServices services({nullptr, &persons, nullptr, nullptr, nullptr});
    TestBehavior behavior;
    TestObject person(1, &behavior), thing(2, &behavior), leader(4, &behavior);
    MultiTilePart part(5, &behavior);
    part.lead = &leader;
    TestModule module;
    // The elements of a braced list in a range-for must share one type, hence the cast of the
    // derived pointer.
    for (TestObject* o : {&person, &thing, &leader, static_cast<TestObject*>(&part)})
        module.Add(o);
    ScopedObjectModule installed(&module);

    // Person, entry, object, priority, stack object, then the four flags. The
    // entry numbers name no object: only the object id may be looked up.
    manager.AddInteractionAlarm(false, GameTime(0), GameTime(0), {1, 11, 2, 3, 4, true, false, true, false});
    manager.AddInteractionAlarm(false, GameTime(1), GameTime(0), {1, 12, 9}); // no object 9
    manager.AddInteractionAlarm(false, GameTime(2), GameTime(0), {8, 13, 2}); // no person 8
    manager.AddInteractionAlarm(false, GameTime(3), GameTime(0), {5, 14, 2}); // a part hands over to its leader
    SetNow(3);
    // One update covers the times 0 to 3 in order, so the queue holds entry 11 and then entry 14;
    // 12 and 13 lack an object or a person.
    manager.UpdateAlarmManager();
    ASSERT_EQ(persons.queued.size(), 2u);
    const InteractionAlarmParam& first = persons.queued[0];
    EXPECT_EQ((std::vector<int>{first.personId, first.entryIndex, first.objectId, first.priority, first.stackObjectId}),
              (std::vector<int>{1, 11, 2, 3, 4}));
    // The flags alternate, and the numbers above all differ, so two neighbouring fields that were
    // swapped on the way would show.
    EXPECT_EQ((std::vector<bool>{first.continuation, first.pushToHead, first.runAsSub, first.carryNameOver}),
              (std::vector<bool>{true, false, true, false}));
    // The leader's id 4 has replaced the part's id 5, while the entry number is passed on
    // unchanged.
    EXPECT_EQ(persons.queued[1].personId, 4);
    EXPECT_EQ(persons.queued[1].entryIndex, 14);
    EXPECT_EQ(InteractionAlarmParam{}.priority, 1) << "an alarm's interaction starts at priority 1";
}

// A repeating alarm whose person or object is not found is removed at that firing, not merely
// skipped, because ids can be given out again.
TEST_F(Alarms, ARepeatingInteractionAlarmEndsOnceItsPersonOrObjectIsGone)
{
    struct Persons : SimPersonServices
    {
        void QueueInteraction(const InteractionAlarmParam& p) override { queued.push_back(p.objectId); }
        std::vector<short> queued;
    } persons;
    ScopedSimServices services({nullptr, &persons, nullptr, nullptr, nullptr});
    TestBehavior behavior;
    TestObject person(1, &behavior), thing(2, &behavior);
    TestModule module;
    module.Add(&person);
    module.Add(&thing);
    ScopedObjectModule installed(&module);

    const unsigned int both = manager.AddInteractionAlarm(true, GameTime(0), GameTime(10), {1, 11, 2});
    const unsigned int noObject = manager.AddInteractionAlarm(true, GameTime(0), GameTime(10), {1, 11, 9});
    const unsigned int noPerson = manager.AddInteractionAlarm(true, GameTime(0), GameTime(10), {8, 11, 2});
    SetNow(0);
    manager.UpdateAlarmManager();
    // Two of the alarms name object 2, but only the one whose person exists may queue it.
    EXPECT_EQ(persons.queued, std::vector<short>{2});
    EXPECT_NE(manager.FindAlarm(both), nullptr);
    EXPECT_EQ(manager.FindAlarm(noObject), nullptr) << "a later object taking id 9 must not get it";
    EXPECT_EQ(manager.FindAlarm(noPerson), nullptr);
    SetNow(10);
    manager.UpdateAlarmManager();
    // The surviving alarm fires again after its interval of 10, and it is the only one left to be
    // counted.
    EXPECT_EQ(persons.queued, (std::vector<short>{2, 2}));
    EXPECT_EQ(manager.GetAlarmCount(), 1);
}

} // namespace
