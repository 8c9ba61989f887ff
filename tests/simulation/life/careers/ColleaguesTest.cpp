/*
 * Checks how workers are linked to coworkers, bosses and subordinates, and how pupils are graded,
 * detained and graduated. The Town fixture makes a neighborhood with three careers, and Play
 * chooses the household being played, which decides whether a join or a check hands out
 * colleagues. Tests create people with Person, drive their career managers through Of, and let
 * ExpectConsistent walk the town to compare the links from both ends. School adds a pupil of the
 * played household and counts calls in the life services' log. Part of the setup is global, so the
 * fixture sets it in its constructor and undoes it in its destructor.
 */
#include "simulation/base/save/NghResFile.h"
#include "simulation/town/household/Family.h"
#include "simulation/town/neighborhood/Neighborhood.h"
#include "simulation/town/services/NeighborhoodServices.h"
#include "tests/simulation/life/careers/CareerGame.h"
#include "tests/simulation/town/TownFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

using namespace Simulation::Careers;
using lifetest::JobSpec;

namespace
{

constexpr int kOffice = 1;
constexpr int kShop = 2;
constexpr int kSchool = CareerDataManager::cSchoolCareerID;
using P = PersonCareerManager;

// Holds the record's ID and not its pointer, so an entry can be compared without touching the
// record itself.
struct Heard
{
    short record;
    unsigned short id;
    int value;
};

// Every wish notification with the record that heard it.
class WishLog : public NeighborhoodServices
{
public:
    int NotifyWishes(Neighbor* record, const Wishes::Notification& n) override
    {
        heard.push_back({record->GetID(), static_cast<unsigned short>(n.id), n.value});
        return 0;
    }
    // Matches the record and the notification id but not the value. The list grows through a test,
    // so a test that counts case by case has to clear it first.
    int Count(const Neighbor& record, unsigned short id) const
    {
        return static_cast<int>(std::count_if(
            heard.begin(), heard.end(), [&](const Heard& h) { return h.record == record.GetID() && h.id == id; }));
    }
    std::vector<Heard> heard;
};

JobSpec Daily()
{
    JobSpec job;
    // All seven days are set, so a test need not care which weekday its clock falls on.
    job.days = {1, 1, 1, 1, 1, 1, 1};
    return job;
}

class Town : public lifetest::CareerGame
{
protected:
    Town()
        : CareerGame({lifetest::Levels(kOffice, 10, Daily()), lifetest::Levels(kShop, 10, Daily()),
                      lifetest::Levels(kSchool, 10, Daily())})
    {
        // The number is a static that outlives the fixture, so the old value is kept for the
        // destructor. Eight is also the size of the fullest household here: the pupil and the
        // seven tavs of the grade cases.
        mSavedPerFamily = NghResFile::s_nNumTavsPerFamily;
        NghResFile::s_nNumTavsPerFamily = 8;
        SetNeighborhoodServices(&wishes);
        // The fixed seed repeats the same std::rand sequence on each run with the same library, so
        // a failing step of the sweep comes back at the same number.
        std::srand(7);
    }
    ~Town() override
    {
        GetNeighborhood()->Unload();
        // The log is a member and is destroyed right after this body, so the global pointer has to
        // let go of it here.
        SetNeighborhoodServices(nullptr);
        NghResFile::s_nNumTavsPerFamily = mSavedPerFamily;
    }

    // AddNewCharacter hands the record out through the pointer and returns 0 on success. The
    // default of 30 days gives a grown-up; the school tests pass lower ages. With a null family
    // the person stays without a household. EXPECT_ is used because ASSERT_ can return only from a
    // void function.
    Neighbor& Person(Family* family, int days = 30)
    {
        Neighbor* record = nullptr;
        EXPECT_EQ(GetNeighborhood()->AddNewCharacter(&record, false), 0);
        record->SetNeighborPersonData(Neighbor::kAgeInDays, static_cast<short>(days));
        if (family)
        {
            EXPECT_EQ(GetNeighborhood()->AddToFamily(record, family), 0);
        }
        return *record;
    }
    Family* Household() { return GetNeighborhood()->MakeNewFamily(); }
    // Changes only who counts as played from now on. Links made earlier stay as they are, and
    // tests use that by joining people first and calling Play later.
    void Play(Family* family) { households.active = family->GetFamilyNumber(); }
    static PersonCareerManager& Of(const Neighbor* record) { return *GetPersonCareerManager(record); }
    static Neighbor* Find(int guid) { return GetNeighborhood()->FindNeighborByGUID(guid); }

    // Every coworker link is mutual, and a boss lists exactly the tavs of
    // its career that name it.
    void ExpectConsistent(const std::string& when)
    {
        Neighborhood* town = GetNeighborhood();
        for (auto it = town->NeighborsBegin(); it != town->NeighborsEnd(); ++it)
        {
            if (!*it)
                continue;
            const PersonCareerManager& careers = Of(*it);
            for (bool partTime : {false, true})
            {
                for (int guid : careers.GetCoworkers(partTime))
                {
                    // A guid with no neighbor behind it is passed over, so only links between
                    // people in town are compared.
                    if (Neighbor* other = Find(guid))
                    {
                        EXPECT_TRUE(Of(other).IsCoworkerOf((*it)->GetGUID(), partTime)) << when;
                    }
                }
                for (int guid : careers.GetSubordinates(partTime))
                {
                    if (Neighbor* other = Find(guid))
                    {
                        EXPECT_EQ(Of(other).GetBoss(partTime), (*it)->GetGUID()) << when;
                    }
                }
                // This is the way back from a subordinate to its boss. It is asked for only while
                // both work in the same career: an office worker may still name a boss who has
                // since moved to the shop, and that boss need not list it.
                if (Neighbor* boss = Find(careers.GetBoss(partTime));
                    boss && Of(boss).GetCareerID(partTime) == careers.GetCareerID(partTime))
                {
                    EXPECT_TRUE(Of(boss).IsBossOf((*it)->GetGUID(), partTime)) << when;
                }
            }
        }
    }

    // The constructor body registers this object's address, which works because members are built
    // before the body runs.
    WishLog wishes;
    CompiledCatalog catalog{""};

private:
    unsigned mSavedPerFamily = 0;
};

TEST_F(Town, AWorkerGetsTwoToFourCoworkersAndABossFromOtherHouseholds)
{
    Family* home = Household();
    Family* next = Household();
    Play(home);
    Neighbor& tav = Person(home);
    // The spouse takes the same career at the same level as the tav, so only the shared household
    // can keep it off the coworker list.
    Neighbor& spouse = Person(home);
    std::vector<Neighbor*> others;
    for (int i = 0; i < 6; ++i)
        others.push_back(&Person(next));
    ASSERT_TRUE(Of(&spouse).JoinCareer(kOffice, 5, false));
    ASSERT_TRUE(Of(others[0]).JoinCareer(kOffice, 6, false));
    ASSERT_TRUE(Of(&tav).JoinCareer(kOffice, 5, false));
    // The join above has already looked for colleagues, as the tav is of the played household.
    // Asking again must not pile up more: the bounds of two and four hold after both calls.
    Of(&tav).SetCoworkersAndBoss(kOffice, 5, false);
    const std::vector<int>& coworkers = Of(&tav).GetCoworkers(false);
    EXPECT_GE(coworkers.size(), 2u);
    EXPECT_LE(coworkers.size(), 4u);
    EXPECT_FALSE(Of(&tav).IsCoworkerOf(spouse.GetGUID(), false)) << "not of its own household";
    // The only worker at level 6 is the boss; the coworkers were hired.
    EXPECT_EQ(Of(&tav).GetBoss(false), others[0]->GetGUID());
    EXPECT_TRUE(Of(others[0]).IsBossOf(tav.GetGUID(), false));
    for (int guid : coworkers)
        EXPECT_EQ(Of(Find(guid)).GetCareerID(false), kOffice);
    ExpectConsistent("first check");

    // Another household's worker gets no colleagues of its own.
    PersonCareerManager& outside = Of(others[1]);
    // The level is read from the record because others[1] may have been hired above, at a level
    // this test does not choose.
    outside.SetCoworkersAndBoss(kOffice, static_cast<short>(outside.GetJobLevel(false)), false);
    // A boss of 0 means none.
    EXPECT_EQ(outside.GetBoss(false), 0);
}

// Joining, a tav of the played household meets its colleagues at once;
// one of another household has none until it works a shift as one of the
// played household.
TEST_F(Town, ThePlayedHouseholdMeetsItsColleaguesOnJoining)
{
    Family* home = Household();
    Family* next = Household();
    Play(home);
    Neighbor& tav = Person(home);
    std::vector<Neighbor*> others;
    for (int i = 0; i < 6; ++i)
        others.push_back(&Person(next));
    // The household being played is the other one, so this join must leave both the coworker list
    // and the boss empty.
    ASSERT_TRUE(Of(others[0]).JoinCareer(kShop, 4, false));
    EXPECT_TRUE(Of(others[0]).GetCoworkers(false).empty());
    EXPECT_EQ(Of(others[0]).GetBoss(false), 0);

    // SetCoworkersAndBoss is not called here, so the links below can come only from the join. A
    // tav at level 3 needs a boss at 4 or higher, which others[0] just meets.
    ASSERT_TRUE(Of(&tav).JoinCareer(kShop, 3, false));
    EXPECT_GE(Of(&tav).GetCoworkers(false).size(), 2u);
    EXPECT_LE(Of(&tav).GetCoworkers(false).size(), 4u);
    EXPECT_EQ(Of(&tav).GetBoss(false), others[0]->GetGUID()) << "the one worker above the tav";
    ExpectConsistent("joined");
}

// A coworker who works the career in the other kind is no boss for this
// one, however high its level there: it could not list the tav.
TEST_F(Town, ACoworkerOfTheOtherKindIsNotPromotedToBoss)
{
    Family* home = Household();
    Family* next = Household();
    Neighbor& tav = Person(home);
    Neighbor& worker = Person(next);
    // The worker has the office as its main job at level 5 and the shop part-time at level 2,
    // while the tav works part-time at the office at level 0. Looking at the career or the level
    // without the kind would make the worker seem fit to be boss.
    ASSERT_TRUE(Of(&worker).JoinCareer(kOffice, 5, false));
    ASSERT_TRUE(Of(&worker).JoinCareer(kShop, 2, true));
    ASSERT_TRUE(Of(&tav).JoinCareer(kOffice, 0, true));
    // Linked by hand, since both joined before Play was called and the joins were not meant to
    // bring colleagues.
    Of(&tav).AddCoworker(worker.GetGUID(), true);
    Play(home);
    Of(&tav).CheckBoss(kOffice, 0, true);
    // Only this worker is ruled out; whether someone else becomes the boss is left open.
    EXPECT_NE(Of(&tav).GetBoss(true), worker.GetGUID());
    EXPECT_TRUE(Of(&tav).IsCoworkerOf(worker.GetGUID(), true));
    ExpectConsistent("checked");
}

// A random walk of 300 steps over twelve people in three households. Each step picks the played
// household and a person, tries one of four operations and checks the links of the whole town.
// Refused joins and leaves belong to the walk, so their results are not looked at.
TEST_F(Town, ASweepOfJoinsAndLeavesKeepsTheLinks)
{
    std::vector<Family*> families = {Household(), Household(), Household()};
    std::vector<Neighbor*> people;
    for (Family* family : families)
        for (int i = 0; i < 4; ++i)
            people.push_back(&Person(family));
    for (int step = 0; step < 300; ++step)
    {
        Play(families[static_cast<std::size_t>(std::rand()) % families.size()]);
        Neighbor* who = people[static_cast<std::size_t>(std::rand()) % people.size()];
        PersonCareerManager& careers = Of(who);
        const bool partTime = std::rand() % 3 == 0;
        const int careerId = std::rand() % 2 ? kOffice : kShop;
        switch (std::rand() % 4)
        {
        case 0:
            // The + 1 brings the top level into the draw: with a maximum of 2 the remainder of 3
            // gives 0, 1 or 2.
            careers.JoinCareer(careerId, std::rand() % (CareerDataManager::MaximumJobLevel(partTime) + 1), partTime);
            break;
        case 1:
            careers.LeaveCareer(std::rand() % 3, partTime);
            break;
        case 2:
            if (!careers.IsUnemployed(partTime))
                careers.UpdateJobLevel(std::rand() % (CareerDataManager::MaximumJobLevel(partTime) + 1), partTime);
            break;
        default:
            // The check takes a career and a level, and an unemployed person has neither to pass.
            if (!careers.IsUnemployed(partTime))
                careers.SetCoworkersAndBoss(static_cast<short>(careers.GetCareerID(partTime)),
                                            static_cast<short>(careers.GetJobLevel(partTime)), partTime);
            break;
        }
        ExpectConsistent("step " + std::to_string(step));
        // Stops at the first broken step, because later steps would start from the broken links
        // and bury the message that matters.
        if (HasFailure())
            return;
    }
}

TEST_F(Town, ABossDemotedBelowTheTavIsReplaced)
{
    Family* home = Household();
    Family* next = Household();
    Neighbor& tav = Person(home);
    Neighbor& oldBoss = Person(next);
    Neighbor& newBoss = Person(next);
    ASSERT_TRUE(Of(&oldBoss).JoinCareer(kOffice, 7, false));
    // Joined outside the played household, the tav meets its boss at its
    // check alone, with no coworkers hired.
    ASSERT_TRUE(Of(&tav).JoinCareer(kOffice, 5, false));
    Play(home);
    Of(&tav).CheckBoss(kOffice, 5, false);
    ASSERT_EQ(Of(&tav).GetBoss(false), oldBoss.GetGUID());
    // Promoted above: kept.
    Of(&oldBoss).UpdateJobLevel(8, false);
    // A higher worker does not push out a boss who still qualifies: with the tav at 5, the boss at
    // 8 stays although a 9 is now there.
    ASSERT_TRUE(Of(&newBoss).JoinCareer(kOffice, 9, false));
    Of(&tav).CheckBoss(kOffice, 5, false);
    EXPECT_EQ(Of(&tav).GetBoss(false), oldBoss.GetGUID());
    // Demoted below: replaced, and the old one forgets its subordinate.
    Of(&oldBoss).UpdateJobLevel(4, false);
    // A tav at 5 needs a boss at 6 or higher. The old one is now at 4, so the check has to turn to
    // the worker at 9.
    Of(&tav).CheckBoss(kOffice, 5, false);
    EXPECT_EQ(Of(&tav).GetBoss(false), newBoss.GetGUID());
    EXPECT_FALSE(Of(&oldBoss).IsBossOf(tav.GetGUID(), false));
    EXPECT_TRUE(Of(&newBoss).IsBossOf(tav.GetGUID(), false));
    ExpectConsistent("replaced");
}

TEST_F(Town, TheLowestLevelABossMayHave)
{
    Family* home = Household();
    Neighbor& tav = Person(home);
    PersonCareerManager& careers = Of(&tav);
    struct Case
    {
        bool partTime;
        int level;
        int boss;
    };
    // The boss must stand one level above, but not beyond the top of the kind: main 8 gives 9 and
    // 9 stays 9, part-time 1 gives 2 and 2 stays 2.
    for (Case c : {Case{false, 8, 9}, Case{false, 9, 9}, Case{true, 1, 2}, Case{true, 2, 2}})
    {
        ASSERT_TRUE(careers.JoinCareer(kOffice, c.level, c.partTime));
        EXPECT_EQ(careers.GetMinimumBossLevel(c.partTime), c.boss) << c.partTime << " " << c.level;
        // Leaving frees the kind again; the next case's join would be refused while this job is
        // held.
        ASSERT_TRUE(careers.LeaveCareer(3, c.partTime));
    }
}

TEST_F(Town, TheBossOfALostJob)
{
    Family* home = Household();
    Family* next = Household();
    Play(home);
    Neighbor& tav = Person(home);
    Neighbor& boss = Person(next);
    ASSERT_TRUE(Of(&boss).JoinCareer(kShop, 9, false));
    // The same two people go through three ways of leaving. Each round joins the shop again and
    // needs the boss link in place before the job is lost.
    for (int leave : {0, 1, 2})
    {
        ASSERT_TRUE(Of(&tav).JoinCareer(kShop, 3, false));
        Of(&tav).CheckBoss(kShop, 3, false);
        ASSERT_EQ(Of(&tav).GetBoss(false), boss.GetGUID());
        ASSERT_TRUE(Of(&tav).LeaveCareer(leave, false));
        short careerId = 0;
        // The career is handed back through careerId and means something only when the answer is
        // true. Leave type 2 gives false although the same boss was on record.
        EXPECT_EQ(Of(&tav).IsAudienceTheBossOfLostJob(boss.GetGUID(), false, careerId), leave != 2) << leave;
        // The tav has held no part-time job, so the same person is not the boss of a lost one of
        // that kind.
        EXPECT_FALSE(Of(&tav).IsAudienceTheBossOfLostJob(boss.GetGUID(), true));
        if (leave != 2)
        {
            EXPECT_EQ(careerId, kShop);
        }
        EXPECT_FALSE(Of(&boss).IsBossOf(tav.GetGUID(), false)) << "a leaver is no subordinate";
    }
}

// ---------------------------------------------------------------------------
// School

class School : public Town
{
protected:
    School()
    {
        home = Household();
        // The household must be played before the pupil joins, so that the join is that of a
        // played tav.
        Play(home);
        pupil = &Person(home, 5);
        EXPECT_TRUE(Of(pupil).JoinCareer(kSchool, 5, false));
    }
    // Looks for whole log lines made from the ID of the current pupil. A test that works with
    // another tav has to point pupil at it first.
    int Topics(int topic) { return Count("AddTopic " + std::to_string(pupil->GetID()) + " " + std::to_string(topic)); }
    int Count(const std::string& call)
    {
        return static_cast<int>(std::count(GetLifeServices().calls.begin(), GetLifeServices().calls.end(), call));
    }
    Family* home = nullptr;
    Neighbor* pupil = nullptr;
};

TEST_F(School, HonorRollDetentionAndTheNotesOfGrades)
{
    constexpr int A = 0;
    constexpr int B = 1;
    constexpr int C = 2;
    constexpr int F = 4;
    // The numbers are what one new tav must show after its grades were added in order: the stored
    // honor roll count, the wish notifications heard, whether detention is due, and how often
    // topic 80 was added.
    struct Case
    {
        std::vector<unsigned char> grades;
        int honorRolls;
        int firstWish;
        int againWish;
        int middleBest;
        bool detention;
        int notHonorTopic;
    };
    // Three As make an honor roll and a fourth makes a second, heard as a different wish. In A, A,
    // A, B the first wish was heard, but the closing B sets the count back to 0 and brings topic
    // 80. The middleBest wish needs the middle grade to beat both neighbours, so C, A, B has it
    // and C, B, A does not. Two Fs mean detention, one does not.
    const Case cases[] = {
        {{A, A, A}, 1, 1, 0, 0, false, 0}, {{A, A, A, A}, 2, 1, 1, 0, false, 0}, {{A, A, A, B}, 0, 1, 0, 0, false, 1},
        {{F, F}, 0, 0, 0, 0, true, 0},     {{F}, 0, 0, 0, 0, false, 0},          {{C, A, B}, 0, 0, 0, 1, false, 1},
        {{C, B, A}, 0, 0, 0, 0, false, 1},
    };
    for (const Case& c : cases)
    {
        // Both logs are emptied so that each case counts its own entries alone.
        GetLifeServices().calls.clear();
        wishes.heard.clear();
        Neighbor& tav = Person(home, 10);
        pupil = &tav;
        ASSERT_TRUE(Of(&tav).JoinCareer(kSchool, 5, false));
        std::string what;
        for (unsigned char grade : c.grades)
        {
            Of(&tav).AddSchoolGrade(grade);
            what += std::to_string(grade);
        }
        EXPECT_EQ(tav.GetNeighborPersonData(P::kHonorRollCount), c.honorRolls) << what;
        EXPECT_EQ(wishes.Count(tav, 7963), c.firstWish) << what;
        EXPECT_EQ(wishes.Count(tav, 35509), c.againWish) << what;
        EXPECT_EQ(wishes.Count(tav, 0x4216), c.middleBest) << what;
        EXPECT_EQ(Of(&tav).ShouldGetDetentionToday(), c.detention) << what;
        EXPECT_EQ(Topics(80), c.notHonorTopic) << what;
    }
}

TEST_F(School, DetentionNeedsAMeterNotAboveTheRecordedOne)
{
    Of(pupil).AddSchoolGrade(4);
    Of(pupil).AddSchoolGrade(4);
    // The two Fs stay the same and only the meters differ: 11 against a recorded 10 spares the
    // pupil, 11 against 11 does not.
    pupil->SetNeighborPersonData(P::kPromotionMeter, 11);
    pupil->SetNeighborPersonData(P::kRecordedSchoolMeter, 10);
    EXPECT_FALSE(Of(pupil).ShouldGetDetentionToday());
    pupil->SetNeighborPersonData(P::kRecordedSchoolMeter, 11);
    EXPECT_TRUE(Of(pupil).ShouldGetDetentionToday());
    Of(pupil).GetDetention();
    // The length is counted in updates: the next test uses up one with each AtWorkUpdate.
    EXPECT_EQ(Of(pupil).GetDetentionTicks(), 3600);
}

TEST_F(School, TwoFsKeepThePupilTwoHoursAfterTheDay)
{
    Of(pupil).AddSchoolGrade(4);
    Of(pupil).AddSchoolGrade(4);
    pupil->SetNeighborPersonData(P::kAtWork, 1);
    SetClock(17, 0);
    // A result of 2 keeps the pupil in and 1 lets it go. This first update only starts the
    // detention, so the counter is still full afterwards.
    EXPECT_EQ(Of(pupil).AtWorkUpdate(), 2);
    EXPECT_EQ(Of(pupil).GetDetentionTicks(), 3600);
    SetClock(17, 1);
    int ticks = 1;
    // The clock stands at 17:01 throughout, so detention runs down by calls and not by time. 3599
    // updates return 2 and the 3600th ends it, which is the one the starting value of 1 accounts
    // for. The limit of 4000 ends the loop if the detention does not.
    while (Of(pupil).AtWorkUpdate() == 2 && ticks < 4000)
        ++ticks;
    EXPECT_EQ(ticks, 3600);
    // -1 means that no detention is running.
    EXPECT_EQ(Of(pupil).GetDetentionTicks(), -1);
    // A single F lets the pupil go home with the bell.
    Neighbor& other = Person(home, 5);
    ASSERT_TRUE(Of(&other).JoinCareer(kSchool, 5, false));
    Of(&other).AddSchoolGrade(4);
    other.SetNeighborPersonData(P::kAtWork, 1);
    SetClock(17, 0);
    EXPECT_EQ(Of(&other).AtWorkUpdate(), 1);
}

TEST_F(School, GraduationSetsThePayForLife)
{
    // The two ends of the ten levels: leaving school at 0 costs 10, leaving at 9 adds 25.
    for (auto [level, adjustment] : {std::pair{0, -10}, std::pair{9, 25}})
    {
        Neighbor& teen = Person(home, 14);
        ASSERT_TRUE(Of(&teen).JoinCareer(kSchool, level, false));
        Of(&teen).GraduateFromSchool();
        EXPECT_EQ(teen.GetNeighborPersonData(P::kSchoolPayAdjustment), adjustment) << level;
        EXPECT_FALSE(Of(&teen).IsInSchoolCareer());
        ASSERT_NE(Of(&teen).GetJobHistoryForCareer(kSchool, false), nullptr);
        EXPECT_EQ(Of(&teen).GetJobHistoryForCareer(kSchool, false)->GetLeaveType(), JobHistory::kGraduated);
    }
}

TEST_F(School, ATeenOutsideTheActiveHouseholdGraduatesWithoutADialog)
{
    Family* next = Household();
    Neighbor& teen = Person(next, 14);
    ASSERT_TRUE(Of(&teen).JoinCareer(kSchool, 9, false));
    // Home is the played household, so this teen is not asked and gets the same 25 as a direct
    // graduation from level 9.
    Of(&teen).AskContinueInSchool();
    EXPECT_FALSE(Of(&teen).IsInSchoolCareer());
    EXPECT_EQ(teen.GetNeighborPersonData(P::kSchoolPayAdjustment), 25);
    // One of the played household stays until the player answers.
    Neighbor& ours = Person(home, 14);
    ASSERT_TRUE(Of(&ours).JoinCareer(kSchool, 9, false));
    Of(&ours).AskContinueInSchool();
    EXPECT_TRUE(Of(&ours).IsInSchoolCareer());
}

TEST_F(School, ClassmatesAreOfTheSameAgeAndTheTeacherIsHired)
{
    Family* next = Household();
    Neighbor& classmate = Person(next, 5);
    Neighbor& older = Person(next, 12);
    Person(next, 30); // an unemployed grown-up, hired as teacher
    ASSERT_TRUE(Of(&classmate).JoinCareer(kSchool, 5, false));
    // The older pupil is at the same level 5, so only its age, 12 against 5, can keep it off the
    // list.
    ASSERT_TRUE(Of(&older).JoinCareer(kSchool, 5, false));
    // The pupil joined in the fixture's constructor, before these people existed, so the search
    // has to be run again.
    Of(pupil).SetCoworkersAndBoss(kSchool, 5, false);
    EXPECT_TRUE(Of(pupil).IsCoworkerOf(classmate.GetGUID(), false));
    EXPECT_TRUE(Of(&classmate).IsCoworkerOf(pupil->GetGUID(), false));
    EXPECT_FALSE(Of(pupil).IsCoworkerOf(older.GetGUID(), false));
    Neighbor* teacher = Find(Of(pupil).GetBoss(false));
    ASSERT_NE(teacher, nullptr);
    EXPECT_EQ(Of(teacher).GetCareerID(false), kSchool);
    // The teacher stands at the top level, not merely at the 6 that would be enough above a pupil
    // at 5.
    EXPECT_EQ(Of(teacher).GetJobLevel(false), 9);
    ExpectConsistent("school");
}

} // namespace
