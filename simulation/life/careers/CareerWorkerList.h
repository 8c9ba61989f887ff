// The persons of one career: the pool from which bosses and coworkers are
// drawn. Saved with the town.
#pragma once

#include <vector>

class ReconBuffer;

namespace Simulation
{
namespace Careers
{

class CareerWorkerList
{
public:
    // Appends a GUID that is not held yet.
    void AddWorker(int guid);
    void RemoveWorker(int guid);
    const std::vector<int>& GetWorkers() const { return mWorkers; }
    // A 32-bit count, then each GUID. Reading appends, skipping GUIDs the
    // list holds already.
    void DoStream(ReconBuffer* stream, int version);

private:
    std::vector<int> mWorkers;
};

} // namespace Careers
} // namespace Simulation
