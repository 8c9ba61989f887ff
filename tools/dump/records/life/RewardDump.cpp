/*
 * Converts between a mask of owned rewards, one bit per reward, and the lifetime-reward record,
 * with a PersonLifetimeRewardManager doing the streaming. The writer loads the mask into the
 * manager through a small record of its own and streams it out at the wanted version. The
 * describer reads a record in, then asks the manager about each reward and each motive.
 */
#include "tools/dump/records/life/RewardDump.h"

#include "simulation/base/save/ReconBuffer.h"
#include "simulation/life/rewards/PersonLifetimeRewardManager.h"
#include "tools/dump/DumpText.h"
#include "tools/dump/records/RecordBytes.h"

using namespace Simulation;
using dumptext::Append;

std::vector<unsigned char> WriteLifetimeRewardRecord(unsigned int owned, int version)
{
    PersonLifetimeRewardManager rewards(nullptr);
    // The mask alone makes up the record that is read back at kVersionOwned, so the manager
    // receives its bits without a setter.
    const records::Written mask = records::CountAndWrite([&](ReconBuffer* b) { b->Recon32(&owned); });
    std::vector<unsigned char> copy(mask.bytes);
    ReconBuffer reading(copy.data(), static_cast<int>(copy.size()), ReconBuffer::kRead);
    rewards.DoStream(&reading, PersonLifetimeRewardManager::kVersionOwned);
    return records::CountAndWrite([&](ReconBuffer* b) { rewards.DoStream(b, version); }).bytes;
}

std::string DescribeLifetimeRewardRecord(const std::vector<unsigned char>& record, int version, bool* passes)
{
    std::vector<unsigned char> copy(record);
    ReconBuffer stream(copy.data(), static_cast<int>(copy.size()), ReconBuffer::kRead);
    PersonLifetimeRewardManager rewards(nullptr);
    rewards.DoStream(&stream, version);
    std::string text = "lifetime rewards at version " + std::to_string(version) + "\n";
    if (version < PersonLifetimeRewardManager::kVersionOwned)
        text += "  (this version keeps no rewards)\n";
    const bool read = !stream.Failed();
    const bool whole = read && stream.GetPosition() == static_cast<int>(copy.size());
    // Set before the early return below, so a refused record also reports false.
    if (passes)
        *passes = whole;
    if (!read)
        return text + "  refused: " + stream.GetReason().GetText() + "\n";
    const unsigned int owned = rewards.GetOwnedMask();
    int count = 0;
    // Only bits below kCount are asked about here; higher ones are reported separately further
    // down.
    for (unsigned short reward = 0; reward < LifetimeReward::kCount; ++reward)
    {
        if (!rewards.HasLifetimeReward(reward))
            continue;
        ++count;
        Append(text, "  owns %2u %s (cost %d, value %g)\n", reward, LifetimeReward::GetName(reward),
               PersonLifetimeRewardManager::GetRewardCost(reward),
               static_cast<double>(PersonLifetimeRewardManager::GetRewardCustomValue(reward)));
    }
    if (count == 0)
        text += "  owns none\n";
    // The shift leaves the bits at kCount and above. If kCount were 10, the mask 0x0C01 would show
    // 0x0C00 here, and bit 0 would be listed above. kCount must stay below 32, since shifting by
    // the full width is undefined.
    if (owned >> LifetimeReward::kCount)
    {
        Append(text, "  bits no reward has: 0x%08X (kept, never owned)\n",
               owned & ~((1u << LifetimeReward::kCount) - 1));
    }
    // Covers sixteen motive kinds, both ends included. The modifier is asked for with a change of
    // -1, a loss, and a result of exactly 1 changes nothing, so it gets no line.
    for (unsigned int motive = 0x01000000; motive <= 0x0100000F; ++motive)
    {
        const float multiplier = rewards.GetCommodityModifier(static_cast<CommodityKind>(motive), -1.0f);
        if (multiplier == 1.0f)
            continue;
        Append(text, "  motive 0x%08X loses at %g times its rate\n", motive, static_cast<double>(multiplier));
    }
    if (read && !whole)
        text += "  " + std::to_string(copy.size() - static_cast<std::size_t>(stream.GetPosition())) +
                " bytes after the record\n";
    return text;
}
