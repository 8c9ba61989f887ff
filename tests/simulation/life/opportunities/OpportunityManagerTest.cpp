// One opportunity's life with a fake event source: requests, the offer,
// tracking, deadlines, ending, requirements and the manager's record.
#include "simulation/base/save/ReconBuffer.h"
#include "simulation/life/careers/PersonCareerManager.h"
#include "simulation/town/household/InventoryItems.h"
#include "tests/simulation/life/opportunities/OpportunityGame.h"
#include "tools/dump/records/RecordBytes.h"

#include <gtest/gtest.h>

#include <vector>

using namespace opptest;
using tavsdisc::OpportunityDataSourceRow;
using tavsdisc::OpportunityEventSource;
using tavsdisc::OpportunityObjectSource;
using tavsdisc::OpportunityRequirementSource;
using tavsdisc::OpportunityRewardSource;

namespace
{

// Plays a giver and a taker through offers, events, deadlines and saves, over a table in which
// each definition isolates one feature. Offer makes the giver hold a request, shows it to the
// taker and answers the dialog. Raise or the alarms then move the taker's status on. An
// opportunity taken exists twice under one name, as a status with the taker and a request with the
// giver, and many tests check that both move together. Results are read from the managers' maps,
// the fake's lists and the count of event registrations. Later tests replace the table or the
// career manager.
constexpr unsigned int kRead = 24;
// From here to kOtherWork the numbers are definition names, the keys of the managers' maps. kRead
// is an event ID and shares no meaning with them.
constexpr unsigned int kAny = 40;
constexpr unsigned int kOrdered = 10;
constexpr unsigned int kCounted = 11;
constexpr unsigned int kTimed = 12;
constexpr unsigned int kUntimed = 13;
constexpr unsigned int kStartTokens = 14;
constexpr unsigned int kSkill = 15;
constexpr unsigned int kGrades = 16;
constexpr unsigned int kDeliver = 17;
constexpr unsigned int kAtWork = 18;
constexpr unsigned int kOtherWork = 19;
constexpr int kWorkCareer = 2;
constexpr int kSkillKind = 0x10000002;

// All rows share these text keys, so a test tells success from failure by which text was shown.
OpportunityDataSourceRow Row(unsigned int name)
{
    OpportunityDataSourceRow row;
    row.name = name;
    row.textKeys[3] = 70; // completion
    row.textKeys[5] = 71; // failure
    row.textKeys[6] = 72; // progress
    return row;
}

// In an event source the first value is the event ID, the second the sub ID Raise must match, and
// the last how often it must come.
std::vector<OpportunityDataSourceRow> Rows()
{
    OpportunityDataSourceRow any = Row(kAny);
    any.events[0] = OpportunityEventSource{kRead, 1, 0, 1};
    OpportunityDataSourceRow ordered = Row(kOrdered);
    ordered.ordered = 1;
    // Two steps that differ in sub ID alone, so the ordered test can send the second one early.
    ordered.events[0] = OpportunityEventSource{kRead, 1, 0, 1};
    ordered.events[1] = OpportunityEventSource{kRead, 2, 0, 1};
    OpportunityDataSourceRow counted = Row(kCounted);
    // Sub ID 3 must come three times and sub ID 9 once; having no `ordered` flag, the row leaves
    // both steps open together.
    counted.events[0] = OpportunityEventSource{kRead, 3, 0, 3};
    counted.events[1] = OpportunityEventSource{kRead, 9, 0, 1};
    OpportunityDataSourceRow timed = Row(kTimed);
    timed.timingKind = 1;
    // Two days on at 61200 seconds, which is 17:00: taken on day 5, it runs out on day 7 at 17:00.
    timed.timeoutDays = 2;
    timed.timeoutTimeOfDay = 61200;
    timed.events[0] = OpportunityEventSource{kRead, 4, 0, 1};
    timed.completion = OpportunityEventSource{39, 0, 0, 1};
    timed.rewards[0] = OpportunityRewardSource{1, 0, 100};
    timed.failureRewards[0] = OpportunityRewardSource{1, 0, -50};
    // The data value is 0 here, yet the reward is given with 4, the rabbit hole from targetData
    // below.
    timed.failureRewards[1] = OpportunityRewardSource{10, 0, 5};
    timed.targetType = 2;
    timed.targetData = 4;
    OpportunityDataSourceRow untimed = Row(kUntimed);
    // The same step and completion as the timed row but with no deadline and no target, so the two
    // can be compared on one completion event.
    untimed.events[0] = OpportunityEventSource{kRead, 5, 0, 1};
    untimed.completion = OpportunityEventSource{39, 0, 0, 1};
    untimed.failureRewards[0] = OpportunityRewardSource{1, 0, -50};
    OpportunityDataSourceRow tokens = Row(kStartTokens);
    tokens.startObject = OpportunityObjectSource{7, 30, 0};
    tokens.events[0] = OpportunityEventSource{kRead, 6, 0, 1};
    OpportunityDataSourceRow skill = Row(kSkill);
    skill.category = 2;
    // The bounds are inclusive: levels 3 to 10 pass, 2 and 11 do not.
    skill.requirements[0] = OpportunityRequirementSource{1, kSkillKind, 3, 10};
    skill.events[0] = OpportunityEventSource{32, kSkillKind, 0, 1};
    OpportunityDataSourceRow grades = Row(kGrades);
    // Slot 2 is used while slots 0 and 1 stay unset, so the check has to look past unset slots to
    // find this one.
    grades.requirements[2] = OpportunityRequirementSource{5, 0, 4, 4};
    OpportunityDataSourceRow deliver = Row(kDeliver);
    deliver.targetType = 1;
    deliver.targetData = 2; // someone the taker knows
    // The sub ID is 0 in the row, but the delivery is finished by an event carrying the target
    // tav's GUID.
    deliver.completion = OpportunityEventSource{28, 0, 0, 1};
    // The window covers the whole day. With start and end both 0 it would be empty and the target
    // could not be met at any hour.
    deliver.targetEndTime = 86400;
    deliver.rewards[0] = OpportunityRewardSource{1, 0, 300};
    // Career opportunities of the career the taker leaves and of another.
    OpportunityDataSourceRow atWork = Row(kAtWork);
    atWork.category = 1;
    atWork.careerId = kWorkCareer;
    atWork.events[0] = OpportunityEventSource{kRead, 7, 0, 1};
    OpportunityDataSourceRow otherWork = Row(kOtherWork);
    otherWork.category = 1;
    otherWork.careerId = kWorkCareer + 1;
    otherWork.events[0] = OpportunityEventSource{kRead, 8, 0, 1};
    // Name 40 comes first, so the table is compiled from rows that are not in name order.
    return {any, ordered, counted, timed, untimed, tokens, skill, grades, deliver, atWork, otherWork};
}

class Opportunities : public OpportunityGame
{
protected:
    // The taker is the selected tav, for whose household givers hold requests. Both tavs are
    // listed as spawned, because targets and the "other tav" requirements are looked up in that
    // list.
    Opportunities()
    {
        Define(Rows());
        services.texts[70] = u"Well done";
        services.texts[71] = u"Too late";
        services.texts[72] = u"{Number} so far";
        taker = Adult();
        giver = Adult();
        services.selected = taker;
        services.spawned = {taker, giver};
    }

    // The giver offers the name; the taker is shown it and answers.
    void Offer(unsigned int name, int choice = 0)
    {
        services.debugAddOpportunity = static_cast<int>(name);
        Manager(giver).UpdateOpportunities();
        // Put back to 0 so that later updates draw from the script instead of repeating this
        // request.
        services.debugAddOpportunity = 0;
        ASSERT_NE(Request(name), nullptr);
        Manager(taker).ShowOpportunityUI(giver, name);
        services.Answer(choice);
    }
    // Null when the name is not active. Ending an opportunity removes its entry, so tests fetch
    // the status again after an event instead of keeping the pointer.
    OpportunityStatus* Active(unsigned int name) { return Manager(taker).GetActiveStatus(name); }
    // Null when the giver holds no such request; a request that was taken or cancelled is still
    // found, with its status changed.
    const OpportunityStatus* Request(unsigned int name)
    {
        auto found = Manager(giver).GetRequests().find(name);
        return found == Manager(giver).GetRequests().end() ? nullptr : found->second;
    }

    Neighbor* taker = nullptr;
    Neighbor* giver = nullptr;
};

TEST_F(Opportunities, TheDebugValueGivesEveryEligibleGiverThatRequestAndNoDrawnOne)
{
    // The teen gets a household of its own, so age is what rules it out. The housemate is an
    // adult, so there it is the family.
    Neighbor* teen = Person(lifetest::kTeenStart + 1);
    Household({teen});
    Neighbor* housemate = Person(lifetest::kAdultStart + 1);
    town.AddToFamily(housemate, taker->GetFamily());
    services.debugAddOpportunity = static_cast<int>(kAny);
    // Four values are laid out as bait: all four must be left, which shows the debug value
    // bypasses the random choice.
    services.draws = {0, 1, 2, 3};
    for (Neighbor* tav : {giver, teen, housemate})
        Manager(tav).UpdateOpportunities();
    ASSERT_EQ(Manager(giver).GetRequests().size(), 1u);
    EXPECT_EQ(Manager(giver).GetRequests().begin()->first, kAny);
    EXPECT_EQ(Manager(giver).GetRequests().begin()->second->GetStatus(), kOffered);
    EXPECT_TRUE(Manager(teen).GetRequests().empty()) << "a teen gives nothing";
    EXPECT_TRUE(Manager(housemate).GetRequests().empty()) << "the player's own household gives nothing";
    EXPECT_EQ(services.draws.size(), 4u) << "nothing drawn";
}

TEST_F(Opportunities, RequestsAreDrawnUpToTheWantedCount)
{
    // Wanted 4 + 1; picks 0 (name 1, none), 13, 13 again, 40, 10, 11.
    services.draws = {1, 0, kUntimed, kUntimed, kAny, kOrdered, kCounted, kTimed};
    // The first draw, 1, makes the wanted count five. The 0 and the second 13 add nothing and do
    // not count, so seven picks are needed for 13, 40, 10, 11 and 12.
    Manager(giver).UpdateOpportunities();
    std::vector<unsigned int> names;
    for (const auto& [name, status] : Manager(giver).GetRequests())
        names.push_back(name);
    // The names come out in rising order because the requests are kept in a map, not in the order
    // drawn.
    EXPECT_EQ(names, (std::vector<unsigned int>{kOrdered, kCounted, kTimed, kUntimed, kAny}));
    // A refresh drops the requests still offered and draws again.
    services.draws = {0, kSkill, kGrades, kDeliver, kStartTokens};
    Manager(giver).UpdateOpportunities();
    // No grades are set, yet kGrades is among the four: drawing a request does not test that
    // requirement.
    EXPECT_EQ(Manager(giver).GetRequests().size(), 4u);
    EXPECT_TRUE(Manager(giver).GetRequests().count(kSkill));
}

TEST_F(Opportunities, AGiverKeepingFourRequestsWantingFourGetsNone)
{
    for (unsigned int name : {kOrdered, kCounted, kTimed, kUntimed})
    {
        // Every Offer refreshes the giver. The requests cancelled in earlier rounds survive that,
        // since a refresh drops those still offered.
        Offer(name);
        ASSERT_NE(Active(name), nullptr);
        Manager(taker).EndOpportunity(name, kCancelled);
        ASSERT_EQ(Request(name)->GetStatus(), kCancelled);
    }
    services.draws = {0, kAny, kSkill};
    Manager(giver).UpdateOpportunities();
    EXPECT_EQ(Manager(giver).GetRequests().size(), 4u);
    // The 0 sets the wanted count to four, which the cancelled requests already fill, so kAny and
    // kSkill stay undrawn.
    EXPECT_EQ(services.draws.size(), 2u) << "only the wanted count was drawn";
}

TEST_F(Opportunities, AnOrderedDefinitionIgnoresTheSecondEventWhileTheFirstIsListed)
{
    Offer(kOrdered);
    ASSERT_NE(Active(kOrdered), nullptr);
    Raise(kRead, 2);
    // GetEvents lists the steps still open, so a step that was ignored leaves the size at 2.
    EXPECT_EQ(Active(kOrdered)->GetEvents().size(), 2u);
    Raise(kRead, 1);
    ASSERT_EQ(Active(kOrdered)->GetEvents().size(), 1u);
    EXPECT_TRUE(Active(kOrdered)->GetEvents()[0]->IdsMatch(kRead, 2));
    Raise(kRead, 2);
    EXPECT_EQ(Active(kOrdered), nullptr) << "the last step without a completion event ends it";
    EXPECT_TRUE(Manager(taker).GetCompleted().count(kOrdered));
    EXPECT_EQ(services.music.back(), "mu_sting_opp_success01");
    EXPECT_EQ(services.notes.back(), u"Well done");
    EXPECT_FALSE(Manager(taker).IsOpportunityDoable(kOrdered)) << "never twice";
}

TEST_F(Opportunities, ACountedStepShowsItsProgressThenGoes)
{
    Offer(kCounted);
    Raise(kRead, 3);
    Raise(kRead, 3);
    // The notes count what has been done, while the step itself counts down: after two of three
    // events the note says 2 and 1 remains.
    EXPECT_EQ(services.notes, (std::vector<std::u16string>{u"1 so far", u"2 so far"}));
    ASSERT_EQ(Active(kCounted)->GetEvents().size(), 2u);
    Raise(kRead, 3);
    ASSERT_EQ(Active(kCounted)->GetEvents().size(), 1u);
    // The third event removes the step without a progress note, so there is no "3 so far".
    EXPECT_EQ(services.notes.size(), 2u);
    // Another tav's event is not this one's.
    Neighbor* other = Adult();
    cXObject* otherPerson = Live(other);
    Live(taker);
    // The earlier events named no person and counted for the taker. One that names a person counts
    // when it is the taker's own.
    Raise(kRead, 9, otherPerson);
    EXPECT_NE(Active(kCounted), nullptr);
    Raise(kRead, 9, taker->GetPerson());
    EXPECT_EQ(Active(kCounted), nullptr);
}

TEST_F(Opportunities, ATimedOpportunityFailsAtItsDeadlineWithTheFailureRewards)
{
    SetClock(5, 9, 30);
    Offer(kTimed);
    OpportunityStatus* status = Active(kTimed);
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->GetTargetId(), 4);
    // The two sides mirror each other: the giver's request turns active and points to the taker,
    // and the taker's status points to the giver.
    EXPECT_EQ(Request(kTimed)->GetStatus(), kActive);
    EXPECT_EQ(Request(kTimed)->GetPartnerGUID(), taker->GetGUID());
    EXPECT_EQ(status->GetPartnerGUID(), giver->GetGUID());
    EXPECT_EQ(status->GetAlarmIDs().size(), 1u);
    EXPECT_EQ(services.music, (std::vector<std::string>{"mu_sting_opp_presented01"}));
    EXPECT_EQ(services.dialogCode, 1);
    EXPECT_EQ(status->GetAlarmTime().GetSeconds(), GameTime(2010, 1, 7, 17, 0, 0).GetSeconds());
    SetClock(7, 15, 59);
    // From 15:59 to 17:00 is 61 minutes. The hours are rounded up, so the same span reads 2, not
    // 1.
    EXPECT_EQ(Manager(taker).GetTimeRemainingBeforeTimeOutInMinutes(kTimed), 61);
    EXPECT_EQ(Manager(taker).GetTimeRemainingBeforeTimeOutInHours(kTimed), 2);
    // Two seconds short of the deadline the alarms run and must leave the opportunity alone.
    SetClock(7, 16, 59, 58);
    RunAlarms();
    ASSERT_NE(Active(kTimed), nullptr);
    SetClock(7, 17, 0);
    RunAlarms();
    EXPECT_EQ(Active(kTimed), nullptr);
    EXPECT_EQ(services.notes.back(), u"Too late");
    EXPECT_EQ(services.music.back(), "mu_sting_opp_fail01");
    // The rabbit-hole workers' reward takes the rabbit hole.
    EXPECT_EQ(services.rewards,
              (std::vector<FakeServices::Reward>{{1, taker->GetID(), -50, 0}, {10, taker->GetID(), 5, 4}}));
    EXPECT_EQ(Request(kTimed)->GetStatus(), kCancelled) << "the giver may offer it again";
    // Failing must also take the step and completion listeners off the bus, or they would go on
    // hearing events for a status that is gone.
    EXPECT_EQ(Simulation::Events::GetEventManager()->GetRegistrationCount(), 0);
    // A name that is no longer active has 0 hours left.
    EXPECT_EQ(Manager(taker).GetTimeRemainingBeforeTimeOutInHours(kTimed), 0);
}

TEST_F(Opportunities, ATimedDefinitionWaitsForItsStepsAnUntimedOneFailsWithoutThem)
{
    Offer(kTimed);
    Offer(kUntimed);
    // One completion event reaches both with their steps still open: the timed one stays, the
    // untimed one ends with its failure reward of -50.
    Raise(39, 0);
    ASSERT_NE(Active(kTimed), nullptr) << "the completion waits for the steps";
    EXPECT_EQ(Active(kUntimed), nullptr);
    EXPECT_EQ(services.rewards, (std::vector<FakeServices::Reward>{{1, taker->GetID(), -50, 0}}));
    EXPECT_FALSE(Manager(taker).GetCompleted().count(kUntimed));
    Raise(kRead, 4);
    // It aims at a rabbit hole: the visit there must be done too.
    Manager(taker).SetTargetInteractionDone(static_cast<int>(kTimed), true);
    // The second completion event counts because the step and the visit are now both done; the
    // first one was not remembered.
    Raise(39, 0);
    EXPECT_EQ(Active(kTimed), nullptr);
    EXPECT_TRUE(Manager(taker).GetCompleted().count(kTimed));
    EXPECT_EQ(services.rewards.back(), (FakeServices::Reward{1, taker->GetID(), 100, 0}));
    EXPECT_EQ(GetAlarmManager()->GetAlarmCount(), 0) << "the deadline went with it";
    EXPECT_EQ(Simulation::Events::GetEventManager()->GetRegistrationCount(), 0);
}

TEST_F(Opportunities, AStartObjectTheInventoryCannotTakeKeepsNothing)
{
    // With no slots the start token cannot be stored, and accepting must then undo itself: no
    // status, no listeners, the dialogue closed and the request still offered.
    taker->GetInventory().SetMaxItems(0);
    Offer(kStartTokens);
    EXPECT_EQ(Active(kStartTokens), nullptr);
    // The expected name carries one digit, which agrees with GetFullName while the taker's ID is
    // below 10.
    EXPECT_EQ(
        services.windows,
        (std::vector<std::u16string>{
            u"No room for Tav" + std::u16string(1, static_cast<char16_t>('0' + taker->GetID() % 10)) + u"'s things"}));
    EXPECT_EQ(Request(kStartTokens)->GetStatus(), kOffered);
    EXPECT_FALSE(PersonOpportunityManager::IsDialogueDisplayed());
    EXPECT_EQ(Simulation::Events::GetEventManager()->GetRegistrationCount(), 0);

    // With room, the token comes with the opportunity and goes with it.
    taker->GetInventory().SetMaxItems(10);
    Offer(kStartTokens);
    ASSERT_NE(Active(kStartTokens), nullptr);
    EXPECT_EQ(taker->GetInventory().CountItems(), 1);
}

TEST_F(Opportunities, ACancelGivesNothingAndFreesTheRequest)
{
    Offer(kUntimed);
    // The result is the name of a request the given tav could take, or 0. An active request does
    // not count.
    EXPECT_EQ(Manager(giver).HasOpportunityRequest(taker), 0) << "taken";
    std::vector<OpportunityStatus*> listed;
    Manager(taker).GetActiveOpportunities(listed);
    ASSERT_EQ(listed.size(), 1u);
    Manager(taker).EndOpportunity(kUntimed, kCancelled);
    EXPECT_TRUE(services.rewards.empty());
    EXPECT_EQ(services.music.size(), 1u) << "only the sting of the offer";
    // Once cancelled, the same request can be taken again, so its name comes back as 13.
    EXPECT_EQ(Manager(giver).HasOpportunityRequest(taker), static_cast<short>(kUntimed));
    // The vector still holds the earlier entry, so an empty result shows that the call clears it
    // first.
    Manager(taker).GetActiveOpportunities(listed);
    EXPECT_TRUE(listed.empty());
    EXPECT_EQ(Simulation::Events::GetEventManager()->GetRegistrationCount(), 0);
}

TEST_F(Opportunities, ADeclineOrAMissingScreenKeepsNothing)
{
    Offer(kUntimed, 1);
    EXPECT_EQ(Active(kUntimed), nullptr);
    EXPECT_EQ(services.dialogCode, 1);
    services.screenUp = false;
    // The declined request is still with the giver, so the taker can be shown it again directly.
    // With the screen down the pending name must be reset, or the manager would wait for an answer
    // that cannot come.
    Manager(taker).ShowOpportunityUI(giver, kUntimed);
    EXPECT_FALSE(PersonOpportunityManager::IsDialogueDisplayed());
    EXPECT_EQ(Manager(taker).GetPendingOpportunity(), 0u);
}

TEST_F(Opportunities, AnAnswerAfterTheTakerWentGoesNowhere)
{
    services.debugAddOpportunity = static_cast<int>(kUntimed);
    Manager(giver).UpdateOpportunities();
    // A second manager for the same taker, owned by the test, so that it can be deleted while its
    // dialog is open. Offer would go through the record's own manager instead.
    auto* gone = new PersonOpportunityManager(taker);
    gone->ShowOpportunityUI(giver, kUntimed);
    EXPECT_TRUE(PersonOpportunityManager::IsDialogueDisplayed());
    delete gone;
    // The callback outlives the manager that asked. It may close the dialogue, but must not take
    // the request or register events.
    services.Answer(0);
    EXPECT_FALSE(PersonOpportunityManager::IsDialogueDisplayed());
    EXPECT_EQ(Request(kUntimed)->GetStatus(), kOffered);
    EXPECT_EQ(Simulation::Events::GetEventManager()->GetRegistrationCount(), 0);
}

TEST_F(Opportunities, SkillAndGradeRequirements)
{
    for (int level : {2, 3, 10, 11})
    {
        services.skills[{taker, kSkillKind}] = level;
        EXPECT_EQ(Manager(taker).IsOpportunityDoable(kSkill), level >= 3 && level <= 10) << level;
    }
    // A giver offers a skill it has not passed itself.
    services.skills[{giver, kSkillKind}] = 4;
    services.draws = {0, kSkill, kSkill};
    // The giver wants four but the script holds two picks. After that every draw is 0, which names
    // no definition, so the update has to stop by itself.
    Manager(giver).UpdateOpportunities();
    EXPECT_FALSE(Manager(giver).GetRequests().count(kSkill));
    // Level 3 equals the lower bound of the requirement and still counts as not passed; level 4
    // above was refused.
    services.skills[{giver, kSkillKind}] = 3;
    services.draws = {0, kSkill};
    Manager(giver).UpdateOpportunities();
    EXPECT_TRUE(Manager(giver).GetRequests().count(kSkill));

    // Forty grades of 4 mean 4: the sum does not wrap.
    EXPECT_FALSE(Manager(taker).IsOpportunityDoable(kGrades)) << "no grades: -1";
    // The sum is 160, more than a signed byte can hold, and the average is still exactly 4.
    services.grades.assign(40, 4);
    EXPECT_TRUE(Manager(taker).IsOpportunityDoable(kGrades));
    // One 0 makes it 160 over 41, about 3.9, which falls below the lower bound of 4.
    services.grades.push_back(0);
    EXPECT_FALSE(Manager(taker).IsOpportunityDoable(kGrades));
}

TEST_F(Opportunities, TheTimeWindowMayCrossMidnight)
{
    struct Case
    {
        // 79200 to 7200 is 22:00 to 02:00, so 01:00 is inside and 40000 seconds, about 11:07, is
        // outside. A `days` of 0 sets no limit on the day; 1 takes day 5 and not 4, and 2 the
        // reverse.
        int days, start, end, day, seconds;
        bool holds;
    };
    for (Case c :
         {Case{0, 79200, 7200, 2, 3600, true}, Case{0, 79200, 7200, 2, 80000, true},
          Case{0, 79200, 7200, 2, 40000, false}, Case{0, 0, 0, 2, 40000, false}, Case{0, 0, 50000, 2, 40000, true},
          Case{0, 86400, 0, 2, 40000, false}, Case{0, 86400, 50000, 2, 40000, true}, Case{2, 0, 86400, 4, 40000, true},
          Case{2, 0, 86400, 5, 40000, false}, Case{1, 0, 86400, 5, 40000, true}, Case{1, 0, 86400, 4, 40000, false}})
        EXPECT_EQ(PersonOpportunityManager::IsMeetingTargetTimeRequirement(c.days, c.start, c.end, c.day, c.seconds),
                  c.holds)
            << c.days << " " << c.start << "-" << c.end << " day " << c.day << " at " << c.seconds;
}

TEST_F(Opportunities, ADeliveryIsAimedAtAKnownTavAndFinishedByTheSocial)
{
    Neighbor* friendTav = Adult();
    // The target is picked from the spawned tavs the taker is related to. The giver is spawned too
    // but unrelated, which leaves one candidate.
    services.spawned.push_back(friendTav);
    services.related.insert({taker, friendTav});
    // The debug value draws nothing, so this value serves the choice of the target.
    services.draws = {0};
    Offer(kDeliver);
    OpportunityStatus* status = Active(kDeliver);
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->GetTargetId(), friendTav->GetGUID());
    cXObject* friendPerson = Live(friendTav);
    EXPECT_EQ(Manager(taker).HasOpportunityTargetInteraction(kTargetTav, 2, friendPerson), 1);
    // The interaction is tied to the person chosen: the giver has given the job but is not its
    // target.
    EXPECT_EQ(Manager(taker).HasOpportunityTargetInteraction(kTargetTav, 2, Live(giver)), 0);
    EXPECT_EQ(Manager(taker).GetOpportunityTargetInteraction(kTargetTav, 2, friendPerson, 1),
              static_cast<short>(kDeliver));
    // The social finishes the interaction, then raises its event.
    Manager(taker).SetTargetInteractionDone(static_cast<int>(kDeliver), true);
    // The sub ID is the GUID of the tav delivered to, so even with the interaction done a wrong
    // recipient leaves the opportunity open.
    Raise(28, static_cast<unsigned int>(giver->GetGUID()));
    ASSERT_NE(Active(kDeliver), nullptr) << "another tav's delivery";
    Raise(28, static_cast<unsigned int>(friendTav->GetGUID()));
    EXPECT_EQ(Active(kDeliver), nullptr);
    EXPECT_TRUE(Manager(taker).GetCompleted().count(kDeliver));
    EXPECT_EQ(services.rewards, (std::vector<FakeServices::Reward>{{1, taker->GetID(), 300, 0}}));
}

TEST_F(Opportunities, TheGiverBalloonShowsWhileTheSelectedTavCouldTakeARequest)
{
    Live(giver);
    Manager(giver).UpdateSpritesUI();
    // With no request and no balloon up there is nothing to change, so no call is made at all.
    EXPECT_TRUE(services.balloons.empty());
    services.debugAddOpportunity = static_cast<int>(kUntimed);
    Manager(giver).UpdateOpportunities();
    Manager(giver).UpdateSpritesUI();
    Manager(giver).UpdateSpritesUI();
    // Two updates give one entry, because the balloon is set when its state changes and not on
    // every update.
    EXPECT_EQ(services.balloons, std::vector<bool>{true});
    services.debugAddOpportunity = 0;
    // Called directly instead of through Offer, which would refresh the giver's requests first.
    Manager(taker).ShowOpportunityUI(giver, kUntimed);
    services.Answer(0);
    Manager(giver).UpdateSpritesUI();
    EXPECT_EQ(services.balloons, (std::vector<bool>{true, false}));
}

// The selected tav's look round: the tutorial waits for a tav in sight
// holding a request; sight alone or a request out of sight is not enough.
TEST_F(Opportunities, TheTutorialShowsOnceATavInSightHoldsARequest)
{
    constexpr int kTutorial = 31;
    Live(taker);
    // The giver starts 640 units away along one axis, too far to be in sight, while `near` stands
    // at the default place.
    cXObject* giverPerson = Live(giver, 160 + 16 * 40, 160);
    Neighbor* near = Adult();
    Live(near);
    services.debugAddOpportunity = static_cast<int>(kUntimed);
    Manager(giver).UpdateOpportunities();
    services.debugAddOpportunity = 0;
    ASSERT_NE(Request(kUntimed), nullptr);
    services.spawned.push_back(near);
    ASSERT_TRUE(Manager(near).GetRequests().empty());
    Manager(taker).Update();
    EXPECT_EQ(services.tutorials.count(kTutorial), 0u) << "the one in sight holds none, the one with one is away";
    // Nothing but the giver's position changes between the two updates, so sight is what brings
    // the tutorial up.
    giverPerson->SetLocation(FTilePt{160, 160});
    Manager(taker).Update();
    EXPECT_EQ(services.tutorials.count(kTutorial), 1u);
}

TEST_F(Opportunities, SavingAndLoadingKeepTheMapsAndTheFirstUpdateRegistersTheEventsAgain)
{
    SetClock(5, 9, 30);
    Offer(kTimed);
    Offer(kCounted);
    // One of three events leaves the counted step at 2, so the save has to carry a step that is
    // partly done.
    Raise(kRead, 3);
    Offer(kOrdered);
    Raise(kRead, 1);
    // The second ordered step finishes that opportunity, which leaves two active entries and one
    // completed name to save.
    Raise(kRead, 2);
    ASSERT_TRUE(Manager(taker).GetCompleted().count(kOrdered));
    const int deadline = Active(kTimed)->GetAlarmTime().GetSeconds();

    const records::Written saved = records::CountAndWrite([&](ReconBuffer* b) { Manager(taker).DoStream(b, 226); });
    ASSERT_FALSE(saved.failed);
    Neighbor* loaded = Adult();
    std::vector<unsigned char> copy(saved.bytes);
    ReconBuffer reading(copy.data(), static_cast<int>(copy.size()), ReconBuffer::kRead);
    Manager(loaded).DoStream(&reading, 226);
    ASSERT_FALSE(reading.Failed()) << reading.GetReason().GetText();
    // The reader has to stop exactly at the end of the record, or whatever is stored behind it
    // would be read from the wrong place.
    EXPECT_EQ(reading.GetPosition(), static_cast<int>(copy.size()));
    PersonOpportunityManager& again = Manager(loaded);
    EXPECT_EQ(again.GetActive().size(), 2u);
    EXPECT_EQ(again.GetCompleted().size(), 1u);
    ASSERT_NE(again.GetActiveStatus(kTimed), nullptr);
    EXPECT_EQ(again.GetActiveStatus(kTimed)->GetAlarmTime().GetSeconds(), deadline);
    ASSERT_NE(again.GetActiveStatus(kCounted), nullptr);
    EXPECT_EQ(again.GetActiveStatus(kCounted)->GetEvents()[0]->GetEventCount(), 2);
    EXPECT_EQ(again.GetLastRefresh().GetSeconds(), Manager(taker).GetLastRefresh().GetSeconds());
    // Loading restores the steps but does not touch the bus. The flag asks the next Update to
    // register them.
    EXPECT_TRUE(again.HasEventsToRegister());

    // The saving manager goes; the loaded one hears nothing until its update.
    Manager(taker).EndOpportunity(kTimed, kCancelled);
    Manager(taker).EndOpportunity(kCounted, kCancelled);
    ASSERT_EQ(Simulation::Events::GetEventManager()->GetRegistrationCount(), 0);
    again.Update();
    EXPECT_FALSE(again.HasEventsToRegister());
    // Timed: its step and completion; counted: two steps.
    EXPECT_EQ(Simulation::Events::GetEventManager()->GetRegistrationCount(), 4);
    Raise(kRead, 3);
    EXPECT_EQ(again.GetActiveStatus(kCounted)->GetEvents()[0]->GetEventCount(), 1);
    // The reloaded text shows the progress too.
    EXPECT_EQ(services.notes.back(), u"2 so far");
}

// The manager's record as a table of bytes: each map's count, then each
// entry's presence flag, name and status record; the owner; the refresh.
TEST_F(Opportunities, TheManagerRecordHoldsTheseBytes)
{
    std::vector<unsigned char> status = {
        13, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, // name, cancelled, partner, times, 0, no
        0,  0, 0, 0,                                                       // no alarms
        0,  0, 0, 0,                                                       // no events
        0,  0, 0, 0, 0,                                                    // no target
    };
    std::vector<unsigned char> bytes = {0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 13, 0, 0, 0};
    bytes.insert(bytes.end(), status.begin(), status.end());
    // The last eight bytes are an owner GUID that is not the giver's and the refresh time, low
    // byte first: 0x10, 0x0E is 3600 seconds.
    for (unsigned char b : {0x44, 0x33, 0x22, 0x11, 0x10, 0x0E, 0, 0})
        bytes.push_back(b);
    std::vector<unsigned char> copy(bytes);
    ReconBuffer reading(copy.data(), static_cast<int>(copy.size()), ReconBuffer::kRead);
    PersonOpportunityManager& manager = Manager(giver);
    manager.DoStream(&reading, 226);
    ASSERT_FALSE(reading.Failed()) << reading.GetReason().GetText();
    ASSERT_EQ(manager.GetRequests().size(), 1u);
    EXPECT_EQ(manager.GetRequests().at(kUntimed)->GetStatus(), kCancelled);
    EXPECT_EQ(manager.GetLastRefresh().GetSeconds(), 0x0E10);
    const records::Written written = records::CountAndWrite([&](ReconBuffer* b) { manager.DoStream(b, 226); });
    std::vector<unsigned char> expected(bytes);
    const int guid = giver->GetGUID();
    // The owner sits eight bytes from the end, ahead of the four bytes of refresh time. These four
    // are the one difference between what was read and what is written.
    for (int i = 0; i < 4; ++i)
        expected[expected.size() - 8 + static_cast<std::size_t>(i)] = static_cast<unsigned char>(guid >> (8 * i));
    EXPECT_EQ(written.bytes, expected) << "the owner's own GUID is written";
    // Before 201 no refresh time; before 160 nothing.
    EXPECT_EQ(records::CountAndWrite([&](ReconBuffer* b) { manager.DoStream(b, 200); }).bytes.size(),
              expected.size() - 4 - 5);
    EXPECT_TRUE(records::CountAndWrite([&](ReconBuffer* b) { manager.DoStream(b, 159); }).bytes.empty());
}

TEST_F(Opportunities, AManagerRecordWithImpossibleCountsIsRefusedWhole)
{
    // The first record claims 0x7FFFFFFF entries with eight bytes left, the second breaks off
    // inside its one entry, and the third claims two entries in the second map with eight bytes
    // left.
    for (std::vector<unsigned char> bytes :
         {std::vector<unsigned char>{0xFF, 0xFF, 0xFF, 0x7F, 1, 0, 0, 0, 13, 0, 0, 0},
          std::vector<unsigned char>{1, 0, 0, 0, 1, 0, 0, 0, 13, 0, 0, 0, 13, 0, 0, 0},
          std::vector<unsigned char>{0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 13, 0, 0, 0}})
    {
        PersonOpportunityManager& manager = Manager(Adult());
        ReconBuffer reading(bytes.data(), static_cast<int>(bytes.size()), ReconBuffer::kRead);
        manager.DoStream(&reading, 226);
        EXPECT_TRUE(reading.Failed());
        // All three maps must be empty, including any that were read before the failure, so no
        // half-loaded record stays behind.
        EXPECT_TRUE(manager.GetActive().empty());
        EXPECT_TRUE(manager.GetCompleted().empty());
        EXPECT_TRUE(manager.GetRequests().empty());
    }
}

} // namespace

namespace
{

// One requirement at a time: the world as the case sets it, and whether the
// taker may take the opportunity.
struct RequirementCase
{
    const char* name;
    unsigned int kind;
    int value;
    // Called with the taker first and the giver second; a null function leaves the world as the
    // fixture built it.
    std::function<void(opptest::FakeServices&, Neighbor* taker, Neighbor* other)> set;
    bool holds;
};

// Builds on the Opportunities fixture, so every case starts with a fresh taker and giver, both
// spawned and not related.
class Requirements : public Opportunities, public testing::WithParamInterface<RequirementCase>
{
};

TEST_P(Requirements, HoldOrNot)
{
    const RequirementCase& c = GetParam();
    OpportunityDataSourceRow row;
    row.name = 50;
    row.requirements[0] = OpportunityRequirementSource{c.kind, c.value, 0, 0};
    // Replaces the fixture's whole table with this one row, so the result rests on a single
    // requirement.
    Define({row});
    if (c.set)
        c.set(services, taker, giver);
    EXPECT_EQ(Manager(taker).IsOpportunityDoable(50), c.holds);
}

using Set = std::function<void(opptest::FakeServices&, Neighbor*, Neighbor*)>;

// The names become part of the test names, so they must be unique and made of letters and digits.
std::string RequirementName(const testing::TestParamInfo<RequirementCase>& row)
{
    return row.param.name;
}

// Most kinds come as a pair, the bare world and the same world with one thing changed, so the
// change alone explains the result. Kinds 0 and 19 hold with nothing set up. The relationship
// cases insert the pair from the taker's side, and the same pair that satisfies kind 3 breaks kind
// 4.
INSTANTIATE_TEST_SUITE_P(
    Table, Requirements,
    testing::Values(
        RequirementCase{"Kind0", 0, 0, nullptr, true}, RequirementCase{"Kind19", 19, 0, nullptr, true},
        RequirementCase{"NoLiveObject", 2, 0x77, nullptr, false},
        RequirementCase{"LiveObject", 2, 0x77, Set([](auto& s, auto*, auto*) { s.liveObjects.insert(0x77); }), true},
        RequirementCase{"NoAcquaintance", 3, 1, nullptr, false},
        RequirementCase{"Acquaintance", 3, 1, Set([](auto& s, auto* me, auto* them) {
                            s.related.insert({me, them});
                        }),
                        true},
        RequirementCase{"Stranger", 4, 1, nullptr, true},
        RequirementCase{"NoStranger", 4, 1, Set([](auto& s, auto* me, auto* them) {
                            s.related.insert({me, them});
                        }),
                        false},
        RequirementCase{"InThatCareer", 10, 3, Set([](auto& s, auto* me, auto*) { s.careers[me] = 3; }), false},
        RequirementCase{"NotInThatCareer", 10, 3, nullptr, true},
        RequirementCase{"NoOtherInCareer", 13, 3, nullptr, false},
        RequirementCase{"OtherInCareer", 13, 3, Set([](auto& s, auto*, auto* them) { s.careers[them] = 3; }), true},
        RequirementCase{"SpecificTavMissing", 15, 0, nullptr, false},
        RequirementCase{"NoPregnantTav", 16, 0, nullptr, false},
        RequirementCase{"PregnantTav", 16, 0,
                        Set([](auto&, auto*, auto* them) { them->SetNeighborPersonData(Neighbor::kPregnant, 1); }),
                        true},
        RequirementCase{"AdultOfAnotherHousehold", 17, 0, nullptr, true},
        RequirementCase{"OnlyTheTakerAround", 17, 0, Set([](auto& s, auto* me, auto*) { s.spawned = {me}; }), false}),
    RequirementName);

// The specific tav is named by GUID, which the case cannot know beforehand.
TEST_F(Opportunities, ASpecificTavIsFoundAmongTheOthers)
{
    OpportunityDataSourceRow row;
    row.name = 50;
    row.requirements[0] = OpportunityRequirementSource{15, giver->GetGUID(), 0, 0};
    Define({row});
    EXPECT_TRUE(Manager(taker).IsOpportunityDoable(50));
    // The giver still exists but is not spawned any more, and the requirement looks among the
    // spawned tavs.
    services.spawned = {taker};
    EXPECT_FALSE(Manager(taker).IsOpportunityDoable(50));
}

TEST_F(Opportunities, TheTargetedTavFollowsItsRule)
{
    // Each tav has its own mix of traits so that the rules tell them apart: the housemate is a
    // related child of the taker's family, and `pregnant` is the one with a career.
    Neighbor* housemate = Person(lifetest::kChildStart + 1);
    town.AddToFamily(housemate, taker->GetFamily());
    Neighbor* pregnant = Adult();
    pregnant->SetNeighborPersonData(Neighbor::kPregnant, 1);
    services.spawned = {taker, giver, housemate, pregnant};
    services.related.insert({taker, housemate});
    services.careers[pregnant] = 6;
    struct Case
    {
        int rule;
        // Listed in the order of `spawned`, since the draw is used as an index into the tavs that
        // fit.
        std::vector<Neighbor*> fits;
    };
    for (const Case& c :
         {Case{1, {giver, pregnant}}, Case{2, {housemate}}, Case{3, {housemate}}, Case{6, {giver, pregnant}},
          Case{7, {pregnant}}, Case{8, {pregnant}}, Case{4, {}}, Case{9, {}}})
    {
        // Three draws go past the end of every list: with two fits, draw 2 wraps round to the
        // first, the giver.
        for (unsigned int draw = 0; draw < 3; ++draw)
        {
            services.draws = {draw};
            const int guid = Manager(taker).GetTargetedTavGuid(kTargetTav, c.rule);
            if (c.fits.empty())
            {
                EXPECT_EQ(guid, 0) << "rule " << c.rule;
                continue;
            }
            EXPECT_EQ(guid, c.fits[draw % c.fits.size()]->GetGUID()) << "rule " << c.rule << " draw " << draw;
        }
    }
    EXPECT_EQ(Manager(taker).GetTargetedTavGuid(kTargetRabbitHole, 1), 0);
}

} // namespace

namespace
{

// Records whose career manager is the careers' own.
struct CareerRecords : Records
{
    // Adds one kind and passes the rest on, so these records keep the opportunity manager from
    // Records.
    NeighborManager* CreateManager(NeighborManager::Kind kind, Neighbor* record) override
    {
        if (kind == NeighborManager::kCareer)
            return new Simulation::Careers::PersonCareerManager(record);
        return Records::CreateManager(kind, record);
    }
};

// Leaving a career ends its opportunities, taken and requested, with no
// reward; those of another career stay.
TEST_F(Opportunities, LeavingACareerCancelsItsOpportunities)
{
    CareerRecords careers;
    SetNeighborServices(&careers);
    // The fixture's taker was made before these services were installed and has no such career
    // manager, so a new one replaces it. The giver stays as it was.
    taker = Adult();
    services.selected = taker;
    services.spawned = {taker, giver};
    auto* job = dynamic_cast<Simulation::Careers::PersonCareerManager*>(taker->GetCareerManager());
    ASSERT_NE(job, nullptr);
    job->SetCareerID(false, kWorkCareer);
    job->SetJobLevel(false, 0);
    // The job and the fake each hold a career: the job is what LeaveCareer acts on, the fake is
    // what the opportunities ask.
    services.careers[taker] = kWorkCareer;
    Offer(kAtWork);
    ASSERT_NE(Active(kAtWork), nullptr);
    // Changed in the fake alone, so the other career's opportunity can be taken while the job
    // stays in kWorkCareer.
    services.careers[taker] = kWorkCareer + 1;
    Offer(kOtherWork);
    ASSERT_NE(Active(kOtherWork), nullptr);
    // The taker holds a request of its career for the giver's household too.
    services.careers[taker] = kWorkCareer;
    // Requests are held for the household of the selected tav, so the giver has to be selected for
    // the taker to act as a giver.
    services.selected = giver;
    services.debugAddOpportunity = static_cast<int>(kAtWork);
    Manager(taker).UpdateOpportunities();
    services.debugAddOpportunity = 0;
    services.selected = taker;
    ASSERT_TRUE(Manager(taker).GetRequests().count(kAtWork));

    EXPECT_TRUE(job->LeaveCareer(Simulation::Careers::JobHistory::kQuit, false));
    EXPECT_EQ(Active(kAtWork), nullptr);
    EXPECT_FALSE(Manager(taker).GetCompleted().count(kAtWork));
    // The taker's own request is removed altogether, while the giver's request below stays and is
    // marked cancelled.
    EXPECT_FALSE(Manager(taker).GetRequests().count(kAtWork));
    EXPECT_EQ(Request(kAtWork)->GetStatus(), kCancelled) << "the giver may offer it again";
    EXPECT_NE(Active(kOtherWork), nullptr) << "another career's stays";
    EXPECT_TRUE(services.rewards.empty());
    // `careers` is a local and dies before the fixture's destructor unloads the town, so the
    // global pointer must be cleared here.
    SetNeighborServices(nullptr);
}

} // namespace
