// The action queue of a person: what AddAction takes and where it puts it,
// the HUD mirror, cancelling and completing, the object stack, the clean-up
// when an object goes, and interactions queued by alarms.
#include "simulation/base/tree/GameTime.h"
#include "simulation/base/tree/cSimulator.h"
#include "simulation/person/services/PersonSimServices.h"
#include "simulation/world/rooms/cXPortal.h"
#include "tests/simulation/person/ActionQueueFixture.h"

#include <string>
#include <vector>

namespace
{

using namespace queuetest;

// Lists the entry indices from the head of the queue to its end. It goes by Count(), so hidden
// entries and continuations that the HUD does not show are included.
std::vector<int> Entries(cXPerson* person)
{
    std::vector<int> out;
    ActionQueue& queue = person->GetQueue();
    for (int i = 0; i < queue.Count(); ++i)
        out.push_back(queue.Peek(i).GetEntryIndex());
    return out;
}

// The same walk for priorities, needed where all entries have the same index, as in a queue filled
// with kWork.
std::vector<int> Priorities(cXPerson* person)
{
    std::vector<int> out;
    ActionQueue& queue = person->GetQueue();
    for (int i = 0; i < queue.Count(); ++i)
        out.push_back(queue.Peek(i).GetPriority());
    return out;
}

// A repeat is judged against the entry queued just before it, not the whole queue, which is why
// work, chat, work is accepted in full.
TEST_F(Queued, AConsecutiveRepeatIsRefusedUnlessTheEntryAllowsIt)
{
    const struct
    {
        const char* name;
        std::vector<int> entries;
        std::vector<bool> accepted;
    } cases[] = {
        {"work twice", {kWork, kWork}, {true, false}},
        {"chat twice", {kChat, kChat}, {true, true}},
        {"work, chat, work", {kWork, kChat, kWork}, {true, true, true}},
    };
    cXObject* desk = AddObject(kDesk);
    for (const auto& c : cases)
    {
        // Each case gets a new person, so its first entry always meets an empty queue.
        cXPerson* person = AddPerson();
        std::vector<bool> accepted;
        for (int entry : c.entries)
            accepted.push_back(Queue(person, desk, entry, 10));
        EXPECT_EQ(accepted, c.accepted) << c.name;
    }
    // The same entry of another object is no repeat.
    cXPerson* person = AddPerson();
    // A new person again, so the first kWork cannot clash with what the cases above queued.
    EXPECT_TRUE(Queue(person, desk, kWork, 10));
    EXPECT_TRUE(Queue(person, AddObject(kDesk), kWork, 10));
}

// Eight visible entries from eight desks, the first running.
class FullHUD : public Queued
{
protected:
    // Queues kMaxVisible entries at priority 100, except the last, which gets lowestPriority. Each
    // has its own desk, because a second kWork on the same desk would be refused as a repeat. A
    // failed ASSERT leaves only this helper, and the calling test would carry on.
    void Fill(cXPerson* person, int lowestPriority)
    {
        for (int i = 0; i < ActionQueue::kMaxVisible; ++i)
        {
            desks.push_back(AddObject(kDesk));
            ASSERT_TRUE(Queue(person, desks.back(), kWork, i == ActionQueue::kMaxVisible - 1 ? lowestPriority : 100));
            // The first entry is started before the second is queued, so the other seven are
            // waiting entries and could be pushed out.
            if (i == 0)
                Start(person);
        }
        ASSERT_EQ(person->GetQueue().CountVisible(), ActionQueue::kMaxVisible);
    }
    // Kept in queue order, so desks.back() is the object of the entry with the lowest priority.
    std::vector<cXObject*> desks;
};

TEST_F(FullHUD, ALowerWaitingEntryMakesRoomAndIsSkipped)
{
    cXPerson* person = AddPerson();
    Fill(person, 0);
    cXObject* lowest = desks.back();
    // Priority 50 beats the waiting 0, so that entry is dropped and the new one takes the last
    // place: the queue still holds eight.
    ASSERT_TRUE(Queue(person, AddObject(kDesk), kWork, 50));
    EXPECT_EQ(person->CountActions(true), 8);
    EXPECT_EQ(Priorities(person), (std::vector<int>{100, 100, 100, 100, 100, 100, 100, 50}));
    EXPECT_EQ(lowest->GetTemp(0), person->GetID()) << "the skipped entry's object ran its entry point 4 tree";
}

TEST_F(FullHUD, WithoutALowerEntryOnlyAMustRunEntryIsQueuedAndHidden)
{
    cXPerson* person = AddPerson();
    Fill(person, 100);
    // Against seven waiting entries at 100, a priority of 50 pushes nothing out, so an ordinary
    // entry is turned away.
    EXPECT_FALSE(Queue(person, AddObject(kDesk), kWork, 50));
    EXPECT_EQ(person->CountActions(true), 8);
    // The same priority gets in when the entry must run. It pushes nothing out either: it becomes
    // the ninth entry, at index 8, and is hidden so that the visible count stays at eight.
    ASSERT_TRUE(Queue(person, AddObject(kDesk), kMustRun, 50));
    ASSERT_EQ(person->CountActions(true), 9);
    EXPECT_TRUE(person->GetQueue().Peek(8).GetHidden());
    EXPECT_EQ(person->GetQueue().CountVisible(), 8);
}

TEST_F(Queued, UrgentEntriesGoAheadAndTheThirteenthIsRefused)
{
    cXObject* desk = AddObject(kDesk);
    cXPerson* person = AddPerson();
    ASSERT_TRUE(Queue(person, desk, kWork, 10));
    Start(person);
    ASSERT_TRUE(Queue(person, desk, kChat, 10));
    // Both special entries have priority 1, below the 10 of those already queued, so their places
    // can only come from their flags.
    Interaction sub = Make(person, desk, kChat, 1);
    sub.SetRunAsSub(true);
    ASSERT_TRUE(person->AddAction(&sub, false));
    Interaction push = Make(person, desk, kMustRun, 1);
    // By now the sub is the head, so the push lands at index 1, between the sub and the work that
    // was running before.
    push.SetPushToHead(true);
    ASSERT_TRUE(person->AddAction(&push, false));
    // Run as sub ahead of the running one, push to head right behind it.
    EXPECT_EQ(Entries(person), (std::vector<int>{kChat, kMustRun, kWork, kChat}));
    EXPECT_EQ(Priorities(person), (std::vector<int>{1, 1, 10, 10}));

    // Hidden chats fill the ring; the HUD limit does not apply to them.
    for (int i = 4; i < 12; ++i)
    {
        Interaction hidden = Make(person, desk, kChat, 10);
        // Without an icon object an entry is hidden. Four entries are queued already, so the loop
        // brings the total to twelve.
        hidden.SetIconObject(nullptr);
        ASSERT_TRUE(person->AddAction(&hidden, false)) << i;
    }
    // Chat may be repeated and a hidden entry is not held to the HUD limit, so the full ring is
    // what refuses this one.
    Interaction thirteenth = Make(person, desk, kChat, 10);
    thirteenth.SetIconObject(nullptr);
    EXPECT_FALSE(person->AddAction(&thirteenth, false));
    EXPECT_EQ(person->CountActions(true), 12);
}

TEST_F(Queued, TheUpperLeftScreenMirrorsTheSelectedPersonOnly)
{
    cXObject* desk = AddObject(kDesk);
    cXPerson* selected = AddPerson();
    cXPerson* other = AddPerson();
    // The highlight flag is what marks this person as the selected one; the other person is left
    // without it.
    selected->SetHilite(0x2);
    // Until the HUD has been up nothing is shown.
    ASSERT_TRUE(Queue(selected, desk, kWork, 10));
    EXPECT_TRUE(upperLeft.log.Calls().empty());
    inGame.SetHUD(true);
    ASSERT_TRUE(Queue(selected, desk, kChat, 10));
    ASSERT_TRUE(Queue(other, desk, kWork, 10));
    const std::string start = "ActionStart " + std::to_string(kDesk);
    // One call for three queued entries: the work queued before the HUD came up is not announced
    // afterwards, and the other person's work is not mirrored.
    EXPECT_EQ(upperLeft.log.Calls(), std::vector<std::string>{start});
    // Index 1 is the chat, the entry the screen was told about. Neither person has started
    // anything, so both removals take a waiting entry out at once, and only the selected person's
    // removal adds calls.
    ASSERT_TRUE(selected->RemoveAction(static_cast<int>(selected->GetQueue().Peek(1).GetUniqueID())));
    ASSERT_TRUE(other->RemoveAction(static_cast<int>(other->GetQueue().Peek(0).GetUniqueID())));
    EXPECT_EQ(upperLeft.log.Calls(), (std::vector<std::string>{start, "ShowRelation off", "ActionEnd"}));
    // A custom queue icon and the progress flags reach the screen too.
    upperLeft.log.Clear();
    Interaction custom = Make(selected, desk, kChat, 10);
    // The custom icon takes the place of the desk in the logged call, and the sliding bar flag
    // adds the word bar.
    custom.SetCustomQueueIcon(77);
    custom.SetShowSlidingBar(true);
    ASSERT_TRUE(selected->AddAction(&custom, false));
    EXPECT_EQ(upperLeft.log.Calls(), std::vector<std::string>{"ActionStart 77 bar"});
    // Detaching the HUD shuts the mirror until the HUD is seen up again.
    upperLeft.log.Clear();
    // The HUD goes down before the person is detached. If it were still up, the cancel that
    // follows could open the mirror again.
    inGame.SetHUD(false);
    selected->AttachToHUD(false);
    // Drops the waiting chat, which would have been reported as an ended action with the mirror
    // open.
    selected->CancelAllButLastActions();
    EXPECT_TRUE(upperLeft.log.Calls().empty());
}

TEST_F(Queued, AContinuationShowsOnlyAtTheHead)
{
    cXObject* desk = AddObject(kDesk);
    cXPerson* person = AddPerson();
    ASSERT_TRUE(Queue(person, desk, kWork, 10));
    Start(person);
    Interaction next = Make(person, desk, kChat, 10);
    // The flag alone keeps the entry off the HUD while it waits: two entries are queued and one
    // counts as visible.
    next.SetContinuation(true);
    ASSERT_TRUE(person->AddAction(&next, false));
    ActionQueue& queue = person->GetQueue();
    EXPECT_EQ(queue.CountVisible(), 1);
    EXPECT_FALSE(queue.IsVisibleAction(queue.Peek(1)));
    // Takes the running entry straight out of the queue, without completing it on the person. The
    // continuation moves to index 0 and becomes visible with no change to its flags.
    ASSERT_TRUE(queue.Remove(0));
    EXPECT_TRUE(queue.IsVisibleAction(queue.Peek(0)));
    // The second argument says whether the running head is counted. With false, index 0 means the
    // first waiting entry, and there is none here.
    EXPECT_EQ(person->GetIndAction(0, false), nullptr) << "the only entry runs";
    EXPECT_EQ(person->GetIndAction(0, true), &queue.PeekNC(0));
}

TEST_F(Queued, CancelLastActionBehindARunAsSubEntryIsRefused)
{
    cXObject* desk = AddObject(kDesk);
    cXPerson* person = AddPerson();
    Interaction sub = Make(person, desk, kWork, 10);
    // This flag on the running head is the difference between the two halves of the test; the
    // waiting chat is an ordinary entry in both.
    sub.SetRunAsSub(true);
    ASSERT_TRUE(person->AddAction(&sub, false));
    Start(person);
    ASSERT_TRUE(Queue(person, desk, kChat, 10));
    // A refusal leaves the queue as it was, so both entries are still there.
    EXPECT_FALSE(person->CancelLastAction());
    EXPECT_EQ(person->CountActions(true), 2);
    // Behind an ordinary running entry the last one goes.
    cXPerson* plain = AddPerson();
    ASSERT_TRUE(Queue(plain, desk, kWork, 10));
    Start(plain);
    ASSERT_TRUE(Queue(plain, desk, kChat, 10));
    EXPECT_TRUE(plain->CancelLastAction());
    EXPECT_EQ(Entries(plain), std::vector<int>{kWork});
}

// Cancelling a running entry does not take it out of the queue. It is marked as cancelled and
// stays at the head, in all three cases.
TEST_F(Queued, CancellingTheRunningEntry)
{
    const struct
    {
        const char* name;
        int entry;
        bool holdsOff; // person data 31
        std::vector<int> after;
        bool cancelled;
    } cases[] = {
        {"interruptible", kWork, false, {kWork}, true},
        {"held off: the person's own entry winds it down", kWork, true, {kWork, cXPerson::kCancelEntry}, true},
        {"must run", kMustRun, true, {kMustRun}, true},
    };
    // With person data 31 set, the work gets a wind-down entry queued behind it. The must-run
    // entry gets none, even though the same value is set for it.
    cXObject* desk = AddObject(kDesk);
    for (const auto& c : cases)
    {
        cXPerson* person = AddPerson();
        ASSERT_TRUE(Queue(person, desk, c.entry, 10)) << c.name;
        Start(person);
        // Set after Start, so that it bears on the cancel alone.
        person->SetPersonData(cXPerson::kNoInterruptEntry, c.holdsOff ? 1 : 0);
        EXPECT_TRUE(person->RemoveAction(static_cast<int>(person->GetQueue().Peek(0).GetUniqueID()))) << c.name;
        EXPECT_EQ(Entries(person), c.after) << c.name;
        EXPECT_EQ(person->GetQueue().Peek(0).GetCancelled(), c.cancelled) << c.name;
        // A second entry is expected only in the held-off case, and then it is the wind-down.
        if (c.after.size() == 2)
        {
            const Interaction& windDown = person->GetQueue().Peek(1);
            EXPECT_EQ(windDown.GetPriority(), cXPerson::kCancelPriority) << c.name;
            // The wind-down acts on the person and not on the desk. Having no icon object, it has
            // nothing to show on the HUD.
            EXPECT_EQ(windDown.GetObject(), person) << c.name;
            EXPECT_EQ(windDown.GetIconObject(), nullptr) << c.name;
        }
    }
    EXPECT_FALSE(AddPerson()->RemoveAction(12345)) << "no such entry";
}

TEST_F(Queued, WhatInterruptsTheRunningInteraction)
{
    // One situation for ShouldInterrupt, against a running entry of priority 10.
    const struct
    {
        const char* name;
        int nextPriority; // -1: nothing waits
        bool nextContinues;
        bool headRunsAsSub;
        bool holdsOff;
        bool interrupts;
    } cases[] = {
        {"nothing waits", -1, false, false, false, false},
        {"a waiting entry of higher priority", 11, false, false, false, true},
        {"a waiting entry of the same priority", 10, false, false, false, false},
        {"a waiting continuation", 0, true, false, false, true},
        {"a run-as-sub head", -1, false, true, false, true},
        {"held off by person data 31", 11, false, true, true, false},
    };
    // A waiting entry has to be strictly higher: 11 interrupts and 10 does not. A continuation
    // interrupts even at priority 0, and a run-as-sub head does so with nothing waiting. Person
    // data 31 overrules both reasons in the last case.
    cXObject* desk = AddObject(kDesk);
    for (const auto& c : cases)
    {
        cXPerson* person = AddPerson();
        Interaction head = Make(person, desk, kWork, 10);
        head.SetRunAsSub(c.headRunsAsSub);
        ASSERT_TRUE(person->AddAction(&head, false)) << c.name;
        Start(person);
        // With -1 the running entry is left alone in the queue.
        if (c.nextPriority >= 0)
        {
            Interaction next = Make(person, desk, kChat, c.nextPriority);
            next.SetContinuation(c.nextContinues);
            ASSERT_TRUE(person->AddAction(&next, false)) << c.name;
        }
        person->SetPersonData(cXPerson::kNoInterruptEntry, c.holdsOff ? 1 : 0);
        EXPECT_EQ(person->ShouldInterrupt(), c.interrupts) << c.name;
    }
    // A collapsing motive interrupts too.
    const struct
    {
        // Kind and value of one motive. The limit is strict: -99.5 is below -99 and interrupts,
        // while -99.0 does not. The last kind does not interrupt even at -100, so not all motives
        // count.
        int kind;
        float value;
        bool interrupts;
    } motives[] = {
        {0x01000001, -100.0f, true}, // hunger
        {0x01000000, -99.5f, true},  // bladder
        {0x01000002, -99.0f, false}, // energy, not yet below
        {0x01000003, -100.0f, false},
    };
    for (const auto& m : motives)
    {
        // AddPerson returns the base type, but the motive fields that the test sets belong to
        // TestPerson.
        auto* person = dynamic_cast<TestPerson*>(AddPerson());
        ASSERT_NE(person, nullptr);
        // A single entry with nothing waiting, so no queue rule can interrupt and the motive alone
        // decides.
        ASSERT_TRUE(Queue(person, desk, kWork, 10));
        Start(person);
        person->motive = m.kind;
        person->motiveValue = m.value;
        EXPECT_EQ(person->ShouldInterrupt(), m.interrupts) << std::hex << m.kind;
    }
}

TEST_F(Queued, CancelAllSkipsTheWaitingButKeepsWhatMustRun)
{
    cXObject* desk = AddObject(kDesk);
    cXPerson* person = AddPerson();
    ASSERT_TRUE(Queue(person, desk, kWork, 10));
    Start(person);
    ASSERT_TRUE(Queue(person, desk, kChat, 10));
    ASSERT_TRUE(Queue(person, desk, kMustRun, 10));
    ASSERT_TRUE(Queue(person, desk, kChat, 10));
    // The two chats are dropped. The running work and the must-run entry stay, but both are marked
    // as cancelled.
    EXPECT_TRUE(person->CancelAllActions());
    EXPECT_EQ(Entries(person), (std::vector<int>{kWork, kMustRun}));
    EXPECT_TRUE(person->GetQueue().Peek(0).GetCancelled());
    EXPECT_TRUE(person->GetQueue().Peek(1).GetCancelled());
    // The desk's temp 0 holds the person's id, the trace left by the tree that runs for a skipped
    // entry.
    EXPECT_EQ(desk->GetTemp(0), person->GetID());
    EXPECT_FALSE(AddPerson()->CancelAllActions()) << "nothing runs";
}

TEST_F(Queued, AnImmediateInteractionRunsAtOnce)
{
    // An immediate entry and the value expected in person data 14 once it has run.
    const struct
    {
        int entry;
        short after; // person data 14
    } cases[] = {
        {kCheck, 0},  // its tree left -100: cleared
        {kGlance, 3}, // its tree left 7: the value from before comes back
    };
    cXObject* desk = AddObject(kDesk);
    for (const auto& c : cases)
    {
        cXPerson* person = AddPerson();
        // A starting value of 3 tells the outcomes apart: after the check's -100 the field is 0,
        // and after the glance's 7 it is 3 again.
        person->SetPersonData(cXPerson::kRunningPriorityEntry, 3);
        Interaction immediate = Make(person, desk, c.entry, 20);
        EXPECT_TRUE(person->AddAction(&immediate, false)) << c.entry;
        EXPECT_EQ(person->GetPersonData(cXPerson::kRunningPriorityEntry), c.after) << c.entry;
        // The entry runs inside AddAction and never stays in the queue, yet it has been given an
        // id like a queued one.
        EXPECT_EQ(person->CountActions(true), 0) << c.entry;
        EXPECT_TRUE(immediate.HasID()) << c.entry;
        // The static pointer to the immediate action must be empty again when AddAction returns;
        // it is shared by all persons.
        EXPECT_EQ(cXPerson::sImmediateAction, nullptr);
    }
    // Not available: refused.
    cXPerson::SetAvailabilityTest([](cXPerson*, cXObject*, Interaction* i) { i->SetAvailable(false); });
    cXPerson* person = AddPerson();
    Interaction refused = Make(person, desk, kCheck, 20);
    EXPECT_FALSE(person->AddAction(&refused, false));
}

TEST_F(Queued, ARunAsSubEntryHandsTheRunningStateBack)
{
    cXObject* desk = AddObject(kDesk);
    cXPerson* person = AddPerson();
    ASSERT_TRUE(Queue(person, desk, kWork, 10));
    Start(person);
    Interaction sub = Make(person, desk, kChat, 10);
    sub.SetRunAsSub(true);
    // The sub goes ahead of the work that is already running and becomes the current action
    // without another Start.
    ASSERT_TRUE(person->AddAction(&sub, false));
    ASSERT_EQ(person->GetCurrentAction()->GetEntryIndex(), kChat);
    // Completing the sub removes just that entry. The work beneath it is current again and still
    // counts as running, so the person is not idle.
    person->CompleteCurrentAction();
    EXPECT_FALSE(person->IsIdle());
    EXPECT_EQ(person->GetCurrentAction()->GetEntryIndex(), kWork);
    person->CompleteCurrentAction();
    EXPECT_TRUE(person->IsIdle());
    // An idle person has no null current action: callers get the address of a shared empty
    // interaction, so comparing with null does not tell whether something runs.
    EXPECT_EQ(person->GetCurrentAction(), &cXPerson::s_emptyCurrentInteraction);
    EXPECT_EQ(person->CountActions(true), 0);
}

TEST_F(Queued, TheRunningInteractionCompletesWhenItsObjectStackEmpties)
{
    cXObject* desk = AddObject(kDesk);
    cXObject* lamp = AddObject(kLamp);
    cXPerson* person = AddPerson();
    ASSERT_TRUE(Queue(person, desk, kWork, 10));
    ASSERT_TRUE(Queue(person, desk, kChat, 10));
    Start(person);
    // Each call puts its object on the person's object stack and marks it as in use. The desk goes
    // first, so it lies at the bottom and the lamp above it.
    ASSERT_TRUE(person->GosubObjectTree(desk, nullptr, kWorkTree, true, true));
    ASSERT_TRUE(person->GosubObjectTree(lamp, nullptr, kWorkTree, false, false));
    EXPECT_EQ(desk->GetData(kFieldInUse), 1);
    EXPECT_EQ(lamp->GetData(kFieldInUse), 1);
    ASSERT_EQ(person->GetObjectStack().size(), 2u);
    EXPECT_EQ(person->GetObjectStack()[1].depth, 3);

    // The lamp's tree returns: the interaction still runs.
    person->PopStackElement();
    EXPECT_EQ(lamp->GetData(kFieldInUse), 0);
    EXPECT_FALSE(person->IsIdle());
    // The desk's tree runs to its end in the machine: the stack empties.
    EXPECT_EQ(person->TreeTav::Simulate(0), 1);
    EXPECT_EQ(person->GetTemp(1), 1) << "the desk's tree ran on the person";
    EXPECT_TRUE(person->GetObjectStack().empty());
    EXPECT_EQ(desk->GetData(kFieldInUse), 0);
    EXPECT_TRUE(person->IsIdle());
    // The finished work has left the queue, and the chat behind it waits without having been
    // started.
    EXPECT_EQ(Entries(person), std::vector<int>{kChat});
}

TEST_F(Queued, CleanupOfThePersonEmptiesEverything)
{
    cXObject* desk = AddObject(kDesk);
    cXPerson* person = AddPerson();
    ASSERT_TRUE(Queue(person, desk, kWork, 10));
    Start(person);
    // A sub over a running work gives two levels of running state to undo, with a must-run entry
    // waiting behind them.
    Interaction sub = Make(person, desk, kChat, 10);
    sub.SetRunAsSub(true);
    ASSERT_TRUE(person->AddAction(&sub, false));
    ASSERT_TRUE(Queue(person, desk, kMustRun, 10));
    ASSERT_EQ(person->CountActions(true), 3);
    ASSERT_TRUE(person->GosubObjectTree(desk, nullptr, kWorkTree, true, true));
    // The person was passing a door, which kept a score under its key.
    auto* door = dynamic_cast<cXPortal*>(cXPortal::Construct(catalog.Guid(kDoor), nullptr));
    ASSERT_NE(door, nullptr);
    ASSERT_NE(registry.AddObject(door, 0), 0);
    door->Initialize();
    // The key ties the door's score to this person, so the door holds state about the person that
    // lives outside it.
    const short key = cXPortal::InitPortalRoute(&registry, person);
    door->SetRouteScore(key, 5.0f);
    // A null argument cleans up the person as a whole. Unlike CancelAllActions, it does not spare
    // the must-run entry, and it clears the door's score too.
    person->Cleanup(nullptr);
    EXPECT_EQ(door->GetRouteScore(key), cXPortal::kNoScore);
    EXPECT_EQ(person->CountActions(true), 0);
    EXPECT_TRUE(person->IsIdle());
    EXPECT_TRUE(person->GetObjectStack().empty());
    EXPECT_EQ(person->GetCurElem()->GetTreeID(), kMainTree) << "the machine starts over on the main tree";
    // The flag marks a clean-up in progress, so it must be down again once Cleanup has returned.
    EXPECT_FALSE(person->GetMiscFlag(cXPerson::kMiscCleaningUp));
}

TEST_F(Queued, CleanupOfAnObjectRemovesTheEntriesThatUseIt)
{
    cXObject* desk = AddObject(kDesk);
    cXObject* lamp = AddObject(kLamp);
    cXPerson* person = AddPerson();
    ASSERT_TRUE(Queue(person, desk, kWork, 10));
    Start(person);
    // Uses the lamp as the object itself, while the next entry has the desk as its object and the
    // lamp just as its icon. Either link is enough for removal.
    ASSERT_TRUE(Queue(person, lamp, 0, 10)); // stack object: the lamp
    Interaction iconed = Make(person, desk, kChat, 10);
    iconed.SetIconObject(lamp); // icon object: the lamp
    ASSERT_TRUE(person->AddAction(&iconed, false));
    ASSERT_TRUE(Queue(person, desk, kMustRun, 10));
    // Both waiting entries tied to the lamp go. The running work has no link to it, so it stays
    // and the person is not idle.
    person->Cleanup(lamp);
    EXPECT_EQ(Entries(person), (std::vector<int>{kWork, kMustRun}));
    EXPECT_FALSE(person->IsIdle());
    // A running entry whose icon it is involves the person: it completes
    // and the person starts over.
    person->GetQueue().SetIconObject(lamp, 0);
    person->Cleanup(lamp);
    // The must-run entry has no link to the lamp and survives, but it is waiting and not started.
    EXPECT_EQ(Entries(person), std::vector<int>{kMustRun});
    EXPECT_TRUE(person->IsIdle());
}

// Adds a clock, the person services and an alarm manager to the queue fixture, so that alarms can
// put interactions into a queue.
class Alarmed : public Queued
{
protected:
    Alarmed() { SetSimServices({nullptr, &persons, nullptr, nullptr, nullptr}); }
    // Withdraws the services before the persons member, which they point to, is destroyed.
    ~Alarmed() override { SetSimServices({}); }
    // Moves the clock without firing anything; alarms that are due run when UpdateAlarmManager is
    // called.
    void SetNow(int seconds) { sim.SetGameTime(GameTime(seconds)); }
    cSimulator sim;
    PersonSimServices persons;
    AlarmManager alarms;
};

TEST_F(Alarmed, ARepeatingAlarmQueuesOnePerFiringUntilItsObjectIsGone)
{
    cXObject* desk = AddObject(kDesk);
    cXObject* lamp = AddObject(kLamp);
    cXPerson* person = AddPerson();
    InteractionAlarmParam param;
    // The alarm names the person and the objects by id and holds no pointers, so it can outlive
    // them and look them up when it fires.
    param.personId = person->GetID();
    param.entryIndex = kChat;
    param.objectId = desk->GetID();
    param.stackObjectId = 0;
    param.carryNameOver = true;
    // The person's own daily alarm stays.
    const int before = alarms.GetAlarmCount();
    // First due at 10 and then every 10 seconds, so the two updates queue two chats; chat may
    // repeat, so the second is not refused.
    const unsigned int id = alarms.AddInteractionAlarm(true, GameTime(10), GameTime(10), param);
    ASSERT_NE(id, kInvalidAlarmId);
    for (int seconds : {10, 20})
    {
        SetNow(seconds);
        alarms.UpdateAlarmManager();
    }
    ASSERT_EQ(person->CountActions(true), 2);
    const Interaction& queued = person->GetQueue().Peek(0);
    EXPECT_EQ(queued.GetObject(), desk) << "stack object 0 leaves the object";
    EXPECT_EQ(queued.GetPriority(), 1);
    EXPECT_TRUE(queued.GetCarryNameOver());
    EXPECT_FALSE(queued.GetContinuation());

    // A live stack object takes the object's place.
    param.stackObjectId = lamp->GetID();
    param.entryIndex = 0;
    // A one-time alarm, due at 25, between the repeating alarm's firings at 20 and 30, so this
    // update adds exactly one entry.
    alarms.AddInteractionAlarm(false, GameTime(25), GameTime(0), param);
    SetNow(25);
    alarms.UpdateAlarmManager();
    ASSERT_EQ(person->CountActions(true), 3);
    EXPECT_EQ(person->GetQueue().Peek(2).GetObject(), lamp);

    // The lamp's entry shows the desk as its icon: all three go with it.
    registry.KillObject(desk->GetID());
    EXPECT_EQ(person->CountActions(true), 0);
    // The repeating alarm comes due again, finds its object gone, queues nothing and is removed.
    SetNow(30);
    alarms.UpdateAlarmManager();
    EXPECT_EQ(person->CountActions(true), 0);
    EXPECT_EQ(alarms.FindAlarm(id), nullptr);
    // The one-time alarm went after its firing, so with the repeating one gone too the count is
    // back where it began.
    EXPECT_EQ(alarms.GetAlarmCount(), before);
}

} // namespace
