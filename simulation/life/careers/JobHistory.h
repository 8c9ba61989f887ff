// One career a person has left: the level on rejoining, whether another
// person was the boss of that job, the career history screen.
#pragma once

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

} // namespace Careers
} // namespace Simulation
