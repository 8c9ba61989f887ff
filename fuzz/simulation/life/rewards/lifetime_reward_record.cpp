// A tav's lifetime-reward record (the owned mask from version 174, nothing
// before), then operations on the rewards it loaded: owning more, switching
// motive multipliers off and on, and reading the record again. The reader
// must stay inside the record; a multiplier exists only for an owned motive
// reward; what is saved reads back and saves again byte for byte.
#include "fuzz/FuzzOps.h"
#include "simulation/base/save/ReconBuffer.h"
#include "simulation/life/rewards/PersonLifetimeRewardManager.h"
#include "tools/dump/records/RecordBytes.h"

#include <cstdint>
#include <vector>

using namespace Simulation;

namespace
{

constexpr int kVersions[] = {150, 173, 174, 226};

bool Read(PersonLifetimeRewardManager& rewards, const std::vector<unsigned char>& bytes, int version)
{
    std::vector<unsigned char> copy(bytes);
    ReconBuffer stream(copy.data(), static_cast<int>(copy.size()), ReconBuffer::kRead);
    rewards.DoStream(&stream, version);
    fuzzops::Check(stream.GetPosition() <= static_cast<int>(copy.size()), "the reader stays in the record",
                   stream.GetPosition(), static_cast<long long>(copy.size()));
    return !stream.Failed();
}

std::vector<unsigned char> Save(PersonLifetimeRewardManager& rewards, int version)
{
    return records::CountAndWrite([&](ReconBuffer* buffer) { rewards.DoStream(buffer, version); }).bytes;
}

void CheckMultipliers(const PersonLifetimeRewardManager& rewards)
{
    static constexpr struct
    {
        unsigned short reward;
        unsigned int motive;
    } kRows[] = {{0, 0x01000000}, {1, 0x01000003}, {2, 0x01000001}, {3, 0x0100000B}, {4, 0x01000004}};
    for (const auto& row : kRows)
    {
        const float loss = rewards.GetCommodityModifier(static_cast<CommodityKind>(row.motive), -1.0f);
        fuzzops::Check(rewards.GetCommodityModifier(static_cast<CommodityKind>(row.motive), 1.0f) == 1.0f,
                       "a gain is never scaled");
        if (!rewards.HasLifetimeReward(row.reward))
            fuzzops::Check(loss == 1.0f, "an unowned reward scales nothing", row.reward);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    if (size > 1 << 12)
        return 0;
    const fuzzops::Input input = fuzzops::Split(bytes, size);
    fuzzops::Ops ops(input.ops);
    const int version = kVersions[ops.Byte() % 4];
    PersonLifetimeRewardManager rewards(nullptr);
    if (!Read(rewards, input.data, version))
        return 0;
    CheckMultipliers(rewards);

    while (!ops.Done())
    {
        const std::uint8_t op = ops.Byte();
        const std::uint8_t arg = ops.Byte();
        switch (op % 4)
        {
        case 0:
        {
            // Into the rewards as they stand: the same as into new ones.
            PersonLifetimeRewardManager fresh(nullptr);
            Read(fresh, input.data, version);
            fuzzops::Check(Read(rewards, input.data, version) || version < 174, "a record reads again");
            if (version >= 174)
                fuzzops::Check(Save(rewards, version) == Save(fresh, version), "as into new rewards");
            break;
        }
        case 1:
            rewards.AddLifetimeReward(arg);
            fuzzops::Check(arg >= LifetimeReward::kCount || rewards.HasLifetimeReward(arg), "an added reward is owned",
                           arg);
            break;
        case 2:
            rewards.ChangeCommodityModifiers(arg % 20, false);
            break;
        default:
            rewards.UpdateCommodityModifiers();
            break;
        }
        CheckMultipliers(rewards);
    }

    const std::vector<unsigned char> saved = Save(rewards, version);
    PersonLifetimeRewardManager again(nullptr);
    fuzzops::Check(Read(again, saved, version), "a saved record reads back whole");
    fuzzops::Check(Save(again, version) == saved, "and saves again byte for byte");
    return 0;
}
