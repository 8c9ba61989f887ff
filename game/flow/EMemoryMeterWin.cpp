/*
 * Turns counts taken from the current house into one usage figure. SetState leads to
 * PollMemoryLevels, which gathers the counts, and UpdateLevels makes ratios of them for
 * WeighRatios to combine. GetFireMeterUsage sets the stored figure against the baseline that
 * DoStream carries, so its answer is only as fresh as the last update.
 */
#include "game/flow/EMemoryMeterWin.h"

#include "game/globals/EGlobal.h"
#include "presentation/house/EHouse.h"
#include "presentation/house/EIObjectMan.h"
#include "simulation/base/save/ReconBuffer.h"
#include "simulation/base/tree/TreeTav.h"
#include "simulation/world/grid/LotsLayout.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <vector>

namespace
{

// The weights of the ratios from the second smallest up, with and without
// an active lot.
constexpr float kWeightsWithLot[] = {0.05f, 0.05f, 0.3f, 0.85f};
constexpr float kWeightsWithoutLot[] = {0.1f, 0.3f, 0.85f};

} // namespace

void EMemoryMeterWin::SetState(Panelstate)
{
    PollMemoryLevels();
}

float EMemoryMeterWin::WeighRatios(const float* ratios, int count)
{
    std::vector<float> sorted(ratios, ratios + count);
    std::sort(sorted.begin(), sorted.end());
    // A count other than 5 may be at most 4, the table's end. Ratios 0, 0.2, 0.25 and 0.5 give
    // 0.02 + 0.075 + 0.425 = 0.52.
    const float* weights = count == 5 ? kWeightsWithLot : kWeightsWithoutLot;
    float sum = 0.0f;
    for (int i = 1; i < count; ++i)
        sum += weights[i - 1] * sorted[static_cast<std::size_t>(i)];
    return sum;
}

void EMemoryMeterWin::PollMemoryLevels()
{
    const EHouse* house = _globals.GetCurHouse();
    const EIObjectMan* objects = house ? house->GetObjectManager() : nullptr;
    // The levels of the last poll stay as they were.
    if (!objects)
        return;
    float count = 0.0f;
    objects->CountObjects(count);
    // Stays negative without an active lot, since 0 means a lot with no objects.
    int lotObjects = -1;
    if (const LotsLayout* town = GetTownLayout())
        if (const LogicalLot* lot = town->GetActiveLogicalLot())
        {
            std::vector<cXObject*> onLot;
            lot->GetObjects(onLot);
            lotObjects = static_cast<int>(onLot.size());
        }
    UpdateLevels(gStdPrmChunkPool.GetUsedBlocks(), gStdPrmChunkPool.GetCapacity(), count, lotObjects);
}

void EMemoryMeterWin::UpdateLevels(int parameterPoolUsed, int parameterPoolCapacity, float objectCount, int lotObjects)
{
    mParameterPoolUsed = parameterPoolUsed;
    mParameterPoolLimit = kParameterPoolShare * static_cast<float>(parameterPoolCapacity);
    mParameterPoolRatio = static_cast<float>(mParameterPoolUsed) / mParameterPoolLimit;

    mFixedCount = kFixedCount;
    mFixedCapacity = kFixedCapacity;
    // Comes to 0.5 each time, so even an empty lot reads 0.85 * 0.5 = 0.425.
    mFixedRatio = static_cast<float>(mFixedCount) / mFixedCapacity;

    objectCount = std::max(objectCount, 0.0f);
    mObjectRatio = objectCount / kObjectCapacity;
    mObjectCountRounded = static_cast<int>(objectCount + 0.5f);

    const bool activeLot = lotObjects >= 0;
    if (activeLot)
        mLotObjectRatio = static_cast<float>(lotObjects) / kLotObjectCapacity;
    mExtraRatio = 0.0f;

    float ratios[5] = {mFixedRatio, mParameterPoolRatio, mObjectRatio, mExtraRatio, mLotObjectRatio};
    mRawUsage = WeighRatios(ratios, activeLot ? 5 : 4);
    // Either table's weights add up to 1.25, so the raw sum can pass 1.
    mUsage = std::clamp(mRawUsage, 0.0f, 1.0f);
}

float EMemoryMeterWin::GetFireMeterUsage() const
{
    // A lot saved full leaves nothing to measure against.
    if (mBaseline >= 1.0f)
        return 0.0f;
    // Usage 0.8 over baseline 0.6 gives 0.5; usage below the baseline gives a negative result.
    return (mUsage - mBaseline) / (1.0f - mBaseline);
}

void EMemoryMeterWin::DoStream(ReconBuffer* buffer, int version)
{
    if (version < kBaselineVersion)
        return;
    // Starts as the current baseline, which is what a write sends; a failed read leaves the member
    // unchanged.
    auto bits = std::bit_cast<std::uint32_t>(mBaseline);
    buffer->Recon32(&bits);
    if (buffer->IsReading() && !buffer->Failed())
        mBaseline = std::bit_cast<float>(bits);
}

EMemoryMeterWin& GetGameMemoryMeter()
{
    static EMemoryMeterWin meter;
    return meter;
}
