// One career a person has left: the level on rejoining, whether another
// person was the boss of that job, the career history screen.
#pragma once

#include <memory>
#include <vector>

class ReconBuffer;

namespace Simulation
{
namespace Careers
{

class JobHistory
{
public:
    enum LeaveType : unsigned char
    {
        kQuit = 0,
        kFired = 1,
        kRetired = 2,
        kGraduated = 3,
    };

    JobHistory() = default;
    JobHistory(short careerId, short level, unsigned char leaveType, int bossGUID, bool partTime)
        : mCareerID(careerId), mJobLevel(level), mLeaveType(leaveType), mBossGUID(bossGUID), mPartTime(partTime)
    {
    }

    short GetCareerID() const { return mCareerID; }
    short GetJobLevel() const { return mJobLevel; }
    unsigned char GetLeaveType() const { return mLeaveType; }
    int GetBossGUID() const { return mBossGUID; }
    bool IsPartTime() const { return mPartTime; }

    // From version 178 the whole entry; before, the level, the leave type
    // and (from 158) the boss of the old map form.
    void DoStream(ReconBuffer* stream, int version);

private:
    short mCareerID = 0;
    short mJobLevel = 0;
    unsigned char mLeaveType = 0;
    int mBossGUID = 0;
    bool mPartTime = false;
};

// The job-history block of a career record from version 178: a 32-bit count
// of slots, then per slot a 32-bit present flag and, when set, the entry.
// Reading resizes the list to the count, fills empty slots and empties those
// saved empty.
void StreamJobHistoryList(std::vector<std::unique_ptr<JobHistory>>& list, ReconBuffer* stream, int version);

// Reads the job-history map of older saves (before 178), which nothing uses
// any more: a 32-bit count, then per entry a 32-bit present flag, the career
// id as 32 bits and, when present, the entry. The entries are checked and
// dropped, or handed to `kept` (with their career id) when given.
void ReadLegacyJobHistoryMap(ReconBuffer* stream, int version, std::vector<JobHistory>* kept = nullptr);

} // namespace Careers
} // namespace Simulation
