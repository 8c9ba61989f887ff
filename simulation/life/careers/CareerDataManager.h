// The careers of a running game: the careers database "TAVSCAREERS" read in
// place, the program's fixed career constants, the schedule arithmetic every
// career question comes down to, and the per-career worker lists, which are
// saved with the town.
#pragma once

#include "simulation/life/careers/CareerData.h"
#include "simulation/life/careers/CareerWorkerList.h"

#include <map>
#include <memory>
#include <vector>

class Neighbor;
class ReconBuffer;
class ERQuickdata;

namespace Simulation
{
namespace Careers
{

// The time of day and the day of the week the schedule is computed at.
struct CareerClock
{
    int hour = 0;
    int minute = 0;
    // 0 to 6.
    int dayOfWeek = 0;

    int MinuteOfDay() const { return minute + hour * 60; }
    // The simulator's clock; midnight of day 0 without a simulator.
    static CareerClock Now();
};

class CareerDataManager
{
public:
    static constexpr int cUnemployedCareerID = 0;
    static constexpr int cSchoolCareerID = 4;
    static constexpr int cMinimumJobLevel = 0;
    static constexpr int cMaximumJobLevel = 9;
    static constexpr int cMaximumJobLevelForPartTime = 2;
    static constexpr int cMaximumJobLevelWithBoss = 9;
    static constexpr int cMaximumPromotionMeter = 1000;
    static constexpr int cMinimumPromotionMeter = -300;
    static constexpr int cPromotionMeterPercentageForRaiseAskedFor = 80;
    static constexpr int cMaximumBossCoworkerMeter = 100;
    static constexpr int cMinimumBossCoworkerMeter = -100;
    static constexpr int cJobLevelDecreaseWhenQuit = 1;
    static constexpr int cJobLevelDecreaseWhenRetired = 1;
    static constexpr int cJobLevelDecreaseWhenFired = 2;
    static constexpr int cMinutesUntilWorkWarning = 120;
    static int cMinutesBeforeWorkEnterRabbitHole;
    static constexpr int cMinimumCoworkers = 2;
    static constexpr int cMaximumCoworkers = 4;
    static constexpr int cSchoolGradeFsInARowForDetention = 3;
    static constexpr int cSchoolDetentionNumberOfHours = 2;
    static constexpr int cSchoolGradeAsInARowForHonorRoll = 3;
    static constexpr float cFunDecayAtWorkMultiplier = 1.2f;
    static constexpr float cWorkaholicFunDecayAtWorkMultiplier = -1.0f;
    static constexpr float cEasyGoingFunDecayAtWorkMultiplier = 1.4f;
    static constexpr float cPercentOfBossCoworkerScoresForLikingUpdate = 0.3f;
    static constexpr int cJobControllerGUID = 0x64F03B92;
    static constexpr int cRaisePercentOfTotalCurrentSalary = 5;
    static constexpr int cStartingSchoolLevelForTeensFromMAK = 5;

    static constexpr const char* cPromotionMeterBonusTreeName = "Job - Promotion Meter Bonus";
    static constexpr const char* cDetentionTreeName = "School - Detention";
    static constexpr const char* cHonorRollTreeName = "School - Honor Roll";
    static constexpr const char* cRaiseTreeName = "Sub - Raise (Outside Work)";
    static constexpr const char* cAgeUpToYoungAdultContinueTreeName = "School - Age Up To Young Adult - Continue";
    static constexpr const char* cAgeUpToYoungAdultGraduateTreeName = "School - Age Up To Young Adult - Graduate";
    static constexpr const char* cQuitSchoolJobTreeName = "School - Quit Job";
    static constexpr const char* cPayPensionTreeName = "Job - Pay Pension";
    static constexpr const char* cEndOfWorkdayTreeName = "Sub - End of Workday";

    static constexpr const char* kCarpoolWork1Hour = "ui:TNS_CarpoolWork1Hour";
    static constexpr const char* kCarpoolSchool1Hour = "ui:TNS_CarpoolSchool1Hour";
    static constexpr const char* kCarpoolArrived = "ui:TNS_CarpoolArrived";
    static constexpr const char* kCarpoolLate = "ui:TNS_CarpoolLate";
    static constexpr const char* kCarpoolLateSchool = "ui:TNS_CarpoolLate_School";

    static constexpr const char* kDatabaseName = "TAVSCAREERS";
    static constexpr int kCareerConstantCount = 31;
    static constexpr int kSkillCount = 14;
    static constexpr int kBonusJobLevels = 10;
    static constexpr int kBonusSkillLevels = 11;
    // The job levels a kind of career has: 0 to this.
    static int MaximumJobLevel(bool partTime) { return partTime ? cMaximumJobLevelForPartTime : cMaximumJobLevel; }

    // Loads the database from the quick-data manager.
    CareerDataManager();
    // Reads the tables of an image loaded elsewhere (tools and tests); the
    // image must outlive the manager.
    explicit CareerDataManager(const EQTableSet* tables);
    ~CareerDataManager();
    CareerDataManager(const CareerDataManager&) = delete;
    CareerDataManager& operator=(const CareerDataManager&) = delete;

    void Load();
    void TearDown();

    // Careers. Without a "Career" table there are none.
    Career GetCareerByID(int id) const;
    int GetNumCareers() const;
    Career GetCareerByIndex(int index) const;
    int GetIndexByCareer(const Career& career) const;
    // The job of a career's level; invalid for a level outside the career.
    static Job GetJob(const Career& career, int level);
    Job GetJob(int careerId, int level) const;
    ERQRow GetGradesRow() const { return mGrades; }
    ERQRow GetPerformanceRow() const { return mPerformance; }

    // What a behaviour tree reads of a job: false for a level outside the
    // career (kind 0, the level count, excepted) and for unknown kinds.
    bool GetBehCareerData(const Career& career, int jobLevel, int kind, short* out) const;
    static bool GetCareerConstant(int key, short* out);
    static bool GetSkillFromName(const char* name, int& skill);
    static int GetSkillBonus(int jobLevel, int skillLevel);
    static int GetJobPayAdjustmentFromSchool(int schoolLevel);
    void GetSkillsRelatedToCareer(int careerId, std::vector<int>& skills) const;
    bool IsSkillRelatedToCareer(int careerId, int skill) const;

    // The schedule of a job's kind, at the simulator's time or at a given one.
    static const char* GetSuit(const Job& job, bool partTime);
    static int GetWorkDuration(const Job& job, bool partTime) { return job.GetShiftHours(partTime); }
    static int GetCarpoolHour(const Job& job, bool partTime);
    static int GetCarpoolWarningHour(const Job& job, bool partTime);
    static int GetMinutesUntilWork(const Job& job, bool partTime, const CareerClock& clock);
    static int GetMinutesUntilWork(const Job& job, bool partTime)
    {
        return GetMinutesUntilWork(job, partTime, CareerClock::Now());
    }
    // A large positive number (a week and more) for a job that does not exist.
    int GetMinutesUntilWork(short careerId, short jobLevel, bool partTime) const;
    static int GetNextDayOfWork(const Job& job, bool partTime, const CareerClock& clock);
    static int GetNextDayOfWork(const Job& job, bool partTime)
    {
        return GetNextDayOfWork(job, partTime, CareerClock::Now());
    }
    static int GetCareerActionTicks(const CareerAction& action);
    static int GetMealTimeTicks(const Job& job, bool partTime, const CareerClock& clock);
    static int GetDailyGoal(const Job& job, bool partTime);
    bool ShouldBeAtWork(const Neighbor* tav) const;
    bool ShouldBeAtWork(const Neighbor* tav, const CareerClock& clock) const;

    // Worker lists.
    void AddWorker(const Neighbor* tav, short careerId);
    void RemoveWorker(const Neighbor* tav, short careerId);
    // Drops the workers whose record is gone or who left the career.
    void CheckWorkers(short careerId);
    void GetCareerWorkerList(short careerId, std::vector<int>& out) const;
    const std::map<short, std::unique_ptr<CareerWorkerList>>& GetWorkerLists() const { return mWorkerLists; }
    // The worker lists' part of the town record.
    void DoStream(ReconBuffer* stream, int version);

private:
    void ReadTables(const EQTableSet* tables);

    ERQuickdata* mpDatabase = nullptr;
    ERQTable<Career> mCareers;
    ERQTable<> mStringSets;
    ERQRow mGrades;
    ERQRow mPerformance;
    std::map<short, std::unique_ptr<CareerWorkerList>> mWorkerLists;
};

} // namespace Careers
} // namespace Simulation
