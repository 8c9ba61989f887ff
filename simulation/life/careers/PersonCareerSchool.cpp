// A pupil's school days: the grade of each day with the honor roll and
// detention it may bring, graduation with its lifelong pay adjustment, and
// the choice to stay in school on growing up.
#include "simulation/life/careers/CareerScreens.h"
#include "simulation/life/careers/PersonCareerManager.h"
#include "simulation/town/neighborhood/Neighborhood.h"
#include "simulation/town/record/Neighbor.h"
#include "simulation/town/services/LifeServices.h"
#include "simulation/town/services/NeighborhoodServices.h"

namespace Simulation
{
namespace Careers
{

namespace
{
using Data = CareerDataManager;

// Grades run from best to worst, so a smaller number is a better grade and the comparisons in
// AddSchoolGrade read the other way round from a score.
constexpr int kGradeA = 0;
constexpr int kGradeF = 4;
constexpr int kAWish = 21955;
constexpr int kBetterWish = 13138;
constexpr int kWorseWish = 44130;
constexpr int kFirstHonorRollWish = 7963;
constexpr int kHonorRollAgainWish = 35509;
constexpr int kANote = 0x376B;
constexpr int kFNote = 0xF611;
constexpr int kMiddleBestNote = 0x4216;
constexpr int kFirstHonorRollNote = 0x1C28;
constexpr int kGraduatedNote = 0x5453;
constexpr int kNotHonorRollTopic = 80;
// AtWorkUpdate takes one off for each call it makes while the pupil is held, so two hours would be
// 3600 updates.
constexpr int kDetentionTicks = 1800 * Data::cSchoolDetentionNumberOfHours;
// The person's dialog type whose answer stays in school (0) or graduates.
constexpr int kSchoolDialogType = 2;
} // namespace

// The family hears about the pupil through the record's ID; a person without a family, or a time
// without a neighborhood, drops the note silently.
void PersonCareerManager::NotifyHousehold(int note)
{
    Neighborhood* town = GetNeighborhood();
    if (!town || !mpOwner || !mpOwner->GetFamily())
        return;
    Wishes::Notification notification;
    notification.id = static_cast<short>(note);
    notification.param = mpOwner->GetID();
    town->NotifyFamily(mpOwner->GetFamily(), notification);
}

// Zero means the grade gives nothing to talk about, and AddSchoolGrade then adds no topic.
int PersonCareerManager::GetGradeRelatedTopic(unsigned char grade) const
{
    return grade == kGradeF ? 106 : grade == kGradeA ? 100 : 0;
}

void PersonCareerManager::AddSchoolGrade(unsigned char grade)
{
    // The grade goes in first, because the comparisons below and the honor roll check all read
    // from the end of the list and count today's grade as its last entry.
    mSchoolGrades.push_back(static_cast<signed char>(grade));
    if (grade == kGradeA)
    {
        NotifyWish(kAWish, 0, 0);
        NotifyHousehold(kANote);
    }
    else if (grade == kGradeF)
        NotifyHousehold(kFNote);
    const std::size_t count = mSchoolGrades.size();
    if (count >= 2)
    {
        const signed char previous = mSchoolGrades[count - 2];
        // Both tests are strict, so a repeated grade grants neither wish. Going from 3 to 1 is the
        // better case, from 1 to 3 the worse one.
        if (static_cast<signed char>(grade) < previous)
            NotifyWish(kBetterWish, 0, 0);
        else if (static_cast<signed char>(grade) > previous)
            NotifyWish(kWorseWish, 0, 0);
        if (count >= 3)
        {
            const signed char before = mSchoolGrades[count - 3];
            // The middle one of the last three grades must beat both its neighbours: 2, 0, 3 sends
            // the note, while 2, 0, 0 does not.
            if (previous < before && previous < static_cast<signed char>(grade))
                NotifyHousehold(kMiddleBestNote);
        }
    }
    // Call this once per grade, since a failed check may add a topic to the person.
    if (ShouldGetHonorRollToday())
    {
        GetLifeServices().AddMoodlet(mpOwner, 90, 74);
        CallJobControllerTree(Data::cHonorRollTreeName, nullptr);
        // Data(...) here is the member function that reads person data, while Data:: names the
        // alias of CareerDataManager; name lookup before :: ignores functions, so both work side
        // by side.
        const int honorRolls = Data(kHonorRollCount) + 1;
        SetData(kHonorRollCount, honorRolls);
        // The count holds honor rolls in a row. If three A grades were needed, the third would
        // give 1 and the first-time wish and note, the fourth would give 2 and the repeat wish
        // with that value, and the next lower grade would set it back to 0.
        if (honorRolls == 1)
        {
            NotifyWish(kFirstHonorRollWish, 0, 0);
            NotifyHousehold(kFirstHonorRollNote);
        }
        else
            NotifyWish(kHonorRollAgainWish, 0, honorRolls);
    }
    else
        SetData(kHonorRollCount, 0);
    if (const int topic = GetGradeRelatedTopic(grade))
        GetLifeServices().AddTopic(mpOwner, topic, nullptr);
    if (grade == kGradeF)
        GetLifeServices().AddMoodlet(mpOwner, 60, 7);
}

// Walks back from the newest grade and succeeds once enough A grades follow each other. A list
// that is still too short fails quietly, but a lower grade met on the way also adds a topic, which
// is why the method is not const.
bool PersonCareerManager::ShouldGetHonorRollToday()
{
    if (!IsInSchoolCareer() || mSchoolGrades.size() < static_cast<std::size_t>(Data::cSchoolGradeAsInARowForHonorRoll))
        return false;
    int run = 0;
    for (auto it = mSchoolGrades.rbegin(); it != mSchoolGrades.rend(); ++it)
    {
        if (*it != kGradeA)
        {
            AddTopic(kNotHonorRollTopic, nullptr);
            return false;
        }
        if (++run == Data::cSchoolGradeAsInARowForHonorRoll)
            return true;
    }
    return false;
}

bool PersonCareerManager::ShouldGetDetentionToday() const
{
    if (!IsInSchoolCareer() ||
        mSchoolGrades.size() < static_cast<std::size_t>(Data::cSchoolGradeFsInARowForDetention - 1))
        return false;
    if (Data(kPromotionMeter) > Data(kRecordedSchoolMeter))
        return false;
    // The run starts at 1 to count today before its grade is in the list. If three F grades were
    // needed, two at the end of the list would be enough, which is also why the size check asks
    // for one fewer. A promotion meter above the recorded school meter has already ruled detention
    // out.
    int run = 1;
    for (auto it = mSchoolGrades.rbegin(); it != mSchoolGrades.rend(); ++it)
    {
        if (*it != kGradeF)
            return false;
        if (++run == Data::cSchoolGradeFsInARowForDetention)
            return true;
    }
    return false;
}

void PersonCareerManager::GetDetention()
{
    GetLifeServices().AddMoodlet(mpOwner, 43, 7);
    if (IsSelected() && GetCareerScreens().GetCareerAction() == this)
        GetCareerScreens().NotifyInDetention(mpOwner);
    CallJobControllerTree(Data::cDetentionTreeName, nullptr);
    // A positive count is what makes AtWorkUpdate hold the pupil past the end of school and end
    // the day when it runs out.
    mDetentionTicks = kDetentionTicks;
}

void PersonCareerManager::GraduateFromSchool()
{
    if (!mpOwner)
        return;
    if (IsAtWork())
    {
        CareerActionCancel();
        // CareerActionCancel may merely stop a running action, or withdraw the leave request in
        // favour of detention, so the flag is set after it; the next AtWorkUpdate then sends the
        // graduate out.
        mLeaveRequested = true;
        if (IsSelected())
            LeaveTownView();
    }
    // The adjustment comes from the level reached in school, so it is stored before LeaveCareer
    // ends that career.
    SetData(kSchoolPayAdjustment, Data::GetJobPayAdjustmentFromSchool(GetJobLevel(false)));
    CallJobControllerTree(Data::cAgeUpToYoungAdultGraduateTreeName, nullptr);
    LeaveCareer(JobHistory::kGraduated, false);
    if (Neighborhood* town = GetNeighborhood())
    {
        Wishes::Notification notification;
        notification.id = static_cast<short>(kGraduatedNote);
        notification.param = mpOwner->GetID();
        town->NotifyAllNeighbors(notification);
    }
}

void PersonCareerManager::AskContinueInSchool()
{
    if (!IsInActiveHousehold())
    {
        GraduateFromSchool();
        return;
    }
    // The pupil's own tree asks the player; the answer comes back through
    // the person's dialog handling, which the school dialog type sends to
    // staying or graduating.
    if (cXObject* person = mpOwner ? mpOwner->GetPerson() : nullptr)
    {
        // The type has to be set before the tree runs, because it decides where the answer to the
        // tree's dialog goes.
        person->SetDialogType(kSchoolDialogType);
        person->RunTree(person->GetBehavior(), person->GetID(), Data::cAgeUpToYoungAdultContinueTreeName, nullptr);
    }
}

void PersonCareerManager::ContinueInSchool()
{
    // The old classmates are dropped first, then new ones and a teacher are looked up for the same
    // school level; both calls work on the main slot, where school is kept.
    RemoveAllCoworkers(false);
    SetCoworkersAndBoss(static_cast<short>(Data::cSchoolCareerID), static_cast<short>(GetJobLevel(false)), false);
}

} // namespace Careers
} // namespace Simulation
