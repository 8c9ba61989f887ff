/*
 * Answers career questions from rows read in place out of a loaded database image, and works out
 * from a clock when a shift runs or comes next. Load fills the tables and TearDown empties them,
 * so rows handed out are good only while the image is held. The schedule rests on
 * GetMinutesUntilWork: GetNextDayOfWork, ShouldBeAtWork and several kinds of GetBehCareerData
 * build on its result, where zero or less means a shift is running. The worker lists do not come
 * from the database but from AddWorker and DoStream, yet TearDown clears them too.
 */
#include "simulation/life/careers/CareerDataManager.h"

#include "engine/formats/data/ERQuickdata.h"
#include "simulation/base/save/ReconBuffer.h"
#include "simulation/base/tree/GameTime.h"
#include "simulation/base/tree/cSimulator.h"
#include "simulation/town/neighborhood/Neighborhood.h"
#include "simulation/town/record/Neighbor.h"

#include <algorithm>
#include <cstring>

namespace Simulation
{
namespace Careers
{

namespace
{
constexpr int kMinutesInADay = 1440;
constexpr int kDaysInAWeek = 7;

struct ConstantRow
{
    int key;
    short value;
};

// Row 12 follows the minutes before work a person enters its workplace.
ConstantRow sCareerConstants[CareerDataManager::kCareerConstantCount] = {
    {0, 120},   {1, 1},   {2, 1},   {3, 2},   {4, 0},   {5, 9},  {6, 9},   {7, 1},  {8, 1000}, {9, -300}, {10, 100},
    {11, -100}, {12, 60}, {13, 25}, {14, 2},  {15, 0},  {16, 4}, {17, 10}, {18, 2}, {19, 4},   {20, 30},  {21, 0},
    {22, 0},    {23, 0},  {24, 0},  {25, 30}, {26, 20}, {27, 5}, {28, 15}, {29, 5}, {30, 2},
};

struct SkillName
{
    int skill;
    const char* name;
};

constexpr SkillName kSkillNames[CareerDataManager::kSkillCount] = {
    {0, "Athletic"}, {1, "Charisma"},     {2, "Cooking"},  {3, "Fishing"},  {4, "Gardening"},
    {5, "Guitar"},   {6, "Handiness"},    {7, "Logic"},    {8, "Painting"}, {9, "Crafting"},
    {10, "Chess"},   {11, "KiteSurfing"}, {12, "Skating"}, {13, "Writing"},
};

// Indexed by school level 0 to 9: level 4 is neutral, lower levels give negative values and higher
// ones rise to 25.
constexpr short kJobPayAdjustmentFromSchool[10] = {-10, -5, -3, -1, 0, 3, 5, 10, 15, 25};

// A day's entry of a work-day list; a list shorter than a week has no work
// on the days it leaves out.
bool IsWorkDay(const VECTOR<unsigned char>& days, int day)
{
    return days.VectorGetByIndex(day) == 1;
}

} // namespace

// Can be changed at run time, but GetCareerConstant gives the new value under key 12 only after a
// manager is built or loads again.
int CareerDataManager::cMinutesBeforeWorkEnterRabbitHole = GameTime::MinutesInAnHour;

CareerClock CareerClock::Now()
{
    CareerClock clock;
    if (const cSimulator* simulator = GetSimulator())
    {
        clock.hour = simulator->GetGlobal(cSimulator::kGlobalHour) % 24;
        clock.minute = simulator->GetGlobal(cSimulator::kGlobalMinute) % 60;
        clock.dayOfWeek = GetDayOfWeekNumeralStartAtZero();
    }
    return clock;
}

CareerDataManager::CareerDataManager()
{
    Load();
}

CareerDataManager::CareerDataManager(const EQTableSet* tables)
{
    sCareerConstants[12].value = static_cast<short>(cMinutesBeforeWorkEnterRabbitHole);
    ReadTables(tables);
}

CareerDataManager::~CareerDataManager()
{
    TearDown();
}

void CareerDataManager::Load()
{
    // Gives up the reference of an earlier load before taking a new one. The worker lists go with
    // it, so after a second load they must be streamed or added anew.
    TearDown();
    sCareerConstants[12].value = static_cast<short>(cMinutesBeforeWorkEnterRabbitHole);
    mpDatabase = static_cast<ERQuickdata*>(_quickdataman.AddRef(EResourceManager::CalcId(kDatabaseName, true)));
    if (mpDatabase && mpDatabase->IsLoaded())
        ReadTables(&mpDatabase->GetTables());
}

void CareerDataManager::ReadTables(const EQTableSet* tables)
{
    if (!tables)
        return;
    // A table whose rows would run past the image is no table.
    mCareers = ERQTable<Career>(ERQCheckedTable<Career>(tables));
    mStringSets = tables->getTable("WStringSet");
    mGrades = tables->getRow(mStringSets, "Grades");
    mPerformance = tables->getRow(mStringSets, "Performance");
}

void CareerDataManager::TearDown()
{
    if (mpDatabase)
        _quickdataman.DelRef(mpDatabase, kDelRefDefault);
    // The tables and rows refer to the image just released, so they are reset with it. The null
    // pointer keeps a second call from releasing twice.
    mpDatabase = nullptr;
    mCareers = ERQTable<Career>();
    mStringSets = ERQTable<>();
    mGrades = ERQRow();
    mPerformance = ERQRow();
    mWorkerLists.clear();
}

// Searched in table order, so the first of two equal ids wins. Ids are stored as signed bytes: one
// outside -128 to 127 matches nothing.
Career CareerDataManager::GetCareerByID(int id) const
{
    const int count = GetNumCareers();
    for (int i = 0; i < count; ++i)
    {
        Career career = mCareers[static_cast<unsigned int>(i)];
        if (career.GetID() == id)
            return career;
    }
    return Career();
}

int CareerDataManager::GetNumCareers() const
{
    return mCareers ? static_cast<int>(mCareers.rowCount()) : 0;
}

Career CareerDataManager::GetCareerByIndex(int index) const
{
    return index < 0 ? Career() : mCareers[static_cast<unsigned int>(index)];
}

// Works back from where the row lies: with a stride of 28, a row 56 bytes past the table's start
// is index 2. The career must come from this manager's own table.
int CareerDataManager::GetIndexByCareer(const Career& career) const
{
    if (!career || !mCareers || career.Offset() < mCareers.rows())
        return -1;
    return static_cast<int>((career.Offset() - mCareers.rows()) / mCareers.stride());
}

Job CareerDataManager::GetJob(const Career& career, int level)
{
    return career ? career.GetJobs().VectorGetByIndex(level) : Job();
}

Job CareerDataManager::GetJob(int careerId, int level) const
{
    return careerId == cUnemployedCareerID ? Job() : GetJob(GetCareerByID(careerId), level);
}

// Turns a kind number into a stored or computed value of a job, narrowed to 16 bits. Whenever it
// returns false, out keeps its old value.
bool CareerDataManager::GetBehCareerData(const Career& career, int jobLevel, int kind, short* out) const
{
    if (!career || !out)
        return false;
    if (kind == 0)
    {
        *out = static_cast<short>(career.GetJobs().size());
        return true;
    }
    if (jobLevel < 0 || jobLevel > cMaximumJobLevel)
        return false;
    // A level the career does not have is no job: the tree learns so
    // instead of reading the row after the career's last.
    const Job job = GetJob(career, jobLevel);
    if (!job)
        return false;
    int value = 0;
    // Kinds in these two runs map onto neighbouring fields: kind 5 is the 16-bit value at index 3,
    // kind 18 the signed byte at index 2.
    if (kind >= 2 && kind <= 11)
        value = job.GetTuning16(kind - 2);
    else if (kind >= 16 && kind <= 22)
        value = job.GetTuning8(kind - 16);
    else
    {
        switch (kind)
        {
        case 1:
            value = job.GetHourlyWage();
            break;
        case 12:
            value = job.GetStartHour(false);
            break;
        case 13:
            value = job.GetShiftHours(false);
            break;
        case 14:
            value = job.GetStartHour(true);
            break;
        case 15:
            value = job.GetShiftHours(true);
            break;
        case 23:
            // Only the low 16 bits fit the result, and they come out signed: 0x1FFFF is read as
            // -1.
            value = job.GetTuning32() & 0xFFFF;
            break;
        case 24:
        {
            const char* outfit = job.GetOutfit();
            value = outfit && outfit[0] != '\0' ? 1 : 0;
            break;
        }
        case 25:
            value = job.GetPension();
            break;
        case 26:
            value = GetMinutesUntilWork(job, false);
            break;
        case 27:
            value = job.GetTuning74();
            break;
        case 28:
            value = GetNextDayOfWork(job, false);
            break;
        case 29:
            value = GetMinutesUntilWork(job, true);
            break;
        case 30:
            value = GetNextDayOfWork(job, true);
            break;
        case 31:
            value = GetDailyGoal(job, false);
            break;
        case 32:
            value = GetDailyGoal(job, true);
            break;
        default:
            return false;
        }
    }
    *out = static_cast<short>(value);
    return true;
}

bool CareerDataManager::GetCareerConstant(int key, short* out)
{
    for (const ConstantRow& row : sCareerConstants)
        if (row.key == key)
        {
            if (out)
                *out = row.value;
            return true;
        }
    return false;
}

bool CareerDataManager::GetSkillFromName(const char* name, int& skill)
{
    if (!name)
        return false;
    for (const SkillName& entry : kSkillNames)
        if (std::strcmp(entry.name, name) == 0)
        {
            skill = entry.skill;
            return true;
        }
    return false;
}

// Nothing from two levels below the job level to one above it, then 10 for each level beyond,
// negative below. At job level 5, skills 3 to 6 give 0, skill 8 gives 20 and skill 1 gives -20.
int CareerDataManager::GetSkillBonus(int jobLevel, int skillLevel)
{
    if (jobLevel < 0 || jobLevel >= kBonusJobLevels || skillLevel < 0 || skillLevel >= kBonusSkillLevels)
        return 0;
    if (skillLevel > jobLevel + 1)
        return 10 * (skillLevel - jobLevel - 1);
    if (skillLevel < jobLevel - 2)
        return 10 * (skillLevel - jobLevel + 2);
    return 0;
}

int CareerDataManager::GetJobPayAdjustmentFromSchool(int schoolLevel)
{
    return schoolLevel >= 0 && schoolLevel < 10 ? kJobPayAdjustmentFromSchool[schoolLevel] : 0;
}

// Adds the skills trained at every level, in the order first met. The vector is not cleared, and a
// skill already in it is not added twice.
void CareerDataManager::GetSkillsRelatedToCareer(int careerId, std::vector<int>& skills) const
{
    const Career career = GetCareerByID(careerId);
    if (!career)
        return;
    const VECTOR<Job> jobs = career.GetJobs();
    for (unsigned int level = 0; level < jobs.size(); ++level)
    {
        const VECTOR<CareerAction> actions = jobs[level].GetActions();
        for (unsigned int i = 0; i < actions.size(); ++i)
        {
            int skill = 0;
            if (GetSkillFromName(actions[i].GetTrainedSkillName(), skill) &&
                std::find(skills.begin(), skills.end(), skill) == skills.end())
                skills.push_back(skill);
        }
    }
}

bool CareerDataManager::IsSkillRelatedToCareer(int careerId, int skill) const
{
    std::vector<int> skills;
    GetSkillsRelatedToCareer(careerId, skills);
    return std::find(skills.begin(), skills.end(), skill) != skills.end();
}

const char* CareerDataManager::GetSuit(const Job& job, bool)
{
    return job.GetOutfit();
}

// The added 24 keeps the hour before a midnight shift from going negative: start 0 gives 23.
int CareerDataManager::GetCarpoolHour(const Job& job, bool partTime)
{
    return (job.GetStartHour(partTime) + 24 - 1) % 24;
}

int CareerDataManager::GetCarpoolWarningHour(const Job& job, bool partTime)
{
    return (24 + job.GetStartHour(partTime) - cMinutesUntilWorkWarning / 60) % 24;
}

// Minutes from now to the start of the running or next shift. For 9 to 15 on a work day, 8:00
// gives 60 and 10:00 gives -60; the ending minute still counts as work. A shift whose end hour
// equals its start hour never counts as running.
int CareerDataManager::GetMinutesUntilWork(const Job& job, bool partTime, const CareerClock& clock)
{
    const int start = job.GetStartHour(partTime);
    const int length = job.GetShiftHours(partTime);
    const int end = (start + length) % 24 * 60;
    const int startMin = start * 60;
    const int now = clock.MinuteOfDay();
    const VECTOR<unsigned char> days = job.GetWorkDays(partTime);
    const int today = clock.dayOfWeek;
    const int yesterday = today == 0 ? 6 : today - 1;

    // Yesterday's shift is tried first, since it may still run after midnight. From 22 for 8
    // hours, at 2:00 the next day: 1320 - 120 - 1440 = -240, four hours in.
    if (IsWorkDay(days, yesterday) && start + length >= 24 && now <= end && end != startMin)
        return startMin - now - kMinutesInADay;
    // A shift that ends before it starts runs over midnight and is today's until the day is out; a
    // day shift only until its end.
    if (IsWorkDay(days, today) && ((end > startMin && now <= end) || end < startMin))
        return startMin - now;
    // When none of the next six days has work, n ends at 7, a week on. At 17:00 with work tomorrow
    // at 9 the result is 540 + 1440 - 1020 = 960.
    int n = 1;
    for (; n < kDaysInAWeek; ++n)
        if (IsWorkDay(days, (today + n) % kDaysInAWeek))
            break;
    return startMin + kMinutesInADay * n - now;
}

int CareerDataManager::GetMinutesUntilWork(short careerId, short jobLevel, bool partTime) const
{
    const Job job = GetJob(careerId, jobLevel);
    // Two weeks, 20160 minutes: positive and far off, so a test for a running or near shift fails
    // for a missing job.
    if (!job)
        return 2 * kDaysInAWeek * kMinutesInADay;
    return GetMinutesUntilWork(job, partTime);
}

// While the next shift is more than two hours off, its own day is the answer. From then on, and
// during the shift, a later work day is looked for.
int CareerDataManager::GetNextDayOfWork(const Job& job, bool partTime, const CareerClock& clock)
{
    const int minutes = GetMinutesUntilWork(job, partTime, clock);
    const int start = job.GetStartHour(partTime);
    const int length = job.GetShiftHours(partTime);
    const int startMin = start * 60;
    const int now = clock.MinuteOfDay();
    const int today = clock.dayOfWeek;
    int warn = startMin - cMinutesUntilWorkWarning;
    if (warn < 0)
        warn += kMinutesInADay;
    if (minutes > cMinutesUntilWorkWarning)
    {
        int day = today;
        for (int at = now + minutes; at >= kMinutesInADay; at -= kMinutesInADay)
            day = (day + 1) % kDaysInAWeek;
        return day;
    }
    const VECTOR<unsigned char> days = job.GetWorkDays(partTime);
    // Early in the day a shift over midnight may be yesterday's, with today's still ahead. From 22
    // for 8 hours, at 2:00 on a work day, 120 is before the warning at 1200, so the answer is
    // today.
    if (start + length > 24 && IsWorkDay(days, today) && now < warn)
        return today;
    for (int n = 1; n < kDaysInAWeek; ++n)
        if (IsWorkDay(days, (today + n) % kDaysInAWeek))
            return (today + n) % kDaysInAWeek;
    return today;
}

int CareerDataManager::GetCareerActionTicks(const CareerAction& action)
{
    return static_cast<int>(action.GetDurationHours() * static_cast<float>(cSimulator::TICKS_PER_HOUR));
}

// Ticks until the middle of the shift next comes round. For 9 to 15 at 10:00 it is (1440 + 720 -
// 600) % 1440 = 120 minutes' worth; work days are not looked at.
int CareerDataManager::GetMealTimeTicks(const Job& job, bool partTime, const CareerClock& clock)
{
    const int meal =
        static_cast<int>((job.GetShiftHours(partTime) * 0.5f + static_cast<float>(job.GetStartHour(partTime))) * 60.0f);
    return (kMinutesInADay + meal - clock.MinuteOfDay()) % kMinutesInADay * cSimulator::TICKS_PER_MINUTE;
}

// Sixty per cent of the points from repeating that action through the whole shift: 100 points in 4
// hours over an 8-hour shift gives 100 * 0.6 * 2 = 120.
int CareerDataManager::GetDailyGoal(const Job& job, bool partTime)
{
    // The goal is measured in shifts of the level's first action; without
    // one, or one that takes no time, there is no goal to divide out.
    const CareerAction reference = job.GetActions().VectorGetByIndex(0);
    if (!reference)
        return 0;
    const float hours = reference.GetDurationHours();
    if (!(hours > 0.0f))
        return 0;
    const float length = static_cast<float>(job.GetShiftHours(partTime));
    return static_cast<int>(static_cast<float>(reference.GetPromotionPoints()) * (0.6f * (length / hours)));
}

bool CareerDataManager::ShouldBeAtWork(const Neighbor* tav) const
{
    return ShouldBeAtWork(tav, CareerClock::Now());
}

// True when either career slot has a shift running, its skip field is zero and the person is not
// on maternity leave.
bool CareerDataManager::ShouldBeAtWork(const Neighbor* tav, const CareerClock& clock) const
{
    if (!tav)
        return false;
    struct Slot
    {
        bool partTime;
        int careerField;
        int levelField;
        int skipField;
    };
    static constexpr Slot kSlots[] = {{false, 32, 49, 54}, {true, 83, 84, 86}};
    for (const Slot& slot : kSlots)
    {
        const int careerId = tav->GetNeighborPersonData(slot.careerField);
        const int level = tav->GetNeighborPersonData(slot.levelField);
        if (careerId == cUnemployedCareerID || level >= 10)
            continue;
        const Job job = GetJob(careerId, level);
        if (!job)
            continue;
        // Zero or less lasts from the start to the ending minute: for 9 to 15, 15:00 still counts
        // and 15:01 does not.
        if (GetMinutesUntilWork(job, slot.partTime, clock) <= 0 && tav->GetNeighborPersonData(slot.skipField) == 0 &&
            !tav->IsOnMaternityLeave())
            return true;
    }
    return false;
}

void CareerDataManager::AddWorker(const Neighbor* tav, short careerId)
{
    if (!tav || careerId == cUnemployedCareerID)
        return;
    std::unique_ptr<CareerWorkerList>& list = mWorkerLists[careerId];
    if (!list)
        list = std::make_unique<CareerWorkerList>();
    list->AddWorker(tav->GetGUID());
}

void CareerDataManager::RemoveWorker(const Neighbor* tav, short careerId)
{
    if (!tav)
        return;
    auto found = mWorkerLists.find(careerId);
    if (found != mWorkerLists.end() && found->second)
        found->second->RemoveWorker(tav->GetGUID());
}

void CareerDataManager::CheckWorkers(short careerId)
{
    auto found = mWorkerLists.find(careerId);
    if (found == mWorkerLists.end() || !found->second)
        return;
    const Neighborhood* town = GetNeighborhood();
    // Copied, because RemoveWorker changes the list while the loop runs. Without a town no record
    // is found, and each worker is dropped.
    std::vector<int> workers = found->second->GetWorkers();
    for (int guid : workers)
    {
        const Neighbor* record = town ? town->FindNeighborByGUID(guid) : nullptr;
        if (!record || record->GetNeighborPersonData(Neighbor::kMainCareer) != careerId)
            found->second->RemoveWorker(guid);
    }
}

// Replaces the contents of out when the career has a list; otherwise out keeps what it held.
void CareerDataManager::GetCareerWorkerList(short careerId, std::vector<int>& out) const
{
    if (careerId == cUnemployedCareerID)
        return;
    auto found = mWorkerLists.find(careerId);
    if (found != mWorkerLists.end() && found->second)
        out = found->second->GetWorkers();
}

// Both directions share one layout: the count, then for each entry a presence flag, the career id
// and, if present, the list. A change to one side must be matched in the other.
void CareerDataManager::DoStream(ReconBuffer* stream, int version)
{
    const bool reading = stream->IsReading();
    int count = static_cast<int>(mWorkerLists.size());
    stream->ReconInt(&count);
    if (reading)
    {
        // A list takes at least its flag and its id.
        if (stream->Failed() || !stream->CheckCount(count, 8))
            return;
        if (static_cast<int>(mWorkerLists.size()) > count)
            mWorkerLists.clear();
        for (int i = 0; i < count && !stream->Failed(); ++i)
        {
            int present = 0;
            unsigned int id = 0;
            stream->ReconInt(&present);
            stream->Recon32(&id);
            if (stream->Failed())
                return;
            // The id sits in the upper half of the word: career 4 is stored as 0x00040000.
            std::unique_ptr<CareerWorkerList>& list = mWorkerLists[static_cast<short>(id >> 16)];
            if (present == 0)
            {
                // The key stays with a null list, which is why the other methods test the pointer
                // as well as the key.
                list.reset();
                continue;
            }
            if (!list)
                list = std::make_unique<CareerWorkerList>();
            list->DoStream(stream, version);
        }
        return;
    }
    for (auto& [careerId, list] : mWorkerLists)
    {
        int present = list ? 1 : 0;
        unsigned int id = static_cast<unsigned int>(static_cast<unsigned short>(careerId)) << 16;
        stream->ReconInt(&present);
        stream->Recon32(&id);
        if (list)
            list->DoStream(stream, version);
    }
}

} // namespace Careers
} // namespace Simulation
