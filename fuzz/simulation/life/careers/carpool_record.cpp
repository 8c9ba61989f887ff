// One carpool's record (its state and car model, from version 216), then a
// run of the carpool's hours, boardings, reads into the loaded carpool and
// saves. The reader must stay inside the block and refuse a state it does
// not know; the state stays one of the four; a car on its way reads back as
// notified, and every other state as it was saved.
#include "fuzz/FuzzOps.h"
#include "simulation/base/save/ReconBuffer.h"
#include "simulation/life/careers/PersonCareerManager.h"
#include "simulation/town/record/Neighbor.h"
#include "tools/dump/records/RecordBytes.h"
#include "tools/dump/records/life/CareerDump.h"

#include <cstdint>
#include <vector>

using namespace Simulation::Careers;

namespace
{

constexpr int kVersions[] = {215, 216, 226};

bool Read(CarPool& carPool, const std::vector<unsigned char>& bytes, int version)
{
    std::vector<unsigned char> copy(bytes);
    ReconBuffer stream(copy.data(), static_cast<int>(copy.size()), ReconBuffer::kRead);
    carPool.DoStream(&stream, version);
    fuzzops::Check(stream.GetPosition() <= static_cast<int>(copy.size()), "the reader stays in the block",
                   stream.GetPosition(), static_cast<long long>(copy.size()));
    return !stream.Failed() && stream.GetPosition() == static_cast<int>(copy.size());
}

std::vector<unsigned char> Save(CarPool& carPool, int version)
{
    return records::CountAndWrite([&](ReconBuffer* buffer) { carPool.DoStream(buffer, version); }).bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    if (size > 1 << 16)
        return 0;
    const fuzzops::Input input = fuzzops::Split(bytes, size);
    fuzzops::Ops ops(input.ops);
    const int version = kVersions[ops.Byte() % 3];
    // The owner works in the office (9 to 17 on weekdays) or the shop (from
    // 22 every day), main or part-time.
    const std::uint8_t job = ops.Byte();
    const bool partTime = (job & 1) != 0;
    const int careerId = (job & 2) ? CareerWorld::kShop : CareerWorld::kOffice;
    CareerWorld world;
    Neighbor& record = world.NewRecord();
    PersonCareerManager& careers = CareerWorld::Careers(record);
    careers.JoinCareer(careerId, (job >> 2) % 3, partTime);
    CarPool& carPool = *careers.GetCarPool(partTime);
    if (!Read(carPool, input.data, version))
        return 0;

    while (!ops.Done())
    {
        const std::uint8_t op = ops.Byte();
        const std::uint8_t arg = ops.Byte();
        switch (op % 5)
        {
        case 0:
            carPool.Update({arg % 24, (arg >> 5) * 10, (arg >> 2) % 7}, GameTime(arg * 1800));
            break;
        case 1:
            carPool.OnEnterCarpool();
            break;
        case 2:
        {
            // Into the carpool as it stands: the saved state, a car on its
            // way as notified.
            const std::vector<unsigned char> saved = Save(carPool, version);
            fuzzops::Check(Read(carPool, saved, version), "a saved carpool reads back");
            if (version >= 216)
                fuzzops::Check(carPool.GetState() == (saved[0] == CarPool::kSent ? CarPool::kNotified : saved[0]) &&
                                   carPool.GetCarModel() == saved[1],
                               "as it was saved", carPool.GetState(), saved[0]);
            break;
        }
        case 3:
            record.SetNeighborPersonData(
                partTime ? PersonCareerManager::kPartTimeSkipNextShift : PersonCareerManager::kSkipNextShift, arg & 1);
            break;
        default:
            fuzzops::Check(Read(carPool, input.data, version), "the record reads into a used carpool");
            break;
        }
        fuzzops::Check(carPool.GetState() >= CarPool::kIdle && carPool.GetState() <= CarPool::kAtWork,
                       "one of the four states", carPool.GetState());
    }

    const std::vector<unsigned char> saved = Save(carPool, version);
    CarPool again(careers.GetTransport(), careerId, partTime, careers);
    fuzzops::Check(Read(again, saved, version), "a saved carpool reads into a new one");
    const std::vector<unsigned char> resaved = Save(again, version);
    fuzzops::Check(carPool.IsSent() || resaved == saved, "and saves again byte for byte");
    return 0;
}
