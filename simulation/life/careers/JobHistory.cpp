#include "simulation/life/careers/JobHistory.h"

#include "simulation/base/save/ReconBuffer.h"

namespace Simulation
{
namespace Careers
{

void JobHistory::DoStream(ReconBuffer* stream, int version)
{
    if (version >= 178)
    {
        stream->Recon16(&mCareerID);
        stream->Recon16(&mJobLevel);
        stream->Recon8(&mLeaveType);
        stream->Recon32(&mBossGUID);
        stream->ReconBool(&mPartTime);
        return;
    }
    stream->Recon16(&mJobLevel);
    stream->Recon8(&mLeaveType);
    if (version >= 158)
        stream->Recon32(&mBossGUID);
}

} // namespace Careers
} // namespace Simulation
