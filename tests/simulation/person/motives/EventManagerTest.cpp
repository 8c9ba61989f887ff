/*
 * Drives the event bus with listeners that write each call into a shared log, so one comparison of
 * strings checks who was called, with what and in which order. The Bus fixture creates a manager
 * for each test and destroys it afterwards. A Recorder's action runs inside the dispatch, which
 * lets a test add, remove, destroy or notify while a notification is still under way. Recorders
 * are locals of the test body, so they are gone before the fixture takes the manager down.
 */
#include "simulation/person/motives/EventManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace Simulation::Events;

namespace
{

constexpr EventID kSkill = kEventSkillLevel;

// A listener that notes each call in a shared log and answers what it is
// told, running an action first when it has one.
class Recorder : public EventListener
{
public:
    Recorder(std::string name, std::vector<std::string>& log) : mName(std::move(name)), mLog(log) {}
    int ProcessEvent(EventID id, unsigned int subId, const EventNotifyParams&) override
    {
        // Logged before the action runs, so calls from a nested notification appear after the call
        // that caused them. Ids print as numbers: kSkill as 32, kEventMoodletAdded as 43.
        mLog.push_back(mName + ":" + std::to_string(id) + "/" + std::to_string(subId));
        if (action)
            action();
        return answer;
    }
    int answer = 1;
    std::function<void()> action;

private:
    std::string mName;
    std::vector<std::string>& mLog;
};

class Bus : public testing::Test
{
protected:
    // The pointer is borrowed: DestroyEventManager takes no argument and ends the current manager,
    // so bus must not be used after that.
    Bus() : bus(CreateEventManager()) {}
    ~Bus() override { DestroyEventManager(); }
    EventManager* bus;
    std::vector<std::string> log;
};

TEST_F(Bus, WildcardReachesEverySubIdAndAnExactOneOnlyItsOwn)
{
    Recorder any("any", log);
    Recorder three("three", log);
    bus->AddEvent(&any, kSkill, kAnySubId);
    bus->AddEvent(&three, kSkill, 3);
    bus->Notify(kSkill, 3, nullptr);
    bus->Notify(kSkill, 4, nullptr);
    // A notification for every sub-id reaches only registrations for every sub-id.
    bus->Notify(kSkill, kAnySubId, nullptr);
    bus->Notify(kEventMoodletAdded, 3, nullptr);
    // 4294967295 is kAnySubId printed as unsigned. The moodlet notification leaves no entry, since
    // the wildcard covers sub-ids and not other event ids.
    EXPECT_EQ(log, (std::vector<std::string>{"any:32/3", "three:32/3", "any:32/4", "any:32/4294967295"}));
}

TEST_F(Bus, ATripleTwiceIsCalledTwiceAndRemovedOnceAtATime)
{
    Recorder first("a", log);
    Recorder second("b", log);
    bus->AddEvent(&first, kSkill, 1);
    bus->AddEvent(&second, kSkill, 1);
    bus->AddEvent(&first, kSkill, 1);
    bus->Notify(kSkill, 1, nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"a:32/1", "b:32/1", "a:32/1"}));

    // Takes out the first match only: a, b, a becomes b, a, with the remaining order unchanged.
    bus->RemoveEvent(&first, kSkill, 1);
    ASSERT_EQ(bus->GetRegistrationCount(), 2);
    EXPECT_EQ(bus->GetEvents()[0].mpListener, &second);
    EXPECT_EQ(bus->GetEvents()[1].mpListener, &first);
    // Nothing matches these: a wildcard removal is not a removal of every sub-id.
    bus->RemoveEvent(&first, kSkill, kAnySubId);
    bus->RemoveEvent(&first, kSkill, 2);
    EXPECT_EQ(bus->GetRegistrationCount(), 2);
}

TEST_F(Bus, FourFromAnyListenerWins)
{
    Recorder marks("m", log);
    Recorder plain("p", log);
    marks.answer = kNotifyResultMarked;
    EXPECT_EQ(bus->Notify(kSkill, 0, nullptr), 1);
    // The marking listener comes first on purpose. The later answer of 1 must not overwrite its 4,
    // and the two log entries show that a 4 doesn't end the dispatch early.
    bus->AddEvent(&marks, kSkill, 0);
    bus->AddEvent(&plain, kSkill, 0);
    EXPECT_EQ(bus->Notify(kSkill, 0, nullptr), 4);
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(Bus, DestroyingAListenerRemovesItsRegistrationsKeepingTheOrder)
{
    Recorder a("a", log);
    Recorder c("c", log);
    {
        // Goes out of scope with two registrations and no RemoveEvent. Its destruction has to drop
        // them, or the next Notify would call through a dangling pointer.
        Recorder b("b", log);
        bus->AddEvent(&a, kSkill, 0);
        bus->AddEvent(&b, kSkill, 0);
        bus->AddEvent(&c, kSkill, 0);
        bus->AddEvent(&b, kSkill, 5);
    }
    bus->Notify(kSkill, 0, nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"a:32/0", "c:32/0"}));
}

TEST_F(Bus, AListenerRemovingItselfAndTheNextDuringNotify)
{
    Recorder a("a", log);
    Recorder b("b", log);
    Recorder c("c", log);
    Recorder late("late", log);
    bus->AddEvent(&a, kSkill, 0);
    bus->AddEvent(&b, kSkill, 0);
    bus->AddEvent(&c, kSkill, 0);
    // Two entries vanish at and just after the position being dispatched. The walk must not call b
    // any more, and must not skip c because the entries moved.
    a.action = [&] {
        bus->RemoveEvent(&a, kSkill, 0);
        bus->RemoveEvent(&b, kSkill, 0);
        // Added now, reached only by the next notification.
        bus->AddEvent(&late, kSkill, 0);
    };
    bus->Notify(kSkill, 0, nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"a:32/0", "c:32/0"}));
    // Three registered, two removed, one added.
    EXPECT_EQ(bus->GetRegistrationCount(), 2);

    log.clear();
    bus->Notify(kSkill, 0, nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"c:32/0", "late:32/0"}));
}

TEST_F(Bus, AListenerDestroyedDuringNotifyIsNotCalledAgain)
{
    Recorder a("a", log);
    auto doomed = std::make_unique<Recorder>("d", log);
    bus->AddEvent(&a, kSkill, 0);
    // Registered twice so that two calls are still pending when a's action destroys the listener;
    // both have to be dropped.
    bus->AddEvent(doomed.get(), kSkill, 0);
    bus->AddEvent(doomed.get(), kSkill, 0);
    a.action = [&] { doomed.reset(); };
    bus->Notify(kSkill, 0, nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"a:32/0"}));
    EXPECT_EQ(bus->GetRegistrationCount(), 1);
}

// Registrations of several ids side by side: each notification reaches its
// own id's in their order, after removals have closed the gaps between them
// and while another id is notified from inside a dispatch.
TEST_F(Bus, EachIdReachesItsOwnAfterRemovalsAndInsideAnotherDispatch)
{
    Recorder a("a", log);
    Recorder b("b", log);
    Recorder c("c", log);
    auto gone = std::make_unique<Recorder>("g", log);
    bus->AddEvent(&a, kSkill, 0);
    bus->AddEvent(gone.get(), kEventMoodletAdded, 0);
    bus->AddEvent(&b, kEventMoodletAdded, 0);
    bus->AddEvent(&c, kSkill, 0);
    bus->AddEvent(&a, kEventMoodletAdded, 0);
    // Leaves b, c, a from the five registrations, with c's skill entry between the two moodlet
    // ones.
    bus->RemoveEvent(&a, kSkill, 0);
    gone.reset();
    bus->Notify(kSkill, 0, nullptr);
    bus->Notify(kEventMoodletAdded, 0, nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"c:32/0", "b:43/0", "a:43/0"}));

    log.clear();
    bool once = true;
    c.action = [&] {
        // The action runs at every call of c, so the flag limits the changes to the first;
        // otherwise the second notification would register b again.
        if (!std::exchange(once, false))
            return;
        bus->RemoveEvent(&b, kEventMoodletAdded, 0);
        bus->Notify(kEventMoodletAdded, 0, nullptr);
        bus->AddEvent(&b, kSkill, 0);
    };
    bus->Notify(kSkill, 0, nullptr);
    bus->Notify(kSkill, 0, nullptr);
    bus->Notify(kEventMoodletAdded, 0, nullptr);
    // The first dispatch logs c, then the nested a, as b has just been removed from the moodlet
    // event. The new skill registration of b waits for the second dispatch, which logs c and b.
    // The last entry is the moodlet notification outside any dispatch.
    EXPECT_EQ(log, (std::vector<std::string>{"c:32/0", "a:43/0", "c:32/0", "b:32/0", "a:43/0"}));
    // A bus with nothing for an id answers 1 and calls nobody.
    log.clear();
    EXPECT_EQ(bus->Notify(kEventJoinedCareer, 0, nullptr), 1);
    EXPECT_TRUE(log.empty());
}

} // namespace
