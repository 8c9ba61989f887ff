/*
 * Checks one person's career manager: joining and leaving, raises, level changes, the career
 * selection, carpool times, the save record and the autonomy queries that read the same data. Much
 * of a job's state is numbered person data on the Neighbor record, so tests set or read it there
 * around calls to the manager. Carpool tests drive a CarPool from idle through notified and sent
 * to at work by calling Update with chosen clock times. Save tests stream bytes through DoStream,
 * and because the career id is not among those bytes, it has to be on the record before a read
 * that should find a carpool.
 */
#include "simulation/base/save/ReconBuffer.h"
#include "simulation/objects/interaction/Interaction.h"
#include "simulation/person/person/cXPerson.h"
#include "tests/simulation/life/careers/CareerGame.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Simulation::Careers;
using lifetest::CareerSpec;
using lifetest::JobSpec;
using lifetest::Levels;

namespace
{

constexpr int kOffice = 1;
constexpr int kShop = 2;
constexpr int kSchool = CareerDataManager::cSchoolCareerID;

// Main and part-time get the same hours and days, so one spec serves both kinds. The pension of 40
// is the amount the retirement test looks for.
JobSpec EveryDay(int start, int hours)
{
    JobSpec job;
    job.start = start;
    job.hours = hours;
    job.partStart = start;
    job.partHours = hours;
    job.days = {1, 1, 1, 1, 1, 1, 1};
    job.partDays = job.days;
    job.pension = 40;
    return job;
}

// Game seconds of a clock time: the epoch is 06:30 of day 1.
GameTime At(int day, int hour, int minute)
{
    // The 390 minutes are the 06:30 at which the count starts. At(2, 6, 30) is (1440 + 390 - 390)
    // * 60 = 86400, exactly one day; a time before 06:30 on day 1 comes out negative.
    return GameTime(((day - 1) * 1440 + hour * 60 + minute - 390) * 60);
}

class Careers : public lifetest::CareerGame
{
protected:
    // The office runs from 9 to 17, the shop from 0 to 6 and school from 8 to 14. The shop's start
    // at midnight puts its notice and its car on the evening before, which the carpool tests rely
    // on.
    Careers()
        : CareerGame({Levels(kOffice, 10, EveryDay(9, 8)), Levels(kShop, 10, EveryDay(0, 6)),
                      Levels(kSchool, 10, EveryDay(8, 6))})
    {
    }
    // Each call makes another record, which the fixture keeps along with its manager. The
    // qualified name is needed because Careers alone means this class here and hides the base's
    // function.
    PersonCareerManager& Fresh() { return CareerGame::Careers(NewRecord()); }
};

TEST_F(Careers, JoiningIsRefusedOutsideTheKindsLevelsAndWhileEmployed)
{
    PersonCareerManager& careers = Fresh();
    // The shop has ten levels, but a part-time job ends at level 2, so 3 is refused and 2 is
    // taken.
    EXPECT_FALSE(careers.JoinCareer(kShop, 3, true));
    EXPECT_TRUE(careers.JoinCareer(kShop, 2, true));
    EXPECT_EQ(careers.GetCareerID(true), kShop);
    EXPECT_FALSE(careers.JoinCareer(kOffice, 10, false));
    EXPECT_FALSE(careers.JoinCareer(kOffice, -1, false));
    EXPECT_FALSE(careers.JoinCareer(3, 0, false)) << "no such career";
    // The part-time shop job does not stand in the way, as the two kinds are held apart. Only a
    // second career of the same kind is refused, and the refusal leaves the first one in place.
    EXPECT_TRUE(careers.JoinCareer(kOffice, 4, false));
    EXPECT_FALSE(careers.JoinCareer(kSchool, 0, false)) << "a second main career";
    EXPECT_EQ(careers.GetCareerID(false), kOffice);
    // The tree's join leaves the old career first, as a quit.
    EXPECT_TRUE(careers.LeaveCareer(JobHistory::kQuit, false));
    EXPECT_TRUE(careers.JoinCareer(kSchool, 0, false));
    ASSERT_NE(careers.GetJobHistoryForCareer(kOffice, false), nullptr);
    EXPECT_EQ(careers.GetJobHistoryForCareer(kOffice, false)->GetLeaveType(), JobHistory::kQuit);
}

TEST_F(Careers, RejoiningStartsBelowTheLevelLeft)
{
    struct Case
    {
        int type;
        int level;
        int rejoin;
    };
    // Being fired costs two levels and quitting or retiring one, but never below 0; a graduate
    // starts again at 0. So a 6 becomes 4 when fired, and a 0 stays 0.
    for (Case c : {Case{JobHistory::kFired, 6, 4}, Case{JobHistory::kQuit, 6, 5}, Case{JobHistory::kFired, 0, 0},
                   Case{JobHistory::kRetired, 6, 5}, Case{JobHistory::kGraduated, 6, 0}})
    {
        // A new manager for each case, since the history of the last one would change the level
        // offered.
        PersonCareerManager& careers = Fresh();
        ASSERT_TRUE(careers.JoinCareer(kOffice, c.level, false));
        ASSERT_TRUE(careers.LeaveCareer(c.type, false));
        EXPECT_EQ(careers.GetJobLevelIfJoiningCareer(kOffice, false), c.rejoin) << c.type << " at " << c.level;
        // A career with no history is joined at the bottom.
        EXPECT_EQ(careers.GetJobLevelIfJoiningCareer(kShop, false), 0);
    }
}

TEST_F(Careers, OneRetirementAndThePensionGoesOnRejoining)
{
    Neighbor& record = NewRecord();
    PersonCareerManager& careers = CareerGame::Careers(record);
    ASSERT_TRUE(careers.JoinCareer(kOffice, 6, false));
    ASSERT_TRUE(careers.LeaveCareer(JobHistory::kRetired, false));
    EXPECT_EQ(record.GetNeighborPersonData(PersonCareerManager::kPension), 40);
    EXPECT_EQ(record.GetNeighborPersonData(PersonCareerManager::kRetiredCareerID), kOffice);
    ASSERT_TRUE(careers.JoinCareer(kShop, 1, false));
    // A person retires once. The second try fails and leaves the shop job as it was, so the test
    // has to quit it on the next step.
    EXPECT_FALSE(careers.LeaveCareer(JobHistory::kRetired, false));
    EXPECT_EQ(careers.GetCareerID(false), kShop);
    ASSERT_TRUE(careers.LeaveCareer(JobHistory::kQuit, false));
    // Neither working in another career nor quitting it touches the pension; only going back to
    // the career retired from ends it, as the next join shows.
    EXPECT_EQ(record.GetNeighborPersonData(PersonCareerManager::kPension), 40);
    ASSERT_TRUE(careers.JoinCareer(kOffice, 5, false));
    EXPECT_EQ(record.GetNeighborPersonData(PersonCareerManager::kPension), 0);
    // Only one history entry a career.
    EXPECT_EQ(careers.GetJobHistory().size(), 2u);
}

TEST_F(Careers, ARaiseNeedsEightyPercentOfTheMeter)
{
    Neighbor& record = NewRecord();
    PersonCareerManager& careers = CareerGame::Careers(record);
    EXPECT_FALSE(careers.IsRaiseAvailableWhenAskedFor(false)) << "no career";
    ASSERT_TRUE(careers.JoinCareer(kOffice, 3, false));
    // The limit is 800 of 1000 and counts as reached: 799 gets no raise, 800 does.
    record.SetNeighborPersonData(PersonCareerManager::kPromotionMeter, 799);
    EXPECT_FALSE(careers.IsRaiseAvailableWhenAskedFor(false));
    record.SetNeighborPersonData(PersonCareerManager::kPromotionMeter, 800);
    EXPECT_TRUE(careers.IsRaiseAvailableWhenAskedFor(false));
    // One raise for each level: with the mark set, the full meter no longer helps.
    careers.SetRaiseReceived(false, true);
    EXPECT_FALSE(careers.IsRaiseAvailableWhenAskedFor(false));
    // A new level forgets the raise and the meter.
    careers.UpdateJobLevel(4, false);
    // The meter has to be filled again, because the level change emptied it.
    record.SetNeighborPersonData(PersonCareerManager::kPromotionMeter, 800);
    EXPECT_TRUE(careers.IsRaiseAvailableWhenAskedFor(false));
}

TEST_F(Careers, JoiningWithinTwoHoursOfTheShiftSkipsIt)
{
    struct Case
    {
        int hour;
        int minute;
        int skip;
    };
    // The office starts at 9, so 7:00 is exactly two hours ahead and already skips the shift,
    // while 6:59 does not. Noon lies inside the shift and skips it as well.
    for (Case c : {Case{6, 59, 0}, Case{7, 0, 1}, Case{12, 0, 1}})
    {
        // The clock must be set before the join, which is where the skip is decided.
        SetClock(c.hour, c.minute);
        Neighbor& record = NewRecord();
        ASSERT_TRUE(CareerGame::Careers(record).JoinCareer(kOffice, 0, false));
        EXPECT_EQ(record.GetNeighborPersonData(PersonCareerManager::kSkipNextShift), c.skip)
            << c.hour << ":" << c.minute;
    }
}

TEST_F(Careers, LevelChanges)
{
    Neighbor& record = NewRecord();
    PersonCareerManager& careers = CareerGame::Careers(record);
    ASSERT_TRUE(careers.JoinCareer(kOffice, 5, false));
    record.SetNeighborPersonData(PersonCareerManager::kPromotionMeter, 300);
    careers.UpdateJobLevel(5, false);
    EXPECT_EQ(record.GetNeighborPersonData(PersonCareerManager::kPromotionMeter), 300) << "same level: ignored";
    // Levels run from 0 to 9, so 10 is ignored and the tav stays at 5.
    careers.UpdateJobLevel(10, false);
    EXPECT_EQ(careers.GetJobLevel(false), 5);
    // Demotions are counted by the change and not by the levels lost: 5 to 3 and 3 to 2 make two.
    // The promotion to 4 sets the count back to 0.
    careers.UpdateJobLevel(3, false);
    careers.UpdateJobLevel(2, false);
    EXPECT_EQ(record.GetNeighborPersonData(PersonCareerManager::kDemotionsInARow), 2);
    careers.UpdateJobLevel(4, false);
    EXPECT_EQ(record.GetNeighborPersonData(PersonCareerManager::kDemotionsInARow), 0);

    // School takes the same level again as a reset of its meter.
    Neighbor& pupil = NewRecord();
    ASSERT_TRUE(CareerGame::Careers(pupil).JoinCareer(kSchool, 5, false));
    pupil.SetNeighborPersonData(PersonCareerManager::kPromotionMeter, 300);
    CareerGame::Careers(pupil).UpdateJobLevel(5, false);
    EXPECT_EQ(pupil.GetNeighborPersonData(PersonCareerManager::kPromotionMeter), 0);
}

TEST_F(Careers, TheSelectionOffersEveryCareerButSchoolAndTheCurrentOne)
{
    PersonCareerManager& careers = Fresh();
    // Being fired at 7 leaves a history from which the shop is offered at 5. This ties the
    // selection to the same rule as rejoining.
    ASSERT_TRUE(careers.JoinCareer(kShop, 7, false));
    ASSERT_TRUE(careers.LeaveCareer(JobHistory::kFired, false));
    ASSERT_TRUE(careers.JoinCareer(kOffice, 1, false));
    // As the tree's primitive asks: the dialog goes up, then the screen.
    cXObject::WaitForModalAnswer();
    careers.SelectCareer();
    ASSERT_TRUE(screens.IsSelectionOpen());
    // The office is left out as the current career and school is not offered, so the shop is the
    // only entry.
    EXPECT_EQ(screens.GetOfferedJobs(), (std::map<short, short>{{kShop, 5}}));
    careers.SelectCareer(); // already open: nothing
    screens.AnswerSelections();
    EXPECT_FALSE(careers.IsSelectionOpen());
    // The answer reaches the waiting dialog as code 1, and the manager keeps the chosen career and
    // level for whoever asks next.
    EXPECT_EQ(cXObject::overrideDialogReturnCode, 1);
    EXPECT_EQ(careers.GetCareerIDSelected(), kShop);
    EXPECT_EQ(careers.GetJobLevelSelected(), 5);

    // One career asked for, which is the current one: nothing to offer.
    cXObject::TakeDialogAnswer();
    cXObject::WaitForModalAnswer();
    careers.SelectCareer(kOffice);
    EXPECT_FALSE(screens.IsSelectionOpen());
    // With nothing to offer no screen opens, yet the dialog still gets its answer, 0, and does not
    // go on waiting.
    EXPECT_EQ(cXObject::overrideDialogReturnCode, 0);
}

TEST_F(Careers, AManagerThatGoesClosesItsScreen)
{
    Neighbor& record = NewRecord();
    CareerGame::Careers(record).SelectCareer();
    ASSERT_TRUE(screens.IsSelectionOpen());
    // Destroys the record and with it the manager while the screen is still open.
    records.clear();
    EXPECT_FALSE(screens.IsSelectionOpen());
    // Nothing is compared here. The answer must simply not reach the manager that is gone.
    screens.AnswerSelections();
}

// ---------------------------------------------------------------------------
// Carpools

TEST_F(Careers, AMidnightShiftIsAnnouncedAtTenAndFetchedAtEleven)
{
    // At noon the midnight shift is twelve hours off, so the join does not mark it to be skipped.
    // With that mark set the car would stay idle.
    SetClock(12, 0);
    Neighbor& record = NewRecord();
    households.selected = &record;
    PersonCareerManager& careers = CareerGame::Careers(record);
    ASSERT_TRUE(careers.JoinCareer(kShop, 0, false));
    ASSERT_EQ(record.GetNeighborPersonData(PersonCareerManager::kSkipNextShift), 0);
    CarPool* carPool = careers.GetCarPool(false);
    ASSERT_NE(carPool, nullptr);
    // The second argument stays at noon while the clock moves on: before anyone has boarded, the
    // notice and the car follow the clock hour alone.
    const GameTime now = At(1, 12, 0);
    for (int hour = 12; hour < 22; ++hour)
        carPool->Update({hour, 30, 0}, now);
    EXPECT_EQ(carPool->GetState(), CarPool::kIdle);
    carPool->Update({22, 0, 0}, now);
    EXPECT_TRUE(carPool->HasBeenNotified());
    // One notice in all, sent two hours before the start.
    ASSERT_EQ(screens.notices.size(), 1u);
    EXPECT_EQ(screens.notices[0].text, CareerDataManager::kCarpoolWork1Hour);
    carPool->Update({22, 59, 0}, now);
    EXPECT_TRUE(careers.HasCarpoolBeenNotified());
    carPool->Update({23, 0, 0}, now);
    EXPECT_TRUE(careers.IsCarpoolSent());
    carPool->Update({23, 5, 0}, At(1, 23, 5));
    // Boarding takes place at 23:05, the time of the update just before. Midnight plus six hours
    // plus thirty minutes gives 06:30 on day 2. Counting from boarding would give 05:35, which is
    // why that minute is tried first below.
    careers.SignalCarpoolEntered();
    EXPECT_EQ(carPool->GetState(), CarPool::kAtWork);
    // Boarded early, home half an hour after the six hours from midnight,
    // not six and a half hours after boarding.
    carPool->Update({5, 35, 1}, At(2, 5, 35));
    EXPECT_EQ(carPool->GetState(), CarPool::kAtWork);
    carPool->Update({6, 29, 1}, At(2, 6, 29));
    EXPECT_EQ(carPool->GetState(), CarPool::kAtWork);
    carPool->Update({6, 30, 1}, At(2, 6, 30));
    EXPECT_EQ(carPool->GetState(), CarPool::kIdle);
    EXPECT_TRUE(screens.lateMessages.empty());
}

TEST_F(Careers, SkippingTheShiftKeepsTheCarpoolIdle)
{
    SetClock(12, 0);
    Neighbor& record = NewRecord();
    households.selected = &record;
    PersonCareerManager& careers = CareerGame::Careers(record);
    ASSERT_TRUE(careers.JoinCareer(kShop, 0, false));
    // Joining at noon leaves this at 0, so it is set by hand. Both the notice hour and the car's
    // hour must then pass without effect.
    record.SetNeighborPersonData(PersonCareerManager::kSkipNextShift, 1);
    for (int hour : {22, 23})
        careers.GetCarPool(false)->Update({hour, 0, 0}, GameTime(0));
    EXPECT_EQ(careers.GetCarPool(false)->GetState(), CarPool::kIdle);
    EXPECT_TRUE(screens.notices.empty());
}

TEST_F(Careers, AMissedCarIsLateAtTheStartHour)
{
    SetClock(12, 0);
    Neighbor& record = NewRecord();
    households.selected = &record;
    PersonCareerManager& careers = CareerGame::Careers(record);
    ASSERT_TRUE(careers.JoinCareer(kShop, 0, false));
    // Nobody boards between 23 and 0: SignalCarpoolEntered is not called, so the car is still
    // waiting when the shift starts, and that brings the one late message.
    for (int hour : {22, 23, 0})
        careers.GetCarPool(false)->Update({hour, 0, 0}, GameTime(0));
    ASSERT_EQ(screens.lateMessages.size(), 1u);
    EXPECT_EQ(screens.lateMessages[0].text, CareerDataManager::kCarpoolLate);
}

// ---------------------------------------------------------------------------
// Save record

std::vector<unsigned char> Write(PersonCareerManager& careers, int version)
{
    // The first pass runs without a buffer and only counts. The second writes into a buffer of
    // just that size, so it fails if it needs more room than was counted.
    ReconBuffer counter(nullptr, 0, ReconBuffer::kCount);
    careers.DoStream(&counter, version);
    std::vector<unsigned char> bytes(static_cast<std::size_t>(counter.GetPosition()));
    ReconBuffer writer(bytes.data(), static_cast<int>(bytes.size()), ReconBuffer::kWrite);
    careers.DoStream(&writer, version);
    EXPECT_FALSE(writer.Failed());
    return bytes;
}

// Takes the bytes by value because the buffer wants a pointer it may write through, and the shared
// test records must stay as they are.
bool Read(PersonCareerManager& careers, std::vector<unsigned char> bytes, int version)
{
    ReconBuffer reader(bytes.data(), static_cast<int>(bytes.size()), ReconBuffer::kRead);
    careers.DoStream(&reader, version);
    // A good read has to use up the whole record. After a failure the position is compared with
    // itself, so only the return value speaks then.
    EXPECT_EQ(reader.GetPosition(), reader.Failed() ? reader.GetPosition() : static_cast<int>(bytes.size()));
    return !reader.Failed();
}

std::vector<unsigned char> Zeros(std::size_t n)
{
    return std::vector<unsigned char>(n, 0);
}

std::vector<unsigned char> Concat(std::vector<unsigned char> a, const std::vector<unsigned char>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Main career 1 at level 2, no part-time job.
const std::vector<unsigned char> kRecord223 = {
    1,    0, 0, 0, 1,    0,    0,    0,                                     // one history slot, present
    5,    0, 3, 0, 1,    0x77, 0,    0,    0,    0,                         // career 5, level 3, fired, boss 0x77, main
    1,    0, 2, 0,                                                          // one done action: 2
    2,    0, 0, 0, 0x10, 0,    0,    0,    0x11, 0, 0, 0,                   // two coworkers
    0,    0, 0, 0,                                                          // no subordinates
    0x20, 0, 0, 0, 0x21, 0,    0,    0,                                     // boss, previous boss
    2,    0, 4,                                                             // grades A and F
    1,                                                                      // raise received
    0,    0, 0, 0, 0,    0,    0,    0,    0,    0, 0, 0, 0, 0, 0, 0, 0, 0, // part-time: empty lists, no bosses
    0,                                                                      // no part-time raise
    1,                                                                      // colleagues checked
    100,  0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF,                                  // meal and detention ticks
    1,    3,                                                                // main carpool: notified, car model 3
};

TEST_F(Careers, TheRecordByteForByte)
{
    Neighbor& record = NewRecord();
    // The career and level are not part of the bytes. Reading needs the career id to know that the
    // last two bytes are the main carpool.
    record.SetNeighborPersonData(PersonCareerManager::kCareerID, kOffice);
    record.SetNeighborPersonData(PersonCareerManager::kJobLevel, 2);
    PersonCareerManager& careers = CareerGame::Careers(record);
    ASSERT_TRUE(Read(careers, kRecord223, 223));
    ASSERT_NE(careers.GetJobHistoryForCareer(5, false), nullptr);
    EXPECT_EQ(careers.GetJobHistoryForCareer(5, false)->GetBossGUID(), 0x77);
    EXPECT_EQ(careers.GetCoworkers(false), (std::vector<int>{0x10, 0x11}));
    EXPECT_EQ(careers.GetBoss(false), 0x20);
    EXPECT_EQ(careers.GetSchoolGrades(), (std::vector<signed char>{0, 4}));
    ASSERT_NE(careers.GetCarPool(false), nullptr);
    EXPECT_EQ(careers.GetCarPool(false)->GetCarModel(), 3);
    // There is no part-time career on the record, so no carpool is read or made for it.
    EXPECT_EQ(careers.GetCarPool(true), nullptr);
    // Writing back what was read must give the same bytes, so a field that is read but dropped, or
    // written in another order, shows up here.
    EXPECT_EQ(Write(careers, 223), kRecord223);
}

TEST_F(Careers, AFetchingCarIsSavedAsNotified)
{
    SetClock(12, 0);
    Neighbor& record = NewRecord();
    PersonCareerManager& careers = CareerGame::Careers(record);
    ASSERT_TRUE(careers.JoinCareer(kShop, 0, false));
    // The shop's hours again: notified at 22, sent at 23, and saved before anyone boards.
    for (int hour : {22, 23})
        careers.GetCarPool(false)->Update({hour, 0, 0}, GameTime(0));
    ASSERT_TRUE(careers.IsCarpoolSent());
    const std::vector<unsigned char> saved = Write(careers, 226);
    // The record ends with the carpool's state and car model: the state is
    // the notice a reload turns a fetching car into, so that the record
    // saved again after the reload is the same.
    ASSERT_GE(saved.size(), 2u);
    EXPECT_EQ(saved[saved.size() - 2], CarPool::kNotified);
    EXPECT_TRUE(careers.IsCarpoolSent()) << "saving does not change the game";

    Neighbor& loaded = NewRecord();
    loaded.SetNeighborPersonData(PersonCareerManager::kCareerID, kShop);
    PersonCareerManager& again = CareerGame::Careers(loaded);
    ASSERT_TRUE(Read(again, saved, 226));
    EXPECT_TRUE(again.HasCarpoolBeenNotified());
    EXPECT_EQ(again.GetCarPool(false)->GetCarModel(), careers.GetCarPool(false)->GetCarModel());
    // Not sent again before the next carpool hour.
    again.GetCarPool(false)->Update({0, 0, 0}, GameTime(0));
    EXPECT_FALSE(again.IsCarpoolSent());
    // 23 is the shop's carpool hour, and the reloaded notice is enough for the car to be sent
    // then.
    again.GetCarPool(false)->Update({23, 0, 0}, GameTime(0));
    EXPECT_TRUE(again.IsCarpoolSent());
}

// A game saved during a shift has no return time in its record: the first
// update after the load takes it from the job's hours, so the car comes when
// the shift is over, not at once, and not never.
TEST_F(Careers, AShiftReadFromASaveEndsWithTheCarHomeAtItsHour)
{
    // Game seconds of a clock time: the epoch is 06:30 of day 1.
    struct Case
    {
        const char* name;
        int career;
        int day, hour, minute;
        GameTime home;
    };
    // The car is home half an hour after the shift: 9 + 8 hours gives 17:30 for the office, 0 + 6
    // gives 6:30 for the shop. At 23:30 on day 2 the shop shift meant is the one starting at
    // midnight, so the return falls on day 3, while at 3:00 on day 2 it is the shift already
    // running.
    const Case cases[] = {
        {"mid-shift", kOffice, 2, 12, 0, At(2, 17, 30)},
        {"boarded before the start", kOffice, 2, 8, 20, At(2, 17, 30)},
        {"the first minute", kOffice, 2, 9, 0, At(2, 17, 30)},
        {"the shift long over", kOffice, 2, 23, 0, At(2, 17, 30)},
        {"after midnight", kShop, 2, 3, 0, At(2, 6, 30)},
        {"boarded before midnight", kShop, 2, 23, 30, At(3, 6, 30)},
    };
    for (const Case& c : cases)
    {
        Neighbor& record = NewRecord();
        record.SetNeighborPersonData(PersonCareerManager::kCareerID, c.career);
        PersonCareerManager& careers = CareerGame::Careers(record);
        // 47 zero bytes are a record with nothing in it. The two after them are the carpool: at
        // work, with car model 4.
        ASSERT_TRUE(Read(careers, Concat(Zeros(47), {CarPool::kAtWork, 4}), 216)) << c.name;
        CarPool& carPool = *careers.GetCarPool(false);
        const GameTime loaded = At(c.day, c.hour, c.minute);
        carPool.Update({c.hour, c.minute, 0}, loaded);
        EXPECT_EQ(carPool.GetReturnTime().GetSeconds(), c.home.GetSeconds()) << c.name;
        // When the return time has already passed at loading, the same update that works it out
        // also sends the car home.
        if (!(loaded < c.home))
        {
            EXPECT_EQ(carPool.GetState(), CarPool::kIdle) << c.name;
            continue;
        }
        EXPECT_EQ(carPool.GetState(), CarPool::kAtWork) << c.name << ": no car before the shift is over";
        // The clock argument is just the next hour, with 23 wrapping to 0, and does not fit the
        // game time beside it. What decides the return is the game time: shortly before home the
        // car stays, at home it goes.
        carPool.Update({(c.hour + 1) % 24, 0, 0}, c.home + (-2));
        EXPECT_EQ(carPool.GetState(), CarPool::kAtWork) << c.name;
        carPool.Update({0, 0, 0}, c.home);
        EXPECT_EQ(carPool.GetState(), CarPool::kIdle) << c.name << ": the car home";
    }
}

// The car home does not leave a tav behind who is still inside: one staying
// late, or a pupil who aged out of school during the day and left it.
TEST_F(Careers, TheCarHomeWaitsForWhoeverIsStillInside)
{
    struct Case
    {
        const char* name;
        int career;
        bool leaves;
    };
    for (const Case c : {Case{"staying late", kOffice, false}, Case{"graduated inside", kSchool, true}})
    {
        // At 20:00 both shifts are over and the next start is more than two hours away, so the
        // join does not mark the shift to be skipped.
        SetClock(20, 0);
        Neighbor& record = NewRecord();
        PersonCareerManager& careers = CareerGame::Careers(record);
        ASSERT_TRUE(careers.JoinCareer(c.career, 0, false)) << c.name;
        CarPool* carPool = careers.GetCarPool(false);
        const int start = c.career == kSchool ? 8 : 9;
        // Two hours before the start brings the notice and one hour before brings the car, which
        // has to be there before it can be entered.
        carPool->Update({start - 2, 0, 0}, At(2, start - 2, 0));
        carPool->Update({start - 1, 0, 0}, At(2, start - 1, 0));
        careers.SignalCarpoolEntered();
        ASSERT_EQ(carPool->GetState(), CarPool::kAtWork) << c.name;
        // Set by hand to say that the tav is inside; this is what holds the car back below.
        record.SetNeighborPersonData(PersonCareerManager::kAtWork, 1);
        if (c.leaves)
        {
            ASSERT_TRUE(careers.LeaveCareer(JobHistory::kGraduated, false));
            EXPECT_EQ(careers.GetCarPool(false), nullptr);
            // Leaving takes the car out of GetCarPool, but it stays reachable as the ride home
            // until it has been sent.
            carPool = careers.GetRideHome(false);
            ASSERT_NE(carPool, nullptr) << c.name << ": the ride home outlives the career";
            // Leaving the career ends the work day: the car is sent at the
            // next transport update.
            EXPECT_FALSE(careers.IsAtWork());
            careers.UpdateTransportation();
            EXPECT_EQ(careers.GetRideHome(false), nullptr) << c.name << ": sent once out";
            continue;
        }
        // The office car was due at 17:30. At 19:00 it still waits because the tav is inside, and
        // the first update after the tav comes out sends it.
        carPool->Update({19, 0, 0}, At(2, 19, 0));
        EXPECT_EQ(carPool->GetState(), CarPool::kAtWork) << c.name << ": not while inside";
        record.SetNeighborPersonData(PersonCareerManager::kAtWork, 0);
        carPool->Update({19, 1, 0}, At(2, 19, 1));
        EXPECT_EQ(carPool->GetState(), CarPool::kIdle) << c.name << ": sent once out";
        EXPECT_EQ(careers.GetRideHome(false), nullptr) << c.name;
    }
}

TEST_F(Careers, OlderRecords)
{
    struct Case
    {
        const char* name;
        int version;
        std::vector<unsigned char> bytes;
        bool notified;
    };
    // Version 177 has one entry in the old history map, which is read past and not kept. Version
    // 178 has no carpool bytes. In version 216 the closing 1 and 4 are the state notified and the
    // car model.
    const Case cases[] = {
        // The old history map (dropped), the lists, the word of 144 to 222,
        // grades and the raise.
        {"177", 177, Concat({1, 0, 0, 0, 1, 0, 0, 0, 5, 0, 0, 0, 3, 0, 1, 0x77, 0, 0, 0}, Zeros(24)), false},
        {"178", 178, Zeros(47), false},
        {"216", 216, Concat(Zeros(47), {1, 4}), true},
    };
    for (const Case& c : cases)
    {
        Neighbor& record = NewRecord();
        record.SetNeighborPersonData(PersonCareerManager::kCareerID, kOffice);
        PersonCareerManager& careers = CareerGame::Careers(record);
        EXPECT_TRUE(Read(careers, c.bytes, c.version)) << c.name;
        EXPECT_TRUE(careers.GetJobHistory().empty()) << c.name;
        // An employed person has its carpool whether or not the save had one.
        ASSERT_NE(careers.GetCarPool(false), nullptr) << c.name;
        EXPECT_EQ(careers.HasCarpoolBeenNotified(), c.notified) << c.name;
        // The 177 record cannot come back byte for byte because its old map was dropped. The
        // others can, and the carpool made on loading must not add bytes to a 178 record, which
        // has no place for it.
        if (c.version >= 178)
        {
            EXPECT_EQ(Write(careers, c.version), c.bytes) << c.name;
        }
    }
}

TEST_F(Careers, TheCarpoolRecordFollowsTheSavedCareerNotTheDatabase)
{
    // Career 9 is not in the database: its slot still carries a carpool.
    Neighbor& record = NewRecord();
    record.SetNeighborPersonData(PersonCareerManager::kCareerID, 9);
    record.SetNeighborPersonData(PersonCareerManager::kPartTimeCareerID, kShop);
    record.SetNeighborPersonData(PersonCareerManager::kPartTimeJobLevel, 3); // beyond a part-time job
    std::vector<unsigned char> bytes = kRecord223;
    PersonCareerManager& careers = CareerGame::Careers(record);
    EXPECT_TRUE(Read(careers, bytes, 223));
    EXPECT_NE(careers.GetCarPool(false), nullptr);
    // The bytes hold one carpool only. Had the part-time slot claimed one as well, the read would
    // have run out of bytes and failed.
    EXPECT_EQ(careers.GetCarPool(true), nullptr);
}

TEST_F(Careers, CountsBeyondTheBytesAreRefused)
{
    struct Case
    {
        const char* name;
        int version;
        std::vector<unsigned char> bytes;
    };
    // Each count asks for more than is there: 0x7FFFFFFF history slots, 65536 map entries, 32767
    // actions, 16 coworkers and 9 grades, with no bytes after them. The zeros before a count are
    // the empty fields that come first. The last record lacks only its car model.
    const Case cases[] = {
        {"history", 223, {0xFF, 0xFF, 0xFF, 0x7F}},
        {"old map", 177, {0x00, 0x00, 0x01, 0x00}},
        {"done actions", 223, {0, 0, 0, 0, 0xFF, 0x7F}},
        {"coworkers", 223, {0, 0, 0, 0, 0, 0, 0x10, 0, 0, 0}},
        {"grades", 223, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 9}},
        {"truncated carpool", 223, std::vector<unsigned char>(kRecord223.begin(), kRecord223.end() - 1)},
    };
    for (const Case& c : cases)
    {
        Neighbor& record = NewRecord();
        record.SetNeighborPersonData(PersonCareerManager::kCareerID, kOffice);
        EXPECT_FALSE(Read(CareerGame::Careers(record), c.bytes, c.version)) << c.name;
    }
}

// Reading appends the done actions, so two reads can hold more than the
// 16-bit count says; the record keeps the first 32767 and still reads whole.
TEST_F(Careers, AppendedDoneActionsBeyondTheCountAreCut)
{
    std::vector<unsigned char> bytes = {0, 0, 0, 0, 0xFF, 0x4F}; // no history, 20479 done actions
    // An action takes two bytes, so 20479 of them need 40958.
    bytes.resize(bytes.size() + 2 * 0x4FFF, 7);
    // An empty record has 47 bytes; less the 4 of the history count and the 2 of the action count,
    // 41 remain.
    bytes.resize(bytes.size() + 41, 0); // the rest of a version 178 record, all empty
    PersonCareerManager& careers = Fresh();
    ASSERT_TRUE(Read(careers, bytes, 178));
    // The second read into the same manager makes 40958 actions, more than a signed 16-bit count
    // can hold.
    ASSERT_TRUE(Read(careers, bytes, 178));
    ASSERT_EQ(careers.GetDoneActions(false).size(), 2u * 0x4FFF);
    const std::vector<unsigned char> saved = Write(careers, 178);
    // The count follows the 4 bytes of the empty history, low byte first: 0xFF and 0x7F are 32767.
    EXPECT_EQ(saved[4], 0xFF);
    EXPECT_EQ(saved[5], 0x7F);
    PersonCareerManager& again = Fresh();
    // Reading back checks the cut itself. If more actions had been written than the count says,
    // the fields after them would be read from the wrong place.
    ASSERT_TRUE(Read(again, saved, 178));
    EXPECT_EQ(again.GetDoneActions(false).size(), 0x7FFFu);
}

// The autonomy asks the person's record: a shop job from midnight for six
// hours at the harbour's door, and its carpool at ten and eleven.
class CareerAutonomy : public lifetest::CareerGame
{
protected:
    CareerAutonomy() : CareerGame({Workplace()}), live(new cXPerson(nullptr)), person(*live)
    {
        person.SetNeighbor(&record);
    }
    ~CareerAutonomy() override
    {
        // Objects go through their own destruction only.
        live->DestroyObject();
        // The grid is reached through a static call and does not go with the person, so it is
        // dropped once the person is gone.
        cXPerson::DeleteCollisionGrid();
    }
    static CareerSpec Workplace()
    {
        CareerSpec shop = Levels(kShop, 3, EveryDay(0, 6));
        shop.workplace = 0x7A3C0042;
        return shop;
    }

    Neighbor& record = NewRecord();
    // Members are set up in the order they are declared, so this pointer has to stand before the
    // reference bound to what it points at.
    cXPerson* live;
    cXPerson& person;
    CareerAutonomyServices autonomy;
};

TEST_F(CareerAutonomy, JobsWorkplacesAndCarpoolsComeFromTheRecord)
{
    // 0 is a real start hour, so both begin at -1 to show that GetJob has filled them in.
    int start = -1;
    int length = -1;
    EXPECT_FALSE(autonomy.GetJob(&person, false, start, length));
    EXPECT_EQ(autonomy.GetWorkplaceGUID(&person, false), 0u);
    EXPECT_FALSE(autonomy.GetJob(nullptr, false, start, length));

    SetClock(12, 0);
    ASSERT_TRUE(CareerGame::Careers(record).JoinCareer(kShop, 1, false));
    ASSERT_TRUE(autonomy.GetJob(&person, false, start, length));
    EXPECT_EQ(start, 0);
    EXPECT_EQ(length, 6);
    EXPECT_FALSE(autonomy.GetJob(&person, true, start, length));
    // From noon to the shop's start at midnight is 720 minutes.
    EXPECT_EQ(autonomy.GetMinutesUntilWork(&person, false), 12 * 60);
    EXPECT_EQ(autonomy.GetWorkplaceGUID(&person, false), 0x7A3C0042u);
    EXPECT_EQ(autonomy.GetWorkplaceGUID(&person, true), 0u);

    CarPool& carPool = *CareerGame::Careers(record).GetCarPool(false);
    EXPECT_FALSE(autonomy.HasCarpoolBeenNotified(&person));
    // 22 is two hours before the start: the notice has been given but no car is out yet.
    carPool.Update({22, 0, 0}, GameTime(0));
    EXPECT_TRUE(autonomy.HasCarpoolBeenNotified(&person));
    EXPECT_FALSE(autonomy.IsCarpoolOnTheWay(&person));
    carPool.Update({23, 0, 0}, GameTime(0));
    // The carpool is sent, but the record has no home lot, so no car set
    // off: only the car itself on its way to the pickup counts.
    EXPECT_TRUE(CareerGame::Careers(record).IsCarpoolSent());
    EXPECT_FALSE(autonomy.IsCarpoolOnTheWay(&person));
    // No car waits at the door: there is nothing to get into.
    Interaction getIn;
    EXPECT_FALSE(autonomy.GetCarpoolInteraction(&person, getIn));
}

} // namespace
