// The careers' save records: a person's career record, one carpool's record
// and the job-history block, written by the careers' own classes in a small
// careers game of their own, and described readably.
#pragma once

#include <memory>
#include <string>
#include <vector>

class Neighbor;

namespace Simulation
{
namespace Careers
{
class CareerDataManager;
class PersonCareerManager;
} // namespace Careers
} // namespace Simulation

// A game with careers for as long as it lives: a careers database of its
// own (career 1, an office of ten levels working 9 to 17 on weekdays and 16
// to 20 part-time; career 2, a shop of ten levels from 22 for 6 hours every
// day; school, 4, 8 to 14 on weekdays), the careers' record services, the
// game singletons with a clock the holder sets, and headless screens. One at
// a time; what it installed is put back when it goes.
class CareerWorld
{
public:
    static constexpr int kOffice = 1;
    static constexpr int kShop = 2;

    CareerWorld();
    ~CareerWorld();
    CareerWorld(const CareerWorld&) = delete;
    CareerWorld& operator=(const CareerWorld&) = delete;

    // A person record with a career manager; its GUID is its id.
    Neighbor& NewRecord();
    static Simulation::Careers::PersonCareerManager& Careers(Neighbor& record);
    Simulation::Careers::CareerDataManager& Data();
    // Day 1 of month 1 is a Saturday.
    void SetClock(int hour, int minute, int day = 1);

private:
    struct State;
    std::unique_ptr<State> m;
};

struct JobHistorySample
{
    int careerId = 0;
    int level = 0;
    int leaveType = 0;
    bool partTime = false;
};

struct CareerRecordSpec
{
    // Careers joined and left, in order: the history.
    std::vector<JobHistorySample> left;
    // The careers held when saved (0: none).
    int careerId = 0;
    int level = 0;
    int partTimeCareerId = 0;
    int partTimeLevel = 0;
    std::vector<unsigned char> grades;
    bool raiseReceived = false;
    // The hours (of a weekday) the main carpool is updated at, in order.
    std::vector<int> carpoolHours;
};

// The career record the game writes for such a person.
std::vector<unsigned char> WriteCareerRecord(const CareerRecordSpec& spec, int version);

// What the game reads of a career record saved for a person with the given
// careers and levels (the person record holds them): the history, the
// lists, bosses, grades, flags and ticks, and each carpool; the reason when
// it is refused. `passes`, when given, says whether the whole record reads.
std::string DescribeCareerRecord(const std::vector<unsigned char>& record, int version, int careerId, int level,
                                 int partTimeCareerId, int partTimeLevel, bool* passes = nullptr);

// One carpool's record: its state and car model.
std::vector<unsigned char> WriteCarPoolRecord(int state, int carModel, int version);
std::string DescribeCarPoolRecord(const std::vector<unsigned char>& record, int version, bool* passes = nullptr);

// The job-history block of a career record: the list from version 178, the
// older map before, each left career one entry.
std::vector<unsigned char> WriteJobHistoryRecord(const std::vector<JobHistorySample>& left, int version);
std::string DescribeJobHistoryRecord(const std::vector<unsigned char>& record, int version, bool* passes = nullptr);

// The town record's worker lists: each career with the GUIDs of its persons,
// added as the game adds them (a GUID of 0 stands for no person; a career
// of 0 holds nobody).
struct WorkerListSample
{
    int careerId = 0;
    std::vector<int> guids;
};
std::vector<unsigned char> WriteWorkerListsRecord(const std::vector<WorkerListSample>& lists, int version);
// What the game reads of them: one line a list.
std::string DescribeWorkerListsRecord(const std::vector<unsigned char>& record, int version, bool* passes = nullptr);
