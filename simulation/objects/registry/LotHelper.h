// Which object datasets (model and texture packages) stand on which lot, so
// that a house's datasets can be requested in the background before the
// house is shown. The town owns one and saves it with itself; the registry
// fills in the loaded lot's entries whenever it saves the house.
#pragma once

class ReconBuffer;

class LotHelper
{
public:
    static constexpr int kMaxEntries = 1024;
    // Lots 1 to 32 have a bit each; other lot numbers have none.
    static constexpr int kLotCount = 32;
    // Saves up to this version still carry the old lot manager's record.
    static constexpr int kLastLotManagerVersion = 209;
    // What the old record's byte block is read into.
    static constexpr int kLotManagerScratch = 80;
    static constexpr short kLotManagerBlockWritten = 72;

    LotHelper();

    // Finds or adds the dataset's entry and sets or clears the lot's bit.
    // False only when the table is full and the dataset is new to it.
    bool FlagDatasetForLot(unsigned int datasetId, int lot, bool set);
    // Only entries already sorted in lose the bit.
    void ResetFlagsForLot(int lot);
    void AddRefObjectsInLot(int lot);
    void DelRefObjectsInLot(int lot);

    // The entry of the dataset, queued at the end when new; -1 when the
    // table has no room for it.
    int findResFileObjectIndex(unsigned int datasetId);
    void FinalizeQueuedResFileAdds();
    void ResetResFiles();
    void ResetClock() { mClock = 0.0f; }

    // The sorted entries (the queued ones are sorted in first when writing).
    // A stored total above the table's size fails the stream.
    void DoStream(ReconBuffer* buffer, int version);

    int GetTotal() const { return mTotal; }
    int GetQueued() const { return mQueued; }
    unsigned int GetDatasetId(int index) const { return InTable(index) ? mIds[index] : 0; }
    unsigned int GetLotMask(int index) const { return InTable(index) ? mMasks[index] : 0; }
    // The bit of a lot; 0 for lots outside 1 to 32.
    static unsigned int LotBit(int lot) { return lot >= 1 && lot <= kLotCount ? 1u << (lot - 1) : 0u; }

private:
    static bool InTable(int index) { return index >= 0 && index < kMaxEntries; }
    template <typename Action>
    void ForEachInLot(int lot, Action action) const;

    short mTotal = 0;
    unsigned int mIds[kMaxEntries] = {};
    unsigned int mMasks[kMaxEntries] = {};
    short mQueued = 0;
    unsigned char mReserved[28] = {};
    float mClock = 0.0f;
};

// The lot manager's record of older saves: read whole and dropped, so the
// records after it stay in step; saves of newer versions carry nothing.
void LotManager_DoStream(ReconBuffer* buffer, int version);
