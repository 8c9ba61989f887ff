// The simulator's save record followed by an object's tree stack, then one
// tick of that object: a damaged record must neither crash the reader nor
// leave frames that crash the machine. The first byte picks the record
// version.
#include "tests/simulation/base/tree/TreeFixture.h"

#include "simulation/base/save/ReconBuffer.h"
#include "simulation/base/tree/cSimulator.h"

#include <cstdint>
#include <vector>

namespace
{

using namespace treetest;

constexpr int kVersions[] = {20, 25, 26, 63, 100, 101, 160, 207};

// Behaviours are saved as their index in a list of two.
class IndexFinder : public BehaviorFinder
{
public:
    explicit IndexFinder(Behavior* behavior) : mpBehavior(behavior) {}
    void ReconBehavior(Behavior** behavior, ReconBuffer* buffer, int) override
    {
        int index = *behavior == mpBehavior ? 1 : 0;
        buffer->Recon32(&index);
        if (buffer->IsReading())
            *behavior = index == 1 ? mpBehavior : nullptr;
    }

private:
    Behavior* mpBehavior;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    int version = kVersions[data[0] % (sizeof(kVersions) / sizeof(kVersions[0]))];
    std::vector<std::uint8_t> copy(data + 1, data + size);

    TestBehavior behavior;
    behavior.Add(4096, {{Node(kAddLocal, 1, E, {0, 1}), Node(4200, 2, 0, {1, 2, 3, 4}), Node(kWait, 0, E, {2})}, 2, 3});
    behavior.Add(4200, {{Node(kParamToLocal, T, F, {1, 0})}, 4, 1});
    IndexFinder finder(&behavior);

    cSimulator sim;
    sim.Init();
    TestObject object(1, &behavior);
    object.Initialize(8, nullptr);
    ReconBuffer in(copy.data(), static_cast<int>(copy.size()), ReconBuffer::kRead);
    sim.DoStream(&in, version);
    object.GetStack().ReconStream(&in, version, &finder);
    if (!in.Failed())
        object.Simulate(0);
    return 0;
}
