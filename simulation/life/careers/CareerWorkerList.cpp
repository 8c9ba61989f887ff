/*
 * Keeps one career's worker GUIDs in the order they were added, without duplicates, and streams
 * them both ways through a single method.
 */
#include "simulation/life/careers/CareerWorkerList.h"

#include "simulation/base/save/ReconBuffer.h"

#include <algorithm>

namespace Simulation
{
namespace Careers
{

void CareerWorkerList::AddWorker(int guid)
{
    if (std::find(mWorkers.begin(), mWorkers.end(), guid) == mWorkers.end())
        mWorkers.push_back(guid);
}

void CareerWorkerList::RemoveWorker(int guid)
{
    auto found = std::find(mWorkers.begin(), mWorkers.end(), guid);
    if (found != mWorkers.end())
        mWorkers.erase(found);
}

void CareerWorkerList::DoStream(ReconBuffer* stream, int)
{
    int count = static_cast<int>(mWorkers.size());
    stream->ReconInt(&count);
    if (stream->IsReading())
    {
        // The count comes from the save, so it is checked at four bytes per GUID before the loop
        // trusts it.
        if (stream->Failed() || !stream->CheckCount(count, 4))
            return;
        for (int i = 0; i < count && !stream->Failed(); ++i)
        {
            int guid = 0;
            stream->ReconInt(&guid);
            if (!stream->Failed())
                AddWorker(guid);
        }
        return;
    }
    // ReconInt needs a pointer it may write to, so each GUID is passed as a loop copy.
    for (int guid : mWorkers)
        stream->ReconInt(&guid);
}

} // namespace Careers
} // namespace Simulation
