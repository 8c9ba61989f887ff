/*
 * Streams the careers a person has left, in the present list form and in the older map form. Both
 * go through JobHistory::DoStream, whose version argument decides which fields are in the stream,
 * so field order must not change.
 */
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
    // The older form has no career id or part-time flag; the caller supplies the id. An entry of
    // version 150, for example, leaves the boss at 0.
    stream->Recon16(&mJobLevel);
    stream->Recon8(&mLeaveType);
    if (version >= 158)
        stream->Recon32(&mBossGUID);
}

void StreamJobHistoryList(std::vector<std::unique_ptr<JobHistory>>& list, ReconBuffer* stream, int version)
{
    int count = static_cast<int>(list.size());
    stream->ReconInt(&count);
    if (stream->IsReading())
    {
        // A slot takes at least its flag.
        if (stream->Failed() || !stream->CheckCount(count, 4))
            return;
        list.resize(static_cast<std::size_t>(count));
    }
    for (auto& entry : list)
    {
        // When reading, this initial value is overwritten by the saved flag; when writing, it is
        // the flag saved.
        int present = entry ? 1 : 0;
        stream->ReconInt(&present);
        if (stream->Failed())
            return;
        if (present == 0)
        {
            entry.reset();
            continue;
        }
        if (!entry)
            entry = std::make_unique<JobHistory>();
        entry->DoStream(stream, version);
    }
}

void ReadLegacyJobHistoryMap(ReconBuffer* stream, int version, std::vector<JobHistory>* kept)
{
    int count = 0;
    stream->ReconInt(&count);
    // An entry takes at least its flag and its career id.
    if (stream->Failed() || !stream->CheckCount(count, 8))
        return;
    for (int i = 0; i < count && !stream->Failed(); ++i)
    {
        int present = 0;
        int careerId = 0;
        stream->ReconInt(&present);
        // The career id is stored even for an absent entry, so it must be read before skipping.
        stream->ReconInt(&careerId);
        if (present == 0 || stream->Failed())
            continue;
        JobHistory entry;
        entry.DoStream(stream, version);
        if (kept && !stream->Failed())
            kept->emplace_back(static_cast<short>(careerId), entry.GetJobLevel(), entry.GetLeaveType(),
                               entry.GetBossGUID(), false);
    }
}

} // namespace Careers
} // namespace Simulation
