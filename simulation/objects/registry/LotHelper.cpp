/*
 * Keeps a table of dataset IDs, each with a mask of the lots it stands on, and takes or drops
 * references for all datasets of one lot. The first mTotal entries are sorted by ID for a binary
 * search; mQueued new ones follow in order of arrival. FlagDatasetForLot finds or queues an entry,
 * and FinalizeQueuedResFileAdds sorts the queue in. The walks over a lot see the sorted part only,
 * so new entries must be finalized before their datasets can be requested; DoStream does this
 * itself when writing.
 */
#include "simulation/objects/registry/LotHelper.h"

#include "engine/formats/data/ERDataset.h"
#include "simulation/base/save/ReconBuffer.h"

LotHelper::LotHelper()
{
    ResetClock();
    ResetResFiles();
}

void LotHelper::ResetResFiles()
{
    mTotal = 0;
    mQueued = 0;
    for (int i = 0; i < kMaxEntries; ++i)
    {
        mIds[i] = 0;
        mMasks[i] = 0;
    }
}

int LotHelper::findResFileObjectIndex(unsigned int datasetId)
{
    int low = 0;
    int high = mTotal - 1;
    while (low <= high)
    {
        const int middle = (low + high) / 2;
        if (mIds[middle] == datasetId)
            return middle;
        if (mIds[middle] < datasetId)
            low = middle + 1;
        else
            high = middle - 1;
    }
    // The queued entries are in no order, so they are searched one by one. Without this step a
    // dataset flagged twice before finalizing would get two entries.
    const int end = mTotal + mQueued;
    for (int i = mTotal; i < end; ++i)
        if (mIds[i] == datasetId)
            return i;
    if (end >= kMaxEntries)
        return -1;
    mIds[end] = datasetId;
    mMasks[end] = 0;
    ++mQueued;
    return end;
}

void LotHelper::FinalizeQueuedResFileAdds()
{
    if (mQueued == 0)
        return;
    mTotal = static_cast<short>(mTotal + mQueued);
    mQueued = 0;
    // An insertion sort that moves each mask along with its ID. With 10 and 30 sorted and 20
    // queued, 30 moves up one place and 20 lands at index 1.
    for (int i = 1; i < mTotal; ++i)
    {
        const unsigned int id = mIds[i];
        const unsigned int mask = mMasks[i];
        int j = i;
        for (; j > 0 && mIds[j - 1] > id; --j)
        {
            mIds[j] = mIds[j - 1];
            mMasks[j] = mMasks[j - 1];
        }
        mIds[j] = id;
        mMasks[j] = mask;
    }
}

bool LotHelper::FlagDatasetForLot(unsigned int datasetId, int lot, bool set)
{
    // Clearing a lot for an unknown dataset also queues an entry, with an empty mask.
    const int index = findResFileObjectIndex(datasetId);
    if (index < 0)
        return false;
    const unsigned int bit = LotBit(lot);
    mMasks[index] = set ? mMasks[index] | bit : mMasks[index] & ~bit;
    return true;
}

void LotHelper::ResetFlagsForLot(int lot)
{
    const unsigned int bit = LotBit(lot);
    for (int i = 0; i < mTotal; ++i)
        mMasks[i] &= ~bit;
}

template <typename Action>
void LotHelper::ForEachInLot(int lot, Action action) const
{
    const unsigned int bit = LotBit(lot);
    if (bit == 0)
        return;
    for (int i = 0; i < mTotal; ++i)
        if ((mMasks[i] & bit) != 0)
            action(mIds[i]);
}

void LotHelper::AddRefObjectsInLot(int lot)
{
    ForEachInLot(lot, [](unsigned int id) { _datasetman.AddRefAsync(id); });
}

void LotHelper::DelRefObjectsInLot(int lot)
{
    // Drops references by the flags as they stand now, so the lot's flags must not change between
    // AddRefObjectsInLot and this call.
    ForEachInLot(lot, [](unsigned int id) { _datasetman.DelRef(id, kDelRefDefault); });
}

void LotHelper::DoStream(ReconBuffer* buffer, int)
{
    if (buffer->IsReading())
        ResetResFiles();
    else
        FinalizeQueuedResFileAdds();
    short total = mTotal;
    buffer->Recon16(&total);
    if (buffer->IsReading())
    {
        if (buffer->Failed())
            return;
        // Checked before the loop because the total bounds the writes into the fixed arrays: 1024
        // entries fit, 1025 are refused.
        if (total < 0 || total > kMaxEntries)
        {
            buffer->Refuse(EReadCode::kBadCount, "dataset table: %d entries stored, room for %d", total, kMaxEntries);
            return;
        }
        if (!buffer->CheckCount(total))
            return;
    }
    for (int i = 0; i < total && !buffer->Failed(); ++i)
    {
        buffer->Recon32(&mIds[i]);
        buffer->Recon32(&mMasks[i]);
    }
    if (buffer->IsReading())
    {
        // Nothing half-read is kept.
        if (buffer->Failed())
            ResetResFiles();
        else
            mTotal = total;
    }
}

void LotManager_DoStream(ReconBuffer* buffer, int version)
{
    if (version > LotHelper::kLastLotManagerVersion)
        return;
    short count = 1;
    buffer->Recon16(&count);
    if (buffer->IsReading() && count > 1)
        count = 1;
    for (int i = 0; i < count; ++i)
    {
        short first = 0;
        int second = 0;
        buffer->Recon16(&first);
        buffer->Recon32(&second);
    }
    short unused = 0;
    buffer->Recon16(&unused);
    short length = LotHelper::kLotManagerBlockWritten;
    buffer->Recon16(&length);
    if (buffer->IsReading() && !buffer->CheckCount(length))
        return;
    unsigned char scratch[LotHelper::kLotManagerScratch] = {};
    // A longer block than the scratch holds is consumed in pieces, so the
    // stream stays in step and nothing is written past the scratch.
    for (int left = length; left > 0 && !buffer->Failed();)
    {
        // A block of 200 bytes, for example, is read as 80, 80 and 40.
        const int piece = left < LotHelper::kLotManagerScratch ? left : LotHelper::kLotManagerScratch;
        buffer->Recon8(scratch, piece);
        left -= piece;
    }
}
