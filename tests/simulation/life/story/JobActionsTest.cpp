/*
 * Checks the job actions of the story progression: finding a job, leaving one, and moving up or
 * down a level. Each test puts tavs with set ages and career slots into a small town, builds an
 * action on the fixture's tuning and looks at the tav it picked. The action's spec is the
 * predicted state, and Execute must bring the career manager to that same state. Town, career data
 * and random generator are shared, so a test sets up its tavs and, where a draw matters, the seed
 * before it builds the action.
 */
#include "simulation/life/story/JobActions.h"

#include "simulation/base/tree/SimRand.h"
#include "simulation/life/careers/PersonCareerManager.h"
#include "simulation/life/story/Demographic.h"
#include "tests/simulation/life/story/StoryTown.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{

using namespace storytest;
using Simulation::Careers::CareerDataManager;
using Simulation::Careers::PersonCareerManager;

constexpr int kOffice = 1;
constexpr int kShop = 2;
constexpr int kFarm = 3;
constexpr int kSchool = CareerDataManager::cSchoolCareerID;

// A career with no part-time hours can only be held full time. The shop is built this way, so it
// must be missing wherever an action needs a part-time shift.
lifetest::JobSpec NoPartTimeShift()
{
    lifetest::JobSpec job;
    job.partHours = 0;
    return job;
}

// Office, shop and school have ten levels, numbered 0 to 9. The farm has three, so its top is
// level 2. The promotion rows and tests lean on these tops.
class JobStories : public StoryTown
{
protected:
    JobStories()
        : StoryTown({lifetest::Levels(kOffice, 10), lifetest::Levels(kShop, 10, NoPartTimeShift()),
                     lifetest::Levels(kFarm, 3), lifetest::Levels(kSchool, 10)})
    {
    }

    // The career manager is dereferenced without a check, so the tav must already have one.
    static PersonCareerManager& Of(Neighbor& tav) { return *Simulation::Careers::GetPersonCareerManager(&tav); }
    // A tav's slot set without the join's side effects.
    static void Work(Neighbor& tav, int career, int level, bool partTime = false)
    {
        // The worker lists are not filled from here, so a test that counts a career's workers has
        // to call AddWorker as well.
        Of(tav).SetCareerID(partTime, career);
        Of(tav).SetJobLevel(partTime, level);
    }

    // Actions are given the address of this tuning. As a fixture member it outlives every action
    // made inside a test body.
    ActionTuning tuning{"test", 1.0f, 0};
};

// ---------------------------------------------------------------------------
// Who each action may pick: one tav in the town, in the row's state.

struct PickCase
{
    const char* name;
    int days;
    // Runs before the action is made, so that even a pick made in the constructor sees the
    // finished state.
    std::function<void(Neighbor&)> state;
    // Returns a new action that the caller owns.
    std::function<JobAction*(const ActionTuning*)> make;
    // True when the town's one tav must be picked, false when the action must end up with no tav
    // at all.
    bool picked;
};

// The age goes straight to the action. In the table, 16 takes young adults and adults alike, 4
// takes teens and 32 takes elders.
JobAction* GetJobOf(const ActionTuning* t, int age)
{
    return new GetJob(t, age);
}

const auto kAdultJob = [](const ActionTuning* t) { return GetJobOf(t, 16); };
const auto kTeenJob = [](const ActionTuning* t) { return GetJobOf(t, 4); };
const auto kElderJob = [](const ActionTuning* t) { return GetJobOf(t, 32); };
const auto kRetire = [](const ActionTuning* t) { return new LeaveJob(t, 32, LeaveJob::kRetire); };
const auto kQuitAdult = [](const ActionTuning* t) { return new LeaveJob(t, 16, LeaveJob::kQuit); };
const auto kFiredAdult = [](const ActionTuning* t) { return new LeaveJob(t, 16, LeaveJob::kFired); };
const auto kPromote = [](const ActionTuning* t) { return new PromoteDemote(t, PromoteDemote::kPromoteChange); };
const auto kDemote = [](const ActionTuning* t) { return new PromoteDemote(t, PromoteDemote::kDemoteChange); };

// A row without any state still needs something to call, because calling an empty std::function
// throws.
void Nothing(Neighbor&) {}
// Makes the same two calls as the fixture's Work, which is a protected member and out of reach for
// a free function. The values are captured by copy, since the lambda runs long after this call has
// returned.
auto Working(int career, int level, bool partTime = false)
{
    return [=](Neighbor& tav) {
        Simulation::Careers::GetPersonCareerManager(&tav)->SetCareerID(partTime, career);
        Simulation::Careers::GetPersonCareerManager(&tav)->SetJobLevel(partTime, level);
    };
}
// Runs both states in the order given. Working(kOffice, 5) followed by Working(kFarm, 1, true)
// fills the main slot and the part-time slot of one tav.
auto Also(std::function<void(Neighbor&)> first, std::function<void(Neighbor&)> second)
{
    return [=](Neighbor& tav) {
        first(tav);
        second(tav);
    };
}
// Sets only the boss mark. The rows put Working in front of it, so that the boss has a career too.
void Boss(Neighbor& tav)
{
    Simulation::Careers::GetPersonCareerManager(&tav)->SetBossOf(0x7777, true, false);
}
void AtWork(Neighbor& tav)
{
    tav.SetNeighborPersonData(PersonCareerManager::kAtWork, 1);
}
// The farm is not the career the retiring rows work in, so the row shows that an earlier
// retirement from another career also rules out retiring.
void RetiredBefore(Neighbor& tav)
{
    tav.SetNeighborPersonData(PersonCareerManager::kRetiredCareerID, kFarm);
}

TEST_F(JobStories, EachActionPicksOnlyTheTavsItMayMove)
{
    // Many rows come in pairs that differ in one fact, which pins the rule to that fact. Office
    // level 8 can still rise to 9, while 9 is the top and is refused. Likewise level 5 is fired
    // alone but not beside a part-time job at level 1.
    const PickCase kCases[] = {
        {"a young adult gets an adult's job", kYoungAdultDays, Nothing, kAdultJob, true},
        {"an adult gets an adult's job", kAdultDays, Nothing, kAdultJob, true},
        {"an elder gets no adult's job", kElderDays, Nothing, kAdultJob, false},
        {"a teen gets no adult's job", kTeenDays, Nothing, kAdultJob, false},
        {"a teen gets a teen's job", kTeenDays, Nothing, kTeenJob, true},
        {"a pupil gets no teen's job", kTeenDays, Working(kSchool, 5), kTeenJob, false},
        {"a teen with a part-time job gets no other", kTeenDays, Working(kOffice, 0, true), kTeenJob, false},
        {"an elder gets an elder's job", kElderDays, Nothing, kElderJob, true},
        {"a worker gets no job", kAdultDays, Working(kOffice, 2), kAdultJob, false},
        {"a working elder retires", kElderDays, Working(kOffice, 4), kRetire, true},
        {"a boss retires", kElderDays, Also(Working(kOffice, 8), Boss), kRetire, true},
        {"one retired before does not retire", kElderDays, Also(Working(kOffice, 4), RetiredBefore), kRetire, false},
        {"an elder without a job does not retire", kElderDays, Nothing, kRetire, false},
        {"an adult does not retire", kAdultDays, Working(kOffice, 4), kRetire, false},
        {"a worker quits", kAdultDays, Working(kOffice, 4), kQuitAdult, true},
        {"a part-timer quits", kYoungAdultDays, Working(kOffice, 1, true), kQuitAdult, true},
        {"a boss does not quit", kAdultDays, Also(Working(kOffice, 8), Boss), kQuitAdult, false},
        {"a tav at work does not quit", kAdultDays, Also(Working(kOffice, 4), AtWork), kQuitAdult, false},
        {"level 5 without a part-time job is fired", kAdultDays, Working(kOffice, 5), kFiredAdult, true},
        {"level 5 with a part-time job at 1 is not fired", kAdultDays,
         Also(Working(kOffice, 5), Working(kFarm, 1, true)), kFiredAdult, false},
        {"a boss is not fired", kAdultDays, Also(Working(kOffice, 0), Boss), kFiredAdult, false},
        {"a tav at work is not fired", kAdultDays, Also(Working(kOffice, 0), AtWork), kFiredAdult, false},
        {"level 8 is promoted", kAdultDays, Working(kOffice, 8), kPromote, true},
        {"level 9 is not promoted", kAdultDays, Working(kOffice, 9), kPromote, false},
        {"a teen is not promoted", kTeenDays, Working(kOffice, 1, true), kPromote, false},
        {"a tav at work is not promoted", kAdultDays, Also(Working(kOffice, 3), AtWork), kPromote, false},
        {"level 3 is demoted", kAdultDays, Working(kOffice, 3), kDemote, true},
        {"level 0 is not demoted", kAdultDays, Working(kOffice, 0), kDemote, false},
        {"a boss is not demoted", kAdultDays, Also(Working(kOffice, 8), Boss), kDemote, false},
    };
    for (const PickCase& c : kCases)
    {
        // Each row needs a town of its own, or the action could pick a tav left over from an
        // earlier row.
        GetNeighborhood()->Unload();
        Neighbor& tav = Tav(Household(2), c.days);
        c.state(tav);
        SeedRand(1);
        // Takes over the raw pointer from the row's maker, so the action is freed at the end of
        // the round.
        std::unique_ptr<JobAction> action(c.make(&tuning));
        EXPECT_EQ(action->IsValid(), c.picked) << c.name;
        // Validity and pick have to agree: a refused row must leave a null tav, not a tav that is
        // merely marked invalid.
        EXPECT_EQ(action->GetTav(), c.picked ? &tav : nullptr) << c.name;
    }
}

TEST_F(JobStories, PromotionTriesThePartTimeJobOnlyWhenNoMainCareerQualifies)
{
    Neighbor& tav = Tav(Household(2), kYoungAdultDays);
    // Level 9 is the top of the office, so the main career cannot rise. The part-time farm job at
    // 1 can still go to 2, its own top.
    Work(tav, kOffice, 9);
    Work(tav, kFarm, 1, true);
    PromoteDemote promote(&tuning, PromoteDemote::kPromoteChange);
    ASSERT_TRUE(promote.IsValid());
    EXPECT_TRUE(promote.IsPartTime());
    EXPECT_EQ(promote.GetSpec().partTimeJobLevel, 2);
    // The spec carries the untouched slot along unchanged, so the main level still reads 9.
    EXPECT_EQ(promote.GetSpec().jobLevel, 9);
    promote.Execute();
    EXPECT_EQ(Of(tav).GetJobLevel(true), 2);

    // Both slots could now lose a level, the office at 4 and the farm at 2. The main career comes
    // first, so the office drops to 3 and the farm is left alone.
    Work(tav, kOffice, 4);
    PromoteDemote demote(&tuning, PromoteDemote::kDemoteChange);
    ASSERT_TRUE(demote.IsValid());
    EXPECT_FALSE(demote.IsPartTime());
    EXPECT_EQ(demote.GetSpec().jobLevel, 3);
    demote.Execute();
    EXPECT_EQ(Of(tav).GetJobLevel(false), 3);
}

TEST_F(JobStories, CrowdedCareersAndCareersToReturnToWeighLess)
{
    FamilyImpl* household = Household(2);
    Neighbor& tav = Tav(household, kAdultDays);
    // Joining at level 3 and quitting leaves a history that would bring the tav back at level 2,
    // one below where he left.
    ASSERT_TRUE(Of(tav).JoinCareer(kOffice, 3, false));
    ASSERT_TRUE(Of(tav).LeaveCareer(LeaveJob::kQuit, false));
    ASSERT_EQ(Of(tav).GetJobLevelIfJoiningCareer(kOffice, false), 2);
    // The four workers crowd the office. Being employed, they also leave the first tav as the only
    // one a job can go to.
    for (int i = 0; i < 4; ++i)
    {
        Neighbor& worker = Tav(Household(3), kAdultDays);
        Work(worker, kOffice, 1);
        GetCareerDataManager()->AddWorker(&worker, kOffice);
    }
    std::vector<int> workers;
    GetCareerDataManager()->GetCareerWorkerList(kOffice, workers);
    ASSERT_EQ(workers.size(), 4u);

    GetJob job(&tuning, 16);
    ASSERT_EQ(job.GetTav(), &tav) << "the only one out of work";
    std::vector<GetJob::CandidateJob> candidates;
    job.GetCandidateJobs(candidates);
    // Never the school.
    ASSERT_EQ(candidates.size(), 3u);
    EXPECT_EQ(candidates[0].careerId, kOffice);
    EXPECT_EQ(candidates[0].jobLevel, 2);
    // The two quarters multiply: 0.25 * 0.25 = 0.0625. The shop has neither workers nor a past
    // with this tav and keeps the full 1.0.
    EXPECT_FLOAT_EQ(candidates[0].weight, 0.0625f) << "a quarter for four workers, a quarter for level 2";
    EXPECT_FALSE(candidates[0].partTime);
    EXPECT_EQ(candidates[1].careerId, kShop);
    EXPECT_FLOAT_EQ(candidates[1].weight, 1.0f);

    // Never the career retired from.
    tav.SetNeighborPersonData(PersonCareerManager::kRetiredCareerID, kShop);
    // The same vector is passed again. A size of 2 and not 5 shows that the call replaces the old
    // content, and the farm moves up to the shop's place.
    job.GetCandidateJobs(candidates);
    ASSERT_EQ(candidates.size(), 2u);
    EXPECT_EQ(candidates[1].careerId, kFarm);

    // The drawn job is the one the description and the join take.
    SeedRand(4);
    GetJob drawn(&tuning, 16);
    // Career 0 means no job, so this makes sure that something was drawn before the join is
    // compared with it.
    ASSERT_NE(drawn.GetSpec().career, 0);
    drawn.Execute();
    EXPECT_EQ(Of(tav).GetCareerID(false), drawn.GetSpec().career);
    EXPECT_EQ(Of(tav).GetJobLevel(false), drawn.GetSpec().jobLevel);
}

TEST_F(JobStories, TeensAndSingleParentsGetOnlyJobsWithAPartTimeShift)
{
    Neighbor& teen = Tav(Household(2), kTeenDays);
    GetJob job(&tuning, 4);
    ASSERT_EQ(job.GetTav(), &teen);
    std::vector<GetJob::CandidateJob> candidates;
    // Of the four careers the school and the shop drop out, which leaves the office and the farm.
    job.GetCandidateJobs(candidates);
    ASSERT_EQ(candidates.size(), 2u) << "the shop has no part-time shift";
    for (const GetJob::CandidateJob& candidate : candidates)
    {
        EXPECT_NE(candidate.careerId, kShop);
        EXPECT_TRUE(candidate.partTime);
    }
    // No seed is set in this test, so either of the two careers is a correct draw.
    EXPECT_TRUE(job.GetSpec().partTimeCareer == kOffice || job.GetSpec().partTimeCareer == kFarm);
    // A teen's job goes to the part-time slot, and the main slot stays empty.
    EXPECT_EQ(job.GetSpec().career, 0);
    job.Execute();
    EXPECT_EQ(Of(teen).GetCareerID(true), job.GetSpec().partTimeCareer);

    // A parent alone with a child takes a full-time job, but only one that
    // has a part-time shift too.
    GetNeighborhood()->Unload();
    FamilyImpl* household = Household(2);
    Neighbor& parent = Tav(household, kAdultDays);
    // The link to the parent's GUID is what makes this five-day-old tav her child, and her a
    // single parent.
    Tav(household, 5).SetMotherGUID(parent.GetGUID());
    ASSERT_TRUE(parent.IsSingleParent());
    GetJob parentsJob(&tuning, 16);
    ASSERT_EQ(parentsJob.GetTav(), &parent);
    parentsJob.GetCandidateJobs(candidates);
    ASSERT_EQ(candidates.size(), 2u);
    for (const GetJob::CandidateJob& candidate : candidates)
    {
        EXPECT_NE(candidate.careerId, kShop);
        // The part-time shift is only a condition for the parent: the job offered is still the
        // full-time one.
        EXPECT_FALSE(candidate.partTime);
    }
}

TEST_F(JobStories, LeavingEndsBothSlotsAndRetiringOnlyTheMainOne)
{
    Neighbor& elder = Tav(Household(2), kElderDays);
    // Both jobs are joined properly, not set with Work, because the job histories are read at the
    // end.
    ASSERT_TRUE(Of(elder).JoinCareer(kOffice, 4, false));
    ASSERT_TRUE(Of(elder).JoinCareer(kFarm, 1, true));
    LeaveJob retire(&tuning, 32, LeaveJob::kRetire);
    ASSERT_EQ(retire.GetTav(), &elder);
    EXPECT_EQ(retire.GetSpec().career, 0);
    EXPECT_EQ(retire.GetSpec().partTimeCareer, 0);
    EXPECT_EQ(retire.GetSpec().jobLevel, 4) << "the levels stay";
    // Execute changes the action's own leave type: it starts as kRetire and reads kQuit
    // afterwards. The main career must still be recorded as retired, so it has to be left before
    // the type changes.
    retire.Execute();
    EXPECT_TRUE(Of(elder).IsUnemployed());
    EXPECT_EQ(retire.GetLeaveType(), LeaveJob::kQuit) << "the part-time job was quit";
    EXPECT_EQ(Of(elder).GetJobHistoryForCareer(kFarm, true)->GetLeaveType(), Simulation::Careers::JobHistory::kQuit);
    EXPECT_EQ(Of(elder).GetJobHistoryForCareer(kOffice, false)->GetLeaveType(),
              Simulation::Careers::JobHistory::kRetired);
}

// A keen trait multiplies the score by 1.3 and a shy one by 0.7, so both together give 1.3 * 0.7 =
// 0.91.
TEST_F(JobStories, TraitsMoveTheScoreOfEachKindOfAction)
{
    Neighbor& tav = Tav(Household(2), kAdultDays);
    GetJob plain(&tuning, 16);
    EXPECT_FLOAT_EQ(plain.GetMultiplier(), 1.0f);
    GetNeighborServices().AddCommodity(&tav, static_cast<int>(JobAction::kKeenTraitA));
    GetNeighborServices().AddCommodity(&tav, static_cast<int>(JobAction::kShyTraitA));
    // Traits are added as commodities with the same number, so this checks that the tav really
    // counts as having one.
    ASSERT_TRUE(tav.HasTrait(static_cast<int>(JobAction::kKeenTraitA)));
    GetJob job(&tuning, 16);
    EXPECT_FLOAT_EQ(job.GetMultiplier(), 0.91f);

    Work(tav, kOffice, 4);
    LeaveJob quit(&tuning, 16, LeaveJob::kQuit);
    PromoteDemote promote(&tuning, PromoteDemote::kPromoteChange);
    PromoteDemote demote(&tuning, PromoteDemote::kDemoteChange);
    EXPECT_FLOAT_EQ(quit.GetMultiplier(), 0.91f);
    EXPECT_FLOAT_EQ(promote.GetMultiplier(), 1.3f);
    EXPECT_FLOAT_EQ(demote.GetMultiplier(), 1.3f);
    GetNeighborServices().AddCommodity(&tav, static_cast<int>(JobAction::kKeenTraitB));
    // The promotion was built before this trait was added, yet its multiplier follows: 1.3 * 1.3 =
    // 1.69. Traits are read at each call, not kept from construction.
    EXPECT_FLOAT_EQ(promote.GetMultiplier(), 1.69f);

    GetNeighborhood()->Unload();
    GetJob nobody(&tuning, 16);
    EXPECT_FALSE(nobody.IsValid());
    // With no tav to read traits from, the multiplier is the neutral 1.0.
    EXPECT_FLOAT_EQ(nobody.GetMultiplier(), 1.0f);
}

TEST_F(JobStories, TheDescriptionPredictsTheChangeOnTheMeasurements)
{
    Neighbor& tav = Tav(Household(2), kAdultDays);
    Tav(Household(3), kAdultDays);
    Simulation::StoryProgression::AdultEmploymentRate employment;
    std::vector<Neighbor*> everyone;
    GetStoryServices().GetAllPeople(everyone);
    for (Neighbor* person : everyone)
        employment.Add(person);
    ASSERT_FLOAT_EQ(employment.GetValue(), 0.0f);
    SeedRand(2);
    GetJob job(&tuning, 16);
    ASSERT_TRUE(job.IsValid());
    // The list holds plain pointers and owns nothing; the measurement stays on this test's stack.
    std::vector<Simulation::StoryProgression::Demographic*> copies{&employment};
    job.UpdateDemographics(copies);
    // One of two adults now counts as employed. Had the tav been added again without removing his
    // old state, the share would be one in three.
    EXPECT_FLOAT_EQ(employment.GetValue(), 0.5f);
    EXPECT_TRUE(Of(tav).IsUnemployed()) << "the town itself is not changed";
}

} // namespace
