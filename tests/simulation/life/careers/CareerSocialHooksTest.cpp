// The careers' answers to the social tests come from the records' career
// managers: the level in a career, main or part-time, and school.
#include "simulation/life/careers/CareerSocialHooks.h"
#include "tests/simulation/life/careers/CareerGame.h"

#include <gtest/gtest.h>

namespace
{

using namespace Simulation::Careers;
using lifetest::JobSpec;
using lifetest::Levels;

constexpr int kOffice = 1;
constexpr int kShop = 2;
// School is a career with an id of its own, so pupils join it through the same call as workers.
constexpr int kSchool = CareerDataManager::cSchoolCareerID;

// Works all seven days with equal main and part-time hours, so that neither the weekday nor the
// kind of job makes a difference.
JobSpec Daily()
{
    JobSpec job;
    job.start = 9;
    job.hours = 6;
    job.partStart = 9;
    job.partHours = 6;
    job.days = {1, 1, 1, 1, 1, 1, 1};
    job.partDays = job.days;
    return job;
}

// Offers two ordinary careers and school, with ten levels each.
class SocialCareers : public lifetest::CareerGame
{
protected:
    SocialCareers()
        : CareerGame({Levels(kOffice, 10, Daily()), Levels(kShop, 10, Daily()), Levels(kSchool, 10, Daily())})
    {
    }
    CareerSocialHooks hooks;
};

// One record holds a main job at level 4 and a part-time job at level 2, and each career must
// report its own level. Career 9 is not held and gives 0.
TEST_F(SocialCareers, LevelsAndSchoolComeFromTheCareerManager)
{
    Neighbor& worker = NewRecord();
    ASSERT_TRUE(Careers(worker).JoinCareer(kOffice, 4, false));
    ASSERT_TRUE(Careers(worker).JoinCareer(kShop, 2, true));
    EXPECT_EQ(hooks.GetCareerLevel(&worker, kOffice), 4);
    EXPECT_EQ(hooks.GetCareerLevel(&worker, kShop), 2);
    EXPECT_EQ(hooks.GetCareerLevel(&worker, 9), 0);
    EXPECT_EQ(hooks.GetCareerLevel(&worker, 0), 0) << "no career is no level";
    EXPECT_FALSE(hooks.IsInSchool(&worker));
    EXPECT_FALSE(hooks.HasLostJobWithBoss(&worker, &worker, false));

    Neighbor& pupil = NewRecord();
    // Joining at level 0 shows that school is recognised by its career and not by a level above
    // zero.
    ASSERT_TRUE(Careers(pupil).JoinCareer(kSchool, 0, false));
    EXPECT_TRUE(hooks.IsInSchool(&pupil));
    // A null record is answered with 0 or false.
    EXPECT_EQ(hooks.GetCareerLevel(nullptr, kOffice), 0);
    EXPECT_FALSE(hooks.IsBossOf(nullptr, &worker, false));
}

} // namespace
