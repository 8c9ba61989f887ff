// A person's careers: its main career (a job or school) and its part-time
// job, each with a level, meters and a schedule from the careers database;
// joining, leaving, promotion and demotion, the pension, the raise, the
// operations behaviour trees call and the save record. Most values live in
// the record's person data, where trees and screens read them.
#pragma once

#include "simulation/life/careers/CarPool.h"
#include "simulation/life/careers/CareerDataManager.h"
#include "simulation/life/careers/JobHistory.h"
#include "simulation/objects/services/RecordManagers.h"
#include "simulation/person/routing/TransportationMgr.h"
#include "simulation/town/services/NeighborServices.h"

#include <map>
#include <memory>
#include <vector>

namespace Simulation
{
namespace Careers
{

class PersonCareerManager : public NeighborManager, public CareerManager
{
public:
    // Person-data fields of the careers; main and part-time where two.
    enum PersonData
    {
        kCareerID = 32,
        kJobLevel = 49,
        kSalaryBonus = 50,
        kPension = 51,
        kAtWork = 52,
        kClearedWithJob = 53,
        kSkipNextShift = 54,
        kPromotionMeter = 57,
        kBossMeter = 58,
        kCoworkerMeter = 59,
        kDailyGoal = 60,
        kDemotionsInARow = 61,
        kShiftStarted = 62,
        kMaternityLeave = 65,
        kInDetention = 67,
        kSchoolPayAdjustment = 70,
        kRetiredCareerID = 71,
        kHonorRollCount = 76,
        kPartTimeCareerID = 83,
        kPartTimeJobLevel = 84,
        kPartTimeSalaryBonus = 85,
        kPartTimeSkipNextShift = 86,
        kPartTimePromotionMeter = 87,
        kPartTimeBossMeter = 88,
        kPartTimeCoworkerMeter = 89,
        kPartTimeDailyGoal = 90,
        kPartTimeDemotionsInARow = 91,
        kPartTimeShiftStarted = 92,
        kBusyInAction = 101,
        kStayingAfterWork = 103,
        kPartTimeStayingAfterWork = 104,
        kRecordedSchoolMeter = 108,
    };
    // The school's pass, which a pupil carries while in school.
    static constexpr int kSchoolItemGUID = static_cast<int>(0xCABDB3FAu);

    explicit PersonCareerManager(Neighbor* owner);
    ~PersonCareerManager() override;

    Neighbor* GetOwner() const { return mpOwner; }

    // Queries.
    int GetCareerID(bool partTime) const override;
    int GetJobLevel(bool partTime) const;
    void SetCareerID(bool partTime, int careerId);
    void SetJobLevel(bool partTime, int level);
    Job GetCurrentJob(bool partTime) const;
    bool IsUnemployed(bool partTime) const { return GetCareerID(partTime) == CareerDataManager::cUnemployedCareerID; }
    bool IsUnemployed() const { return IsUnemployed(false) && IsUnemployed(true); }
    bool IsInSchoolCareer() const { return GetCareerID(false) == CareerDataManager::cSchoolCareerID; }
    bool IsInCareer(int careerId) const { return GetCareerID(false) == careerId || GetCareerID(true) == careerId; }
    int GetCareerJobLevel(int careerId) const;
    bool IsAtWork() const;
    bool IsInDetention() const;
    bool IsStayingAfterWork(bool partTime) const;
    bool IsStayingAfterWork() const { return IsStayingAfterWork(false) || IsStayingAfterWork(true); }
    bool IsWorkingPartTimeJob() const;
    bool IsWorkingPartTimeJob(const CareerClock& clock) const;
    int GetTotalHourlySalary(bool partTime) const;
    bool IsRaiseAvailableWhenAskedFor(bool partTime) const;
    int GetJobLevelIfJoiningCareer(short careerId, bool partTime) const;
    int GetPartTimeSelected() const override { return mPartTimeSelected ? 1 : 0; }
    int GetJobLevelSelected() const override { return mLevelSelected; }
    int GetCareerIDSelected() const override { return mCareerSelected; }
    bool IsSelectionOpen() const { return mSelectionOpen; }

    // The careers the person could join, by id, at the level it would join
    // at: every career but school and its own main career (only `careerId`
    // when it is not -1); no part-time offers.
    void GetAvailableJobs(std::map<short, short>& jobs, std::map<short, short>& partTimeJobs, int careerId = -1) const;

    // Commands.
    void SelectCareer() override;
    void SelectCareer(int careerId) override;
    void CareerSelectAccept(short careerId, short level, bool partTime);
    void CareerSelectCancel();
    bool JoinCareer(int careerId, int level, bool partTime) override;
    bool LeaveCareer(int leaveType, bool partTime) override;
    void UpdateJobLevel(int level, bool partTime) override;
    void AddSchoolGrade(unsigned char grade) override;
    // The work day: 0 not working (nothing to do, or sent home), 1 the day
    // ended now, 2 still at work.
    int AtWorkUpdate() override;
    bool IsActionInProgress() const { return mCurrentAction != -1; }
    short GetCurrentAction() const { return mCurrentAction; }
    int GetActionEndTick() const { return mActionEndTick; }
    bool CareerActionAccept(short index);
    bool CareerActionCancel();
    bool IsActionUnlocked(const CareerAction& action, bool partTime) const;
    bool IsActionUnlocked(short index, bool partTime) const;
    bool IsActionValid(short index, bool partTime) const;
    float GetCareerActionProgress() const;
    void ActionCompleted(const Job& job, const CareerAction& action, bool partTime);
    void UpdateJobMeter(int field, short change, short minimum, short maximum);
    void UpdateMotive(unsigned int kind, signed char change);
    void StayAtWorkLateDialogCallback(int answer);
    void EndWorkLate(bool runTree);
    void CallEndWorkDayTree();
    void KickOutFromWork();
    void SpawnCareerActionUI(bool partTime);
    void CheckMotivesAtWork();
    void ChooseAutonomousTavActions(const Job& job);
    void ResetWorkVariables();
    bool IsLeaveRequested() const { return mLeaveRequested; }
    bool IsActionScreenShown() const { return mActionScreenShown; }
    // The person the player directs.
    bool IsSelected() const;
    void PayPension();
    void CallJobControllerTree(const char* treeName, short* params);
    void InitializeJobData(bool clearPension, bool main, bool partTime);
    void SetRaiseReceived(bool partTime, bool received) { mRaiseReceived[partTime ? 1 : 0] = received; }

    // Colleagues: coworkers list each other, a boss keeps its subordinates.
    void SetCoworkersAndBoss(short careerId, short level, bool partTime);
    void CheckCoworkers(short careerId, bool partTime);
    void ChooseCoworker(short careerId, bool partTime);
    bool ChooseCoworkerFromSet(std::vector<int>& set, short careerId, bool partTime);
    void AddCoworker(int guid, bool partTime);
    void RemoveCoworker(int guid, bool partTime);
    void RemoveInvalidCoworkers(bool partTime);
    void RemoveAllCoworkers(bool partTime);
    void SetCoworkerOf(int guid, bool add, bool partTime);
    void CheckBoss(short careerId, short level, bool partTime);
    void ChooseBoss(short careerId, bool partTime);
    bool ChooseBossFromSet(std::vector<int>& set, short careerId, bool partTime);
    void SetBoss(int guid, short careerId, bool partTime);
    void SetBossOf(int guid, bool add, bool partTime);
    int GetMinimumBossLevel(bool partTime) const;
    void CheckClassmates();
    void CheckTeacher();
    bool IsBoss(bool partTime) const { return !GetSubordinates(partTime).empty(); }
    bool IsBoss() const { return IsBoss(false) || IsBoss(true); }
    bool IsBossOf(int guid, bool partTime) const;
    bool IsBossOf(int guid) const { return IsBossOf(guid, true) || IsBossOf(guid, false); }
    bool IsCoworkerOf(int guid, bool partTime) const;
    bool IsCoworkerOf(int guid) const { return IsCoworkerOf(guid, false) || IsCoworkerOf(guid, true); }
    bool IsAudienceTheBossOfLostJob(int guid, bool partTime, short& careerId) const;
    bool IsAudienceTheBossOfLostJob(int guid, bool partTime) const;
    // A member of the household the player plays.
    bool IsInActiveHousehold() const;

    // School.
    int GetGradeRelatedTopic(unsigned char grade) const;
    bool ShouldGetHonorRollToday();
    bool ShouldGetDetentionToday() const;
    void GetDetention();
    void GraduateFromSchool();
    void AskContinueInSchool();
    void ContinueInSchool();

    // Once a tick of the live person.
    void Update();
    void UpdateTransportation();
    bool IsCarpoolSent() const;
    bool HasCarpoolBeenNotified() const;
    void SignalCarpoolEntered();
    CarPool* GetCarPool(bool partTime) const { return mCarPools[partTime ? 1 : 0].get(); }
    // The carpool of a slot left during its shift, until its car home is sent.
    CarPool* GetRideHome(bool partTime) const { return mRidesHome[partTime ? 1 : 0].get(); }
    TransportationMgr& GetTransport() { return mTransport; }

    // Job history.
    const JobHistory* GetJobHistoryForCareer(short careerId, bool partTime) const;
    const std::vector<std::unique_ptr<JobHistory>>& GetJobHistory() const { return mJobHistory; }

    // Colleagues and school, kept and saved here.
    const std::vector<short>& GetDoneActions(bool partTime) const { return mDoneActions[partTime ? 1 : 0]; }
    const std::vector<int>& GetCoworkers(bool partTime) const { return mCoworkers[partTime ? 1 : 0]; }
    const std::vector<int>& GetSubordinates(bool partTime) const { return mSubordinates[partTime ? 1 : 0]; }
    int GetBoss(bool partTime) const { return mBoss[partTime ? 1 : 0]; }
    // As the screens read them: 0 for no boss; the first coworker is shown.
    unsigned int GetBossGUID(bool partTime) const { return static_cast<unsigned int>(GetBoss(partTime)); }
    const std::vector<int>& GetCoworkerGUIDs(bool partTime) const { return GetCoworkers(partTime); }
    void SetBoss(bool partTime, int guid) { mBoss[partTime ? 1 : 0] = guid; }
    int GetPreviousBoss(bool partTime) const { return mPreviousBoss[partTime ? 1 : 0]; }
    bool IsRaiseReceived(bool partTime) const { return mRaiseReceived[partTime ? 1 : 0]; }
    bool AreColleaguesChecked() const { return mColleaguesChecked; }
    int GetMealTicks() const { return mMealTicks; }
    int GetDetentionTicks() const { return mDetentionTicks; }
    void SetMealTicks(int ticks) { mMealTicks = ticks; }
    const std::vector<signed char>& GetSchoolGrades() const { return mSchoolGrades; }

    void DoStream(ReconBuffer* stream, int version) override;

private:
    short Data(int index) const;
    void SetData(int index, int value);
    void NotifyWish(int wish, int param, int value);
    void AddTopic(int topic, const Neighbor* about);
    void NotifyHousehold(int note);
    bool HasTrait(unsigned int trait) const;
    bool HasLifetimeReward(int reward) const;
    bool HasMoodlet(int moodlet) const;
    void SetNormalSpeed(int speed);
    void LeaveTownView();
    // The kind a running shift is of: the part-time job while it is worked.
    bool WorkedKind() const;

    Neighbor* mpOwner;
    bool mSelectionOpen = false;
    bool mActionScreenShown = false;
    bool mLeaveRequested = false;
    short mCurrentAction = -1;
    int mActionEndTick = 0;
    int mActionTicks = 0;
    // Lets a window answered later find out whether the manager is still there.
    std::shared_ptr<PersonCareerManager*> mSelf;
    TransportationMgr mTransport;
    std::shared_ptr<CarPool> mCarPools[2];
    std::shared_ptr<CarPool> mRidesHome[2];
    short mCareerSelected = 0;
    short mLevelSelected = 0;
    bool mPartTimeSelected = false;
    std::vector<std::unique_ptr<JobHistory>> mJobHistory;
    std::vector<short> mDoneActions[2];
    std::vector<int> mCoworkers[2];
    int mBoss[2] = {};
    int mPreviousBoss[2] = {};
    std::vector<int> mSubordinates[2];
    std::vector<signed char> mSchoolGrades;
    bool mRaiseReceived[2] = {};
    bool mColleaguesChecked = false;
    int mMealTicks = -1;
    int mDetentionTicks = -1;
};

// The record's career manager; null without one.
PersonCareerManager* GetPersonCareerManager(const Neighbor* record);

} // namespace Careers
} // namespace Simulation
